// The framework's own display connection is reached through its X window
// system, whose declarations come with the X headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "ui/helpers/HeldLoopInput.h"

namespace
{
    constexpr int lookIntervalMs = 16;
}

CHeldInputWatcher::CHeldInputWatcher (juce::Component& w) : window (w)
{
    startTimer (lookIntervalMs);
}

CHeldInputWatcher::~CHeldInputWatcher()
{
    stopTimer();
}

void CHeldInputWatcher::WakeIfInputWaits()
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* peer = window.getPeer();
    if (system == nullptr || peer == nullptr)
        return;
    auto* display = system->getDisplay();
    if (display == nullptr)
        return;

    auto* x = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    // Only what is already in the library's queue: nothing is read.
    if (x->xEventsQueued (display, QueuedAlready) <= 0)
        return;
    if (wakeType == 0)
        wakeType = (unsigned long) x->xInternAtom (display, "TRELLANE_WAKE", False);

    XEvent wake {};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = (::Window) reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle());
    // A type the window does not know is read and ignored.
    wake.xclient.message_type = (Atom) wakeType;
    wake.xclient.format = 32;
    x->xSendEvent (display, wake.xclient.window, False, NoEventMask, &wake);
    x->xFlush (display);
}
