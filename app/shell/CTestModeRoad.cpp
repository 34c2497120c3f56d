// The test-mode road and the messages between the designer and its test
// client: the inbound queue that the pipe's reader threads fill, the two
// dispatchers that the message thread runs, and the designer's settings
// message (code 1).
//
// The designer never depends on the client behaving: a client that cannot
// start, never announces itself or dies mid-run leaves the designer idle
// with the project and its unsaved edits as they were. What the peer sends
// is checked before it is acted on: child messages without a command are
// skipped, the module file must lie in the program's temporary folder or the
// user's work folder, the package must be a Java package name, and a window
// state must be one the screens can hold.

#include "app/shell/CTestModeRoad.h"
#include "platform/PlatformFolders.h"
#include "app/shell/CDebuggerEndpoints.h"
#include "app/shell/CDesignerAudio.h"
#include "app/shell/CMainWindow.h"
#include "app/shell/CTrellaneCabinetManager.h"
#include "platform/TranslationTable.h"
#include "services/TimeStampLogger.h"
#include "platform/XmlInputCheck.h"
#include "debugger/PipeWire.h"
#include "designer/module/CEditableModule.h"
#include "designer/module/CGuiDesignerPanel.h"
#include "designer/module/CTestSignalsModule.h"
#include "designer/module/CTestModeModule.h"
#include "designer/module/ModuleKeys.h"
#include "platform/ProgramFolders.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/JavaModule.h"
#include "runtime/rack/CableMgr.h"
#include "ui/helpers/JavaKeywords.h"
#include "web/OmbrixWeb.h"

namespace
{
// How often the designer looks at a running test client.
constexpr int clientWatchIntervalMs = 250;

// Calls CheckTestClient on the message thread at each tick. It holds a plain reference to the
// road, so the road must own it and drop it before its own members go, which is why CloseAll
// resets the watch first.
class CClientWatch : public juce::Timer
{
public:
    explicit CClientWatch (CTestModeRoad& r) : road (r) {}
    void timerCallback() override { road.CheckTestClient(); }

private:
    CTestModeRoad& road;
};

// The channel's own check; the children of a settings message are read here
// with the same rule.
juce::String ReadCommandName (const juce::ValueTree& message, int& code)
{
    // An empty answer means the message was accepted. On a refusal `code` keeps the caller's
    // value, and callers start it at 0, which is itself a valid code (the module file among the
    // settings children), so the reason must be tested before the code is used.
    auto why = PipeWire::CheckApplicationMessage (message);
    if (why.isEmpty())
        code = (int) message.getProperty ("commandName");
    return why;
}
} // namespace

//==============================================================================
CTestModeRoad::CTestModeRoad (Host& roadHost, CGlobalsServer* services)
    : host (roadHost), testModeState (services), profilingTestModeState (services)
{
}

CTestModeRoad::~CTestModeRoad()
{
    CloseAll();
}

// Ends everything the road started, and may be called again: each pointer is reset, and without a
// child process it returns early. It blocks the message thread while it waits for the client,
// which is acceptable at shutdown but not during a session, where the watch does the same work
// tick by tick.
void CTestModeRoad::CloseAll()
{
    // The readers stop with their ends, before anything they hand over to goes.
    clientWatch.reset();
    debuggerClient.reset();
    debuggerMaster.reset();
    bLaunchWaiting = false;
    if (childClientProcess == nullptr)
        return;

    // The designer goes: a client that does not follow is not left spinning.
    auto& client = *childClientProcess;
    // The three waits add up: 2000 ms for the client to leave by itself, then terminateLimitMs
    // after SIGTERM, then clientKillLimitMs after SIGKILL. A client that has ended already passes
    // the first wait at once.
    if (! client.WaitForEnd (2000))
    {
        LogLine ("CloseAll: the test client " + juce::String (client.GetProcessId()) + " did not quit, asking it to end (SIGTERM)");
        client.AskToEnd();
        if (! client.WaitForEnd (terminateLimitMs))
        {
            LogLine ("CloseAll: the test client " + juce::String (client.GetProcessId()) + " did not end, killing it (SIGKILL)");
            client.Kill();
            client.WaitForEnd (clientKillLimitMs);
        }
    }
    childClientProcess.reset();
    clientEnding = TClientEnding::none;
}

//==============================================================================
void CTestModeRoad::ToggleTestMode (bool debug)
{
    // Phase 0 is a build in progress, 1 a test run, 2 idle. During a build the command does
    // nothing; the build's own end, in FinishRenderToModule or StartTestBuild, has to move the
    // phase on, or the command would stay dead.
    JUCE_ASSERT_MESSAGE_THREAD
    if (testModePhase == 0)
        return;

    if (testModePhase == 1 || bTestClientRunning)
    {
        // The quit goes while the client still counts as running: StopTestMode
        // forgets it. Its answers arrive through the queue, after this.
        const bool quitClient = debuggerMaster != nullptr && ! host.IsAnyClient();
        testModePhase = 2;
        if (quitClient)
            SendQuitToClient();
        StopTestMode();
        // Undoes the ClearOutputAndListenToEngine that FinishRenderToModule made when it entered
        // phase 1.
        host.StopListeningToEngine();
        if (quitClient)
        {
            host.OnDebuggingStopped();
            host.RebuildMenus();
        }
        return;
    }

    host.SaveBeforeBuild();
    // The run the author asks for now wins over a publish still waiting for
    // its log-in: its build ends in a test client, not in the publish dialog.
    flags.publishPending = false;
    flags.publishWaitingForLogin = false;
    flags.debugRequested = debug;
    bTestModeDebugging = debug;
    // Set before the build is queued: FinishRenderToModule takes phase 0, with no publish pending
    // and no background build, as the sign that a test run is wanted.
    testModePhase = 0;
    StartTestBuild (debug);
}

void CTestModeRoad::StartTestBuild (bool debug)
{
    // A refused build must put the phase back to idle here, since no FinishRenderToModule will
    // follow to do it and ToggleTestMode ignores calls in phase 0.
    if (! host.CanBuild())
    {
        testModePhase = 2;
        host.RebuildMenus();
        return;
    }
    host.SaveBeforeBuild();
    host.QueueTestBuild (debug);
}

