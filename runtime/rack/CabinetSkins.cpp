/*
 * Draws the cabinet's rails and background tiles in code, from a small table of sizes and colours
 * chosen by skin name. Get looks in JUCE's image cache first and draws only when the picture is
 * not there. A name that is not in the table gets the last row, so lookups always give a usable
 * look.
 */
#include "runtime/rack/CabinetBackground.h"

namespace
{
    // Colours are ARGB with full opacity. railHeight is both the height of the rail picture and
    // the distance after which it repeats.
    struct SkinLook
    {
        const char* name;
        int railHeight;
        juce::uint32 base, grain, rail;
    };

    // The nine named skins, then the fallback.
    const SkinLook looks[] = {
        { "Black Gloss", 360, 0xff141416, 0xff2a2a30, 0xff0a0a0a },
        { "Zorvik Wood", 360, 0xff6b4424, 0xff8a5a30, 0xff3a2614 },
        { "Graffiti", 360, 0xff3a3f58, 0xffc04a8a, 0xff202230 },
        { "Light Maple", 360, 0xffd8b47c, 0xffe8c898, 0xff9c7a4c },
        { "Mahogany Wood", 360, 0xff5a2418, 0xff74301e, 0xff2e120c },
        { "Metal Foil", 252, 0xff9aa0a8, 0xffc8ccd2, 0xff5c6066 },
        { "Splatter", 89, 0xff303030, 0xffd0c030, 0xff181818 },
        { "Steel", 252, 0xff6c7278, 0xff868c92, 0xff3c4046 },
        { "Vinyl", 360, 0xff1e1e1e, 0xff282828, 0xff101010 },
        { "", 360, 0xff4a4a4a, 0xff5a5a5a, 0xff2a2a2a },
    };
    // Index of the last row. It has to grow with the table, or a newly added skin would serve as
    // the fallback.
    constexpr int fallback = 9;

    // The comparison is exact, including upper and lower case.
    int LookIndex (const juce::String& skinName)
    {
        for (int i = 0; i < fallback; ++i)
            if (skinName == looks[i].name)
                return i;
        return fallback;
    }

    // A grain of horizontal streaks from a fixed seed: the same picture every
    // time, and one that tiles without a seam across its width.
    juce::Image MakeTile (const SkinLook& look, bool selected)
    {
        juce::Image image (juce::Image::RGB, CabinetSkins::tileWidth, CabinetSkins::tileHeight, true);
        juce::Graphics g (image);
        auto base = juce::Colour (look.base);
        auto grain = juce::Colour (look.grain);
        if (selected)
        {
            base = base.brighter (0.35f);
            grain = grain.brighter (0.35f);
        }
        g.fillAll (base);
        // The seed uses the table's colour, not the brightened one, so the selected tile has its
        // streaks in the same places as the normal one.
        juce::Random random (look.railHeight * 7919 + (int) look.base);
        for (int i = 0; i < 140; ++i)
        {
            // Each streak draws three random numbers in a fixed order: height, opacity (0.15 to
            // 0.5) and thickness (0.5 to 2.5 pixels). Another order gives another picture.
            const float y = random.nextFloat() * CabinetSkins::tileHeight;
            g.setColour (grain.withAlpha (0.15f + 0.35f * random.nextFloat()));
            g.fillRect (0.0f, y, (float) CabinetSkins::tileWidth, 0.5f + 2.0f * random.nextFloat());
        }
        return image;
    }

    juce::Image MakeRail (const SkinLook& look, bool left, bool selected)
    {
        juce::Image image (juce::Image::RGB, CabinetSkins::railWidth, look.railHeight, true);
        juce::Graphics g (image);
        auto colour = juce::Colour (look.rail);
        if (selected)
            colour = colour.brighter (0.6f);
        // The gradient is mirrored between the sides: the left rail is lightest at its left edge,
        // the right rail at its right edge.
        g.setGradientFill (juce::ColourGradient (colour.brighter (0.4f), left ? 0.0f : 15.0f, 0.0f,
                                                 colour.darker (0.4f), left ? 15.0f : 0.0f, 0.0f, false));
        g.fillAll();
        // A screw head near the top of every repeat.
        g.setColour (colour.brighter (0.8f));
        g.fillEllipse (4.0f, 8.0f, 7.0f, 7.0f);
        g.setColour (colour.darker (0.8f));
        // The slot of the screw, across the middle of the head: 8 + 7 / 2 = 11.5.
        g.drawLine (5.0f, 11.5f, 10.0f, 11.5f);
        return image;
    }
}

int CabinetSkins::RailHeight (const juce::String& skinName)
{
    return looks[LookIndex (skinName)].railHeight;
}

// The returned image shares its pixels with the cached one, so drawing into it would change the
// skin wherever it is used.
juce::Image CabinetSkins::Get (const juce::String& skinName, Image which)
{
    const int index = LookIndex (skinName);
    // Each look has 16 keys to itself, so look 2 uses offsets 32 to 47. The values of which must
    // stay below 16, or two looks would share a picture.
    const juce::int64 key = 0x43616269000000ll + index * 16 + (int) which;
    auto image = juce::ImageCache::getFromHashCode (key);
    if (image.isValid())
        return image;
    const auto& look = looks[index];
    switch (which)
    {
        case leftRail:          image = MakeRail (look, true, false); break;
        case rightRail:         image = MakeRail (look, false, false); break;
        case leftRailSelected:  image = MakeRail (look, true, true); break;
        case rightRailSelected: image = MakeRail (look, false, true); break;
        case normalTile:        image = MakeTile (look, false); break;
        case selectedTile:      image = MakeTile (look, true); break;
    }
    juce::ImageCache::addImageToCache (image, key);
    return image;
}
