#pragma once

#include "platform/JuceIncludes.h"

// True when the first bytes (at most 128, up to the first zero byte) contain
// the text "svg"; false for null data or size 0.
bool IsSvgData (const void* data, int size);
bool IsSvgBlock (const juce::MemoryBlock& block);
