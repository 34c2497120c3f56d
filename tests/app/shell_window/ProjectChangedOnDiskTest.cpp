// Two designer windows on one project file, and a file changed by another
// program: a save never replaces what this designer did not read or write
// without the author's word, and the author's changes stay open whatever
// the answer.

#include "app/shell_window/ProjectWindowFixture.h"
#include "platform/TranslationTable.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace
{
class ProjectChangedOnDiskTest : public ProjectWindowTest
{
protected:
    void TearDown() override
    {
        second.reset();
        ProjectWindowTest::TearDown();
    }

    // The designer's one knob, moved to x as the author would move it.
    static void MoveKnob (CMainInterface& designer, int x)
    {
        auto* knob = designer.GetModule()->GetControls().getFirst();
        ASSERT_NE (knob, nullptr);
        knob->GetControlTree().setProperty (ControlKeys::left, x, nullptr);
        designer.SetProjectModified (true);
    }

    // The designer's project with one knob at x 10, saved as the name.
    juce::File SaveWithKnobAt10 (const juce::String& name)
    {
        EXPECT_NE (AddKnob (10, 20), nullptr);
        MoveKnob (Controller(), 10);
        return SaveAs (name);
    }

    // Where the project file on disk has the knob.
    static int KnobOnDisk (const juce::File& project)
    {
        const auto tree = CEditableModule::ReadProjectFileTree (project);
        return tree.getChildWithName ("controls").getChild (0)[ControlKeys::left];
    }

    static juce::MemoryBlock BytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }

    int ChangedQuestions() const
    {
        int count = 0;
        for (const auto& title : prompts.asked)
            count += title == Translate ("project changed on disk title") ? 1 : 0;
        return count;
    }

    static int OutputRowsHolding (CMainInterface& designer, const juce::String& text)
    {
        int count = 0;
        auto* output = designer.GetOutputPane();
        for (int i = 0; output != nullptr && i < output->GetNumOutputRows(); ++i)
            count += output->GetOutputItemText (i).contains (text) ? 1 : 0;
        return count;
    }

    std::unique_ptr<CMainWindow> second;
};
} // namespace

// Designer A and designer B open one project. A moves the knob and saves; B
// moves it elsewhere and saves: B is asked, and each answer keeps what it
// says. Cancel writes nothing; Save As writes B's project elsewhere; a file
// that neither changed since its last save is written without a question.
TEST_F (ProjectChangedOnDiskTest, ASecondDesignersSaveAsksBeforeReplacingTheFirstsSave)
{
    auto& a = Controller();
    const auto project = SaveWithKnobAt10 ("Shared");
    ASSERT_EQ (KnobOnDisk (project), 10);

    second = std::make_unique<CMainWindow> ("Ombrix Trellane", "", juce::StringArray());
    auto& b = second->GetMainInterface();
    b.OpenProject (project.getFullPathName(), false);
    ASSERT_EQ (b.GetProjectPath(), project.getFullPathName());
    ASSERT_EQ (b.GetModule()->GetControls().size(), 1);

    MoveKnob (a, 11);
    EXPECT_TRUE (a.SaveProject());
    EXPECT_EQ (ChangedQuestions(), 0) << "A saves over its own save";
    ASSERT_EQ (KnobOnDisk (project), 11);
    const auto savedByA = BytesOf (project);

    // B cancels: nothing is written, B's move stays open and unsaved.
    MoveKnob (b, 40);
    prompts.changedFileAnswer = 0;
    EXPECT_FALSE (b.SaveProject());
    EXPECT_EQ (ChangedQuestions(), 1);
    EXPECT_EQ (BytesOf (project), savedByA);
    EXPECT_TRUE (b.IsProjectModified());
    EXPECT_EQ ((int) b.GetModule()->GetControls().getFirst()->GetControlTree()[ControlKeys::left], 40);

    // Quitting or opening another project asks to save; Yes reaches the same
    // question, and Cancel there keeps B open with its change.
    prompts.yesNoCancelAnswer = 1;
    EXPECT_FALSE (b.AskToSaveChanges());
    EXPECT_EQ (ChangedQuestions(), 2);
    EXPECT_EQ (BytesOf (project), savedByA);

    // B saves elsewhere: A's file stays, B's project is now its copy.
    prompts.changedFileAnswer = 2;
    prompts.fileAnswer = folder.getChildFile ("Shared by B");
    EXPECT_TRUE (b.SaveProject());
    EXPECT_EQ (ChangedQuestions(), 3);
    const auto copy = folder.getChildFile ("Shared by B.obxm");
    EXPECT_EQ (b.GetProjectPath(), copy.getFullPathName());
    EXPECT_EQ (KnobOnDisk (copy), 40);
    EXPECT_EQ (BytesOf (project), savedByA);
    EXPECT_FALSE (b.IsProjectModified());

    // Neither file changed behind its designer's back since: no question.
    MoveKnob (a, 12);
    EXPECT_TRUE (a.SaveProject());
    MoveKnob (b, 41);
    EXPECT_TRUE (b.SaveProject());
    EXPECT_EQ (ChangedQuestions(), 3);
    EXPECT_EQ (KnobOnDisk (project), 12);
    EXPECT_EQ (KnobOnDisk (copy), 41);
}

