// The preset manager's lists over the shared database and real preset
// files: categories of one or all collections, type filter and search,
// recents and favourites, selection and stepping, the questions it asks and
// the answers it takes, and its menus.

#include "presetmanager/PresetManagerTestSupport.h"
#include "host/dialogs/SafeMsgDialog.h"
#include "support/OpenerTrial.h"
#include <map>

using namespace PresetManagerTests;

namespace
{
// A preset file that loads: the header and an empty "cabinets".
juce::File WriteLoadablePreset (const juce::File& root, const juce::String& collection, const juce::String& category,
                                const juce::String& name, int type, const juce::String& keywords)
{
    const auto file = root.getChildFile (collection).getChildFile (category).getChildFile (name + ".ombrixpreset");
    file.getParentDirectory().createDirectory();
    juce::ValueTree main ("main");
    main.setProperty ("preset_File_Version", 1, nullptr);
    main.setProperty ("presetName", name, nullptr);
    main.setProperty ("presetType", type, nullptr);
    main.setProperty ("optionalKeywords", keywords, nullptr);
    main.appendChild (juce::ValueTree ("cabinets"), nullptr);
    file.deleteFile();
    juce::FileOutputStream out (file);
    main.writeToStream (out);
    return file;
}

juce::StringArray NamesOf (PresetManager& manager)
{
    juce::StringArray names;
    for (int i = 0; i < manager.GetNumPresets(); ++i)
    {
        PresetInfo info;
        manager.GetPresetInfo (i, info);
        names.add (info.displayName);
    }
    return names;
}

juce::StringArray CategoriesOf (PresetManager& manager)
{
    juce::StringArray names;
    for (int i = 0; i < manager.GetCategories().size(); ++i)
        names.add (manager.GetCategories().Get (i).name);
    return names;
}

struct ChangeCounter : public juce::ChangeListener
{
    explicit ChangeCounter (juce::ChangeBroadcaster& b) : source (b) { source.addChangeListener (this); }
    ~ChangeCounter() override { source.removeChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    juce::ChangeBroadcaster& source;
    int count = 0;
};

struct ActionRecorder : public juce::ActionListener
{
    explicit ActionRecorder (juce::ActionBroadcaster& b) : source (b) { source.addActionListener (this); }
    ~ActionRecorder() override { source.removeActionListener (this); }
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }
    juce::ActionBroadcaster& source;
    juce::StringArray messages;
};

// The presets of two collections, scanned into the database.
struct ListedPresets : PresetClient
{
    ListedPresets()
    {
        const auto user = PresetDBTests::UserRoot();
        WriteLoadablePreset (user, "User Presets", "Bass", "Bass 10", 2, "deep");
        WriteLoadablePreset (user, "User Presets", "Bass", "Bass 2", 2, "Warm Soft Pad");
        WriteLoadablePreset (user, "User Presets", "Bass", "acid", 2, "");
        WriteLoadablePreset (user, "User Presets", "Leads", "Lead", 1, "bright");
        WriteLoadablePreset (user, "Mine", "Bass", "Deep", 2, "");
        WriteLoadablePreset (user, "Mine", "1st", "One", 2, "");
        Rescan();
    }

    void Rescan()
    {
        PresetDBTests::RunScanner (db());
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    PresetDB& db() { return *manager.GetDatabase(); }

    juce::String IdOf (const juce::String& displayName)
    {
        const int i = manager.FindPresetIndexByDisplayName (displayName);
        PresetInfo info;
        manager.GetPresetInfo (i, info);
        return info.presetID;
    }
};

// The browser's side as the manager drives it: the shown collection and
// the rows it was asked to select.
struct RecordingBrowser : public PresetBrowser
{
    juce::String GetShownCollection() const override { return shown; }
    void SetShownCollection (const juce::String& collection) override { shown = collection; }
    void RefreshCollections() override { ++refreshes; }
    void SelectCategoryRow (int row) override { categoryRows.add (row); }
    void SelectPresetRow (int row, bool keepScroll) override { presetRows.add (row); keptScroll.add (keepScroll); }
    void UpdatePresetListContent (bool rebuild) override { contentUpdates += rebuild ? 1 : 0; }
    bool ShowDropList (juce::Component*, int) override { return true; }
    bool IsDropListShowing() const override { return false; }
    void ShowSaveWindow (bool startNew, const juce::String& path, const PresetInfo*) override
    {
        saveWindowPaths.add ((startNew ? "new " : "") + path);
    }
    juce::ActionBroadcaster* GetBroadcaster() override { return &broadcaster; }
    juce::ActionListener* GetListener() override { return nullptr; }

