// The variations manager over a rack's real variations and mapping manager,
// in a window on the screen: moves, renames, deletions and MIDI learn.

#include "MappingTestSupport.h"
#include "host/GuiTestKit.h"
#include "runtime/rack/SnapshotManager.h"
#include "runtime/rack/mapping/SnapshotManageDlg.h"

namespace
{
// A rack in a window with named variations and the manager dialog shown
// over it.
struct VariationsBench
{
    // The variations are saved before the dialog is built, so its list starts with all of them and
    // with the last one saved as the current row. RefreshLearnButton then stands for what a
    // showing of the dialog does.
    explicit VariationsBench (juce::StringArray names)
    {
        host.setBounds (40, 40, 900, 600);
        host.setOpaque (true);
        host.addToDesktop (0);
        host.setVisible (true);
        host.addAndMakeVisible (rack.cabinet);
        rack.cabinet.setBounds (0, 0, 900, 600);
        for (const auto& name : names)
            EXPECT_TRUE (Store().SaveVariation (name)) << name;
        dialog = std::make_unique<SnapshotManageDlg> (&rack.objects);
        dialog->RefreshLearnButton();
    }
    // Learn mode ends while the dialog still exists, then the dialog goes before the cabinet it
    // works on. The cabinet belongs to the rack, not to the host, so it is taken out of the host
    // rather than left to it.
    ~VariationsBench()
    {
        if (Mappings().IsLearnMode())
            Mappings().SetLearnMode (false);
        dialog.reset();
        host.removeChildComponent (&rack.cabinet);
        host.removeFromDesktop();
    }

    SnapshotManager& Store() { return *rack.cabinet.GetSnapshotManager(); }
    ControlMappingManager& Mappings() { return rack.Manager(); }
    SnapListView& List() { return dialog->GetList(); }
    juce::String Names() { return Store().GetVariationNames().joinIntoString (","); }
    // The list keeps its selection as a sorted set, so the rows come back in ascending order
    // however they were picked, and tests can compare them with a plain array.
    juce::Array<int> Selected()
    {
        juce::Array<int> rows;
        for (int i = 0; i < List().getNumSelectedRows(); ++i)
            rows.add (List().getSelectedRow (i));
        return rows;
    }
    // As clicks do: the first row replaces the selection (no empty
    // selection in between, which would end learning), the others add.
    void Select (juce::Array<int> rows)
    {
        if (rows.isEmpty())
            List().deselectAllRows();
        // The last argument of selectRow deselects the other rows first; it is true for the first
        // row alone, so { 0, 2 } ends with both rows selected.
        for (int i = 0; i < rows.size(); ++i)
            List().selectRow (rows[i], false, i == 0);
    }

    MappingRack rack;
    juce::Component host;
    std::unique_ptr<SnapshotManageDlg> dialog;
};

// An empty transaction has no name of its own yet: a step recorded into it
// shows which one is open.
struct MarkerStep : public juce::UndoableAction
{
    bool perform() override { return true; }
    bool undo() override { return true; }
};

// The undo manager takes ownership of the marker and keeps it, so each call leaves one more action
// in the history. If a transaction was just begun, the marker opens it under its name; otherwise
// it joins the current one and the name stays as it was.
juce::String StepNameAfter (juce::UndoManager& undo)
{
    undo.perform (new MarkerStep());
    return undo.getUndoDescription();
}
}

