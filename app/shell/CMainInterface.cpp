#include "app/shell/CMainInterface.h"
#include "app/shell/CDesignerSettings.h"
#include "app/services/TimeStampLogger.h"
#include "runtime/engine/JavaEngineProcessFlags.h"
#include "platform/PlatformFolders.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "ui/lookandfeel/CTrellaneLookAndFeel.h"
#include "web/OmbrixWeb.h"

namespace
{
    std::atomic<int> liveControllers { 0 };

    const char* const productFolderName = "Ombrix Trellane";

    juce::String BoolText (bool value) { return value ? "1" : "0"; }

    juce::File ChildOf (const juce::String& folder, const char* name)
    {
        if (! juce::File::isAbsolutePath (folder))
            return {};
        return juce::File (folder).getChildFile (name);
    }

    juce::Array<juce::File> ImageFilesIn (const juce::File& folder)
    {
        // Each pattern in turn, as the author would expect on any system:
        // the extension is compared ignoring case.
        juce::Array<juce::File> result;
        if (! folder.isDirectory())
            return result;

        auto files = folder.findChildFiles (juce::File::findFiles, false, "*");
        files.sort();
        for (auto* extension : { ".svg", ".png", ".jpg" })
            for (const auto& file : files)
                if (file.getFileExtension().equalsIgnoreCase (extension))
                    result.add (file);
        return result;
    }
}

//==============================================================================
CMainInterface::CMainInterface (ProcessRole processRole, const juce::String& commandLineText)
    : role (processRole),
      commandLine (commandLineText),
      testModeState (this),
      profilingTestModeState (this),
      settings (std::make_unique<CDesignerSettings> (*this))
{
    ++liveControllers;
    addActionListener (this);
    testClientProcess = IsAnyClient();
    profileClientProcess = IsProfileClient();

    auto documents = PlatformFolders::GetDocumentsFolder().getFullPathName();
    lastJarFilesFolder = documents;
    lastAudioFilesFolder = documents;
    bUseOpenGL = CDesignerSettings::DefaultUseOpenGL();

    OmbrixWeb::AddRef();
}

CMainInterface::~CMainInterface()
{
    ShutDown();
}

int CMainInterface::ReleaseControllerCount()
{
    return --liveControllers;
}

void CMainInterface::StartDesigner()
{
    StartLogAndDebuggerPort();
    InitDesignerResources();
}

void CMainInterface::OpenLog()
{
    auto logFile = PlatformFolders::GetUserApplicationDataFolder()
                       .getChildFile (productFolderName)
                       .getChildFile (IsAnyClient() ? "TrellaneTestClient.log" : "Trellane.log");
    logger = std::make_unique<TimeStampLogger> (logFile);
    InstallProcessLogger (logger.get());
}

void CMainInterface::InitDesignerResources()
{
    for (const auto& folder : { GetFactoryKnobsFolder(), GetFactoryJacksFolder(), GetFactoryButtonsFolder(),
                                GetFactorySlidersFolder(), GetFactoryVuMetersFolder(), GetFactoryDigitalReadoutFolder(),
                                GetFactorySwitchesFolder(), GetFactoryLedFolder(), GetSkinsFolder() })
        AddResourceFolderIfPresent (folder);

    OpenOverlayIdsFile();
    LoadOverlays();
    LoadScrewHeads();
}

void CMainInterface::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (32, 32, 32));
}

//==============================================================================
// Settings file

juce::String CMainInterface::GetSettingsCipherKey()
{
    return CDesignerSettings::GetCipherKey();
}

juce::PropertiesFile::Options CMainInterface::MakeBaseFileOptions()
{
    return CDesignerSettings::MakeBaseFileOptions();
}

void CMainInterface::MakeSettingsOptions (juce::PropertiesFile::Options& options) const
{
    settings->MakeSettingsOptions (options);
}

std::unique_ptr<juce::PropertiesFile> CMainInterface::OpenSettingsFile (const juce::PropertiesFile::Options& options)
{
    return CDesignerSettings::OpenFile (options);
}

