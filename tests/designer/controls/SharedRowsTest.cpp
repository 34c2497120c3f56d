/*
 * Checks the builders that append property rows shared by many controls, and the plain functions
 * for names and range texts beside them. TRows collects and owns the rows of one builder call or
 * several and turns them into a list of names, so that presence and order can be compared as one
 * string. The function tests run through tables of cases. The fixture tests also edit through the
 * rows and read the control's tree, the panel's copy and the undo history.
 */
#include "ControlTestSupport.h"
#include "designer/controls/CBooleanPropertyComponent.h"
#include "designer/controls/CChoicePropertyComponent.h"
#include "designer/controls/CTextPropertyComponent.h"
#include "designer/controls/PropertyBuilders.h"

using namespace ControlTests;
using namespace ControlKeys;

namespace SharedRowsTests
{
    // The rows a builder appended, owned for the test's lifetime.
    struct TRows
    {
        // The builders hand over raw pointers, and no panel takes them here, so the rows are
        // deleted with this object.
        ~TRows() { for (auto* c : components) delete c; }
        juce::Array<juce::PropertyComponent*> components;

        juce::StringArray Names() const
        {
            juce::StringArray names;
            for (auto* c : components)
            {
                auto* toggle = dynamic_cast<CBooleanPropertyComponent*> (c);
                // Toggles have a blank row name, so their button text stands in, in brackets.
                names.add (toggle != nullptr ? "[" + toggle->GetButton().getButtonText() + "]" : c->getName());
            }
            return names;
        }

        juce::StringArray ChoiceTexts (int index) const
        {
            juce::StringArray texts;
            // The cast is to a reference, so an index that points at some other kind of row throws
            // instead of yielding a null pointer.
            auto& box = dynamic_cast<CChoicePropertyComponent&> (*components[index]).GetComboBox();
            for (int i = 0; i < box.getNumItems(); ++i)
                texts.add (box.getItemText (i));
            return texts;
        }
    };

    // A control without size rows, as a jack is.
    class CSizelessControl : public CTestControl
    {
    public:
        using CTestControl::CTestControl;
        bool HasSizeProperties() const override { return false; }
    };

    // A control that cannot lock its aspect ratio, as a canvas.
    class CNoRatioControl : public CTestControl
    {
    public:
        using CTestControl::CTestControl;
        bool CanLockAspectRatio() const override { return false; }
    };

}

using namespace SharedRowsTests;

TEST (SharedBuilders, ChoicesOfTypefaceAndJustification)
{
    TRows rows;
    juce::Value typeface, horizontal, vertical, overlayHorizontal;
    CreateTypefaceChoiceProperty (rows.components, typeface);
    CreateHorizontalJustificationProperty (rows.components, horizontal, false, "tip");
    // The call order fixes the indexes used below: typeface 0, plain horizontal 1, this one 2,
    // vertical 3. Passing true adds a fourth choice to the three of the plain row.
    CreateHorizontalJustificationProperty (rows.components, overlayHorizontal, true, "tip");
    CreateVerticalJustificationProperty (rows.components, vertical, "tip");

    EXPECT_EQ (rows.ChoiceTexts (0).joinIntoString ("|"),
               "<Sans-Serif>|Arial|Arial Black|Comic Sans MS|Courier New|Georgia|Impact|Times New Roman|Trebuchet|Verdana");
    EXPECT_EQ (rows.ChoiceTexts (1).size(), 3);
    EXPECT_EQ (rows.ChoiceTexts (2).size(), 4);
    EXPECT_EQ (rows.ChoiceTexts (3).size(), 3);

    // Each choice stores its value: the typeface its own text, the
    // justifications their numbers.
    dynamic_cast<CChoicePropertyComponent&> (*rows.components[0]).setIndex (2);
    // Indexes count from zero, so 2 is the third typeface in the list.
    EXPECT_EQ (typeface.toString(), "Arial Black");
    dynamic_cast<CChoicePropertyComponent&> (*rows.components[2]).setIndex (3);
    // Index 3 exists only in the overlay's list and stores the number 3.
    EXPECT_EQ ((int) overlayHorizontal.getValue(), 3);
}

