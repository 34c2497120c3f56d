// Filters, search, sorting, look-ups and bundles.
#include "CatalogFixture.h"

namespace
{
    // Keeps order and duplicates, so a comparison with an expected list checks the sequence and
    // the repeats as well as the members.
    juce::StringArray IdsOf (const juce::Array<CatalogProduct>& products)
    {
        juce::StringArray ids;
        for (auto& p : products)
            ids.add (p.productID);
        return ids;
    }
}

class CatalogQueriesTest : public CatalogFixture {};

TEST_F (CatalogQueriesTest, FilterTests)
{
    const auto folder = root.getChildFile ("files");
    // Creating the file also creates its parent folder, which product 2 uses below as a path that
    // exists but is not a file.
    folder.getChildFile ("one.module").create();

    auto make = [] (const char* id, const char* name)
    {
        return Product (id, name);
    };
    CatalogProduct owned = make ("1", "alpha"), cheap = make ("2", "Delta"), rated = make ("3", "echo"),
                   exact = make ("4", "9lives"), empty = make ("5", "");
    // A product without a first letter, which the letter range has to leave out.
    empty.name = {};
    owned.bOwnedByUser = true;
    owned.category = "Filters";
    // The three ratings sit on and inside the bounds of the range 4 to 5: 4.5 is inside, 4.0 is
    // the lower bound and passes, 5.0 is the upper bound and fails.
    owned.ratings = 4.5f;
    owned.priceInUSCents = 0;
    owned.filePath = folder.getChildFile ("one.module").getFullPathName();
    // One millisecond separates the two dates, so "acquired since 5000" has to take 5000 and
    // refuse 4999.
    owned.acquiredDate = juce::Time (5000);
    owned.manufacturer = "Maker";
    cheap.priceInUSCents = 1;
    cheap.ratings = 5.0f;
    cheap.category = "FILTERS";
    cheap.filePath = folder.getFullPathName();
    cheap.acquiredDate = juce::Time (4999);
    cheap.manufacturer = "maker";
    rated.ratings = 4.0f;
    rated.productType = "Modules";
    owned.bIsFavorite = owned.bIsInBeta = true;
    cheap.bHideProduct = cheap.localProduct = cheap.not_sold_individually = true;
    rated.bIsUnderDevelopment = rated.bNeedsApproval = true;

    // Each case changes a fresh filter and names the ids that must remain. Most criteria come in
    // pairs: the bCheck flag switches the test on and its partner holds the wanted value, so a
    // bCheck flag alone asks for the opposite, such as "not owned". Manufacturer, type name and
    // type list have no such flag and apply once they are filled in.
    struct Case
    {
        const char* what;
        std::function<void (CatalogFilter&)> set;
        juce::StringArray passing;
    };
    // The ranges include their start and exclude their end. A maximum price of 1 refuses product 2
    // at one cent, and A to E takes "alpha" and "Delta" but not "echo", whatever the case of the
    // first letter. An empty category name with the check switched on selects the products that
    // have no category.
    const Case cases[] = {
        { "default", [] (CatalogFilter&) {}, { "1", "2", "3", "4", "5" } },
        { "owned", [] (CatalogFilter& f) { f.bCheckOwned = true; f.bOwned = true; }, { "1" } },
        { "not owned", [] (CatalogFilter& f) { f.bCheckOwned = true; }, { "2", "3", "4", "5" } },
        { "category ignores case", [] (CatalogFilter& f) { f.bCheckCategory = true; f.categoryName = "filters"; }, { "1", "2" } },
        { "empty category name", [] (CatalogFilter& f) { f.bCheckCategory = true; }, { "3", "4", "5" } },
        { "maker counts case", [] (CatalogFilter& f) { f.manufacturerName = "Maker"; }, { "1" } },
        { "type counts case", [] (CatalogFilter& f) { f.productTypeName = "Modules"; }, { "3" } },
        { "type list", [] (CatalogFilter& f) { f.productTypeList = { "presets", "Modules" }; }, { "3" } },
        { "rating 4 to 5", [] (CatalogFilter& f) { f.bCheckRating = true; f.minRating = 4.0f; f.maxRating = 5.0f; }, { "1", "3" } },
        { "price 0 to 1", [] (CatalogFilter& f) { f.bCheckPrice = true; f.maxPrice = 1; }, { "1", "3", "4", "5" } },
        { "letters A to E", [] (CatalogFilter& f) { f.bCheckFirstLetter = true; f.firstLetterFrom = 'A'; f.firstLetterTo = 'E'; }, { "1", "2" } },
        { "acquired since", [] (CatalogFilter& f) { f.bCheckAcquired = true; f.acquiredSince = juce::Time (5000); }, { "1" } },
        { "a millisecond later", [] (CatalogFilter& f) { f.bCheckAcquired = true; f.acquiredSince = juce::Time (5001); }, {} },
        { "file required", [] (CatalogFilter& f) { f.bRequireFile = true; }, { "1" } },
        { "hidden", [] (CatalogFilter& f) { f.bCheckHidden = f.bHidden = true; }, { "2" } },
        { "not hidden", [] (CatalogFilter& f) { f.bCheckHidden = true; }, { "1", "3", "4", "5" } },
        { "favourite", [] (CatalogFilter& f) { f.bCheckFavorite = f.bFavorite = true; }, { "1" } },
        { "local", [] (CatalogFilter& f) { f.bCheckLocal = f.bLocal = true; }, { "2" } },
        { "in development", [] (CatalogFilter& f) { f.bCheckDevelopment = f.bInDevelopment = true; }, { "3" } },
        { "in beta", [] (CatalogFilter& f) { f.bCheckBeta = f.bInBeta = true; }, { "1" } },
        { "awaiting approval", [] (CatalogFilter& f) { f.bCheckApproval = f.bApprovalNeeded = true; }, { "3" } },
        { "not awaiting approval", [] (CatalogFilter& f) { f.bCheckApproval = true; }, { "1", "2", "4", "5" } },
        { "only in bundles", [] (CatalogFilter& f) { f.bCheckNotSoldIndividually = f.bNotSoldIndividually = true; }, { "2" } },
    };
    AddProducts ({ owned, cheap, rated, exact, empty });
    for (auto& c : cases)
    {
        CatalogFilter filter;
        c.set (filter);
        juce::Array<CatalogProduct> out;
        // The leftover entry shows that GetProducts replaces the contents of the array: "old" must
        // be missing from the result and from the returned count.
        out.add (Product ("old"));
        EXPECT_EQ (catalog->GetProducts (out, &filter), c.passing.size()) << c.what;
        EXPECT_EQ (IdsOf (out), c.passing) << c.what;
    }
    juce::Array<CatalogProduct> all;
    EXPECT_EQ (catalog->GetProducts (all, nullptr), 5);
}

