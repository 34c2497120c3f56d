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

bool PlatformFolders::CreatePrivateFolder (const juce::File& folder)
{
    if (folder == juce::File() || folder.isDirectory())
        return folder.isDirectory();
    folder.getParentDirectory().createDirectory();
    // Another process may make it at the same moment: what counts is that it exists.
    ::mkdir (folder.getFullPathName().toRawUTF8(), 0700);
    return folder.isDirectory();
}
