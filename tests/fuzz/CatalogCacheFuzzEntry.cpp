// Fuzz entry point of the catalog cache reader: any bytes as the user's cache
// file, read into a consistent catalog or refused.

#include "CatalogFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& catalog = *CatalogFuzz::Get().catalog;
    const juce::File cache (catalog.GetCatalogFile (false));
    cache.getParentDirectory().createDirectory();
    CatalogFuzz::WriteBytes (cache, data, size);

    const bool read = catalog.ReadCatalog();
    if (read != (catalog.GetNumProducts() > 0))
        CatalogFuzz::Broken ("the reader says whether it found products");
    CatalogFuzz::CheckConsistent (catalog);

    return 0;
}
