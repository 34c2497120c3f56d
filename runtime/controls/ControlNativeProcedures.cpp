#include "runtime/controls/ControlNativeProcedures.h"
#include "runtime/controls/CabinetMgr.h"
#include "runtime/controls/Module.h"

namespace ControlNatives
{
juce::Colour PackColour (jint red, jint green, jint blue, jint alpha) noexcept
{
    return juce::Colour ((juce::uint8) (red & 0xff), (juce::uint8) (green & 0xff),
                         (juce::uint8) (blue & 0xff), (juce::uint8) (alpha & 0xff));
}

Module* FindOwnerModule (JNIEnv* env, jobject javaObject, jlong moduleID)
{
    if (env == nullptr || javaObject == nullptr)
        return nullptr;

    jclass cls = env->GetObjectClass (javaObject);
    jfieldID field = env->GetFieldID (cls, "ombrixObjects", "J");
    env->DeleteLocalRef (cls);
    if (field == nullptr)
    {
        env->ExceptionClear();
        return nullptr;
    }

    // A record address that is not a live record is not followed.
    auto* record = reinterpret_cast<OmbrixObjects*> ((intptr_t) env->GetLongField (javaObject, field));
    if (record == nullptr || ! OmbrixObjects::IsLiveRecord (record) || record->cabinetManager == nullptr)
        return nullptr;

    const auto wanted = (juce::uint32) (moduleID & 0xffffffff);
    for (auto* module : record->cabinetManager->GetModules())
        if (module != nullptr && module->OmbrixComponent::componentID == wanted)
            return module;
    return nullptr;
}

jlong AttachToModule (JNIEnv* env, jobject javaObject, Module& module, juce::Component& component,
                      OmbrixComponent& control, const std::function<void()>& afterNativePointer)
{
    component.setVisible (true);
    module.addChildComponent (component, -1);
    module.AddOmbrixComponent (&control);

    if (jobject peer = env->NewGlobalRef (javaObject))
        BindJavaPeer (&control, peer);
    SetNativePointer (env, javaObject, &control);
    if (afterNativePointer)
        afterNativePointer();
    LookUpJavaMouseCallbacks (env, javaObject, &control);
    return (jlong) control.componentID;
}

bool ShutdownSignalled (ExitThread* exitThread)
{
    return exitThread == nullptr || exitThread->threadShouldExit();
}

ExitThread* ExitThreadOf (OmbrixComponent& control)
{
    return control.globals != nullptr ? control.globals->exitThread : nullptr;
}
}
