/*
 * Checks how preferences, account data, recent files, audio state and window state travel between
 * a controller and its settings file. Most tests save with one CMainInterface, reopen the file and
 * load it into a fresh one, so a value can only have come through the file. The opened file has to
 * be destroyed or saved before the next one reads it, which is why many steps sit in blocks of
 * their own. The login data lives in the one OmbrixWeb instance rather than in the controller, so
 * tests reset it by hand. Later tests cover the file format itself and the access rights of the
 * folders.
 */
#include "ShellTestSupport.h"
#include "app/shell/CSettingsFile.h"
#include "app/shell/CMainWindow.h"
#include "services/CredentialCipher.h"
#include "web/OmbrixWeb.h"
#include "web/catalog/Catalog.h"
#include "services/TimeStampLogger.h"

#include <sys/stat.h>
#include <thread>

using namespace ShellTest;

// Registered during static initialisation, because GoogleTest wants its environments before the
// tests are run. GoogleTest takes ownership of the object, so it must not be deleted here.
static auto* const guiEnvironment = ::testing::AddGlobalTestEnvironment (new GuiEnvironment());

namespace
{
    // The designer and its test client share one folder but have a file each; the flag picks the
    // client's.
    juce::File SettingsPath (bool client = false)
    {
        return PlatformFolders::GetUserApplicationDataFolder().getChildFile ("Ombrix Trellane")
                   .getChildFile (client ? "Ombrix Trellane Client.settings" : "Ombrix Trellane.settings");
    }

    // Gives each test a scratch file, apart from the program's own settings path. The program's
    // settings folder is deleted first, with all it holds, because a controller already reads that
    // file while it is constructed: a file left by an earlier test would change the values a later
    // one takes for defaults.
    struct SettingsFile : public ::testing::Test
    {
        void SetUp() override
        {
            SettingsPath().getParentDirectory().deleteRecursively();
            file = MakeFolder ("settings").getChildFile ("test.settings");
        }
        juce::File file;
    };
}

TEST_F (SettingsFile, EmptyFileLeavesEveryDefault)
{
    CMainInterface controller;
    auto props = OpenFile (file);
    controller.LoadFromPropertiesFile (*props);

    EXPECT_FALSE (controller.GetAutoUpdateApp());
    EXPECT_EQ (controller.GetCompressionLevel(), 0);
    EXPECT_FALSE (controller.GetCodeEditorUsesTabs());
    EXPECT_EQ (controller.GetCodeEditorTabSize(), 3);
    EXPECT_TRUE (controller.GetShouldEditorDisplayTypeTooltips());
    EXPECT_TRUE (controller.GetShouldEditorDisplayDebuggerTooltips());
    EXPECT_FALSE (controller.GetCodeEditorIndentClass());
    EXPECT_TRUE (controller.GetBackupFilesWhenSaving());
    EXPECT_TRUE (controller.GetResetZoomOnModeSwitch());
    EXPECT_EQ (controller.GetSnapOptions(), 0);
    EXPECT_FLOAT_EQ (controller.GetSelectionRectOpacity(), 1.0f);
    EXPECT_TRUE (controller.GetShowCompilerWarnings());
    EXPECT_FALSE (controller.GetShowVerboseCompilerOutput());
    EXPECT_FALSE (controller.GetAutoComplete());
    EXPECT_TRUE (controller.GetTooltipsEnabledForLibrary());
    EXPECT_FALSE (controller.GetAutoUpdateExternalSource());
    EXPECT_TRUE (controller.GetAutoUpdateExternalJarFiles());
    EXPECT_FALSE (controller.GetAutoImportModuleSource());
    EXPECT_EQ (controller.GetJdkFolder(), juce::String());
    EXPECT_TRUE (controller.GetRecentFiles().isEmpty());

    // The OpenGL default follows the primary display: it is on only when the scale is above 1.0.
    // With no display at all the pointer is null and the expected value is false.
    auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    EXPECT_EQ (controller.GetUseOpenGL(), display != nullptr && display->scale > 1.0);
    EXPECT_EQ (controller.GetLastProjectsFolder(),
               PlatformFolders::GetDocumentsFolder().getChildFile ("Ombrix Trellane").getFullPathName());
}

