#pragma once

#include "support/TestSupport.h"
#include "platform/FirstPaintSignal.h"
#include "platform/PlatformFolders.h"
#include <gtest/gtest.h>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>
#include "support/XConnection.h"

// The designer program run as a child process with a home of its own, and the
// X windows it shows.
namespace DesignerTest
{
    inline juce::File ProductFolderOf (const juce::File& home) { return home.getChildFile (".config/Ombrix Trellane"); }

    // A home whose settings name the JDK, with its temporary folder; false
    // when a folder or the settings file could not be made.
    inline bool MakeHomeWithJdk (const juce::File& home, const juce::String& jdkFolder)
    {
        const auto productFolder = ProductFolderOf (home);
        return productFolder.createDirectory() && home.getChildFile ("tmp").createDirectory()
            && productFolder.getChildFile ("Ombrix Trellane.settings").replaceWithText (
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"jdk folder\" val=\""
                   + jdkFolder + "\"/>\n</PROPERTIES>\n");
    }

    // The designer started as a child process with its own home folders.
    struct DesignerProcess
    {
        explicit DesignerProcess (const juce::File& homeFolder, juce::StringArray programArguments = {})
            : home (homeFolder), arguments (std::move (programArguments)) {}

        ~DesignerProcess()
        {
            if (pid > 0 && ! exited)
            {
                ::kill (pid, SIGKILL);
                ::waitpid (pid, nullptr, 0);
            }
        }

        // The product data root for the child; empty keeps the program's own.
        juce::File commonData;
        // Where the child's standard error goes; none keeps the test's.
        juce::File standardError;
        // The file the child writes once its window has first been painted;
        // none asks for no such file.
        juce::File paintedSignal;
        // The child's DISPLAY: the test's own unless set here; an empty text
        // starts the child without one.
        std::optional<juce::String> display;
        // A user id the child runs as, without HOME and XDG_CONFIG_HOME (a
        // user with no home); none keeps the test's user and home.
        std::optional<uid_t> userId;
        // A line for /bin/sh to run in place of the program, with the
        // program as $0 and the arguments as "$@"; none starts the program.
        juce::String shellLine;

        bool Start()
        {
            auto exe = PlatformFolders::GetExecutableFile().getSiblingFile ("trellane");
            if (! exe.existsAsFile())
                return false;

            auto homePath = home.getFullPathName().toStdString();
            auto configPath = home.getChildFile (".config").getFullPathName().toStdString();
            auto tmpPath = home.getChildFile ("tmp").getFullPathName().toStdString();
            auto exePath = exe.getFullPathName().toStdString();
            auto commonPath = commonData.getFullPathName().toStdString();
            auto errorPath = standardError.getFullPathName().toStdString();
            auto paintedPath = paintedSignal.getFullPathName().toStdString();
            const bool setsDisplay = display.has_value();
            auto displayName = display.value_or (juce::String()).toStdString();
            const bool becomesUser = userId.has_value();
            const uid_t user = userId.value_or (0);
            auto shellText = shellLine.toStdString();

            pid = ::fork();
            if (pid == 0)
            {
                ::setenv ("HOME", homePath.c_str(), 1);
                ::setenv ("XDG_CONFIG_HOME", configPath.c_str(), 1);
                ::setenv ("TMPDIR", tmpPath.c_str(), 1);
                if (commonPath.empty())
                    ::unsetenv ("TRELLANE_COMMON_DATA");
                else
                    ::setenv ("TRELLANE_COMMON_DATA", commonPath.c_str(), 1);
                if (paintedPath.empty())
                    ::unsetenv (FirstPaintSignal::variableName);
                else
                    ::setenv (FirstPaintSignal::variableName, paintedPath.c_str(), 1);
                if (setsDisplay && displayName.empty())
                    ::unsetenv ("DISPLAY");
                else if (setsDisplay)
                    ::setenv ("DISPLAY", displayName.c_str(), 1);

                if (! errorPath.empty())
                {
                    auto fd = ::open (errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                    if (fd >= 0)
                        ::dup2 (fd, 2);
                }
                if (becomesUser)
                {
                    ::unsetenv ("HOME");
                    ::unsetenv ("XDG_CONFIG_HOME");
                    if (::setgroups (0, nullptr) != 0 || ::setgid (user) != 0 || ::setuid (user) != 0)
                        ::_exit (126);
                }

                std::vector<std::string> texts { exePath };
                if (! shellText.empty())
                    texts = { "/bin/sh", "-c", shellText, exePath };
                for (const auto& argument : arguments)
                    texts.push_back (argument.toStdString());
                std::vector<char*> args;
                for (auto& text : texts)
                    args.push_back (text.data());
                args.push_back (nullptr);
                ::execv (texts[0].c_str(), args.data());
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
        juce::StringArray arguments;
        pid_t pid = -1;
        int status = 0;
        bool exited = false;
    };
}
