#pragma once

#include "host/audio/CTestSignalsProcessor.h"
#include "host/audio/OmbSoundSource.h"

#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

namespace audio_fixtures
{
// Frequency from the rising zero crossings of samples [from, to), each
// crossing placed between its two samples.
inline double MeasureToneFrequency (const float* s, int from, int to, double rate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (int i = from; i + 1 < to; ++i)
        if (s[i] < 0.0f && s[i + 1] >= 0.0f)
        {
            // Linear interpolation: samples of -0.1 and 0.3 put the crossing at i + 0.25.
            const double at = i + s[i] / (double) (s[i] - s[i + 1]);
            if (first < 0.0)
                first = at;
            else
                ++crossings;
            last = at;
        }
    // Crossings after the first count whole periods: 11 crossings span 10 periods. With fewer than
    // two there is no period to measure, and the result is 0.
    return crossings > 0 ? crossings * rate / (last - first) : 0.0;
}

// A sound of a sine tone at 48 kHz, of a given length, looping or not.
struct SineSound : OmbSoundSource
{
    SineSound (double frequencyToUse, juce::int64 lengthToUse, bool loopingToUse, std::atomic<int>* stopsToCount = nullptr)
        : frequency (frequencyToUse), length (lengthToUse), looping (loopingToUse), stops (stopsToCount) {}
    // Called here because the overrides and the position no longer exist once the base class
    // destructor runs.
    ~SineSound() override { LeaveMix(); }

    void prepareToPlay (int, double) override {}
    void releaseResources() override {}
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
    {
        for (int i = 0; i < info.numSamples; ++i)
        {
            float v = 0.0f;
            if (position < length || looping)
            {
                v = 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * (double) position / 48000.0);
                // A looping sound of length 48 goes from 47 back to 0. One that does not loop
                // stops at its length and gives zeros from then on.
                position = looping && position + 1 >= length ? 0 : position + 1;
            }
            for (int ch = 0; ch < info.buffer->getNumChannels(); ++ch)
                info.buffer->setSample (ch, info.startSample + i, v);
        }
    }
    juce::int64 GetReadPosition() const override { return position; }
    juce::int64 GetTotalLength() const override { return length; }
    bool IsLoopingSource() const override { return looping; }
    void SoundStopped() override
    {
        if (stops != nullptr)
            ++*stops;
    }

    double frequency;
    juce::int64 length;
    bool looping;
    std::atomic<int>* stops;
    std::atomic<juce::int64> position { 0 };
};

// A test-signal module that records the engine block lengths and, when
// asked, replaces the engine block with a constant (a stand-in for the Java
// engine's output).
struct RecordingTestSignals : CTestSignalsProcessor
{
    bool IsFileSourceSelected() const override { return fileSource; }
    bool IsFilePlaying() const override { return filePlaying; }
    void SetFilePlaying (bool p) override { filePlaying = p; }
    bool IsFileLooping() const override { return fileLooping; }
    juce::AudioTransportSource& GetTransportSource() override { return transport; }
    void ProcessBlock (int n, float* left, float* right, juce::MidiBuffer&) override
    {
        lengths.push_back (n);
        // The peak is taken before the constant overwrites the buffers, so it shows what the
        // module was handed. Without writeConstant the input is left in place as the output.
        float peak = 0.0f;
        for (int i = 0; i < n; ++i)
            peak = std::max (peak, std::max (std::abs (left[i]), std::abs (right[i])));
        inputPeaks.push_back (peak);
        if (writeConstant)
            for (int i = 0; i < n; ++i)
                left[i] = right[i] = constant;
        ++blocks;
    }

    bool fileSource = false, filePlaying = false, fileLooping = false;
    bool writeConstant = false;
    float constant = 0.0f;
    juce::AudioTransportSource transport;
    std::vector<int> lengths;
    std::vector<float> inputPeaks;
    std::atomic<int> blocks { 0 };
};
} // namespace audio_fixtures
