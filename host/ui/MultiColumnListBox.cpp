/*
 * Shows the rows of one list model in columns side by side: rows fill a column downwards, then go
 * on in the next, and the viewport scrolls sideways. Each column is a list box with a model of its
 * own that covers a range of the real model's rows and adds the range's first row to what it
 * passes on. The layout is worked out from the box's size and the row count, and columns are
 * replaced, not adjusted, when it is rebuilt. Selection and hover are kept as rows of the real
 * model, and are converted to a column's own rows when a list box is called.
 */
#include "host/ui/MultiColumnListBox.h"

LimitedListModel::LimitedListModel (juce::ListBoxModel* model, MultiColumnListBox* ownerIn)
    : realModel (model), owner (ownerIn)
{
}

void LimitedListModel::SetRowRange (int first, int last)
{
    firstRow = first;
    const int count = realModel != nullptr ? realModel->getNumRows() : 0;
    // Both ends of the range are inclusive and the last is held to the model's rows: 20 to 29 of
    // 25 rows becomes 20 to 24, five rows. With no rows it becomes -1, which getNumRows reads as
    // empty. The range is not adjusted when the model's row count changes later; it must be set
    // again.
    lastRow = last < count ? last : count - 1;
}

int LimitedListModel::getNumRows()
{
    return lastRow >= firstRow ? lastRow - firstRow + 1 : 0;
}

void LimitedListModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (realModel != nullptr)
        realModel->paintListBoxItem (row + firstRow, g, width, height, selected);
}

void LimitedListModel::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    // The other columns are cleared before the real model hears of the click, so that a model
    // which looks at the selection then finds no leftover row in another column.
    if (owner != nullptr)
        owner->DeselectOtherColumns (row + firstRow);
    if (realModel != nullptr)
        realModel->listBoxItemClicked (row + firstRow, e);
}

void LimitedListModel::listBoxItemDoubleClicked (int row, const juce::MouseEvent& e)
{
    if (realModel != nullptr)
        realModel->listBoxItemDoubleClicked (row + firstRow, e);
}

void LimitedListModel::deleteKeyPressed (int row)
{
    if (realModel != nullptr)
        realModel->deleteKeyPressed (row + firstRow);
}

void LimitedListModel::returnKeyPressed (int row)
{
    if (realModel != nullptr)
        realModel->returnKeyPressed (row + firstRow);
}

juce::String LimitedListModel::getTooltipForRow (int row)
{
    return realModel != nullptr ? realModel->getTooltipForRow (row + firstRow) : juce::String();
}

bool NoKeyViewPort::keyPressed (const juce::KeyPress& key)
{
    // A key refused here goes on to the parent component instead of scrolling the viewport.
    return handlesKeys ? juce::Viewport::keyPressed (key) : false;
}

//==============================================================================
MultiColumnListBox::MultiColumnListBox (juce::ListBoxModel* model, int columnWidthIn, int rowHeightIn)
    : realModel (model), columnWidth (columnWidthIn), rowHeight (rowHeightIn)
{
    // The viewport is told not to delete contentHolder, which belongs to this object.
    viewport.setViewedComponent (&contentHolder, false);
    viewport.setScrollBarsShown (true, true, false, false);
    viewport.setSingleStepSizes (columnWidth, 1);
    addAndMakeVisible (viewport);
}

MultiColumnListBox::~MultiColumnListBox()
{
    // The desktop keeps a bare pointer to its listeners, so this one must be gone before the
    // object is. The list boxes then go before the models they point to.
    if (globalListener)
        juce::Desktop::getInstance().removeGlobalMouseListener (this);
    columns.clear();
    columnModels.clear();
    viewport.setViewedComponent (nullptr, false);
}

int MultiColumnListBox::GetRealRowCount() const
{
    return realModel != nullptr ? realModel->getNumRows() : 0;
}

