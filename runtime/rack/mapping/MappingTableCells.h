#pragma once

#include "runtime/controls/panel/OmbrixKnob.h"
#include "runtime/controls/panel/OmbrixCurveControl.h"

// The mapping table's curve cell: its control point is the mapping's curve
// mapped to 0..1 (0.5 linear). Message thread.
class MyCurveControl : public OmbrixCurveControl
{
public:
    explicit MyCurveControl (OmbrixObjects* objects);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void EditValue (double number, const juce::String& text) override;
    juce::String GetValueText() override;

    // The curve the control had when the current interaction began.
    double GetValueAtInteractionStart() const noexcept { return valueAtInteractionStart; }
    bool IsDragInProgress() const noexcept { return GetDraggedHandle() != handleNone; }
    // Shows the right-click menu and carries out its choice (tests pass a
    // chosen item instead of the user).
    void HandleMenu (std::function<int (juce::PopupMenu&)> choose);

private:
    double valueAtInteractionStart = 0.5;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyCurveControl)
};

// The mapping table's knob for a mapping's minimum or maximum: a small knob
// 0..1 that shows its value in percent and offers its own right-click menu.
class ControllerMinMaxKnob : public OmbrixKnob
{
public:
    explicit ControllerMinMaxKnob (OmbrixObjects* objects);

    void mouseUp (const juce::MouseEvent& e) override;
    void startedDragging() override;
    void stoppedDragging() override;
    void EditValue (double number, const juce::String& text) override;
    juce::String GetValueText() override;
    void paint (juce::Graphics& g) override;

    // The menu's items, enabled as they show; the choice carried out.
    juce::PopupMenu BuildMenu() const;
    void HandleMenuChoice (int item);

    bool showsName = true;
    double defaultValue = 0.0;
    double dragStartValue = 0.0;

private:
    void MarkPresetChanged();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControllerMinMaxKnob)
};

// A table cell holding one min or max knob centred in it.
class ControlKnobContainer : public juce::Component
{
public:
    explicit ControlKnobContainer (OmbrixObjects* objects);
    ~ControlKnobContainer() override;
    void resized() override;

    ControllerMinMaxKnob knob;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlKnobContainer)
};
