/*
 * Publishes the rack's menu and keyboard commands to JUCE and carries them out, beside smaller
 * services for text questions, module presets, the keyboard window and drop positions. JUCE reads
 * the command IDs, asks for the text, default key and enabled state of a command, and calls
 * perform when it is invoked. Text questions run in two halves: the request hands an ID and a data
 * value to dialogHost, and the answer arrives with both, so that the module concerned can be found
 * again.
 */
#include "platform/TranslationTable.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/MissingModule.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/QJX.h"
#include "runtime/engine/OmbrixObjects.h"

void CabinetMgr::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    // A new command needs an entry here and a case in both switches below.
    commands.addArray ({ addEmptyCabinetCommand, selectAllModulesCommand, removeSelectedModulesCommand,
                         addLabelCommand, randomizeModuleCommand });
}

void CabinetMgr::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& info)
{
    // The module commands need the host interface, which this program never sets.
    const bool moduleCommandsEnabled = record != nullptr && record->hostInterface != nullptr;
    switch (commandID)
    {
        case addEmptyCabinetCommand:
            info.setInfo (Translate ("Add Empty Cabinet"), Translate ("Adds a new cabinet to place modules in."), "Cabinets", 0);
            info.addDefaultKeypress ('b', juce::ModifierKeys::ctrlModifier);
            break;
        case selectAllModulesCommand:
            info.setInfo (Translate ("Select All Modules"), Translate ("Select all modules in cabinet"), "Cabinets", 0);
            info.addDefaultKeypress ('a', juce::ModifierKeys::ctrlModifier);
            info.setActive (CountModules (true) > 2);
            break;
        case removeSelectedModulesCommand:
            info.setInfo (Translate ("Remove Selected Modules"), Translate ("Removes all selected modules"), "Cabinets", 0);
            info.addDefaultKeypress (juce::KeyPress::deleteKey, juce::ModifierKeys::noModifiers);
            break;
        case addLabelCommand:
            info.setInfo (Translate ("Add Label"), Translate ("Adds a label to the current module"), "Modules", 0);
            info.addDefaultKeypress ('l', juce::ModifierKeys::ctrlModifier);
            // JUCE does not invoke an inactive command, so perform has no host interface check of
            // its own.
            info.setActive (moduleCommandsEnabled);
            break;
        case randomizeModuleCommand:
            info.setInfo (Translate ("Randomize Module"), Translate ("Randomizes controls on current module"), "Modules", 0);
            info.addDefaultKeypress ('r', juce::ModifierKeys::ctrlModifier);
            info.setActive (moduleCommandsEnabled);
            break;
        default: break;
    }
}

// True means the command was dealt with, even if no module was last clicked and nothing happened.
// False is kept for IDs without a case.
bool CabinetMgr::perform (const juce::ApplicationCommandTarget::InvocationInfo& info)
{
    switch (info.commandID)
    {
        case addEmptyCabinetCommand:
            // Opening the transaction first keeps the new cabinet out of the previous undo step.
            undoManager.beginNewTransaction (Translate ("Add Cabinet"));
            AddCabinet (-1, true);
            return true;
        case selectAllModulesCommand:
            SelectAllModules (nullptr);
            return true;
        case removeSelectedModulesCommand:
            RemoveSelectedModules();
            return true;
        case addLabelCommand:
            // The label goes 45 pixels left of the last click, held within the module: a click at
            // x 30 gives -15 and so 0, a click at x 100 gives 55.
            if (auto* module = GetLastClickedModule())
                module->AddNoteTape ({}, { juce::jlimit (0, module->getWidth(), lastClickPoint.x - 45),
                                           juce::jlimit (0, module->getHeight(), lastClickPoint.y) }, true);
            return true;
        case randomizeModuleCommand:
            if (auto* module = GetLastClickedModule())
                module->RandomizeControls();
            return true;
        default:
            return false;
    }
}

