// The database's queries and updates as the preset manager uses them: preset
// records, updates and deletions, favourites and recents with their
// broadcasts, the users and the scanner's start, and a move of the user
// presets to a new folder.

#include "PresetDBTestSupport.h"
#include "support/LogCapture.h"

#include <numeric>

using namespace PresetDBTests;

namespace
{
struct PresetDatabase : public ::testing::Test
{
    CleanFolders folders;
    PresetDB db;
    int broadcasts = 0;

    struct Counter : public juce::ActionListener
    {
        explicit Counter (int& c) : count (c) {}
        void actionListenerCallback (const juce::String&) override { ++count; }
        int& count;
    } counter { broadcasts };

    PresetDatabase() { db.addActionListener (&counter); }
    ~PresetDatabase() override { db.removeActionListener (&counter); }

    // The broadcasts delivered since the last call.
    int Delivered()
    {
        TestSupport::PumpUntil ([] { return false; }, 30);
        return std::exchange (broadcasts, 0);
    }
};
}

// A record from a node: type 0 reads 2, an empty shown name is the node's
// name, and a file that moved away is found again in its category folder.
TEST_F (PresetDatabase, RecordsRepairWhatTheNodeLacks)
{
    WritePreset (UserRoot(), "Pads", "Warm", "Soft", " ");
    RunScanner (db);
    const int c = db.FindCollection ("Pads");
    auto node = db.GetCollection (c).presetTree.getChild (0).getChild (0);
    node.setProperty ("presetType", 0, nullptr).setProperty ("displayName", "", nullptr);
    const auto moved = UserRoot().getChildFile ("elsewhere.ombrixpreset");
    node.setProperty ("location", moved.getFullPathName(), nullptr);
    PresetInfo info;
    ASSERT_TRUE (db.GetPresetInfo (c, 0, 0, info));
    EXPECT_EQ (info.presetType, 2);
    EXPECT_EQ (info.name, "Soft");
    EXPECT_EQ (info.displayName, "Soft");
    EXPECT_EQ (info.location, UserRoot().getChildFile ("Pads/Warm/Soft.ombrixpreset").getFullPathName());
    EXPECT_EQ (node["location"].toString(), moved.getFullPathName());
    EXPECT_FALSE (db.GetPresetInfo (c, 0, 5, info));
    EXPECT_FALSE (db.GetPresetInfo (9, 0, 0, info));
}

// A category's records read together are the records read one by one, in
// preset order or in the order of the indices asked for, and see a file's
// removal and a factory copy's arrival made before the read, in each run of
// records that share one look at the files.
TEST_F (PresetDatabase, RecordsReadTogetherAreTheRecordsReadOneByOne)
{
    constexpr int presetCount = 150;
    for (int i = 0; i < presetCount; ++i)
        WritePreset (UserRoot(), "Pads", "Warm", "P" + juce::String (i).paddedLeft ('0', 3));
    RunScanner (db);
    const int c = db.FindCollection ("Pads");
    ASSERT_GE (c, 0);
    ASSERT_EQ (db.GetNumPresets (c, 0), presetCount);

    const auto expectSame = [&] (const std::vector<PresetInfo>& together, const std::vector<int>& indices)
    {
        ASSERT_EQ (together.size(), indices.size());
        for (size_t i = 0; i < indices.size(); ++i)
        {
            PresetInfo alone;
            ASSERT_TRUE (db.GetPresetInfo (c, 0, indices[i], alone));
            const auto& read = together[i];
            EXPECT_EQ (read.name, alone.name);
            EXPECT_EQ (read.displayName, alone.displayName);
            EXPECT_EQ (read.collection, alone.collection);
            EXPECT_EQ (read.category, alone.category);
            EXPECT_EQ (read.keywords, alone.keywords);
            EXPECT_EQ (read.presetID, alone.presetID);
            EXPECT_EQ (read.presetType, alone.presetType);
            EXPECT_EQ (read.location, alone.location);
            EXPECT_EQ (read.bIsEditedFactoryPreset, alone.bIsEditedFactoryPreset);
            EXPECT_EQ (read.bIsDeletedFactoryPreset, alone.bIsDeletedFactoryPreset);
            EXPECT_EQ (read.snapshotNames, alone.snapshotNames);
        }
    };
    std::vector<int> every (presetCount);
    std::iota (every.begin(), every.end(), 0);
    std::vector<PresetInfo> together;
    db.GetPresetInfos (c, 0, together);
    expectSame (together, every);

    // Two files far apart in the category change behind the database's back.
    const auto indexOf = [&] (const juce::String& name)
    {
        for (int p = 0; p < presetCount; ++p)
            if (db.GetCollection (c).presetTree.getChild (0).getChild (p).getType().toString() == name)
                return p;
        return -1;
    };
    const int removed = indexOf ("P140"), copied = indexOf ("P005");
    ASSERT_GE (removed, 0);
    ASSERT_GE (copied, 0);
    const auto removedPlace = together[(size_t) removed].location;
    ASSERT_TRUE (juce::File (removedPlace).deleteFile());
    WritePreset (FactoryRoot(), "Pads", "Warm", "P005");
    db.GetPresetInfos (c, 0, together);
    expectSame (together, every);
    EXPECT_NE (together[(size_t) removed].location, removedPlace);
    EXPECT_TRUE (together[(size_t) copied].bIsEditedFactoryPreset);

    // Chosen presets in the order asked; an index past the last is left out.
    const std::vector<int> chosen { 149, removed, 3, presetCount + 7, copied };
    db.GetPresetInfos (c, 0, together, &chosen);
    expectSame (together, { 149, removed, 3, copied });
    db.GetPresetInfos (c, 9, together);
    EXPECT_TRUE (together.empty());
    db.GetPresetInfos (9, 0, together, &chosen);
    EXPECT_TRUE (together.empty());
}

