// Collection zips: the checks before an import, the user and factory
// imports, and what hostile entries and names may not do. Also the
// deletions of presets, which stay inside the preset folders.

#include "PresetDBTestSupport.h"
#include "support/LogCapture.h"
#include "support/TestZip.h"

using namespace PresetDBTests;

namespace
{
struct PresetImport : public ::testing::Test
{
    CleanFolders folders;
    PresetDB db;
    const juce::File zips { TestSupport::GetTestRoot().getChildFile ("zips") };
    const juce::File outside { TestSupport::GetTestRoot().getChildFile ("outside") };

    PresetImport()
    {
        zips.deleteRecursively();
        outside.deleteRecursively();
    }

    juce::File Zip (const juce::String& name, std::vector<ZipEntrySpec> entries)
    {
        return WriteZip (zips.getChildFile (name), entries);
    }

    static ZipEntrySpec Preset (const juce::String& path) { return { path, PresetBytes (path), false, 0 }; }
};
}

// The check's answer, message and count; the collection name the zip gives.
TEST_F (PresetImport, ZipChecksFollowTheFirstPresetEntry)
{
    const juce::String badLayout ("Zip file has incorrect folder structure for presets! Ensure that the category folders are at the top level of the zip file. Presets should be in the category folders.");
    const juce::String nothing ("Could not find any presets in the imported zip file with file extension 'ombrixpreset'.");
    struct Case { const char* zip; std::vector<const char*> entries; bool ok; const char* message; int count; const char* collection; };
    const Case cases[] = {
        { "Pads.zip", { "Warm/Soft.ombrixpreset", "Warm/Hard.ombrixpreset" }, true, "", 2, "Pads" },
        { "Any.zip", { "My.Pads/Warm/Soft.ombrixpreset" }, true, "", 1, "My" },
        { "Deep.zip", { "a/b/c/d.ombrixpreset", "Warm/Soft.ombrixpreset" }, false, badLayout.toRawUTF8(), 2, "Deep" },
        { "None.zip", { "Warm/readme.txt" }, false, nothing.toRawUTF8(), 0, "" },
        { "Mixed.zip", { "Warm/Soft.ombrixpreset", "Coll/Warm/x.ombrixpreset.bak" }, true, "", 2, "Coll" },
    };
    for (auto& c : cases)
    {
        std::vector<ZipEntrySpec> entries;
        for (auto* path : c.entries)
            entries.push_back (Preset (path));
        const auto zip = Zip (c.zip, entries);
        juce::String message;
        int count = -1;
        EXPECT_EQ (db.CheckPresetZip (zip.getFullPathName(), message, count), c.ok) << c.zip;
        EXPECT_EQ (message, juce::String (c.message)) << c.zip;
        EXPECT_EQ (count, c.count) << c.zip;
        // The name goes by the last preset entry, the check by the first.
        EXPECT_EQ (db.GetCollectionNameOfZip (zip.getFullPathName()), juce::String (c.collection)) << c.zip;
    }
    juce::String message;
    int count = -1;
    EXPECT_FALSE (db.CheckPresetZip (zips.getChildFile ("missing.zip").getFullPathName(), message, count));
    EXPECT_EQ (message, nothing);
    EXPECT_EQ (count, 0);
}

