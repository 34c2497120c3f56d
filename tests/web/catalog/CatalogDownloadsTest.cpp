/*
 * Tests how a catalog decides what to download, how it puts a downloaded file on disk and into its
 * record, and what it refuses. Each fixture test starts with an empty catalog in its own folder,
 * fills it with product records, and replaces the real download queue with one that just notes
 * requests. Decision tests compare those notes with the expected ids. Install tests feed bytes
 * straight into the catalog, then look at the files, the stored record and the captured log. The
 * revision and compatible build numbers drive most cases: a successful install raises the first to
 * the second, so an unchanged revision shows that a refused install left the record alone.
 */
#include "CatalogFixture.h"
#include "web/catalog/ProductArchive.h"
#include "support/TestZip.h"

namespace
{
    // The queue as the catalog sees it, recording what it is asked.
    struct TRecordingQueue : CatalogDownloadQueue
    {
        // A test fills waiting beforehand to make products look already queued; the other lists
        // are filled by the catalog's calls and read back afterwards. Queueing a product does not
        // add it to waiting, so a second request for the same id would show up as a second entry.
        juce::StringArray queued, waiting, images, sounds, prepared;
        bool IsProductQueuedForDownload (const juce::String& id) const override { return waiting.contains (id); }
        void AddProductForDownload (CatalogProduct p) override { queued.add (p.productID); }
        void AddProductsForDownload (const juce::Array<CatalogProduct>& list) override
        {
            for (auto& p : list)
                queued.add (p.productID);
        }
        void QueueImageDownload (const juce::String& id, const CatalogProduct&) override { images.add (id); }
        void QueueSoundDownload (const juce::String& id) override { sounds.add (id); }
        void PrepareModulesForCatalog (const juce::StringArray& ids) override
        {
            prepared = ids;
            // Keeps how many products had been queued when the prepare call came, which turns the
            // order of two different calls into a number a test can compare. It stays -1 if
            // prepare is never called.
            prepareAt = queued.size();
        }
        int prepareAt = -1;
    };
}

class CatalogDownloads : public CatalogFixture
{
protected:
    void SetUp() override
    {
        CatalogFixture::SetUp();
        // The catalog exists only after the base SetUp has run, so the queue has to be attached
        // here and not earlier.
        catalog->SetDownloadQueue (&queue);
    }

    void TearDown() override
    {
        // Reverse order of SetUp: the base TearDown destroys the catalog, so the queue must be
        // detached while there is still a catalog to detach it from.
        catalog->SetDownloadQueue (nullptr);
        CatalogFixture::TearDown();
    }

    // Builds an owned record from its two build numbers. With revision 1 and compatible 2 an
    // update is on offer, equal numbers mean up to date, and revision 0 stands for never
    // installed. The name becomes "Product " plus the id, which the expected log texts rely on.
    static CatalogProduct Owned (const juce::String& id, const juce::String& type, int revision, int compatible)
    {
        auto p = Product (id, {}, type);
        p.bOwnedByUser = true;
        p.revisionNumber = revision;
        p.compatibleBuild = compatible;
        return p;
    }

    static CatalogProduct Module (const juce::String& id, const juce::String& package, int revision, int compatible)
    {
        auto p = Owned (id, "modules", revision, compatible);
        p.fullyQualifiedPackage = package;
        return p;
    }

    bool Install (const juce::String& id, const juce::MemoryBlock& bytes, bool isZip, const juce::String& name = {})
    {
        // The false makes the stream read the caller's block in place instead of copying it, so
        // the block has to stay alive until the install call returns.
        juce::MemoryInputStream in (bytes, false);
        return catalog->InstallProductZip (id, in, isZip, name);
    }

    // The byte count leaves out the terminating zero, so the installed file holds exactly the text
    // and compares equal when read back.
    static juce::MemoryBlock Bytes (const juce::String& text) { return { text.toRawUTF8(), text.getNumBytesAsUTF8() }; }

    CatalogProduct Stored (const juce::String& id)
    {
        CatalogProduct p;
        // A fatal assertion cannot be used in a function that returns a value. For an unknown id
        // the test is marked as failed and goes on with a default record.
        EXPECT_GE (catalog->FindProductByID (id, p), 0);
        return p;
    }

    juce::File Modules() const { return UserFamilyFolder().getChildFile ("Modules"); }
    juce::File Downloads() const { return UserFamilyFolder().getChildFile ("Cache/Downloads"); }

