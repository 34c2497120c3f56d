#include "platform/FirstPaintSignal.h"
#include "platform/DisplayFlush.h"

#include <cstdlib>

FirstPaintSignal::FirstPaintSignal()
{
    if (const char* path = std::getenv (variableName))
    {
        signalPath = juce::String::fromUTF8 (path);
        ::unsetenv (variableName);
    }
}

void FirstPaintSignal::WindowBuilt (juce::Component& window)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (signalPath.isEmpty())
        return;
    bBuilt = true;
    window.repaint();
}

void FirstPaintSignal::WindowPainted()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (! bBuilt || bSignalled || signalPath.isEmpty())
        return;
    bSignalled = true;

    // The window's paint is drawn into an image that the framework hands to
    // the display after the paint returns; the next message comes after that.
    const auto path = signalPath;
    juce::MessageManager::callAsync ([path]
    {
        // The frame goes to the display before it is said to be there.
        SendHeldRequestsToDisplay();
        // Only the file's coming into being is watched: it is not forced to
        // the disk, whose wait would be counted as the program's start.
        juce::FileOutputStream out { juce::File (path) };
        out << "painted\n";
    });
}
