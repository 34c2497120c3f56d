#include "host/ui/WindowRaise.h"

#include <X11/Xlib.h>

namespace
{
    // A connection of its own, opened on first use and kept: the framework
    // keeps its own to itself.
    struct TRaiseConnection
    {
        TRaiseConnection() : display (XOpenDisplay (nullptr)) {}
        ~TRaiseConnection()
        {
            if (display != nullptr)
                XCloseDisplay (display);
        }
        Display* display;
    };
}

void RaiseWindowToFront (juce::Component& component)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* top = component.getTopLevelComponent();
    auto* peer = top != nullptr ? top->getPeer() : nullptr;
    if (peer == nullptr)
        return;
    // Asks the window manager, and sends what the framework still holds for
    // the window before the raise below.
    peer->toFront (false);
    static TRaiseConnection connection;
    if (connection.display == nullptr)
        return;
    XRaiseWindow (connection.display, (Window) reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle()));
    XFlush (connection.display);
}
