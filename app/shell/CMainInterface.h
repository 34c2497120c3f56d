#pragma once

#include "platform/JuceIncludes.h"
#include "platform/FileStamp.h"
#include "services/OverlayRecord.h"
#include "app/shell/CAudioComponent.h"
#include "app/shell/TTestModeState.h"
#include "app/shell/CModuleCategories.h"
#include "prefs/presetdb/RackPresetServices.h"
#include "presetmanager/PresetManager.h"
#include "presetbrowser/PresetDropList.h"
#include "app/shell/CSkinLibrary.h"
#include "services/CGlobalsServer.h"
#include "services/CStandardStreamsLog.h"
#include "ui/panes/CPaneManager.h"
#include "designer/controls/AddNewControlSet.h"
#include "designer/skineditor/SkinEditor.h"
#include "designer/dialogs/About.h"
#include "designer/dialogs/CPreferencesDialog.h"
#include "designer/dialogs/TempoEditorDlg.h"
#include "app/shell/CTempoWindow.h"
#include "web/SoftwareUpdater.h"
#include "web/WebStatusStrip.h"
#include "designer/controls/CControlsPane.h"
#include "designer/module/CControlSetLibrary.h"
#include "designer/module/CEditableModule.h"
#include "designer/module/CGuiDesignerPanel.h"
#include "designer/module/CPropertiesPane.h"
#include "debugger/views/COutputPane.h"
#include "source/CSourcePane.h"
#include "runtime/engine/JavaEngine.h"
#include "host/audio/CMainAudioPath.h"
#include "app/shell/CDesignerAudio.h"
#include "app/shell/CTestModeRoad.h"
#include <atomic>

class TimeStampLogger;
class ResourceManager;
class CMainMenuBarModel;
class CDesignerSettings;
class CTrellaneCabinetManager;
class CRackDialogHost;
class CProgramModuleServices;
class OmbrixObjects;
class OmbSoundManager;
class CSourcePane;
class CDebuggerMaster;
class CDebuggerClient;
class CTestModeModule;
class CDebuggerQueries;

