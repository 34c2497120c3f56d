#include "SourcePaneDisplayFixture.h"

// Typing a search text visits hits far to the right on its way; the hit
// the author ends on, and the view the closed search bar leaves, show the
// line from its start whenever the caret fits beside it.
namespace
{
// The first character of the line, where the editor draws it now; inside
// the text area when the line's start is in view.
bool LineStartInView (COmbrixCodeEditorComponent& c, int line)
{
    const auto start = c.getCharacterBounds (COmbrixCodeDocument::Position (c.getDocument(), line, 0));
    return start.getX() >= c.getGutterSize() - 1 && start.getX() < c.getWidth();
}

bool CaretInView (COmbrixCodeEditorComponent& c)
{
    const auto caret = c.getCharacterBounds (c.getCaretPos());
    return caret.getX() >= c.getGutterSize() - 1 && caret.getRight() <= c.getWidth();
}
}

class FindLeavesTheView : public SourcePaneDisplayTest {};

TEST_F (FindLeavesTheView, AHitNearTheLinesStartShowsTheLineFromItsStartAlsoAfterTheBarCloses)
{
    const int first = AddUserLines ("\tint before = 0;\n\t// " + juce::String::repeatedString ("x", 220)
                                    + " overrides far right\n\t@Override\n\tint after = 1;\n");
    const int farLine = first + 1, nearLine = first + 2;
    Component().moveCaretTo (COmbrixCodeDocument::Position (Document(), first, 0), false);
    Pump (50);

    pane->FindInSource();
    auto& field = pane->GetSearchBar().GetTextField();
    ASSERT_TRUE (field.hasKeyboardFocus (true));
    // Typed key by key: each letter searches from the caret's line on.
    for (auto c : juce::String ("override"))
    {
        field.keyPressed (juce::KeyPress (c, 0, c));
        Pump (20);
    }
    ASSERT_EQ (field.getText(), "override");
    // The first hit lies beyond the view: the caret just fits at its right.
    ASSERT_EQ (Component().getCaretPos().getLineNumber(), farLine);
    EXPECT_TRUE (CaretInView (Component()));
    EXPECT_FALSE (LineStartInView (Component(), farLine));

    // Return goes to the next hit, near its line's start.
    pane->GetSearchBar().keyPressed (juce::KeyPress (juce::KeyPress::returnKey), &field);
    Pump (50);
    ASSERT_EQ (Component().getCaretPos().getLineNumber(), nearLine);
    EXPECT_TRUE (LineStartInView (Component(), nearLine)) << "the view stayed scrolled sideways";
    Save (window.createComponentSnapshot (window.getLocalBounds()), "source-find-next-hit-line-start.png");

    // The view wanders off sideways; Escape closes the bar and brings back
    // the view that the caret at the hit has.
    Component().scrollToColumn (60);
    Pump (20);
    field.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    Pump (50);
    ASSERT_FALSE (pane->IsSearchBarVisible());
    EXPECT_TRUE (LineStartInView (Component(), nearLine)) << "closing the bar left the view sideways";
    EXPECT_TRUE (CaretInView (Component()));
    Save (window.createComponentSnapshot (window.getLocalBounds()), "source-find-closed-line-start.png");
}
