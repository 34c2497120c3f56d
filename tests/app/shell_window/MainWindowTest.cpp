/*
 * Exercises the main window and its controller through role parsing, command dispatch, menus, key
 * bindings, action messages, look and feel, settings and test client launch. Some tests build a
 * bare controller with MakeController, others a whole CMainWindow; both read state back through
 * the controller's getters or through menus flattened by ItemsOf and searched with Find. The test
 * mode phase steers much of what is enabled: the cases use 0 for a build, 1 for a running test
 * client and 2 for idle. Menus can lag behind that phase until they are rebuilt, so a test that
 * sets the phase directly must also ask for a rebuild before reading them.
 */
#include "app/shell/CMainWindow.h"
#include "support/StoredTestAccount.h"
#include "app/shell/CommandIds.h"
#include "web/client/BrowserSeam.h"
#include "runtime/engine/JavaEngine.h"
#include "support/TestSupport.h"
#include "app/shell_window/ShellWindowFixture.h"
#include "ui/panes/PaneTestSupport.h"
#include "ui/lookandfeel/CTrellaneLookAndFeel.h"
#include "services/CGlobalsClient.h"
#include "platform/TranslationTable.h"
#include <map>
#include <gtest/gtest.h>

using namespace CommandIds;

using namespace ShellWindowFixture;

namespace
{
    // The controller takes its arguments twice, as one command line joined with spaces and as the
    // separate list. Joining loses the boundaries between arguments, so only the list can tell an
    // argument with a space from two arguments.
    std::unique_ptr<CMainInterface> MakeController (const juce::StringArray& arguments)
    {
        return std::make_unique<CMainInterface> (arguments.joinIntoString (" "), arguments);
    }

    // Copies what the checks need out of a menu item, so that an entry stays usable after the
    // PopupMenu it came from, often a temporary, has gone.
    struct MenuEntry
    {
        int id;
        juce::String text;
        bool enabled, ticked;
    };

    // The items of a menu with their sub-menus flattened, separators left out.
    std::vector<MenuEntry> ItemsOf (const juce::PopupMenu& menu)
    {
        std::vector<MenuEntry> result;
        // The second argument makes the iterator descend into sub-menus. next() has to succeed
        // before getItem() may be called, which is why it stands as the loop's condition.
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        {
            const auto& item = it.getItem();
            // An item that opens a sub-menu is dropped here, but the items inside it are still
            // visited by the recursive iterator and land in the same flat list.
            if (! item.isSeparator && item.subMenu == nullptr)
                result.push_back ({ item.itemID, item.text, item.isEnabled, item.isTicked });
        }
        return result;
    }

    // Gives the first entry with the id, or null when there is none. The pointer reaches into the
    // caller's vector, so it is valid only until that vector is reassigned or destroyed; on a
    // temporary ItemsOf result it may only be compared within the same expression.
    const MenuEntry* Find (const std::vector<MenuEntry>& items, int id)
    {
        for (const auto& item : items)
            if (item.id == id)
                return &item;
        return nullptr;
    }
}

//==============================================================================
TEST (ProcessRoles, RoleTokensCountOnlyAsTheFirstArgument)
{
    using Role = CMainInterface::ProcessRole;
    // Each row gives an argument list and the role, proxy flag and pipe number expected from it.
    // NON_DEBUG_CLIENT12 contains the text DEBUG_CLIENT12 and must still be a non-debug client, so
    // a plain search for the shorter token would give the wrong role. DEBUG_CLIENTabc keeps its
    // role but yields an empty number, because abc holds no digits.
    struct Case { juce::StringArray arguments; Role role; bool proxy; const char* pipeNumber; };
    const Case cases[] = {
        { {}, Role::designer, false, "" },
        { { "/home/a/DEBUG_CLIENT project.obxm" }, Role::designer, false, "" },
        { { "/x/project.obxm", "DEBUG_CLIENT7" }, Role::designer, false, "" },
        { { "NON_DEBUG_CLIENT12" }, Role::nonDebugClient, false, "12" },
        { { "PROFILE_CLIENT42" }, Role::profileClient, false, "42" },
        { { "DEBUG_CLIENT3" }, Role::debugClient, false, "3" },
        { { "DEBUG_CLIENTabc" }, Role::debugClient, false, "" },
        { { "/x/TQ CHILD LAUNCHER PROXY INSTANCE.obxm" }, Role::designer, false, "" },
    };

    for (const auto& c : cases)
    {
        auto request = CMainInterface::ParseRoleArguments (c.arguments);
        // The joined arguments go into the failure text because all rows share these three checks,
        // and the message would otherwise not tell which row failed.
        EXPECT_EQ (request.role, c.role) << c.arguments.joinIntoString ("|");
        EXPECT_EQ (request.launcherProxy, c.proxy) << c.arguments.joinIntoString ("|");
        EXPECT_EQ (request.pipeNumber, juce::String (c.pipeNumber)) << c.arguments.joinIntoString ("|");
    }

    // The number follows "pipe" without a space, and an empty number leaves the bare name. The
    // client started as DEBUG_CLIENT77 further down logs the name built in this way.
    EXPECT_EQ (CMainInterface::GetPipeNameFor ("42"), "ombrix trellane debugger pipe42");
    EXPECT_EQ (CMainInterface::GetPipeNameFor (""), "ombrix trellane debugger pipe");

    // The proxy's command keeps its arguments apart, quotes and all.
    auto proxy = CMainInterface::ParseRoleArguments ({ CMainInterface::launcherProxyToken, "/usr/bin/javac",
                                                      "-d", "/tmp/out dir", "A \"quoted\" arg; rm -rf x" });
    EXPECT_TRUE (proxy.launcherProxy);
    // The proxy token itself is dropped and the four strings after it stay four elements. Joined
    // and split again at spaces, "/tmp/out dir" would turn into two arguments.
    EXPECT_EQ (proxy.proxyCommand, juce::StringArray ({ "/usr/bin/javac", "-d", "/tmp/out dir", "A \"quoted\" arg; rm -rf x" }));
}

