/*
 * Stacks rows of panes in a parent component, with a draggable bar between neighbouring rows, and
 * moves panes between their rows and windows of their own. Pane events, menu choices and commands
 * change the rows' order, heights or shown flags and mostly end in UpdateLayout. Once placed, the
 * bars are the memory of the layout: UpdateLayout reads the row heights back from them, so code
 * that reorders rows must call PlaceRowBars first. A detached pane is in no row; its entry in
 * detachedRecords tells where it goes back to. Layout, detaching, saving and loading belong on the
 * message thread.
 */
#include "ui/panes/CPaneManager.h"
#include "platform/TranslationTable.h"
#include "ui/panes/CDetachedWindow.h"
#include "ui/helpers/ListenerCalls.h"
#include "services/TimeStampLogger.h"

CPaneManager::CPaneManager (juce::Component* parentComponent, const juce::String& prefix, juce::Component* owner)
    : parent (parentComponent), settingsPrefix (prefix), ownerWindow (owner)
{
}

CPaneManager::~CPaneManager()
{
    rows.clear();

    // The bars are children of the parent component, so they are taken out of it before they go.
    for (auto* bar : rowBars)
        if (auto* p = bar->getParentComponent())
            p->removeChildComponent (bar);

    rowBars.clear();
}

template <class Callback>
void CPaneManager::CallListeners (Callback&& callback)
{
    CallListenersLastFirst (listeners, std::forward<Callback> (callback));
}

void CPaneManager::SetCommandTarget (juce::ApplicationCommandTarget* target, juce::ApplicationCommandManager* manager)
{
    commandTarget = target;
    commandManager = manager;
}

void CPaneManager::AddListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void CPaneManager::RemoveListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void CPaneManager::AddRow (double heightFraction)
{
    auto* row = new CPaneManagerRow (parent, heightFraction);
    row->AddListener (this);
    rows.add (row);
}

void CPaneManager::AddPaneToRow (CBasePane* pane, int row, double widthFraction)
{
    // An index outside the rows gives null here, so a wrong row number is ignored and the pane
    // stays unplaced.
    auto* target = rows[row];
    if (target == nullptr || pane == nullptr)
        return;

    target->InsertPane (pane, widthFraction, -1);
    pane->AddListener (this);
    UpdateLayout();
}

//==============================================================================
bool CPaneManager::IsRowInLayout (const CPaneManagerRow* row) const
{
    // A row can drop out of the layout in two ways: its shown flag is cleared while another row is
    // maximized, or it has no shown pane left. Bars are paired with the rows that pass this test,
    // so every loop that walks rows and bars together must use it.
    return row != nullptr && row->IsShown() && row->GetNumShownPanes() > 0;
}

void CPaneManager::SyncRowBars()
{
    int inLayout = 0;
    for (auto* row : rows)
        if (IsRowInLayout (row))
            ++inLayout;

    // Bars sit only between rows: three rows in the layout need two bars, one row needs none, and
    // jmax keeps an empty layout at 0 instead of -1.
    const int needed = juce::jmax (0, inLayout - 1);

    while (rowBars.size() < needed)
    {
        auto* bar = new CPaneResizerBar (false);
        // The negative position marks the bar as not yet placed. UpdateLayout looks for it and
        // then shares the height out by fractions, as such a bar can't tell where a row ends.
        bar->setTopLeftPosition (-1, -1);
        bar->setSize (parent != nullptr ? parent->getWidth() : 0, CPaneResizerBar::thickness);
        bar->AddListener (this);
        bar->setVisible (true);
        if (parent != nullptr)
            parent->addAndMakeVisible (bar);
        rowBars.add (bar);
    }

    while (rowBars.size() > needed)
    {
        auto* bar = rowBars.getLast();
        bar->RemoveListener (this);
        if (auto* p = bar->getParentComponent())
            p->removeChildComponent (bar);
        rowBars.removeLast();
    }
}

