// The test-mode road: a command saves and builds the module, the built jar
// becomes a ".module" file, a second copy of the program starts as a test
// client over a private pipe and plays it; stopping from either side brings
// the client's cables, control settings and window state back.
//
// The designer never depends on the client behaving: a client that cannot
// start, never announces itself or dies mid-run leaves the designer idle
// with the project and its unsaved edits as they were.

#include "app/shell/CMainInterface.h"
#include "app/shell/CDebuggerEndpoints.h"
#include "services/TimeStampLogger.h"
#include "designer/module/CTestModeModule.h"
#include "designer/module/ModuleKeys.h"
#include "platform/ProgramFolders.h"
#include "runtime/rack/CabinetMgr.h"
#include "app/shell/CTrellaneCabinetManager.h"
#include "runtime/rack/CableMgr.h"

namespace
{
// How often the designer looks at a running test client.
constexpr int clientWatchIntervalMs = 250;

// Calls CheckTestClient on the message thread at each tick. It holds the controller by reference,
// so the controller must outlive it.
class CClientWatch : public juce::Timer
{
public:
    explicit CClientWatch (CMainInterface& c) : controller (c) {}
    void timerCallback() override { controller.CheckTestClient(); }

private:
    CMainInterface& controller;
};
} // namespace

//==============================================================================
void CMainInterface::ToggleTestMode (bool debug)
{
    // Phase 0 is a build in progress, 1 a test run and 2 the idle designer. A toggle during a
    // build is ignored, so that a second build is not queued on top of the first.
    if (testModePhase == 0)
        return;

    if (testModePhase == 1 || bTestClientRunning)
    {
        // The quit goes while the client still counts as running: StopTestMode
        // forgets it. Its answers arrive through the queue, after this.
        const bool quitClient = debuggerMaster != nullptr && ! IsAnyClient();
        testModePhase = 2;
        if (quitClient)
            SendQuitToClient();
        StopTestMode();
        // Undoes the AddListener call that FinishRenderToModule makes when it enters phase 1.
        if (outputPane != nullptr)
            JavaEngine::RemoveListener (this);
        if (quitClient)
        {
            OnDebuggingStopped();
            RebuildMenus();
        }
        return;
    }

    SaveBeforeBuild();
    road.debugRequested = debug;
    bTestModeDebugging = debug;
    // FinishRenderToModule goes on to testing only from phase 0, so the phase must be set before
    // the build is queued.
    testModePhase = 0;
    StartTestBuild (debug);
}

void CMainInterface::StartTestBuild (bool debug)
{
    // Without a source pane nothing can be compiled, and staying in phase 0 would block each later
    // toggle, so the phase goes back to 2.
    if (sourcePane == nullptr)
    {
        testModePhase = 2;
        RebuildMenus();
        return;
    }
    SaveBeforeBuild();
    bCompilePending = true;
    sourcePane->QueueCompile (debug, false);
}

