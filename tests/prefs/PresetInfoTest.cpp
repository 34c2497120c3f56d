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
