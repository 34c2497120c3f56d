#pragma once

#include "app/shell/CModuleCategories.h"
#include "runtime/rack/RackCatalog.h"

class Catalog;
struct CatalogProduct;

// The process's product catalog as the rack sees it: look-ups by id and by
// module class path, and the product list with favourites and categories.
// Pictures, downloads and local products keep the rack's defaults. Every
// answer is a copy taken under the catalog's lock. Any thread.
class CCatalogRackAdapter : public RackCatalog
{
public:
    explicit CCatalogRackAdapter (Catalog& catalogToUse) : catalog (catalogToUse) {}

    bool FindProductByFullyQualifiedPackage (const juce::String& package, TRackProduct& product) const override;
    bool FindProductByID (const juce::String& productID, TRackProduct& product) const override;
    void ListProducts (juce::Array<TRackProduct>& products) const override;

    static TRackProduct ToRackProduct (const CatalogProduct& product);

private:
    Catalog& catalog;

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