    juce::String shown { PresetManager::userCollectionName };
    int refreshes = 0, contentUpdates = 0;
    juce::Array<int> categoryRows, presetRows;
    juce::Array<bool> keptScroll;
    juce::StringArray saveWindowPaths;
    juce::ActionBroadcaster broadcaster;
};

juce::StringArray DialogLines()
{
    return LinesWith ("MsgDlg: ");
}
}

// A save shows its preset: the header switches to the preset's collection,
// the lists to its category, where its row is selected (scrolled to unless
// the browser keeps its place), and the preset becomes the newest recent one.
TEST (PresetLists, ASaveShowsItsCollectionCategoryAndRow)
{
    ListedPresets listed;
    auto& manager = listed.manager;
    RecordingBrowser browser;
    browser.shown = "Mine";
    manager.SetBrowser (&browser);
    manager.UpdatePresetList ("Mine");
    EngineTestSupport::Logger().Clear();

    auto info = listed.UserPreset ("Bass", "Bass 5");
    EXPECT_EQ (info.location, PresetDBTests::UserRoot().getChildFile ("User Presets/Bass/Bass 5.ombrixpreset").getFullPathName());
    ASSERT_TRUE (manager.SavePreset (info));
    EXPECT_EQ (browser.shown, PresetManager::userCollectionName);
    EXPECT_EQ (manager.GetCategoryName (false), "Bass");
    ASSERT_FALSE (browser.categoryRows.isEmpty());
    EXPECT_EQ (browser.categoryRows.getLast(), manager.GetCurrentCategoryIndex());
    // A collection the database does not know changes nothing.
    manager.SetCurrentCollection ("Nowhere");
    EXPECT_EQ (browser.shown, PresetManager::userCollectionName);
    EXPECT_EQ (NamesOf (manager), (juce::StringArray { "acid", "Bass 2", "Bass 5", "Bass 10" }));
    ASSERT_FALSE (browser.presetRows.isEmpty());
    EXPECT_EQ (browser.presetRows.getLast(), 2);
    EXPECT_FALSE (browser.keptScroll.getLast());
    EXPECT_GE (browser.refreshes, 1);
    EXPECT_EQ (LinesWith ("AddRecentPreset -> " + info.presetID + " ").size(), 1);

    browser.keepListScroll = true;
    ASSERT_TRUE (manager.SavePreset (info));
    EXPECT_EQ (browser.presetRows.getLast(), 2);
    EXPECT_TRUE (browser.keptScroll.getLast());

    // A variation entry saved becomes recent as its main preset's variation.
    auto variation = listed.UserPreset ("Bass", "Bass 6");
    variation.mainPresetID = info.presetID;
    variation.mainPresetDisplayName = info.displayName;
    variation.displayName = "Soft";
    ASSERT_TRUE (manager.SavePreset (variation));
    RecentEntry newest;
    ASSERT_TRUE (listed.db().GetRecent (0, newest));
    EXPECT_EQ (newest.presetID, info.presetID);
    EXPECT_EQ (newest.snapName, "Soft");

    // A load takes the shown collection and category as the preset's own.
    ASSERT_TRUE (manager.LoadPresetFile (info.location, false));
    PresetInfo current;
    manager.GetCurrentPresetInfo (current);
    EXPECT_EQ (current.collection, PresetManager::userCollectionName);
    EXPECT_EQ (current.category, "Bass");
    EXPECT_EQ (manager.GetCategoryName (true), "Bass");
    manager.SetCurrentCategory ("<All Presets>");
    EXPECT_EQ (manager.GetCategoryName (true), "Bass");
    // The rebuild finds the loaded preset by its file when its id is not
    // known yet, takes the listed record and selects its row.
    manager.SetCurrentCategory ("Bass");
    manager.UpdatePresetList (PresetManager::userCollectionName);
    EXPECT_EQ (manager.GetCurrentPresetIndex(), 2);
    manager.GetCurrentPresetInfo (current);
    EXPECT_EQ (current.presetID, info.presetID);
    EXPECT_EQ (browser.presetRows.getLast(), 2);
    manager.SetBrowser (nullptr);
}

// Before the first broadcast the list is empty and stepping finds nothing;
// then the categories of one collection, of all of them (merged by name,
// digits first), presets in natural order, and stepping that wraps around.
TEST (PresetLists, CategoriesPresetsAndStepping)
{
    {
        PresetClient fresh;
        ChangeCounter changes (fresh.manager);
        EXPECT_EQ (fresh.manager.GetNumPresets(), 0);
        EXPECT_FALSE (fresh.manager.StepPreset (1));
        EXPECT_EQ (fresh.manager.GetCurrentPresetIndex(), -1);
        EXPECT_TRUE (PumpUntil ([&] { return changes.count > 0; }));
    }
    ListedPresets listed;
    auto& manager = listed.manager;

    manager.UpdatePresetList ("User Presets");
    EXPECT_EQ (CategoriesOf (manager), (juce::StringArray { "<All Presets>", "<Favorites>", "<Recent>", "Bass", "Leads" }));
    EXPECT_EQ (manager.GetCategoryNames(), (juce::StringArray { "<All Presets>", "<Favorites>", "<Recent>", "Bass", "Leads" }));
    EXPECT_EQ (manager.GetCategoryCount ("<All Presets>"), 4);
    EXPECT_EQ (manager.GetCategoryCount ("Bass"), 3);
    EXPECT_EQ (manager.GetCategoryName (false), "<All Presets>");
    ASSERT_TRUE (manager.SetCurrentCategory ("Bass"));
    EXPECT_EQ (NamesOf (manager), (juce::StringArray { "acid", "Bass 2", "Bass 10" }));
    EXPECT_EQ (manager.FindPresetIndexByDisplayName ("Bass 2"), 1);
    EXPECT_EQ (manager.FindPresetIndexByDisplayName ("bass 2"), -1);
    EXPECT_EQ (manager.FindCategoryIndex ("Nowhere", false, false), -1);
    PresetInfo current;
    EXPECT_FALSE (manager.GetCurrentPreset (current));

    // Stepping: the first step from none selects 0, then it wraps both ways.
    ASSERT_TRUE (manager.StepPreset (-1));
    EXPECT_EQ (manager.GetCurrentPresetIndex(), 0);
    EXPECT_TRUE (manager.GetCurrentPreset (current));
    EXPECT_EQ (current.displayName, "acid");
    ASSERT_TRUE (manager.StepPreset (-1));
    EXPECT_EQ (manager.GetCurrentPresetIndex(), 2);
    EXPECT_EQ (manager.GetCurrentPresetDisplayName(), "Bass 10");
    ASSERT_TRUE (manager.StepPreset (1));
    EXPECT_EQ (manager.GetCurrentPresetIndex(), 0);

    // All collections: "Bass" of both, once; "1st" sorts before the pseudo
    // categories, and a rebuild keeps the category shown.
    manager.UpdatePresetList (PresetManager::allCollectionsName);
    EXPECT_EQ (CategoriesOf (manager), (juce::StringArray { "1st", "<All Presets>", "<Favorites>", "<Recent>", "Bass", "Leads" }));
    EXPECT_EQ (manager.GetCategoryName (false), "Bass");
    EXPECT_EQ (NamesOf (manager), (juce::StringArray { "acid", "Bass 2", "Bass 10", "Deep" }));
    EXPECT_EQ (manager.GetCategoryCount ("<All Presets>"), 6);
    // An unknown collection shows them all too; a known one only itself.
    manager.UpdatePresetList ("Nowhere");
    EXPECT_EQ (manager.GetCategoryCount ("<All Presets>"), 6);
    manager.UpdatePresetList ("Mine");
    EXPECT_EQ (manager.GetCategoryCount ("<All Presets>"), 2);

    // A category whose presets the type filter drops stays without presets,
    // leaves the names, and the rebuild falls back to "<All Presets>".
    manager.UpdatePresetList ("User Presets");
    manager.SetCurrentCategory ("Leads");
    manager.SetPresetTypeFilter (2);
    EXPECT_GE (manager.FindCategoryIndex ("Leads", false, false), 0);
    EXPECT_FALSE (manager.GetCategoryNames().contains ("Leads"));
    EXPECT_EQ (manager.GetCategoryCount ("Leads"), 0);
    EXPECT_EQ (manager.GetCategoryName (false), "<All Presets>");
    manager.SetPresetTypeFilter (0);

    // A factory preset the user deleted stays in the database, unlisted.
    WriteLoadablePreset (PresetDBTests::FactoryRoot(), "User Presets", "Bass", "Factory Bass", 2, "");
    listed.Rescan();
    manager.UpdatePresetList ("User Presets");
    manager.SetCurrentCategory ("Bass");
    PresetInfo factory;
    manager.GetPresetInfo (manager.FindPresetIndexByDisplayName ("Factory Bass"), factory);
    ASSERT_EQ (factory.displayName, "Factory Bass");
    ASSERT_TRUE (listed.db().DeletePreset (factory));
    EXPECT_TRUE (factory.bIsDeletedFactoryPreset);
    manager.UpdatePresetList ("User Presets");
    EXPECT_EQ (NamesOf (manager), (juce::StringArray { "acid", "Bass 2", "Bass 10" }));
    // Nor is a preset whose file went before a scan could tell.
    PresetInfo acid;
    manager.GetPresetInfo (0, acid);
    ASSERT_TRUE (juce::File (acid.location).deleteFile());
    manager.UpdatePresetList ("User Presets");
    EXPECT_EQ (NamesOf (manager), (juce::StringArray { "Bass 2", "Bass 10" }));

    // Empty and new category names.
    const int shown = manager.GetCurrentCategoryIndex();
    EXPECT_TRUE (manager.SetCurrentCategory ({}));
    EXPECT_EQ (manager.GetCurrentCategoryIndex(), shown);
    EXPECT_TRUE (manager.SetCurrentCategory ("Brand New"));
    EXPECT_EQ (manager.GetCategoryName (false), "Brand New");
    EXPECT_EQ (manager.GetNumPresets(), 0);
    EXPECT_TRUE (manager.GetCategoryNames().contains ("Brand New"));
}

// The search rule: every word in one field; blanks give no words; the same
// text again changes nothing.
TEST (PresetLists, SearchWords)
{
    ListedPresets listed;
    auto& manager = listed.manager;
    const auto preset = [] (const char* category, const char* keywords, const char* displayName)
    {
        PresetInfo info;
        info.category = category;
        info.keywords = keywords;
        info.displayName = displayName;
        return info;
    };
    const struct { const char* search; PresetInfo preset; bool matches; } cases[] = {
        { "warm pad", preset ("Bass", "Warm Soft Pad", "X"), true },
        { "warm pad", preset ("Pads", "warm", "X"), false },
        { "warm pad", preset ("Warm Pads", "", ""), true },
        { "LEAD", preset ("", "", "Big lead"), true },
        { "   ", preset ("", "", "Anything"), true },
        { "a b", preset ("a", "b", "c"), false },
        // Words are cut at blanks only, then trimmed.
        { "\twarm pad\t", preset ("Bass", "Warm Soft Pad", "X"), true },
    };
    for (const auto& c : cases)
    {
        manager.SetSearchText (c.search);
        EXPECT_EQ (manager.MatchesSearch (c.preset), c.matches) << c.search << " / " << c.preset.displayName;
    }
    manager.SetSearchText ("   ");
    EXPECT_TRUE (manager.GetSearchWords().isEmpty());

    manager.UpdatePresetList ("User Presets");
    manager.SetSearchText ("soft");
    EXPECT_EQ (manager.GetCategoryCount ("<All Presets>"), 1);
    EXPECT_EQ (NamesOf (manager), juce::StringArray ("Bass 2"));
    // A preset added meanwhile shows only once the text changes.
    WriteLoadablePreset (PresetDBTests::UserRoot(), "User Presets", "Bass", "Soft One", 2, "");
    PresetDBTests::RunScanner (listed.db());
    manager.SetSearchText ("soft");
    EXPECT_EQ (NamesOf (manager), juce::StringArray ("Bass 2"));
    // Nor does the type filter set to what it is.
    manager.SetPresetTypeFilter (0);
    EXPECT_EQ (NamesOf (manager), juce::StringArray ("Bass 2"));
    manager.SetSearchText ("soft ");
    EXPECT_EQ (NamesOf (manager), (juce::StringArray { "Bass 2", "Soft One" }));
    // The drop list's showing and hiding go on to the manager's listeners;
    // hiding clears the search.
    ActionRecorder actions (manager);
    manager.actionListenerCallback ("preset-drop-showing");
    manager.actionListenerCallback ("preset-drop-hiding");
    EXPECT_TRUE (manager.GetSearchText().isEmpty());
    EXPECT_TRUE (PumpUntil ([&] { return actions.messages.size() == 2; }));
    EXPECT_EQ (actions.messages, (juce::StringArray { "preset-drop-showing", "preset-drop-hiding" }));
    EXPECT_EQ (manager.GetCategoryCount ("<All Presets>"), 5);
}

// "<Recent>" and "<Favorites>": a variation's main preset comes first unless
// already there; favourites follow the database's broadcast; a variation
// entry of the loaded preset switches only the variation.
TEST (PresetLists, RecentsFavouritesAndVariationEntries)
{
    ListedPresets listed;
    auto& manager = listed.manager;
    auto* module = listed.Place (listed.cabinet.AddCabinet (-1, false), 0);
    auto& variations = *listed.cabinet.GetSnapshotManager();
    SetStateByte (*module, 1);
    ASSERT_TRUE (variations.SaveVariation ("Soft"));
    SetStateByte (*module, 2);
    ASSERT_TRUE (variations.SaveVariation ("Hard"));
    auto info = listed.UserPreset ("Keys", "Piano");
    ASSERT_TRUE (manager.SavePreset (info));
    listed.Rescan();
    manager.UpdatePresetList ("User Presets");
    manager.SetCurrentCategory ("Bass");
    const auto bass = listed.IdOf ("Bass 2");
    ASSERT_TRUE (bass.isNotEmpty());

    // Newest first: (Piano, ""), (Piano, Soft), (Bass 2, Hard).
    listed.db().AddRecentPreset (bass, "Hard");
    listed.db().AddRecentPreset (info.presetID, "Soft");
    listed.db().AddRecentPreset (info.presetID, {});
    manager.UpdatePresetList ("User Presets");
    ASSERT_TRUE (manager.SetCurrentCategory ("<Recent>"));
    EXPECT_EQ (NamesOf (manager), (juce::StringArray { "Piano", "Soft", "Bass 2", "Hard" }));
    EXPECT_EQ (manager.GetCategoryCount ("<Recent>"), 4);
    // The recent list knows no type filter.
    manager.SetPresetTypeFilter (1);
    EXPECT_EQ (manager.GetCategoryCount ("Bass"), 0);
    EXPECT_EQ (manager.GetCategoryCount ("<Recent>"), 4);
    manager.SetPresetTypeFilter (0);
    ASSERT_TRUE (manager.SetCurrentCategory ("<Recent>"));
    PresetInfo soft;
    manager.GetPresetInfo (1, soft);
    EXPECT_EQ (soft.mainPresetID, info.presetID);
    EXPECT_EQ (soft.mainPresetDisplayName, "Piano");
    EXPECT_EQ (soft.name, info.presetID + "Soft");

    // Loading the main entry, then its variation "Soft": no file is read for
    // the variation, which alone is applied.
    EngineTestSupport::Logger().Clear();
    ASSERT_TRUE (manager.SelectPreset (0));
    EXPECT_EQ (LinesWith ("Loading preset file").size(), 1);
    module = dynamic_cast<JavaModule*> (listed.cabinet.GetCabinet (0)->GetModule (0));
    ASSERT_NE (module, nullptr);
    SetStateByte (*module, 9);
    EngineTestSupport::Logger().Clear();
    ASSERT_TRUE (manager.SelectPreset (manager.FindPresetIndexByDisplayName ("Soft")));
    EXPECT_TRUE (LinesWith ("Loading preset file").isEmpty());
    EXPECT_EQ (StateByte (*module), 1);
    EXPECT_EQ (LinesWith ("AddRecentPreset -> " + info.presetID + " Soft").size(), 1);
    // The main entry again: still no file, and the variation that was
    // current when the preset was saved ("Hard") comes back.
    EngineTestSupport::Logger().Clear();
    ASSERT_TRUE (manager.SelectPreset (manager.FindPresetIndexByDisplayName ("Piano")));
    EXPECT_TRUE (LinesWith ("Loading preset file").isEmpty());
    EXPECT_EQ (StateByte (*module), 2);

    // Favourites: on through the database, whose broadcast rebuilds the list.
    PresetInfo piano;
    manager.SetCurrentCategory ("Keys");
    manager.GetPresetInfo (0, piano);
    manager.SetPresetFavorite (piano, true);
    manager.SetPresetFavorite (soft, true);
    ASSERT_TRUE (PumpUntil ([&] { return manager.GetCategoryCount ("<Favorites>") == 2; }));
    EXPECT_TRUE (manager.IsFavoritePreset (info.presetID, {}));
    EXPECT_TRUE (manager.IsFavoritePreset (info.presetID, "Soft"));
    EXPECT_FALSE (manager.IsFavoritePreset (info.presetID, "Hard"));
    // The preset menu's "Favorite" is ticked and turns it off.
    bool ticked = false;
    const auto presetMenu = manager.BuildPresetMenu (piano);
    for (juce::PopupMenu::MenuItemIterator it (presetMenu); it.next();)
        ticked = ticked || (it.getItem().itemID == 3 && it.getItem().isTicked);
    EXPECT_TRUE (ticked);
    manager.PerformPresetMenuItem (3, piano);
    EXPECT_FALSE (manager.IsFavoritePreset (info.presetID, {}));
    // The favourite variation still brings its main preset ahead of it.
    manager.UpdatePresetList ("User Presets");
    manager.SetCurrentCategory ("<Favorites>");
    EXPECT_EQ (NamesOf (manager), (juce::StringArray { "Piano", "Soft" }));

    // The search filters the recent list too, each entry by its own texts.
    manager.SetSearchText ("Piano");
    manager.SetCurrentCategory ("<Recent>");
    EXPECT_EQ (NamesOf (manager), juce::StringArray ("Piano"));
    manager.SetSearchText ({});

    // A factory preset the user deleted leaves the recent list.
    WriteLoadablePreset (PresetDBTests::FactoryRoot(), "User Presets", "Keys", "Organ", 2, "");
    listed.Rescan();
    manager.UpdatePresetList ("User Presets");
    manager.SetCurrentCategory ("Keys");
    PresetInfo organ;
    manager.GetPresetInfo (manager.FindPresetIndexByDisplayName ("Organ"), organ);
    ASSERT_EQ (organ.displayName, "Organ");
    listed.db().AddRecentPreset (organ.presetID, {});
    manager.UpdatePresetList ("User Presets");
    manager.SetCurrentCategory ("<Recent>");
    ASSERT_EQ (NamesOf (manager)[0], "Organ");
    ASSERT_TRUE (listed.db().DeletePreset (organ));
    manager.UpdatePresetList ("User Presets");
    manager.SetCurrentCategory ("<Recent>");
    EXPECT_FALSE (NamesOf (manager).contains ("Organ"));
}

// The last manager to go writes the database's files; one of several does
// not.
TEST (PresetLists, TheLastManagerSavesTheDatabase)
{
    PresetDBTests::CleanFolders clean;
    juce::File favourites;
    {
        PresetManager first (nullptr, nullptr);
        favourites = juce::File (first.GetDatabase()->GetUserPresetFolder()).getChildFile ("Favorites-And-Recents.xml");
        favourites.deleteFile();
        {
            PresetManager second (nullptr, nullptr);
        }
        EXPECT_FALSE (favourites.exists());
    }
    EXPECT_TRUE (favourites.existsAsFile());
}

// A preset whose file went loads its factory copy; without either the
// selection fails; the "load" question while the rack has changes, and its
// three answers and close button.
TEST (PresetLists, SelectionFallbacksAndTheLoadQuestion)
{
    ListedPresets listed;
    auto& manager = listed.manager;
    const auto factory = WriteLoadablePreset (PresetDBTests::FactoryRoot(), "Tones", "Keys", "Grand", 2, "");
    const auto copy = WriteLoadablePreset (PresetDBTests::UserRoot(), "Tones", "Keys", "Grand", 2, "");
    listed.Rescan();
    manager.UpdatePresetList ("Tones");
    manager.SetCurrentCategory ("Keys");
    ASSERT_EQ (manager.GetNumPresets(), 1);
    PresetInfo grand;
    manager.GetPresetInfo (0, grand);
    ASSERT_EQ (grand.location, copy.getFullPathName());
    ASSERT_TRUE (copy.deleteFile());
    EngineTestSupport::Logger().Clear();
    ASSERT_TRUE (manager.SelectPreset (0));
    EXPECT_EQ (LinesWith ("Loading preset file " + factory.getFullPathName()).size(), 1);

    manager.UpdatePresetList ("User Presets");
    manager.SetCurrentCategory ("Bass");
    ActionRecorder actions (manager);
    ASSERT_TRUE (manager.SelectPreset (1));
    ASSERT_TRUE (PumpUntil ([&] { return actions.messages.contains ("preset_loaded"); }));
    const auto before = manager.GetCurrentPresetDisplayName();
    // Its file renamed on disk, the preset is a new one to the scan (a new
    // id and place) with the same shown name, and stays the current one.
    {
        PresetInfo shown;
        manager.GetPresetInfo (1, shown);
        ASSERT_EQ (shown.displayName, before);
        const juce::File file (shown.location);
        ASSERT_TRUE (file.moveFileTo (file.getSiblingFile ("Renamed.ombrixpreset")));
        ChangeCounter changes (manager);
        manager.dispatchPendingMessages();
        changes.count = 0;
        PresetDBTests::RunScanner (listed.db());
        ASSERT_TRUE (PumpUntil ([&] { return changes.count > 0; }));
        EXPECT_EQ (manager.GetCurrentPresetIndex(), manager.FindPresetIndexByDisplayName (before));
        EXPECT_GE (manager.GetCurrentPresetIndex(), 0);
        ASSERT_TRUE (file.getSiblingFile ("Renamed.ombrixpreset").moveFileTo (file));
        PresetDBTests::RunScanner (listed.db());
        ASSERT_TRUE (PumpUntil ([&]
        {
            PresetInfo back;
            manager.GetPresetInfo (manager.FindPresetIndexByDisplayName (before), back);
            return back.location == file.getFullPathName();
        }));
    }
    // Out of range: an empty record, index -1.
    EXPECT_FALSE (manager.SelectPreset (99));
    EXPECT_EQ (manager.GetCurrentPresetIndex(), -1);

    PresetHostState host;
    host.presetModified = true;
    manager.hostState = &host;
    EngineTestSupport::Logger().Clear();
    EXPECT_FALSE (manager.SelectPreset (2));
    EXPECT_EQ (DialogLines(), juce::StringArray ("MsgDlg: Save Changes?. Body => Would you like to save your work before proceeding?"));
    EXPECT_EQ ((int) manager.GetMessageDialog().userData, 2);
    {
        // The close button answers nothing: no row is marked, no rescan.
        RecordingBrowser closing;
        manager.SetBrowser (&closing);
        EXPECT_TRUE (manager.closeButtonPressed ("load"));
        EXPECT_TRUE (closing.presetRows.isEmpty());
        EXPECT_EQ (closing.contentUpdates, 0);
        manager.SetBrowser (nullptr);
    }
    EXPECT_EQ (manager.GetCurrentPresetDisplayName(), before);

    // Cancel marks the current preset's row again and asks for a rescan,
    // whose list the browser rebuilds.
    {
        RecordingBrowser marking;
        manager.SetBrowser (&marking);
        EXPECT_TRUE (manager.dialogButtonPressed ("load", SafeMsgDialog::resultCancel));
        ASSERT_FALSE (marking.presetRows.isEmpty());
        EXPECT_EQ (marking.presetRows.getLast(), manager.FindPresetIndexByDisplayName (before));
        EXPECT_EQ (marking.contentUpdates, 1);
        manager.SetBrowser (nullptr);
    }
    EXPECT_EQ (manager.GetCurrentPresetDisplayName(), before);
    EXPECT_EQ (manager.GetCurrentPresetIndex(), manager.FindPresetIndexByDisplayName (before));
    EXPECT_TRUE (host.presetModified);

    // Yes: the save window opens to load the chosen preset after saving.
    RecordingBrowser browser;
    manager.SetBrowser (&browser);
    manager.SelectPreset (2);
    EXPECT_TRUE (manager.dialogButtonPressed ("load", SafeMsgDialog::resultYes));
    PresetInfo chosen;
    manager.GetPresetInfo (2, chosen);
    EXPECT_EQ (browser.saveWindowPaths, juce::StringArray (chosen.location));
    EXPECT_EQ (manager.GetCurrentPresetDisplayName(), before);
    // Asked to start a new preset after saving, the window is told so.
    manager.ShowSavePresetWindow (true, {}, nullptr);
    EXPECT_EQ (browser.saveWindowPaths, (juce::StringArray { chosen.location, "new " }));
    manager.SetBrowser (nullptr);

    // No: the changes go and the preset loads, its row selected.
    RecordingBrowser rows;
    manager.SetBrowser (&rows);
    manager.SelectPreset (2);
    EXPECT_TRUE (manager.dialogButtonPressed ("load", SafeMsgDialog::resultNo));
    EXPECT_FALSE (host.presetModified);
    EXPECT_EQ (manager.GetCurrentPresetDisplayName(), "Bass 10");
    ASSERT_FALSE (rows.presetRows.isEmpty());
    EXPECT_EQ (rows.presetRows.getLast(), 2);
    manager.SetBrowser (nullptr);
    ASSERT_TRUE (PumpUntil ([&] { return ! manager.IsLoadingPreset(); }));
    manager.hostState = nullptr;

    // New preset: an empty rack and record, no variation, parameter or
    // undo step left.
    auto* module = listed.Place (listed.cabinet.AddCabinet (-1, false), 0);
    ASSERT_TRUE (listed.cabinet.GetSnapshotManager()->SaveVariation ("Kept"));
    listed.cabinet.GetControlMappingManager()->AddParameterMapping (4, module->FindComponentByName ("level"), "Level");
    listed.cabinet.AddCabinet (-1, true);
    ASSERT_TRUE (listed.cabinet.GetUndoManager().canUndo());
    manager.NewPreset();
    EXPECT_EQ (manager.GetCurrentPresetIndex(), -1);
    EXPECT_TRUE (manager.GetCurrentPresetDisplayName().isEmpty());
    EXPECT_EQ (listed.cabinet.GetCabinetCount(), 0);
    EXPECT_EQ (listed.cabinet.GetSnapshotManager()->GetNumberOfVariations(), 0);
    EXPECT_TRUE (listed.cabinet.GetControlMappingManager()->GetAssignedIndices().isEmpty());
    EXPECT_FALSE (listed.cabinet.GetUndoManager().canUndo());
}

// The two menus with their items and questions, and the answers that delete
// a preset or a category.
TEST (PresetLists, MenusQuestionsAndDeletions)
{
    ListedPresets listed;
    auto& manager = listed.manager;
    const auto itemsOf = [] (const juce::PopupMenu& menu)
    {
        std::map<int, std::pair<juce::String, bool>> items;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().itemID != 0)
                items[it.getItem().itemID] = { it.getItem().text, it.getItem().isEnabled };
        return items;
    };
    using Items = std::map<int, std::pair<juce::String, bool>>;
    EXPECT_EQ (itemsOf (manager.BuildCategoryMenu ("<Favorites>")),
               (Items { { 1, { "Delete Category", false } }, { 3, { "Restore All Factory Presets", true } } }));
    EXPECT_EQ (itemsOf (manager.BuildCategoryMenu ("Bass")),
               (Items { { 1, { "Delete Category", true } }, { 3, { "Restore All Factory Presets", true } } }));

