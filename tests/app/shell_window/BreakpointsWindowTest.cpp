#include "app/shell_window/ProjectWindowFixture.h"
#include "source/RecordingPaneDebugger.h"
#include "debugger/views/COutputPane.h"

#include <thread>

namespace
{
juce::StringArray OutputPaneRowTexts (COutputPane& output)
{
    juce::StringArray texts;
    for (int row = 0; row < output.GetNumOutputRows(); ++row)
        texts.add (output.GetOutputItemText (row));
    return texts;
}
} // namespace

// The pane's debugging is its debug session's (tests/source/SourceDebugSessionTest.cpp);
// here the designer's window reaches it: the editor's gutter, the main
// window's debug commands, and a stop that the pane shows and the output
// pane takes in.
TEST_F (ProjectWindowTest, TheDebugMenuAndTheGutterReachThePanesDebugger)
{
    TRecordingDebugger debugger;
    Pane().SetPaneDebugger (&debugger);
    auto* editor = Pane().GetModuleSourceEditor();
    auto returnLine = LineWith ("Add your own variables and functions here") + 1;
    Source().insertText (COmbrixCodeDocument::Position (Source(), returnLine, 0),
                         "    int Pick (int x)\n    {\n        return 2;\n    }\n");
    returnLine = LineWith ("return 2;");

    // Not debugging: only the flag and the modified mark change.
    Controller().SetProjectModified (false);
    editor->GetDocument().SetBreakpoint (returnLine, true);
    editor->BreakpointToggled (returnLine, true);
    EXPECT_TRUE (Controller().IsProjectModified());
    EXPECT_TRUE (debugger.calls.isEmpty());

    Pane().OnDebuggingStarting (false);
    EXPECT_TRUE (Pane().IsPaneDebugging());
    EXPECT_TRUE (debugger.calls.contains ("connect"));
    debugger.calls.clear();
    const juce::String signature = "L" + Controller().GetModulePackageName().replaceCharacter ('.', '/') + "/"
                                 + Controller().GetModuleClassName() + ";";
    editor->GetDocument().SetBreakpoint (returnLine, false);
    editor->BreakpointToggled (returnLine, false);
    EXPECT_EQ (debugger.calls.joinIntoString (" | "), "remove " + signature + " " + juce::String (returnLine));
    editor->GetDocument().SetBreakpoint (returnLine, true);

    // Resume and pause wait for a program the debugger is attached to (here
    // none: they are tried on a real one in the debugging road's tests); the
    // steps and the clearing reach the pane's debugger.
    debugger.calls.clear();
    for (int command = 6000; command <= 6006; ++command)
        ASSERT_TRUE (Controller().PerformMenuItem (command));
    EXPECT_EQ (debugger.calls, juce::StringArray ({ "step 0", "step 1", "step 2", "clear" }));
    EXPECT_FALSE (editor->GetDocument().HasBreakpoint (returnLine));

    Pane().OnDebuggingStopped();
    EXPECT_FALSE (Pane().IsPaneDebugging());
    Pane().SetPaneDebugger (nullptr);
}

// F9 runs the main window's Toggle Breakpoint command on the shown code
// editor's caret line: the flag flips, and a debugging pane hands it on to
// the debugger. Pressed while the editor does not hold the focus, it changes
// nothing.
TEST_F (ProjectWindowTest, ToggleBreakpointCommandFlipsTheCaretLineOfTheShownEditor)
{
    TRecordingDebugger debugger;
    Pane().SetPaneDebugger (&debugger);
    auto* editor = Pane().GetModuleSourceEditor();
    ASSERT_EQ (Pane().GetActiveEditor(), editor);
    auto* component = editor->GetEditorComponent();
    ASSERT_NE (component, nullptr);
    const int line = LineWith ("Add your own variables and functions here");
    ASSERT_GE (line, 0);

    // Focus elsewhere: nothing changes.
    component->moveCaretTo (COmbrixCodeDocument::Position (Source(), line, 0), false);
    juce::Component::unfocusAllComponents();
    ASSERT_FALSE (component->hasKeyboardFocus (true));
    EXPECT_TRUE (Controller().PerformMenuItem (CommandIds::toggleBreakpoint));
    EXPECT_FALSE (Source().HasBreakpoint (line));

    ASSERT_TRUE (TestSupport::PumpUntil ([&] { component->grabKeyboardFocus(); return component->hasKeyboardFocus (true); }, 5000));
    component->moveCaretTo (COmbrixCodeDocument::Position (Source(), line, 3), false);
    const juce::KeyPress f9 (juce::KeyPress::F9Key, 0, 0);
    EXPECT_TRUE (Controller().InvokeCommandForKeyPress (f9));
    EXPECT_TRUE (Source().HasBreakpoint (line));
    EXPECT_TRUE (Controller().IsProjectModified());

    Pane().OnDebuggingStarting (false);
    debugger.calls.clear();
    EXPECT_TRUE (Controller().InvokeCommandForKeyPress (f9));
    EXPECT_FALSE (Source().HasBreakpoint (line));
    const juce::String signature = "L" + Controller().GetModulePackageName().replaceCharacter ('.', '/') + "/"
                                 + Controller().GetModuleClassName() + ";";
    EXPECT_EQ (debugger.calls.joinIntoString (" | "), "remove " + signature + " " + juce::String (line));
    Pane().OnDebuggingStopped();
    Pane().SetPaneDebugger (nullptr);
}

