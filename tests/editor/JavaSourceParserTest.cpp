#include <gtest/gtest.h>

#include "ParsedSource.h"
#include "support/LogCapture.h"

namespace
{
    struct TOutlineCase
    {
        const char* what;
        const char* source;
        const char* outline;
    };

    // Outlines of small sources: what is recorded, and the written forms the
    // recogniser passes over.
    const TOutlineCase outlineCases[] = {
        { "header with type parameters and qualified supertypes",
          "class A<T> extends B<T> implements C, D.E { void f() {} }", "class A{void f()}" },
        { "bounded type parameter", "class A<T extends B> { }", "" },
        { "name that is not an identifier", "class 1 { }", "" },
        { "header with a string", "class A \"x\" { }", "" },
        { "interface and enum are classes; enum constants leave no trace",
          "interface I { void f(); default void g() {} }\nenum E { X, Y(2); E() {} E(int v) {} }",
          "class I{void g()}; class E{E(); E(int v)}" },
        { "method without a body", "class A { void f(); abstract int g(); }", "class A" },
        { "parameter with a modifier", "class A { void f(final int x) {} }", "class A" },
        { "parameter with an annotation", "class A { void f(@Ann int x) {} }", "class A" },
        { "variable arity", "class A { void f(String... a) {} }", "class A" },
        { "qualified exception", "class A { void f() throws java.io.IOException {} }", "class A" },
        { "simple exceptions", "class A { void f() throws X, Y {} }", "class A{void f()}" },
        { "exception list ending in a comma", "class A { void f() throws X, {} }", "class A" },
        { "closing brackets as one token", "class A { List<Map<String,Integer>> f() {} }", "class A" },
        { "closing brackets apart",
          "class A { List<Map<String,Integer> > f() {} }", "class A{List<Map<String,Integer>> f()}" },
        { "qualified return type with type arguments", "class A { java.util.List<String> f() {} }", "class A" },
        { "qualified return type", "class A { java.util.List f() {} }", "class A{java.util.List f()}" },
        { "wildcards", "class A { void f(List<?> a, Map<?,String> b) {} }",
          "class A{void f(List<?> a,Map<?,String> b)}" },
        { "bounded wildcard", "class A { void f(List<? extends N> a) {} }", "class A" },
        { "array pairs after a name join its type",
          "class A { int[] f(int[] a[], String b, String[][] c) {} }",
          "class A{int[] f(int[][] a,String b,String[][] c)}" },
        { "array pairs after type arguments are not read", "class A { void f(List<String>[] a) {} }", "class A" },
        { "every parameter needs its type", "class A { void f(int a, b) {} }", "class A" },
        { "own name first is a constructor name", "class Foo { Foo make() {} Foo() {} Foo(int a) {} }",
          "class Foo{Foo(); Foo(int a)}" },
        { "modifiers and an annotation before a keyword type",
          "class A { @Override public static synchronized void f() {} }", "class A{void f()}" },
        { "annotation before an identifier type hides the method",
          "class A { @Nullable String f() {} }", "class A" },
        { "anonymous class methods and local classes belong to the method",
          "class A {\n void start() {\n  class L { int g() { return 1; } }\n  Runnable r = new Runnable() { public void run() {} };\n }\n}",
          "class A{void start(){class L{int g()}; void run()}}" },
        { "nested classes and generic methods",
          "class A { static class B { class C {} } <T> T id(T v) { return v; } }",
          "class A{class B{class C}; T id(T v)}" },
        { "fields and statements leave no trace",
          "class A { int x = 5; String s = \"f() {\"; void f() { int y = g(1); } }", "class A{void f()}" },
        { "class without its closing brace leaves its methods at the enclosing level",
          "class Outer {\n  void f() {}\n  int g() { return 1; }\n", "void f(); int g()" },
        { "several top-level types", "class A {} interface B {} enum C {}", "class A; class B; class C" },
        { "braces in strings and comments do not count",
          "class A { void f() { String s = \"}\"; /* } */ } void g() {} }", "class A{void f(); void g()}" },
        { "supertype that is not a name", "class A extends 5 { }", "" },
        { "qualified supertype with type arguments", "class A extends java.util.ArrayList<String> { }", "" },
        { "class named by a reserved word", "class _ { }", "" },
        { "parameter name that is not a name", "class A { void f(int 5) {} }", "class A" },
        { "exception list with a number after a comma", "class A { void f() throws X, 5 {} }", "class A" },
    };
}

