/*
 * Takes cable edits back and makes them again as undoable actions: connecting, disconnecting,
 * moving an end and recolouring. An action holds two sides, one read by undo() and one by
 * perform(), each with a kind, two jack ends and two colours. The ends are kept as module id text,
 * name and index, not as pointers, and are looked up in the rack again on each run, so an action
 * can outlive the jack objects it was made from. Both directions then act through the cable layer
 * of the current rack.
 */
#include "runtime/rack/Cable.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/OmbrixJack.h"
#include "runtime/rack/OmbrixMultiJack.h"
#include "runtime/engine/OmbrixObjects.h"

namespace CableUndoHelpers
{
    CableMgr* LayerOf (OmbrixObjects* globals) { return CabinetMgr::CableMgrOf (globals); }

    // One end named by module id text, multi-jack name and index. A jack
    // outside any multi-jack is named by its own name with index -1.
    void Name (CableMgr* layer, int jackID, juce::String& module, juce::String& name, int& index)
    {
        // A jack that can't be found leaves the outputs as they were. In a fresh side the module
        // id then stays empty, and Find() later reports that end's module as missing.
        auto* jack = layer != nullptr ? layer->FindJackByID (jackID) : nullptr;
        if (jack == nullptr)
            return;
        if (auto* owner = jack->GetModule())
            module = owner->GetModuleIDText();
        if (auto* platter = jack->GetMultiJack())
        {
            name = platter->name;
            index = platter->IndexOfJack (jack);
        }
        else
        {
            name = jack->name;
            index = -1;
        }
    }

    // Reverses Name(). moduleFound is reported apart from the jack, so a caller can tell a missing
    // module from a module that no longer has the jack.
    OmbrixJack* Find (OmbrixObjects* globals, const juce::String& moduleID, const juce::String& name, int index, bool& moduleFound)
    {
        auto* rack = CabinetMgr::Of (globals);
        auto* module = rack != nullptr && moduleID.isNotEmpty() ? rack->FindModuleByID (moduleID) : nullptr;
        moduleFound = module != nullptr;
        if (module == nullptr)
            return nullptr;
        auto* component = module->FindComponentByName (name);
        if (auto* platter = dynamic_cast<OmbrixMultiJack*> (component))
            return platter->GetJack (index);
        // Index -1 marks a jack outside any multi-jack. An index of 0 or more was taken from a
        // multi-jack, so a plain component now bearing that name is not accepted in its place.
        return index < 0 ? dynamic_cast<OmbrixJack*> (component) : nullptr;
    }

    // One end is enough to find the cable, and a's cable wins over b's. A move relies on this: if
    // jacks 1-2 became 3-2, jack 1 is bare at undo time and the cable is found through jack 2.
    Cable* CableOn (OmbrixJack* a, OmbrixJack* b)
    {
        if (a != nullptr)
            if (auto* cable = a->GetCable())
                return cable;
        return b != nullptr ? b->GetCable() : nullptr;
    }
}

void CableUndo::Fill (Side& side, int jackA, int jackB) const
{
    auto* layer = CableUndoHelpers::LayerOf (globals);
    CableUndoHelpers::Name (layer, jackA, side.module1, side.name1, side.index1);
    CableUndoHelpers::Name (layer, jackB, side.module2, side.name2, side.index2);
}

// A recolour is not applied by its maker: skipFirstPerform isn't set here, unlike in the other two
// constructors. Both sides are the same, with the old colour in colourA for undo() and the new one
// in colourB for perform().
CableUndo::CableUndo (OmbrixObjects* globalsRecord, Cable* cable, juce::Colour newColour) : globals (globalsRecord)
{
    if (cable != nullptr)
    {
        Fill (undoSide, cable->GetJack1ID(), cable->GetJack2ID());
        undoSide.colourA = cable->GetColour().getARGB();
    }
    undoSide.kind = recolour;
    undoSide.colourB = newColour.getARGB();
    redoSide = undoSide;
}

// For edits with one pair of jacks, already made when the action is created. Both colours are
// equal, so it doesn't matter which one a case reads.
CableUndo::CableUndo (OmbrixObjects* globalsRecord, int kind, int a, int b, juce::Colour colour)
    : globals (globalsRecord), skipFirstPerform (true)
{
    Fill (undoSide, a, b);
    undoSide.kind = kind;
    undoSide.colourA = undoSide.colourB = colour.getARGB();
    redoSide = undoSide;
}

