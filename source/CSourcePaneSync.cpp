#include "source/CSourcePane.h"

//==============================================================================
// Keeping the module source in step with the module and its controls.

void CSourcePane::OnProjectLoaded()
{
    bProjectLoaded = true;
}

void CSourcePane::OnControlCodeChanged (CEditableControl* control)
{
    juce::ignoreUnused (control);
}

void CSourcePane::AddControlCode (CEditableControl* control)
{
    juce::ignoreUnused (control);
}

void CSourcePane::RemoveControlCode (const juce::String& controlUUID)
{
    juce::ignoreUnused (controlUUID);
}

void CSourcePane::UpdateModuleDeclarationLines() {}
void CSourcePane::ReindentModuleSource() {}

void CSourcePane::AttachToModule (CEditableModule* module)
{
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
    if (control == nullptr)
        return;
    control->AddListener (this);
}

//==============================================================================
void CSourcePane::ControlAdded (CEditableControl* control, bool flag)
{
    juce::ignoreUnused (flag);
    WatchControl (control);
}

void CSourcePane::ControlRemoved (const juce::String& controlUUID) { RemoveControlCode (controlUUID); }
void CSourcePane::PackageNameChanged (const juce::var&) { UpdateModuleDeclarationLines(); }
void CSourcePane::ClassNameChanged (const juce::var&) { UpdateModuleDeclarationLines(); }
void CSourcePane::ModuleWidthChanged (int) { UpdateModuleDeclarationLines(); }
void CSourcePane::ManufacturerChanged (const juce::var&) { UpdateModuleDeclarationLines(); }
void CSourcePane::ModuleNameChanged (const juce::var&) { UpdateModuleDeclarationLines(); }
void CSourcePane::ModuleTypeChanged (const juce::var&) { UpdateModuleDeclarationLines(); }
void CSourcePane::ModuleSkinChanged() { UpdateModuleDeclarationLines(); }

void CSourcePane::OnControlVariableNameChanged (CEditableControl* c, const juce::var&) { OnControlCodeChanged (c); }
void CSourcePane::OnControlNameChanged (CEditableControl* c, const juce::var&) { OnControlCodeChanged (c); }
void CSourcePane::OnControlLeftChanged (CEditableControl* c, int) { OnControlCodeChanged (c); }
void CSourcePane::OnControlTopChanged (CEditableControl* c, int) { OnControlCodeChanged (c); }
void CSourcePane::OnControlWidthChanged (CEditableControl* c, int) { OnControlCodeChanged (c); }
void CSourcePane::OnControlHeightChanged (CEditableControl* c, int) { OnControlCodeChanged (c); }
void CSourcePane::OnControlMessage (CEditableControl* c, const juce::String&) { OnControlCodeChanged (c); }
void CSourcePane::OnControlSkinChanged (CEditableControl* c, const juce::String&) { OnControlCodeChanged (c); }
void CSourcePane::OnCodeChanged (CEditableControl* c) { OnControlCodeChanged (c); }

void CSourcePane::SourceTextChanged (CCodeEditor* editor)
{
    juce::ignoreUnused (editor);
}

//==============================================================================
juce::String CSourcePane::GetIndentString()
{
    auto* editor = GetModuleSourceEditor();
    if (editor == nullptr || editor->GetCodeEditorUsesTabs())
        return "\t";
    return juce::String::repeatedString (" ", editor->GetCodeEditorTabSize());
}

juce::String CSourcePane::GetIndentForLevel (int level)
{
    return juce::String::repeatedString (GetIndentString(), juce::jmax (0, level) + (bIndentClass ? 1 : 0));
}

void CSourcePane::SetSourceLineProperties (const juce::ValueTree& moduleCode)
{
    if (auto* editor = GetModuleSourceEditor())
        editor->document.ReadLineInfo (moduleCode);
}

int CSourcePane::GetControlSourceLine (CEditableControl* control, const juce::String& tag)
{
    auto* editor = GetModuleSourceEditor();
    if (editor == nullptr || control == nullptr)
        return -1;
    return editor->document.FindTaggedLine ("ID", tag, "Control ID", control->GetUUID().toString());
}

void CSourcePane::SetCodeEditorUsesTabs (bool usesTabs, bool convert)
{
    juce::ignoreUnused (convert);
    bEditorsUseTabs = usesTabs;
}

void CSourcePane::SetCodeEditorTabSize (int tabSize, bool convert)
{
    juce::ignoreUnused (convert);
    for (auto* editor : editorTabs)
        editor->document.SetTabSize (tabSize);
}

void CSourcePane::SetCodeEditorIndentClass (bool indentClass, bool reformat)
{
    juce::ignoreUnused (reformat);
    bIndentClass = indentClass;
}