//==============================================================================
void CTestModeRoad::FinishRenderToModule (const juce::String& jarPath)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const bool background = host.IsBackgroundBuild();
    auto show = [this, background] (const juce::String& text)
    {
        if (! background)
            host.ShowOutput (text);
    };
    // The shared way out of a failed render. The phase is changed only from 0, so that a failing
    // build cannot end a test run that is already going, and a waiting publish is dropped because
    // there is no new module file to publish.
    auto fail = [this, &show]
    {
        show (Translate ("module creation error"));
        if (testModePhase == 0)
            testModePhase = 2;
        flags.publishPending = false;
        host.RebuildMenus();
    };

    show (Translate ("creating module"));
    auto* module = host.GetEditableModule();
    // The absolute-path test comes before a juce::File is made from the text, because juce::File
    // expects a full path. A missing module, an empty path and a jar that is not there all end in
    // the same failure.
    if (module == nullptr || jarPath.isEmpty() || ! juce::File::isAbsolutePath (jarPath)
        || ! juce::File (jarPath).existsAsFile())
        return fail();

    const auto className = module->GetModuleTree()[ModuleKeys::className].toString();
    // The class name becomes the name of a file and, in the work folder, of a sub-folder. A name
    // that createLegalFileName would alter is refused: "My/Synth" would turn into "MySynth", which
    // no longer equals it, so it cannot reach into another folder.
    if (className.isEmpty() || juce::File::createLegalFileName (className) != className)
        return fail();

    // The temporary folder answered is this user's alone, so the client
    // loads the very file written here.
    const auto temp = ProgramFolders::GetTempFolder();
    // A render for the user goes to a sub-folder named after the class, any other one to the
    // temporary folder. A temporary folder that is not given as a full path yields an empty File,
    // which the next check turns into a failure.
    auto folder = flags.renderToUserFolder ? PlatformFolders::ChildOf (ProgramFolders::GetUserWorkFolder(), className)
                                           : juce::File::isAbsolutePath (temp) ? juce::File (temp) : juce::File();
    if (folder == juce::File() || (! folder.isDirectory() && ! folder.createDirectory()))
        return fail();

    const auto moduleFile = folder.getChildFile (className + ".module");
    // Kept in the member because it outlives this method: a postponed launch starts from it, and
    // BuildAllSettingsMessage sends it to the client.
    moduleFilePath = moduleFile.getFullPathName();
    // The file of an earlier run goes first, so that a failed save can never
    // leave the client testing an old module.
    if (moduleFile.exists() && ! moduleFile.deleteFile())
        return fail();

    // Background objects are drawn into the background picture for the saved file and taken out
    // again after the save. The controls are in test mode just while that picture is made, so the
    // author's panel goes back to its editing state.
    const bool backgroundObjects = module->CountBackgroundObjects() > 0;
    LogLine ("FinishRenderToModule: need to update bg = " + juce::String (backgroundObjects ? "1" : "0"));
    if (backgroundObjects)
    {
        module->SetControlsTestMode (true);
        module->UpdateCustomBackgroundImage (true, true);
        module->SetControlsTestMode (false);
    }

    // The save's own answer is not enough: the file must also be there, since its path is about to
    // be handed to another process.
    const bool saved = module->SaveToTree (moduleFilePath, true) && moduleFile.existsAsFile();
    LogLine ("FinishRenderToModule: save complete");

    // Runs before the result of the save is looked at, so that a failed save also gives the
    // author's panel its ordinary background back.
    if (backgroundObjects)
    {
        LogLine ("FinishRenderToModule: about to restore background");
        module->UpdateCustomBackgroundImage (true, false);
    }

    if (! saved)
    {
        LogLine ("FinishRenderToModule: the module file could not be written");
        return fail();
    }
    show (Translate ("module created") + ": " + moduleFilePath);
    // What was built there now lives in the module file.
    host.DeleteCompileFolder();

    if (testModePhase == 0 && ! flags.publishPending && ! background)
    {
        // The phase moves to 1 before the launch because LaunchTestClient sets it to 2 when the
        // start fails. In the other order a failed start would be overwritten and the designer
        // would show a run that does not exist.
        testModePhase = 1;
        host.RebuildMenus();
        host.ClearOutputAndListenToEngine();
        if (flags.launchAfterRender)
            LaunchTestClient (moduleFilePath);
    }

    if (flags.publishPending)
        PublishRenderedModule (*module, backgroundObjects);

    if (background)
        host.ContinueBackgroundBuild();

    flags.publishPending = false;
    // A test run's build that started no client leaves the designer idle,
    // never at "Building..." with no command that ends it.
    if (testModePhase == 0 && ! background)
    {
        testModePhase = 2;
        host.RebuildMenus();
    }
}

void CTestModeRoad::PublishRenderedModule (CEditableModule& module, bool backgroundObjects)
{
    // Cleared before the hand-over, so the request is used up whatever PublishModuleFile does. The
    // baked background has to be made a second time here because FinishRenderToModule restored the
    // ordinary one straight after saving.
    flags.publishPending = false;
    // The panel's picture that goes with the module shows its background
    // objects baked in, as the module file does.
    if (backgroundObjects)
    {
        module.SetControlsTestMode (true);
        module.UpdateCustomBackgroundImage (true, true);
        module.SetControlsTestMode (false);
    }
    host.PublishModuleFile (moduleFilePath);
    if (backgroundObjects)
        module.UpdateCustomBackgroundImage (true, false);
}

//==============================================================================
bool CTestModeRoad::LaunchTestClient (const juce::String& moduleFile)
{
    // True means started or postponed, not that a client is running: with the previous client
    // still ending, the launch is remembered in bLaunchWaiting and ContinueEndingClient calls this
    // method again. False means the run was already wound up here through StopTestMode.
    JUCE_ASSERT_MESSAGE_THREAD
    moduleFilePath = moduleFile;
    bLaunchWaiting = false;

    // The client of the previous run is still ending: the new one starts
    // once it has gone (the watch ends it within its limits).
    if (childClientProcess != nullptr && childClientProcess->IsRunning())
    {
        LogLine ("LaunchTestClient: waiting for the previous test client " + juce::String (childClientProcess->GetProcessId()) + " to end");
        host.ShowOutput (Translate ("testClient.waiting"));
        bLaunchWaiting = true;
        // Does nothing when the old client is already being ended, so asking for a new run cannot
        // lengthen the time limits that client is under.
        BeginEndingClient();
        StartClientWatch();
        return true;
    }

    bTestClientRunning = true;
    host.SaveSettingsNow();

    // The old pipe end goes before a new one is made. The millisecond counter gives each run its
    // own pipe: with a counter of 123456 the pipe is "ombrix trellane debugger pipe123456" and the
    // client's argument "NON_DEBUG_CLIENT123456", so that both sides share the number.
    debuggerMaster.reset();
    const auto number = juce::String ((juce::uint64) juce::Time::getMillisecondCounter());
    // The callback comes from the pipe's reader thread, so it does no more than queue the message;
    // handling it is left to DrainClientMessages on the message thread.
    debuggerMaster = std::make_unique<CDebuggerMaster> (GetPipeNameFor (number),
                                                        [this] (const juce::ValueTree& message) { QueueMessageFromClient (message); });

    // Debugging is tested first and so wins when a profile was requested as well.
    const juce::String roleArgument = juce::String (flags.launchWithDebugger ? "DEBUG_CLIENT"
                                                    : flags.profileRequested ? "PROFILE_CLIENT"
                                                                             : "NON_DEBUG_CLIENT")
                                      + number;
    childClientProcess = std::make_unique<CTestClientProcess>();
    clientEnding = TClientEnding::none;
    const auto executable = testClientExecutable.isNotEmpty()
                                ? testClientExecutable
                                : PlatformFolders::GetExecutableFile().getFullPathName();
    // The pipe is tested first, and with no running pipe end the process is not started at all:
    // such a client could not announce itself or be told to quit.
    const bool started = debuggerMaster->IsRunning() && childClientProcess->Start (juce::StringArray { executable, roleArgument });
    // Two flags for one value, because they live for different times. StopTestMode clears
    // profilingRun, while lastClientProfiling stays, so that settings and window state arriving
    // after the stop are still filed under the right kind of run.
    flags.profilingRun = flags.profileRequested;
    flags.lastClientProfiling = flags.profileRequested;

    if (! started)
    {
        LogLine ("LaunchTestClient: the test client could not be started");
        // Without a folder of the author's own for the pipe no run can start
        // until the author clears the way: the output says which folders
        // stand in it and why, one line each.
        const auto& folderProblems = debuggerMaster->GetPipe().GetFolderProblems();
        host.ShowOutput (Translate (folderProblems.isEmpty() ? "testClient.startFailed" : "testClient.noPipeFolder"));
        for (const auto& problem : folderProblems)
            host.ShowOutput ("    " + problem);
        // StopTestMode also starts the watch on the process object that did not start. Its
        // IsRunning is false, so the next tick drops the object and then stops the timer.
        testModePhase = 2;
        StopTestMode();
        return false;
    }

    LogLine ("Launched debugger Client");
    // Both values start the announcement limit in CheckTestClient: until the client's message with
    // code 6 sets the flag, the time since clientLaunchedAt is held against announceTimeoutMs.
    bClientAnnounced = false;
    clientLaunchedAt = juce::Time::getMillisecondCounter();
    StartClientWatch();
    return true;
}

