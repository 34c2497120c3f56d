/*
 * Replays changes to a multi-jack's sub-jacks and bus from recorded IDs, names and channels. The
 * constructors copy what they need from the live objects, and each replay finds the multi-jack
 * again through rack, module ID and name. Adding and removing mirror each other: the undo of one
 * runs the same code as the redo of the other.
 */
#include "runtime/rack/MultiJackUndo.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/OmbrixMultiJack.h"
#include "runtime/rack/OmbrixJack.h"
#include "runtime/engine/OmbrixObjects.h"

MultiJackUndo::MultiJackUndo (OmbrixObjects* objects, OmbrixMultiJack& multiJack, int before, int after)
    : record (objects), kind (busChanged), oldChannel (before), newChannel (after)
{
    if (auto* module = Module::OwnerOf (multiJack))
        moduleID = module->GetModuleIDText();
    multiJackName = multiJack.name;
}

MultiJackUndo::MultiJackUndo (OmbrixObjects* objects, int actionKind, OmbrixJack* subJack)
    : record (objects), kind (actionKind)
{
    if (subJack == nullptr)
        return;
    if (auto* module = subJack->GetModule())
        moduleID = module->GetModuleIDText();
    if (auto* multiJack = subJack->GetMultiJack())
    {
        multiJackName = multiJack->name;
        // The index is read from the live list, so a removal step must be built while the sub-jack
        // is still in its platter.
        subJackIndex = multiJack->IndexOfJack (subJack);
    }
    subJackID = subJack->OmbrixComponent::componentID;
}

OmbrixMultiJack* MultiJackUndo::FindMultiJack() const
{
    auto* rack = CabinetMgr::Of (record);
    auto* module = rack != nullptr ? rack->FindModuleByID (moduleID) : nullptr;
    if (module == nullptr)
        return nullptr;
    // Its sub-jacks carry the same name: the multi-jack list decides.
    for (int i = 0; i < module->GetNumMultiJacks(); ++i)
        if (auto* multiJack = module->GetMultiJack (i))
            if (multiJack->name == multiJackName)
                return multiJack;
    return nullptr;
}

bool MultiJackUndo::AddBack (OmbrixMultiJack& multiJack)
{
    auto* jack = multiJack.AddJack (false);
    if (jack == nullptr)
        return false;
    jack->SetComponentID (subJackID, true);
    // Java made the jack under a new ID: it learns the old one too, so that
    // a later removal names the jack Java knows.
    WriteComponentIDToJavaPeer (jack);
    // A new sub-jack is appended: one that was at index 2 of 6 comes back at index 5 and is moved
    // to 2 here. MoveJack also answers false when the jack is in place already, so its answer is
    // not passed on.
    multiJack.MoveJack (jack, subJackIndex);
    return true;
}

bool MultiJackUndo::perform()
{
    if (firstPerform)
    {
        firstPerform = false;
        return true;
    }
    auto* multiJack = FindMultiJack();
    if (multiJack == nullptr)
        return false;
    // The false arguments keep a replay from recording undo steps of its own.
    switch (kind)
    {
        case jackAdded:   return AddBack (*multiJack);
        case jackRemoved: multiJack->RemoveJack (subJackID, false); return true;
        case busChanged:  multiJack->AssignBus (newChannel, false); return true;
        default:          return false;
    }
}

bool MultiJackUndo::undo()
{
    auto* multiJack = FindMultiJack();
    if (multiJack == nullptr)
        return false;
    switch (kind)
    {
        case jackAdded:   multiJack->RemoveJack (subJackID, false); return true;
        case jackRemoved: return AddBack (*multiJack);
        case busChanged:  multiJack->AssignBus (oldChannel, false); return true;
        default:          return false;
    }
}
