#include "platform/SafeFileReplace.h"
#include "platform/FileWriteLock.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
juce::File FreshFolder (const juce::String& name)
{
    auto folder = TestSupport::GetTestRoot().getChildFile (name);
    folder.deleteRecursively();
    folder.createDirectory();
    return folder;
}

bool WriteText (const juce::File& target, bool backup, const juce::String& text, juce::String* whyNot = nullptr)
{
    return SafeFileReplace::Write (target, backup, [&text] (juce::OutputStream& out)
                                   { return out.writeText (text, false, false, nullptr); }, whyNot);
}

// Runs the body in a child process and gives its exit status (-signal when killed).
int RunInChild (const std::function<int()>& body)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit (body());
    int status = 0;
    ::waitpid (pid, &status, 0);
    return WIFEXITED (status) ? WEXITSTATUS (status) : -WTERMSIG (status);
}

int CountStrayFiles (const juce::File& folder)
{
    return folder.getNumberOfChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, "*")
         + folder.getNumberOfChildFiles (juce::File::findFiles, ".*.saving*");
}
}

TEST (SafeFileReplace, ReplacesTheTargetAndKeepsTheOldOneAsBackupOnlyWhenAsked)
{
    const auto folder = FreshFolder ("safe-replace");
    const auto target = folder.getChildFile ("Synth.obxm");
    const auto backup = folder.getChildFile ("Synth.obxm.bak");

    ASSERT_TRUE (WriteText (target, true, "first"));
    EXPECT_EQ (target.loadFileAsString(), "first");
    EXPECT_FALSE (backup.exists()) << "nothing to back up on the first save";

    backup.replaceWithText ("older backup");
    ASSERT_TRUE (WriteText (target, true, "second"));
    EXPECT_EQ (target.loadFileAsString(), "second");
    EXPECT_EQ (backup.loadFileAsString(), "first");

    backup.deleteFile();
    ASSERT_TRUE (WriteText (target, false, "third"));
    EXPECT_EQ (target.loadFileAsString(), "third");
    EXPECT_FALSE (backup.exists());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, ".*"), 0) << "no temporary file is left";
}

TEST (SafeFileReplace, AFailedWriteLeavesTheOldFileAndSaysWhy)
{
    const auto folder = FreshFolder ("safe-replace-fail");
    const auto target = folder.getChildFile ("Synth.obxm");
    target.replaceWithText ("old content");

    juce::String whyNot;
    EXPECT_FALSE (SafeFileReplace::Write (target, true, [] (juce::OutputStream& out)
                                          { out.writeText ("half", false, false, nullptr); return false; }, &whyNot));
    EXPECT_TRUE (whyNot.isNotEmpty());
    EXPECT_EQ (target.loadFileAsString(), "old content");
    EXPECT_FALSE (folder.getChildFile ("Synth.obxm.bak").exists());

    EXPECT_FALSE (WriteText (folder.getChildFile ("missing/Synth.obxm"), true, "x", &whyNot));
    EXPECT_FALSE (WriteText (folder, true, "x", &whyNot)) << "a folder is not a file name";

    // A read-only folder; the superuser is not held by permissions, so the
    // write then runs in a child under an ordinary user id.
    ::chmod (folder.getFullPathName().toRawUTF8(), 0555);
    if (::geteuid() != 0)
    {
        EXPECT_FALSE (WriteText (target, true, "new content", &whyNot));
        EXPECT_TRUE (whyNot.isNotEmpty());
    }
    else
    {
        ::chmod (TestSupport::GetTestRoot().getFullPathName().toRawUTF8(), 0711);
        EXPECT_EQ (RunInChild ([&target]
        {
            if (::setgid (65534) != 0 || ::setuid (65534) != 0)
                return 2;
            juce::String reason;
            return WriteText (target, true, "new content", &reason) ? 1 : (reason.isNotEmpty() ? 0 : 3);
        }), 0);
    }
    ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
    EXPECT_EQ (target.loadFileAsString(), "old content");
    EXPECT_EQ (CountStrayFiles (folder), 1);
}

