#pragma once

#include "platform/JuceIncludes.h"
#include <vector>

// Picture bytes for the tests and fuzz drivers of the picture check: sound
// pictures, pictures whose headers declare huge sizes, damaged pictures that
// the framework's decoders do not survive, and SVG drawings that embed them.
namespace TestPictures
{
    inline juce::MemoryBlock Encode (juce::ImageFileFormat& format, int width, int height)
    {
        juce::Image image (juce::Image::RGB, width, height, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::teal);
        g.setColour (juce::Colours::orange);
        g.fillEllipse (0.0f, 0.0f, (float) width, (float) height);
        juce::MemoryOutputStream out;
        format.writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    inline juce::MemoryBlock Png (int width = 6, int height = 4) { juce::PNGImageFormat f; return Encode (f, width, height); }
    inline juce::MemoryBlock Jpeg (int width = 16, int height = 16) { juce::JPEGImageFormat f; return Encode (f, width, height); }

    // The offset of a JPEG's frame header (after its marker), or -1.
    inline int FrameHeaderOf (const juce::MemoryBlock& jpeg)
    {
        auto* b = static_cast<const juce::uint8*> (jpeg.getData());
        for (size_t i = 2; i + 12 < jpeg.getSize(); ++i)
            if (b[i] == 0xff && (b[i + 1] == 0xc0 || b[i + 1] == 0xc2))
                return (int) i + 2;
        return -1;
    }

    // A JPEG whose first component names quantisation table 3, which the
    // file does not define: the JPEG library's error, which the framework's
    // decoder does not survive.
    inline juce::MemoryBlock JpegWithMissingTable()
    {
        auto bytes = Jpeg();
        const auto at = FrameHeaderOf (bytes);
        jassert (at > 0);
        static_cast<juce::uint8*> (bytes.getData())[at + 10] = 3;
        return bytes;
    }

    // A sound JPEG whose frame header says it is width by height pixels.
    inline juce::MemoryBlock JpegDeclaring (int width, int height)
    {
        auto bytes = Jpeg();
        auto* b = static_cast<juce::uint8*> (bytes.getData()) + FrameHeaderOf (bytes);
        b[3] = (juce::uint8) (height >> 8); b[4] = (juce::uint8) height;
        b[5] = (juce::uint8) (width >> 8);  b[6] = (juce::uint8) width;
        return bytes;
    }

    inline juce::uint32 Crc (const void* data, size_t size, juce::uint32 crc = 0xffffffffu)
    {
        auto* b = static_cast<const juce::uint8*> (data);
        for (size_t i = 0; i < size; ++i)
        {
            crc ^= b[i];
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return crc;
    }

    inline void Chunk (juce::MemoryOutputStream& out, const char* type, const juce::MemoryBlock& body)
    {
        out.writeIntBigEndian ((int) body.getSize());
        juce::MemoryBlock typed (type, 4);
        typed.append (body.getData(), body.getSize());
        out.write (typed.getData(), typed.getSize());
        out.writeIntBigEndian ((int) (Crc (typed.getData(), typed.getSize()) ^ 0xffffffffu));
    }

    // A sound one-bit grey PNG of any size, all black: a 20,000 by 20,000
    // one is some 48 kB.
    inline juce::MemoryBlock BlackOneBitPng (int width, int height)
    {
        juce::MemoryOutputStream out;
        const juce::uint8 signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
        out.write (signature, sizeof (signature));
        juce::MemoryOutputStream header;
        header.writeIntBigEndian (width);
        header.writeIntBigEndian (height);
        const juce::uint8 rest[] = { 1, 0, 0, 0, 0 };   // 1 bit, grey, deflate, no filter, not interlaced
        header.write (rest, sizeof (rest));
        Chunk (out, "IHDR", header.getMemoryBlock());

        juce::MemoryOutputStream compressed;
        {
            juce::GZIPCompressorOutputStream zip (compressed, 9);
            const std::vector<char> row ((size_t) (1 + (width + 7) / 8), 0);
            for (int y = 0; y < height; ++y)
                zip.write (row.data(), row.size());
        }
        Chunk (out, "IDAT", compressed.getMemoryBlock());
        Chunk (out, "IEND", {});
        return out.getMemoryBlock();
    }

    // A GIF frame's image data: the minimum code size, the packed codes in
    // sub-blocks of at most 255 bytes, and the empty block that ends them.
    inline void WriteGifImageData (juce::OutputStream& out, int minimumCodeSize, const juce::MemoryBlock& packed)
    {
        out.writeByte ((char) minimumCodeSize);
        for (size_t pos = 0; pos < packed.getSize(); pos += 255)
        {
            const auto length = juce::jmin ((size_t) 255, packed.getSize() - pos);
            out.writeByte ((char) length);
            out.write (static_cast<const char*> (packed.getData()) + pos, length);
        }
        out.writeByte (0);
    }

    // GIF bytes of one frame whose data are the codes given, each code in its
    // own number of bits (packed from the lowest bit up, in sub-blocks).
    inline juce::MemoryBlock Gif (int frameWidth, int frameHeight, int minimumCodeSize,
                                  const std::vector<std::pair<int, int>>& codesAndBits, bool interlaced = false)
    {
        juce::MemoryOutputStream out;
        out.write ("GIF89a", 6);
        out.writeShort ((short) juce::jmax (1, frameWidth));
        out.writeShort ((short) juce::jmax (1, frameHeight));
        const juce::uint8 screen[] = { 0x81, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0xff, 0, 0, 0, 0xff };
        out.write (screen, sizeof (screen));   // a table of 4 colours
        out.writeByte (',');
        out.writeShort (0);
        out.writeShort (0);
        out.writeShort ((short) frameWidth);
        out.writeShort ((short) frameHeight);
        out.writeByte (interlaced ? 0x40 : 0);

        juce::MemoryBlock data;
        juce::uint32 buffer = 0;
        int bits = 0;
        for (auto [code, width] : codesAndBits)
        {
            buffer |= ((juce::uint32) code & ((1u << width) - 1)) << bits;
            for (bits += width; bits >= 8; bits -= 8, buffer >>= 8)
                data.append (&buffer, 1);
        }
        if (bits > 0)
            data.append (&buffer, 1);
        WriteGifImageData (out, minimumCodeSize, data);
        out.writeByte (';');
        return out.getMemoryBlock();
    }

    // A sound 4 by 2 GIF: clear, then two pixels and a clear, and so on.
    inline juce::MemoryBlock SoundGif (int width = 4, int height = 2, bool interlaced = false)
    {
        std::vector<std::pair<int, int>> codes;
        for (int i = 0; i < width * height; ++i)
        {
            if (i % 2 == 0)
                codes.push_back ({ 4, 3 });
            codes.push_back ({ i % 4, 3 });
        }
        codes.push_back ({ 5, 3 });
        return Gif (width, height, 2, codes, interlaced);
    }

    // Two table entries whose prefixes name each other: the framework's
    // decoder follows them round without end, past the end of its stack.
    inline juce::MemoryBlock GifWithCodesInACircle()
    {
        return Gif (8, 8, 2, { { 4, 3 }, { 7, 3 }, { 6, 3 }, { 0, 3 }, { 6, 4 }, { 5, 4 } });
    }

    inline juce::String Base64Of (const juce::MemoryBlock& bytes)
    {
        return juce::Base64::toBase64 (bytes.getData(), bytes.getSize());
    }

    // An SVG drawing whose one image element embeds the picture, with the
    // size attributes given (none when empty).
    inline juce::String SvgEmbedding (const juce::MemoryBlock& picture, const juce::String& mime,
                                      const juce::String& width, const juce::String& height)
    {
        juce::String sizes;
        if (width.isNotEmpty())
            sizes << " width=\"" << width << "\"";
        if (height.isNotEmpty())
            sizes << " height=\"" << height << "\"";
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"40\" height=\"30\">"
               "<rect width=\"40\" height=\"30\" fill=\"#336\"/><image x=\"2\" y=\"2\"" + sizes
               + " xlink:href=\"data:" + mime + ";base64," + Base64Of (picture) + "\"/></svg>";
    }
}
