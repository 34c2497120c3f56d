// The framework declares its display connection only to a file that asks for
// the X headers before the framework's own, which is why this file is built
// without the shared precompiled header and outside the unity batches.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "platform/JuceIncludes.h"
#include "platform/DisplayFlush.h"

void SendHeldRequestsToDisplay()
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* windowing = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowing != nullptr ? windowing->getDisplay() : nullptr;
    if (display == nullptr)
        return;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    juce::X11Symbols::getInstance()->xFlush (display);
}
