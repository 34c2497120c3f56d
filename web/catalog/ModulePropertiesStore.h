#pragma once

#include "platform/JuceIncludes.h"

// Small persistent text values kept for modules and for module makers, under
// "owner-key" (keys compared without regard to case). One process-wide,
// reference-counted instance; its two XML files lie in the catalog's
// "Settings" folder in the user's application-data folder.
// Acquire and Release on the message thread only; the map operations lock.
class ModulePropertiesStore
{
public:
    // Creates the instance with empty maps (its files are not read) or adds a reference.
    static void Acquire();
    // Drops a reference; the last one destroys the instance without saving.
    static void Release();
    static ModulePropertiesStore* GetInstance();

    int GetReferenceCount() const { return referenceCount; }

    // Reads both files into the maps; entries not in the files stay.
    void Load();
    // Writes both maps to their files, each replaced whole; false when
    // either could not be written (that file keeps its older content).
    bool Save();

    juce::String GetModuleProperty (const juce::String& owner, const juce::String& key) const;
    void SetModuleProperty (const juce::String& owner, const juce::String& key, const juce::String& value);
    juce::String GetManufacturerProperty (const juce::String& maker, const juce::String& key) const;
    void SetManufacturerProperty (const juce::String& maker, const juce::String& key, const juce::String& value);

    // The catalog's "Settings" folder, set before the first Load; without
    // one the files lie where older versions kept them.
    static void SetSettingsFolder (const juce::File& folder);
    static juce::File GetSettingsFolder();
    static juce::File GetEarlierSettingsFolder();
    static juce::File GetModulePropertiesFile();
    static juce::File GetManufacturerPropertiesFile();

private:
    ModulePropertiesStore() = default;

    juce::CriticalSection lock;
    int referenceCount = 0;
    juce::StringPairArray moduleProperties { true };
    juce::StringPairArray manufacturerProperties { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulePropertiesStore)
};
