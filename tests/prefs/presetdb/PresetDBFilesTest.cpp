// The database files and the preset folders: what is written, byte for
// byte, what is read back, and what damaged files become.

#include "PresetDBTestSupport.h"
#include "support/LogCapture.h"
#include "platform/ValueTreeReader.h"
#include <sys/stat.h>

using namespace PresetDBTests;

namespace
{
struct PresetFiles : public ::testing::Test
{
    CleanFolders folders;
    PresetDB db;

    juce::File Favorites() const { return UserRoot().getChildFile ("Favorites-And-Recents.xml"); }

    // The favourites file's text without its final zero byte, which must be there.
    juce::String FavoritesText() const
    {
        juce::MemoryBlock bytes;
        EXPECT_TRUE (Favorites().loadFileAsData (bytes));
        EXPECT_GT (bytes.getSize(), 0u);
        if (bytes.getSize() == 0)
            return {};
        EXPECT_EQ (bytes[bytes.getSize() - 1], 0);
        return juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize() - 1);
    }
};
}

// An empty database writes "Stuff" alone; a collection's file is the tree
// "Collection" with its id and name and the preset tree as its only child,
// and two saves write the same bytes.
TEST_F (PresetFiles, SavedFilesHoldExactlyTheirTrees)
{
    db.SaveDatabase();
    EXPECT_EQ (FavoritesText(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Stuff/>\r\n");

    const int c = db.AddCollection ("Pads");
    ASSERT_EQ (db.FindCategory (c, "Warm", true), 0);
    ASSERT_TRUE (db.SaveDatabase());
    const auto file = UserRoot().getChildFile ("Pads.presetdb");
    juce::MemoryBlock first, second;
    ASSERT_TRUE (file.loadFileAsData (first));

    const auto record = db.GetCollection (c);
    juce::ValueTree expected ("Collection");
    expected.setProperty ("Collection_ID", record.id, nullptr).setProperty ("Collection_Name", "Pads", nullptr);
    juce::ValueTree presetTree ("Collection_PresetTree");
    presetTree.appendChild (juce::ValueTree ("Warm"), nullptr);
    expected.appendChild (presetTree, nullptr);
    juce::MemoryOutputStream bytes;
    expected.writeToStream (bytes);
    EXPECT_EQ (first, bytes.getMemoryBlock());
    EXPECT_EQ (record.id.length(), 32);
    EXPECT_TRUE (record.id.containsOnly ("0123456789abcdef"));

    ASSERT_TRUE (db.SaveDatabase());
    ASSERT_TRUE (file.loadFileAsData (second));
    EXPECT_EQ (first, second);
    EXPECT_FALSE (record.presetTree.getParent().isValid());

    // A name is one collection; its folder and file take the legal name,
    // and the folder is made at once.
    const int before = db.GetNumCollections();
    EXPECT_EQ (db.AddCollection ("Pads"), c);
    EXPECT_EQ (db.GetNumCollections(), before);
    const int colon = db.AddCollection ("My:Pads");
    EXPECT_EQ (db.GetNumCollections(), before + 1);
    EXPECT_EQ (db.GetCollection (colon).folderName, "MyPads");
    EXPECT_EQ (db.GetCollection (colon).databaseFile, UserRoot().getChildFile ("MyPads.presetdb").getFullPathName());
    EXPECT_TRUE (UserRoot().getChildFile ("MyPads").isDirectory());
    EXPECT_EQ (db.GetCollectionPath ("My:Pads"), db.GetUserPresetFolder() + "MyPads");
    EXPECT_EQ (db.GetCollectionPath ("Nowhere"), "");

    // A record made for a folder is written by the next save; a long
    // folder name keeps the file name within the legal length, extension
    // included.
    const int fresh = db.GetCollectionForFolder ("Fresh");
    const auto longName = juce::String::repeatedString ("x", 140);
    const int longOne = db.GetCollectionForFolder (longName);
    ASSERT_TRUE (db.SaveDatabase());
    EXPECT_TRUE (juce::File (db.GetCollection (fresh).databaseFile).existsAsFile());
    const juce::File longFile (db.GetCollection (longOne).databaseFile);
    EXPECT_TRUE (longFile.getFileName().endsWith (".presetdb"));
    EXPECT_LE (longFile.getFileName().length(), 128);
    EXPECT_TRUE (longFile.existsAsFile());
}

// Favourites at 0, 1 and 2 whose second preset is gone: "f0" and "f2", each
// attribute list wrapped as the framework wraps it. Recents follow.
TEST_F (PresetFiles, FavouritesKeepTheirIndicesAndSkipMissingPresets)
{
    const auto a = WritePreset (UserRoot(), "Pads", "Warm", "Alpha");
    const auto b = WritePreset (UserRoot(), "Pads", "Warm", "Beta");
    const auto c = WritePreset (UserRoot(), "Pads", "Warm", "Gamma");
    RunScanner (db);
    juce::StringArray ids;
    const int pads = db.FindCollection ("Pads");
    for (auto& name : { "Alpha", "Beta", "Gamma" })
    {
        const int index = db.FindPresetIndexByName (pads, 0, name);
        PresetInfo info;
        ASSERT_TRUE (db.GetPresetInfo (pads, 0, index, info)) << name;
        ids.add (info.presetID);
        db.SetFavorite (info.presetID, "", true);
    }
    PresetInfo beta;
    ASSERT_TRUE (db.FindPresetByID (ids[1], beta));
    ASSERT_TRUE (db.DeletePreset (beta));
    EXPECT_FALSE (b.exists());

    db.SaveDatabase();
    const auto text = FavoritesText();
    EXPECT_TRUE (text.contains ("<f0 id=\"" + ids[0] + "\" snapName=\"\" name=\"Alpha\"\r\n        category=\"Warm\" ")) << text;
    EXPECT_FALSE (text.contains ("<f1 "));
    EXPECT_TRUE (text.contains ("<f2 id=\"" + ids[2] + "\"")) << text;
    EXPECT_TRUE (text.contains ("collection=\"Pads\" location=\"" + c.getFullPathName() + "\"/>")) << text;
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Stuff>\r\n  <Favorites>\r\n"));
    EXPECT_FALSE (text.contains ("RecentPresets"));
    juce::ignoreUnused (a);
}

// After a rebuild gave the preset a new id, a favourite is found again by
// collection, category and name; the recents drop what they cannot find.
TEST_F (PresetFiles, FavouritesAreFoundAgainByPlace)
{
    WritePreset (UserRoot(), "Pads", "Warm", "Alpha");
    RunScanner (db);
    PresetInfo info;
    ASSERT_TRUE (db.GetPresetInfo (db.FindCollection ("Pads"), 0, 0, info));
    const auto oldID = info.presetID;
    db.SetFavorite (oldID, "Soft", true);
    db.AddRecentPreset (oldID, "");
    db.AddRecentPreset ("gone", "");
    db.SaveDatabase();

    // The collection's file is lost: a run rebuilds it with new ids, and the
    // favourites file written before that comes back.
    const auto favourites = Favorites().loadFileAsString();
    UserRoot().getChildFile ("Pads.presetdb").deleteFile();
    {
        PresetDB later;
        later.LoadDatabase();
        EXPECT_EQ (later.GetNumFavorites(), 0);
        EXPECT_EQ (later.GetNumRecents(), 0);
        RunScanner (later);
    }
    Favorites().replaceWithText (favourites);
    PresetDB third;
    third.LoadDatabase();
    ASSERT_EQ (third.GetNumFavorites(), 1);
    FavoriteEntry entry;
    ASSERT_TRUE (third.GetFavorite (0, entry));
    EXPECT_NE (entry.presetID, oldID);
    EXPECT_EQ (entry.snapName, "Soft");
    PresetInfo found;
    ASSERT_TRUE (third.FindPresetByID (entry.presetID, found));
    EXPECT_EQ (found.name, "Alpha");
}

// "User Presets" is always there; a ":" stays in the name but leaves the
// folder and file names; an empty or unreadable collection file is dropped;
// an unreadable favourites file is kept aside, not overwritten.
TEST_F (PresetFiles, LoadingRepairsWhatItCannotRead)
{
    LogCapture log;
    // A file without a collection name, one that is no tree, one truncated.
    juce::ValueTree nameless ("Collection");
    nameless.appendChild (juce::ValueTree ("Collection_PresetTree"), nullptr);
    {
        juce::FileOutputStream out (UserRoot().getChildFile ("Nameless.presetdb"));
        nameless.writeToStream (out);
    }
    UserRoot().getChildFile ("Junk.presetdb").replaceWithText ("not a tree");
    juce::MemoryOutputStream whole;
    juce::ValueTree cut ("Collection");
    cut.setProperty ("Collection_Name", "Cut", nullptr).appendChild (juce::ValueTree ("Collection_PresetTree"), nullptr);
    cut.writeToStream (whole);
    UserRoot().getChildFile ("Cut.presetdb").replaceWithData (whole.getData(), whole.getDataSize() - 3);
    // And one with a name but no preset tree.
    {
        juce::ValueTree treeless ("Collection");
        treeless.setProperty ("Collection_Name", "Treeless", nullptr);
        juce::FileOutputStream out (UserRoot().getChildFile ("Treeless.presetdb"));
        treeless.writeToStream (out);
    }
    Favorites().replaceWithText ("<Stuff><Favorites>");

    EXPECT_FALSE (db.LoadDatabase());
    EXPECT_FALSE (UserRoot().getChildFile ("Nameless.presetdb").exists());
    EXPECT_FALSE (UserRoot().getChildFile ("Junk.presetdb").exists());
    EXPECT_FALSE (UserRoot().getChildFile ("Cut.presetdb").exists());
    EXPECT_FALSE (UserRoot().getChildFile ("Treeless.presetdb").exists());
    EXPECT_EQ (db.GetNumCollections(), 1);
    EXPECT_EQ (db.GetCollectionName (0), "User Presets");
    EXPECT_TRUE (UserRoot().getChildFile ("User Presets").isDirectory());
    EXPECT_EQ (UserRoot().getChildFile ("Favorites-And-Recents.xml.unreadable").loadFileAsString(), "<Stuff><Favorites>");
    db.SaveDatabase();
    EXPECT_EQ (UserRoot().getChildFile ("Favorites-And-Recents.xml.unreadable").loadFileAsString(), "<Stuff><Favorites>");

    const int index = db.GetCollectionForFolder ("Live: Set");
    const auto record = db.GetCollection (index);
    EXPECT_EQ (record.name, "Live: Set");
    EXPECT_EQ (record.folderName, "Live Set");
    EXPECT_EQ (juce::File (record.databaseFile).getFileName(), "Live Set.presetdb");
    EXPECT_TRUE (UserRoot().getChildFile ("Live Set").isDirectory());
    EXPECT_EQ (db.GetCollectionForFolder ("Live Set"), index);
}

// A database file that cannot be replaced keeps its old content.
TEST_F (PresetFiles, AFailedSaveKeepsTheLastFile)
{
    db.AddCollection ("Pads");
    ASSERT_TRUE (db.SaveDatabase());
    const auto file = UserRoot().getChildFile ("Pads.presetdb");
    juce::MemoryBlock before;
    file.loadFileAsData (before);
    db.FindCategory (0, "Changed", true);
    if (! LockFolder (UserRoot(), true))
        GTEST_SKIP() << "the folder cannot be locked here";
    const bool wrote = db.SaveDatabase();
    LockFolder (UserRoot(), false);
    EXPECT_FALSE (wrote);
    juce::MemoryBlock after;
    file.loadFileAsData (after);
    EXPECT_EQ (before, after);
}

// The folder rules: the two refusals with their lines, a new folder with
// and without moving, the path from a factory preset to its user copy.
TEST_F (PresetFiles, UserFolderRulesAndPathMapping)
{
    LogCapture log;
    FactoryRoot().getChildFile ("Pads").getChildFile ("Deep").createDirectory();
    EXPECT_FALSE (db.IsValidUserPresetFolder (FactoryRoot().getFullPathName().toUpperCase()));
    EXPECT_TRUE (log.Contains ("Error: Cannot set user preset path to the factory preset folder!"));
    EXPECT_FALSE (db.IsValidUserPresetFolder (FactoryRoot().getChildFile ("Pads").getChildFile ("Deep").getFullPathName()));
    EXPECT_TRUE (log.Contains ("Error: Cannot set user preset folder to be inside of the factory preset folder!"));
    EXPECT_FALSE (db.IsValidUserPresetFolder (""));
    EXPECT_FALSE (db.IsValidUserPresetFolder (TestSupport::GetTestRoot().getChildFile ("nowhere").getFullPathName()));
    // A file of that name is no folder; a relative path names none.
    const auto aFile = TestSupport::GetTestRoot().getChildFile ("a-file");
    aFile.replaceWithText ("x");
    EXPECT_FALSE (db.IsValidUserPresetFolder (aFile.getFullPathName()));
    EXPECT_FALSE (db.IsValidUserPresetFolder ("relative/folder"));
    aFile.deleteFile();

    const auto mine = TestSupport::GetTestRoot().getChildFile ("MyPresets");
    mine.createDirectory();
    ASSERT_TRUE (db.SetUserPresetFolder (mine.getFullPathName(), true));
    EXPECT_EQ (db.GetUserPresetFolder(), PresetDB::GetDefaultUserPresetFolder());
    EXPECT_EQ (db.GetMoveToFolder(), mine.getFullPathName() + "/");
    ASSERT_TRUE (db.SetUserPresetFolder (mine.getFullPathName(), false));
    EXPECT_EQ (db.GetUserPresetFolder(), mine.getFullPathName() + "/");
    // The same folder again with the move flag records no move.
    PresetDB other;
    ASSERT_TRUE (other.SetUserPresetFolder (other.GetUserPresetFolder(), true));
    EXPECT_EQ (other.GetMoveToFolder(), "");

    const auto factoryPreset = FactoryRoot().getChildFile ("Pads/Warm/Soft.ombrixpreset").getFullPathName();
    EXPECT_EQ (db.GetUserPresetPath (factoryPreset), mine.getFullPathName() + "/Pads/Warm/Soft.ombrixpreset");
    EXPECT_TRUE (db.IsInUserPresetFolder (mine.getChildFile ("a/b/c.ombrixpreset").getFullPathName()));
    EXPECT_FALSE (db.IsInUserPresetFolder (mine.getFullPathName()));
    mine.deleteRecursively();
}

// The look-ups by index are exact and create nothing.
TEST_F (PresetFiles, IndexLookupsAreExact)
{
    WritePreset (UserRoot(), "Pads", "Warm", "Soft");
    WritePreset (UserRoot(), "Pads", "Warm", "Hard");
    RunScanner (db);
    const int c = db.FindCollection ("Pads");
    ASSERT_GE (c, 0);
    EXPECT_EQ (db.FindCollection ("pads"), -1);
    const int k = db.FindCategory (c, "Warm", false);
    ASSERT_EQ (k, 0);
    EXPECT_EQ (db.FindCategory (c, "warm", false), -1);
    const int soft = db.FindPresetIndexByName (c, k, "Soft");
    ASSERT_GE (soft, 0);
    EXPECT_EQ (db.FindPresetIndexByName (c, k, "soft"), -1);
    PresetInfo info;
    ASSERT_TRUE (db.GetPresetInfo (c, k, soft, info));
    EXPECT_EQ (db.FindPresetIndexByID (c, k, info.presetID), soft);
    EXPECT_EQ (db.FindPresetIndexByID (c, k, info.presetID.toUpperCase()), -1);
    EXPECT_EQ (db.FindPresetIndexByID (c, 5, info.presetID), -1);
    EXPECT_EQ (db.GetCategoryFolder (c, k), UserRoot().getChildFile ("Pads/Warm").getFullPathName());
    EXPECT_EQ (db.GetCategoryFolder (c, 9), UserRoot().getChildFile ("Pads").getFullPathName());
    EXPECT_EQ (db.GetCategoryFolder (9, 0), "");
    EXPECT_EQ (db.GetCollectionFolder (c), UserRoot().getFullPathName() + "/Pads");
    EXPECT_EQ (db.GetCollectionFolder (-1), "");
    EXPECT_EQ (db.GetCollectionFolder (db.GetNumCollections()), "");
    EXPECT_EQ (db.GetNumCategories (c), 1);
    EXPECT_EQ (info.presetType, 3);
    EXPECT_EQ (info.keywords, "warm soft");
}

// What a favourites file brings back: a recent entry needs a found preset,
// an id and a time (text that is no time gives time 0); a favourite whose id
// is unknown is found by its place only when its name is the preset's file
// name, and looking for its collection makes that collection.
TEST_F (PresetFiles, RecentsAndFavouritesComeBackByTheirRules)
{
    WritePreset (UserRoot(), "Pads", "Warm", "Alpha", "Shown Alpha");
    RunScanner (db);
    PresetInfo info;
    ASSERT_TRUE (db.GetPresetInfo (db.FindCollection ("Pads"), 0, 0, info));
    const auto id = info.presetID;
    db.SaveDatabase();
    Favorites().replaceWithText ("<Stuff><RecentPresets>"
                                 "<r0 presetID=\"" + id + "\" snapName=\"V\" timeUsed=\"not a time\"/>"
                                 "<r1 presetID=\"\" timeUsed=\"20240101T120000.000Z\"/>"
                                 "<r2 presetID=\"" + id + "\"/>"
                                 "<r3 presetID=\"unknown\" timeUsed=\"20240101T120000.000Z\"/>"
                                 "<r4 presetID=\"" + id + "\" timeUsed=\"20240101T120000.000Z\"/>"
                                 "</RecentPresets><Favorites>"
                                 "<f0 id=\"old\" collection=\"Pads\" category=\"Warm\" name=\"Alpha\"/>"
                                 "<f1 id=\"old\" collection=\"Pads\" category=\"Warm\" name=\"Shown Alpha\"/>"
                                 "<f2 id=\"old\" collection=\"Elsewhere\" category=\"Warm\" name=\"\"/>"
                                 "<f3 id=\"old\" collection=\"\" category=\"Warm\" name=\"Alpha\"/>"
                                 "</Favorites></Stuff>");
    PresetDB later;
    EXPECT_TRUE (later.LoadDatabase());
    ASSERT_EQ (later.GetNumRecents(), 2);
    RecentEntry recent;
    ASSERT_TRUE (later.GetRecent (0, recent));
    EXPECT_EQ (recent.snapName, "V");
    EXPECT_EQ (recent.timeUsed, 0);
    ASSERT_TRUE (later.GetRecent (1, recent));
    EXPECT_EQ (recent.timeUsed, juce::Time::fromISO8601 ("20240101T120000.000Z").toMilliseconds());
    ASSERT_EQ (later.GetNumFavorites(), 1);
    FavoriteEntry favourite;
    ASSERT_TRUE (later.GetFavorite (0, favourite));
    EXPECT_EQ (favourite.presetID, id);
    EXPECT_GE (later.FindCollection ("Elsewhere"), 0);
    EXPECT_TRUE (UserRoot().getChildFile ("Elsewhere").isDirectory());
    EXPECT_EQ (later.FindCollection (""), -1);
}

// A recent entry keeps its time to the millisecond through the file, as
// ISO 8601 text; one whose preset is a factory preset the user deleted does
// not come back.
TEST_F (PresetFiles, RecentTimesAndDeletedFactoryPresets)
{
    WritePreset (FactoryRoot(), "Pads", "Warm", "Beta", "Beta");
    WritePreset (UserRoot(), "Pads", "Warm", "Alpha", "Alpha");
    RunScanner (db);
    const int c = db.FindCollection ("Pads");
    const int k = db.FindCategory (c, "Warm", false);
    PresetInfo alpha, beta;
    ASSERT_TRUE (db.GetPresetInfo (c, k, db.FindPresetIndexByName (c, k, "Alpha"), alpha));
    ASSERT_TRUE (db.GetPresetInfo (c, k, db.FindPresetIndexByName (c, k, "Beta"), beta));
    db.AddRecentPreset (beta.presetID, {});
    db.AddRecentPreset (alpha.presetID, "V");
    db.SetFavorite (alpha.presetID, "V", true);
    db.SetFavorite (beta.presetID, {}, true);
    ASSERT_TRUE (db.DeletePreset (beta));
    ASSERT_TRUE (beta.bIsDeletedFactoryPreset);
    RecentEntry newest;
    ASSERT_TRUE (db.GetRecent (0, newest));
    db.SaveDatabase();

    const auto stuff = juce::ValueTree::fromXml (FavoritesText());
    const auto written = stuff.getChildWithName ("RecentPresets").getChild (0);
    EXPECT_EQ (written["timeUsed"].toString(), PresetTimeText (juce::Time (newest.timeUsed)));
    // Beta's favourite no longer known by its id is looked for by place,
    // where it is a deleted factory preset: it is dropped too, as its recent
    // entry is.
    ASSERT_TRUE (Favorites().replaceWithText (FavoritesText().replace (" id=\"" + beta.presetID, " id=\"old")));
    PresetDB later;
    ASSERT_TRUE (later.LoadDatabase());
    ASSERT_EQ (later.GetNumRecents(), 1);
    RecentEntry back;
    ASSERT_TRUE (later.GetRecent (0, back));
    EXPECT_EQ (back.presetID, alpha.presetID);
    EXPECT_EQ (back.snapName, "V");
    EXPECT_EQ (back.timeUsed, newest.timeUsed);
    ASSERT_EQ (later.GetNumFavorites(), 1);
    FavoriteEntry favourite;
    ASSERT_TRUE (later.GetFavorite (0, favourite));
    EXPECT_EQ (favourite.presetID, alpha.presetID);
    EXPECT_EQ (favourite.snapName, "V");

    // A collection read from its file and changed by a scan is written by
    // the run's save.
    WritePreset (UserRoot(), "Pads", "Warm", "Gamma");
    RunScanner (later);
    PresetDB third;
    ASSERT_TRUE (third.LoadDatabase());
    const int pads = third.FindCollection ("Pads");
    EXPECT_GE (third.FindPresetIndexByName (pads, third.FindCategory (pads, "Warm", false), "Gamma"), 0);
}

// Choosing a folder wakes the scanner once its scanning is on: a run that
// is not under way starts, and its pass reads the new folder.
TEST_F (PresetFiles, ANewFolderWakesTheScanner)
{
    const auto mine = TestSupport::GetTestRoot().getChildFile ("WokenPresets");
    mine.deleteRecursively();
    WritePreset (mine, "Mine", "Warm", "Soft");
    ASSERT_TRUE (db.SetUserPresetFolder (mine.getFullPathName(), false));
    EXPECT_FALSE (db.isThreadRunning());
    EXPECT_EQ (db.GetPassCount(), 0);

    db.LoadAndStartScanning();
    ASSERT_TRUE (WaitForScanner (db));
    const int passes = db.GetPassCount();
    EXPECT_GE (db.FindCollection ("Mine"), 0);
    ASSERT_TRUE (db.SetUserPresetFolder (UserRoot().getFullPathName(), false));
    ASSERT_TRUE (WaitForScanner (db));
    EXPECT_GT (db.GetPassCount(), passes);
    EXPECT_EQ (db.FindCollection ("Mine"), -1);
    mine.deleteRecursively();
}
