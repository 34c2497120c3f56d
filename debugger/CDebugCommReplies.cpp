/*
 * Settles replies from the virtual machine by matching each one to its pending request through the
 * packet ID. The kind stored in the pending entry, not the reply itself, picks the treatment.
 * Pause and resume results go to the listeners, call stacks go on to ProcessLateCallStackReply,
 * and other kinds are only logged.
 */
#include "debugger/CDebugComm.h"

#include "services/TimeStampLogger.h"
#include "services/CAutoCriticalSection.h"

namespace
{
// Returns nullptr for a kind without a name here, and ProcessReply then logs the bare number.
// Kinds that log and return inside its switch need no entry.
const char* ReplyKindName (int kind)
{
    switch (kind)
    {
        case ltRemoveBreakpoint:    return "RemoveBreakpoint";
        case ltGetJDWPVersion:      return "Get JDWP version";
        case ltGetMethodInfo:       return "GetMethodInfo";
        case ltGetLineNumberInfo:   return "GetLineNumberInfo";
        case ltResume:              return "Resume";
        case ltPause:               return "Pause";
        case ltClearAllBreakpoints: return "ClearAllBreakpoints";
        case ltGetIDSizes:          return "GetIDSizes";
        case ltGetClassIDs:         return "GetClassIDs";
        case ltClearStepRequest:    return "ClearStepRequest";
        case ltGetCallStack:        return "GetCallStack";
        default:                    return nullptr;
    }
}

juce::String DescribePacket (const TJdwpMessage& reply)
{
    return "ID = " + juce::String (reply.GetID()) + ", size = " + juce::String (reply.GetSize()) + ", err code = "
           + juce::String (reply.GetErrorCode()) + ", flags = " + juce::String (reply.GetFlags());
}
} // namespace

void CDebugComm::ProcessReply (TJdwpMessage& reply)
{
    // The entry leaves the list with its reply: a reply is handled once, and
    // the list holds only what is still awaited.
    auto entry = TakePendingReply (reply.GetID());
    if (entry == nullptr)
    {
        // With no entry there is no kind to act on, so the packet is logged and dropped.
        LogLine ("Debug::ProcessMessage: unknown message: " + DescribePacket (reply));
        return;
    }

    const int kind = entry->replyKind;
    const int error = reply.GetErrorCode();
    switch (kind)
    {
        // This case and the next two write their own log line and return, which keeps the shared
        // line at the end from logging the packet twice.
        case ltAddBreakpoint:
            LogLine ("Debug::ProcessMessage: AddBreakpoint, " + DescribePacket (reply));
            return;

        case ltRequestClassLoadNotify:
            LogLine ("Debug::ProcessMessage: RequestClassLoadNotify type = " + juce::String (kind) + ", "
                     + DescribePacket (reply));
            return;

        case ltRequestThreadDeathNotify:
            LogLine ("Debug::ProcessMessage: RequestThreadDeathNotify type = " + juce::String (kind) + ", "
                     + DescribePacket (reply));
            return;

        case ltPause:
            if (error == 0)
                CallListeners ([] (Listener& l) { l.OnExecutionPaused(); });
            else
                LogJdwpError (error, "Pause");
            break;

        case ltResume:
            // The break skips the listeners and the error report, yet the packet still reaches the
            // shared log line below.
            if (IsInternalResume (*entry))
                break;
            // A stop that came before this answer is the newer news: the
            // program is not running any more, so the resume is not told.
            if (error == 0 && runState != runStateStopped)
                CallListeners ([] (Listener& l) { l.OnExecutionResumed(); });
            else if (error == 0)
                LogLine ("Resume: stopped again before the answer came; not reported");
            else
                LogJdwpError (error, "Resume");
            break;

        // The error code is not checked here because ProcessLateCallStackReply must take the
        // request off its queue even when the answer is an error.
        case ltGetCallStack:
            ProcessLateCallStackReply (reply);
            break;

        default:
            break;
    }

    if (auto* name = ReplyKindName (kind))
        LogLine (juce::String ("Debug::ProcessMessage: ") + name + ", " + DescribePacket (reply));
    else
        LogLine ("Debug::ProcessMessage: type = " + juce::String (kind) + ", " + DescribePacket (reply));
}
