#include "ui/helpers/CTextImage.h"
#include <gtest/gtest.h>

namespace
{
    struct TTextCase
    {
        const char* text;
        juce::Rectangle<int> area;
        juce::Justification justification;
        juce::Colour colour;
    };

    // The row as the context's own drawText paints it, or through the image.
    juce::Image Paint (const TTextCase& c, CTextImage* cached)
    {
        juce::Image picture (juce::Image::RGB, 260, 40, true);
        juce::Graphics g (picture);
        g.fillAll (juce::Colour (0xff282828));
        g.setFont (15.0f);
        if (cached != nullptr)
        {
            cached->Draw (g, c.text, c.area, c.justification, c.colour);
        }
        else
        {
            g.setColour (c.colour);
            g.drawText (c.text, c.area, c.justification, true);
        }
        return picture;
    }

    // Pixels that differ, and by how much at most in any channel.
    std::pair<int, int> Difference (const juce::Image& a, const juce::Image& b)
    {
        int count = 0, most = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                const int d = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                          std::abs (p.getBlue() - q.getBlue()));
                if (d > 0)
                    ++count;
                most = juce::jmax (most, d);
            }
        return { count, most };
    }

    int InkedPixels (const juce::Image& picture)
    {
        int count = 0;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                if (picture.getPixelAt (x, y) != juce::Colour (0xff282828))
                    ++count;
        return count;
    }
}

// Through its image a row looks as the context's own text drawing shows it,
// at its first paint and at the paints that reuse the image; a change of
// text, place or colour between two paints of one row draws the new one.
TEST (TextImage, ShowsWhatDrawTextShowsAndFollowsChanges)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const auto text = juce::Colour (0xffafafaf);
    const TTextCase cases[] = {
        { "Hit Breakpoint: \"thread=main\", MyModule.Work, line 26", { 4, 2, 250, 22 }, juce::Justification::topLeft, text },
        { "instance of com.mycompany.newmodule.MyModule (id=1)", { 37, 11, 120, 20 }, juce::Justification::centredLeft, text },
        { "java.lang.String", { 3, 0, 200, 20 }, juce::Justification::centredRight, juce::Colours::yellow },
        { "'e' (101)", { 50, 9, 90, 20 }, juce::Justification::centred, juce::Colour (0xff000000) },
        { "gj|Qy", { 10, 17, 60, 20 }, juce::Justification::bottomLeft, text },
        // A see-through colour is drawn as it comes.
        { "round 4", { 8, 8, 100, 20 }, juce::Justification::centredLeft, juce::Colour (0x80ffffff) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto direct = Paint (c, nullptr);
        ASSERT_GT (InkedPixels (direct), 20);
        CTextImage cached;
        for (int paint = 0; paint < 2; ++paint)
        {
            const auto [count, most] = Difference (direct, Paint (c, &cached));
            // A glyph edge may round one step the other way.
            EXPECT_LE (most, 1) << "paint " << paint;
            EXPECT_LE (count, 3) << "paint " << paint;
        }
    }

    // One row painted with one text after another, and moved.
    CTextImage row;
    const TTextCase first { "count", { 4, 0, 200, 20 }, juce::Justification::centredLeft, text };
    Paint (first, &row);
    for (const auto& next : { TTextCase { "total", first.area, first.justification, text },
                              TTextCase { "total", first.area.translated (30, 12), first.justification, text },
                              TTextCase { "total", first.area.translated (30, 12), first.justification, juce::Colours::red },
                              TTextCase { "total", { 34, 12, 20, 20 }, first.justification, juce::Colours::red } })
    {
        SCOPED_TRACE (juce::String (next.text) + " at " + next.area.toString());
        const auto [count, most] = Difference (Paint (next, nullptr), Paint (next, &row));
        EXPECT_LE (most, 1);
        EXPECT_LE (count, 3);
    }

    // No text, or no room, draws nothing.
    CTextImage none;
    EXPECT_EQ (InkedPixels (Paint ({ "", { 0, 0, 100, 20 }, juce::Justification::left, text }, &none)), 0);
    EXPECT_EQ (InkedPixels (Paint ({ "words", { 0, 0, 0, 20 }, juce::Justification::left, text }, &none)), 0);
}

// A view's shared images stay within their number however many rows it
// draws, and a text whose image was given up is drawn again as before.
TEST (TextImage, ASharedCacheKeepsAtMostItsNumberOfImages)
{
    juce::ScopedJuceInitialiser_GUI gui;
    CTextImageCache cache (8);
    const auto colour = juce::Colour (0xffafafaf);
    for (int row = 0; row < 100; ++row)
    {
        const TTextCase c { "", { 4, 0, 200, 20 }, juce::Justification::centredLeft, colour };
        const auto text = "element [" + juce::String (row) + "]";
        juce::Image picture (juce::Image::RGB, 260, 40, true);
        juce::Graphics g (picture);
        g.fillAll (juce::Colour (0xff282828));
        g.setFont (15.0f);
        cache.Draw (g, text, c.area, c.justification, c.colour);
        EXPECT_LE (cache.GetNumImages(), (size_t) 8);
    }
    EXPECT_EQ (cache.GetNumImages(), (size_t) 8);

    // The first row, long given up, and the last, still kept, look as the
    // context draws them.
    for (const auto* text : { "element [0]", "element [99]" })
    {
        SCOPED_TRACE (text);
        const TTextCase c { text, { 4, 0, 200, 20 }, juce::Justification::centredLeft, colour };
        juce::Image picture (juce::Image::RGB, 260, 40, true);
        {
            juce::Graphics g (picture);
            g.fillAll (juce::Colour (0xff282828));
            g.setFont (15.0f);
            cache.Draw (g, c.text, c.area, c.justification, c.colour);
        }
        const auto [count, most] = Difference (Paint (c, nullptr), picture);
        EXPECT_LE (most, 1);
        EXPECT_LE (count, 3);
    }
}

// The image given up is the one drawn longest ago: a text drawn again keeps
// its image when a new one comes.
TEST (TextImage, TheCacheGivesUpTheImageDrawnLongestAgo)
{
    juce::ScopedJuceInitialiser_GUI gui;
    CTextImageCache cache (3);
    const juce::Rectangle<int> area (4, 0, 200, 20);
    const auto justification = juce::Justification::centredLeft;
    const auto colour = juce::Colour (0xffafafaf);
    juce::Image picture (juce::Image::RGB, 260, 40, true);
    juce::Graphics g (picture);
    for (const auto* text : { "first", "second", "third", "first", "fourth" })
        cache.Draw (g, text, area, justification, colour);

    EXPECT_TRUE (cache.HoldsImage ("first", area, justification, colour));
    EXPECT_FALSE (cache.HoldsImage ("second", area, justification, colour));
    EXPECT_TRUE (cache.HoldsImage ("third", area, justification, colour));
    EXPECT_TRUE (cache.HoldsImage ("fourth", area, justification, colour));
    // Drawn another way, a text is another image.
    EXPECT_FALSE (cache.HoldsImage ("first", area, justification, juce::Colours::red));
}