// A user import drops the zip's top folder, takes only preset files, and
// writes nothing for climbing entries, links or entries claiming huge sizes.
TEST_F (PresetImport, UserImportWritesOnlyInsideItsCollection)
{
    LogCapture log;
    outside.createDirectory();
    const auto zip = Zip ("Mine.zip", {
        Preset ("Mine/Warm/Soft.ombrixpreset"),
        Preset ("Mine/Warm/notes.txt"),
        Preset ("Mine/Warm/Upper.OMBRIXPRESET"),
        Preset ("../../../outside/Escape.ombrixpreset"),
        Preset ("Mine/../../../../outside/Climb.ombrixpreset"),
        { "Mine/Warm/Link.ombrixpreset", juce::MemoryBlock ("/etc/passwd", 11), true, 0 },
        { "Mine/Warm/Huge.ombrixpreset", PresetBytes ("Huge"), false, 0xfffffff0u },
    });
    juce::ZipFile archive (zip);
    EXPECT_TRUE (db.ImportCollection (archive, "Mine", false));
    const auto destination = UserRoot().getChildFile ("Mine");
    EXPECT_TRUE (destination.getChildFile ("Warm/Soft.ombrixpreset").existsAsFile());
    EXPECT_FALSE (destination.getChildFile ("Warm/notes.txt").exists());
    EXPECT_FALSE (destination.getChildFile ("Warm/Upper.OMBRIXPRESET").exists());
    EXPECT_FALSE (destination.getChildFile ("Warm/Link.ombrixpreset").exists());
    EXPECT_FALSE (destination.getChildFile ("Warm/Huge.ombrixpreset").exists());
    EXPECT_TRUE (outside.findChildFiles (juce::File::findFilesAndDirectories, true).isEmpty());
    int skipped = 0;
    for (auto& line : log.Lines())
        skipped += line.startsWith ("PresetDB::ImportCollection - skipped entry") ? 1 : 0;
    EXPECT_GE (skipped, 2);

    // The queued pass scans only the imported folder, and removes no
    // record; the next pass is a full one again.
    db.AddCollection ("Ghost");
    ASSERT_TRUE (UserRoot().getChildFile ("Ghost").deleteRecursively());
    WritePreset (UserRoot(), "Other", "Cold", "Ice");
    RunScanner (db);
    EXPECT_EQ (db.GetNumPresets (db.FindCollection ("Mine"), 0), 1);
    EXPECT_GE (db.FindCollection ("Ghost"), 0);
    EXPECT_EQ (db.FindCollection ("Other"), -1);
    RunScanner (db);
    EXPECT_EQ (db.FindCollection ("Ghost"), -1);
    EXPECT_GE (db.FindCollection ("Other"), 0);
}

// Zips that lie, into a user and a factory collection: entries whose names
// are not UTF-8 are skipped before their name is used, an entry that holds
// more than it declares is stopped while it is written, and neither leaves a
// file or a temporary behind. The checks before an import find no presets in
// a zip of bad names only.
TEST_F (PresetImport, LyingEntriesAreRefusedAndNothingIsLeft)
{
    juce::MemoryBlock large (300 * 1024, true);
    auto named = [] (const char* raw) { return TestZip::TEntry { "", PresetBytes ("bad"), false, -1, raw }; };
    const std::vector<TestZip::TEntry> badNames = {
        named ("Warm/Over\xc0\xaflong.ombrixpreset"),
        named ("Warm/Lead\xf8\x88\x80\x80\x80.ombrixpreset"),
        named ("Warm/\x80Lone.ombrixpreset"),
        named ("Warm/Cut.ombrixpreset\xf0\x9f\x8e"),
    };
    auto entries = badNames;
    entries.push_back (TestZip::File ("Warm/Soft.ombrixpreset", PresetBytes ("Warm/Soft.ombrixpreset")));
    entries.push_back ({ "Warm/Liar.ombrixpreset", large, false, 1000 });
    const auto bytes = TestZip::Make (entries);
    const auto file = zips.getChildFile ("Lying.zip");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

    for (const bool factory : { false, true })
    {
        SCOPED_TRACE (factory ? "factory" : "user");
        LogCapture log;
        juce::ZipFile archive (file);
        EXPECT_TRUE (db.ImportCollection (archive, "Lying", factory));
        const auto destination = (factory ? FactoryRoot() : UserRoot()).getChildFile ("Lying");
        EXPECT_TRUE (destination.getChildFile ("Warm/Soft.ombrixpreset").existsAsFile());
        EXPECT_FALSE (destination.getChildFile ("Warm/Liar.ombrixpreset").exists());
        const auto written = destination.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no);
        EXPECT_EQ (written.size(), 1) << "only the good preset, no temporary";
        int skipped = 0, cut = 0;
        for (auto& line : log.Lines())
        {
            skipped += line == "PresetDB::ImportCollection - skipped an entry: its name is not valid UTF-8" ? 1 : 0;
            cut += line.endsWith ("Liar.ombrixpreset not extracted: it holds more than the 1000 bytes it declares") ? 1 : 0;
        }
        EXPECT_EQ (skipped, (int) badNames.size());
        EXPECT_EQ (cut, 1);
    }

    const auto onlyBad = zips.getChildFile ("BadNames.zip");
    const auto badBytes = TestZip::Make (badNames);
    ASSERT_TRUE (onlyBad.replaceWithData (badBytes.getData(), badBytes.getSize()));
    juce::String message;
    int count = -1;
    EXPECT_FALSE (db.CheckPresetZip (onlyBad.getFullPathName(), message, count));
    EXPECT_EQ (count, 0);
    EXPECT_TRUE (message.startsWith ("Could not find any presets")) << message;
    EXPECT_EQ (db.GetCollectionNameOfZip (onlyBad.getFullPathName()), "");
}

