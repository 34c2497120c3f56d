#pragma once

#include "platform/JuceIncludes.h"

// Text conversions shared by the debugger views, the Java engine's class
// inspection and the code editor.

// A JNI type signature ("I", "Ljava/lang/String;", "[[I") as written in Java
// source ("int", "java.lang.String", "int[][]"); empty when not understood.
juce::String JniTypeSignatureToJavaName (const juce::String& signature);

// The Java name of a JNI method signature's return type; empty when none.
juce::String JniMethodReturnTypeToJavaName (const juce::String& signature);

// A JNI class signature or internal class name as a dotted class name; array
// signatures keep their brackets and letters.
juce::String JniSignatureToClassName (const juce::String& signature);

// "L" followed by the dotted name with '.' turned into '/' (no closing ';').
juce::String JavaClassNameToSignature (const juce::String& className);

// The visual column of a character index in a line whose tabs are tabSize wide.
int IndexToColumn (int index, const juce::String& line, int tabSize);

// The text's length with each tab counted as tabSize characters.
int ExpandedTabLength (const juce::String& text, int tabSize);
