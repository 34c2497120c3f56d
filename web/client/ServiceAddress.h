#pragma once

#include "platform/JuceIncludes.h"

// The checks every address of the web service passes before anything is sent
// or opened.
namespace ServiceAddress
{
    // Whether the host is this computer (127.0.0.0/8, "localhost", "::1").
    bool IsLoopbackHost (const juce::String& host);

    // Whether a request may go to the address: https, or http to a loopback
    // host (the tests' fake service).
    bool MaySendTo (const juce::String& address);

    // "scheme://host[:port]" of an address, in lower case; empty when the
    // address has no scheme and host.
    juce::String SiteOf (const juce::String& address);

    // Whether the address may be opened in the browser as a page of the
    // configured service: it lies on the site of one of the given base
    // addresses, and that base address passes MaySendTo.
    bool IsOnServiceSite (const juce::String& address, const juce::StringArray& baseAddresses);

    // Resolves a redirect's Location against the address it came from.
    juce::String ResolveLocation (const juce::String& from, const juce::String& location);
}
