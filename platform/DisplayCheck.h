#pragma once

#include "platform/JuceIncludes.h"

// Every program of the system that opens windows looks for its X display
// first, before its look and feel, its fonts or its virtual machine: without
// one the framework's window code fails deep inside the windowing library
// (a crash in the look and feel, a crash report of the JVM beside it), where
// the user learns nothing of what is missing.
namespace DisplayCheck
{
    // The status a program ends with when it finds no display (the system's
    // "service unavailable" status, distinct from a failure of its own work).
    constexpr int noDisplayExitStatus = 69;

    // How long a display may take to answer the opening of a connection.
    constexpr int displayAnswerLimitMs = 5000;

    // Empty when the display that DISPLAY names can be opened; otherwise why
    // not, in words ("DISPLAY is not set", the display that could not be
    // opened, or one that did not answer within the limit).
    juce::String FindDisplayProblem();

    // The lines a program prints on its standard error when it has no
    // display: what it needs, why it has none, and `advice` (how to give it
    // one), each line ending with a line break.
    juce::String DescribeMissingDisplay (const juce::String& program, const juce::String& problem,
                                         const juce::String& advice);

    // The check as a program's first step: nothing when the display can be
    // opened; otherwise the description goes to the standard error stream
    // and the result is false. `program` is the program's own path or name.
    bool RequireDisplay (const juce::String& program, const juce::String& advice);

    // The advice of the designer and its test client.
    juce::String DesignerAdvice();
    // The advice of the test and benchmark programs.
    juce::String TestProgramAdvice();
}
