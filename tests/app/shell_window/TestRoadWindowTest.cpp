// The test-mode road between a designer window in this process and a real
// test client: the program itself, started over the private pipe, with its
// own virtual machine and log. The module is the new project's generated one.

#include "app/shell_window/ProjectWindowFixture.h"
#include "platform/TranslationTable.h"
#include "source/RecordingPaneDebugger.h"
#include "app/shell/CDebuggerEndpoints.h"
#include "app/shell/CDesignerSettings.h"
#include "debugger/CInterAppCommChannel.h"
#include "designer/module/CTestModeModule.h"
#include "source/CPaneDebugger.h"
#include "platform/PlatformFolders.h"
#include "platform/ProgramFolders.h"
#include "runtime/engine/JavaEngineProcessFlags.h"
#include "prefs/OmbrixPrefs.h"
#include "prefs/SettingsFileHolder.h"

#include <algorithm>
#include <csignal>
#include <functional>
#include <cstdio>
#include <fstream>
#include <unistd.h>
#include <set>

#include "support/XConnection.h"
#include "support/FakeWebService.h"
#include "support/HostilePictures.h"
#include "platform/PictureTrial.h"
#include "web/OmbrixWeb.h"
#include "web/LoginWindow.h"
#include "web/client/SharedLoginFile.h"
#include "web/catalog/ModulePropertiesStore.h"
#include <X11/Xutil.h>

namespace
{
juce::File RoadLogFile (const char* name)
{
    return PlatformFolders::GetUserApplicationDataFolder().getChildFile ("Ombrix Trellane").getChildFile (name);
}

juce::String ClientLog() { return RoadLogFile ("TrellaneTestClient.log").loadFileAsString(); }
juce::String DesignerLog() { return RoadLogFile ("Trellane.log").loadFileAsString(); }

// The process id of the test client this test's designer started, found by
// its command line.
int FindClientPid() { return TestSupport::FindChildProcess (TRELLANE_EXECUTABLE, "_CLIENT"); }

// Closes the client's windows as their close buttons do, once they are shown,
// and waits until `done` holds: false when no window showed in 10 s or `done`
// did not come within 30 s. (The client's main window has the held-input
// watcher, which wakes its loop for a request read off the connection early.)
bool CloseClientWindows (int pid, const std::function<bool()>& done)
{
    XConnection x;
    if (x.display == nullptr)
        return false;
    std::vector<Window> windows;
    if (! TestSupport::PumpUntil ([&] { windows = x.MappedWindowsOf (pid); return ! windows.empty(); }, 10000))
        return false;
    for (auto window : windows)
        x.SendCloseRequest (window);
    return TestSupport::PumpUntil (done, 30000);
}

// Points the test client at the fake web service while it lives, and at a
// closed port again after.
struct TClientServiceAddress
{
    explicit TClientServiceAddress (const juce::String& base)
    {
        ::setenv ("TRELLANE_WEB_PRODUCTION_URL", base.toRawUTF8(), 1);
        ::setenv ("TRELLANE_WEB_STAGING_URL", base.toRawUTF8(), 1);
    }
    ~TClientServiceAddress()
    {
        ::setenv ("TRELLANE_WEB_PRODUCTION_URL", "http://127.0.0.1:9", 1);
        ::setenv ("TRELLANE_WEB_STAGING_URL", "http://127.0.0.1:9", 1);
    }
    JUCE_DECLARE_NON_COPYABLE (TClientServiceAddress)
};

// A click of the display's pointer at a place in the client's window.
bool ClickInClient (const juce::Rectangle<int>& frame, int px, int py)
{
    return TestSupport::RunXdotool ({ "mousemove", juce::String (frame.getX() + px), juce::String (frame.getY() + py), "click", "1" });
}

// Add Modules (the client's third menu) > "Log in to access other
// modules...", its one item, chosen with the pointer, until the client asks
// for its login window.
testing::AssertionResult OpenTheClientsLoginWindow (const juce::Rectangle<int>& frame)
{
    // The item is clicked once the menu's window is up: a busy machine (or an
    // instrumented build) may take more than a moment to show it.
    XConnection x;
    const auto pid = FindClientPid();
    const auto windowsBefore = x.MappedWindowsOf (pid).size();
    if (! ClickInClient (frame, 167, 11))
        return testing::AssertionFailure() << "the Add Modules menu was not clicked";
    if (! TestSupport::PumpUntil ([&] { return x.MappedWindowsOf (pid).size() > windowsBefore; }, 20000))
        return testing::AssertionFailure() << "the Add Modules menu did not open";
    TestSupport::PumpUntil ([] { return false; }, 300);
    if (! ClickInClient (frame, 229, 35))
        return testing::AssertionFailure() << "the log-in item was not clicked";
    if (! TestSupport::PumpUntil ([] { return ClientLog().contains ("OmbrixWeb - login window requested"); }, 20000))
        return testing::AssertionFailure() << ClientLog();
    TestSupport::PumpUntil ([] { return false; }, 1000);
    return testing::AssertionSuccess();
}

// Types the account into the login window, where it stands over the client's
// first window: the e-mail box by the pointer, the password box by Tab, then
// Return sends them.
testing::AssertionResult TypeIntoTheClientsLoginWindow (const juce::Rectangle<int>& frame, const juce::String& email,
                                                        const juce::String& password)
{
    if (ClickInClient (frame, 456, 290) && TestSupport::RunXdotool ({ "type", "--delay", "5", email })
        && TestSupport::RunXdotool ({ "key", "Tab" }) && TestSupport::RunXdotool ({ "type", "--delay", "5", password })
        && TestSupport::RunXdotool ({ "key", "Return" }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the account was not typed into the login window";
}

class TestRoadTest : public ProjectWindowTest
{
protected:
    // A run's web service for a client with no stored account: the fake
    // answers a log-in with the token and the account of
    // "author@example.org", and has no notifications; the shared login and
    // the designer's own account are forgotten.
    void ServeALogInWithoutAStoredAccount (FakeWebService& fake, const juce::String& token)
    {
        fake.AnswerJson ("POST", "/oauth/token", 200, "{\"access_token\": \"" + token + "\"}");
        fake.AnswerJson ("GET", "/api/me", 200, "{\"data\": {\"id\": 17, \"email\": \"author@example.org\"}}");
        fake.AnswerJson ("GET", "/api/notifications", 200, "{\"data\": []}");
        SharedLoginFile::Delete();
        OmbrixWeb::GetInstance()->SetLoginInfo ({});
        Controller().SaveSettingsNow();
    }

    // The line of the "add your own" hint in the module source's Initialize,
    // where a test puts the author's code; -1 when there is none.
    int InitializeHintLine()
    {
        int line = LineWith ("public void Initialize()");
        if (line < 0)
            return -1;
        while (line < Source().getNumLines() && ! Source().getLine (line).containsIgnoreCase ("add your own"))
            ++line;
        return line < Source().getNumLines() ? line : -1;
    }

    void SetUp() override
    {
        ProjectWindowTest::SetUp();
        if (IsSkipped())
            return;
        PrepareTestRoad (TRELLANE_TEST_JDK_HOME, TRELLANE_EXECUTABLE, warnings);
        auto& controller = Controller();
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return controller.javacVersion.isNotEmpty(); }, 150000));
    }

    void TearDown() override
    {
        EndTestClient (FindClientPid);
        ProjectWindowTest::TearDown();
    }

    // Test mode from idle until the client plays the module under test.
    void StartRun (int command = CommandIds::buildRun)
    {
        auto& controller = Controller();
        RoadLogFile ("TrellaneTestClient.log").deleteFile();
        ASSERT_TRUE (controller.PerformMenuItem (command));
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return DesignerLog().contains ("Launched debugger Client"); }, 120000))
            << DesignerLog();
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ClientLog().contains ("LaunchTestModeModule: fn = <"); }, 60000))
            << ClientLog();
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ClientLog().contains ("Loading test-mode settings to cabinet mgr & modules"); }, 30000))
            << ClientLog();
        // The audio has started after the rack was restored: the devices are
        // open. (A client with no audio settings yet opens the default device
        // for a moment at its start, which says the same before the restore.)
        ASSERT_TRUE (TestSupport::PumpUntil ([&] {
            return ClientLog().fromFirstOccurrenceOf ("Loading test-mode settings to cabinet mgr & modules", false, false)
                              .contains ("Enter EnableChosenMIDIDevices");
        }, 30000)) << ClientLog();
    }

    bool WaitForClientToEnd()
    {
        return TestSupport::PumpUntil ([] { return FindClientPid() < 0; }, 30000);
    }

    juce::StringArray warnings;
};
} // namespace

TEST_F (TestRoadTest, TestModeBuildsLaunchesTheClientAndBringsItsStateBackWhenTheDesignerStops)
{
    auto& controller = Controller();
    // The test-signal module's source, the tempo and the open tempo window of
    // an earlier run go to the client, and the source comes back.
    auto& saved = *controller.GetTestModeState();
    saved.testSignalsModuleAdditionalStuff.setProperty ("input source", "squareWaveButton", nullptr);
    saved.tempo = 97.0;
    saved.tempoDialogVisible = true;
    StartRun();

    EXPECT_TRUE (DesignerLog().contains ("FinishRenderToModule: save complete"));
    EXPECT_EQ (1, controller.GetTestModePhase());
    const auto moduleFile = juce::File (controller.GetModuleFilePath());
    EXPECT_EQ (juce::File (ProgramFolders::GetTempFolder()).getChildFile (Module().GetModuleTree()["class name"].toString() + ".module"),
               moduleFile);

    auto client = ClientLog();
    EXPECT_TRUE (client.contains ("sending dmcHasLaunched"));
    EXPECT_TRUE (client.contains ("Received dmcAllSettings from host"));
    const auto id = juce::String::toHexString (controller.GetTestModeModuleUUID().getRawData(), 16, 0);
    EXPECT_TRUE (client.contains ("CTestModeModule::Load returns 1, id = " + id)) << client;
    EXPECT_TRUE (client.contains ("Saving and restoring all initial control values."));
    EXPECT_TRUE (client.contains ("Loaded test settings"));
    EXPECT_TRUE (client.contains ("LaunchTestModeModule: no cable settings"));
    // Both follow the start of the audio.
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return ClientLog().contains ("ShowTempoWindow: "); }, 10000)) << ClientLog();
    EXPECT_TRUE (ClientLog().contains ("LaunchTestModeModule: tempo 97 set on the test signals module")) << ClientLog();
    // What was built in the compile folder now lives in the module file.
    EXPECT_FALSE (juce::File (ProgramFolders::GetTempFolder()).getChildFile (Module().GetModuleTree()["class name"].toString()).exists());

    // The designer stops the run: the client gives its state back and goes.
    Module().GetModuleTree().removeProperty ("test mode window state", nullptr);
    saved.testSignalsModuleAdditionalStuff.removeAllProperties (nullptr);
    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::buildRun));
    EXPECT_EQ (2, controller.GetTestModePhase());
    EXPECT_TRUE (DesignerLog().contains ("Sending dmcQuit"));
    ASSERT_TRUE (WaitForClientToEnd()) << ClientLog();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return DesignerLog().contains ("Received dmcWindowState from client"); }, 10000));
    EXPECT_TRUE (DesignerLog().contains ("Received dmcTestModeSettings from client"));
    EXPECT_EQ (juce::String ("squareWaveButton"), saved.testSignalsModuleAdditionalStuff["input source"].toString());
    EXPECT_TRUE (Module().GetModuleTree()["test mode window state"].toString().isNotEmpty());
    EXPECT_FALSE (ClientLog().contains ("Sending dmcQuitting from client")) << "a quit from the designer sends no code 12";

    EXPECT_TRUE (warnings.isEmpty());
}

// The author closes the client's window as with its close button: the client
// gives its settings and window state back, says it quits, and the designer
// goes idle.
TEST_F (TestRoadTest, ClosingTheClientsWindowBringsItsStateBackAndLeavesTheDesignerIdle)
{
    auto& controller = Controller();
    StartRun();
    const auto pid = FindClientPid();
    ASSERT_GT (pid, 0);
    Module().GetModuleTree().removeProperty ("test mode window state", nullptr);

    ASSERT_TRUE (CloseClientWindows (pid, [] { return FindClientPid() < 0; })) << ClientLog();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return DesignerLog().contains ("Received dmcQuitting from debug client"); }, 10000))
        << DesignerLog();

    const auto log = DesignerLog().fromLastOccurrenceOf ("Launched debugger Client", false, false);
    const auto settings = log.indexOf ("Received dmcTestModeSettings from client");
    const auto windowState = log.indexOf ("Received dmcWindowState from client");
    const auto quitting = log.indexOf ("Received dmcQuitting from debug client");
    EXPECT_TRUE (settings >= 0 && settings < windowState && windowState < quitting) << log;
    EXPECT_TRUE (ClientLog().contains ("Sending dmcQuitting from client"));
    EXPECT_TRUE (Module().GetModuleTree()["test mode window state"].toString().isNotEmpty());
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return controller.GetTestModePhase() == 2; }, 5000));
    EXPECT_TRUE (warnings.isEmpty());
}

TEST_F (TestRoadTest, AClientKilledMidRunLeavesTheDesignerIdleWithItsEdits)
{
    auto& controller = Controller();
    auto project = folder.getChildFile ("killed.obxm");
    ASSERT_TRUE (controller.SaveProjectToFile (project.getFullPathName()));
    StartRun();

    // An edit during the run stays unsaved.
    AddKnob (40, 40);
    ASSERT_TRUE (controller.IsProjectModified());

    const auto pid = FindClientPid();
    ASSERT_GT (pid, 0);
    ::kill (pid, SIGKILL);
    const auto killedAt = juce::Time::getMillisecondCounter();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return controller.GetTestModePhase() == 2; }, 5000)) << DesignerLog();
    EXPECT_LT ((int) (juce::Time::getMillisecondCounter() - killedAt), 2000);
    EXPECT_FALSE (controller.IsTestClientRunning());
    EXPECT_TRUE (controller.IsProjectModified());
    EXPECT_TRUE (DesignerLog().contains ("Test client lost: "));

    // Saving still works.
    EXPECT_TRUE (controller.SaveProject());
    EXPECT_FALSE (controller.IsProjectModified());
}

