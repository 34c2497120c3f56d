#pragma once

#include "debugger/JdwpID.h"

// A place where the debugged program stands: a JDWP Location (type tag, class,
// method, code index) and the thread that stands there. A location that was
// never filled has code index -1 and type tag 1.
struct TDebugLocation
{
    juce::int64 codeIndex = -1;
    TJdwpID classID = 0;
    TJdwpID methodID = 0;
    TJdwpID threadID = 0;
    juce::uint8 typeTag = 1;   // 1 class, 2 interface, 3 array

    void Reset() noexcept { *this = {}; }
};

// One frame of a thread's call stack.
struct TStackFrame
{
    TDebugLocation location;
    TJdwpID frameID = 0;
    juce::Uuid id;
    juce::String locationText;
};

// A thread's call stack, innermost frame first. Copies are deep.
struct TCallStack
{
    TCallStack() = default;
    TCallStack (const TCallStack& other) { *this = other; }
    TCallStack& operator= (const TCallStack& other)
    {
        if (this != &other)
        {
            frames.clear();
            for (auto* frame : other.frames)
                if (frame != nullptr)
                    frames.add (new TStackFrame (*frame));
            threadID = other.threadID;
            bValid = other.bValid;
        }
        return *this;
    }

    void Clear()
    {
        frames.clear();
        bValid = false;
    }

    juce::OwnedArray<TStackFrame> frames;   // entries may be null
    bool bValid = false;                     // a reply has been decoded into it
    TJdwpID threadID = 0;                    // the thread whose stack it is
};
