/*
 * Passes the rack modules' preset requests on to one of two backends: the preset database for
 * module presets, the rack's snapshot manager for variations. The backend is looked up afresh on
 * each call, so one that appears or changes later is used from the next call on. While a backend
 * is null its methods give an empty list, -1 or false, and a reveal does nothing.
 */
#include "prefs/presetdb/RackPresetServices.h"
#include "prefs/presetdb/PresetDB.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/SnapshotManager.h"

RackPresetServices::RackPresetServices (CabinetMgr& owner) : rack (owner)
{
}

PresetDB* RackPresetServices::GetDatabase() const noexcept
{
    // A database given through SetDatabase wins over the shared one, and giving null goes back to
    // the shared one. The result can still be null, so callers test it before use.
    return givenDatabase != nullptr ? givenDatabase : g_presetDB;
}

juce::StringArray RackPresetServices::GetModulePresets (const juce::String& package)
{
    auto* database = GetDatabase();
    return database != nullptr ? database->GetModulePresets (package) : juce::StringArray();
}

bool RackPresetServices::LoadModulePresetByName (Module& module, const juce::String& presetName)
{
    auto* database = GetDatabase();
    return database != nullptr && database->LoadModulePresetByName (module, presetName);
}

void RackPresetServices::RevealModulePresets (const juce::String& package)
{
    if (auto* database = GetDatabase())
        database->RevealModulePresets (package);
}

bool RackPresetServices::SaveModulePreset (Module& module, const juce::String& presetName)
{
    auto* database = GetDatabase();
    // A missing database and a save the database turns down both return false; this log line tells
    // the first from the second.
    if (database == nullptr)
        juce::Logger::writeToLog ("SaveModulePreset: no preset database, \"" + presetName + "\" not saved");
    return database != nullptr && database->SaveModulePreset (module, presetName);
}

juce::StringArray RackPresetServices::GetVariationNames()
{
    auto* variations = rack.GetSnapshotManager();
    return variations != nullptr ? variations->GetVariationNames() : juce::StringArray();
}

int RackPresetServices::GetCurrentVariationIndex()
{
    auto* variations = rack.GetSnapshotManager();
    // Without a manager the answer is -1, not 0, since 0 would name the first variation.
    return variations != nullptr ? variations->GetCurrentIndex() : -1;
}

int RackPresetServices::FindVariationIndex (const juce::String& variationName)
{
    auto* variations = rack.GetSnapshotManager();
    return variations != nullptr ? variations->FindVariationIndex (variationName) : -1;
}

bool RackPresetServices::LoadVariation (int index)
{
    auto* variations = rack.GetSnapshotManager();
    return variations != nullptr && variations->LoadVariation (index);
}

bool RackPresetServices::SaveVariation (const juce::String& variationName)
{
    auto* variations = rack.GetSnapshotManager();
    return variations != nullptr && variations->SaveVariation (variationName);
}

bool RackPresetServices::DeleteVariation (int index, bool withUndo)
{
    auto* variations = rack.GetSnapshotManager();
    return variations != nullptr && variations->DeleteVariation (index, withUndo);
}

bool RackPresetServices::DeleteVariationByName (const juce::String& variationName, bool withUndo)
{
    auto* variations = rack.GetSnapshotManager();
    return variations != nullptr && variations->DeleteVariationByName (variationName, withUndo);
}
