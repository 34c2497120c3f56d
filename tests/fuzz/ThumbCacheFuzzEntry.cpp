// Fuzz entry point of the sound thumbnail cache file check, in the form
// coverage fuzzers call: any bytes in, and the process stops on a broken
// promise.

#include "FuzzFixture.h"
#include "host/audio/OmbSoundManager.h"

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

    // The framework's own reader takes what the check passed.
    auto& cache = FuzzFixture::Kept<juce::AudioThumbnailCache> (OmbSoundManager::maxThumbnails);
    juce::MemoryInputStream in (checked, false);
    if (! cache.readFromStream (in))
        ThumbCacheBroken ("the cache reads what the check passed");
    return 0;
}