TEST_F (SettingsFile, EveryPreferenceRoundTrips)
{
    auto folders = MakeFolder ("folders");
    // The folders are really created, since a stored folder that does not exist is read back as
    // empty.
    auto sub = [&] (const char* n) { auto f = folders.getChildFile (n); f.createDirectory(); return f.getFullPathName(); };

    {
        // Apart from OpenGL, whose default depends on the display, the values chosen here differ
        // from the defaults checked in the test above. A key that is not written, or not read,
        // therefore shows up as a default in the reader.
        CMainInterface writer;
        writer.SetLastProjectsFolder (sub ("projects"));
        writer.SetLastImagesFolder (sub ("images"));
        writer.SetLastJarFilesFolder (sub ("jars"));
        writer.SetLastExtraResourcesFolder (sub ("extra"));
        writer.SetLastAudioFilesFolder (sub ("audio"));
        writer.SetLastModuleSourceExportFolder (sub ("export"));
        writer.SetUseOpenGL (true);
        // Unlike the folders above, the JDK path is kept even when nothing exists there.
        writer.SetJdkFolder ("/no/such/jdk");
        writer.SetAutoUpdateApp (true);
        writer.SetCompressionLevel (7);
        writer.SetCodeEditorUsesTabs (true);
        writer.SetCodeEditorTabSize (5);
        writer.SetShouldEditorDisplayTypeTooltips (false);
        writer.SetShouldEditorDisplayDebuggerTooltips (false);
        writer.SetCodeEditorIndentClass (true);
        writer.SetBackupFilesWhenSaving (false);
        writer.SetResetZoomOnModeSwitch (false);
        writer.SetGridSize (12.5f);
        writer.SetSnapOptions (12);
        writer.SetCodeEditorTypeface ("DejaVu Sans Mono");
        writer.SetCodeEditorFontHeight (17.5f);
        writer.SetSelectionRectOpacity (0.25f);
        writer.SetShowCompilerWarnings (false);
        writer.SetShowVerboseCompilerOutput (true);
        writer.SetAutoComplete (true);
        writer.SetTooltipsEnabledForLibrary (false);
        writer.SetAutoUpdateExternalSource (true);
        writer.SetAutoUpdateExternalJarFiles (false);
        writer.SetAutoImportModuleSource (true);
        auto props = OpenFile (file);
        writer.SaveToPropertiesFile (*props);
    }

    CMainInterface reader;
    auto props = OpenFile (file);
    reader.LoadFromPropertiesFile (*props);

    EXPECT_EQ (reader.GetLastProjectsFolder(), folders.getChildFile ("projects").getFullPathName());
    EXPECT_EQ (reader.GetLastImagesFolder(), folders.getChildFile ("images").getFullPathName());
    EXPECT_EQ (reader.GetLastJarFilesFolder(), folders.getChildFile ("jars").getFullPathName());
    EXPECT_EQ (reader.GetLastExtraResourcesFolder(), folders.getChildFile ("extra").getFullPathName());
    EXPECT_EQ (reader.GetLastAudioFilesFolder(), folders.getChildFile ("audio").getFullPathName());
    EXPECT_EQ (reader.GetLastModuleSourceExportFolder(), folders.getChildFile ("export").getFullPathName());
    EXPECT_TRUE (reader.GetUseOpenGL());
    EXPECT_EQ (reader.GetJdkFolder(), "/no/such/jdk");
    EXPECT_TRUE (reader.GetAutoUpdateApp());
    EXPECT_EQ (reader.GetCompressionLevel(), 7);
    EXPECT_TRUE (reader.GetCodeEditorUsesTabs());
    EXPECT_EQ (reader.GetCodeEditorTabSize(), 5);
    EXPECT_FALSE (reader.GetShouldEditorDisplayTypeTooltips());
    EXPECT_FALSE (reader.GetShouldEditorDisplayDebuggerTooltips());
    EXPECT_TRUE (reader.GetCodeEditorIndentClass());
    EXPECT_FALSE (reader.GetBackupFilesWhenSaving());
    EXPECT_FALSE (reader.GetResetZoomOnModeSwitch());
    EXPECT_FLOAT_EQ (reader.GetGridSize(), 12.5f);
    EXPECT_EQ (reader.GetSnapOptions(), 12);
    // The snap options are a set of bits: 12 is 8 + 4, with the two lowest bits clear. That value
    // has to turn vertical snap on and leave horizontal snap off.
    EXPECT_TRUE (reader.IsVerticalSnapOn());
    EXPECT_FALSE (reader.IsHorizontalSnapOn());
    EXPECT_EQ (reader.GetCodeEditorFont().getTypefaceName(), "DejaVu Sans Mono");
    EXPECT_FLOAT_EQ (reader.GetCodeEditorFont().getHeight(), 17.5f);
    EXPECT_FLOAT_EQ (reader.GetSelectionRectOpacity(), 0.25f);
    EXPECT_FALSE (reader.GetShowCompilerWarnings());
    EXPECT_TRUE (reader.GetShowVerboseCompilerOutput());
    EXPECT_TRUE (reader.GetAutoComplete());
    EXPECT_FALSE (reader.GetTooltipsEnabledForLibrary());
    EXPECT_TRUE (reader.GetAutoUpdateExternalSource());
    EXPECT_FALSE (reader.GetAutoUpdateExternalJarFiles());
    EXPECT_TRUE (reader.GetAutoImportModuleSource());
}

