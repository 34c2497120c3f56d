// The test-mode road on its own: a recording host in place of the
// controller, and real pipe ends (a channel of the test's own at the other
// end) for the codes that travel between the designer and its test client.

#include "app/shell/ShellTestSupport.h"
#include "app/shell/RecordingRoadHost.h"
#include "app/shell/CDebuggerEndpoints.h"
#include "platform/TranslationTable.h"
#include "services/CEmptyGlobalsServer.h"
#include "debugger/CollectingChannel.h"

namespace
{
juce::ValueTree RoadCode (const char* type, int code)
{
    juce::ValueTree tree (type);
    tree.setProperty ("commandName", code, nullptr);
    return tree;
}

bool WaitForAction (RecordingRoadHost& host, const juce::String& action, int timeoutMs = 5000)
{
    for (int waited = 0; waited < timeoutMs; waited += 10)
    {
        if (host.HasAction (action))
            return true;
        juce::Thread::sleep (10);
    }
    return false;
}

// A stand-in for the test client program: it writes its role argument to a
// file and waits, so that the test can open the pipe the road named.
juce::File MakeStandInClient (const juce::File& folder, const juce::File& argumentFile, int seconds)
{
    auto script = folder.getChildFile ("standin-client.sh");
    script.replaceWithText ("#!/bin/sh\necho \"$1\" > '" + argumentFile.getFullPathName() + "'\nexec sleep "
                            + juce::String (seconds) + "\n", false, false, "\n");
    script.setExecutePermission (true);
    return script;
}

juce::String WaitForRoleArgument (const juce::File& argumentFile)
{
    for (int waited = 0; waited < 10000; waited += 10)
    {
        auto text = argumentFile.loadFileAsString().trim();
        if (text.isNotEmpty())
            return text;
        juce::Thread::sleep (10);
    }
    return {};
}
} // namespace

TEST (TestModeRoad, TheTestCommandBuildsWhenIdleIsIgnoredWhileBuildingAndStopsARun)
{
    RecordingRoadHost host;
    CTestModeRoad road (host, nullptr);
    EXPECT_EQ (2, road.GetTestModePhase()) << "idle after construction";

    road.ToggleTestMode (true);
    EXPECT_EQ (0, road.GetTestModePhase());
    EXPECT_TRUE (road.IsTestModeDebugging());
    EXPECT_TRUE (road.Flags().debugRequested);
    EXPECT_EQ (juce::Array<bool> ({ true }), host.queuedBuilds);
    EXPECT_EQ (2, host.buildSaves) << "the toggle and the build each save";

    road.ToggleTestMode (false);
    EXPECT_EQ (0, road.GetTestModePhase()) << "a running build ignores the command";
    EXPECT_EQ (1, host.queuedBuilds.size());

    // The build's module is written and a client would run: the command stops it.
    road.SetTestModePhase (1);
    road.Flags().profilingRun = true;
    road.ToggleTestMode (false);
    EXPECT_EQ (2, road.GetTestModePhase());
    EXPECT_FALSE (road.Flags().profilingRun);
    EXPECT_EQ (-1, host.engineListening) << "the engine's lines stop reaching the output";
    EXPECT_EQ (0, host.debuggingStops) << "no client end, no quit and no debugging stop";

    // Without a source pane there is nothing to build with.
    host.canBuild = false;
    road.ToggleTestMode (false);
    EXPECT_EQ (2, road.GetTestModePhase());
    EXPECT_EQ (1, host.queuedBuilds.size());
}

TEST (TestModeRoad, AModuleThatCannotBeWrittenEndsTheRoadWithOneMessage)
{
    RecordingRoadHost host;
    CTestModeRoad road (host, nullptr);
    road.SetTestModePhase (0);
    road.Flags().publishPending = true;
    road.FinishRenderToModule ("/no/such/file.jar");
    EXPECT_EQ (2, road.GetTestModePhase());
    EXPECT_FALSE (road.Flags().publishPending);
    EXPECT_EQ (juce::StringArray (Translate ("creating module"), Translate ("module creation error")), host.output);
    EXPECT_EQ (0, host.settingsSaves) << "no client is started";

    // A background build shows nothing and leaves the road as it was.
    host.output.clear();
    host.backgroundBuild = true;
    road.SetTestModePhase (2);
    road.FinishRenderToModule ({});
    EXPECT_TRUE (host.output.isEmpty());
    EXPECT_EQ (2, road.GetTestModePhase());
}

