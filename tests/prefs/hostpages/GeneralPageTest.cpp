/*
 * Clicks the General page's own buttons and types into its field, then reads the outcome from the
 * preset database, the field, the disk and the messages the host recorded. MakePage builds
 * database and page, the replaced folder chooser returns whatever the test put in chosen, and
 * Answer presses a button in the page's question. The fixture's tests share that state, and within
 * a test each step starts from the folder and messages the previous one left. The last test does
 * without the fixture and changes the process environment instead.
 */
#include "HostPagesFixture.h"
#include "host/audio/OmbSoundManager.h"
#include "host/dialogs/SafeMsgDialog.h"
#include "prefs/hostpages/GeneralPrefs.h"
#include "prefs/HostLogFiles.h"
#include "prefs/presetdb/PresetDB.h"
#include "services/TimeStampLogger.h"
#include "support/LogCapture.h"
#include "support/OpenerTrial.h"

// The General page's preset folder question, its cache clearing with and
// without logging and a sound manager, and the clearing's refusal to delete
// anything outside the user's own folders.
namespace GeneralPageTests
{
    class GeneralPageTest : public HostPagesFixture
    {
    protected:
        void SetUp() override
        {
            HostPagesFixture::SetUp();
            // Files left by an earlier test would spoil the counts that Logs() gives.
            HostLogFiles::GetLogsFolder().deleteRecursively();
            // The hook lives outside the fixture and captures this, so TearDown has to clear it
            // before the fixture is gone.
            GeneralPrefs::GetFolderChooser() = [this] (const juce::String& title, const juce::File& start)
            {
                chooserTitle = title;
                chooserStart = start;
                // Sampled inside the chooser because the flag is expected to be set only while the
                // chooser is open; the test checks that it is off again afterwards.
                nativeFlagWhileOpen = rack->nativeDialogOpen;
                return chosen;
            };
        }
        void TearDown() override
        {
            // Page first, then database, and both before the base class destroys the rack and
            // deletes the preferences instance.
            page.reset();
            db.reset();
            GeneralPrefs::GetFolderChooser() = nullptr;
            HostPagesFixture::TearDown();
        }

        // The assignment builds the new page before it destroys an old one, so a test that calls
        // this repeatedly resets page first.
        GeneralPrefs& MakePage()
        {
            db = std::make_unique<PresetDB>();
            page = std::make_unique<GeneralPrefs> (&record);
            return Show (page);
        }

        // Answers the page's open question with the button of that result.
        void Answer (int result)
        {
            auto& dialog = page->GetQuestionDialog();
            ASSERT_TRUE (dialog.IsShowing());
            // Buttons are matched by the number in their component ID, not by caption. The method
            // returns with the first match, so the button list is not walked further after a click
            // that may close the question.
            for (auto* b : dialog.buttons)
                if (b->getComponentID().getIntValue() == result)
                    return Click (*b);
            FAIL() << "no button for " << result;
        }

        static juce::Array<juce::File> Logs()
        {
            // Looks only at the folder itself, not below it; a missing folder counts as no logs.
            return HostLogFiles::GetLogsFolder().findChildFiles (juce::File::findFiles, false, "*.txt");
        }

        // Looked up on each call, so the reference belongs to the current page even after MakePage
        // has replaced it.
        juce::Label& Field() { return Child<juce::Label> (*page, "Preset Folder Edit"); }

        // Declared before page, so that page is destroyed first even without TearDown.
        std::unique_ptr<PresetDB> db;
        std::unique_ptr<GeneralPrefs> page;
        // A default-constructed file stands for a cancelled chooser.
        juce::File chosen;
        juce::String chooserTitle;
        juce::File chooserStart;
        bool nativeFlagWhileOpen = false;
    };

