/*
 * Reads threads and their call stacks over JDWP and answers lookups in the shared thread list, all
 * under commLock. GetCallStack first looks in suspendedCallStacks, then asks the virtual machine
 * and waits a limited time. A request that runs out of time is queued, and
 * ProcessLateCallStackReply later pairs the answer with its thread and tells the listeners. The
 * GetCachedCallStack overloads find a thread by JDWP ID or by Uuid and fetch its stack through
 * GetCallStack when none is valid yet.
 */
#include "debugger/CDebugComm.h"

#include "services/TimeStampLogger.h"
#include "services/CAutoCriticalSection.h"

namespace
{
    // Tolerates null entries, so callers can walk the thread list without a check of their own.
    bool IsThread (const TThreadEntry* entry, const TJdwpID& threadID)
    {
        return entry != nullptr && SameJdwpID (entry->threadID, threadID, TJdwpIDKind::object);
    }
}

bool CDebugComm::GetThreadIDs (juce::Array<TThreadEntry*>& list, bool clearFirst)
{
    // Held until the method returns, so the waits for the thread names also happen under the lock.
    CAutoCriticalSection hold (&commLock, {}, 60000);
    // The entries are deleted here, so no pointer to one may be kept across this call. Clearing
    // comes before the query, so a failed query leaves the list empty. Without clearFirst, new
    // entries are appended with no check for duplicates.
    if (clearFirst)
    {
        for (auto* entry : list)
            delete entry;
        list.clear();
    }

    TJdwpCommand command (1, 4, 0);
    TJdwpMessage reply;
    if (! QueryExchange (command, reply, ltGetThreadIDs,
                         { "Get thread IDs SendMessage failed", "Get thread IDs: no reply received", "Get thread IDs" }))
        return false;

    juce::int32 count = 0;
    if (! reply.ReadInt (count))
    {
        LogLine ("Get thread IDs: reply has invalid length");
        return false;
    }

    juce::Array<TJdwpID> ids;
    for (int i = 0; i < count; ++i)
    {
        TJdwpID threadID = 0;
        // A reply that ends early keeps what was read: a count of 5 with only 3 readable IDs goes
        // on with 3 threads.
        if (! reply.ReadID (threadID, TJdwpIDKind::object))
            break;
        ids.add (threadID);
    }

    // The names are asked only once the whole reply is read, all of them
    // before the first answer is awaited: the virtual machine answers in the
    // order it was asked, so one wait serves every thread.
    std::vector<int> packetIDs;
    for (const auto& threadID : ids)
    {
        int packetID = -1;
        if (! IsNullJdwpID (&threadID, TJdwpIDKind::object))
        {
            TJdwpCommand ask (11, 1);
            ask.WriteID (threadID, TJdwpIDKind::object);
            if (SendMessage (ask, ltGetThreadName))
            {
                packetID = ask.GetID();
                SetReplyAwaited (packetID, true);
            }
            else
                LogLine ("GetThreadName SendMessage failed");
        }
        // Pushed for skipped threads too, so that both arrays share an index. IDs A, null, B might
        // give packet IDs 7, -1, 8, and the loop below passes over the -1.
        packetIDs.push_back (packetID);
    }
    for (int i = 0; i < ids.size(); ++i)
    {
        if (packetIDs[(size_t) i] < 0)
            continue;
        TJdwpMessage reply;
        if (! WaitForReply (reply, packetIDs[(size_t) i], 2000) || reply.GetSize() < jdwpHeaderSize)
        {
            LogLine ("Get thread name: no reply received");
            if (IsAttached())
                PostOutputPaneMessage ("Debugger: Get thread name: no reply received within 2000 ms");
            continue;
        }
        if (reply.GetErrorCode() != 0)
        {
            LogJdwpError (reply.GetErrorCode(), "Get thread name");
            continue;
        }
        // A reply too short for its string leaves the thread out of the lists
        // for want of a name.
        juce::String name;
        if (! reply.ReadString (name) || name.isEmpty())
            continue;
        auto* entry = new TThreadEntry();
        entry->name = name;
        entry->threadID = ids.getReference (i);
        list.add (entry);
    }
    // True means that the thread IDs were read. Threads whose name could not be fetched are
    // missing from the list.
    return true;
}

