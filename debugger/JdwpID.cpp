/*
 * Writes an id's slot as text, all 8 bytes whatever width the virtual machine announced for its
 * kind.
 */
#include "debugger/JdwpID.h"

juce::String FormatJdwpID (const TJdwpID* id)
{
    if (id == nullptr)
        return {};

    juce::uint8 bytes[sizeof (TJdwpID)];
    std::memcpy (bytes, id, sizeof (bytes));

    juce::String text ("0x");
    for (auto b : bytes)
        text << juce::String::toHexString ((int) b) << ' ';
    return text.trimEnd();
}
