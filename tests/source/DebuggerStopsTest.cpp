// What the debugging session shows of a real program under the JDK's debugger
// agent: two named threads run one loop with a breakpoint in it, so that both
// often stop in one resume; the session tells only the stops the author asked
// for, at the places the JDK's line debugger names.

#include "source/CSourceDebugSession.h"
#include "services/CEmptyGlobalsServer.h"
#include "debugger/CDebugComm.h"
#include "debugger/jdwp/JdwpFixture.h"
#include "editor/CCodeEditor.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <mutex>

namespace DebuggerStops
{
const char* const workersFile = "com/example/workers/Workers.java";
const char* const workersSignature = "Lcom/example/workers/Workers;";

int Marker (const char* name) { return JdwpTests::MarkerLine (workersFile, name); }

class TServer : public CEmptyGlobalsServer
{
public:
    CDebugComm* comm = nullptr;
    std::atomic<juce::int64> moduleInstance { 0 };
    juce::String GetModulePackageName() override { return "com.example.workers"; }
    CDebugComm* GetDebugComm() override { return comm; }
    void SetModuleInstanceID (const juce::uint8* objectId) override
    {
        juce::int64 id = 0;
        if (objectId != nullptr)
            std::memcpy (&id, objectId, sizeof (id));
        moduleInstance = id;
    }
};

// The pane around the session: the module source in one tab, and the stops
// reported to the pane's listeners, in order.
class THost : public CSourceDebugSession::Host
{
public:
    struct TReport
    {
        juce::String kind;
        TDebugLocation location;
    };

    juce::OwnedArray<CCodeEditor> tabs;

    const juce::OwnedArray<CCodeEditor>& GetDebuggedTabs() const override { return tabs; }
    void ShowDebuggedTab (CCodeEditor&) override {}
    void RepaintPane() override {}
    void PostPaneMessage (const juce::String&) override {}
    void RunOnMessageThread (std::function<void()> work) override { juce::MessageManager::callAsync (std::move (work)); }
    void ReportBreakpointHit (const TDebugLocation& location) override { Add ({ "hit", location }); }
    void ReportStepCompleted (const TDebugLocation& location) override { Add ({ "step", location }); }
    void ReportExecutionPaused() override { Add ({ "paused", {} }); }
    void ReportExecutionResumed() override {}
    void ReportCallStack (const TJdwpID&) override {}
    void ListDefinitions (const TBrowseInfo&) override {}
    void LaunchDebuggerThread() override {}

    int Count() const
    {
        const std::lock_guard<std::mutex> hold (lock);
        return (int) reports.size();
    }
    TReport At (int index) const
    {
        const std::lock_guard<std::mutex> hold (lock);
        return reports[(size_t) index];
    }

private:
    void Add (TReport report)
    {
        const std::lock_guard<std::mutex> hold (lock);
        reports.push_back (std::move (report));
    }

    mutable std::mutex lock;
    std::vector<TReport> reports;
};

// The pane's side of the debugger's events: each goes to the session.
struct TForward : public CDebugComm::Listener
{
    CSourceDebugSession* session = nullptr;
    void OnBreakpointHit (const TDebugLocation& l, const juce::Uuid& id) override { session->OnBreakpointHit (l, id); }
    void OnStepCompleted (const TDebugLocation& l) override { session->OnStepCompleted (l); }
    void OnExecutionResumed() override { session->OnExecutionResumed(); }
    void OnExecutionPaused() override { session->OnExecutionPaused(); }
};
} // namespace DebuggerStops

using namespace DebuggerStops;

// A session of the designer over a program started suspended before main,
// with Workers.java in its one tab.
class DebuggerStopsTest : public ::testing::Test
{
protected:
    void Start (const juce::String& mainClass)
    {
        vm = std::make_unique<JdwpTests::TDebugSession> (mainClass);
        ASSERT_TRUE (vm->IsReady()) << vm->problem;
        server.comm = &vm->comm;
        auto* editor = host.tabs.add (new CCodeEditor (&server));
        editor->setSize (900, 300);
        editor->ReplaceAllText (JdwpTests::FixtureSource (workersFile).loadFileAsString(), false);
        session = std::make_unique<CSourceDebugSession> (host, &server, &forward);
        forward.session = session.get();
        session->OnDebuggingStarting (false);
        ASSERT_TRUE (session->IsDebugging());
    }