// A zip dropped on the program whose entry name holds a NUL byte (which the
// framework would read as the name cut there) is refused whole, as a
// downloaded archive is: the checks before the import say so, and the
// import writes nothing.
TEST_F (PresetImport, EntryNamesCutAtANulRefuseTheWholeZip)
{
    auto cut = TestZip::File ("", PresetBytes ("Cut"));
    cut.rawName = std::string ("Mine/Warm/Cut.ombrixpreset") + '\0' + "../../x";
    const std::vector<TestZip::TEntry> entries { TestZip::File ("Mine/Warm/Soft.ombrixpreset", PresetBytes ("Soft")), cut };
    const auto bytes = TestZip::Make (entries);
    const auto file = zips.getChildFile ("Cut.zip");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

    juce::String message;
    int count = -1;
    EXPECT_FALSE (db.CheckPresetZip (file.getFullPathName(), message, count));
    EXPECT_EQ (message, "The zip file holds an entry whose name is not valid text.");
    EXPECT_EQ (db.GetCollectionNameOfZip (file.getFullPathName()), "");
    for (const bool factory : { false, true })
    {
        LogCapture log;
        EXPECT_FALSE (db.ImportCollection (file, "Mine", factory));
        EXPECT_TRUE (log.Contains ("PresetDB::ImportCollection - refused " + file.getFullPathName()
                                   + ": an entry name is not valid text")) << log.Text();
        EXPECT_FALSE ((factory ? FactoryRoot() : UserRoot()).getChildFile ("Mine").exists());
    }

    // The same zip without the cut entry imports through the same road.
    const auto whole = TestZip::Make ({ entries[0] });
    ASSERT_TRUE (file.replaceWithData (whole.getData(), whole.getSize()));
    EXPECT_TRUE (db.CheckPresetZip (file.getFullPathName(), message, count)) << message;
    EXPECT_TRUE (db.ImportCollection (file, "Mine", false));
    EXPECT_TRUE (UserRoot().getChildFile ("Mine/Warm/Soft.ombrixpreset").existsAsFile());
}

// A collection name that is no folder name writes and deletes nothing.
TEST_F (PresetImport, CollectionNamesThatClimbAreRefused)
{
    WritePreset (UserRoot(), "Keep", "Warm", "Soft");
    WritePreset (FactoryRoot(), "Keep", "Warm", "Soft");
    const auto zip = Zip ("Evil.zip", { Preset ("Warm/Soft.ombrixpreset") });
    for (auto* name : { "..", ".", "", "a/b", "..\\x" })
    {
        juce::ZipFile archive (zip);
        EXPECT_TRUE (db.ImportCollection (archive, name, true)) << name;
        juce::ZipFile again (zip);
        EXPECT_TRUE (db.ImportCollection (again, name, false)) << name;
    }
    EXPECT_TRUE (UserRoot().getChildFile ("Keep/Warm/Soft.ombrixpreset").existsAsFile());
    EXPECT_TRUE (FactoryRoot().getChildFile ("Keep/Warm/Soft.ombrixpreset").existsAsFile());
    EXPECT_FALSE (FactoryRoot().getParentDirectory().getChildFile ("Warm").exists());
}

