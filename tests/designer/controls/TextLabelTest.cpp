#include "KindsTestFixture.h"

using namespace KindTests;

namespace
{
    namespace TLK = TextLabelKeys;

    class TextLabelTest : public KindsTest
    {
    public:
        // The block from its start line to its end line, trimmed.
        juce::StringArray LabelBlock (CEditableControl& control)
        {
            auto& document = editor.GetDocument();
            const auto start = services.GetControlSourceLine (&control, "text label custom code start");
            const auto end = services.GetControlSourceLine (&control, "text label custom code end");
            juce::StringArray lines;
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
    ASSERT_EQ (block.size(), 18);
    EXPECT_EQ (block[0], "e.SetEditable( false, true );");
    EXPECT_EQ (block[7], "e.SetEditTextColor( new Color( 0, 0, 0 ) );");
    EXPECT_EQ (block[8], "e.SetEditBackColor( new Color( 65, 65, 65, 0 ) );");
    EXPECT_EQ (block[9], "e.SetEditOutlineColor( new Color( 0, 0, 0, 0 ) );");

    // Texts reach Java escaped; single click, a stored inverted range and the
    // typeface as stored.
    auto& tree = edit.GetControlTree();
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
    edit.RemoveInitCode (&code);
    EXPECT_EQ (editor.GetDocument().getNumLines(), before - 18);
    EXPECT_EQ (LabelBlock (label), labelLines);
}

// The number editor keeps its text a number inside its range.
TEST_F (TextLabelTest, NumberEditorTexts)
{
    struct TCase { const char* typed; const char* kept; };
    const TCase cases[] = {
        { "150", "100" }, { "-5", "0" }, { "", "0" }, { "42", "42" }, { "--3", "0" }, { "3-", "0" },
    };
    auto& label = Label ("n");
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
    services.undo.clearUndoHistory();
    Edit (label, TLK::numberMax, "20");
    EXPECT_EQ (label.GetText(), "20");
    EXPECT_TRUE (services.Undo());
    EXPECT_EQ (label.GetNumberEditorMaxValue(), 100);
    Edit (label, TLK::text, "007");
    EXPECT_EQ (label.GetText(), "007");
    Edit (label, TLK::numberMin, "-10");
    EXPECT_EQ (label.GetText(), "7");

    // A minimum above the maximum is refused, quietly while suspended.
    ++services.undoSuspendCount;
    Edit (label, TLK::numberMin, "500");
    Edit (label, TLK::numberMax, "-20");
    --services.undoSuspendCount;
    EXPECT_EQ (label.GetNumberEditorMinValue(), -10);
    EXPECT_LE (label.GetNumberEditorMinValue(), label.GetNumberEditorMaxValue());
    EXPECT_EQ (label.GetPanelTree()[TLK::numberMin].toString(), label.GetControlTree()[TLK::numberMin].toString());
}

TEST_F (TextLabelTest, FontHeightMustBeAPositiveWholeNumber)
{
    auto& label = Label ("f");
    ++services.undoSuspendCount;
    for (auto* refused : { "0", "", " ", "-3", "1.5" })
    {
        Edit (label, TLK::fontHeight, juce::String (refused));
        EXPECT_EQ (label.GetControlTree()[TLK::fontHeight].toString(), "14") << refused;
    }
    Edit (label, TLK::fontHeight, "007");
    --services.undoSuspendCount;
    label.UpdateBaseCode (&code);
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
        saved.setProperty (*c.colour, "ff0000", nullptr);
        saved.setProperty (*c.opacity, 50, nullptr);
        saved.removeProperty (TLK::numberInterval, nullptr);
        auto& restored = EditText ("new");
        ASSERT_TRUE (restored.CopyFromTree (saved, nullptr));
        EXPECT_EQ (restored.GetControlTree()[*c.colour].toString(), "7fff0000") << c.opacity->toString();
        EXPECT_FALSE (restored.GetControlTree().hasProperty (*c.opacity));
        EXPECT_EQ (restored.GetNumberEditorInterval(), 1);
        ResetSource();
    }

    // Orientations outside their ranges read as centred.
    auto& label = Label ("o");
    label.GetControlTree().setProperty (TLK::horizontalOrientation, 7, nullptr);
    label.GetControlTree().setProperty (TLK::verticalOrientation, -1, nullptr);
    EXPECT_EQ (label.GetHorizontalJustification(), 1);
    EXPECT_EQ (label.GetVerticalJustification(), 1);
}
