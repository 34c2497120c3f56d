#include "platform/PlatformFolders.h"
#include "platform/CompanyDataFolder.h"
#include "platform/ProgramFolders.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <grp.h>
#include <map>

TEST (PlatformFolders, FollowTheEnvironment)
{
    auto root = TestSupport::GetTestRoot();
    EXPECT_EQ (PlatformFolders::GetUserApplicationDataFolder(), root.getChildFile ("home/.config"));
    EXPECT_EQ (PlatformFolders::GetTemporaryFolder(), root.getChildFile ("tmp"));

    ::setenv ("TRELLANE_COMMON_DATA", root.getChildFile ("common").getFullPathName().toRawUTF8(), 1);
    EXPECT_EQ (PlatformFolders::GetCommonApplicationDataFolder(), root.getChildFile ("common"));
    ::unsetenv ("TRELLANE_COMMON_DATA");

    // Without the override, the build's own layout beside the executable wins.
    EXPECT_EQ (PlatformFolders::GetCommonApplicationDataFolder(), TestSupport::GetBuiltCommonData());
}

// The program's own file, also where the framework is a shared library of
// its own (the sanitizer builds), whose file the framework would name.
TEST (PlatformFolders, TheExecutableIsTheRunningProgram)
{
    const auto executable = PlatformFolders::GetExecutableFile();
    EXPECT_TRUE (executable.existsAsFile());
    EXPECT_EQ (executable.getFileName(), juce::String (program_invocation_name).fromLastOccurrenceOf ("/", false, false));
}

TEST (PlatformFolders, ConfigHomeFallsBackToDotConfig)
{
    auto saved = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    ::unsetenv ("XDG_CONFIG_HOME");
    EXPECT_EQ (PlatformFolders::GetUserApplicationDataFolder(),
               TestSupport::GetTestRoot().getChildFile ("home/.config"));
    ::setenv ("XDG_CONFIG_HOME", "relative/path", 1);
    EXPECT_EQ (PlatformFolders::GetUserApplicationDataFolder(),
               TestSupport::GetTestRoot().getChildFile ("home/.config"));

    // A HOME that is empty or relative (a service's, an ssh session's) is
    // not read as the root: the user's folders come from the home the
    // password database gives.
    ::unsetenv ("XDG_CONFIG_HOME");
    const auto savedHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    const juce::File passwordHome (juce::String::fromUTF8 (::getpwuid (::getuid())->pw_dir));
    for (const char* home : { "", "relative/home" })
    {
        SCOPED_TRACE (home);
        ::setenv ("HOME", home, 1);
        EXPECT_EQ (PlatformFolders::GetUserHomeFolder(), passwordHome);
        EXPECT_EQ (PlatformFolders::GetUserApplicationDataFolder(), passwordHome.getChildFile (".config"));
        EXPECT_EQ (PlatformFolders::GetDocumentsFolder(), passwordHome.getChildFile ("Documents"));
        EXPECT_EQ (PlatformFolders::GetPicturesFolder(), passwordHome.getChildFile ("Pictures"));
    }
    ::setenv ("HOME", savedHome.toRawUTF8(), 1);
    ::setenv ("XDG_CONFIG_HOME", saved.toRawUTF8(), 1);
}

TEST (PlatformFolders, PropertiesFileGoesToTheNamedFolder)
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Ombrix Trellane";
    options.filenameSuffix = "settings";
    options.folderName = "Ombrix Trellane";
    EXPECT_EQ (PlatformFolders::GetPropertiesFileFor (options),
               PlatformFolders::GetUserApplicationDataFolder().getChildFile ("Ombrix Trellane/Ombrix Trellane.settings"));
}

TEST (PlatformFolders, BuildLaysOutTheProductDataRoot)
{
    auto common = TestSupport::GetBuiltCommonData();
    EXPECT_TRUE (common.getChildFile ("Ombrix/QRE22/64/lib/server/libjvm.so").existsAsFile());
    EXPECT_TRUE (common.getChildFile ("Ombrix Trellane/english.tqs").existsAsFile());
}

TEST (PlatformFolders, CompanyDataFolderSharedOrPerUser)
{
    auto common = GetCompanyDataFolder (true);
    auto perUser = GetCompanyDataFolder (false);
    EXPECT_EQ (common, PlatformFolders::GetCommonApplicationDataFolder().getChildFile ("ZorvikAudio").getFullPathName());
    EXPECT_EQ (perUser, PlatformFolders::GetUserApplicationDataFolder().getFullPathName());
    EXPECT_FALSE (perUser.contains ("ZorvikAudio"));
}

