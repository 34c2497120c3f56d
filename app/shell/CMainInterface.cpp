/*
 * Holds the state shared by the designer and its test clients, and passes much of the work to
 * collaborators made in the constructor. Start-up opens the log first, so that later steps can
 * write to it, then settles the debugger port, then loads resources. The test-mode road runs
 * builds and test clients and calls back through the nested host class, which forwards to the
 * controller's private members. Settings go through one object that reads the file once per start
 * and hands it to the main window. Work belongs on the message thread, apart from the audio
 * callbacks and the few values kept as atomics.
 */
#include "app/shell/CMainInterface.h"
#include "app/shell/CDebuggerEndpoints.h"
#include "app/shell/CDebuggerQueries.h"
#include "designer/module/CTestModeModule.h"
#include "host/audio/OmbSoundManager.h"
#include "source/CSourcePane.h"
#include "editor/CCodeEditor.h"
#include "editor/COmbrixCodeEditorComponent.h"
#include "debugger/CDebugComm.h"
#include "designer/module/CEditableModule.h"
#include "designer/module/CGuiDesignerPanel.h"
#include "app/shell/CDesignerSettings.h"
#include "app/shell/CEngineEarlyStart.h"
#include "app/shell/CTrellaneCabinetManager.h"
#include "prefs/OmbrixPrefs.h"
#include "prefs/SettingsFileHolder.h"
#include "app/shell/CRackDialogHost.h"
#include "app/shell/CProgramModuleServices.h"
#include "web/client/WebConfiguration.h"
#include "runtime/engine/OmbrixObjects.h"
#include "services/TimeStampLogger.h"
#include "runtime/engine/JavaEngineProcessFlags.h"
#include "platform/PlatformFolders.h"
#include "platform/PortClaim.h"
#include "platform/ProgramFolders.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "ui/lookandfeel/CTrellaneLookAndFeel.h"
#include "web/OmbrixWeb.h"

namespace
{
    // Raised by each constructor and lowered by ReleaseControllerCount, so one process may hold
    // several controllers at a time.
    std::atomic<int> liveControllers { 0 };
    // OpenLog reads this flag once, so a change made after a client's log is open has no effect on
    // that client.
    std::atomic<bool> clientStreamsGoToLog { false };

    juce::String BoolText (bool value) { return value ? "1" : "0"; }
}

//==============================================================================
// What the test-mode road asks of the controller.
class CMainInterface::CRoadHost : public CTestModeRoad::Host
{
public:
    // A nested class may use the controller's private members, so the road gets at them through
    // this interface alone and needs no friendship of its own.
    explicit CRoadHost (CMainInterface& c) : owner (c) {}

    bool IsAnyClient() override { return owner.IsAnyClient(); }
    bool IsDebugClient() override { return owner.IsDebugClient(); }
    bool IsProfileClient() override { return owner.IsProfileClient(); }
    void PostAction (const juce::String& message) override { owner.sendActionMessage (message); }
    void RebuildMenus() override { owner.RebuildMenus(); }

    void ShowOutput (const juce::String& text) override
    {
        // Which panes exist depends on the role. The host's calls test for a null pane and then do
        // nothing, so the road need not know the role before it reports something.
        if (owner.outputPane != nullptr)
            owner.outputPane->AddOutputText (text);
    }
    void ClearOutputAndListenToEngine() override
    {
        if (owner.outputPane == nullptr)
            return;
        // The pane is emptied before the controller listens to the engine. The other way round, a
        // line that the engine writes in between could be shown and wiped at once.
        owner.outputPane->ClearOutput();
        JavaEngine::AddListener (&owner);
    }
    void StopListeningToEngine() override
    {
        if (owner.outputPane != nullptr)
            JavaEngine::RemoveListener (&owner);
    }
    void ShowClientLogLine (const juce::String& line) override
    {
        if (owner.outputPane != nullptr)
            owner.outputPane->PostOutputPaneMessage (line);
    }
    bool IsLogForwardingOn() override { return owner.bLogForwarding.load(); }

