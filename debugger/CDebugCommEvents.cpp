#include "debugger/CDebugComm.h"

#include "services/TimeStampLogger.h"
#include "services/CAutoCriticalSection.h"
#include "debugger/JdwpValueText.h"

#include <utility>

namespace
{
enum EventKind
{
    eventSingleStep = 1,
    eventBreakpoint = 2,
    eventException = 4,
    eventThreadStart = 6,
    eventThreadDeath = 7,
    eventClassPrepare = 8,
    eventClassUnload = 9,
    eventFieldAccess = 20,
    eventFieldModification = 21,
    eventMethodEntry = 40,
    eventMethodExit = 41,
    eventVMStart = 90,
    eventVMDeath = 99
};

const char* EventName (int kind)
{
    switch (kind)
    {
        case eventSingleStep:        return "SINGLE_STEP";
        case eventBreakpoint:        return "BREAKPOINT";
        case eventException:         return "EXCEPTION";
        case eventThreadStart:       return "THREAD_START";
        case eventThreadDeath:       return "THREAD_DEATH";
        case eventClassPrepare:      return "CLASS_PREPARE";
        case eventClassUnload:       return "CLASS_UNLOAD";
        case eventFieldAccess:       return "FIELD_ACCESS";
        case eventFieldModification: return "FIELD_MODIFICATION";
        case eventMethodEntry:       return "METHOD_ENTRY";
        case eventMethodExit:        return "METHOD_EXIT";
        case eventVMStart:           return "VM_START";
        case eventVMDeath:           return "VM_DEATH";
        default:                     return nullptr;
    }
}

// The place of a breakpoint, kept with its Set command until the reply.
struct TBreakpointPlace : public TReplyContext
{
    TJdwpID classID = 0, methodID = 0;
    juce::int64 codeIndex = 0;
};

bool SkipLocation (TJdwpMessage& packet)
{
    TDebugLocation ignored;
    return packet.ReadLocation (ignored);
}

// A tagged value, read and dropped.
bool SkipTaggedValue (TJdwpMessage& packet)
{
    juce::String text;
    int type = 0;
    TJdwpID id = 0;
    return ReadTaggedValue (packet, text, type, &id);
}

// Where in a method a breakpoint for a 1-based source line goes: the line's
// own entry with the lowest code index, or -1 when the table has none.
juce::int64 ExactLineIndex (const TMethodLineNumberInfo& table, int line)
{
    juce::int64 best = -1;
    for (auto& entry : table.lines)
        if (entry.lineNumber == line && (best < 0 || entry.lineCodeIndex < best))
            best = entry.lineCodeIndex;
    return best;
}

// For a line without code: when the method's lines enclose it, the first
// line after it that has code in the method (the lowest code index of that
// line) and the span of the method's lines; -1 otherwise.
juce::int64 NextLineIndex (const TMethodLineNumberInfo& table, int line, int& span)
{
    int first = std::numeric_limits<int>::max(), last = std::numeric_limits<int>::min();
    int next = std::numeric_limits<int>::max();
    for (auto& entry : table.lines)
    {
        first = juce::jmin (first, entry.lineNumber);
        last = juce::jmax (last, entry.lineNumber);
        if (entry.lineNumber > line)
            next = juce::jmin (next, entry.lineNumber);
    }
    if (table.lines.isEmpty() || line < first || line > last || next == std::numeric_limits<int>::max())
        return -1;
    span = last - first;
    return ExactLineIndex (table, next);
}
} // namespace

//==============================================================================
void CDebugComm::QueueRequest (std::unique_ptr<TDebuggerRequest> request)
{
    if (request == nullptr)
        return;
    // Not under `commLock`: the message thread queues while this thread may
    // be waiting for an answer that takes seconds.
    const juce::ScopedLock queued (requestQueueLock);
    incomingRequests.add (request.release());
}

bool CDebugComm::HasQueuedRequests() const
{
    const juce::ScopedLock queued (requestQueueLock);
    return ! incomingRequests.isEmpty();
}

