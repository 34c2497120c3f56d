// The bodies of the native methods of ombrix.core.Jack. Java calls them on
// its own threads; whatever changes components holds the message-manager
// lock (or runs on the message thread).

#include "runtime/controls/OmbrixJack.h"
#include "runtime/controls/OmbrixMultiJack.h"
#include "runtime/controls/CabinetMgr.h"
#include "runtime/controls/Module.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/OmbrixObjects.h"
#include "OmbrixNativeBodies.h"

namespace
{
    OmbrixObjects* RecordOf (JNIEnv* env, jobject object)
    {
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
        auto* record = reinterpret_cast<OmbrixObjects*> (static_cast<intptr_t> (env->GetLongField (object, field)));
        return OmbrixObjects::IsLiveRecord (record) ? record : nullptr;
    }

    int OrdinalOf (JNIEnv* env, jobject enumValue)
    {
        if (enumValue == nullptr)
            return 0;
        jclass cls = env->GetObjectClass (enumValue);
        jmethodID ordinal = cls != nullptr ? env->GetMethodID (cls, "ordinal", "()I") : nullptr;
        const int value = ordinal != nullptr ? env->CallIntMethod (enumValue, ordinal) : 0;
        if (cls != nullptr)
            env->DeleteLocalRef (cls);
        if (auto* engine = JavaEngine::GetExistingInstance())
            engine->CheckException (env);
        else if (env->ExceptionCheck())
            env->ExceptionClear();
        return value;
    }

    bool ExitSignalled (ExitThread* exitThread)
    {
        return exitThread != nullptr && exitThread->threadShouldExit();
    }

    // Looks up the peer's "Connect" and "Disconnect". An exception of a failed
    // lookup stays pending for the Java caller, as a failed lookup leaves it.
    void LookUpCableCallbacks (JNIEnv* env, jobject object, OmbrixJack& jack)
    {
        jclass cls = env->GetObjectClass (object);
        if (cls == nullptr)
            return;
        jack.javaConnect = env->GetMethodID (cls, "Connect", "(Lombrix/core/OmbrixCable;)V");
        jthrowable failure = env->ExceptionOccurred();
        if (failure != nullptr)
            env->ExceptionClear();
        jack.javaDisconnect = env->GetMethodID (cls, "Disconnect", "()V");
        if (failure != nullptr)
        {
            if (env->ExceptionCheck())
                env->ExceptionClear();
            env->Throw (failure);
            env->DeleteLocalRef (failure);
        }
        env->DeleteLocalRef (cls);
    }
}

jlong Native_OmbrixJack_CreateJackGUIObject (JNIEnv* env, jobject object, jlong moduleID, jobject type)
{
    if (env == nullptr || object == nullptr)
        return 0;
    auto* record = RecordOf (env, object);
    if (record == nullptr || record->cabinetManager == nullptr)
        return 0;

    // Java is asked before the lock: nothing of the message thread is
    // needed for it, and no Java code runs while the lock is held.
    const int kind = OrdinalOf (env, type);

    // The module list belongs to the message thread: it is searched under
    // the lock.
    auto* exitThread = record->exitThread;
    std::unique_ptr<juce::MessageManagerLock> lock;
    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        do
            lock = std::make_unique<juce::MessageManagerLock> (exitThread);
        while (! lock->lockWasGained() && ! ExitSignalled (exitThread));
    }
    // Once the process is shutting down, Java makes no more controls.
    if (ExitSignalled (exitThread))
        return 0;

    auto* module = record->cabinetManager->FindModuleByComponentID ((juce::uint32) moduleID);
    if (module == nullptr)
        return 0;

    auto* jack = new OmbrixJack (module, kind);
    if (jobject peer = env->NewGlobalRef (object))
        BindJavaPeer (jack, peer);
    jack->setVisible (true);
    module->addAndMakeVisible (jack);
    module->AddOmbrixComponent (jack);
    module->AddJack (jack);
    SetNativePointer (env, object, jack);
    LookUpJavaMouseCallbacks (env, object, jack);
    LookUpCableCallbacks (env, object, *jack);
    return (jlong) jack->OmbrixComponent::componentID;
}

void Native_OmbrixJack_AddToMultiJack (JNIEnv* env, jobject object, jobject multiJack)
{
    if (env == nullptr || object == nullptr || multiJack == nullptr)
        return;

    auto jackRef = FindComponentForJavaObject (env, object);
    auto platterRef = FindComponentForJavaObject (env, multiJack);
    auto* first = jackRef.get();
    if (first == nullptr || platterRef.get() == nullptr)
        return;

    // The platter takes the jack as its child: a component change, so off the
    // message thread it is made under the message-manager lock.
    auto* exitThread = first->globals != nullptr ? first->globals->exitThread : nullptr;
    std::unique_ptr<juce::MessageManagerLock> lock;
    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        if (ExitSignalled (exitThread))
            return;
        lock = std::make_unique<juce::MessageManagerLock> (exitThread);
        if (! lock->lockWasGained() || ExitSignalled (exitThread))
            return;
    }

    auto* jack = dynamic_cast<OmbrixJack*> (jackRef.get());
    auto* platter = dynamic_cast<OmbrixMultiJack*> (platterRef.get());
    if (jack != nullptr && platter != nullptr)
        platter->AttachJack (jack);
}
