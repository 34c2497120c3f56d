#include "app/shell_window/ProjectWindowFixture.h"
#include "app/shell/CommandIds.h"
#include "editor/CCodeEditor.h"

// Edit > Find, chosen from the menu with the display's pointer, leaves the
// caret in the search field, where what the author types next is searched for.
TEST_F (ProjectWindowTest, FindChosenFromTheEditMenuPutsTheTypedTextInTheSearchField)
{
    if (! TestSupport::RunXdotool ({ "key", "shift" }))
        GTEST_SKIP() << "needs xdotool";
    ASSERT_TRUE (WaitUntilShowing());
    window->toFront (true);

    auto* editor = Pane().GetModuleSourceEditor();
    ASSERT_NE (editor, nullptr);
    ASSERT_TRUE (TestSupport::PumpUntil ([editor]
    {
        if (! editor->hasKeyboardFocus (true))
            editor->grabKeyboardFocus();
        return editor->hasKeyboardFocus (true);
    }, 5000));

    // Edit, then Find, clicked with the display's pointer (the places of the
    // menu bar's second title and of the menu's third item).
    auto* bar = window->getMenuBarComponent();
    ASSERT_NE (bar, nullptr);
    const auto barAt = bar->getScreenPosition();
    auto click = [] (juce::Point<int> at)
    {
        return TestSupport::RunXdotool ({ "mousemove", juce::String (at.x), juce::String (at.y), "click", "1" });
    };
    ASSERT_TRUE (click (barAt + juce::Point<int> (74, 10)));
    ASSERT_TRUE (TestSupport::PumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }, 5000));
    TestSupport::PumpUntil ([] { return false; }, 300);
    ASSERT_TRUE (click (barAt + juce::Point<int> (80, 84)));
    ASSERT_TRUE (TestSupport::PumpUntil ([this] { return Pane().IsSearchBarVisible(); }, 5000));
    TestSupport::RunXdotool ({ "mousemove", juce::String (barAt.x + 400), juce::String (barAt.y + 300) });

    // The framework gives the window's focus back to the component that had
    // it before the menu opened when the server hands the focus back, after
    // the menu's window has gone and Find has run: the field takes it.
    auto& searchBar = Pane().GetSearchBar();
    auto& field = searchBar.GetTextField();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! searchBar.IsAwaitingFocusHandBack(); }, 10000));
    EXPECT_TRUE (field.hasKeyboardFocus (false));
    EXPECT_FALSE (editor->hasKeyboardFocus (true));

    // Typed at the display, the text reaches the field, and none of it the
    // module's source.
    const auto sourceBefore = editor->GetDocument().getAllContent();
    ASSERT_TRUE (TestSupport::RunXdotool ({ "type", "--delay", "20", "needle" }));
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return field.getText() == "needle"; }, 10000)) << field.getText();
    EXPECT_EQ (editor->GetDocument().getAllContent(), sourceBefore);
}
