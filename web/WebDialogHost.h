#pragma once

#include "platform/JuceIncludes.h"

// The component a web dialog opens over: the owner it was given, else the
// active top-level window, else the first one on screen; null when none is.
inline juce::Component* WebDialogHost (juce::Component* owner)
{
    if (owner != nullptr)
        return owner;
    if (auto* active = juce::TopLevelWindow::getActiveTopLevelWindow())
        return active;
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* w = juce::TopLevelWindow::getTopLevelWindow (i); w != nullptr && w->isShowing())
            return w;
    return nullptr;
}