// Surrounding quotes are removed, while unquoted text is taken whole, so "/x/m.obxm extra" comes
// back with its tail. The extension is matched in lower case only, and a client gets an empty path
// even for a command line that names a project.
TEST (ProcessRoles, ProjectPathFromTheCommandLine)
{
    struct Case { const char* commandLine; bool client; const char* path; };
    const Case cases[] = {
        { "\"/home/a b/My Module.obxm\"", false, "/home/a b/My Module.obxm" },
        { "/x/m.obxm extra", false, "/x/m.obxm extra" },
        { "/x/m.OBXM", false, "" },
        { "/x/m.obxm", true, "" },
        { "", false, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (CMainInterface::GetProjectPathFromCommandLine (c.commandLine, c.client), juce::String (c.path)) << c.commandLine;
}

TEST (ProcessRoles, LauncherProxyStartsItsCommandWithoutAShell)
{
    // The semicolon belongs to the file's name. A shell given this command as unquoted text would
    // split it there and run "touch injected" in the working directory, which is where the next
    // line looks for the trace.
    auto marker = TestSupport::GetTestRoot().getChildFile ("proxy marker; touch injected");
    auto injected = juce::File::getCurrentWorkingDirectory().getChildFile ("injected");
    ASSERT_TRUE (CMainInterface::StartDetachedCommand ({ "/usr/bin/touch", marker.getFullPathName() }));
    // The command runs detached, so its file can appear after StartDetachedCommand has returned;
    // the check polls for up to ten seconds.
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return marker.existsAsFile(); }, 10000));
    EXPECT_FALSE (injected.exists());
    // An empty command has no program to start and is answered with false.
    EXPECT_FALSE (CMainInterface::StartDetachedCommand ({}));
}

//==============================================================================
TEST (MainCommands, CommandTablePerRole)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    // Declared before the controller, and therefore destroyed after it. The other tests that open
    // windows or controllers keep the same order.
    Gui gui;

    auto designer = MakeController ({});
    juce::Array<juce::CommandID> commands;
    designer->getAllCommands (commands);
    const juce::Array<juce::CommandID> designerOrder { 1000, 1003, 1004, 1001, 1006, 3000, 3001, 3003, 3004, 3002,
        7001, 7000, 7002, 7003, 7004, 7006, 10005, 7007, 10006, 10007, 10008, 10009, 5000, 5001, 5004, 5005, 5002,
        6001, 6002, 6003, 6004, 6005, 6006, 10010, 9000, 9001, 10011, 10012, 10013, 10014, 10015, 10016, 10000,
        10001, 10002, 10003, 10004 };
    // Arrays compare element by element, so the order counts as well as the set. A command added,
    // removed or moved in getAllCommands fails here until the list above is changed too.
    EXPECT_EQ (commands, designerOrder);

    // Described: 6000 and 7008 although not registered; 5003 and 3007 not at all.
    for (int id : { 1000, 6000, 7008, 10016 })
    {
        // A fresh info has empty names, so a name found after the call was put there by
        // getCommandInfo, and an empty one means the id was left undescribed.
        juce::ApplicationCommandInfo info (0);
        designer->getCommandInfo (id, info);
        EXPECT_TRUE (info.shortName.isNotEmpty()) << id;
        EXPECT_EQ (info.shortName, info.description) << id;
    }
    for (int id : { 5003, 5006, 5007, 7005, 3005, 3007, 3009 })
    {
        juce::ApplicationCommandInfo info (0);
        designer->getCommandInfo (id, info);
        EXPECT_TRUE (info.shortName.isEmpty()) << id;
    }

    // Asks for the command's info anew on each call, so the answer reflects the controller's state
    // at that moment and can be compared before and after a change.
    auto isDisabled = [&designer] (int id)
    {
        juce::ApplicationCommandInfo info (0);
        designer->getCommandInfo (id, info);
        return (info.flags & juce::ApplicationCommandInfo::isDisabled) != 0;
    };
    EXPECT_TRUE (isDisabled (fileSave)) << "nothing to save";
    // Only the modified flag changes between the two Save checks, so that flag alone accounts for
    // Save becoming available.
    designer->SetProjectModified (true);
    EXPECT_FALSE (isDisabled (fileSave));
    EXPECT_TRUE (isDisabled (editUndo));
    EXPECT_FALSE (isDisabled (buildCompile));
    EXPECT_TRUE (isDisabled (debugResume)) << "not paused";
    // Phase 1 stands for a running test client: commands that would replace or rebuild the module
    // are disabled, while Stop becomes the way out.
    designer->SetTestModePhaseForTest (1);
    EXPECT_TRUE (isDisabled (buildCompile));
    EXPECT_TRUE (isDisabled (fileNew));
    EXPECT_TRUE (isDisabled (buildRun));
    EXPECT_FALSE (isDisabled (debugStop)) << "a running test client can be stopped";
    designer->SetTestModePhaseForTest (2);

    auto client = MakeController ({ "DEBUG_CLIENT5" });
    // The array still holds the designer's ids, which would otherwise stand in front of the
    // client's.
    commands.clear();
    client->getAllCommands (commands);
    EXPECT_EQ (commands, juce::Array<juce::CommandID> ({ 3000, 3001, 7006, 10005, 7007, 10006, 10007, 7009 }));
    // Save is not in the client's list, and asking for it anyway leaves the info untouched instead
    // of failing.
    juce::ApplicationCommandInfo saveInfo (0);
    client->getCommandInfo (fileSave, saveInfo);
    EXPECT_TRUE (saveInfo.shortName.isEmpty());
    juce::ApplicationCommandInfo keyboardInfo (0);
    client->getCommandInfo (viewVirtualKeyboard, keyboardInfo);
    EXPECT_EQ (keyboardInfo.shortName, "Show Virtual Keyboard");
}

