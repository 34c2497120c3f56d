/*
 * Pins the shared behaviour of CEditableControl: the keys in its property tree, the panel's copy
 * of that tree, placement and sizing, and listeners. Most tests use the fixture, whose services
 * object supplies the undo manager and the snap settings, so a test sets those fields before it
 * calls the control. A case is arranged by writing straight into the control tree with no undo
 * manager, while control methods and panel edits are the paths under test. The last test stands
 * apart and compares the shipped translation file with the texts the tests use.
 */
#include "ControlTestSupport.h"
#include "support/TestSupport.h"

using namespace ControlTests;
using namespace ControlKeys;

// Rows are compared by index, so the order in which the constructor adds its properties counts as
// much as their values: a key that changes place fails here even if its value is right.
TEST_F (ControlTest, NewControlHasTheBaseKeysInOrderWithTheirDefaults)
{
    CEditableControl control (nullptr, &services, 7);
    const auto& tree = control.GetControlTree();

    // A void value, as in the UUID row, means that just the key's place is checked, because the id
    // differs from control to control.
    struct Row { const char* key; juce::var value; };
    const Row expected[] = {
        { "Control Type", 7 }, { "CEditableControl.name", "knob1" }, { "display name", "knob1" },
        { "variable name", "knob1" }, { "UUID", {} }, { "skin", "DEFAULT" },
        { "minValue", 0.0 }, { "maxValue", 1.0 }, { "defaultValue", 0.5 },
        { "minValueString", "0.0" }, { "maxValueString", "1.0" }, { "defaultValueString", "0.5" },
        { "canBeAutomated", true }, { "lockPosition", false }, { "lockSize", false }, { "lock aspect ratio", true },
        { "notes", "" }, { "hasOverlays", false }, { "overlay", "" }, { "overlayFileName", "" }, { "Z-Order", -1 },
        { "tooltip units", "" }, { "hasTextOverlay", false }, { "textOverlayText", "" },
        { "textOverlayTypeface", "<Sans-Serif>" }, { "textOverlayFontHeight", 14 }, { "textOverlayBold", false },
        { "textOverlayItalics", false }, { "textOverlayTextColor", "ff000000" },
        { "textOverlayHorizontalJustification", 1 }, { "textOverlayVerticalJustification", 1 },
        { "textOverlayRectLeft", 0 }, { "textOverlayRectTop", 0 }, { "textOverlayRectWidth", 0 },
        { "textOverlayRectHeight", 0 }, { "textOverlayHasCustomRect", false },
        { "preserveAspectRatioInImageOverlayRect", true }, { "CEditableControl.IsBackgroundObject", false },
        { "CEditableControl.WantsMouseNotifications", false }, { "CEditableControl::IsHighResolution", false },
    };

    // Stops the test on a mismatch, since the loop uses one index for both lists and would run
    // past the end of a shorter tree.
    ASSERT_EQ (tree.getNumProperties(), (int) std::size (expected));
    for (int i = 0; i < (int) std::size (expected); ++i)
    {
        EXPECT_EQ (tree.getPropertyName (i).toString(), expected[i].key) << i;
        if (! expected[i].value.isVoid())
        {
            // Same value and same kind: the stored text form depends on both.
            EXPECT_EQ (tree[tree.getPropertyName (i)].toString(), expected[i].value.toString()) << expected[i].key;
            // The text alone cannot tell the number 7 from the string "7".
            EXPECT_EQ (tree[tree.getPropertyName (i)].isString(), expected[i].value.isString()) << expected[i].key;
        }
    }
    // The wildcards fix the length, which the character check below leaves open, as it would
    // accept shorter or even empty text.
    EXPECT_TRUE (tree[uuid].toString().matchesWildcard ("????????????????????????????????", false));
    EXPECT_TRUE (tree[uuid].toString().containsOnly ("0123456789abcdef"));
    EXPECT_NE (tree[uuid], CEditableControl (nullptr, &services, 7).GetControlTree()[uuid]);

    ASSERT_EQ (tree.getNumChildren(), 1);
    EXPECT_TRUE (tree.getChild (0).hasType ("linked controls"));
    EXPECT_EQ (tree.getChild (0).getNumProperties(), 0);

    // Alpha comes first and leading zeros are dropped, so fully transparent black becomes a single
    // 0.
    EXPECT_EQ (ColourToPropertyText (juce::Colour (0xff2d3741)), "ff2d3741");
    EXPECT_EQ (ColourToPropertyText (juce::Colour (0x00000000)), "0");
}

TEST_F (ControlTest, PanelCopyDiffersOnlyByItsMarkerAndStaysBoundAcrossASync)
{
    auto& control = Add();
    // A ValueTree is a handle to shared data, so the marker is taken off a deep copy; removing it
    // from the live panel tree would change the control under test.
    auto copy = control.GetPanelTree().createCopy();
    EXPECT_TRUE (IsPropertiesPanelTree (copy));
    copy.removeProperty (function, nullptr);
    EXPECT_TRUE (copy.isEquivalentTo (control.GetControlTree()));
    EXPECT_FALSE (IsPropertiesPanelTree (control.GetControlTree()));

    // The control still hears its panel copy after a sync.
    control.SyncPropertiesPanelTree();
    Edit (control, ControlKeys::notes, "after sync");
    EXPECT_EQ (control.GetControlTree()[ControlKeys::notes].toString(), "after sync");
}

