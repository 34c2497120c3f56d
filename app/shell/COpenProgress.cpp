/*
 * Draws a progress bar with a line of text over a parent and brings it to the screen from inside a
 * blocking call. SetProgress stores the fraction and, when the step is large enough, marks the
 * panel dirty and has the window paint right away, which runs paint with the stored value.
 */
#include "app/shell/COpenProgress.h"

COpenProgress::COpenProgress (juce::Component& parent, const juce::String& shownText)
    : text (shownText)
{
    setOpaque (true);
    setInterceptsMouseClicks (true, true);
    const auto area = parent.getLocalBounds();
    setBounds (area.withSizeKeepingCentre (juce::jmin (460, area.getWidth()), 76));
    parent.addAndMakeVisible (this);
    toFront (false);
    SetProgress (0.0);
}

void COpenProgress::SetProgress (double fraction)
{
    progress = juce::jlimit (0.0, 1.0, fraction);
    // Each paint of the bar costs a frame; a hundredth at a time is smooth.
    if (paintedProgress >= 0.0 && progress - paintedProgress < 0.01 && progress < 1.0)
        return;
    // It starts at -1, so the constructor's call with 0.0 gets through. From 0.30, a call with
    // 0.305 is skipped and one with 0.32 paints; a lower fraction is stored but asks for no paint.
    paintedProgress = progress;
    toFront (false);
    repaint();
    if (auto* peer = getPeer(); peer != nullptr && isShowing())
    {
        peer->performAnyPendingRepaintsNow();
        ++paintedSteps;
    }
}

void COpenProgress::paint (juce::Graphics& g)
{
    auto area = getLocalBounds();
    g.fillAll (juce::Colour (0xfff4f4f4));
    g.setColour (juce::Colour (0xff8a8a8a));
    g.drawRect (area);

    area.reduce (14, 10);
    g.setColour (juce::Colours::black);
    g.setFont (15.0f);
    g.drawFittedText (text, area.removeFromTop (26), juce::Justification::centredLeft, 1);

    auto bar = area.removeFromTop (22).toFloat();
    g.setColour (juce::Colour (0xffdedede));
    g.fillRoundedRectangle (bar, 4.0f);
    g.setColour (juce::Colour (0xff3a7bd5));
    // Eight pixels are two corner radii, the least width that keeps both ends round.
    g.fillRoundedRectangle (bar.withWidth (juce::jmax (8.0f, bar.getWidth() * (float) progress)), 4.0f);
    g.setColour (juce::Colour (0xff6a6a6a));
    g.drawRoundedRectangle (bar, 4.0f, 1.0f);
}
