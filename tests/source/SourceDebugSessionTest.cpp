#include "source/CSourceDebugSession.h"
#include "source/RecordingPaneDebugger.h"
#include "services/CEmptyGlobalsServer.h"
#include "debugger/CJavaVariable.h"
#include "editor/CCodeEditor.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <map>
#include <thread>

namespace
{
    // The designer around the session: the module's package, the project's
    // modified mark, the settings it reads and the module instance it hears of.
    class TSessionServer : public CEmptyGlobalsServer
    {
    public:
        juce::String package = "com.example.voices";
        bool modified = false;
        bool debugClient = false;
        bool typeTooltips = false;
        juce::int64 moduleInstance = 0;

        juce::String GetModulePackageName() override { return package; }
        void SetProjectModified (bool isModified) override { modified = isModified; }
        bool IsDebugClient() override { return debugClient; }
        bool GetShouldEditorDisplayTypeTooltips() override { return typeTooltips; }
        void SetModuleInstanceID (const juce::uint8* objectId) override
        {
            if (objectId != nullptr)
                std::memcpy (&moduleInstance, objectId, sizeof (moduleInstance));
        }
    };

    // The pane's side: real editor tabs, and every message, report and tab
    // change in order. A report also notes the stop the session keeps at
    // that moment, which is the one the controller hands on.
    class TSessionHost : public CSourceDebugSession::Host,
                         public CCodeEditor::Listener
    {
    public:
        juce::OwnedArray<CCodeEditor> tabs;
        juce::StringArray events;
        CSourceDebugSession* session = nullptr;
        int launches = 0;
        int repaints = 0;

        ~TSessionHost() override
        {
            for (auto* tab : tabs)
                tab->RemoveListener (this);
        }

        CCodeEditor& AddTab (CGlobalsServer& server, const juce::String& name, const juce::String& text)
        {
            auto* editor = tabs.add (new CCodeEditor (&server));
            editor->tabName = name;
            editor->setSize (900, 300);
            editor->ReplaceAllText (text, false);
            editor->AddListener (this);
            return *editor;
        }

        const juce::OwnedArray<CCodeEditor>& GetDebuggedTabs() const override { return tabs; }
        void ShowDebuggedTab (CCodeEditor& editor) override { events.add ("show " + editor.tabName); }
        void RepaintPane() override { ++repaints; }
        void PostPaneMessage (const juce::String& message) override { events.add ("post " + message); }
        void RunOnMessageThread (std::function<void()> work) override { juce::MessageManager::callAsync (std::move (work)); }
        void ReportBreakpointHit (const TDebugLocation& l) override { events.add ("hit " + juce::String ((int) l.classID) + Kept()); }
        void ReportStepCompleted (const TDebugLocation& l) override { events.add ("step " + juce::String ((int) l.classID) + Kept()); }
        void ReportExecutionPaused() override { events.add ("paused" + Kept()); }
        void ReportExecutionResumed() override { events.add ("resumed"); }
        void ReportCallStack (const TJdwpID& threadID) override { events.add ("call stack " + juce::String ((int) threadID)); }
        void ListDefinitions (const TBrowseInfo&) override { events.add ("definitions"); }
        void LaunchDebuggerThread() override { ++launches; }

        void OnBreakpointToggled (int line, bool isSet, CCodeEditor* editor) override
        {
            session->OnBreakpointToggled (line, isSet, editor);
        }

    private:
        juce::String Kept() const
        {
            const auto kept = session->GetStopLocation();
            return " (kept " + juce::String ((int) kept.classID) + " thread " + juce::String ((juce::int64) kept.threadID) + ")";
        }
    };

    const char* const organSource =
        "package com.example.voices;\n"
        "\n"
        "public class Organ\n"
        "{\n"
        "    class Voice\n"
        "    {\n"
        "        int level = 1;\n"
        "    }\n"
        "    int Pick (int x)\n"
        "    {\n"
        "        switch (x)\n"
        "        {\n"
        "            case 1:\n"
        "                return 2;\n"
        "        }\n"
        "        return 0;\n"
        "    }\n";

