#include "FakeJdwpServer.h"

#include <gtest/gtest.h>

using namespace JdwpTests;

namespace
{
// Whether the connection's thread ended within the time.
bool ThreadEnds (CDebugComm& comm, int timeoutMs = 5000)
{
    return WaitUntil ([&] { return ! comm.isThreadRunning(); }, timeoutMs);
}

bool LogHas (const LogCapture& log, const juce::String& text, int timeoutMs = 5000)
{
    return WaitUntil ([&] { return log.Text().contains (text); }, timeoutMs);
}
} // namespace

TEST (JdwpErrorNames, NamesEveryCodeTheProtocolDefines)
{
    const std::pair<int, const char*> cases[] = {
        { 0, "none" }, { 10, "INVALID_THREAD" }, { 15, "unknown" }, { 20, "INVALID_OBJECT" },
        { 35, "INVALID_SLOT" }, { 101, "ABSENT_INFORMATION" }, { 113, "INTERNAL" }, { 114, "unknown" },
        { 501, "unknown" }, { 512, "INVALID_COUNT" }, { -1, "unknown" },
    };
    for (auto& [code, name] : cases)
        EXPECT_EQ (GetJdwpErrorName (code), name) << code;

    LogCapture log;
    LogJdwpError (20, "GetArrayValues");
    EXPECT_TRUE (log.Contains ("GetArrayValues INVALID_OBJECT (20)"));
}

// A peer that answers the handshake with anything else is no debugger agent.
TEST (JdwpFakeServer, WrongHandshakeEndsTheConnection)
{
    LogCapture log;
    TFakeJdwpServer server ([] (TFakeJdwpServer& s) {
        s.Handshake ("JDWP-Handshak3");
        TJdwpMessage ignored;
        s.ReadCommand (ignored, 1000);
    });
    CDebugComm comm;
    comm.SetPort (server.GetPort());
    comm.startThread();

    EXPECT_TRUE (ThreadEnds (comm));
    EXPECT_FALSE (comm.IsAttached());
    EXPECT_TRUE (log.Contains ("Handshake reply was <JDWP-Handshak3>"));
    EXPECT_TRUE (log.Contains ("InitializeDebugSocket: wrong handshake reply"));
    EXPECT_FALSE (log.Text().contains ("GetIDSizes"));
}

// A handshake reply that comes in two pieces is put together, each read
// logged as it comes, and the connection starts.
TEST (JdwpFakeServer, AHandshakeReplyInTwoPiecesIsAssembled)
{
    LogCapture log;
    TFakeJdwpServer server ([] (TFakeJdwpServer& s) {
        if (s.Handshake ("JDWP-Handshake", 5) && s.AnswerStartup())
        {
            TJdwpMessage ignored;
            s.ReadCommand (ignored, 1000);
        }
    });
    CDebugComm comm;
    comm.SetPort (server.GetPort());
    comm.startThread();
    EXPECT_TRUE (LogHas (log, "JDWP Version Fake agent"));
    const juce::String port (server.GetPort());
    EXPECT_TRUE (log.Contains ("Waiting for handshake: read returns 5, total so far: 5, isConnected returns 1, port " + port))
        << log.Text();
    EXPECT_TRUE (log.Contains ("Waiting for handshake: read returns 9, total so far: 14, isConnected returns 1, port " + port));
    EXPECT_TRUE (log.Contains ("Handshake reply was <JDWP-Handshake>"));
    comm.StopThreads (2000);
}

// Lengths below a header or beyond any packet, and a packet that stops
// short, leave the stream out of step: the session ends with a log line.
TEST (JdwpFakeServer, BrokenPacketsEndTheSession)
{
    struct TCase { const char* name; std::vector<juce::uint8> bytes; const char* logged; };
    const TCase cases[] = {
        { "length 4", { 0, 0, 0, 4 }, "ReadFromSocket failure: invalid packet length 4" },
        { "length 10", { 0, 0, 0, 10, 0, 0, 0, 1, 0x80, 0, 0 }, "ReadFromSocket failure: invalid packet length 10" },
        { "length 2^31-1", { 0x7f, 0xff, 0xff, 0xff, 0, 0, 0, 1 }, "ReadFromSocket failure: invalid packet length 2147483647" },
        { "short packet", { 0, 0, 0, 40, 0, 0, 0, 1, 0x80, 0, 0, 1, 2, 3 }, "ReadFromSocket failure: read 10 of 40 bytes" },
    };
    for (auto& c : cases)
    {
        LogCapture log;
        auto bytes = c.bytes;
        TFakeSession session ([bytes] (TFakeJdwpServer& s) {
            s.SendBytes (bytes.data(), bytes.size());
            TJdwpMessage ignored;
            s.ReadCommand (ignored, 3000);   // keep the connection open
        });
        EXPECT_TRUE (ThreadEnds (session.comm)) << c.name;
        EXPECT_FALSE (session.comm.IsAttached()) << c.name;
        EXPECT_TRUE (log.Contains (c.logged)) << c.name << "\n" << log.Text();
        EXPECT_TRUE (log.Contains ("Debugger: the virtual machine sent a damaged packet; the session ends")) << c.name;
    }
}

