#include "host/engine/MultiFrameGIFLoader.h"
#include "support/TestGif.h"
#include <gtest/gtest.h>

namespace
{
    using GifWriter = TestGif::GifWriter;

    const juce::Array<juce::uint32> rgby { 0xff0000, 0x00ff00, 0x0000ff, 0xffff00 };

    std::vector<int> Filled (int w, int h, int index) { return std::vector<int> ((size_t) (w * h), index); }

    juce::uint32 Rgb (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y).getARGB() & 0xffffffu;
    }
}

TEST (MultiFrameGIFLoader, FullFramesPartialFramesAndTransparency)
{
    GifWriter gif;
    gif.Header ("GIF89a", 20, 20, rgby);
    gif.Image (0, 0, 20, 20, Filled (20, 20, 0));
    auto square = Filled (10, 10, 1);
    square[0] = 3;   // transparent in this image
    gif.Transparent (3);
    gif.Image (5, 5, 10, 10, square);
    gif.Image (0, 0, 20, 20, Filled (20, 20, 3));   // no transparency any more
    gif.End();

    bool ok = false;
    auto frames = gif.Load (&ok);
    ASSERT_TRUE (ok);
    ASSERT_EQ (frames.size(), 3);
    for (auto& frame : frames)
    {
        EXPECT_EQ (frame.getWidth(), 20);
        EXPECT_EQ (frame.getHeight(), 20);
    }
    EXPECT_EQ (Rgb (frames[0], 0, 0), 0xff0000u);
    EXPECT_EQ (Rgb (frames[1], 0, 0), 0xff0000u);     // outside the square: the first frame
    EXPECT_EQ (Rgb (frames[1], 5, 5), 0xff0000u);     // transparent pixel shows the first frame
    EXPECT_EQ (Rgb (frames[1], 6, 5), 0x00ff00u);
    EXPECT_EQ (Rgb (frames[1], 14, 14), 0x00ff00u);
    EXPECT_EQ (Rgb (frames[1], 15, 15), 0xff0000u);
    EXPECT_EQ (Rgb (frames[2], 10, 10), 0xffff00u);
    EXPECT_EQ (frames[2].getPixelAt (10, 10).getAlpha(), 255);
}

TEST (MultiFrameGIFLoader, InterlacedLocalTablesAndBadStreams)
{
    std::vector<int> stripes;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 4; ++x)
            stripes.push_back (y % 4);

    GifWriter plain, interlaced;
    plain.Header ("GIF87a", 4, 9, rgby);
    plain.Image (0, 0, 4, 9, stripes);
    plain.End();
    interlaced.Header ("GIF87a", 4, 9, rgby);
    interlaced.Image (0, 0, 4, 9, stripes, true);
    interlaced.End();
    auto a = plain.Load();
    auto b = interlaced.Load();
    ASSERT_EQ (a.size(), 1);
    ASSERT_EQ (b.size(), 1);
    for (int y = 0; y < 9; ++y)
        EXPECT_EQ (Rgb (a[0], 1, y), Rgb (b[0], 1, y)) << y;
    EXPECT_EQ (Rgb (a[0], 0, 2), 0x0000ffu);

    // A local table on the second image only.
    GifWriter tables;
    tables.Header ("GIF89a", 2, 2, rgby);
    tables.Image (0, 0, 2, 2, Filled (2, 2, 0));
    tables.Image (0, 0, 2, 2, Filled (2, 2, 0), false, { 0x123456, 0, 0, 0 });
    tables.Image (0, 0, 2, 2, Filled (2, 2, 0));
    tables.End();
    auto frames = tables.Load();
    ASSERT_EQ (frames.size(), 3);
    EXPECT_EQ (Rgb (frames[1], 0, 0), 0x123456u);
    EXPECT_EQ (Rgb (frames[2], 0, 0), 0xff0000u);

    // Wrong signature, empty screen, and a stream that stops in the middle.
    bool ok = true;
    GifWriter wrong;
    wrong.Header ("GIF88a", 2, 2, rgby);
    wrong.Load (&ok);
    EXPECT_FALSE (ok);
    GifWriter empty;
    empty.Header ("GIF89a", 0, 2, rgby);
    empty.Load (&ok);
    EXPECT_FALSE (ok);

    GifWriter cut;
    cut.Header ("GIF89a", 4, 4, rgby);
    cut.Image (0, 0, 4, 4, Filled (4, 4, 2));
    cut.Image (0, 0, 4, 4, Filled (4, 4, 1));
    juce::MemoryInputStream in (cut.out.getData(), cut.out.getDataSize() - 6, false);
    MultiFrameGIFLoader loader (in);
    juce::Array<juce::Image> some;
    EXPECT_TRUE (loader.LoadFrames (some));
    ASSERT_GE (some.size(), 1);
    EXPECT_EQ (Rgb (some[0], 3, 3), 0x0000ffu);
}