// A factory import replaces the old factory folder, and user copies equal to
// their new factory copy go with their emptied folders; changed ones stay.
TEST_F (PresetImport, FactoryImportReplacesAndTidies)
{
    LogCapture log;
    WritePreset (FactoryRoot(), "Pads", "Old", "Gone");
    const auto same = UserRoot().getChildFile ("Pads/Warm/Soft.ombrixpreset");
    same.getParentDirectory().createDirectory();
    same.replaceWithData (PresetBytes ("Warm/Soft.ombrixpreset").getData(), PresetBytes ("Warm/Soft.ombrixpreset").getSize());
    const auto changed = WritePreset (UserRoot(), "Pads", "Cold", "Ice", "My Ice");
    const auto zip = Zip ("Pads.zip", { Preset ("Warm/Soft.ombrixpreset"), Preset ("Cold/Ice.ombrixpreset"),
                                        Preset ("../Escape.ombrixpreset") });
    // The old factory preset is in the database before the import.
    RunScanner (db);
    ASSERT_GE (db.FindCategory (db.FindCollection ("Pads"), "Old", false), 0);
    juce::ZipFile archive (zip);
    EXPECT_TRUE (db.ImportCollection (archive, "Pads", true));
    EXPECT_FALSE (FactoryRoot().getChildFile ("Pads/Old").exists());
    EXPECT_TRUE (FactoryRoot().getChildFile ("Pads/Warm/Soft.ombrixpreset").existsAsFile());
    EXPECT_FALSE (FactoryRoot().getChildFile ("Escape.ombrixpreset").exists());
    EXPECT_FALSE (same.exists());
    EXPECT_FALSE (same.getParentDirectory().exists());
    EXPECT_TRUE (log.Contains ("Removed redundant factory preset => " + same.getFullPathName()));
    EXPECT_TRUE (changed.existsAsFile());
    EXPECT_TRUE (HasFactoryVersion (changed.getFullPathName()));
    EXPECT_FALSE (IsInFactoryPresetsFolder (changed.getFullPathName()));
    EXPECT_TRUE (IsInFactoryPresetsFolder (FactoryRoot().getChildFile ("Pads/Warm/Soft.ombrixpreset").getFullPathName()));
    EXPECT_FALSE (IsInFactoryPresetsFolder (FactoryRoot().getChildFile ("Pads/Loose.ombrixpreset").getFullPathName()));
    EXPECT_EQ (PresetDB::GetFactoryPresetPath (UserRoot().getChildFile ("Pads/Warm/Missing.ombrixpreset").getFullPathName()), "");

    RunScanner (db);
    PresetInfo info;
    const int c = db.FindCollection ("Pads");
    const int k = db.FindCategory (c, "Cold", false);
    ASSERT_TRUE (db.GetPresetInfo (c, k, db.FindPresetIndexByName (c, k, "Ice"), info));
    EXPECT_TRUE (info.bIsEditedFactoryPreset);
    // The factory preset the new zip no longer holds left the database.
    EXPECT_EQ (db.FindCategory (c, "Old", false), -1);
}

// The factory path rules answer every path as the juce::File route of their
// definition does, also for paths the framework rewrites (a trailing
// separator, "./", "..", a name starting with "~"), shallow paths, a folder
// where a file should be and a "Factory Presets" that is no folder.
TEST_F (PresetImport, FactoryPathRulesAnswerAsTheFileRoute)
{
    WritePreset (FactoryRoot(), "Pads", "Warm", "Soft");
    WritePreset (FactoryRoot(), "Pads", "~Odd", "Soft");
    FactoryRoot().getChildFile ("Pads/Warm/Folder.ombrixpreset").createDirectory();
    const auto elsewhere = TestSupport::GetTestRoot().getChildFile ("elsewhere");
    elsewhere.getChildFile ("Factory Presets").deleteRecursively();
    elsewhere.createDirectory();
    ASSERT_TRUE (elsewhere.getChildFile ("Factory Presets").replaceWithText ("not a folder"));
    const auto factoryRoot = FactoryRoot().getFullPathName(), user = UserRoot().getFullPathName();
    const juce::String paths[] = {
        user + "/Pads/Warm/Soft.ombrixpreset", user + "/Pads/Warm/Hard.ombrixpreset",
        user + "/Pads/Warm/Folder.ombrixpreset", user + "/Pads/Warm/Soft.ombrixpreset/",
        user + "/Pads/./Warm/Soft.ombrixpreset", user + "/Pads/Cold/../Warm/Soft.ombrixpreset",
        user + "/Pads//Warm/Soft.ombrixpreset", user + "/Pads/~Odd/Soft.ombrixpreset", user + "/Pads/Warm/..",
        factoryRoot + "/Pads/Warm/Soft.ombrixpreset", factoryRoot + "/Pads/Soft.ombrixpreset",
        factoryRoot + "/Pads/Warm/Gone.ombrixpreset", elsewhere.getFullPathName() + "/Factory Presets/Pads/Warm/Soft.ombrixpreset",
        "/Warm/Soft.ombrixpreset", "/Soft.ombrixpreset", "/", "", "relative/Pads/Warm/Soft.ombrixpreset",
    };
    for (auto& path : paths)
    {
        const auto file = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
        const auto category = file.getParentDirectory(), collection = category.getParentDirectory();
        const auto candidate = file == juce::File() ? juce::File()
                                                    : FactoryRoot().getChildFile (collection.getFileName())
                                                          .getChildFile (category.getFileName()).getChildFile (file.getFileName());
        const auto root = collection.getParentDirectory();
        const bool inFactory = file != juce::File() && root.getFileName() == "Factory Presets" && root.isDirectory();
        EXPECT_EQ (PresetDB::GetFactoryPresetPath (path), candidate.existsAsFile() ? candidate.getFullPathName() : juce::String()) << path;
        EXPECT_EQ (HasFactoryVersion (path), candidate.existsAsFile()) << path;
        EXPECT_EQ (IsInFactoryPresetsFolder (path), inFactory) << path;
    }

    // A node whose location names a folder is repaired like a missing file.
    const auto file = WritePreset (UserRoot(), "Pads", "Warm", "Soft");
    RunScanner (db);
    const int c = db.FindCollection ("Pads"), k = db.FindCategory (c, "Warm", false);
    db.GetCollection (c).presetTree.getChild (k).getChild (0).setProperty ("location", user + "/Pads/Warm", nullptr);
    PresetInfo info;
    ASSERT_TRUE (db.GetPresetInfo (c, k, 0, info));
    EXPECT_EQ (info.location, file.getFullPathName());
    EXPECT_TRUE (info.bIsEditedFactoryPreset);
}

