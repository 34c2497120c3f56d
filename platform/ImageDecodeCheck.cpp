#include "platform/ImageDecodeCheck.h"
#include "platform/PictureTrial.h"
#include <csetjmp>
#include <mutex>
#include <set>
#include <cstdio>
#include <png.h>
#include <jpeglib.h>
#include <zlib.h>

namespace
{
    // What the check found: a reason to refuse, or the size the framework's
    // decoder will give (0 by 0 for bytes it decodes nothing from).
    struct TInspection
    {
        juce::String problem;
        int width = 0;
        int height = 0;
        // The picture as the framework's decoder makes it, when it was asked
        // for and the check decoded it (PNG and JPEG).
        juce::Image image;
    };

    bool SizeIsBounded (juce::int64 width, juce::int64 height)
    {
        return width <= ImageDecodeCheck::maximumSide && height <= ImageDecodeCheck::maximumSide
               && width * height <= ImageDecodeCheck::maximumPixels;
    }

    juce::String SizeProblem (juce::int64 width, juce::int64 height)
    {
        return "is " + juce::String (width) + " by " + juce::String (height) + " pixels, more than a picture may have ("
               + juce::String (ImageDecodeCheck::maximumSide) + " on a side, "
               + juce::String (ImageDecodeCheck::maximumPixels) + " in all)";
    }

    // What a decode that read the header's size and then ran, or failed,
    // found: a size over the bounds before damage.
    TInspection Finding (juce::int64 width, juce::int64 height, bool decoded, const juce::String& damage,
                         juce::Image image = {})
    {
        if (width > 0 && height > 0 && ! SizeIsBounded (width, height))
            return { SizeProblem (width, height), 0, 0, {} };
        if (! decoded)
            return { damage, 0, 0, {} };
        return { {}, (int) width, (int) height, std::move (image) };
    }

    // A decoded pixel into a picture's line, as the framework's decoders put
    // it: premultiplied where the picture has alpha.
    void PutPixel (juce::uint8* to, bool hasAlpha, juce::uint8 a, juce::uint8 r, juce::uint8 g, juce::uint8 b)
    {
        if (hasAlpha)
        {
            auto* pixel = reinterpret_cast<juce::PixelARGB*> (to);
            pixel->setARGB (a, r, g, b);
            pixel->premultiply();
        }
        else
        {
            reinterpret_cast<juce::PixelRGB*> (to)->setARGB (a, r, g, b);
        }
    }

    //==========================================================================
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

    juce::uint32 BigEndian32 (const juce::uint8* at)
    {
        return ((juce::uint32) at[0] << 24) | ((juce::uint32) at[1] << 16) | ((juce::uint32) at[2] << 8) | at[3];
    }

    // The bytes of image data the header's rows hold, with the filter byte
    // that starts each row, pass by pass when interlaced: what the reader
    // inflates for the rows.
    juce::int64 PngRowBytes (png_structp png, png_infop info)
    {
        const auto width = png_get_image_width (png, info), height = png_get_image_height (png, info);
        const auto bitsPerPixel = (juce::int64) png_get_bit_depth (png, info) * png_get_channels (png, info);
        const auto rowOf = [bitsPerPixel] (juce::int64 pixels) { return 1 + (pixels * bitsPerPixel + 7) / 8; };
        if (png_get_interlace_type (png, info) == PNG_INTERLACE_NONE)
            return (juce::int64) height * rowOf (width);
        juce::int64 total = 0;
        for (int pass = 0; pass < 7; ++pass)
        {
            const auto columns = (juce::int64) PNG_PASS_COLS (width, pass), rows = (juce::int64) PNG_PASS_ROWS (height, pass);
            if (columns > 0 && rows > 0)
                total += rows * rowOf (columns);
        }
        return total;
    }

    // Whether the compressed image data inflates to more than its rows. The
    // reader inflates what follows the last row to the stream's end, a
    // kilobyte at a time, and an inflated byte can cost a thousandth of a
    // compressed one: a 1 by 1 picture with megabytes of compressed zeros
    // behind it holds it for seconds, the framework's decoder as this
    // check's. The first run of image data chunks is inflated as the reader
    // inflates it, up to one byte past the rows.
    bool PngDataGoesOnPastRows (const juce::uint8* bytes, size_t size, juce::int64 rowBytes)
    {
        z_stream stream {};
        // A window of the size the stream's header gives, as the reader asks.
        if (inflateInit2 (&stream, 0) != Z_OK)
            return false;
        std::vector<Bytef> scratch (64 * 1024);
        juce::int64 inflated = 0;
        bool inData = false, ended = false;
        for (size_t at = 8; ! ended && at + 12 <= size;)
        {
            const auto length = (size_t) BigEndian32 (bytes + at);
            const bool isData = memcmp (bytes + at + 4, "IDAT", 4) == 0;
            if (length > size - at - 12 || (inData && ! isData))
                break;
            if (isData)
            {
                inData = true;
                stream.next_in = const_cast<Bytef*> (bytes + at + 8);
                stream.avail_in = (uInt) length;
                while (stream.avail_in > 0 && inflated <= rowBytes)
                {
                    stream.next_out = scratch.data();
                    stream.avail_out = (uInt) juce::jmin ((juce::int64) scratch.size(), rowBytes + 1 - inflated);
                    const auto result = inflate (&stream, Z_NO_FLUSH);
                    inflated += (juce::int64) (stream.next_out - scratch.data());
                    if (result != Z_OK)
                    {
                        ended = true;
                        break;
                    }
                }
                if (inflated > rowBytes)
                    break;
            }
            at += length + 12;
        }
        inflateEnd (&stream);
        return inflated > rowBytes;
    }

