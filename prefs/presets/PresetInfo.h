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

    // An entry that stands for one variation of another preset.
    bool IsVariationEntry() const noexcept { return mainPresetID.isNotEmpty(); }
};

// The order of presets in a category: natural order of the shown names, each
// preset directly ahead of its own variations. Negative, zero or positive as
// a sorts before, with or after b.
int ComparePresets (const PresetInfo& a, const PresetInfo& b);

// One category of the collection shown, its presets in preset order.
struct PresetCategory
{
    juce::String name;
    juce::Array<PresetInfo> presets;

    // Puts the preset at its place in preset order, after any it ties with.
    void InsertInOrder (const PresetInfo& preset);
    // The last preset whose name equals the text exactly; -1 when none.
    int FindPresetIndexByName (const juce::String& presetName) const;
};

// The categories shown, sorted by name without regard to case (stably).
// Reading past the end gives an empty category; writing there appends.
class PresetCategoryList
{
public:
    int size() const noexcept { return categories.size(); }
    PresetCategory Get (int index) const { return categories[index]; }
    void Set (int index, const PresetCategory& category);
    void Clear() { categories.clear(); }
    void SortByName();
    PresetCategory& GetReference (int index) { return categories.getReference (index); }

private:
    juce::Array<PresetCategory> categories;
};

// Preset counts per category name (exact text); a name never counted reads 0.
class CategoryCountMap
{
public:
    int Get (const juce::String& category) const { return counts.contains (category) ? counts[category] : 0; }
    void Set (const juce::String& category, int count) { counts.set (category, count); }
    void Add (const juce::String& category, int count) { counts.set (category, Get (category) + count); }
    void Clear() { counts.clear(); }

private:
    juce::HashMap<juce::String, int> counts;
};
