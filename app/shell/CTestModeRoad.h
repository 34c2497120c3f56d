#pragma once

#include "platform/JuceIncludes.h"
#include "app/shell/CTestClientProcess.h"
#include "app/shell/TTestModeState.h"

#include <jni.h>

class CDebuggerMaster;
class CDebuggerClient;
class CDesignerAudio;
class CEditableModule;
class CGuiDesignerPanel;
class CTrellaneCabinetManager;
class CGlobalsServer;

// The test-mode road: a command saves and builds the module, the built jar
// becomes a ".module" file, a second copy of the program starts as a test
// client over a private pipe and plays it; stopping from either side brings
// the client's cables, control settings and window state back. The same
// object runs on both sides: the designer holds the pipe's master end and
// the client process, a test client the client end.
//
// It keeps the road's state, both ends of the pipe with the queue of what
// arrives through them, and the two test-mode states (ordinary and
// profiling runs). What it needs of the program around it comes through
// Host. Message thread, except the two Queue members.
class CTestModeRoad
{
public:
    // What the road asks of the program around it. The controller answers in
    // the program; tests give a stand-in. Message thread.
    class Host
    {
    public:
        virtual ~Host() = default;

        // The process's role, fixed for its life.
        virtual bool IsAnyClient() = 0;
        virtual bool IsDebugClient() = 0;
        virtual bool IsProfileClient() = 0;

        // Posts a string action message to the controller (any thread).
        virtual void PostAction (const juce::String& message) = 0;
        virtual void RebuildMenus() = 0;

        // The output pane's log; nothing without the pane.
        virtual void ShowOutput (const juce::String& text) = 0;
        // Empties the log and lets the Java engine's lines reach it.
        virtual void ClearOutputAndListenToEngine() = 0;
        virtual void StopListeningToEngine() = 0;
        // A line the test client's engine sent, while forwarding is on.
        virtual void ShowClientLogLine (const juce::String& line) = 0;
        virtual bool IsLogForwardingOn() = 0;

        // The build: false without a source pane to build with.
        virtual bool CanBuild() = 0;
        virtual bool SaveBeforeBuild() = 0;
        virtual void QueueTestBuild (bool debug) = 0;
        virtual bool IsBackgroundBuild() = 0;
        // The in-process module of the last background build goes and the
        // next background build starts.
        virtual void ContinueBackgroundBuild() = 0;
        // The compile folder of the build that the module file now holds goes.
        virtual void DeleteCompileFolder() = 0;
        // Hands the module file written for publishing on to be published.
        virtual void PublishModuleFile (const juce::String& path) = 0;

        // The module under design; null in a test client.
        virtual CEditableModule* GetEditableModule() = 0;
        virtual juce::String GetModulePackageName() = 0;
        // Takes the products of the package out of the test client's module
        // menus; the number taken out.
        virtual int RemoveExtraModules (const juce::String& packageName) = 0;
        virtual juce::Uuid GetTestModeModuleUUID() = 0;
        virtual juce::String GetProjectPath() = 0;
        // Saves to the project's file, unasked: a file changed on disk since
        // the designer read or wrote it is left as it is, and the author told.
        virtual void SaveProject() = 0;
        // What a test client gave back changed the project: the author is
        // asked to save it (and may), as after an edit.
        virtual void MarkProjectModified() = 0;
        // An account is logged in: only then do the test rack's extra cabinets come back.
        virtual bool IsUserLoggedIn() = 0;
        virtual void SaveSettingsNow() = 0;
        virtual bool UsesOpenGL() = 0;

        // The debugger: whether it is attached to the client's virtual
        // machine, its stop, the debuggee's release before the client quits
        // (breakpoints cleared, resumed) and the port the client announced.
        virtual bool IsDebugging() = 0;
        virtual void OnDebuggingStopped() = 0;
        virtual void ReleaseDebuggee() = 0;
        virtual void RepaintSource() = 0;
        virtual void UseClientDebuggerPort (int port) = 0;
        virtual int GetDebuggerPort() = 0;

        // The rack and the design pane that the module under test plays in;
        // null where the process has none.
        virtual CGuiDesignerPanel* GetDesignPanel() = 0;
        virtual CTrellaneCabinetManager* GetCabinetManager() = 0;
        virtual CDesignerAudio* GetDesignerAudio() = 0;
        virtual void StartAudio() = 0;
        virtual void SetPolyphony (int voices) = 0;
        // Test client: opens the tempo window (as the tempo command does).
        virtual void ShowTempoWindow() = 0;
        virtual void ReleaseUnusedClassLoaders() = 0;
        // The window a test client restores the designer's state into; null before it stands.
        virtual juce::ResizableWindow* GetMainWindow() = 0;
    };

    // The flags that the build and run commands set.
    struct TRoadFlags
    {
        bool debugRequested = false, renderToUserFolder = false, launchAfterRender = false,
             launchWithDebugger = false, profileRequested = false, publishPending = false,
             savedBeforeBuild = false, askedToSave = false, publishWaitingForLogin = false,
             renderPending = false, profilingRun = false,
             // The last client was a profiling client: its answers (codes 3
             // and 16) arrive after the designer's own stop has cleared
             // profilingRun, and still belong to the profiling copy.
             lastClientProfiling = false;
    };

