#pragma once

#include "runtime/controls/base/OmbrixComponent.h"
#include "runtime/controls/skins/SkinImageSet.h"

// The indicator light a Java module puts on its panel. It shows a level
// between 0 and 1 by cross-fading an "off" and an "on" image, or by picking
// one of a row of intermediate images, and it can blink by itself:
// periodically, in step with the millisecond counter, or once.
// Display only. Message thread, except QueueBlink: the blink natives of other
// threads leave their newest request in the LED's lock-free slot, which the
// rack's update timer applies after the LED's level.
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

    enum class BlinkRequest { momentary, every, stop };
    // Leaves the request in the LED's blink slot, replacing a request not yet
    // applied; it is applied at the update timer's next tick. Any thread;
    // never locks or allocates. False when the LED has no update queue to
    // apply it (the caller then posts the call).
    bool QueueBlink (BlinkRequest request, int first = 0, int second = 0);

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
    void ApplySlots (std::uint32_t marks) override;

    static constexpr std::uint32_t blinkSlot = firstOwnSlot;
    // The request and its two times packed in one word, so that a reader
    // never sees the times of one request with the kind of another.
    std::atomic<std::uint64_t> pendingBlink { 0 };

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
