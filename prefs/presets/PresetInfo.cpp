/*
 * Saves and loads one preset entry as prefixed keys, and keeps presets and categories in the order
 * they are shown. ComparePresets defines the preset order; InsertInOrder relies on it, and on the
 * array already being in that order. Categories are sorted only when SortByName is called, so Set
 * can leave them out of order.
 */
#include "prefs/presets/PresetInfo.h"

void PresetInfo::SaveToProperties (juce::PropertiesFile& file, const juce::String& prefix) const
{
    // These key names must match the ones LoadFromProperties reads: a key changed on one side
    // alone loads as its default.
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

    // Cleared first, so an empty or missing key leaves no names from an earlier load.
    snapshotNames.clear();
    auto joined = file.getValue (prefix + "snapshotNames");
    if (joined.isNotEmpty())
        snapshotNames = juce::StringArray::fromTokens (joined, ",", {});

    mainPresetDisplayName = file.getValue (prefix + "mainPresetDisplayName");
    mainPresetID = file.getValue (prefix + "mainPresetID");
}

int ComparePresets (const PresetInfo& a, const PresetInfo& b)
{
    // The name of the group b belongs to: its main preset's shown name for a variation, otherwise
    // its own.
    const auto& groupOfB = b.IsVariationEntry() ? b.mainPresetDisplayName : b.displayName;
    if (a.IsVariationEntry())
    {
        if (b.IsVariationEntry() && a.mainPresetDisplayName == b.mainPresetDisplayName)
            return a.displayName.compareNatural (b.displayName);
        // A variation follows its main preset whatever its own name: "Airy", a variation of "Pad",
        // still comes after "Pad".
        if (! b.IsVariationEntry() && a.mainPresetDisplayName == b.displayName)
            return 1;
        return a.mainPresetDisplayName.compareNatural (groupOfB);
    }
    if (b.IsVariationEntry() && a.displayName == b.mainPresetDisplayName)
        return -1;
    return a.displayName.compareNatural (groupOfB);
}

void PresetCategory::InsertInOrder (const PresetInfo& preset)
{
    // Walks back from the end past presets that sort after the new one. A tie stops the walk, so
    // equal presets keep their order of insertion.
    int index = presets.size();
    while (index > 0 && ComparePresets (preset, presets.getReference (index - 1)) < 0)
        --index;
    presets.insert (index, preset);
}

int PresetCategory::FindPresetIndexByName (const juce::String& presetName) const
{
    for (int i = presets.size(); --i >= 0;)
        if (presets.getReference (i).name == presetName)
            return i;
    return -1;
}

void PresetCategoryList::Set (int index, const PresetCategory& category)
{
    // An index outside the list, negative ones included, appends: with two categories, Set (5, c)
    // puts c at index 2.
    if (juce::isPositiveAndBelow (index, categories.size()))
        categories.set (index, category);
    else
        categories.add (category);
}

void PresetCategoryList::SortByName()
{
    std::stable_sort (categories.begin(), categories.end(), [] (const PresetCategory& a, const PresetCategory& b)
    {
        return a.name.compareIgnoreCase (b.name) < 0;
    });
}
