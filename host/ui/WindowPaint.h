#pragma once

#include "platform/JuceIncludes.h"

// Paints the desktop window that holds the component now: what its
// components have asked to have painted again goes to the display at once,
// as the display's next frame tick would paint it. Nothing without a desktop
// window. Message thread.
void PaintWindowNow (juce::Component& component);
