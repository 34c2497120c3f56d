#pragma once

#include "host/engine/ThreadSafeOmbrixComponentManager.h"

class Module;
class CableMgr;
class OmbrixObjects;
class ModuleRackServices;
class ModulePresetServices;

// The least of the rack's cabinet manager that the runtime controls need:
// the list of modules, the rack's undo manager and its update queue.
// Message thread, except the update queue's AddUpdate.
class CabinetMgr
{
public:
    CabinetMgr() = default;

    // Modules are not owned; their owner adds and removes them.
    void AddModule (Module* module)    { modules.addIfNotAlreadyThere (module); }
    void AddModuleToList (Module* module) { AddModule (module); }
    void RemoveModule (Module* module) { modules.removeFirstMatchingValue (module); }
    const juce::Array<Module*>& GetModules() const noexcept { return modules; }

    // The module whose id text (32 hex digits) matches, or null.
    Module* FindModuleByID (const juce::String& moduleIdText) const;
    // The first module with that component ID, or null.
    Module* FindModuleByComponentID (juce::uint32 id) const;

    juce::UndoManager& GetUndoManager() noexcept { return undoManager; }
    ThreadSafeOmbrixComponentManager& GetUpdateQueue() noexcept { return updateQueue; }

    // Set while a module's file dialog is open; labels then keep their text
    // changes from Java.
    bool nativeDialogOpen = false;

    // The host setting "DoubleClickToEdit" as the controls of this rack follow
    // it: a double click on a curve opens its value for editing (true) or
    // returns its control points to their reset value (false). The rack's
    // owner keeps it in step with the host settings.
    bool doubleClickToEdit = true;

    // The selected modules' component IDs, in the order they were selected.
    juce::Array<juce::uint32> selectedModules;
    bool IsModuleSelected (juce::uint32 componentID) const { return selectedModules.contains (componentID); }
    // The module last clicked and where, in its own coordinates.
    juce::uint32 lastClickedModule = 0;
    juce::Point<int> lastClickPoint;

    // The name the rack gives its next undo transaction, when pending.
    juce::String pendingUndoName;
    bool pendingUndo = false;
    // Set while the rack loads or saves a variation.
    bool loadingVariation = false;
    bool savingVariation = false;
    // The style new note tapes take.
    juce::String tapeStyleName;
    // The display scale of the main display.
    double displayScale = 1.0;

    // The rack's operations and its presets; null until the rack sets them.
    // Not owned.
    ModuleRackServices* rackServices = nullptr;
    ModulePresetServices* presetServices = nullptr;

    // The cable layer over the rack, or null. Not owned: its owner sets it
    // and clears it before the layer goes.
    CableMgr* GetCableMgr() const noexcept { return cableMgr; }
    void SetCableMgr (CableMgr* layer) noexcept { cableMgr = layer; }
    // The cable layer of a record's rack; null when the record, its cabinet
    // manager or the layer is missing.
    static CableMgr* CableMgrOf (const OmbrixObjects* record);

private:
    juce::Array<Module*> modules;
    juce::UndoManager undoManager;
    ThreadSafeOmbrixComponentManager updateQueue;
    CableMgr* cableMgr = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CabinetMgr)
};
