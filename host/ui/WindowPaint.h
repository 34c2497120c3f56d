#pragma once

#include "platform/JuceIncludes.h"

// Paints the desktop window that holds the component now: what its
// components have asked to have painted again goes to the display at once,
// as the display's next frame tick would paint it. Nothing without a desktop
// window. Message thread.
void PaintWindowNow (juce::Component& component);
// True while the display has not yet said that it took the last paint of the
// desktop window that holds the component: until then the window paints
// nothing, now or at the next frame tick. False without a desktop window.
// Message thread.
bool IsWindowPaintPending (juce::Component& component);
