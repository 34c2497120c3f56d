#pragma once

#include "runtime/controls/base/TSUpdateRecords.h"
#include "runtime/controls/base/OmbrixComponent.h"

// The integer field a label can become: while on, the label accepts only
// digits and a minus sign while editing, keeps an integer value within a
// range, and lets the user change it by dragging vertically or with the
// wheel. The range ends may come in either order; the smaller is the lower
// bound. Message thread.
class CNumberEditor
{
public:
    explicit CNumberEditor (juce::Component* ownerComponent) : ownerComponent (ownerComponent) {}
    virtual ~CNumberEditor() = default;

    // Called for every value the editor reports.
    virtual void ValueChanged (int newValue) {}
    virtual void SetEnabled (bool shouldBeEnabled) { numberEditorEnabled = shouldBeEnabled; }

    // Digits with at most one leading minus sign ("-" alone reads as 0).
    static bool IsNumberText (const juce::String& text);
    // A number inside the bounds becomes the value silently; anything else
    // reports the old value clamped.
    void SetValueFromText (const juce::String& text);
    // Stores the ends; a value outside them (in the order given) is clamped
    // and reported.
    void SetRange (int firstEnd, int secondEnd);

    void MouseDown (const juce::MouseEvent& e);
    void MouseDrag (const juce::MouseEvent& e);
    void MouseUp (const juce::MouseEvent& e);
    void MouseWheelMoved (const juce::MouseWheelDetails& wheel);

    int GetLowerBound() const noexcept { return juce::jmin (minimum, maximum); }
    int GetUpperBound() const noexcept { return juce::jmax (minimum, maximum); }
    // The characters the label's editor accepts while the editor is on.
    juce::String GetAllowedCharacters() const { return (minimum < 0 || maximum < 0) ? "0123456789-" : "0123456789"; }

    juce::Component* ownerComponent;
    int minimum = -999999999;
    int maximum = 999999999;
    int value = -1;
    // Only values above 0 are accepted.
    int interval = 1;
    bool isDragging = false;
    bool isFineDrag = false;
    int dragStartX = 0;
    int dragStartY = 0;
    int valueAtDragStart = 0;
    bool numberEditorEnabled = false;
    bool usesMouseWheel = false;
    int dragSpanPixels = 200;
    int fineDragSpanPixels = 1000;

private:
    int Clamp (juce::int64 candidate) const noexcept;
};

// The justification flags for an ordinal of the Java enumerations of text
// justification, starting from the current flags: a horizontal choice keeps
// the vertical flags and the reverse; the combined choices replace both; an
// unknown ordinal gives left.
int JustificationFlagsForOrdinal (int ordinal, int currentFlags) noexcept;

// The text control of a module's panel: a caption, a text field edited on a
// single or double click, or a number editor. Every text change, typed or
// set, goes back to the Java peer through its "SetText" (String, boolean).
// Editable labels and number editors keep their text in the module state.
// Message thread, except SetText.
class OmbrixLabel : public juce::Label,
                    public OmbrixComponent,
                    public juce::Label::Listener,
                    public CNumberEditor
{
public:
    explicit OmbrixLabel (OmbrixObjects* globals);
    ~OmbrixLabel() override;

    void handleAsyncUpdate() override;
    bool SavesState() override;
    void RestoreState (juce::ValueTree& state) override;
    void SaveState (juce::ValueTree& state) override;
    bool IsInteractive() override;

    // On the message thread sets the text (notifying unless suppressed) and
    // hands it to the number editor when that is on; from any other thread
    // the text is queued and set later with notification.
    void SetText (const juce::String& text, bool suppress);
    void SetFont (const juce::String& typefaceName, float height, bool bold, bool italic);
    void SetMultiLineEdit (bool shouldEditOnSeveralLines);
    // 0 or less means 1.
    void SetHorizontalScale (double scale);
    void SetHasCustomTextHoverColor (bool shouldUseHoverColour);
    // Edit on single or double click; interception follows the two flags and
    // the wants-mouse flag only.
    void SetEditable (bool onSingleClick, bool onDoubleClick);
    void SetTextColor (juce::Colour colour);
    void SetJustificationOrdinal (int ordinal);
    // Makes the label intercept clicks exactly when it is interactive.
    void UpdateMouseInterception();
    // Calls the peer's "SetText" with the text and false, unless the label
    // has no module or method, or a module's file dialog is open.
    void NotifyJavaTextChanged (const juce::String& text);

    void ValueChanged (int newValue) override;
    void SetEnabled (bool shouldBeEnabled) override;

    void labelTextChanged (juce::Label*) override;
    void editorShown (juce::Label*, juce::TextEditor& editor) override;
    void editorHidden (juce::Label*, juce::TextEditor&) override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    juce::Font labelFont;
    bool multiLineEdit = false;
    bool restorePending = false;
    juce::String pendingRestoredText;
    juce::Colour textHoverColour { 0xff000000 };
    juce::Colour normalTextColour { 0xff000000 };
    bool hasCustomTextHoverColour = false;
    bool isHovering = false;
    jmethodID setTextMethodID = nullptr;

protected:
    juce::TextEditor* createEditorComponent() override;
    void textWasEdited() override;

private:
    // Hides, or shows again, the rack's cables drawn over the label.
    void SetCablesHiddenOverLabel (bool hidden);

    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixLabel)
    JUCE_DECLARE_NON_COPYABLE (OmbrixLabel)
};

// A label's new text from any thread, applied on the message thread without
// telling Java.
class TSSetLabelText : public TSUpdaterBase
{
public:
    TSSetLabelText (TSTarget control, const juce::String& newText);
    int GetType() const override { return TSKindLabelText; }
    bool Apply() override;
    TSUpdaterBase* Clone() const override { return new TSSetLabelText (*this); }

    juce::String text;
};