    // Every file under the test's root, to show that nothing else was written.
    juce::StringArray FilesOutside (const juce::File& inside) const
    {
        // Lists files only, so an empty folder does not show up. Links are not followed, which
        // keeps the scan inside the test root, and the catalog's own database files are left out
        // because saving the catalog may change them. Sorting makes two scans comparable, as the
        // file system promises no order.
        juce::StringArray found;
        for (auto& f : root.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no))
            if (! f.isAChildOf (inside) && ! f.getFileName().startsWith ("OmbrixCatalog.db"))
                found.add (f.getFullPathName());
        found.sort (false);
        return found;
    }

    // One path per line in a single string, so a failed comparison prints the paths themselves.
    static juce::String Listed (const juce::StringArray& files) { return files.joinIntoString ("\n");
    }

    TRecordingQueue queue;
};

// Which products need a download, and the logged reason.
TEST_F (CatalogDownloads, NeedsToDownload)
{
    const auto existing = root.getChildFile ("installed.module");
    existing.replaceWithText ("x");
    // The two numbers are the revision and the compatible build. A null logged text means the call
    // must not write any log line.
    struct TCase { const char* type; int revision; int compatible; bool fileExists; bool missingOnly; bool needed; const char* logged; };
    // With equal builds, 3 and 3, the missing file is the reason; with 2 and 3 and the file
    // present, the version is. Setting missingOnly turns the 2 and 3 rows down even when the file
    // is gone. Revision 0 with compatible build 0 offers nothing to fetch, and the bundles and
    // cabinets rows are turned down although their file is missing.
    const TCase cases[] = {
        { "modules", 3, 3, true, false, false, nullptr },
        { "modules", 3, 3, false, false, true, " as file does not exist!" },
        { "modules", 2, 3, true, false, true, " needs to download for version reasons. Compat version on server = 3 cur revision = 2" },
        { "modules", 2, 3, true, true, false, nullptr },
        { "modules", 2, 3, false, true, false, nullptr },
        { "modules", 0, 0, false, false, false, nullptr },
        { "presets", 4, 4, false, false, true, " as file does not exist!" },
        { "bundles", 0, 5, false, false, false, nullptr },
        { "cabinets", 1, 1, false, false, false, nullptr },
    };
    for (auto& c : cases)
    {
        auto p = Owned ("n", c.type, c.revision, c.compatible);
        p.name = "Needs";
        p.filePath = c.fileExists ? existing.getFullPathName() : root.getChildFile ("gone").getFullPathName();
        const auto before = log.Lines().size();
        EXPECT_EQ (catalog->NeedsToDownload (p, c.missingOnly, true), c.needed)
            << c.type << " " << c.revision << "/" << c.compatible << " file " << c.fileExists << " missing-only " << c.missingOnly;
        if (c.logged != nullptr)
            EXPECT_TRUE (log.Text().contains (juce::String ("Catalog::NeedsToDownload() -> Needs") + c.logged));
        else
            EXPECT_EQ (log.Lines().size(), before);
    }
}

// Owned products that need a file are queued, others first, modules after
// the service was asked to prepare them in natural id order; a product
// already waiting is left alone; missing placeholders are queued.
TEST_F (CatalogDownloads, QueueNeededDownloadsPreparesModulesInOrder)
{
    auto pack = Owned ("pack", "presets", 1, 2);
    pack.placeholder_id = "ph1";
    auto notMine = Owned ("mine-not", "modules", 0, 3);
    notMine.bOwnedByUser = false;
    // The ids are added out of order and chosen so that natural and plain text order differ: by
    // text they would sort as 10, 100, 2, 9, by number as 2, 9, 10, 100. "busy" drops out because
    // it is already waiting, "mine-not" because it is not owned.
    AddProducts ({ Module ("100", "a/A", 0, 1), Module ("10", "a/B", 0, 1), Module ("9", "a/C", 0, 1),
                   Module ("2", "a/D", 0, 1), Module ("busy", "a/E", 0, 1), pack, notMine });
    queue.waiting.add ("busy");
    catalog->QueueNeededDownloads (false);
    EXPECT_EQ (queue.prepared, juce::StringArray ({ "2", "9", "10", "100" }));
    EXPECT_EQ (queue.queued, juce::StringArray ({ "pack", "2", "9", "10", "100" }));
    // Only "pack" may be in the queue when the modules are prepared, hence 1. A value of 5 would
    // mean prepare came after the modules, and 0 that it came before the pack.
    EXPECT_EQ (queue.prepareAt, 1) << "modules are queued after the prepare, other products before it";
    EXPECT_EQ (queue.images, juce::StringArray ({ "ph1" }));
}

// Installed products with another compatible build are updates; a product
// never installed is not.
TEST_F (CatalogDownloads, CountUpdatesAvailable)
{
    const auto file = root.getChildFile ("a.module");
    file.replaceWithText ("x");
    auto installed = Module ("old", "a/Old", 1, 2);
    installed.filePath = file.getFullPathName();
    auto current = Module ("cur", "a/Cur", 2, 2);
    current.filePath = file.getFullPathName();
    // Just the 1 to 2 product counts. "cur" already has build 2, and "never" has revision 0, so
    // its missing build is a first download and not an update.
    AddProducts ({ installed, current, Module ("never", "a/Never", 0, 2) });
    EXPECT_EQ (catalog->CountUpdatesAvailable(), 1);
}

