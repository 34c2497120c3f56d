#include "JdwpFixture.h"
#include "app/shell/CMainInterface.h"
#include "app/shell/CommandIds.h"
#include "debugger/views/COutputPane.h"
#include "platform/TranslationTable.h"
#include "source/CSourcePane.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace JdwpTests;

namespace
{
bool CommandEnabled (CMainInterface& controller, juce::CommandID id)
{
    juce::ApplicationCommandInfo info (id);
    controller.getCommandInfo (id, info);
    return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
}

int OutputRowsShowing (COutputPane& pane, const juce::String& text)
{
    int rows = 0;
    for (int i = 0; i < pane.GetNumOutputRows(); ++i)
        rows += pane.GetOutputItemText (i) == text ? 1 : 0;
    return rows;
}

bool OutputShows (COutputPane& pane, const juce::String& text)
{
    return OutputRowsShowing (pane, text) > 0;
}
} // namespace

// Debug > Pause on a program that runs: the virtual machine is suspended,
// and the designer shows the stop the way it shows a breakpoint's: the
// output line, the resume and step commands enabled, Pause disabled. Debug
// (F5) then resumes it.
TEST (JdwpPause, PauseSuspendsTheRunningProgramAndTheDesignerShowsTheStop)
{
    TDebuggeeVM vm;
    juce::String problem;
    ASSERT_TRUE (vm.Start ("Idle", FixtureClasses(), problem)) << problem;

    // A designer started as the program starts it, with its panes.
    CMainInterface controller (juce::String(), juce::StringArray {});
    auto* comm = controller.GetDebugComm();
    auto* pane = controller.GetSourcePaneComponent();
    auto* output = controller.GetOutputPane();
    ASSERT_TRUE (comm != nullptr && pane != nullptr && output != nullptr);
    TEventRecorder events;
    comm->AddListener (&events);
    comm->SetPort (vm.GetPort());
    pane->OnDebuggingStarting (false);
    ASSERT_TRUE (WaitForAttach (*comm));

    // The agent holds the program before main; let it run.
    comm->Resume();
    TEventRecorder::TEvent event;
    ASSERT_TRUE (events.Next ("resumed", event));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return controller.IsDebuggeeRunning(); }));
    EXPECT_TRUE (CommandEnabled (controller, CommandIds::debugPause));
    EXPECT_FALSE (CommandEnabled (controller, CommandIds::debugStepOver));

    EXPECT_TRUE (controller.PerformMenuItem (CommandIds::debugPause));
    ASSERT_TRUE (events.Next ("paused", event));

    // Suspended for real: the machine hands out the main thread's frames,
    // which it refuses for a running thread.
    juce::Array<TThreadEntry*> threads;
    ASSERT_TRUE (comm->GetThreadIDs (threads, true));
    TJdwpID mainThread = 0;
    for (auto* entry : threads)
    {
        if (entry->name == "main")
            mainThread = entry->threadID;
        delete entry;
    }
    ASSERT_NE (mainThread, 0u);
    TCallStack stack;
    EXPECT_TRUE (comm->GetCallStack (mainThread, stack, 2000));

    // Shown: the line in the output log, the menus of a stopped program.
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return OutputShows (*output, Translate ("dbg.paused")); }));
    EXPECT_TRUE (controller.IsDebuggeeStopped());
    EXPECT_FALSE (controller.IsDebuggeeRunning());
    EXPECT_TRUE (pane->IsExecutionStopped());
    EXPECT_FALSE (CommandEnabled (controller, CommandIds::debugPause));
    EXPECT_TRUE (CommandEnabled (controller, CommandIds::buildDebug));
    EXPECT_TRUE (CommandEnabled (controller, CommandIds::debugStepOver));
    EXPECT_EQ (output->GetStopLocation().threadID, (TJdwpID) -1);

    // A step offered there has no thread at a line to start from: the output
    // pane says so and how to get one, and the program stays paused.
    for (auto step : { CommandIds::debugStepOver, CommandIds::debugStepIn, CommandIds::debugStepOut })
    {
        const int rowsBefore = output->GetNumOutputRows();
        EXPECT_TRUE (controller.PerformMenuItem (step));
        EXPECT_TRUE (TestSupport::PumpUntil ([&] {
            return output->GetNumOutputRows() > rowsBefore
                && output->GetOutputItemText (output->GetNumOutputRows() - 1) == Translate ("dbg.stepNeedsStop");
        })) << step;
    }
    EXPECT_TRUE (controller.IsDebuggeeStopped());
    EXPECT_TRUE (comm->GetCallStack (mainThread, stack, 2000)) << "still suspended";

    // Debug resumes a paused program.
    EXPECT_TRUE (controller.PerformMenuItem (CommandIds::buildDebug));
    ASSERT_TRUE (events.Next ("resumed", event));
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return controller.IsDebuggeeRunning(); }));
    EXPECT_TRUE (CommandEnabled (controller, CommandIds::debugPause));

    // Resume and Pause given out of their state, as a caller of the command
    // handler can: a resume of a running program sends nothing, and a second
    // pause of a paused one would leave the machine suspended twice, so that
    // the next resume released it only once while the designer showed it
    // running. Each is followed by the command of the moment, whose answer
    // comes after any answer to the first.
    const auto outOfTurnThenInTurn = [&] (int outOfTurn, const char* unanswered, int inTurn, const char* answer,
                                          std::function<bool()> reached)
    {
        const int before = events.Count (unanswered);
        controller.PerformMenuItem (outOfTurn);
        EXPECT_TRUE (controller.PerformMenuItem (inTurn));
        EXPECT_TRUE (events.Next (answer, event)) << answer;
        EXPECT_EQ (events.Count (unanswered), before) << unanswered;
        EXPECT_TRUE (TestSupport::PumpUntil (reached));
    };
    // The pause is shown before the next command, as the author sees it
    // first: showing it reads the stopped threads' frames.
    const int pausesShown = OutputRowsShowing (*output, Translate ("dbg.paused"));
    outOfTurnThenInTurn (CommandIds::debugResume, "resumed", CommandIds::debugPause, "paused", [&] {
        return controller.IsDebuggeeStopped() && OutputRowsShowing (*output, Translate ("dbg.paused")) > pausesShown;
    });
    outOfTurnThenInTurn (CommandIds::debugPause, "paused", CommandIds::debugResume, "resumed",
                         [&] { return controller.IsDebuggeeRunning(); });
    // The machine runs again: the main thread's frames are refused once it
    // runs. An event the program raises suspends it for a moment, so the
    // frames may still be handed out right after the resume; a machine
    // suspended twice hands them out for good.
    // (Under the thread checker the program's events come slowly and keep
    // it suspended for long moments: the wait is long, and a machine
    // suspended twice still never gets there.)
    EXPECT_TRUE (TestSupport::PumpUntil ([&] {
        TCallStack afterResume;
        return ! comm->GetCallStack (mainThread, afterResume, 2000);
    }, 60000)) << "the machine runs again";

    pane->OnDebuggingStopped();
    comm->RemoveListener (&events);
}

