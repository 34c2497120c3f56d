#include "host/prefs/OmbrixPrefs.h"
#include "host/prefs/HostLogFiles.h"
#include "app/services/TimeStampLogger.h"
#include "platform/PlatformFolders.h"
#include "platform/CompanyDataFolder.h"
#include "web/catalog/ModulePropertiesStore.h"

int HostInstanceCount = 0;

namespace
{
    OmbrixPrefs* instance = nullptr;

    const char* const lastPresetPrefix = "last-preset-";

    juce::PropertiesFile::Options HostFileOptions()
    {
        juce::PropertiesFile::Options o;
        o.applicationName = "Ombrix Modular";
        o.filenameSuffix = ".settings";
        o.folderName = "Ombrix/Settings";
        o.osxLibrarySubFolder = "Application Support";
        o.commonToAllUsers = false;
        o.ignoreCaseOfKeyNames = false;
        o.doNotSave = false;
        o.millisecondsBeforeSaving = 0;
        o.storageFormat = juce::PropertiesFile::storeAsXML;
        o.processLock = nullptr;
        return o;
    }

    bool IsStandalone()
    {
        return juce::JUCEApplicationBase::isStandaloneApp();
    }

    juce::String Digit (int i) { return juce::String (i); }
}

int GetHostInstanceCount()
{
    return HostInstanceCount;
}

HostSettings* GetOmbrixSettingsIfActive()
{
    if (HostInstanceCount <= 0)
        return nullptr;
    return &OmbrixPrefs::GetInstance()->settings;
}

OmbrixPrefs::OmbrixPrefs()
    : fileHolder (std::make_unique<SettingsFileHolder>())
{
    fileHolder->SetStorageParameters (HostFileOptions());
    LoadSettings();
}

OmbrixPrefs::~OmbrixPrefs()
{
    SaveSettings();
    StopHostLog();
    fileHolder.reset();
}

OmbrixPrefs* OmbrixPrefs::GetInstance()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (instance == nullptr)
        instance = new OmbrixPrefs();
    return instance;
}

void OmbrixPrefs::DeleteInstance()
{
    delete instance;
    instance = nullptr;
}

bool OmbrixPrefs::HasInstance()
{
    return instance != nullptr;
}