    // The bytes one zlib stream inflates to, counted up to `most` + 1, with
    // a stream made once for a whole walk (a file of many small chunks costs
    // no set-up for each).
    struct TChunkInflater
    {
        TChunkInflater() { ready = inflateInit2 (&stream, 0) == Z_OK; }
        ~TChunkInflater()
        {
            if (ready)
                inflateEnd (&stream);
        }

        juce::int64 BytesUpTo (const juce::uint8* data, size_t size, juce::int64 most)
        {
            if (! ready || inflateReset2 (&stream, 0) != Z_OK)
                return 0;
            juce::int64 inflated = 0;
            stream.next_in = const_cast<Bytef*> (data);
            stream.avail_in = (uInt) size;
            while (inflated <= most)
            {
                stream.next_out = scratch.data();
                stream.avail_out = (uInt) juce::jmin ((juce::int64) scratch.size(), most + 1 - inflated);
                const auto result = inflate (&stream, Z_NO_FLUSH);
                inflated += (juce::int64) (stream.next_out - scratch.data());
                if (result != Z_OK)
                    break;
            }
            return inflated;
        }

        z_stream stream {};
        bool ready = false;
        std::vector<Bytef> scratch = std::vector<Bytef> (64 * 1024);
    };

    // Whether the compressed text chunks (zTXt, and iTXt marked compressed)
    // and the colour profile (iCCP) of a PNG inflate to more than the bound
    // together. The PNG library inflates each of them, before the rows and
    // after them, up to its limit of 8 MB a chunk, as the framework's
    // decoder and this check read the picture, then throws the texts away: a
    // 1.5 MB file of such chunks held a reader for seconds. Every chunk so
    // named is counted, damaged or not, from the first byte its stream
    // could start at; the walk inflates no more than the bound.
    bool PngSideDataGoesPastBound (const juce::uint8* bytes, size_t size)
    {
        juce::int64 left = ImageDecodeCheck::maximumPngSideDataBytes;
        TChunkInflater inflater;
        for (size_t at = 8; at + 12 <= size;)
        {
            const auto length = (size_t) BigEndian32 (bytes + at);
            if (length > size - at - 12)
                break;
            const auto* type = bytes + at + 4;
            const auto* body = bytes + at + 8;
            const auto* end = body + length;
            // The stream follows a keyword, its zero, and then one byte
            // (profiles, texts) or, for international text, two more and two
            // more zero-ended words.
            const bool text = memcmp (type, "zTXt", 4) == 0, international = memcmp (type, "iTXt", 4) == 0,
                       profile = memcmp (type, "iCCP", 4) == 0;
            if (text || international || profile)
            {
                // Offsets into the body, so that no pointer goes past its end.
                const auto zeroAfter = [body, length] (size_t from) -> size_t
                {
                    if (from >= length)
                        return length;
                    auto* zero = static_cast<const juce::uint8*> (memchr (body + from, 0, length - from));
                    return zero != nullptr ? (size_t) (zero - body) : length;
                };
                size_t stream = zeroAfter (0);
                bool compressed = stream < length;
                if (compressed && international)
                {
                    compressed = stream + 1 < length && body[stream + 1] != 0;
                    for (int word = 0; compressed && word < 2; ++word)
                    {
                        stream = zeroAfter (word == 0 ? stream + 3 : stream + 1);
                        compressed = stream < length;
                    }
                    ++stream;
                }
                else
                {
                    stream += 2;
                }
                const auto* p = compressed && stream < length ? body + stream : end;
                if (compressed && p < end)
                {
                    left -= inflater.BytesUpTo (p, (size_t) (end - p), left);
                    if (left < 0)
                        return true;
                }
            }
            if (memcmp (type, "IEND", 4) == 0)
                break;
            at += length + 12;
        }
        return false;
    }

