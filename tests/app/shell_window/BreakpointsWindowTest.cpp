#include "app/shell_window/ProjectWindowFixture.h"
#include "app/shell_window/RecordingPaneDebugger.h"
#include "support/LogCapture.h"
#include "debugger/CJavaVariable.h"

#include <map>

TEST_F (ProjectWindowTest, BreakpointsBecomeRequestsForTheClassThatHoldsTheirLine)
{
    LogCapture log;
    TRecordingDebugger debugger;
    Pane().SetPaneDebugger (&debugger);
    auto* editor = Pane().GetModuleSourceEditor();

    // A nested class and a switch in the author's own section.
    auto userLine = LineWith ("Add your own variables and functions here");
    ASSERT_GE (userLine, 0);
    Source().insertText (COmbrixCodeDocument::Position (Source(), userLine + 1, 0),
                         "    class Voice\n    {\n        int level = 1;\n    }\n"
                         "    int Pick (int x)\n    {\n        switch (x)\n        {\n            case 1:\n                return 2;\n        }\n        return 0;\n    }\n");
    auto voiceLine = LineWith ("int level = 1;");
    auto labelLine = LineWith ("case 1:");
    auto returnLine = LineWith ("return 2;");

    // Not debugging: only the flag and the modified mark change.
    Controller().SetProjectModified (false);
    editor->GetDocument().SetBreakpoint (returnLine, true);
    editor->BreakpointToggled (returnLine, true);
    EXPECT_TRUE (Controller().IsProjectModified());
    EXPECT_TRUE (debugger.calls.isEmpty());
    for (int command = 6000; command <= 6005; ++command)
        Pane().HandleDebugCommand (command);
    EXPECT_TRUE (debugger.calls.isEmpty()) << "debug commands wait for a debugging run";

    Pane().OnDebuggingStarting (false);
    EXPECT_TRUE (Pane().IsPaneDebugging());
    debugger.calls.clear();
    const juce::String signature = "L" + Controller().GetModulePackageName().replaceCharacter ('.', '/') + "/"
                                 + Controller().GetModuleClassName() + ";";

    editor->GetDocument().SetBreakpoint (voiceLine, true);
    editor->BreakpointToggled (voiceLine, true);
    editor->GetDocument().SetBreakpoint (labelLine, true);
    editor->BreakpointToggled (labelLine, true);
    editor->GetDocument().SetBreakpoint (labelLine, false);
    editor->BreakpointToggled (labelLine, false);
    juce::StringArray expected;
    expected.add ("add " + signature.dropLastCharacters (1) + "$Voice; " + juce::String (voiceLine));
    expected.add ("remove " + signature + " " + juce::String (labelLine));
    EXPECT_EQ (debugger.calls, expected) << "no add for a switch label, a removal all the same: " << debugger.calls.joinIntoString (" | ");
    EXPECT_TRUE (log.Contains ("Remove breakpoint for class <" + signature + ">, line number " + juce::String (labelLine)));

    debugger.calls.clear();
    Pane().SendEditorBreakpoints();
    expected.clear();
    expected.add ("add " + signature.dropLastCharacters (1) + "$Voice; " + juce::String (voiceLine));
    expected.add ("add " + signature + " " + juce::String (returnLine));
    expected.add ("constructor " + signature);
    EXPECT_EQ (debugger.calls, expected) << "line order, then the constructor";
    EXPECT_TRUE (log.Contains ("Add breakpoint for class <" + signature + ">, line number " + juce::String (returnLine)));

    debugger.calls.clear();
    for (int command = 6000; command <= 6006; ++command)
        ASSERT_TRUE (Controller().PerformMenuItem (command));
    EXPECT_EQ (debugger.calls, juce::StringArray ({ "resume", "pause", "step 0", "step 1", "step 2", "clear" }));
    EXPECT_FALSE (editor->GetDocument().HasBreakpoint (returnLine));

    Pane().OnDebuggingStopped();
    EXPECT_FALSE (Pane().IsPaneDebugging());
    Controller().SetProjectModified (false);
    Pane().HandleDebugCommand (6006);
    EXPECT_FALSE (Controller().IsProjectModified()) << "nothing to clear, nothing modified";
    Pane().SetPaneDebugger (nullptr);
}