// A full disk keeps the old file and says so in the system's words.
TEST (SafeFileReplace, AFullDiskKeepsTheOldFile)
{
    const auto folder = FreshFolder ("safe-replace-full");
    const auto target = folder.getChildFile ("Synth.obxm");
    target.replaceWithText ("old content");

    // A file-size limit stands in for a full disk: writes past it fail.
    const int status = RunInChild ([&target]
    {
        ::signal (SIGXFSZ, SIG_IGN);
        rlimit limit { 4096, 4096 };
        ::setrlimit (RLIMIT_FSIZE, &limit);
        const juce::String big = juce::String::repeatedString ("0123456789", 10000);
        // The system's reason, not that the content could not be made.
        juce::String whyNot;
        if (WriteText (target, true, big, &whyNot))
            return 0;
        return whyNot == juce::String (std::strerror (EFBIG)) ? 3 : 4;
    });
    EXPECT_EQ (status, 3);
    EXPECT_EQ (target.loadFileAsString(), "old content");
    EXPECT_EQ (CountStrayFiles (folder), 1);
}

TEST (SafeFileReplace, ASaveKilledHalfWayLeavesTheOldOrTheNewFileWhole)
{
    const auto folder = FreshFolder ("safe-replace-killed");
    const auto target = folder.getChildFile ("Synth.obxm");
    const juce::String oldText = juce::String::repeatedString ("old ", 5000);
    const juce::String newText = juce::String::repeatedString ("new ", 5000);
    target.replaceWithText (oldText);

    const int killedWriting = RunInChild ([&]
    {
        SafeFileReplace::Write (target, true, [&] (juce::OutputStream& out)
        {
            out.writeText (newText.substring (0, newText.length() / 2), false, false, nullptr);
            out.flush();
            ::kill (::getpid(), SIGKILL);
            return true;
        });
        return 0;
    });
    EXPECT_EQ (killedWriting, -SIGKILL);
    EXPECT_EQ (target.loadFileAsString(), oldText);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, ".Synth.obxm.saving*"), 1) << "the killed save's temporary";

    // Earlier killed saves of this target and of others, and files that only
    // look alike.
    const juce::StringArray stale { ".Synth.obxm.saving2", ".Synth.obxm.saving17" };
    const juce::StringArray kept { ".Other.obxm.saving", ".Synth.obxm.saving.notes", "Synth.obxm.saving" };
    for (auto& name : stale)
        folder.getChildFile (name).replaceWithText ("stale");
    for (auto& name : kept)
        folder.getChildFile (name).replaceWithText ("kept");

    const int finished = RunInChild ([&] { return WriteText (target, true, newText) ? 0 : 1; });
    EXPECT_EQ (finished, 0);
    EXPECT_EQ (target.loadFileAsString(), newText);
    EXPECT_EQ (folder.getChildFile ("Synth.obxm.bak").loadFileAsString(), oldText);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, ".Synth.obxm.saving*"), 1)
        << "a finished save removes the temporaries its target's killed saves left";
    EXPECT_TRUE (folder.getChildFile (".Synth.obxm.saving.notes").existsAsFile());
    for (auto& name : kept)
        EXPECT_TRUE (folder.getChildFile (name).existsAsFile()) << name;
}

namespace
{
int ModeOf (const juce::File& file)
{
    struct stat info;
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
}

int DefaultNewFileMode()
{
    const auto mask = ::umask (0);
    ::umask (mask);
    return 0666 & ~(int) mask;
}
}

