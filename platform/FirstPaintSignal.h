#pragma once

#include "platform/JuceIncludes.h"

// Tells a program that watches this one start (the start-up benchmark) when
// the main window has been painted for the first time: when the environment
// variable TRELLANE_PAINTED_SIGNAL names a file, that file is written once,
// right after the first paint of the window has reached the display. Without
// the variable nothing is done and nothing is written.
class FirstPaintSignal
{
public:
    // The name of the environment variable.
    static constexpr const char* variableName = "TRELLANE_PAINTED_SIGNAL";

    // Takes the file from the environment and removes the variable, so that
    // the programs this one starts (a test client, the tools) do not signal
    // in its place. Message thread, once, before the window is shown.
    FirstPaintSignal();

    // Called once the window stands with all its content. A window may be
    // painted while it is still being built (the framework paints a window
    // as it goes on the screen): only a paint after this call counts, and
    // the whole window is marked for one. Message thread.
    void WindowBuilt (juce::Component& window);

    // Called by the window at the end of each of its paints. The first one
    // after WindowBuilt writes the file with the next message, after sending
    // the painted frame on to the display (SendHeldRequestsToDisplay): the
    // frame waits in the framework's connection until the message loop reads
    // the display's events. Message thread.
    void WindowPainted();

private:
    juce::String signalPath;
    bool bBuilt = false;
    bool bSignalled = false;

    JUCE_DECLARE_NON_COPYABLE (FirstPaintSignal)
};
