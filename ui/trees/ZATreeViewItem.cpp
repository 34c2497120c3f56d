/*
 * Implements the items: ownership of sub-items, openness, selection, row lookup, layout, painting
 * and saved openness, mostly as recursion over subItems. Structural and openness changes end in
 * the owner view's itemsChanged, followed by a virtual hook where one applies. updatePositions
 * fills the cached geometry that findItemRecursively, getItemPosition and paintRecursively depend
 * on, so it has to run before them after a change. Row counting uses only the tree and its
 * openness, not the cached positions.
 */
#include "ui/trees/ZATreeView.h"

namespace
{
std::atomic<int> nextItemUid { 0 };
}

ZATreeViewItem::ZATreeViewItem()
    : uid (nextItemUid++), openness (0)
{
}

ZATreeViewItem::~ZATreeViewItem()
{
    // Counting down keeps the remaining indices valid. Each removal deletes a sub-item, whose
    // destructor clears its own branch in the same way.
    for (int i = subItems.size(); --i >= 0;)
        subItems.remove (i);
}

void ZATreeViewItem::paintOpenCloseButton (juce::Graphics& g, const juce::Rectangle<float>& area,
                                           juce::Colour backgroundColour, bool isMouseOver)
{
    if (ownerView != nullptr)
        ownerView->getLookAndFeel().drawTreeviewPlusMinusBox (g, area, backgroundColour, isOpen(), isMouseOver);
}

void ZATreeViewItem::paintHorizontalConnectingLine (juce::Graphics& g, const juce::Line<float>& line)
{
    if (ownerView != nullptr)
    {
        g.setColour (ownerView->findColour (ZATreeView::linesColourId));
        g.drawLine (line);
    }
}

void ZATreeViewItem::paintVerticalConnectingLine (juce::Graphics& g, const juce::Line<float>& line)
{
    // Because of this delegation, overriding the horizontal version alone restyles both kinds of
    // line.
    paintHorizontalConnectingLine (g, line);
}

void ZATreeViewItem::itemDoubleClicked (const juce::MouseEvent&)
{
    // Toggling stores an explicit 1 or 2, so from then on the item no longer follows the view's
    // default.
    if (mightContainSubItems())
        setOpen (! isOpen());
}

ZATreeViewItem::OpennessRestorer::OpennessRestorer (ZATreeViewItem& i, std::unique_ptr<juce::XmlElement> s)
    : item (i), state (std::move (s))
{
}

ZATreeViewItem::OpennessRestorer::~OpennessRestorer()
{
    if (state != nullptr)
        item.restoreOpennessState (*state);
}

//==============================================================================
void ZATreeViewItem::addSubItem (ZATreeViewItem* newItem)
{
    if (newItem == nullptr)
        return;

    // The owner is set before the size is asked for, so getItemHeight and getItemWidth overrides
    // can use getOwnerView(). They cannot use getParentItem() yet, as it is null until the end of
    // this block. The zeros are placeholders until updatePositions runs.
    newItem->parentItem = nullptr;
    newItem->setOwnerView (ownerView);
    newItem->y = 0;
    newItem->itemHeight = newItem->getItemHeight();
    newItem->totalHeight = 0;
    newItem->itemWidth = newItem->getItemWidth();
    newItem->totalWidth = 0;
    newItem->parentItem = this;

    if (ownerView != nullptr)
    {
        const juce::ScopedLock lock (ownerView->nodeAlterationLock);
        subItems.add (newItem);
        ownerView->itemsChanged();
    }
    else
    {
        subItems.add (newItem);
    }

    // Comes after the insertion, so the hook can reach both parent and view and may add sub-items
    // of its own.
    if (newItem->isOpen())
        newItem->itemOpennessChanged (true);
}

bool ZATreeViewItem::removeSubItemFromList (int index)
{
    auto* child = subItems[index];
    if (child == nullptr)
        return false;
    child->parentItem = nullptr;
    // The second argument makes the array delete the child, so pointers to it or to anything in
    // its branch are dangling afterwards.
    subItems.remove (index, true);
    return true;
}

void ZATreeViewItem::removeAllSubItemsFromList()
{
    for (int i = subItems.size(); --i >= 0;)
        removeSubItemFromList (i);
}

void ZATreeViewItem::removeSubItem (int index)
{
    if (ownerView != nullptr)
    {
        const juce::ScopedLock lock (ownerView->nodeAlterationLock);
        // An index out of range removes nothing, so the view is not told of a change.
        if (removeSubItemFromList (index))
            ownerView->itemsChanged();
    }
    else
    {
        removeSubItemFromList (index);
    }
}

