/*
 * Checks the shared resource store: how uses are counted, how records are ordered and found by id,
 * how file names resolve through search folders, how records pass through a tree, and how reads
 * fare while another thread changes the store. A test gets the store through GetInstance, and the
 * fixture deletes it afterwards together with the test's own folder, so use counts and search
 * folders never carry over. Records come from bytes, files or a tree, and are then checked through
 * handles, use counts and the number stored.
 */
#include "runtime/controls/skins/ResourceManager.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <chrono>
#include <iostream>
#include <sstream>
#include <thread>

namespace
{
    juce::MemoryBlock Bytes (const char* text) { return juce::MemoryBlock (text, strlen (text)); }

    // What the framework writes to the debugger output (standard error here)
    // while it lives.
    struct DebugOutputCapture
    {
        // rdbuf installs the new buffer and returns the old one, which is kept for the destructor.
        // captured must stay declared before previous: members are built in declaration order, and
        // its buffer has to exist when this runs.
        DebugOutputCapture() : previous (std::cerr.rdbuf (captured.rdbuf())) {}
        // The old buffer goes back before captured is destroyed; otherwise std::cerr would go on
        // writing into a dead buffer.
        ~DebugOutputCapture() { std::cerr.rdbuf (previous); }
        juce::String Text() const { return captured.str(); }
        std::ostringstream captured;
        std::streambuf* previous;
    };

    // Makes ids whose order depends on the first byte alone. The last byte is 1 so that first = 0
    // still gives an id other than the null one.
    juce::Uuid IdWithFirstByte (juce::uint8 first)
    {
        juce::uint8 raw[16] = {};
        raw[0] = first;
        raw[15] = 1;
        return juce::Uuid (raw);
    }

    struct ResourceStore : public ::testing::Test
    {
        void SetUp() override
        {
            folder = TestSupport::GetTestRoot().getChildFile ("resources-" + juce::String (juce::Random::getSystemRandom().nextInt64()));
            folder.createDirectory();
        }
        void TearDown() override
        {
            // The store outlives a test unless it is deleted here, and the next test would then
            // start with old records and search folders.
            ResourceManager::DeleteInstance();
            folder.deleteRecursively();
        }
        // Creates the parent folders as well, so writing "b/deep/er/only.svg" also makes b/deep
        // and b/deep/er, which the search folder tests count on.
        juce::File Write (const juce::String& relative, const char* content)
        {
            auto file = folder.getChildFile (relative);
            file.getParentDirectory().createDirectory();
            file.replaceWithText (content);
            return file;
        }
        juce::File folder;
    };
}

TEST_F (ResourceStore, SameIdTwiceKeepsFirstContentAndNeedsTwoReleases)
{
    auto& store = *ResourceManager::GetInstance();
    auto id = juce::Uuid();
    // A weak reference shows when the record dies without keeping it alive itself.
    juce::WeakReference<OmbResource> watched;
    {
        // Both handles end with this block. The use count follows additions and releases, not
        // handles: it is still 2 after the block, and the first release brings it to 1.
        auto first = store.AddResource (id, 2, Bytes ("first"));
        auto second = store.AddResource (id, 5, Bytes ("other bytes"));
        EXPECT_EQ (first.get(), second.get());
        EXPECT_EQ (first->GetKind(), 2);
        EXPECT_EQ (first->GetData(), Bytes ("first"));
        EXPECT_EQ (store.GetUseCount (id), 2);
        watched = first.get();
    }
    store.ReleaseResource (id);
    EXPECT_EQ (store.GetUseCount (id), 1);
    EXPECT_NE (watched.get(), nullptr);
    store.ReleaseResource (id);
    EXPECT_EQ (store.GetNumResources(), 0);
    EXPECT_EQ (watched.get(), nullptr) << "the record is destroyed once its last use is given back";
    store.ReleaseResource (id); // not stored: ignored
}

