// Two designer windows on one project file, and a file changed by another
// program: a save never replaces what this designer did not read or write
// without the author's word, and the author's changes stay open whatever
// the answer.

#include "app/shell_window/ProjectWindowFixture.h"
#include "app/shell/CSaveWaitWindow.h"
#include "platform/FileWriteLock.h"
#include "platform/TranslationTable.h"
#include "support/TestSupport.h"

#include <fcntl.h>
#include <future>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
    struct stat saved {};
    ASSERT_EQ (::stat (java.getFullPathName().toRawUTF8(), &saved), 0);
    // The time the edit leaves on the file: later, as an editor gives it;
    // the very time of the save (an edit within the same second); or set
    // back, as a copy that keeps its original's time.
    enum TEditTime { later, asSaved, setBack };
    const auto edit = [&java, &written, &saved] (const juce::String& line, TEditTime time)
    {
        const auto text = written.replace ("//[/user-imports]", line + "\r\n//[/user-imports]");
        ASSERT_NE (text, written);
        ASSERT_TRUE (java.replaceWithText (text));
        struct timespec times[2] = { saved.st_atim, saved.st_mtim };
        if (time == later)
            times[1].tv_sec += 2;
        else if (time == setBack)
            times[1].tv_sec -= 3600;
        ASSERT_EQ (::utimensat (AT_FDCWD, java.getFullPathName().toRawUTF8(), times, 0), 0);
    };

    struct TCase
    {
        const char* what;
        bool editedWhileClosed;
        TEditTime time;
    };
    for (const auto& c : { TCase { "edited while the designer was closed", true, later },
                           TCase { "edited between the open and the save", false, later },
                           TCase { "edited within the second of the save", true, asSaved },
                           TCase { "copied over with an older time", true, setBack } })
    {
        SCOPED_TRACE (c.what);
        const auto line = juce::String ("import java.util.List; // ") + c.what;
        ASSERT_TRUE (java.replaceWithText (written));
        if (c.editedWhileClosed)
        {
            a.NewProject();
            edit (line, c.time);
        }
        const int rowsBefore = OutputRowsHolding (a, "is not read");
        a.OpenProject (project.getFullPathName(), false);
        ASSERT_EQ (a.GetProjectPath(), project.getFullPathName());
        if (c.editedWhileClosed)
            EXPECT_TRUE (TestSupport::PumpUntil ([&] { return OutputRowsHolding (a, "is not read") > rowsBefore; }))
                << "the open says that the file differs";
        else
            edit (line, c.time);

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

// The exported source edited elsewhere within the second of the save (its
// time the save's own): the automatic import takes the edit in, as it takes
// one with a later time.
TEST_F (ProjectChangedOnDiskTest, AnEditThatKeepsTheSourceFilesTimeIsImported)
{
    Controller().SetAutoImportModuleSource (true);
    const auto project = SaveWithKnobAt10 ("SameSecond");
    const auto java = project.withFileExtension ("java");
    struct stat saved {};
    ASSERT_EQ (::stat (java.getFullPathName().toRawUTF8(), &saved), 0);
    const auto text = java.loadFileAsString();
    const int section = text.indexOf ("//[user-Initialize]");
    const int lineEnd = section < 0 ? -1 : text.indexOf (section, "\r\n");
    ASSERT_GT (lineEnd, 0);
    ASSERT_TRUE (java.replaceWithText (text.replaceSection (lineEnd, 0, "\r\n\tkeptItsTime();"), false, false, "\r\n"));
    const struct timespec times[2] = { saved.st_atim, saved.st_mtim };
    ASSERT_EQ (::utimensat (AT_FDCWD, java.getFullPathName().toRawUTF8(), times, 0), 0);

    Module().ImportSourceIfChanged();
    EXPECT_GE (LineWith ("keptItsTime();"), 0) << "the edit is in the module's source";
}

namespace
{
// Another program that holds a file's write lock: flock(1) in a process
// group of its own, ended (with what it runs) when the object goes.
struct TLockHolder
{
    explicit TLockHolder (const juce::File& target)
    {
        const auto lock = FileWriteLock::GetLockFile (target).getFullPathName().toStdString();
        pid = ::fork();
        if (pid == 0)
        {
            ::setpgid (0, 0);
            ::execlp ("flock", "flock", "-x", lock.c_str(), "sleep", "600", (char*) nullptr);
            ::_exit (127);
        }
        ::setpgid (pid, pid);
        EXPECT_TRUE (TestSupport::PumpUntil ([&lock]
        {
            const int fd = ::open (lock.c_str(), O_RDONLY | O_CLOEXEC);
            const bool held = fd >= 0 && ::flock (fd, LOCK_EX | LOCK_NB) != 0;
            if (fd >= 0)
                ::close (fd);
            return held;
        })) << "flock holds " << lock;
    }
    ~TLockHolder() { LetGo(); }
    void LetGo()
    {
        if (pid <= 0)
            return;
        ::kill (-pid, SIGKILL);
        ::waitpid (pid, nullptr, 0);
        pid = -1;
    }
    pid_t pid = -1;
};

// The wait window of a save, while it shows.
CSaveWaitAlert* FindSaveWait()
{
    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        if (auto* alert = dynamic_cast<CSaveWaitAlert*> (juce::Desktop::getInstance().getComponent (i)))
            if (alert->isShowing())
                return alert;
    return nullptr;
}

// Runs `step` every 20 ms on the message thread while the test waits in a
// save; counts its ticks.
struct TTicker : juce::Timer
{
    std::function<void()> step;
    int ticks = 0;
    void timerCallback() override
    {
        ++ticks;
        if (step)
            step();
    }
};
} // namespace

// A save whose lock cannot be had: a folder in its place, at the project's
// lock or at the source's, fails the save with a message naming the lock
// and why, and nothing is lost. Another program that holds the lock makes the
// save wait with the window answering and the wait shown: Cancel gives the
// save up, and a holder that lets go lets the save go on.
TEST_F (ProjectChangedOnDiskTest, ASaveWhoseLockCannotBeHadSaysWhyAndAWaitForAnotherWriterCanBeCancelled)
{
    auto& a = Controller();
    const auto project = SaveWithKnobAt10 ("Locked");
    const auto java = project.withFileExtension ("java");
    ASSERT_TRUE (java.existsAsFile());
    ASSERT_TRUE (WaitUntilShowing());

    for (const auto& target : { project, java })
    {
        SCOPED_TRACE (target.getFileName());
        const auto projectBytes = BytesOf (project);
        const auto javaBytes = BytesOf (java);
        const auto lock = FileWriteLock::GetLockFile (target);
        ASSERT_TRUE (lock.createDirectory());
        // The knob's place is in the source too: both files are written.
        MoveKnob (a, 30);
        prompts.errors.clear();
        EXPECT_FALSE (a.SaveProject());
        ASSERT_EQ (prompts.errors.size(), 1);
        EXPECT_TRUE (prompts.errors[0].contains (lock.getFullPathName())) << prompts.errors[0];
        EXPECT_TRUE (prompts.errors[0].contains ("Is a directory")) << prompts.errors[0];
        EXPECT_EQ (BytesOf (project), projectBytes);
        EXPECT_EQ (BytesOf (java), javaBytes);
        EXPECT_TRUE (a.IsProjectModified());
        EXPECT_TRUE (lock.deleteRecursively());
    }

    // Held by another program: the save waits, the window shows it and goes
    // on answering; the author cancels.
    const auto projectBytes = BytesOf (project);
    auto holder = std::make_unique<TLockHolder> (project);
    TTicker ticker;
    juce::String shown;
    int ticksWhileShown = 0;
    ticker.step = [&]
    {
        auto* wait = FindSaveWait();
        if (wait == nullptr)
            return;
        shown = wait->GetText();
        // Ticks go on while the save waits: the loop runs.
        if (++ticksWhileShown == 5)
        {
            ShootDesignerWithDialogs (*window, { wait }, "save-waits-for-another-writer.png");
            for (auto* child : wait->getChildren())
                if (auto* button = dynamic_cast<juce::Button*> (child))
                    button->triggerClick();
        }
    };
    ticker.startTimer (20);
    prompts.errors.clear();
    EXPECT_FALSE (a.SaveProject());
    EXPECT_GE (ticksWhileShown, 5);
    EXPECT_TRUE (shown.contains (project.getFullPathName())) << shown;
    EXPECT_TRUE (prompts.errors.isEmpty()) << "the author's own cancel is no error";
    EXPECT_EQ (FindSaveWait(), nullptr);
    EXPECT_EQ (BytesOf (project), projectBytes);
    EXPECT_TRUE (a.IsProjectModified());

    // The holder lets go while the save waits: the save goes on.
    ticksWhileShown = 0;
    ticker.step = [&]
    {
        if (FindSaveWait() != nullptr && ++ticksWhileShown == 3)
            holder->LetGo();
    };
    EXPECT_TRUE (a.SaveProject());
    ticker.stopTimer();
    EXPECT_GE (ticksWhileShown, 3);
    EXPECT_EQ (FindSaveWait(), nullptr);
    EXPECT_EQ (KnobOnDisk (project), 30);
    EXPECT_FALSE (a.IsProjectModified());
    EXPECT_TRUE (prompts.errors.isEmpty());
}

// In a project folder that every user may write into, another user's link at
// the source beside the project, or at the project's lock, names a file of
// the author's: the save is refused with the link named, and neither that
// file nor the project is written.
TEST_F (ProjectChangedOnDiskTest, AnotherUsersLinkInASharedProjectFolderIsNeverWrittenThrough)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs the superuser";
    auto& a = Controller();
    const auto shared = folder.getChildFile ("shared");
    ASSERT_TRUE (shared.createDirectory());
    ASSERT_EQ (::chmod (shared.getFullPathName().toRawUTF8(), 01777), 0);
    const auto project = SaveWithKnobAt10 ("shared/Foreign");
    ASSERT_EQ (project.getParentDirectory(), shared);
    const auto java = project.withFileExtension ("java");
    const auto notes = folder.getChildFile ("notes.txt");

    for (const auto& at : { java, FileWriteLock::GetLockFile (project) })
    {
        SCOPED_TRACE (at.getFileName());
        ASSERT_TRUE (notes.replaceWithText ("the author's notes"));
        at.deleteFile();
        ASSERT_EQ (::symlink (notes.getFullPathName().toRawUTF8(), at.getFullPathName().toRawUTF8()), 0);
        ASSERT_EQ (::lchown (at.getFullPathName().toRawUTF8(), 65534, 65534), 0);
        const auto projectBytes = BytesOf (project);

        MoveKnob (a, 30 + (int) prompts.errors.size());
        prompts.errors.clear();
        prompts.changedFileAnswer = 1;
        EXPECT_FALSE (a.SaveProject());
        ASSERT_EQ (prompts.errors.size(), 1);
        EXPECT_TRUE (prompts.errors[0].contains (at.getFullPathName())) << prompts.errors[0];
        EXPECT_TRUE (prompts.errors[0].contains ("another user")) << prompts.errors[0];
        EXPECT_EQ (notes.loadFileAsString(), "the author's notes");
        EXPECT_EQ (BytesOf (project), projectBytes);
        EXPECT_TRUE (a.IsProjectModified());
        EXPECT_TRUE (at.isSymbolicLink());
        at.deleteFile();
    }
}