// The first block moves the top row up through the button, which does nothing although the button
// is enabled; the table then drives the list's own move methods with several rows selected.
TEST (VariationsDialog, MovesKeepTheSelectionAndAreOneStep)
{
    {
        VariationsBench b ({ "A", "B", "C" });
        b.Select ({ 0 });
        EXPECT_TRUE (b.dialog->GetMoveUpButton().isEnabled());
        // Clearing the history drops whatever the setup recorded, so canUndo below answers for the
        // move alone.
        b.rack.Undo().clearUndoHistory();
        b.dialog->GetMoveUpButton().triggerClick();
        // triggerClick posts the click as a message, so it has not run yet when the call returns.
        // No change is expected here that could be waited for, so the condition stays false and
        // messages are pumped for the full 50 ms.
        TestSupport::PumpUntil ([&] { return false; }, 50);
        EXPECT_EQ (b.Names(), "A,B,C");
        EXPECT_FALSE (b.rack.Undo().canUndo());
        juce::StringArray disabled;
        // The menu is stricter than the button: for row 0 it disables "Move Up", while the button
        // above stays enabled and its click has no effect.
        const auto menu = b.List().GetModel().BuildMenu (0);
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (! it.getItem().isEnabled)
                disabled.add (it.getItem().text);
        EXPECT_TRUE (disabled.contains ("Move Up"));
        EXPECT_FALSE (disabled.contains ("Move Down"));
    }
    struct Case { juce::Array<int> selected; bool down; const char* order; juce::Array<int> after; };
    // Each case starts from A,B,C,D. With rows 0 and 2 moved down, A changes places with B and C
    // with D, which gives B,A,D,C and the selection 1 and 3. With rows 1 and 3 moved down, D is
    // already at the bottom and stays, while B passes C.
    const Case cases[] = {
        { { 0, 2 }, true, "B,A,D,C", { 1, 3 } },
        { { 1, 3 }, true, "A,C,B,D", { 2, 3 } },
        { { 0, 2 }, false, "A,C,B,D", { 0, 1 } },   // the top row stays; the step is still one
        { { 2, 3 }, true, "A,B,C,D", { 2, 3 } },    // a block at the bottom
        { { 0, 1 }, false, "A,B,C,D", { 0, 1 } },   // a block at the top
    };
    for (const auto& c : cases)
    {
        VariationsBench b ({ "A", "B", "C", "D" });
        auto& undo = b.rack.Undo();
        undo.clearUndoHistory();
        // A transaction with another name is opened first, so the description checked below can
        // come only from the move itself.
        undo.beginNewTransaction ("Earlier");
        b.Select (c.selected);
        if (c.down)
            b.List().MoveSelectedDown();
        else
            b.List().MoveSelectedUp();
        EXPECT_EQ (b.Names(), c.order) << c.order;
        EXPECT_EQ (b.Selected(), c.after) << c.order;
        // An unchanged order marks the cases where the whole selection is blocked by an edge;
        // these must leave no undo step behind.
        if (juce::String (c.order) == "A,B,C,D")
        {
            EXPECT_FALSE (undo.canUndo());
            continue;
        }
        EXPECT_EQ (undo.getUndoDescription(), "Move Variation");
        ASSERT_TRUE (undo.undo());
        EXPECT_EQ (b.Names(), "A,B,C,D") << c.order;
        // One undo has restored the order and nothing is left to undo, so the moves of all
        // selected rows were recorded in a single transaction.
        EXPECT_FALSE (undo.canUndo()) << c.order;
    }
}

