#include "web/client/BrowserSeam.h"

namespace
{
    std::function<void (const juce::String&)>& Opener()
    {
        static std::function<void (const juce::String&)> opener;
        return opener;
    }
}

void BrowserSeam::Open (const juce::String& address)
{
    if (Opener())
        Opener() (address);
    else
        juce::URL (address).launchInDefaultBrowser();
}

void BrowserSeam::SetOpener (std::function<void (const juce::String&)> opener)
{
    Opener() = std::move (opener);
}
