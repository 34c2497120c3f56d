/*
 * Runs one debugger connection over the Java Debug Wire Protocol, from the handshake to the end of
 * the session. The debugger's thread connects, learns the id widths, then loops: it waits for data
 * without a lock, reads and handles each packet under commLock, and works off queued edits in
 * between. Other threads make their own exchanges under the same lock, so whichever thread is
 * reading may have to handle packets meant for someone else. A list of pending replies, keyed by
 * packet id, sorts out who gets what. The attached flag gates sending and reading, and EndSession
 * is the common way to clear it.
 */
#include "debugger/CDebugComm.h"
#include "debugger/CDebugInfoUpdater.h"

#include "services/TimeStampLogger.h"
#include "services/CAutoCriticalSection.h"

#include <poll.h>
#include <sys/socket.h>

namespace
{
// The array holds 15 bytes with its terminating zero, but only the 14 characters go over the wire
// and are compared.
const char handshakeText[] = "JDWP-Handshake";
constexpr int handshakeSize = 14;

// Whether the socket is ready within the time for reading (data or its
// end) or for writing: 1 ready, 0 not yet, -1 unusable.
int WaitReady (int handle, bool forReading, int timeoutMs)
{
    if (handle < 0)
        return -1;
    pollfd entry { handle, (short) (forReading ? POLLIN : POLLOUT), 0 };
    // A negative time would make poll wait without limit, so it is raised to 0, which only looks.
    const int result = ::poll (&entry, 1, juce::jmax (0, timeoutMs));
    // A signal that interrupts the wait counts as not ready yet, not as a broken socket.
    if (result < 0)
        return errno == EINTR ? 0 : -1;
    if (result == 0)
        return 0;
    // A hang-up or error also counts as readable: data sent before the close can still be read,
    // and the recv that follows then reports the end.
    if (forReading)
        return (entry.revents & (POLLIN | POLLHUP | POLLERR)) != 0 ? 1 : -1;
    // For writing, a hang-up or error outweighs POLLOUT, since bytes sent to a closed peer would
    // be lost.
    return (entry.revents & POLLOUT) != 0 && (entry.revents & (POLLERR | POLLHUP)) == 0 ? 1 : -1;
}

int WaitReadable (int handle, int timeoutMs) { return WaitReady (handle, true, timeoutMs); }
int WaitWritable (int handle, int timeoutMs) { return WaitReady (handle, false, timeoutMs); }

// Bytes received without waiting: > 0 read, 0 the peer closed, -1 nothing
// there yet, -2 broken.
int ReceiveSome (int handle, void* buffer, int size)
{
    // MSG_DONTWAIT keeps this from blocking even when an earlier poll said there was data. The
    // size must be above 0: a recv of 0 bytes returns 0, which reads here as a closed peer.
    const auto n = ::recv (handle, buffer, (size_t) size, MSG_DONTWAIT);
    if (n > 0)
        return (int) n;
    if (n == 0)
        return 0;
    return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? -1 : -2;
}

// Reads exactly `size` bytes, waiting at most `gapMs` for each piece; the
// count read (less than `size` when the peer closed or went quiet).
int ReceiveAll (int handle, juce::uint8* buffer, int size, int gapMs, bool& peerClosed)
{
    int got = 0;
    peerClosed = false;
    while (got < size)
    {
        // The time limit starts anew for each piece: with gapMs 1000, four bytes that come 900 ms
        // apart are read in full after 3.6 seconds.
        const int ready = WaitReadable (handle, gapMs);
        // Silence leaves peerClosed false, which is how the caller tells it from a closed or
        // broken connection.
        if (ready == 0)
            break;
        const int n = ready < 0 ? -2 : ReceiveSome (handle, buffer + got, size - got);
        if (n == 0 || n == -2)
        {
            peerClosed = true;
            break;
        }
        // An n of -1 means nothing was there after all, and the loop goes back to waiting.
        if (n > 0)
            got += n;
    }
    return got;
}

juce::uint32 BigEndian32 (const juce::uint8* b) noexcept
{
    // The bytes 0, 0, 1, 4 give 260. The casts come before the shifts because a first byte of 128
    // or more, shifted as an int, would run into the sign bit.
    return ((juce::uint32) b[0] << 24) | ((juce::uint32) b[1] << 16) | ((juce::uint32) b[2] << 8) | b[3];
}
} // namespace

