/*
 * Runs the real designer on damaged input and judges it from outside, by its X windows, log,
 * standard error, exit status and the files it leaves. Rows() is a table: the parameterized test
 * picks a row by index, lets it prepare a fresh home, starts the child, waits for its windows,
 * asks it to quit and then runs the row's check. Some rows hand the original bytes from prepare to
 * check through file-level memory blocks, so both steps must run in one process and in that order.
 * Two further tests send signals during start-up and tell the endings apart by the wait status.
 */
#include "DesignerProcess.h"
#include "platform/PlatformFolders.h"
#include <cmath>

using namespace DesignerTest;

// Damaged settings files and product data roots, each given to a designer
// started in a child process with a home of its own. Every row must end with
// the designer running on defaults, the user's file kept, and a message that
// says what was wrong: in the log, and in an alert above the main window or
// on the standard error stream where the user would otherwise not know.

namespace
{
    const juce::String settingsName ("Ombrix Trellane.settings");

    // Writes the settings text by hand, so that a row can store values just as it spells them.
    // Nothing is escaped, so keys and values must be free of quotes, ampersands and angle
    // brackets.
    juce::String PropertiesText (const juce::StringPairArray& values)
    {
        juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n");
        for (int i = 0; i < values.size(); ++i)
            text << "  <VALUE name=\"" << values.getAllKeys()[i] << "\" val=\"" << values.getAllValues()[i] << "\"/>\n";
        return text + "</PROPERTIES>\n";
    }

    // A product data root of links to the built one, folder by folder, so
    // that a row can replace one entry without touching the build's root.
    juce::File LinkedDataRoot (const juce::File& root)
    {
        // The first-level folders are real and their entries are links. Deleting an entry
        // therefore removes a link in the row's own root and leaves the built file alone. Files
        // lying directly in the built root are not carried over.
        auto built = TestSupport::GetBuiltCommonData();
        for (const auto& folder : built.findChildFiles (juce::File::findDirectories, false, "*"))
        {
            auto copy = root.getChildFile (folder.getFileName());
            copy.createDirectory();
            for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
                entry.createSymbolicLink (copy.getChildFile (entry.getFileName()), true);
        }
        return root;
    }

    // A row's life has a fixed order: the linked data root is made if asked for, prepare runs, the
    // designer starts and quits, the texts are compared, and check runs last.
    struct TBadInput
    {
        // Also names the row's home folder and, through RowName, its test, so it must differ from
        // the other rows' names.
        const char* name;
        // Lays out the bad input below the home folder and the data root.
        std::function<void (const juce::File& settings, const juce::File& dataRoot)> prepare;
        // When true, the child is pointed at a linked root that prepare may damage. When false,
        // the dataRoot argument names a folder that was not made, and the child keeps the
        // program's own data root.
        bool ownDataRoot;
        // Compared as parts of the log text, in no particular order; an empty list asks for
        // nothing.
        juce::StringArray logLines;     // each must be in the log
        // A non-null text also stops the test from waiting for a line in the log before it goes
        // on.
        const char* standardError;      // must be on the standard error stream, or null
        // Must equal the window's whole title, since it is compared and not searched for.
        const char* alertTitle;         // an alert above the main window, or null
        // After the designer has quit: the user's data is still there.
        std::function<void (const juce::File& settings, const juce::String& log, juce::Rectangle<int> screens)> check;
    };

    // A harmless value placed beside the bad ones. Finding it after the quit shows that one bad
    // entry did not cost the user the rest of the settings.
    juce::StringPairArray KeptValues()
    {
        juce::StringPairArray values;
        values.set ("jdk folder", "/kept/jdk");
        return values;
    }

    // For example "Ombrix Trellane.settings" becomes "Ombrix Trellane.settings.unreadable" in the
    // same folder.
    juce::File MovedAside (const juce::File& settings) { return settings.getSiblingFile (settingsName + ".unreadable"); }

    // Compares bytes and not text, so the moved file must be identical even where it is binary.
    void ExpectKeptAside (const juce::File& settings, const juce::MemoryBlock& original)
    {
        juce::MemoryBlock aside;
        EXPECT_TRUE (MovedAside (settings).loadFileAsData (aside)) << "the unreadable file is moved aside";
        EXPECT_TRUE (aside == original) << "and kept as it was";
    }

