#pragma once

#include "platform/JuceIncludes.h"
#include "app/shell/OverlayRecord.h"
#include "app/shell/TTestModeState.h"
#include "app/services/CGlobalsServer.h"
#include "ui/panes/CPaneManager.h"
#include "runtime/engine/JavaEngine.h"
#include <atomic>

class TimeStampLogger;
class ResourceManager;
class CMainMenuBarModel;
class CDesignerSettings;

// The central controller: the component that fills the main window and keeps
// the preferences, folders, resources, settings file routines, test-mode
// states and process clean-up duties of the designer. Message thread unless
// a member says otherwise.
class CMainInterface : public juce::Component,
                       public juce::ChangeListener,
                       public CGlobalsServer,
                       public CPaneManager::Listener,
                       public juce::ApplicationCommandTarget,
                       public juce::ActionListener,
                       public juce::ActionBroadcaster,
                       public JavaEngine::JavaEngineListener
{
public:
    enum class ProcessRole { designer, debugClient, nonDebugClient, profileClient };

    // What the program's arguments ask for. A role token counts only as the
    // first argument, so that a project path or a tool argument that happens
    // to hold a token never changes the role.
    struct TRoleRequest
    {
        ProcessRole role = ProcessRole::designer;
        bool launcherProxy = false;
        juce::String pipeNumber;          // the digits after a client token
        juce::StringArray proxyCommand;   // the launcher proxy's command and its arguments
    };

    static constexpr const char* launcherProxyToken = "TQ CHILD LAUNCHER PROXY INSTANCE";
    static TRoleRequest ParseRoleArguments (const juce::StringArray& arguments);
    // "ombrix trellane debugger pipe" followed by the number when there is one.
    static juce::String GetPipeNameFor (const juce::String& pipeNumber);

    // A controller with its members only, for a role fixed by the caller.
    explicit CMainInterface (ProcessRole role = ProcessRole::designer, const juce::String& commandLine = {});

    // The process's controller: takes the role from the arguments and builds
    // everything the role needs (log, engine, panes, commands). The launcher
    // proxy starts its command and asks the program to quit instead.
    CMainInterface (const juce::String& commandLine, const juce::StringArray& arguments);
    ~CMainInterface() override;

    // True when this process ran as the launcher proxy; the window stays hidden.
    bool IsLauncherProxy() const noexcept { return bLauncherProxy; }

    // The launcher proxy's work: starts the command detached (never through a
    // shell) and lets it go. False when it could not be started.
    static bool StartDetachedCommand (const juce::StringArray& command);

    // The window title for the role and the project (see GetProjectFileName).
    juce::String GetWindowTitle();

    // Set by the main window and the application after construction; not owned.
    void SetMenuBarModel (CMainMenuBarModel* model) noexcept { menuBarModel = model; }
    CMainMenuBarModel* GetMenuBarModel() const noexcept { return menuBarModel; }
    void SetApplication (juce::JUCEApplication* app) noexcept { application = app; }
    void SetTooltipWindow (juce::TooltipWindow* window) noexcept { tooltipWindow = window; }
    CPaneManager* GetPaneManager() const noexcept { return paneManager.get(); }

    // The project path that a command line names: nothing in a test client or
    // without ".obxm"; one leading and one trailing double quote are dropped.
    static juce::String GetProjectPathFromCommandLine (const juce::String& commandLine, bool isClient);
    void OpenProjectFromCommandLine (const juce::String& commandLine);

    // Answers whether the application may quit now.
    bool CanQuit();

    // The named panes; null for a pane the role does not have.
    CBasePane* GetControlsPaneHolder() const noexcept   { return controlsPane.get(); }
    CBasePane* GetDesignPaneHolder() const noexcept { return designPane.get(); }
    CBasePane* GetPropertiesPaneHolder() const noexcept { return propertiesPane.get(); }
    CBasePane* GetSourcePaneHolder() const noexcept     { return sourcePane.get(); }
    CBasePane* GetOutputPaneHolder() const noexcept     { return outputPane.get(); }

    // Whether the client end of the pipe to the designer is open.
    bool IsPipeToDesignerOpen() const;

    // Reports a failed start of the Java engine by its status code: one log
    // line now, and one warning (a yes/no question for a wrong library
    // version) kept for ReportStartupProblems, which shows it above the
    // window. Codes without a report, 0 among them, do nothing.
    void ReportJavaEngineFailure (int status);

    // One log line of the Java engine, from any thread: passed on to the
    // designer while log forwarding is on.
    void JavaLogMessage (const juce::String& line) override;

    //==============================================================================
    // Commands and keys
    static constexpr int maxModuleGroups = 22;
    void InstallKeyBindings();
    bool PerformMenuItem (int commandId) override;
    bool SaveBeforeBuild();
    void PerformUndo();
    void PerformRedo();
    void OpenPreferences();
    // Reads the road flags that the build and run commands set.
    struct TRoadFlags
    {
        bool debugRequested = false, renderToUserFolder = false, launchAfterRender = false,
             launchWithDebugger = false, profileRequested = false, publishPending = false,
             savedBeforeBuild = false, askedToSave = false, publishWaitingForLogin = false;
    };
    const TRoadFlags& GetRoadFlags() const noexcept { return road; }
    void SetTestModePhaseForTest (int phase) noexcept { testModePhase = phase; }
    void SetRoadFlagsForTest (const TRoadFlags& flags) noexcept { road = flags; }
    // Web log-in flags of the test client's menus and messages.
    bool IsLoginAsked() const noexcept { return bLoginAsked; }
    bool IsRefreshAfterDownloadsPending() const noexcept { return bRefreshAfterDownloads; }
    bool IsLogForwardingOn() const noexcept { return bLogForwarding.load(); }

    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandId, juce::ApplicationCommandInfo& result) override;
    bool perform (const juce::ApplicationCommandTarget::InvocationInfo& info) override;

    //==============================================================================
    // Layout
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void PaneVisibilityChanged() override;
    void PanesMaximized() override;
    void PanesRestored() override;
    void PaneDetached (CBasePane* pane) override;
    void PaneDocked (CBasePane* pane) override;
    void DetachedPaneMinimised (CBasePane* pane, bool minimised) override;

    // The designer's start-up steps that need no Java engine, translations or
    // panes: the log "Trellane.log" with its banner, the debugger port when
    // auto-complete is on, the temporary folder's cleaning and the built-in
    // resources (overlays and screw heads).
    void StartDesigner();

    // Tells the user of start-up problems (an engine that did not start, a
    // configuration folder that cannot be written) in alerts above the given
    // window; called by the main window once it is shown. Each is told once.
    void ReportStartupProblems (juce::Component* window);

    // Whether a line of the translation file may be handed to the framework's
    // reader: blank, "language:", "countries:", or a quoted text, "=" and a
    // quoted text.
    static bool IsReadableTranslationLine (const juce::String& line);

    // The window whose state "main window state" keeps; not owned.
    void SetMainWindow (juce::ResizableWindow* window) { mainWindow = window; }

    static constexpr const char* versionText = "2.9.2";

    //==============================================================================
    // Role
    bool IsDebugClient() override     { return role == ProcessRole::debugClient; }
    bool IsNonDebugClient() override  { return role == ProcessRole::nonDebugClient || role == ProcessRole::profileClient; }
    bool IsAnyClient() override       { return IsDebugClient() || IsNonDebugClient(); }
    bool IsProfileClient() override   { return role == ProcessRole::profileClient; }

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

    // The process's settings file, for the main window to keep: the object
    // that IsAutoCompleteEnabled already read when it is the same file, so
    // that a start reads the file once.
    std::unique_ptr<juce::PropertiesFile> OpenProcessSettingsFile (const juce::PropertiesFile::Options& options);

    void SaveToPropertiesFile (juce::PropertiesFile& file);
    void LoadFromPropertiesFile (juce::PropertiesFile& file);
    void LoadLoginInfo (juce::PropertiesFile& file);
    void SaveSettingsNow();
    bool IsAutoCompleteEnabled();
    juce::String GetMainWindowState() override;

    // The key under which the account password and access token are stored.
    static juce::String GetSettingsCipherKey();

    //==============================================================================
    // Folders (paths as text)
    juce::String GetProgramDataFolder() const;
    juce::String GetHelpFolder() override;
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
    juce::String GetControlSetsFolder() override;
    juce::String GetSkinsFolder() override;
    juce::String GetUserOverlaysFolder() const;
    // Created when missing, on every call.
    juce::String GetTempFolder() override;

    //==============================================================================
    // Resources, overlays and screw heads
    // Designer start-up of the built-in and user resources: search folders,
    // the overlay IDs file, overlays and screw heads.
    void InitDesignerResources();
    ResourceManager* GetResourceManager() override;
    ResourceManager* GetResourceManagerShared() override;
    void AddResourceFolderIfPresent (const juce::String& folder);
    void OpenOverlayIdsFile();
    void LoadOverlays();
    void ClearOverlays();
    void SaveOverlayIds();
    void LoadScrewHeads();
    void ClearScrewHeads();

    // The id of the overlay whose path or name equals the text (ignoring
    // case); re-adds its image when the store lost it; null id when none.
    juce::Uuid GetUUIDOfButtonOverlay (const juce::String& pathOrName, bool addReference) override;
    juce::String GetResourceFileName (const juce::Uuid& id, bool flag) override;
    juce::String GetOverlayName (const juce::Uuid& id) override;
    // Takes ownership; null is ignored.
    void AddButtonOverlay (OverlayRecord* overlay) override;
    int GetNumButtonOverlays() const { return overlays.size(); }
    const OverlayRecord* GetButtonOverlay (int index) const { return overlays[index]; }

    int GetNumNewScrewHeads() override  { return newScrewHeads.size(); }
    int GetNumWornScrewHeads() override { return wornScrewHeads.size(); }
    OverlayRecord* GetNewScrewHead (int index) override  { return newScrewHeads[index]; }
    OverlayRecord* GetWornScrewHead (int index) override { return wornScrewHeads[index]; }

    //==============================================================================
    // Debugger port and temporary files
    // Picks the JDWP port once and hands it to the engine's settings, and
    // registers this controller for the engine's log lines. In the designer an
    // engine that already exists is replaced by a new one; the JVM itself
    // stays, so the new engine joins it and its agent settings take no effect.
    void AssignDebuggerPort();
    int GetDebuggerPort() override { return debuggerPort; }
    // The first port from start upward (10000 tried) on which a listener can
    // be opened on 127.0.0.1; -1 when none.
    static int FindFreePort (int startPort);
    void CleanTempFolder();
    // Deletes the "*.jpg", "*.png" and "*.module" files directly in the folder
    // that are at least seven days older than nowMs.
    static void CleanFolderOfOldFiles (const juce::File& folder, juce::int64 nowMs);
    void AddFileToDeleteOnExit (const juce::String& path) override;
    void DeleteFilesOnExit();

    //==============================================================================
    // Test-mode states
    void SaveTestModeStateToTree (juce::ValueTree& tree, bool profiling) override;
    void LoadTestModeStateFromTree (juce::ValueTree& tree, bool profiling) override;
    bool HasTestModeSettings() override;
    TTestModeState* GetTestModeState() override { return &testModeState; }
    // Test client: fills the current copy from the test rack.
    void CaptureTestModeState();
    int GetPolyphony() override { return polyphony; }

    //==============================================================================
    // Preferences
    juce::String GetLastProjectsFolder() override;
    void SetLastProjectsFolder (const juce::String& folder) { lastProjectsFolder = folder; }
    void SetLastImagesFolder (const juce::String& folder) override   { lastImagesFolder = folder; }
    juce::String GetLastImagesFolder() override                { return lastImagesFolder; }
    juce::String GetLastJarFilesFolder() override              { return lastJarFilesFolder; }
    void SetLastJarFilesFolder (const juce::String& folder) override { lastJarFilesFolder = folder; }
    juce::String GetLastExtraResourcesFolder() override        { return lastExtraResourcesFolder; }
    void SetLastExtraResourcesFolder (const juce::String& folder) override { lastExtraResourcesFolder = folder; }
    juce::String GetLastAudioFilesFolder() override            { return lastAudioFilesFolder; }
    void SetLastAudioFilesFolder (const juce::String& folder) override { lastAudioFilesFolder = folder; }
    juce::String GetLastModuleSourceExportFolder() override    { return lastModuleSourceExportFolder; }
    void SetLastModuleSourceExportFolder (const juce::String& folder) override { lastModuleSourceExportFolder = folder; }

    juce::StringArray& GetRecentFiles() override { return recentFiles; }
    int GetMaxRecentFiles() override       { return 15; }

    juce::String GetJdkFolder() override                 { return jdkFolder; }
    void SetJdkFolder (const juce::String& folder) override    { jdkFolder = folder; }

    juce::AudioDeviceManager* GetAudioDeviceManager() override { return &audioDeviceManager; }

    juce::Font GetCodeEditorFont() override;
    void SetCodeEditorTypeface (const juce::String& typefaceName) override { codeEditorTypeface = typefaceName; }
    void SetCodeEditorFontHeight (float height) override                   { codeEditorFontHeight = height; }
    bool GetCodeEditorUsesTabs() override                            { return bCodeEditorUsesTabs; }
    void SetCodeEditorUsesTabs (bool usesTabs, bool convertExistingText = true) override;
    int GetCodeEditorTabSize() override                              { return codeEditorTabSize; }
    // Accepts 1 to 9.
    void SetCodeEditorTabSize (int size, bool convertExistingText = true) override;
    bool GetCodeEditorIndentClass() override                         { return bCodeEditorIndentClass; }
    void SetCodeEditorIndentClass (bool indent, bool reindentExistingText = true) override;

    bool GetResetZoomOnModeSwitch() override       { return bResetZoomOnModeSwitch; }
    void SetResetZoomOnModeSwitch (bool reset) override  { bResetZoomOnModeSwitch = reset; }

    float GetGridSize() override          { return gridSize; }
    // Stores the size, repaints the module and refreshes the menus.
    void SetGridSize (float size) override;
    int GetSnapOptions() override         { return snapOptions; }
    void SetSnapOptions (int options) override  { snapOptions = options; }
    bool IsSnapEnabled() override         { return GetGridSize() > 0.0f && GetSnapOptions() != 0; }
    bool IsHorizontalSnapOn() override    { return IsSnapEnabled() && (GetSnapOptions() & 3) != 0; }
    bool IsVerticalSnapOn() override      { return IsSnapEnabled() && (GetSnapOptions() & 12) != 0; }
    juce::Colour GetDefaultDesignBackgroundColour() override { return juce::Colour (0xff808080); }
    bool GetShowSelectionRects() override        { return bShowSelectionRects; }
    void SetShowSelectionRects (bool show) override    { bShowSelectionRects = show; }
    void ToggleShowSelectionRects() override           { SetShowSelectionRects (! GetShowSelectionRects()); }
    // Ignores values outside 0 to 1.
    void SetSelectionRectOpacity (float opacity) override;
    float GetSelectionRectOpacity() override { return selectionRectOpacity; }

    bool GetBackupFilesWhenSaving() override          { return bBackupFilesWhenSaving; }
    void SetBackupFilesWhenSaving (bool backup) override    { bBackupFilesWhenSaving = backup; }

    void SetAutoUpdateApp (bool autoUpdate) override;
    bool GetAutoUpdateApp() override { return bAutoUpdateApp; }

    bool GetShowCompilerWarnings() override { return bShowCompilerWarnings; }
    void SetShowCompilerWarnings (bool show) override;
    bool GetShowVerboseCompilerOutput() override { return bShowVerboseCompilerOutput; }
    void SetShowVerboseCompilerOutput (bool show) override;
    void SetAutoUpdateExternalSource (bool autoUpdate) override { bAutoUpdateExternalSource = autoUpdate; }
    bool GetAutoUpdateExternalSource() override           { return bAutoUpdateExternalSource; }
    int GetCompressionLevel() override { return compressionLevel; }
    // Ignores values outside 0 to 9.
    void SetCompressionLevel (int level) override;
    bool GetUseOpenGL() override       { return bUseOpenGL; }
    void SetUseOpenGL (bool use) override    { bUseOpenGL = use; }
    // Nothing attaches an OpenGL context to the window yet.
    bool IsOpenGLAttached() override   { return false; }

    bool GetShouldEditorDisplayTypeTooltips() override { return bEditorTypeTooltips; }
    bool GetShouldEditorDisplayDebuggerTooltips() override { return bEditorDebuggerTooltips; }
    bool GetAutoComplete() override { return bAutoComplete; }
    void SetAutoComplete (bool enable) override;
    void SetShouldEditorDisplayTypeTooltips (bool show) override;
    void SetShouldEditorDisplayDebuggerTooltips (bool show) override;
    bool GetTooltipsEnabledForLibrary() override { return bLibraryTooltips; }
    void SetTooltipsEnabledForLibrary (bool enable) override;

    bool GetAutoUpdateExternalJarFiles() override          { return bAutoUpdateExternalJarFiles; }
    void SetAutoUpdateExternalJarFiles (bool autoUpdate) override { bAutoUpdateExternalJarFiles = autoUpdate; }
    void SetAutoImportModuleSource (bool autoImport) override     { bAutoImportModuleSource = autoImport; }
    bool GetAutoImportModuleSource() override               { return bAutoImportModuleSource; }

    //==============================================================================
    // The rest of the services interface. Operations that belong to a pane or
    // to the module under design answer the empty value while that part does
    // not exist.
    juce::UndoManager* GetUndoManager (bool respectSuspension) override;
    CEditableModule* GetEditableModule() override;
    CEditableModule* GetModule() override;
    CMainInterface* GetMainInterface() override;
    CTrellaneCabinetManager* GetCabinetManager() override;
    void UpdateDesignPanelLayout() override;
    CControlsPane* GetControlsPane() override;
    CGuiDesignerPanel* GetDesignPanel() override;
    CSourcePane* GetSourcePane() override;
    CPropertiesPane* GetPropertiesPane() override;
    COutputPane* GetOutputPane() override;
    bool IsPaneVisible (juce::Component* pane) override;
    CEditableControl* FindControlByUUID (const juce::Uuid& controlId) override;
    void GenerateModuleSource (CCodeEditor* editor, bool withMarkers) override;
    juce::String GetIndentString() override;
    juce::String GetIndentForLevel (int level) override;
    juce::String GetModuleSourceText() override;
    void WriteCodeEditorLineInfo (juce::ValueTree& tree) override;
    void SetSourceLineProperties (const juce::ValueTree& moduleCode) override;
    juce::String GetModuleClassName() override;
    juce::String GetModuleJavaFileName() override;
    juce::String GetModuleJarFileName() override;
    juce::String GetModulePackageName() override;
    juce::String GetModuleJarPath() override;
    int TakeNextControlNumber (int controlType) override;
    void MakeDefaultControlNames (CEditableControl* control, juce::String& variableName, juce::String& controlName, juce::String& displayName) override;
    CPropertyPanel* GetPropertyPanel() override;
    int GetModuleWidth() override;
    int GetModuleHeight() override;
    int GetNumFactorySkins() override;
    int GetNumUserSkins() override;
    Skin* GetFactorySkin (int index) override;
    Skin* GetFactorySkinAt (int index) override;
    Skin* GetUserSkin (int index) override;
    Skin* GetUserSkinAt (int index) override;
    juce::String GetSkinNameForUUID (const juce::Uuid& skinId) override;
    Skin* FindFactorySkin (const juce::String& name, const juce::String& type) override;
    Skin* FindUserSkin (const juce::String& name, const juce::String& type) override;
    Skin* FindSkinByUUIDAndType (const juce::Uuid& skinId, const juce::String& type) override;
    bool IsControlNameAvailable (const juce::String& name, CEditableControl* control, bool includeBackgroundObjects = false) override;
    bool IsDisplayNameAvailable (const juce::String& name, CEditableControl* control, bool includeBackgroundObjects = false) override;
    bool IsVariableNameAvailable (const juce::String& name, CEditableControl* control, bool includeBackgroundObjects = false) override;
    int GetControlSourceLine (CEditableControl* control, const juce::String& tag) override;
    int FindSourceLineWithId (const juce::String& lineId) override;
    CCodeEditor* GetModuleCodeEditor() override;
    void FillOverlayDropdown (juce::Array<juce::PropertyComponent*>& components, juce::Value& value, const juce::String& label, const juce::String& tooltip, Skin* skin, const juce::String& key, const juce::Uuid& currentOverlayId, CEditableControl* control) override;
    juce::Uuid GetSelectedControlId() override;
    void RegisterResource (const juce::String& idHex, const juce::String& fileName, const juce::String& category, const juce::Image& image = {}) override;
    juce::Uuid GetResourceIdByName (const juce::String& fileName) override;
    float GetDesignZoom() override;
    float GetMinDesignZoom() override;
    float GetMaxDesignZoom() override;
    void SetDesignZoom (float zoom) override;
    bool IsFrontmostControl (CEditableControl* control) override;
    bool IsBackmostControl (CEditableControl* control) override;
    bool IsFrontmostBackgroundObject (CEditableControl* control) override;
    bool IsBackmostForegroundControl (CEditableControl* control) override;
    int GetZOrderIndex (CEditableControl* control) override;
    void BringControlToFront (CEditableControl* control, bool undoable = true, bool newTransaction = true) override;
    void SendControlToBack (CEditableControl* control, bool undoable = true, bool newTransaction = true) override;
    void BringControlForward (CEditableControl* control) override;
    bool CanBringSelectedControlForward() override;
    bool CanBringControlForward (CEditableControl* control) override;
    bool CanBringSelectedControlToFront() override;
    bool CanBringControlToFront (CEditableControl* control) override;
    bool CanSendSelectedControlBackward() override;
    bool CanSendControlBackward (CEditableControl* control) override;
    bool CanSendSelectedControlToBack() override;
    bool CanSendControlToBack (CEditableControl* control) override;
    void NotifyControlToFront (CEditableControl* control) override;
    void OnControlToFront() override;
    void NotifyControlForward (CEditableControl* control) override;
    void OnControlForward() override;
    void NotifyControlToBack (CEditableControl* control) override;
    void OnControlToBack() override;
    void NotifyControlBackward (CEditableControl* control) override;
    void OnControlBackward() override;
    bool CanEditModule() override;
    bool IsTestModeRunning() override;
    int GetTestModePhase() override;
    bool IsTestModeDebugging() override;
    bool IsDebuggeeRunning() override;
    bool IsDebuggeeStopped() override;
    bool IsDebugging() override;
    bool IsTestClientRunning() override;
    juce::Image GetFactorySkinThumbnail (int index) override;
    juce::Image GetUserSkinThumbnail (int index) override;
    void GetModuleSize (int& width, int& height) override;
    bool IsUndoing() override;
    bool IsRedoing() override;
    CEditableControl* DuplicateControl (CEditableControl* control, int x, int y, bool makeDragTarget) override;
    juce::String GetCommonDataFolder() override;
    bool CanZoomIn() override;
    bool CanZoomOut() override;
    bool IsZoomed() override;
    juce::ApplicationCommandManager* GetCommandManager() override;
    bool IsProjectModified() override;
    void SetProjectModified (bool modified) override;
    int GetControlSelectionState (const CEditableControl* control) override;
    bool HasResourceName (const juce::String& fileName, bool overlay) override;
    int GetNumSelectedControls() override;
    void GetSelectedControls (juce::Array<CEditableControl*>& result) override;
    void AddControlToSelection (CEditableControl* control, bool makePrimary) override;
    int CountSelectedControlsNotLinkedTo (CEditableControl* control) override;
    void RepaintAllControls() override;
    void CleanUpSelection (int reason) override;
    void ClearPrimarySelection() override;
    bool IsControlIdDuplicated (CEditableControl* control) override;
    void ConstrainSelectionMove (int& dx, int& dy) override;
    void SetControlSelected (CEditableControl* control, bool additive) override;
    bool InvokeCommandForKeyPress (const juce::KeyPress& key) override;
    void StartAudio() override;
    void StopAudio() override;
    int GetControlTypeIndex (const juce::Uuid& paletteRowId) override;
    int GetBackgroundLayerCount() override;
    int GetForegroundLayerCount() override;
    juce::String WriteExtraFileToTemp (int index, const juce::String& folder) override;
    void UpdateExtraFileTabs (const juce::ValueTree& oldList, const juce::ValueTree& newList) override;
    void AddExtraFileTabs (const juce::ValueTree& extraJavaFiles) override;
    juce::String GetExtraFileText (const juce::Uuid& extraFileId) override;
    void RemoveExtraFileTab (const juce::ValueTree& record) override;
    void OpenExtraFileTab (const juce::ValueTree& record) override;
    void AddOutputText (const juce::String& text) override;
    void PostOutputPaneMessage (const juce::String& text) override;
    juce::String GetOutputItemText (int row) override;
    void FindInSource() override;
    CTrellaneLookAndFeel* GetDesignerLookAndFeel() override;
    void OnDebuggingStarting (bool fromBackgroundBuild) override;
    void OnDebuggingStopped() override;
    void StopDebugging() override;
    void SetCompilePending (bool pending) override;
    void QueueMessageFromMaster (const juce::ValueTree& message) override;
    void QueueMessageFromClient (const juce::ValueTree& message) override;
    void SendMessageToPeer (const juce::ValueTree& message) override;
    void CloseApp (bool askToSave) override;
    juce::OwnedArray<CJavaVariable>* GetSourceTabClassVariables (const juce::String& className) override;
    void GetVariableInfo (CJavaVariable* variable, bool fetchValues) override;
    bool GetVariablesForClass (const juce::uint8* referenceTypeId, juce::OwnedArray<CJavaVariable>* fields, bool fetchValues) override;
    bool RetrieveObjectValues (const juce::uint8* objectId, juce::OwnedArray<CJavaVariable>* fields, bool fetchValues) override;
    int GetNumSourceTabs() override;
    juce::String GetSourceTabClassName (int tabIndex) override;
    juce::uint8* GetSourceTabObjectID (int tabIndex) override;
    bool FindSourceTab (const juce::String& tabName) override;
    juce::uint8* GetSourceTabRefTypeID (int tabIndex) override;
    juce::Uuid GetTestModeModuleUUID() override;
    bool GetThreadIDs (juce::Array<TThreadEntry*>* threads, bool clearFirst) override;
    bool GetCallStack (const juce::uint8* threadId, TCallStack* callStack) override;
    bool GetLocalVariables (const TDebugLocation* location, juce::OwnedArray<CJavaVariable>* variables, bool fetchFields) override;
    bool GetValueOfLocalVariable (const TDebugLocation* location, const juce::uint8* frameId, CJavaVariable* variable) override;
    void SetModuleInstanceID (const juce::uint8* objectId) override;
    juce::String GetSuperClassName (const juce::uint8* referenceTypeId) override;
    bool FillClassVariable (const juce::String& className, CJavaVariable* variable, bool fetchValues) override;
    bool GetArrayElements (CJavaVariable* arrayVariable, int first, int count) override;
    bool GetObjectFields (CJavaVariable* arrayVariable, bool withValues, int first, int count) override;
    int GetLocationInfo (const TDebugLocation* location, juce::String& className, juce::String& methodName, int& line, bool dotted) override;
    void RestoreSourceFileBreakpoints (const juce::String& tabName, const juce::ValueTree& tree) override;
    void SetExtraFileBreakpoints (juce::ValueTree& extraJavaFiles) override;
    bool HasSuperclassBesidesObject (const juce::uint8* referenceTypeId) override;
    int GetClassFields (const juce::uint8* referenceTypeId) override;
    int GetArrayLength (CJavaVariable* arrayVariable) override;
    juce::uint8* GetArrayElementTypeID (CJavaVariable* arrayVariable) override;
    bool GetObjectValues (const juce::uint8* objectId, CJavaVariable* field) override;
    CTestModeModule* GetTestModeModule() override;
    bool RefreshThreadList (const TDebugLocation* location) override;
    juce::Array<TThreadEntry*>* GetThreadList() override;
    CDebugComm* GetDebugComm() override;
    void RegenerateConstructorCode (bool keepBreakpoints) override;
    bool IsInterestedInFileDrag (const juce::StringArray& files) override;
    void FilesDropped (const juce::StringArray& files, int x, int y) override;
    juce::OwnedArray<TProductCategory>* GetCatalogProducts() override;
    bool IsUserLoggedIn() override;
    bool IsTestModuleLaunched() override;
    bool IsDownloadingModules() override;
    bool IsLoggingIn() override;
    bool CanRestorePaneLayout() override;
    bool IsBackgroundBuild() override;
    void SetBackgroundBuild (bool isBackground) override;
    void StartBackgroundBuild (bool start) override;
    juce::String GetMainSourceClassSignature() override;
    SoftwareUpdater* GetSoftwareUpdater() override;
    bool IsDebuggerLaunched() override;
    void LoadJavaBrowseInfo() override;
    juce::String GetProjectFileName() override;
    void ShowComponentOnInterface (juce::Component* component) override;
    bool IsAutoCompleteListVisible() override;
    void SaveBrowseInfoToTree (juce::ValueTree& tree) override;
    void LoadBrowseInfoFromTree (const juce::ValueTree& tree) override;
    void GetInterfaceSize (int& width, int& height) override;
    void SetPolyphony (int voices) override;
    bool IsModuleBypassable() override;
    void AdjustSourceUpdateLock (bool release, const juce::String& reason) override;
    bool IsSourceUpdateLocked() override;
    int CountControlsWithPendingCode() override;
    void EndCodeUpdateBatch (const juce::String& reason) override;
    int GetSourceUpdateLockCount() override;
    void ShowSaveControlSetDialog (CEditableControl* control) override;
    bool ControlSetExists (const juce::Uuid& setId) override;
    bool ControlSetNameExists (const juce::String& name) override;
    juce::String GetControlSetName (const juce::Uuid& setId) override;
    void AddControlSet (CControlSet* controlSet, bool replace, bool save) override;
    void InsertControlSet (const juce::String& setName, juce::Point<int> position) override;
    void DeleteControlSet (const juce::Uuid& setId) override;
    void RenameControlSet (const juce::Uuid& setId, const juce::String& newName) override;
    void HideMainWindowTooltip() override;
    void ConstrainMainWindow() override;
    void HideSearchBar (bool moveFocus) override;
    juce::String GetSearchText() override;
    bool IsSearchBarVisible() override;
    void RequestFullCodeRegeneration (bool requested) override;
    bool IsFullCodeRegenerationRequested() override;
    bool IsControlSelected (const CEditableControl* control) override;
    CEditableControl* AddNewControl (int controlType, juce::Point<int> position, bool undoable, const juce::ValueTree& sourceTree, bool select, bool constrain, bool newTransaction) override;
    CEditableControl* AddControlAt (int controlType, int x, int y, bool undoable) override;
    CEditableControl* AddControlAtDefaultPosition (int controlType, bool undoable) override;
    void SetPropertyPanelUpdating (bool finished) override;
    OmbrixObjects* GetOmbrixObjects() override;
    void GetManufacturers (juce::Array<ManufacturerInfo>& result) override;
    bool HasManufacturers() override;
    void SetTempo (double beatsPerMinute) override;
    double GetTempo() override;
    void WriteModuleSourceToFile (const juce::File& file, bool onlyIfChanged) override;
    juce::String GetModuleSourceExportPath() override;
    bool IsLoadingProject() override;
    juce::OwnedArray<TSkinThumb>* GetKnobRingThumbnails (Skin* knobSkin) override;
    juce::OwnedArray<OverlayRecord>* GetButtonOverlayThumbnails (Skin* buttonSkin, bool toggle) override;
    OverlayRecord* FindButtonOverlayByUUID (const juce::Uuid& overlayId) override;
    OverlayRecord* MakeButtonOverlayThumbnail (Skin* skin, OverlayRecord* overlay, bool toggle, CEditableControl* button) override;
    void ApplySkinToControl (Skin* skin, CEditableControl* control) override;
    juce::Image GetSkinThumbnailByUUID (const juce::Uuid& skinId) override;
    void ReloadUserSkin (const juce::Uuid& oldSkinId, const juce::String& skinFile) override;
    void RebuildPropertyPanel() override;
    void DetachSkinFromControls (const juce::String& skinIdText) override;
    void ReloadUserSkins() override;
    juce::Image GetSkinThumbnailById (const juce::Uuid& skinId) override;
    void AddUserSkin (const Skin* skin, const juce::String& skinType) override;
    void DeselectAll() override;
    CEditableControl* DuplicateControls (CEditableControl* primary, int dx, int dy, const juce::Array<CEditableControl*>& controls, bool makeDragTarget) override;
    CEditableControl* DuplicateSelection (CEditableControl* primary, bool makeDragTarget) override;
    CEditableControl* DuplicateSelectionAt (CEditableControl* primary, int dx, int dy, bool makeDragTarget) override;
    void LinkSelectedControls (bool undoable) override;
    void NotifySelectedControlToFront() override;
    void NotifySelectedControlForward() override;
    void NotifySelectedControlToBack() override;
    void NotifySelectedControlBackward() override;
    int GetNumExtraJavaFiles() override;
    int GetNumExtraJarFiles() override;
    bool IsSourceCompiledWithDebugInfo() override;

    //==============================================================================
    // String messages posted to the controller, handled one at a time on the
    // message thread.
    void actionListenerCallback (const juce::String& message) override;

    //==============================================================================
    void paint (juce::Graphics& g) override;

