/*
 * Writes the rack as a ValueTree in a preset file and rebuilds the rack from one. SavePreset runs
 * WritePresetFile and FillPresetTree inside a file replacement, then brings the database, the
 * recents, the shown list and the listeners into line. In the other direction LoadPresetFile opens
 * the file, ReadPresetStream parses it and LoadPreset rebuilds the rack from the tree. The loading
 * flag joins these steps: it refuses a second file or stream while a load is unfinished, and with
 * a host state present it may stay set until handleAsyncUpdate runs.
 */
#include "presetmanager/PresetManager.h"
#include "prefs/presetdb/PresetDB.h"
#include "platform/SafeFileReplace.h"
#include "platform/ValueTreeReader.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/rack/BusManager.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/SnapshotManager.h"
#include "runtime/rack/mapping/ControlMappingManager.h"
#include "web/OmbrixWeb.h"

namespace
{
// These names are the file format, shared by FillPresetTree and LoadPreset. Renaming one makes the
// loader miss that part of presets already on disk.
const juce::Identifier fileVersionProperty ("preset_File_Version"), presetNameProperty ("presetName"),
                       presetTypeProperty ("presetType"), keywordsProperty ("optionalKeywords"),
                       ioCabinetProperty ("isIoModuleCabinet");
const juce::Identifier busManagerChild ("busManager"), cabinetsChild ("cabinets"), cablesChild ("cables"),
                       mappingsChild ("controllerMappings"), performChild ("performanceNames"),
                       snapshotsChild ("snapshots");

// The rack's I/O module cabinet, when it has one.
Cabinet* IoCabinetOf (CabinetMgr& rack)
{
    // An ID of 0 stands for no such cabinet, so callers must be ready for null.
    return rack.specialCabinetID != 0 ? rack.FindCabinetByID (rack.specialCabinetID) : nullptr;
}
}

//==============================================================================
// Saving
bool PresetManager::SavePreset (PresetInfo& info)
{
    juce::Logger::writeToLog ("SavePreset() ENTER");
    // A relative or empty location becomes an empty File, which fails the test below and ends in
    // the "no folder" branch with nothing written.
    const juce::File target = juce::File::isAbsolutePath (info.location) ? juce::File (info.location) : juce::File();
    bool result = false;

    // createDirectory also makes missing parent folders and succeeds when the folder already
    // exists, so a first save into a new category needs no preparation.
    if (target != juce::File() && ! target.isDirectory() && target.getParentDirectory().createDirectory())
    {
        // The names go back to the caller and on to the database through info. The variations
        // themselves reach the file separately, in FillPresetTree.
        if (auto* rack = GetRack(); rack != nullptr && rack->GetSnapshotManager() != nullptr)
            info.snapshotNames = rack->GetSnapshotManager()->GetVariationNames();
        else
            info.snapshotNames.clear();
        // Natural order puts "Lead 2" before "Lead 10", where a plain text sort would reverse
        // them.
        info.snapshotNames.sortNatural();
        juce::Logger::writeToLog ("SavePreset: id = " + info.presetID + " (name=" + info.displayName + ")");

        // The new file is written beside the old one and only replaces it
        // once it is complete: a failed write leaves the old preset, its file
        // and its database entry as they were.
        juce::String whyNot;
        result = SafeFileReplace::Write (target, false, [this, &info] (juce::OutputStream& out)
        {
            return WritePresetFile (out, info);
        }, &whyNot);
        if (! result)
            juce::Logger::writeToLog ("SavePreset: " + info.location + " was not written: " + whyNot);
    }
    else
    {
        juce::Logger::writeToLog ("SavePreset: no folder for " + info.location);
    }

    // All bookkeeping waits for a completed write, so a failed save changes neither database,
    // recents nor list, and sends no message.
    if (result)
    {
        // The database's node of this file is updated in place, so the
        // preset stays listed once.
        database->UpdatePreset (info);
        if (GetShownCollection() != info.collection)
            SetCurrentCollection (info.collection);
        if (currentPreset.category != info.category)
            SetCurrentCategory (info.category);
        // A variation is remembered as its main preset's ID plus the variation's name, an ordinary
        // preset as its own ID with an empty name.
        if (info.IsVariationEntry())
            database->AddRecentPreset (info.mainPresetID, info.displayName);
        else
            database->AddRecentPreset (info.presetID, {});
        // The rebuild refreshes the browser's collections itself.
        UpdatePresetList (info.collection);
        // Selecting by name has to follow the rebuild, because a preset saved for the first time
        // has no row before it.
        SelectPresetRowByName (info.name);
        // JUCE delivers action messages asynchronously, so listeners hear of the save after this
        // method has returned.
        OmbrixWeb::GetInstance()->sendActionMessage (savedMessage);
    }

    juce::Logger::writeToLog ("SavePreset() EXIT");
    return result;
}

