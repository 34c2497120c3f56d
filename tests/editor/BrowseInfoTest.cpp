/*
 * Checks the browse records: how a tree of classes, methods and variables is written to a
 * juce::ValueTree and read back, copied, cleared, compared, searched by name or line, and given
 * the debugger data of an older tree. The trees are built by hand with the fixture's builders,
 * several of them through SampleClass, so no Java text is parsed here. Summary turns an item and
 * its children into one string, which lets a single check compare whole trees. Expectations often
 * address children and variables by position, so the order in which a tree is filled is part of
 * the test. Each test builds its own data and needs nothing from the others.
 */
#include "BrowseFixture.h"

#include <gtest/gtest.h>

namespace
{
    // A class with a field, an overloaded method with a local, a
    // constructor and a nested class with a field.
    TBrowseItem SampleClass()
    {
        auto main = MakeClass ("Main", 0, 20);
        main.jniName = "Lpkg/Main;";
        main.fullyQualifiedName = "pkg.Main";
        // All eight bytes differ, so the byte order of the stored id can be told from its first
        // byte: 0x08 is the lowest byte here, 0x01 the highest.
        main.classID = 0x0102030405060708ull;
        auto field = MakeVariable ("int", "count", 1);
        field.parentClass = "Main";
        field.typeModifiers = { "private", "static" };
        field.bStatic = true;
        field.typeJNIname = "I";
        // Non-zero on purpose of the state tests: CopyStateFromOld must leave the new variable's
        // typeClassID at 0, which would prove nothing if the old value were 0 too.
        field.typeClassID = 99;
        main.variables.add (field);

        // Tests reach these children by index: 0 is run(int, String[]), 1 is run(long), 2 the
        // constructor and 3 the class Inner. A new child belongs at the end, or those indices have
        // to change with it.
        auto run = MakeMethod ("void", "run", 3, 6, { { "int", "n" }, { "String[]", "args" } });
        run.variables.add (MakeVariable ("Inner", "helper", 4, 6));
        // The change has to go through getReference, because operator[] of juce::Array returns a
        // copy and the name would be set on a temporary.
        run.variables.getReference (0).typeJNIname = "Lpkg/Main$Inner;";
        main.children.push_back (run);
        main.children.push_back (MakeMethod ("int", "run", 7, 9, { { "long", "t" } }));
        // The empty return type is what makes this method a constructor for IsConstructor.
        main.children.push_back (MakeMethod ("", "Main", 10, 11));

        auto inner = MakeClass ("Inner", 12, 19);
        inner.jniName = "Lpkg/Main$Inner;";
        inner.classID = 7;
        inner.variables.add (MakeVariable ("Main", "owner", 13));
        main.children.push_back (inner);
        return main;
    }

    // Flattens an item into text, calling itself for the children, so a difference at any depth
    // shows up in one string comparison. itemID and typeClassID are not part of the text and need
    // checks of their own where they matter.
    juce::String Summary (const TBrowseItem& item)
    {
        juce::String s;
        s << item.name << "|" << item.jniName << "|" << item.fullyQualifiedName << "|" << juce::String ((juce::int64) item.classID)
          << "|" << (int) item.bIsClass << "|" << item.lineNumber << "," << item.startBracketLineNumber << ","
          << item.endBracketLineNumber << "|" << item.returnType << "(";
        // Each list closes its entries with a semicolon inside its own kind of bracket, so an
        // empty item still shows the shape ()[]{} and an entry can't pass from one list to another
        // unnoticed.
        for (auto& p : item.parameters)
            s << p.type << " " << p.name << ";";
        s << ")[";
        for (auto& v : item.variables)
            s << v.type << " " << v.name << " " << v.typeJNIname << " " << v.typeFullyQualifiedName << " " << v.parentClass
              << " " << v.typeModifiers.joinIntoString ("+") << " " << v.declarationLineNumber << " " << (int) v.bStatic
              << " " << v.scopeEndLine << ";";
        s << "]{";
        for (auto& c : item.children)
            s << Summary (c) << ";";
        return s + "}";
    }
}

