/*
 * Converts between JNI signatures and dotted Java names, and works out how wide text is once its
 * tabs are expanded. The method-signature conversion cuts out the return type and passes it to the
 * type conversion, which calls itself for array elements. The functions work on their arguments
 * alone and keep no changing state.
 */
#include "ui/helpers/JavaSignatureText.h"

juce::String JniTypeSignatureToJavaName (const juce::String& signature)
{
    struct Primitive { const char* code; const char* name; };
    static const Primitive primitives[] = {
        { "Z", "boolean" }, { "B", "byte" }, { "C", "char" }, { "S", "short" }, { "I", "int" },
        { "J", "long" }, { "F", "float" }, { "D", "double" }, { "V", "void" },
    };
    // The whole signature must equal the code, so "I" gives "int" but "II" matches nothing here.
    for (auto& p : primitives)
        if (signature == p.code)
            return p.name;

    if (signature.startsWithChar ('L') && signature.endsWithChar (';'))
    {
        const auto internal = signature.substring (1).dropLastCharacters (1);
        // A hidden class (a lambda's) is named "N/suffix", which its signature
        // writes "N.suffix"; the "/" stays in its name.
        const int hidden = internal.lastIndexOfChar ('.');
        // The last dot is looked for before slashes become dots, otherwise it could not be told
        // from a package separator: "Lp/A.0x1;" gives "p.A/0x1".
        if (hidden >= 0)
            return internal.substring (0, hidden).replaceCharacter ('/', '.') + "/" + internal.substring (hidden + 1);
        return internal.replaceCharacter ('/', '.');
    }

    // Each call takes off one bracket and appends one pair: "[[I" goes through "[I" to "I", and
    // "int" comes back as "int[][]".
    if (signature.startsWithChar ('['))
        return JniTypeSignatureToJavaName (signature.substring (1)) + "[]";

    return {};
}

juce::String JniMethodReturnTypeToJavaName (const juce::String& signature)
{
    // Parameters end at the first ')': "(I)V" leaves "V", which becomes "void".
    auto close = signature.indexOfChar (')');
    if (close < 0)
        return {};
    auto returnType = signature.substring (close + 1);
    return returnType.isEmpty() ? juce::String() : JniTypeSignatureToJavaName (returnType);
}

juce::String JniSignatureToClassName (const juce::String& signature)
{
    auto name = signature;
    while (name.endsWithChar (';'))
        name = name.dropLastCharacters (1);
    if (name.startsWithChar ('L'))
        name = name.substring (1);
    return name.replaceCharacter ('/', '.');
}

juce::String JavaClassNameToSignature (const juce::String& className)
{
    return "L" + className.replaceCharacter ('.', '/');
}

int IndexToColumn (int index, const juce::String& line, int tabSize)
{
    if (index < line.length())
    {
        // A tab advances to the next multiple of tabSize: at column 5 with a size of 4 it adds 4 -
        // 1 = 3 and lands on 8. A tabSize of zero or less counts a tab as one column, which also
        // avoids a division by zero. A negative index gives 0.
        int column = 0;
        auto p = line.getCharPointer();
        for (int i = 0; i < index; ++i)
        {
            auto c = p.getAndAdvance();
            if (c == '\t' && tabSize > 0)
                column += tabSize - column % tabSize;
            else
                ++column;
        }
        return column;
    }

    int tabs = 0;
    for (auto p = line.getCharPointer(); ! p.isEmpty();)
        if (p.getAndAdvance() == '\t')
            ++tabs;
    return index + tabs * (tabSize - 1);
}

int ExpandedTabLength (const juce::String& text, int tabSize)
{
    int tabs = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        if (p.getAndAdvance() == '\t')
            ++tabs;
    // The length already counts each tab once, so only tabSize - 1 is added: "a", tab, "b" with a
    // size of 4 gives 3 + 3 = 6.
    return text.length() + tabs * (tabSize - 1);
}