    // `services` is handed to the test-mode states (their current polyphony);
    // it may be null. The host outlives this object.
    CTestModeRoad (Host& host, CGlobalsServer* services);
    ~CTestModeRoad();

    //==============================================================================
    // The road: build, render, launch, stop.
    void ToggleTestMode (bool debug);
    void StartTestBuild (bool debug);
    // Writes the module file from the built jar and goes on with the road.
    void FinishRenderToModule (const juce::String& jarPath);
    // Starts a test client over a fresh pipe; false (and the road idle) when
    // it could not be started. While the client of an earlier run is still
    // ending, the start waits for its end (and says so) instead: two clients
    // never run at once.
    bool LaunchTestClient (const juce::String& moduleFile);
    // Test client: the module under test and the saved state into the rack.
    bool LaunchTestModeModule (const juce::String& moduleFile);
    // Debugging client: the module's Java code may stop at a breakpoint as
    // soon as it runs, on the message thread, and the window cannot paint
    // again until the author resumes. The rack, with the test-signal module,
    // is shown and painted first; the module is launched once that paint has
    // reached the display, or after a second without one.
    void LaunchWhenRackIsOnScreen (const juce::String& moduleFile);
    void SendQuitToClient();
    void StopTestMode();
    // The designer notices a test client that died or never announced itself,
    // ends a stopped client that does not quit, collects an ended one and
    // starts a run that waited for it.
    void CheckTestClient();
    // Test client: fills the current copy from the test rack.
    void CaptureTestModeState();

    // How long a started client may take to announce itself.
    static constexpr int clientAnnounceTimeoutMs = 60000;
    void SetClientAnnounceTimeoutForTest (int ms) noexcept { announceTimeoutMs = ms; }
    // A stopped client has this long to quit before it is asked to end
    // (SIGTERM), and then this long again before it is killed (SIGKILL).
    static constexpr int clientQuitLimitMs = 5000;
    static constexpr int clientTerminateLimitMs = 3000;
    // A run that waits for the previous client gives up this long after
    // that client was killed.
    static constexpr int clientKillLimitMs = 3000;
    void SetClientEndLimitsForTest (int quitMs, int terminateMs) noexcept { quitLimitMs = quitMs; terminateLimitMs = terminateMs; }
    // The program a test client is started with; tests may put one of theirs first.
    void SetTestClientExecutableForTest (const juce::String& path) { testClientExecutable = path; }

    //==============================================================================
    // The pipe.
    // "ombrix trellane debugger pipe" followed by the number when there is one.
    static juce::String GetPipeNameFor (const juce::String& pipeNumber);
    // Test client: opens its end of the designer's pipe; false when it could not.
    bool OpenClientEnd (const juce::String& pipeName);
    bool IsPipeToDesignerOpen() const;
    // Pipe reader thread: a copy is queued and the drain is posted.
    void QueueMessageFromClient (const juce::ValueTree& message);
    void QueueMessageFromMaster (const juce::ValueTree& message);
    void DrainClientMessages();
    void DrainMasterMessages();
    void HandleClientMessage (const juce::ValueTree& message);
    void HandleMasterMessage (const juce::ValueTree& message);
    // Through the client's end (test client); nothing without it.
    void SendMessageToPeer (const juce::ValueTree& message);
    // Through the master end (designer); false without it or when it fails.
    bool SendToClient (const juce::ValueTree& message);
    // A message of the code alone, through whichever end this process holds.
    void SendPipeCode (int code, const juce::String& typeName);
    void BuildAudioSettingsMessage (juce::ValueTree& tree);
    // Code 1 with its children, as the designer sends it to a client that announced itself.
    juce::ValueTree BuildAllSettingsMessage();
    // Test client: announces itself once its window stands.
    void SendHasLaunched();
    // The pipe ends close and the client process is waited for (up to 2 s),
    // then asked to end and killed when it does not; it is collected.
    void CloseAll();

    // A name of dot-separated Java identifiers, none a keyword.
    static bool IsJavaPackageName (const juce::String& name);
    // A ".module" file inside the program's temporary folder or the user's work folder.
    static bool IsAcceptableModuleFile (const juce::File& file);

    //==============================================================================
    // The test-mode states.
    TTestModeState& GetTestModeState() noexcept { return testModeState; }
    TTestModeState& GetProfilingTestModeState() noexcept { return profilingTestModeState; }
    // The copy a test client uses: the profiling one in a profiling client.
    TTestModeState& GetClientTestModeState();
    void SaveTestModeStateToTree (juce::ValueTree& tree, bool profiling);
    void LoadTestModeStateFromTree (juce::ValueTree& tree, bool profiling);
    bool HasTestModeSettings() const;
    void ResetTestModeStates();

