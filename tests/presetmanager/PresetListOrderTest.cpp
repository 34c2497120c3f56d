// The list rebuild's preset order against inserting the records one by one
// with PresetCategory::InsertInOrder, over randomised names that the natural
// comparison treats loosely (case, blanks, leading zeros, UTF-8) and
// variation entries whose rules use exact text.

#include "presetmanager/PresetManagerTestSupport.h"
#include "presetmanager/PresetListOrder.h"

#include <cstring>

using namespace PresetManagerTests;

namespace
{
const char* const orderNames[] = { "Lead", "lead", "LEAD", "Lead ", " Lead", "Lead 2", "Lead 02", "Lead 002", "Lead 10",
                                   "Lead  2", "Lead2", "lead 2", "Pad", "Pad 1", "pad 01", "Pad 1.5", "Pad 1.05",
                                   "Pad-1", "Pad_1", "Bass 9", "Bass 010", "Bass 0", "Bass 00", "", " ", "1", "01",
                                   "\xc3\x89t\xc3\xa9", "\xc3\xa9t\xc3\xa9", "\xc3\x89T\xc3\x89", "Ete",
                                   "\xc3\x9c" "ber 3", "\xc3\xbc" "ber 03", "\xe6\x9f\x94 1", "Keys a1b", "Keys a01b" };
const char* const orderVariations[] = { "Var 1", "var 1", "Var 01", "Var 10", "Var 2", "Soft", "soft", " Var 1", "" };

juce::String OrderName (juce::Random& random)
{
    return juce::CharPointer_UTF8 (orderNames[random.nextInt ((int) std::size (orderNames))]);
}

// A preset or, one time in three, a variation entry of a preset name.
PresetInfo OrderRecord (juce::Random& random, int number)
{
    PresetInfo record;
    record.presetID = "r" + juce::String (number);
    if (random.nextInt (3) == 0)
    {
        record.mainPresetDisplayName = OrderName (random);
        record.mainPresetID = "m" + juce::String (random.nextInt (4));
        record.displayName = orderVariations[random.nextInt ((int) std::size (orderVariations))];
    }
    else
    {
        record.displayName = OrderName (random);
    }
    return record;
}

juce::StringArray IdsOf (const juce::Array<PresetInfo>& presets)
{
    juce::StringArray ids;
    for (auto& preset : presets)
        ids.add (preset.presetID);
    return ids;
}

// The order under test beside the records inserted one by one, category 0
// taking every record, as "<All Presets>" does.
template <int categoryCount>
struct TBothOrders
{
    PresetCategory expected[categoryCount];
    PresetListOrder order;

    void Add (const PresetInfo& record, int category)
    {
        expected[0].InsertInOrder (record);
        expected[category].InsertInOrder (record);
        const int number = order.Add (record);
        order.Insert (0, number);
        order.Insert (category, number);
    }