    TEST_F (GeneralPageTest, PresetFolderQuestionYesNoCancel)
    {
        MakePage();
        const auto defaultFolder = PresetDB::GetDefaultUserPresetFolder();
        EXPECT_EQ (Field().getText(), defaultFolder);
        auto root = TestSupport::GetTestRoot().getChildFile ("presetFolders");

        // Yes hands the folder to the scanner, which moves the presets and
        // then switches; No switches at once.
        struct TCase { int answer; bool switches; bool moves; bool shown; };
        // The cases build on each other. Cancel leaves the default folder in use, No switches to
        // its own target, and Yes only records its target as the folder to move to. After the loop
        // the database therefore still uses No's folder while the field already shows Yes's.
        for (auto c : { TCase { SafeMsgDialog::resultCancel, false, false, false },
                        TCase { SafeMsgDialog::resultNo, true, false, true },
                        TCase { SafeMsgDialog::resultYes, false, true, true } })
        {
            SCOPED_TRACE (c.answer);
            const auto before = db->GetUserPresetFolder();
            auto target = root.getChildFile ("answer" + juce::String (c.answer));
            ASSERT_TRUE (target.createDirectory());
            chosen = target;
            Click (Child<juce::TextButton> (*page, "Choose Folder"));
            EXPECT_EQ (chooserTitle, "Choose Preset Folder...");
            EXPECT_EQ (chooserStart, juce::File (before));
            EXPECT_TRUE (nativeFlagWhileOpen);
            EXPECT_FALSE (rack->nativeDialogOpen);
            Answer (c.answer);
            // Comparing as files rather than strings makes a trailing separator irrelevant.
            EXPECT_EQ (juce::File (db->GetUserPresetFolder()) == target, c.switches);
            // The move target may be empty, so that is tested before a file is made from it.
            EXPECT_EQ (db->GetMoveToFolder().isNotEmpty() && juce::File (db->GetMoveToFolder()) == target, c.moves);
            EXPECT_EQ (Field().getText(), c.shown ? target.getFullPathName() : before);
        }

        // Typing the current folder asks nothing; a cancelled chooser is refused.
        Field().setText (db->GetUserPresetFolder(), juce::sendNotificationSync);
        EXPECT_FALSE (page->GetQuestionDialog().IsShowing());
        EXPECT_TRUE (host->messages.empty());
        chosen = juce::File();
        Click (Child<juce::TextButton> (*page, "Choose Folder"));
        // Messages are not cleared in this test: the cancelled chooser adds the first, the missing
        // folder below the second.
        ASSERT_EQ (host->messages.size(), 1u);
        EXPECT_EQ (host->messages[0].id, "invalid_folder");
        EXPECT_EQ (host->messages[0].title, "Unable To Set Folder!");

        // A typed folder that does not exist is refused and the field reverts.
        const auto current = db->GetUserPresetFolder();
        Field().setText (root.getChildFile ("missing").getFullPathName(), juce::sendNotificationSync);
        EXPECT_EQ (host->messages.size(), 2u);
        EXPECT_EQ (Field().getText(), current);

        // Typed and then cancelled: the text stays, the folder does not change.
        auto typed = root.getChildFile ("typed");
        ASSERT_TRUE (typed.createDirectory());
        Field().setText (typed.getFullPathName(), juce::sendNotificationSync);
        Answer (SafeMsgDialog::resultCancel);
        // Unlike Cancel after the chooser, where the field had not been edited and keeps the old
        // folder's text.
        EXPECT_EQ (Field().getText(), typed.getFullPathName());
        EXPECT_EQ (db->GetUserPresetFolder(), current);

        // "Set Default" asks with the default folder.
        Click (Child<juce::TextButton> (*page, "Set Default Preset Folder"));
        // The question carries the folder it is about in userData. It opens here because No's
        // folder is still in use; once No has been answered again the default is current, and the
        // second click has nothing to ask.
        EXPECT_EQ (page->GetQuestionDialog().userData.toString(), defaultFolder);
        EXPECT_EQ (page->GetQuestionDialog().messageLabel.getText(),
                   "Would you like to move your existing presets to the default location?");
        Answer (SafeMsgDialog::resultNo);
        EXPECT_EQ (db->GetUserPresetFolder(), defaultFolder);
        Click (Child<juce::TextButton> (*page, "Set Default Preset Folder"));
        EXPECT_FALSE (page->GetQuestionDialog().IsShowing());
    }

    TEST_F (GeneralPageTest, TheDesktopItselfGivesItsPresetsChildFolder)
    {
        MakePage();
        auto desktop = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
        ASSERT_TRUE (desktop.createDirectory());
        chosen = desktop;
        Click (Child<juce::TextButton> (*page, "Choose Folder"));
        Answer (SafeMsgDialog::resultNo);
        const auto expected = desktop.getChildFile ("Ombrix Modular Presets");
        // The test creates just the desktop folder, so this child has to come from the page's
        // handling of the answer.
        EXPECT_TRUE (expected.isDirectory());
        EXPECT_EQ (juce::File (db->GetUserPresetFolder()), expected);
        EXPECT_EQ (Field().getText(), expected.getFullPathName());
    }

