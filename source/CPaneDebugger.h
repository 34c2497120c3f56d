#pragma once

#include "platform/JuceIncludes.h"
#include "debugger/TDebuggerRequest.h"
#include "debugger/TDebugLocation.h"

#include "debugger/CDebugComm.h"

#include <functional>
#include <memory>

class CJavaVariable;

// What the source pane asks of the debugger for its breakpoints and the debug
// commands. The designer's connection answers through CDebugCommPaneDebugger;
// tests put a recorder in its place.
class CPaneDebugger
{
public:
    virtual ~CPaneDebugger() = default;

    // Takes the request; the debugger's thread works it off.
    virtual void QueueRequest (std::unique_ptr<TBreakpointRequest> request) = 0;
    virtual bool HasQueuedRequests() = 0;
    // Any thread, returns at once: `answered` runs once every request queued
    // so far has been answered, on whichever thread saw that (the caller's
    // when nothing waits); never when the requests stay unanswered.
    virtual void WhenRequestsAnswered (std::function<void()> answered)
    {
        if (! HasQueuedRequests())
            answered();
    }
    // Drops queued edits and clears every breakpoint in the program.
    virtual void ClearBreakpoints() = 0;
    // The breakpoint at the start of the class's constructor, after the
    // requests queued before it; answered like them.
    virtual void SetConstructorBreakpoint (const juce::String& classSignature) = 0;
    virtual void Resume() = 0;
    // Runs on past a stop nobody is shown (the constructor's), keeping the
    // user's step under way.
    virtual void ResumeAfterHiddenStop() = 0;
    virtual void Pause() = 0;
    // 0 into, 1 over, 2 out.
    virtual void Step (int depth) = 0;
    // Whether a thread stands where a step can start from (a breakpoint's or
    // a step's stop; a pause stops the program at no such place).
    virtual bool CanStep() { return true; }
    // Starts the connection when needed and waits up to timeoutMs for it.
    virtual bool Connect (int timeoutMs) = 0;
    virtual void Disconnect (int timeoutMs) = 0;
    // Refreshes the class information of the debugged program that the
    // editors' type tooltips read; the refresh runs on its own thread.
    virtual void UpdateDebugBrowseInfo() {}

    // The queries behind a stop. Each fails without a connection; the defaults
    // are those of a debugger that knows nothing.
    virtual juce::Uuid GetConstructorBreakpointID() { return juce::Uuid::null(); }
    virtual bool GetLocalVariables (const TDebugLocation& location, juce::OwnedArray<CJavaVariable>& variables)
    {
        juce::ignoreUnused (location, variables);
        return false;
    }
    virtual bool GetCallStack (const TJdwpID& threadID, TCallStack& callStack, int waitMs)
    {
        juce::ignoreUnused (threadID, callStack, waitMs);
        return false;
    }
    virtual bool GetValueOfLocalVariable (const TDebugLocation& location, const TJdwpID& frameID, CJavaVariable& variable)
    {
        juce::ignoreUnused (location, frameID, variable);
        return false;
    }
    // How much of the location was named: 3 when the dotted class, the method
    // and the line all were.
    virtual int ResolveLocation (const TDebugLocation& location, juce::String& className, juce::String& methodName, int& line)
    {
        juce::ignoreUnused (location, className, methodName, line);
        return 0;
    }
};

// The designer's own debugger connection.
class CDebugCommPaneDebugger : public CPaneDebugger
{
public:
    // `events` hears the debugger's events for as long as this object lives.
    CDebugCommPaneDebugger (CDebugComm& debugComm, CDebugComm::Listener* events);
    ~CDebugCommPaneDebugger() override;

    void QueueRequest (std::unique_ptr<TBreakpointRequest> request) override;
    bool HasQueuedRequests() override;
    void WhenRequestsAnswered (std::function<void()> answered) override;
    void ClearBreakpoints() override;
    void SetConstructorBreakpoint (const juce::String& classSignature) override;
    void Resume() override;
    void ResumeAfterHiddenStop() override;
    void Pause() override;
    void Step (int depth) override;
    bool CanStep() override;
    bool Connect (int timeoutMs) override;
    void Disconnect (int timeoutMs) override;
    juce::Uuid GetConstructorBreakpointID() override;
    bool GetLocalVariables (const TDebugLocation& location, juce::OwnedArray<CJavaVariable>& variables) override;
    bool GetCallStack (const TJdwpID& threadID, TCallStack& callStack, int waitMs) override;
    bool GetValueOfLocalVariable (const TDebugLocation& location, const TJdwpID& frameID, CJavaVariable& variable) override;
    int ResolveLocation (const TDebugLocation& location, juce::String& className, juce::String& methodName, int& line) override;
    void UpdateDebugBrowseInfo() override;

private:
    CDebugComm& debugger;
    CDebugComm::Listener* eventListener = nullptr;
};
