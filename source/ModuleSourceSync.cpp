/*
 * Turns notices from a designer module and its controls into edits of tagged lines in the editor
 * that the host supplies. A control's notice that matters to the code goes to
 * OnControlCodeChanged, which edits at once or, while lockCount is above zero, only marks the
 * control. The marks gather in marks and tooManyMarks, which AdjustSourceUpdateLock and
 * EndCodeUpdateBatch read when a batch ends. Locks and releases have to pair up, since marked
 * controls wait until the count is back at zero. The editor is asked of the host at each use and
 * not kept, because it can be null.
 */
#include "source/ModuleSourceSync.h"

#include "designer/controls/ControlPropertyKeys.h"
#include "designer/module/CEditorCodeLines.h"
#include "designer/module/ModuleSourceTags.h"
#include "editor/CCodeEditor.h"

namespace ModuleSourceSyncRules
{
    // OnControlMessage compares the whole text, so a z-order notice worded differently would be
    // handled like a setting's notice.
    constexpr const char* zOrderMessage = "Z-Order changed";
    constexpr int controlsPerInitializeMethod = 75;
    // Marks noted one by one before a batch's end walks the module instead.
    constexpr int listedMarks = 8;
}

// Only stores the reference, so the host has to outlive the sync. Nothing is followed until
// AttachToModule gets a module.
ModuleSourceSync::ModuleSourceSync (Host& syncHost) noexcept
    : host (syncHost)
{
}

ModuleSourceSync::~ModuleSourceSync()
{
    // The module and its controls hold pointers to this object as listener and source link, and
    // these would dangle if it went without detaching.
    AttachToModule (nullptr);
}

//==============================================================================
void ModuleSourceSync::AttachToModule (CEditableModule* module)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (followedModule != nullptr)
    {
        followedModule->RemoveListener (this);
        // The link is cleared only while it still points here, so a sync that has taken over the
        // module keeps its own link.
        if (followedModule->GetSourceSync() == this)
            followedModule->SetSourceSync (nullptr);
        for (auto* control : followedModule->GetControls())
            LeaveControl (control);
        // Removed controls are kept for undo and were followed while they were listed, so they
        // have to let go of this sync too.
        for (auto* control : followedModule->GetRemovedControls())
            LeaveControl (control);
    }

    followedModule = module;
    // Emptied before the new controls are followed, because FollowControl adds a mark for a
    // control that is already pending. Clearing later would lose those marks.
    marks.clear();
    tooManyMarks = false;
    if (module == nullptr)
        return;

    module->AddListener (this);
    module->SetSourceSync (this);
    for (auto* control : module->GetControls())
        FollowControl (control);
}

void ModuleSourceSync::FollowControl (CEditableControl* control)
{
    if (control == nullptr)
        return;
    control->AddListener (this);
    control->SetSourceSync (this);
    // A control marked before the sync followed it is found at the batch's end.
    if (control->IsCodeChangePending())
        ControlMarkedForCode (*control);
}

void ModuleSourceSync::LeaveControl (CEditableControl* control)
{
    control->RemoveListener (this);
    if (&control->GetSourceSync() == this)
        control->SetSourceSync (nullptr);
}

bool ModuleSourceSync::IsOpeningProject() const
{
    return followedModule != nullptr && followedModule->IsLoadingProject();
}

//==============================================================================
// Control lines

void ModuleSourceSync::OnControlCodeChanged (CEditableControl* control)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* editor = host.GetSyncedSourceEditor();
    // Comes before the lock check, so a change made while a project opens does not even leave a
    // mark for the batch's end.
    if (control == nullptr || editor == nullptr || IsOpeningProject())
        return;

    // Within a batch the control is only marked; the batch's end rewrites it.
    if (lockCount > 0)
    {
        control->SetSettingChangedPending (true);
        return;
    }

    // The rewrite can change line numbers, so the breakpoints are noted before the first edit and
    // put back after the last one.
    editor->SaveBreakpointAnchors();
    CEditorCodeLines lines (*editor);
    control->UpdateBaseCode (&lines);
    editor->RestoreBreakpointAnchors();
    host.SyncedSourceChanged();
}

