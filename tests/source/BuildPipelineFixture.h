#pragma once

#include "services/CEmptyGlobalsServer.h"
#include "source/CBuildPipeline.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"
#include "platform/TranslationTable.h"
#include <gtest/gtest.h>

// The services a build reads: the module's names, the folders, the JDK
// setting, the background mark, the output pane and the extra JAR files
// (plain files copied into the compile folder, as the module writes them).
class TBuildServer : public CEmptyGlobalsServer
{
public:
    juce::String tempFolder;
    juce::String className = "MyModule";
    juce::String packageName = "com.mycompany.newmodule";
    juce::String jdkFolder;
    bool backgroundMark = false;
    bool autoComplete = false;
    bool warnings = false;
    bool verbose = false;
    int backgroundEnds = 0;
    juce::StringArray posted, added;
    juce::Array<juce::File> extraJars;

    juce::String GetTempFolder() override { return tempFolder; }
    juce::String GetModuleClassName() override { return className; }
    juce::String GetModulePackageName() override { return packageName; }
    juce::String GetJdkFolder() override { return jdkFolder; }
    juce::String GetCommonDataFolder() override { return TestSupport::GetBuiltCommonData().getFullPathName(); }
    bool GetShowCompilerWarnings() override { return warnings; }
    bool GetShowVerboseCompilerOutput() override { return verbose; }
    bool IsBackgroundBuild() override { return backgroundMark; }
    void SetBackgroundBuild (bool isBackground) override { backgroundMark = isBackground; }
    void StartBackgroundBuild (bool) override { backgroundMark = false; ++backgroundEnds; }
    void PostOutputPaneMessage (const juce::String& text) override { posted.add (text); }
    void AddOutputText (const juce::String& text) override { added.add (text); }
    bool GetAutoComplete() override { return autoComplete; }
    int GetNumExtraJarFiles() override { return extraJars.size(); }
    juce::String WriteExtraFileToTemp (int index, const juce::String& folder) override
    {
        auto target = juce::File (folder).getChildFile (extraJars[index].getFileName());
        return extraJars[index].copyFileTo (target) ? target.getFullPathName() : juce::String();
    }
};

// The pane's side: the texts to compile, and every notification in order.
class TBuildHost : public CBuildPipeline::Host
{
public:
    juce::String source;
    juce::Array<TExtraSource> extras;
    juce::StringArray events;      // "start", "end 1 <jar>", "end 0 "
    juce::StringArray output;
    juce::StringArray alerts;
    int starts = 0, ends = 0, browseInfoStarts = 0;

    juce::String GetBuildSourceText() override { return source; }
    juce::Array<TExtraSource> GetBuildExtraSources() override { return extras; }
    void BuildCompileStarting() override { ++starts; events.add ("start"); }
    void BuildFinished (bool success, const juce::String& jarPath) override
    {
        ++ends;
        events.add ("end " + juce::String (success ? 1 : 0) + " " + jarPath);
    }
    void BuildOutput (const juce::String& text) override { output.add (text); }
    void StartBrowseInfoLoading() override { ++browseInfoStarts; }
    void ShowBuildAlert (int icon, const juce::String& title, const juce::String&) override
    {
        alerts.add (juce::String (icon) + " " + title);
    }
};

// A JDK stand-in: a bin folder whose javac and jar are shell scripts.
inline juce::File MakeToolScript (const juce::File& file, const juce::String& body, bool executable = true)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("#!/bin/sh\n" + body + "\n", false, false, "\n");
    file.setExecutePermission (executable);
    return file;
}

// The events of one build that started and ended.
inline juce::StringArray StartAndEnd (const juce::String& end)
{
    juce::StringArray events;
    events.add ("start");
    events.add (end);
    return events;
}

inline juce::File TestJdkHome() { return juce::File (TRELLANE_TEST_JDK_HOME); }

// A module source whose line 12 is the only line that a test breaks.
inline juce::String ModuleSourceText (const juce::String& line12 = "        int value = 1;")
{
    juce::StringArray lines {
        "package com.mycompany.newmodule;",
        "",
        "import java.util.ArrayList;",
        "",
        "public class MyModule",
        "{",
        "    private ArrayList<String> names = new ArrayList<>();",
        "",
        "    public MyModule()",
        "    {",
        "        names.add (\"a\");",
        line12,
        "    }",
        "",
        "    public int Count() { return names.size() + Helper.Twice (1); }",
        "}",
    };
    return lines.joinIntoString ("\n") + "\n";
}

class BuildPipelineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The shipped English texts, as the designer shows them.
        TranslationTable::SetCurrent (std::make_shared<const TranslationTable> (
            TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane/english.tqs").loadFileAsString()));
        root = TestSupport::GetTestRoot().getChildFile ("builds").getNonexistentChildFile ("case", "");
        auto temp = root.getChildFile ("tmp").getChildFile ("OmbrixTrellane");
        temp.createDirectory();
        server.tempFolder = temp.getFullPathName();
        server.jdkFolder = TestJdkHome().getFullPathName();
        server.javacVersion = "17.0.1";
        host.source = ModuleSourceText();
        host.extras.add ({ "Helper.java", "package com.mycompany.newmodule;\nclass Helper { static int Twice (int x) { return 2 * x; } }\n" });
    }

    void TearDown() override { TranslationTable::SetCurrent (nullptr); }

    // Runs the message loop until every build started has ended and nothing is queued.
    bool WaitForBuilds (int timeoutMs = 120000)
    {
        return TestSupport::PumpUntil ([this] { return ! pipeline.IsBusy(); }, timeoutMs);
    }

    juce::File CompileFolder() const { return juce::File (server.tempFolder).getChildFile (server.className); }

    juce::ScopedJuceInitialiser_GUI framework;
    juce::File root;
    TBuildServer server;
    TBuildHost host;
    CBuildPipeline pipeline { host, &server };
};
