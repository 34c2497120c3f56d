#pragma once

#include "services/CEmptyGlobalsServer.h"
#include "designer/controls/CControlCodeLines.h"
#include "designer/controls/JavaCodeTemplate.h"
#include "designer/module/CEditableModule.h"
#include "editor/CCodeEditor.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

// What the module document's tests need of the services: a real module code
// editor, the indentation settings, the auto-import preference and the export
// path, the source-update lock, an undo manager, and the exported-source
// writer that the project round trip owns (regenerate with markers, CR LF,
// nothing written when the file holds the same text). Output-pane lines are
// recorded.
class TModuleServices : public CEmptyGlobalsServer
{
public:
    CCodeEditor* moduleEditor = nullptr;
    CEditableModule* module = nullptr;
    bool useTabs = true;
    int tabSize = 3;
    bool indentClass = false;
    bool autoImport = false;
    bool sourceLocked = false;
    juce::String exportPath;
    juce::StringArray outputLines;
    int sourceWrites = 0;
    juce::UndoManager designerUndo;

    TModuleServices() { undoManager = &designerUndo; }

    CCodeEditor* GetModuleCodeEditor() override { return moduleEditor; }
    juce::String GetIndentString() override
    {
        return useTabs ? juce::String ("\t") : juce::String::repeatedString (" ", tabSize);
    }
    juce::String GetIndentForLevel (int level) override
    {
        return juce::String::repeatedString (GetIndentString(), level + (indentClass ? 1 : 0));
    }
    bool GetCodeEditorIndentClass() override { return indentClass; }
    bool GetAutoImportModuleSource() override { return autoImport; }
    juce::String GetModuleSourceExportPath() override { return exportPath; }
    bool IsSourceUpdateLocked() override { return sourceLocked; }
    void PostOutputPaneMessage (const juce::String& text) override { outputLines.add (text); }
    float GetMinDesignZoom() override { return 0.25f; }
    float GetMaxDesignZoom() override { return 5.0f; }

    juce::String GetModuleSourceFileText() override
    {
        if (module == nullptr)
            return {};
        CCodeEditor scratch (this);
        module->RegenerateSourceKeepingUserCode (nullptr, &scratch, true);
        return scratch.GetDocument().getAllContent().replace ("\r\n", "\n").replace ("\n", "\r\n");
    }

    void WriteModuleSourceToFile (const juce::File& file, bool onlyIfChanged) override
    {
        if (module == nullptr)
            return;
        const auto text = GetModuleSourceFileText();
        if (onlyIfChanged && file.existsAsFile() && file.loadFileAsString() == text)
            return;
        ++sourceWrites;
        // As the program writes it: nothing is renamed over the file when the
        // folder takes no new file.
        juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
        {
            juce::FileOutputStream out (temporary.getFile());
            if (! out.openedOk() || ! out.writeText (text, false, false, nullptr))
                return;
        }
        temporary.overwriteTargetFileWithTemporary();
    }
};

// A control kind made for these tests: a knob-like control whose Java lines
// compile against the SDK's knob, with one set-up line of its own. Flags
// choose the variants the generator treats differently.
class TTestControl : public CEditableControl
{
public:
    TTestControl (CGlobalsServer* services, const juce::String& variable, int x = 10, int y = 20)
        : CEditableControl (nullptr, services, 1)
    {
        SetNames (variable, variable, variable);
        GetControlTree().setProperty (ControlKeys::left, x, nullptr);
        GetControlTree().setProperty (ControlKeys::top, y, nullptr);
        GetControlTree().setProperty (ControlKeys::width, 40, nullptr);
        GetControlTree().setProperty (ControlKeys::height, 40, nullptr);
    }

    bool skinned = true;
    bool positioned = true;
    juce::String javaClass = "OmbrixKnob";

    void MakeBackgroundObject() { GetControlTree().setProperty (ControlKeys::isBackgroundObject, true, nullptr); }

    juce::String GetJavaClassName() const override { return javaClass; }
    juce::String GetDefaultSkinId() const override { return skinned ? "test knob skin" : "DEFAULT"; }
    bool HasSetPositionCode() const override { return positioned; }
    bool HasSetSizeCode() const override { return positioned; }

    juce::String GetDeclarationTemplate() const override
    {
        return FillJavaTemplate ("%NAME% = new OmbrixKnob( \"%NAME%\", \"%NAME%\", this, 0.0, 1.0, 0.5 );",
                                 { { "%NAME%", GetVariableName() } });
    }

    int InsertInitCode (CControlCodeLines* code, int lineIndex) override
    {
        code->InsertLine (GetIndentForLevel (1) + GetVariableName() + ".SetValue( 0.5, false );", lineIndex, true,
                          MakeLineProperties ("test.init"));
        return lineIndex + 1;
    }
};

// The module with its control list open to the tests, which add controls
// without the design surface.
struct TTestModule : public CEditableModule
{
    using CEditableModule::CEditableModule;
    using CEditableModule::controls;
    using CEditableModule::removedControls;
};

// A module with the services above and a module code editor.
struct ModuleFixture
{
    TModuleServices services;
    CCodeEditor editor { &services };
    TTestModule module { nullptr, &services };

    ModuleFixture()
    {
        services.moduleEditor = &editor;
        services.module = &module;
    }

    ~ModuleFixture()
    {
        services.module = nullptr;
        services.moduleEditor = nullptr;
    }

    TTestControl* AddControl (const juce::String& variable, int x = 10, int y = 20)
    {
        return static_cast<TTestControl*> (module.controls.add (new TTestControl (&services, variable, x, y)));
    }

    // The whole class freshly generated into the module code editor.
    void Generate (bool withMarkers = false)
    {
        editor.ReplaceAllText ({}, false);
        module.GenerateModuleSource (&editor, nullptr, withMarkers);
    }

    juce::String Text() { return editor.GetDocument().getAllContent(); }
};

namespace ModuleTests
{
// The document's lines without their line breaks.
inline juce::StringArray Lines (const CCodeEditor& editor)
{
    juce::StringArray lines;
    auto& document = const_cast<CCodeEditor&> (editor).GetDocument();
    for (int i = 0; i < document.getNumLines(); ++i)
        lines.add (document.getLine (i).trimCharactersAtEnd ("\r\n"));
    return lines;
}

inline juce::String TagOf (const CCodeEditor& editor, int line)
{
    auto* record = const_cast<CCodeEditor&> (editor).GetDocument().GetLineRecord (line);
    return record != nullptr && record->IsTagged() ? record->lineProperties["ID"].toString() : juce::String();
}

inline int FindTag (const CCodeEditor& editor, const juce::String& tag)
{
    return editor.FindLineWithProperty ("ID", tag);
}

// The lines of a user section in the document: after its head, up to the
// next read-only line.
inline juce::StringArray SectionLines (const CCodeEditor& editor, const juce::String& tag)
{
    auto lines = Lines (editor);
    auto& document = const_cast<CCodeEditor&> (editor).GetDocument();
    juce::StringArray result;
    for (int i = FindTag (editor, tag) + 1; i < lines.size() && ! document.IsLineReadOnly (i); ++i)
        result.add (lines[i]);
    return result;
}
}