// Replies are matched to their commands and leave the list once handled; a
// Suspend reply with an error tells nobody, a clean Resume reply tells the
// listeners; a reply nobody asked for is only logged.
TEST (JdwpFakeServer, RepliesReachTheirKindOnceAndOnlyWhenClean)
{
    LogCapture log;
    std::atomic<int> stage { 0 };
    TFakeSession session ([&] (TFakeJdwpServer& s) {
        TJdwpMessage command;
        for (int error : { 13, 0 })
            if (s.ExpectCommand (1, 8, command))
                s.Reply (command.GetID(), error);
        if (s.ExpectCommand (1, 9, command))
            s.Reply (command.GetID(), 0);
        s.Reply (99999, 0, TBody().Int (1));
        stage = 1;
        s.ReadCommand (command, 3000);
    });
    ASSERT_TRUE (WaitUntil ([&] { return session.comm.IsAttached() && session.comm.GetPendingReplyCount() == 0; }));

    EXPECT_GE (session.comm.Pause(), 0);
    ASSERT_TRUE (LogHas (log, "Pause THREAD_NOT_SUSPENDED (13)"));
    EXPECT_GE (session.comm.Pause(), 0);
    TEventRecorder::TEvent event;
    EXPECT_TRUE (session.events.Next ("paused", event, 5000));
    EXPECT_GE (session.comm.Resume(), 0);
    EXPECT_TRUE (session.events.Next ("resumed", event, 5000));

    ASSERT_TRUE (WaitUntil ([&] { return stage == 1; }));
    EXPECT_TRUE (LogHas (log, "Debug::ProcessMessage: unknown message: ID = 99999, size = 15, err code = 0, flags = 128"));
    EXPECT_EQ (session.events.Count ("paused"), 1);
    EXPECT_EQ (session.events.Count ("resumed"), 1);
    EXPECT_EQ (session.comm.GetPendingReplyCount(), 0);
}

// A reply that nobody waits for is logged by its kind: a name for the kinds
// that have one, the kind's number for the rest; a call-stack reply whose
// request is gone is only logged.
TEST (JdwpFakeServer, RepliesNobodyWaitsForAreLoggedByTheirKind)
{
    LogCapture log;
    TFakeSession session ([] (TFakeJdwpServer& s) {
        TJdwpMessage command;
        while (s.ReadCommand (command, 3000))
            s.Reply (command.GetID(), 0);
    });
    ASSERT_TRUE (WaitUntil ([&] { return session.comm.IsAttached() && session.comm.GetPendingReplyCount() == 0; }));

    struct TCase { int kind; juce::String line; };
    const TCase cases[] = {
        { ltAddBreakpoint, "Debug::ProcessMessage: AddBreakpoint, ID = %, size = 11, err code = 0, flags = 128" },
        { ltRemoveBreakpoint, "Debug::ProcessMessage: RemoveBreakpoint, ID = %, size = 11, err code = 0, flags = 128" },
        { ltGetJDWPVersion, "Debug::ProcessMessage: Get JDWP version, ID = %, size = 11, err code = 0, flags = 128" },
        { ltGetLineNumberInfo, "Debug::ProcessMessage: GetLineNumberInfo, ID = %, size = 11, err code = 0, flags = 128" },
        { ltClearAllBreakpoints, "Debug::ProcessMessage: ClearAllBreakpoints, ID = %, size = 11, err code = 0, flags = 128" },
        { ltClearStepRequest, "Debug::ProcessMessage: ClearStepRequest, ID = %, size = 11, err code = 0, flags = 128" },
        { ltGetCallStack, "Debug::ProcessMessage: GetCallStack, ID = %, size = 11, err code = 0, flags = 128" },
        { ltRequestClassLoadNotify,
          "Debug::ProcessMessage: RequestClassLoadNotify type = 29, ID = %, size = 11, err code = 0, flags = 128" },
        { ltGetFields, "Debug::ProcessMessage: type = 11, ID = %, size = 11, err code = 0, flags = 128" },
        { ltDispose, "Debug::ProcessMessage: type = 28, ID = %, size = 11, err code = 0, flags = 128" },
    };
    for (auto& c : cases)
    {
        // An unused command number: the fake agent answers anything.
        const int id = session.comm.SendCommand (1, 99, c.kind);
        ASSERT_GE (id, 0) << c.kind;
        const auto line = c.line.replace ("%", juce::String (id));
        EXPECT_TRUE (LogHas (log, line)) << line;
    }
    EXPECT_TRUE (WaitUntil ([&] { return session.comm.GetPendingReplyCount() == 0; }));
    EXPECT_EQ (session.events.Count ("stack"), 0);
}

