#include "ui/widgets/CDropdownContainer.h"

void CFancyDropdownContainer::timerCallback()
{
    auto& desktop = juce::Desktop::getInstance();
    auto position = desktop.getMainMouseSource().getScreenPosition();
    const float scale = desktop.getGlobalScaleFactor();
    if (scale != 1.0f)
        position /= scale;

    const bool buttonDown = juce::ComponentPeer::getCurrentModifiersRealtime().isAnyMouseButtonDown();
    if (! buttonDown)
    {
        pressedInside = false;
        return;
    }
    if (pressedInside)
        return;

    auto local = position - getScreenPosition().toFloat();
    if (local.x < 0 || local.x > (float) getWidth() || local.y < 0 || local.y > (float) getHeight())
        sendActionMessage ("kill dropdown");
    else
        pressedInside = true;
}