void CPaneManager::UpdateLayout()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (parent == nullptr)
        return;

    // A parent without area has nothing to share out. Bars placed now would
    // sit at zero, and every later layout goes by the bars: the panes would
    // keep their minimum sizes and the last pane and row would take the rest.
    // Until the parent has a size the bars wait, so that the first layout at
    // a real size goes by the fractions.
    if (parent->getWidth() <= 0 || parent->getHeight() <= 0)
        return;

    SyncRowBars();

    bool freshBar = false;
    for (auto* bar : rowBars)
        if (bar->getY() < 0)
            freshBar = true;

    // One unplaced bar is enough to lay out all rows by their height fractions, which also moves
    // the bars that already had a position. Otherwise the bars decide, and heights the user has
    // dragged are kept.
    if (freshBar)
        LayoutRows (false);
    else
        LayoutRowsFromBars();

    for (auto* row : rows)
    {
        row->Layout();

        // Bars share the parent with the panes, so they are raised after the rows are laid out; a
        // pane lying over a bar would take its mouse clicks. The false keeps the keyboard focus
        // where it is.
        for (int i = 0; i < row->GetNumPaneBars(); ++i)
            row->GetPaneBar (i)->toFront (false);
    }

    for (auto* bar : rowBars)
        bar->toFront (false);
}

// Shares the parent's height, less the bars, among the rows in the layout, in proportion to their
// fractions or, with useCurrentHeights, to the heights they have now. The bars are placed too, so
// a later UpdateLayout finds the same heights in them.
void CPaneManager::LayoutRows (bool useCurrentHeights)
{
    if (parent == nullptr || rows.isEmpty())
        return;

    if (rows.size() == 1)
    {
        rows.getUnchecked (0)->SetYAndHeight (0, parent->getHeight());
        return;
    }

    SyncRowBars();

    int barHeights = 0;
    for (auto* bar : rowBars)
        barHeights += bar->getHeight();

    const double available = (double) (parent->getHeight() - barHeights);
    double sum = 0.0;

    for (auto* row : rows)
        if (IsRowInLayout (row))
            sum += useCurrentHeights ? (double) row->GetHeight() : row->GetHeightFraction();

    // Covers a layout with no rows in it as well as shares that are all zero, and so keeps the
    // division below from dividing by zero.
    if (sum <= 0.0)
        return;

    // The shares need not add up to 1. With a parent 605 high, one bar of 5 and fractions 0.25 and
    // 0.5, 600 is available, the sum is 0.75 and the scale 800: the rows get 200 and 400, and the
    // second starts at 205.
    const double scale = available / sum;
    int y = 0;
    int k = 0;

    for (auto* row : rows)
    {
        if (! IsRowInLayout (row))
            continue;

        const double share = useCurrentHeights ? (double) row->GetHeight() : row->GetHeightFraction();
        const int height = (int) (scale * share);
        row->SetYAndHeight (y, height);
        y += height;

        // The index runs past the bars at the last row, where the array gives null, so nothing is
        // placed below it.
        if (auto* bar = rowBars[k++])
        {
            bar->setBounds (0, y, parent->getWidth(), bar->getHeight());
            y += bar->getHeight();
        }
    }
}

// Derives each row's height from the bar beneath it, going down from the top. Each bar is then put
// back exactly under its row, so a bar dragged too far returns to the nearest allowed place.
void CPaneManager::LayoutRowsFromBars()
{
    if (parent == nullptr)
        return;

    juce::Array<CPaneManagerRow*> inLayout;
    for (auto* row : rows)
        if (IsRowInLayout (row))
            inLayout.add (row);

    int y = 0;

    for (int k = 0; k < inLayout.size(); ++k)
    {
        auto* row = inLayout.getUnchecked (k);
        row->SetY (y);

        auto* bar = rowBars[k];
        if (bar == nullptr)
        {
            // The last row in the layout has no bar and takes whatever is left down to the
            // parent's bottom edge. A single row therefore fills the parent.
            row->SetHeight (parent->getHeight() - y);
            break;
        }

        const int position = bar->IsDragging() ? bar->GetDragPosition() : bar->getY();
        int height = juce::jmax (row->GetMinimumHeight(), position - y);
        const int current = row->GetHeight();

        // A growing row takes its space from the next one, which must keep its minimum. Say a row
        // of 200 is dragged to 280 above a row of 300 with minimum 250: 300 + 200 - 280 is 220,
        // too little, so the height becomes 200 + 300 - 250 = 250 and the next row keeps 250.
        if (height > current && k + 1 < inLayout.size())
        {
            auto* next = inLayout.getUnchecked (k + 1);
            const int nextHeight = next->GetHeight();
            const int nextMinimum = next->GetMinimumHeight();

            if (nextHeight + current - height < nextMinimum)
                height = current + nextHeight - nextMinimum;
        }

        row->SetHeight (height);
        bar->setBounds (0, row->GetY() + row->GetHeight(), parent->getWidth(), bar->getHeight());
        y = bar->getBottom();
    }
}