TEST_F (TestRoadTest, RenderModuleWritesIntoTheWorkFolderAndItsFileLoadsAsTheModuleUnderTest)
{
    auto& controller = Controller();
    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::buildRenderModule));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return DesignerLog().contains ("FinishRenderToModule: save complete"); }, 120000));
    TestSupport::PumpUntil ([] { return false; }, 500);

    const auto className = Module().GetModuleTree()["class name"].toString();
    auto expected = juce::File (ProgramFolders::GetUserWorkFolder()).getChildFile (className).getChildFile (className + ".module");
    EXPECT_TRUE (expected.existsAsFile());
    EXPECT_FALSE (DesignerLog().contains ("Launched debugger Client"));
    EXPECT_EQ (2, controller.GetTestModePhase());
    EXPECT_LT (FindClientPid(), 0);
    EXPECT_FALSE (juce::File (ProgramFolders::GetTempFolder()).getChildFile (className).exists()) << "the compile folder goes";

    // A render for publishing hands the written file on to be published; a
    // user without manufacturers gets no dialog.
    const auto moduleTime = expected.getLastModificationTime();
    auto publishFlags = controller.GetRoadFlags();
    publishFlags.publishPending = true;
    controller.SetRoadFlagsForTest (publishFlags);
    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::buildRenderModule));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return DesignerLog().contains ("OnPublish: "); }, 120000)) << DesignerLog();
    EXPECT_TRUE (DesignerLog().contains ("OnPublish: package = <" + controller.GetModulePackageName() + ">"));
    EXPECT_TRUE (DesignerLog().contains ("Unable to publish due to missing manufacturers for user!"));
    EXPECT_GE (expected.getLastModificationTime(), moduleTime);
    EXPECT_FALSE (controller.GetRoadFlags().publishPending);
    EXPECT_LT (FindClientPid(), 0);

    // The module under test made from it: the designed module's id, its own
    // state save and restore run once (the generated GetStateInformation
    // answers null), and it can be neither duplicated nor removed.
    const juce::Uuid id;
    CTestModeModule tested (&controller, controller.GetOmbrixObjects(), expected.getFullPathName(), id);
    auto log = DesignerLog();
    const auto loaded = "CTestModeModule::Load returns 1, id = " + juce::String::toHexString (id.getRawData(), 16, 0);
    ASSERT_TRUE (log.contains (loaded)) << log;
    auto after = log.fromFirstOccurrenceOf (loaded, false, false);
    EXPECT_TRUE (after.indexOf ("Saving and restoring all initial control values.") < after.indexOf ("All initial control values restored."));
    EXPECT_GE (after.indexOf ("All initial control values restored."), 0);
    EXPECT_EQ (juce::String::toHexString (id.getRawData(), 16, 0),
               juce::String::toHexString (tested.GetModuleUUID().getData(), 16, 0));
    EXPECT_FALSE (tested.CanBeRemoved());
    EXPECT_TRUE (tested.IsTestModule());
    juce::StringArray presets;
    bool duplicate = false, removeEnabled = false;
    // The iterator keeps a reference: the menu must outlive the loop.
    const auto contextMenu = tested.BuildContextMenu (presets);
    for (juce::PopupMenu::MenuItemIterator items (contextMenu); items.next();)
    {
        duplicate = duplicate || items.getItem().itemID == Module::menuDuplicate;
        removeEnabled = removeEnabled || (items.getItem().itemID == Module::menuRemove && items.getItem().isEnabled);
    }
    EXPECT_FALSE (duplicate);
    EXPECT_FALSE (removeEnabled);

    // The end of a background build: the rendered module loads in the designer
    // so that its classes exist, and the pane starts a session of its own to
    // read them. Without the debugging agent in this process nothing starts.
    TRecordingDebugger debugger;
    Pane().SetPaneDebugger (&debugger);
    controller.SetBackgroundBuild (true);
    controller.StartBackgroundBuild (false);
    EXPECT_FALSE (controller.IsBackgroundBuild());
    EXPECT_EQ (nullptr, controller.GetTestModeModule());

    ASSERT_LT (controller.GetDebuggerPort(), 0) << "auto-complete is off";
    // The process's machine started without its agent (an earlier designer of
    // this test program may have asked for one for a machine started later).
    const bool agentBefore = jvmDebugAgentEnabled;
    jvmDebugAgentEnabled = false;
    controller.SetBackgroundBuild (true);
    controller.StartBackgroundBuild (true);
    jvmDebugAgentEnabled = agentBefore;
    EXPECT_FALSE (controller.IsBackgroundBuild());
    EXPECT_TRUE (DesignerLog().contains ("StartBackgroundBuild: the Java engine runs without a debugger port"));
    EXPECT_EQ (nullptr, controller.GetTestModeModule());
    EXPECT_FALSE (Pane().IsDebuggerLaunchedByPane());
    EXPECT_TRUE (debugger.calls.isEmpty());
    // A launcher thread may still be preparing the pane with the recording
    // debugger: it ends before the debugger goes.
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return ! Pane().GetBuildPipeline().HasLauncherThreads(); }, 10000));
    Pane().SetPaneDebugger (nullptr);
}

namespace
{
// A designer started with auto-complete on: it has a debugger port of its own
// from the start.
class TestRoadBackgroundTest : public TestRoadTest
{
protected:
    void SetUp() override
    {
        auto settings = PlatformFolders::GetUserApplicationDataFolder().getChildFile ("Ombrix Trellane")
                            .getChildFile ("Ombrix Trellane.settings");
        settings.getParentDirectory().createDirectory();
        settingsBefore = settings.loadFileAsString();
        juce::PropertiesFile::Options options;
        juce::PropertiesFile file (settings, options);
        file.setValue ("enable auto complete", true);
        ASSERT_TRUE (file.save());
        TestRoadTest::SetUp();
    }

    void TearDown() override
    {
        TestRoadTest::TearDown();
        auto settings = PlatformFolders::GetUserApplicationDataFolder().getChildFile ("Ombrix Trellane")
                            .getChildFile ("Ombrix Trellane.settings");
        if (settingsBefore.isEmpty())
            settings.deleteFile();
        else
            settings.replaceWithText (settingsBefore);
    }

    juce::String settingsBefore;
};
} // namespace

// An edit's parse starts a background build; its end renders the module, loads
// it in the designer so that its classes exist, and the pane starts a session
// of its own to read them.
TEST_F (TestRoadBackgroundTest, AReparsedEditBuildsInTheBackgroundAndThePaneReadsTheClasses)
{
    auto& controller = Controller();
    ASSERT_GT (controller.GetDebuggerPort(), 0);
    TRecordingDebugger debugger;
    Pane().SetPaneDebugger (&debugger);
    Pane().GetBuildPipeline().SetLauncherProxyProgram (TRELLANE_EXECUTABLE);

    const auto idlePhase = controller.GetTestModePhase();
    auto userLine = LineWith ("Add your own variables and functions here");
    ASSERT_GE (userLine, 0);
    Source().insertText (COmbrixCodeDocument::Position (Source(), userLine + 1, 0), "    int backgroundField = 3;\n");
    // What the editor's edit timer raises after typing.
    Pane().RequestParse (Pane().GetModuleSourceEditor());
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return Pane().IsDebuggerLaunchedByPane(); }, 120000)) << DesignerLog();

    EXPECT_TRUE (DesignerLog().contains ("<debug> Starting background compile for "));
    EXPECT_FALSE (controller.IsBackgroundBuild());
    ASSERT_NE (nullptr, controller.GetTestModeModule());
    EXPECT_TRUE (controller.GetTestModeModule()->IsTestModule());
    EXPECT_EQ (idlePhase, controller.GetTestModePhase()) << "no test run starts";
    EXPECT_LT (FindClientPid(), 0);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return debugger.calls.contains ("connect"); }, 10000));

    Pane().sendActionMessage ("debugger browse info updated");
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return ! Pane().IsPaneDebugging(); }, 10000));
    EXPECT_FALSE (Pane().IsDebuggerLaunchedByPane());
    // A launcher thread may still be preparing the pane with the recording
    // debugger: it ends before the debugger goes.
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return ! Pane().GetBuildPipeline().HasLauncherThreads(); }, 10000));
    Pane().SetPaneDebugger (nullptr);
}

// Two background builds in one session, read by the designer's own debugger
// from its own machine: the second build's classes replace the first's, so a
// method added between them is in the class information and in the call
// tooltip over its use.
TEST_F (TestRoadBackgroundTest, ASecondBackgroundBuildsClassesReplaceTheFirstsInTheCallTooltips)
{
    auto& controller = Controller();
    ASSERT_GT (controller.GetDebuggerPort(), 0);
    auto* comm = controller.GetDebugComm();
    ASSERT_NE (comm, nullptr);
    Pane().GetBuildPipeline().SetLauncherProxyProgram (TRELLANE_EXECUTABLE);
    const juce::String helperSignature ("L" + Module().GetModulePackageName().replaceCharacter ('.', '/') + "/"
                                        + Module().GetModuleClassName() + "$Helper;");

    auto methodsOfHelper = [&]
    {
        juce::StringArray names;
        const juce::ScopedLock hold (comm->commLock);
        if (auto* record = comm->FindClassInfo (helperSignature))
            for (auto* method : record->methods)
                names.add (method->methodInfo.methodName);
        return names;
    };
    auto passLines = []
    {
        juce::StringArray lines;
        lines.addLines (DesignerLog());
        juce::StringArray kept;
        for (auto& line : lines)
            if (line.contains ("UpdateBrowseInfo") || line.contains ("LoadModule") || line.contains ("Class not found")
                || line.contains ("OnDebuggingStarting") || line.contains ("background compile"))
                kept.add (line);
        return kept.joinIntoString ("\n");
    };
    auto tooltipOver = [&] (const juce::String& lineText, const juce::String& word)
    {
        auto* editor = Pane().GetModuleSourceEditor();
        auto& component = *editor->GetEditorComponent();
        const int line = LineWith (lineText);
        const COmbrixCodeDocument::Position at (Source(), line, Source().getLine (line).indexOf (word) + 1);
        component.ScrollToShowLine (line);
        controller.mouseMovedSinceKey = true;
        return component.GetTooltipAt (component.getCharacterBounds (at).getCentre());
    };
    // Edits as the author types them, each below the line that holds its
    // anchor; the parse starts a background build, and its class-information
    // pass has read the helper class with the method named.
    using TEdit = std::pair<const char*, const char*>;
    auto buildUntilHelperHas = [&] (std::initializer_list<TEdit> edits, const juce::String& method)
    {
        for (const auto& [after, text] : edits)
        {
            const int line = LineWith (after);
            if (line < 0)
                return false;
            Source().insertText (COmbrixCodeDocument::Position (Source(), line + 1, 0), text);
        }
        Pane().RequestParse (Pane().GetModuleSourceEditor());
        return TestSupport::PumpUntil ([&] { return methodsOfHelper().contains (method) && ! Pane().IsPaneDebugging(); },
                                       120000);
    };

    ASSERT_TRUE (buildUntilHelperHas ({ { "Add your own variables and functions here",
                                          "    static class Helper\n"
                                          "    {\n"
                                          "        int one (int a) { return a; }\n"
                                          "    }\n"
                                          "    Helper helper = new Helper();\n"
                                          "    int UseOne() { return helper.one (1); }\n" } }, "one"))
        << methodsOfHelper().joinIntoString (",") << passLines();
    EXPECT_EQ (tooltipOver ("helper.one (1)", "one"), "int one(int a)");

    ASSERT_TRUE (buildUntilHelperHas ({ { "int one (int a)", "        int two (int b) { return b; }\n" },
                                        { "int UseOne()", "    int UseTwo() { return helper.two (2); }\n" } }, "two"))
        << methodsOfHelper().joinIntoString (",") << passLines();
    EXPECT_EQ (tooltipOver ("helper.two (2)", "two"), "int two(int b)");
    EXPECT_EQ (tooltipOver ("helper.one (1)", "one"), "int one(int a)");
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return ! Pane().GetBuildPipeline().HasLauncherThreads(); }, 10000));
}

// A debugging client's port takes the designer's place while it runs; once it
// has ended, a background build reads the classes through the designer's own
// machine again.
TEST_F (TestRoadBackgroundTest, AfterADebuggingClientTheBackgroundBuildUsesTheDesignersOwnPortAgain)
{
    auto& controller = Controller();
    const int ownPort = controller.GetDebuggerPort();
    ASSERT_GT (ownPort, 0);
    StartRun (CommandIds::buildDebug);
    EXPECT_LT (controller.GetDebuggerPort(), 0);
    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::debugStop));
    ASSERT_TRUE (WaitForClientToEnd());
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! controller.IsTestClientRunning(); }, 10000));

    TRecordingDebugger debugger;
    Pane().SetPaneDebugger (&debugger);
    controller.SetBackgroundBuild (true);
    controller.StartBackgroundBuild (true);
    EXPECT_FALSE (DesignerLog().contains ("StartBackgroundBuild: the Java engine runs without a debugger port"));
    EXPECT_EQ (ownPort, controller.GetDebuggerPort());
    EXPECT_NE (nullptr, controller.GetTestModeModule());
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return debugger.calls.contains ("connect"); }, 10000));
    Pane().sendActionMessage ("debugger browse info updated");
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return ! Pane().IsPaneDebugging(); }, 10000));
    // A launcher thread may still be preparing the pane with the recording
    // debugger: it ends before the debugger goes.
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return ! Pane().GetBuildPipeline().HasLauncherThreads(); }, 10000));
    Pane().SetPaneDebugger (nullptr);
}

TEST_F (TestRoadTest, FailuresEndTheRoadWithoutAClient)
{
    auto& controller = Controller();

    // A build that fails: the warning and idle.
    auto userLine = LineWith ("Add your own variables and functions here");
    ASSERT_GE (userLine, 0);
    Source().insertText (COmbrixCodeDocument::Position (Source(), userLine + 1, 0), "    int broken = ;\n");
    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::buildRun));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! warnings.isEmpty(); }, 120000));
    EXPECT_EQ (juce::StringArray ("render/build failure title"), warnings);
    EXPECT_EQ (2, controller.GetTestModePhase());

    // Test mode during a build does nothing.
    controller.SetTestModePhaseForTest (0);
    EXPECT_TRUE (controller.PerformMenuItem (CommandIds::buildRun));
    EXPECT_EQ (0, controller.GetTestModePhase());
    controller.SetTestModePhaseForTest (2);

    // A render that cannot write its file: the old file is gone, no client.
    controller.SetTestModePhaseForTest (0);
    auto flags = controller.GetRoadFlags();
    flags.launchAfterRender = true;
    controller.SetRoadFlagsForTest (flags);
    controller.FinishRenderToModule (folder.getChildFile ("missing.jar").getFullPathName());
    EXPECT_EQ (2, controller.GetTestModePhase());
    auto* output = controller.GetOutputPane();
    ASSERT_NE (output, nullptr);
    EXPECT_EQ (Translate ("module creation error"), output->GetOutputItemText (output->GetNumOutputRows() - 1));
    EXPECT_FALSE (DesignerLog().contains ("Launched debugger Client"));
}

TEST_F (TestRoadTest, AClientThatNeverAnnouncesItselfIsStopped)
{
    auto& controller = Controller();
    // A program that starts and says nothing on the pipe.
    auto silent = folder.getChildFile ("silent-client.sh");
    silent.replaceWithText ("#!/bin/sh\nexec sleep 30\n", false, false, "\n");
    silent.setExecutePermission (true);
    controller.SetTestClientExecutableForTest (silent.getFullPathName());
    controller.SetClientAnnounceTimeoutForTest (1500);
    controller.SetTestModePhaseForTest (1);
    ASSERT_TRUE (controller.LaunchTestClient (folder.getChildFile ("x.module").getFullPathName()));
    TestSupport::PumpUntil ([] { return false; }, 1000);
    EXPECT_TRUE (controller.IsTestClientRunning()) << "the client gets its time";
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! controller.IsTestClientRunning(); }, 10000));
    EXPECT_EQ (2, controller.GetTestModePhase());
    auto* output = controller.GetOutputPane();
    ASSERT_NE (output, nullptr);
    EXPECT_EQ (Translate ("testClient.silent"), output->GetOutputItemText (output->GetNumOutputRows() - 1));
}