void ZATreeViewItem::clearSubItems()
{
    if (ownerView != nullptr)
    {
        const juce::ScopedLock lock (ownerView->nodeAlterationLock);
        // The whole batch causes a single itemsChanged, and an empty list causes none.
        if (! subItems.isEmpty())
        {
            removeAllSubItemsFromList();
            ownerView->itemsChanged();
        }
    }
    else
    {
        removeAllSubItemsFromList();
    }
}

//==============================================================================
bool ZATreeViewItem::isOpen() const noexcept
{
    if (openness == 2) return true;
    if (openness == 1) return false;
    // Reached only for openness 0. Without a view there is no default to ask, and the item counts
    // as closed.
    return ownerView != nullptr && ownerView->areItemsOpenByDefault();
}

void ZATreeViewItem::setOpen (bool shouldBeOpen)
{
    // Compares the effective state, not the stored one. An item at 0 in a view that opens by
    // default stays at 0 after setOpen (true), and so keeps following the default.
    if (isOpen() != shouldBeOpen)
        setOpenness (shouldBeOpen ? 2 : 1);
}

void ZATreeViewItem::setOpenness (int newOpenness)
{
    const bool wasOpen = isOpen();
    openness = (unsigned int) juce::jlimit (0, 2, newOpenness);
    const bool nowOpen = isOpen();
    // Only a visible difference is announced. Where the default is closed, going from 0 to 1
    // changes the stored value silently, while 0 to 2 informs the view and then the hook.
    if (wasOpen != nowOpen)
    {
        if (ownerView != nullptr)
            ownerView->itemsChanged();
        itemOpennessChanged (nowOpen);
    }
}

void ZATreeViewItem::restoreToDefaultOpenness()
{
    setOpenness (0);
}

void ZATreeViewItem::setSelected (bool shouldBeSelected, bool deselectOtherItemsFirst)
{
    // Returning before the sweep below means that a refused selection leaves the other items
    // selected.
    if (shouldBeSelected && ! canBeSelected())
        return;
    // This item is passed as the one to ignore. Otherwise an item already selected would be
    // deselected and selected again, with two needless itemSelectionChanged calls.
    if (deselectOtherItemsFirst)
        getTopLevelItem()->deselectAllRecursively (this);
    if (shouldBeSelected != selected)
    {
        selected = shouldBeSelected;
        if (ownerView != nullptr)
            ownerView->repaint();
        itemSelectionChanged (shouldBeSelected);
    }
}

void ZATreeViewItem::deselectAllRecursively (ZATreeViewItem* itemToIgnore)
{
    // The second argument must be false: true would start another sweep from the top for each item
    // visited. Items in closed branches are deselected too.
    if (this != itemToIgnore)
        setSelected (false, false);
    for (auto* sub : subItems)
        sub->deselectAllRecursively (itemToIgnore);
}

//==============================================================================
int ZATreeViewItem::getIndentX() const
{
    if (ownerView == nullptr)
        return 0;
    // Hiding the root takes one level off and the button column adds one. With 20-pixel indents,
    // buttons and a visible root, the root sits at 20 and its sub-items at 40; with the root
    // hidden, those sub-items sit at 20.
    int levels = (ownerView->isRootItemVisible() ? 0 : -1) + (ownerView->areOpenCloseButtonsVisible() ? 1 : 0);
    for (auto* p = parentItem; p != nullptr; p = p->parentItem)
        ++levels;
    return levels * ownerView->getIndentSize();
}

int ZATreeViewItem::getDepth (bool countRoot) const
{
    int depth = 0;
    for (auto* p = parentItem; p != nullptr; p = p->parentItem)
        ++depth;
    return countRoot ? depth : depth - 1;
}

int ZATreeViewItem::getNumRows() const
{
    int num = 1;
    if (isOpen())
        for (auto* sub : subItems)
            num += sub->getNumRows();
    return num;
}

ZATreeViewItem* ZATreeViewItem::getItemOnRow (int index)
{
    if (index == 0)
        return this;
    // The index is relative to this item, which is row 0. With sub-items A (3 rows) and B, index 4
    // becomes 3, A's rows reduce it to 0, and B is returned; index 2 becomes 1 and is passed on
    // into A.
    if (index > 0 && isOpen())
    {
        --index;
        for (auto* sub : subItems)
        {
            if (index == 0)
                return sub;
            const int rows = sub->getNumRows();
            if (index < rows)
                return sub->getItemOnRow (index);
            index -= rows;
        }
    }
    return nullptr;
}

