#include "hostmain/HostProjectState.h"
#include "hostmain/IOModule.h"
#include "hostmain/OmbrixInterface.h"
#include "hostmain/ToolbarButtons.h"
#include "hostmain/ToolbarColorPicker.h"
#include "platform/ValueTreeReader.h"
#include "prefs/OmbrixPrefs.h"
#include "prefs/presetdb/PresetDB.h"
#include "presetmanager/PresetManager.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/mapping/ControlMappingManager.h"
#include "services/CredentialCipher.h"

#ifndef TRELLANE_HOST_SETTINGS_KEY
 #define TRELLANE_HOST_SETTINGS_KEY "pelt_quorn"
#endif

HostProjectState::HostProjectState (OmbrixInterface& ownerIn)
    : owner (ownerIn)
{
}

void HostProjectState::ReloadLastPreset()
{
    auto& settings = OmbrixPrefs::GetInstance()->settings;
    const auto path = settings.LastPresetLoadedForStandalone;
    if (path.isEmpty())
        return;
    const juce::File file (juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File());
    auto* presets = owner.GetPresetManager();
    if (file.getFullPathName().isEmpty() || file.isDirectory() || presets == nullptr
        || ! presets->LoadPresetFile (file.getFullPathName(), false))
    {
        settings.LastPresetLoadedForStandalone.clear();
        return;
    }
    const auto cacheFile = juce::File (OmbrixWeb::GetInstance()->GetCatalog().GetCachePath ({}))
                               .getChildFile ("LastSession.ombrixpreset");
    if (file == cacheFile)
    {
        owner.ignoreNextPresetChange = true;
        owner.presetState.skipNextUndoDirty = false;
        owner.presetState.presetModified = true;
    }
    presets->SetCurrentPresetInfo (settings.lastPreset);
    owner.UpdatePresetDisplay();
}

bool HostProjectState::RestoreProjectState (juce::InputStream& stream)
{
    // The bounded reader: a damaged stream cannot make it allocate what the
    // bytes do not hold, and it never hands back half a tree.
    juce::String whyNot;
    const auto tree = ValueTreeReader::Read (stream, &whyNot);
    if (! tree.isValid())
    {
        juce::Logger::writeToLog ("OmbrixInterface::RestoreProjectState -> unreadable: " + whyNot);
        return false;
    }

    const auto ui = tree.getChildWithName ("boringStuff");
    auto intOf = [&ui] (const juce::String& key, int fallback) { return ui.hasProperty (key) ? (int) ui[juce::Identifier (key)] : fallback; };
    auto boolOf = [&ui] (const juce::String& key, bool fallback) { return ui.hasProperty (key) ? (bool) ui[juce::Identifier (key)] : fallback; };
    auto textOf = [&ui] (const juce::String& key) { return ui[juce::Identifier (key)].toString(); };

    const int width = intOf ("Window Width", 1265);
    const int height = intOf ("Window Height", 700);
    const bool showPerform = boolOf ("Showing Perform", true);
    const bool showLibrary = boolOf ("Showing Library", true);
    const bool showCables = boolOf ("Showing Cables", true);

    owner.ShowPerformPanel (showPerform);
    if (auto* toggle = owner.ToolbarItem<CustomToolbarToggle> (MainToolbarItemFactory::showPerformer))
        toggle->toggle.setToggleState (showPerform, juce::dontSendNotification);
    owner.ShowLibrary (showLibrary);
    owner.ShowCables (showCables);
    if (auto* viewport = owner.GetViewport())
        viewport->SetZoomPercent (intOf ("Zoom Percent", 100));

    owner.scrollX = intOf ("ScrollX", 0);
    owner.scrollY = intOf ("ScrollY", 0);
    owner.windowWidth = width;
    owner.windowHeight = height;

    if (auto* library = owner.GetLibraryPanel())
    {
        for (int n = 0; n < 3; ++n)
            if (library->GetPage (n) != nullptr)
                library->SetPageTypes (n, intOf ("LibViewType" + juce::String (n), 0),
                                       intOf ("LibFilterType" + juce::String (n), 0),
                                       intOf ("LibSortType" + juce::String (n), 0));
        library->SelectTab (intOf ("ActiveLibTab", 0));
    }

    auto* presets = owner.GetPresetManager();
    if (presets != nullptr)
    {
        presets->SetCurrentCollection (textOf ("CurrentCollection"));
        presets->SetCurrentCategory (textOf ("CurrentCategory"));
    }
    auto* cables = CabinetMgr::CableMgrOf (owner.objects);
    if (cables != nullptr)
        cables->LoadState (tree);

    const auto preset = tree.getChildWithName ("presetInfo");
    if (presets != nullptr && preset.isValid() && presets->LoadPreset (preset, true))
    {
        PresetInfo info;
        presets->GetCurrentPresetInfo (info);
        info.presetID = preset["preset_ID"].toString();
        info.location = preset["file_location"].toString();
        info.mainPresetID = preset["mainPreset_ID"].toString();
        info.displayName = preset["displayName"].toString();
        info.mainPresetDisplayName = preset["mainPreset_DisplayName"].toString();
        presets->SetCurrentPresetInfo (info);
    }

    if (auto* editor = owner.findParentComponentOfClass<juce::AudioProcessorEditor>())
        editor->setBounds (editor->getX(), editor->getY(), owner.windowWidth, owner.windowHeight);

    if (cables != nullptr)
    {
        if (auto* picker = owner.ToolbarItem<CustomToolbarColorPicker> (MainToolbarItemFactory::cableColour))
        {
            picker->circle.randomColour = cables->IsRandomColour();
            picker->circle.colour = cables->PickCableColour();
            picker->circle.repaint();
            picker->repaint();
        }
        if (auto* transparency = owner.ToolbarItem<CustomTransparencyButton> (MainToolbarItemFactory::transparency))
            transparency->GetPopupSlider().GetSlider().setValue (cables->GetTransparencyLevel(), juce::dontSendNotification);
    }

    if (owner.cabinetMgr != nullptr && owner.cabinetMgr->HasMissingModules())
        owner.msgDialog.ShowMessage ("missing-modules", SafeMsgDialog::warningIcon, "Some modules could not be loaded!",
                                     "Some modules could not be loaded.  You may need to reload this project after "
                                     "all modules have been acquired.",
                                     {}, {});
    return true;
}

