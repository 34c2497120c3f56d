// The framework's window system class is read with the X headers, which this
// file alone includes (it is compiled without the shared framework header).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "host/ui/WindowPaint.h"

namespace
{
    juce::ComponentPeer* PeerOf (juce::Component& component)
    {
        auto* top = component.getTopLevelComponent();
        return top != nullptr ? top->getPeer() : nullptr;
    }

    ::Window NativeWindowOf (juce::ComponentPeer& peer)
    {
        return (::Window) reinterpret_cast<juce::pointer_sized_uint> (peer.getNativeHandle());
    }
}

void PaintWindowNow (juce::Component& component)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* peer = PeerOf (component);
    if (peer == nullptr)
        return;
    // A paint handed to the display through shared memory counts as pending
    // until the server says it has taken it, and the window paints nothing
    // while one is pending. That word often sits read but unhandled in the
    // connection's queue (another request's reply pulled it in) until the
    // frame tick looks for it: it is looked for here first, as the tick does.
    if (auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating())
        windowSystem->processPendingPaintsForWindow (NativeWindowOf (*peer));
    peer->performAnyPendingRepaintsNow();
}

bool IsWindowPaintPending (juce::Component& component)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* peer = PeerOf (component);
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (peer == nullptr || windowSystem == nullptr)
        return false;
    const auto window = NativeWindowOf (*peer);
    // The word may already sit read in the connection's queue.
    windowSystem->processPendingPaintsForWindow (window);
    return windowSystem->getNumPaintsPendingForWindow (window) > 0;
}
