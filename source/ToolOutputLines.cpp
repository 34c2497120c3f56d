#include "source/ToolOutputLines.h"
#include "platform/Utf8Text.h"

void CToolOutputLines::TakeLine (juce::StringArray& lines)
{
    // A tool's output in another encoding still shows, its stray bytes replaced.
    auto text = Utf8Text::Replacing (pending.getData(), pending.getSize());
    lines.add (text.removeCharacters ("\r"));
    pending.reset();
}

void CToolOutputLines::Append (const void* data, size_t numBytes, juce::StringArray& lines)
{
    // Bytes are collected before decoding, so a character cut in two by a
    // read is decoded whole.
    auto* bytes = static_cast<const char*> (data);
    size_t start = 0;
    for (size_t i = 0; i < numBytes; ++i)
    {
        if (bytes[i] != '\n')
            continue;
        pending.append (bytes + start, i - start);
        TakeLine (lines);
        start = i + 1;
    }
    if (start < numBytes)
        pending.append (bytes + start, numBytes - start);
}

void CToolOutputLines::Finish (juce::StringArray& lines)
{
    if (pending.getSize() > 0)
        TakeLine (lines);
}