    manager.UpdatePresetList ("User Presets");
    manager.SetCurrentCategory ("Bass");
    PresetInfo acid;
    manager.GetPresetInfo (0, acid);
    const Items inCategory {
        { 1, { "Show File", true } }, { 3, { "Favorite", true } }, { 5, { "Delete", true } },
        { 7, { "Restore Factory Preset", false } },
        { 8, { "Restore All Factory Presets From Collection 'User Presets'", true } },
        { 9, { "Restore All From Factory", true } } };
    EXPECT_EQ (itemsOf (manager.BuildPresetMenu (acid)), inCategory);
    manager.SetCurrentCategory ("<All Presets>");
    auto inAll = inCategory;
    inAll[2] = { "Show In Original Category", true };
    EXPECT_EQ (itemsOf (manager.BuildPresetMenu (acid)), inAll);
    auto edited = acid;
    edited.bIsEditedFactoryPreset = true;
    EXPECT_TRUE (itemsOf (manager.BuildPresetMenu (edited))[7].second);
    manager.PerformPresetMenuItem (2, acid);
    EXPECT_EQ (manager.GetCategoryName (false), "Bass");

    // The questions, word for word.
    EngineTestSupport::Logger().Clear();
    manager.PerformPresetMenuItem (5, acid);
    manager.PerformPresetMenuItem (8, acid);
    manager.PerformPresetMenuItem (9, acid);
    manager.PerformCategoryMenuItem (1, "Bass");
    manager.PerformCategoryMenuItem (3, "Bass");
    manager.PerformCategoryMenuItem (0, "Bass");
    EXPECT_EQ (DialogLines(), (juce::StringArray {
        "MsgDlg: Delete \"acid\" ?. Body => The \"acid\" preset will be deleted and cannot be undone. Are you sure you want to delete it?",
        "MsgDlg: Restore \"User Presets\" presets?. Body => \"User Presets\" factory presets will be restored. Are you sure you want to proceed?",
        "MsgDlg: Restore all factory presets?. Body => All presets will be factory restored. Are you sure you want to proceed?",
        "MsgDlg: Delete \"Bass\" category?. Body => The \"Bass\" category will be deleted, including all presets.  This cannot be undone *unless the presets are factory presets*.  Are you sure you want to delete this category and its containing presets?",
        "MsgDlg: Restore factory presets?. Body => All factory presets will be restored. Are you sure you want to proceed?" }));
    PresetDBTests::FactoryRoot().createDirectory();
    auto factoryCopy = acid;
    factoryCopy.location = PresetDBTests::FactoryRoot().getChildFile ("User Presets/Bass/acid.ombrixpreset").getFullPathName();
    EngineTestSupport::Logger().Clear();
    manager.PerformPresetMenuItem (5, factoryCopy);
    EXPECT_EQ (manager.GetMessageDialog().icon.getImage(), SafeMsgDialog::GetIconImage (SafeMsgDialog::questionIcon));
    // A user copy of a factory preset is asked about as a factory preset.
    const auto factoryFile = WriteLoadablePreset (PresetDBTests::FactoryRoot(), "User Presets", "Bass", "acid", 2, "");
    manager.PerformPresetMenuItem (5, acid);
    factoryFile.getParentDirectory().getParentDirectory().deleteRecursively();
    const auto factoryText = juce::String ("MsgDlg: Delete \"acid\" ?. Body => The \"acid\" preset will be deleted.  Since this is a factory preset, you can restore it in the future by right clicking and choosing 'Restore All Factory Presets From Collection User Presets'.  Are you sure you want to proceed?");
    EXPECT_EQ (DialogLines(), (juce::StringArray { factoryText, factoryText }));

