#include "JdwpFixture.h"

#include <gtest/gtest.h>

using namespace JdwpTests;

namespace
{
int Line (const char* marker)
{
    return MarkerLine ("Demo.java", marker);
}

juce::Uuid BreakpointIDAt (CDebugComm& comm, const juce::String& signature, int line)
{
    const juce::ScopedLock hold (comm.commLock);
    for (auto* record : comm.activeBreakpoints)
        if (record->className == signature && record->lineNumber == line)
            return record->id;
    return juce::Uuid::null();
}

// Resumes, lets the program run to its end and checks the session ended
// with it.
void ExpectProgramEnds (TDebugSession& session)
{
    session.comm.Resume();
    int exitCode = -1;
    EXPECT_TRUE (session.vm.WaitForExit (15000, exitCode)) << session.vm.GetOutput();
    EXPECT_EQ (exitCode, 0);
    EXPECT_TRUE (session.vm.GetOutput().contains ("Demo done"));
    EXPECT_TRUE (WaitUntil ([&] { return ! session.comm.isThreadRunning(); }, 5000));
    EXPECT_FALSE (session.comm.IsAttached());
}
} // namespace

// Breakpoints queued before their classes load: set at CLASS_PREPARE, a line
// without code moved to the next line with code, each stop carrying the id
// of its breakpoint record; deleting them all lets the program end, and its
// end ends the session.
TEST (JdwpBreakpoints, StopAtTheirLinesInClassesLoadedLater)
{
    LogCapture log;
    TDebugSession session;
    ASSERT_TRUE (session.IsReady()) << session.problem;

    session.QueueBreakpoint ("LDemo;", Line ("main-first"), true);
    session.QueueBreakpoint ("LDemo;", Line ("main-comment"), true);
    session.QueueBreakpoint ("LLateLoaded;", Line ("late-body"), true);
    session.QueueBreakpoint ("LDemo;", Line ("main-end"), true);
    EXPECT_TRUE (log.Contains ("Couldn't add breakpoint for class LDemo;, reference type ID not found"));
    session.comm.Resume();

    struct TStop { const char* marker; const char* signature; int requestedLine; const char* method; };
    const TStop stops[] = {
        { "main-first", "LDemo;", Line ("main-first"), "Demo.main" },
        { "main-call", "LDemo;", Line ("main-comment"), "Demo.main" },
        { "late-body", "LLateLoaded;", Line ("late-body"), "LateLoaded.work" },
    };
    for (auto& stop : stops)
    {
        TEventRecorder::TEvent hit;
        ASSERT_TRUE (session.events.Next ("hit", hit)) << stop.marker;
        EXPECT_EQ (session.MethodOf (hit.location), stop.method);
        EXPECT_EQ (session.LineOf (hit.location), Line (stop.marker) + 1) << stop.marker;
        EXPECT_EQ (hit.breakpointID, BreakpointIDAt (session.comm, stop.signature, stop.requestedLine)) << stop.marker;
        EXPECT_NE (hit.breakpointID, juce::Uuid::null());
        EXPECT_EQ (session.comm.GetRunState(), CDebugComm::runStateStopped);
        const int resumes = session.events.Count ("resumed"), hits = session.events.Count ("hit");
        session.comm.Resume();
        // The next stop may overtake the resume's answer, which is then not
        // told (the views stay on the newer stop).
        EXPECT_TRUE (WaitUntil ([&] {
            return session.events.Count ("resumed") > resumes || session.events.Count ("hit") > hits;
        }, 15000)) << stop.marker;
    }
    EXPECT_TRUE (log.Text().contains ("SendAddBreakpointMessage: success, reqID = "));

    // Stop once more, then delete everything in the virtual machine.
    TEventRecorder::TEvent last;
    ASSERT_TRUE (session.events.Next ("hit", last));
    EXPECT_TRUE (session.comm.ClearAllBreakpoints());
    {
        const juce::ScopedLock hold (session.comm.commLock);
        EXPECT_TRUE (session.comm.activeBreakpoints.isEmpty());
        EXPECT_TRUE (session.comm.deferredRequests.isEmpty());
    }
    ExpectProgramEnds (session);
    EXPECT_TRUE (log.Contains ("Debugger: the virtual machine closed the connection"));
}

// A breakpoint removed while it waits for its class never fires; the
// removal of a line without a breakpoint sends nothing.
TEST (JdwpBreakpoints, RemovedBeforeItsClassLoadsNeverFires)
{
    LogCapture log;
    TDebugSession session;
    ASSERT_TRUE (session.IsReady()) << session.problem;

    session.QueueBreakpoint ("LLateLoaded;", Line ("late-body"), true);
    session.QueueBreakpoint ("LLateLoaded;", Line ("late-body"), false);
    session.QueueBreakpoint ("LDemo;", Line ("main-first"), false);
    {
        const juce::ScopedLock hold (session.comm.commLock);
        EXPECT_TRUE (session.comm.deferredRequests.isEmpty());
    }
    EXPECT_FALSE (log.Text().contains ("Sent remove-breakpoint request"));

    ExpectProgramEnds (session);
    EXPECT_EQ (session.events.Count ("hit"), 0);
}