    void TearDown() override
    {
        // The connection goes before the session that hears its events.
        if (vm != nullptr)
            vm->comm.StopThreads (2000);
        session.reset();
        vm.reset();
    }

    CCodeEditor& Editor() { return *host.tabs[0]; }

    // The author's click in the gutter, worked off by the debugger's thread.
    void Toggle (int line, bool set)
    {
        Editor().GetDocument().SetBreakpoint (line, set);
        session->OnBreakpointToggled (line, set, &Editor());
        EXPECT_TRUE (JdwpTests::WaitUntil ([this] { return ! vm->comm.HasQueuedRequests(); }));
    }

    bool HasBreakpointRecord (int line)
    {
        const juce::ScopedLock hold (vm->comm.commLock);
        for (auto* active : vm->comm.activeBreakpoints)
            if (active->className == workersSignature && active->lineNumber == line)
                return true;
        return false;
    }

    // The next report after the `seen` ones, waiting on the message thread.
    THost::TReport NextReport (int& seen)
    {
        if (! TestSupport::PumpUntil ([&] { return host.Count() > seen; }, 20000))
            return { "nothing", {} };
        return host.At (seen++);
    }

    // The last "tick" the program printed.
    int LastTick()
    {
        const auto output = vm->vm.GetOutput();
        return output.fromLastOccurrenceOf ("tick ", false, false).getIntValue();
    }

    juce::ScopedJuceInitialiser_GUI gui;
    LogCapture log;
    TServer server;
    THost host;
    TForward forward;
    std::unique_ptr<JdwpTests::TDebugSession> vm;
    std::unique_ptr<CSourceDebugSession> session;
};

// Both workers stop in the loop, often in one resume; a step in the shown one
// reports that thread's next line and nothing of the other, and a resume
// brings the next stop at the breakpoint. A blank line takes no breakpoint,
// and a removed breakpoint never stops the program again.
TEST_F (DebuggerStopsTest, TwoThreadsInOneLoopShowOnlyTheStopsAsked)
{
    Start ("com.example.workers.Workers");
    if (HasFatalFailure())
        return;
    const int loopLine = Marker ("shared-loop");
    const int nextLine = Marker ("after-shared");
    const int blankLine = nextLine + 1;
    ASSERT_TRUE (Editor().GetDocument().getLine (blankLine).trim().isEmpty());

    const auto addLine = [] (int line)
    {
        return "Add breakpoint for class <" + juce::String (workersSignature) + ">, line number " + juce::String (line);
    };
    Toggle (blankLine, true);
    EXPECT_FALSE (log.Contains (addLine (blankLine))) << "a blank line sends nothing";
    Toggle (loopLine, true);
    EXPECT_TRUE (log.Contains (addLine (loopLine)));
    session->HandleDebugCommand (6000);

    // The commands of a round and the stop each must show (jdb's "next"
    // lands on the loop's next line, in the same thread).
    struct TCommand { int command; const char* kind; int line; bool sameThread; };
    const TCommand round[] = {
        { 6000, "hit", loopLine, false },
        { 6004, "step", nextLine, true },
        { 6000, "hit", loopLine, false },
        { 6004, "step", nextLine, true },
        { 6004, "step", nextLine + 2, true },
    };

    int seen = 0;
    auto stop = NextReport (seen);
    ASSERT_EQ (stop.kind, "hit");
    ASSERT_EQ (vm->LineOf (stop.location), loopLine + 1);
    EXPECT_FALSE (HasBreakpointRecord (blankLine));

    // The frame below the loop is the method reference's class, named as the
    // program itself names it.
    ASSERT_TRUE (vm->vm.WaitForOutput ("spin class "));
    const auto lambdaClass = vm->vm.GetOutput().fromFirstOccurrenceOf ("spin class ", false, false)
                                 .upToFirstOccurrenceOf ("\n", false, false).trim();
    TCallStack stack;
    ASSERT_TRUE (vm->comm.GetCallStack (stop.location.threadID, stack, 5000));
    ASSERT_GE (stack.frames.size(), 2);
    EXPECT_TRUE (lambdaClass.containsChar ('/')) << lambdaClass;
    EXPECT_EQ (stack.frames[1]->locationText, lambdaClass + ".run");

    for (int repeat = 0; repeat < 6; ++repeat)
        for (auto& step : round)
        {
            const auto before = stop;
            session->HandleDebugCommand (step.command);
            stop = NextReport (seen);
            const auto where = juce::String (step.command) + " in repeat " + juce::String (repeat);
            ASSERT_EQ (stop.kind, step.kind) << where;
            EXPECT_EQ (vm->LineOf (stop.location), step.line + 1) << where;
            if (step.sameThread)
                EXPECT_EQ (stop.location.threadID, before.location.threadID) << where;
        }

    // Removed while stopped: whatever the other worker had hit meanwhile is
    // not shown, and the program runs on.
    for (int repeat = 0; repeat < 4; ++repeat)
    {
        if (repeat > 0)
        {
            // Set again while the program runs: it stops at once.
            Toggle (loopLine, true);
            stop = NextReport (seen);
            ASSERT_EQ (stop.kind, "hit");
        }
        Toggle (loopLine, false);
        EXPECT_FALSE (HasBreakpointRecord (loopLine));
        const int ticks = LastTick();
        session->HandleDebugCommand (6000);
        EXPECT_TRUE (vm->vm.WaitForOutput ("tick " + juce::String (ticks + 5), 20000)) << "the program runs on";
        TestSupport::PumpUntil ([] { return false; }, 50);
        EXPECT_EQ (host.Count(), seen) << "no stop after the removal, in repeat " << repeat << ": "
                                       << (host.Count() > seen ? host.At (seen).kind + " at line " + juce::String (vm->LineOf (host.At (seen).location)) : juce::String());
        seen = host.Count();
    }
}