void MultiColumnListBox::RebuildColumns()
{
    // The list boxes are about to be deleted, so the pointer to the hovered one must not outlive
    // them.
    hoveredColumn = nullptr;

    int innerHeight = getHeight() - 2 * outlineThickness;
    if (innerHeight < 0)
        innerHeight = 1;

    const int rowCount = GetRealRowCount();
    const int safeRowHeight = juce::jmax (1, rowHeight);
    int perColumn = juce::jmax (1, innerHeight / safeRowHeight);
    // Rounds up, so that a part-filled column counts: 13 rows at 5 to a column make 3 columns.
    int columnCount = rowCount / perColumn + (rowCount % perColumn != 0 ? 1 : 0);

    bool scrollBarShows = false;
    if (columnCount * columnWidth > getWidth())
    {
        scrollBarShows = true;
        // The horizontal scroll bar takes height from the columns, which can leave fewer rows in
        // each and so need more columns. With an inner height of 100, rows of 20 and a bar of 18,
        // a column drops from 5 rows to 4, and 13 rows need 4 columns instead of 3.
        perColumn = juce::jmax (1, (innerHeight - getLookAndFeel().getDefaultScrollbarWidth()) / safeRowHeight);
        columnCount = rowCount / perColumn + (rowCount % perColumn != 0 ? 1 : 0);
    }

    // An empty model still gets one empty list box.
    if (columnCount == 0)
        columnCount = 1;
    rowsPerColumn = perColumn;

    columns.clear();
    columnModels.clear();

    for (int i = 0; i < columnCount; ++i)
    {
        auto* columnModel = new LimitedListModel (realModel, this);
        // The last column may be short: with 13 rows at 4 to a column, column 3 runs from row 12
        // to row 12.
        columnModel->SetRowRange (i * perColumn, juce::jmin (i * perColumn + perColumn - 1, rowCount - 1));

        auto* list = new juce::ListBox ("list box " + juce::String (i), columnModel);
        list->addMouseListener (this, false);
        list->setRowHeight (safeRowHeight);
        list->updateContent();
        list->setVisible (true);
        contentHolder.addAndMakeVisible (list);
        list->setBounds (i * columnWidth, 0, columnWidth, innerHeight);
        list->setRowSelectedOnMouseDown (selectOnMouseDown);

        columnModels.add (columnModel);
        columns.add (list);
    }

    int holderHeight = innerHeight;
    // Leaves room for the horizontal bar; a holder of the full height would not fit above it and
    // would call for vertical scrolling too.
    if (scrollBarShows)
        holderHeight -= viewport.getScrollBarThickness();
    contentHolder.setSize (columnCount * columnWidth, holderHeight);

    viewport.setBounds (outlineThickness, outlineThickness,
                        juce::jmax (0, getWidth() - 2 * outlineThickness),
                        juce::jmax (0, getHeight() - 2 * outlineThickness));
}

void MultiColumnListBox::UpdateContent (bool rebuild)
{
    // While the box is not on screen the request is dropped, not kept for later.
    if (! isShowing())
        return;
    if (rebuild)
        RebuildColumns();
    for (auto* c : columns)
        c->updateContent();
}

void MultiColumnListBox::SelectRow (int row, bool dontScroll)
{
    for (auto* c : columns)
        c->deselectAllRows();
    // Cleared first, so that the early returns below, for a negative row or one past the last
    // column, leave nothing selected.
    selectedRow = -1;

    if (row < 0)
        return;

    // With 4 rows to a column, row 9 lies in column 2, whose first row is 8, and is selected there
    // as local row 1.
    const int column = rowsPerColumn > 0 ? row / rowsPerColumn : 0;
    if (column < 0 || column >= columns.size())
        return;

    columns[column]->selectRow (row - columnModels[column]->GetFirstRow(), false, true);

    if (! dontScroll && columnWidth > 0)
    {
        const int half = columnWidth / 2;
        // A column counts as in view when roughly half of it shows. With columns 150 wide, a view
        // 400 wide at x = 150 and 4 rows to a column, firstVisible is 1 and span is 2, so rows 4
        // to 15 (columns 1 to 3) need no scrolling, although column 3 is cut off at 100 pixels.
        const int firstVisible = juce::jmax (0, (viewport.getViewPositionX() + half) / columnWidth);
        const int span = (viewport.getWidth() - half) / columnWidth;
        const bool inView = rowsPerColumn * firstVisible <= row
                            && row < rowsPerColumn * (firstVisible + 1 + span);
        if (! inView)
            viewport.setViewPosition (columnWidth * column, 0);
    }

    selectedRow = row;
}

void MultiColumnListBox::SetColumnWidth (int width)
{
    columnWidth = width;
    viewport.setSingleStepSizes (width, 1);
    // The width decides whether the scroll bar is needed, and through it the rows per column, so
    // the columns are laid out afresh.
    RebuildColumns();
}

void MultiColumnListBox::DeselectAllRows()
{
    for (auto* c : columns)
        c->deselectAllRows();
    selectedRow = -1;
}

void MultiColumnListBox::DeselectOtherColumns (int row)
{
    for (int i = 0; i < columns.size(); ++i)
    {
        auto selected = columns[i]->getSelectedRow (0);
        if (selected < 0)
            continue;
        // Compared as rows of the real model, since the same local row number occurs in several
        // columns.
        if (selected + columnModels[i]->GetFirstRow() != row)
        {
            columns[i]->deselectAllRows();
            // The arrow keys start from the stored row: it must stay a
            // selected row or none.
            if (selectedRow >= columnModels[i]->GetFirstRow() && selectedRow <= columnModels[i]->GetLastRow())
                selectedRow = -1;
        }
    }
}

