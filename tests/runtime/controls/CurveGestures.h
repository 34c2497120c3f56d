/*
 * Builds mouse events by hand and feeds them straight to a curve's handlers, so a drag runs
 * without a window or a real pointer.
 */
#pragma once

#include "runtime/controls/panel/OmbrixCurveControl.h"

// Left-button mouse events for driving a curve control by hand.
namespace CurveGestures
{
    inline juce::MouseEvent MouseAt (juce::Component& c, juce::Point<float> position, juce::Point<float> downAt, int clicks = 1)
    {
        // One time serves as both event and press time. The last argument marks the event as
        // dragged once the position differs from the press point.
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, now, downAt, now, clicks, position != downAt);
    }

    // Press at `from`, drag by `by`, release there.
    inline void Drag (OmbrixCurveControl& curve, juce::Point<float> from, juce::Point<float> by)
    {
        // No exit follows the release, so the curve still counts the pointer as over it
        // afterwards.
        curve.mouseEnter (MouseAt (curve, from, from));
        curve.mouseDown (MouseAt (curve, from, from));
        curve.mouseDrag (MouseAt (curve, from + by, from));
        curve.mouseUp (MouseAt (curve, from + by, from));
    }
}
