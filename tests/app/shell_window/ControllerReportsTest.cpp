/*
 * Checks what the main controller tells the author and the log when the Java engine fails, when a
 * log-in fails, and when a debugger port is assigned late. Each test makes a real controller,
 * waits until the engine's background start is over and then calls the controller directly. The
 * outcome is read from alert boxes caught by a substitute look and feel, from the log file without
 * its time stamps, and from an override of the log callback. The look and feel, the browser opener
 * and the port variables belong to the whole process, so they are put back after use.
 */
#include "app/shell/CMainWindow.h"
#include "support/StoredTestAccount.h"
#include "app/shell/CommandIds.h"
#include "runtime/engine/JavaEngineProcessFlags.h"
#include "runtime/engine/JavaEngine.h"
#include "ui/lookandfeel/CTrellaneLookAndFeel.h"
#include "support/TestSupport.h"
#include "app/shell_window/ShellWindowFixture.h"
#include "web/OmbrixWeb.h"
#include "web/client/BrowserSeam.h"
#include <gtest/gtest.h>
#include <map>
#include <mutex>

using namespace ShellWindowFixture;

namespace
{
    // The path leads to a home folder inside the test root, so the log of the person running the
    // tests is not touched.
    juce::File LogFile (const char* name)
    {
        return TestSupport::GetTestRoot().getChildFile ("home/.config/Ombrix Trellane").getChildFile (name);
    }

    // The logged lines of a log file without their time stamps.
    juce::StringArray LoggedLines (const juce::File& file)
    {
        juce::StringArray lines;
        // A stamp such as 12:34:56.789 has 12 characters and a space follows it, so the text
        // starts at index 13. Lines without a stamp, for instance the later lines of an entry that
        // spans several, are dropped. A file that does not exist gives an empty array.
        for (auto& line : juce::StringArray::fromLines (file.loadFileAsString()))
            if (line.matchesWildcard ("??:??:??.??? *", false))
                lines.add (line.substring (13));
        return lines;
    }

    // Stands in for the default look and feel while it lives and records
    // every alert box the program opens; each box is closed (answered with
    // its "no" result) as soon as it is recorded.
    struct AlertRecorder : public juce::LookAndFeel_V4
    {
        struct Alert
        {
            juce::String title, message;
            juce::StringArray buttons;
            juce::MessageBoxIconType icon;
        };

        // The look and feel in use is remembered in the initialiser list, before the body replaces
        // it; asked for afterwards it would be this object itself.
        AlertRecorder() : previous (&juce::LookAndFeel::getDefaultLookAndFeel())
        {
            juce::LookAndFeel::setDefaultLookAndFeel (this);
        }

        // The boxes are closed while this object still exists, since they were made under it and
        // may draw with it. Only then does the earlier look and feel return.
        ~AlertRecorder() override
        {
            CloseOpenAlerts();
            juce::LookAndFeel::setDefaultLookAndFeel (previous);
        }

        // JUCE asks the default look and feel to make its alert windows, so this is where they can
        // be recorded. The window is still built by the base class and opens as usual, which lets
        // the caller's own handling of the answer run.
        juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                              const juce::String& button1, const juce::String& button2,
                                              const juce::String& button3, juce::MessageBoxIconType icon,
                                              int numButtons, juce::Component* associated) override
        {
            juce::StringArray buttons { button1, button2, button3 };
            // Three texts arrive whatever the box shows, and numButtons says how many count. With
            // 1, the range from index 1 is removed and only the first text stays; JUCE cuts the 3
            // down to what is there.
            buttons.removeRange (numButtons, 3);
            alerts.push_back ({ title, message, buttons, icon });
            return juce::LookAndFeel_V4::createAlertWindow (title, message, button1, button2, button3,
                                                            icon, numButtons, associated);
        }

        // The alerts recorded since the last call, their boxes closed.
        std::vector<Alert> Take()
        {
            // The boxes stay open up to this call. Closing them runs events, so an alert that is
            // raised meanwhile is still among those taken below.
            CloseOpenAlerts();
            auto taken = std::move (alerts);
            // A vector that was moved from has no promised contents, so it is emptied for the next
            // case.
            alerts.clear();
            return taken;
        }

        // A component that has left its modal state no longer counts as modal, so index 0 gives
        // the next box until none is left. This holds on the message thread, where the state ends
        // at once. The callbacks come later from the event loop, which is why events are run for
        // 30 ms afterwards.
        static void CloseOpenAlerts()
        {
            auto* manager = juce::ModalComponentManager::getInstance();
            while (auto* box = manager->getModalComponent (0))
                box->exitModalState (0);
            TestSupport::PumpUntil ([] { return false; }, 30);
        }

