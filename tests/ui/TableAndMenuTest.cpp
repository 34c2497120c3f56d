#include "host/GuiTestKit.h"
#include "ui/lookandfeel/CTrellaneLookAndFeel.h"
#include "ui/widgets/CIxoTableListBox.h"
#include "ui/widgets/CPopupMenu.h"

using namespace GuiTestKit;

namespace
{
struct SkinTable : public CIxoTableListBox
{
    void FillCellMenu (juce::Array<CellMenuEntry>& entries, int, int) override
    {
        entries.add ({ "knob", 1, false, true });
        entries.add ({ "slider", 2, true, true });
    }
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
    juce::Uuid ids[40];
    juce::Image icon { juce::Image::ARGB, 16, 16, true };
    int menuChoices = 0;
};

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
        table->AddColumn ("Image", 1, 60, 20, CIxoTableListBox::ImageColumn);
        table->AddColumn ("Type", 2, 120, 20, CIxoTableListBox::MenuColumn);
        table->AddColumn ("Name", 3, 200, 20, CIxoTableListBox::DropdownColumn);
        table->AddColumn ("Size", 4, 80, 20, CIxoTableListBox::TextColumn);
        window->addAndMakeVisible (*table);
        table->setBounds (10, 10, 480, 300);
        for (int i = 0; i < 4; ++i)
            rowIds[i] = juce::Uuid(), table->AddRow (rowIds[i]);
        table->AddListener (&listener);
    }
    void TearDown() override
    {
        if (table->dropdownShown)
            table->CloseCellDropdown();
        table.reset();
        window.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        lookAndFeel.reset();
    }
    juce::Point<int> CellCentre (int row, int column)
    {
        return window->getLocalPoint (table.get(), table->getCellPosition (column, row, true).getCentre());
    }

    std::unique_ptr<CTrellaneLookAndFeel> lookAndFeel;
    std::unique_ptr<TestWindow> window;
    std::unique_ptr<SkinTable> table;
    juce::Uuid rowIds[4];
    CellListener listener;
};
}

TEST_F (TableFixture, ModelRowsCellsAndSelection)
{
    auto& model = table->model;
    model.SetCellText (1, 4, "12 kB");
    EXPECT_EQ (table->GetCellText (1, 4), "12 kB");
    EXPECT_EQ (table->GetCellText (9, 4), "");
    EXPECT_TRUE (model.GetRowId (9).isNull());
    EXPECT_EQ (model.GetColumnKind (77), 0);
    EXPECT_EQ (model.GetColumnIndex (3), 2);

    juce::Image picture (juce::Image::RGB, 40, 30, true);
    model.SetRowImage (0, picture);
    ASSERT_NE (model.GetCell (0, 1), nullptr);
    EXPECT_EQ (model.GetCell (0, 1)->originalImage.getWidth(), 40);

    table->selectRow (2);
    EXPECT_EQ (model.selectedRowId, rowIds[2]);
    model.RemoveRow (2);
    EXPECT_EQ (model.selectedRowId, rowIds[3]);
    table->selectRow (2);
    model.RemoveRow (2);
    EXPECT_TRUE (model.selectedRowId.isNull());

    // Row backgrounds by parity; the selected row in the selection colour.
    table->updateContent();
    table->selectRow (0);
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

    Click (*table->cellDropdown->GetColumn (0), { 10, 2 + table->cellDropdown->GetRowHeight() });
    EXPECT_FALSE (table->dropdownShown);
    EXPECT_EQ (table->GetCellText (0, 3), "beta");
    EXPECT_EQ (table->model.GetChoiceId (0), table->ids[1]);
    EXPECT_EQ (listener.changes.joinIntoString (","), "0/3");

    table->names.clear();
    table->entryCount = 14;
    Click (*window, CellCentre (1, 3));
    EXPECT_FALSE (table->showSearch);
    table->CloseCellDropdown();
    table->entryCount = 15;
    Click (*window, CellCentre (1, 3));
    EXPECT_TRUE (table->showSearch);
    ASSERT_NE (table->searchControl, nullptr);
    table->actionListenerCallback ("SearchTextChanged:skin 12");
    EXPECT_EQ (table->cellDropdown->model.getNumRows(), 1);
    table->actionListenerCallback ("kill dropdown");
    EXPECT_FALSE (table->dropdownShown);

    // Focus taken by the pop-up's own search field leaves it open; focus
    // lost to anything else closes it.
    Click (*window, CellCentre (1, 3));
    ASSERT_TRUE (table->dropdownShown);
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

TEST_F (TableFixture, DropdownSizeAndSideRules)
{
    table->entryCount = 30;
    table->ShowCellDropdown (0, 3);
    ASSERT_TRUE (table->dropdownShown);
    table->CloseCellDropdown();

    table->iconWidth = table->iconHeight = 16;
    table->textWidth = 300;
    const juce::Rectangle<int> monitor (0, 0, 1000, 800);
    table->cellArea = { 100, 30, 200, 22 };
    int w = 500, h = 400;
    bool left = true, below = true;
    table->ComputeCellDropdownSize (monitor, { 650, 740 }, w, h, left, below);
    EXPECT_FALSE (below);
    EXPECT_FALSE (left);
    // Wide names count in full for the pop-up size (the list cuts them at
    // 200); three columns fit to the left of the cell's right edge.
    EXPECT_EQ (w, 2 + (300 + 16) * 3);

    table->ComputeCellDropdownSize (monitor, { 10, 10 }, w, h, left, below);
    EXPECT_TRUE (below);
    EXPECT_TRUE (left);
}

TEST_F (TableFixture, MenuCellsChangeTextWithoutTellingListeners)
{
    table->ShowCellMenu (1, 2);
    ASSERT_NE (table->cellMenu, nullptr);
    EXPECT_EQ (table->activeRow, 1);
    table->OnCellMenuItemChosen (2);
    EXPECT_EQ (table->GetCellText (1, 2), "slider");
    EXPECT_EQ (table->lastMenuItemId, 2);
    table->OnCellMenuItemChosen (0);
    EXPECT_EQ (table->GetCellText (1, 2), "slider");
    EXPECT_TRUE (listener.changes.isEmpty());
    juce::PopupMenu::dismissAllActiveMenus();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}

TEST_F (TableFixture, PopupMenuDropdownMode)
{
    CPopupMenu menu;
    menu.addItem (1, "one");
    menu.addItem (2, "two");
    EXPECT_EQ (menu.GetDropdownMode(), 1);

    // Without an open window only the stored mode changes.
    menu.actionListenerCallback ("dropdownActive");
    EXPECT_EQ (menu.GetDropdownMode(), 0);
    menu.actionListenerCallback ("dropdownActiveX");
    menu.actionListenerCallback ("dropdownInactive");
    EXPECT_EQ (menu.GetDropdownMode(), 2);
    EXPECT_EQ (menu.GetCurrentWindow(), nullptr);

    int result = -1;
    menu.ShowAsync (juce::PopupMenu::Options().withTargetComponent (table.get()), [&result] (int r) { result = r; });
    ASSERT_NE (menu.GetCurrentWindow(), nullptr);
    EXPECT_EQ (menu.GetWindowDropdownMode(), 1);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return menu.GetCurrentWindow()->isShowing(); }));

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
