/*
 * Paints a scroll bar's background and edges first, then lets the framework's own painting draw
 * over them.
 */
#include "ui/panes/CFullyDrawnScrollBar.h"

CFullyDrawnScrollBar::CFullyDrawnScrollBar (bool isVertical)
    : juce::ScrollBar (isVertical)
{
}

void CFullyDrawnScrollBar::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    g.fillAll (findColour (juce::ScrollBar::trackColourId));
    g.setColour (findColour (juce::ScrollBar::backgroundColourId));

    // With all four flags set one outline does; otherwise each set side gets a strip, at w - 1 or
    // h - 1 on the far sides.
    if (drawLeftEdge && drawTopEdge && drawRightEdge && drawBottomEdge)
    {
        g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) w, (float) h), 1.0f);
    }
    else
    {
        if (drawLeftEdge)   g.fillRect (0, 0, 1, h);
        if (drawRightEdge)  g.fillRect (w - 1, 0, 1, h);
        if (drawTopEdge)    g.fillRect (0, 0, w, 1);
        if (drawBottomEdge) g.fillRect (0, h - 1, w, 1);
    }

    juce::ScrollBar::paint (g);
}