namespace
{
// The local addresses of the TCP sockets on the port (listening, or the
// connection the agent accepted), from the kernel's socket table.
juce::StringArray LocalAddressesOf (int port)
{
    juce::StringArray found;
    std::ifstream in ("/proc/net/tcp");
    std::string line;
    const auto portText = juce::String::toHexString (port).toUpperCase().paddedLeft ('0', 4);
    while (std::getline (in, line))
    {
        juce::StringArray fields;
        fields.addTokens (juce::String (line), " ", {});
        fields.removeEmptyStrings();
        if (fields.size() > 3 && fields[1].endsWith (":" + portText))
            found.addIfNotAlreadyThere (fields[1].upToFirstOccurrenceOf (":", false, false));
    }
    return found;
}
} // namespace

TEST_F (TestRoadTest, ADebuggingClientWaitsForTheDebuggerBeforeItLoadsTheModule)
{
    // The module says a line as it starts: once its breakpoints are set, a
    // debugging client passes its log lines on to the designer's output pane.
    int initializeLine = -1;
    for (int i = 0; i < Source().getNumLines() && initializeLine < 0; ++i)
        if (Source().getLine (i).startsWith ("public void Initialize()"))
            initializeLine = i;
    ASSERT_GE (initializeLine, 0);
    Source().insertText (COmbrixCodeDocument::Position (Source(), initializeLine + 3, 0),
                         "   Log (\"the module under test starts\");\n");
    StartRun (CommandIds::buildDebug);

    auto designer = DesignerLog();
    auto client = ClientLog();
    // The hand-shake, in order on each side.
    int at = 0;
    for (auto* line : { "Received dmcHasLaunched from debug client", "received dmcClientReadyForDebugInit from client",
                        "Received dmcReadyForDebugInit from debug client", "Sending dmcMasterHasInitializedDebugging",
                        "received dmcClientHasDeletedDummyModule from client", "Sending dmcMasterHasInitializedBreakpoints" })
    {
        const int next = designer.indexOf (at, line);
        EXPECT_GT (next, at) << line;
        at = juce::jmax (at, next);
    }
    at = 0;
    for (auto* line : { "sending dmcHasLaunched", "Sending dmcReadyForDebugInit", "received dmcMasterHasInitializedDebugging from host",
                        "~CTestModeModule", "Sending dmcClientHasDeletedDummyModule",
                        "received dmcMasterHasInitializedBreakpoints from host", "LaunchTestModeModule: fn = <" })
    {
        const int next = client.indexOf (at, line);
        EXPECT_GT (next, at) << line << "\n" << client;
        at = juce::jmax (at, next);
    }

    // The client's debugging agent listens on the loopback address only.
    const auto portLine = client.fromFirstOccurrenceOf ("assigning debugger port ", false, false).upToFirstOccurrenceOf ("\n", false, false);
    const int port = portLine.trim().getIntValue();
    ASSERT_GT (port, 0) << client;
    EXPECT_EQ (juce::StringArray ("0100007F"), LocalAddressesOf (port));

    auto* output = Controller().GetOutputPane();
    ASSERT_NE (output, nullptr);
    auto outputShows = [output] (const juce::String& text)
    {
        for (int row = 0; row < output->GetNumOutputRows(); ++row)
            if (output->GetOutputItemText (row).contains (text))
                return true;
        return false;
    };
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return outputShows ("the module under test starts"); }, 10000)) << ClientLog();
    if (output->getWidth() > 0)
        TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "test-road-output.png",
                                      output->createComponentSnapshot (output->getLocalBounds()));
}

// Debugging a module with a real debugging client: a breakpoint in the
// author's own section of Initialize stops the client; the designer logs the
// stop with its place, marks the line and shows the locals with their
// values; a step reports itself; resuming sends the client code 17, which
// answers 18.
TEST_F (TestRoadTest, ABreakpointInTheAuthorsCodeStopsTheClientAndShowsItsLocals)
{
    auto* editor = Pane().GetModuleSourceEditor();
    const int signature = LineWith ("public void Initialize()");
    ASSERT_GE (signature, 0);
    int hint = signature;
    while (hint < Source().getNumLines() && ! Source().getLine (hint).containsIgnoreCase ("add your own"))
        ++hint;
    ASSERT_LT (hint, Source().getNumLines());
    // The stop's line takes a while, so that the step over it is still
    // running when Resume is asked for.
    Source().insertText (COmbrixCodeDocument::Position (Source(), hint + 1, 0),
                         "        int probe = 41;\n        probe = probe + 1; try { Thread.sleep (2000); } catch (InterruptedException e) { }\n");
    const int stopLine = LineWith ("probe = probe + 1;");
    editor->GetDocument().SetBreakpoint (stopLine, true);
    editor->BreakpointToggled (stopLine, true);

    auto& controller = Controller();
    auto& output = *controller.GetOutputPane();
    RoadLogFile ("TrellaneTestClient.log").deleteFile();
    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::buildDebug));
    const auto hitText = Translate ("dbg.hitBreakpoint") + ": ";
    // The newest row that starts so: the client's own output, forwarded to
    // the same pane, may arrive after the stop's row.
    auto newestRow = [&] (const juce::String& start)
    {
        for (int row = output.GetNumOutputRows(); --row >= 0;)
            if (output.GetOutputItemText (row).startsWith (start))
                return output.GetOutputItemText (row);
        return juce::String();
    };
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return newestRow (hitText).isNotEmpty(); }, 180000))
        << DesignerLog() << "\n" << ClientLog();
    EXPECT_TRUE (newestRow (hitText).endsWith (".Initialize, line " + juce::String (stopLine + 1))) << newestRow (hitText);
    EXPECT_TRUE (DesignerLog().contains ("MIActionmsg: breakpoint hit"));

    // Stopped in Initialize, the client's message thread cannot paint: the
    // rack it painted before the module's code ran stands in its window,
    // the test-signal module with its skins' many shades, where a bare
    // window shows a few flat colours.
    {
        XConnection x;
        ASSERT_NE (x.display, nullptr);
        std::vector<Window> mapped;
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { mapped = x.MappedWindowsOf (FindClientPid()); return ! mapped.empty(); }, 20000));
        const auto frame = x.SizeOf (mapped.back());
        TestSupport::ShootScreenArea (frame, juce::File (TRELLANE_SCREENSHOT_DIR).getChildFile ("client-stopped-at-breakpoint.png"));
        std::set<unsigned long> shades;
        constexpr int menuBar = 30;
        if (auto* image = XGetImage (x.display, mapped.back(), 0, menuBar, (unsigned) frame.getWidth(),
                                     (unsigned) (frame.getHeight() - menuBar), AllPlanes, ZPixmap))
        {
            for (int py = 0; py < frame.getHeight() - menuBar; py += 2)
                for (int px = 0; px < frame.getWidth(); px += 2)
                    shades.insert (XGetPixel (image, px, py));
            XDestroyImage (image);
        }
        EXPECT_GT (shades.size(), 300u) << "the client's rack is blank while the module is stopped";
        EXPECT_TRUE (ClientLog().contains ("LaunchTestModeModule: waiting for the rack to be painted"));
    }

    // The stop's line is marked and the locals tab shows the local's value.
    EXPECT_TRUE (controller.IsDebuggeeStopped());
    ASSERT_NE (editor->GetEditorComponent(), nullptr);
    EXPECT_EQ (editor->GetEditorComponent()->debugStopLine, stopLine + 1);
    auto* tabs = output.GetTitleBar().GetTabBar();
    ASSERT_NE (tabs, nullptr);
    tabs->setCurrentTabIndex (COutputPane::localsTabIndex);
    auto* root = output.GetLocalsTab().root.get();
    ASSERT_NE (root, nullptr);
    juce::StringArray rows;
    for (int i = 0; i < root->getNumSubItems(); ++i)
        if (auto* item = root->GetSubVariableItem (i); item != nullptr && item->GetVariable() != nullptr)
            rows.add (item->GetNode()["name"].toString() + "=" + item->GetVariable()->valueText);
    EXPECT_TRUE (rows.contains ("probe=41")) << rows.joinIntoString (", ");
    EXPECT_EQ (rows[0].upToFirstOccurrenceOf ("=", false, false), "this");

    TestSupport::PumpUntil ([] { return false; }, 300);
    const auto picture = window->createComponentSnapshot (window->getLocalBounds());
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "designer-stopped-at-breakpoint.png", picture);

    // Step over: the step reports itself with its place. Resume asked for
    // while the step runs does nothing: the step still ends where it stops.
    for (auto* button : output.GetTitleBar().GetBonusButtons())
        EXPECT_TRUE (button->isEnabled()) << button->getButtonText();
    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::debugStepOver));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return controller.IsDebuggeeRunning(); }, 20000));
    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::debugResume));
    const auto stepText = Translate ("dbg.step");
    auto allRows = [&]
    {
        juce::StringArray all;
        for (int i = 0; i < output.GetNumOutputRows(); ++i)
            all.add (output.GetOutputItemText (i));
        return all;
    };
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return newestRow (stepText).isNotEmpty(); }, 20000))
        << allRows().joinIntoString ("\n");

    // Resume with F5, the Debug key, which resumes a paused client rather
    // than start another run: the client hears 17 and answers 18.
    ASSERT_TRUE (controller.InvokeCommandForKeyPress (juce::KeyPress (juce::KeyPress::F5Key)));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return DesignerLog().contains ("MIActionmsg: masterReceivesDebugResumeAck"); }, 20000))
        << DesignerLog();
    EXPECT_TRUE (controller.IsTestModeRunning()) << "F5 stopped the paused run";
    EXPECT_TRUE (output.GetOutputList().isVisible() || output.GetCurrentTab() == COutputPane::localsTabIndex);
    for (auto* button : output.GetTitleBar().GetBonusButtons())
        EXPECT_FALSE (button->isEnabled()) << button->getButtonText();
}

namespace
{
// The designer's end of a pipe, collecting what a client sends.
class RoadCollectingChannel : public CInterAppCommChannel
{
public:
    explicit RoadCollectingChannel (const juce::String& name) : CInterAppCommChannel (name, true, nullptr) { StartReader(); }
    ~RoadCollectingChannel() override { Reset(); }
    void MessageReceived (const juce::ValueTree& message) override
    {
        const juce::ScopedLock sl (lock);
        codes.add ((int) message["commandName"]);
        last = message.createCopy();
    }
    juce::Array<int> Codes()
    {
        const juce::ScopedLock sl (lock);
        return codes;
    }
    juce::CriticalSection lock;
    juce::Array<int> codes;
    juce::ValueTree last;
};
} // namespace

TEST (TestClientQuit, AClientThatMayQuitSendsItsSettingsWindowStateAndQuittingInOrder)
{
    if (! ShellWindowFixture::HasDisplay())
        GTEST_SKIP() << "needs an X display";
    RoadCollectingChannel designer (CMainInterface::GetPipeNameFor ("4242"));
    ASSERT_TRUE (designer.IsRunning());
    {
        CMainInterface client ("NON_DEBUG_CLIENT4242", { "NON_DEBUG_CLIENT4242" });
        ASSERT_TRUE (client.IsPipeToDesignerOpen());
        client.SendHasLaunched();
        EXPECT_EQ (1, client.GetTestModePhase());
        EXPECT_TRUE (client.CanQuit());
        EXPECT_TRUE (TestSupport::PumpUntil ([&] { return designer.Codes().size() >= 4; }, 5000));
    }
    EXPECT_EQ (juce::Array<int> ({ 6, 3, 16, 12 }), designer.Codes());
    EXPECT_FALSE (designer.Codes().isEmpty() || designer.last.getType().toString() != "closing");
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return designer.IsPeerLost(); }, 3000)) << "the client's end closed with it";
}

TEST_F (TestRoadTest, AProfilingRunUsesTheProfilingCopyAndStartsAProfilingClient)
{
    auto& controller = Controller();
    controller.GetTestModeState()->testModuleX = 77;
    auto& tree = Module().GetModuleTree();
    tree.removeProperty ("test mode window state", nullptr);
    tree.removeProperty ("CEditableModule.idProfilerTestModeWindowProperties", nullptr);
    StartRun (CommandIds::buildProfile);
    EXPECT_TRUE (DesignerLog().contains ("Launched debugger Client"));
    EXPECT_TRUE (controller.IsProfilingRun());
    EXPECT_TRUE (ClientLog().contains ("command line = <PROFILE_CLIENT"));
    EXPECT_FALSE (ClientLog().contains ("Debugger received undefined message"));

    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::buildProfile));
    ASSERT_TRUE (WaitForClientToEnd());
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return DesignerLog().contains ("Received dmcTestModeSettings from client"); }, 10000));
    // The run's state lands in the profiling copy; the ordinary one keeps its own.
    EXPECT_TRUE (controller.GetProfilingTestModeState()->testModule.getNumProperties() > 0);
    EXPECT_EQ (77, controller.GetTestModeState()->testModuleX);
    EXPECT_FALSE (controller.IsProfilingRun());
    // So does its window's place.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return DesignerLog().contains ("Received dmcWindowState from client"); }, 10000));
    EXPECT_TRUE (tree["CEditableModule.idProfilerTestModeWindowProperties"].toString().isNotEmpty());
    EXPECT_FALSE (tree.hasProperty ("test mode window state"));
}

namespace
{
// A debugger connection that never answers a breakpoint request.
struct TSilentPaneDebugger : public CPaneDebugger
{
    void QueueRequest (std::unique_ptr<TBreakpointRequest>) override { ++queued; }
    bool HasQueuedRequests() override { return true; }
    void ClearBreakpoints() override {}
    void SetConstructorBreakpoint (const juce::String&) override {}
    void Resume() override {}
    void ResumeAfterHiddenStop() override {}
    void Pause() override {}
    void Step (int) override {}
    bool Connect (int) override { return true; }
    void Disconnect (int) override {}
    int queued = 0;
};
} // namespace

// A debugging client waiting for its breakpoints, whose debugger never
// answers them: the designer's end of its pipe is up, the client's end held
// here (it reads nothing, but the designer's messages can be written).
class SilentBreakpointsTest : public TestRoadTest
{
protected:
    void SetUp() override
    {
        TestRoadTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        auto& controller = Controller();
        Pane().SetPaneDebugger (&silent);
        auto script = folder.getChildFile ("waiting-client.sh");
        script.replaceWithText ("#!/bin/sh\nexec sleep 30\n", false, false, "\n");
        script.setExecutePermission (true);
        controller.SetTestClientExecutableForTest (script.getFullPathName());
        controller.SetTestModePhaseForTest (1);
        ASSERT_TRUE (controller.LaunchTestClient (folder.getChildFile ("x.module").getFullPathName()));
        auto* master = controller.GetDebuggerMaster();
        ASSERT_NE (master, nullptr);
        ASSERT_TRUE (clientEnd.OpenExisting (master->GetPipe().GetWriteFile().getFileName().dropLastCharacters (4)));
    }

    void TearDown() override
    {
        if (! IsSkipped())
        {
            Pane().SetPaneDebugger (nullptr);
            if (Controller().IsTestClientRunning())
                Controller().PerformMenuItem (CommandIds::buildRun);
            if (auto* process = Controller().GetTestClientProcess())
                process->Kill();
        }
        TestRoadTest::TearDown();
    }

    TSilentPaneDebugger silent;
    CPrivatePipe clientEnd;
};