// The central controller: the component that fills the main window and keeps
// the preferences, resources, settings file routines and process clean-up
// duties of the designer. The test-mode road (with the pipe and the test-mode
// states), the audio device and the debugger's data are kept by collaborators
// that its members hand on to. Its services-interface members are declared
// from the services table; the program's folders are ProgramFolders'.
// Message thread unless a member says otherwise.
class CMainInterface : public CAudioComponent,
                       public juce::ChangeListener,
                       public CGlobalsServer,
                       public CPaneManager::Listener,
                       public juce::ApplicationCommandTarget,
                       public juce::ActionListener,
                       public juce::ActionBroadcaster,
                       public JavaEngine::JavaEngineListener,
                       public CEditableModule::Listener,
                       public CGuiDesignerPanel::Listener,
                       public CSourcePane::Listener,
                       public COutputPane::Listener,
                       public juce::FileDragAndDropTarget,
                       public SkinEditor::Listener,
                       public CBetterPreferencesPanel::Listener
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
    // Whether a test client's controller made after this call writes the
    // process's standard output and error to the client's log. The program
    // sets it as it starts; a controller made inside another program (a
    // test's) leaves that program's streams alone. Before the controller.
    static void SetClientStreamsGoToLog (bool shouldGo) noexcept;

    // A controller with its members only, for a role fixed by the caller.
    explicit CMainInterface (ProcessRole role = ProcessRole::designer, const juce::String& commandLine = {});

    // The process's controller: takes the role from the arguments and builds
    // everything the role needs (log, engine, panes, commands). The launcher
    // proxy starts its command and asks the program to quit instead.
    CMainInterface (const juce::String& commandLine, const juce::StringArray& arguments);
    ~CMainInterface() override;

    // The audio device and the MIDI inputs (message thread): the designer's
    // audio keeps them; the callbacks themselves are the main audio path's,
    // on the audio thread.
    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;
    void releaseResources() override;
    CMainAudioPath& GetMainAudioPath() noexcept { return audioPath; }
    CDesignerAudio& GetDesignerAudio() noexcept { return *audio; }
    bool IsAudioRunning() const noexcept { return audio->IsAudioRunning(); }
    void EnableChosenMIDIDevices();
    void DisableChosenMIDIDevices();
    void StoreEnabledMIDIDevices();
    static juce::StringArray CollectMidiInputNames (juce::XmlElement* state);
    void EnableMidiInputsByName (juce::StringArray& names);
    void ReadMidiInputNames (const juce::XmlElement* state);
    void RememberAbsentMidiInputs();
    void AddRememberedMidiInputs (juce::XmlElement* state);
    static void LogAudioManagerSettings (const juce::XmlElement* state);
    void PreferencesPanelClosed();
    // A module file is being built, or a test client has been launched.
    bool IsBuildStateBusy();
    // The preferences window ended: the device state is stored, the device
    // the window started is stopped, and the settings file is written, so
    // that the author's changes outlive a crash of the program.
    void OnPreferencesClosed() override;
    CPreferencesDialog* GetPreferencesDialog() const noexcept { return preferencesDialog.get(); }
    // The catalog has arrived: the designer's updater asks about a newer release.
    void OnCatalogArrived();
    // Help > About: the one about box, made at the first opening.
    void ShowAboutBox();
    About* GetAboutBox() const noexcept { return aboutBox.get(); }
    // The tempo window of a test client; null before it was first shown.
    TempoEditorDlg* GetTempoDialog() const noexcept { return tempoDialog.get(); }
    juce::DocumentWindow* GetTempoWindow() const noexcept;
    // Takes a device state as XML text (settings file or pipe); text that
    // does not parse as a device state leaves the stored state as it was.
    bool SetStoredAudioState (const juce::String& xmlText);
    const juce::XmlElement* GetStoredAudioState() const noexcept { return audio->GetStoredAudioState(); }
    juce::StringArray& GetChosenMidiInputs() noexcept { return audio->GetChosenMidiInputs(); }
    const juce::StringArray& GetRememberedAbsentMidiInputs() const noexcept { return audio->GetRememberedAbsentMidiInputs(); }

    // True when this process ran as the launcher proxy; the window stays hidden.
    bool IsLauncherProxy() const noexcept { return bLauncherProxy; }

    // Starts the command detached (never through a shell) and lets it go.
    // False when it could not be started.
    static bool StartDetachedCommand (const juce::StringArray& command);

    // The launcher proxy's work: runs the command (never through a shell)
    // with its output discarded, writes "pid <id>" once it runs and
    // "exit <status>" when it has ended to standard output, and answers that
    // status: the exit code, or 128 + the signal that ended it; 127 when it
    // could not be started.
    static int RunProxiedCommand (const juce::StringArray& command);

    // The window title for the role and the project (see GetProjectFileName).
    juce::String GetWindowTitle();

    // Set by the main window and the application after construction; not owned.
    void SetMenuBarModel (CMainMenuBarModel* model) noexcept { menuBarModel = model; }
    CMainMenuBarModel* GetMenuBarModel() const noexcept { return menuBarModel; }
    void SetApplication (juce::JUCEApplication* app) noexcept { application = app; }
    void SetTooltipWindow (juce::TooltipWindow* window) noexcept { tooltipWindow = window; }
    CPaneManager* GetPaneManager() const noexcept { return paneManager.get(); }
    WebStatusNoticeWindow* GetWebStatusWindow() const noexcept { return webStatusWindow.get(); }

    // The project path that a command line names: nothing in a test client or
    // without ".obxm"; one leading and one trailing double quote are dropped.
    static juce::String GetProjectPathFromCommandLine (const juce::String& commandLine, bool isClient);
    void OpenProjectFromCommandLine (const juce::String& commandLine);

    // Answers whether the application may quit now. Every way out of the
    // designer (File > Exit, the window's close button, the system's quit, a
    // termination signal through CloseApp) takes the same road: the save
    // question when it may ask, then the test client is released and told
    // to quit.
    bool CanQuit();

    // The main window became active, or stopped being active. Coming back,
    // the designer takes in what other programs changed meanwhile: a code
    // editor's file whose reload is still due, and the module's exported
    // source. The detached panes' windows follow the main window either way.
    void MainWindowActivationChanged (bool isNowActive);

    // The named panes; null for a pane the role does not have.
    CBasePane* GetControlsPaneHolder() const noexcept   { return controlsPane.get(); }
    CBasePane* GetDesignPaneHolder() const noexcept { return designPane.get(); }
    CBasePane* GetPropertiesPaneHolder() const noexcept { return propertiesPane.get(); }
    CSourcePane* GetSourcePaneComponent() const noexcept { return sourcePane.get(); }
    // The source pane's sync, which the source-update lock and batch rows reach.
    ModuleSourceSync* GetModuleSourceSync() const noexcept { return sourcePane != nullptr ? &sourcePane->GetModuleSourceSync() : nullptr; }
    CBasePane* GetSourcePaneHolder() const noexcept;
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
    static constexpr int maxModuleGroups = ModuleCategories::maximumEntries;
    // The role's fixed keys on the main window; the command manager sends
    // every command to the controller first, whichever window has the focus.
    // Nothing without a window or key mappings. Message thread.
    void InstallKeyBindings();
    // The save before a build: a project whose file exists is written to it;
    // an unnamed one is asked about once (until the next new project), Yes
    // saving it through save as. Answers whether the project was saved; the
    // build goes ahead either way. Message thread.
    bool SaveBeforeBuild();
    void PerformUndo();
    void PerformRedo();
    // What Edit > Undo and Redo work on: the designer's history, or in a test
    // client the rack's; null when there is none.
    juce::UndoManager* GetEditUndoManager();
    void OpenPreferences();
    // Reads the road flags that the build and run commands set.
    using TRoadFlags = CTestModeRoad::TRoadFlags;
    const TRoadFlags& GetRoadFlags() const noexcept { return testRoad->Flags(); }
    void SetTestModePhaseForTest (int phase) noexcept { testRoad->SetTestModePhase (phase); }
    void SetTestModuleLaunchedForTest (bool launched) noexcept { testRoad->SetTestModuleLaunchedForTest (launched); }
    void SetRoadFlagsForTest (const TRoadFlags& flags) noexcept { testRoad->Flags() = flags; }
    bool IsProfilingRun() const noexcept { return testRoad->Flags().profilingRun; }
    TTestModeState* GetProfilingTestModeState() noexcept { return &testRoad->GetProfilingTestModeState(); }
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
    // The start work that the first window need not wait for (the JDK's
    // version probes): the main window asks once it has been painted, and a
    // timer set at the start asks in any case. Once; later calls do nothing.
    void StartAfterFirstPaint();

    // The window whose state "main window state" keeps; not owned.
    void SetMainWindow (juce::ResizableWindow* window) { mainWindow = window; }

    static constexpr const char* versionText = "2.9.2";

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
    // A test client's rack windows' state into the host settings file.
    void SaveRackUIState();
    void LoadFromPropertiesFile (juce::PropertiesFile& file);
    void LoadLoginInfo (juce::PropertiesFile& file);
    void SaveSettingsNow();
    bool IsAutoCompleteEnabled();
    // The module source's indentation preferences from the settings file the
    // main window then takes, before the start-up project is written.
    void ReadSourceIndentationPreferences();

    // The key under which the account password and access token are stored.
    static juce::String GetSettingsCipherKey();

    //==============================================================================
    // Resources, overlays and screw heads
    // Designer start-up of the built-in and user resources: search folders,
    // the overlay IDs file, overlays and screw heads.
    void InitDesignerResources();
    void AddResourceFolderIfPresent (const juce::String& folder);
    void OpenOverlayIdsFile();
    void LoadOverlays();
    void ClearOverlays();
    void SaveOverlayIds();
    void LoadScrewHeads();
    void ClearScrewHeads();

    // The skin library: the skins with their pictures.
    CSkinLibrary& GetSkinLibrary() noexcept { return *skinLibrary; }
    // The skin editor wrote a skin file: a new skin joins the user's list.
    void SkinSaved (const juce::String& skinFile);
    void SkinSaved (const juce::File& skinFile, const juce::String& skinType) override;
    // Edit > Skin Editor: the editor is made on first use and kept.
    void OpenSkinEditor();
    SkinEditor* GetSkinEditor() const noexcept { return skinEditor.get(); }

    int GetNumButtonOverlays() const { return overlays.size(); }
    const OverlayRecord* GetButtonOverlay (int index) const { return overlays[index]; }

    //==============================================================================
    // Debugger port and temporary files
    // Picks the JDWP port once and hands it to the engine's settings, and
    // registers this controller for the engine's log lines. In the designer an
    // engine that already exists is replaced by a new one; the JVM itself
    // stays, so the new engine joins it and its agent settings take no effect.
    void AssignDebuggerPort();
    // The first port from start upward (10000 tried) on which a listener can
    // be opened on 127.0.0.1; -1 when none.
    static int FindFreePort (int startPort);
    // Where the search for a debugger port begins.
    static constexpr int clientDebuggerPortBase = 9009;
    static constexpr int designerDebuggerPortBase = 9010;
    void CleanTempFolder();
    // Deletes the "*.jpg", "*.png" and "*.module" files directly in the folder
    // that are at least seven days older than nowMs; nothing unless the
    // folder is this user's private folder (PlatformFolders::IsOwnPrivateFolder).
    static void CleanFolderOfOldFiles (const juce::File& folder, juce::int64 nowMs);
    void DeleteFilesOnExit();

    //==============================================================================
    // The project: new, open, save, recent files and the questions around them
    // (CMainInterfaceProject.cpp).
    void NewProject();
    void OpenProjectDialog();
    // Opens a project file; a file that cannot be read is refused with a
    // message and the open project stays, with its path and its changes.
    void OpenProject (const juce::String& path, bool askToSave);
    // How many steps of its progress the last open showed in the window
    // (none when the window was not showing).
    int GetLastOpenProgressSteps() const noexcept { return lastOpenProgressSteps; }
    bool SaveProject();
    // Offers the project file, or for a project not saved yet its class name
    // with the project extension in the last projects folder.
    bool SaveProjectAs();
    // The file that Save As offers (see above).
    juce::File SuggestedProjectFile();
    // What a save does when the project's file changed on disk since this
    // designer last read or wrote it (another designer's save, another
    // program): ask the author whether to overwrite it, save elsewhere or
    // cancel; or, for the saves the author did not start, leave the file and
    // tell. Either way the changes stay open until a save writes them.
    enum class TChangedOnDisk { ask, keepFile };
    // Writes the module to the path; only a write that succeeded makes it the
    // project's file and clears the modified flag. A failure is told.
    bool SaveProjectToFile (const juce::String& path, TChangedOnDisk whenChanged = TChangedOnDisk::ask);
    // True (and logged under the name of what is not done) while a save of
    // the project runs.
    bool IsSavingProject (const char* what) const;
    // Asks (or, keeping the file, tells) about a file of the project found
    // changed on disk: 1 overwrite it, 2 save elsewhere, 0 leave it.
    int AnswerChangedFile (const juce::File& changed, TChangedOnDisk whenChanged);
    // True when the caller may go on: nothing to save, saved, or not wanted.
    bool AskToSaveChanges();
    // The designer's road out: false when the author cancelled the save
    // question (asked only with askToSave).
    bool LetTheDesignerGo (bool askToSave);
    void AddRecentFile (const juce::String& path);
    const juce::String& GetProjectPath() const noexcept { return projectPath; }

    // The export command, the screenshot commands and the browse-info file.
    // The export offers the module's Java file name and tells in the output
    // pane whether it wrote the file, new or replacing one, or failed.
    void ExportModuleSource();
    void SaveScreenshot (bool highResolution);
    juce::File GetJavaBrowseInfoFile();
    // The module asks the author through the project prompts.
    void AttachModulePrompts();
    // Gives the palette's "Rename" and the module's "Save as Control Set" the
    // control-set name dialog, each in its own mode, made on first use.
    void AttachControlSetNamePrompts();
    // Designer: the empty module of a new project, with its background, its
    // prompts and the skin library's resources registered. Message thread.
    void CreateModuleUnderDesign();
    void SaveJavaBrowseInfoFile();

    // The module under design tells of a new selection; the zoom of the design
    // pane changed; a project file dropped on the window.
    void SelectedControlChanged (CEditableControl* control) override;
    void OnDesignZoomChanged (CGuiDesignerPanel* pane, float zoom) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    //==============================================================================
    // Test client: fills the current copy from the test rack.
    void CaptureTestModeState();

    //==============================================================================
    // Messages between the designer and its test client (CTestModeRoad's).
    void DrainClientMessages();
    void DrainMasterMessages();
    void HandleClientMessage (const juce::ValueTree& message);
    void HandleMasterMessage (const juce::ValueTree& message);
    void BuildAudioSettingsMessage (juce::ValueTree& tree);
    // Code 1 with its children, as the designer sends it to a client that announced itself.
    juce::ValueTree BuildAllSettingsMessage();
    // Called once by the main window when it stands: a test client announces itself.
    void SendHasLaunched();
    // A name of dot-separated Java identifiers, none a keyword.
    static bool IsJavaPackageName (const juce::String& name) { return CTestModeRoad::IsJavaPackageName (name); }
    // A ".module" file inside the program's temporary folder or the user's work folder.
    static bool IsAcceptableModuleFile (const juce::File& file) { return CTestModeRoad::IsAcceptableModuleFile (file); }
    CDebuggerMaster* GetDebuggerMaster() const noexcept { return testRoad->GetDebuggerMaster(); }
    CDebuggerClient* GetDebuggerClient() const noexcept { return testRoad->GetDebuggerClient(); }
    const juce::String& GetModuleFilePath() const noexcept { return testRoad->GetModuleFilePath(); }
    const juce::String& GetTestPackageName() const noexcept { return testRoad->GetTestPackageName(); }
    CTestClientProcess* GetTestClientProcess() const noexcept { return testRoad->GetTestClientProcess(); }

    //==============================================================================
    // The test-mode road: build, render, launch, stop (CTestModeRoad's).
    void ToggleTestMode (bool debug);
    void StartTestBuild (bool debug);
    void FinishRenderToModule (const juce::String& jarPath);
    bool LaunchTestClient (const juce::String& moduleFile);
    bool LaunchTestModeModule (const juce::String& moduleFile);
    void SendQuitToClient();
    void StopTestMode();
    // Test client: shows the tempo window; nothing in the designer.
    void ShowTempoWindow();
    // Designer: publishes the module file just written for publishing: loads
    // it, fills the record and opens the web client's publish dialog.
    void OnPublish (const juce::String& moduleFile);
    // The publish command's pre-check: a module with a name and a valid
    // package (each fault shown in an alert).
    bool CanPublishModule();
    // Marks the publish pending until the web client has reported the
    // account's products, and starts the web client.
    void StartPublishing();
    // The designer notices a test client that died or never announced itself.
    void CheckTestClient();
    // How long a started client may take to announce itself.
    static constexpr int clientAnnounceTimeoutMs = CTestModeRoad::clientAnnounceTimeoutMs;
    void SetClientAnnounceTimeoutForTest (int ms) noexcept { testRoad->SetClientAnnounceTimeoutForTest (ms); }
    // The command line a test client is started with; tests may put a program of theirs first.
    void SetTestClientExecutableForTest (const juce::String& path) { testRoad->SetTestClientExecutableForTest (path); }
    //==============================================================================
    // The test client's module menus and clearing test settings
    // (CMainInterfaceCategories.cpp).
    void BuildModuleCategories();
    void AddModuleFromMenu (int menuId);
    // Takes every product of the Java package out of the module groups (the
    // module under test is not offered as a further module); the number
    // taken out, 0 for an empty name. Message thread.
    int RemoveExtraModules (const juce::String& packageName);
    // The list of profiler modules: the modules of the groups whose maker's
    // name and account id are those of one of the author's accounts, each
    // once. A profiling client's cabinets take only these.
    struct TProfilerModule
    {
        juce::String name;
        juce::String manufacturerID;
    };
    juce::Array<TProfilerModule> GetProfilerModules() const;
    bool IsProfilerModule (const juce::String& name, const juce::String& manufacturerID) const;
    void ClearTestSettings();
    // The catalog the module menus are built from; none until the program has one.
    void SetModuleCatalog (std::unique_ptr<CModuleCatalogSource> catalog) { moduleCatalog = std::move (catalog); }
    const juce::OwnedArray<TProductCategory>& GetModuleCategories() const noexcept { return moduleCategories; }
    // Asks whether to clear the test settings; tests answer it.
    std::function<bool()> askClearTestSettings;

    // Shows a warning box with a title and a text key; tests replace it.
    std::function<void (const juce::String& titleKey, const juce::String& bodyKey)> showRoadWarning;


    void SetLastProjectsFolder (const juce::String& folder) { lastProjectsFolder = folder; }

    //==============================================================================
    // The services interface, declared from the services table. A pending
    // operation (none is now) answers the empty value of its result.
