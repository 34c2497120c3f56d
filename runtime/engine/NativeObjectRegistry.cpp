#include "runtime/engine/NativeObjectRegistry.h"
#include "runtime/engine/JavaEngine.h"
#include <map>
#include <mutex>

namespace
{
std::mutex& RegistryLock()
{
    static std::mutex lock;
    return lock;
}

std::map<const void*, juce::Component*>& Objects()
{
    static std::map<const void*, juce::Component*> objects;
    return objects;
}
}

void NativeObjectRegistry::Register (const void* nativePointer, juce::Component* component)
{
    if (nativePointer == nullptr)
        return;
    std::lock_guard<std::mutex> hold (RegistryLock());
    Objects()[nativePointer] = component;
}

void NativeObjectRegistry::Unregister (const void* nativePointer)
{
    std::lock_guard<std::mutex> hold (RegistryLock());
    Objects().erase (nativePointer);
}

juce::Component* NativeObjectRegistry::FindComponent (JNIEnv* env, jobject javaObject)
{
    if (env == nullptr || javaObject == nullptr)
        return nullptr;

    jclass cls = env->GetObjectClass (javaObject);
    jfieldID field = cls != nullptr ? env->GetFieldID (cls, "nativePointer", "J") : nullptr;
    env->DeleteLocalRef (cls);
    if (field == nullptr)
    {
        env->ExceptionClear();
        return nullptr;
    }

    const jlong value = env->GetLongField (javaObject, field);
    if (value == 0)
        return nullptr;

    const void* address = reinterpret_cast<const void*> (static_cast<intptr_t> (value));
    {
        std::lock_guard<std::mutex> hold (RegistryLock());
        auto found = Objects().find (address);
        if (found != Objects().end())
            return found->second;
    }
    JavaEngine::LogError ("ERROR: A Java object names an unknown native object 0x"
                          + juce::String::toHexString ((juce::int64) value) + ".");
    return nullptr;
}