TEST (MainCommands, DispatcherResultsAndSnapOptions)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;
    auto designer = MakeController ({});

    // Grid and snap act but answer false; polyphony answers true.
    EXPECT_FALSE (designer->PerformMenuItem (grid20));
    // The size has changed although the call returned false. A caller therefore can't take false
    // to mean that the id was unknown, since an unknown id gives the same answer.
    EXPECT_FLOAT_EQ (designer->GetGridSize(), 20.0f);
    EXPECT_TRUE (designer->PerformMenuItem (polyphonyFirst + 4));
    // The menu ids count from zero and the voices from one: polyphonyFirst + 4 selects 5.
    EXPECT_EQ (designer->GetPolyphony(), 5);
    EXPECT_FALSE (designer->PerformMenuItem (424242));

    struct Step { int id; int expected; };
    // The options are a bit set, here 2 + 16 + 32 = 50, and the steps below start from it.
    designer->SetSnapOptions (2 | 16 | 32);
    // The steps build on one another, so their order matters. In numbers the options go from 50 to
    // 33, then 5, 9 and 8. Turning a side on clears the bits that conflict with it, while choosing
    // left a second time clears only its own bit and leaves bottom's 8 in place.
    const Step steps[] = {
        { snapLeft, 1 | 32 },      // left on: right and bit 16 off
        { snapTop, 1 | 4 },        // top on: bit 32 off
        { snapBottom, 1 | 8 },     // bottom on: top off
        { snapLeft, 8 },           // left off again
    };
    for (const auto& step : steps)
    {
        EXPECT_FALSE (designer->PerformMenuItem (step.id));
        EXPECT_EQ (designer->GetSnapOptions(), step.expected) << step.id;
    }

    // Recent files: while a test runs nothing opens; an index past the list is not handled.
    designer->GetRecentFiles().add ("/nowhere/a.obxm");
    // The path does not exist, yet the item counts as handled because its index lies within the
    // list. The next index has no entry behind it and is refused.
    EXPECT_TRUE (designer->PerformMenuItem (recentFilesFirst));
    EXPECT_FALSE (designer->PerformMenuItem (recentFilesFirst + 1));
    // The same recent file item that was accepted in the idle state is now refused, so the phase
    // is checked as well as the index.
    designer->SetTestModePhaseForTest (1);
    EXPECT_FALSE (designer->PerformMenuItem (recentFilesFirst));
    EXPECT_FALSE (designer->PerformMenuItem (fileNew));
    // Back to idle before the build commands, which are disabled while a client runs.
    designer->SetTestModePhaseForTest (2);

    // Build commands set the road flags (and start the road: no question
    // about saving the unnamed project, no warning box for its build).
    auto flags = designer->GetRoadFlags();
    // Changing a copy of the current flags and setting it back leaves the other flags as they
    // were.
    flags.askedToSave = true;
    designer->SetRoadFlagsForTest (flags);
    // Replaces the controller's warning hook with one that does nothing, so a build that can't go
    // on opens no box.
    designer->showRoadWarning = [] (const juce::String&, const juce::String&) {};
    EXPECT_TRUE (designer->PerformMenuItem (buildRenderModule));
    EXPECT_TRUE (designer->GetRoadFlags().renderToUserFolder);
    EXPECT_FALSE (designer->GetRoadFlags().debugRequested);
    EXPECT_TRUE (designer->PerformMenuItem (buildDebug));
    EXPECT_TRUE (designer->GetRoadFlags().launchWithDebugger);
    // Each build command sets its own goal and clears the previous one: the render flag raised by
    // Render Module is gone once Debug has been chosen.
    EXPECT_FALSE (designer->GetRoadFlags().renderToUserFolder);
}

