#include "runtime/controls/skins/ImageData.h"

bool IsSvgData (const void* data, int size)
{
    if (data == nullptr || size <= 0)
        return false;

    auto* bytes = static_cast<const juce::uint8*> (data);
    juce::String head;
    for (int i = 0; i < juce::jmin (size, 128) && bytes[i] != 0; ++i)
        head += juce::String::charToString ((juce::juce_wchar) bytes[i]);
    return head.contains ("svg");
}

bool IsSvgBlock (const juce::MemoryBlock& block)
{
    return IsSvgData (block.getData(), (int) block.getSize());
}