    // An extra file without a package line: its class lives in the module's.
    const char* const helperSource =
        "public class Helper\n"
        "{\n"
        "    int Twice (int x)\n"
        "    {\n"
        "        return 2 * x;\n"
        "    }\n"
        "}\n";

    void Pump() { TestSupport::PumpUntil ([] { return false; }, 50); }
}

// The session of a module source tab and an extra file's tab, with the
// recording debugger in place of the designer's connection.
class SourceDebugSessionTest : public ::testing::Test
{
protected:
    SourceDebugSessionTest()
    {
        host.session = &session;
        host.AddTab (server, "module", juce::String (organSource)
                                       + juce::String::repeatedString ("    // room to scroll\n", 120) + "}\n");
        host.AddTab (server, "helper", helperSource);
        session.SetPaneDebugger (&debugger);
    }

    ~SourceDebugSessionTest() override { session.SetPaneDebugger (nullptr); }

    CCodeEditor& Tab (int index) { return *host.tabs[index]; }

    int LineWith (int tab, const juce::String& text)
    {
        auto& document = Tab (tab).GetDocument();
        for (int i = 0; i < document.getNumLines(); ++i)
            if (document.getLine (i).contains (text))
                return i;
        return -1;
    }

    // The author's click in the gutter.
    void Toggle (int tab, int line, bool set)
    {
        Tab (tab).GetDocument().SetBreakpoint (line, set);
        Tab (tab).BreakpointToggled (line, set);
    }