namespace
{
    int FolderModeOf (const juce::File& folder)
    {
        struct stat info;
        return ::lstat (folder.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
    }
}

// Every folder from the application-data folder down is the user's alone,
// also one that an earlier version or the framework made open; the data
// folder itself, a folder a link leads to and folders elsewhere keep their
// permissions.
TEST (PlatformFolders, ProgramDataFoldersAreMadeAndKeptPrivate)
{
    const auto config = PlatformFolders::GetUserApplicationDataFolder();
    ASSERT_EQ (0, ::chmod (config.getFullPathName().toRawUTF8(), 0755));
    const auto top = config.getChildFile ("private-data");

    ASSERT_TRUE (PlatformFolders::CreateProgramDataFolder (top.getChildFile ("Cache/Images")));
    for (auto* path : { "", "Cache", "Cache/Images" })
        EXPECT_EQ (0700, FolderModeOf (top.getChildFile (path))) << path;
    EXPECT_EQ (0755, FolderModeOf (config));

    // Made open before: tightened on the way down, the sticky bit kept.
    ASSERT_EQ (0, ::chmod (top.getFullPathName().toRawUTF8(), 01755));
    ASSERT_EQ (0, ::chmod (top.getChildFile ("Cache").getFullPathName().toRawUTF8(), 0777));
    ASSERT_TRUE (top.getChildFile ("Logs").createDirectory());
    ASSERT_TRUE (PlatformFolders::CreatePrivateFolder (top.getChildFile ("Cache")));
    EXPECT_EQ (01700, FolderModeOf (top));
    EXPECT_EQ (0700, FolderModeOf (top.getChildFile ("Cache")));
    EXPECT_NE (0700, FolderModeOf (top.getChildFile ("Logs"))) << "a folder off the way is not looked at";

    // A link on the way leads elsewhere: the folder it leads to is not the program's.
    const auto elsewhere = TestSupport::GetTestRoot().getChildFile ("elsewhere-data");
    ASSERT_TRUE (elsewhere.createDirectory());
    ASSERT_EQ (0, ::chmod (elsewhere.getFullPathName().toRawUTF8(), 0755));
    ASSERT_TRUE (elsewhere.createSymbolicLink (config.getChildFile ("linked-data"), true));
    ASSERT_TRUE (PlatformFolders::CreateProgramDataFolder (config.getChildFile ("linked-data/Settings")));
    EXPECT_EQ (0755, FolderModeOf (elsewhere));
    EXPECT_EQ (0700, FolderModeOf (elsewhere.getChildFile ("Settings")));

    // Outside the application-data folder: the usual permissions.
    const auto outside = TestSupport::GetTestRoot().getChildFile ("outside-data/sub");
    const auto usual = TestSupport::GetTestRoot().getChildFile ("usual-data");
    ASSERT_TRUE (PlatformFolders::CreateProgramDataFolder (outside));
    ASSERT_TRUE (usual.createDirectory());
    EXPECT_EQ (FolderModeOf (usual), FolderModeOf (outside));
    EXPECT_EQ (FolderModeOf (usual), FolderModeOf (outside.getParentDirectory()));
}

// A name joined to a folder that is not known is no file at all, never one
// at the root or in the current directory.
TEST (PlatformFolders, ANameIsNeverJoinedToAnUnknownFolder)
{
    const auto root = TestSupport::GetTestRoot().getChildFile ("joins");
    ASSERT_TRUE (root.createDirectory());
    struct Case { const char* folder; const char* name; juce::File expected; };
    const Case cases[] = {
        { "", "x.java", {} },
        { "", "", {} },
        { "relative/folder", "x.java", {} },
        { "/", "x.java", juce::File ("/x.java") },
        { "/work/base", "", {} },
        { "/work/base", "x.java", juce::File ("/work/base/x.java") },
        { "/work/base/", "com/x/X.class", juce::File ("/work/base/com/x/X.class") },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PlatformFolders::ChildOf (c.folder, c.name), c.expected) << "<" << c.folder << "> <" << c.name << ">";

    for (auto* folder : { "", "relative" })
        EXPECT_EQ (PlatformFolders::NewFileIn (folder, "background", ".png"), juce::File()) << folder;
    const auto first = PlatformFolders::NewFileIn (root.getFullPathName(), "background", ".png");
    EXPECT_EQ (first, root.getChildFile ("background.png"));
    ASSERT_TRUE (first.create());
    const auto second = PlatformFolders::NewFileIn (root.getFullPathName(), "background", ".png");
    EXPECT_TRUE (second.isAChildOf (root) && ! second.exists()) << second.getFullPathName();
}

// A folder the program takes where others write too: what it finds there is
// judged on the folder it opened, and only this user's own folder is taken.
TEST (PlatformFolders, AFolderInASharedPlaceIsTakenOnlyWhenItIsThisUsersOwn)
{
    const auto shared = TestSupport::GetTestRoot().getChildFile ("shared-place");
    ASSERT_TRUE (shared.createDirectory());
    ::chmod (shared.getFullPathName().toRawUTF8(), 01777);
    const auto elsewhere = TestSupport::GetTestRoot().getChildFile ("linked-to");
    ASSERT_TRUE (elsewhere.createDirectory());
    ::chmod (elsewhere.getFullPathName().toRawUTF8(), 0755);

    struct Case
    {
        const char* name;
        std::function<bool (const juce::File&)> plant;   // false: cannot be planted here
        bool taken;
        const char* reason;                                // the end of the refusal
    };
    const Case cases[] = {
        { "missing", [] (const juce::File&) { return true; }, true, "" },
        { "own-0755", [] (const juce::File& f) { return f.createDirectory() && ::chmod (f.getFullPathName().toRawUTF8(), 0755) == 0; }, true, "" },
        // One others could write into may hold what they put there.
        { "own-0777", [] (const juce::File& f) { return f.createDirectory() && ::chmod (f.getFullPathName().toRawUTF8(), 0777) == 0; }, false, "could be written into by others (mode 777)" },
        { "own-0775", [] (const juce::File& f) { return f.createDirectory() && ::chmod (f.getFullPathName().toRawUTF8(), 0775) == 0; }, false, "could be written into by others (mode 775)" },
        { "link", [&] (const juce::File& f) { return elsewhere.createSymbolicLink (f, true); }, false, "is a symbolic link" },
        { "file", [] (const juce::File& f) { return f.replaceWithText ("x"); }, false, "is not a directory" },
        { "foreign", [] (const juce::File& f) { return TestSupport::PlantForeignFolder (f); }, false, "belongs to another user (uid 65534)" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto folder = shared.getChildFile (c.name);
        if (! c.plant (folder))
        {
            ADD_FAILURE() << "could not plant " << c.name << " (the tests run as root)";
            continue;
        }
        juce::String why;
        EXPECT_EQ (PlatformFolders::TakeOwnFolder (folder, &why), c.taken) << why;
        if (c.taken)
        {
            EXPECT_EQ (FolderModeOf (folder), 0700);
            EXPECT_TRUE (PlatformFolders::IsOwnPrivateFolder (folder, &why)) << why;
        }
        else
        {
            EXPECT_EQ (why, "folder <" + folder.getFullPathName() + "> " + c.reason);
            EXPECT_FALSE (PlatformFolders::IsOwnPrivateFolder (folder));
        }
    }
    EXPECT_EQ (FolderModeOf (elsewhere), 0755) << "a link's target is never tightened";
    EXPECT_EQ (FolderModeOf (shared.getChildFile ("foreign")), 0777);

    // Judging alone changes nothing.
    const auto open = shared.getChildFile ("judged-only");
    ASSERT_TRUE (open.createDirectory());
    ASSERT_EQ (0, ::chmod (open.getFullPathName().toRawUTF8(), 0750));
    juce::String why;
    EXPECT_FALSE (PlatformFolders::IsOwnPrivateFolder (open, &why));
    EXPECT_EQ (why, "folder <" + open.getFullPathName() + "> is not private (mode 750)");
    EXPECT_EQ (FolderModeOf (open), 0750);
    EXPECT_FALSE (PlatformFolders::IsOwnPrivateFolder (shared.getChildFile ("never-made"), &why));
    EXPECT_FALSE (shared.getChildFile ("never-made").exists());
}

namespace
{
    // Every folder of the user's that the program joins names to, by name.
    juce::StringPairArray UsersFolders()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "Ombrix Trellane";
        options.filenameSuffix = "settings";
        options.folderName = "Ombrix Trellane";
        const auto home = PlatformFolders::FindUserHome();
        juce::StringPairArray found;
        found.set ("home", home.folder.getFullPathName());
        found.set ("why", home.whyNot);
        found.set ("config", PlatformFolders::GetUserApplicationDataFolder().getFullPathName());
        found.set ("documents", PlatformFolders::GetDocumentsFolder().getFullPathName());
        found.set ("pictures", PlatformFolders::GetPicturesFolder().getFullPathName());
        found.set ("settings", PlatformFolders::GetPropertiesFileFor (options).getFullPathName());
        found.set ("work", ProgramFolders::GetUserWorkFolder());
        found.set ("control sets", ProgramFolders::GetControlSetsFolder());
        found.set ("company", GetCompanyDataFolder (false));
        return found;
    }

    juce::String FoldersAsText()
    {
        const auto found = UsersFolders();
        juce::String text;
        for (auto& key : found.getAllKeys())
            text << key << "=" << found[key] << "\n";
        return text;
    }

    juce::StringPairArray FoldersFromText (const juce::String& text)
    {
        juce::StringPairArray found;
        for (auto& line : juce::StringArray::fromLines (text))
            if (line.contains ("="))
                found.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));
        return found;
    }
}

