// The native of ombrix.core.MultiJack: a Java module makes its platters here
// and moves its jacks in with the jack's AddToMultiJack.

#include "runtime/rack/OmbrixMultiJack.h"
#include "runtime/rack/natives/ControlNativeProcedures.h"
#include "runtime/rack/Module.h"
#include "OmbrixNativeBodies.h"

namespace MultiJackNatives
{
    // A method that is not found gives null and leaves a Java exception pending. It is cleared so
    // that the next lookup may be made and the Java caller does not receive it.
    jmethodID LookUp (JNIEnv* env, jclass cls, const char* name, const char* signature)
    {
        auto method = env->GetMethodID (cls, name, signature);
        if (method == nullptr && env->ExceptionCheck())
            env->ExceptionClear();
        return method;
    }
}

jlong Native_OmbrixMultiJack_CreateMultiJackGUIObject (JNIEnv* env, jobject object, jlong moduleID, jobject type)
{
    if (env == nullptr || object == nullptr)
        return 0;
    if (ControlNatives::FindOwnerModule (env, object, moduleID) == nullptr)
        return 0;

    // Java is asked before the lock is taken.
    const int kind = ControlNatives::OrdinalOf (env, type, 0);

    ControlNatives::CreationHooks hooks;
    // Runs with this call's env and object, so it must be finished before the native returns.
    // Names and signatures have to match the Java class exactly, or the platter's field becomes
    // null.
    hooks.bound = [env, object] (OmbrixComponent& control)
    {
        // The platter is itself the OmbrixComponent, so the cast is made on control and not on its
        // component pointer.
        auto& platter = dynamic_cast<OmbrixMultiJack&> (control);
        if (jclass cls = env->GetObjectClass (object))
        {
            platter.javaAssignBus = MultiJackNatives::LookUp (env, cls, "AssignBus", "(I)V");
            platter.javaAddJack = MultiJackNatives::LookUp (env, cls, "AddJack", "()J");
            platter.javaRemoveJack = MultiJackNatives::LookUp (env, cls, "RemoveJack", "(J)Z");
            // Only the local class reference is given up; method ids stay valid for as long as the
            // class is loaded.
            env->DeleteLocalRef (cls);
        }
    };
    return ControlNatives::CreateModuleObject (env, object, moduleID,
        [kind] (OmbrixObjects* record, Module& module) -> OmbrixComponent*
        {
            return new OmbrixMultiJack (record, &module, kind);
        },
        ControlNatives::CreationOptions(), hooks);
}