TEST (TestModeRoad, TheClientEndAnnouncesItselfAndHandsTheDesignersCodesOn)
{
    const auto pipeName = CTestModeRoad::GetPipeNameFor (juce::String (juce::Random::getSystemRandom().nextInt (1 << 30)));
    CollectingChannel designer (pipeName, true);
    ASSERT_TRUE (designer.IsRunning());

    RecordingRoadHost host;
    host.debugClient = true;
    host.debuggerPort = 9123;
    CTestModeRoad client (host, nullptr);
    ASSERT_TRUE (client.OpenClientEnd (pipeName));
    EXPECT_TRUE (client.IsPipeToDesignerOpen());

    client.SendHasLaunched();
    auto hello = designer.WaitForMessage();
    EXPECT_EQ (6, (int) hello["commandName"]);
    EXPECT_EQ (9123, (int) hello["socket number"]) << "a debugging client tells its port";
    EXPECT_EQ (1, client.GetTestModePhase());
    EXPECT_TRUE (client.IsTestModeDebugging());

    // The designer's quit arrives through the reader thread and is handled on a drain.
    ASSERT_TRUE (designer.SendMessage (RoadCode ("module file", 4)));
    ASSERT_TRUE (WaitForAction (host, "queuedMsgFromMaster"));
    client.DrainMasterMessages();
    EXPECT_TRUE (host.HasAction ("dmcQuit sent"));

    client.SendPipeCode (8, "ready for debug init");
    auto ready = designer.WaitForMessage();
    EXPECT_EQ (8, (int) ready["commandName"]);
    EXPECT_EQ (juce::String ("ready for debug init"), ready.getType().toString());

    client.CloseAll();
    EXPECT_FALSE (client.IsPipeToDesignerOpen());
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return designer.IsPeerLost(); }, 3000));
}

// Only a client started for debugging has a JDWP agent whose port it could tell.
TEST (TestModeRoad, AClientWithoutTheDebuggerAnnouncesItselfWithoutAPort)
{
    const auto pipeName = CTestModeRoad::GetPipeNameFor (juce::String (juce::Random::getSystemRandom().nextInt (1 << 30)));
    CollectingChannel designer (pipeName, true);
    ASSERT_TRUE (designer.IsRunning());

    RecordingRoadHost host;
    host.client = true;
    host.debuggerPort = 9123;
    CTestModeRoad client (host, nullptr);
    ASSERT_TRUE (client.OpenClientEnd (pipeName));
    client.SendHasLaunched();
    auto hello = designer.WaitForMessage();
    EXPECT_EQ (hello.getType().toString(), "hi there");
    EXPECT_EQ (6, (int) hello["commandName"]);
    EXPECT_FALSE (hello.hasProperty ("socket number"));
}

