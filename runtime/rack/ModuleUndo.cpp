/*
 * Undo steps that put a module's saved state or one of its note tapes back. Both steps keep a
 * module ID instead of a pointer and look the module up through the rack at each replay. perform
 * skips its first call and afterwards redoes the change; undo reverses it. A missing module makes
 * a state step fail, while a tape step still counts as done.
 */
#include "runtime/rack/ModuleUndo.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/ModuleRackServices.h"
#include "runtime/engine/OmbrixObjects.h"

namespace
{
    Module* FindModuleIn (OmbrixObjects* record, const juce::String& moduleID)
    {
        auto* rack = CabinetMgr::Of (record);
        return rack != nullptr ? rack->FindModuleByID (moduleID) : nullptr;
    }
}

ModuleStateUndo::ModuleStateUndo (OmbrixObjects* r, const juce::String& id,
                                  const juce::ValueTree& stateBefore, const juce::ValueTree& stateAfter)
    : record (r), moduleID (id), before (stateBefore), after (stateAfter)
{
}

bool ModuleStateUndo::Restore (const juce::ValueTree& state)
{
    auto* module = FindModuleIn (record, moduleID);
    // Past this check the rack exists too, since FindModuleIn gives null without one; the
    // unchecked CabinetMgr::Of below relies on that.
    if (module == nullptr)
        return false;
    juce::ValueTree copy (state);
    // Restoring sets many values at once: their tooltips would flash up.
    auto* services = CabinetMgr::Of (record)->rackServices;
    if (services != nullptr)
        services->SetTooltipsSuspended (true);
    module->RestoreState (copy);
    if (services != nullptr)
        services->SetTooltipsSuspended (false);
    return true;
}

bool ModuleStateUndo::perform()
{
    if (firstPerform)
    {
        firstPerform = false;
        return true;
    }
    // False, for a missing module, makes juce::UndoManager clear its history on undo or redo.
    return Restore (after);
}

bool ModuleStateUndo::undo()
{
    return Restore (before);
}

ModuleTapeUndo::ModuleTapeUndo (OmbrixObjects* r, int k, const juce::String& id, int tape,
                                const ModuleNoteTape::State& oldS, const ModuleNoteTape::State& newS)
    : record (r), kind (k), moduleID (id), tapeID (tape), oldState (oldS), newState (newS)
{
}

Module* ModuleTapeUndo::FindModule() const
{
    return FindModuleIn (record, moduleID);
}

void ModuleTapeUndo::Recreate (Module& module, const ModuleNoteTape::State& state)
{
    if (auto* tape = module.AddNoteTape (state.text, state.bounds.getPosition(), false))
    {
        tape->ApplyStyle (state.style, false);
        // The recorded bounds as they were, even where the module has since
        // become smaller than they need.
        tape->setBounds (state.bounds);
        // The next undo or redo removes the tape by this ID, so the re-made one has to carry it.
        tape->tapeID = tapeID;
    }
}

bool ModuleTapeUndo::perform()
{
    if (firstPerform)
    {
        firstPerform = false;
        return true;
    }
    // A module that has left the rack leaves nothing to do, and the step
    // still counts as done so that the history stays whole.
    auto* module = FindModule();
    if (module == nullptr)
        return true;
    // Removing first serves all three kinds: a changed tape is replaced, not doubled, and a
    // removed one needs nothing more.
    module->RemoveNoteTapeByID (tapeID);
    if (kind == added || kind == changed)
        Recreate (*module, newState);
    return true;
}

bool ModuleTapeUndo::undo()
{
    auto* module = FindModule();
    if (module == nullptr)
        return true;
    module->RemoveNoteTapeByID (tapeID);
    if (kind == removed || kind == changed)
        Recreate (*module, oldState);
    return true;
}