void PresetManager::AdoptSavedPreset (const PresetInfo& info)
{
    // SavePreset does not itself assign the saved record here; a caller that wants it to be
    // current calls this afterwards. The change message is asynchronous, and several sent in a row
    // may arrive as one.
    currentPreset = info;
    sendChangeMessage();
}

bool PresetManager::WritePresetFile (juce::OutputStream& stream, const PresetInfo& info)
{
    juce::ValueTree main ("main");
    FillPresetTree (main, info);
    // This is JUCE's binary ValueTree form, not XML; ReadPresetStream expects the same form.
    main.writeToStream (stream);
    stream.flush();
    return true;
}

// Not a pure query: besides filling the tree it stores the keywords, category and type as the last
// used ones and clears the host's modified flag. Calling it merely to inspect the rack would lose
// that mark.
void PresetManager::FillPresetTree (juce::ValueTree& main, const PresetInfo& info)
{
    // LoadPreset reads this number for its log and takes no decision from it.
    main.setProperty (fileVersionProperty, 1, nullptr);
    main.setProperty (presetNameProperty, info.name, nullptr);
    main.setProperty (presetTypeProperty, info.presetType, nullptr);
    main.setProperty (keywordsProperty, info.keywords, nullptr);
    lastKeywords = info.keywords;
    lastCategory = info.category;
    lastPresetType = info.presetType;

    auto* rack = GetRack();

    // A ValueTree is a handle to shared data, so a child appended while empty still shows in main
    // what is filled in later.
    juce::ValueTree busses (busManagerChild);
    main.appendChild (busses, nullptr);
    if (rack != nullptr && rack->GetBusManager() != nullptr)
        rack->GetBusManager()->SaveState (busses);

    // Appended even without a rack or with nothing to save, because LoadPreset takes a tree
    // without this child as a failed load.
    juce::ValueTree cabinets (cabinetsChild);
    main.appendChild (cabinets, nullptr);
    if (rack != nullptr)
    {
        auto* ioCabinet = rack->GetIOModule() != nullptr ? IoCabinetOf (*rack) : nullptr;
        const int count = rack->GetCabinetCount();
        for (int i = 0; i < count; ++i)
        {
            auto* cabinet = rack->GetCabinet (i);
            if (cabinet == nullptr || ! cabinet->SavesState())
                continue;
            // The index is the rack's, so skipped cabinets leave gaps: if the second of three does
            // not save, the entries are cabinet_0 and cabinet_2. The loader goes by child order
            // and does not need the numbers.
            juce::ValueTree entry ("cabinet_" + juce::String (i));
            // The mark tells the loader to restore into the rack's existing I/O cabinet instead of
            // adding another.
            if (cabinet == ioCabinet)
                entry.setProperty (ioCabinetProperty, true, nullptr);
            cabinet->SaveState (entry);
            cabinets.appendChild (entry, nullptr);
        }
    }

    juce::ValueTree cables (cablesChild);
    main.appendChild (cables, nullptr);
    if (rack != nullptr && rack->GetCableMgr() != nullptr)
        rack->GetCableMgr()->SaveCables (cables);

    juce::ValueTree mappings (mappingsChild);
    main.appendChild (mappings, nullptr);
    if (rack != nullptr && rack->GetControlMappingManager() != nullptr)
        rack->GetControlMappingManager()->SaveMappings (mappings);

    if (rack != nullptr)
    {
        if (auto* panel = rack->GetPerformPanelModule())
        {
            juce::ValueTree perform (performChild);
            main.appendChild (perform, nullptr);
            panel->SaveState (perform);
        }
        // With no variations the child is left out. That is enough for loading, since LoadPreset
        // clears the old variations before it looks for new ones.
        if (auto* variations = rack->GetSnapshotManager(); variations != nullptr && variations->GetNumberOfVariations() > 0)
        {
            juce::ValueTree snapshots (snapshotsChild);
            main.appendChild (snapshots, nullptr);
            variations->SaveToPreset (snapshots);
        }
    }

    if (hostState != nullptr)
        hostState->presetModified = false;
}