TEST_F (SettingsFile, StoredValuesAreCheckedOnReading)
{
    // One row is a key, the raw text stored under it and a check on the loaded controller. The
    // text is stored as a string, so that malformed numbers can be tried as well.
    struct Case { const char* key; const char* stored; std::function<bool (CMainInterface&)> holds; };
    // A value that is out of range or malformed gives the default, not the nearest limit: tab size
    // 12 becomes 3 and font height 3 becomes 14. Some rows would pass if a number were merely cut
    // to its type: 4294967296 is 2 to the power of 32, whose low 32 bits are 0, which would switch
    // the tooltips off. 2147483648 is one above the largest int, 1e300 does not fit a float, and
    // 16 needs a fifth bit where 15 is still accepted.
    const Case cases[] = {
        { "code editor tab size", "0", [] (CMainInterface& c) { return c.GetCodeEditorTabSize() == 3; } },
        { "code editor tab size", "-2", [] (CMainInterface& c) { return c.GetCodeEditorTabSize() == 3; } },
        { "code editor tab size", "12", [] (CMainInterface& c) { return c.GetCodeEditorTabSize() == 3; } },
        { "code editor font height", "12.5", [] (CMainInterface& c) { return c.GetCodeEditorFont().getHeight() == 12.5f; } },
        { "code editor font height", "3", [] (CMainInterface& c) { return c.GetCodeEditorFont().getHeight() == 14.0f; } },
        { "code editor font height", "1.5e1", [] (CMainInterface& c) { return c.GetCodeEditorFont().getHeight() == 15.0f; } },
        { "code editor font height", "12.", [] (CMainInterface& c) { return c.GetCodeEditorFont().getHeight() == 14.0f; } },
        { "code editor font height", "abc", [] (CMainInterface& c) { return c.GetCodeEditorFont().getHeight() == 14.0f; } },
        { "code editor font height", "-20", [] (CMainInterface& c) { return c.GetCodeEditorFont().getHeight() == 14.0f; } },
        { "selection rect opacity", "1.5", [] (CMainInterface& c) { return c.GetSelectionRectOpacity() == 1.0f; } },
        { "compress project files", "10", [] (CMainInterface& c) { return c.GetCompressionLevel() == 0; } },
        { "compress project files", "-1", [] (CMainInterface& c) { return c.GetCompressionLevel() == 0; } },
        { "last images folder", "/no/such/folder", [] (CMainInterface& c) { return c.GetLastImagesFolder().isEmpty(); } },
        { "code editor typeface", "", [] (CMainInterface& c) { return c.GetCodeEditorFont().getTypefaceName() == juce::Font::getDefaultMonospacedFontName(); } },
        { "use openGL", "1", [] (CMainInterface& c) { return c.GetUseOpenGL(); } },
        { "code editor tab size", "99999999999", [] (CMainInterface& c) { return c.GetCodeEditorTabSize() == 3; } },
        { "grid size", "nan", [] (CMainInterface& c) { return c.GetGridSize() == 10.0f; } },
        { "grid size", "-inf", [] (CMainInterface& c) { return c.GetGridSize() == 10.0f; } },
        { "grid size", "1e300", [] (CMainInterface& c) { return c.GetGridSize() == 10.0f; } },
        { "grid size", "14.4", [] (CMainInterface& c) { return c.GetGridSize() == 14.4f; } },
        { "selection rect opacity", "nan", [] (CMainInterface& c) { return c.GetSelectionRectOpacity() == 1.0f; } },
        { "snap options", "2147483648", [] (CMainInterface& c) { return c.GetSnapOptions() == 0; } },
        { "snap options", "16", [] (CMainInterface& c) { return c.GetSnapOptions() == 0; } },
        { "snap options", "15", [] (CMainInterface& c) { return c.GetSnapOptions() == 15; } },
        { "code editor font height", "nan", [] (CMainInterface& c) { return c.GetCodeEditorFont().getHeight() == 14.0f; } },
        { "enable library tooltips", "4294967296", [] (CMainInterface& c) { return c.GetTooltipsEnabledForLibrary(); } },
    };

    for (const auto& c : cases)
    {
        // Each row starts without a file, otherwise the keys of earlier rows would still be in it.
        file.deleteFile();
        {
            // The block ends the life of this object, and with it the value reaches the disk
            // before the file is opened again below.
            auto props = OpenFile (file);
            props->setValue (c.key, c.stored);
        }
        CMainInterface controller;
        auto props = OpenFile (file);
        controller.LoadFromPropertiesFile (*props);
        EXPECT_TRUE (c.holds (controller)) << c.key << " = " << c.stored;
    }
}

TEST_F (SettingsFile, TypefaceIsTheCurrentFontsNameEvenWhenNoneWasChosen)
{
    // This test goes through the program's own way of opening a file, but under another
    // application and folder name. SetUp does not clear that folder, so it is deleted below.
    auto options = CMainInterface::MakeBaseFileOptions();
    options.applicationName = "typeface";
    options.folderName = "typeface-test";
    auto path = PlatformFolders::GetPropertiesFileFor (options);
    path.getParentDirectory().deleteRecursively();

    CMainInterface writer;
    // No typeface was set, so this is the name of the font the editor falls back on. The save must
    // store that name and not an empty text.
    const auto expected = writer.GetCodeEditorFont().getTypefaceName();
    ASSERT_TRUE (expected.isNotEmpty());
    {
        auto props = CMainInterface::OpenSettingsFile (options);
        writer.SaveToPropertiesFile (*props);
        EXPECT_EQ (props->getValue ("code editor typeface"), expected);
    }

    // Written through the program's own file and read back unchanged.
    CMainInterface reader;
    // Opened only after the block above has closed the first object, so the name comes from the
    // disk and not from memory.
    auto props = CMainInterface::OpenSettingsFile (options);
    EXPECT_EQ (props->getValue ("code editor typeface"), expected);
    reader.LoadFromPropertiesFile (*props);
    EXPECT_EQ (reader.GetCodeEditorFont().getTypefaceName(), expected);
}

TEST_F (SettingsFile, SettersClampAndLog)
{
    // Must exist before the setters are called, as the log lines checked at the end are written by
    // them.
    LogCapture log;
    CMainInterface controller;
    controller.SetCompressionLevel (4);
    // A value out of range is ignored and the last accepted one stays: after 4, neither 10 nor -1
    // changes the level. The opacity below behaves alike, keeping 0.5 when 1.5 is offered.
    controller.SetCompressionLevel (10);
    controller.SetCompressionLevel (-1);
    EXPECT_EQ (controller.GetCompressionLevel(), 4);
    controller.SetSelectionRectOpacity (0.5f);
    controller.SetSelectionRectOpacity (1.5f);
    EXPECT_FLOAT_EQ (controller.GetSelectionRectOpacity(), 0.5f);
    // Both values are refused, so the tab size is still the 3 it started with.
    controller.SetCodeEditorTabSize (0);
    controller.SetCodeEditorTabSize (10);
    EXPECT_EQ (controller.GetCodeEditorTabSize(), 3);

    controller.SetAutoUpdateApp (true);
    controller.SetShowCompilerWarnings (false);
    controller.SetShowVerboseCompilerOutput (true);
    controller.SetAutoComplete (true);
    controller.SetShouldEditorDisplayTypeTooltips (false);
    controller.SetShouldEditorDisplayDebuggerTooltips (true);
    controller.SetTooltipsEnabledForLibrary (false);

    auto text = log.Text();
    // The lines are compared with their wording and their CR LF ending, and a bool appears as 1 or
    // 0. The auto-complete line is worded differently from the others, so it cannot be built from
    // the setter's name.
    for (auto* line : { "SetAutoUpdateApp: 1\r\n", "SetShowCompilerWarnings: 0\r\n", "SetShowVerboseCompilerOutput: 1\r\n",
                        "Set auto-complete 1\r\n", "SetShouldEditorDisplayTypeTooltips: 0\r\n",
                        "SetShouldEditorDisplayDebuggerTooltips: 1\r\n", "SetTooltipsEnabledForLibrary: 0\r\n" })
        EXPECT_TRUE (text.contains (line)) << line;
}

