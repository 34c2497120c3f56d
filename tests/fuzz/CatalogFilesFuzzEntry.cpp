// Fuzz entry points of the files that reach the catalog from outside beyond
// its cache: a downloaded archive installed as a module and as another
// product (CATALOG_FUZZ_KIND 5), a local product file found by the start-up
// scan (6), and the module properties file (7). Each is installed, read or
// refused without touching anything outside its folder.

#include "CatalogFuzzSupport.h"
#include "web/catalog/ModulePropertiesStore.h"

namespace
{
    // The names directly inside the temporary home: an install that escaped
    // its folder would add one.
    juce::StringArray TopLevelNames (const juce::File& home)
    {
        juce::StringArray names;
        for (auto& f : home.findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (f.getFileName());
        names.sort (false);
        return names;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& setup = CatalogFuzz::Get();
    auto& catalog = *setup.catalog;
    catalog.SetMaxInstallBytes (4 * 1024 * 1024);
    // Taken after the first input (the intact seed), which makes the folders.
    static juce::StringArray topLevel;
    static bool first = true;

#if CATALOG_FUZZ_KIND == 5
    if (catalog.GetNumProducts() == 0)
    {
        for (auto* id : { "mod", "kit" })
        {
            juce::DynamicObject::Ptr object = new juce::DynamicObject();
            object->setProperty ("id", id);
            catalog.ParseProductJSON (juce::var (object.get()));
        }
        CatalogProduct module, kit;
        catalog.FindProductByID ("mod", module);
        module.productType = "modules";
        module.fullyQualifiedPackage = "com/maker/Filter";
        module.compatibleBuild = 2;
        catalog.UpdateProduct (module, false);
        catalog.FindProductByID ("kit", kit);
        kit.productType = "expansions";
        catalog.UpdateProduct (kit, false);
    }
    const auto target = catalog.GetModuleFileFor ("com/maker/Filter");
    target.getParentDirectory().createDirectory();
    target.replaceWithText ("installed");

    for (auto* id : { "mod", "kit" })
    {
        juce::MemoryInputStream in (data, size, false);
        catalog.InstallProductZip (id, in, true, {});
    }
    if (! target.existsAsFile())
        CatalogFuzz::Broken ("a bad archive never removes the installed module");
#elif CATALOG_FUZZ_KIND == 6
    const juce::File folder (catalog.GetProductFolder ("cabinets", false));
    folder.createDirectory();
    CatalogFuzz::WriteBytes (folder.getChildFile ("found.cabinet"), data, size);
    catalog.ScanLocalProducts ("cabinets");
    juce::MemoryBlock payload;
    const bool read = catalog.ReadLocalProductFile (folder.getChildFile ("found.cabinet").getFullPathName(), payload);
    CatalogProduct record;
    const bool listed = catalog.FindProductByFilePath (folder.getChildFile ("found.cabinet").getFullPathName(), record) >= 0;
    if (read && ! listed)
        CatalogFuzz::Broken ("a readable local product file is listed");
    CatalogFuzz::CheckConsistent (catalog);
#else
    const auto file = ModulePropertiesStore::GetModulePropertiesFile();
    file.getParentDirectory().createDirectory();
    CatalogFuzz::WriteBytes (file, data, size);
    ModulePropertiesStore::Acquire();
    auto* store = ModulePropertiesStore::GetInstance();
    store->Load();
    if (! store->Save())
        CatalogFuzz::Broken ("the store writes what it read");
    const auto written = file.loadFileAsString();
    ModulePropertiesStore::Release();
    ModulePropertiesStore::Acquire();
    store = ModulePropertiesStore::GetInstance();
    store->Load();
    store->Save();
    if (file.loadFileAsString() != written)
        CatalogFuzz::Broken ("what the store wrote reads back the same");
    ModulePropertiesStore::Release();
#endif

    if (first)
        topLevel = TopLevelNames (setup.folder);
    first = false;
    if (TopLevelNames (setup.folder) != topLevel)
        CatalogFuzz::Broken ("nothing is written outside the family's folders");
    return 0;
}
