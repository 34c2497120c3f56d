/*
 * Keeps a link to a control of another module in two forms: a weak reference while that control
 * lives, and the module id with two names for finding it again. SetTarget and RestoreState fill in
 * the stored texts, and FindTargetControl turns them back into a live reference. Deletion of the
 * target drops only the live half and starts a timer that calls FindTargetControl until it
 * succeeds. Java hears of changes through method ids that LookUpJavaCallbacks has to fetch first;
 * until then the notifications do nothing.
 */
#include "runtime/rack/mapping/OmbrixRemoteControl.h"
#include "runtime/rack/mapping/RemoteLearnState.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/OmbrixObjects.h"

OmbrixRemoteControl::OmbrixRemoteControl (OmbrixObjects* record)
    : OmbrixComponent (record, nullptr)
{
    if (auto* state = GetLearnState())
        state->Register (this);
}

OmbrixRemoteControl::~OmbrixRemoteControl()
{
    stopTimer();
    if (auto* state = GetLearnState())
        state->Unregister (this);
    masterReference.clear();
}

RemoteLearnState* OmbrixRemoteControl::GetLearnState() const
{
    auto* rack = CabinetMgr::Of (globals);
    return rack != nullptr ? rack->GetRemoteLearnState() : nullptr;
}

void OmbrixRemoteControl::LookUpJavaCallbacks (JNIEnv* env, jobject object)
{
    if (env == nullptr || object == nullptr)
        return;
    jclass cls = env->GetObjectClass (object);
    const auto find = [env, cls] (const char* name, const char* signature)
    {
        jmethodID method = env->GetMethodID (cls, name, signature);
        // A failed GetMethodID leaves a Java exception pending, and the next lookup must not run
        // with one. The id stays null, and CallJava then skips that callback.
        if (method == nullptr)
            env->ExceptionClear();
        return method;
    };
    setValueMethod = find ("SetValue", "(DZ)V");
    changedMethod = find ("OnRemoteControlChanged", "()V");
    deletingMethod = find ("OnRemoteControlDeleting", "()V");
    env->DeleteLocalRef (cls);
}

void OmbrixRemoteControl::CallJava (jmethodID method)
{
    if (method == nullptr || javaPeer == nullptr)
        return;
    if (auto* engine = JavaEngine::GetInstance())
        engine->CallVoidMethod (javaPeer, method);
}

void OmbrixRemoteControl::NotifyJavaChanged() { CallJava (changedMethod); }
void OmbrixRemoteControl::NotifyJavaDeleting() { CallJava (deletingMethod); }

OmbrixComponent* OmbrixRemoteControl::FindTargetControl()
{
    if (auto* live = target.get())
        return live;
    if (controlName.isEmpty())
        return nullptr;
    auto* rack = CabinetMgr::Of (globals);
    auto* module = rack != nullptr ? rack->FindModuleByID (moduleUniqueID) : nullptr;
    if (module == nullptr)
        return nullptr;
    OmbrixComponent* found = nullptr;
    // The internal name is tried first, and the display name only when that finds nothing.
    if (controlInternalName.isNotEmpty())
        found = module->FindComponentByName (controlInternalName);
    if (found == nullptr)
        found = module->FindComponentByDisplayName (controlName);
    if (found == nullptr)
        return nullptr;
    targetModuleName = module->OmbrixComponent::name.isNotEmpty() ? module->OmbrixComponent::name : module->getName();
    // Both names are taken again from the control found, so a match by display name also renews
    // the stored internal name.
    controlInternalName = found->name;
    controlName = found->displayName;
    target = found;
    found->AddListener (this);
    NotifyJavaChanged();
    return found;
}

void OmbrixRemoteControl::SetTarget (OmbrixComponent* control)
{
    if (control == nullptr || control->component == nullptr)
        return;
    auto* module = dynamic_cast<Module*> (control->ownerModule.get());
    if (module == nullptr)
        return;
    controlName = control->displayName;
    controlInternalName = control->name;
    moduleUniqueID = module->GetModuleIDText();
    // The old listener is removed while target still holds the old pointer. Setting the same
    // control again removes and adds the listener, so it is not registered twice.
    if (auto* old = target.get())
        old->RemoveListener (this);
    target = control;
    control->AddListener (this);
    NotifyJavaChanged();
}

void OmbrixRemoteControl::ClearTarget()
{
    if (auto* state = GetLearnState())
        if (state->IsLearning())
            state->StopLearning();
    if (auto* old = target.get())
        old->RemoveListener (this);
    target = nullptr;
    // With the name empty, FindTargetControl gives up at once and IsLearned is false.
    controlName = {};
    controlInternalName = {};
    moduleUniqueID = {};
}

void OmbrixRemoteControl::ComponentBeingDeleted (OmbrixComponent* control)
{
    if (control == nullptr || control != target.get())
        return;
    // Java is called while target is still set, so a callback that asks for the target gets the
    // held one and starts no new search. The id and names stay for the timer to use.
    NotifyJavaDeleting();
    target = nullptr;
    startTimer (retryMs);
}

void OmbrixRemoteControl::timerCallback()
{
    if (FindTargetControl() != nullptr)
        stopTimer();
}

void OmbrixRemoteControl::SaveState (juce::ValueTree& state)
{
    // The control's own name starts each key, so remote controls with different names can share
    // one tree: "remote1" writes "remote1-controlName".
    state.setProperty (name + "-moduleUniqueID", moduleUniqueID, nullptr);
    state.setProperty (name + "-controlName", controlName, nullptr);
    state.setProperty (name + "-controlInternalName", controlInternalName, nullptr);
    state.setProperty (name + "-remoteDisplayName", remoteDisplayName, nullptr);
}

void OmbrixRemoteControl::RestoreState (juce::ValueTree& state)
{
    moduleUniqueID = state.getProperty (name + "-moduleUniqueID").toString();
    controlName = state.getProperty (name + "-controlName").toString();
    controlInternalName = state.getProperty (name + "-controlInternalName").toString();
    remoteDisplayName = state.getProperty (name + "-remoteDisplayName").toString();
    // Nothing is looked up here: the first try comes after 500 ms, or earlier if FindTargetControl
    // is called.
    if (controlName.isNotEmpty() && moduleUniqueID.isNotEmpty())
        startTimer (retryMs);
}

void OmbrixRemoteControl::ModuleIDChanged (const juce::String& oldID, const juce::String& newID)
{
    if (moduleUniqueID == oldID)
        moduleUniqueID = newID;
}

void OmbrixRemoteControl::SetDisplayName (const juce::String& newName)
{
    if (newName == remoteDisplayName)
        return;
    remoteDisplayName = newName;
    displayName = newName;
    if (auto* live = target.get())
    {
        juce::Rectangle<int> all;
        live->RepaintThreadSafe (all, false);
    }
}
