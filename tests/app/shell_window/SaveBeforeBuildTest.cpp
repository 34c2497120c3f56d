// The save before a build, through the build command of a designer window
// with a real compiler: what is on disk afterwards, whether the project
// still counts as changed, and that the build runs whatever the answer.

#include "app/shell_window/ProjectWindowFixture.h"
#include "designer/module/ModuleKeys.h"
#include "platform/SafeFileReplace.h"
#include "platform/TranslationTable.h"

namespace
{
class SaveBeforeBuildTest : public ProjectWindowTest
{
protected:
    void SetUp() override
    {
        ProjectWindowTest::SetUp();
        if (IsSkipped())
            return;
        Controller().SetJdkFolder (TRELLANE_TEST_JDK_HOME);
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return Controller().javacVersion.isNotEmpty(); }, 60000));
    }

    // F7 as the author presses it, until the compiler and jar have finished;
    // whether the build ran to its end.
    bool BuildAndWait()
    {
        auto& pipeline = Pane().GetBuildPipeline();
        if (! Controller().PerformMenuItem (CommandIds::buildCompile))
            return false;
        if (! TestSupport::PumpUntil ([&] { return ! pipeline.IsBusy(); }, 120000))
            return false;
        auto* output = Controller().GetOutputPane();
        for (int i = 0; output != nullptr && i < output->GetNumOutputRows(); ++i)
            if (output->GetOutputItemText (i) == "Jar file creation succeeded")
                return true;
        return false;
    }

    // The project file's text holds the control's name: the edit reached the disk.
    static bool FileHolds (const juce::File& project, const juce::String& name)
    {
        const auto tree = CEditableModule::ReadProjectFileTree (project);
        return tree.isValid() && Holds (tree, name);
    }

    // Searched as a tree: the project's names are not names that XML allows.
    static bool Holds (const juce::ValueTree& tree, const juce::String& name)
    {
        for (int i = 0; i < tree.getNumProperties(); ++i)
            if (tree[tree.getPropertyName (i)].toString().contains (name))
                return true;
        for (const auto& child : tree)
            if (Holds (child, name))
                return true;
        return false;
    }

    // How often the author was asked whether to save before the build.
    int Questions() const
    {
        int count = 0;
        for (const auto& title : prompts.asked)
            count += title == Translate ("compile save title") ? 1 : 0;
        return count;
    }
};
} // namespace

