// What the debugging session shows of a real program under the JDK's debugger
// agent: two named threads run one loop with a breakpoint in it, so that both
// often stop in one resume; the session tells only the stops the author asked
// for, at the places the JDK's line debugger names.

#include "LiveSessionFixture.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <mutex>

namespace DebuggerStops
{
const char* const workersFile = "com/example/workers/Workers.java";
const char* const workersSignature = "Lcom/example/workers/Workers;";

int Marker (const char* name) { return JdwpTests::MarkerLine (workersFile, name); }

class TServer : public TLiveSessionServer
{
public:
    std::atomic<juce::int64> moduleInstance { 0 };
    juce::String GetModulePackageName() override { return "com.example.workers"; }
    void SetModuleInstanceID (const juce::uint8* objectId) override
    {
        juce::int64 id = 0;
        if (objectId != nullptr)
            std::memcpy (&id, objectId, sizeof (id));
        moduleInstance = id;
    }
};

// The pane around the session: the stops reported to the pane's listeners,
// in order.
class THost : public TStandInSessionHost
{
public:
    struct TReport
    {
        juce::String kind;
        TDebugLocation location;
    };

    void ReportBreakpointHit (const TDebugLocation& location) override { Add ({ "hit", location }); }
    void ReportStepCompleted (const TDebugLocation& location) override { Add ({ "step", location }); }
    void ReportExecutionPaused() override { Add ({ "paused", {} }); }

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
} // namespace DebuggerStops

using namespace DebuggerStops;

// A session of the designer over a program started suspended before main,
// with Workers.java in its one tab.
class DebuggerStopsTest : public LiveSessionTest<TServer, THost>
{
protected:
    void Start (const juce::String& mainClass) { StartSession (mainClass, workersFile); }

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

