#pragma once

#include "CRecordingGlobalsServer.h"
#include "designer/controls/CEditableControl.h"
#include "designer/controls/ControlFactory.h"
#include "designer/controls/ControlPropertyKeys.h"
#include "designer/module/CEditableModule.h"
#include "editor/CCodeEditor.h"

#include <gtest/gtest.h>
#include <map>

// The services a module under design asks while it is edited: an undo
// manager with the controller's undo and redo flags, the source pane's
// update lock and module code editor, the design grid, the palette's type
// ids, and the module itself for everything the controller routes to it.
class TModuleTestServices : public CRecordingGlobalsServer
{
public:
    juce::UndoManager undoManager;
    CEditableModule* module = nullptr;
    CCodeEditor* codeEditor = nullptr;
    ResourceManager* resourceStore = nullptr;
    juce::String projectsFolder;
    ResourceManager* GetResourceManagerShared() override { return resourceStore; }
    juce::String GetLastProjectsFolder() override { return projectsFolder; }
    bool undoing = false, redoing = false;
    int sourceLock = 0;
    float gridSize = 0.0f;
    bool snap = false;
    int snapOptions = 0;
    std::map<juce::String, int> paletteTypes; // row id text → control type
    bool projectModified = false;

    juce::UndoManager* GetUndoManager (bool respectSuspension) override { return ApplyUndoSuspension (&undoManager, respectSuspension); }
    bool IsUndoing() override { return undoing; }
    bool IsRedoing() override { return redoing; }
    void SetProjectModified (bool modified) override { projectModified = modified; }

    // The controller's undo and redo commands.
    bool Undo() { return Step (true); }
    bool Redo() { return Step (false); }

    void AdjustSourceUpdateLock (bool release, const juce::String& reason) override
    {
        CRecordingGlobalsServer::AdjustSourceUpdateLock (release, reason);
        sourceLock += release ? -1 : 1;
        // The outermost release lets every pending control rewrite its lines.
        if (release && sourceLock == 0 && module != nullptr)
            for (auto* control : module->GetControls())
                control->SetSettingChangedPending (false);
    }
    bool IsSourceUpdateLocked() override { return sourceLock > 0; }
    int GetSourceUpdateLockCount() override { return sourceLock; }
    CCodeEditor* GetModuleCodeEditor() override { return codeEditor; }

    float GetGridSize() override { return gridSize; }
    bool IsSnapEnabled() override { return snap; }
    int GetSnapOptions() override { return snapOptions; }
    juce::Colour GetDefaultDesignBackgroundColour() override { return juce::Colour (0xff808080); }
    int GetControlTypeIndex (const juce::Uuid& rowId) override
    {
        auto found = paletteTypes.find (rowId.toString());
        return found != paletteTypes.end() ? found->second : 0;
    }

