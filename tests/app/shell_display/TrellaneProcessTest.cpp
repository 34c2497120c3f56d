#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    // The designer started as a child process with its own home folders.
    struct DesignerProcess
    {
        explicit DesignerProcess (const juce::File& homeFolder) : home (homeFolder) {}

        ~DesignerProcess()
        {
            if (pid > 0 && ! exited)
            {
                ::kill (pid, SIGKILL);
                ::waitpid (pid, nullptr, 0);
            }
        }

        bool Start()
        {
            auto exe = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("trellane");
            if (! exe.existsAsFile())
                return false;

            auto homePath = home.getFullPathName().toStdString();
            auto configPath = home.getChildFile (".config").getFullPathName().toStdString();
            auto tmpPath = home.getChildFile ("tmp").getFullPathName().toStdString();
            auto exePath = exe.getFullPathName().toStdString();

            pid = ::fork();
            if (pid == 0)
            {
                ::setenv ("HOME", homePath.c_str(), 1);
                ::setenv ("XDG_CONFIG_HOME", configPath.c_str(), 1);
                ::setenv ("TMPDIR", tmpPath.c_str(), 1);
                ::unsetenv ("TRELLANE_COMMON_DATA");
                char* const args[] = { const_cast<char*> (exePath.c_str()), nullptr };
                ::execv (exePath.c_str(), args);
                ::_exit (127);
            }
            return pid > 0;
        }

        // Whether the process has ended; records its status when it has.
        bool HasExited()
        {
            if (exited)
                return true;
            if (::waitpid (pid, &status, WNOHANG) == pid)
                exited = true;
            return exited;
        }

        bool WaitForExit (int timeoutMs)
        {
            return TestSupport::PumpUntil ([this] { return HasExited(); }, timeoutMs);
        }

        juce::File home;
        pid_t pid = -1;
        int status = 0;
        bool exited = false;
    };
}

// Starts the designer, waits until it has loaded its settings, asks it to
// quit with SIGTERM and expects a clean exit.
static void RunDesignerOnce (const juce::File& home, const juce::File& log)
{
    log.deleteFile();
    DesignerProcess designer (home);
    ASSERT_TRUE (designer.Start());

    // The login line is written once the settings have been loaded.
    auto started = TestSupport::PumpUntil ([&]
    {
        return designer.HasExited() || log.loadFileAsString().contains ("Ombrix Server -> ");
    }, 60000);
    ASSERT_TRUE (started) << "the designer did not start in time";
    ASSERT_FALSE (designer.exited) << "the designer ended early";

    ::kill (designer.pid, SIGTERM);
    ASSERT_TRUE (designer.WaitForExit (30000)) << "the designer did not quit after SIGTERM";
    EXPECT_TRUE (WIFEXITED (designer.status) && WEXITSTATUS (designer.status) == 0) << "status " << designer.status;
}

TEST (TrellaneProcess, DesignerKeepsLogAndSettingsInItsConfigFolder)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X display";

    juce::ScopedJuceInitialiser_GUI framework;
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;

    auto home = TestSupport::GetTestRoot().getChildFile ("designer-home");
    auto productFolder = home.getChildFile (".config/Ombrix Trellane");
    auto settings = productFolder.getChildFile ("Ombrix Trellane.settings");
    auto log = productFolder.getChildFile ("Trellane.log");

    // A build leftover a week old in the program's temporary folder.
    auto leftover = home.getChildFile ("tmp/OmbrixTrellane/old.png");
    leftover.getParentDirectory().createDirectory();
    leftover.replaceWithText ("x");
    leftover.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::hours (200));

    // First run: nothing stored yet.
    RunDesignerOnce (home, log);
    EXPECT_TRUE (log.loadFileAsString().contains ("Trellane version : 2.9.2"));
    EXPECT_FALSE (leftover.exists()) << "the temporary folder is cleaned at start";
    ASSERT_TRUE (settings.existsAsFile());
    {
        juce::PropertiesFile saved (settings, options);
        EXPECT_TRUE (saved.isValidFile());
        EXPECT_TRUE (saved.getValue ("main window state").isNotEmpty());
        EXPECT_TRUE (saved.containsKey ("enable auto complete"));
        EXPECT_TRUE (saved.containsKey ("accesstoken"));
        saved.setValue ("jdk folder", "/kept/jdk");
        saved.setValue ("code editor tab size", 5);
        saved.setValue ("main window state", "120 130 900 600");
    }

    // Second run: the stored values survive.
    RunDesignerOnce (home, log);
    EXPECT_TRUE (log.loadFileAsString().contains ("Trellane version : "));

    juce::PropertiesFile saved (settings, options);
    EXPECT_EQ (saved.getValue ("jdk folder"), "/kept/jdk");
    EXPECT_EQ (saved.getIntValue ("code editor tab size"), 5);
    EXPECT_EQ (saved.getValue ("main window state"), "120 130 900 600") << "the window opens where it was";
}
