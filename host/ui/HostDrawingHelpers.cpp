/*
 * Turns hexadecimal text into colours and draws the close button's pictures in code, so no image
 * file is needed. The button asks for its pictures by state number, and they go through the
 * framework's image cache, so later buttons reuse the same pixels while the cache still holds
 * them.
 */
#include "host/ui/HostDrawingHelpers.h"

namespace HostDrawing
{
juce::Colour ColourFromHexText (const juce::String& text)
{
    // The prefix has to go first: the 0 of "0x" would count as a digit below, and six digits would
    // pass for seven.
    auto digits = text.trim();
    if (digits.startsWithIgnoreCase ("0x"))
        digits = digits.substring (2);
    else if (digits.startsWithChar ('#'))
        digits = digits.substring (1);

    if (digits.isEmpty())
        return juce::Colour (0x00000000);

    auto value = (juce::uint32) digits.getHexValue32();
    auto hexCount = digits.retainCharacters ("0123456789abcdefABCDEF").length();
    // Counts hex digits only. "#ff8000" has six and becomes 0xffff8000, while "80ff8000" has eight
    // and keeps its alpha of 0x80. Text without a hex digit stays 0, transparent black.
    if (hexCount > 0 && hexCount <= 6)
        value |= 0xff000000u;
    return juce::Colour (value);
}

static juce::Image MakeCrossImage (juce::Colour ground, juce::Colour cross)
{
    juce::Image image (juce::Image::ARGB, 29, 29, true);
    juce::Graphics g (image);
    if (! ground.isTransparent())
        g.fillAll (ground);

    // A diagonal cross 13 pixels wide and 3 pixels thick over rows and
    // columns 8 to 20.
    g.setColour (cross);
    for (int i = 0; i < 13; ++i)
    {
        for (int t = -1; t <= 1; ++t)
        {
            // The two strokes mirror each other, and the range checks trim their ends: in row 8 (i
            // = 0) they paint columns 8, 9 and 19, 20, and at i = 6 both cover 13 to 15.
            int x1 = 8 + i + t, x2 = 20 - i + t;
            if (x1 >= 8 && x1 <= 20) g.fillRect (x1, 8 + i, 1, 1);
            if (x2 >= 8 && x2 <= 20) g.fillRect (x2, 8 + i, 1, 1);
        }
    }
    return image;
}

juce::Image GetCloseButtonImage (int state)
{
    static const juce::int64 baseKey = 0x7e11a9e0000LL;
    auto key = baseKey + state;
    auto cached = juce::ImageCache::getFromHashCode (key);
    if (cached.isValid())
        return cached;

    juce::Image image;
    switch (state)
    {
        case 1:  image = MakeCrossImage (juce::Colour (0xff0a0a0a), juce::Colour (0xfffff200)); break;
        case 2:  image = MakeCrossImage (juce::Colour (0xff0a0a0a), juce::Colour (0xff808080)); break;
        default: image = MakeCrossImage (juce::Colours::transparentBlack, juce::Colour (0xff0a0a0a)); break;
    }
    juce::ImageCache::addImageToCache (image, key);
    return image;
}

juce::ImageButton* CreateCloseButton()
{
    auto* button = new juce::ImageButton ("Go Away");
    button->setImages (true, true, true,
                       GetCloseButtonImage (0), 1.0f, juce::Colour (0x00ffffff),
                       GetCloseButtonImage (1), 1.0f, juce::Colour (0x00ffffff),
                       GetCloseButtonImage (2), 1.0f, juce::Colour (0x00ffffff),
                       0.0f);
    return button;
}
}