    void ExpectSame (int round)
    {
        for (int category = 0; category < categoryCount; ++category)
        {
            juce::Array<PresetInfo> listed;
            order.AppendTo (category, listed);
            ASSERT_EQ (IdsOf (listed), IdsOf (expected[category].presets)) << "round " << round << ", category " << category;
            EXPECT_EQ (order.GetCount (category), listed.size());
        }
    }
};

TEST (PresetListOrder, SameOrderAsInsertingOneByOne)
{
    juce::Random random (1853);
    for (int round = 0; round < 400; ++round)
    {
        TBothOrders<4> orders;
        const int count = 1 + random.nextInt (80);
        for (int i = 0; i < count; ++i)
            orders.Add (OrderRecord (random, i), 1 + random.nextInt (3));
        orders.ExpectSame (round);
        if (HasFatalFailure())
            return;
    }
    PresetListOrder none;
    juce::Array<PresetInfo> listed;
    none.AppendTo (3, listed);
    EXPECT_TRUE (listed.isEmpty());
    EXPECT_EQ (none.GetCount (-1), 0);
}

// Generated names of printable ASCII (blanks anywhere and in runs, marks
// around the letters' codes, digits of differing lengths), sorted once when
// they allow it, against inserting one by one. Four kinds of rounds: such
// names; names without capitals or blanks, with variation entries of them;
// such names with variation entries; such names and one with a leading
// zero, a tab or a non-ASCII letter part way.
TEST (PresetListOrder, GeneratedNamesAsInsertingOneByOne)
{
    juce::Random random (2207);
    const auto makeName = [&] (const char* alphabet)
    {
        juce::String name;
        const int size = (int) std::strlen (alphabet);
        const int length = random.nextInt (9);
        for (int i = 0; i < length; ++i)
        {
            auto c = alphabet[random.nextInt (size)];
            // A run of digits never starts with "0" unless it is that digit
            // alone.
            if (c == '0' && (name.isEmpty() || ! juce::CharacterFunctions::isDigit (name.getLastCharacter())))
                c = i + 1 < length ? '7' : '0';
            name += juce::String::charToString ((juce::juce_wchar) (unsigned char) c);
        }
        return name;
    };
    const char* const otherNames[] = { "Lead 02", "a\tb", "\xc3\xa9t\xc3\xa9", "00", "x 007" };
    for (int round = 0; round < 400; ++round)
    {
        const int kind = round % 4;
        const char* const alphabet = kind == 1 ? "abz-_.~1234567890" : "aAbBzZ   -_.~[`{1234567890";
        TBothOrders<3> orders;
        const int count = 1 + random.nextInt (200);
        const int otherAt = kind == 3 ? random.nextInt (count) : -1;
        juce::StringArray names;
        for (int i = 0; i < count; ++i)
        {
            PresetInfo record;
            record.presetID = "r" + juce::String (i);
            if ((kind == 1 || kind == 2) && ! names.isEmpty() && random.nextInt (3) == 0)
            {
                record.mainPresetDisplayName = names[random.nextInt (names.size())];
                record.mainPresetID = "m" + record.mainPresetDisplayName;
                record.displayName = makeName (alphabet);
            }
            else
            {
                record.displayName = i == otherAt ? juce::String (juce::CharPointer_UTF8 (otherNames[random.nextInt (5)]))
                                                  : makeName (alphabet);
                names.add (record.displayName);
            }
            orders.Add (record, 1 + random.nextInt (2));
        }
        orders.ExpectSame (round);
        if (HasFatalFailure())
            return;
        // A record added once the order was read goes where the scan puts it.
        PresetInfo late;
        late.presetID = "late";
        late.displayName = makeName (alphabet);
        orders.Add (late, 1);
        orders.ExpectSame (round);
        if (HasFatalFailure())
            return;
    }
}

// The manager's rebuild over a real database: every category, and
// "<All Presets>" over all collections, in the order of inserting the
// database's records one by one in database order.
TEST (PresetListOrder, RebuildListsLikeInsertingOneByOne)
{
    PresetClient client;
    auto& manager = client.manager;
    auto& db = *manager.GetDatabase();
    juce::Random random (53);
    const auto root = juce::File (db.GetUserPresetFolder());
    const char* const collections[] = { PresetManager::userCollectionName, "Mine", "Theirs" };
    const char* const categories[] = { "Bass", "bass", "Pads 2", "Pads 02" };
    for (int i = 0; i < 150; ++i)
    {
        PresetInfo info;
        info.collection = collections[random.nextInt (3)];
        info.category = categories[random.nextInt (4)];
        info.displayName = info.name = OrderName (random).trim() + " " + juce::String (i % 7);
        info.keywords = random.nextBool() ? "warm" : "cold";
        info.presetID = juce::Uuid().toString();
        info.presetType = 1 + random.nextInt (2);
        const auto file = root.getChildFile (info.collection).getChildFile (info.category)
                              .getChildFile (juce::File::createLegalFileName (info.name) + "-" + juce::String (i)
                                             + db.presetFileExtension);
        info.location = file.getFullPathName();
        file.getParentDirectory().createDirectory();
        juce::ValueTree main ("main");
        main.setProperty ("preset_File_Version", 1, nullptr).setProperty ("presetName", info.name, nullptr);
        main.appendChild (juce::ValueTree ("cabinets"), nullptr);
        {
            juce::FileOutputStream out (file);
            main.writeToStream (out);
        }
        db.UpdatePreset (info);
    }

    for (const auto* search : { "", "warm" })
    {
        manager.SetSearchText (search);
        manager.UpdatePresetList (PresetManager::allCollectionsName);
        std::map<juce::String, PresetCategory> expected;
        for (int c = 0; c < db.GetNumCollections(); ++c)
            for (int k = 0; k < db.GetNumCategories (c); ++k)
                for (int p = 0; p < db.GetNumPresets (c, k); ++p)
                {
                    PresetInfo info;
                    if (! db.GetPresetInfo (c, k, p, info) || ! manager.MatchesSearch (info))
                        continue;
                    expected[PresetManager::allPresetsName].InsertInOrder (info);
                    expected[db.GetCategoryName (c, k)].InsertInOrder (info);
                }
        ASSERT_EQ (expected.size(), (size_t) 5) << search;
        for (auto& [name, category] : expected)
        {
            bool found = false;
            for (int i = 0; i < manager.GetCategories().size(); ++i)
                if (manager.GetCategories().Get (i).name == name)
                {
                    found = true;
                    EXPECT_EQ (IdsOf (manager.GetCategories().Get (i).presets), IdsOf (category.presets))
                        << name << ", search \"" << search << "\"";
                }
            EXPECT_TRUE (found) << name;
        }
    }
}
}