namespace
{
    // Places every stop on one line of the module class.
    struct TOneLineDebugger : public TRecordingDebugger
    {
        juce::String className;
        int line = 1;

        int ResolveLocation (const TDebugLocation&, juce::String& name, juce::String&, int& stopLine) override
        {
            name = className;
            stopLine = line;
            return 3;
        }
    };
}

TEST_F (ProjectWindowTest, DebuggerStopsAreShownInTheTabOfTheirClassAndInTheOutputPane)
{
    TOneLineDebugger debugger;
    Pane().SetPaneDebugger (&debugger);
    auto* editor = Pane().GetModuleSourceEditor();
    auto& output = *Controller().GetOutputPane();
    Pane().OnDebuggingStarting (false);
    ASSERT_TRUE (editor->className.isNotEmpty());
    debugger.className = editor->packageName + "." + editor->className;
    debugger.line = LineWith ("Add your own variables and functions here") + 1;

    auto markedLines = [this]
    {
        juce::Array<int> marked;
        for (int i = 0; i < Source().getNumLines(); ++i)
            if (Source().GetLineRecord (i)->executionPoint)
                marked.add (i);
        return marked;
    };

    // The debugger reports on its own thread; the pane marks the line and
    // the output pane is handed the very place the pane keeps.
    TDebugLocation location;
    location.classID = 6;
    location.methodID = 7;
    location.threadID = 8;
    location.codeIndex = 9;
    std::thread reporter ([&] { Pane().OnBreakpointHit (location, juce::Uuid::null()); });
    reporter.join();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return output.GetStopLocation().threadID == location.threadID; }));
    EXPECT_EQ (output.GetStopLocation().classID, location.classID);
    EXPECT_EQ (output.GetStopLocation().codeIndex, location.codeIndex);
    EXPECT_EQ (markedLines(), juce::Array<int> ({ debugger.line - 1 }));

    Pane().OnExecutionResumed();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return markedLines().isEmpty(); }));
    EXPECT_FALSE (Pane().IsExecutionStopped());

    Pane().OnDebuggingStopped();
    Pane().SetPaneDebugger (nullptr);
}

// After a background build the pane starts a session of its own on a launcher
// thread; with type tooltips on it asks for the running program's classes,
// and their arrival ends the session.
TEST_F (ProjectWindowTest, ThePaneLaunchesASessionOfItsOwnForTheClassInformation)
{
    TRecordingDebugger debugger;
    Pane().SetPaneDebugger (&debugger);

    struct Case { bool tooltips; juce::StringArray calls; };
    const Case cases[] = {
        { true, { "connect", "browse info" } },
        { false, { "connect" } },
    };
    for (const auto& c : cases)
    {
        Controller().SetShouldEditorDisplayTypeTooltips (c.tooltips);
        debugger.calls.clear();
        Pane().LaunchDebugger (false);
        EXPECT_FALSE (Pane().IsDebuggerLaunchedByPane());

        Pane().LaunchDebugger (true);
        EXPECT_TRUE (Pane().IsDebuggerLaunchedByPane());
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return Pane().IsPaneDebugging() && debugger.calls.size() >= c.calls.size(); }));
        TestSupport::PumpUntil ([] { return false; }, 100);
        EXPECT_EQ (debugger.calls, c.calls) << debugger.calls.joinIntoString (" | ");

        // The controller knows the session for the pane's own, and the output
        // pane holds back what is posted meanwhile.
        EXPECT_TRUE (Controller().IsDebuggerLaunched());
        auto& output = *Controller().GetOutputPane();
        output.PostOutputPaneMessage ("posted during the pane's own session");
        TestSupport::PumpUntil ([] { return false; }, 100);

        Pane().sendActionMessage ("debugger browse info updated");
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! Pane().IsPaneDebugging(); }));
        EXPECT_FALSE (Pane().IsDebuggerLaunchedByPane());
        EXPECT_FALSE (Controller().IsDebuggerLaunched());
        // Posted texts are shown in order: once a later one shows, the one
        // posted during the session has been handled.
        output.PostOutputPaneMessage ("posted after the pane's own session");
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return OutputPaneRowTexts (output).contains ("posted after the pane's own session"); }));
        EXPECT_FALSE (OutputPaneRowTexts (output).contains ("posted during the pane's own session"));
        EXPECT_EQ (debugger.calls.joinIntoString (" | "), c.calls.joinIntoString (" | ") + " | disconnect");
    }
    Pane().SetPaneDebugger (nullptr);
}
