#include "debugger/CDebugComm.h"

#include <gtest/gtest.h>

namespace
{
    CJavaVariable* MakeVariable (const juce::String& jni, const juce::String& name, const juce::String& translated)
    {
        auto* v = new CJavaVariable();
        v->jniName = jni;
        v->fieldName = name;
        v->translatedType = translated;
        return v;
    }

    juce::String Describe (const CJavaVariable& v)
    {
        juce::String text;
        text << v.jniName << "|" << v.fieldName << "|" << v.translatedType << "|" << v.accessModifiersString << "|"
             << (int) v.isArrayElement << "|" << v.javaLocalProperties.type << "," << (int) v.javaLocalProperties.typeTagChar
             << "," << v.javaLocalProperties.firstVisibleCodeIndex << "," << v.javaLocalProperties.visibleLength << ","
             << v.javaLocalProperties.frameIndex << "|" << v.javaClassVariableProperties.genericSignature << ","
             << (juce::int64) v.javaClassVariableProperties.modifierFlags << "," << v.javaClassVariableProperties.fieldValueType;
        if (v.superVariable != nullptr)
            text << " super{" << Describe (*v.superVariable) << "}";
        for (auto* c : v.classVars)
            text << " var{" << (c != nullptr ? Describe (*c) : juce::String ("null")) << "}";
        return text;
    }
}

TEST (CJavaVariable, TreeFormRoundTripsNestedVariablesAndLeavesOutValues)
{
    CJavaVariable v;
    v.jniName = "Lombrix/core/Knob;";
    v.fieldName = "cutoff";
    v.translatedType = "ombrix.core.Knob";
    v.accessModifiersString = "private final";
    v.isArrayElement = true;
    v.valueText = "12";
    v.objectID = 0x1234;
    v.javaLocalProperties = { 6, 'I', (juce::int64) 1 << 40, 17, 3 };
    v.javaClassVariableProperties.genericSignature = "Ljava/util/List<TT;>;";
    v.javaClassVariableProperties.modifierFlags = 0x80000012u;   // above the int range
    v.javaClassVariableProperties.fieldValueType = 15;
    v.superVariable.reset (MakeVariable ("Ljava/lang/Object;", "super", "java.lang.Object"));
    v.superVariable->superVariable.reset (MakeVariable ("Ljava/lang/Root;", "root", "Root"));
    v.classVars.add (MakeVariable ("I", "a", "int"));
    v.classVars.add (nullptr);   // absent entries are not written
    v.classVars.add (MakeVariable ("[J", "b", "long[]"));

    juce::ValueTree tree ("cutoff");
    v.WriteToValueTree (tree);
    EXPECT_FALSE (tree.hasProperty ("valueText"));

    // Through the binary stream form the files use: 64-bit values survive.
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    tree = juce::ValueTree::readFromData (out.getData(), out.getDataSize());

    CJavaVariable back;
    back.accessModifiersString = "stale";
    back.classVars.add (MakeVariable ("Z", "stale", "boolean"));
    back.ReadFromValueTree (tree);

    v.classVars.remove (1);
    EXPECT_EQ (Describe (back), Describe (v));
    EXPECT_TRUE (back.valueText.isEmpty());
    EXPECT_EQ (back.objectID, 0u);
}