// Steps into, out of and over a call land where the JDK's line debugger
// lands; a step while the program runs is refused and sends nothing.
TEST (JdwpBreakpoints, StepsIntoOutOfAndOverACall)
{
    LogCapture log;
    TDebugSession session;
    ASSERT_TRUE (session.IsReady()) << session.problem;

    // The start-up's last answers may still be on their way.
    WaitUntil ([&] { return session.comm.GetPendingReplyCount() == 0; }, 5000);
    const int pendingBefore = session.comm.GetPendingReplyCount();
    EXPECT_FALSE (session.comm.SendStepRequest (1));
    EXPECT_EQ (session.comm.GetPendingReplyCount(), pendingBefore);

    session.QueueBreakpoint ("LDemo;", Line ("main-call"), true);
    session.comm.Resume();
    TEventRecorder::TEvent hit;
    ASSERT_TRUE (session.events.Next ("hit", hit));
    EXPECT_EQ (session.LineOf (hit.location), Line ("main-call") + 1);

    struct TStep { int depth; const char* method; const char* marker; };
    const TStep steps[] = {
        { 0, "Demo.twice", "twice-body" },   // into
        { 2, "Demo.main", "main-call" },     // out: back on the line of the call
        { 1, "Demo.main", "main-late" },     // over
    };
    for (auto& step : steps)
    {
        ASSERT_TRUE (session.comm.SendStepRequest (step.depth)) << step.marker;
        TEventRecorder::TEvent done;
        ASSERT_TRUE (session.events.Next ("step", done)) << step.marker;
        EXPECT_EQ (session.MethodOf (done.location), step.method) << step.marker;
        EXPECT_EQ (session.LineOf (done.location), Line (step.marker) + 1) << step.marker;
        EXPECT_EQ (done.location.threadID, hit.location.threadID);
    }
    EXPECT_TRUE (log.Text().contains ("Sending clear-step request, orig event ID = "));

    // The step request is cleared at the resume: the program runs to its end.
    ExpectProgramEnds (session);
    EXPECT_EQ (session.events.Count ("step"), 3);
}

// Steps into calls that go through the platform's classes land in the
// program's own code, where the JDK's line debugger lands (its step
// requests exclude java.*, javax.*, sun.*, com.sun.* and jdk.*); a step out
// returns to the line of the call. Each stop names its thread.
TEST (JdwpBreakpoints, StepsPassThroughThePlatformsClasses)
{
    TDebugSession session ("Stepping");
    ASSERT_TRUE (session.IsReady()) << session.problem;
    const auto line = [] (const char* marker) { return MarkerLine ("Stepping.java", marker); };
    for (auto* marker : { "concat-new", "lambda-call", "label-call" })
        session.QueueBreakpoint ("LStepping;", line (marker), true);
    session.comm.Resume();

    struct TCase { const char* stopAt; int depth; const char* method; const char* landsAt; };
    const TCase cases[] = {
        { "concat-new", 0, "Stepping.<init>", "ctor-start" },       // past the concatenation
        { "lambda-call", 0, "Stepping.lambda$main$0", "lambda-body" },
        { "label-call", 0, "Stepping.Label", "label-body" },
        { nullptr, 2, "Stepping.main", "label-call" },               // out of Label
    };
    for (auto& c : cases)
    {
        if (c.stopAt != nullptr)
        {
            if (&c != &cases[0])
                session.comm.Resume();
            TEventRecorder::TEvent hit;
            ASSERT_TRUE (session.events.Next ("hit", hit)) << c.stopAt;
            ASSERT_EQ (session.LineOf (hit.location), line (c.stopAt) + 1) << c.stopAt;
            EXPECT_EQ (session.comm.DescribeStop (hit.location),
                       "\"thread=main\", Stepping.main, line " + juce::String (line (c.stopAt) + 1));
        }
        ASSERT_TRUE (session.comm.SendStepRequest (c.depth)) << c.landsAt;
        TEventRecorder::TEvent done;
        ASSERT_TRUE (session.events.Next ("step", done)) << c.landsAt;
        EXPECT_EQ (session.MethodOf (done.location), c.method) << c.landsAt;
        EXPECT_EQ (session.LineOf (done.location), line (c.landsAt) + 1) << c.landsAt;
    }
    session.comm.Resume();
    int exitCode = -1;
    EXPECT_TRUE (session.vm.WaitForExit (15000, exitCode)) << session.vm.GetOutput();
    EXPECT_TRUE (session.vm.GetOutput().contains ("Stepping done item 4 n=8!"));
}
