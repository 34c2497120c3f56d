#pragma once

#include "services/CGlobalsClient.h"
#include "debugger/CInterAppCommChannel.h"

// The designer's end of the pipe to its test client: every complete message
// goes to the controller's queue of client messages.
class CDebuggerMaster : public CGlobalsClient,
                        public CInterAppCommChannel
{
public:
    CDebuggerMaster (CGlobalsServer* server, const juce::String& pipeName);
    ~CDebuggerMaster() override;
    void MessageReceived (const juce::ValueTree& message) override;
};

// The test client's end of the pipe to the designer: every complete message
// goes to the controller's queue of designer messages.
class CDebuggerClient : public CGlobalsClient,
                        public CInterAppCommChannel
{
public:
    CDebuggerClient (CGlobalsServer* server, const juce::String& pipeName);
    ~CDebuggerClient() override;
    void MessageReceived (const juce::ValueTree& message) override;
};
