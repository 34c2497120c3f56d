// The cache file: its layout, reading it back, machine-level copies and the
// failures that must not lose it.
#include "CatalogFixture.h"
#include "platform/ValueTreeReader.h"

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    juce::ValueTree ReadTree (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return ValueTreeReader::Read (bytes);
    }

    void WriteTree (const juce::File& file, const juce::ValueTree& tree)
    {
        file.getParentDirectory().createDirectory();
        juce::FileOutputStream out (file);
        out.setPosition (0);
        out.truncate();
        tree.writeToStream (out);
    }

    // Runs the body in a child process and answers its exit code (-1 when it
    // died on a signal).
    int RunInChild (const std::function<int()>& body)
    {
        const auto pid = ::fork();
        if (pid == 0)
            ::_exit (body());
        int status = 0;
        ::waitpid (pid, &status, 0);
        return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    }
}

class CatalogCacheTest : public CatalogFixture
{
protected:
    CatalogProduct Full (const juce::String& id)
    {
        auto p = Product (id, "Name " + id);
        p.description = "desc";
        p.marketing_price = "$20";
        p.base_price = "$10";
        p.manufacturer = "Maker";
        p.priceInUSCents = 1000;
        p.localizedDisplayPrice = "$10";
        p.ratings = 4.25f;
        p.num_reviews = 3;
        p.bOwnedByUser = true;
        p.bIsInBeta = true;
        p.revisionNumber = 2;
        p.compatibleBuild = 3;
        p.revisionNumberOnServer = 4;
        p.category = "Filters";
        p.serverCategory = "Filters";
        p.modulePackageName = "com.maker";
        p.fullyQualifiedPackage = "com/maker/Mod" + id;
        p.url = "https://site/p";
        p.help_url = "https://site/h";
        p.relatedProducts = { "1", "", "2" };
        p.keywords = { "k1", "k2" };
        p.imageID = "77";
        p.sounds = { "s" };
        p.placeholder_id = "78";
        p.manufacturerID = 5;
        p.isNewProduct = true;
        p.release_build = "1.0.0";
        p.downloadURL = "https://site/d";
        p.downloadDate = juce::Time (1600000000123);
        p.is_upgrade = true;
        p.is_on_sale = true;
        p.sale_name = "Sale";
        p.sale_end_date = juce::Time (1700000000456);
        p.acquiredDate = juce::Time (1500000000789);
        return p;
    }
};

