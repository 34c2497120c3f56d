#include "runtime/controls/panel/ColorCircle.h"

namespace
{
// A disc cut into five sectors of 72 degrees (the yellow one on top) inside
// a dark ring.
const char* const randomColourIconSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"17\" height=\"17\" viewBox=\"0 0 17 17\">"
    "<title>toolbar-random-color-icon</title>"
    "<path fill=\"#fee600\" d=\"M8.5 8.5L3.5 1.62A8.5 8.5 0 0 1 13.5 1.62Z\"/>"
    "<path fill=\"#f15c4a\" d=\"M8.5 8.5L13.5 1.62A8.5 8.5 0 0 1 16.58 11.13Z\"/>"
    "<path fill=\"#9e5ba4\" d=\"M8.5 8.5L16.58 11.13A8.5 8.5 0 0 1 8.5 17Z\"/>"
    "<path fill=\"#4b9bd5\" d=\"M8.5 8.5L8.5 17A8.5 8.5 0 0 1 0.42 11.13Z\"/>"
    "<path fill=\"#64b245\" d=\"M8.5 8.5L0.42 11.13A8.5 8.5 0 0 1 3.5 1.62Z\"/>"
    "<path fill=\"#010101\" fill-rule=\"evenodd\" d=\"M0 8.5A8.5 8.5 0 1 0 17 8.5A8.5 8.5 0 1 0 0 8.5Z"
    "M1 8.5A7.5 7.5 0 1 0 16 8.5A7.5 7.5 0 1 0 1 8.5Z\"/>"
    "</svg>";
}

const char* ColorCircle::RandomIconSvg() noexcept { return randomColourIconSvg; }

ColorCircle::ColorCircle()
    : ColorSquare (juce::Colour (0xffff0000), juce::Colour (0xffffffff)),
      randomIcon (this, {})
{
    randomIcon.ClearEntry (randomIcon.GetEntries()[0]);
    // Loaded by the skin sets' own rule: SVG text as a drawable, other data
    // as a bitmap.
    const auto length = (int) std::strlen (randomColourIconSvg);
    randomIcon.SetImageData (randomColourIconSvg, length, 0);
}

ColorCircle::~ColorCircle()
{
    randomIcon.Clear();
}

void ColorCircle::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    if (randomColour)
        randomIcon.Draw (g, 0, false, 0.0f, getLocalBounds());
    else
    {
        g.setColour (colour);
        g.fillEllipse (area);
    }
    if (outlineThickness > 0)
    {
        g.setColour (hovered ? hoverOutlineColour : outlineColour);
        g.drawEllipse (area, (float) outlineThickness);
    }
}
