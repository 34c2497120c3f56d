#pragma once

#include "ui/panes/CPaneResizerBar.h"

namespace DebuggerViewTests
{
// Drags the bar with the mouse from where it stands to x: press, one move,
// release; the hand may wander `dy` pixels along the bar meanwhile.
inline void DragResizerBar (CPaneResizerBar& bar, int toX, int dy = 0)
{
    const juce::Point<float> start (1.0f, 10.0f);
    const juce::Point<float> end (start.x + (float) (toX - bar.getX()), 10.0f + (float) dy);
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    auto now = juce::Time::getCurrentTime();
    juce::MouseEvent down (source, start, {}, 1.0f, 0, 0, 0, 0, &bar, &bar, now, start, now, 1, false);
    juce::MouseEvent move (source, end, {}, 1.0f, 0, 0, 0, 0, &bar, &bar, now, start, now, 1, false);
    bar.mouseDown (down);
    bar.mouseDrag (move);
    bar.mouseUp (move);
}
}