// A virtual machine that takes the connection and never answers: the
// request gives up with a line naming it and its wait; a request made later
// on a silent session fails the same way and the caller gets its failure.
TEST (JdwpFakeServer, SilenceTimesOutWithTheRequestNamed)
{
    {
        LogCapture log;
        TFakeJdwpServer server ([] (TFakeJdwpServer& s) {
            s.Handshake();
            TJdwpMessage ignored;
            s.ReadCommand (ignored, 1000);
            juce::Thread::sleep (3000);
        });
        CDebugComm comm;
        comm.SetPort (server.GetPort());
        comm.startThread();
        EXPECT_TRUE (ThreadEnds (comm, 6000));
        EXPECT_TRUE (log.Contains ("GetIDSizes: send message falied"));
        EXPECT_TRUE (log.Contains ("GetIDSizes: no reply within 2000 ms"));
    }
    {
        LogCapture log;
        TFakeSession session ([] (TFakeJdwpServer& s) {
            TJdwpMessage ignored;
            while (s.ReadCommand (ignored, 4000)) {}
        }, { { 1, WireID (0x51), "LSilent;" } });
        ASSERT_TRUE (WaitUntil ([&] { return LoadedClassCount (session.comm) == 1; }));
        const auto started = juce::Time::getMillisecondCounter();
        EXPECT_TRUE (session.comm.GetMethodInfoForClass (WireID (0x51)).isEmpty());
        EXPECT_LT (juce::Time::getMillisecondCounter() - started, 4000u);
        EXPECT_TRUE (log.Contains ("GetMethodInfoForClass: no reply within 2000 ms"));
        EXPECT_TRUE (session.comm.IsAttached());

        TMethodInfo method;
        method.methodID = WireID (0x52);
        EXPECT_TRUE (session.comm.GetLineInfoForMethod (WireID (0x51), method).lines.isEmpty());
        EXPECT_TRUE (log.Contains ("GetLineInfoForMethod: reply didn't arrive"));
        EXPECT_TRUE (log.Contains ("GetLineInfoForMethod: no reply within 2000 ms"));
    }
    {
        // The start-up's class list never comes: no classes, the session goes on.
        LogCapture log;
        TFakeJdwpServer server ([] (TFakeJdwpServer& s) {
            TJdwpMessage command;
            if (! s.Handshake() || ! s.ExpectCommand (1, 7, command))
                return;
            s.Reply (command.GetID(), 0, TBody().Int (8).Int (8).Int (8).Int (8).Int (8));
            if (! s.ExpectCommand (1, 1, command))
                return;
            s.Reply (command.GetID(), 0, TBody().String ("Fake agent").Int (1).Int (17).String ("17").String ("Fake"));
            while (s.ReadCommand (command, 4000))
                if (command.GetCommandSet() == 15)
                    s.Reply (command.GetID(), 0, TBody().Int (1));
        });
        CDebugComm comm;
        comm.SetPort (server.GetPort());
        comm.startThread();
        // The session's thread writes the two lines one after the other.
        EXPECT_TRUE (LogHas (log, "GetAllClassIDs: send message falied"));
        EXPECT_TRUE (LogHas (log, "GetAllClassIDs: no reply within 2000 ms"));
        EXPECT_TRUE (comm.IsAttached());
        EXPECT_EQ (LoadedClassCount (comm), 0);
        comm.StopThreads (2000);
    }
}