TEST (VariationsDialog, RenamesAndDeletions)
{
    VariationsBench b ({ "A", "B", "C" });
    b.Select ({ 1 });
    // Two names are refused: an empty one, and "C", which another variation already has. In both
    // cases the editor closes and row 1 stays "B".
    for (const char* refused : { "", "C" })
    {
        b.dialog->GetRenameButton().triggerClick();
        // The editor object can outlive its use, so whether it is open is judged by its parent:
        // the list while editing, null once it is closed. A null check alone would not tell the
        // two apart.
        TestSupport::PumpUntil ([&] {
            auto* editor = b.List().GetRenameEditor();
            return editor != nullptr && editor->getParentComponent() == &b.List();
        }, 5000);
        ASSERT_NE (b.List().GetRenameEditor(), nullptr);
        EXPECT_EQ (b.List().GetRenameEditor()->getText(), "B");
        b.List().GetRenameEditor()->setText (refused, false);
        b.List().CommitRename();
        EXPECT_EQ (b.Names(), "A,B,C") << refused;
        EXPECT_EQ (b.List().GetRenameEditor()->getParentComponent(), nullptr);
    }
    // Escape closes the editor and renames nothing.
    b.List().BeginRename();
    b.List().GetRenameEditor()->setText ("Zed", false);
    // The key callbacks are called directly, so the test does not depend on the window having
    // keyboard focus.
    b.List().textEditorEscapeKeyPressed (*b.List().GetRenameEditor());
    EXPECT_EQ (b.List().GetRenameEditor()->getParentComponent(), nullptr);
    EXPECT_EQ (b.Names(), "A,B,C");
    b.List().BeginRename();
    b.List().GetRenameEditor()->setText ("Bee", false);
    b.List().textEditorReturnKeyPressed (*b.List().GetRenameEditor());
    EXPECT_EQ (b.Names(), "A,Bee,C");
    EXPECT_EQ (b.rack.Undo().getUndoDescription(), "Rename Variation");

    // Two rows deleted together come back with one undo.
    EXPECT_TRUE (b.Store().SaveVariation ("D"));
    EXPECT_TRUE (b.Store().SaveVariation ("E"));
    // The two variations went straight into the store, so the list has to refresh its row count
    // before rows 3 and 4 can be selected.
    b.List().updateContent();
    b.rack.Undo().clearUndoHistory();
    b.Select ({ 3, 4 });
    b.List().DeleteSelected();
    EXPECT_EQ (b.Names(), "A,Bee,C");
    EXPECT_EQ (b.rack.Undo().getUndoDescription(), "Remove Variation");
    ASSERT_TRUE (b.rack.Undo().undo());
    EXPECT_EQ (b.Names(), "A,Bee,C,D,E") << "one step";
    // The undo also changed the store behind the list, so the rows are refreshed again before they
    // are selected for the deletion that returns to A,Bee,C.
    b.List().updateContent();
    b.Select ({ 3, 4 });
    b.List().DeleteSelected();

    // The last row deleted: the new last row is selected; all of them: none.
    b.Select ({ 2 });
    b.List().DeleteSelected();
    EXPECT_EQ (b.Names(), "A,Bee");
    EXPECT_EQ (b.Selected(), juce::Array<int> ({ 1 }));
    // The Delete key and the menu delete at once.
    EXPECT_TRUE (b.List().keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    EXPECT_EQ (b.Names(), "A");
    b.Select ({ 0 });
    // Item 9 is "Delete" in the row menu. Unlike the Delete button it asks no question.
    b.List().GetModel().HandleMenuChoice (0, 9);
    EXPECT_EQ (b.Names(), "");
    EXPECT_TRUE (b.Selected().isEmpty());
    EXPECT_FALSE (b.dialog->GetDeleteButton().isEnabled());
}

// The question's wording depends on the number of selected rows: one row is named in the text,
// several are not. Nothing is deleted until the answer is yes.
TEST (VariationsDialog, TheDeleteButtonAsksFirst)
{
    VariationsBench b ({ "A", "B", "C" });
    struct Question { juce::Array<int> rows; const char* title; const char* message; };
    const Question questions[] = {
        { { 1 }, "Delete Variation?", "Are you sure you'd like to delete the variation 'B'?" },
        { { 0, 1 }, "Delete Variations?", "Are you sure you'd like to delete the selected variations?" },
    };
    for (const auto& q : questions)
    {
        b.Select (q.rows);
        b.dialog->GetDeleteButton().triggerClick();
        auto* asked = b.dialog->GetMessageDialog();
        ASSERT_NE (asked, nullptr);
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return asked->IsShowing(); }, 5000));
        EXPECT_EQ (asked->GetWindow()->title, q.title);
        EXPECT_EQ (asked->messageLabel.getText(), q.message);
        // In the second round this also shows that closing the first question's window deleted
        // nothing.
        EXPECT_EQ (b.Names(), "A,B,C");
        // The first question is dismissed through its window. The second is left open, and its
        // answers are handed to the dialog's callback below.
        if (q.rows.size() == 1)
        {
            asked->GetWindow()->Close();
            ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! asked->IsShowing(); }, 5000));
        }
    }
    b.dialog->dialogButtonPressed ("delconfirm", SafeMsgDialog::resultNo);
    EXPECT_EQ (b.Names(), "A,B,C");
    // "No" left rows 0 and 1 selected, so "Yes" still finds them and deletes A and B. C moves up
    // to row 0 and is selected.
    b.dialog->dialogButtonPressed ("delconfirm", SafeMsgDialog::resultYes);
    EXPECT_EQ (b.Names(), "C");
    EXPECT_EQ (b.Selected(), juce::Array<int> ({ 0 }));
}

