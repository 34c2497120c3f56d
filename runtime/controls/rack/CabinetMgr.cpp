/*
 * Searches the rack's module list by id text or by component ID, and finds the cable layer that
 * belongs to a record.
 */
#include "runtime/controls/rack/CabinetMgr.h"
#include "runtime/controls/rack/Module.h"
#include "runtime/engine/OmbrixObjects.h"

Module* CabinetMgr::FindModuleByID (const juce::String& moduleIdText) const
{
    // The search is linear and ignores case, so "AB12" finds "ab12".
    for (auto* module : modules)
        if (module->GetModuleIDText().equalsIgnoreCase (moduleIdText))
            return module;
    return nullptr;
}

Module* CabinetMgr::FindModuleByComponentID (juce::uint32 id) const
{
    for (auto* module : modules)
        if (module->OmbrixComponent::componentID == id)
            return module;
    return nullptr;
}

CableMgr* CabinetMgr::CableMgrOf (const OmbrixObjects* record)
{
    // Each link may be null, so each is tested before the next is followed.
    auto* cabinet = record != nullptr ? record->cabinetManager : nullptr;
    return cabinet != nullptr ? cabinet->GetCableMgr() : nullptr;
}