    //==============================================================================
    // The road's state.
    int GetTestModePhase() const noexcept { return testModePhase; }
    void SetTestModePhase (int phase) noexcept { testModePhase = phase; }
    bool IsTestModeDebugging() const noexcept { return bTestModeDebugging; }
    bool IsTestClientRunning() const noexcept { return bTestClientRunning; }
    bool IsTestModuleLaunched() const noexcept { return bTestModuleLaunched; }
    void SetTestModuleLaunchedForTest (bool launched) noexcept { bTestModuleLaunched = launched; }
    // The debugger command's stop without a running test.
    void ForgetTestClient();
    TRoadFlags& Flags() noexcept { return flags; }
    const juce::String& GetModuleFilePath() const noexcept { return moduleFilePath; }
    const juce::String& GetTestPackageName() const noexcept { return testPackageName; }
    const juce::Uuid& GetReceivedModuleId() const noexcept { return receivedModuleId; }
    double GetTempo() const noexcept { return tempo; }
    // Keeps the tempo; in a test client whose test-signal module is running
    // also hands it to that module's Java side and to the current test-mode
    // state copy.
    void SetTempo (double beatsPerMinute);
    bool HasManufacturers() const noexcept { return bHasManufacturers; }
    // The author's accounts as the designer sent them: "manufacturer<n>"
    // children with "id", "companyName", "slug" and "companyWebsite".
    const juce::ValueTree& GetReceivedManufacturers() const noexcept { return manufacturers; }
    CDebuggerMaster* GetDebuggerMaster() const noexcept { return debuggerMaster.get(); }
    CDebuggerClient* GetDebuggerClient() const noexcept { return debuggerClient.get(); }
    // The client process of the last run while it lives or is not yet collected; null otherwise.
    CTestClientProcess* GetTestClientProcess() const noexcept { return childClientProcess.get(); }
    // A run is waiting for the previous client to end before it starts its own.
    bool IsLaunchWaitingForClientEnd() const noexcept { return bLaunchWaiting; }

private:
    bool TakeInboundMessage (juce::ValueTree& message);
    void HandleSettingsChild (const juce::ValueTree& child);
    void ApplyAudioSettingsMessage (const juce::ValueTree& child);
    void OnTestClientLost (const juce::String& why);
    // The stopped client's ending: starts the clock once, then asks, kills
    // and collects as the limits run out; a run that waited starts.
    void BeginEndingClient();
    void ContinueEndingClient();
    void StartClientWatch();
    // Test client: the saved state of the test rack into its modules and cabinets.
    void RestoreTestRack (TTestModeState& state, CGuiDesignerPanel& designPane, CTrellaneCabinetManager& rack);
    void LaunchAfterRackPaint (const juce::String& moduleFile, int waitedMs);
    // Test client: finds the test-signal module's Java tempo method and applies the tempo.
    void ApplyTempoToTestSignals();
    // The step of a written module file that publishing fills.
    void PublishRenderedModule (CEditableModule& module, bool backgroundObjects);

    Host& host;

    int testModePhase = 2;
    bool bTestModeDebugging = false;
    bool bTestClientRunning = false;
    bool bTestModuleLaunched = false;
    TRoadFlags flags;
    juce::String moduleFilePath, testPackageName, testClientExecutable;
    juce::Uuid receivedModuleId { juce::Uuid::null() };
    double tempo = 120.0;
    // The Java "SetTempo" of the test-signal module it was looked up on: a
    // method id is only good for that module's class.
    jmethodID setTempoMethod = nullptr;
    juce::Component::SafePointer<juce::Component> setTempoModule;
    juce::ValueTree manufacturers { "manufacturers" };
    bool bHasManufacturers = false;

    // Notes the first paint of the client's window before its module is
    // launched (LaunchWhenRackIsOnScreen); there only while it waits.
    std::unique_ptr<juce::Component> rackPaintWitness;

    // The pipe's ends: the designer's master end, a test client's own end.
    std::unique_ptr<CDebuggerMaster> debuggerMaster;
    std::unique_ptr<CDebuggerClient> debuggerClient;
    // What the ends' reader threads hand over, until the message thread drains it.
    juce::Array<juce::ValueTree> inboundMessages;
    juce::CriticalSection inboundLock;

    // The running test client, and the watch over it.
    std::unique_ptr<CTestClientProcess> childClientProcess;
    // How far the ending of a stopped client has gone, and since when.
    enum class TClientEnding { none, quitAsked, terminated, killed };
    TClientEnding clientEnding = TClientEnding::none;
    juce::uint32 clientEndingSince = 0;
    int quitLimitMs = clientQuitLimitMs, terminateLimitMs = clientTerminateLimitMs;
    // A launch that waits for the previous client's end.
    bool bLaunchWaiting = false;
    bool bClientAnnounced = false;
    juce::uint32 clientLaunchedAt = 0;
    int announceTimeoutMs = clientAnnounceTimeoutMs;
    std::unique_ptr<juce::Timer> clientWatch;

    // Test-mode states for ordinary and profiling runs.
    TTestModeState testModeState;
    TTestModeState profilingTestModeState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CTestModeRoad)
};
