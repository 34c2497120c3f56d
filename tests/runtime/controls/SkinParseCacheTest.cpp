#include "runtime/controls/skins/Skin.h"
#include "runtime/controls/skins/SkinImageSet.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "SkinFixtures.h"
#include <gtest/gtest.h>

namespace
{
    juce::MemoryBlock SkinBytes (const juce::Uuid& id, const juce::String& name, int width)
    {
        juce::ValueTree tree ("skin");
        tree.setProperty ("ID", Skin::IdToText (id), nullptr);
        tree.setProperty ("Name", name, nullptr);
        tree.setProperty ("defaultSize", juce::String (width) + "," + juce::String (width), nullptr);
        juce::ValueTree section ("knob");
        section.appendChild (juce::ValueTree ("normal"), nullptr);
        juce::ValueTree sections ("Sections");
        sections.appendChild (section, nullptr);
        tree.appendChild (sections, nullptr);
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        return out.getMemoryBlock();
    }

    struct SkinParseCache : public ::testing::Test
    {
        void TearDown() override { ResourceManager::DeleteInstance(); }

        OmbResource::Ptr Store (const juce::MemoryBlock& bytes)
        {
            return ResourceManager::GetInstance()->AddResource (id, ResourceKindSkin, bytes);
        }
        const juce::Uuid id;
    };

    juce::MemoryBlock TreeBytes (const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        return out.getMemoryBlock();
    }

    juce::Uuid IdOf (int n) { return juce::Uuid (SkinFixtures::Id (n)); }

    int UseCount (const juce::Uuid& resourceId) { return ResourceManager::GetInstance()->GetUseCount (resourceId); }

    juce::ValueTree State (const char* name, const juce::String& type, int imageId, const juce::String& file)
    {
        juce::ValueTree state (name);
        state.setProperty ("ID", imageId != 0 ? SkinFixtures::Id (imageId) : juce::String::repeatedString ("0", 32), nullptr);
        state.setProperty ("Type", type, nullptr);
        state.setProperty ("Data", file, nullptr);
        return state;
    }

    juce::ValueTree Section (const char* name, std::initializer_list<juce::ValueTree> states)
    {
        juce::ValueTree section (name);
        for (auto& state : states)
            section.appendChild (state, nullptr);
        return section;
    }

    juce::ValueTree SkinTree (int skinId, const char* name, std::initializer_list<std::pair<const char*, const char*>> rootProperties,
                              std::initializer_list<juce::ValueTree> sections, bool withSections = true)
    {
        juce::ValueTree tree ("skin");
        tree.setProperty ("ID", skinId != 0 ? SkinFixtures::Id (skinId) : juce::String::repeatedString ("0", 32), nullptr);
        tree.setProperty ("Name", name, nullptr);
        for (auto& [key, value] : rootProperties)
            tree.setProperty (key, value, nullptr);
        if (withSections)
        {
            juce::ValueTree all ("Sections");
            for (auto& section : sections)
                all.appendChild (section, nullptr);
            tree.appendChild (all, nullptr);
        }
        return tree;
    }

    // Everything a control takes from a skin: its facts, and what an image
    // set shows of each section (the placed states and their resources).
    juce::String Describe (const Skin& skin)
    {
        juce::String text;
        text << skin.GetID().toString() << " " << skin.GetName() << " " << skin.GetDefaultWidth() << "x" << skin.GetDefaultHeight();
        for (int i = 0; i < skin.GetSectionCount(); ++i)
            text << " [" << skin.GetSectionName (i) << "]";
        juce::Array<OmbResource*> collected;
        skin.CollectResources (collected);
        text << " collects";
        for (auto* resource : collected)
            text << " " << resource->GetId().toString().getLastCharacters (2);
        for (const char* section : { "knobBack", "knobTop", "knobBack-low-quality", "nope" })
        {
            SkinImageSet set;
            text << "\n" << section << (set.LoadFromSkin (skin, section) ? " placed" : " none")
                 << (set.HasNormal() ? " N" : "") << (set.HasLowQuality() ? " L" : "")
                 << " " << set.GetNormalBounds().toString() << " / " << set.GetLowQualityBounds().toString();
            for (int state = 0; state < 4; ++state)
                for (bool normalSet : { true, false })
                    if (const auto& entry = set.GetEntry (state, normalSet); entry.present)
                        text << " " << state << (normalSet ? "n" : "l") << ":" << entry.resourceId.toString().getLastCharacters (2);
        }
        return text;
    }

