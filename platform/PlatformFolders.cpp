#include "platform/PlatformFolders.h"

#include <climits>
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

juce::File PlatformFolders::GetUserApplicationDataFolder()
{
    auto fromEnv = FolderFromEnvironment ("XDG_CONFIG_HOME");
    if (fromEnv != juce::File())
        return fromEnv;
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");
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
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

juce::File PlatformFolders::GetPicturesFolder()
{
    return juce::File::getSpecialLocation (juce::File::userPicturesDirectory);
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
    auto folder = base.getChildFile (options.folderName.isNotEmpty() ? options.folderName
                                                                     : options.applicationName);
    auto name = options.applicationName;
    if (options.filenameSuffix.isNotEmpty())
        name << (options.filenameSuffix.startsWithChar ('.') ? "" : ".") << options.filenameSuffix;
    return folder.getChildFile (name);
}

namespace
{
    // Makes one folder private, whoever made it: created 0700 when missing
    // (another thread or process may make it at the same moment, which
    // mkdir's failure hides), and tightened when it is this user's folder
    // and open to others.
    void MakeFolderPrivate (const juce::File& folder)
    {
        const auto path = folder.getFullPathName().toRawUTF8();
        if (::mkdir (path, 0700) == 0)
            return;
        struct stat info;
        if (::lstat (path, &info) == 0 && S_ISDIR (info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) != 0)
            ::chmod (path, info.st_mode & 07700);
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
    for (auto& level : chain)
        MakeFolderPrivate (level);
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
