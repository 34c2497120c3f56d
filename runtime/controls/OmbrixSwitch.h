#pragma once

#include "runtime/controls/OmbrixComponent.h"
#include "runtime/controls/SkinImageSet.h"

// The multi-position switch a Java module puts on its panel: one state per
// consecutive "state<n>" section of its skin, the image of the current state
// drawn, a click steps to the next state (turning back at either end), a drag
// moves through the states. Every change goes to the Java peer; clicks and
// drags are undo steps.
//
// Message thread, except GetNumStates (any thread, no lock) and the base's
// thread-safe setters.
class OmbrixSwitch : public juce::Slider,
                     public OmbrixComponent,
                     public juce::Slider::Listener,
                     public juce::LookAndFeel_V4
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
    bool SavesState() override { return true; }
    void SaveState (juce::ValueTree& state) override;
    void RestoreState (juce::ValueTree& state) override;
    void ApplySkin (Skin& newSkin) override;
    juce::String GetSkinType() override { return "switch"; }
    void ReleaseSkinAndDelete() override;
    void SetValue (double value, bool updateDisplay, bool notifyJava) override;
    void SetNormalizedValue (double proportion, bool updateDisplay, bool notifyJava, bool notifyListeners) override;
    double ProportionToValue (double proportion) override;
    double GetNormalizedValue() override;
    double GetValue() override { return getValue(); }
    bool IsRandomizable() override { return true; }
    bool CanEditValue() override { return false; }
    bool ShowsValueTooltip() override { return true; }
    bool IsInteractive() override { return true; }

    // ---- JUCE
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void resized() override { juce::Slider::resized(); }
    void startedDragging() override;
    void stoppedDragging() override;
    void sliderValueChanged (juce::Slider*) override;
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                           float minPosition, float maxPosition, juce::Slider::SliderStyle, juce::Slider&) override;
    juce::String getTooltip() override { return GetValueText(); }

    juce::OwnedArray<SkinImageSet> stateImages;
    jmethodID javaSetValue = nullptr;
    bool mouseOver = false;
    std::atomic<int> numStates { 0 };
    double valueAtDragStart = 0.0;
    bool mouseIsDown = false;
    bool dragged = false;
    bool skipJava = false;
    int stepDirection = 1;

private:
    void StepOnClick();
    void TellJava (double value);

    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixSwitch)
    JUCE_DECLARE_NON_COPYABLE (OmbrixSwitch)
};