// A user the system does not know, run without a usable HOME (a container's
// or a service's arbitrary user id): every folder of the user's comes from
// one fallback in the temporary folder, the user's own (0700); where that
// cannot be had no folder is known at all, and none is ever a name at the
// root of the file system.
TEST (PlatformFolders, WithoutAHomeEveryFolderOfTheUsersComesFromOneFallback)
{
    const auto user = TestSupport::UnknownUserId();
    ASSERT_NE (user, (uid_t) 0) << "no unknown user id";
    TestSupport::ScopedOpenFolder open;
    ASSERT_TRUE (open.temporary.isDirectory());
    const auto fallback = open.temporary.getChildFile ("OmbrixTrellane-home-" + juce::String ((int) user));

    const std::map<juce::String, juce::String> expected {
        { "home", "" }, { "config", "/.config" }, { "documents", "/Documents" }, { "pictures", "/Pictures" },
        { "settings", "/.config/Ombrix Trellane/Ombrix Trellane.settings" }, { "work", "/Documents/Ombrix Trellane" },
        { "control sets", "/Documents/Ombrix Trellane/control sets" }, { "company", "/.config" },
    };
    for (const char* home : { (const char*) nullptr, "", "relative/home" })
    {
        SCOPED_TRACE (home == nullptr ? "HOME unset" : home);
        const auto found = FoldersFromText (TestSupport::RunAsUnknownUser (user, home, open.temporary, FoldersAsText));
        ASSERT_EQ (found["home"], fallback.getFullPathName()) << found.getDescription();
        for (const auto& [name, below] : expected)
            EXPECT_EQ (found[name], fallback.getFullPathName() + below) << name;
        EXPECT_EQ (found["why"], "HOME is not set to an absolute path and user id " + juce::String ((int) user)
                                     + " has no home in the password database");
        struct stat info {};
        ASSERT_EQ (::lstat (fallback.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_TRUE (S_ISDIR (info.st_mode));
        EXPECT_EQ (info.st_uid, user);
        EXPECT_EQ (info.st_mode & 0777, 0700u);
    }

    // Another user's folder, or a link, where the fallback goes: no folder
    // of the user's is known, and the reason names it.
    const auto elsewhere = open.folder.getChildFile ("elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory());
    ASSERT_EQ (::chown (elsewhere.getFullPathName().toRawUTF8(), user, user), 0);
    struct Planted { const char* name; std::function<bool()> plant; const char* reason; };
    const Planted planted[] = {
        { "foreign", [&] { return TestSupport::PlantForeignFolder (fallback); }, "belongs to another user (uid 65534)" },
        { "link", [&] { return elsewhere.createSymbolicLink (fallback, true); }, "is a symbolic link" },
    };
    for (const auto& p : planted)
    {
        SCOPED_TRACE (p.name);
        fallback.deleteRecursively (false);
        ::unlink (fallback.getFullPathName().toRawUTF8());
        ASSERT_TRUE (p.plant());
        const auto found = FoldersFromText (TestSupport::RunAsUnknownUser (user, nullptr, open.temporary, FoldersAsText));
        ASSERT_TRUE (found.containsKey ("why")) << found.getDescription();
        for (const auto& [name, below] : expected)
            EXPECT_EQ (found[name], juce::String()) << name;
        EXPECT_EQ (found["why"], "HOME is not set to an absolute path and user id " + juce::String ((int) user)
                                     + " has no home in the password database, and the fallback folder <"
                                     + fallback.getFullPathName() + "> " + p.reason);
    }
    EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << "nothing made through the link";
}