// A picture from outside decodes to no more than its limits: a screen or a
// frame past the size of one frame gives no frame (the rest still decodes),
// and decoding stops at the frame count and at the pixels of all frames.
TEST (MultiFrameGIFLoader, HugeSizesAndCountsStayWithinTheLimits)
{
    // afterLast: the small image after the others still gives its frame
    // (decoding was not stopped by a limit).
    struct TCase { const char* what; int screenW, screenH, frameW, frameH, count; int expected; int afterLast; };
    const TCase cases[] =
    {
        { "huge screen", 65535, 65535, 2, 2, 2, 0, 0 },
        { "huge frame", 4, 4, 65535, 65535, 1, 0, 1 },
        { "frame one pixel past the limit", 4, 4, 4097, 4096, 1, 0, 1 },
        { "frame at the limit", 4096, 4096, 4096, 4096, 1, 1, 1 },
        { "pixels of all frames", 4096, 4096, 4096, 4096, 5, 4, 0 },
        { "frame count", 1, 1, 1, 1, MultiFrameGIFLoader::maximumFrames + 3, MultiFrameGIFLoader::maximumFrames, 0 },
    };
    for (const auto& c : cases)
    {
        GifWriter gif;
        gif.Header ("GIF89a", c.screenW, c.screenH, rgby);
        // The data of a huge frame stops long before its pixels do.
        for (int i = 0; i < c.count; ++i)
            gif.Image (0, 0, c.frameW, c.frameH, Filled (1, 1, 1));
        gif.Image (0, 0, 1, 1, Filled (1, 1, 2));
        gif.End();
        bool ok = false;
        const auto frames = gif.Load (&ok);
        EXPECT_TRUE (ok) << c.what;
        EXPECT_EQ (frames.size(), c.expected + c.afterLast) << c.what;
        for (auto& frame : frames)
            EXPECT_LE ((juce::int64) frame.getWidth() * frame.getHeight(), MultiFrameGIFLoader::maximumPixelsPerFrame) << c.what;
    }
}

// An image that gives no frame (no pixels, or more than a frame may hold)
// has its data passed over whole, its minimum code size included, so the
// images after it decode as they stand.
TEST (MultiFrameGIFLoader, ImagesGivingNoFrameArePassedOverWhole)
{
    struct TCase { const char* what; int width, height; };
    for (auto c : { TCase { "no width", 0, 4 }, TCase { "no height", 4, 0 }, TCase { "too many pixels", 65535, 65535 } })
    {
        GifWriter gif;
        gif.Header ("GIF89a", 4, 4, rgby);
        gif.Image (0, 0, 4, 4, Filled (4, 4, 1));
        // Image data that, read as sub-blocks from its first byte, would
        // swallow what follows: minimum code size 2, then a block of 44 bytes.
        gif.out.writeByte (',');
        for (int v : { 0, 0, c.width, c.height })
            gif.out.writeShort ((short) v);
        gif.out.writeByte (0);
        gif.out.writeByte (2);
        gif.out.writeByte (44);
        for (int i = 0; i < 44; ++i)
            gif.out.writeByte ((char) (i % 2 == 0 ? 2 : 44));
        gif.out.writeByte (0);
        gif.Image (0, 0, 4, 4, Filled (4, 4, 2));
        gif.End();

        bool ok = false;
        const auto frames = gif.Load (&ok);
        EXPECT_TRUE (ok) << c.what;
        ASSERT_EQ (frames.size(), 2) << c.what;
        EXPECT_EQ (Rgb (frames[0], 2, 2), 0x00ff00u) << c.what;
        EXPECT_EQ (Rgb (frames[1], 2, 2), 0x0000ffu) << c.what;
    }
}