//==============================================================================
void CMainInterface::FinishRenderToModule (const juce::String& jarPath)
{
    // Read once at the start, because StartBackgroundBuild clears the flag further down. A
    // background build writes nothing to the output pane and does not enter phase 1.
    const bool background = IsBackgroundBuild();
    auto show = [this, background] (const juce::String& text)
    {
        if (outputPane != nullptr && ! background)
            outputPane->AddOutputText (text);
    };
    // The failure exits all go through here. Only phase 0 turns back to 2, so a render that fails
    // in another phase leaves that phase as it is.
    auto fail = [this, &show]
    {
        show (juce::translate ("module creation error"));
        if (testModePhase == 0)
            testModePhase = 2;
        road.publishPending = false;
        RebuildMenus();
    };

    show (juce::translate ("creating module"));
    if (editableModule == nullptr || jarPath.isEmpty() || ! juce::File::isAbsolutePath (jarPath)
        || ! juce::File (jarPath).existsAsFile())
        return fail();

    // The class name becomes a file name, so a name that createLegalFileName would change is
    // refused: "Osc/2" comes back as "Osc2", which does not match.
    const auto className = editableModule->GetModuleTree()[ModuleKeys::className].toString();
    if (className.isEmpty() || juce::File::createLegalFileName (className) != className)
        return fail();

    // For a class Osc the result is Osc/Osc.module inside the user's work folder, or Osc.module
    // directly in the temporary folder.
    auto folder = road.renderToUserFolder ? juce::File (ProgramFolders::GetUserWorkFolder()).getChildFile (className)
                                          : juce::File (ProgramFolders::GetTempFolder());
    if (folder.getFullPathName().isEmpty() || (! folder.isDirectory() && ! folder.createDirectory()))
        return fail();

    const auto moduleFile = folder.getChildFile (className + ".module");
    moduleFilePath = moduleFile.getFullPathName();
    // The file of an earlier run goes first, so that a failed save can never
    // leave the client testing an old module.
    if (moduleFile.exists() && ! moduleFile.deleteFile())
        return fail();

    const bool backgroundObjects = editableModule->CountBackgroundObjects() > 0;
    LogLine ("FinishRenderToModule: need to update bg = " + juce::String (backgroundObjects ? "1" : "0"));
    if (backgroundObjects)
    {
        // The background image is updated for the module file while the controls are in test mode,
        // which is switched off again at once. The designer's own background comes back after the
        // save.
        editableModule->SetControlsTestMode (true);
        editableModule->UpdateCustomBackgroundImage (true, true);
        editableModule->SetControlsTestMode (false);
    }

    const bool saved = editableModule->SaveToTree (moduleFilePath, true) && moduleFile.existsAsFile();
    LogLine ("FinishRenderToModule: save complete");

    // Runs before saved is checked, so that the background is restored after a failed save too.
    if (backgroundObjects)
    {
        LogLine ("FinishRenderToModule: about to restore background");
        editableModule->UpdateCustomBackgroundImage (true, false);
    }

    if (! saved)
    {
        LogLine ("FinishRenderToModule: the module file could not be written");
        return fail();
    }
    show (juce::translate ("module created") + ": " + moduleFilePath);

    // Phase 1 is entered only from phase 0, by a foreground build with no publishing pending.
    // Other renders leave the phase unchanged once the file is written.
    if (testModePhase == 0 && ! road.publishPending && ! background)
    {
        testModePhase = 1;
        RebuildMenus();
        if (outputPane != nullptr)
        {
            outputPane->ClearOutput();
            JavaEngine::AddListener (this);
        }
        if (road.launchAfterRender)
            LaunchTestClient (moduleFilePath);
    }

    if (background)
    {
        // The module loaded from an earlier build goes first; StartBackgroundBuild then loads the
        // new one in its place.
        inProcessTestModule.reset();
        StartBackgroundBuild (true);
    }

    road.publishPending = false;
}

