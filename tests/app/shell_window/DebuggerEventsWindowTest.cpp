#include "app/shell_window/ProjectWindowFixture.h"
#include "debugger/views/COutputPane.h"
#include "platform/TranslationTable.h"
#include "support/LogCapture.h"

namespace
{
    juce::StringArray OutputRows (COutputPane& pane)
    {
        juce::StringArray rows;
        for (int i = 0; i < pane.GetNumOutputRows(); ++i)
            rows.add (pane.GetOutputItemText (i));
        return rows;
    }

    void Pump() { TestSupport::PumpUntil ([] { return false; }, 100); }
}

// The source pane's reports of stops and resumes at the designer: each
// comes back on the message thread as one line of the output log, the
// stop's place described as far as the debugger knows it.
TEST_F (ProjectWindowTest, DebuggerReportsBecomeOutputLines)
{
    auto& output = *Controller().GetOutputPane();
    output.ClearOutput();

    TDebugLocation nowhere;
    struct TReport { std::function<void()> report; juce::String line; };
    const TReport reports[] = {
        { [&] { Controller().BreakpointHit (nowhere); }, Translate ("dbg.hitBreakpoint") + ": [unknown]" },
        { [&] { Controller().StepCompleted (nowhere); }, Translate ("dbg.step") },
        { [&] { Controller().ExecutionPaused(); },       Translate ("dbg.paused") },
        { [&] { Controller().ExecutionResumed(); },      Translate ("dbg.resume") },
    };
    for (auto& r : reports)
    {
        // Reports come on the debugger's thread.
        std::thread reporter (r.report);
        reporter.join();
        EXPECT_FALSE (OutputRows (output).contains (r.line));
        Pump();
        EXPECT_TRUE (OutputRows (output).contains (r.line)) << r.line;
    }

    // A pause names no place: the output pane is handed the source pane's
    // stop with thread id -1.
    std::thread pauser ([this] { Pane().OnExecutionPaused(); });
    pauser.join();
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return output.GetStopLocation().threadID == (TJdwpID) -1; }));

    // An acknowledgement of a resume while the program runs changes nothing.
    // (The start-up's tool probes may still add their lines meanwhile.)
    auto resumeLines = [&]
    {
        int count = 0;
        for (auto& row : OutputRows (output))
            count += row == Translate ("dbg.resume") ? 1 : 0;
        return count;
    };
    const auto before = resumeLines();
    Controller().sendActionMessage ("masterReceivesDebugResumeAck");
    Pump();
    EXPECT_EQ (resumeLines(), before);
}

// A line of the designer's own Java engine reaches the output log once and
// is not written to the log a second time: the engine has written it.
TEST_F (ProjectWindowTest, EngineLinesAreShownAndNotLoggedAgain)
{
    auto& output = *Controller().GetOutputPane();
    // A debugging client's port stops the forwarding until its breakpoints
    // are set: a line meanwhile is dropped, not held back.
    juce::ValueTree hello ("hi there");
    hello.setProperty ("commandName", 6, nullptr).setProperty ("socket number", 9011, nullptr);
    Controller().HandleClientMessage (hello);
    Controller().JavaLogMessage ("said while connecting");
    Pump();
    Controller().sendActionMessage ("dmcClientHasDeletedDummyModule");
    ASSERT_TRUE (TestSupport::PumpUntil ([this] { return Controller().IsLogForwardingOn(); }, 10000));
    EXPECT_FALSE (OutputRows (output).contains ("said while connecting"));
    output.ClearOutput();

    LogCapture log;
    Controller().JavaLogMessage ("engine says %STOP_DEBUGGING%");
    Pump();
    EXPECT_TRUE (OutputRows (output).contains ("engine says %STOP_DEBUGGING%"));
    EXPECT_FALSE (OutputRows (output).contains ("said while connecting"));
    EXPECT_FALSE (log.Text().contains ("engine says"));
}

// The messages' own texts: a stop's message adds what follows its prefix to
// the translated line, or nothing when nothing follows; the web client's
// publish success shows its line.
TEST_F (ProjectWindowTest, StopAndPublishMessagesAddTheirLines)
{
    auto& output = *Controller().GetOutputPane();
    struct TMessage { const char* message; juce::String line; };
    const TMessage messages[] = {
        { "breakpoint hit", Translate ("dbg.hitBreakpoint") },
        { "breakpoint hit: Knobs.java, line 12", Translate ("dbg.hitBreakpoint") + ": Knobs.java, line 12" },
        { "debug step completed: Knobs.java, line 13", Translate ("dbg.step") + ": Knobs.java, line 13" },
        { "debug execution paused", Translate ("dbg.paused") },
        { "publish_success", Translate ("publish.success") },
    };
    for (auto& m : messages)
    {
        output.ClearOutput();
        Controller().actionListenerCallback (m.message);
        EXPECT_TRUE (OutputRows (output).contains (m.line)) << m.message << " gave " << OutputRows (output).joinIntoString ("|");
    }
}

// The client's acknowledgement of a resume leaves the author's other window
// in front while the debugged program runs; a stop brings the designer back.
TEST_F (ProjectWindowTest, AResumeAcknowledgementWhileRunningLeavesAnotherWindowInFront)
{
    ASSERT_FALSE (Controller().IsDebuggeeStopped());
    auto elsewhere = ActivateAnotherWindow();
    ASSERT_NE (elsewhere, nullptr);

    Controller().sendActionMessage ("masterReceivesDebugResumeAck");
    Pump();
    TestSupport::PumpUntil ([] { return false; }, 300);
    EXPECT_FALSE (window->isActiveWindow()) << "the acknowledgement of a resume took the front";

    Controller().sendActionMessage ("debug execution paused");
    EXPECT_TRUE (TestSupport::PumpUntil ([this] { return window->isActiveWindow(); }, 10000));
}

// Once a debugging client has named its port, the engine's lines are not
// shown until the debugger has set its breakpoints: the client's placeholder
// module speaks meanwhile, and its lines are dropped, not kept for later.
TEST_F (ProjectWindowTest, EngineLinesWhileTheDebuggerConnectsAreDropped)
{
    auto& output = *Controller().GetOutputPane();
    juce::ValueTree hello ("hi there");
    hello.setProperty ("commandName", 6, nullptr);
    hello.setProperty ("socket number", 9011, nullptr);
    Controller().HandleClientMessage (hello);
    Pump();
    output.ClearOutput();

    Controller().JavaLogMessage ("said while connecting");
    Pump();
    EXPECT_FALSE (OutputRows (output).contains ("said while connecting"));

    Controller().sendActionMessage ("dmcClientHasDeletedDummyModule");
    ASSERT_TRUE (TestSupport::PumpUntil ([this] { return Controller().IsLogForwardingOn(); }, 10000));
    Controller().JavaLogMessage ("said once running");
    Pump();
    EXPECT_TRUE (OutputRows (output).contains ("said once running"));
    EXPECT_FALSE (OutputRows (output).contains ("said while connecting"));
}