// Starting a running juce::Timer begins its interval anew, so a timer that runs is left alone;
// otherwise frequent calls could keep pushing the next check away.
void CTestModeRoad::StartClientWatch()
{
    if (clientWatch == nullptr)
        clientWatch = std::make_unique<CClientWatch> (*this);
    if (! clientWatch->isTimerRunning())
        clientWatch->startTimer (clientWatchIntervalMs);
}

// The heartbeat of the designer's side, run four times a second. It first decides whether the
// running client is lost, then moves a client that should go one step towards its end, and last
// stops itself when nothing is left to watch.
void CTestModeRoad::CheckTestClient()
{
    if (host.IsAnyClient())
    {
        if (clientWatch != nullptr)
            clientWatch->stopTimer();
        return;
    }

    // The surest sign is tested first: an ended process, then a closed pipe, then silence. The
    // elapsed time is an unsigned difference and so survives the counter's wrap: launched at
    // 4294967000 and read at 704 gives 1000 ms.
    if (bTestClientRunning)
    {
        if (childClientProcess != nullptr && ! childClientProcess->IsRunning())
            OnTestClientLost ("the test client has ended");
        else if (debuggerMaster != nullptr && debuggerMaster->IsPeerLost())
            OnTestClientLost ("the pipe to the test client closed");
        else if (! bClientAnnounced
                 && (int) (juce::Time::getMillisecondCounter() - clientLaunchedAt) > announceTimeoutMs)
        {
            // A client that has said nothing is killed without being asked first. OnTestClientLost
            // then ends the run, and the process is collected by ContinueEndingClient like any
            // other.
            if (childClientProcess != nullptr)
                childClientProcess->Kill();
            OnTestClientLost ("the test client did not announce itself in time");
        }
    }

    // Tested afresh instead of with an else, because OnTestClientLost may just have cleared the
    // flag; the ending then begins in this same tick.
    if (! bTestClientRunning)
        ContinueEndingClient();

    // The timer has to outlast the run: it goes on while a process is still to be collected or a
    // launch is waiting for one to end.
    if (! bTestClientRunning && ! bLaunchWaiting && childClientProcess == nullptr && clientWatch != nullptr)
        clientWatch->stopTimer();
}

// Starts the clock for a client that should go, and sends nothing itself; the quit message is
// SendQuitToClient's. The test for `none` lets several callers ask for the end without restarting
// a limit that is already running.
void CTestModeRoad::BeginEndingClient()
{
    if (host.IsAnyClient() || childClientProcess == nullptr || clientEnding != TClientEnding::none)
        return;
    clientEnding = TClientEnding::quitAsked;
    clientEndingSince = juce::Time::getMillisecondCounter();
    StartClientWatch();
}

// One step per tick through the stages quitAsked, terminated and killed. Each stage sets
// clientEndingSince anew, so the limits follow one another, and a limit is noticed up to one watch
// interval late.
void CTestModeRoad::ContinueEndingClient()
{
    if (childClientProcess == nullptr)
        return;

    auto& client = *childClientProcess;
    const auto id = juce::String (client.GetProcessId());
    if (! client.IsRunning())
    {
        // Collected: no defunct process stays behind. Forced endings are
        // named once, when they are over.
        if (clientEnding == TClientEnding::terminated || clientEnding == TClientEnding::killed)
        {
            const bool killed = clientEnding == TClientEnding::killed;
            LogLine ("Test client " + id + (killed ? " was killed" : " ended when asked"));
            host.ShowOutput (Translate (killed ? "testClient.killed" : "testClient.terminated"));
        }
        // The reference `client` is dead from here on, hence the id copied earlier and the return
        // below. A waiting launch comes after the reset and makes a fresh process object of its
        // own.
        childClientProcess.reset();
        clientEnding = TClientEnding::none;
        if (bLaunchWaiting)
            LaunchTestClient (moduleFilePath);
        return;
    }

    // Makes sure clientEndingSince is set before it is read, also for a client whose ending nobody
    // has begun yet; for one already being ended it changes nothing.
    BeginEndingClient();
    const int elapsed = (int) (juce::Time::getMillisecondCounter() - clientEndingSince);
    if (clientEnding == TClientEnding::quitAsked && elapsed >= quitLimitMs)
    {
        LogLine ("Test client " + id + " did not quit within " + juce::String (quitLimitMs) + " ms, asking it to end (SIGTERM)");
        client.AskToEnd();
        clientEnding = TClientEnding::terminated;
        clientEndingSince = juce::Time::getMillisecondCounter();
    }
    else if (clientEnding == TClientEnding::terminated && elapsed >= terminateLimitMs)
    {
        LogLine ("Test client " + id + " did not end within " + juce::String (terminateLimitMs) + " ms, killing it (SIGKILL)");
        client.Kill();
        clientEnding = TClientEnding::killed;
        clientEndingSince = juce::Time::getMillisecondCounter();
    }
    else if (clientEnding == TClientEnding::killed && elapsed >= clientKillLimitMs && bLaunchWaiting)
    {
        // The system has not ended it even so; the watch keeps collecting,
        // but the waiting run cannot start beside it.
        LogLine ("Test client " + id + " has not ended after SIGKILL, the test does not start");
        // Clearing the wait also keeps this branch from being entered again on later ticks, so the
        // author gets the message once. The stage stays at killed and the process object is kept
        // until the process is collected.
        bLaunchWaiting = false;
        host.ShowOutput (Translate ("testClient.notEnded"));
        testModePhase = 2;
        StopTestMode();
    }
}

void CTestModeRoad::OnTestClientLost (const juce::String& why)
{
    // What the client sent before it went (its settings, its quitting) is
    // handled first; a client that quit in order needs nothing more.
    DrainClientMessages();
    // The drained messages may have ended the run in order, in which case reporting a loss would
    // be wrong.
    if (! bTestClientRunning)
        return;

    LogLine ("Test client lost: " + why);
    const bool silent = ! bClientAnnounced;
    // Nothing is written behind the author's back: the project keeps its
    // unsaved edits for the author to save.
    flags.savedBeforeBuild = false;
    testModePhase = 2;
    if (bTestModeDebugging)
        host.OnDebuggingStopped();
    // Must follow the clearing of savedBeforeBuild: for a run without debugging StopTestMode saves
    // the project while that flag is set, which a lost client must not cause.
    StopTestMode();
    host.ShowOutput (Translate (silent ? "testClient.silent" : "testClient.lost"));
}