// All words of a search must be found within one and the same text of a product, as parts of words
// and regardless of case. Product 2 has "Filter" as its name and "Delay" as its category, so
// "filter delay" misses it.
TEST_F (CatalogQueriesTest, SearchWordsAndSortedInserts)
{
    auto a = Product ("1", "Space Delay"), b = Product ("2", "Filter"), c = Product ("3", "Reverb");
    b.category = "Delay";
    c.keywords = { "tape", "Space\tEcho" };
    c.metaTags = "my favourite";
    AddProducts ({ a, b, c });

    struct Case { const char* text; juce::StringArray ids; };
    // "ELA" is found inside "Delay", once in a name and once in a category. Text made only of
    // spaces contains no word and so restricts nothing, just like empty text.
    const Case cases[] = {
        { "space delay", { "1" } },
        { "filter delay", {} },          // the two words in different texts
        { "ELA", { "1", "2" } },
        { "   ", { "1", "2", "3" } },
        { "", { "1", "2", "3" } },
        { "space\techo", { "3" } },      // a tab does not split
        { "echo\t", { "3" } },           // but is trimmed from a word's ends
        { "favour", { "3" } },
    };
    // The search over the catalog and the filter over a list already held must give the same
    // answer, so each case runs through both. Sort kind 16 lies past the last kind and leaves the
    // matches in catalog order.
    for (auto& item : cases)
    {
        juce::Array<CatalogProduct> out;
        catalog->SearchProducts (out, 16, nullptr, item.text);
        EXPECT_EQ (IdsOf (out), item.ids) << item.text;
        juce::Array<CatalogProduct> held;
        catalog->GetProducts (held, nullptr);
        FilterProductsBySearch (held, item.text);
        EXPECT_EQ (IdsOf (held), item.ids) << item.text;
    }

    juce::Array<CatalogProduct> out;
    // The array is used again without being cleared: the second search returns three ids, not six,
    // because the results replace the old contents. A sort kind of -1 keeps catalog order, as 16
    // does.
    catalog->SearchProducts (out, SortNameAscending, nullptr, "");
    EXPECT_EQ (IdsOf (out), juce::StringArray ({ "2", "3", "1" }));
    catalog->SearchProducts (out, -1, nullptr, "");
    EXPECT_EQ (IdsOf (out), juce::StringArray ({ "1", "2", "3" }));
}

