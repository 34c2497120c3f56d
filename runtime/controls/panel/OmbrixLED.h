#pragma once

#include "runtime/controls/base/OmbrixComponent.h"
#include "runtime/controls/skins/SkinImageSet.h"

// The indicator light a Java module puts on its panel. It shows a level
// between 0 and 1 by cross-fading an "off" and an "on" image, or by picking
// one of a row of intermediate images, and it can blink by itself:
// periodically, in step with the millisecond counter, or once.
// Display only. Message thread; the blink natives post their calls here.
class OmbrixLED : public juce::Component,
                  public OmbrixComponent,
                  public juce::SettableTooltipClient,
                  public juce::MultiTimer
{
public:
    explicit OmbrixLED (OmbrixObjects* globals);
    ~OmbrixLED() override;

    void BlinkEvery (int periodMs, int onTimeMs);
    void MomentaryBlink (int ms);
    void StopBlinking();

    void SetValue (double value, bool updateControl, bool notifyJava) override;
    void ApplySkin (Skin& newSkin) override;
    juce::String GetSkinType() override { return "led"; }

    void paint (juce::Graphics& g) override;
    void timerCallback (int timerID) override;
    juce::String getTooltip() override { return GetValueText(); }

    // Which image a level shows with k intermediate images: 0 off, k + 1
    // on, 1..k the intermediate images (the first is led_1).
    static int ImageIndexForLevel (double level, int numIntermediate);

    double GetLevel() const noexcept { return level; }
    double GetOnLevel() const noexcept { return onLevel; }
    int GetOnTime() const noexcept { return onTime; }
    int GetPeriod() const noexcept { return period; }
    bool IsMomentary() const noexcept { return momentary; }
    bool IsBlinking() const { return isTimerRunning (blinkTimer); }
    int GetNumIntermediateImages() const noexcept { return intermediateImages.size(); }

    static constexpr int blinkTimer = 1;
    static constexpr int blinkTickMs = 40;
    static constexpr int shortestLitMs = 100;

protected:
    SkinImageSet onImages;
    juce::OwnedArray<SkinImageSet> intermediateImages;
    SkinImageSet offImages;
    double level = 0.0;
    double onLevel = 1.0;
    int onTime = 10;
    int period = 20;
    juce::uint32 nextSwitch = 0;
    juce::uint32 nextPeriodStart = 0;
    bool momentary = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixLED)
    JUCE_DECLARE_NON_COPYABLE (OmbrixLED)
};