private:
    // Pane helpers: a pane counts as visible as IsPaneVisible describes.
    bool IsPaneComponentVisible (juce::Component* pane);
    juce::Component* GetDesignPaneComponent();
    bool CanRestorePanes();
    void RefreshWindowTitle();
    void RebuildMenus();

    // One undo or redo step with the source updates held and undo suspended.
    void PerformUndoStep (bool redo);

    // The process's controller for a role request already parsed.
    CMainInterface (const juce::String& commandLine, const TRoleRequest& request);

    // Start-up and teardown steps.
    void StartUp (const TRoleRequest& request);
    void RunLauncherProxy (const TRoleRequest& request);
    void OpenLog();
    // The log with its banner, the debugger port and the temporary folder's cleaning.
    void StartLogAndDebuggerPort();
    void StartJavaEngine();
    void CheckConfigFolder();
    void LoadTranslations();
    void CreatePanes();
    void ShutDown();
    void SendPipeCode (int code, const juce::String& typeName);
    void BringMainWindowToFront();
    // Lowers the count of live controllers; the new count.
    static int ReleaseControllerCount();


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

    juce::AudioDeviceManager audioDeviceManager;

    // Resources
    std::unique_ptr<juce::PropertiesFile> overlayIdsFile;
    juce::OwnedArray<OverlayRecord> overlays;
    juce::OwnedArray<OverlayRecord> newScrewHeads, wornScrewHeads;

    // Debugger port and temporary files
    int debuggerPort = -1;
    juce::StringArray filesToDeleteOnExit;

    // Start-up
    bool bLauncherProxy = false;
    bool bStarted = false;
    juce::String pipeName;
    std::unique_ptr<juce::NamedPipe> pipeToDesigner;
    JavaEngine* javaEngine = nullptr;
    // The designer look and feel, also the framework's default while it lives.
    std::unique_ptr<CTrellaneLookAndFeel> lookAndFeel;
    int pendingEngineReport = 0;
    juce::String pendingEngineTitle, pendingEngineMessage, configFolderProblem;
    bool bCountsRackRecord = false;

    // Panes: the content that later fills them comes from their own classes.
    std::unique_ptr<CPaneManager> paneManager;
    std::unique_ptr<CBasePane> controlsPane, designPane, propertiesPane, sourcePane, outputPane;

    CMainMenuBarModel* menuBarModel = nullptr;
    TRoadFlags road;
    bool bLoginAsked = false;
    bool bRefreshAfterDownloads = false;
    // Read by the engine's log lines on any thread.
    std::atomic<bool> bLogForwarding { false };

    // Services state
    juce::UndoManager undoManager;
    std::unique_ptr<juce::ApplicationCommandManager> commandManager;
    juce::TooltipWindow* tooltipWindow = nullptr;
    juce::JUCEApplication* application = nullptr;
    juce::String projectPath;
    bool bProjectModified = false;
    bool bUndoing = false, bRedoing = false;
    int testModePhase = 2;
    bool bTestModeDebugging = false;
    bool bTestClientRunning = false;
    bool bTestModuleLaunched = false;
    bool bBackgroundBuild = false;
    bool bCompilePending = false;
    bool bDownloadingModules = false;
    bool bLoggingIn = false;
    bool bHasManufacturers = false;
    double testTempo = 120.0;
    juce::Uuid testModeModuleId { juce::Uuid::null() };

    // Test-mode states for ordinary and profiling runs.
    int polyphony = 8;
    TTestModeState testModeState;
    TTestModeState profilingTestModeState;

    // The settings file's keys, written and read through one table.
    std::unique_ptr<CDesignerSettings> settings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CMainInterface)
};