// Moves the bars to fit the rows' present order and heights, the reverse of LayoutRowsFromBars. If
// rows of 100 and 300 are swapped, the bar must go from 100 to 300; left at 100, it would squeeze
// the row that is now first. When a row has just left the layout, the surplus bar lands under the
// last row, and SyncRowBars removes that one.
void CPaneManager::PlaceRowBars()
{
    int y = 0;
    int k = 0;

    for (auto* row : rows)
    {
        if (! IsRowInLayout (row))
            continue;

        row->SetY (y);
        y += row->GetHeight();

        if (auto* bar = rowBars[k++])
        {
            bar->setTopLeftPosition (0, y);
            y += bar->getHeight();
        }
    }
}

//==============================================================================
CPaneManagerRow* CPaneManager::FindRowOf (const CBasePane* pane) const
{
    for (auto* row : rows)
        if (row->ContainsPane (pane))
            return row;

    return nullptr;
}

bool CPaneManager::FindPane (const CBasePane* pane, int& row, int& column) const
{
    // Both results are set before the search, so a caller gets -1 for row and column when the pane
    // is in no row, as with a detached one.
    row = -1;
    column = -1;

    for (int r = 0; r < rows.size(); ++r)
    {
        const int c = rows.getUnchecked (r)->IndexOfPane (pane);
        if (c >= 0)
        {
            row = r;
            column = c;
            return true;
        }
    }

    return false;
}

int CPaneManager::CountPanes() const
{
    int count = 0;
    for (auto* row : rows)
        count += row->GetNumShownPanes();
    return count;
}

int CPaneManager::GetMinimumWidth() const
{
    int result = 0;
    for (auto* row : rows)
        result = juce::jmax (result, row->GetMinimumWidth());
    return result;
}

// Rows hidden by a maximize count too, because only shown panes are asked for, so the minimum
// leaves room for them to come back. Rows with minimums 100 and 150 and a bar of 5 give 255.
int CPaneManager::GetMinimumHeight() const
{
    int sum = 0, count = 0;
    for (auto* row : rows)
    {
        if (row->GetNumShownPanes() > 0)
        {
            sum += row->GetMinimumHeight();
            ++count;
        }
    }
    return sum + CPaneResizerBar::thickness * juce::jmax (0, count - 1);
}

int CPaneManager::CountRowsWithShownPanes() const
{
    int count = 0;
    for (auto* row : rows)
        if (row->GetNumShownPanes() > 0)
            ++count;
    return count;
}

int CPaneManager::SumOfMinimumHeightsOfRowsWithShownPanes() const
{
    int sum = 0;
    for (auto* row : rows)
        if (row->GetNumShownPanes() > 0)
            sum += row->GetMinimumHeight();
    return sum;
}

// The answer is the same for every row: there must be a second row with shown panes to bring back,
// and the minimum heights of all such rows plus the bars between them must fit the parent.
bool CPaneManager::CanRestoreRowOf (int) const
{
    if (parent == nullptr)
        return false;

    const int count = CountRowsWithShownPanes();
    return count >= 2
        && SumOfMinimumHeightsOfRowsWithShownPanes() + CPaneResizerBar::thickness * (count - 1) <= parent->getHeight();
}

bool CPaneManager::IsRowMaximized (int row) const
{
    auto* r = rows[row];
    // Judged by height alone, so a row that is the only one in the layout also counts as
    // maximized; CanRestoreRow therefore asks for a second row as well.
    return r != nullptr && parent != nullptr && r->IsShown() && r->GetHeight() == parent->getHeight();
}

bool CPaneManager::CanRestoreRow (int row) const
{
    return IsRowMaximized (row) && CanRestoreRowOf (row);
}

void CPaneManager::ShowOtherRows (const CPaneManagerRow* row, bool shown)
{
    for (auto* other : rows)
        if (other != row)
            other->SetShown (shown);
}

// Expects a parent, which the callers check. The old height is stored before SetHeight replaces
// it. With the other rows hidden only one remains in the layout, so UpdateLayout drops the bars
// and gives that row everything.
void CPaneManager::FillParentWithRow (CPaneManagerRow* row)
{
    row->SetHeightBeforeMaximize (row->GetHeight());
    ShowOtherRows (row, false);
    row->SetHeight (parent->getHeight());
    UpdateLayout();
}