// First pins down the written form, property by property, then sends the tree through a binary
// stream and compares what is read back with the source.
TEST (BrowseItemTree, RoundTripsEveryRecordAndWritesTheTableOrder)
{
    TBrowseInfo info;
    info.items.push_back (SampleClass());
    info.items.push_back (MakeClass ("Second", 22, 23));

    juce::ValueTree tree ("browse");
    info.WriteToValueTree (tree);
    ASSERT_EQ (tree.getNumChildren(), 2);
    auto main = tree.getChild (0);
    // An item's node type is its position in the list as text, so the first item is "0" and not
    // its name or kind.
    EXPECT_EQ (main.getType().toString(), "0");
    // The order counts as well as the names, since the loop below compares by property index.
    // classID stands last, so an item written without it keeps the same index for the other
    // properties.
    const juce::StringArray order { "name", "jniName", "fullyQualifiedName", "bIsClass", "lineNumber",
                                    "startBracketLineNumber", "endBracketLineNumber", "returnType", "classID" };
    ASSERT_EQ (main.getNumProperties(), order.size());
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ (main.getPropertyName (i).toString(), order[i]);
    // The three lists sit at fixed child positions: parameters 0, variables 1, children 2. Main
    // has no parameters, yet its parameters node is there and holds the first place.
    EXPECT_EQ (main.getChild (0).getType().toString(), "parameters");
    EXPECT_EQ (main.getChild (1).getType().toString(), "variables");
    EXPECT_EQ (main.getChild (2).getType().toString(), "children");
    // getBinaryData gives null when the property is not binary, so the fatal check must come
    // before the pointer is used.
    const auto* id = main["classID"].getBinaryData();
    ASSERT_NE (id, nullptr);
    ASSERT_EQ (id->getSize(), 8u);
    EXPECT_EQ (((const juce::uint8*) id->getData())[0], 0x08);   // little-endian
    // A class without an id has no property; the modifier list's words are "0", "1".
    EXPECT_FALSE (tree.getChild (1).hasProperty ("classID"));
    // The path runs from the variables node to its first entry, count, and on to that entry's
    // first child, the modifier list. With { "private", "static" } property "1" is "static".
    EXPECT_EQ (main.getChild (1).getChild (0).getChild (0)["1"].toString(), "static");

    // Through the binary stream, as trees are handed over.
    juce::MemoryOutputStream out;
    // A copied juce::ValueTree shares its data with the source. Going through bytes gives the
    // reader a separate tree, so what comes back depends on the serialised form alone.
    tree.writeToStream (out);
    TBrowseInfo back;
    back.LoadFromValueTree (juce::ValueTree::readFromData (out.getData(), out.getDataSize()));
    ASSERT_EQ (back.items.size(), 2u);
    // typeClassID is not part of the form.
    info.items[0].variables.getReference (0).typeClassID = 0;
    EXPECT_EQ (Summary (back.items[0]), Summary (info.items[0]));
    EXPECT_EQ (Summary (back.items[1]), Summary (info.items[1]));
    // Reading makes new items with ids of their own, whereas copying an item keeps its itemID.
    EXPECT_NE (back.items[0].itemID, info.items[0].itemID);
}

