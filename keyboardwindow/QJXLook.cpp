/*
 * Draws the flat look of the keyboard window: the bar sliders, the strip above the piano and the
 * scroll bar. Everything is computed from current sizes and values at paint time, so a change
 * shows only after a repaint. The strip reads the keyboard's mapping and base octave directly,
 * which is why code that changes either must repaint the frame as well.
 */
#include "keyboardwindow/QJXLook.h"
#include "objects/OmbrixKeyboard.h"

YellowSlider::YellowSlider (const juce::String& componentName, bool isBipolar)
    : juce::Slider (componentName), bipolar (isBipolar)
{
}

YellowSlider::~YellowSlider() = default;

// Works inside a 2 pixel border. A plain slider 114 wide has 110 pixels to fill; with range 1 to
// 127 and value 64, p is 63 / 126 = 0.5 and the bar is 55 wide. An empty range counts as p = 0
// instead of dividing by zero.
juce::Rectangle<int> YellowSlider::GetBarBounds (int w, int h) const
{
    const int innerWidth = juce::jmax (w - 4, 0);
    const int innerHeight = juce::jmax (h - 4, 0);
    const auto range = getRange();
    const float p = range.getLength() > 0.0
                      ? (float) ((getValue() - range.getStart()) / range.getLength())
                      : 0.0f;

    if (! bipolar)
    {
        int width = juce::jmin (innerWidth, (int) ((float) innerWidth * p));
        if (width <= 0)
            width = 1; // the minimum still shows where the bar starts
        return { 2, 2, width, innerHeight };
    }

    // For a width of 52 the inner width is 48 and half is 24. Value 0 gives one pixel at x 26,
    // value -1 gives 25 pixels from x 2, and value 1 gives 24 pixels from x 26.
    const int half = innerWidth / 2;
    int start = half, m = 0;
    if (p >= 0.5f)
        m = (int) ((p - 0.5f) * (float) innerWidth);
    else
    {
        m = (int) ((0.5f - p) * (float) innerWidth);
        start = half - m;
    }
    // The centre pixel belongs to the bar whenever the bar reaches it.
    if (start + m == half)
        ++m;
    return { start + 2, 2, m, innerHeight };
}

void YellowSlider::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.setColour (juce::Colour (0xff000000));
    g.fillRect (2, 2, juce::jmax (w - 4, 0), juce::jmax (h - 4, 0));
    g.setColour (juce::Colour (0xfffdf050));
    g.fillRect (GetBarBounds (w, h));
    g.setColour (juce::Colour (0xff282828));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) w, (float) h), 2.0f);
}

//==============================================================================
SpecialQJXFrame::SpecialQJXFrame (OmbrixKeyboard* keyboardInFrame, const juce::Font& labelFont)
    : keyboard (keyboardInFrame), font (labelFont)
{
}

SpecialQJXFrame::~SpecialQJXFrame() = default;

void SpecialQJXFrame::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
    // QJXWindow's destructor clears this pointer before it deletes the keyboard, so a paint in
    // between draws plain black.
    if (keyboard == nullptr)
        return;

    // The strip is as tall as the gap left above the keyboard, so moving the keyboard down makes
    // room for it.
    const int s = keyboard->getY();
    g.setColour (juce::Colour (0xffa7a4a4));
    g.fillRect (0, 0, getWidth(), s);
    g.setColour (juce::Colours::black.withAlpha (0.3f));
    g.drawRect (0, 0, getWidth(), s, 1);

    auto& keys = keyboard->GetKeys();
    const int lo = keys.GetLowestMappedNote();
    const int hi = keys.GetHighestMappedNote();
    const int octave = keys.GetKeyPressBaseOctave();
    // Mapped notes are relative to the base octave: 0 to 16 at octave 5 marks keys 60 to 76. When
    // lo is above hi, no band is drawn.
    if (lo <= hi)
    {
        const auto low = keys.GetKeyRectangle (juce::jlimit (0, 127, lo + 12 * octave)).translated ((float) keyboard->getX(), 0.0f);
        const auto high = keys.GetKeyRectangle (juce::jlimit (0, 127, hi + 12 * octave)).translated ((float) keyboard->getX(), 0.0f);
        if (low.getX() < high.getRight())
        {
            g.setColour (juce::Colour (0xfff5ed6a));
            g.fillRect (juce::Rectangle<float> (low.getX(), 0.0f, high.getRight() - low.getX(), (float) s));
        }
    }

    g.setOpacity (1.0f);
    g.setFont (font);
    g.setColour (juce::Colours::black);
    const int keyWidth = (int) keys.getKeyWidth();
    for (int n = 0; n <= 120; n += 12)
    {
        // Each C gets its name, 0 as C-1 and 60 as C4; names starting outside the frame are
        // skipped.
        const float x = keys.getKeyStartPosition (n) + (float) keyboard->getX();
        if (x >= 0.0f && x < (float) getWidth())
            g.drawText ("C" + juce::String (n / 12 - 1),
                        juce::Rectangle<int> ((int) x + 2, 0, juce::jmax (keyWidth - 4, 0), juce::jmax (s, 0)),
                        juce::Justification::centred, true);
    }
}

//==============================================================================
void QJXScrollbarLF::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int, int, int, int, bool,
                                    int thumbStartPosition, int thumbSize, bool, bool)
{
    const int w = bar.getWidth(), h = bar.getHeight();
    g.setColour (juce::Colour (0xff282828));
    g.fillRect (0, 0, w, h);
    juce::Rectangle<int> inner (2, 2, juce::jmax (w - 4, 0), juce::jmax (h - 4, 0));
    g.setColour (juce::Colour (0xff060606));
    g.fillRect (inner);
    auto thumb = inner;
    // Trims the track down to the thumb. With w = 300, start 50 and size 100, 48 pixels go from
    // the left and 148 from the right, leaving x 50 to 150.
    thumb.removeFromLeft (juce::jmax (0, thumbStartPosition - 2));
    thumb.removeFromRight (juce::jmax (0, w - thumbStartPosition - thumbSize - 2));
    g.setColour (juce::Colour (0xfffdf050));
    g.fillRect (thumb);
}

int QJXScrollbarLF::getScrollbarButtonSize (juce::ScrollBar&)
{
    // Equals the border drawScrollbar leaves around the track, so the thumb's travel stays inside
    // it.
    return 2;
}