    LogCapture log;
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

// Lines of comment alone take no breakpoint, as blank lines take none: the
// JDK's line debugger finds no code there. A line of code with a comment
// after it takes one and stops.
TEST_F (DebuggerStopsTest, CommentLinesTakeNoBreakpoint)
{
    Start ("com.example.workers.Commented");
    if (HasFatalFailure())
        return;

    struct TCase { const char* marker; bool sent; };
    const TCase cases[] = {
        { "comment-line", false },
        { "comment-block", false },
        { "comment-block-start", false },
        { "comment-block-inside", false },
        { "comment-block-end", false },
        { "comment-first", true },
    };
    for (auto& c : cases)
    {
        const int line = Marker (c.marker);
        Toggle (line, true);
        const auto sent = "Add breakpoint for class <" + juce::String (workersSignature) + ">, line number " + juce::String (line);
        EXPECT_EQ (log.Contains (sent), c.sent) << c.marker;
    }

    // The one stop is the line of code; the comments' lines never stop the
    // program at the code after them.
    session->HandleDebugCommand (6000);
    int seen = 0;
    const auto stop = NextReport (seen);
    ASSERT_EQ (stop.kind, "hit");
    EXPECT_EQ (vm->LineOf (stop.location), Marker ("comment-first") + 1);
    session->HandleDebugCommand (6000);
    EXPECT_TRUE (vm->vm.WaitForOutput ("Commented done 2", 20000));
    TestSupport::PumpUntil ([] { return false; }, 50);
    EXPECT_EQ (host.Count(), seen);
}

// While the author steps the main thread, the worker reaches its breakpoint:
// that stop is not shown, and one output line names the worker, the class
// and the line. Its steps and stops name their thread.
TEST_F (DebuggerStopsTest, ABreakpointPassedOverWhileSteppingIsNamed)
{
    Start ("com.example.workers.PassOver");
    if (HasFatalFailure())
        return;
    Toggle (Marker ("release"), true);
    Toggle (Marker ("arrive"), true);
    session->HandleDebugCommand (6000);

    int seen = 0;
    auto stop = NextReport (seen);
    ASSERT_EQ (stop.kind, "hit");
    ASSERT_EQ (vm->LineOf (stop.location), Marker ("release") + 1);
    EXPECT_EQ (vm->comm.DescribeStop (stop.location),
               "\"thread=main\", com.example.workers.Workers.ReleaseAndWait, line " + juce::String (Marker ("release") + 1));

    // Over the release, then over the wait, which ends once the worker has
    // gone past its breakpoint.
    for (auto* marker : { "wait-arrival", "after-arrival" })
    {
        session->HandleDebugCommand (6004);
        const auto done = NextReport (seen);
        ASSERT_EQ (done.kind, "step") << marker;
        EXPECT_EQ (vm->LineOf (done.location), Marker (marker) + 1) << marker;
        EXPECT_EQ (done.location.threadID, stop.location.threadID) << marker;
    }

    const juce::String passed ("Debugger: breakpoint passed over while stepping another thread: \"thread=Worker-Beta\", "
                               "com.example.workers.Workers.Arrive, line " + juce::String (Marker ("arrive") + 1));
    ASSERT_TRUE (JdwpTests::WaitUntil ([&] { return server.Output().contains (passed); }, 10000))
        << server.Output().joinIntoString ("\n");
    int lines = 0;
    for (auto& line : server.Output())
        lines += line.contains ("passed over") ? 1 : 0;
    EXPECT_EQ (lines, 1) << server.Output().joinIntoString ("\n");

    session->HandleDebugCommand (6000);
    EXPECT_TRUE (vm->vm.WaitForOutput ("PassOver done", 20000));
    TestSupport::PumpUntil ([] { return false; }, 50);
    EXPECT_EQ (host.Count(), seen) << "the worker's stop is never shown";
}

// A step into a library class that no tab shows keeps the editor's mark on
// the nearest frame with source, and the output pane says so.
TEST_F (DebuggerStopsTest, AStepIntoAClassWithoutSourceMarksTheNearestFrameWithSource)
{
    Start ("com.example.workers.ReadsGauge");
    if (HasFatalFailure())
        return;
    Toggle (Marker ("read-gauge"), true);
    session->HandleDebugCommand (6000);

    int seen = 0;
    const auto stop = NextReport (seen);
    ASSERT_EQ (stop.kind, "hit");
    session->HandleDebugCommand (6003);
    const auto done = NextReport (seen);
    ASSERT_EQ (done.kind, "step");
    EXPECT_EQ (vm->MethodOf (done.location), "com/example/library/Gauge.Read");
    EXPECT_EQ (vm->LineOf (done.location), JdwpTests::MarkerLine ("com/example/library/Gauge.java", "gauge-read") + 1);

    // The designer shows a stop twice (the pane's message, the output pane's
    // place): the output pane says it once.
    session->OnDebuggerExecutionStopped (done.location);
    session->OnDebuggerExecutionStopped (done.location);
    const int callLine = Marker ("read-gauge");
    juce::Array<int> marked;
    for (int i = 0; i < Editor().GetDocument().getNumLines(); ++i)
        if (Editor().GetDocument().GetLineRecord (i)->executionPoint)
            marked.add (i);
    EXPECT_EQ (marked, juce::Array<int> (callLine));
    ASSERT_NE (Editor().GetEditorComponent(), nullptr);
    EXPECT_EQ (Editor().GetEditorComponent()->debugFrameIndex, 1);
    EXPECT_EQ (Editor().GetEditorComponent()->debugStopLine, callLine + 1);
    EXPECT_TRUE (server.Output().contains ("Debugger: no source for com.example.library.Gauge.Read; the editor marks the "
                                           "nearest frame with source, com.example.workers.Workers.ReadGauge, line "
                                           + juce::String (callLine + 1)))
        << server.Output().joinIntoString ("\n");
    EXPECT_EQ (server.Output().size(), 1) << server.Output().joinIntoString ("\n");

    session->HandleDebugCommand (6000);
    EXPECT_TRUE (vm->vm.WaitForOutput ("ReadsGauge done 42", 20000));
}

// A step whose thread ends, by an exception nobody catches or by returning
// from its run, ends with it: the output pane says so, the step's request is
// cleared in the virtual machine, and the next breakpoint, another thread's,
// stops the program as usual.
TEST_F (DebuggerStopsTest, AStepEndsWithItsThread)
{
    Start ("com.example.workers.StepEnds");
    if (HasFatalFailure())
        return;
    Toggle (Marker ("run-line"), true);
    Toggle (Marker ("watched"), true);
    session->HandleDebugCommand (6000);

    int seen = 0;
    for (auto* worker : { "Worker-Thrower", "Worker-Returner" })
    {
        const auto stop = NextReport (seen);
        ASSERT_EQ (stop.kind, "hit") << worker;
        juce::String name;
        ASSERT_TRUE (vm->comm.GetThreadName (stop.location.threadID, name));
        ASSERT_EQ (name, worker);

        // Over the worker's only line: its run is left, and the thread ends.
        session->HandleDebugCommand (6004);
        const auto next = NextReport (seen);
        ASSERT_EQ (next.kind, "hit") << worker << ": " << server.Output().joinIntoString ("\n");
        EXPECT_EQ (vm->LineOf (next.location), Marker ("watched") + 1) << worker;
        ASSERT_TRUE (vm->comm.GetThreadName (next.location.threadID, name));
        EXPECT_EQ (name, "Worker-Watcher");

        // Said before the watcher's stop was handled, as the death came first.
        const auto ended = "Debugger: the stepped thread ended before its step completed: \"thread=" + juce::String (worker) + "\"";
        EXPECT_TRUE (server.Output().contains (ended)) << server.Output().joinIntoString ("\n");
        const auto cleared = log.Lines().joinIntoString ("\n");
        const auto request = cleared.fromLastOccurrenceOf ("THREAD_DEATH of the stepped thread: its step ends, request ", false, false)
                                 .upToFirstOccurrenceOf (" ", false, false);
        EXPECT_GT (request.getIntValue(), 0) << worker;
        EXPECT_TRUE (log.Contains ("Sending clear-step request, orig event ID = " + request)) << worker;
        EXPECT_FALSE (cleared.contains ("another thread is being stepped")) << worker;
        session->HandleDebugCommand (6000);
    }
    EXPECT_TRUE (vm->vm.WaitForOutput ("StepEnds done", 20000)) << vm->vm.GetOutput();
    for (auto* worker : { "Worker-Thrower", "Worker-Returner" })
        EXPECT_TRUE (vm->vm.GetOutput().contains ("watched " + juce::String (worker)));
    TestSupport::PumpUntil ([] { return false; }, 50);
    EXPECT_EQ (host.Count(), seen);
}
