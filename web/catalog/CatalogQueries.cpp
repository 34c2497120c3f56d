/*
 * Filters, searches, sorts and splits on behalf of callers, working only on the products, arrays
 * and texts passed in, with no shared state and no lock. A caller that passes a shared array must
 * therefore guard it itself. Sorting goes through the three-way comparisons, which turn a sort
 * kind or a pair of ids into one sign. Searching first cuts the text into words and then tests
 * each product against them.
 */
#include "web/catalog/CatalogQueries.h"

#include <algorithm>
#include <vector>

namespace
{
    // Needs only operator<. A NaN would compare equal to everything and break the ordering
    // std::sort requires, which is why CatalogProduct::RatingFrom turns it into 0.
    template <typename Value>
    int CompareValues (const Value& first, const Value& second)
    {
        return first < second ? -1 : (second < first ? 1 : 0);
    }

    int CompareAscending (int sortType, const CatalogProduct& a, const CatalogProduct& b)
    {
        // Sort kinds come in pairs that share a key, so halving finds it: SortRatingDescending is
        // 5, and 5 / 2 = 2 selects the ratings. A new key needs two adjacent kinds, even one
        // first.
        switch (sortType / 2)
        {
            case 0: return a.name.compareIgnoreCase (b.name);
            case 1: return CompareValues (a.priceInUSCents, b.priceInUSCents);
            case 2: return CompareValues (a.ratings, b.ratings);
            case 3: return a.productType.compareIgnoreCase (b.productType);
            case 4: return a.category.compareIgnoreCase (b.category);
            // The operands are reversed here: with a at 2000 ms and b at 1000 ms this compares
            // 1000 with 2000 and gives -1, which puts the newer a first.
            case 5: return CompareValues (b.acquiredDate.toMilliseconds(), a.acquiredDate.toMilliseconds());
            case 6: return a.manufacturer.compareIgnoreCase (b.manufacturer);
            case 7: return a.metaTags.compareIgnoreCase (b.metaTags);
            default: return 0;
        }
    }
}

int CompareProducts (int sortType, const CatalogProduct& first, const CatalogProduct& second)
{
    // Has to come before the division: -1 / 2 is 0 in C++, so a negative kind would otherwise
    // compare names.
    if (sortType < 0 || sortType >= numCatalogSortTypes)
        return 0;
    // Every odd kind is its even twin with the operands swapped (for the
    // dates the even kind is the newest first).
    return (sortType % 2) == 0 ? CompareAscending (sortType, first, second)
                               : CompareAscending (sortType, second, first);
}

int CompareCatalogOrder (const juce::String& firstID, const juce::String& secondID)
{
    return firstID.compareNatural (secondID, false);
}

bool MatchesCatalogFilter (const CatalogFilter& filter, const CatalogProduct& product)
{
    if (filter.bCheckHidden && product.bHideProduct != filter.bHidden) return false;
    if (filter.bCheckFavorite && product.bIsFavorite != filter.bFavorite) return false;
    if (filter.bCheckLocal && product.localProduct != filter.bLocal) return false;
    // A product without an acquired date holds time 0 and so fails any later bound.
    if (filter.bCheckAcquired && product.acquiredDate.toMilliseconds() < filter.acquiredSince.toMilliseconds())
        return false;
    if (filter.bCheckOwned && product.bOwnedByUser != filter.bOwned) return false;
    if (filter.manufacturerName.isNotEmpty() && product.manufacturer != filter.manufacturerName) return false;
    if (filter.productTypeName.isNotEmpty() && product.productType != filter.productTypeName) return false;
    if (! filter.productTypeList.isEmpty() && ! filter.productTypeList.contains (product.productType, false))
        return false;
    // The category has a switch of its own, so an empty name is a usable test: it selects the
    // products that have no category.
    if (filter.bCheckCategory && ! product.category.equalsIgnoreCase (filter.categoryName)) return false;
    // juce::File expects an absolute path, so empty and relative ones are turned down before one
    // is built.
    if (filter.bRequireFile
        && (product.filePath.isEmpty() || ! juce::File::isAbsolutePath (product.filePath)
            || ! juce::File (product.filePath).existsAsFile()))
        return false;
    if (filter.bCheckDevelopment && product.bIsUnderDevelopment != filter.bInDevelopment) return false;
    if (filter.bCheckBeta && product.bIsInBeta != filter.bInBeta) return false;
    if (filter.bCheckApproval && product.bNeedsApproval != filter.bApprovalNeeded) return false;
    if (filter.bCheckFirstLetter)
    {
        // The low byte of the first character, taken as signed: U+00E9 becomes -23 and falls
        // outside any range that starts at 0 or above. An empty name counts as 0.
        auto letter = (signed char) (uint8_t) (product.name.isEmpty() ? 0 : (product.name[0] & 0xff));
        // Lower case is folded to upper, 'b' (98) to 'B' (66), so the bounds must be given in
        // upper case: 'A' to 'D' takes names starting with A, B or C.
        if (letter >= 'a' && letter <= 'z')
            letter = (signed char) (letter - 32);
        if (letter < filter.firstLetterFrom || letter >= filter.firstLetterTo)
            return false;
    }
    // Half-open ranges let neighbours meet without overlap: a rating of 4.0 is in 4 to 5 but not
    // in 3 to 4.
    if (filter.bCheckRating && ! (filter.minRating <= product.ratings && product.ratings < filter.maxRating))
        return false;
    if (filter.bCheckPrice && ! (filter.minPrice <= product.priceInUSCents && product.priceInUSCents < filter.maxPrice))
        return false;
    if (filter.bCheckNotSoldIndividually && product.not_sold_individually != filter.bNotSoldIndividually)
        return false;
    return true;
}