//==============================================================================
bool CTestModeRoad::LaunchTestModeModule (const juce::String& moduleFile)
{
    // Runs in a client and in the designer alike; the rack, audio and tempo steps are for clients.
    // False means the module could not be loaded, and the phase is then idle.
    JUCE_ASSERT_MESSAGE_THREAD
    auto* designPane = host.GetDesignPanel();
    auto* cabinetManager = host.GetCabinetManager();
    const bool restoresRack = host.IsAnyClient() && cabinetManager != nullptr && cabinetManager->GetCableMgr() != nullptr;
    // A client's rack is hidden while its modules are loaded, skinned and
    // laid out, as it is while its settings are restored: each size change
    // of a shown component asks the display server whether the window is
    // minimised, and the loading makes many.
    // A debugging client keeps it shown: the module's code may stop at a
    // breakpoint while it loads, and the author then sees the rack.
    const bool rackWasVisible = restoresRack && cabinetManager->isVisible();
    if (restoresRack && ! host.IsDebugClient())
        cabinetManager->setVisible (false);
    if (designPane == nullptr || ! designPane->LaunchTestModeModule (moduleFile))
    {
        if (rackWasVisible)
            cabinetManager->setVisible (true);
        testModePhase = 2;
        host.RebuildMenus();
        return false;
    }

    // Restoring waits until the module is loaded, since the saved state is put into the component
    // the launch has just made. It also comes before overlaps are resolved and audio starts, so
    // both work on the final rack.
    auto& state = GetClientTestModeState();
    if (restoresRack)
        RestoreTestRack (state, *designPane, *cabinetManager);

    if (host.IsAnyClient())
    {
        if (cabinetManager != nullptr)
        {
            cabinetManager->ResolveModuleOverlaps();
            // Shown whatever came before: the rack may have been hidden above or by
            // RestoreTestRack, which hides it for a debugging client too.
            cabinetManager->setVisible (true);
        }
        bTestModuleLaunched = true;
        host.RebuildMenus();
        host.StartAudio();
        // After the restoring, so that the look-up and the first tempo go to the test-signal
        // module in the state it will run with.
        ApplyTempoToTestSignals();
        if (state.tempoDialogVisible)
            host.ShowTempoWindow();
    }

    designPane->resized();
    return true;
}

namespace
{
// A transparent child laid over a window that notes its next paint.
struct TPaintWitness : public juce::Component
{
    TPaintWitness()
    {
        setInterceptsMouseClicks (false, false);
        setOpaque (false);
    }
    // JUCE paints a component before its children and later children on top, so when this runs the
    // window and what was added earlier have had their turn in the same pass. Being transparent,
    // it does not keep them from being painted.
    void paint (juce::Graphics&) override { bPainted = true; }
    bool bPainted = false;
};
} // namespace

// Puts the empty rack on the screen before the tested module's code gets to run. Without a showing
// window no paint would ever come, so the module is then launched directly instead of waiting out
// the limit.
void CTestModeRoad::LaunchWhenRackIsOnScreen (const juce::String& moduleFile)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* window = host.GetMainWindow();
    if (window == nullptr || ! window->isShowing() || window->getPeer() == nullptr)
    {
        LaunchTestModeModule (moduleFile);
        return;
    }
    if (auto* designPane = host.GetDesignPanel())
        designPane->PlaceTestSignalsModule();
    if (auto* rack = host.GetCabinetManager())
        rack->setVisible (true);
    rackPaintWitness = std::make_unique<TPaintWitness>();
    // Over the whole window, beside its content: a child of the window itself.
    window->Component::addAndMakeVisible (*rackPaintWitness);
    rackPaintWitness->setBounds (window->getLocalBounds());
    window->repaint();
    LogLine ("LaunchTestModeModule: waiting for the rack to be painted");
    LaunchAfterRackPaint (moduleFile, 0);
}

// Looks every 10 ms for at most 1000 ms, that is 100 delays, and then launches anyway, so a window
// that is not painted delays the test but cannot prevent it.
void CTestModeRoad::LaunchAfterRackPaint (const juce::String& moduleFile, int waitedMs)
{
    constexpr int stepMs = 10, longestWaitMs = 1000;
    auto* witness = dynamic_cast<TPaintWitness*> (rackPaintWitness.get());
    if (witness == nullptr)
        return;
    if (! witness->bPainted && waitedMs < longestWaitMs)
    {
        // The witness stands for the road's life: the road owns it, and when it is gone the
        // SafePointer is null and the callback leaves `this` untouched.
        juce::Timer::callAfterDelay (stepMs, [this, safe = juce::Component::SafePointer<juce::Component> (witness), moduleFile, waitedMs]
        {
            if (safe != nullptr)
                LaunchAfterRackPaint (moduleFile, waitedMs + stepMs);
        });
        return;
    }
    if (! witness->bPainted)
        LogLine ("LaunchTestModeModule: the rack was not painted within " + juce::String (longestWaitMs) + " ms");
    rackPaintWitness.reset();
    // A question to the display server sends the painted frame on ahead of
    // its answer: the picture stands on the screen before the module's code runs.
    if (auto* window = host.GetMainWindow())
        if (auto* peer = window->getPeer())
            peer->isMinimised();
    LaunchTestModeModule (moduleFile);
}

namespace
{
// An invalid tree, or one with neither children nor properties, counts as nothing saved. The
// restoring is then skipped, so a module keeps its start-up state instead of being handed an empty
// one.
bool HasSavedContent (const juce::ValueTree& tree)
{
    return tree.isValid() && tree.getNumChildren() + tree.getNumProperties() > 0;
}
} // namespace

// Modules get copies of the stored trees, because a juce::ValueTree is a shared handle and changes
// made while restoring would otherwise reach the stored state.
void CTestModeRoad::RestoreTestRack (TTestModeState& state, CGuiDesignerPanel& designPane, CTrellaneCabinetManager& rack)
{
    rack.setVisible (false);
    LogLine ("Loading test-mode settings to cabinet mgr & modules");

    if (auto* signals = designPane.GetTestSignalsModule())
    {
        if (HasSavedContent (state.testSignalsModule))
        {
            auto copy = state.testSignalsModule.createCopy();
            signals->RestoreState (copy);
        }
        if (auto* source = dynamic_cast<CTestSignalsModule*> (signals); source != nullptr && HasSavedContent (state.testSignalsModuleAdditionalStuff))
            source->RestoreSettings (state.testSignalsModuleAdditionalStuff);
    }
    if (auto* tested = designPane.GetTestModeModuleComponent(); tested != nullptr && HasSavedContent (state.testModule))
    {
        auto copy = state.testModule.createCopy();
        tested->RestoreState (copy);
    }

    // The modules of other makers in the extra cabinets need the account that
    // put them there.
    if (host.IsUserLoggedIn())
    {
        for (int i = 0; i < state.cabinets.size(); ++i)
        {
            // Entry i belongs to cabinet i, and cabinets the rack lacks are added on the way:
            // three entries on a rack with one cabinet restore the first into it and add two.
            auto* cabinet = rack.GetCabinet (i);
            if (cabinet == nullptr)
                cabinet = rack.AddCabinet (-1, false);
            if (cabinet == nullptr)
                continue;
            auto copy = state.cabinets.getReference (i).createCopy();
            cabinet->RestoreState (copy);
        }
    }

    // Cables last: their ends may be modules of the cabinets just restored.
    if (state.testModeCables.getNumChildren() == 0)
        LogLine ("LaunchTestModeModule: no cable settings");
    else
    {
        rack.GetCableMgr()->LoadCables (state.testModeCables, nullptr, false);
        LogLine ("LaunchTestModeModule: cable settings set");
    }
}