// Covers two kinds of loose input: a classID of the wrong type or size, and a tree with properties
// missing and node types that are not the written ones.
TEST (BrowseItemTree, ReadingToleratesWhatTheFormLeavesOpen)
{
    struct Case { const char* what; juce::var classID; juce::uint64 expected; };
    const juce::uint8 eight[] = { 1, 0, 0, 0, 0, 0, 0, 0 };
    // Starts with the same eight bytes as the valid id. A reader that cut off the rest would
    // return 1, so the expected 0 shows that the size must match exactly.
    const juce::uint8 nine[] = { 1, 0, 0, 0, 0, 0, 0, 0, 5 };
    const Case cases[] = {
        { "missing", juce::var(), 0 },
        { "a number", juce::var (5), 0 },
        { "a text", juce::var ("12345678"), 0 },
        { "four bytes", juce::var (eight, 4), 0 },
        { "nine bytes", juce::var (nine, 9), 0 },
        { "eight bytes", juce::var (eight, 8), 1 },
    };
    // An id is taken only from binary data of exactly eight bytes, and other input reads as 0
    // without failing. The text "12345678" has eight characters but is not binary, so it gives 0
    // as well; the valid case reads { 1, 0, ... } as little-endian 1.
    for (auto& c : cases)
    {
        juce::ValueTree t ("0");
        // A void var stands for the missing case: the property is not set at all.
        if (! c.classID.isVoid())
            t.setProperty ("classID", c.classID, nullptr);
        EXPECT_EQ (TBrowseItem::ReadFromValueTree (t).classID, c.expected) << c.what;
    }

    // Missing lines read as 0, not -1; children are read in position order
    // whatever their types; the modifier list is the first child whatever its
    // type, up to the first missing index.
    juce::ValueTree t ("0");
    juce::ValueTree vars ("variables");
    juce::ValueTree second ("7");
    second.setProperty ("name", "b", nullptr);
    // Made after the node named "b" but appended before it. The result a, b therefore follows the
    // child position, neither the order of creation nor the types "x" and "7".
    juce::ValueTree first ("x");
    first.setProperty ("name", "a", nullptr);
    juce::ValueTree modifiers ("anything");
    modifiers.setProperty ("0", "final", nullptr);
    modifiers.setProperty ("1", "static", nullptr);
    // Index 2 is absent, so reading stops after "0" and "1" and the entry at 3 is not picked up.
    // The list ends as { final, static }.
    modifiers.setProperty ("3", "lost", nullptr);
    first.appendChild (modifiers, nullptr);
    vars.appendChild (first, nullptr);
    vars.appendChild (second, nullptr);
    t.appendChild (vars, nullptr);

    const auto item = TBrowseItem::ReadFromValueTree (t);
    EXPECT_EQ (item.lineNumber, 0);
    EXPECT_EQ (item.startBracketLineNumber, 0);
    EXPECT_EQ (item.endBracketLineNumber, 0);
    ASSERT_EQ (item.variables.size(), 2);
    EXPECT_EQ (item.variables[0].name, "a");
    EXPECT_EQ (item.variables[1].name, "b");
    EXPECT_EQ (item.variables[0].typeModifiers, juce::StringArray ({ "final", "static" }));
    EXPECT_EQ (item.variables[0].declarationLineNumber, 0);
}

// A copy has its own children and variables but the same identity, while two records made
// separately differ in theirs.
TEST (BrowseRecords, CopiesAreDeepAndKeepIdentity)
{
    TBrowseItem a, b;
    EXPECT_NE (a.itemID, b.itemID);
    EXPECT_EQ (a.lineNumber, -1);
    EXPECT_EQ (a.endBracketLineNumber, -1);

    auto original = SampleClass();
    auto copy = original;
    EXPECT_EQ (copy.itemID, original.itemID);
    // The change is made two levels down, in the field of Inner, so a copy that shared its nested
    // lists with the original would show it in both.
    copy.children[3].variables.getReference (0).name = "changed";
    EXPECT_EQ (original.children[3].variables[0].name, "owner");

    CDebugComm* comm = reinterpret_cast<CDebugComm*> (&a);   // only compared, never used
    TBrowseInfo target (comm), source;
    source.items.push_back (original);
    // Differs from the default, which is true, so the flag seen in target after the assignment
    // must have come from source.
    source.bNeedsParse = false;
    // Assignment takes over the tree's id and parse flag but not the connection: target keeps the
    // debugComm it was constructed with.
    target = source;
    EXPECT_EQ (target.debugComm, comm);
    EXPECT_EQ (target.treeID, source.treeID);
    EXPECT_FALSE (target.bNeedsParse);
    EXPECT_TRUE (TBrowseInfo().bNeedsParse);
    // Each new tree gets a treeID of its own, so even two default-made ones are told apart.
    EXPECT_NE (TBrowseInfo().treeID, TBrowseInfo().treeID);
}

