#include "objects/PluginFormatList.h"
#include "platform/ShutdownRelease.h"

#include <mutex>

namespace
{
std::mutex formatsLock;
juce::AudioPluginFormatManager* formats = nullptr;
// The list goes with the framework's shutdown: kept among the static
// objects, it would outlive the framework's count of its formats.
ShutdownRelease* formatsAtShutdown = nullptr;
}

namespace PluginFormatList
{
juce::AudioPluginFormatManager& Get()
{
    const std::lock_guard<std::mutex> held (formatsLock);
    if (formats == nullptr)
    {
        formats = new juce::AudioPluginFormatManager();
        formats->addFormat (new juce::VST3PluginFormat());
        formatsAtShutdown = new ShutdownRelease ([] {
            const std::lock_guard<std::mutex> releasing (formatsLock);
            formatsAtShutdown = nullptr;
            delete std::exchange (formats, nullptr);
        });
    }
    return *formats;
}
}
