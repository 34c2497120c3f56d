/*
 * Keeps a brightness level between 0 and 1, switches it on a timer to blink, and draws it from
 * skin images. QueueBlink packs a request from another thread into one atomic word, and ApplySlots
 * unpacks it for the blink methods. These light the LED through SetValue and start its one timer,
 * whose callback then switches the level. paint turns the level into the images that ApplySkin
 * loaded.
 */
#include "runtime/controls/panel/OmbrixLED.h"
#include <cmath>

OmbrixLED::OmbrixLED (OmbrixObjects* globalsRecord)
    : OmbrixComponent (globalsRecord, this)
{
    ForwardMouseToJava();
    onImages.SetOwner (this);
    offImages.SetOwner (this);
}

OmbrixLED::~OmbrixLED()
{
    DetachFromSlotQueue();
    masterReference.clear();
    intermediateImages.clear();
    onImages.Clear();
    offImages.Clear();
    stopTimer (blinkTimer);
}

void OmbrixLED::SetValue (double value, bool, bool)
{
    // The level belongs to the message thread; a call from elsewhere is
    // followed by the queued update that applies the same value there.
    if (! juce::MessageManager::existsAndIsCurrentThread())
        return;

    // NaN is caught first because jlimit would let it through, and it would then differ from each
    // later level.
    const double newLevel = std::isnan (value) ? 0.0 : juce::jlimit (0.0, 1.0, value);
    const bool changed = newLevel != level;
    level = newLevel;
    // Going dark does not touch the on level: after 0.6 and then 0, the next blink lights at 0.6.
    if (newLevel != 0.0)
        onLevel = newLevel;
    if (changed)
    {
        juce::Rectangle<int> whole;
        RepaintThreadSafe (whole, false);
    }
}

bool OmbrixLED::QueueBlink (BlinkRequest request, int first, int second)
{
    if (! HasSlotQueue())
        return false;
    // The first time keeps its 32 bits; the second (an on time, where 0 or
    // less is ignored like 0) is kept in 30 bits.
    const auto second30 = (std::uint64_t) juce::jlimit (0, (1 << 30) - 1, second);
    // Bits 62 and 63 hold the kind, 30 to 61 the first time, 0 to 29 the second. The cast through
    // 32 unsigned bits keeps a negative first time from spilling into the kind.
    pendingBlink.store (((std::uint64_t) request << 62) | ((std::uint64_t) (std::uint32_t) first << 30) | second30,
                        std::memory_order_relaxed);
    MarkSlots (blinkSlot);
    return true;
}

void OmbrixLED::ApplySlots (std::uint32_t marks)
{
    // A level set before the blink lights the blink (it becomes the on level).
    OmbrixComponent::ApplySlots (marks);
    if ((marks & blinkSlot) == 0)
        return;
    const auto packed = pendingBlink.load (std::memory_order_relaxed);
    const int first = (int) (std::uint32_t) ((packed >> 30) & 0xffffffffu);
    const int second = (int) (packed & ((1u << 30) - 1));
    switch ((BlinkRequest) (packed >> 62))
    {
        case BlinkRequest::momentary: MomentaryBlink (first); break;
        case BlinkRequest::every:     BlinkEvery (first, second); break;
        case BlinkRequest::stop:      StopBlinking(); break;
    }
}

void OmbrixLED::BlinkEvery (int newPeriod, int newOnTime)
{
    momentary = false;
    if (newPeriod <= 0 || newOnTime <= 0)
        return;
    if (newOnTime > newPeriod)
        newOnTime = newPeriod - 1;

    period = newPeriod;
    onTime = newOnTime;
    stopTimer (blinkTimer);

    const juce::uint32 now = juce::Time::getMillisecondCounter();
    // Rounding down to a multiple of the period puts LEDs of equal period in step. At 10320 with
    // period 500 and on time 100, start is 10000, the LED goes dark from 10100 and lights again at
    // 10500.
    const juce::uint32 start = now - now % (juce::uint32) period;
    nextSwitch = start + (juce::uint32) onTime;
    nextPeriodStart = start + (juce::uint32) period;

    SetValue (onLevel, true, true);
    startTimer (blinkTimer, blinkTickMs);
}

