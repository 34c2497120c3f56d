/*
 * Undoes and redoes adding, removing and reordering cabinets, and adding, deleting and moving
 * modules. A step keeps ids and positions instead of pointers to cabinets or modules, and looks
 * them up when it runs. juce::UndoManager calls perform as soon as it is handed a step, so steps
 * recorded after the change skip that first call. The two position classes also serve as
 * recorders: record the start, let the drag happen, record the end, then copy. A false result
 * during undo or redo makes the manager drop its history, so it is returned only where a step
 * could not be carried out.
 */
#include "runtime/rack/RackUndo.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/JavaModule.h"
#include "runtime/engine/OmbrixObjects.h"

namespace
{
    CabinetMgr* RackOf (OmbrixObjects* record)
    {
        // A step can wait in the history longer than its record lives, so the record is checked
        // before it is asked for its rack.
        return record != nullptr && OmbrixObjects::IsLiveRecord (record) ? CabinetMgr::Of (record) : nullptr;
    }

    Cabinet* CabinetByID (OmbrixObjects* record, int cabinetId)
    {
        auto* rack = RackOf (record);
        // Id 0 stands for no cabinet, as in IdOf, and is never looked up.
        return rack != nullptr && cabinetId != 0 ? rack->FindCabinetByID ((juce::uint32) cabinetId) : nullptr;
    }

    int IdOf (const Cabinet* cabinet)
    {
        return cabinet != nullptr ? (int) cabinet->GetCabinetID() : 0;
    }
}

//==============================================================================
CabinetAddRemoveUndo::CabinetAddRemoveUndo (OmbrixObjects* r, int k, int id, int i, bool selected)
    : record (r), kind (k), cabinetId (id), index (i), wasSelected (selected)
{
}

bool CabinetAddRemoveUndo::perform()
{
    // The cabinet was already added or removed when the step was recorded. Doing it again here
    // would change the rack twice; only later calls are real redos.
    if (skipFirstPerform)
    {
        skipFirstPerform = false;
        return true;
    }
    if (kind == removed)
        Remove();
    else
        ReAdd();
    return true;
}

bool CabinetAddRemoveUndo::undo()
{
    if (kind == removed)
        ReAdd();
    else
        Remove();
    return true;
}

void CabinetAddRemoveUndo::Remove()
{
    if (auto* cabinet = CabinetByID (record, cabinetId))
        RackOf (record)->RemoveCabinet (cabinet, true, false);
}

void CabinetAddRemoveUndo::ReAdd()
{
    auto* rack = RackOf (record);
    if (rack == nullptr)
        return;
    auto* cabinet = rack->AddCabinet (index, false);
    if (cabinet == nullptr)
        return;
    // The rack selected the new cabinet under the id it was made with: that
    // id leaves the selection, and the cabinet is selected again under the
    // id it gets back.
    const bool selectedByRack = rack->GetSelectedCabinets().contains (cabinet->GetCabinetID());
    if (selectedByRack)
        rack->SelectCabinet (cabinet->GetCabinetID(), false, false, false);
    cabinet->SetComponentID ((juce::uint32) cabinetId, true);
    if (selectedByRack || wasSelected)
        rack->SelectCabinet ((juce::uint32) cabinetId, true, false, false);
}

//==============================================================================
CabinetPosition::CabinetPosition (OmbrixObjects* r) : record (r)
{
}

// The copy becomes the undo step for a drag that has already happened, so its first perform must
// do nothing. The recorder itself keeps the flag off.
CabinetPosition::CabinetPosition (const CabinetPosition& recorder)
    : juce::UndoableAction(), record (recorder.record), order (recorder.order), moves (recorder.moves),
      skipFirstPerform (true)
{
}

void CabinetPosition::RecordOrder()
{
    order.clear();
    moves.clear();
    auto* rack = RackOf (record);
    if (rack == nullptr)
        return;
    for (int i = 0; i < rack->GetCabinetCount(); ++i)
        order.add ({ IdOf (rack->GetCabinet (i)), i });
}

// Compares each recorded place with the present one and keeps the differences. With A, B, C turned
// into C, A, B the moves are A 0 to 1, B 1 to 2 and C 2 to 0. Clearing the order at the end means
// a second call without RecordOrder adds nothing.
void CabinetPosition::RecordNewOrder()
{
    auto* rack = RackOf (record);
    for (auto& place : order)
    {
        // This lookup also covers a rack that is gone: it then gives null, and the rack pointer
        // below is not used.
        auto* cabinet = CabinetByID (record, place.cabinetId);
        if (cabinet == nullptr)
            continue;
        const int now = rack->IndexOfCabinet (cabinet);
        if (now != place.index)
            moves.add ({ place.cabinetId, place.index, now });
    }
    order.clear();
}

bool CabinetPosition::perform()
{
    if (skipFirstPerform)
        skipFirstPerform = false;
    else
        Apply (false);
    return true;
}