    juce::Array<int> MarkedLines (int tab)
    {
        juce::Array<int> marked;
        auto& document = Tab (tab).GetDocument();
        for (int i = 0; i < document.getNumLines(); ++i)
            if (document.GetLineRecord (i)->executionPoint)
                marked.add (i);
        return marked;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    TSessionServer server;
    TSessionHost host;
    TRecordingDebugger debugger;
    CSourceDebugSession session { host, &server, nullptr };
};

TEST_F (SourceDebugSessionTest, BreakpointsBecomeRequestsForTheClassThatHoldsTheirLine)
{
    LogCapture log;
    const int voiceLine = LineWith (0, "int level = 1;");
    const int labelLine = LineWith (0, "case 1:");
    const int returnLine = LineWith (0, "return 2;");
    const int helperLine = LineWith (1, "return 2 * x;");

    // Not debugging: only the flag and the modified mark change.
    Toggle (0, returnLine, true);
    EXPECT_TRUE (server.modified);
    EXPECT_TRUE (debugger.calls.isEmpty());
    for (int command = 6000; command <= 6005; ++command)
        session.HandleDebugCommand (command);
    EXPECT_TRUE (debugger.calls.isEmpty()) << "debug commands wait for a debugging run";

    session.OnDebuggingStarting (false);
    EXPECT_TRUE (session.IsDebugging());
    EXPECT_EQ (debugger.calls, juce::StringArray ({ "connect" }));
    debugger.calls.clear();
    const juce::String organ = "Lcom/example/voices/Organ;";
    const juce::String helper = "Lcom/example/voices/Helper;";

    const int blankLine = 1, commentLine = LineWith (0, "// room to scroll");
    ASSERT_TRUE (Tab (0).GetDocument().getLine (blankLine).trim().isEmpty());
    Toggle (0, voiceLine, true);
    Toggle (0, labelLine, true);
    Toggle (0, labelLine, false);
    Toggle (0, blankLine, true);
    Toggle (0, commentLine, true);
    Toggle (1, helperLine, true);
    session.OnBreakpointToggled (Tab (0).GetDocument().getNumLines(), true, &Tab (0));
    juce::StringArray expected;
    expected.add ("add Lcom/example/voices/Organ$Voice; " + juce::String (voiceLine));
    expected.add ("remove " + organ + " " + juce::String (labelLine));
    expected.add ("add " + helper + " " + juce::String (helperLine));
    EXPECT_EQ (debugger.calls, expected) << "no add for a switch label, a blank line, a comment line or past the last "
                                            "line, a removal all the same: "
                                         << debugger.calls.joinIntoString (" | ");
    Toggle (0, commentLine, false);
    EXPECT_TRUE (log.Contains ("Remove breakpoint for class <" + organ + ">, line number " + juce::String (labelLine)));

    debugger.calls.clear();
    session.SendEditorBreakpoints();
    expected.clear();
    expected.add ("add Lcom/example/voices/Organ$Voice; " + juce::String (voiceLine));
    expected.add ("add " + organ + " " + juce::String (returnLine));
    expected.add ("add " + helper + " " + juce::String (helperLine));
    expected.add ("constructor " + organ);
    EXPECT_EQ (debugger.calls, expected) << "tab and line order, blank line left out, then the module class's constructor";
    EXPECT_TRUE (log.Contains ("Add breakpoint for class <" + organ + ">, line number " + juce::String (returnLine)));

    debugger.calls.clear();
    server.modified = false;
    for (int command = 6000; command <= 6006; ++command)
        session.HandleDebugCommand (command);
    EXPECT_EQ (debugger.calls, juce::StringArray ({ "resume", "pause", "step 0", "step 1", "step 2", "clear" }));
    EXPECT_FALSE (Tab (0).GetDocument().HasBreakpoint (returnLine));
    EXPECT_FALSE (Tab (1).GetDocument().HasBreakpoint (helperLine));
    EXPECT_TRUE (server.modified);

    debugger.calls.clear();
    session.OnDebuggingStopped();
    EXPECT_FALSE (session.IsDebugging());
    EXPECT_EQ (debugger.calls, juce::StringArray ({ "disconnect" }));
    server.modified = false;
    session.HandleDebugCommand (6006);
    EXPECT_FALSE (server.modified) << "nothing to clear, nothing modified";
    EXPECT_EQ (debugger.calls, juce::StringArray ({ "disconnect" })) << "idle: the debugger is not asked to clear";
}

// A file whose class is unknown, or that has no package where the module
// has none either, gives the debugger nothing to find.
TEST_F (SourceDebugSessionTest, ClassesWithoutAFullNameGetNoRequests)
{
    server.package = {};
    session.OnDebuggingStarting (false);
    debugger.calls.clear();
    Toggle (1, LineWith (1, "return 2 * x;"), true);
    EXPECT_TRUE (debugger.calls.isEmpty()) << debugger.calls.joinIntoString (" | ");

    Toggle (0, LineWith (0, "return 2;"), true);
    EXPECT_EQ (debugger.calls.size(), 1) << "the module source names its package";
}

// How a session starts: not at all in a test client; with the type tooltips
// on, the running program's classes are asked for; a debugger that does not
// answer in time is logged and the session goes on.
TEST_F (SourceDebugSessionTest, StartingASession)
{
    struct Case { bool debugClient, tooltips, connects; juce::StringArray calls; bool debugging; bool logged; };
    const Case cases[] = {
        { true,  true,  true,  {},                           false, false },
        { false, false, true,  { "connect" },                true,  false },
        { false, true,  true,  { "connect", "browse info" }, true,  false },
        { false, false, false, { "connect" },                true,  true },
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        session.OnDebuggingStopped();
        debugger.calls.clear();
        server.debugClient = c.debugClient;
        server.typeTooltips = c.tooltips;
        debugger.connects = c.connects;

        // A launcher thread starts the pane's own sessions; it only waits for
        // the connection, and the tabs are worked on on the message thread.
        Tab (1).className = "Stale";
        std::thread launcher ([this] { session.OnDebuggingStarting (true); });
        launcher.join();
        if (c.debugging)
        {
            EXPECT_EQ (Tab (1).className, "Stale") << "the launcher thread leaves the tabs alone";
            TestSupport::PumpUntil ([&] { return Tab (1).className != "Stale"; });
        }
        EXPECT_EQ (debugger.calls, c.calls) << debugger.calls.joinIntoString (" | ");
        EXPECT_EQ (session.IsDebugging(), c.debugging);
        EXPECT_EQ (log.Contains ("OnDebuggingStarting: the debugger did not connect within 2000 ms"), c.logged);
        if (c.debugging)
            EXPECT_EQ (Tab (1).GetClassSignature(), "Lcom/example/voices/Helper;") << "the tabs learn their classes";
    }
}

// After a background build the pane starts a session of its own; the
// debugger's class information ends it, and leaves the author's own running.
TEST_F (SourceDebugSessionTest, ASessionOfThePanesOwnEndsWithTheClassInformation)
{
    session.LaunchDebugger (false);
    EXPECT_FALSE (session.IsDebuggerLaunchedByPane());
    EXPECT_EQ (host.launches, 0);

    session.LaunchDebugger (true);
    EXPECT_TRUE (session.IsDebuggerLaunchedByPane());
    EXPECT_EQ (host.launches, 1);
    session.OnDebuggingStarting (true);

    session.OnDebuggerBrowseInfoUpdated();
    EXPECT_FALSE (session.IsDebugging());
    EXPECT_FALSE (session.IsDebuggerLaunchedByPane());
    EXPECT_EQ (debugger.calls.joinIntoString (" | "), "connect | disconnect");

    session.OnDebuggingStarting (false);
    session.OnDebuggerBrowseInfoUpdated();
    EXPECT_TRUE (session.IsDebugging());
}

//==============================================================================
namespace
{
    // Answers the stop queries from a script: class ids stand for the classes
    // the program stops in, and the constructor breakpoint has its own id.
    struct TPlayingDebugger : public TRecordingDebugger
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
        bool instanceReadable = true;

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
            variable.objectID = instanceReadable ? instance : 0;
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
}

class SourceDebugSessionStopTest : public SourceDebugSessionTest
{
protected:
    SourceDebugSessionStopTest()
    {
        session.SetPaneDebugger (&playing);
        session.OnDebuggingStarting (false);
        playing.calls.clear();
        playing.places[1] = { "com.example.voices.Organ", 3 };
        playing.places[2] = { "com.example.voices.Organ$Voice", LineWith (0, "int level = 1;") + 1 };
        playing.places[3] = { "java.lang.Thread", 5 };
        playing.places[4] = { "com.example.voices.Organ", 4, 2 };
        playing.places[5] = { "com.example.voices.Helper", 5 };
    }

