/*
 * Restores controls from saved property trees through CopyFromTree and checks the state they end
 * up in. Old keys are migrated, absent ones filled in, an id already in use is replaced, and an
 * invalid tree is turned away. The second argument decides about undo: nullptr restores without
 * history, while an undo manager records the restore in its current transaction.
 */
#include "ControlTestSupport.h"
#include "support/LogCapture.h"

using namespace ControlTests;
using namespace ControlKeys;

namespace
{
    // A control as an old project file stored it: the internal name under
    // "name", no display name, no range texts, no overlay keys.
    juce::ValueTree OldSavedKnob()
    {
        juce::ValueTree saved ("control");
        saved.setProperty (controlType, 1, nullptr);
        // Together with the missing display name this is the migration case: the restored tree
        // must hold knob3 under both name and displayName.
        saved.setProperty (legacyName, "knob3", nullptr);
        saved.setProperty (variableName, "knob3", nullptr);
        saved.setProperty (uuid, "0123456789abcdef0123456789abcdef", nullptr);
        saved.setProperty (skin, "5b03a1dcf89f4f9dad05f22ff125ff00", nullptr);
        // The bounds are plain numbers without their texts. The restore has to write the texts
        // with two decimals: 0.25 becomes "0.25", 2 becomes "2.00", and the absent default "0.00".
        saved.setProperty (minValue, 0.25, nullptr);
        saved.setProperty (maxValue, 2, nullptr);
        saved.setProperty (left, 30, nullptr);
        saved.setProperty (top, 40, nullptr);
        saved.setProperty (width, 64, nullptr);
        saved.setProperty (height, 32, nullptr);
        saved.setProperty (textOverlayFontHeight, "20", nullptr);   // of another kind: kept as it is
        saved.setProperty ("classKey", 7, nullptr);
        return saved;
    }
}

TEST_F (ControlTest, RestoringAnOldTreeMigratesItsKeys)
{
    // Has to exist before the restore, as the last check looks for a line logged during it.
    LogCapture log;
    auto& control = Add();
    // A link from before the restore. It must be gone afterwards, so the single link counted below
    // proves replacement and not merging.
    control.GetLinkedControlsTree().setProperty ("aa", "aa", nullptr);
    auto saved = OldSavedKnob();
    juce::ValueTree links ("linked controls");
    // A link is stored as a property whose name and value are the same id.
    links.setProperty ("fedcba9876543210fedcba9876543210", "fedcba9876543210fedcba9876543210", nullptr);
    saved.appendChild (links, nullptr);

    ASSERT_TRUE (control.CopyFromTree (saved, nullptr));
    const auto& tree = control.GetControlTree();

    struct Expect { juce::Identifier key; juce::var value; };
    const Expect expected[] = {
        { name, "knob3" }, { displayName, "knob3" }, { uuid, "0123456789abcdef0123456789abcdef" },
        { minValueString, "0.25" }, { maxValueString, "2.00" }, { defaultValueString, "0.00" },
        { lockAspectRatio, true }, { textOverlayTypeface, "<Sans-Serif>" }, { textOverlayTextColor, "ff000000" },
        { textOverlayFontHeight, "20" }, { preserveAspectRatioInImageOverlayRect, true }, { tooltipUnits, "" },
        { isBackgroundObject, false }, { wantsMouseNotifications, false }, { isHighResolution, false },
        { "classKey", 7 }, { function, "" },
    };
    for (auto& e : expected)
    {
        EXPECT_EQ (tree[e.key].toString(), e.value.toString()) << e.key.toString();
        // Text alone cannot tell a number from its string, since 7 and "7" both read as "7". This
        // second check keeps the font height a string and classKey a number.
        EXPECT_EQ (tree[e.key].isString(), e.value.isString()) << e.key.toString();
    }
    EXPECT_FALSE (tree.hasProperty (notes));    // keys outside the table stay absent

    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (30, 40, 64, 32));
    EXPECT_EQ (control.GetNumLinkedControls(), 1);
    EXPECT_EQ (control.GetLinkedControlUUID (0).toString(), "fedcba9876543210fedcba9876543210");
    EXPECT_EQ (tree.getNumChildren(), 1);
    // Comparing two ValueTrees with == asks whether they refer to the same node, so the control's
    // link tree must be the child itself and not an equal copy.
    EXPECT_EQ (tree.getChild (0), control.GetLinkedControlsTree());
    EXPECT_TRUE (log.Contains ("CopyFromTree: varName = <knob3>"));
}