// An update makes its collection and category when missing and takes the
// deleted mark away; it does not broadcast.
TEST_F (PresetDatabase, UpdatesMakeWhatIsMissing)
{
    const auto file = WritePreset (UserRoot(), "New", "Lead", "Saw");
    PresetInfo info;
    info.collection = "New";
    info.category = "Lead";
    info.name = "Saw";
    info.displayName = "Saw Shown";
    info.location = file.getFullPathName();
    info.keywords = "bright";
    info.presetID = "saw-id";
    info.presetType = 4;
    info.snapshotNames = { "A", "B" };
    db.UpdatePreset (info);
    const int c = db.FindCollection ("New");
    ASSERT_GE (c, 0);
    EXPECT_TRUE (db.GetCollection (c).isDirty);
    auto node = db.GetCollection (c).presetTree.getChildWithName ("Lead").getChildWithName ("Saw");
    ASSERT_TRUE (node.isValid());
    EXPECT_EQ ((int) node["preset_File_Version"], 1);
    EXPECT_EQ (node["snaps"].getArray()->size(), 2);
    EXPECT_EQ (node["file_date"].toString(), PresetTimeText (file.getLastModificationTime()));
    node.setProperty ("bFakeDeleted", true, nullptr);
    node.setProperty ("isfactorypreset", true, nullptr);
    info.bIsDeletedFactoryPreset = info.bIsEditedFactoryPreset = true;
    db.UpdatePreset (info);
    EXPECT_FALSE (node.hasProperty ("bFakeDeleted"));
    EXPECT_FALSE ((bool) node["isfactorypreset"]);
    // The record says what the preset now is: no deleted factory preset,
    // and no user copy of one (there is no factory file).
    EXPECT_FALSE (info.bIsDeletedFactoryPreset);
    EXPECT_FALSE (info.bIsEditedFactoryPreset);
    // A collection read from its file is marked changed by an update.
    db.SaveDatabase();
    {
        PresetDB later;
        later.LoadDatabase();
        const int loaded = later.FindCollection ("New");
        ASSERT_GE (loaded, 0);
        ASSERT_FALSE (later.GetCollection (loaded).isDirty);
        auto again = info;
        later.UpdatePreset (again);
        EXPECT_TRUE (later.GetCollection (loaded).isDirty);
    }
    EXPECT_EQ (Delivered(), 0);

    // The record read back holds what the update wrote, its variation names
    // in place of any it held.
    PresetInfo found;
    found.snapshotNames = { "stale" };
    ASSERT_TRUE (db.FindPresetByID ("saw-id", found));
    EXPECT_EQ (found.snapshotNames, (juce::StringArray { "A", "B" }));
    EXPECT_EQ (found.presetType, 4);
    EXPECT_EQ (found.keywords, "bright");
    EXPECT_EQ (found.displayName, "Saw Shown");
    EXPECT_EQ (found.name, "Saw Shown");
    EXPECT_EQ (found.location, file.getFullPathName());
    ASSERT_TRUE (db.DeletePreset (found));
    EXPECT_FALSE (file.exists());
    EXPECT_FALSE (db.FindPresetByID ("saw-id", found));
    EXPECT_EQ (Delivered(), 1);
}