        juce::LookAndFeel* previous;
        std::vector<Alert> alerts;
    };

    // The engine starts beside the controller's own start-up; the controller
    // takes it, and writes the lines it held meanwhile, once events run.
    void LetTheEngineStart()
    {
        // Waits only for the start to be over, not for it to succeed; a test that needs a working
        // engine has to check that itself.
        EXPECT_TRUE (TestSupport::PumpUntil ([] { return ! JavaEngine::IsStartingInBackground(); }, 60000));
    }

    // The arguments are passed twice, joined with spaces and as an array. An empty array makes the
    // designer, a client's name makes a test client.
    std::unique_ptr<CMainInterface> MakeStartedController (const juce::StringArray& arguments)
    {
        auto controller = std::make_unique<CMainInterface> (arguments.joinIntoString (" "), arguments);
        LetTheEngineStart();
        return controller;
    }
}

//==============================================================================
TEST (EngineFailure, EachStatusLogsItsLineAndShowsItsWarning)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;
    auto designer = MakeStartedController ({});
    // Made after the controller, so boxes opened while that was being made are not recorded. It is
    // also destroyed first, with the controller still alive.
    AlertRecorder recorder;

    // A null logLine marks a status that must leave neither a line nor a box; the remaining fields
    // are then not read.
    struct Case { int status; const char* logLine; const char* title; const char* message; juce::StringArray buttons; };
    const Case cases[] = {
        { 1, "Java Engine initialization failed, JVM_OPEN_FAILED", "Module Host Failed To Open",
          "The Module Host failed to open.  Please restart Trellane.  If this error persists, please reinstall Trellane.", { "OK" } },
        { 2, "Java Engine initialization failed, JVM_INIT_FAILED", "Module Host Failed To Initialize",
          "The Module Host failed to initialize.  Please restart Trellane.  If this error persists, please reinstall Trellane.", { "OK" } },
        { 5, "Java Engine initialization failed, COMMON_LIBRARY_OPEN_FAILED", "Common Interface Failed To Open",
          "The Common Interface failed to open.  Please restart Trellane.  If this error persists, please reinstall Trellane.", { "OK" } },
        { 6, "Java Engine initialization failed, COMMON_LIBRARY_VERSION_WRONG", "Common Interface Version Incorrect",
          "The Common Interface version is not correct.  Please reinstall Trellane.  Would you like to go to the website to download the latest version?",
          { "Yes", "No" } },
        // Codes without a report.
        { 0, nullptr, nullptr, nullptr, {} },
        { 3, nullptr, nullptr, nullptr, {} },
        { 7, nullptr, nullptr, nullptr, {} },
    };

    const auto log = LogFile ("Trellane.log");
    for (auto& c : cases)
    {
        // The log keeps growing from case to case, so the lines already there are counted and cut
        // off later: 40 before and 41 after leave the one new line.
        const int linesBefore = LoggedLines (log).size();
        // The line and the box are checked for the two calls together, in this order, not for
        // either alone.
        designer->ReportJavaEngineFailure (c.status);
        designer->ReportStartupProblems (nullptr);
        auto alerts = recorder.Take();
        auto newLines = LoggedLines (log);
        newLines.removeRange (0, linesBefore);
        // The start-up JDK probes' output, and the skin pictures drawn one
        // per tick, reach the log whenever they come.
        for (int i = newLines.size(); --i >= 0;)
            if (newLines[i].startsWith ("Output: ") || newLines[i] == "MIActionmsg: Process Skin Thumbs Queue")
                newLines.remove (i);

        if (c.logLine == nullptr)
        {
            EXPECT_TRUE (newLines.isEmpty()) << c.status << ": " << newLines.joinIntoString (" | ");
            EXPECT_TRUE (alerts.empty()) << c.status;
            continue;
        }
        // Whole arrays are compared, so a line logged twice or an extra one fails as well.
        EXPECT_EQ (newLines, juce::StringArray (c.logLine)) << c.status << ": " << newLines.joinIntoString (" | ");
        // Asserted rather than expected, because the checks below read alerts[0].
        ASSERT_EQ (alerts.size(), 1u) << c.status;
        EXPECT_EQ (alerts[0].title, c.title);
        EXPECT_EQ (alerts[0].message, c.message);
        EXPECT_EQ (alerts[0].buttons, c.buttons) << c.status;
        EXPECT_EQ (alerts[0].icon, juce::MessageBoxIconType::WarningIcon) << c.status;
    }

    // No to the version question opens nothing; Yes opens the service's
    // library page.
    juce::StringArray opened;
    // Takes the place of the real browser and keeps the addresses instead of opening them. It
    // holds a reference to opened, so it is removed once the wait below is over.
    BrowserSeam::SetOpener ([&opened] (const juce::String& address) { opened.add (address); });
    for (int answer : { 0, 1 })
    {
        designer->ReportJavaEngineFailure (6);
        designer->ReportStartupProblems (nullptr);
        // The box is answered here and not through the recorder, which would answer 0 both times.
        auto* box = juce::ModalComponentManager::getInstance()->getModalComponent (0);
        ASSERT_NE (box, nullptr) << answer;
        box->exitModalState (answer);
    }
    // The answer is handled by the event loop, not inside exitModalState. The wait ends with the
    // first address, or after five seconds without one, and then the comparison fails. Since the
    // list must hold exactly one address, it also shows that the answer 0 opened nothing.
    TestSupport::PumpUntil ([&opened] { return ! opened.isEmpty(); }, 5000);
    BrowserSeam::SetOpener ({});
    EXPECT_EQ (opened, juce::StringArray (OmbrixWeb::GetInstance()->GetBaseURL() + "/my/library"));
    recorder.Take();
}

