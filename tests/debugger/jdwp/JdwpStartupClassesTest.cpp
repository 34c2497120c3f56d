// A class that the program first uses while the debugger connects: whenever
// it is prepared, before, between or after the start-up requests, the
// debugger knows it once, a breakpoint in it stops and its frames are named.
// A relay between the debugger and the virtual machine writes the packet log
// and tells the program to initialise its module at a chosen moment of the
// start-up.

#include "JdwpFixture.h"

#include <gtest/gtest.h>

#include <poll.h>

using namespace JdwpTests;

namespace
{
const char* const payloadSignature = "LWorkerModule$Payload;";

int PayloadInitLine() { return MarkerLine ("WorkerModule.java", "payload-init"); }

juce::uint32 BigEndian32 (const juce::uint8* b)
{
    return ((juce::uint32) b[0] << 24) | ((juce::uint32) b[1] << 16) | ((juce::uint32) b[2] << 8) | b[3];
}

// Relays one debugger connection to the virtual machine and logs its packets
// ("-> 15/1 kind 8", "<- reply 1/3", "<- event 8 LWorkerModule$Payload;").
// The program is told to initialise its module (`trigger`) once the
// debugger has sent `triggerAfter` packets. With `holdSecond`, the second of
// the two start-up requests about classes (the class-prepare request and the
// list of loaded classes) is held until the answer to the first has come
// and the nested class has been prepared since: the moment a class prepared
// between the two is missed by the wrong order.
class TStartupRelay
{
public:
    TStartupRelay (int vmPort, std::function<void()> trigger, std::function<bool()> classBuilt, int triggerAfter,
                   bool holdSecond)
        : target (vmPort), triggerProgram (std::move (trigger)), built (std::move (classBuilt)),
          triggerAfterPackets (triggerAfter), holdSecondRequest (holdSecond)
    {
        listener.createListener (0, "127.0.0.1");
        port = listener.getBoundPort();
        relay = std::thread ([this] { Run(); });
    }

    ~TStartupRelay()
    {
        stop = true;
        listener.close();
        if (relay.joinable())
            relay.join();
    }

    int GetPort() const noexcept { return port; }

    juce::StringArray GetLog() const
    {
        const std::lock_guard<std::mutex> hold (lock);
        return log;
    }

    int IndexOf (const juce::String& entry) const
    {
        const std::lock_guard<std::mutex> hold (lock);
        for (int i = 0; i < log.size(); ++i)
            if (log[i].startsWith (entry))
                return i;
        return -1;
    }

    bool HeldTheSecondRequest() const noexcept { return held; }
    // Tells the program now unless it was told already.
    void TriggerOnce()
    {
        if (! triggered.exchange (true))
            triggerProgram();
    }

private:
    struct TStream
    {
        std::vector<juce::uint8> bytes;
        bool shookHands = false;
    };

    void Run()
    {
        std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());
        juce::StreamingSocket vm;
        if (client == nullptr || ! vm.connect ("127.0.0.1", target, 3000))
            return;

