// Runs the thumbnail cache check's fuzz entry over a seed corpus and damaged
// forms of every seed (the shared fuzz driver's).
//
//   thumb_cache_fuzz <corpus folder>
//   thumb_cache_fuzz --write-seeds <corpus folder>   (remakes the seeds)

#include "host/audio/OmbSoundManager.h"
#include "FuzzDriver.h"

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
}

int FuzzMain (int argc, char** argv)
{
    return FuzzDriver::Main (argc, argv, MakeThumbCacheSeeds);
}
