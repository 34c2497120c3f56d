#include "BrowseFixture.h"

#include "debugger/CDebugComm.h"

#include <gtest/gtest.h>

namespace
{
    const char* const source =
        "class Main {\n"                                                     // 0
        "    int count;\n"                                                   // 1
        "    Inner inner;\n"                                                 // 2
        "    void run(Inner arg) {\n"                                        // 3
        "        int count = 2; Main next = null;\n"                         // 4
        "        {\n"                                                        // 5
        "            int tmp = count;\n"                                     // 6
        "        }\n"                                                        // 7
        "        inner . next . value = arg.value + \"s\".length() + f().value;\n" // 8
        "    }\n"                                                            // 9
        "    class Inner {\n"                                                // 10
        "        Inner next;\n"                                              // 11
        "        int value;\n"                                               // 12
        "        void tick() { value++; }\n"                                 // 13
        "    }\n"                                                            // 14
        "}\n";                                                               // 15

    // The tree the parser makes of the source above.
    TBrowseInfo SourceTree (CDebugComm* comm = nullptr)
    {
        TBrowseInfo info (comm);
        auto main = MakeClass ("Main", 0, 15);
        main.variables.add (MakeVariable ("int", "count", 1));
        main.variables.add (MakeVariable ("Inner", "inner", 2));
        auto run = MakeMethod ("void", "run", 3, 9, { { "Inner", "arg" } });
        run.variables.add (MakeVariable ("int", "count", 4, 9));
        run.variables.add (MakeVariable ("Main", "next", 4, 9));
        run.variables.add (MakeVariable ("int", "tmp", 6, 7));
        main.children.push_back (run);
        auto inner = MakeClass ("Inner", 10, 14);
        inner.variables.add (MakeVariable ("Inner", "next", 11));
        inner.variables.add (MakeVariable ("int", "value", 12));
        inner.children.push_back (MakeMethod ("void", "tick", 13, 13));
        main.children.push_back (inner);
        info.items.push_back (main);
        return info;
    }

    TClassDebugInfo* AddRecord (juce::OwnedArray<TClassDebugInfo>& table, const juce::String& signature, TJdwpID id)
    {
        auto* r = table.add (new TClassDebugInfo());
        r->signature = signature;
        r->classID = id;
        return r;
    }

    CJavaVariable* AddMember (juce::OwnedArray<CJavaVariable>& list, const juce::String& jni, const juce::String& name,
                              TJdwpID typeID = 0)
    {
        auto* v = list.add (new CJavaVariable());
        v->jniName = jni;
        v->fieldName = name;
        v->referenceTypeID = typeID;
        return v;
    }
}

TEST (BrowseLookup, TheInnermostScopeAnswersFirst)
{
    const auto info = SourceTree();
    const auto& main = info.items[0];

    struct Case { const char* name; int line; bool found; const char* item; int declaredOn; bool parameter; };
    const Case cases[] = {
        { "count", 6, true, "run", 4, false },     // the local shadows the field
        { "count", 2, true, "Main", 1, false },    // outside the method: the field
        { "count", 12, false, "", 0, false },      // inside the nested class the outer field is hidden
        { "arg", 8, true, "run", 0, true },
        { "tmp", 6, true, "run", 6, false },
        { "tmp", 8, false, "", 0, false },         // past its block
        { "value", 13, true, "Inner", 12, false },
        { "value", 8, true, "Inner", 12, false },    // outside Inner: its children are tried after Main's own
        { "next", 12, true, "Inner", 11, false },  // not run's local of that name
        { "next", 8, true, "run", 4, false },
        { "nothing", 8, false, "", 0, false },
    };
    for (auto& c : cases)
    {
        TBrowseSymbol symbol;
        ASSERT_EQ (info.FindSymbolInItem (main, c.name, {}, c.line, symbol), c.found) << c.name << " " << c.line;
        if (! c.found)
            continue;
        EXPECT_EQ (symbol.item.name, c.item) << c.name << " " << c.line;
        if (c.parameter)
            EXPECT_EQ (symbol.parameter.type, "Inner");
        else
            EXPECT_EQ (symbol.variable.declarationLineNumber, c.declaredOn) << c.name << " " << c.line;
    }
}

