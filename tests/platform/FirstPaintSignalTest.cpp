#include "platform/FirstPaintSignal.h"
#include <gtest/gtest.h>
#include <cstdlib>

// The signal file is written once, after the first paint that follows the
// window's being built, and only when the environment names it; the variable
// is taken away so that programs started later do not signal in its place.
TEST (FirstPaintSignal, WritesOnceAfterTheFirstPaintOfTheBuiltWindowOnly)
{
    juce::ScopedJuceInitialiser_GUI gui;
    auto folder = juce::File::createTempFile ("paint-signal");
    folder.createDirectory();
    const auto file = folder.getChildFile ("painted");
    auto pump = [] { juce::MessageManager::getInstance()->runDispatchLoopUntil (30); };

    {
        ::unsetenv (FirstPaintSignal::variableName);
        FirstPaintSignal silent;
        juce::Component window;
        silent.WindowBuilt (window);
        silent.WindowPainted();
        pump();
        EXPECT_FALSE (file.exists());
    }

    ::setenv (FirstPaintSignal::variableName, file.getFullPathName().toRawUTF8(), 1);
    FirstPaintSignal signal;
    EXPECT_EQ (std::getenv (FirstPaintSignal::variableName), nullptr);

    // A paint while the window is still being built does not count.
    signal.WindowPainted();
    pump();
    EXPECT_FALSE (file.exists());

    juce::Component window;
    signal.WindowBuilt (window);
    signal.WindowPainted();
    EXPECT_FALSE (file.exists()) << "written only with the next message, after the frame went to the display";
    pump();
    ASSERT_TRUE (file.existsAsFile());

    file.deleteFile();
    signal.WindowPainted();
    pump();
    EXPECT_FALSE (file.exists()) << "one signal per process";
    folder.deleteRecursively();
}
