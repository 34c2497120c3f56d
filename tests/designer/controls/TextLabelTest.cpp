/*
 * Runs the plain label and the editable text through their stored keys, the property panel, the
 * colour chooser callbacks and the generated Java source, and compares the outcome with exact
 * text. Generated lines are found by control and tag, so a test calls UpdateBaseCode before it
 * reads them and reads them again after a further update. Values go in two ways: Edit applies the
 * control's corrections, such as bringing a number into its range, while a direct setProperty
 * stores the value as given. Tests that count undo steps clear the history first, because the
 * fixture's services hold one history for the controls of a test.
 */
#include "KindsTestFixture.h"

using namespace KindTests;

namespace
{
    namespace TLK = TextLabelKeys;

    // Gives the tests the generated block as an array, so that the index of an entry is the place
    // of its statement in the block. The expected counts and indices below depend on that order.
    class TextLabelTest : public KindsTest
    {
    public:
        // The block from its start line to its end line, trimmed.
        juce::StringArray LabelBlock (CEditableControl& control)
        {
            auto& document = editor.GetDocument();
            // The start and end tags belong to real statements, SetEditable and SetFont, not to
            // marker lines. Both ends are therefore part of the result.
            const auto start = services.GetControlSourceLine (&control, "text label custom code start");
            const auto end = services.GetControlSourceLine (&control, "text label custom code end");
            juce::StringArray lines;
            // A tag that is not found must yield an empty array and not read outside the document.
            // A negative start stops the loop through i >= 0, a negative end through i <= end.
            for (int i = start; i >= 0 && i <= end; ++i)
                lines.add (document.getLine (i).trim());
            return lines;
        }
    };
}

TEST_F (TextLabelTest, GoldenLinesOfTheTextLabelAndTheEditableText)
{
    const juce::StringArray head { "false, false", "false, true" };
    auto& label = Label ("t");
    label.UpdateBaseCode (&code);
    EXPECT_EQ (LineWithTag (label, "control.new"), "t = new OmbrixLabel( \"t\", \"t\", this, \"Text\" );");
    // The 15 statements of an untouched label, in source order. Horizontal and vertical
    // justification are separate calls, and the last argument of a colour is its alpha, so the
    // grey background with 0 is fully transparent.
    const juce::StringArray labelLines {
        "t.SetEditable( false, false );",
        "t.SetJustificationFlags( OmbrixLabel.Justification.HorizCentered );",
        "t.SetJustificationFlags( OmbrixLabel.Justification.VertCentered );",
        "t.SetColor( new Color( 0, 0, 0, 255 ) );",
        "t.SetBkColor( new Color( 65, 65, 65, 0 ) );",
        "t.SetBorderColor( new Color( 0, 0, 0, 0 ) );",
        "t.SetBorderSize( 1 );",
        "t.SetMultiLineEdit( false );",
        "t.SetIsNumberEditor( false );",
        "t.SetNumberEditorRange( 0, 100 );",
        "t.SetNumberEditorInterval( 1 );",
        "t.SetNumberEditorUsesMouseWheel( false );",
        "t.SetHasCustomTextHoverColor( false );",
        "t.SetTextHoverColor( new Color( 0, 0, 0, 255 ) );",
        "t.SetFont( \"<Sans-Serif>\", 14, false, false );" };
    EXPECT_EQ (LabelBlock (label), labelLines);
    EXPECT_EQ (label.GetDisplayName(), "Text Label");

    auto& edit = EditText ("e");
    edit.UpdateBaseCode (&code);
    auto block = LabelBlock (edit);
    // 18 is the label's 15 lines plus three edit-mode colours. These sit at 7 to 9, straight after
    // the border size, and push later lines down by three: the number range moves from 9 to 12 and
    // the font from 14 to 17.
    ASSERT_EQ (block.size(), 18);
    // The first argument stands for editing on a single click, the second for a double click. The
    // editable text starts with the double click; the single-click key set below swaps the two.
    EXPECT_EQ (block[0], "e.SetEditable( false, true );");
    // The edit text colour is written with three components and no alpha, unlike the other colours
    // of the block.
    EXPECT_EQ (block[7], "e.SetEditTextColor( new Color( 0, 0, 0 ) );");
    EXPECT_EQ (block[8], "e.SetEditBackColor( new Color( 65, 65, 65, 0 ) );");
    EXPECT_EQ (block[9], "e.SetEditOutlineColor( new Color( 0, 0, 0, 0 ) );");

    // Texts reach Java escaped; single click, a stored inverted range and the
    // typeface as stored.
    auto& tree = edit.GetControlTree();
    // The stored text holds real quotes, one backslash and a line break. The Java literal must
    // carry them as escapes, since a raw break or quote would end the string early.
    tree.setProperty (TLK::text, "a \"quote\" \\ and\nbreak", nullptr);
    tree.setProperty (TLK::singleClickEdit, true, nullptr);
    tree.setProperty (TLK::numberMin, 50, nullptr);
    tree.setProperty (TLK::numberMax, 10, nullptr);
    tree.setProperty (TLK::typeface, "Trebuchet", nullptr);
    tree.setProperty (TLK::horizontalOrientation, 3, nullptr);
    edit.UpdateBaseCode (&code);
    block = LabelBlock (edit);
    ASSERT_EQ (block.size(), 18);
    EXPECT_EQ (LineWithTag (edit, "control.new"), "e = new OmbrixLabel( \"e\", \"e\", this, \"a \\\"quote\\\" \\\\ and\\nbreak\" );");
    EXPECT_EQ (block[0], "e.SetEditable( true, false );");
    EXPECT_EQ (block[1], "e.SetJustificationFlags( OmbrixLabel.Justification.HorizJustified );");
    EXPECT_EQ (block[12], "e.SetNumberEditorRange( 50, 10 );");
    EXPECT_EQ (block[17], "e.SetFont( \"Trebuchet\", 14, false, false );");

    // Removing the block takes exactly its 18 lines, though two share a tag.
    const auto before = editor.GetDocument().getNumLines();
    // Takes out the block but leaves the declaration tagged control.new, which is why the document
    // shrinks by exactly 18 lines and not 19.
    edit.RemoveInitCode (&code);
    EXPECT_EQ (editor.GetDocument().getNumLines(), before - 18);
    // The other label's block uses the same tags, so this shows that removal is bound to the
    // control and not to the tag alone.
    EXPECT_EQ (LabelBlock (label), labelLines);
}

