// The scanner's and the records' own ways past the framework's slow paths
// give the framework's answers: the folder listing against the directory
// iterator, and the database files' time texts against the framework's
// time texts in time zones with every kind of offset and its changes.

#include "PresetDBTestSupport.h"
#include "prefs/presetdb/PresetPaths.h"

#include <ctime>
#include <unistd.h>

namespace
{
// Each entry's path and, for files, date, as one line.
juce::StringArray Lines (const juce::Array<PresetPaths::TListedEntry>& entries, bool withDates)
{
    juce::StringArray lines;
    for (auto& entry : entries)
        lines.add (entry.file.getFullPathName() + (withDates ? " " + juce::String (entry.modified) : juce::String()));
    return lines;
}

juce::StringArray IteratorLines (const juce::File& folder, const juce::String& wildcard, int what, bool withDates)
{
    juce::StringArray lines;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, wildcard, what))
        lines.add (entry.getFile().getFullPathName()
                   + (withDates ? " " + juce::String (entry.getModificationTime().toMilliseconds()) : juce::String()));
    return lines;
}

// Sets TZ for the test's span and puts it back after.
struct ScopedTimeZone
{
    explicit ScopedTimeZone (const char* zone)
    {
        if (const char* old = std::getenv ("TZ"))
        {
            hadOld = true;
            oldZone = old;
        }
        setenv ("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (hadOld)
            setenv ("TZ", oldZone.c_str(), 1);
        else
            unsetenv ("TZ");
        tzset();
    }
    bool hadOld = false;
    std::string oldZone;
};
}

TEST (PresetScanShortcuts, TheListingIsTheIteratorsListing)
{
    const auto root = TestSupport::GetTestRoot().getChildFile ("listing");
    root.deleteRecursively();
    const auto folder = root.getChildFile ("Warm");
    folder.createDirectory();
    const auto elsewhere = root.getChildFile ("elsewhere.ombrixpreset");
    elsewhere.replaceWithText ("x");
    for (const char* name : { "Soft.ombrixpreset", "LOUD.OMBRIXPRESET", ".hidden.ombrixpreset", ".ombrixpreset",
                              "notes.txt", "two.dots.ombrixpreset", "colon: name.ombrixpreset", "~tilde.ombrixpreset" })
    {
        // By its whole path: the framework takes a child name that begins
        // with '~' for a home folder.
        const juce::File file (folder.getFullPathName() + "/" + name);
        ASSERT_TRUE (file.replaceWithText ("x")) << name;
    }
    // Dates with milliseconds: the iterator gives whole seconds.
    folder.getChildFile ("Soft.ombrixpreset").setLastModificationTime (juce::Time (1700000000123));
    for (const char* name : { "folder.ombrixpreset", "Sub", "...", "Sub Two" })
        folder.getChildFile (name).createDirectory();
    ASSERT_TRUE (elsewhere.createSymbolicLink (folder.getChildFile ("Link.ombrixpreset"), true));
    ASSERT_TRUE (root.getChildFile ("gone").createSymbolicLink (folder.getChildFile ("Broken.ombrixpreset"), true));
    ASSERT_TRUE (root.createSymbolicLink (folder.getChildFile ("Folder Link"), true));
    ASSERT_TRUE (root.getChildFile ("gone").createSymbolicLink (folder.getChildFile ("Broken Link"), true));

    const std::tuple<const char*, bool, int> cases[] = { { "*.ombrixpreset", false, juce::File::findFiles },
                                                          { "*", true, juce::File::findDirectories },
                                                          { "*", false, juce::File::findFiles } };
    for (auto& [wildcard, folders, what] : cases)
    {
        juce::Array<PresetPaths::TListedEntry> listed;
        PresetPaths::ListFolder (folder, wildcard, folders, listed);
        EXPECT_EQ (Lines (listed, ! folders), IteratorLines (folder, wildcard, what, ! folders))
            << wildcard << (folders ? " folders" : " files");
        EXPECT_FALSE (listed.isEmpty());
    }

    // Nothing to list: no folder, a file, an empty path.
    for (const auto& nothing : { root.getChildFile ("missing"), elsewhere, juce::File() })
    {
        juce::Array<PresetPaths::TListedEntry> listed;
        PresetPaths::ListFolder (nothing, "*", false, listed);
        PresetPaths::ListFolder (nothing, "*", true, listed);
        EXPECT_TRUE (listed.isEmpty()) << nothing.getFullPathName();
    }
    // The framework's recursive delete passes over a folder whose name is
    // only dots: it goes by its own path first.
    ::rmdir (folder.getChildFile ("...").getFullPathName().toRawUTF8());
    root.deleteRecursively();
    EXPECT_FALSE (root.exists()) << "the listing's folders are left behind";
}