TEST_F (SilentBreakpointsTest, NeverAnsweredTheyStillLetTheModuleStartAfterTwoSecondsWhileTheWindowWorks)
{
    auto& controller = Controller();
    // The window keeps working while the answers are awaited: the handler
    // returns at once and timers go on ticking.
    struct TTicks : public juce::Timer
    {
        int count = 0;
        void timerCallback() override { ++count; }
    } ticks;
    ticks.startTimer (50);
    const auto started = juce::Time::getMillisecondCounter();
    controller.actionListenerCallback ("dmcClientHasDeletedDummyModule");
    EXPECT_LT ((int) (juce::Time::getMillisecondCounter() - started), 1500);
    EXPECT_FALSE (DesignerLog().contains ("Sending dmcMasterHasInitializedBreakpoints"));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return DesignerLog().contains ("Sending dmcMasterHasInitializedBreakpoints"); }, 10000));
    const auto waited = (int) (juce::Time::getMillisecondCounter() - started);
    EXPECT_GE (waited, 2000);
    // Well above the limit: a loaded machine's late timer must not fail it.
    EXPECT_LT (waited, 8000);
    EXPECT_GE (ticks.count, 10) << "timers ran while the answers were awaited";
    const auto log = DesignerLog();
    EXPECT_LT (log.indexOf ("SendBreakpointsAndWait: breakpoint requests are still pending"),
               log.indexOf ("Sending dmcMasterHasInitializedBreakpoints"));
    EXPECT_TRUE (controller.IsLogForwardingOn());
}

TEST_F (SilentBreakpointsTest, ARunStoppedWhileTheyAreAwaitedTellsItsClientNothingMore)
{
    auto& controller = Controller();
    controller.actionListenerCallback ("dmcClientHasDeletedDummyModule");
    TestSupport::PumpUntil ([] { return false; }, 300);
    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::buildRun));
    EXPECT_FALSE (controller.IsTestClientRunning());
    TestSupport::PumpUntil ([] { return false; }, 2500);
    EXPECT_FALSE (DesignerLog().contains ("Sending dmcMasterHasInitializedBreakpoints"));
    EXPECT_FALSE (DesignerLog().contains ("breakpoint requests are still pending"));
}

namespace
{
// The pixels of an area of a window, to compare with a later look.
juce::MemoryBlock PixelsOf (XConnection& x, Window window, juce::Rectangle<int> area)
{
    juce::MemoryBlock bytes;
    if (auto* image = XGetImage (x.display, window, area.getX(), area.getY(), (unsigned) area.getWidth(),
                                 (unsigned) area.getHeight(), AllPlanes, ZPixmap))
    {
        // Sized once: growing the block by each pixel copies it every time,
        // which under the address sanitizer took most of a minute.
        bytes.setSize ((size_t) area.getWidth() * (size_t) area.getHeight() * sizeof (juce::uint32));
        auto* values = static_cast<juce::uint32*> (bytes.getData());
        for (int y = 0; y < area.getHeight(); ++y)
            for (int px = 0; px < area.getWidth(); ++px)
                values[y * area.getWidth() + px] = (juce::uint32) XGetPixel (image, px, y);
        XDestroyImage (image);
    }
    return bytes;
}

// How many pixels of two looks differ clearly (the knob's ring of light
// flickers by a shade).
int DifferingPixels (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    if (a.getSize() != b.getSize())
        return -1;
    auto* pa = static_cast<const juce::uint32*> (a.getData());
    auto* pb = static_cast<const juce::uint32*> (b.getData());
    int count = 0;
    for (size_t i = 0; i < a.getSize() / sizeof (juce::uint32); ++i)
        for (int shift : { 0, 8, 16 })
            if (std::abs ((int) ((pa[i] >> shift) & 0xff) - (int) ((pb[i] >> shift) & 0xff)) > 48)
            {
                ++count;
                break;
            }
    return count;
}

// The pixels of an area once two looks 300 ms apart agree and, when
// `drawn` is asked, once they are not all of one colour: a control stands
// painted there, not the bare rack of a module the client is still loading.
// Empty when that did not come within 20 s.
juce::MemoryBlock SettledPixelsOf (XConnection& x, Window window, juce::Rectangle<int> area, bool drawn)
{
    auto oneColour = [] (const juce::MemoryBlock& look)
    {
        auto* values = static_cast<const juce::uint32*> (look.getData());
        const auto count = look.getSize() / sizeof (juce::uint32);
        return std::all_of (values, values + count, [first = count > 0 ? values[0] : 0u] (juce::uint32 v) { return v == first; });
    };
    juce::MemoryBlock last;
    const bool settled = TestSupport::PumpUntil ([&]
    {
        auto now = PixelsOf (x, window, area);
        const bool still = now.getSize() > 0 && now == last && ! (drawn && oneColour (now));
        last = std::move (now);
        if (! still)
            TestSupport::PumpUntil ([] { return false; }, 300);
        return still;
    }, 20000);
    return settled ? last : juce::MemoryBlock();
}

// The window the client maps after `before` was taken (a menu that a click
// opened), once its picture holds still; 0 when none came within the time.
Window NewClientWindow (XConnection& x, const std::vector<Window>& before, int timeoutMs = 20000)
{
    Window opened = 0;
    juce::MemoryBlock last;
    TestSupport::PumpUntil ([&]
    {
        if (opened == 0)
            for (auto w : x.MappedWindowsOf (FindClientPid()))
                if (std::find (before.begin(), before.end(), w) == before.end())
                    opened = w;
        if (opened == 0)
            return false;
        const auto frame = x.SizeOf (opened);
        auto now = PixelsOf (x, opened, { 0, 0, frame.getWidth(), frame.getHeight() });
        const bool still = now.getSize() > 0 && now == last;
        last = std::move (now);
        if (! still)
            TestSupport::PumpUntil ([] { return false; }, 150);
        return still;
    }, timeoutMs);
    return last.getSize() > 0 ? opened : 0;
}

// The text rows of a menu's window, top to bottom: for each band of lines
// that holds text, where it lies in the window and its brightest channel
// value. Greyed entries are drawn dimmer (below 0xd0) than enabled ones
// (above 0xe0).
struct TMenuTextBand
{
    int top = 0, bottom = 0, brightest = 0;
};

std::vector<TMenuTextBand> MenuTextBands (XConnection& x, Window menu)
{
    const auto frame = x.SizeOf (menu);
    const int w = frame.getWidth(), h = frame.getHeight();
    const auto pixels = PixelsOf (x, menu, { 0, 0, w, h });
    std::vector<TMenuTextBand> bands;
    if ((int) pixels.getSize() < w * h * (int) sizeof (juce::uint32) || w < 12)
        return bands;
    auto* values = static_cast<const juce::uint32*> (pixels.getData());
    auto level = [&] (int px, int y)
    {
        const auto c = values[y * w + px];
        return juce::jmax ((int) ((c >> 16) & 0xff), (int) ((c >> 8) & 0xff), (int) (c & 0xff));
    };
    const int background = level (w - 6, h / 2);
    int bandStart = -1, brightest = 0;
    for (int y = 0; y <= h; ++y)
    {
        int lineBrightest = 0;
        for (int px = 6; y < h && px < w - 6; ++px)
            lineBrightest = juce::jmax (lineBrightest, level (px, y));
        const bool text = y < h && lineBrightest > background + 40;
        if (text && bandStart < 0)
        {
            bandStart = y;
            brightest = 0;
        }
        if (text)
            brightest = juce::jmax (brightest, lineBrightest);
        if (! text && bandStart >= 0)
        {
            if (y - bandStart >= 5)
                bands.push_back ({ bandStart, y, brightest });
            bandStart = -1;
        }
    }
    return bands;
}

std::vector<int> MenuTextRows (XConnection& x, Window menu)
{
    std::vector<int> rows;
    for (const auto& band : MenuTextBands (x, menu))
        rows.push_back (band.brightest);
    return rows;
}

juce::String Describe (const std::vector<int>& rows)
{
    juce::StringArray shown;
    for (auto r : rows)
        shown.add (juce::String::toHexString (r));
    return shown.joinIntoString (" ");
}

void SavePixels (const juce::MemoryBlock& bytes, juce::Rectangle<int> area, const char* name)
{
    juce::Image picture (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    auto* values = static_cast<const juce::uint32*> (bytes.getData());
    for (int y = 0; y < area.getHeight(); ++y)
        for (int px = 0; px < area.getWidth(); ++px)
            picture.setPixelAt (px, y, juce::Colour (0xff000000 | values[y * area.getWidth() + px]));
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), name, picture);
}
}

// In a real test client: turning a knob of the test-signal module is a step
// of the rack's history; Edit > Undo, chosen with the pointer from the menu
// bar, turns it back, and the client's Ctrl+Y turns it again.
TEST_F (TestRoadTest, TheClientsEditUndoTakesBackAStepOfTheRack)
{
    if (! TestSupport::RunXdotool ({ "version" }))
        GTEST_SKIP() << "needs xdotool";
    StartRun();
    const auto pid = FindClientPid();
    ASSERT_GT (pid, 0);
    XConnection x;
    ASSERT_NE (x.display, nullptr);
    Window window = 0;
    ASSERT_TRUE (TestSupport::PumpUntil ([&]
    {
        auto mapped = x.MappedWindowsOf (pid);
        window = mapped.empty() ? 0 : mapped.back();
        return window != 0;
    }, 30000));
    // On top, and the window that keys go to.
    const auto windowID = juce::String ((juce::int64) window);
    ASSERT_TRUE (TestSupport::RunXdotool ({ "windowraise", windowID }));
    ASSERT_TRUE (TestSupport::RunXdotool ({ "windowfocus", "--sync", windowID }));
    const auto frame = x.SizeOf (window);
    auto at = [&] (int px, int py) { return juce::StringArray { "mousemove", juce::String (frame.getX() + px), juce::String (frame.getY() + py) }; };
    auto settle = [] { TestSupport::PumpUntil ([] { return false; }, 800); };
    // The knob of the test-signal module, where the client's first window
    // shows it, and the Edit menu with its first item.
    const juce::Rectangle<int> knob (250, 260, 40, 40);
    const auto editMenu = at (25, 11), undoItem = at (48, 35);
    // The knob as the client has finished drawing it, with the pointer off
    // the rack (a knob under the pointer is drawn otherwise).
    ASSERT_TRUE (TestSupport::RunXdotool (at (5, frame.getHeight() - 5)));
    const auto before = SettledPixelsOf (x, window, knob, false);
    ASSERT_GT (before.getSize(), 0u) << "the client's window kept changing";

    ASSERT_TRUE (TestSupport::RunXdotool (at (270, 280)));
    ASSERT_TRUE (TestSupport::RunXdotool ({ "mousedown", "1" }));
    for (int step = 1; step <= 6; ++step)
        ASSERT_TRUE (TestSupport::RunXdotool (at (270, 280 - step * 8)));
    ASSERT_TRUE (TestSupport::RunXdotool ({ "mouseup", "1" }));
    // Turned, and no longer moving: the drag's last events are drawn.
    juce::MemoryBlock turned;
    TestSupport::PumpUntil ([&]
    {
        auto now = PixelsOf (x, window, knob);
        const bool still = now == turned && DifferingPixels (now, before) > 40;
        turned = std::move (now);
        if (! still)
            settle();
        return still;
    }, 20000);
    ASSERT_GT (DifferingPixels (turned, before), 40) << "the knob did not turn";

    auto clickAt = [&] (const juce::StringArray& where)
    {
        auto arguments = where;
        arguments.addArray ({ "click", "1" });
        return TestSupport::RunXdotool (arguments);
    };
    const auto windowsBefore = x.MappedWindowsOf (pid);
    ASSERT_TRUE (clickAt (editMenu));
    ASSERT_NE (NewClientWindow (x, windowsBefore), 0u) << "the Edit menu did not open";
    const auto menuPicture = [&]
    {
        TestSupport::ShootScreenArea ({ frame.getX(), frame.getY(), 700, 474 },
                                      juce::File (TRELLANE_SCREENSHOT_DIR).getChildFile ("client-edit-undo-menu.png"));
    };
    juce::File (TRELLANE_SCREENSHOT_DIR).createDirectory();
    menuPicture();
    ASSERT_TRUE (clickAt (undoItem));
    // The client repaints at its next update; a loaded machine may take longer.
    juce::MemoryBlock undone;
    TestSupport::PumpUntil ([&] { undone = PixelsOf (x, window, knob); return DifferingPixels (undone, before) < 10; }, 15000);
    SavePixels (before, knob, "client-knob-before.png");
    SavePixels (turned, knob, "client-knob-turned.png");
    SavePixels (undone, knob, "client-knob-undone.png");
    EXPECT_LT (DifferingPixels (undone, before), 10) << "Edit > Undo did not turn the knob back";

    ASSERT_TRUE (TestSupport::RunXdotool ({ "windowfocus", "--sync", windowID }));
    ASSERT_TRUE (TestSupport::RunXdotool ({ "key", "ctrl+y" }));
    juce::MemoryBlock redone;
    TestSupport::PumpUntil ([&] { redone = PixelsOf (x, window, knob); return DifferingPixels (redone, turned) < 10; }, 15000);
    EXPECT_LT (DifferingPixels (redone, turned), 10) << "Ctrl+Y did not turn the knob again";

    Controller().PerformMenuItem (CommandIds::debugStop);
    EXPECT_TRUE (WaitForClientToEnd());
}

namespace
{
// The test client's main window: the last one the process maps.
Window ClientWindowOf (XConnection& x, int pid)
{
    Window window = 0;
    TestSupport::PumpUntil ([&]
    {
        auto mapped = x.MappedWindowsOf (pid);
        window = mapped.empty() ? 0 : mapped.back();
        return window != 0;
    }, 30000);
    return window;
}

// The running test client's window, raised and given the keyboard focus
// as a user's click would, and where it stands on the screen; 0 when there
// is no client or window, or xdotool fails. A settle lets a client that has
// just mapped its window finish laying it out first.
Window FocusClientWindow (XConnection& x, juce::Rectangle<int>& frame, bool settle)
{
    const auto pid = FindClientPid();
    if (pid <= 0 || x.display == nullptr)
        return 0;
    const auto window = ClientWindowOf (x, pid);
    if (window == 0)
        return 0;
    if (settle)
        TestSupport::PumpUntil ([] { return false; }, 1500);
    const auto id = juce::String ((juce::int64) window);
    if (! TestSupport::RunXdotool ({ "windowraise", id }) || ! TestSupport::RunXdotool ({ "windowfocus", "--sync", id }))
        return 0;
    frame = x.SizeOf (window);
    return window;
}

void ShootWindow (XConnection& x, Window window, const char* name)
{
    TestSupport::ShootScreenArea (x.SizeOf (window), juce::File (TRELLANE_SCREENSHOT_DIR).getChildFile (name));
}
} // namespace

