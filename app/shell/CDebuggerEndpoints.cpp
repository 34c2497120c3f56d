#include "app/shell/CDebuggerEndpoints.h"

CDebuggerMaster::CDebuggerMaster (CGlobalsServer* server, const juce::String& pipeName)
    : CGlobalsClient (server), CInterAppCommChannel (pipeName, true, server)
{
}

// The reader thread stops before this object's parts go.
CDebuggerMaster::~CDebuggerMaster() { Reset(); }

void CDebuggerMaster::MessageReceived (const juce::ValueTree& message)
{
    if (auto* services = GetGlobalsServer())
        services->QueueMessageFromClient (message);
}

CDebuggerClient::CDebuggerClient (CGlobalsServer* server, const juce::String& pipeName)
    : CGlobalsClient (server), CInterAppCommChannel (pipeName, false, server)
{
}

CDebuggerClient::~CDebuggerClient() { Reset(); }

void CDebuggerClient::MessageReceived (const juce::ValueTree& message)
{
    if (auto* services = GetGlobalsServer())
        services->QueueMessageFromMaster (message);
}
