/*
 * Runs builds through the controller's menu command, pumps events until the pipeline is idle, then
 * reads the result from the output pane's rows, the jar on disk and the caret of the source
 * editor. Clicks on diagnostics are made-up mouse events handed straight to the output pane, so no
 * pointer has to move. Rows and editor lines count from 0 here, while the compiler's messages
 * count from 1. The skin test listens to the module instead, and looks at the controller's state
 * during the export and after it.
 */
#include "app/shell_window/ProjectWindowFixture.h"

namespace
{
    // A controller without an output pane gives an empty array. The texts are copied as they stand
    // now, so the rows have to be fetched again after another build.
    juce::StringArray OutputRows (CMainInterface& controller)
    {
        juce::StringArray rows;
        if (auto* pane = controller.GetOutputPane())
            for (int i = 0; i < pane->GetNumOutputRows(); ++i)
                rows.add (pane->GetOutputItemText (i));
        return rows;
    }

    // A left click on a log row, as the output list reports it.
    void ClickRow (COutputPane& pane, int row)
    {
        auto& list = pane.GetOutputList();
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        auto now = juce::Time::getCurrentTime();
        // The release and the press are both at the origin, both times are the same and the last
        // argument says "not dragged": one click without movement.
        juce::MouseEvent click (source, {}, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f,
                                0.0f, 0.0f, 0.0f, 0.0f, &list, &list, now, {}, now, 1, false);
        pane.ListboxItemClicked (&list, row, click);
    }
}

// Both builds are in one test because the second starts from a module that has just compiled, so
// the inserted line is the only new error.
TEST_F (ProjectWindowTest, F7BuildsTheModuleAndAClickOnADiagnosticShowsItsSourceLine)
{
    auto& controller = Controller();
    controller.SetJdkFolder (TRELLANE_TEST_JDK_HOME);
    auto flags = controller.GetRoadFlags();
    flags.askedToSave = true;
    controller.SetRoadFlagsForTest (flags);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return controller.javacVersion.isNotEmpty(); }, 60000))
        << "the start-up probe learns the compiler's version";

    auto& pipeline = Pane().GetBuildPipeline();
    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::buildCompile));
    // The command may return while the build is still running, so the rows are read only when the
    // pipeline is idle. The two minutes are a limit, not a delay.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! pipeline.IsBusy(); }, 120000));

    auto rows = OutputRows (controller);
    // The lowest row at which the next text may stand. A text found at row 3 moves it to 4, so the
    // four texts must come in this order, with other rows allowed between them. A missing text
    // gives -1 and fails the check; jmax then keeps step from falling back to 0.
    int step = 0;
    for (auto text : { "Compile starting", "Compile succeeded", "Jar file creation starting", "Jar file creation succeeded" })
    {
        auto at = rows.indexOf (text, false, step);
        EXPECT_GE (at, step) << text << " in\n" << rows.joinIntoString ("\n");
        step = juce::jmax (step, at + 1);
    }
    auto jar = juce::File (controller.GetModuleJarPath());
    ASSERT_TRUE (jar.existsAsFile());
    juce::ChildProcess listing;
    ASSERT_TRUE (listing.start (juce::StringArray { juce::String (TRELLANE_TEST_JDK_HOME) + "/bin/jar", "tf", jar.getFullPathName() }));
    // Jar entries are written with slashes: class C of package a.b is looked for as a/b/C.class.
    auto classPath = controller.GetModulePackageName().replaceCharacter ('.', '/') + "/" + controller.GetModuleClassName();
    EXPECT_TRUE (listing.readAllProcessOutput().contains (classPath + ".class")) << classPath;

    // An error in the author's own section.
    auto userLine = LineWith ("Add your own variables and functions here");
    ASSERT_GE (userLine, 0);
    Source().insertText (COmbrixCodeDocument::Position (Source(), userLine + 1, 0), "    int broken = ;\n");
    auto brokenLine = LineWith ("int broken = ;");
    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::buildCompile));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! pipeline.IsBusy(); }, 120000));

    rows = OutputRows (controller);
    EXPECT_EQ (rows[rows.size() - 1], "Compile failed, return code 1") << rows.joinIntoString ("\n");
    auto message = Pane().GetCompileSourceFile() + ":" + juce::String (brokenLine + 1) + ": error: ";
    int messageRow = -1;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].startsWith (message))
            messageRow = i;
    ASSERT_GE (messageRow, 0) << message << " in\n" << rows.joinIntoString ("\n");

    auto* component = Pane().GetModuleSourceEditor()->GetEditorComponent();
    ASSERT_NE (component, nullptr);
    auto& output = *controller.GetOutputPane();
    // A diagnostic takes three rows: the message, the source line and the mark under it. A click
    // on one of them (below 0 to 2) goes to brokenLine; the row after them (below 3) belongs to no
    // line and leaves the caret at 0, where it is put before each click.
    for (int below = 0; below < 4; ++below)
    {
        SCOPED_TRACE (below);
        component->GoToLine (0);
        ClickRow (output, messageRow + below);
        EXPECT_EQ (component->getCaretPos().getLineNumber(), below < 3 ? brokenLine : 0);
    }

    if (output.getWidth() > 0 && output.getHeight() > 0)
        TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "build-output.png", output.createComponentSnapshot (output.getLocalBounds()));
}

