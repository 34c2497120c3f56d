#include "host/ui/WindowRaise.h"

#include <X11/Xlib.h>
#include <algorithm>
#include <vector>

namespace
{
    // A connection of its own, opened on first use and kept for the life of
    // the process: the framework keeps its own to itself. It is never closed,
    // since a display server that has gone first (a test's own) would make
    // the close end the program with an error.
    Display* RaiseConnection()
    {
        static Display* const display = XOpenDisplay (nullptr);
        return display;
    }
}

namespace
{
    ::Window WindowOf (juce::ComponentPeer& peer)
    {
        return (::Window) reinterpret_cast<juce::pointer_sized_uint> (peer.getNativeHandle());
    }

    // The program's own desktop windows that stand above the window, bottom
    // first, as the server stacks the screen's top-level windows.
    std::vector<::Window> OwnWindowsAbove (Display* display, ::Window window)
    {
        std::vector<::Window> own;
        for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
            if (auto* peer = juce::ComponentPeer::getPeer (i))
                own.push_back (WindowOf (*peer));

        std::vector<::Window> above;
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
            return above;
        bool passed = false;
        for (unsigned int i = 0; i < count; ++i)
        {
            if (children[i] == window)
                passed = true;
            else if (passed && std::find (own.begin(), own.end(), children[i]) != own.end())
                above.push_back (children[i]);
        }
        if (children != nullptr)
            XFree (children);
        return above;
    }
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
    auto* display = RaiseConnection();
    if (display == nullptr)
        return;
    // The program's windows that stood above this one (an alert, a menu)
    // stay above it: they go up after it, in their order.
    const auto window = WindowOf (*peer);
    const auto above = OwnWindowsAbove (display, window);
    XRaiseWindow (display, window);
    for (auto other : above)
        XRaiseWindow (display, other);
    XFlush (display);
}

bool IsWindowOnScreen (juce::Component& component)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* top = component.getTopLevelComponent();
    auto* peer = top != nullptr ? top->getPeer() : nullptr;
    auto* display = peer != nullptr ? RaiseConnection() : nullptr;
    if (display == nullptr)
        return false;
    XWindowAttributes attributes {};
    return XGetWindowAttributes (display, WindowOf (*peer), &attributes) != 0 && attributes.map_state == IsViewable;
}
