#pragma once

#include "platform/JuceIncludes.h"

//==============================================================================
// The program's tooltip window: a component's tip shows only while the window
// that holds the component has the keyboard focus, that is while the author
// works in it. Another program's window in front (the test client's) gets no
// tips of this one, and a tip showing goes when the window loses the focus.
// The framework's own test (is this process in front) is kept as well; it
// stays true on some desktops after the focus went to another program.
// Message thread only.
class CFocusedTooltipWindow : public juce::TooltipWindow
{
public:
    CFocusedTooltipWindow() = default;

    // Empty while the component's window does not have the keyboard focus;
    // otherwise the framework's answer.
    juce::String getTipFor (juce::Component& component) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CFocusedTooltipWindow)
};