TEST_F (CatalogCacheTest, LayoutAndRoundTrip)
{
    // A new catalog belongs to the family "Ombrix" until it is told its own.
    for (auto* folder : { "Ombrix/Cache/Images", "Ombrix/Cache/Sounds", "Ombrix/Modules" })
        EXPECT_TRUE (userData.getChildFile (folder).isDirectory()) << folder;
    auto owned = Full ("10"), other = Full ("9");
    other.bOwnedByUser = false;
    AddProducts ({ owned, other });
    catalog->SetCatalogEmail ("a@b.c");
    ASSERT_TRUE (catalog->WriteCatalog());

    const auto tree = ReadTree (UserCacheFile());
    ASSERT_TRUE (tree.hasType ("catalog"));
    EXPECT_EQ (tree["catalog_email"].toString(), "a@b.c");
    EXPECT_TRUE (tree.hasProperty ("catalog_update_date"));
    const auto data = tree.getChildWithName ("data");
    ASSERT_EQ (data.getNumChildren(), 2);
    EXPECT_TRUE (data.getChild (0).hasType ("i0"));
    EXPECT_EQ (data.getChild (0)["productID"].toString(), "9");
    EXPECT_TRUE (data.getChild (1).hasType ("i1"));

    const char* keys[] = { "productID", "name", "productType", "description", "marketing_price", "base_price",
        "manufacturer", "priceInUSCents", "localizedDisplayPrice", "ratings", "num_reviews", "bOwnedByUser",
        "bIsUnderDevelopment", "bIsInBeta", "bNeedsApproval", "revisionNumber", "compatibleBuild",
        "revisionNumberOnServer", "localProduct", "not_sold_individually", "category", "serverCategory",
        "modulePackageName", "fullyQualifiedPackage", "url", "help_url", "filePath", "relatedProducts", "keywords",
        "imageID", "sounds", "placeholder_id", "manufacturerID", "isNewProduct", "release_build", "bHideProduct",
        "downloadURL", "downloadDate", "is_upgrade", "is_on_sale", "sale_name", "sale_end_date", "acquiredDate" };
    const auto ownedRecord = data.getChild (1);
    ASSERT_EQ (ownedRecord.getNumProperties(), 43);
    for (int i = 0; i < 43; ++i)
        EXPECT_EQ (ownedRecord.getPropertyName (i).toString(), keys[i]);
    EXPECT_TRUE (ownedRecord["ratings"].isDouble());
    EXPECT_TRUE (ownedRecord["priceInUSCents"].isInt());
    EXPECT_TRUE (ownedRecord["bOwnedByUser"].isBool());
    EXPECT_EQ (ownedRecord["relatedProducts"].toString(), "1,,2");
    EXPECT_TRUE (ownedRecord["acquiredDate"].toString().containsChar (':')) << "with dividers";
    EXPECT_FALSE (ownedRecord["downloadDate"].toString().containsChar (':')) << "without dividers";
    EXPECT_EQ (data.getChild (0).getNumProperties(), 42) << "no acquiredDate for a product not owned";

    auto again = std::make_unique<Catalog>();
    again->InitFolders ("Ombrix Trellane");
    ASSERT_TRUE (again->ReadCatalog());
    EXPECT_EQ (again->GetCatalogEmail(), "a@b.c");
    CatalogProduct back;
    ASSERT_EQ (again->FindProductByID ("10", back), 1);
    EXPECT_EQ (Catalog::MakeCacheRecord (back, 1).toXmlString(), ownedRecord.toXmlString()) << "read back equal";
    EXPECT_EQ (back.acquiredDate.toMilliseconds(), 1500000000789);
    EXPECT_EQ (back.sale_end_date.toMilliseconds(), 1700000000456);
    EXPECT_EQ (back.relatedProducts, juce::StringArray ({ "1", "", "2" }));
    ASSERT_EQ (again->FindProductByID ("9", back), 0);
    EXPECT_EQ (back.acquiredDate.toMilliseconds(), 0);
    EXPECT_EQ (again->GetCategories(), juce::StringArray ({ "Filters" }));
}