    // Opens the file anew on each call, so a check sees what the designer left on disk. The checks
    // set no values, so nothing is written back when the object goes.
    std::unique_ptr<juce::PropertiesFile> ReadSaved (const juce::File& settings)
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        return std::make_unique<juce::PropertiesFile> (settings, options);
    }

    // Filled by a row's prepare and compared by its check after the designer has moved the file.
    // Each of the two rows has its own block.
    juce::MemoryBlock deepFile, binaryFile;

    // Lies in the test root, outside the row's home, so wiping that home leaves it in place. Both
    // prepare and check call this and get the same path.
    juce::File ExistingProject()
    {
        auto project = TestSupport::GetTestRoot().getChildFile ("bad-input-project.obxm");
        if (! project.existsAsFile())
            project.replaceWithText ("x");
        return project;
    }

    // Built on the first call and shared afterwards, so a reference to a row stays valid for the
    // whole run. The bad-input rows come in two groups: those that damage the settings and, after
    // them, those that damage a data root of their own.
    const std::vector<TBadInput>& Rows()
    {
        static const std::vector<TBadInput> rows = {
        { "window larger than the screens",
          [] (const juce::File& settings, const juce::File&)
          {
              auto values = KeptValues();
              // The third and fourth numbers are the width and height, both far beyond any screen
              // here, while the position is a normal one.
              values.set ("main window state", "0 0 99999999 99999999");
              settings.replaceWithText (PropertiesText (values));
          },
          false, { "limited to the screens" }, nullptr, nullptr,
          [] (const juce::File& settings, const juce::String&, juce::Rectangle<int> screens)
          {
              auto saved = ReadSaved (settings);
              EXPECT_EQ (saved->getValue ("jdk folder"), "/kept/jdk");
              // Split at white space: a saved "0 0 1280 1024" gives 1280 at index 2 and 1024 at
              // index 3, which are held against the screen's size.
              juce::StringArray state;
              state.addTokens (saved->getValue ("main window state"), false);
              EXPECT_LE (state[2].getIntValue(), screens.getWidth()) << "the saved window fits the screens";
              EXPECT_LE (state[3].getIntValue(), screens.getHeight());
          } },

        { "window state that is no placement",
          [] (const juce::File& settings, const juce::File&)
          {
              auto values = KeptValues();
              // Wrong in three ways: the first number is not a number, the width is negative, and
              // the height exceeds the largest 32-bit integer, 2147483647.
              values.set ("main window state", "nan 0 -300 99999999999");
              settings.replaceWithText (PropertiesText (values));
          },
          false, { "could not be restored, keeping the default placement" }, nullptr, nullptr,
          [] (const juce::File& settings, const juce::String&, juce::Rectangle<int>)
          {
              auto saved = ReadSaved (settings);
              EXPECT_EQ (saved->getValue ("jdk folder"), "/kept/jdk");
              juce::StringArray state;
              state.addTokens (saved->getValue ("main window state"), false);
              // An index past the end gives an empty string, which reads as 0, so this also fails
              // when no size was saved.
              EXPECT_GT (state[2].getIntValue(), 0);
              EXPECT_FALSE (saved->getValue ("main window state").containsIgnoreCase ("nan"));
          } },

        { "settings nested 20000 deep",
          [] (const juce::File& settings, const juce::File&)
          {
              // The text is well-formed and holds a good value, so its nesting is the one thing to
              // object to.
              juce::String text ("<?xml version=\"1.0\"?>\n<PROPERTIES><VALUE name=\"jdk folder\" val=\"/kept/jdk\"/>");
              text << juce::String::repeatedString ("<a>", 20000) << juce::String::repeatedString ("</a>", 20000) << "</PROPERTIES>\n";
              settings.replaceWithText (text);
              // Taken now, because after the run the file at this path is no longer the original.
              settings.loadFileAsData (deepFile);
          },
          false, { "nests elements deeper than" }, nullptr, nullptr,
          [] (const juce::File& settings, const juce::String& log, juce::Rectangle<int>)
          {
              ExpectKeptAside (settings, deepFile);
              // Equal first and last positions mean one occurrence. Both would be -1 if the text
              // were missing, but the row's log line has already been looked for by then.
              EXPECT_EQ (log.indexOf ("nests elements deeper than"), log.lastIndexOf ("nests elements deeper than"))
                  << "the settings file is read once per start";
          } },

        { "200000 recent-file keys",
          [] (const juce::File& settings, const juce::File&)
          {
              // Entry 0 must name a file that exists, because the check expects it to be kept
              // while the entries for missing files go.
              auto existingProject = ExistingProject();
              juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n");
              text << "  <VALUE name=\"jdk folder\" val=\"/kept/jdk\"/>\n";
              text << "  <VALUE name=\"recently opened 0\" val=\"" << existingProject.getFullPathName() << "\"/>\n";
              juce::MemoryOutputStream out;
              out << text;
              // Starts at 1, since entry 0 is written above; the two together make 200,000 keys,
              // the last one "recently opened 199999".
              for (int i = 1; i < 200000; ++i)
                  out << "  <VALUE name=\"recently opened " << i << "\" val=\"/gone/p" << i << ".obxm\"/>\n";
              out << "</PROPERTIES>\n";
              settings.replaceWithData (out.getData(), out.getDataSize());
          },
          false, {}, nullptr, nullptr,
          [] (const juce::File& settings, const juce::String&, juce::Rectangle<int>)
          {
              auto existingProject = ExistingProject();
              auto saved = ReadSaved (settings);
              EXPECT_EQ (saved->getValue ("jdk folder"), "/kept/jdk");
              EXPECT_EQ (saved->getValue ("recently opened 0"), existingProject.getFullPathName());
              // The first and last of the missing entries stand for the whole range.
              EXPECT_FALSE (saved->containsKey ("recently opened 1")) << "old keys are removed at the quit";
              EXPECT_FALSE (saved->containsKey ("recently opened 199999"));
          } },

        { "the framework's binary format",
          [] (const juce::File& settings, const juce::File&)
          {
              juce::PropertiesFile::Options options;
              options.storageFormat = juce::PropertiesFile::storeAsBinary;
              {
                  // The inner block matters: the properties are saved at the latest when this
                  // object is destroyed, so the file may be read back only after the block has
                  // closed.
                  juce::PropertiesFile binary (settings, options);
                  binary.setValue ("jdk folder", "/kept/jdk");
              }
              settings.loadFileAsData (binaryFile);
          },
          false, { "not in the program's settings format" }, nullptr, nullptr,
          [] (const juce::File& settings, const juce::String&, juce::Rectangle<int>)
          {
              ExpectKeptAside (settings, binaryFile);
              // The user's values are in the file moved aside, so the new one is tested for the
              // window state, which a designer that quits in order saves.
              EXPECT_TRUE (ReadSaved (settings)->getValue ("main window state").isNotEmpty())
                  << "a readable file of defaults takes its place";
          } },

        { "numbers that are not finite or too large",
          [] (const juce::File& settings, const juce::File&)
          {
              // Each value breaks in its own way: 2147483648 is one above the largest 32-bit
              // integer, -2147483649 is one below the smallest, and 1e400 is beyond what a double
              // can hold.
              auto values = KeptValues();
              values.set ("grid size", "nan");
              values.set ("selection rect opacity", "inf");
              values.set ("snap options", "2147483648");
              values.set ("code editor tab size", "-2147483649");
              values.set ("code editor font height", "1e400");
              settings.replaceWithText (PropertiesText (values));
          },
          false, {}, nullptr, nullptr,
          [] (const juce::File& settings, const juce::String&, juce::Rectangle<int>)
          {
              auto saved = ReadSaved (settings);
              EXPECT_EQ (saved->getValue ("jdk folder"), "/kept/jdk");
              for (auto* key : { "grid size", "selection rect opacity", "code editor font height" })
              {
                  // The text is searched as well as converted, because a text that holds no number
                  // converts to 0, which is finite.
                  auto text = saved->getValue (key);
                  EXPECT_TRUE (std::isfinite (text.getDoubleValue()) && ! text.containsIgnoreCase ("nan")
                               && ! text.containsIgnoreCase ("inf")) << key << " = " << text;
              }
              // The out-of-range integers are not clamped to the nearest limit: these two keys end
              // up as 0 and 3.
              EXPECT_EQ (saved->getValue ("snap options"), "0");
              EXPECT_EQ (saved->getValue ("code editor tab size"), "3");
          } },

        { "configuration folder that is a file",
          [] (const juce::File& settings, const juce::File&)
          {
              // The log belongs in this same folder, so the designer has nowhere to write it. That
              // is why the row expects its message on standard error and lists no log lines.
              settings.getParentDirectory().deleteRecursively();
              settings.getParentDirectory().replaceWithText ("a file where the folder belongs");
          },
          false, {}, "cannot write to its configuration folder", "Settings Cannot Be Kept",
          [] (const juce::File& settings, const juce::String&, juce::Rectangle<int>)
          {
              EXPECT_EQ (settings.getParentDirectory().loadFileAsString(), "a file where the folder belongs");
          } },

        { "runtime link that leads nowhere",
          [] (const juce::File&, const juce::File& root)
          {
              // The entry is deleted first because it may be a link into the build's root; making
              // the folder's contents through it would change the built runtime. A real folder
              // then takes its place, holding a "64" link whose target does not exist.
              auto runtime = root.getChildFile ("Ombrix/QRE22");
              runtime.deleteFile();
              runtime.createDirectory();
              juce::File ("/nonexistent/trellane-jdk").createSymbolicLink (runtime.getChildFile ("64"), true);
          },
          true, { "Java Engine initialization failed, JVM_OPEN_FAILED" }, nullptr, "Module Host Failed To Open", {} },

        { "empty data root",
          [] (const juce::File&, const juce::File& root)
          {
              // Links are removed and not followed here, so the built files they point to survive.
              root.deleteRecursively();
              root.createDirectory();
          },
          true, { "Java Engine initialization failed, JVM_OPEN_FAILED" }, nullptr, "Module Host Failed To Open", {} },

        { "zero-byte SDK jar",
          [] (const juce::File&, const juce::File& root)
          {
              // Without the deletion, create would find the file present through its link and
              // leave it as it is, and the jar would keep its contents.
              auto jar = root.getChildFile ("Ombrix/ombrix.jar");
              jar.deleteFile();
              jar.create();
          },
          true, { "Ombrix API Version Number 0", "Java Engine initialization failed, JVM_INIT_FAILED" }, nullptr,
          "Module Host Failed To Initialize", {} },

        { "garbage translation file",
          [] (const juce::File&, const juce::File& root)
          {
              auto translations = root.getChildFile ("Ombrix Trellane/english.tqs");
              translations.deleteFile();
              translations.replaceWithText ("language: English\n\"menu:file\" = \"File\"\n\"Edit\" = \n\x01\x02 garbage\n");
          },
          true, { "english.tqs, line 3 could not be read", "english.tqs, line 4 could not be read" }, nullptr, nullptr, {} },
        };
        return rows;
    }

    // The parameter is an index into Rows() and not a row, which keeps it cheap to copy and print.
    struct StartupBadInput : public ::testing::TestWithParam<int> {};

    // GoogleTest wants letters, digits and underscores in these names. Quotes, spaces and hyphens
    // become underscores, so "zero-byte SDK jar" turns into "zero_byte_SDK_jar"; any other
    // punctuation in a new row's name has to be added here.
    juce::String RowName (int index)
    {
        return juce::String (Rows()[(size_t) index].name).replaceCharacters ("' -", "___");
    }
}