// The number editor keeps its text a number inside its range.
TEST_F (TextLabelTest, NumberEditorTexts)
{
    struct TCase { const char* typed; const char* kept; };
    // Run against the default range 0 to 100. Numbers outside it go to the nearer end, so 150
    // becomes 100 and -5 becomes 0. An empty text and malformed ones such as 3- fall back to the
    // minimum.
    const TCase cases[] = {
        { "150", "100" }, { "-5", "0" }, { "", "0" }, { "42", "42" }, { "--3", "0" }, { "3-", "0" },
    };
    auto& label = Label ("n");
    // Turning the flag on corrects the text already there, before anything is typed.
    Edit (label, TLK::isNumberEditor, true);
    ASSERT_TRUE (label.IsNumberEditor());
    EXPECT_EQ (label.GetText(), "0");               // "Text" is no number
    for (auto& c : cases)
    {
        Edit (label, TLK::text, juce::String (c.typed));
        EXPECT_EQ (label.GetText(), c.kept) << c.typed;
    }

    // Lowering the maximum below the text brings the text along, in the
    // maximum's undo step; 007 becomes 7 after a range change.
    Edit (label, TLK::text, "50");
    // With an empty history, the single Undo below must restore the maximum to 100. If the text
    // correction from 50 to 20 were a step of its own, that Undo would take back the text alone
    // and the maximum would still read 20.
    services.undo.clearUndoHistory();
    Edit (label, TLK::numberMax, "20");
    EXPECT_EQ (label.GetText(), "20");
    EXPECT_TRUE (services.Undo());
    EXPECT_EQ (label.GetNumberEditorMaxValue(), 100);
    // A typed number inside the range keeps its spelling. Only the range edit that follows
    // rewrites it in plain form.
    Edit (label, TLK::text, "007");
    EXPECT_EQ (label.GetText(), "007");
    Edit (label, TLK::numberMin, "-10");
    EXPECT_EQ (label.GetText(), "7");

    // An inverted range is taken as set: a text is compared with its lesser
    // and greater end, and replaced by the minimum or maximum as set.
    Edit (label, TLK::numberMin, "50");
    Edit (label, TLK::numberMax, "10");
    EXPECT_EQ (label.GetNumberEditorMinValue(), 50);
    EXPECT_EQ (label.GetNumberEditorMaxValue(), 10);
    EXPECT_TRUE (prompts.warnings.isEmpty()) << prompts.warnings.joinIntoString ("|");
    // With minimum 50 and maximum 10, the accepted span is 10 to 50. 5 lies below 10 and becomes
    // the minimum as set, 50; 60 lies above 50 and becomes the maximum as set, 10; 30 lies between
    // them and stays.
    const TCase inverted[] = { { "5", "50" }, { "60", "10" }, { "30", "30" } };
    for (auto& c : inverted)
    {
        Edit (label, TLK::text, juce::String (c.typed));
        EXPECT_EQ (label.GetText(), c.kept) << c.typed;
    }
}