TEST_F (CatalogCacheTest, ReaderEdgeCases)
{
    const auto existing = root.getChildFile ("there.module");
    existing.create();
    juce::ValueTree tree ("catalog");
    juce::ValueTree data ("data");
    auto record = [] (const char* id) { juce::ValueTree r ("anything"); r.setProperty ("productID", id, nullptr); return r; };
    data.appendChild (record ("5").setProperty ("filePath", root.getChildFile ("deleted.module").getFullPathName(), nullptr)
                                   .setProperty ("relatedProducts", "", nullptr), nullptr);
    data.appendChild (record ("5").setProperty ("filePath", existing.getFullPathName(), nullptr)
                                   .setProperty ("keywords", "1,,2", nullptr)
                                   .setProperty ("acquiredDate", "garbage", nullptr)
                                   .setProperty ("customCategory", "Mine", nullptr)
                                   .setProperty ("bIsFavorite", true, nullptr), nullptr);
    data.appendChild (record ("1").setProperty ("category", "Bundles", nullptr)
                                   .setProperty ("modulePackageName", "com.fav", nullptr)
                                   .setProperty ("downloadDate", "2020-01-02T03:04:05.006Z", nullptr), nullptr);
    // Categories come back in natural order; a local product's stays its own.
    data.appendChild (record ("6").setProperty ("category", "Filters 10", nullptr)
                                   .setProperty ("modulePackageName", "com.tag", nullptr)
                                   .setProperty ("metaTags", "old tags", nullptr), nullptr);
    data.appendChild (record ("7").setProperty ("category", "filters 9", nullptr), nullptr);
    data.appendChild (record ("8").setProperty ("category", "Mine", nullptr).setProperty ("localProduct", true, nullptr), nullptr);
    tree.appendChild (data, nullptr);
    tree.setProperty ("catalog_update_date", "2024-05-06 07:08:09", nullptr);
    WriteTree (UserCacheFile(), tree);
    // The favourites and custom tags files apply to what was read.
    SettingsFile ("favorites.txt").getParentDirectory().createDirectory();
    SettingsFile ("favorites.txt").replaceWithText ("com.fav");
    SettingsFile ("customtags.xml").replaceWithText (R"(<customs><t0 package="com.tag" customCategory="Picked" tag="new tags"/></customs>)");

    ASSERT_TRUE (catalog->ReadCatalog());
    EXPECT_EQ (catalog->GetCatalogUpdateDate(), "2024-05-06 07:08:09");
    juce::Array<CatalogProduct> all;
    ASSERT_EQ (catalog->GetProducts (all, nullptr), 6) << "duplicate ids are both kept";
    EXPECT_TRUE (all[0].bIsFavorite) << "from favorites.txt";
    EXPECT_EQ (all[3].customCategory, "Picked") << "from customtags.xml";
    EXPECT_EQ (all[3].metaTags, "new tags");
    EXPECT_EQ (catalog->GetCategories(), juce::StringArray ({ "filters 9", "Filters 10" }));
    SettingsFile ("customtags.xml").deleteFile();
    ASSERT_TRUE (catalog->ReadCatalog());
    catalog->GetProducts (all, nullptr);
    EXPECT_EQ (all[3].metaTags, "old tags") << "a key read though never written";
    EXPECT_EQ (all[0].productID, "1");
    EXPECT_EQ (all[0].ratings, 0.0f) << "a missing rating reads as 0";
    EXPECT_EQ (all[0].num_reviews, 0);
    EXPECT_EQ (all[0].downloadDate.toMilliseconds(), 1577934245006);
    EXPECT_TRUE (all[1].filePath.isEmpty()) << "the file is gone";
    EXPECT_TRUE (all[1].relatedProducts.isEmpty());
    EXPECT_EQ (all[2].filePath, existing.getFullPathName());
    EXPECT_EQ (all[2].keywords, juce::StringArray ({ "1", "", "2" }));
    EXPECT_EQ (all[2].acquiredDate.toMilliseconds(), 0);
    EXPECT_EQ (all[2].customCategory, "Mine");
    EXPECT_TRUE (all[2].bIsFavorite);
    Deliver();
    EXPECT_EQ (CountMessages ("partial_catalog_ready"), 2);
}

// A rating that is no finite number (a damaged or edited cache) would make
// the rating orders inconsistent, and a sort by an inconsistent order may read
// past the array: it reads as 0, as a missing one does.
TEST_F (CatalogCacheTest, RatingsThatAreNoFiniteNumberReadAsZero)
{
    juce::ValueTree tree ("catalog");
    juce::ValueTree data ("data");
    const double ratings[] = { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), 1.0e300, 3.5 };
    for (int i = 0; i < 5; ++i)
        data.appendChild (juce::ValueTree ("r").setProperty ("productID", juce::String (i + 1), nullptr)
                                               .setProperty ("ratings", ratings[i], nullptr), nullptr);
    data.appendChild (juce::ValueTree ("r").setProperty ("productID", "6", nullptr)
                                           .setProperty ("ratings", "nan", nullptr), nullptr);
    tree.appendChild (data, nullptr);
    WriteTree (UserCacheFile(), tree);

    ASSERT_TRUE (catalog->ReadCatalog());
    juce::Array<CatalogProduct> all;
    ASSERT_EQ (catalog->GetProducts (all, nullptr), 6);
    const float expected[] = { 0.0f, 0.0f, 0.0f, 0.0f, 3.5f, 0.0f };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (all[i].ratings, expected[i]) << "product " << all[i].productID;
}