// Clear on an item empties what a parse fills in and keeps the JNI name, qualified name, class id
// and itemID. Clear on a variable goes further and resets its debugger types too.
TEST (BrowseRecords, ClearingLeavesTheDebuggerNames)
{
    auto item = SampleClass();
    const auto id = item.itemID;
    item.Clear();
    // Read in the order Summary writes: no name, the two debugger names and the id unchanged, the
    // class flag 0, three line numbers back at -1, no return type and three empty lists.
    EXPECT_EQ (Summary (item), "|Lpkg/Main;|pkg.Main|" + juce::String ((juce::int64) 0x0102030405060708ll) + "|0|-1,-1,-1|()[]{}");
    EXPECT_EQ (item.itemID, id);

    auto v = MakeVariable ("int", "n", 3, 4);
    v.typeJNIname = v.typeFullyQualifiedName = v.parentClass = "x";
    v.typeClassID = 5;
    v.typeModifiers.add ("final");
    v.bStatic = true;
    v.Clear();
    EXPECT_TRUE (v.type.isEmpty() && v.name.isEmpty() && v.typeJNIname.isEmpty() && v.typeFullyQualifiedName.isEmpty()
                 && v.parentClass.isEmpty() && v.typeModifiers.isEmpty());
    EXPECT_EQ (v.typeClassID, 0u);
    EXPECT_EQ (v.declarationLineNumber, -1);
    EXPECT_EQ (v.scopeEndLine, -1);
    EXPECT_FALSE (v.bStatic);

    TBrowseSymbol symbol;
    EXPECT_EQ (symbol.variable.declarationLineNumber, -1);
    EXPECT_TRUE (symbol.parameter.name.isEmpty());
}

TEST (BrowseRecords, VariableParameterAndMethodLookupsOfOneItem)
{
    auto method = MakeMethod ("void", "run", 10, 30, { { "int", "n" }, { "long", "n" } });
    method.variables.add (MakeVariable ("int", "x", 12, 20));
    method.variables.add (MakeVariable ("long", "x", 14, 18));
    method.variables.add (MakeVariable ("int", "any", -1, 5));
    method.children.push_back (MakeClass ("Local", 22, 25));

    // An empty type accepts any declared type, and a line of -1 switches the range test off.
    // foundType tells which of the equally named variables was chosen.
    struct Case { const char* name; const char* type; int line; bool found; const char* foundType; };
    const Case variables[] = {
        { "x", "", 15, true, "long" },     // the last declared whose range holds the line
        { "x", "", 19, true, "int" },
        { "x", "int", 15, true, "int" },
        { "x", "", 21, false, "" },
        { "x", "", 11, false, "" },
        { "x", "", -1, true, "long" },
        { "any", "", 29, true, "int" },   // a negative declaration line is visible everywhere
        { "any", "", 23, false, "" },     // the line belongs to the local class
        { "missing", "", 15, false, "" },
    };
    for (auto& c : variables)
    {
        TBrowseSymbol s;
        EXPECT_EQ (method.FindVariable (c.name, c.type, c.line, s), c.found) << c.name << " " << c.line;
        if (c.found)
            EXPECT_EQ (s.variable.type, c.foundType) << c.name << " " << c.line;
    }

    // In a class only a nested class hides its lines, not a method.
    auto cls = MakeClass ("C", 0, 40);
    cls.variables.add (MakeVariable ("int", "f", 1));
    cls.children.push_back (method);
    TBrowseSymbol s;
    EXPECT_TRUE (cls.FindVariable ("f", "", 15, s));
    EXPECT_TRUE (method.FindVariable ("x", "", 15, s));

    TBrowseParameter p;
    // Among parameters of the same name the first one wins, the reverse of the rule for variables.
    // The method's first and last lines, 10 and 30, both count as inside, 9 and 31 do not, and -1
    // again skips the range test.
    EXPECT_TRUE (method.FindParameter ("n", "", 10, p));
    EXPECT_EQ (p.type, "int");
    EXPECT_TRUE (method.FindParameter ("n", "long", 30, p));
    EXPECT_EQ (p.type, "long");
    EXPECT_FALSE (method.FindParameter ("n", "", 31, p));
    EXPECT_FALSE (method.FindParameter ("n", "", 9, p));
    EXPECT_TRUE (method.FindParameter ("n", "", -1, p));
    EXPECT_FALSE (method.FindParameter ("n", "short", 12, p));

    auto main = SampleClass();
    // The leftover entry shows that the result list is replaced, not appended to: two matches give
    // a size of 2, not 3. With no match the list comes back empty.
    std::vector<TBrowseItem> found { MakeClass ("stale", 0, 0) };
    main.FindMethodsByName ("run", found);
    ASSERT_EQ (found.size(), 2u);
    EXPECT_EQ (found[0].lineNumber, 3);
    EXPECT_EQ (found[1].lineNumber, 7);
    main.FindMethodsByName ("Inner", found);   // a class is no method
    EXPECT_TRUE (found.empty());
}

