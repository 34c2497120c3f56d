#pragma once

#include "runtime/controls/OmbrixComponent.h"
#include "runtime/controls/Module.h"
#include "runtime/controls/CabinetMgr.h"
#include "runtime/engine/OmbrixObjects.h"
#include <functional>

// What the create natives of the display controls share: find the module a
// Java control object names, build the control under the message-manager
// lock, put it on the module and bind it to its Java peer.
namespace JavaControlCreation
{
    // The globals record named by the Java object's "ombrixObjects" field,
    // or null when the field is missing or names no live record.
    inline OmbrixObjects* RecordOfJavaObject (JNIEnv* env, jobject object)
    {
        if (env == nullptr || object == nullptr)
            return nullptr;
        jclass cls = env->GetObjectClass (object);
        if (cls == nullptr)
            return nullptr;
        jfieldID field = env->GetFieldID (cls, "ombrixObjects", "J");
        env->DeleteLocalRef (cls);
        if (field == nullptr)
        {
            env->ExceptionClear();
            return nullptr;
        }
        auto* record = reinterpret_cast<OmbrixObjects*> ((intptr_t) env->GetLongField (object, field));
        return OmbrixObjects::IsLiveRecord (record) ? record : nullptr;
    }

    // The first module of the rack whose component ID equals the low 32 bits
    // of the ID Java passed.
    inline Module* FindModule (OmbrixObjects* record, jlong moduleID)
    {
        if (record == nullptr || record->cabinetManager == nullptr)
            return nullptr;
        for (auto* module : record->cabinetManager->GetModules())
            if (module != nullptr && module->OmbrixComponent::componentID == (juce::uint32) (moduleID & 0xffffffff))
                return module;
        return nullptr;
    }

    // Builds a control with `make` (given the record) and hands it to its
    // module and its Java peer; `afterBinding` runs last, still under the
    // lock. Answers the control's component ID, 0 when the module is
    // unknown or the process is shutting down.
    template <typename Control>
    jlong Create (JNIEnv* env, jobject object, jlong moduleID,
                  const std::function<Control* (OmbrixObjects*)>& make,
                  const std::function<void (JNIEnv*, jobject, Control&)>& afterBinding = {})
    {
        auto* record = RecordOfJavaObject (env, object);
        if (FindModule (record, moduleID) == nullptr)
            return 0;

        juce::MessageManagerLock lock (record->exitThread);
        if (! lock.lockWasGained())
            return 0;

        // The rack may have changed while the lock was awaited.
        auto* module = FindModule (record, moduleID);
        if (module == nullptr)
            return 0;

        auto* control = make (record);
        control->setVisible (true);
        module->addAndMakeVisible (control);
        control->toFront (false);
        module->AddOmbrixComponent (control);

        if (jobject peer = env->NewGlobalRef (object))
            BindJavaPeer (control, peer);
        SetNativePointer (env, object, control);
        LookUpJavaMouseCallbacks (env, object, control);
        if (afterBinding)
            afterBinding (env, object, *control);
        return (jlong) control->OmbrixComponent::componentID;
    }

    // Runs an action on a control of type Control that belongs to the Java
    // object: at once on the message thread, otherwise posted there holding
    // the control weakly; nothing when there is no such control or when the
    // process is shutting down.
    template <typename Control>
    void ActOn (JNIEnv* env, jobject object, std::function<void (Control&)> action)
    {
        auto found = FindComponentForJavaObject (env, object);
        auto* base = found.get();
        if (base == nullptr || dynamic_cast<Control*> (base->component) == nullptr)
            return;

        auto* exitThread = base->globals != nullptr ? base->globals->exitThread : nullptr;
        auto exiting = [exitThread] { return exitThread != nullptr && exitThread->threadShouldExit(); };

        if (juce::MessageManager::existsAndIsCurrentThread())
        {
            if (! exiting())
                action (*dynamic_cast<Control*> (base->component));
            return;
        }

        juce::MessageManager::callAsync ([found, exiting, action]
        {
            if (exiting())
                return;
            if (auto* live = found.get())
                if (auto* control = dynamic_cast<Control*> (live->component))
                    action (*control);
        });
    }
}