// A module build is installed under its class path; the record changes,
// and the acquired date moves only with the build.
TEST_F (CatalogDownloads, ModuleInstallsUnderItsClassPath)
{
    AddProducts ({ Module ("f", "com/maker/Filter", 0, 5) });
    const auto zip = TestZip::Make ({ TestZip::File ("Filter.module", "build five") });
    ASSERT_TRUE (Install ("f", zip, true));
    // The target name comes from the package path with its slashes turned into dots, not from the
    // archive entry, which is called plain "Filter.module" here.
    const auto target = Modules().getChildFile ("com.maker.Filter.module");
    EXPECT_EQ (target.loadFileAsString(), "build five");
    auto p = Stored ("f");
    EXPECT_EQ (p.filePath, target.getFullPathName());
    EXPECT_EQ (p.revisionNumber, 5);
    EXPECT_GT (p.acquiredDate.toMilliseconds(), 0);
    EXPECT_TRUE (log.Text().contains ("Saved Product f build in file = 0. Compatible build = 5. Latest build on server= 0"));

    auto earlier = p;
    // Moves the date far back (months count from 0, so this is 1 January 2001). Without this, two
    // installs within the same millisecond would look like an unchanged date, and neither the kept
    // nor the moved date could be told apart.
    earlier.acquiredDate = juce::Time (2001, 0, 1, 0, 0);
    catalog->UpdateProduct (earlier, false);
    // With the zip flag off, the bytes are the module itself and are written as they are. The
    // record already has revision 5 and compatible build 5, so the file is replaced but the date
    // must stay.
    ASSERT_TRUE (Install ("f", Bytes ("same build again"), false));
    EXPECT_EQ (Stored ("f").acquiredDate, earlier.acquiredDate) << "the same build keeps the date";
    EXPECT_EQ (target.loadFileAsString(), "same build again");

    auto newer = Stored ("f");
    // Now the record offers build 6 while 5 is installed, so the next install counts as a new
    // build and the date moves along with the revision.
    newer.compatibleBuild = 6;
    catalog->UpdateProduct (newer, false);
    ASSERT_TRUE (Install ("f", Bytes ("build six"), false));
    EXPECT_GT (Stored ("f").acquiredDate, earlier.acquiredDate);
    EXPECT_EQ (Stored ("f").revisionNumber, 6);

    // The install is in the cache at once: the next start knows the build.
    Catalog nextStart;
    // A second catalog over the same folder stands in for a restart. It shares no memory with the
    // first, so whatever it finds after reading must have been written to disk by the installs
    // above.
    nextStart.InitFolders ("Ombrix Trellane");
    ASSERT_TRUE (nextStart.ReadCatalog());
    CatalogProduct stored;
    ASSERT_GE (nextStart.FindProductByID ("f", stored), 0);
    EXPECT_EQ (stored.revisionNumber, 6);
    EXPECT_EQ (stored.filePath, target.getFullPathName());
}

// Bad module archives leave the installed module and its record as they were.
TEST_F (CatalogDownloads, BadModuleArchiveKeepsTheOldModule)
{
    // Revision 4 with compatible build 5 makes a wrongly accepted archive visible: the record
    // would jump to 5.
    auto installed = Module ("f", "com/maker/Filter", 4, 5);
    const auto target = Modules().getChildFile ("com.maker.Filter.module");
    target.replaceWithText ("build four");
    installed.filePath = target.getFullPathName();
    AddProducts ({ installed });

    struct TCase { const char* what; juce::MemoryBlock bytes; const char* logged; };
    // In the entries written out in full, the third value marks a link and the fourth is the size
    // the entry claims, with -1 where the row makes no claim of its own. The "huge" row really
    // holds five bytes, so it has to be refused on its claim alone. Its 3000000000 is more than a
    // signed 32-bit number can hold, so the size must be kept in a wider type to be logged
    // correctly.
    const TCase cases[] = {
        { "two entries", TestZip::Make ({ TestZip::File ("a.module", "a"), TestZip::File ("b.module", "b") }),
          "Bad zip file for product Product f" },
        { "no archive", Bytes ("not a zip at all"), "Bad zip file for product Product f" },
        { "escaping entry", TestZip::Make ({ TestZip::File ("../../escaped.module", "x") }), "names a place outside its folder" },
        { "link", TestZip::Make ({ { "Filter.module", Bytes ("/etc/passwd"), true, -1 } }), "is a link" },
        { "huge", TestZip::Make ({ { "Filter.module", Bytes ("small"), false, 3000000000LL } }), "would unpack to 3000000000 bytes" },
    };
    for (auto& c : cases)
    {
        EXPECT_FALSE (Install ("f", c.bytes, true)) << c.what;
        EXPECT_TRUE (log.Text().contains (c.logged)) << c.what;
        EXPECT_EQ (target.loadFileAsString(), "build four") << c.what;
        const auto p = Stored ("f");
        EXPECT_EQ (p.revisionNumber, 4) << c.what;
        EXPECT_EQ (p.filePath, target.getFullPathName()) << c.what;
    }
    EXPECT_FALSE (root.getChildFile ("escaped.module").exists());
    // Two levels up from the Cache/Modules folder is the family folder, which is where
    // "../../escaped.module" would land if it were unpacked there.
    EXPECT_FALSE (UserFamilyFolder().getChildFile ("escaped.module").exists());
}