//==============================================================================
TEST (MainActions, LoginAndPublishFailuresShowTheirTexts)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    // The names below are the test's own: no login of the start-up or of
    // "Log In" may answer among them.
    TNoStoredTestAccount noAccount;
    Gui gui;

    const juce::String offline ("Not Connected to Internet"), refused ("Login Failed");
    const juce::String tail (" Please check that you have an internet connection and your firewall isn't blocking the Trellane.");
    const juce::String publishOffline ("Ombrix Trellane can't connect to the internet to publish your module." + tail);
    const juce::String clientOffline ("Ombrix Trellane can't connect to the internet to download your modules." + tail);
    const juce::String badLogin ("Ombrix Trellane couldn't log in. Please check that your login information is correct.");

    // An empty title stands for a message that must show no box. Only the designer's cases use
    // waitingToPublish; the client's loop does not read it.
    struct Case { const char* message; bool waitingToPublish; juce::String title, body; };

    {
        // Designer and recorder live in this block only, so the client below starts with the
        // earlier look and feel back in place and gets a recorder of its own.
        auto designer = MakeStartedController ({});
        AlertRecorder recorder;
        const Case cases[] = {
            { "no_internet", true, offline, publishOffline },
            { "login_failed", true, refused, badLogin },
            { "user_getProducts_fail", true, {}, {} },
            // Without a publish waiting for the log-in the designer shows nothing.
            { "no_internet", false, {}, {} },
            { "login_failed", false, {}, {} },
        };
        for (auto& c : cases)
        {
            // Fresh flags for each case, so nothing is carried over from the one before. The two
            // publish flags are set alike: a publish that waits for its log-in is also pending.
            CMainInterface::TRoadFlags flags;
            flags.publishPending = flags.publishWaitingForLogin = c.waitingToPublish;
            designer->SetRoadFlagsForTest (flags);
            // The message is given straight to the callback, so no connection and no log-in
            // attempt are needed to produce the failure.
            designer->actionListenerCallback (c.message);
            auto alerts = recorder.Take();
            EXPECT_FALSE (designer->GetRoadFlags().publishWaitingForLogin) << c.message;
            // The publish ends with its log-in: the next build is not published.
            EXPECT_FALSE (designer->GetRoadFlags().publishPending && c.waitingToPublish) << c.message;
            // The flags were checked before this point, so they count for the silent messages too:
            // user_getProducts_fail ends a waiting publish although it shows nothing.
            if (c.title.isEmpty())
            {
                EXPECT_TRUE (alerts.empty()) << c.message;
                continue;
            }
            ASSERT_EQ (alerts.size(), 1u) << c.message;
            EXPECT_EQ (alerts[0].title, c.title);
            EXPECT_EQ (alerts[0].message, c.body);
            EXPECT_EQ (alerts[0].buttons, juce::StringArray ("OK"));
            EXPECT_EQ (alerts[0].icon, juce::MessageBoxIconType::WarningIcon);
        }
    }

    {
        auto client = MakeStartedController ({ "NON_DEBUG_CLIENT5" });
        AlertRecorder recorder;
        const Case cases[] = {
            { "no_internet", false, offline, clientOffline },
            { "login_failed", false, refused, badLogin },
            { "user_getProducts_fail", false, {}, {} },
        };
        for (auto& c : cases)
        {
            // The log-in is asked for again in each round, because the two failures with a box end
            // the request. The message that leaves the request standing comes last, so no round
            // starts with one left over.
            EXPECT_TRUE (client->PerformMenuItem (CommandIds::logIn));
            EXPECT_TRUE (client->IsLoginAsked());
            client->actionListenerCallback (c.message);
            auto alerts = recorder.Take();
            if (c.title.isEmpty())
            {
                EXPECT_TRUE (alerts.empty()) << c.message;
                EXPECT_TRUE (client->IsLoginAsked()) << c.message << " leaves the request";
                continue;
            }
            EXPECT_FALSE (client->IsLoginAsked()) << c.message;
            ASSERT_EQ (alerts.size(), 1u) << c.message;
            EXPECT_EQ (alerts[0].title, c.title);
            EXPECT_EQ (alerts[0].message, c.body);
            EXPECT_EQ (alerts[0].buttons, juce::StringArray ("OK"));
        }
    }
}