    // A stop reported on the debugger's thread, then shown as the pane shows
    // it on the message thread: at the place the session keeps.
    void StopAt (TJdwpID classId, bool step)
    {
        TDebugLocation location;
        location.classID = classId;
        location.codeIndex = 9;
        location.threadID = 40 + classId;
        std::thread reporter ([&]
        {
            if (step)
                session.OnStepCompleted (location);
            else
                session.OnBreakpointHit (location, juce::Uuid::null());
        });
        reporter.join();
        ASSERT_EQ (host.events[host.events.size() - 2], "post debugger execution stopped");
        session.OnDebuggerExecutionStopped (session.GetStopLocation());
    }

    TPlayingDebugger playing;
};

// The constructor's stop reads "this" from the top frame, hands the module
// instance on, runs on, and is neither kept, posted nor reported.
TEST_F (SourceDebugSessionStopTest, TheConstructorsStopCapturesTheModuleInstance)
{
    playing.constructorId = juce::Uuid();
    TDebugLocation constructor;
    constructor.classID = 1;
    session.OnBreakpointHit (constructor, playing.constructorId);
    Pump();
    EXPECT_EQ (playing.calls, juce::StringArray ({ "locals", "stack 100", "value this in frame 77", "resume keeping steps" }));
    EXPECT_EQ (Tab (0).classId, (juce::int64) playing.instance);
    EXPECT_EQ (server.moduleInstance, (juce::int64) playing.instance);
    EXPECT_FALSE (session.IsExecutionStopped());
    EXPECT_TRUE (host.events.isEmpty()) << host.events.joinIntoString (" | ");
    EXPECT_EQ (session.GetStopLocation().codeIndex, -1);

    // An instance that cannot be read is logged; the program runs on.
    LogCapture log;
    playing.calls.clear();
    playing.instanceReadable = false;
    Tab (0).classId = 0;
    session.OnBreakpointHit (constructor, playing.constructorId);
    Pump();
    EXPECT_EQ (playing.calls[playing.calls.size() - 1], "resume keeping steps");
    EXPECT_EQ (Tab (0).classId, 0);
    EXPECT_TRUE (log.Contains ("OnBreakpointHit: the module instance could not be read at its constructor"));

    // Another breakpoint's stop is an ordinary one.
    session.OnBreakpointHit (constructor, juce::Uuid());
    EXPECT_TRUE (session.IsExecutionStopped());
}

// Each stop is kept before anyone hears of it, so that the controller hands
// the output pane the stop its report is about; it is shown in the tab of
// its class.
TEST_F (SourceDebugSessionStopTest, StopsAreKeptAndShownInTheTabOfTheirClass)
{
    auto* component = Tab (0).GetEditorComponent();
    const int voiceLine = LineWith (0, "int level = 1;");

    // A stop in a nested class marks its line in the outer class's tab.
    StopAt (2, false);
    EXPECT_TRUE (session.IsExecutionStopped());
    EXPECT_EQ (session.GetStopLocation().classID, (TJdwpID) 2);
    EXPECT_EQ (session.GetStopLocation().threadID, (TJdwpID) 42);
    EXPECT_EQ (MarkedLines (0), juce::Array<int> ({ voiceLine }));
    EXPECT_EQ (component->debugStopLine, voiceLine + 1);
    EXPECT_EQ (component->debugFrameIndex, 0) << "the stopped thread's frames are listed";

    // A stop in an extra file moves the mark to its tab.
    StopAt (5, true);
    EXPECT_TRUE (MarkedLines (0).isEmpty()) << "the old mark goes";
    EXPECT_EQ (MarkedLines (1), juce::Array<int> ({ 4 }));

    // A stop on the first visible line scrolls it into the middle; one on
    // the second visible line leaves the view alone.
    component->scrollToLine (20);
    const int first = component->getFirstLineOnScreen();
    ASSERT_GT (first, 0);
    playing.places[1].line = first + 2;
    StopAt (1, true);
    EXPECT_EQ (component->getFirstLineOnScreen(), first);
    EXPECT_EQ (MarkedLines (0), juce::Array<int> ({ first + 1 }));
    playing.places[1].line = first + 1;
    StopAt (1, true);
    EXPECT_NE (component->getFirstLineOnScreen(), first);

    // A library class or a location named only in part marks nothing.
    for (TJdwpID classId : { (TJdwpID) 3, (TJdwpID) 4 })
    {
        StopAt (classId, false);
        EXPECT_TRUE (MarkedLines (0).isEmpty()) << (int) classId;
        EXPECT_TRUE (MarkedLines (1).isEmpty()) << (int) classId;
    }

    StopAt (2, false);
    session.OnExecutionResumed();
    Pump();
    EXPECT_FALSE (session.IsExecutionStopped());
    EXPECT_TRUE (MarkedLines (0).isEmpty());

    // A pause names no place: the kept stop says so with thread id -1.
    session.OnExecutionPaused();
    EXPECT_TRUE (session.IsExecutionStopped());
    EXPECT_EQ (session.GetStopLocation().codeIndex, -1);
    EXPECT_EQ (session.GetStopLocation().classID, (TJdwpID) 0);
    EXPECT_EQ (session.GetStopLocation().threadID, (TJdwpID) -1);
    session.OnCallStackReceived (5);

    const juce::StringArray expected ({
        "post debugger execution stopped", "hit 2 (kept 2 thread 42)", "show module",
        "post debugger execution stopped", "step 5 (kept 5 thread 45)", "show helper",
        "post debugger execution stopped", "step 1 (kept 1 thread 41)", "show module",
        "post debugger execution stopped", "step 1 (kept 1 thread 41)", "show module",
        "post debugger execution stopped", "hit 3 (kept 3 thread 43)",
        "post debugger execution stopped", "hit 4 (kept 4 thread 44)",
        "post debugger execution stopped", "hit 2 (kept 2 thread 42)", "show module",
        "resumed",
        "paused (kept 0 thread -1)", "post Repaint Me",
        "call stack 5" });
    EXPECT_EQ (host.events, expected) << host.events.joinIntoString (" | ");
}
