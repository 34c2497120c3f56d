/*
 * Lays out one horizontal row of panes and the resizer bars between them, working directly on
 * components that sit in a shared parent. Panes live in one of two lists, shown and hidden, and
 * hiding or toggling moves an entry between them together with the slot it should return to. Bars
 * belong to gaps, not to panes: bar i stands after shown pane i, so reordering the list leaves the
 * bars where they are by index. Once placed, the bars hold the layout, because a normal pass reads
 * pane widths from bar positions, while a pass that had to add or remove bars shares the width by
 * stored fractions instead. Methods that merely change the list order or membership leave it to
 * the caller to lay the row out afterwards.
 */
#include "ui/panes/CPaneManagerRow.h"
#include "ui/panes/CBasePane.h"
#include "ui/helpers/ListenerCalls.h"
#include "services/TimeStampLogger.h"

CPaneManagerRow::CPaneManagerRow (juce::Component* parentComponent, double fraction)
    : parent (parentComponent), heightFraction (fraction)
{
}

// Bars are unhooked from this listener and from the parent before they are destroyed. Clearing the
// two lists deletes the entries, while the panes they point to live on.
CPaneManagerRow::~CPaneManagerRow()
{
    for (auto* bar : paneBars)
    {
        bar->RemoveListener (this);
        if (auto* p = bar->getParentComponent())
            p->removeChildComponent (bar);
    }

    paneBars.clear();
    shownPanes.clear();
    hiddenPanes.clear();
}

void CPaneManagerRow::AddListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void CPaneManagerRow::RemoveListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

// The array's index operator gives null for an index out of range, so this does too.
CBasePane* CPaneManagerRow::GetShownPane (int index) const
{
    auto* entry = shownPanes[index];
    return entry != nullptr ? entry->pane : nullptr;
}

CBasePane* CPaneManagerRow::GetHiddenPane (int index) const
{
    auto* entry = hiddenPanes[index];
    return entry != nullptr ? entry->pane : nullptr;
}

//==============================================================================
void CPaneManagerRow::InsertPane (CBasePane* pane, double widthFraction, int index)
{
    // A pane may have one entry per row, whether shown or hidden; a second insert would let the
    // two lists disagree about it.
    if (pane == nullptr || ContainsPane (pane) || HoldsHiddenPane (pane))
        return;

    auto* entry = new TPaneRowEntry();
    entry->pane = pane;
    entry->widthFraction = widthFraction;

    // A negative index, or one at or past the end, appends. Nothing is laid out here, so the bar
    // count lags behind until the next layout.
    if (index < 0 || index >= shownPanes.size())
        shownPanes.add (entry);
    else
        shownPanes.insert (index, entry);

    UpdateTitleBarButtons();
}

// Looks among the shown panes, so a hidden pane stays in the row. The entry is deleted along with
// its width fraction; the pane itself keeps its visibility and bounds.
void CPaneManagerRow::RemovePane (CBasePane* pane)
{
    const int index = IndexOfPane (pane);
    if (index < 0)
        return;

    shownPanes.remove (index);
    UpdateTitleBarButtons();
}

// Shown means being in the shown list, not being visible on screen: a pane hidden behind a
// maximized neighbour, or in a row that is switched off, still counts.
bool CPaneManagerRow::ContainsPane (const CBasePane* pane) const
{
    return IndexOfPane (pane) >= 0;
}

int CPaneManagerRow::IndexOfPane (const CBasePane* pane) const
{
    if (pane == nullptr)
        return -1;

    for (int i = 0; i < shownPanes.size(); ++i)
        if (shownPanes.getUnchecked (i)->pane == pane)
            return i;

    return -1;
}

bool CPaneManagerRow::HoldsHiddenPane (const CBasePane* pane) const
{
    for (auto* entry : hiddenPanes)
        if (entry->pane == pane)
            return true;

    return false;
}

// The tallest minimum decides, since the panes of a row share one height. An empty row gives 0.
int CPaneManagerRow::GetMinimumHeight() const
{
    int result = 0;
    for (auto* entry : shownPanes)
        result = juce::jmax (result, entry->pane->GetMinimumHeight());
    return result;
}