// Hostile ids, file names and archive entries of other products touch
// nothing outside their folder, and the previous install stays.
TEST_F (CatalogDownloads, HostileNamesStayInsideTheirFolders)
{
    auto kept = Owned ("kit", "expansions", 1, 2);
    Downloads().getChildFile ("kit").createDirectory();
    Downloads().getChildFile ("kit/old.txt").replaceWithText ("previous");
    kept.filePath = Downloads().getChildFile ("kit").getFullPathName();
    // The product with the id ".." really is in the catalog, so its row cannot be refused merely
    // because the id is unknown.
    AddProducts ({ kept, Owned ("..", "expansions", 0, 1) });
    // Taken after the setup is complete, so that any difference found at the end comes from the
    // installs.
    const auto before = FilesOutside (Downloads().getChildFile ("kit"));

    struct TCase { const char* what; const char* id; juce::MemoryBlock bytes; bool isZip; const char* name; };
    // "a/../../outside.txt" goes down one level and up two, so it ends outside although it starts
    // with a harmless folder. The link row puts a good entry first: the whole archive must be
    // refused, and fine.txt must not appear either. 2147483648 is one more than the largest signed
    // 32-bit number, so a size squeezed into 32 bits would turn negative and slip under an upper
    // limit.
    const TCase cases[] = {
        { "id ..", "..", Bytes ("x"), false, "" },
        { "file name ../x", "kit", Bytes ("x"), false, "../x" },
        { "entry ../", "kit", TestZip::Make ({ TestZip::File ("../outside.txt", "x") }), true, "" },
        { "absolute entry", "kit", TestZip::Make ({ TestZip::File ("/tmp/outside.txt", "x") }), true, "" },
        { "nested escape", "kit", TestZip::Make ({ TestZip::File ("a/../../outside.txt", "x") }), true, "" },
        { "link entry", "kit", TestZip::Make ({ TestZip::File ("fine.txt", "x"), { "link", Bytes ("/"), true, -1 } }), true, "" },
        { "declared 2 GB", "kit", TestZip::Make ({ { "big.bin", Bytes ("x"), false, 2147483648LL } }), true, "" },
    };
    for (auto& c : cases)
    {
        EXPECT_FALSE (Install (c.id, c.bytes, c.isZip, c.name)) << c.what;
        EXPECT_EQ (Downloads().getChildFile ("kit/old.txt").loadFileAsString(), "previous") << c.what;
        EXPECT_FALSE (Downloads().getChildFile ("kit/fine.txt").exists()) << c.what;
        EXPECT_EQ (Stored ("kit").revisionNumber, 1) << c.what;
    }
    EXPECT_EQ (Listed (FilesOutside (Downloads().getChildFile ("kit"))), Listed (before));
    EXPECT_EQ (CountMessages ("catalog_ready"), 0);

    // A good archive replaces the folder whole.
    ASSERT_TRUE (Install ("kit", TestZip::Make ({ TestZip::File ("sub/new.txt", "fresh") }), true));
    // The entry's own subfolder is kept below the product folder. old.txt must be gone because the
    // new content replaces the folder instead of being merged into it.
    EXPECT_EQ (Downloads().getChildFile ("kit/sub/new.txt").loadFileAsString(), "fresh");
    EXPECT_FALSE (Downloads().getChildFile ("kit/old.txt").exists());
    EXPECT_EQ (Stored ("kit").revisionNumber, 2);
}

