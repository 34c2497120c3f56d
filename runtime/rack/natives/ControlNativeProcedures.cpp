#include "runtime/rack/natives/ControlNativeProcedures.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/engine/JavaEngine.h"
#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace ControlNatives
{
juce::Colour PackColour (jint red, jint green, jint blue, jint alpha) noexcept
{
    return juce::Colour ((juce::uint8) (red & 0xff), (juce::uint8) (green & 0xff),
                         (juce::uint8) (blue & 0xff), (juce::uint8) (alpha & 0xff));
}

Module* FindModule (OmbrixObjects* record, jlong moduleID)
{
    if (record == nullptr || record->cabinetManager == nullptr)
        return nullptr;
    return CabinetMgr::Of (record)->FindModuleByComponentID ((juce::uint32) (moduleID & 0xffffffff));
}

Module* FindOwnerModule (JNIEnv* env, jobject javaObject, jlong moduleID)
{
    return FindModule (RecordOf (env, javaObject), moduleID);
}

namespace
{
    // A method of the class, or null (the lookup's exception cleared). Gives
    // up the local class reference.
    jmethodID MethodOfClass (JNIEnv* env, jclass cls, const char* name, const char* signature)
    {
        if (cls == nullptr)
            return nullptr;
        jmethodID method = env->GetMethodID (cls, name, signature);
        if (method == nullptr)
            env->ExceptionClear();
        env->DeleteLocalRef (cls);
        return method;
    }
}

jmethodID LookUpMethod (JNIEnv* env, jobject javaObject, const char* name, const char* signature)
{
    if (env == nullptr || javaObject == nullptr)
        return nullptr;
    return MethodOfClass (env, env->GetObjectClass (javaObject), name, signature);
}

jmethodID LookUpClassMethod (JNIEnv* env, const char* classPath, const char* name, const char* signature)
{
    if (env == nullptr)
        return nullptr;
    jclass cls = env->FindClass (classPath);
    if (cls == nullptr)
        env->ExceptionClear();
    return MethodOfClass (env, cls, name, signature);
}

jobjectArray StringArrayToJava (JNIEnv* env, const juce::StringArray& items)
{
    jclass stringClass = env->FindClass ("java/lang/String");
    if (stringClass == nullptr)
    {
        env->ExceptionClear();
        return nullptr;
    }
    jobjectArray array = env->NewObjectArray (items.size(), stringClass, nullptr);
    env->DeleteLocalRef (stringClass);
    if (array == nullptr)
        return nullptr;
    for (int i = 0; i < items.size(); ++i)
    {
        jstring text = StringToJavaString (env, items[i]);
        env->SetObjectArrayElement (array, i, text);
        env->DeleteLocalRef (text);
    }
    return array;
}

std::optional<juce::String> ReadJavaString (JNIEnv* env, jstring text, bool utf8)
{
    if (env == nullptr || text == nullptr)
        return std::nullopt;
    if (utf8)
        return JavaStringToString (env, text);
    const char* chars = env->GetStringUTFChars (text, nullptr);
    if (chars == nullptr)
        return std::nullopt;
    // Names are taken byte per character.
    juce::String result;
    for (auto* p = reinterpret_cast<const unsigned char*> (chars); *p != 0; ++p)
        result += (juce::juce_wchar) *p;
    env->ReleaseStringUTFChars (text, chars);
    return result;
}

juce::String StringOf (JNIEnv* env, jstring text)
{
    return JavaStringToString (env, text);
}

int OrdinalOf (JNIEnv* env, jobject value, int fallback)
{
    if (env == nullptr || value == nullptr)
        return fallback;
    jmethodID ordinal = LookUpMethod (env, value, "ordinal", "()I");
    if (ordinal == nullptr)
        return fallback;
    const int result = (int) env->CallIntMethod (value, ordinal);
    if (auto* engine = JavaEngine::GetExistingInstance())
        engine->CheckException (env);
    else if (env->ExceptionCheck())
        env->ExceptionClear();
    return result;
}

bool ExitSignalled (ExitThread* exitThread)
{
    return exitThread != nullptr && exitThread->threadShouldExit();
}

ExitThread* ExitThreadOf (const OmbrixComponent& control)
{
    return control.globals != nullptr ? control.globals->exitThread : nullptr;
}

bool ShutsOutChanges (const OmbrixComponent& control)
{
    return control.globals != nullptr && (control.globals->exitThread == nullptr || ExitSignalled (control.globals->exitThread));
}

std::unique_ptr<juce::MessageManagerLock> LockUnlessExiting (ExitThread* exitThread)
{
    if (ExitSignalled (exitThread))
        return nullptr;
    auto lock = std::make_unique<juce::MessageManagerLock> (exitThread);
    if (! lock->lockWasGained() || ExitSignalled (exitThread))
        return nullptr;
    return lock;
}

jlong CreateModuleObject (JNIEnv* env, jobject javaObject, jlong moduleID, const MakeControl& make,
                          const CreationOptions& options, const CreationHooks& hooks)
{
    auto* record = RecordOf (env, javaObject);
    if (FindModule (record, moduleID) == nullptr)
        return 0;

    // Once the process is shutting down, Java makes no more objects.
    std::unique_ptr<juce::MessageManagerLock> lock;
    if (options.placement != ObjectPlacement::none)
    {
        lock = LockUnlessExiting (record->exitThread);
        if (lock == nullptr)
            return 0;
    }
    else if (ExitSignalled (record->exitThread))
    {
        return 0;
    }

    // The rack may have changed while the lock was awaited.
    auto* module = FindModule (record, moduleID);
    if (module == nullptr)
        return 0;

    // What make returns is new, and the module's once adopted.
    OwnedControl made (make (record, *module));
    auto* control = made.get();
    if (control == nullptr)
        return 0;
    if (options.placement == ObjectPlacement::panel)
    {
        if (control->component == nullptr)
            return 0;
        auto& component = *control->component;
        component.setVisible (true);
        module->addChildComponent (component, -1);
        component.toFront (false);
    }
    module->AddOmbrixComponent (std::move (made));
    if (hooks.attached)
        hooks.attached (*control);

    if (jobject peer = env->NewGlobalRef (javaObject))
        BindJavaPeer (control, peer);
    SetNativePointer (env, javaObject, control);
    if (hooks.bound)
        hooks.bound (*control);
    if (options.lookUpMouseCallbacks)
        LookUpJavaMouseCallbacks (env, javaObject, control);
    if (hooks.afterMouseCallbacks)
        hooks.afterMouseCallbacks (*control);
    return (jlong) control->componentID;
}

jlong CreateControl (JNIEnv* env, jobject javaObject, jlong moduleID,
                     const MakeControl& make, const CreationHooks& hooks)
{
    return CreateModuleObject (env, javaObject, moduleID, make, CreationOptions(), hooks);
}

namespace
{
    // The objects direct natives may reach, by their module-object part.
    struct DirectEntry
    {
        void* object = nullptr;
        const std::type_info* type = nullptr;
        bool closed = false;
        std::vector<std::thread::id> users;
    };

    struct DirectRegistry
    {
        std::mutex lock;
        std::condition_variable released;
        std::map<const OmbrixComponent*, DirectEntry> entries;
    };

    DirectRegistry& DirectObjects()
    {
        static DirectRegistry registry;
        return registry;
    }
}

void OpenDirectCalls (const OmbrixComponent& part, void* object, const std::type_info& type)
{
    auto& registry = DirectObjects();
    std::lock_guard<std::mutex> hold (registry.lock);
    auto& entry = registry.entries[&part];
    entry.object = object;
    entry.type = &type;
    entry.closed = false;
    entry.users.clear();
}

void CloseDirectCalls (const OmbrixComponent& part)
{
    auto& registry = DirectObjects();
    std::unique_lock<std::mutex> hold (registry.lock);
    auto found = registry.entries.find (&part);
    if (found == registry.entries.end())
        return;
    found->second.closed = true;
    // A native of this very thread (the object deleted from inside one of
    // its own calls) cannot be waited for.
    const auto self = std::this_thread::get_id();
    registry.released.wait (hold, [&]
    {
        for (auto id : found->second.users)
            if (id != self)
                return false;
        return true;
    });
    registry.entries.erase (found);
}

void* EnterDirectCall (JNIEnv* env, jobject javaObject, const std::type_info& type, const OmbrixComponent*& part)
{
    // The address is only a key here: it is followed once the registry says
    // the object is open.
    const OmbrixComponent* key = nullptr;
    UseComponentForJavaObject (env, javaObject, [&key] (OmbrixComponent& live) { key = &live; });
    if (key == nullptr)
        return nullptr;
    auto& registry = DirectObjects();
    std::lock_guard<std::mutex> hold (registry.lock);
    auto found = registry.entries.find (key);
    if (found == registry.entries.end() || found->second.closed || *found->second.type != type)
        return nullptr;
    found->second.users.push_back (std::this_thread::get_id());
    part = key;
    return found->second.object;
}

void LeaveDirectCall (const OmbrixComponent* part)
{
    auto& registry = DirectObjects();
    {
        std::lock_guard<std::mutex> hold (registry.lock);
        auto found = registry.entries.find (part);
        if (found == registry.entries.end())
            return;
        auto& users = found->second.users;
        const auto self = std::find (users.begin(), users.end(), std::this_thread::get_id());
        if (self != users.end())
            users.erase (self);
    }
    registry.released.notify_all();
}

void ActOnComponent (JNIEnv* env, jobject javaObject,
                     const std::function<bool (OmbrixComponent&)>& isWanted,
                     std::function<void (OmbrixComponent&)> action)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        auto control = FindComponentForJavaObject (env, javaObject);
        auto* live = control.get();
        if (live != nullptr && (! isWanted || isWanted (*live)) && ! ShutsOutChanges (*live))
            action (*live);
        return;
    }

    // Read while the control is held; the work holds it weakly.
    juce::WeakReference<OmbrixComponent> control;
    bool wanted = false;
    UseComponentForJavaObject (env, javaObject, [&] (OmbrixComponent& live)
    {
        if ((isWanted && ! isWanted (live)) || ShutsOutChanges (live))
            return;
        control = &live;
        wanted = true;
    });
    if (! wanted)
        return;

    // The exit thread is asked for through the control when the work runs:
    // the record may have let it go by then.
    juce::MessageManager::callAsync ([control, action]
    {
        if (auto* target = control.get())
            if (! ShutsOutChanges (*target))
                action (*target);
    });
}

void ActOnControl (JNIEnv* env, jobject javaObject,
                   const std::function<bool (OmbrixComponent&)>& isWanted,
                   std::function<void (OmbrixComponent&)> action)
{
    ActOnComponent (env, javaObject,
                    [isWanted] (OmbrixComponent& live) { return live.component != nullptr && (! isWanted || isWanted (live)); },
                    std::move (action));
}
}
