#include "app/shell/CMainInterface.h"
#include "app/services/TimeStampLogger.h"
#include "app/services/ProcessFlags.h"
#include "platform/PlatformFolders.h"
#include "platform/ProgramFolders.h"
#include "runtime/controls/ResourceManager.h"
#include "runtime/controls/CredentialCipher.h"
#include "ui/helpers/TextValidation.h"
#include "web/OmbrixWeb.h"

#ifndef TRELLANE_SETTINGS_CIPHER_KEY
 #define TRELLANE_SETTINGS_CIPHER_KEY "OnTrelvaPondix"
#endif

namespace
{
    std::atomic<int> liveControllers { 0 };

    const char* const productFolderName = ProgramFolders::productFolderName;
    const char* const recentFileKeyPrefix = "recently opened ";
    constexpr int maxRecentFiles = 15;

    namespace Keys
    {
        const char* const lastProjectsFolder = "last projects folder";
        const char* const lastImagesFolder = "last images folder";
        const char* const lastJarFilesFolder = "last jar files folder";
        const char* const lastExtraResourcesFolder = "last extra resources folder";
        const char* const lastAudioFilesFolder = "last audio files folder";
        const char* const lastModuleSourceExportFolder = "last module source export folder";
        const char* const useOpenGL = "use openGL";
        const char* const jdkFolder = "jdk folder";
        const char* const autoUpdate = "auto update";
        const char* const compressProjectFiles = "compress project files";
        const char* const codeEditorUsesTabs = "code editor uses tabs";
        const char* const codeEditorTabSize = "code editor tab size";
        const char* const codeEditorTypeTooltips = "code editor type tooltips";
        const char* const codeEditorDebuggerTooltips = "code editor debugger tooltips";
        const char* const codeEditorIndentClass = "code editor indent class";
        const char* const backupFilesWhenSaving = "backup files when saving";
        const char* const resetZoomOnModeSwitch = "reset zoom on mode switch";
        const char* const gridSize = "grid size";
        const char* const snapOptions = "snap options";
        const char* const codeEditorTypeface = "code editor typeface";
        const char* const codeEditorFontHeight = "code editor font height";
        const char* const selectionRectOpacity = "selection rect opacity";
        const char* const password = "password";
        const char* const email = "email";
        const char* const accessToken = "accesstoken";
        const char* const useTestServer = "UseTestServer";
        const char* const audioSettings = "audio settings";
        const char* const showCompilerWarnings = "show compiler warnings";
        const char* const verboseCompilerOutput = "verbose compiler output";
        const char* const enableAutoComplete = "enable auto complete";
        const char* const enableLibraryTooltips = "enable library tooltips";
        const char* const autoUpdateExternalSource = "auto-update external source";
        const char* const autoUpdateExternalJarFiles = "auto-update external jar files";
        const char* const autoImportModuleSource = "auto-import module source";
        const char* const mainWindowState = "main window state";
    }

    juce::String BoolText (bool value) { return value ? "1" : "0"; }

    juce::String ExistingFolderOrEmpty (const juce::String& path)
    {
        return juce::File::isAbsolutePath (path) && juce::File (path).isDirectory() ? path : juce::String();
    }

    // Whether a text is the framework's base-64 form of a whole number of
    // 8-byte blocks, which is what the cipher writes. Earlier files hold the
    // access token in clear, and that must be used as it is.
    bool IsCipherBlockText (const juce::String& text)
    {
        auto dot = text.indexOfChar ('.');
        if (dot <= 0 || ! text.substring (0, dot).containsOnly ("0123456789"))
            return false;

        auto count = text.substring (0, dot).getLargeIntValue();
        if (count <= 0 || count % 8 != 0)
            return false;

        auto characters = text.substring (dot + 1);
        return characters.length() == (int) ((count * 8 + 5) / 6)
            && characters.containsOnly (".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+");
    }
}

//==============================================================================
CMainInterface::CMainInterface (ProcessRole processRole, const juce::String& commandLineText)
    : role (processRole),
      commandLine (commandLineText),
      testModeState (this),
      profilingTestModeState (this)
{
    ++liveControllers;
    addActionListener (this);
    testClientProcess = IsAnyClient();
    profileClientProcess = IsProfileClient();

    auto documents = PlatformFolders::GetDocumentsFolder().getFullPathName();
    lastJarFilesFolder = documents;
    lastAudioFilesFolder = documents;
    bUseOpenGL = DefaultUseOpenGL();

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

void CMainInterface::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (32, 32, 32));
}

bool CMainInterface::DefaultUseOpenGL()
{
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return display->scale > 1.0;
    return false;
}

//==============================================================================
// Settings file

juce::String CMainInterface::GetSettingsCipherKey()
{
    return TRELLANE_SETTINGS_CIPHER_KEY;
}

