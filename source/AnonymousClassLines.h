#pragma once

#include "platform/JuceIncludes.h"
#include "debugger/ClassFileLines.h"

class CodeEditorLine;

// Where a source line lies inside the body of an anonymous class
// (`new Runnable() { … }`), and which class the compiler made for that body.
namespace AnonymousClassLines
{
    // The body's braces, as 0-based document lines.
    struct TBody
    {
        int openLine = -1;
        int closeLine = -1;
    };

    // Every anonymous class body of the token lines, in the order they close.
    juce::Array<TBody> FindBodies (const juce::OwnedArray<CodeEditorLine>& tokenLines);

    // The innermost of the bodies in whose inside `line` lies (after the line
    // of its "{" and before that of its "}"). Lines that hold the "new" or
    // the closing brace run code of the class around the body, and do not
    // count. False when the line lies in no such body.
    bool FindBodyAt (const juce::Array<TBody>& bodies, int line, TBody& body);

    // Of the built classes nested in `topLevel` (internal name,
    // "com/example/Outer") that are anonymous or local (their last name part
    // starts with a digit), the one whose code lies within the body's lines
    // and that is nested least deeply: the body's own class, not those of
    // bodies inside it. Its internal name, or empty when the built classes
    // show none.
    juce::String ChooseClassOfBody (const juce::Array<TClassFileLines>& classes, const juce::String& topLevel,
                                    const TBody& body);
}
