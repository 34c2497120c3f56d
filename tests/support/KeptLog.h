#pragma once

#include "platform/JuceIncludes.h"
#include <mutex>

// A logger that keeps the lines in memory, from any thread, for the wording
// of what the program logged.
struct TKeptLog : juce::Logger
{
    void logMessage (const juce::String& message) override
    {
        const std::lock_guard<std::mutex> hold (lock);
        lines.add (message);
    }

    juce::String Text()
    {
        const std::lock_guard<std::mutex> hold (lock);
        return lines.joinIntoString ("\n");
    }

    // Whether one line holds both texts.
    bool Has (const juce::String& a, const juce::String& b)
    {
        const std::lock_guard<std::mutex> hold (lock);
        for (const auto& line : lines)
            if (line.contains (a) && line.contains (b))
                return true;
        return false;
    }

private:
    juce::StringArray lines;
    std::mutex lock;
};