void CPaneManager::GiveBackRowHeight (CPaneManagerRow* row)
{
    ShowOtherRows (row, true);
    row->SetHeight (juce::jmax (row->GetMinimumHeight(), row->GetHeightBeforeMaximize()));
    // The bars were dropped while the row filled the parent, so this creates new, unplaced ones
    // and shares the height out by the rows' fractions.
    UpdateLayout();
}

void CPaneManager::MaximizeRow (int row)
{
    auto* target = rows[row];
    if (target == nullptr || parent == nullptr)
        return;

    FillParentWithRow (target);
    CallListeners ([] (Listener& l) { l.PanesMaximized(); });
}

void CPaneManager::RestoreRow (int row)
{
    auto* target = rows[row];
    if (target == nullptr || ! CanRestoreRow (row))
        return;

    GiveBackRowHeight (target);
    CallListeners ([] (Listener& l) { l.PanesRestored(); });
}

void CPaneManager::MoveRowUp (int row)
{
    if (rows[row] == nullptr)
        return;

    // Looks past rows that are not in the layout, since swapping with one of those would change
    // nothing on screen. The row takes the found row's index, and those between move down by one.
    for (int j = row - 1; j >= 0; --j)
    {
        if (IsRowInLayout (rows.getUnchecked (j)))
        {
            rows.move (row, j);
            PlaceRowBars();
            UpdateLayout();
            if (parent != nullptr)
                parent->repaint();
            return;
        }
    }
}

void CPaneManager::MoveRowDown (int row)
{
    if (rows[row] == nullptr)
        return;

    for (int j = row + 1; j < rows.size(); ++j)
    {
        if (IsRowInLayout (rows.getUnchecked (j)))
        {
            rows.move (row, j);
            PlaceRowBars();
            UpdateLayout();
            if (parent != nullptr)
                parent->repaint();
            return;
        }
    }
}

int CPaneManager::CountShownRowsAbove (int row) const
{
    int count = 0;
    for (int j = 0; j < juce::jmin (row, rows.size()); ++j)
        if (IsRowInLayout (rows.getUnchecked (j)))
            ++count;
    return count;
}

int CPaneManager::CountShownRowsBelow (int row) const
{
    if (row < 0)
        return 0;

    int count = 0;
    for (int j = row + 1; j < rows.size(); ++j)
        if (IsRowInLayout (rows.getUnchecked (j)))
            ++count;
    return count;
}

bool CPaneManager::HasMaximizedPane() const
{
    for (auto* row : rows)
        if (row->HasMaximizedPane())
            return true;

    return false;
}

void CPaneManager::LogAllPanes() const
{
    for (auto* row : rows)
        row->LogPanes();
}

//==============================================================================
void CPaneManager::MaximizePane (CBasePane* pane)
{
    auto* row = FindRowOf (pane);
    if (row == nullptr || parent == nullptr)
        return;

    // The state is set before the row is laid out, and the title bar's buttons are placed last,
    // when both state and size are final.
    pane->SetState (CBasePane::stateMaximized);
    row->Layout();
    FillParentWithRow (row);
    pane->GetTitleBar().LayoutButtons();
    CallListeners ([] (Listener& l) { l.PanesMaximized(); });
}

void CPaneManager::RestorePane (CBasePane* pane)
{
    auto* row = FindRowOf (pane);
    if (row == nullptr)
        return;

    const int index = rows.indexOf (row);

    // The height is given back only if this row fills the parent and the other rows fit beside it.
    // The panes in the row are shown again in either case.
    if (IsRowMaximized (index) && CanRestoreRowOf (index))
        GiveBackRowHeight (row);

    row->ShowAllPanes (pane);
    pane->GetTitleBar().LayoutButtons();
    CallListeners ([] (Listener& l) { l.PanesRestored(); });
}

