#include "objects/PluginFormatList.h"

namespace PluginFormatList
{
juce::AudioPluginFormatManager& Get()
{
    static juce::AudioPluginFormatManager formats;
    if (formats.getNumFormats() == 0)
        formats.addFormat (new juce::VST3PluginFormat());
    return formats;
}
}