//==============================================================================
namespace
{
    // A designer that notes the engine's log lines that reach it.
    struct ListeningController : public CMainInterface
    {
        using CMainInterface::CMainInterface;

        // The lock guards the list against a line that arrives on another thread while the test
        // reads it. The base class's handling is not called, so the lines end here.
        void JavaLogMessage (const juce::String& line) override
        {
            const std::lock_guard<std::mutex> hold (lock);
            heard.add (line);
        }

        // Gives a copy made under the lock, which the caller can search without holding it.
        juce::StringArray Heard()
        {
            const std::lock_guard<std::mutex> hold (lock);
            return heard;
        }

        std::mutex lock;
        juce::StringArray heard;
    };
}

// A process can hold only one JVM, and its options are fixed when it is created. A port assigned
// later therefore changes the variables and brings a new engine object, but that engine has to
// attach to the JVM already there.
TEST (DebuggerPort, LaterAssignmentReplacesTheEngineWhichJoinsTheRunningJvm)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;
    // Both variables are shared by the process, so they are set before the controller is made; a
    // port left from elsewhere would otherwise pass for one assigned here.
    jvmDebugPort = -1;
    jvmDebugAgentEnabled = false;

    {
        // Auto-complete is off: the designer starts without a port.
        ListeningController designer ("", juce::StringArray());
        LetTheEngineStart();
        // Good only until AssignDebuggerPort, which replaces the engine; afterwards the instance
        // is fetched again.
        auto* first = JavaEngine::GetExistingInstance();
        ASSERT_NE (first, nullptr);
        ASSERT_TRUE (first->initialized) << "the test needs a working Java engine";
        EXPECT_EQ (designer.GetDebuggerPort(), -1);
        EXPECT_FALSE (jvmDebugAgentEnabled);

        JavaEngine::Log ("before the port");
        EXPECT_FALSE (designer.Heard().contains ("before the port")) << "not a listener yet";

        designer.AssignDebuggerPort();
        const int port = designer.GetDebuggerPort();
        // Only the lower bound is fixed. The port itself is read back and used in the checks that
        // follow.
        EXPECT_GE (port, 9010);
        EXPECT_EQ (jvmDebugPort, port);
        EXPECT_TRUE (jvmDebugAgentEnabled);

        // A new engine, made after the port, joined the running JVM.
        auto* engine = JavaEngine::GetExistingInstance();
        ASSERT_NE (engine, nullptr);
        EXPECT_TRUE (engine->initialized);
        auto lines = LoggedLines (LogFile ("Trellane.log"));
        const int assigned = lines.indexOf ("assigning debugger port " + juce::String (port));
        ASSERT_GE (assigned, 0) << lines.joinIntoString ("\n");
        lines.removeRange (0, assigned);
        EXPECT_TRUE (lines.contains ("Attaching to existing VM..")) << lines.joinIntoString ("\n");
        EXPECT_FALSE (lines.contains ("Creating new VM..")) << lines.joinIntoString ("\n");
        // Looking up a class shows that the new engine really reaches the JVM, beyond its own
        // initialized mark. The result is a local JNI reference, so it is released by hand,
        // provided that both it and the environment exist.
        auto stringClass = engine->FindClass ("java/lang/String");
        EXPECT_NE (stringClass, nullptr);
        if (auto* env = engine->GetJNIEnv(); env != nullptr && stringClass != nullptr)
            env->DeleteLocalRef (stringClass);

        // The engine's lines now reach the controller.
        JavaEngine::Log ("after the port");
        // Checked without running events in between, so the line has to arrive within the Log call
        // itself.
        EXPECT_TRUE (designer.Heard().contains ("after the port"));

        // The running JVM was started without the agent, and keeps its options:
        // nothing listens on the port assigned afterwards.
        juce::StreamingSocket connection;
        EXPECT_FALSE (connection.connect ("127.0.0.1", port, 1000));
    }

    // Reset after the block, when the designer is gone, so that later tests in this process start
    // without a port.
    jvmDebugPort = -1;
    jvmDebugAgentEnabled = false;
}