bool CabinetPosition::undo()
{
    Apply (true);
    return true;
}

// Takes out all moved cabinets first and then inserts them by rising target index, so that each
// index is already final when it is used. If A, B, C, D became A, C, B, D, undo leaves A, D, puts
// B at 1 for A, B, D and then C at 2 for A, B, C, D.
void CabinetPosition::Apply (bool toOld)
{
    auto* rack = RackOf (record);
    if (rack == nullptr)
        return;
    auto sorted = moves;
    std::sort (sorted.begin(), sorted.end(), [toOld] (const Move& a, const Move& b)
               { return toOld ? a.oldIndex < b.oldIndex : a.newIndex < b.newIndex; });
    juce::Array<std::pair<Cabinet*, int>> taken;
    for (auto& move : sorted)
        if (auto* cabinet = CabinetByID (record, move.cabinetId))
        {
            // The pointer is inserted again below, so this removal must leave the cabinet alive,
            // unlike the one in CabinetAddRemoveUndo::Remove.
            rack->RemoveCabinet (cabinet, false, false);
            taken.add ({ cabinet, toOld ? move.oldIndex : move.newIndex });
        }
    for (auto& [cabinet, index] : taken)
        rack->InsertCabinet (cabinet, index, false);
}

//==============================================================================
ModulePosition::ModulePosition (OmbrixObjects* r) : record (r)
{
}

ModulePosition::ModulePosition (const ModulePosition& recorder)
    : juce::UndoableAction(), record (recorder.record), startPositions (recorder.startPositions),
      moves (recorder.moves), skipFirstPerform (true)
{
}

void ModulePosition::RecordStartPositions()
{
    startPositions.clear();
    moves.clear();
    auto* rack = RackOf (record);
    if (rack == nullptr)
        return;
    // GetModuleAtIndex takes an index that runs through the whole rack, so the loop's limit is the
    // sum over its cabinets.
    int count = 0;
    for (int i = 0; i < rack->GetCabinetCount(); ++i)
        if (auto* cabinet = rack->GetCabinet (i))
            count += cabinet->GetNumModules();
    for (int i = 0; i < count; ++i)
    {
        auto* module = rack->GetModuleAtIndex (i);
        if (module != nullptr && module->IsRackModule())
            startPositions.add ({ IdOf (module->GetCurrentCabinet()), module->GetModuleIDText(), module->GetDestinationX() });
    }
}

void ModulePosition::RecordEndPositions()
{
    auto* rack = RackOf (record);
    if (rack != nullptr)
        for (auto& start : startPositions)
        {
            // A module that was deleted since the start was recorded has no end position and gives
            // no move.
            auto* module = rack->FindModuleByID (start.moduleId);
            if (module == nullptr || ! module->IsRackModule())
                continue;
            // A sliding module counts where it is going.
            const Place end { IdOf (module->GetCurrentCabinet()), start.moduleId, module->GetDestinationX() };
            if (end.cabinetId != start.cabinetId || end.x != start.x)
                moves.add ({ start, end });
        }
    // Without start positions another call finds nothing to compare, so the same drag is not
    // recorded twice.
    startPositions.clear();
}

bool ModulePosition::perform()
{
    if (skipFirstPerform)
        skipFirstPerform = false;
    else
        Apply (false);
    return true;
}

bool ModulePosition::undo()
{
    Apply (true);
    return true;
}

// Handles each move on its own: one whose module or cabinet has gone is skipped while the others
// are still carried out. "target" is where the module goes in this direction and "other" is where
// it should be standing now.
void ModulePosition::Apply (bool toOld)
{
    auto* rack = RackOf (record);
    if (rack == nullptr)
        return;
    for (auto& move : moves)
    {
        const auto& target = toOld ? move.from : move.to;
        const auto& other = toOld ? move.to : move.from;
        auto* module = rack->FindModuleByID (target.moduleId);
        if (module == nullptr)
            continue;
        auto* targetCabinet = CabinetByID (record, target.cabinetId);
        // Both cabinets are looked for before the module leaves one: when
        // either has gone, the module stays where it is.
        if (targetCabinet == nullptr)
            continue;
        if (target.cabinetId != other.cabinetId)
        {
            auto* from = CabinetByID (record, other.cabinetId);
            // If the module no longer stands in the cabinet it should be leaving, it is left
            // alone; adding it to the target as well would list it in two cabinets.
            if (from == nullptr || from->IndexOfModule (module) < 0)
                continue;
            from->RemoveModule (module, false, false);
            targetCabinet->AddModule (module, target.x, true);
            // Passing true puts the module at the end of its slide at once, so it does not glide
            // in from its place in the other cabinet.
            juce::Desktop::getInstance().getAnimator().cancelAnimation (module, true);
        }
        else
            targetCabinet->MoveModuleTo (module, target.x);
    }
    // The layout runs once, after all the moves, so that it sees the final arrangement.
    rack->LayoutCabinets (true);
}

