#pragma once

#include "platform/JuceIncludes.h"
#include "app/shell/TOverlayRecord.h"
#include "app/shell/TTestModeState.h"

class TimeStampLogger;
class ResourceManager;

// The central controller: the component that fills the main window and keeps
// the preferences, folders, resources, settings file routines, test-mode
// states and process clean-up duties of the designer. Message thread unless
// a member says otherwise.
class CMainInterface : public juce::Component
{
public:
    enum class ProcessRole { designer, debugClient, nonDebugClient, profileClient };

    explicit CMainInterface (ProcessRole role = ProcessRole::designer, const juce::String& commandLine = {});
    ~CMainInterface() override;

    // Designer start-up: the log "Trellane.log" with its banner, the debugger
    // port when auto-complete is on, the temporary folder's cleaning and the
    // built-in resources (overlays and screw heads).
    void StartDesigner();

    // The window whose state "main window state" keeps; not owned.
    void SetMainWindow (juce::ResizableWindow* window) { mainWindow = window; }

    static constexpr const char* versionText = "2.9.2";

    //==============================================================================
    // Role
    bool IsDebugClient() const     { return role == ProcessRole::debugClient; }
    bool IsNonDebugClient() const  { return role == ProcessRole::nonDebugClient || role == ProcessRole::profileClient; }
    bool IsAnyClient() const       { return IsDebugClient() || IsNonDebugClient(); }
    bool IsProfileClient() const   { return role == ProcessRole::profileClient; }

    //==============================================================================
    // Settings file
    // The framework defaults plus 3000 ms before saving and XML storage.
    static juce::PropertiesFile::Options MakeBaseFileOptions();

    // Moves an old "opt" file to the "settings" name when only the old one
    // exists, then names the process's settings file in the options.
    void MakeSettingsOptions (juce::PropertiesFile::Options& options) const;

    // Opens the file for these options. A file that exists but cannot be read
    // is logged and moved aside to "<name>.unreadable" so that it is never
    // overwritten; when it cannot be moved, the returned object never saves.
    static std::unique_ptr<juce::PropertiesFile> OpenSettingsFile (const juce::PropertiesFile::Options& options);

    void SaveToPropertiesFile (juce::PropertiesFile& file);
    void LoadFromPropertiesFile (juce::PropertiesFile& file);
    void LoadLoginInfo (juce::PropertiesFile& file);
    void SaveSettingsNow();
    bool IsAutoCompleteEnabled();
    juce::String GetMainWindowState() const;

    // The key under which the account password and access token are stored.
    static juce::String GetSettingsCipherKey();

    //==============================================================================
    // Folders (paths as text)
    juce::String GetProgramDataFolder() const;
    juce::String GetHelpFolder() const;
    juce::String GetFactoryResourcesFolder() const;
    juce::String GetFactoryKnobsFolder() const;
    juce::String GetFactoryJacksFolder() const;
    juce::String GetFactoryButtonsFolder() const;
    juce::String GetFactoryLabelsFolder() const;
    juce::String GetFactorySlidersFolder() const;
    juce::String GetFactoryVuMetersFolder() const;
    juce::String GetFactoryDigitalReadoutFolder() const;
    juce::String GetFactorySwitchesFolder() const;
    juce::String GetFactoryLedFolder() const;
    juce::String GetFactoryTemplatesFolder() const;
    juce::String GetFactoryScrewsFolder() const;
    // Created when missing, on every call.
    juce::String GetUserWorkFolder() const;
    juce::String GetControlSetsFolder() const;
    juce::String GetSkinsFolder() const;
    juce::String GetUserOverlaysFolder() const;
    // Created when missing, on every call.
    juce::String GetTempFolder() const;

    //==============================================================================
    // Resources, overlays and screw heads
    // Designer start-up of the built-in and user resources: search folders,
    // the overlay IDs file, overlays and screw heads.
    void InitDesignerResources();
    ResourceManager* GetResourceManager() const;
    ResourceManager* GetResourceManagerShared() const;
    void AddResourceFolderIfPresent (const juce::String& folder);
    void OpenOverlayIdsFile();
    void LoadOverlays();
    void ClearOverlays();
    void SaveOverlayIds();
    void LoadScrewHeads();
    void ClearScrewHeads();

    // The id of the overlay whose path or name equals the text (ignoring
    // case); re-adds its image when the store lost it; null id when none.
    juce::Uuid GetUUIDOfButtonOverlay (const juce::String& pathOrName, bool addReference);
    juce::String GetResourceFileName (const juce::Uuid& id, bool flag) const;
    juce::String GetOverlayName (const juce::Uuid& id) const;
    // Takes ownership; null is ignored.
    void AddButtonOverlay (TOverlayRecord* overlay);
    int GetNumButtonOverlays() const { return overlays.size(); }
    const TOverlayRecord* GetButtonOverlay (int index) const { return overlays[index]; }