std::unique_ptr<juce::PropertiesFile> CMainInterface::OpenProcessSettingsFile (const juce::PropertiesFile::Options& options)
{
    return settings->TakeStartupFile (options);
}

void CMainInterface::SaveToPropertiesFile (juce::PropertiesFile& file)
{
    settings->Save (file);
}

void CMainInterface::LoadFromPropertiesFile (juce::PropertiesFile& file)
{
    settings->Load (file);
}

void CMainInterface::LoadLoginInfo (juce::PropertiesFile& file)
{
    settings->LoadLoginInfo (file);
}

void CMainInterface::SaveSettingsNow()
{
    if (mainWindow == nullptr)
        return;

    auto options = MakeBaseFileOptions();
    MakeSettingsOptions (options);
    auto file = OpenSettingsFile (options);
    file->setValue (CDesignerSettings::mainWindowStateKey, GetMainWindowState());
    SaveToPropertiesFile (*file);
}

bool CMainInterface::IsAutoCompleteEnabled()
{
    // The file read here is the one the main window then takes, so that a
    // start reads the settings file once.
    auto options = MakeBaseFileOptions();
    MakeSettingsOptions (options);
    auto& file = settings->GetStartupFile (options);
    bAutoComplete = file.getBoolValue (CDesignerSettings::enableAutoCompleteKey, false);
    return bAutoComplete;
}

juce::String CMainInterface::GetMainWindowState()
{
    return mainWindow != nullptr ? mainWindow->getWindowStateAsString() : juce::String();
}

//==============================================================================
// Folders

juce::String CMainInterface::GetProgramDataFolder() const
{
    auto common = PlatformFolders::GetCommonApplicationDataFolder();
    if (common == juce::File())
        return {};
    return common.getChildFile (productFolderName).getFullPathName();
}

juce::String CMainInterface::GetHelpFolder()             { return ChildOf (GetProgramDataFolder(), "help").getFullPathName(); }
juce::String CMainInterface::GetFactoryResourcesFolder() const { return ChildOf (GetProgramDataFolder(), "resources").getFullPathName(); }
juce::String CMainInterface::GetFactoryKnobsFolder() const     { return ChildOf (GetFactoryResourcesFolder(), "knobs").getFullPathName(); }
juce::String CMainInterface::GetFactoryJacksFolder() const     { return ChildOf (GetFactoryResourcesFolder(), "jacks").getFullPathName(); }
juce::String CMainInterface::GetFactoryButtonsFolder() const   { return ChildOf (GetFactoryResourcesFolder(), "buttons").getFullPathName(); }
juce::String CMainInterface::GetFactoryLabelsFolder() const    { return ChildOf (GetFactoryButtonsFolder(), "labels").getFullPathName(); }
juce::String CMainInterface::GetFactorySlidersFolder() const   { return ChildOf (GetFactoryResourcesFolder(), "sliders").getFullPathName(); }
juce::String CMainInterface::GetFactoryVuMetersFolder() const  { return ChildOf (GetFactoryResourcesFolder(), "vumeters").getFullPathName(); }
juce::String CMainInterface::GetFactoryDigitalReadoutFolder() const { return ChildOf (GetFactoryResourcesFolder(), "digital-readout").getFullPathName(); }
juce::String CMainInterface::GetFactorySwitchesFolder() const  { return ChildOf (GetFactoryResourcesFolder(), "switches").getFullPathName(); }
juce::String CMainInterface::GetFactoryLedFolder() const       { return ChildOf (GetFactoryResourcesFolder(), "led").getFullPathName(); }
juce::String CMainInterface::GetFactoryTemplatesFolder() const { return ChildOf (GetFactoryResourcesFolder(), "templates").getFullPathName(); }
juce::String CMainInterface::GetFactoryScrewsFolder() const    { return ChildOf (GetFactoryResourcesFolder(), "screws").getFullPathName(); }

juce::String CMainInterface::GetUserWorkFolder() const
{
    auto folder = PlatformFolders::GetDocumentsFolder().getChildFile (productFolderName);
    if (! folder.isDirectory())
        folder.createDirectory();
    return folder.getFullPathName();
}