TEST (SharedBuilders, JavaNamesOfTheJustifications)
{
    struct TCase { int h, v; const char* plain; const char* overlay; };
    // The plain name depends on h alone, the overlay name on both. Values outside the known ones
    // count as centred: 2 with 7 gives CenteredRight, and 9 with 2 gives CenteredBottom. With h =
    // 3 the vertical value is ignored, and centred both ways shortens to Centered.
    const TCase cases[] = {
        { 0, 0, "Left", "TopLeft" },       { 0, 2, "Left", "BottomLeft" },   { 0, 1, "Left", "CenteredLeft" },
        { 2, 0, "Right", "TopRight" },     { 2, 2, "Right", "BottomRight" }, { 2, 7, "Right", "CenteredRight" },
        { 3, 0, "HorizJustified", "HorizJustified" }, { 3, 2, "HorizJustified", "HorizJustified" },
        { 1, 0, "HorizCentered", "CenteredTop" },     { 9, 2, "HorizCentered", "CenteredBottom" },
        { 1, 1, "HorizCentered", "Centered" },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.h) + "," + juce::String (c.v));
        EXPECT_EQ (HorizontalJustificationToJavaName ("OmbrixLabel.Justification.", c.h),
                   juce::String ("OmbrixLabel.Justification.") + c.plain);
        EXPECT_EQ (CEditableControl::GetTextOverlayJustificationName ("OmbrixButton.Justification.", c.h, c.v),
                   juce::String ("OmbrixButton.Justification.") + c.overlay);
    }
}

TEST_F (ControlTest, StoredOverlayJustificationsOutOfRangeReadAsCentred)
{
    auto& c = Add();
    struct TCase { int h, v, readH, readV; };
    // Horizontal values run from 0 to 3, vertical ones only from 0 to 2. A 3 therefore stays 3 as
    // a horizontal value but reads as 1 when it is the vertical one.
    for (auto t : { TCase { 7, 3, 1, 1 }, TCase { 3, 2, 3, 2 }, TCase { -1, -1, 1, 1 }, TCase { 0, 0, 0, 0 } })
    {
        // Written directly to the tree, past the rows, as a saved project could bring it in.
        c.GetControlTree().setProperty (textOverlayHorizontalJustification, t.h, nullptr);
        c.GetControlTree().setProperty (textOverlayVerticalJustification, t.v, nullptr);
        EXPECT_EQ (c.GetTextOverlayHorizontalJustification(), t.readH);
        EXPECT_EQ (c.GetTextOverlayVerticalJustification(), t.readV);
    }
}

TEST (SharedBuilders, TextOverlayKeys)
{
    for (auto* key : { "hasTextOverlay", "textOverlayText", "textOverlayTypeface", "textOverlayFontHeight", "textOverlayBold",
                       "textOverlayItalics", "textOverlayTextColor", "textOverlayHorizontalJustification",
                       "textOverlayVerticalJustification", "textOverlayRectLeft", "textOverlayRectTop", "textOverlayRectWidth",
                       "textOverlayRectHeight", "textOverlayHasCustomRect" })
        EXPECT_TRUE (IsTextOverlayProperty (juce::Identifier (key))) << key;
    // These keys mention overlays or belong near them, but are not part of the text overlay; a
    // loose search for the word would wrongly take in the first three.
    for (auto* key : { "hasOverlays", "overlay", "preserveAspectRatioInImageOverlayRect", "skin" })
        EXPECT_FALSE (IsTextOverlayProperty (juce::Identifier (key))) << key;
}

