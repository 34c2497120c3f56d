#include "designer/controls/CBooleanPropertyComponent.h"
#include "ui/lookandfeel/DesignerColours.h"

CBooleanPropertyComponent::CBooleanPropertyComponent (juce::Value& valueToControl, const juce::String& name,
                                                      const juce::String& buttonText, const juce::String& tooltip)
    : CPropertyComponentBase (name, 25), onText (buttonText), offText (buttonText)
{
    addAndMakeVisible (button);
    button.setClickingTogglesState (true);
    button.setButtonText (buttonText);
    button.getToggleStateValue().referTo (valueToControl);
    tooltipText = tooltip;
}

void CBooleanPropertyComponent::setState (bool newState)
{
    button.setToggleState (newState, juce::sendNotification);
}

bool CBooleanPropertyComponent::getState() const
{
    return button.getToggleState();
}

void CBooleanPropertyComponent::refresh()
{
    button.setToggleState (getState(), juce::dontSendNotification);
    button.setButtonText (button.getToggleState() ? onText : offText);
}

void CBooleanPropertyComponent::paint (juce::Graphics& g)
{
    juce::PropertyComponent::paint (g);
    g.setColour (DesignerColours::Find (*this, IsEvenRow() ? (int) alternateBackgroundColourId
                                                           : (int) juce::BooleanPropertyComponent::backgroundColourId));
    g.fillRect (button.getBounds());
}