TEST (CJavaVariable, TreeFormChildrenAndTolerantReading)
{
    CJavaVariable plain;
    juce::ValueTree tree ("x");
    plain.WriteToValueTree (tree);
    ASSERT_EQ (tree.getNumChildren(), 2);
    EXPECT_EQ (tree.getChild (0).getType().toString(), "javaLocalProperties");
    EXPECT_EQ (tree.getChild (1).getType().toString(), "javaClassVariableProperties");

    // Class variables are read whatever their children's type, unknown
    // children are ignored, and out-of-range value types read as none.
    juce::ValueTree odd ("x");
    juce::ValueTree vars ("classVars");
    vars.appendChild (juce::ValueTree ("whatever").setProperty ("fieldName", "one", nullptr), nullptr);
    vars.appendChild (juce::ValueTree ("classVariable").setProperty ("fieldName", "two", nullptr), nullptr);
    odd.appendChild (vars, nullptr);
    odd.appendChild (juce::ValueTree ("unknown"), nullptr);
    odd.appendChild (juce::ValueTree ("javaLocalProperties").setProperty ("type", 17, nullptr), nullptr);
    odd.appendChild (juce::ValueTree ("javaClassVariableProperties").setProperty ("fieldValueType", 200, nullptr), nullptr);

    CJavaVariable read;
    read.ReadFromValueTree (odd);
    ASSERT_EQ (read.classVars.size(), 2);
    EXPECT_EQ (read.classVars[0]->fieldName, "one");
    EXPECT_EQ (read.classVars[1]->fieldName, "two");
    EXPECT_EQ (read.javaLocalProperties.type, (int) valueTypeNone);
    EXPECT_EQ (read.javaClassVariableProperties.fieldValueType, (int) valueTypeNone);

    juce::ValueTree arrayType ("x");
    arrayType.appendChild (juce::ValueTree ("javaLocalProperties").setProperty ("type", 0, nullptr), nullptr);
    read.ReadFromValueTree (arrayType);
    EXPECT_EQ (read.javaLocalProperties.type, (int) valueTypeArray);
    EXPECT_TRUE (read.classVars.isEmpty());
}

TEST (CJavaVariable, ClearKeepsTheAccessWordsAndTheIdsPickTheFirstPresent)
{
    CJavaVariable v;
    v.jniName = "I";
    v.fieldName = "n";
    v.accessModifiersString = "public";
    v.isArrayElement = true;
    v.objectID = 5;
    v.superVariable = std::make_unique<CJavaVariable>();
    v.classVars.add (new CJavaVariable());
    v.javaLocalProperties.type = 6;
    v.Clear();
    EXPECT_TRUE (v.jniName.isEmpty() && v.fieldName.isEmpty());
    EXPECT_EQ (v.accessModifiersString, "public");
    EXPECT_FALSE (v.isArrayElement);
    EXPECT_EQ (v.superVariable, nullptr);
    EXPECT_TRUE (v.classVars.isEmpty());
    EXPECT_EQ (v.javaLocalProperties.type, (int) valueTypeNone);
    EXPECT_EQ (v.objectID, 0u);

    EXPECT_EQ (GetClassTypeID (v), nullptr);
    EXPECT_EQ (v.GetValidID(), nullptr);
    v.javaClassVariableProperties.fieldID = 3;
    EXPECT_EQ (v.GetValidID(), &v.javaClassVariableProperties.fieldID);
    v.javaClassVariableProperties.holderObjectID = 2;
    EXPECT_EQ (v.GetValidID(), &v.javaClassVariableProperties.holderObjectID);
    EXPECT_EQ (GetClassTypeID (v), &v.javaClassVariableProperties.holderObjectID);
    v.objectID = 1;
    v.referenceTypeID = 9;
    EXPECT_EQ (v.GetValidID(), &v.objectID);
    EXPECT_EQ (GetClassTypeID (v), &v.referenceTypeID);
}

TEST (JdwpID, FormatsEachByteInMemoryOrder)
{
    EXPECT_EQ (FormatJdwpID (nullptr), "");
    TJdwpID id = 0;
    EXPECT_EQ (FormatJdwpID (&id), "0x0 0 0 0 0 0 0 0");
    const juce::uint8 bytes[] = { 0x00, 0x1f, 0xa0, 0, 0, 0, 0, 0x07 };
    std::memcpy (&id, bytes, sizeof (id));
    EXPECT_EQ (FormatJdwpID (&id), "0x0 1f a0 0 0 0 0 7");
    const juce::uint8 tail[] = { 0, 0, 0, 0, 0, 0, 0x1a, 0x2b };
    std::memcpy (&id, tail, sizeof (id));
    EXPECT_EQ (FormatJdwpID (&id), "0x0 0 0 0 0 0 1a 2b");
}