// A step out begun before the module instance is made completes at the
// caller, where jdb's "step up" lands (the line of the call), although the
// constructor's hidden stop came in between; that stop captured the instance
// and was never shown.
TEST_F (DebuggerStopsTest, AStepOutSurvivesTheCaptureOfTheInstance)
{
    Start ("com.example.workers.CaptureLate");
    if (HasFatalFailure())
        return;
    Toggle (Marker ("wait-start"), true);
    session->HandleDebugCommand (6000);

    int seen = 0;
    const auto stop = NextReport (seen);
    ASSERT_EQ (stop.kind, "hit");
    ASSERT_EQ (vm->LineOf (stop.location), Marker ("wait-start") + 1);
    EXPECT_EQ (server.moduleInstance.load(), 0);

    // The class is loaded now: its constructor's breakpoint can be placed.
    session->SendEditorBreakpoints();
    ASSERT_TRUE (JdwpTests::WaitUntil ([this] { return ! vm->comm.HasQueuedRequests(); }));
    {
        const juce::ScopedLock hold (vm->comm.commLock);
        ASSERT_FALSE (vm->comm.ConstructorBreakpointID.isNull());
    }

    session->HandleDebugCommand (6005);
    const auto done = NextReport (seen);
    ASSERT_EQ (done.kind, "step") << vm->vm.GetOutput();
    EXPECT_EQ (vm->MethodOf (done.location), "com/example/workers/CaptureLate.lambda$main$0");
    const int callLine = JdwpTests::MarkerLine (workersFile, "call-wait");
    EXPECT_EQ (vm->LineOf (done.location), callLine + 1);
    EXPECT_EQ (done.location.threadID, stop.location.threadID);
    EXPECT_TRUE (TestSupport::PumpUntil ([this] { return server.moduleInstance.load() != 0; }, 10000))
        << "the constructor's stop captured the instance";

    session->HandleDebugCommand (6000);
    EXPECT_TRUE (vm->vm.WaitForOutput ("CaptureLate done 1", 20000));
    TestSupport::PumpUntil ([] { return false; }, 50);
    EXPECT_EQ (host.Count(), seen) << "the constructor's stop is never shown";
}
