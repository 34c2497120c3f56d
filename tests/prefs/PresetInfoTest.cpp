/*
 * Checks how a preset record is saved to and read from a juce::PropertiesFile, how records are
 * ordered inside a category, and how category lists and counts answer look-ups. The storage tests
 * write under a key prefix and read back through the same one, first from the file object still
 * open and then through a newly opened one, so the data on disk is covered too. The ordering test
 * inserts small made-up records one at a time and compares their ids joined into one string.
 */
#include "prefs/presets/PresetInfo.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <functional>
#include <vector>

namespace
{
    std::unique_ptr<juce::PropertiesFile> OpenFile (const char* name)
    {
        // A negative delay means setValue alone writes nothing to disk; the file is written by an
        // explicit save, or on destruction if changes are pending. The storage format stays at
        // JUCE's default, XML, which the field test relies on when it parses the file itself.
        juce::PropertiesFile::Options o;
        o.millisecondsBeforeSaving = -1;
        return std::make_unique<juce::PropertiesFile> (TestSupport::GetTestRoot().getChildFile (name), o);
    }
}

TEST (PresetInfo, CommasSplitNamesAndMissingKeysGiveAnEmptyDescription)
{
    auto file = OpenFile ("preset2.settings");
    PresetInfo info;
    // The names are stored as one comma-joined text, so "A,B" and "C" become "A,B,C" and come back
    // as three names, not two.
    info.snapshotNames = juce::StringArray ("A,B", "C");
    info.SaveToProperties (*file, "p-");
    PresetInfo back;
    // An old entry shows that loading replaces the list; appending would give four names.
    back.snapshotNames.add ("stale");
    back.LoadFromProperties (*file, "p-");
    EXPECT_EQ (back.snapshotNames, juce::StringArray ("A", "B", "C"));

    // A quote in a name is a character like any other: it opens no quoted
    // run that would keep a comma inside.
    info.snapshotNames = juce::StringArray ("Verse \"A", "loud\" end");
    info.SaveToProperties (*file, "q-");
    back.LoadFromProperties (*file, "q-");
    EXPECT_EQ (back.snapshotNames, juce::StringArray ("Verse \"A", "loud\" end"));

    // Fields start with values other than the expected ones, so the checks pass only if loading
    // resets a field whose key is missing.
    PresetInfo empty;
    empty.name = "stale";
    empty.presetType = 7;
    empty.bIsDeletedFactoryPreset = true;
    empty.snapshotNames.add ("stale");
    empty.LoadFromProperties (*file, "nothing-");
    EXPECT_TRUE (empty.name.isEmpty());
    EXPECT_EQ (empty.presetType, 0);
    EXPECT_FALSE (empty.bIsDeletedFactoryPreset);
    EXPECT_TRUE (empty.snapshotNames.isEmpty());
}

