#pragma once

#include "platform/JuceIncludes.h"

// A detached pane's window is a top-level window of its own: handing the main
// window's native handle to addToDesktop would make it a child window on X11,
// placed relative to the main window, clipped by it and without a
// window-manager frame. Instead the window manager is told that the window
// belongs to the main window (WM_TRANSIENT_FOR), so that it stays in front of
// it and goes with it.
//
// Call it after the window is on the desktop and before it is first shown: a
// window manager reads the hint when the window is mapped. Does nothing when
// either window has no peer or no display can be reached. Message thread.
void MarkAsWindowOf (juce::Component& window, juce::Component* owner);
