/*
 * Shows a colour or a checkerboard and lets a picker change it. Releasing the mouse copies the
 * current choice into the picker and opens it at the lower left corner. The picker's change
 * message brings the choice back, and this control then repaints and passes the news on.
 */
#include "runtime/controls/panel/ColorSquare.h"

ColorSquare::ColorSquare (juce::Colour initial, juce::Colour hoverOutline)
    : colour (initial), hoverOutlineColour (hoverOutline)
{
    picker.addChangeListener (this);
}

ColorSquare::~ColorSquare()
{
    picker.removeChangeListener (this);
    if (auto* parent = picker.getParentComponent())
        parent->removeChildComponent (&picker);
}

void ColorSquare::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    if (randomColour)
        g.fillCheckerBoard (area, 5.0f, 5.0f, juce::Colours::white, juce::Colours::black);
    else
        g.fillAll (colour);
    if (outlineThickness >= 1)
    {
        g.setColour (hovered ? hoverOutlineColour : outlineColour);
        g.drawRect (area, (float) outlineThickness);
    }
}

void ColorSquare::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    if (outlineThickness > 0)
        repaint();
}

void ColorSquare::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    if (outlineThickness > 0)
        repaint();
}

void ColorSquare::mouseUp (const juce::MouseEvent&)
{
    // Seeding the picker matters because its fields are copied back at every closing: one without
    // a choice then returns the same colour and flag.
    picker.colour = colour.getARGB();
    picker.randomColour = randomColour;
    ColorPicker::PopUpOver (&picker, this, { 0, getHeight() });
}

void ColorSquare::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &picker)
    {
        colour = juce::Colour (picker.colour);
        randomColour = picker.randomColour;
    }
    repaint();
    sendChangeMessage();
}