// In a real test client, View > Zoom In chosen with the pointer from the
// menu bar enlarges the rack and keeps it in view: the rack still reaches
// the bottom of the client's window, with no empty space below it. Ctrl++
// zooms in once more.
TEST_F (TestRoadTest, TheClientsViewZoomInKeepsTheRackInView)
{
    if (! TestSupport::RunXdotool ({ "version" }))
        GTEST_SKIP() << "needs xdotool";
    StartRun();
    XConnection x;
    ASSERT_NE (x.display, nullptr);
    juce::Rectangle<int> frame;
    const auto window = FocusClientWindow (x, frame, true);
    ASSERT_NE (window, (Window) 0);
    auto at = [&] (int px, int py) { return juce::StringArray { "mousemove", juce::String (frame.getX() + px), juce::String (frame.getY() + py) }; };
    auto clickAt = [&] (juce::StringArray where) { where.addArray ({ "click", "1" }); return TestSupport::RunXdotool (where); };

    // A column down the middle of the window, through the centred rack.
    const juce::Rectangle<int> column (frame.getWidth() / 2, 0, 1, frame.getHeight());
    auto rowsOf = [&] { return PixelsOf (x, window, column); };
    auto settled = [&] (juce::MemoryBlock& look)
    {
        return TestSupport::PumpUntil ([&]
        {
            auto now = rowsOf();
            const bool still = now.getSize() > 0 && now == look;
            look = std::move (now);
            if (! still)
                TestSupport::PumpUntil ([] { return false; }, 300);
            return still;
        }, 20000);
    };
    ASSERT_TRUE (TestSupport::RunXdotool (at (5, frame.getHeight() - 5)));
    juce::MemoryBlock before;
    ASSERT_TRUE (settled (before)) << "the client's window kept changing";
    // At 100 % the centred rack leaves the pane's ground showing above it.
    auto* rows = static_cast<const juce::uint32*> (before.getData());
    const auto ground = rows[30] & 0xffffffu;
    auto isGround = [ground] (juce::uint32 value)
    {
        for (int shift : { 0, 8, 16 })
            if (std::abs ((int) ((value >> shift) & 0xff) - (int) ((ground >> shift) & 0xff)) > 12)
                return false;
        return true;
    };

    ASSERT_TRUE (clickAt (at (81, 11)));           // View
    TestSupport::PumpUntil ([] { return false; }, 800);
    ASSERT_TRUE (clickAt (at (96, 36)));           // Zoom In
    juce::MemoryBlock zoomed = rowsOf();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { zoomed = rowsOf(); return DifferingPixels (zoomed, before) > 20; }, 15000))
        << "View > Zoom In changed nothing";
    ASSERT_TRUE (settled (zoomed));
    ShootWindow (x, window, "client-zoomed-in-rack.png");

    // The ground showing below the rack, counted up from the window's bottom.
    rows = static_cast<const juce::uint32*> (zoomed.getData());
    int groundBelow = 0;
    for (int y = frame.getHeight() - 1; y > 0 && isGround (rows[y] & 0xffffffu); --y)
        ++groundBelow;
    EXPECT_LT (groundBelow, frame.getHeight() / 10) << "the zoomed rack left the lower part of the window empty";

    // Zoom In's key as the menu shows it, Ctrl++ (Ctrl+Shift+= on a US
    // keyboard), on the display's keyboard: one step more.
    ASSERT_TRUE (TestSupport::RunXdotool ({ "windowfocus", "--sync", juce::String ((juce::int64) window) }));
    ASSERT_TRUE (TestSupport::RunXdotool ({ "key", "ctrl+shift+equal" }));
    juce::MemoryBlock keyed = rowsOf();
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { keyed = rowsOf(); return DifferingPixels (keyed, zoomed) > 20; }, 15000))
        << "Ctrl++ changed nothing";
    ShootWindow (x, window, "client-zoomed-in-by-key.png");

    Controller().PerformMenuItem (CommandIds::debugStop);
    EXPECT_TRUE (WaitForClientToEnd());
}

namespace
{
// Where a top-level window stands among the display's windows, bottom
// first; -1 when it is not there.
int StackingIndexOf (XConnection& x, Window window)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    int index = -1;
    if (XQueryTree (x.display, DefaultRootWindow (x.display), &root, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count; ++i)
            if (children[i] == window)
                index = (int) i;
        if (children != nullptr)
            XFree (children);
    }
    return index;
}
} // namespace

// A test client stands over the designer when the designer's web client finds
// its stored log-in out of date (the service refuses the token): the login
// window it opens comes to the front with the designer's window, instead of
// opening unseen behind the client.
TEST_F (TestRoadTest, TheDesignersLoginWindowComesUpInFrontOfTheClient)
{
    FakeWebService fake;
    fake.AnswerJson ("POST", "/api/oauth/token/check", 401, "{}");
    StartRun();
    XConnection x;
    ASSERT_NE (x.display, nullptr);
    const auto client = ClientWindowOf (x, FindClientPid());
    ASSERT_NE (client, (Window) 0);
    ASSERT_TRUE (TestSupport::RunXdotool ({ "windowraise", juce::String ((juce::int64) client) }));
    const auto designer = (Window) reinterpret_cast<juce::pointer_sized_uint> (window->getWindowHandle());
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return StackingIndexOf (x, client) > StackingIndexOf (x, designer); }, 5000));

    auto* web = OmbrixWeb::GetInstance();
    const auto production = web->GetProductionURL();
    web->SetBaseURLs (fake.GetBaseURL(), fake.GetBaseURL() + "/staging");
    LoginInfo stale;
    stale.email = "author@example.org";
    stale.accessToken = "tok-out-of-date";
    web->SetLoginInfo (stale);
    web->VerifyAccessToken();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return web->GetLoginWindow() != nullptr && web->GetLoginWindow()->IsShowing(); }, 20000))
        << DesignerLog();
    EXPECT_EQ (web->GetLoginWindow()->GetDialog()->getTopLevelComponent(), window.get());
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return StackingIndexOf (x, designer) > StackingIndexOf (x, client); }, 5000))
        << "the designer's window, with its login window, stays behind the client's";
    TestSupport::PumpUntil ([] { return false; }, 500);
    TestSupport::ShootScreenArea (juce::Desktop::getInstance().getDisplays().getRectangleList (false).getBounds(),
                                  juce::File (TRELLANE_SCREENSHOT_DIR).getChildFile ("designer-login-in-front-of-client.png"));

    web->GetLoginWindow()->GetDialog()->Close();
    web->SetLoginInfo ({});
    web->SetBaseURLs (production, production);
    Controller().PerformMenuItem (CommandIds::debugStop);
    EXPECT_TRUE (WaitForClientToEnd());
}

namespace
{
// The processor time a thread of a process has used, in clock ticks; -1
// when it cannot be read.
long long ThreadTicks (int pid, const juce::String& tid)
{
    const auto stat = juce::File ("/proc/" + juce::String (pid) + "/task/" + tid + "/stat").loadFileAsString();
    // The fields after the name, which is in brackets and may hold blanks.
    const auto rest = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false), " ", {});
    // utime and stime are the 14th and 15th fields: the 12th and 13th after the name.
    return rest.size() > 13 ? rest[12].getLargeIntValue() + rest[13].getLargeIntValue() : -1;
}

// The id of the process's thread of that name; empty when it has none.
juce::String ThreadNamed (int pid, const juce::String& name)
{
    for (const auto& task : juce::File ("/proc/" + juce::String (pid) + "/task").findChildFiles (juce::File::findDirectories, false))
        if (task.getChildFile ("comm").loadFileAsString().trim() == name)
            return task.getFileName();
    return {};
}
} // namespace

// A machine without a sound card, given ALSA's null device as its default
// (as the README tells): the client opens it and its audio thread keeps to
// the pace of the blocks instead of spinning a core, since the null device
// takes every block at once.
TEST_F (TestRoadTest, WithTheNullAlsaDeviceTheClientsAudioThreadKeepsToTheBlockPace)
{
    const juce::File systemConfig ("/usr/share/alsa/alsa.conf");
    if (! systemConfig.existsAsFile())
        GTEST_SKIP() << "needs ALSA's configuration";
    const auto nullDefault = TestSupport::GetTestRoot().getChildFile ("null-default.asoundrc");
    ASSERT_TRUE (nullDefault.replaceWithText ("pcm.!default {\n    type null\n}\n"));
    // The client inherits it: ALSA reads the system's file, then this one.
    struct TAlsaConfig
    {
        explicit TAlsaConfig (const juce::String& path) { ::setenv ("ALSA_CONFIG_PATH", path.toRawUTF8(), 1); }
        ~TAlsaConfig() { ::unsetenv ("ALSA_CONFIG_PATH"); }
    } config (systemConfig.getFullPathName() + ":" + nullDefault.getFullPathName());

    StartRun();
    const int pid = FindClientPid();
    ASSERT_GT (pid, 0);
    juce::String audioThread;
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { audioThread = ThreadNamed (pid, "JUCE ALSA"); return audioThread.isNotEmpty(); }, 20000))
        << "the client opened no ALSA device\n" << ClientLog();
    EXPECT_FALSE (ClientLog().contains ("No audio output device could be opened"));

    // A stretch of wall time measured against the thread's processor time:
    // a thread that spins uses a large share of it even on a loaded machine;
    // one that sleeps between blocks a few hundredths.
    const auto ticksPerSecond = (double) ::sysconf (_SC_CLK_TCK);
    const auto before = ThreadTicks (pid, audioThread);
    const auto start = juce::Time::getMillisecondCounterHiRes();
    TestSupport::PumpUntil ([] { return false; }, 3000);
    const auto after = ThreadTicks (pid, audioThread);
    const auto wallSeconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    ASSERT_GE (before, 0);
    ASSERT_GE (after, before);
    const auto share = ((double) (after - before) / ticksPerSecond) / wallSeconds;
    EXPECT_LT (share, 0.25) << "the audio thread used " << share * 100.0 << " % of a core";
    std::printf ("null ALSA device: the client's audio thread used %.1f %% of a core\n", share * 100.0);

    Controller().PerformMenuItem (CommandIds::debugStop);
    EXPECT_TRUE (WaitForClientToEnd());
    nullDefault.deleteFile();
}

// A client that keeps no place of its own opens below the designer's menu
// bar: with no window manager to raise the designer, Build > Stop Running
// must stay in reach of the pointer. Nor does it lie over the source's
// gutter, where the author sets and clears breakpoints while it runs.
TEST_F (TestRoadTest, AClientWithNoPlaceOfItsOwnLeavesTheDesignersMenuBarAndSourceGutterInReach)
{
    auto options = CMainInterface::MakeBaseFileOptions();
    CDesignerSettings::MakeSettingsOptionsFor (options, true);
    {
        juce::PropertiesFile clientFile (options);
        clientFile.removeValue ("main window state");
        ASSERT_TRUE (clientFile.save());
    }
    ASSERT_TRUE (WaitUntilShowing());

    // The author has enlarged the source to set breakpoints and debugs: the
    // debugging client leaves the source's gutter, where breakpoints are
    // set and cleared while it runs, uncovered, and the menu bar too.
    auto* panes = Controller().GetPaneManager();
    ASSERT_NE (panes, nullptr);
    panes->MaximizePane (&Pane());
    auto* code = Pane().GetModuleSourceEditor()->GetEditorComponent();
    ASSERT_NE (code, nullptr);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return code->isShowing(); }, 5000));
    const auto gutter = code->getScreenBounds().withWidth (code->getGutterSize());

    StartRun (CommandIds::buildDebug);
    XConnection x;
    ASSERT_NE (x.display, nullptr);
    const auto client = ClientWindowOf (x, FindClientPid());
    ASSERT_NE (client, (Window) 0);
    ASSERT_NE (window->getMenuBarComponent(), nullptr);
    const auto menuBar = window->getMenuBarComponent()->getScreenBounds();
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return ! x.SizeOf (client).intersects (menuBar); }, 10000))
        << "the client " << x.SizeOf (client).toString() << " lies over the designer's menu bar " << menuBar.toString();
    TestSupport::ShootScreenArea (juce::Desktop::getInstance().getDisplays().getRectangleList (false).getBounds(),
                                  juce::File (TRELLANE_SCREENSHOT_DIR).getChildFile ("debugging-client-beside-the-gutter.png"));
    EXPECT_FALSE (x.SizeOf (client).intersects (gutter))
        << "the client " << x.SizeOf (client).toString() << " lies over the source gutter " << gutter.toString();

    Controller().PerformMenuItem (CommandIds::debugStop);
    EXPECT_TRUE (WaitForClientToEnd());
    panes->RestoreMaximizedPanes();
}

// The start-up project's module under test has a knob and, from the author's
// code, an output and an input platter. The client draws the knob; a cable
// joins the platters and the knob is turned with the pointer; stopping brings
// both into the project, a save and a reopen keep them, and the next run puts
// them back into the rack.
TEST_F (TestRoadTest, CablesAndKnobValuesComeBackIntoTheProjectAndTheNextRun)
{
    if (! TestSupport::RunXdotool ({ "version" }))
        GTEST_SKIP() << "needs xdotool";
    auto& controller = Controller();
    AddKnob (40, 40);
    const int fields = LineWith ("Add your own variables and functions here");
    ASSERT_GE (fields, 0);
    Source().insertText (COmbrixCodeDocument::Position (Source(), fields + 1, 0), "    MultiJack ins, outs;\n");
    int initialize = InitializeHintLine();
    ASSERT_GE (initialize, 0) << "the hint line of the module's Initialize";
    Source().insertText (COmbrixCodeDocument::Position (Source(), initialize + 1, 0),
                         "        outs = new MultiJack(\"outs\", \"outs\", this, Jack.JackType.JackType_AudioOutput); outs.AddJack();\n"
                         "        outs.SetPosition(20, 200); outs.SetSize(30, 30);\n"
                         "        ins = new MultiJack(\"ins\", \"ins\", this, Jack.JackType.JackType_AudioInput); ins.AddJack();\n"
                         "        ins.SetPosition(80, 200); ins.SetSize(30, 30);\n");
    const auto project = folder.getChildFile ("Cabled.obxm");
    ASSERT_TRUE (controller.SaveProjectToFile (project.getFullPathName()));
    auto& state = *controller.GetTestModeState();
    StartRun();

    XConnection x;
    juce::Rectangle<int> frame;
    const auto window = FocusClientWindow (x, frame, true);
    ASSERT_NE (window, 0u) << "the client's window, raised and focused";
    // The module under test stands right of the test-signal module; its
    // panel's origin, in the window.
    const juce::Point<int> origin (414, 91);
    auto at = [&] (int px, int py)
    {
        return juce::StringArray { "mousemove", juce::String (frame.getX() + origin.x + px), juce::String (frame.getY() + origin.y + py) };
    };
    auto settle = [] { TestSupport::PumpUntil ([] { return false; }, 600); };
    auto drag = [&] (juce::Point<int> from, juce::Point<int> to)
    {
        // The press comes once the client has had the time to see the
        // pointer over the place, as a person's press would: under load, a
        // press right behind the move once started no cable.
        EXPECT_TRUE (TestSupport::RunXdotool (at (from.x, from.y)));
        settle();
        EXPECT_TRUE (TestSupport::RunXdotool ({ "mousedown", "1" }));
        for (int step = 1; step <= 6; ++step)
            EXPECT_TRUE (TestSupport::RunXdotool (at (from.x + (to.x - from.x) * step / 6, from.y + (to.y - from.y) * step / 6)));
        EXPECT_TRUE (TestSupport::RunXdotool ({ "mouseup", "1" }));
        settle();
    };
    // The knob of the start-up project is drawn: its square differs from a
    // bare square of the panel below it.
    const auto knobPixels = PixelsOf (x, window, juce::Rectangle<int> (40, 40, 48, 48) + origin);
    const auto barePixels = PixelsOf (x, window, juce::Rectangle<int> (40, 110, 48, 48) + origin);
    EXPECT_GT (DifferingPixels (knobPixels, barePixels), 30) << "the client draws no knob";
    // A cable from "outs" into "ins", and the knob turned up.
    drag ({ 35, 215 }, { 95, 215 });
    drag ({ 64, 64 }, { 64, 16 });
    ShootWindow (x, window, "client-module-cabled.png");

    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::buildRun));
    ASSERT_TRUE (WaitForClientToEnd()) << ClientLog();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return DesignerLog().contains ("Received dmcWindowState from client"); }, 10000));
    // The cable and the knob's value are the project's now: it is modified,
    // since the designer's own stop saved it before they arrived.
    const auto moduleId = juce::String::toHexString (controller.GetTestModeModuleUUID().getRawData(), 16, 0);
    auto cableIsBack = [&] (const TTestModeState& held)
    {
        if (held.testModeCables.getNumChildren() != 1)
            return false;
        // The rack names the ends in its own order.
        const auto record = held.testModeCables.getChild (0);
        const juce::StringArray ends { record["mj1name"].toString(), record["mj2name"].toString() };
        return record["j1mod"].toString() == moduleId && record["j2mod"].toString() == moduleId
               && ends.contains ("outs") && ends.contains ("ins");
    };
    EXPECT_TRUE (cableIsBack (state)) << state.testModeCables.toXmlString();
    const double turned = state.testModule["knob1"];
    EXPECT_GT (turned, 0.6) << state.testModule.toXmlString();
    EXPECT_TRUE (controller.IsProjectModified());

    // Saved and opened again.
    ASSERT_TRUE (controller.SaveProject());
    EXPECT_TRUE (CEditableModule::ReadProjectFileTree (project).getChildWithName ("test mode parent").getChildWithName ("test mode cables").isValid());
    controller.NewProject();
    EXPECT_EQ (0, controller.GetTestModeState()->testModeCables.getNumChildren());
    controller.OpenProject (project.getFullPathName(), false);
    ASSERT_EQ (controller.GetProjectPath(), project.getFullPathName());
    auto& reopened = *controller.GetTestModeState();
    EXPECT_TRUE (cableIsBack (reopened)) << reopened.testModeCables.toXmlString();
    EXPECT_DOUBLE_EQ (turned, (double) reopened.testModule["knob1"]);

    // The next run plugs the cable and sets the knob again: both are what it
    // gives back untouched.
    StartRun();
    EXPECT_TRUE (ClientLog().contains ("LaunchTestModeModule: cable settings set")) << ClientLog();
    EXPECT_FALSE (ClientLog().contains ("Failed to connect cable")) << ClientLog();
    {
        const auto again = ClientWindowOf (x, FindClientPid());
        ASSERT_NE (again, 0u);
        TestSupport::PumpUntil ([] { return false; }, 1500);
        ASSERT_TRUE (TestSupport::RunXdotool ({ "windowraise", juce::String ((juce::int64) again) }));
        settle();
        ShootWindow (x, again, "client-module-cable-restored.png");
    }
    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::buildRun));
    ASSERT_TRUE (WaitForClientToEnd()) << ClientLog();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return DesignerLog().fromLastOccurrenceOf ("Launched debugger Client", false, false)
                                                          .contains ("Received dmcWindowState from client"); }, 10000));
    EXPECT_TRUE (cableIsBack (reopened)) << reopened.testModeCables.toXmlString();
    EXPECT_DOUBLE_EQ (turned, (double) reopened.testModule["knob1"]);
    EXPECT_FALSE (controller.IsProjectModified()) << "a run that changed nothing leaves nothing to save";
    EXPECT_TRUE (warnings.isEmpty());
}

