/*
 * Drives a skin table, its cell menus and drop-down lists, and a pop-up menu in a real test
 * window, by simulated clicks and by direct calls to the handlers. The fixture builds the
 * look-and-feel, the window and a table with an image, a menu, a drop-down and a text column, adds
 * four rows, then registers a listener that logs changed cells. The tests set fields of the table
 * to decide what its cells offer, open a cell, and read the outcome from the model, the log or the
 * pixels of a snapshot. The look-and-feel must be the default before the first component is made
 * and must outlive the last.
 */
#include "host/GuiTestKit.h"
#include "ui/lookandfeel/CTrellaneLookAndFeel.h"
#include "ui/lookandfeel/DesignerColours.h"
#include "ui/widgets/CIxoTableListBox.h"
#include "ui/widgets/CPopupMenu.h"

using namespace GuiTestKit;

namespace
{
// Stands in for an application's table: the fields below decide what the base class gets when it
// asks for a cell's menu or drop-down entries.
struct SkinTable : public CIxoTableListBox
{
    // The ids 1 and 2 are what OnCellMenuItemChosen later receives; choosing 2 writes "slider"
    // into the cell.
    void FillCellMenu (juce::Array<CellMenuEntry>& entries, int, int) override
    {
        entries.add ({ "knob", 1, false, true });
        entries.add ({ "slider", 2, true, true });
    }
    // Names repeat when there are fewer of them than entries, but ids do not: with { "alpha",
    // "beta", "alpha" } entries 0 and 2 share a text and differ in id. Without names the texts run
    // "skin 0", "skin 1" and so on.
    void FillCellDropdown (juce::Array<NamedUuidEntry>& entries, int, int) override
    {
        for (int i = 0; i < entryCount; ++i)
            entries.add ({ names.isEmpty() ? "skin " + juce::String (i) : names[i % names.size()], ids[i],
                           nullIcons ? nullptr : &icon });
    }
    void OnCellMenuItemChosen (int itemId) override
    {
        CIxoTableListBox::OnCellMenuItemChosen (itemId);
        ++menuChoices;
    }

    int entryCount = 3;
    bool nullIcons = false;
    juce::StringArray names;
    // A default-made juce::Uuid is random, so the entries have distinct ids. The array's size also
    // limits entryCount to 40.
    juce::Uuid ids[40];
    // Entries carry the address of this image, so it has to live as long as the table that shows
    // them.
    juce::Image icon { juce::Image::ARGB, 16, 16, true };
    int menuChoices = 0;
};

// Logs each notice as "row/column", so that one joined string shows which cells changed, in what
// order and how often.
struct CellListener : public CIxoTableListBox::Listener
{
    void OnCellChanged (int row, int column) override { changes.add (juce::String (row) + "/" + juce::String (column)); }
    juce::StringArray changes;
};

struct TableFixture : public ::testing::Test
{
    void SetUp() override
    {
        lookAndFeel = std::make_unique<CTrellaneLookAndFeel>();
        juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
        window = std::make_unique<TestWindow> (700, 500);
        table = std::make_unique<SkinTable>();
        // The second argument is the column id, which the tests pass as the column. Ids start at 1
        // and are not positions: id 3 is at index 2.
        table->AddColumn ("Image", 1, 60, 20, CIxoTableListBox::ImageColumn);
        table->AddColumn ("Type", 2, 120, 20, CIxoTableListBox::MenuColumn);
        table->AddColumn ("Name", 3, 200, 20, CIxoTableListBox::DropdownColumn);
        table->AddColumn ("Size", 4, 80, 20, CIxoTableListBox::TextColumn);
        window->addAndMakeVisible (*table);
        table->setBounds (10, 10, 480, 300);
        // The comma operator finishes the assignment before AddRow runs, so the row gets the id
        // that rowIds keeps for later comparison.
        for (int i = 0; i < 4; ++i)
            rowIds[i] = juce::Uuid(), table->AddRow (rowIds[i]);
        // Registered after the rows are in, so the setup cannot leave anything in the log.
        table->AddListener (&listener);
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT may leave the list open; it is closed while the
        // table still exists.
        if (table->dropdownShown)
            table->CloseCellDropdown();
        // The table goes before the window that holds it, and the default pointer is cleared
        // before the look-and-feel behind it is deleted, or it would dangle.
        table.reset();
        window.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        lookAndFeel.reset();
    }
    // Gives the point in the window's coordinates, because the clicks are sent to the window. Note
    // the swapped order: getCellPosition takes the column first.
    juce::Point<int> CellCentre (int row, int column)
    {
        return window->getLocalPoint (table.get(), table->getCellPosition (column, row, true).getCentre());
    }

