#include "app/shell_window/AuthorPointerFixture.h"
#include "editor/CCodeEditor.h"
#include "editor/COmbrixCodeEditorComponent.h"

namespace OutlineCaret
{
    // The names of the outline's selected rows.
    juce::StringArray SelectedRows (CModuleFunctionsTreeView& tree)
    {
        juce::StringArray names;
        std::function<void (ZATreeViewItem&)> walk = [&] (ZATreeViewItem& item)
        {
            if (auto* row = dynamic_cast<CIxoTreeViewItem*> (&item); row != nullptr && row->isSelected())
                names.add (row->tree["name"].toString());
            for (int i = 0; i < item.getNumSubItems(); ++i)
                walk (*item.getSubItem (i));
        };
        if (auto* root = tree.ownedRootItem.get())
            walk (*root);
        return names;
    }
}

// The outline's selection follows the caret through the module source, as
// the author moves it with the pointer and the keys: a fixed function's
// body, the author's own function, the user area, and nothing where no
// entry stands. Choosing an entry in the outline still moves the caret.
TEST_F (AuthorPointerTest, TheOutlineSelectsTheEntryWhoseCodeHoldsTheCaret)
{
    if (! StartPointer())
        GTEST_SKIP() << "needs xdotool";
    auto* editor = Pane().GetModuleSourceEditor();
    ASSERT_NE (editor, nullptr);
    auto* component = editor->GetEditorComponent();
    ASSERT_NE (component, nullptr);
    auto& tree = Pane().GetFunctionsAndVariablesPane()->GetModuleFunctionsTree();
    auto selectedRows = [&tree] { return OutlineCaret::SelectedRows (tree).joinIntoString ("|"); };
    // The outline follows the caret once its moves have settled: what it
    // shows is read when it shows the expected row or a moment has passed.
    auto selectedOnceSettled = [&selectedRows] (const juce::String& expected)
    {
        TestSupport::PumpUntil ([&] { return selectedRows() == expected; }, 3000);
        return selectedRows();
    };

    // A click on a line of the source, scrolled into view first.
    auto clickLine = [&] (int line)
    {
        component->ScrollToShowLine (line);
        TestSupport::PumpUntil ([] { return false; }, 100);
        const auto at = component->getCharacterBounds ({ Source(), line, 1 }).getCentre();
        ASSERT_TRUE (ClickAt (component->localPointToGlobal (at)));
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return component->getCaretPos().getLineNumber() == line; }, 5000))
            << "line " << line;
    };

    clickLine (LineWith ("package "));
    EXPECT_EQ (selectedOnceSettled (""), "");

    clickLine (LineWith ("// Add your own imports here") + 1);
    EXPECT_EQ (selectedOnceSettled ("[User Imports]"), "[User Imports]");

    clickLine (Source().FindLineStartingWith ("public void Initialize()") + 2);
    EXPECT_EQ (selectedOnceSettled ("Initialize()"), "Initialize()");
    // Down by keys, into Destroy's body: its row, whose method is Destroy.
    const int destroyBody = LineWith ("super.Destroy();");
    ASSERT_TRUE (Keys ({ "--repeat", juce::String (destroyBody - component->getCaretPos().getLineNumber()), "Down" }));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return component->getCaretPos().getLineNumber() == destroyBody; }, 5000));
    EXPECT_EQ (selectedOnceSettled ("Destroy()"), "Destroy()");

    // A function typed into the user area is listed once the parser has
    // read it, and the caret inside it selects it.
    const int userLine = LineWith ("// Add your own variables and functions here");
    clickLine (userLine + 1);   // the user area's first line, below its read-only heading
    for (auto* text : { "int ticks;", "void Tick()", "{", "ticks++;", "}" })
    {
        ASSERT_TRUE (TypeText (text));
        ASSERT_TRUE (Keys ({ "Return" }));
    }
    // Listed with its whole body once the typing has ended and the parser
    // has read the result.
    auto hasTick = [&]
    {
        const int closing = LineWith ("ticks++;") + 1;
        for (auto child : tree.GetRootNode())
            if (child["name"].toString() == "Tick")
                return closing > 0 && (int) child["closing bracket line"] == closing;
        return false;
    };
    ASSERT_TRUE (TestSupport::PumpUntil (hasTick, 20000))
        << Source().getTextBetween ({ Source(), userLine, 0 }, { Source(), userLine + 8, 0 });
    clickLine (LineWith ("ticks++;"));
    EXPECT_EQ (selectedOnceSettled ("Tick"), "Tick");
    clickLine (LineWith ("int ticks;"));
    EXPECT_EQ (selectedOnceSettled ("[User Variables & Functions]"), "[User Variables & Functions]");
    ShootDesignerWithDialogs (*window, {}, "outline-follows-caret.png");

    // The constructor has no entry: nothing stays selected.
    clickLine (LineWith ("canBeBypassed = false;"));
    EXPECT_EQ (selectedOnceSettled (""), "");

    // A click on an outline row puts the caret in its code; the row stays
    // the selected one.
    CIxoTreeViewItem* notify = nullptr;
    for (int i = 0; i < tree.ownedRootItem->getNumSubItems(); ++i)
        if (auto* row = dynamic_cast<CIxoTreeViewItem*> (tree.ownedRootItem->getSubItem (i)); row->tree["name"] == "Notify()")
            notify = row;
    ASSERT_NE (notify, nullptr);
    tree.scrollToKeepItemVisible (notify);
    TestSupport::PumpUntil ([] { return false; }, 100);
    const auto row = notify->getItemPosition (false);
    ASSERT_TRUE (ClickAt (tree.getViewport()->getViewedComponent()->getScreenPosition()
                          + juce::Point<int> (row.getX() + 30, row.getY() + notify->getItemHeight() / 2)));
    const int notifyLine = Source().FindLineStartingWith ("public boolean Notify(");
    ASSERT_TRUE (TestSupport::PumpUntil ([&]
    {
        const int line = component->getCaretPos().getLineNumber();
        return line > notifyLine && line < notifyLine + 4;
    }, 5000)) << component->getCaretPos().getLineNumber();
    EXPECT_EQ (selectedOnceSettled ("Notify()"), "Notify()");
}
