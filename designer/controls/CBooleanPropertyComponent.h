#pragma once

#include "designer/controls/CPropertyComponentBase.h"

// A toggle row bound to a boolean property value: clicking writes the value,
// and changes of the value move the toggle.
class CBooleanPropertyComponent : public CPropertyComponentBase
{
public:
    CBooleanPropertyComponent (juce::Value& valueToControl, const juce::String& name,
                               const juce::String& buttonText, const juce::String& tooltip);

    // Sets the toggle, notifying (so the bound value is written).
    virtual void setState (bool newState);
    virtual bool getState() const;

    juce::ToggleButton& GetButton() noexcept { return button; }

    void refresh() override;
    void paint (juce::Graphics&) override;

private:
    juce::ToggleButton button;
    juce::String onText, offText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CBooleanPropertyComponent)
};
