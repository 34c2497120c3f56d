#pragma once

#include "platform/JuceIncludes.h"

// The plug-in formats the rack hosts: VST3 only (there is no VST2 SDK here).
namespace PluginFormatList
{
// Made on first use. Message thread.
juce::AudioPluginFormatManager& Get();
}
