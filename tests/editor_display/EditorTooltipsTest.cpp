#include "EditorPaneServices.h"
#include "services/CAutoCriticalSection.h"
#include "editor/CCodeEditor.h"
#include <gtest/gtest.h>

using PaneTests::TDebuggerDouble;
using PaneTests::TEditorServices;

namespace
{
const char* const synthSource =
    "class Synth {\n"                                              // 0
    "    double gain = 0.5;\n"                                     // 1
    "    Counter osc;\n"                                           // 2
    "    int Twice (int x) { return x * 2; }\n"                    // 3
    "    void Run() {\n"                                           // 4
    "        int count = 0;\n"                                     // 5
    "        Counter a = new Counter();\n"                         // 6
    "        count = Twice (count) + a.level + gain + osc.level;\n" // 7
    "        int late = a.next.level;\n"                           // 8
    "    }\n"                                                      // 9
    "}\n"                                                          // 10
    "class Counter {\n"                                            // 11
    "    int level;\n"                                             // 12
    "    Counter next;\n"                                          // 13
    "}\n";                                                         // 14

// A pane showing the source, tokenized and parsed as the source pane's parse
// thread leaves it, with the debugger double stopped at line 6.
class EditorTooltips : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editor.setSize (900, 400);
        editor.GetEditorComponent()->setTabSize (4, true);
        editor.ReplaceAllText (synthSource, false);
        auto& c = component();
        {
            CAutoCriticalSection hold (&c.lock, {}, 60000);
            c.TokenizeLines (&c.allLines, false);
            c.browseInfo.ParseVariables (c.allLines);
        }

        services.debugComm = &debugger;
        services.locals = {
            { "this", "Synth", "instance of Synth", 1, 10 },
            { "gain", "double", "9.0", 0, 0, 50, 10 },      // a local whose range misses the stop
            { "count", "int", "12" },
            { "a", "Counter", "instance of Counter", 7, 70 },
        };
        services.classFields[10] = { { "gain", "double" }, { "osc", "Counter", {}, 8, 70 } };
        services.classFields[70] = { { "level", "int" } };
        services.objectValues[{ 1, "gain" }] = "0.5";
        services.objectValues[{ 1, "osc" }] = "instance of Counter";
        services.objectValues[{ 7, "level" }] = "3";
        services.objectValues[{ 8, "level" }] = "4";

        c.debugLocation.codeIndex = 20;
        c.debugStopLine = 6;
        auto* frame = c.debugCallStack.frames.add (new TStackFrame());
        frame->frameID = 5;
        c.debugFrameIndex = 0;
    }

    COmbrixCodeEditorComponent& component() { return *editor.GetEditorComponent(); }

    // The tooltip with the pointer over the middle of the word `occurrence`
    // on the line.
    juce::String TipOver (int line, const juce::String& word, int occurrence = 0)
    {
        const auto text = editor.GetDocument().getLine (line);
        int index = -1;
        for (int i = 0; i <= occurrence; ++i)
            index = text.indexOf (index + 1, word);
        EXPECT_GE (index, 0) << word;
        const COmbrixCodeDocument::Position pos (editor.GetDocument(), line, index + word.length() / 2);
        return component().GetTooltipAt (component().getCharacterBounds (pos).getCentre());
    }

    void StopInDebugger (bool paused = true)
    {
        services.debugging = true;
        services.paused = paused;
    }

    TEditorServices services;
    TDebuggerDouble debugger;
    CCodeEditor editor { &services };
};
} // namespace

TEST_F (EditorTooltips, TypeTooltipsShowDeclarationsAndCallSignatures)
{
    const struct { int line; const char* word; int occurrence; const char* tip; } cases[] = {
        { 7, "count", 0, "int count" },
        { 7, "gain", 0, "double gain" },
        { 7, "level", 0, "int level" },     // through the local a
        { 7, "level", 1, "int level" },     // through the field osc
        { 3, "x", 1, "int x" },             // a parameter
        { 10, "}", 0, "" },                 // no declaration
    };
    for (auto& c : cases)
        EXPECT_EQ (TipOver (c.line, c.word, c.occurrence), c.tip) << c.word << " on line " << c.line;

    const auto call = TipOver (7, "Twice");
    EXPECT_TRUE (call.contains ("Twice") && call.contains ("int x")) << call;
}

TEST_F (EditorTooltips, NoTooltipAfterAKeyWhileTheListIsOpenPastTheLineEndOrWithSettingsOff)
{
    ASSERT_EQ (TipOver (7, "count"), "int count");

    services.mouseMovedSinceKey = false;
    EXPECT_EQ (TipOver (7, "count"), "");
    services.mouseMovedSinceKey = true;

    services.autoCompleteShowing = true;
    EXPECT_EQ (TipOver (7, "count"), "");
    services.autoCompleteShowing = false;

    services.typeTips = false;
    EXPECT_EQ (TipOver (7, "count"), "") << "only debugger tooltips on, not debugging";
    EXPECT_EQ (TipOver (7, "Twice"), "") << "calls are type tooltips";
    services.typeTips = true;

    // Line 9 is "    }": the pointer right of it is past its end.
    const COmbrixCodeDocument::Position end (editor.GetDocument(), 9, 5);
    auto point = component().getCharacterBounds (end).getCentre();
    EXPECT_EQ (component().GetTooltipAt (point.translated (component().getCharWidth() * 4, 0)), "");
}