juce::String CMainInterface::GetControlSetsFolder()  { return ChildOf (GetUserWorkFolder(), "control sets").getFullPathName(); }
juce::String CMainInterface::GetSkinsFolder()        { return ChildOf (GetUserWorkFolder(), "resources").getChildFile ("skins").getFullPathName(); }
juce::String CMainInterface::GetUserOverlaysFolder() const { return ChildOf (GetUserWorkFolder(), "resources").getChildFile ("overlays").getFullPathName(); }

juce::String CMainInterface::GetTempFolder()
{
    auto folder = PlatformFolders::GetTemporaryFolder().getChildFile ("OmbrixTrellane");
    if (! folder.isDirectory())
        folder.createDirectory();
    return folder.getFullPathName();
}

//==============================================================================
// Resources, overlays and screw heads

ResourceManager* CMainInterface::GetResourceManager()       { return ResourceManager::GetInstance(); }
ResourceManager* CMainInterface::GetResourceManagerShared() { return ResourceManager::GetInstance(); }

void CMainInterface::AddResourceFolderIfPresent (const juce::String& folder)
{
    if (juce::File::isAbsolutePath (folder) && juce::File (folder).isDirectory())
        GetResourceManager()->AddSearchFolder (folder);
}

void CMainInterface::OpenOverlayIdsFile()
{
    overlayIdsFile.reset();

    auto options = MakeBaseFileOptions();
    options.applicationName = "overlay IDs";
    options.filenameSuffix = "settings";
    options.folderName = productFolderName;
    options.osxLibrarySubFolder = "Application Support";
    overlayIdsFile = OpenSettingsFile (options);
}

void CMainInterface::LoadOverlays()
{
    ClearOverlays();

    const std::pair<juce::String, bool> passes[] = { { GetFactoryLabelsFolder(), false },
                                                     { GetUserOverlaysFolder(), true } };
    for (const auto& pass : passes)
    {
        if (! juce::File::isAbsolutePath (pass.first))
            continue;

        for (const auto& file : ImageFilesIn (juce::File (pass.first)))
        {
            auto name = file.getFileName();
            if (pass.second)
            {
                // A built-in overlay wins over a user overlay of the same name.
                bool taken = false;
                for (auto* existing : overlays)
                    taken = taken || existing->name.equalsIgnoreCase (name);
                if (taken)
                    continue;
            }

            auto record = std::make_unique<OverlayRecord>();
            record->path = file.getFullPathName();
            record->name = name;
            record->bUser = pass.second;

            if (overlayIdsFile != nullptr)
            {
                auto stored = overlayIdsFile->getValue (name);
                if (stored.isNotEmpty())
                    record->id = juce::Uuid (stored);
            }

            if (GetResourceManager()->AddImageFile (record->path, record->id) != nullptr)
                overlays.add (record.release());
        }
    }
}

void CMainInterface::ClearOverlays()
{
    for (auto* overlay : overlays)
    {
        GetResourceManager()->ReleaseResource (overlay->id);
        overlay->image = {};
    }
    overlays.clear();
}

void CMainInterface::SaveOverlayIds()
{
    if (overlayIdsFile == nullptr)
        return;

    for (auto* overlay : overlays)
        if (! overlay->bBrowsed)
            overlayIdsFile->setValue (overlay->name, overlay->id.toString());

    overlayIdsFile->saveIfNeeded();
}

void CMainInterface::LoadScrewHeads()
{
    ClearScrewHeads();

    auto screws = GetFactoryScrewsFolder();
    if (! juce::File::isAbsolutePath (screws))
        return;

    for (auto* kind : { "new", "worn" })
    {
        auto& list = juce::String (kind) == "new" ? newScrewHeads : wornScrewHeads;
        for (int i = 1; i <= 6; ++i)
        {
            auto file = juce::File (screws).getChildFile ("screw-head-0" + juce::String (i) + "-" + kind + ".svg");
            if (! file.existsAsFile())
                continue;
            auto record = std::make_unique<OverlayRecord>();
            record->path = file.getFullPathName();
            list.add (record.release());
        }
    }
}

