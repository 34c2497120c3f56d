#pragma once

#include "web/catalog/CatalogProduct.h"

// Selects catalog products. A default filter passes every product; a caller
// sets only the tests it needs. The three name tests are on when their text
// (or list) is not empty.
struct CatalogFilter
{
    bool bCheckRating = false;
    float minRating = 0.0f;   // included
    float maxRating = 0.0f;   // excluded
    bool bCheckPrice = false;
    int minPrice = 0;         // cents, included
    int maxPrice = 0;         // cents, excluded
    bool bCheckOwned = false;
    bool bOwned = false;
    bool bCheckNotSoldIndividually = false;
    bool bNotSoldIndividually = false;
    bool bCheckApproval = false;
    bool bApprovalNeeded = false;
    bool bCheckDevelopment = false;
    bool bInDevelopment = false;
    bool bCheckBeta = false;
    bool bInBeta = false;
    // The product's file must exist (a folder does not count).
    bool bRequireFile = false;
    bool bCheckFirstLetter = false;
    signed char firstLetterFrom = 0;  // included
    signed char firstLetterTo = 0;    // excluded
    bool bCheckLocal = false;
    bool bLocal = false;
    bool bCheckHidden = false;
    bool bHidden = false;
    bool bCheckFavorite = false;
    bool bFavorite = false;
    bool bCheckAcquired = false;
    juce::Time acquiredSince;         // included
    juce::String manufacturerName;    // exact
    juce::String productTypeName;     // exact
    juce::StringArray productTypeList; // exact, one of
    bool bCheckCategory = false;
    juce::String categoryName;        // ignoring case
};

// The orders of product lists. Each compares one key; equal keys compare
// equal (no second key).
enum CatalogSortType
{
    SortNameAscending = 0,
    SortNameDescending,
    SortPriceAscending,
    SortPriceDescending,
    SortRatingAscending,
    SortRatingDescending,
    SortTypeAscending,
    SortTypeDescending,
    SortCategoryAscending,
    SortCategoryDescending,
    SortAcquiredNewestFirst,
    SortAcquiredOldestFirst,
    SortManufacturerAscending,
    SortManufacturerDescending,
    SortTagsAscending,
    SortTagsDescending,
    numCatalogSortTypes
};

// True when the product passes every test the filter has on. The file test
// (the only one that touches the disk) runs after the cheaper ones.
bool MatchesCatalogFilter (const CatalogFilter& filter, const CatalogProduct& product);

// The words of a search text: split at blanks only, trimmed, empty ones
// dropped.
juce::StringArray PrepareSearchWords (const juce::String& searchText);

// True when one of the product's texts (category, name, manufacturer, each
// keyword, tags) holds every word, ignoring case; true for no words.
bool ProductMatchesSearchWords (const CatalogProduct& product, const juce::StringArray& words);

// Removes the products that do not match the search text, keeping the order
// of the rest; an empty text changes nothing. The number left.
int FilterProductsBySearch (juce::Array<CatalogProduct>& products, const juce::String& searchText);

// Sorts by one of the sort kinds (not stable); any other kind leaves the
// array as it is.
void SortProductList (juce::Array<CatalogProduct>& products, int sortType);

// The three-way comparison of a sort kind (negative, 0, positive); kinds
// outside the list compare everything equal.
int CompareProducts (int sortType, const CatalogProduct& first, const CatalogProduct& second);

// The catalog order: product ids compared naturally (case ignored, runs of
// digits by value, so 9 before 10).
int CompareCatalogOrder (const juce::String& firstID, const juce::String& secondID);

// Sorts the array stably in catalog order.
void SortInCatalogOrder (juce::Array<CatalogProduct>& products);

// The entries of a comma-joined list, each piece as it stands (empty ones
// included); an empty text is an empty list.
juce::StringArray SplitCatalogList (const juce::String& text);

// A caller's own product array: the first element of that id (copied out)
// and its index, or -1; removing the first element of that id.
int FindProductInArray (const juce::Array<CatalogProduct>& products, const juce::String& productID,
                        CatalogProduct& product);
void RemoveProductFromArray (juce::Array<CatalogProduct>& products, const juce::String& productID);