TEST (TMethodEntry, TreeFormRoundTripsWithoutTheMethodId)
{
    TMethodEntry m;
    m.signature = "void SetGate(boolean gate)";
    m.methodInfo = { 77, "SetGate", "(Z)V", 0x0001 };
    m.lineNumberInfo.lowestValidCodeIndex = 2;
    m.lineNumberInfo.highestValidCodeIndex = (juce::int64) 1 << 33;
    m.lineNumberInfo.lines.add ({ 0, 10 });
    m.lineNumberInfo.lines.add ({ 4, 11 });
    m.localVariables.wordsInFrameUsedByArguments = 2;
    m.localVariables.variables.add (MakeVariable ("LMod;", "this", "Mod"));
    m.localVariables.variables.add (MakeVariable ("Z", "gate", "boolean"));

    juce::ValueTree tree ("methodInfo");
    m.WriteToValueTree (tree);
    ASSERT_EQ (tree.getNumChildren(), 3);
    EXPECT_EQ (tree.getChild (0).getType().toString(), "TMethodInfo");
    EXPECT_EQ (tree.getChild (1).getType().toString(), "TMethodLineNumberInfo");
    EXPECT_EQ (tree.getChild (2).getType().toString(), "TMemberVariables");
    // Foreign children of the line table and the variable list are skipped.
    tree.getChild (1).appendChild (juce::ValueTree ("other"), nullptr);
    tree.getChild (2).appendChild (juce::ValueTree ("other"), nullptr);

    TMethodEntry back;
    back.ReadFromValueTree (tree);
    EXPECT_EQ (back.signature, m.signature);
    EXPECT_EQ (back.methodInfo.methodID, 0u);
    EXPECT_EQ (back.methodInfo.methodName, "SetGate");
    EXPECT_EQ (back.methodInfo.jniSignature, "(Z)V");
    EXPECT_EQ (back.methodInfo.flags, 1);
    EXPECT_EQ (back.lineNumberInfo.lowestValidCodeIndex, 2);
    EXPECT_EQ (back.lineNumberInfo.highestValidCodeIndex, (juce::int64) 1 << 33);
    ASSERT_EQ (back.lineNumberInfo.lines.size(), 2);
    EXPECT_EQ (back.lineNumberInfo.lines[1].lineCodeIndex, 4);
    EXPECT_EQ (back.lineNumberInfo.lines[1].lineNumber, 11);
    EXPECT_EQ (back.localVariables.wordsInFrameUsedByArguments, 2);
    ASSERT_EQ (back.localVariables.variables.size(), 2);
    EXPECT_EQ (back.localVariables.variables[1]->fieldName, "gate");
}

TEST (TMethodEntry, DisplayText)
{
    struct Local { const char* jni; const char* name; const char* type; };
    struct Case
    {
        const char* signature;
        const char* methodName;
        const char* jniSignature;
        int argumentWords;
        std::vector<Local> locals;
        const char* expected;
    };
    const Case cases[] = {
        { "int Given(int a)", "Other", "(J)V", 0, {}, "int Given(int a)" },
        { "", "", "(I)V", 1, { { "I", "a", "int" } }, "" },
        { "", "mix", "(ILjava/lang/String;)Ljava/lang/String;", 3,
          { { "LMod;", "this", "Mod" }, { "I", "n", "int" }, { "Ljava/lang/String;", "s", "java.lang.String" }, { "I", "local", "int" } },
          "java.lang.String mix(int n, java.lang.String s)" },
        { "", "tick", "()V", 0, { { "I", "local", "int" } }, "void tick()" },
        { "", "odd", "noParenthesis", 1, { { "I", "a", "int" } }, "odd(int a)" },
        { "", "bad", "()Q", 0, {}, "bad()" },
        // A long argument takes two words but is one variable: the walk takes
        // the first local after it too.
        { "", "wide", "(J)V", 3, { { "LMod;", "this", "Mod" }, { "J", "t", "long" }, { "I", "i", "int" } }, "void wide(long t, int i)" },
    };
    for (auto& c : cases)
    {
        TMethodEntry m;
        m.signature = c.signature;
        m.methodInfo.methodName = c.methodName;
        m.methodInfo.jniSignature = c.jniSignature;
        m.localVariables.wordsInFrameUsedByArguments = c.argumentWords;
        for (auto& l : c.locals)
            m.localVariables.variables.add (MakeVariable (l.jni, l.name, l.type));
        EXPECT_EQ (m.GetDisplayText(), c.expected) << c.methodName;
    }

    TMethodEntry withAbsent;
    withAbsent.methodInfo.methodName = "f";
    withAbsent.localVariables.wordsInFrameUsedByArguments = 2;
    withAbsent.localVariables.variables.add (nullptr);
    withAbsent.localVariables.variables.add (MakeVariable ("I", "x", "int"));
    EXPECT_EQ (withAbsent.GetDisplayText(), "f(int x)");
}

