#include "WebClientFixture.h"
#include "platform/ValueTreeReader.h"
#include "services/CredentialCipher.h"
#include <sys/stat.h>
#include <cstdlib>

namespace
{
    // Points the common data root at a folder of the test for its lifetime.
    struct TCommonDataRoot
    {
        TCommonDataRoot()
            : folder (TestSupport::GetTestRoot().getChildFile ("common-data").getNonexistentChildFile ("root", ""))
        {
            folder.createDirectory();
            if (const char* old = std::getenv ("TRELLANE_COMMON_DATA"))
                previous = old;
            ::setenv ("TRELLANE_COMMON_DATA", folder.getFullPathName().toRawUTF8(), 1);
        }
        ~TCommonDataRoot()
        {
            if (previous.isNotEmpty())
                ::setenv ("TRELLANE_COMMON_DATA", previous.toRawUTF8(), 1);
            else
                ::unsetenv ("TRELLANE_COMMON_DATA");
        }
        juce::File folder;
        juce::String previous;
    };

    int ModeOf (const juce::File& f)
    {
        struct stat s {};
        ::stat (f.getFullPathName().toRawUTF8(), &s);
        return (int) (s.st_mode & 0777);
    }

    void WriteMachineFile (const juce::String& mail, const juce::String& pass)
    {
        const auto file = SharedLoginFile::MachineLevelFile();
        file.getParentDirectory().createDirectory();
        file.replaceWithData (SharedLoginFile::Encode (mail, pass, SharedLoginFile::MachineLevelKey()).getData(),
                              SharedLoginFile::Encode (mail, pass, SharedLoginFile::MachineLevelKey()).getSize());
    }
}

using SharedLogin = WebClientFixture;

TEST_F (SharedLogin, WrittenOwnerOnlyWithThreePropertiesAndReadBack)
{
    TCommonDataRoot common;
    SharedLoginFile::Write (email, password);
    const auto file = SharedLoginFile::UserAreaFile();
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (ModeOf (file), 0600);
    EXPECT_EQ (ModeOf (file.getParentDirectory()), 0700);

    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    const auto tree = ValueTreeReader::Read (bytes);
    ASSERT_EQ (tree.getNumProperties(), 3);
    EXPECT_EQ (tree.getType().toString(), "shared");
    EXPECT_EQ (tree.getPropertyName (0).toString(), "Qw7pTn2yRk9Vb+Hs4Mz8Fc1Ld0");
    EXPECT_EQ (tree.getPropertyName (1).toString(), "Nm3Ha8Pq2Wsx1Ke5Zr9Tg4Yb6C");
    EXPECT_EQ (tree.getPropertyName (2).toString(), "tressamoly");
    EXPECT_FALSE (bytes.toString().contains (password)) << "stored enciphered";

    // The web client without an e-mail reads it at start-up and logs in.
    fake.AnswerJson ("POST", "/oauth/token", 401, "{}");
    web->Start ({}, true, true);
    EXPECT_EQ (web->GetLoginInfo().email, email);
    EXPECT_EQ (web->GetLoginInfo().password, password);
    EXPECT_EQ (CountLogLines ("Reading shared login info from user area"), 1);
    EXPECT_EQ (CountLogLines ("Successfully read shared login info"), 1);
    ASSERT_TRUE (WaitForRequest ("POST", "/oauth/token"));
    ASSERT_TRUE (WaitForAnyStatus ({ WS_LOGIN_FAILED }));

    // An empty password writes nothing and keeps the file as it was.
    SharedLoginFile::Write (email, password);
    // Compared as bytes: the tree's stream starts with its type and a zero.
    juce::MemoryBlock before, after;
    ASSERT_TRUE (file.loadFileAsData (before));
    SharedLoginFile::Write ("other@example.org", "");
    ASSERT_TRUE (file.loadFileAsData (after));
    EXPECT_EQ (after, before);
}

TEST_F (SharedLogin, MachineLevelFileWinsAndUserFileStaysUntouched)
{
    TCommonDataRoot common;
    SharedLoginFile::Write ("user@example.org", "user-password");
    juce::MemoryBlock userBytes, userBytesAfter;
    SharedLoginFile::UserAreaFile().loadFileAsData (userBytes);
    WriteMachineFile ("machine@example.org", "machine-password");
    ASSERT_TRUE (SharedLoginFile::HasMachineLevelFile());

    // A file without a token keeps the token the web client holds.
    web->SetLoginInfo (StoredLogin (true));
    web->ReadSharedLoginInfo();
    EXPECT_EQ (web->GetLoginInfo().email, "machine@example.org");
    EXPECT_EQ (web->GetLoginInfo().accessToken, StoredLogin (true).accessToken);
    EXPECT_EQ (CountLogLines ("Found shared login info at a common machine level at :"
                              + SharedLoginFile::MachineLevelFile().getFullPathName()), 1);
    EXPECT_EQ (CountLogLines ("Reading shared login info from user area"), 0);

    SharedLoginFile::Write (email, password);
    SharedLoginFile::UserAreaFile().loadFileAsData (userBytesAfter);
    EXPECT_TRUE (userBytesAfter == userBytes);
    EXPECT_EQ (CountLogLines ("Skipping writing shared login info as a  common machine level one was found at :"), 1);

    // A machine-level login asks only for the account.
    web->SetLoginInfo (StoredLogin (true));
    fake.AnswerJson ("POST", "/api/oauth/token/check", 200, "{}");
    {
        const juce::ScopedLock sl (web->GetLock()); // the check stays queued
        web->Start ({}, false, true);
        EXPECT_EQ (web->GetActionList(), juce::StringArray ({ "getUserInfo" }));
    }
    SharedLoginFile::MachineLevelFile().deleteFile();
}