// The rows of the panel: named in the name column, the edit-mode rows only
// for the editable text, the range rows only for a number editor.
TEST_F (TextLabelTest, ThePanelRowsAndWhenTheyShow)
{
    auto& label = Label ("p");
    auto rows = PanelRowNames (label);
    for (auto* expected : { "Bold", "Italic", "Multi-line Edit", "Custom Hover Color", "Number Editor" })
        EXPECT_TRUE (rows.contains (expected)) << expected << "\n" << rows.joinIntoString ("|");
    for (auto* absent : { "Edit Mode Text Color", "Edit Mode Background Color", "Uses Mouse Wheel" })
        EXPECT_FALSE (rows.contains (absent)) << absent << "\n" << rows.joinIntoString ("|");

    auto& edit = EditText ("q");
    // The mouse wheel row depends on this flag, while the edit-mode colour rows depend on the kind
    // of control, so the flag has to be set before the rows are collected.
    Edit (edit, TLK::isNumberEditor, true);
    rows = PanelRowNames (edit);
    for (auto* expected : { "Edit Mode Text Color", "Edit Mode Background Color", "Edit Mode Border Color", "Uses Mouse Wheel" })
        EXPECT_TRUE (rows.contains (expected)) << expected << "\n" << rows.joinIntoString ("|");
}

// The edit trigger reaches the label on the design surface, for the editable
// text only; switching the hover colour on brings its row into the panel
// that shows the label.
TEST_F (TextLabelTest, TheEditTriggerAndTheHoverRowFollowTheirKeys)
{
    auto& edit = EditText ("e");
    EXPECT_TRUE (edit.isEditableOnDoubleClick());
    EXPECT_FALSE (edit.isEditableOnSingleClick());
    // The two triggers exclude each other: turning the single click on also turns the double click
    // off.
    Edit (edit, TLK::singleClickEdit, true);
    EXPECT_TRUE (edit.isEditableOnSingleClick());
    EXPECT_FALSE (edit.isEditableOnDoubleClick());

    auto& label = Label ("l");
    // The plain label accepts the key but must stay uneditable on the design surface.
    Edit (label, TLK::singleClickEdit, true);
    EXPECT_FALSE (label.isEditableOnSingleClick() || label.isEditableOnDoubleClick());

    CPropertyPanel shown;
    shown.setSize (300, 900);
    // The services must know both the panel on show and the selected label for a key change to
    // bring new rows into this panel.
    services.propertyPanel = &shown;
    services.selection = { &label };
    label.BuildPropertyPanel (shown);
    // Walks the panel anew at each call and keeps no row pointers, so it stays valid when the
    // panel replaces its rows.
    auto hoverRowShown = [&shown]
    {
        for (int s = 0; s < shown.GetNumSections(); ++s)
            for (auto* row : shown.GetSection (s)->GetComponents())
                if (row->getName() == Translate ("props.textHoverColor"))
                    return true;
        return false;
    };
    EXPECT_FALSE (hoverRowShown());
    Edit (label, TLK::hasHoverColor, true);
    // The new row may arrive through the message queue, so messages are run in slices of 10 ms
    // until it shows, with 5000 ms counted as the limit.
    for (int waited = 0; ! hoverRowShown() && waited < 5000; waited += 10)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_TRUE (hoverRowShown());
    // The panel is a local object, so the services must let go of it before it is destroyed.
    services.propertyPanel = nullptr;
}

