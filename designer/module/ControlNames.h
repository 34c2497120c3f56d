#pragma once

#include "platform/JuceIncludes.h"

#include <functional>

// A control name split into its text and the number it ends with.
struct TNameParts
{
    juce::String stem;
    juce::int64 number = 0;
};

// "knob12" gives ("knob", 12); "123" gives ("123", 123); "knob" and "knob-"
// give the whole name and 0. A trailing number of zero or below ("level-5")
// counts as 0. Digits beyond the 64-bit range saturate.
TNameParts SplitTrailingNumber (const juce::String& name);

// The first free name that counts the given name's trailing number up
// ("knob5" → "knob6", "knob" → "knob_1", "123" → "123_124"); the name itself
// is never offered. Empty for an empty name, or when maxTries candidates in a
// row were refused.
juce::String MakeUniqueNameWith (const juce::String& name,
                                 const std::function<bool (const juce::String&)>& isFree,
                                 int maxTries = 5000);
