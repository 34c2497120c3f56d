/*
 * Checks name escaping, path rules, the search for an extra file from its record, and the copying
 * of bytes between disk files and ValueTree properties. The tests work on real files, and each
 * file test first empties a folder of its own under the test root. A record holds a path, an ISO
 * 8601 time and a byte buffer; refresh and restore weigh that time against the disk file's
 * modification time, so the tests set both sides by hand. One test lowers the process's file size
 * limit and has to lift it again before anything else writes.
 */
#include "ui/helpers/FileNameHelpers.h"
#include "support/TestSupport.h"
#include "support/LogCapture.h"
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>

namespace
{
    // Whatever an earlier run left is deleted first, since some tests count the files in the
    // folder. The callers pass different names, so no test empties another's folder.
    juce::File Fresh (const juce::String& name)
    {
        auto dir = TestSupport::GetTestRoot().getChildFile (name);
        dir.deleteRecursively();
        dir.createDirectory();
        return dir;
    }

    // The buffer takes strlen bytes, so the closing zero is not stored and the bytes equal what a
    // text file of the same content holds. The time is kept as text with its milliseconds, so it
    // can be read back and compared exactly.
    juce::ValueTree Record (const juce::File& disk, juce::Time stored, const char* bytes)
    {
        juce::ValueTree record ("extra-file");
        record.setProperty (ExtraFileIds::absolutePath, disk.getFullPathName(), nullptr);
        record.setProperty (ExtraFileIds::lastWriteTime, stored.toISO8601 (true), nullptr);
        record.setProperty (ExtraFileIds::buffer, juce::var (juce::MemoryBlock (bytes, strlen (bytes))), nullptr);
        return record;
    }
}

TEST (FileNameHelpers, EscapingRoundTrips)
{
    struct Case { const char* name; const char* encoded; };
    // A character that may not stand in a file name becomes its decimal code between two
    // ampersands: ':' is 58, so "My:Set" turns into "My&58&Set". A lone ampersand encloses no code
    // and passes unchanged in both directions.
    const Case cases[] = {
        { "My:Set?1", "My&58&Set&63&1" },
        { "a\"b#c@d,e;f:g<h>i*j^k|l?m\\n/o", "a&34&b&35&c&64&d&44&e&59&f&58&g&60&h&62&i&42&j&94&k&124&l&63&m&92&n&47&o" },
        { "plain & simple", "plain & simple" },
    };
    for (auto& c : cases)
    {
        EXPECT_EQ (EncodeFileNameChars (c.name), c.encoded);
        EXPECT_EQ (DecodeFileNameChars (c.encoded), c.name);
    }
    // A code that was already in the name comes back as its character.
    EXPECT_EQ (DecodeFileNameChars (EncodeFileNameChars ("x&35&y")), "x#y");
}

TEST (FileNameHelpers, PathRules)
{
    struct Case { const char* text; bool absolute; };
    // A leading slash is needed but not enough: "/tmp/a*b" is refused for its wildcard, and pipes
    // and quotes count the same way. A drive letter does not make a path absolute here.
    const Case cases[] = {
        { "/home/user/x.jar", true }, { "/", true }, { "//server/share", true },
        { "relative/path", false }, { "folder", false }, { "", false }, { "C:\\x", false },
        { "/tmp/a*b", false }, { "/tmp/a?b", false }, { "/tmp/a|b", false }, { "/tmp/\"q\"", false },
    };
    for (auto& c : cases)
        EXPECT_EQ (IsAbsolutePath (c.text), c.absolute) << c.text;

    auto dir = Fresh ("paths");
    auto file = dir.getChildFile ("f.txt");
    file.replaceWithText ("x");
    // Only a file counts. The folder exists but is refused, and so is the bare name "f.txt",
    // although a file of that name lies in the test folder.
    EXPECT_TRUE (IsExistingFilePath (file.getFullPathName()));
    EXPECT_FALSE (IsExistingFilePath (dir.getFullPathName()));
    EXPECT_FALSE (IsExistingFilePath ("f.txt"));

    // The separator added is a forward slash. One that is already there is not doubled, and an
    // empty path becomes the root.
    EXPECT_EQ (AddTrailingBackslash ("/a/b"), "/a/b/");
    EXPECT_EQ (AddTrailingBackslash ("/a/b/"), "/a/b/");
    EXPECT_EQ (AddTrailingBackslash (""), "/");
}