// The range leaves out its end, so indices run from 0 to the size less one and a new row is picked
// up without a change here.
INSTANTIATE_TEST_SUITE_P (Rows, StartupBadInput, ::testing::Range (0, (int) Rows().size()),
                          [] (const ::testing::TestParamInfo<int>& info) { return RowName (info.param).toStdString(); });

TEST_P (StartupBadInput, DesignerRunsOnDefaultsKeepsTheFileAndSaysWhatWasWrong)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X display";

    juce::ScopedJuceInitialiser_GUI framework;
    XConnection x;
    ASSERT_NE (x.display, nullptr);
    // Measured on the default X screen, starting at 0, 0; both the live window and the size saved
    // at the quit are held against it.
    const auto screens = juce::Rectangle<int> (0, 0, DisplayWidth (x.display, DefaultScreen (x.display)),
                                               DisplayHeight (x.display, DefaultScreen (x.display)));
    const auto& row = Rows()[(size_t) GetParam()];
    {
        auto home = TestSupport::GetTestRoot().getChildFile ("bad-input").getChildFile (juce::String (row.name).replaceCharacter (' ', '-'));
        // A log left by an earlier run could satisfy the wait and the text checks below, so the
        // home starts out empty.
        home.deleteRecursively();
        auto settings = ProductFolderOf (home).getChildFile (settingsName);
        // Made before prepare runs, because the settings rows write straight into this folder.
        settings.getParentDirectory().createDirectory();
        auto log = ProductFolderOf (home).getChildFile ("Trellane.log");
        auto dataRoot = home.getChildFile ("data-root");
        // The links must be in place before prepare replaces some of them.
        if (row.ownDataRoot)
            LinkedDataRoot (dataRoot);
        row.prepare (settings, dataRoot);

        DesignerProcess designer (home);
        // Kept in the home and outside the product folder, which one row replaces by a file.
        designer.standardError = home.getChildFile ("stderr.txt");
        if (row.ownDataRoot)
            designer.commonData = dataRoot;
        ASSERT_TRUE (designer.Start());

        // Running: the main window (its title ends in the version) is shown,
        // the settings have been applied, and an expected alert is up.
        Window mainWindow = 0, alert = 0;
        int mainIndex = -1, alertIndex = -1;
        // A row that expects its message on standard error cannot be made to wait for the log as
        // well, or the wait would run into its timeout.
        const bool logExpected = row.standardError == nullptr;
        auto running = TestSupport::PumpUntil ([&]
        {
            // An early end also stops the wait, so a crash is reported at once and not after two
            // minutes; the two assertions below tell the cases apart.
            if (designer.HasExited())
                return true;
            auto windows = x.MappedWindowsOf (designer.pid);
            // Cleared on each round, so that a window seen earlier and closed since does not
            // count. The main window and the alert must be up in the same round.
            mainWindow = alert = 0;
            for (int i = 0; i < (int) windows.size(); ++i)
            {
                auto name = x.NameOf (windows[(size_t) i]);
                // The title's ending is tied to the program's version, so the two have to change
                // together.
                if (name.endsWith ("2.9.2"))        { mainWindow = windows[(size_t) i]; mainIndex = i; }
                else if (row.alertTitle != nullptr && name == row.alertTitle) { alert = windows[(size_t) i]; alertIndex = i; }
            }
            // The log line stands for settings that have been applied; a window alone could be
            // seen before that.
            return mainWindow != 0 && (row.alertTitle == nullptr || alert != 0)
                && (! logExpected || log.loadFileAsString().contains ("Ombrix Server -> "));
        }, 120000);

        ASSERT_TRUE (running) << "the designer did not come up in time";
        // Must come before the kill below: once the process has been waited for, its number may
        // belong to another one.
        ASSERT_FALSE (designer.exited) << "the designer ended early, status " << designer.status;

        auto bounds = x.SizeOf (mainWindow);
        EXPECT_LE (bounds.getWidth(), screens.getWidth());
        EXPECT_LE (bounds.getHeight(), screens.getHeight());
        if (row.alertTitle != nullptr)
        {
            // A higher index is taken to mean nearer the top, so this depends on the order in
            // which MappedWindowsOf lists the windows.
            EXPECT_GT (alertIndex, mainIndex) << "the alert opens above the main window";
        }

        ::kill (designer.pid, SIGTERM);
        // Everything after this reads files the designer writes up to its end, such as the window
        // state and the shortened list of recent files, so the exit has to come first.
        ASSERT_TRUE (designer.WaitForExit (60000)) << "the designer did not quit";
        EXPECT_TRUE (WIFEXITED (designer.status) && WEXITSTATUS (designer.status) == 0) << "status " << designer.status;

        auto logText = log.loadFileAsString();
        for (const auto& line : row.logLines)
            EXPECT_TRUE (logText.contains (line)) << "log lacks: " << line;
        if (row.standardError != nullptr)
        {
            auto errorText = designer.standardError.loadFileAsString();
            EXPECT_TRUE (errorText.contains (row.standardError)) << errorText;
            // The same comparison of first and last position as in the deep settings row; the line
            // above rules out that both are -1.
            EXPECT_EQ (errorText.indexOf (row.standardError), errorText.lastIndexOf (row.standardError)) << "said once";
        }
        // Rows without user data to verify pass an empty function, and calling one would throw.
        if (row.check)
            row.check (settings, logText, screens);
    }
}