// The three names differ only in case and are therefore equal as sort keys. The third product
// lands between the first two, so the expected order is neither that of the catalog nor its
// reverse. Replacing the sorted insert with a stable sort would give 1, 2, 3 and fail here.
TEST_F (CatalogQueriesTest, EqualKeysLandAsTheSortedInsertPutsThem)
{
    AddProducts ({ Product ("1", "Same"), Product ("2", "same"), Product ("3", "SAME") });
    juce::Array<CatalogProduct> out;
    catalog->SearchProducts (out, SortNameAscending, nullptr, {});
    EXPECT_EQ (IdsOf (out), juce::StringArray ({ "1", "3", "2" })) << "P, R, Q";
}

// For every key p lies between the other two, so each expected row is either 3, 1, 2 or 2, 1, 3.
// Capitals are mixed in on purpose: the names b, C, a must sort as a, b, C, whereas a comparison
// that counts case would put C first.
TEST_F (CatalogQueriesTest, SortKinds)
{
    auto p = Product ("1", "b"), q = Product ("2", "C"), r = Product ("3", "a");
    p.priceInUSCents = 5; q.priceInUSCents = 1; r.priceInUSCents = 9;
    p.ratings = 2; q.ratings = 3; r.ratings = 1;
    p.productType = "presets"; q.productType = "Modules"; r.productType = "zeta";
    p.category = "x"; q.category = "Y"; r.category = "w";
    p.acquiredDate = juce::Time (20); q.acquiredDate = juce::Time (30); r.acquiredDate = juce::Time (10);
    p.manufacturer = "m"; q.manufacturer = "L"; r.manufacturer = "n";
    p.metaTags = "t2"; q.metaTags = "T3"; r.metaTags = "t1";
    const juce::Array<CatalogProduct> list { p, q, r };

    // One row for each pair of sort kinds, picked by kind / 2. The even kind of a pair expects the
    // row as written and the odd kind expects it reversed: kind 3 takes row 1, which is 2, 1, 3,
    // and expects 3, 1, 2. Eight rows cover kinds 0 to 15, so a new pair of kinds needs a row
    // here.
    const juce::StringArray ascending[] = {
        { "3", "1", "2" }, { "2", "1", "3" }, { "3", "1", "2" }, { "2", "1", "3" },
        { "3", "1", "2" }, { "2", "1", "3" }, { "2", "1", "3" }, { "3", "1", "2" },
    };
    for (int kind = 0; kind < numCatalogSortTypes; ++kind)
    {
        // The sort works in place, so each kind starts from its own copy in the order 1, 2, 3.
        auto sorted = list;
        SortProductList (sorted, kind);
        auto expected = ascending[kind / 2];
        // Reversing the row is a valid expectation because no two products share a key; equal keys
        // need not swap places when the direction changes.
        if (kind % 2 == 1)
        {
            juce::StringArray reversed;
            for (int i = expected.size(); --i >= 0;)
                reversed.add (expected[i]);
            expected = reversed;
        }
        EXPECT_EQ (IdsOf (sorted), expected) << "kind " << kind;
    }
    auto unchanged = list;
    SortProductList (unchanged, 16);
    EXPECT_EQ (IdsOf (unchanged), juce::StringArray ({ "1", "2", "3" }));
}

