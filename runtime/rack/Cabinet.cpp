/*
 * Keeps three things in step for each module of a row: its place in the owning list, its place
 * among the background's children, and its pointer back to the cabinet. AddModule sets the
 * pointer, sizes and places the module, then files it by x; RemoveModule takes these links apart,
 * and both then have the rack lay out its cabinets. Insertion is a binary search, so the list must
 * stay sorted by x, and a module that moves is taken out and filed again. The list is read and
 * changed under modulesLock.
 */
#include "runtime/rack/Cabinet.h"
#include "platform/TranslationTable.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/RackUndo.h"
#include "runtime/rack/ModuleRackServices.h"
#include "runtime/engine/OmbrixObjects.h"

Cabinet::Cabinet (OmbrixObjects* record, int width)
    : OmbrixComponent (record, this)
{
    addAndMakeVisible (background);
    // Presses on the empty module area reach the cabinet; modules on the
    // background still take their own.
    background.setInterceptsMouseClicks (false, true);
    setOpaque (false);
    if (auto* rack = GetCabinetMgr())
        ApplySkin (rack->GetCabinetSkinName());
    // The margins come on top of the fixed module area: with margins of 10 the cabinet is 380
    // high, and resized leaves the background its 360.
    setBounds (getX(), getY(), width, moduleAreaHeight + 2 * marginHeight);
}

Cabinet::Cabinet (const Cabinet& source)
    : Cabinet (source.globals, source.getWidth())
{
    autoAlign = source.autoAlign;
}

Cabinet::~Cabinet()
{
    // The components are detached before the list, which owns the modules, deletes them. Each
    // module's pointer is cleared first, so none is destroyed while still pointing at a cabinet
    // that is going away.
    background.removeAllChildren();
    removeAllChildren();
    const juce::ScopedLock sl (modulesLock);
    for (auto* module : modules)
        module->SetCabinet (nullptr);
    modules.clear();
}

CabinetMgr* Cabinet::GetCabinetMgr() const
{
    return CabinetMgr::Of (globals);
}

void Cabinet::LayoutRack()
{
    if (auto* rack = GetCabinetMgr())
        rack->LayoutCabinets (true);
}

