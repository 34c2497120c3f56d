/*
 * Implements a note tape whose editable label fills it and whose text, style and bounds travel in
 * two forms: a value tree and a State. Both ways back set the label without notifying its
 * listeners and apply the style without a repaint of their own.
 */
#include "runtime/controls/rack/ModuleNoteTape.h"
#include "runtime/controls/rack/Module.h"

namespace
{
    // Atomic, so tapes made on different threads would still get different IDs; the first tape
    // gets 1.
    std::atomic<int> nextTapeID { 1 };
}

ModuleNoteTape::ModuleNoteTape (Module&, const juce::String& text)
    : tapeID (nextTapeID++)
{
    label.setText (text, juce::dontSendNotification);
    // A single click does not open the editor, a double click does, and losing focus keeps the
    // typed text.
    label.setEditable (false, true, false);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, juce::Colours::black);
    addAndMakeVisible (label);
    // Comes after the label is added, since the size change calls resized, which fits the label.
    setSize (defaultWidth, defaultHeight);
}

ModuleNoteTape::~ModuleNoteTape() = default;

void ModuleNoteTape::SaveState (juce::ValueTree& tree) const
{
    tree.setProperty ("text", label.getText(), nullptr);
    tree.setProperty ("style", style, nullptr);
    tree.setProperty ("bounds", getBounds().toString(), nullptr);
}

void ModuleNoteTape::LoadState (const juce::ValueTree& tree)
{
    label.setText (tree.getProperty ("text").toString(), juce::dontSendNotification);
    ApplyStyle (tree.getProperty ("style").toString(), false);
    const auto bounds = juce::Rectangle<int>::fromString (tree.getProperty ("bounds").toString());
    // A tree without usable bounds leaves the tape where it is; "10 20 80 20" puts it at 10, 20
    // with size 80 by 20.
    if (! bounds.isEmpty())
        setBounds (bounds);
}

void ModuleNoteTape::CaptureState (State& state) const
{
    state.bounds = getBounds();
    state.style = style;
    state.text = label.getText();
}

void ModuleNoteTape::ApplyState (const State& state)
{
    label.setText (state.text, juce::dontSendNotification);
    ApplyStyle (state.style, false);
    setBounds (state.bounds);
}

void ModuleNoteTape::ApplyStyle (const juce::String& styleName, bool repaintNow)
{
    style = styleName;
    if (repaintNow)
        repaint();
}

void ModuleNoteTape::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xfff2e6b0));
}

void ModuleNoteTape::resized()
{
    label.setBounds (getLocalBounds());
}
