#include "ui/panes/DetachedWindowOwner.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

void MarkAsWindowOf (juce::Component& window, juce::Component* owner)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* peer = window.getPeer();
    auto* ownerPeer = owner != nullptr ? owner->getTopLevelComponent()->getPeer() : nullptr;
    if (peer == nullptr || ownerPeer == nullptr)
        return;

    // The framework's own connection created the window, and may still hold
    // that request; a query answered by the server sends everything before it,
    // so the window exists when this connection names it.
    peer->isMinimised();

    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return;
    const auto handleOf = [] (juce::ComponentPeer* p)
    {
        return (Window) reinterpret_cast<juce::pointer_sized_uint> (p->getNativeHandle());
    };
    XSetTransientForHint (display, handleOf (peer), handleOf (ownerPeer));
    XSync (display, False);
    XCloseDisplay (display);
}
