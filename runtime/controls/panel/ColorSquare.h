#pragma once

#include "runtime/controls/panel/ColorPicker.h"

// A square in one colour (a checkerboard when a random colour is chosen)
// that opens the swatch picker below itself on a click, takes the picked
// colour and announces it with a change message. Message thread.
class ColorSquare : public juce::Component,
                    public juce::ChangeListener,
                    public juce::ChangeBroadcaster
{
public:
    ColorSquare (juce::Colour colour, juce::Colour hoverOutlineColour);
    ~ColorSquare() override;

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    ColorPicker& GetPicker() noexcept { return picker; }

    juce::Colour colour;
    bool randomColour = false;
    juce::Colour hoverOutlineColour;
    bool hovered = false;
    juce::Colour outlineColour { juce::Colours::black };
    int outlineThickness = 2;

private:
    ColorPicker picker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColorSquare)
};