    // "Yes" to deleting the preset: its file and entry go.
    manager.PerformPresetMenuItem (5, acid);
    EXPECT_EQ (manager.GetMessageDialog().userData.toString(), acid.presetID);
    EXPECT_TRUE (manager.dialogButtonPressed ("del_preset", SafeMsgDialog::resultYes));
    EXPECT_FALSE (juce::File (acid.location).exists());
    manager.SetCurrentCategory ("Bass");
    EXPECT_EQ (NamesOf (manager), (juce::StringArray { "Bass 2", "Bass 10" }));
    // Deleting by id: the file goes, and an id no longer known deletes nothing.
    PresetInfo second;
    manager.GetPresetInfo (0, second);
    EXPECT_TRUE (manager.DeletePresetByID (second.presetID));
    EXPECT_FALSE (juce::File (second.location).exists());
    EXPECT_FALSE (manager.DeletePresetByID (second.presetID));

    // A category deleted from the shown collection only, then from all.
    manager.PerformCategoryMenuItem (1, "Bass");
    EXPECT_EQ (manager.GetMessageDialog().icon.getImage(), SafeMsgDialog::GetIconImage (SafeMsgDialog::warningIcon));
    EXPECT_TRUE (manager.dialogButtonPressed ("del_category", SafeMsgDialog::resultYes));
    EXPECT_LT (listed.db().FindCategory (listed.db().FindCollection ("User Presets"), "Bass", false), 0);
    EXPECT_GE (listed.db().FindCategory (listed.db().FindCollection ("Mine"), "Bass", false), 0);