    // What the controller routes to the module.
    void MakeDefaultControlNames (CEditableControl* c, juce::String& v, juce::String& n, juce::String& d) override { if (module) module->MakeDefaultControlNames (c, v, n, d); }
    int TakeNextControlNumber (int type) override { return module != nullptr ? module->TakeNextControlNumber (type) : 1; }
    bool IsControlNameAvailable (const juce::String& s, CEditableControl* c, bool b) override { return module == nullptr || module->IsControlNameAvailable (s, c, b); }
    bool IsDisplayNameAvailable (const juce::String& s, CEditableControl* c, bool b) override { return module == nullptr || module->IsDisplayNameAvailable (s, c, b); }
    bool IsVariableNameAvailable (const juce::String& s, CEditableControl* c, bool b) override { return module == nullptr || module->IsVariableNameAvailable (s, c, b); }
    CEditableControl* FindControlByUUID (const juce::Uuid& id) override { return module ? module->FindControlByUUID (id) : nullptr; }
    int GetControlSelectionState (const CEditableControl* c) override { return module ? module->GetControlSelectionState (c) : 0; }
    bool IsControlSelected (const CEditableControl* c) override { return module && module->IsControlSelected (c); }
    int GetNumSelectedControls() override { return module ? module->GetNumSelectedControls() : 0; }
    void GetSelectedControls (juce::Array<CEditableControl*>& r) override { if (module) module->GetSelectedControls (r); }
    juce::Uuid GetSelectedControlId() override { return module ? module->GetSelectedControlId() : juce::Uuid::null(); }
    void ConstrainSelectionMove (int& dx, int& dy) override { if (module) module->ConstrainSelectionMove (dx, dy); }
    void EndCodeUpdateBatch (const juce::String& r) override { if (module) module->EndCodeUpdateBatch (r); }
    int CountControlsWithPendingCode() override { return module ? module->CountControlsWithPendingCode() : 0; }
    void RequestFullCodeRegeneration (bool b) override { if (module) module->RequestFullCodeRegeneration (b); }
    bool IsControlIdDuplicated (CEditableControl* c) override { return module && module->IsControlIdDuplicated (c); }
    bool IsLoadingProject() override { return module && module->IsLoadingProject(); }
    void RepaintAllControls() override { if (module) module->RepaintAllControls(); }
    void SetControlSelected (CEditableControl* c, bool a) override { if (module) module->SetControlSelected (c, a); }
    void AddControlToSelection (CEditableControl* c, bool p) override { if (module) module->AddControlToSelection (c, p); }
    void RegenerateConstructorCode (bool keep) override { if (module) module->RegenerateConstructorCode (keep); }
    void BringControlToFront (CEditableControl* c, bool u, bool n) override { if (module) module->BringControlToFront (c, u, n); }
    void SendControlToBack (CEditableControl* c, bool u, bool n) override { if (module) module->SendControlToBack (c, u, n); }
    void MoveControlToItsLayer (CEditableControl* c) override { if (module) module->MoveControlToItsLayer (c); }

private:
    bool Step (bool isUndo)
    {
        // The controller suspends undo and marks the step while it runs.
        ++undoSuspendCount;
        (isUndo ? undoing : redoing) = true;
        const bool done = isUndo ? undoManager.undo() : undoManager.redo();
        undoing = redoing = false;
        --undoSuspendCount;
        if (module != nullptr)
            module->ReapplyZOrderAfterUndoRedo();
        return done;
    }
};

// The runtime side of a test control: a plain component, made before the
// control base that is handed a pointer to it.
struct TDocControlComponent
{
    juce::Component box;
};

// A control of any type id with a plain component 20 x 20 pixels, writing a
// Java declaration of its own.
class TDocControl : private TDocControlComponent,
                     public CEditableControl
{
public:
    TDocControl (CGlobalsServer* services, int typeId)
        : CEditableControl (&box, services, typeId)
    {
        SetNativeSize (20, 20, nullptr, true);
        SyncPropertiesPanelTree();
    }

    juce::String GetJavaClassName() const override { return "OmbrixCanvas"; }
    bool CanBeBackgroundObject() const override { return true; }

    // A key of the class's own, as a knob or slider commits its range.
    bool OnPanelPropertyChanged (const juce::Identifier& key) override
    {
        if (key != ControlKeys::maxValue)
            return CEditableControl::OnPanelPropertyChanged (key);
        CommitPanelProperty (key, "control.props", false);
        return true;
    }
};

// A module whose factory makes test controls of every known type.
class TDocModule : public CEditableModule
{
public:
    using CEditableModule::CEditableModule;

    int constructorRebuilds = 0;

    void RegenerateConstructorCode (bool keepBreakpoints) override
    {
        ++constructorRebuilds;
        CEditableModule::RegenerateConstructorCode (keepBreakpoints);
    }

protected:
    std::unique_ptr<CEditableControl> MakeControlOfType (int controlType) override
    {
        if (! IsKnownControlType (controlType))
            return {};
        return std::make_unique<TDocControl> (GetGlobalsServer(), controlType);
    }
};

// One module under design with its services and a real module code editor.
class ModuleDocumentTest : public ::testing::Test
{
protected:
    ModuleDocumentTest()
    {
        services.codeEditor = &editor;
        module = std::make_unique<TDocModule> (nullptr, &services);
        services.module = module.get();
    }

    ~ModuleDocumentTest() override
    {
        services.module = nullptr;
        module.reset();
    }

    // A control of the type at the position, added with undo in a transaction
    // of its own and numbered in the stacking order, as a drop adds it.
    CEditableControl* Add (int type, int x, int y, bool undoable = true)
    {
        auto* control = module->AddNewControl (type, { x, y }, undoable, {}, false, false, true);
        module->WriteZOrderProperties (nullptr);
        return control;
    }

    juce::String NamesInOrder() const
    {
        juce::StringArray names;
        for (auto* control : module->GetControls())
            names.add (control->GetVariableName());
        return names.joinIntoString (" ");
    }

    TModuleTestServices services;
    CCodeEditor editor { &services };
    std::unique_ptr<TDocModule> module;
};
