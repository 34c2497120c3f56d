#pragma once

#include "runtime/controls/OmbrixComponent.h"
#include "runtime/controls/SkinImageSet.h"

// The rotary control a Java module puts on its panel: a rotary slider drawn
// from a back image, a top image that turns with the value and an optional
// value ring. Every change goes to the Java peer, every drag is one undo step.
//
// Message thread, except the base's thread-safe setters.
class OmbrixKnob : public juce::Slider,
                   public OmbrixComponent,
                   public juce::Slider::Listener,
                   public juce::LookAndFeel_V4
{
public:
    explicit OmbrixKnob (OmbrixObjects* globals);
    ~OmbrixKnob() override;

    void SetKnobRange (double minimum, double maximum, double defaultValue, bool panLike, int steps);
    void SetRangeSkewValue (double skew, bool symmetric);
    // Ignored unless the value lies strictly inside the range.
    void SetMidpointValue (double value);
    void SetRingValue (double value);
    // A ring skin that cannot be loaded leaves the knob without a ring.
    void SetDialRingSkin (const juce::Uuid& id);
    void SetDialRingSkinByName (const juce::String& ringName);
    float GetSkinScale() const;

    // The value on the knob's grid: unchanged without an interval.
    double Snap (double value) const;
    double GetMaximumPrime() const { return juce::jmax (getMaximum(), getMinimum()); }

    // ---- OmbrixComponent
    bool SavesState() override { return true; }
    void RestoreState (juce::ValueTree& state) override;
    void SaveState (juce::ValueTree& state) override;
    void CollectResources (juce::Array<OmbResource*>& out) override;
    void ApplySkin (Skin& newSkin) override;
    juce::String GetSkinType() override { return "knob"; }
    void ReleaseSkinAndDelete() override;
    void SetValue (double value, bool updateDisplay, bool notifyJava) override;
    void SetNormalizedValue (double proportion, bool updateDisplay, bool notifyJava, bool notifyListeners) override;
    double ProportionToValue (double proportion) override;
    double GetNormalizedValue() override;
    double GetValue() override { return getValue(); }
    bool IsRandomizable() override { return true; }
    bool CanEditValue() override { return true; }
    bool ShowsValueTooltip() override { return true; }
    bool IsInteractive() override { return true; }

    // ---- JUCE
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void mouseExit (const juce::MouseEvent& e) override;
    void startedDragging() override;
    void stoppedDragging() override;
    void sliderValueChanged (juce::Slider*) override;
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                           float startAngle, float endAngle, juce::Slider&) override;
    juce::String getTooltip() override { return GetValueText(); }

    SkinImageSet knobBack, knobTop, ringOff, ringOn;
    float ringInset = 0.0f;
    jmethodID javaSetValue = nullptr;
    bool panLike = false;
    Skin ringSkin;
    bool knobAdjustsRing = true;
    double ringValue = 0.0;
    double valueAtDragStart = 0.0;
    bool mouseIsDown = false;
    bool dragging = false;
    bool doubleClicked = false;
    bool skipJava = false;

private:
    void TellJava (double value);
    void AfterValueChangeTooltip (bool doubleClick);

    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixKnob)
    JUCE_DECLARE_NON_COPYABLE (OmbrixKnob)
};
