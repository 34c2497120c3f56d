// The rack's module list, its selections, and adding, untangling and
// duplicating modules.

#include "platform/TranslationTable.h"
#include "runtime/controls/panel/OmbrixKnob.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/JavaModule.h"
#include "runtime/rack/RackUndo.h"

//==============================================================================
void CabinetMgr::AddModuleToList (Module* module)
{
    // Null and repeated modules are ignored, so a module is in the list once at most and one
    // removal takes it out.
    if (module != nullptr)
        modules.addIfNotAlreadyThere (module);
}

void CabinetMgr::RemoveModuleFromList (Module* module)
{
    modules.removeFirstMatchingValue (module);
}

Module* CabinetMgr::FindModuleByComponentID (juce::uint32 id) const
{
    // The qualifier picks the numeric id; juce::Component has a text id of its own. The first
    // match wins, so two listed modules must not share an id.
    for (auto* module : modules)
        if (module->OmbrixComponent::componentID == id)
            return module;
    return nullptr;
}

Cabinet* CabinetMgr::CabinetOf (Module& module) const
{
    return module.GetCurrentCabinet();
}

bool CabinetMgr::IsSpecialCabinet (const Cabinet* cabinet) const
{
    return cabinet != nullptr && ! cabinet->duplicable;
}

//==============================================================================
void CabinetMgr::AddSelectedCabinet (Cabinet* cabinet)
{
    if (cabinet == nullptr)
        return;
    selectedCabinets.addIfNotAlreadyThere (cabinet->GetCabinetID());
    cabinet->SetSelected (true);
}

void CabinetMgr::SelectOnlyCabinet (Cabinet* cabinet)
{
    DeselectAllCabinets();
    AddSelectedCabinet (cabinet);
}

// Brings a module's selection to the wanted state and, when selecting, selects its cabinet along
// with it. Clearing comes before the lookup, so an unknown id with clearFirst still empties the
// selection. Deselecting a module leaves its cabinet as it was.
void CabinetMgr::SelectModule (juce::uint32 moduleID, bool select, bool clearFirst)
{
    if (clearFirst)
    {
        DeselectAllCabinets();
        DeselectAllModules();
    }

    auto* module = FindModuleByComponentID (moduleID);
    if (module == nullptr)
        return;

    auto* cabinet = CabinetOf (*module);
    auto selectCabinet = [this, cabinet]
    {
        if (cabinet != nullptr && ! cabinet->IsSelected())
            AddSelectedCabinet (FindCabinetByID (cabinet->GetCabinetID()));
    };

    if (selectedModules.contains (moduleID))
    {
        if (select)
        {
            selectCabinet();
            return;
        }
        if (IsSpecialCabinet (cabinet))
            return;
        selectedModules.removeFirstMatchingValue (moduleID);
        if (module->IsSelected())
        {
            module->SetSelected (false);
            module->repaint();
        }
        return;
    }

    if (! select)
        return;
    selectCabinet();
    // In a special cabinet the selection stops at the cabinet: the module's id isn't added here
    // and its own flag isn't set.
    if (IsSpecialCabinet (cabinet))
        return;
    selectedModules.add (moduleID);
    module->SetSelected (true);
}

void CabinetMgr::DeselectAllModules()
{
    // The list holds ids, not pointers, so a module deleted meanwhile is merely not found. The
    // flags must be reset before the ids are cleared, as the ids are the way to the modules.
    for (auto id : selectedModules)
        if (auto* module = FindModuleByComponentID (id); module != nullptr && module->IsSelected())
        {
            module->SetSelected (false);
            module->repaint();
        }
    selectedModules.clear();
    selectedModules.minimiseStorageOverheads();
}

// Adds to the module selection without emptying it first; modules selected before stay selected.
// Cabinets that don't accept new modules are passed over, even when one is named as onlyCabinet,
// and the cabinets themselves end up deselected.
void CabinetMgr::SelectAllModules (Cabinet* onlyCabinet)
{
    DeselectAllCabinets();
    for (int i = 0; i < GetCabinetCount(); ++i)
    {
        auto* cabinet = GetCabinet (i);
        if (cabinet == nullptr || (onlyCabinet != nullptr && cabinet != onlyCabinet) || ! cabinet->acceptsNewModules)
            continue;
        for (int m = 0; m < cabinet->GetNumModules(); ++m)
            if (auto* module = cabinet->GetModule (m))
            {
                module->SetSelected (true);
                selectedModules.addIfNotAlreadyThere (module->OmbrixComponent::componentID);
            }
    }
}

