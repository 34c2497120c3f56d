#include "services/CGlobalsClient.h"

// The forwarders are generated from the services table (GlobalsClientOperations.cpp).

CGlobalsClient::CGlobalsClient (CGlobalsServer* globalsServer) noexcept
    : server (globalsServer)
{
}

CGlobalsClient::~CGlobalsClient() = default;

juce::String CGlobalsClient::GetJavacVersion() const
{
    return server != nullptr ? server->javacVersion : juce::String();
}
