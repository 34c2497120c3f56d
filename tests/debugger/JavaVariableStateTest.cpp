/*
 * Checks the in-memory state a debugger shows: variables, value types, call stacks and method
 * entries, with no virtual machine involved. The tests fill objects by hand, then copy, clear,
 * mark or query them. A copy must be a different object by pointer yet carry the same id. MakeTree
 * builds a fresh variable tree for each test that asks for one, so those tests share no state.
 */
#include "debugger/TClassDebugInfo.h"
#include "debugger/TThreadEntry.h"

#include <gtest/gtest.h>

namespace
{
    // The parent's list owns the new variable; the returned pointer is for filling it in and lasts
    // only as long as the parent keeps it.
    CJavaVariable* Child (CJavaVariable& parent, const juce::String& jni, const juce::String& name)
    {
        auto* v = parent.classVars.add (new CJavaVariable());
        v->jniName = jni;
        v->fieldName = name;
        return v;
    }

    // An object with a two-deep super chain and a child that has its own child.
    std::unique_ptr<CJavaVariable> MakeTree()
    {
        auto root = std::make_unique<CJavaVariable>();
        root->jniName = "Lfoo/Bar;";
        root->fieldName = "bar";
        root->valueText = "v";
        root->objectID = 11;
        root->referenceTypeID = 12;
        root->arrayLength = 4;
        root->bValueCurrent = true;
        root->bChildrenPending = false;
        root->javaClassVariableProperties.fieldID = 13;
        // The inner call returns "inner" and the outer one adds "n" below it, so the value "3"
        // lands on the grandchild. A copy that stopped at direct children would miss it.
        Child (*Child (*root, "Lfoo/Inner;", "inner"), "I", "n")->valueText = "3";
        root->superVariable = std::make_unique<CJavaVariable>();
        root->superVariable->jniName = "Lfoo/Base;";
        root->superVariable->bValueCurrent = true;
        Child (*root->superVariable, "J", "count")->bValueCurrent = true;
        root->superVariable->superVariable = std::make_unique<CJavaVariable>();
        root->superVariable->superVariable->jniName = "Ljava/lang/Object;";
        root->superVariable->superVariable->arrayLength = 2;
        return root;
    }
}

TEST (CJavaVariable, CopyIsDeepIndependentAndKeepsTheIdentity)
{
    auto source = MakeTree();
    CJavaVariable copy;
    copy.CopyFrom (*source);

    EXPECT_EQ (copy.id, source->id);
    EXPECT_EQ (copy.objectID, 11u);
    EXPECT_EQ (copy.referenceTypeID, 12u);
    EXPECT_EQ (copy.javaClassVariableProperties.fieldID, 13u);
    EXPECT_EQ (copy.arrayLength, 4);
    EXPECT_TRUE (copy.bValueCurrent);
    EXPECT_FALSE (copy.bChildrenPending);
    ASSERT_EQ (copy.classVars.size(), 1);
    EXPECT_NE (copy.classVars[0], source->classVars[0]);
    EXPECT_EQ (copy.classVars[0]->id, source->classVars[0]->id);
    ASSERT_NE (copy.superVariable, nullptr);
    EXPECT_NE (copy.superVariable.get(), source->superVariable.get());

    // With the source gone, any node shared with it would dangle; reading the deepest levels shows
    // that the copy owns its whole tree.
    source.reset();
    EXPECT_EQ (copy.classVars[0]->classVars[0]->valueText, "3");
    EXPECT_EQ (copy.superVariable->superVariable->jniName, "Ljava/lang/Object;");

    const auto* firstChild = copy.classVars[0];
    // Copying onto itself must change nothing: emptying the target first would lose the children
    // about to be read. The same child pointer shows that nothing was rebuilt.
    copy.CopyFrom (copy);
    EXPECT_EQ (copy.classVars[0], firstChild);
    EXPECT_EQ (copy.fieldName, "bar");
}