// An agent that refuses to tell its id sizes gives the connection nothing to
// read ids with: the sizes stay as they were and the connection ends.
TEST (JdwpFakeServer, AnIdSizesErrorKeepsTheSizesAndEndsTheConnection)
{
    LogCapture log;
    const int fieldSizeBefore = JdwpIDSizes.fieldIDSize;
    JdwpIDSizes.fieldIDSize = 3;
    TFakeJdwpServer server ([] (TFakeJdwpServer& s) {
        s.Handshake();
        TJdwpMessage command;
        if (s.ExpectCommand (1, 7, command))
            s.Reply (command.GetID(), 112, TBody().Int (8).Int (8).Int (8).Int (8).Int (8));
        s.ReadCommand (command, 1000);
    });
    CDebugComm comm;
    comm.SetPort (server.GetPort());
    comm.startThread();
    EXPECT_TRUE (ThreadEnds (comm));
    EXPECT_FALSE (comm.IsAttached());
    EXPECT_TRUE (log.Contains ("GetIDSizes VM_DEAD (112)")) << log.Text();
    EXPECT_EQ (JdwpIDSizes.fieldIDSize, 3);
    EXPECT_FALSE (log.Text().contains ("GetIDSizes: field ID size = "));
    EXPECT_FALSE (log.Text().contains ("JDWP Version "));
    JdwpIDSizes.fieldIDSize = fieldSizeBefore;
}

// A peer that hangs up ends the session and its thread at once; stopping
// the thread while another thread waits in an exchange wakes that wait.
TEST (JdwpFakeServer, AClosingPeerOrAStopEndsTheSessionInTime)
{
    {
        LogCapture log;
        TFakeSession session ([] (TFakeJdwpServer& s) { s.Close(); });
        EXPECT_TRUE (ThreadEnds (session.comm, 2000));
        EXPECT_FALSE (session.comm.IsAttached());
        EXPECT_TRUE (log.Contains ("Debugger: the virtual machine closed the connection"));
    }
    {
        std::atomic<bool> release { false };
        TFakeSession session ([&] (TFakeJdwpServer& s) {
            TJdwpMessage ignored;
            while (! release && s.ReadCommand (ignored, 200)) {}
            WaitUntil ([&] { return release.load(); }, 20000);
        }, { { 1, WireID (0x52), "LSlow;" } });
        ASSERT_TRUE (WaitUntil ([&] { return LoadedClassCount (session.comm) == 1; }));

        // A request that waits long for its reply, holding the connection.
        std::thread request ([&] {
            TJdwpCommand command (2, 5);
            command.WriteID (WireID (0x52), TJdwpIDKind::referenceType);
            TJdwpMessage reply;
            session.comm.SendAndWait (command, reply, ltGetMethodInfo, "slow request", 30000);
        });
        juce::Thread::sleep (300);
        const auto started = juce::Time::getMillisecondCounter();
        session.comm.StopThreads (1000);
        EXPECT_LT (juce::Time::getMillisecondCounter() - started, 3000u);
        EXPECT_FALSE (session.comm.isThreadRunning());
        request.join();
        release = true;
    }
}

// Events of a composite: a breakpoint at no breakpoint's place carries the
// null id, a kind outside the protocol ends the composite, and a composite
// cut short stops where it ends.
TEST (JdwpFakeServer, EventCompositesAreReadUpToWhatTheyHold)
{
    LogCapture log;
    TFakeSession session ([] (TFakeJdwpServer& s) {
        s.SendEvent (TBody().Byte (2).Int (3)
                         .Byte (2).Int (7).ID (WireID (0x71)).Location (WireID (0x61), WireID (0x62), 5)
                         .Byte (77).Int (8).ID (WireID (0x71))
                         .Byte (2).Int (9).ID (WireID (0x71)).Location (WireID (0x61), WireID (0x62), 6));
        s.SendEvent (TBody().Byte (2).Int (1).Byte (2).Int (7).ID (WireID (0x71)).Byte (1));
        TJdwpMessage ignored;
        s.ReadCommand (ignored, 3000);
    });

    TEventRecorder::TEvent hit;
    ASSERT_TRUE (session.events.Next ("hit", hit, 5000));
    EXPECT_EQ (hit.breakpointID, juce::Uuid::null());
    EXPECT_EQ (hit.location.codeIndex, 5);
    EXPECT_EQ (hit.location.threadID, WireID (0x71));
    EXPECT_EQ (hit.location.classID, WireID (0x61));
    EXPECT_TRUE (LogHas (log, "HandleEvent: unknown event kind 77"));
    EXPECT_TRUE (LogHas (log, "    BREAKPOINT request ID was 7"));
    juce::Thread::sleep (300);
    EXPECT_EQ (session.events.Count ("hit"), 1);
    EXPECT_TRUE (session.comm.IsAttached());
    EXPECT_EQ (session.comm.GetRunState(), CDebugComm::runStateStopped);
}