// A termination request that arrives while the designer is still starting
// ends it at once: there is nothing to save yet.
TEST (StartupSignals, TerminationBeforeTheWindowIsHonouredAtOnce)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X display";

    juce::ScopedJuceInitialiser_GUI framework;
    // Each signal gets a home named by its number, so the second run cannot find the first one's
    // log.
    for (auto signalNumber : { SIGTERM, SIGINT })
    {
        auto home = TestSupport::GetTestRoot().getChildFile ("early-signal").getChildFile (juce::String (signalNumber));
        home.deleteRecursively();
        auto log = ProductFolderOf (home).getChildFile ("Trellane.log");

        DesignerProcess designer (home);
        ASSERT_TRUE (designer.Start());

        // The banner is the first thing the designer writes, long before the
        // engine and the window.
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return designer.HasExited() || log.loadFileAsString().contains ("command line = <"); }, 60000));
        // Shows that the designer was still alive when the banner was seen, so the ending examined
        // below comes from the signal sent next.
        ASSERT_FALSE (designer.exited);
        ::kill (designer.pid, signalNumber);

        ASSERT_TRUE (designer.WaitForExit (30000)) << "the designer did not end";
        // This line is the one the bad-input test waits for as a sign of a finished start, so its
        // absence shows that the signal came earlier.
        EXPECT_FALSE (log.loadFileAsString().contains ("Ombrix Server -> "))
            << "it ended before loading its settings and showing its window";
        // Ended by the signal itself, also when it came while the JVM was
        // being created: the JVM leaves the termination signals to the
        // program, whose start-up handler gives them the system's own action.
        EXPECT_TRUE (WIFSIGNALED (designer.status) && WTERMSIG (designer.status) == signalNumber) << "status " << designer.status;
    }
}

