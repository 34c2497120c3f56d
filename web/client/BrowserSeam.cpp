#include "web/client/BrowserSeam.h"

#include "platform/PageOpener.h"

namespace
{
    std::function<void (const juce::String&)>& Opener()
    {
        static std::function<void (const juce::String&)> opener;
        return opener;
    }
}

bool BrowserSeam::Open (const juce::String& address)
{
    if (Opener())
    {
        Opener() (address);
        return true;
    }

    // Without the desktop's opener nothing would show, and nothing would say
    // so: the launcher answers false then.
    return PageOpener::Open (address);
}

bool BrowserSeam::OpenOrSay (const juce::String& address, const juce::String& title, juce::Component* over)
{
    if (Open (address))
        return true;
    const juce::URL url (address);
    const auto message = url.isLocalFile()
                             ? "No file browser could be started to show " + url.getLocalFile().getFullPathName() + "."
                             : "No web browser could be started to open " + address + ".";
    // A command's name without the dots that promise a dialog of its own.
    const auto heading = title.trimCharactersAtEnd (".").trimEnd();
    juce::Logger::writeToLog (heading + ": " + message);
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, heading, message, {}, over);
    return false;
}

bool BrowserSeam::HasDesktopOpener()
{
    if (Opener())
        return true;
    return PageOpener::IsDesktopOpenerInstalled();
}

void BrowserSeam::SetOpener (std::function<void (const juce::String&)> opener)
{
    Opener() = std::move (opener);
}
