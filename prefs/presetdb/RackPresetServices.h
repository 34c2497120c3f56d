#pragma once

#include "runtime/rack/ModuleRackServices.h"

class CabinetMgr;
class PresetDB;

// What the rack's modules ask of presets: module presets from the preset
// database, variations from the rack's variation manager. Without a
// database (none is made before the first preset manager) there are no
// module presets and saving one fails.
class RackPresetServices : public ModulePresetServices
{
public:
    explicit RackPresetServices (CabinetMgr& rack);

    // The database used; the process's shared one unless one is given.
    void SetDatabase (PresetDB* database) noexcept { givenDatabase = database; }
    PresetDB* GetDatabase() const noexcept;

    juce::StringArray GetModulePresets (const juce::String& package) override;
    bool LoadModulePresetByName (Module& module, const juce::String& presetName) override;
    void RevealModulePresets (const juce::String& package) override;
    bool SaveModulePreset (Module& module, const juce::String& presetName) override;

    juce::StringArray GetVariationNames() override;
    int GetCurrentVariationIndex() override;
    int FindVariationIndex (const juce::String& variationName) override;
    bool LoadVariation (int index) override;
    bool SaveVariation (const juce::String& variationName) override;
    bool DeleteVariation (int index, bool withUndo) override;
    bool DeleteVariationByName (const juce::String& variationName, bool withUndo) override;

private:
    CabinetMgr& rack;
    PresetDB* givenDatabase = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RackPresetServices)
};