    // The framework's PNG picture of rows the reader gave, four bytes a
    // pixel after its transforms.
    juce::Image PngImage (bool hasAlpha, int width, int height, const std::vector<png_byte>& rows, size_t rowBytes)
    {
        juce::Image image (hasAlpha ? juce::Image::ARGB : juce::Image::RGB, width, height, hasAlpha);
        image.getProperties()->set ("originalImageHadAlpha", image.hasAlphaChannel());
        hasAlpha = image.hasAlphaChannel();
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
        {
            const auto* from = rows.data() + (size_t) y * rowBytes;
            auto* to = pixels.getLinePointer (y);
            for (int x = 0; x < width; ++x, from += 4, to += pixels.pixelStride)
                PutPixel (to, hasAlpha, from[3], from[0], from[1], from[2]);
        }
        return image;
    }

    TInspection InspectPng (const void* data, size_t size, bool wantImage)
    {
        TInspection result;
        result.problem = "is a damaged PNG picture";
        auto* png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, PngFailed, PngWarning);
        if (png == nullptr)
            return result;
        auto* info = png_create_info_struct (png);
        if (info == nullptr)
        {
            png_destroy_read_struct (&png, nullptr, nullptr);
            return result;
        }

        if (PngSideDataGoesPastBound (static_cast<const juce::uint8*> (data), size))
        {
            png_destroy_read_struct (&png, &info, nullptr);
            return { "is a PNG picture whose texts and colour profile inflate to more than "
                         + juce::String (ImageDecodeCheck::maximumPngSideDataBytes / (1024 * 1024)) + " MB",
                     0, 0, {} };
        }
        // The texts are thrown away: this check's own reading skips them.
        const png_byte texts[] = "tEXt\0zTXt\0iTXt";
        png_set_keep_unknown_chunks (png, PNG_HANDLE_CHUNK_NEVER, texts, 3);

        PngSource source { static_cast<const juce::uint8*> (data), size, 0 };
        // Declared before setjmp so that they keep their values after a jump.
        std::vector<png_byte> rows;
        juce::Image image;
        volatile bool ok = false, goesOn = false;
        volatile png_uint_32 width = 0, height = 0;