    bool CanBuild() override { return owner.sourcePane != nullptr; }
    bool SaveBeforeBuild() override { return owner.SaveBeforeBuild(); }
    void QueueTestBuild (bool debug) override
    {
        // The flag goes up before the compile is queued, so IsBuildStateBusy already answers true
        // while the build waits for its turn. The source pane is used unchecked on the next line:
        // CanBuild must have answered true first.
        owner.bCompilePending = true;
        owner.sourcePane->QueueCompile (debug, false);
    }
    bool IsBackgroundBuild() override { return owner.IsBackgroundBuild(); }
    void ContinueBackgroundBuild() override
    {
        // The kept module is destroyed before the next background build starts, so pointers that
        // GetTestModeModule gave out earlier must not be used after this.
        owner.inProcessTestModule.reset();
        owner.StartBackgroundBuild (true);
    }
    void DeleteCompileFolder() override
    {
        if (owner.sourcePane != nullptr)
            owner.sourcePane->DeleteCompileFolder();
    }
    void PublishModuleFile (const juce::String& path) override { owner.OnPublish (path); }

    CEditableModule* GetEditableModule() override { return owner.editableModule.get(); }
    juce::String GetModulePackageName() override { return owner.GetModulePackageName(); }
    int RemoveExtraModules (const juce::String& packageName) override { return owner.RemoveExtraModules (packageName); }
    juce::Uuid GetTestModeModuleUUID() override { return owner.GetTestModeModuleUUID(); }
    juce::String GetProjectPath() override { return owner.projectPath; }
    void SaveProject() override
    {
        // The road starts this save, not the author, so a project file that changed on disk is
        // left as it is and the author is told, instead of being asked about overwriting it.
        owner.SaveProjectToFile (owner.projectPath, CMainInterface::TChangedOnDisk::keepFile);
    }
    void MarkProjectModified() override { owner.SetProjectModified (true); }
    bool IsUserLoggedIn() override { return owner.IsUserLoggedIn(); }
    void SaveSettingsNow() override { owner.SaveSettingsNow(); }
    bool UsesOpenGL() override { return owner.bUseOpenGL; }

    bool IsDebugging() override { return owner.IsDebugging(); }
    void OnDebuggingStopped() override { owner.OnDebuggingStopped(); }
    void ReleaseDebuggee() override
    {
        if (owner.sourcePane == nullptr)
            return;
        // The breakpoints are taken out before the command goes to the debugger, so that a
        // debuggee let go here does not stop at one of them again.
        owner.sourcePane->ClearDebuggerBreakpoints();
        owner.sourcePane->HandleDebugCommand (6000);
    }
    void RepaintSource() override
    {
        if (owner.sourcePane != nullptr)
            owner.sourcePane->sendActionMessage ("Repaint Me");
    }
    void UseClientDebuggerPort (int port) override
    {
        // The client's port goes to the debugger connection alone. The controller's own port
        // returns to -1, so GetDebuggerPort reports none and the early return in
        // AssignDebuggerPort no longer applies. Log forwarding stays off until the debugging
        // client's set-up turns it on again.
        if (owner.debugComm != nullptr)
            owner.debugComm->SetPort (port);
        owner.debuggerPort = -1;
        owner.bLogForwarding = false;
    }
    int GetDebuggerPort() override { return owner.debuggerPort; }

    CGuiDesignerPanel* GetDesignPanel() override { return owner.designPane.get(); }
    CTrellaneCabinetManager* GetCabinetManager() override { return owner.cabinetManager.get(); }
    CDesignerAudio* GetDesignerAudio() override { return owner.audio.get(); }
    void StartAudio() override { owner.StartAudio(); }
    void SetPolyphony (int voices) override { owner.SetPolyphony (voices); }
    void ShowTempoWindow() override { owner.ShowTempoWindow(); }
    void ReleaseUnusedClassLoaders() override
    {
        if (owner.javaEngine != nullptr)
            owner.javaEngine->ReleaseUnusedClassLoaders();
    }
    juce::ResizableWindow* GetMainWindow() override { return owner.mainWindow; }

private:
    // Not owned. The controller owns this host and declares it before the road, so on destruction
    // the road goes first and never holds a dead host.
    CMainInterface& owner;
};