void CTestModeRoad::ApplyTempoToTestSignals()
{
    // Forgotten before the look-up, so that each early return leaves SetTempo without a target
    // instead of with a method of an earlier module.
    setTempoMethod = nullptr;
    setTempoModule = nullptr;
    auto* designPane = host.GetDesignPanel();
    auto* engine = JavaEngine::GetExistingInstance();
    auto* signals = designPane != nullptr ? dynamic_cast<JavaModule*> (designPane->GetTestSignalsModule()) : nullptr;
    auto* env = engine != nullptr ? engine->GetJNIEnv() : nullptr;
    if (env == nullptr || signals == nullptr || signals->GetJavaObject() == nullptr)
        return;

    jclass cls = env->GetObjectClass (signals->GetJavaObject());
    // "(D)V" is JNI's signature for a method taking one double and returning nothing; SetTempo
    // below must pass exactly that.
    setTempoMethod = cls != nullptr ? env->GetMethodID (cls, "SetTempo", "(D)V") : nullptr;
    if (setTempoMethod == nullptr)
    {
        // A failed GetMethodID leaves a Java exception pending, and with one pending the JNI calls
        // that follow, such as DeleteLocalRef's neighbours in later code, may not be made freely.
        env->ExceptionClear();
        LogLine ("LaunchTestModeModule: the test signals module has no SetTempo");
    }
    else
    {
        setTempoModule = signals;
    }
    if (cls != nullptr)
        env->DeleteLocalRef (cls);
    SetTempo (tempo);
    if (setTempoMethod != nullptr)
        LogLine ("LaunchTestModeModule: tempo " + juce::String (tempo) + " set on the test signals module");
}

// The value is remembered even when it cannot be delivered: before the look-up it waits in
// `tempo`, and ApplyTempoToTestSignals sends it once the method is known. The saved state takes it
// over after a delivery.
void CTestModeRoad::SetTempo (double beatsPerMinute)
{
    JUCE_ASSERT_MESSAGE_THREAD
    tempo = beatsPerMinute;
    if (! host.IsAnyClient() || setTempoMethod == nullptr)
        return;

    auto* designPane = host.GetDesignPanel();
    auto* signals = designPane != nullptr ? dynamic_cast<JavaModule*> (designPane->GetTestSignalsModule()) : nullptr;
    auto* engine = JavaEngine::GetExistingInstance();
    // A test-signal module made since the look-up is of another class.
    if (engine == nullptr || signals == nullptr || signals != setTempoModule.getComponent() || signals->GetJavaObject() == nullptr)
        return;

    engine->CallVoidMethod (signals->GetJavaObject(), setTempoMethod, (jdouble) beatsPerMinute);
    GetClientTestModeState().tempo = beatsPerMinute;
}

//==============================================================================
void CTestModeRoad::SendQuitToClient()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (debuggerMaster == nullptr || ! (host.IsDebugging() || bTestClientRunning))
        return;

    // The debuggee is released before the quit goes out, so that the client is free to act on it.
    if (host.IsDebugging())
        host.ReleaseDebuggee();
    LogLine ("Sending dmcQuit");
    SendPipeCode (4, "module file");
    host.RepaintSource();
}

void CTestModeRoad::StopTestMode()
{
    // Shared by the designer and its clients. A client stores its rack's state here; a designer
    // whose run was not a debugging one may save the project; a debugging designer does neither
    // and just clears up.
    JUCE_ASSERT_MESSAGE_THREAD
    testModePhase = 2;
    bTestClientRunning = false;
    bLaunchWaiting = false;
    // The designer's stop: the client has had its quit (or is gone); the
    // watch now sees it end, and ends it when it does not.
    BeginEndingClient();

    auto* cabinetManager = host.GetCabinetManager();
    if (cabinetManager != nullptr && cabinetManager->GetCableMgr() != nullptr)
    {
        if (host.IsAnyClient() || ! bTestModeDebugging)
        {
            if (host.IsAnyClient())
                CaptureTestModeState();
            else if (flags.savedBeforeBuild)
            {
                const auto projectPath = host.GetProjectPath();
                if (projectPath.isNotEmpty() && juce::File (projectPath).existsAsFile())
                    host.SaveProject();
            }
            flags.savedBeforeBuild = false;
        }
        // Comes after CaptureTestModeState, which reads the cables; removed earlier, they would be
        // saved as an empty set.
        cabinetManager->GetCableMgr()->RemoveAllCables();
    }

    // The next launch looks the method up again on the module it then has.
    setTempoMethod = nullptr;
    if (auto* designPane = host.GetDesignPanel())
        designPane->SetTestMode (false);
    flags.profilingRun = false;
    host.RebuildMenus();
}

// Resets flags and leaves the process alone. With the running flag down, a tick of the watch goes
// to ContinueEndingClient, which puts a client that is still there under the usual limits.
void CTestModeRoad::ForgetTestClient()
{
    testModePhase = 2;
    bTestClientRunning = false;
    bTestModuleLaunched = false;
}

//==============================================================================
void CTestModeRoad::CaptureTestModeState()
{
    auto* cabinetManager = host.GetCabinetManager();
    auto* cables = cabinetManager != nullptr ? cabinetManager->GetCableMgr() : nullptr;
    if (cables == nullptr)
        return;

    // Empties the plain and the profiling state alike, then fills the one this run uses. Without
    // cables to read the method has returned before this, leaving both as they were.
    ResetTestModeStates();
    auto& state = GetClientTestModeState();
    cables->SaveCables (state.testModeCables);

    if (auto* designPane = host.GetDesignPanel())
    {
        if (auto* tested = designPane->GetTestModeModuleComponent())
        {
            tested->SaveState (state.testModule);
            state.testModuleX = tested->getX();
        }
        if (auto* signals = designPane->GetTestSignalsModule())
        {
            signals->SaveState (state.testSignalsModule);
            if (auto* source = dynamic_cast<CTestSignalsModule*> (signals))
                source->SaveSettings (state.testSignalsModuleAdditionalStuff);
            state.testSignalsModuleX = signals->getX();
        }
    }

    // The author's further modules, cabinet by cabinet. An empty cabinet in the
    // middle is kept as an empty entry so that the order survives; an empty
    // last one is not.
    state.cabinets.clear();
    const int cabinetCount = cabinetManager->GetCabinetCount();
    for (int i = 0; i < cabinetCount; ++i)
    {
        auto* cabinet = cabinetManager->GetCabinet (i);
        // With three cabinets of which the second and third are empty, the second gives an empty
        // entry and the third none.
        if (cabinet == nullptr || (i == cabinetCount - 1 && cabinet->GetNumModules() == 0))
            continue;
        juce::ValueTree tree ("cabinet." + juce::String (i));
        // Restoring a cabinet also sets its alignment from the entry: keep the
        // author's choice instead of turning it off.
        cabinet->SaveAlignment (tree);
        for (int m = 0; m < cabinet->GetNumModules(); ++m)
        {
            auto* module = cabinet->GetModule (m);
            // The modules under test are saved separately or belong to the designer, so saving
            // them here would restore them twice. The index m still counts the ones left out.
            if (dynamic_cast<JavaModule*> (module) == nullptr || dynamic_cast<CTestSignalsModule*> (module) != nullptr
                || dynamic_cast<CTestModeModule*> (module) != nullptr || dynamic_cast<CEditableModule*> (module) != nullptr)
                continue;
            cabinet->SaveModules (module, tree, m);
        }
        state.cabinets.add (tree);
    }
}

