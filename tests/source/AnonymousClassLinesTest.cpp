// Which lines of a source lie inside the body of an anonymous class, read
// from the editor's own tokens, and which built class a body's code is in.

#include "source/AnonymousClassLines.h"
#include "services/CEmptyGlobalsServer.h"
#include "editor/CCodeEditor.h"
#include "editor/CodeEditorLine.h"

#include <gtest/gtest.h>

TEST (AnonymousClassLines, TheBodiesOfAnonymousClassesAndNoOtherBraces)
{
    juce::ScopedJuceInitialiser_GUI gui;
    CEmptyGlobalsServer server;
    CCodeEditor editor (&server);
    editor.ReplaceAllText (
        "class Outer {\n"                                           // 0
        "  void Run() {\n"                                          // 1
        "    Runnable r = new Runnable() {\n"                       // 2
        "      public void run() {\n"                               // 3
        "        go();   // a { in a comment\n"                     // 4
        "      }\n"                                                 // 5
        "    };\n"                                                  // 6
        "    Runnable l = () -> {\n"                                // 7
        "      go();\n"                                             // 8
        "    };\n"                                                  // 9
        "    int[] a = new int[] {\n"                               // 10
        "      1, 2 };\n"                                           // 11
        "    java.util.Comparator<String> c = new java.util.Comparator<String>(\n"   // 12
        "    ) {\n"                                                 // 13
        "      public int compare (String x, String y) { return 0; }\n"   // 14
        "    };\n"                                                  // 15
        "    if (a.length > 0) {\n"                                 // 16
        "      go (\"new X() {\");\n"                               // 17
        "    }\n"                                                   // 18
        "    Thread t = new Thread (new Runnable() { public void run() { go(); } });\n"   // 19
        "  }\n"                                                     // 20
        "}\n", false);
    juce::OwnedArray<CodeEditorLine> lines;
    editor.GetEditorComponent()->TokenizeLines (&lines, true);
    const auto bodies = AnonymousClassLines::FindBodies (lines);

    struct Case { int line; int openLine; };   // -1: in no body
    const Case cases[] = {
        { 2, -1 }, { 3, 2 }, { 4, 2 }, { 5, 2 }, { 6, -1 },   // the "new" and "};" lines run the outer code
        { 8, -1 }, { 11, -1 },                                // a lambda, an array's values
        { 14, 13 },                                           // arguments over two lines, a dotted generic type
        { 17, -1 }, { 19, -1 },                               // a string; a body on one line has no inside
    };
    for (const auto& c : cases)
    {
        AnonymousClassLines::TBody body;
        const bool found = AnonymousClassLines::FindBodyAt (bodies, c.line, body);
        EXPECT_EQ (found, c.openLine >= 0) << c.line;
        if (found)
            EXPECT_EQ (body.openLine, c.openLine) << c.line;
    }
}

// The body's own class, not one nested in it, nor a class of another file or
// of another body; nothing when the classes were built without line tables.
TEST (AnonymousClassLines, TheClassOfABodyIsTheLeastNestedOneWithinItsLines)
{
    const AnonymousClassLines::TBody body { 9, 30 };   // Java lines 10 to 31
    auto compiled = [] (const char* name, std::initializer_list<int> lines)
    {
        TClassFileLines c;
        c.className = name;
        for (auto line : lines)
            c.lines.add (line);
        return c;
    };
    juce::Array<TClassFileLines> built;
    built.add (compiled ("p/Outer", { 5, 10, 32 }));
    built.add (compiled ("p/Outer$Named", { 12, 13 }));   // a named class: not made for a body
    built.add (compiled ("p/Outer$1", { 10, 12, 20 }));
    built.add (compiled ("p/Outer$1$1", { 15, 16 }));
    built.add (compiled ("p/Outer$2", { 35, 36 }));       // another body
    built.add (compiled ("p/Other$1", { 11, 12 }));       // another file's class
    built.add (compiled ("p/Outer$3", {}));               // built without line tables
    EXPECT_EQ (AnonymousClassLines::ChooseClassOfBody (built, "p/Outer", body), "p/Outer$1");
    EXPECT_EQ (AnonymousClassLines::ChooseClassOfBody (built, "p/Outer", { 14, 17 }), "p/Outer$1$1");
    EXPECT_EQ (AnonymousClassLines::ChooseClassOfBody (built, "p/Outer", { 40, 50 }), "");
    EXPECT_EQ (AnonymousClassLines::ChooseClassOfBody (built, "", body), "");
    EXPECT_EQ (AnonymousClassLines::ChooseClassOfBody ({ compiled ("p/Outer$3", {}) }, "p/Outer", body), "");
}
