/*
 * Both ends of the debugger pipe pass what their reader thread receives to sinks given at
 * construction. The sinks are in place before the reader starts, and Reset ends the reading before
 * they are destroyed.
 */
#include "app/shell/CDebuggerEndpoints.h"

CDebuggerMaster::CDebuggerMaster (const juce::String& pipeName, TPipeMessageSink messageSink)
    : CInterAppCommChannel (pipeName, true, nullptr), sink (std::move (messageSink))
{
    StartReader();
}

// The reader thread stops before this object's parts go.
CDebuggerMaster::~CDebuggerMaster() { Reset(); }

void CDebuggerMaster::MessageReceived (const juce::ValueTree& message)
{
    if (sink)
        sink (message);
}

CDebuggerClient::CDebuggerClient (const juce::String& pipeName, TPipeMessageSink messageSink, TPipeLostSink whenLost)
    : CInterAppCommChannel (pipeName, false, nullptr), sink (std::move (messageSink)), lostSink (std::move (whenLost))
{
    StartReader();
}

// Left to the base destructor, this would come after the sinks are gone.
CDebuggerClient::~CDebuggerClient() { Reset(); }

void CDebuggerClient::MessageReceived (const juce::ValueTree& message)
{
    if (sink)
        sink (message);
}

void CDebuggerClient::PeerLost (const juce::String& why)
{
    // The lost sink is optional, and calling an empty std::function would throw.
    if (lostSink)
        lostSink (why);
}