TEST_F (SaveBeforeBuildTest, NamedProjectsAreSavedAtOnceAndUnnamedOnesAreAskedOnce)
{
    struct TCase
    {
        const char* name;
        bool named;
        bool yes;
        bool chooserCancelled;
        bool expectFile, expectModified, expectSaved;
        int expectQuestions;
    };
    const TCase cases[] = {
        { "named, written without a question", true, false, false, true, false, true, 0 },
        { "unnamed, Yes saves through save as", false, true, false, true, false, true, 1 },
        { "unnamed, Yes but the chooser is cancelled", false, true, true, false, true, false, 1 },
        { "unnamed, No leaves the disk alone", false, false, false, false, true, false, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Controller().NewProject();
        prompts.asked.clear();
        const auto project = folder.getChildFile (juce::String (c.name).retainCharacters ("abcdefghijklmnopqrstuvwxyz") + ".obxm");
        if (c.named)
        {
            ASSERT_TRUE (Controller().SaveProjectToFile (project.getFullPathName()));
            prompts.asked.clear();
        }

        // An edit the build must not lose; its change notice arrives before
        // the author can press a key.
        auto* knob = AddKnob (30, 40);
        TestSupport::PumpUntil ([] { return false; }, 50);
        ASSERT_NE (knob, nullptr);
        const auto knobName = knob->GetVariableName();
        ASSERT_TRUE (Controller().IsProjectModified());
        ASSERT_FALSE (c.named && FileHolds (project, knobName));

        prompts.yesNoAnswer = c.yes;
        prompts.fileAnswer = c.chooserCancelled ? juce::File() : project;
        EXPECT_TRUE (BuildAndWait()) << "the build goes ahead";

        EXPECT_EQ (c.expectFile, project.existsAsFile());
        if (c.expectFile)
        {
            EXPECT_TRUE (FileHolds (project, knobName));
            EXPECT_EQ (Controller().GetProjectPath(), project.getFullPathName());
        }
        EXPECT_EQ (c.expectModified, Controller().IsProjectModified());
        EXPECT_EQ (c.expectSaved, Controller().GetRoadFlags().savedBeforeBuild);
        EXPECT_EQ (c.expectQuestions, Questions());

        // The question comes once: a second build asks nothing. A project that
        // now has its file is written again at once.
        AddKnob (80, 40);
        TestSupport::PumpUntil ([] { return false; }, 50);
        const auto second = Controller().GetModule()->GetControls().getLast()->GetVariableName();
        EXPECT_TRUE (BuildAndWait());
        EXPECT_EQ (c.expectQuestions, Questions());
        EXPECT_EQ (c.expectFile, project.existsAsFile() && FileHolds (project, second));
        EXPECT_EQ (c.expectModified, Controller().IsProjectModified());
    }

    // A new project is asked about again.
    Controller().NewProject();
    prompts.asked.clear();
    prompts.yesNoAnswer = false;
    EXPECT_TRUE (BuildAndWait());
    EXPECT_EQ (1, Questions());
}

// A project written by a designer that indents with tabs, opened by one that
// indents with blanks (or with another width, or that indents the class body
// otherwise), keeps every character of the author's text: opening changes
// nothing of it and marks nothing, and the two saves of a build (F7) leave
// the author's lines as typed in the project file, its backup, the source
// beside it and that one's backup. The generated lines are written with the
// opening designer's indentation.
TEST_F (SaveBeforeBuildTest, AnOpenedProjectKeepsTheAuthorsIndentationThroughTheSavesOfABuild)
{
    struct TCase
    {
        const char* name;
        bool savedTabs;
        int savedSize;
        bool savedIndentClass, openedIndentClass;
        const char* typed;
    };
    const TCase cases[] = {
        { "tabs, opened with blanks", true, 3, false, false, "\tint tabbed = 1;\n\t\tint twice = 2;\n" },
        { "blanks 4, opened with blanks 3", false, 4, false, false, "        int eight = 8;\n          int ten = 10;\n" },
        { "class indented, opened without", false, 3, true, false, "   int inClass = 1;\n      int deeper = 2;\n" },
        { "class not indented, opened with", false, 3, false, true, "int atMargin = 1;\n   int once = 2;\n" },
        { "tabs and class indented, opened with blanks without", true, 3, true, false, "\tint tabbed = 1;\n" },
    };

    // What the source holds of the module's own text, in the project file's tree.
    auto storedSource = [] (const juce::File& file)
    {
        const auto tree = CEditableModule::ReadProjectFileTree (file);
        return tree.getChildWithName (ModuleKeys::moduleCodeType)[ModuleKeys::moduleSource].toString();
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Controller().SetCodeEditorUsesTabs (c.savedTabs, false);
        Controller().SetCodeEditorTabSize (c.savedSize, false);
        Controller().SetCodeEditorIndentClass (c.savedIndentClass, false);
        Controller().NewProject();
        const int head = Pane().FindSourceLineWithId ("user code and variables");
        ASSERT_GE (head, 0);
        Source().insertText (COmbrixCodeDocument::Position (Source(), head + 1, 0), c.typed);
        const auto project = folder.getChildFile (juce::String (c.name).retainCharacters ("abcdefghijklmnopqrstuvwxyz") + ".obxm");
        ASSERT_TRUE (Controller().SaveProjectToFile (project.getFullPathName()));
        ASSERT_TRUE (storedSource (project).contains (c.typed));

        Controller().SetCodeEditorUsesTabs (false, false);
        Controller().SetCodeEditorTabSize (3, false);
        Controller().SetCodeEditorIndentClass (c.openedIndentClass, false);
        Controller().NewProject();
        Controller().OpenProject (project.getFullPathName(), false);
        ASSERT_EQ (Controller().GetProjectPath(), project.getFullPathName());
        EXPECT_TRUE (prompts.errors.isEmpty()) << prompts.errors.joinIntoString ("\n");
        EXPECT_TRUE (Pane().GetModuleSourceText().contains (c.typed));
        EXPECT_FALSE (Controller().IsProjectModified()) << "an open is no edit";
        const juce::String base (c.openedIndentClass ? "   " : "");
        EXPECT_EQ (Source().getLine (Pane().FindSourceLineWithId ("user code and variables")).trimCharactersAtEnd ("\r\n"),
                   base + "// Add your own variables and functions here")
            << "the generated lines take this designer's indentation";

        EXPECT_TRUE (BuildAndWait());
        const auto java = project.withFileExtension ("java");
        EXPECT_TRUE (java.loadFileAsString().replace ("\r\n", "\n").contains ("\n" + base + "//[user-code-and-variables]"));
        for (const auto& file : { project, SafeFileReplace::GetBackupFile (project) })
            EXPECT_TRUE (storedSource (file).contains (c.typed)) << file.getFullPathName();
        for (const auto& file : { java, SafeFileReplace::GetBackupFile (java) })
        {
            if (file.existsAsFile())
            {
                EXPECT_TRUE (file.loadFileAsString().replace ("\r\n", "\n").contains (c.typed)) << file.getFullPathName();
            }
        }
        EXPECT_TRUE (java.existsAsFile());
    }
}
