// Single records and groups of records: ratings, clearing a type, the
// category list, replacing and removing records, and the catalog's
// answers to the web client's status names.
#include "CatalogFixture.h"

class CatalogMaintenanceTest : public CatalogFixture {};

// The steps share one catalog and build on each other, so their order matters: the file look-ups
// need the paths stored just before them, and the last catalog check counts on products 1 and 3
// being gone. The local copies a, b, c and local are separate from the catalog's records; a change
// to one of them counts only after UpdateProduct.
TEST_F (CatalogMaintenanceTest, RatingsTypesCategoriesAndRecords)
{
    auto a = Product ("1"), b = Product ("2", "", "presets"), c = Product ("3"), local = Product ("4", "", "cabinets");
    a.category = "Filters";
    b.category = "Bundles";
    c.category = "Delays";
    local.category = "Mine";
    local.localProduct = true;
    AddProducts ({ a, b, c, local });

    // One complete entry, one without values and one for an unknown id. Product 3 shows that a
    // missing avg_rating is written as 0 instead of leaving the rating alone.
    catalog->UpdateCatalogReviews (Json (R"({"data": [{"product_id": "1", "avg_rating": 3.5, "num_reviews": 8},
                                                     {"product_id": "3"}, {"product_id": "404", "avg_rating": 1}]})"));
    // A reply without a data array announces nothing, so the count below stays at the one message
    // from the reply before.
    catalog->UpdateCatalogReviews (Json (R"({"nodata": 1})"));
    Deliver();
    EXPECT_EQ (CountMessages ("catalog_ready"), 1);
    CatalogProduct p;
    catalog->FindProductByID ("1", p);
    EXPECT_EQ (p.ratings, 3.5f);
    EXPECT_EQ (p.num_reviews, 8);
    catalog->FindProductByID ("3", p);
    EXPECT_EQ (p.ratings, 0.0f);

    // Four categories went in and two come out: "Bundles" and the category of the local product
    // are left out of the list.
    catalog->BuildCategoryList();
    EXPECT_EQ (catalog->GetCategories(), juce::StringArray ({ "Filters", "Delays" })) << "first appearance, unsorted";

    // An unknown id: UpdateProduct still announces, RemoveProduct does not.
    messages.clear();
    catalog->UpdateProduct (Product ("404"), true);
    catalog->RemoveProduct ("404", true);
    Deliver();
    EXPECT_EQ (CountMessages ("catalog_ready"), 1);

    // A record naming a folder loses the record, not the folder; a file goes.
    const auto folder = root.getChildFile ("a folder");
    folder.createDirectory();
    const auto file = root.getChildFile ("c.module");
    file.create();
    a.filePath = folder.getFullPathName();
    c.filePath = file.getFullPathName();
    catalog->UpdateProduct (a, false);
    catalog->UpdateProduct (c, false);
    // The catalog holds 1, 2, 3 and 4 in that order, so product 3 is at index 2.
    EXPECT_EQ (catalog->FindProductByFilePath (file.getFullPathName(), p), 2);
    catalog->RemoveProduct ("1", false);
    catalog->RemoveProduct ("3", true);
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (catalog->FindProductByFilePath (file.getFullPathName(), p), -1);

    // These two last pages complete both listings. The catalog then holds 2, 4 and 7, with 4 kept
    // because it is local, and the library page supplies the date. Clearing "modules" takes 7 away
    // and empties the date as well, which leaves the presets of 2 and the cabinets of 4.
    catalog->UpdateCatalog (Json (R"({"data": [{"id": "7", "type": "modules"}, {"id": "2", "type": "presets"}]})"), 0, true);
    catalog->UpdateCatalog (Json (R"({"timestamp": "t", "data": [{"id": "7"}]})"), 1, true);
    EXPECT_EQ (catalog->GetCatalogUpdateDate(), "t");
    catalog->ClearProductsOfType ("modules");
    EXPECT_EQ (catalog->GetCatalogUpdateDate(), "");
    juce::Array<CatalogProduct> all;
    catalog->GetProducts (all, nullptr);
    ASSERT_EQ (all.size(), 2);
    EXPECT_EQ (all[0].productType, "presets");
    EXPECT_EQ (all[1].productType, "cabinets");

    juce::Array<CatalogProduct> held { Product ("x"), Product ("y"), Product ("x", "second") };
    // The array helpers compare ids exactly and stop at the first match. Of the two records with
    // id "x" only the one at index 0 is removed, so "second" moves from index 2 to index 1.
    EXPECT_EQ (FindProductInArray (held, "x", p), 0);
    EXPECT_EQ (FindProductInArray (held, "X", p), -1);
    RemoveProductFromArray (held, "x");
    ASSERT_EQ (held.size(), 2);
    EXPECT_EQ (held[1].name, "second");
}