//==============================================================================
CMainInterface::CMainInterface (ProcessRole processRole, const juce::String& commandLineText)
    : role (processRole),
      commandLine (commandLineText),
      audio (std::make_unique<CDesignerAudio> (audioDevice, audioPath.GetMidiCollector())),
      debugComm (std::make_unique<CDebugComm> (this)),
      roadHost (std::make_unique<CRoadHost> (*this)),
      testRoad (std::make_unique<CTestModeRoad> (*roadHost, this)),
      debuggerQueries (std::make_unique<CDebuggerQueries> (*debugComm)),
      settings (std::make_unique<CDesignerSettings> (*this))
{
    // The collaborators above are built in the order the header declares the members, not in the
    // order of this list. The audio needs the device and the MIDI collector, the road needs its
    // host, and the queries need the debugger connection, so moving those declarations can hand
    // out objects that do not exist yet.
    ++liveControllers;
    // Its paint fills the whole area, so the window behind it is not painted
    // there first.
    setOpaque (true);
    skinLibrary = std::make_unique<CSkinLibrary> (*this, *this, overlays);
    // The controller listens to its own broadcasts. An action sent from within it is therefore
    // posted and handled later on the message thread in actionListenerCallback, not inside the
    // call that sent it.
    addActionListener (this);
    // These are process-wide flags that the engine reads. For a client whose engine began early,
    // CEngineEarlyStart has already set the same values from the same role, and the two places
    // must keep agreeing.
    testClientProcess = IsAnyClient();
    profileClientProcess = IsProfileClient();

    auto documents = PlatformFolders::GetDocumentsFolder().getFullPathName();
    lastJarFilesFolder = documents;
    lastAudioFilesFolder = documents;
    bUseOpenGL = CDesignerSettings::DefaultUseOpenGL();

    // The web client is shared by the controllers of the process. The reference is taken before
    // the count is read, so a count of 1 means that this controller is the first user; a second
    // one finds 2 and leaves the registration alone.
    OmbrixWeb::AddRef();
    auto* web = OmbrixWeb::GetInstance();
    if (OmbrixWeb::GetRefCount() == 1)
    {
        // The first user hands over the program's registration; the media
        // downloads and ratings of the host's library are not used here.
        const auto id = WebConfiguration::ClientId();
        const auto secret = WebConfiguration::ClientSecret();
        web->SetClientCredentials (secret, WebConfiguration::BasicCredential (id, secret), id);
        web->SetMediaDownloadsEnabled (false);
        web->SetRatingsEnabled (false);
    }
    // Messages of the web client arrive in the same actionListenerCallback as the controller's
    // own, so the texts of both share one set of names.
    web->addActionListener (this);
    webStatusWindow = std::make_unique<WebStatusNoticeWindow> (this);
    webStatusWindow->SetDownloadState (web);
    moduleServices = std::make_unique<CProgramModuleServices> (*this);
}

CMainInterface::~CMainInterface()
{
    ShutDown();
}

void CMainInterface::SetClientStreamsGoToLog (bool shouldGo) noexcept
{
    clientStreamsGoToLog = shouldGo;
}

int CMainInterface::ReleaseControllerCount()
{
    // Lowering and reading are one atomic step, so only one caller can see the count reach zero.
    // With two controllers the first call answers 1 and the second 0.
    return --liveControllers;
}

void CMainInterface::StartDesigner()
{
    StartLogAndDebuggerPort();
    InitDesignerResources();
}