void CDebugComm::ProcessQueuedRequests()
{
    CAutoCriticalSection hold (&commLock, {}, 60000);
    for (;;)
    {
        TDebuggerRequest* request = nullptr;
        {
            const juce::ScopedLock queued (requestQueueLock);
            if (incomingRequests.isEmpty())
                break;
            request = incomingRequests.getUnchecked (0);
        }

        // Only this thread, holding `commLock`, takes requests off: the first
        // stays in place while it is worked off.
        bool keep = false;
        if (auto* breakpoint = dynamic_cast<TBreakpointRequest*> (request); breakpoint != nullptr && request->requestType == 0)
        {
            if (! breakpoint->bAdd)
                RemoveBreakpoint (*breakpoint);
            else
                keep = ! AddBreakpoint (*breakpoint);
        }
        else if (auto* constructor = dynamic_cast<TConstructorBreakpointRequest*> (request); constructor != nullptr)
        {
            SetConstructorBreakpoint (constructor->classSignature);
        }

        std::unique_ptr<TDebuggerRequest> done;
        {
            const juce::ScopedLock queued (requestQueueLock);
            done.reset (incomingRequests.removeAndReturn (0));
        }
        if (keep)
            deferredRequests.add (done.release());
    }
    CallRequestWatchers();
}

void CDebugComm::CallWhenRequestsWorkedOff (std::function<void()> workedOff)
{
    if (workedOff == nullptr)
        return;
    {
        const juce::ScopedLock hold (requestWatcherLock);
        requestWatchers.push_back (std::move (workedOff));
    }
    // Otherwise the thread that empties the queue calls them.
    if (! HasQueuedRequests())
        CallRequestWatchers();
}

void CDebugComm::CallRequestWatchers()
{
    std::vector<std::function<void()>> due;
    {
        const juce::ScopedLock hold (requestWatcherLock);
        due.swap (requestWatchers);
    }
    for (auto& watcher : due)
        watcher();
}

bool CDebugComm::AddBreakpoint (const TBreakpointRequest& request)
{
    CAutoCriticalSection hold (&commLock, {}, 60000);
    for (auto* active : activeBreakpoints)
        if (active != nullptr && active->className == request.className && active->lineNumber == request.lineNumber)
            return true;

    TLoadedClass loaded;
    if (! FindLoadedClass (request.className, loaded))
    {
        LogLine ("Couldn't add breakpoint for class " + request.className + ", reference type ID not found");
        return false;
    }

    TBreakpointInfo placed;
    if (! PlaceBreakpoint (request, loaded, placed))
        return false;
    return SendAddBreakpointMessage (placed);
}

bool CDebugComm::PlaceBreakpoint (const TBreakpointRequest& request, const TLoadedClass& loaded,
                                  TBreakpointInfo& placed)
{
    const auto methods = GetMethodInfoForClass (loaded.typeID);
    LogLine ("class has " + juce::String (methods.size()) + " methods");

    juce::Array<TMethodLineNumberInfo> tables;
    for (auto& method : methods)
        tables.add (GetLineInfoForMethod (loaded.typeID, method));

    const int line = request.lineNumber + 1;
    int chosen = -1;
    juce::int64 index = -1;

    for (int m = 0; m < methods.size() && chosen < 0; ++m)
        if ((index = ExactLineIndex (tables.getReference (m), line)) >= 0)
            chosen = m;

    // A line without code goes to the next line with code in the innermost
    // method whose lines enclose it; outside every method there is no place.
    if (chosen < 0)
    {
        int bestSpan = std::numeric_limits<int>::max();
        for (int m = 0; m < methods.size(); ++m)
        {
            int span = 0;
            const auto next = NextLineIndex (tables.getReference (m), line, span);
            if (next >= 0 && span < bestSpan)
            {
                bestSpan = span;
                chosen = m;
                index = next;
            }
        }
    }

    if (chosen < 0)
    {
        LogLine ("Couldn't add breakpoint for class " + request.className + ", no code at or after line "
                 + juce::String (line) + " inside a method");
        return false;
    }

    placed.className = request.className;
    placed.lineNumber = request.lineNumber;
    placed.location.codeIndex = index;
    placed.location.classID = loaded.typeID;
    placed.location.methodID = methods.getReference (chosen).methodID;
    placed.location.threadID = 0;
    placed.location.typeTag = 1;
    placed.requestID = -1;
    return true;
}