TEST_F (TextLabelTest, FontHeightMustBeAPositiveWholeNumber)
{
    auto& label = Label ("f");
    // Edits made while this count is above zero go in without an undo step. The count must be
    // lowered again by the same amount, or later edits in the test would stay unrecorded.
    ++services.undoSuspendCount;
    for (auto* refused : { "0", "", " ", "-3", "1.5" })
    {
        // A refused height leaves the stored 14 untouched; it is not replaced by a nearby valid
        // value.
        Edit (label, TLK::fontHeight, juce::String (refused));
        EXPECT_EQ (label.GetControlTree()[TLK::fontHeight].toString(), "14") << refused;
    }
    Edit (label, TLK::fontHeight, "007");
    --services.undoSuspendCount;
    label.UpdateBaseCode (&code);
    // Entry 14 is the SetFont line, the last of a plain label's 15. The height typed as 007 has to
    // reach Java as 7, because a leading zero marks an octal literal there.
    EXPECT_TRUE (LabelBlock (label)[14].contains (", 7, "));
}

// Older files stored opacities apart; they become the colours' alpha.
TEST_F (TextLabelTest, LegacyOpacitiesFoldIntoTheColours)
{
    struct TCase { const juce::Identifier* opacity; const juce::Identifier* colour; };
    const TCase cases[] = { { &TLK::bgOpacity, &TLK::bgColor }, { &TLK::borderOpacity, &TLK::borderColor },
                            { &TLK::editBgOpacity, &TLK::editBgColor }, { &TLK::editBorderOpacity, &TLK::editBorderColor } };
    for (auto& c : cases)
    {
        auto saved = EditText ("old").GetControlTree().createCopy();
        // Six digits carry no alpha, as in the older files. An opacity of 50 percent gives 255 *
        // 0.5 = 127.5, cut to 127, which is the 7f in front of the expected colour.
        saved.setProperty (*c.colour, "ff0000", nullptr);
        saved.setProperty (*c.opacity, 50, nullptr);
        // A missing interval must read back as 1, which is checked along with the colours.
        saved.removeProperty (TLK::numberInterval, nullptr);
        auto& restored = EditText ("new");
        ASSERT_TRUE (restored.CopyFromTree (saved, nullptr));
        EXPECT_EQ (restored.GetControlTree()[*c.colour].toString(), "7fff0000") << c.opacity->toString();
        EXPECT_FALSE (restored.GetControlTree().hasProperty (*c.opacity));
        EXPECT_EQ (restored.GetNumberEditorInterval(), 1);
        // The next round creates controls under the same two names again, so it starts from a
        // reset source.
        ResetSource();
    }

    // Orientations outside their ranges read as centred.
    auto& label = Label ("o");
    // One value lies above its range and the other below, so both bounds are covered. They are set
    // directly in the tree, as a loaded file could hold them, and the getters do the correcting.
    label.GetControlTree().setProperty (TLK::horizontalOrientation, 7, nullptr);
    label.GetControlTree().setProperty (TLK::verticalOrientation, -1, nullptr);
    EXPECT_EQ (label.GetHorizontalJustification(), 1);
    EXPECT_EQ (label.GetVerticalJustification(), 1);
}

