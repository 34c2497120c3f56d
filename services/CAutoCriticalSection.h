#pragma once

#include "platform/JuceIncludes.h"

// Scoped hold of a re-entrant lock that reports, by name, a hold that lasted
// too long. The debugger's class tables and the code editor's token lines are
// shared with worker threads; a hold of many seconds there freezes the window,
// and the log line names which hold it was. An empty name never logs (the code
// editor holds its lock for whole parses and wants no line for that). Without
// a lock the scope is only timed.
class CAutoCriticalSection
{
public:
    // The time spent waiting for the lock does not count as held.
    CAutoCriticalSection (juce::CriticalSection* section, const juce::String& name, int thresholdMs);
    ~CAutoCriticalSection();

    // The text the destructor logs for a hold of the given length.
    static juce::String DescribeHold (const juce::String& name, int heldMs);

private:
    juce::CriticalSection* section;
    juce::String name;
    juce::uint32 enteredAt = 0;
    int thresholdMs;

    JUCE_DECLARE_NON_COPYABLE (CAutoCriticalSection)
};

// Times a scope without a lock: logs "<label> <elapsed>" when it lasted at
// least the threshold; a threshold of -1 logs every time.
class CScopeTimer
{
public:
    CScopeTimer (const juce::String& label, int thresholdMs);
    ~CScopeTimer();

private:
    juce::uint32 startedAt;
    int thresholdMs;
    juce::String label;

    JUCE_DECLARE_NON_COPYABLE (CScopeTimer)
};