// Follows the learn button through two showings of the dialog. The first press in a showing opens
// a "MIDI Learn" transaction and later presses do not, which StepNameAfter makes visible.
TEST (VariationsDialog, LearningTakesOneTransactionAndTheRowsPicked)
{
    VariationsBench b ({ "A", "B", "C" });
    auto& undo = b.rack.Undo();
    b.List().deselectAllRows();
    undo.beginNewTransaction ("Before");
    b.dialog->GetLearnButton().triggerClick();
    TestSupport::PumpUntil ([&] { return false; }, 50);
    // With no row selected there is nothing to learn, so learn mode stays off and the caption
    // stays "Learn"; the transaction has been opened all the same.
    EXPECT_EQ (StepNameAfter (undo), "MIDI Learn");
    EXPECT_FALSE (b.Mappings().IsLearnMode());
    EXPECT_EQ (b.dialog->GetLearnButton().getButtonText(), "Learn");
    undo.beginNewTransaction ("Between");
    b.Select ({ 0 });
    // The current variation is noted after row 0 is picked and before learning starts, so the
    // later comparison shows whether picking row 2 loaded anything.
    const int loaded = b.Store().GetCurrentIndex();
    b.dialog->GetLearnButton().triggerClick();
    TestSupport::PumpUntil ([&] { return false; }, 50);
    EXPECT_EQ (StepNameAfter (undo), "Between");   // no second one in this showing
    EXPECT_TRUE (b.Mappings().IsLearnMode());
    EXPECT_EQ (b.dialog->GetLearnButton().getButtonText(), "Stop");

    // A row picked while learning becomes the target and is not loaded.
    b.Select ({ 2 });
    // A learn target identifies a variation by its component id, not by its row. The cast gives
    // both sides the same unsigned type.
    EXPECT_EQ ((juce::uint32) b.Mappings().GetLearnTarget().componentId, b.Store().GetVariationComponentID (2));
    EXPECT_EQ (b.Store().GetCurrentIndex(), loaded);
    b.dialog->repaint();
    TestSupport::PumpUntil ([&] { return false; }, 100);
    if (auto* frame = b.dialog->GetWindow())
        TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "variations-dialog-learning.png",
                                      frame->createComponentSnapshot (frame->getLocalBounds()));
    // OK ends learning and loads the selected row; a second showing may
    // begin its own "MIDI Learn".
    b.dialog->GetOkButton().triggerClick();
    // The click arrives as a message and the variation is loaded as a result, so the test waits
    // for index 2. The result of the wait is ignored because the checks below repeat the
    // condition.
    TestSupport::PumpUntil ([&] { return b.Store().GetCurrentIndex() == 2; }, 5000);
    EXPECT_FALSE (b.Mappings().IsLearnMode());
    EXPECT_EQ (b.Store().GetCurrentIndex(), 2);
    // This call takes the place of a new showing: after it the next press on Learn may open its
    // own transaction again, and "Again" is replaced by "MIDI Learn".
    b.dialog->RefreshLearnButton();
    undo.beginNewTransaction ("Again");
    b.dialog->GetLearnButton().triggerClick();
    TestSupport::PumpUntil ([&] { return false; }, 50);
    EXPECT_EQ (StepNameAfter (undo), "MIDI Learn");
    ASSERT_TRUE (b.Mappings().IsLearnMode());

    // The window's close button ends learning too; a showing while
    // learning offers to stop.
    EXPECT_TRUE (b.dialog->closeButtonPressed ("variations"));
    EXPECT_FALSE (b.Mappings().IsLearnMode());
    // Learn mode is switched on at the manager, not through the dialog, so the "Stop" caption must
    // come from the manager's state when the button is refreshed.
    b.Mappings().SetLearnMode (true);
    b.dialog->RefreshLearnButton();
    EXPECT_EQ (b.dialog->GetLearnButton().getButtonText(), "Stop");
}