void CMainInterface::ClearScrewHeads()
{
    for (auto* list : { &newScrewHeads, &wornScrewHeads })
    {
        for (auto* head : *list)
        {
            GetResourceManager()->ReleaseResource (head->id);
            head->image = {};
        }
        list->clear();
    }
}

juce::Uuid CMainInterface::GetUUIDOfButtonOverlay (const juce::String& pathOrName, bool addReference)
{
    for (auto* overlay : overlays)
    {
        if (! overlay->path.equalsIgnoreCase (pathOrName) && ! overlay->name.equalsIgnoreCase (pathOrName))
            continue;

        if (GetResourceManager()->FindResource (overlay->id, addReference) == nullptr)
        {
            LogLine ("GetUUIDOfButtonOverlay: adding resource that should have already been added, <"
                     + overlay->path + ">, id = <" + overlay->id.toString() + ">");
            GetResourceManager()->AddImageFile (overlay->path, overlay->id);
        }
        return overlay->id;
    }
    return juce::Uuid::null();
}

juce::String CMainInterface::GetResourceFileName (const juce::Uuid& id, bool)
{
    for (auto* overlay : overlays)
        if (overlay->id == id)
            return overlay->path;
    return {};
}

juce::String CMainInterface::GetOverlayName (const juce::Uuid& id)
{
    for (auto* overlay : overlays)
        if (overlay->id == id)
            return overlay->name;
    return {};
}

void CMainInterface::AddButtonOverlay (OverlayRecord* overlay)
{
    if (overlay != nullptr)
        overlays.add (overlay);
}

//==============================================================================
// Debugger port and temporary files

void CMainInterface::AssignDebuggerPort()
{
    if (debuggerPort > 0)
        return;

    // The designer's engine is made again so that it reads the new settings.
    // A process keeps its one JVM, though: the new engine joins the running
    // one, whose options (and so its debug agent) were fixed when it started.
    const bool recreateEngine = ! IsAnyClient() && javaEngine != nullptr;
    if (recreateEngine)
    {
        JavaEngine::DeleteInstance();
        javaEngine = nullptr;
    }

    debuggerPort = FindFreePort (IsAnyClient() ? 9009 : 9010);
    LogLine ("assigning debugger port " + juce::String (debuggerPort));

    jvmDebugPort = debuggerPort;
    jvmDebugAgentEnabled = true;
    JavaEngine::AddListener (this);

    if (recreateEngine)
        javaEngine = JavaEngine::GetInstance();
}

int CMainInterface::FindFreePort (int startPort)
{
    if (startPort >= std::numeric_limits<int>::max() - 9999)
        return -1;

    for (int port = startPort; port < startPort + 10000; ++port)
    {
        if (port <= 0 || port > 65535)
            continue;

        // Only loopback: the port is for the local JDWP agent, and a probe on
        // all addresses would open it to the network.
        juce::StreamingSocket probe;
        if (! probe.createListener (port, "127.0.0.1"))
            continue;

        auto bound = probe.getBoundPort();
        probe.close();
        if (bound > 0)
            return bound;
    }
    return -1;
}

void CMainInterface::CleanTempFolder()
{
    auto path = GetTempFolder();
    if (path.isEmpty() || path.length() < 15 || ! juce::File::isAbsolutePath (path) || ! juce::File (path).isDirectory())
        return;

    CleanFolderOfOldFiles (juce::File (path), juce::Time::currentTimeMillis());
}

void CMainInterface::CleanFolderOfOldFiles (const juce::File& folder, juce::int64 nowMs)
{
    for (auto* pattern : { "*.jpg", "*.png", "*.module" })
    {
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, pattern))
        {
            auto written = file.getLastModificationTime().toMilliseconds();
            auto ageHours = (double) (nowMs - written) * 0.001 / 3600.0;
            if (ageHours >= 168.0 && file.existsAsFile())
                file.deleteFile();
        }
    }
}

void CMainInterface::AddFileToDeleteOnExit (const juce::String& path)
{
    filesToDeleteOnExit.add (path);
}

void CMainInterface::DeleteFilesOnExit()
{
    for (const auto& path : filesToDeleteOnExit)
        if (juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile())
            juce::File (path).deleteFile();
    filesToDeleteOnExit.clear();
}