TEST (JavaSourceParser, OutlinesOfSmallSources)
{
    for (auto& c : outlineCases)
    {
        TParsedSource source (c.source);
        EXPECT_EQ (Outline (source.info.items), juce::String (c.outline)) << c.what;
        EXPECT_FALSE (source.info.bNeedsParse) << c.what;
    }
}

TEST (JavaSourceParser, RecordsTheLinesOfDeclarationsAndBraces)
{
    TParsedSource source ("package p;\n"
                          "public class A\n"
                          "{\n"
                          "    public\n"
                          "    int[]\n"
                          "    f (int a)\n"
                          "        throws X\n"
                          "    {\n"
                          "        if (a > 0) { a--; }\n"
                          "    }\n"
                          "    A()\n"
                          "    { }\n"
                          "}\n");
    ASSERT_EQ (source.info.items.size(), (size_t) 1);
    auto& a = source.info.items[0];
    EXPECT_EQ (a.lineNumber, 1);
    EXPECT_EQ (a.startBracketLineNumber, 2);
    EXPECT_EQ (a.endBracketLineNumber, 12);
    ASSERT_EQ (a.children.size(), (size_t) 2);

    auto& f = a.children[0];
    EXPECT_EQ (f.lineNumber, 4) << "the line of the return type's first token";
    EXPECT_EQ (f.startBracketLineNumber, 7);
    EXPECT_EQ (f.endBracketLineNumber, 9);

    auto& ctor = a.children[1];
    EXPECT_EQ (ctor.lineNumber, 10) << "a constructor's line is that of its name";
    EXPECT_EQ (ctor.startBracketLineNumber, 11);
    EXPECT_EQ (ctor.endBracketLineNumber, 11);
    EXPECT_TRUE (ctor.returnType.isEmpty());
}

TEST (JavaSourceParser, EmptySourceGivesNoItemsAndLogsNoChildren)
{
    for (auto* text : { "", "   \n\n", "// only a comment\n" })
    {
        LogCapture log;
        TParsedSource source (text);
        EXPECT_TRUE (source.info.items.empty());
        EXPECT_FALSE (source.info.bNeedsParse);
        bool logged = false;
        for (auto& line : log.Lines())
            logged = logged || (line.startsWith ("ParseVariables took ") && line.endsWith (" ms, main class has 0 children"));
        EXPECT_TRUE (logged) << log.Text();
    }
}

TEST (JavaSourceParser, LogsTheMainClassChildren)
{
    LogCapture log;
    TParsedSource source ("class A { void f() {} void g() {} class B {} }\nclass C { void h() {} }");
    bool logged = false;
    for (auto& line : log.Lines())
        logged = logged || line.matchesWildcard ("ParseVariables took * ms, main class has 3 children", false);
    EXPECT_TRUE (logged) << log.Text();
}

TEST (JavaSourceParser, ClassAtLineNamesNestedAndLocalClassesAsTheVirtualMachineDoes)
{
    TParsedSource source ("class A {\n"              // 0
                          "  class B {\n"            // 1
                          "    void f() {}\n"        // 2
                          "  }\n"                    // 3
                          "  void m() {\n"           // 4
                          "    class L {\n"          // 5
                          "      int g() {\n"        // 6
                          "        return 1; }\n"    // 7
                          "    }\n"                  // 8
                          "  }\n"                    // 9
                          "}\n"                      // 10
                          "\n"                       // 11
                          "class Z { }\n");          // 12
    const struct { int line; const char* name; } cases[] = {
        { 0, "A" }, { 1, "A$B" }, { 2, "A$B" }, { 3, "A$B" }, { 4, "A" }, { 5, "A$1L" }, { 7, "A$1L" },
        { 8, "A$1L" }, { 9, "A" }, { 10, "A" }, { 11, "" }, { 12, "Z" }, { 13, "" }, { -1, "" },
    };
    for (auto& c : cases)
    {
        juce::String name;
        auto* item = source.info.FindClassAtLine (c.line, name);
        EXPECT_EQ (name, juce::String (c.name)) << "line " << c.line;
        EXPECT_EQ (item != nullptr, name.isNotEmpty()) << "line " << c.line;
        if (item != nullptr)
        {
            EXPECT_EQ (item->name, juce::String (c.name).fromLastOccurrenceOf ("$", false, false).trimCharactersAtStart ("0123456789"))
                << "the item is the innermost class, line " << c.line;
        }
        // The name used for breakpoints answers only inside the first class:
        // a later top-level class is not the module's.
        EXPECT_EQ (source.info.GetClassNameAtLine (c.line), c.line <= 10 ? juce::String (c.name) : juce::String())
            << "line " << c.line;
    }
}

