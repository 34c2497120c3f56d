/*
 * Turns notifications from the module and its controls into edits of the module source editor.
 * Control changes run through OnControlCodeChanged, additions and removals through AddControlCode
 * and RemoveControlCode, and the module's own lines are found by tag and replaced. While
 * sourceUpdateLockCount is above zero, control changes are only marked, and AdjustSourceUpdateLock
 * works them off when the count returns to zero. Most handlers end by restarting the parse timer,
 * so a burst of changes leads to a parse after the last one.
 */
#include "source/CSourcePane.h"

#include "designer/module/CEditorCodeLines.h"
#include "designer/module/ModuleKeys.h"
#include "designer/module/ModuleSourceTags.h"

// Keeping the module source in step with the module and its controls: every
// change rewrites, adds or removes exactly the tagged lines it concerns, and
// never records those writes for undo.

namespace SourcePaneSync
{
    // Line property that ties a tagged line to its control's UUID; RemoveControlCode and
    // GetControlSourceLine both match on it.
    const juce::Identifier controlIdKey ("Control ID");
    constexpr const char* zOrderMessage = "Z-Order changed";
    constexpr const char* mainSourceFileName = "main source file";
    constexpr int controlsPerInitializeMethod = 75;
}

//==============================================================================
void CSourcePane::AttachToModule (CEditableModule* module)
{
    // The old module is let go completely before the new one is taken, including controls already
    // removed from it, since ControlRemoved does not unsubscribe from them. Passing null therefore
    // just detaches the pane.
    if (watchedModule != nullptr)
    {
        watchedModule->RemoveListener (this);
        for (auto* control : watchedModule->GetControls())
            control->RemoveListener (this);
        for (auto* control : watchedModule->GetRemovedControls())
            control->RemoveListener (this);
    }

    watchedModule = module;
    if (module == nullptr)
        return;

    module->AddListener (this);
    for (auto* control : module->GetControls())
        WatchControl (control);
}

void CSourcePane::WatchControl (CEditableControl* control)
{
    if (control != nullptr)
        control->AddListener (this);
}

CEditableModule* CSourcePane::GetFollowedModule() const
{
    // The module the controller answers is the one followed; a pane built
    // without a controller follows the module it was given.
    if (auto* server = GetGlobalsServer())
        if (auto* module = server->GetModule())
            return module;
    return watchedModule;
}

bool CSourcePane::IsOpeningProject() const
{
    // With no module to follow the answer is false, so callers still need their own null test.
    auto* module = GetFollowedModule();
    return module != nullptr && module->IsLoadingProject();
}

//==============================================================================
// Control lines

void CSourcePane::OnControlCodeChanged (CEditableControl* control)
{
    auto* editor = GetModuleSourceEditor();
    if (control == nullptr || editor == nullptr || IsOpeningProject())
        return;

    // Within a batch the control is only marked; the batch's end rewrites it.
    if (sourceUpdateLockCount > 0)
    {
        control->SetSettingChangedPending (true);
        return;
    }

    // The breakpoint anchors are saved before the lines change and restored afterwards; any
    // further edit of the source belongs between these two calls.
    editor->SaveBreakpointAnchors();
    CEditorCodeLines lines (*editor);
    control->UpdateBaseCode (&lines);
    editor->RestoreBreakpointAnchors();
    RestartParseTimer();
}