bool CDebugComm::SendAddBreakpointMessage (const TBreakpointInfo& breakpoint)
{
    if (IsNullJdwpID (&breakpoint.location.classID, TJdwpIDKind::referenceType)
        || IsNullJdwpID (&breakpoint.location.methodID, TJdwpIDKind::method))
        return false;

    CAutoCriticalSection hold (&commLock, {}, 60000);
    TJdwpCommand command (15, 1);
    command.WriteByte (eventBreakpoint);
    command.WriteByte (2);   // suspend all
    command.WriteInt (1);
    command.WriteByte (7);   // location only
    command.WriteByte (1);
    command.WriteID (breakpoint.location.classID, TJdwpIDKind::referenceType);
    command.WriteID (breakpoint.location.methodID, TJdwpIDKind::method);
    command.WriteLong (breakpoint.location.codeIndex);

    auto place = std::make_unique<TBreakpointPlace>();
    place->classID = breakpoint.location.classID;
    place->methodID = breakpoint.location.methodID;
    place->codeIndex = breakpoint.location.codeIndex;
    if (! SendMessage (command, ltAddBreakpoint, std::move (place)))
    {
        LogLine ("SendAddBreakpointMessage: couldn't send request message");
        return false;
    }

    TJdwpMessage reply;
    if (! WaitForReply (reply, command.GetID(), 2000))
    {
        LogLine ("Failed to get confirmation reply for add-breakpoint request");
        return false;
    }
    if (reply.GetErrorCode() != 0)
    {
        LogJdwpError (reply.GetErrorCode(), "Add-Breakpoint reply error");
        return false;
    }
    juce::int32 requestID = 0;
    if (! reply.ReadInt (requestID))
    {
        LogLine ("Invalid length on confirmation reply for add-breakpoint request");
        return false;
    }

    auto* record = activeBreakpoints.add (new TBreakpointInfo (breakpoint));
    record->requestID = requestID;
    LogLine ("SendAddBreakpointMessage: success, reqID = " + juce::String (requestID) + ", class = "
             + breakpoint.className + ", line # " + juce::String (breakpoint.lineNumber));
    return true;
}

void CDebugComm::RemoveBreakpoint (const TBreakpointRequest& request)
{
    CAutoCriticalSection hold (&commLock, {}, 60000);

    // An addition still waiting for its class must not come back when the
    // class loads.
    for (int i = deferredRequests.size(); --i >= 0;)
        if (auto* waiting = dynamic_cast<TBreakpointRequest*> (deferredRequests.getUnchecked (i)))
            if (waiting->bAdd && waiting->className == request.className && waiting->lineNumber == request.lineNumber)
                deferredRequests.remove (i);

    for (int i = 0; i < activeBreakpoints.size(); ++i)
    {
        auto* active = activeBreakpoints.getUnchecked (i);
        if (active == nullptr || active->className != request.className || active->lineNumber != request.lineNumber)
            continue;

        // Without an answer the breakpoint may still be set: the record stays
        // so that a later removal can try again.
        if (SendRemoveBreakpointMessage (active->requestID))
        {
            removedBreakpointRequestIDs.addIfNotAlreadyThere (active->requestID);
            activeBreakpoints.removeObject (active);
        }
        return;
    }
}

bool CDebugComm::SendRemoveBreakpointMessage (int requestID)
{
    if (requestID < 0)
        return true;

    CAutoCriticalSection hold (&commLock, {}, 60000);
    TJdwpCommand command (15, 2, 5);
    command.WriteByte (eventBreakpoint);
    command.WriteInt (requestID);
    if (! SendMessage (command, ltRemoveBreakpoint))
    {
        LogLine ("SendMessage for remove breakpoint failed");
        return false;
    }
    LogLine ("Sent remove-breakpoint request, reqID " + juce::String (requestID));

    TJdwpMessage reply;
    if (! WaitForReply (reply, command.GetID(), 2000))
    {
        LogLine ("SendRemoveBreakpointMessage: no reply");
        return false;
    }
    // An error answer still says the virtual machine holds no such request.
    if (reply.GetErrorCode() > 0)
        LogJdwpError (reply.GetErrorCode(), "Send remove-breakpoint request");
    else
        LogLine ("Received reply to remove-breakpoint request, no error");
    return true;
}

bool CDebugComm::RetryDeferredRequest (TDebuggerRequest* request)
{
    if (request == nullptr)
        return false;
    auto* breakpoint = dynamic_cast<TBreakpointRequest*> (request);
    if (request->requestType != 0 || breakpoint == nullptr)
        return true;
    if (breakpoint->bAdd)
        return AddBreakpoint (*breakpoint);
    RemoveBreakpoint (*breakpoint);
    return true;
}

