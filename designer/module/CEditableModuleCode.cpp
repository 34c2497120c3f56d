#include "designer/controls/JavaCodeTemplate.h"
#include "designer/module/CEditableModule.h"
#include "designer/module/CEditorCodeLines.h"
#include "designer/module/ModuleSourceTags.h"
#include "editor/CCodeEditor.h"
#include "editor/COmbrixCodeEditorComponent.h"

namespace Tags = ModuleSourceTags;

namespace
{
constexpr int controlsPerInitializeMethod = 75;
}

//==============================================================================
// The source that follows the module: its sync answers, else the services.

void CEditableModule::AdjustSourceUpdateLock (bool release, const juce::String& reason)
{
    if (sourceSync != nullptr)
        sourceSync->AdjustSourceUpdateLock (release, reason);
    else
        CGlobalsClient::AdjustSourceUpdateLock (release, reason);
}

bool CEditableModule::IsSourceUpdateLocked()
{
    return sourceSync != nullptr ? sourceSync->IsSourceUpdateLocked() : CGlobalsClient::IsSourceUpdateLocked();
}

int CEditableModule::GetSourceUpdateLockCount()
{
    return sourceSync != nullptr ? sourceSync->GetSourceUpdateLockCount() : CGlobalsClient::GetSourceUpdateLockCount();
}

juce::String CEditableModule::GetIndentString()
{
    return sourceSync != nullptr ? sourceSync->GetIndentString() : CGlobalsClient::GetIndentString();
}

juce::String CEditableModule::GetIndentForLevel (int level)
{
    return sourceSync != nullptr ? sourceSync->GetIndentForLevel (level) : CGlobalsClient::GetIndentForLevel (level);
}

CCodeEditor* CEditableModule::GetModuleCodeEditor()
{
    return sourceSync != nullptr ? sourceSync->GetModuleCodeEditor() : CGlobalsClient::GetModuleCodeEditor();
}

void CEditableModule::EndCodeUpdateBatch (const juce::String& reason)
{
    if (sourceSync != nullptr)
        sourceSync->EndCodeUpdateBatch (reason);
    else
        AdjustSourceUpdateLock (true, reason);
}

//==============================================================================
CEditableModule::TIndents CEditableModule::MakeIndents()
{
    TIndents indents;
    indents.unit = GetIndentString();
    indents.base = GetCodeEditorIndentClass() ? indents.unit : juce::String();
    indents.level1 = GetIndentForLevel (1);
    return indents;
}

//==============================================================================
// Line templates

juce::String CEditableModule::GetPackageLine() const
{
    const auto package = moduleTree[ModuleKeys::packageName].toString();
    if (package.isEmpty())
        return {};
    return FillJavaTemplate ("package %PACKAGE_NAME%;", { { "%PACKAGE_NAME%", package } });
}

juce::String CEditableModule::GetClassDeclarationLine() const
{
    return FillJavaTemplate ("public class %MODULE_NAME% extends OmbrixModule",
                             { { "%MODULE_NAME%", moduleTree[ModuleKeys::className].toString() } });
}

juce::String CEditableModule::GetConstructorDeclarationLine() const
{
    return FillJavaTemplate ("public %MODULE_NAME%( long moduleID, OmbrixObjects ombrixObjects )",
                             { { "%MODULE_NAME%", moduleTree[ModuleKeys::className].toString() } });
}

juce::String CEditableModule::GetSuperCallLine()
{
    // The name stands in a string literal, so the template fills it escaped:
    // a quote or backslash in the module's name cannot break the class.
    return GetIndentForLevel (1)
         + FillJavaTemplate ("super( moduleID, ombrixObjects, \"%NAME%\", %TYPE%, %WIDTH% );",
                             { { "%NAME%", moduleTree[ModuleKeys::name].toString() },
                               { "%TYPE%", moduleTree[ModuleKeys::moduleType].toString() },
                               { "%WIDTH%", moduleTree[ModuleKeys::widthInches].toString() } });
}

//==============================================================================
// Counting

int CEditableModule::CountCodeControls() const
{
    int count = 0;
    for (auto* control : controls)
        if (! control->IsBackgroundObject())
            ++count;
    return count;
}

int CEditableModule::GetInitializeControlsMethodCount() const
{
    return MethodsFor (CountCodeControls());
}

int CEditableModule::MethodsFor (int codeControls) noexcept
{
    return (codeControls + controlsPerInitializeMethod - 1) / controlsPerInitializeMethod;
}

//==============================================================================
// The constructor block