TEST_F (EditorTooltips, PausedDebuggerShowsValuesOfLocalsFieldsAndMembers)
{
    StopInDebugger();
    const struct { int line; const char* word; int occurrence; const char* tip; } cases[] = {
        { 7, "count", 0, "count: 12" },               // a local
        { 7, "gain", 0, "gain: 0.5" },                // the local "gain" is not visible here: the field of this
        { 7, "level", 0, "level: 3" },                // a.level
        { 7, "level", 1, "level: 4" },                // osc.level, osc being a field of this
        { 8, "late", 0, "late: out of scope" },       // declared below the stop
    };
    for (auto& c : cases)
        EXPECT_EQ (TipOver (c.line, c.word, c.occurrence), c.tip) << c.word;

    // The lists are fetched once per stop.
    auto count = [this] (const char* name) { return std::count (services.calls.begin(), services.calls.end(), juce::String (name)); };
    EXPECT_EQ (count ("GetLocalVariables"), 1);
    EXPECT_EQ (count ("RetrieveObjectValues"), 1);
}

TEST_F (EditorTooltips, DebuggerTooltipsNeedAPauseAFrameAndAnswers)
{
    StopInDebugger (false);
    EXPECT_EQ (TipOver (7, "count"), "int count") << "running: the type is shown";

    StopInDebugger();
    component().debugFrameIndex = -1;
    EXPECT_EQ (TipOver (7, "count"), "");
    component().debugFrameIndex = 0;

    services.failValueQueries = true;
    EXPECT_EQ (TipOver (7, "count"), "");
    EXPECT_EQ (TipOver (7, "level"), "");
    services.failValueQueries = false;

    services.debugComm = nullptr;
    EXPECT_EQ (TipOver (7, "count"), "");
}

TEST_F (EditorTooltips, NoValueIsReadThroughTwoQualifiers)
{
    StopInDebugger();
    auto& c = component();
    services.GetLocalVariables (&c.debugLocation, &c.debugLocals, false);
    TBrowseSymbol level;
    level.variable.name = "level";
    const auto& frame = *c.debugCallStack.frames[0];

    EXPECT_EQ (c.GetDebuggerMemberValueText (level, { "a" }, frame), "level: 3");
    // a.next.level: the field belongs to the object in a.next, which is never
    // read; a's own "level" must not be shown for it.
    EXPECT_EQ (c.GetDebuggerMemberValueText (level, { "a", "next" }, frame), "");
}

// The word under the pointer is found on the line and column shown, also
// when the editor is scrolled down or sideways; a paused debugger with its
// tooltips switched off leaves the type tooltip.
TEST_F (EditorTooltips, ScrolledEditorsAndADebuggerWithItsTooltipsOff)
{
    auto& c = component();
    c.scrollToLine (3);
    ASSERT_EQ (c.getFirstLineOnScreen(), 3);
    EXPECT_EQ (TipOver (7, "count"), "int count");
    EXPECT_EQ (TipOver (5, "count"), "int count");
    c.scrollToColumn (6);
    EXPECT_EQ (TipOver (7, "gain"), "double gain");
    EXPECT_EQ (TipOver (3, "x", 1), "int x");
    c.scrollToColumn (0);
    c.scrollToLine (0);

    StopInDebugger();
    services.debuggerTips = false;
    EXPECT_EQ (TipOver (7, "count"), "int count");
}

// Tabs count as the document's tab size when the pointer's column is read,
// also past the line's length in characters; the column right after a word
// still belongs to the word.
TEST_F (EditorTooltips, TabsWidenTheLineAndTheColumnAfterAWordIsItsOwn)
{
    editor.ReplaceAllText ("class T {\n\tint count;\n\tvoid f() {\n\t\t\tcount = count;\n\t}\n}\n", false);
    auto& c = component();
    {
        CAutoCriticalSection hold (&c.lock, {}, 60000);
        c.TokenizeLines (&c.allLines, false);
        c.browseInfo.ParseVariables (c.allLines);
    }
    EXPECT_EQ (TipOver (3, "count"), "int count");
    EXPECT_EQ (TipOver (3, "count", 1), "int count") << "beyond the line's 16 characters, within its 25 columns";

    // On the ";" that follows "count" the pointer is still on the word.
    const COmbrixCodeDocument::Position semicolon (editor.GetDocument(), 1, 10);
    EXPECT_EQ (c.GetTooltipAt (c.getCharacterBounds (semicolon).getCentre().translated (-c.getCharWidth() / 4, 0)),
               "int count");
}

// An empty value, a "this" without an object and a qualifier without a class
// show nothing rather than a name with no value or another object's field.
TEST_F (EditorTooltips, EmptyValuesAndMissingObjectsShowNothing)
{
    StopInDebugger();
    auto& c = component();
    services.locals[2].value = {};                     // count
    services.objectValues[{ 1, "gain" }] = {};
    services.objectValues[{ 7, "level" }] = {};
    EXPECT_EQ (TipOver (7, "count"), "");
    EXPECT_EQ (TipOver (7, "gain"), "");
    EXPECT_EQ (TipOver (7, "level"), "") << "a.level";
    EXPECT_EQ (TipOver (7, "level", 1), "level: 4") << "osc.level";

    // The next stop: "this" holds no object, and a's class is not known.
    c.debugLocals.clear();
    c.debugThisFields.clear();
    services.objectValues[{ 1, "gain" }] = "0.5";
    services.objectValues[{ 7, "level" }] = "3";
    services.locals[0].objectId = 0;
    services.locals[3].referenceTypeId = 0;
    EXPECT_EQ (TipOver (7, "gain"), "");
    EXPECT_EQ (TipOver (7, "level"), "") << "a.level";
}