void CPaneManager::ClosePane (CBasePane* pane)
{
    auto* row = FindRowOf (pane);
    if (row == nullptr)
        return;

    // Another row hidden means a maximize is in effect in this row.
    bool othersHidden = false;
    for (auto* other : rows)
        if (other != row && ! other->IsShown() && other->GetNumShownPanes() > 0)
            othersHidden = true;

    // Both facts are taken before anything changes: showing the other rows just below would clear
    // othersHidden, and the code after HidePane still needs to know that a maximize was in effect.
    const bool rowMaximized = IsRowMaximized (rows.indexOf (row));

    // Closing the maximized pane of a row gives the hidden rows back whether
    // or not the row held other panes, and shows those panes again.
    if (rowMaximized && othersHidden)
        ShowOtherRows (row, true);

    row->HidePane (pane);

    if (rowMaximized && othersHidden)
    {
        // Panes that were hidden beside the maximized one come back now, unless the row still
        // holds another maximized pane.
        if (row->GetNumShownPanes() > 0 && ! row->HasMaximizedPane())
            row->ShowAllPanes (nullptr);

        UpdateLayout();
    }

    CallListeners ([] (Listener& l) { l.PaneVisibilityChanged(); });
}

void CPaneManager::TogglePaneVisibility (CBasePane* pane)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (pane == nullptr)
        return;

    if (pane->IsDetached() && pane->GetDetachedWindow() != nullptr)
    {
        pane->ToggleWindowVisibility();
        return;
    }

    for (auto* row : rows)
    {
        // The count from before the toggle shows whether the row enters the layout. Going from 0
        // to 1 shown panes calls for a new bar and thus UpdateLayout, going to 0 is handled by
        // RowBecameEmpty, and from 1 to 2 the set of rows stays the same.
        const int before = row->IsShown() ? row->GetNumShownPanes() : 0;

        if (! row->TogglePane (pane))
            continue;

        if (! row->IsShown() || row->GetNumShownPanes() == 0)
            RowBecameEmpty (row);
        else if (before == 0)
            UpdateLayout();

        return;
    }
}

void CPaneManager::RestoreMaximizedPanes()
{
    for (auto* row : rows)
        if (auto* pane = row->FindMaximizedPane())
            pane->RestoreFromMaximized();

    for (auto* row : rows)
        row->LogPanes();
}

//==============================================================================
void CPaneManager::PaneStateChanged (CBasePane* pane, int change)
{
    auto* row = FindRowOf (pane);

    // These codes name a requested change and are not the title bar's state values, where 1 means
    // collapsed and 2 maximized. Any other code only has the row laid out again.
    switch (change)
    {
        case 1: MaximizePane (pane); break;
        case 2: RestorePane (pane); break;
        case 3: ClosePane (pane); break;
        default: break;
    }

    if (row != nullptr)
        row->Layout();
}

void CPaneManager::PaneTitleBarDragged (CBasePane* pane, int dx, int, bool finished)
{
    if (auto* row = FindRowOf (pane))
    {
        // The first call of a drag finds no start position, records one and tells the row that a
        // drag begins; later calls only pass the offset on. Resetting both values on the last
        // call, even if the pane is in no row, makes the next drag start afresh.
        if (dragStartX == noDrag || dragStartY == noDrag)
        {
            dragStartX = pane->getX();
            dragStartY = pane->getY();
            row->BeginPaneDrag (pane);
        }

        row->DragPane (pane, finished, dx);
    }

    if (finished)
    {
        dragStartX = noDrag;
        dragStartY = noDrag;
    }
}

// Leaves result untouched when the pane is in no row or there is no parent, so the caller must set
// it beforehand, as BuildPaneMenu does. True means the pane is alone in a row of full height,
// where maximizing would gain nothing.
void CPaneManager::QueryPaneFillsParentHeight (CBasePane* pane, bool& result)
{
    auto* row = FindRowOf (pane);
    if (row == nullptr || parent == nullptr)
        return;

    result = pane->isVisible() && row->IsShown() && row->GetHeight() == parent->getHeight()
          && row->GetNumShownPanes() <= 1;
}

