/*
 * Keeps two text maps in memory and carries them to and from two XML files of numbered key and
 * value properties. Load merges the files into the maps, the getters and setters work on memory
 * alone, and Save writes the maps back, so a change not followed by Save is lost with the
 * instance. One lock guards the maps; the instance pointer, its count and the chosen folder have
 * none. Paths are worked out afresh on each call, so the folder should be chosen before Load or
 * Save.
 */
#include "web/catalog/ModulePropertiesStore.h"
#include "platform/PlatformFolders.h"
#include "platform/Utf8Text.h"
#include "platform/CompanyDataFolder.h"
#include "platform/XmlInputCheck.h"
#include "platform/SafeFileReplace.h"
#include "services/TimeStampLogger.h"
#include <map>

namespace
{
    ModulePropertiesStore* theStore = nullptr;
    // Where the files lie; none set means the place of older versions.
    juce::File& ChosenSettingsFolder()
    {
        static juce::File folder;
        return folder;
    }

    // Names of the properties in one file: the total, and two prefixes that take an index, so
    // PropModulesKeys0 pairs with PropModulesValues0.
    struct FileForm { const char* count; const char* key; const char* value; };
    const FileForm moduleForm { "propertiesForModulesCount", "PropModulesKeys", "PropModulesValues" };
    const FileForm makerForm { "propertiesForManufacturerCount", "PropManufacturerKeys", "PropManufacturerValues" };

    // Adds the file's pairs to the map and removes none. A missing, unreadable or refused file
    // leaves the map as it was.
    void LoadMap (const juce::File& file, const FileForm& form, juce::StringPairArray& map)
    {
        if (! file.existsAsFile())
            return;
        juce::MemoryBlock bytes;
        if (! file.loadFileAsData (bytes))
            return;
        // The file ends in a NUL byte, which also ends the text. Bytes that
        // are no UTF-8 are refused before they become text: the framework's
        // text reads past broken sequences.
        juce::String text;
        if (! Utf8Text::Refusing (bytes.getData(), bytes.getSize(), text))
        {
            LogLine ("Module properties file " + file.getFullPathName() + " not read: it is not UTF-8 text");
            return;
        }
        juce::String why;
        auto xml = XmlInputCheck::Parse (text, &why);
        if (xml == nullptr)
        {
            LogLine ("Module properties file " + file.getFullPathName() + " not read: " + why);
            return;
        }
        auto tree = juce::ValueTree::fromXml (*xml);
        // A missing count reads as 0, and then no pair is taken.
        const int count = tree[form.count];
        // Only the pairs the file holds are looked at, whatever count it
        // claims; a missing pair leaves a gap, not an end.
        const juce::String keyPrefix (form.key);
        // Ordered by index, so when two entries share a key the one with the higher index is set
        // last and wins.
        std::map<int, juce::String> keys;
        for (int p = 0; p < tree.getNumProperties(); ++p)
        {
            const auto name = tree.getPropertyName (p).toString();
            const auto digits = name.substring (keyPrefix.length());
            // Accepts just the spelling SaveMap writes. Nine digits at most keep the number within
            // an int, and refusing leading zeros stops "01" from standing for the same index as
            // "1".
            if (! name.startsWith (keyPrefix) || digits.isEmpty() || ! digits.containsOnly ("0123456789")
                || digits.length() > 9 || (digits.length() > 1 && digits.startsWithChar ('0')))
                continue;
            const int index = digits.getIntValue();
            // With a count of 3, indexes 0 and 2 are kept and 7 is dropped, even if 1 is missing.
            if (index < count)
                keys[index] = tree[tree.getPropertyName (p)].toString();
        }
        for (auto& entry : keys)
        {
            auto value = tree[juce::Identifier (form.value + juce::String (entry.first))].toString();
            // An entry saved with an empty value is skipped here; reading its key still gives an
            // empty string, unless the map already held a value.
            if (entry.second.isNotEmpty() && value.isNotEmpty())
                map.set (entry.second, value);
        }
    }

    bool SaveMap (const juce::File& file, const FileForm& form, const juce::StringPairArray& map)
    {
        juce::ValueTree tree ("tree");
        tree.setProperty (form.count, map.size(), nullptr);
        for (int i = 0; i < map.size(); ++i)
        {
            tree.setProperty (juce::Identifier (form.key + juce::String (i)), map.getAllKeys()[i], nullptr);
            tree.setProperty (juce::Identifier (form.value + juce::String (i)), map.getAllValues()[i], nullptr);
        }
        auto text = tree.toXmlString();
        // Replaced in one step: a failed write keeps the older file.
        juce::String why;
        if (! SafeFileReplace::Write (file, false, [&] (juce::OutputStream& out)
            {
                // The byte count leaves out the terminator, so the NUL that ends the file is
                // written on its own.
                return out.write (text.toRawUTF8(), text.getNumBytesAsUTF8()) && out.writeByte (0);
            }, &why))
        {
            LogLine ("Module properties file " + file.getFullPathName() + " not written: " + why);
            return false;
        }
        return true;
    }
}

