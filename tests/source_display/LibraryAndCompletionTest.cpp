/*
 * Runs a real source pane in a window and checks it from the outside, by the text that ends up in
 * the editor and by the rows, place and visibility of the completion list. The drag tests find an
 * item in the library tree and hand its drag description straight to the editor as a drop target,
 * with no mouse involved. The completion tests first put a small class body into the module source
 * and parse it, because the names on offer come from that parse, and then send keys to the editor.
 * The list appears and disappears while messages are dispatched, so its state is waited for and
 * not read at once.
 */
#include "SourcePaneDisplayFixture.h"

// The library tree's drags into the module source, and the completion list
// driven by typed keys.
namespace
{
// The texts are copied out of the list, so a test can go on comparing them after further keys have
// changed or hidden it.
juce::StringArray Rows (CIxoListbox& list)
{
    juce::StringArray rows;
    for (int i = 0; i < list.GetModel()->getNumRows(); ++i)
        rows.add (list.GetItemText (i));
    return rows;
}
}

class LibraryDrag : public SourcePaneDisplayTest
{
protected:
    // Selects the item for the node (opening its parents) and drops it on the line's start.
    juce::String DropOn (CValueTreeItem* parent, const juce::StringArray& path, int line)
    {
        // Each step opens the current item before looking among its children, and matches them by
        // unique name, which may itself contain a dot. A missing name comes back as "<no item
        // ...>", so the caller's comparison fails and shows which step of the path was not found.
        ZATreeViewItem* item = parent;
        for (auto& name : path)
        {
            item->setOpen (true);
            ZATreeViewItem* found = nullptr;
            for (int i = 0; i < item->getNumSubItems(); ++i)
                if (item->getSubItem (i)->getUniqueName() == name)
                    found = item->getSubItem (i);
            if (found == nullptr)
                return "<no item " + name + ">";
            item = found;
        }
        item->setSelected (true, true);

        auto* source = dynamic_cast<CValueTreeItem*> (item);
        auto& tree = pane->GetFunctionsAndVariablesPane()->GetLibraryPane().GetTreeView();
        const auto description = source->getDragSourceDescription();
        auto& c = Component();
        const COmbrixCodeDocument::Position pos (Document(), line, 0);
        // One pixel in from the first character and half a line down, so that the point falls
        // inside the wanted line and not on the border to its neighbour.
        const auto point = c.getCharacterBounds (pos).getPosition() + juce::Point<int> (1, c.getLineHeight() / 2);
        juce::DragAndDropTarget::SourceDetails details (description, &tree, point);
        // When the editor refuses the description nothing is inserted, and the caller gets the
        // line as it was.
        if (c.isInterestedInDragSource (details))
            c.itemDropped (details);
        return Line (line);
    }
};

TEST_F (LibraryDrag, FunctionsAndEnumerationValuesDropTheirText)
{
    // Four line breaks make four empty lines, line to line + 3, one for each drop below. The drops
    // must not add lines of their own, or the later indexes would be off.
    const int line = AddUserLines ("\n\n\n\n");
    auto& library = pane->GetFunctionsAndVariablesPane()->GetLibraryPane();

    EXPECT_EQ (DropOn (library.GetEnumsCategoryItem(), { "OmbrixKeyboard.KeyboardOrientation", "VerticalLeft" }, line).trim(),
               "OmbrixKeyboard.KeyboardOrientation.VerticalLeft");
    EXPECT_EQ (DropOn (library.GetValuesCategoryItem(), { "ParseStringToDouble" }, line + 1).trim(),
               "Values.ParseStringToDouble(String text)");
    // A function of OmbrixModule arrives without its class name, while the one of OmbrixSystem
    // below keeps it in front.
    EXPECT_EQ (DropOn (library.GetRootItem(), { "OmbrixModule", "AddComponent" }, line + 2).trim(),
               "AddComponent(OmbrixComponent component)");
    EXPECT_EQ (DropOn (library.GetRootItem(), { "OmbrixSystem", "Log" }, line + 3).trim(), "OmbrixSystem.Log(String text)");

    // A class or a category is no drag source.
    auto* controls = library.GetControlsCategoryItem();
    // A void description is how a tree item tells that it cannot be dragged.
    EXPECT_TRUE (controls->getDragSourceDescription().isVoid());
    controls->setOpen (true);
    ASSERT_GT (controls->getNumSubItems(), 0);
    EXPECT_TRUE (dynamic_cast<CValueTreeItem*> (controls->getSubItem (0))->getDragSourceDescription().isVoid());

    library.GetTreeView().setBounds (library.GetTreeView().getBounds());
    Pump (100);
    Save (window.createComponentSnapshot (window.getLocalBounds()), "source-library-drag.png");
}