void CDebugComm::RequestClassLoadNotification()
{
    CAutoCriticalSection hold (&commLock, {}, 60000);
    TJdwpCommand command (15, 1, 6);
    command.WriteByte (eventClassPrepare);
    command.WriteByte (2);
    command.WriteInt (0);
    if (! SendMessage (command, ltRequestClassLoadNotify))
        LogLine ("Send RequestClassLoadNotification Message: couldn't send request message");
}

void CDebugComm::RequestThreadDeathNotification()
{
    CAutoCriticalSection hold (&commLock, {}, 60000);
    TJdwpCommand command (15, 1, 6);
    command.WriteByte (eventThreadDeath);
    command.WriteByte (0);   // suspend none: the program never waits for a thread's end
    command.WriteInt (0);
    if (! SendMessage (command, ltRequestThreadDeathNotify))
        LogLine ("Send RequestThreadDeathNotification Message: couldn't send request message");
}

bool CDebugComm::SetConstructorBreakpoint (const juce::String& classSignature)
{
    CAutoCriticalSection hold (&commLock, {}, 60000);
    TLoadedClass loaded;
    if (! FindLoadedClass (classSignature, loaded))
        return false;

    for (auto& method : GetMethodInfoForClass (loaded.typeID))
    {
        if (method.methodName != "<init>")
            continue;

        const auto table = GetLineInfoForMethod (loaded.typeID, method);
        TBreakpointInfo breakpoint;
        breakpoint.className = classSignature;
        breakpoint.lineNumber = table.lines.isEmpty() ? -1 : table.lines.getReference (0).lineNumber;
        breakpoint.location.codeIndex = 0;
        breakpoint.location.classID = loaded.typeID;
        breakpoint.location.methodID = method.methodID;
        ConstructorBreakpointID = breakpoint.id;
        return SendAddBreakpointMessage (breakpoint);
    }
    return false;
}

//==============================================================================
const char* const CDebugComm::stepExcludedClasses[5] = { "java.*", "javax.*", "sun.*", "com.sun.*", "jdk.*" };

bool CDebugComm::CanStep()
{
    TJdwpID thread = 0;
    {
        CAutoCriticalSection hold (&commLock, {}, 60000);
        thread = currentThreadID;
    }
    return runState == runStateStopped && ! IsNullJdwpID (&thread, TJdwpIDKind::object);
}

bool CDebugComm::SendStepRequest (int depth)
{
    if (! CanStep())
    {
        LogLine ("Step Request: the program is not stopped at a breakpoint or step");
        return false;
    }
    TJdwpID thread = 0;
    {
        CAutoCriticalSection hold (&commLock, {}, 60000);
        thread = currentThreadID;
    }

    ClearStepRequests();

    CAutoCriticalSection hold (&commLock, {}, 60000);
    TJdwpCommand command (15, 1);
    command.WriteByte (eventSingleStep);
    command.WriteByte (2);
    command.WriteInt (1 + (int) std::size (stepExcludedClasses));
    command.WriteByte (10);   // step
    command.WriteID (thread, TJdwpIDKind::object);
    command.WriteInt (1);     // line
    command.WriteInt (juce::jlimit (0, 2, depth));
    // The platform's own classes are stepped through, as the JDK's line
    // debugger does: a string concatenation or a lambda call would otherwise
    // stop deep inside the JDK's method handles.
    for (auto* pattern : stepExcludedClasses)
    {
        command.WriteByte (6);   // class exclude
        command.WriteString (pattern);
    }

    // The answer says whether the step stands and names its request, which
    // is cleared when the step's thread ends before any event of it came.
    TJdwpMessage reply;
    if (! SendAndWait (command, reply, ltSetStepRequest, "Step Request"))
        return false;
    juce::int32 requestID = -1;
    if (! reply.ReadInt (requestID))
        requestID = -1;
    steppingThreadID = thread;
    steppingRequestID = requestID;
    // Still stopped: the name can be asked, and no event can come meanwhile.
    steppingThreadName.clear();
    GetThreadName (thread, steppingThreadName);
    LogLine ("Send step request, ID = " + juce::String (command.GetID()));
    ResumeVirtualMachine();
    return true;
}

void CDebugComm::ClearStepRequests()
{
    juce::Array<int> ids;
    {
        CAutoCriticalSection hold (&commLock, {}, 60000);
        ids.swapWith (stepRequestIDs);
        // A step whose event has not come yet has a request standing too.
        if (steppingRequestID >= 0)
            ids.addIfNotAlreadyThere (std::exchange (steppingRequestID, -1));
    }
    for (auto id : ids)
        ClearStepRequest (id);
}