TEST_F (SettingsFile, AccountIsStoredEncryptedAndReadBack)
{
    LogCapture log;
    // The two escaped bytes are one UTF-8 letter outside ASCII, so the round trip also covers
    // characters of more than one byte. Written as escapes, they do not depend on the encoding of
    // the source file.
    const auto password = juce::String::fromUTF8 ("p\xc3\xa4ss");
    {
        CMainInterface writer;
        LoginInfo info;
        info.email = "author@example.org";
        info.password = password;
        info.accessToken = "abcdef0123456789";
        OmbrixWeb::GetInstance()->SetLoginInfo (info);
        OmbrixWeb::GetInstance()->SetUseTestServer (true);
        auto props = OpenFile (file);
        writer.SaveToPropertiesFile (*props);
        // The login data is shared by the whole process. Without this reset the checks on the
        // reader would pass on the values set above, even if nothing were loaded.
        OmbrixWeb::GetInstance()->SetLoginInfo ({});
        OmbrixWeb::GetInstance()->SetUseTestServer (false);
    }

    auto stored = OpenFile (file);
    EXPECT_EQ (stored->getValue ("email"), "author@example.org");
    // The stored text is compared with a second encryption of the same password. This needs
    // EncryptString to give the same result each time for the same text and key.
    EXPECT_EQ (stored->getValue ("password"), EncryptString (password, "OnTrelvaPondix"));
    EXPECT_EQ (stored->getValue ("accesstoken"), EncryptString ("abcdef0123456789", "OnTrelvaPondix"));
    EXPECT_TRUE (stored->getBoolValue ("UseTestServer"));

    CMainInterface reader;
    // The account is loaded by a call of its own, here without LoadFromPropertiesFile.
    reader.LoadLoginInfo (*stored);
    auto* web = OmbrixWeb::GetInstance();
    EXPECT_EQ (web->GetLoginInfo().password, password);
    EXPECT_EQ (web->GetLoginInfo().accessToken, "abcdef0123456789");
    EXPECT_TRUE (web->GetUseTestServer());
    EXPECT_TRUE (log.Text().contains ("Ombrix Server -> " + web->GetBaseURL()));

    // Earlier versions kept the token in clear.
    stored->setValue ("accesstoken", "eyJ0eXAiOiJKV1Qi.clear-token");
    // The token is now plain text instead of enciphered text, and it must come through unchanged.
    // A user with such a file stays logged in, and the next save can store the token enciphered.
    reader.LoadLoginInfo (*stored);
    EXPECT_EQ (web->GetLoginInfo().accessToken, "eyJ0eXAiOiJKV1Qi.clear-token");
    // The server choice outlives this test because the instance is shared, so it is put back for
    // the tests that follow.
    web->SetUseTestServer (false);
}

TEST_F (SettingsFile, TestClientWritesOnlyItsKeys)
{
    // The role is given at construction and decides both which keys a save writes and which file
    // the options lead to.
    CMainInterface client (CMainInterface::ProcessRole::nonDebugClient);
    auto props = OpenFile (file);
    client.SaveToPropertiesFile (*props);

    auto keys = props->getAllProperties().getAllKeys();
    // Only the presence of the keys is checked: a key counts even when its value is empty.
    for (auto* present : { "last projects folder", "jdk folder", "selection rect opacity", "UseTestServer", "accesstoken" })
        EXPECT_TRUE (keys.contains (present)) << present;
    for (auto* absent : { "audio settings", "show compiler warnings", "verbose compiler output", "enable auto complete",
                          "enable library tooltips", "auto-update external source", "auto-update external jar files",
                          "auto-import module source" })
        EXPECT_FALSE (keys.contains (absent)) << absent;

    auto options = CMainInterface::MakeBaseFileOptions();
    // Changes the options in place. For a client they lead to the client's own file, so that its
    // saves do not overwrite the designer's preferences.
    client.MakeSettingsOptions (options);
    EXPECT_EQ (PlatformFolders::GetPropertiesFileFor (options), SettingsPath (true));
}

TEST_F (SettingsFile, KeptAudioStateIsWrittenBack)
{
    {
        auto props = OpenFile (file);
        juce::XmlElement state ("DEVICESETUP");
        state.setAttribute ("deviceType", "ALSA");
        // The element is turned into text by this call, so the local object may go out of scope at
        // the end of the block.
        props->setValue ("audio settings", &state);
    }
    CMainInterface controller;
    auto props = OpenFile (file);
    controller.LoadFromPropertiesFile (*props);
    // Removed after loading, so the state found after the save can only be the one the controller
    // kept in memory.
    props->removeValue ("audio settings");
    controller.SaveToPropertiesFile (*props);
    auto state = props->getXmlValue ("audio settings");
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getStringAttribute ("deviceType"), "ALSA");
}

