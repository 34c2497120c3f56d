#include "prefs/presets/PresetInfo.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

namespace
{
    std::unique_ptr<juce::PropertiesFile> OpenFile (const char* name)
    {
        juce::PropertiesFile::Options o;
        o.millisecondsBeforeSaving = -1;
        return std::make_unique<juce::PropertiesFile> (TestSupport::GetTestRoot().getChildFile (name), o);
    }
}

TEST (PresetInfo, RoundTripsThroughPrefixedKeys)
{
    auto file = OpenFile ("preset.settings");
    PresetInfo info;
    info.collection = "Factory";
    info.category = "Bass";
    info.name = "deep";
    info.displayName = "Deep Bass";
    info.location = "/presets/deep.preset";
    info.keywords = "low, warm";
    info.presetID = "1234";
    info.presetType = 3;
    info.snapshotNames = juce::StringArray ("Verse", "Chorus");
    info.mainPresetDisplayName = "Main";
    info.mainPresetID = "99";
    info.bIsEditedFactoryPreset = true;
    info.SaveToProperties (*file, "last-preset-");

    EXPECT_EQ (file->getValue ("last-preset-snapshotNames"), "Verse,Chorus");
    EXPECT_EQ (file->getValue ("last-preset-bIsEditedFactoryPreset"), "1");
    EXPECT_EQ (file->getValue ("last-preset-bIsDeletedFactoryPreset"), "0");
    EXPECT_EQ (file->getValue ("last-preset-presetType"), "3");

    PresetInfo back;
    back.LoadFromProperties (*file, "last-preset-");
    EXPECT_EQ (back.collection, "Factory");
    EXPECT_EQ (back.displayName, "Deep Bass");
    EXPECT_EQ (back.keywords, "low, warm");
    EXPECT_EQ (back.presetType, 3);
    EXPECT_EQ (back.snapshotNames, juce::StringArray ("Verse", "Chorus"));
    EXPECT_EQ (back.mainPresetID, "99");
    EXPECT_TRUE (back.bIsEditedFactoryPreset);
    EXPECT_FALSE (back.bIsDeletedFactoryPreset);
}

TEST (PresetInfo, CommasSplitNamesAndMissingKeysGiveAnEmptyDescription)
{
    auto file = OpenFile ("preset2.settings");
    PresetInfo info;
    info.snapshotNames = juce::StringArray ("A,B", "C");
    info.SaveToProperties (*file, "p-");
    PresetInfo back;
    back.snapshotNames.add ("stale");
    back.LoadFromProperties (*file, "p-");
    EXPECT_EQ (back.snapshotNames, juce::StringArray ("A", "B", "C"));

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

// Each field under its own key, in the writing order, and names split at
// every comma with the pieces unchanged (empty ones included).
TEST (PresetInfo, EachFieldHasItsOwnKeyInOrder)
{
    const auto path = TestSupport::GetTestRoot().getChildFile ("preset3.settings");
    path.deleteFile();
    {
        auto file = OpenFile ("preset3.settings");
        PresetInfo info;
        info.collection = "c1";
        info.category = "c2";
        info.name = "n";
        info.displayName = "d";
        info.location = "l";
        info.keywords = "k";
        info.presetID = "i";
        info.bIsDeletedFactoryPreset = true;
        info.presetType = 12;
        info.snapshotNames = juce::StringArray ("Verse", "", " Chorus ");
        info.mainPresetDisplayName = "md";
        info.mainPresetID = "mi";
        info.SaveToProperties (*file, "x-");
        file->save();
    }

    auto xml = juce::parseXML (path);
    ASSERT_NE (xml, nullptr);
    juce::StringArray pairs;
    for (auto* value : xml->getChildIterator())
        pairs.add (value->getStringAttribute ("name") + "=" + value->getStringAttribute ("val"));
    EXPECT_EQ (pairs.joinIntoString ("|"),
               "x-collection=c1|x-category=c2|x-name=n|x-displayName=d|x-location=l|x-keywords=k|x-presetID=i|"
               "x-bIsEditedFactoryPreset=0|x-bIsDeletedFactoryPreset=1|x-presetType=12|x-snapshotNames=Verse,, Chorus |"
               "x-mainPresetDisplayName=md|x-mainPresetID=mi");

    PresetInfo back;
    back.LoadFromProperties (*OpenFile ("preset3.settings"), "x-");
    EXPECT_EQ (back.snapshotNames, juce::StringArray ("Verse", "", " Chorus "));
    EXPECT_EQ (back.collection + back.category + back.name + back.location + back.presetID + back.mainPresetDisplayName,
               "c1c2nlimd");
    EXPECT_TRUE (back.bIsDeletedFactoryPreset);
    EXPECT_EQ (back.presetType, 12);
}

namespace
{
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
    struct Case { std::vector<PresetInfo> inserted; const char* order; };
    const Case cases[] = {
        { { Entry ("Preset 10"), Entry ("Preset 2") }, "Preset 2,Preset 10" },
        { { Entry ("bass", {}, "first"), Entry ("Bass", {}, "second") }, "first,second" },
        { { Entry ("Bass", {}, "first"), Entry ("bass", {}, "second") }, "first,second" },
        { { Entry ("Soft", "Lead"), Entry ("Mellow"), Entry ("Lead"), Entry ("Air", "Lead") }, "Lead,Air,Soft,Mellow" },
        { { Entry ("Zed"), Entry ("Soft", "Lead"), Entry ("Lead") }, "Lead,Soft,Zed" },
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
    counts.Add ("Pads", 2);
    counts.Add ("Pads", 1);
    EXPECT_EQ (counts.Get ("Pads"), 3);
    EXPECT_EQ (counts.Get ("pads"), 0);
}