    std::unique_ptr<CTrellaneLookAndFeel> lookAndFeel;
    std::unique_ptr<TestWindow> window;
    std::unique_ptr<SkinTable> table;
    juce::Uuid rowIds[4];
    // Declared after the table, so it would be destroyed first; the reset in TearDown makes sure
    // the table is gone before its listener.
    CellListener listener;
};
}

TEST_F (TableFixture, ModelRowsCellsAndSelection)
{
    auto& model = table->model;
    model.SetCellText (1, 4, "12 kB");
    EXPECT_EQ (table->GetCellText (1, 4), "12 kB");
    // Rows and columns that do not exist give an empty text, a null id and kind 0 instead of
    // failing.
    EXPECT_EQ (table->GetCellText (9, 4), "");
    EXPECT_TRUE (model.GetRowId (9).isNull());
    EXPECT_EQ (model.GetColumnKind (77), 0);
    EXPECT_EQ (model.GetColumnIndex (3), 2);

    juce::Image picture (juce::Image::RGB, 40, 30, true);
    model.SetRowImage (0, picture);
    ASSERT_NE (model.GetCell (0, 1), nullptr);
    EXPECT_EQ (model.GetCell (0, 1)->originalImage.getWidth(), 40);

    // Of rows 0 to 3, row 2 is selected and removed; the old row 3 moves up into its place and
    // takes over the selection.
    table->selectRow (2);
    EXPECT_EQ (model.selectedRowId, rowIds[2]);
    model.RemoveRow (2);
    EXPECT_EQ (model.selectedRowId, rowIds[3]);
    // Row 2 is now the last one. Nothing moves up when it goes, so the selection ends with a null
    // id.
    table->selectRow (2);
    model.RemoveRow (2);
    EXPECT_TRUE (model.selectedRowId.isNull());

    // Row backgrounds by parity; the selected row in the selection colour.
    table->updateContent();
    table->selectRow (0);
    // The two rows left are sampled at half their height, at x 450 of 480, far to the right in the
    // last column.
    auto image = Snapshot (*table);
    const int rowH = table->getRowHeight();
    const int top = table->getHeaderHeight();
    EXPECT_TRUE (Near (image.getPixelAt (450, top + rowH + rowH / 2), juce::Colour (0xff363636)));
    EXPECT_TRUE (Near (image.getPixelAt (450, top + rowH / 2), juce::Colour (0xfffee600)));
}

