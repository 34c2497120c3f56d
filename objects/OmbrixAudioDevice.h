#pragma once

#include "host/audio/ModuleAudioDevice.h"
#include "runtime/controls/base/OmbrixComponent.h"

// The audio device a Java module opens of its own: its blocks reach the
// peer's "AudioDeviceCallback" as arrays of little-endian float buffers over
// memory that stays put while the device is open, so the wrappers are made
// once per open and each block costs one Java call.
class OmbrixAudioDevice : public OmbrixComponent
{
public:
    explicit OmbrixAudioDevice (OmbrixObjects* record);
    ~OmbrixAudioDevice() override;

    // How devices made from now on get their device types (the system's by
    // default; tests give their own).
    static ModuleAudioDevice::TypeFactory& DeviceTypesForNewDevices();

    // The Java callback, looked up on the peer's class at creation.
    void LookUpJavaCallback (JNIEnv* env, jobject javaObject);

    ModuleAudioDevice& GetDevice() noexcept { return device; }
    // Java threads: these run on the thread that calls the native.
    bool OpenDevices (const juce::String& inputName, const juce::String& outputName);

private:
    void MakeJavaBuffers (juce::AudioBuffer<float>& inputs, juce::AudioBuffer<float>& outputs);
    jobjectArray MakeBufferArray (JNIEnv* env, juce::AudioBuffer<float>& channels);
    void DeleteJavaBuffers();
    void HandBlockToJava (int numSamples);

    ModuleAudioDevice device;
    jmethodID callbackMethod = nullptr;
    jmethodID asFloatMethod = nullptr;
    jobjectArray inputArray = nullptr;
    jobjectArray outputArray = nullptr;
    int numInputArrays = 0, numOutputArrays = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixAudioDevice)
    JUCE_DECLARE_NON_COPYABLE (OmbrixAudioDevice)
};
