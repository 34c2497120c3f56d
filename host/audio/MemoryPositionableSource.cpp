/*
 * Copies from a shared sample buffer into the caller's block, starting at an atomic cursor that is
 * stored back once the block is done.
 */
#include "host/audio/MemoryPositionableSource.h"

MemoryPositionableSource::MemoryPositionableSource (std::shared_ptr<const juce::AudioBuffer<float>> samples)
    : copy (std::move (samples)), length (copy != nullptr ? copy->getNumSamples() : 0)
{
}

void MemoryPositionableSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    const int sourceChannels = copy != nullptr ? copy->getNumChannels() : 0;
    if (sourceChannels < 1 || length < 1)
        return;
    int remaining = info.numSamples;
    int destination = info.startSample;
    juce::int64 at = juce::jlimit ((juce::int64) 0, length, position.load());
    // Looping over a length of 1000 from position 900, a block of 256 copies 100 samples, then 156
    // from the start, and leaves the cursor at 156.
    for (;;)
    {
        const int n = (int) juce::jmin ((juce::int64) remaining, length - at);
        if (n < 1)
            break;
        // Block channels beyond the source's repeat its last channel, so mono reaches both sides.
        for (int ch = 0; ch < info.buffer->getNumChannels(); ++ch)
            info.buffer->copyFrom (ch, destination, *copy, juce::jmin (ch, sourceChannels - 1), (int) at, n);
        at += n;
        destination += n;
        remaining -= n;
        if (remaining <= 0 || !looping)
            break;
        at = 0;
    }
    position = at;
}
