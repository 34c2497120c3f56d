#pragma once

#include "platform/JuceIncludes.h"

namespace HostDrawing
{
    // Reads a colour written as hexadecimal text. Eight digits are ARGB; a text
    // of six digits carries no alpha byte and is read as opaque RGB (it would
    // otherwise come out fully transparent). Empty text gives transparent black.
    juce::Colour ColourFromHexText (const juce::String& text);

    // The 29 x 29 pictures of a dialog or window close button: state 0 normal
    // (dark cross on transparent), 1 mouse over (yellow cross on near-black),
    // 2 pressed (grey cross on near-black). Made once and cached.
    juce::Image GetCloseButtonImage (int state);

    // A new image button named "Go Away" showing the close-button pictures.
    juce::ImageButton* CreateCloseButton();
}