// Minimum widths add up, plus one bar for each gap: three panes of 100 need 300 and two bar
// thicknesses. The clamp keeps an empty row from subtracting a bar.
int CPaneManagerRow::GetMinimumWidth() const
{
    int result = 0;
    for (auto* entry : shownPanes)
        result += entry->pane->GetMinimumWidth();
    return result + CPaneResizerBar::thickness * juce::jmax (0, shownPanes.size() - 1);
}

//==============================================================================
bool CPaneManagerRow::SyncResizerBars()
{
    bool changed = false;
    const int needed = juce::jmax (0, shownPanes.size() - 1);

    while (paneBars.size() < needed)
    {
        auto* bar = new CPaneResizerBar (true);
        // Placeholder position until a layout places the bar. Reading it as a real edge would
        // squeeze the pane on its left to its minimum width.
        bar->setTopLeftPosition (-1, -1);
        bar->setSize (CPaneResizerBar::thickness, height);
        bar->AddListener (this);
        bar->setVisible (true);
        if (parent != nullptr)
            parent->addAndMakeVisible (bar);
        paneBars.add (bar);
        changed = true;
    }

    while (paneBars.size() > needed)
    {
        auto* bar = paneBars.getLast();
        bar->RemoveListener (this);
        if (auto* p = bar->getParentComponent())
            p->removeChildComponent (bar);
        paneBars.removeLast();
        changed = true;
    }

    return changed;
}

void CPaneManagerRow::PlaceBar (int barIndex, int x)
{
    if (auto* bar = paneBars[barIndex])
        bar->setBounds (x, y, CPaneResizerBar::thickness, height);
}

// Gives the first maximized pane the parent's full width and hides its neighbours and the bars.
// Its y and height stay as they are, since SetY and SetHeight govern those. Returns false, with
// nothing touched, when no pane is maximized.
bool CPaneManagerRow::FillWithMaximizedPane()
{
    CBasePane* maximized = nullptr;

    for (auto* entry : shownPanes)
    {
        if (entry->pane->GetState() == CBasePane::stateMaximized)
        {
            maximized = entry->pane;
            break;
        }
    }

    if (maximized == nullptr)
        return false;

    maximized->setBounds (0, maximized->getY(), parent->getWidth(), maximized->getHeight());

    for (auto* entry : shownPanes)
        if (entry->pane != maximized)
            entry->pane->setVisible (false);

    for (auto* bar : paneBars)
        bar->setVisible (false);

    return true;
}

// Decides which bar sets the right edge of pane i. Normally that is bar i, but collapsed panes
// have a fixed width, so dragging a bar beyond them must resize the nearest open pane on each
// side. With pane 1 collapsed between open panes 0 and 2, dragging bar 1 gives pane 0 the target
// bar 1, next pane 2 and an extra width of one collapsed strip (2 - 0 - 1).
void CPaneManagerRow::FindResizeTarget (int i, int& bar, int& extraWidth, int& nextPane) const
{
    bar = i;
    extraWidth = 0;
    nextPane = i + 1 < shownPanes.size() ? i + 1 : -1;

    for (int j = i; j < paneBars.size(); ++j)
    {
        if (! paneBars.getUnchecked (j)->IsDragging())
            continue;

        // Walk left from the dragged bar over collapsed panes. It may end at -1, which matches no
        // pane and leaves the defaults standing.
        int left = j;
        while (left >= 0 && shownPanes.getUnchecked (left)->pane->GetState() == CBasePane::stateCollapsed)
            --left;

        if (left == i)
        {
            int right = j + 1;
            while (right < shownPanes.size()
                   && shownPanes.getUnchecked (right)->pane->GetState() == CBasePane::stateCollapsed)
                ++right;

            bar = j;
            nextPane = right < shownPanes.size() ? right : -1;
            extraWidth = nextPane >= 0 ? CPaneManagerRow::collapsedWidth * (nextPane - i - 1) : 0;
        }

        // The first dragged bar at or after pane i settles the matter, even if it belongs to
        // another pane.
        return;
    }
}