TEST (SafeFileReplace, AReplacedFileKeepsItsPermissionsAndANewOneGetsTheDefault)
{
    const auto folder = FreshFolder ("safe-replace-modes");
    struct TCase
    {
        const char* what;
        int targetMode;  // -1: no target yet
        int fileMode;    // the mode asked for, or keepTargetMode
        int expected;    // -1: the process's default
    };
    const TCase cases[] = {
        { "a private project stays private", 0600, SafeFileReplace::keepTargetMode, 0600 },
        { "a group-readable one stays so", 0640, SafeFileReplace::keepTargetMode, 0640 },
        { "a read-only one stays read-only", 0444, SafeFileReplace::keepTargetMode, 0444 },
        { "a new file gets the default", -1, SafeFileReplace::keepTargetMode, -1 },
        { "an asked mode tightens a wider target", 0644, 0600, 0600 },
        { "an asked mode is given to a new file", -1, 0600, 0600 },
    };
    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto target = folder.getChildFile ("Project" + juce::String (index++) + ".obxm");
        if (c.targetMode >= 0)
        {
            ASSERT_TRUE (target.replaceWithText ("old"));
            ASSERT_EQ (0, ::chmod (target.getFullPathName().toRawUTF8(), (mode_t) c.targetMode));
        }
        ASSERT_TRUE (SafeFileReplace::Write (target, true, [] (juce::OutputStream& out) { return out.writeText ("new", false, false, nullptr); },
                                             nullptr, c.fileMode));
        EXPECT_EQ (target.loadFileAsString(), "new");
        EXPECT_EQ (c.expected >= 0 ? c.expected : DefaultNewFileMode(), ModeOf (target));
        if (c.targetMode >= 0)
            EXPECT_EQ (c.targetMode, ModeOf (SafeFileReplace::GetBackupFile (target))) << "the backup is the old file";
    }
}

// Several files replaced together take their new contents all, or all keep
// their old: a failure while writing the second leaves both targets alone,
// and a second target that cannot take its new file once the first was
// replaced puts the first back (a first target that did not exist goes
// again). No temporary or kept-aside file is left in either case.
TEST (SafeFileReplace, FilesReplacedTogetherAreAllNewOrAllOld)
{
    const auto folder = FreshFolder ("safe-replace-together");
    const auto project = folder.getChildFile ("Skin.skinproject");
    const auto skin = folder.getChildFile ("Skin.skin");
    auto text = [] (const juce::String& content)
    {
        return [content] (juce::OutputStream& out) { return out.writeText (content, false, false, nullptr); };
    };
    auto noStrays = [&folder]
    {
        return folder.getNumberOfChildFiles (juce::File::findFiles, ".*") == 0;
    };

    ASSERT_TRUE (SafeFileReplace::WriteAll ({ { project, text ("project 1") }, { skin, text ("skin 1") } }));
    EXPECT_EQ (project.loadFileAsString(), "project 1");
    EXPECT_EQ (skin.loadFileAsString(), "skin 1");
    EXPECT_TRUE (noStrays());

    struct TCase
    {
        const char* name;
        bool projectExisted;
        std::function<bool (juce::OutputStream&)> skinWriter;
        int failing;
    };
    const TCase cases[] = {
        { "the skin's content fails", true,
          [] (juce::OutputStream& out) { out.writeText ("half", false, false, nullptr); return false; }, 1 },
        // While the skin's new content is written, a folder takes the skin's
        // name: the project is replaced first, then the skin cannot be.
        { "the skin cannot be replaced", true,
          [&skin] (juce::OutputStream& out)
          {
              skin.deleteRecursively();
              skin.getChildFile ("taken").create();
              return out.writeText ("skin 2", false, false, nullptr);
          },
          1 },
        { "the skin cannot be replaced, and the project is new", false,
          [&skin] (juce::OutputStream& out)
          {
              skin.deleteRecursively();
              skin.getChildFile ("taken").create();
              return out.writeText ("skin 2", false, false, nullptr);
          },
          1 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        skin.deleteRecursively();
        skin.replaceWithText ("skin 1");
        project.deleteFile();
        if (c.projectExisted)
            project.replaceWithText ("project 1");

        juce::String whyNot;
        int failed = -1;
        EXPECT_FALSE (SafeFileReplace::WriteAll ({ { project, text ("project 2") }, { skin, c.skinWriter } }, &whyNot, &failed));
        EXPECT_TRUE (whyNot.isNotEmpty());
        EXPECT_EQ (failed, c.failing);
        if (c.projectExisted)
            EXPECT_EQ (project.loadFileAsString(), "project 1");
        else
            EXPECT_FALSE (project.exists());
        EXPECT_TRUE (noStrays());
    }
}

namespace
{
pid_t StartChild (const std::function<int()>& body)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit (body());
    return pid;
}

int WaitForChild (pid_t pid)
{
    int status = 0;
    ::waitpid (pid, &status, 0);
    return WIFEXITED (status) ? WEXITSTATUS (status) : -WTERMSIG (status);
}

// A one-way signal between processes: a byte through a pipe.
struct TSignal
{
    int ends[2] { -1, -1 };
    TSignal() { EXPECT_EQ (::pipe (ends), 0); }
    ~TSignal()
    {
        ::close (ends[0]);
        ::close (ends[1]);
    }
    void Give() const { EXPECT_EQ (::write (ends[1], "x", 1), 1); }
    bool Wait() const
    {
        char c;
        return ::read (ends[0], &c, 1) == 1;
    }
};

// How a writer in a child process ends.
enum TOutcome { replaced = 0, refusedAsChanged = 1, failedOtherwise = 2 };

int ReplaceUnlessChanged (const juce::File& target, const TFileStamp& seen, const juce::String& text,
                          const std::function<void()>& whileWriting)
{
    SafeFileReplace::TReplacement replacement;
    replacement.target = target;
    replacement.keepBackup = true;
    replacement.unchangedSince = seen;
    replacement.writer = [&] (juce::OutputStream& out)
    {
        const bool ok = out.writeText (text, false, false, nullptr);
        whileWriting();
        return ok;
    };
    bool changed = false;
    if (SafeFileReplace::WriteAll ({ replacement }, nullptr, nullptr, &changed))
        return replaced;
    return changed ? refusedAsChanged : failedOtherwise;
}
}