    // The log folder button hands the desktop's opener the log's folder as it
    // is named, however it is named, in a process that holds none of the
    // program's descriptors and leaves no defunct child behind.
    TEST_F (GeneralPageTest, TheLogFolderReachesTheOpenerAsItIsNamed)
    {
        auto& settings = OmbrixPrefs::GetInstance()->settings;
        const bool wasLogging = settings.LoggingOn;
        // The button takes its enabled state while the page is built, so the setting needs to be
        // on only during MakePage and is put back at once.
        settings.LoggingOn = true;
        MakePage();
        settings.LoggingOn = wasLogging;
        auto& button = Child<juce::TextButton> (*page, "Show Log Folder");
        ASSERT_TRUE (button.isEnabled());
        const auto root = TestSupport::GetTestRoot().getChildFile ("log-folder-trial");
        root.deleteRecursively();
        // Double quotes, a command substitution and a single apostrophe would each be changed or
        // acted on if the path went through a shell command line; as a plain argument the name
        // arrives unaltered.
        const auto logFolder = root.getChildFile ("logs \"odd\" $(touch made-by-shell) it's");
        // The shell would run a command in its working folder.
        ASSERT_TRUE (logFolder.createDirectory());
        const auto trial = OpenerTrial::Run (1, [&]
        {
            // The button finds the folder through the installed process logger. The log is local
            // to this block, so the logger is uninstalled before it goes out of scope.
            TimeStampLogger log (logFolder.getChildFile ("host.txt"));
            InstallProcessLogger (&log);
            // From here a shell's touch would leave its file in root, where the test looks for it.
            // If the change of folder fails, the click is skipped and the trial records no start.
            if (::chdir (root.getFullPathName().toRawUTF8()) == 0)
                static_cast<juce::Button::Listener&> (*page).buttonClicked (&button);
            InstallProcessLogger (nullptr);
        });
        ASSERT_TRUE (trial.allStarted);
        ASSERT_EQ (trial.starts.size(), 1);
        const auto& start = trial.starts.getReference (0);
        EXPECT_EQ (start.address, logFolder.getFullPathName());
        EXPECT_FALSE (root.getChildFile ("made-by-shell").exists());
        for (const auto& target : start.descriptors)
            EXPECT_FALSE (trial.held.contains (target)) << "the opener holds the program's " << target;
        EXPECT_EQ (start.ignoredSignals, juce::String (OpenerTrial::noIgnoredSignals));
        EXPECT_EQ (trial.defunctChildren, 0);
        root.deleteRecursively();
    }

