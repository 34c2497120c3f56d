// The order in which the debugger's listeners and the output pane hear of
// what the virtual machine sent: the order it came in, whichever thread reads
// it.

#include "FakeJdwpServer.h"
#include "services/CEmptyGlobalsServer.h"

#include <gtest/gtest.h>

using namespace JdwpTests;

namespace
{
// The stops told and the output-pane lines written, in one list.
class TTimeline : public CEmptyGlobalsServer, public CDebugComm::Listener
{
public:
    void PostOutputPaneMessage (const juce::String& text) override { Add ("line: " + text); }
    void OnBreakpointHit (const TDebugLocation&, const juce::Uuid&) override { Add ("hit"); }
    void OnStepCompleted (const TDebugLocation&) override { Add ("step"); }

    juce::StringArray Entries() const
    {
        const std::lock_guard<std::mutex> hold (lock);
        return entries;
    }
    bool Has (const juce::String& start) const
    {
        for (auto& entry : Entries())
            if (entry.startsWith (start))
                return true;
        return false;
    }

private:
    void Add (const juce::String& entry)
    {
        const std::lock_guard<std::mutex> hold (lock);
        entries.add (entry);
    }

    mutable std::mutex lock;
    juce::StringArray entries;
};

TBody Stop (int kind, int requestID, juce::uint64 thread, juce::int64 index)
{
    TBody event;
    event.Byte (2).Int (1).Byte (kind).Int (requestID).ID (WireID (thread)).Location (WireID (0x61), WireID (0x62), index);
    return event;
}
} // namespace

// While a reply is told, the debugger's thread still holds the hold it read
// the reply with: no other thread can read the stop sent after it and tell
// that first.
TEST (JdwpEventOrder, AReplyIsToldBeforeAnyOtherThreadReadsOn)
{
    struct TProbe : public CDebugComm::Listener
    {
        CDebugComm* comm = nullptr;
        std::atomic<int> told { 0 }, lockFree { 0 };
        void Probe()
        {
            bool got = false;
            std::thread other ([&] { if ((got = comm->commLock.tryEnter())) comm->commLock.exit(); });
            other.join();
            lockFree += got ? 1 : 0;
            ++told;
        }
        void OnExecutionResumed() override { Probe(); }
        void OnExecutionPaused() override { Probe(); }
    } probe;

    TFakeSession session ([] (TFakeJdwpServer& s) {
        TJdwpMessage command;
        while (s.ReadCommand (command, 3000))
            s.Reply (command.GetID(), 0);
    });
    probe.comm = &session.comm;
    session.comm.AddListener (&probe);
    ASSERT_TRUE (WaitUntil ([&] { return session.comm.IsAttached() && session.comm.GetPendingReplyCount() == 0; }));

    EXPECT_GE (session.comm.Resume(), 0);
    ASSERT_TRUE (WaitUntil ([&] { return probe.told == 1; }));
    EXPECT_GE (session.comm.Pause(), 0);
    ASSERT_TRUE (WaitUntil ([&] { return probe.told == 2; }));
    EXPECT_EQ (probe.lockFree, 0) << "another thread could have read on while the resume or the pause was told";
    session.comm.StopThreads (2000);
    session.comm.RemoveListener (&probe);
}

// While the author steps one thread, another thread's breakpoint is passed
// over and named in the output pane; the step's own stop, which the machine
// sends once it runs on, comes after that line, also when it arrives while
// the name is being asked.
TEST (JdwpEventOrder, APassedOverStopIsNamedBeforeTheStopsAfterIt)
{
    TTimeline timeline;
    std::atomic<bool> done { false };
    TFakeJdwpServer fake ([&] (TFakeJdwpServer& s) {
        if (! s.Handshake() || ! s.AnswerStartup())
            return;
        s.SendEvent (Stop (2, 9, 0x71, 5));   // the stop the author steps from
        int resumes = 0;
        bool named = false, stepSent = false;
        const auto sendStep = [&] { s.SendEvent (Stop (1, 77, 0x71, 6)); stepSent = true; };
        TJdwpMessage command;
        while (s.ReadCommand (command, 5000))
        {
            const int set = command.GetCommandSet(), cmd = command.GetCommand();
            TJdwpID thread = 0;
            if (set == 15 && cmd == 1)
            {
                s.Reply (command.GetID(), 0, TBody().Int (77));
            }
            else if (set == 11 && cmd == 1 && command.ReadID (thread, TJdwpIDKind::object))
            {
                const bool other = thread == WireID (0x72);
                // Asked once the machine runs on: the step's stop is on its
                // way before the name.
                if (other && resumes >= 2 && ! stepSent)
                    sendStep();
                s.Reply (command.GetID(), 0, TBody().String (other ? "Worker-Beta" : "main"));
                named = named || other;
            }
            else if (set == 1 && cmd == 9)
            {
                s.Reply (command.GetID(), 0);
                if (++resumes == 1)
                    s.SendEvent (Stop (2, 9, 0x72, 5));   // the other thread, while the step runs
                else if (named && ! stepSent)
                    sendStep();
            }
            else if (set == 1 && cmd == 8)
            {
                s.Reply (command.GetID(), 0);
                break;
            }
            else
            {
                s.Reply (command.GetID(), 0);
            }
        }
        done = true;
    });

    CDebugComm comm (&timeline);
    comm.AddListener (&timeline);
    comm.SetPort (fake.GetPort());
    comm.startThread();
    ASSERT_TRUE (WaitUntil ([&] { return timeline.Has ("hit"); }));
    ASSERT_TRUE (comm.SendStepRequest (1));
    ASSERT_TRUE (WaitUntil ([&] { return timeline.Has ("step"); }));
    comm.Pause();
    EXPECT_TRUE (WaitUntil ([&] { return done.load(); }));
    comm.StopThreads (2000);
    comm.RemoveListener (&timeline);

    juce::StringArray order;
    for (auto& entry : timeline.Entries())
        if (entry == "hit" || entry == "step" || entry.startsWith ("line: Debugger: breakpoint passed over"))
            order.add (entry.upToFirstOccurrenceOf (",", false, false));
    EXPECT_EQ (order, juce::StringArray ({ "hit", "line: Debugger: breakpoint passed over while stepping another thread: "
                                                  "\"thread=Worker-Beta\"", "step" }))
        << timeline.Entries().joinIntoString ("\n");
}
