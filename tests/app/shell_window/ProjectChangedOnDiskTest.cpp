// Two designer windows on one project file, and a file changed by another
// program: a save never replaces what this designer did not read or write
// without the author's word, and the author's changes stay open whatever
// the answer.

#include "app/shell_window/ProjectWindowFixture.h"
#include "platform/FileWriteLock.h"
#include "platform/TranslationTable.h"
#include "support/TestSupport.h"

#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

    // The saves below keep backups and the source beside the project,
    // whatever an earlier test left in the preferences.
    void SetUp() override
    {
        ProjectWindowTest::SetUp();
        Controller().SetBackupFilesWhenSaving (true);
        Controller().SetAutoImportModuleSource (false);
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

// Another designer's save comes between this designer's comparison and its
// replacement: the other holds the project's lock (a thread of the test
// stands in for it) until this save's new file is written, then replaces the
// project and lets go. The save compares under the lock, finds the other's
// save and asks, as for a save made earlier; Overwrite then writes.
TEST_F (ProjectChangedOnDiskTest, ASaveThatComesBetweenTheComparisonAndTheReplacementIsAskedAbout)
{
    auto& a = Controller();
    const auto project = SaveWithKnobAt10 ("Racing");
    // What the other designer's save writes: the project with its knob at 11.
    MoveKnob (a, 11);
    const auto othersSave = folder.getChildFile ("Other.obxm");
    ASSERT_TRUE (a.SaveProjectToFile (othersSave.getFullPathName()));
    const auto othersBytes = BytesOf (othersSave);

    second = std::make_unique<CMainWindow> ("Ombrix Trellane", "", juce::StringArray());
    auto& b = second->GetMainInterface();
    b.SetBackupFilesWhenSaving (true);
    b.OpenProject (project.getFullPathName(), false);
    ASSERT_EQ (b.GetProjectPath(), project.getFullPathName());
    MoveKnob (b, 40);

    std::promise<void> held;
    auto other = std::async (std::launch::async, [&]
    {
        FileWriteLock lock (project);
        held.set_value();
        // Waits for the condition it needs: this designer's new file is there.
        while (folder.getNumberOfChildFiles (juce::File::findFiles, ".Racing.obxm.saving*") == 0)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        return lock.IsHeld() && project.replaceWithData (othersBytes.getData(), othersBytes.getSize());
    });
    held.get_future().wait();

    prompts.changedFileAnswer = 0;
    EXPECT_FALSE (b.SaveProject());
    ASSERT_TRUE (other.get());
    EXPECT_EQ (ChangedQuestions(), 1);
    EXPECT_EQ (BytesOf (project), othersBytes) << "the other designer's save is not lost";
    EXPECT_TRUE (b.IsProjectModified());

    prompts.changedFileAnswer = 1;
    EXPECT_TRUE (b.SaveProject());
    EXPECT_EQ (ChangedQuestions(), 2);
    EXPECT_EQ (KnobOnDisk (project), 40);
    EXPECT_EQ (BytesOf (SafeFileReplace::GetBackupFile (project)), othersBytes);
}

// The module's source file beside the project, edited in another editor:
// while the designer is closed (the open says that it differs and is not
// read), and between the open and the save. Either way the save asks before
// it replaces the edit; Cancel keeps it, Overwrite writes the project's
// source and keeps the edit as the backup.
TEST_F (ProjectChangedOnDiskTest, ASourceFileEditedElsewhereIsReplacedOnlyAtTheAuthorsWord)
{
    auto& a = Controller();
    const auto project = SaveWithKnobAt10 ("Edited");
    const auto java = project.withFileExtension ("java");
    ASSERT_TRUE (java.existsAsFile());
    const auto written = java.loadFileAsString();
    const auto edit = [&java, &written] (const juce::String& line)
    {
        const auto text = written.replace ("//[/user-imports]", line + "\r\n//[/user-imports]");
        ASSERT_NE (text, written);
        ASSERT_TRUE (java.replaceWithText (text));
        // A later time than the save's, as an editor gives it.
        java.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (2));
    };

    struct TCase
    {
        const char* what;
        bool editedWhileClosed;
    };
    for (const auto& c : { TCase { "edited while the designer was closed", true },
                           TCase { "edited between the open and the save", false } })
    {
        SCOPED_TRACE (c.what);
        const auto line = juce::String ("import java.util.List; // ") + c.what;
        ASSERT_TRUE (java.replaceWithText (written));
        if (c.editedWhileClosed)
        {
            a.NewProject();
            edit (line);
        }
        const int rowsBefore = OutputRowsHolding (a, "is not read");
        a.OpenProject (project.getFullPathName(), false);
        ASSERT_EQ (a.GetProjectPath(), project.getFullPathName());
        if (c.editedWhileClosed)
            EXPECT_TRUE (TestSupport::PumpUntil ([&] { return OutputRowsHolding (a, "is not read") > rowsBefore; }))
                << "the open says that the file differs";
        else
            edit (line);

        const int asked = ChangedQuestions();
        MoveKnob (a, 30);
        prompts.changedFileAnswer = 0;
        EXPECT_FALSE (a.SaveProject());
        EXPECT_EQ (ChangedQuestions(), asked + 1);
        EXPECT_TRUE (java.loadFileAsString().contains (line));
        EXPECT_EQ (KnobOnDisk (project), 10) << "project and source are saved together or not at all";

        prompts.changedFileAnswer = 1;
        EXPECT_TRUE (a.SaveProject());
        EXPECT_EQ (ChangedQuestions(), asked + 2);
        EXPECT_EQ (KnobOnDisk (project), 30);
        EXPECT_FALSE (java.loadFileAsString().contains (line));
        EXPECT_TRUE (SafeFileReplace::GetBackupFile (java).loadFileAsString().contains (line));

        // Its own write is no outside edit: the next save asks nothing.
        MoveKnob (a, 31);
        EXPECT_TRUE (a.SaveProject());
        EXPECT_EQ (ChangedQuestions(), asked + 2);
        MoveKnob (a, 10);
        EXPECT_TRUE (a.SaveProject());
    }
}

// A project opened through a symbolic link: the save writes the file the
// link names, with its new file and backup beside that file, and the link
// stays a link that opens the saved project.
TEST_F (ProjectChangedOnDiskTest, AProjectOpenedThroughALinkIsSavedToTheFileTheLinkNames)
{
    auto& a = Controller();
    const auto real = SaveWithKnobAt10 ("Linked");
    const auto before = BytesOf (real);
    const auto links = folder.getChildFile ("links");
    ASSERT_TRUE (links.createDirectory());
    const auto link = links.getChildFile ("Linked.obxm");
    ASSERT_EQ (::symlink (real.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);

    a.OpenProject (link.getFullPathName(), false);
    ASSERT_EQ (a.GetProjectPath(), link.getFullPathName());
    MoveKnob (a, 25);
    EXPECT_TRUE (a.SaveProject());
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_EQ (KnobOnDisk (real), 25);
    EXPECT_EQ (BytesOf (SafeFileReplace::GetBackupFile (real)), before);
    EXPECT_FALSE (SafeFileReplace::GetBackupFile (link).exists());
    EXPECT_EQ (ChangedQuestions(), 0);

    MoveKnob (a, 26);
    EXPECT_TRUE (a.SaveProject()) << "the link's own save is no change on disk";
    EXPECT_EQ (KnobOnDisk (real), 26);
    EXPECT_TRUE (link.isSymbolicLink());
}