TEST (TestModeRoad, TheDesignerLaunchesAClientOverAFreshPipeAndQuitsIt)
{
    auto folder = ShellTest::MakeFolder ("road");
    auto argumentFile = folder.getChildFile ("role.txt");
    RecordingRoadHost host;
    host.debugging = true;
    CTestModeRoad road (host, nullptr);
    road.SetTestClientExecutableForTest (MakeStandInClient (folder, argumentFile, 30).getFullPathName());
    road.Flags().profileRequested = true;

    ASSERT_TRUE (road.LaunchTestClient ("/tmp/Osc.module"));
    EXPECT_TRUE (road.IsTestClientRunning());
    EXPECT_TRUE (road.Flags().profilingRun);
    EXPECT_EQ (1, host.settingsSaves);
    const auto role = WaitForRoleArgument (argumentFile);
    ASSERT_TRUE (role.startsWith ("PROFILE_CLIENT")) << role;

    CollectingChannel client (CTestModeRoad::GetPipeNameFor (role.fromFirstOccurrenceOf ("PROFILE_CLIENT", false, false)), false);
    ASSERT_TRUE (client.IsRunning());
    auto hello = RoadCode ("hi there", 6);
    hello.setProperty ("socket number", 9200, nullptr);
    ASSERT_TRUE (client.SendMessage (hello));
    ASSERT_TRUE (WaitForAction (host, "queuedMsgFromClient"));
    road.DrainClientMessages();
    EXPECT_EQ (juce::Array<int> ({ 9200 }), host.clientPorts);
    EXPECT_TRUE (host.HasAction ("dmcSendAllSettingsToClient"));

    // The settings go through the master end, with the profiling child.
    ASSERT_TRUE (road.SendToClient (road.BuildAllSettingsMessage()));
    auto settings = client.WaitForMessage();
    EXPECT_EQ (1, (int) settings["commandName"]);
    EXPECT_TRUE (settings.getChildWithName ("manufacturers").isValid());
    EXPECT_EQ (juce::String ("/tmp/Osc.module"), settings.getChildWithName ("module file")["module file name"].toString());

    // Quitting releases the debuggee first, then code 4 goes.
    road.SendQuitToClient();
    EXPECT_EQ (1, host.releases);
    EXPECT_EQ (1, host.repaints);
    EXPECT_EQ (4, (int) client.WaitForMessage()["commandName"]);

    // The client's state comes back into the profiling copy.
    auto state = RoadCode ("test settings", 3);
    juce::ValueTree profiler ("profiler settings");
    juce::ValueTree parent ("test mode parent");
    parent.setProperty ("test module x", 33, nullptr);
    parent.setProperty ("polyphony", 5, nullptr);
    profiler.appendChild (parent, nullptr);
    state.appendChild (profiler, nullptr);
    road.StopTestMode();
    EXPECT_FALSE (road.Flags().profilingRun);
    ASSERT_TRUE (client.SendMessage (state));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return host.Actions().size() >= 3; }, 5000));
    road.DrainClientMessages();
    EXPECT_EQ (33, road.GetProfilingTestModeState().testModuleX) << "the last client was a profiling one";
    EXPECT_EQ (-1, road.GetTestModeState().testModuleX);
    EXPECT_EQ (juce::Array<int> ({ 5 }), host.polyphonies);

    road.GetTestClientProcess()->Kill();
    road.CloseAll();
}