void OmbrixPrefs::LoadSettings()
{
    auto* file = fileHolder->GetUserSettings();
    if (file == nullptr)
        return;
    auto& f = *file;
    auto& s = settings;

    // 1. Window, panels, tempo.
    if (IsStandalone())
    {
        s.WindowWidth = f.getIntValue ("WindowWidth", 1265);
        s.WindowHeight = f.getIntValue ("WindowHeight", 700);
    }
    else
    {
        s.PluginWindowWidth = f.getIntValue ("PluginWindowWidth", 1265);
        s.PluginWindowHeight = f.getIntValue ("PluginWindowHeight", 700);
    }
    s.TabPanelWidth = f.getIntValue ("TabPanel Width", 600);
    s.ShowingPerform = f.getBoolValue ("Showing Perform", true);
    s.ShowingLibrary = f.getBoolValue ("Showing Library", true);
    s.ShowingCables = f.getBoolValue ("Showing Cables", true);
    auto tempo = f.getValue ("LastStandaloneTempo", "120.0").getDoubleValue();
    s.LastStandaloneTempo = (float) (tempo < 1.0 || tempo > 450.0 ? 120.0 : tempo);

    // 2. Behaviour.
    s.AddUndoForControls = f.getBoolValue ("AddUndoForControls", s.AddUndoForControls);
    s.DoubleClickToEdit = f.getBoolValue ("DoubleClickToEdit", s.DoubleClickToEdit);
    s.LibraryOnLeft = f.getBoolValue ("LibraryOnLeft", s.LibraryOnLeft);
    s.DefaultZoom = f.getIntValue ("DefaultZoom", s.DefaultZoom);
    s.HiDefMode = f.getBoolValue ("HiDefMode", s.HiDefMode);
    s.MinCabinetWidth = f.getIntValue ("MinCabinetWidth", 600);
    s.CabinetTheme = f.getValue ("CabinetTheme", "Mahogany Wood");
    s.LoggingOn = f.getBoolValue ("LoggingOn", s.LoggingOn);
    s.bAskToUpdateModules = f.getBoolValue ("bAskToUpdateModules", s.bAskToUpdateModules);
    s.bShowTooltipsOnMouseDown = f.getBoolValue ("bShowTooltipsOnMouseDown", s.bShowTooltipsOnMouseDown);
    s.tooltipDelayMils = f.getIntValue ("tooltipDelayMils", s.tooltipDelayMils);
    s.bMouseWheelingOverControlsAdjustsValue = f.getBoolValue ("bMouseWheelingOverControlsAdjustsValue",
                                                               s.bMouseWheelingOverControlsAdjustsValue);
    s.LastPrefPage = f.getValue ("LastPrefPage");
    s.bUseMultipleThreadsForMixingV2 = f.getBoolValue ("bUseMultipleThreadsForMixingV2", s.bUseMultipleThreadsForMixingV2);
    s.numThreadsForMixingV2 = f.getIntValue ("numThreadsForMixingV2", s.numThreadsForMixingV2);
    s.UseTestServer = f.getBoolValue ("UseTestServer", false);
    s.bProgramChangesChangePresets = f.getBoolValue ("bProgramChangesChangePresets", s.bProgramChangesChangePresets);
    s.bDelayPlayUntilMeasure = f.getBoolValue ("bDelayPlayUntilMeasure", s.bDelayPlayUntilMeasure);
    s.bAutoAlignNewCabinets = f.getBoolValue ("bAutoAlignNewCabinets", s.bAutoAlignNewCabinets);
    s.bShowTooltipsWhenAdjustingAControl = f.getBoolValue ("bShowTooltipsWhenAdjustingAControl",
                                                           s.bShowTooltipsWhenAdjustingAControl);
    s.bAllowDraggingOfModulesFromAnySpot = f.getBoolValue ("bAllowDraggingOfModulesFromAnySpot",
                                                           s.bAllowDraggingOfModulesFromAnySpot);

    // 3. Knob style, library tabs, last preset.
    switch (f.getIntValue ("KnobStyle", 0))
    {
        case 0: s.KnobStyle = juce::Slider::RotaryVerticalDrag; break;
        case 1: s.KnobStyle = juce::Slider::RotaryHorizontalDrag; break;
        case 2: s.KnobStyle = juce::Slider::Rotary; break;
        default: break;
    }
    for (int i = 0; i < 3; ++i)
    {
        s.libViews[i].LibViewType = f.getIntValue ("LibViewType" + Digit (i), 0);
        s.libViews[i].LibFilterType = f.getIntValue ("LibFilterType" + Digit (i), 0);
        s.libViews[i].LibSortType = f.getIntValue ("LibSortType" + Digit (i), 0);
    }
    s.bPinPresetDrop = f.getBoolValue ("bPinPresetDrop", false);
    s.ActiveLibTab = f.getIntValue ("ActiveLibTab", 0);
    s.LoadLastPresetStandalone = f.getBoolValue ("LoadLastPresetStandalone", true);
    s.LastPresetLoadedForStandalone = f.getValue ("LastPresetLoadedForStandalone");
    s.lastPreset.LoadFromProperties (f, lastPresetPrefix);

    // 4. Cables.
    auto& c = s.cables;
    c.TransparencyLevel = (float) juce::jlimit (0.0, 1.0, f.getDoubleValue ("TransparencyLevel", c.TransparencyLevel));
    c.Antensity = f.getDoubleValue ("Antensity", c.Antensity);
    c.b3DCables = f.getBoolValue ("3DCables", c.b3DCables);
    c.CableShadows = f.getBoolValue ("CableShadows", c.CableShadows);
    c.TransButCurModule = f.getBoolValue ("TransButCurModule", c.TransButCurModule);
    c.TransButCurJack = f.getBoolValue ("TransButCurJack", c.TransButCurJack);
    c.AnimateCables = f.getBoolValue ("AnimateCables", c.AnimateCables);
    c.CablesMoveAway = f.getBoolValue ("CablesMoveAway", c.CablesMoveAway);
    if (f.containsKey ("CableColor"))
        c.CableColor = juce::Colour ((juce::uint32) f.getValue ("CableColor").getHexValue32());
    c.RandomCableColor = f.getBoolValue ("RandomCableColor", c.RandomCableColor);
    c.HideCablesDuringModuleDrag = f.getBoolValue ("HideCablesDuringModuleDrag", c.HideCablesDuringModuleDrag);
    c.bDoJackPlatterAnimations = f.getBoolValue ("bDoJackPlatterAnimations", c.bDoJackPlatterAnimations);
    c.CableThickness = f.getDoubleValue ("CableThickness", c.CableThickness);

    // 5. Recording folder and the remaining flags.
    s.RecordingFolder = f.getValue ("RecordingFolder",
                                    PlatformFolders::GetDocumentsFolder().getChildFile ("Ombrix Modular").getFullPathName());
    if (juce::File::isAbsolutePath (s.RecordingFolder))
        juce::File (s.RecordingFolder).createDirectory(); // a failure here is not fatal
    s.bShowVariations = f.getBoolValue ("bShowVariations", s.bShowVariations);
    s.bAskToSavePresets = f.getBoolValue ("bAskToSavePresets", s.bAskToSavePresets);
    s.bLocalWantsNotifications = f.getBoolValue ("bLocalWantsNotifications", s.bLocalWantsNotifications);
    s.bAwaitingMessageFromServer = f.getBoolValue ("bAwaitingMessageFromServer", s.bAwaitingMessageFromServer);
    auto checkTime = f.getValue ("lastAutoCheckTime");
    if (checkTime.isNotEmpty())
        s.lastAutoCheckTime = juce::Time::fromISO8601 (checkTime);
    s.lastVersionUsed = f.getValue ("lastVersionUsed");

    // 6. Module properties that older versions kept in this file.
    MigrateModuleProperties (f);

    // 7. Library tab display settings.
    for (int i = 0; i < 3; ++i)
    {
        if (auto xml = juce::parseXML (f.getValue ("libpref" + Digit (i))))
        {
            auto tree = juce::ValueTree::fromXml (*xml);
            if (tree.isValid())
            {
                if (i < s.libPrefTrees.size())
                    s.libPrefTrees.set (i, tree);
                else
                    s.libPrefTrees.add (tree);
            }
        }
    }

    // 8. The logging switch.
    SetHostLogging (s.LoggingOn, false);
}

