#pragma once

#include "runtime/controls/base/OmbrixComponent.h"
#include "runtime/controls/skins/SkinImageSet.h"
#include "runtime/controls/panel/LevelGlide.h"

// The bar meter a Java module puts on its panel: a "signal" image revealed
// over a "base" image by the level (0 empty, 1 full). A rising level shows at
// the next tick of a 50 ms timer; a falling one glides down over three ticks.
// The timer runs only while a level is on its way.
// Display only: no value of its own for undo, state or mappings.
// Message thread; levels from other threads come through the base's
// thread-safe setters.
class OmbrixVUMeter : public juce::Component,
                      public OmbrixComponent,
                      public juce::SettableTooltipClient,
                      public juce::Timer
{
public:
    explicit OmbrixVUMeter (OmbrixObjects* globals);
    ~OmbrixVUMeter() override;

    // Shows the level at once (the designer paints snapshots with it).
    virtual void ShowLevel (double level);
    void SetLevel (float level);

    void SetValue (double value, bool updateControl, bool notifyJava) override;
    void ApplySkin (Skin& newSkin) override;
    juce::String GetSkinType() override { return orientation == 0 ? "vert-vumeter" : "horiz-vumeter"; }

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void timerCallback() override;
    juce::String getTooltip() override { return GetValueText(); }

    float GetDisplayedLevel() const noexcept { return displayedLevel; }
    bool IsSignalReversed() const noexcept { return signalReversed; }
    // The band of rows that the level lights, in the meter's coordinates.
    juce::Rectangle<int> GetLitBand() const;

    static constexpr int timerIntervalMs = 50;

protected:
    SkinImageSet baseImages;
    SkinImageSet signalImages;
    float displayedLevel = 0.0f;
    float lastDrawnLevel = 0.0f;
    bool signalReversed = false;
    LevelGlide glide;
    int fallSteps = 3;
    int orientation = 0;

    JUCE_DECLARE_NON_COPYABLE (OmbrixVUMeter)
};