// Places the panes from left to right, taking each open pane's right edge from its target bar.
// Collapsed panes get a fixed strip, and the last open pane absorbs whatever width remains.
void CPaneManagerRow::Layout()
{
    // The order of these tests matters: FillWithMaximizedPane uses the parent and hides panes, so
    // it has to come after the checks for a parent, for panes and for a shown row.
    if (parent == nullptr || shownPanes.isEmpty() || ! bShown || FillWithMaximizedPane())
        return;

    const bool changed = SyncResizerBars();
    const int parentWidth = parent->getWidth();
    const int count = shownPanes.size();

    if (count == 1)
        shownPanes.getUnchecked (0)->pane->setBounds (0, y, parentWidth, height);

    // Positions of new bars can't be trusted, and after a removal the remaining ones mark old
    // gaps, so the width is shared out by fractions instead.
    if (changed)
    {
        LayoutByWidths (false);
        return;
    }

    // Index of the last pane that isn't collapsed, or -1 if they all are. Strips after it are
    // packed against the right edge; with four panes and last = 1, the tail is two strips wide.
    int last = -1;
    for (int i = 0; i < count; ++i)
        if (shownPanes.getUnchecked (i)->pane->GetState() != CBasePane::stateCollapsed)
            last = i;

    const int tail = collapsedWidth * (count - 1 - last);
    int x = 0;

    for (int i = 0; i < count; ++i)
    {
        auto* pane = shownPanes.getUnchecked (i)->pane;
        auto* bar = paneBars[i];

        if (pane->GetState() == CBasePane::stateCollapsed)
        {
            pane->setBounds (x, y, collapsedWidth, height);
            x += collapsedWidth;

            if (bar != nullptr)
            {
                // A bar beside a leading strip, or among the strips after the last open pane, has
                // no open pane on one side to resize. It is hidden and takes up no room.
                if (i == 0 || i > last)
                {
                    bar->setVisible (false);
                }
                else
                {
                    PlaceBar (i, x);
                    bar->setVisible (true);
                    x += bar->getWidth();
                }
            }
            continue;
        }

        pane->toFront (false);

        // There is one bar fewer than panes, so no bar means the final pane, which fills the row
        // to its right edge.
        if (bar == nullptr)
        {
            pane->setBounds (x, y, parentWidth - x, height);
            break;
        }

        int target = 0, extra = 0, next = -1;
        FindResizeTarget (i, target, extra, next);

        auto* targetBar = paneBars.getUnchecked (target);
        const int position = targetBar->IsDragging() ? targetBar->GetDragPosition() : targetBar->getX();
        // The strips between this pane and the target bar come off its width. With x = 0, a strip
        // of 30 and the bar dragged to 400, the pane wants 370. The minimum wins if the bar is
        // dragged too far left.
        const int wanted = juce::jmax (pane->GetMinimumWidth(), position - extra - x);
        const int current = pane->getWidth();
        int width = wanted;

        // The next pane gives up width only when the bar between them is
        // being dragged; otherwise the bar stays put and a growing pane (after
        // a neighbour collapsed) takes only the room that was freed.
        if (targetBar->IsDragging() && next >= 0 && i < next && current < wanted)
        {
            auto* nextPane = shownPanes.getUnchecked (next)->pane;
            const int nextWidth = nextPane->getWidth();
            const int nextMinimum = nextPane->GetMinimumWidth();

            // Growth stops where the next pane reaches its minimum. Growing from 300 to 400 beside
            // a pane of 150 with minimum 100 would leave that pane 50, so the width becomes 300 +
            // 150 - 100 = 350.
            if (nextWidth + current - wanted < nextMinimum)
                width = current + nextWidth - nextMinimum;
        }

        if (i >= last)
            width = (parentWidth - tail) - x;

        pane->setBounds (x, y, width, height);

        if (i < last)
        {
            PlaceBar (i, pane->getRight());
            bar->setVisible (true);
            x = bar->getRight();
        }
        else
        {
            x = parentWidth - tail;
            bar->setVisible (false);
        }
    }
}

