#include "platform/PlatformFolders.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    juce::File FolderFromEnvironment (const char* name)
    {
        auto value = juce::SystemStats::getEnvironmentVariable (name, {});
        if (value.isNotEmpty() && juce::File::isAbsolutePath (value))
            return juce::File (value);
        return {};
    }
}

namespace
{
    // The home folder the password database gives this user, or none.
    juce::File HomeFromPasswordDatabase()
    {
        struct passwd entry {};
        struct passwd* found = nullptr;
        char buffer[4096];
        if (::getpwuid_r (::getuid(), &entry, buffer, sizeof (buffer), &found) != 0 || found == nullptr
            || found->pw_dir == nullptr)
            return {};
        const auto home = juce::String::fromUTF8 (found->pw_dir);
        return juce::File::isAbsolutePath (home) ? juce::File (home) : juce::File();
    }

    // The framework reads an empty or relative HOME as it stands, and a folder
    // under it then lands at the root of the file system.
    bool HomeFromEnvironmentIsUsable()
    {
        return FolderFromEnvironment ("HOME") != juce::File();
    }

    // A folder of the user's as the framework finds it (the desktop's list of
    // user folders, else the name under the home folder), or the name under
    // the password database's home when HOME cannot be used.
    juce::File UserFolder (juce::File::SpecialLocationType type, const char* name)
    {
        if (HomeFromEnvironmentIsUsable())
            return juce::File::getSpecialLocation (type);
        return PlatformFolders::ChildOf (PlatformFolders::GetUserHomeFolder().getFullPathName(), name);
    }
}

PlatformFolders::THome PlatformFolders::FindUserHome()
{
    THome home;
    if (auto fromEnv = FolderFromEnvironment ("HOME"); fromEnv != juce::File())
    {
        home.folder = fromEnv;
        home.source = THome::TSource::environment;
        return home;
    }
    if (auto fromDatabase = HomeFromPasswordDatabase(); fromDatabase != juce::File())
    {
        home.folder = fromDatabase;
        home.source = THome::TSource::passwordDatabase;
        return home;
    }
    home.whyNot = "HOME is not set to an absolute path and user id " + juce::String ((int) ::geteuid())
                  + " has no home in the password database";
    // Names joined to an unknown home would land at the root of the file
    // system: every folder of the user's comes from this one instead.
    const auto fallback = GetFallbackHomeFolder();
    juce::String whyNotFallback;
    if (fallback != juce::File() && TakeOwnFolder (fallback, &whyNotFallback))
    {
        home.folder = fallback;
        home.source = THome::TSource::fallback;
        return home;
    }
    home.whyNot << ", and the fallback " << (fallback != juce::File() ? whyNotFallback : juce::String ("has no temporary folder"));
    return home;
}

juce::File PlatformFolders::GetUserHomeFolder()
{
    return FindUserHome().folder;
}

juce::File PlatformFolders::GetFallbackHomeFolder()
{
    return ChildOf (GetTemporaryFolder().getFullPathName(), "OmbrixTrellane-home-" + juce::String ((int) ::geteuid()));
}

juce::File PlatformFolders::GetUserApplicationDataFolder()
{
    auto fromEnv = FolderFromEnvironment ("XDG_CONFIG_HOME");
    if (fromEnv != juce::File())
        return fromEnv;
    return ChildOf (GetUserHomeFolder().getFullPathName(), ".config");
}

juce::File PlatformFolders::GetCommonApplicationDataFolder()
{
    auto fromEnv = FolderFromEnvironment ("TRELLANE_COMMON_DATA");
    if (fromEnv != juce::File())
        return fromEnv;

    auto besideExe = GetExecutableFile().getParentDirectory().getChildFile ("common");
    if (besideExe.isDirectory())
        return besideExe;

    return juce::File ("/usr/share/ombrix");
}

juce::File PlatformFolders::GetExecutableFile()
{
    static const juce::File executable = []
    {
        char path[PATH_MAX];
        const auto length = ::readlink ("/proc/self/exe", path, sizeof (path) - 1);
        if (length <= 0)
            return juce::File::getSpecialLocation (juce::File::currentExecutableFile);
        return juce::File (juce::String::fromUTF8 (path, (int) length));
    }();
    return executable;
}

juce::File PlatformFolders::GetDocumentsFolder()
{
    return UserFolder (juce::File::userDocumentsDirectory, "Documents");
}

juce::File PlatformFolders::GetPicturesFolder()
{
    return UserFolder (juce::File::userPicturesDirectory, "Pictures");
}

juce::File PlatformFolders::GetTemporaryFolder()
{
    auto fromEnv = FolderFromEnvironment ("TMPDIR");
    if (fromEnv != juce::File())
        return fromEnv;
    return juce::File ("/tmp");
}

juce::File PlatformFolders::GetPropertiesFileFor (const juce::PropertiesFile::Options& options)
{
    auto base = options.commonToAllUsers ? GetCommonApplicationDataFolder()
                                         : GetUserApplicationDataFolder();
    auto folder = ChildOf (base.getFullPathName(), options.folderName.isNotEmpty() ? options.folderName
                                                                                   : options.applicationName);
    auto name = options.applicationName;
    if (options.filenameSuffix.isNotEmpty())
        name << (options.filenameSuffix.startsWithChar ('.') ? "" : ".") << options.filenameSuffix;
    return ChildOf (folder.getFullPathName(), name);
}

