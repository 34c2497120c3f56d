#include "prefs/SettingsFileHolder.h"
#include "platform/PlatformFolders.h"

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

    auto copy = options;
    auto file = GetFileFor (copy);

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