TEST_F (TextLabelTest, ArialBlackTakesBoldAndItalicAwayAndOnlyThePlainColoursPreview)
{
    auto& edit = EditText ("c");
    // Builds a new panel for each call, so the enabled states reflect the typeface stored at that
    // moment. The two rows remain in the panel for Arial Black and are merely disabled.
    auto enabledRows = [&edit]
    {
        CPropertyPanel panel;
        edit.BuildPropertyPanel (panel);
        juce::StringArray enabled;
        for (int s = 0; s < panel.GetNumSections(); ++s)
            for (auto* row : panel.GetSection (s)->GetComponents())
                if (row->getName() == "Bold" || row->getName() == "Italic")
                    enabled.add (row->getName() + (row->isEnabled() ? " on" : " off"));
        return enabled.joinIntoString (" ");
    };
    EXPECT_EQ (enabledRows(), "Bold on Italic on");
    Edit (edit, TLK::typeface, "Arial Black");
    EXPECT_EQ (enabledRows(), "Bold off Italic off");
    Edit (edit, TLK::typeface, "Georgia");
    EXPECT_EQ (enabledRows(), "Bold on Italic on");

    // Moving through a chooser shows at once for the text, background and
    // border colours; the edit-mode and hover colours wait for the choice.
    struct { int chooser; const juce::Identifier* key; bool previews; } rows[] = {
        { 0, &TLK::textColor, true }, { 1, &TLK::bgColor, true }, { 2, &TLK::borderColor, true },
        { 3, &TLK::editTextColor, false }, { 4, &TLK::editBgColor, false }, { 5, &TLK::editBorderColor, false },
        { 6, &TLK::hoverColor, false },
    };
    for (auto& row : rows)
    {
        // The step counts below are absolute, so steps left from the round before must be gone.
        services.undo.clearUndoHistory();
        const auto before = edit.GetControlTree()[*row.key].toString();
        const auto id = edit.GetChooserId (row.chooser);
        // The stored text is eight hex digits with alpha first. A value such as ff000000 does not
        // fit a signed 32-bit integer, hence the 64-bit read before the cast.
        edit.OnColorChooserShown (id, juce::Colour ((juce::uint32) before.getHexValue64()));
        edit.OnColorPreview (id, juce::Colour (0xff123456));
        // Compares two truth values: the preview colour must be in the tree exactly when the row
        // is marked as previewing.
        EXPECT_EQ (edit.GetControlTree()[*row.key].toString() == "ff123456", row.previews) << row.key->toString();
        EXPECT_EQ (services.undo.getUndoDescriptions().size(), 0) << row.key->toString();
        edit.OnColorCommitted (id, juce::Colour (0xff654321));
        EXPECT_EQ (edit.GetControlTree()[*row.key].toString(), "ff654321") << row.key->toString();
        EXPECT_EQ (services.undo.getUndoDescriptions().size(), 1) << row.key->toString();
        // For a previewing row the tree already holds ff123456 when the choice is committed. Undo
        // must still lead back to the colour from before the chooser opened, not to the preview.
        services.Undo();
        EXPECT_EQ (edit.GetControlTree()[*row.key].toString(), before) << row.key->toString();
    }

    // While a bulk change runs, a chosen colour goes in without a step.
    services.undo.clearUndoHistory();
    ++services.undoSuspendCount;
    edit.OnColorChooserShown (edit.GetChooserId (0), juce::Colours::black);
    edit.OnColorCommitted (edit.GetChooserId (0), juce::Colour (0xff00ff00));
    --services.undoSuspendCount;
    EXPECT_EQ (edit.GetControlTree()[TLK::textColor].toString(), "ff00ff00");
    EXPECT_EQ (services.undo.getUndoDescriptions().size(), 0);
}

// A block that lost its end line stays; so does everything else.
TEST_F (TextLabelTest, ABlockWithoutItsEndLineIsLeftInPlace)
{
    auto& label = Label ("x");
    label.UpdateBaseCode (&code);
    const auto end = services.GetControlSourceLine (&label, "text label custom code end");
    // A missing end line gives a negative number, which must not reach RemoveLine.
    ASSERT_GE (end, 0);
    editor.GetDocument().RemoveLine (end);
    const auto before = Text();
    // The start tag is still there, but without the end the extent of the block is unknown.
    // Removing on a guess could take lines that belong to something else.
    label.RemoveInitCode (&code);
    EXPECT_EQ (Text(), before);
    // Both calls accept a null code editor. Inserting then returns the line it was given, so a
    // caller that continues from the result stays where it was.
    label.RemoveInitCode (nullptr);
    EXPECT_EQ (label.InsertInitCode (nullptr, 4), 4);
}