    int GetNumNewScrewHeads() const  { return newScrewHeads.size(); }
    int GetNumWornScrewHeads() const { return wornScrewHeads.size(); }
    const TOverlayRecord* GetNewScrewHead (int index) const  { return newScrewHeads[index]; }
    const TOverlayRecord* GetWornScrewHead (int index) const { return wornScrewHeads[index]; }

    //==============================================================================
    // Debugger port and temporary files
    void AssignDebuggerPort();
    int GetDebuggerPort() const { return debuggerPort; }
    // The first port from start upward (10000 tried) on which a listener can
    // be opened on 127.0.0.1; -1 when none.
    static int FindFreePort (int startPort);
    void CleanTempFolder();
    // Deletes the "*.jpg", "*.png" and "*.module" files directly in the folder
    // that are at least seven days older than nowMs.
    static void CleanFolderOfOldFiles (const juce::File& folder, juce::int64 nowMs);
    void AddFileToDeleteOnExit (const juce::String& path);
    void DeleteFilesOnExit();

    //==============================================================================
    // Test-mode states
    void SaveTestModeStateToTree (juce::ValueTree& tree, bool profiling);
    void LoadTestModeStateFromTree (const juce::ValueTree& tree, bool profiling);
    bool HasTestModeSettings() const;
    TTestModeState* GetTestModeState() { return &testModeState; }
    // Test client: fills the current copy from the test rack.
    void CaptureTestModeState();
    int GetPolyphony() const { return polyphony; }

    //==============================================================================
    // Preferences
    juce::String GetLastProjectsFolder() const;
    void SetLastProjectsFolder (const juce::String& folder) { lastProjectsFolder = folder; }
    void SetLastImagesFolder (const juce::String& folder)   { lastImagesFolder = folder; }
    juce::String GetLastImagesFolder() const                { return lastImagesFolder; }
    juce::String GetLastJarFilesFolder() const              { return lastJarFilesFolder; }
    void SetLastJarFilesFolder (const juce::String& folder) { lastJarFilesFolder = folder; }
    juce::String GetLastExtraResourcesFolder() const        { return lastExtraResourcesFolder; }
    void SetLastExtraResourcesFolder (const juce::String& folder) { lastExtraResourcesFolder = folder; }
    juce::String GetLastAudioFilesFolder() const            { return lastAudioFilesFolder; }
    void SetLastAudioFilesFolder (const juce::String& folder) { lastAudioFilesFolder = folder; }
    juce::String GetLastModuleSourceExportFolder() const    { return lastModuleSourceExportFolder; }
    void SetLastModuleSourceExportFolder (const juce::String& folder) { lastModuleSourceExportFolder = folder; }

    juce::StringArray& GetRecentFiles() { return recentFiles; }
    int GetMaxRecentFiles() const       { return 15; }

    juce::String GetJdkFolder() const                 { return jdkFolder; }
    void SetJdkFolder (const juce::String& folder)    { jdkFolder = folder; }

    juce::AudioDeviceManager* GetAudioDeviceManager() { return &audioDeviceManager; }

    juce::Font GetCodeEditorFont() const;
    void SetCodeEditorTypeface (const juce::String& typefaceName) { codeEditorTypeface = typefaceName; }
    void SetCodeEditorFontHeight (float height)                   { codeEditorFontHeight = height; }
    bool GetCodeEditorUsesTabs() const                            { return bCodeEditorUsesTabs; }
    void SetCodeEditorUsesTabs (bool usesTabs, bool convertExistingText = true);
    int GetCodeEditorTabSize() const                              { return codeEditorTabSize; }
    // Accepts 1 to 9.
    void SetCodeEditorTabSize (int size, bool convertExistingText = true);
    bool GetCodeEditorIndentClass() const                         { return bCodeEditorIndentClass; }
    void SetCodeEditorIndentClass (bool indent, bool reindentExistingText = true);

    bool GetResetZoomOnModeSwitch() const       { return bResetZoomOnModeSwitch; }
    void SetResetZoomOnModeSwitch (bool reset)  { bResetZoomOnModeSwitch = reset; }

    float GetGridSize() const          { return gridSize; }
    void SetGridSize (float size)      { gridSize = size; }
    int GetSnapOptions() const         { return snapOptions; }
    void SetSnapOptions (int options)  { snapOptions = options; }
    bool IsSnapEnabled() const         { return GetGridSize() > 0.0f && GetSnapOptions() != 0; }
    bool IsHorizontalSnapOn() const    { return IsSnapEnabled() && (GetSnapOptions() & 3) != 0; }
    bool IsVerticalSnapOn() const      { return IsSnapEnabled() && (GetSnapOptions() & 12) != 0; }
    juce::Colour GetDefaultDesignBackgroundColour() const { return juce::Colour (0xff808080); }
    bool GetShowSelectionRects() const        { return bShowSelectionRects; }
    void SetShowSelectionRects (bool show)    { bShowSelectionRects = show; }
    void ToggleShowSelectionRects()           { SetShowSelectionRects (! GetShowSelectionRects()); }
    // Ignores values outside 0 to 1.
    void SetSelectionRectOpacity (float opacity);
    float GetSelectionRectOpacity() const { return selectionRectOpacity; }

