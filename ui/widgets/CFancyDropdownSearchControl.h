#pragma once

#include "platform/JuceIncludes.h"

// A quick-choice entry offered beside a drop-down's search field.
struct FancyDropdownEntry
{
    juce::String text;
    juce::Uuid id;
    bool flag = true;
    juce::String extra;
};

// The search text field of a drop-down.
class CSearchLabel : public juce::TextEditor,
                     public juce::ActionBroadcaster
{
public:
    CSearchLabel() : juce::TextEditor ({}, 0) {}
};

// The strip above a long drop-down list: a search field with a placeholder
// and a clear button, then quick-choice buttons. Every change of the text is
// broadcast as "SearchTextChanged:" followed by the text. Message thread only.
class CFancyDropdownSearchControl : public juce::Component,
                                    public juce::ActionListener,
                                    public juce::ActionBroadcaster,
                                    public juce::TextEditor::Listener,
                                    public juce::Button::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void OnSearchEntryChosen (FancyDropdownEntry entry) {}
    };

    CFancyDropdownSearchControl();
    ~CFancyDropdownSearchControl() override;

    void AddEntry (const juce::String& text, const juce::Uuid& id, bool flag, const juce::String& extra);
    void UpdateClearButton();
    void PrepareForShow();
    // True when the screen point lies on the control, edges included.
    bool ContainsScreenPoint (juce::Point<int> screenPoint) const;
    // True for a search-text message of this control; the text goes to searchText.
    static bool ReadSearchMessage (const juce::String& message, juce::String& searchText);
    void AddListener (Listener* l) { if (l != nullptr) listeners.addIfNotAlreadyThere (l); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void buttonClicked (juce::Button*) override;
    void actionListenerCallback (const juce::String& message) override;

    juce::uint32 backgroundColour = 0xff3c3c3c;
    CSearchLabel editor;
    juce::String searchText;
    juce::String placeholder { "Search..." };
    juce::Array<FancyDropdownEntry> entries;
    juce::OwnedArray<juce::TextButton> quickButtons;
    juce::ImageButton clearButton;
    juce::Array<Listener*> listeners;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CFancyDropdownSearchControl)
};