void CDebugComm::EndStepOfEndedThread()
{
    CAutoCriticalSection hold (&commLock, {}, 60000);
    LogLine ("     THREAD_DEATH of the stepped thread: its step ends, request "
             + juce::String (steppingRequestID) + " is cleared");
    steppingThreadID = 0;
    ClearStepRequests();
    // Written as the event is handled, before any later stop's line.
    PostOutputPaneMessage ("Debugger: the stepped thread ended before its step completed"
                           + (steppingThreadName.isNotEmpty() ? ": \"thread=" + steppingThreadName + "\"" : juce::String()));
    steppingThreadName.clear();
}

void CDebugComm::ClearStepRequest (int requestID)
{
    {
        CAutoCriticalSection hold (&commLock, {}, 60000);
        clearedStepRequestIDs.addIfNotAlreadyThere (requestID);
    }
    LogLine ("Sending clear-step request, orig event ID = " + juce::String (requestID));
    TJdwpCommand command (15, 2, 5);
    command.WriteByte (eventSingleStep);
    command.WriteInt (requestID);
    if (! SendMessage (command, ltClearStepRequest))
        LogLine ("Stop Stepping Request: SendMessage failed");
}

void CDebugComm::ClearDebuggerRequests()
{
    {
        CAutoCriticalSection hold (&commLock, {}, 60000);
        {
            const juce::ScopedLock queued (requestQueueLock);
            incomingRequests.clear();
        }
        deferredRequests.clear();
    }
    CallRequestWatchers();
}

bool CDebugComm::ClearAllBreakpoints()
{
    ClearDebuggerRequests();
    CAutoCriticalSection hold (&commLock, {}, 60000);
    TJdwpCommand command (15, 3, 0);
    TJdwpMessage reply;
    if (! SendAndWait (command, reply, ltClearAllBreakpoints, "ClearAllBreakpoints"))
        return false;
    for (auto* active : activeBreakpoints)
        if (active != nullptr)
            removedBreakpointRequestIDs.addIfNotAlreadyThere (active->requestID);
    activeBreakpoints.clear();
    return true;
}

namespace
{
// Marks the resume after a class-prepare stop, which nobody asked for and
// nobody is told of.
struct TInternalResume : public TReplyContext {};
} // namespace

int CDebugComm::Resume()
{
    {
        CAutoCriticalSection hold (&commLock, {}, 60000);
        steppingThreadID = 0;
        steppingThreadName.clear();
    }
    ClearStepRequests();
    return ResumeVirtualMachine();
}

void CDebugComm::ResumeAfterHiddenStop()
{
    CAutoCriticalSection hold (&commLock, {}, 60000);
    // While the lock is held nobody else handles a composite: one being
    // handled is this thread's.
    if (handlingComposite != nullptr)
    {
        handlingComposite->hiddenResumeAsked = true;
        return;
    }
    ResumeInternally();
}

void CDebugComm::ResumePastComposite (const TCompositeState& composite)
{
    if (composite.suspendPolicy == 2)
    {
        LogLine ("HandleEvent: no stop of this composite is shown; resuming");
        ResumeInternally();
    }
    else if (composite.suspendPolicy == 1 && ! IsNullJdwpID (&composite.thread, TJdwpIDKind::object))
    {
        LogLine ("HandleEvent: no stop of this composite is shown; resuming its thread");
        TJdwpCommand command (11, 3);
        command.WriteID (composite.thread, TJdwpIDKind::object);
        SendMessage (command, ltResume, std::make_unique<TInternalResume>());
    }
}

int CDebugComm::ResumeVirtualMachine()
{
    CAutoCriticalSection hold (&commLock, {}, 60000);
    DropQueuedCallStackRequests();
    currentLocation.Reset();
    // Set before the command goes out: the next stop may be handled on the
    // debugger's thread before the send returns.
    const int previous = runState.exchange (runStateRunning);
    const int id = SendCommand (1, 9, ltResume);
    if (id < 0)
        runState = previous;
    return id;
}

void CDebugComm::ResumeInternally()
{
    TJdwpCommand command (1, 9, 0);
    SendMessage (command, ltResume, std::make_unique<TInternalResume>());
}

bool CDebugComm::IsInternalResume (const TPendingReply& entry)
{
    return dynamic_cast<const TInternalResume*> (entry.context.get()) != nullptr;
}

