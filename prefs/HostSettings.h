/*
 * Holds the settings in memory as plain fields that other code reads and changes directly, with no
 * notice given on a change. The initialisers are the values before a file is read. They also stay
 * for a missing key, unless its row in OmbrixPrefs.cpp names a value of its own.
 */
#pragma once

#include "platform/JuceIncludes.h"
#include "runtime/rack/CableSettings.h"
#include "prefs/presets/PresetInfo.h"

// The values of the host engine's settings, kept in the host settings file by
// OmbrixPrefs. Fields without a file key are not stored.
struct HostSettings
{
    // One view's three choices; they are stored under keys that end in the view's index, 0 to 2.
    struct LibView
    {
        int LibViewType = 0;
        int LibFilterType = 1;
        int LibSortType = 0;
    };

    // Puts three empty trees, libpref0 to libpref2, in place, so each index exists before loading
    // and a tree that cannot be read leaves its neighbours where they are.
    HostSettings()
    {
        for (int i = 0; i < 3; ++i)
            libPrefTrees.add (juce::ValueTree (juce::Identifier ("libpref" + juce::String (i))));
    }

    bool AddUndoForControls = true;
    bool DoubleClickToEdit = true;
    int DefaultZoom = 100;
    bool LibraryOnLeft = true;
    int MinCabinetWidth = 600;
    juce::String CabinetTheme { "Mahogany Wood" };
    // Holds the framework's own style number; the file keeps 0, 1 or 2 instead.
    int KnobStyle = juce::Slider::RotaryVerticalDrag;
    bool LoggingOn = true;
    int tooltipDelayMils = 700;
    bool HiDefMode = false;
    bool UseTestServer = false;
    bool bAskToUpdateModules = false;
    bool bShowTooltipsOnMouseDown = true;
    bool bShowTooltipsWhenAdjustingAControl = false;
    bool bMouseWheelingOverControlsAdjustsValue = false;
    bool bUseMultipleThreadsForMixingV2 = false;
    int numThreadsForMixingV2 = 4;
    bool bProgramChangesChangePresets = true;
    bool bDelayPlayUntilMeasure = true;
    bool bAllowDraggingOfModulesFromAnySpot = false;
    int WindowHeight = 700;
    int WindowWidth = 1265;
    int PluginWindowHeight = 700;
    int PluginWindowWidth = 1265;
    int TabPanelWidth = 600;
    bool ShowingPerform = true;
    bool ShowingLibrary = true;
    bool ShowingCables = true;
    float LastStandaloneTempo = 120.0f;
    juce::String LastPrefPage;
    int ActiveLibTab = 0;
    bool LoadLastPresetStandalone = false;
    juce::String LastPresetLoadedForStandalone;
    PresetInfo lastPreset;
    LibView libViews[3];
    juce::String RecordingFolder;
    // Time 0 stands until a check time has been stored.
    juce::Time lastAutoCheckTime { 0 };
    juce::String lastVersionUsed;
    bool bAutoAlignNewCabinets = false;
    bool bShowVariations = true;
    bool bAskToSavePresets = true;
    bool bPinPresetDrop = false;
    bool bLocalWantsNotifications = true;
    bool bAwaitingMessageFromServer = false;
    CableSettings cables;
    juce::Array<juce::ValueTree> libPrefTrees;
};
