/*
 * Forwards the source pane's breakpoint edits, debug commands and stop queries to a debugger
 * connection that it borrows and does not own. Breakpoint edits are queued for the debugger's
 * thread, while Connect starts that thread when needed and blocks its caller until the program is
 * attached or the time is up. The constructor and destructor register and remove one optional
 * event listener; ending the connection is left to a call of Disconnect.
 */
#include "source/CPaneDebugger.h"
#include "debugger/CJavaVariable.h"

namespace
{
    constexpr int connectPollStepMs = 100;
}

CDebugCommPaneDebugger::CDebugCommPaneDebugger (CDebugComm& debugComm, CDebugComm::Listener* events)
    : debugger (debugComm), eventListener (events)
{
    // A null listener is allowed and simply hears nothing. Otherwise the connection gets the bare
    // pointer, so the listener must live until the destructor has taken it off again.
    if (eventListener != nullptr)
        debugger.AddListener (eventListener);
}

CDebugCommPaneDebugger::~CDebugCommPaneDebugger()
{
    if (eventListener != nullptr)
        debugger.RemoveListener (eventListener);
}

//==============================================================================
// Breakpoints and commands

void CDebugCommPaneDebugger::QueueRequest (std::unique_ptr<TBreakpointRequest> request)
{
    debugger.QueueRequest (std::move (request));
}

bool CDebugCommPaneDebugger::HasQueuedRequests()
{
    return debugger.HasQueuedRequests();
}

void CDebugCommPaneDebugger::WhenRequestsAnswered (std::function<void()> answered)
{
    // The base class drops the callback when requests are waiting; here it goes to the connection
    // in either case.
    debugger.CallWhenRequestsWorkedOff (std::move (answered));
}

void CDebugCommPaneDebugger::ClearBreakpoints()
{
    // The queue goes first: an add still waiting in it could otherwise put a breakpoint back after
    // the clearing.
    debugger.ClearDebuggerRequests();
    debugger.ClearAllBreakpoints();
}

void CDebugCommPaneDebugger::SetConstructorBreakpoint (const juce::String& signature)
{
    // After the editors' breakpoints, on the debugger's thread, so that the
    // message thread never waits for the virtual machine's answers.
    debugger.QueueRequest (std::make_unique<TConstructorBreakpointRequest> (signature));
}
void CDebugCommPaneDebugger::Resume() { debugger.Resume(); }
void CDebugCommPaneDebugger::ResumeAfterHiddenStop() { debugger.ResumeAfterHiddenStop(); }
void CDebugCommPaneDebugger::UpdateDebugBrowseInfo() { debugger.UpdateDebugBrowseInfo(); }

void CDebugCommPaneDebugger::Pause()
{
    // The connection marks the pause as requested itself, and takes the mark
    // back when the request cannot be sent.
    debugger.Pause();
}

// The session passes commandId - stepIn as the depth, so a step over, 6004 - 6003, arrives as 1.
void CDebugCommPaneDebugger::Step (int depth) { debugger.SendStepRequest (depth); }
bool CDebugCommPaneDebugger::CanStep() { return debugger.CanStep(); }

bool CDebugCommPaneDebugger::Connect (int timeoutMs)
{
    if (! debugger.isThreadRunning())
        debugger.startThread();
    // The time is counted in sleeps, not read from a clock: 2000 ms allows 20 sleeps of 100 ms,
    // and 250 ms is rounded up to three. A timeout of 0 only looks at the present state.
    for (int waited = 0; ! debugger.IsAttached() && waited < timeoutMs; waited += connectPollStepMs)
        juce::Thread::sleep (connectPollStepMs);
    return debugger.IsAttached();
}

void CDebugCommPaneDebugger::Disconnect (int timeoutMs)
{
    if (debugger.isThreadRunning())
        debugger.StopThreads (timeoutMs);
}

//==============================================================================
// The queries behind a stop

juce::Uuid CDebugCommPaneDebugger::GetConstructorBreakpointID()
{
    // The returned copy is made before the lock is released, so the caller can compare it without
    // holding the lock.
    const juce::ScopedLock sl (debugger.commLock);
    return debugger.ConstructorBreakpointID;
}

bool CDebugCommPaneDebugger::GetLocalVariables (const TDebugLocation& location, juce::OwnedArray<CJavaVariable>& variables)
{
    return debugger.GetLocalVariables (location, variables, false);
}

bool CDebugCommPaneDebugger::GetCallStack (const TJdwpID& threadID, TCallStack& callStack, int waitMs)
{
    return debugger.GetCallStack (threadID, callStack, waitMs);
}

bool CDebugCommPaneDebugger::GetValueOfLocalVariable (const TDebugLocation& location, const TJdwpID& frameID,
                                                      CJavaVariable& variable)
{
    return debugger.GetValueOfLocalVariable (location, &frameID, &variable);
}

int CDebugCommPaneDebugger::ResolveLocation (const TDebugLocation& location, juce::String& className,
                                             juce::String& methodName, int& line)
{
    return debugger.ResolveLocation (location, className, methodName, line, true);
}
