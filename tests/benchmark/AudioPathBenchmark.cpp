// The main audio path on the offline device: a stand-in engine module and
// one playing sample sound, 128-frame blocks at 48 kHz and then with the
// device at 44.1 kHz (resamplers running). Prints the time per block as a
// fraction of the block period, against a bare callback that only clears the
// block measured in the same run, and the heap allocations made inside the
// callback, counted by a replaced global operator new on the callback thread.

#include "host/audio/CMainAudioPath.h"
#include "host/audio/OmbSoundManager.h"
#include "support/audio/OfflineAudioDevice.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

// The replaced operators pair malloc with free themselves; the compiler sees
// only the free after a new expression.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace
{
thread_local bool countingAllocations = false;
std::atomic<long> callbackAllocations { 0 };
} // namespace

void* operator new (std::size_t size)
{
    if (countingAllocations)
        ++callbackAllocations;
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (std::size_t size) { return operator new (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

namespace
{
// Stands in for the engine: a little arithmetic per sample, as a module's
// oscillator and filter would do.
struct BenchmarkEngineModule : CTestSignalsProcessor
{
    bool IsFileSourceSelected() const override { return false; }
    bool IsFilePlaying() const override { return false; }
    void SetFilePlaying (bool) override {}
    bool IsFileLooping() const override { return false; }
    juce::AudioTransportSource& GetTransportSource() override { return transport; }
    void ProcessBlock (int n, float* left, float* right, juce::MidiBuffer&) override
    {
        for (int i = 0; i < n; ++i)
        {
            phase += 0.01;
            if (phase > 1.0)
                phase -= 1.0;
            state += 0.1f * ((float) std::sin (6.283185307 * phase) + left[i] - state);
            left[i] = right[i] = state;
        }
    }
    juce::AudioTransportSource transport;
    double phase = 0.0;
    float state = 0.0f;
};

struct BenchmarkSound : OmbSoundSource
{
    ~BenchmarkSound() override { LeaveMix(); }
    void prepareToPlay (int, double) override {}
    void releaseResources() override {}
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
    {
        for (int i = 0; i < info.numSamples; ++i, ++position)
            for (int ch = 0; ch < info.buffer->getNumChannels(); ++ch)
                info.buffer->setSample (ch, info.startSample + i, 0.1f * (float) std::sin (position * 0.05));
    }
    juce::int64 GetReadPosition() const override { return 0; }
    juce::int64 GetTotalLength() const override { return 1; }
    bool IsLoopingSource() const override { return true; }
    juce::int64 position = 0;
};

// Counts the allocations of the callback it wraps, on the callback thread only.
struct CountingCallback : juce::AudioIODeviceCallback
{
    explicit CountingCallback (juce::AudioIODeviceCallback& wrapped) : inner (wrapped) {}
    void audioDeviceIOCallbackWithContext (const float* const* in, int numIn, float* const* out, int numOut, int n,
                                           const juce::AudioIODeviceCallbackContext& context) override
    {
        countingAllocations = true;
        inner.audioDeviceIOCallbackWithContext (in, numIn, out, numOut, n, context);
        countingAllocations = false;
    }
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override { inner.audioDeviceAboutToStart (device); }
    void audioDeviceStopped() override { inner.audioDeviceStopped(); }
    juce::AudioIODeviceCallback& inner;
};

struct BareSource : juce::AudioSource
{
    void prepareToPlay (int, double) override {}
    void releaseResources() override {}
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override { info.clearActiveBufferRegion(); }
};

double SecondsPerBlock (juce::AudioSource& source, double rate, int blocks, long& allocations, OmbSoundManager* sounds)
{
    juce::AudioDeviceManager manager;
    trellane_test::OpenOfflineDevice (manager, rate, 128);
    juce::AudioSourcePlayer player;
    player.setSource (&source);
    CountingCallback counting (player);
    manager.addAudioCallback (&counting);
    auto* device = trellane_test::GetOfflineDevice (manager);
    device->RenderBlocks (50);
    callbackAllocations = 0;
    const auto start = std::chrono::steady_clock::now();
    device->RenderBlocks (blocks);
    const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    allocations = callbackAllocations.load();
    manager.removeAudioCallback (&counting);
    player.setSource (nullptr);
    juce::ignoreUnused (sounds);
    return seconds / blocks;
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::Logger::setCurrentLogger (nullptr);
    constexpr int blocks = 20000;
    juce::TemporaryFile folder;
    std::printf ("audio path, 128-frame blocks, %d blocks per run\n", blocks);
    for (double rate : { 48000.0, 44100.0 })
    {
        const double period = 128.0 / rate;
        long bareAllocations = 0, pathAllocations = 0;
        BareSource bare;
        const double bareTime = SecondsPerBlock (bare, rate, blocks, bareAllocations, nullptr);

        OmbSoundManager sounds (folder.getFile().getChildFile ("thumbs.db"));
        CMainAudioPath path;
        path.SetSoundManager (&sounds);
        path.SetTestSignals (std::make_unique<BenchmarkEngineModule>());
        BenchmarkSound sound;
        sounds.StartPlaying (&sound);
        const double pathTime = SecondsPerBlock (path, rate, blocks, pathAllocations, &sounds);
        sounds.StopPlaying (&sound);
        path.SetSoundManager (nullptr);

        std::printf ("device at %.0f Hz: %.2f us per block = %.3f %% of the block period (goal <= 10 %%); "
                     "bare callback %.2f us (ratio %.1f); allocations in the callback: %ld (bare %ld, goal 0)\n",
                     rate, pathTime * 1e6, 100.0 * pathTime / period, bareTime * 1e6,
                     bareTime > 0.0 ? pathTime / bareTime : 0.0, pathAllocations, bareAllocations);
    }
    return 0;
}