    // With the header on every collection, "Leads" goes from all of them.
    WriteLoadablePreset (PresetDBTests::UserRoot(), "Mine", "Leads", "Lead 2", 1, "");
    listed.Rescan();
    RecordingBrowser browser;
    browser.shown = PresetManager::allCollectionsName;
    manager.SetBrowser (&browser);
    manager.UpdatePresetList (PresetManager::allCollectionsName);
    EXPECT_FALSE (manager.DeleteCategory ("<Recent>"));
    EXPECT_FALSE (manager.DeleteCategory ("Elsewhere"));
    manager.DeleteCategory ("Leads");
    EXPECT_LT (listed.db().FindCategory (listed.db().FindCollection ("User Presets"), "Leads", false), 0);
    EXPECT_LT (listed.db().FindCategory (listed.db().FindCollection ("Mine"), "Leads", false), 0);
    manager.SetBrowser (nullptr);

    // "Show In Original Category" selects the preset's row there;
    // "Favorite" keeps the list's place, and a variation entry is a
    // favourite by its main preset and its own name.
    {
        RecordingBrowser rows;
        rows.shown = "Mine";
        manager.SetBrowser (&rows);
        manager.UpdatePresetList ("Mine");
        manager.SetCurrentCategory ("<All Presets>");
        PresetInfo deep;
        manager.GetPresetInfo (manager.FindPresetIndexByDisplayName ("Deep"), deep);
        ASSERT_EQ (deep.category, "Bass");
        manager.PerformPresetMenuItem (2, deep);
        EXPECT_EQ (manager.GetCategoryName (false), "Bass");
        ASSERT_FALSE (rows.presetRows.isEmpty());
        EXPECT_EQ (rows.presetRows.getLast(), 0);

        auto soft = deep;
        soft.mainPresetID = deep.presetID;
        soft.mainPresetDisplayName = deep.displayName;
        soft.displayName = "Soft";
        rows.keepListScroll = false;
        manager.PerformPresetMenuItem (3, soft);
        EXPECT_TRUE (rows.keepListScroll);
        EXPECT_TRUE (listed.db().IsFavorite (deep.presetID, "Soft"));
        EXPECT_FALSE (listed.db().IsFavorite (deep.presetID, {}));
        manager.PerformPresetMenuItem (3, soft);
        EXPECT_FALSE (listed.db().IsFavorite (deep.presetID, "Soft"));
        manager.SetBrowser (nullptr);
    }