void CMainInterface::OpenLog()
{
    auto logFile = PlatformFolders::ChildOf (PlatformFolders::GetUserApplicationDataFolder().getFullPathName(),
                                             juce::String (ProgramFolders::productFolderName) + "/"
                                                 + (IsAnyClient() ? "TrellaneTestClient.log" : "Trellane.log"));
    // The process logger gets a plain pointer while the controller keeps ownership, so this object
    // has to live as long as it is installed. Once a process logger exists,
    // CEngineEarlyStart::BeginForArguments refuses to begin a start.
    logger = std::make_unique<TimeStampLogger> (logFile);
    InstallProcessLogger (logger.get());

    // Nobody reads a client's own output: what its virtual machine and the
    // module print (an uncaught exception's stack trace too) goes to its log.
    if (IsAnyClient() && clientStreamsGoToLog.load())
    {
        // This comes after the log is installed, because the streams are written into it and a
        // failure is reported there. A failure does not stop the client, which then runs with its
        // streams as they were.
        standardStreams = std::make_unique<CStandardStreamsLog>();
        if (! standardStreams->Start())
            LogLine ("The standard output and error could not be written to the log");
    }
}

void CMainInterface::paint (juce::Graphics& g)
{
    // The constructor declared the component opaque, so this fill has to cover the whole area with
    // a solid colour. A partly transparent or smaller fill would leave stale pixels, since nothing
    // behind is painted.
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
    // Ownership passes to the caller here, whereas IsAutoCompleteEnabled and
    // ReadSourceIndentationPreferences only borrow the same object. Both are meant to run before
    // the main window takes the file.
    return settings->TakeStartupFile (options);
}

void CMainInterface::SaveToPropertiesFile (juce::PropertiesFile& file)
{
    settings->Save (file);
    SaveRackUIState();
}

void CMainInterface::SaveRackUIState()
{
    // The rack's window places (the keyboard window's state keys) belong to
    // the host settings file, beside the host's own preferences.
    if (! IsAnyClient() || cabinetManager == nullptr)
        return;
    if (OmbrixPrefs::HasInstance())
    {
        // When the host's preferences are loaded, their holder already has this file open. Writing
        // through it keeps a single copy in memory; a second object would be overwritten by the
        // holder's next save, or would overwrite the holder's values.
        auto& holder = OmbrixPrefs::GetInstance()->GetSettingsFileHolder();
        if (auto* hostFile = holder.GetUserSettings())
            cabinetManager->SaveUIState (*hostFile);
        holder.SaveIfNeeded();
        return;
    }
    // Without loaded preferences the file is opened just for this write. Its existing values are
    // read in first, so the host's other keys survive the save.
    const auto options = OmbrixPrefs::GetHostFileOptions();
    juce::PropertiesFile hostFile (SettingsFileHolder::GetFileFor (options), options);
    cabinetManager->SaveUIState (hostFile);
    // The folder may not exist on a first run, and the save below needs it.
    PlatformFolders::CreateProgramDataFolder (hostFile.getFile().getParentDirectory());
    if (! hostFile.saveIfNeeded())
        juce::Logger::writeToLog ("Could not save the host settings file " + hostFile.getFile().getFullPathName());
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
    // Without a main window the state text would be empty, and saving it would wipe the window
    // place stored earlier.
    if (mainWindow == nullptr)
        return;

    auto options = MakeBaseFileOptions();
    MakeSettingsOptions (options);
    // A fresh object is read from disk, changed and dropped at the end of the function. A JUCE
    // properties file saves pending changes when it is destroyed, so the values are on disk by the
    // time this returns.
    auto file = OpenSettingsFile (options);
    file->setValue (CDesignerSettings::mainWindowStateKey, GetMainWindowState());
    if (! IsAnyClient())
    {
        // Stays empty when the module source editor is missing or not showing, and the empty text
        // is stored too, so that a place from an earlier save does not linger.
        juce::String gutterPlace;
        if (auto* editor = sourcePane != nullptr ? sourcePane->GetModuleSourceEditor() : nullptr)
            if (auto* code = editor->GetEditorComponent(); code != nullptr && code->isShowing())
            {
                // Position and height come from the whole editor and only the width is the
                // gutter's. An editor at 300, 200 of size 800 by 600 with a gutter of 35 is stored
                // as "300 200 35 600".
                const auto gutter = code->getScreenBounds().withWidth (code->getGutterSize());
                gutterPlace << gutter.getX() << ' ' << gutter.getY() << ' ' << gutter.getWidth() << ' ' << gutter.getHeight();
            }
        file->setValue (CDesignerSettings::sourceGutterPlaceKey, gutterPlace);
    }
    SaveToPropertiesFile (*file);
}

