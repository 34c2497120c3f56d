#pragma once

#include "platform/JuceIncludes.h"
#include "designer/controls/CEditableControl.h"
#include "designer/module/CEditableModule.h"
#include "designer/module/CModuleSourceLink.h"

class CCodeEditor;

//==============================================================================
// Keeps the module source in step with the module under design and its
// controls: every change rewrites, adds or removes exactly the tagged lines it
// concerns, through the code-lines interface, and never records those writes
// for undo. It owns the source-update lock: within a batch a changed control
// is only marked, and the end of the outermost batch rewrites each marked
// control once, or rebuilds the control code in one pass when several
// changed. It listens to the module and its controls and hands itself to
// them as their source link, so that an edit reaches the code document
// directly. Message thread only.
class ModuleSourceSync : public CModuleSourceLink,
                         public CEditableModule::Listener,
                         public CEditableControl::Listener
{
public:
    // What the sync needs of the pane that holds the module source editor.
    class Host
    {
    public:
        virtual ~Host() = default;
        // The module source editor; null while there is none.
        virtual CCodeEditor* GetSyncedSourceEditor() = 0;
        // One indentation unit of that editor.
        virtual juce::String GetSyncedIndentUnit() = 0;
        // True when the class body is indented one level more.
        virtual bool IsSyncedClassBodyIndented() = 0;
        // The sync changed lines of the module source.
        virtual void SyncedSourceChanged() = 0;
        // True while the module file is being written: the background that
        // writing renders rewrites the skin line, which then asks for no
        // parse (a parse would start a background build, which writes the
        // module file again).
        virtual bool IsSyncedModuleRendering() { return false; }
    };

    explicit ModuleSourceSync (Host& host) noexcept;
    ~ModuleSourceSync() override;

    // Follows the module and its controls and becomes their source link;
    // null stops following (the links are cleared). The module must outlive
    // the following: detach before it goes.
    void AttachToModule (CEditableModule* module);
    CEditableModule* GetModule() const noexcept { return followedModule; }

    //==========================================================================
    // Control lines

    // Rewrites one control's generated lines in place, keeping the editor's
    // breakpoints on their lines. Nothing while a project is being opened or
    // without an editor; while the lock is held the control is only marked.
    void OnControlCodeChanged (CEditableControl* control);
    // Writes the declaration and creation lines of a control that joined.
    void AddControlCode (CEditableControl* control);
    // Removes every line tagged with the control's id, wherever it stands.
    void RemoveControlCode (const juce::String& controlUUID);

    //==========================================================================
    // The source-update lock and code-update batches
    void AdjustSourceUpdateLock (bool release, const juce::String& reason) override;
    void EndCodeUpdateBatch (const juce::String& reason) override;
    bool IsSourceUpdateLocked() override;
    int GetSourceUpdateLockCount() override;
    void ControlMarkedForCode (CEditableControl& control) override;
    // A closed project starts outside any batch.
    void ResetSourceUpdateLock() noexcept { lockCount = 0; }

    //==========================================================================
    // Lines and indentation
    int GetControlSourceLine (CEditableControl* control, const juce::String& tag) override;
    // The unit level times, plus one when the class body is indented.
    juce::String GetIndentForLevel (int level) override;
    juce::String GetIndentString() override;
    CCodeEditor* GetModuleCodeEditor() override;

    //==========================================================================
    // The module's notifications
    void ControlAdded (CEditableControl* control, bool flag) override;
    void ControlRemoved (const juce::String& controlUUID) override;
    void PackageNameChanged (const juce::var& value) override;
    void ClassNameChanged (const juce::var& value) override;
    void ModuleWidthChanged (int widthInPixels) override;
    void ManufacturerChanged (const juce::var& value) override;
    void ModuleNameChanged (const juce::var& value) override;
    void ModuleTypeChanged (const juce::var& value) override;
    void ModuleSkinChanged() override;

    // A control's code-relevant notifications.
    void OnControlVariableNameChanged (CEditableControl* control, const juce::var& newValue) override;
    void OnControlNameChanged (CEditableControl* control, const juce::var& newValue) override;
    void OnControlLeftChanged (CEditableControl* control, int left) override;
    void OnControlTopChanged (CEditableControl* control, int top) override;
    void OnControlWidthChanged (CEditableControl* control, int width) override;
    void OnControlHeightChanged (CEditableControl* control, int height) override;
    // A setting's notice rewrites a marked control, except a z-order notice.
    void OnControlMessage (CEditableControl* control, const juce::String& text) override;
    void OnControlSkinChanged (CEditableControl* control, const juce::String& skinId) override;
    void OnCodeChanged (CEditableControl* control) override;

private:
    void FollowControl (CEditableControl* control);
    void LeaveControl (CEditableControl* control);
    bool IsOpeningProject() const;
    void ReplaceTaggedLine (const char* tag, const juce::String& text);
    void UpdatePackageLine();
    void UpdateClassLines();
    void UpdateSuperLine();
    // The followed module's controls that are marked now, in the module's
    // order; read from the marks noted since the last batch's end while they
    // are few, from every control otherwise.
    juce::Array<CEditableControl*> TakeMarkedControls();
    int CountMarkedControls();
    bool IsMarkedListedControl (CEditableControl* control) const;

    Host& host;
    CEditableModule* followedModule = nullptr;
    int lockCount = 0;
    // The controls marked since the last batch's end, each once, so that an
    // edit of one control among thousands ends its batch without walking
    // them all; past a few marks the list gives way to a walk of the module.
    juce::Array<juce::WeakReference<CEditableControl>> marks;
    bool tooManyMarks = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModuleSourceSync)
};
