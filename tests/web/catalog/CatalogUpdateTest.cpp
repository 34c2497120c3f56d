// The product record and the merge of the service's pages into the catalog.
#include "CatalogFixture.h"

// Covers the record alone, without a catalog. The fields filled before the move are of two sorts:
// strings and lists, which a move empties, and plain values, which it merely copies.
TEST (CatalogProductRecord, DefaultsMovesAndThePackagePath)
{
    CatalogProduct record;
    EXPECT_EQ (record.ratings, 5.0f);
    EXPECT_TRUE (record.productID.isEmpty() && record.keywords.isEmpty() && record.relatedProducts.isEmpty());
    EXPECT_FALSE (record.bOwnedByUser || record.bIsFavorite || record.localProduct);
    EXPECT_EQ (record.acquiredDate.toMilliseconds(), 0);
    EXPECT_EQ (record.compatibleBuild, 0);

    record.productID = "7";
    record.keywords.add ("k");
    record.revisionNumber = 4;
    record.bOwnedByUser = true;
    record.acquiredDate = juce::Time (1000);
    record.ratings = 3.5f;
    CatalogProduct target;
    // After the move the source has lost its id and keywords but still reports revision 4,
    // ownership, date and rating. Code that goes on using a moved-from record must not take it for
    // a default one.
    target = std::move (record);
    EXPECT_EQ (target.productID, "7");
    EXPECT_TRUE (record.productID.isEmpty() && record.keywords.isEmpty());
    EXPECT_EQ (record.revisionNumber, 4);
    EXPECT_TRUE (record.bOwnedByUser);
    EXPECT_EQ (record.acquiredDate.toMilliseconds(), 1000);
    EXPECT_EQ (record.ratings, 3.5f);

    CatalogProduct other;
    other.name = "Other";
    target.SwapWith (other);
    EXPECT_EQ (target.name, "Other");
    EXPECT_EQ (other.productID, "7");
    EXPECT_EQ (other.revisionNumber, 4);

    // Dots in the package turn into slashes and all spaces leave the class name, including those
    // inside it: "a.b" and " X  Y " become "a/b/XY".
    EXPECT_EQ (CatalogProduct::MakeFullyQualifiedPackage ("a.b", " X  Y "), "a/b/XY");
}

class CatalogUpdateTest : public CatalogFixture
{
protected:
    // ParseProductJSON merges the object into the catalog and returns its id, so the result is a
    // copy of the stored record after the merge, including fields an earlier call with the same id
    // left behind.
    CatalogProduct Parse (const juce::String& json)
    {
        const auto id = catalog->ParseProductJSON (Json (json));
        CatalogProduct product;
        catalog->FindProductByID (id, product);
        return product;
    }

    // A missing product is recorded as a failure, but the test carries on with a record that has
    // nothing but defaults apart from the id.
    CatalogProduct Stored (const juce::String& id)
    {
        CatalogProduct product;
        EXPECT_GE (catalog->FindProductByID (id, product), 0) << id;
        return product;
    }
};

