#pragma once

#include "runtime/controls/base/OmbrixComponent.h"
#include "runtime/controls/skins/SkinImageSet.h"
#include "runtime/controls/panel/LevelGlide.h"

// The needle meter a Java module puts on its panel: a "base" image with a
// straight needle over it that swings about a pivot below the bottom edge,
// between the skin's start and end angles as the level goes from 0 to 1.
// Every level change glides over two ticks of a 50 ms timer, which runs only
// while the needle is on its way.
// Display only. Message thread; levels from other threads come through the
// base's thread-safe setters.
class OmbrixAnalogVUMeter : public juce::Component,
                            public OmbrixComponent,
                            public juce::SettableTooltipClient,
                            public juce::Timer
{
public:
    explicit OmbrixAnalogVUMeter (OmbrixObjects* globals);
    ~OmbrixAnalogVUMeter() override;

    void SetValue (double value, bool updateControl, bool notifyJava) override;
    void ApplySkin (Skin& newSkin) override;
    juce::String GetSkinType() override { return "analog-vumeter"; }

    // Advances the glide and moves the needle when its pixel box changed (or
    // always, with force).
    void UpdateNeedle (bool force);

    void paint (juce::Graphics& g) override;
    void resized() override { UpdateNeedle (true); }
    void timerCallback() override;
    juce::String getTooltip() override { return GetValueText(); }

    // Skins give angles in degrees with 0 straight up; the needle works in
    // radians in the screen's y-down sense (-pi/2 straight up).
    static float SkinDegreesToRadians (int degrees);

    juce::Point<float> GetNeedleTip() const noexcept { return needleTip; }
    juce::Point<float> GetPivot() const;
    float GetDisplayedLevel() const noexcept { return displayedLevel; }
    float GetStartAngle() const noexcept { return startAngle; }
    float GetEndAngle() const noexcept { return endAngle; }
    juce::Colour GetNeedleColour() const noexcept { return needleColour; }
    int GetBorderSize() const noexcept { return borderSize; }

    static constexpr int timerIntervalMs = 50;

protected:
    SkinImageSet baseImages;
    float displayedLevel = 0.0f;
    float lastDrawnLevel = -1.0f;
    float startAngle = SkinDegreesToRadians (0);
    float endAngle = SkinDegreesToRadians (0);
    juce::Colour needleColour { 0x00000000 };
    int borderSize = 0;
    juce::Point<float> needleTip;
    LevelGlide glide;
    int glideSteps = 2;

    JUCE_DECLARE_NON_COPYABLE (OmbrixAnalogVUMeter)
};