#include "ControllerServiceOperations.inc"

    //==============================================================================
    // Builds of the source pane (CMainInterfaceBuild.cpp)
    void CompileStarting() override;
    void BuildFinished (bool success, const juce::String& jarPath) override;
    void CompilerOutput (const juce::String& text) override;

    //==============================================================================
    // The debugger's events as the source pane reports them (any thread), and
    // the output pane's choice of a frame (CMainInterfaceDebugEvents.cpp).
    void BreakpointHit (const TDebugLocation& location) override;
    void StepCompleted (const TDebugLocation& location) override;
    void ExecutionPaused() override;
    void ExecutionResumed() override;
    void CallStackUpdated (const juce::uint8* threadId) override;
    void DebugLocationSelected (const TDebugLocation& location) override;
    // The stop shown on the message thread: the window comes to the front and
    // the output pane shows the stop the source pane keeps, with the line for it.
    void ShowDebuggerStop (const juce::String& logKey, const juce::String& message, const juce::String& prefix);
    void ShowDebuggerResumed();
    // A click on a log row shows the line a compiler message names, unless
    // the mouse was dragged or the right button used.
    void OutputLineClicked (int row, const juce::Uuid& rowId, const juce::MouseEvent& e, const juce::String& text) override;
    const juce::StringArray& GetBackgroundBuildMessages() const noexcept { return backgroundBuildMessages; }

    //==============================================================================
    // String messages posted to the controller, handled one at a time on the
    // message thread.
    void actionListenerCallback (const juce::String& message) override;

    //==============================================================================
    void paint (juce::Graphics& g) override;