//==============================================================================
bool CMainInterface::LaunchTestClient (const juce::String& moduleFile)
{
    moduleFilePath = moduleFile;
    // Set before the start is attempted; if the start fails, StopTestMode clears it again.
    bTestClientRunning = true;
    SaveSettingsNow();

    debuggerMaster.reset();
    // The millisecond count goes into both the pipe name and the role argument, which ties the two
    // together: 123456 gives the argument NON_DEBUG_CLIENT123456 and a pipe named from the same
    // number.
    const auto number = juce::String ((juce::uint64) juce::Time::getMillisecondCounter());
    debuggerMaster = std::make_unique<CDebuggerMaster> (this, GetPipeNameFor (number));

    // When both a debugger and profiling are requested, the debugger wins.
    const juce::String roleArgument = juce::String (road.launchWithDebugger ? "DEBUG_CLIENT"
                                                    : road.profileRequested ? "PROFILE_CLIENT"
                                                                            : "NON_DEBUG_CLIENT")
                                      + number;
    childClientProcess.reset();
    childClientProcess = std::make_unique<juce::ChildProcess>();
    const auto executable = testClientExecutable.isNotEmpty()
                                ? testClientExecutable
                                : juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    // Nobody reads the client's output: it goes nowhere rather than filling
    // a pipe until the client blocks.
    const bool started = debuggerMaster->IsRunning() && childClientProcess->start (juce::StringArray { executable, roleArgument }, 0);
    road.profilingRun = road.profileRequested;
    road.lastClientProfiling = road.profileRequested;

    // The process is not even started when the pipe is not running, so either failure ends here
    // and takes the designer back to phase 2.
    if (! started)
    {
        LogLine ("LaunchTestClient: the test client could not be started");
        if (outputPane != nullptr)
            outputPane->AddOutputText (juce::translate ("testClient.startFailed"));
        testModePhase = 2;
        StopTestMode();
        return false;
    }

    LogLine ("Launched debugger Client");
    // The flag and the launch time are set before the timer starts, because CheckTestClient judges
    // the announcement timeout by them.
    bClientAnnounced = false;
    clientLaunchedAt = juce::Time::getMillisecondCounter();
    if (clientWatch == nullptr)
        clientWatch = std::make_unique<CClientWatch> (*this);
    clientWatch->startTimer (clientWatchIntervalMs);
    return true;
}

void CMainInterface::CheckTestClient()
{
    if (IsAnyClient() || ! bTestClientRunning)
    {
        if (clientWatch != nullptr)
            clientWatch->stopTimer();
        return;
    }

    // The ended process is tested before the pipe, since a process that ends also closes its end
    // of the pipe; the log then gives the process as the reason.
    if (childClientProcess != nullptr && ! childClientProcess->isRunning())
        OnTestClientLost ("the test client has ended");
    else if (debuggerMaster != nullptr && debuggerMaster->IsPeerLost())
        OnTestClientLost ("the pipe to the test client closed");
    else if (! bClientAnnounced
             && (int) (juce::Time::getMillisecondCounter() - clientLaunchedAt) > clientAnnounceTimeoutMs_)
    {
        // The process still runs here but has stayed silent, so it is killed before the run is
        // given up.
        if (childClientProcess != nullptr)
            childClientProcess->kill();
        OnTestClientLost ("the test client did not announce itself in time");
    }
}

void CMainInterface::OnTestClientLost (const juce::String& why)
{
    // What the client sent before it went (its settings, its quitting) is
    // handled first; a client that quit in order needs nothing more.
    DrainClientMessages();
    // If handling those messages already ended the run, the flag is cleared and the project is not
    // touched a second time.
    if (! bTestClientRunning)
        return;

    LogLine ("Test client lost: " + why);
    const bool silent = ! bClientAnnounced;
    // Nothing is written behind the author's back: the project keeps its
    // unsaved edits for the author to save.
    road.savedBeforeBuild = false;
    testModePhase = 2;
    if (bTestModeDebugging)
        OnDebuggingStopped();
    // With savedBeforeBuild cleared above, StopTestMode does not reach its SaveProject call.
    StopTestMode();
    if (outputPane != nullptr)
        outputPane->AddOutputText (juce::translate (silent ? "testClient.silent" : "testClient.lost"));
}