//==============================================================================
ModuleAddDelUndo::ModuleAddDelUndo (OmbrixObjects* r, Module* module, int k, int atX, int fallbackCabinetId)
    : record (r), kind (k)
{
    // The state is saved while the module still exists; after a deletion this tree is what undo
    // builds it from again.
    state = juce::ValueTree ("modState");
    module->SaveState (state);
    if (auto* javaModule = dynamic_cast<JavaModule*> (module))
        packageClassName = javaModule->GetClassName (false);
    auto* cabinet = module->GetCurrentCabinet();
    cabinetId = cabinet != nullptr ? IdOf (cabinet) : fallbackCabinetId;
    // Zero is a real position and is kept; only a negative value such as -1 falls back to where
    // the module stands or is sliding to.
    x = atX >= 0 ? atX : module->GetDestinationX();
    wasSelected = module->IsSelected();
    moduleId = module->GetModuleIDText();
    // A deletion is carried out by the first perform, whereas an added module is already in place
    // and must not be added twice.
    skipFirstPerform = kind != deleted;
}

// No module exists yet, so the id and the state stay empty until the first successful Add fills
// them in.
ModuleAddDelUndo::ModuleAddDelUndo (OmbrixObjects* r, const juce::String& className, int cabinet, int atX)
    : record (r), kind (added), packageClassName (className), cabinetId (cabinet), x (atX),
      freshAdd (true), skipFirstPerform (false)
{
}

Cabinet* ModuleAddDelUndo::FindCabinet() const
{
    return CabinetByID (record, cabinetId);
}

bool ModuleAddDelUndo::perform()
{
    if (skipFirstPerform)
    {
        skipFirstPerform = false;
        return true;
    }
    return kind == deleted ? Delete() : Add();
}

bool ModuleAddDelUndo::undo()
{
    if (kind == deleted)
    {
        auto* cabinet = FindCabinet();
        if (cabinet == nullptr)
            return false;
        cabinet->LoadModuleFromPresetTree (state, packageClassName, moduleId, x, false);
        return true;
    }
    return Delete();
}

bool ModuleAddDelUndo::Delete()
{
    auto* rack = RackOf (record);
    auto* cabinet = FindCabinet();
    auto* module = cabinet != nullptr ? cabinet->FindModuleByID (moduleId) : nullptr;
    // A deletion that finds no module has failed. When an addition is undone, a missing module
    // already is the wanted result, so it counts as success and the undo history survives.
    if (module == nullptr)
        return kind == deleted ? false : true;
    // This comes before the removal because it reads the module's component id, and the pointer
    // must not be used once the module has been removed.
    if (wasSelected && rack != nullptr)
        rack->SelectModule (module->OmbrixComponent::componentID, false, false);
    cabinet->RemoveModule (module, true, false);
    return true;
}

bool ModuleAddDelUndo::Add()
{
    auto* rack = RackOf (record);
    // The cabinet is looked for first: a module made for a cabinet that has
    // gone would stand in no cabinet while the step reported success.
    auto* cabinet = FindCabinet();
    if (rack == nullptr || cabinet == nullptr)
        return false;
    TRackProduct product;
    if (! rack->GetCatalog().FindProductByFullyQualifiedPackage (packageClassName, product) || product.filePath.isEmpty())
        return false;
    if (! cabinet->AcceptsProduct (product))
    {
        juce::Logger::writeToLog ("ModuleAddDelUndo: the cabinet does not take " + packageClassName);
        return false;
    }
    // Until release is called below, the unique_ptr frees the module if its file cannot be loaded.
    auto module = std::make_unique<JavaModule> (record, false);
    if (! module->LoadFromFile (product.filePath))
        return false;
    if (freshAdd)
    {
        const auto embedded = module->GetClassName (false);
        if (embedded != product.fullyQualifiedPackage)
            juce::Logger::writeToLog ("QA Check -> Alert Zorvik Audio that module " + module->getName()
                                      + " catalog package class name => '" + product.fullyQualifiedPackage
                                      + "' does not equal embedded package class name => '" + embedded + "'");
        // From here on the step stands for this one module. A later redo gives the new object the
        // same id, so move steps recorded after the addition still find it.
        freshAdd = false;
        moduleId = module->GetModuleIDText();
        state = juce::ValueTree ("modState");
        module->SaveState (state);
    }
    else
        module->SetModuleUUIDFromString (moduleId);
    // The state goes in before the module joins the cabinet. On a first add it is the one just
    // saved from this same module; on a redo it is the stored one or the one given through
    // SetState.
    if (state.isValid())
        module->RestoreState (state);
    auto* added = module.release();
    cabinet->AddModule (added, x, true);
    // A module first made from the catalog is not selected here, since only the other constructor
    // sets wasSelected.
    if (wasSelected)
        rack->SelectModule (added->OmbrixComponent::componentID, true, true);
    return true;
}