    // The answers to restoring from the factory: "No" keeps the user's
    // edited copy; "Yes" for the collection, and then for everything, puts
    // the factory file in its place in the lists.
    {
        const auto factoryDeep = WriteLoadablePreset (PresetDBTests::FactoryRoot(), "Mine", "Bass", "Deep", 2, "factory");
        const auto userDeep = PresetDBTests::UserRoot().getChildFile ("Mine/Bass/Deep.ombrixpreset");
        ASSERT_TRUE (userDeep.existsAsFile());
        listed.Rescan();
        manager.SetCurrentCollection ("Mine");
        manager.SetCurrentCategory ("Bass");
        const auto shownLocation = [&manager]
        {
            PresetInfo deep;
            manager.GetPresetInfo (manager.FindPresetIndexByDisplayName ("Deep"), deep);
            return deep.location;
        };
        ASSERT_EQ (shownLocation(), userDeep.getFullPathName());
        PresetInfo deep;
        manager.GetPresetInfo (manager.FindPresetIndexByDisplayName ("Deep"), deep);
        ASSERT_TRUE (deep.bIsEditedFactoryPreset);
        // "Restore Factory Preset" asks nothing.
        manager.PerformPresetMenuItem (7, deep);
        EXPECT_FALSE (userDeep.existsAsFile());
        EXPECT_EQ (shownLocation(), factoryDeep.getFullPathName());
        auto again = deep;
        ASSERT_TRUE (manager.SavePreset (again));
        manager.SetCurrentCategory ("Bass");
        manager.GetPresetInfo (manager.FindPresetIndexByDisplayName ("Deep"), deep);
        for (const int item : { 8, 9 })
        {
            SCOPED_TRACE (item);
            ASSERT_TRUE (userDeep.existsAsFile());
            manager.PerformPresetMenuItem (item, deep);
            EXPECT_TRUE (manager.dialogButtonPressed ("restore_factory", SafeMsgDialog::resultNo));
            EXPECT_TRUE (userDeep.existsAsFile());
            manager.PerformPresetMenuItem (item, deep);
            EXPECT_TRUE (manager.dialogButtonPressed ("restore_factory", SafeMsgDialog::resultYes));
            EXPECT_FALSE (userDeep.existsAsFile());
            EXPECT_EQ (shownLocation(), factoryDeep.getFullPathName());
            // The copy is saved again for the next answer, as the author
            // saves an edited factory preset.
            auto copy = deep;
            copy.location = userDeep.getFullPathName();
            ASSERT_TRUE (manager.SavePreset (copy));
            manager.SetCurrentCategory ("Bass");
            ASSERT_EQ (shownLocation(), userDeep.getFullPathName());
            manager.GetPresetInfo (manager.FindPresetIndexByDisplayName ("Deep"), deep);
        }
    }

