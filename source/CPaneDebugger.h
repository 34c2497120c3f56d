#pragma once

#include "platform/JuceIncludes.h"
#include "debugger/TDebuggerRequest.h"

class CDebugComm;

// What the source pane asks of the debugger for its breakpoints and the debug
// commands. The designer's connection answers through CDebugCommPaneDebugger;
// tests put a recorder in its place.
class CPaneDebugger
{
public:
    virtual ~CPaneDebugger() = default;

    // Takes ownership of the request.
    virtual void QueueRequest (TBreakpointRequest* request) = 0;
    virtual bool HasQueuedRequests() = 0;
    // Drops queued edits and clears every breakpoint in the program.
    virtual void ClearBreakpoints() = 0;
    virtual void SetConstructorBreakpoint (const juce::String& classSignature) = 0;
    virtual void Resume() = 0;
    virtual void Pause() = 0;
    // 0 into, 1 over, 2 out.
    virtual void Step (int depth) = 0;
    // Starts the connection when needed and waits up to timeoutMs for it.
    virtual bool Connect (int timeoutMs) = 0;
    virtual void Disconnect (int timeoutMs) = 0;
};

// The designer's own debugger connection.
class CDebugCommPaneDebugger : public CPaneDebugger
{
public:
    explicit CDebugCommPaneDebugger (CDebugComm& debugComm) : debugger (debugComm) {}

    void QueueRequest (TBreakpointRequest* request) override;
    bool HasQueuedRequests() override;
    void ClearBreakpoints() override;
    void SetConstructorBreakpoint (const juce::String& classSignature) override;
    void Resume() override;
    void Pause() override;
    void Step (int depth) override;
    bool Connect (int timeoutMs) override;
    void Disconnect (int timeoutMs) override;

private:
    CDebugComm& debugger;
};
