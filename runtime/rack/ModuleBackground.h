#pragma once

#include "runtime/controls/skins/SkinImageSet.h"

// How a module's panel is drawn, as its skin's "background" section sets it:
// a plain colour or an image (tiled or not), and settings for a left and a
// right side piece that other parts of the rack draw.
struct ModuleBackground
{
    enum Mode { imageMode = 0, tiledMode = 1, colourMode = 2, unsetMode = 3 };

    ModuleBackground();
    // Releases the images and restores every default.
    void Clear();

    int mode = colourMode;
    SkinImageSet image;
    juce::uint32 colourARGB = 0xff696969;
    SkinImageSet leftImage, rightImage;
    int leftMode = unsetMode, rightMode = unsetMode;
    juce::uint32 leftColour = 0xff555555, rightColour = 0xff555555;
    float leftOpacity = 1.0f, rightOpacity = 1.0f;
    int leftWidth = 0, rightWidth = 0;
    bool leftOverlaps = false, rightOverlaps = false;

    JUCE_DECLARE_NON_COPYABLE (ModuleBackground)
};