TEST (BrowseLookup, EachLinkOfAChainIsAFieldOfThePreviousLinksType)
{
    const auto info = SourceTree();
    const auto& main = info.items[0];

    // inner.next.value: inner is Main's field of type Inner; next is Inner's
    // field (not run's local of that name, whose type Main has no value).
    TBrowseSymbol symbol;
    std::vector<TBrowseItem> walked;
    ASSERT_TRUE (info.FindQualifiedSymbol (main, "value", {}, 8, symbol, { "inner", "next" }, walked));
    EXPECT_EQ (symbol.variable.declarationLineNumber, 12);
    EXPECT_EQ (symbol.item.name, "Inner");
    ASSERT_EQ (walked.size(), 3u);
    EXPECT_EQ (walked[0].name, "Main");
    EXPECT_EQ (walked[1].name, "Inner");
    EXPECT_EQ (walked[2].name, "Inner");

    // A parameter leads through its own type.
    ASSERT_TRUE (info.FindQualifiedSymbol (main, "value", {}, 8, symbol, { "arg" }, walked));
    EXPECT_EQ (symbol.variable.type, "int");

    // A link whose type has no such field, a type nobody declares, a first
    // name nobody declares: no, and nothing walked.
    const juce::StringArray misses[] = { { "next" }, { "count" }, { "ghost" }, { "inner", "value" } };
    for (auto& chain : misses)
    {
        EXPECT_FALSE (info.FindQualifiedSymbol (main, "value", {}, 8, symbol, chain, walked)) << chain.joinIntoString (".");
        EXPECT_TRUE (walked.empty());
    }

    // Without a chain it is the plain scoped lookup.
    ASSERT_TRUE (info.FindQualifiedSymbol (main, "count", {}, 6, symbol, {}, walked));
    EXPECT_EQ (symbol.variable.declarationLineNumber, 4);
}

TEST (BrowseLookup, ClassesFromTheSourceThenFromTheDebuggersRecords)
{
    auto info = SourceTree();
    TBrowseItem found;
    EXPECT_TRUE (info.FindClass ("Inner", nullptr, found));
    EXPECT_EQ (found.lineNumber, 10);
    EXPECT_FALSE (info.FindClass ("Ljava/lang/String;", nullptr, found));
    EXPECT_FALSE (info.FindClass ("run", nullptr, found)) << "a method is no class";

    CDebugComm comm;
    info.debugComm = &comm;
    auto* loaded = AddRecord (comm.classInfos, "Lpkg/Main$Inner;", 0x21);
    AddMember (loaded->memberVariables, "Ljava/lang/String;", "label", 0x30);
    auto* text = AddRecord (comm.libraryClassInfos, "Ljava/lang/String;", 0);
    AddMember (text->memberVariables, "[C", "value");
    auto* length = text->methods.add (new TMethodEntry());
    length->methodInfo = { 0x44, "length", "()I", 1 };
    length->signature = "()I";

    {
        // The lock is re-entrant: a caller may hold it already.
        const juce::ScopedLock held (comm.commLock);
        ASSERT_TRUE (info.FindClass ("Ljava/lang/String;", nullptr, found));
    }
    EXPECT_EQ (found.name, "String");
    EXPECT_EQ (found.fullyQualifiedName, "java.lang.String");
    EXPECT_FALSE (found.bIsClass);   // a library record has no id
    ASSERT_EQ (found.variables.size(), 1);
    EXPECT_EQ (found.variables[0].type, "char[]");
    ASSERT_EQ (found.children.size(), 1u);
    EXPECT_EQ (found.children[0].name, "length");
    EXPECT_EQ (found.children[0].classID, 0x44u);
    EXPECT_EQ (found.children[0].jniName, "()I");
    EXPECT_EQ (found.children[0].returnType, "int");

    const juce::uint64 id = 0x21;
    ASSERT_TRUE (info.FindClass ("unknown name", &id, found));
    EXPECT_EQ (found.name, "Main$Inner");
    EXPECT_TRUE (found.bIsClass);
    EXPECT_EQ (found.variables[0].typeClassID, 0x30u);
    const juce::uint64 none = 0;
    EXPECT_FALSE (info.FindClass ("unknown name", &none, found));
}

TEST (BrowseLookup, ItemsBuiltFromClassRecords)
{
    struct Case { const char* signature; TJdwpID id; const char* name; const char* qualified; bool isClass; };
    const Case cases[] = {
        { "Lombrix/core/OmbrixKnob;", 3, "OmbrixKnob", "ombrix.core.OmbrixKnob", true },
        { "LTopLevel;", 4, "LTopLevel", "TopLevel", true },   // the unnamed package keeps the "L"
        { "Ljava/lang/Math;", 0, "Math", "java.lang.Math", false },
    };
    CDebugComm comm;
    for (auto& c : cases)
    {
        TClassDebugInfo record;
        record.signature = c.signature;
        record.classID = c.id;
        AddMember (record.memberVariables, "I", "n");
        record.methods.add (new TMethodEntry())->methodInfo.methodName = "m";

        TBrowseItem item = MakeClass ("stale", 1, 2);
        item.variables.add (MakeVariable ("int", "old", 1));
        BuildItemFromClassRecord (item, record, nullptr);
        EXPECT_EQ (item.name, c.name);
        EXPECT_EQ (item.jniName, c.signature);
        EXPECT_EQ (item.fullyQualifiedName, c.qualified);
        EXPECT_EQ (item.classID, c.id);
        EXPECT_EQ (item.bIsClass, c.isClass);
        EXPECT_EQ (item.lineNumber, -1);
        EXPECT_TRUE (item.variables.isEmpty() && item.children.empty());   // members only with a debugger

        BuildItemFromClassRecord (item, record, &comm);
        EXPECT_EQ (item.variables.size(), 1);
        EXPECT_EQ (item.children.size(), 1u);
    }
}

