#pragma once

#include "runtime/controls/OmbrixComponent.h"
#include "runtime/controls/SkinImageSet.h"

// The linear fader a Java module puts on its panel, horizontal or vertical:
// drawn from a track, a filled track and a handle image, with optional
// explicit track thickness and handle size and blank pixels at the track's
// ends. Every change goes to the Java peer (snapped to the stored range),
// every drag is one undo step.
//
// Message thread, except the base's thread-safe setters.
class OmbrixSlider : public juce::Slider,
                     public OmbrixComponent,
                     public juce::Slider::Listener,
                     public juce::LookAndFeel_V4
{
public:
    OmbrixSlider (OmbrixObjects* globals, bool vertical);
    ~OmbrixSlider() override;

    // Stores the range copy, sets the range and the value (without
    // notification) and the double-click and Alt-click return value.
    void SetSliderRange (double minimum, double maximum, double defaultValue, double interval);
    void SetTrackSize (int size);
    void SetSliderSize (int width, int height);
    void SetRangeSkewValue (double skew, bool symmetric);
    void SetMidpointValue (double value);
    // Negative counts are stored as 0.
    void SetRangeMinBlankPixels (int pixels) { minimumBlankPixels = juce::jmax (0, pixels); }
    void SetRangeMaxBlankPixels (int pixels) { maximumBlankPixels = juce::jmax (0, pixels); }
    // The value on the stored range's grid.
    double SnapToInterval (double value) const;

    bool IsVertical() const { return isVertical(); }

    // The layout that drawing uses, for a proportion along the travel.
    struct Layout { juce::Rectangle<int> track, image, handle; };
    Layout ComputeLayout (double proportion) const;

    // ---- OmbrixComponent
    bool SavesState() override { return true; }
    void RestoreState (juce::ValueTree& state) override;
    void SaveState (juce::ValueTree& state) override;
    void ApplySkin (Skin& newSkin) override;
    juce::String GetSkinType() override { return isVertical() ? "vert-slider" : "horiz-slider"; }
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
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void resized() override;
    void startedDragging() override;
    void stoppedDragging() override;
    void sliderValueChanged (juce::Slider*) override;
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                           float minPosition, float maxPosition, juce::Slider::SliderStyle, juce::Slider&) override;
    juce::String getTooltip() override { return GetValueText(); }

    jmethodID javaSetValue = nullptr;
    SkinImageSet trackImages, filledTrackImages, handleImages;
    float handleRatio = 0.2f;
    int handleWidth = 0, handleHeight = 0;
    bool explicitHandleSize = false;
    int trackThickness = 0;
    bool explicitTrackThickness = false;
    bool hovering = false;
    double valueAtDragStart = 0.0;
    bool mouseIsDown = false;
    bool dragging = false;
    bool skipJava = false;
    double storedMinimum = 0.0, storedMaximum = 0.0, storedInterval = 0.0;
    int minimumBlankPixels = 0, maximumBlankPixels = 0;

private:
    void UpdateHandleRatio();
    void TellJava (double value);

    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixSlider)
    JUCE_DECLARE_NON_COPYABLE (OmbrixSlider)
};
