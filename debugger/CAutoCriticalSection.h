#pragma once

#include "platform/JuceIncludes.h"

// Scoped hold of a re-entrant lock that reports, by name, a hold that lasted
// too long. The debugger's class tables and the code editor's token lines are
// shared with worker threads; a hold of many seconds there freezes the window,
// and the log line names which hold it was. An empty name never logs (the code
// editor holds its lock for whole parses and wants no line for that).
class CAutoCriticalSection
{
public:
    CAutoCriticalSection (juce::CriticalSection* section, const juce::String& name, juce::uint32 thresholdMs);
    ~CAutoCriticalSection();

    // The text the destructor logs for a hold of the given length.
    static juce::String DescribeHold (const juce::String& name, juce::uint32 heldMs);

private:
    juce::CriticalSection* section;
    juce::String name;
    juce::uint32 thresholdMs;
    juce::uint32 enteredAt;

    JUCE_DECLARE_NON_COPYABLE (CAutoCriticalSection)
};
