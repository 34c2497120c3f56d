// The rack's mapping parts: made in its constructor, freed last in its
// destructor (the modules' remote controls and mappings reach them while
// the cabinets go).

#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/mapping/ControlMappingManager.h"
#include "runtime/rack/mapping/RemoteLearnState.h"
#include "runtime/rack/mapping/SnapshotManageDlg.h"
#include "runtime/rack/SnapshotManager.h"

void CabinetMgr::CreateMappingParts()
{
    controlMappingManager = new ControlMappingManager (record);
    remoteLearnState = new RemoteLearnState (record);
}

void CabinetMgr::ConnectVariationsToMappings()
{
    // Deleting a variation ends learning for its control and takes its
    // mapping; nothing is recalled while mappings are learned.
    auto& hooks = snapshotManager->mappingHooks;
    hooks.isLearning = [this] { return controlMappingManager != nullptr && controlMappingManager->IsLearnMode(); };
    hooks.learnTargetID = [this]
    {
        return controlMappingManager != nullptr ? (juce::uint32) controlMappingManager->GetLearnTarget().componentId : 0u;
    };
    hooks.stopLearning = [this]
    {
        if (controlMappingManager != nullptr)
            controlMappingManager->SetLearnMode (false);
    };
    hooks.unlearnControl = [this] (OmbrixComponent& control, bool withUndo)
    {
        if (controlMappingManager != nullptr)
            controlMappingManager->UnlearnControl (&control, withUndo);
    };
    // The variations manager is made at the first "Manage..." and kept with
    // the store; each choice of the entry shows it again.
    auto manageDialog = std::make_shared<std::unique_ptr<SnapshotManageDlg>>();
    snapshotManager->showManageDialog = [this, manageDialog]
    {
        if (*manageDialog == nullptr)
            *manageDialog = std::make_unique<SnapshotManageDlg> (record);
        (*manageDialog)->RefreshLearnButton();
    };
}

void CabinetMgr::DestroyMappingParts()
{
    delete std::exchange (controlMappingManager, nullptr);
    delete std::exchange (remoteLearnState, nullptr);
}

ControlLearning* CabinetMgr::GetControlLearning() noexcept
{
    return controlMappingManager;
}

MidiMappingHook* CabinetMgr::GetMidiMappingHook() const noexcept
{
    return controlMappingManager;
}

void CabinetMgr::RemoveMappingsOfModule (Module& module, bool withUndo)
{
    if (controlMappingManager != nullptr)
        controlMappingManager->RemoveMappingsOfModule (module, withUndo);
}

juce::uint32 CabinetMgr::GetAutomationTargetModule (int parameterIndex)
{
    return controlMappingManager != nullptr ? controlMappingManager->GetAutomationTargetModule (parameterIndex) : 0;
}

void CabinetMgr::UnassignAutomationParameter (int parameterIndex)
{
    if (controlMappingManager != nullptr)
        controlMappingManager->UnassignAutomationParameter (parameterIndex);
}

void CabinetMgr::SetPerformPanelModule (Module* module)
{
    performPanelModule = module;
}