//==============================================================================
// Loading
void PresetManager::SetLoadingPreset (bool loading)
{
    // Both copies must change together, so set the flag through here. Without a rack or mapping
    // manager the local flag still changes.
    isLoadingPreset = loading;
    if (auto* rack = GetRack())
        if (auto* mappings = rack->GetControlMappingManager())
            mappings->SetPresetLoading (loading);
}

bool PresetManager::LoadPresetFile (const juce::String& path, bool finishAsync)
{
    // This also refuses a load requested after LoadPreset has returned but before
    // handleAsyncUpdate has finished it.
    if (isLoadingPreset)
        return false;
    juce::Logger::writeToLog ("Loading preset file " + path);

    // Tested before the File is built, because juce::File expects an absolute path and asserts on
    // a relative one in debug builds.
    if (! juce::File::isAbsolutePath (path))
        return false;
    const juce::File file (path);
    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        return false;

    const bool result = ReadPresetStream (stream, finishAsync);
    if (result)
    {
        // Set after success, since LoadPreset fills the other fields from the tree but never
        // learns the path.
        currentPreset.location = path;
        currentPreset.bIsEditedFactoryPreset = ! IsInFactoryPresetsFolder (path) && HasFactoryVersion (path);
    }
    return result;
}

bool PresetManager::ReadPresetStream (juce::InputStream& stream, bool finishAsync)
{
    // Repeated from LoadPresetFile because this method is public and can be entered with a stream
    // directly.
    if (isLoadingPreset)
        return false;
    if (auto* rack = GetRack())
    {
        rack->DeselectAllCabinets();
        rack->DeselectAllModules();
    }

    // Preset files come from anywhere: the bounded reader refuses sizes and
    // counts that the bytes cannot hold.
    juce::String whyNot;
    const auto main = ValueTreeReader::Read (stream, &whyNot);
    if (! main.isValid())
    {
        juce::Logger::writeToLog ("Loading preset: the file holds no preset (" + whyNot + ")");
        return false;
    }
    return LoadPreset (main, finishAsync);
}