void CSourcePane::AddControlCode (CEditableControl* control)
{
    auto* editor = GetModuleSourceEditor();
    auto* module = GetFollowedModule();
    if (control == nullptr || editor == nullptr || module == nullptr || control->IsBackgroundObject())
        return;

    editor->SaveBreakpointAnchors();
    module->GenerateControlDeclaration (control, editor, -1);

    // A control that opens a new InitializeControls method, or the first one,
    // changes the constructor; any other joins the end of the last method.
    const int codeControls = module->CountCodeControls();
    const int bracket = ModuleSourceTags::Find (*editor, ModuleSourceTags::initBracket);
    // Counts of 1, 76 and 151 leave a remainder of 1 and so start a method, while 75 leaves 0 and
    // 77 leaves 2 and both join an existing one.
    const bool opensMethod = codeControls % SourcePaneSync::controlsPerInitializeMethod == 1;
    // Besides a new method, two cases need the whole constructor: no bracket line was found to
    // insert at, or the control is not the last in the module's list, so that appending its code
    // would break the list's order.
    if (bracket < 0 || opensMethod || module->GetControls().getLast() != control)
        module->RegenerateConstructorCode (false);
    else
        module->GenerateControlCreationCode (control, editor, bracket);

    editor->RestoreBreakpointAnchors();
}

void CSourcePane::RemoveControlCode (const juce::String& controlUUID)
{
    auto* editor = GetModuleSourceEditor();
    // The empty UUID must be turned away here: a tagged line without a control id reads as an
    // empty string and would match it, so lines belonging to no control would be removed.
    if (editor == nullptr || controlUUID.isEmpty())
        return;

    auto& document = editor->GetDocument();
    // Walks from the last line up, because removing line i shifts only the lines after it and
    // leaves the indexes still to be visited valid.
    for (int i = document.getNumLines(); --i >= 0;)
        if (auto* line = document.GetLineRecord (i))
            if (line->IsTagged() && line->lineProperties[SourcePaneSync::controlIdKey].toString() == controlUUID)
                document.RemoveLine (i);
}

//==============================================================================
// Module lines

void CSourcePane::ReplaceTaggedLine (const char* tag, const juce::String& text)
{
    auto* editor = GetModuleSourceEditor();
    if (editor == nullptr)
        return;

    // A tag that is not found gives a negative line and nothing is written, so a line missing from
    // the source is not created anew.
    const int line = ModuleSourceTags::Find (*editor, tag);
    if (line >= 0)
        editor->GetDocument().ReplaceLine (line, text);
}

void CSourcePane::UpdatePackageLine()
{
    if (auto* module = GetFollowedModule())
        ReplaceTaggedLine ("package", module->GetPackageLine());
}

void CSourcePane::UpdateClassLines()
{
    auto* module = GetFollowedModule();
    auto* editor = GetModuleSourceEditor();
    if (module == nullptr || editor == nullptr)
        return;

    // The declaration keeps whatever indentation its line has.
    auto keepIndent = [editor] (const char* tag, const juce::String& text)
    {
        const int line = ModuleSourceTags::Find (*editor, tag);
        if (line < 0)
            return;
        auto old = editor->GetDocument().getLine (line);
        // The indent is the length lost by trimming the start: for "    public class A" that is 18
        // - 14 = 4, so the first four characters are kept, be they spaces or tabs.
        const auto indent = old.substring (0, old.length() - old.trimStart().length());
        editor->GetDocument().ReplaceLine (line, indent + text);
    };
    // The constructor is declared under the class's name, so both lines have to change together.
    keepIndent ("class declaration", module->GetClassDeclarationLine());
    keepIndent (ModuleSourceTags::ctorDecl, module->GetConstructorDeclarationLine());
}

void CSourcePane::UpdateSuperLine()
{
    if (auto* module = GetFollowedModule())
        ReplaceTaggedLine (ModuleSourceTags::super, module->GetSuperCallLine());
}

//==============================================================================
// The module's notifications

void CSourcePane::ControlAdded (CEditableControl* control, bool flag)
{
    juce::ignoreUnused (flag);
    if (GetFollowedModule() == nullptr || GetModuleSourceEditor() == nullptr)
        return;

    // The control is watched even while a project is opening, so that its later changes are heard;
    // only the code generation is left out then.
    WatchControl (control);
    if (! IsOpeningProject())
        AddControlCode (control);
    RestartParseTimer();
}

// Only the UUID is needed, as the lines carry it themselves; the control object is not touched.
void CSourcePane::ControlRemoved (const juce::String& controlUUID)
{
    RemoveControlCode (controlUUID);
    RestartParseTimer();
}