void CabinetMgr::RemoveSelectedModules()
{
    undoManager.beginNewTransaction (selectedModules.size() == 1 ? Translate ("Remove Module") : Translate ("Remove Modules"));
    juce::Array<Cabinet*> toAlign;
    // The loop walks a copy, so it stays valid even if a removal changes the selection.
    const auto ids = selectedModules;
    for (auto id : ids)
    {
        auto* module = FindModuleByComponentID (id);
        if (module == nullptr || ! module->CanBeRemoved())
            continue;
        auto* cabinet = CabinetOf (*module);
        if (cabinet == nullptr)
            continue;
        if (cabinet->autoAlign)
            toAlign.addIfNotAlreadyThere (cabinet);
        cabinet->RemoveModule (module, true, true);
    }
    // Packing waits until the last removal, so three modules taken from one cabinet cost one pass
    // instead of three.
    for (auto* cabinet : toAlign)
        cabinet->AlignModules (false, false);
    // Modules that were skipped because they may not be removed stay in the rack but lose their
    // selection too.
    selectedModules.clear();
}

void CabinetMgr::ShowTextInputDialog (const juce::String& dialogID, const juce::String& title, const juce::String& prompt,
                                      const juce::var& data, const juce::String& confirmLabel)
{
    if (dialogHost != nullptr)
        dialogHost->AskForText (dialogID, 0, title, prompt, {}, data, confirmLabel);
}

void CabinetMgr::TextInputAnswered (const juce::String& dialogID, const juce::String& text, const juce::var& data)
{
    if (dialogID != "save_module_preset" || text.trim().isEmpty())
        return;
    // The module is looked up again by its ID, since it may have gone while the question was open.
    auto* module = FindModuleByID (data.toString());
    if (module == nullptr)
        return;
    // A preset that was not saved is said so, never dropped in silence.
    const auto name = text.trim();
    if (presetServices == nullptr)
    {
        if (dialogHost != nullptr)
            dialogHost->ShowMessage ("module_preset_failed", 2, Translate ("Save Module Preset"),
                                     Translate ("Module presets are kept by the test client; this rack keeps none."));
        return;
    }
    // The save must stay left of the &&: it runs with or without a dialogHost, which only decides
    // whether a failure is shown.
    if (! presetServices->SaveModulePreset (*module, name) && dialogHost != nullptr)
        dialogHost->ShowMessage ("module_preset_failed", 2, Translate ("Save Module Preset"),
                                 Translate ("The module preset could not be saved:") + " \"" + name + "\"\n"
                                     + Translate ("The log says why."));
}

bool CabinetMgr::HasMissingModules() const
{
    for (int i = 0; i < GetCabinetCount(); ++i)
        if (auto* cabinet = GetCabinet (i))
            for (int m = 0; m < cabinet->GetNumModules(); ++m)
                if (dynamic_cast<MissingModule*> (cabinet->GetModule (m)) != nullptr)
                    return true;
    return false;
}

// The window is made on the first call, whichever way show is set, and reused afterwards. The
// manager keeps ownership of the returned pointer, which is null when no window could be made.
QJX* CabinetMgr::ShowQJXKeyboard (bool show, juce::Component* noteTarget)
{
    if (qwertyKeyboard == nullptr && makeKeyboardWindow)
        qwertyKeyboard = makeKeyboardWindow (record);
    if (qwertyKeyboard == nullptr)
        return nullptr;
    if (show)
        qwertyKeyboard->Show();
    else
    {
        qwertyKeyboard->Hide();
        // A hidden keyboard must not hold on to a component that may be deleted meanwhile.
        noteTarget = nullptr;
    }
    qwertyKeyboard->SetNoteTarget (noteTarget);
    return qwertyKeyboard.get();
}

void CabinetMgr::SaveUIState (juce::PropertiesFile& settings)
{
    settings.setValue ("ModuleNoteStyle", tapeStyleName);
    // If the keyboard was never made, its earlier settings are left untouched.
    if (qwertyKeyboard != nullptr)
        qwertyKeyboard->SaveState (settings);
}

// Counts the unselected cabinets that end at or above probe.y. Heights are summed instead of
// reading positions, because a running drag shifts the cabinets to open a gap. With heights 100,
// 150 and 100, a probe at 120 passes only the first and gives 1; a probe below them all gives 3.
int CabinetMgr::GetCabinetDropIndex (juce::Point<int> probe) const
{
    int count = 0, runningHeight = 0;
    for (int i = 0; i < GetCabinetCount(); ++i)
    {
        auto* cabinet = GetCabinet (i);
        if (cabinet == nullptr || cabinet->IsSelected() || cabinet->getParentComponent() == nullptr)
            continue;
        runningHeight += cabinet->getHeight();
        if (runningHeight > probe.y)
            break;
        ++count;
    }
    return count;
}