// Without a runtime folder the pipe's folder is in the shared temporary
// folder, where another user may have put a folder or a link at its name
// first. The designer passes over it to a name of the user's own beside it,
// and the client finds the same one; when neither can be had, the author is
// told which folders stand in the way and why, and nothing is written
// through them.
TEST (TestModeRoad, APipeFolderTakenByAnotherUserIsPassedOverOrNamed)
{
    struct TNoRuntimeFolder
    {
        TNoRuntimeFolder() { ::unsetenv ("XDG_RUNTIME_DIR"); }
        ~TNoRuntimeFolder()
        {
            if (before != nullptr)
                ::setenv ("XDG_RUNTIME_DIR", before->toRawUTF8(), 1);
        }
        std::unique_ptr<juce::String> before { ::getenv ("XDG_RUNTIME_DIR") != nullptr
                                                   ? std::make_unique<juce::String> (::getenv ("XDG_RUNTIME_DIR")) : nullptr };
    } noRuntimeFolder;

    const auto uidName = "trellane-" + juce::String ((int) ::getuid());
    struct TCase
    {
        const char* what;
        bool foreignFirst;  // another user's open folder at the first name, else a link
        bool blockSecond;   // the name beside it taken too, by a link
    };
    const TCase cases[] = {
        { "another user's folder at the name", true, false },
        { "a link at the name", false, false },
        { "both names taken", true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto folder = ShellTest::MakeFolder ("road-pipe-folder");
        auto temp = folder.getChildFile ("tmp");
        TestSupport::ScopedTemporaryFolder pointed (temp);
        ::chmod (temp.getFullPathName().toRawUTF8(), 01777);
        const auto first = temp.getChildFile (uidName), second = temp.getChildFile (uidName + "-own");
        const auto aside = folder.getChildFile ("aside");
        ASSERT_TRUE (aside.createDirectory());
        if (c.foreignFirst)
        {
            if (! TestSupport::PlantForeignFolder (first))
                GTEST_SKIP() << "needs to give a folder to another user (root)";
        }
        else
            ASSERT_TRUE (aside.createSymbolicLink (first, true));
        if (c.blockSecond)
            ASSERT_TRUE (aside.createSymbolicLink (second, true));

        LogCapture log;
        auto argumentFile = folder.getChildFile ("role.txt");
        RecordingRoadHost host;
        CTestModeRoad road (host, nullptr);
        road.SetTestClientExecutableForTest (MakeStandInClient (folder, argumentFile, 30).getFullPathName());

        if (c.blockSecond)
        {
            EXPECT_FALSE (road.LaunchTestClient ("/tmp/Osc.module"));
            juce::StringArray expected;
            expected.add (Translate ("testClient.noPipeFolder"));
            expected.add ("    folder <" + first.getFullPathName() + "> belongs to another user (uid 65534)");
            expected.add ("    folder <" + second.getFullPathName() + "> is a symbolic link");
            EXPECT_EQ (expected, host.output);
            EXPECT_FALSE (argumentFile.exists()) << "no client was started";
        }
        else
        {
            ASSERT_TRUE (road.LaunchTestClient ("/tmp/Osc.module"));
            const auto role = WaitForRoleArgument (argumentFile);
            ASSERT_TRUE (role.startsWith ("NON_DEBUG_CLIENT")) << role;
            const auto pipeName = CTestModeRoad::GetPipeNameFor (role.fromFirstOccurrenceOf ("NON_DEBUG_CLIENT", false, false));
            CollectingChannel client (pipeName, false);
            ASSERT_TRUE (client.IsRunning()) << log.Text();
            EXPECT_EQ (second, client.GetPipe().GetFolder());
            // Each end says which folder it passed over and why.
            const auto passedOver = "CInterAppCommChannel: pipe folder: folder <" + first.getFullPathName() + "> "
                                    + (c.foreignFirst ? "belongs to another user (uid 65534)" : "is a symbolic link")
                                    + "; using <" + second.getFullPathName() + ">";
            int said = 0;
            for (auto& line : log.Lines())
                said += line == passedOver ? 1 : 0;
            EXPECT_EQ (2, said) << passedOver << "\n" << log.Text();
            ASSERT_TRUE (client.SendMessage (RoadCode ("hi there", 6)));
            EXPECT_TRUE (WaitForAction (host, "queuedMsgFromClient"));
            road.GetTestClientProcess()->Kill();
            road.CloseAll();
        }
        // Nothing went into the folders that stood in the way.
        EXPECT_EQ (0, aside.getNumberOfChildFiles (juce::File::findFilesAndDirectories));
        if (c.foreignFirst)
            EXPECT_EQ (0, first.getNumberOfChildFiles (juce::File::findFilesAndDirectories));
    }
}

TEST (TestModeRoad, AClientThatEndsOrNeverAnnouncesItselfLeavesTheRoadIdle)
{
    auto folder = ShellTest::MakeFolder ("road-lost");
    struct TCase
    {
        const char* what;
        int sleepSeconds;
        int announceTimeoutMs;
        const char* logged;
    };
    const TCase cases[] = {
        { "a client that ends", 0, 60000, "Test client lost: the test client has ended" },
        { "a client that stays silent", 30, 0, "Test client lost: the test client did not announce itself in time" },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LogCapture log;
        auto argumentFile = folder.getNonexistentChildFile ("role", ".txt");
        RecordingRoadHost host;
        CTestModeRoad road (host, nullptr);
        road.SetTestClientExecutableForTest (MakeStandInClient (folder, argumentFile, c.sleepSeconds).getFullPathName());
        road.SetClientAnnounceTimeoutForTest (c.announceTimeoutMs);
        road.SetTestModePhase (1);
        road.Flags().savedBeforeBuild = true;
        ASSERT_TRUE (road.LaunchTestClient ("/tmp/Osc.module"));
        ASSERT_FALSE (WaitForRoleArgument (argumentFile).isEmpty());
        if (c.sleepSeconds == 0)
        {
            ASSERT_TRUE (road.GetTestClientProcess()->WaitForEnd (5000));
        }

        // The watch's timer runs on the message thread.
        EXPECT_TRUE (TestSupport::PumpUntil ([&] { return ! road.IsTestClientRunning(); }, 5000));
        EXPECT_TRUE (log.Contains (c.logged)) << log.Text();
        EXPECT_EQ (2, road.GetTestModePhase());
        EXPECT_FALSE (road.Flags().savedBeforeBuild) << "nothing is saved behind the author's back";
        EXPECT_EQ (juce::StringArray (Translate ("testClient.silent")), host.output);
        EXPECT_EQ (0, host.projectSaves);
    }
}

namespace
{
// A stand-in client that writes its role and its process id and then waits;
// with `ignoreTerm` it does not end when asked (as a client stuck in module
// code does not), and with seconds 0 it ends at once.
juce::File MakeEndingStandIn (const juce::File& folder, const juce::File& argumentFile, int seconds, bool ignoreTerm)
{
    auto script = folder.getNonexistentChildFile ("ending-client", ".sh");
    script.replaceWithText (juce::String ("#!/bin/sh\n") + (ignoreTerm ? "trap '' TERM\n" : "")
                            + "echo \"$1\" > '" + argumentFile.getFullPathName() + "'\nexec sleep " + juce::String (seconds) + "\n",
                            false, false, "\n");
    script.setExecutePermission (true);
    return script;
}

// The state letter of a process in /proc ('Z' for a defunct one); 0 once it
// is gone, collected by its parent.
char ProcessStateOf (int pid)
{
    auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
    auto fields = stat.fromLastOccurrenceOf (")", false, false).trim();
    return fields.isEmpty() ? 0 : (char) fields[0];
}
} // namespace

// A stopped client that does not quit is asked to end, then killed; every
// ended client is collected, none stays defunct; the output says once what
// had to be done.
TEST (TestModeRoad, AStoppedClientIsEndedWithinTheLimitsAndCollected)
{
    auto folder = ShellTest::MakeFolder ("road-ending");
    struct TCase
    {
        const char* what;
        int seconds;
        bool ignoreTerm;
        const char* outputKey;  // null: nothing said
        const char* logged;
    };
    const TCase cases[] = {
        { "a client that quits", 0, false, nullptr, nullptr },
        { "a client that ends when asked", 30, false, "testClient.terminated", "ended when asked" },
        { "a client that ignores the request", 30, true, "testClient.killed", "killing it (SIGKILL)" },
    };
    constexpr int quitMs = 300, terminateMs = 400;
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LogCapture log;
        auto argumentFile = folder.getNonexistentChildFile ("role", ".txt");
        RecordingRoadHost host;
        CTestModeRoad road (host, nullptr);
        road.SetTestClientExecutableForTest (MakeEndingStandIn (folder, argumentFile, c.seconds, c.ignoreTerm).getFullPathName());
        road.SetClientEndLimitsForTest (quitMs, terminateMs);
        road.SetTestModePhase (1);
        ASSERT_TRUE (road.LaunchTestClient ("/tmp/Osc.module"));
        ASSERT_FALSE (WaitForRoleArgument (argumentFile).isEmpty());
        const int pid = road.GetTestClientProcess()->GetProcessId();
        ASSERT_GT (pid, 0);

        // The designer's stop.
        const auto stoppedAt = juce::Time::getMillisecondCounter();
        road.StopTestMode();
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return road.GetTestClientProcess() == nullptr; }, 10000)) << log.Text();
        const int took = (int) (juce::Time::getMillisecondCounter() - stoppedAt);
        EXPECT_EQ (0, ProcessStateOf (pid)) << "collected, not left defunct";
        if (c.seconds > 0)
            EXPECT_GE (took, quitMs) << "the client had its time to quit";
        EXPECT_LT (took, quitMs + terminateMs + 2000);
        if (c.outputKey != nullptr)
        {
            EXPECT_EQ (juce::StringArray (Translate (c.outputKey)), host.output) << "one line says what happened";
            EXPECT_TRUE (log.Text().contains (c.logged)) << log.Text();
        }
        else
        {
            EXPECT_TRUE (host.output.isEmpty()) << host.output.joinIntoString ("|");
        }
    }
}