// End Debug Session is offered while the debugger is attached to a program
// (or a test client runs, tests/app/shell_window/MainWindowTest.cpp), and
// not by a designer with nothing attached: before the attach and after the
// session has ended.
TEST (JdwpPause, EndDebugSessionIsOfferedWhileTheDebuggerIsAttached)
{
    TDebuggeeVM vm;
    juce::String problem;
    ASSERT_TRUE (vm.Start ("Idle", FixtureClasses(), problem)) << problem;

    CMainInterface controller (juce::String(), juce::StringArray {});
    auto* comm = controller.GetDebugComm();
    auto* pane = controller.GetSourcePaneComponent();
    ASSERT_TRUE (comm != nullptr && pane != nullptr);
    ASSERT_EQ (controller.GetTestModePhase(), 2);
    EXPECT_FALSE (CommandEnabled (controller, CommandIds::debugStop)) << "nothing attached";

    comm->SetPort (vm.GetPort());
    pane->OnDebuggingStarting (false);
    ASSERT_TRUE (WaitForAttach (*comm));
    EXPECT_FALSE (controller.IsTestModeRunning());
    EXPECT_TRUE (CommandEnabled (controller, CommandIds::debugStop)) << "attached";

    pane->OnDebuggingStopped();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! controller.IsDebugging(); }));
    EXPECT_FALSE (CommandEnabled (controller, CommandIds::debugStop)) << "the session ended";
}
