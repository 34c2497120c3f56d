#pragma once

#include "designer/module/ModuleDocumentFixture.h"
#include "designer/module/ModuleKeys.h"
#include "source/CSourcePane.h"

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
};

// A module under design with its source in a source pane that follows it.
class SourcePaneTest : public ::testing::Test
{
protected:
    SourcePaneTest()
    {
        module = std::make_unique<TDocModule> (nullptr, &services);
        services.module = module.get();
        pane = std::make_unique<CSourcePane> (&services);
        services.pane = pane.get();
        pane->AttachToModule (module.get());
        pane->CloseProject();
    }

    ~SourcePaneTest() override
    {
        pane->AttachToModule (nullptr);
        services.pane = nullptr;
        services.module = nullptr;
        module.reset();
        pane.reset();
    }

    CEditableControl* Add (int type, int x, int y)
    {
        return module->AddNewControl (type, { x, y }, true, {}, false, false, true);
    }

    COmbrixCodeDocument& Document() { return pane->GetModuleSourceEditor()->GetDocument(); }

    juce::StringArray Lines()
    {
        juce::StringArray lines;
        for (int i = 0; i < Document().getNumLines(); ++i)
            lines.add (Document().getLine (i).trimCharactersAtEnd ("\r\n"));
        return lines;
    }

    // The lines of `after` that differ from `before`, when both have the same count.
    static juce::StringArray ChangedLines (const juce::StringArray& before, const juce::StringArray& after)
    {
        juce::StringArray changed;
        for (int i = 0; i < juce::jmin (before.size(), after.size()); ++i)
            if (before[i] != after[i])
                changed.add (after[i]);
        return changed;
    }

    int LineWith (const juce::String& text)
    {
        auto lines = Lines();
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains (text))
                return i;
        return -1;
    }

    // The module's notice of a changed key of its own, as it tells its listeners.
    void TellPaneOf (const juce::Identifier& key)
    {
        const auto value = module->GetModuleTree()[key];
        if (key == ModuleKeys::className)         pane->ClassNameChanged (value);
        else if (key == ModuleKeys::packageName)  pane->PackageNameChanged (value);
        else if (key == ModuleKeys::name)         pane->ModuleNameChanged (value);
        else if (key == ModuleKeys::manufacturer) pane->ManufacturerChanged (value);
        else if (key == ModuleKeys::moduleType)   pane->ModuleTypeChanged (value);
        else if (key == ModuleKeys::widthInches)  pane->ModuleWidthChanged (0);
    }

    // An edit in the property panel, as the author types it.
    void EditInPanel (CEditableControl* control, const juce::Identifier& key, const juce::var& value)
    {
        services.undoManager.beginNewTransaction();
        control->GetPanelTree().setProperty (key, value, nullptr);
    }

    juce::ScopedJuceInitialiser_GUI gui;
    TPaneTestServices services;
    std::unique_ptr<TDocModule> module;
    std::unique_ptr<CSourcePane> pane;
};
