#pragma once

#include "platform/JuceIncludes.h"

// True when the first bytes (at most 128, up to the first zero byte) contain
// "svg" in lower case. Stateless; any thread.
bool IsSvgData (const void* data, int size);
bool IsSvgBlock (const juce::MemoryBlock& block);