TEST (BrowseLookup, DeclarationAChainLeadsTo)
{
    CDebugComm comm;
    auto info = SourceTree (&comm);
    auto& main = info.items[0];
    // The debugger has filled the JNI types the completion looks types up by.
    main.variables.getReference (1).typeJNIname = "LInner;";
    main.children[0].variables.getReference (1).typeJNIname = "LMain;";
    main.variables.add (MakeVariable ("Main", "next", 1));
    main.variables.getReference (2).typeJNIname = "LMainField;";
    auto* innerRecord = AddRecord (comm.classInfos, "LInner;", 1);
    AddMember (innerRecord->memberVariables, "LLabel;", "label");
    AddRecord (comm.classInfos, "LMain;", 2);
    AddRecord (comm.classInfos, "LMainField;", 3);
    AddRecord (comm.classInfos, "LLabel;", 4);

    TBrowseItem classItem, method, found;
    ASSERT_TRUE (info.FindClassAndMethodAtLine (6, classItem, method));

    EXPECT_TRUE (info.FindDeclaration (6, {}, classItem, method, found));
    EXPECT_EQ (found.name, "Main");
    ASSERT_TRUE (info.FindDeclaration (6, { "inner" }, classItem, method, found));
    EXPECT_EQ (found.jniName, "LInner;");
    ASSERT_TRUE (info.FindDeclaration (6, { "next" }, classItem, method, found));
    EXPECT_EQ (found.jniName, "LMain;");             // the local
    ASSERT_TRUE (info.FindDeclaration (12, { "next" }, classItem, method, found));
    EXPECT_EQ (found.jniName, "LMainField;");        // outside the local's lines: the field
    ASSERT_TRUE (info.FindDeclaration (6, { "inner", "label" }, classItem, method, found));
    EXPECT_EQ (found.jniName, "LLabel;");
    EXPECT_FALSE (info.FindDeclaration (6, { "inner", "missing" }, classItem, method, found));
    EXPECT_FALSE (info.FindDeclaration (6, { "count" }, classItem, method, found));   // no JNI type yet
}

TEST (BrowseLookup, ExpressionChainsReadBackwardsFromAPosition)
{
    TokenLines t (source);
    struct Case { TTokenPosition at; bool includeCurrent; bool answer; const char* chain; };
    const Case cases[] = {
        { t.At (8, "value"), false, true, "inner.next" },   // blanks around the dots
        { t.At (8, "value"), true, true, "inner.next.value" },
        { t.At (8, "value", 1), false, true, "arg" },
        { t.At (8, "value", 2), false, false, "" },          // a call's ")" ends the walk
        { t.At (8, "value", 2), true, true, "value" },
        { t.At (8, "length"), false, false, "" },            // so does a string
        { t.At (8, "length"), true, true, "length" },
        { t.At (0, "class"), false, false, "" },             // nothing before the first token
        { t.At (0, "Main"), true, true, "Main" },
        { t.At (4, "="), true, false, "" },
    };
    for (auto& c : cases)
    {
        juce::StringArray chain { "unchanged" };
        EXPECT_EQ (GetExpressionTokensAt (c.at, chain, c.includeCurrent), c.answer) << c.chain;
        EXPECT_EQ (chain.joinIntoString ("."), c.answer ? juce::String (c.chain) : juce::String ("unchanged"));
    }
}

TEST (BrowseLookup, TheCloseTokenOfTheEnclosingBlock)
{
    TokenLines t (source + juce::String ("{ \"}\" // }\n"));
    TTokenPosition close;
    ASSERT_TRUE (FindMatchingCloseToken (t.At (4, "int"), "}", "{", close));
    EXPECT_EQ (close.line, 9);   // over the nested block of lines 5 to 7
    ASSERT_TRUE (FindMatchingCloseToken (t.At (6, "int"), "}", "{", close));
    EXPECT_EQ (close.line, 7);
    ASSERT_TRUE (FindMatchingCloseToken (t.At (8, "inner"), ")", "", close));
    EXPECT_EQ (close.line, 8);
    // The braces in a string and a comment are no tokens of the block.
    close = {};
    EXPECT_FALSE (FindMatchingCloseToken (t.At (16, "{"), "}", "{", close));
    EXPECT_EQ (close.lines, nullptr);
}

