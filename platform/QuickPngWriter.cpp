#include "platform/QuickPngWriter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace
{
    const std::array<juce::uint32, 256>& CrcTable()
    {
        static const auto table = []
        {
            std::array<juce::uint32, 256> t {};
            for (juce::uint32 n = 0; n < 256; ++n)
            {
                juce::uint32 c = n;
                for (int k = 0; k < 8; ++k)
                    c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
                t[n] = c;
            }
            return t;
        }();
        return table;
    }

    juce::uint32 UpdateCrc (juce::uint32 crc, const void* data, size_t size)
    {
        const auto& table = CrcTable();
        auto* bytes = static_cast<const juce::uint8*> (data);
        for (size_t i = 0; i < size; ++i)
            crc = table[(crc ^ bytes[i]) & 0xffu] ^ (crc >> 8);
        return crc;
    }

    bool WriteBigEndian (juce::OutputStream& out, juce::uint32 value)
    {
        const juce::uint8 bytes[4] = { (juce::uint8) (value >> 24), (juce::uint8) (value >> 16),
                                       (juce::uint8) (value >> 8), (juce::uint8) value };
        return out.write (bytes, 4);
    }

    // One chunk: length, type, data, and the CRC of type and data.
    bool WriteChunk (juce::OutputStream& out, const char (&type)[5], const void* data, size_t size)
    {
        auto crc = UpdateCrc (0xffffffffu, type, 4);
        crc = UpdateCrc (crc, data, size);
        return WriteBigEndian (out, (juce::uint32) size) && out.write (type, 4)
               && (size == 0 || out.write (data, size)) && WriteBigEndian (out, crc ^ 0xffffffffu);
    }

    // The image's row as PNG samples: R G B, or R G B A with straight alpha.
    void ReadRow (const juce::Image::BitmapData& pixels, int y, bool withAlpha, juce::uint8* row)
    {
        const auto* line = pixels.getLinePointer (y);
        const auto step = (size_t) pixels.pixelStride;
        if (pixels.pixelFormat == juce::Image::RGB)
        {
            for (int x = 0; x < pixels.width; ++x, line += step)
            {
                const auto& rgb = *reinterpret_cast<const juce::PixelRGB*> (line);
                *row++ = rgb.getRed();
                *row++ = rgb.getGreen();
                *row++ = rgb.getBlue();
            }
            return;
        }

        for (int x = 0; x < pixels.width; ++x, line += step)
        {
            juce::PixelARGB argb;
            if (pixels.pixelFormat == juce::Image::ARGB)
                argb = *reinterpret_cast<const juce::PixelARGB*> (line);
            else
                argb.set (*reinterpret_cast<const juce::PixelAlpha*> (line));
            argb.unpremultiply();
            *row++ = argb.getRed();
            *row++ = argb.getGreen();
            *row++ = argb.getBlue();
            if (withAlpha)
                *row++ = argb.getAlpha();
        }
    }

    // The zlib stream's check: Adler-32 of the uncompressed bytes, summed as
    // they are made, reduced as rarely as the sums allow.
    struct TAdler32
    {
        static constexpr juce::uint32 modulus = 65521;
        juce::uint32 a = 1, b = 0;

        void Add (const juce::uint8* data, size_t size)
        {
            constexpr size_t longestUnreduced = 5552;
            while (size > 0)
            {
                const auto block = std::min (size, longestUnreduced);
                for (size_t i = 0; i < block; ++i)
                {
                    a += data[i];
                    b += a;
                }
                a %= modulus;
                b %= modulus;
                data += block;
                size -= block;
            }
        }

        // `count` zero bytes: each adds the first sum to the second.
        void AddZeros (size_t count)
        {
            b = (juce::uint32) (((juce::uint64) b + (juce::uint64) a * (juce::uint64) (count % modulus)) % modulus);
        }

        juce::uint32 Value() const { return (b << 16) | a; }
    };

    // Deflates the filtered rows into one block of the format's fixed codes,
    // wrapped as a zlib stream. Repeats are looked for at three distances
    // only: the byte before (a run), the pixel before (a row of one colour)
    // and the row before (a row like the last, which the "up" filter makes of
    // every row of a plain field or an even shade). The program's rendered
    // backgrounds are made of these, and finding them takes a compare, not a
    // search. The rows pass through a window of two, so that a big picture
    // needs no second copy of itself.
    class TFixedDeflater
    {
    public:
        TFixedDeflater (size_t rowBytes, size_t bytesPerPixel)
            : stride (rowBytes), pixelBytes (bytesPerPixel), window (2 * rowBytes, true)
        {
            // The header: deflate with a 32 KB window, fastest, no dictionary.
            bytes.push_back (0x78);
            bytes.push_back (0x01);
            PutBits (1, 1);     // the final block
            PutBits (1, 2);     // of the fixed codes
        }

        // Where the next row is written, before it is added.
        juce::uint8* NextRow() noexcept { return window.get() + stride; }

        // Deflates the row just written at NextRow; `allZeroAfterFirst` says
        // that every byte after its first is zero, which sums quickly.
        void AddRow (bool allZeroAfterFirst)
        {
            auto* row = window.get() + stride;
            if (allZeroAfterFirst)
            {
                check.Add (row, 1);
                check.AddZeros (stride - 1);
            }
            else
            {
                check.Add (row, stride);
            }

            // Repeats reach back into the row before only when there is one,
            // and end with the row.
            const size_t distances[] = { 1, pixelBytes, stride };
            for (size_t i = 0; i < stride;)
            {
                const auto longest = std::min (stride - i, maximumMatch);
                size_t bestLength = 0, bestDistance = 0;
                for (const auto distance : distances)
                {
                    if (distance > maximumDistance || (rowsAdded == 0 && distance > i))
                        continue;
                    const auto length = MatchLength (row + i, row + i - distance, longest);
                    if (length > bestLength)
                    {
                        bestLength = length;
                        bestDistance = distance;
                    }
                    if (bestLength == longest)
                        break;
                }
                if (bestLength >= minimumMatch)
                {
                    PutMatch (bestLength, bestDistance);
                    i += bestLength;
                }
                else
                {
                    PutSymbol (row[i]);
                    ++i;
                }
            }

            std::memcpy (window.get(), row, stride);
            ++rowsAdded;
        }

        // Ends the block and the stream: the whole stream's bytes.
        const std::vector<juce::uint8>& Finish()
        {
            PutSymbol (endOfBlock);
            FlushBits();
            const auto sum = check.Value();
            for (const int shift : { 24, 16, 8, 0 })
                bytes.push_back ((juce::uint8) (sum >> shift));
            return bytes;
        }

    private:
        static constexpr size_t minimumMatch = 3, maximumMatch = 258, maximumDistance = 32768;
        static constexpr int endOfBlock = 256;

        // How many bytes from `at` repeat those from `earlier`, up to `limit`;
        // the two may overlap, as a run does.
        static size_t MatchLength (const juce::uint8* at, const juce::uint8* earlier, size_t limit)
        {
            size_t n = 0;
            while (n + 8 <= limit)
            {
                juce::uint64 x = 0, y = 0;
                std::memcpy (&x, at + n, 8);
                std::memcpy (&y, earlier + n, 8);
                if (x != y)
                {
                    const auto differing = x ^ y;
                    return n + (size_t) (juce::ByteOrder::isBigEndian() ? __builtin_clzll (differing)
                                                                        : __builtin_ctzll (differing)) / 8;
                }
                n += 8;
            }
            while (n < limit && at[n] == earlier[n])
                ++n;
            return n;
        }

        // A code is sent from its first bit; the stream packs bits from
        // each byte's lowest.
        static juce::uint32 Reversed (juce::uint32 code, int bits)
        {
            juce::uint32 r = 0;
            for (int k = 0; k < bits; ++k)
                r |= ((code >> k) & 1u) << (bits - 1 - k);
            return r;
        }

        // The fixed code of every literal, length and end symbol, and of
        // every distance (five bits each), as sent.
        struct TCodes
        {
            juce::uint16 bits[288];
            juce::uint8 lengths[288];
            juce::uint8 distanceBits[30];

            TCodes()
            {
                for (int symbol = 0; symbol < 288; ++symbol)
                {
                    juce::uint32 code = 0;
                    int length = 0;
                    if (symbol < 144)      { code = 0x30u + (juce::uint32) symbol;         length = 8; }
                    else if (symbol < 256) { code = 0x190u + (juce::uint32) (symbol - 144); length = 9; }
                    else if (symbol < 280) { code = (juce::uint32) (symbol - 256);          length = 7; }
                    else                   { code = 0xc0u + (juce::uint32) (symbol - 280);  length = 8; }
                    bits[symbol] = (juce::uint16) Reversed (code, length);
                    lengths[symbol] = (juce::uint8) length;
                }
                for (juce::uint32 d = 0; d < 30; ++d)
                    distanceBits[d] = (juce::uint8) Reversed (d, 5);
            }
        };

        static const TCodes& Codes()
        {
            static const TCodes codes;
            return codes;
        }

        void PutBits (juce::uint32 value, int count)
        {
            bitBuffer |= (juce::uint64) value << bitCount;
            bitCount += count;
            while (bitCount >= 8)
            {
                bytes.push_back ((juce::uint8) (bitBuffer & 0xff));
                bitBuffer >>= 8;
                bitCount -= 8;
            }
        }

        void FlushBits()
        {
            if (bitCount > 0)
                bytes.push_back ((juce::uint8) (bitBuffer & 0xff));
            bitBuffer = 0;
            bitCount = 0;
        }

        // A literal byte, the end of the block or a length, in the fixed code.
        void PutSymbol (int symbol)
        {
            const auto& codes = Codes();
            PutBits (codes.bits[symbol], codes.lengths[symbol]);
        }

        void PutMatch (size_t length, size_t distance)
        {
            static const int lengthBase[29] = { 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51,
                                                59, 67, 83, 99, 115, 131, 163, 195, 227, 258 };
            static const int lengthExtra[29] = { 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3,
                                                 4, 4, 4, 4, 5, 5, 5, 5, 0 };
            static const int distanceBase[30] = { 1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385,
                                                  513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577 };
            static const int distanceExtra[30] = { 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7,
                                                   8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13 };

            int code = 28;
            while (lengthBase[code] > (int) length)
                --code;
            PutSymbol (257 + code);
            if (lengthExtra[code] > 0)
                PutBits ((juce::uint32) ((int) length - lengthBase[code]), lengthExtra[code]);

            int d = 29;
            while (distanceBase[d] > (int) distance)
                --d;
            PutBits (Codes().distanceBits[d], 5);
            if (distanceExtra[d] > 0)
                PutBits ((juce::uint32) ((int) distance - distanceBase[d]), distanceExtra[d]);
        }

        const size_t stride, pixelBytes;
        juce::HeapBlock<juce::uint8> window;
        size_t rowsAdded = 0;
        TAdler32 check;
        std::vector<juce::uint8> bytes;
        juce::uint64 bitBuffer = 0;
        int bitCount = 0;
    };
}