// Expects the control to be in the module's list already, since both the count and the
// last-control test below include it. It does not tell the host of the change; ControlAdded does
// that afterwards.
void ModuleSourceSync::AddControlCode (CEditableControl* control)
{
    auto* editor = host.GetSyncedSourceEditor();
    auto* module = followedModule;
    if (control == nullptr || editor == nullptr || module == nullptr || control->IsBackgroundObject())
        return;

    editor->SaveBreakpointAnchors();
    module->GenerateControlDeclaration (control, editor, -1);

    // A control that opens a new InitializeControls method, or the first one,
    // changes the constructor; any other joins the end of the last method.
    const int codeControls = module->CountCodeControls();
    // Looked up after the declaration is written, because lines inserted above the bracket would
    // make an earlier line number stale.
    const int bracket = ModuleSourceTags::Find (*editor, ModuleSourceTags::initBracket);
    // The count includes the new control. With 75 controls to a method, counts of 1, 76 and 151
    // leave remainder 1 and open a method, while 75 and 77 join an existing one.
    const bool opensMethod = codeControls % ModuleSourceSyncRules::controlsPerInitializeMethod == 1;
    // Creation code can be added at the bracket only for the last control in the list. One put
    // back in the middle would end up out of order, so the constructor is written anew.
    if (bracket < 0 || opensMethod || module->GetControls().getLast() != control)
        module->RegenerateConstructorCode (false);
    else
        module->GenerateControlCreationCode (control, editor, bracket);

    editor->RestoreBreakpointAnchors();
}

void ModuleSourceSync::RemoveControlCode (const juce::String& controlUUID)
{
    auto* editor = host.GetSyncedSourceEditor();
    if (editor == nullptr || controlUUID.isEmpty())
        return;

    auto& document = editor->GetDocument();
    // Runs from the last line to the first, so that removing a line does not shift the ones still
    // to be looked at.
    for (int i = document.getNumLines(); --i >= 0;)
        if (auto* line = document.GetLineRecord (i))
            if (line->IsTagged() && line->lineProperties[ControlKeys::lineControlId].toString() == controlUUID)
                document.RemoveLine (i);
}

//==============================================================================
// The source-update lock and code-update batches

void ModuleSourceSync::AdjustSourceUpdateLock (bool release, const juce::String& reason)
{
    JUCE_ASSERT_MESSAGE_THREAD
    juce::ignoreUnused (reason);
    lockCount += release ? -1 : 1;
    // An inner release stops here: going from 2 to 1 writes nothing and leaves the marks for the
    // outer one. The count has to be zero before marks are cleared, or OnControlCodeChanged would
    // mark the controls again instead of rewriting them.
    if (! release || lockCount > 0 || followedModule == nullptr)
        return;

    // The outermost batch ended: every control it marked rewrites its lines
    // once, through the notification that clearing its mark sends.
    // Clearing one mark may take another control out of the module.
    const auto marked = TakeMarkedControls();
    // The list is a copy taken before any mark is cleared, so each control is looked up in the
    // module again before it is used. A lone control needs no lookup, as nothing ran since it was
    // found.
    for (auto* control : marked)
        if (marked.size() == 1 || followedModule->ContainsControl (control))
            control->SetSettingChangedPending (false);
}

void ModuleSourceSync::EndCodeUpdateBatch (const juce::String& reason)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* module = followedModule;
    // One marked control takes the plain release, which rewrites just its lines. Two or more, or a
    // request from the module, call for the full pass, but only at the outermost end.
    const bool rebuildAll = module != nullptr && (CountMarkedControls() > 1 || module->IsFullCodeRegenerationRequested());
    if (! rebuildAll || lockCount > 1)
    {
        AdjustSourceUpdateLock (true, reason);
        return;
    }

    // One pass over the whole control code is cheaper than each marked
    // control rewriting its own lines.
    module->ClearPendingSettingFlags();
    // Releasing also empties the mark list through TakeMarkedControls, so the next batch starts
    // with none. The flags are cleared first so that this release does not rewrite controls the
    // pass below covers.
    AdjustSourceUpdateLock (true, reason);

    auto* editor = host.GetSyncedSourceEditor();
    if (editor != nullptr)
        editor->SaveBreakpointAnchors();
    module->RegenerateConstructorCode (false);
    module->RebuildAutoGeneratedVariables();
    if (editor != nullptr)
        editor->RestoreBreakpointAnchors();

    // Dropped only after the rebuild has met it; left standing, it would force a full pass at the
    // end of every later batch.
    module->RequestFullCodeRegeneration (false);
}

