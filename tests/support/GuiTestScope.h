#pragma once

#include "platform/JuceIncludes.h"

// Starts the framework's GUI side for one test. The test program's main marks
// the process as a stand-alone application, so the framework's own forgiving
// X error handlers are in place (a bare X server without a window manager
// lacks atoms that window code asks for).
struct GuiTestScope
{
    juce::ScopedJuceInitialiser_GUI gui;
};