//==============================================================================
TEST (MainWindow, WindowMenusKeysAndPanesPerRole)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;

    {
        // The inner scope destroys this window and its controller before the client's window is
        // built further down, so the two roles never exist side by side.
        CMainWindow window ("Ombrix Trellane", "", {});
        auto& controller = window.GetMainInterface();
        EXPECT_TRUE (window.isVisible());
        EXPECT_EQ (window.getName(), "Ombrix Trellane 2.9.2");
        EXPECT_GE (window.getWidth(), 1000);
        auto* constrainer = window.getConstrainer();
        // Stops the test here if there is no constrainer, since the lines below dereference it.
        ASSERT_NE (constrainer, nullptr);
        EXPECT_EQ (constrainer->getMinimumWidth(), 1000);
        EXPECT_EQ (constrainer->getMinimumHeight(), 600);
        EXPECT_EQ (constrainer->getMaximumWidth(), 999999);

        // The five named panes, laid out in two rows.
        ASSERT_NE (controller.GetPaneManager(), nullptr);
        EXPECT_EQ (controller.GetPaneManager()->GetNumRows(), 2);
        EXPECT_EQ (controller.GetPaneManager()->CountPanes(), 5);
        EXPECT_TRUE (controller.IsPaneVisible (controller.GetDesignPaneHolder()));

        auto* model = window.GetMenuBarModel();
        ASSERT_NE (model, nullptr);
        EXPECT_EQ (model->getMenuBarNames(), juce::StringArray ({ "File", "Edit", "Build", "Debug", "View", "Help" }));

        // Keys of the designer.
        auto* keys = controller.GetCommandManager()->getKeyMappings();
        // The framework maps commandModifier to Ctrl on Linux and Windows and to Cmd on macOS, so
        // the same checks hold for each platform's usual shortcut key.
        const auto ctrl = juce::ModifierKeys::commandModifier;
        EXPECT_EQ (keys->findCommandForKeyPress (juce::KeyPress ('s', ctrl, 0)), fileSave);
        EXPECT_EQ (keys->findCommandForKeyPress (juce::KeyPress (juce::KeyPress::F5Key)), buildDebug);
        EXPECT_EQ (keys->findCommandForKeyPress (juce::KeyPress (juce::KeyPress::F5Key, ctrl, 0)), buildRun);
        EXPECT_EQ (keys->findCommandForKeyPress (juce::KeyPress (juce::KeyPress::F9Key, juce::ModifierKeys (ctrl | juce::ModifierKeys::shiftModifier), 0)), debugDeleteBreakpoints);
        EXPECT_EQ (keys->findCommandForKeyPress (juce::KeyPress ('f', juce::ModifierKeys::altModifier, 0)), openFileMenu);
        // Zero is the framework's answer for a key without a command. Ctrl+K belongs to the
        // client's virtual keyboard and must stay free in the designer.
        EXPECT_EQ (keys->findCommandForKeyPress (juce::KeyPress ('k', ctrl, 0)), 0);
        EXPECT_EQ (keys->findCommandForKeyPress (juce::KeyPress ('r', ctrl, 0)), toggleSelectionRects);

        // A key press the pane passes on runs the command.
        EXPECT_TRUE (controller.GetShowSelectionRects());
        // The result says whether a command was bound to the key. Ctrl+R is bound and flips the
        // flag; Ctrl+Q below is not, and gives false.
        EXPECT_TRUE (controller.InvokeCommandForKeyPress (juce::KeyPress ('r', ctrl, 0)));
        EXPECT_FALSE (controller.GetShowSelectionRects());
        EXPECT_FALSE (controller.InvokeCommandForKeyPress (juce::KeyPress ('q', ctrl, 0)));

        // A translation of "File" that starts with another letter gets no Alt key.
        TranslationTable::SetCurrent (std::make_shared<const TranslationTable> ("\"menu:file\" = \"Datei\"\n\"menu:edit\" = \"edit\""));
        // The Alt keys follow the menu titles as translated at the moment of installing, so a new
        // table takes effect only after the bindings are installed again.
        controller.InstallKeyBindings();
        EXPECT_EQ (keys->findCommandForKeyPress (juce::KeyPress ('f', juce::ModifierKeys::altModifier, 0)), 0);
        // "edit" in lower case still starts with the letter of Alt+E, so case plays no part in
        // this comparison, whereas "Datei" above fails it.
        EXPECT_EQ (keys->findCommandForKeyPress (juce::KeyPress ('e', juce::ModifierKeys::altModifier, 0)), openEditMenu);
        EXPECT_EQ (keys->findCommandForKeyPress (juce::KeyPress ('s', ctrl, 0)), fileSave) << "reinstalling keeps one set";

        // Hiding a pane through the View menu untickes it.
        EXPECT_TRUE (controller.PerformMenuItem (viewOutput));
        // Index 4 is View's place in the menu bar names checked above. The menu is fetched after
        // the command, because ItemsOf gives a copy that does not follow later changes.
        auto view = ItemsOf (model->getMenuForIndex (4, "View"));
        ASSERT_NE (Find (view, viewOutput), nullptr);
        EXPECT_FALSE (Find (view, viewOutput)->ticked);
        // The design pane was not touched, so its tick shows that only the chosen pane was hidden.
        EXPECT_TRUE (Find (view, viewDesign)->ticked);
    }

    {
        CMainWindow window ("Ombrix Trellane", "NON_DEBUG_CLIENT9", { "NON_DEBUG_CLIENT9" });
        auto& controller = window.GetMainInterface();
        EXPECT_TRUE (controller.IsNonDebugClient());
        EXPECT_EQ (controller.GetPaneManager()->CountPanes(), 1);
        EXPECT_NE (controller.GetDesignPaneHolder(), nullptr);
        // A client has no source pane, so code that runs in both roles has to check this holder
        // for null before using it.
        EXPECT_EQ (controller.GetSourcePaneHolder(), nullptr);
        EXPECT_FALSE (controller.GetDesignPaneHolder()->IsShowingTitleBar());
        EXPECT_EQ (window.getConstrainer()->getMinimumWidth(), 150);
        EXPECT_EQ (window.getConstrainer()->getMinimumHeight(), 200);

        auto* model = window.GetMenuBarModel();
        EXPECT_EQ (model->getMenuBarNames().size(), 4);
        auto modules = ItemsOf (model->getMenuForIndex (2, {}));
        // Asserted, not just expected, because the next lines index into the vector.
        ASSERT_EQ (modules.size(), 1u);
        EXPECT_EQ (modules[0].id, logIn);
        EXPECT_FALSE (modules[0].enabled) << "enabled once the module is launched";

        auto polyphony = ItemsOf (model->getMenuForIndex (3, {}));
        ASSERT_EQ (polyphony.size(), 16u);
        // Index 7 is the eighth of the sixteen entries, the one ticked before any choice has been
        // made.
        EXPECT_TRUE (polyphony[7].ticked);

        auto* keys = controller.GetCommandManager()->getKeyMappings();
        const auto ctrl = juce::ModifierKeys::commandModifier;
        // The reverse of the designer's keys: Ctrl+K has a command here and Ctrl+S has none.
        EXPECT_EQ (keys->findCommandForKeyPress (juce::KeyPress ('k', ctrl, 0)), viewVirtualKeyboard);
        EXPECT_EQ (keys->findCommandForKeyPress (juce::KeyPress ('s', ctrl, 0)), 0);
    }
}

