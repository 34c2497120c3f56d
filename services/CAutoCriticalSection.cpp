/*
 * Times a scope, with or without holding a lock, and logs it once it has reached its threshold.
 * Both classes read the millisecond counter in the constructor and again in the destructor, which
 * writes the line.
 */
#include "services/CAutoCriticalSection.h"

#include "services/TimeStampLogger.h"

namespace
{
// Milliseconds since `start` on the wrapping 32-bit counter, as a signed count.
int ElapsedSince (juce::uint32 start) noexcept
{
    // Unsigned subtraction survives the counter's wrap: start 0xFFFFFFF0 and now 0x10 give 32.
    return (int) (juce::Time::getMillisecondCounter() - start);
}
} // namespace

CAutoCriticalSection::CAutoCriticalSection (juce::CriticalSection* sectionToHold, const juce::String& holdName, int threshold)
    : section (sectionToHold), name (holdName), thresholdMs (threshold)
{
    if (section != nullptr)
        section->enter();

    enteredAt = juce::Time::getMillisecondCounter();
}

CAutoCriticalSection::~CAutoCriticalSection()
{
    if (section != nullptr)
    {
        // Released before the log line is written, so that logging does not lengthen the hold.
        section->exit();
        section = nullptr;
    }

    const int heldMs = ElapsedSince (enteredAt);
    if (name.isNotEmpty() && heldMs >= thresholdMs)
        LogLine (DescribeHold (name, heldMs));
}

juce::String CAutoCriticalSection::DescribeHold (const juce::String& holdName, int heldMs)
{
    return "CAutoCriticalSection: " + holdName + " held for " + juce::String (heldMs) + " ms";
}

CScopeTimer::CScopeTimer (const juce::String& scopeLabel, int threshold)
    : startedAt (juce::Time::getMillisecondCounter()), thresholdMs (threshold), label (scopeLabel)
{
}

CScopeTimer::~CScopeTimer()
{
    const int elapsed = ElapsedSince (startedAt);
    if (thresholdMs < 0 || elapsed >= thresholdMs)
        LogLine (label + " " + juce::String (elapsed));
}
