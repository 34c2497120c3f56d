#pragma once

#include "platform/JuceIncludes.h"
#include <functional>

// A page opened in a child of the test program, with a stand-in for the
// desktop's opener first on the child's search path: what each start of the
// opener was handed and inherited, and what the child kept of it.
namespace OpenerTrial
{
    // One start of the stand-in: the address it was given, the targets of
    // its descriptors past the standard three, its mask of ignored signals
    // (as /proc shows it).
    struct TStart
    {
        juce::String address;
        juce::StringArray descriptors;
        juce::String ignoredSignals;
    };

    struct TResult
    {
        // Every start that was expected came within 10 s.
        bool allStarted = false;
        juce::Array<TStart> starts;
        // What the child held when it asked: a pipe's two ends, a listening
        // socket on loopback and an open file.
        juce::StringArray held;
        // The child's ended and never collected children, counted once every
        // opener and every child the child started had ended.
        int defunctChildren = -1;
    };

    // Forks a child that holds a pipe, a listening socket and an open file,
    // ignores SIGPIPE (as the program does once the debugger's pipe is used),
    // runs the action and waits for the given number of starts; this process
    // waits for the child's end. Only the action runs in the child that the
    // test wants to see; the rest is the stand-in's record.
    TResult Run (int expectedStarts, const std::function<void()>& action);

    // The mask of a process that ignores no signal.
    constexpr const char* noIgnoredSignals = "0000000000000000";
}
