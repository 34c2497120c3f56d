#pragma once

#include "platform/JuceIncludes.h"

// How many rows (or columns) a pop-up list shows and on which side of the
// control it opens. The preferred side (below, or aligned to the left edge) is
// left only when it has room for fewer entries than wanted, fewer than the
// other side, and fewer than the given minimum. Never less than one.
struct TDropdownExtent
{
    int count = 1;
    bool onPreferredSide = true;
};

inline TDropdownExtent ChooseDropdownExtent (int roomOnPreferredSide, int roomOnOtherSide, int wanted, int minimum)
{
    if (roomOnPreferredSide < wanted && roomOnPreferredSide < roomOnOtherSide && roomOnPreferredSide < minimum)
        return { juce::jmax (1, juce::jmin (wanted, roomOnOtherSide)), false };
    return { juce::jmax (1, juce::jmin (wanted, roomOnPreferredSide)), true };
}