TEST_F (CatalogCacheTest, DamagedOrBlockedCachesLeaveTheCatalogEmpty)
{
    AddProducts ({ Full ("1"), Full ("2") });
    ASSERT_TRUE (catalog->WriteCatalog());
    juce::MemoryBlock good;
    UserCacheFile().loadFileAsData (good);

    // A read that finds nothing leaves no trace of what was there before:
    // no category, maker or account of the records it dropped.
    ASSERT_TRUE (catalog->ReadCatalog());
    ASSERT_EQ (catalog->GetCategories(), juce::StringArray ({ "Filters" }));
    catalog->SetCatalogEmail ("someone@example.com");
    catalog->SetCacheReadBlocked (true);
    EXPECT_FALSE (catalog->ReadCatalog());
    EXPECT_EQ (catalog->GetNumProducts(), 0);
    EXPECT_TRUE (catalog->GetCategories().isEmpty());
    EXPECT_TRUE (catalog->GetManufacturers().isEmpty());
    EXPECT_EQ (catalog->GetCatalogEmail(), "");
    catalog->SetCacheReadBlocked (false);

    // Cut short, and a count far past the bytes that follow.
    auto cut = juce::MemoryBlock (good.getData(), good.getSize() / 2);
    auto huge = good;
    static_cast<uint8_t*> (huge.getData())[good.getSize() / 3] = 0x7f;
    for (auto* damaged : { &cut, &huge })
    {
        UserCacheFile().replaceWithData (damaged->getData(), damaged->getSize());
        catalog->ReadCatalog();
        EXPECT_LE (catalog->GetNumProducts(), 2);
    }
    Deliver();
    messages.clear();
    UserCacheFile().replaceWithData (cut.getData(), cut.getSize());
    EXPECT_FALSE (catalog->ReadCatalog());
    EXPECT_EQ (catalog->GetNumProducts(), 0);
    EXPECT_TRUE (log.Text().contains ("ERROR: Catalog::ReadCatalog() - cache "));
    Deliver();
    EXPECT_EQ (CountMessages ("partial_catalog_ready"), 0);

    UserCacheFile().replaceWithData (good.getData(), good.getSize());
    EXPECT_TRUE (catalog->ReadCatalog());
}