bool CMainInterface::IsAutoCompleteEnabled()
{
    // The file read here is the one the main window then takes, so that a
    // start reads the settings file once.
    auto options = MakeBaseFileOptions();
    MakeSettingsOptions (options);
    auto& file = settings->GetStartupFile (options);
    // The answer is also stored as the current preference, so this call overwrites a value set
    // through SetAutoComplete. A file without the key counts as off.
    bAutoComplete = file.getBoolValue (CDesignerSettings::enableAutoCompleteKey, false);
    return bAutoComplete;
}

void CMainInterface::ReadSourceIndentationPreferences()
{
    auto options = MakeBaseFileOptions();
    MakeSettingsOptions (options);
    settings->LoadSourceIndentation (settings->GetStartupFile (options));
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
    // A port is chosen once. Further calls return here, while -1, the value before any choice,
    // lets the search run.
    if (debuggerPort > 0)
        return;

    // The designer's engine is made again so that it reads the new settings.
    // A process keeps its one JVM, though: the new engine joins the running
    // one, whose options (and so its debug agent) were fixed when it started.
    FinishJavaEngineStart();
    // Read only after FinishJavaEngineStart, which may be what sets the engine pointer; tested
    // earlier, an engine still starting would be missed. Clients keep their engine, so only a
    // designer's is replaced.
    const bool recreateEngine = ! IsAnyClient() && javaEngine != nullptr;
    if (recreateEngine)
    {
        JavaEngine::DeleteInstance();
        // The deleted instance must not stay reachable through this pointer while the port is
        // being chosen.
        javaEngine = nullptr;
    }

    // A designer whose engine began before its window chose the port then.
    const auto earlyPort = CEngineEarlyStart::TakeDebuggerPort();
    // The early port must win, because the JVM was started with it and a new search would give the
    // debugger connection a different number. Taking it also empties the store. Without one, a
    // client searches upward from 9009 and a designer from 9010.
    debuggerPort = earlyPort.has_value() ? *earlyPort
                 : FindFreePort (IsAnyClient() ? clientDebuggerPortBase : designerDebuggerPortBase);
    LogLine ("assigning debugger port " + juce::String (debuggerPort));
    debugComm->SetPort (debuggerPort);

    // Both settings are in place before GetInstance below makes the engine, because an engine
    // reads them as it is made.
    jvmDebugPort = debuggerPort;
    jvmDebugAgentEnabled = true;
    JavaEngine::AddListener (this);

    if (recreateEngine)
        javaEngine = JavaEngine::GetInstance();
}

int CMainInterface::FindFreePort (int startPort)
{
    // Keeps startPort + 10000 within the range of int. The largest start let through is the
    // maximum minus 10000, whose sum is exactly the maximum.
    if (startPort >= std::numeric_limits<int>::max() - 9999)
        return -1;

    for (int port = startPort; port < startPort + 10000; ++port)
    {
        // Numbers that are not valid ports are passed over but still count towards the 10000
        // tries. A start of 60000 probes 60000 to 65535 and then gives up with -1; a start of -5
        // probes 1 to 9994.
        if (port <= 0 || port > 65535)
            continue;

        // Only loopback: the port is for the local JDWP agent, and a probe on
        // all addresses would open it to the network.
        juce::StreamingSocket probe;
        if (! probe.createListener (port, "127.0.0.1"))
            continue;

        // The number is read before closing, since a closed socket no longer knows its port. The
        // probe must then be closed so that the debug agent can listen there; from that moment
        // only the claim keeps other designers off the port.
        auto bound = probe.getBoundPort();
        probe.close();
        // Free, but another designer may have chosen it an instant ago and
        // not yet bound it: its claim says so.
        if (bound > 0 && PortClaim::TakeForThisProcess (bound))
            return bound;
    }
    return -1;
}

