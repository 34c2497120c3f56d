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

// The classes of one package of the test program's Java fixtures, by JAR
// entry name ("package/Name.class"); empty when the package has none. The
// build compiles every .java file below the program's java/ folder against
// ombrix.jar, in one javac run, into test-java/<program>/ beside the program.
std::map<juce::String, juce::MemoryBlock> FixtureClasses (const juce::String& package);
// A JAR image in memory of the given entries (name -> bytes).
std::shared_ptr<juce::MemoryBlock> MakeJar (const std::map<juce::String, juce::MemoryBlock>& entries);
// Every .class file below a folder, by entry name ("a/b/C.class").
std::map<juce::String, juce::MemoryBlock> ClassFilesIn (const juce::File& folder);

// Runs a program with a time limit; answers its exit code (-1 on timeout)
// and its output.
int RunProcess (const juce::StringArray& command, juce::String& output, int timeoutMs = 60000);

// The method of an object's class, or null.
jmethodID Method (JavaEngine& engine, jobject object, const char* name, const char* signature);
}