TEST (MainMenus, DesignerMenusFollowTheState)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;
    CMainWindow window ("Ombrix Trellane", "", {});
    auto& controller = window.GetMainInterface();
    auto* model = window.GetMenuBarModel();

    // Twenty recent files: only fifteen items. (An earlier window of this
    // process may have left an existing project in the settings file.)
    controller.GetRecentFiles().clear();
    for (int i = 0; i < 20; ++i)
        controller.GetRecentFiles().add ("/projects/p" + juce::String (i) + ".obxm");
    // Set before the rebuild, so that the View menu read below shows the snap items as they are
    // without a grid.
    controller.SetGridSize (0.0f);
    model->RebuildDesignerMenus();

    auto file = ItemsOf (model->getMenuForIndex (0, {}));
    int recent = 0;
    for (const auto& item : file)
        if (item.id >= recentFilesFirst && item.id < recentFilesFirst + 100)
            ++recent;
    // Of p0 to p19 the first fifteen in list order are shown. Their ids run without a gap, so the
    // last one is recentFilesFirst + 14 and carries p14.
    EXPECT_EQ (recent, 15);
    EXPECT_NE (Find (file, recentFilesFirst + 14), nullptr);
    EXPECT_EQ (Find (file, recentFilesFirst + 14)->text, "/projects/p14.obxm");

    // Grid 0: "Off" ticked and the snap items disabled; 14.4 ticks the HP entry.
    auto view = ItemsOf (model->getMenuForIndex (4, {}));
    EXPECT_TRUE (Find (view, gridOff)->ticked);
    for (int snap : { snapLeft, snapRight, snapTop, snapBottom })
        EXPECT_FALSE (Find (view, snap)->enabled) << snap;
    EXPECT_EQ (Find (view, viewUnzoom)->text, "Reset Zoom (currently 100%)");
    EXPECT_TRUE (Find (view, viewZoomIn)->enabled) << "the design pane zooms";
    controller.SetGridSize (14.4f);
    view = ItemsOf (model->getMenuForIndex (4, {}));
    EXPECT_TRUE (Find (view, gridHp)->ticked);
    for (int snap : { snapLeft, snapRight, snapTop, snapBottom })
        EXPECT_TRUE (Find (view, snap)->enabled) << snap;

    // Debug menu: Resume carries 5002 and needs a pause.
    auto debug = ItemsOf (model->getMenuForIndex (3, {}));
    ASSERT_NE (Find (debug, buildDebug), nullptr);
    // The designer is not paused, so the entry that shares its id with the Build menu's debug
    // command is disabled here. Deleting breakpoints needs no pause.
    EXPECT_FALSE (Find (debug, buildDebug)->enabled);
    EXPECT_TRUE (Find (debug, debugDeleteBreakpoints)->enabled);

    // A running test client: Stop Running in place of the run item.
    controller.SetTestModePhaseForTest (1);
    // Setting the phase does not change menus that are already built; without this call the Build
    // menu would still offer the run item.
    model->RebuildDesignerMenus();
    auto build = ItemsOf (model->getMenuForIndex (2, {}));
    ASSERT_NE (Find (build, debugStop), nullptr);
    EXPECT_EQ (Find (build, debugStop)->text, "Stop Running");
    EXPECT_EQ (Find (build, buildRun), nullptr);
    EXPECT_FALSE (Find (build, buildCompile)->enabled);
    EXPECT_FALSE (Find (build, buildProfile)->enabled);
    EXPECT_FALSE (Find (build, buildPublish)->enabled);
    EXPECT_FALSE (Find (build, buildClearTestSettings)->enabled);
    EXPECT_EQ (Find (build, buildRenderModule), nullptr);

    // Building: a disabled "Building..." item.
    controller.SetTestModePhaseForTest (0);
    model->RebuildDesignerMenus();
    build = ItemsOf (model->getMenuForIndex (2, {}));
    // During a build the run item keeps its id and only its text and state change, whereas a
    // running client removes it in favour of Stop.
    EXPECT_EQ (Find (build, buildRun)->text, "Building...");
    EXPECT_FALSE (Find (build, buildRun)->enabled);
    // Back to idle, so that the undo checks below run with editing allowed.
    controller.SetTestModePhaseForTest (2);

    // Undo texts follow the history.
    controller.BeginUndoTransaction ("move knob");
    // Each step sees its own flag raised and the undo manager withheld from
    // callers that respect suspension.
    juce::StringArray steps;
    // An undoable action that changes nothing and only records how it was called. It holds
    // references, so it may be performed or undone only while the controller and the list are
    // alive.
    struct Change : juce::UndoableAction
    {
        Change (CMainInterface& c, juce::StringArray& s) : controller (c), steps (s) {}
        bool perform() override { Note ("perform"); return true; }
        bool undo() override { Note ("undo"); return true; }
        void Note (const juce::String& what)
        {
            // Writes the step, then the undoing and redoing flags as two digits, then whether the
            // undo manager was withheld. "undo 10 withheld" means that undoing was set, redoing
            // was not, and GetUndoManager (true) gave null.
            steps.add (what + " " + juce::String ((int) controller.IsUndoing()) + juce::String ((int) controller.IsRedoing())
                       + (controller.GetUndoManager (true) == nullptr ? " withheld" : ""));
        }
        CMainInterface& controller;
        juce::StringArray& steps;
    };
    // The undo manager takes ownership of the action and performs it at once, which records the
    // first step. GetUndoManager (false) ignores suspension and is used here to reach the manager
    // itself.
    controller.GetUndoManager (false)->perform (new Change (controller, steps));
    // The condition is never true, so this simply runs the message loop for 50 ms. The undo
    // manager announces changes asynchronously, and the Edit menu's texts follow only once that
    // message has been delivered.
    TestSupport::PumpUntil ([] { return false; }, 50);
    auto edit = ItemsOf (model->getMenuForIndex (1, {}));
    EXPECT_EQ (Find (edit, editUndo)->text, "Undo move knob");
    EXPECT_TRUE (Find (edit, editUndo)->enabled);
    EXPECT_TRUE (controller.PerformMenuItem (editUndo));
    TestSupport::PumpUntil ([] { return false; }, 50);
    edit = ItemsOf (model->getMenuForIndex (1, {}));
    EXPECT_EQ (Find (edit, editRedo)->text, "Redo move knob");
    // The history held a single step, so nothing is left to undo after it.
    EXPECT_FALSE (Find (edit, editUndo)->enabled);
    EXPECT_TRUE (controller.PerformMenuItem (editRedo));
    // Performing for the first time happens outside undo and redo, hence 00 and no withholding.
    // Redo calls perform again, this time with its own flag raised.
    EXPECT_EQ (steps, juce::StringArray ({ "perform 00", "undo 10 withheld", "perform 01 withheld" }));
    // Both flags must drop again when a step ends; a flag left raised would keep the undo manager
    // withheld from later edits.
    EXPECT_FALSE (controller.IsUndoing() || controller.IsRedoing());
    EXPECT_NE (controller.GetUndoManager (true), nullptr);
}

