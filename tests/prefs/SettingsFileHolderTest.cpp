#include "prefs/SettingsFileHolder.h"
#include "platform/PlatformFolders.h"
#include <gtest/gtest.h>

namespace
{
    juce::PropertiesFile::Options HostOptions()
    {
        juce::PropertiesFile::Options o;
        o.applicationName = "Ombrix Modular";
        o.filenameSuffix = ".settings";
        o.folderName = "Ombrix/Settings";
        o.osxLibrarySubFolder = "Application Support";
        o.millisecondsBeforeSaving = 0;
        o.storageFormat = juce::PropertiesFile::storeAsXML;
        return o;
    }
}

TEST (SettingsFileHolder, HostOptionsPlaceAnXmlFileSavedAtEveryChange)
{
    auto expected = PlatformFolders::GetUserApplicationDataFolder().getChildFile ("Ombrix/Settings/Ombrix Modular.settings");
    expected.deleteFile();

    SettingsFileHolder holder;
    EXPECT_EQ (holder.GetUserSettings(), nullptr); // no application name yet
    holder.SetStorageParameters (HostOptions());
    EXPECT_EQ (SettingsFileHolder::GetFileFor (HostOptions()), expected);

    auto* user = holder.GetUserSettings();
    ASSERT_NE (user, nullptr);
    EXPECT_EQ (user->getFile(), expected);
    EXPECT_EQ (holder.GetCommonSettings()->getFile(), expected);

    user->setValue ("DefaultZoom", 125);
    ASSERT_TRUE (expected.existsAsFile());
    auto xml = juce::parseXML (expected);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (expected.loadFileAsString().contains ("DefaultZoom"));

    holder.OpenFiles();
    EXPECT_EQ (holder.GetUserSettings(), user); // no second pair
    EXPECT_TRUE (holder.SaveIfNeeded());

    auto noDot = HostOptions();
    noDot.filenameSuffix = "settings";
    EXPECT_EQ (SettingsFileHolder::GetFileFor (noDot), expected);

    // Even when marked common, the file stays in the user's own folder.
    auto common = HostOptions();
    common.commonToAllUsers = true;
    EXPECT_EQ (SettingsFileHolder::GetFileFor (common), expected);
}

TEST (SettingsFileHolder, MissingUserKeysFallBackToTheCommonSettings)
{
    auto options = HostOptions();
    options.applicationName = "Fallback Test";
    auto file = SettingsFileHolder::GetFileFor (options);
    {
        juce::PropertiesFile writer (file, options);
        writer.setValue ("Theme", "Oak");
    }

    SettingsFileHolder holder;
    holder.SetStorageParameters (options);
    auto* user = holder.GetUserSettings();
    ASSERT_NE (user, nullptr);
    user->removeValue ("Theme");
    EXPECT_FALSE (user->containsKey ("Theme"));
    EXPECT_EQ (user->getValue ("Theme"), "Oak");

    holder.CloseFiles();
    EXPECT_EQ (holder.GetCommonSettings(), nullptr);
}
