#include "services/CGlobalsClient.h"
#include "CEmptyGlobalsServer.h"
#include "platform/PlatformFolders.h"
#include "platform/ProgramFolders.h"
#include <gtest/gtest.h>

namespace
{
    // An undoable change of one property of a tree.
    struct UndoFixture
    {
        juce::UndoManager undoManager;
        CEmptyGlobalsServer server;
        juce::ValueTree tree { "node" };

        UndoFixture() { server.undoManager = &undoManager; }

        void Change (int value) { tree.setProperty ("value", value, &undoManager); }
        int Value() const { return tree.getProperty ("value", 0); }
    };

    struct DebuggerStateServer : public CEmptyGlobalsServer
    {
        bool debugging = false;
        bool running = false;

        bool IsDebugging() override { return debugging; }
        bool IsDebuggeeRunning() override { return running; }
    };

    // Keeps the arguments that reach it and answers with distinctive values.
    struct RecordingServer : public CEmptyGlobalsServer
    {
        CEditableControl* control = nullptr;
        bool undoable = false, newTransaction = false, release = false, includeBackground = true;
        juce::String text;

        void BringControlToFront (CEditableControl* c, bool u, bool n) override { control = c; undoable = u; newTransaction = n; }
        void SendControlToBack (CEditableControl* c, bool u, bool n) override { control = c; undoable = u; newTransaction = n; }
        void AdjustSourceUpdateLock (bool r, const juce::String& reason) override { release = r; text = reason; }
        bool IsControlNameAvailable (const juce::String& name, CEditableControl* c, bool b) override
        {
            text = name; control = c; includeBackground = b;
            return true;
        }
        void ConstrainSelectionMove (int& dx, int& dy) override { dx = std::min (dx, 3); dy = 0; }
        void MakeDefaultControlNames (CEditableControl*, juce::String& v, juce::String& c, juce::String& d) override
        {
            v = c = d = "knob4";
        }
        double GetTempo() override { return 90.0; }
        float GetDesignZoom() override { return 2.0f; }
        juce::String GetIndentString() override { return "  "; }
        juce::String GetIndentForLevel (int level) override { return juce::String::repeatedString ("  ", level); }
        juce::String GetTempFolder() override { return "/work/temp"; }
        bool GetAutoUpdateExternalJarFiles() override { return false; }
    };

    // A component that answers its own indentation unit.
    struct SpacesComponent : public CGlobalsClient
    {
        using CGlobalsClient::CGlobalsClient;
        juce::String GetIndentString() override { return "    "; }
    };
}

TEST (GlobalsServer, BeginUndoTransactionRefusesWhileEitherCounterIsPositive)
{
    struct Case { int suspend, group; bool starts; };

    for (auto c : { Case { 0, 0, true }, Case { 1, 0, false }, Case { 0, 1, false }, Case { 2, 3, false } })
    {
        UndoFixture f;
        f.server.undoSuspendCount = c.suspend;
        f.server.undoGroupCount = c.group;

        EXPECT_EQ (f.server.BeginUndoTransaction ("control.move"), c.starts) << c.suspend << "/" << c.group;
        f.Change (1);
        EXPECT_EQ (f.undoManager.getUndoDescription() == "control.move", c.starts);
    }
}

TEST (GlobalsServer, BeginUndoTransactionWithoutUndoManagerStartsNothing)
{
    CEmptyGlobalsServer server;
    EXPECT_FALSE (server.BeginUndoTransaction ("anything"));
}

TEST (GlobalsServer, EditsMadeWhileGroupingJoinTheOpenTransaction)
{
    UndoFixture f;
    ASSERT_TRUE (f.server.BeginUndoTransaction ("paste"));
    f.Change (1);

    ++f.server.undoGroupCount;
    EXPECT_FALSE (f.server.BeginUndoTransaction ("copy to the other selected controls"));
    f.Change (2);
    --f.server.undoGroupCount;

    ASSERT_TRUE (f.undoManager.undo());
    EXPECT_EQ (f.Value(), 0);
    EXPECT_FALSE (f.undoManager.canUndo());
}

TEST (GlobalsServer, UndoManagerIsWithheldOnlyFromCallersThatRespectSuspension)
{
    UndoFixture f;
    EXPECT_EQ (f.server.GetUndoManager (true), &f.undoManager);
    EXPECT_EQ (f.server.GetUndoManager (false), &f.undoManager);

    ++f.server.undoGroupCount;
    EXPECT_EQ (f.server.GetUndoManager (true), &f.undoManager);

    ++f.server.undoSuspendCount;
    EXPECT_EQ (f.server.GetUndoManager (true), nullptr);
    EXPECT_EQ (f.server.GetUndoManager (false), &f.undoManager);

    CGlobalsClient client (&f.server);
    EXPECT_EQ (client.GetUndoManager (true), nullptr);
    EXPECT_EQ (client.GetUndoManager (false), &f.undoManager);
}