CDebugComm::CDebugComm (CGlobalsServer* server)
    : juce::Thread ("debugCommThread"), CGlobalsClient (server),
      updater (std::make_unique<CDebugInfoUpdater> (*this))
{
}

CDebugComm::~CDebugComm()
{
    // Set before anything is stopped, so that an EndSession during the teardown no longer
    // broadcasts the end of the session.
    shuttingDown = true;
    StopUpdater (2000);
    // The thread must be gone before the state below is emptied and the socket deleted, because
    // its loop uses both.
    StopThreads (5000);
    ResetConnectionState();

    // The order of locks is commLock first, then requestQueueLock or socketHandleLock inside it.
    // Taking them the other way round elsewhere could deadlock.
    const juce::ScopedLock hold (commLock);
    classInfos.clear();
    libraryClassInfos.clear();
    {
        const juce::ScopedLock queued (requestQueueLock);
        incomingRequests.clear();
    }
    deferredRequests.clear();

    const juce::ScopedLock handleHold (socketHandleLock);
    socket.reset();
}

void CDebugComm::AddListener (Listener* listener)
{
    // CallListeners copies the list under this lock and calls out without it, so a listener may
    // add or remove listeners from inside its callback.
    const juce::ScopedLock hold (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

void CDebugComm::RemoveListener (Listener* listener)
{
    const juce::ScopedLock hold (listenerLock);
    listeners.removeAllInstancesOf (listener);
}

//==============================================================================
bool CDebugComm::InitializeDebugSocket()
{
    // The connection is made on a local socket, so socketHandleLock is not held during the up to
    // 3000 ms that connect may take.
    auto fresh = std::make_unique<juce::StreamingSocket>();
    if (! fresh->connect ("127.0.0.1", jdwpPort, 3000))
    {
        LogLine ("InitializeDebugSocket: couldn't connect to JVM socket!");
        return false;
    }
    {
        const juce::ScopedLock handleHold (socketHandleLock);
        socket = std::move (fresh);
    }
    LogLine ("InitializeDebugSocket: bind to JVM socket returns 1");

    const int handle = socket->getRawSocketHandle();
    if (WaitWritable (handle, 1000) != 1)
    {
        LogLine ("InitializeDebugSocket: failure, socket not ready for writing");
        return false;
    }

    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // would by default end the whole process.
    const auto sent = ::send (handle, handshakeText, handshakeSize, MSG_NOSIGNAL);
    LogLine ("Sending handshake, wrote " + juce::String ((int) sent) + " bytes");
    if (sent != handshakeSize)
        return false;

    if (WaitReadable (handle, 1000) != 1)
    {
        const juce::String message ("InitializeDebugSocket: failure, socket not ready for reading");
        LogLine (message);
        PostOutputPaneMessage ("Debugger: the virtual machine did not answer the handshake within 1000 ms");
        return false;
    }

    // The extra zero byte ends the text for the log line below, however the 14 bytes arrive.
    char reply[handshakeSize + 1] {};
    int got = 0;
    const auto started = juce::Time::getMillisecondCounter();
    while (got < handshakeSize)
    {
        // Asks for no more than the rest of the handshake: the agent may send its first packet
        // right behind it, and those bytes must stay in the socket for ReadFromSocket.
        const int n = ReceiveSome (handle, reply + got, handshakeSize - got);
        if (n > 0)
            got += n;
        LogLine ("Waiting for handshake: read returns " + juce::String (n) + ", total so far: " + juce::String (got)
                 + ", isConnected returns " + juce::String (socket->isConnected() ? 1 : 0) + ", port "
                 + juce::String (jdwpPort));

        if (n == 0 || n == -2)
        {
            LogLine ("InitializeDebugSocket: the virtual machine closed the connection during the handshake");
            return false;
        }
        if (got >= handshakeSize)
            break;
        // The unsigned difference stays right when the millisecond counter wraps: from 4294967000
        // to 1704 is 2000.
        if (juce::Time::getMillisecondCounter() - started >= 2000)
        {
            LogLine ("InitializeDebugSocket: no handshake reply within 2000 ms");
            PostOutputPaneMessage ("Debugger: the virtual machine did not answer the handshake within 2000 ms");
            return false;
        }
        // The result is ignored on purpose: this wait only keeps the loop from spinning, and the
        // next ReceiveSome finds out about data, silence or a close.
        WaitReadable (handle, 100);
    }

    LogLine ("Handshake reply was <" + juce::String (reply) + ">");
    if (std::memcmp (reply, handshakeText, handshakeSize) != 0)
    {
        LogLine ("InitializeDebugSocket: wrong handshake reply");
        PostOutputPaneMessage ("Debugger: the program on port " + juce::String (jdwpPort) + " is no Java debugger agent");
        return false;
    }
    return true;
}

bool CDebugComm::GetIDSizes()
{
    CAutoCriticalSection hold (&commLock, {}, 60000);
    // Set 1, command 7 is VirtualMachine.IDSizes. Ids in JDWP packets have the widths the machine
    // names here, so run asks this before any request that carries an id.
    TJdwpCommand command (1, 7, 0);
    TJdwpMessage reply;
    if (! SendAndWait (command, reply, ltGetIDSizes, "GetIDSizes", 2000, {},
                       { "SendMessage: Request ID sizes failed", "GetIDSizes: send message falied" }))
        return false;

    // All five widths are read before any is stored, so a reply that is too short leaves
    // JdwpIDSizes as it was.
    juce::int32 sizes[5] {};
    for (auto& size : sizes)
        if (! reply.ReadInt (size))
            return false;

    JdwpIDSizes.fieldIDSize = sizes[0];
    JdwpIDSizes.methodIDSize = sizes[1];
    JdwpIDSizes.objectIDSize = sizes[2];
    JdwpIDSizes.referenceTypeIDSize = sizes[3];
    JdwpIDSizes.frameIDSize = sizes[4];

    LogLine ("GetIDSizes: field ID size = " + juce::String (sizes[0]));
    LogLine ("GetIDSizes: method ID size = " + juce::String (sizes[1]));
    LogLine ("GetIDSizes: object ID size = " + juce::String (sizes[2]));
    LogLine ("GetIDSizes: ref type ID size = " + juce::String (sizes[3]));
    LogLine ("GetIDSizes: frame ID size = " + juce::String (sizes[4]));
    return true;
}

juce::String CDebugComm::GetJDWPVersion()
{
    // Set 1, command 1 is VirtualMachine.Version. The description is the first field of the reply
    // and the others stay unread.
    TJdwpCommand command (1, 1, 0);
    TJdwpMessage reply;
    juce::String description;
    if (SendAndWait (command, reply, ltGetJDWPVersion, "GetJDWPVersion"))
        reply.ReadString (description);
    return description;
}

//==============================================================================
void CDebugComm::run()
{
    // Ids and caches of an earlier session mean nothing to a new virtual machine, so they go
    // before the connection is made.
    ResetConnectionState();
    if (! InitializeDebugSocket())
    {
        // No reason is passed because the failure was logged where it happened. As attached is
        // still false, this closes the socket and broadcasts nothing.
        EndSession ({});
        return;
    }

    {
        // Held over the whole setup, so that a request of another thread gets in only after the id
        // widths are known and the classes are listed.
        CAutoCriticalSection hold (&commLock, {}, 60000);
        // Has to come before GetIDSizes: SendMessage and ReadNextMessage refuse to work while
        // attached is false.
        attached = true;
        if (! GetIDSizes())
        {
            EndSession ("Debugger: the virtual machine did not tell its id sizes");
            return;
        }
        LogLine ("JDWP Version " + GetJDWPVersion());
        // The class-prepare request stands before the loaded classes are
        // listed: a class prepared between the two then comes as an event
        // (the other order would miss it for the whole session). A class
        // both listed and announced is kept once.
        RequestClassLoadNotification();
        RequestThreadDeathNotification();
        GetAllClassIDs();
    }

    while (! threadShouldExit() && attached)
    {
        // The wait for the next packet holds no lock: a request of another
        // thread goes out at once instead of waiting for this read's time-out.
        bool anyPacket = false;
        if (WaitForIncoming (idleReadWaitMs))
        {
            TJdwpMessage message;
            for (;;)
            {
                // A packet is handled under the hold it was read with: a
                // thread waiting for its own reply reads the packets after it
                // only once this one is told, so the listeners hear of
                // replies and events in the order they came.
                {
                    CAutoCriticalSection hold (&commLock, {}, 60000);
                    if (threadShouldExit() || ! ReadNextMessage (message, 0))
                        break;
                    anyPacket = true;
                    ProcessMessage (message);
                }
                // Runs after each packet and outside the hold above, so a long burst of events
                // does not keep the breakpoint edits waiting.
                ProcessQueuedRequests();
            }
        }
        // Without a packet the inner loop never reached its own call, so the edits are worked off
        // here, about every idleReadWaitMs when the connection is quiet.
        if (! anyPacket && attached)
            ProcessQueuedRequests();
    }

    CAutoCriticalSection hold (&commLock, {}, 60000);
    // Still attached here means the thread was asked to stop, so the machine is told goodbye while
    // the socket is open. A session that ended by itself has been through EndSession already.
    if (attached)
    {
        Dispose();
        EndSession ({});
        LogLine ("Closed socket");
    }
}

bool CDebugComm::WaitForIncoming (int timeoutMs)
{
    int handle = -1;
    {
        const juce::ScopedLock handleHold (socketHandleLock);
        // Without a socket the answer is true, so that the caller goes on to ReadNextMessage,
        // which finds the connection closed and ends the session instead of waiting forever.
        if (socket == nullptr)
            return true;
        handle = socket->getRawSocketHandle();
    }
    // A broken socket counts as readable: the read under the lock finds out.
    return handle < 0 || WaitReadable (handle, timeoutMs) != 0;
}

void CDebugComm::EndSession (const juce::String& reason)
{
    CAutoCriticalSection hold (&commLock, {}, 60000);
    // The exchange lets just one call per session see true, so the end is broadcast once even when
    // a failed send and the thread's own exit both come here.
    const bool wasUp = attached.exchange (false);
    {
        const juce::ScopedLock handleHold (socketHandleLock);
        // The socket is closed but not deleted, so code further up the call stack can still use
        // the pointer. The handle lock keeps StopThreads from shutting down a handle number that
        // was just released.
        if (socket != nullptr)
            socket->close();
    }
    runState = runStateRunning;

    if (reason.isNotEmpty())
    {
        LogLine (reason);
        PostOutputPaneMessage (reason);
    }
    if (wasUp && ! shuttingDown)
        sendActionMessage ("debugger session ended");
}

void CDebugComm::StopThreads (int timeoutMs)
{
    // The updater goes first, while the debugger's thread still runs. This method must not be
    // called on either of those threads, which would then wait for itself.
    if (IsUpdaterRunning())
        StopUpdater (2000);
    if (! isThreadRunning())
        return;

    signalThreadShouldExit();
    notify();

    // A thread in its loop says goodbye within a read's time-out; one stuck in
    // a long exchange is woken by shutting the socket down under it.
    if (! waitForThreadToExit (juce::jmax (0, timeoutMs / 2)))
    {
        LogLine ("StopThreads: the debugger thread is busy, shutting its socket down");
        {
            const juce::ScopedLock handleHold (socketHandleLock);
            // Shutting down makes a wait or read in progress return but leaves the handle open,
            // whereas closing it would let the system give the number to something else while the
            // thread still uses it.
            if (socket != nullptr && socket->getRawSocketHandle() >= 0)
                ::shutdown (socket->getRawSocketHandle(), SHUT_RDWR);
        }
        // Gets what the first wait left over: of 5000 ms each wait has 2500, of 5 ms the first has
        // 2 and this one 3.
        if (! waitForThreadToExit (juce::jmax (0, timeoutMs - timeoutMs / 2)))
        {
            LogLine ("StopThreads: still waiting for the debugger thread");
            // Waits without limit, so the call can take longer than timeoutMs. Returning earlier
            // would let the destructor free what the thread still uses.
            waitForThreadToExit (-1);
        }
    }
}

//==============================================================================
bool CDebugComm::SendMessage (TJdwpCommand& command, int replyKind, std::unique_ptr<TReplyContext> context,
                              int sendTimeoutMs)
{
    CAutoCriticalSection hold (&commLock, {}, 60000);
    if (! attached || socket == nullptr)
        return false;

    const auto& packet = command.GetPacket();
    const int handle = socket->getRawSocketHandle();
    const auto started = juce::Time::getMillisecondCounter();
    for (;;)
    {
        const int elapsed = (int) (juce::Time::getMillisecondCounter() - started);
        // Waits only for what is left of the limit: 400 ms into a limit of 1500, at most 1100
        // more. An early wake-up by a signal just goes round again.
        const int ready = WaitWritable (handle, juce::jmax (0, sendTimeoutMs - elapsed));
        if (ready == 1)
            break;
        // Nothing has been written yet, so the stream is still in step and the session may go on;
        // only this command fails.
        if (ready < 0 || elapsed >= sendTimeoutMs)
        {
            LogLine ("SendMessage fails, socket not ready");
            return false;
        }
    }

    size_t sent = 0;
    // One send may take only part of a packet, so the rest is sent from where it stopped.
    while (sent < packet.getSize())
    {
        const auto n = ::send (handle, static_cast<const char*> (packet.getData()) + sent, packet.getSize() - sent,
                               MSG_NOSIGNAL);
        if (n <= 0)
        {
            if (n < 0 && (errno == EAGAIN || errno == EINTR) && WaitWritable (handle, sendTimeoutMs) == 1)
                continue;
            break;
        }
        sent += (size_t) n;
    }

    if (sent < packet.getSize())
    {
        LogLine ("SendMessages fail, wrote " + juce::String ((juce::int64) sent) + " of "
                 + juce::String ((juce::int64) packet.getSize()) + " bytes");
        // After part of a packet the machine would take the next command's first bytes for the
        // missing rest, so the connection can't be used any more.
        EndSession ("Debugger: the connection to the virtual machine broke while sending");
        return false;
    }

    // Done only once the whole packet is out: a command that was not sent let no thread run, and
    // the cached frames still hold.
    if (LetsThreadsRun (command))
        suspendedCallStacks.clear();
    if (command.GetCommandSet() == 1 && command.GetCommand() == 14)   // VirtualMachine.DisposeObjects
        objectTypes.clear();

    // The entry is added after the send, yet no reply can slip past it, because reading a packet
    // needs commLock, which is held here. The context passes to the entry on success and is
    // destroyed with the parameter on failure.
    auto* entry = pendingReplies.add (new TPendingReply());
    entry->packetID = command.GetID();
    entry->commandSet = command.GetCommandSet();
    entry->command = command.GetCommand();
    entry->replyKind = replyKind;
    entry->context = std::move (context);
    return true;
}

bool CDebugComm::LetsThreadsRun (const TJdwpCommand& command) noexcept
{
    const int set = command.GetCommandSet(), cmd = command.GetCommand();
    // One match drops the stacks of all threads, even for a command about a single thread. That
    // costs a new reading but never shows frames that have moved on.
    return (set == 1 && cmd == 9)                       // VirtualMachine.Resume
           || (set == 11 && cmd == 3)                   // ThreadReference.Resume
           || (set == 16 && cmd == 5)                   // StackFrame.PopFrames
           || (set == 3 && (cmd == 3 || cmd == 4))      // ClassType.InvokeMethod, NewInstance
           || (set == 4 && cmd == 3)                    // InterfaceType.InvokeMethod
           || (set == 9 && cmd == 6)                    // ObjectReference.InvokeMethod
           || (set == 11 && cmd == 10);                 // ThreadReference.ForceEarlyReturn
}

int CDebugComm::SendCommand (int commandSet, int command, int replyKind)
{
    TJdwpCommand packet (commandSet, command, 0);
    return SendMessage (packet, replyKind) ? packet.GetID() : -1;
}

bool CDebugComm::SendAndWait (TJdwpCommand& command, TJdwpMessage& reply, int replyKind,
                              const juce::String& operation, int waitMs, const juce::String& errorPrefix,
                              const TExchangeFailureLines& failureLines)
{
    // Held from the send to the reply. If it were let go in between, the debugger's thread could
    // read the reply and treat it as one nobody waits for.
    CAutoCriticalSection hold (&commLock, {}, 60000);
    reply.Reset();
    if (! SendMessage (command, replyKind))
    {
        if (failureLines.sendFailed != nullptr)
            LogLine (failureLines.sendFailed);
        LogLine (operation + ": SendMessage failed");
        return false;
    }
    if (! WaitForReply (reply, command.GetID(), waitMs))
    {
        if (failureLines.noReply != nullptr)
            LogLine (failureLines.noReply);
        // When the session ended during the wait, EndSession has already written the reason, so
        // the time-out is reported only for a connection that is still up.
        if (attached)
        {
            const auto text = operation + ": no reply within " + juce::String (waitMs) + " ms";
            LogLine (text);
            PostOutputPaneMessage ("Debugger: " + text);
        }
        return false;
    }
    if (reply.GetErrorCode() != 0)
    {
        LogJdwpError (reply.GetErrorCode(), errorPrefix.isNotEmpty() ? errorPrefix : operation);
        return false;
    }
    return true;
}

bool CDebugComm::WaitForReply (TJdwpMessage& reply, int packetID, int timeoutMs)
{
    CAutoCriticalSection hold (&commLock, {}, 60000);
    // An event read here is handled here, and its listeners may ask the
    // machine something: their waits read on and may meet this reply first.
    // They keep it in its entry, where this wait finds it.
    SetReplyAwaited (packetID, true);
    for (;;)
    {
        // Looked up at the top of each round because handling the last packet may have read this
        // reply. Say this wait is for 7 and an event's listener sends 8: the inner wait reads 7
        // first, keeps it in its entry, then gets 8, and this wait finds 7 here.
        if (TakeKeptReply (packetID, reply))
            return true;
        // The time-out applies to each read, so a steady flow of events can stretch the whole wait
        // beyond it. On failure the entry stays in the list, so a late answer can still be
        // matched.
        if (! ReadNextMessage (reply, timeoutMs))
        {
            // A reply that comes later is one nobody waits for.
            SetReplyAwaited (packetID, false);
            return false;
        }

        // The check for a reply is needed besides the id: the virtual machine numbers its own
        // commands, so an event may carry the same id as our request.
        if (reply.IsReply() && reply.GetID() == packetID)
        {
            TakePendingReply (packetID);
            return true;
        }
        // Belongs to an outer wait on this thread, so it is put aside for that wait instead of
        // being handled as unclaimed.
        if (reply.IsReply() && KeepAwaitedReply (reply))
            continue;
        // May run whole exchanges of its own through the listeners. The message is also
        // overwritten by the next read, so its content means something to the caller only when
        // true is returned.
        ProcessMessage (reply);
    }
}

bool CDebugComm::ReadNextMessage (TJdwpMessage& message, int timeoutMs)
{
    CAutoCriticalSection hold (&commLock, {}, 60000);
    message.Reset();
    if (! attached)
        return false;

    // Silence leaves the session up. A closed or damaged stream ends it, since after a bad length
    // or half a packet there is no telling where the next one starts.
    switch (ReadFromSocket (message, timeoutMs))
    {
        case TReadResult::packet:   return true;
        case TReadResult::timedOut: return false;
        case TReadResult::closed:   EndSession ("Debugger: the virtual machine closed the connection"); return false;
        case TReadResult::invalid:  EndSession ("Debugger: the virtual machine sent a damaged packet; the session ends"); return false;
    }
    return false;
}

CDebugComm::TReadResult CDebugComm::ReadFromSocket (TJdwpMessage& message, int timeoutMs)
{
    message.Reset();
    if (socket == nullptr || ! socket->isConnected())
        return TReadResult::closed;

    const int handle = socket->getRawSocketHandle();
    // The caller's time-out covers only the first byte. Once a packet has begun, each further
    // piece may take up to 1000 ms, even when timeoutMs is 0.
    const int ready = WaitReadable (handle, timeoutMs);
    if (ready == 0)
        return TReadResult::timedOut;
    if (ready < 0)
        return TReadResult::closed;

    juce::uint8 lengthBytes[4] {};
    bool peerClosed = false;
    const int gotLength = ReceiveAll (handle, lengthBytes, 4, 1000, peerClosed);
    // An end right between two packets is an ordinary close; one after 1 to 3 length bytes cuts a
    // packet short and counts as damaged.
    if (gotLength == 0 && peerClosed)
        return TReadResult::closed;
    if (gotLength < 4)
    {
        LogLine ("ReadFromSocket failure: read " + juce::String (gotLength) + " of 4 length bytes");
        return TReadResult::invalid;
    }

    const auto length = BigEndian32 (lengthBytes);
    // The length counts the whole packet with its header, 11 bytes in JDWP, so a packet without
    // data says 11 and leaves 7 to read. The lower bound keeps the rest from going negative, the
    // upper one keeps a nonsense length from claiming huge memory.
    if (length < (juce::uint32) jdwpHeaderSize || length > (juce::uint32) jdwpMaxPacketSize)
    {
        LogLine ("ReadFromSocket failure: invalid packet length " + juce::String ((juce::int64) length));
        return TReadResult::invalid;
    }

    juce::HeapBlock<juce::uint8> buffer ((size_t) length, true);
    // The length bytes were already taken from the socket and are put back in front, as SetPacket
    // gets the packet from its first byte.
    std::memcpy (buffer.get(), lengthBytes, 4);
    const int rest = (int) length - 4;
    const int got = ReceiveAll (handle, buffer.get() + 4, rest, 1000, peerClosed);
    if (got < rest)
    {
        LogLine ("ReadFromSocket failure: read " + juce::String (got) + " of " + juce::String ((juce::int64) length)
                 + " bytes");
        return TReadResult::invalid;
    }

    return message.SetPacket (buffer.get(), length) ? TReadResult::packet : TReadResult::invalid;
}

void CDebugComm::ProcessMessage (TJdwpMessage& message)
{
    if (message.IsReply())
    {
        ProcessReply (message);
        return;
    }

    LogLine ("ProcessMessage: received command message, set = " + juce::String (message.GetCommandSet())
             + ", command = " + juce::String (message.GetCommand()));
    // Set 64, command 100 is Event.Composite. Other commands end here with just the log line
    // above.
    if (message.GetCommandSet() != 64 || message.GetCommand() != 100)
        return;

    juce::uint8 suspendPolicy = 0;
    juce::int32 count = 0;
    // The body starts with the suspend policy and the number of events. HandleComposite reads on
    // from there, so these two must be taken first and in this order.
    if (! message.ReadByte (suspendPolicy) || ! message.ReadInt (count))
        return;
    HandleComposite (message, count, suspendPolicy);
}

//==============================================================================
std::unique_ptr<TPendingReply> CDebugComm::TakePendingReply (int packetID)
{
    CAutoCriticalSection hold (&commLock, {}, 60000);
    // removeAndReturn gives the entry up without deleting it, so the caller owns it and its
    // context. WaitForReply drops the result, which destroys both.
    for (int i = 0; i < pendingReplies.size(); ++i)
        if (auto* entry = pendingReplies.getUnchecked (i); entry != nullptr && entry->packetID == packetID)
            return std::unique_ptr<TPendingReply> (pendingReplies.removeAndReturn (i));
    return {};
}

void CDebugComm::SetReplyAwaited (int packetID, bool awaited)
{
    CAutoCriticalSection hold (&commLock, {}, 60000);
    for (auto* entry : pendingReplies)
        if (entry != nullptr && entry->packetID == packetID)
            entry->awaited = awaited;
}

bool CDebugComm::KeepAwaitedReply (const TJdwpMessage& reply)
{
    CAutoCriticalSection hold (&commLock, {}, 60000);
    for (auto* entry : pendingReplies)
        if (entry != nullptr && entry->packetID == reply.GetID())
        {
            // Unawaited replies, and a second one for the same id, are turned down and go on to
            // ProcessMessage.
            if (! entry->awaited || entry->kept != nullptr)
                return false;
            // A copy is needed because the caller reads its next packet into the same message.
            entry->kept = std::make_unique<TJdwpMessage> (reply);
            return true;
        }
    return false;
}

bool CDebugComm::TakeKeptReply (int packetID, TJdwpMessage& reply)
{
    CAutoCriticalSection hold (&commLock, {}, 60000);
    for (int i = 0; i < pendingReplies.size(); ++i)
        if (auto* entry = pendingReplies.getUnchecked (i); entry != nullptr && entry->packetID == packetID)
        {
            // The entry stays in the list while its reply is still on the way, so that it can be
            // matched later.
            if (entry->kept == nullptr)
                return false;
            // Copied out first, because removing the entry deletes the kept message with it.
            reply = *entry->kept;
            pendingReplies.remove (i);
            return true;
        }
    return false;
}

void CDebugComm::ClearPendingReplies()
{
    CAutoCriticalSection hold (&commLock, {}, 60000);
    pendingReplies.clear();
}

int CDebugComm::GetPendingReplyCount() const
{
    const juce::ScopedLock hold (commLock);
    // Also counts requests whose wait ran out, since WaitForReply leaves their entries in the
    // list.
    return pendingReplies.size();
}

void CDebugComm::ResetConnectionState()
{
    CAutoCriticalSection hold (&commLock, {}, 60000);
    ClearPendingReplies();
    ClearLoadedClasses();
    activeBreakpoints.clear();
    stepRequestIDs.clear();
    clearedStepRequestIDs.clear();
    removedBreakpointRequestIDs.clear();
    // A thread id of 0 and a request id of -1 mean that no step is under way.
    steppingThreadID = 0;
    steppingRequestID = -1;
    steppingThreadName.clear();
    DropQueuedCallStackRequests();
    suspendedCallStacks.clear();
    objectTypes.clear();
    threads.DeleteAll();
    // Both caches are keyed by ids that hold for one virtual machine only; the next one may use
    // the same number for another class.
    methodCache.clear();
    lineTableCache.clear();
    currentThreadID = 0;
    currentLocation.Reset();
    runState = runStateRunning;
}

//==============================================================================
bool GetClassIDFromReferenceTypeID (CDebugComm* debugger, const TJdwpID* referenceTypeID, TJdwpID& classID)
{
    // Id 0 is the protocol's null id, so it is turned away without an exchange, and classID stays
    // as it was.
    if (debugger == nullptr || referenceTypeID == nullptr || *referenceTypeID == 0)
        return false;

    // The call is virtual, so a subclass of CDebugComm can answer it without a connection.
    return debugger->RequestClassObject (*referenceTypeID, classID);
}