TEST (CDebugComm, FindClassInfoSearchesLoadedClassesBeforeTheLibrary)
{
    CDebugComm comm;
    auto add = [] (juce::OwnedArray<TClassDebugInfo>& table, const juce::String& signature, TJdwpID id)
    {
        auto* r = table.add (new TClassDebugInfo());
        r->signature = signature;
        r->classID = id;
        return r;
    };
    comm.classInfos.add (nullptr);
    auto* loaded = add (comm.classInfos, "LMod;", 1);
    add (comm.classInfos, "LMod;", 2);
    auto* libraryCopy = add (comm.libraryClassInfos, "LMod;", 0);
    auto* library = add (comm.libraryClassInfos, "Ljava/lang/String;", 0);

    EXPECT_EQ (comm.FindClassInfo ("LMod;"), loaded);
    EXPECT_EQ (comm.FindClassInfo ("Ljava/lang/String;"), library);
    EXPECT_EQ (comm.FindClassInfo ("Lmod;"), nullptr);
    EXPECT_EQ (comm.FindClassInfo (""), nullptr);
    comm.classInfos.clear();
    EXPECT_EQ (comm.FindClassInfo ("LMod;"), libraryCopy);
    EXPECT_FALSE (comm.bJavaBrowseInfoLoaded.load());

    library->memberVariables.add (new CJavaVariable());
    library->methods.add (new TMethodEntry());
    library->Clear();
    EXPECT_TRUE (library->memberVariables.isEmpty() && library->methods.isEmpty());
    EXPECT_EQ (library->signature, "Ljava/lang/String;");
}

TEST (CDebugComm, LibraryClassesFromApiTableRows)
{
    auto row = [] (const char* name, const char* returnType, const char* signature)
    {
        juce::ValueTree r ("temp");
        r.setProperty ("function name", name, nullptr);
        r.setProperty ("return type", returnType, nullptr);
        r.setProperty ("full signature", signature, nullptr);
        return r;
    };
    juce::ValueTree api ("api"), extra ("api");
    api.appendChild (row ("SetGate", "void", "SetGate(boolean gate)"), nullptr);
    api.appendChild (row ("", "int", "Nameless()"), nullptr);
    api.appendChild (row ("Unsigned", "int", ""), nullptr);
    extra.appendChild (row ("Knob", "", "Knob(String name)"), nullptr);

    CDebugComm comm;
    comm.AddLibraryClassInfo ("Lombrix/core/Knob;", api, &extra);
    auto* record = comm.FindClassInfo ("Lombrix/core/Knob;");
    ASSERT_NE (record, nullptr);
    ASSERT_EQ (record->methods.size(), 2);
    EXPECT_EQ (record->methods[0]->methodInfo.methodName, "SetGate");
    EXPECT_EQ (record->methods[0]->GetDisplayText(), "void SetGate(boolean gate)");
    EXPECT_EQ (record->methods[1]->GetDisplayText(), "Knob(String name)");
    EXPECT_EQ (record->methods[1]->methodInfo.methodID, 0u);
    EXPECT_EQ (record->classID, 0u);
}
