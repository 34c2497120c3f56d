/*
 * Turns the catalog into the named categories a library tab shows, each with its own sorted
 * products. BuildCategories makes the keys, then one CatalogFilter per key, and then runs through
 * the search result once, handing each product to the categories whose filter accepts it. The
 * product's own field narrows down which filter-type categories to test, while the modules tab's
 * extra ones are tested one by one. MakeCategoryFilter reads ratings and letters back out of the
 * key texts MakeFilterKeys wrote, so the two must change together.
 */
#include "librarybrowser/LibraryCategoryBuilder.h"

#include <unordered_map>

namespace LibraryCategories
{
const char* const favoritesKey = "Favorites";
const char* const newOrUpdatedKey = "New Or Updated";
const char* const inDevelopmentKey = "In Development";
const char* const inBetaKey = "In Beta";
const char* const needsApprovalKey = "Needs Approval";

namespace
{
const char* const allKey = "All";
const char* const noRatingsKey = "No ratings";

// The span is one star wide: 3 gives "3 - 4 star". MakeCategoryFilter compares keys with this same
// text, so the wording is more than a label.
juce::String RatingKey (int stars)
{
    return juce::String (stars) + " - " + juce::String (stars + 1) + " star";
}

// The first letter as the catalog's letter test reads it: one byte, a to z
// counted as upper case.
int FirstLetterOf (const juce::String& name)
{
    auto letter = (signed char) (uint8_t) (name.isEmpty() ? 0 : (name[0] & 0xff));
    // 'b' is 98 and becomes 66, 'B'. An empty name stays 0, outside A to Z, so BuildCategories
    // finds no letter group for it.
    if (letter >= 'a' && letter <= 'z')
        letter = (signed char) (letter - 32);
    return letter;
}

// The filter every filter-type category of the tab starts from.
CatalogFilter MakeTabFilter (int tab)
{
    CatalogFilter filter;
    // Each bCheck flag is paired with the value wanted: owned, not in development, and local just
    // for the cabinets tab.
    filter.bCheckOwned = true;
    filter.bOwned = true;
    filter.bCheckDevelopment = true;
    filter.bInDevelopment = false;
    filter.bCheckLocal = true;
    filter.bLocal = tab == cabinetsTab;
    filter.productTypeName = tab == cabinetsTab ? "cabinets" : "modules";
    return filter;
}

}

juce::StringArray MakeFilterKeys (int tab, int filterType, const juce::StringArray& categoryNames,
                                  const juce::StringArray& manufacturerNames)
{
    juce::ignoreUnused (tab);
    juce::StringArray keys;
    switch (filterType)
    {
        case filterNone:
            keys.add (allKey);
            break;
        case filterCategory:
            // All comes first and a repeated name is added once; candidatesOf relies on All being
            // the first filter key.
            keys.add (allKey);
            for (auto& name : categoryNames)
                if (! keys.contains (name))
                    keys.add (name);
            break;
        case filterRating:
            // The index in this list equals the whole-star part of the rating, 0 to 5, which
            // candidatesOf uses directly as an offset.
            keys.add (noRatingsKey);
            for (int i = 1; i <= 5; ++i)
                keys.add (RatingKey (i));
            break;
        case filterManufacturer:
            keys = manufacturerNames;
            break;
        case filterName:
            // Steps of three letters give nine keys, "A - C" to "Y - Z"; the last would end at '['
            // without the limit to Z.
            for (char c = 'A'; c <= 'Z'; c = (char) (c + 3))
            {
                const char end = (char) juce::jmin ((int) 'Z', c + 2);
                keys.add (juce::String::charToString (c) + " - " + juce::String::charToString (end));
            }
            break;
        default:
            break;
    }
    return keys;
}

CatalogFilter MakeExtraCategoryFilter (const juce::String& key, juce::Time now)
{
    CatalogFilter filter;
    {
        filter.productTypeName = "modules";
        if (key == favoritesKey)
        {
            filter.bCheckOwned = filter.bOwned = true;
            filter.bCheckFavorite = filter.bFavorite = true;
            filter.bCheckLocal = true;
            filter.bLocal = false;
        }
        else if (key == newOrUpdatedKey)
        {
            // The period is seven days in milliseconds, so a now of 1000000000 gives a start of
            // 395200000.
            filter.bCheckAcquired = true;
            filter.acquiredSince = juce::Time (now.toMilliseconds() - newProductPeriodMs);
        }
        else if (key == inDevelopmentKey)
            filter.bCheckDevelopment = filter.bInDevelopment = true;
        else if (key == inBetaKey)
            filter.bCheckBeta = filter.bInBeta = true;
        else
            filter.bCheckApproval = filter.bApprovalNeeded = true;
    }
    return filter;
}

CatalogFilter MakeCategoryFilter (int tab, int filterType, const juce::String& key)
{
    auto filter = MakeTabFilter (tab);
    switch (filterType)
    {
        case filterCategory:
            if (key != allKey)
            {
                filter.bCheckCategory = true;
                filter.categoryName = key;
            }
            break;
        case filterRating:
        {
            filter.bCheckRating = true;
            // Stars stays 0 when no rating key matches, which is how "No ratings" gets the range 0
            // to 1; "3 - 4 star" gets 3 to 4.
            int stars = 0;
            for (int i = 1; i <= 5; ++i)
                if (key == RatingKey (i))
                    stars = i;
            filter.minRating = (float) stars;
            filter.maxRating = (float) (stars + 1);
            break;
        }
        case filterManufacturer:
            filter.manufacturerName = key;
            break;
        case filterName:
            // In "D - F" the letters sit at positions 0 and 4, hence the length test; the upper
            // bound is stored as one past the last letter, here 'G'.
            if (key.length() >= 5)
            {
                filter.bCheckFirstLetter = true;
                filter.firstLetterFrom = (signed char) key[0];
                filter.firstLetterTo = (signed char) (key[4] + 1);
            }
            break;
        default:
            break;
    }
    return filter;
}

bool IsHiddenProduct (const CatalogProduct& product)
{
    return product.productID == "154" || product.productID == "157";
}

std::vector<TCategoryContent> BuildCategories (Catalog& catalog, int tab, int filterType, int sortType,
                                               const juce::String& searchText, juce::Time now)
{
    const auto categoryNames = tab == cabinetsTab ? catalog.GetLocalCategories() : catalog.GetCategories();
    const auto keys = MakeFilterKeys (tab, filterType, categoryNames, catalog.GetManufacturers());

    // The stack's order: the modules tab's favourites, the filter-type keys,
    // then its other extra categories.
    std::vector<TCategoryContent> result;
    std::vector<CatalogFilter> filters;
    // Slot 0 is Favorites in the modules tab, so filter keys begin at 1 there and at 0 in the
    // cabinets tab.
    const int firstFilterKey = tab == modulesTab ? 1 : 0;
    if (tab == modulesTab)
        result.push_back ({ favoritesKey, {} });
    for (auto& key : keys)
        result.push_back ({ key, {} });
    if (tab == modulesTab)
        for (auto* key : { newOrUpdatedKey, inDevelopmentKey, inBetaKey, needsApprovalKey })
            result.push_back ({ key, {} });
    for (size_t i = 0; i < result.size(); ++i)
    {
        // Extras are told by position, not by key, so a product category that is itself called
        // Favorites still gets a category filter. With nine letter keys, slots 0 and 10 to 13 are
        // extras.
        const bool extra = tab == modulesTab && (i == 0 || (int) i >= firstFilterKey + keys.size());
        filters.push_back (extra ? MakeExtraCategoryFilter (result[i].key, now)
                                 : MakeCategoryFilter (tab, filterType, result[i].key));
    }

    // Where a product may go among the filter-type keys, found from the one
    // field the filter type tests; the key's own filter then decides.
    std::unordered_map<juce::String, std::vector<int>> keysByText;
    // Category keys are looked up in lower case, and keys that differ only in case share one entry
    // with several slots. All is left out because candidatesOf adds it itself; a manufacturer of
    // that name is an ordinary key.
    if (filterType == filterCategory || filterType == filterManufacturer)
        for (int i = 0; i < keys.size(); ++i)
            if (keys[i] != allKey || filterType == filterManufacturer)
                keysByText[filterType == filterCategory ? keys[i].toLowerCase() : keys[i]].push_back (firstFilterKey + i);

    const auto candidatesOf = [&] (const CatalogProduct& product, std::vector<int>& candidates)
    {
        candidates.clear();
        switch (filterType)
        {
            case filterNone:
                candidates.push_back (firstFilterKey);
                break;
            case filterCategory:
            {
                candidates.push_back (firstFilterKey);
                auto found = keysByText.find (product.category.toLowerCase());
                if (found != keysByText.end())
                    candidates.insert (candidates.end(), found->second.begin(), found->second.end());
                break;
            }
            case filterManufacturer:
            {
                auto found = keysByText.find (product.manufacturer);
                if (found != keysByText.end())
                    candidates = found->second;
                break;
            }
            case filterRating:
                // 4.5 goes to offset 4, "4 - 5 star". The bounds keep the cast inside the six
                // rating keys.
                if (product.ratings >= 0.0f && product.ratings < 6.0f)
                    candidates.push_back (firstFilterKey + (int) product.ratings);
                break;
            case filterName:
            {
                const auto letter = FirstLetterOf (product.name);
                // 'E' is 4 letters after 'A', and 4 / 3 gives offset 1, "D - F".
                if (letter >= 'A' && letter <= 'Z')
                    candidates.push_back (firstFilterKey + (letter - 'A') / 3);
                break;
            }
            default:
                break;
        }
    };

    // Every category of either tab holds one product type only, and every
    // one keeps only what matches the search: the catalog copies out just
    // those, in its own order (no sort type).
    CatalogFilter typeFilter;
    typeFilter.productTypeName = tab == cabinetsTab ? "cabinets" : "modules";
    juce::Array<CatalogProduct> typed;
    catalog.SearchProducts (typed, -1, &typeFilter, searchText);

    const int numKeys = keys.size();
    std::vector<int> candidates, destinations;
    for (auto& product : typed)
    {
        if (IsHiddenProduct (product))
            continue;
        candidatesOf (product, candidates);
        destinations.clear();
        // The bound keeps a computed slot from reaching the extras or running past the list.
        for (auto index : candidates)
            if (index - firstFilterKey < numKeys && MatchesCatalogFilter (filters[(size_t) index], product))
                destinations.push_back (index);
        if (tab == modulesTab)
            for (size_t index = 0; index < result.size(); ++index)
                if ((index == 0 || (int) index >= firstFilterKey + numKeys) && MatchesCatalogFilter (filters[index], product))
                    destinations.push_back ((int) index);
        // The copy taken from the catalog goes to its last category itself.
        for (size_t i = 0; i < destinations.size(); ++i)
        {
            // Only the last destination may take the product by move; moving earlier would leave
            // the later categories an emptied product.
            auto& products = result[(size_t) destinations[i]].products;
            if (i + 1 < destinations.size())
                products.add (product);
            else
                products.add (std::move (product));
        }
    }

    for (auto& category : result)
        SortProductList (category.products, sortType);
    return result;
}
}
