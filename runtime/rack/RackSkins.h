#pragma once

#include "platform/JuceIncludes.h"

// The cabinet skins of the rack: each a pair of rail images (top and bottom,
// 755 × 23), drawn once per process and kept in the framework's image cache.
namespace RackSkins
{
    constexpr int railWidth = 755;
    constexpr int railHeight = 23;

    // The names in the order the rack lists them.
    const juce::StringArray& GetNames();

    // The name whose rails a skin name shows: an empty name is "Zorvik Wood",
    // a name that is not listed exactly (letter case counts) "White Gloss".
    juce::String ResolveName (const juce::String& skinName);

    // The top or bottom rail of a skin name (resolved as above).
    juce::Image GetRailImage (const juce::String& skinName, bool top);
}
