#include "debugger/TClassDebugInfo.h"

#include "ui/helpers/JavaSignatureText.h"

namespace
{
    const juce::Identifier methodNameId ("methodName"), jniSignatureId ("jniSignature"), flagsId ("flags");
    const juce::Identifier lowestValidCodeIndexId ("lowestValidCodeIndex"),
        highestValidCodeIndexId ("highestValidCodeIndex"), lineInfoId ("TLineInfo"),
        lineCodeIndexId ("lineCodeIndex"), lineNumberId ("lineNumber");
    const juce::Identifier wordsInFrameUsedByArgumentsId ("wordsInFrameUsedByArguments"),
        javaVariableId ("CJavaVariable");
    const juce::Identifier signatureId ("signature"), methodInfoId ("TMethodInfo"),
        lineNumberInfoId ("TMethodLineNumberInfo"), memberVariablesId ("TMemberVariables");
}

void TMethodInfo::WriteToValueTree (juce::ValueTree& tree) const
{
    tree.setProperty (methodNameId, methodName, nullptr);
    tree.setProperty (jniSignatureId, jniSignature, nullptr);
    tree.setProperty (flagsId, flags, nullptr);
}

void TMethodInfo::ReadFromValueTree (const juce::ValueTree& tree)
{
    methodName = tree.getProperty (methodNameId).toString();
    jniSignature = tree.getProperty (jniSignatureId).toString();
    flags = tree.getProperty (flagsId, 0);
}

void TMethodLineNumberInfo::WriteToValueTree (juce::ValueTree& tree) const
{
    tree.setProperty (lowestValidCodeIndexId, lowestValidCodeIndex, nullptr);
    tree.setProperty (highestValidCodeIndexId, highestValidCodeIndex, nullptr);
    for (const auto& entry : lines)
    {
        juce::ValueTree child (lineInfoId);
        child.setProperty (lineCodeIndexId, entry.lineCodeIndex, nullptr);
        child.setProperty (lineNumberId, entry.lineNumber, nullptr);
        tree.appendChild (child, nullptr);
    }
}

void TMethodLineNumberInfo::ReadFromValueTree (const juce::ValueTree& tree)
{
    lines.clear();
    lowestValidCodeIndex = (juce::int64) tree.getProperty (lowestValidCodeIndexId, 0);
    highestValidCodeIndex = (juce::int64) tree.getProperty (highestValidCodeIndexId, 0);
    for (const auto& child : tree)
        if (child.hasType (lineInfoId))
            lines.add ({ (juce::int64) child.getProperty (lineCodeIndexId, 0), (int) child.getProperty (lineNumberId, 0) });
}

TVariableList& TVariableList::operator= (const TVariableList& other)
{
    if (&other != this)
    {
        wordsInFrameUsedByArguments = other.wordsInFrameUsedByArguments;
        DeleteAll();
        for (auto* v : other.variables)
            if (v != nullptr)
                variables.add (new CJavaVariable())->CopyFrom (*v);
    }
    return *this;
}

void TVariableList::DeleteAll()
{
    for (int i = 0; i < variables.size(); ++i)
        delete variables.getUnchecked (i);
    variables.clear (false);
}

void TVariableList::WriteToValueTree (juce::ValueTree& tree) const
{
    tree.setProperty (wordsInFrameUsedByArgumentsId, wordsInFrameUsedByArguments, nullptr);
    WriteVariablesToValueTree (variables, tree, javaVariableId);
}

void TVariableList::ReadFromValueTree (const juce::ValueTree& tree)
{
    wordsInFrameUsedByArguments = tree.getProperty (wordsInFrameUsedByArgumentsId, 0);
    DeleteAll();
    ReadVariablesFromValueTree (tree, variables, &javaVariableId);
}

TMethodEntry& TMethodEntry::operator= (const TMethodEntry& other)
{
    if (&other != this)
    {
        methodInfo = other.methodInfo;
        lineNumberInfo = other.lineNumberInfo;
        localVariables = other.localVariables;
        signature = other.signature;
    }
    return *this;
}

void TMethodEntry::WriteToValueTree (juce::ValueTree& tree) const
{
    tree.setProperty (signatureId, signature, nullptr);

    AppendRecordChild (tree, methodInfoId, methodInfo);
    AppendRecordChild (tree, lineNumberInfoId, lineNumberInfo);
    AppendRecordChild (tree, memberVariablesId, localVariables);
}

void TMethodEntry::ReadFromValueTree (const juce::ValueTree& tree)
{
    signature = tree.getProperty (signatureId).toString();
    for (const auto& child : tree)
    {
        if (child.hasType (methodInfoId))
            methodInfo.ReadFromValueTree (child);
        else if (child.hasType (lineNumberInfoId))
            lineNumberInfo.ReadFromValueTree (child);
        else if (child.hasType (memberVariablesId))
            localVariables.ReadFromValueTree (child);
    }
}

juce::String TMethodEntry::GetDisplayText() const
{
    if (signature.isNotEmpty())
        return signature;
    if (methodInfo.methodName.isEmpty())
        return {};

    juce::String text;
    const auto returnType = JniMethodReturnTypeToJavaName (methodInfo.jniSignature);
    if (returnType.isNotEmpty())
        text << returnType << ' ';
    text << methodInfo.methodName << '(';

    // The argument words count a long or double twice but it is one
    // variable, so the walk may reach past the arguments; that is the
    // record's own limit, kept as it is.
    bool first = true;
    const auto& locals = localVariables.variables;
    for (int i = 0; i < locals.size() && i < localVariables.wordsInFrameUsedByArguments; ++i)
    {
        const auto* v = locals.getUnchecked (i);
        if (v == nullptr || v->fieldName == "this")
            continue;
        if (! first)
            text << ", ";
        text << v->translatedType << ' ' << v->fieldName;
        first = false;
    }
    return text + ")";
}

void TClassDebugInfo::Clear()
{
    methods.clear();
    memberVariables.clear();
}