int CDebugComm::Pause()
{
    const int previous = runState.exchange (runStatePauseRequested);
    const int id = SendCommand (1, 8, ltPause);
    if (id < 0)
        runState = previous;
    return id;
}

void CDebugComm::Dispose()
{
    CAutoCriticalSection hold (&commLock, {}, 60000);
    if (SendCommand (1, 6, ltDispose) >= 0)
        LogLine ("Debugger dispose request succeeded");
    else
        LogLine ("Dispose: SendMessage failed");
}

TJdwpID CDebugComm::GetCurrentThreadID() const
{
    const juce::ScopedLock hold (commLock);
    return currentThreadID;
}

TDebugLocation CDebugComm::GetCurrentLocation() const
{
    const juce::ScopedLock hold (commLock);
    return currentLocation;
}

//==============================================================================
bool CDebugComm::HandleEvent (TJdwpMessage& packet)
{
    return HandleComposite (packet, 1, 2);
}

bool CDebugComm::HandleComposite (TJdwpMessage& packet, int count, int suspendPolicy)
{
    // One composite is one suspension of the virtual machine: it stands
    // still when one of its stops is shown, and runs on once otherwise.
    CAutoCriticalSection hold (&commLock, {}, 60000);
    TCompositeState composite;
    composite.suspendPolicy = suspendPolicy;
    auto* outer = std::exchange (handlingComposite, &composite);
    bool read = true;
    for (int i = 0; i < count && read; ++i)
        read = HandleCompositeEvent (packet, composite);
    handlingComposite = outer;
    // Named before the machine runs on: while it stands still no later stop
    // can be read during the names' exchanges and get its line out first.
    for (auto& passed : composite.passedOver)
        PostOutputPaneMessage ("Debugger: breakpoint passed over while stepping another thread: " + DescribeStop (passed));
    if (! composite.shown && composite.runOn)
        ResumePastComposite (composite);
    return read;
}