//==============================================================================
TEST (MainActions, MessagesChangeFlagsAndLog)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    // The names below are the test's own: no login of the start-up or of
    // "Log In" may answer among them.
    TNoStoredTestAccount noAccount;
    Gui gui;
    auto logFile = TestSupport::GetTestRoot().getChildFile ("home/.config/Ombrix Trellane/TrellaneTestClient.log");

    {
        // The scope ends the client before the whole log is read below, so lines written while it
        // shuts down are included as well.
        auto client = MakeController ({ "DEBUG_CLIENT77" });
        EXPECT_TRUE (client->IsDebugClient());
        EXPECT_GT (client->GetDebuggerPort(), 0) << "a debugging client always picks a port";
        EXPECT_FALSE (client->IsPipeToDesignerOpen()) << "no designer holds the pipe";

        // "logged_in" without a log-in request changes nothing.
        client->actionListenerCallback ("logged_in");
        EXPECT_FALSE (client->IsRefreshAfterDownloadsPending());

        EXPECT_TRUE (client->PerformMenuItem (logIn));
        EXPECT_TRUE (client->IsLoginAsked());
        // The message counts only because Log In was chosen first. It uses up that request and
        // leaves a refresh pending, which the message about finished downloads then clears.
        client->actionListenerCallback ("logged_in");
        EXPECT_TRUE (client->IsRefreshAfterDownloadsPending());
        EXPECT_FALSE (client->IsLoginAsked());
        client->actionListenerCallback ("all_product_downloads_done");
        EXPECT_FALSE (client->IsRefreshAfterDownloadsPending());

        client->actionListenerCallback ("launchTestModule");
        // Launching the module does not yet turn log forwarding on in a debugging client; that
        // waits until the master breakpoints are set.
        EXPECT_FALSE (client->IsLogForwardingOn());
        client->actionListenerCallback ("master breakpoints set");
        EXPECT_TRUE (client->IsLogForwardingOn());

        // Posted messages arrive later on the message thread.
        client->sendActionMessage ("got_user_info");
        // The action message is delivered by the message loop, so the loop has to run until the
        // line appears in the file.
        TestSupport::PumpUntil ([&] { return logFile.loadFileAsString().contains ("MIActionmsg: got_user_info"); }, 5000);
    }

    auto log = logFile.loadFileAsString();
    EXPECT_TRUE (log.contains ("Trellane version : 2.9.2"));
    EXPECT_TRUE (log.contains ("command line = <DEBUG_CLIENT77>"));
    EXPECT_TRUE (log.contains ("Global Java engine initialization = "));
    EXPECT_TRUE (log.contains ("debugger client pipe <ombrix trellane debugger pipe77>"));
    EXPECT_TRUE (log.contains ("Sending dmcReadyForDebugInit"));
    EXPECT_TRUE (log.contains ("MIActionmsg: got_user_info"));

    auto designer = MakeController ({});
    designer->SetTestModePhaseForTest (1);
    designer->actionListenerCallback ("debug client quitting");
    // The client's farewell takes the designer from running to idle, which makes the module
    // editable again.
    EXPECT_EQ (designer->GetTestModePhase(), 2);
    EXPECT_TRUE (designer->CanEditModule());

    designer->actionListenerCallback ("dmcClientHasDeletedDummyModule");
    EXPECT_TRUE (designer->IsLogForwardingOn());
    // Ends this controller before the window below creates its own.
    designer.reset();

    // "update menus" builds the menus again from the state as it is now.
    CMainWindow window ("Ombrix Trellane", "", {});
    // The controller writes the lines it held while its engine started.
    TestSupport::PumpUntil ([] { return ! JavaEngine::IsStartingInBackground(); }, 60000);
    auto& shown = window.GetMainInterface();
    auto* model = window.GetMenuBarModel();
    shown.SetTestModePhaseForTest (1);
    // The phase is already 1, but the menu still shows the run item from its last build. Only the
    // "update menus" message brings it up to date.
    EXPECT_NE (Find (ItemsOf (model->getMenuForIndex (2, {})), buildRun), nullptr) << "menus stay as built";
    shown.actionListenerCallback ("update menus");
    auto build = ItemsOf (model->getMenuForIndex (2, {}));
    EXPECT_EQ (Find (build, buildRun), nullptr);
    EXPECT_NE (Find (build, debugStop), nullptr);

    // A message nobody handles is logged and changes nothing.
    auto designerLog = logFile.getSiblingFile ("Trellane.log");
    // The phase goes back to idle without a rebuild, so the menu keeps its running form. If the
    // unknown message rebuilt the menus, the run item would return and the last check of this test
    // would fail.
    shown.SetTestModePhaseForTest (2);
    shown.actionListenerCallback ("no such message");
    EXPECT_TRUE (designerLog.loadFileAsString().contains ("MIActionmsg: no such message"));
    EXPECT_EQ (shown.GetTestModePhase(), 2);
    EXPECT_TRUE (shown.IsLogForwardingOn()) << "as it was from the start";
    EXPECT_FALSE (shown.IsProjectModified());
    EXPECT_EQ (Find (ItemsOf (model->getMenuForIndex (2, {})), buildRun), nullptr) << "the menus were not rebuilt";
}

//==============================================================================
namespace
{
    // The colour that covers most of the image.
    juce::Colour MostCommonColour (const juce::Image& image)
    {
        // Pixels are counted by their full ARGB value, so two shades that differ only in alpha
        // count separately.
        std::map<juce::uint32, int> counts;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ++counts[image.getPixelAt (x, y).getARGB()];
        // On a tie the colour with the lowest ARGB value wins, because the map is sorted by it and
        // max_element keeps the first of equals.
        auto most = std::max_element (counts.begin(), counts.end(),
                                      [] (auto& a, auto& b) { return a.second < b.second; });
        // An image without pixels leaves the map empty, and the default, fully transparent colour
        // is returned.
        return most != counts.end() ? juce::Colour (most->first) : juce::Colour();
    }

    // Returns void because ASSERT_TRUE leaves the function with a plain return. A failed write is
    // reported as a failure, but the calling test goes on.
    void SaveScreenshot (const juce::Image& image, const char* name)
    {
        ASSERT_TRUE (TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), name, image));
    }
}