//==============================================================================
int Cabinet::FindModuleInsertIndexByX (Module* module) const
{
    // Binary search for the first module lying right of the new one, so that
    // a module at the same x as another goes after it.
    int low = 0, high = modules.size();
    // For modules at 0, 100, 100 and 200 and a new one at 100, the middle index 2 ties and moves
    // low to 3, then index 3 lies to the right and high becomes 3: it goes in at 3, after both
    // equals. The caller must hold modulesLock.
    while (low < high)
    {
        const int middle = (low + high) / 2;
        if (module->CompareX (*modules.getUnchecked (middle)) < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

void Cabinet::InsertInXOrder (Module* module)
{
    // The lock covers search and insertion together, so the index found is still right when it is
    // used.
    const juce::ScopedLock sl (modulesLock);
    modules.insert (FindModuleInsertIndexByX (module), module);
}

bool Cabinet::AddModule (Module* module, juce::Point<int> position, bool exact)
{
    if (module == nullptr)
        return false;
    module->SetCabinet (this);
    background.addAndMakeVisible (module);
    module->setBounds (position.x, 0, module->getWidth(), module->getHeight());
    if (module->FillsCabinetWidth())
    {
        if (auto* rack = GetCabinetMgr())
            module->setSize (rack->GetCabinetWidth() + leftRailWidth + rightRailWidth, module->getHeight());
        setSize (getWidth(), module->getHeight());
    }
    // Sized before it is placed: a slide would end at the old height.
    if (module->getHeight() != GetInnerHeight())
        module->setSize (module->getWidth(), GetInnerHeight());
    // An exact x of 40 is kept as it is, while an exact x of -1 still goes through PlaceModule.
    if (position.x < 0 || ! exact)
        PlaceModule (module, position.x);
    // Filed only after placement, because the list is sorted by the final x.
    InsertInXOrder (module);
    module->neverPlaced = false;
    module->UpdateCables (true);
    LayoutRack();
    return true;
}

void Cabinet::RemoveModule (Module* module, bool deleteModule, bool withUndo)
{
    if (module == nullptr)
        return;
    if (withUndo)
    {
        auto* rack = GetCabinetMgr();
        if (rack == nullptr)
            return;
        // Assignments, mappings and cables go before the module itself. Undo runs a transaction
        // backwards, so the module is back before anything that refers to it.
        module->RemoveAutomationAssignments (true);
        if (rack->rackServices != nullptr)
            rack->rackServices->RemoveMappingsOfModule (*module, true);
        module->DisconnectAllCables (true);
        // Part of the caller's transaction (a cabinet removal takes its
        // modules with it in one step), which takes the module's name.
        auto& undo = rack->GetUndoManager();
        // Built before perform, so the module is not read once the action has run.
        const auto title = Translate ("Remove") + " " + module->getName();
        undo.perform (new ModuleAddDelUndo (globals, module, ModuleAddDelUndo::deleted, -1, (int) GetCabinetID()));
        undo.setCurrentTransactionName (title);
        return;
    }
    // Without deleteModule the cables stay connected and the list lets go of the module without
    // deleting it, which leaves ownership with the caller.
    if (deleteModule)
        module->DisconnectAllCables (false);
    module->SetCabinet (nullptr);
    background.removeChildComponent (module);
    {
        // The inner block ends the lock before LayoutRack runs.
        const juce::ScopedLock sl (modulesLock);
        const int index = modules.indexOf (module);
        if (index >= 0)
            modules.remove (index, deleteModule);
    }
    LayoutRack();
}

Module* Cabinet::FindModuleByID (const juce::String& idText) const
{
    const juce::ScopedLock sl (modulesLock);
    for (auto* module : modules)
        if (module->GetModuleIDText() == idText)
            return module;
    return nullptr;
}

Module* Cabinet::FindModuleByComponentID (juce::uint32 id) const
{
    const juce::ScopedLock sl (modulesLock);
    for (auto* module : modules)
        if (module->OmbrixComponent::componentID == id)
            return module;
    return nullptr;
}

int Cabinet::IndexOfModule (const Module* module) const
{
    const juce::ScopedLock sl (modulesLock);
    return modules.indexOf (module);
}

Module* Cabinet::GetModule (int index) const
{
    const juce::ScopedLock sl (modulesLock);
    // OwnedArray answers null for an index out of range, so callers need not check it first.
    return modules[index];
}

int Cabinet::GetNumModules() const
{
    const juce::ScopedLock sl (modulesLock);
    return modules.size();
}

void Cabinet::SetSelected (bool shouldBeSelected)
{
    if (selected == shouldBeSelected)
        return;
    selected = shouldBeSelected;
    repaint();
    background.SetSelected (shouldBeSelected);
}

void Cabinet::SetCabinetWidth (int width)
{
    if (GetNumModules() == 1)
        if (auto* module = GetModule (0); module->FillsCabinetWidth())
            module->setSize (width - leftRailWidth - rightRailWidth, module->getHeight());
    setBounds (getX(), getY(), width, getHeight());
}

// Measures to the right edge of the module reaching furthest, by target bounds rather than present
// ones. A module at 300 that is 120 wide, with rails of 20, gives 460; an empty cabinet gives the
// rails alone.
int Cabinet::GetContentWidth (bool skipDragged) const
{
    int widest = 0;
    for (int i = 0; i < GetNumModules(); ++i)
    {
        auto* module = GetModule (i);
        if (skipDragged && module->IsBeingDragged())
            continue;
        widest = juce::jmax (widest, GetModuleTargetBounds (module, false).getX() + module->GetModuleWidth());
    }
    return widest + leftRailWidth + rightRailWidth;
}

void Cabinet::MoveModuleTo (Module* module, int x)
{
    if (module == nullptr)
        return;
    // A running animation would carry on towards its old target after setBounds. Passing false
    // stops it where it is, without a jump to its end.
    juce::Desktop::getInstance().getAnimator().cancelAnimation (module, false);
    module->setBounds (juce::jmax (x, 0), 0, module->getWidth(), module->getHeight());
    module->SaveBounds();
    // Keep the list in x order, or the next alignment would swap neighbours.
    const juce::ScopedLock sl (modulesLock);
    const int index = modules.indexOf (module);
    if (index < 0)
        return;
    // Taken out, not deleted, before the search: with its new x in the old slot the list would be
    // unsorted and the binary search could go wrong.
    modules.remove (index, false);
    modules.insert (FindModuleInsertIndexByX (module), module);
}

void Cabinet::RememberModulePositions()
{
    for (int i = 0; i < GetNumModules(); ++i)
        GetModule (i)->SaveBounds();
}

void Cabinet::ResetModules()
{
    for (int i = 0; i < GetNumModules(); ++i)
        GetModule (i)->ResetModule();
}

// Unlike RemoveModule, this records no undo step, disconnects no cables itself and does not lay
// out the rack.
void Cabinet::DeleteAllModules()
{
    background.removeAllChildren();
    const juce::ScopedLock sl (modulesLock);
    for (auto* module : modules)
        module->SetCabinet (nullptr);
    modules.clear();
}

// The limits keep the background from getting a negative size: at width 30 with rails of 20 it
// starts at 20 with width 0. SetMarginHeight calls this directly, since a new margin does not
// change the cabinet's own size.
void Cabinet::resized()
{
    const int left = juce::jmin (leftRailWidth, getWidth());
    const int top = juce::jmin (marginHeight, getHeight());
    background.setBounds (left, top, juce::jmax (0, getWidth() - left - rightRailWidth),
                          juce::jmax (0, getHeight() - top - marginHeight));
}