bool CDebugComm::HandleCompositeEvent (TJdwpMessage& packet, TCompositeState& composite)
{
    juce::uint8 kind = 0;
    if (! packet.ReadByte (kind))
        return false;

    const auto* name = EventName (kind);
    if (name == nullptr)
    {
        LogLine ("HandleEvent: unknown event kind " + juce::String ((int) kind));
        return false;
    }
    LogLine (juce::String ("received ") + name + " command from JDWP");

    juce::int32 requestID = 0;
    if (! packet.ReadInt (requestID))
        return false;

    switch (kind)
    {
        case eventVMDeath:
            return true;

        case eventVMStart:
        case eventThreadStart:
            return packet.SkipID (TJdwpIDKind::object);

        case eventThreadDeath:
        {
            TJdwpID thread = 0;
            if (! packet.ReadID (thread, TJdwpIDKind::object))
                return false;
            CAutoCriticalSection hold (&commLock, {}, 60000);
            if (steppingThreadID != 0 && SameJdwpID (thread, steppingThreadID, TJdwpIDKind::object))
                EndStepOfEndedThread();
            return true;
        }

        case eventMethodEntry:
        case eventMethodExit:
            return packet.SkipID (TJdwpIDKind::object) && SkipLocation (packet);

        case eventException:
            return packet.SkipID (TJdwpIDKind::object) && SkipLocation (packet) && packet.Skip (1)
                   && packet.SkipID (TJdwpIDKind::object) && SkipLocation (packet);

        case eventFieldAccess:
        case eventFieldModification:
        {
            const bool read = packet.SkipID (TJdwpIDKind::object) && SkipLocation (packet) && packet.Skip (1)
                              && packet.SkipID (TJdwpIDKind::referenceType) && packet.SkipID (TJdwpIDKind::field)
                              && packet.Skip (1) && packet.SkipID (TJdwpIDKind::object);
            return read && (kind == eventFieldAccess || SkipTaggedValue (packet));
        }

        case eventClassUnload:
        {
            juce::String signature;
            return packet.ReadString (signature);
        }

        case eventClassPrepare:
        {
            juce::uint8 tag = 0;
            auto record = std::make_unique<TLoadedClass>();
            if (! packet.SkipID (TJdwpIDKind::object) || ! packet.ReadByte (tag)
                || ! packet.ReadID (record->typeID, TJdwpIDKind::referenceType) || ! packet.ReadString (record->signature)
                || ! packet.ReadInt (record->status))
                return false;

            CAutoCriticalSection hold (&commLock, {}, 60000);
            const auto signature = record->signature;
            AddLoadedClass (tag, std::move (record), true);

            // The matching requests leave the list before they are tried:
            // placing one reads packets, and a class prepared meanwhile works
            // on the same list.
            juce::OwnedArray<TDebuggerRequest> matching;
            for (int i = deferredRequests.size(); --i >= 0;)
                if (auto* waiting = dynamic_cast<TBreakpointRequest*> (deferredRequests.getUnchecked (i));
                    waiting != nullptr && waiting->className == signature)
                    matching.add (deferredRequests.removeAndReturn (i));

            for (int i = 0; i < matching.size(); ++i)
                if (! RetryDeferredRequest (matching.getUnchecked (i)))
                    deferredRequests.add (matching.removeAndReturn (i--));
            ResumeInternally();
            return true;
        }

        case eventSingleStep:
        case eventBreakpoint:
        {
            if (kind == eventSingleStep)
                LogLine ("     SINGLE_STEP was for request " + juce::String (requestID));
            else
                LogLine ("    BREAKPOINT request ID was " + juce::String (requestID));

            TJdwpID thread = 0;
            TDebugLocation location;
            if (! packet.ReadID (thread, TJdwpIDKind::object) || ! packet.ReadLocation (location))
                return false;
            location.threadID = thread;

            CAutoCriticalSection hold (&commLock, {}, 60000);
            if (IsNullJdwpID (&composite.thread, TJdwpIDKind::object))
                composite.thread = thread;
            const bool otherThread = steppingThreadID != 0 && ! SameJdwpID (thread, steppingThreadID, TJdwpIDKind::object);
            const auto keepStop = [&]
            {
                currentThreadID = thread;
                currentLocation = location;
                runState = runStateStopped;
                composite.shown = true;
            };

            if (kind == eventSingleStep)
            {
                // A step shows only in the thread the user steps, and only
                // while its request stands: an event sent before its clearing
                // reached the virtual machine, or of a step whose event never
                // came before the user went on, belongs to nothing asked.
                const bool cleared = clearedStepRequestIDs.contains (requestID);
                if (cleared || steppingThreadID == 0 || otherThread)
                {
                    LogLine (juce::String ("     SINGLE_STEP not shown: ")
                             + (cleared ? "its request was cleared" : "no step of this thread is under way"));
                    if (! cleared)
                        ClearStepRequest (requestID);
                    composite.runOn = true;
                    return true;
                }
                keepStop();
                stepRequestIDs.addIfNotAlreadyThere (requestID);
                CallListeners ([&] (Listener& l) { l.OnStepCompleted (location); });
                return true;
            }

            // The event's own request names its breakpoint; the place only
            // when the request is not known.
            const TBreakpointInfo* record = nullptr;
            for (auto* active : activeBreakpoints)
                if (active != nullptr && active->requestID == requestID)
                {
                    record = active;
                    break;
                }
            if (record == nullptr)
                for (auto* active : activeBreakpoints)
                    if (active != nullptr && active->location.codeIndex == location.codeIndex
                        && active->location.classID == location.classID && active->location.methodID == location.methodID)
                    {
                        record = active;
                        break;
                    }
            const auto hit = record != nullptr ? record->id : juce::Uuid::null();
            const bool constructor = ! hit.isNull() && hit == ConstructorBreakpointID;

            // While the user steps one thread, its step is what is shown; the
            // constructor's stop is never shown and goes on to its listener.
            const bool removed = record == nullptr && removedBreakpointRequestIDs.contains (requestID);
            if (removed || (otherThread && ! constructor))
            {
                LogLine (juce::String ("    BREAKPOINT not shown: ")
                         + (removed ? "its breakpoint was removed" : "another thread is being stepped"));
                if (! removed)
                    composite.passedOver.add (location);
                composite.runOn = true;
                return true;
            }

            if (constructor)
            {
                composite.hiddenResumeAsked = false;
                CallListeners ([&] (Listener& l) { l.OnBreakpointHit (location, hit); });
                if (composite.hiddenResumeAsked)
                    composite.runOn = true;
                else
                    keepStop();
                return true;
            }

            keepStop();
            CallListeners ([&] (Listener& l) { l.OnBreakpointHit (location, hit); });
            return true;
        }

        default:
            return false;
    }
}