TEST_F (CatalogUpdateTest, ProductObjectsFillTheRecord)
{
    // The id arrives as a number and the manufacturer's id as text; they are stored as the text
    // "123" and the number 44. The space in the class name is dropped when the package path is
    // built, and the keywords are split at each comma with spaces and empty parts kept.
    auto p = Parse (R"({"id": 123, "name": "Dual", "type": "modules", "base_price": "$9.99",
                       "package_name": "com.maker.mods", "class_name": "Dual Filter", "manufacturer_name": "Maker",
                       "manufacturer_id": "44", "current_build": 7, "url": "https://site/p/123",
                       "description": "Two filters", "download_url": "https://site/d/123", "sounds": ["s1"],
                       "settings": {"keywords": "a, b,,c", "help_url": "https://site/help", "release_build": "1.2.3",
                                    "hide_in_store": true, "not_sold_individually": true}})");
    EXPECT_EQ (p.productID, "123");
    EXPECT_EQ (p.description, "Two filters");
    EXPECT_EQ (p.url, "https://site/p/123");
    EXPECT_EQ (p.downloadURL, "https://site/d/123");
    EXPECT_EQ (p.sounds, juce::StringArray ({ "s1" }));
    EXPECT_TRUE (p.not_sold_individually);
    EXPECT_EQ (p.fullyQualifiedPackage, "com/maker/mods/DualFilter");
    EXPECT_EQ (p.imageID, "0");
    EXPECT_EQ (p.placeholder_id, "0");
    EXPECT_EQ (p.ratings, 0.0f) << "no avg_rating is 0, not the record's default";
    EXPECT_EQ (p.localizedDisplayPrice, "$9.99");
    EXPECT_EQ (p.priceInUSCents, 999) << "to the nearest cent";
    EXPECT_EQ (p.keywords, juce::StringArray ({ "a", " b", "", "c" }));
    EXPECT_EQ (p.help_url, "https://site/help");
    EXPECT_EQ (p.release_build, "1.2.3");
    EXPECT_TRUE (p.bHideProduct);
    EXPECT_EQ (p.manufacturerID, 44);
    EXPECT_EQ (p.revisionNumberOnServer, 7);
    EXPECT_EQ (catalog->GetManufacturers(), juce::StringArray ({ "Maker" }));

    // Without settings: no keywords, flags and release cleared, help kept.
    p = Parse (R"({"id": "123", "name": "Dual", "type": "modules", "base_price": "$1.00"})");
    EXPECT_TRUE (p.keywords.isEmpty());
    EXPECT_TRUE (p.release_build.isEmpty());
    EXPECT_FALSE (p.bHideProduct);
    EXPECT_FALSE (p.not_sold_individually);
    EXPECT_TRUE (p.sounds.isEmpty());
    EXPECT_TRUE (p.description.isEmpty() && p.downloadURL.isEmpty());
    EXPECT_EQ (p.help_url, "https://site/help");
    // The price fields part ways here. base_price follows the new object, while the display price
    // from the first one stays, and the cents stay with it at 999 instead of becoming 100.
    EXPECT_EQ (p.base_price, "$1.00");
    EXPECT_EQ (p.localizedDisplayPrice, "$9.99") << "a display price once set stays";
    EXPECT_EQ (p.priceInUSCents, 999);
    EXPECT_EQ (p.fullyQualifiedPackage, "com/maker/mods/DualFilter") << "no package name: the path stays";
    EXPECT_TRUE (log.Contains ("Product Dual missing package name!"));

    // Settings without a help address keep the one there is.
    p = Parse (R"({"id": "123", "name": "Dual", "type": "modules", "settings": {"not_sold_individually": true}})");
    EXPECT_EQ (p.help_url, "https://site/help");
    EXPECT_TRUE (p.not_sold_individually);

    // An object without a usable id returns an empty id and adds no record, so the catalog still
    // holds just product 123.
    EXPECT_TRUE (catalog->ParseProductJSON (Json (R"({"name": "no id"})")).isEmpty());
    EXPECT_TRUE (catalog->ParseProductJSON (Json (R"({"id": ""})")).isEmpty());
    EXPECT_EQ (catalog->GetNumProducts(), 1);
}

TEST_F (CatalogUpdateTest, PricesAndTheirKeys)
{
    struct Case { const char* json; const char* basePrice; int cents; const char* marketing; };
    // Each case has its own id because a display price once set stays, and a shared id would keep
    // the first case's cents. "$0.29" checks the rounding: 0.29 * 100 falls just below 29 in
    // binary floating point, so cutting off the fraction would give 28. "1e400" is too large for a
    // double and counts as 0. In case 6 regular_price wins over base_price, and msrp_price over
    // marketing_price.
    const Case cases[] = {
        { R"({"id": "1", "base_price": "$9.99"})", "$9.99", 999, "" },
        { R"({"id": "2", "base_price": "29"})", "29", 2900, "" },
        { R"({"id": "3", "base_price": "Free"})", "Free", 0, "" },
        { R"({"id": "4", "base_price": "$0.29"})", "$0.29", 29, "" },
        { R"({"id": "5", "base_price": "1e400"})", "1e400", 0, "" },
        { R"({"id": "6", "regular_price": "5", "base_price": "6", "msrp_price": "8", "marketing_price": "9"})", "5", 500, "8" },
        { R"({"id": "7", "base_price": "6", "marketing_price": "9"})", "6", 600, "9" },
    };
    for (auto& c : cases)
    {
        auto p = Parse (c.json);
        EXPECT_EQ (p.base_price, c.basePrice) << c.json;
        EXPECT_EQ (p.priceInUSCents, c.cents) << c.json;
        EXPECT_EQ (p.marketing_price, c.marketing) << c.json;
    }
}

