#pragma once

#include "platform/JuceIncludes.h"

// Owns the host's settings file: keeps the storage options, opens the file on
// first use as two PropertiesFile objects (the user settings, and the common
// settings on the same file as their fallback), saves and closes them. The
// file always lies in the user's own application-data folder. Message thread.
class SettingsFileHolder
{
public:
    SettingsFileHolder();
    ~SettingsFileHolder();

    // Copies the options; files already open keep their old options.
    void SetStorageParameters (const juce::PropertiesFile::Options& newOptions);
    const juce::PropertiesFile::Options& GetStorageParameters() const { return options; }

    // Opens the user and common settings when they are not open yet; nothing
    // when the application name is empty.
    void OpenFiles();

    // The user settings, opened on first use; null when the application name is empty.
    juce::PropertiesFile* GetUserSettings();
    juce::PropertiesFile* GetCommonSettings() const { return commonSettings.get(); }

    // Saves the user settings when changed, then (only if that worked) the
    // common settings; true when every open file is saved or had nothing to save.
    bool SaveIfNeeded();

    // Closes the user settings, then the common settings, each saving pending changes.
    void CloseFiles();

    // The file the options name: the user application-data folder, the folder
    // name (or the application name), the application name with its suffix.
    static juce::File GetFileFor (const juce::PropertiesFile::Options& options);

private:
    juce::PropertiesFile::Options options;
    std::unique_ptr<juce::PropertiesFile> userSettings;
    std::unique_ptr<juce::PropertiesFile> commonSettings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsFileHolder)
};
