#include <gtest/gtest.h>

#include "ParsedSource.h"

namespace
{
    struct TVariableCase
    {
        const char* what;
        const char* source;
        const char* classVariables;   // of the first top-level class
        const char* methodVariables;  // of its first child, when it has one
    };

    const TVariableCase variableCases[] = {
        { "declarators of one declaration share the type",
          "class C {\n int a = 1, b = 2;\n}", "int a @1 in C; int b @1 in C", "" },
        { "modifiers belong to the first declarator only",
          "class C {\n static int a, b;\n}", "static int a @1 in C; int b @1 in C", "" },
        { "after new the walk ends at the first comma or semicolon",
          "class C {\n Foo f = new Foo(x), g;\n}", "Foo f @1 in C; Foo g @1 in C", "" },
        { "a comma inside the arguments of new ends the declarator",
          "class C {\n Foo f = new Foo(x, y), g;\n}", "Foo f @1 in C", "" },
        { "new of a primitive array, with and without modifiers, is read once",
          "class C {\n int[] a = new int[5];\n private final double[] b = new double[2], c;\n static int d;\n}",
          "int[] a @1 in C; private final double[] b @2 in C; static int d @3 in C", "" },
        { "a field of the class's own type written first is not read",
          "class Foo {\n Foo next;\n static Foo instance;\n}", "static Foo instance @2 in Foo", "" },
        { "a modifier the pass does not read is passed over, and the declaration after it read without it",
          "class C {\n protected int x;\n private int y;\n synchronized void f() {}\n}", "int x @1 in C; private int y @2 in C", "" },
        { "all the modifiers it reads, in order",
          "class C {\n public static final transient volatile long v;\n}",
          "public static final transient volatile long v @1 in C", "" },
        { "an initial value that is a dotted name lets the list go on",
          "class C {\n int a = B.C, d;\n}", "int a @1 in C; int d @1 in C", "" },
        { "initial values of every literal kind",
          "class C {\n String s = \"x;y\", t; double d = 1.5, e; char c = 'q', k;\n}",
          "String s @1 in C; String t @1 in C; double d @1 in C; double e @1 in C; char c @1 in C; char k @1 in C", "" },
        { "an initial value that is a call stops the list",
          "class C {\n int a = f(1), b;\n}", "int a @1 in C", "" },
        { "generic and qualified field types",
          "class C {\n Map<String, List<T> > m;\n java.util.List l;\n int[][] g;\n}",
          "Map<String,List<T>> m @1 in C; java.util.List l @2 in C; int[][] g @3 in C", "" },
        { "locals end at the brace that closes their block; a loop's own braces are passed over",
          "class C {\n void f(int n) {\n  int s = 0;\n  for (int i = 0; i < n; i++) {\n   s += i;\n  }\n  if (n > 0) {\n   String t;\n  }\n }\n}",
          "", "int s @2..9; int i @3..9; String t @7..8" },
        { "parameters, catch parameters and enhanced-for variables are not recorded",
          "class C {\n void f(int p) {\n  try { g(); } catch (Exception e) { }\n  for (String x : list) { }\n }\n}", "", "" },
        { "a declaration on the line where a method starts is skipped",
          "class C {\n int a; void f() {\n  int b;\n }\n int z;\n}", "int z @4 in C", "int b @2..3" },
        { "an empty body records nothing",
          "class C {\n void f() {}\n}", "", "" },
        { "fields after a nested class are still read",
          "class C {\n class D {\n  int inner;\n }\n\n int outer;\n}", "int outer @5 in C", "int inner @2 in D" },
        { "parameters on the line of the method's brace are not locals",
          "class C {\n void f(int p, int q) {\n  int r;\n }\n}", "", "int r @2..3" },
        { "a declaration before a method that follows another method is skipped",
          "class C {\n void f() {\n }\n int a; void g() {\n }\n int z;\n}", "int z @5 in C", "" },
        { "statements are not declarations",
          "class C {\n void f() {\n  x = 5;\n  a.b = c;\n  g(x);\n  return;\n }\n}", "", "" },
    };
}

