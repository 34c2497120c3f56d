#include "prefs/presets/PresetInfo.h"

void PresetInfo::SaveToProperties (juce::PropertiesFile& file, const juce::String& prefix) const
{
    file.setValue (prefix + "collection", collection);
    file.setValue (prefix + "category", category);
    file.setValue (prefix + "name", name);
    file.setValue (prefix + "displayName", displayName);
    file.setValue (prefix + "location", location);
    file.setValue (prefix + "keywords", keywords);
    file.setValue (prefix + "presetID", presetID);
    file.setValue (prefix + "bIsEditedFactoryPreset", bIsEditedFactoryPreset);
    file.setValue (prefix + "bIsDeletedFactoryPreset", bIsDeletedFactoryPreset);
    file.setValue (prefix + "presetType", presetType);
    file.setValue (prefix + "snapshotNames", snapshotNames.joinIntoString (","));
    file.setValue (prefix + "mainPresetDisplayName", mainPresetDisplayName);
    file.setValue (prefix + "mainPresetID", mainPresetID);
}

void PresetInfo::LoadFromProperties (juce::PropertiesFile& file, const juce::String& prefix)
{
    collection = file.getValue (prefix + "collection");
    category = file.getValue (prefix + "category");
    name = file.getValue (prefix + "name");
    displayName = file.getValue (prefix + "displayName");
    location = file.getValue (prefix + "location");
    keywords = file.getValue (prefix + "keywords");
    presetID = file.getValue (prefix + "presetID");
    bIsEditedFactoryPreset = file.getBoolValue (prefix + "bIsEditedFactoryPreset", false);
    bIsDeletedFactoryPreset = file.getBoolValue (prefix + "bIsDeletedFactoryPreset", false);
    presetType = file.getIntValue (prefix + "presetType", 0);

    snapshotNames.clear();
    auto joined = file.getValue (prefix + "snapshotNames");
    if (joined.isNotEmpty())
        snapshotNames = juce::StringArray::fromTokens (joined, ",", {});

    mainPresetDisplayName = file.getValue (prefix + "mainPresetDisplayName");
    mainPresetID = file.getValue (prefix + "mainPresetID");
}
