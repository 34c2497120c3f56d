// Runs the GIF decoder's fuzz entry over its seed corpus and damaged forms of
// every seed, then over hostile pictures that the driver makes itself: frames
// cut short, huge screens, frames and frame counts, and bad LZW codes.
//
//   gif_decoder_fuzz <corpus folder>
//   gif_decoder_fuzz --write-seeds <corpus folder>   (remakes the seeds)

#include "FuzzDriver.h"
#include "support/TestGif.h"

namespace
{
    const juce::Array<juce::uint32> colours { 0xff0000, 0x00ff00, 0x0000ff, 0xffff00 };

    std::vector<int> Filled (int w, int h, int index) { return std::vector<int> ((size_t) (w * h), index); }

    juce::MemoryBlock Bytes (TestGif::GifWriter& gif) { return gif.out.getMemoryBlock(); }

    FuzzDriver::Seeds MakeGifSeeds()
    {
        FuzzDriver::Seeds seeds;
        {
            TestGif::GifWriter gif;
            gif.Header ("GIF89a", 6, 5, colours);
            gif.Image (0, 0, 6, 5, Filled (6, 5, 1));
            gif.Transparent (3);
            auto square = Filled (3, 3, 2);
            square[4] = 3;
            gif.Image (2, 1, 3, 3, square);
            gif.End();
            seeds.push_back ({ "two-frames.gif", Bytes (gif) });
        }
        {
            TestGif::GifWriter gif;
            gif.Header ("GIF87a", 4, 9, {});
            std::vector<int> rows;
            for (int i = 0; i < 36; ++i)
                rows.push_back (i % 4);
            gif.Image (0, 0, 4, 9, rows, true, colours);
            gif.End();
            seeds.push_back ({ "interlaced-local-table.gif", Bytes (gif) });
        }
        return seeds;
    }

    // Pictures that damaged forms of the seeds reach only by chance.
    std::vector<juce::MemoryBlock> HostilePictures()
    {
        std::vector<juce::MemoryBlock> pictures;
        auto add = [&pictures] (TestGif::GifWriter& gif) { pictures.push_back (gif.out.getMemoryBlock()); };

        // Huge screens and frames, with and without data behind them.
        for (const auto& [screenW, screenH, frameW, frameH] : std::vector<std::array<int, 4>> {
                 { 65535, 65535, 65535, 65535 }, { 65535, 65535, 1, 1 }, { 1, 1, 65535, 65535 },
                 { 40000, 3, 40000, 3 }, { 8192, 8192, 8192, 8192 }, { 65535, 1, 2, 2 } })
        {
            TestGif::GifWriter gif;
            gif.Header ("GIF89a", screenW, screenH, colours);
            gif.Image (0, 0, frameW, frameH, Filled (juce::jmin (frameW, 2), juce::jmin (frameH, 2), 1));
            gif.Image (3, 3, frameW, frameH, Filled (1, 1, 2));
            gif.End();
            add (gif);
        }

        // Huge counts: many frames, small and of a screen that is large.
        for (const auto& [side, count] : std::vector<std::pair<int, int>> { { 1, 40000 }, { 600, 400 } })
        {
            TestGif::GifWriter gif;
            gif.Header ("GIF89a", side, side, colours);
            for (int i = 0; i < count; ++i)
                gif.Image (0, 0, 1, 1, Filled (1, 1, i % 4));
            gif.End();
            add (gif);
        }

        // Bad LZW codes: the first code no literal, codes beyond the next free
        // one, a code that refers to itself, the table filled past 4096
        // without a clear code, and minimum code sizes out of range.
        const std::vector<std::pair<int, std::vector<int>>> codeRuns = {
            { 2, { 6, 1, 5 } },
            { 2, { 4, 1, 7, 5 } },
            { 2, { 4, 1, 6, 6, 6, 5 } },
            { 2, { 4, 5, 5, 5 } },
            { 0, { 1, 2, 3 } },
            { 12, { 1, 2, 3 } },
            { 255, { 1, 2, 3 } },
        };
        for (const auto& [minimum, codes] : codeRuns)
        {
            TestGif::GifWriter gif;
            gif.Header ("GIF89a", 8, 8, colours);
            gif.RawImage (0, 0, 8, 8, minimum, codes, 3);
            gif.End();
            add (gif);
        }
        {
            // 5000 codes, each the next free one, as wide as the table has
            // grown: the table fills and the codes stay 12 bits.
            std::vector<int> codes { 4, 1 };
            for (int next = 6; next < 6000; ++next)
                codes.push_back (juce::jmin (next, 4095));
            TestGif::GifWriter gif;
            gif.Header ("GIF89a", 200, 200, colours);
            gif.RawImage (0, 0, 200, 200, 2, codes, 12);
            gif.End();
            add (gif);
        }
        return pictures;
    }

    int RunHostilePictures()
    {
        int runs = 0;
        for (const auto& picture : HostilePictures())
        {
            // Whole, and frames cut short at spaced points.
            FuzzDriver::Run (picture);
            ++runs;
            for (int i = 1; i < 16; ++i)
            {
                FuzzDriver::Run (juce::MemoryBlock (picture.getData(), picture.getSize() * (size_t) i / 16));
                ++runs;
            }
        }
        std::printf ("%d hostile pictures read without fault\n", runs);
        return 0;
    }
}

int FuzzMain (int argc, char** argv)
{
    // Laying frames over each other draws through the framework's renderer,
    // whose caches the framework deletes at its shutdown.
    const juce::ScopedJuceInitialiser_GUI framework;
    const int result = FuzzDriver::Main (argc, argv, MakeGifSeeds);
    if (result != 0 || argc != 2)
        return result;
    return RunHostilePictures();
}