TEST_F (CatalogCacheTest, MachineLevelCopyAndMerge)
{
    MachineLoginFile().getParentDirectory().createDirectory();
    MachineLoginFile().create();
    // Only the modules folder moves to the shared data.
    catalog->InitFolders ("Ombrix Trellane");
    EXPECT_TRUE (catalog->GetModulesFolder().isAChildOf (commonData));
    EXPECT_TRUE (juce::File (catalog->GetCatalogFile (false)).isAChildOf (userData));
    EXPECT_TRUE (juce::File (catalog->GetSettingsFolder()).isAChildOf (userData));
    EXPECT_TRUE (catalog->GetImagesFolder().isAChildOf (userData));

    juce::ValueTree machine ("catalog");
    juce::ValueTree data ("data");
    auto shared = Full ("1");
    shared.name = "Shared name";
    shared.filePath = "";
    data.appendChild (Catalog::MakeCacheRecord (shared, 0), nullptr);
    auto added = Full ("3");
    added.manufacturer = "New Maker";
    added.category = "Delays";
    data.appendChild (Catalog::MakeCacheRecord (added, 1), nullptr);
    data.appendChild (Catalog::MakeCacheRecord (Product ("4", "A preset", "presets"), 2), nullptr);
    machine.appendChild (data, nullptr);
    const juce::File machineFile (catalog->GetCatalogFile (true));
    WriteTree (machineFile, machine);

    // No user cache: the machine's is copied and read, nothing merged.
    EXPECT_TRUE (catalog->ReadCatalog());
    EXPECT_TRUE (UserCacheFile().existsAsFile());
    EXPECT_EQ (catalog->GetNumProducts(), 3);
    EXPECT_FALSE (log.Text().contains ("MergeCatalogModules"));

    // With a user cache: its modules give way to the machine's.
    auto mine = Full ("1");
    mine.bIsFavorite = true;
    mine.customCategory = "Mine";
    mine.category = "Mine";
    mine.metaTags = "tags";
    auto dropped = Full ("2");
    catalog->Clear();
    AddProducts ({ mine, dropped, Product ("5", "Preset", "presets") });
    ASSERT_TRUE (catalog->WriteCatalog());
    catalog->MergeCatalogModules (machineFile);
    CatalogProduct p;
    ASSERT_GE (catalog->FindProductByID ("1", p), 0);
    EXPECT_EQ (p.name, "Shared name");
    EXPECT_TRUE (p.bIsFavorite);
    EXPECT_EQ (p.customCategory, "Mine");
    EXPECT_EQ (p.category, "Mine");
    EXPECT_EQ (p.metaTags, "tags");
    EXPECT_LT (catalog->FindProductByID ("2", p), 0);
    EXPECT_TRUE (log.Contains ("Machine level catalog no longer contains product: Name 2 so we are removing it."));
    EXPECT_GE (catalog->FindProductByID ("3", p), 0);
    EXPECT_TRUE (log.Contains ("Adding 'Name 3' to user database"));
    EXPECT_TRUE (catalog->GetManufacturers().contains ("New Maker"));
    EXPECT_TRUE (catalog->GetCategories().contains ("Delays"));
    EXPECT_LT (catalog->FindProductByID ("4", p), 0) << "only modules are merged";
    EXPECT_GE (catalog->FindProductByID ("5", p), 0);

    // Through the reader, and a machine catalog without modules empties the
    // user's modules.
    machine.getChildWithName ("data").removeAllChildren (nullptr);
    WriteTree (machineFile, machine);
    catalog->ReadCatalog();
    EXPECT_EQ (catalog->GetNumProducts(), 1);
    EXPECT_TRUE (log.Contains ("Catalog::MergeCatalogModules(" + machineFile.getFullPathName() + ") - exit"));
}

TEST_F (CatalogCacheTest, AFailedWriteKeepsTheOldCache)
{
    AddProducts ({ Full ("1") });
    ASSERT_TRUE (catalog->WriteCatalog());
    juce::MemoryBlock old;
    UserCacheFile().loadFileAsData (old);
    AddProducts ({ Full ("2") });

    // A read-only cache folder; the superuser is not held by permissions, so
    // the write runs in a child under an ordinary user id.
    const auto folder = UserCacheFile().getParentDirectory();
    ::chmod (folder.getFullPathName().toRawUTF8(), 0555);
    if (::geteuid() != 0)
    {
        EXPECT_FALSE (catalog->WriteCatalog());
    }
    else
    {
        for (auto f = folder; f != TestSupport::GetTestRoot().getParentDirectory(); f = f.getParentDirectory())
            if (f != folder)
                ::chmod (f.getFullPathName().toRawUTF8(), 0777);
        EXPECT_EQ (RunInChild ([this]
        {
            if (::setgid (65534) != 0 || ::setuid (65534) != 0)
                return 2;
            return catalog->WriteCatalog() ? 1 : 0;
        }), 0);
    }
    ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
    juce::MemoryBlock now;
    UserCacheFile().loadFileAsData (now);
    EXPECT_EQ (now, old);
    EXPECT_TRUE (catalog->ReadCatalog());
    EXPECT_EQ (catalog->GetNumProducts(), 1);
}

