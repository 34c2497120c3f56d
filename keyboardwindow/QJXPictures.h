#pragma once

#include "platform/JuceIncludes.h"

// The keyboard window's pictures, drawn by the program at twice the size at
// which the window shows them, and its condensed label typeface.
namespace QJXPictures
{
    enum Picture
    {
        collapseTab,   // 31 x 169
        expandTab,     // 30 x 168
        controlPanel,  // 268 x 230, one state
        sustainOff,    // 94 x 34
        sustainOn,     // 94 x 34
        reset,         // 86 x 34
        leftCap,       // 38 x 170, one state
        rightCap,      // 38 x 170, one state
        octaveDown,    // 34 x 74
        octaveUp,
        stepDown,
        stepUp
    };

    enum State { normal = 0, over = 1, down = 2 };

    juce::Image Get (Picture picture, State state = normal);

    // The condensed face of the window's labels (Debian's DejaVu Sans
    // Condensed, read once), or the default sans face when it is missing.
    juce::Typeface::Ptr GetLabelTypeface();
}