//==============================================================================
bool CMainInterface::LaunchTestModeModule (const juce::String& moduleFile)
{
    if (designPane == nullptr || ! designPane->LaunchTestModeModule (moduleFile))
    {
        testModePhase = 2;
        RebuildMenus();
        return false;
    }

    // The same choice as in CaptureTestModeState, so a profiling client gets back what a profiling
    // client left.
    auto& state = IsProfileClient() ? profilingTestModeState : testModeState;
    auto* cables = cabinetManager != nullptr ? cabinetManager->GetCableMgr() : nullptr;
    if (IsAnyClient() && cables != nullptr)
    {
        // The cabinet stays hidden while module state and cables are loaded; the client block
        // below shows it again once overlaps are resolved.
        cabinetManager->setVisible (false);
        LogLine ("Loading test-mode settings to cabinet mgr & modules");
        if (auto* tested = designPane->GetTestModeModuleComponent(); tested != nullptr && state.testModule.getNumChildren() + state.testModule.getNumProperties() > 0)
        {
            // RestoreState gets a copy, so whatever it does to the tree leaves the kept state as
            // it was.
            auto copy = state.testModule.createCopy();
            tested->RestoreState (copy);
        }
        if (state.testModeCables.getNumChildren() == 0)
            LogLine ("LaunchTestModeModule: no cable settings");
        else
        {
            cables->LoadCables (state.testModeCables, nullptr, false);
            LogLine ("LaunchTestModeModule: cable settings set");
        }
    }

    if (IsAnyClient())
    {
        if (cabinetManager != nullptr)
        {
            cabinetManager->ResolveModuleOverlaps();
            cabinetManager->setVisible (true);
        }
        bTestModuleLaunched = true;
        RebuildMenus();
        // Audio starts last, when the module's state and the cables are already in place.
        StartAudio();
    }

    designPane->resized();
    return true;
}

//==============================================================================
void CMainInterface::SendQuitToClient()
{
    if (debuggerMaster == nullptr || ! (IsDebugging() || bTestClientRunning))
        return;

    if (IsDebugging() && sourcePane != nullptr)
    {
        // Breakpoints and the debug command are dealt with while the session still exists; the
        // quit message goes to the client after them.
        sourcePane->ClearDebuggerBreakpoints();
        sourcePane->HandleDebugCommand (6000);
    }
    LogLine ("Sending dmcQuit");
    SendPipeCode (4, "module file");
    if (sourcePane != nullptr)
        sourcePane->sendActionMessage ("Repaint Me");
}

// Runs on both sides of the pipe: a client captures its state, a designer may save its project.
// The capture has to come before RemoveAllCables, or there would be no cables left to record.
void CMainInterface::StopTestMode()
{
    testModePhase = 2;
    bTestClientRunning = false;
    if (clientWatch != nullptr)
        clientWatch->stopTimer();

    if (cabinetManager != nullptr && cabinetManager->GetCableMgr() != nullptr)
    {
        // A designer whose run was a debugging one skips this block, so it neither captures nor
        // saves.
        if (IsAnyClient() || ! bTestModeDebugging)
        {
            if (IsAnyClient())
                CaptureTestModeState();
            else if (road.savedBeforeBuild && projectPath.isNotEmpty() && juce::File (projectPath).existsAsFile())
                SaveProject();
            road.savedBeforeBuild = false;
        }
        cabinetManager->GetCableMgr()->RemoveAllCables();
    }

    if (designPane != nullptr)
        designPane->SetTestMode (false);
    road.profilingRun = false;
    RebuildMenus();
}

//==============================================================================
void CMainInterface::CaptureTestModeState()
{
    auto* cables = cabinetManager != nullptr ? cabinetManager->GetCableMgr() : nullptr;
    if (cables == nullptr)
        return;

    // Both states are emptied but only the one for this kind of client is filled again. Without a
    // cable manager the method has already returned and both keep their old content.
    testModeState.ResetTestModeState();
    profilingTestModeState.ResetTestModeState();
    auto& state = IsProfileClient() ? profilingTestModeState : testModeState;
    cables->SaveCables (state.testModeCables);

    if (designPane != nullptr)
    {
        if (auto* tested = designPane->GetTestModeModuleComponent())
        {
            tested->SaveState (state.testModule);
            state.testModuleX = tested->getX();
        }
        if (auto* signals = designPane->GetTestSignalsModule())
        {
            signals->SaveState (state.testSignalsModule);
            state.testSignalsModuleX = signals->getX();
        }
    }
}

// Null while no background build is loaded. The next rebuild destroys the object, so the pointer
// must not be kept across builds.
CTestModeModule* CMainInterface::GetTestModeModule() { return inProcessTestModule.get(); }