TEST (MainWindow, DesignerLookAndFeelIsTheDefaultAndDrawsTheMenus)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;

    // The second round is a non-debug client. It shares the checks of which look is in use, then
    // skips the drawing and the screenshot.
    for (auto& arguments : { juce::StringArray(), juce::StringArray ("NON_DEBUG_CLIENT3") })
    {
        const auto role = arguments.joinIntoString (" ");
        CMainWindow window ("Ombrix Trellane", role, arguments);
        auto& controller = window.GetMainInterface();
        auto* designerLook = controller.GetDesignerLookAndFeel();
        ASSERT_NE (designerLook, nullptr) << role;
        // Compares addresses, so the default has to be the controller's own object and not merely
        // one of the same class.
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), designerLook) << role;
        EXPECT_EQ (&controller.getLookAndFeel(), designerLook) << role;
        EXPECT_EQ (&window.getLookAndFeel(), designerLook) << role;
        EXPECT_EQ (CGlobalsClient (&controller).GetDesignerLookAndFeel(), designerLook) << role;
        if (role.isNotEmpty())
            continue;

        // The menu bar and the menus, which take the default, draw in the
        // designer's colours.
        ASSERT_NE (window.getMenuBarComponent(), nullptr);
        EXPECT_EQ (&window.getMenuBarComponent()->getLookAndFeel(), designerLook);
        juce::Image menu (juce::Image::ARGB, 120, 80, true);
        {
            // The inner scope destroys the graphics context before the pixels are read, so that
            // the drawing is complete in the image.
            juce::Graphics g (menu);
            juce::LookAndFeel::getDefaultLookAndFeel().drawPopupMenuBackground (g, menu.getWidth(), menu.getHeight());
        }
        EXPECT_EQ (MostCommonColour (menu), juce::Colour (0xff323232));

        // Runs the message loop for 100 ms, so that pending layout and paint messages are handled
        // before the picture is taken.
        TestSupport::PumpUntil ([] { return false; }, 100);
        SaveScreenshot (window.createComponentSnapshot (window.getLocalBounds()), "designer-window.png");
    }

    // Once the controller is gone, the framework's own default is back.
    EXPECT_EQ (dynamic_cast<CTrellaneLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}

//==============================================================================
namespace
{
    // Stands for the running application whose message loop Exit ends.
    struct QuitRecordingApplication : public juce::JUCEApplication
    {
        // These methods are pure virtual in the framework's class, so each needs a body before an
        // object can be made; the test does not rely on what they do.
        const juce::String getApplicationName() override    { return "test"; }
        const juce::String getApplicationVersion() override { return "0"; }
        void initialise (const juce::String&) override {}
        void shutdown() override {}
    };
}

TEST (MainWindow, ExitFromTheMenuEndsTheMessageLoop)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;
    // Declared before the window and so destroyed after it, which keeps the pointer handed to
    // SetApplication valid for the window's whole life.
    QuitRecordingApplication application;
    CMainWindow window ("Ombrix Trellane", "", {});

    // Without the application object the item does nothing.
    window.GetMenuBarModel()->menuItemSelected (fileExit, 0);
    // Checked before the application is set, so that the stop message seen at the end can only
    // come from the second choice of Exit.
    EXPECT_FALSE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());

    window.SetApplication (&application);
    window.GetMenuBarModel()->menuItemSelected (fileExit, 0);
    EXPECT_TRUE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());
}

TEST (MainWindow, RecentFilesComeBeforeThePaneLayoutInTheSettingsFile)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;

    auto project = TestSupport::GetTestRoot().getChildFile ("recent-order.obxm");
    project.replaceWithText ("x");
    auto path = TestSupport::GetTestRoot().getChildFile ("recent-order.settings");
    // A file left by an earlier run would already hold the keys in some order, and saving would
    // then update them in place.
    path.deleteFile();

    CMainWindow window ("Ombrix Trellane", "", {});
    auto& controller = window.GetMainInterface();
    controller.GetRecentFiles() = juce::StringArray (project.getFullPathName());

    // Written into an empty file, the keys stand in their writing order.
    juce::PropertiesFile file (path, CMainInterface::MakeBaseFileOptions());
    controller.SaveToPropertiesFile (file);
    // The key list keeps the order in which keys were first set, so positions in it stand for
    // writing order.
    const auto& keys = file.getAllProperties().getAllKeys();
    const int recent = keys.indexOf ("recently opened 0");
    const int layout = keys.indexOf ("prev paneManager width");
    // A missing key has index -1, which would count as coming before every other key. Both
    // positions are therefore checked before they are compared.
    ASSERT_GE (recent, 0);
    ASSERT_GE (layout, 0);
    EXPECT_LT (recent, layout);
    EXPECT_LT (keys.indexOf ("auto-import module source"), recent);
    EXPECT_EQ (file.getValue ("code editor typeface"), controller.GetCodeEditorFont().getTypefaceName());
}

// Help > Manual hands its page to the browser; where no browser can be
// started for it (no desktop opener installed), the author is told so and
// the log says so, instead of nothing happening.
TEST (MainCommands, ManualOpensItsPageOrSaysWhyItCannot)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;
    auto designer = MakeController ({});

    juce::StringArray opened;
    // The opener stands in for the browser and records the address, so no page is opened. Setting
    // it to null afterwards brings the ordinary way of starting a browser back for the second
    // half.
    BrowserSeam::SetOpener ([&opened] (const juce::String& address) { opened.add (address); });
    EXPECT_TRUE (designer->PerformMenuItem (CommandIds::helpManual));
    BrowserSeam::SetOpener (nullptr);
    // Asserted because the address is read from the list here and again for the expected log line.
    ASSERT_EQ (opened.size(), 1);
    EXPECT_TRUE (opened[0].startsWith ("https://")) << opened[0];

    struct Recorder : juce::Logger
    {
        juce::StringArray lines;
        void logMessage (const juce::String& line) override { lines.add (line); }
    } recorder;
    // The recorder is a local object, so the previous logger has to be put back before the
    // recorder goes out of scope.
    auto* previous = juce::Logger::getCurrentLogger();
    juce::Logger::setCurrentLogger (&recorder);
    const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    // With PATH pointing at an empty folder, no opener can be found by name, which brings about
    // the failure on a machine that does have a browser.
    auto emptyBin = TestSupport::GetTestRoot().getChildFile ("no-opener-bin");
    emptyBin.createDirectory();
    ::setenv ("PATH", emptyBin.getFullPathName().toRawUTF8(), 1);
    // Modal components may already be open, so the wait below looks for a rise in their number and
    // not for a fixed count.
    const auto modalBefore = juce::ModalComponentManager::getInstance()->getNumModalComponents();
    // The command still counts as handled when no browser starts; the failure reaches the author
    // through the log and the box.
    EXPECT_TRUE (designer->PerformMenuItem (CommandIds::helpManual));
    ::setenv ("PATH", path.toRawUTF8(), 1);
    juce::Logger::setCurrentLogger (previous);

    EXPECT_TRUE (recorder.lines.joinIntoString ("\n").contains ("Manual: No web browser could be started to open the manual at " + opened[0]))
        << recorder.lines.joinIntoString ("\n");
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > modalBefore; }, 5000));
    // Index 0 is the frontmost modal component, the one opened last.
    if (auto* box = dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0)))
    {
        EXPECT_EQ (box->getName(), "Manual");
        // Closes the box, which would otherwise stay modal and block input to the windows of later
        // tests.
        box->exitModalState (0);
    }
}

