// Fuzz entry point of the merge of one page from the web service: any bytes
// read as a page's JSON text and merged as a product page and as a library
// page, the last of their listings.

#include "CatalogFuzzSupport.h"
#include "web/catalog/CatalogPageText.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& catalog = *CatalogFuzz::Get().catalog;
    juce::String why;
    juce::var page;
    if (! CatalogPageText::Parse (data, size, page, &why) && (why.isEmpty() || ! page.isVoid()))
        CatalogFuzz::Broken ("a refused page says why and gives nothing");
    catalog.UpdateCatalog (page, 0, false);
    catalog.UpdateCatalog (page, 1, true);
    CatalogFuzz::CheckConsistent (catalog);
    // Keep the catalog small between inputs.
    catalog.Clear();
    return 0;
}