// Another program rewrites the file with bytes of the same size and gives it
// back its time to the nanosecond: only the bytes tell. Overwrite at the
// author's word writes; the save before a build, which the author did not
// start, leaves the file and says so (as the save at the end of a test run
// does, by the same road).
TEST_F (ProjectChangedOnDiskTest, AFileChangedByAnotherProgramIsOverwrittenOnlyAtTheAuthorsWord)
{
    auto& a = Controller();
    const auto project = SaveWithKnobAt10 ("Outside");
    ASSERT_EQ (KnobOnDisk (project), 10);

    struct stat before {};
    ASSERT_EQ (::stat (project.getFullPathName().toRawUTF8(), &before), 0);
    const auto bytes = BytesOf (project);
    // One byte other, the size the same.
    const auto changedBytes = [&bytes]
    {
        juce::MemoryBlock changed (bytes);
        auto* data = static_cast<char*> (changed.getData());
        for (size_t i = changed.getSize(); i-- > 0;)
            if (data[i] >= 'a' && data[i] <= 'y')
            {
                ++data[i];
                break;
            }
        return changed;
    }();
    ASSERT_NE (changedBytes, bytes);
    {
        juce::FileOutputStream out (project);
        ASSERT_TRUE (out.openedOk());
        out.setPosition (0);
        out.write (changedBytes.getData(), changedBytes.getSize());
    }
    const struct timespec times[2] = { before.st_atim, before.st_mtim };
    ASSERT_EQ (::utimensat (AT_FDCWD, project.getFullPathName().toRawUTF8(), times, 0), 0);
    struct stat after {};
    ASSERT_EQ (::stat (project.getFullPathName().toRawUTF8(), &after), 0);
    ASSERT_EQ (after.st_size, before.st_size);
    ASSERT_EQ (after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

    // The saves that the author did not start write nothing and say why.
    MoveKnob (a, 11);
    EXPECT_FALSE (a.SaveBeforeBuild());
    EXPECT_FALSE (a.SaveBeforeBuild()) << "a run saves twice before its build";
    EXPECT_EQ (OutputRowsHolding (a, "was not saved: it was changed on disk"), 1);
    EXPECT_EQ (ChangedQuestions(), 0);
    EXPECT_EQ (BytesOf (project), changedBytes);
    EXPECT_TRUE (a.IsProjectModified());

    // The author overwrites: the file holds the open project.
    prompts.changedFileAnswer = 1;
    EXPECT_TRUE (a.SaveProject());
    EXPECT_EQ (ChangedQuestions(), 1);
    EXPECT_EQ (KnobOnDisk (project), 11);
    EXPECT_FALSE (a.IsProjectModified());

    // Its own save is no change on disk: the next save asks nothing.
    MoveKnob (a, 12);
    EXPECT_TRUE (a.SaveBeforeBuild());
    EXPECT_EQ (KnobOnDisk (project), 12);
    EXPECT_EQ (ChangedQuestions(), 1);
}
