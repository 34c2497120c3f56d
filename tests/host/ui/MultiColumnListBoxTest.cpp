#include "host/GuiTestKit.h"
#include "host/ui/MultiColumnListBox.h"

using namespace GuiTestKit;

namespace
{
struct CountingModel : public juce::ListBoxModel
{
    int getNumRows() override { return rows; }
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
    void listBoxItemClicked (int row, const juce::MouseEvent&) override { clicked.add (row); }
    void returnKeyPressed (int row) override { returned.add (row); }

    int rows = 10;
    juce::Array<int> clicked, returned;
};

struct ListFixture : public ::testing::Test
{
    void SetUp() override { window = std::make_unique<TestWindow> (800, 400); }
    std::unique_ptr<TestWindow> window;
};

juce::Array<juce::Range<int>> ColumnRanges (MultiColumnListBox& list)
{
    juce::Array<juce::Range<int>> ranges;
    for (int i = 0; i < list.GetNumColumns(); ++i)
        if (auto* m = dynamic_cast<LimitedListModel*> (list.GetColumn (i)->getModel()))
            ranges.add ({ m->GetFirstRow(), m->GetLastRow() });
    return ranges;
}
}

TEST_F (ListFixture, RowsFillColumnsFirst)
{
    CountingModel model;
    MultiColumnListBox list (&model, 100, 20);
    window->addAndMakeVisible (list);
    list.setBounds (0, 0, 500, 80);

    EXPECT_EQ (list.GetRowsPerColumn(), 4);
    auto ranges = ColumnRanges (list);
    ASSERT_EQ (ranges.size(), 3);
    EXPECT_EQ (ranges[0], juce::Range<int> (0, 3));
    EXPECT_EQ (ranges[1], juce::Range<int> (4, 7));
    EXPECT_EQ (ranges[2], juce::Range<int> (8, 9));
    EXPECT_EQ (list.GetColumn (2)->getName(), "list box 2");

    // Too narrow: the scroll bar's height is taken off, which adds a column;
    // the columns' holder is that much lower, so no vertical bar shows.
    list.setBounds (0, 0, 150, 85);
    EXPECT_EQ (list.GetRowsPerColumn(), 3);
    EXPECT_EQ (list.GetNumColumns(), 4);
    EXPECT_TRUE (list.GetViewport().getHorizontalScrollBar().isVisible());
    EXPECT_FALSE (list.GetViewport().getVerticalScrollBar().isVisible());

    // The outline insets the viewport and is drawn in the default list
    // outline colour, the ground beside the columns in the list background.
    list.outlineThickness = 1;
    list.setBounds (0, 0, 500, 82);
    EXPECT_EQ (list.GetViewport().getBounds(), juce::Rectangle<int> (1, 1, 498, 80));
    const auto& lf = juce::LookAndFeel::getDefaultLookAndFeel();
    auto shot = list.createComponentSnapshot (list.getLocalBounds());
    EXPECT_TRUE (Near (shot.getPixelAt (250, 0), lf.findColour (juce::ListBox::outlineColourId)));
    EXPECT_TRUE (Near (shot.getPixelAt (450, 40), lf.findColour (juce::ListBox::backgroundColourId)));
    list.outlineThickness = 0;

    // A new column width rebuilds; the click setting reaches every column.
    list.selectOnMouseDown = false;
    list.SetColumnWidth (60);
    EXPECT_EQ (list.GetColumn (1)->getX(), 60);
    // Pressed, not yet released: the row is not selected yet.
    const auto at = PointIn (*window, *list.GetColumn (0), { 20, 30 });
    SendMouse (*window, at, {});
    SendMouse (*window, at, Left());
    EXPECT_EQ (list.GetColumn (0)->getSelectedRow (0), -1);
    SendMouse (*window, at, {});
    EXPECT_EQ (list.GetColumn (0)->getSelectedRow (0), 1);
    list.selectOnMouseDown = true;
    list.SetColumnWidth (100);
    list.setBounds (0, 0, 150, 85);

    // No rows: one empty column; lower than one row: still one row per column.
    model.rows = 0;
    list.setBounds (0, 0, 150, 10);
    EXPECT_EQ (list.GetNumColumns(), 1);
    EXPECT_EQ (list.GetRowsPerColumn(), 1);
    list.outlineThickness = 20;
    list.RebuildColumns();
    EXPECT_EQ (list.GetRowsPerColumn(), 1);
}