TEST (JavaSourceParser, SameItemsDependOnLinesAndDefinitions)
{
    const char* original = "class A {\n void f(int a) {}\n int g() { return 1; }\n}\n";
    TParsedSource first (original);

    const struct { const char* source; bool same; } cases[] = {
        { original, true },
        { "class A {\n void f(int a) {}\n int g() { return 2; }\n}\n", true },
        { "class A {\n\n void f(int a) {}\n int g() { return 1; }\n}\n", false },   // moved lines
        { "class A {\n void f(long a) {}\n int g() { return 1; }\n}\n", false },
        { "class A {\n void f(int a) {}\n}\n", false },
        { "class A {\n void f(int a) {}\n int g() { return 1; }\n}\nclass B {}\n", false },
        { "", false },
    };
    for (auto& c : cases)
    {
        TParsedSource second (c.source);
        EXPECT_EQ (second.info.HasSameItems (first.info.items), c.same) << c.source;
    }
}

TEST (JavaSourceParser, ReparsingReplacesTheItems)
{
    TParsedSource source ("class A { void f() {} }");
    juce::OwnedArray<CodeEditorLine> other;
    COmbrixCodeDocument document;
    document.replaceAllContent ("class B { }", false);
    CJavaCodeTokenizer tokenizer;
    TokenizeDocumentLines (document, other, &tokenizer, 1);
    source.info.bNeedsParse = true;
    source.info.ParseVariables (other);
    EXPECT_EQ (Outline (source.info.items), "class B");
    EXPECT_FALSE (source.info.bNeedsParse);
}

TEST (JavaSourceParser, TypeReadingStopsWhereTheTypeEnds)
{
    // The type's text and the token its last one is; the source is what
    // follows "class A { " and the type starts at its first token.
    const struct { const char* text; bool ok; const char* type; const char* last; } cases[] = {
        { "int x", true, "int", "int" },
        { "int[][] x", true, "int[][]", "]" },
        { "String[] x", true, "String[]", "]" },
        { "java.util.Map<K,V> x", true, "java.util.Map", "Map" },
        { "Map<String, List<Integer> > x", true, "Map<String,List<Integer>>", ">" },
        { "Map<String,List<Integer>> x", false, "", "" },
        { "Entry<?,?> x", true, "Entry<?,?>", ">" },
        { "a.b.c[] x", true, "a.b.c[]", "]" },
        { "String \"s\"", false, "", "" },
        { "class X", false, "", "" },
        { "String[ ]", true, "String[]", "]" },
        { "int[5] x", true, "int", "int" },
    };
    for (auto& c : cases)
    {
        TParsedSource source (juce::String ("class A { ") + c.text + " ; }");
        TTokenPosition pos (&source.lines, 0, 0);
        SyntaxToken token;
        for (int i = 0; i < 3; ++i)
            pos.NextSignificantToken (token);
        juce::String type;
        TTokenPosition end;
        const bool ok = JavaSourceParser::ParseType (pos, type, end, 0);
        EXPECT_EQ (ok, c.ok) << c.text;
        if (! ok || ! c.ok)
            continue;
        EXPECT_EQ (type, juce::String (c.type)) << c.text;
        SyntaxToken last;
        end.CurrentToken (last);
        EXPECT_EQ (last.text.trim(), juce::String (c.last)) << c.text;
    }
}

// Only a keyword token naming a primitive type (or void) is one, blanks
// around it aside.
TEST (PrimitiveTypeTokens, OnlyKeywordTokensOfPrimitiveTypes)
{
    struct TCase { const char* text; int type; bool primitive; };
    const TCase cases[] = {
        { " double ", JavaSourceParser::keywordType, true },
        { "void", JavaSourceParser::keywordType, true },
        { "int", JavaSourceParser::identifierType, false },
        { "String", JavaSourceParser::keywordType, false },
        { "class", JavaSourceParser::keywordType, false },
    };
    for (auto& c : cases)
        EXPECT_EQ (JavaSourceParser::IsPrimitiveTypeKeywordToken (SyntaxToken (c.text, (int) strlen (c.text), c.type)),
                   c.primitive) << c.text;
}
