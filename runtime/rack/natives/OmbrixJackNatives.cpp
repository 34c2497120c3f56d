// The bodies of the native methods of ombrix.core.Jack. Java calls them on
// its own threads; whatever changes components holds the message-manager
// lock (or runs on the message thread).

#include "runtime/rack/OmbrixJack.h"
#include "runtime/rack/OmbrixMultiJack.h"
#include "runtime/rack/natives/ControlNativeProcedures.h"
#include "runtime/rack/Module.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/OmbrixObjects.h"
#include "OmbrixNativeBodies.h"

namespace
{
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
    if (ControlNatives::FindOwnerModule (env, object, moduleID) == nullptr)
        return 0;

    // Java is asked before the lock: nothing of the message thread is
    // needed for it, and no Java code runs while the lock is held.
    const int kind = ControlNatives::OrdinalOf (env, type, 0);

    ControlNatives::CreationHooks hooks;
    hooks.attached = [] (OmbrixComponent& control)
    {
        auto& jack = dynamic_cast<OmbrixJack&> (*control.component);
        if (auto* module = Module::OwnerOf (jack))
            module->AddJack (&jack);
    };
    hooks.afterMouseCallbacks = [env, object] (OmbrixComponent& control)
    {
        LookUpCableCallbacks (env, object, dynamic_cast<OmbrixJack&> (*control.component));
    };
    return ControlNatives::CreateControl (env, object, moduleID, [kind] (OmbrixObjects*, Module& module) -> OmbrixComponent*
    {
        return new OmbrixJack (&module, kind);
    }, hooks);
}

void Native_OmbrixJack_AddToMultiJack (JNIEnv* env, jobject object, jobject multiJack)
{
    if (env == nullptr || object == nullptr || multiJack == nullptr)
        return;

    auto* record = ControlNatives::RecordOf (env, object);
    if (record == nullptr || ! ControlNatives::NamesLive<OmbrixJack> (env, object)
        || ! ControlNatives::NamesLive<OmbrixMultiJack> (env, multiJack))
        return;

    // The platter takes the jack as its child: a component change, so off the
    // message thread it is made under the message-manager lock, and the two
    // are looked up again under it.
    const auto lock = ControlNatives::LockUnlessExiting (record->exitThread);
    if (lock == nullptr)
        return;

    auto jackRef = FindComponentForJavaObject (env, object);
    auto platterRef = FindComponentForJavaObject (env, multiJack);
    auto* jack = dynamic_cast<OmbrixJack*> (jackRef.get());
    auto* platter = dynamic_cast<OmbrixMultiJack*> (platterRef.get());
    if (jack != nullptr && platter != nullptr)
        platter->AddJackComponent (jack);
}