        TStream fromClient, fromVM;
        std::vector<juce::uint8> heldBytes;
        while (! stop && client->isConnected() && vm.isConnected())
        {
            pollfd ends[2] { { client->getRawSocketHandle(), POLLIN, 0 }, { vm.getRawSocketHandle(), POLLIN, 0 } };
            ::poll (ends, 2, 5);
            juce::uint8 buffer[65536];
            if ((ends[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0)
            {
                const int n = vm.read (buffer, sizeof (buffer), false);
                if (n <= 0)
                    break;
                client->write (buffer, n);
                Split (fromVM, buffer, n, true);
            }
            if ((ends[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0)
            {
                const int n = client->read (buffer, sizeof (buffer), false);
                if (n <= 0)
                    break;
                // Bytes behind a held request wait behind it, in order.
                fromClient.bytes.insert (fromClient.bytes.end(), buffer, buffer + n);
            }
            ForwardClientPackets (fromClient, vm);
        }
    }

    // Passes the debugger's whole packets on; the second class request
    // waits while the program builds its class, the packets after it (the
    // resumes after class-prepare stops) go by.
    void ForwardClientPackets (TStream& stream, juce::StreamingSocket& vm)
    {
        if (! stream.shookHands && stream.bytes.size() >= 14)
        {
            vm.write (stream.bytes.data(), 14);
            stream.bytes.erase (stream.bytes.begin(), stream.bytes.begin() + 14);
            stream.shookHands = true;
        }
        while (stream.shookHands && stream.bytes.size() >= 11)
        {
            const auto length = (size_t) BigEndian32 (stream.bytes.data());
            if (length < 11 || stream.bytes.size() < length)
                break;
            std::vector<juce::uint8> packet (stream.bytes.begin(), stream.bytes.begin() + (long) length);
            stream.bytes.erase (stream.bytes.begin(), stream.bytes.begin() + (long) length);

            const int set = packet[9], command = packet[10];
            const bool classRequest = (set == 15 && command == 1 && packet.size() > 11 && packet[11] == 8)
                                      || (set == 1 && command == 3);
            if (classRequest && firstClassRequestID < 0)
            {
                firstClassRequestID = (int) BigEndian32 (packet.data() + 4);
            }
            else if (classRequest && holdSecondRequest && ! held)
            {
                held = true;
                heldPacket = std::move (packet);
                heldSince = juce::Time::getMillisecondCounter();
                // The program builds its class now, while the request waits.
                TriggerOnce();
                continue;
            }
            Send (packet, vm);
        }
        // Past the time limit the test fails on what it checks.
        if (! heldPacket.empty()
            && ((firstClassReplySeen && built()) || juce::Time::getMillisecondCounter() - heldSince > 10000))
        {
            Send (heldPacket, vm);
            heldPacket.clear();
        }
    }

    void Send (const std::vector<juce::uint8>& packet, juce::StreamingSocket& vm)
    {
        const int set = packet[9], command = packet[10];
        Add ("-> " + juce::String (set) + "/" + juce::String (command)
             + (set == 15 && command == 1 && packet.size() > 11 ? " kind " + juce::String (packet[11]) : juce::String()));
        commands[(int) BigEndian32 (packet.data() + 4)] = juce::String (set) + "/" + juce::String (command);
        vm.write (packet.data(), (int) packet.size());
        if (++sentPackets == triggerAfterPackets)
            TriggerOnce();
    }

    void Split (TStream& stream, const juce::uint8* data, int n, bool fromVM)
    {
        stream.bytes.insert (stream.bytes.end(), data, data + n);
        if (! stream.shookHands && stream.bytes.size() >= 14)
        {
            stream.bytes.erase (stream.bytes.begin(), stream.bytes.begin() + 14);
            stream.shookHands = true;
        }
        while (stream.shookHands && stream.bytes.size() >= 11)
        {
            const auto length = (size_t) BigEndian32 (stream.bytes.data());
            if (length < 11 || stream.bytes.size() < length)
                return;
            const auto* packet = stream.bytes.data();
            const int id = (int) BigEndian32 (packet + 4);
            if ((packet[8] & 0x80) != 0)
            {
                Add ("<- reply " + commands[id]);
                if (id == firstClassRequestID)
                    firstClassReplySeen = true;
            }
            else if (fromVM && length > 16)
            {
                // One event per composite is enough for the log.
                juce::String entry ("<- event " + juce::String (packet[16]));
                static const std::string payload ("$Payload;");
                if (packet[16] == 8 && std::search (packet, packet + length, payload.begin(), payload.end()) != packet + length)
                {
                    entry << " " << payloadSignature;
                    payloadPrepared = true;
                }
                if (packet[16] != 8 || entry.contains ("Payload"))
                    Add (entry);
            }
            stream.bytes.erase (stream.bytes.begin(), stream.bytes.begin() + (long) length);
        }
    }

    void Add (const juce::String& entry)
    {
        const std::lock_guard<std::mutex> hold (lock);
        log.add (entry);
    }

public:
    // Whether the virtual machine announced the nested class.
    std::atomic<bool> payloadPrepared { false };

private:
    int target;
    std::function<void()> triggerProgram;
    std::function<bool()> built;
    const int triggerAfterPackets;
    const bool holdSecondRequest;
    juce::StreamingSocket listener;
    int port = 0;
    std::map<int, juce::String> commands;
    int sentPackets = 0;
    int firstClassRequestID = -1;
    std::atomic<bool> firstClassReplySeen { false };
    std::atomic<bool> held { false };
    std::vector<juce::uint8> heldPacket;
    juce::uint32 heldSince = 0;
    std::atomic<bool> triggered { false };
    mutable std::mutex lock;
    juce::StringArray log;
    std::atomic<bool> stop { false };
    std::thread relay;
};

// One run: the program started without waiting for the debugger, the
// debugger connected through the relay, the module initialised at the
// relay's moment, then a breakpoint in the nested class's constructor and
// the module initialised again.
struct TRun
{
    // `triggerAfter` 0: the module is initialised before the debugger
    // connects; past the start-up's packets: once it is attached.
    TRun (int triggerAfter, bool holdSecond)
    {
        if (! vm.Start ("WorkerModule", FixtureClasses(), problem, 20000, false)
            || ! vm.WaitForOutput ("module host ready", 20000))
        {
            problem << vm.GetOutput();
            return;
        }
        if (triggerAfter == 0 && (! vm.SendLine ("initialize") || ! vm.WaitForOutput ("payload built")))
        {
            problem << "the module did not start: " << vm.GetOutput();
            return;
        }
        relay = std::make_unique<TStartupRelay> (
            vm.GetPort(), [this] { vm.SendLine ("initialize"); },
            [this] { return relay->payloadPrepared || vm.GetOutput().contains ("payload built"); }, triggerAfter,
            holdSecond);
        comm.AddListener (&events);
        comm.SetPort (relay->GetPort());
        comm.startThread();
        if (! WaitForAttach (comm, 20000))
            problem = "the debugger did not attach: " + vm.GetOutput();
        else if (triggerAfter != 0)
            relay->TriggerOnce();
    }

    ~TRun()
    {
        comm.StopThreads (2000);
        comm.RemoveListener (&events);
        relay.reset();
    }

    // How often the debugger lists the class.
    int TimesKnown()
    {
        const juce::ScopedLock hold (comm.commLock);
        int times = 0;
        for (auto* record : comm.loadedClasses)
            times += record->signature == payloadSignature ? 1 : 0;
        return times;
    }

    juce::String problem;
    TDebuggeeVM vm;
    std::unique_ptr<TStartupRelay> relay;
    CDebugComm comm;
    TEventRecorder events;
};

// The stop in the constructor, with every frame of its stack named. The
// class's first construction may already stop there, when the breakpoint
// stands before it runs; otherwise the module is initialised again.
void ExpectStopInPayload (TRun& run, const juce::String& where)
{
    run.comm.QueueRequest (std::make_unique<TBreakpointRequest> (payloadSignature, PayloadInitLine(), true));
    ASSERT_TRUE (WaitUntil ([&] { return ! run.comm.HasQueuedRequests(); })) << where;
    ASSERT_TRUE (WaitUntil ([&] {
        return run.events.Count ("hit") > 0 || run.vm.GetOutput().contains ("payload built");
    })) << where << "\n" << run.relay->GetLog().joinIntoString ("\n") << run.vm.GetOutput();
    if (run.events.Count ("hit") == 0)
        ASSERT_TRUE (run.vm.SendLine ("initialize")) << where;

    TEventRecorder::TEvent hit;
    ASSERT_TRUE (run.events.Next ("hit", hit, 10000)) << where << "\n" << run.relay->GetLog().joinIntoString ("\n");
    TCallStack stack;
    ASSERT_TRUE (run.comm.GetCallStack (hit.location.threadID, stack, 5000)) << where;
    ASSERT_GE (stack.frames.size(), 2) << where;
    EXPECT_EQ (stack.frames[0]->locationText, "WorkerModule$Payload.<init>, line " + juce::String (PayloadInitLine() + 1))
        << where;
    juce::StringArray texts;
    for (auto* frame : stack.frames)
        texts.add (frame->locationText);
    EXPECT_FALSE (texts.contains ("[unknown]")) << where << ": " << texts.joinIntoString (" | ");
}
} // namespace

// The class-prepare request goes out before the loaded classes are asked for:
// a class prepared between the two answers comes as an event, is known once
// although the list names it too, and its constructor's breakpoint stops.
TEST (JdwpStartupClasses, AClassPreparedBetweenTheStartUpRequestsIsKnownOnce)
{
    LogCapture log;
    TRun run (-1, true);
    ASSERT_TRUE (run.problem.isEmpty()) << run.problem;

    // The held request goes on once the class is built.
    EXPECT_TRUE (WaitUntil ([&] { return run.relay->IndexOf ("-> 15/1 kind 8") >= 0 && run.relay->IndexOf ("-> 1/3") >= 0; }));
    const auto packets = run.relay->GetLog();
    EXPECT_TRUE (run.relay->HeldTheSecondRequest()) << packets.joinIntoString ("\n");
    const int classPrepare = run.relay->IndexOf ("-> 15/1 kind 8");
    const int allClasses = run.relay->IndexOf ("-> 1/3");
    ASSERT_GE (classPrepare, 0) << packets.joinIntoString ("\n");
    EXPECT_LT (classPrepare, allClasses) << packets.joinIntoString ("\n");
    // Prepared after the request stood and before the list was asked for.
    EXPECT_TRUE (WaitUntil ([&] { return run.relay->payloadPrepared.load(); }));
    const int prepared = run.relay->IndexOf (juce::String ("<- event 8 ") + payloadSignature);
    EXPECT_GT (prepared, classPrepare) << packets.joinIntoString ("\n");
    EXPECT_LT (prepared, allClasses) << packets.joinIntoString ("\n");

    EXPECT_TRUE (WaitUntil ([&] { return run.TimesKnown() == 1; })) << run.TimesKnown();
    ExpectStopInPayload (run, "held start-up");
    EXPECT_FALSE (log.Contains (juce::String ("Couldn't add breakpoint for class ") + payloadSignature));
    EXPECT_EQ (run.TimesKnown(), 1);
}

// Twenty-one connections, the module initialised at a different moment of
// the start-up each time: before the debugger's first packet, after each
// start-up request, between the two about classes, and once attached. The
// breakpoint stops every time.
TEST (JdwpStartupClasses, TheConstructorBreakpointStopsWhereverTheClassIsFirstUsed)
{
    constexpr int runs = 21;
    for (int i = 0; i < runs; ++i)
    {
        // The start-up sends four packets: sizes, version and the two
        // about classes; 5 is once it is attached, 6 between the two about
        // classes, with the second held while the class is built.
        const int moment = i % 7;
        const auto where = "run " + juce::String (i) + ", initialised at moment " + juce::String (moment);
        auto run = moment == 6 ? std::make_unique<TRun> (-1, true) : std::make_unique<TRun> (moment, false);
        ASSERT_TRUE (run->problem.isEmpty()) << where << ": " << run->problem;
        ExpectStopInPayload (*run, where);
        EXPECT_EQ (run->TimesKnown(), 1) << where;
        if (HasFailure())
            return;
    }
}

// A class defined again in a loader of its own (a new build of a module) is
// the one its signature finds from then on: announced while the debugger is
// connected, and listed to a debugger that connects afterwards.
TEST (JdwpStartupClasses, TheLatestDefinitionOfAClassIsTheOneItsSignatureFinds)
{
    TDebugSession session ("TwoLoaders");
    ASSERT_TRUE (session.IsReady()) << session.problem;
    auto& comm = session.comm;

    // The class of the object the program holds as its newest.
    auto newestType = [&comm]
    {
        TLoadedClass program;
        if (! comm.FindLoadedClass ("LTwoLoaders;", program))
            return TJdwpID (0);
        juce::OwnedArray<CJavaVariable> fields;
        comm.GetVariablesForClass (program.typeID, fields, false, 1);
        TJdwpID type = 0;
        for (auto* field : fields)
            if (field->fieldName == "newest" && comm.GetValueOfStaticVariable (program.typeID, *field))
                comm.GetReferenceIDFromObjectID (field->objectID, type);
        return type;
    };
    auto found = [&comm]
    {
        TLoadedClass rebuilt;
        return comm.FindLoadedClass ("LRebuilt;", rebuilt) ? rebuilt.typeID : TJdwpID (0);
    };
    auto definitions = [&comm]
    {
        const juce::ScopedLock hold (comm.commLock);
        int count = 0;
        for (auto* loaded : comm.loadedClasses)
            count += loaded->signature == "LRebuilt;" ? 1 : 0;
        return count;
    };

    comm.Resume();
    ASSERT_TRUE (session.vm.WaitForOutput ("first build")) << session.vm.GetOutput();
    ASSERT_TRUE (WaitUntil ([&] { return definitions() == 1; })) << definitions() << session.vm.GetOutput();
    ASSERT_TRUE (session.vm.SendLine ("again"));
    ASSERT_TRUE (session.vm.WaitForOutput ("second build true"));
    ASSERT_TRUE (WaitUntil ([&] { return definitions() == 2; }));
    const auto second = newestType();
    ASSERT_NE (second, 0u);
    EXPECT_EQ (found(), second);

    // A debugger that connects now gets both in the machine's own order. The
    // agent listens again after the first one left, on a port of its choice.
    comm.StopThreads (2000);
    const juce::String listening ("Listening for transport dt_socket at address: ");
    ASSERT_TRUE (WaitUntil ([&] { return session.vm.GetOutput().indexOf (listening) != session.vm.GetOutput().lastIndexOf (listening); }))
        << session.vm.GetOutput();
    comm.SetPort (session.vm.GetOutput().fromLastOccurrenceOf (listening, false, false).getIntValue());
    comm.startThread();
    ASSERT_TRUE (WaitForAttach (comm, 20000));
    ASSERT_EQ (definitions(), 2);
    const auto listed = newestType();
    ASSERT_NE (listed, 0u);
    EXPECT_EQ (found(), listed);
}
