/*
 * Turns incoming levels into a lit band of rows and repaints just the rows that change. SetLevel
 * hands a target to the glide and starts the timer; timerCallback takes one step from the glide,
 * invalidates the rows between the old and the new level, and stops once the target is reached.
 * Painting reads displayedLevel, while lastDrawnLevel holds the level of the previous tick and
 * decides whether a new level jumps or glides.
 */
#include "runtime/controls/panel/OmbrixVUMeter.h"
#include <cmath>

OmbrixVUMeter::OmbrixVUMeter (OmbrixObjects* globalsRecord)
    : OmbrixComponent (globalsRecord, this)
{
    ForwardMouseToJava();
    baseImages.SetOwner (this);
    signalImages.SetOwner (this);
    // The timer runs while a level is on its way: a panel of many meters
    // at rest costs nothing.
}

OmbrixVUMeter::~OmbrixVUMeter()
{
    baseImages.Clear();
    signalImages.Clear();
    stopTimer();
}

void OmbrixVUMeter::ShowLevel (double level)
{
    displayedLevel = (float) level;
    SetValue (level, true, true);
}

void OmbrixVUMeter::SetValue (double value, bool updateControl, bool)
{
    if (updateControl)
        SetLevel ((float) value);
}

void OmbrixVUMeter::SetLevel (float level)
{
    // A NaN target could never equal the drawn level, so the timer would not stop.
    if (std::isnan (level) || level == glide.targetLevel)
        return;

    if (level > lastDrawnLevel)
        glide.JumpTo (level);
    else
        glide.GlideTo (level, fallSteps);
    if (! isTimerRunning())
        startTimer (timerIntervalMs);
}

void OmbrixVUMeter::timerCallback()
{
    displayedLevel = glide.Advance();

    if (displayedLevel != lastDrawnLevel && isShowing())
    {
        const float h = (float) getHeight();
        const float hi = juce::jmax (displayedLevel, lastDrawnLevel);
        const float lo = juce::jmin (displayedLevel, lastDrawnLevel);
        const int hiRows = (int) (h * hi);
        const int loRows = (int) (h * lo);
        // Levels that truncate to the same row look alike: at height 40, 0.50 and 0.51 both give
        // 20, so nothing is repainted.
        if ((int) (h * displayedLevel) != (int) (h * lastDrawnLevel))
        {
            // At height 100, a step from 0.8 down to 0.5 gives 31 rows from y 19, one more than
            // the 30 that change.
            const int bandHeight = hiRows - loRows + 1;
            const int y = signalReversed ? loRows : getHeight() - hiRows - 1;
            repaint (0, y, getWidth(), bandHeight);
        }
    }
    // Kept up to date while the meter is hidden too, so the glide still ends and the timer stops.
    lastDrawnLevel = displayedLevel;
    if (glide.stepsLeft <= 0 && lastDrawnLevel == glide.targetLevel)
        stopTimer();
}

juce::Rectangle<int> OmbrixVUMeter::GetLitBand() const
{
    // A level above 1 is held to the full height.
    const int lit = juce::jmin (getHeight(), (int) ((float) getHeight() * displayedLevel));
    if (lit <= 0)
        return {};
    return signalReversed ? juce::Rectangle<int> (0, 0, getWidth(), lit)
                          : juce::Rectangle<int> (0, getHeight() - lit, getWidth(), lit);
}

void OmbrixVUMeter::paint (juce::Graphics& g)
{
    baseImages.Draw (g, 0, false, 0.0f);
    const auto band = GetLitBand();
    if (! band.isEmpty())
        signalImages.DrawClipped (band, g, 0.0f);
}

void OmbrixVUMeter::ApplySkin (Skin& newSkin)
{
    signalReversed = (bool) newSkin.GetSectionValue ("properties", "properties", "signalReversed");
    baseImages.LoadFromSkin (newSkin, "base");
    signalImages.LoadFromSkin (newSkin, "signal");
}
