#include "host/engine/MultiFrameGIFLoader.h"
#include <gtest/gtest.h>

namespace
{
    // Writes GIF bytes. Image data uses 2-bit indexes and a clear code after
    // every second pixel, so every code stays 3 bits wide.
    struct GifWriter
    {
        juce::MemoryOutputStream out;

        void Header (const char* signature, int width, int height, const juce::Array<juce::uint32>& globalTable)
        {
            out.write (signature, 6);
            out.writeShort ((short) width);
            out.writeShort ((short) height);
            out.writeByte ((char) (globalTable.isEmpty() ? 0 : 0x81));   // 4 entries
            out.writeByte (0);
            out.writeByte (0);
            WriteTable (globalTable);
        }
        void WriteTable (const juce::Array<juce::uint32>& table)
        {
            for (auto rgb : table)
            {
                out.writeByte ((char) ((rgb >> 16) & 0xff));
                out.writeByte ((char) ((rgb >> 8) & 0xff));
                out.writeByte ((char) (rgb & 0xff));
            }
        }
        void Transparent (int index)
        {
            const char block[] = { '!', (char) 0xf9, 4, 1, 0, 0, (char) index, 0 };
            out.write (block, sizeof (block));
        }
        void Image (int left, int top, int width, int height, const std::vector<int>& rowMajor,
                    bool interlaced = false, const juce::Array<juce::uint32>& localTable = {})
        {
            out.writeByte (',');
            out.writeShort ((short) left);
            out.writeShort ((short) top);
            out.writeShort ((short) width);
            out.writeShort ((short) height);
            out.writeByte ((char) ((localTable.isEmpty() ? 0 : 0x81) | (interlaced ? 0x40 : 0)));
            WriteTable (localTable);

            std::vector<int> order;
            if (interlaced)
            {
                const int starts[] = { 0, 4, 2, 1 }, steps[] = { 8, 8, 4, 2 };
                for (int pass = 0; pass < 4; ++pass)
                    for (int row = starts[pass]; row < height; row += steps[pass])
                        for (int x = 0; x < width; ++x)
                            order.push_back (rowMajor[(size_t) (row * width + x)]);
            }
            else
                order = rowMajor;

            std::vector<int> codes;
            for (size_t i = 0; i < order.size(); ++i)
            {
                if (i % 2 == 0)
                    codes.push_back (4);   // clear
                codes.push_back (order[i]);
            }
            codes.push_back (5);   // end

            juce::MemoryBlock data;
            juce::uint32 buffer = 0;
            int bits = 0;
            for (int code : codes)
            {
                buffer |= (juce::uint32) code << bits;
                bits += 3;
                while (bits >= 8)
                {
                    data.append (&buffer, 1);
                    buffer >>= 8;
                    bits -= 8;
                }
            }
            if (bits > 0)
                data.append (&buffer, 1);

            out.writeByte (2);   // minimum code size
            for (size_t pos = 0; pos < data.getSize(); pos += 255)
            {
                const auto length = juce::jmin ((size_t) 255, data.getSize() - pos);
                out.writeByte ((char) length);
                out.write (static_cast<const char*> (data.getData()) + pos, length);
            }
            out.writeByte (0);
        }
        void End() { out.writeByte (';'); }

        juce::Array<juce::Image> Load (bool* result = nullptr)
        {
            juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
            MultiFrameGIFLoader loader (in);
            juce::Array<juce::Image> frames;
            const bool ok = loader.LoadFrames (frames);
            if (result != nullptr)
                *result = ok;
            return frames;
        }
    };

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
