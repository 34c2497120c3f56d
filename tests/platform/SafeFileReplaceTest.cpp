#include "platform/SafeFileReplace.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <csignal>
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
        return WriteText (target, true, big) ? 0 : 3;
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
