#pragma once

#include "platform/JuceIncludes.h"

#include <functional>
#include <map>

// An audio device type for tests: no sound card, no thread of its own. The
// test clocks the device with RenderBlocks, which calls the started callback
// once per block on the calling thread, so a test decides exactly how many
// blocks run, at which rate, with which block size and channel count.
//
// The type offers two devices by default, "Offline Shared" and "Offline
// Exclusive", which stand for a system's shared default device and its
// hardware device; any device can be made to refuse to open.

namespace trellane_test
{
struct TOfflineDeviceSetup
{
    int inputChannels = 2;
    int outputChannels = 2;
    juce::Array<double> sampleRates { 44100.0, 48000.0, 88200.0, 96000.0 };
    juce::Array<int> bufferSizes { 64, 128, 256, 441, 480, 512, 1024 };
    double defaultSampleRate = 48000.0;
    int defaultBufferSize = 512;
};

class OfflineAudioIODevice : public juce::AudioIODevice
{
public:
    // The input of each block comes from this function when it is set:
    // channel, frame counted from the first block rendered.
    using InputSource = std::function<float(int channel, juce::int64 frame)>;

    OfflineAudioIODevice(const juce::String& deviceName, const TOfflineDeviceSetup& setup, juce::String failureText);
    ~OfflineAudioIODevice() override;

    juce::StringArray getOutputChannelNames() override;
    juce::StringArray getInputChannelNames() override;
    juce::Array<double> getAvailableSampleRates() override;
    juce::Array<int> getAvailableBufferSizes() override;
    int getDefaultBufferSize() override;
    juce::String open(const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                      double sampleRate, int bufferSizeSamples) override;
    void close() override;
    bool isOpen() override;
    void start(juce::AudioIODeviceCallback* callback) override;
    void stop() override;
    bool isPlaying() override;
    juce::String getLastError() override;
    int getCurrentBufferSizeSamples() override;
    double getCurrentSampleRate() override;
    int getCurrentBitDepth() override;
    juce::BigInteger getActiveOutputChannels() const override;
    juce::BigInteger getActiveInputChannels() const override;
    int getOutputLatencyInSamples() override;
    int getInputLatencyInSamples() override;

    // Runs `blocks` callbacks of the open block size; answers how many ran
    // (0 when the device is closed or not started).
    int RenderBlocks(int blocks);
    void SetInputSource(InputSource source);
    // Keeps the output of the following RenderBlocks calls, channel by
    // channel, appended after what was kept before.
    void SetCaptureOutput(bool capture);
    const juce::AudioBuffer<float>& GetCapturedOutput() const { return captured; }
    int GetCapturedFrames() const { return capturedFrames; }
    void ClearCapturedOutput() { capturedFrames = 0; }
    // Hears each block's output right after it was rendered, on the
    // rendering thread (channels by the device's output count, the block's
    // frames); none by default.
    using OutputSink = std::function<void(const juce::AudioBuffer<float>& block)>;
    void SetOutputSink(OutputSink sink);
    juce::int64 GetRenderedFrames() const { return renderedFrames; }
    int GetOpenCount() const { return openCount; }
    int GetStartCount() const { return startCount; }

private:
    TOfflineDeviceSetup setup;
    juce::String failureText;
    juce::String lastError;
    bool opened = false;
    int openCount = 0;
    int startCount = 0;
    double sampleRate = 0.0;
    int blockSize = 0;
    juce::BigInteger activeInputs, activeOutputs;

    juce::CriticalSection callbackLock;
    juce::AudioIODeviceCallback* callback = nullptr;

    InputSource inputSource;
    OutputSink outputSink;
    juce::AudioBuffer<float> inputBlock, outputBlock;
    bool captureOutput = false;
    juce::AudioBuffer<float> captured;
    int capturedFrames = 0;
    juce::int64 renderedFrames = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OfflineAudioIODevice)
};

class OfflineAudioIODeviceType : public juce::AudioIODeviceType
{
public:
    static constexpr const char* typeName = "Offline";
    static constexpr const char* sharedDeviceName = "Offline Shared";
    static constexpr const char* exclusiveDeviceName = "Offline Exclusive";

    OfflineAudioIODeviceType();
    explicit OfflineAudioIODeviceType(TOfflineDeviceSetup setup);

    void scanForDevices() override {}
    juce::StringArray getDeviceNames(bool wantInputNames = false) const override;
    int getDefaultDeviceIndex(bool forInput) const override { return 0; }
    int getIndexOfDevice(juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override { return false; }
    juce::AudioIODevice* createDevice(const juce::String& outputDeviceName, const juce::String& inputDeviceName) override;

    // Devices created after this call take the setup (channel counts, rates).
    void SetSetup(const TOfflineDeviceSetup& newSetup) { setup = newSetup; }
    // A device of this name, created after this call, fails to open with the
    // text given (empty: it opens again).
    void SetOpenFailure(const juce::String& deviceName, const juce::String& failureText);
    void SetDeviceNames(const juce::StringArray& names) { deviceNames = names; }

private:
    TOfflineDeviceSetup setup;
    juce::StringArray deviceNames;
    std::map<juce::String, juce::String> failures;
};

// The offline device the manager has open, or null.
OfflineAudioIODevice* GetOfflineDevice(juce::AudioDeviceManager& manager);
// Adds the offline type to the manager and opens its shared device with the
// given rate and block size; answers the manager's error text.
juce::String OpenOfflineDevice(juce::AudioDeviceManager& manager, double sampleRate, int blockSize,
                               TOfflineDeviceSetup setup = {});
} // namespace trellane_test
