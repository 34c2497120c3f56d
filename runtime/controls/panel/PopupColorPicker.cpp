/*
 * Offers a fixed grid of colours inside a pop-up menu and ends the menu when one is clicked.
 * Swatches builds the list once, and sizing, painting and hit testing all lay it out row by row
 * from the same column count and swatch size, so they must change together.
 */
#include "runtime/controls/panel/PopupColorPicker.h"

// The false turns off automatic triggering, so a click ends the menu only when mouseUp asks for
// it.
PopupColorPicker::PopupColorPicker (juce::Colour initial)
    : juce::PopupMenu::CustomComponent (false), colour (initial)
{
}

const juce::Array<juce::Colour>& PopupColorPicker::Swatches()
{
    static const juce::Array<juce::Colour> swatches = []
    {
        juce::Array<juce::Colour> list;
        // Hue is divided by columns, so it stops short of 1.0, which would repeat the red of 0.
        // The greys divide by columns - 1 to run from black to full white.
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < columns; ++column)
                list.add (juce::Colour::fromHSV ((float) column / (float) columns, 0.85f, row == 0 ? 1.0f : 0.6f, 1.0f));
        for (int column = 0; column < columns; ++column)
            list.add (juce::Colour::greyLevel ((float) column / (float) (columns - 1)));
        return list;
    }();
    return swatches;
}

void PopupColorPicker::getIdealSize (int& idealWidth, int& idealHeight)
{
    idealWidth = columns * swatchSize;
    idealHeight = ((Swatches().size() + columns - 1) / columns) * swatchSize;
}

int PopupColorPicker::SwatchAt (juce::Point<int> position) const
{
    // Integer division rounds towards zero, so a slightly negative position would otherwise land
    // in the first row or column.
    if (position.x < 0 || position.y < 0)
        return -1;
    const int column = position.x / swatchSize, row = position.y / swatchSize;
    const int index = row * columns + column;
    // Without the column test, a point right of the grid would pick a swatch from the next row.
    return column < columns && index < Swatches().size() ? index : -1;
}

void PopupColorPicker::paint (juce::Graphics& g)
{
    const auto& swatches = Swatches();
    for (int i = 0; i < swatches.size(); ++i)
    {
        juce::Rectangle<int> cell ((i % columns) * swatchSize, (i / columns) * swatchSize, swatchSize, swatchSize);
        g.setColour (swatches[i]);
        g.fillRect (cell.reduced (1));
        if (swatches[i] == colour)
        {
            g.setColour (juce::Colours::white);
            g.drawRect (cell, 2);
        }
    }
}

void PopupColorPicker::mouseUp (const juce::MouseEvent& e)
{
    const int index = SwatchAt (e.getPosition());
    if (index < 0)
        return;
    // Stored before the trigger, which ends the menu.
    colour = Swatches()[index];
    triggerMenuItem();
}