TEST (BrowseLookup, SymbolAtAPositionGoesThroughItsChain)
{
    TokenLines t (source);
    const auto info = SourceTree();
    TBrowseSymbol symbol;
    std::vector<TBrowseItem> walked;
    juce::StringArray chain;

    ASSERT_TRUE (info.FindSymbolAt ("value", {}, 8, symbol, t.At (8, "value"), walked, chain));
    EXPECT_EQ (chain.joinIntoString ("."), "inner.next");
    EXPECT_EQ (symbol.variable.declarationLineNumber, 12);

    ASSERT_TRUE (info.FindSymbolAt ("count", {}, 6, symbol, t.At (6, "count"), walked, chain));
    EXPECT_TRUE (chain.isEmpty());
    EXPECT_EQ (symbol.variable.declarationLineNumber, 4);

    EXPECT_FALSE (info.FindSymbolAt ("length", {}, 8, symbol, t.At (8, "length"), walked, chain));
}

TEST (BrowseDebugInfo, AppliesTheMainClassRecordToTheTree)
{
    CDebugComm comm;
    auto* mainRecord = AddRecord (comm.classInfos, "Lpkg/Main;", 0x10);
    AddMember (mainRecord->memberVariables, "I", "count");
    AddMember (mainRecord->memberVariables, "Lpkg/Main$Inner;", "inner", 0x11);
    auto* run = mainRecord->methods.add (new TMethodEntry());
    run->methodInfo.methodName = "run";
    AddMember (run->localVariables.variables, "LMain;", "next", 0x10);
    auto* otherRun = mainRecord->methods.add (new TMethodEntry());
    otherRun->methodInfo.methodName = "run";
    AddMember (otherRun->localVariables.variables, "J", "count");
    auto* innerRecord = AddRecord (comm.classInfos, "Lpkg/Main$Inner;", 0x11);
    AddMember (innerRecord->memberVariables, "I", "value");
    // A library record carries id 0: it must not stand for a class without one.
    auto* library = AddRecord (comm.libraryClassInfos, "Ljava/lang/Thing;", 0);
    AddMember (library->memberVariables, "Z", "next");

    auto info = SourceTree();
    auto& main = info.items[0];
    main.children.push_back (main.children[0]);   // an overload of run
    main.variables.add (MakeVariable ("Other", "unmatched", 3));
    main.variables.getReference (2).typeJNIname = "kept";
    main.variables.getReference (0).typeClassID = 77;

    const juce::uint64 id = 0x10;
    info.ApplyDebugClassInfo (&comm, "Main", "Lpkg/Main;", nullptr, "pkg.Main");
    EXPECT_TRUE (main.jniName.isEmpty());   // no id: nothing
    EXPECT_EQ (info.debugComm, nullptr);
    info.ApplyDebugClassInfo (&comm, "Nobody", "LNobody;", &id, "Nobody");
    EXPECT_EQ (info.debugComm, &comm);
    EXPECT_TRUE (main.jniName.isEmpty());

    info.ApplyDebugClassInfo (&comm, "Main", "Lpkg/Main;", &id, "pkg.Main");
    EXPECT_EQ (main.jniName, "Lpkg/Main;");
    EXPECT_EQ (main.fullyQualifiedName, "pkg.Main");
    EXPECT_EQ (main.classID, 0x10u);
    EXPECT_EQ (main.variables[0].typeJNIname, "I");
    EXPECT_EQ (main.variables[0].typeClassID, 77u);   // a member without a class id leaves it
    EXPECT_EQ (main.variables[1].typeFullyQualifiedName, "pkg.Main$Inner");
    EXPECT_EQ (main.variables[1].typeClassID, 0x11u);
    EXPECT_EQ (main.variables[2].typeJNIname, "kept");
    // Both overloads take their locals from the first record of the name.
    for (auto index : { 0, 2 })
    {
        EXPECT_EQ (main.children[(size_t) index].variables[1].typeJNIname, "LMain;");
        EXPECT_TRUE (main.children[(size_t) index].variables[0].typeJNIname.isEmpty());
    }
    // The nested class has no id yet, so no record applies to it.
    EXPECT_TRUE (main.children[1].variables[0].typeJNIname.isEmpty());

    main.children[1].classID = 0x11;
    info.ApplyClassRecord (&comm, main, *mainRecord);
    EXPECT_EQ (main.children[1].variables[1].typeJNIname, "I");
}
