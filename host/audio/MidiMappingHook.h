#pragma once

#include "platform/JuceIncludes.h"

// The rack's mapping side as the audio path sees it: every MIDI event of a
// block passes it before the module's Java code sees the block, and an event
// it consumes is left out. Audio thread; an implementation allocates nothing
// and never waits on the message thread.
class MidiMappingHook
{
public:
    virtual ~MidiMappingHook() = default;

    // True when a mapping or a running learn used the event.
    virtual bool HandleMidiEvent (const juce::uint8* data, int numBytes) = 0;
};