// A cache of this user that lost its write permission is made writable and
// read; one the user cannot make writable is skipped. The superuser is not
// held by permissions, so the reads run in a child under an ordinary user id.
TEST_F (CatalogCacheTest, AReadOnlyCacheIsReadWhenItCanBeMadeWritable)
{
    AddProducts ({ Full ("1") });
    ASSERT_TRUE (catalog->WriteCatalog());
    const auto path = UserCacheFile().getFullPathName();
    const uid_t ordinary = ::geteuid() == 0 ? 65534 : ::geteuid();
    if (::geteuid() == 0)
        for (auto f = UserCacheFile().getParentDirectory(); f != TestSupport::GetTestRoot().getParentDirectory();
             f = f.getParentDirectory())
            ::chmod (f.getFullPathName().toRawUTF8(), 0777);
    auto readAs = [&] (uid_t owner)
    {
        if (::geteuid() == 0)
            EXPECT_EQ (::chown (path.toRawUTF8(), owner, owner), 0);
        ::chmod (path.toRawUTF8(), 0444);
        return RunInChild ([this, ordinary]
        {
            if (::geteuid() == 0 && (::setgid (ordinary) != 0 || ::setuid (ordinary) != 0))
                return 2;
            return catalog->ReadCatalog() ? 1 : 0;
        });
    };
    EXPECT_EQ (readAs (ordinary), 1) << "its own file: made writable and read";
    struct stat status {};
    ASSERT_EQ (::stat (path.toRawUTF8(), &status), 0);
    EXPECT_NE (status.st_mode & S_IWUSR, 0u);
    if (::geteuid() == 0)
        EXPECT_EQ (readAs (0), 0) << "another's file stays read-only and is skipped";
    ::chown (path.toRawUTF8(), ::geteuid(), ::getegid());
    ::chmod (path.toRawUTF8(), 0644);
}

TEST_F (CatalogCacheTest, AWriteKilledHalfWayLeavesAWholeFile)
{
    juce::Array<CatalogProduct> many;
    for (int i = 0; i < 3000; ++i)
        AddProducts ({ Full (juce::String (i)) });
    ASSERT_TRUE (catalog->WriteCatalog());
    juce::MemoryBlock old;
    UserCacheFile().loadFileAsData (old);
    catalog->SetCatalogEmail ("new@b.c");

    for (int round = 0; round < 4; ++round)
    {
        const auto pid = ::fork();
        if (pid == 0)
        {
            for (;;)
                catalog->WriteCatalog();
        }
        ::usleep ((useconds_t) (2000 + round * 7000));
        ::kill (pid, SIGKILL);
        ::waitpid (pid, nullptr, 0);
        const auto tree = ReadTree (UserCacheFile());
        ASSERT_TRUE (tree.isValid());
        EXPECT_EQ (tree.getChildWithName ("data").getNumChildren(), 3000);
    }
}

// The shut-down write: only a catalog that completed both listings in this
// run, with the engine up when it was loaded, writes its records back.
TEST_F (CatalogCacheTest, ShutDownWritesOnlyAfterACompleteRefreshWithTheEngineUp)
{
    for (bool engineRunning : { false, true })
        for (bool libraryComplete : { false, true })
        {
            {
                Catalog shuttingDown;
                shuttingDown.InitFolders ("Ombrix Trellane");
                shuttingDown.LoadCatalog (engineRunning);
                shuttingDown.UpdateCatalog (Json (R"({"data": [{"id": "1", "type": "modules"}]})"), 0, true);
                shuttingDown.UpdateCatalog (Json (R"({"timestamp": "t", "data": [{"id": "1"}]})"), 1, libraryComplete);
                UserCacheFile().deleteFile();
            }
            EXPECT_EQ (UserCacheFile().existsAsFile(), engineRunning && libraryComplete)
                << "engine " << engineRunning << ", library complete " << libraryComplete;
            if (UserCacheFile().existsAsFile())
                EXPECT_EQ (ReadTree (UserCacheFile())["catalog_update_date"].toString(), "t");
        }
}

