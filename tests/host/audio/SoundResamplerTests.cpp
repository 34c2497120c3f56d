#include "host/audio/MemoryPositionableSource.h"
#include "host/audio/SoundResampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace
{
// A curved, asymmetric signal, different on each side, so that a wrong
// neighbour, weight or channel shows.
float ResamplerTestSignal (int channel, int k)
{
    return (float) (std::sin (0.37 * k + channel) + 0.002 * k);
}

struct ResamplerRig
{
    explicit ResamplerRig (int frames = 4000)
    {
        auto samples = std::make_shared<juce::AudioBuffer<float>> (2, frames);
        for (int c = 0; c < 2; ++c)
            for (int k = 0; k < frames; ++k)
                samples->setSample (c, k, ResamplerTestSignal (c, k));
        source = std::make_unique<MemoryPositionableSource> (samples);
        resampler = std::make_unique<SoundResampler> (source.get(), 2);
    }

    // The signal between its samples, as the interpolation should give it.
    static float Expected (int channel, double x)
    {
        const int i = (int) std::floor (x);
        const double t = x - i;
        return (float) ((1.0 - t) * ResamplerTestSignal (channel, i) + t * ResamplerTestSignal (channel, i + 1));
    }

    // Renders `count` samples and checks each against the interpolation at
    // `x`, moving `x` on by the ratio per sample.
    void RenderAndCheck (int count, double ratio, double& x, const char* label)
    {
        juce::AudioBuffer<float> out (2, count);
        resampler->getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, count));
        for (int j = 0; j < count; ++j, x += ratio)
            for (int c = 0; c < 2; ++c)
                ASSERT_NEAR (out.getSample (c, j), Expected (c, x), 2e-6) << label << ", channel " << c << ", sample " << j;
    }

    std::unique_ptr<MemoryPositionableSource> source;
    std::unique_ptr<SoundResampler> resampler;
};
} // namespace

TEST(SoundResampler, OutputIsTheSourceInterpolatedAtEachRatioAndBlockSize)
{
    struct TCase { double ratio; int prepared; std::vector<int> blocks; };
    const TCase cases[] = {
        { 1.0, 128, { 128, 128, 7, 300 } },
        { 44100.0 / 48000.0, 128, { 128, 128, 1, 129 } },
        { 22050.0 / 48000.0, 64, { 64, 3, 64 } },
        { 96000.0 / 48000.0, 128, { 128, 128, 128 } },
        { 1.37, 32, { 32, 31, 100 } },   // larger blocks than prepared go in parts
    };
    for (const auto& test : cases)
    {
        ResamplerRig rig;
        rig.resampler->SetRatio (test.ratio);
        rig.resampler->prepareToPlay (test.prepared, 48000.0);
        double x = 0.0;
        for (int block : test.blocks)
            rig.RenderAndCheck (block, test.ratio, x, ("ratio " + juce::String (test.ratio)).toRawUTF8());
        // The source is read no further than the last position's neighbours.
        EXPECT_LE (rig.source->getNextReadPosition(), (juce::int64) std::floor (x) + 2) << test.ratio;
        EXPECT_GE (rig.source->getNextReadPosition(), (juce::int64) std::floor (x)) << test.ratio;
    }

    // At the same rate the source passes unchanged and is read in step.
    ResamplerRig same;
    same.resampler->prepareToPlay (128, 48000.0);
    double x = 0.0;
    same.RenderAndCheck (128, 1.0, x, "same rate");
    EXPECT_EQ (same.source->getNextReadPosition(), 128);
}

TEST(SoundResampler, RatioChangedFromAnotherThreadWhilePlayingContinuesFromThePosition)
{
    ResamplerRig rig;
    rig.resampler->SetRatio (0.75);
    rig.resampler->prepareToPlay (128, 48000.0);
    double x = 0.0;
    rig.RenderAndCheck (128, 0.75, x, "before");
    // Prepared again for another block size, it goes on where it was.
    rig.resampler->prepareToPlay (37, 48000.0);
    rig.RenderAndCheck (37, 0.75, x, "prepared again");
    std::thread ([&] { rig.resampler->SetRatio (1.5); }).join();
    rig.RenderAndCheck (128, 1.5, x, "after the change");
    // A ratio past the prepared room still renders, in parts.
    rig.resampler->SetRatio (3.0);
    rig.RenderAndCheck (128, 3.0, x, "past the prepared ratio");

    for (double refused : { 0.0, -1.0, std::nan ("") })
    {
        rig.resampler->SetRatio (refused);
        EXPECT_EQ (rig.resampler->GetRatio(), 3.0) << refused;
    }
}

TEST(SoundResampler, FlushStartsFromTheSourcesNewPositionAndTheEndIsSilent)
{
    ResamplerRig rig (500);
    rig.resampler->SetRatio (0.6);
    rig.resampler->prepareToPlay (128, 48000.0);
    double x = 0.0;
    rig.RenderAndCheck (100, 0.6, x, "before the move");
    rig.source->setNextReadPosition (300);
    rig.resampler->Flush();
    x = 300.0;
    rig.RenderAndCheck (100, 0.6, x, "after the move");

    // Past the end of a source that does not loop only silence follows.
    rig.source->setNextReadPosition (499);
    rig.resampler->Flush();
    juce::AudioBuffer<float> out (2, 128);
    rig.resampler->getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, 128));
    EXPECT_FLOAT_EQ (out.getSample (0, 0), ResamplerTestSignal (0, 499));
    for (int j = 4; j < 128; ++j)
        ASSERT_EQ (out.getSample (1, j), 0.0f) << j;
}
