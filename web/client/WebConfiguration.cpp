#include "web/client/WebConfiguration.h"
#include <cstdlib>

#ifndef TRELLANE_WEB_PRODUCTION_URL
 #define TRELLANE_WEB_PRODUCTION_URL "https://api.ombrix.com"
#endif
#ifndef TRELLANE_WEB_STAGING_URL
 #define TRELLANE_WEB_STAGING_URL "https://staging-api.ombrix.com"
#endif
#ifndef TRELLANE_WEB_CLIENT_ID
 #define TRELLANE_WEB_CLIENT_ID ""
#endif
#ifndef TRELLANE_WEB_CLIENT_SECRET
 #define TRELLANE_WEB_CLIENT_SECRET ""
#endif

juce::String WebConfiguration::Setting (const char* name, const juce::String& fallback)
{
    if (const char* value = std::getenv (name))
        if (*value != 0)
            return juce::String::fromUTF8 (value);
    return fallback;
}

juce::String WebConfiguration::ProductionURL()
{
    return Setting ("TRELLANE_WEB_PRODUCTION_URL", TRELLANE_WEB_PRODUCTION_URL).trimCharactersAtEnd ("/");
}

juce::String WebConfiguration::StagingURL()
{
    return Setting ("TRELLANE_WEB_STAGING_URL", TRELLANE_WEB_STAGING_URL).trimCharactersAtEnd ("/");
}

juce::String WebConfiguration::ClientId()
{
    return Setting ("TRELLANE_WEB_CLIENT_ID", TRELLANE_WEB_CLIENT_ID);
}

juce::String WebConfiguration::ClientSecret()
{
    return Setting ("TRELLANE_WEB_CLIENT_SECRET", TRELLANE_WEB_CLIENT_SECRET);
}

juce::String WebConfiguration::BasicCredential (const juce::String& clientId, const juce::String& clientSecret)
{
    const auto text = clientId + ":" + clientSecret;
    return juce::Base64::toBase64 (text.toRawUTF8(), strlen (text.toRawUTF8()));
}