// Archives that lie: entry names that are not UTF-8 are refused before they
// become a path, and an entry that holds more than it declares is stopped at
// its declared size (or the install limit) while it is written. Nothing is
// left behind in the unpack area or the downloads, and the log says why.
TEST_F (CatalogDownloads, LyingArchivesWriteNothingPastTheirLimitAndLeaveNothing)
{
    auto installed = Module ("f", "com/maker/Filter", 4, 5);
    const auto target = Modules().getChildFile ("com.maker.Filter.module");
    target.replaceWithText ("build four");
    installed.filePath = target.getFullPathName();
    AddProducts ({ installed, Owned ("kit", "expansions", 1, 2) });
    // 65536 bytes for an install, so that the tests can reach the limit with small archives. The
    // 200 KiB block below is over it by itself.
    catalog->SetMaxInstallBytes (64 * 1024);

    juce::MemoryBlock large (200 * 1024, true);
    // Puts the raw name in a separate field as a std::string, which carries bytes that are not
    // valid UTF-8 and zero bytes unchanged. The names with a zero byte need the s suffix: a plain
    // literal would be cut at the first zero when converted.
    auto named = [] (std::string raw) { return TestZip::TEntry { "", juce::MemoryBlock ("x", 1), false, -1, raw }; };
    using namespace std::string_literals;
    struct TCase { const char* what; const char* id; juce::MemoryBlock bytes; const char* logged; };
    // The bytes C0 AE are a two-byte spelling of a dot, which UTF-8 forbids; 80 is a continuation
    // byte with no lead, and E2 82 is a three-byte character without its last byte. In the last
    // row the claims add up to 61440 + 4096 = 65536, exactly the limit, so the sizes pass up front
    // and the refusal has to come while a.bin is being written.
    const TCase cases[] = {
        { "module: overlong name", "f", TestZip::Make ({ named ("Filter\xc0\xae.module") }), "an entry name is not valid text" },
        { "module: lead 0xFF", "f", TestZip::Make ({ named ("\xff\xfe.module") }), "an entry name is not valid text" },
        { "module: understated", "f", TestZip::Make ({ { "Filter.module", large, false, 1000 } }),
          "holds more than the 1000 bytes it declares" },
        { "other: lone continuation", "kit", TestZip::Make ({ TestZip::File ("fine.txt", "x"), named ("a\x80/b.txt") }),
          "an entry name is not valid text" },
        { "other: truncated sequence", "kit", TestZip::Make ({ named ("b.txt\xe2\x82") }), "an entry name is not valid text" },
        // The framework ends a name at its first NUL byte: these would be
        // installed as "Filter" and "Pads/Warm/a".
        { "module: NUL in the name", "f", TestZip::Make ({ named ("Filter\0.module"s) }), "an entry name is not valid text" },
        { "other: NUL in the name", "kit", TestZip::Make ({ TestZip::File ("fine.txt", "x"), named ("Pads/Warm/a\0b.module"s) }),
          "an entry name is not valid text" },
        { "other: NUL at the end", "kit", TestZip::Make ({ named ("a.txt\0"s) }), "an entry name is not valid text" },
        { "other: understated", "kit", TestZip::Make ({ TestZip::File ("fine.txt", "x"), { "big.bin", large, false, 1000 } }),
          "holds more than the 1000 bytes it declares" },
        { "other: understated past the limit", "kit",
          TestZip::Make ({ { "a.bin", large, false, 60 * 1024 }, { "b.bin", large, false, 4 * 1024 } }),
          "holds more than the 61440 bytes it declares" },
    };
    // Counts matching log lines. Several rows expect the same text and the log keeps growing, so a
    // plain search would be satisfied by an earlier row; comparing with the count from before
    // shows that this row logged its reason, and only once.
    auto logged = [this] (const juce::String& part)
    {
        int count = 0;
        for (auto& line : log.Lines())
            count += line.contains (part) ? 1 : 0;
        return count;
    };
    for (auto& c : cases)
    {
        const auto before = logged (c.logged);
        EXPECT_FALSE (Install (c.id, c.bytes, true)) << c.what;
        EXPECT_EQ (logged (c.logged), before + 1) << c.what << ": " << c.logged;
        EXPECT_EQ (target.loadFileAsString(), "build four") << c.what;
        EXPECT_EQ (Stored ("f").revisionNumber, 4) << c.what;
        EXPECT_EQ (Stored ("kit").revisionNumber, 1) << c.what;
        // "kit" starts without a folder on disk, so any file under either folder is a remnant of
        // the refused install, including a partly written one.
        for (auto area : { "Cache/Modules", "Cache/Downloads" })
            for (auto& left : UserFamilyFolder().getChildFile (area).findChildFiles (juce::File::findFiles, true, "*"))
                ADD_FAILURE() << c.what << ": left behind " << left.getFullPathName();
    }
}