// Writing the module file renders the background of a module with background
// objects, which rewrites its skin line: the controller is marked as
// rendering throughout, so that the source pane asks for no parse then.
TEST_F (ProjectWindowTest, TheModulesSkinChangesWhileItsFileIsWrittenComeMarkedAsRendering)
{
    // Notes the flag at the moment of each notice, since after the export it is false again and
    // would tell nothing.
    struct TSkinWatcher : CEditableModule::Listener
    {
        explicit TSkinWatcher (CMainInterface& c) : controller (c) {}
        void ModuleSkinChanged() override { marks.add (controller.isRenderingModule); }
        CMainInterface& controller;
        juce::Array<bool> marks;
    };

    auto& controller = Controller();
    auto* rectangle = Module().AddNewControl (32, { 10, 10 }, true, {}, false, false, true);
    ASSERT_NE (rectangle, nullptr);
    rectangle->GetControlTree().setProperty (ControlKeys::isBackgroundObject, true, nullptr);
    ASSERT_GT (Module().CountBackgroundObjects(), 0);

    auto jar = folder.getChildFile ("MyModule.jar");
    ASSERT_TRUE (jar.replaceWithText ("not read as a jar here"));
    TSkinWatcher watcher (controller);
    Module().AddListener (&watcher);
    controller.FinishRenderToModule (jar.getFullPathName());
    // The watcher lives on the stack, so it has to be taken off the module before it goes out of
    // scope.
    Module().RemoveListener (&watcher);

    EXPECT_FALSE (controller.isRenderingModule);
    // Without this check an export that sent no notice at all would pass the loop below.
    ASSERT_FALSE (watcher.marks.isEmpty());
    for (bool marked : watcher.marks)
        EXPECT_TRUE (marked);
}

// Only a plain left click on a diagnostic moves the editor: a right click
// (the row's menu) or a drag that ends on the row leaves the caret where the
// author had it.
TEST_F (ProjectWindowTest, ARightClickOrADragOnADiagnosticLeavesTheEditorWhereItWas)
{
    auto& output = *Controller().GetOutputPane();
    auto* component = Pane().GetModuleSourceEditor()->GetEditorComponent();
    ASSERT_NE (component, nullptr);
    ASSERT_GT (Source().getNumLines(), 6);
    output.AddOutputText (Pane().GetCompileSourceFile() + ":5: error: ';' expected");
    const int row = output.GetNumOutputRows() - 1;

    auto& list = output.GetOutputList();
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    // downAt is where the button went down, with the release at the origin; movesTo is the caret's
    // line index afterwards.
    struct TClick { const char* what; juce::ModifierKeys::Flags button; juce::Point<float> downAt; int movesTo; };
    const TClick clicks[] = {
        { "right click", juce::ModifierKeys::rightButtonModifier, {}, 0 },
        { "drag", juce::ModifierKeys::leftButtonModifier, { 0.0f, -40.0f }, 0 },
        { "left click", juce::ModifierKeys::leftButtonModifier, {}, 4 },
    };
    for (auto& c : clicks)
    {
        component->GoToLine (0);
        const auto now = juce::Time::getCurrentTime();
        // A press away from the origin makes the case a drag: 40 pixels of travel, 400 ms between
        // press and release, and the dragged mark. For the two clicks all three say that nothing
        // moved.
        const auto downTime = now - juce::RelativeTime::milliseconds (c.downAt.isOrigin() ? 0 : 400);
        juce::MouseEvent click (source, {}, juce::ModifierKeys (c.button), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &list, &list,
                                now, c.downAt, downTime, 1, ! c.downAt.isOrigin());
        output.ListboxItemClicked (&list, row, click);
        EXPECT_EQ (component->getCaretPos().getLineNumber(), c.movesTo) << c.what;
    }
}