//==============================================================================
// Test-mode states

void CMainInterface::SaveTestModeStateToTree (juce::ValueTree& tree, bool profiling)
{
    auto& state = profiling ? profilingTestModeState : testModeState;
    if (profiling)
    {
        auto child = tree.getOrCreateChildWithName ("profiler settings", nullptr);
        child.removeAllProperties (nullptr);
        child.removeAllChildren (nullptr);
        state.SaveToValueTree (child);
    }
    else
    {
        state.SaveToValueTree (tree);
    }
}

void CMainInterface::LoadTestModeStateFromTree (juce::ValueTree& tree, bool profiling)
{
    if (profiling)
    {
        auto child = tree.getChildWithName ("profiler settings");
        if (child.isValid())
            profilingTestModeState.LoadTestModeSettings (child);
    }
    else
    {
        testModeState.LoadTestModeSettings (tree);
    }
}

bool CMainInterface::HasTestModeSettings()
{
    return testModeState.HasContent() || profilingTestModeState.HasContent();
}

void CMainInterface::CaptureTestModeState()
{
    // Capturing reads the test rack and its cable manager; without a rack
    // there is nothing to capture and both copies stay as they are.
}

//==============================================================================
// Preferences

juce::String CMainInterface::GetLastProjectsFolder()
{
    if (juce::File::isAbsolutePath (lastProjectsFolder) && juce::File (lastProjectsFolder).isDirectory())
        return lastProjectsFolder;
    return GetUserWorkFolder();
}

juce::Font CMainInterface::GetCodeEditorFont()
{
    if (codeEditorTypeface.isEmpty())
        return juce::Font (juce::Font::getDefaultMonospacedFontName(), codeEditorFontHeight, juce::Font::plain);
    return juce::Font (codeEditorTypeface, codeEditorFontHeight, juce::Font::plain);
}

void CMainInterface::SetCodeEditorUsesTabs (bool usesTabs, bool)
{
    bCodeEditorUsesTabs = usesTabs;
}

void CMainInterface::SetCodeEditorTabSize (int size, bool)
{
    if (size >= 1 && size <= 9)
        codeEditorTabSize = size;
}

void CMainInterface::SetCodeEditorIndentClass (bool indent, bool)
{
    bCodeEditorIndentClass = indent;
}

void CMainInterface::SetSelectionRectOpacity (float opacity)
{
    if (opacity < 0.0f || opacity > 1.0f)
        return;
    selectionRectOpacity = opacity;
}

void CMainInterface::SetCompressionLevel (int level)
{
    if (level < 0 || level > 9)
        return;
    compressionLevel = level;
}

void CMainInterface::SetAutoUpdateApp (bool autoUpdate)
{
    bAutoUpdateApp = autoUpdate;
    LogLine ("SetAutoUpdateApp: " + BoolText (autoUpdate));
}

void CMainInterface::SetShowCompilerWarnings (bool show)
{
    bShowCompilerWarnings = show;
    LogLine ("SetShowCompilerWarnings: " + BoolText (show));
}

void CMainInterface::SetShowVerboseCompilerOutput (bool show)
{
    bShowVerboseCompilerOutput = show;
    LogLine ("SetShowVerboseCompilerOutput: " + BoolText (show));
}

void CMainInterface::SetAutoComplete (bool enable)
{
    bAutoComplete = enable;
    LogLine ("Set auto-complete " + BoolText (enable));
}

void CMainInterface::SetShouldEditorDisplayTypeTooltips (bool show)
{
    bEditorTypeTooltips = show;
    LogLine ("SetShouldEditorDisplayTypeTooltips: " + BoolText (show));
}

void CMainInterface::SetShouldEditorDisplayDebuggerTooltips (bool show)
{
    bEditorDebuggerTooltips = show;
    LogLine ("SetShouldEditorDisplayDebuggerTooltips: " + BoolText (show));
}

void CMainInterface::SetTooltipsEnabledForLibrary (bool enable)
{
    bLibraryTooltips = enable;
    LogLine ("SetTooltipsEnabledForLibrary: " + BoolText (enable));
}