TEST (PresetScanShortcuts, TimeTextsAreTheFrameworksInEveryZone)
{
    // Whole-hour, half-hour and 45-minute offsets, both hemispheres' summer
    // times, a half-hour summer shift, and none at all.
    const char* zones[] = { "UTC", "Europe/Berlin", "America/New_York", "Asia/Kolkata", "America/St_Johns",
                            "Australia/Lord_Howe", "Pacific/Chatham", "Australia/Sydney", "Asia/Kathmandu" };
    int zonesTried = 0;
    for (const char* zone : zones)
    {
        if (! juce::File ("/usr/share/zoneinfo").getChildFile (zone).existsAsFile() && juce::String (zone) != "UTC")
            continue;
        ++zonesTried;
        const ScopedTimeZone inZone (zone);
        auto check = [zone] (juce::int64 millis)
        {
            const juce::Time time (millis);
            ASSERT_EQ (PresetTimeText (time), time.toISO8601 (false)) << zone << " at " << millis;
        };
        // Every 37 minutes and 13.457 seconds over two years: every change
        // of offset is passed near and over.
        for (juce::int64 millis = 1704067200000; millis < 1767225600000; millis += (37 * 60 + 13) * 1000 + 457)
            check (millis);
        // Either side of the changes themselves, to the millisecond.
        for (juce::int64 millis = 1711846800000 - 3 * 3600 * 1000; millis < 1711846800000 + 3 * 3600 * 1000; millis += 60 * 1000 + 1)
            check (millis);
        for (const juce::int64 millis : { (juce::int64) 0, (juce::int64) 999, (juce::int64) -1, (juce::int64) -1500,
                                          (juce::int64) 59999, (juce::int64) 951782400000, (juce::int64) 4102444799999 })
            check (millis);
    }
    EXPECT_GT (zonesTried, 1);
}

TEST (PresetScanShortcuts, PlainPathsAreTheOnesTheFrameworkKeeps)
{
    using namespace std::string_view_literals;
    const std::pair<std::string_view, bool> cases[] = {
        { "/", true }, { "/a", true }, { "/a/b.ombrixpreset", true }, { "/a/.hidden/b", true }, { "/a/b.", true },
        { "/a/~b/c", true }, { "/a b/c:d/e", true },
        { "", false }, { "a/b", false }, { "/a/", false }, { "/a//b", false }, { "//a", false }, { "/a/./b", false },
        { "/a/../b", false }, { "/a./b", false }, { "/a/b/.", true }, { "/a\0b"sv, false }, { "/a/b\0"sv, false },
    };
    for (auto& [path, plain] : cases)
    {
        EXPECT_EQ (PresetPaths::IsPlain (path), plain) << std::string (path);
        if (plain && path.find ('.') == std::string_view::npos)
        {
            const juce::String text (path.data(), path.size());
            EXPECT_EQ (juce::File (text).getFullPathName(), text);
        }
    }
    // Long paths, whose middle the fast check reads in wide steps.
    std::string longPath;
    for (int i = 0; i < 40; ++i)
        longPath += "/folder" + std::to_string (i);
    EXPECT_TRUE (PresetPaths::IsPlain (longPath));
    for (const char* fault : { "//", "./" })
        for (size_t at : { (size_t) 1, (size_t) 37, longPath.size() / 2, longPath.size() - 3 })
        {
            auto broken = longPath;
            broken.replace (at, 2, fault);
            EXPECT_FALSE (PresetPaths::IsPlain (broken)) << broken;
        }
}

// A path read from a file names a file only when the framework keeps it
// absolute: its ".." names never climb above where it starts, which the
// framework would turn into a relative path ("/./../x" comes out as "x").
TEST (PresetScanShortcuts, OnlyPathsThatStayAbsoluteNameFiles)
{
    const std::pair<const char*, bool> cases[] = {
        { "/a/b.ombrixpreset", true }, { "/a/./b", true }, { "/a/c/../b", true }, { "/a/..", true }, { "/", true },
        { "~/a/b", true }, { "~name/a", true },
        { "/..", false }, { "/./../etc/passwd", false }, { "/a/../../b", false }, { "~/../a", false },
        { "~name/../../a", false }, { "a/b", false }, { "./a", false }, { "", false },
    };
    for (auto& [path, names] : cases)
    {
        EXPECT_EQ (PresetPaths::NamesAbsoluteFile (path), names) << path;
        if (names)
            EXPECT_TRUE (juce::File::isAbsolutePath (juce::File (path).getFullPathName())) << path;
    }
}