TEST (JavaVariablePass, RecordsTheDeclarationsOfClassesAndMethods)
{
    for (auto& c : variableCases)
    {
        TParsedSource source (c.source);
        ASSERT_FALSE (source.info.items.empty()) << c.what;
        auto& cls = source.info.items[0];
        EXPECT_EQ (Variables (cls), juce::String (c.classVariables)) << c.what;
        const juce::String expectedInChild (c.methodVariables);
        if (expectedInChild.isNotEmpty() || ! cls.children.empty())
        {
            ASSERT_FALSE (cls.children.empty()) << c.what;
            EXPECT_EQ (Variables (cls.children[0]), expectedInChild) << c.what;
        }
    }
}

TEST (JavaVariablePass, FieldsOfAnEnumAndAnInterfaceConstant)
{
    TParsedSource source ("enum E {\n"
                          " A(1), B(2);\n"
                          " private final int v, w;\n"
                          " E(int x) { v = x; w = 0; }\n"
                          "}\n"
                          "interface I {\n"
                          " int LIMIT = 4;\n"
                          "}\n");
    ASSERT_EQ (source.info.items.size(), (size_t) 2);
    EXPECT_EQ (Variables (source.info.items[0]), "private final int v @2 in E; int w @2 in E");
    EXPECT_EQ (Variables (source.info.items[1]), "int LIMIT @6 in I");
}

TEST (JavaVariablePass, NestedItemsKeepTheirOwnVariables)
{
    TParsedSource source ("class A {\n"            // 0
                          "  int a;\n"             // 1
                          "  void m() {\n"         // 2
                          "    int local;\n"       // 3
                          "    class L {\n"        // 4
                          "      int inL;\n"       // 5
                          "    }\n"                // 6
                          "    int after;\n"       // 7
                          "  }\n"                  // 8
                          "  static class B {\n"   // 9
                          "    long b;\n"          // 10
                          "  }\n"                  // 11
                          "  double z;\n"          // 12
                          "}\n");
    ASSERT_EQ (source.info.items.size(), (size_t) 1);
    auto& a = source.info.items[0];
    EXPECT_EQ (Variables (a), "int a @1 in A; double z @12 in A");
    ASSERT_EQ (a.children.size(), (size_t) 2);
    auto& m = a.children[0];
    EXPECT_EQ (Variables (m), "int local @3..8; int after @7..8");
    ASSERT_EQ (m.children.size(), (size_t) 1);
    EXPECT_EQ (Variables (m.children[0]), "int inL @5 in L");
    EXPECT_EQ (Variables (a.children[1]), "long b @10 in B");
}

TEST (JavaVariablePass, InitialValueRecognisesLiteralsAndNames)
{
    const struct { const char* text; bool ok; const char* value; } cases[] = {
        { "42 ;", true, "42" },
        { "a.b.c ,", true, "a.b.c" },
        { "name (", true, "name" },
        { "arr [", true, "arr" },
        { "a.b + 1;", false, "" },
        { "a. ;", false, "" },
        { "a. , ;", false, "" },
        { "- 1;", false, "" },
        { "/* note */ 7;", true, "7" },
    };
    for (auto& c : cases)
    {
        TParsedSource source (juce::String ("x = ") + c.text);
        TTokenPosition pos (&source.lines, 0, 0);
        SyntaxToken token;
        pos.NextSignificantToken (token);
        pos.NextToken (token);
        juce::String value;
        TTokenPosition end;
        EXPECT_EQ (JavaSourceParser::ParseInitialValue (pos, value, end), c.ok) << c.text;
        if (c.ok)
        {
            EXPECT_EQ (value.trim(), juce::String (c.value)) << c.text;
        }
    }
}
