// The natives of the Java audio device: all act at once on the calling Java
// thread, holding the device object alive; the framework's device keeps its
// own audio thread in step.

#include "objects/OmbrixAudioDevice.h"
#include "runtime/rack/natives/ControlNativeProcedures.h"
#include "OmbrixNativeBodies.h"

using namespace ControlNatives;

namespace
{
using Device = OmbrixAudioDevice;
} // namespace

jlong Native_OmbrixAudioDevice_CreateAudioDeviceObject (JNIEnv* env, jobject object, jlong moduleID)
{
    CreationOptions options;
    options.placement = ObjectPlacement::none;
    options.lookUpMouseCallbacks = false;
    CreationHooks hooks;
    hooks.bound = [env, object] (OmbrixComponent& created) { static_cast<Device&> (created).LookUpJavaCallback (env, object); };
    return CreateModuleObject (env, object, moduleID, [] (OmbrixObjects* record, Module&) -> OmbrixComponent*
    {
        return new Device (record);
    }, options, hooks);
}

void Native_OmbrixAudioDevice_Initialize (JNIEnv* env, jobject object, jboolean shared, jboolean exclusive)
{
    CallDirect<Device> (env, object, 0, [shared, exclusive] (Device& d)
    {
        d.GetDevice().Initialize (shared != JNI_FALSE, exclusive != JNI_FALSE);
        return 0;
    });
}

jobjectArray Native_OmbrixAudioDevice_GetInputDeviceNames (JNIEnv* env, jobject object)
{
    return CallDirect<Device> (env, object, (jobjectArray) nullptr, [env] (Device& d)
    {
        return StringArrayToJava (env, d.GetDevice().GetInputDeviceNames());
    });
}

jobjectArray Native_OmbrixAudioDevice_GetOutputDeviceNames (JNIEnv* env, jobject object)
{
    return CallDirect<Device> (env, object, (jobjectArray) nullptr, [env] (Device& d)
    {
        return StringArrayToJava (env, d.GetDevice().GetOutputDeviceNames());
    });
}

jboolean Native_OmbrixAudioDevice_OpenDevices (JNIEnv* env, jobject object, jstring inputName, jstring outputName)
{
    const auto input = StringOf (env, inputName);
    const auto output = StringOf (env, outputName);
    return CallDirect<Device> (env, object, (jboolean) JNI_FALSE, [&input, &output] (Device& d)
    {
        return (jboolean) (d.OpenDevices (input, output) ? JNI_TRUE : JNI_FALSE);
    });
}

jint Native_OmbrixAudioDevice_GetBufferSize (JNIEnv* env, jobject object)
{
    return CallDirect<Device> (env, object, (jint) 0, [] (Device& d) { return (jint) d.GetDevice().GetBufferSize(); });
}

void Native_OmbrixAudioDevice_Close (JNIEnv* env, jobject object)
{
    CallDirect<Device> (env, object, 0, [] (Device& d) { d.GetDevice().CloseDevices(); return 0; });
}

jstring Native_OmbrixAudioDevice_GetLastError (JNIEnv* env, jobject object)
{
    return CallDirect<Device> (env, object, (jstring) nullptr, [env] (Device& d)
    {
        return StringToJavaString (env, d.GetDevice().GetLastError());
    });
}

jboolean Native_OmbrixAudioDevice_Start (JNIEnv* env, jobject object)
{
    return CallDirect<Device> (env, object, (jboolean) JNI_FALSE, [] (Device& d)
    {
        return (jboolean) (d.GetDevice().Start() ? JNI_TRUE : JNI_FALSE);
    });
}

jboolean Native_OmbrixAudioDevice_Stop (JNIEnv* env, jobject object)
{
    return CallDirect<Device> (env, object, (jboolean) JNI_FALSE, [] (Device& d)
    {
        return (jboolean) (d.GetDevice().Stop() ? JNI_TRUE : JNI_FALSE);
    });
}
