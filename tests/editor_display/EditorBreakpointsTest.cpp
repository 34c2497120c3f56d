/*
 * Exercises an editor pane, without a window, in two jobs around debugging: keeping breakpoints
 * when text is written again, and finding the class a debugging session needs.
 * SaveBreakpointAnchors notes the tags of marked lines, the lines are replaced, and
 * RestoreBreakpointAnchors looks for those tags in the new text. RestoreBreakpoints starts from a
 * stored project tree instead, compares line texts, and leaves a tagged line that no longer
 * matches to a later RestoreBreakpointAnchors. The debugging tests load source, pass a debugger
 * double to OnDebuggingStarting, and read back the names and ids the editor keeps.
 */
#include "EditorPaneServices.h"
#include "editor/CCodeEditor.h"
#include "support/LogCapture.h"
#include <gtest/gtest.h>

using PaneTests::TDebuggerDouble;
using PaneTests::TEditorServices;

namespace
{
// An empty control id leaves the property out instead of storing an empty one, which is how a test
// makes a half-tagged line.
juce::ValueTree Tag (const juce::String& id, const juce::String& controlId = {})
{
    juce::ValueTree tag ("line tag");
    tag.setProperty ("ID", id, nullptr);
    if (controlId.isNotEmpty())
        tag.setProperty ("Control ID", controlId, nullptr);
    return tag;
}

// Asks the document line by line, so the zero-based numbers come out ascending whatever order the
// breakpoints were set in.
juce::Array<int> Breakpoints (CCodeEditor& editor)
{
    juce::Array<int> lines;
    for (int i = 0; i < editor.GetDocument().getNumLines(); ++i)
        if (editor.GetDocument().HasBreakpoint (i))
            lines.add (i);
    return lines;
}

juce::String Lines (const juce::Array<int>& lines)
{
    juce::StringArray texts;
    for (auto l : lines)
        texts.add (juce::String (l));
    return texts.joinIntoString (",");
}
} // namespace

TEST (EditorBreakpoints, BreakpointsFollowTheirGeneratedLinesWhenTheLinesAreWrittenAgain)
{
    TEditorServices services;
    CCodeEditor editor (&services);
    // Lines 0..5: a class whose generated lines carry tags.
    editor.InsertLine ("class Panel {", -1, true, Tag ("class.start", "module"));
    editor.InsertLine ("    OmbrixKnob knob1;", -1, true, Tag ("control.declaration", "k1"));
    editor.InsertLine ("    OmbrixKnob knob2;", -1, true, Tag ("control.declaration", "k2"));
    editor.InsertLine ("    int mine;", -1, false, {});
    editor.InsertLine ("    OmbrixJack jack1;", -1, true, Tag ("control.declaration"));
    editor.InsertLine ("}", -1, true, Tag ("class.end", "module"));
    for (int line : { 1, 2, 3, 4 })
        editor.GetDocument().SetBreakpoint (line, true);

    // Has to run before the lines are removed, because their breakpoints go with them. Of the four
    // marked lines only 1 and 2 have both a tag and a control id, hence two anchors.
    editor.SaveBreakpointAnchors();
    EXPECT_EQ (editor.breakpointAnchors.size(), 2) << "untagged lines and tags without a control id are not anchors";

    // The generator rewrites the declarations: knob2 first, then a new knob,
    // then knob1, and drops the untagged and the half-tagged lines.
    editor.GetDocument().RemoveLines (1, 4);
    editor.InsertLine ("    OmbrixKnob knob2;", 1, true, Tag ("control.declaration", "k2"));
    editor.InsertLine ("    OmbrixKnob knob3;", 2, true, Tag ("control.declaration", "k3"));
    editor.InsertLine ("    OmbrixKnob knob1;", 3, true, Tag ("control.declaration", "k1"));
    // The new lines must start unmarked, or the final check could pass without the anchors doing
    // anything.
    ASSERT_TRUE (Breakpoints (editor).isEmpty());

    editor.RestoreBreakpointAnchors();
    EXPECT_EQ (Lines (Breakpoints (editor)), "1,3");
}

