#include "runtime/controls/skins/ImageData.h"

bool IsSvgData (const void* data, int size)
{
    if (data == nullptr || size <= 0)
        return false;

    // "svg" among the first 128 bytes, before any zero byte; looked for in
    // place, since every skin picture of every control asks.
    auto* bytes = static_cast<const juce::uint8*> (data);
    const int end = juce::jmin (size, 128);
    for (int i = 0; i + 2 < end && bytes[i] != 0; ++i)
        if (bytes[i] == 's' && bytes[i + 1] == 'v' && bytes[i + 2] == 'g')
            return true;
    return false;
}

bool IsSvgBlock (const juce::MemoryBlock& block)
{
    return IsSvgData (block.getData(), (int) block.getSize());
}
