/*
 * Cuts a host name to 127 characters, drops a trailing "(x)" and trims it: "Studio (2)" becomes
 * "Studio".
 */
#include "web/client/ComputerName.h"

juce::String CleanComputerName (const juce::String& hostName)
{
    auto name = hostName.substring (0, 127);
    if (name.length() > 4 && name.getLastCharacters (3).matchesWildcard ("(?)", false))
        name = name.dropLastCharacters (3);
    return name.trim();
}

juce::String GetCleanComputerName()
{
    return CleanComputerName (juce::SystemStats::getComputerName());
}
