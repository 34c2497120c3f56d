// Fuzz entry point of the sound thumbnail cache file check, in the form
// coverage fuzzers call: any bytes in, and the process stops on a broken
// promise.

#include "FuzzFixture.h"
#include "host/audio/OmbSoundManager.h"
#include "host/audio/OmbrixSound.h"

#include <cstdio>
#include <cstdlib>

namespace
{
    [[noreturn]] void ThumbCacheBroken (const char* promise)
    {
        std::fprintf (stderr, "thumbnail cache check broke its promise: %s\n", promise);
        std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::MemoryBlock checked;
    if (! OmbSoundManager::CheckThumbCacheBytes (data, size, checked))
    {
        if (checked.getSize() != 0)
            ThumbCacheBroken ("a refused file gives nothing");
        return 0;
    }
    juce::MemoryInputStream header (checked, false);
    header.readInt();
    const int entries = header.readInt();
    if (entries < 0 || entries > OmbSoundManager::maxThumbnails)
        ThumbCacheBroken ("at most the cache's capacity of entries");

    juce::MemoryBlock again;
    if (! OmbSoundManager::CheckThumbCacheBytes (checked.getData(), checked.getSize(), again) || again != checked)
        ThumbCacheBroken ("what it accepts checks again unchanged");

    // The framework's own reader takes what the check passed, and each
    // thumbnail it keeps is read and drawn as a sound view would.
    auto& formats = FuzzFixture::Kept<juce::AudioFormatManager>();
    auto& cache = FuzzFixture::Kept<juce::AudioThumbnailCache> (OmbSoundManager::maxThumbnails);
    juce::MemoryInputStream in (checked, false);
    if (! cache.readFromStream (in))
        ThumbCacheBroken ("the cache reads what the check passed");
    juce::MemoryInputStream kept (checked, false);
    kept.skipNextBytes (8);
    juce::Image picture (juce::Image::ARGB, 64, 16, true, juce::SoftwareImageType());
    for (int i = 0; i < entries; ++i)
    {
        const auto hash = kept.readInt64();
        const auto length = kept.readInt64();
        kept.skipNextBytes (length);
        juce::AudioThumbnail thumbnail (64, formats, cache);
        if (! cache.loadThumb (thumbnail, hash))
            ThumbCacheBroken ("every kept thumbnail is there");
        // Two value bytes a point and channel, past a header of 52.
        if ((juce::int64) thumbnail.getNumChannels() * 2 > length)
            ThumbCacheBroken ("a thumbnail has no more channels than its bytes hold");
        if (thumbnail.getNumChannels() > OmbrixSound::maximumChannels)
            ThumbCacheBroken ("a thumbnail has no more channels than a sound");
        juce::Graphics g (picture);
        thumbnail.drawChannels (g, picture.getBounds(), 0.0, thumbnail.getTotalLength(), 1.0f);
    }
    return 0;
}