void ModuleSourceSync::ControlMarkedForCode (CEditableControl& control)
{
    if (tooManyMarks)
        return;
    for (auto& mark : marks)
        if (mark.get() == &control)
            return;
    // Eight different controls fit. The ninth empties the list and sets tooManyMarks, after which
    // further marks return at once until the batch's end. Repeated marks of a listed control do
    // not count towards the limit.
    if (marks.size() >= ModuleSourceSyncRules::listedMarks)
    {
        tooManyMarks = true;
        marks.clear();
        return;
    }
    marks.add (&control);
}

// Callers check followedModule first, as it is dereferenced here. A noted mark may be out of date:
// the control may be deleted, which makes the weak reference null, or unmarked, removed or linked
// to another sync since.
bool ModuleSourceSync::IsMarkedListedControl (CEditableControl* control) const
{
    // A control this sync follows is in the module's list or among its
    // removed controls (kept for undo), and only the listed ones count.
    return control != nullptr && control->IsCodeChangePending() && &control->GetSourceSync() == this
           && ! followedModule->GetRemovedControls().contains (control);
}

juce::Array<CEditableControl*> ModuleSourceSync::TakeMarkedControls()
{
    juce::Array<CEditableControl*> marked;
    if (followedModule == nullptr)
        return marked;
    for (auto& mark : marks)
        if (IsMarkedListedControl (mark.get()))
            marked.add (mark.get());
    // Several in the module's order, as a walk of the module finds them.
    if (tooManyMarks || marked.size() > 1)
    {
        // The noted marks stand in the order they were made. With two or more left, the list is
        // built again from the module, which also picks up pending controls that were not noted.
        marked.clearQuick();
        for (auto* control : followedModule->GetControls())
            if (control->IsCodeChangePending())
                marked.add (control);
    }
    marks.clear();
    tooManyMarks = false;
    return marked;
}

// Leaves the marks in place, unlike TakeMarkedControls, because EndCodeUpdateBatch counts them
// before it decides how to release.
int ModuleSourceSync::CountMarkedControls()
{
    if (followedModule == nullptr)
        return 0;
    if (tooManyMarks)
        return followedModule->CountControlsWithPendingCode();
    int count = 0;
    for (auto& mark : marks)
        if (IsMarkedListedControl (mark.get()))
            ++count;
    return count;
}

bool ModuleSourceSync::IsSourceUpdateLocked()
{
    return lockCount > 0;
}

int ModuleSourceSync::GetSourceUpdateLockCount()
{
    return lockCount;
}

//==============================================================================
// Lines and indentation

int ModuleSourceSync::GetControlSourceLine (CEditableControl* control, const juce::String& tag)
{
    auto* editor = host.GetSyncedSourceEditor();
    if (editor == nullptr || control == nullptr)
        return -1;
    return editor->GetDocument().FindTaggedLine (ModuleSourceTags::id, tag, ControlKeys::lineControlId,
                                                 control->GetUUIDString());
}

juce::String ModuleSourceSync::GetIndentForLevel (int level)
{
    const auto unit = host.GetSyncedIndentUnit();
    // Only the level is held at zero or above; the class body's unit is added after that. With a
    // unit of four spaces and an indented body, level 2 gives 12 spaces and level -1 gives 4.
    return juce::String::repeatedString (unit, juce::jmax (0, level) + (host.IsSyncedClassBodyIndented() ? 1 : 0));
}

juce::String ModuleSourceSync::GetIndentString()
{
    return host.GetSyncedIndentUnit();
}

CCodeEditor* ModuleSourceSync::GetModuleCodeEditor()
{
    return host.GetSyncedSourceEditor();
}

//==============================================================================
// Module lines

void ModuleSourceSync::ReplaceTaggedLine (const char* tag, const juce::String& text)
{
    auto* editor = host.GetSyncedSourceEditor();
    if (editor == nullptr)
        return;

    // A source without the tagged line is left as it is; no line is added. The text replaces the
    // whole line, so it has to bring its own indentation.
    const int line = ModuleSourceTags::Find (*editor, tag);
    if (line >= 0)
        editor->GetDocument().ReplaceLine (line, text);
}

void ModuleSourceSync::UpdatePackageLine()
{
    if (followedModule != nullptr)
        ReplaceTaggedLine ("package", followedModule->GetPackageLine());
}

