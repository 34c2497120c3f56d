// The framework's window system class is read with the X headers, which this
// file alone includes (it is compiled without the shared framework header).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "host/ui/WindowPaint.h"

void PaintWindowNow (juce::Component& component)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* top = component.getTopLevelComponent();
    auto* peer = top != nullptr ? top->getPeer() : nullptr;
    if (peer == nullptr)
        return;
    // A paint handed to the display through shared memory counts as pending
    // until the server says it has taken it, and the window paints nothing
    // while one is pending. That word often sits read but unhandled in the
    // connection's queue (another request's reply pulled it in) until the
    // frame tick looks for it: it is looked for here first, as the tick does.
    if (auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating())
        windowSystem->processPendingPaintsForWindow ((::Window) reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle()));
    peer->performAnyPendingRepaintsNow();
}