// Two writers in two processes found the project as it was and save at the
// same moment: both have their new files written before either replaces the
// target, so neither's comparison can come before the other's replacement by
// luck. Exactly one replaces it, whole; the other is told the file changed,
// and the file's previous content is the backup.
TEST (SafeFileReplace, OfTwoWritersAtOnceExactlyOneReplacesTheFileAndTheOtherIsToldItChanged)
{
    const auto folder = FreshFolder ("safe-replace-two-writers");
    const auto target = folder.getChildFile ("Shared.obxm");
    target.replaceWithText ("as both opened it");
    const auto seen = TFileStamp::Take (target);
    // Large enough that two writers sharing one new file would mix or cut it.
    const juce::String first = juce::String::repeatedString ("first ", 30000);
    const juce::String second = juce::String::repeatedString ("second ", 30000);

    TSignal firstWritten, secondWritten, goFirst, goSecond;
    const auto a = StartChild ([&] { return ReplaceUnlessChanged (target, seen, first, [&] { firstWritten.Give(); goFirst.Wait(); }); });
    const auto b = StartChild ([&] { return ReplaceUnlessChanged (target, seen, second, [&] { secondWritten.Give(); goSecond.Wait(); }); });
    ASSERT_TRUE (firstWritten.Wait());
    ASSERT_TRUE (secondWritten.Wait());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, ".Shared.obxm.saving*"), 2) << "each writer has its own new file";
    goFirst.Give();
    goSecond.Give();
    const int outcomes[] = { WaitForChild (a), WaitForChild (b) };

    EXPECT_EQ ((outcomes[0] == replaced) + (outcomes[1] == replaced), 1);
    EXPECT_EQ ((outcomes[0] == refusedAsChanged) + (outcomes[1] == refusedAsChanged), 1);
    EXPECT_EQ (target.loadFileAsString(), outcomes[0] == replaced ? first : second);
    EXPECT_EQ (SafeFileReplace::GetBackupFile (target).loadFileAsString(), "as both opened it");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, ".*"), 0) << "no new file or lock is left";
}