// Each field under its own key, in the writing order, and read back from
// that key alone: every field holds a value of its own, so a field read from
// another's key shows. Names split at every comma with the pieces unchanged
// (empty ones included).
TEST (PresetInfo, EachFieldRoundTripsThroughItsOwnPrefixedKey)
{
    // One row per stored field: its key without the prefix, the text expected in the file, and a
    // setter and getter. The getter turns the value into text, so a single loop can compare
    // strings, flags and numbers.
    struct Field
    {
        const char* key;
        const char* stored;
        std::function<void (PresetInfo&)> set;
        std::function<juce::String (const PresetInfo&)> get;
    };
    using P = PresetInfo;
    // The order of the rows is the order expected in the file. The comma in the keywords must
    // survive as plain text, while the snapshot names are split at theirs: "Verse,, Chorus " gives
    // "Verse", "" and " Chorus ". Their getter joins with "|" so that the borders between the
    // pieces stay visible.
    const std::vector<Field> fields {
        { "collection", "Factory", [] (P& p) { p.collection = "Factory"; }, [] (const P& p) { return p.collection; } },
        { "category", "Bass", [] (P& p) { p.category = "Bass"; }, [] (const P& p) { return p.category; } },
        { "name", "deep", [] (P& p) { p.name = "deep"; }, [] (const P& p) { return p.name; } },
        { "displayName", "Deep Bass", [] (P& p) { p.displayName = "Deep Bass"; }, [] (const P& p) { return p.displayName; } },
        { "location", "/presets/deep.preset", [] (P& p) { p.location = "/presets/deep.preset"; }, [] (const P& p) { return p.location; } },
        { "keywords", "low, warm", [] (P& p) { p.keywords = "low, warm"; }, [] (const P& p) { return p.keywords; } },
        { "presetID", "1234", [] (P& p) { p.presetID = "1234"; }, [] (const P& p) { return p.presetID; } },
        { "bIsEditedFactoryPreset", "1", [] (P& p) { p.bIsEditedFactoryPreset = true; },
          [] (const P& p) { return juce::String ((int) p.bIsEditedFactoryPreset); } },
        { "bIsDeletedFactoryPreset", "0", [] (P& p) { p.bIsDeletedFactoryPreset = false; },
          [] (const P& p) { return juce::String ((int) p.bIsDeletedFactoryPreset); } },
        { "presetType", "12", [] (P& p) { p.presetType = 12; }, [] (const P& p) { return juce::String (p.presetType); } },
        { "snapshotNames", "Verse,, Chorus ", [] (P& p) { p.snapshotNames = juce::StringArray ("Verse", "", " Chorus "); },
          [] (const P& p) { return p.snapshotNames.joinIntoString ("|"); } },
        { "mainPresetDisplayName", "Main", [] (P& p) { p.mainPresetDisplayName = "Main"; }, [] (const P& p) { return p.mainPresetDisplayName; } },
        { "mainPresetID", "99", [] (P& p) { p.mainPresetID = "99"; }, [] (const P& p) { return p.mainPresetID; } },
    };

    const auto path = TestSupport::GetTestRoot().getChildFile ("preset-fields.settings");
    // A file left by an earlier run would be loaded on opening, and its pairs would mix with the
    // ones compared below.
    path.deleteFile();
    {
        auto file = OpenFile ("preset-fields.settings");
        PresetInfo info;
        // Starts opposite to its row's value, so the "0" in the file shows that the setter's false
        // was written.
        info.bIsDeletedFactoryPreset = true;
        for (const auto& f : fields)
            f.set (info);
        info.SaveToProperties (*file, "x-");
        // Needed because of the negative save delay; the raw file is parsed right after this
        // block.
        file->save();
    }

    auto xml = juce::parseXML (path);
    ASSERT_NE (xml, nullptr);
    juce::StringArray pairs, expected;
    // Each stored pair is an element with a "name" and a "val" attribute. Joining them in file
    // order makes the comparison catch a wrong order or an extra key as well as a wrong value.
    for (auto* value : xml->getChildIterator())
        pairs.add (value->getStringAttribute ("name") + "=" + value->getStringAttribute ("val"));
    for (const auto& f : fields)
        expected.add (juce::String ("x-") + f.key + "=" + f.stored);
    EXPECT_EQ (pairs.joinIntoString ("\n"), expected.joinIntoString ("\n"));

    PresetInfo written;
    for (const auto& f : fields)
        f.set (written);
    PresetInfo back;
    // Starting from true, the flag can end as false only if the load assigns it.
    back.bIsDeletedFactoryPreset = true;
    // The temporary file object lives until the end of the full statement, so the reference stays
    // valid during the load.
    back.LoadFromProperties (*OpenFile ("preset-fields.settings"), "x-");
    for (const auto& f : fields)
        EXPECT_EQ (f.get (back), f.get (written)) << f.key;

    // A key of another prefix is not read.
    PresetInfo other;
    other.LoadFromProperties (*OpenFile ("preset-fields.settings"), "y-");
    EXPECT_TRUE (other.collection.isEmpty());
}

namespace
{
    // The id defaults to the shown name and is given explicitly where two names tie. A non-empty
    // mainShown makes the record a variation. Its mainPresetID, such as "main-Lead", differs from
    // the "Lead" id of the main entry, so the grouping expected below cannot come from matching
    // those ids.
    PresetInfo Entry (const juce::String& shown, const juce::String& mainShown = {}, const juce::String& id = {})
    {
        PresetInfo info;
        info.name = info.displayName = shown;
        info.presetID = id.isNotEmpty() ? id : shown;
        if (mainShown.isNotEmpty())
        {
            info.mainPresetDisplayName = mainShown;
            info.mainPresetID = "main-" + mainShown;
        }
        return info;
    }

