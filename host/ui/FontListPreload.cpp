#include "host/ui/FontListPreload.h"

#include <thread>

namespace
{
    std::thread& FontListThread()
    {
        static std::thread thread;
        return thread;
    }

    bool& FontListStarted()
    {
        static bool started = false;
        return started;
    }
}

void FontListPreload::Start()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (std::exchange (FontListStarted(), true))
        return;
    FontListThread() = std::thread ([] { juce::Font::findAllTypefaceNames(); });
}

void FontListPreload::WaitUntilDone()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (FontListThread().joinable())
        FontListThread().join();
}
