#pragma once

#include "platform/JuceIncludes.h"

// One button overlay image (or a screw-head image): where it lives, the
// name it is known by and the resource id it keeps between runs.
struct OverlayRecord
{
    juce::String path;   // full path of the image file
    juce::String name;   // the file name; the overlay's key everywhere
    juce::Uuid id;       // resource id of the image
    juce::Image image;   // cached image, empty until drawn
    bool bUser = false;      // from the user's overlays folder
    bool bBrowsed = false;   // picked by the user for a button at run time; its id is not stored

    JUCE_LEAK_DETECTOR (OverlayRecord)
};