    // A folder of pictures the store finds by their file names, each already
    // stored once under its id, as a loaded skin library leaves them.
    struct SkinPictures : public SkinFixtures::Folder
    {
        SkinPictures()
        {
            WritePng ("back.png", juce::Colour (0xffff0000), 20, 20);
            WriteText ("hover.svg", SkinFixtures::FlatSvg ("0000ff", 20, 20));
            WritePng ("low.png", juce::Colour (0xff00ff00), 8, 8);
            WriteText ("top.svg", SkinFixtures::FlatSvg ("00ff00", 10, 10));
            WriteText ("other.svg", SkinFixtures::FlatSvg ("ffff00", 12, 12));
            const std::pair<int, const char*> pictures[] = { { 0xa1, "back.png" }, { 0xa2, "hover.svg" }, { 0xa5, "low.png" },
                                                             { 0xa3, "top.svg" }, { 0xa6, "other.svg" }, { 0xa7, "other.svg" } };
            for (auto& [n, file] : pictures)
                held.add (ResourceManager::GetInstance()->AddImageFile (file, IdOf (n)));
        }

        OmbResource::Ptr Store (int resourceId, const juce::ValueTree& tree)
        {
            auto record = ResourceManager::GetInstance()->AddResource (IdOf (resourceId), ResourceKindSkin, TreeBytes (tree));
            held.add (record);
            return record;
        }

        // The store's counts of every skin and picture the tests use.
        juce::String Counts() const
        {
            juce::String text;
            for (int n : { 0x5b1, 0x5b2, 0xa1, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7 })
                text << UseCount (IdOf (n)) << " ";
            return text;
        }

        juce::ReferenceCountedArray<OmbResource> held;
    };

    // A knob skin with every case an image set and a load read: a numeric
    // image type, a colour state, a state without id, a second state and a
    // second section of a name taken, and a low-quality variant.
    juce::ValueTree FullKnobSkin (std::initializer_list<std::pair<const char*, const char*>> rootProperties = { { "defaultSize", "30,20" } })
    {
        return SkinTree (0x5b1, "Full", rootProperties, {
            Section ("knobBack", { State ("normal", "image", 0xa1, "back.png"), State ("hover", "1", 0xa2, "hover.svg"),
                                   State ("pushed", "color", 0xa4, "ff00ff"), State ("disabled", "image", 0, "back.png"),
                                   State ("normal", "image", 0xa6, "other.svg") }),
            Section ("knobBack-low-quality", { State ("normal", "image", 0xa5, "low.png") }),
            Section ("knobTop", { State ("normal", "image", 0xa3, "top.svg") }),
            Section ("knobTop", { State ("normal", "image", 0xa6, "other.svg") }) });
    }
}

// Skins loaded from one record share its one parse and one tree, and take
// the same store references as before; each stays a record of its own when
// it loads another skin or lets go.
TEST (SkinReadingTest, SkinsOfOneRecordShareATreeAndStayApart)
{
    SkinPictures f;
    auto record = f.Store (0x5b1, FullKnobSkin());
    const auto plain = SkinTree (0x5b2, "Plain", { { "defaultSize", "44,44" } },
                                 { Section ("knobTop", { State ("normal", "image", 0xa7, "other.svg") }) });
    f.Store (0x5b2, plain);
    const auto before = f.Counts();

    Skin first, second, third;
    for (auto* skin : { &first, &second, &third })
        ASSERT_TRUE (skin->LoadFromResource (IdOf (0x5b1)));
    EXPECT_EQ (record->GetSkinParseCount(), 1);
    EXPECT_EQ (first.GetTree(), second.GetTree());
    EXPECT_EQ (second.GetTree(), third.GetTree());
    // The skin and every stored image its states name, the second knobTop's
    // too (the colour's 0xa4 is no stored resource), three times.
    EXPECT_EQ (before, "1 1 1 1 1 0 1 1 1 ");
    EXPECT_EQ (f.Counts(), "4 1 4 4 4 0 4 7 1 ");

    const auto shown = Describe (first);
    second.Clear();
    EXPECT_EQ (f.Counts(), "3 1 3 3 3 0 3 5 1 ");
    // A tree of the caller's is read as it is, not as the resource's was.
    ASSERT_TRUE (second.LoadFromTree (plain.createCopy()));
    SkinImageSet top;
    top.LoadFromSkin (second, "knobTop");
    EXPECT_EQ (top.GetEntry (0, true).resourceId, IdOf (0xa7));
    top.Clear();
    second.Clear();
    EXPECT_TRUE (third.LoadFromResource (IdOf (0x5b2)));
    EXPECT_EQ (third.GetName(), "Plain");
    EXPECT_EQ (third.GetDefaultWidth(), 44);
    EXPECT_EQ (f.Counts(), "2 2 2 2 2 0 2 3 2 ");
    EXPECT_EQ (Describe (first), shown);
    EXPECT_EQ (first.GetTree().getChildWithName ("Sections").getNumChildren(), 4);

    // A copy wears the tree too and takes its own references.
    {
        Skin copy (first);
        EXPECT_EQ (copy.GetTree(), first.GetTree());
        EXPECT_EQ (f.Counts(), "3 2 3 3 3 0 3 5 2 ");
        EXPECT_EQ (Describe (copy), shown);
    }
    first.Clear();
    third.Clear();
    EXPECT_EQ (f.Counts(), before);
    EXPECT_EQ (record->GetSkinParseCount(), 1);
}

