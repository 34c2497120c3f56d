#pragma once

#include "platform/JuceIncludes.h"

// What a compiled class says of its place in the source: its name and the
// source lines its methods' line tables name. Read from the class files the
// module's own build wrote, so that a breakpoint can go to the class the
// compiler made for a body that has no name in the source.
struct TClassFileLines
{
    juce::String className;   // internal form, "com/example/Outer$1"
    juce::Array<int> lines;   // 1-based, ascending, each once
};

// Reads a class file's name and line tables. False, with `out` empty, for
// anything that is not a whole class file as the virtual machine reads one
// (every count and length is held to the bytes there are).
bool ReadClassFileLines (const void* data, size_t size, TClassFileLines& out);

// Every class file below `root`, its package folders included, each read
// with ReadClassFileLines; files that do not read, and files larger than a
// class file can be, are left out. At most `maxFiles` files are read, and
// links are not followed.
juce::Array<TClassFileLines> ReadClassLinesBelow (const juce::File& root, int maxFiles = 4096);