// Shares the parent's width, less the bars, among the visible panes in proportion to their stored
// fractions or current widths. Shares are divided by their sum, so they needn't add up to 1.
void CPaneManagerRow::LayoutByWidths (bool useCurrentWidths)
{
    if (parent == nullptr || shownPanes.isEmpty() || ! bShown)
        return;

    SyncResizerBars();

    int barWidths = 0;
    for (auto* bar : paneBars)
        barWidths += bar->getWidth();

    const int parentWidth = parent->getWidth();
    const double available = (double) (parentWidth - barWidths);
    double sum = 0.0;

    for (auto* entry : shownPanes)
        if (entry->pane->isVisible())
            sum += useCurrentWidths ? (double) entry->pane->getWidth() : entry->widthFraction;

    // Guards the division below; the sum is zero when no pane is visible or no share has a size.
    if (sum <= 0.0)
        return;

    const double scale = available / sum;
    int x = 0;

    for (int i = 0; i < shownPanes.size(); ++i)
    {
        auto* entry = shownPanes.getUnchecked (i);
        auto* pane = entry->pane;

        if (! pane->isVisible())
            continue;

        const double share = useCurrentWidths ? (double) pane->getWidth() : entry->widthFraction;
        // Truncation loses pixels, so the last pane takes what is left. Shares of 1 and 2 over
        // 1000 pixels give 333 and then 667.
        const int width = (i == shownPanes.size() - 1) ? parentWidth - x : (int) (scale * share);

        pane->setBounds (x, y, width, height);
        x += width;

        if (auto* bar = paneBars[i])
        {
            PlaceBar (i, x);
            x += bar->getWidth();
        }
    }
}

void CPaneManagerRow::SetY (int newY)
{
    y = newY;

    for (auto* entry : shownPanes)
        entry->pane->setTopLeftPosition (entry->pane->getX(), y);

    for (auto* bar : paneBars)
        bar->setTopLeftPosition (bar->getX(), y);
}

void CPaneManagerRow::SetHeight (int newHeight)
{
    height = newHeight;

    for (auto* entry : shownPanes)
        entry->pane->setSize (entry->pane->getWidth(), height);

    for (auto* bar : paneBars)
        bar->setSize (bar->getWidth(), height);
}

void CPaneManagerRow::SetYAndHeight (int newY, int newHeight)
{
    SetY (newY);
    SetHeight (newHeight);
}

// Makes every pane in the shown list visible, even those a maximized neighbour had hidden, and
// every bar too; a following Layout hides again what should not be seen. The hidden list is left
// alone.
void CPaneManagerRow::SetShown (bool shouldBeShown)
{
    bShown = shouldBeShown;

    for (auto* entry : shownPanes)
        entry->pane->setVisible (shouldBeShown);

    for (auto* bar : paneBars)
        bar->setVisible (shouldBeShown);
}

//==============================================================================
void CPaneManagerRow::HidePane (CBasePane* pane)
{
    const int index = IndexOfPane (pane);
    if (index < 0)
        return;

    pane->setVisible (false);
    auto* entry = shownPanes.removeAndReturn (index);
    entry->index = index;
    hiddenPanes.add (entry);

    // Called after the entry has moved, so listeners find the row already empty. A listener must
    // not delete the row, as its members are used right after this.
    if (shownPanes.isEmpty())
        CallListenersLastFirst (listeners, [this] (Listener& l) { l.RowBecameEmpty (this); });

    UpdateTitleBarButtons();
    Layout();
}

// Shows a hidden pane or hides a shown one; returns false if the row holds neither.
bool CPaneManagerRow::TogglePane (CBasePane* pane)
{
    if (pane == nullptr)
        return false;

    for (int h = 0; h < hiddenPanes.size(); ++h)
    {
        if (hiddenPanes.getUnchecked (h)->pane != pane)
            continue;

        auto* entry = hiddenPanes.removeAndReturn (h);
        const int index = entry->index;
        entry->index = -1;

        // The slot dates from when the pane was hidden and may now lie past the end. Hide B and
        // then C from A B C, and both remember slot 1; showing C appends it, then showing B
        // inserts it at 1, giving A B C again.
        if (index < 0 || index >= shownPanes.size())
            shownPanes.add (entry);
        else
            shownPanes.insert (index, entry);

        pane->setVisible (true);
        bShown = true;
        UpdateTitleBarButtons();
        Layout();

        if (pane->GetState() == CBasePane::stateClosed)
            pane->SetState (CBasePane::stateNormal);

        pane->GetTitleBar().LayoutButtons();
        return true;
    }

    if (ContainsPane (pane))
    {
        HidePane (pane);
        return true;
    }

    return false;
}

// This enables buttons and disables none; a row with fewer than two panes keeps its buttons as
// they are.
void CPaneManagerRow::UpdateTitleBarButtons()
{
    if (shownPanes.size() < 2)
        return;

    for (auto* entry : shownPanes)
        for (int kind = 0; kind < 4; ++kind)
            entry->pane->GetTitleBar().GetButton (kind).setEnabled (true);
}

