/*
 * Turns a level into a needle position and repaints the area the needle leaves and enters. A new
 * value sets a glide target and starts the timer; each tick advances the glide, moves the tip and
 * stops the timer once the target is reached. New skins and sizes force the same update, and
 * painting draws the needle from the pivot to the stored tip.
 */
#include "runtime/controls/panel/OmbrixAnalogVUMeter.h"
#include <cmath>

OmbrixAnalogVUMeter::OmbrixAnalogVUMeter (OmbrixObjects* globalsRecord)
    : OmbrixComponent (globalsRecord, this)
{
    ForwardMouseToJava();
    baseImages.SetOwner (this);
    // The timer runs while the needle is on its way: a panel of many meters
    // at rest costs nothing.
}

OmbrixAnalogVUMeter::~OmbrixAnalogVUMeter()
{
    baseImages.Clear();
    stopTimer();
}

float OmbrixAnalogVUMeter::SkinDegreesToRadians (int degrees)
{
    return (float) (degrees - 90) * (juce::MathConstants<float>::pi / 180.0f);
}

void OmbrixAnalogVUMeter::SetValue (double value, bool updateControl, bool)
{
    if (! updateControl)
        return;
    const float level = (float) value;
    // NaN equals nothing, so as a target it would keep timerCallback() from ever stopping.
    // Comparing with the target, not the shown level, leaves a running glide undisturbed by
    // repeats.
    if (std::isnan (level) || level == glide.targetLevel)
        return;
    glide.GlideTo (level, glideSteps);
    if (! isTimerRunning())
        startTimer (timerIntervalMs);
}

juce::Point<float> OmbrixAnalogVUMeter::GetPivot() const
{
    return { (float) (getWidth() / 2), (float) getHeight() * 1.2f };
}

void OmbrixAnalogVUMeter::UpdateNeedle (bool force)
{
    displayedLevel = glide.Advance();

    if (force || (isShowing() && displayedLevel != lastDrawnLevel))
    {
        const float angle = startAngle + (endAngle - startAngle) * displayedLevel;
        const int px = getWidth() / 2;
        const float pyf = (float) getHeight() * 1.2f;
        const int py = (int) pyf;
        const int tx = (int) (std::cos (angle) * (float) getHeight() + (float) px);
        const int ty = (int) (std::sin (angle) * (float) getHeight() + pyf);

        // The needle is the diagonal of a box from pivot to tip, so the old and new boxes together
        // span both positions; the 2 extra pixels are a margin for the line's width.
        auto boxTo = [px, py] (int x, int y)
        {
            return juce::Rectangle<int> (juce::jmin (px, x), juce::jmin (py, y), std::abs (px - x), std::abs (py - y));
        };
        const auto newBox = boxTo (tx, ty);
        const auto oldBox = boxTo ((int) needleTip.x, (int) needleTip.y);
        if (newBox != oldBox)
        {
            needleTip = { (float) tx, (float) ty };
            repaint (newBox.getUnion (oldBox).expanded (2));
        }
    }
    lastDrawnLevel = displayedLevel;
}

void OmbrixAnalogVUMeter::timerCallback()
{
    UpdateNeedle (false);
    // Going from 0 to 1, the first tick shows 0.5, the second exactly 1, and the timer stops in
    // that second tick.
    if (glide.stepsLeft <= 0 && lastDrawnLevel == glide.targetLevel)
        stopTimer();
}

void OmbrixAnalogVUMeter::paint (juce::Graphics& g)
{
    baseImages.Draw (g, 0, false, 0.0f);
    // Keeps the needle off the frame; jmax avoids a negative size when the meter is smaller than
    // two borders.
    g.reduceClipRegion (borderSize, borderSize,
                        juce::jmax (0, getWidth() - 2 * borderSize), juce::jmax (0, getHeight() - 2 * borderSize));
    g.setColour (needleColour);
    const auto pivot = GetPivot();
    g.drawLine (pivot.x, pivot.y, needleTip.x, needleTip.y, (float) borderSize);
}

void OmbrixAnalogVUMeter::ApplySkin (Skin& newSkin)
{
    baseImages.LoadFromSkin (newSkin, "base");
    startAngle = SkinDegreesToRadians ((int) newSkin.GetSectionValue ("needle", "needle", "startDegrees"));
    endAngle = SkinDegreesToRadians ((int) newSkin.GetSectionValue ("needle", "needle", "endDegrees"));
    needleColour = juce::Colour ((juce::uint32) newSkin.GetSectionValue ("needle", "needle", "color").toString().getHexValue32());
    borderSize = (int) newSkin.GetSectionValue ("needle", "needle", "borderSize");
    UpdateNeedle (true);
}
