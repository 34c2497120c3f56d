#pragma once

#include "platform/JuceIncludes.h"

// A scroll bar that fills its whole area with its track colour and draws a
// 1-pixel edge in its background colour along each side whose flag is set.
class CFullyDrawnScrollBar : public juce::ScrollBar
{
public:
    explicit CFullyDrawnScrollBar (bool isVertical);

    void paint (juce::Graphics& g) override;

    bool drawLeftEdge = true;
    bool drawTopEdge = true;
    bool drawRightEdge = true;
    bool drawBottomEdge = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CFullyDrawnScrollBar)
};