void CSourcePane::PackageNameChanged (const juce::var&)
{
    UpdatePackageLine();
    RestartParseTimer();
}

void CSourcePane::ClassNameChanged (const juce::var&)
{
    UpdateClassLines();
    RestartParseTimer();
}

// Width, manufacturer, name and type all lead to the same super call line, so each of these four
// changes rewrites that one line.
void CSourcePane::ModuleWidthChanged (int)          { UpdateSuperLine(); RestartParseTimer(); }
void CSourcePane::ManufacturerChanged (const juce::var&) { UpdateSuperLine(); RestartParseTimer(); }
void CSourcePane::ModuleNameChanged (const juce::var&)   { UpdateSuperLine(); RestartParseTimer(); }
void CSourcePane::ModuleTypeChanged (const juce::var&)   { UpdateSuperLine(); RestartParseTimer(); }

void CSourcePane::ModuleSkinChanged()
{
    auto* module = GetFollowedModule();
    auto* editor = GetModuleSourceEditor();
    if (module == nullptr || editor == nullptr)
        return;
    module->UpdateModuleSkinLine (editor);
    RestartParseTimer();
}

void CSourcePane::ProjectFilesStoring()
{
    // Saving writes the exported sources; the tabs must not take that as an
    // outside change.
    const auto now = juce::Time::currentTimeMillis();
    for (auto* editor : editorTabs)
    {
        // Watching stays suspended and the timer stopped until ProjectFilesStored runs, so the two
        // notifications have to come as a pair.
        editor->watchingSuspended = true;
        editor->stopTimer();
        editor->lastKnownModificationTime = now;
    }
}

void CSourcePane::ProjectFilesStored()
{
    const auto now = juce::Time::currentTimeMillis();
    for (auto* editor : editorTabs)
    {
        // Stamped again because the files were written after the first stamp; the suspension is
        // lifted last, when the new time is already in place.
        editor->lastKnownModificationTime = now;
        // Only a tab that watches a file gets its one-second timer back; an empty path or a
        // directory leaves it stopped.
        if (editor->watchedFile.isNotEmpty() && ! juce::File (editor->watchedFile).isDirectory())
            editor->startTimer (1000);
        editor->watchingSuspended = false;
    }
}

//==============================================================================
// A control's notifications

void CSourcePane::OnControlVariableNameChanged (CEditableControl* c, const juce::var&) { OnControlCodeChanged (c); }
void CSourcePane::OnControlNameChanged (CEditableControl* c, const juce::var&)         { OnControlCodeChanged (c); }
void CSourcePane::OnControlLeftChanged (CEditableControl* c, int)                      { OnControlCodeChanged (c); }
void CSourcePane::OnControlTopChanged (CEditableControl* c, int)                       { OnControlCodeChanged (c); }
void CSourcePane::OnControlWidthChanged (CEditableControl* c, int)                     { OnControlCodeChanged (c); }
void CSourcePane::OnControlHeightChanged (CEditableControl* c, int)                    { OnControlCodeChanged (c); }
void CSourcePane::OnControlSkinChanged (CEditableControl* c, const juce::String&)      { OnControlCodeChanged (c); }
void CSourcePane::OnCodeChanged (CEditableControl* c)                                  { OnControlCodeChanged (c); }

void CSourcePane::OnControlMessage (CEditableControl* control, const juce::String& text)
{
    // A change of stacking order alone leaves the source as it is, and other messages count only
    // while the control has a code change pending.
    if (control != nullptr && text != SourcePaneSync::zOrderMessage && control->IsCodeChangePending())
        OnControlCodeChanged (control);
}

//==============================================================================
// Services