namespace
{
// Test clients of this process that are alive (a defunct one has no command
// line left).
int CountLiveClients()
{
    int count = 0;
    const auto self = juce::String ((int) ::getpid());
    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        const auto folder = entry.getFile();
        if (! folder.getFileName().containsOnly ("0123456789"))
            continue;
        const auto stat = folder.getChildFile ("stat").loadFileAsString().fromLastOccurrenceOf (")", false, false).trim();
        const auto fields = juce::StringArray::fromTokens (stat, " ", "");
        if (fields.size() < 2 || fields[1] != self || fields[0] == "Z")
            continue;
        const auto text = TestSupport::ReadProcBytes (folder.getChildFile ("cmdline"));
        if (text.rfind (juce::String (TRELLANE_EXECUTABLE).toStdString() + '\0', 0) == 0 && text.find ("_CLIENT") != std::string::npos)
            ++count;
    }
    return count;
}

// The state letter of a process ('Z' when defunct); 0 once it is gone.
char StateOfProcess (int pid)
{
    const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString().fromLastOccurrenceOf (")", false, false).trim();
    return stat.isEmpty() ? 0 : (char) stat[0];
}

int CountOf (const juce::String& text, const juce::String& what)
{
    int count = 0;
    for (int at = text.indexOf (what); at >= 0; at = text.indexOf (at + what.length(), what))
        ++count;
    return count;
}
} // namespace

// In a real test client: the module under test makes a remote control that
// learns from the start. Every automatable control of the other modules shows
// the green overlay; a click on the test-signal module's volume knob binds it,
// and the module then drives that knob.
TEST_F (TestRoadTest, ARemoteControlOfTheModuleUnderTestLearnsAKnobOfAnotherModuleByAClick)
{
    if (! TestSupport::RunXdotool ({ "version" }))
        GTEST_SKIP() << "needs xdotool";
    const int fields = LineWith ("Add your own variables and functions here");
    ASSERT_GE (fields, 0);
    Source().insertText (COmbrixCodeDocument::Position (Source(), fields + 1, 0), "    OmbrixRemoteControl remote;\n");
    int initialize = InitializeHintLine();
    ASSERT_GE (initialize, 0) << "the hint line of the module's Initialize";
    Source().insertText (COmbrixCodeDocument::Position (Source(), initialize + 1, 0),
                         "        remote = new OmbrixRemoteControl(this) {\n"
                         "            @Override public void OnRemoteControlChanged() {\n"
                         "                Object target = GetRemoteControlledControl();\n"
                         "                if (target instanceof OmbrixKnob) {\n"
                         "                    ((OmbrixKnob) target).SetValue(0.0, true);\n"
                         "                    System.out.println(\"remote bound to \" + ((OmbrixKnob) target).componentName);\n"
                         "                }\n"
                         "            }\n"
                         "        };\n"
                         "        remote.componentName = \"remote\";\n"
                         "        remote.displayName = \"Remote\";\n"
                         "        remote.CreateRemoteControl(moduleID);\n"
                         "        remote.Learn();\n");
    StartRun();

    XConnection x;
    juce::Rectangle<int> frame;
    const auto window = FocusClientWindow (x, frame, false);
    ASSERT_NE (window, 0u) << "the client's window, raised and focused";
    // Left of the module under test stands the test-signal module; its knobs
    // are covered in green while the remote control learns.
    const juce::Rectangle<int> left (0, 0, 414, juce::jmin (frame.getHeight(), 600));
    juce::Array<juce::Point<int>> green;
    ASSERT_TRUE (TestSupport::PumpUntil ([&]
    {
        green.clear();
        const auto pixels = PixelsOf (x, window, left);
        auto* values = static_cast<const juce::uint32*> (pixels.getData());
        for (int y = 0; values != nullptr && y < left.getHeight(); ++y)
            for (int px = 0; px < left.getWidth(); ++px)
            {
                const auto c = values[y * left.getWidth() + px];
                const int r = (int) ((c >> 16) & 0xff), g = (int) ((c >> 8) & 0xff), b = (int) (c & 0xff);
                if (g > 80 && g > r + 40 && g > b + 40)
                    green.add ({ px, y });
            }
        return green.size() > 400;
    }, 20000)) << green.size() << " green pixels";
    SavePixels (PixelsOf (x, window, left), left, "test-client-remote-control-learning.png");

    // The lowest green square is the volume knob's.
    int lowest = 0;
    for (auto p : green)
        lowest = juce::jmax (lowest, p.y);
    juce::Rectangle<int> knob;
    for (auto p : green)
        if (p.y > lowest - 40)
            knob = knob.isEmpty() ? juce::Rectangle<int> (p.x, p.y, 1, 1) : knob.getUnion ({ p.x, p.y, 1, 1 });
    const auto centre = knob.getCentre();
    ASSERT_TRUE (TestSupport::RunXdotool ({ "mousemove", juce::String (frame.getX() + centre.x), juce::String (frame.getY() + centre.y) }));
    ASSERT_TRUE (TestSupport::RunXdotool ({ "click", "1" }));
    EXPECT_TRUE (TestSupport::PumpUntil ([] { return ClientLog().contains ("remote bound to volume knob"); }, 20000))
        << ClientLog().getLastCharacters (3000);
    // The overlay is gone once the learn has ended.
    int stillGreen = 0;
    EXPECT_TRUE (TestSupport::PumpUntil ([&]
    {
        const auto after = PixelsOf (x, window, juce::Rectangle<int> (knob.getX(), knob.getY(), juce::jmax (1, knob.getWidth()), juce::jmax (1, knob.getHeight())));
        stillGreen = 0;
        for (size_t i = 0; i < after.getSize() / sizeof (juce::uint32); ++i)
        {
            const auto c = static_cast<const juce::uint32*> (after.getData())[i];
            const int r = (int) ((c >> 16) & 0xff), g = (int) ((c >> 8) & 0xff), b = (int) (c & 0xff);
            stillGreen += (g > 80 && g > r + 40 && g > b + 40) ? 1 : 0;
        }
        return after.getSize() > 0 && stillGreen < 20;
    }, 20000)) << stillGreen << " green pixels stay over the knob";
}

// The author's Initialize never returns: the client spins and cannot take
// the quit. The designer ends it within its limits, says so, collects it,
// and the next run starts its client only once the old one has gone.
TEST_F (TestRoadTest, AClientStuckInTheModulesCodeIsEndedAndNeverJoinedByASecond)
{
    auto& controller = Controller();
    int initialize = InitializeHintLine();
    ASSERT_GE (initialize, 0) << "the hint line of the module's Initialize";
    Source().insertText (COmbrixCodeDocument::Position (Source(), initialize + 1, 0),
                         "        while (System.nanoTime() != 0) { }\n");
    const auto launches = [] { return CountOf (DesignerLog(), "Launched debugger Client"); };
    const int launchesBefore = launches();

    RoadLogFile ("TrellaneTestClient.log").deleteFile();
    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::buildRun));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return launches() > launchesBefore; }, 120000)) << DesignerLog();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ClientLog().contains ("LaunchTestModeModule: fn = <"); }, 60000)) << ClientLog();
    const auto pid = FindClientPid();
    ASSERT_GT (pid, 0);
    TestSupport::PumpUntil ([] { return false; }, 1500);
    ASSERT_FALSE (ClientLog().contains ("Loading test-mode settings")) << "the client is stuck in the module's code";

    // Stop, and at once a new run.
    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::buildRun));
    EXPECT_EQ (2, controller.GetTestModePhase()) << "the designer is idle at once";
    const auto stoppedAt = juce::Time::getMillisecondCounter();
    RoadLogFile ("TrellaneTestClient.log").deleteFile();
    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::buildRun));

    auto* output = controller.GetOutputPane();
    ASSERT_NE (output, nullptr);
    const auto killedLine = Translate ("testClient.killed");
    bool saidKilled = false;
    int mostClients = 0;
    juce::uint32 goneAt = 0;
    ASSERT_TRUE (TestSupport::PumpUntil ([&]
    {
        mostClients = juce::jmax (mostClients, CountLiveClients());
        for (int row = 0; row < output->GetNumOutputRows(); ++row)
            saidKilled = saidKilled || output->GetOutputItemText (row) == killedLine;
        if (goneAt == 0 && StateOfProcess (pid) == 0)
            goneAt = juce::Time::getMillisecondCounter();
        return goneAt != 0 && launches() > launchesBefore + 1;
    }, 120000)) << DesignerLog();

    EXPECT_EQ (1, mostClients) << "never two clients at once";
    EXPECT_LE ((int) (goneAt - stoppedAt), CTestModeRoad::clientQuitLimitMs + CTestModeRoad::clientTerminateLimitMs + 2000)
        << "ended within the limits";
    EXPECT_TRUE (saidKilled) << "the output pane says what happened";
    if (output->getWidth() > 0 && output->getHeight() > 0)
        TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "test-client-ended.png",
                                      output->createComponentSnapshot (output->getLocalBounds()));
    EXPECT_TRUE (DesignerLog().contains ("killing it (SIGKILL)"));

    // The second client is stuck as well: stopped, it goes the same way.
    const auto second = FindClientPid();
    ASSERT_GT (second, 0);
    ASSERT_NE (second, pid);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ClientLog().contains ("LaunchTestModeModule: fn = <"); }, 60000)) << ClientLog();
    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::buildRun));
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return StateOfProcess (second) == 0; },
                                         CTestModeRoad::clientQuitLimitMs + CTestModeRoad::clientTerminateLimitMs + 5000))
        << "collected, not left defunct";
    EXPECT_EQ (0, StateOfProcess (pid));
    EXPECT_TRUE (warnings.isEmpty());
}

// A module whose Initialize starts a thread that throws, run with and
// without the debugger: the run goes on without a stop (no exception is
// asked of the virtual machine); the output pane names the exception and its
// place (its line where the class was compiled with line numbers, for
// debugging); the client's log holds the whole trace and the module's
// System.out line, a stamped log line each. A stopped client is collected,
// not left defunct until a next run.
TEST_F (TestRoadTest, AModuleThreadsUncaughtExceptionReachesTheOutputPaneAndTheClientsLog)
{
    auto& controller = Controller();
    int hint = InitializeHintLine();
    ASSERT_GE (hint, 0) << "the hint line of the module's Initialize";
    Source().insertText (COmbrixCodeDocument::Position (Source(), hint + 1, 0),
                         "        System.out.println (\"the module prints a line\");\n"
                         "        Thread worker = new Thread (() -> {\n"
                         "            throw new IllegalStateException (\"the worker gives up\");\n"
                         "        }, \"Worker-Beta\");\n"
                         "        worker.start();\n");
    const auto throwPlace = ".java:" + juce::String (LineWith ("throw new IllegalStateException") + 1) + ")";

    struct TRoad
    {
        const char* name;
        int start, stop;
        bool debugging;
    };
    for (auto road : { TRoad { "debugging", CommandIds::buildDebug, CommandIds::debugStop, true },
                       TRoad { "without debugger", CommandIds::buildRun, CommandIds::buildRun, false } })
    {
        SCOPED_TRACE (road.name);
        StartRun (road.start);
        if (HasFatalFailure())
            return;
        const auto pid = controller.GetTestClientProcess() != nullptr ? controller.GetTestClientProcess()->GetProcessId() : -1;
        ASSERT_GT (pid, 0);
        const auto place = road.debugging ? throwPlace : juce::String ("(Unknown Source)");

        auto& output = *controller.GetOutputPane();
        juce::String reported, reportedPlace;
        ASSERT_TRUE (TestSupport::PumpUntil ([&]
        {
            for (int row = 0; row < output.GetNumOutputRows(); ++row)
            {
                const auto text = output.GetOutputItemText (row);
                if (reported.isEmpty() && text.contains ("IllegalStateException"))
                    reported = text;
                if (reportedPlace.isEmpty() && reported.isNotEmpty() && text.contains (".lambda$Initialize$0("))
                    reportedPlace = text;
            }
            return reportedPlace.isNotEmpty();
        }, 30000)) << reported << "\n" << ClientLog();
        EXPECT_EQ (reported, "ERROR: Exception in thread \"Worker-Beta\" java.lang.IllegalStateException: the worker gives up");
        EXPECT_TRUE (reportedPlace.startsWith ("    at ")) << reportedPlace;
        EXPECT_TRUE (reportedPlace.endsWith (place)) << reportedPlace;
        if (output.getWidth() > 0)
            TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR),
                                          juce::String ("test-road-uncaught-exception-") + (road.debugging ? "debug" : "run") + ".png",
                                          output.createComponentSnapshot (output.getLocalBounds()));

        // The run goes on: no stop, the client is alive.
        TestSupport::PumpUntil ([] { return false; }, 500);
        EXPECT_FALSE (controller.IsDebuggeeStopped());
        EXPECT_TRUE (controller.IsTestClientRunning());
        EXPECT_TRUE (StateOfProcess (pid) != 0 && StateOfProcess (pid) != 'Z');

        // The client's log, each print a stamped line of its own.
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ClientLog().contains ("\tat "); }, 10000)) << ClientLog();
        const auto lines = juce::StringArray::fromLines (ClientLog());
        auto stampedLineWith = [&] (const juce::String& text)
        {
            for (auto& line : lines)
                if (line.matchesWildcard ("??:??:??.??? *", false) && line.substring (13) == text)
                    return true;
            return false;
        };
        EXPECT_TRUE (stampedLineWith ("the module prints a line")) << ClientLog();
        EXPECT_TRUE (stampedLineWith ("Exception in thread \"Worker-Beta\" java.lang.IllegalStateException: the worker gives up"))
            << ClientLog();
        bool frame = false;
        for (auto& line : lines)
            frame = frame || (line.substring (13).startsWith ("\tat ") && line.contains (".lambda$Initialize$0(") && line.endsWith (place));
        EXPECT_TRUE (frame) << "the trace's top frame\n" << ClientLog();

        // Stopped, the client goes and is collected at once.
        ASSERT_TRUE (controller.PerformMenuItem (road.stop));
        EXPECT_TRUE (TestSupport::PumpUntil ([&] { return StateOfProcess (pid) == 0; }, 30000))
            << "state " << StateOfProcess (pid) << "\n" << DesignerLog();
        EXPECT_FALSE (controller.IsTestClientRunning());
    }
    EXPECT_TRUE (warnings.isEmpty());
}

