#pragma once

#include "runtime/controls/OmbrixComponent.h"

// The number-editing part of a label: an integer value that the user drags
// or scrolls within a range.
class CNumberEditor
{
public:
    explicit CNumberEditor (juce::Component* ownerComponent) : owner (ownerComponent) {}
    virtual ~CNumberEditor() = default;

    // Called when the value changes.
    virtual void ValueChanged (int newValue) {}

    // Stores the range; a value outside it moves to the nearest end of the
    // range the two numbers span (in either order) and is announced.
    void SetNumberEditorRange (int newMinimum, int newMaximum);

    juce::Component* owner;
    int minimum = -999999999;
    int maximum = 999999999;
    int value = -1;
    int interval = 1;
    bool dragging = false, fineDrag = false;
    int dragStartX = 0, dragStartY = 0, dragStartValue = 0;
    bool isNumberEditor = false;
    bool usesMouseWheel = false;
    int dragPixels = 200;
    int fineDragPixels = 1000;
};

// The text label a Java module puts on its panel: optionally editable, or a
// number editor whose integer value the user drags.
class OmbrixLabel : public juce::Label,
                    public OmbrixComponent,
                    public juce::Label::Listener,
                    public CNumberEditor
{
public:
    explicit OmbrixLabel (OmbrixObjects* globals);
    ~OmbrixLabel() override;

    bool SavesState() override;
    bool IsInteractive() override;
    juce::String GetSkinType() override { return "label"; }
    void ReleaseSkinAndDelete() override;

    void SetHasCustomTextHoverColour (bool on);
    // On the message thread sets the text (and a number editor's value);
    // elsewhere queues the text for the message thread. Any thread.
    void SetText (const juce::String& text, bool notify);

    void ValueChanged (int newValue) override;
    void labelTextChanged (juce::Label*) override {}
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    juce::Font font;
    bool multiLineEdit = false;
    juce::Colour textHoverColour { 0xff000000 };
    juce::Colour normalTextColour { 0xff000000 };
    bool hasCustomTextHoverColour = false;
    bool hovering = false;
    jmethodID javaSetTextMethod = nullptr;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixLabel)
    JUCE_DECLARE_NON_COPYABLE (OmbrixLabel)
};