// Both clearings run before the lookup, so they take effect even for an unknown id. Clearing the
// other cabinets clears this one too; the lines below then select it again if asked.
void CabinetMgr::SelectCabinet (juce::uint32 cabinetID, bool select, bool deselectOtherCabinets, bool deselectModules)
{
    if (deselectModules)
        DeselectAllModules();
    if (deselectOtherCabinets)
        DeselectAllCabinets();

    auto* cabinet = FindCabinetByID (cabinetID);
    if (cabinet == nullptr)
        return;
    if (select)
        selectedCabinets.addIfNotAlreadyThere (cabinetID);
    else
        selectedCabinets.removeFirstMatchingValue (cabinetID);
    cabinet->SetSelected (select);
}

void CabinetMgr::DeselectAllCabinets()
{
    for (int i = 0; i < GetCabinetCount(); ++i)
        if (auto* cabinet = GetCabinet (i))
            cabinet->SetSelected (false);
    selectedCabinets.clearQuick();
}

void CabinetMgr::DeselectAll()
{
    DeselectAllModules();
    DeselectAllCabinets();
}

Cabinet* CabinetMgr::GetSelectedCabinet() const
{
    return selectedCabinets.isEmpty() ? nullptr : FindCabinetByID (selectedCabinets.getFirst());
}

// Null comes back for an index out of range and also for a valid index whose module is gone, so
// callers must test the result either way.
Module* CabinetMgr::GetSelectedModule (int index) const
{
    return juce::isPositiveAndBelow (index, selectedModules.size())
               ? FindModuleByComponentID (selectedModules.getUnchecked (index))
               : nullptr;
}

// Prefers the first selected cabinet, then the first in rack order that accepts modules, and adds
// a cabinet as the last resort. Calling it can therefore change the rack.
Cabinet* CabinetMgr::GetCabinetForNewModule()
{
    if (auto* selected = GetSelectedCabinet(); selected != nullptr && selected->acceptsNewModules)
        return selected;
    for (int i = 0; i < GetCabinetCount(); ++i)
        if (auto* cabinet = GetCabinet (i); cabinet != nullptr && cabinet->acceptsNewModules)
            return cabinet;
    return AddCabinet (-1, true);
}

//==============================================================================
void CabinetMgr::RecordPositionSideEffects()
{
    // Needs RecordStartPositions to have run before the change. No transaction is begun here, so
    // the moves join the one already open and are undone with the change that caused them.
    moduleMoveRecord->RecordEndPositions();
    if (moduleMoveRecord->HasMoves())
        undoManager.perform (new ModulePosition (*moduleMoveRecord));
}

bool CabinetMgr::AddModuleWithUndo (const TRackProduct& product, juce::uint32 cabinetID, bool beginTransaction)
{
    if (beginTransaction)
        undoManager.beginNewTransaction (Translate ("Add") + " " + product.name);

    moduleMoveRecord->RecordStartPositions();
    auto* adding = new ModuleAddDelUndo (record, product.fullyQualifiedPackage, (int) cabinetID, -1);
    // perform takes ownership and deletes the action if it fails, so adding must not be touched on
    // that path.
    if (! undoManager.perform (adding))
        return false;
    // The undo manager keeps the action it performed.
    const auto moduleID = adding->GetModuleId();
    RecordPositionSideEffects();

    auto* module = FindModuleByID (moduleID);
    if (module == nullptr)
        return false;
    ScrollToModule (module);
    SelectModule (module->OmbrixComponent::componentID, true, true);
    return true;
}

void CabinetMgr::AddModuleFromCatalog (const juce::String& productID)
{
    TRackProduct product;
    if (GetCatalog().FindProductByID (productID, product))
        if (auto* cabinet = GetCabinetForNewModule())
            AddModuleWithUndo (product, cabinet->GetCabinetID(), true);
}