// Every line of the block carries its own key: an editable text whose keys
// all differ from their defaults, under three different names, and a plain
// label that holds the editable text's keys in its tree but writes none.
TEST_F (TextLabelTest, EveryKeyReachesItsOwnLineOfTheBlock)
{
    auto& edit = EditText ("e");
    // The three names are, in order, the Java variable, the control name and the shown name. With
    // different values, a mix-up would be visible in the declaration.
    edit.SetNames ("field", "Field Name", "Shown Name");
    // The colours all differ, so two swapped keys would change the block. They are stored alpha
    // first and written alpha last: 80102030 becomes 16, 32, 48, 128.
    for (auto& v : TValues { { &TLK::text, "Hi" }, { &TLK::typeface, "Georgia" }, { &TLK::fontHeight, "22" }, { &TLK::bold, true },
                             { &TLK::italic, true }, { &TLK::horizontalOrientation, 0 }, { &TLK::verticalOrientation, 2 },
                             { &TLK::textColor, "80102030" }, { &TLK::multiline, true }, { &TLK::bgColor, "ff405060" },
                             { &TLK::borderColor, "c0708090" }, { &TLK::borderWidth, "3" }, { &TLK::editTextColor, "ff0a0b0c" },
                             { &TLK::editBgColor, "400d0e0f" }, { &TLK::editBorderColor, "ff111213" }, { &TLK::isNumberEditor, true },
                             { &TLK::numberMin, "-5" }, { &TLK::numberMax, "250" }, { &TLK::numberInterval, "5" },
                             { &TLK::hasHoverColor, true }, { &TLK::hoverColor, "ff141516" }, { &TLK::usesMouseWheel, true } })
        edit.GetControlTree().setProperty (*v.first, v.second, nullptr);
    edit.UpdateBaseCode (&code);
    EXPECT_EQ (LineWithTag (edit, "control.new"), "field = new OmbrixLabel( \"Field Name\", \"Shown Name\", this, \"Hi\" );");
    const juce::StringArray lines {
        "field.SetEditable( false, true );",
        "field.SetJustificationFlags( OmbrixLabel.Justification.Left );",
        "field.SetJustificationFlags( OmbrixLabel.Justification.Bottom );",
        "field.SetColor( new Color( 16, 32, 48, 128 ) );",
        "field.SetBkColor( new Color( 64, 80, 96, 255 ) );",
        "field.SetBorderColor( new Color( 112, 128, 144, 192 ) );",
        "field.SetBorderSize( 3 );",
        "field.SetEditTextColor( new Color( 10, 11, 12 ) );",
        "field.SetEditBackColor( new Color( 13, 14, 15, 64 ) );",
        "field.SetEditOutlineColor( new Color( 17, 18, 19, 255 ) );",
        "field.SetMultiLineEdit( true );",
        "field.SetIsNumberEditor( true );",
        "field.SetNumberEditorRange( -5, 250 );",
        "field.SetNumberEditorInterval( 5 );",
        "field.SetNumberEditorUsesMouseWheel( true );",
        "field.SetHasCustomTextHoverColor( true );",
        "field.SetTextHoverColor( new Color( 20, 21, 22, 255 ) );",
        "field.SetFont( \"Georgia\", 22, true, true );" };
    EXPECT_EQ (LabelBlock (edit).joinIntoString ("\n"), lines.joinIntoString ("\n"));

    auto& label = Label ("plain");
    // These keys belong to the editable text. Even with them in its tree, the plain label must
    // write false for both triggers and keep to its 15 lines.
    label.GetControlTree().setProperty (TLK::singleClickEdit, true, nullptr);
    label.GetControlTree().setProperty (TLK::editTextColor, "ff0a0b0c", nullptr);
    label.UpdateBaseCode (&code);
    const auto block = LabelBlock (label);
    ASSERT_EQ (block.size(), 15);
    EXPECT_EQ (block[0], "plain.SetEditable( false, false );");
    for (auto* method : { "SetEditTextColor", "SetEditBackColor", "SetEditOutlineColor" })
        EXPECT_FALSE (block.joinIntoString ("\n").contains (method)) << method;
}