TEST (FileNameHelpers, ResolveExtraFilePathPrefersAbsoluteThenRelativeThenMacRelative)
{
    auto base = Fresh ("resolve");
    auto abs = base.getChildFile ("abs/Lib.jar");
    auto rel = base.getChildFile ("rel/sub/Lib.jar");
    auto mac = base.getChildFile ("mac/sub/Lib.jar");
    // All three candidates exist at the start, so the first answer shows a preference and not just
    // the only file there is.
    for (auto& f : { abs, rel, mac })
    {
        f.getParentDirectory().createDirectory();
        f.replaceWithText ("jar");
    }

    juce::ValueTree record ("extra-file");
    record.setProperty (ExtraFileIds::absolutePath, abs.getFullPathName(), nullptr);
    // Stored with backslashes, while the expected result has forward slashes: the lookup has to
    // convert the separators before it joins the path to the base.
    record.setProperty (ExtraFileIds::relativePath, "rel\\sub\\Lib.jar", nullptr);
    record.setProperty (ExtraFileIds::macRelativePath, "mac/sub/Lib.jar", nullptr);
    auto basePath = base.getFullPathName();

    EXPECT_EQ (ResolveExtraFilePath (record, basePath), abs.getFullPathName());
    // Deleting the winner each time shows which candidate comes next.
    abs.deleteFile();
    EXPECT_EQ (ResolveExtraFilePath (record, basePath), rel.getFullPathName());
    rel.deleteFile();
    EXPECT_EQ (ResolveExtraFilePath (record, basePath), mac.getFullPathName());
    // The third file still exists here, so the empty answer comes from the missing base path,
    // without which a relative path leads nowhere. Two lines on, the base is given but no file is
    // left.
    EXPECT_EQ (ResolveExtraFilePath (record, {}), juce::String());
    mac.deleteFile();
    EXPECT_EQ (ResolveExtraFilePath (record, basePath), juce::String());
}

TEST (FileNameHelpers, ExtraFilesFollowTheNewerSide)
{
    auto dir = Fresh ("extra");
    auto disk = dir.getChildFile ("Helper.java");
    disk.replaceWithText ("disk copy");
    // JUCE counts months from 0, so this is 1 January 2025 at 12:00. The fixed time keeps the
    // comparisons independent of when the test runs.
    auto t0 = juce::Time (2025, 0, 1, 12, 0, 0);
    disk.setLastModificationTime (t0);

    // Equal times: nothing either way.
    auto record = Record (disk, t0, "stored copy");
    // Starts with a text so that the check below proves the call empties it even when it restores
    // nothing.
    juce::String newTime = "stale";
    EXPECT_FALSE (RefreshExtraFileIfChanged (record, dir.getFullPathName()));
    EXPECT_FALSE (RestoreExtraFileIfOlder (record, dir.getFullPathName(), newTime));
    EXPECT_TRUE (newTime.isEmpty());

    // Disk newer: the record takes the disk bytes and time.
    disk.setLastModificationTime (t0 + juce::RelativeTime::hours (1));
    // The record says 12:00 and the disk 13:00, so the disk side wins.
    EXPECT_TRUE (RefreshExtraFileIfChanged (record, dir.getFullPathName()));
    EXPECT_EQ (GetBinaryPropertyAsText (record, ExtraFileIds::buffer), "disk copy");
    EXPECT_EQ (juce::Time::fromISO8601 (record[ExtraFileIds::lastWriteTime].toString()).toMilliseconds(),
               (t0 + juce::RelativeTime::hours (1)).toMilliseconds());

    // Disk older: the stored bytes are written back and the new time handed out.
    auto newer = Record (disk, t0 + juce::RelativeTime::hours (2), "stored copy");
    // The disk file is at 13:00 and this record at 14:00, so now the stored side wins.
    EXPECT_TRUE (RestoreExtraFileIfOlder (newer, dir.getFullPathName(), newTime));
    EXPECT_EQ (disk.loadFileAsString(), "stored copy");
    EXPECT_FALSE (newTime.isEmpty());
    // The record's own time is left as it was; the new time reaches the caller only through the
    // last argument.
    EXPECT_EQ (newer[ExtraFileIds::lastWriteTime].toString(), (t0 + juce::RelativeTime::hours (2)).toISO8601 (true));

    // Without a buffer nothing is refreshed or written back.
    juce::ValueTree bare ("extra-file");
    bare.setProperty (ExtraFileIds::absolutePath, disk.getFullPathName(), nullptr);
    // The epoch makes the disk file the newer side, so the refresh is refused for want of a buffer
    // and not because of the times.
    bare.setProperty (ExtraFileIds::lastWriteTime, juce::Time().toISO8601 (true), nullptr);
    EXPECT_FALSE (RefreshExtraFileIfChanged (bare, dir.getFullPathName()));
    EXPECT_FALSE (RestoreExtraFileIfOlder (bare, dir.getFullPathName(), newTime));
}