// Items are paired by what they are, not by where they stand. The methods change places between
// the two trees, so matching by index would hand each one the other's id.
TEST (BrowseInfoState, CarriesOnlyTheDebuggerFieldsAndMatchesOverloadsByParameterTypes)
{
    TBrowseInfo oldTree;
    auto oldMain = SampleClass();
    oldMain.children[0].classID = 100;   // run(int, String[])
    oldMain.children[0].jniName = "(I[Ljava/lang/String;)V";
    oldMain.children[1].classID = 200;   // run(long)
    oldTree.items.push_back (oldMain);
    auto oldSecond = MakeClass ("Second", 22, 23);
    oldSecond.jniName = "LSecond;";
    oldTree.items.push_back (oldSecond);

    // A fresh parse: run(long) now declared first and returning a new type,
    // Main has no JNI name yet, a third class appeared.
    TBrowseInfo newTree;
    auto newMain = MakeClass ("Main", 0, 25);
    // A name already present gives way to a non-empty old one: after the copy it reads
    // "Lpkg/Main;".
    newMain.jniName = "kept";
    newMain.children.push_back (MakeMethod ("long", "run", 3, 5, { { "long", "t" } }));
    // The parameter names differ from the old n and args but the types are the same, and that is
    // enough for the pair to match and the id 100 to be carried.
    auto runInt = MakeMethod ("void", "run", 6, 9, { { "int", "count" }, { "String[]", "a" } });
    runInt.variables.add (MakeVariable ("Inner", "helper", 7, 9));
    runInt.variables.add (MakeVariable ("Other", "helper", 8, 9));
    newMain.children.push_back (runInt);
    auto inner = MakeClass ("Inner", 12, 19);
    inner.children.push_back (MakeMethod ("void", "run", 13, 14));   // no old counterpart
    newMain.children.push_back (inner);
    newMain.variables.add (MakeVariable ("int", "count", 1));
    newTree.items.push_back (newMain);
    newTree.items.push_back (MakeClass ("Second", 22, 23));
    newTree.items.push_back (MakeClass ("Third", 24, 25));
    newTree.items[2].jniName = "LThird;";

    newTree.CopyStateFromOld (oldTree);
    auto& m = newTree.items[0];
    EXPECT_EQ (m.jniName, "Lpkg/Main;");
    EXPECT_EQ (m.fullyQualifiedName, "pkg.Main");
    EXPECT_EQ (m.classID, 0x0102030405060708ull);
    EXPECT_EQ (m.variables[0].typeJNIname, "I");
    EXPECT_EQ (m.variables[0].typeClassID, 0u);   // not carried

    EXPECT_EQ (m.children[0].classID, 200u);
    EXPECT_EQ (m.children[0].returnType, "long");   // the new parse's return type stays
    EXPECT_EQ (m.children[1].classID, 100u);
    EXPECT_EQ (m.children[1].jniName, "(I[Ljava/lang/String;)V");
    EXPECT_EQ (m.children[1].variables[0].typeJNIname, "Lpkg/Main$Inner;");
    EXPECT_TRUE (m.children[1].variables[1].typeJNIname.isEmpty());   // same name, other type

    EXPECT_EQ (m.children[2].jniName, "Lpkg/Main$Inner;");
    EXPECT_EQ (m.children[2].classID, 7u);
    // The old Inner has no methods. The run methods of the old Main are not considered for this
    // one, as the search stays within the matched parent.
    EXPECT_EQ (m.children[2].children[0].classID, 0u);

    // An old item without a JNI name keeps the new one; its id 0 is carried.
    EXPECT_EQ (newTree.items[1].jniName, "LSecond;");
    EXPECT_EQ (newTree.items[2].jniName, "LThird;");   // no old counterpart
}

