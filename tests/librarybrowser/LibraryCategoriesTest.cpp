#include "librarybrowser/LibraryCategoryBuilder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace LibraryCategories;

namespace
{
// A mixed catalog: names starting with letters of both cases, digits and
// signs; ratings on and around the category edges; owned and not, local
// cabinets, modules in development, beta or review, new and old.
void FillCatalog (Catalog& catalog, juce::Time now)
{
    juce::Random random (2154);
    const char* const starts[] = { "a", "A", "m", "Z", "y", "9", "#", "\xc3\x84", "d", "G" };
    const char* const categories[] = { "Filters", "filters", "All", "Delays", "", "Bundles" };
    const float ratings[] = { 0.0f, 0.5f, 0.99f, 1.0f, 2.5f, 5.0f, 5.99f, 6.0f, -1.0f };
    for (int i = 0; i < 400; ++i)
    {
        CatalogProduct p;
        p.productID = i == 0 ? "154" : i == 1 ? "157" : juce::String (1000 + i);
        p.name = juce::String::fromUTF8 (starts[random.nextInt (10)]) + "mod " + juce::String (i % 37);
        p.productType = random.nextInt (5) == 0 ? "cabinets" : (random.nextInt (8) == 0 ? "presets" : "modules");
        p.localProduct = p.productType == "cabinets" && random.nextBool();
        p.category = categories[random.nextInt (6)];
        p.manufacturer = random.nextInt (6) == 0 ? juce::String() : "Maker " + juce::String (random.nextInt (4));
        p.metaTags = random.nextBool() ? "warm pad" : "";
        p.ratings = ratings[random.nextInt (9)];
        p.bOwnedByUser = random.nextInt (4) != 0;
        p.bIsFavorite = random.nextInt (3) == 0;
        p.bIsUnderDevelopment = random.nextInt (6) == 0;
        p.bIsInBeta = random.nextInt (6) == 0;
        p.bNeedsApproval = random.nextInt (6) == 0;
        p.acquiredDate = juce::Time (now.toMilliseconds() - (juce::int64) random.nextInt (14) * 86400000);
        juce::DynamicObject::Ptr object = new juce::DynamicObject();
        object->setProperty ("id", p.productID);
        object->setProperty ("type", p.productType);
        if (! p.localProduct)
            object->setProperty ("category", p.category);
        object->setProperty ("manufacturer_name", p.manufacturer);
        catalog.ParseProductJSON (juce::var (object.get()));
        catalog.UpdateProduct (p, false);
    }
}

juce::StringArray Ids (const juce::Array<CatalogProduct>& products)
{
    juce::StringArray ids;
    for (auto& p : products)
        ids.add (p.productID);
    return ids;
}
}

// The one pass over the catalog gives every category exactly what the
// category's own catalog filter, the hidden products, the search and the sort
// give it one category at a time.
TEST (LibraryCategories, TheOnePassListsWhatEachCategorysOwnFilterListsForEveryTabFilterSearchAndSort)
{
    juce::ScopedJuceInitialiser_GUI framework;
    Catalog catalog;
    catalog.InitFolders ("Library Categories Test");
    const auto now = juce::Time::getCurrentTime();
    FillCatalog (catalog, now);

    const juce::StringArray extras { favoritesKey, newOrUpdatedKey, inDevelopmentKey, inBetaKey, needsApprovalKey };
    for (int tab : { (int) modulesTab, (int) cabinetsTab })
        for (int filterType : { 0, 1, 3, 4, 5 })
            for (auto* search : { "", "mod", "warm  pad", "maker 2", "nothing matches" })
                for (int sortType : { 0, 5, 8, 11, 13, 99 })
                {
                    const auto built = BuildCategories (catalog, tab, filterType, sortType, search, now);
                    const auto keys = MakeFilterKeys (tab, filterType,
                                                      tab == cabinetsTab ? catalog.GetLocalCategories() : catalog.GetCategories(),
                                                      catalog.GetManufacturers());
                    ASSERT_EQ (built.size(), (size_t) keys.size() + (tab == modulesTab ? 5 : 0));
                    for (size_t i = 0; i < built.size(); ++i)
                    {
                        const auto& key = built[i].key;
                        const bool extra = tab == modulesTab && (i == 0 || i > (size_t) keys.size());
                        const auto filter = extra ? MakeExtraCategoryFilter (key, now) : MakeCategoryFilter (tab, filterType, key);
                        juce::Array<CatalogProduct> expected;
                        catalog.GetProducts (expected, &filter);
                        RemoveProductFromArray (expected, "154");
                        RemoveProductFromArray (expected, "157");
                        FilterProductsBySearch (expected, search);
                        SortProductList (expected, sortType);
                        ASSERT_EQ (Ids (built[i].products), Ids (expected))
                            << "tab " << tab << ", filter " << filterType << ", search \"" << search << "\", sort "
                            << sortType << ", key " << key;
                    }
                }
}

TEST (LibraryCategories, FilterKeysFollowTheTables)
{
    EXPECT_EQ (MakeFilterKeys (modulesTab, 0, { "X" }, { "M" }), juce::StringArray ({ "All" }));
    EXPECT_EQ (MakeFilterKeys (modulesTab, 1, { "Filters", "All", "Delays", "Filters" }, {}),
               juce::StringArray ({ "All", "Filters", "Delays" }));
    EXPECT_EQ (MakeFilterKeys (modulesTab, 3, {}, {}),
               juce::StringArray ({ "No ratings", "1 - 2 star", "2 - 3 star", "3 - 4 star", "4 - 5 star", "5 - 6 star" }));
    EXPECT_EQ (MakeFilterKeys (cabinetsTab, 4, {}, { "B", "A" }), juce::StringArray ({ "B", "A" }));
    EXPECT_EQ (MakeFilterKeys (modulesTab, 5, {}, {}),
               juce::StringArray ({ "A - C", "D - F", "G - I", "J - L", "M - O", "P - R", "S - U", "V - X", "Y - Z" }));
    EXPECT_TRUE (MakeFilterKeys (modulesTab, 2, { "X" }, { "M" }).isEmpty());
}
