#include "web/client/SharedLoginFile.h"
#include "web/client/WebAccount.h"
#include "platform/CompanyDataFolder.h"
#include "platform/PlatformFolders.h"
#include "platform/ValueTreeReader.h"
#include "services/CredentialCipher.h"
#include "services/TimeStampLogger.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef TRELLANE_SHARED_LOGIN_USER_KEY
 #define TRELLANE_SHARED_LOGIN_USER_KEY "TrellaneSharedUserLogin"
#endif
#ifndef TRELLANE_SHARED_LOGIN_MACHINE_KEY
 #define TRELLANE_SHARED_LOGIN_MACHINE_KEY "TrellaneSharedMachineLogin"
#endif

namespace
{
    const char* const userNameProperty = "Qw7pTn2yRk9Vb+Hs4Mz8Fc1Ld0";
    const char* const passwordProperty = "Nm3Ha8Pq2Wsx1Ke5Zr9Tg4Yb6C";
    const char* const checkProperty = "tressamoly";
    const char* const tokenProperty = "ptzj618mvx957061r8rptzpzj";
    // 24 characters, the same in every program that shares the file.
    const char* const checkText = "TrellaneSharedLoginCheck";
}

juce::File SharedLoginFile::MachineLevelFile()
{
    return juce::File (GetCompanyDataFolder (true)).getChildFile ("Shared").getChildFile ("init.data");
}

juce::File SharedLoginFile::UserAreaFile()
{
    return PlatformFolders::ChildOf (GetCompanyDataFolder (false), "ZorvikAudio/Shared/init.data");
}

juce::String SharedLoginFile::MachineLevelKey() { return TRELLANE_SHARED_LOGIN_MACHINE_KEY; }
juce::String SharedLoginFile::UserAreaKey() { return TRELLANE_SHARED_LOGIN_USER_KEY; }

bool SharedLoginFile::HasMachineLevelFile()
{
    return MachineLevelFile().existsAsFile();
}

SharedLoginFile::TContents SharedLoginFile::ReadFile (const juce::File& file, const juce::String& key)
{
    TContents contents;
    // The file is a few hundred bytes; anything far larger is not one of ours.
    if (! file.existsAsFile() || file.getSize() > 65536)
        return contents;
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return contents;
    return Decode (bytes, key);
}

SharedLoginFile::TContents SharedLoginFile::Decode (const juce::MemoryBlock& bytes, const juce::String& key)
{
    TContents contents;
    // A cut or foreign file gives an invalid tree or one without the
    // properties, never a partial one.
    const auto tree = ValueTreeReader::Read (bytes);
    if (! tree.isValid() || ! tree.hasProperty (userNameProperty))
        return contents;
    if (DecryptString (tree[checkProperty].toString(), key) != checkText)
    {
        LogLine ("Invalid decrypt foo");
        return contents;
    }
    contents.found = true;
    contents.email = DecryptString (tree[userNameProperty].toString(), key);
    contents.password = DecryptString (tree[passwordProperty].toString(), key);
    contents.hasToken = tree.hasProperty (tokenProperty);
    if (contents.hasToken)
        contents.accessToken = DecryptString (tree[tokenProperty].toString(), key);
    // The token goes into the Authorization header of every request, as a
    // login answer's does, and is checked the same way: a line break in it
    // would add headers of its own.
    if (contents.hasToken && ! WebAccount::IsHeaderSafe (contents.accessToken))
    {
        LogLine ("Shared login info refused: the access token holds control characters");
        contents.hasToken = false;
        contents.accessToken.clear();
    }
    return contents;
}

SharedLoginFile::TContents SharedLoginFile::Read()
{
    const auto machine = MachineLevelFile();
    TContents contents;
    if (machine.existsAsFile() && juce::FileInputStream (machine).openedOk())
    {
        LogLine ("Found shared login info at a common machine level at :" + machine.getFullPathName());
        contents = ReadFile (machine, MachineLevelKey());
    }
    else
    {
        LogLine ("Reading shared login info from user area");
        contents = ReadFile (UserAreaFile(), UserAreaKey());
    }
    if (contents.found)
        LogLine ("Successfully read shared login info");
    return contents;
}

juce::MemoryBlock SharedLoginFile::Encode (const juce::String& email, const juce::String& password, const juce::String& key)
{
    juce::ValueTree tree ("shared");
    tree.setProperty (userNameProperty, EncryptString (email, key), nullptr);
    tree.setProperty (passwordProperty, EncryptString (password, key), nullptr);
    tree.setProperty (checkProperty, EncryptString (checkText, key), nullptr);
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

void SharedLoginFile::Write (const juce::String& email, const juce::String& password)
{
    const auto machine = MachineLevelFile();
    if (machine.existsAsFile())
    {
        LogLine ("Skipping writing shared login info as a  common machine level one was found at :" + machine.getFullPathName());
        return;
    }
    if (email.isEmpty() || password.isEmpty())
        return;

    const auto file = UserAreaFile();
    if (! PlatformFolders::CreatePrivateFolder (file.getParentDirectory()))
        return;
    file.deleteFile();

    // Created owner-only before any byte is written, so the enciphered
    // password is never readable by others, not even for a moment.
    const auto bytes = Encode (email, password, UserAreaKey());
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return;
    bool ok = ::write (fd, bytes.getData(), bytes.getSize()) == (ssize_t) bytes.getSize();
    ok = ::fsync (fd) == 0 && ok;
    ::close (fd);
    if (! ok)
        file.deleteFile();
}

void SharedLoginFile::Delete()
{
    const auto file = UserAreaFile();
    if (file.existsAsFile())
        file.deleteFile();
}