// A debugging client closed on its own side ends the run and is collected
// then, not when the next run starts.
TEST_F (TestRoadTest, ADebuggingClientClosedOnItsSideIsCollectedAtOnce)
{
    auto& controller = Controller();
    StartRun (CommandIds::buildDebug);
    const auto pid = FindClientPid();
    ASSERT_GT (pid, 0);

    EXPECT_TRUE (CloseClientWindows (pid, [pid] { return StateOfProcess (pid) == 0; }))
        << "state " << StateOfProcess (pid) << "\n" << DesignerLog();
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return controller.GetTestModePhase() == 2; }, 5000));
    EXPECT_FALSE (controller.IsTestClientRunning());
    EXPECT_TRUE (warnings.isEmpty());
}

// In a real test client with no stored account: Add Modules > "Log in to
// access other modules...", chosen with the pointer, shows the login window;
// the e-mail and password typed there reach the fake web service, and after
// "logged_in" the client rebuilds its menus with the account known.
TEST_F (TestRoadTest, TheClientsLogInMenuShowsTheLoginWindowAndTheTypedAccountReachesTheService)
{
    if (! TestSupport::RunXdotool ({ "version" }))
        GTEST_SKIP() << "needs xdotool";
    FakeWebService fake;
    // The client starts with the fake as its service and no account at all.
    const TClientServiceAddress service (fake.GetBaseURL());
    ServeALogInWithoutAStoredAccount (fake, "tok-client-e2e");

    StartRun();
    XConnection x;
    juce::Rectangle<int> frame;
    const auto window = FocusClientWindow (x, frame, true);
    ASSERT_NE (window, 0u) << "the client's window, raised and focused";
    ASSERT_TRUE (OpenTheClientsLoginWindow (frame));
    ShootWindow (x, window, "client-login-window.png");

    // The e-mail as an author may type it: the service gets it trimmed and
    // in small letters.
    ASSERT_TRUE (TypeIntoTheClientsLoginWindow (frame, " Author@Example.ORG ", "typed-pass"));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return fake.CountRequests ("GET", "/api/me") >= 1; }, 20000)) << ClientLog();
    const auto login = fake.RequestsTo ("POST", "/oauth/token");
    ASSERT_EQ (login.size(), 1u);
    EXPECT_TRUE (login[0].BodyText().contains ("name=\"username\"\r\n\r\nauthor@example.org\r\n"));
    EXPECT_TRUE (login[0].BodyText().contains ("name=\"password\"\r\n\r\ntyped-pass\r\n"));
    ASSERT_TRUE (TestSupport::PumpUntil ([] { return ClientLog().contains ("MIActionmsg: logged_in"); }, 20000));
    EXPECT_FALSE (ClientLog().contains ("typed-pass"));
    EXPECT_FALSE (ClientLog().contains ("tok-client-e2e"));

    Controller().PerformMenuItem (CommandIds::debugStop);
    EXPECT_TRUE (WaitForClientToEnd());
}

// In a real test client: after Add Modules > "Log in to access other
// modules..." the service's listings give the author a module the client has
// not got; while the service prepares it and its build comes down, the client's
// Add Modules menu says "Downloading modules...", until the queue ends.
TEST_F (TestRoadTest, TheClientsModuleMenuSaysDownloadingModulesWhileTheQueueWorks)
{
    if (! TestSupport::RunXdotool ({ "version" }))
        GTEST_SKIP() << "needs xdotool";
    FakeWebService fake;
    const TClientServiceAddress service (fake.GetBaseURL());
    ServeALogInWithoutAStoredAccount (fake, "tok-client-dl");
    fake.AnswerJson ("GET", "/api/products", 200, R"({"timestamp": "2026-12-19 08:00:00", "data": [
        {"id": 42, "name": "Fresh Filter", "type": "modules", "package_name": "com.maker", "class_name": "FreshFilter",
         "category": "Filters"}]})");
    fake.AnswerJson ("GET", "/api/library", 200, R"({"timestamp": "2026-12-19 08:00:00", "data": [
        {"id": 42, "compatible_build": 3}]})");
    // The build's first piece comes at once, the rest once the test has seen
    // the menu.
    // Manual reset: once opened, the gate lets every later piece through.
    auto held = std::make_shared<juce::WaitableEvent> (true);
    fake.AnswerJson ("GET", "/api/products/42/prepare", 200, "{}");
    FakeWebService::TAnswer build;
    build.headers.push_back ({ "Content-Type", "application/octet-stream" });
    build.body = std::string (20000, 'm');
    build.chunkBytes = 4096;
    build.beforePiece = [held] (int piece) { return piece == 0 || held->wait (60000); };
    fake.Answer ("GET", "/api/products/42/builds/*", build);
    struct TOpenGate
    {
        ~TOpenGate() { event->signal(); }
        std::shared_ptr<juce::WaitableEvent> event;
    } openAtTheEnd { held };

    StartRun();
    XConnection x;
    juce::Rectangle<int> frame;
    const auto window = FocusClientWindow (x, frame, true);
    ASSERT_NE (window, 0u) << "the client's window, raised and focused";
    ASSERT_TRUE (OpenTheClientsLoginWindow (frame));
    ASSERT_TRUE (TypeIntoTheClientsLoginWindow (frame, "author@example.org", "typed-pass"));

    // The transfer is held after its first piece: the queue works, and the
    // menu says so.
    ASSERT_TRUE (TestSupport::PumpUntil ([] { return ClientLog().contains ("Downloading modules"); }, 20000)) << ClientLog();
    // The login window has just closed; one click opens the menu.
    const auto before = x.MappedWindowsOf (FindClientPid());
    ASSERT_TRUE (ClickInClient (frame, 167, 11));
    const Window menu = NewClientWindow (x, before, 10000);
    ASSERT_NE (menu, 0u) << "the Add Modules menu did not open";
    ShootWindow (x, window, "client-downloading-modules-menu.png");
    // "Downloading modules...", greyed, is its one entry.
    const auto rows = MenuTextRows (x, menu);
    EXPECT_EQ (rows.size(), 1u) << Describe (rows);
    EXPECT_TRUE (! rows.empty() && rows[0] < 0xd0) << Describe (rows);
    EXPECT_FALSE (ClientLog().contains ("Module downloads ended"));
    ASSERT_TRUE (TestSupport::RunXdotool ({ "key", "Escape" }));

    // The rest of the build comes down; the end of the queue ends the state.
    held->signal();
    ASSERT_TRUE (TestSupport::PumpUntil ([] { return ClientLog().contains ("Module downloads ended"); }, 30000)) << ClientLog();
    EXPECT_TRUE (ClientLog().contains ("Finished Download for => Fresh Filter product id = 42")) << ClientLog();
    EXPECT_FALSE (ClientLog().contains ("Download product failed")) << ClientLog();
    int builds = 0;
    for (auto& r : fake.Requests())
        builds += r.path.startsWith ("/api/products/42/builds/") ? 1 : 0;
    EXPECT_GE (builds, 1);
    const auto log = ClientLog();
    EXPECT_LT (log.indexOf ("Downloading modules"), log.indexOf ("Module downloads ended"));

    Controller().PerformMenuItem (CommandIds::debugStop);
    EXPECT_TRUE (WaitForClientToEnd());
}

// In a real test client: the module under test keeps a setting of its own and
// one of its maker's through its natives; the client saves the store at its
// end, and the next run's module reads both back.
TEST_F (TestRoadTest, AModulesOwnAndMakersPropertiesAreKeptAcrossTwoRuns)
{
    auto& controller = Controller();
    // The client keeps them beside its catalog's favourites and tags.
    const juce::File settings (OmbrixWeb::GetInstance()->GetCatalog().GetSettingsFolder());
    const auto moduleFile = settings.getChildFile ("module-properties.xml");
    const auto makerFile = settings.getChildFile ("manufacturer-properties.xml");
    moduleFile.deleteFile();
    makerFile.deleteFile();
    int hint = InitializeHintLine();
    ASSERT_GE (hint, 0) << "the hint line of the module's Initialize";
    Source().insertText (COmbrixCodeDocument::Position (Source(), hint + 1, 0),
                         "        System.out.println (\"stored properties [\" + GetGlobalProperty (\"mode\") + \"] [\"\n"
                         "                            + GetManufacturerProperty (\"colour\") + \"]\");\n"
                         "        SetGlobalProperty (\"mode\", \"2\");\n"
                         "        SetManufacturerProperty (\"colour\", \"red\");\n");

    StartRun();
    ASSERT_TRUE (TestSupport::PumpUntil ([] { return ClientLog().contains ("stored properties ["); }, 30000)) << ClientLog();
    EXPECT_FALSE (ClientLog().contains ("stored properties [2]")) << ClientLog();
    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::buildRun));
    ASSERT_TRUE (WaitForClientToEnd()) << ClientLog();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return moduleFile.existsAsFile() && makerFile.existsAsFile(); }, 10000));
    EXPECT_TRUE (moduleFile.loadFileAsString().contains ("-mode")) << moduleFile.loadFileAsString();
    EXPECT_TRUE (makerFile.loadFileAsString().contains ("colour")) << makerFile.loadFileAsString();

    StartRun();
    EXPECT_TRUE (TestSupport::PumpUntil ([] { return ClientLog().contains ("stored properties [2] [red]"); }, 30000))
        << ClientLog();
    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::buildRun));
    EXPECT_TRUE (WaitForClientToEnd());
}

// In a real test client: the tempo window that the last run left open comes
// back; a tempo typed into its field with the keyboard reaches the
// test-signal module's Java side, and the window's place and visibility
// come back to the designer with the test-mode state.
TEST_F (TestRoadTest, TheClientsTempoWindowTakesATypedTempoAndComesBackWithTheState)
{
    if (! TestSupport::RunXdotool ({ "version" }))
        GTEST_SKIP() << "needs xdotool";
    auto& controller = Controller();
    auto& saved = *controller.GetTestModeState();
    saved.tempo = 110.0;
    saved.tempoDialogVisible = true;
    saved.tempoDialogPosition = {};
    StartRun();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ClientLog().contains ("ShowTempoWindow: tempo window shown"); }, 20000))
        << ClientLog();
    const auto pid = FindClientPid();
    ASSERT_GT (pid, 0);
    XConnection x;
    ASSERT_NE (x.display, nullptr);

    // The tempo window: the client's small window, 210 pixels wide inside its frame.
    Window tempoWindow = 0;
    juce::Rectangle<int> frame;
    juce::StringArray seen;
    ASSERT_TRUE (TestSupport::PumpUntil ([&]
    {
        seen.clear();
        for (auto w : x.MappedWindowsOf (pid))
        {
            const auto size = x.SizeOf (w);
            seen.add (size.toString());
            if (size.getWidth() >= 210 && size.getWidth() <= 220 && size.getHeight() < 160)
            {
                tempoWindow = w;
                frame = size;
            }
        }
        return tempoWindow != 0;
    }, 30000)) << seen.joinIntoString (" | ");
    // Without a kept place it opens over the middle of the client's window.
    juce::Rectangle<int> clientWindow;
    for (auto w : x.MappedWindowsOf (pid))
        if (x.SizeOf (w).getWidth() > clientWindow.getWidth())
            clientWindow = x.SizeOf (w);
    EXPECT_TRUE (clientWindow.reduced (clientWindow.getWidth() / 4, clientWindow.getHeight() / 4).contains (frame.getCentre()))
        << frame.toString() << " over " << clientWindow.toString();
    TestSupport::PumpUntil ([] { return false; }, 800);
    const auto windowID = juce::String ((juce::int64) tempoWindow);
    ASSERT_TRUE (TestSupport::RunXdotool ({ "windowraise", windowID }));
    ASSERT_TRUE (TestSupport::RunXdotool ({ "windowfocus", "--sync", windowID }));
    const int border = (frame.getWidth() - 210) / 2;
    const int titleBar = frame.getHeight() - 100 - border;
    ASSERT_TRUE (TestSupport::RunXdotool ({ "mousemove", juce::String (frame.getX() + border + 75), juce::String (frame.getY() + titleBar + 52), "click", "1" }));
    ASSERT_TRUE (TestSupport::RunXdotool ({ "key", "--window", windowID, "ctrl+a" }));
    ASSERT_TRUE (TestSupport::RunXdotool ({ "type", "--window", windowID, "97.5" }));
    ASSERT_TRUE (TestSupport::RunXdotool ({ "key", "--window", windowID, "Return" }));
    TestSupport::PumpUntil ([] { return false; }, 800);
    juce::File (TRELLANE_SCREENSHOT_DIR).createDirectory();
    TestSupport::ShootScreenArea (frame, juce::File (TRELLANE_SCREENSHOT_DIR).getChildFile ("tempo-window-in-client.png"));

    // The designer stops the run: the state the client gives back holds the
    // tempo its Java module took and the window's place.
    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::buildRun));
    ASSERT_TRUE (WaitForClientToEnd()) << ClientLog();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return DesignerLog().contains ("Received dmcTestModeSettings from client"); }, 10000));
    EXPECT_DOUBLE_EQ (saved.tempo, 97.5);
    EXPECT_TRUE (saved.tempoDialogVisible);
    EXPECT_TRUE (saved.tempoDialogPosition.isNotEmpty());
    EXPECT_TRUE (warnings.isEmpty());
}

