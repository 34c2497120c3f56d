#pragma once

#include "platform/JuceIncludes.h"
#include <cstdio>
#include <vector>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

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

    // A JPEG made by the JPEG library itself: a flat picture of the colour
    // space given (JCS_GRAYSCALE, JCS_RGB or JCS_CMYK, 1, 3 or 4 samples of
    // `value` a pixel), progressive when asked (the library's own script).
    inline juce::MemoryBlock LibraryJpeg (int width, int height, J_COLOR_SPACE space, bool progressive, int value = 90)
    {
        jpeg_compress_struct info {};
        jpeg_error_mgr errors {};
        info.err = jpeg_std_error (&errors);
        jpeg_create_compress (&info);
        unsigned char* out = nullptr;
        unsigned long outSize = 0;
        jpeg_mem_dest (&info, &out, &outSize);
        info.image_width = (JDIMENSION) width;
        info.image_height = (JDIMENSION) height;
        info.input_components = space == JCS_GRAYSCALE ? 1 : space == JCS_CMYK ? 4 : 3;
        info.in_color_space = space;
        jpeg_set_defaults (&info);
        if (progressive)
            jpeg_simple_progression (&info);
        jpeg_start_compress (&info, TRUE);
        std::vector<JSAMPLE> row ((size_t) (width * info.input_components));
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = (JSAMPLE) (value + (int) (i % (size_t) info.input_components) * 40);
        while (info.next_scanline < info.image_height)
        {
            JSAMPROW rows[] = { row.data() };
            jpeg_write_scanlines (&info, rows, 1);
        }
        jpeg_finish_compress (&info);
        jpeg_destroy_compress (&info);
        juce::MemoryBlock bytes (out, outSize);
        std::free (out);
        return bytes;
    }

    // A progressive JPEG with `extraScans` more copies of its first scan's
    // header before its end, each with no data behind it: ten bytes a scan
    // of a grey picture (fourteen of a colour one, whose first scan is of
    // all three components), each of which the JPEG library reads over
    // every block.
    inline juce::MemoryBlock JpegOfManyScans (int width, int height, int extraScans, J_COLOR_SPACE space = JCS_GRAYSCALE)
    {
        const auto jpeg = LibraryJpeg (width, height, space, true);
        auto* b = static_cast<const juce::uint8*> (jpeg.getData());
        size_t scan = 2;
        while (scan + 4 < jpeg.getSize() && ! (b[scan] == 0xff && b[scan + 1] == 0xda))
            scan += 2 + (size_t) ((b[scan + 2] << 8) | b[scan + 3]);
        const auto header = 2 + (size_t) ((b[scan + 2] << 8) | b[scan + 3]);
        juce::MemoryBlock bytes (b, jpeg.getSize() - 2);
        for (int i = 0; i < extraScans; ++i)
            bytes.append (b + scan, header);
        bytes.append (b + jpeg.getSize() - 2, 2);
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

    // A PNG's signature and header chunk: deflate, no filter, not interlaced.
    inline void PngSignatureAndHeader (juce::MemoryOutputStream& out, int width, int height, int bitDepth, int colourType)
    {
        const juce::uint8 signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
        out.write (signature, sizeof (signature));
        juce::MemoryOutputStream header;
        header.writeIntBigEndian (width);
        header.writeIntBigEndian (height);
        const juce::uint8 rest[] = { (juce::uint8) bitDepth, (juce::uint8) colourType, 0, 0, 0 };
        header.write (rest, sizeof (rest));
        Chunk (out, "IHDR", header.getMemoryBlock());
    }

    // A sound one-bit grey PNG of any size, all black: a 20,000 by 20,000
    // one is some 48 kB.
    inline juce::MemoryBlock BlackOneBitPng (int width, int height)
    {
        juce::MemoryOutputStream out;
        PngSignatureAndHeader (out, width, height, 1, 0);   // 1 bit, grey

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

    // A 1 by 1 RGB PNG whose compressed image data holds its one row and
    // then `trailing` zero bytes more, in the one stream; with `junk`, bytes
    // follow the stream's end inside the image data chunk instead. A
    // mebibyte of zeros compresses to a kilobyte, flushed so that each
    // compresses alike: gigabytes of them are made in moments.
    inline juce::MemoryBlock PngWithDataPastItsRows (juce::int64 trailing, bool junk = false)
    {
        juce::MemoryOutputStream out;
        PngSignatureAndHeader (out, 1, 1, 8, 2);   // 8 bits, RGB

        juce::MemoryOutputStream compressed;
        compressed.writeByte ((char) 0x78);
        compressed.writeByte ((char) 0xda);
        z_stream zip {};
        deflateInit2 (&zip, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
        std::vector<Bytef> made (1 << 20);
        const auto deflated = [&] (const void* in, size_t size, int flush)
        {
            juce::MemoryBlock piece;
            zip.next_in = static_cast<Bytef*> (const_cast<void*> (in));
            zip.avail_in = (uInt) size;
            do
            {
                zip.next_out = made.data();
                zip.avail_out = (uInt) made.size();
                deflate (&zip, flush);
                piece.append (made.data(), made.size() - zip.avail_out);
            }
            while (zip.avail_out == 0);
            return piece;
        };
        const juce::uint8 row[] = { 0, 10, 120, 200 };
        compressed << deflated (row, sizeof (row), Z_FULL_FLUSH);
        auto adler = adler32 (1, row, sizeof (row));
        const std::vector<Bytef> zeros (1 << 20, 0);
        const auto whole = junk ? 0 : trailing / (juce::int64) zeros.size();
        const auto part = junk ? 0 : trailing % (juce::int64) zeros.size();
        if (whole > 0)
        {
            const auto piece = deflated (zeros.data(), zeros.size(), Z_FULL_FLUSH);
            for (juce::int64 i = 0; i < whole; ++i)
                compressed << piece;
        }
        compressed << deflated (zeros.data(), (size_t) part, Z_FINISH);
        deflateEnd (&zip);
        // Zeros leave the first sum at 1 and add 1 to the second a byte.
        const auto zerosSum = ((uLong) ((junk ? 0 : trailing) % 65521) << 16) | 1u;
        adler = adler32_combine (adler, zerosSum, (z_off_t) (junk ? 0 : trailing));
        compressed.writeIntBigEndian ((int) adler);
        if (junk)
            for (juce::int64 i = 0; i < trailing; ++i)
                compressed.writeByte (0);
        Chunk (out, "IDAT", compressed.getMemoryBlock());
        Chunk (out, "IEND", {});
        return out.getMemoryBlock();
    }

    // A sound 1 by 1 RGB PNG with `chunks` compressed text chunks, each of
    // `inflated` zero bytes, before its rows or after them; international
    // text chunks (iTXt) when asked, else zTXt. Eight megabytes of zeros
    // compress to some eight kilobytes, made once for every chunk.
    inline juce::MemoryBlock PngWithCompressedTexts (int chunks, int inflated, bool afterRows, bool international = false)
    {
        juce::MemoryOutputStream out;
        PngSignatureAndHeader (out, 1, 1, 8, 2);   // 8 bits, RGB
        juce::MemoryBlock text;
        {
            juce::MemoryOutputStream packed;
            {
                juce::GZIPCompressorOutputStream zip (packed, 9);
                const std::vector<char> zeros ((size_t) inflated, 0);
                zip.write (zeros.data(), zeros.size());
            }
            text = packed.getMemoryBlock();
        }
        juce::MemoryBlock body;
        if (international)
            body.append ("Comment\0\1\0en\0Comment\0", 21);
        else
            body.append ("Comment\0\0", 9);
        body.append (text.getData(), text.getSize());
        const auto texts = [&]
        {
            for (int i = 0; i < chunks; ++i)
                Chunk (out, international ? "iTXt" : "zTXt", body);
        };
        if (! afterRows)
            texts();
        juce::MemoryOutputStream compressed;
        {
            juce::GZIPCompressorOutputStream zip (compressed, 9);
            const juce::uint8 row[] = { 0, 10, 120, 200 };
            zip.write (row, sizeof (row));
        }
        Chunk (out, "IDAT", compressed.getMemoryBlock());
        if (afterRows)
            texts();
        Chunk (out, "IEND", {});
        return out.getMemoryBlock();
    }

    // A PNG made by the PNG library itself, of any colour type, bit depth
    // and interlace, with a transparency chunk when asked: a gradient of
    // sample values, so that every pixel differs from its neighbours.
    inline juce::MemoryBlock LibraryPng (int width, int height, int colourType, int bitDepth, bool interlaced,
                                         bool transparency = false)
    {
        juce::MemoryOutputStream out;
        auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        auto* info = png_create_info_struct (png);
        png_set_write_fn (png, &out, [] (png_structp p, png_bytep data, png_size_t length)
                          { static_cast<juce::MemoryOutputStream*> (png_get_io_ptr (p))->write (data, length); },
                          nullptr);
        png_set_IHDR (png, info, (png_uint_32) width, (png_uint_32) height, bitDepth, colourType,
                      interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                      PNG_FILTER_TYPE_DEFAULT);
        std::vector<png_color> palette;
        for (int i = 0; i < (1 << juce::jmin (bitDepth, 8)); ++i)
            palette.push_back ({ (png_byte) (i * 37), (png_byte) (255 - i * 11), (png_byte) (i * 5) });
        if (colourType == PNG_COLOR_TYPE_PALETTE)
            png_set_PLTE (png, info, palette.data(), (int) palette.size());
        std::vector<png_byte> alphas { 0, 128, 255, 7 };
        png_color_16 key {};
        key.gray = key.red = 1;
        if (transparency)
            png_set_tRNS (png, info, alphas.data(),
                          colourType == PNG_COLOR_TYPE_PALETTE ? juce::jmin ((int) alphas.size(), (int) palette.size()) : 0, &key);
        png_write_info (png, info);
        const int channels = colourType == PNG_COLOR_TYPE_RGB ? 3 : colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                           : colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
        const auto rowBytes = ((size_t) width * (size_t) channels * (size_t) bitDepth + 7) / 8;
        std::vector<png_byte> rows (rowBytes * (size_t) height);
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i] = (png_byte) (i * 7 + i / rowBytes * 13);
        std::vector<png_bytep> pointers;
        for (int y = 0; y < height; ++y)
            pointers.push_back (rows.data() + (size_t) y * rowBytes);
        png_write_image (png, pointers.data());
        png_write_end (png, nullptr);
        png_destroy_write_struct (&png, &info);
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

    // SVG drawings whose reading or painting costs far more than their size,
    // for the fuzz drivers and the tests of the checks: a stroke dashed every
    // hundredth of a unit around a large rectangle, dense stroked paths of
    // lines and of arcs, many sibling shapes, a long transform list, and a
    // gradient's transform list named by many shapes.
    inline std::vector<std::pair<juce::String, juce::String>> CostlyDrawings()
    {
        const juce::String head ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">");
        const auto dashed = [] (int side)
        {
            const juce::String n (side);
            return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + n + "\" height=\"" + n + "\"><rect width=\"" + n
                   + "\" height=\"" + n + "\" fill=\"none\" stroke=\"#000\" stroke-dasharray=\"0.01\"/></svg>";
        };
        juce::MemoryOutputStream lines, arcs;
        juce::Random random (111);
        for (int i = 0; i < 60000; ++i)
            lines << "L" << random.nextInt (4096) << " " << random.nextInt (4096) << " ";
        for (int i = 0; i < 40000; ++i)
            arcs << "A900 700 " << random.nextInt (360) << " 1 " << (i % 2) << " " << random.nextInt (4096) << " "
                 << random.nextInt (4096) << " ";
        const auto stroked = [&head] (const juce::String& d)
        {
            return head + "<path d=\"M0 0 " + d + "\" fill=\"none\" stroke=\"#000\" stroke-width=\"3\"/></svg>";
        };
        return {
            { "a stroke dashed every hundredth around a rectangle 16384 wide", dashed (16384) },
            { "a stroke dashed every hundredth around a rectangle 65536 wide", dashed (65536) },
            { "a dense stroked path of lines", stroked (lines.toString()) },
            { "a dense stroked path of arcs", stroked (arcs.toString()) },
            { "many sibling shapes", head + juce::String::repeatedString ("<rect width=\"1\" height=\"1\"/>", 40000) + "</svg>" },
            { "a long transform list", head + "<g transform=\"" + juce::String::repeatedString ("translate(1,1) ", 5000)
                                           + "\"><rect width=\"1\" height=\"1\"/></g></svg>" },
            { "a gradient's transform list named by many shapes",
              head + "<defs><linearGradient id=\"g\" gradientTransform=\"" + juce::String::repeatedString ("scale(1) ", 2700)
              + "\"><stop offset=\"0\" stop-color=\"#f00\"/></linearGradient></defs>"
              + juce::String::repeatedString ("<rect width=\"1\" height=\"1\" fill=\"url(#g)\"/>", 200) + "</svg>" },
        };
    }

    // Pictures whose reading costs far more than their size, at the sizes
    // a file may have, for the fuzz drivers: progressive JPEGs of many
    // empty scans, PNGs whose compressed data goes on past their rows (one
    // of 2.6 MB inflating to 2.6 GB), CMYK JPEGs, and PNGs of 1.5 MB of
    // compressed texts before and after their rows (each inflating to 8 MB).
    inline std::vector<juce::MemoryBlock> CostlyPictures()
    {
        return {
            JpegOfManyScans (4096, 4096, 1000),
            JpegOfManyScans (4096, 4096, 200, JCS_RGB),
            JpegOfManyScans (2048, 8192, 33),
            JpegOfManyScans (8, 8, 20000),
            PngWithDataPastItsRows ((juce::int64) 2600 << 20),
            PngWithDataPastItsRows (1),
            PngWithDataPastItsRows (1 << 20, true),
            LibraryJpeg (640, 480, JCS_CMYK, false),
            LibraryJpeg (640, 480, JCS_CMYK, true),
            PngWithCompressedTexts (190, 8000000, false),
            PngWithCompressedTexts (190, 8000000, true, true),
        };
    }
}
