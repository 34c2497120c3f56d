// The "Preset Scanner" thread over real preset files: what it reads, what it
// keeps, what it leaves on disk, and how it shares the database with the
// message thread while it runs.

#include "PresetDBTestSupport.h"
#include "support/LogCapture.h"

using namespace PresetDBTests;

namespace
{
struct PresetScanner : public ::testing::Test
{
    CleanFolders folders;
    PresetDB db;

    juce::ValueTree NodeOf (const juce::String& collection, const juce::String& category, const juce::String& name)
    {
        const int c = db.FindCollection (collection);
        return db.GetCollection (c).presetTree.getChildWithName (category).getChildWithName (name);
    }
};

// Counts the database's broadcasts as the message thread receives them.
struct UpdateCounter : public juce::ActionListener
{
    explicit UpdateCounter (PresetDB& database) : db (database) { db.addActionListener (this); }
    ~UpdateCounter() override { db.removeActionListener (this); }
    void actionListenerCallback (const juce::String& message) override { count += message == "pdb_update_everything" ? 1 : 0; }
    PresetDB& db;
    int count = 0;
};
}

// A category of three presets: one line for it; each node carries what the
// file holds. A file not changed since is not read again; a newer one is
// rebuilt under the same id.
TEST_F (PresetScanner, ReadsNewAndChangedFilesOnly)
{
    // The shown name is the file's "presetName", an empty one included, and
    // the file's name only when it has none.
    {
        const auto bare = UserRoot().getChildFile ("Bare.ombrixpreset");
        juce::ValueTree main ("main");
        main.setProperty ("presetName", juce::String(), nullptr);
        for (const bool named : { true, false })
        {
            if (! named)
                main.removeProperty ("presetName", nullptr);
            bare.deleteFile();
            {
                juce::FileOutputStream out (bare);
                main.writeToStream (out);
            }
            EXPECT_EQ (PresetDB::ReadPresetDisplayName (bare), named ? "" : "Bare");
        }
        bare.deleteFile();
    }

    LogCapture log;
    const auto soft = WritePreset (UserRoot(), "Pads", "Warm", "Soft", "Soft Pad", { "One", "Two" });
    WritePreset (UserRoot(), "Pads", "Warm", "Hard");
    WritePreset (UserRoot(), "Pads", "Warm", "Mid");
    // A file's own version and edited mark go into its node.
    {
        const auto marked = UserRoot().getChildFile ("Pads/Marked/Marked.ombrixpreset");
        marked.getParentDirectory().createDirectory();
        juce::ValueTree main ("main");
        main.setProperty ("preset_File_Version", 4, nullptr);
        main.setProperty ("editedfactoryPreset", true, nullptr);
        juce::FileOutputStream out (marked);
        main.writeToStream (out);
    }
    RunScanner (db);
    EXPECT_EQ ((int) NodeOf ("Pads", "Marked", "Marked")["preset_File_Version"], 4);
    EXPECT_TRUE ((bool) NodeOf ("Pads", "Marked", "Marked")["editedfactoryPreset"]);
    EXPECT_TRUE (log.Contains ("Scan folder Warm 3 preset(s) found")) << log.Text();
    auto node = NodeOf ("Pads", "Warm", "Soft");
    ASSERT_TRUE (node.isValid());
    EXPECT_EQ (node["displayName"].toString(), "Soft Pad");
    EXPECT_EQ (node["location"].toString(), soft.getFullPathName());
    EXPECT_EQ ((int) node["presetType"], 3);
    ASSERT_NE (node["snaps"].getArray(), nullptr);
    EXPECT_EQ (node["snaps"].getArray()->size(), 2);
    EXPECT_FALSE ((bool) node["isfactorypreset"]);
    const auto id = node["id"].toString();
    EXPECT_EQ (id.length(), 32);

    // The same date: not read, though the content changed.
    const auto date = soft.getLastModificationTime();
    WritePreset (UserRoot(), "Pads", "Warm", "Soft", "Renamed");
    soft.setLastModificationTime (date);
    RunScanner (db);
    EXPECT_EQ (NodeOf ("Pads", "Warm", "Soft")["displayName"].toString(), "Soft Pad");

    soft.setLastModificationTime (date + juce::RelativeTime::seconds (10));
    RunScanner (db);
    node = NodeOf ("Pads", "Warm", "Soft");
    EXPECT_EQ (node["displayName"].toString(), "Renamed");
    EXPECT_EQ (node["id"].toString(), id);
}

