/*
 * Checks the translation between JNI signatures and Java names, and the mapping of character
 * positions to columns in lines with tabs. The functions are called with plain values and share no
 * state.
 */
#include "ui/helpers/JavaSignatureText.h"
#include <gtest/gtest.h>

TEST (JavaSignatureText, TypeSignatures)
{
    struct Case { const char* signature; const char* name; };
    // A signature has to be one complete type: a missing ';' or a second type after the first, as
    // in "II", gives an empty name. A lone "[" still yields its brackets, with no element name
    // before them.
    const Case cases[] = {
        { "Z", "boolean" }, { "B", "byte" }, { "C", "char" }, { "S", "short" }, { "I", "int" }, { "J", "long" },
        { "F", "float" }, { "D", "double" }, { "V", "void" }, { "Ljava/lang/String;", "java.lang.String" },
        { "[[I", "int[][]" }, { "[Ljava/util/List;", "java.util.List[]" }, { "Ljava/lang/String", "" },
        { "[", "[]" }, { "X", "" }, { "", "" }, { "II", "" },
        // A hidden class keeps the "/" before its suffix, as Class.getName gives it.
        { "Lfoo/Bar$$Lambda$14.0x0000000800c03000;", "foo.Bar$$Lambda$14/0x0000000800c03000" },
    };
    for (auto& c : cases)
        EXPECT_EQ (JniTypeSignatureToJavaName (c.signature), c.name) << c.signature;
}

TEST (JavaSignatureText, MethodReturnTypesAndClassNames)
{
    EXPECT_EQ (JniMethodReturnTypeToJavaName ("(ILjava/lang/String;)V"), "void");
    EXPECT_EQ (JniMethodReturnTypeToJavaName ("()[Lombrix/core/Jack;"), "ombrix.core.Jack[]");
    // The return type is what follows the ')'. With nothing after it, or with no parentheses at
    // all, the name is empty.
    EXPECT_EQ (JniMethodReturnTypeToJavaName ("(I)"), "");
    EXPECT_EQ (JniMethodReturnTypeToJavaName ("I"), "");

    EXPECT_EQ (JniSignatureToClassName ("Lombrix/core/OmbrixKnob;"), "ombrix.core.OmbrixKnob");
    EXPECT_EQ (JniSignatureToClassName ("ombrix/core/OmbrixKnob"), "ombrix.core.OmbrixKnob");
    // Only a leading 'L' and trailing semicolons are taken off, so an array keeps its "[L". The
    // way back, below, adds the 'L' but no ';'.
    EXPECT_EQ (JniSignatureToClassName ("[Ljava/lang/String;"), "[Ljava.lang.String");
    EXPECT_EQ (JniSignatureToClassName ("LFoo;;"), "Foo");
    EXPECT_EQ (JavaClassNameToSignature ("ombrix.core.Jack"), "Lombrix/core/Jack");
}

TEST (JavaSignatureText, TabColumns)
{
    const juce::String line ("a\tb");
    struct Case { int index; int column; };
    // Inside the line a tab runs to the next multiple of 4, which puts 'b' at column 4. From the
    // end on, the tab counts as a full 4: 1 + 4 + 1 = 6 for index 3, and index 10 lies 7 further,
    // at 13.
    for (auto c : { Case { 0, 0 }, Case { 1, 1 }, Case { 2, 4 }, Case { 3, 6 }, Case { 10, 13 } })
        EXPECT_EQ (IndexToColumn (c.index, line, 4), c.column) << c.index;
    EXPECT_EQ (IndexToColumn (2, "\t\tx", 4), 8);
    EXPECT_EQ (ExpandedTabLength ("a\tb\t", 4), 10);
    EXPECT_EQ (ExpandedTabLength ("", 4), 0);
}