TEST_F (CatalogUpdateTest, CategoriesBundlesAndRelatedProducts)
{
    // A bundle sent without a category gets "Bundles" in both category fields. Its product list
    // loses empty ids and repeats, so four entries become 12 and 7.
    auto bundle = Parse (R"({"id": "50", "type": "bundles", "products": ["12", "", "12", "7"]})");
    EXPECT_EQ (bundle.category, "Bundles");
    EXPECT_EQ (bundle.serverCategory, "Bundles");
    EXPECT_EQ (bundle.relatedProducts, juce::StringArray ({ "12", "7" }));
    bundle = Parse (R"({"id": "50", "type": "bundles", "products": []})");
    EXPECT_EQ (bundle.relatedProducts, juce::StringArray ({ "12", "7" })) << "an empty array keeps the list";
    // The category given to bundles is kept out of the list offered to the user.
    EXPECT_FALSE (catalog->GetCategories().contains ("Bundles"));

    Parse (R"({"id": "60", "type": "modules", "category": "Oscillators", "package_name": "p", "class_name": "C"})");
    auto custom = Stored ("60");
    // A custom category outranks the service's. When the next object moves the product to
    // "Filters", only serverCategory follows; category shows "Drums", and "Drums" is what enters
    // the category list.
    custom.customCategory = "Drums";
    catalog->UpdateProduct (custom, false);
    auto p = Parse (R"({"id": "60", "type": "modules", "category": "Filters", "package_name": "p", "class_name": "C"})");
    EXPECT_EQ (p.serverCategory, "Filters");
    EXPECT_EQ (p.category, "Drums");
    EXPECT_TRUE (catalog->GetCategories().contains ("Drums"));

    p = Parse (R"({"id": "60", "type": "modules", "package_name": "p", "class_name": "C"})");
    EXPECT_EQ (p.serverCategory, "Drums") << "no category: the previous one is copied into the server's";

    // Wrong types are treated as missing; nothing throws.
    p = Parse (R"({"id": "61", "type": "presets", "sounds": "x", "products": {"a": 1}, "settings": 5, "avg_rating": "4.5"})");
    EXPECT_TRUE (p.sounds.isEmpty());
    EXPECT_TRUE (p.relatedProducts.isEmpty());
    EXPECT_EQ (p.ratings, 4.5f);
    // The sounds list is taken over as it stands, with the empty entry kept and the number turned
    // into text, unlike a bundle's product list, which drops empty entries.
    p = Parse (R"({"id": "62", "sounds": ["s1", "", 3]})");
    EXPECT_EQ (p.sounds, juce::StringArray ({ "s1", "", "3" }));
}

