/*
 * Plays a watched source through an offline device and checks how the player routes channels,
 * ramps its gain, and prepares and releases the source. The first two tests render on their own
 * thread, so each step can be checked in turn. The last swaps sources while another thread renders
 * and relies on the atomic flags and counters of the sources to catch a release that overlaps a
 * block. A source is declared before its rig, because the rig's destructor still makes the player
 * let go of it.
 */
#include "host/audio/LockFreeSourcePlayer.h"
#include "support/audio/OfflineAudioDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace trellane_test;

namespace
{
// Leaves the block as it arrives (the inputs pass through) and notes how it
// is prepared, released and rendered, and whether a block ever rendered it
// while released or while another thread released it.
struct WatchedSource : juce::AudioSource
{
    void prepareToPlay (int block, double rate) override
    {
        preparedBlock = block;
        preparedRate = rate;
        prepared = true;
    }
    void releaseResources() override
    {
        // The flag is up for the whole of a block, so finding it set means that the release did
        // not wait for the block to end.
        if (rendering.load())
            ++releasedWhileRendering;
        prepared = false;
        ++releases;
    }
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
    {
        // Raised before prepared is read: a release that comes in between is then seen by one
        // check or the other.
        rendering = true;
        if (! prepared.load())
            ++renderedUnprepared;
        channelsSeen = info.buffer->getNumChannels();
        ++blocks;
        // Gives other threads a chance to run inside the block, which makes an overlapping release
        // more likely to be caught.
        std::this_thread::yield();
        rendering = false;
    }

    std::atomic<bool> prepared { false }, rendering { false };
    std::atomic<int> blocks { 0 }, releases { 0 }, releasedWhileRendering { 0 }, renderedUnprepared { 0 };
    // Plain fields: the tests read them only where blocks render on the test's own thread.
    int preparedBlock = 0, channelsSeen = 0;
    double preparedRate = 0.0;
};

struct PlayerRig
{
    explicit PlayerRig (TOfflineDeviceSetup setup = {}, int block = 64)
    {
        // Kept for the test to check, as a fatal assertion of GoogleTest cannot be used in a
        // constructor.
        error = OpenOfflineDevice (manager, 48000.0, block, setup);
        manager.addAudioCallback (&player);
        device = GetOfflineDevice (manager);
        // Each input channel holds its own constant, 0.1, 0.2 and so on, so an output sample tells
        // which input it came from.
        device->SetInputSource ([] (int channel, juce::int64) { return 0.1f * (float) (channel + 1); });
        device->SetCaptureOutput (true);
    }
    ~PlayerRig()
    {
        player.SetSource (nullptr);
        manager.removeAudioCallback (&player);
    }

    juce::AudioDeviceManager manager;
    LockFreeSourcePlayer player;
    OfflineAudioIODevice* device = nullptr;
    juce::String error;
};
} // namespace

TEST(LockFreeSourcePlayer, InputsReachTheSourceSpareOutputsAreSilentAndTheGainRamps)
{
    // The source sees the larger of the two channel counts. With 3 inputs and 2 outputs it gets
    // three channels, the third of which has no output to go to.
    struct TCase { int inputs, outputs, channelsSeen; };
    for (const TCase c : { TCase { 2, 3, 3 }, TCase { 3, 2, 3 }, TCase { 0, 2, 2 } })
    {
        TOfflineDeviceSetup setup;
        setup.inputChannels = c.inputs;
        setup.outputChannels = c.outputs;
        // Made before the rig, so that it outlives the player's last release.
        WatchedSource source;
        PlayerRig rig (setup);
        ASSERT_EQ (rig.error, "");
        rig.player.SetSource (&source);
        EXPECT_EQ (source.preparedRate, 48000.0) << "a source set while the device runs is prepared first";
        EXPECT_EQ (source.preparedBlock, 64);
        rig.device->RenderBlocks (1);
        EXPECT_EQ (source.channelsSeen, c.channelsSeen) << c.inputs << " in, " << c.outputs << " out";
        // A reference, so the checks below also see the blocks rendered later: samples 64 to 127
        // are the second block, 128 to 191 the third.
        const auto& out = rig.device->GetCapturedOutput();
        for (int ch = 0; ch < c.outputs; ++ch)
            EXPECT_FLOAT_EQ (out.getSample (ch, 10), ch < c.inputs ? 0.1f * (float) (ch + 1) : 0.0f) << ch;

        // The next block ramps from the old gain to the new one, the one
        // after keeps it.
        rig.player.SetGain (0.5f);
        rig.device->RenderBlocks (2);
        if (c.inputs > 0)
        {
            EXPECT_FLOAT_EQ (out.getSample (0, 64), 0.1f);
            // The last sample of the ramp has gone 63/64 of the way from 1 to 0.5, a gain of about
            // 0.508; the new gain is reached with the next block.
            EXPECT_NEAR (out.getSample (0, 64 + 63), 0.1f * (1.0f - 0.5f * 63.0f / 64.0f), 1e-6);
            EXPECT_FLOAT_EQ (out.getSample (0, 128 + 5), 0.05f);
        }
    }
}

TEST(LockFreeSourcePlayer, NoSourceIsSilenceAndTheDeviceStopReleasesTheSource)
{
    WatchedSource source;
    PlayerRig rig;
    rig.device->RenderBlocks (1);
    EXPECT_EQ (rig.device->GetCapturedOutput().getMagnitude (0, 64), 0.0f) << "the inputs do not pass without a source";

    rig.player.SetSource (&source);
    rig.manager.removeAudioCallback (&rig.player);
    EXPECT_EQ (source.releases.load(), 1);
    // Set while no device runs: prepared only when one starts.
    rig.player.SetSource (nullptr);
    // The source keeps its last rate when released, so the 48000 from before would hide a prepare
    // that came too early.
    source.preparedRate = 0.0;
    rig.player.SetSource (&source);
    EXPECT_EQ (source.preparedRate, 0.0);
    rig.manager.addAudioCallback (&rig.player);
    EXPECT_EQ (source.preparedRate, 48000.0);
}

TEST(LockFreeSourcePlayer, SourcesSwappedWhileBlocksRenderAreReleasedOnlyOnceNoBlockUsesThem)
{
    WatchedSource first, second;
    PlayerRig rig (TOfflineDeviceSetup {}, 32);
    std::atomic<bool> stop { false };
    std::thread audio ([&] {
        while (! stop)
            rig.device->RenderBlocks (1);
    });
    // The order repeats every six swaps: first, second, none, second, first, none. Each source is
    // thus both replaced by the other and dropped for silence.
    for (int i = 0; i < 300; ++i)
        rig.player.SetSource (i % 3 == 2 ? nullptr : (i % 2 == 0 ? &first : &second));
    // Both sources have been played while the swaps went on.
    while (first.blocks.load() == 0 || second.blocks.load() == 0)
    {
        rig.player.SetSource (first.blocks.load() == 0 ? &first : &second);
        std::this_thread::yield();
    }
    // Made while the audio thread still renders, so this last release has to wait for a running
    // block as well.
    rig.player.SetSource (nullptr);
    stop = true;
    audio.join();
    for (auto* source : { &first, &second })
    {
        EXPECT_EQ (source->releasedWhileRendering.load(), 0);
        EXPECT_EQ (source->renderedUnprepared.load(), 0);
        EXPECT_FALSE (source->prepared.load()) << "the last swap released it";
    }
}