//==============================================================================
namespace
{
    // Answers the stop queries from a script: class ids stand for the classes
    // the program stops in, and the constructor breakpoint has its own id.
    struct TPlayingDebugger : public CPaneDebugger
    {
        struct TPlace
        {
            juce::String className;
            int line = 1;
            int resolved = 3;
        };
        std::map<TJdwpID, TPlace> places;
        juce::Uuid constructorId;
        TJdwpID instance = 0x1234;
        juce::StringArray calls;

        void QueueRequest (TBreakpointRequest* request) override { delete request; }
        bool HasQueuedRequests() override { return false; }
        void ClearBreakpoints() override {}
        void SetConstructorBreakpoint (const juce::String&) override {}
        void Resume() override { calls.add ("resume"); }
        void Pause() override {}
        void Step (int) override {}
        bool Connect (int) override { return true; }
        void Disconnect (int) override {}

        juce::Uuid GetConstructorBreakpointID() override { return constructorId; }
        bool GetLocalVariables (const TDebugLocation&, juce::OwnedArray<CJavaVariable>& variables) override
        {
            calls.add ("locals");
            for (auto* name : { "level", "this" })
                variables.add (new CJavaVariable())->fieldName = name;
            return true;
        }
        bool GetCallStack (const TJdwpID&, TCallStack& stack, int waitMs) override
        {
            calls.add ("stack " + juce::String (waitMs));
            stack.frames.add (new TStackFrame())->frameID = 77;
            stack.bValid = true;
            return true;
        }
        bool GetValueOfLocalVariable (const TDebugLocation&, const TJdwpID& frameID, CJavaVariable& variable) override
        {
            calls.add ("value " + variable.fieldName + " in frame " + juce::String ((int) frameID));
            variable.objectID = instance;
            return true;
        }
        int ResolveLocation (const TDebugLocation& location, juce::String& className, juce::String&, int& line) override
        {
            auto found = places.find (location.classID);
            if (found == places.end())
                return 0;
            className = found->second.className;
            line = found->second.line;
            return found->second.resolved;
        }
    };

    struct TPaneEvents : public CSourcePane::Listener
    {
        juce::StringArray heard;
        void BreakpointHit (const TDebugLocation& l) override { heard.add ("hit " + juce::String ((int) l.classID)); }
        void StepCompleted (const TDebugLocation& l) override { heard.add ("step " + juce::String ((int) l.classID)); }
        void ExecutionPaused() override { heard.add ("paused"); }
        void ExecutionResumed() override { heard.add ("resumed"); }
        void CallStackUpdated (const juce::uint8*) override { heard.add ("call stack"); }
    };
}

