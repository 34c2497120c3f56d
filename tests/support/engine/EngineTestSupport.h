#pragma once
#include "engine_probe/JvmInspection.h"
#include <map>

namespace EngineTestSupport
{
// The process's engine, started on first use with the capturing logger
// installed before it, so that its start-up lines are kept.
JavaEngine& Engine();
JvmInspection::CapturingLogger& Logger();
// The lines the engine's start-up logged.
juce::StringArray StartupLines();

// Compiles Java sources (class path -> source text) against ombrix.jar with
// the real javac into a new folder; answers the folder of the classes, or an
// invalid file after a failed compile (the compiler's output in `output`).
juce::File CompileJava (const std::map<juce::String, juce::String>& sources, juce::String& output);
// A JAR image in memory of the given entries (name -> bytes).
std::shared_ptr<juce::MemoryBlock> MakeJar (const std::map<juce::String, juce::MemoryBlock>& entries);
// Every .class file below a folder, by entry name ("a/b/C.class").
std::map<juce::String, juce::MemoryBlock> ClassFilesIn (const juce::File& folder);

// Runs a program with a time limit; answers its exit code (-1 on timeout)
// and its output.
int RunProcess (const juce::StringArray& command, juce::String& output, int timeoutMs = 60000);
}