TEST (GlobalsServer, DebuggerMenuStatesFollowDebuggingAndRunning)
{
    struct Case { bool debugging, running, paused, runningState; };

    for (auto c : { Case { false, false, false, false }, Case { false, true, false, false },
                    Case { true, false, true, false }, Case { true, true, false, true } })
    {
        DebuggerStateServer server;
        server.debugging = c.debugging;
        server.running = c.running;

        EXPECT_EQ (server.IsDebuggingAndPaused(), c.paused) << c.debugging << c.running;
        EXPECT_EQ (server.IsDebuggingAndRunning(), c.runningState) << c.debugging << c.running;
        EXPECT_EQ (server.IsDebuggerActive(), c.debugging);
    }
}

TEST (GlobalsClient, ArgumentsReachTheServerUnchangedWithTheirDefaults)
{
    RecordingServer server;
    CGlobalsClient client (&server);
    auto* control = reinterpret_cast<CEditableControl*> (&server); // only compared, never used

    client.BringControlToFront (control);
    EXPECT_EQ (server.control, control);
    EXPECT_TRUE (server.undoable && server.newTransaction);

    client.SendControlToBack (control, false, false);
    EXPECT_FALSE (server.undoable || server.newTransaction);

    client.AdjustSourceUpdateLock (true, "undo");
    EXPECT_TRUE (server.release);
    EXPECT_EQ (server.text, "undo");

    EXPECT_TRUE (client.IsControlNameAvailable ("knob1", control));
    EXPECT_EQ (server.text, "knob1");
    EXPECT_FALSE (server.includeBackground);

    int dx = 10, dy = -4;
    client.ConstrainSelectionMove (dx, dy);
    EXPECT_EQ (dx, 3);
    EXPECT_EQ (dy, 0);

    juce::String variableName, controlName, displayName;
    client.MakeDefaultControlNames (control, variableName, controlName, displayName);
    EXPECT_EQ (variableName + controlName + displayName, "knob4knob4knob4");

    EXPECT_EQ (client.GetTempo(), 90.0);
    EXPECT_EQ (client.GetDesignZoom(), 2.0f);
    EXPECT_EQ (client.GetIndentForLevel (2), "    ");
}

TEST (GlobalsClient, WithoutServerOutputArgumentsStayUntouched)
{
    CGlobalsClient client (nullptr);

    int dx = 10, dy = -4;
    client.ConstrainSelectionMove (dx, dy);
    EXPECT_EQ (dx, 10);
    EXPECT_EQ (dy, -4);

    juce::String a ("a"), b ("b"), c ("c");
    client.MakeDefaultControlNames (nullptr, a, b, c);
    EXPECT_EQ (a + b + c, "abc");
}

TEST (GlobalsClient, IndentForLevelWithoutServerIsTheComponentsOwnUnit)
{
    SpacesComponent alone (nullptr);
    EXPECT_EQ (alone.GetIndentForLevel (3), "    ");

    CGlobalsClient plain (nullptr);
    EXPECT_EQ (plain.GetIndentForLevel (3), "\t");

    RecordingServer server;
    SpacesComponent attached (&server);
    EXPECT_EQ (attached.GetIndentForLevel (3), "      ");
}

TEST (GlobalsClient, LaunchDebuggerDoesNothingUnlessOverridden)
{
    CEmptyGlobalsServer server;
    CGlobalsClient client (&server);
    client.LaunchDebugger (true);
    client.LaunchDebugger (false);
    EXPECT_TRUE (server.calls.isEmpty());
}

TEST (GlobalsClient, ConveniencesFallBackToTheSystemWithoutServer)
{
    CGlobalsClient alone (nullptr);
    EXPECT_EQ (alone.GetProjectsFolder(), PlatformFolders::GetDocumentsFolder().getFullPathName());
    EXPECT_EQ (alone.GetTempFolder(), ProgramFolders::GetTempFolder()) << "the user's own folder, never the shared one itself";
    EXPECT_TRUE (alone.GetAutoUpdateExternalJarFiles());
    EXPECT_FALSE (alone.GetCodeEditorIndentClass());
    EXPECT_EQ (alone.GetJavacVersion(), "");
    EXPECT_EQ (alone.GetSkinNameForUUID (juce::Uuid()), "");
    EXPECT_EQ (alone.GetDesignerLookAndFeel(), nullptr);
    alone.ShowComponentOnInterface (nullptr);
    alone.SetProjectModified (true);

    RecordingServer server;
    server.javacVersion = "17.0.1";
    CGlobalsClient attached (&server);
    EXPECT_EQ (attached.GetTempFolder(), "/work/temp");
    EXPECT_EQ (attached.GetJavacVersion(), "17.0.1");
    EXPECT_FALSE (attached.GetAutoUpdateExternalJarFiles());

    server.calls.clear();
    attached.GetProjectsFolder();
    attached.SetProjectModified (true);
    EXPECT_EQ (server.calls.joinIntoString (","), "GetLastProjectsFolder,SetProjectModified");
}