// A nested class gets its old state only if the class around it was matched first, and that takes
// the same name and the same kind.
TEST (BrowseInfoState, NestedClassesMatchOnlyUnderTheSameParent)
{
    // Builds one outer item holding a class Nested. The name, kind and JNI name of the outer item
    // are the parts that vary, while Nested is the same in each tree.
    auto makeTree = [] (const juce::String& outerName, bool outerIsClass, const juce::String& outerJni)
    {
        TBrowseInfo tree;
        auto outer = MakeClass (outerName, 0, 10);
        outer.bIsClass = outerIsClass;
        outer.jniName = outerJni;
        outer.children.push_back (MakeClass ("Nested", 2, 8));
        tree.items.push_back (outer);
        return tree;
    };

    struct Case { const char* oldName; bool oldIsClass; const char* newName; juce::uint64 carried; };
    const Case cases[] = {
        { "Outer", true, "Outer", 5 },
        { "Outer", false, "Outer", 0 },   // same name, other kind
        { "Old", true, "Renamed", 0 },
    };
    for (auto& c : cases)
    {
        auto oldTree = makeTree (c.oldName, c.oldIsClass, "LOuter;");
        // Only the old Nested has this id, so a 5 in the new tree shows that both the outer pair
        // and the nested pair were matched.
        oldTree.items[0].children[0].classID = 5;
        auto newTree = makeTree (c.newName, true, "");
        newTree.CopyStateFromOld (oldTree);
        EXPECT_EQ (newTree.items[0].children[0].classID, c.carried) << c.oldName << " -> " << c.newName;
    }

    // Fewer new items than old: the extra old ones are ignored.
    auto oldTree = makeTree ("A", true, "LA;");
    oldTree.items.push_back (MakeClass ("B", 11, 12));
    auto newTree = makeTree ("A", true, "");
    newTree.CopyStateFromOld (oldTree);
    EXPECT_EQ (newTree.items.size(), 1u);
    EXPECT_EQ (newTree.items[0].jniName, "LA;");
}

// Two trees count as the same when their parsed content agrees, whatever the debugger has filled
// in. JNI names and class ids may differ at any depth.
TEST (BrowseInfoState, SameDefinitionsIgnoreTheDebuggerFields)
{
    TBrowseInfo a, b;
    a.items.push_back (SampleClass());
    b.items.push_back (SampleClass());
    b.items[0].jniName = "other";
    b.items[0].classID = 1;
    b.items[0].children[0].variables.getReference (0).typeJNIname = "other";
    b.items[0].children[0].variables.getReference (0).typeClassID = 3;
    EXPECT_TRUE (TBrowseInfo::HasSameDefinitions (a, b));

    // Applies one change to a fresh sample and compares it with a, so each expectation below tests
    // a single property. The change must alter the sample's value, or the trees stay equal.
    auto differs = [&] (std::function<void (TBrowseItem&)> change)
    {
        TBrowseInfo c;
        c.items.push_back (SampleClass());
        change (c.items[0]);
        return ! TBrowseInfo::HasSameDefinitions (a, c);
    };
    EXPECT_TRUE (differs ([] (TBrowseItem& i) { i.children[3].lineNumber = 13; }));
    EXPECT_TRUE (differs ([] (TBrowseItem& i) { i.children[0].returnType = "int"; }));
    // Parameter names count here, unlike in the matching of overloads by CopyStateFromOld, which
    // looks at the types.
    EXPECT_TRUE (differs ([] (TBrowseItem& i) { i.children[0].parameters.getReference (1).name = "argv"; }));
    EXPECT_TRUE (differs ([] (TBrowseItem& i) { i.variables.getReference (0).typeModifiers.remove (0); }));
    EXPECT_TRUE (differs ([] (TBrowseItem& i) { i.children[0].variables.getReference (0).scopeEndLine = 7; }));
    EXPECT_TRUE (differs ([] (TBrowseItem& i) { i.children.pop_back(); }));
    // An additional item at the end is a difference too, so comparing the common items alone would
    // not do.
    b.items.push_back (MakeClass ("Extra", 30, 31));
    EXPECT_FALSE (TBrowseInfo::HasSameDefinitions (a, b));
}