TEST_F (SettingsFile, OldOptFileIsMovedOnlyWhenNoSettingsFileExists)
{
    auto folder = SettingsPath().getParentDirectory();
    auto oldFile = folder.getChildFile ("Ombrix Trellane.opt");
    auto newFile = SettingsPath();
    CMainInterface controller;

    struct Case { bool newExists; };
    // The same controller serves both rounds, so the second load also has to replace the JDK path
    // left by the first.
    for (auto c : { Case { false }, Case { true } })
    {
        folder.deleteRecursively();
        folder.createDirectory();
        // The temporary object is destroyed at the end of the statement, which writes the file.
        // The old file has to be on disk before OpenSettingsFile looks for it.
        OpenFile (oldFile)->setValue ("jdk folder", "/from/old");
        if (c.newExists)
            OpenFile (newFile)->setValue ("jdk folder", "/from/new");

        auto options = CMainInterface::MakeBaseFileOptions();
        controller.MakeSettingsOptions (options);
        EXPECT_EQ (options.filenameSuffix, "settings");
        EXPECT_EQ (PlatformFolders::GetPropertiesFileFor (options), newFile);

        // The move happens while the file is opened, not when the options are made. With no new
        // file the old one is taken over and disappears; with a new file the old one is neither
        // read nor removed, which the two checks below tell apart.
        auto props = CMainInterface::OpenSettingsFile (options);
        controller.LoadFromPropertiesFile (*props);
        EXPECT_EQ (controller.GetJdkFolder(), c.newExists ? "/from/new" : "/from/old");
        EXPECT_EQ (oldFile.existsAsFile(), c.newExists);
    }
}

TEST_F (SettingsFile, RecentFilesStopAtEmptySkipMissingAndCapAtFifteen)
{
    auto folder = MakeFolder ("recent");
    // The files are really written, because an entry whose file does not exist is dropped on
    // loading.
    auto make = [&] (int i) { auto f = folder.getChildFile ("p" + juce::String (i) + ".obxm"); f.replaceWithText ("x"); return f.getFullPathName(); };

    struct Case { juce::StringArray stored; juce::StringArray expected; };
    auto p0 = make (0), p2 = make (2), p3 = make (3);
    auto gone = folder.getChildFile ("deleted.obxm").getFullPathName();
    // An entry whose file is gone is skipped and reading goes on, so four stored paths give three.
    // An empty entry ends the list: with the second one empty the third is never reached, and with
    // the first one empty the result has no entries.
    const Case cases[] = {
        { { p0, gone, p2, p3 }, { p0, p2, p3 } },
        { { p0, "", p2 }, { p0 } },
        { { "", p0 }, {} },
    };

    for (const auto& c : cases)
    {
        file.deleteFile();
        {
            auto props = OpenFile (file);
            for (int i = 0; i < c.stored.size(); ++i)
                props->setValue ("recently opened " + juce::String (i), c.stored[i]);
        }
        CMainInterface controller;
        auto props = OpenFile (file);
        controller.LoadFromPropertiesFile (*props);
        EXPECT_EQ (controller.GetRecentFiles(), c.expected) << c.stored.joinIntoString ("|");
    }

    // Twenty in memory: fifteen written.
    CMainInterface controller;
    // The paths are added straight to the list the getter returns, so it really holds twenty. The
    // limit applies on saving: the keys run from 0 to 14, which makes fifteen, and key 15 must not
    // appear.
    for (int i = 0; i < 20; ++i)
        controller.GetRecentFiles().add (make (100 + i));
    auto props = OpenFile (file);
    controller.SaveToPropertiesFile (*props);
    EXPECT_TRUE (props->containsKey ("recently opened 14"));
    EXPECT_FALSE (props->containsKey ("recently opened 15"));
}

TEST_F (SettingsFile, RemovedRecentFilesDoNotComeBack)
{
    auto folder = MakeFolder ("recent-stale");
    juce::StringArray paths;
    for (int i = 0; i < 5; ++i)
    {
        auto f = folder.getChildFile ("m" + juce::String (i) + ".obxm");
        f.replaceWithText ("x");
        paths.add (f.getFullPathName());
    }

    {
        CMainInterface first;
        first.GetRecentFiles() = paths;
        auto props = OpenFile (file);
        // A key far above the fifteen that a save can write. It has to vanish as well, so clearing
        // old entries cannot stop at the highest number in use.
        props->setValue ("recently opened 40", paths[0]);
        first.SaveToPropertiesFile (*props);
    }
    {
        CMainInterface second;
        auto props = OpenFile (file);
        second.LoadFromPropertiesFile (*props);
        EXPECT_EQ (second.GetRecentFiles(), paths);
        // Takes out the entries 1, 2 and 3, leaving the first and the last path. These are saved
        // under the keys 0 and 1; if the old keys 2 to 4 stayed in the file, the next load would
        // bring back removed entries.
        second.GetRecentFiles().removeRange (1, 3);
        second.SaveToPropertiesFile (*props);
    }

    CMainInterface third;
    auto props = OpenFile (file);
    third.LoadFromPropertiesFile (*props);
    EXPECT_EQ (third.GetRecentFiles(), juce::StringArray (paths[0], paths[4]));
    for (auto* stale : { "recently opened 2", "recently opened 3", "recently opened 4", "recently opened 40" })
        EXPECT_FALSE (props->containsKey (stale)) << stale;
}

TEST_F (SettingsFile, UnreadableFileGivesDefaultsAndIsKeptAside)
{
    struct Case { const char* content; };
    // Three ways to be unreadable: XML that breaks off, text that is no XML, and well-formed XML
    // with the wrong root element.
    for (auto c : { Case { "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"jdk folder\"" },
                    Case { "not xml at all \x01\x02" },
                    Case { "<?xml version=\"1.0\"?><OTHER/>" } })
    {
        // Also removes the copy set aside in the round before, so the check below cannot succeed
        // on an old one.
        SettingsPath().getParentDirectory().deleteRecursively();
        SettingsPath().getParentDirectory().createDirectory();
        SettingsPath().replaceWithText (c.content);

        LogCapture log;
        CMainInterface controller;
        auto options = CMainInterface::MakeBaseFileOptions();
        controller.MakeSettingsOptions (options);
        {
            // Opening does not fail on such a file: the caller gets a usable object without
            // values, and the following save writes a new file at the usual path.
            auto props = CMainInterface::OpenSettingsFile (options);
            controller.LoadFromPropertiesFile (*props);
            EXPECT_EQ (controller.GetCodeEditorTabSize(), 3);
            controller.SetJdkFolder ("/new/jdk");
            controller.SaveToPropertiesFile (*props);
        }

        auto aside = SettingsPath().getSiblingFile ("Ombrix Trellane.settings.unreadable");
        EXPECT_EQ (aside.loadFileAsString(), c.content) << "the unreadable file is kept as it was";
        EXPECT_TRUE (log.Text().contains ("Settings file could not be read, defaults are used: "));
        EXPECT_EQ (OpenFile (SettingsPath())->getValue ("jdk folder"), "/new/jdk");
    }
}