// Files that must give nothing: another key, cut short, foreign bytes; a
// token property, when present, replaces the stored token.
TEST_F (SharedLogin, ForeignOrDamagedFilesAreIgnored)
{
    const auto good = SharedLoginFile::Encode (email, password, SharedLoginFile::UserAreaKey());
    auto cut = good;
    cut.setSize (good.getSize() / 2);

    struct TCase { const char* name; juce::MemoryBlock bytes; bool found; const char* line; };
    const TCase cases[] =
    {
        { "another key", SharedLoginFile::Encode (email, password, "foo"), false, "Invalid decrypt foo" },
        { "cut short", cut, false, nullptr },
        { "html", juce::MemoryBlock ("<html></html>", 13), false, nullptr },
        { "empty", juce::MemoryBlock(), false, nullptr },
        { "good", good, true, nullptr },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto before = CountLogLines ("Invalid decrypt foo");
        const auto contents = SharedLoginFile::Decode (c.bytes, SharedLoginFile::UserAreaKey());
        EXPECT_EQ (contents.found, c.found);
        EXPECT_EQ (contents.email, c.found ? juce::String (email) : juce::String());
        EXPECT_EQ (CountLogLines ("Invalid decrypt foo") - before, c.line != nullptr ? 1 : 0);
    }

    // A check property that deciphers to something else is ignored even when
    // the other properties decipher.
    juce::ValueTree tree ("shared");
    const auto key = SharedLoginFile::UserAreaKey();
    tree.setProperty ("Qw7pTn2yRk9Vb+Hs4Mz8Fc1Ld0", EncryptString (email, key), nullptr);
    tree.setProperty ("Nm3Ha8Pq2Wsx1Ke5Zr9Tg4Yb6C", EncryptString (password, key), nullptr);
    tree.setProperty ("tressamoly", EncryptString ("not the check text at all", key), nullptr);
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    EXPECT_FALSE (SharedLoginFile::Decode (out.getMemoryBlock(), key).found);

    tree.setProperty ("tressamoly", EncryptString ("TrellaneSharedLoginCheck", key), nullptr);
    tree.setProperty ("ptzj618mvx957061r8rptzpzj", EncryptString ("shared-token", key), nullptr);
    juce::MemoryOutputStream withToken;
    tree.writeToStream (withToken);
    const auto contents = SharedLoginFile::Decode (withToken.getMemoryBlock(), key);
    EXPECT_TRUE (contents.found);
    EXPECT_TRUE (contents.hasToken);
    EXPECT_EQ (contents.accessToken, "shared-token");
}

// A token in the file goes into the Authorization header of every request, as
// a login answer's does: one holding a control character is refused as there,
// with a log line, and the rest of the login is still read; the web client
// keeps the token it had and sends no header of the file's making.
TEST_F (SharedLogin, AFilesTokenWithControlCharactersIsRefused)
{
    const auto key = SharedLoginFile::UserAreaKey();
    auto withToken = [&] (const juce::String& fileToken)
    {
        juce::ValueTree tree ("shared");
        tree.setProperty ("Qw7pTn2yRk9Vb+Hs4Mz8Fc1Ld0", EncryptString (email, key), nullptr);
        tree.setProperty ("Nm3Ha8Pq2Wsx1Ke5Zr9Tg4Yb6C", EncryptString (password, key), nullptr);
        tree.setProperty ("tressamoly", EncryptString ("TrellaneSharedLoginCheck", key), nullptr);
        tree.setProperty ("ptzj618mvx957061r8rptzpzj", EncryptString (fileToken, key), nullptr);
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        return out.getMemoryBlock();
    };

    const juce::String refusal ("Shared login info refused: the access token holds control characters");
    struct TCase { const char* name; juce::String token; bool kept; };
    const TCase cases[] =
    {
        { "line break and a header", "file-token\r\nX-Injected: 1", false },
        { "tab", "file\ttoken", false },
        { "delete", "file-token\x7f", false },
        { "line separator", "file-token" + juce::String::charToString (0x2028), false },
        { "plain", "file-token.Ab-9_", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto before = CountLogLines (refusal);
        const auto contents = SharedLoginFile::Decode (withToken (c.token), key);
        EXPECT_TRUE (contents.found);
        EXPECT_EQ (contents.email, juce::String (email));
        EXPECT_EQ (contents.password, juce::String (password));
        EXPECT_EQ (contents.hasToken, c.kept);
        EXPECT_EQ (contents.accessToken, c.kept ? c.token : juce::String());
        EXPECT_EQ (CountLogLines (refusal) - before, c.kept ? 0 : 1);
    }

    // Read at start-up, the refused token leaves the stored one in place.
    const auto file = SharedLoginFile::UserAreaFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    const auto bytes = withToken (cases[0].token);
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    web->SetLoginInfo (StoredLogin (true));
    web->ReadSharedLoginInfo();
    EXPECT_EQ (web->GetLoginInfo().accessToken, juce::String (token));
    fake.AnswerJson ("GET", "/api/me", 200, "{\"data\": {\"id\": 2}}");
    web->RequestUserInfo ({});
    ASSERT_TRUE (WaitForRequest ("GET", "/api/me"));
    const auto sent = fake.RequestsTo ("GET", "/api/me").front();
    EXPECT_TRUE (sent.Header ("X-Injected").isEmpty());
    EXPECT_EQ (sent.Header ("Authorization"), "Bearer " + juce::String (token));
}