juce::PopupMenu CPaneManager::BuildPaneMenu (CBasePane* pane)
{
    juce::PopupMenu menu;
    auto* row = FindRowOf (pane);
    if (row == nullptr)
        return menu;

    const int rowIndex = rows.indexOf (row);
    const int state = pane->GetState();
    bool fillsParent = false;
    QueryPaneFillsParentHeight (pane, fillsParent);

    // CountPanes counts shown panes in the rows only, so asking for two keeps at least one in the
    // main window after the detach.
    if (pane->CanDetach() && CountPanes() >= 2)
        menu.addItem (menuDetach, Translate ("popup.pane.detach"));
    if (state == CBasePane::stateMaximized)
        menu.addItem (menuRestore, Translate ("popup.pane.restore"));
    if (state != CBasePane::stateMaximized)
        menu.addItem (menuHide, Translate ("popup.pane.hide"));
    if (state == CBasePane::stateNormal && ! fillsParent)
        menu.addItem (menuMaximize, Translate ("popup.pane.maximize"));
    if (CountShownRowsAbove (rowIndex) > 0)
        menu.addItem (menuMoveRowUp, Translate ("popup.pane.move row up"));
    if (CountShownRowsBelow (rowIndex) > 0)
        menu.addItem (menuMoveRowDown, Translate ("popup.pane.move row down"));
    if (row->CountShownPanesLeftOf (pane) > 0)
        menu.addItem (menuMoveLeft, Translate ("popup.pane.move left"));
    if (row->CountShownPanesRightOf (pane) > 0)
        menu.addItem (menuMoveRight, Translate ("popup.pane.move right"));

    return menu;
}

void CPaneManager::PaneMenuRequested (CBasePane* pane)
{
    auto menu = BuildPaneMenu (pane);
    if (menu.getNumItems() == 0)
        return;

   #if JUCE_MODAL_LOOPS_PERMITTED
    PerformPaneMenuItem (pane, menu.show());
   #else
    juce::Component::SafePointer<CBasePane> safePane (pane);
    // The menu returns at once here and the pane may be deleted before a choice is made, so it is
    // held by a safe pointer and tested first. A dismissed menu gives 0, which no item uses.
    menu.showMenuAsync ({}, [this, safePane] (int id) { if (safePane != nullptr) PerformPaneMenuItem (safePane, id); });
   #endif
}

void CPaneManager::PerformPaneMenuItem (CBasePane* pane, int itemId)
{
    // The row is looked up again rather than taken from the time the menu was built, as the pane
    // may have left its row while the menu was open.
    auto* row = FindRowOf (pane);
    if (row == nullptr)
        return;

    switch (itemId)
    {
        case menuHide:
            row->TogglePane (pane);
            CallListeners ([] (Listener& l) { l.PaneVisibilityChanged(); });
            break;

        case menuDetach:
            if (pane->CanDetach())
                DetachPane (pane, false);
            break;

        case menuMaximize: MaximizePane (pane); break;
        case menuRestore:  RestorePane (pane); break;
        case menuMoveRowUp:   MoveRowUp (rows.indexOf (row)); break;
        case menuMoveRowDown: MoveRowDown (rows.indexOf (row)); break;

        case menuMoveLeft:
            row->MovePaneLeft (pane);
            // The same order as for rows: the panes are placed in their new sequence first, and
            // only then is the row laid out.
            row->PlacePanesLeftToRight();
            row->Layout();
            break;

        case menuMoveRight:
            row->MovePaneRight (pane);
            row->PlacePanesLeftToRight();
            row->Layout();
            break;

        default:
            break;
    }
}

//==============================================================================
void CPaneManager::ResizerBarMoved (CPaneResizerBar* bar)
{
    if (rowBars.contains (bar))
        LayoutRowsFromBars();
}

void CPaneManager::RowBecameEmpty (CPaneManagerRow*)
{
    UpdateLayout();
    // Without this the heights would still follow the old bars. By fractions all remaining rows
    // gain: if the middle one of 0.25, 0.25 and 0.5 empties, the first gets a third and the last
    // two thirds.
    LayoutRows (false);
}

void CPaneManager::RestoreDetachedPane (CBasePane* pane)
{
    DetachPane (pane, true);
}

void CPaneManager::PaneWindowMinimised (CBasePane* pane, bool minimised)
{
    CallListeners ([&] (Listener& l) { l.DetachedPaneMinimised (pane, minimised); });
}

