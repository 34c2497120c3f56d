// Runs the shared login-info file reader's fuzz entry over a seed corpus of
// written files and damaged forms of every seed (the shared driver's).
//
//   shared_login_fuzz <corpus folder>
//   shared_login_fuzz --write-seeds <corpus folder>   (remakes the seeds)

#include "web/client/SharedLoginFile.h"
#include "services/CredentialCipher.h"
#include "FuzzDriver.h"

namespace
{
    FuzzDriver::Seeds MakeSharedLoginSeeds()
    {
        const auto key = SharedLoginFile::UserAreaKey();
        FuzzDriver::Seeds seeds;
        seeds.push_back ({ "written.data", SharedLoginFile::Encode ("author@example.org", "s3cret-Pass", key) });
        seeds.push_back ({ "other-key.data", SharedLoginFile::Encode ("author@example.org", "s3cret-Pass", "foo") });

        juce::ValueTree withToken ("shared");
        withToken.setProperty ("Qw7pTn2yRk9Vb+Hs4Mz8Fc1Ld0", EncryptString ("a@b.org", key), nullptr);
        withToken.setProperty ("Nm3Ha8Pq2Wsx1Ke5Zr9Tg4Yb6C", EncryptString ("pw-12345", key), nullptr);
        withToken.setProperty ("tressamoly", EncryptString ("TrellaneSharedLoginCheck", key), nullptr);
        withToken.setProperty ("ptzj618mvx957061r8rptzpzj", EncryptString ("shared-token", key), nullptr);
        juce::MemoryOutputStream out;
        withToken.writeToStream (out);
        seeds.push_back ({ "with-token.data", out.getMemoryBlock() });
        return seeds;
    }
}

int FuzzMain (int argc, char** argv)
{
    return FuzzDriver::Main (argc, argv, MakeSharedLoginSeeds);
}
