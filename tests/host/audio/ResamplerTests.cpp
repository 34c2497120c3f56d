/*
 * Checks the three parts that carry audio between a device's sample rate and the 48 kHz engine:
 * the store of held samples, the clock that picks each engine block's length, and the resampler
 * itself. The first tests take each part alone, with ramps and sines whose expected values can be
 * worked out by hand. The last one chains them: the clock's length sets how many frames one
 * resampler makes and the other takes back. Both resamplers keep state from block to block, so
 * their blocks must be fed in order.
 */
#include "AudioTestFixtures.h"
#include "host/audio/EngineBlockClock.h"
#include "host/audio/FlexibleAudioBuffer.h"
#include "host/audio/KestResamplerHQ.h"

#include <cmath>
#include <vector>

namespace
{
std::vector<float> ResamplerTestSine (double frequency, double rate, int frames)
{
    std::vector<float> s ((size_t) frames);
    for (int i = 0; i < frames; ++i)
        s[(size_t) i] = (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / rate);
    return s;
}

double MeasureResampledFrequency (const std::vector<float>& s, double rate)
{
    // The first tenth is left out so that the resampler's start-up does not disturb the
    // measurement.
    return audio_fixtures::MeasureToneFrequency (s.data(), (int) s.size() / 10, (int) s.size(), rate);
}
} // namespace

TEST(FlexibleAudioBuffer, GrowsExactlyAsNeededAndKeepsTheHeldSamples)
{
    FlexibleAudioBuffer buffer;
    EXPECT_EQ(buffer.GetCapacity(), 65536);
    // 70000 samples are more than the starting capacity of 65536, so the second append below has
    // to grow the store while ten samples are already held.
    std::vector<float> ramp (70000);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = (float) i;
    buffer.Append (ramp.data(), 10);
    buffer.Append (ramp.data() + 10, 69990);
    EXPECT_EQ(buffer.GetCapacity(), 70000);
    EXPECT_EQ(buffer.GetCount(), 70000);
    EXPECT_EQ(buffer.GetReadPointer()[9], 9.0f);
    EXPECT_EQ(buffer.GetReadPointer()[69999], 69999.0f);

    buffer.AppendZeros();
    EXPECT_EQ(buffer.GetCapacity(), 70006) << "a full store grows by the six zeros only";
    EXPECT_EQ(buffer.GetReadPointer()[70005], 0.0f);

    // Of the 70006 held, 1000 ramp samples and the six zeros remain, and the first of them is now
    // ramp value 69000 at read offset 0.
    buffer.Consume (69000);
    EXPECT_EQ(buffer.GetCount(), 1006);
    EXPECT_EQ(buffer.GetReadPointer()[0], 69000.0f);
    EXPECT_EQ(buffer.GetReadOffset(), 0);
    buffer.Consume (1006);
    EXPECT_EQ(buffer.GetCount(), 0) << "consuming all that is held";
    buffer.Append (ramp.data(), 10);
    buffer.Consume (5000);
    EXPECT_EQ(buffer.GetCount(), 0) << "consuming more than is held";
}

TEST(EngineBlockClock, AskedLengthsStayInStepWithTheDevice)
{
    EngineBlockClock clock;
    clock.SetDeviceRate (44100.0);
    std::vector<int> lengths;
    long total = 0;
    for (int i = 0; i < 100; ++i)
    {
        lengths.push_back (clock.NextEngineLength (512));
        total += lengths.back();
        // The ideal running length is no whole number: one block of 512 is 557.28 engine frames,
        // two are 1114.56, three 1671.84 and four 2229.12. Rounding the totals up to 558, 1115,
        // 1672 and 2230 gives the lengths 558, 557, 557 and 558 checked below.
        const double exact = (i + 1) * 512 * 48000.0 / 44100.0;
        // The sum may lead the ideal by less than one frame and may not fall behind it; the 1e-6
        // only absorbs floating-point error. Rounding each block alone would drift instead: 100
        // blocks of 558 make 55800, not 55728.
        ASSERT_GE(total, exact - 1e-6);
        ASSERT_LT(total, exact + 1.0);
    }
    EXPECT_EQ(std::vector<int> (lengths.begin(), lengths.begin() + 4), (std::vector<int> { 558, 557, 557, 558 }));
    EXPECT_EQ(total, 55728);

    // At equal rates every asked length comes back unchanged, even a single frame, so nothing may
    // carry over from the 44.1 kHz run.
    clock.SetDeviceRate (48000.0);
    for (int block : { 512, 128, 1 })
        EXPECT_EQ(clock.NextEngineLength (block), block);
}