void MultiColumnListBox::mouseMove (const juce::MouseEvent& e)
{
    juce::ListBox* list = nullptr;
    // The event may come from a component inside a list box, or from elsewhere in the program
    // through the global listener. The walk up the parents finds the list box, and isParentOf then
    // rules out one that is not in this box.
    for (auto* c = e.eventComponent; c != nullptr; c = c->getParentComponent())
        if ((list = dynamic_cast<juce::ListBox*> (c)) != nullptr)
            break;

    int newRow = -1;
    juce::ListBox* newColumn = nullptr;
    if (list != nullptr && isParentOf (list))
    {
        auto pos = list->getLocalPoint (e.eventComponent, e.getPosition());
        int row = -1;
        if (pos.x >= 0 && pos.x < list->getWidth())
            row = list->getRowContainingPosition (pos.x, pos.y);
        if (row >= 0 && list->getModel() != nullptr && row >= list->getModel()->getNumRows())
            row = -1;
        if (row >= 0)
        {
            if (auto* limited = dynamic_cast<LimitedListModel*> (list->getModel()))
                row += limited->GetFirstRow();
            newRow = row;
            newColumn = list;
        }
        else
        {
            newColumn = list;
        }
    }

    // Both the row entered and the row left are repainted, so that a model which paints the
    // hovered row differently shows the change in each.
    if ((newRow != hoveredRow || newColumn != hoveredColumn) && newRow >= 0 && newColumn != nullptr)
    {
        int localRow = newRow;
        if (auto* limited = dynamic_cast<LimitedListModel*> (newColumn->getModel()))
            localRow -= limited->GetFirstRow();
        newColumn->repaintRow (localRow);
    }
    if (hoveredColumn != nullptr && hoveredRow >= 0 && columns.contains (hoveredColumn))
    {
        int localRow = hoveredRow;
        if (auto* limited = dynamic_cast<LimitedListModel*> (hoveredColumn->getModel()))
            localRow -= limited->GetFirstRow();
        hoveredColumn->repaintRow (localRow);
    }

    hoveredRow = newRow;
    // The column is kept only together with a row; over the empty part of a list both are unset.
    hoveredColumn = newRow >= 0 ? newColumn : nullptr;
}

void MultiColumnListBox::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The global listener also delivers wheel turns made over other components, which must not
    // scroll this box.
    if (e.originalComponent != this && ! isParentOf (e.originalComponent))
        return;
    if (wheel.deltaY == 0.0f || columnWidth <= 0)
        return;

    int x = viewport.getViewPositionX() + (wheel.deltaY > 0 ? -columnWidth : columnWidth);
    // Snaps to a column's edge: with columns 150 wide, a step right from x = 200 gives 350, which
    // rounds to 300.
    x = juce::roundToInt ((double) x / columnWidth) * columnWidth;
    viewport.setViewPosition (x, 0);
}

void MultiColumnListBox::parentHierarchyChanged()
{
    // globalListener records whether the listener is registered, so that repeated calls with the
    // same visibility neither add nor remove it twice.
    const bool showing = isShowing();
    if (showing && ! globalListener)
    {
        juce::Desktop::getInstance().addGlobalMouseListener (this);
        globalListener = true;
    }
    else if (! showing && globalListener)
    {
        juce::Desktop::getInstance().removeGlobalMouseListener (this);
        globalListener = false;
    }
}

void MultiColumnListBox::paint (juce::Graphics& g)
{
    // Colours come from the default look and feel, so a colour set on this component alone does
    // not show here.
    auto& lf = juce::LookAndFeel::getDefaultLookAndFeel();
    g.fillAll (lf.findColour (juce::ListBox::backgroundColourId));
    if (outlineThickness >= 1)
    {
        g.setColour (lf.findColour (juce::ListBox::outlineColourId));
        g.drawRect (getLocalBounds(), outlineThickness);
    }
}

bool MultiColumnListBox::keyPressed (const juce::KeyPress& key)
{
    if (! keyboardNavigation)
        return false;

    int s = selectedRow;
    const int R = juce::jmax (1, rowsPerColumn);
    const int n = GetRealRowCount();
    const int C = columns.size();
    const int before = s;

    if (key.isKeyCode (juce::KeyPress::leftKey))
    {
        // Moves one column left in the same line. From the first column the row stays as it is,
        // and the key is then reported as unused.
        if (s / R - 1 >= 0)
            s = R * (s / R - 1) + s % R;
    }
    else if (key.isKeyCode (juce::KeyPress::rightKey))
    {
        if (s / R + 1 < C)
        {
            s = R * (s / R + 1) + s % R;
            // The last column may lack that line: with 13 rows at 4 to a column, right from row 10
            // gives 14, which is held to row 12.
            if (s >= n)
                s = n - 1;
        }
    }
    else if (key.isKeyCode (juce::KeyPress::upKey))
    {
        // Up from the first row, or with none selected, wraps round to the last; down from the
        // last wraps to the first.
        s = s <= 0 ? n - 1 : s - 1;
    }
    else if (key.isKeyCode (juce::KeyPress::downKey))
    {
        s = s < n - 1 ? s + 1 : 0;
    }

    if (s == before)
        return false;

    // The callback, when set, takes the move in place of the model; otherwise moving to a row acts
    // as pressing return on it. Either one runs before SelectRow, so selectedRow still holds the
    // former row during the call.
    if (onHighlightMoved != nullptr)
        onHighlightMoved (s);
    else if (realModel != nullptr)
        realModel->returnKeyPressed (s);
    SelectRow (s, false);
    if (isShowing())
        for (auto* c : columns)
            c->updateContent();
    return true;
}

void MultiColumnListBox::resized()
{
    // Called directly, because UpdateContent does nothing while the box is hidden, and a size
    // given before it is shown must still lay out the columns.
    RebuildColumns();
    UpdateContent (false);
}