TEST_F (ResourceStore, KeepsRecordsSortedAndFindsThemByBinarySearch)
{
    auto& store = *ResourceManager::GetInstance();
    juce::Array<juce::uint8> order { 0x80, 0x01, 0xff, 0x7f, 0x10, 0xa0, 0x00 };
    for (auto b : order)
        store.AddResource (IdWithFirstByte (b), 2, Bytes ("x"));

    // Sorted as unsigned bytes the ids run 00, 01, 10, 7f, 80, a0, ff, so 0x80 must be found at
    // index 4. A signed comparison would put it before 0x00.
    order.sort();
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ (store.IndexOfResource (IdWithFirstByte (order[i])), i);
    EXPECT_EQ (store.IndexOfResource (IdWithFirstByte (0x55)), -1);
    EXPECT_EQ (store.FindResource (IdWithFirstByte (0x55), true), nullptr);

    // With true the lookup counts as a further use, 1 to 2, and has to be released; with false, as
    // below, the count stays as it is.
    auto found = store.FindResource (IdWithFirstByte (0xa0), true);
    ASSERT_NE (found, nullptr);
    EXPECT_EQ (store.GetUseCount (IdWithFirstByte (0xa0)), 2);
    store.FindResource (IdWithFirstByte (0xa0), false);
    EXPECT_EQ (store.GetUseCount (IdWithFirstByte (0xa0)), 2);

    // Gives back the use taken by the lookup, so that the single release per id in the loop
    // empties the store.
    store.ReleaseResource (IdWithFirstByte (0xa0));
    for (auto b : order)
        store.ReleaseResource (IdWithFirstByte (b));
    EXPECT_EQ (store.GetNumResources(), 0);
}

TEST_F (ResourceStore, FilesResolveThroughSearchFoldersInOrder)
{
    Write ("a/pic.png", "first folder");
    Write ("b/pic.png", "second folder");
    Write ("b/deep/er/only.svg", "<svg/>");
    Write ("a/empty.png", "");

    auto& store = *ResourceManager::GetInstance();
    store.AddSearchFolder (folder.getChildFile ("a").getFullPathName());
    store.AddSearchFolder (folder.getChildFile ("b").getFullPathName());
    // A folder that is already listed is not listed twice: the four are a, b, b/deep and
    // b/deep/er.
    store.AddSearchFolder (folder.getChildFile ("a").getFullPathName());
    auto folders = store.GetSearchFolders();
    EXPECT_EQ (folders.size(), 4) << folders.joinIntoString ("|");
    EXPECT_TRUE (folders.contains (folder.getChildFile ("b/deep/er").getFullPathName()));

    // Both folders hold a pic.png; a was added first, so its file wins.
    auto picture = store.AddImageFile ("pic.png", juce::Uuid());
    ASSERT_NE (picture, nullptr);
    EXPECT_EQ (picture->GetData(), Bytes ("first folder"));
    EXPECT_EQ (picture->GetKind(), ResourceKindImageFile);
    EXPECT_EQ (picture->GetName(), folder.getChildFile ("a/pic.png").getFullPathName());

    // Given by its bare name, though it lies two levels below b: the subfolders are searched too.
    EXPECT_NE (store.AddImageFile ("only.svg", juce::Uuid()), nullptr);

    struct Refused { const char* name; };
    for (auto c : { Refused { "missing.png" }, Refused { "empty.png" }, Refused { "pic.tiff" } })
        EXPECT_EQ (store.AddImageFile (c.name, juce::Uuid()), nullptr) << c.name;
    // Only pic.png and only.svg are stored; a refused name leaves no record behind.
    EXPECT_EQ (store.GetNumResources(), 2);

    // Deleting the file leaves its new parent folder b/new in place. Adding b once more is not
    // ignored as a repeat, since the new subfolder is listed afterwards.
    Write ("b/new/later", "x").deleteFile();
    store.AddSearchFolder (folder.getChildFile ("b").getFullPathName());
    EXPECT_TRUE (store.GetSearchFolders().contains (folder.getChildFile ("b/new").getFullPathName()));

    auto byName = store.FindResourceByFileName (folder.getChildFile ("a/pic.png").getFullPathName());
    EXPECT_EQ (byName.get(), picture.get());
    // The lookup by name took a use as well, on top of the one from AddImageFile.
    EXPECT_EQ (picture->GetUseCount(), 2);
}