TEST (CJavaVariable, ClearAndStaleMarking)
{
    auto v = MakeTree();
    // The nodes stay in place while their flags drop and lengths return to -1, even two supers up,
    // where the length was 2.
    v->MarkValuesStale();
    EXPECT_FALSE (v->bValueCurrent);
    EXPECT_EQ (v->arrayLength, -1);
    EXPECT_FALSE (v->superVariable->bValueCurrent);
    EXPECT_FALSE (v->superVariable->classVars[0]->bValueCurrent);
    EXPECT_EQ (v->superVariable->superVariable->arrayLength, -1);

    const auto identity = v->id;
    v->accessModifiersString = "private";
    v->arrayLength = 9;
    // The id and the modifier words survive, while the value, the reference type and the super
    // chain go.
    v->Clear();
    EXPECT_EQ (v->id, identity);
    EXPECT_FALSE (v->bChildrenPending);
    EXPECT_EQ (v->accessModifiersString, "private");
    EXPECT_EQ (v->arrayLength, -1);
    EXPECT_EQ (v->referenceTypeID, 0u);
    EXPECT_TRUE (v->valueText.isEmpty());
    EXPECT_EQ (v->superVariable, nullptr);
}

TEST (CJavaVariable, AccessModifierWords)
{
    // One access word at most is given: 0x0003 holds public (1) and private (2) and yields
    // "public", 0x0006 holds private and protected (4) and yields "private". The other words
    // follow in a fixed order, 0x10dc being 0x1000 + 0x80 + 0x40 + 0x10 + 0x08 + 0x04. The enum
    // bit 0x4000 has no word.
    const std::pair<juce::uint32, const char*> cases[] = {
        { 0x0000, "" },
        { 0x0003, "public" },
        { 0x0006, "private" },
        { 0x0018, "static final" },
        { 0x10dc, "protected static final volatile transient synthetic" },
        { 0x4000, "" },
    };
    CJavaVariable v;
    for (const auto& [flags, words] : cases)
    {
        v.javaClassVariableProperties.modifierFlags = flags;
        EXPECT_EQ (v.BuildAccessModifiersString(), words) << flags;
    }
}

TEST (CJavaVariable, KindTests)
{
    CJavaVariable v;
    v.jniName = "I";
    EXPECT_FALSE (v.NeedsChildren());
    EXPECT_FALSE (v.bChildrenPending);

    v.jniName = "Ljava/lang/Object;";
    v.bChildrenPending = true;
    EXPECT_TRUE (v.NeedsChildren());
    // One child ends the need although the pending flag stays set, so that flag alone does not
    // decide the answer.
    Child (v, "I", "x");
    EXPECT_FALSE (v.NeedsChildren());
    EXPECT_TRUE (v.bChildrenPending);

    EXPECT_FALSE (v.IsArray());
    // The name is still that of java.lang.Object: the array test goes by the value type, not by
    // the signature.
    v.javaClassVariableProperties.fieldValueType = valueTypeArray;
    EXPECT_TRUE (v.IsArray());

    CJavaVariable text;
    text.jniName = "Lfoo/Colour;";
    EXPECT_FALSE (text.ShowsValueText());
    // Either sign of an enum is enough: the flag 0x4000 here, or java.lang.Enum as the super class
    // below.
    text.javaClassVariableProperties.modifierFlags = 0x4000;
    EXPECT_TRUE (text.ShowsValueText());
    text.javaClassVariableProperties.modifierFlags = 0;
    text.superVariable = std::make_unique<CJavaVariable>();
    text.superVariable->jniName = "Ljava/lang/Enum;";
    EXPECT_TRUE (text.ShowsValueText());
    EXPECT_FALSE (text.IsStringValue());
    text.superVariable->jniName = "Ljava/lang/String;";
    EXPECT_TRUE (text.IsStringValue());
}

