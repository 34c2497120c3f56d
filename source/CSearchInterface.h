#pragma once

#include "platform/JuceIncludes.h"

// The one-line search strip above the editor tabs: a text field with a clear
// button inside it, then buttons for the previous hit, the next hit and
// closing. It only draws, lays out and reports what the user does; its
// listener does the searching. Message thread only.
class CSearchInterface : public juce::Component,
                         public juce::Button::Listener,
                         public juce::TextEditor::Listener,
                         public juce::KeyListener,
                         private juce::FocusChangeListener
{
public:
    enum ColourIds
    {
        backgroundColourId = 0x103e5b0,
        fieldBackgroundColourId = 0x103e5b1,
        fieldOutlineColourId = 0x103e5b2,
        fieldTextColourId = 0x103e5b3,
        fieldHighlightColourId = 0x103e5b4,
        fieldHighlightedTextColourId = 0x103e5b5,
        buttonNormalColourId = 0x103e5b6,
        buttonOverColourId = 0x103e5b7,
        buttonDownColourId = 0x103e5b8
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void OnSearchClose() {}
        virtual void OnSearchEscape() {}
        virtual void OnSearchReturn (bool shift) { juce::ignoreUnused (shift); }
        virtual void OnSearchPrevious() {}
        virtual void OnSearchNext() {}
        virtual void OnSearchTextCleared() {}
        virtual void OnSearchTextChanged (const juce::String& text) { juce::ignoreUnused (text); }
    };

    CSearchInterface();
    ~CSearchInterface() override;

    void AddListener (Listener* l) { if (l != nullptr) listeners.addIfNotAlreadyThere (l); }

    // The narrowest width that shows the buttons and a usable field.
    int GetPreferredWidth() const;

    juce::TextEditor& GetTextField() noexcept { return textField; }
    juce::ImageButton& GetPreviousButton() noexcept { return previousButton; }
    juce::ImageButton& GetNextButton() noexcept { return nextButton; }
    juce::ImageButton& GetCloseButton() noexcept { return closeButton; }
    juce::ImageButton& GetClearButton() noexcept { return clearButton; }

    // The text the field held when the bar was last closed or hidden.
    const juce::String& GetRememberedText() const noexcept { return rememberedText; }
    void RememberText() { rememberedText = textField.getText(); }
    // Empties the field and its undo history.
    void ClearField();
    // Puts the caret in the field, and keeps it there when a menu that has
    // just closed gives the window's focus back to where it was before.
    void FocusField();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void lookAndFeelChanged() override;

    void buttonClicked (juce::Button* button) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override {}
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;

    static constexpr int buttonSize = 12;
    static constexpr int buttonGap = 12;
    static constexpr int fieldLeft = 32;
    static constexpr int clearMargin = 8;

    // True from FocusField, when it was called while the window had given
    // its focus away (to a menu), until the window takes the focus back or
    // the author clicks: the field takes that hand-back for itself.
    bool IsAwaitingFocusHandBack() const { return waitingForFocus; }

private:
    void DrawButtonImages();
    void globalFocusChanged (juce::Component* focused) override;
    void StopWaitingForFocus();

    void Call (const std::function<void (Listener&)>& call);

    juce::TextEditor textField;
    juce::ImageButton previousButton, nextButton, closeButton, clearButton;
    int fieldX = fieldLeft;
    int fieldWidth = 0;
    juce::String rememberedText;
    juce::Array<Listener*> listeners;
    bool waitingForFocus = false;

    // Any press of a mouse button while the hand-back is awaited is the
    // author choosing where the focus goes, and ends the wait.
    struct PressWatcher : juce::MouseListener
    {
        explicit PressWatcher (CSearchInterface& o) : owner (o) {}
        void mouseDown (const juce::MouseEvent&) override { owner.StopWaitingForFocus(); }
        CSearchInterface& owner;
    };
    PressWatcher pressWatcher { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CSearchInterface)
};
