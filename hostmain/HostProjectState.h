#pragma once

#include "platform/JuceIncludes.h"

class OmbrixInterface;

// The main component's project state: restoring a saved project's window,
// views, library pages, cables and preset; the preset switch of a program
// change; reloading the last preset of a stand-alone session; and saving the
// main component's part of the host state into the host settings file.
// Owned by the main component, which it works on. Message thread only.
class HostProjectState
{
public:
    explicit HostProjectState (OmbrixInterface& owner);

    // False, with nothing changed, for a stream that holds no value tree.
    bool RestoreProjectState (juce::InputStream& stream);
    void ProgramChange (int program, bool askWhenDirty);
    // Forgets a last preset that is gone, names a folder or fails to load.
    void ReloadLastPreset();
    // Does nothing until the Java engine has started.
    void SaveHostState();

private:
    OmbrixInterface& owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostProjectState)
};