juce::StringArray SplitCatalogList (const juce::String& text)
{
    juce::StringArray list;
    if (text.isEmpty())
        return list;
    for (int start = 0;;)
    {
        const auto comma = text.indexOfChar (start, ',');
        if (comma < 0)
        {
            // After a trailing comma `start` equals the length and the piece is empty: "a," gives
            // "a" and "".
            list.add (text.substring (start));
            return list;
        }
        list.add (text.substring (start, comma));
        start = comma + 1;
    }
}

juce::StringArray PrepareSearchWords (const juce::String& searchText)
{
    juce::StringArray words;
    // No quote characters are passed, so quotes are ordinary text and do not hold words together.
    // Blanks in a row produce empty tokens, which are removed below.
    words.addTokens (searchText, " ", "");
    words.trim();
    words.removeEmptyStrings (true);
    return words;
}

bool ProductMatchesSearchWords (const CatalogProduct& product, const juce::StringArray& words)
{
    if (words.isEmpty())
        return true;

    // A text of blanks only holds no word, as there is none without them.
    auto holdsEveryWord = [&words] (const juce::String& text)
    {
        for (auto& word : words)
            if (! text.containsIgnoreCase (word))
                return false;
        return true;
    };

    // All words must be found in the same text: "warm delay" matches the name "Warm Tape Delay",
    // but not a product named "Warm" in the category "Delay". Each keyword is likewise tested
    // alone.
    if (holdsEveryWord (product.category) || holdsEveryWord (product.name) || holdsEveryWord (product.manufacturer))
        return true;
    for (auto& keyword : product.keywords)
        if (holdsEveryWord (keyword))
            return true;
    return holdsEveryWord (product.metaTags);
}

int FilterProductsBySearch (juce::Array<CatalogProduct>& products, const juce::String& searchText)
{
    if (searchText.isEmpty())
        return products.size();
    const auto words = PrepareSearchWords (searchText);
    // Runs backwards so that a removal does not shift the elements still to be tested. A text of
    // blanks yields no words and keeps every product.
    for (int i = products.size(); --i >= 0;)
        if (! ProductMatchesSearchWords (products.getReference (i), words))
            products.remove (i);
    return products.size();
}

void SortProductList (juce::Array<CatalogProduct>& products, int sortType)
{
    if (sortType < 0 || sortType >= numCatalogSortTypes || products.size() < 2)
        return;
    std::sort (products.begin(), products.end(), [sortType] (const CatalogProduct& a, const CatalogProduct& b)
               { return CompareProducts (sortType, a, b) < 0; });
}

void SortInCatalogOrder (juce::Array<CatalogProduct>& products)
{
    std::stable_sort (products.begin(), products.end(), [] (const CatalogProduct& a, const CatalogProduct& b)
                      { return CompareCatalogOrder (a.productID, b.productID) < 0; });
}

// The id must match exactly, case included, unlike in CompareCatalogOrder. On -1 `product` keeps
// what the caller had in it.
int FindProductInArray (const juce::Array<CatalogProduct>& products, const juce::String& productID,
                        CatalogProduct& product)
{
    for (int i = 0; i < products.size(); ++i)
        if (products.getReference (i).productID == productID)
        {
            product = products.getReference (i);
            return i;
        }
    return -1;
}

void RemoveProductFromArray (juce::Array<CatalogProduct>& products, const juce::String& productID)
{
    for (int i = 0; i < products.size(); ++i)
        if (products.getReference (i).productID == productID)
        {
            // Later elements with the same id stay in the array.
            products.remove (i);
            return;
        }
}