// Deleting the module files deletes the Modules folder's content and
// nothing a link inside it points to.
TEST_F (CatalogDownloads, DeleteAllModuleFilesStaysInsideTheModulesFolder)
{
    const auto outside = root.getChildFile ("precious");
    outside.getChildFile ("keep.txt").create();
    Modules().getChildFile ("a.module").replaceWithText ("a");
    // The call is made on the target and its argument is the link to create, so Modules/linked
    // points at the outside folder.
    outside.createSymbolicLink (Modules().getChildFile ("linked"), true);
    catalog->DeleteAllModuleFiles();
    EXPECT_TRUE (outside.getChildFile ("keep.txt").existsAsFile());
    EXPECT_FALSE (Modules().getChildFile ("a.module").exists());
    // Existence is checked through the link, and the target is still there, so a false here means
    // the link itself was removed.
    EXPECT_FALSE (Modules().getChildFile ("linked").exists());
    EXPECT_TRUE (log.Text().contains ("Deleting all module files!"));
    EXPECT_TRUE (log.Text().contains ("Done deleting all module files!"));
}

// The missing-images list: a header, one line per failure, "0" for no id,
// no line for a preset pack's placeholder.
TEST_F (CatalogDownloads, MissingImagesFile)
{
    const auto file = UserFamilyFolder().getChildFile ("Cache/missing-images.txt");
    auto module = Product ("m1", "Mod", "modules");
    auto pack = Product ("p1", "Pack", "presets");
    catalog->RecordMissingImage (module, "img", false, 100, 40);
    EXPECT_EQ (file.loadFileAsString(),
               "ImageID,ProductID,IsPlaceHolder,ProductName,ImageSize,AmountDownloaded\r\nimg,m1,false,Mod,100,40\r\n");
    // Repeats the first failure exactly and must not add a second line for it. The next call has
    // an empty image id, written as 0, and the last is a preset pack's placeholder, which is left
    // out.
    catalog->RecordMissingImage (module, "img", false, 100, 40);
    catalog->RecordMissingImage (module, "", true, 0, 0);
    catalog->RecordMissingImage (pack, "ph", true, 0, 0);
    EXPECT_EQ (file.loadFileAsString(),
               "ImageID,ProductID,IsPlaceHolder,ProductName,ImageSize,AmountDownloaded\r\nimg,m1,false,Mod,100,40\r\n"
               "0,m1,true,Mod,0,0\r\n");
}

