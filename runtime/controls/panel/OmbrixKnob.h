#pragma once

#include "runtime/controls/panel/OmbrixValueSlider.h"
#include "runtime/controls/skins/SkinImageSet.h"

// The rotary control a Java module puts on its panel: a rotary slider drawn
// from a back image, a top image that turns with the value and an optional
// value ring. Every change goes to the Java peer, every drag is one undo step.
//
// Message thread, except the base's thread-safe setters.
class OmbrixKnob : public OmbrixValueSlider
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
    // The ring of a skin tree that is no resource (yet): the skin editor's
    // preview of a ring being made.
    void SetDialRingSkinFromTree (const juce::ValueTree& ringTree);
    float GetSkinScale() const;

    // The value on the knob's grid: unchanged without an interval.
    double Snap (double value) const;

    // ---- OmbrixComponent
    void CollectResources (juce::Array<OmbResource*>& out) override;
    void ApplySkin (Skin& newSkin) override;
    juce::String GetSkinType() override { return "knob"; }
    // Ignores the enabled state.
    void SetNormalizedValue (double proportion, bool updateDisplay, bool notifyJava, bool notifyListeners) override;
    double ProportionToValue (double proportion) override;
    // A disabled knob still tells Java of changes and shows their bubble:
    // only its mouse handling stops.
    bool ValueChangesNeedEnabled() const override { return false; }

    // ---- JUCE
    // The knob has no hover image; a disabled knob still passes the pointer
    // leaving on to Java.
    void mouseEnter (const juce::MouseEvent& e) override { juce::Slider::mouseEnter (e); }
    void mouseExit (const juce::MouseEvent& e) override;
    // Takes the value at the press, and lets the JUCE slider see every press.
    void mouseDown (const juce::MouseEvent& e) override;
    // Lets the value setters in again before the release.
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                           float startAngle, float endAngle, juce::Slider&) override;

    SkinImageSet knobBack, knobTop, ringOff, ringOn;
    float ringInset = 0.0f;
    bool panLike = false;
    Skin ringSkin;
    bool knobAdjustsRing = true;
    double ringValue = 0.0;
    // The last press was a double click, until the release: the value bubble
    // then goes once the pointer leaves the spot.
    bool doubleClicked = false;
    bool ValueTooltipHidesOnMove() const override { return doubleClicked; }

protected:
    // The knob's grid.
    double LegalValue (double requested) const override { return Snap (requested); }
    void PressEnded() override { doubleClicked = false; }

private:
    // The ring's sections and properties taken from the loaded ring skin.
    void TakeRingFromSkin();
    void ClearRing();

    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixKnob)
    JUCE_DECLARE_NON_COPYABLE (OmbrixKnob)
};