// A termination request that arrives while the designer waits in a start-up
// alert (a project on the command line that cannot be read) ends it in order.
TEST (StartupSignals, TerminationWhileAStartUpAlertIsOpenEndsTheDesigner)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X display";

    juce::ScopedJuceInitialiser_GUI framework;
    XConnection x;
    ASSERT_NE (x.display, nullptr);
    auto home = TestSupport::GetTestRoot().getChildFile ("alert-signal");
    home.deleteRecursively();
    auto project = home.getChildFile ("Unreadable.obxm");
    // The project lies directly in the home, so this creates the home that was just deleted.
    project.getParentDirectory().createDirectory();
    ASSERT_TRUE (project.replaceWithText ("not a project"));

    DesignerProcess designer (home, { project.getFullPathName() });
    ASSERT_TRUE (designer.Start());
    const auto alertTitle = juce::String ("Cannot Open Project");
    Window alert = 0;
    // Ends on the alert or on an early exit, whichever comes first; the assertion after it
    // separates them.
    ASSERT_TRUE (TestSupport::PumpUntil ([&]
    {
        if (designer.HasExited())
            return true;
        for (auto window : x.MappedWindowsOf (designer.pid))
            if (x.NameOf (window) == alertTitle)
                alert = window;
        return alert != 0;
    }, 120000)) << "the alert did not open";
    ASSERT_FALSE (designer.exited) << "status " << designer.status;

    // Shown for a person to look at: the alert is up when the request comes.
    TestSupport::PumpUntil ([] { return false; }, 500);
    // The folder sits beside the one holding the test program: for /build/tests/program it is
    // /build/screenshots.
    const auto screenshots = PlatformFolders::GetExecutableFile()
                                 .getParentDirectory().getSiblingFile ("screenshots");
    // Must be taken before the signal, since the alert disappears with the process.
    TestSupport::ShootScreenArea (x.SizeOf (alert), screenshots.getChildFile ("startup-alert-before-sigterm.png"));

    const auto sentAt = juce::Time::getMillisecondCounter();
    ::kill (designer.pid, SIGTERM);
    ASSERT_TRUE (designer.WaitForExit (10000)) << "the designer ignored the request";
    // The wait allows 10 seconds but the limit is 5, so a slow ending is reported and the
    // remaining checks still run. Subtracting before the cast keeps the result right when the
    // 32-bit counter wraps: from 4294967290 to 10 gives 16.
    EXPECT_LT ((int) (juce::Time::getMillisecondCounter() - sentAt), 5000);
    // Unlike the early signal, which kills the process, a request at this point must lead to a
    // normal exit with status 0.
    EXPECT_TRUE (WIFEXITED (designer.status) && WEXITSTATUS (designer.status) == 0) << "ended in order, status " << designer.status;
    EXPECT_TRUE (project.loadFileAsString() == "not a project") << "the unreadable project is left as it was";
}
