#pragma once

#include "support/audio/OfflineAudioDevice.h"

// The offline device made to run by itself at the pace of a sound card, so
// that a test client on a machine without one plays the module under test:
// a thread of its own renders one block per block period while the device
// is started.
//
// When the environment variable named by captureVariable names a file, the
// started device appends every block it renders to it, as interleaved
// 32-bit float frames of its output channels in the machine's byte order:
// what the client sends to its audio device, for a test in another process
// to read.

namespace trellane_test
{
class RealTimeOfflineDevice : public OfflineAudioIODevice,
                              private juce::Thread
{
public:
    static constexpr const char* captureVariable = "TRELLANE_TEST_AUDIO_CAPTURE";

    explicit RealTimeOfflineDevice (const juce::String& name);
    ~RealTimeOfflineDevice() override;

    void start (juce::AudioIODeviceCallback* callback) override;
    void stop() override;
    void close() override;

private:
    void run() override;
    void WriteBlock (const juce::AudioBuffer<float>& block);

    std::unique_ptr<juce::FileOutputStream> capture;
    juce::HeapBlock<float> interleaved;
    int interleavedCapacity = 0;
};

// The offline type whose devices are real-time ones; a client adds it to its
// device manager.
class RealTimeOfflineDeviceType : public OfflineAudioIODeviceType
{
public:
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName) override;
};
} // namespace trellane_test
