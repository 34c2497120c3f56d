#pragma once

#include "platform/JuceIncludes.h"

// The cable layer's own pictures: the plug of each cable type, the texture
// laid over poly cables and the signal dot.
namespace CablePictures
{
    // 0 audio (21 px square), 1 MIDI (49 px), 2 poly (25 px).
    std::unique_ptr<juce::Drawable> CreatePlugPicture (int cableType);
    juce::Image CreatePolyTexture();
    juce::Image CreateDotImage();
}