void OmbrixLED::MomentaryBlink (int ms)
{
    momentary = true;
    nextSwitch = juce::Time::getMillisecondCounter() + (juce::uint32) ms;
    stopTimer (blinkTimer);
    onTime = period = ms;
    SetValue (onLevel, true, true);
    startTimer (blinkTimer, juce::jmax (1, ms));
}

void OmbrixLED::StopBlinking()
{
    stopTimer (blinkTimer);
    SetValue (0.0, true, true);
}

void OmbrixLED::timerCallback (int timerID)
{
    if (timerID != blinkTimer)
        return;
    const juce::uint32 now = juce::Time::getMillisecondCounter();
    if (now < nextSwitch)
        return;

    if (momentary)
    {
        // A single blink always ends dark, whatever the level was set to
        // while it was lit.
        level = 0.0;
    }
    else if (level == 0.0)
    {
        level = onLevel;
        // Counted from the planned period start, not from now, so a late tick does not shift later
        // switches. An on time of 30 still stays lit for 100 ms, longer than two ticks of 40.
        nextSwitch = nextPeriodStart + (juce::uint32) (onTime < shortestLitMs ? shortestLitMs : onTime);
        nextPeriodStart += (juce::uint32) period;
    }
    else
    {
        level = 0.0;
        nextSwitch = nextPeriodStart;
    }

    if (isShowing())
        repaint();
    if (momentary)
        stopTimer (blinkTimer);
}

int OmbrixLED::ImageIndexForLevel (double forLevel, int numIntermediate)
{
    // With 2 intermediate images the range splits into 4 equal bands: 0.2 gives 0, 0.25 gives 1,
    // 0.5 gives 2, and 1.0 gives 4, cut to 3.
    return juce::jmin (numIntermediate + 1, (int) ((double) (numIntermediate + 2) * forLevel));
}

void OmbrixLED::paint (juce::Graphics& g)
{
    const int k = intermediateImages.size();
    if (k >= 1)
    {
        const int i = ImageIndexForLevel (level, k);
        if (i <= 0)
            offImages.Draw (g, 0, false, 0.0f);
        else if (i == k + 1)
            onImages.Draw (g, 0, false, 0.0f);
        else
            intermediateImages[i - 1]->Draw (g, 0, false, 0.0f);
        return;
    }

    if (level == 0.0)
    {
        offImages.Draw (g, 0, false, 0.0f);
        return;
    }
    if (level == 1.0)
    {
        onImages.Draw (g, 0, false, 0.0f);
        return;
    }
    // At level 0.3 the off image is drawn at 0.7 opacity and the on image over it at 0.3.
    g.beginTransparencyLayer ((float) (1.0 - level));
    offImages.Draw (g, 0, false, 0.0f);
    g.endTransparencyLayer();
    g.beginTransparencyLayer ((float) level);
    onImages.Draw (g, 0, false, 0.0f);
    g.endTransparencyLayer();
}

void OmbrixLED::ApplySkin (Skin& newSkin)
{
    intermediateImages.clear();
    onImages.LoadFromSkin (newSkin, "led");
    offImages.LoadFromSkin (newSkin, "ledOff");

    const int sections = newSkin.GetSectionCount();
    // Five sections mean a search for led_1 to led_3. A set that fails to load is freed and
    // skipped, so the later ones move up one place.
    for (int j = 1; j <= sections - 2; ++j)
    {
        auto set = std::make_unique<SkinImageSet>();
        set->SetOwner (this);
        if (set->LoadFromSkin (newSkin, "led_" + juce::String (j)))
            intermediateImages.add (set.release());
    }
}