TEST_F (CatalogUpdateTest, LibraryEntries)
{
    struct Case { const char* json; bool development, beta, approval; const char* editURL; };
    // The rows run in order over the same product, so each one also checks what the row before
    // left behind. A status sets its own flag and clears the other two. The edit address is
    // rewritten even when it is missing, which is why in_beta empties it, but "released" does not
    // touch it and the address from "testing" remains.
    const Case statuses[] = {
        { R"({"id": "9", "status": "in_development", "edit_url": "https://e/9"})", true, false, false, "https://e/9" },
        { R"({"id": "9", "status": "in_beta"})", false, true, false, "" },
        { R"({"id": "9", "status": "testing", "edit_url": "https://e/t"})", false, false, true, "https://e/t" },
        { R"({"id": "9", "status": "released"})", false, false, false, "https://e/t" },
    };
    // Collects the ids seen in the library. Naming product 9 four times leaves a single entry, and
    // the calls further down pass a null pointer where no collection is wanted.
    std::set<juce::String> owned;
    for (auto& c : statuses)
    {
        catalog->ParseLibraryJSON (Json (c.json), &owned);
        auto p = Stored ("9");
        EXPECT_EQ (p.bIsUnderDevelopment, c.development) << c.json;
        EXPECT_EQ (p.bIsInBeta, c.beta) << c.json;
        EXPECT_EQ (p.bNeedsApproval, c.approval) << c.json;
        EXPECT_EQ (p.editURL, c.editURL) << c.json;
    }
    auto p = Stored ("9");
    EXPECT_TRUE (p.bOwnedByUser);
    EXPECT_TRUE (p.name.isEmpty()) << "a product the listing has not brought yet";
    // An entry that offers no build is stored as -1, which differs from the 0 of an untouched
    // record.
    EXPECT_EQ (p.compatibleBuild, -1);
    EXPECT_EQ (p.revisionNumber, 0);
    EXPECT_EQ (owned.count ("9"), 1u);

    // isNewProduct: set for a product not owned before; an owned one at the
    // offered build keeps its mark.
    p.revisionNumber = 12;
    p.isNewProduct = false;
    catalog->UpdateProduct (p, false);
    catalog->ParseLibraryJSON (Json (R"({"id": "9", "compatible_build": 12})"), nullptr);
    EXPECT_FALSE (Stored ("9").isNewProduct);
    EXPECT_EQ (Stored ("9").revisionNumber, 12);
    catalog->ParseLibraryJSON (Json (R"({"id": "9", "compatible_build": 13})"), nullptr);
    EXPECT_TRUE (Stored ("9").isNewProduct) << "owned, and another build is offered";
    catalog->ParseLibraryJSON (Json (R"({"id": "9"})"), nullptr);
    EXPECT_EQ (Stored ("9").revisionNumber, 0) << "no build offered: none counts as installed";
    catalog->ParseLibraryJSON (Json (R"({"id": "10", "compatible_build": 12})"), nullptr);
    EXPECT_TRUE (Stored ("10").isNewProduct);

    struct Date { const char* text; juce::int64 ms; };
    // Text without a zone is read as UTC: 2021-03-04 is 1614816000000, and 10:20:30 adds 37230
    // seconds. The entry with +01:00 is an hour earlier in UTC and half a second later, which
    // gives 1614849630500.
    const Date dates[] = {
        { "2021-03-04 10:20:30", 1614853230000 },
        { "2021-03-04", 1614816000000 },
        { "2021-03-04T10:20:30.500+01:00", 1614849630500 },
        { "not a date", 0 },
        { "", 0 },
    };
    // All texts go to the same product, so the last two cases show that an unreadable or empty
    // date resets the stored one to 0 instead of leaving the previous value.
    for (auto& d : dates)
    {
        juce::DynamicObject::Ptr entry = new juce::DynamicObject();
        entry->setProperty ("id", "11");
        entry->setProperty ("purchase_date", d.text);
        catalog->ParseLibraryJSON (juce::var (entry.get()), nullptr);
        EXPECT_EQ (Stored ("11").acquiredDate.toMilliseconds(), d.ms) << d.text;
    }
}

TEST_F (CatalogUpdateTest, PagesCompleteTheRefreshOnce)
{
    // Of the five elements only the first two count; the one without an id, the number and the
    // text are passed over, hence the count of 2 in the log. The timestamp of this page must not
    // become the catalog's date, which comes from the library page.
    const auto productPage = R"({"timestamp": "not the one kept", "data": [
        {"id": "1", "name": "Kept", "type": "modules", "package_name": "p", "class_name": "K", "category": "Filters"},
        {"id": "2", "name": "Dropped from the library", "type": "modules", "package_name": "p", "class_name": "D"},
        {"name": "no id"}, 5, "text"]})";
    // Records from an earlier run: one the service no longer lists, one that
    // awaits approval, one local product.
    auto owned2 = Product ("2", "Dropped from the library");
    owned2.bOwnedByUser = true;
    owned2.bIsInBeta = true;
    owned2.bIsUnderDevelopment = true;
    owned2.bNeedsApproval = true;
    AddProducts ({ Product ("3", "Gone"), Product ("4", "Waiting"), Product ("5", "Local", "cabinets"), owned2 });
    auto local = Product ("5", "Local", "cabinets");
    local.localProduct = true;
    local.bOwnedByUser = true;
    catalog->UpdateProduct (local, false);
    // The user's favourites and custom categories apply again at the end.
    SettingsFile ("favorites.txt").getParentDirectory().createDirectory();
    SettingsFile ("favorites.txt").replaceWithText ("p");
    SettingsFile ("customtags.xml").replaceWithText (R"(<customs><t0 package="p" customCategory="Mine" tag="t"/></customs>)");

    // This is the listing's last page, but the library has sent nothing yet. The final step, which
    // stores the catalog and removes products, has to wait for both.
    catalog->UpdateCatalog (Json (productPage), 0, true);
    EXPECT_TRUE (log.Contains ("Update Catalog - not owned. Count = 2"));
    EXPECT_FALSE (UserCacheFile().exists()) << "the library is not complete yet";

    // Product 4 is named only on the first library page. It survives the final step only if ids
    // are collected over all pages of a refresh, not just the last one.
    catalog->UpdateCatalog (Json (R"({"data": [{"id": "4", "status": "testing"}]})"), 1, false);
    catalog->UpdateCatalog (Json (R"({"timestamp": "2026-01-01 00:00:00", "data": [{"id": "1", "compatible_build": 3}]})"), 1, true);
    EXPECT_TRUE (log.Contains ("Update Catalog - owned products. Count = 1"));
    Deliver();
    EXPECT_EQ (CountMessages ("catalog_ready"), 1);
    EXPECT_TRUE (UserCacheFile().existsAsFile());
    EXPECT_EQ (catalog->GetCatalogUpdateDate(), "2026-01-01 00:00:00");

    // Product 3 appears in neither the listing nor the library and is not local, so it is the one
    // record removed.
    EXPECT_TRUE (log.Contains ("Removing dev item from catalog :  Gone product ID: 3"));
    CatalogProduct p;
    EXPECT_LT (catalog->FindProductByID ("3", p), 0);
    EXPECT_GE (catalog->FindProductByID ("4", p), 0) << "still in the library (awaiting approval)";
    EXPECT_GE (catalog->FindProductByID ("5", p), 0) << "local products stay";
    // p still holds product 5 from the look-up just above; putting another look-up in between
    // would change what is checked here.
    EXPECT_TRUE (p.bOwnedByUser) << "a local product keeps its ownership";
    ASSERT_GE (catalog->FindProductByID ("2", p), 0) << "listed, so it stays";
    EXPECT_FALSE (p.bOwnedByUser || p.bIsInBeta || p.bIsUnderDevelopment || p.bNeedsApproval) << "no longer in the library";
    ASSERT_GE (catalog->FindProductByID ("1", p), 0);
    EXPECT_TRUE (p.bOwnedByUser);
    EXPECT_TRUE (p.bIsFavorite);
    EXPECT_EQ (p.customCategory, "Mine");

    // A page without data counts for nothing; a further last page runs the
    // final step again.
    catalog->UpdateCatalog (Json (R"({"data": {"id": "1"}})"), 0, true);
    EXPECT_TRUE (log.Contains ("Could not get data from catalog!"));
    catalog->UpdateCatalog (Json (R"({"data": []})"), 1, true);
    Deliver();
    EXPECT_EQ (CountMessages ("catalog_ready"), 2);
    EXPECT_EQ (catalog->GetCatalogUpdateDate(), "2026-01-01 00:00:00") << "a page without a timestamp keeps the date";

    // Both listings complete over an empty catalog: no final step at all.
    messages.clear();
    // A second catalog, set up with the same folder name and reporting to the same test. The cache
    // file left by the first catalog is deleted before the pages arrive, otherwise its presence
    // would say nothing about this one.
    Catalog empty;
    empty.InitFolders ("Ombrix Trellane");
    empty.addActionListener (this);
    UserCacheFile().deleteFile();
    empty.UpdateCatalog (Json (R"({"timestamp": "t", "data": []})"), 0, true);
    empty.UpdateCatalog (Json (R"({"timestamp": "t", "data": []})"), 1, true);
    // Messages arrive later and in the order they were sent. Once this marker is here, a
    // catalog_ready sent before it would have arrived too, so the count of 0 is not merely a
    // matter of looking too early.
    empty.sendActionMessage ("empty-done");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return messages.contains ("empty-done"); }));
    empty.removeActionListener (this);
    EXPECT_EQ (CountMessages ("catalog_ready"), 0);
    EXPECT_FALSE (UserCacheFile().exists());
    // The timestamp "t" is not kept either, since nothing was merged for it to date.
    EXPECT_EQ (empty.GetCatalogUpdateDate(), "");
}

