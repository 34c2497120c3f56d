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