void CabinetMgr::ResolveModuleOverlaps()
{
    for (int i = 0; i < GetCabinetCount(); ++i)
    {
        auto* cabinet = GetCabinet (i);
        if (cabinet == nullptr || ! cabinet->acceptsNewModules)
            continue;
        // Walked in the order they had before: a module moved right is put
        // back in x order among its neighbours, which would skip the
        // neighbour it passed.
        juce::Array<Module*> inOrder;
        for (int m = 0; m < cabinet->GetNumModules(); ++m)
            if (auto* module = cabinet->GetModule (m))
                inOrder.add (module);
        // minimumX is the previous module's x plus its width plus 1. With modules 100 and 50 wide
        // at 0 and 90, the second lies below 101 and is moved there, and a third may start at 152.
        // Starting from -1 leaves a first module at 0 in place.
        int minimumX = -1;
        for (auto* module : inOrder)
        {
            if (module->getX() < minimumX)
                cabinet->MoveModuleTo (module, minimumX);
            minimumX = module->getX() + module->getWidth() + 1;
        }
    }
    LayoutCabinets (true);
}

Module* CabinetMgr::DuplicateSelectedModules (bool selectCopies, Module* moduleOfInterest)
{
    juce::Array<JavaModule*> sources;
    for (auto id : selectedModules)
        if (auto* source = dynamic_cast<JavaModule*> (FindModuleByComponentID (id)))
            sources.add (source);
    // Ids whose modules are gone give nothing to copy and no undo step.
    if (sources.isEmpty())
        return nullptr;

    undoManager.beginNewTransaction (selectedModules.size() == 1 ? Translate ("Duplicate Module")
                                                                 : Translate ("Duplicate Modules"));
    moduleMoveRecord->RecordStartPositions();

    // Copies are added behind the cabinet's last module one by one, so sorting the sources by x
    // keeps their left-to-right order whatever order they were selected in.
    std::stable_sort (sources.begin(), sources.end(), [] (JavaModule* a, JavaModule* b) { return a->CompareX (*b) < 0; });

    juce::Array<juce::uint32> copies;
    Module* copyOfInterest = nullptr;
    auto& animator = juce::Desktop::getInstance().getAnimator();
    for (auto* source : sources)
    {
        auto* cabinet = CabinetOf (*source);
        if (cabinet == nullptr)
            continue;
        int x = source->getX();
        // The last module may still be sliding, so its target x counts and not where it is now: a
        // target of 200 and a width of 120 put the copy at 321.
        if (auto* last = cabinet->GetModule (cabinet->GetNumModules() - 1))
            x = cabinet->GetModuleTargetBounds (last, false).getX() + last->getWidth() + 1;

        auto* copy = new JavaModule (*source);
        cabinet->AddModule (copy, x, true);
        // Passing true puts the copy at its final position at once; the undo action on the next
        // line records getX(), which could otherwise be a point on the way.
        animator.cancelAnimation (copy, true);
        undoManager.perform (new ModuleAddDelUndo (record, copy, ModuleAddDelUndo::added, copy->getX(), (int) cabinet->GetCabinetID()));
        copy->SetStateInfo (source, true);
        copies.add (copy->OmbrixComponent::componentID);
        if (source == moduleOfInterest)
            copyOfInterest = copy;
    }

    if (selectCopies)
    {
        // Cleared once here and not through clearFirst, which would leave just the last copy
        // selected.
        DeselectAllCabinets();
        DeselectAllModules();
        for (auto id : copies)
            SelectModule (id, true, false);
    }

    RecordPositionSideEffects();
    return copyOfInterest;
}

void CabinetMgr::SetKnobStyleForAll (int sliderStyle)
{
    const auto style = (juce::Slider::SliderStyle) sliderStyle;
    // A std::function because the lambda calls itself by name. The search goes down through
    // children that aren't knobs; a knob's own children aren't searched.
    std::function<void (juce::Component&)> visit = [&] (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* knob = dynamic_cast<OmbrixKnob*> (child))
            {
                if (knob->getSliderStyle() != style)
                {
                    knob->setSliderStyle (style);
                    knob->repaint();
                }
            }
            else
            {
                visit (*child);
            }
        }
    };
    for (auto* module : modules)
        if (module != nullptr)
            visit (*module);
}
