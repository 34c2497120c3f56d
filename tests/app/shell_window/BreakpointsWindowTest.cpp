#include "app/shell_window/ProjectWindowFixture.h"
#include "support/LogCapture.h"

namespace
{
    // Records what the pane asks of the debugger.
    struct TRecordingDebugger : public CPaneDebugger
    {
        juce::StringArray calls;
        bool connects = true;

        void QueueRequest (TBreakpointRequest* request) override
        {
            calls.add ((request->bAdd ? "add " : "remove ") + request->className + " " + juce::String (request->lineNumber));
            delete request;
        }
        bool HasQueuedRequests() override { return false; }
        void ClearBreakpoints() override { calls.add ("clear"); }
        void SetConstructorBreakpoint (const juce::String& signature) override { calls.add ("constructor " + signature); }
        void Resume() override { calls.add ("resume"); }
        void Pause() override { calls.add ("pause"); }
        void Step (int depth) override { calls.add ("step " + juce::String (depth)); }
        bool Connect (int) override { calls.add ("connect"); return connects; }
        void Disconnect (int) override { calls.add ("disconnect"); }
    };
}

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
