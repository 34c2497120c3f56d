#pragma once

#include "runtime/rack/JavaModule.h"
#include "runtime/engine/OmbrixObjects.h"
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

// Packs the compiled class (its path below the classes folder, without
// ".class") with the JDK's jar tool, writes a module file of the panel size
// around the JAR and loads it in the probe's own process. The probe's run;
// a failure before the probe is reported in its output.
inline TToolRun PackAndProbe (const juce::File& classes, const juce::String& classPath, const juce::File& moduleFile,
                              int width, int height)
{
    const auto jarFile = moduleFile.withFileExtension ("jar");
    // The class with its nested classes (an enum switch in Notify makes one),
    // as the build's jar step packs them.
    juce::StringArray command { JdkTool ("jar"), "cf", jarFile.getFullPathName(), "-C", classes.getFullPathName(),
                                classPath + ".class" };
    const auto classFile = classes.getChildFile (classPath + ".class");
    for (auto& nested : classFile.getParentDirectory().findChildFiles (juce::File::findFiles, false,
                                                                       classFile.getFileNameWithoutExtension() + "$*.class"))
        command.addArray ({ "-C", classes.getFullPathName(), nested.getRelativePathFrom (classes) });
    auto jar = RunTool (command);
    juce::MemoryBlock jarBytes;
    if (jar.exitCode != 0 || ! jarFile.loadFileAsData (jarBytes))
    {
        jar.output = "jar failed: " + jar.output;
        return jar;
    }

    {
        OmbrixObjects record;
        TSavedModuleWriter writer (&record, classPath, jarBytes);
        writer.setSize (width, height);
        if (! writer.SaveToTree (moduleFile.getFullPathName(), false))
            return { true, -1, "the module file was not written" };
    }
    return RunTool ({ TRELLANE_MODULE_FILE_PROBE, moduleFile.getFullPathName() }, 120000);
}
}