// What a load takes from the shared reading is what adopting the parsed tree
// itself gives: facts, a size kept when the tree names none in a form read,
// the references, the collected resources and every image set.
TEST (SkinReadingTest, ALoadFromTheReadingMatchesAdoptingTheTree)
{
    struct TCase { const char* what; juce::ValueTree tree; };
    const TCase cases[] = {
        { "full", FullKnobSkin() },
        { "sizes as width and height", FullKnobSkin ({ { "defaultWidth", "40" }, { "defaultHeight", "30" } }) },
        { "a size in no form read", FullKnobSkin ({ { "defaultSize", "1,2,3" } }) },
        { "no size", FullKnobSkin ({}) },
        { "no sections", SkinTree (0x5b1, "Bare", { { "DefaultSize", "9,8" } }, {}, false) },
        { "no id", SkinTree (0, "Anonymous", {}, { Section ("knobTop", { State ("normal", "image", 0xa3, "top.svg") }) }) },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SkinPictures f;
        auto record = f.Store (0x5b1, c.tree);
        const auto before = f.Counts();
        // Each skin wore a sized skin first: a tree without a size it reads
        // keeps that size.
        auto sized = SkinTree (0x5b9, "Sized", { { "defaultSize", "61,61" } }, {});

        Skin adopted;
        adopted.LoadFromTree (sized);
        adopted.LoadFromTree (record->ReadSkinTree());
        const auto adoptedCounts = f.Counts();
        const auto adoptedShows = Describe (adopted);
        adopted.Clear();
        ASSERT_EQ (f.Counts(), before);

        for (int load = 0; load < 2; ++load)
        {
            Skin loaded;
            loaded.LoadFromTree (sized);
            ASSERT_TRUE (loaded.LoadFromResource (IdOf (0x5b1)));
            EXPECT_EQ (f.Counts(), adoptedCounts);
            EXPECT_EQ (Describe (loaded), adoptedShows);
            loaded.Clear();
            EXPECT_EQ (f.Counts(), before);
        }
        EXPECT_EQ (record->GetSkinParseCount(), 1);
    }
}

// Nobody writes to a shared tree; a write all the same is seen by the skins
// wearing it as it is (never what was read before it), and the record gives
// the next load a tree as its bytes hold it, without parsing them again.
TEST (SkinReadingTest, AWrittenTreeIsReadAsItIsAndLaterLoadsGetTheStoredOne)
{
    SkinPictures f;
    auto record = f.Store (0x5b1, FullKnobSkin());
    Skin first, second;
    ASSERT_TRUE (first.LoadFromResource (IdOf (0x5b1)));
    ASSERT_TRUE (second.LoadFromResource (IdOf (0x5b1)));

    const auto topOf = [] (const Skin& skin)
    {
        SkinImageSet set;
        set.LoadFromSkin (skin, "knobTop");
        return set.GetEntry (0, true).resourceId;
    };
    juce::ValueTree written (first.GetTree());
    written.getChildWithName ("Sections").getChild (2).getChild (0).setProperty ("ID", SkinFixtures::Id (0xa7), nullptr);
    EXPECT_EQ (topOf (first), IdOf (0xa7));
    EXPECT_EQ (topOf (second), IdOf (0xa7));
    const int a7 = UseCount (IdOf (0xa7));
    {
        Skin copy (first);
        EXPECT_EQ (UseCount (IdOf (0xa7)), a7 + 1);
    }
    // A section taken away is gone for the image sets too.
    written.getChildWithName ("Sections").removeChild (1, nullptr);
    SkinImageSet back;
    back.LoadFromSkin (second, "knobBack");
    EXPECT_FALSE (back.HasLowQuality());

    Skin later;
    ASSERT_TRUE (later.LoadFromResource (IdOf (0x5b1)));
    EXPECT_NE (later.GetTree(), first.GetTree());
    EXPECT_EQ (topOf (later), IdOf (0xa3));
    EXPECT_EQ (later.GetTree().getChildWithName ("Sections").getNumChildren(), 4);
    EXPECT_TRUE (later.GetTree().isEquivalentTo (record->ReadSkinTree()));
    Skin evenLater;
    ASSERT_TRUE (evenLater.LoadFromResource (IdOf (0x5b1)));
    EXPECT_EQ (evenLater.GetTree(), later.GetTree());
    EXPECT_EQ (record->GetSkinParseCount(), 1);

    // Putting the shared tree into a parent is a write too.
    juce::ValueTree parent ("holder");
    parent.appendChild (juce::ValueTree (evenLater.GetTree()), nullptr);
    Skin afterParent;
    ASSERT_TRUE (afterParent.LoadFromResource (IdOf (0x5b1)));
    EXPECT_NE (afterParent.GetTree(), evenLater.GetTree());
    EXPECT_FALSE (afterParent.GetTree().getParent().isValid());
}