// A new run never starts its client beside the one of the previous run: it
// waits, says so, and starts once that one has been ended; stopping the
// waiting run cancels it. The designer's teardown ends a client that stays.
TEST (TestModeRoad, ARunWaitsForThePreviousClientAndTheTeardownEndsAStuckOne)
{
    auto folder = ShellTest::MakeFolder ("road-one-client");
    RecordingRoadHost host;
    CTestModeRoad road (host, nullptr);
    road.SetClientEndLimitsForTest (300, 300);
    auto firstArguments = folder.getNonexistentChildFile ("first", ".txt");
    road.SetTestClientExecutableForTest (MakeEndingStandIn (folder, firstArguments, 30, true).getFullPathName());
    road.SetTestModePhase (1);
    ASSERT_TRUE (road.LaunchTestClient ("/tmp/Osc.module"));
    ASSERT_FALSE (WaitForRoleArgument (firstArguments).isEmpty());
    const int firstPid = road.GetTestClientProcess()->GetProcessId();
    road.StopTestMode();

    // The next run's module is ready at once: its client waits.
    auto secondArguments = folder.getNonexistentChildFile ("second", ".txt");
    road.SetTestClientExecutableForTest (MakeEndingStandIn (folder, secondArguments, 30, true).getFullPathName());
    road.SetTestModePhase (1);
    ASSERT_TRUE (road.LaunchTestClient ("/tmp/Osc.module"));
    EXPECT_TRUE (road.IsLaunchWaitingForClientEnd());
    EXPECT_FALSE (road.IsTestClientRunning());
    EXPECT_EQ (juce::StringArray (Translate ("testClient.waiting")), host.output);
    bool bothAtOnce = false;
    ASSERT_TRUE (TestSupport::PumpUntil ([&]
    {
        if (secondArguments.existsAsFile() && ProcessStateOf (firstPid) != 0)
            bothAtOnce = true;
        return road.IsTestClientRunning();
    }, 10000));
    EXPECT_FALSE (bothAtOnce);
    EXPECT_EQ (0, ProcessStateOf (firstPid));
    ASSERT_FALSE (WaitForRoleArgument (secondArguments).isEmpty());
    EXPECT_TRUE (host.output.contains (Translate ("testClient.killed")));

    // Stopping a run that waits cancels its start.
    const int secondPid = road.GetTestClientProcess()->GetProcessId();
    road.StopTestMode();
    road.SetTestModePhase (1);
    auto thirdArguments = folder.getNonexistentChildFile ("third", ".txt");
    road.SetTestClientExecutableForTest (MakeEndingStandIn (folder, thirdArguments, 30, false).getFullPathName());
    ASSERT_TRUE (road.LaunchTestClient ("/tmp/Osc.module"));
    ASSERT_TRUE (road.IsLaunchWaitingForClientEnd());
    road.StopTestMode();
    EXPECT_FALSE (road.IsLaunchWaitingForClientEnd());
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return road.GetTestClientProcess() == nullptr; }, 10000));
    TestSupport::PumpUntil ([] { return false; }, 300);
    EXPECT_FALSE (thirdArguments.existsAsFile()) << "the cancelled run started no client";
    EXPECT_EQ (0, ProcessStateOf (secondPid));

    // The designer goes while its client stays: the client is ended and collected.
    auto lastArguments = folder.getNonexistentChildFile ("last", ".txt");
    road.SetTestClientExecutableForTest (MakeEndingStandIn (folder, lastArguments, 30, true).getFullPathName());
    ASSERT_TRUE (road.LaunchTestClient ("/tmp/Osc.module"));
    ASSERT_FALSE (WaitForRoleArgument (lastArguments).isEmpty());
    const int lastPid = road.GetTestClientProcess()->GetProcessId();
    const auto closedAt = juce::Time::getMillisecondCounter();
    road.CloseAll();
    EXPECT_LT ((int) (juce::Time::getMillisecondCounter() - closedAt), 2000 + 300 + 2000);
    EXPECT_EQ (0, ProcessStateOf (lastPid));
}