TEST_F (CatalogQueriesTest, LookUps)
{
    CatalogProduct sought;
    sought.name = "mine";
    // A failed look-up still writes the id it was asked for into the record and leaves the other
    // fields as they were.
    EXPECT_EQ (catalog->FindProductByID ("9", sought), -1);
    EXPECT_EQ (sought.productID, "9");
    EXPECT_EQ (sought.name, "mine");

    // Added out of order on purpose. The catalog orders numeric ids by value, giving 9, 10, 100,
    // while a plain text comparison would put 9 last; "ab" follows the numbers.
    auto x = Product ("100"), y = Product ("9"), z = Product ("10"), w = Product ("ab");
    x.modulePackageName = "pkg";
    y.modulePackageName = "pkg";
    y.fullyQualifiedPackage = "pkg/Nine";
    AddProducts ({ x, y, z, w });
    juce::Array<CatalogProduct> all;
    catalog->GetProducts (all, nullptr);
    EXPECT_EQ (IdsOf (all), juce::StringArray ({ "9", "10", "100", "ab" }));
    // "AB" comes last in the loop so that the record left in sought is that of "ab". Look-up by id
    // ignores case and overwrites the requested spelling with the stored one.
    for (auto* id : { "9", "10", "100", "AB" })
        EXPECT_GE (catalog->FindProductByID (id, sought), 0) << id;
    EXPECT_EQ (sought.productID, "ab") << "the id as the list stores it";
    // Two products share this package. The first in catalog order answers, which is 9 at index 0,
    // although 100 was listed first when they were added.
    EXPECT_EQ (catalog->FindProductByPackage ("pkg", sought), 0);
    EXPECT_EQ (sought.productID, "9");
    EXPECT_EQ (catalog->FindProductByFullyQualifiedPackage ("pkg/Nine", sought), 0);
    EXPECT_EQ (catalog->FindProductByFullyQualifiedPackage ("pkg/nine", sought), -1);
}

