// Runs the thumbnail cache check's fuzz entry over a seed corpus and damaged
// forms of every seed (the shared fuzz driver's).
//
//   thumb_cache_fuzz <corpus folder>
//   thumb_cache_fuzz --write-seeds <corpus folder>   (remakes the seeds)

#include "host/audio/OmbSoundManager.h"
#include "FuzzDriver.h"

#include <array>

namespace
{
    FuzzDriver::Seeds MakeThumbCacheSeeds()
    {
        FuzzDriver::Seeds seeds;
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        juce::AudioThumbnailCache cache (10);
        for (int i = 0; i < 3; ++i)
        {
            juce::AudioThumbnail thumbnail (64, formats, cache);
            juce::AudioBuffer<float> tone (2, 2000 * (i + 1));
            for (int ch = 0; ch < 2; ++ch)
                for (int s = 0; s < tone.getNumSamples(); ++s)
                    tone.setSample (ch, s, std::sin ((float) s * 0.05f * (float) (i + ch + 1)));
            thumbnail.reset (2, 44100.0, tone.getNumSamples());
            thumbnail.addBlock (0, tone, 0, tone.getNumSamples());
            cache.storeThumb (thumbnail, 1000 + i);
        }
        juce::MemoryOutputStream three;
        cache.writeToStream (three);
        seeds.push_back ({ "three-thumbnails.db", three.getMemoryBlock() });

        juce::MemoryOutputStream empty;
        empty.writeInt (0x436D6854);
        empty.writeInt (0);
        seeds.push_back ({ "empty.db", empty.getMemoryBlock() });
        return seeds;
    }

    // A thumbnail's header as the framework's reader takes it, then
    // `dataBytes` bytes whatever the header says.
    juce::MemoryBlock ThumbBody (int samplesPerPoint, juce::int64 total, juce::int64 finished,
                                 int points, int channels, int rate, int dataBytes)
    {
        juce::MemoryOutputStream out;
        out.write ("jatm", 4);
        out.writeInt (samplesPerPoint);
        out.writeInt64 (total);
        out.writeInt64 (finished);
        out.writeInt (points);
        out.writeInt (channels);
        out.writeInt (rate);
        out.writeInt64 (0);
        out.writeInt64 (0);
        out.writeRepeatedByte (0x11, (size_t) juce::jmax (0, dataBytes));
        return out.getMemoryBlock();
    }

    // Cache files whose entries lie about their thumbnails' sizes, which
    // damaged forms of the seeds reach only by chance: points and channels
    // each huge, negative or without the other, data short or long, points
    // of no samples, and one point of millions of channels with a byte pair
    // for each. Each lying entry stands between two honest ones.
    std::vector<juce::MemoryBlock> LyingCaches()
    {
        constexpr int most = 0x7fffffff;
        const std::vector<std::array<juce::int64, 7>> lies {
            { 64, 0, 0, most, 1, 44100, 0 },
            { 64, 0, 0, most, 2, 44100, 64 },
            { 64, 0, 0, 1 << 24, 16, 44100, 0 },
            { 64, 128, 128, 3, most, 44100, 12 },
            { 64, 0, 0, 0, most, 44100, 0 },
            { 64, 0, 0, most, 0, 44100, 0 },
            { 64, 0, 0, 1, 1 << 20, 44100, 2 },
            { 64, 64, 64, 1, 1 << 20, 44100, 2 << 20 },
            { 64, 64, 64, 1, 8 << 20, 44100, 16 << 20 },
            { 64, 64, 64, 1, 65, 44100, 130 },
            { 64, 128, 128, -1, 2, 44100, 12 },
            { 64, 128, 128, 3, -2, 44100, 12 },
            { 64, 128, 128, 3, 2, 44100, 11 },
            { 64, 128, 128, 3, 2, 44100, 13 },
            { 0, 128, 128, 3, 2, 44100, 12 },
            { -64, 128, 128, 3, 2, 44100, 12 },
            { 64, 1LL << 62, 1LL << 62, 3, 2, 44100, 12 },
            { 64, 128, -1, 3, 2, 44100, 12 },
            { 64, 128, 129, 3, 2, 1, 12 },
            { 64, 128, 128, 3, 2, -44100, 12 },
        };
        const auto honest = ThumbBody (64, 128, 128, 3, 2, 44100, 12);
        std::vector<juce::MemoryBlock> caches;
        for (const auto& l : lies)
        {
            const auto lie = ThumbBody ((int) l[0], l[1], l[2], (int) l[3], (int) l[4], (int) l[5], (int) l[6]);
            juce::MemoryOutputStream out;
            out.writeInt (0x436D6854);
            out.writeInt (3);
            juce::int64 hash = 1;
            for (const auto* body : { &honest, &lie, &honest })
            {
                out.writeInt64 (hash++);
                out.writeInt64 ((juce::int64) body->getSize());
                out << *body;
            }
            caches.push_back (out.getMemoryBlock());
        }
        return caches;
    }

    int RunLyingCaches()
    {
        int runs = 0;
        for (const auto& cache : LyingCaches())
        {
            FuzzDriver::Run (cache);
            ++runs;
        }
        std::printf ("%d lying thumbnail caches read without fault\n", runs);
        return 0;
    }
}

int FuzzMain (int argc, char** argv)
{
    const int result = FuzzDriver::Main (argc, argv, MakeThumbCacheSeeds);
    if (result != 0 || argc != 2)
        return result;
    return RunLyingCaches();
}