    // Lists ids instead of names, so that tied entries are told apart by "first" and "second" and
    // not by letter case.
    juce::String ShownOrder (const PresetCategory& category)
    {
        juce::StringArray names;
        for (auto& preset : category.presets)
            names.add (preset.presetID);
        return names.joinIntoString (",");
    }
}

// Natural order with case ignored; a tie goes after what it ties with; a
// preset goes directly ahead of its own variations, which sort by name.
TEST (PresetInfo, PresetsSortNaturallyWithTheirVariationsBehind)
{
    // Presets in the order they are inserted, and the ids expected afterwards.
    struct Case { std::vector<PresetInfo> inserted; const char* order; };
    // In the fourth case "Soft" and "Air" are placed by their main name "Lead", so both come
    // before "Mellow" although "Soft" alone would sort after it. The fifth case adds the main
    // preset after its variation, and it must still move ahead. The last has variations with no
    // main preset in the list.
    const Case cases[] = {
        { { Entry ("Preset 10"), Entry ("Preset 2") }, "Preset 2,Preset 10" },
        { { Entry ("bass", {}, "first"), Entry ("Bass", {}, "second") }, "first,second" },
        { { Entry ("Bass", {}, "first"), Entry ("bass", {}, "second") }, "first,second" },
        { { Entry ("Soft", "Lead"), Entry ("Mellow"), Entry ("Lead"), Entry ("Air", "Lead") }, "Lead,Air,Soft,Mellow" },
        { { Entry ("Zed"), Entry ("Soft", "Lead"), Entry ("Lead") }, "Lead,Soft,Zed" },
        { { Entry ("Var 10", "Lead"), Entry ("Var 2", "Lead") }, "Var 2,Var 10" },
    };
    for (auto& c : cases)
    {
        PresetCategory category;
        for (auto& preset : c.inserted)
            category.InsertInOrder (preset);
        EXPECT_EQ (ShownOrder (category), c.order);
    }
    EXPECT_LT (ComparePresets (Entry ("Lead"), Entry ("Soft", "Lead")), 0);
    EXPECT_GT (ComparePresets (Entry ("Soft", "Lead"), Entry ("Lead")), 0);
    // Equal apart from case compares as 0; the insertion cases above show that the later arrival
    // then goes behind.
    EXPECT_EQ (ComparePresets (Entry ("bass"), Entry ("Bass")), 0);
}

// Name look-ups are exact and take the last match; reading past the list
// gives an empty category; an unknown count is 0; categories sort stably
// without regard to case.
TEST (PresetInfo, CategoryListsAndCounts)
{
    PresetCategory category;
    for (auto* name : { "Pad", "Keys", "Pad" })
        category.presets.add (Entry (name));
    EXPECT_EQ (category.FindPresetIndexByName ("Pad"), 2);
    EXPECT_EQ (category.FindPresetIndexByName ("pad"), -1);

    PresetCategoryList list;
    for (auto* name : { "pads", "Bass", "Pads", "arp" })
    {
        PresetCategory named;
        named.name = name;
        // Index 99 is past the end on each call, and the four calls leave four entries, so such an
        // index appends. "pads" is added before "Pads", which is the order the stable sort has to
        // keep.
        list.Set (99, named);
    }
    list.SortByName();
    juce::StringArray names;
    for (int i = 0; i < list.size(); ++i)
        names.add (list.Get (i).name);
    EXPECT_EQ (names.joinIntoString (","), "arp,Bass,pads,Pads");
    EXPECT_EQ (list.Get (5).name, "");
    EXPECT_TRUE (list.Get (5).presets.isEmpty());

    CategoryCountMap counts;
    EXPECT_EQ (counts.Get ("Never"), 0);
    // Adding to a name already present accumulates, 2 + 1 = 3. Names are matched by exact case
    // here, unlike in the sort.
    counts.Add ("Pads", 2);
    counts.Add ("Pads", 1);
    EXPECT_EQ (counts.Get ("Pads"), 3);
    EXPECT_EQ (counts.Get ("pads"), 0);
}