//==============================================================================
TTestModeState& CTestModeRoad::GetClientTestModeState()
{
    return host.IsProfileClient() ? profilingTestModeState : testModeState;
}

void CTestModeRoad::SaveTestModeStateToTree (juce::ValueTree& tree, bool profiling)
{
    // Both kinds of settings can share one tree: the plain ones lie in the tree itself, the
    // profiling ones in a child. The child is emptied first, so that values of an earlier save
    // cannot linger.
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

void CTestModeRoad::LoadTestModeStateFromTree (juce::ValueTree& tree, bool profiling)
{
    if (profiling)
    {
        // A tree without the child leaves the profiling state as it is, instead of resetting it.
        auto child = tree.getChildWithName ("profiler settings");
        if (child.isValid())
            profilingTestModeState.LoadTestModeSettings (child);
    }
    else
    {
        testModeState.LoadTestModeSettings (tree);
    }
}

bool CTestModeRoad::HasTestModeSettings() const
{
    return testModeState.HasContent() || profilingTestModeState.HasContent();
}

void CTestModeRoad::ResetTestModeStates()
{
    testModeState.ResetTestModeState();
    profilingTestModeState.ResetTestModeState();
}

//==============================================================================
bool CTestModeRoad::IsJavaPackageName (const juce::String& name)
{
    // "com.example.synth" passes. "com..synth" fails on its empty middle part, "com.int.synth" on
    // a keyword and "com.2go" on a part that starts with a digit.
    if (name.isEmpty() || name.length() > 512)
        return false;
    juce::StringArray parts;
    parts.addTokens (name, ".", {});
    for (auto& part : parts)
    {
        if (part.isEmpty() || IsJavaKeyword (part.toRawUTF8(), (int) part.getNumBytesAsUTF8()))
            return false;
        auto first = part[0];
        if (! (juce::CharacterFunctions::isLetter (first) || first == '_' || first == '$'))
            return false;
        for (auto c : part)
            if (! (juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '$'))
                return false;
    }
    return true;
}

bool CTestModeRoad::IsAcceptableModuleFile (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || ! file.hasFileExtension ("module"))
        return false;
    // The real place counts: a link out of the folders is not inside them.
    auto real = file.getLinkedTarget();
    // A file at any depth below a folder counts as inside it, so the class-named sub-folder that
    // FinishRenderToModule makes in the work folder is accepted too. A folder whose name is empty
    // is passed over.
    for (auto& folder : { ProgramFolders::GetTempFolder(), ProgramFolders::GetUserWorkFolder() })
        if (folder.isNotEmpty() && real.isAChildOf (juce::File (folder).getLinkedTarget()))
            return true;
    return false;
}

//==============================================================================
juce::String CTestModeRoad::GetPipeNameFor (const juce::String& pipeNumber)
{
    return "ombrix trellane debugger pipe" + pipeNumber;
}

// Opens the client's end. An end that did not come up is dropped at once, since a set
// debuggerClient also decides in SendPipeCode which way messages go. The name must be the one
// GetPipeNameFor gives for the number in the role argument.
bool CTestModeRoad::OpenClientEnd (const juce::String& pipeName)
{
    // A designer that has gone (killed, or its pipe broken) leaves nobody to
    // tell this client to quit: it quits by itself, its module ending in order.
    debuggerClient = std::make_unique<CDebuggerClient> (pipeName,
                                                        [this] (const juce::ValueTree& message) { QueueMessageFromMaster (message); },
                                                        [this] (const juce::String&) { host.PostAction ("pipe to designer lost"); });
    if (! debuggerClient->IsRunning())
        debuggerClient.reset();
    return debuggerClient != nullptr;
}

bool CTestModeRoad::IsPipeToDesignerOpen() const
{
    return debuggerClient != nullptr && debuggerClient->IsRunning();
}

// Called on a reader thread. The message is copied because ValueTree handles share their data, and
// the lock is released before the action is posted, so the message thread is not held up by it.
void CTestModeRoad::QueueMessageFromClient (const juce::ValueTree& message)
{
    {
        const juce::ScopedLock sl (inboundLock);
        inboundMessages.add (message.createCopy());
    }
    host.PostAction ("queuedMsgFromClient");
}

void CTestModeRoad::QueueMessageFromMaster (const juce::ValueTree& message)
{
    {
        const juce::ScopedLock sl (inboundLock);
        inboundMessages.add (message.createCopy());
    }
    host.PostAction ("queuedMsgFromMaster");
}

// Takes the oldest message, or answers false on an empty queue. The lock covers the taking alone;
// the handlers run without it, so the reader can go on queueing while a message is handled.
bool CTestModeRoad::TakeInboundMessage (juce::ValueTree& message)
{
    const juce::ScopedLock sl (inboundLock);
    if (inboundMessages.isEmpty())
        return false;
    message = inboundMessages.getReference (0).createCopy();
    inboundMessages.remove (0);
    if (inboundMessages.size() < 8)
        inboundMessages.minimiseStorageOverheads();
    return true;
}

// Empties the whole queue, not one message per posted action. With three messages queued, the
// first action handles all three and the other two find nothing, which does no harm.
void CTestModeRoad::DrainClientMessages()
{
    juce::ValueTree message;
    while (TakeInboundMessage (message))
        HandleClientMessage (message);
}

void CTestModeRoad::DrainMasterMessages()
{
    juce::ValueTree message;
    while (TakeInboundMessage (message))
        HandleMasterMessage (message);
}

void CTestModeRoad::SendMessageToPeer (const juce::ValueTree& message)
{
    if (debuggerClient != nullptr)
        debuggerClient->SendMessage (message);
}

bool CTestModeRoad::SendToClient (const juce::ValueTree& message)
{
    return debuggerMaster != nullptr && debuggerMaster->SendMessage (message);
}

void CTestModeRoad::SendPipeCode (int code, const juce::String& typeName)
{
    // The type name merely labels the tree; the receiving dispatcher goes by "commandName".
    juce::ValueTree message (typeName);
    message.setProperty ("commandName", code, nullptr);
    // A program holds one end of the pipe: a client's, or the designer's.
    if (debuggerClient != nullptr)
        SendMessageToPeer (message);
    else
        SendToClient (message);
}