void ModuleSourceSync::UpdateClassLines()
{
    auto* module = followedModule;
    auto* editor = host.GetSyncedSourceEditor();
    if (module == nullptr || editor == nullptr)
        return;

    // The declaration keeps whatever indentation its line has.
    auto keepIndent = [editor] (const char* tag, const juce::String& text)
    {
        const int line = ModuleSourceTags::Find (*editor, tag);
        if (line < 0)
            return;
        auto old = editor->GetDocument().getLine (line);
        // The indent is what trimStart takes off: a line of 11 characters that trims to 7 keeps
        // its first 4.
        const auto indent = old.substring (0, old.length() - old.trimStart().length());
        editor->GetDocument().ReplaceLine (line, indent + text);
    };
    keepIndent ("class declaration", module->GetClassDeclarationLine());
    // A Java constructor bears its class's name, so a rename has to change both lines together.
    keepIndent (ModuleSourceTags::ctorDecl, module->GetConstructorDeclarationLine());
}

void ModuleSourceSync::UpdateSuperLine()
{
    if (followedModule != nullptr)
        ReplaceTaggedLine (ModuleSourceTags::super, followedModule->GetSuperCallLine());
}

//==============================================================================
// The module's notifications

void ModuleSourceSync::ControlAdded (CEditableControl* control, bool flag)
{
    juce::ignoreUnused (flag);
    if (followedModule == nullptr || host.GetSyncedSourceEditor() == nullptr)
        return;

    FollowControl (control);
    if (! IsOpeningProject())
        AddControlCode (control);
    host.SyncedSourceChanged();
}

void ModuleSourceSync::ControlRemoved (const juce::String& controlUUID)
{
    RemoveControlCode (controlUUID);
    host.SyncedSourceChanged();
}

void ModuleSourceSync::PackageNameChanged (const juce::var&)
{
    UpdatePackageLine();
    host.SyncedSourceChanged();
}

void ModuleSourceSync::ClassNameChanged (const juce::var&)
{
    UpdateClassLines();
    host.SyncedSourceChanged();
}

// Width, manufacturer, name and type all reach the source through the one super call, so each
// notice writes that whole line again.
void ModuleSourceSync::ModuleWidthChanged (int)               { UpdateSuperLine(); host.SyncedSourceChanged(); }
void ModuleSourceSync::ManufacturerChanged (const juce::var&) { UpdateSuperLine(); host.SyncedSourceChanged(); }
void ModuleSourceSync::ModuleNameChanged (const juce::var&)   { UpdateSuperLine(); host.SyncedSourceChanged(); }
void ModuleSourceSync::ModuleTypeChanged (const juce::var&)   { UpdateSuperLine(); host.SyncedSourceChanged(); }

void ModuleSourceSync::ModuleSkinChanged()
{
    auto* editor = host.GetSyncedSourceEditor();
    if (followedModule == nullptr || editor == nullptr)
        return;
    followedModule->UpdateModuleSkinLine (editor);
    if (! host.IsSyncedModuleRendering())
        host.SyncedSourceChanged();
}

//==============================================================================
// A control's notifications

void ModuleSourceSync::OnControlVariableNameChanged (CEditableControl* c, const juce::var&) { OnControlCodeChanged (c); }
void ModuleSourceSync::OnControlNameChanged (CEditableControl* c, const juce::var&)         { OnControlCodeChanged (c); }
void ModuleSourceSync::OnControlLeftChanged (CEditableControl* c, int)                      { OnControlCodeChanged (c); }
void ModuleSourceSync::OnControlTopChanged (CEditableControl* c, int)                       { OnControlCodeChanged (c); }
void ModuleSourceSync::OnControlWidthChanged (CEditableControl* c, int)                     { OnControlCodeChanged (c); }
void ModuleSourceSync::OnControlHeightChanged (CEditableControl* c, int)                    { OnControlCodeChanged (c); }
void ModuleSourceSync::OnControlSkinChanged (CEditableControl* c, const juce::String&)      { OnControlCodeChanged (c); }
void ModuleSourceSync::OnCodeChanged (CEditableControl* c)                                  { OnControlCodeChanged (c); }

void ModuleSourceSync::OnControlMessage (CEditableControl* control, const juce::String& text)
{
    // The property notices above go on whether or not the control is marked. A message goes on
    // only for a marked control, so other texts leave the source alone.
    if (control != nullptr && text != ModuleSourceSyncRules::zOrderMessage && control->IsCodeChangePending())
        OnControlCodeChanged (control);
}
