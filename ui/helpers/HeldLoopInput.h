#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Hands the window the input that the display library has read but the
// message loop has not seen. The framework's loop wakes when the display's
// connection has data to read; but a request with a reply made outside the
// loop's own reading (a paint, a look at the focus or the pointer, often
// while a long step such as the open of a big project holds the loop) reads
// the clicks and keys that came meanwhile off the connection into the
// library's own queue. There they waited, unseen by the sleeping loop, for
// the next input, which then came with them: a click on a menu opened
// nothing until the next click, which opened and closed it at once.
//
// The watcher looks at that queue at frame rate (a look that reads nothing
// from the server) and, when input waits in it, sends the window an event of
// its own through the framework's connection: its arrival wakes the loop,
// which takes everything queued before it, in order. Does nothing off an X
// display. Message thread only.
class CHeldInputWatcher : private juce::Timer
{
public:
    explicit CHeldInputWatcher (juce::Component& window);
    ~CHeldInputWatcher() override;

    // Looks once, now (after a long step, without waiting for the next look).
    void WakeIfInputWaits();

private:
    void timerCallback() override { WakeIfInputWaits(); }

    juce::Component& window;
    unsigned long wakeType = 0;

    JUCE_DECLARE_NON_COPYABLE (CHeldInputWatcher)
};