        if (setjmp (png_jmpbuf (png)) == 0)
        {
            png_set_read_fn (png, &source, ReadPngBytes);
            png_read_info (png, info);
            width = png_get_image_width (png, info);
            height = png_get_image_height (png, info);
            // The framework holds the whole picture twice (its rows at four
            // bytes a pixel, then the image): the size is bounded before a
            // row is read.
            if (SizeIsBounded (width, height))
                goesOn = PngDataGoesOnPastRows (source.data, size, PngRowBytes (png, info));
            if (SizeIsBounded (width, height) && ! goesOn)
            {
                // The transforms the framework's decoder asks for, so that the
                // same library paths run here first.
                const auto bitDepth = png_get_bit_depth (png, info);
                const auto colourType = png_get_color_type (png, info);
                png_bytep transparency = nullptr;
                int transparent = 0;
                png_color_16p transparentColour = nullptr;
                png_get_tRNS (png, info, &transparency, &transparent, &transparentColour);
                const bool hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || transparent != 0;
                if (bitDepth == 16)
                    png_set_strip_16 (png);
                if (colourType == PNG_COLOR_TYPE_PALETTE || bitDepth < 8)
                    png_set_expand (png);
                if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
                    png_set_gray_to_rgb (png);
                if (png_get_valid (png, info, PNG_INFO_tRNS))
                    png_set_expand (png);
                png_set_add_alpha (png, 0xff, PNG_FILLER_AFTER);

                const auto passes = png_set_interlace_handling (png);
                png_read_update_info (png, info);
                const auto rowBytes = png_get_rowbytes (png, info);
                // Each pass of an interlaced picture adds to the rows before
                // it: the whole picture is kept when it is wanted, else one
                // row is enough.
                rows.resize (rowBytes * (wantImage ? height : 1));
                for (int pass = 0; pass < passes; ++pass)
                    for (png_uint_32 y = 0; y < height; ++y)
                        png_read_row (png, rows.data() + (wantImage ? y * rowBytes : 0), nullptr);
                png_read_end (png, nullptr);
                if (wantImage)
                    image = PngImage (hasAlpha, (int) width, (int) height, rows, rowBytes);
                ok = true;
            }
        }
        png_destroy_read_struct (&png, &info, nullptr);
        if (goesOn)
            return { "is a PNG picture whose compressed data goes on past its rows", 0, 0, {} };
        return Finding (width, height, ok, result.problem, std::move (image));
    }

    //==========================================================================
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

    // The JPEG library reads every scan of a progressive or multi-scan
    // picture over every block the scan covers, and sets no limit on their
    // number: a ten-byte scan of a 4096 by 4096 picture costs as much as a
    // baseline picture of that size, and a 10 kB file of a thousand of them
    // holds the reader for seconds. The library's progress monitor, called
    // between the steps of its reading, counts the blocks each scan covers
    // as it starts and ends the read past a bound.
    struct JpegWork
    {
        jpeg_progress_mgr manager;
        int scan = 0;
        juce::int64 blocksRead = 0;
        juce::int64 blocksAllowed = 0;
        bool tooMany = false;
    };

    void JpegProgress (j_common_ptr common)
    {
        auto* info = reinterpret_cast<j_decompress_ptr> (common);
        auto* work = reinterpret_cast<JpegWork*> (info->progress);
        if (info->input_scan_number == work->scan)
            return;
        work->scan = info->input_scan_number;
        work->blocksRead += (juce::int64) info->MCUs_per_row * info->MCU_rows_in_scan * info->blocks_in_MCU;
        if (work->blocksRead > work->blocksAllowed)
        {
            work->tooMany = true;
            JpegFailed (common);
        }
    }

    // The framework's source for the JPEG library: all the bytes at once,
    // and a refill that suspends the read instead of ending the data. A
    // header cut short suspends where the framework reads on in the wrong
    // state (and divides by zero): here every suspension is damage.
    void JpegStart (j_decompress_ptr) {}
    boolean JpegRefill (j_decompress_ptr) { return FALSE; }
    // A skip past the data's end is damage: the framework's skip steps past
    // its buffer there and reads on from beyond it.
    void JpegSkip (j_decompress_ptr info, long count)
    {
        auto* source = info->src;
        if (count > (long) source->bytes_in_buffer)
            JpegFailed (reinterpret_cast<j_common_ptr> (info));
        const auto skipped = (size_t) juce::jmax (0L, count);
        source->next_input_byte += skipped;
        source->bytes_in_buffer -= skipped;
    }

    // The framework's JPEG picture: RGB, opaque. It reads nothing from 16
    // bytes or fewer, and takes data of fewer than 24 for no JPEG.
    bool FrameworkDecodesJpeg (size_t size) { return size >= 24; }

    void CopyJpegRow (juce::Image& image, int y, const JSAMPLE* from)
    {
        const juce::Image::BitmapData pixels (image, 0, y, image.getWidth(), 1, juce::Image::BitmapData::writeOnly);
        auto* to = pixels.getLinePointer (0);
        const bool hasAlpha = image.hasAlphaChannel();
        for (int x = 0; x < image.getWidth(); ++x, from += 3, to += pixels.pixelStride)
            PutPixel (to, hasAlpha, 0xff, from[0], from[1], from[2]);
    }

    TInspection InspectJpeg (const void* data, size_t size, bool wantImage)
    {
        TInspection result;
        result.problem = "is a damaged JPEG picture";
        jpeg_decompress_struct info {};
        JpegErrors errors {};
        JpegWork work {};
        info.err = jpeg_std_error (&errors.manager);
        errors.manager.error_exit = JpegFailed;
        errors.manager.output_message = JpegMessage;
        work.manager.progress_monitor = JpegProgress;
        std::vector<JSAMPLE> row;
        jpeg_source_mgr source {};
        juce::Image image;
        volatile bool ok = false, cmyk = false;
        volatile JDIMENSION width = 0, height = 0;

        if (setjmp (errors.jump) == 0)
        {
            jpeg_create_decompress (&info);
            source.init_source = JpegStart;
            source.fill_input_buffer = JpegRefill;
            source.skip_input_data = JpegSkip;
            source.resync_to_restart = jpeg_resync_to_restart;
            source.term_source = JpegStart;
            source.next_input_byte = static_cast<const JOCTET*> (data);
            source.bytes_in_buffer = size;
            info.src = &source;
            if (jpeg_read_header (&info, TRUE) != JPEG_HEADER_OK)
                JpegFailed (reinterpret_cast<j_common_ptr> (&info));
            // As the framework's decoder: its output size, then RGB output.
            jpeg_calc_output_dimensions (&info);
            width = info.output_width;
            height = info.output_height;
            info.out_color_space = JCS_RGB;
            // The library makes no RGB of CMYK pictures: the framework's
            // decoder fails on them as on damage.
            cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
            if (SizeIsBounded (width, height) && ! cmyk)
            {
                juce::int64 blocks = 0;
                for (int c = 0; c < info.num_components; ++c)
                    blocks += (juce::int64) info.comp_info[c].width_in_blocks * info.comp_info[c].height_in_blocks;
                work.blocksAllowed = blocks * ImageDecodeCheck::maximumJpegBlockReadings;
                info.progress = &work.manager;
                if (! jpeg_start_decompress (&info))
                    JpegFailed (reinterpret_cast<j_common_ptr> (&info));
                wantImage = wantImage && FrameworkDecodesJpeg (size);
                if (wantImage)
                {
                    image = juce::Image (juce::Image::RGB, (int) width, (int) height, false);
                    image.getProperties()->set ("originalImageHadAlpha", false);
                }
                row.resize ((size_t) info.output_width * (size_t) info.output_components);
                while (info.output_scanline < info.output_height)
                {
                    const auto y = (int) info.output_scanline;
                    JSAMPROW rows[] = { row.data() };
                    if (jpeg_read_scanlines (&info, rows, 1) != 1)
                        JpegFailed (reinterpret_cast<j_common_ptr> (&info));
                    if (wantImage)
                        CopyJpegRow (image, y, row.data());
                }
                // The framework reads on to the picture's end as well.
                if (! jpeg_finish_decompress (&info))
                    JpegFailed (reinterpret_cast<j_common_ptr> (&info));
                ok = true;
            }
        }
        jpeg_destroy_decompress (&info);
        if (SizeIsBounded (width, height) && cmyk)
            return { "is a CMYK JPEG picture, which is not supported: save it as RGB", 0, 0, {} };
        if (work.tooMany)
            return { "is a JPEG picture of more scans than an encoder writes (together they read its blocks more than "
                         + juce::String (ImageDecodeCheck::maximumJpegBlockReadings) + " times over)", 0, 0, {} };
        return Finding (width, height, ok, result.problem, ok ? image : juce::Image());
    }

    //==========================================================================
    //==========================================================================
    // The framework's GIF decoder reads the first frame only. It takes the
    // frame's size as given and writes past a frame 0 pixels wide; a minimum
    // code size above 11 fills its code table past its end, and codes that
    // chain in a circle fill its stack past its end. This walk reads the
    // stream as that decoder does up to the end of the first frame, with
    // every one of those bounds kept.
    class GifWalk
    {
    public:
        GifWalk (const void* data, size_t size) : bytes (static_cast<const juce::uint8*> (data)), length (size) {}

        TInspection Inspect()
        {
            TInspection result;
            juce::uint8 head[10] = {};
            if (Read (head, 6) != 6 || (memcmp (head, "GIF87a", 6) != 0 && memcmp (head, "GIF89a", 6) != 0))
                return result;
            if (Read (head, 4) != 4 || Short (head) == 0 || Short (head + 2) == 0)
                return result;
            juce::uint8 flags[3] = {};
            if (Read (flags, 3) != 3)
                return result;
            if ((flags[0] & 0x80) != 0)
                Skip (3 * (2 << (flags[0] & 7)));

            for (;;)
            {
                juce::uint8 mark = 0;
                if (Read (&mark, 1) != 1 || mark == ';')
                    return result;
                if (mark == '!')
                {
                    if (SkipExtension())
                        continue;
                    return result;
                }
                if (mark != ',')
                    continue;

                juce::uint8 frame[9] = {};
                if (Read (frame, 9) != 9)
                    return result;
                const int width = Short (frame + 4), height = Short (frame + 6);
                if (! SizeIsBounded (width, height))
                {
                    result.problem = SizeProblem (width, height);
                    return result;
                }
                if (width == 0 || height == 0)
                {
                    result.problem = damaged;
                    return result;
                }
                if ((frame[8] & 0x80) != 0)
                    Skip (3 * (2 << (frame[8] & 7)));
                if (! WalkFrame (width, height, (frame[8] & 0x40) != 0))
                {
                    result.problem = damaged;
                    return result;
                }
                return { {}, width, height };
            }
        }

    private:
        static constexpr int tableSize = 1 << 12;
        static constexpr const char* damaged = "is a damaged GIF picture";

        static int Short (const juce::uint8* at) { return at[0] | (at[1] << 8); }

        int Read (juce::uint8* out, int count)
        {
            const auto got = (int) juce::jmin ((size_t) count, length - position);
            memcpy (out, bytes + position, (size_t) got);
            position += (size_t) got;
            return got;
        }

        void Skip (int count) { position += juce::jmin ((size_t) count, length - position); }

        // A data block's length, after which its bytes are in `block`; -1
        // when the stream ends first.
        int ReadBlock (juce::uint8* block)
        {
            juce::uint8 n = 0;
            if (Read (&n, 1) != 1)
                return -1;
            lastBlockEmpty = n == 0;
            return n == 0 || Read (block, n) == n ? n : -1;
        }

        bool SkipExtension()
        {
            juce::uint8 type = 0;
            if (Read (&type, 1) != 1)
                return false;
            juce::uint8 block[260] = {};
            if (type == 0xf9 && ReadBlock (block) < 0)
                return true;
            int n = 0;
            do
                n = ReadBlock (block);
            while (n > 0);
            return n >= 0;
        }

        int NextCode (int bits)
        {
            if (currentBit + bits >= lastBit)
            {
                if (finished)
                    return -1;
                buffer[0] = buffer[juce::jmax (0, lastByteIndex - 2)];
                buffer[1] = buffer[juce::jmax (0, lastByteIndex - 1)];
                const int n = ReadBlock (buffer + 2);
                // A stream that ends inside a data block is damage: the
                // framework's decoder reads on from bytes before and past its
                // buffer there, where no walk can follow it.
                if (n < 0)
                    return broken;
                if (n == 0)
                    finished = true;
                lastByteIndex = 2 + n;
                currentBit = currentBit - lastBit + 16;
                lastBit = (2 + n) * 8;
            }
            int code = 0;
            for (int j = 0; j < bits; ++j, ++currentBit)
            {
                // A stream that ends inside a code leaves the bits beyond
                // its last block as they were: out of the buffer here.
                if (currentBit < 0 || (currentBit >> 3) >= (int) sizeof (buffer))
                    return broken;
                code |= ((buffer[currentBit >> 3] >> (currentBit & 7)) & 1) << j;
            }
            return code;
        }

        void ResetTable()
        {
            std::fill (prefix.begin(), prefix.end(), 0);
            std::fill (suffix.begin(), suffix.end(), 0);
            for (int i = 0; i < clearCode; ++i)
                suffix[(size_t) i] = i;
            codeBits = minimumBits + 1;
            limit = 2 * clearCode;
            nextFree = clearCode + 2;
        }

        bool Push (int value)
        {
            if (depth >= 2 * tableSize)
                return false;
            stack[(size_t) depth++] = value;
            return true;
        }

        // The next colour index, -1 at the end of the codes, `broken` where
        // the framework's decoder would leave its tables.
        int NextIndex()
        {
            if (fresh)
            {
                fresh = false;
                do
                    first = previous = NextCode (codeBits);
                while (first == clearCode);
                return first;
            }
            if (depth > 0)
                return stack[(size_t) --depth];

            int code = 0;
            while ((code = NextCode (codeBits)) >= 0)
            {
                if (code == clearCode)
                {
                    // The framework's decoder clears its whole table at each
                    // clear code: a frame of little else holds it for minutes.
                    if (++clears > maximumClears)
                        return broken;
                    ResetTable();
                    depth = 0;
                    first = previous = NextCode (codeBits);
                    return first;
                }
                if (code == clearCode + 1)
                {
                    if (lastBlockEmpty)
                        return -1;
                    juce::uint8 block[260];
                    int n = 0;
                    while ((n = ReadBlock (block)) > 0) {}
                    if (n != 0)
                        return -1;
                }

                const int incoming = code;
                if (code >= nextFree)
                {
                    if (! Push (first))
                        return broken;
                    code = previous;
                }
                while (code >= clearCode)
                {
                    if (code >= tableSize || ! Push (suffix[(size_t) code]))
                        return broken;
                    if (code == prefix[(size_t) code])
                        return -1;
                    code = prefix[(size_t) code];
                }
                if (code < 0)
                    return broken;
                first = suffix[(size_t) code];
                if (! Push (first))
                    return broken;
                if (nextFree < tableSize)
                {
                    prefix[(size_t) nextFree] = previous;
                    suffix[(size_t) nextFree] = first;
                    if (++nextFree >= limit && limit < tableSize)
                    {
                        limit <<= 1;
                        ++codeBits;
                    }
                }
                previous = incoming;
                if (depth > 0)
                    return stack[(size_t) --depth];
            }
            return code;
        }

        bool WalkFrame (int width, int height, bool interlaced)
        {
            juce::uint8 bits = 0;
            if (Read (&bits, 1) != 1)
                return true;
            if (bits > 11)
                return false;
            minimumBits = bits;
            clearCode = 1 << bits;
            ResetTable();
            currentBit = lastBit = lastByteIndex = 0;
            finished = false;
            fresh = true;
            depth = 0;

            int x = 0, y = 0, step = 8, pass = 0;
            for (;;)
            {
                const int index = NextIndex();
                if (index == broken || index >= 256)
                    return false;
                if (index < 0)
                    return true;
                if (++x < width)
                    continue;
                x = 0;
                if (! interlaced)
                {
                    if (++y >= height)
                        return true;
                    continue;
                }
                for (y += step; y >= height;)
                {
                    if (++pass > 3)
                        return true;
                    y = pass == 1 ? 4 : pass == 2 ? 2 : 1;
                    step = pass == 1 ? 8 : pass == 2 ? 4 : 2;
                }
            }
        }

        static constexpr int broken = -1000;
        // Far above what an encoder that clears at every full table, or one
        // that clears before the codes grow a bit, writes for the largest
        // picture allowed.
        static constexpr int maximumClears = 1 << 18;
        int clears = 0;

        const juce::uint8* bytes;
        size_t length;
        size_t position = 0;

        juce::uint8 buffer[260] = {};
        int currentBit = 0, lastBit = 0, lastByteIndex = 0;
        bool finished = false, lastBlockEmpty = false, fresh = true;
        int minimumBits = 0, clearCode = 0, codeBits = 0, limit = 0, nextFree = 0;
        int first = 0, previous = 0, depth = 0;
        std::vector<int> prefix = std::vector<int> (tableSize), suffix = std::vector<int> (tableSize);
        std::vector<int> stack = std::vector<int> (2 * tableSize);
    };

    //==========================================================================
    // The framework's decoders, tried in its order, each by its own test of
    // the first bytes.
    // Whether one of the framework's decoders takes the bytes (its own test
    // of the first bytes, as Inspect below).
    bool IsPictureData (const void* data, size_t size)
    {
        auto* bytes = static_cast<const juce::uint8*> (data);
        return data != nullptr
               && ((size >= 4 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G')
                   || (size >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
                   || (size >= 4 && bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F'));
    }

    // What can be told without the system's decoders: the size a PNG's
    // header or a JPEG's frame declares, and the whole walk of a GIF's first
    // frame, which is this check's own reading. The first filter, before a
    // picture from outside goes to its trial.
    TInspection InspectWithoutDecoders (const void* data, size_t size)
    {
        auto* bytes = static_cast<const juce::uint8*> (data);
        auto declared = [] (juce::int64 width, juce::int64 height)
        {
            TInspection found;
            if (! SizeIsBounded (width, height))
                found.problem = SizeProblem (width, height);
            return found;
        };
        if (size >= 24 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G' && memcmp (bytes + 12, "IHDR", 4) == 0)
            return declared (BigEndian32 (bytes + 16), BigEndian32 (bytes + 20));
        if (size >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
        {
            // The segments up to the first frame header (any of the start of
            // frame markers; 0xc4, 0xc8 and 0xcc are others).
            for (size_t at = 2; at + 9 <= size && bytes[at] == 0xff;)
            {
                const auto marker = bytes[at + 1];
                if (marker == 0xff)
                {
                    ++at;
                    continue;
                }
                if (marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7) || marker == 0x01)
                {
                    at += 2;
                    continue;
                }
                if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc)
                    return declared ((bytes[at + 7] << 8) | bytes[at + 8], (bytes[at + 5] << 8) | bytes[at + 6]);
                at += 2 + (size_t) ((bytes[at + 2] << 8) | bytes[at + 3]);
            }
            return {};
        }
        if (size >= 4 && bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F')
            return GifWalk (data, size).Inspect();
        return {};
    }

    TInspection Inspect (const void* data, size_t size, bool wantImage)
    {
        if (data == nullptr || size == 0)
            return {};
        auto* bytes = static_cast<const juce::uint8*> (data);
        if (size >= 4 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G')
            return InspectPng (data, size, wantImage);
        if (size >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
            return InspectJpeg (data, size, wantImage);
        if (size >= 4 && bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F')
            return GifWalk (data, size).Inspect();
        return {};
    }

    void Refuse (const juce::String& name, const juce::String& problem, juce::String* whyNot,
                 const void* data = nullptr, size_t size = 0)
    {
        if (whyNot != nullptr)
            *whyNot = "it " + problem;
        ImageDecodeCheck::LogRefusal (name, "it " + problem, data, size);
    }
}

void ImageDecodeCheck::LogRefusal (const juce::String& name, const juce::String& reason, const void* data, size_t size)
{
    if (name.isEmpty() || reason.isEmpty())
        return;
    // A picture is asked for by each reader that shows it (its size, its
    // control, its skin picture): the log says once per run why it was not.
    // Other content under the same name (a file changed since) is told again.
    auto content = (juce::uint64) 0xcbf29ce484222325ull;
    for (size_t i = 0; data != nullptr && i < size; ++i)
        content = (content ^ static_cast<const juce::uint8*> (data)[i]) * 0x100000001b3ull;
    static std::mutex lock;
    static std::set<juce::String> told;
    {
        const std::lock_guard<std::mutex> hold (lock);
        if (! told.insert (name + "\n" + reason + "\n" + juce::String::toHexString ((juce::int64) content)).second)
            return;
    }
    juce::Logger::writeToLog ("Picture " + name + " refused: " + reason);
}

juce::String ImageDecodeCheck::FindProblem (const void* data, size_t size, int* width, int* height)
{
    const auto found = Inspect (data, size, false);
    if (width != nullptr)
        *width = found.width;
    if (height != nullptr)
        *height = found.height;
    return found.problem;
}

juce::Image ImageDecodeCheck::Decode (const void* data, size_t size, const juce::String& name, juce::String* whyNot)
{
    if (whyNot != nullptr)
        whyNot->clear();
    // The check itself runs the system's decoders: a picture from outside
    // is opened in a trial process first, which runs this same check and
    // the framework's decoder, and whose refusal carries the check's reason.
    // What the check tells without the decoders refuses before a trial.
    if (IsPictureData (data, size) && PictureTrial::IsOn() && ! PictureTrial::IsOwn (data, name))
    {
        const auto first = InspectWithoutDecoders (data, size);
        if (first.problem.isNotEmpty())
        {
            Refuse (name, first.problem, whyNot, data, size);
            return {};
        }
        const auto verdict = PictureTrial::Try (PictureTrial::Kind::picture, data, size, name);
        // Still being tried: not loaded yet, and not refused.
        if (verdict.outcome == PictureTrial::Outcome::pending)
            return {};
        if (! verdict.Passed())
        {
            Refuse (name, verdict.reason, whyNot, data, size);
            return {};
        }
    }
    auto found = Inspect (data, size, true);
    if (found.problem.isNotEmpty())
    {
        Refuse (name, found.problem, whyNot, data, size);
        return {};
    }
    // The check decoded PNG and JPEG pictures as the framework's decoder
    // does, with the same library: its picture is the one handed on, and
    // the bytes are decoded once. GIF pictures are only walked.
    if (found.image.isValid())
        return found.image;
    return juce::ImageFileFormat::loadFrom (data, size);
}

juce::Image ImageDecodeCheck::Decode (const juce::File& file, juce::String* whyNot)
{
    if (whyNot != nullptr)
        whyNot->clear();
    if (file.getSize() > maximumFileBytes)
    {
        Refuse (file.getFullPathName(), "is larger than " + juce::File::descriptionOfSizeInBytes (maximumFileBytes), whyNot);
        return {};
    }
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return {};
    return Decode (bytes.getData(), bytes.getSize(), file.getFullPathName(), whyNot);
}

//==============================================================================
namespace
{
    // The bytes the SVG reader decodes for an image link of embedded data,
    // read as it reads them; empty when it decodes nothing.
    juce::MemoryBlock EmbeddedPictureBytes (const juce::String& link)
    {
        const auto comma = link.indexOf (",");
        const auto format = link.substring (5, comma).trim();
        const auto semicolon = format.indexOf (";");
        if (! format.substring (semicolon + 1).trim().equalsIgnoreCase ("base64"))
            return {};
        const auto mime = format.substring (0, semicolon).trim();
        if (! mime.equalsIgnoreCase ("image/png") && ! mime.equalsIgnoreCase ("image/jpeg"))
            return {};
        juce::MemoryOutputStream decoded;
        if (! juce::Base64::convertFromBase64 (decoded, link.substring (comma + 1).removeCharacters ("\t\n\r ")))
            return {};
        return decoded.getMemoryBlock();
    }

    // The reader's number for a size attribute: not a number counts as 0.
    double SvgNumber (const juce::String& text)
    {
        const auto n = text.getFloatValue();
        return std::isnan (n) || std::isinf (n) ? 0.0 : (double) n;
    }

    juce::String ImageElementProblem (const juce::XmlElement& image)
    {
        const auto link = image.getStringAttribute ("xlink:href");
        if (link.isEmpty())
            return {};
        if (! link.startsWith ("data:"))
            return "links an image to a file; a drawing's pictures must be embedded in it";

        const auto bytes = EmbeddedPictureBytes (link);
        int width = 0, height = 0;
        const auto problem = ImageDecodeCheck::FindProblem (bytes.getData(), bytes.getSize(), &width, &height);
        if (problem.isNotEmpty())
            return "embeds a picture that " + problem;
        if (width == 0 || height == 0)
            return {};

        // The picture is rescaled to the element's size, truncated to whole
        // pixels, unless that is its own size.
        const auto wanted = [&image] (const char* attribute, int own)
        {
            return image.hasAttribute (attribute) ? SvgNumber (image.getStringAttribute (attribute)) : (double) own;
        };
        const auto w = wanted ("width", width), h = wanted ("height", height);
        const auto side = (double) ImageDecodeCheck::maximumSide + 1.0;
        if (w >= 1.0 && h >= 1.0 && w < side && h < side && SizeIsBounded ((juce::int64) w, (juce::int64) h))
            return {};
        return "scales an embedded picture to " + juce::String (w) + " by " + juce::String (h)
               + " pixels, not between 1 and " + juce::String (ImageDecodeCheck::maximumSide) + " on a side and "
               + juce::String (ImageDecodeCheck::maximumPixels) + " in all";
    }
}

juce::String ImageDecodeCheck::FindSvgImageProblem (const juce::XmlElement& svg)
{
    // The reader finds image elements in any place, through use elements
    // too, and matches their names without regard to case: every element so
    // named is checked. The walk keeps its own list of elements to visit.
    std::vector<const juce::XmlElement*> toVisit { &svg };
    while (! toVisit.empty())
    {
        const auto* element = toVisit.back();
        toVisit.pop_back();
        if (element->getTagNameWithoutNamespace().equalsIgnoreCase ("image"))
        {
            const auto problem = ImageElementProblem (*element);
            if (problem.isNotEmpty())
                return problem;
        }
        for (auto* child = element->getFirstChildElement(); child != nullptr; child = child->getNextElement())
            toVisit.push_back (child);
    }
    return {};
}
