#pragma once

#include "platform/JuceIncludes.h"

// The fixed-layout children of the program's dialogs and pages: each is made
// with its component name, its (already translated) text and its bounds,
// added to the parent, visible, and reports its clicks to the listener.
// Message thread only.
namespace DialogControls
{
    std::unique_ptr<juce::TextButton> AddTextButton (juce::Component& parent, juce::Button::Listener* listener,
                                                     const juce::String& name, const juce::String& text,
                                                     juce::Rectangle<int> bounds);

    // A toggle (check box or, with a group, radio button).
    std::unique_ptr<juce::ToggleButton> AddToggleButton (juce::Component& parent, juce::Button::Listener* listener,
                                                         const juce::String& name, const juce::String& text,
                                                         juce::Rectangle<int> bounds, int radioGroup = 0);

    // A label that cannot be edited, in a plain 15-point font of the given
    // typeface style. With editorColours, its text-editor colours are set to
    // opaque black text on a transparent background (for its editor, should
    // it ever show one).
    std::unique_ptr<juce::Label> AddLabel (juce::Component& parent, const juce::String& name, const juce::String& text,
                                           juce::Rectangle<int> bounds, juce::Justification justification,
                                           const juce::String& style = "Regular", bool editorColours = true);
}