TEST_F (TableFixture, DropdownCellChoiceSearchAndNothingToShow)
{
    // Entries with no icons show nothing and leave no listener behind.
    table->nullIcons = true;
    Click (*window, CellCentre (0, 3));
    EXPECT_FALSE (table->dropdownShown);
    // The list object exists even though nothing was shown, so the check for a leftover listener
    // has something to ask.
    ASSERT_NE (table->cellDropdown, nullptr);
    EXPECT_FALSE (table->cellDropdown->HasListener (table.get()));
    table->nullIcons = false;

    // The cell's text picks the entry to select; the later of two wins.
    table->entryCount = 3;
    table->names = { "alpha", "beta", "alpha" };
    table->model.SetCellText (0, 3, "alpha");
    Click (*window, CellCentre (0, 3));
    ASSERT_TRUE (table->dropdownShown);
    EXPECT_FALSE (table->showSearch);
    EXPECT_EQ (table->cellDropdown->selectedId, table->ids[2]);
    EXPECT_EQ (table->cellDropdown->GetSelectedRow(), 2);

    // One row height plus 2 pixels down is just inside the second row, "beta".
    Click (*table->cellDropdown->GetColumn (0), { 10, 2 + table->cellDropdown->GetRowHeight() });
    EXPECT_FALSE (table->dropdownShown);
    EXPECT_EQ (table->GetCellText (0, 3), "beta");
    EXPECT_EQ (table->model.GetChoiceId (0), table->ids[1]);
    // One entry only: the choice is reported once, and the earlier SetCellText on the model was
    // not reported at all.
    EXPECT_EQ (listener.changes.joinIntoString (","), "0/3");

    table->names.clear();
    // 14 and 15 entries are the two sides of the limit: the search field appears from 15 on.
    table->entryCount = 14;
    Click (*window, CellCentre (1, 3));
    EXPECT_FALSE (table->showSearch);
    table->CloseCellDropdown();
    table->entryCount = 15;
    Click (*window, CellCentre (1, 3));
    EXPECT_TRUE (table->showSearch);
    ASSERT_NE (table->searchControl, nullptr);
    // The text after the colon is the filter. Of "skin 0" to "skin 14" only "skin 12" contains it,
    // which leaves one row.
    table->actionListenerCallback ("SearchTextChanged:skin 12");
    EXPECT_EQ (table->cellDropdown->model.getNumRows(), 1);
    table->actionListenerCallback ("kill dropdown");
    EXPECT_FALSE (table->dropdownShown);

    // Focus taken by the pop-up's own search field leaves it open; focus
    // lost to anything else closes it.
    Click (*window, CellCentre (1, 3));
    ASSERT_TRUE (table->dropdownShown);
    // Keyboard focus can arrive late from the window system, so the test pumps messages until the
    // editor really has it before it calls focusLost.
    table->searchControl->editor.grabKeyboardFocus();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return table->searchControl->editor.hasKeyboardFocus (false); }, 10000));
    table->focusLost (juce::Component::focusChangedDirectly);
    EXPECT_TRUE (table->dropdownShown);
    juce::Component::unfocusAllComponents();
    table->focusLost (juce::Component::focusChangedDirectly);
    EXPECT_FALSE (table->dropdownShown);

    // A right-button click opens nothing.
    Click (*window, CellCentre (1, 3), {}, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    EXPECT_FALSE (table->dropdownShown);
}