TEST (SharedBuilders, RangeTextsAreCleanedUp)
{
    struct TCase { const char* min; const char* max; const char* def; const char* newMin; const char* newMax; const char* newDef; };
    // A text that must be replaced is written with two decimals, while an acceptable one keeps its
    // spelling. For "0", "1", "2" the default lies outside, so it becomes (0 + 1) / 2, written
    // "0.50". For "5", "1", "3" the bounds change places as "1.00" and "5.00", and "3" lies
    // between them and stays.
    const TCase cases[] = {
        { "abc", "10", "x", "10.00", "10", "10.00" },   // a missing minimum takes the maximum
        { "5", "1", "3", "1.00", "5.00", "3" },         // swapped bounds; the default stays as typed
        { "0", "1", "2", "0", "1", "0.50" },            // a default outside goes to the middle
        { "abc", "5", "5", "5.00", "5", "5" },
        { "-3", "zz", "q", "-3", "-3.00", "-3.00" },    // a missing maximum takes the minimum
        { "", "", "", "0.00", "0.00", "0.00" },
        { "0.25", "1e2", "50", "0.25", "1e2", "50" },   // numbers in order stay exactly as typed
    };
    for (auto& c : cases)
    {
        // The function changes its three arguments in place, so each case works on fresh strings.
        juce::String min (c.min), max (c.max), def (c.def);
        NormaliseRangeTexts (min, max, def);
        EXPECT_EQ (min + " " + max + " " + def, juce::String (c.newMin) + " " + c.newMax + " " + c.newDef)
            << c.min << " " << c.max << " " << c.def;
    }
}

//==============================================================================
TEST_F (ControlTest, CommonRowsFollowTheFlagsInTheirOrder)
{
    auto& c = Add();
    TRows all;
    // Thirteen flags are set but twelve rows appear, as 0x200 adds none. The order is the
    // builder's own and not that of the bits: 0x1 is the internal name, yet the display name comes
    // first.
    c.AddCommonProperties (all.components, 0x1fff);
    EXPECT_EQ (all.Names().joinIntoString ("|"),
               "Display Name|Internal Name|Variable Name|Left|Top|Width|Height|[Lock Size]|[Lock Position]"
               "|[Lock Aspect Ratio]|Notes|[Wants Mouse Notifications]");

    // Toggles show a blank row name; each row is bound to its key of the panel copy.
    auto& lockRow = dynamic_cast<CBooleanPropertyComponent&> (*all.components[7]);
    EXPECT_EQ (lockRow.getName(), " ");
    // One call carries the change from the row to the panel's copy and on to the control's tree,
    // without a message loop.
    lockRow.setState (true);
    EXPECT_TRUE ((bool) c.GetControlTree()[lockSize]);

    auto& notesRow = dynamic_cast<CTextPropertyComponent&> (*all.components[10]);
    EXPECT_TRUE (notesRow.GetLabel().IsMultiLine());
    // Index 3 is the Left row, a single line; the notes need more height for their several lines.
    EXPECT_GT (notesRow.getPreferredHeight(), all.components[3]->getPreferredHeight());

    TRows some;
    // Here 0x200 and 0x2000 are asked for as well and give no row, so flags without a row are
    // passed over silently.
    c.AddCommonProperties (some.components, 0x4 | 0x80 | 0x200 | 0x2000);
    EXPECT_EQ (some.Names().joinIntoString ("|"), "Left|[Lock Position]");
}

TEST_F (ControlTest, RowsOfSizeAndAspectRatioNeedTheirConditions)
{
    CSizelessControl jack (&services);
    TRows jackRows;
    // Of the seven flags only three give rows. Those for width, height and what depends on them
    // are dropped, because the control says it has no size properties.
    jack.AddCommonProperties (jackRows.components, 0x1 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x100);
    EXPECT_EQ (jackRows.Names().joinIntoString ("|"), "Internal Name|Left|Top");

    CNoRatioControl canvas (&services);
    TRows canvasRows;
    // Width and height remain, and only the aspect ratio row asked for by 0x100 is left out.
    canvas.AddCommonProperties (canvasRows.components, 0x10 | 0x20 | 0x100);
    EXPECT_EQ (canvasRows.Names().joinIntoString ("|"), "Width|Height");
}