// Deleting a preset deletes its file only inside the preset folders, keeps
// a factory file and marks it deleted instead.
TEST_F (PresetImport, DeletionsStayInsideThePresetFolders)
{
    outside.createDirectory();
    const auto victim = outside.getChildFile ("victim.ombrixpreset");
    victim.replaceWithText ("keep me");
    WritePreset (FactoryRoot(), "Keys", "Soft", "Piano");
    RunScanner (db);

    PresetInfo forged;
    forged.collection = "User Presets";
    forged.category = "Mine";
    forged.location = victim.getFullPathName();
    forged.displayName = forged.name = "victim";
    forged.presetID = "forged";
    db.UpdatePreset (forged);
    PresetInfo target;
    target.collection = "User Presets";
    target.category = "Mine";
    target.presetID = "forged";
    EXPECT_TRUE (db.DeletePreset (target));
    EXPECT_TRUE (victim.existsAsFile());

    PresetInfo piano;
    const int c = db.FindCollection ("Keys");
    ASSERT_TRUE (db.GetPresetInfo (c, 0, 0, piano));
    ASSERT_TRUE (db.DeletePreset (piano));
    EXPECT_TRUE (piano.bIsDeletedFactoryPreset);
    EXPECT_TRUE (FactoryRoot().getChildFile ("Keys/Soft/Piano.ombrixpreset").existsAsFile());
}