namespace
{
// An agent that knows one class, "LFake;", with three methods and their
// line tables, and answers breakpoint requests. The first removal gets no
// answer, later ones NOT_FOUND.
void ServeFakeClass (TFakeJdwpServer& s, std::atomic<int>& removals)
{
    struct TMethod { juce::uint64 id; const char* name; std::vector<std::pair<int, int>> lines; int highest; };
    const std::vector<TMethod> methods {
        { 0x51, "<init>", { { 0, 10 }, { 4, 11 } }, 8 },
        { 0x52, "run", { { 0, 20 }, { 5, 22 }, { 9, 25 } }, 12 },
        { 0x53, "other", { { 0, 30 }, { 3, 31 } }, 6 },
    };
    int requestID = 100;
    TJdwpMessage command;
    while (s.ReadCommand (command, 4000))
    {
        const int set = command.GetCommandSet(), cmd = command.GetCommand();
        if (set == 2 && cmd == 5)
        {
            TBody body;
            body.Int ((juce::int64) methods.size());
            for (auto& m : methods)
                body.ID (WireID (m.id)).String (m.name).String ("()V").Int (1);
            s.Reply (command.GetID(), 0, body);
        }
        else if (set == 6 && cmd == 1)
        {
            TJdwpID classID = 0, methodID = 0;
            command.ReadID (classID, TJdwpIDKind::referenceType);
            command.ReadID (methodID, TJdwpIDKind::method);
            for (auto& m : methods)
                if (WireID (m.id) == methodID)
                {
                    TBody body;
                    body.Long (0).Long (m.highest).Int ((juce::int64) m.lines.size());
                    for (auto& [index, line] : m.lines)
                        body.Long (index).Int (line);
                    s.Reply (command.GetID(), 0, body);
                }
        }
        else if (set == 15 && cmd == 1)
            s.Reply (command.GetID(), 0, TBody().Int (++requestID));
        else if (set == 15 && cmd == 2)
        {
            if (removals++ > 0)
                s.Reply (command.GetID(), 41);
        }
        else
            s.Reply (command.GetID(), 0);
    }
}
} // namespace

// Placing breakpoints against known line tables: a line with code at its own
// entry, a line without code at the next line with code of the method whose
// lines enclose it, a line outside every method refused and kept waiting. A
// removal the agent does not answer keeps the breakpoint's record; one it
// answers, even with an error, drops it.
TEST (JdwpFakeServer, BreakpointsArePlacedByTheLineTablesAndKeptUntilRemovalIsAnswered)
{
    LogCapture log;
    std::atomic<int> removals { 0 };
    TFakeSession session ([&] (TFakeJdwpServer& s) { ServeFakeClass (s, removals); },
                          { { 1, WireID (0x41), "LFake;" } });
    ASSERT_TRUE (WaitUntil ([&] { return LoadedClassCount (session.comm) == 1; }));

    struct TCase { int line; bool placed; juce::uint64 method; juce::int64 index; };
    const TCase cases[] = {
        { 22, true, 0x52, 5 },    // code on the line
        { 21, true, 0x52, 5 },    // blank line inside run: the next line with code
        { 24, true, 0x52, 9 },
        { 11, true, 0x51, 4 },
        { 27, false, 0, 0 },      // between two methods
        { 40, false, 0, 0 },      // after the last method
    };
    for (auto& c : cases)
    {
        session.comm.QueueRequest (std::make_unique<TBreakpointRequest> ("LFake;", c.line - 1, true));
        ASSERT_TRUE (WaitUntil ([&] { const juce::ScopedLock h (session.comm.commLock); return session.comm.incomingRequests.isEmpty(); }));
    }

    {
        const juce::ScopedLock hold (session.comm.commLock);
        for (auto& c : cases)
        {
            const TBreakpointInfo* found = nullptr;
            for (auto* record : session.comm.activeBreakpoints)
                if (record->lineNumber == c.line - 1)
                    found = record;
            ASSERT_EQ (found != nullptr, c.placed) << c.line;
            if (found != nullptr)
            {
                EXPECT_EQ (found->location.methodID, WireID (c.method)) << c.line;
                EXPECT_EQ (found->location.codeIndex, c.index) << c.line;
                EXPECT_GT (found->requestID, 100) << c.line;
            }
        }
        EXPECT_EQ (session.comm.deferredRequests.size(), 2);
    }
    EXPECT_TRUE (log.Contains ("Couldn't add breakpoint for class LFake;, no code at or after line 27 inside a method"));

    const auto countAt = [&] (int line) {
        const juce::ScopedLock hold (session.comm.commLock);
        int n = 0;
        for (auto* record : session.comm.activeBreakpoints)
            n += record->lineNumber == line ? 1 : 0;
        return n;
    };
    session.comm.QueueRequest (std::make_unique<TBreakpointRequest> ("LFake;", 21, false));
    ASSERT_TRUE (LogHas (log, "SendRemoveBreakpointMessage: no reply"));
    EXPECT_EQ (countAt (21), 1);

    session.comm.QueueRequest (std::make_unique<TBreakpointRequest> ("LFake;", 21, false));
    ASSERT_TRUE (LogHas (log, "Send remove-breakpoint request NOT_FOUND (41)"));
    EXPECT_TRUE (WaitUntil ([&] { return countAt (21) == 0; }));

    // A removal also drops an addition still waiting for a place.
    session.comm.QueueRequest (std::make_unique<TBreakpointRequest> ("LFake;", 26, false));
    EXPECT_TRUE (WaitUntil ([&] { const juce::ScopedLock h (session.comm.commLock); return session.comm.deferredRequests.size() == 1; }));
}