TEST(KestResamplerHQ, RatioOneGivesTheLowPassedInputFiveSamplesLate)
{
    KestResamplerHQ resampler;
    resampler.SetRatio (48000.0, 48000.0);
    const auto input = ResamplerTestSine (100.0, 48000.0, 40000);
    std::vector<float> output (input.size());
    int trims = 0;
    for (size_t at = 0; at < input.size(); at += 500)
    {
        const int n = (int) std::min<size_t> (500, input.size() - at);
        const double before = resampler.GetPosition();
        resampler.Process (input.data() + at, n, output.data() + at, n);
        ASSERT_LE(resampler.GetPosition(), 32768.0 + 500.0);
        // The position otherwise grows by n in each block, so a smaller value than before means
        // that the held input was trimmed.
        if (resampler.GetPosition() < before)
        {
            // Moved back into [1, 2) before this block advanced it by n.
            ++trims;
            EXPECT_GE(resampler.GetPosition() - n, 1.0);
            EXPECT_LT(resampler.GetPosition() - n, 2.0);
        }
    }
    // 40000 frames cross 32768 once, and the 7000 or so that follow are too few to reach it again.
    EXPECT_EQ(trims, 1);
    EXPECT_LT(resampler.GetHeldSamples(), 10000) << "the store was trimmed past 32768";
    // The low-pass delays a 100 Hz tone by a fraction of a sample only, so
    // the output follows the input five samples late with no break anywhere,
    // the trim included.
    float worst = 0.0f;
    for (size_t i = 5; i < output.size(); ++i)
        worst = std::max (worst, std::abs (output[i] - input[i - 5]));
    // A 100 Hz sine at 48 kHz changes by up to 0.0131 from one sample to the next, so a slip of a
    // single sample, at the trim or elsewhere, would exceed this limit.
    EXPECT_LT(worst, 0.01f);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(output[i], 0.0f, 1e-3f) << i;

    float untouched[4] = { 7.0f, 7.0f, 7.0f, 7.0f };
    const double before = resampler.GetPosition();
    const int held = resampler.GetHeldSamples();
    resampler.Process (input.data(), 100, untouched, 0);
    EXPECT_EQ(untouched[0], 7.0f) << "an output count of 0 writes nothing";
    EXPECT_EQ(resampler.GetPosition(), before);
    EXPECT_EQ(resampler.GetHeldSamples(), held + 100) << "but takes the input";

    // A tail decaying into silence comes out as 0, never as the tiny values
    // below 1e-8 on its way there.
    const std::vector<float> silence (2000, 0.0f);
    // Filled with 1 so that an output sample the resampler failed to write could not pass for
    // silence.
    std::vector<float> tail (silence.size(), 1.0f);
    resampler.Process (silence.data(), (int) silence.size(), tail.data(), (int) tail.size());
    int tiny = 0;
    for (float v : tail)
        tiny += (v != 0.0f && std::abs (v) <= 1e-8f) ? 1 : 0;
    EXPECT_EQ(tiny, 0);
    EXPECT_EQ(tail.back(), 0.0f);
}

TEST(KestResamplerHQ, ToneKeepsItsFrequencyThroughBothDirections)
{
    // Device at 44.1 kHz to the 48 kHz engine and back, block by block with
    // the engine's block lengths, as the main audio path runs them.
    KestResamplerHQ up, down;
    up.SetRatio (44100.0, 48000.0);
    down.SetRatio (48000.0, 44100.0);
    // 600 leaves room above the longest engine block, which is 558 frames for 512 device frames at
    // 44.1 kHz. The scratch block below has the same size for the same reason.
    up.Prepare (512, 600);
    down.Prepare (600, 512);
    EngineBlockClock clock;
    clock.SetDeviceRate (44100.0);
    const auto device = ResamplerTestSine (1000.0, 44100.0, 512 * 200);
    std::vector<float> engine, back (device.size());
    std::vector<float> block (600);
    for (size_t at = 0; at < device.size(); at += 512)
    {
        const int e = clock.NextEngineLength (512);
        up.Process (device.data() + at, 512, block.data(), e);
        engine.insert (engine.end(), block.begin(), block.begin() + e);
        // The engine block just made goes straight back down: its e frames must yield 512 again,
        // which keeps the returned tone in step with the device.
        down.Process (block.data(), e, back.data() + at, 512);
    }
    EXPECT_NEAR(MeasureResampledFrequency (engine, 48000.0), 1000.0, 0.5);
    EXPECT_NEAR(MeasureResampledFrequency (back, 44100.0), 1000.0, 0.5);
    float peak = 0.0f;
    // Only the second half is searched, so an overshoot at the start cannot hide a level that is
    // wrong once the tone has settled.
    for (size_t i = back.size() / 2; i < back.size(); ++i)
        peak = std::max (peak, std::abs (back[i]));
    EXPECT_NEAR(peak, 1.0f, 0.05f);
}