void HostProjectState::ProgramChange (int program, bool askWhenDirty)
{
    if (! OmbrixInterface::ActiveOrDefaultSettings().bProgramChangesChangePresets)
        return;
    auto* presets = owner.GetPresetManager();
    const int count = presets != nullptr ? presets->GetNumPresets() : 0;
    if (count == 0)
        return;
    owner.programChangeNumber = program;
    if (owner.presetState.presetModified && askWhenDirty)
    {
        owner.AskToSaveChanges ("programChangeSwitchDirty", juce::var (program % count));
        return;
    }
    const int index = program % count;
    if (index >= 0 && index < count)
        presets->SelectPreset (index);
}

void HostProjectState::SaveHostState()
{
    // Without a running Java engine there is no rack state worth keeping; a
    // save never starts one.
    auto* engine = JavaEngine::GetExistingInstance();
    if (engine == nullptr || ! engine->initialized)
        return;

    auto* prefs = OmbrixPrefs::GetInstance();
    auto* file = prefs->GetSettingsFileHolder().GetUserSettings();
    if (file == nullptr)
        return;
    auto& settings = prefs->settings;
    auto* cabinetMgr = owner.cabinetMgr;

    if (cabinetMgr != nullptr)
        cabinetMgr->SaveUIState (*file);
    if (auto* mappings = owner.GetControlMappingManager())
        mappings->SavePerformMappings (*file);

    if (owner.standalone)
    {
        settings.WindowWidth = owner.windowWidth;
        settings.WindowHeight = owner.windowHeight;
        if (auto* io = dynamic_cast<IOModule*> (cabinetMgr != nullptr ? cabinetMgr->GetIOModule() : nullptr))
            settings.LastStandaloneTempo = (float) io->tempo;
    }
    else
    {
        settings.PluginWindowWidth = owner.windowWidth;
        settings.PluginWindowHeight = owner.windowHeight;
    }
    settings.ShowingPerform = owner.IsPerformPanelShowing();
    settings.ShowingLibrary = owner.IsLibraryShowing();
    if (auto* cables = CabinetMgr::CableMgrOf (owner.objects))
        settings.ShowingCables = cables->IsShowingCables();
    if (auto* library = owner.GetLibraryPanel())
    {
        settings.TabPanelWidth = library->GetComponent().getWidth();
        for (int n = 0; n < 3; ++n)
        {
            auto& view = settings.libViews[n];
            library->GetPageTypes (n, view.LibViewType, view.LibFilterType, view.LibSortType);
        }
        settings.ActiveLibTab = library->GetSelectedTab();
    }
    if (auto* pages = owner.GetPreferencesPanel())
        settings.LastPrefPage = pages->GetCurrentPageName();

    auto* presets = owner.GetPresetManager();
    juce::String userFolder;
    if (presets != nullptr && presets->GetDatabase() != nullptr)
        userFolder = presets->GetDatabase()->GetUserPresetFolder();
    file->setValue ("UserPresetFolder", userFolder.isNotEmpty() ? userFolder : PresetDB::GetDefaultUserPresetFolder());
    if (presets != nullptr)
    {
        file->setValue ("CurrentCollection", presets->GetShownCollection());
        file->setValue ("CurrentCategory", presets->GetCategoryName (false));
    }
    file->setValue ("NumRecentPresets", juce::var());

    auto* web = OmbrixWeb::GetInstance();
    const auto login = web->GetLoginInfo();
    file->setValue ("username", web->GetAccountEmail());
    settings.UseTestServer = web->GetUseTestServer();
    // The token is kept only in its enciphered form.
    file->setValue ("accessToken", login.accessToken.isNotEmpty() ? EncryptString (login.accessToken, TRELLANE_HOST_SETTINGS_KEY)
                                                                   : juce::String());
    // This program's web client logs in only through the service's current
    // token road: neither older login is ever in use.
    file->setValue ("legacyLogin", false);
    file->setValue ("legacyLoginV2", false);
    file->setValue ("lastCatalogCheck", juce::Time (login.lastCatalogFetchTime).toISO8601 (false));
    file->setValue ("lastProductCheck", juce::Time (login.lastLibraryFetchTime).toISO8601 (false));
    file->setValue ("CabinetTheme", settings.CabinetTheme);
    if (auto* snapshot = owner.GetStoredAudioDeviceState())
        file->setValue ("audioDeviceSettings", snapshot);
    if (owner.parts.saveSoftwareUpdaterSettings && OmbrixWeb::GetRefCount() == 1)
        owner.parts.saveSoftwareUpdaterSettings (*file);

    file->setNeedsToBeSaved (true);
    prefs->GetSettingsFileHolder().SaveIfNeeded();
    prefs->GetSettingsFileHolder().CloseFiles();
}