void CMainInterface::CleanTempFolder()
{
    // Another user's folder, or a link, where the program's temporary folder
    // goes is said here, once a start.
    juce::String passedOver;
    auto path = ProgramFolders::GetTempFolder (&passedOver);
    if (passedOver.isNotEmpty())
        LogLine ("Temporary folder: " + passedOver
                 + (path.isEmpty() ? juce::String ("; no temporary folder of this user's own") : "; using <" + path + ">"));
    // Each test refuses a path that is too risky to clean. A short one such as "/tmp", with 4
    // characters, is below the limit of 15 and is left alone even though it is an absolute,
    // existing folder.
    if (path.isEmpty() || path.length() < 15 || ! juce::File::isAbsolutePath (path) || ! juce::File (path).isDirectory())
        return;

    CleanFolderOfOldFiles (juce::File (path), juce::Time::currentTimeMillis());
}

void CMainInterface::CleanFolderOfOldFiles (const juce::File& folder, juce::int64 nowMs)
{
    // Only a folder of this user's alone: never through a link, never in a
    // folder someone else may fill or swap.
    if (! PlatformFolders::IsOwnPrivateFolder (folder))
        return;
    for (auto* pattern : { "*.jpg", "*.png", "*.module" })
    {
        // The false keeps the search to the folder itself, so files in its subfolders are not
        // touched.
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, pattern))
        {
            auto written = file.getLastModificationTime().toMilliseconds();
            // Milliseconds become hours, and 168 hours are seven days. A file written 604800000 ms
            // ago gives 168 and is deleted; one of six days gives 144 and stays. A time stamp in
            // the future gives a negative age, so that file stays too.
            auto ageHours = (double) (nowMs - written) * 0.001 / 3600.0;
            if (ageHours >= 168.0 && file.existsAsFile())
                file.deleteFile();
        }
    }
}

void CMainInterface::AddFileToDeleteOnExit (const juce::String& path)
{
    // Nothing is checked here; DeleteFilesOnExit tests each path when it runs, so a file may be
    // registered before it exists.
    filesToDeleteOnExit.add (path);
}

void CMainInterface::DeleteFilesOnExit()
{
    // The absolute-path test comes first because juce::File expects a full path. Folders fail
    // existsAsFile and are kept, and a path registered twice is simply not found the second time.
    for (const auto& path : filesToDeleteOnExit)
        if (juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile())
            juce::File (path).deleteFile();
    // The list is emptied even if a deletion failed, so a second call does not try those files
    // again.
    filesToDeleteOnExit.clear();
}

//==============================================================================
// Audio: the designer's audio keeps the device and the MIDI inputs; the
// callbacks are the main audio path's.