TEST (ControlWithoutServices, ConstructsWithEmptyNamesAndIgnoresServiceCalls)
{
    juce::Component widget;
    // The widget is declared before the control and so destroyed after it, which keeps the pointer
    // passed here valid for the control's lifetime.
    CEditableControl control (&widget, nullptr, 3);
    EXPECT_EQ (control.GetName(), "");
    EXPECT_EQ (control.GetVariableName(), "");
    EXPECT_EQ (control.GetUUIDString().length(), 32);
    EXPECT_TRUE (widget.getWantsKeyboardFocus());

    // Without an undo manager an edit reaches nothing, and nothing fails.
    control.GetPanelValue (ControlKeys::notes) = "x";
    EXPECT_EQ (control.GetControlTree()[ControlKeys::notes].toString(), "");
    EXPECT_EQ (control.GetInitCodeInsertIndex(), -1);
    EXPECT_TRUE (control.IsSelectionRectVisible());
}

TEST_F (ControlTest, ConstrainPositionClampsAndSnaps)
{
    auto& control = Add();   // 100 x 50 on a 400 x 300 panel
    // The options combine as bits: in the rows below 1 snaps the left edge, 2 the right, 4 the top
    // and 8 the bottom, so 5 asks for left and top. Unsnapped, a 100 x 50 control can go as far as
    // 400 - 100 = 300 across and 300 - 50 = 250 down. At width 500 the far limit is 400 - 500 =
    // -100, and it overrides the limit at 0.
    struct Case { bool snap; int options; int width; int x, y; int expectX, expectY; float grid = 10.0f; };
    const Case cases[] = {
        { false, 0, 100, -5, -7, 0, 0 },
        { true, 5, 100, 17, 23, 17, 23, 0.0f },  // no grid to snap to: clamped only
        { false, 0, 100, 390, 290, 300, 250 },
        { false, 0, 500, 10, 0, -100, 0 },      // wider than its parent: the far clamp wins
        { true, 1, 100, 15, 0, 10, 0 },        // a tie rounds down
        { true, 1, 100, 16, 0, 20, 0 },
        { true, 1, 100, 298, 0, 300, 0 },
        { true, 1, 395, 4, 0, 0, 0 },          // the next line does not fit; never below 0
        { true, 1, 103, 296, 0, 290, 0 },      // 300 would not fit: the line before it
        { true, 1, 500, 10, 0, 0, 0 },         // wider than its parent: a snapped line is never below 0
        { true, 2, 30, 14, 0, 10, 0 },         // right edge 44 snaps to 40
        { true, 2, 33, 14, 0, 17, 0 },         // right edge 47 snaps to 50
        { true, 4, 100, 0, 26, 0, 30 },
        { true, 8, 100, 0, 14, 0, 10 },        // bottom edge 64 snaps to 60
        { true, 8, 100, 0, 14, 0, 10, 15.0f }, // on a grid of 15 too, where the top would snap to 15
    };
    for (auto& c : cases)
    {
        services.snap = c.snap;
        services.snapOptions = c.options;
        services.grid = c.grid;
        // The size must be set before the call, because the far limits and the right and bottom
        // edges depend on it.
        control.setSize (c.width, 50);
        int x = c.x, y = c.y;
        // x and y go in as the wished position and come out corrected. With option 2 and width 33,
        // the right edge 14 + 33 = 47 goes to 50, and x comes back as 50 - 33 = 17.
        control.ConstrainPosition (x, y);
        EXPECT_EQ (juce::Point<int> (x, y), juce::Point<int> (c.expectX, c.expectY))
            << "options " << c.options << " width " << c.width << " from " << c.x << ", " << c.y;
    }
}

TEST_F (ControlTest, NativeSizeGivesTheRatioAndWritesWidthThenHeightOnlyWhenAsked)
{
    CEditableControl control (nullptr, &services, 7);
    const auto& tree = control.GetControlTree();

    // The final false keeps the size out of the tree, though the ratio is still worked out.
    control.SetNativeSize (30, 0, nullptr, false);
    EXPECT_EQ (control.GetAspectRatio(), 1.0);      // no height: no ratio to keep
    EXPECT_FALSE (tree.hasProperty (width));
    EXPECT_FALSE (tree.hasProperty (height));

    control.SetNativeSize (90, 60, &services.undo, true);
    EXPECT_EQ (control.GetAspectRatio(), 1.5);
    EXPECT_EQ ((int) tree[width], 90);
    EXPECT_EQ ((int) tree[height], 60);
    EXPECT_EQ (tree.getPropertyName (tree.getNumProperties() - 2), width);
    EXPECT_EQ (tree.getPropertyName (tree.getNumProperties() - 1), height);
    EXPECT_TRUE (services.undo.canUndo());
}

