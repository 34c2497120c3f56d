#pragma once

#include "runtime/controls/rack/JavaModule.h"
#include <gtest/gtest.h>

// The JDK's tools and the module file writer that tests of generated module
// classes use: javac, jar and javap with time limits, and a module file
// written around a JAR as the designer writes the JAR it built.
namespace ModuleFileTools
{
struct TToolRun
{
    bool finished = false;
    int exitCode = -1;
    juce::String output;
};

inline TToolRun RunTool (const juce::StringArray& command, int timeoutMs = 180000)
{
    TToolRun run;
    juce::ChildProcess process;
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        run.output = "could not start " + command[0];
        return run;
    }
    run.output = process.readAllProcessOutput();
    run.finished = process.waitForProcessToFinish (timeoutMs);
    if (! run.finished)
        process.kill();
    run.exitCode = (int) process.getExitCode();
    return run;
}

inline juce::String JdkTool (const char* name)
{
    return juce::String (TRELLANE_TEST_JDK_HOME) + "/bin/" + name;
}

class TSavedModuleWriter : public JavaModule
{
public:
    TSavedModuleWriter (OmbrixObjects* record, const juce::String& classPath, const juce::MemoryBlock& jar)
        : JavaModule (record, false), path (classPath), jarBytes (jar)
    {
    }

    int GetNumJarFiles() override { return 1; }
    bool GetJarFileData (int, juce::ValueTree& tree, const juce::Identifier& property) override
    {
        tree.setProperty (property, jarBytes, nullptr);
        return true;
    }
    juce::String GetModuleClassName() override { return path; }

private:
    juce::String path;
    juce::MemoryBlock jarBytes;
};
}