//==============================================================================
bool CPaneManager::DetachPane (CBasePane* pane, bool restoring)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (pane == nullptr)
    {
        LogLine ("detach pane error, pane null");
        return false;
    }

    TDetachedPaneRecord record;

    if (restoring)
    {
        record = pane->GetDetachedRecord();
        record.pane = pane;

        if (! record.IsValidForRestore())
        {
            LogLine ("Restore detached pane error: row " + juce::String (record.row) + ", col " + juce::String (record.column)
                     + ", w " + juce::String (record.width) + ", w% " + juce::String (record.widthFraction));
            return false;
        }
    }
    else
    {
        int row = -1, column = -1;
        if (! FindPane (pane, row, column))
            return false;

        // Place, width and fraction must be read while the pane is still in its row, before
        // RemovePane below. A fraction that is not positive is replaced by 0.25, so the pane has a
        // usable width when it docks.
        const double fraction = rows.getUnchecked (row)->GetPaneFraction (pane);
        record.pane = pane;
        record.row = row;
        record.column = column;
        record.width = pane->getWidth();
        record.widthFraction = fraction > 0.0 ? fraction : 0.25;
        record.bHidden = false;
        // Keeps the window state of an earlier detach, so the window opens again where it last
        // was.
        record.windowState = pane->GetDetachedRecord().windowState;
    }

    detachedRecords.add (record);

    if (auto* row = rows[record.row])
        row->RemovePane (pane);

    if (! restoring)
    {
        // The row may have lost its last pane, so the bars are first fitted to the rows that
        // remain. A restoring call skips this step and leaves the row heights alone.
        PlaceRowBars();
        UpdateLayout();
    }

    if (parent != nullptr)
        parent->repaint();

    CreateDetachedWindow (pane, ownerWindow, record, commandManager, commandTarget);

    if (restoring)
        LogLine ("restoring detached pane successful");

    CallListeners ([pane] (Listener& l) { l.PaneDetached (pane); });
    return true;
}

void CPaneManager::PaneWindowCloseRequested (CBasePane* pane)
{
    int index = -1;
    for (int i = 0; i < detachedRecords.size(); ++i)
    {
        if (detachedRecords.getReference (i).pane == pane)
        {
            index = i;
            break;
        }
    }

    // A pane without a record is not detached by this manager, and the request is ignored.
    if (index < 0 || pane == nullptr)
        return;

    // A copy, because listeners are called and a row is changed before its values are used.
    const auto record = detachedRecords[index];

    if (pane->isOnDesktop())
        pane->removeFromDesktop();

    pane->SetDetached (false);

    // The window lets go of the pane so that the listener can take it back.
    if (auto* window = pane->GetDetachedWindow())
        window->clearContentComponent();

    CallListeners ([pane] (Listener& l) { l.PaneDocked (pane); });

    // A row that no longer exists docks the pane into the last row rather
    // than leaving it in none, where no command could reach it again.
    if (! rows.isEmpty())
    {
        // With two rows, a saved row of 3 becomes 1.
        const int row = juce::jlimit (0, rows.size() - 1, record.row);
        rows.getUnchecked (row)->InsertPane (pane, record.widthFraction, record.column);
    }

    UpdateLayout();
    pane->resized();
    // Removed last, so the pane is still found as detached while the listeners and the layout run.
    detachedRecords.remove (index);
}

void CPaneManager::BringDetachedWindowsToFront (bool mainWindowActive)
{
    if (! mainWindowActive)
        return;

    for (auto& record : detachedRecords)
    {
        auto* pane = record.pane;
        if (pane == nullptr)
            continue;

        auto* window = pane->GetDetachedWindow();
        if (window == nullptr || pane->IsWindowHidden() || window->isMinimised())
            continue;

        // Raised without taking the keyboard focus, so the main window that has just become active
        // keeps it.
        window->toFront (false);
    }
}

//==============================================================================
bool CPaneManager::HoldsPaneNamed (const juce::String& name) const
{
    for (auto* row : rows)
    {
        for (int i = 0; i < row->GetNumShownPanes(); ++i)
            if (row->GetShownPane (i)->GetPaneName() == name)
                return true;

        for (int i = 0; i < row->GetNumHiddenPanes(); ++i)
            if (row->GetHiddenPane (i)->GetPaneName() == name)
                return true;
    }

    for (auto& record : detachedRecords)
        if (record.pane != nullptr && record.pane->GetPaneName() == name)
            return true;

    return false;
}

