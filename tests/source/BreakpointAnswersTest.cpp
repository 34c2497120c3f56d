// The breakpoints of a debugging run and the wait for their answers: the
// road goes on from a completion on the message thread once the virtual
// machine answered every request, or once two seconds passed without; the
// window keeps working meanwhile, and a stopped run or a gone session never
// completes.

#include "StandInSessionHost.h"
#include "services/CEmptyGlobalsServer.h"
#include "debugger/CDebugComm.h"
#include "debugger/jdwp/FakeJdwpServer.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
    const char* const answeredFile = "com/example/answers/Answered.java";
    const char* const answeredSignature = "Lcom/example/answers/Answered;";
    const char* const stillPendingLine = "SendBreakpointsAndWait: breakpoint requests are still pending";

    class TAnswersServer : public CEmptyGlobalsServer
    {
    public:
        CDebugComm* comm = nullptr;
        juce::String GetModulePackageName() override { return "com.example.answers"; }
        CDebugComm* GetDebugComm() override { return comm; }
    };

    // Counts its ticks: the message thread is free while they go on.
    struct TAnswersTicks : public juce::Timer
    {
        int count = 0;
        void timerCallback() override { ++count; }
    };

    int AnswersMarker (const char* marker) { return JdwpTests::MarkerLine (answeredFile, marker); }
}

TEST (BreakpointAnswers, TheRoadGoesOnOnceTheVirtualMachineAnsweredEveryBreakpoint)
{
    juce::ScopedJuceInitialiser_GUI gui;
    LogCapture log;
    JdwpTests::TDebugSession vm ("com.example.answers.Answered");
    ASSERT_TRUE (vm.IsReady()) << vm.problem;
    const int callLine = AnswersMarker ("main-call");
    const int bodyLine = AnswersMarker ("twice-body");
    const int returnLine = AnswersMarker ("twice-return");
    ASSERT_GE (callLine, 0);

    // Stopped in main: the class is loaded, so its breakpoints are placed at
    // once, each with the virtual machine's answer.
    vm.QueueBreakpoint (answeredSignature, callLine, true);
    vm.comm.Resume();
    JdwpTests::TEventRecorder::TEvent hit;
    ASSERT_TRUE (vm.events.Next ("hit", hit));
    ASSERT_EQ (vm.LineOf (hit.location), callLine + 1);

    TAnswersServer server;
    server.comm = &vm.comm;
    TStandInSessionHost host;
    auto& editor = host.AddTab (server, JdwpTests::FixtureSource (answeredFile).loadFileAsString());
    editor.GetDocument().SetBreakpoint (bodyLine, true);
    editor.GetDocument().SetBreakpoint (returnLine, true);
    CSourceDebugSession session (host, &server, nullptr);
    session.OnDebuggingStarting (false);

    bool completed = false;
    int answered = 0;
    bool constructorPlaced = false;
    session.SendBreakpointsAndWait ([&]
    {
        completed = true;
        const juce::ScopedLock hold (vm.comm.commLock);
        for (auto* active : vm.comm.activeBreakpoints)
        {
            if (active->className == answeredSignature && (active->lineNumber == bodyLine || active->lineNumber == returnLine))
                ++answered;
            constructorPlaced = constructorPlaced || active->id == vm.comm.ConstructorBreakpointID;
        }
    });
    EXPECT_FALSE (completed) << "the road goes on after the handler that sent the requests";
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return completed; }, 10000));
    EXPECT_EQ (answered, 2) << "every breakpoint's answer came before the completion";
    EXPECT_TRUE (constructorPlaced) << "the constructor's too";
    EXPECT_FALSE (log.Text().contains (stillPendingLine));

    // They stand in the program: it stops at the first.
    vm.comm.Resume();
    ASSERT_TRUE (vm.events.Next ("hit", hit));
    EXPECT_EQ (vm.LineOf (hit.location), bodyLine + 1);
}

//==============================================================================
// An agent that takes the connection and tells its classes, then answers
// nothing more: every breakpoint request waits for its answer in vain.
class SilentAgentAnswers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (agent.GetPort() > 0);
        comm.SetPort (agent.GetPort());
        comm.startThread();
        ASSERT_TRUE (JdwpTests::WaitForAttach (comm));
        server.comm = &comm;
        auto& editor = host.AddTab (server, JdwpTests::FixtureSource (answeredFile).loadFileAsString());
        ASSERT_GE (AnswersMarker ("twice-body"), 0);
        editor.GetDocument().SetBreakpoint (AnswersMarker ("twice-body"), true);
    }

    void TearDown() override { comm.StopThreads (5000); }

    juce::ScopedJuceInitialiser_GUI gui;
    LogCapture log;
    JdwpTests::TFakeJdwpServer agent { [] (JdwpTests::TFakeJdwpServer& fake)
    {
        if (! fake.Handshake() || ! fake.AnswerStartup ({ { 1, 0x101, answeredSignature } }))
            return;
        // Reads until the connection closes, answering nothing.
        for (;;)
        {
            TJdwpMessage ignored;
            if (! fake.ReadCommand (ignored, 60000))
                return;
        }
    } };
    CDebugComm comm;
    TAnswersServer server;
    TStandInSessionHost host;
};

TEST_F (SilentAgentAnswers, TheRoadGoesOnAfterTwoSecondsWhileTheWindowKeepsWorking)
{
    CSourceDebugSession session (host, &server, nullptr);
    session.OnDebuggingStarting (false);
    TAnswersTicks ticks;
    ticks.startTimer (20);
    bool completed = false;
    const auto started = juce::Time::getMillisecondCounter();
    session.SendBreakpointsAndWait ([&] { completed = true; });
    EXPECT_LT ((int) (juce::Time::getMillisecondCounter() - started), 1500) << "returns at once, well before the limit";
    EXPECT_TRUE (log.Text().contains ("Add breakpoint for class <" + juce::String (answeredSignature) + ">"));

    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return completed; }, 10000));
    const auto waited = (int) (juce::Time::getMillisecondCounter() - started);
    EXPECT_GE (waited, 1950);
    // Bounded well above the limit, so that a loaded machine's late timer
    // cannot fail it, while a wait much longer than the limit still does.
    EXPECT_LT (waited, 8000);
    EXPECT_TRUE (log.Text().contains (stillPendingLine));
    EXPECT_GE (ticks.count, 20) << "timers ran on the message thread all the while";
}

TEST_F (SilentAgentAnswers, AStopOrTheSessionsEndDropsTheWait)
{
    int completions = 0;
    {
        CSourceDebugSession gone (host, &server, nullptr);
        gone.OnDebuggingStarting (false);
        gone.SendBreakpointsAndWait ([&] { ++completions; });
    }
    CSourceDebugSession session (host, &server, nullptr);
    session.OnDebuggingStarting (false);
    session.SendBreakpointsAndWait ([&] { ++completions; });
    TestSupport::PumpUntil ([] { return false; }, 200);
    session.OnDebuggingStopped();
    TestSupport::PumpUntil ([] { return false; }, 2500);
    EXPECT_EQ (completions, 0);
    EXPECT_FALSE (log.Text().contains (stillPendingLine));

    // A later run's wait is its own.
    session.SendBreakpointsAndWait ([&] { ++completions; });
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return completions == 1; }, 10000));
    TestSupport::PumpUntil ([] { return false; }, 100);
    EXPECT_EQ (completions, 1);
}
