#pragma once

#include "web/catalog/Catalog.h"

// The catalog's way to the process's preset database: preset packs are
// installed into the factory presets folder through it while a database
// exists (a process with a preset manager), and not at all otherwise.
class PresetCatalogInstaller : public CatalogPresetInstaller
{
public:
    bool HasPresetDatabase() override;
    juce::String GetFactoryPresetsFolder() override;
    bool ImportCollection (juce::ZipFile& zip, const juce::String& collectionName, bool factory) override;
    juce::String GetCollectionPath (const juce::String& collectionName) override;
    bool FactoryCollectionHoldsPresets (const juce::String& collectionFolderName) override;

    // The one installer of the process.
    static PresetCatalogInstaller& Get();
};
