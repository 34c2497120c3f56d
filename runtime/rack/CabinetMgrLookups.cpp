// What the rack answers about the modules and controls it holds, and the
// rack-wide repaint of controls.

#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/DragModContainer.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/HostMainServices.h"
#include "runtime/rack/Module.h"

// Searches the flat module list rather than the cabinets, and gives null when no ID matches.
Module* CabinetMgr::FindModuleByID (const juce::String& moduleIdText) const
{
    // Exact: the id text is lower-case, and an upper-case text names nothing.
    for (auto* module : modules)
        if (module->GetModuleIDText() == moduleIdText)
            return module;
    return nullptr;
}

OmbrixComponent* CabinetMgr::FindComponentByID (juce::uint32 componentID) const
{
    for (int i = 0; i < GetCabinetCount(); ++i)
        if (auto* cabinet = GetCabinet (i))
            for (int m = 0; m < cabinet->GetNumModules(); ++m)
                if (auto* module = cabinet->GetModule (m))
                    if (auto* control = module->FindComponentByID (componentID).get())
                        return control;
    return nullptr;
}

// Counts through the cabinets in order, but within each one from its last module to its first.
// With cabinets of 3 and 2 modules, index 0 is module 2 of the first, index 3 is module 1 of the
// second, and index 5 gives null.
Module* CabinetMgr::GetModuleAtIndex (int index) const
{
    if (index < 0)
        return nullptr;
    int first = 0;
    for (int i = 0; i < GetCabinetCount(); ++i)
    {
        auto* cabinet = GetCabinet (i);
        if (cabinet == nullptr)
            continue;
        const int count = cabinet->GetNumModules();
        if (index < first + count)
            return cabinet->GetModule (count - 1 - (index - first));
        first += count;
    }
    return nullptr;
}

// Where modules overlap, the one earlier in the list wins, whatever their order on screen.
Module* CabinetMgr::FindModuleAt (juce::Point<int> rackPoint) const
{
    for (auto* module : modules)
    {
        // Through every parent and transform into the rack's space.
        const auto area = getLocalArea (module, module->getLocalBounds());
        if (area.contains (rackPoint))
            return module;
    }
    return nullptr;
}

Module* CabinetMgr::GetLastClickedModule() const
{
    // An ID is kept instead of a pointer, so a deleted module leaves nothing dangling. 0 means
    // that no module was clicked.
    return lastClickedModule != 0 ? FindModuleByComponentID (lastClickedModule) : nullptr;
}

void CabinetMgr::SetLastClickedModule (Module* module, juce::Point<int> point)
{
    lastClickedModule = module != nullptr ? module->OmbrixComponent::componentID : 0;
    lastClickPoint = point;
}

// With false, only cabinets that accept new modules are counted.
int CabinetMgr::CountModules (bool includeSpecialCabinets) const
{
    int count = 0;
    for (int i = 0; i < GetCabinetCount(); ++i)
        if (auto* cabinet = GetCabinet (i); cabinet != nullptr && (includeSpecialCabinets || cabinet->acceptsNewModules))
            count += cabinet->GetNumModules();
    return count;
}

// May be called from any thread. Off the message thread it only sets the flag and asks for an
// async update, as components must not be touched there; JUCE merges several such requests into
// one callback.
void CabinetMgr::RepaintAllControls()
{
    if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        repaintControlsPending = true;
        triggerAsyncUpdate();
        return;
    }

    for (int i = 0; i < GetCabinetCount(); ++i)
        if (auto* cabinet = GetCabinet (i))
            for (int m = 0; m < cabinet->GetNumModules(); ++m)
                if (auto* module = cabinet->GetModule (m))
                    for (int c = 0; c < module->GetNumControls(); ++c)
                        if (auto* control = module->GetControl (c))
                            if (control->showsLearnOverlay && control->component != nullptr)
                                control->component->repaint();
    repaint();
    repaintControlsPending = false;
}

// Each cabinet goes in front of the one before, so the last in the list ends on top. False keeps
// the keyboard focus where it is.
void CabinetMgr::BringCabinetsToFront()
{
    for (int i = 0; i < GetCabinetCount(); ++i)
        if (auto* cabinet = GetCabinet (i))
            cabinet->toFront (false);
}

void CabinetMgr::ShowCableLayer()
{
    if (auto* cables = GetCableMgr())
        cables->setVisible (true);
}

void CabinetMgr::ScrollToModule (Module* module)
{
    auto* host = HostMainServices::Of (record);
    // A module outside this rack has no meaningful place in its coordinates, so nothing is
    // scrolled.
    if (host == nullptr || module == nullptr || ! isParentOf (module))
        return;
    // The module's own columns and its cabinet's whole row, so that the row
    // it stands in shows from rail to rail.
    auto area = getLocalArea (module, module->getLocalBounds());
    if (auto* cabinet = module->GetCurrentCabinet(); cabinet != nullptr && isParentOf (cabinet))
    {
        const auto row = getLocalArea (cabinet, cabinet->getLocalBounds());
        // Only y and height are replaced: a module at (300, 410) sized 120 by 360, in a row at y
        // 400 of height 380, gives (300, 400) sized 120 by 380.
        area = area.withY (row.getY()).withHeight (row.getHeight());
    }
    host->ScrollRackToShow (area);
}

bool CabinetMgr::IsModuleDragged (const Module* module) const
{
    // The flag alone is not enough, since a library drag sets it too; the drag container tells
    // which modules are being moved. The cast is there because ContainsModule takes a non-const
    // pointer.
    return module != nullptr && moduleDragActive && dragModContainer->ContainsModule (const_cast<Module*> (module));
}

bool CabinetMgr::IsCabinetDragged (const Cabinet* cabinet) const
{
    // During a cabinet drag, every selected cabinet counts as dragged, not just the one under the
    // pointer.
    return cabinet != nullptr && cabinetDragActive && selectedCabinets.contains (cabinet->GetCabinetID());
}