TEST (EditorBreakpoints, AnAnchorGoesToTheFirstOfTwoLinesWithTheSameTag)
{
    TEditorServices services;
    CCodeEditor editor (&services);
    for (int i = 0; i < 4; ++i)
        editor.InsertLine ("line " + juce::String (i), -1, false, {});
    editor.InsertLine ("knob1.SetValue (0);", -1, true, Tag ("control.init", "k1"));
    editor.GetDocument().SetBreakpoint (4, true);
    editor.SaveBreakpointAnchors();

    editor.GetDocument().RemoveLines (0, 4);
    editor.InsertLine ("knob1.SetValue (0);", -1, true, Tag ("control.init", "k1"));
    editor.InsertLine ("knob1.SetValue (1);", -1, true, Tag ("control.init", "k1"));
    editor.RestoreBreakpointAnchors();
    EXPECT_EQ (Lines (Breakpoints (editor)), "0");
}

TEST (EditorBreakpoints, ProjectBreakpointsReturnOnlyToLinesWithTheSameText)
{
    TEditorServices services;
    CCodeEditor editor (&services);
    editor.ReplaceAllText ("class A {\r\n    int a;\r\n    int b;\r\n}\r\n", false);

    // Builds one stored line record. Leaving out "read only" makes a record that the restore has
    // to skip even when its text matches.
    auto node = [] (int line, const juce::String& text, bool withReadOnly = true)
    {
        juce::ValueTree n ("line info");
        n.setProperty ("line number", line, nullptr);
        if (withReadOnly)
            n.setProperty ("read only", 0, nullptr);
        n.setProperty ("breakpoint", 1, nullptr);
        n.setProperty ("line text", text, nullptr);
        return n;
    };

    juce::ValueTree project ("module code");
    juce::ValueTree info ("line properties");
    info.appendChild (node (1, "    int a;\r\n"), nullptr);          // same text: set
    info.appendChild (node (2, "    int c;\r\n"), nullptr);          // one character differs
    info.appendChild (node (3, "}\r\n", false), nullptr);            // no "read only": ignored
    info.appendChild (node (9, "    int a;\r\n"), nullptr);          // past the last line
    info.appendChild (node (-1, "class A {\r\n"), nullptr);
    project.appendChild (info, nullptr);

    editor.RestoreBreakpoints (project);
    EXPECT_EQ (Lines (Breakpoints (editor)), "1");

    // What the pane writes, it reads back.
    editor.GetDocument().SetBreakpoint (2, true);
    juce::ValueTree saved ("module code"), savedInfo ("line properties");
    // Fills the tree it is given. The caller then hangs it under a "module code" parent, the shape
    // RestoreBreakpoints takes.
    editor.WriteCodeEditorLineInfo (savedInfo);
    saved.appendChild (savedInfo, nullptr);
    // Without this the old marks would still be there and the check below would prove nothing
    // about the saved tree.
    editor.GetDocument().ClearAllBreakpoints();
    editor.RestoreBreakpoints (saved);
    EXPECT_EQ (Lines (Breakpoints (editor)), "1,2");

    // A stored text matches whatever its line break; a generated line whose
    // text changed gets its breakpoint back once its tagged line is written.
    editor.GetDocument().ClearAllBreakpoints();
    juce::ValueTree tag ("control.SetPosition");
    tag.setProperty ("ID", "control.SetPosition", nullptr).setProperty ("Control ID", "k1", nullptr);
    juce::ValueTree later ("module code"), laterInfo ("line properties");
    laterInfo.appendChild (node (1, "    int a;\n"), nullptr);
    auto moved = node (2, "    knob1.SetPosition( 1, 2 );\r\n");
    // A ValueTree can have only one parent, and the same tag is needed again for the inserted
    // line, so the record gets a copy.
    moved.appendChild (tag.createCopy(), nullptr);
    laterInfo.appendChild (moved, nullptr);
    later.appendChild (laterInfo, nullptr);
    editor.RestoreBreakpoints (later);
    EXPECT_EQ (Lines (Breakpoints (editor)), "1");
    // Neither the text nor the line number agrees with the stored record; only the tag does.
    editor.InsertLine ("    knob1.SetPosition( 5, 6 );", 3, true, tag);
    editor.RestoreBreakpointAnchors();
    EXPECT_EQ (Lines (Breakpoints (editor)), "1,3");
}

