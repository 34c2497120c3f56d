#pragma once

#include "debugger/CJavaVariable.h"

// One entry of a method's line table.
struct TLineInfo
{
    juce::int64 lineCodeIndex = 0;
    int lineNumber = 0;
};

// One method as the virtual machine lists it for its class.
struct TMethodInfo
{
    TJdwpID methodID = 0;
    juce::String methodName;
    juce::String jniSignature;
    int flags = 0;

    // Tree form "TMethodInfo": "methodName", "jniSignature", "flags"; the id is
    // not written and reading leaves it as it is.
    void WriteToValueTree (juce::ValueTree& tree) const;
    void ReadFromValueTree (const juce::ValueTree& tree);
};

// A method's line table.
struct TMethodLineNumberInfo
{
    juce::int64 lowestValidCodeIndex = 0;
    juce::int64 highestValidCodeIndex = 0;
    juce::Array<TLineInfo> lines;

    // Tree form "TMethodLineNumberInfo": both code indexes, then one
    // "TLineInfo" child per entry. Reading replaces the entries and skips
    // children of other types.
    void WriteToValueTree (juce::ValueTree& tree) const;
    void ReadFromValueTree (const juce::ValueTree& tree);
};

// A method's local variables, arguments first.
struct TVariableList
{
    TVariableList() = default;
    TVariableList (const TVariableList& other) { *this = other; }
    // Deep: the variables are copied, the old ones deleted first.
    TVariableList& operator= (const TVariableList& other);

    // Deletes every variable, front to back, and empties the list.
    void DeleteAll();

    // Frame words the arguments take (the receiver included; a long or double
    // takes two).
    int wordsInFrameUsedByArguments = 0;
    juce::OwnedArray<CJavaVariable> variables;     // entries may be null

    // Tree form "TMemberVariables": the word count, then one "CJavaVariable"
    // child per present variable. Reading replaces the variables and skips
    // children of other types.
    void WriteToValueTree (juce::ValueTree& tree) const;
    void ReadFromValueTree (const juce::ValueTree& tree);
};

// Everything the debugger knows of one method of a class.
class TMethodEntry
{
public:
    TMethodEntry() = default;
    TMethodEntry (const TMethodEntry& other) { *this = other; }
    // Deep: the line entries and variables are copied, not shared.
    TMethodEntry& operator= (const TMethodEntry& other);

    // Tree form (the tree's type is the caller's): property "signature", then
    // the children "TMethodInfo", "TMethodLineNumberInfo" and
    // "TMemberVariables". Reading takes each child by its type and ignores
    // others; the method id stays 0.
    void WriteToValueTree (juce::ValueTree& tree) const;
    void ReadFromValueTree (const juce::ValueTree& tree);

    // The method as a call tooltip shows it: the `signature` text when there
    // is one, else the return type, the name and the arguments with their
    // types, read from the local variables. Call with the debugger's lock held
    // when the record belongs to the debugger's tables.
    juce::String GetDisplayText() const;

    TMethodInfo methodInfo;
    TMethodLineNumberInfo lineNumberInfo;
    TVariableList localVariables;
    juce::String signature;

private:
    JUCE_LEAK_DETECTOR (TMethodEntry)
};

// One class of the debugger's class cache: a class loaded in the debugged
// virtual machine, or a library class read from the browse-info file (id 0).
class TClassDebugInfo
{
public:
    TClassDebugInfo() = default;

    // Deletes the method records and the member variables; the signature and
    // the id stay.
    void Clear();

    juce::String signature;                            // JNI class signature, "Ljava/lang/String;"
    TJdwpID classID = 0;                               // reference-type id, 0 when not loaded
    juce::OwnedArray<CJavaVariable> memberVariables;   // entries may be null
    juce::OwnedArray<TMethodEntry> methods;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TClassDebugInfo)
};