TEST_F (ResourceStore, UpperCaseImageExtensionIsAccepted)
{
    // The full path is passed, so no search folder is needed.
    auto file = Write ("Picture.PNG", "png bytes");
    EXPECT_NE (ResourceManager::GetInstance()->AddImageFile (file.getFullPathName(), juce::Uuid()), nullptr);
}

TEST_F (ResourceStore, SearchFolderLinkLoopEnds)
{
    folder.getChildFile ("loop/inner").createDirectory();
    // The link loop/inner/back points to loop, so a walk that follows links blindly would go
    // through inner and back again without end. The bound of 4 leaves room for listing the link
    // itself.
    folder.getChildFile ("loop").createSymbolicLink (folder.getChildFile ("loop/inner/back"), true);
    ResourceManager::GetInstance()->AddSearchFolder (folder.getChildFile ("loop").getFullPathName());
    EXPECT_LE (ResourceManager::GetInstance()->GetSearchFolders().size(), 4);
}

TEST_F (ResourceStore, TreeFormRoundTripsIdKindAndBytes)
{
    juce::ValueTree resources ("resources");
    juce::Uuid id;
    {
        OmbResource record (id, 5, Bytes ("audio data"));
        juce::ValueTree child ("resource");
        record.SaveToTree (child);
        EXPECT_EQ (child["id"].toString(), id.toString());
        // Sixteen bytes as two hex digits each, without dashes.
        EXPECT_EQ (child["id"].toString().length(), 32);
        resources.appendChild (child, nullptr);
    }
    // Entries without an id: what they carry must not become the content of
    // the null id, which skins use for "no picture".
    resources.appendChild (juce::ValueTree ("resource").setProperty ("type", 1, nullptr)
                                                       .setProperty ("data", juce::var (Bytes ("stray")), nullptr), nullptr);
    resources.appendChild (juce::ValueTree ("resource"), nullptr); // no id again

    auto& store = *ResourceManager::GetInstance();
    store.AddResourcesFromTree (resources);
    auto record = store.FindResource (id, false);
    ASSERT_NE (record, nullptr);
    EXPECT_EQ (record->GetKind(), 5);
    EXPECT_EQ (record->GetData(), Bytes ("audio data"));
    // One record for the id and one for the null id, which both entries without an id share; hence
    // its use count of 2.
    EXPECT_EQ (store.GetNumResources(), 2);
    EXPECT_EQ (store.GetUseCount (juce::Uuid::null()), 2);
    auto none = store.FindResource (juce::Uuid::null(), false);
    ASSERT_NE (none, nullptr);
    // The stray entry's type 1 and its bytes were dropped, leaving an empty record of kind 0.
    EXPECT_EQ (none->GetKind(), 0);
    EXPECT_EQ (none->GetDataSize(), 0u);

    // A short id fills the bytes from the front, "0102" giving 1 and 2, and the rest are zero.
    OmbResource shortId (juce::ValueTree ("r").setProperty ("id", "0102", nullptr));
    juce::uint8 expected[16] = { 1, 2 };
    EXPECT_EQ (shortId.GetId(), juce::Uuid (expected));
}