// A file with no readable tree is logged once and left where it is; a
// deleted factory preset is never rebuilt; a user copy of a factory preset
// takes the factory node's id; the module preset folder is no collection.
TEST_F (PresetScanner, KeepsWhatItCannotOrMustNotRead)
{
    LogCapture log;
    const auto empty = UserRoot().getChildFile ("Pads/Warm/Empty.ombrixpreset");
    empty.getParentDirectory().createDirectory();
    empty.create();
    const auto newer = UserRoot().getChildFile ("Pads/Warm/Newer.ombrixpreset");
    newer.replaceWithText ("a preset from a newer version");
    WritePreset (FactoryRoot(), "Keys", "Soft", "Piano");
    WritePreset (UserRoot(), "__Module_Presets__", "org.example", "Lead");
    RunScanner (db);
    RunScanner (db);
    EXPECT_TRUE (empty.existsAsFile());
    EXPECT_TRUE (newer.existsAsFile());
    int lines = 0;
    for (auto& line : log.Lines())
        lines += line.startsWith ("Unreadable preset skipped, left on disk: " + newer.getFullPathName()) ? 1 : 0;
    EXPECT_EQ (lines, 1);
    EXPECT_FALSE (NodeOf ("Pads", "Warm", "Newer").isValid());
    EXPECT_EQ (db.FindCollection ("__Module_Presets__"), -1);

    auto piano = NodeOf ("Keys", "Soft", "Piano");
    ASSERT_TRUE (piano.isValid());
    EXPECT_TRUE ((bool) piano["isfactorypreset"]);
    const auto factoryID = piano["id"].toString();
    // The factory collection got a user folder of its own.
    EXPECT_TRUE (UserRoot().getChildFile ("Keys").isDirectory());

    // Deleted by the user: marked, and the next passes leave the mark.
    PresetInfo info;
    ASSERT_TRUE (db.FindPresetByID (factoryID, info));
    ASSERT_TRUE (db.DeletePreset (info));
    EXPECT_TRUE (FactoryRoot().getChildFile ("Keys/Soft/Piano.ombrixpreset").existsAsFile());
    FactoryRoot().getChildFile ("Keys/Soft/Piano.ombrixpreset").setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::hours (1));
    RunScanner (db);
    EXPECT_TRUE ((bool) NodeOf ("Keys", "Soft", "Piano")["bFakeDeleted"]);

    // The user saves a copy: it replaces the factory node, keeping the id.
    WritePreset (UserRoot(), "Keys", "Soft", "Piano", "My Piano");
    RunScanner (db);
    piano = NodeOf ("Keys", "Soft", "Piano");
    EXPECT_EQ (piano["id"].toString(), factoryID);
    EXPECT_FALSE ((bool) piano["isfactorypreset"]);
    EXPECT_TRUE ((bool) piano["editedfactoryPreset"]);
    EXPECT_FALSE (piano.hasProperty ("bFakeDeleted"));
}

// A collection whose folder went from both roots goes with its database
// file after the next full pass, which then tells the lists.
TEST_F (PresetScanner, AVanishedCollectionIsRemoved)
{
    UpdateCounter updates (db);
    WritePreset (UserRoot(), "Gone", "Warm", "Soft");
    RunScanner (db);
    ASSERT_GE (db.FindCollection ("Gone"), 0);
    EXPECT_TRUE (UserRoot().getChildFile ("Gone.presetdb").existsAsFile());
    UserRoot().getChildFile ("Gone").deleteRecursively();
    RunScanner (db);
    EXPECT_EQ (db.FindCollection ("Gone"), -1);
    EXPECT_FALSE (UserRoot().getChildFile ("Gone.presetdb").exists());
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return updates.count >= 2; })) << updates.count;
}

