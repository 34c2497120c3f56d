/*
 * Stores a packed ARGB value and fills the component with it on repaint.
 */
#include "ui/widgets/ColorComponent.h"

void ColorComponent::SetColor (juce::uint32 argb)
{
    colour = argb;
    repaint();
}

void ColorComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (colour));
}