// Pins the dialog's geometry, captions and columns to exact values, so a change to the layout has
// to be made here as well.
TEST (VariationsDialog, LayoutAndTheCurrentVariationSelected)
{
    VariationsBench b ({ "A", "B", "C" });
    // The current variation, the last one saved, is the selected row.
    EXPECT_EQ (b.Selected(), juce::Array<int> ({ 2 }));
    auto& d = *b.dialog;
    EXPECT_EQ (d.getWidth(), 410);
    EXPECT_EQ (d.getHeight(), 380);
    struct Child { juce::TextButton& button; const char* name; const char* text; juce::Rectangle<int> bounds; };
    // Bounds are x, y, width and height. The buttons share one column at x 297, which is 17 pixels
    // right of the list's edge at 16 + 264 = 280. The OK button ends at 336 + 24 = 360, level with
    // the bottom of the list at 16 + 344. Its component name is "Ok" while its caption is "OK".
    for (const auto& c : { Child { d.GetMoveUpButton(), "Move Up", "Move Up", { 297, 30, 88, 24 } },
                           Child { d.GetMoveDownButton(), "Move Down", "Move Down", { 297, 62, 88, 24 } },
                           Child { d.GetRenameButton(), "Rename", "Rename", { 297, 93, 88, 24 } },
                           Child { d.GetDeleteButton(), "Delete", "Delete", { 297, 125, 88, 24 } },
                           Child { d.GetLearnButton(), "Learn", "Learn", { 297, 176, 88, 24 } },
                           Child { d.GetOkButton(), "Ok", "OK", { 297, 336, 88, 24 } } })
    {
        EXPECT_EQ (c.button.getName(), c.name);
        EXPECT_EQ (c.button.getButtonText(), c.text) << c.name;
        EXPECT_EQ (c.button.getBounds(), c.bounds) << c.name;
    }
    auto& list = b.List();
    EXPECT_EQ (list.getName(), "new component");
    EXPECT_EQ (list.getBounds(), juce::Rectangle<int> (16, 16, 264, 344));
    auto& header = list.getHeader();
    EXPECT_EQ (header.getHeight(), 20);
    // Passing true counts the visible columns. The ids start at 1, and the widths add up to 30 +
    // 130 + 100 = 260 within the list's 264.
    ASSERT_EQ (header.getNumColumns (true), 3);
    struct Column { int id; const char* title; int width; };
    for (const auto& c : { Column { 1, "#", 30 }, Column { 2, "Name", 130 }, Column { 3, "Mapping", 100 } })
    {
        EXPECT_EQ (header.getColumnName (c.id), c.title);
        EXPECT_EQ (header.getColumnWidth (c.id), c.width) << c.title;
    }
}

