/*
 * Suppresses tips for components without a window or whose window lacks keyboard focus.
 */
#include "ui/helpers/CFocusedTooltipWindow.h"

juce::String CFocusedTooltipWindow::getTipFor (juce::Component& component)
{
    auto* peer = component.getPeer();
    if (peer == nullptr || ! peer->isFocused())
        return {};
    return juce::TooltipWindow::getTipFor (component);
}
