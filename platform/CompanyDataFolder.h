#pragma once

#include "platform/JuceIncludes.h"

// With common true: the maker's folder "ZorvikAudio" in the data folder shared
// by all users (the product data root on this system). With common false: the
// user's application-data folder, with no maker folder added. Any thread.
juce::String GetCompanyDataFolder (bool common);
