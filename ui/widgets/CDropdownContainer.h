#pragma once

#include "platform/JuceIncludes.h"

// The pop-up window component that holds a drop-down list (and its search
// control). Broadcasts "Dropdown Container Resized" when resized.
class CDropdownContainer : public juce::Component,
                           public juce::ActionBroadcaster
{
public:
    CDropdownContainer() : juce::Component ("Dropdown Container") {}

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff202020)); }
    void resized() override { sendActionMessage ("Dropdown Container Resized"); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CDropdownContainer)
};

// A container that closes its pop-up by broadcasting "kill dropdown" when the
// user presses anywhere outside it, clicks another window while it is modal,
// or it loses focus. The host starts its 20 ms timer and registers it as a
// global mouse listener.
class CFancyDropdownContainer : public CDropdownContainer,
                                public juce::Timer
{
public:
    explicit CFancyDropdownContainer (void* ownerIn) : owner (ownerIn) {}
    ~CFancyDropdownContainer() override { stopTimer(); }

    void focusLost (juce::Component::FocusChangeType) override { sendActionMessage ("kill dropdown"); }
    void inputAttemptWhenModal() override { sendActionMessage ("kill dropdown"); }
    void mouseDown (const juce::MouseEvent& e) override
    {
        if (juce::roundToInt (e.position.x) < 0)
            sendActionMessage ("kill dropdown");
    }
    void timerCallback() override;

    void* owner;
    bool pressedInside = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CFancyDropdownContainer)
};