    bool GetBackupFilesWhenSaving() const          { return bBackupFilesWhenSaving; }
    void SetBackupFilesWhenSaving (bool backup)    { bBackupFilesWhenSaving = backup; }

    void SetAutoUpdateApp (bool autoUpdate);
    bool GetAutoUpdateApp() const { return bAutoUpdateApp; }

    bool GetShowCompilerWarnings() const { return bShowCompilerWarnings; }
    void SetShowCompilerWarnings (bool show);
    bool GetShowVerboseCompilerOutput() const { return bShowVerboseCompilerOutput; }
    void SetShowVerboseCompilerOutput (bool show);
    void SetAutoUpdateExternalSource (bool autoUpdate) { bAutoUpdateExternalSource = autoUpdate; }
    bool GetAutoUpdateExternalSource() const           { return bAutoUpdateExternalSource; }
    int GetCompressionLevel() const { return compressionLevel; }
    // Ignores values outside 0 to 9.
    void SetCompressionLevel (int level);
    bool GetUseOpenGL() const       { return bUseOpenGL; }
    void SetUseOpenGL (bool use)    { bUseOpenGL = use; }
    // Nothing attaches an OpenGL context to the window yet.
    bool IsOpenGLAttached() const   { return false; }

    bool GetShouldEditorDisplayTypeTooltips() const { return bEditorTypeTooltips; }
    bool GetShouldEditorDisplayDebuggerTooltips() const { return bEditorDebuggerTooltips; }
    bool GetAutoComplete() const { return bAutoComplete; }
    void SetAutoComplete (bool enable);
    void SetShouldEditorDisplayTypeTooltips (bool show);
    void SetShouldEditorDisplayDebuggerTooltips (bool show);
    bool GetTooltipsEnabledForLibrary() const { return bLibraryTooltips; }
    void SetTooltipsEnabledForLibrary (bool enable);

    bool GetAutoUpdateExternalJarFiles() const          { return bAutoUpdateExternalJarFiles; }
    void SetAutoUpdateExternalJarFiles (bool autoUpdate) { bAutoUpdateExternalJarFiles = autoUpdate; }
    void SetAutoImportModuleSource (bool autoImport)     { bAutoImportModuleSource = autoImport; }
    bool GetAutoImportModuleSource() const               { return bAutoImportModuleSource; }

    //==============================================================================
    void paint (juce::Graphics& g) override;

private:
    void ReadRecentFiles (juce::PropertiesFile& file);
    void WriteRecentFiles (juce::PropertiesFile& file) const;
    static bool DefaultUseOpenGL();

    ProcessRole role;
    juce::String commandLine;
    juce::ResizableWindow* mainWindow = nullptr;
    std::unique_ptr<TimeStampLogger> logger;

    // Preferences
    juce::String lastProjectsFolder, lastImagesFolder, lastJarFilesFolder, lastExtraResourcesFolder,
                 lastAudioFilesFolder, lastModuleSourceExportFolder;
    bool bUseOpenGL = false;
    juce::String jdkFolder;
    bool bAutoUpdateApp = false;
    int compressionLevel = 0;
    bool bCodeEditorUsesTabs = false;
    int codeEditorTabSize = 3;
    bool bEditorTypeTooltips = true;
    bool bEditorDebuggerTooltips = true;
    bool bCodeEditorIndentClass = false;
    bool bBackupFilesWhenSaving = true;
    bool bResetZoomOnModeSwitch = true;
    float gridSize = 8.0f;
    int snapOptions = 0;
    juce::String codeEditorTypeface;
    float codeEditorFontHeight = 14.0f;
    float selectionRectOpacity = 1.0f;
    bool bShowSelectionRects = false;
    bool bShowCompilerWarnings = true;
    bool bShowVerboseCompilerOutput = false;
    bool bAutoComplete = false;
    bool bLibraryTooltips = true;
    bool bAutoUpdateExternalSource = false;
    bool bAutoUpdateExternalJarFiles = true;
    bool bAutoImportModuleSource = false;
    juce::StringArray recentFiles;

    // Audio device state as read at start-up, preferred to a fresh capture.
    juce::AudioDeviceManager audioDeviceManager;
    std::unique_ptr<juce::XmlElement> keptAudioState;

    // Resources
    std::unique_ptr<juce::PropertiesFile> overlayIdsFile;
    juce::OwnedArray<TOverlayRecord> overlays;
    juce::OwnedArray<TOverlayRecord> newScrewHeads, wornScrewHeads;

    // Debugger port and temporary files
    int debuggerPort = -1;
    juce::StringArray filesToDeleteOnExit;

    // Test-mode states for ordinary and profiling runs.
    int polyphony = 8;
    TTestModeState testModeState;
    TTestModeState profilingTestModeState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CMainInterface)
};
