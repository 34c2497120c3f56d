#pragma once

#include "host/audio/CTestSignalsProcessor.h"
#include "host/audio/EngineBlockClock.h"
#include "host/audio/KestResamplerHQ.h"
#include "host/audio/LockFreeMidiCollector.h"

#include <atomic>
#include <memory>

class OmbSoundManager;

// The main audio callback: one device block in, the test-signal module's
// choice of input, the Java engine at 48 kHz through the module, the playing
// sounds mixed into the engine block, and the block back at the device rate.
// prepareToPlay and releaseResources come with the device; the module and the
// sound manager are set on the message thread while callbacks may run.
class CMainAudioPath : public juce::AudioSource
{
public:
    CMainAudioPath();
    ~CMainAudioPath() override;

    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;
    void releaseResources() override {}
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    // Replaces the test-signal module; the old one is deleted once no
    // callback uses it any more. Message thread.
    void SetTestSignals (std::unique_ptr<CTestSignalsProcessor> module);
    CTestSignalsProcessor* GetTestSignals() const { return testSignals.load(); }
    // Not owned; set before the device starts or with it stopped.
    void SetSoundManager (OmbSoundManager* manager) { soundManager = manager; }

    // The path of the process's main interface, which the test-signal module
    // plays through; null while there is none. Message thread.
    static CMainAudioPath* GetProcessPath();
    static void SetProcessPath (CMainAudioPath* path);

    LockFreeMidiCollector& GetMidiCollector() { return midiCollector; }
    int GetDeviceBlockSize() const { return deviceBlockSize; }
    double GetDeviceSampleRate() const { return deviceSampleRate; }
    int GetEngineBufferCapacity() const { return engineBufferCapacity; }

private:
    void RenderTwoChannels (int numSamples, float* left, float* right, CTestSignalsProcessor& module);
    void GrowEngineBuffers (int samples);
    // The most engine samples one device block of the current size and rate
    // can ask for.
    int MaxEngineSamples() const;

    int deviceBlockSize = 0;
    double deviceSampleRate = 0.0;
    LockFreeMidiCollector midiCollector;
    juce::MidiBuffer blockMidi;
    std::unique_ptr<float[]> engineLeft, engineRight;
    int engineBufferCapacity = 0;
    KestResamplerHQ inputResamplerLeft, inputResamplerRight;
    KestResamplerHQ outputResamplerLeft, outputResamplerRight;
    EngineBlockClock engineClock;
    // Devices with fewer than two channels render here and copy what they have.
    juce::AudioBuffer<float> scratch;

    std::atomic<CTestSignalsProcessor*> testSignals { nullptr };
    // The module the running callback holds; a replaced module waits for it
    // to move on before it is deleted.
    std::atomic<CTestSignalsProcessor*> moduleInUse { nullptr };
    OmbSoundManager* soundManager = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CMainAudioPath)
};
