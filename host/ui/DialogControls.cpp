#include "host/ui/DialogControls.h"

namespace DialogControls
{
    std::unique_ptr<juce::TextButton> AddTextButton (juce::Component& parent, juce::Button::Listener* listener,
                                                     const juce::String& name, const juce::String& text,
                                                     juce::Rectangle<int> bounds)
    {
        auto button = std::make_unique<juce::TextButton> (name);
        button->setButtonText (text);
        button->setBounds (bounds);
        if (listener != nullptr)
            button->addListener (listener);
        parent.addAndMakeVisible (*button);
        return button;
    }

    std::unique_ptr<juce::ToggleButton> AddToggleButton (juce::Component& parent, juce::Button::Listener* listener,
                                                         const juce::String& name, const juce::String& text,
                                                         juce::Rectangle<int> bounds, int radioGroup)
    {
        auto button = std::make_unique<juce::ToggleButton> (text);
        button->setName (name);
        if (radioGroup > 0)
            button->setRadioGroupId (radioGroup);
        button->setBounds (bounds);
        if (listener != nullptr)
            button->addListener (listener);
        parent.addAndMakeVisible (*button);
        return button;
    }

    std::unique_ptr<juce::Label> AddLabel (juce::Component& parent, const juce::String& name, const juce::String& text,
                                           juce::Rectangle<int> bounds, juce::Justification justification,
                                           const juce::String& style, bool editorColours)
    {
        auto label = std::make_unique<juce::Label> (name, text);
        label->setFont (juce::Font (15.0f, juce::Font::plain).withTypefaceStyle (style));
        label->setJustificationType (justification);
        label->setEditable (false, false, false);
        if (editorColours)
        {
            label->setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
            label->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
        }
        label->setBounds (bounds);
        parent.addAndMakeVisible (*label);
        return label;
    }
}