TEST (FileNameHelpers, FailedWriteBackIsReportedAndKeepsTheOldFile)
{
    auto dir = Fresh ("fullDisk");
    auto disk = dir.getChildFile ("Helper.java");
    disk.replaceWithText ("old copy");
    auto t0 = juce::Time (2025, 0, 1, 12, 0, 0);
    disk.setLastModificationTime (t0);
    // One hour newer than the disk file, so a restore is due, and at 22 bytes long enough to run
    // into the limit set below.
    auto record = Record (disk, t0 + juce::RelativeTime::hours (1), "a much longer new copy");

    // Files may grow to 4 bytes only, so the write stops part way (as on a full disk).
    ::signal (SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit fails with an error the code can report; by
    // default the signal would end the test process.
    rlimit previous {};
    ::getrlimit (RLIMIT_FSIZE, &previous);
    rlimit tiny = previous;
    // Only the soft limit is lowered. The hard limit stays, which lets the process raise the soft
    // one again afterwards.
    tiny.rlim_cur = 4;
    ASSERT_EQ (::setrlimit (RLIMIT_FSIZE, &tiny), 0);

    juce::String newTime = "stale";
    // The results are kept in variables and judged after the limit is lifted, because test output
    // sent to a file would fall under the same limit.
    bool wrote = RestoreExtraFileIfOlder (record, dir.getFullPathName(), newTime);
    bool savedDirectly = SaveBinaryPropertyToFile (disk.getFullPathName(), record, ExtraFileIds::buffer);
    ::setrlimit (RLIMIT_FSIZE, &previous);

    // The write-back reports its failure; the plain save answers that there
    // were bytes to write, whatever became of them.
    EXPECT_FALSE (wrote);
    EXPECT_TRUE (savedDirectly);
    EXPECT_TRUE (newTime.isEmpty());
    // The old text outlives both broken writes, so the target must not be touched until the new
    // bytes are complete.
    EXPECT_EQ (disk.loadFileAsString(), "old copy");
    EXPECT_EQ (dir.getNumberOfChildFiles (juce::File::findFiles), 1); // no temporary left behind

    // A write that fails is logged.
    LogCapture log;
    // The folder "missing" was never created, so the file cannot be written. The save still
    // answers true, as there were bytes to write.
    auto unwritable = dir.getChildFile ("missing/x.bin").getFullPathName();
    EXPECT_TRUE (SaveBinaryPropertyToFile (unwritable, record, ExtraFileIds::buffer));
    EXPECT_FALSE (juce::File (unwritable).exists());
    EXPECT_TRUE (log.Contains ("Could not write the file <" + unwritable + ">")) << log.Text();
    EXPECT_TRUE (SaveBinaryPropertyToFile (disk.getFullPathName(), record, ExtraFileIds::buffer));
    // The single line is the one from the failed save above, as the same capture is still running.
    EXPECT_EQ (log.Lines().size(), 1) << "a write that works logs nothing";
}

TEST (FileNameHelpers, TreePropertiesAndFiles)
{
    auto dir = Fresh ("props");
    juce::ValueTree tree ("t");
    auto empty = dir.getChildFile ("empty.bin");
    empty.create();
    // An empty path, a folder, an empty file and a missing file are all refused, and none of them
    // may leave a property behind, not even an empty one.
    EXPECT_FALSE (LoadFileIntoTreeProperty ({}, tree, "data"));
    EXPECT_FALSE (LoadFileIntoTreeProperty (dir.getFullPathName(), tree, "data"));
    EXPECT_FALSE (LoadFileIntoTreeProperty (empty.getFullPathName(), tree, "data"));
    EXPECT_FALSE (LoadFileIntoTreeProperty (dir.getChildFile ("none").getFullPathName(), tree, "data"));
    EXPECT_FALSE (tree.hasProperty ("data"));

    auto text = dir.getChildFile ("text.txt");
    // Four characters in six bytes: the property holds the raw bytes, and reading it as text has
    // to decode them as UTF-8.
    text.replaceWithText (juce::String::fromUTF8 ("gr\xc3\xbc\xc3\x9f"));
    EXPECT_TRUE (LoadFileIntoTreeProperty (text.getFullPathName(), tree, "data"));
    EXPECT_EQ (GetBinaryPropertyAsText (tree, "data"), juce::String::fromUTF8 ("gr\xc3\xbc\xc3\x9f"));

    auto out = dir.getChildFile ("out.txt");
    out.replaceWithText ("previous");
    EXPECT_TRUE (SaveBinaryPropertyToFile (out.getFullPathName(), tree, "data"));
    EXPECT_EQ (out.loadFileAsString(), juce::String::fromUTF8 ("gr\xc3\xbc\xc3\x9f"));
    EXPECT_TRUE (SaveBinaryPropertyToFile (dir.getChildFile ("new.txt").getFullPathName(), tree, "data"));
    // The four are empty.bin, text.txt, out.txt and new.txt. This count takes in folders but no
    // hidden entries; the next one includes hidden files, so a hidden temporary would show up
    // there.
    EXPECT_EQ (dir.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles), 4);
    EXPECT_EQ (dir.getNumberOfChildFiles (juce::File::findFiles, "*"), 4); // no temporary left behind

    // A property that holds a string is not taken for bytes: saving it is refused, just as for a
    // missing property, and reading it as binary text gives an empty string.
    tree.setProperty ("text", "not binary", nullptr);
    EXPECT_FALSE (SaveBinaryPropertyToFile (out.getFullPathName(), tree, "text"));
    EXPECT_FALSE (SaveBinaryPropertyToFile (out.getFullPathName(), tree, "missing"));
    EXPECT_EQ (GetBinaryPropertyAsText (tree, "text"), juce::String());
}
