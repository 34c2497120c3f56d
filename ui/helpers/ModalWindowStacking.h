#pragma once

#include "platform/JuceIncludes.h"

// Keeps the windows of nested modal states stacked as they nest: an alert
// opened from a modal dialog stays above that dialog after a click on the
// dialog or a change of focus. The framework restacks the modal windows
// itself on those events, but on X11 its restacking puts each upper window
// under the one below it, which hid the alert behind its dialog and left the
// dialog looking frozen.
//
// Installed once per process (later calls do nothing); gone at shutdown.
// Message thread only.
void KeepModalWindowsInNestingOrder();

// Restacks the desktop windows of the current modal states, the innermost
// on top, now. Does nothing with fewer than two such windows.
void RestackModalWindows();