bool CDebugComm::GetCallStack (const TJdwpID& threadID, TCallStack& callStack, int waitMs)
{
    if (IsNullJdwpID (&threadID, TJdwpIDKind::object))
        return false;
    // A valid stack is returned as it is, without comparing its threadID, so a caller must clear
    // the object before reusing it for another thread.
    if (callStack.bValid)
        return true;

    callStack.Clear();
    callStack.threadID = threadID;

    CAutoCriticalSection hold (&commLock, "GetCallStack", 2000);
    if (const auto kept = suspendedCallStacks.find (threadID); kept != suspendedCallStacks.end())
    {
        callStack = kept->second;
        return true;
    }
    TJdwpCommand command (11, 6);
    command.WriteID (threadID, TJdwpIDKind::object);
    // Start frame 0 with length -1 asks for all frames of the thread.
    command.WriteInt (0);
    command.WriteInt (-1);
    if (! isThreadRunning() || ! IsAttached() || ! SendMessage (command, ltGetCallStack, {}, 1500))
    {
        LogLine ("GetCallStack SendMessage failed");
        return false;
    }

    const auto started = juce::Time::getMillisecondCounter();
    TJdwpMessage reply;
    if (! WaitForReply (reply, command.GetID(), waitMs) || reply.GetSize() < jdwpHeaderSize)
    {
        LogLine ("GetCallStack: no timely reply received, thread = " + FormatJdwpID (&threadID) + ", queueing");
        // The packet ID is the only link from a late reply back to its thread, so both are stored.
        // The caller gets false now and hears through OnCallStackReceived if the answer still
        // comes.
        if (IsAttached())
            queuedCallStackRequests.add (new TQueuedCallStackRequest { command.GetID(), threadID });
        return false;
    }
    if (reply.GetErrorCode() != 0)
    {
        LogJdwpError (reply.GetErrorCode(), "GetCallStack");
        return false;
    }

    // Unsigned subtraction stays right when the counter wraps: started at 4294967290 and read
    // again at 10, it gives 16 ms.
    LogLine ("GetCallStack: wait for reply took " + juce::String ((int) (juce::Time::getMillisecondCounter() - started)) + " ms");
    if (! ProcessCallStackReply (reply, threadID, &callStack))
        return false;
    // Only a stack that was parsed successfully is kept; after a failure the next call asks again.
    suspendedCallStacks[threadID] = callStack;
    return true;
}

void CDebugComm::ProcessLateCallStackReply (TJdwpMessage& reply)
{
    CAutoCriticalSection hold (&commLock, "ProcessMessageReply:ltGetCallStack", 1000);
    int index = -1;
    for (int i = 0; i < queuedCallStackRequests.size(); ++i)
        if (queuedCallStackRequests.getUnchecked (i)->packetID == reply.GetID())
        {
            index = i;
            break;
        }
    if (index < 0)
        return;   // asked before a resume, or never queued: stale

    // Copied before the removal because the ID is still needed below, when the queue entry is
    // gone.
    const auto threadID = queuedCallStackRequests.getUnchecked (index)->threadID;
    queuedCallStackRequests.remove (index);

    if (reply.GetErrorCode() != 0)
        LogJdwpError (reply.GetErrorCode(), "GetCallStack");
    else
        ProcessCallStackReply (reply, threadID, nullptr);

    // Sent after an error as well, so a listener must not take it as proof of a usable stack. It
    // runs while commLock is held.
    CallListeners ([&] (Listener& l) { l.OnCallStackReceived (threadID); });
}

void CDebugComm::DropQueuedCallStackRequests()
{
    CAutoCriticalSection hold (&commLock, {}, 60000);
    // Answers to the dropped requests may still arrive; ProcessLateCallStackReply then finds no
    // match and ignores them.
    queuedCallStackRequests.clear();
}

bool CDebugComm::GetCachedCallStack (const TJdwpID& threadID, TCallStack& out)
{
    if (IsNullJdwpID (&threadID, TJdwpIDKind::object))
        return false;

    CAutoCriticalSection hold (&commLock, "GetCachedCallStack", 2000);
    for (auto* entry : threads)
        if (IsThread (entry, threadID))
            return CopyCachedCallStack (*entry, out);
    return false;
}

bool CDebugComm::GetCachedCallStack (const juce::Uuid& threadUuid, TCallStack& out, TJdwpID* outThreadID)
{
    if (threadUuid.isNull())
        return false;

    CAutoCriticalSection hold (&commLock, "GetCachedCallStack", 2000);
    for (auto* entry : threads)
        if (entry != nullptr && entry->id == threadUuid)
        {
            // Set as soon as the thread is found, whether or not a valid stack follows. It stays
            // untouched when the result is false.
            if (outThreadID != nullptr)
                *outThreadID = entry->threadID;
            return CopyCachedCallStack (*entry, out);
        }
    return false;
}

// Call with commLock held, since entry belongs to the shared list. GetCallStack takes the same
// lock again on this thread, so the lock has to allow re-entry.
bool CDebugComm::CopyCachedCallStack (TThreadEntry& entry, TCallStack& out)
{
    out = entry.callStack;
    // The 10 ms wait keeps lookups short. If the answer takes 50 ms, out stays without a valid
    // stack and the request is queued for the late path.
    if (! entry.callStack.bValid && GetCallStack (entry.threadID, entry.callStack, 10))
        out = entry.callStack;
    // True only says that the thread exists; callers must check out.bValid before using the
    // frames.
    return true;
}

// Returns the null Uuid for a null or unknown thread, a value that the Uuid overload of
// GetCachedCallStack rejects.
juce::Uuid CDebugComm::FindThreadEntry (const TJdwpID& threadID)
{
    if (IsNullJdwpID (&threadID, TJdwpIDKind::object))
        return juce::Uuid::null();

    CAutoCriticalSection hold (&commLock, {}, 60000);
    for (auto* entry : threads)
        if (IsThread (entry, threadID))
            return entry->id;
    return juce::Uuid::null();
}