// The real thread: requests during a pass make exactly one more pass, and
// the message thread's edits of presets and favourites meanwhile are safe.
TEST_F (PresetScanner, RescanRequestsDuringAPassGiveOneMorePass)
{
    for (int c = 0; c < 4; ++c)
        for (int p = 0; p < 60; ++p)
            WritePreset (UserRoot(), "C" + juce::String (c), "K", "P" + juce::String (p));
    db.LoadAndStartScanning();
    ASSERT_TRUE (db.IsScanningEnabled());
    for (int i = 0; i < 20; ++i)
        db.RequestRescan();
    const bool requestedDuringPass = db.isThreadRunning();
    int edits = 0;
    while (db.isThreadRunning() && edits < 300)
    {
        // What the preset manager does while a pass runs.
        PresetInfo info;
        info.collection = "User Presets";
        info.category = "Mine";
        info.location = UserRoot().getChildFile ("User Presets/Mine/Edit" + juce::String (edits % 5) + ".ombrixpreset").getFullPathName();
        info.displayName = info.name = "Edit";
        info.presetID = "edit" + juce::String (edits % 5);
        db.UpdatePreset (info);
        db.SetFavorite (info.presetID, "", (edits % 2) == 0);
        db.AddRecentPreset (info.presetID, "");
        PresetInfo read;
        db.FindPresetByID ("edit0", read);
        db.GetNumCategories (db.FindCollection ("C1"));
        ++edits;
    }
    ASSERT_TRUE (WaitForScanner (db));
    if (requestedDuringPass)
    {
        EXPECT_EQ (db.GetPassCount(), 2);
    }
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ (db.GetNumPresets (db.FindCollection ("C" + juce::String (c)), 0), 60) << c;
    EXPECT_TRUE (UserRoot().getChildFile ("C0.presetdb").existsAsFile());
}

// Asked to stop, a pass removes nothing and says nothing, but the run still
// saves the database.
TEST_F (PresetScanner, AStopRequestEndsThePassButKeepsTheSave)
{
    WritePreset (UserRoot(), "Kept", "K", "P");
    db.AddCollection ("Stale");
    UpdateCounter updates (db);
    db.signalThreadShouldExit();
    RunScanner (db);
    EXPECT_GE (db.FindCollection ("Stale"), 0);
    EXPECT_TRUE (UserRoot().getChildFile ("Stale.presetdb").existsAsFile());
    TestSupport::PumpUntil ([] { return false; }, 50);
    EXPECT_EQ (updates.count, 0);
}

// At the end of a collection's scan a user node whose file is gone or lies
// outside the user preset folder goes, a factory node stays, and a category
// left without presets goes too (which alone counts as no change).
TEST_F (PresetScanner, StaleUserNodesAndEmptyCategoriesGo)
{
    WritePreset (UserRoot(), "Pads", "Warm", "Kept");
    WritePreset (UserRoot(), "Pads", "Warm", "Gone");
    UserRoot().getChildFile ("Pads/Empty").createDirectory();
    RunScanner (db);
    EXPECT_TRUE (NodeOf ("Pads", "Warm", "Gone").isValid());
    EXPECT_FALSE (db.GetCollection (db.FindCollection ("Pads")).presetTree.getChildWithName ("Empty").isValid());

    const auto elsewhere = TestSupport::GetTestRoot().getChildFile ("not-presets/Away.ombrixpreset");
    elsewhere.getParentDirectory().createDirectory();
    elsewhere.replaceWithText ("x");
    auto tree = db.GetCollection (db.FindCollection ("Pads")).presetTree;
    auto warm = tree.getChildWithName ("Warm");
    tree.appendChild (juce::ValueTree ("Nothing"), nullptr);
    EXPECT_FALSE (db.RemoveStaleEntries (tree));
    EXPECT_FALSE (tree.getChildWithName ("Nothing").isValid());

    juce::ValueTree away ("Away"), factory ("Factory");
    away.setProperty ("location", elsewhere.getFullPathName(), nullptr);
    factory.setProperty ("isfactorypreset", true, nullptr);
    warm.appendChild (away, nullptr);
    warm.appendChild (factory, nullptr);
    UserRoot().getChildFile ("Pads/Warm/Gone.ombrixpreset").deleteFile();
    EXPECT_TRUE (db.RemoveStaleEntries (tree));
    EXPECT_FALSE (NodeOf ("Pads", "Warm", "Gone").isValid());
    EXPECT_FALSE (NodeOf ("Pads", "Warm", "Away").isValid());
    EXPECT_TRUE (NodeOf ("Pads", "Warm", "Factory").isValid());
    EXPECT_TRUE (NodeOf ("Pads", "Warm", "Kept").isValid());
    elsewhere.getParentDirectory().deleteRecursively();
}

