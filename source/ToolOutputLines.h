#pragma once

#include "platform/JuceIncludes.h"

// Cuts a tool's output into lines as it arrives in pieces of any size. A line
// ends at a line feed; carriage returns are dropped; quotes mean nothing, so
// an unbalanced quote in one diagnostic never joins it to the next. A line
// that a read leaves unfinished is kept and completed by the next read.
class CToolOutputLines
{
public:
    // Appends the complete lines that the bytes finish to lines.
    void Append (const void* data, size_t numBytes, juce::StringArray& lines);
    // The tool has ended: an unfinished last line, when there is one, is added.
    void Finish (juce::StringArray& lines);

private:
    void TakeLine (juce::StringArray& lines);

    juce::MemoryBlock pending;
};
