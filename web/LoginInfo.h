#pragma once

#include "platform/JuceIncludes.h"

// The account login record the web client logs in with. The password is in
// clear in memory only; the settings file keeps it encrypted.
struct LoginInfo
{
    juce::String email;
    juce::String password;
    juce::String accessToken;
    juce::int64 lastCatalogFetchTime = 0;
    juce::int64 lastLibraryFetchTime = 0;
};