// The cells of a selected row as the table paints them: a tall picture
// scaled to the row, choice cells framed on the unselected background with
// their text short of the arrow, and only text cells in the selected text
// colour.
TEST_F (TableFixture, CellsPaintPicturesFramesAndTextColours)
{
    auto& model = table->model;
    juce::Image picture (juce::Image::ARGB, 200, 100, true);
    picture.clear (picture.getBounds(), juce::Colours::red);
    model.SetRowImage (0, picture);
    model.SetCellText (0, 2, "a skin type name far too long for its cell");
    model.SetCellText (0, 4, "12 kB");
    table->updateContent();
    table->selectRow (0);
    auto image = Snapshot (*table);
    const int h = table->getRowHeight();
    // Positions are relative to the table, as are the pixels of its snapshot.
    auto cell = [&] (int column) { return table->getCellPosition (column, 0, true); };
    auto colour = [&] (int id) { return DesignerColours::Find (*table, id); };
    const auto selection = colour (CIxoTableListBox::selectionColourId);
    const auto text = colour (CIxoTableListBox::cellTextColourId);
    const auto selectedText = colour (CIxoTableListBox::selectedCellTextColourId);
    // The checks below tell the two text colours apart by tolerance, which proves nothing if they
    // are closer than 40.
    ASSERT_FALSE (Near (text, selectedText, 40));

    // 200 x 100 scaled to the row's height less 4, centred across the cell.
    const auto pictureCell = cell (1);
    // In a row 22 high, say, the picture is 200 * 18 / 100 = 36 wide; a cell 62 wide then puts it
    // 13 from the left. It never starts nearer than 2 pixels to the edge.
    const int scaledWidth = 200 * (h - 4) / 100;
    const int px = pictureCell.getX() + juce::jmax (2, (pictureCell.getWidth() - scaledWidth) / 2);
    // Two pixels inside the picture's left edge is red; the cell's bottom line and two pixels
    // outside that edge are not.
    EXPECT_TRUE (Near (image.getPixelAt (px + 2, pictureCell.getY() + h / 2), juce::Colours::red, 30));
    EXPECT_FALSE (Near (image.getPixelAt (px + 2, pictureCell.getBottom() - 1), juce::Colours::red, 30));
    EXPECT_FALSE (Near (image.getPixelAt (px - 2, pictureCell.getY() + h / 2), juce::Colours::red, 30));

    const auto menuCell = cell (2);
    // The cell's top and bottom lines keep the selection colour, so the frame is inset by a pixel,
    // with the unselected background inside it.
    EXPECT_TRUE (Near (image.getPixelAt (menuCell.getX() + 3, menuCell.getY()), selection));
    EXPECT_TRUE (Near (image.getPixelAt (menuCell.getX() + 3, menuCell.getBottom() - 1), selection));
    EXPECT_TRUE (Near (image.getPixelAt (menuCell.getX() + 3, menuCell.getCentreY()), colour (CIxoTableListBox::rowBackgroundColourId)));
    EXPECT_TRUE (ImageHasColour (image, text, menuCell.withWidth (40), 40));
    // Checks the 7 pixels just before the arrow, from arrowX - 7 to arrowX - 1. The overlong name
    // set above would run into them if it were not cut.
    const int arrowX = menuCell.getX() + menuCell.getWidth() - lookAndFeel->comboArrowWidth + 5;
    EXPECT_FALSE (ImageHasColour (image, text, { arrowX - 8 + 1, menuCell.getY() + 1, 7, h - 2 }, 40));
    EXPECT_FALSE (ImageHasColour (image, selectedText, menuCell.withWidth (arrowX - menuCell.getX()), 10));
    EXPECT_TRUE (ImageHasColour (image, selectedText, cell (4), 10));

}

TEST_F (TableFixture, DropdownSizeAndSideRules)
{
    // The columns fill the table inside its outline.
    auto& header = table->getHeader();
    // (the framework's share-out may lose a pixel per column to rounding)
    EXPECT_NEAR (header.getColumnWidth (1) + header.getColumnWidth (2) + header.getColumnWidth (3) + header.getColumnWidth (4),
                 table->getWidth() - 2, 4);

    // Names wider than 200 are cut to a 216-pixel column, in a new list and
    // in one reused with short names between.
    table->entryCount = 30;
    const juce::String wide ("a skin name far wider than two hundred pixels in the list's font");
    for (auto names : { juce::StringArray { wide }, juce::StringArray { "s" }, juce::StringArray { wide } })
    {
        // A single name is repeated over the 30 entries, so the column width depends on it alone.
        table->names = names;
        table->ShowCellDropdown (0, 3);
        ASSERT_TRUE (table->dropdownShown);
        if (names[0] == wide)
            EXPECT_EQ (table->cellDropdown->GetColumnWidth(), 216);
        else
            EXPECT_LT (table->cellDropdown->GetColumnWidth(), 60);
        table->CloseCellDropdown();
    }
    table->names.clear();

    // Sizes are set by hand so that the result does not depend on a font.
    table->iconWidth = table->iconHeight = 16;
    table->textWidth = 300;
    const juce::Rectangle<int> monitor (0, 0, 1000, 800);
    table->cellArea = { 100, 30, 200, 22 };
    // These go in by reference and come back changed. Both flags start as true, so the false
    // results show that the call wrote them.
    int w = 500, h = 400;
    bool left = true, below = true;
    // The cell's right edge is at 650 + 100 + 200 = 950, exactly the 2 + 316 * 3 that three
    // columns need. Its bottom is at 740 + 30 + 22 = 792, with 8 pixels left below, so the list
    // goes above.
    table->ComputeCellDropdownSize (monitor, { 650, 740 }, w, h, left, below);
    EXPECT_FALSE (below);
    EXPECT_FALSE (left);
    // Wide names count in full for the pop-up size (the list cuts them at
    // 200); three columns fit to the left of the cell's right edge.
    EXPECT_EQ (w, 2 + (300 + 16) * 3);

    // Starts from the flags the first call left false; near the top left corner both must turn
    // true again.
    table->ComputeCellDropdownSize (monitor, { 10, 10 }, w, h, left, below);
    EXPECT_TRUE (below);
    EXPECT_TRUE (left);
}