namespace
{
    // In a shared place, a folder of the user's that others could write into
    // may already hold their links and files: it is refused, not tightened.
    enum class TFolderTaking { judgeOnly, createAndTighten, createInSharedPlace };

    // Opens the folder itself (never a link in its place) and judges the
    // open folder, so that the answer is about what was judged.
    bool JudgeOwnFolder (const juce::File& folder, TFolderTaking taking, juce::String* whyNot)
    {
        const auto path = folder.getFullPathName();
        auto refuse = [whyNot, &path] (const juce::String& reason)
        {
            if (whyNot != nullptr)
                *whyNot = "folder <" + path + "> " + reason;
            return false;
        };
        if (path.isEmpty())
            return refuse ("has no name");

        int madeError = 0;
        const bool creates = taking != TFolderTaking::judgeOnly;
        if (creates && ::mkdir (path.toRawUTF8(), 0700) != 0)
            madeError = errno;

        const int fd = ::open (path.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
        {
            const int error = errno;
            if (error == ENOENT)
                return refuse (madeError != 0 && madeError != EEXIST
                                   ? "could not be created (" + juce::String (std::strerror (madeError)) + ")"
                                   : juce::String ("does not exist"));
            // The open refused it; the look that follows only names what it is.
            struct stat seen {};
            if (error == ELOOP || (error == ENOTDIR && ::lstat (path.toRawUTF8(), &seen) == 0 && S_ISLNK (seen.st_mode)))
                return refuse ("is a symbolic link");
            if (error == ENOTDIR)
                return refuse ("is not a directory");
            return refuse ("cannot be opened (" + juce::String (std::strerror (error)) + ")");
        }

        struct stat info {};
        bool ok = ::fstat (fd, &info) == 0;
        juce::String reason = "cannot be examined";
        if (ok && ! S_ISDIR (info.st_mode))
            ok = false, reason = "is not a directory";
        if (ok && info.st_uid != ::geteuid())
            ok = false, reason = "belongs to another user (uid " + juce::String ((int) info.st_uid) + ")";
        if (ok && (info.st_mode & 022) != 0 && taking == TFolderTaking::createInSharedPlace)
            ok = false, reason = "could be written into by others (mode "
                                 + juce::String::formatted ("%o", (unsigned) (info.st_mode & 0777)) + ")";
        if (ok && (info.st_mode & 077) != 0 && creates)
            if (::fchmod (fd, info.st_mode & 07700) == 0)
                ok = ::fstat (fd, &info) == 0;
        if (ok && (info.st_mode & 077) != 0)
            ok = false, reason = "is not private (mode " + juce::String::formatted ("%o", (unsigned) (info.st_mode & 0777)) + ")";
        ::close (fd);
        return ok || refuse (reason);
    }
}

bool PlatformFolders::CreateProgramDataFolder (const juce::File& folder)
{
    const auto base = GetUserApplicationDataFolder();
    if (folder == juce::File() || base == juce::File() || ! folder.isAChildOf (base))
        return folder != juce::File() && folder.createDirectory();

    // The folders from the data folder down, each made private before the
    // next is made inside it.
    juce::Array<juce::File> chain;
    for (auto level = folder; level != base && level.isAChildOf (base); level = level.getParentDirectory())
        chain.insert (0, level);
    base.createDirectory();
    // A link on the way, or a folder of another user's, is left as it is.
    for (auto& level : chain)
        JudgeOwnFolder (level, TFolderTaking::createAndTighten, nullptr);
    return folder.isDirectory();
}

bool PlatformFolders::CreatePrivateFolder (const juce::File& folder)
{
    if (folder != juce::File() && folder.isAChildOf (GetUserApplicationDataFolder()))
        return CreateProgramDataFolder (folder);
    if (folder == juce::File() || folder.isDirectory())
        return folder.isDirectory();
    folder.getParentDirectory().createDirectory();
    // Another process may make it at the same moment: what counts is that it exists.
    ::mkdir (folder.getFullPathName().toRawUTF8(), 0700);
    return folder.isDirectory();
}

bool PlatformFolders::TakeOwnFolder (const juce::File& folder, juce::String* whyNot)
{
    if (folder != juce::File() && ! folder.getParentDirectory().isDirectory())
        folder.getParentDirectory().createDirectory();
    return JudgeOwnFolder (folder, TFolderTaking::createInSharedPlace, whyNot);
}

bool PlatformFolders::IsOwnPrivateFolder (const juce::File& folder, juce::String* whyNot)
{
    return JudgeOwnFolder (folder, TFolderTaking::judgeOnly, whyNot);
}

juce::File PlatformFolders::ChildOf (const juce::String& folder, const juce::String& relativePath)
{
    if (folder.isEmpty() || relativePath.isEmpty() || ! juce::File::isAbsolutePath (folder))
        return {};
    return juce::File (folder).getChildFile (relativePath);
}

juce::File PlatformFolders::NewFileIn (const juce::String& folder, const juce::String& prefix, const juce::String& suffix)
{
    if (folder.isEmpty() || ! juce::File::isAbsolutePath (folder))
        return {};
    return juce::File (folder).getNonexistentChildFile (prefix, suffix, true);
}
