#pragma once

#include "platform/JuceIncludes.h"

// A grid of colour swatches shown as one custom item of a pop-up menu.
// Clicking a swatch chooses its colour and closes the menu with the item's
// result. Message thread.
class PopupColorPicker : public juce::PopupMenu::CustomComponent
{
public:
    explicit PopupColorPicker (juce::Colour initial = juce::Colours::transparentBlack);

    void getIdealSize (int& idealWidth, int& idealHeight) override;
    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& e) override;

    juce::Colour GetColour() const noexcept { return colour; }
    void SetColour (juce::Colour c) noexcept { colour = c; }
    // The swatch colours, row by row.
    static const juce::Array<juce::Colour>& Swatches();
    // The swatch index under a point of the picker, or -1.
    int SwatchAt (juce::Point<int> position) const;

    static constexpr int columns = 8;
    static constexpr int swatchSize = 18;

private:
    juce::Colour colour;
};
