#pragma once

#include "platform/JuceIncludes.h"

// Starts the framework's GUI side for one test. The process is marked as a
// stand-alone application first, so that the framework installs its own X
// error handlers (a bare X server without a window manager lacks atoms that
// window code asks for, and the default handler would end the process).
struct GuiTestScope
{
    struct MarkStandalone
    {
        MarkStandalone()
        {
            if (juce::JUCEApplicationBase::createInstance == nullptr)
                juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
        }
    };

    MarkStandalone standalone;
    juce::ScopedJuceInitialiser_GUI gui;
};