TEST_F (SettingsFile, AutoCompleteIsReadFromTheFileAtStartUp)
{
    SettingsPath().getParentDirectory().createDirectory();
    // Written before the controller exists, because its constructor is what reads this setting; no
    // load is called below.
    OpenFile (SettingsPath())->setValue ("enable auto complete", true);
    auto before = SettingsPath().getLastModificationTime();

    CMainInterface controller;
    EXPECT_TRUE (controller.IsAutoCompleteEnabled());
    EXPECT_TRUE (controller.GetAutoComplete());
    EXPECT_EQ (SettingsPath().getLastModificationTime(), before) << "reading changes nothing";
}

TEST_F (SettingsFile, SaveSettingsNowWritesTheWindowStateAtOnce)
{
    CMainInterface controller;
    // Without a main window this call writes nothing, so a run that never got that far leaves no
    // file behind.
    controller.SaveSettingsNow();
    EXPECT_FALSE (SettingsPath().exists()) << "nothing without a main window";

    juce::ResizableWindow window ("test", false);
    window.setBounds (10, 20, 300, 200);
    controller.SetMainWindow (&window);
    controller.SetJdkFolder ("/jdk/now");
    controller.SaveSettingsNow();
    auto props = OpenFile (SettingsPath());
    EXPECT_EQ (props->getValue ("main window state"), window.getWindowStateAsString());
    EXPECT_EQ (controller.GetMainWindowState(), window.getWindowStateAsString());
    EXPECT_EQ (props->getValue ("jdk folder"), "/jdk/now");
    // The window is declared after the controller and is therefore destroyed first. Clearing the
    // pointer keeps the controller from holding a window that is gone.
    controller.SetMainWindow (nullptr);
}

//==============================================================================
// Reading and writing the file itself.

TEST (SettingsFileReading, OnlyTheProgramsXmlIsReadAndItsOrderAndValuesSurvive)
{
    auto folder = MakeFolder ("settings-file");
    auto options = CMainInterface::MakeBaseFileOptions();

    // The framework's binary forms are not the program's format.
    auto binary = folder.getChildFile ("binary.settings");
    {
        // A copy is changed, so the options used for the rest of the test still stand for the XML
        // format.
        auto binaryOptions = options;
        binaryOptions.storageFormat = juce::PropertiesFile::storeAsBinary;
        juce::PropertiesFile (binary, binaryOptions).setValue ("jdk folder", "/j");
    }
    EXPECT_EQ (CSettingsFile (binary, options).GetReadResult(), CSettingsFile::TReadResult::unreadable);

    // A file of the program's own: keys in their order, an XML value, a key
    // stored twice (first place, last value), written back the same way.
    auto xml = folder.getChildFile ("own.settings");
    xml.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                         "  <VALUE name=\"zeta\" val=\"1\"/>\n  <VALUE name=\"alpha\" val=\"a &amp; b\"/>\n"
                         "  <VALUE name=\"audio settings\"><DEVICESETUP deviceType=\"ALSA\"><MIDIINPUT name=\"k\"/></DEVICESETUP></VALUE>\n"
                         "  <VALUE name=\"zeta\" val=\"2\"/>\n</PROPERTIES>\n");
    {
        CSettingsFile file (xml, options);
        ASSERT_EQ (file.GetReadResult(), CSettingsFile::TReadResult::read);
        // The keys come in the order of the file, not sorted. The key that occurs twice keeps its
        // first place but takes its last value, 2.
        EXPECT_EQ (file.getAllProperties().getAllKeys(), juce::StringArray ("zeta", "alpha", "audio settings"));
        EXPECT_EQ (file.getValue ("zeta"), "2");
        EXPECT_EQ (file.getValue ("alpha"), "a & b");
        file.setValue ("new", "n");
        EXPECT_TRUE (file.save());
    }

    // JUCE's own class reads the saved file, which shows that the format stays the framework's and
    // that the new key went to the end.
    juce::PropertiesFile framework (xml, options);
    EXPECT_EQ (framework.getAllProperties().getAllKeys(), juce::StringArray ("zeta", "alpha", "audio settings", "new"));
    auto audio = framework.getXmlValue ("audio settings");
    ASSERT_NE (audio, nullptr);
    EXPECT_EQ (audio->getChildByName ("MIDIINPUT")->getStringAttribute ("name"), "k");

    // Removing keys in one pass keeps the others.
    CSettingsFile file (xml, options);
    // The condition is asked with the key's name. Only the key that starts with z goes, the rest
    // keep their order, and the file is marked as changed without being written yet.
    CSettingsFile::RemoveKeysWhere (file, [] (const juce::String& key) { return key.startsWith ("z"); });
    EXPECT_EQ (file.getAllProperties().getAllKeys(), juce::StringArray ("alpha", "audio settings", "new"));
    EXPECT_TRUE (file.needsToBeSaved());
}