TEST_F (ControlTest, AnEmptyPositionIsRefusedWithItsWarning)
{
    auto& c = Add();
    // A position other than 0 is needed, or a wrongly accepted empty text would go unnoticed.
    c.SetControlPosition (12, 7, nullptr);
    TRows rows;
    c.AddCommonProperties (rows.components, 0x4);
    auto& leftRow = dynamic_cast<CTextPropertyComponent&> (*rows.components[0]);
    leftRow.refresh();

    juce::String empty;
    // An empty juce::String converts to 0, which would pass as a position >= 0. The text must
    // therefore be refused as text, before any conversion.
    EXPECT_FALSE (leftRow.IsTextAcceptable (empty));
    EXPECT_EQ ((int) c.GetControlTree()[left], 12);
    ASSERT_EQ (prompts.warnings.size(), 1);
    // The title and the message of the warning are joined by a bar in the recorded text.
    EXPECT_EQ (prompts.warnings[0], "Invalid Control Position|A control's left and top positions must be integers >= 0.");
}

//==============================================================================
TEST_F (ControlTest, SkinChoicesOfTheTypeSortedWithTheCurrentSkinSelected)
{
    std::unique_ptr<Skin> skins[] = {
        LoadTestSkin ("00000000000000000000000000000a01", "Zeta", "knob"),
        LoadTestSkin ("00000000000000000000000000000a02", "Alpha", "KNOB"),
        LoadTestSkin ("00000000000000000000000000000a03", "", "knob"),          // unnamed
        LoadTestSkin ("00000000000000000000000000000a04", "Slider", "vert-slider"),
        LoadTestSkin ("00000000000000000000000000000b01", "beta", "knob"),
        LoadTestSkin ("00000000000000000000000000000000", "No Id", "knob"),     // id-less
    };
    // The lists hold plain pointers; the array above owns the skins and has to live as long as
    // they are used.
    services.factorySkins = { skins[0].get(), skins[1].get(), skins[2].get(), skins[3].get() };
    services.userSkins = { skins[4].get(), skins[5].get() };
    juce::Image thumbnail (juce::Image::ARGB, 8, 8, true);
    // Thumbnails belong to the factory skins by index, four for four. The user skins get none.
    services.factoryThumbnails = { thumbnail, thumbnail, thumbnail, thumbnail };

    auto& c = Add();
    juce::Array<CEditableControl::TSkinChoice> choices;
    c.GetSkinChoices ("knob", choices);
    juce::StringArray names;
    for (auto& choice : choices)
        names.add (choice.name);
    // Three of the six remain. The type is matched without regard to case, as "KNOB" counts, and
    // so is the order, since beta comes between Alpha and Zeta. The unnamed skin, the slider's and
    // the one with the null id are left out.
    EXPECT_EQ (names.joinIntoString ("|"), "Alpha|beta|Zeta");
    EXPECT_TRUE (choices[0].thumbnail.isValid());
    // This is beta, a user skin: a choice without a thumbnail is still offered.
    EXPECT_FALSE (choices[1].thumbnail.isValid());

    c.GetControlTree().setProperty (skin, "00000000000000000000000000000b01", nullptr);
    TRows rows;
    c.AddSkinChoiceProperty (rows.components, "knob");
    auto* fancy = dynamic_cast<CChoicePropertyComponent&> (*rows.components[0]).GetFancyComboBox();
    ASSERT_NE (fancy, nullptr);
    // The selection goes by id and not by position in the sorted list.
    EXPECT_EQ (fancy->dropdown->selectedId, juce::Uuid ("00000000000000000000000000000b01"));
    EXPECT_EQ (rows.components[0]->getName(), "props.skin");

    // A row bound to another value (a knob's ring) shows that value's skin.
    juce::Value ring (juce::var ("00000000000000000000000000000a01"));
    // Appended to the same rows, so it is found at index 1. The control's own skin is still b01,
    // and the row must follow the value passed in and not that one.
    c.AddSkinChoiceProperty (rows.components, "knob", "Ring", &ring);
    auto* ringBox = dynamic_cast<CChoicePropertyComponent&> (*rows.components[1]).GetFancyComboBox();
    EXPECT_EQ (ringBox->dropdown->selectedId, juce::Uuid ("00000000000000000000000000000a01"));
    EXPECT_EQ (rows.components[1]->getName(), "Ring");
}

