#pragma once

#include "platform/JuceIncludes.h"
#include "platform/ReadSections.h"
#include "host/audio/DevicePace.h"

#include <atomic>
#include <mutex>

// Plays an audio source through a device: the device's inputs arrive in the
// block the source fills, output channels without an input start silent, and
// the block leaves with the player's gain (ramped from the last block's gain
// when it changed). The callback takes no lock and allocates nothing: it
// reads the current source inside a read section, so that a replaced source
// can be released by the thread that replaced it. A device that does not wait
// for its hardware (ALSA's null device) is held to real time.
class LockFreeSourcePlayer : public juce::AudioIODeviceCallback
{
public:
    LockFreeSourcePlayer() = default;
    // The source must have been set to null, or outlive the player.
    ~LockFreeSourcePlayer() override;

    // Makes `source` (not owned; null for silence) the one played, prepared
    // first when the device runs; returns once no block renders the old one,
    // which is then released on the calling thread. Message thread (any
    // thread but the audio thread).
    void SetSource (juce::AudioSource* source);
    juce::AudioSource* GetCurrentSource() const noexcept { return current.load(); }

    // Any thread; the next block ramps to it.
    void SetGain (float newGain) noexcept { gain.store (newGain, std::memory_order_relaxed); }
    float GetGain() const noexcept { return gain.load (std::memory_order_relaxed); }

    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                           int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;
    // The device's thread before the first block and after the last: the
    // source is prepared and released with the device.
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;

private:
    // The most channels a block is handed with: the framework's buffer keeps
    // fewer than 32 channel pointers without allocating.
    static constexpr int maxChannels = 31;

    std::atomic<juce::AudioSource*> current { nullptr };
    ReadSections sections;
    std::atomic<float> gain { 1.0f };
    float lastGain = 1.0f;
    // Serialises the source change with the device's start and stop; the
    // callback never takes it.
    std::mutex setupLock;
    int blockSize = 0;
    double rate = 0.0;
    // Inputs beyond the outputs go here, so the source still sees them.
    juce::AudioBuffer<float> extraInputs;
    DevicePace pace;

    JUCE_DECLARE_NON_COPYABLE (LockFreeSourcePlayer)
};