// The row menu's items as the row allows them, and what Learn, Unlearn and
// Unlearn All do with learning and the undo steps. No variation is mapped:
// "Unlearn" is offered only for a row without a variation.
TEST (VariationsDialog, TheRowMenuItsItemsAndItsLearnChoices)
{
    VariationsBench b ({ "A", "B", "C" });
    // Zero stands for a separator here; the real item ids skip 4 and 8, the places where the
    // separators are.
    const juce::Array<int> order { 1, 2, 3, 0, 5, 6, 7, 0, 9 };
    const juce::StringArray texts { "Rename...", "Move Up", "Move Down", "", "Learn", "Unlearn", "Unlearn All Variations",
                                    "", "Delete" };
    struct Row { int row; juce::Array<int> disabled; };
    // Row 0 cannot move up and row 2, the last of three, cannot move down. Row 7 has no variation:
    // "Move Down" is disabled for it, but "Move Up" is not.
    for (const auto& r : { Row { 0, { 2, 6, 7 } }, Row { 2, { 3, 6, 7 } }, Row { 7, { 3, 7 } } })
    {
        juce::Array<int> ids, disabled;
        juce::StringArray shown;
        const auto menu = b.List().GetModel().BuildMenu (r.row);
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            ids.add (item.isSeparator ? 0 : item.itemID);
            shown.add (item.isSeparator ? juce::String() : item.text);
            if (! item.isSeparator && ! item.isEnabled)
                disabled.add (item.itemID);
        }
        EXPECT_EQ (ids, order) << r.row;
        EXPECT_EQ (shown, texts) << r.row;
        EXPECT_EQ (disabled, r.disabled) << r.row;
    }

    auto& undo = b.rack.Undo();
    auto& model = b.List().GetModel();
    b.Select ({ 1 });
    // The menu is opened for row 2 while row 1 is selected. The target turns out to be row 1, so
    // Learn goes by the selection and not by the row that was clicked.
    model.HandleMenuChoice (2, 5);
    ASSERT_TRUE (b.Mappings().IsLearnMode()) << "Learn learns the first selected row";
    EXPECT_EQ ((juce::uint32) b.Mappings().GetLearnTarget().componentId, b.Store().GetVariationComponentID (1));
    model.HandleMenuChoice (2, 5);
    EXPECT_TRUE (b.Mappings().IsLearnMode()) << "a second Learn keeps learning";
    // Unlearn ends learning and opens its own named transaction even though the variation has no
    // mapping to remove; the marker step brings the name to light.
    model.HandleMenuChoice (1, 6);
    EXPECT_FALSE (b.Mappings().IsLearnMode());
    EXPECT_EQ (StepNameAfter (undo), "Unlearn Variation");
    model.HandleMenuChoice (1, 5);
    ASSERT_TRUE (b.Mappings().IsLearnMode());
    model.HandleMenuChoice (1, 7);
    EXPECT_FALSE (b.Mappings().IsLearnMode());
    EXPECT_EQ (StepNameAfter (undo), "Unlearn All Variations");
    // Unlearning concerns mappings, so the variations themselves must still be there, in the same
    // order.
    EXPECT_EQ (b.Names(), "A,B,C");
}