juce::PropertiesFile::Options CMainInterface::MakeBaseFileOptions()
{
    juce::PropertiesFile::Options options;
    options.commonToAllUsers = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

void CMainInterface::MakeSettingsOptions (juce::PropertiesFile::Options& options) const
{
    options.applicationName = role != ProcessRole::designer ? "Ombrix Trellane Client" : productFolderName;
    options.folderName = productFolderName;
    options.osxLibrarySubFolder = "Application Support";
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.processLock = nullptr;

    options.filenameSuffix = "opt";
    auto oldFile = PlatformFolders::GetPropertiesFileFor (options);
    options.filenameSuffix = "settings";
    auto newFile = PlatformFolders::GetPropertiesFileFor (options);

    if (oldFile.existsAsFile() && ! newFile.existsAsFile())
        oldFile.moveFileTo (newFile);
}

std::unique_ptr<juce::PropertiesFile> CMainInterface::OpenSettingsFile (const juce::PropertiesFile::Options& options)
{
    auto path = PlatformFolders::GetPropertiesFileFor (options);
    auto file = std::make_unique<juce::PropertiesFile> (path, options);
    if (file->isValidFile())
        return file;

    // The file exists but could not be read. Its values are not lost by
    // saving over it: it is moved aside, and only when that fails does this
    // run keep its settings unsaved.
    LogLine ("Settings file could not be read, defaults are used: " + path.getFullPathName());

    if (path.existsAsFile())
    {
        auto aside = path.getSiblingFile (path.getFileName() + ".unreadable");
        if (aside.exists())
            aside = aside.getNonexistentSibling (false);

        if (path.moveFileTo (aside))
        {
            LogLine ("Unreadable settings file kept as " + aside.getFullPathName());
            return std::make_unique<juce::PropertiesFile> (path, options);
        }
    }

    LogLine ("Settings of this run will not be saved to " + path.getFullPathName());
    auto readOnly = options;
    readOnly.doNotSave = true;
    return std::make_unique<juce::PropertiesFile> (path, readOnly);
}

void CMainInterface::SaveToPropertiesFile (juce::PropertiesFile& file)
{
    // Folders and preferences.
    file.setValue (Keys::lastProjectsFolder, GetLastProjectsFolder());
    file.setValue (Keys::lastImagesFolder, GetLastImagesFolder());
    file.setValue (Keys::lastJarFilesFolder, GetLastJarFilesFolder());
    file.setValue (Keys::lastExtraResourcesFolder, GetLastExtraResourcesFolder());
    file.setValue (Keys::lastAudioFilesFolder, GetLastAudioFilesFolder());
    file.setValue (Keys::lastModuleSourceExportFolder, GetLastModuleSourceExportFolder());

    file.setValue (Keys::useOpenGL, GetUseOpenGL());
    file.setValue (Keys::jdkFolder, jdkFolder);
    file.setValue (Keys::autoUpdate, GetAutoUpdateApp());
    file.setValue (Keys::compressProjectFiles, GetCompressionLevel());
    file.setValue (Keys::codeEditorUsesTabs, GetCodeEditorUsesTabs());
    file.setValue (Keys::codeEditorTabSize, GetCodeEditorTabSize());
    file.setValue (Keys::codeEditorTypeTooltips, GetShouldEditorDisplayTypeTooltips());
    file.setValue (Keys::codeEditorDebuggerTooltips, GetShouldEditorDisplayDebuggerTooltips());
    file.setValue (Keys::codeEditorIndentClass, GetCodeEditorIndentClass());
    file.setValue (Keys::backupFilesWhenSaving, GetBackupFilesWhenSaving());
    file.setValue (Keys::resetZoomOnModeSwitch, GetResetZoomOnModeSwitch());
    file.setValue (Keys::gridSize, (double) GetGridSize());
    file.setValue (Keys::snapOptions, GetSnapOptions());
    auto font = GetCodeEditorFont();
    file.setValue (Keys::codeEditorTypeface, codeEditorTypeface.isNotEmpty() ? font.getTypefaceName() : juce::String());
    file.setValue (Keys::codeEditorFontHeight, (double) font.getHeight());
    file.setValue (Keys::selectionRectOpacity, (double) GetSelectionRectOpacity());

    // Account.
    auto* web = OmbrixWeb::GetInstance();
    auto login = web->GetLoginInfo();
    file.setValue (Keys::password, EncryptString (login.password, GetSettingsCipherKey()));
    file.setValue (Keys::email, login.email);
    file.setValue (Keys::accessToken, EncryptString (login.accessToken, GetSettingsCipherKey()));
    file.setValue (Keys::useTestServer, web->GetUseTestServer());

    if (! IsAnyClient())
    {
        if (keptAudioState != nullptr)
        {
            file.setValue (Keys::audioSettings, keptAudioState.get());
        }
        else if (auto state = audioDeviceManager.createStateXml())
        {
            file.setValue (Keys::audioSettings, state.get());
            LogLine ("SaveToPropertiesFile, audioSettings: " + state->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
        }

        file.setValue (Keys::showCompilerWarnings, GetShowCompilerWarnings());
        file.setValue (Keys::verboseCompilerOutput, GetShowVerboseCompilerOutput());
        file.setValue (Keys::enableAutoComplete, GetAutoComplete());
        file.setValue (Keys::enableLibraryTooltips, GetTooltipsEnabledForLibrary());
        file.setValue (Keys::autoUpdateExternalSource, GetAutoUpdateExternalSource());
        file.setValue (Keys::autoUpdateExternalJarFiles, GetAutoUpdateExternalJarFiles());
        file.setValue (Keys::autoImportModuleSource, GetAutoImportModuleSource());
    }

    if (paneManager != nullptr)
        paneManager->SaveLayout (file);

    WriteRecentFiles (file);
}

void CMainInterface::WriteRecentFiles (juce::PropertiesFile& file) const
{
    int written = 0;
    for (; written < maxRecentFiles && written < recentFiles.size(); ++written)
        file.setValue (recentFileKeyPrefix + juce::String (written), recentFiles[written]);

    // Keys of higher numbers left by an earlier, longer list would bring
    // removed entries back at the next start.
    auto keys = file.getAllProperties().getAllKeys();
    for (const auto& key : keys)
    {
        if (! key.startsWith (recentFileKeyPrefix))
            continue;
        auto number = key.fromFirstOccurrenceOf (recentFileKeyPrefix, false, false);
        if (number.isNotEmpty() && number.containsOnly ("0123456789") && number.getIntValue() >= written)
            file.removeValue (key);
    }
}

void CMainInterface::ReadRecentFiles (juce::PropertiesFile& file)
{
    recentFiles.clear();
    for (int i = 0; i < maxRecentFiles; ++i)
    {
        auto path = file.getValue (recentFileKeyPrefix + juce::String (i));
        if (path.isEmpty())
            break;
        if (juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile())
            recentFiles.add (path);
    }
}

void CMainInterface::LoadFromPropertiesFile (juce::PropertiesFile& file)
{
    auto folderFromKey = [&file] (const char* key) { return ExistingFolderOrEmpty (file.getValue (key)); };

    if (auto f = folderFromKey (Keys::lastProjectsFolder); f.isNotEmpty())            SetLastProjectsFolder (f);
    if (auto f = folderFromKey (Keys::lastImagesFolder); f.isNotEmpty())              SetLastImagesFolder (f);
    if (auto f = folderFromKey (Keys::lastJarFilesFolder); f.isNotEmpty())            SetLastJarFilesFolder (f);
    if (auto f = folderFromKey (Keys::lastExtraResourcesFolder); f.isNotEmpty())      SetLastExtraResourcesFolder (f);
    if (auto f = folderFromKey (Keys::lastAudioFilesFolder); f.isNotEmpty())          SetLastAudioFilesFolder (f);
    if (auto f = folderFromKey (Keys::lastModuleSourceExportFolder); f.isNotEmpty())  SetLastModuleSourceExportFolder (f);

    if (! IsAnyClient())
    {
        SetUseOpenGL (file.getBoolValue (Keys::useOpenGL, DefaultUseOpenGL()));
        SetShowCompilerWarnings (file.getBoolValue (Keys::showCompilerWarnings, true));
        SetShowVerboseCompilerOutput (file.getBoolValue (Keys::verboseCompilerOutput, false));
        SetAutoComplete (file.getBoolValue (Keys::enableAutoComplete, false));
        SetAutoUpdateExternalSource (file.getBoolValue (Keys::autoUpdateExternalSource, false));
        SetAutoUpdateExternalJarFiles (file.getBoolValue (Keys::autoUpdateExternalJarFiles, true));
        SetAutoImportModuleSource (file.getBoolValue (Keys::autoImportModuleSource, false));

        auto tabSize = file.getIntValue (Keys::codeEditorTabSize, 3);
        SetCodeEditorTabSize (tabSize <= 0 ? 3 : tabSize, false);
        SetCodeEditorUsesTabs (file.getBoolValue (Keys::codeEditorUsesTabs, false), false);
        SetShouldEditorDisplayTypeTooltips (file.getBoolValue (Keys::codeEditorTypeTooltips, true));
        SetShouldEditorDisplayDebuggerTooltips (file.getBoolValue (Keys::codeEditorDebuggerTooltips, true));
        SetAutoUpdateApp (file.getBoolValue (Keys::autoUpdate, false));
        SetCompressionLevel (file.getIntValue (Keys::compressProjectFiles, 0));
        SetCodeEditorIndentClass (file.getBoolValue (Keys::codeEditorIndentClass, false), false);
        SetBackupFilesWhenSaving (file.getBoolValue (Keys::backupFilesWhenSaving, true));
        SetResetZoomOnModeSwitch (file.getBoolValue (Keys::resetZoomOnModeSwitch, true));
        SetTooltipsEnabledForLibrary (file.getBoolValue (Keys::enableLibraryTooltips, true));

        LoadLoginInfo (file);
        OmbrixWeb::GetInstance()->Start (juce::WeakReference<juce::Component> (this), true, true);

        SetGridSize ((float) file.getDoubleValue (Keys::gridSize, (double) GetGridSize()));
        SetSnapOptions (file.getIntValue (Keys::snapOptions, 0));

        auto opacity = file.getDoubleValue (Keys::selectionRectOpacity, 1.0);
        if (opacity >= 0.0 && opacity <= 1.0)
            SetSelectionRectOpacity ((float) opacity);

        auto typeface = file.getValue (Keys::codeEditorTypeface);
        if (typeface.isNotEmpty())
            SetCodeEditorTypeface (typeface);

        auto heightText = file.getValue (Keys::codeEditorFontHeight);
        if (IsValidUnsignedNumber (heightText))
        {
            auto height = heightText.getDoubleValue();
            if (height >= 4.0 && height <= 100.0)
                SetCodeEditorFontHeight ((float) height);
        }
    }

    SetJdkFolder (file.getValue (Keys::jdkFolder));

    if (! IsAnyClient())
    {
        keptAudioState.reset();
        if (auto state = file.getXmlValue (Keys::audioSettings))
        {
            // Opening the device and the MIDI inputs from this state happens
            // when audio starts; here the state is only kept for the next save.
            keptAudioState = std::make_unique<juce::XmlElement> (*state);
            LogLine ("LoadFromPropertiesFile, audioSettings:");
            LogLine (state->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
        }
    }

    // A layout that names rows or panes this program does not have keeps the
    // layout built at start-up.
    if (paneManager != nullptr)
        paneManager->LoadLayout (file);

    ReadRecentFiles (file);
}

void CMainInterface::LoadLoginInfo (juce::PropertiesFile& file)
{
    LoginInfo info;
    info.password = DecryptString (file.getValue (Keys::password), GetSettingsCipherKey());
    info.email = file.getValue (Keys::email);

    auto storedToken = file.getValue (Keys::accessToken);
    info.accessToken = IsCipherBlockText (storedToken) ? DecryptString (storedToken, GetSettingsCipherKey())
                                                       : storedToken;

    auto* web = OmbrixWeb::GetInstance();
    web->SetLoginInfo (info);
    web->SetUseTestServer (file.getBoolValue (Keys::useTestServer, false));
    LogLine ("Ombrix Server -> " + web->GetBaseURL());
}

void CMainInterface::SaveSettingsNow()
{
    if (mainWindow == nullptr)
        return;

    auto options = MakeBaseFileOptions();
    MakeSettingsOptions (options);
    auto file = OpenSettingsFile (options);
    file->setValue (Keys::mainWindowState, GetMainWindowState());
    SaveToPropertiesFile (*file);
}

bool CMainInterface::IsAutoCompleteEnabled()
{
    auto options = MakeBaseFileOptions();
    MakeSettingsOptions (options);
    auto file = OpenSettingsFile (options);
    bAutoComplete = file->getBoolValue (Keys::enableAutoComplete, false);
    return bAutoComplete;
}

juce::String CMainInterface::GetMainWindowState()
{
    return mainWindow != nullptr ? mainWindow->getWindowStateAsString() : juce::String();
}

//==============================================================================
// Folders the services interface hands out (the others are ProgramFolders' own)

juce::String CMainInterface::GetHelpFolder()        { return ProgramFolders::GetHelpFolder(); }
juce::String CMainInterface::GetControlSetsFolder() { return ProgramFolders::GetControlSetsFolder(); }
juce::String CMainInterface::GetSkinsFolder()       { return ProgramFolders::GetSkinsFolder(); }
juce::String CMainInterface::GetTempFolder()        { return ProgramFolders::GetTempFolder(); }

//==============================================================================
// Debugger port and temporary files

void CMainInterface::AssignDebuggerPort()
{
    if (debuggerPort > 0)
        return;

    debuggerPort = FindFreePort (IsAnyClient() ? 9009 : 9010);
    LogLine ("assigning debugger port " + juce::String (debuggerPort));

    jvmDebugPort = debuggerPort;
    jvmDebugAgentEnabled = true;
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
    return ProgramFolders::GetUserWorkFolder();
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