TEST (TValueType, TagsSignaturesAndKinds)
{
    // A letter's position is its type number: 'I' stands at index 6, so type 6 must give 'I' and
    // 'I' must give 6. Renumbering the value types without changing this string breaks the test.
    const char* letters = "[BCLFDIJSVZstglc";
    for (int type = 0; type < 16; ++type)
    {
        EXPECT_EQ (ValueTypeToJdwpTag (type), (juce::uint8) letters[type]);
        EXPECT_EQ ((int) JdwpTagToValueType ((juce::uint8) letters[type]), type);
        EXPECT_NE (IsPrimitiveValueType (type), IsObjectValueType (type)) << type;
    }
    EXPECT_EQ (JdwpTagToValueType ('X'), valueTypeNone);
    EXPECT_EQ (ValueTypeToJdwpTag (16), 0);
    EXPECT_EQ (ValueTypeToJdwpTag (-1), 0);
    EXPECT_EQ (SignatureToValueType ("[[I"), valueTypeArray);
    EXPECT_EQ (SignatureToValueType ("Ljava/lang/String;"), valueTypeObject);
    EXPECT_EQ (SignatureToValueType (""), valueTypeNone);
    EXPECT_EQ (SignatureToValueType (juce::String::fromUTF8 ("\xc3\xa9")), valueTypeNone);

    TTaggedValueList values;
    values.add ({ 'I', "7", valueTypeInt, 0 });
    // Index 3 lies past the single element; the list answers with a default value, whose fields
    // have to read as no value.
    const auto outside = values[3];
    EXPECT_EQ (outside.tag, 0);
    EXPECT_EQ (outside.valueType, (int) valueTypeNone);
    EXPECT_EQ (outside.objectID, 0u);
}

TEST (TCallStack, CopiesFramesThreadAndValidity)
{
    TThreadEntry thread;
    EXPECT_EQ (thread.viewRow, -1);
    EXPECT_FALSE (thread.callStack.bValid);

    TCallStack empty;
    empty.bValid = true;
    empty.threadID = 5;
    TCallStack copy (empty);
    EXPECT_TRUE (copy.bValid);
    EXPECT_EQ (copy.threadID, 5u);

    auto* frame = thread.callStack.frames.add (new TStackFrame());
    frame->locationText = "Demo.main, line 3";
    // Assignment also overwrites the earlier state: threadID goes from 5 to the source's 0.
    copy = thread.callStack;
    ASSERT_EQ (copy.frames.size(), 1);
    EXPECT_EQ (copy.frames[0]->id, frame->id);
    EXPECT_NE (copy.frames[0], frame);
    EXPECT_EQ (copy.threadID, 0u);
}

TEST (TMethodEntry, CopyDeepCopiesVariablesAndLines)
{
    TMethodEntry source;
    source.signature = "int f(int a)";
    source.methodInfo = { 3, "f", "(I)I", 1 };
    source.lineNumberInfo.lines.add ({ 0, 10 });
    source.localVariables.wordsInFrameUsedByArguments = 2;
    source.localVariables.variables.add (new CJavaVariable())->fieldName = "a";
    // A null entry is skipped, so two entries in the source become one in the copy.
    source.localVariables.variables.add (nullptr);

    TMethodEntry copy;
    // The target starts with a variable of its own; the size of 1 after the assignment shows that
    // old entries are replaced, not added to.
    copy.localVariables.variables.add (new CJavaVariable());
    copy = source;
    EXPECT_EQ (copy.methodInfo.methodID, 3u);
    EXPECT_EQ (copy.lineNumberInfo.lines.size(), 1);
    EXPECT_EQ (copy.localVariables.wordsInFrameUsedByArguments, 2);
    ASSERT_EQ (copy.localVariables.variables.size(), 1);
    EXPECT_NE (copy.localVariables.variables[0], source.localVariables.variables[0]);
    EXPECT_EQ (copy.localVariables.variables[0]->fieldName, "a");

    copy.localVariables.DeleteAll();
    EXPECT_TRUE (copy.localVariables.variables.isEmpty());
}