// Rows alternate, a selected row is outlined, cells show the number and the
// name in their inset box, and while learning the target's row is tinted.
TEST (VariationsDialog, RowsCellsAndTheLearnTargetsTint)
{
    VariationsBench b ({ "A", "B", "C" });
    auto& model = b.List().GetModel();
    // Paints into a cleared 100 by 20 image, so each pixel that the callback does not touch stays
    // fully transparent.
    auto painted = [] (const std::function<void (juce::Graphics&)>& paint)
    {
        juce::Image image (juce::Image::ARGB, 100, 20, true);
        juce::Graphics g (image);
        paint (g);
        return image;
    };
    EXPECT_EQ (painted ([&] (juce::Graphics& g) { model.paintRowBackground (g, 0, 100, 20, false); }).getPixelAt (50, 10),
               juce::Colour (0xFF3F3F3F));
    const auto selectedOdd = painted ([&] (juce::Graphics& g) { model.paintRowBackground (g, 1, 100, 20, true); });
    EXPECT_EQ (selectedOdd.getPixelAt (50, 10), juce::Colour (0xFF272727));
    // The outline is inset by one pixel: column 0 still shows the row's background, while x = 1, x
    // = 98 and y = 1 are white.
    EXPECT_EQ (selectedOdd.getPixelAt (0, 10), juce::Colour (0xFF272727));
    EXPECT_EQ (selectedOdd.getPixelAt (1, 10), juce::Colours::white);
    EXPECT_EQ (selectedOdd.getPixelAt (98, 10), juce::Colours::white);
    EXPECT_EQ (selectedOdd.getPixelAt (50, 1), juce::Colours::white);

    // Draws the expected text with the same inset, width and justification as a cell, so cells can
    // be compared pixel by pixel without a stored image. An empty string gives an image with
    // nothing drawn.
    auto text = [&] (const juce::String& shown)
    {
        return painted ([&] (juce::Graphics& g) {
            g.setColour (juce::Colours::white);
            g.drawText (shown, 5, 0, 95, 20, juce::Justification::centredLeft, true);
        });
    };
    auto cell = [&] (int row, int column)
    {
        return painted ([&] (juce::Graphics& g) { model.paintCell (g, row, column, 100, 20, false); });
    };
    // Rows count from 0 but the number column shows them from 1, so row 1 reads "2".
    EXPECT_TRUE (GuiTestKit::SamePixels (cell (1, 1), text ("2")));
    EXPECT_TRUE (GuiTestKit::SamePixels (cell (1, 2), text ("B")));
    EXPECT_TRUE (GuiTestKit::SamePixels (cell (1, 3), text ({}))) << "no mapping";
    EXPECT_TRUE (GuiTestKit::SamePixels (cell (3, 1), text ({}))) << "beyond the rows";

    b.Select ({ 2 });
    b.List().ToggleLearn();
    ASSERT_TRUE (b.Mappings().IsLearnMode());
    for (int column : { 1, 2, 3 })
    {
        // The pixel lies near the right edge, clear of the left-aligned text. The colour is a blue
        // with alpha 0x4C, 76 of 255 or about 30 percent. The cells are painted with the selected
        // flag false, so the tint follows the learn target and not the selection.
        EXPECT_TRUE (GuiTestKit::Near (cell (2, column).getPixelAt (97, 2), juce::Colour (0x4C0000FF))) << column;
        EXPECT_EQ (cell (1, column).getPixelAt (97, 2), juce::Colour()) << column;
    }
}

namespace
{
// Searches the tree depth first and returns the first dialog that is on screen, or null. A hidden
// dialog does not stop the search, so one that was built but is not showing is passed over.
SnapshotManageDlg* FindShownDialog (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* dialog = dynamic_cast<SnapshotManageDlg*> (child); dialog != nullptr && dialog->isShowing())
            return dialog;
        if (auto* inner = FindShownDialog (*child))
            return inner;
    }
    return nullptr;
}
}

// Uses a plain rack instead of the bench, which would bring a dialog of its own. The dialog found
// here must therefore come from the store's callback, and calling it twice must give the same
// object.
TEST (VariationsDialog, TheStoresManageEntryOpensOneKeptDialog)
{
    MappingRack rack;
    juce::Component host;
    host.setBounds (40, 40, 900, 600);
    host.addToDesktop (0);
    host.setVisible (true);
    host.addAndMakeVisible (rack.cabinet);
    rack.cabinet.setBounds (0, 0, 900, 600);
    auto& store = *rack.cabinet.GetSnapshotManager();
    ASSERT_TRUE (store.SaveVariation ("A"));
    ASSERT_TRUE (store.showManageDialog != nullptr);
    store.showManageDialog();
    auto* found = FindShownDialog (host);
    ASSERT_NE (found, nullptr);
    store.showManageDialog();
    auto* again = FindShownDialog (host);
    EXPECT_EQ (found, again);
    host.removeChildComponent (&rack.cabinet);
    host.removeFromDesktop();
}