// A step or breakpoint event can overtake the answer to the Resume that let
// the program run to it: the stop is told, the stale resume is not, so the
// views stay on the stop.
TEST (JdwpFakeServer, AResumeAnsweredAfterTheNextStopIsNotTold)
{
    TFakeSession session ([] (TFakeJdwpServer& s) {
        TJdwpMessage command;
        if (! s.ExpectCommand (1, 9, command))
            return;
        s.SendEvent (TBody().Byte (2).Int (1)
                         .Byte (2).Int (7).ID (WireID (0x71)).Location (WireID (0x61), WireID (0x62), 5));
        juce::Thread::sleep (100);
        s.Reply (command.GetID(), 0);
        TJdwpMessage ignored;
        s.ReadCommand (ignored, 3000);
    });
    ASSERT_TRUE (WaitUntil ([&] { return session.comm.IsAttached() && session.comm.GetPendingReplyCount() == 0; }));

    EXPECT_GE (session.comm.Resume(), 0);
    TEventRecorder::TEvent hit;
    ASSERT_TRUE (session.events.Next ("hit", hit, 5000));
    ASSERT_TRUE (WaitUntil ([&] { return session.comm.GetPendingReplyCount() == 0; }));
    juce::Thread::sleep (100);
    EXPECT_EQ (session.events.Count ("resumed"), 0);
    EXPECT_EQ (session.comm.GetRunState(), (int) CDebugComm::runStateStopped);
}

// A stop read while another exchange waits is handled by the waiting
// thread, and the designer's listener asks the thread's name right there:
// that nested wait meets the outer exchange's reply first. The reply is kept
// for the outer wait, which gets it at once instead of timing out, and the
// nested question gets its own answer.
TEST (JdwpFakeServer, AReplyMetByAWaitNestedInAStopReachesItsOwnWait)
{
    LogCapture log;
    TFakeSession session ([] (TFakeJdwpServer& s) {
        TJdwpMessage superclass, name;
        if (! s.ExpectCommand (3, 1, superclass))
            return;
        s.SendEvent (TBody().Byte (2).Int (1)
                         .Byte (2).Int (7).ID (WireID (0x71)).Location (WireID (0x61), WireID (0x62), 5));
        s.Reply (superclass.GetID(), 0, TBody().ID (WireID (0x99)));
        if (s.ExpectCommand (11, 1, name))
            s.Reply (name.GetID(), 0, TBody().String ("worker-1"));
        TJdwpMessage ignored;
        while (s.ReadCommand (ignored, 3000)) {}
    });
    struct TNamingListener : CDebugComm::Listener
    {
        explicit TNamingListener (CDebugComm& c) : comm (c) {}
        void OnBreakpointHit (const TDebugLocation& location, const juce::Uuid&) override
        {
            named = comm.GetThreadName (location.threadID, name);
        }
        CDebugComm& comm;
        std::atomic<bool> named { false };
        juce::String name;
    } naming (session.comm);
    session.comm.AddListener (&naming);
    ASSERT_TRUE (WaitUntil ([&] { return session.comm.IsAttached() && session.comm.GetPendingReplyCount() == 0; }));

    TJdwpID superclassID = 0;
    juce::String signature;
    const auto started = juce::Time::getMillisecondCounter();
    EXPECT_TRUE (session.comm.GetSuperClassInfo (WireID (0x61), superclassID, signature));
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 1500u);
    EXPECT_EQ (superclassID, WireID (0x99));
    EXPECT_TRUE (naming.named);
    EXPECT_EQ (naming.name, "worker-1");
    EXPECT_EQ (session.events.Count ("hit"), 1);
    EXPECT_FALSE (log.Contains ("ReadMessage failed"));
    EXPECT_EQ (session.comm.GetPendingReplyCount(), 0);
    session.comm.RemoveListener (&naming);
}

