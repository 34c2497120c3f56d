#pragma once

#include "web/catalog/Catalog.h"

#include <vector>

// The categories a library panel shows for one tab and filter type, and the
// products of each after the search text and the sort: the panel's views only
// show what this gives. Headless, so that tests and the benchmark can run it
// without a window. Any thread (the catalog takes its own lock).
namespace LibraryCategories
{
// The library tabs: the user's modules and the user's saved cabinets.
enum Tab
{
    modulesTab = 1,
    cabinetsTab = 2
};

// The filter types of the search header's filter menu.
enum FilterType
{
    filterNone = 0,
    filterCategory = 1,
    filterRating = 3,
    filterManufacturer = 4,
    filterName = 5
};

// The extra categories of the modules tab, before and after the filter-type
// categories.
extern const char* const favoritesKey;
extern const char* const newOrUpdatedKey;
extern const char* const inDevelopmentKey;
extern const char* const inBetaKey;
extern const char* const needsApprovalKey;

// How long a product counts as new in "New Or Updated".
constexpr juce::int64 newProductPeriodMs = 604800000;

struct TCategoryContent
{
    juce::String key;
    juce::Array<CatalogProduct> products;
};

// The keys of the filter-type categories, in order. The category list is
// the catalog's product categories in the modules tab and its local-product
// categories in the cabinets tab; the manufacturers are the catalog's.
juce::StringArray MakeFilterKeys (int tab, int filterType, const juce::StringArray& categoryNames,
                                  const juce::StringArray& manufacturerNames);

// The catalog filter of one filter-type category of the tab.
CatalogFilter MakeCategoryFilter (int tab, int filterType, const juce::String& key);
// The catalog filter of one of the modules tab's extra categories; `now`
// dates "New Or Updated".
CatalogFilter MakeExtraCategoryFilter (const juce::String& key, juce::Time now);

// Whether the product is one that no library category ever lists.
bool IsHiddenProduct (const CatalogProduct& product);

// Every category of the tab in the stack's order (the modules tab's extra
// ones around the filter-type ones), empty ones included, each filtered by
// the search text and sorted by the sort type. The catalog is read once:
// each product is given to the categories whose conditions it meets, which
// are those of MakeCategoryFilter.
std::vector<TCategoryContent> BuildCategories (Catalog& catalog, int tab, int filterType, int sortType,
                                               const juce::String& searchText, juce::Time now);
}