// A record that leaves the store takes its reading with it: new bytes stored
// under the same id are read, while a skin still wearing the old tree keeps it.
TEST (SkinReadingTest, AReplacedRecordIsReadAnew)
{
    SkinFixtures::Folder f;
    const auto resourceId = IdOf (0x5b3);
    // The tree's own id differs from the record's, so the skin holds no
    // reference that would keep the record stored.
    Skin old;
    {
        auto record = ResourceManager::GetInstance()->AddResource (resourceId, ResourceKindSkin,
                                                                   TreeBytes (SkinTree (0x5b4, "Old", {}, {})));
        ASSERT_TRUE (old.LoadFromResource (resourceId));
        ResourceManager::GetInstance()->ReleaseResource (resourceId);
    }
    ASSERT_EQ (ResourceManager::GetInstance()->IndexOfResource (resourceId), -1);

    auto replaced = ResourceManager::GetInstance()->AddResource (resourceId, ResourceKindSkin,
                                                                 TreeBytes (SkinTree (0x5b4, "New", { { "defaultSize", "5,6" } }, {})));
    Skin fresh;
    ASSERT_TRUE (fresh.LoadFromResource (resourceId));
    EXPECT_EQ (fresh.GetName(), "New");
    EXPECT_EQ (fresh.GetDefaultHeight(), 6);
    EXPECT_EQ (old.GetName(), "Old");
    EXPECT_EQ (old.GetTree()["Name"].toString(), "Old");
    EXPECT_EQ (replaced->GetSkinParseCount(), 1);
    old.Clear();
    fresh.Clear();
}

// New bytes in the record are read again; bytes that hold no tree are refused
// every time, though read only once.
TEST_F (SkinParseCache, NewBytesAreReadAgainAndRefusalsStay)
{
    auto record = Store (SkinBytes (id, "Before", 40));
    {
        Skin before;
        ASSERT_TRUE (before.LoadFromResource (id));
        EXPECT_EQ (before.GetName(), "Before");
        before.Clear();
    }

    juce::ValueTree child ("resource");
    child.setProperty ("id", id.toString(), nullptr);
    child.setProperty ("type", (int) ResourceKindSkin, nullptr);
    child.setProperty ("data", juce::var (SkinBytes (id, "After", 50)), nullptr);
    record->LoadFromTree (child);

    Skin after;
    ASSERT_TRUE (after.LoadFromResource (id));
    EXPECT_EQ (after.GetName(), "After");
    EXPECT_EQ (after.GetDefaultWidth(), 50);
    EXPECT_EQ (record->GetSkinParseCount(), 2);
    after.Clear();

    child.setProperty ("data", juce::var (juce::MemoryBlock ("\x7fnot a tree", 11)), nullptr);
    record->LoadFromTree (child);
    Skin refused;
    EXPECT_FALSE (refused.LoadFromResource (id));
    EXPECT_FALSE (refused.LoadFromResource (id));
    EXPECT_FALSE (refused.HasID());
    juce::String whyNot;
    EXPECT_FALSE (record->ReadSkinTree (&whyNot).isValid());
    EXPECT_TRUE (whyNot.isNotEmpty());
    EXPECT_EQ (record->GetSkinParseCount(), 3);
}