void OmbrixPrefs::MigrateModuleProperties (juce::PropertiesFile& f)
{
    auto count = f.getIntValue ("propertiesForModulesCount", 0);
    if (count <= 0)
        return;

    ModulePropertiesStore::Acquire();
    auto* store = ModulePropertiesStore::GetInstance();
    bool soleHolder = store->GetReferenceCount() == 1;

    // A store made just now holds nothing yet; saving it as it is would
    // overwrite the properties its files already keep, so it reads them first.
    if (soleHolder)
        store->Load();

    for (int j = 0; j < count; ++j)
    {
        auto keyName = "PropModulesKeys" + juce::String (j);
        auto valueName = "PropModulesValues" + juce::String (j);
        auto key = f.getValue (keyName);
        auto value = f.getValue (valueName);
        if (key.isEmpty() || value.isEmpty())
            continue;

        auto dash = key.indexOfChar ('-');
        if (dash > 0)
            store->SetModuleProperty (key.substring (0, dash), key.substring (dash + 1), value);
        f.removeValue (keyName);
        f.removeValue (valueName);
    }

    if (soleHolder)
        store->Save();
    ModulePropertiesStore::Release();
    f.removeValue ("propertiesForModulesCount");
}

void OmbrixPrefs::SaveSettings()
{
    if (fileHolder == nullptr)
        return;
    fileHolder->OpenFiles();
    auto* file = fileHolder->GetUserSettings();
    if (file == nullptr)
        return;
    auto& f = *file;
    auto& s = settings;

    if (IsStandalone())
    {
        f.setValue ("WindowWidth", s.WindowWidth);
        f.setValue ("WindowHeight", s.WindowHeight);
    }
    else
    {
        f.setValue ("PluginWindowWidth", s.PluginWindowWidth);
        f.setValue ("PluginWindowHeight", s.PluginWindowHeight);
    }
    f.setValue ("Showing Perform", s.ShowingPerform);
    f.setValue ("Showing Library", s.ShowingLibrary);
    f.setValue ("Showing Cables", s.ShowingCables);
    f.setValue ("TabPanel Width", s.TabPanelWidth);
    f.setValue ("LastStandaloneTempo", (double) s.LastStandaloneTempo);
    f.setValue ("AddUndoForControls", s.AddUndoForControls);
    f.setValue ("DoubleClickToEdit", s.DoubleClickToEdit);
    f.setValue ("DefaultZoom", s.DefaultZoom);
    f.setValue ("LibraryOnLeft", s.LibraryOnLeft);
    f.setValue ("HiDefMode", s.HiDefMode);
    f.setValue ("MinCabinetWidth", s.MinCabinetWidth);
    f.setValue ("LoggingOn", s.LoggingOn);
    f.setValue ("tooltipDelayMils", s.tooltipDelayMils);
    f.setValue ("bAskToUpdateModules", s.bAskToUpdateModules);
    f.setValue ("bMouseWheelingOverControlsAdjustsValue", s.bMouseWheelingOverControlsAdjustsValue);
    f.setValue ("LastPrefPage", s.LastPrefPage);
    f.setValue ("bUseMultipleThreadsForMixingV2", s.bUseMultipleThreadsForMixingV2);
    f.setValue ("numThreadsForMixingV2", s.numThreadsForMixingV2);
    f.setValue ("bProgramChangesChangePresets", s.bProgramChangesChangePresets);
    f.setValue ("bDelayPlayUntilMeasure", s.bDelayPlayUntilMeasure);
    f.setValue ("bAutoAlignNewCabinets", s.bAutoAlignNewCabinets);
    f.setValue ("bShowTooltipsWhenAdjustingAControl", s.bShowTooltipsWhenAdjustingAControl);
    f.setValue ("bAllowDraggingOfModulesFromAnySpot", s.bAllowDraggingOfModulesFromAnySpot);
    f.setValue ("bShowTooltipsOnMouseDown", s.bShowTooltipsOnMouseDown);
    f.setValue ("bPinPresetDrop", s.bPinPresetDrop);
    f.setValue ("bAskToSavePresets", s.bAskToSavePresets);
    f.setValue ("bLocalWantsNotifications", s.bLocalWantsNotifications);
    f.setValue ("bAwaitingMessageFromServer", s.bAwaitingMessageFromServer);

    int storedStyle = 0;
    if (s.KnobStyle == juce::Slider::RotaryHorizontalDrag)
        storedStyle = 1;
    else if (s.KnobStyle == juce::Slider::Rotary)
        storedStyle = 2;
    f.setValue ("KnobStyle", storedStyle);

    for (int i = 0; i < 3; ++i)
    {
        f.setValue ("LibViewType" + Digit (i), s.libViews[i].LibViewType);
        f.setValue ("LibFilterType" + Digit (i), s.libViews[i].LibFilterType);
        f.setValue ("LibSortType" + Digit (i), s.libViews[i].LibSortType);
    }
    f.setValue ("ActiveLibTab", s.ActiveLibTab);
    f.setValue ("LoadLastPresetStandalone", s.LoadLastPresetStandalone);
    f.setValue ("LastPresetLoadedForStandalone", s.LastPresetLoadedForStandalone);
    s.lastPreset.SaveToProperties (f, lastPresetPrefix);

    auto& c = s.cables;
    f.setValue ("TransparencyLevel", (double) c.TransparencyLevel);
    f.setValue ("Antensity", c.Antensity);
    f.setValue ("3DCables", c.b3DCables);
    f.setValue ("CableShadows", c.CableShadows);
    f.setValue ("TransButCurModule", c.TransButCurModule);
    f.setValue ("TransButCurJack", c.TransButCurJack);
    f.setValue ("CablesMoveAway", c.CablesMoveAway);
    f.setValue ("CableColor", juce::String::toHexString ((int) c.CableColor.getARGB()));
    f.setValue ("AnimateCables", c.AnimateCables);
    f.setValue ("RandomCableColor", c.RandomCableColor);
    f.setValue ("CableThickness", c.CableThickness);
    f.setValue ("HideCablesDuringModuleDrag", c.HideCablesDuringModuleDrag);
    f.setValue ("bDoJackPlatterAnimations", c.bDoJackPlatterAnimations);

    f.setValue ("RecordingFolder", s.RecordingFolder);
    f.setValue ("bShowVariations", s.bShowVariations);
    f.setValue ("lastAutoCheckTime", s.lastAutoCheckTime.toISO8601 (true));
    f.setValue ("lastVersionUsed", s.lastVersionUsed);
    f.setValue ("propertiesForModulesCount", juce::String());

    for (int i = 0; i < s.libPrefTrees.size(); ++i)
        if (auto xml = s.libPrefTrees.getReference (i).createXml())
            f.setValue ("libpref" + Digit (i), xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
}

void OmbrixPrefs::SendPrefsChanged()
{
    sendActionMessage ("Prefs_Changed");
}

bool OmbrixPrefs::SetHostLogging (bool on, bool remember)
{
    if (on)
    {
        // A log already running (the designer's, the test client's or our own) stays as it is.
        if (GetProcessLogger() == nullptr)
            StartHostLog();
    }
    else
    {
        StopHostLog();
    }

    if (remember)
        settings.LoggingOn = on;
    return on;
}

void OmbrixPrefs::StartHostLog()
{
    auto folder = HostLogFiles::GetLogsFolder();
    HostLogFiles::PruneOldLogs (folder, 19);

    auto file = folder.getChildFile (HostLogFiles::GetLogFileName (juce::Time::getCurrentTime()));
    hostLogger = std::make_unique<TimeStampLogger> (file, "Ombrix firing up - caution!");
    InstallProcessLogger (hostLogger.get());

    for (auto& line : HostLogFiles::GetBannerLines())
        hostLogger->logMessage (line);
}

void OmbrixPrefs::StopHostLog()
{
    // Only a log this switch started is stopped; the process logger of the
    // designer or the test client belongs to its controller.
    if (hostLogger == nullptr)
        return;
    if (GetProcessLogger() == hostLogger.get())
        InstallProcessLogger (nullptr);
    hostLogger.reset();
}

void OmbrixPrefs::ClearLogs()
{
    auto wasOn = settings.LoggingOn;
    SetHostLogging (false, true);
    HostLogFiles::GetLogsFolder().deleteRecursively();
    SetHostLogging (wasOn, true);
}

juce::String OmbrixPrefs::GetOmbrixDataFolder (bool common)
{
    return juce::File (GetCompanyDataFolder (common)).getChildFile ("Ombrix").getFullPathName()
           + juce::File::getSeparatorString();
}

juce::String OmbrixPrefs::GetMakerDataFolder()
{
    return juce::File (GetCompanyDataFolder (false)).getChildFile ("ZorvikAudio").getFullPathName();
}

bool OmbrixPrefs::HasMachineLevelLogin()
{
    return juce::File (GetCompanyDataFolder (true)).getChildFile ("Shared").getChildFile ("init.data").existsAsFile();
}