//==============================================================================
TEST (EditorDebuggingStart, FindsTheDeclaredClassAndPackage)
{
    // A signature is "L", the package with slashes for dots, a slash, the class name and ";". The
    // first top-level class counts, while comments, interfaces and enums do not; with no class
    // both strings stay empty.
    const struct
    {
        const char* source;
        const char* className;
        const char* signature;   // with default package "def.pkg"
    } cases[] = {
        { "package a.b.c;\nclass Foo {}\n", "Foo", "La/b/c/Foo;" },
        { "package a.b;\npublic class Foo { class Inner {} }\nclass Later {}\n", "Foo", "La/b/Foo;" },
        { "class Foo {}\n", "Foo", "Ldef/pkg/Foo;" },
        { "// class Commented\n/* class Block */\nclass Real {}\n", "Real", "Ldef/pkg/Real;" },
        { "package a.b;\ninterface Shape {}\nenum Colour { RED }\n", "", "" },
    };

    for (auto& c : cases)
    {
        // Each case gets a new editor, so the last one cannot inherit a class name from the case
        // before.
        TEditorServices services;
        CCodeEditor editor (&services);
        editor.ReplaceAllText (c.source, false);
        TDebuggerDouble debugger;
        // The result is not checked here: no class is loaded in this debugger, yet the name and
        // signature must be known from the source alone.
        editor.OnDebuggingStarting (&debugger, "def.pkg");
        EXPECT_EQ (editor.className, c.className) << c.source;
        EXPECT_EQ (editor.GetClassSignature(), c.signature) << c.source;
    }
}

TEST (EditorDebuggingStart, LearnsTheClassIdsFromTheDebuggerAndFetchesFieldsWithoutDebugInfo)
{
    TEditorServices services;
    services.compiledWithDebugInfo = false;
    CCodeEditor editor (&services);
    editor.ReplaceAllText ("package a.b;\nclass Foo {\n    int level;\n}\n", false);
    TDebuggerDouble debugger;
    // Listed ahead of the wanted class, so taking the first loaded class instead of comparing
    // signatures would give 5.
    debugger.AddLoadedClass ("La/b/Other;", 5);
    debugger.AddLoadedClass ("La/b/Foo;", 0x1234);
    // Keyed by the reference type id: the editor must first turn the signature into 0x1234 and
    // then ask for that type's class object.
    debugger.classObjects[0x1234] = 0x99;
    LogCapture log;

    ASSERT_TRUE (editor.OnDebuggingStarting (&debugger, "def.pkg"));
    EXPECT_EQ (editor.refTypeId, 0x1234);
    EXPECT_EQ (editor.classId, 0x99);
    EXPECT_EQ (editor.packageName, "a.b");
    EXPECT_TRUE (services.calls.contains ("GetVariablesForClass"));
    const TJdwpID referenceType = 0x1234, classObject = 0x99;
    EXPECT_TRUE (log.Contains ("OnDebuggingStarting: class Foo, refTypeID = " + FormatJdwpID (&referenceType)
                               + ", classID = " + FormatJdwpID (&classObject)));
}

// One editor and one debugger pass through three failures in turn, each getting one step further
// than the last.
TEST (EditorDebuggingStart, AnswersFalseWhenTheClassIsMissingUnloadedOrWithoutClassObject)
{
    TEditorServices services;
    CCodeEditor editor (&services);
    TDebuggerDouble debugger;
    LogCapture log;

    editor.ReplaceAllText ("interface Only {}\n", false);
    EXPECT_FALSE (editor.OnDebuggingStarting (&debugger, "p"));
    EXPECT_TRUE (log.Contains ("Entered CCodeEditor::OnDebuggingStarting"));
    EXPECT_FALSE (log.Contains ("OnDebuggingStarting: getting ref type ID")) << "without a class only the first line";

    editor.ReplaceAllText ("package p;\nclass Foo {}\n", false);
    EXPECT_FALSE (editor.OnDebuggingStarting (&debugger, "p")) << "class not loaded";
    // The signature comes from the source, so it is kept although the debugger does not know the
    // class.
    EXPECT_EQ (editor.GetClassSignature(), "Lp/Foo;");

    debugger.AddLoadedClass ("Lp/Foo;", 7);
    EXPECT_FALSE (editor.OnDebuggingStarting (&debugger, "p")) << "no class object";
    // The id found before the failing step remains set, so a nonzero refTypeId alone does not mean
    // that the start succeeded.
    EXPECT_EQ (editor.refTypeId, 7);
    EXPECT_EQ (editor.classId, 0);
    EXPECT_FALSE (services.calls.contains ("GetVariablesForClass"));
}
