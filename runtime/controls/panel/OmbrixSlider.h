#pragma once

#include "runtime/controls/panel/OmbrixValueSlider.h"
#include "runtime/controls/skins/SkinImageSet.h"

// The linear fader a Java module puts on its panel, horizontal or vertical:
// drawn from a track, a filled track and a handle image, with optional
// explicit track thickness and handle size and blank pixels at the track's
// ends. Every change goes to the Java peer (snapped to the stored range),
// every drag is one undo step.
//
// Message thread, except the base's thread-safe setters.
class OmbrixSlider : public OmbrixValueSlider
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
    void ApplySkin (Skin& newSkin) override;
    juce::String GetSkinType() override { return isVertical() ? "vert-slider" : "horiz-slider"; }
    // Ignored while disabled; a proportion that lands on the current value
    // changes nothing and tells Java nothing.
    void SetNormalizedValue (double proportion, bool updateDisplay, bool notifyJava, bool notifyListeners) override;
    double ProportionToValue (double proportion) override { return ValueAtProportion (proportion); }

    // ---- JUCE
    // Only the left button drags.
    void mouseDrag (const juce::MouseEvent& e) override;
    void resized() override;
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                           float minPosition, float maxPosition, juce::Slider::SliderStyle, juce::Slider&) override;

    SkinImageSet trackImages, filledTrackImages, handleImages;
    float handleRatio = 0.2f;
    int handleWidth = 0, handleHeight = 0;
    bool explicitHandleSize = false;
    int trackThickness = 0;
    bool explicitTrackThickness = false;
    double storedMinimum = 0.0, storedMaximum = 0.0, storedInterval = 0.0;
    int minimumBlankPixels = 0, maximumBlankPixels = 0;

protected:
    // Java hears values on the stored range's grid.
    double ValueForJava (double value) const override;

private:
    void UpdateHandleRatio();

    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixSlider)
    JUCE_DECLARE_NON_COPYABLE (OmbrixSlider)
};
