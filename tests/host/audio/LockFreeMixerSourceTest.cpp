/*
 * Checks the sums a mixer writes, when it prepares and releases its inputs, and that removal holds
 * while another thread renders. The inputs write constants, so a sample's value tells which of
 * them were mixed. In the threaded test a flag on each source marks the time it may be rendered,
 * and a counter shared by all sources records renders outside that time.
 */
#include "host/audio/LockFreeMixerSource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace
{
// Writes a constant into every channel; counts renders made after it was
// declared gone.
class ConstantSource : public juce::AudioSource
{
public:
    explicit ConstantSource (float v) : value (v) {}
    void prepareToPlay (int, double) override { ++prepared; }
    void releaseResources() override { ++released; }
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
    {
        if (! alive.load())
            ++rendersWhileGone;
        for (int ch = 0; ch < info.buffer->getNumChannels(); ++ch)
            juce::FloatVectorOperations::fill (info.buffer->getWritePointer (ch, info.startSample), value, info.numSamples);
    }

    const float value;
    std::atomic<bool> alive { true };
    std::atomic<int> prepared { 0 }, released { 0 };
    static std::atomic<int> rendersWhileGone;
};
std::atomic<int> ConstantSource::rendersWhileGone { 0 };
} // namespace

TEST(LockFreeMixerSource, AddsItsInputsIntoTheBlockAtAnyLength)
{
    LockFreeMixerSource mixer;
    ConstantSource a (0.25f), b (0.5f), c (1.0f);
    mixer.AddInputSource (&a);
    EXPECT_EQ(a.prepared, 0) << "nothing to prepare with before the mixer is prepared";
    mixer.prepareToPlay (64, 48000.0);
    EXPECT_EQ(a.prepared, 1);
    mixer.AddInputSource (&b);
    mixer.AddInputSource (&b);
    EXPECT_EQ(b.prepared, 1) << "an input is there once";

    // Longer than prepared for, and from an offset.
    juce::AudioBuffer<float> block (2, 300);
    block.clear();
    mixer.getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 10, 200));
    EXPECT_EQ(block.getSample (0, 9), 0.0f);
    // 10 and 209 are the two ends of the rendered range; 73 and 74 lie on either side of the 64
    // samples prepared for. The sum 0.25 + 0.5 is exact in a float, and b mixed twice would give
    // 1.25.
    for (int i : { 10, 73, 74, 209 })
    {
        EXPECT_EQ(block.getSample (0, i), 0.75f) << i;
        EXPECT_EQ(block.getSample (1, i), 0.75f) << i;
    }
    EXPECT_EQ(block.getSample (1, 210), 0.0f);

    mixer.AddInputSource (&c);
    mixer.RemoveInputSource (&a);
    EXPECT_EQ(a.released, 1);
    mixer.getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, 64));
    // b and c alone, 0.5 + 1.0. The 0.75 left in the buffer by the block before must be replaced,
    // not added to.
    EXPECT_EQ(block.getSample (0, 5), 1.5f);

    mixer.RemoveAllInputs();
    block.applyGain (0, 0, 300, 0.0f);
    // A stale value that the mixer has to overwrite even with nothing to mix.
    block.setSample (0, 3, 9.0f);
    mixer.getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, 64));
    EXPECT_EQ(block.getSample (0, 3), 0.0f) << "no inputs: silence";
    EXPECT_EQ(b.released, 1);
    EXPECT_EQ(c.released, 1);
}

// The audio thread renders block after block while another thread adds
// inputs and removes them, declaring each gone right after its removal: no
// removed input is rendered once the removal has returned.
TEST(LockFreeMixerSource, ARemovedInputIsNeverRenderedAfterTheRemovalReturns)
{
    LockFreeMixerSource mixer;
    mixer.prepareToPlay (128, 48000.0);
    std::vector<std::unique_ptr<ConstantSource>> sources;
    for (int i = 0; i < 8; ++i)
        sources.push_back (std::make_unique<ConstantSource> (0.1f));
    // The counter is static and outlives a single test, so it starts from zero here.
    ConstantSource::rendersWhileGone = 0;

    std::atomic<bool> writerDone { false };
    std::atomic<long> blocks { 0 };
    std::thread audio ([&] {
        juce::AudioBuffer<float> block (2, 128);
        for (bool last = false; ! last; ++blocks)
        {
            // Read before rendering, so one more block follows the writer's end and at least one
            // is rendered even if the writer finishes first.
            last = writerDone.load();
            mixer.getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, 128));
        }
    });
    for (int round = 0; round < 500; ++round)
    {
        for (auto& s : sources)
        {
            // Set before the input is added, since a block may render it before AddInputSource
            // returns.
            s->alive = true;
            mixer.AddInputSource (s.get());
        }
        for (auto& s : sources)
        {
            mixer.RemoveInputSource (s.get());
            // Cleared as soon as the removal returns; a block still using the source after this
            // point raises the counter.
            s->alive = false;
        }
    }
    writerDone = true;
    audio.join();
    EXPECT_EQ(ConstantSource::rendersWhileGone.load(), 0);
    EXPECT_GT(blocks.load(), 0);
}
