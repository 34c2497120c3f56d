/*
 * Builds a module's context menu, shows it through the rack's services and carries out the chosen
 * item. ShowContextMenu asks BuildContextMenu for the menu and the sorted preset names, then
 * passes the picked id with those same names to HandleContextMenuChoice. Preset items carry their
 * place in that list in their id, so the list must not be reordered or fetched again between the
 * two calls. Choices that change the rack's content go through the rack's undo manager or its
 * services, and without a rack nothing is carried out.
 */
#include "platform/TranslationTable.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/ModuleRackServices.h"
#include "runtime/rack/ModuleUndo.h"
#include "runtime/engine/OmbrixObjects.h"

juce::PopupMenu Module::BuildContextMenu (juce::StringArray& presets)
{
    auto* rack = GetCabinetMgr();
    auto* presetServices = rack != nullptr ? rack->presetServices : nullptr;
    const auto package = GetPackageName();

    juce::Logger::writeToLog ("Module::ShowContextMenu -  modulePackageName = " + package);
    juce::Logger::writeToLog ("Module::ShowContextMenu -  mOmbrixObjects->presetManager = "
                              + juce::String ((juce::pointer_sized_uint) (globals != nullptr ? globals->presetManager : nullptr)));
    juce::Logger::writeToLog ("Module::ShowContextMenu -  Before GetModulePresets()");
    // Replaces whatever the caller passed in. Without preset services the list is empty and the
    // submenu offers just "Save As...".
    presets = presetServices != nullptr ? presetServices->GetModulePresets (package) : juce::StringArray();
    juce::Logger::writeToLog ("Module::ShowContextMenu -  After GetModulePresets()");
    // Natural order puts "Pad 2" before "Pad 10". Sorting has to come before the ids are given out
    // below, since they are indexes into the sorted list.
    presets.sortNatural();

    juce::PopupMenu presetMenu;
    presetMenu.addItem (menuSavePreset, Translate ("Save As..."));
    if (! presets.isEmpty())
    {
        presetMenu.addItem (menuManagePresets, Translate ("Manage..."));
        presetMenu.addSeparator();
        // The third name gets 1003 + 2 = 1005, which HandleContextMenuChoice turns back into index
        // 2. Presets need the top of the id range, because their number is open.
        for (int i = 0; i < presets.size(); ++i)
            presetMenu.addItem (menuFirstPreset + i, presets[i]);
    }

    juce::PopupMenu menu;
    // The submenu's own entry has an id too. Should it come back as the choice, it matches no case
    // and gives the preset index 1 - 1003 = -1002, which is rejected.
    menu.addSubMenu ("Module Preset", presetMenu, true, nullptr, false, menuModulePreset);
    menu.addSeparator();
    // A module that cannot be removed gets no "Duplicate" at all, while "Remove" below stays
    // visible but disabled. The two separators around it then show as one, as PopupMenu does not
    // add a separator after another.
    if (CanBeRemoved())
        menu.addItem (menuDuplicate, Translate ("Duplicate"));
    menu.addSeparator();
    menu.addItem (menuRandomize, "Randomize Controls");
    menu.addItem (menuReset, Translate ("Reset Controls"));
    menu.addSeparator();
    if (CanBeBypassed())
        menu.addItem (menuBypass, Translate ("Bypass Module"), true, bypassed);
    // The tick shows the flag as it stands now; choosing the item flips it.
    menu.addItem (menuEnableVariations, Translate ("Enable Variations"), true, variationsAffectThisModule);
    menu.addItem (menuDisconnectCables, Translate ("Disconnect Cables"), CountConnectedJacks() > 0, false);
    menu.addItem (menuRemove, Translate ("Remove"), CanBeRemoved(), false);
    // The module under test and the program's own modules have no catalog
    // record of their own to show.
    menu.addSeparator();
    menu.addItem (menuAbout, Translate ("About..."), ! IsTestModule() && ! IsBuiltInModule(), false);
    return menu;
}

