#pragma once

#include "platform/JuceIncludes.h"
#include "runtime/rack/RackCatalog.h"

#include <vector>

// One catalog product with the marks the category menus sort by.
struct TCatalogModule
{
    TRackProduct product;
    bool inDevelopment = false;
    bool inBeta = false;
};

// One entry of the test client's module menus: the translated category name
// and copies of its products, sorted by name ignoring case.
struct TProductCategory
{
    juce::String displayName;
    juce::Array<TRackProduct> products;
};

// What the category menus read of the product catalog: its category names
// and its products, copied under the catalog's own lock.
class CModuleCatalogSource
{
public:
    virtual ~CModuleCatalogSource() = default;
    virtual juce::StringArray GetCategoryNames() = 0;
    virtual std::vector<TCatalogModule> GetProducts() = 0;
};

namespace ModuleCategories
{
    // Rows of the menus: the catalog's category name (empty for the last
    // two, which collect the products in development and in beta) and the
    // translation key of the name shown.
    struct TRow
    {
        const char* catalogName;
        const char* key;
    };
    constexpr int numRows = 22;
    // The rows that name a catalog category; the last two collect by mark.
    constexpr int numNamedRows = 20;
    // The fixed rows and the categories that no row names, together.
    constexpr int maximumEntries = 64;
    const TRow& GetRow (int index);

    // A category holds menu ids category × 1000 + index: at most this many
    // products each.
    constexpr int maximumProductsPerCategory = 1000;

    // The 22 entries from the catalog's products: modules whose local file
    // exists, by category ignoring case, the in-development and in-beta ones
    // also in the last two entries. After them, one entry for each category
    // of such modules that no row names, by name and titled with it (up to
    // `maximumEntries` in all). Products past the thousandth of an entry,
    // and categories past the last entry, are left out and counted in
    // `leftOut`.
    void Build (const std::vector<TCatalogModule>& products, juce::OwnedArray<TProductCategory>& categories,
                juce::StringArray& leftOut);

    // The product a menu id names; null for an id outside the list.
    const TRackProduct* FindProductForMenuId (const juce::OwnedArray<TProductCategory>& categories, int menuId);
}
