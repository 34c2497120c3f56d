#pragma once

#include "platform/JuceIncludes.h"

#include <atomic>

// Plays a positionable source at another rate by linear interpolation
// between neighbouring source samples. The ratio (source samples per output
// sample) may be set from any thread; the block reads it once and takes no
// lock. prepareToPlay sizes the buffers, so that a block of up to the
// prepared size at a ratio of up to the prepared one allocates nothing; it
// keeps the position, so a reader may prepare for each block's size.
// A flush (from any thread) drops the buffered source samples at the next
// block, as after the source was moved.
class SoundResampler : public juce::AudioSource
{
public:
    // `source` is not owned and outlives the resampler. Channels below two
    // are read as two, so that a mono source fills both sides as it would
    // played directly.
    SoundResampler (juce::AudioSource* source, int numChannels);

    // Any thread; a ratio that is not positive and finite is ignored.
    void SetRatio (double sourcePerOutput);
    double GetRatio() const { return ratio.load (std::memory_order_relaxed); }
    // Any thread: the next block starts from the source's read position.
    void Flush() { flushPending.store (true, std::memory_order_release); }

    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;
    void releaseResources() override;
    // Callback thread. A block at a ratio beyond the prepared room is made in
    // parts rather than grown.
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

private:
    // Makes up to `count` output samples from the held source samples,
    // reading more as needed; answers how many it made.
    int RenderPart (const juce::AudioSourceChannelInfo& info, int offset, int count, double step);
    void Fill (int upTo);

    juce::AudioSource* source;
    const int channels;
    std::atomic<double> ratio { 1.0 };
    std::atomic<bool> flushPending { false };
    // Source samples not yet passed: held[0] is the one at or before the
    // position, `phase` the distance from it (0 <= phase < 1).
    juce::AudioBuffer<float> held;
    int heldCount = 0;
    double phase = 0.0;

    JUCE_DECLARE_NON_COPYABLE (SoundResampler)
};