void CEditableModule::GenerateConstructorCode (CCodeEditor* editor, int startLine)
{
    if (editor == nullptr)
        return;

    const auto indents = MakeIndents();
    int at = startLine > 0 ? startLine : -1;

    auto add = [&] (const juce::String& text, const juce::ValueTree& tag)
    {
        editor->InsertLine (text, at, true, tag);
        if (at > 0)
            ++at;
    };

    add (indents.base + "@SuppressWarnings(\"this-escape\") ", Tags::Make (Tags::ctor));
    add (indents.base + GetConstructorDeclarationLine(), Tags::Make (Tags::ctorDecl));
    add (indents.base + "{", {});
    add (GetSuperCallLine(), Tags::Make (Tags::super));
    add ({}, Tags::Make (Tags::ctorInitStart));

    // Counted once for the calls and the methods: each count reads every
    // control's tree, and a big module's trees are far apart in memory.
    const int codeControls = CountCodeControls();
    const int methods = MethodsFor (codeControls);
    for (int k = 1; k <= methods; ++k)
        add (indents.level1 + "InitializeControls" + (k == 1 ? juce::String() : juce::String (k)) + "();", {});

    add ({}, Tags::Make (Tags::ctorInitEnd));
    add (indents.base + "}", Tags::Make (Tags::ctorEnd));
    add ({}, {});

    UpdateModuleSkinLine (editor);

    int anchor = Tags::Find (*editor, Tags::moduleSetSkin);
    if (anchor < 0)
        anchor = Tags::Find (*editor, Tags::ctorEnd);
    if (anchor >= 0)
        editor->InsertLine (indents.level1 + (IsBypassable() ? "canBeBypassed = true;" : "canBeBypassed = false;"),
                            anchor, true, Tags::Make (Tags::bypassStatement));

    GenerateInitializeControlsCode (editor, codeControls);
}

void CEditableModule::UpdateModuleSkinLine (CCodeEditor* editor)
{
    if (editor == nullptr)
        return;

    const auto skinText = moduleTree[ModuleKeys::skinID].toString();
    // The statement is written into the constructor and stays there (the
    // constructor is rewritten whole): a module without one is not searched
    // through all its controls' lines, which follow the constructor.
    const int endLine = Tags::Find (*editor, Tags::ctorEnd);
    const int skinLine = Tags::Find (*editor, Tags::moduleSetSkin, endLine);
    auto& document = editor->GetDocument();

    if (skinText.isNotEmpty())
    {
        const auto text = GetIndentForLevel (1)
                        + FillJavaTemplate ("SetSkin( \"%SKIN_NAME%\" );", { { "%SKIN_NAME%", skinText } });
        if (skinLine >= 0)
            document.ReplaceLine (skinLine, text);
        else if (endLine >= 0)
        {
            editor->InsertLine (text, endLine, true, Tags::Make (Tags::moduleSetSkin));
            editor->InsertLine ({}, endLine + 1, true, {});
        }
        return;
    }

    if (skinLine < 0)
        return;

    document.RemoveLine (skinLine);
    // The empty line written with the statement goes with it, never the
    // constructor's closing line.
    if (auto* next = document.GetLineRecord (skinLine))
        if (! next->IsTagged() && next->lineLengthWithoutNewLines == 0)
            document.RemoveLine (skinLine);
}

void CEditableModule::RegenerateConstructorCode (bool keepBreakpoints)
{
    auto* editor = GetModuleCodeEditor();
    if (editor == nullptr || IsSourceUpdateLocked())
        return;

    if (keepBreakpoints)
        editor->SaveBreakpointAnchors();

    const int d = Tags::Find (*editor, Tags::ctor);
    const int e = Tags::Find (*editor, Tags::initEnd);
    const int f = e >= d ? e : Tags::Find (*editor, Tags::ctorEnd);

    if (d > 0 && f > 0 && f >= d)
    {
        auto& document = editor->GetDocument();
        document.RemoveLines (d, juce::jmin (f + 1, document.getNumLines() - 1));
        // Written apart and put in at once: written in place, every line of
        // a module of many controls would move all the lines after it.
        CCodeEditor block (GetGlobalsServer());
        if (auto* view = block.GetEditorComponent())
            view->StopFollowingDocument();
        GenerateConstructorCode (&block, -1);
        if (! document.InsertLinesOf (block.GetDocument(), d))
            GenerateConstructorCode (editor, d);
        SetConstructorCodeStale (false);
    }

    if (keepBreakpoints)
        editor->RestoreBreakpointAnchors();
}

//==============================================================================
// Controls

bool CEditableModule::GenerateControlDeclaration (CEditableControl* control, CCodeEditor* editor, int line)
{
    if (control == nullptr || editor == nullptr)
        return false;

    if (line < 0)
    {
        const int marker = Tags::Find (*editor, Tags::variablesStart);
        if (marker < 0)
            return false;
        line = marker + 1;
    }
    if (line <= 0 || control->GetJavaClassName().isEmpty() || control->IsBackgroundObject())
        return false;

    auto text = control->GetVariableDeclarationLine (MakeIndents().base);
    if (text.isEmpty())
        return false;

    editor->InsertLine (std::move (text), line, true, control->MakeLineProperties (ControlLineTags::declaration));
    return true;
}

