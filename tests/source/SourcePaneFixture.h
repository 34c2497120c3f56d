#pragma once

#include "SourceLinesSupport.h"
#include "designer/module/ModuleDocumentFixture.h"
#include "designer/module/ModuleKeys.h"
#include "source/CSourcePane.h"
#include "ui/helpers/FileNameHelpers.h"

// The services of a module under design whose source lives in a real source
// pane: the source services go to the pane, the module services to the
// module, as the controller routes them.
class TPaneTestServices : public TModuleTestServices
{
public:
    CSourcePane* pane = nullptr;
    bool indentClass = false;

    CEditableModule* GetModule() override { return module; }
    CEditableModule* GetEditableModule() override { return module; }
    CSourcePane* GetSourcePane() override { return pane; }
    CCodeEditor* GetModuleCodeEditor() override { return pane != nullptr ? pane->GetModuleCodeEditor() : nullptr; }
    void AdjustSourceUpdateLock (bool release, const juce::String& reason) override
    {
        if (pane != nullptr)
            pane->AdjustSourceUpdateLock (release, reason);
    }
    bool IsSourceUpdateLocked() override { return pane != nullptr && pane->IsSourceUpdateLocked(); }
    int GetSourceUpdateLockCount() override { return pane != nullptr ? pane->GetSourceUpdateLockCount() : 0; }
    int GetControlSourceLine (CEditableControl* c, const juce::String& tag) override { return pane != nullptr ? pane->GetControlSourceLine (c, tag) : -1; }
    juce::String GetIndentString() override { return pane != nullptr ? pane->GetIndentString() : juce::String ("\t"); }
    juce::String GetIndentForLevel (int level) override { return pane != nullptr ? pane->GetIndentForLevel (level) : juce::String(); }
    bool GetCodeEditorIndentClass() override { return indentClass; }
    void GenerateModuleSource (CCodeEditor* e, bool withMarkers) override { if (module) module->GenerateModuleSource (e, withMarkers); }
    juce::String GetModuleClassName() override { return module ? module->GetModuleClassName() : juce::String(); }
    int FindSourceLineWithId (const juce::String& id) override { return pane != nullptr ? pane->FindSourceLineWithId (id) : -1; }
    void RefreshModuleOutline() override { if (pane != nullptr) pane->RefreshModuleOutline(); }
};

namespace SourcePaneSupport
{
    // An extra Java file's record as the module keeps it.
    inline juce::ValueTree ExtraFileRecord (const juce::String& fileName, const juce::String& text)
    {
        juce::ValueTree record ("extra file");
        record.setProperty (ModuleKeys::extraFileUUID, juce::Uuid().toString(), nullptr);
        record.setProperty ("extra-file file name", fileName, nullptr);
        record.setProperty (ExtraFileIds::buffer, text, nullptr);
        return record;
    }

    // The names of the outline's top rows, in order.
    inline juce::StringArray OutlineNames (CSourcePane& pane)
    {
        juce::StringArray names;
        for (auto child : pane.GetFunctionsAndVariablesPane()->GetModuleFunctionsTree().GetRootNode())
            names.add (child["name"].toString());
        return names;
    }

    // The definitions of the editor's whole text, as the parser reads them.
    inline TBrowseInfo ParseEditor (CCodeEditor& editor)
    {
        juce::OwnedArray<CodeEditorLine> lines;
        editor.GetEditorComponent()->TokenizeLines (&lines, true);
        TBrowseInfo info;
        info.ParseVariables (lines);
        return info;
    }

    // A source pane of its own on the given services, following a module of
    // those services, as the fixture below builds one.
    struct TOwnPane
    {
        explicit TOwnPane (TPaneTestServices& servicesToUse) : services (servicesToUse)
        {
            module = std::make_unique<TDocModule> (nullptr, &services);
            services.module = module.get();
            pane = std::make_unique<CSourcePane> (&services);
            services.pane = pane.get();
            pane->AttachToModule (module.get());
            pane->CloseProject();
        }

        ~TOwnPane()
        {
            module->SetLoadingProject (false);
            pane->AttachToModule (nullptr);
            services.pane = nullptr;
            services.module = nullptr;
            module.reset();
            pane.reset();
        }

        TPaneTestServices& services;
        std::unique_ptr<TDocModule> module;
        std::unique_ptr<CSourcePane> pane;
    };
}

// A module under design with its source in a source pane that follows it.
class SourcePaneTest : public ::testing::Test
{
protected:
    CEditableControl* Add (int type, int x, int y)
    {
        return module->AddNewControl (type, { x, y }, true, {}, false, false, true);
    }

    COmbrixCodeDocument& Document() { return pane->GetModuleSourceEditor()->GetDocument(); }

    juce::StringArray Lines() { return SourceLines::Of (Document()); }
    static juce::StringArray ChangedLines (const juce::StringArray& before, const juce::StringArray& after) { return SourceLines::Changed (before, after); }
    int LineWith (const juce::String& text) { return SourceLines::IndexWith (Lines(), text); }
    void TellPaneOf (const juce::Identifier& key) { SourceLines::TellOfModuleKey (*module, *pane, key); }

    // An edit in the property panel, as the author types it.
    void EditInPanel (CEditableControl* control, const juce::Identifier& key, const juce::var& value)
    {
        services.undoManager.beginNewTransaction();
        control->GetPanelTree().setProperty (key, value, nullptr);
    }

    juce::ScopedJuceInitialiser_GUI gui;
    TPaneTestServices services;
    SourcePaneSupport::TOwnPane own { services };
    std::unique_ptr<TDocModule>& module = own.module;
    std::unique_ptr<CSourcePane>& pane = own.pane;
};
