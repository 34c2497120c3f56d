/*
 * Takes modules out of their cabinets, holds them as child components during a drag and hands them
 * to a cabinet at the end. Each entry remembers the cabinet a module came from and the area it
 * would land on. While the drag moves, the hovered cabinet works out the drop position;
 * DropModules() then uses the entry areas or returns the modules. Reset() has to follow before the
 * next drag, because dropping leaves the width and the hovered cabinet unchanged.
 */
#include "runtime/rack/DragModContainer.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Module.h"

DragModContainer::~DragModContainer()
{
    // Modules still carried belong to their cabinets, never to the container.
    removeAllChildren();
}

void DragModContainer::AddDraggedModule (Module* module)
{
    if (module == nullptr || ContainsModule (module))
        return;
    // Read before RemoveModule() below takes the module out. A module already marked as dragged is
    // asked for its current cabinet first.
    auto* from = module->IsBeingDragged() && module->GetCurrentCabinet() != nullptr ? module->GetCurrentCabinet()
                                                                                      : module->GetCabinet();
    entries.add ({ from, module, {} });
    if (! module->IsBeingDragged())
        module->SetBeingDragged (true);

    const int oldWidth = getWidth();
    // The extra pixel is the gap, which the first module doesn't need. Modules 100 and 80 wide
    // give widths of 100 and then 100 + 80 + 1 = 181, with the second at x = 101. The height is
    // taken from the first module.
    const int width = oldWidth + module->getWidth() + (entries.size() > 1 ? 1 : 0);
    setSize (width, getHeight() == 0 ? module->getHeight() : getHeight());

    if (auto* cabinet = module->GetCabinet())
        cabinet->RemoveModule (module, false, false);
    addAndMakeVisible (module);
    module->setTopLeftPosition (entries.size() == 1 ? 0 : oldWidth + 1, 0);
}

void DragModContainer::SetHoveredCabinet (Cabinet* cabinet, juce::Point<int> position, juce::Point<int> pointer)
{
    // The cabinet being left gets its own modules back in place and loses its drop mark before the
    // new one is set up.
    if (hoveredCabinet != nullptr && hoveredCabinet != cabinet)
    {
        hoveredCabinet->RestoreModulePositions (false);
        hoveredCabinet->ClearDropTarget();
    }
    if (cabinet == nullptr)
    {
        hoveredCabinet = nullptr;
        return;
    }
    if (cabinet != hoveredCabinet)
    {
        cabinet->SetShowDropZones (true);
        cabinet->SetDragContainer (this);
        cabinet->ResetDropPreview();
        cabinet->SetDropX (position.x < 1 ? 0 : position.x);
    }
    // Runs on every call, also within the same cabinet, so the preview follows the pointer. The
    // setup above runs only on entering.
    cabinet->ComputeDropPosition ({ position.x, position.y, getWidth(), getHeight() }, pointer);
    hoveredCabinet = cabinet;
}

void DragModContainer::DropModules (bool dropped, Cabinet* target)
{
    if (dropped && target != nullptr)
    {
        juce::Array<Cabinet*> toAlign;
        for (auto& entry : entries)
        {
            if (entry.fromCabinet != nullptr && entry.fromCabinet->autoAlign)
                toAlign.add (entry.fromCabinet);
            entry.module->SetBeingDragged (false);
            removeChildComponent (entry.module);
            target->AddModule (entry.module, entry.area.getPosition(), true);
        }
        // Source cabinets close their gaps only after every module has landed, so aligning never
        // works on a half-finished drop.
        for (auto* cabinet : toAlign)
            cabinet->AlignModules (false, false);
        if (auto* rack = target->GetCabinetMgr())
        {
            rack->DeselectAllCabinets();
            rack->SelectCabinet (target->GetCabinetID(), true, false, false);
        }
    }
    else
    {
        // Goes backwards, so the module taken out last is the first to return, at its saved
        // position. One without a source cabinet is only detached.
        for (int i = entries.size(); --i >= 0;)
        {
            auto& entry = entries.getReference (i);
            const auto before = entry.module->GetSavedBounds().getPosition();
            entry.module->SetBeingDragged (false);
            removeChildComponent (entry.module);
            if (entry.fromCabinet != nullptr)
                entry.fromCabinet->AddModule (entry.module, before, true);
        }
    }
    entries.clear();
    entries.minimiseStorageOverheads();
    if (target != nullptr)
        target->ClearDropTarget();
}

// Forgets the entries without returning any module to a cabinet, so DropModules() must come first.
// With the width left at 181, the next drag's first module would be added to it.
void DragModContainer::Reset()
{
    setSize (0, 0);
    hoveredCabinet = nullptr;
    dragStartPosition = {};
    entries.clear();
    entries.minimiseStorageOverheads();
}

bool DragModContainer::ContainsModule (Module* module) const
{
    for (auto& entry : entries)
        if (entry.module == module)
            return true;
    return false;
}

Module* DragModContainer::GetEntryModule (int index) const
{
    return juce::isPositiveAndBelow (index, entries.size()) ? entries.getReference (index).module : nullptr;
}

juce::Rectangle<int> DragModContainer::GetEntryArea (int index) const
{
    return juce::isPositiveAndBelow (index, entries.size()) ? entries.getReference (index).area : juce::Rectangle<int>();
}

void DragModContainer::SetEntryArea (int index, juce::Rectangle<int> area)
{
    if (juce::isPositiveAndBelow (index, entries.size()))
        entries.getReference (index).area = area;
}

juce::Rectangle<int> DragModContainer::GetEntryModuleBounds (int index) const
{
    auto* module = GetEntryModule (index);
    return module != nullptr ? juce::Rectangle<int> (0, 0, module->getWidth(), module->getHeight()) : juce::Rectangle<int>();
}