namespace
{
    bool RunJdkTool (const juce::StringArray& command)
    {
        return TestSupport::RunToEnd (command, 120000);
    }
}

// A JAR and a resource added through the module's own dialogs reach the
// module in a real test client: the build compiles against the JAR, and the
// module's Java code reads the resource by its name.
// The module's pictures among them: a drawing whose stroked path ends the
// framework's reader and an honest picture, shown by the author's code in two
// image controls. The client tries them apart before it draws them: it stays
// up, names the refused drawing and its reason in its log, shows the honest
// picture, and a termination request ends it at once.
TEST_F (TestRoadTest, AJarAndAResourceAddedInTheDialogsReachTheModuleInTheClient)
{
    const juce::String jdk (TRELLANE_TEST_JDK_HOME);
    const auto sources = folder.getChildFile ("helper");
    sources.getChildFile ("lib").createDirectory();
    sources.getChildFile ("lib/Helper.java").replaceWithText ("package lib;\npublic class Helper { public static int Value() { return 42; } }\n");
    const auto classes = sources.getChildFile ("classes");
    const auto jar = folder.getChildFile ("helper.jar");
    ASSERT_TRUE (RunJdkTool ({ jdk + "/bin/javac", "-d", classes.getFullPathName(), sources.getChildFile ("lib/Helper.java").getFullPathName() }));
    ASSERT_TRUE (RunJdkTool ({ jdk + "/bin/jar", "cf", jar.getFullPathName(), "-C", classes.getFullPathName(), "lib/Helper.class" }));
    const auto table = folder.getChildFile ("table.bin");
    ASSERT_TRUE (table.replaceWithData ("\x01\x02\x03", 3));
    const auto densePath = folder.getChildFile ("dense-path.svg"), honest = folder.getChildFile ("honest.png");
    const auto denseBytes = HostilePictures::DenseStrokedPath(), honestBytes = TestPictures::Png (60, 40);
    ASSERT_TRUE (densePath.replaceWithData (denseBytes.getData(), denseBytes.getSize()));
    ASSERT_TRUE (honest.replaceWithData (honestBytes.getData(), honestBytes.getSize()));
    // Tried by the client itself, not answered from an earlier verdict.
    PictureTrial::GetVerdictFile().deleteFile();

    TScriptedDesignerPrompts answers;
    ScopedDesignerPrompts answering (answers);
    auto& module = Module();
    auto addThrough = [&] (juce::DialogWindow* window, std::function<void()> add)
    {
        ASSERT_NE (window, nullptr);
        add();
        window->exitModalState (1);
    };
    module.ShowExtraJarFilesDialog (false);
    answers.filesAnswer = { jar };
    addThrough (module.GetExtraJarFilesDialog (false)->GetWindow(), [&] { module.GetExtraJarFilesDialog (false)->AddFiles (answers.filesAnswer); });
    module.ShowExtraResourcesDialog();
    addThrough (module.GetExtraResourcesDialog()->GetWindow(), [&]
    {
        for (const auto& file : { table, densePath, honest })
            module.GetExtraResourcesDialog()->AddResourceFile (file.getFullPathName());
    });
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return module.GetExtraJarFilesTree().getNumChildren() == 1
                                                      && module.GetExtraResourcesTree().getNumChildren() == 3; }, 20000));
    // The designer's own trial refused the drawing, which the module so
    // carries as bytes; a module made elsewhere carries it as a picture.
    for (auto record : module.GetExtraResourcesTree())
        if (record["extra-file file name"].toString() == "dense-path.svg")
        {
            EXPECT_EQ ((int) record["extra-file restype"], 2);
            record.setProperty ("extra-file restype", 1, nullptr);
            ASSERT_TRUE (module.AddExtraResource (record, false));
        }
    auto* denseImage = module.AddNewControl (23, { 10, 10 }, true, {}, false, false, true);
    auto* honestImage = module.AddNewControl (23, { 10, 80 }, true, {}, false, false, true);
    ASSERT_TRUE (denseImage != nullptr && honestImage != nullptr);

    const int signature = LineWith ("public void Initialize()");
    ASSERT_GE (signature, 0);
    int hint = signature;
    while (hint < Source().getNumLines() && ! Source().getLine (hint).containsIgnoreCase ("add your own"))
        ++hint;
    ASSERT_LT (hint, Source().getNumLines());
    Source().insertText (COmbrixCodeDocument::Position (Source(), hint + 1, 0),
                         "        java.nio.ByteBuffer table = GetBinaryResource (\"table.bin\");\n"
                         "        Log (\"dialog files: resource \" + (table == null ? -1 : table.remaining()) + \", helper \" + lib.Helper.Value());\n"
                         "        " + denseImage->GetVariableName() + ".SetCurrentImage (\"dense-path.svg\");\n"
                         "        " + honestImage->GetVariableName() + ".SetSize (60, 40);\n"
                         "        " + honestImage->GetVariableName() + ".SetCurrentImage (\"honest.png\");\n"
                         "        Log (\"pictures set\");\n");
    StartRun();
    EXPECT_TRUE (TestSupport::PumpUntil ([] { return ClientLog().contains ("dialog files: resource 3, helper 42"); }, 30000))
        << DesignerLog() << "\n" << ClientLog();

    ASSERT_TRUE (TestSupport::PumpUntil ([] { return ClientLog().contains ("pictures set"); }, 30000)) << ClientLog();
    ASSERT_TRUE (TestSupport::PumpUntil ([] { return ClientLog().contains ("Picture dense-path.svg refused: it "); }, 30000)) << ClientLog();
    const auto pid = FindClientPid();
    ASSERT_GT (pid, 0) << "the client did not stay up";
    EXPECT_FALSE (ClientLog().contains ("honest.png refused")) << ClientLog();
    {
        XConnection x;
        const auto windows = x.MappedWindowsOf (pid);
        ASSERT_FALSE (windows.empty());
        TestSupport::PumpUntil ([] { return false; }, 500);
        ShootWindow (x, windows.front(), "module-pictures-in-test-client.png");
    }
    ::kill (pid, SIGTERM);
    const auto sentAt = juce::Time::getMillisecondCounter();
    ASSERT_TRUE (WaitForClientToEnd()) << ClientLog();
    // Well within the time a picture trial may take: no trial held the quit.
    EXPECT_LT ((int) (juce::Time::getMillisecondCounter() - sentAt), PictureTrial::timeLimitMs) << ClientLog();
}

// Ctrl+K at a test client's window opens the keyboard window over the rack;
// a letter key then plays into the test-signal module, and the window's
// state keys reach the host settings file when the client ends.
TEST_F (TestRoadTest, CtrlKOpensTheKeyboardWindowWhoseLetterKeysPlayTheTestSignalModule)
{
    if (! TestSupport::RunXdotool ({ "version" }))
        GTEST_SKIP() << "needs xdotool";
    const auto hostSettings = SettingsFileHolder::GetFileFor (OmbrixPrefs::GetHostFileOptions());
    hostSettings.deleteFile();
    StartRun();
    XConnection x;
    juce::Rectangle<int> frame;
    const auto window = FocusClientWindow (x, frame, true);
    ASSERT_NE (window, 0u) << "the client's window, raised and focused";
    ASSERT_TRUE (TestSupport::RunXdotool ({ "mousemove", juce::String (frame.getX() + 400), juce::String (frame.getY() + 200) }));

    // The dialog is drawn inside the client's window, over the middle of
    // the rack.
    const juce::Rectangle<int> middle (frame.getWidth() / 2 - 150, frame.getHeight() / 2 - 40, 300, 80);
    const auto before = PixelsOf (x, window, middle);
    ASSERT_TRUE (TestSupport::RunXdotool ({ "key", "ctrl+k" }));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return DifferingPixels (PixelsOf (x, window, middle), before) > 2000; }, 15000))
        << "no keyboard window came up";

    ASSERT_TRUE (TestSupport::RunXdotool ({ "keydown", "a" }));
    const bool played = TestSupport::PumpUntil ([&] { return ClientLog().contains ("Test signals: first keyboard MIDI message"); }, 15000);
    TestSupport::PumpUntil ([] { return false; }, 500);
    ShootWindow (x, window, "qwerty-keyboard-in-test-client.png");
    ASSERT_TRUE (TestSupport::RunXdotool ({ "keyup", "a" }));
    ASSERT_TRUE (played) << ClientLog();
    // Middle C at velocity 90.
    EXPECT_TRUE (ClientLog().contains ("Test signals: first keyboard MIDI message 90 3c 5a")) << ClientLog();

    Controller().PerformMenuItem (CommandIds::debugStop);
    ASSERT_TRUE (WaitForClientToEnd());
    juce::PropertiesFile saved (hostSettings, OmbrixPrefs::GetHostFileOptions());
    EXPECT_EQ (saved.getIntValue ("QJX_Octave", -1), 5) << hostSettings.getFullPathName() << "\n" << ClientLog().getLastCharacters (3000);
    EXPECT_EQ (saved.getIntValue ("QJX_Velocity", -1), 90);
    EXPECT_TRUE (saved.getBoolValue ("QJX_Showing", false));
    EXPECT_EQ (saved.getValue ("QJX_ContentRect"), "0 0 518 115");
}

// In a running test client, which has no host main component, a right click
// on a free jack of the module under test opens the jack's menu, whose global
// cable colour entry is greyed (the screenshot shows it); Escape closes it.
TEST_F (TestRoadTest, AFreeJacksMenuInTheClientOffersTheGlobalCableColourGreyed)
{
    if (! TestSupport::RunXdotool ({ "version" }))
        GTEST_SKIP() << "needs xdotool";
    int initialize = InitializeHintLine();
    ASSERT_GE (initialize, 0) << "the hint line of the module's Initialize";
    Source().insertText (COmbrixCodeDocument::Position (Source(), initialize + 1, 0),
                         "        Jack free = new Jack(\"free\", \"free\", this, Jack.JackType.JackType_AudioOutput);\n"
                         "        free.SetPosition(20, 200); free.SetSize(30, 30);\n");
    ASSERT_TRUE (Controller().SaveProjectToFile (folder.getChildFile ("FreeJack.obxm").getFullPathName()));
    StartRun();

    XConnection x;
    juce::Rectangle<int> frame;
    const auto window = FocusClientWindow (x, frame, true);
    ASSERT_NE (window, 0u) << "the client's window, raised and focused";
    // The module under test's panel starts right of the test-signal module.
    const juce::Point<int> jack (frame.getX() + 414 + 35, frame.getY() + 91 + 215);
    const juce::Rectangle<int> around (jack.x - 20, jack.y - 20, 320, 160);
    ASSERT_GT (SettledPixelsOf (x, window, juce::Rectangle<int> (414 + 20, 91 + 200, 30, 30), true).getSize(), 0u)
        << "the client did not draw the free jack";
    const auto before = x.MappedWindowsOf (FindClientPid());
    ASSERT_TRUE (TestSupport::RunXdotool ({ "mousemove", juce::String (jack.x), juce::String (jack.y), "click", "3" }));
    const auto menu = NewClientWindow (x, before);
    ASSERT_NE (menu, 0u) << "no menu came up over the jack";
    TestSupport::ShootScreenArea (around, juce::File (TRELLANE_SCREENSHOT_DIR).getChildFile ("client-free-jack-menu.png"));
    // The first entry, "Set Global Cable Color", is greyed; the bus entry
    // below it is not.
    const auto rows = MenuTextRows (x, menu);
    ASSERT_GE (rows.size(), 3u) << Describe (rows);
    EXPECT_LT (rows[0], 0xd0) << Describe (rows);
    EXPECT_TRUE (std::any_of (rows.begin(), rows.end(), [] (int r) { return r > 0xe0; })) << Describe (rows);
    ASSERT_TRUE (TestSupport::RunXdotool ({ "key", "Escape" }));

    Controller().PerformMenuItem (CommandIds::debugStop);
    EXPECT_TRUE (WaitForClientToEnd());
}

// In a real test client, "Randomize Controls" of the module under test's
// menu, opened by a right click on its panel and chosen with the keys, turns
// its knob: the knob is drawn anew, and the value the run gives back is not
// the knob's first one.
TEST_F (TestRoadTest, RandomizeControlsOfTheModuleUnderTestTurnsItsKnob)
{
    if (! TestSupport::RunXdotool ({ "version" }))
        GTEST_SKIP() << "needs xdotool";
    auto& controller = Controller();
    auto* knob = AddKnob (40, 40);
    ASSERT_NE (knob, nullptr);
    // A range of the author's own, as a gain knob's.
    knob->GetPanelValue ("maxValue").setValue (10.0);
    ASSERT_TRUE (controller.SaveProjectToFile (folder.getChildFile ("Randomized.obxm").getFullPathName()));
    auto& state = *controller.GetTestModeState();
    StartRun();

    XConnection x;
    juce::Rectangle<int> frame;
    const auto window = FocusClientWindow (x, frame, true);
    ASSERT_NE (window, 0u) << "the client's window, raised and focused";
    const juce::Point<int> origin (414, 91);
    const auto knobArea = juce::Rectangle<int> (40, 40, 48, 48) + origin;
    // The module is built and drawn by the client after its window shows: a
    // click before that finds no module to open the menu of.
    const auto before = SettledPixelsOf (x, window, knobArea, true);
    ASSERT_GT (before.getSize(), 0u) << "the client did not draw the module's knob";
    // A spot of the panel below the knob, with no control over it.
    const auto windows = x.MappedWindowsOf (FindClientPid());
    ASSERT_TRUE (TestSupport::RunXdotool ({ "mousemove", juce::String (frame.getX() + origin.x + 100),
                                            juce::String (frame.getY() + origin.y + 140), "click", "3" }));
    const auto menu = NewClientWindow (x, windows);
    ASSERT_NE (menu, 0u) << "no menu came up over the module";
    // "Randomize Controls", the text row under "Module Preset", clicked.
    const auto bands = MenuTextBands (x, menu);
    ASSERT_GE (bands.size(), 2u) << "the menu shows no second entry";
    const auto menuFrame = x.SizeOf (menu);
    ASSERT_TRUE (TestSupport::RunXdotool ({ "mousemove", juce::String (menuFrame.getX() + 40),
                                            juce::String (menuFrame.getY() + (bands[1].top + bands[1].bottom) / 2),
                                            "click", "1" }));
    const bool redrawn = TestSupport::PumpUntil ([&] { return DifferingPixels (PixelsOf (x, window, knobArea), before) > 5; }, 10000);
    ShootWindow (x, window, "client-module-randomized.png");

    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::buildRun));
    ASSERT_TRUE (WaitForClientToEnd()) << ClientLog();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return DesignerLog().contains ("Received dmcWindowState from client"); }, 10000));
    ASSERT_TRUE (state.testModule.hasProperty ("knob1")) << state.testModule.toXmlString();
    const double first = knob->GetPanelValue ("defaultValue").getValue();
    const double randomized = state.testModule["knob1"];
    EXPECT_NE (randomized, first) << state.testModule.toXmlString();
    // A value drawn a few pixels from where it was may look the same; one a
    // twentieth of the range away turns the knob's pointer visibly.
    if (std::abs (randomized - first) >= 0.05 * 10.0)
    {
        EXPECT_TRUE (redrawn) << "the knob looks as before at " << randomized;
    }
}