// Swaps past neighbours that aren't visible to the nearest visible one. A pane not in the row has
// index -1, so the loop doesn't run.
void CPaneManagerRow::MovePaneLeft (CBasePane* pane)
{
    const int index = IndexOfPane (pane);
    for (int j = index - 1; j >= 0; --j)
    {
        if (shownPanes.getUnchecked (j)->pane->isVisible())
        {
            shownPanes.move (index, j);
            return;
        }
    }
}

void CPaneManagerRow::MovePaneRight (CBasePane* pane)
{
    const int index = IndexOfPane (pane);
    // Without this check an index of -1 would start the search at pane 0.
    if (index < 0)
        return;

    for (int j = index + 1; j < shownPanes.size(); ++j)
    {
        if (shownPanes.getUnchecked (j)->pane->isVisible())
        {
            shownPanes.move (index, j);
            return;
        }
    }
}

int CPaneManagerRow::CountShownPanesLeftOf (const CBasePane* pane) const
{
    int count = 0;
    const int index = IndexOfPane (pane);
    for (int j = 0; j < index; ++j)
        if (shownPanes.getUnchecked (j)->pane->isVisible())
            ++count;
    return count;
}

int CPaneManagerRow::CountShownPanesRightOf (const CBasePane* pane) const
{
    const int index = IndexOfPane (pane);
    if (index < 0)
        return 0;

    int count = 0;
    for (int j = index + 1; j < shownPanes.size(); ++j)
        if (shownPanes.getUnchecked (j)->pane->isVisible())
            ++count;
    return count;
}

void CPaneManagerRow::PlacePanesLeftToRight()
{
    int x = 0;

    for (int i = 0; i < shownPanes.size(); ++i)
    {
        auto* pane = shownPanes.getUnchecked (i)->pane;
        pane->setTopLeftPosition (x, y);
        x += pane->getWidth();

        if (auto* bar = paneBars[i])
        {
            PlaceBar (i, x);
            x += bar->getWidth();
        }
    }
}

void CPaneManagerRow::SetPaneMaximized (CBasePane* pane)
{
    if (! ContainsPane (pane))
        return;

    pane->SetState (CBasePane::stateMaximized);
    Layout();
}

// Unlike FindMaximizedPane, this ignores a pane whose previous state was maximized, so the two can
// disagree.
bool CPaneManagerRow::HasMaximizedPane() const
{
    for (auto* entry : shownPanes)
        if (entry->pane->isVisible() && entry->pane->GetState() == CBasePane::stateMaximized)
            return true;

    return false;
}

CBasePane* CPaneManagerRow::FindMaximizedPane() const
{
    for (auto* entry : shownPanes)
        if (entry->pane->isVisible()
            && (entry->pane->GetState() == CBasePane::stateMaximized
                || entry->pane->GetPreviousState() == CBasePane::stateMaximized))
            return entry->pane;

    return nullptr;
}

// The state must leave maximized before Layout runs, or the neighbours would be hidden again at
// once.
void CPaneManagerRow::ShowAllPanes (CBasePane* pane)
{
    if (pane != nullptr)
        pane->SetState (CBasePane::stateNormal);

    for (auto* entry : shownPanes)
        entry->pane->setVisible (true);

    for (auto* bar : paneBars)
        bar->setVisible (true);

    Layout();
}

// The bars count towards the total, so a pane of 400 beside one of 590 with a bar of 10 gives 0.4.
// The fractions of a row may therefore sum to less than 1.
double CPaneManagerRow::GetPaneFraction (const CBasePane* pane) const
{
    if (! ContainsPane (pane))
        return 0.0;

    int sum = 0;
    for (auto* entry : shownPanes)
        sum += entry->pane->getWidth();
    for (auto* bar : paneBars)
        sum += bar->getWidth();

    if (sum <= 0)
        return 0.0;

    return (double) pane->getWidth() / (double) sum;
}

//==============================================================================
void CPaneManagerRow::BeginPaneDrag (CBasePane* pane)
{
    for (auto* entry : shownPanes)
    {
        entry->pane->dragStartX = entry->pane->getX();
        entry->pane->dragStartY = entry->pane->getY();
    }

    dragIndex = IndexOfPane (pane);

    if (pane != nullptr)
        pane->toFront (false);
}