private:
    // Runs the write of an exported file and tells its outcome in the output
    // pane: written, written over an existing file, or not written.
    void ReportExport (const juce::File& file, const std::function<void()>& write);

    // Pane helpers: a pane counts as visible as IsPaneVisible describes.
    bool IsPaneComponentVisible (juce::Component* pane);
    juce::Component* GetDesignPaneComponent();
    bool CanRestorePanes();
    void RefreshWindowTitle();
    void RebuildMenus();

    // One undo or redo step with the source updates held and undo suspended.
    void PerformUndoStep (bool redo);
    // A test client's undo or redo: one step of the rack's history, then the
    // view centred on the rack again. Message thread.
    void PerformRackUndoStep (bool redo);

    // The process's controller for a role request already parsed.
    CMainInterface (const juce::String& commandLine, const TRoleRequest& request);

    // Start-up and teardown steps.
    void StartUp (const TRoleRequest& request);
    void RunLauncherProxy (const TRoleRequest& request);
    void OpenLog();
    // The log with its banner, the debugger port and the temporary folder's cleaning.
    void StartLogAndDebuggerPort();
    // Starts the engine beside the rest of the start-up when it can, holding
    // this thread's log lines behind the engine's until FinishJavaEngineStart.
    void StartJavaEngine();
    // Takes the started engine (waiting for it) and writes the held lines;
    // does nothing once done. Anything that needs the engine calls it first.
    void FinishJavaEngineStart();
    static void LogJavaEngineResult (const JavaEngine& engine);
    void CheckConfigFolder();
    void LoadTranslations();
    void CreatePanes();
    // The record handed to Java and the rack on it, set up for the designer
    // program; ReleaseRack frees both, the rack first.
    void CreateRack();
    void ReleaseRack();
    // The first user of the web client sets up and loads the product catalog;
    // every controller gives its rack (and a test client its module menus)
    // the catalog (CMainInterfaceCategories.cpp).
    void StartCatalog();
    // Hands the SDK's API version to the web client's listings.
    void PublishApiVersion();
    void ShutDown();
    void SendPipeCode (int code, const juce::String& typeName);
    void BringMainWindowToFront();
    // Action messages whose handling takes more than a few lines.
    void OnProductsReported();
    void OnLoginFailure (const juce::String& message);
    // The login window was closed without a log-in: a publish waiting for it ends.
    void OnLoginCancelled();
    // Ends the message loop at once, also from inside the answer to a modal
    // question.
    static void QuitApplication();
    // Test client: the module groups rebuilt from the catalog as it is now
    // (the module under test's package left out), and the menus with them.
    void RefreshClientModuleMenus();
    // Whether the download queue works; the module menus follow it.
    void SetDownloadingModules (bool downloading);
    void OnQuitSentToDesigner();
    // A test client whose pipe to the designer broke quits.
    void OnDesignerLost();
    // The debugging client's breakpoints are answered (or their wait gave
    // up): the menus, log forwarding and "Breakpoints Initialized" (code 10).
    void OnBreakpointsInitialized();
    // Lowers the count of live controllers; the new count.
    static int ReleaseControllerCount();


    ProcessRole role;
    juce::String commandLine;
    juce::ResizableWindow* mainWindow = nullptr;
    std::unique_ptr<TimeStampLogger> logger;
    // A test client's standard output and error, written into its log.
    std::unique_ptr<CStandardStreamsLog> standardStreams;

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
    // One of the sizes the View menu's grid items offer, so that one is ticked.
    float gridSize = 10.0f;
    int snapOptions = 0;
    juce::String codeEditorTypeface;
    float codeEditorFontHeight = 14.0f;
    float selectionRectOpacity = 1.0f;
    // On from the start, so that a new author sees what a click selected.
    bool bShowSelectionRects = true;
    bool bShowCompilerWarnings = true;
    bool bShowVerboseCompilerOutput = false;
    bool bAutoComplete = false;
    bool bLibraryTooltips = true;
    bool bAutoUpdateExternalSource = false;
    // Set while MainWindowActivationChanged takes in changed files: a question
    // it asks gives the activation back when it closes.
    bool bTakingInChangedFiles = false;
    bool bAutoUpdateExternalJarFiles = true;
    bool bAutoImportModuleSource = false;
    juce::StringArray recentFiles;

    CMainAudioPath audioPath;
    CDesignerAudio::ComponentDevice audioDevice { *this };
    std::unique_ptr<CDesignerAudio> audio;
    std::unique_ptr<OmbSoundManager> soundManager;

    // Resources
    std::unique_ptr<juce::PropertiesFile> overlayIdsFile;
    juce::OwnedArray<OverlayRecord> overlays;
    juce::OwnedArray<OverlayRecord> newScrewHeads, wornScrewHeads;
    std::unique_ptr<CSkinLibrary> skinLibrary;

    // Debugger port and temporary files
    int debuggerPort = -1;
    juce::StringArray filesToDeleteOnExit;

    // The debugger's connection to the test client's virtual machine; the
    // debugger services ask it. Its thread runs only while debugging.
    std::unique_ptr<CDebugComm> debugComm;

    // Start-up
    bool bLauncherProxy = false;
    bool bStarted = false;
    bool bJavaProbeDue = false;
    juce::String pipeName;
    JavaEngine* javaEngine = nullptr;
    bool bEngineStarting = false;
    bool bShuttingDown = false;
    // The designer look and feel, also the framework's default while it lives.
    std::unique_ptr<CTrellaneLookAndFeel> lookAndFeel;
    int pendingEngineReport = 0;
    juce::String pendingEngineTitle, pendingEngineMessage, configFolderProblem;
    bool bCountsRackRecord = false;

    // The record handed to Java, and the rack it names (owned here: the
    // record lives below the rack's library and cannot delete it).
    std::unique_ptr<OmbrixObjects> rackRecord;
    std::unique_ptr<CTrellaneCabinetManager> cabinetManager;
    // The rack's questions in the program's message dialog.
    std::unique_ptr<CRackDialogHost> rackDialogHost;
    // The test client's module presets and variations for its rack.
    std::unique_ptr<RackPresetServices> rackPresetServices;
    // The test client's rack presets and preset lists over the shared
    // preset database (none in the designer).
    std::unique_ptr<PresetManager> presetManager;
    // The manager's browser: its drop list and save window, reached from
    // tests and the API only.
    std::unique_ptr<PresetDropList> presetBrowser;
    // What the Java modules reach of the program (installed while it lives).
    std::unique_ptr<CProgramModuleServices> moduleServices;

    // The module under design: the designer's one document.
    std::unique_ptr<CEditableModule> editableModule;
    // Made by the first "skin editor" command; goes before the rack record
    // its preview controls were made with.
    std::unique_ptr<SkinEditor> skinEditor;
    // The dialogs the shell opens itself; the tempo window's knob goes before
    // the rack record it was made with.
    std::unique_ptr<CPreferencesDialog> preferencesDialog;
    // The designer's update check; none in a test client.
    std::unique_ptr<SoftwareUpdater> softwareUpdater;
    // The strip at the bottom that tells what the web client does.
    std::unique_ptr<WebStatusNoticeWindow> webStatusWindow;
    std::unique_ptr<About> aboutBox;
    std::unique_ptr<TempoEditorDlg> tempoDialog;
    std::unique_ptr<CTempoWindow> tempoWindow;
    // Keeps the tempo window's place and visibility in the test-mode state.
    void StoreTempoWindowState();

    // Panes: the content that later fills them comes from their own classes.
    std::unique_ptr<CPaneManager> paneManager;
    std::unique_ptr<CControlsPane> controlsPane;
    // The author's control sets; null in a test client.
    std::unique_ptr<CControlSetLibrary> controlSetLibrary;
    // The name dialogs of saving a new set and of renaming one.
    std::unique_ptr<AddNewControlSet> newSetNameDialog, renameSetNameDialog;
    std::unique_ptr<COutputPane> outputPane;
    std::unique_ptr<CGuiDesignerPanel> designPane;
    std::unique_ptr<CPropertiesPane> propertiesPane;
    std::unique_ptr<CSourcePane> sourcePane;

    CMainMenuBarModel* menuBarModel = nullptr;
    // The output lines of a background build, collected instead of shown.
    juce::StringArray backgroundBuildMessages;
    bool bLoginAsked = false;
    bool bRefreshAfterDownloads = false;
    // Read by the engine's log lines on any thread. On from the start: a
    // client's lines reach the designer's output pane unless a debugging
    // client's set-up holds them back.
    std::atomic<bool> bLogForwarding { true };

    // Services state
    juce::UndoManager undoManager;
    std::unique_ptr<juce::ApplicationCommandManager> commandManager;
    juce::TooltipWindow* tooltipWindow = nullptr;
    juce::JUCEApplication* application = nullptr;
    juce::String projectPath;
    // The project's file as this designer last read or wrote it, and as it
    // was when an unasked save last told the author it changed on disk.
    TFileStamp projectFileStamp, changedFileTold;
    bool bProjectModified = false;
    int lastOpenProgressSteps = 0;
    // Change notices of the undo manager that must not mark the project
    // modified (the one that clearing its history sends).
    int skipNextChangeCount = 0;
    bool bUndoing = false, bRedoing = false;
    bool bBackgroundBuild = false;
    bool bCompilePending = false;
    bool bDownloadingModules = false;
    // A test client holds the module properties store from the catalog's
    // start until it shuts down.
    bool bPropertiesStoreHeld = false;

    // The test runs' voices; the test-mode states read it when they are made.
    int polyphony = 8;
    // The road to the test client: its state, the pipe's ends and the
    // test-mode states, with what it asks of this controller.
    class CRoadHost;
    std::unique_ptr<CRoadHost> roadHost;
    std::unique_ptr<CTestModeRoad> testRoad;
    // The debugger services' answers from the debugger connection.
    std::unique_ptr<CDebuggerQueries> debuggerQueries;
    // Designer: the module kept for background builds; debugging client:
    // the placeholder module while the debugger attaches.
    std::unique_ptr<CTestModeModule> inProcessTestModule;
    std::unique_ptr<CModuleCatalogSource> moduleCatalog;
    std::unique_ptr<RackCatalog> rackCatalog;
    juce::OwnedArray<TProductCategory> moduleCategories;
    bool SendToClient (const juce::ValueTree& message);

    // The settings file's keys, written and read through one table.
    std::unique_ptr<CDesignerSettings> settings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CMainInterface)
};