// Restoring gives a factory preset back: one edited copy, or a whole
// collection with its deleted marks.
TEST_F (PresetImport, RestoringFactoryPresets)
{
    LogCapture log;
    WritePreset (FactoryRoot(), "Keys", "Soft", "Piano", "Piano");
    WritePreset (FactoryRoot(), "Keys", "Soft", "Organ");
    RunScanner (db);
    const auto copy = WritePreset (UserRoot(), "Keys", "Soft", "Piano", "My Piano");
    RunScanner (db);
    const int c = db.FindCollection ("Keys");
    PresetInfo piano;
    ASSERT_TRUE (db.GetPresetInfo (c, 0, db.FindPresetIndexByName (c, 0, "Piano"), piano));
    ASSERT_TRUE (piano.bIsEditedFactoryPreset);
    db.RestoreFactoryPreset (piano);
    EXPECT_FALSE (copy.exists());
    EXPECT_EQ (piano.name, "Piano");
    EXPECT_FALSE (piano.bIsEditedFactoryPreset);
    EXPECT_EQ (piano.location, FactoryRoot().getChildFile ("Keys/Soft/Piano.ombrixpreset").getFullPathName());
    // The database lists it so too: the factory file's name, no user copy.
    PresetInfo listed;
    ASSERT_TRUE (db.GetPresetInfo (c, 0, db.FindPresetIndexByName (c, 0, "Piano"), listed));
    EXPECT_EQ (listed.displayName, "Piano");
    EXPECT_FALSE (listed.bIsEditedFactoryPreset);

    PresetInfo organ;
    ASSERT_TRUE (db.GetPresetInfo (c, 0, db.FindPresetIndexByName (c, 0, "Organ"), organ));
    ASSERT_TRUE (db.DeletePreset (organ));
    ASSERT_TRUE (db.GetCollection (c).presetTree.getChild (0).getChildWithName ("Organ").hasProperty ("bFakeDeleted"));
    db.RestoreCollectionFromFactory ("Keys", true);
    EXPECT_FALSE (db.GetCollection (c).presetTree.getChild (0).getChildWithName ("Organ").hasProperty ("bFakeDeleted"));
    // The factory files themselves are never touched by a restore.
    EXPECT_TRUE (FactoryRoot().getChildFile ("Keys/Soft/Piano.ombrixpreset").existsAsFile());
    EXPECT_TRUE (FactoryRoot().getChildFile ("Keys/Soft/Organ.ombrixpreset").existsAsFile());
    EXPECT_TRUE (log.Contains ("PresetDB::RestoreCollectionFromFactory(Keys)"));
    db.RestoreCollectionFromFactory ("Nothing", false);
    EXPECT_TRUE (log.Contains ("PresetDB::RestoreCollectionFromFactory(Nothing)"));
}

// Each import says what it did, word for word, and wakes a scanner whose
// scanning is on; a factory import whose redundant copies empty the user's
// collection folder removes that folder too, each step with its line.
TEST_F (PresetImport, ImportsSayWhatTheyDidAndWakeTheScanner)
{
    db.LoadAndStartScanning();
    ASSERT_TRUE (WaitForScanner (db));
    const int passes = db.GetPassCount();
    LogCapture log;
    const auto zip = Zip ("Any.zip", { Preset ("Mine/Warm/Soft.ombrixpreset") });
    {
        juce::ZipFile archive (zip);
        EXPECT_TRUE (db.ImportCollection (archive, "Mine", false));
    }
    const auto destination = UserRoot().getChildFile ("Mine");
    EXPECT_TRUE (log.Contains ("PresetDB::ImportCollection - enter ( Mine ) ")) << log.Text();
    EXPECT_TRUE (log.Contains ("PresetDB::ImportCollection zip contains collection = true"));
    EXPECT_TRUE (log.Contains ("PresetDB::ImportCollection - Extracted to folder : " + destination.getFullPathName()));
    ASSERT_TRUE (WaitForScanner (db));
    EXPECT_GT (db.GetPassCount(), passes);
    EXPECT_EQ (db.GetNumPresets (db.FindCollection ("Mine"), 0), 1);

    // The user's copy is the factory file byte for byte: it goes, then its
    // category folder, then the collection folder.
    const auto copy = UserRoot().getChildFile ("Pads/Warm/Soft.ombrixpreset");
    copy.getParentDirectory().createDirectory();
    copy.replaceWithData (PresetBytes ("Warm/Soft.ombrixpreset").getData(), PresetBytes ("Warm/Soft.ombrixpreset").getSize());
    const auto factoryZip = Zip ("Pads.zip", { Preset ("Warm/Soft.ombrixpreset") });
    {
        juce::ZipFile archive (factoryZip);
        EXPECT_TRUE (db.ImportCollection (archive, "Pads", true));
    }
    EXPECT_TRUE (log.Contains ("PresetDB::ImportCollection [factory] - Extracted to folder "
                               + FactoryRoot().getChildFile ("Pads").getFullPathName()));
    EXPECT_TRUE (log.Contains ("Removed redundant factory preset => " + copy.getFullPathName()));
    EXPECT_TRUE (log.Contains ("Removed redundant factory folder => " + copy.getParentDirectory().getFullPathName()));
    EXPECT_TRUE (log.Contains ("Removed redundant factory collection folder => " + UserRoot().getChildFile ("Pads").getFullPathName()));
    EXPECT_FALSE (UserRoot().getChildFile ("Pads").exists());
    ASSERT_TRUE (WaitForScanner (db));
}

