/*
 * Shows the tempo in a label laid over the field's artwork and lets the user type a new one.
 * SetTempo stores a value silently; a typed entry is checked in labelTextChanged, stored through
 * SetTempo and only then announced, so a tempo set by the program sends no change message. When
 * the editor opens, the rounded text is swapped for a more exact one.
 */
#include "hostmain/ToolbarTempoControl.h"
#include "hostmain/ToolbarArtwork.h"
#include <iomanip>
#include <sstream>

ToolbarTempoControl::ToolbarTempoControl (int itemId, const juce::String& labelText)
    : MyBorderToolbarItem (itemId, labelText),
      images (this, {})
{
    addAndMakeVisible (label);
    label.addListener (this);
    // A single click edits; leaving the field commits what was typed.
    label.setEditable (true, false, false);
    label.setColour (juce::Label::textColourId, juce::Colours::black);
    label.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
    label.setColour (juce::Label::outlineWhenEditingColourId, juce::Colours::transparentBlack);
    // The label covers part of the item and takes the mouse there, so its enter and exit events
    // are fetched this way to keep the artwork highlighted.
    label.addMouseListener (this, false);
    for (int state = 0; state < 2; ++state)
    {
        const auto picture = ToolbarArtwork::TempoField (state);
        images.SetImageData (picture.data, picture.size, state);
    }
    // The value box: the right half of the artwork, 4 in from the sides and
    // 8 from top and bottom.
    const auto box = images.GetNormalBounds();
    // Artwork 120 wide and 36 high at the origin gives half = 60 and a box at x 64, y 8, 52 wide
    // and 20 high.
    const int half = box.getWidth() / 2;
    label.setBounds (box.getX() + box.getWidth() - half + 4, box.getY() + 8, juce::jmax (0, half - 8),
                     juce::jmax (0, box.getHeight() - 16));
    SetTempo (tempo);
}

ToolbarTempoControl::~ToolbarTempoControl()
{
    label.removeMouseListener (this);
    label.removeListener (this);
}

void ToolbarTempoControl::SetTempo (float newTempo)
{
    // Written as a negated range test because every comparison with NaN is false, so NaN is
    // refused here as well.
    if (! (newTempo >= minimumTempo && newTempo <= maximumTempo))
        return;
    tempo = newTempo;
    // Only the display is rounded: 90.456 shows as 90.46 while tempo keeps its value. Without
    // notification the label does not call labelTextChanged, so nothing is announced.
    label.setText (juce::String (tempo, 2), juce::dontSendNotification);
}

bool ToolbarTempoControl::getToolbarItemSizes (int, bool isVertical, int& preferred, int& minimum, int& maximum)
{
    if (isVertical)
        return false;
    // The item may be stretched by the toolbar, but paintButtonArea keeps drawing the artwork at
    // its own width.
    preferred = minimum = images.GetNormalBounds().getWidth() + 5;
    maximum = 10000;
    return true;
}

void ToolbarTempoControl::paintButtonArea (juce::Graphics& g, int, int height, bool isMouseOver, bool isMouseDown)
{
    const int state = isMouseDown ? 2 : (isMouseOver || labelHovered) ? 1 : 0;
    images.Draw (g, state, false, 0.0f, juce::Rectangle<int> (images.GetNormalBounds().getWidth(), height));
}

void ToolbarTempoControl::mouseEnter (const juce::MouseEvent& e)
{
    if (e.eventComponent == &label)
    {
        labelHovered = true;
        repaint();
    }
}

void ToolbarTempoControl::mouseExit (const juce::MouseEvent& e)
{
    if (e.eventComponent == &label)
    {
        labelHovered = false;
        repaint();
    }
}

void ToolbarTempoControl::labelTextChanged (juce::Label* changed)
{
    if (changed != &label)
        return;
    // The framework reads "nan" as not-a-number, which lies in no range:
    // refused like any entry outside it, not left standing in the field.
    const auto entered = (float) label.getText().getDoubleValue();
    if (! (entered >= minimumTempo && entered <= maximumTempo))
    {
        // Storing the unchanged tempo again rewrites the label, so a typed 500 turns back into,
        // say, 120.00. Text without a number reads as 0 and ends here too.
        SetTempo (tempo);
        return;
    }
    SetTempo (entered);
    sendChangeMessage();
}

void ToolbarTempoControl::editorShown (juce::Label* shown, juce::TextEditor& editor)
{
    if (shown != &label)
        return;
    if (editor.getLeftIndent() != 0 || editor.getTopIndent() != 0)
    {
        editor.setIndents (0, 0);
        editor.repaint();
    }
    editor.setBorder (label.getBorderSize());
    editor.setJustification (label.getJustificationType());
    // Six significant digits, no fixed decimals: 120, 90.456, 33.3333.
    std::ostringstream text;
    // Taken from the stored tempo and not from the label, so opening the field does not cut 90.456
    // down to 90.46.
    text << std::setprecision (6) << (double) tempo;
    editor.setText (juce::String (text.str()), false);
    editor.selectAll();
}