TEST_F (ControlTest, TheNotesRowWritesThroughTheUndoManagerAndStaysOneStep)
{
    auto& c = Add();
    TRows rows;
    c.AddCommonProperties (rows.components, 0x400);
    auto& notesRow = dynamic_cast<CTextPropertyComponent&> (*rows.components[0]);
    // Makes an earlier step first, so the test can tell whether the notes open their own step or
    // slip into the move.
    Edit (c, left, 30);
    notesRow.setText ("a reminder", true);

    // The row's own write joins the step its commit opens.
    EXPECT_EQ (services.undo.getUndoDescriptions(), juce::StringArray ({ "Edit knob1 Notes", "Move knob1" }));
    EXPECT_EQ (c.GetControlTree()[notes].toString(), "a reminder");

    EXPECT_TRUE (services.Undo());
    EXPECT_EQ (c.GetControlTree()[notes].toString(), "");
    EXPECT_EQ (c.GetPanelTree()[notes].toString(), "");
    // The undo took back the notes alone; the move to 30 still stands.
    EXPECT_EQ (c.getX(), 30);

    // Undoing and redoing the move leaves the notes where they are.
    EXPECT_TRUE (services.Undo());
    // Both steps are undone by now. Redoing the first one brings back the move only, and the notes
    // must stay empty until the second redo.
    EXPECT_TRUE (services.Redo());
    EXPECT_EQ (c.GetControlTree()[notes].toString(), "");
    EXPECT_TRUE (services.Redo());
    EXPECT_EQ (c.GetControlTree()[notes].toString(), "a reminder");
    EXPECT_EQ (c.GetPanelTree()[notes].toString(), "a reminder");
}

// The overlay sections' rows in their order under their switches: the
// section's switch, then, while it is on, its rows with the custom
// rectangle's switch, and the rectangle's four fields only while that is on.
TEST_F (ControlTest, OverlayRowsFollowTheirSwitches)
{
    const juce::String rect = "|props.overlayLeft|props.overlayTop|props.overlayWidth|props.overlayHeight";
    // The flag image chooses the builder, onKey is the section's switch, and the three strings are
    // the rows expected with the switch off, on, and on with a custom rectangle.
    struct TSection
    {
        bool image;
        juce::Identifier onKey;
        juce::String off, on, custom;
    };
    const juce::String textRows = "[props.hasTextOverlay]|props.overlayText|props.typeface|props.fontHeight|[props.bold]"
                                  "|[props.italic]|props.horzOrient|props.vertOrient|props.textColor|[props.hasOverlayCustomRect]";
    // The rectangle's fields follow their switch directly. In the image section they therefore
    // come before the aspect ratio toggle, while in the text section they end the list.
    const TSection sections[] = {
        { true, hasOverlays, "[props.hasOverlays]",
          "[props.hasOverlays]|[props.hasOverlayCustomRect]|[props.preserveOverlayRectAspectRatio]",
          "[props.hasOverlays]|[props.hasOverlayCustomRect]" + rect + "|[props.preserveOverlayRectAspectRatio]" },
        { false, hasTextOverlay, "[props.hasTextOverlay]", textRows, textRows + rect },
    };
    for (auto& section : sections)
    {
        // A new control for each section, so switches set in one round do not reach the next.
        auto& c = Add();
        auto names = [&c, &section]
        {
            // The switches are written to the control's tree, but the rows are built from the
            // panel's copy. Without this the names would lag behind by one change.
            c.SyncPropertiesPanelTree();
            TRows rows;
            if (section.image)
                c.AddOverlayProperties (rows.components, nullptr, {});
            else
                c.AddTextOverlayProperties (rows.components);
            return rows.Names().joinIntoString ("|");
        };
        EXPECT_EQ (names(), section.off);
        c.GetControlTree().setProperty (section.onKey, true, nullptr);
        EXPECT_EQ (names(), section.on);
        // Both sections use this same key for their custom rectangle, the image section included,
        // whatever the name suggests.
        c.GetControlTree().setProperty (textOverlayHasCustomRect, true, nullptr);
        EXPECT_EQ (names(), section.custom);
    }
}
