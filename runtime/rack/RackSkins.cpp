/*
 * Draws the top and bottom rails of the rack's skins from a table of colours and patterns.
 * GetRailImage resolves the skin name, builds a cache key from it and the rail's side, and calls
 * DrawRail only when the image cache has nothing under that key. DrawRail paints base, pattern,
 * edges and screws in that order, and takes its irregularities from a Noise seeded by the skin's
 * name.
 */
#include "runtime/rack/RackSkins.h"

namespace
{
// How a skin's rail is drawn: a base colour, a second colour for its
// pattern, and the kind of pattern.
enum class Pattern { gloss, wood, spots, foil, brushed, plain };

struct TSkinLook
{
    const char* name;
    juce::uint32 base, accent;
    Pattern pattern;
};

// GetNames lists the skins in this order. ResolveName falls back on "Zorvik Wood" and "White
// Gloss", so both must stay in the table: without them GetRailImage would find no look and return
// an invalid image.
const TSkinLook looks[] = {
    { "Black Gloss",   0xff101010, 0xff5a5a5a, Pattern::gloss },
    { "Zorvik Wood",   0xff6b3f1d, 0xff8e5a2c, Pattern::wood },
    { "Graffiti",      0xff2b2f6b, 0xffe04a8c, Pattern::spots },
    { "Light Maple",   0xffc9a26b, 0xffe0c08e, Pattern::wood },
    { "Mahogany Wood", 0xff4a1a12, 0xff6e2a1c, Pattern::wood },
    { "Metal Foil",    0xff9a9ca2, 0xffe6e8ee, Pattern::foil },
    { "Splatter",      0xff1d1d1d, 0xffd8d040, Pattern::spots },
    { "Steel",         0xff6c7078, 0xff9aa0a8, Pattern::brushed },
    { "Vinyl",         0xff262626, 0xff3a3a3a, Pattern::plain },
    { "White Gloss",   0xffe8e8e8, 0xffffffff, Pattern::gloss },
};

// A fixed pseudo-random sequence, so that every process draws the same rails.
struct Noise
{
    // The lowest bit is forced on because a state of zero would stay zero through the shifts and
    // xors.
    explicit Noise (juce::uint32 seed) : state (seed | 1u) {}
    float Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The low 16 bits become a value from 0 to 1, both ends included.
        return (float) (state & 0xffffu) / 65535.0f;
    }
    juce::uint32 state;
};

juce::Image DrawRail (const TSkinLook& look, bool top)
{
    using namespace RackSkins;
    juce::Image image (juce::Image::RGB, railWidth, railHeight, true);
    juce::Graphics g (image);
    const juce::Colour base (look.base), accent (look.accent);
    g.fillAll (base);
    // The two offsets give the top and bottom rails of one skin different patterns.
    Noise noise (juce::String (look.name).hashCode() + (top ? 7u : 13u));

    switch (look.pattern)
    {
        case Pattern::gloss:
            // The gradient reaches the base colour at 0.6 of the height, 13.8 of 23 rows, but only
            // the upper 11 rows are filled. It is cut about four fifths of the way, which leaves
            // an edge to the gloss instead of a full fade.
            g.setGradientFill (juce::ColourGradient (accent.withAlpha (0.6f), 0.0f, 0.0f,
                                                     base, 0.0f, (float) railHeight * 0.6f, false));
            g.fillRect (0, 0, railWidth, railHeight / 2);
            break;
        case Pattern::wood:
            for (int line = 0; line < 14; ++line)
            {
                juce::Path grain;
                const float y0 = noise.Next() * railHeight;
                grain.startNewSubPath (0.0f, y0);
                for (int x = 0; x <= railWidth; x += 25)
                    grain.lineTo ((float) x, y0 + std::sin ((float) x * 0.01f + (float) line) * 2.5f);
                g.setColour (accent.withAlpha (0.25f + 0.4f * noise.Next()));
                g.strokePath (grain, juce::PathStrokeType (0.8f + noise.Next()));
            }
            break;
        case Pattern::spots:
            for (int spot = 0; spot < 60; ++spot)
            {
                const float size = 2.0f + noise.Next() * 9.0f;
                g.setColour (accent.withRotatedHue (noise.Next() * 0.3f).withAlpha (0.7f));
                g.fillEllipse (noise.Next() * railWidth, noise.Next() * railHeight - size / 2, size, size);
            }
            break;
        case Pattern::foil:
            // Strips of 3 do not divide 755 evenly: the last starts at 753 and its third column is
            // clipped by the image.
            for (int x = 0; x < railWidth; x += 3)
            {
                // The sine is brought from -1..1 to 0..1, the proportion that interpolatedWith
                // expects.
                g.setColour (base.interpolatedWith (accent, 0.5f + 0.5f * std::sin ((float) x * 0.05f)));
                g.fillRect (x, 0, 3, railHeight);
            }
            break;
        case Pattern::brushed:
            for (int y = 0; y < railHeight; ++y)
            {
                g.setColour (base.interpolatedWith (accent, noise.Next()));
                g.fillRect (0, y, railWidth, 1);
            }
            break;
        case Pattern::plain:
            break;
    }

    // A lit edge towards the cabinets and a dark one towards the outside.
    g.setColour (juce::Colours::white.withAlpha (0.18f));
    g.fillRect (0, top ? railHeight - 2 : 0, railWidth, 1);
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillRect (0, top ? 0 : railHeight - 1, railWidth, 1);
    // The screws start at 20, 260, 500 and 740; the last ends at 751, just inside the 755 pixels.
    for (int screwX = 20; screwX < railWidth; screwX += 240)
    {
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillEllipse ((float) screwX, 6.0f, 11.0f, 11.0f);
        g.setColour (accent.brighter (0.4f));
        g.fillEllipse ((float) screwX + 1.5f, 7.5f, 8.0f, 8.0f);
    }
    return image;
}
}

namespace RackSkins
{
const juce::StringArray& GetNames()
{
    static const juce::StringArray names = []
    {
        juce::StringArray list;
        for (auto& look : looks)
            list.add (look.name);
        return list;
    }();
    return names;
}

juce::String ResolveName (const juce::String& skinName)
{
    if (skinName.isEmpty())
        return "Zorvik Wood";
    return GetNames().contains (skinName, false) ? skinName : juce::String ("White Gloss");
}

juce::Image GetRailImage (const juce::String& skinName, bool top)
{
    const auto name = ResolveName (skinName);
    // The image cache is shared by the whole process, so the prefix keeps these keys apart from
    // those of other images. The resolved name is used, so all unlisted names share one pair of
    // images.
    const juce::int64 key = (juce::int64) (juce::String ("trellane rack rail ") + name + (top ? " top" : " bottom")).hashCode64();
    auto image = juce::ImageCache::getFromHashCode (key);
    if (image.isValid())
        return image;

    for (auto& look : looks)
        if (name == look.name)
        {
            image = DrawRail (look, top);
            // The cache may let go of an image nobody holds any more; the next call then draws the
            // rail again from the same seed.
            juce::ImageCache::addImageToCache (image, key);
            break;
        }
    return image;
}
}
