#include "platform/QuickPngWriter.h"

#include <array>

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
        for (int x = 0; x < pixels.width; ++x)
        {
            const auto* pixel = line + (size_t) x * (size_t) pixels.pixelStride;
            if (pixels.pixelFormat == juce::Image::RGB)
            {
                const auto& rgb = *reinterpret_cast<const juce::PixelRGB*> (pixel);
                *row++ = rgb.getRed();
                *row++ = rgb.getGreen();
                *row++ = rgb.getBlue();
                continue;
            }

            juce::PixelARGB argb;
            if (pixels.pixelFormat == juce::Image::ARGB)
                argb = *reinterpret_cast<const juce::PixelARGB*> (pixel);
            else
                argb.set (*reinterpret_cast<const juce::PixelAlpha*> (pixel));
            argb.unpremultiply();
            *row++ = argb.getRed();
            *row++ = argb.getGreen();
            *row++ = argb.getBlue();
            if (withAlpha)
                *row++ = argb.getAlpha();
        }
    }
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

    juce::MemoryOutputStream deflated;
    {
        juce::GZIPCompressorOutputStream zlib (deflated, 1);
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        juce::HeapBlock<juce::uint8> previous (rowBytes, true), current (rowBytes), filtered (rowBytes + 1);
        filtered[0] = 2;                    // "up": each byte less the one above it
        for (int y = 0; y < height; ++y)
        {
            ReadRow (pixels, y, withAlpha, current.get());
            for (size_t i = 0; i < rowBytes; ++i)
                filtered[i + 1] = (juce::uint8) (current[i] - previous[i]);
            if (! zlib.write (filtered.get(), rowBytes + 1))
                return false;
            std::swap (previous, current);
        }
        zlib.flush();
    }

    return WriteChunk (out, "IDAT", deflated.getData(), deflated.getDataSize())
           && WriteChunk (out, "IEND", nullptr, 0);
}