bool PresetManager::LoadPreset (const juce::ValueTree& main, bool finishAsync)
{
    juce::Logger::writeToLog ("LoadPreset() ENTER");
    // Raised before the rack is touched, and lowered either at the end of this method or in
    // handleAsyncUpdate.
    SetLoadingPreset (true);

    auto* rack = GetRack();
    if (rack != nullptr)
    {
        rack->DeselectAllCabinets();
        rack->DeselectAllModules();
        rack->SetTooltipsSuspended (true);
        if (auto* mappings = rack->GetControlMappingManager())
            mappings->ResetAutomationParameters();
        if (auto* variations = rack->GetSnapshotManager())
            variations->ClearVariations();
        rack->GetUndoManager().clearUndoHistory();
    }

    bool result = false;
    if (main.isValid())
    {
        const auto versionValue = main.getProperty (fileVersionProperty);
        // Numbers and booleans are cast and text is parsed, so 1 and "1" both give 1. A missing
        // property or another type gives 0, which is not logged.
        const int version = versionValue.isInt() || versionValue.isInt64() || versionValue.isDouble() || versionValue.isBool()
                                ? (int) versionValue : (versionValue.isString() ? versionValue.toString().getIntValue() : 0);
        if (version > 0)
            juce::Logger::writeToLog ("Loading preset with version " + juce::String (version));
        const auto name = main.getProperty (presetNameProperty).toString();
        if (name.isNotEmpty())
            juce::Logger::writeToLog ("Loading preset with name " + name);
        lastPresetType = (int) main.getProperty (presetTypeProperty, 0);
        lastKeywords = main.getProperty (keywordsProperty).toString();

        // The file holds neither category nor collection, so both come from what is selected and
        // shown at this moment.
        currentPreset.category = categories.Get (currentCategoryIndex).name;
        currentPreset.name = name;
        currentPreset.displayName = name;
        currentPreset.collection = GetShownCollection();
        currentPreset.keywords = lastKeywords;
        currentPreset.presetType = lastPresetType;

        const auto cabinets = main.getChildWithName (cabinetsChild);
        // The cabinets child decides the result. The rack's contents are cleared only past this
        // test, so a tree without it leaves the cabinets standing.
        result = cabinets.isValid();
        if (result && rack != nullptr)
        {
            rack->ClearForPresetLoad();
            // Clearing the rack lets the value tooltips open again; they stay
            // shut until the preset's modules are made.
            rack->SetTooltipsSuspended (true);
            // The input/output module mixes nothing while the preset's
            // busses, modules and cables are made.
            if (auto* io = rack->GetIOModule())
                io->HoldForPresetLoad (true);

            if (const auto busses = main.getChildWithName (busManagerChild); busses.isValid() && rack->GetBusManager() != nullptr)
                rack->GetBusManager()->LoadState (busses);

            for (int i = 0; i < cabinets.getNumChildren(); ++i)
            {
                // The copy keeps RestoreState from altering the caller's tree, whose data a plain
                // handle would share.
                auto entry = cabinets.getChild (i).createCopy();
                Cabinet* target = nullptr;
                if ((bool) entry.getProperty (ioCabinetProperty, false))
                {
                    target = IoCabinetOf (*rack);
                    if (target == nullptr)
                    {
                        juce::Logger::writeToLog ("LoadPreset: the rack has no I/O module cabinet, skipping "
                                                  + entry.getType().toString());
                        continue;
                    }
                }
                else
                {
                    // Unmarked entries each get a new cabinet: three entries with one marked mean
                    // two additions and one restore in place.
                    target = rack->AddCabinet (-1, false);
                }
                if (target != nullptr)
                    target->RestoreState (entry);
            }

            // Cables follow the cabinets because they connect modules, which must exist first.
            if (const auto cables = main.getChildWithName (cablesChild); cables.isValid() && rack->GetCableMgr() != nullptr)
                rack->GetCableMgr()->LoadCables (cables, nullptr, false);
            if (const auto mappings = main.getChildWithName (mappingsChild);
                mappings.isValid() && rack->GetControlMappingManager() != nullptr)
                rack->GetControlMappingManager()->LoadMappings (mappings);
            // Copying an invalid tree yields an invalid tree, so a preset without this child skips
            // the restore.
            if (auto* panel = rack->GetPerformPanelModule())
                if (auto perform = main.getChildWithName (performChild).createCopy(); perform.isValid())
                    panel->RestoreState (perform);
            if (const auto snapshots = main.getChildWithName (snapshotsChild);
                snapshots.isValid() && rack->GetSnapshotManager() != nullptr)
                rack->GetSnapshotManager()->LoadFromPreset (snapshots);

            rack->ResolveModuleOverlaps();
            // Cleared a second time so that undo cannot step back into actions recorded during the
            // rebuild.
            rack->GetUndoManager().clearUndoHistory();
            // Posted, so that the mixing resumes after what the rebuild queued.
            if (auto* io = rack->GetIOModule())
            {
                // The module may be deleted before the posted call runs; the weak reference then
                // yields null and the call does nothing.
                juce::WeakReference<Module> held (io);
                juce::MessageManager::callAsync ([held]
                {
                    if (auto* module = held.get())
                        module->HoldForPresetLoad (false);
                });
            }
        }
    }

    // The late finish needs success, a host state and the caller's consent. In every other case,
    // failure included, the flag drops here, or later loads would be refused.
    if (result && hostState != nullptr && finishAsync)
        triggerAsyncUpdate();
    else
        SetLoadingPreset (false);

    if (hostState != nullptr)
    {
        // With the late finish, handleAsyncUpdate resets skipNextUndoDirty; otherwise it is still
        // set when this method returns.
        hostState->presetModified = false;
        hostState->skipNextUndoDirty = true;
    }
    if (rack != nullptr)
        rack->SetTooltipsSuspended (false);
    juce::Logger::writeToLog ("LoadPreset() EXIT");
    return result;
}

void PresetManager::handleAsyncUpdate()
{
    juce::Logger::writeToLog ("LoadPreset() Actually done loading - setting preset to not be dirty");
    SetLoadingPreset (false);
    if (hostState != nullptr)
    {
        // Cleared again because messages handled since LoadPreset returned may have set it. The
        // change message goes out last, so listeners find the load finished.
        hostState->presetModified = false;
        hostState->skipNextUndoDirty = false;
        sendChangeMessage();
    }
}