int ZATreeViewItem::getRowNumberInTree() const
{
    if (parentItem == nullptr || ownerView == nullptr)
        return 0;
    // An item hidden in a closed branch reports the row of its nearest visible ancestor.
    if (! parentItem->isOpen())
        return parentItem->getRowNumberInTree();

    // One for the parent's row, then the rows of the earlier siblings. Under a visible root, a
    // second sub-item whose elder sibling fills 3 rows gets 1 + 0 + 3 = 4.
    int n = 1 + parentItem->getRowNumberInTree();
    auto index = parentItem->subItems.indexOf (const_cast<ZATreeViewItem*> (this));
    for (int i = 0; i < index; ++i)
        n += parentItem->subItems[i]->getNumRows();
    // Applied only to direct sub-items of the root. Deeper items receive the correction through
    // the recursion, and subtracting at each level would count it repeatedly.
    if (parentItem->parentItem == nullptr && ! ownerView->isRootItemVisible())
        --n;
    return n;
}

ZATreeViewItem* ZATreeViewItem::getNextVisibleItem (bool recurse) const
{
    if (recurse && isOpen() && ! subItems.isEmpty())
        return subItems.getFirst();

    // Climbs until some ancestor has a following sibling. Running out of parents means this was
    // the last row, and the result is null.
    for (auto* item = this; item->parentItem != nullptr; item = item->parentItem)
    {
        auto& siblings = item->parentItem->subItems;
        auto index = siblings.indexOf (const_cast<ZATreeViewItem*> (item));
        if (index >= 0 && index + 1 < siblings.size())
            return siblings[index + 1];
    }
    return nullptr;
}

ZATreeViewItem* ZATreeViewItem::findItemRecursively (int targetY)
{
    // targetY is measured from the top of this item, and totalHeight covers the whole open branch.
    if (targetY < 0 || targetY >= totalHeight)
        return nullptr;
    if (targetY < itemHeight)
        return this;
    if (isOpen())
    {
        // Each step makes the target relative to the next sub-item. With a 20-pixel row, A of 60
        // and B of 20, a target of 85 becomes 65, passes A and reaches B as 5.
        targetY -= itemHeight;
        for (auto* sub : subItems)
        {
            if (targetY < sub->totalHeight)
                return sub->findItemRecursively (targetY);
            targetY -= sub->totalHeight;
        }
    }
    return nullptr;
}

int ZATreeViewItem::countSelectedItemsRecursively (int depth) const
{
    int total = selected ? 1 : 0;
    // A negative depth never reaches 0 on the way down, so -1 searches the whole branch; 0 counts
    // this item alone.
    if (depth != 0)
        for (auto* sub : subItems)
            total += sub->countSelectedItemsRecursively (depth - 1);
    return total;
}

ZATreeViewItem* ZATreeViewItem::getSelectedItemWithIndex (int index)
{
    if (selected)
    {
        if (index == 0)
            return this;
        --index;
    }
    if (index >= 0)
    {
        for (auto* sub : subItems)
        {
            if (auto* found = sub->getSelectedItemWithIndex (index))
                return found;
            // The index was not found in that branch, so it is at least the branch's count and
            // cannot turn negative. If this item is selected and the first branch holds 2 more,
            // index 3 becomes 2, then 0, and so picks the first selected item after that branch.
            index -= sub->countSelectedItemsRecursively (-1);
        }
    }
    return nullptr;
}

ZATreeViewItem* ZATreeViewItem::getTopLevelItem()
{
    auto* item = this;
    while (item->parentItem != nullptr)
        item = item->parentItem;
    return item;
}

int ZATreeViewItem::getIndexInParent() const
{
    return parentItem == nullptr ? 0 : parentItem->subItems.indexOf (const_cast<ZATreeViewItem*> (this));
}

bool ZATreeViewItem::isLastOfSiblings() const
{
    return parentItem == nullptr || parentItem->subItems.getLast() == this;
}

bool ZATreeViewItem::areAllParentsOpen() const
{
    // The item's own openness plays no part, so a closed item can still be visible.
    return parentItem == nullptr || (parentItem->isOpen() && parentItem->areAllParentsOpen());
}

ZATreeViewItem* ZATreeViewItem::getDeepestOpenParentItem()
{
    ZATreeViewItem* result = this;
    // There is no early exit: a closed ancestor further out replaces one nearer in. The result is
    // the closed ancestor that is itself on show, or this item if no parent is closed.
    for (auto* p = parentItem; p != nullptr; p = p->parentItem)
        if (! p->isOpen())
            result = p;
    return result;
}

