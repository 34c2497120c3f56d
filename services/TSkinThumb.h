#pragma once

#include "platform/JuceIncludes.h"

class Skin;

// One skin of the skin library with its picture. In the library's two lists
// the entry owns its skin; in the pictures of a knob inside each dial ring the
// skin is one of the lists', borrowed.
struct TSkinThumb
{
    Skin* skin = nullptr;
    juce::Image thumbnail;
    // A ring picture drawn in this run and not yet written to the cache.
    bool bNeedsSaving = false;

    JUCE_LEAK_DETECTOR (TSkinThumb)
};