//==============================================================================
void CTestModeRoad::HandleClientMessage (const juce::ValueTree& message)
{
    JUCE_ASSERT_MESSAGE_THREAD
    int code = 0;
    auto why = ReadCommandName (message, code);
    if (why.isNotEmpty())
    {
        LogLine ("HandleClientMessage: dropped a message: " + why);
        return;
    }

    switch (code)
    {
        case 3:
        {
            LogLine ("Received dmcTestModeSettings from client");
            LogTestModeSettings (message);
            auto copy = message.createCopy();
            // Both snapshots are written by the same method, so the comparison sees a change in
            // the state itself and not differences such as the message's own "commandName". Equal
            // settings leave the project unmodified.
            juce::ValueTree before ("test settings"), after ("test settings");
            SaveTestModeStateToTree (before, flags.lastClientProfiling);
            LoadTestModeStateFromTree (copy, flags.lastClientProfiling);
            SaveTestModeStateToTree (after, flags.lastClientProfiling);
            auto& state = flags.lastClientProfiling ? profilingTestModeState : testModeState;
            host.SetPolyphony (state.polyphony);
            LogLine ("Loaded test mode settings");
            LogTestModeState (state);
            // A designer that stopped the run itself has saved the project
            // before this arrives: the project now holds more than its file.
            if (host.GetEditableModule() != nullptr && ! before.isEquivalentTo (after))
                host.MarkProjectModified();
            // The menus were rebuilt when the run stopped, before these came:
            // Clear Test/Debug Mode Settings follows them only now.
            host.RebuildMenus();
            break;
        }
        case 6:
            LogLine ("Received dmcHasLaunched from debug client");
            if (message.hasProperty ("socket number"))
            {
                // Ports from 1 to 65535 are taken. Any other number is logged and passed over, and
                // the announcement still counts.
                const int port = (int) message.getProperty ("socket number");
                if (port > 0 && port < 65536)
                    host.UseClientDebuggerPort (port);
                else
                    LogLine ("dmcHasLaunched: socket number " + message.getProperty ("socket number").toString() + " ignored");
            }
            bClientAnnounced = true;
            host.PostAction ("dmcSendAllSettingsToClient");
            break;
        case 7:
            LogLine ("Received dmcHasLoadedModule from debug client");
            break;
        case 8:
            LogLine ("received dmcClientReadyForDebugInit from client");
            host.PostAction ("dmcReadyForDebugInit");
            break;
        case 9:
            LogLine ("received dmcClientHasDeletedDummyModule from client");
            host.PostAction ("dmcClientHasDeletedDummyModule");
            break;
        case 11:
            if (host.IsLogForwardingOn())
                host.ShowClientLogLine (message.getProperty ("log message").toString());
            break;
        case 12:
            LogLine ("Received dmcQuitting from debug client");
            host.PostAction ("debug client quitting");
            break;
        case 15:
            LogLine ("Received dmcCatalogRefreshed from client");
            // The client's downloads rewrote the shared cache.
            OmbrixWeb::GetInstance()->GetCatalog().ReadCatalog();
            break;
        case 16:
            LogLine ("Received dmcWindowState from client");
            if (auto* module = host.GetEditableModule(); message.hasProperty ("dmcWindowState") && module != nullptr)
            {
                const juce::Identifier key (flags.lastClientProfiling ? "CEditableModule.idProfilerTestModeWindowProperties"
                                                                      : "test mode window state");
                const auto windowState = message.getProperty ("dmcWindowState").toString();
                auto& tree = module->GetModuleTree();
                // Compared first, so that a window that has not changed does not mark the project
                // as modified. The text is stored as it came; it is fitted to the screens when a
                // client applies it in HandleSettingsChild.
                if (! tree.hasProperty (key) || tree[key].toString() != windowState)
                {
                    tree.setProperty (key, windowState, nullptr);
                    host.MarkProjectModified();
                }
            }
            break;
        case 18:
            host.PostAction ("masterReceivesDebugResumeAck");
            break;
        default:
            break;
    }
}

//==============================================================================
void CTestModeRoad::HandleMasterMessage (const juce::ValueTree& message)
{
    JUCE_ASSERT_MESSAGE_THREAD
    int code = 0;
    auto why = ReadCommandName (message, code);
    if (why.isNotEmpty())
    {
        LogLine ("HandleMasterMessage: dropped a message: " + why);
        return;
    }

    switch (code)
    {
        case 1:
            LogLine ("Received dmcAllSettings from host");
            // Posted before the children are read, so it is ahead of the module launch that one of
            // them posts.
            if ((bool) message.getProperty ("openGL", false))
                host.PostAction ("init openGL");
            for (auto child : message)
                HandleSettingsChild (child);
            break;
        case 4:
            LogLine ("Debugger received quit request (dmcQuit) from host");
            host.PostAction ("dmcQuit sent");
            break;
        case 5:
            LogLine ("received dmcMasterHasInitializedDebugging from host");
            host.PostAction ("master debug initialized");
            break;
        case 10:
            LogLine ("received dmcMasterHasInitializedBreakpoints from host");
            host.PostAction ("master breakpoints set");
            break;
        case 17:
            host.PostAction ("childReceivesDebugResume");
            break;
        // Known codes that need no answer here. Several of them, such as the audio and test
        // settings, are acted on when they arrive as children of a settings message, in
        // HandleSettingsChild.
        case 0: case 2: case 3: case 13: case 14: case 16:
            break;
        default:
            LogLine ("Debugger received undefined message " + juce::String (code));
            break;
    }
}

void CTestModeRoad::HandleSettingsChild (const juce::ValueTree& child)
{
    int code = 0;
    auto why = ReadCommandName (child, code);
    if (why.isNotEmpty())
    {
        LogLine ("dmcAllSettings: skipped a child: " + why);
        return;
    }

    switch (code)
    {
        case 0:
        {
            LogLine ("Received dmcSetModuleFile from host via dmcAllSettings");
            const auto path = child.getProperty ("module file name").toString();
            // A path that is not absolute becomes an empty File, which does not exist, so it takes
            // the same way out as a missing file: the client closes, having nothing to test.
            const juce::File file (juce::File::isAbsolutePath (path) ? path : juce::String());
            if (path.isEmpty() || ! file.existsAsFile())
            {
                LogLine ("Debug module file doesn't exist, exiting <" + path + ">");
                host.PostAction ("close app");
                break;
            }
            if (! IsAcceptableModuleFile (file))
            {
                LogLine ("Debug module file is outside the program's folders, exiting <" + path + ">");
                host.PostAction ("close app");
                break;
            }
            moduleFilePath = file.getFullPathName();
            host.ReleaseUnusedClassLoaders();
            // Posted rather than called, since children that follow in the same message, such as
            // the test settings, have still to be read before the module is launched.
            host.PostAction ("launchTestModule");
            break;
        }
        case 2:
            LogLine ("Received dmcAudioSettings from host via dmcAllSettings");
            ApplyAudioSettingsMessage (child);
            break;
        case 3:
        {
            LogLine ("Received dmcTestModeSettings from host via dmcAllSettings");
            LogTestModeSettings (child);
            auto copy = child.createCopy();
            LoadTestModeStateFromTree (copy, host.IsProfileClient());
            auto& state = GetClientTestModeState();
            host.SetPolyphony (state.polyphony);
            // Kept until the module is loaded; ApplyTempoToTestSignals then passes it on.
            tempo = state.tempo;
            LogLine ("Loaded test settings");
            LogTestModeState (state);
            break;
        }
        case 13:
        {
            const auto text = child.getProperty ("module UUID").toString();
            LogLine ("Received dmcSetTestModuleUUID from host via dmcAllSettings, id = " + text);
            // Sixteen bytes written as hexadecimal digits without spaces, as
            // BuildAllSettingsMessage writes them, make 32 characters. Anything else is refused
            // here and the earlier id stays.
            if (text.length() == 32 && text.containsOnly ("0123456789abcdefABCDEF"))
                receivedModuleId = juce::Uuid (text);
            else
                LogLine ("dmcSetTestModuleUUID: <" + text + "> is no module id");
            break;
        }
        case 14:
        {
            LogLine ("Received dmcPackageName from host via dmcAllSettings");
            const auto name = child.getProperty ("package name").toString();
            if (! IsJavaPackageName (name))
            {
                LogLine ("dmcPackageName: <" + name + "> is no Java package name, ignored");
                break;
            }
            testPackageName = name;
            // The module under test is not offered again from the menus.
            host.RemoveExtraModules (name);
            break;
        }
        case 16:
        {
            LogLine ("Received dmcWindowState from host via dmcAllSettings");
            const auto state = child.getProperty ("dmcWindowState").toString();
            auto* mainWindow = host.GetMainWindow();
            if (state.isNotEmpty() && mainWindow != nullptr)
            {
                // The smallest rectangle around all displays: two of 1920 by 1080 side by side
                // give 3840 by 1080. The window state is limited to it before it is applied.
                auto screens = juce::Desktop::getInstance().getDisplays().getRectangleList (false).getBounds();
                auto limited = CMainWindow::LimitWindowState (state, screens);
                if (limited.isEmpty() || ! mainWindow->restoreWindowStateFromString (limited))
                    LogLine ("dmcWindowState: <" + state + "> could not be restored");
            }
            break;
        }
        case 19:
            manufacturers = child.createCopy();
            bHasManufacturers = manufacturers.getNumChildren() > 0;
            break;
        default:
            break;
    }
}