// Another writer holds the target's lock while it replaces the file: a
// writer that found the file as it was waits, and compares only once the
// other is done, so it is told of the change rather than replacing it.
TEST (SafeFileReplace, AWriterWaitsForTheLockAndComparesAfterTheOtherWritersReplacement)
{
    const auto folder = FreshFolder ("safe-replace-held-lock");
    const auto target = folder.getChildFile ("Shared.obxm");
    target.replaceWithText ("as opened");
    const auto seen = TFileStamp::Take (target);

    auto held = std::make_unique<FileWriteLock> (target);
    ASSERT_TRUE (held->IsHeld()) << held->GetError();
    TSignal written;
    const auto writer = StartChild ([&] { return ReplaceUnlessChanged (target, seen, "the writer's", [&] { written.Give(); }); });
    ASSERT_TRUE (written.Wait());
    EXPECT_EQ (target.loadFileAsString(), "as opened") << "nothing is replaced while another holds the lock";

    // The holder's own save, then it lets go.
    ASSERT_TRUE (target.replaceWithText ("the holder's save"));
    held.reset();
    EXPECT_EQ (WaitForChild (writer), refusedAsChanged);
    EXPECT_EQ (target.loadFileAsString(), "the holder's save");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, ".*"), 0);

    // A writer that finds the file as it saw it replaces it.
    EXPECT_EQ (RunInChild ([&] { return ReplaceUnlessChanged (target, TFileStamp::Take (target), "again", [] {}); }), replaced);
    EXPECT_EQ (target.loadFileAsString(), "again");
}

// The new file that a killed save left goes at the next save of its target,
// before that save writes (a nearly full disk needs the space), even when
// that save fails; the new file of a writer still at work stays.
TEST (SafeFileReplace, ALeftNewFileGoesAtTheNextSaveAndALiveWritersStays)
{
    const auto folder = FreshFolder ("safe-replace-stale");
    const auto target = folder.getChildFile ("Synth.obxm");
    target.replaceWithText ("old");
    TSignal writing, finish;
    const auto working = StartChild ([&]
    {
        return SafeFileReplace::Write (target, false, [&] (juce::OutputStream& out)
        {
            writing.Give();
            finish.Wait();
            return out.writeText ("working", false, false, nullptr);
        }) ? 0 : 1;
    });
    ASSERT_TRUE (writing.Wait());

    // What killed saves left: a new file and a kept-aside previous file.
    const auto stale = folder.getChildFile (".Synth.obxm.saving7");
    const auto stalePrevious = folder.getChildFile (".Synth.obxm.previous");
    stale.replaceWithText (juce::String::repeatedString ("killed ", 1000));
    stalePrevious.replaceWithText ("old");

    juce::String whyNot;
    EXPECT_FALSE (SafeFileReplace::Write (target, false, [] (juce::OutputStream&) { return false; }, &whyNot));
    EXPECT_FALSE (stale.exists()) << "the killed save's new file is gone though this save failed";
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, ".Synth.obxm.saving*"), 1) << "the working writer's stays";

    finish.Give();
    EXPECT_EQ (WaitForChild (working), 0);
    EXPECT_EQ (target.loadFileAsString(), "working");
    EXPECT_FALSE (stalePrevious.exists()) << "a killed save's kept-aside file goes under the lock";
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, ".*"), 0);
}