// The innermost class around the line is reported, together with the method of that class, not one
// further out.
TEST (BrowseInfoState, ClassAndMethodAtALine)
{
    TBrowseInfo info;
    auto main = MakeClass ("Main", 0, 30);
    main.startBracketLineNumber = 1;
    main.children.push_back (MakeMethod ("void", "a", 2, 5));
    auto b = MakeMethod ("void", "b", 8, 20);
    b.children.push_back (MakeClass ("Local", 10, 14));
    b.children[0].children.push_back (MakeMethod ("int", "inLocal", 11, 13));
    main.children.push_back (b);
    info.items.push_back (main);
    info.items.push_back (MakeClass ("After", 32, 40));

    struct Case { int line; const char* cls; const char* method; };
    const Case cases[] = {
        { 3, "Main", "a" }, { 6, "Main", "" }, { 30, "Main", "" }, { 9, "Main", "b" },
        { 12, "Local", "inLocal" }, { 14, "Local", "" }, { 35, "After", "" }, { 31, nullptr, nullptr }, { 0, nullptr, nullptr },
    };
    for (auto& c : cases)
    {
        TBrowseItem cls, method;
        const auto found = info.FindClassAndMethodAtLine (c.line, cls, method);
        EXPECT_EQ (found, c.cls != nullptr) << c.line;
        if (found)
        {
            EXPECT_EQ (cls.name, c.cls) << c.line;
            EXPECT_EQ (method.name, c.method) << c.line;
        }
    }
}

// The debugger's class name at a line needs a first item that is a class
// whose braces reach the line.
TEST (BrowseInfoState, NoClassNameWithoutAMainClassAroundTheLine)
{
    TBrowseInfo empty;
    EXPECT_EQ (empty.GetClassNameAtLine (0), "");

    TBrowseInfo methodFirst;
    methodFirst.items.push_back (MakeMethod ("void", "loose", 0, 10));
    methodFirst.items.push_back (MakeClass ("Later", 0, 10));
    EXPECT_EQ (methodFirst.GetClassNameAtLine (5), "");

    TBrowseInfo info;
    info.items.push_back (MakeClass ("Main", 0, 10));
    // The lines just before and just after the braces at 0 and 10 give an empty name.
    EXPECT_EQ (info.GetClassNameAtLine (-1), "");
    EXPECT_EQ (info.GetClassNameAtLine (11), "");
}

// The result depends on the token's type and its text. Spaces in front do not count: "  int" is
// still seen as a primitive and gives false. The word void is treated like the primitives, whereas
// null is not.
TEST (BrowseRecords, NonPrimitiveKeywordTokens)
{
    struct Case { const char* text; int type; bool expected; };
    const Case cases[] = {
        { "class", 2, true }, { " final", 2, true }, { "String", 4, false }, { "  int", 2, false },
        { "void", 2, false }, { "double", 2, false }, { "boolean", 2, false }, { "null", 2, true },
    };
    for (auto& c : cases)
        EXPECT_EQ (IsNonPrimitiveKeywordToken (SyntaxToken (c.text, (int) strlen (c.text), c.type)), c.expected) << c.text;
}

// Each new variable takes the debugger's types of the first old variable of
// its name and declared type, however many the class holds.
TEST (BrowseInfoState, AVariableTakesTheFirstOldOneOfItsNameAndType)
{
    TBrowseInfo oldTree;
    auto oldMain = MakeClass ("Main", 0, 9000);
    for (int i = 0; i < 3000; ++i)
    {
        oldMain.variables.add (MakeVariable ("OmbrixKnob", "knob" + juce::String (i), i + 1));
        oldMain.variables.getReference (i).typeJNIname = "Lknob" + juce::String (i) + ";";
    }
    // Has the name and type of an entry already in the list, but comes later, so its "Lsecond;"
    // must not reach the new tree.
    oldMain.variables.add (MakeVariable ("OmbrixKnob", "knob7", 3001));
    oldMain.variables.getReference (3000).typeJNIname = "Lsecond;";
    oldTree.items.push_back (oldMain);

    TBrowseInfo newTree;
    auto newMain = MakeClass ("Main", 0, 9000);
    // Filled in reverse, so index k holds knob(2999 - k): index 0 is knob2999 and index 2992 is
    // knob7. Taking the old types by position would give almost every variable the wrong one.
    for (int i = 2999; i >= 0; --i)
        newMain.variables.add (MakeVariable ("OmbrixKnob", "knob" + juce::String (i), 3000 - i));
    newMain.variables.add (MakeVariable ("OmbrixSlider", "knob5", 3001));
    newTree.items.push_back (newMain);

    newTree.CopyStateFromOld (oldTree);
    const auto& vars = newTree.items[0].variables;
    EXPECT_EQ (vars[2999].typeJNIname, "Lknob0;");
    EXPECT_EQ (vars[2999 - 7].typeJNIname, "Lknob7;") << "the first of two alike";
    EXPECT_EQ (vars[0].typeJNIname, "Lknob2999;");
    EXPECT_TRUE (vars[3000].typeJNIname.isEmpty()) << "same name, other type";
}

