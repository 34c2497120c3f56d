#pragma once

#include "platform/JuceIncludes.h"

// What the JDK's class-file disassembler lists of compiled classes: their
// binary names, fields and methods with parameter types and the source lines
// of their code. The parser's outline is checked against it.
struct TJavapMember
{
    juce::String declaration;          // as listed, without the ";"
    juce::String name;                 // simple name; "static {}" for a static initialiser
    bool isMethod = false;
    bool isConstructor = false;
    juce::StringArray parameterTypes;  // in the form NormaliseJavaType gives
    juce::Array<int> lines;            // 1-based source lines of the code, none without code
};

struct TJavapClass
{
    juce::String binaryName;           // without the package: "A", "A$B", "A$1L", "A$1"
    juce::String sourceFile;           // "A.java"
    juce::String header;               // the declaration line as listed
    juce::Array<TJavapMember> fields;
    juce::Array<TJavapMember> methods;

    // The simple name the source gives the class: after the last "$" and
    // the digits a local class's number puts before it.
    juce::String SourceName() const;
    bool IsAnonymous() const;
};

// A type as written in source or as listed: blanks removed, and every dotted
// or nested name cut to its last part ("java.util.Map<java.lang.String, A$B>"
// gives "Map<String,B>").
juce::String NormaliseJavaType (const juce::String& type);

// Reads the disassembler's listing (private members and line tables).
juce::Array<TJavapClass> ParseJavapListing (const juce::String& listing);

// Runs the disassembler of the JDK at jdkHome over the class files, with a
// time limit; false with a reason when it cannot be run or fails.
bool RunJavap (const juce::File& jdkHome, const juce::Array<juce::File>& classFiles,
               juce::Array<TJavapClass>& classes, juce::String& error);