void CEditableModule::GenerateControlDeclarations (CCodeEditor* editor, int firstLine)
{
    // The declarations stand in the order of each going in directly below
    // the marker, the last control's first. They are written in that order
    // one after the other, rather than each in front of all the others,
    // which would move every line written so far once per control.
    int line = firstLine;
    for (int i = controls.size(); --i >= 0;)
        if (GenerateControlDeclaration (controls.getUnchecked (i), editor, line))
            ++line;
}

int CEditableModule::GenerateControlCreationCode (CEditableControl* control, CCodeEditor* editor, int line)
{
    return GenerateControlCreationCode (control, editor, line, GetIndentForLevel (1));
}

int CEditableModule::GenerateControlCreationCode (CEditableControl* control, CCodeEditor* editor, int line,
                                                  const juce::String& level1)
{
    if (control == nullptr || editor == nullptr || control->GetJavaClassName().isEmpty()
        || control->IsBackgroundObject() || line < 0)
        return line;

    // Each line is made after its indent in one text, which the editor takes.
    auto add = [&] (juce::String text, const TLineTag& tag)
    {
        editor->InsertLine (std::move (text), line++, true, control->MakeLineProperties (tag));
    };

    add ({}, ControlLineTags::blankLine);
    add (level1 + control->GetDeclarationTemplate(), ControlLineTags::newLine);
    add (control->GetAddComponentLine (level1), ControlLineTags::addComponent);
    add (control->GetWantsMouseNotificationsLine (level1), ControlLineTags::mouse);
    if (control->IsHighResolution())
        add (control->GetHighDensityLine (level1), ControlLineTags::highDensity);
    if (control->HasSetPositionCode())
        add (control->GetSetPositionLine (level1), ControlLineTags::position);
    if (control->HasSetSizeCode())
        InsertControlSizeLine (control, editor, line++, level1);
    if (InsertControlSkinLine (control, editor, line, level1))
        ++line;

    CEditorCodeLines lines (*editor);
    return control->InsertInitCode (&lines, line);
}

void CEditableModule::InsertControlSizeLine (CEditableControl* control, CCodeEditor* editor, int line,
                                             const juce::String& level1)
{
    if (control == nullptr || editor == nullptr)
        return;
    editor->InsertLine (control->GetSetSizeLine (level1), line, true, control->MakeLineProperties (ControlLineTags::size));
}

bool CEditableModule::InsertControlSkinLine (CEditableControl* control, CCodeEditor* editor, int line,
                                             const juce::String& level1)
{
    if (control == nullptr || editor == nullptr || ! control->HasSkins())
        return false;
    // A control wearing the default skin still has the line, holding only
    // its indent, where an update writes the skin's name.
    auto text = control->GetSetSkinLine (level1);
    editor->InsertLine (text.isEmpty() ? level1 : std::move (text), line, true,
                        control->MakeLineProperties (ControlLineTags::skin));
    return true;
}

//==============================================================================
// The InitializeControls methods

void CEditableModule::GenerateInitializeControlsCode (CCodeEditor* editor)
{
    GenerateInitializeControlsCode (editor, CountCodeControls());
}

void CEditableModule::GenerateInitializeControlsCode (CCodeEditor* editor, int codeControls)
{
    if (editor == nullptr || IsSourceUpdateLocked() || codeControls == 0)
        return;

    const int e = Tags::Find (*editor, Tags::ctorEnd);
    if (e < 0)
        return;

    const auto base = MakeIndents().base;
    const auto level1 = GetIndentForLevel (1);
    editor->InsertLine ({}, e + 1, true, Tags::Make (Tags::initStart));
    int t = e + 2;

    const int methods = MethodsFor (codeControls);
    int next = 0;
    for (int c = 0; c < methods; ++c)
    {
        const auto name = "InitializeControls" + (c == 0 ? juce::String() : juce::String (c + 1));
        editor->InsertLine (base + "void " + name + "()", t++, true, {});
        editor->InsertLine (base + "{", t++, true, {});

        for (int counted = 0; next < controls.size() && counted < controlsPerInitializeMethod; ++next)
        {
            auto* control = controls.getUnchecked (next);
            if (control->IsBackgroundObject())
                continue;
            t = GenerateControlCreationCode (control, editor, t, level1);
            ++counted;
        }

        juce::ValueTree bracket;
        if (c == methods - 1)
        {
            bracket = juce::ValueTree (juce::Identifier (name));
            bracket.setProperty (Tags::id, Tags::initBracket, nullptr);
        }
        editor->InsertLine (base + "}", t++, true, bracket);
        editor->InsertLine ({}, t++, true, {});
    }

    editor->InsertLine ({}, t, true, Tags::Make (Tags::initEnd));
}

void CEditableModule::RebuildAutoGeneratedVariables()
{
    auto* editor = GetModuleCodeEditor();
    if (editor == nullptr)
        return;

    const int a = Tags::Find (*editor, Tags::variablesStart);
    const int b = Tags::Find (*editor, Tags::variablesEnd);
    if (a == -1 || b - 1 <= 0)
        return;

    if (b > a + 1)
        editor->GetDocument().RemoveLines (a + 1, b - 1);

    GenerateControlDeclarations (editor, a + 1);
}