TEST_F (CatalogQueriesTest, BundleContentsAndHolders)
{
    auto bundle = [] (const char* id, juce::StringArray contents)
    {
        auto b = Product (id, juce::String ("Bundle ") + id, "bundles");
        b.relatedProducts = contents;
        return b;
    };
    // A holds an unknown id and another bundle, and C holds nothing but B. Product 1 is therefore
    // in A directly and once more through B.
    auto a = bundle ("A", { "1", "404", "2", "B" }), b = bundle ("B", { "3", "1" }), c = bundle ("C", { "B" });
    // A pack that lists products is no bundle.
    auto pack = Product ("P", "Pack", "presets");
    pack.relatedProducts = { "1", "3" };
    AddProducts ({ Product ("1"), Product ("2"), Product ("3"), a, b, c, pack });

    juce::Array<CatalogProduct> contents;
    // With nested bundles expanded, 1 is taken, 404 is skipped, 2 is taken, and B is replaced by
    // its contents 3 and 1. Product 1 appears twice because repeats are kept. Without expansion, B
    // itself stands in the list.
    EXPECT_TRUE (catalog->GetBundleContents ("A", contents, true));
    EXPECT_EQ (IdsOf (contents), juce::StringArray ({ "1", "2", "3", "1" }));
    contents.clear();
    catalog->GetBundleContents ("A", contents, false);
    EXPECT_EQ (IdsOf (contents), juce::StringArray ({ "1", "2", "B" }));
    contents.clear();
    EXPECT_FALSE (catalog->GetBundleContents ("none", contents, true));

    juce::Array<CatalogProduct> holders;
    // Only bundles that list the product themselves are reported: C reaches product 1 through B
    // and is missing, and the pack is missing because of its type.
    catalog->GetBundlesContainingProduct ("1", holders, false);
    EXPECT_EQ (IdsOf (holders), juce::StringArray ({ "A", "B" }));
    holders.clear();
    catalog->GetBundlesContainingProduct ("B", holders, false);
    EXPECT_EQ (IdsOf (holders), juce::StringArray ({ "A", "C" }));

    // B only inside other bundles: reported through the first that holds it.
    b.not_sold_individually = true;
    catalog->UpdateProduct (b, false);
    holders.clear();
    catalog->GetBundlesContainingProduct ("3", holders, false);
    EXPECT_EQ (IdsOf (holders), juce::StringArray ({ "A" })) << "the first of A and C only";
    // Both bundles around B are now owned, so neither can stand in for it and the search for
    // product 3 finds nothing with either value of the last argument.
    a.bOwnedByUser = true;
    c.bOwnedByUser = true;
    catalog->UpdateProduct (a, false);
    catalog->UpdateProduct (c, false);
    holders.clear();
    EXPECT_FALSE (catalog->GetBundlesContainingProduct ("3", holders, true));
    holders.clear();
    EXPECT_FALSE (catalog->GetBundlesContainingProduct ("3", holders, false))
        << "the bundles around one sold only inside others are never owned ones";
    c.bOwnedByUser = false;
    catalog->UpdateProduct (c, false);
    // Ownership is taken back first, so that being hidden is the one reason left for A to be
    // passed over. Product 2 is listed in no other bundle.
    a.bOwnedByUser = false;
    a.bHideProduct = true;
    catalog->UpdateProduct (a, false);
    holders.clear();
    EXPECT_FALSE (catalog->GetBundlesContainingProduct ("2", holders, false)) << "only a hidden bundle holds it";
}

// A holds B, B holds C, and C holds both A and itself. Expanding A takes 1, enters B and then C,
// skips A and C because they are already being expanded, takes 3, and returns to B for 2. That
// gives 1, 3, 2; without the check for bundles already entered, the expansion would not end.
TEST_F (CatalogQueriesTest, BundleCyclesEnd)
{
    auto a = Product ("A", "A", "bundles"), b = Product ("B", "B", "bundles"), c = Product ("C", "C", "bundles");
    a.relatedProducts = { "1", "B" };
    b.relatedProducts = { "C", "2" };
    c.relatedProducts = { "A", "C", "3" };
    // As none of the bundles is sold on its own, the search for a holder of 3 moves outward from C
    // and comes back round the ring without meeting one it may report.
    for (auto* bundle : { &a, &b, &c })
        bundle->not_sold_individually = true;
    AddProducts ({ Product ("1"), Product ("2"), Product ("3"), a, b, c });

    juce::Array<CatalogProduct> contents;
    catalog->GetBundleContents ("A", contents, true);
    EXPECT_EQ (IdsOf (contents), juce::StringArray ({ "1", "3", "2" }));
    juce::Array<CatalogProduct> holders;
    EXPECT_FALSE (catalog->GetBundlesContainingProduct ("3", holders, false))
        << "a ring of bundles sold only inside each other";
}