// Here dx is the whole distance since the drag began, not a step. Each call puts everything back
// to its start and works out the passed panes afresh, so dragging back undoes the shifts. The list
// order changes only when the drag finishes.
void CPaneManagerRow::DragPane (CBasePane* dragged, bool finished, int dx)
{
    if (dragIndex < 0 || shownPanes[dragIndex] == nullptr || shownPanes[dragIndex]->pane != dragged)
    {
        if (finished)
            dragIndex = -1;
        return;
    }

    const int count = shownPanes.size();

    for (int i = 0; i < count; ++i)
    {
        auto* pane = shownPanes.getUnchecked (i)->pane;
        pane->setTopLeftPosition (pane->dragStartX, pane->dragStartY);

        if (auto* bar = paneBars[i])
            bar->setTopLeftPosition (pane->dragStartX + pane->getWidth(), bar->getY());
    }

    if (dx != 0 && bShown && count >= 2)
    {
        const int gap = CPaneResizerBar::thickness;
        const int draggedWidth = dragged->getWidth();
        const int draggedStartX = dragged->dragStartX;
        const int draggedStartRight = draggedStartX + draggedWidth;
        int k = dragIndex;

        if (dx > 0)
        {
            int passed = 0;
            int slot = draggedStartX;

            for (int p = dragIndex + 1; p < count; ++p)
            {
                auto* other = shownPanes.getUnchecked (p)->pane;
                const int otherStartRight = other->dragStartX + other->getWidth();

                // A neighbour is passed once the dragged pane's right edge reaches the
                // neighbour's, or dx covers the dragged width plus what was passed before.
                // Dragging 0..200 towards 210..310 with a gap of 10, dx = 90 stops here, while dx
                // = 110 brings the edge to 310 and moves the neighbour to 0.
                if (dx < draggedWidth + passed && draggedStartRight + dx < otherStartRight)
                    break;

                other->setTopLeftPosition (slot, other->dragStartY);
                ++k;

                if (auto* bar = paneBars[p - 1])
                    bar->setTopLeftPosition (slot + other->getWidth(), bar->getY());

                slot += other->getWidth() + gap;
                passed += other->getWidth() + gap;
            }
        }
        else
        {
            int passedWidths = 0;
            int passedCount = 0;

            for (int p = dragIndex - 1; p >= 0; --p)
            {
                auto* other = shownPanes.getUnchecked (p)->pane;
                // Half the leftmost pane's width is enough to pass it. If it is 200 wide and the
                // dragged pane spans 210..310, dx = -90 isn't enough but dx = -100 is.
                const double otherWidth = p == 0 ? other->getWidth() / 2.0 : (double) other->getWidth();
                const int otherStartRight = other->dragStartX + other->getWidth();

                if ((double) std::abs (dx) < otherWidth + passedWidths + gap * passedCount
                    && otherStartRight < draggedStartRight + dx)
                    break;

                other->setTopLeftPosition (other->dragStartX + draggedWidth + gap, other->dragStartY);

                if (auto* bar = paneBars[p])
                    bar->setTopLeftPosition (other->dragStartX + draggedWidth, bar->getY());

                --k;
                passedWidths += other->getWidth();
                ++passedCount;
            }
        }

        if (! finished)
        {
            auto* lastPane = shownPanes.getLast()->pane;
            const int lastStartRight = lastPane->dragStartX + lastPane->getWidth();
            // The inner maximum keeps the upper limit from dropping below 0, as the limits must be
            // in order.
            const int x = juce::jlimit (0, juce::jmax (0, lastStartRight - draggedWidth), draggedStartX + dx);
            dragged->setTopLeftPosition (x, dragged->dragStartY);
        }
        else if (k != dragIndex)
        {
            // Bars keep their index while the widths change places, so the bars have to be placed
            // again after the move.
            shownPanes.move (dragIndex, juce::jmin (k, count - 1));
            PlacePanesLeftToRight();
        }
    }

    if (finished)
        dragIndex = -1;
}

//==============================================================================
void CPaneManagerRow::SaveVisibility (juce::PropertiesFile& file, const juce::String& prefix) const
{
    for (int j = 0; j < shownPanes.size(); ++j)
    {
        auto* pane = shownPanes.getUnchecked (j)->pane;
        const auto base = prefix + "." + pane->GetPaneName();
        file.setValue (base + ".pane.visible", 1);
        file.setValue (base + ".pane.index", j);
        pane->SaveState (file, prefix);
    }

    for (auto* entry : hiddenPanes)
    {
        const auto base = prefix + "." + entry->pane->GetPaneName();
        file.setValue (base + ".pane.visible", juce::var (juce::String()));
        file.setValue (base + ".pane.pre-hide-index", entry->index);
        entry->pane->SaveState (file, prefix);
    }
}

