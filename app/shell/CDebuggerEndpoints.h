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

// Told on the end's reader thread that the pipe to the peer is lost.
using TPipeLostSink = std::function<void (const juce::String& why)>;

// The test client's end of the pipe to the designer: opens the existing
// pipe, every complete message goes to the sink, and a pipe that breaks
// (the designer has gone) is told to the lost sink.
class CDebuggerClient : public CInterAppCommChannel
{
public:
    CDebuggerClient (const juce::String& pipeName, TPipeMessageSink sink, TPipeLostSink lostSink = {});
    ~CDebuggerClient() override;
    void MessageReceived (const juce::ValueTree& message) override;
    void PeerLost (const juce::String& why) override;

private:
    TPipeMessageSink sink;
    TPipeLostSink lostSink;
};