juce::String CSourcePane::GetIndentString()
{
    auto* editor = GetModuleSourceEditor();
    // Falls back to a tab when there is no editor to ask. Otherwise the unit is as many spaces as
    // the tab size, such as four for a size of 4.
    if (editor == nullptr || editor->GetEditorComponent() == nullptr
        || ! editor->GetEditorComponent()->areSpacesInsertedForTabs())
        return "\t";
    return juce::String::repeatedString (" ", juce::jmax (0, editor->GetCodeEditorTabSize()));
}

juce::String CSourcePane::GetIndentForLevel (int level)
{
    const auto unit = GetIndentString();
    auto* server = GetGlobalsServer();
    // The globals service's setting takes precedence; the pane's own bIndentClass counts only
    // without a service.
    const bool indentClass = server != nullptr ? server->GetCodeEditorIndentClass() : bIndentClass;
    // With class indentation on, level 1 gives two units and level 0 gives one. A negative level
    // is treated as 0.
    return juce::String::repeatedString (unit, juce::jmax (0, level) + (indentClass ? 1 : 0));
}

void CSourcePane::SetSourceLineProperties (const juce::ValueTree& moduleCode)
{
    auto* editor = GetModuleSourceEditor();
    if (editor == nullptr)
        return;

    // The text has to be in place before the line info is read, because that info describes the
    // lines of this text. Without a valid info node only the text is replaced.
    editor->ReplaceAllText (moduleCode[ModuleKeys::moduleSource].toString(), false);
    const auto lineInfo = moduleCode.getChildWithName (ModuleKeys::lineProperties);
    if (lineInfo.isValid())
        editor->GetDocument().ReadLineInfo (lineInfo);
}

void CSourcePane::RestoreSourceFileBreakpoints (const juce::String& tabName, const juce::ValueTree& tree)
{
    // Breakpoints are restored only under the main source file's name, and they go to the first
    // tab; other tab names are ignored.
    if (! editorTabs.isEmpty() && tabName == SourcePaneSync::mainSourceFileName)
        editorTabs.getFirst()->RestoreBreakpoints (tree);
}

int CSourcePane::GetControlSourceLine (CEditableControl* control, const juce::String& tag)
{
    auto* editor = GetModuleSourceEditor();
    if (editor == nullptr || control == nullptr)
        return -1;
    // Both the tag and the UUID must match, since one control can own several tagged lines.
    // Without an editor or a control the answer is -1.
    return editor->GetDocument().FindTaggedLine (ModuleSourceTags::id, tag, SourcePaneSync::controlIdKey,
                                                 control->GetUUIDString());
}

void CSourcePane::AdjustSourceUpdateLock (bool release, const juce::String& reason)
{
    juce::ignoreUnused (reason);
    // Batches nest: two begun and two ended take the count through 1, 2, 1, 0, and only the step
    // to 0 goes on to the rewriting below. Each begin needs exactly one release.
    sourceUpdateLockCount += release ? -1 : 1;
    if (! release || sourceUpdateLockCount > 0)
        return;

    // The outermost batch ended: every control it marked rewrites its lines
    // once, through the notification that clearing its mark sends.
    if (auto* module = GetFollowedModule())
    {
        // The marked controls are gathered first because clearing a mark sends notifications,
        // which may change the module's list during the loop. ContainsControl is asked again
        // before each one for the same reason. The count is already 0 here, so
        // OnControlCodeChanged rewrites instead of marking once more.
        juce::Array<CEditableControl*> pending;
        for (auto* control : module->GetControls())
            if (control->IsCodeChangePending())
                pending.add (control);
        for (auto* control : pending)
            if (module->ContainsControl (control))
                control->SetSettingChangedPending (false);
    }
}

bool CSourcePane::IsSourceUpdateLocked()
{
    return sourceUpdateLockCount > 0;
}

int CSourcePane::GetSourceUpdateLockCount()
{
    return sourceUpdateLockCount;
}

// Which editor changed does not matter here: the timer chooses when it fires, taking the active
// editor or else the module source.
void CSourcePane::SourceTextChanged (CCodeEditor* editor)
{
    juce::ignoreUnused (editor);
    RestartParseTimer();
}
