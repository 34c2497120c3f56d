#include "host/audio/SoundResampler.h"

#include <cmath>

namespace
{
// Held samples beyond those a block's positions reach: the upper neighbour
// of the last position and the rounding of the summed steps.
constexpr int resamplerSpare = 4;
// The least room prepared, so that a source much slower than the output
// still moves in parts of a useful size.
constexpr int resamplerMinimumRoom = 64;
} // namespace

SoundResampler::SoundResampler (juce::AudioSource* input, int numChannels)
    : source (input), channels (juce::jmax (2, numChannels))
{
}

void SoundResampler::SetRatio (double sourcePerOutput)
{
    if (sourcePerOutput > 0.0 && std::isfinite (sourcePerOutput))
        ratio.store (sourcePerOutput, std::memory_order_relaxed);
}

void SoundResampler::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    const double step = juce::jmax (1.0, GetRatio());
    const int room = juce::jmax (resamplerMinimumRoom, (int) std::ceil (samplesPerBlockExpected * step) + resamplerSpare);
    // A reader prepared again for a block of another size goes on from the
    // samples it holds; a flush or a release starts it afresh.
    held.setSize (channels, juce::jmax (room, heldCount + resamplerSpare), true, true, false);
    if (source != nullptr)
        source->prepareToPlay (samplesPerBlockExpected, sampleRate);
}

void SoundResampler::releaseResources()
{
    held.setSize (channels, 0);
    heldCount = 0;
    phase = 0.0;
    if (source != nullptr)
        source->releaseResources();
}

void SoundResampler::Fill (int upTo)
{
    if (upTo <= heldCount)
        return;
    // A source that ends mid-way leaves the rest as it found it.
    const juce::AudioSourceChannelInfo more (&held, heldCount, upTo - heldCount);
    more.clearActiveBufferRegion();
    source->getNextAudioBlock (more);
    heldCount = upTo;
}

int SoundResampler::RenderPart (const juce::AudioSourceChannelInfo& info, int offset, int count, double step)
{
    const int room = held.getNumSamples();
    // The most outputs whose positions, their upper neighbours and the step
    // past the last stay within the room.
    const int fits = (int) std::floor (((double) (room - resamplerSpare) - phase) / step);
    const int n = juce::jmin (count, juce::jmax (1, fits));
    const double end = phase + (double) n * step;
    const int advance = (int) std::floor (end);
    // Every position's neighbours, and the samples the step passes over.
    const double last = phase + (double) (n - 1) * step;
    const int lastIndex = (int) std::floor (last);
    const int needed = juce::jmax (advance, lastIndex + (last > (double) lastIndex ? 2 : 1));
    Fill (juce::jmin (needed, room));

    const int outChannels = info.buffer->getNumChannels();
    for (int c = 0; c < outChannels; ++c)
    {
        float* out = info.buffer->getWritePointer (c, info.startSample + offset);
        if (c >= channels)
        {
            juce::FloatVectorOperations::clear (out, n);
            continue;
        }
        const float* in = held.getReadPointer (c);
        double x = phase;
        for (int j = 0; j < n; ++j, x = phase + (double) (j) * step)
        {
            const int i = (int) x;
            const double t = x - (double) i;
            out[j] = t > 0.0 ? (float) ((1.0 - t) * in[i] + t * in[i + 1]) : in[i];
        }
    }

    // The sample at the new position becomes the first held one.
    const int kept = juce::jmax (0, heldCount - advance);
    for (int c = 0; c < channels; ++c)
        if (kept > 0)
            std::memmove (held.getWritePointer (c), held.getReadPointer (c, advance), sizeof (float) * (size_t) kept);
    heldCount = kept;
    phase = end - (double) advance;
    return n;
}

void SoundResampler::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    if (source == nullptr || held.getNumSamples() == 0)
    {
        info.clearActiveBufferRegion();
        return;
    }
    if (flushPending.exchange (false, std::memory_order_acquire))
    {
        heldCount = 0;
        phase = 0.0;
    }
    // A ratio past the prepared room plays as fast as the room allows.
    const double step = juce::jmin (GetRatio(), (double) (held.getNumSamples() - resamplerSpare - 1));
    for (int done = 0; done < info.numSamples;)
        done += RenderPart (info, done, info.numSamples - done, step);
}
