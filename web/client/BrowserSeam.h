#pragma once

#include "platform/JuceIncludes.h"
#include <functional>

// Every page and folder that the web client and the layers above it open in
// the default browser goes through here, so that tests can record the
// addresses instead of starting a browser. The desktop's opener is started by
// the platform's launcher (platform/PageOpener.h), which the rack's modules
// use for their help pages directly.
namespace BrowserSeam
{
    // Opens the address (or hands it to the recorder when one is set); false
    // when no browser could be started for it, as on a desktop without an
    // opener for addresses.
    bool Open (const juce::String& address);

    // Opens the address; when nothing could be started for it, says so in a
    // message box titled as the command that asked (over the given
    // component) and in the log, where the command would otherwise do
    // nothing at all. A folder's address (file:) is named by its path.
    // Message thread.
    bool OpenOrSay (const juce::String& address, const juce::String& title, juce::Component* over);

    // Whether an opened folder reaches anything: a recorder, or the desktop's
    // opener found on the search path.
    bool HasDesktopOpener();

    // Replaces the opener; an empty function puts the default browser back.
    // Message thread.
    void SetOpener (std::function<void (const juce::String&)> opener);
}