TEST_F (ControlTest, APositionAtTheOriginIsWrittenAndThePanelFollowsWithoutAStep)
{
    juce::Component widget;
    widget.setSize (10, 10);
    CEditableControl control (&widget, &services, 7);
    ASSERT_FALSE (control.GetControlTree().hasProperty (left));

    // The widget already stands at 0, 0, so a mere test for movement would see no change; the keys
    // must be written nevertheless.
    control.SetControlPosition (0, 0, nullptr);
    EXPECT_TRUE (control.GetControlTree().hasProperty (left));
    EXPECT_TRUE (control.GetControlTree().hasProperty (top));
    EXPECT_TRUE (control.GetPanelTree().hasProperty (left));

    services.undo.beginNewTransaction ("place");
    control.SetControlPosition (12, 34, &services.undo);
    EXPECT_EQ (widget.getPosition(), juce::Point<int> (12, 34));
    EXPECT_EQ ((int) control.GetPanelTree()[left], 12);
    EXPECT_EQ ((int) control.GetPanelTree()[top], 34);
    // The one entry is the named transaction, so updating the panel's copy added no step of its
    // own.
    EXPECT_EQ (services.undo.getUndoDescriptions(), juce::StringArray ("place"));
}

TEST_F (ControlTest, ResizeByKeepsTheAspectRatioAndRefusesTooSmall)
{
    auto& control = Add();
    control.SetNativeSize (100, 50, nullptr, false);   // ratio 2.0

    // Just the width is asked for, and the locked ratio sets the height: 111 / 2.0 = 55.5, cut to
    // 55.
    control.ResizeBy (11, 0, &services.undo);
    EXPECT_EQ (control.getBounds().withZeroOrigin(), juce::Rectangle<int> (111, 55));

    control.ResizeBy (0, -53, &services.undo);          // 2 high: under the minimum
    EXPECT_EQ (control.getBounds().withZeroOrigin(), juce::Rectangle<int> (111, 55));

    // With the ratio unlocked each dimension takes its own change: 111 - 11 = 100 and 55 + 5 = 60.
    control.GetControlTree().setProperty (lockAspectRatio, false, nullptr);
    control.ResizeBy (-11, 5, &services.undo);
    EXPECT_EQ (control.getBounds().withZeroOrigin(), juce::Rectangle<int> (100, 60));
    EXPECT_EQ ((int) control.GetControlTree()[height], 60);
}

TEST_F (ControlTest, MatchSizeChangeOnTheLeftEdgeKeepsTheRightEdgeAndSkipsLockedControls)
{
    auto& control = Add();
    control.GetControlTree().setProperty (lockAspectRatio, false, nullptr);
    control.SetControlPosition (50, 40, nullptr);

    // With 0 as the last argument the left edge moves: x goes from 50 to 40 and the width from 100
    // to 110, so the right edge stays at 150.
    control.MatchSizeChange (10, 0, 0);
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (40, 40, 110, 50));
    control.MatchSizeChange (0, 10, 3);
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (40, 40, 110, 60));

    control.GetControlTree().setProperty (lockSize, true, nullptr);
    control.MatchSizeChange (10, 10, 6);
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (40, 40, 110, 60));
}

TEST_F (ControlTest, ListenersAreKeptOnceAndToldLastFirst)
{
    auto& control = Add();
    juce::StringArray order;
    struct Named : CEditableControl::Listener
    {
        Named (juce::StringArray& o, juce::String n) : out (o), name (std::move (n)) {}
        void OnControlMessage (CEditableControl*, const juce::String&) override { out.add (name); }
        juce::StringArray& out;
        juce::String name;
    } first (order, "first"), second (order, "second");

    control.AddListener (&first);
    control.AddListener (&second);
    // Adding a listener again must neither list it twice nor move it to the end; had it moved, it
    // would be told first.
    control.AddListener (&first);
    control.AddListener (nullptr);
    control.NotifyListenersWithText ("x");
    EXPECT_EQ (order, juce::StringArray ({ "second", "first" }));
}

TEST (ControlTexts, TheShippedTranslationFileHoldsEveryTextTheControlsShow)
{
    // The tests read their texts from a table of their own; the program reads
    // the shipped file. A text missing there would show as its key.
    const auto file = TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane/english.tqs");
    ASSERT_TRUE (file.existsAsFile());
    const TranslationTable shipped (file.loadFileAsString());

    int checked = 0;
    for (auto& line : juce::StringArray::fromLines (EnglishTexts()))
    {
        if (! line.startsWithChar ('"'))
            continue;
        const auto key = line.upToFirstOccurrenceOf ("\" =", false, false).substring (1);
        // The single line goes through the same parser as the shipped file, so both sides treat
        // the text alike.
        const TranslationTable one (line);
        EXPECT_EQ (shipped.Lookup (key), one.Lookup (key)) << key;
        ++checked;
    }
    // Guards the loop above, which would pass without comparing anything if no line began with a
    // quote.
    EXPECT_GT (checked, 50);
}