    // Both menus open at the point, inside the host main component when
    // the record names one.
    auto options = manager.MenuOptionsAt ({ 40, 60 });
    EXPECT_EQ (options.getTargetScreenArea(), juce::Rectangle<int> (40, 60, 0, 0));
    EXPECT_EQ (options.getParentComponent(), nullptr);
    juce::Component mainComponent;
    listed.record.hostInterface = &mainComponent;
    EXPECT_EQ (manager.MenuOptionsAt ({ 40, 60 }).getParentComponent(), &mainComponent);
    listed.record.hostInterface = nullptr;
}

// "Show File" hands the desktop's opener the preset's folder as it is named,
// however it is named, in a process that holds none of the program's
// descriptors and leaves no defunct child behind.
TEST (PresetLists, ShowFileHandsTheOpenerTheFolderAsItIsNamed)
{
    ListedPresets listed;
    auto& manager = listed.manager;
    const juce::String category = "Keys \"odd\" $(touch made-by-shell) it's";
    const auto file = WriteLoadablePreset (PresetDBTests::UserRoot(), "User Presets", category, "Tine", 2, "");
    listed.Rescan();
    manager.UpdatePresetList ("User Presets");
    manager.SetCurrentCategory (category);
    ASSERT_EQ (manager.GetNumPresets(), 1);
    PresetInfo tine;
    manager.GetPresetInfo (0, tine);
    ASSERT_EQ (tine.location, file.getFullPathName());

    // The shell would run a command in its working folder.
    const auto workingFolder = TestSupport::GetTestRoot().getChildFile ("show-file-cwd");
    workingFolder.deleteRecursively();
    ASSERT_TRUE (workingFolder.createDirectory());
    const auto trial = OpenerTrial::Run (1, [&]
    {
        if (::chdir (workingFolder.getFullPathName().toRawUTF8()) == 0)
            manager.PerformPresetMenuItem (1, tine);
    });
    ASSERT_TRUE (trial.allStarted);
    ASSERT_EQ (trial.starts.size(), 1);
    const auto& start = trial.starts.getReference (0);
    EXPECT_EQ (start.address, file.getParentDirectory().getFullPathName());
    EXPECT_FALSE (workingFolder.getChildFile ("made-by-shell").exists());
    for (const auto& target : start.descriptors)
        EXPECT_FALSE (trial.held.contains (target)) << "the opener holds the program's " << target;
    EXPECT_EQ (start.ignoredSignals, juce::String (OpenerTrial::noIgnoredSignals));
    EXPECT_EQ (trial.defunctChildren, 0);
    workingFolder.deleteRecursively();
}