class Completion : public SourcePaneDisplayTest
{
protected:
    // Index of the empty line inside Go(), where the tests type; -1 until SetUp has inserted the
    // text.
    int bodyLine = -1;

    void SetUp() override
    {
        const int first = AddUserLines ("\tint gain = 0;\n\tint getter2 = 0;\n\tint getter10 = 0;\n\tOmbrixKnob knob1;\n"
                                        "\tvoid Go()\n\t{\n\t\t\n\t}\n");
        bodyLine = first + 6;
        // Has to follow the insertion, otherwise the editor's browse information would lack the
        // new fields and knob1's type.
        Parse();
        Component().grabKeyboardFocus();
        Component().moveCaretTo (COmbrixCodeDocument::Position (Document(), bodyLine, 2), false);
        Component().ScrollToShowLine (bodyLine);
        Pump (50);
    }

    CIxoListbox& List() { return pane->GetCompletionList(); }
    // Returns as soon as the list has the wanted state, or false after two seconds. It proves
    // nothing when the list is already in that state; tests that expect no change pump for a fixed
    // time instead.
    bool WaitForList (bool visible) { return TestSupport::PumpUntil ([&] { return List().isVisible() == visible; }, 2000); }
};

TEST_F (Completion, NamesInScopeByPrefixInNaturalOrderAndInsertion)
{
    Type ("ge");
    ASSERT_TRUE (WaitForList (true));
    const auto rows = Rows (List());
    ASSERT_FALSE (rows.isEmpty());
    for (auto& r : rows)
        EXPECT_TRUE (r.startsWithIgnoreCase ("ge")) << r;
    EXPECT_FALSE (rows.contains ("gain"));
    // Plain text order would put getter10 first, since "1" sorts before "2"; natural order
    // compares the numbers 2 and 10.
    EXPECT_LT (rows.indexOf ("getter2"), rows.indexOf ("getter10"));
    EXPECT_LE (List().getHeight(), List().getRowHeight() * 10);
    // The list is as high as its rows up to ten: four matches give four row heights, thirty give
    // ten.
    EXPECT_EQ (List().getHeight(), List().getRowHeight() * juce::jmin (10, rows.size()));

    // Below the caret line, in the window's coordinates.
    const auto lineBottom = window.getLocalPoint (&Component(), juce::Point<int> (0, (bodyLine - Component().getFirstLineOnScreen() + 1)
                                                                                         * Component().getLineHeight()));
    EXPECT_EQ (List().getY(), lineBottom.y);
    Save (window.createComponentSnapshot (window.getLocalBounds()), "source-completion.png");

    // Down selects, Return inserts in place of the typed letters and keeps the indentation.
    const int wanted = rows.indexOf ("getter2");
    // The list opens with no row selected, so the first Down goes to row 0 and reaching row n
    // takes n + 1 presses: row 2 needs three.
    for (int i = 0; i <= wanted; ++i)
        Press (juce::KeyPress::downKey);
    EXPECT_EQ (List().getSelectedRow(), wanted);
    Press (juce::KeyPress::upKey);
    Press (juce::KeyPress::downKey);
    Press (juce::KeyPress::returnKey);
    EXPECT_FALSE (List().isVisible());
    EXPECT_EQ (Line (bodyLine), "\t\tgetter2");

    // An opening parenthesis closes the list.
    Type (" = ge");
    ASSERT_TRUE (WaitForList (true));
    Type ("(");
    EXPECT_TRUE (WaitForList (false));
}