juce::Rectangle<int> ZATreeViewItem::getItemPosition (bool relativeToTreeViewTopLeft) const
{
    const int indentX = getIndentX();
    int width = itemWidth;
    if (width < 0 && ownerView != nullptr)
        width = juce::jmax (0, ownerView->getViewport()->getViewWidth() - indentX);
    // The height is totalHeight, so the rectangle includes the open sub-items below the row.
    juce::Rectangle<int> r (indentX, y, juce::jmax (0, width), totalHeight);
    if (relativeToTreeViewTopLeft && ownerView != nullptr)
        r -= ownerView->getViewport()->getViewPosition();
    return r;
}

void ZATreeViewItem::updatePositions (int newY)
{
    y = newY;
    itemHeight = getItemHeight();
    totalHeight = itemHeight;
    itemWidth = getItemWidth();
    // A negative width counts as 0 here, so a row that fills the view asks for no more than its
    // indent. The indent is included because sub-items at different depths are compared below.
    totalWidth = juce::jmax (itemWidth, 0) + getIndentX();

    // The parent's total is known only after its sub-items are laid out. With 20-pixel rows, an
    // open item at y 0 with two closed sub-items places them at 20 and 40 and ends with a
    // totalHeight of 60. A closed item leaves its branch untouched.
    if (isOpen())
    {
        newY += totalHeight;
        for (auto* sub : subItems)
        {
            sub->updatePositions (newY);
            newY += sub->totalHeight;
            totalHeight += sub->totalHeight;
            totalWidth = juce::jmax (totalWidth, sub->totalWidth);
        }
    }
}

void ZATreeViewItem::setOwnerView (ZATreeView* newOwner)
{
    ownerView = newOwner;
    // The hook is called for sub-items only; the item this was first invoked on gets the new
    // pointer but no ownerViewChanged from here.
    for (auto* sub : subItems)
    {
        sub->setOwnerView (newOwner);
        sub->ownerViewChanged (newOwner);
    }
}

void ZATreeViewItem::repaintItem() const
{
    // Inside a closed branch the cached position may be stale and there is no row to refresh.
    if (ownerView != nullptr && areAllParentsOpen())
    {
        auto r = getItemPosition (true);
        // Widened to the left edge so that the button and lines in the indent are refreshed with
        // the row.
        r.setLeft (0);
        ownerView->getViewport()->repaint (r);
    }
}

void ZATreeViewItem::treeHasChanged() const
{
    if (ownerView != nullptr)
        ownerView->itemsChanged();
}

