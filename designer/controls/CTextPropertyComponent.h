#pragma once

#include "designer/controls/CPropertyComponentBase.h"
#include "designer/controls/CInputChecker.h"

class CTextPropertyComponent;

// The label that shows and edits a text row's value. It opens its editor on a
// single click, takes dropped files as text, and decides itself what Return
// does (commit only a changed text that the row accepts). Escape and loss of
// focus do nothing by themselves; a click outside the open editor counts as
// Return.
class CLabelComp : public juce::Label,
                   public juce::FileDragAndDropTarget
{
public:
    CLabelComp (CTextPropertyComponent& owner, int maxChars, bool isMultiLine, const juce::String& allowedCharacters);

    // Sets the text and remembers it as the last one set.
    void SetText (const juce::String& text, juce::NotificationType notification);
    const juce::String& GetLastSetText() const noexcept { return lastSetText; }

    // Takes the label's (and an open editor's) colours from the owner row's
    // text-property colours.
    void UpdateColours();

    bool IsMultiLine() const noexcept { return isMultiLine; }

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    void paintOverChildren (juce::Graphics&) override;

protected:
    juce::TextEditor* createEditorComponent() override;
    void editorShown (juce::TextEditor*) override;
    void textWasEdited() override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;
    void valueChanged (juce::Value&) override;

private:
    CTextPropertyComponent& owner;
    int maxChars;
    bool isMultiLine;
    juce::String allowedCharacters;
    bool interestedInFileDrag = true;
    juce::String textToDisplayWhenEmpty;
    juce::String lastSetText;
    float alphaToUseForEmptyText = 0.0f;
    // The text this label last wrote to its value itself, to tell its own
    // writes from changes made elsewhere when the value reports them.
    juce::String lastWrittenText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CLabelComp)
};

// A text row bound to a property value. A confirmed text is checked (minimum
// length, then the input checker) before the label writes it to the value; a
// refused text is replaced by the last accepted one and a warning explains why
// when texts for it are known. The row never touches undo itself.
class CTextPropertyComponent : public CPropertyComponentBase
{
public:
    CTextPropertyComponent (juce::Value& valueToControl, const juce::String& name, int minimumLength, int maximumLength,
                            const juce::String& allowedCharacters, bool isMultiLine, const juce::String& tooltip,
                            const juce::String& initialText = {});
    ~CTextPropertyComponent() override;

    // Validation through a checker (not owned; may be null). The default texts
    // are shown when the checker refuses without texts of its own.
    void SetInputChecker (CInputChecker* checker, const juce::String& defaultTitle, const juce::String& defaultMessage,
                          const juce::Identifier& propertyId, const juce::Uuid& tag);

    // Editor events of the label. The hooks do nothing here. The Return hook
    // is called while the editor is still open, just before it closes.
    virtual void OnEditorTextChanged (juce::TextEditor&) {}
    virtual void OnEditorReturnKey (juce::TextEditor&) {}
    virtual void OnEditorEscapeKey (juce::TextEditor&) {}
    virtual void OnEditorFocusLost (juce::TextEditor&) {}

    virtual void setText (const juce::String& text, bool notify);
    // The label's text (not an open editor's contents).
    virtual juce::String getText() const;
    virtual void textWasEdited();

    // Accepts or refuses a confirmed text; on refusal puts the last accepted
    // text back (without notification) and shows the warning.
    bool IsTextAcceptable (juce::String& text);

    void SetRowIndex (int index) override;
    void refresh() override;
    void colourChanged() override;

    // A text that reached the bound value from outside counts as accepted.
    void TakeAcceptedText (const juce::String& text);

    CLabelComp& GetLabel() noexcept { return *textEditor; }
    const juce::String& GetLastAcceptedText() const noexcept { return lastAcceptedText; }

private:
    std::unique_ptr<CLabelComp> textEditor;
    juce::Identifier propertyId;
    CInputChecker* inputChecker = nullptr;
    juce::String defaultErrorTitle, defaultErrorMessage;
    juce::Uuid checkTag;
    int minimumLength;
    juce::String lastAcceptedText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CTextPropertyComponent)
};

// A single-line text row of at least one character, for the Java package name.
class CPackageTextPropertyComponent : public CTextPropertyComponent
{
public:
    CPackageTextPropertyComponent (juce::Value& valueToControl, const juce::String& name,
                                   const juce::String& allowedCharacters, const juce::String& tooltip);
};