void CMainInterface::prepareToPlay (int samplesPerBlockExpected, double sampleRate) { audioPath.prepareToPlay (samplesPerBlockExpected, sampleRate); }
// Runs on the audio thread, so nothing that locks, allocates or logs should be added to this
// forwarding.
void CMainInterface::getNextAudioBlock (const juce::AudioSourceChannelInfo& info) { audioPath.getNextAudioBlock (info); }
void CMainInterface::releaseResources() { audioPath.releaseResources(); }
void CMainInterface::StartAudio()
{
    audio->StartAudio();
    // A test run without an output device still goes on (cables, values, the
    // stop all work), but the module stays silent and its ProcessSample is
    // never called: the author reads why in the designer's output pane.
    if (IsAnyClient())
    {
        // Asked after the start, because only then is it known whether an output device was
        // opened. An empty text means that there is one, and nothing is sent.
        const auto missing = audio->DescribeMissingOutput();
        if (missing.isNotEmpty())
        {
            LogLine (missing);
            juce::ValueTree message ("logMsg");
            message.setProperty ("commandName", 11, nullptr);
            message.setProperty ("log message", missing, nullptr);
            SendMessageToPeer (message);
        }
    }
}
void CMainInterface::StopAudio() { audio->StopAudio(); }
void CMainInterface::EnableChosenMIDIDevices() { audio->EnableChosenMIDIDevices(); }
void CMainInterface::DisableChosenMIDIDevices() { audio->DisableChosenMIDIDevices(); }
void CMainInterface::StoreEnabledMIDIDevices() { audio->StoreEnabledMIDIDevices(); }
juce::StringArray CMainInterface::CollectMidiInputNames (juce::XmlElement* state) { return CDesignerAudio::CollectMidiInputNames (state); }
void CMainInterface::EnableMidiInputsByName (juce::StringArray& names) { audio->EnableMidiInputsByName (names); }
void CMainInterface::ReadMidiInputNames (const juce::XmlElement* state) { audio->ReadMidiInputNames (state); }
void CMainInterface::RememberAbsentMidiInputs() { audio->RememberAbsentMidiInputs(); }
void CMainInterface::AddRememberedMidiInputs (juce::XmlElement* state) { audio->AddRememberedMidiInputs (state); }
void CMainInterface::LogAudioManagerSettings (const juce::XmlElement* state) { CDesignerAudio::LogAudioManagerSettings (state); }
// The build state is read at the moment the panel closes and handed over, because the designer's
// audio cannot see the compile flag or the test mode itself.
void CMainInterface::PreferencesPanelClosed() { audio->PreferencesPanelClosed (IsBuildStateBusy()); }
// Covers both halves of a test run: the pending flag from the moment the build is queued, and the
// test mode once it is running.
bool CMainInterface::IsBuildStateBusy() { return bCompilePending || IsTestModeRunning(); }
bool CMainInterface::SetStoredAudioState (const juce::String& xmlText) { return audio->SetStoredAudioState (xmlText); }

//==============================================================================
// The test-mode road keeps the road's state, the pipe's ends and the
// test-mode states; these operations are its.

void CMainInterface::ToggleTestMode (bool debug) { testRoad->ToggleTestMode (debug); }
void CMainInterface::StartTestBuild (bool debug) { testRoad->StartTestBuild (debug); }
void CMainInterface::FinishRenderToModule (const juce::String& jarPath)
{
    // The source pane asks for no parse while the module file is written.
    const juce::ScopedValueSetter<bool> rendering (isRenderingModule, true);
    // The setter puts the previous value back on every way out of the function, an exception
    // included, so parsing cannot stay blocked after a failed render.
    testRoad->FinishRenderToModule (jarPath);
}
bool CMainInterface::LaunchTestClient (const juce::String& moduleFile) { return testRoad->LaunchTestClient (moduleFile); }
bool CMainInterface::LaunchTestModeModule (const juce::String& moduleFile) { return testRoad->LaunchTestModeModule (moduleFile); }
void CMainInterface::SendQuitToClient() { testRoad->SendQuitToClient(); }
void CMainInterface::StopTestMode() { testRoad->StopTestMode(); }
void CMainInterface::CheckTestClient() { testRoad->CheckTestClient(); }
void CMainInterface::CaptureTestModeState() { testRoad->CaptureTestModeState(); }
// Not owned, and null while no module is kept. ContinueBackgroundBuild destroys the module, so
// callers should ask again instead of storing the pointer.
CTestModeModule* CMainInterface::GetTestModeModule() { return inProcessTestModule.get(); }

void CMainInterface::QueueMessageFromClient (const juce::ValueTree& message) { testRoad->QueueMessageFromClient (message); }
void CMainInterface::QueueMessageFromMaster (const juce::ValueTree& message) { testRoad->QueueMessageFromMaster (message); }
void CMainInterface::DrainClientMessages() { testRoad->DrainClientMessages(); }
void CMainInterface::DrainMasterMessages() { testRoad->DrainMasterMessages(); }
void CMainInterface::HandleClientMessage (const juce::ValueTree& message) { testRoad->HandleClientMessage (message); }
void CMainInterface::HandleMasterMessage (const juce::ValueTree& message) { testRoad->HandleMasterMessage (message); }
void CMainInterface::SendMessageToPeer (const juce::ValueTree& message) { testRoad->SendMessageToPeer (message); }
void CMainInterface::BuildAudioSettingsMessage (juce::ValueTree& tree) { testRoad->BuildAudioSettingsMessage (tree); }
juce::ValueTree CMainInterface::BuildAllSettingsMessage() { return testRoad->BuildAllSettingsMessage(); }
void CMainInterface::SendHasLaunched() { testRoad->SendHasLaunched(); }