// A collection folder whose name the legal-file-name rule would change (this
// system's file names may hold ":" or "?") can have no record, since every
// record's folder name is legal: it is passed over with a line, instead of
// making a new record at every pass.
TEST_F (PresetScanner, AFolderNameNoRecordCanHaveIsPassedOver)
{
    LogCapture log;
    WritePreset (UserRoot(), "Bass: Deep", "Warm", "Soft");
    WritePreset (UserRoot(), "Plain", "Warm", "Soft");
    RunScanner (db);
    const int collections = db.GetNumCollections();
    RunScanner (db);
    RunScanner (db);
    EXPECT_EQ (db.GetNumCollections(), collections);
    EXPECT_EQ (db.FindCollection ("Bass: Deep"), -1);
    EXPECT_FALSE (UserRoot().getChildFile ("Bass Deep").exists());
    EXPECT_TRUE (NodeOf ("Plain", "Warm", "Soft").isValid());
    EXPECT_TRUE (log.Contains ("Preset folder skipped, its name cannot be a collection's folder name: "
                               + UserRoot().getChildFile ("Bass: Deep").getFullPathName()))
        << log.Text();
}

// Before a factory import a collection loses its factory nodes: those whose
// place is in the factory presets folder, and those without a place whose
// only copy is the factory one. User nodes stay, and so does a node without
// a place that has no copy at all; an emptied category goes, and the record
// is marked for saving.
TEST_F (PresetScanner, RemovingFactoryEntriesKeepsTheUsersPresets)
{
    WritePreset (FactoryRoot(), "Keys", "Soft", "Piano");
    WritePreset (FactoryRoot(), "Keys", "Soft", "Harp");
    WritePreset (FactoryRoot(), "Keys", "Hard", "Organ");
    WritePreset (UserRoot(), "Keys", "Soft", "Mine");
    WritePreset (UserRoot(), "Keys", "Soft", "Copied");
    RunScanner (db);
    auto soft = NodeOf ("Keys", "Soft", "Piano").getParent();
    ASSERT_TRUE (soft.isValid());
    soft.appendChild (juce::ValueTree ("Lost"), nullptr);
    NodeOf ("Keys", "Soft", "Harp").removeProperty ("location", nullptr);
    NodeOf ("Keys", "Soft", "Copied").removeProperty ("location", nullptr);

    db.RemoveFactoryEntries ("Keys");
    EXPECT_FALSE (NodeOf ("Keys", "Soft", "Piano").isValid());
    EXPECT_FALSE (NodeOf ("Keys", "Soft", "Harp").isValid());
    EXPECT_TRUE (NodeOf ("Keys", "Soft", "Lost").isValid());
    EXPECT_TRUE (NodeOf ("Keys", "Soft", "Mine").isValid());
    EXPECT_TRUE (NodeOf ("Keys", "Soft", "Copied").isValid());
    const auto record = db.GetCollection (db.FindCollection ("Keys"));
    EXPECT_FALSE (record.presetTree.getChildWithName ("Hard").isValid());
    EXPECT_TRUE (record.isDirty);
}