TEST (SettingsFileReading, StoredWindowStatesAreLimitedToTheScreens)
{
    const juce::Rectangle<int> screens (0, 0, 1600, 1200);
    struct Case { const char* stored; const char* restored; };
    // A size larger than the screens is cut to them, then the position is moved until the window
    // fits: 1500 + 400 is past 1600, so x becomes 1600 - 400 = 1200, and y becomes 1200 - 300 =
    // 900. A full-screen prefix and a complete frame part are kept. A width that is zero,
    // negative, not a number or too large for an int gives an empty text, as does an incomplete
    // state.
    const Case cases[] = {
        { "120 130 1100 650", "120 130 1100 650" },
        { "fs 10 20 800 600", "fs 10 20 800 600" },
        { "10 20 800 600 frame 24 1 1 1", "10 20 800 600 frame 24 1 1 1" },
        { "0 0 99999999 99999999", "0 0 1600 1200" },
        { "1500 1100 400 300", "1200 900 400 300" },
        { "-500 -500 400 300", "0 0 400 300" },
        { "0 0 -300 200", "" },
        { "0 0 0 200", "" },
        { "nan 0 300 200", "" },
        { "0 0 2147483648 200", "" },
        { "0 0 300", "" },
        { "0 0 300 200 frame 1 1", "" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (CMainWindow::LimitWindowState (c.stored, screens), juce::String (c.restored)) << c.stored;
}

TEST_F (SettingsFile, AbsentMidiInputsGoBackNameOnlyAndComeOutBeforeTheNextLoad)
{
    {
        auto props = OpenFile (file);
        // An input that is not connected, stored with its name and its identifier as a device
        // manager would leave it.
        auto state = juce::parseXML ("<DEVICESETUP deviceType=\"Offline\"><MIDIINPUT name=\"Gone Keys\" identifier=\"hw:9,0\"/></DEVICESETUP>");
        props->setValue ("audio settings", state.get());
    }
    {
        CMainInterface controller;
        auto props = OpenFile (file);
        controller.LoadFromPropertiesFile (*props);
        // Loading notes the absent input by name in the controller, apart from the audio state, so
        // that it outlasts a change of that state.
        EXPECT_EQ (controller.GetRememberedAbsentMidiInputs(), juce::StringArray ("Gone Keys"));
        // The preferences chose another state, without the input.
        ASSERT_TRUE (controller.SetStoredAudioState ("<DEVICESETUP deviceType=\"Offline\"/>"));
        // The save adds the remembered input to the chosen state, which had no children, so
        // exactly one is found. It is written with its name but without an identifier, and that is
        // the mark by which the next load knows it.
        controller.SaveToPropertiesFile (*props);
        auto saved = props->getXmlValue ("audio settings");
        ASSERT_NE (saved, nullptr);
        ASSERT_EQ (saved->getNumChildElements(), 1);
        EXPECT_EQ (saved->getChildElement (0)->getStringAttribute ("name"), "Gone Keys");
        EXPECT_FALSE (saved->getChildElement (0)->hasAttribute ("identifier"));
    }
    CMainInterface next;
    auto props = OpenFile (file);
    next.LoadFromPropertiesFile (*props);
    ASSERT_NE (next.GetStoredAudioState(), nullptr);
    // The load has taken the added entry out again: one child in the file, none in the state kept
    // for the device manager.
    EXPECT_EQ (next.GetStoredAudioState()->getNumChildElements(), 0) << "the name-only input never reaches the device manager";
}

//==============================================================================
// The file holds the account's enciphered password and token.

namespace
{
    // Gives the permission bits of a path, including the set-ID and sticky bits, without the file
    // type. A path that cannot be read gives -1, which equals no mode, so a folder that was never
    // made fails the comparison.
    int SettingsModeOf (const juce::File& file)
    {
        struct stat info;
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
    }
}

TEST_F (SettingsFile, TheSettingsAndTheirFolderAreTheUsersAlone)
{
    // Made by the designer's first save: folder 0700, file 0600.
    {
        CMainInterface controller;
        juce::ResizableWindow window ("test", false);
        controller.SetMainWindow (&window);
        controller.SaveSettingsNow();
        controller.SetMainWindow (nullptr);
    }
    ASSERT_TRUE (SettingsPath().existsAsFile());
    EXPECT_EQ (0700, SettingsModeOf (SettingsPath().getParentDirectory()));
    EXPECT_EQ (0600, SettingsModeOf (SettingsPath()));

    // An older, wider file is tightened when it is opened for saving, before
    // anything is written, and stays so through a save; one only read is left.
    ASSERT_EQ (0, ::chmod (SettingsPath().getFullPathName().toRawUTF8(), 0644));
    {
        LogCapture log;
        auto readOnly = CMainInterface::MakeBaseFileOptions();
        readOnly.doNotSave = true;
        // Opened first, while the file is still 0644. After the object below has tightened the
        // mode, this check could no longer show that a reader leaves it alone.
        CSettingsFile reader (SettingsPath(), readOnly);
        EXPECT_EQ (0644, SettingsModeOf (SettingsPath())) << "a reader does not change another's file";

        // The constructor itself changes the mode, so the next check comes before any value is
        // set.
        CSettingsFile settings (SettingsPath(), CMainInterface::MakeBaseFileOptions());
        EXPECT_EQ (0600, SettingsModeOf (SettingsPath()));
        EXPECT_TRUE (log.Text().contains ("was readable by others, it is now private")) << log.Text();
        settings.setValue ("jdk folder", "/kept");
        ASSERT_TRUE (settings.save());
        // Checked again after the save, because a save that puts a new file in place of the old
        // one could bring back a wider mode.
        EXPECT_EQ (0600, SettingsModeOf (SettingsPath()));
    }
    EXPECT_EQ (juce::String ("/kept"), OpenFile (SettingsPath())->getValue ("jdk folder"));
}

// The engine's start-up makes the folder of the JVM's crash reports, which
// is the settings folder, on a thread of its own: whichever of it, the
// settings, the log and the catalog makes a folder first, every folder of
// the program's data is the user's alone. The engine starts for real, in a
// process of its own; one round lets it finish before the others begin, as
// when the settings wait for the window, the other runs all side by side.
TEST (ProgramDataFolders, AreTheUsersAloneWhicheverThreadMakesThemFirst)
{
    // Each round gets a home folder of its own, so the second one also starts with no folder made.
    for (const bool engineFirst : { true, false })
    {
        const auto home = MakeFolder (engineFirst ? "data-engine-first" : "data-side-by-side");
        const auto config = home.getChildFile (".config");
        TestSupport::RunInHome (home, [&]
        {
            // The JVM handles SIGSEGV itself and keeps what it allocates: the
            // probe gets the sanitizer options of the programs that embed one.
            const auto sanitizer = juce::SystemStats::getEnvironmentVariable ("ASAN_OPTIONS", {});
            ::setenv ("ASAN_OPTIONS", (sanitizer + (sanitizer.isEmpty() ? "" : ":") + "detect_leaks=0:handle_segv=0").toRawUTF8(), 1);
            // The child process inherits the environment as it is when it starts. The variable is
            // therefore set before the start and put back straight after it, before the threads
            // below begin, since changing the environment while other threads read it is not
            // allowed.
            juce::ChildProcess engine;
            const bool started = engine.start (juce::StringArray { TRELLANE_ENGINE_PROBE });
            if (sanitizer.isEmpty())
                ::unsetenv ("ASAN_OPTIONS");
            else
                ::setenv ("ASAN_OPTIONS", sanitizer.toRawUTF8(), 1);
            // Leaves only the enclosing lambda when it fails; the folder checks after RunInHome
            // are still carried out.
            ASSERT_TRUE (started);
            // Its few lines fit the pipe: it ends without being read.
            auto finish = [&engine]
            {
                // EXPECT is used because an ASSERT would need a function without a return value.
                // The wait is limited to 60 seconds, so an engine that hangs fails the test
                // instead of blocking it.
                EXPECT_TRUE (engine.waitForProcessToFinish (60000)) << "the engine start-up did not end";
                return engine.readAllProcessOutput();
            };
            juce::String engineOutput;
            if (engineFirst)
                engineOutput = finish();

            // The three threads share no objects and are not ordered in any way, so any of them
            // may be the first to make a folder. They are joined before the lambda ends, which
            // also keeps the captured references valid.
            std::thread settings ([]
            {
                CSettingsFile file (SettingsPath(), CMainInterface::MakeBaseFileOptions());
                file.setValue ("jdk folder", "/kept");
                EXPECT_TRUE (file.save());
            });
            std::thread log ([&config]
            {
                TimeStampLogger logger (config.getChildFile ("Ombrix Trellane/Trellane.log"));
                logger.logMessage ("a line");
            });
            std::thread catalog ([]
            {
                Catalog products;
                products.InitFolders ("Ombrix Trellane");
            });
            for (auto* thread : { &settings, &log, &catalog })
                thread->join();
            if (! engineFirst)
                engineOutput = finish();
            EXPECT_TRUE (engineOutput.contains ("RESULT initialized=1 errorCode=0")) << engineOutput;
        });

        const auto folders = config.findChildFiles (juce::File::findDirectories, true);
        // Makes sure that the deepest folder was made at all; with an empty list the loop below
        // would pass without checking anything. The list holds what lies under the configuration
        // folder, not that folder itself.
        EXPECT_TRUE (folders.contains (config.getChildFile ("Ombrix Trellane/Cache/Images")));
        for (auto& folder : folders)
            EXPECT_EQ (0700, SettingsModeOf (folder)) << folder.getFullPathName() << (engineFirst ? ", engine first" : ", side by side");
    }
}

// A test client reads the folders, the JDK and the recent files from its own
// file; the designer's preferences and the account stay the designer's (the
// client logs in from the designer's file, not from its own).
TEST_F (SettingsFile, TestClientReadsOnlyItsKeys)
{
    auto folder = MakeFolder ("client-folders");
    auto recent = folder.getChildFile ("Recent.obxm");
    ASSERT_TRUE (recent.replaceWithText ("x"));
    {
        // The first three keys are ones a client reads. The rest hold values other than the
        // defaults, so reading one of them by mistake would show: 7 instead of 0, 6 instead of 3,
        // and warnings off instead of on.
        auto props = OpenFile (file);
        props->setValue ("last images folder", folder.getFullPathName());
        props->setValue ("jdk folder", "/opt/client-jdk");
        props->setValue ("recently opened 0", recent.getFullPathName());
        props->setValue ("compress project files", 7);
        props->setValue ("code editor tab size", 6);
        props->setValue ("show compiler warnings", false);
        props->setValue ("email", "client-own@example.org");
    }

    auto* web = OmbrixWeb::GetInstance();
    // The login data may still be filled from an earlier test. Emptied here, it can only hold an
    // address afterwards if the client took one from its own file.
    web->SetLoginInfo ({});
    CMainInterface client (CMainInterface::ProcessRole::nonDebugClient);
    auto props = OpenFile (file);
    client.LoadFromPropertiesFile (*props);

    EXPECT_EQ (client.GetLastImagesFolder(), folder.getFullPathName());
    EXPECT_EQ (client.GetJdkFolder(), "/opt/client-jdk");
    ASSERT_EQ (client.GetRecentFiles().size(), 1);
    EXPECT_EQ (client.GetRecentFiles()[0], recent.getFullPathName());
    EXPECT_EQ (client.GetCompressionLevel(), 0);
    EXPECT_EQ (client.GetCodeEditorTabSize(), 3);
    EXPECT_TRUE (client.GetShowCompilerWarnings());
    EXPECT_TRUE (web->GetLoginInfo().email.isEmpty());
}