TEST_F (TableFixture, MenuCellsChangeTextWithoutTellingListeners)
{
    table->ShowCellMenu (1, 2);
    ASSERT_NE (table->cellMenu, nullptr);
    EXPECT_EQ (table->activeRow, 1);
    // Called directly in place of a click on the menu; it acts on the cell that ShowCellMenu made
    // active.
    table->OnCellMenuItemChosen (2);
    EXPECT_EQ (table->GetCellText (1, 2), "slider");
    EXPECT_EQ (table->lastMenuItemId, 2);
    // 0 is what a menu reports when it is dismissed without a choice, so the text has to stay.
    table->OnCellMenuItemChosen (0);
    EXPECT_EQ (table->GetCellText (1, 2), "slider");
    EXPECT_TRUE (listener.changes.isEmpty());
    // The menu is still open. Its closing is handled by messages, which are run here while the
    // table still exists.
    juce::PopupMenu::dismissAllActiveMenus();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}

TEST_F (TableFixture, PopupMenuDropdownMode)
{
    CPopupMenu menu;
    menu.addItem (1, "one");
    menu.addItem (2, "two");
    EXPECT_EQ (menu.GetDropdownMode(), 1);

    // Without an open window only the stored mode changes; a message that
    // only starts with the word changes nothing.
    menu.actionListenerCallback ("dropdownActiveX");
    EXPECT_EQ (menu.GetDropdownMode(), 1);
    menu.actionListenerCallback ("dropdownActive");
    EXPECT_EQ (menu.GetDropdownMode(), 0);
    menu.actionListenerCallback ("dropdownInactive");
    EXPECT_EQ (menu.GetDropdownMode(), 2);
    EXPECT_EQ (menu.GetCurrentWindow(), nullptr);

    // Starts at -1 to tell "not called yet" from the 0 of a dismissed menu. The callback holds a
    // reference to this local, so the test waits for it before it returns.
    int result = -1;
    menu.ShowAsync (juce::PopupMenu::Options().withTargetComponent (table.get()), [&result] (int r) { result = r; });
    ASSERT_NE (menu.GetCurrentWindow(), nullptr);
    // The window has a mode of its own: it opens with 1 although the stored mode is 2 by now.
    EXPECT_EQ (menu.GetWindowDropdownMode(), 1);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return menu.GetCurrentWindow()->isShowing(); }));

    // Freezing hides the window without dismissing it, so GetCurrentWindow still returns it.
    menu.SetDropdownMode (true);
    EXPECT_EQ (menu.GetWindowDropdownMode(), 0);
    EXPECT_TRUE (menu.IsWindowFrozen());
    EXPECT_FALSE (menu.GetCurrentWindow()->isVisible());

    // Ends once no button is held: the window takes the mouse again.
    menu.SetDropdownMode (false);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return menu.GetWindowDropdownMode() == 1; }));
    EXPECT_FALSE (menu.IsWindowFrozen());
    EXPECT_TRUE (menu.GetCurrentWindow()->isVisible());

    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return result == 0; }));
    menu.actionListenerCallback ("dropdownActive");
    EXPECT_EQ (menu.GetDropdownMode(), 0);
}
