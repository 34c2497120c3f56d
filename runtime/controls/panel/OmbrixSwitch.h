#pragma once

#include "platform/TranslationTable.h"
#include "runtime/controls/panel/OmbrixValueSlider.h"
#include "runtime/controls/skins/SkinImageSet.h"

// The multi-position switch a Java module puts on its panel: one state per
// consecutive "state<n>" section of its skin, the image of the current state
// drawn, a click steps to the next state (turning back at either end), a drag
// moves through the states. Every change goes to the Java peer; clicks and
// drags are undo steps.
//
// Message thread, except GetNumStates (any thread, no lock) and the base's
// thread-safe setters.
class OmbrixSwitch : public OmbrixValueSlider
{
public:
    explicit OmbrixSwitch (OmbrixObjects* globals);
    ~OmbrixSwitch() override;

    int GetNumStates() const noexcept { return numStates.load(); }
    void SetInitialState (int state);

    // The next state of a click from the state, turning back at the ends.
    // Updates the step direction.
    static int NextState (int current, int numStates, int& direction);
    // The state a proportion falls into: one equal bin per state.
    static double ProportionToState (double proportion, double minimum, double maximum);

    // ---- OmbrixComponent
    void ApplySkin (Skin& newSkin) override;
    juce::String GetSkinType() override { return "switch"; }
    // Ignored while disabled; a proportion that lands on the current state
    // changes nothing and tells Java nothing.
    void SetNormalizedValue (double proportion, bool updateDisplay, bool notifyJava, bool notifyListeners) override;
    double ProportionToValue (double proportion) override;
    // Linear, whatever skew the range has.
    double GetNormalizedValue() override { return LinearProportionOfValue(); }
    bool CanEditValue() override { return false; }

    // ---- JUCE
    // A release after no drag at all steps the switch; a popup-menu release
    // opens the value menu whether or not there is a globals record.
    void mouseUp (const juce::MouseEvent& e) override;
    // Only tells Java: the switch returns to its initial state on an
    // Alt-click, not on a double click.
    void mouseDoubleClick (const juce::MouseEvent& e) override { NotifyJavaDoubleClick (e); }
    void resized() override { juce::Slider::resized(); }
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                           float minPosition, float maxPosition, juce::Slider::SliderStyle, juce::Slider&) override;

    juce::OwnedArray<SkinImageSet> stateImages;
    std::atomic<int> numStates { 0 };
    int stepDirection = 1;

protected:
    // The value is a whole state number.
    // A whole state within the range; NaN or a value beyond the range (from
    // Java) would not survive the cut to a whole number.
    double LegalValue (double requested) const override;
    // Names the step after the control in the language of the program.
    juce::String DragTransactionName() const override { return Translate ("Set") + " " + displayName; }

private:
    void StepOnClick();

    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixSwitch)
    JUCE_DECLARE_NON_COPYABLE (OmbrixSwitch)
};