// Checks both ways: each saved name must belong to a present row or pane, and each present row and
// each pane in a row must have its key. Keys with another prefix or without the pane part are
// passed over.
bool CPaneManager::SavedLayoutMatches (juce::PropertiesFile& file) const
{
    const auto start = settingsPrefix + ".";
    const auto& keys = file.getAllProperties().getAllKeys();

    for (auto& key : keys)
    {
        if (! key.startsWith (start))
            continue;

        const auto rest = key.substring (start.length());
        // With the prefix "main", the key "main.0.pane.row.height" leaves "0.pane.row.height", so
        // split is 1 and the name "0", a row index. For "main.list.pane.width" the name is "list",
        // which must be a pane held in a row or detached.
        const int split = rest.indexOf (".pane.");
        if (split <= 0)
            continue;

        const auto name = rest.substring (0, split);

        if (rest.substring (split) == ".pane.row.height")
        {
            if (! name.containsOnly ("0123456789") || name.getIntValue() >= rows.size())
                return false;
            continue;
        }

        if (! HoldsPaneNamed (name))
            return false;
    }

    for (int i = 0; i < rows.size(); ++i)
        if (! file.containsKey (start + juce::String (i) + ".pane.row.height"))
            return false;

    for (auto* row : rows)
    {
        for (int i = 0; i < row->GetNumShownPanes(); ++i)
            if (! file.containsKey (start + row->GetShownPane (i)->GetPaneName() + ".pane.width"))
                return false;

        for (int i = 0; i < row->GetNumHiddenPanes(); ++i)
            if (! file.containsKey (start + row->GetHiddenPane (i)->GetPaneName() + ".pane.width"))
                return false;
    }

    return true;
}

void CPaneManager::SaveLayout (juce::PropertiesFile& file)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (parent == nullptr)
        return;

    // LoadLayout compares these two with the parent's size and applies the row heights only if
    // both are equal.
    file.setValue ("prev paneManager width", parent->getWidth());
    file.setValue ("prev paneManager height", parent->getHeight());

    for (int i = 0; i < rows.size(); ++i)
    {
        auto* row = rows.getUnchecked (i);
        file.setValue (settingsPrefix + "." + juce::String (i) + ".pane.row.height", row->GetHeight());
        row->SaveVisibility (file, settingsPrefix);
    }

    // Detached panes are in no row, so the loop above doesn't reach them and they save their own
    // state here.
    for (auto& record : detachedRecords)
        if (record.pane != nullptr)
            record.pane->SaveState (file, settingsPrefix);
}

void CPaneManager::LoadLayout (juce::PropertiesFile& file)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (parent == nullptr)
    {
        LogLine ("pane manager restore error, parent component null");
        return;
    }

    const int savedWidth = file.getIntValue ("prev paneManager width", 0);
    const int savedHeight = file.getIntValue ("prev paneManager height", 0);

    // A missing size reads as 0 and fails this test, so a first run keeps the layout as built, as
    // does a parent of another size.
    if (savedWidth > 0 && savedHeight > 0 && savedWidth == parent->getWidth() && savedHeight == parent->getHeight())
    {
        // A layout written for other rows or panes (an older or newer build,
        // or a damaged file) would put panes in the wrong places or lose
        // them: the layout as built stays.
        if (! SavedLayoutMatches (file))
        {
            LogLine ("pane layout restore skipped: the saved layout names rows or panes that do not exist");
            return;
        }

        for (int i = 0; i < rows.size(); ++i)
        {
            auto* row = rows.getUnchecked (i);
            const int height = file.getIntValue (settingsPrefix + "." + juce::String (i) + ".pane.row.height", 0);

            // The layout was saved for this parent: a row taller than it is
            // no saved layout, and would overflow the rows' arithmetic.
            if (height >= row->GetMinimumHeight() && height <= parent->getHeight())
            {
                row->SetHeight (height);
                row->LoadVisibility (file, settingsPrefix);
            }
        }

        // Scales the loaded heights to the space there is and places the bars, so that later
        // layouts, which go by the bars, keep these heights instead of returning to the fractions.
        LayoutRows (true);

        // A layout saved while a pane was maximized comes back maximized: the
        // other rows hidden and its row at the full height, so that its
        // restore button brings the rows back.
        for (auto* row : rows)
        {
            for (int i = 0; i < row->GetNumShownPanes(); ++i)
            {
                auto* pane = row->GetShownPane (i);
                if (pane->GetState() == CBasePane::stateMaximized && row->IsShown())
                {
                    MaximizePane (pane);
                    // Stops at the first maximized pane, since its row now fills the parent and
                    // the other rows are hidden.
                    return;
                }
            }
        }
        return;
    }

    LogLine ("PaneManager initialization mismatch: prevWidth " + juce::String (savedWidth)
             + ", prevHeight " + juce::String (savedHeight)
             + " compW " + juce::String (parent->getWidth())
             + ", compH " + juce::String (parent->getHeight()));
}
