// The natives of the Java class ombrix/core/OmbrixRemoteControl.

#include "runtime/rack/mapping/OmbrixRemoteControl.h"
#include "runtime/rack/mapping/RemoteLearnState.h"
#include "runtime/rack/natives/ControlNativeProcedures.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/OmbrixObjects.h"
#include "OmbrixNativeBodies.h"

namespace
{
    jstring NewJavaString (JNIEnv* env, const juce::String& text)
    {
        return StringToJavaString (env, text);
    }

    // What the message thread hands back to the Java thread that asked for a
    // remote control; shared, so that a late answer after a give-up is safe.
    struct CreationRequest
    {
        juce::WaitableEvent done;
        std::atomic<bool> abandoned { false };
        jlong result = 0;
    };

    // Makes the remote control on the message thread.
    jlong MakeRemoteControl (OmbrixObjects* record, jlong moduleID, jobject peer)
    {
        auto* module = ControlNatives::FindModule (record, moduleID);
        if (module == nullptr)
            return 0;
        auto* engine = JavaEngine::GetInstance();
        auto* env = engine != nullptr ? engine->GetJNIEnv() : nullptr;
        auto remote = std::make_unique<OmbrixRemoteControl> (record);
        auto* control = remote.get();
        module->AddOmbrixComponent (OwnedControl (remote.release()));
        if (env != nullptr && peer != nullptr)
        {
            if (jobject global = env->NewGlobalRef (peer))
                BindJavaPeer (control, global);
            SetNativePointer (env, peer, control);
            control->LookUpJavaCallbacks (env, peer);
        }
        return (jlong) control->componentID;
    }

    // How long a Java thread waits for the message thread to make its remote
    // control before it gives up.
    constexpr int creationWaitMs = 10000;

    // Runs the change on the Java object's remote control on the message
    // thread (ControlNatives::ActOnComponent).
    void ChangeRemote (JNIEnv* env, jobject object, std::function<void (OmbrixRemoteControl&)> change)
    {
        ControlNatives::ActOnComponent (env, object,
                                        [] (OmbrixComponent& live) { return dynamic_cast<OmbrixRemoteControl*> (&live) != nullptr; },
                                        [change] (OmbrixComponent& live)
                                        {
                                            if (auto* remote = dynamic_cast<OmbrixRemoteControl*> (&live))
                                                change (*remote);
                                        });
    }
}

jlong Native_OmbrixRemoteControl_CreateRemoteControl (JNIEnv* env, jobject object, jlong moduleID)
{
    auto* record = ControlNatives::RecordOf (env, object);
    if (record == nullptr || ControlNatives::FindModule (record, moduleID) == nullptr)
        return 0;
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr
        && juce::MessageManager::getInstance()->isThisTheMessageThread())
        return MakeRemoteControl (record, moduleID, object);

    // A Java thread never waits on the message-manager lock here: the message
    // thread may itself be inside a call into Java. It makes the control and
    // this thread waits for the answer for a while.
    jobject peer = env->NewGlobalRef (object);
    if (peer == nullptr)
        return 0;
    auto request = std::make_shared<CreationRequest>();
    const bool posted = juce::MessageManager::callAsync ([request, record, moduleID, peer]
    {
        if (! request->abandoned.load() && OmbrixObjects::IsLiveRecord (record))
            request->result = MakeRemoteControl (record, moduleID, peer);
        if (auto* engine = JavaEngine::GetExistingInstance())
            if (auto* messageEnv = engine->GetJNIEnv())
                messageEnv->DeleteGlobalRef (peer);
        request->done.signal();
    });
    if (! posted)
    {
        env->DeleteGlobalRef (peer);
        return 0;
    }
    for (int waited = 0; waited < creationWaitMs; waited += 50)
    {
        if (request->done.wait (50))
            return request->result;
        if (ControlNatives::ExitSignalled (record->exitThread))
        {
            request->abandoned = true;
            juce::Logger::writeToLog ("CreateRemoteControl: given up, the program is shutting down");
            return 0;
        }
    }
    request->abandoned = true;
    if (request->done.wait (0))
        return request->result;
    juce::Logger::writeToLog ("ERROR: CreateRemoteControl: the message thread did not make the remote control in time");
    return 0;
}

// The remote control's texts and target belong to the message thread, which
// learns, binds and paints them: a Java thread reads them under the
// message-manager lock and posts its changes there.

jstring Native_OmbrixRemoteControl_GetControlName (JNIEnv* env, jobject object)
{
    return NewJavaString (env, ControlNatives::ReadLocked<OmbrixRemoteControl> (env, object, juce::String(),
        [] (OmbrixRemoteControl& remote) { return remote.controlName; }));
}

jstring Native_OmbrixRemoteControl_GetModuleName (JNIEnv* env, jobject object)
{
    return NewJavaString (env, ControlNatives::ReadLocked<OmbrixRemoteControl> (env, object, juce::String(),
        [] (OmbrixRemoteControl& remote) { return remote.targetModuleName; }));
}

void Native_OmbrixRemoteControl_Learn (JNIEnv* env, jobject object)
{
    ChangeRemote (env, object, [] (OmbrixRemoteControl& remote)
    {
        if (auto* state = remote.GetLearnState())
            state->ToggleLearning (&remote);
    });
}

void Native_OmbrixRemoteControl_Clear (JNIEnv* env, jobject object)
{
    ChangeRemote (env, object, [] (OmbrixRemoteControl& remote) { remote.ClearTarget(); });
}

jboolean Native_OmbrixRemoteControl_IsLearned (JNIEnv* env, jobject object)
{
    return ControlNatives::ReadLocked<OmbrixRemoteControl> (env, object, false,
               [] (OmbrixRemoteControl& remote) { return remote.IsLearned(); })
               ? JNI_TRUE : JNI_FALSE;
}

jobject Native_OmbrixRemoteControl_GetRemoteControlledControl (JNIEnv* env, jobject object)
{
    return ControlNatives::ReadLocked<OmbrixRemoteControl> (env, object, (jobject) nullptr,
        [env] (OmbrixRemoteControl& remote) -> jobject
        {
            auto* target = remote.FindTargetControl();
            return target != nullptr && target->javaPeer != nullptr ? env->NewLocalRef (target->javaPeer) : nullptr;
        });
}

void Native_OmbrixRemoteControl_SetRemoteControlDisplayName (JNIEnv* env, jobject object, jstring name)
{
    ChangeRemote (env, object, [text = ControlNatives::StringOf (env, name)] (OmbrixRemoteControl& remote)
    {
        remote.SetDisplayName (text);
    });
}