// The editor's mark and the threads view both read the stopped thread's
// frames: they are asked of the machine once per stop, and again once a
// command has let a thread run: a resume of the machine or of a thread, a
// popped frame, a method invoked in any of its three ways, an early return.
TEST (JdwpFakeServer, AStoppedThreadsFramesAreAskedOnceUntilItRuns)
{
    std::atomic<int> framesAsked { 0 };
    TFakeSession session ([&] (TFakeJdwpServer& s) {
        TJdwpMessage command;
        while (s.ReadCommand (command, 3000))
        {
            if (command.GetCommandSet() == 11 && command.GetCommand() == 6)
            {
                ++framesAsked;
                s.Reply (command.GetID(), 0, TBody().Int (1).ID (WireID (0x91)).Location (WireID (0x61), WireID (0x62), 5));
            }
            else
            {
                s.Reply (command.GetID(), 0);
            }
        }
    });
    ASSERT_TRUE (WaitUntil ([&] { return session.comm.IsAttached() && session.comm.GetPendingReplyCount() == 0; }));

    TCallStack first, second;
    ASSERT_TRUE (session.comm.GetCallStack (WireID (0x71), first, 2000));
    ASSERT_TRUE (session.comm.GetCallStack (WireID (0x71), second, 2000));
    EXPECT_EQ (framesAsked, 1);
    ASSERT_EQ (second.frames.size(), 1);
    EXPECT_EQ (second.frames[0]->frameID, WireID (0x91));

    struct TCase { const char* name; int commandSet, command; bool letsRun; };
    const TCase cases[] = {
        { "VirtualMachine.Resume", 1, 9, true },
        { "ThreadReference.Resume", 11, 3, true },
        { "StackFrame.PopFrames", 16, 5, true },
        { "ClassType.InvokeMethod", 3, 3, true },
        { "ClassType.NewInstance", 3, 4, true },
        { "InterfaceType.InvokeMethod", 4, 3, true },
        { "ObjectReference.InvokeMethod", 9, 6, true },
        { "ThreadReference.ForceEarlyReturn", 11, 10, true },
        // Neighbours of those that leave every thread where it stands.
        { "VirtualMachine.Suspend", 1, 8, false },
        { "ThreadReference.Suspend", 11, 2, false },
        { "StackFrame.GetValues", 16, 1, false },
        { "ClassType.SetValues", 3, 2, false },
        { "ObjectReference.SetValues", 9, 3, false },
    };
    for (auto& c : cases)
    {
        const int before = framesAsked;
        // Its answer is only logged: the kind tells no listener anything.
        TJdwpCommand command (c.commandSet, c.command);
        ASSERT_TRUE (session.comm.SendMessage (command, ltGetThreadName)) << c.name;
        TCallStack afterwards;
        for (int read = 0; read < 2; ++read)
            ASSERT_TRUE (session.comm.GetCallStack (WireID (0x71), afterwards, 2000)) << c.name;
        EXPECT_EQ (framesAsked - before, c.letsRun ? 1 : 0) << c.name;
    }
    EXPECT_GE (session.comm.Resume(), 0);
    TCallStack afterResume;
    const int before = framesAsked;
    ASSERT_TRUE (session.comm.GetCallStack (WireID (0x71), afterResume, 2000));
    EXPECT_EQ (framesAsked - before, 1) << "the author's resume";
}

