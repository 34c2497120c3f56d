#pragma once

#include "platform/JuceIncludes.h"
#include "prefs/HostSettings.h"
#include "prefs/SettingsFileHolder.h"

class TimeStampLogger;

// The number of running host instances; the host settings are "active" only
// while it is above 0. Nothing in the designer or the test client changes it.
extern int HostInstanceCount;
int GetHostInstanceCount();

// The host engine's settings: a HostSettings record read from the host settings
// file ("Ombrix Modular.settings" in "Ombrix/Settings" of the user's
// application-data folder) when created and written back when destroyed, plus
// the host logging switch. One process-wide instance, created on first use.
// Message thread; no lock of its own.
class OmbrixPrefs : public juce::ActionBroadcaster
{
public:
    // Creates the settings-file holder, sets the record's defaults and loads
    // the file (which applies the logging switch). Use GetInstance in the
    // program; a separate object is for tests.
    OmbrixPrefs();
    // Saves the settings, stops a log this object started, closes the file.
    ~OmbrixPrefs() override;

    // The process-wide instance, created (and loaded) by the first call.
    static OmbrixPrefs* GetInstance();
    // Deletes the process-wide instance (saving it) for an owner that ends the
    // process in order; the next GetInstance creates a new one.
    static void DeleteInstance();
    // Whether the process-wide instance exists (never creates it).
    static bool HasInstance();

    void LoadSettings();
    void SaveSettings();

    // Sends "Prefs_Changed" to the action listeners.
    void SendPrefsChanged();

    // Switches the host log: on starts a dated log in the "Logs" folder when no
    // process logger exists; off stops only a log that this switch started (the
    // designer's or test client's own log keeps running). With remember, the
    // record's LoggingOn becomes on. Returns on.
    bool SetHostLogging (bool on, bool remember);

    // Stops the host log, deletes the "Logs" folder and its files, then switches
    // logging back to how it was (starting a fresh log when it was on).
    void ClearLogs();
    // Deletes the "Logs" folder of the data folder with everything in it, only
    // when the data folder lies inside the user's home or an absolute
    // XDG_CONFIG_HOME; otherwise logs the refusal and deletes nothing. True
    // when no logs folder is left.
    static bool DeleteLogsFolder();

    // True while a log started by the switch is running.
    bool IsHostLogRunning() const { return hostLogger != nullptr; }

    // The company data folder followed by "Ombrix" and a separator.
    static juce::String GetOmbrixDataFolder (bool common);
    // The per-user company data folder followed by "ZorvikAudio".
    static juce::String GetMakerDataFolder();
    // True when "ZorvikAudio/Shared/init.data" exists as a file in the shared folder.
    static bool HasMachineLevelLogin();

    SettingsFileHolder& GetSettingsFileHolder() { return *fileHolder; }
    // Where the host settings file lies and how it is written.
    static juce::PropertiesFile::Options GetHostFileOptions();

    HostSettings settings;

private:
    void StartHostLog();
    void StopHostLog();
    void MigrateModuleProperties (juce::PropertiesFile& file);

    std::unique_ptr<SettingsFileHolder> fileHolder;
    std::unique_ptr<TimeStampLogger> hostLogger;

    JUCE_DECLARE_NON_COPYABLE (OmbrixPrefs)
};

// The settings record while a host instance is active (creating the instance
// on first use), else null without creating anything.
HostSettings* GetOmbrixSettingsIfActive();

// Hands the host settings' cable block to a cable layer, creating the host
// settings object first when there is none. Message thread.
class CableMgr;
void ApplyHostCablePrefs (CableMgr& layer);