// The name prompt of "Save Variation": the current name offered, a new name
// saved on OK, an existing one asked about, "No" asking again and "Yes"
// replacing it; clicked on the dialogs' own buttons.
TEST (VariationsDialog, TheNamePromptSavesAsksBeforeOverwritingAndAsksAgainOnNo)
{
    VariationsBench bench ({ "A", "B" });
    auto& store = bench.Store();
    // Returns false when the dialog has no button with the caption, so a renamed or absent button
    // fails the caller's assertion.
    const auto clickButton = [] (SafeMsgDialog& dialog, const juce::String& caption)
    {
        for (auto* button : dialog.buttons)
            if (button->getButtonText() == caption)
            {
                GuiTestKit::Click (*button, button->getLocalBounds().getCentre());
                return true;
            }
        return false;
    };
    // A null dialog is tolerated: the condition then stays false and the wait ends as a failure
    // after five seconds.
    const auto shown = [] (SafeMsgDialog* dialog)
    {
        return TestSupport::PumpUntil ([dialog] { return dialog != nullptr && dialog->IsShowing(); }, 5000);
    };

    ASSERT_TRUE (store.LoadVariation (1));
    store.AskForVariationName();
    // The pointer is reused for each later prompt, so the test relies on the store keeping one
    // name dialog instead of building a new one each time.
    auto* name = store.GetNameDialog();
    ASSERT_TRUE (shown (name));
    // The text field is held through a pointer that can be null, so it is checked before the first
    // use.
    ASSERT_NE (name->textField.getComponent(), nullptr);
    EXPECT_EQ (name->textField->getText(), "B") << "the current variation's name is offered";
    name->textField->setText ("Fresh");
    ASSERT_TRUE (clickButton (*name, "OK"));
    TestSupport::PumpUntil ([&] { return store.GetNumberOfVariations() == 3; }, 3000);
    EXPECT_EQ (bench.Names(), "A,B,Fresh");
    EXPECT_EQ (store.GetCurrentIndex(), 2);

    // An existing name: asked about; "No" asks for a name again.
    store.AskForVariationName();
    ASSERT_TRUE (shown (name));
    name->textField->setText ("A");
    ASSERT_TRUE (clickButton (*name, "OK"));
    auto* confirm = store.GetConfirmDialog();
    ASSERT_TRUE (shown (confirm));
    EXPECT_EQ (confirm->messageLabel.getText(), "A variation called A already exists.\n\nOverwrite it?");
    ASSERT_TRUE (clickButton (*confirm, "No"));
    ASSERT_TRUE (shown (name));
    // Being asked and answering "No" has saved nothing; the name must be entered again in the
    // prompt that came back.
    EXPECT_EQ (bench.Names(), "A,B,Fresh");
    name->textField->setText ("A");
    ASSERT_TRUE (clickButton (*name, "OK"));
    ASSERT_TRUE (shown (confirm));
    ASSERT_TRUE (clickButton (*confirm, "Yes"));
    // Overwriting leaves the number of variations at three, so the count cannot signal completion.
    // The current index can: it goes from 2, "Fresh", to 0, the place of "A".
    TestSupport::PumpUntil ([&] { return store.GetCurrentIndex() == 0; }, 3000);
    EXPECT_EQ (bench.Names(), "A,B,Fresh") << "replaced in place";
    EXPECT_EQ (store.GetCurrentIndex(), 0);

    // With no current variation the next number is offered.
    store.ClearVariations();
    store.AskForVariationName();
    ASSERT_TRUE (shown (name));
    EXPECT_EQ (name->textField->getText(), "Variation 1");
    // Cancels by button if one has that caption, otherwise by closing the window. Close is
    // followed by a comma and true so that the expression can stand in the condition.
    ASSERT_TRUE (clickButton (*name, "Cancel") || (name->GetWindow() != nullptr && (name->GetWindow()->Close(), true)));
    // A cancelled prompt gives no event to wait for, so messages run for 100 ms to let an unwanted
    // save show up before the count is checked.
    TestSupport::PumpUntil ([] { return false; }, 100);
    EXPECT_EQ (store.GetNumberOfVariations(), 0);
}
