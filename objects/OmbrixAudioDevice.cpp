#include "objects/OmbrixAudioDevice.h"
#include "runtime/rack/natives/ControlNativeProcedures.h"
#include "runtime/engine/JavaByteBuffers.h"
#include "runtime/engine/JavaEngine.h"

namespace
{
JNIEnv* AudioDeviceEnv()
{
    auto* engine = JavaEngine::GetInstance();
    return engine != nullptr ? engine->GetJNIEnv() : nullptr;
}

} // namespace

ModuleAudioDevice::TypeFactory& OmbrixAudioDevice::DeviceTypesForNewDevices()
{
    static ModuleAudioDevice::TypeFactory factory;
    return factory;
}

OmbrixAudioDevice::OmbrixAudioDevice (OmbrixObjects* record)
    : OmbrixComponent (record, nullptr),
      device (DeviceTypesForNewDevices())
{
    if (auto* env = AudioDeviceEnv())
        asFloatMethod = ControlNatives::LookUpClassMethod (env, "java/nio/ByteBuffer", "asFloatBuffer", "()Ljava/nio/FloatBuffer;");
    device.onOpened = [this] (juce::AudioBuffer<float>& inputs, juce::AudioBuffer<float>& outputs) { MakeJavaBuffers (inputs, outputs); };
    device.onBlock = [this] (juce::AudioBuffer<float>&, juce::AudioBuffer<float>&, int numSamples) { HandBlockToJava (numSamples); };
    ControlNatives::OpenDirectCalls (*this, this, typeid (OmbrixAudioDevice));
}

OmbrixAudioDevice::~OmbrixAudioDevice()
{
    ControlNatives::CloseDirectCalls (*this);
    // The device thread is stopped before the buffers it hands over go.
    device.CloseDevices();
    DeleteJavaBuffers();
    masterReference.clear();
}

void OmbrixAudioDevice::LookUpJavaCallback (JNIEnv* env, jobject javaObject)
{
    callbackMethod = ControlNatives::LookUpMethod (env, javaObject, "AudioDeviceCallback",
                                                   "([Ljava/nio/FloatBuffer;[Ljava/nio/FloatBuffer;I)V");
}

bool OmbrixAudioDevice::OpenDevices (const juce::String& inputName, const juce::String& outputName)
{
    return device.OpenDevices (inputName, outputName);
}

jobjectArray OmbrixAudioDevice::MakeBufferArray (JNIEnv* env, juce::AudioBuffer<float>& channels)
{
    jclass floatBufferClass = env->FindClass ("java/nio/FloatBuffer");
    if (floatBufferClass == nullptr)
    {
        env->ExceptionClear();
        return nullptr;
    }
    jobjectArray array = env->NewObjectArray (channels.getNumChannels(), floatBufferClass, nullptr);
    env->DeleteLocalRef (floatBufferClass);
    if (array == nullptr)
    {
        env->ExceptionClear();
        return nullptr;
    }
    for (int ch = 0; ch < channels.getNumChannels(); ++ch)
    {
        jobject ordered = JavaByteBuffers::NewLittleEndianBuffer (env, channels.getWritePointer (ch),
                                                                  (jlong) channels.getNumSamples() * (jlong) sizeof (float));
        jobject floats = ordered != nullptr && asFloatMethod != nullptr ? env->CallObjectMethod (ordered, asFloatMethod) : nullptr;
        if (env->ExceptionCheck())
            env->ExceptionClear();
        env->SetObjectArrayElement (array, ch, floats);
        for (jobject local : { floats, ordered })
            if (local != nullptr)
                env->DeleteLocalRef (local);
    }
    auto* global = (jobjectArray) env->NewGlobalRef (array);
    env->DeleteLocalRef (array);
    return global;
}

void OmbrixAudioDevice::MakeJavaBuffers (juce::AudioBuffer<float>& inputs, juce::AudioBuffer<float>& outputs)
{
    DeleteJavaBuffers();
    auto* env = AudioDeviceEnv();
    if (env == nullptr)
        return;
    inputArray = MakeBufferArray (env, inputs);
    outputArray = MakeBufferArray (env, outputs);
    numInputArrays = inputs.getNumChannels();
    numOutputArrays = outputs.getNumChannels();
}

void OmbrixAudioDevice::DeleteJavaBuffers()
{
    if (inputArray != nullptr || outputArray != nullptr)
        if (auto* env = AudioDeviceEnv())
            for (jobject array : { (jobject) inputArray, (jobject) outputArray })
                if (array != nullptr)
                    env->DeleteGlobalRef (array);
    inputArray = outputArray = nullptr;
    numInputArrays = numOutputArrays = 0;
}

void OmbrixAudioDevice::HandBlockToJava (int numSamples)
{
    if (callbackMethod == nullptr || javaPeer == nullptr)
        return;
    auto* engine = JavaEngine::GetInstance();
    if (engine == nullptr)
        return;
    const bool ins = numInputArrays > 0, outs = numOutputArrays > 0;
    if (! ins && ! outs)
        return;
    engine->CallVoidMethod (javaPeer, callbackMethod, ins ? inputArray : nullptr, outs ? outputArray : nullptr, (jint) numSamples);
}