    TEST_F (GeneralPageTest, ClearingTheCacheKeepsTheLoggingStateAndTellsTheUser)
    {
        auto thumbs = OmbSoundManager::GetThumbCacheFile();
        for (bool logging : { true, false })
        {
            SCOPED_TRACE (logging);
            OmbrixPrefs::GetInstance()->SetHostLogging (logging, true);
            MakePage();
            // The first round has a sound manager, the second none.
            std::unique_ptr<OmbSoundManager> sounds;
            if (logging)
            {
                sounds = std::make_unique<OmbSoundManager> (thumbs);
                record.soundManager = sounds.get();
                ASSERT_TRUE (thumbs.getParentDirectory().createDirectory());
                ASSERT_TRUE (thumbs.replaceWithText ("thumbs"));
            }
            ASSERT_TRUE (HostLogFiles::GetLogsFolder().createDirectory());
            auto stale = HostLogFiles::GetLogsFolder().getChildFile ("stale.txt");
            ASSERT_TRUE (stale.replaceWithText ("old"));
            // The host outlives the rounds; without this the second round would count two
            // messages.
            host->messages.clear();

            Click (Child<juce::TextButton> (*page, "Clear Cache"));

            EXPECT_FALSE (stale.exists());
            EXPECT_EQ (OmbrixPrefs::GetInstance()->IsHostLogRunning(), logging);
            EXPECT_EQ (OmbrixPrefs::GetInstance()->settings.LoggingOn, logging);
            // One log remains while logging is on. With it off none may, so the file the first
            // round ended with must be gone too.
            EXPECT_EQ (Logs().size(), logging ? 1 : 0);
            if (logging)
            {
                EXPECT_FALSE (thumbs.exists());
            }
            ASSERT_EQ (host->messages.size(), 1u);
            EXPECT_EQ (host->messages[0].id, "delCacheFiles");
            EXPECT_EQ (host->messages[0].title, "Cleared Cache!");
            EXPECT_EQ (host->messages[0].text, "Your cached files have been cleared.");
            EXPECT_EQ (host->messages[0].iconKind, 3);
            EXPECT_FALSE (host->messages[0].ask);
            page.reset();
            // The record must drop its pointer before sounds is destroyed at the end of the round.
            record.soundManager = nullptr;
        }

        MakePage();
        // The log folder can be shown exactly while logging is on.
        auto& logToggle = Child<juce::ToggleButton> (*page, "Log File");
        auto& logFolder = Child<juce::TextButton> (*page, "Show Log Folder");
        const bool logging = logToggle.getToggleState();
        EXPECT_EQ (logFolder.isEnabled(), logging);
        Click (logToggle);
        EXPECT_EQ (logFolder.isEnabled(), ! logging);
        Click (logToggle);
        EXPECT_EQ (logFolder.isEnabled(), logging);
        Click (Child<juce::TextButton> (*page, "clearModules"));
        // The last round's notice is still in the list, so the module question is the second
        // message.
        ASSERT_EQ (host->messages.size(), 2u);
        EXPECT_EQ (host->messages[1].id, "delModuleFiles");
        EXPECT_EQ (host->messages[1].iconKind, 1);
        EXPECT_TRUE (host->messages[1].ask);
    }

    // With HOME set but empty (and no XDG_CONFIG_HOME) the data folder would
    // be "/.config/Ombrix": clearing refuses and says so. Inside the user's
    // home or an absolute XDG_CONFIG_HOME it deletes.
    TEST (HostLogClearing, OnlyInsideTheUsersOwnFolders)
    {
        const auto home = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        const auto config = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
        LogCapture log;   // a process log: the switch starts no host log of its own
        auto logsIn = [] (const juce::File& base) { return base.getChildFile ("Ombrix").getChildFile ("Logs"); };

        struct TCase { juce::String home, config; bool deletes; };
        const auto homeConfig = juce::File (home).getChildFile (".config");
        // An absolute XDG_CONFIG_HOME suffices even with an empty HOME, and a relative one still
        // allows clearing under a real HOME. HOME "/" leads to "/.config", just as an empty one
        // does. The last case needs the process to start with XDG_CONFIG_HOME set; otherwise it
        // would equal the third, which expects a refusal.
        for (auto c : { TCase { home, config, true }, TCase { home, "relative/config", true }, TCase { "", "", false },
                        TCase { "/", "", false }, TCase { "", config, true } })
        {
            SCOPED_TRACE ("HOME=" + c.home + " XDG_CONFIG_HOME=" + c.config);
            ::setenv ("HOME", c.home.toRawUTF8(), 1);
            if (c.config.isEmpty())
                ::unsetenv ("XDG_CONFIG_HOME");
            else
                ::setenv ("XDG_CONFIG_HOME", c.config.toRawUTF8(), 1);
            const auto logs = juce::File (OmbrixPrefs::GetOmbrixDataFolder (false)).getChildFile ("Logs");
            // Files are created only in the folders the process started with. In the refused cases
            // the path lies at the root of the file system, where the test writes nothing and
            // checks only the result and the logged line.
            const bool ours = logs == logsIn (juce::File (config)) || logs == logsIn (homeConfig);
            if (ours)
            {
                ASSERT_TRUE (logs.createDirectory());
                ASSERT_TRUE (logs.getChildFile ("Log1.txt").replaceWithText ("x"));
            }
            EXPECT_EQ (OmbrixPrefs::DeleteLogsFolder(), c.deletes);
            if (ours)
            {
                EXPECT_EQ (logs.exists(), ! c.deletes);
            }
            if (! c.deletes)
            {
                EXPECT_TRUE (log.Text().contains ("Log files not cleared: " + logs.getFullPathName()));
            }
        }
        ::setenv ("HOME", home.toRawUTF8(), 1);
        ::setenv ("XDG_CONFIG_HOME", config.toRawUTF8(), 1);
    }
}
