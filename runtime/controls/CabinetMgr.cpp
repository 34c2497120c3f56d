#include "runtime/controls/CabinetMgr.h"
#include "runtime/controls/Module.h"

Module* CabinetMgr::FindModuleByID (const juce::String& moduleIdText) const
{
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
