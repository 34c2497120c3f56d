#pragma once

#include "platform/JuceIncludes.h"

// Brings the desktop window that holds the component in front of every other
// window on the screen, other programs' included: a dialog the program opens
// for the user in one of its windows must not stand behind another program's
// window (a test client's, over the designer). With a window manager the
// request goes to it; on a bare X server, which stacks only as it is told,
// the window is raised directly. Nothing without a desktop window or a
// display. Message thread.
void RaiseWindowToFront (juce::Component& component);

// Whether the component's desktop window stands mapped on the screen now, as
// the display server sees it: what is drawn into a window that is not there
// yet (a window manager still placing it) is thrown away. False without a
// desktop window or a display. Message thread.
bool IsWindowOnScreen (juce::Component& component);