// For a move: a1 and a2 are the ends before it, b1 and b2 the ends after it. Moving 1-2 to 1-3
// stores 1, 2 for undo() and 1, 3 for perform().
CableUndo::CableUndo (OmbrixObjects* globalsRecord, int kind, int a1, int a2, juce::Colour colour, int b1, int b2)
    : globals (globalsRecord), skipFirstPerform (true)
{
    Fill (undoSide, a1, a2);
    Fill (redoSide, b1, b2);
    undoSide.kind = redoSide.kind = kind;
    undoSide.colourA = undoSide.colourB = redoSide.colourA = redoSide.colourB = colour.getARGB();
}

bool CableUndo::FindJacks (const Side& side, OmbrixJack*& a, OmbrixJack*& b, bool& modulesFound) const
{
    bool found1 = false, found2 = false;
    a = CableUndoHelpers::Find (globals, side.module1, side.name1, side.index1, found1);
    // Both ends are looked up even when the first fails, because modulesFound has to speak for the
    // two modules together.
    b = CableUndoHelpers::Find (globals, side.module2, side.name2, side.index2, found2);
    modulesFound = found1 && found2;
    return a != nullptr && b != nullptr;
}

bool CableUndo::undo()
{
    auto* layer = CableUndoHelpers::LayerOf (globals);
    OmbrixJack* a = nullptr;
    OmbrixJack* b = nullptr;
    bool modules = false;
    // Reports success although nothing was done: JUCE's UndoManager clears its whole history when
    // an action's undo() returns false.
    if (layer == nullptr || ! FindJacks (undoSide, a, b, modules))
        return true;

    switch (undoSide.kind)
    {
        case connect:
            if (auto* cable = CableUndoHelpers::CableOn (a, b))
                layer->RemoveCable (cable->GetID(), false);
            break;
        case disconnect:
            // Removal did away with the old cable, so a new one is made and given the stored
            // colour.
            if (auto* cable = layer->CreateCableBetween ((int) a->OmbrixComponent::componentID, (int) b->OmbrixComponent::componentID, false))
                cable->SetColour (juce::Colour (undoSide.colourA));
            break;
        case move:
            if (auto* cable = CableUndoHelpers::CableOn (a, b))
                if (layer->HasJack (a))
                {
                    cable->ConnectJacks ((int) a->OmbrixComponent::componentID, (int) b->OmbrixComponent::componentID, false);
                    cable->SetColour (juce::Colour (undoSide.colourB));
                }
            break;
        case recolour:
            if (auto* cable = CableUndoHelpers::CableOn (a, b))
                cable->SetColour (juce::Colour (undoSide.colourA));
            break;
        default:
            break;
    }
    return true;
}

bool CableUndo::perform()
{
    // UndoManager calls perform() once when it is handed an action. The edit is already in place
    // then, and running it again would connect or remove twice. Later calls are real redos.
    if (skipFirstPerform)
    {
        skipFirstPerform = false;
        return true;
    }
    auto* layer = CableUndoHelpers::LayerOf (globals);
    OmbrixJack* a = nullptr;
    OmbrixJack* b = nullptr;
    bool modules = false;
    const bool both = layer != nullptr && FindJacks (redoSide, a, b, modules);
    // A missing module fails the redo for every kind. With both modules there but one jack gone,
    // the case decides: connect needs both jacks, while the others can work from one.
    if (! modules || layer == nullptr)
        return false;

    switch (redoSide.kind)
    {
        case connect:
        {
            if (! both)
                return false;
            auto* cable = layer->CreateCableBetween ((int) a->OmbrixComponent::componentID, (int) b->OmbrixComponent::componentID, false);
            if (cable == nullptr)
                return false;
            cable->SetColour (juce::Colour (redoSide.colourA));
            return true;
        }
        case disconnect:
        {
            auto* cable = CableUndoHelpers::CableOn (a, b);
            return cable != nullptr && layer->RemoveCable (cable->GetID(), false);
        }
        case move:
        {
            auto* cable = CableUndoHelpers::CableOn (a, b);
            if (cable == nullptr || a == nullptr || ! layer->HasJack (a))
                return false;
            // The second jack may be missing here, and 0 is then passed as its id. The first must
            // exist and belong to this layer.
            cable->ConnectJacks ((int) a->OmbrixComponent::componentID, b != nullptr ? (int) b->OmbrixComponent::componentID : 0, false);
            cable->SetColour (juce::Colour (redoSide.colourB));
            return true;
        }
        case recolour:
        {
            auto* cable = CableUndoHelpers::CableOn (a, b);
            if (cable == nullptr)
                return false;
            cable->SetColour (juce::Colour (redoSide.colourB));
            return true;
        }
        default:
            return false;
    }
}
