#pragma once

#include "platform/JuceIncludes.h"

// One preset-list entry.
struct PresetInfo
{
    juce::String collection, category, name, displayName, location, keywords, presetID;
    int presetType = 0;
    juce::StringArray snapshotNames;
    juce::String mainPresetDisplayName, mainPresetID;
    bool bIsEditedFactoryPreset = false;
    bool bIsDeletedFactoryPreset = false;

    // Writes every field as a key of the properties file: the prefix followed
    // by the field's name. Snapshot names are joined with ",".
    void SaveToProperties (juce::PropertiesFile& file, const juce::String& prefix) const;

    // Reads every field back; missing keys give empty texts, 0 and false.
    void LoadFromProperties (juce::PropertiesFile& file, const juce::String& prefix);
};
