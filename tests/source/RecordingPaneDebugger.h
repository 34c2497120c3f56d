/*
 * Stands in for a debugger connection by turning each command into a line of text, so a test can
 * compare the whole sequence with an expected list.
 */
#pragma once

#include "source/CPaneDebugger.h"

// Records what the source pane asks of its debugger, in order.
struct TRecordingDebugger : public CPaneDebugger
{
    juce::StringArray calls;
    bool connects = true;

    void QueueRequest (std::unique_ptr<TBreakpointRequest> request) override
    {
        calls.add ((request->bAdd ? "add " : "remove ") + request->className + " " + juce::String (request->lineNumber));
    }
    bool HasQueuedRequests() override { return false; }
    void ClearBreakpoints() override { calls.add ("clear"); }
    void SetConstructorBreakpoint (const juce::String& signature) override { calls.add ("constructor " + signature); }
    void Resume() override { calls.add ("resume"); }
    void ResumeAfterHiddenStop() override { calls.add ("resume keeping steps"); }
    void Pause() override { calls.add ("pause"); }
    void Step (int depth) override { calls.add ("step " + juce::String (depth)); }
    // Logged whatever the result, so a refused connection also leaves "connect"; the argument is
    // ignored and nothing waits.
    bool Connect (int) override { calls.add ("connect"); return connects; }
    void Disconnect (int) override { calls.add ("disconnect"); }
    void UpdateDebugBrowseInfo() override { calls.add ("browse info"); }
};