void CTestModeRoad::ApplyAudioSettingsMessage (const juce::ValueTree& child)
{
    // Null when the property is missing or not binary, which is what a designer without an audio
    // state sends; the client then keeps its own audio settings.
    auto* bytes = child.getProperty ("audio props").getBinaryData();
    if (bytes == nullptr)
        return;

    auto xml = XmlInputCheck::Parse (bytes->toString());
    if (xml == nullptr)
    {
        LogLine ("received audio settings, but couldn't initialize pXML");
        return;
    }
    if (auto* audio = host.GetDesignerAudio())
        audio->ApplyReceivedState (*xml);
}

//==============================================================================
void CTestModeRoad::BuildAudioSettingsMessage (juce::ValueTree& tree)
{
    // Set before the early return, so that a message without audio state still carries a command
    // and is not skipped by the receiver's check.
    tree.setProperty ("commandName", 2, nullptr);
    auto* audio = host.GetDesignerAudio();
    auto state = audio != nullptr ? audio->CreateStateToSend() : nullptr;
    if (state == nullptr)
        return;

    juce::XmlElement::TextFormat format;
    format.newLineChars = "\r\n";
    auto text = state->toString (format);
    tree.setProperty ("audio props", juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), nullptr);
    tree.setProperty ("audio props tag name", state->getTagName(), nullptr);
}

// One message holding all a client needs to start, each child with its own "commandName" so that
// HandleSettingsChild can treat it alone. The client reads the children in the order they are
// appended here.
juce::ValueTree CTestModeRoad::BuildAllSettingsMessage()
{
    juce::ValueTree all ("dmcSendAllSettingsToClient");
    all.setProperty ("commandName", 1, nullptr);
    all.setProperty ("openGL", host.UsesOpenGL(), nullptr);

    // Each child is announced in the log as it is added, as a message of its own would be.
    LogLine (" Sending dmcAudioSettings");
    juce::ValueTree audio ("audio settings");
    BuildAudioSettingsMessage (audio);
    all.appendChild (audio, nullptr);

    juce::ValueTree window ("window state");
    window.setProperty ("commandName", 16, nullptr);
    if (auto* module = host.GetEditableModule())
    {
        juce::String state;
        auto& tree = module->GetModuleTree();
        // A profiling run that has no window state of its own yet falls back to that of the
        // ordinary test run.
        if (flags.profileRequested && tree.hasProperty ("CEditableModule.idProfilerTestModeWindowProperties"))
            state = tree["CEditableModule.idProfilerTestModeWindowProperties"].toString();
        else
            state = tree["test mode window state"].toString();
        if (state.isNotEmpty())
            window.setProperty ("dmcWindowState", state, nullptr);
    }
    all.appendChild (window, nullptr);

    juce::ValueTree package ("test module package name");
    package.setProperty ("commandName", 14, nullptr);
    package.setProperty ("package name", host.GetModulePackageName(), nullptr);
    all.appendChild (package, nullptr);

    juce::ValueTree id ("test module UUID");
    id.setProperty ("commandName", 13, nullptr);
    auto uuid = host.GetTestModeModuleUUID();
    const auto uuidText = juce::String::toHexString (uuid.getRawData(), 16, 0);
    LogLine ("sending dmcSetTestModuleUUID, id = " + uuidText);
    id.setProperty ("module UUID", uuidText, nullptr);
    all.appendChild (id, nullptr);

    LogLine ("Sending dmcSetModuleFile");
    juce::ValueTree file ("module file");
    file.setProperty ("commandName", 0, nullptr);
    file.setProperty ("module file name", moduleFilePath, nullptr);
    all.appendChild (file, nullptr);

    if (flags.profileRequested)
    {
        // The designer hands on its account's manufacturers.
        juce::ValueTree list ("manufacturers");
        const auto makers = OmbrixWeb::GetInstance()->GetUserInfo().manufacturers;
        for (int i = 0; i < makers.size(); ++i)
        {
            juce::ValueTree maker ("manufacturer" + juce::String (i));
            maker.setProperty ("id", makers.getReference (i).id, nullptr);
            maker.setProperty ("companyName", makers.getReference (i).name, nullptr);
            maker.setProperty ("slug", makers.getReference (i).slug, nullptr);
            maker.setProperty ("companyWebsite", makers.getReference (i).website, nullptr);
            list.appendChild (maker, nullptr);
        }
        list.setProperty ("commandName", 19, nullptr);
        all.appendChild (list, nullptr);
    }

    juce::ValueTree settings ("test settings");
    settings.setProperty ("commandName", 3, nullptr);
    LogTestModeState (flags.profileRequested ? profilingTestModeState : testModeState);
    // For a profile run the values go into the "profiler settings" child, which is where a profile
    // client looks for them.
    SaveTestModeStateToTree (settings, flags.profileRequested);
    LogTestModeSettings (settings);
    LogLine ("Sending dmcTestModeSettings to client");
    all.appendChild (settings, nullptr);
    return all;
}

void CTestModeRoad::SendHasLaunched()
{
    // The designer's JDK probe already runs from its start-up.
    if (! host.IsAnyClient())
        return;

    // Must reach the designer within announceTimeoutMs of the launch, or CheckTestClient gives the
    // client up and kills it. The designer sends the settings in answer to it.
    LogLine ("sending dmcHasLaunched");
    juce::ValueTree hello ("hi there");
    hello.setProperty ("commandName", 6, nullptr);
    if (host.IsDebugClient())
        hello.setProperty ("socket number", host.GetDebuggerPort(), nullptr);
    SendMessageToPeer (hello);
    // The client's own copy of the phase: this process counts as being in a test run from its
    // announcement on, before the module is loaded.
    testModePhase = 1;
    bTestModeDebugging = true;
}