void Module::ShowContextMenu (juce::Point<int> pressPoint)
{
    juce::Logger::writeToLog ("Module::ShowContextMenu - enter");
    juce::StringArray presets;
    const auto menu = BuildContextMenu (presets);

    auto* rack = GetCabinetMgr();
    auto* services = rack != nullptr ? rack->rackServices : nullptr;
    if (services == nullptr || menu.getNumItems() == 0)
        return;
    // The services take screen coordinates, while the press point is relative to this module. The
    // target area is an empty rectangle at that point.
    const auto onScreen = localPointToGlobal (pressPoint);
    const int choice = services->ShowMenu (menu, { onScreen.x, onScreen.y, 0, 0 });
    // Zero means the menu was dismissed without a choice.
    if (choice != 0)
        HandleContextMenuChoice (choice, presets);
}

void Module::HandleContextMenuChoice (int itemId, const juce::StringArray& presets)
{
    auto* rack = GetCabinetMgr();
    if (rack == nullptr)
        return;
    auto* services = rack->rackServices;
    auto* presetServices = rack->presetServices;
    auto& undo = rack->GetUndoManager();

    switch (itemId)
    {
        case menuDuplicate:
            // Duplicate and remove are handed to the services for the rack's selection; this
            // module is not passed along, so it takes part by being selected.
            if (services != nullptr)
                services->DuplicateSelectedModules (false, nullptr);
            return;
        case menuRandomize: RandomizeControls(); return;
        case menuReset:     ResetControls(); return;
        case menuBypass:
            // The transaction is opened first, so that what SetBypassed records becomes a step of
            // its own rather than joining the previous one.
            undo.beginNewTransaction ("Change Bypass");
            SetBypassed (! bypassed, true);
            return;
        case menuEnableVariations:
            // Flips the flag directly, with no undo step.
            variationsAffectThisModule = ! variationsAffectThisModule;
            return;
        case menuDisconnectCables:
        {
            undo.beginNewTransaction ("Disconnect Cables");
            // Goes over a copy of the selected ids, so a change to the selection meanwhile cannot
            // disturb the loop. Ids that no longer lead to a module are skipped. All modules share
            // the one transaction, so a single undo brings their cables back.
            for (auto id : juce::Array<juce::uint32> (rack->selectedModules))
                if (auto* module = rack->FindModuleByComponentID (id))
                    module->DisconnectAllCables (true);
            // The menu can belong to a module outside the selection; its cables go as well, but
            // not a second time when it was handled in the loop.
            if (! rack->IsModuleSelected (OmbrixComponent::componentID))
                DisconnectAllCables (true);
            return;
        }
        case menuRemove:
            if (services != nullptr)
                services->RemoveSelectedModules();
            return;
        case menuAbout:
            if (services != nullptr)
                services->ShowAboutModule (*this);
            return;
        case menuSavePreset:
            // Asks for a name; this case writes no preset itself. The module's id text goes along
            // with the request.
            if (services != nullptr)
                services->ShowTextInputDialog ("save_module_preset", "Save Module Preset",
                                               "Choose a name for this module preset.", GetModuleIDText(), "Save");
            return;
        case menuManagePresets:
            if (presetServices != nullptr)
                presetServices->RevealModulePresets (GetPackageName());
            return;
        default: break;
    }

    // Reached just by ids without a case above, since those cases return. An id below the first
    // preset gives a negative index and one past the list is too large; both are ignored.
    const int presetIndex = itemId - menuFirstPreset;
    if (presetServices == nullptr || ! juce::isPositiveAndBelow (presetIndex, presets.size()))
        return;
    juce::ValueTree before ("before");
    // The state has to be taken before the preset overwrites it. When loading fails, nothing is
    // recorded.
    SaveState (before);
    if (! presetServices->LoadModulePresetByName (*this, presets[presetIndex]))
        return;
    juce::ValueTree after ("after");
    SaveState (after);
    undo.beginNewTransaction (Translate ("Load Module Preset"));
    // UndoManager::perform runs the action at once, so ModuleStateUndo is performed on a module
    // that already holds the "after" state. It is given the module's id text rather than a pointer
    // to the module.
    undo.perform (new ModuleStateUndo (globals, GetModuleIDText(), before, after));
}