// Favourites: no doubles, a broadcast for every add and for a removal that
// removed something. Recents: the newest 20, a repeat moves to the front
// without a broadcast.
TEST_F (PresetDatabase, FavouritesAndRecentsFollowTheirRules)
{
    db.SetFavorite ("a", "", true);
    db.SetFavorite ("a", "", true);
    EXPECT_EQ (db.GetNumFavorites(), 1);
    EXPECT_EQ (Delivered(), 2);
    db.SetFavorite ("missing", "", false);
    EXPECT_EQ (Delivered(), 0);
    db.SetFavorite ("a", "Soft", true);
    EXPECT_TRUE (db.IsFavorite ("a", "Soft"));
    EXPECT_FALSE (db.IsFavorite ("a", "soft"));
    db.SetFavorite ("a", "", false);
    EXPECT_EQ (db.GetNumFavorites(), 1);
    Delivered();

    LogCapture log;
    for (int i = 0; i < 21; ++i)
        db.AddRecentPreset ("p" + juce::String (i), "");
    EXPECT_TRUE (log.Contains ("AddRecentPreset -> p3 ")) << log.Text();
    EXPECT_TRUE (log.Contains ("AddRecentPreset Inserted new item -> p3 ")) << log.Text();
    EXPECT_FALSE (log.Contains ("Updated recent item with time only"));
    EXPECT_EQ (db.GetNumRecents(), 20);
    EXPECT_EQ (Delivered(), 21);
    RecentEntry entry;
    ASSERT_TRUE (db.GetRecent (0, entry));
    EXPECT_EQ (entry.presetID, "p20");
    ASSERT_TRUE (db.GetRecent (19, entry));
    EXPECT_EQ (entry.presetID, "p1");
    // Used again once the clock has moved on, it takes the new time.
    ASSERT_TRUE (db.GetRecent (15, entry));
    ASSERT_EQ (entry.presetID, "p5");
    const auto firstUse = entry.timeUsed;
    while (juce::Time::currentTimeMillis() <= firstUse)
        juce::Thread::yield();
    db.AddRecentPreset ("p5", "");
    EXPECT_TRUE (log.Contains ("Updated recent item with time only"));
    ASSERT_TRUE (db.GetRecent (0, entry));
    EXPECT_EQ (entry.presetID, "p5");
    EXPECT_GT (entry.timeUsed, firstUse);
    EXPECT_EQ (db.GetNumRecents(), 20);
    EXPECT_EQ (Delivered(), 0);
    EXPECT_FALSE (db.GetRecent (20, entry));
}

// The first user hears nothing, later ones are told; a rescan before the
// scanner was started does nothing.
TEST_F (PresetDatabase, UsersAndTheScannersStart)
{
    db.AddUser();
    EXPECT_EQ (Delivered(), 0);
    db.AddUser();
    EXPECT_EQ (Delivered(), 1);
    EXPECT_EQ (db.GetUseCount(), 2);
    db.RequestRescan();
    EXPECT_FALSE (db.isThreadRunning());
    EXPECT_FALSE (db.IsScanningEnabled());
    db.ReleaseUser();
    db.ReleaseUser();
    EXPECT_EQ (db.GetUseCount(), 0);
    EXPECT_TRUE (UserRoot().getChildFile ("Favorites-And-Recents.xml").existsAsFile());
}

// A move copies the presets to the new folder and works from there; a move
// that fails says so and stays where it was.
TEST_F (PresetDatabase, MovingTheUserPresets)
{
    LogCapture log;
    WritePreset (UserRoot(), "Pads", "Warm", "Soft");
    const auto target = TestSupport::GetTestRoot().getChildFile ("Moved");
    target.deleteRecursively();
    target.createDirectory();
    ASSERT_TRUE (db.SetUserPresetFolder (target.getFullPathName(), true));
    RunScanner (db);
    EXPECT_EQ (db.GetUserPresetFolder(), target.getFullPathName() + "/");
    EXPECT_TRUE (target.getChildFile ("Pads/Warm/Soft.ombrixpreset").existsAsFile());
    EXPECT_TRUE (UserRoot().getChildFile ("Pads/Warm/Soft.ombrixpreset").existsAsFile());
    EXPECT_EQ (db.GetMoveToFolder(), "");

    const auto locked = TestSupport::GetTestRoot().getChildFile ("Locked");
    locked.deleteRecursively();
    locked.createDirectory();
    ASSERT_TRUE (db.SetUserPresetFolder (locked.getFullPathName(), true));
    if (! LockFolder (locked, true))
        GTEST_SKIP() << "the folder cannot be locked here";
    RunScanner (db);
    LockFolder (locked, false);
    EXPECT_TRUE (log.Contains ("Failed  to move presets to folder: " + locked.getFullPathName() + "/"));
    // The run ends there: only the first run scanned.
    int scans = 0;
    for (auto& line : log.Lines())
        scans += line.startsWith ("Scanning presets from folder") ? 1 : 0;
    EXPECT_EQ (scans, 1);
    EXPECT_EQ (db.GetUserPresetFolder(), target.getFullPathName() + "/");
    EXPECT_EQ (db.GetMoveToFolder(), "");
    target.deleteRecursively();
    locked.deleteRecursively();
}

