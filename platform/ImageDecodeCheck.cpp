#include "platform/ImageDecodeCheck.h"
#include <csetjmp>
#include <cstdio>
#include <png.h>
#include <jpeglib.h>

namespace
{
    struct PngSource
    {
        const juce::uint8* data;
        size_t size;
        size_t position;
    };

    void ReadPngBytes (png_structp png, png_bytep out, png_size_t length)
    {
        auto* source = static_cast<PngSource*> (png_get_io_ptr (png));
        if (source->position + length > source->size)
            png_error (png, "truncated");
        memcpy (out, source->data + source->position, length);
        source->position += length;
    }

    void PngFailed (png_structp png, png_const_charp)
    {
        png_longjmp (png, 1);
    }

    void PngWarning (png_structp, png_const_charp) {}

    bool PngDecodes (const void* data, size_t size)
    {
        auto* png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, PngFailed, PngWarning);
        if (png == nullptr)
            return false;
        auto* info = png_create_info_struct (png);
        if (info == nullptr)
        {
            png_destroy_read_struct (&png, nullptr, nullptr);
            return false;
        }

        PngSource source { static_cast<const juce::uint8*> (data), size, 0 };
        // Declared before setjmp so that they keep their values after a jump.
        std::vector<png_byte> row;
        volatile bool ok = false;

        if (setjmp (png_jmpbuf (png)) == 0)
        {
            png_set_read_fn (png, &source, ReadPngBytes);
            png_read_info (png, info);
            auto height = png_get_image_height (png, info);
            auto passes = png_set_interlace_handling (png);
            png_read_update_info (png, info);
            row.resize (png_get_rowbytes (png, info));
            for (int pass = 0; pass < passes; ++pass)
                for (png_uint_32 y = 0; y < height; ++y)
                    png_read_row (png, row.data(), nullptr);
            png_read_end (png, nullptr);
            ok = true;
        }
        png_destroy_read_struct (&png, &info, nullptr);
        return ok;
    }

    struct JpegErrors
    {
        jpeg_error_mgr manager;
        std::jmp_buf jump;
    };

    void JpegFailed (j_common_ptr info)
    {
        std::longjmp (reinterpret_cast<JpegErrors*> (info->err)->jump, 1);
    }

    void JpegMessage (j_common_ptr) {}

    bool JpegDecodes (const void* data, size_t size)
    {
        jpeg_decompress_struct info {};
        JpegErrors errors {};
        info.err = jpeg_std_error (&errors.manager);
        errors.manager.error_exit = JpegFailed;
        errors.manager.output_message = JpegMessage;
        std::vector<JSAMPLE> row;
        volatile bool ok = false;

        if (setjmp (errors.jump) == 0)
        {
            jpeg_create_decompress (&info);
            jpeg_mem_src (&info, static_cast<const unsigned char*> (data), (unsigned long) size);
            jpeg_read_header (&info, TRUE);
            jpeg_start_decompress (&info);
            row.resize ((size_t) info.output_width * (size_t) info.output_components);
            while (info.output_scanline < info.output_height)
            {
                JSAMPROW rows[] = { row.data() };
                jpeg_read_scanlines (&info, rows, 1);
            }
            jpeg_finish_decompress (&info);
            ok = true;
        }
        jpeg_destroy_decompress (&info);
        return ok;
    }
}

bool ImageDecodeCheck::IsSafeToDecode (const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return true;
    auto* bytes = static_cast<const juce::uint8*> (data);
    if (size >= 8 && png_sig_cmp (bytes, 0, 8) == 0)
        return PngDecodes (data, size);
    if (size >= 4 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G')
        return PngDecodes (data, size); // the framework's own test looks only at these bytes
    if (size >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
        return JpegDecodes (data, size);
    return true;
}

bool ImageDecodeCheck::IsSafeToDecode (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return false;
    return IsSafeToDecode (bytes.getData(), bytes.getSize());
}