void CPaneManagerRow::LoadVisibility (juce::PropertiesFile& file, const juce::String& prefix)
{
    // The lists let go of the entries without deleting them. From here each entry must end up in
    // the loaded list, in the hidden list or deleted, or it would leak.
    juce::Array<TPaneRowEntry*> entries;
    for (auto* entry : shownPanes)
        entries.add (entry);
    for (auto* entry : hiddenPanes)
        entries.add (entry);

    shownPanes.clear (false);
    hiddenPanes.clear (false);

    // Entries that come back from a failed window restore sort before a pane
    // saved at the same index, since they stood there before they left.
    juce::Array<std::pair<juce::int64, TPaneRowEntry*>> loaded;

    for (auto* entry : entries)
    {
        auto* pane = entry->pane;
        const auto base = prefix + "." + pane->GetPaneName();
        const int detached = file.getIntValue (base + ".pane.detached", 0);
        const int visible = file.getIntValue (base + ".pane.visible", 1);

        if (detached == 1 && pane->CanDetach())
        {
            pane->LoadState (file, prefix);
            pane->SetState (CBasePane::stateNormal);
            CallListenersLastFirst (listeners, [pane] (Listener& l) { l.RestoreDetachedPane (pane); });

            if (pane->IsDetached())
            {
                // The pane now lives in its own window, so the row drops its entry but not the
                // pane.
                delete entry;
                continue;
            }

            // Its window could not be restored: keep the pane in the row
            // rather than losing it.
            entry->index = juce::jmax (0, pane->GetDetachedRecord().column);
            pane->setVisible (true);
            loaded.add ({ (juce::int64) entry->index * 2, entry });
            continue;
        }

        if (visible != 0)
        {
            entry->index = file.getIntValue (base + ".pane.index", 0);
            // Doubling leaves room for the tie-break: at index 1 a pane back from a failed restore
            // gets key 2 and a saved pane key 3. The 64-bit type keeps the doubling from
            // overflowing.
            loaded.add ({ (juce::int64) entry->index * 2 + 1, entry });
            pane->setVisible (bShown);
        }
        else
        {
            entry->index = file.getIntValue (base + ".pane.pre-hide-index", 0);
            hiddenPanes.add (entry);
            pane->setVisible (false);
        }

        pane->LoadState (file, prefix);

        if (visible != 0 && pane->GetState() == CBasePane::stateClosed)
            pane->SetState (CBasePane::stateNormal);

        // A collapsed pane's saved width is its strip, below its minimum, so
        // the load keeps its old width: share the row as it was saved.
        if (pane->GetState() == CBasePane::stateCollapsed)
            pane->setSize (collapsedWidth, pane->getHeight());
    }

    // Saved indices may repeat, for instance when several panes have no saved index and default to
    // 0; a stable sort keeps those in their earlier order.
    std::stable_sort (loaded.begin(), loaded.end(),
                      [] (const auto& a, const auto& b) { return a.first < b.first; });

    for (auto& item : loaded)
    {
        item.second->index = -1;
        shownPanes.add (item.second);
    }

    UpdateTitleBarButtons();
    SyncResizerBars();
    // Uses the widths the panes have after loading, scaled to the present parent: 300 and 600 with
    // 1800 available become 600 and 1200.
    LayoutByWidths (true);
}

void CPaneManagerRow::LogPanes() const
{
    for (int i = 0; i < shownPanes.size(); ++i)
    {
        auto* pane = shownPanes.getUnchecked (i)->pane;
        if (! pane->isVisible())
            continue;

        LogLine ("LogPanes: idx " + juce::String (i) + ": x,y = " + juce::String (pane->getX()) + ", "
                 + juce::String (pane->getY()) + ", w,h = " + juce::String (pane->getWidth()) + ", "
                 + juce::String (pane->getHeight()));
    }
}

// The bar needn't be passed on, since Layout finds the one being dragged by asking the bars
// themselves.
void CPaneManagerRow::ResizerBarMoved (CPaneResizerBar*)
{
    Layout();
}
