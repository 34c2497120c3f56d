#include "BrowseFixture.h"

#include "debugger/CDebugComm.h"

#include <gtest/gtest.h>

namespace
{
    const char* const callSource =
        "class Synth {\n"                       // 0
        "    Osc osc; String lib;\n"            // 1
        "    int level(int a) { return a; }\n"  // 2
        "    int level(int a, int b) { }\n"     // 3
        "    int level(int a) { return a; }\n"  // 4
        "    Synth() { }\n"                     // 5
        "    void play(Osc p) {\n"              // 6
        "        level(1);\n"                   // 7
        "        osc.tune(2);\n"                // 8
        "        p.tune(3);\n"                  // 9
        "        osc /* why */\n"               // 10
        "            .tune(4);\n"               // 11
        "        Synth();\n"                    // 12
        "        level = 2;\n"                  // 13
        "        ghost.tune(5);\n"              // 14
        "        lib.length(); p.lib.length();\n" // 15
        "        inherited(6); \"s\".tune(7);\n"// 16
        "    }\n"                               // 17
        "}\n"                                   // 18
        "class Osc {\n"                         // 19
        "    void tune(int semis) { }\n"        // 20
        "    void tune(double hz) { }\n"        // 21
        "}\n";                                  // 22

    TBrowseInfo CallSourceTree (CDebugComm* comm)
    {
        TBrowseInfo info (comm);
        auto synth = MakeClass ("Synth", 0, 18);
        synth.jniName = "LSynth;";
        synth.variables.add (MakeVariable ("Osc", "osc", 1));
        synth.variables.add (MakeVariable ("String", "lib", 1));
        synth.variables.getReference (1).typeJNIname = "Ljava/lang/String;";
        synth.children.push_back (MakeMethod ("int", "level", 2, 2, { { "int", "a" } }));
        synth.children.push_back (MakeMethod ("int", "level", 3, 3, { { "int", "a" }, { "int", "b" } }));
        synth.children.push_back (MakeMethod ("int", "level", 4, 4, { { "int", "a" } }));
        synth.children.push_back (MakeMethod ("", "Synth", 5, 5));
        synth.children.push_back (MakeMethod ("void", "play", 6, 17, { { "Osc", "p" } }));
        info.items.push_back (synth);

        auto osc = MakeClass ("Osc", 19, 22);
        osc.children.push_back (MakeMethod ("void", "tune", 20, 20, { { "int", "semis" } }));
        osc.children.push_back (MakeMethod ("void", "tune", 21, 21, { { "double", "hz" } }));
        info.items.push_back (osc);
        return info;
    }

    void AddMethod (TClassDebugInfo& record, const juce::String& name, const juce::String& signature)
    {
        auto* m = record.methods.add (new TMethodEntry());
        m->methodInfo.methodName = name;
        m->signature = signature;
    }
}

TEST (CallTooltip, SignaturesOfTheMethodsACallCanMean)
{
    TokenLines t (callSource);
    CDebugComm comm;
    auto* text = comm.libraryClassInfos.add (new TClassDebugInfo());
    text->signature = "Ljava/lang/String;";
    AddMethod (*text, "length", "int length()");
    AddMethod (*text, "length", "int length()");
    auto* self = comm.classInfos.add (new TClassDebugInfo());
    self->signature = "LSynth;";
    AddMethod (*self, "inherited", "void inherited(int x)");
    AddMethod (*self, "inherited", "void inherited(int x)");

    const auto info = CallSourceTree (&comm);
    const juce::Array<const TBrowseInfo*> classTrees { &info };
    const juce::String tunes = "void tune(int semis)\nvoid tune(double hz)";

    struct Case { int line; const char* word; bool answer; juce::String text; int itemLine; int occurrence = 0; };
    const Case cases[] = {
        { 7, "level", true, "int level(int a)\nint level(int a, int b)", 2 },   // same texts once
        { 8, "tune", true, tunes, 20 },       // through the field's type, from the class trees
        { 9, "tune", true, tunes, 20 },       // through a parameter's type
        { 11, "tune", true, tunes, 20 },      // qualifier behind a comment and a line break
        { 12, "Synth", true, "", 5 },         // a constructor has no declaration text
        { 13, "level", false, "", -1 },       // not a call
        { 14, "tune", false, "", -1 },        // a qualifier nobody declares
        { 15, "length", true, "int length()", -1 },   // the debugger's record of the type
        { 15, "length", false, "", -1, 1 },   // p.lib: the class of p has no field lib
        { 16, "inherited", true, "void inherited(int x)", -1 },
        { 16, "tune", true, "", -1 },         // a string before the "." is no qualifier
    };
    for (auto& c : cases)
    {
        const auto at = t.At (c.line, c.word, c.occurrence);
        TBrowseItem item;
        juce::String result ("unchanged");
        ASSERT_EQ (info.BuildCallTooltip (t.lines[c.line]->tokens[at.token].text, t.After (at), at, item, result, classTrees),
                   c.answer) << c.line << " " << c.word;
        EXPECT_EQ (result, c.answer ? c.text : juce::String ("unchanged")) << c.line << " " << c.word;
        EXPECT_EQ (item.lineNumber, c.itemLine) << c.line << " " << c.word;
    }
}

TEST (CallTooltip, WithoutTheDebuggerOnlyTheSourceAnswers)
{
    TokenLines t (callSource);
    const auto info = CallSourceTree (nullptr);
    TBrowseItem item;
    juce::String text;

    auto at = t.At (16, "inherited");
    EXPECT_FALSE (info.BuildCallTooltip ("inherited", t.After (at), at, item, text, { &info }));
    at = t.At (15, "length");
    EXPECT_FALSE (info.BuildCallTooltip ("length", t.After (at), at, item, text, { &info }));
    // With no class trees to look in, a source type is not found either.
    at = t.At (8, "tune");
    EXPECT_FALSE (info.BuildCallTooltip ("tune", t.After (at), at, item, text, {}));
    EXPECT_FALSE (info.BuildCallTooltip ("tune", {}, at, item, text, { &info }));
    EXPECT_TRUE (text.isEmpty());

    // The source's own methods answer without the debugger, and a debugger
    // without a record of the class adds nothing to a name the source lacks.
    at = t.At (7, "level");
    ASSERT_TRUE (info.BuildCallTooltip ("level", t.After (at), at, item, text, { &info }));
    EXPECT_EQ (text, "int level(int a)\nint level(int a, int b)");
    CDebugComm empty;
    const auto withEmptyDebugger = CallSourceTree (&empty);
    text.clear();
    at = t.At (16, "inherited");
    EXPECT_FALSE (withEmptyDebugger.BuildCallTooltip ("inherited", t.After (at), at, item, text, { &withEmptyDebugger }));
    EXPECT_TRUE (text.isEmpty());
}

TEST (CallTooltip, DeclarationTexts)
{
    EXPECT_EQ (MakeMethod ("int", "f", 0, 0).GetDeclarationText(), "int f()");
    EXPECT_EQ (MakeMethod ("Map<String,Integer>", "g", 0, 0, { { "int[]", "a" }, { "T", "b" } }).GetDeclarationText(),
               "Map<String,Integer> g(int[] a, T b)");
    EXPECT_EQ (MakeMethod ("", "Ctor", 0, 0).GetDeclarationText(), "");
    auto cls = MakeClass ("C", 0, 0);
    cls.returnType = "int";
    EXPECT_EQ (cls.GetDeclarationText(), "");
}