// A look-up by id answers as the ordered search over the catalog does, while
// products come and go and ids that differ in case or leading zeros (equal
// in catalog order) stand beside each other.
TEST_F (CatalogQueriesTest, LookUpByIdAnswersAsTheOrderedSearch)
{
    // Each id in the second list equals one in the first by catalog order: "01" and "1", "B7" and
    // "b7", "D020" and "d20". Change the two lists together, and the pairs in the stored catalog
    // below with them.
    const juce::StringArray unique { "1", "2", "10", "9", "100", "b7", "c", "d20", "x", "y3" };
    const juce::StringArray alike { "01", "B7", "C", "D020", "X" };
    // The fixed seed repeats the same sequence of steps in each run, so a failure reported with
    // its step number can be reproduced.
    juce::Random random (20261230);
    juce::StringArray ids;
    // 7 and 1000 have no common factor, so the 400 ids are all different and scattered over 0 to
    // 999. Some coincide with ids of the first list: i = 143 gives 1001 % 1000 = 1.
    for (int i = 0; i < 400; ++i)
        ids.add (juce::String (i * 7 % 1000));

    // Only a stored catalog brings two equal ids in (a listing's merge finds
    // the one there and replaces it): from time to time the catalog is
    // stored with several such pairs added and read back.
    auto readBackWithEqualPairs = [&]
    {
        juce::Array<CatalogProduct> current;
        catalog->GetProducts (current, nullptr);
        juce::ValueTree tree ("catalog"), data ("data");
        juce::StringArray stored;
        for (const auto& product : current)
            stored.add (product.productID);
        // The ids already in the catalog are written first and the pairs after them, so the file
        // is out of order and can name an id more than once. ReadCatalog has to bring that into
        // catalog order itself.
        stored.addArray (juce::StringArray { "01", "1", "B7", "b7", "C", "c", "D020", "d20", "x", "X" });
        for (const auto& id : stored)
            data.appendChild (juce::ValueTree ("p").setProperty ("productID", id, nullptr), nullptr);
        tree.appendChild (data, nullptr);
        const auto file = UserFamilyFolder().getChildFile ("Cache").getChildFile ("OmbrixCatalog.db");
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        juce::MemoryOutputStream bytes;
        tree.writeToStream (bytes);
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getDataSize()));
        ASSERT_TRUE (catalog->ReadCatalog());
    };
    // Comparing neighbours is enough, because equal ids stand next to each other in a list kept in
    // catalog order. A list with fewer than two products gives false.
    auto equalIdsSideBySide = [] (const juce::Array<CatalogProduct>& list)
    {
        for (int i = 1; i < list.size(); ++i)
            if (CompareCatalogOrder (list.getReference (i - 1).productID, list.getReference (i).productID) == 0)
                return true;
        return false;
    };
    int stepsWithEqualIds = 0;

    for (int step = 0; step < 600; ++step)
    {
        if (step % 50 == 0)
            readBackWithEqualPairs();
        // One draw picks both the id and the action. 0 to 5 take an id from the large list, 6 and
        // 7 from the first short list, 8 and 9 from the second. The draws 2, 5 and 8 remove and
        // the others add, so about three steps in ten are removals.
        const int what = random.nextInt (10);
        const auto id = what < 6 ? ids[random.nextInt (ids.size())]
                        : what < 8 ? unique[random.nextInt (unique.size())] : alike[random.nextInt (alike.size())];
        if (what % 3 == 2)
            catalog->RemoveProduct (id, false);
        else
            AddProducts ({ Product (id) });

        juce::Array<CatalogProduct> listed;
        catalog->GetProducts (listed, nullptr);
        stepsWithEqualIds += equalIdsSideBySide (listed) ? 1 : 0;
        // Four probes ask for ids of the first list, two for their look-alikes and six for ids of
        // the large list, which may or may not be present.
        for (int probe = 0; probe < 12; ++probe)
        {
            const auto asked = probe < 4 ? unique[random.nextInt (unique.size())]
                               : probe < 6 ? alike[random.nextInt (alike.size())] : ids[random.nextInt (ids.size())];
            CatalogProduct found;
            // The expected index comes from a search over the listed products, independent of how
            // the catalog finds an id. Comparing the index, not just success, matters where "01"
            // and "1" are neighbours: the look-up has to settle on the same one of the two.
            const auto expected = OrderedSearch (listed, asked);
            ASSERT_EQ (catalog->FindProductByID (asked, found), expected) << "step " << step << ", id " << asked;
            if (expected >= 0)
                EXPECT_EQ (found.productID, listed.getReference (expected).productID) << "step " << step;
        }
    }
    // Guards the test itself. If the equal pairs vanished too soon after being read back, the
    // comparison above would still pass without having met the difficult case, so more than half
    // of the 600 steps must have had such a pair.
    EXPECT_GT (stepsWithEqualIds, 300) << "the look-up was asked while equal ids stood side by side";
}
