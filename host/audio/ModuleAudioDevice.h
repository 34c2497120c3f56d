#pragma once

#include "platform/JuceIncludes.h"
#include "host/audio/DevicePace.h"

#include <functional>
#include <memory>

// An audio device a module opens apart from the engine's main device: a
// shared mode (the system's mixing default device), an exclusive mode (the
// hardware device itself) or shared with exclusive as the fallback; one input
// and output pair opened by name at 48 kHz, each block handed over with up to
// two channels each way.
//
// The block's channels are copied into buffers made once per open, so that
// whoever processes the block (the module's Java method) can wrap stable
// memory once per open instead of the device's own pointers every block.
class ModuleAudioDevice : public juce::AudioIODeviceCallback
{
public:
    // Makes the device type for a mode; the program's makes the system's
    // types, tests give their own.
    using TypeFactory = std::function<std::unique_ptr<juce::AudioIODeviceType> (bool exclusive)>;
    // One block: the stable input and output buffers of the open device and
    // the number of samples in this block. Device thread.
    using BlockHandler = std::function<void (juce::AudioBuffer<float>& inputs, juce::AudioBuffer<float>& outputs, int numSamples)>;

    static constexpr double deviceRate = 48000.0;

    explicit ModuleAudioDevice (TypeFactory factory = {});
    ~ModuleAudioDevice() override;

    // Chooses the modes once; later calls change nothing.
    void Initialize (bool shared, bool exclusive);
    juce::StringArray GetInputDeviceNames();
    juce::StringArray GetOutputDeviceNames();
    bool OpenDevices (const juce::String& inputName, const juce::String& outputName);
    bool Start();
    bool Stop();
    void CloseDevices();
    int GetBufferSize() const;
    juce::String GetLastError() const { return lastError; }
    bool IsOpen() const { return open; }
    juce::AudioIODevice* GetDevice() const { return device.get(); }

    // Called with the buffers of each open, before the device starts
    // (message or Java thread), and for each block.
    std::function<void (juce::AudioBuffer<float>& inputs, juce::AudioBuffer<float>& outputs)> onOpened;
    BlockHandler onBlock;

    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs, int numOutputs,
                                           int numSamples, const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart (juce::AudioIODevice*) override { pace.Reset(); }
    void audioDeviceStopped() override {}

private:
    void ScanTypes();
    std::unique_ptr<juce::AudioIODevice> OpenWith (juce::AudioIODeviceType& type, const juce::String& inputName,
                                                   const juce::String& outputName, int& askedBufferSize);
    void DisposeDevice();

    TypeFactory makeType;
    std::unique_ptr<juce::AudioIODeviceType> primaryType, fallbackType;
    bool primaryExclusive = false;
    bool usingExclusive = false;
    std::unique_ptr<juce::AudioIODevice> device;
    bool open = false;
    bool scanned = false;
    juce::String lastError;
    juce::AudioBuffer<float> inputBuffer, outputBuffer;
    // ALSA's null device, where there is no sound card, is held to real time.
    DevicePace pace;
};