// A message acts only when it is the handled text itself, in its own case:
// the same words otherwise cased, or with more before or after them, are
// only logged.
TEST (MainActions, MessagesMatchWholeAndInTheirOwnCase)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    TNoStoredTestAccount noAccount;
    Gui gui;
    auto designer = MakeController ({});
    for (auto* near : { "Debug client quitting", "DEBUG CLIENT QUITTING", "debug client quitting ",
                        " debug client quitting", "debug client quitting now", "debug client" })
    {
        // Set again for each text, so that one wrongly accepted message can't influence the next
        // round. A handled message would leave phase 2.
        designer->SetTestModePhaseForTest (1);
        designer->actionListenerCallback (near);
        EXPECT_EQ (designer->GetTestModePhase(), 1) << "<" << near << ">";
    }
    // The exact text works from the same phase, which shows that the variants above were refused
    // for their wording and not for the state.
    designer->actionListenerCallback ("debug client quitting");
    EXPECT_EQ (designer->GetTestModePhase(), 2);
}

// The run commands after a debugging run: Ctrl+F5 starts a client without
// the debugger again; F5 while a client runs (and is not stopped at a
// breakpoint) is refused by the key, as Build is.
TEST (MainCommands, RunAfterDebugDropsTheDebuggerAndF5WaitsWhileAClientRuns)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;
    auto designer = MakeController ({});
    auto flags = designer->GetRoadFlags();
    flags.askedToSave = true;
    designer->SetRoadFlagsForTest (flags);
    designer->showRoadWarning = [] (const juce::String&, const juce::String&) {};

    EXPECT_TRUE (designer->PerformMenuItem (buildDebug));
    EXPECT_TRUE (designer->GetRoadFlags().launchWithDebugger);
    // Starting the debug run moves the designer out of idle, and Run is disabled there, so the
    // phase is put back by hand.
    designer->SetTestModePhaseForTest (2);
    EXPECT_TRUE (designer->PerformMenuItem (buildRun));
    EXPECT_TRUE (designer->GetRoadFlags().launchAfterRender);
    // The debugger flag must not outlast the run it was set for, or Ctrl+F5 would start a
    // debugging client.
    EXPECT_FALSE (designer->GetRoadFlags().launchWithDebugger);

    auto isDisabled = [&designer] (int id)
    {
        juce::ApplicationCommandInfo info (0);
        designer->getCommandInfo (id, info);
        return (info.flags & juce::ApplicationCommandInfo::isDisabled) != 0;
    };
    // Idle allows both commands and a build allows neither; a running client also disables F5.
    // Each row sets its own phase, so the order of the rows does not matter.
    const struct { int phase; int id; bool disabled; } cases[] = {
        { 2, buildDebug, false }, { 1, buildDebug, true }, { 0, buildDebug, true },
        { 2, buildRenderModule, false }, { 0, buildRenderModule, true },
    };
    for (auto& c : cases)
    {
        designer->SetTestModePhaseForTest (c.phase);
        EXPECT_EQ (isDisabled (c.id), c.disabled) << c.id << " at test state " << c.phase;
    }
    designer->SetTestModePhaseForTest (2);
}

// End Debug Session while the run's client still waits for the previous
// run's client to end cancels its start: the designer is idle and no second
// client comes once the first has gone.
TEST (MainCommands, EndDebugSessionWhileTheClientWaitsForThePreviousOneCancelsItsStart)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;
    auto folder = TestSupport::GetTestRoot().getChildFile ("end-debug-session-waiting");
    folder.deleteRecursively();
    ASSERT_TRUE (folder.createDirectory());
    // A client that writes its role argument and never reads the pipe.
    auto standIn = [&folder] (const juce::File& argumentFile)
    {
        auto script = folder.getNonexistentChildFile ("client", ".sh");
        // The argument file shows that the client was really started. exec replaces the shell with
        // sleep, so there is a single process to end and no child is left behind when it is
        // stopped.
        script.replaceWithText ("#!/bin/sh\necho \"$1\" > '" + argumentFile.getFullPathName() + "'\nexec sleep 30\n",
                                false, false, "\n");
        script.setExecutePermission (true);
        return script.getFullPathName();
    };
    auto designer = MakeController ({});
    const auto first = folder.getChildFile ("first.txt"), second = folder.getChildFile ("second.txt");
    designer->SetTestClientExecutableForTest (standIn (first));
    designer->SetTestModePhaseForTest (1);
    ASSERT_TRUE (designer->LaunchTestClient ("/tmp/Osc.module"));
    // Waits until the first client has written its file, so that the stop below meets a running
    // process and not one still starting.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return first.existsAsFile(); }, 10000));
    ASSERT_TRUE (designer->PerformMenuItem (debugStop));
    // Stopping does not wait for the process to end, so the pointer is still set. The second
    // launch depends on this overlap, since it has to find an earlier client in its way.
    const auto* firstClient = designer->GetTestClientProcess();
    ASSERT_NE (firstClient, nullptr) << "the first client is still being ended";

    designer->SetTestClientExecutableForTest (standIn (second));
    designer->SetTestModePhaseForTest (1);
    ASSERT_TRUE (designer->LaunchTestClient ("/tmp/Osc.module"));
    // The launch was accepted but deferred: LaunchTestClient gave true although no client of this
    // run is running yet.
    ASSERT_FALSE (designer->IsTestClientRunning()) << "the second client waits";
    ASSERT_TRUE (designer->PerformMenuItem (debugStop));
    EXPECT_EQ (designer->GetTestModePhase(), 2);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return designer->GetTestClientProcess() == nullptr; }, 20000));
    // Gives a start that was not cancelled half a second to run its script and write the second
    // file, before the file's absence is checked.
    TestSupport::PumpUntil ([] { return false; }, 500);
    EXPECT_FALSE (second.existsAsFile()) << "the cancelled run started its client";
    EXPECT_FALSE (designer->IsTestClientRunning());
    folder.deleteRecursively();
}
