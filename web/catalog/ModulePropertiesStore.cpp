#include "web/catalog/ModulePropertiesStore.h"
#include "platform/CompanyDataFolder.h"
#include "platform/XmlInputCheck.h"
#include "services/TimeStampLogger.h"

namespace
{
    ModulePropertiesStore* theStore = nullptr;

    struct FileForm { const char* count; const char* key; const char* value; };
    const FileForm moduleForm { "propertiesForModulesCount", "PropModulesKeys", "PropModulesValues" };
    const FileForm makerForm { "propertiesForManufacturerCount", "PropManufacturerKeys", "PropManufacturerValues" };

    void LoadMap (const juce::File& file, const FileForm& form, juce::StringPairArray& map)
    {
        if (! file.existsAsFile())
            return;
        juce::MemoryBlock bytes;
        if (! file.loadFileAsData (bytes))
            return;
        // The file ends in a NUL byte, which also ends the text.
        auto text = juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()),
                                            (int) strnlen (static_cast<const char*> (bytes.getData()), bytes.getSize()));
        juce::String why;
        auto xml = XmlInputCheck::Parse (text, &why);
        if (xml == nullptr)
        {
            LogLine ("Module properties file " + file.getFullPathName() + " not read: " + why);
            return;
        }
        auto tree = juce::ValueTree::fromXml (*xml);
        int count = tree[form.count];
        for (int i = 0; i < count; ++i)
        {
            auto key = tree[juce::Identifier (form.key + juce::String (i))].toString();
            auto value = tree[juce::Identifier (form.value + juce::String (i))].toString();
            if (key.isNotEmpty() && value.isNotEmpty())
                map.set (key, value);
        }
    }

    void SaveMap (const juce::File& file, const FileForm& form, const juce::StringPairArray& map)
    {
        juce::ValueTree tree ("tree");
        tree.setProperty (form.count, map.size(), nullptr);
        for (int i = 0; i < map.size(); ++i)
        {
            tree.setProperty (juce::Identifier (form.key + juce::String (i)), map.getAllKeys()[i], nullptr);
            tree.setProperty (juce::Identifier (form.value + juce::String (i)), map.getAllValues()[i], nullptr);
        }
        auto text = tree.toXmlString();
        juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
        bytes.append ("", 1);
        file.replaceWithData (bytes.getData(), bytes.getSize());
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

juce::File ModulePropertiesStore::GetSettingsFolder()
{
    return juce::File (GetCompanyDataFolder (false)).getChildFile ("Ombrix").getChildFile ("Settings");
}

juce::File ModulePropertiesStore::GetModulePropertiesFile()
{
    return GetSettingsFolder().getChildFile ("module-properties.xml");
}

juce::File ModulePropertiesStore::GetManufacturerPropertiesFile()
{
    return GetSettingsFolder().getChildFile ("manufacturer-properties.xml");
}

void ModulePropertiesStore::Load()
{
    const juce::ScopedLock sl (lock);
    LoadMap (GetModulePropertiesFile(), moduleForm, moduleProperties);
    LoadMap (GetManufacturerPropertiesFile(), makerForm, manufacturerProperties);
}

void ModulePropertiesStore::Save()
{
    juce::StringPairArray modules, makers;
    {
        const juce::ScopedLock sl (lock);
        modules = moduleProperties;
        makers = manufacturerProperties;
    }
    GetSettingsFolder().createDirectory();
    SaveMap (GetModulePropertiesFile(), moduleForm, modules);
    SaveMap (GetManufacturerPropertiesFile(), makerForm, makers);
}

juce::String ModulePropertiesStore::GetModuleProperty (const juce::String& owner, const juce::String& key) const
{
    const juce::ScopedLock sl (lock);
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