TEST_F (Completion, EscapeKeepsTheWordClosedUntilTheLineChanges)
{
    Type ("g");
    ASSERT_TRUE (WaitForList (true));
    Press (juce::KeyPress::escapeKey);
    EXPECT_FALSE (List().isVisible());
    Type ("e");
    // Long enough for a list to appear if the second letter wrongly brought it back.
    Pump (200);
    EXPECT_FALSE (List().isVisible());

    // Return without a selected row only hides the list.
    Component().moveCaretTo (COmbrixCodeDocument::Position (Document(), bodyLine + 1, 0), false);
    // With the list hidden, Return is an ordinary line break. It pushes the closing brace down and
    // leaves a fresh line at bodyLine + 1, where the word closed by Escape plays no part.
    Press (juce::KeyPress::returnKey);
    Component().moveCaretTo (COmbrixCodeDocument::Position (Document(), bodyLine + 1, 0), false);
    Type ("\tge");
    ASSERT_TRUE (WaitForList (true));
    const auto before = Line (bodyLine + 1);
    Press (juce::KeyPress::returnKey);
    EXPECT_FALSE (List().isVisible());
    // Neither a completed name nor a line break may have been inserted, because no row was
    // selected.
    EXPECT_EQ (Line (bodyLine + 1), before);
}

TEST_F (Completion, MembersAfterADotComeFromTheSdkTablesUnfiltered)
{
    Type ("knob1.");
    ASSERT_TRUE (WaitForList (true));
    const auto rows = Rows (List());
    EXPECT_TRUE (rows.contains ("GetValue")) << rows.joinIntoString (",");
    EXPECT_TRUE (rows.contains ("SetPosition"));
    EXPECT_FALSE (rows.contains ("OmbrixKnob"));
    // Nothing is typed after the dot, so no prefix narrows the members and they fill the full ten
    // rows.
    EXPECT_EQ (List().getHeight(), List().getRowHeight() * 10);

    // Completion needs a debugger port.
    Press (juce::KeyPress::escapeKey);
    // Changed on the live services object, so this also checks that the port is asked for again
    // after the pane was built.
    services.debuggerPort = -1;
    Type ("g");
    Pump (200);
    EXPECT_FALSE (List().isVisible());
}

TEST_F (Completion, NearTheWindowsBottomTheListOpensAbove)
{
    window.setSize (1100, 260);
    pane->setBounds (window.getLocalBounds());
    Component().ScrollToShowLine (bodyLine);
    Component().moveCaretTo (COmbrixCodeDocument::Position (Document(), bodyLine, 2), false);
    // Puts the caret line near the bottom of the editor.
    const int visible = Component().getHeight() / Component().getLineHeight();
    // Leaves the caret line second from the bottom. With 12 lines visible and bodyLine 40 the
    // first line shown becomes 30, which puts the caret line at index 10 of 0 to 11. The lower
    // limit of 0 covers a short document.
    Component().scrollToLine (juce::jmax (0, bodyLine - visible + 2));
    Pump (50);
    Type ("ge");
    ASSERT_TRUE (WaitForList (true));
    const auto lineTop = window.getLocalPoint (&Component(), juce::Point<int> (0, (bodyLine - Component().getFirstLineOnScreen())
                                                                                      * Component().getLineHeight()));
    // The limit is the lower edge of the caret line. A list opened below would start there and so
    // end beyond it.
    EXPECT_LE (List().getBottom(), lineTop.y + Component().getLineHeight());
}

// The method's own variables are offered with the class's, and a name may
// begin with "$" as Java allows.
TEST_F (Completion, TheMethodsVariablesAndDollarNamesAreOffered)
{
    // The old empty line moves down by three. level7 is now at bodyLine, $tmp at bodyLine + 1, and
    // two empty lines follow at bodyLine + 2 and + 3, one for each word typed below.
    Document().insertText (COmbrixCodeDocument::Position (Document(), bodyLine, 0), "\t\tint level7 = 0;\n\t\tint $tmp = 0;\n\t\t\n");
    const int line = bodyLine + 2;
    Parse();
    Component().moveCaretTo (COmbrixCodeDocument::Position (Document(), line, 2), false);
    Pump (50);

    Type ("le");
    ASSERT_TRUE (WaitForList (true));
    EXPECT_TRUE (Rows (List()).contains ("level7")) << Rows (List()).joinIntoString (",");
    Press (juce::KeyPress::escapeKey);

    // The second empty line is used because Escape keeps completion closed for the word on the
    // first.
    Component().moveCaretTo (COmbrixCodeDocument::Position (Document(), line + 1, 2), false);
    Type ("$");
    ASSERT_TRUE (WaitForList (true));
    EXPECT_EQ (Rows (List()).joinIntoString (","), "$tmp");
}