bool QuickPngWriter::Write (const juce::Image& image, juce::OutputStream& out)
{
    if (! image.isValid() || image.getWidth() <= 0 || image.getHeight() <= 0)
        return false;

    const int width = image.getWidth(), height = image.getHeight();
    const bool withAlpha = image.hasAlphaChannel();
    const size_t channels = withAlpha ? 4 : 3;
    const size_t rowBytes = (size_t) width * channels;

    static const juce::uint8 signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    if (! out.write (signature, sizeof (signature)))
        return false;

    juce::uint8 header[13] = {};
    for (int i = 0; i < 4; ++i)
    {
        header[i] = (juce::uint8) ((juce::uint32) width >> (24 - 8 * i));
        header[4 + i] = (juce::uint8) ((juce::uint32) height >> (24 - 8 * i));
    }
    header[8] = 8;                          // bits per sample
    header[9] = withAlpha ? 6 : 2;          // RGBA or RGB; compression, filter and interlace 0
    if (! WriteChunk (out, "IHDR", header, sizeof (header)))
        return false;

    // The rows as the file holds them, each led by its filter byte, "up":
    // every byte less the one above it. A row like the one above, as most
    // of a rendered background's are, is all zeros after its filter byte.
    TFixedDeflater deflater (rowBytes + 1, channels);
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        const auto lineBytes = (size_t) pixels.width * (size_t) pixels.pixelStride;
        juce::HeapBlock<juce::uint8> previous (rowBytes, true), current (rowBytes);
        for (int y = 0; y < height; ++y)
        {
            auto* row = deflater.NextRow();
            row[0] = 2;
            const bool sameAsAbove
                = y > 0 && std::memcmp (pixels.getLinePointer (y), pixels.getLinePointer (y - 1), lineBytes) == 0;
            if (sameAsAbove)
            {
                std::memset (row + 1, 0, rowBytes);
            }
            else
            {
                ReadRow (pixels, y, withAlpha, current.get());
                for (size_t i = 0; i < rowBytes; ++i)
                    row[i + 1] = (juce::uint8) (current[i] - previous[i]);
                std::swap (previous, current);
            }
            deflater.AddRow (sameAsAbove);
        }
    }

    const auto& deflated = deflater.Finish();
    return WriteChunk (out, "IDAT", deflated.data(), deflated.size()) && WriteChunk (out, "IEND", nullptr, 0);
}