// Deleting hides what the factory folder holds and removes what the user
// made: a user copy of a factory preset loses its file and hides the
// factory version; a deleted category keeps its factory presets, marked and
// pointing at the factory files, and loses the user's files and nodes.
TEST_F (PresetDatabase, DeletionsHideFactoryPresetsAndRemoveTheUsers)
{
    WritePreset (FactoryRoot(), "Keys", "Soft", "Piano");
    WritePreset (FactoryRoot(), "Keys", "Hard", "Organ");
    RunScanner (db);
    const auto copy = WritePreset (UserRoot(), "Keys", "Soft", "Piano", "My Piano");
    const auto mine = WritePreset (UserRoot(), "Keys", "Hard", "Mine");
    RunScanner (db);
    const int c = db.FindCollection ("Keys");
    const int soft = db.FindCategory (c, "Soft", false), hard = db.FindCategory (c, "Hard", false);
    PresetInfo piano;
    ASSERT_TRUE (db.GetPresetInfo (c, soft, db.FindPresetIndexByName (c, soft, "Piano"), piano));
    ASSERT_TRUE (piano.bIsEditedFactoryPreset);
    Delivered();
    ASSERT_TRUE (db.DeletePreset (piano));
    EXPECT_EQ (Delivered(), 1);
    EXPECT_FALSE (copy.exists());
    EXPECT_TRUE (piano.bIsDeletedFactoryPreset);
    EXPECT_EQ (piano.location, FactoryRoot().getChildFile ("Keys/Soft/Piano.ombrixpreset").getFullPathName());
    EXPECT_TRUE ((bool) db.GetCollection (c).presetTree.getChild (soft).getChildWithName ("Piano")["bFakeDeleted"]);

    ASSERT_TRUE (db.DeleteCategory (c, hard));
    EXPECT_EQ (Delivered(), 1);
    EXPECT_FALSE (mine.exists());
    const auto category = db.GetCollection (c).presetTree.getChildWithName ("Hard");
    ASSERT_TRUE (category.isValid());
    EXPECT_FALSE (category.getChildWithName ("Mine").isValid());
    const auto organ = category.getChildWithName ("Organ");
    EXPECT_TRUE ((bool) organ["bFakeDeleted"]);
    EXPECT_EQ (organ["location"].toString(), FactoryRoot().getChildFile ("Keys/Hard/Organ.ombrixpreset").getFullPathName());
    EXPECT_TRUE (FactoryRoot().getChildFile ("Keys/Hard/Organ.ombrixpreset").existsAsFile());
    EXPECT_FALSE (db.DeleteCategory (9, 0));

    // A record whose file went: the factory copy of its name, else no place.
    const int k = db.FindCategory (c, "Hard", false);
    auto node = db.GetCollection (c).presetTree.getChild (k).getChildWithName ("Organ");
    node.setProperty ("location", UserRoot().getChildFile ("gone.ombrixpreset").getFullPathName(), nullptr);
    const int p = db.GetCollection (c).presetTree.getChild (k).indexOf (node);
    PresetInfo record;
    ASSERT_TRUE (db.GetPresetInfo (c, k, p, record));
    EXPECT_EQ (record.location, FactoryRoot().getChildFile ("Keys/Hard/Organ.ombrixpreset").getFullPathName());
    FactoryRoot().getChildFile ("Keys/Hard/Organ.ombrixpreset").deleteFile();
    ASSERT_TRUE (db.GetPresetInfo (c, k, p, record));
    EXPECT_EQ (record.location, "");
    EXPECT_EQ (db.GetCollectionPath ("Keys"), UserRoot().getFullPathName() + "/Keys");
    EXPECT_EQ (db.GetCollectionPath ("keys"), "");
}