TEST_F (ControlTest, RestoringTheSameTreeTwiceGivesTheSecondControlANewId)
{
    auto& first = Add();
    auto& second = Add();
    // A ValueTree is a handle to shared data, so each control gets a freshly built tree with the
    // same id in it.
    ASSERT_TRUE (first.CopyFromTree (OldSavedKnob(), nullptr));
    ASSERT_TRUE (second.CopyFromTree (OldSavedKnob(), nullptr));
    EXPECT_EQ (first.GetUUIDString(), "0123456789abcdef0123456789abcdef");
    // The first control already holds the saved id, and two controls must not share one.
    EXPECT_NE (second.GetUUIDString(), first.GetUUIDString());
    EXPECT_EQ (second.GetUUIDString().length(), 32);

    // Restored from a tree without its link child, the control keeps its own, empty.
    EXPECT_EQ (second.GetNumLinkedControls(), 0);
    EXPECT_TRUE (second.GetControlTree().getChildWithName ("linked controls").isValid());
}

TEST_F (ControlTest, RestoringWithAnUndoManagerIsOneUndoableStep)
{
    auto& control = Add();
    // A real copy is needed: a plain assignment would refer to the same data, and the final
    // comparison would set the tree against itself.
    auto before = control.GetControlTree().createCopy();
    // The restore writes many properties. They land in this one transaction, which is why a single
    // undo takes them all back.
    services.undo.beginNewTransaction ("paste");
    ASSERT_TRUE (control.CopyFromTree (OldSavedKnob(), &services.undo));
    EXPECT_EQ (control.GetVariableName(), "knob3");
    EXPECT_EQ ((int) control.GetPanelTree()[left], 30);

    // Only the panel-copy marker, cleared without undo, stays behind.
    EXPECT_TRUE (services.Undo());
    auto after = control.GetControlTree().createCopy();
    after.removeProperty (function, nullptr);
    EXPECT_TRUE (after.isEquivalentTo (before));
    EXPECT_EQ (control.GetPanelTree()[variableName].toString(), "knob1");
}

TEST_F (ControlTest, AnInvalidTreeIsRefusedAndTheControlKeepsItsState)
{
    auto& control = Add();
    auto before = control.GetControlTree().createCopy();
    // The braces make an invalid ValueTree, which has to be reported as false before anything is
    // written.
    EXPECT_FALSE (control.CopyFromTree ({}, nullptr));
    EXPECT_TRUE (control.GetControlTree().isEquivalentTo (before));
}

TEST_F (ControlTest, ATreeWithoutIdentityGetsFreshIdentity)
{
    auto& control = Add();   // knob1
    juce::ValueTree bare ("control");
    bare.setProperty (notes, "only notes", nullptr);

    ASSERT_TRUE (control.CopyFromTree (bare, nullptr));
    EXPECT_EQ (control.GetUUIDString().length(), 32);
    EXPECT_EQ ((int) control.GetControlTree()[controlType], 1);
    // The control was knob1, but its former name is not used to fill the gap: a tree without names
    // leads to a newly drawn one.
    EXPECT_EQ (control.GetVariableName(), "knob2");
    EXPECT_EQ (control.GetName(), "knob2");
    EXPECT_EQ (control.GetDisplayNameProperty(), "knob2");
    EXPECT_EQ (control.GetSkinIdText(), control.GetDefaultSkinId());
    // No size was saved, so only the lower limit is checked, not an exact value.
    EXPECT_GE (control.getWidth(), control.GetMinimumWidth());
    EXPECT_GE (control.getHeight(), control.GetMinimumHeight());
    EXPECT_EQ (control.GetVariableDeclarationLine(), "private OmbrixKnob knob2;");
}
