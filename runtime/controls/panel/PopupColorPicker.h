#pragma once

#include "runtime/controls/panel/ColorPicker.h"

// The swatch picker as the one item of a pop-up menu, without its "Random"
// button. A click on a swatch ends the menu with the item; a click between
// the swatches chooses nothing and leaves the menu open. Owners apply the
// colour only when HasChosen says a swatch was picked. Message thread.
class PopupColorPicker : public juce::PopupMenu::CustomComponent
{
public:
    explicit PopupColorPicker (juce::Colour initial = juce::Colour (ColorPicker::initialColour));

    void getIdealSize (int& idealWidth, int& idealHeight) override;

    juce::Colour GetColour() const noexcept { return juce::Colour (picker.colour); }
    void SetColour (juce::Colour c) noexcept { picker.colour = c.getARGB(); }
    bool HasChosen() const noexcept { return picker.swatchChosen; }
    ColorPicker& GetPicker() noexcept { return picker; }

    // Sets a component's height to 100, keeping its place and width.
    static void SetHeightTo100 (juce::Component& component);

    bool tall = false;

private:
    ColorPicker picker;
};
