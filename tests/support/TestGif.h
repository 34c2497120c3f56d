#pragma once

#include "host/engine/MultiFrameGIFLoader.h"
#include "support/TestPictures.h"
#include <vector>

// GIF bytes written for tests and the GIF fuzz driver.
namespace TestGif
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

            WriteCodes (2, codes, 3);   // minimum code size 2, every code in 3 bits
        }
        // An image whose data are the codes given, each packed into the same
        // number of bits, under any minimum code size: for damaged data.
        void RawImage (int left, int top, int width, int height, int minimumCodeSize, const std::vector<int>& codes,
                       int codeBits)
        {
            out.writeByte (',');
            out.writeShort ((short) left);
            out.writeShort ((short) top);
            out.writeShort ((short) width);
            out.writeShort ((short) height);
            out.writeByte (0);
            WriteCodes (minimumCodeSize, codes, codeBits);
        }

        // The image data after an image's header: the minimum code size, the
        // codes packed from the lowest bit up, each cut to codeBits bits, in
        // sub-blocks of at most 255 bytes, and the empty block that ends them.
        void WriteCodes (int minimumCodeSize, const std::vector<int>& codes, int codeBits)
        {
            juce::MemoryBlock data;
            juce::uint32 buffer = 0;
            int bits = 0;
            for (int code : codes)
            {
                buffer |= ((juce::uint32) code & ((1u << codeBits) - 1)) << bits;
                bits += codeBits;
                while (bits >= 8)
                {
                    data.append (&buffer, 1);
                    buffer >>= 8;
                    bits -= 8;
                }
            }
            if (bits > 0)
                data.append (&buffer, 1);
            TestPictures::WriteGifImageData (out, minimumCodeSize, data);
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
}
