#include "runtime/controls/skins/Skin.h"
#include "runtime/controls/skins/ResourceManager.h"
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
}

// Many controls loading one skin read its bytes once; each still gets a tree
// of its own, so a change one control makes is not seen by another, nor by
// the controls made later.
TEST_F (SkinParseCache, OneParseForManySkinsWhichStayIndependent)
{
    auto record = Store (SkinBytes (id, "Shared", 61));
    Skin first, second;
    ASSERT_TRUE (first.LoadFromResource (id));
    ASSERT_TRUE (second.LoadFromResource (id));
    EXPECT_EQ (record->GetSkinParseCount(), 1);
    EXPECT_EQ (first.GetName(), "Shared");
    EXPECT_EQ (second.GetDefaultWidth(), 61);

    EXPECT_NE (first.GetTree(), second.GetTree());
    first.GetTree().getChildWithName ("Sections").getChild (0).getChild (0).setProperty ("Data", "changed.png", nullptr);
    juce::ValueTree (first.GetTree()).setProperty ("Name", "Changed", nullptr);
    EXPECT_EQ (second.GetSectionValue ("knob", "normal", "Data").toString(), "");
    EXPECT_EQ (second.GetTree()["Name"].toString(), "Shared");

    Skin third;
    ASSERT_TRUE (third.LoadFromResource (id));
    EXPECT_EQ (third.GetTree()["Name"].toString(), "Shared");
    EXPECT_EQ (third.GetSectionValue ("knob", "normal", "Data").toString(), "");
    EXPECT_EQ (record->GetSkinParseCount(), 1);
    first.Clear();
    second.Clear();
    third.Clear();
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
