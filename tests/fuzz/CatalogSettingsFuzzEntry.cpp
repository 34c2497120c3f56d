// Fuzz entry points of the two settings files of the user's choices: any
// bytes as "favorites.txt" (CATALOG_FUZZ_FAVOURITES) or "customtags.xml",
// read and applied to a small catalog, saved, and read back.

#include "CatalogFuzzSupport.h"

namespace
{
    // Fills the catalog for the first input only; the early return keeps the same products, with
    // whatever earlier inputs applied to them, for the rest of the process. The packages include
    // an empty name and com.b twice, so a lookup by package also meets those cases.
    void FillCatalog (Catalog& catalog)
    {
        if (catalog.GetNumProducts() > 0)
            return;
        for (auto* package : { "com.a", "com.b", "", "com.b" })
        {
            juce::DynamicObject::Ptr object = new juce::DynamicObject();
            object->setProperty ("id", catalog.GetNumProducts() + 1);
            object->setProperty ("type", "modules");
            object->setProperty ("package_name", package);
            object->setProperty ("class_name", "C");
            catalog.ParseProductJSON (juce::var (object.get()));
        }
    }
}

// The bytes go through a full cycle: written as the settings file, loaded, applied to the
// products, saved over the same file and loaded again.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& catalog = *CatalogFuzz::Get().catalog;
    FillCatalog (catalog);
    const juce::File settings (catalog.GetSettingsFolder());
#if CATALOG_FUZZ_FAVOURITES
    CatalogFuzz::WriteBytes (settings.getChildFile ("favorites.txt"), data, size);
    for (auto& line : catalog.LoadFavorites())
        if (line.containsAnyOf ("\r\n") || line.containsChar (0))
            CatalogFuzz::Broken ("favourites are read as lines");
    catalog.ApplyFavorites();
    // Has to be read before SaveFavorites, while the file still holds the fuzz input; afterwards
    // it could not show what was lost.
    const auto before = catalog.LoadFavorites();
    if (! catalog.SaveFavorites())
        CatalogFuzz::Broken ("favourites can be saved");
    const auto after = catalog.LoadFavorites();
    // A line such as "gone.pkg", which matches no product, must survive the save. A line for a
    // held package, such as "com.a", is not checked here.
    for (auto& line : before)
    {
        CatalogProduct found;
        if (catalog.FindProductByPackage (line, found) < 0 && ! after.contains (line))
            CatalogFuzz::Broken ("lines for packages the catalog does not hold are kept");
    }
#else
    CatalogFuzz::WriteBytes (settings.getChildFile ("customtags.xml"), data, size);
    // Loaded to run the reader over the raw bytes; the result itself is not compared with
    // anything.
    const auto tags = catalog.LoadCustomTags();
    catalog.ApplyCustomTags();
    if (! catalog.SaveCustomTags())
        CatalogFuzz::Broken ("custom tags can be saved");
    const auto written = catalog.LoadCustomTags();
    // A missing file after a successful save is accepted; one that exists must parse.
    if (settings.getChildFile ("customtags.xml").existsAsFile() && ! written.isValid())
        CatalogFuzz::Broken ("a saved tags file reads back");
    juce::ignoreUnused (tags);
#endif
    CatalogFuzz::CheckConsistent (catalog);
    return 0;
}
