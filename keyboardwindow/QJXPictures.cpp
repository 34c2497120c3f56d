/*
 * Draws the keyboard window's pictures with vector calls. Get hands each request to one drawing
 * function, which looks up the size, starts from a transparent image and paints by kind, shading
 * by mouse state where the kind has states. Pictures are made anew on every call, whereas the
 * label typeface is loaded once and kept for the life of the program.
 */
#include "keyboardwindow/QJXPictures.h"

namespace
{
// Sizes are in picture pixels, twice those on screen: the sustain button's 94 x 34 is shown at 47
// x 17. The default answers for the four octave and step pictures, so a new kind needs its own
// case here and in QJXDrawPicture.
juce::Point<int> QJXPictureSize (QJXPictures::Picture picture)
{
    using namespace QJXPictures;
    switch (picture)
    {
        case collapseTab:  return { 31, 169 };
        case expandTab:    return { 30, 168 };
        case controlPanel: return { 268, 230 };
        case sustainOff:
        case sustainOn:    return { 94, 34 };
        case reset:        return { 86, 34 };
        case leftCap:
        case rightCap:     return { 38, 170 };
        default:           return { 34, 74 };
    }
}

juce::Colour QJXStateShade (juce::Colour base, QJXPictures::State state)
{
    return state == QJXPictures::over ? base.brighter (0.25f)
         : state == QJXPictures::down ? base.darker (0.35f) : base;
}

// A triangle pointing left or right (tabs, octave) or a small chevron pair
// (steps), centred in the area.
void QJXDrawArrow (juce::Graphics& g, juce::Rectangle<float> area, bool pointsRight, bool twin)
{
    // Half the shorter side sets the scale. An area of 26 x 66 gives size 13, so a triangle is
    // 10.4 wide and 13 high, and a pair is set 3.9 to either side of the centre.
    const float size = juce::jmin (area.getWidth(), area.getHeight()) * 0.5f;
    auto c = area.getCentre();
    juce::Path p;
    auto addOne = [&] (float dx)
    {
        // The direction flips base and tip around the same centre, so left and right arrows are
        // mirror images.
        const float dir = pointsRight ? 1.0f : -1.0f;
        p.addTriangle (c.x + dx - dir * size * 0.4f, c.y - size * 0.5f,
                       c.x + dx - dir * size * 0.4f, c.y + size * 0.5f,
                       c.x + dx + dir * size * 0.4f, c.y);
    };
    if (twin)
    {
        addOne (-size * 0.3f);
        addOne (size * 0.3f);
    }
    else
        addOne (0.0f);
    g.fillPath (p);
}

juce::Image QJXDrawPicture (QJXPictures::Picture picture, QJXPictures::State state)
{
    using namespace QJXPictures;
    const auto size = QJXPictureSize (picture);
    // Cleared to transparent, so the corners outside the rounded shapes keep alpha 0; buttons with
    // an alpha threshold then ignore clicks there.
    juce::Image image (juce::Image::ARGB, size.x, size.y, true);
    juce::Graphics g (image);
    const auto area = image.getBounds().toFloat();
    const juce::Colour yellow (0xfffdf050);

    switch (picture)
    {
        case collapseTab:
        case expandTab:
            g.setColour (QJXStateShade (juce::Colour (0xff3a3a3a), state));
            g.fillRoundedRectangle (area.reduced (2.0f), 8.0f);
            g.setColour (QJXStateShade (yellow, state));
            QJXDrawArrow (g, area.reduced (6.0f), picture == expandTab, false);
            break;

        case controlPanel:
            g.fillAll (juce::Colour (0xff4d4e4e));
            g.setColour (juce::Colour (0xff5c5d5d));
            g.fillRoundedRectangle (area.reduced (6.0f), 10.0f);
            g.setColour (juce::Colour (0xff3b3c3c));
            g.drawRoundedRectangle (area.reduced (6.0f), 10.0f, 2.0f);
            break;

        case sustainOff:
        case sustainOn:
        case reset:
        {
            // Only the switched-on sustain picture has a yellow face with black text; sustain off
            // and reset share the dark face with yellow text.
            const auto base = picture == sustainOn ? yellow : juce::Colour (0xff2c2c2c);
            g.setColour (QJXStateShade (base, state));
            g.fillRoundedRectangle (area.reduced (1.0f), 6.0f);
            g.setColour (juce::Colour (0xff141414));
            g.drawRoundedRectangle (area.reduced (1.0f), 6.0f, 2.0f);
            g.setColour (picture == sustainOn ? juce::Colours::black : yellow);
            // A height of 22 comes out as 11 on screen, because the picture is shown at half size.
            g.setFont (juce::Font (GetLabelTypeface()).withHeight (22.0f));
            g.drawText (picture == reset ? "RESET" : "SUSTAIN", image.getBounds(), juce::Justification::centred);
            break;
        }

        case leftCap:
        case rightCap:
            g.fillAll (juce::Colour (0xff1a1a1a));
            g.setColour (juce::Colour (0xff303030));
            g.fillRect (area.reduced (3.0f));
            break;

        default:
            g.setColour (QJXStateShade (juce::Colour (0xff454545), state));
            g.fillRoundedRectangle (area.reduced (2.0f), 5.0f);
            g.setColour (QJXStateShade (yellow, state));
            // Both octave pictures get the doubled triangle and both step pictures a single one;
            // the two "up" pictures point right.
            QJXDrawArrow (g, area.reduced (4.0f), picture == octaveUp || picture == stepUp,
                          picture == octaveDown || picture == octaveUp);
            break;
    }
    return image;
}
} // namespace

juce::Image QJXPictures::Get (Picture picture, State state)
{
    return QJXDrawPicture (picture, state);
}

juce::Typeface::Ptr QJXPictures::GetLabelTypeface()
{
    // The static runs the loader on the first call only. A file that is missing, empty or not
    // readable as a font falls through to the default face, and that choice then stays until the
    // program ends.
    static juce::Typeface::Ptr face = []
    {
        juce::MemoryBlock data;
        const juce::File file ("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf");
        if (file.existsAsFile() && file.loadFileAsData (data) && data.getSize() > 0)
            if (auto loaded = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize()))
                return loaded;
        return juce::Font().getTypefacePtr();
    }();
    return face;
}
