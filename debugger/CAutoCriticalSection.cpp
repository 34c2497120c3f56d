/*
 * Times a lock from acquisition to release and logs long holds.
 */
#include "debugger/CAutoCriticalSection.h"

#include "app/services/TimeStampLogger.h"

CAutoCriticalSection::CAutoCriticalSection (juce::CriticalSection* sectionToHold, const juce::String& holdName, juce::uint32 threshold)
    : section (sectionToHold), name (holdName), thresholdMs (threshold)
{
    if (section != nullptr)
        section->enter();

    // Read after entering, so time spent waiting for the lock is not counted.
    enteredAt = juce::Time::getMillisecondCounter();
}

CAutoCriticalSection::~CAutoCriticalSection()
{
    // Unsigned subtraction stays correct when the counter wraps.
    const auto heldMs = juce::Time::getMillisecondCounter() - enteredAt;

    if (section != nullptr)
        section->exit();

    // Logged after the release, so writing the line does not prolong the hold.
    if (name.isNotEmpty() && heldMs >= thresholdMs)
        LogLine (DescribeHold (name, heldMs));
}

juce::String CAutoCriticalSection::DescribeHold (const juce::String& holdName, juce::uint32 heldMs)
{
    return "CAutoCriticalSection: " + holdName + " held for " + juce::String (heldMs) + " ms";
}
