#pragma once

#include "platform/JuceIncludes.h"

// What the main window's test files share.
namespace ShellWindowFixture
{
    inline bool HasDisplay() { return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty(); }

    // The framework's GUI parts for one test.
    struct Gui
    {
        juce::ScopedJuceInitialiser_GUI framework;
    };
}