TEST_F (ListFixture, SelectionScrollingAndKeys)
{
    CountingModel model;
    model.rows = 30;
    MultiColumnListBox list (&model, 100, 20);
    window->addAndMakeVisible (list);
    list.setBounds (0, 0, 250, 111);   // 5 rows per column after the scroll bar, 6 columns

    ASSERT_EQ (list.GetRowsPerColumn(), 5);
    list.SelectRow (-1, false);
    EXPECT_EQ (list.GetSelectedRow(), -1);
    list.SelectRow (1000, false);
    EXPECT_EQ (list.GetSelectedRow(), -1);

    list.SelectRow (7, false);       // column 1 is fully visible: no scroll
    EXPECT_EQ (list.GetSelectedRow(), 7);
    EXPECT_EQ (list.GetViewport().getViewPositionX(), 0);
    EXPECT_EQ (list.GetColumn (1)->getSelectedRow (0), 2);

    list.SelectRow (16, false);      // column 3 is out of view: scrolled to its left edge
    EXPECT_EQ (list.GetViewport().getViewPositionX(), 300);

    // Keys do nothing until keyboard navigation is on.
    EXPECT_FALSE (list.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    list.keyboardNavigation = true;
    list.SelectRow (0, false);
    EXPECT_TRUE (list.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (list.GetSelectedRow(), 29);
    EXPECT_TRUE (list.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (list.GetSelectedRow(), 0);
    EXPECT_FALSE (list.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_EQ (model.returned.getLast(), 0);
    // Left and right keep the place in the column; a step into a column out
    // of view scrolls to it. The viewport spends no arrow on scrolling.
    list.SelectRow (7, false);
    EXPECT_TRUE (list.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_EQ (list.GetSelectedRow(), 2);
    list.SelectRow (12, false);
    EXPECT_EQ (list.GetViewport().getViewPositionX(), 0);
    EXPECT_TRUE (list.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_EQ (list.GetSelectedRow(), 17);
    EXPECT_EQ (list.GetViewport().getViewPositionX(), 300);
    EXPECT_FALSE (list.GetViewport().keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_EQ (list.GetViewport().getViewPositionX(), 300);
    list.SelectRow (0, false);

    model.rows = 28;                 // the last column holds 3 rows
    list.UpdateContent (true);
    list.SelectRow (24, false);
    EXPECT_TRUE (list.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_EQ (list.GetSelectedRow(), 27);
    EXPECT_FALSE (list.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
}

TEST_F (ListFixture, ClickWheelAndHiddenUpdates)
{
    CountingModel model;
    MultiColumnListBox list (&model, 100, 20);
    window->addAndMakeVisible (list);
    list.setBounds (0, 0, 500, 80);

    list.SelectRow (1, true);
    EXPECT_EQ (list.GetColumn (0)->getSelectedRow (0), 1);
    Click (*list.GetColumn (1), { 50, 30 });     // row 1 of column 1 = real row 5
    EXPECT_EQ (model.clicked.getLast(), 5);
    EXPECT_EQ (list.GetColumn (0)->getSelectedRow (0), -1);
    EXPECT_EQ (list.GetColumn (1)->getSelectedRow (0), 1);
    EXPECT_EQ (list.GetSelectedRow(), -1);   // the stored row was in a column that lost its selection

    // Hovering reports the real row.
    auto& top = *window;
    SendMouse (top, PointIn (top, *list.GetColumn (2), { 10, 25 }), {});
    EXPECT_EQ (list.hoveredRow, 9);

    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.0f;
    list.mouseWheelMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0, 0, 0, 0, 0,
                                           &list, &list, juce::Time(), {}, juce::Time(), 1, false), wheel);
    EXPECT_EQ (list.GetViewport().getViewPositionX(), 0);
    wheel.deltaY = 1.0f;
    list.mouseWheelMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0, 0, 0, 0, 0,
                                           &list, &list, juce::Time(), {}, juce::Time(), 1, false), wheel);
    EXPECT_EQ (list.GetViewport().getViewPositionX(), 0);
    // Down the wheel: a column to the right, when the columns overflow; a
    // wheel turned over another component moves nothing.
    list.setBounds (0, 0, 150, 80);
    wheel.deltaY = -1.0f;
    list.mouseWheelMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0, 0, 0, 0, 0,
                                           &list, &list, juce::Time(), {}, juce::Time(), 1, false), wheel);
    EXPECT_EQ (list.GetViewport().getViewPositionX(), 100);
    list.mouseWheelMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0, 0, 0, 0, 0,
                                           &list, window.get(), juce::Time(), {}, juce::Time(), 1, false), wheel);
    EXPECT_EQ (list.GetViewport().getViewPositionX(), 100);

    // Not showing: even a rebuild request changes nothing.
    const int columnsBefore = list.GetNumColumns();
    list.setVisible (false);
    model.rows = 40;
    list.UpdateContent (true);
    EXPECT_EQ (list.GetNumColumns(), columnsBefore);
}