// A project reached through a symbolic link: the file the link names takes
// the new content, with its backup beside it, and the link stays a link.
TEST (SafeFileReplace, ALinkedTargetKeepsItsLinkAndTheFileItNamesIsReplaced)
{
    const auto folder = FreshFolder ("safe-replace-link");
    const auto realFolder = folder.getChildFile ("real");
    const auto linkFolder = folder.getChildFile ("links");
    realFolder.createDirectory();
    linkFolder.createDirectory();
    const auto real = realFolder.getChildFile ("Synth.obxm");
    real.replaceWithText ("old");

    struct TCase
    {
        const char* what;
        juce::StringArray chain;  // each link's text, the last naming the file
    };
    const TCase cases[] = {
        { "a link by full path", { real.getFullPathName() } },
        { "a relative link", { "../real/Synth.obxm" } },
        { "a link to a link", { "Second.obxm", "../real/Synth.obxm" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        for (const auto& f : linkFolder.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no))
            f.deleteFile();
        real.replaceWithText ("old");
        SafeFileReplace::GetBackupFile (real).deleteFile();
        const auto link = linkFolder.getChildFile ("Synth.obxm");
        ASSERT_EQ (::symlink (c.chain[0].toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
        if (c.chain.size() > 1)
            ASSERT_EQ (::symlink (c.chain[1].toRawUTF8(), linkFolder.getChildFile (c.chain[0]).getFullPathName().toRawUTF8()), 0);

        SafeFileReplace::TReplacement replacement;
        replacement.target = link;
        replacement.keepBackup = true;
        replacement.followLink = true;
        replacement.unchangedSince = TFileStamp::Take (link);
        replacement.writer = [] (juce::OutputStream& out) { return out.writeText ("new", false, false, nullptr); };
        juce::String whyNot;
        ASSERT_TRUE (SafeFileReplace::WriteAll ({ replacement }, &whyNot)) << whyNot;

        EXPECT_TRUE (link.isSymbolicLink());
        EXPECT_EQ (real.loadFileAsString(), "new");
        EXPECT_EQ (SafeFileReplace::GetBackupFile (real).loadFileAsString(), "old");
        EXPECT_FALSE (SafeFileReplace::GetBackupFile (link).exists());
        EXPECT_EQ (linkFolder.getNumberOfChildFiles (juce::File::findFiles, ".*"), 0);
        EXPECT_EQ (realFolder.getNumberOfChildFiles (juce::File::findFiles, ".*"), 0);
    }
}

namespace
{
// The project and its source, replaced together with backups as a save
// replaces them, the source through its link when it is one.
std::vector<SafeFileReplace::TReplacement> ProjectAndSource (const juce::File& project, const juce::File& source)
{
    auto text = [] (const juce::String& content)
    {
        return [content] (juce::OutputStream& out) { return out.writeText (content, false, false, nullptr); };
    };
    std::vector<SafeFileReplace::TReplacement> files { { project, text ("new project"), true },
                                                       { source, text ("new source"), true } };
    for (auto& file : files)
        file.followLink = true;
    return files;
}

bool NoNewFilesIn (const juce::File& folder)
{
    return folder.getNumberOfChildFiles (juce::File::findFiles, ".*.saving*") == 0
        && folder.getNumberOfChildFiles (juce::File::findFiles, ".*.previous*") == 0;
}

// Gives the name (a link or a file, never what a link names) to "nobody".
bool GiveToAnotherUser (const juce::File& file)
{
    return ::lchown (file.getFullPathName().toRawUTF8(), 65534, 65534) == 0;
}
}

// A lock that cannot be had: a folder or a link in its place, or another
// writer that holds it. The write fails naming the lock and the reason, and
// every file keeps what it held; a wait for another writer can be given up
// by the caller, and goes on to write once the other lets go.
TEST (SafeFileReplace, ALockThatCannotBeHadFailsTheWriteNamingItAndLosesNothing)
{
    const auto folder = FreshFolder ("safe-replace-lock");
    const auto project = folder.getChildFile ("Synth.obxm");
    const auto source = folder.getChildFile ("Synth.java");
    const auto elsewhere = folder.getChildFile ("elsewhere.txt");
    auto reset = [&]
    {
        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
            f.isDirectory() && ! f.isSymbolicLink() ? f.deleteRecursively() : f.deleteFile();
        project.replaceWithText ("old project");
        source.replaceWithText ("old source");
        SafeFileReplace::GetBackupFile (project).replaceWithText ("older project");
        elsewhere.replaceWithText ("elsewhere");
    };
    auto keptAll = [&]
    {
        return project.loadFileAsString() == "old project" && source.loadFileAsString() == "old source"
            && SafeFileReplace::GetBackupFile (project).loadFileAsString() == "older project"
            && ! SafeFileReplace::GetBackupFile (source).exists() && elsewhere.loadFileAsString() == "elsewhere"
            && NoNewFilesIn (folder);
    };

    struct TCase
    {
        const char* what;
        std::function<bool (const juce::File& lock)> plant;
        const char* reason;
    };
    const TCase cases[] = {
        { "a folder at the project's lock", [] (const juce::File& lock) { return lock.createDirectory().wasOk(); }, "Is a directory" },
        { "a folder at the source's lock", [] (const juce::File& lock) { return lock.createDirectory().wasOk(); }, "Is a directory" },
        { "a link at the source's lock", [&elsewhere] (const juce::File& lock)
          { return ::symlink (elsewhere.getFullPathName().toRawUTF8(), lock.getFullPathName().toRawUTF8()) == 0; },
          "is a symbolic link" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        reset();
        const auto& locked = juce::String (c.what).contains ("project") ? project : source;
        const auto lock = FileWriteLock::GetLockFile (locked);
        ASSERT_TRUE (c.plant (lock));
        juce::String whyNot;
        int failed = -1;
        EXPECT_FALSE (SafeFileReplace::WriteAll (ProjectAndSource (project, source), &whyNot, &failed));
        EXPECT_TRUE (whyNot.contains (lock.getFullPathName())) << whyNot;
        EXPECT_TRUE (whyNot.contains (c.reason)) << whyNot;
        EXPECT_EQ (failed, &locked == &project ? 0 : 1);
        EXPECT_TRUE (keptAll());
    }

    // Another process holds the source's lock: the caller's wait is called
    // while it does, and giving it up fails the write.
    reset();
    TSignal holding, letGo;
    const auto holder = StartChild ([&]
    {
        FileWriteLock held (source);
        holding.Give();
        letGo.Wait();
        return held.IsHeld() ? 0 : 1;
    });
    ASSERT_TRUE (holding.Wait());
    int waits = 0;
    juce::String whyNot;
    EXPECT_FALSE (SafeFileReplace::WriteAll (ProjectAndSource (project, source), &whyNot, nullptr, nullptr,
                                             [&] (const juce::File& target)
                                             {
                                                 EXPECT_EQ (target, source);
                                                 return ++waits < 5;
                                             }));
    EXPECT_EQ (waits, 5);
    EXPECT_TRUE (whyNot.contains ("cancelled")) << whyNot;
    EXPECT_TRUE (keptAll());

    // The holder lets go during the wait: the write goes on.
    waits = 0;
    EXPECT_TRUE (SafeFileReplace::WriteAll (ProjectAndSource (project, source), &whyNot, nullptr, nullptr,
                                            [&] (const juce::File&)
                                            {
                                                if (++waits == 1)
                                                    letGo.Give();
                                                return true;
                                            })) << whyNot;
    EXPECT_GE (waits, 1);
    EXPECT_EQ (WaitForChild (holder), 0);
    EXPECT_EQ (project.loadFileAsString(), "new project");
    EXPECT_EQ (source.loadFileAsString(), "new source");
    EXPECT_EQ (SafeFileReplace::GetBackupFile (source).loadFileAsString(), "old source");
}

// In a folder that others may write into, another user's link where the save
// writes (the source, a link it leads to, its backup, its lock) would have the
// save write over a file of the author's elsewhere. Each is refused, named,
// and nothing is written; a link of the author's own is followed as before,
// and another user's link at a new file's name is passed over.
TEST (SafeFileReplace, ALinkOfAnotherUsersIsNeverWrittenThrough)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs the superuser";
    const auto root = FreshFolder ("safe-replace-foreign-links");
    const auto shared = root.getChildFile ("shared");
    const auto mine = root.getChildFile ("mine");
    ASSERT_TRUE (shared.createDirectory());
    ASSERT_TRUE (mine.createDirectory());
    ASSERT_EQ (::chmod (shared.getFullPathName().toRawUTF8(), 01777), 0);
    const auto project = shared.getChildFile ("Synth.obxm");
    const auto source = shared.getChildFile ("Synth.java");
    const auto notes = mine.getChildFile ("notes.txt");
    const auto theirs = mine.getChildFile ("theirs.txt");

    auto link = [] (const juce::File& at, const juce::File& to, bool foreign)
    {
        return ::symlink (to.getFullPathName().toRawUTF8(), at.getFullPathName().toRawUTF8()) == 0
            && (! foreign || GiveToAnotherUser (at));
    };
    struct TCase
    {
        const char* what;
        std::function<bool()> plant;
        juce::File named;  // the name the reason gives
    };
    const auto hop = shared.getChildFile ("hop.java");
    const TCase cases[] = {
        { "another user's link at the source", [&] { return link (source, notes, true); }, source },
        { "the author's link to another user's file",
          [&] { return theirs.replaceWithText ("theirs") && GiveToAnotherUser (theirs) && link (source, theirs, false); }, theirs },
        { "the author's link to another user's link",
          [&] { return link (hop, notes, true) && link (source, hop, false); }, hop },
        { "another user's link at the source's backup",
          [&] { return source.replaceWithText ("old source") && link (SafeFileReplace::GetBackupFile (source), notes, true); },
          SafeFileReplace::GetBackupFile (source) },
        { "another user's link at the source's lock",
          [&] { return source.replaceWithText ("old source") && link (FileWriteLock::GetLockFile (source), notes, true); },
          FileWriteLock::GetLockFile (source) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        for (const auto& f : shared.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no))
            f.deleteFile();
        for (const auto& f : shared.findChildFiles (juce::File::findFiles, false, ".*", juce::File::FollowSymlinks::no))
            f.deleteFile();
        theirs.deleteFile();
        ASSERT_TRUE (notes.replaceWithText ("the author's notes"));
        ASSERT_TRUE (project.replaceWithText ("old project"));
        ASSERT_TRUE (c.plant());

        juce::String whyNot;
        EXPECT_FALSE (SafeFileReplace::WriteAll (ProjectAndSource (project, source), &whyNot));
        EXPECT_TRUE (whyNot.contains (c.named.getFullPathName())) << whyNot;
        EXPECT_EQ (notes.loadFileAsString(), "the author's notes");
        EXPECT_EQ (project.loadFileAsString(), "old project");
        EXPECT_FALSE (SafeFileReplace::GetBackupFile (project).exists());
        EXPECT_EQ (mine.getNumberOfChildFiles (juce::File::findFiles, ".*"), 0) << "nothing new beside the author's file";
        EXPECT_TRUE (NoNewFilesIn (shared));
    }

    // The author's own link to the author's own file is followed.
    for (const auto& f : shared.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no))
        f.deleteFile();
    ASSERT_TRUE (link (source, notes, false));
    // Another user's link at the name of the new file is passed over.
    ASSERT_TRUE (link (mine.getChildFile (".notes.txt.saving"), theirs, true));
    juce::String whyNot;
    EXPECT_TRUE (SafeFileReplace::WriteAll (ProjectAndSource (project, source), &whyNot)) << whyNot;
    EXPECT_TRUE (source.isSymbolicLink());
    EXPECT_EQ (notes.loadFileAsString(), "new source");
    EXPECT_EQ (SafeFileReplace::GetBackupFile (notes).loadFileAsString(), "the author's notes");
    EXPECT_FALSE (theirs.exists()) << "nothing is written through the link at the new file's name";
}

// What a file holds is told by its bytes, whatever its time, and only a
// regular file is read: a pipe put in its place answers at once.
TEST (SafeFileReplace, AFilesContentIsToldByItsBytesAndOnlyARegularFileIsRead)
{
    const auto folder = FreshFolder ("file-content");
    const auto file = folder.getChildFile ("Synth.java");
    ASSERT_TRUE (file.replaceWithText ("class A {}"));
    const auto before = FileContent::DigestOf (file);
    EXPECT_EQ (before, FileContent::Digest ("class A {}", 10));
    const auto time = file.getLastModificationTime();
    ASSERT_TRUE (file.replaceWithText ("class B {}"));
    ASSERT_TRUE (file.setLastModificationTime (time));
    EXPECT_NE (FileContent::DigestOf (file), before) << "same size, same time, other bytes";

    const auto pipe = folder.getChildFile ("Pipe.java");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    juce::MemoryBlock bytes;
    EXPECT_FALSE (FileContent::ReadRegular (pipe, bytes));
    EXPECT_TRUE (FileContent::DigestOf (pipe).isEmpty());
    EXPECT_TRUE (FileContent::DigestOf (folder).isEmpty());
    EXPECT_TRUE (FileContent::DigestOf (folder.getChildFile ("missing")).isEmpty());
}
