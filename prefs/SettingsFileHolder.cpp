#include "prefs/SettingsFileHolder.h"
#include "platform/PlatformFolders.h"
#include "platform/XmlInputCheck.h"
#include "services/TimeStampLogger.h"

namespace
{
    // The framework's settings object parses its file as it is made, with a
    // parser that recurses once per level: a file whose XML the check refuses
    // is moved aside first (its values are not lost) and the run starts from
    // defaults. When it cannot be moved, the run's settings stay in memory.
    juce::PropertiesFile::Options SetAsideUnsafeFile (const juce::File& file, juce::PropertiesFile::Options options, juce::File& path)
    {
        path = file;
        if (! file.existsAsFile())
            return options;
        // The framework's binary forms are read without recursion.
        {
            juce::FileInputStream in (file);
            char magic[4] = {};
            if (in.openedOk() && in.read (magic, 4) == 4
                && (memcmp (magic, "PROP", 4) == 0 || memcmp (magic, "CPRP", 4) == 0))
                return options;
        }
        juce::String why;
        XmlInputCheck::ReadText (file, &why);
        if (why.isEmpty())
            return options;

        LogLine ("Settings file could not be read, defaults are used: " + file.getFullPathName() + " (" + why + ")");
        auto aside = file.getSiblingFile (file.getFileName() + ".unreadable");
        if (aside.exists())
            aside = aside.getNonexistentSibling (false);
        if (file.moveFileTo (aside))
        {
            LogLine ("Unreadable settings file kept as " + aside.getFullPathName());
            return options;
        }

        LogLine ("Settings of this run will not be saved to " + file.getFullPathName());
        path = juce::File();
        options.doNotSave = true;
        return options;
    }
}

SettingsFileHolder::SettingsFileHolder()
{
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = 3000;
}

SettingsFileHolder::~SettingsFileHolder()
{
    CloseFiles();
}

void SettingsFileHolder::SetStorageParameters (const juce::PropertiesFile::Options& newOptions)
{
    options = newOptions;
}

juce::File SettingsFileHolder::GetFileFor (const juce::PropertiesFile::Options& o)
{
    // The user's own folder for both the user and the common settings.
    auto perUser = o;
    perUser.commonToAllUsers = false;
    return PlatformFolders::GetPropertiesFileFor (perUser);
}

void SettingsFileHolder::OpenFiles()
{
    if (options.applicationName.isEmpty())
        return;

    juce::File file;
    auto copy = SetAsideUnsafeFile (GetFileFor (options), options, file);

    if (userSettings == nullptr)
    {
        copy.commonToAllUsers = false;
        userSettings = std::make_unique<juce::PropertiesFile> (file, copy);
    }
    if (commonSettings == nullptr)
    {
        copy.commonToAllUsers = true;
        commonSettings = std::make_unique<juce::PropertiesFile> (file, copy);
    }

    const juce::ScopedLock lock (userSettings->getLock());
    userSettings->setFallbackPropertySet (commonSettings.get());
}

juce::PropertiesFile* SettingsFileHolder::GetUserSettings()
{
    if (userSettings == nullptr)
        OpenFiles();
    return userSettings.get();
}

bool SettingsFileHolder::SaveIfNeeded()
{
    if (userSettings != nullptr && ! userSettings->saveIfNeeded())
        return false;
    return commonSettings == nullptr || commonSettings->saveIfNeeded();
}

void SettingsFileHolder::CloseFiles()
{
    if (userSettings != nullptr)
        userSettings->setFallbackPropertySet (nullptr);
    userSettings.reset();
    commonSettings.reset();
}