TEST_F (CatalogCacheTest, DeleteCacheKeepsTheRecordsAndStaysInsideItsFolder)
{
    AddProducts ({ Full ("1") });
    catalog->UpdateCatalog (Json (R"({"data": [{"id": "1"}]})"), 0, true);
    catalog->UpdateCatalog (Json (R"({"timestamp": "t1", "data": [{"id": "1"}]})"), 1, true);
    EXPECT_EQ (catalog->GetCatalogUpdateDate(), "t1");
    const auto image = catalog->GetImagesFolder().getChildFile ("5.png");
    image.create();
    const auto beside = UserFamilyFolder().getChildFile ("Settings/favorites.txt");
    beside.create();

    catalog->DeleteCache();
    EXPECT_FALSE (image.exists());
    EXPECT_TRUE (beside.exists());
    EXPECT_FALSE (catalog->IsCatalogComplete() || catalog->IsLibraryComplete());
    EXPECT_EQ (catalog->GetNumProducts(), 1);
    const auto tree = ReadTree (UserCacheFile());
    EXPECT_EQ (tree["catalog_update_date"].toString(), "");
    EXPECT_EQ (tree.getChildWithName ("data").getNumChildren(), 1);

    // A family that names no folder of its own inside the application data:
    // nothing is deleted anywhere.
    for (auto* family : { "", " ", "..", "../x", "." })
    {
        const auto sentinels = { userData.getChildFile ("Cache/keep"), root.getChildFile ("Cache/keep"),
                                 root.getChildFile ("x/Cache/keep") };
        for (auto& sentinel : sentinels)
            sentinel.create();
        catalog->InitFolders (family);
        catalog->DeleteCache();
        for (auto& sentinel : sentinels)
            EXPECT_TRUE (sentinel.existsAsFile()) << "'" << family << "' " << sentinel.getFullPathName();
    }
    EXPECT_TRUE (log.Text().contains ("nothing deleted"));
}

// A cache may hold ids that are equal in catalog order ("7" and "07", "x"
// and "X"): the look-up by id then answers as the ordered search does.
TEST_F (CatalogCacheTest, IdsEqualInCatalogOrderAreLookedUpAsTheOrderedSearchFindsThem)
{
    AddProducts ({ Product ("7"), Product ("x"), Product ("A1"), Product ("30") });
    ASSERT_TRUE (catalog->WriteCatalog());
    auto tree = ReadTree (UserCacheFile());
    auto data = tree.getChildWithName ("data");
    ASSERT_EQ (data.getNumChildren(), 4);
    for (auto [from, to] : { std::pair { "7", "07" }, { "x", "X" }, { "A1", "a1" } })
        for (int i = 0; i < 4; ++i)
            if (data.getChild (i)["productID"].toString() == from)
            {
                auto copy = data.getChild (i).createCopy();
                copy.setProperty ("productID", to, nullptr);
                data.appendChild (copy, nullptr);
            }
    WriteTree (UserCacheFile(), tree);

    auto again = std::make_unique<Catalog>();
    again->InitFolders ("Ombrix Trellane");
    ASSERT_TRUE (again->ReadCatalog());
    juce::Array<CatalogProduct> listed;
    ASSERT_EQ (again->GetProducts (listed, nullptr), 7);
    // Many times each, so that the catalog's own look-up is made and used.
    for (int round = 0; round < 20; ++round)
        for (auto* id : { "7", "07", "x", "X", "A1", "a1", "30", "31" })
        {
            CatalogProduct found;
            const auto expected = OrderedSearch (listed, id);
            ASSERT_EQ (again->FindProductByID (id, found), expected) << id;
            if (expected >= 0)
                EXPECT_EQ (found.productID, listed.getReference (expected).productID) << id;
        }
}