void ModulePropertiesStore::Acquire()
{
    if (theStore == nullptr)
        theStore = new ModulePropertiesStore();
    ++theStore->referenceCount;
}

void ModulePropertiesStore::Release()
{
    if (theStore != nullptr && --theStore->referenceCount <= 0)
    {
        delete theStore;
        theStore = nullptr;
    }
}

ModulePropertiesStore* ModulePropertiesStore::GetInstance()
{
    return theStore;
}

void ModulePropertiesStore::SetSettingsFolder (const juce::File& folder)
{
    ChosenSettingsFolder() = folder;
}

juce::File ModulePropertiesStore::GetEarlierSettingsFolder()
{
    return PlatformFolders::ChildOf (GetCompanyDataFolder (false), "Ombrix/Settings");
}

juce::File ModulePropertiesStore::GetSettingsFolder()
{
    const auto& chosen = ChosenSettingsFolder();
    // A default-made File counts as no choice, so passing one to SetSettingsFolder goes back to
    // the earlier folder.
    return chosen != juce::File() ? chosen : GetEarlierSettingsFolder();
}

juce::File ModulePropertiesStore::GetModulePropertiesFile()
{
    return PlatformFolders::ChildOf (GetSettingsFolder().getFullPathName(), "module-properties.xml");
}

juce::File ModulePropertiesStore::GetManufacturerPropertiesFile()
{
    return PlatformFolders::ChildOf (GetSettingsFolder().getFullPathName(), "manufacturer-properties.xml");
}

void ModulePropertiesStore::Load()
{
    const juce::ScopedLock sl (lock);
    // Older versions kept the files in a folder of their own: a file found
    // only there is read from there (and left there), until the first save
    // writes it here.
    const auto earlier = GetEarlierSettingsFolder();
    auto existing = [&earlier] (const juce::File& file)
    {
        const auto old = earlier.getChildFile (file.getFileName());
        // The current file wins whenever it exists. With no folder chosen both paths are the same,
        // and the comparison leaves the file as it is.
        return ! file.existsAsFile() && old != file && old.existsAsFile() ? old : file;
    };
    LoadMap (existing (GetModulePropertiesFile()), moduleForm, moduleProperties);
    LoadMap (existing (GetManufacturerPropertiesFile()), makerForm, manufacturerProperties);
}

bool ModulePropertiesStore::Save()
{
    // Copied under one lock, so both files show the same moment and no caller waits while the disk
    // is written.
    juce::StringPairArray modules, makers;
    {
        const juce::ScopedLock sl (lock);
        modules = moduleProperties;
        makers = manufacturerProperties;
    }
    if (! PlatformFolders::CreateProgramDataFolder (GetSettingsFolder()))
    {
        LogLine ("Module properties not written: cannot make " + GetSettingsFolder().getFullPathName());
        return false;
    }
    // Both writes run before the results are joined, so a failure of the first does not keep the
    // second from being tried.
    const bool modulesWritten = SaveMap (GetModulePropertiesFile(), moduleForm, modules);
    const bool makersWritten = SaveMap (GetManufacturerPropertiesFile(), makerForm, makers);
    return modulesWritten && makersWritten;
}

juce::String ModulePropertiesStore::GetModuleProperty (const juce::String& owner, const juce::String& key) const
{
    const juce::ScopedLock sl (lock);
    // A key never set gives an empty string, the same as one set to empty.
    return moduleProperties[owner + "-" + key];
}

void ModulePropertiesStore::SetModuleProperty (const juce::String& owner, const juce::String& key,
                                               const juce::String& value)
{
    const juce::ScopedLock sl (lock);
    moduleProperties.set (owner + "-" + key, value);
}

juce::String ModulePropertiesStore::GetManufacturerProperty (const juce::String& maker, const juce::String& key) const
{
    const juce::ScopedLock sl (lock);
    return manufacturerProperties[maker + "-" + key];
}

void ModulePropertiesStore::SetManufacturerProperty (const juce::String& maker, const juce::String& key,
                                                     const juce::String& value)
{
    const juce::ScopedLock sl (lock);
    manufacturerProperties.set (maker + "-" + key, value);
}
