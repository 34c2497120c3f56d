#pragma once

#include "platform/JuceIncludes.h"

// A one-line search field: a grey prompt shows while it is empty and a small
// clear button while it is not. The owner reads and sets the text through
// GetEditor() and hears changes through AddTextListener, after the box has
// handled them. Message thread only.
class SearchEditBox : public juce::Component,
                      public juce::TextEditor::Listener,
                      public juce::Button::Listener
{
public:
    SearchEditBox();
    ~SearchEditBox() override;

    // Adds a listener to the editor behind the box's own one; null or an
    // already registered listener is ignored.
    void AddTextListener (juce::TextEditor::Listener* listener);

    juce::TextEditor& GetEditor() { return *editor; }
    juce::Label& GetPrompt() { return *prompt; }
    juce::ImageButton& GetClearButton() { return *clearButton; }

    void textEditorTextChanged (juce::TextEditor&) override;
    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // The clear button's pictures (15 x 15): 0 normal, 1 hover, 2 pressed.
    static juce::Image GetClearPicture (int state);

private:
    void UpdatePromptAndButton();

    std::unique_ptr<juce::TextEditor> editor;
    std::unique_ptr<juce::Label> prompt;
    std::unique_ptr<juce::ImageButton> clearButton;
    juce::Array<juce::TextEditor::Listener*> addedListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SearchEditBox)
};
