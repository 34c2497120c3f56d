/*
 * Adapts the process's product catalog and the optional web client to the interfaces the rack and
 * the module menus read. Look-ups fill a local catalog record first and convert it to a rack
 * product only on success, so a failed look-up leaves the caller's product as it was. Download
 * questions go to the web client and have fixed answers when there is none, while local product
 * files go straight through to the catalog.
 */
#include "app/shell/CCatalogAdapters.h"
#include "librarybrowser/CatalogRackProduct.h"
#include "web/OmbrixWeb.h"

TRackProduct CCatalogRackAdapter::ToRackProduct (const CatalogProduct& p)
{
    return CatalogRackProduct (p);
}

bool CCatalogRackAdapter::FindProductByFullyQualifiedPackage (const juce::String& package, TRackProduct& product) const
{
    CatalogProduct found;
    // An empty package counts as not found without asking the catalog. A negative answer from the
    // catalog means no match.
    if (package.isEmpty() || catalog.FindProductByFullyQualifiedPackage (package, found) < 0)
        return false;
    product = ToRackProduct (found);
    return true;
}

bool CCatalogRackAdapter::FindProductByID (const juce::String& productID, TRackProduct& product) const
{
    CatalogProduct found;
    if (productID.isEmpty() || catalog.FindProductByID (productID, found) < 0)
        return false;
    product = ToRackProduct (found);
    return true;
}

void CCatalogRackAdapter::ListProducts (juce::Array<TRackProduct>& products) const
{
    juce::Array<CatalogProduct> all;
    catalog.GetProducts (all, nullptr);
    // clearQuick keeps the array's storage, and reserving the full size up front lets the loop add
    // without reallocating.
    products.clearQuick();
    products.ensureStorageAllocated (all.size());
    for (auto& product : all)
        products.add (ToRackProduct (product));
}

bool CCatalogRackAdapter::GetImage (const TRackProduct& product, const juce::String& imageID, juce::Image& image,
                                    bool queueDownload)
{
    CatalogProduct found;
    // A product the catalog doesn't know still gets a picture request: the record keeps its
    // defaults and carries only the id.
    if (catalog.FindProductByID (product.productID, found) < 0)
        found.productID = product.productID;
    return catalog.GetImage (found, imageID, image, queueDownload, false);
}

bool CCatalogRackAdapter::IsProductDownloading (const juce::String& productID)
{
    return web != nullptr && web->IsProductDownloading (productID);
}

int CCatalogRackAdapter::GetDownloadPercent (const juce::String& productID)
{
    // Without a web client the answer is 100, which agrees with IsProductDownloading answering
    // false: nothing is left to wait for.
    return web != nullptr ? web->GetDownloadPercent (productID) : 100;
}

juce::ActionBroadcaster* CCatalogRackAdapter::GetDownloadBroadcaster()
{
    // Null without a web client, so a caller must check before it registers a listener.
    return web;
}

void CCatalogRackAdapter::PrepareMissingProduct (const juce::String& productID)
{
    // The null test must stay ahead of the login test, which dereferences the client. Without an
    // id, a client or a login, nothing is requested.
    if (productID.isEmpty() || web == nullptr || ! web->IsLoggedIn())
        return;
    web->PrepareModules (juce::StringArray (productID));
    catalog.CheckProductDownloads (productID);
}

juce::String CCatalogRackAdapter::SaveLocalProduct (const juce::String& productType, const juce::String& name,
                                                   const juce::String& category, const juce::MemoryBlock& data,
                                                   const juce::Image& image, const juce::String& extension)
{
    return catalog.SaveLocalProduct (productType, name, category, data, image, extension);
}

bool CCatalogRackAdapter::ReadLocalProductFile (const juce::File& file, juce::MemoryBlock& data)
{
    return catalog.ReadLocalProductFile (file.getFullPathName(), data);
}

bool CCatalogRackAdapter::ProductFileExists (const juce::String& productType, const juce::String& name,
                                             const juce::String& extension)
{
    return catalog.ProductFileExists (productType, name, extension);
}

juce::StringArray CCatalogModuleSource::GetCategoryNames()
{
    return catalog.GetCategories();
}

std::vector<TCatalogModule> CCatalogModuleSource::GetProducts()
{
    juce::Array<CatalogProduct> all;
    catalog.GetProducts (all, nullptr);
    std::vector<TCatalogModule> modules;
    modules.reserve ((size_t) all.size());
    // The two development flags travel beside the rack product, read from the catalog record
    // itself.
    for (auto& product : all)
        modules.push_back ({ CCatalogRackAdapter::ToRackProduct (product), product.bIsUnderDevelopment, product.bIsInBeta });
    return modules;
}
