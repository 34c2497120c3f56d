#pragma once

#include "platform/JuceIncludes.h"

// What the web client is configured with: build settings, each of which an
// environment variable of the same name overrides (the tests point the
// program at their fake service this way).
namespace WebConfiguration
{
    // TRELLANE_WEB_PRODUCTION_URL and TRELLANE_WEB_STAGING_URL, without a
    // trailing separator.
    juce::String ProductionURL();
    juce::String StagingURL();

    // TRELLANE_WEB_CLIENT_ID and TRELLANE_WEB_CLIENT_SECRET (empty by default).
    juce::String ClientId();
    juce::String ClientSecret();

    // The Basic credential of the id and the secret: the base-64 text of
    // "id:secret".
    juce::String BasicCredential (const juce::String& clientId, const juce::String& clientSecret);

    // The environment's value when set and not empty, else the fallback.
    juce::String Setting (const char* name, const juce::String& fallback);
}
