#pragma once

#include "app/shell/CModuleCategories.h"
#include "runtime/rack/RackCatalog.h"

class Catalog;
class OmbrixWeb;
struct CatalogProduct;

// The process's product catalog as the rack sees it: look-ups by id and by
// module class path, the product list with favourites and categories, the
// products' pictures, and the web client's download progress and
// announcements. Every answer is a copy taken under the catalog's lock (or
// the web client's). Any thread.
class CCatalogRackAdapter : public RackCatalog
{
public:
    // Without a web client nothing downloads.
    explicit CCatalogRackAdapter (Catalog& catalogToUse, OmbrixWeb* webToUse = nullptr)
        : catalog (catalogToUse), web (webToUse) {}

    bool FindProductByFullyQualifiedPackage (const juce::String& package, TRackProduct& product) const override;
    bool FindProductByID (const juce::String& productID, TRackProduct& product) const override;
    void ListProducts (juce::Array<TRackProduct>& products) const override;
    bool GetImage (const TRackProduct& product, const juce::String& imageID, juce::Image& image,
                   bool queueDownload) override;
    bool IsProductDownloading (const juce::String& productID) override;
    int GetDownloadPercent (const juce::String& productID) override;
    juce::ActionBroadcaster* GetDownloadBroadcaster() override;
    void PrepareMissingProduct (const juce::String& productID) override;
    // Local products are the catalog's.
    juce::String SaveLocalProduct (const juce::String& productType, const juce::String& name,
                                   const juce::String& category, const juce::MemoryBlock& data,
                                   const juce::Image& image, const juce::String& extension) override;
    bool ReadLocalProductFile (const juce::File& file, juce::MemoryBlock& data) override;
    bool ProductFileExists (const juce::String& productType, const juce::String& name,
                            const juce::String& extension) override;

    static TRackProduct ToRackProduct (const CatalogProduct& product);

private:
    Catalog& catalog;
    OmbrixWeb* web;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CCatalogRackAdapter)
};

// The catalog as the test client's module menus read it.
class CCatalogModuleSource : public CModuleCatalogSource
{
public:
    explicit CCatalogModuleSource (Catalog& catalogToUse) : catalog (catalogToUse) {}

    juce::StringArray GetCategoryNames() override;
    std::vector<TCatalogModule> GetProducts() override;

private:
    Catalog& catalog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CCatalogModuleSource)
};