TEST (TestModeRoad, KeepsTheProfilingCopyInItsOwnChild)
{
    CEmptyGlobalsServer services;
    RecordingRoadHost host;
    CTestModeRoad road (host, &services);
    EXPECT_FALSE (road.HasTestModeSettings());

    juce::ValueTree project ("project");
    juce::ValueTree normalParent ("test mode parent");
    normalParent.setProperty ("test module x", 50, nullptr);
    project.appendChild (normalParent, nullptr);
    juce::ValueTree profiler ("profiler settings");
    juce::ValueTree profilingParent ("test mode parent");
    profilingParent.setProperty ("test module x", 70, nullptr);
    profiler.appendChild (profilingParent, nullptr);
    project.appendChild (profiler, nullptr);

    road.LoadTestModeStateFromTree (project, false);
    road.LoadTestModeStateFromTree (project, true);
    EXPECT_EQ (road.GetTestModeState().testModuleX, 50);
    EXPECT_TRUE (road.HasTestModeSettings());

    // A tree without a profiler child leaves the profiling copy alone.
    juce::ValueTree other ("other");
    road.LoadTestModeStateFromTree (other, true);

    juce::ValueTree saved ("saved");
    saved.appendChild (juce::ValueTree ("profiler settings").setProperty ("stale", 1, nullptr), nullptr);
    road.SaveTestModeStateToTree (saved, false);
    road.SaveTestModeStateToTree (saved, true);
    EXPECT_EQ ((int) saved.getChildWithName ("test mode parent")["test module x"], 50);
    auto savedProfiler = saved.getChildWithName ("profiler settings");
    EXPECT_FALSE (savedProfiler.hasProperty ("stale"));
    EXPECT_EQ ((int) savedProfiler.getChildWithName ("test mode parent")["test module x"], 70);

    road.CaptureTestModeState();
    EXPECT_EQ (road.GetTestModeState().testModuleX, 50) << "without a test rack nothing is captured";

    // The profiling client reads its own copy; the others the ordinary one.
    EXPECT_EQ (&road.GetClientTestModeState(), &road.GetTestModeState());
    host.profileClient = true;
    EXPECT_EQ (&road.GetClientTestModeState(), &road.GetProfilingTestModeState());
}

// Settings kept only from a profiling run still count as test settings, so
// that they can be cleared.
TEST (TestModeRoad, ProfilingSettingsAloneCountAsTestSettings)
{
    CEmptyGlobalsServer services;
    RecordingRoadHost host;
    CTestModeRoad road (host, &services);

    juce::ValueTree project ("project");
    juce::ValueTree profiler ("profiler settings");
    juce::ValueTree profilingParent ("test mode parent");
    profilingParent.setProperty ("test module x", 70, nullptr);
    profiler.appendChild (profilingParent, nullptr);
    project.appendChild (profiler, nullptr);

    road.LoadTestModeStateFromTree (project, false);
    EXPECT_FALSE (road.HasTestModeSettings()) << "the ordinary copy holds nothing";
    road.LoadTestModeStateFromTree (project, true);
    EXPECT_TRUE (road.HasTestModeSettings());
    road.ResetTestModeStates();
    EXPECT_FALSE (road.HasTestModeSettings());
}
