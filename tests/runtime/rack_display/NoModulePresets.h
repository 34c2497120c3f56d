#pragma once

#include "runtime/rack/ModuleRackServices.h"

// Module presets with no store behind them: no presets, no variations, and
// every change fails. Test doubles override what their test looks at.
struct NoModulePresets : public ModulePresetServices
{
    juce::StringArray GetModulePresets (const juce::String&) override { return {}; }
    bool LoadModulePresetByName (Module&, const juce::String&) override { return false; }
    void RevealModulePresets (const juce::String&) override {}
    bool SaveModulePreset (Module&, const juce::String&) override { return false; }
    juce::StringArray GetVariationNames() override { return {}; }
    int GetCurrentVariationIndex() override { return -1; }
    int FindVariationIndex (const juce::String&) override { return -1; }
    bool LoadVariation (int) override { return false; }
    bool SaveVariation (const juce::String&) override { return false; }
    bool DeleteVariation (int, bool) override { return false; }
    bool DeleteVariationByName (const juce::String&, bool) override { return false; }
};
