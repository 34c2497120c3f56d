#pragma once

#include "platform/JuceIncludes.h"

// A line for the attached debugger's output window, as a program's trace
// for its developer. Without a debugger attached nobody reads it, so it is
// dropped instead of filling the terminal and every test run's output.
inline void WriteDebuggerOutput (const juce::String& line)
{
    if (juce::juce_isRunningUnderDebugger())
        juce::Logger::outputDebugString (line);
}
