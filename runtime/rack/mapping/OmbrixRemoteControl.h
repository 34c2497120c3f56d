#pragma once

#include "runtime/controls/base/OmbrixComponent.h"

class RemoteLearnState;

// An invisible control that a Java module makes for itself to drive one
// control of another module, its target. It is bound by a click while it
// learns, or by its saved state, and keeps the target by the module's unique
// id and the control's names: when the target goes, it looks for it again
// every 500 ms until a module with that id holding that control is back.
// Message thread, except the Java callbacks, which run on the thread that
// caused them.
class OmbrixRemoteControl : public OmbrixComponent,
                            public OmbrixComponentListener,
                            public juce::Timer
{
public:
    explicit OmbrixRemoteControl (OmbrixObjects* objects);
    ~OmbrixRemoteControl() override;

    // Looks the Java callbacks up on the peer (calling thread's JNI).
    void LookUpJavaCallbacks (JNIEnv* env, jobject object);

    // The live target, looked up by the stored names when none is held.
    OmbrixComponent* FindTargetControl();
    void SetTarget (OmbrixComponent* control);
    void ClearTarget();
    void NotifyJavaChanged();
    void NotifyJavaDeleting();
    bool IsLearned() const { return moduleUniqueID.isNotEmpty() && controlName.isNotEmpty(); }

    bool SavesState() override { return true; }
    void SaveState (juce::ValueTree& state) override;
    void RestoreState (juce::ValueTree& state) override;
    void ModuleIDChanged (const juce::String& oldID, const juce::String& newID) override;
    void SetDisplayName (const juce::String& newName) override;

    void ComponentBeingDeleted (OmbrixComponent* control) override;
    void timerCallback() override;

    RemoteLearnState* GetLearnState() const;

    jmethodID setValueMethod = nullptr;
    jmethodID changedMethod = nullptr;
    jmethodID deletingMethod = nullptr;
    juce::String moduleUniqueID;
    juce::String controlName;
    juce::String controlInternalName;
    juce::String targetModuleName;
    juce::WeakReference<OmbrixComponent> target;
    juce::String remoteDisplayName;

    static constexpr int retryMs = 500;

private:
    void CallJava (jmethodID method);

    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixRemoteControl)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OmbrixRemoteControl)
};
