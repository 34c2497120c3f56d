#pragma once

#include "platform/JuceIncludes.h"

// The reading of an id from its text. Every control, skin and image of a
// project is named by 32 hex digits, and a project of many controls reads
// such ids thousands of times as it opens: those are read here directly,
// without the framework's temporary memory block. Any other text (with
// separators, too short, too long, other letters) is read by the framework,
// so that the id is always the one juce::Uuid would make of the same text.
// Any thread.
namespace UuidText
{
    juce::Uuid Parse (const juce::String& text);
}
