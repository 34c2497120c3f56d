/*
 * Saves modules with different numbers of knobs as projects, opens each again and compiles the
 * source that the reopened module shows. The loop gathers one source file per count, and a single
 * javac run then compiles them all into a shared classes folder. javap checks how the control
 * setup is split into methods, and the largest module is packed and loaded in a process of its
 * own. A failed save, load or compile ends the test, because the later steps need its result.
 */
#include "ModuleFileTools.h"
#include "ProjectFileFixture.h"
#include "runtime/engine/OmbrixObjects.h"

using namespace ModuleTests;
using namespace ProjectTests;

using namespace ModuleFileTools;

TEST (SavedModuleCompile, ModulesSavedAndReopenedCompileAndTheLargestLoadsInAJvm)
{
    const auto folder = TestSupport::GetTestRoot().getChildFile ("saved-compile");
    // Removes classes of an earlier run, which could otherwise satisfy the class file checks
    // below.
    folder.deleteRecursively();
    const auto classes = folder.getChildFile ("classes");
    classes.createDirectory();
    const auto temp = folder.getChildFile ("temp");

    // The counts lie on both sides of two limits: 0 and 1 decide whether InitializeControls
    // exists, 75 and 76 whether InitializeControls2 is needed.
    const int counts[] = { 0, 1, 75, 76 };
    juce::StringArray command { JdkTool ("javac"), "-encoding", "UTF-8", "--release", "17", "-Xlint:none", "-cp",
                                TestSupport::GetBuiltCommonData().getChildFile ("Ombrix/ombrix.jar").getFullPathName(),
                                "-d", classes.getFullPathName() };
    for (int count : counts)
    {
        SCOPED_TRACE (count);
        const auto className = "Controls" + juce::String (count);
        const auto project = folder.getChildFile (className + ".obxm");
        {
            // This document ends with the block, so the reopened one has to get its controls and
            // code from the project file.
            TProjectDocument doc (temp);
            doc.module->GetModuleTree().setProperty (ModuleKeys::className, className, nullptr);
            doc.module->GetModuleTree().setProperty (ModuleKeys::packageName, "com.example.saved", nullptr);
            for (int i = 0; i < count; ++i)
                ASSERT_NE (doc.AddKnob ({ (i * 7) % 120, (i * 13) % 300 }), nullptr);
            doc.module->RegenerateSourceKeepingUserCode (nullptr, nullptr, false);
            // Counts 0 and 76 are saved at level 0, counts 1 and 75 at level 6, so both settings
            // go through a save and a reopen.
            doc.services.compressionLevel = count % 2 == 0 ? 0 : 6;
            ASSERT_TRUE (doc.module->SaveProjectFile (project, false)) << doc.module->GetLastProjectFileError();
        }

        TProjectDocument reopened (temp);
        ASSERT_TRUE (reopened.module->LoadFromProjectFile (project)) << reopened.module->GetLastProjectFileError();
        EXPECT_EQ (reopened.module->GetControls().size(), count);
        const auto source = folder.getChildFile ("src/com/example/saved/" + className + ".java");
        source.getParentDirectory().createDirectory();
        ASSERT_TRUE (source.replaceWithText (reopened.Text()));
        command.add (source.getFullPathName());
    }

    const auto javac = RunTool (command);
    ASSERT_TRUE (javac.finished);
    ASSERT_EQ (javac.exitCode, 0) << javac.output;

    for (int count : counts)
    {
        const auto classFile = classes.getChildFile ("com/example/saved/Controls" + juce::String (count) + ".class");
        ASSERT_TRUE (classFile.existsAsFile()) << count;
        const auto javap = RunTool ({ JdkTool ("javap"), "-p", classFile.getFullPathName() });
        // The opening parenthesis keeps this search from matching InitializeControls2, and -p
        // makes javap list private methods too.
        EXPECT_EQ (javap.output.contains ("InitializeControls("), count > 0) << javap.output;
        EXPECT_EQ (javap.output.contains ("InitializeControls2("), count > 75) << javap.output;
    }

    // The largest, packed by the JDK's jar tool into a module file, loads in
    // a process of its own and makes its 76 controls.
    const auto probe = PackAndProbe (classes, "com/example/saved/Controls76", folder.getChildFile ("Controls76.module"), 144, 360);
    ASSERT_TRUE (probe.finished) << probe.output;
    EXPECT_TRUE (probe.output.contains ("LOADED=1 CONTROLS=76")) << probe.output;
}
