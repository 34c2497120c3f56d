#pragma once

#include "debugger/CInterAppCommChannel.h"

#include <functional>

// Where an end of the pipe hands each complete message it reads; called on
// the end's reader thread.
using TPipeMessageSink = std::function<void (const juce::ValueTree& message)>;

// The designer's end of the pipe to its test client: creates the pipe, and
// every complete message goes to the sink.
class CDebuggerMaster : public CInterAppCommChannel
{
public:
    CDebuggerMaster (const juce::String& pipeName, TPipeMessageSink sink);
    ~CDebuggerMaster() override;
    void MessageReceived (const juce::ValueTree& message) override;

private:
    TPipeMessageSink sink;
};

// The test client's end of the pipe to the designer: opens the existing
// pipe, and every complete message goes to the sink.
class CDebuggerClient : public CInterAppCommChannel
{
public:
    CDebuggerClient (const juce::String& pipeName, TPipeMessageSink sink);
    ~CDebuggerClient() override;
    void MessageReceived (const juce::ValueTree& message) override;

private:
    TPipeMessageSink sink;
};