// An object's class is asked once per object and session: the class tab
// and the locals ask it of the same objects at every stop.
TEST (JdwpFakeServer, AnObjectsClassIsAskedOncePerObject)
{
    std::atomic<int> typesAsked { 0 };
    TFakeSession session ([&] (TFakeJdwpServer& s) {
        TJdwpMessage command;
        while (s.ReadCommand (command, 3000))
        {
            TJdwpID object = 0;
            if (command.GetCommandSet() == 9 && command.GetCommand() == 1 && command.ReadID (object, TJdwpIDKind::object))
            {
                ++typesAsked;
                s.Reply (command.GetID(), 0, TBody().Byte (1).ID (object == WireID (0x81) ? WireID (0x61) : WireID (0x62)));
            }
            else
            {
                s.Reply (command.GetID(), 0);
            }
        }
    });
    ASSERT_TRUE (WaitUntil ([&] { return session.comm.IsAttached() && session.comm.GetPendingReplyCount() == 0; }));

    TJdwpID type = 0;
    for (int stop = 0; stop < 3; ++stop)
    {
        ASSERT_TRUE (session.comm.GetReferenceIDFromObjectID (WireID (0x81), type));
        EXPECT_EQ (type, WireID (0x61));
        EXPECT_GE (session.comm.Resume(), 0);
    }
    ASSERT_TRUE (session.comm.GetReferenceIDFromObjectID (WireID (0x82), type));
    EXPECT_EQ (type, WireID (0x62));
    EXPECT_EQ (typesAsked, 2);

    session.comm.ResetConnectionState();
    ASSERT_TRUE (session.comm.GetReferenceIDFromObjectID (WireID (0x81), type));
    EXPECT_EQ (typesAsked, 3) << "a new session asks again";
}

// A step event that no step of the user's asked for (none is under way) is
// not shown: its request is cleared and the virtual machine, or only the
// event's thread, runs on as the composite's suspend policy says. A composite
// that also holds a shown stop stays stopped.
TEST (JdwpFakeServer, AStopNobodyAskedForRunsOnAsItsCompositeSuspended)
{
    struct TCase { int policy; bool withShownStop; juce::StringArray commands; };
    const TCase cases[] = {
        { 2, false, { "15/2 step 31", "1/9" } },
        { 1, false, { "15/2 step 31", "11/3 thread 113" } },
        { 0, false, { "15/2 step 31" } },
        { 2, true, { "15/2 step 31" } },
    };
    for (auto& c : cases)
    {
        std::mutex lock;
        juce::StringArray received;
        TFakeSession session ([&] (TFakeJdwpServer& s) {
            TBody step;
            step.Byte (c.policy).Int (c.withShownStop ? 2 : 1)
                .Byte (1).Int (31).ID (WireID (0x71)).Location (WireID (0x61), WireID (0x62), 5);
            if (c.withShownStop)
                step.Byte (2).Int (9).ID (WireID (0x71)).Location (WireID (0x61), WireID (0x62), 5);
            s.SendEvent (step);
            // Then a stop that is shown, whose report says the first is done.
            if (! c.withShownStop)
                s.SendEvent (TBody().Byte (2).Int (1).Byte (2).Int (9).ID (WireID (0x72)).Location (WireID (0x61), WireID (0x62), 6));
            TJdwpMessage command;
            while (s.ReadCommand (command, 20000) && ! (command.GetCommandSet() == 1 && command.GetCommand() == 8))
            {
                juce::String text = juce::String (command.GetCommandSet()) + "/" + juce::String (command.GetCommand());
                juce::uint8 kind = 0;
                juce::int32 id = 0;
                TJdwpID thread = 0;
                if (command.GetCommandSet() == 15 && command.GetCommand() == 2 && command.ReadByte (kind) && command.ReadInt (id))
                    text << (kind == 1 ? " step " : " breakpoint ") << id;
                if (command.GetCommandSet() == 11 && command.ReadID (thread, TJdwpIDKind::object))
                    text << " thread " << (int) (thread >> 56);
                const std::lock_guard<std::mutex> hold (lock);
                received.add (text);
            }
        });
        TEventRecorder::TEvent hit;
        ASSERT_TRUE (session.events.Next ("hit", hit, 10000)) << c.policy;
        EXPECT_EQ (session.events.Count ("step"), 0) << c.policy;
        EXPECT_EQ (session.comm.GetRunState(), (int) CDebugComm::runStateStopped) << c.policy;
        session.comm.Pause();
        ASSERT_TRUE (WaitUntil ([&] { return session.server.IsDone(); }, 20000));
        const std::lock_guard<std::mutex> hold (lock);
        EXPECT_EQ (received, c.commands) << "policy " << c.policy << ": " << received.joinIntoString (" | ");
    }
}