namespace
{
    // The web client's side of the hand-over, as a table of queued pages.
    struct QueuedPages : CatalogPageSource
    {
        // The swap hands the queue over without copying, and the clear then drops whatever the
        // caller's array held before. A page is therefore delivered once, and the completeness
        // flag is reported even when no page is waiting.
        void TakeCatalogPages (int updateMode, juce::Array<juce::var>& pages, bool& complete) override
        {
            pages.swapWith (queued[updateMode]);
            queued[updateMode].clear();
            complete = listingComplete[updateMode];
        }
        // Index 0 is the service's listing, index 1 the user's library, the same numbers
        // UpdateCatalog takes as its second argument.
        juce::Array<juce::var> queued[2];
        bool listingComplete[2] {};
    };
}

TEST_F (CatalogMaintenanceTest, StatusNamesMergeTheQueuedPages)
{
    QueuedPages source;
    catalog->SetPageSource (&source);
    // Two pages wait behind a single status name; both must be merged, yet only one partial
    // message goes out.
    source.queued[0].add (Json (R"({"data": [{"id": "1", "type": "modules"}]})"));
    source.queued[0].add (Json (R"({"data": [{"id": "2", "type": "modules"}]})"));
    catalog->actionListenerCallback ("catalog_getInfo_success");
    Deliver();
    EXPECT_EQ (catalog->GetNumProducts(), 2);
    EXPECT_EQ (CountMessages ("partial_catalog_ready"), 1);
    EXPECT_EQ (CountMessages ("initiated_user_downloads"), 0) << "the library is still incomplete";

    source.queued[1].add (Json (R"({"data": [{"id": "1"}]})"));
    catalog->actionListenerCallback ("user_getProducts_success");
    Deliver();
    EXPECT_EQ (CountMessages ("partial_catalog_ready"), 2);
    EXPECT_EQ (CountMessages ("initiated_user_downloads"), 1) << "no asking: the library's downloads go";

    // Both flags are set before either status arrives. The library's status raises the download
    // count from 1 to 2, and the listing's status raises it to 3, because the library is complete
    // this time.
    source.listingComplete[0] = source.listingComplete[1] = true;
    source.queued[1].add (Json (R"({"data": []})"));
    source.queued[0].add (Json (R"({"data": []})"));
    catalog->actionListenerCallback ("user_getProducts_success");
    catalog->actionListenerCallback ("catalog_getInfo_success");
    Deliver();
    EXPECT_EQ (CountMessages ("catalog_ready"), 1) << "once both listings are complete";
    EXPECT_EQ (CountMessages ("initiated_user_downloads"), 3);

    // A name for a downloaded file is passed on to the listeners unchanged, while an unknown name
    // only leaves a line in the log.
    catalog->actionListenerCallback ("downloaded_file_155");
    catalog->actionListenerCallback ("something_else");
    Deliver();
    EXPECT_EQ (CountMessages ("downloaded_file_155"), 1);
    EXPECT_TRUE (log.Contains ("Catalog:actionListenerCallback -> something_else"));
    // The source is local to this test and the catalog belongs to the fixture, so the pointer is
    // taken back before the source is destroyed.
    catalog->SetPageSource (nullptr);
}