// PNG and JPEG downloads give a readable ".png"; a GIF and other bytes are
// refused and leave no file.
TEST_F (CatalogDownloads, ImageFormats)
{
    juce::Image picture (juce::Image::RGB, 8, 6, true);
    picture.clear (picture.getBounds(), juce::Colours::orange);
    auto encode = [&] (juce::ImageFileFormat& format)
    {
        juce::MemoryOutputStream out;
        format.writeImageToStream (picture, out);
        return out.getMemoryBlock();
    };
    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    const char gifBytes[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00\x21\xf9\x04\x01\x00\x00\x00\x00"
                            "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b";
    struct TCase { const char* id; juce::MemoryBlock bytes; bool stored; };
    const TCase cases[] = {
        { "png", encode (png), true },
        { "jpeg", encode (jpeg), true },
        { "gif", juce::MemoryBlock (gifBytes, sizeof (gifBytes) - 1), false },
        { "junk", Bytes ("<html>not an image</html> padded to twenty-four"), false },
        { "..", encode (png), false },
    };
    for (auto& c : cases)
    {
        EXPECT_EQ (catalog->SaveImageData (c.id, c.bytes.getData(), c.bytes.getSize()), c.stored) << c.id;
        const auto file = catalog->GetImagesFolder().getChildFile (juce::String (c.id) + ".png");
        if (c.stored)
        {
            const auto loaded = juce::ImageFileFormat::loadFrom (file);
            EXPECT_EQ (loaded.getWidth(), 8) << c.id;
            juce::Image out;
            EXPECT_TRUE (catalog->GetImage (Product ("x"), c.id, out, false, false)) << c.id;
        }
        else if (juce::String (c.id) != "..")
        {
            EXPECT_FALSE (file.exists()) << c.id;
        }
    }
    juce::Image out;
    // The fourth argument asks for a missing image to be queued; the calls in the loop leave it
    // off.
    EXPECT_FALSE (catalog->GetImage (Product ("x"), "gif", out, true, false));
    EXPECT_TRUE (queue.images.contains ("gif")) << "a missing image is queued when asked";
}

// What one product lacks (a library pick, a preset's module), the question
// of newer software, and the existence checks of images and sounds.
TEST_F (CatalogDownloads, OneProductsNeedsNewerSoftwareImagesAndSounds)
{
    // Text under a .png name, so that existing and being decodable can be tested apart.
    catalog->GetImagesFolder().getChildFile ("have.png").replaceWithText ("not even a picture");
    auto owned = Module ("m", "a/M", 0, 2);
    owned.imageID = "have";
    owned.placeholder_id = "lack";
    auto other = owned;
    other.productID = "other";
    other.bOwnedByUser = false;
    other.placeholder_id = "lack2";
    auto local = owned;
    local.productID = "local";
    local.localProduct = true;
    local.placeholder_id = "lack3";
    AddProducts ({ owned, other, local });
    // The three products share the picture that exists and each lacks a placeholder of its own, so
    // the queued ids tell which product asked. The unowned one still gets its picture but not its
    // module, the local one gets neither, and the unknown id "404" does nothing.
    for (auto* id : { "m", "other", "local", "404" })
        catalog->CheckProductDownloads (id);
    EXPECT_EQ (queue.images, juce::StringArray ({ "lack", "lack2" })) << "missing pictures of products there, local ones aside";
    EXPECT_EQ (queue.queued, juce::StringArray ({ "m" })) << "only an owned product is fetched";

    juce::Image image;
    // With the last argument set, the file's existence is enough and nothing is decoded; the next
    // call leaves it off and fails on the same file.
    EXPECT_TRUE (catalog->GetImage (owned, "have", image, false, true)) << "there, whatever it holds";
    EXPECT_FALSE (catalog->GetImage (owned, "have", image, false, false)) << "but it does not decode";

    juce::File sound;
    // Even when the answer is false, the file argument is set to where the sound belongs. The test
    // relies on that when it writes the sound there and asks again.
    EXPECT_FALSE (catalog->GetSoundFile ("s1", sound, true));
    EXPECT_EQ (queue.sounds, juce::StringArray ({ "s1" }));
    sound.replaceWithText ("mp3");
    EXPECT_TRUE (catalog->GetSoundFile ("s1", sound, true));
    EXPECT_EQ (queue.sounds.size(), 1);

    // Newer software: an owned module or pack whose offered build is below
    // the installed one.
    EXPECT_FALSE (catalog->HasProductsRequiringNewerSoftware());
    // Equal builds are not behind, and "box" is behind at 3 against 1 but is a bundle, which does
    // not count. Products pile up over these steps, so the final true is owed to "pack" alone.
    AddProducts ({ Module ("same", "a/S", 2, 2), Owned ("box", "bundles", 3, 1) });
    EXPECT_FALSE (catalog->HasProductsRequiringNewerSoftware());
    auto behind = Module ("behind", "a/B", 3, 2);
    behind.bOwnedByUser = false;
    AddProducts ({ behind });
    EXPECT_FALSE (catalog->HasProductsRequiringNewerSoftware()) << "not owned";
    AddProducts ({ Owned ("pack", "presets", 3, 2) });
    EXPECT_TRUE (catalog->HasProductsRequiringNewerSoftware());
}

TEST (ProductArchiveNames, SafeComponents)
{
    // Three dots make an ordinary file name; only one or two dots are special. Both slash
    // directions are refused, whatever the platform uses.
    for (auto name : { "a", "com.maker.Filter.module", "a b", "..." })
        EXPECT_TRUE (ProductArchive::IsSafeComponent (name)) << name;
    for (auto name : { "", ".", "..", "a/b", "a\\b", "../x", "/", "a:b", "a?b" })
        EXPECT_FALSE (ProductArchive::IsSafeComponent (name)) << name;
}

// What a listing's status name queues, by the asking flag, how far the two
// listings have come and whether an installed module has an update; the
// owned module that was never installed is always wanted.
TEST_F (CatalogDownloads, TheDownloadDecisionFollowsAskingAndTheListings)
{
    struct TRow
    {
        bool ask, catalogComplete, libraryComplete;
        const char* message;
        bool withUpdate;
        const char* queued;
        bool initiated;
    };
    // Without asking, an update to "old" is queued along with "new". With asking on, a pending
    // update holds back "new" as well, yet the downloads still count as initiated; with no update,
    // "new" goes ahead. An unfinished library holds everything back only when asking is on, while
    // an unfinished catalog does so in the last row even with asking off.
    const TRow rows[] = {
        { false, true, true, "user_getProducts_success", true, "new,old", true },
        { false, true, true, "catalog_getInfo_success", false, "new", true },
        { true, true, true, "catalog_getInfo_success", true, "", true },
        { true, true, true, "user_getProducts_success", false, "new", true },
        { false, true, false, "user_getProducts_success", false, "new", true },
        { true, true, false, "user_getProducts_success", false, "", false },
        { false, false, true, "catalog_getInfo_success", false, "", false },
    };
    const auto file = root.getChildFile ("a.module");
    file.replaceWithText ("x");
    struct TPages : CatalogPageSource
    {
        void TakeCatalogPages (int updateMode, juce::Array<juce::var>& pages, bool& complete) override
        {
            pages.add (page[updateMode]);
            complete = listingComplete[updateMode];
        }
        // Index 0 is the catalog listing and index 1 the user's library, the same numbers the
        // catalog passes as updateMode.
        juce::var page[2];
        bool listingComplete[2] {};
    };
    for (auto& row : rows)
    {
        // Each row needs a new catalog, because listings already completed and products already
        // merged would carry over. The old one is detached from the queue and the listener first,
        // and the recorded requests and messages are cleared so that the counts belong to one row.
        catalog->SetDownloadQueue (nullptr);
        catalog->removeActionListener (this);
        catalog = std::make_unique<Catalog>();
        catalog->InitFolders ("Ombrix Trellane");
        catalog->addActionListener (this);
        queue = {};
        catalog->SetDownloadQueue (&queue);
        messages.clear();

        auto installed = Module ("old", "a/Old", 1, 1);
        installed.filePath = file.getFullPathName();
        // "new" starts with no build on offer; its compatible build of 1 arrives with the library
        // page. The same page gives "old" build 2 or leaves it at 1, which decides whether it has
        // an update.
        AddProducts ({ installed, Module ("new", "a/New", 0, 0) });
        TPages source;
        source.page[0] = Json (R"({"data": [{"id": "old", "type": "modules"}, {"id": "new", "type": "modules"}]})");
        source.page[1] = Json (juce::String (R"({"data": [{"id": "new", "compatible_build": 1}, {"id": "old", "compatible_build": )")
                               + (row.withUpdate ? "2" : "1") + "}]}");
        source.listingComplete[0] = row.catalogComplete;
        source.listingComplete[1] = row.libraryComplete;
        catalog->SetAskBeforeUpdating (row.ask);
        // The other listing arrives first, merged as its pages come.
        const bool catalogMessage = juce::String (row.message) == "catalog_getInfo_success";
        // The listing that the message does not name. It is merged directly, while the named one
        // is fetched from the page source when the message is handled.
        const int other = catalogMessage ? 1 : 0;
        catalog->UpdateCatalog (source.page[other], other, source.listingComplete[other]);
        catalog->SetPageSource (&source);
        catalog->actionListenerCallback (row.message);
        // Announcements arrive through the message loop, so they must be delivered before they can
        // be counted below.
        Deliver();
        // The source lives for one pass of the loop, so the catalog must let go of it before it is
        // destroyed.
        catalog->SetPageSource (nullptr);

        const auto what = juce::String (row.message) + (row.ask ? ", asking" : "") + (row.withUpdate ? ", an update" : "")
                          + ", listings " + juce::String ((int) row.catalogComplete) + juce::String ((int) row.libraryComplete);
        auto queued = queue.queued;
        // Sorts a copy, since this test is about which products are queued and not in what order.
        queued.sort (false);
        EXPECT_EQ (queued.joinIntoString (","), row.queued) << what;
        EXPECT_EQ (CountMessages ("initiated_user_downloads"), row.initiated ? 1 : 0) << what;
    }
}

// With asking on and an update counted, the update waits for the answer of
// whoever asks (the host main component); without an asker it just waits.
TEST_F (CatalogDownloads, CountedUpdatesGoToTheAskerWhenAskingIsOn)
{
    struct TCompletePages : CatalogPageSource
    {
        void TakeCatalogPages (int updateMode, juce::Array<juce::var>& pages, bool& complete) override
        {
            // The library page repeats the build the record already has, so merging it leaves the
            // count of updates at 1.
            pages.add (juce::JSON::parse (updateMode == 0 ? R"({"data": []})" : R"({"data": [{"id": "old", "compatible_build": 2}]})"));
            complete = true;
        }
    } source;
    const auto file = root.getChildFile ("a.module");
    file.replaceWithText ("x");
    auto installed = Module ("old", "a/Old", 1, 2);
    installed.filePath = file.getFullPathName();
    AddProducts ({ installed });
    ASSERT_EQ (catalog->CountUpdatesAvailable(), 1);

    catalog->SetPageSource (&source);
    catalog->SetAskBeforeUpdating (true);
    juce::Array<int> asked;
    for (bool withAsker : { false, true })
    {
        catalog->askToDownloadUpdates = nullptr;
        if (withAsker)
            catalog->askToDownloadUpdates = [&asked] (int count) { asked.add (count); };
        catalog->actionListenerCallback ("catalog_getInfo_success");
        catalog->actionListenerCallback ("user_getProducts_success");
        EXPECT_TRUE (queue.queued.isEmpty()) << withAsker;
    }
    // Each completed listing asks again; the asker keeps one question open.
    EXPECT_EQ (asked, (juce::Array<int> { 1, 1 }));
    // The callback refers to a local list and the source is a local object, while the catalog
    // lives on until TearDown, so both are detached before they go out of scope.
    catalog->askToDownloadUpdates = nullptr;
    catalog->SetPageSource (nullptr);
}