// Sorted item lists put the constructors first, then the names ignoring
// case, then with case, then the declaration lines.
TEST (BrowseRecords, TheItemOrder)
{
    std::vector<TBrowseItem> items { MakeMethod ("void", "run", 9, 9), MakeMethod ("int", "Run", 4, 4),
                                     MakeMethod ("void", "alpha", 7, 7), MakeMethod ("", "Zed", 12, 12),
                                     MakeMethod ("void", "run", 2, 2), MakeClass ("Beta", 20, 30) };
    std::sort (items.begin(), items.end());
    juce::StringArray order;
    for (auto& item : items)
        order.add (item.name + ":" + juce::String (item.lineNumber));
    EXPECT_EQ (order, juce::StringArray ({ "Zed:12", "alpha:7", "Beta:20", "Run:4", "run:2", "run:9" }));

    EXPECT_TRUE (MakeMethod ("", "Zed", 1, 1).IsConstructor());
    // A class made by MakeClass has no return type either, so the class flag must be looked at as
    // well.
    EXPECT_FALSE (MakeClass ("Zed", 1, 2).IsConstructor());
    const auto a = MakeMethod ("void", "same", 3, 3);
    // std::sort requires a strict ordering, where no item is less than itself. If this were true,
    // sorting would be undefined behaviour.
    EXPECT_FALSE (a < a);
}

// What the old tree lacks leaves the new one's names alone, but its class id
// is carried whatever it is; a variable takes both of its type's names, and
// a method the id of its old self.
TEST (BrowseInfoState, EmptyOldNamesKeepTheNewOnesWhileTheIdIsAlwaysCarried)
{
    TBrowseInfo oldTree, newTree;
    auto oldMain = MakeClass ("Main", 0, 30);
    auto oldField = MakeVariable ("Knob", "gain", 1);
    oldField.typeJNIname = "Lombrix/core/Knob;";
    oldField.typeFullyQualifiedName = "ombrix.core.Knob";
    oldMain.variables.add (oldField);
    auto tick = MakeMethod ("void", "tick", 2, 4);
    tick.classID = 12;
    oldMain.children.push_back (tick);
    oldTree.items.push_back (oldMain);
    oldTree.items.push_back (MakeClass ("Second", 31, 32));

    auto newMain = MakeClass ("Main", 0, 30);
    newMain.variables.add (MakeVariable ("Knob", "gain", 1));
    newMain.children.push_back (MakeMethod ("void", "tick", 2, 4));
    newTree.items.push_back (newMain);
    auto newSecond = MakeClass ("Second", 31, 32);
    newSecond.jniName = "LSecond;";
    newSecond.fullyQualifiedName = "Second";
    // The old Second has empty names and the id 0. The names set here survive the copy, but this 9
    // is overwritten with 0, so an id that the old tree did not know does not stay.
    newSecond.classID = 9;
    newTree.items.push_back (newSecond);

    newTree.CopyStateFromOld (oldTree);
    const auto& m = newTree.items[0];
    EXPECT_EQ (m.variables[0].typeJNIname, "Lombrix/core/Knob;");
    EXPECT_EQ (m.variables[0].typeFullyQualifiedName, "ombrix.core.Knob");
    EXPECT_EQ (m.children[0].classID, 12u);
    const auto& second = newTree.items[1];
    EXPECT_EQ (second.jniName, "LSecond;");
    EXPECT_EQ (second.fullyQualifiedName, "Second");
    EXPECT_EQ (second.classID, 0u);
}
