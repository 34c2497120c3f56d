/*
 * Checks where SettingsFileHolder puts its settings file, when it opens it and how it copes with
 * content it cannot use. The storage options must be set before settings are available; the first
 * request then opens a user and a common object on the same path. The user object falls back to
 * the common one for missing keys. The tests work on real files, so they delete leftovers that
 * could affect the result.
 */
#include "prefs/SettingsFileHolder.h"
#include "platform/PlatformFolders.h"
#include <gtest/gtest.h>

namespace
{
    // A delay of 0 makes each change reach the disk at once, which the tests rely on when they
    // read the file right after setValue.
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

    // Opening again must keep the existing objects, so a pointer fetched earlier still matches.
    holder.OpenFiles();
    EXPECT_EQ (holder.GetUserSettings(), user); // no second pair
    EXPECT_TRUE (holder.SaveIfNeeded());

    auto noDot = HostOptions();
    // A suffix without its dot leads to the same path.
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
        // The writer is gone before the holder opens the file, so "Theme" is read from disk.
        juce::PropertiesFile writer (file, options);
        writer.setValue ("Theme", "Oak");
    }

    SettingsFileHolder holder;
    holder.SetStorageParameters (options);
    auto* user = holder.GetUserSettings();
    ASSERT_NE (user, nullptr);
    // Removes the key from the user object only. The common object loaded its own copy earlier, so
    // getValue still finds "Oak" while containsKey, which ignores the fallback, says no.
    user->removeValue ("Theme");
    EXPECT_FALSE (user->containsKey ("Theme"));
    EXPECT_EQ (user->getValue ("Theme"), "Oak");

    holder.CloseFiles();
    EXPECT_EQ (holder.GetCommonSettings(), nullptr);
}

// The framework's settings object parses its file as it is made; a file
// nested far deeper than its parser can recurse ended the host at every
// start. Such a file is moved aside whole and the run starts from defaults,
// while the framework's binary form is still read.
TEST (SettingsFileHolder, ADeepFileIsSetAsideAndTheRunStartsFromDefaults)
{
    auto options = HostOptions();
    options.applicationName = "Deep Settings Test";
    auto file = SettingsFileHolder::GetFileFor (options);
    auto aside = file.getSiblingFile (file.getFileName() + ".unreadable");
    // A copy from an earlier run could otherwise pass for this run's.
    aside.deleteFile();
    file.getParentDirectory().createDirectory();
    const auto deep = "<PROPERTIES>" + juce::String::repeatedString ("<VALUE>", 200000) + "</PROPERTIES>";
    ASSERT_TRUE (file.replaceWithText (deep));

    {
        SettingsFileHolder holder;
        holder.SetStorageParameters (options);
        auto* user = holder.GetUserSettings();
        ASSERT_NE (user, nullptr);
        EXPECT_TRUE (user->getAllProperties().size() == 0);
        EXPECT_EQ (aside.loadFileAsString(), deep) << "the refused file is kept as it was";
        user->setValue ("DefaultZoom", 150);
    }
    EXPECT_TRUE (file.loadFileAsString().contains ("DefaultZoom"));

    auto binary = options;
    binary.storageFormat = juce::PropertiesFile::storeAsBinary;
    // Opening loads whatever is there, so the XML content has to go first.
    file.deleteFile();
    juce::PropertiesFile (file, binary).setValue ("DefaultZoom", 175);
    {
        SettingsFileHolder holder;
        // The options still ask for XML, so the binary form must be recognised from the file's
        // content.
        holder.SetStorageParameters (options);
        EXPECT_EQ (holder.GetUserSettings()->getIntValue ("DefaultZoom"), 175);
    }
    file.deleteFile();
    aside.deleteFile();
}