TEST_F (ProjectWindowTest, DebuggerStopsAreShownInTheTabOfTheirClass)
{
    TPlayingDebugger debugger;
    TPaneEvents events;
    Pane().SetPaneDebugger (&debugger);
    Pane().AddListener (&events);
    auto* editor = Pane().GetModuleSourceEditor();
    auto* component = editor->GetEditorComponent();
    auto& document = editor->GetDocument();

    auto userLine = LineWith ("Add your own variables and functions here");
    ASSERT_GE (userLine, 0);
    Source().insertText (COmbrixCodeDocument::Position (Source(), userLine + 1, 0),
                         "    class Voice\n    {\n        int level = 1;\n    }\n"
                         + juce::String::repeatedString ("    // room to scroll\n", 120));
    const int voiceLine = LineWith ("int level = 1;");
    Pane().OnDebuggingStarting (false);
    ASSERT_TRUE (editor->className.isNotEmpty());
    const auto moduleClass = editor->packageName + "." + editor->className;
    debugger.places[1] = { moduleClass, 3 };
    debugger.places[2] = { moduleClass + "$Voice", voiceLine + 1 };
    debugger.places[3] = { "java.lang.Thread", 5 };
    debugger.places[4] = { moduleClass, 4, 2 };

    auto markedLines = [&document]
    {
        juce::Array<int> marked;
        for (int i = 0; i < document.getNumLines(); ++i)
            if (document.GetLineRecord (i)->executionPoint)
                marked.add (i);
        return marked;
    };
    auto stopAt = [&] (TJdwpID classId, bool step)
    {
        TDebugLocation location;
        location.classID = classId;
        location.codeIndex = 9;
        if (step)
            Pane().OnStepCompleted (location);
        else
            Pane().OnBreakpointHit (location, juce::Uuid::null());
        TestSupport::PumpUntil ([] { return false; }, 50);
    };

    // The constructor's stop reads "this" from the top frame, runs on, and
    // is neither shown nor told.
    debugger.constructorId = juce::Uuid();
    TDebugLocation constructor;
    constructor.classID = 1;
    Pane().OnBreakpointHit (constructor, debugger.constructorId);
    TestSupport::PumpUntil ([] { return false; }, 50);
    EXPECT_EQ (debugger.calls, juce::StringArray ({ "locals", "stack 100", "value this in frame 77", "resume" }));
    EXPECT_EQ (editor->classId, (juce::int64) debugger.instance);
    EXPECT_FALSE (Pane().IsExecutionStopped());
    EXPECT_TRUE (events.heard.isEmpty());
    EXPECT_TRUE (markedLines().isEmpty());

    // A stop in a nested class marks its line in the outer class's tab.
    stopAt (2, false);
    EXPECT_TRUE (Pane().IsExecutionStopped());
    EXPECT_EQ (Pane().GetStopLocation().classID, (TJdwpID) 2);
    EXPECT_EQ (markedLines(), juce::Array<int> ({ voiceLine }));
    EXPECT_EQ (Pane().GetActiveEditor(), editor);
    EXPECT_EQ (component->debugStopLine, voiceLine + 1);
    EXPECT_EQ (component->debugFrameIndex, 0) << "the stopped thread's frames are listed";

    // A stop on the first visible line scrolls it into the middle; one on
    // the second visible line leaves the view alone.
    component->scrollToLine (20);
    const int first = component->getFirstLineOnScreen();
    ASSERT_GT (first, 0);
    debugger.places[1].line = first + 2;
    stopAt (1, true);
    EXPECT_EQ (component->getFirstLineOnScreen(), first);
    EXPECT_EQ (markedLines(), juce::Array<int> ({ first + 1 })) << "the old mark goes";
    debugger.places[1].line = first + 1;
    stopAt (1, true);
    EXPECT_NE (component->getFirstLineOnScreen(), first);

    // A library class or a location named only in part marks nothing.
    for (TJdwpID classId : { (TJdwpID) 3, (TJdwpID) 4 })
    {
        stopAt (classId, false);
        EXPECT_TRUE (markedLines().isEmpty()) << (int) classId;
    }

    stopAt (2, false);
    Pane().OnExecutionResumed();
    TestSupport::PumpUntil ([] { return false; }, 50);
    EXPECT_FALSE (Pane().IsExecutionStopped());
    EXPECT_TRUE (markedLines().isEmpty());

    Pane().OnExecutionPaused();
    EXPECT_TRUE (Pane().IsExecutionStopped());
    EXPECT_EQ (Pane().GetStopLocation().codeIndex, -1) << "a pause has no place";
    Pane().OnCallStackReceived (5);
    EXPECT_EQ (events.heard, juce::StringArray ({ "hit 2", "step 1", "step 1", "hit 3", "hit 4", "hit 2", "resumed", "paused", "call stack" }));

    // The debugger's class information ends a session the pane started for
    // it alone, and leaves the author's own session running.
    Pane().sendActionMessage ("debugger browse info updated");
    TestSupport::PumpUntil ([] { return false; }, 50);
    EXPECT_TRUE (Pane().IsPaneDebugging());
    Pane().SetDebuggerLaunchedByPane (true);
    Pane().sendActionMessage ("debugger browse info updated");
    TestSupport::PumpUntil ([] { return false; }, 50);
    EXPECT_FALSE (Pane().IsPaneDebugging());

    Pane().RemoveListener (&events);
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

        Pane().sendActionMessage ("debugger browse info updated");
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! Pane().IsPaneDebugging(); }));
        EXPECT_FALSE (Pane().IsDebuggerLaunchedByPane());
        EXPECT_EQ (debugger.calls.joinIntoString (" | "), c.calls.joinIntoString (" | ") + " | disconnect");
    }
    Pane().SetPaneDebugger (nullptr);
}