void CMainInterface::SaveTestModeStateToTree (juce::ValueTree& tree, bool profiling) { testRoad->SaveTestModeStateToTree (tree, profiling); }
void CMainInterface::LoadTestModeStateFromTree (juce::ValueTree& tree, bool profiling) { testRoad->LoadTestModeStateFromTree (tree, profiling); }
bool CMainInterface::HasTestModeSettings() { return testRoad->HasTestModeSettings(); }

//==============================================================================
// Preferences

juce::String CMainInterface::GetLastProjectsFolder()
{
    // A remembered folder that is gone is passed over but not forgotten, so one on a drive that
    // returns is used again. An empty text is not an absolute path and also leads to the work
    // folder.
    if (juce::File::isAbsolutePath (lastProjectsFolder) && juce::File (lastProjectsFolder).isDirectory())
        return lastProjectsFolder;
    return ProgramFolders::GetUserWorkFolder();
}

juce::Font CMainInterface::GetCodeEditorFont()
{
    // An empty typeface name means that the author chose none, and stands for the framework's
    // default monospaced font at the chosen height.
    if (codeEditorTypeface.isEmpty())
        return juce::Font (juce::Font::getDefaultMonospacedFontName(), codeEditorFontHeight, juce::Font::plain);
    return juce::Font (codeEditorTypeface, codeEditorFontHeight, juce::Font::plain);
}

// The source pane applies the indentation preferences to its editors (and,
// when asked, to the module source) before the preference is stored, so that
// it can compare with the value that was in force.
void CMainInterface::SetCodeEditorUsesTabs (bool usesTabs, bool convert)
{
    if (sourcePane != nullptr)
        sourcePane->SetCodeEditorUsesTabs (usesTabs, convert);
    bCodeEditorUsesTabs = usesTabs;
}

void CMainInterface::SetCodeEditorTabSize (int size, bool convert)
{
    // A size outside 1 to 9 is ignored, not clamped: 0 or 12 leaves both the editors and the
    // stored size as they were. The test comes before the source pane is told, so the two cannot
    // drift apart.
    if (size < 1 || size > 9)
        return;
    if (sourcePane != nullptr)
        sourcePane->SetCodeEditorTabSize (size, convert);
    codeEditorTabSize = size;
}

void CMainInterface::SetCodeEditorIndentClass (bool indent, bool reformat)
{
    if (sourcePane != nullptr)
        sourcePane->SetCodeEditorIndentClass (indent, reformat);
    bCodeEditorIndentClass = indent;
}

void CMainInterface::SetSelectionRectOpacity (float opacity)
{
    // Values outside 0 to 1 are dropped, so 1.5 keeps the old opacity and does not become 1.
    if (opacity < 0.0f || opacity > 1.0f)
        return;
    selectionRectOpacity = opacity;
    // The new opacity shows only after a repaint, and both the design panel and the controls are
    // asked for one. The panel is null for a role without a design pane.
    if (auto* panel = GetDesignPanel())
        panel->repaint();
    RepaintAllControls();
}

void CMainInterface::SetCompressionLevel (int level)
{
    // Accepts 0 to 9; any other level leaves the current one in force.
    if (level < 0 || level > 9)
        return;
    compressionLevel = level;
}

void CMainInterface::SetAutoUpdateApp (bool autoUpdate)
{
    // Like the switches below, this changes the value in memory and logs it as 1 or 0. Nothing is
    // written to the settings file here; that is left to a later save.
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
    // The flag changes at once, but whether the JVM has a debug agent was fixed when it started.
    // Switching auto-complete on in a running designer therefore does not add the agent to that
    // JVM.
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
