/*
 * Drives an offline audio device through a juce::AudioDeviceManager and checks that a callback
 * runs just when the test asks for blocks. OpenOfflineDevice sets the manager up, GetOfflineDevice
 * fetches the device, and a callback added to the manager records what each start, block and stop
 * hands it. RenderBlocks then clocks the audio, so counts and sample values can be compared
 * exactly. The second test covers mono output, a chosen open failure and an unknown device name.
 */
#include "support/audio/OfflineAudioDevice.h"

#include <atomic>

using namespace trellane_test;

namespace
{
// Writes a ramp of the running frame number into every output channel and
// remembers what the device told it.
struct OfflineRampCallback : juce::AudioIODeviceCallback
{
    std::atomic<int> started { 0 }, stopped { 0 }, blocks { 0 };
    double rate = 0.0;
    int lastSamples = 0, lastOutputs = 0, lastInputs = 0;
    float lastInput = 0.0f;
    juce::int64 frame = 0;

    void audioDeviceIOCallbackWithContext(const float* const* inputs, int numInputs, float* const* outputs, int numOutputs,
                                          int numSamples, const juce::AudioIODeviceCallbackContext&) override
    {
        lastSamples = numSamples;
        lastOutputs = numOutputs;
        lastInputs = numInputs;
        // With no input channels there is no inputs[0] to read, as in the mono test below, where
        // lastInput keeps its 0.
        if (numInputs > 0)
            lastInput = inputs[0][numSamples - 1];
        // The frame number runs on across blocks, so three blocks of 256 write 0 to 767 and a lost
        // or repeated block would show in the values.
        for (int i = 0; i < numSamples; ++i, ++frame)
            for (int ch = 0; ch < numOutputs; ++ch)
                outputs[ch][i] = (float) frame;
        ++blocks;
    }
    void audioDeviceAboutToStart(juce::AudioIODevice* device) override
    {
        rate = device->getCurrentSampleRate();
        ++started;
    }
    void audioDeviceStopped() override { ++stopped; }
};
} // namespace

TEST(OfflineDevice, ManagerRunsTheCallbackOnlyWhenTheTestClocksIt)
{
    juce::AudioDeviceManager manager;
    ASSERT_EQ(OpenOfflineDevice(manager, 44100.0, 256), "");
    auto* device = GetOfflineDevice(manager);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->getCurrentSampleRate(), 44100.0);
    EXPECT_EQ(device->getCurrentBufferSizeSamples(), 256);

    OfflineRampCallback callback;
    manager.addAudioCallback(&callback);
    EXPECT_EQ(callback.started, 1);
    EXPECT_EQ(callback.rate, 44100.0);
    EXPECT_EQ(callback.blocks, 0);

    device->SetInputSource([](int channel, juce::int64 frame) { return (float) (channel * 1000 + frame); });
    device->SetCaptureOutput(true);
    EXPECT_EQ(device->RenderBlocks(3), 3);
    EXPECT_EQ(callback.blocks, 3);
    EXPECT_EQ(callback.lastSamples, 256);
    EXPECT_EQ(callback.lastOutputs, 2);
    EXPECT_EQ(callback.lastInputs, 2);
    // The source gives channel * 1000 + frame, so channel 0 at the last frame of the third block
    // reads 767; channel 1 would read 1767.
    EXPECT_EQ(callback.lastInput, 767.0f);
    ASSERT_EQ(device->GetCapturedFrames(), 768);
    EXPECT_EQ(device->GetCapturedOutput().getSample(0, 0), 0.0f);
    EXPECT_EQ(device->GetCapturedOutput().getSample(1, 767), 767.0f);

    manager.removeAudioCallback(&callback);
    EXPECT_EQ(callback.stopped, 1);
    EXPECT_EQ(device->RenderBlocks(2), 2) << "the manager's own callback still runs";
    EXPECT_EQ(callback.blocks, 3);
    manager.closeAudioDevice();
    // The manager owns the device and destroys it on closing, so the pointer is overwritten with
    // the new, null answer rather than left dangling.
    EXPECT_EQ(device = GetOfflineDevice(manager), nullptr);
}

TEST(OfflineDevice, ChannelCountsAndOpenFailuresAreChosenByTheTest)
{
    juce::AudioDeviceManager manager;
    TOfflineDeviceSetup mono;
    mono.inputChannels = 0;
    mono.outputChannels = 1;
    ASSERT_EQ(OpenOfflineDevice(manager, 48000.0, 128, mono), "");
    OfflineRampCallback callback;
    manager.addAudioCallback(&callback);
    GetOfflineDevice(manager)->RenderBlocks(1);
    EXPECT_EQ(callback.lastOutputs, 1);
    EXPECT_EQ(callback.lastInputs, 0);
    manager.removeAudioCallback(&callback);

    OfflineAudioIODeviceType type;
    type.SetOpenFailure(OfflineAudioIODeviceType::exclusiveDeviceName, "Device busy");
    std::unique_ptr<juce::AudioIODevice> exclusive(type.createDevice(OfflineAudioIODeviceType::exclusiveDeviceName, {}));
    ASSERT_NE(exclusive, nullptr);
    // The channel arguments are bit sets: 0 opens no inputs, and 3, binary 11, opens outputs 0 and
    // 1.
    EXPECT_EQ(exclusive->open(0, 3, 48000.0, 512), "Device busy");
    EXPECT_FALSE(exclusive->isOpen());
    std::unique_ptr<juce::AudioIODevice> shared(type.createDevice(OfflineAudioIODeviceType::sharedDeviceName, {}));
    EXPECT_EQ(shared->open(0, 3, 48000.0, 512), "");
    EXPECT_EQ(type.createDevice("No Such Device", {}), nullptr);
}