TEST_F (ResourceStore, ReadersOnOtherThreadsSurviveConcurrentReleases)
{
    auto& store = *ResourceManager::GetInstance();
    juce::Array<juce::Uuid> ids;
    for (int i = 0; i < 64; ++i)
        ids.add (juce::Uuid());

    std::atomic<bool> running { true };
    std::atomic<int> lookups { 0 };
    std::vector<std::thread> readers;
    // The threads use this test's locals by reference, so they must be joined before the function
    // ends.
    for (int t = 0; t < 3; ++t)
        readers.emplace_back ([&]
        {
            juce::Random random;
            while (running)
            {
                // With false the readers take no use, so the writer's releases alone decide when a
                // record leaves the store. The handle must keep the record readable even if its
                // last use is released meanwhile.
                if (auto record = store.FindResource (ids[random.nextInt (ids.size())], false))
                {
                    EXPECT_EQ (record->GetDataSize(), 4u);
                }
                ++lookups;
            }
        });

    // The readers must be reading while the store changes; on a loaded
    // machine they may not have run at all before the rounds end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);
    // Nothing is stored yet, so these lookups all miss. Three are counted in total, which a single
    // reader may have made alone; the deadline stops the wait if none get to run.
    while (lookups.load() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();

    // Every round takes each id from absent to one use and back: 200 rounds of 64 ids store and
    // remove 12800 records under the readers.
    for (int round = 0; round < 200; ++round)
    {
        for (auto& id : ids)
            store.AddResource (id, 2, Bytes ("abcd"));
        for (auto& id : ids)
            store.ReleaseResource (id);
    }
    // The flag must fall before the joins, or the readers would loop for ever. Destroying a thread
    // that is still joinable would end the process.
    running = false;
    for (auto& reader : readers)
        reader.join();

    EXPECT_GT (lookups.load(), 0);
    EXPECT_EQ (store.GetNumResources(), 0);
}

TEST_F (ResourceStore, FileAdditionsReportMissingNamesAndKeepStoredIds)
{
    Write ("a/pic.png", "picture");
    // The empty files serve to create their folders.
    Write ("a/sub/deeper/x", "");
    Write ("b/other", "");
    auto& store = *ResourceManager::GetInstance();

    // Without search folders a relative name is not read from wherever the
    // process happens to run.
    {
        DebugOutputCapture output;
        EXPECT_EQ (store.AddFileResource (juce::Uuid(), 2, "pic.png"), nullptr);
        EXPECT_TRUE (output.Text().contains ("Error: Resource NOT found (so not adding it): pic.png")) << output.Text();
    }

    // Folders come parent first, each followed by what lies below it.
    store.AddSearchFolder (folder.getChildFile ("a").getFullPathName());
    store.AddSearchFolder (folder.getChildFile ("b").getFullPathName());
    const juce::StringArray expected { folder.getChildFile ("a").getFullPathName(),
                                       folder.getChildFile ("a/sub").getFullPathName(),
                                       folder.getChildFile ("a/sub/deeper").getFullPathName(),
                                       folder.getChildFile ("b").getFullPathName() };
    EXPECT_EQ (store.GetSearchFolders(), expected);

    // Neither folder holds it: the line names the name as it was passed.
    {
        DebugOutputCapture output;
        EXPECT_EQ (store.AddFileResource (juce::Uuid(), 2, "knobs/none.png"), nullptr);
        // The line break in the expected text shows that nothing is added after the name.
        EXPECT_TRUE (output.Text().contains ("Error: Resource NOT found (so not adding it): knobs/none.png\n"))
            << output.Text();
    }
    EXPECT_EQ (store.GetNumResources(), 0);

    // A stored id is acquired without looking at the file, which may be gone.
    const auto id = IdWithFirstByte (0x01);
    auto first = store.AddFileResource (id, 5, "pic.png");
    ASSERT_NE (first, nullptr);
    {
        DebugOutputCapture output;
        // As with AddResource, the first record wins: the other kind and the unknown name are
        // ignored, and no "not found" line is written.
        auto again = store.AddFileResource (id, 2, "no such file.wav");
        EXPECT_EQ (again.get(), first.get());
        EXPECT_TRUE (output.Text().isEmpty()) << output.Text();
    }
    EXPECT_EQ (first->GetKind(), 5);
    EXPECT_EQ (first->GetData(), Bytes ("picture"));
    EXPECT_EQ (store.GetUseCount (id), 2);

    // Two records of one file: the name finds the last in id order.
    auto copy = store.AddFileResource (IdWithFirstByte (0xff), 1, "pic.png");
    // The id 0xff sorts after 0x01, so this copy is the one the name finds.
    ASSERT_NE (copy, nullptr);
    auto byName = store.FindResourceByFileName (first->GetName());
    EXPECT_EQ (byName.get(), copy.get());
    // The name must match in case too.
    EXPECT_EQ (store.FindResourceByFileName (first->GetName().toUpperCase()), nullptr);
}
