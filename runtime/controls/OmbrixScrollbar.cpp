#include "runtime/controls/OmbrixScrollbar.h"

void OmbrixScrollbarLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                                bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                                bool isMouseOver, bool)
{
    const auto thumb = isScrollbarVertical ? juce::Rectangle<int> (x, thumbStartPosition, width, thumbSize)
                                           : juce::Rectangle<int> (thumbStartPosition, y, thumbSize, height);

    const auto background = bar.findColour (juce::ScrollBar::backgroundColourId);
    if (background.getAlpha() != 0)
    {
        g.setColour (background);
        g.fillRect (x, y, width, height);
    }

    auto thumbColour = bar.findColour (juce::ScrollBar::thumbColourId);
    if (isMouseOver)
    {
        auto lighten = [] (juce::uint8 c) { return (juce::uint8) (int) (255.0f - (255.0f - (float) c) * 0.8f); };
        thumbColour = juce::Colour (lighten (thumbColour.getRed()), lighten (thumbColour.getGreen()),
                                    lighten (thumbColour.getBlue()), thumbColour.getAlpha());
    }
    g.setColour (thumbColour);
    g.fillRoundedRectangle ((float) thumb.getX() + 1.0f, (float) thumb.getY() + 1.0f,
                            (float) juce::jmax (0, thumb.getWidth() - 2), (float) juce::jmax (0, thumb.getHeight() - 2),
                            thumbCornerSize);
}

OmbrixScrollbar::OmbrixScrollbar (OmbrixObjects* globalsRecord, bool vertical)
    : juce::ScrollBar (vertical), OmbrixComponent (globalsRecord, this)
{
    lookAndFeel.thumbCornerSize = 4.0f;
    lookAndFeel.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff7a7a7a));
    lookAndFeel.setColour (juce::ScrollBar::backgroundColourId, juce::Colour (0xff141414));
    setLookAndFeel (&lookAndFeel);
}

OmbrixScrollbar::~OmbrixScrollbar()
{
    setLookAndFeel (nullptr);
}

void OmbrixScrollbar::ReleaseSkinAndDelete()
{
    skin.Clear();
    delete this;
}

void OmbrixScrollbar::GetThumbGeometry (int& areaStart, int& areaSize, int& thumbStart, int& thumbSize)
{
    const bool vertical = isVertical();
    areaStart = 0;
    areaSize = vertical ? getHeight() : getWidth();
    const auto total = getRangeLimit().getLength();
    const auto visible = getCurrentRange().getLength();
    thumbSize = total > 0 ? juce::roundToInt (visible * areaSize / total) : areaSize;
    thumbSize = juce::jlimit (juce::jmin (areaSize, lookAndFeel.getMinimumScrollbarThumbSize (*this)), areaSize, thumbSize);
    thumbStart = total > visible ? juce::roundToInt ((getCurrentRangeStart() - getMinimumRangeLimit())
                                                    * (areaSize - thumbSize) / (total - visible)) : 0;
}

void OmbrixScrollbar::mouseMove (const juce::MouseEvent& e)
{
    NotifyJavaMouseMove (e);
}

void OmbrixScrollbar::mouseExit (const juce::MouseEvent& e)
{
    juce::ScrollBar::mouseExit (e);
    NotifyJavaMouseExit (e);
}

void OmbrixScrollbar::mouseDown (const juce::MouseEvent& e)
{
    juce::ScrollBar::mouseDown (e);
    int areaStart, areaSize, thumbStart, thumbSize;
    GetThumbGeometry (areaStart, areaSize, thumbStart, thumbSize);
    const int position = isVertical() ? e.y : e.x;
    draggingThumb = position >= thumbStart && position < thumbStart + thumbSize && areaSize > thumbSize;
    dragStartPosition = position;
    lastPosition = position;
    dragStartRangeStart = getCurrentRangeStart();
    NotifyJavaMouseDown (e);
}

void OmbrixScrollbar::mouseDrag (const juce::MouseEvent& e)
{
    const int position = isVertical() ? e.y : e.x;
    int areaStart, areaSize, thumbStart, thumbSize;
    GetThumbGeometry (areaStart, areaSize, thumbStart, thumbSize);
    if (draggingThumb && position != lastPosition && areaSize > thumbSize)
    {
        const auto total = getRangeLimit().getLength();
        const auto visible = getCurrentRange().getLength();
        setCurrentRangeStart (dragStartRangeStart + (position - dragStartPosition) * (total - visible) / (areaSize - thumbSize));
    }
    lastPosition = position;
    NotifyJavaMouseMove (e);
}

void OmbrixScrollbar::mouseUp (const juce::MouseEvent& e)
{
    draggingThumb = false;
    juce::ScrollBar::mouseUp (e);
    repaint();
    NotifyJavaMouseUp (e);
}

void OmbrixScrollbar::mouseDoubleClick (const juce::MouseEvent& e)
{
    NotifyJavaDoubleClick (e);
}
