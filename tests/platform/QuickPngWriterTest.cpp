#include "platform/QuickPngWriter.h"
#include <gtest/gtest.h>

namespace
{
    // A module background as the designer renders it: a black frame, a
    // plain field and a shade falling towards the bottom.
    juce::Image ShadedBackground (int w, int h)
    {
        juce::Image image (juce::Image::RGB, w, h, true);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const bool frame = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                const auto shade = (juce::uint8) (200 - (y > h / 2 ? (y - h / 2) * 40 / h : 0));
                image.setPixelAt (x, y, frame ? juce::Colours::black : juce::Colour (shade, (juce::uint8) (shade / 2), 40));
            }
        return image;
    }

    // Every value of every channel somewhere, with see-through pixels.
    juce::Image TranslucentNoise (int w, int h)
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Random random (44);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt()).withAlpha ((juce::uint8) ((x * 37 + y * 11) % 256)));
        return image;
    }

    // Round marks of many colours on the shade, as the screws drawn onto a
    // module background are: plain runs, pixel repeats and literals meet.
    juce::Image WithScrews (juce::Image image)
    {
        juce::Graphics g (image);
        for (const auto& at : { juce::Point<float> (4, 4), juce::Point<float> (260, 4), juce::Point<float> (4, 730),
                                juce::Point<float> (260, 730) })
        {
            g.setGradientFill (juce::ColourGradient (juce::Colours::white, at, juce::Colours::darkgrey,
                                                     at + juce::Point<float> (24, 24), true));
            g.fillEllipse (at.x, at.y, 24, 24);
            g.setColour (juce::Colours::black);
            g.drawLine (at.x + 4, at.y + 12, at.x + 20, at.y + 12, 2.0f);
        }
        return image;
    }

    juce::Image Decoded (const juce::MemoryOutputStream& png)
    {
        juce::MemoryInputStream in (png.getData(), png.getDataSize(), false);
        return juce::PNGImageFormat().decodeImage (in);
    }
}

TEST (QuickPngWriter, WhatItWritesReadsBackAsTheSameImage)
{
    struct TCase { const char* name; juce::Image image; };
    const TCase cases[] = {
        { "one pixel", ShadedBackground (1, 1) },
        { "module background", ShadedBackground (240, 380) },
        { "translucent", TranslucentNoise (67, 41) },
        // Rows longer than the stream's 32 KB window: no row repeats the
        // one above from inside it.
        { "wider than the window", ShadedBackground (11000, 5) },
        { "screws on a shade", WithScrews (ShadedBackground (288, 760)) },
    };

    for (const auto& c : cases)
    {
        juce::MemoryOutputStream png;
        ASSERT_TRUE (QuickPngWriter::Write (c.image, png)) << c.name;
        const auto back = Decoded (png);
        ASSERT_TRUE (back.isValid()) << c.name;
        ASSERT_EQ (back.getBounds(), c.image.getBounds()) << c.name;
        EXPECT_EQ (back.hasAlphaChannel(), c.image.hasAlphaChannel()) << c.name;

        // Read back exactly as the framework's own file of the image is.
        juce::MemoryOutputStream framework;
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (c.image, framework));
        const auto expected = Decoded (framework);
        const juce::Image::BitmapData want (expected, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData got (back, juce::Image::BitmapData::readOnly);
        ASSERT_EQ (got.pixelFormat, want.pixelFormat) << c.name;
        int wrong = 0;
        for (int y = 0; y < back.getHeight(); ++y)
            if (std::memcmp (got.getLinePointer (y), want.getLinePointer (y), (size_t) (want.width * want.pixelStride)) != 0)
                ++wrong;
        EXPECT_EQ (wrong, 0) << c.name << ": rows that differ";
    }

    // Rows of one colour pack small.
    juce::MemoryOutputStream png;
    ASSERT_TRUE (QuickPngWriter::Write (ShadedBackground (800, 600), png));
    EXPECT_LT (png.getDataSize(), (size_t) 800 * 600 * 3 / 50);
}

TEST (QuickPngWriter, AnEmptyImageOrARefusingStreamIsAFailure)
{
    juce::MemoryOutputStream png;
    EXPECT_FALSE (QuickPngWriter::Write (juce::Image(), png));
    EXPECT_EQ (png.getDataSize(), (size_t) 0);

    // A file that cannot be opened takes no byte.
    juce::FileOutputStream unwritable (juce::File ("/proc/trellane-no-such-folder/background.png"));
    ASSERT_TRUE (unwritable.failedToOpen());
    EXPECT_FALSE (QuickPngWriter::Write (ShadedBackground (4, 4), unwritable));
}
