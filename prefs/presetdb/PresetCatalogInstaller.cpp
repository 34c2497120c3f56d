/*
 * Forwards the catalog's calls to whichever PresetDB is registered at that moment. The instance is
 * looked up anew on each call and not kept, so a database that goes away later leaves no stale
 * pointer here.
 */
#include "prefs/presetdb/PresetCatalogInstaller.h"
#include "prefs/presetdb/PresetDB.h"

bool PresetCatalogInstaller::HasPresetDatabase() { return PresetDB::GetInstance() != nullptr; }

juce::String PresetCatalogInstaller::GetFactoryPresetsFolder() { return PresetDB::GetFactoryPresetsFolder(); }

bool PresetCatalogInstaller::ImportCollection (juce::ZipFile& zip, const juce::String& collectionName, bool factory)
{
    auto* db = PresetDB::GetInstance();
    return db != nullptr && db->ImportCollection (zip, collectionName, factory);
}

juce::String PresetCatalogInstaller::GetCollectionPath (const juce::String& collectionName)
{
    auto* db = PresetDB::GetInstance();
    return db != nullptr ? db->GetCollectionPath (collectionName) : juce::String();
}

// Needs no database, only the folder on disk. The folder must lie below the factory folder, so a
// name such as ".." yields false; one preset at any depth is enough, and symbolic links are not
// followed.
bool PresetCatalogInstaller::FactoryCollectionHoldsPresets (const juce::String& collectionFolderName)
{
    const juce::File factory (PresetDB::GetFactoryPresetsFolder());
    const auto folder = factory.getChildFile (collectionFolderName);
    if (! juce::File::isAbsolutePath (factory.getFullPathName()) || ! folder.isAChildOf (factory) || ! folder.isDirectory())
        return false;
    return ! folder.findChildFiles (juce::File::findFiles, true, "*.ombrixpreset", juce::File::FollowSymlinks::no).isEmpty();
}

PresetCatalogInstaller& PresetCatalogInstaller::Get()
{
    static PresetCatalogInstaller installer;
    return installer;
}
