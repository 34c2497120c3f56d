#include "platform/PlatformFolders.h"
#include "platform/CompanyDataFolder.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <cerrno>
#include <cstdlib>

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