TEST_F (CatalogUpdateTest, CategoriesStaySortedNaturallyAfterAPage)
{
    // The page is not the last one, so the sorting happens on every page and not in the final step
    // alone. Numbers inside names count by value and case is ignored, which puts "Filters 9"
    // before "filters 10"; a plain text comparison would reverse them.
    catalog->UpdateCatalog (Json (R"({"data": [{"id": "1", "category": "filters 10"}, {"id": "2", "category": "Filters 9"},
                                              {"id": "3", "category": "Delay"}]})"), 0, false);
    EXPECT_EQ (catalog->GetCategories(), juce::StringArray ({ "Delay", "Filters 9", "filters 10" }));
}

TEST_F (CatalogUpdateTest, HugePagesAndOddElementsStayConsistent)
{
    // 100,000 elements, megabyte strings and elements of every type.
    juce::Array<juce::var> elements;
    for (int i = 0; i < 100000; ++i)
    {
        // Each element needs an object of its own, because a var refers to the object and does not
        // copy it; reusing one would make every element show the last id.
        juce::DynamicObject::Ptr object = new juce::DynamicObject();
        object->setProperty ("id", i);
        object->setProperty ("manufacturer_name", "Maker " + juce::String (i));
        object->setProperty ("category", "Cat " + juce::String (i % 7));
        elements.add (juce::var (object.get()));
    }
    // From here on come elements that must not become products: a text of four megabytes, an
    // object with an id of 2 * 1024 * 1024 = 2097152 characters, an empty value and an array.
    elements.add (juce::var (juce::String::repeatedString ("x", 4 * 1024 * 1024)));
    juce::DynamicObject::Ptr big = new juce::DynamicObject();
    big->setProperty ("id", juce::String::repeatedString ("7", 2 * 1024 * 1024));
    big->setProperty ("keywords", juce::var (juce::Array<juce::var> { 1, 2 }));
    elements.add (juce::var (big.get()));
    elements.add (juce::var());
    elements.add (juce::var (juce::Array<juce::var> { 1 }));
    juce::DynamicObject::Ptr page = new juce::DynamicObject();
    page->setProperty ("data", elements);
    // Sent as a page that is not the last, so the final step does not run and the counts below
    // show the merge alone.
    catalog->UpdateCatalog (juce::var (page.get()), 0, false);
    EXPECT_EQ (catalog->GetNumProducts(), 100000) << "the id of megabytes is refused";
    EXPECT_TRUE (log.Contains ("Catalog: an element whose id has 2097152 characters is skipped"));
    EXPECT_EQ (catalog->GetManufacturers().size(), 100000);
    // i % 7 gives just seven different categories, while every manufacturer name is different and
    // must be kept once.
    EXPECT_EQ (catalog->GetCategories().size(), 7);
    CatalogProduct p;
    // The ids run from 0 to 99999 without a gap and are ordered by value, so each id is also its
    // index. A stray record placed before the last one would shift it.
    EXPECT_EQ (catalog->FindProductByID ("99999", p), 99999);
}