// Restoring every collection: its line, then each collection's; user copies
// of factory presets go and deleted factory presets come back, in every
// collection, and a plain user preset stays. A restored copy's entry points
// at once at its factory file, with that file's name, and keeps its id
// through the next scan.
TEST_F (PresetImport, RestoringAllCollectionsRestoresEachOfThem)
{
    LogCapture log;
    WritePreset (FactoryRoot(), "Keys", "Soft", "Piano");
    WritePreset (FactoryRoot(), "Pads", "Warm", "Soft");
    RunScanner (db);
    const auto pianoCopy = WritePreset (UserRoot(), "Keys", "Soft", "Piano", "My Piano");
    pianoCopy.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::hours (1));
    const auto mine = WritePreset (UserRoot(), "Keys", "Soft", "Mine");
    RunScanner (db);
    const int pads = db.FindCollection ("Pads");
    PresetInfo soft;
    ASSERT_TRUE (db.GetPresetInfo (pads, 0, 0, soft));
    ASSERT_TRUE (db.DeletePreset (soft));
    const int keys = db.FindCollection ("Keys");
    PresetInfo piano;
    ASSERT_TRUE (db.GetPresetInfo (keys, 0, db.FindPresetIndexByName (keys, 0, "Piano"), piano));
    ASSERT_EQ (piano.name, "My Piano");
    const auto id = piano.presetID;

    db.RestoreAllFromFactory();
    EXPECT_TRUE (log.Contains ("PresetDB::RestoreAllFromFactory()"));
    EXPECT_TRUE (log.Contains ("PresetDB::RestoreCollectionFromFactory(Keys)"));
    EXPECT_TRUE (log.Contains ("PresetDB::RestoreCollectionFromFactory(Pads)"));
    EXPECT_FALSE (pianoCopy.exists());
    EXPECT_TRUE (mine.existsAsFile());
    EXPECT_FALSE (db.GetCollection (pads).presetTree.getChild (0).getChild (0).hasProperty ("bFakeDeleted"));
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE (pass == 0 ? "restored" : "after a scan");
        const int index = db.FindPresetIndexByName (keys, 0, "Piano");
        ASSERT_GE (index, 0);
        ASSERT_TRUE (db.GetPresetInfo (keys, 0, index, piano));
        EXPECT_EQ (piano.location, FactoryRoot().getChildFile ("Keys/Soft/Piano.ombrixpreset").getFullPathName());
        EXPECT_EQ (piano.name, "Piano");
        EXPECT_EQ (piano.presetID, id);
        EXPECT_FALSE (piano.bIsEditedFactoryPreset);
        RunScanner (db);
    }
}

// A user copy of a factory preset that the user deleted hides the factory
// preset; restoring the collection shows it again, at the factory file and
// under its id, also after the next scan.
TEST_F (PresetImport, ADeletedCopyComesBackAsItsFactoryPreset)
{
    WritePreset (FactoryRoot(), "Keys", "Soft", "Piano");
    RunScanner (db);
    const auto copy = WritePreset (UserRoot(), "Keys", "Soft", "Piano", "My Piano");
    copy.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::hours (1));
    RunScanner (db);
    const int keys = db.FindCollection ("Keys");
    PresetInfo piano;
    ASSERT_TRUE (db.GetPresetInfo (keys, 0, db.FindPresetIndexByName (keys, 0, "Piano"), piano));
    const auto id = piano.presetID;
    ASSERT_TRUE (db.DeletePreset (piano));
    EXPECT_FALSE (copy.exists());

    db.RestoreCollectionFromFactory ("Keys", true);
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE (pass == 0 ? "restored" : "after a scan");
        const int index = db.FindPresetIndexByName (keys, 0, "Piano");
        ASSERT_GE (index, 0);
        ASSERT_TRUE (db.GetPresetInfo (keys, 0, index, piano));
        EXPECT_FALSE (piano.bIsDeletedFactoryPreset);
        EXPECT_EQ (piano.location, FactoryRoot().getChildFile ("Keys/Soft/Piano.ombrixpreset").getFullPathName());
        EXPECT_EQ (piano.presetID, id);
        RunScanner (db);
    }
}
