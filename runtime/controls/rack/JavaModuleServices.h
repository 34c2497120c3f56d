#pragma once

#include "platform/JuceIncludes.h"

class OmbrixObjects;

// What a Java-backed module reaches beyond the rack's least parts: the
// rack's message box, file dialogs and variation manager, the property
// store and catalog, the web client's state and the rack's undo records.
// The layers above install the real services; until they do, the default
// answers as a rack without those parts would (no variations, no store,
// no dialogs). Message thread.
class JavaModuleServices
{
public:
    virtual ~JavaModuleServices() = default;

    // Installs the services (not owned); null puts the default back.
    static void Install (JavaModuleServices* services) noexcept;
    static JavaModuleServices& Get() noexcept;

    // Whether this process runs as the test client (message boxes and file
    // dialogs of modules are shown only there).
    virtual bool IsTestClient() { return false; }
    // The rack's message dialog; the type is the ordinal of the SDK's
    // message box type.
    virtual void ShowMessageBox (const juce::String& dialogId, int type, const juce::String& title,
                                 const juce::String& message) {}
    // Modal file choosers; empty when cancelled.
    virtual juce::File ChooseFileToOpen (const juce::String& title, const juce::File& folder, const juce::String& patterns);
    virtual juce::File ChooseFileToSave (const juce::String& title, const juce::File& initialFile, const juce::String& patterns);
    // The display scale the rack took from the main display.
    virtual double GetScreenScale() { return 1.0; }

    // The rack's variation manager; without one every call answers empty.
    virtual bool HasVariationManager() { return false; }
    virtual bool IsLoadingVariation() { return false; }
    virtual bool IsSavingVariation() { return false; }
    virtual juce::StringArray GetVariationNames() { return {}; }
    virtual int GetCurrentVariationIndex() { return -1; }
    virtual bool LoadVariation (int index) { return false; }
    virtual bool SaveVariation (const juce::String& name) { return false; }
    // Removes the variation as an undoable step.
    virtual bool DeleteVariation (int index) { return false; }

    // The properties store; without one the getters answer empty.
    virtual bool HasPropertyStore() { return false; }
    virtual juce::String GetModuleProperty (const juce::String& owner, const juce::String& key) { return {}; }
    virtual void SetModuleProperty (const juce::String& owner, const juce::String& key, const juce::String& value) {}
    virtual juce::String GetManufacturerProperty (const juce::String& manufacturer, const juce::String& key) { return {}; }
    virtual void SetManufacturerProperty (const juce::String& manufacturer, const juce::String& key,
                                          const juce::String& value) {}
    // Whether the web client is alive (its reference count above 0).
    virtual bool IsWebClientAlive() { return false; }
    // The manufacturer of the catalog product with that package; empty when
    // no product has it.
    virtual juce::String FindManufacturerOfPackage (const juce::String& packageName) { return {}; }

    // The rack picks the name up when it starts its next undo transaction.
    virtual void SetPendingUndoTransactionName (const juce::String& name) {}
    // A step that puts the module with that id text into the state before on
    // undo and the state after on redo; its first perform changes nothing.
    // Null when the rack has no such records (the change is then not undoable).
    virtual juce::UndoableAction* MakeModuleStateUndo (OmbrixObjects* record, const juce::String& moduleIdText,
                                                       const juce::ValueTree& before, const juce::ValueTree& after)
    {
        return nullptr;
    }
};