// Expects the graphics origin at the left edge of the content, level with the top of this row; the
// loop at the end sets that up for each sub-item.
void ZATreeViewItem::paintRecursively (juce::Graphics& g, int width)
{
    if (ownerView == nullptr)
        return;

    const int indent = getIndentX();
    const int itemW = (itemWidth < 0 || drawsInRightMargin) ? width - indent : itemWidth;

    {
        juce::Graphics::ScopedSaveState save (g);
        g.setOrigin (indent, 0);
        // With drawsInLeftMargin the region starts at -indent, which is the content's left edge
        // after the origin shift. A false result means nothing of the row needs painting.
        if (g.reduceClipRegion (drawsInLeftMargin ? -indent : 0, 0, drawsInLeftMargin ? itemW + indent : itemW, itemHeight))
        {
            // Rows are numbered from 0, so the first row takes the "odd" colour. fillAll covers
            // just the clip region set above.
            if (selected)
                g.fillAll (ownerView->findColour (ZATreeView::selectedItemBackgroundColourId));
            else
                g.fillAll (ownerView->findColour ((getRowNumberInTree() % 2 == 0) ? ZATreeView::oddItemsColourId
                                                                                    : ZATreeView::evenItemsColourId));
            paintItem (g, itemWidth < 0 ? width - indent : itemWidth, itemHeight);
        }
    }

    const float halfH = (float) itemHeight * 0.5f;
    const int indentWidth = ownerView->getIndentSize();
    // A hidden root gets -1 here, which skips its button and lines.
    const int depth = (ownerView->isRootItemVisible() ? 0 : -1) + getDepth (true);

    if (depth >= 0 && ownerView->areOpenCloseButtonsVisible())
    {
        // The centre of the item's own button column: depth 2 with 20-pixel indents gives 50.
        float x = ((float) depth + 0.5f) * (float) indentWidth;
        if (parentItem != nullptr && parentItem->areLinesDrawn())
        {
            // For the last sibling the line stops at mid-row and forms a corner; otherwise it runs
            // on to meet the next sibling's row.
            paintVerticalConnectingLine (g, { x, 0.0f, x, isLastOfSiblings() ? halfH : (float) itemHeight });
            paintHorizontalConnectingLine (g, { x, halfH, x + (float) (indentWidth / 2), halfH });
        }
        else if (parentItem == nullptr && areLinesDrawn())
        {
            paintHorizontalConnectingLine (g, { x, halfH, x + (float) (indentWidth / 2), halfH });
        }

        int levels = depth;
        // Moves outwards one column per ancestor, to 30 and then 10 in the case above, and
        // continues the line of each ancestor that still has siblings further down.
        for (auto* p = parentItem; p != nullptr && levels > 0; p = p->parentItem, --levels)
        {
            x -= (float) indentWidth;
            if (p->parentItem != nullptr && p->parentItem->areLinesDrawn() && ! p->isLastOfSiblings())
                p->paintVerticalConnectingLine (g, { x, 0.0f, x, (float) itemHeight });
        }

        if (mightContainSubItems())
        {
            auto background = ownerView->findColour (ZATreeView::backgroundColourId);
            // The button is drawn against a solid colour even if the view's background is
            // see-through.
            if (background.isTransparent())
                background = juce::Colours::white;
            bool over = false;
            if (auto* content = ownerView->getContentComponent())
                over = content->isMouseOverButton (this);
            paintOpenCloseButton (g, juce::Rectangle<float> ((float) (depth * indentWidth), 0.0f,
                                                             (float) indentWidth, (float) itemHeight),
                                  background, over);
        }
    }

    if (isOpen())
    {
        auto clip = g.getClipBounds();
        // Sub-items are in ascending y order, so the first one below the clip ends the loop, while
        // those wholly above it are skipped.
        for (auto* sub : subItems)
        {
            const int relY = sub->y - y;
            if (relY >= clip.getBottom())
                break;
            if (relY + sub->totalHeight < clip.getY())
                continue;
            juce::Graphics::ScopedSaveState save (g);
            g.setOrigin (0, relY);
            if (g.reduceClipRegion (0, 0, width, sub->totalHeight))
                sub->paintRecursively (g, width);
        }
    }
}

std::unique_ptr<juce::XmlElement> ZATreeViewItem::getOpennessState() const
{
    // Nothing is recorded below a closed item, so openness inside its branch is not saved.
    if (! isOpen())
    {
        auto e = std::make_unique<juce::XmlElement> ("CLOSED");
        e->setAttribute ("id", getUniqueName());
        return e;
    }
    auto e = std::make_unique<juce::XmlElement> ("OPEN");
    e->setAttribute ("id", getUniqueName());
    // A sub-item that is closed merely by default is left out. Restoring under the same default
    // gives the same result, because unmatched items are reset to 0.
    for (auto* sub : subItems)
        if (sub->openness != 0 || sub->isOpen())
            e->addChildElement (sub->getOpennessState().release());
    return e;
}

void ZATreeViewItem::restoreOpennessState (const juce::XmlElement& e)
{
    // The element's own id is not compared here; the caller has already chosen the item it applies
    // to.
    if (e.getTagName().equalsIgnoreCase ("CLOSED"))
    {
        // An item that is already closed keeps its stored value, so one at 0 goes on following the
        // default.
        if (isOpen())
            setOpenness (1);
        return;
    }
    if (! e.getTagName().equalsIgnoreCase ("OPEN"))
        return;

    // Must come before the sub-items are collected, since itemOpennessChanged may create them at
    // this point.
    if (! isOpen())
        setOpenness (2);

    juce::Array<ZATreeViewItem*> remaining;
    for (auto* sub : subItems)
        remaining.add (sub);

    for (auto* child : e.getChildIterator())
    {
        auto id = child->getStringAttribute ("id");
        for (int i = 0; i < remaining.size(); ++i)
        {
            if (remaining[i]->getUniqueName() == id)
            {
                remaining[i]->restoreOpennessState (*child);
                // A matched item leaves the list, so it is restored once at most, and a second
                // record with the same id goes to the next sibling of that name.
                remaining.remove (i);
                break;
            }
        }
    }

    // Sub-items without a record fall back to the view's default, even if they had been opened or
    // closed explicitly.
    for (auto* sub : remaining)
        sub->restoreToDefaultOpenness();
}
