/*
 * Shows a scrollable tree of items: the view holds the root and the settings, a viewport scrolls
 * one content component, and that component paints the rows, answers the mouse and hosts
 * components for rows in view. Changes go through itemsChanged, which only marks the layout stale;
 * recalculateIfNeeded then computes positions once, from the async update or earlier when a caller
 * needs them. Keys move the selection by row number, and InsertPoint turns a drag position into a
 * parent item and index. A hidden root still counts as the first row inside the items, so rows and
 * heights are corrected for it here.
 */
#include "ui/trees/ZATreeView.h"

//==============================================================================
void ZATreeViewport::updateComponents (bool triggerResize)
{
    // The resize path only marks the layout stale for a later pass; the other path refreshes the
    // row components at once, using the positions already computed.
    if (auto* content = dynamic_cast<ZATreeViewContentComponent*> (getViewedComponent()))
    {
        if (triggerResize)
            content->resized();
        else
            content->updateComponents();
    }
    repaint();
}

void ZATreeViewport::visibleAreaChanged (const juce::Rectangle<int>& area)
{
    // Vertical scrolling only brings other rows into view; a sideways move asks for a new layout.
    const bool triggerResize = area.getX() != lastX;
    lastX = area.getX();
    updateComponents (triggerResize);
}

bool ZATreeViewport::keyPressed (const juce::KeyPress& key)
{
    // The tree view gets the key first, so arrows move the selection; what it declines, such as
    // keys with a modifier, falls back to the viewport's own scrolling.
    if (auto* parent = getParentComponent())
        if (parent->keyPressed (key))
            return true;
    return juce::Viewport::keyPressed (key);
}

//==============================================================================
ZATreeViewContentComponent::ZATreeViewContentComponent (ZATreeView& o) : owner (o) {}

ZATreeViewContentComponent::~ZATreeViewContentComponent()
{
    // Cancelled before the rows go, so that no late update reaches the component while it is torn
    // down.
    cancelPendingUpdate();
    for (int i = rows.size(); --i >= 0;)
        rows.remove (i);
}

juce::Component* ZATreeViewContentComponent::GetRowComponentFor (const ZATreeViewItem* item) const
{
    for (auto* r : rows)
        if (r->item == item)
            return r->component.get();
    return nullptr;
}

// Takes y in content coordinates and returns null when no row is there; itemPosition is written
// only when an item is found.
ZATreeViewItem* ZATreeViewContentComponent::findItemAt (int y, juce::Rectangle<int>& itemPosition) const
{
    auto* root = owner.getRootItem();
    if (root == nullptr)
        return nullptr;
    owner.recalculateIfNeeded();
    // The search counts from the top of the root's own row. With a hidden root 20 high, y = 5
    // becomes 25, which lies in the first child's row.
    if (! owner.isRootItemVisible())
        y += root->itemHeight;
    auto* item = root->findItemRecursively (y);
    if (item != nullptr)
        itemPosition = item->getItemPosition (false);
    return item;
}

void ZATreeViewContentComponent::selectBasedOnModifiers (ZATreeViewItem* item, juce::ModifierKeys modifiers)
{
    auto* root = owner.getRootItem();
    if (item == nullptr || root == nullptr)
        return;

    // Shift extends an existing selection; with nothing selected yet it falls through and acts
    // like a click without it.
    if (modifiers.isShiftDown() && root->getSelectedItemWithIndex (0) != nullptr)
    {
        auto* first = root->getSelectedItemWithIndex (0);
        const int n = root->countSelectedItemsRecursively (-1);
        auto* last = root->getSelectedItemWithIndex (n - 1);
        int rowStart = first->getRowNumberInTree();
        int rowEnd = last->getRowNumberInTree();
        if (rowStart > rowEnd)
            std::swap (rowStart, rowEnd);

        const int itemRow = item->getRowNumberInTree();
        // With rows 3 to 7 selected, a click on row 10 adds 7 to 10, on row 1 adds 1 to 3, and on
        // row 5 covers 3 to 5. Nothing is deselected, so 6 and 7 stay selected in the last case.
        const int otherEnd = itemRow < rowEnd ? rowStart : rowEnd;
        const int from = juce::jmin (itemRow, otherEnd), to = juce::jmax (itemRow, otherEnd);
        // The item's own lookup counts the root as row 0, while row numbers in a view with a
        // hidden root start at its first child.
        const int rootOffset = owner.isRootItemVisible() ? 0 : 1;
        for (int row = from; row <= to; ++row)
            if (auto* onRow = root->getItemOnRow (row + rootOffset))
                onRow->setSelected (true, false);
        return;
    }

    const bool command = modifiers.isCommandDown();
    // Command toggles this item and leaves the others alone; a plain click selects it and
    // deselects the rest.
    item->setSelected (! (command && item->isSelected()), ! command);
}

void ZATreeViewContentComponent::mouseDown (const juce::MouseEvent& e)
{
    updateItemUnderMouse (e);
    dragStarted = false;
    selectOnMouseUp = false;

    juce::Rectangle<int> pos;
    auto* item = findItemAt (e.y, pos);
    if (item == nullptr || ! isEnabled())
        return;

    // The open/close button is the strip one indent wide just left of the item. With the item at x
    // = 40 and an indent of 20, x from 20 to 39 toggles it and anything further left is ignored.
    if (e.x < pos.getX() && owner.areOpenCloseButtonsVisible())
    {
        if (e.x >= pos.getX() - owner.getIndentSize())
            item->setOpen (! item->isOpen());
        return;
    }

    // In multi-select, pressing an item that is already selected changes nothing until mouseUp, so
    // the whole selection survives the start of a drag. A popup-menu click keeps it for good.
    if (! owner.isMultiSelectEnabled())
        item->setSelected (true, true);
    else if (item->isSelected())
        selectOnMouseUp = ! e.mods.isPopupMenu();
    else
        selectBasedOnModifiers (item, e.mods);

    // With the buttons hidden, a press left of the item still selects it but is not passed on as a
    // click. The item receives the position relative to its own top left corner.
    if (e.x >= pos.getX())
        item->itemClicked (e.withNewPosition (e.position - pos.getPosition().toFloat()));
}

void ZATreeViewContentComponent::mouseUp (const juce::MouseEvent& e)
{
    updateItemUnderMouse (e);
    // Finishes the selection that mouseDown put off: a plain click on one of several selected
    // items now leaves only that one. A drag cancels this.
    if (selectOnMouseUp && ! e.mouseWasDraggedSinceMouseDown() && isEnabled())
    {
        juce::Rectangle<int> pos;
        if (auto* item = findItemAt (e.y, pos))
            selectBasedOnModifiers (item, e.mods);
    }
}

void ZATreeViewContentComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The third click of a quick series arrives as another double click and must not trigger the
    // item again.
    if (e.getNumberOfClicks() == 3 || ! isEnabled())
        return;
    juce::Rectangle<int> pos;
    if (auto* item = findItemAt (e.y, pos))
    {
        // Both presses on the button strip were already handled by mouseDown as toggles.
        if (e.x < pos.getX() && owner.areOpenCloseButtonsVisible())
            return;
        item->itemDoubleClicked (e.withNewPosition (e.position - pos.getPosition().toFloat()));
    }
}

void ZATreeViewContentComponent::mouseDrag (const juce::MouseEvent& e)
{
    // A press becomes a drag only after 5 pixels of travel, so a shaky click does not start one.
    if (! isEnabled() || dragStarted || ! e.mouseWasDraggedSinceMouseDown()
        || juce::roundToInt (e.position.getDistanceFrom (e.mouseDownPosition)) < 5 || e.mods.isPopupMenu())
        return;

    // Set before the checks below, so that a refused drag is not tried again on further moves of
    // the same press.
    dragStarted = true;
    juce::Rectangle<int> pos;
    // The row under the original press is dragged, since the pointer may have reached another row
    // by now.
    auto* item = findItemAt (juce::roundToInt (e.mouseDownPosition.y), pos);
    if (item == nullptr || juce::roundToInt (e.mouseDownPosition.x) < pos.getX())
        return;

    auto description = item->getDragSourceDescription();
    // A void or empty description is how an item says that it cannot be dragged.
    if (description.isVoid() || (description.isString() && description.toString().isEmpty()))
        return;

    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    if (container == nullptr)
        return;

    // The item's position can span its open sub-items, so the height is cut to the row itself
    // before the snapshot.
    auto area = juce::Rectangle<int> (pos.getX(), pos.getY(), pos.getWidth(), item->itemHeight).getIntersection (getLocalBounds());
    auto image = createComponentSnapshot (area, true, 1.0f);
    image.multiplyAllAlphas (0.6f);
    // Places the image relative to the pointer: an item at (40, 60) with the pointer at (50, 66)
    // gives (-10, -6), so the image appears where the row is.
    auto offset = pos.getPosition() - e.getPosition();
    container->startDragging (description, &owner, juce::ScaledImage (image), true, &offset, &e.source);
}

void ZATreeViewContentComponent::updateItemUnderMouse (const juce::MouseEvent& e)
{
    ZATreeViewItem* newItem = nullptr;
    if (owner.areOpenCloseButtonsVisible())
    {
        juce::Rectangle<int> pos;
        // Only the button strip of an item that may have sub-items counts as hovered.
        if (auto* item = findItemAt (e.y, pos))
            if (e.x >= pos.getX() - owner.getIndentSize() && e.x < pos.getX() && item->mightContainSubItems())
                newItem = item;
    }
    // Both the row that loses the highlight and the row that gains it need repainting, hence a
    // call on either side of the assignment.
    if (newItem != buttonUnderMouse)
    {
        repaintButtonUnderMouse();
        buttonUnderMouse = newItem;
        repaintButtonUnderMouse();
    }
}

void ZATreeViewContentComponent::repaintButtonUnderMouse()
{
    if (buttonUnderMouse == nullptr)
        return;
    for (auto* r : rows)
        if (r->item == buttonUnderMouse)
        {
            // The area runs from the left edge to the start of the item, which contains the button
            // but not the item's text.
            auto pos = buttonUnderMouse->getItemPosition (false);
            repaint (0, pos.getY(), pos.getX(), buttonUnderMouse->getItemHeight());
            return;
        }
}

void ZATreeViewContentComponent::paint (juce::Graphics& g)
{
    auto* root = owner.getRootItem();
    if (root == nullptr)
        return;
    owner.recalculateIfNeeded();
    // Painting starts at the root's own row, so a hidden root is pushed just above the top edge
    // and its first child lands at y = 0.
    if (! owner.isRootItemVisible())
        g.setOrigin (0, -root->itemHeight);
    root->paintRecursively (g, getWidth());
}

void ZATreeViewContentComponent::resized()
{
    // The layout is not computed here: recalculateIfNeeded sets this component's size itself and
    // so leads back to this method.
    owner.itemsChanged();
}

juce::String ZATreeViewContentComponent::getTooltip()
{
    juce::Rectangle<int> pos;
    // No event comes with a tooltip request, so the current mouse position is used. Only its y
    // matters; below the last row the view's own tooltip applies.
    auto local = getMouseXYRelative();
    if (auto* item = findItemAt (local.y, pos))
        return item->getTooltip();
    return owner.getTooltip();
}

void ZATreeViewContentComponent::handleAsyncUpdate()
{
    // Several itemsChanged calls before this message is delivered end in one pass, and in none if
    // a caller has already recalculated.
    owner.recalculateIfNeeded();
}

// Works in three steps: unmark the records, keep or create one for each row in view that supplies
// a component, then place the kept components and remove the rest. Item positions must be current.
void ZATreeViewContentComponent::updateComponents()
{
    auto* parent = getParentComponent();
    const int visibleTop = -getY();
    const int visibleBottom = visibleTop + (parent != nullptr ? parent->getHeight() : getHeight());

    for (auto* r : rows)
        r->keep = false;

    if (auto* root = owner.getRootItem())
    {
        int y = owner.isRootItemVisible() ? 0 : -root->itemHeight;
        for (auto* item = root; item != nullptr && y < visibleBottom; item = item->getNextVisibleItem (true))
        {
            // From here y is the bottom of the row. With rows 20 high and a visible top of 50, the
            // bottoms 20 and 40 are skipped and the row ending at 60 is the first one used.
            y += item->itemHeight;
            if (y >= visibleTop)
            {
                RowRecord* record = nullptr;
                // Matched by uid and not by pointer, since a later item may occupy the address of
                // a deleted one.
                for (auto* r : rows)
                    if (r->uid == item->uid)
                        record = r;
                if (record != nullptr)
                {
                    record->keep = true;
                }
                else if (auto* comp = item->createItemComponent())
                {
                    rows.add (new RowRecord (comp, item));
                    addAndMakeVisible (comp);
                }
            }
        }
    }

    // Runs backwards because removing a record shifts those after it.
    for (int i = rows.size(); --i >= 0;)
    {
        auto* r = rows[i];
        auto* comp = r->component.get();
        // A component that is gone or has been moved to another parent is no longer placed here;
        // its record is simply removed.
        if (comp != nullptr && comp->getParentComponent() == this)
        {
            if (r->keep)
            {
                auto pos = r->item->getItemPosition (false);
                pos.setHeight (r->item->itemHeight);
                if (pos.getBottom() >= visibleTop && pos.getY() < visibleBottom)
                {
                    comp->setBounds (pos);
                    continue;
                }
            }

            // Deleting a component in the middle of a mouse drag would cut off the drag, so it is
            // shrunk to nothing and left for a later pass to remove.
            bool draggedOver = false;
            for (auto& source : juce::Desktop::getInstance().getMouseSources())
                if (source.isDragging())
                    if (auto* under = source.getComponentUnderMouse())
                        if (under == comp || comp->isParentOf (under))
                            draggedOver = true;
            if (draggedOver)
            {
                comp->setSize (0, 0);
                continue;
            }
        }
        rows.remove (i);
    }
}

//==============================================================================
ZATreeView::InsertPoint::InsertPoint (ZATreeView& view, const juce::StringArray& files, const SourceDetails& details)
    : pos (details.localPosition)
{
    auto* content = view.getContentComponent();
    auto* root = view.getRootItem();
    juce::Rectangle<int> itemPos;
    // The drag position is relative to the view, while rows are looked up in the scrolled content.
    auto contentY = content != nullptr ? content->getLocalPoint (&view, pos).y : pos.y;
    auto* found = content != nullptr ? content->findItemAt (contentY, itemPos) : nullptr;
    const int indent = view.getIndentSize();

    // Below the last row the drop appends to the root's sub-items, with the marker at the end of
    // the root's branch. Without a root the item stays unset.
    if (found == nullptr)
    {
        if (root != nullptr)
        {
            item = root;
            insertIndex = root->getNumSubItems();
            auto r = root->getItemPosition (true);
            pos = r.getBottomLeft();
            pos.x += indent;
        }
        return;
    }

    auto* current = found;
    itemPos = current->getItemPosition (true);
    insertIndex = current->getIndexInParent();
    const int oldY = pos.y;
    pos.y = itemPos.getY();
    const int h = itemPos.getHeight();

    const bool interested = files.isEmpty() ? current->isInterestedInDragSource (details)
                                            : current->isInterestedInFileDrag (files);
    // The middle half of a closed or childless row means a drop into the item. For a row 20 high
    // at y = 100, that is 106 to 114; outside it, or when the item is not interested, the drop
    // goes before or after the row.
    if ((current->getNumSubItems() == 0 || ! current->isOpen()) && interested
        && itemPos.getY() + h / 4 < oldY && oldY < itemPos.getY() + h - h / 4)
    {
        item = current;
        insertIndex = 0;
        pos = { itemPos.getX() + indent, itemPos.getBottom() };
        return;
    }

    // The lower half inserts after the row, the upper half before it.
    if (oldY > itemPos.getY() + h / 2)
    {
        pos.y += current->getItemHeight();
        // After the last sibling, moving the pointer left picks an outer level. From an item at x
        // = 60 whose parent is at 40, a pointer at x = 50 climbs once and inserts after the
        // parent. The climb stops at the root's own children.
        while (current->isLastOfSiblings() && current->getParentItem() != nullptr
               && current->getParentItem()->getParentItem() != nullptr && pos.x <= itemPos.getX())
        {
            current = current->getParentItem();
            itemPos = current->getItemPosition (true);
            insertIndex = current->getIndexInParent();
        }
        ++insertIndex;
    }

    pos.x = itemPos.getX();
    // Null when the row is the root itself; handleDrag then hides the marker and handleDrop falls
    // back to the root.
    item = current->getParentItem();
}

void ZATreeView::InsertPointHighlight::SetTargetPosition (const InsertPoint& ip, int width)
{
    // Remembered so that handleDrag can tell whether the target has changed since the last move.
    lastItem = ip.item;
    lastIndex = ip.insertIndex;
    // Centres the circle on the insert point while the line still ends at the given width: a
    // marker 12 high at x = 40 starts at 34.
    const int offset = getHeight() / 2;
    setBounds (ip.pos.x - offset, ip.pos.y - offset, width - (ip.pos.x - offset), getHeight());
}

void ZATreeView::InsertPointHighlight::paint (juce::Graphics& g)
{
    juce::Path p;
    const float h = (float) getHeight();
    // Inset by 2 so that the stroke of the same width is not clipped; the line starts where the
    // circle ends.
    p.addEllipse (2.0f, 2.0f, h - 4.0f, h - 4.0f);
    p.startNewSubPath (h - 2.0f, h / 2.0f);
    p.lineTo ((float) getWidth(), h / 2.0f);
    g.setColour (findColour (ZATreeView::dragAndDropIndicatorColourId, true));
    g.strokePath (p, juce::PathStrokeType (2.0f));
}

void ZATreeView::TargetGroupHighlight::paint (juce::Graphics& g)
{
    g.setColour (findColour (ZATreeView::dragAndDropIndicatorColourId, true));
    g.drawRoundedRectangle (1.0f, 1.0f, (float) getWidth() - 2.0f, (float) getHeight() - 2.0f, 3.0f, 2.0f);
}

//==============================================================================
ZATreeView::ZATreeView (const juce::String& name)
    : juce::Component (name)
{
    viewport = std::make_unique<ZATreeViewport>();
    // The viewport deletes the content component, because the second argument hands over
    // ownership.
    viewport->setViewedComponent (new ZATreeViewContentComponent (*this), true);
    addAndMakeVisible (viewport.get());
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::focusContainer);
}

ZATreeView::~ZATreeView()
{
    // The root is not deleted with the view, only detached, and this happens while the content
    // component still exists.
    if (rootItem != nullptr)
        rootItem->setOwnerView (nullptr);
    viewport.reset();
}

ZATreeViewContentComponent* ZATreeView::getContentComponent() const noexcept
{
    // Null once the viewport is gone or holds something else, so callers check the result.
    return viewport != nullptr ? dynamic_cast<ZATreeViewContentComponent*> (viewport->getViewedComponent()) : nullptr;
}

void ZATreeView::updateRootOpenness()
{
    // A hidden root has to be open or no row would show. Closing it first makes the opening a real
    // change, which lets the root build its sub-items.
    if (rootItem != nullptr && (defaultOpenness || ! rootItemVisible))
    {
        rootItem->setOpen (false);
        rootItem->setOpen (true);
    }
}

void ZATreeView::setRootItem (ZATreeViewItem* newRootItem)
{
    if (rootItem == newRootItem)
        return;
    // An item belongs to one view at a time, so it is first taken out of the view that shows it.
    if (newRootItem != nullptr && newRootItem->ownerView != nullptr && newRootItem->ownerView != this)
        newRootItem->ownerView->setRootItem (nullptr);

    // The old root is only detached; deleteRootItem is the call that also deletes it.
    if (rootItem != nullptr)
        rootItem->setOwnerView (nullptr);

    rootItem = newRootItem;
    if (auto* content = getContentComponent())
        content->buttonUnderMouse = nullptr;

    if (newRootItem != nullptr)
        newRootItem->setOwnerView (this);

    // Positions are computed before the root is opened, and itemsChanged afterwards covers the
    // rows that opening adds.
    needsRecalculating = true;
    recalculateIfNeeded();
    updateRootOpenness();
    itemsChanged();
}

void ZATreeView::deleteRootItem()
{
    // Holds the item until the end of the function, so it is deleted only after setRootItem has
    // detached it.
    std::unique_ptr<ZATreeViewItem> old (rootItem);
    setRootItem (nullptr);
}

void ZATreeView::setRootItemVisible (bool shouldBeVisible)
{
    rootItemVisible = shouldBeVisible;
    updateRootOpenness();
    itemsChanged();
}

void ZATreeView::setDefaultOpenness (bool isOpenByDefault)
{
    if (defaultOpenness != isOpenByDefault)
    {
        defaultOpenness = isOpenByDefault;
        itemsChanged();
    }
}

void ZATreeView::setOpenCloseButtonsVisible (bool shouldBeVisible)
{
    if (openCloseButtonsVisible != shouldBeVisible)
    {
        openCloseButtonsVisible = shouldBeVisible;
        itemsChanged();
    }
}

void ZATreeView::setIndentSize (int newIndentSize)
{
    if (indentSize != newIndentSize)
    {
        indentSize = newIndentSize;
        itemsChanged();
    }
}

void ZATreeView::clearSelectedItems()
{
    if (rootItem != nullptr)
        rootItem->deselectAllRecursively (nullptr);
}

int ZATreeView::getNumSelectedItems (int maximumDepthToSearchTo) const
{
    return rootItem != nullptr ? rootItem->countSelectedItemsRecursively (maximumDepthToSearchTo) : 0;
}

ZATreeViewItem* ZATreeView::getSelectedItem (int index) const
{
    return rootItem != nullptr ? rootItem->getSelectedItemWithIndex (index) : nullptr;
}

int ZATreeView::getNumRowsInTree() const
{
    // The root counts itself as a row: with three closed children it reports 4 rows, of which 3
    // remain when it is hidden.
    return rootItem != nullptr ? rootItem->getNumRows() - (rootItemVisible ? 0 : 1) : 0;
}

ZATreeViewItem* ZATreeView::getItemOnRow (int index) const
{
    return rootItem != nullptr ? rootItem->getItemOnRow (index + (rootItemVisible ? 0 : 1)) : nullptr;
}

ZATreeViewItem* ZATreeView::getItemAt (int yPosition) const
{
    auto* content = getContentComponent();
    if (content == nullptr)
        return nullptr;
    juce::Rectangle<int> pos;
    // The y given is relative to the view, so the scroll offset is applied here; x plays no part
    // in the lookup.
    return content->findItemAt (content->getLocalPoint (this, juce::Point<int> (0, yPosition)).y, pos);
}

void ZATreeView::itemsChanged()
{
    // Cheap to call repeatedly: it leaves a flag and one pending update, and the layout is
    // computed later.
    needsRecalculating = true;
    repaint();
    if (auto* content = getContentComponent())
        content->triggerAsyncUpdate();
}

void ZATreeView::recalculateIfNeeded()
{
    if (! needsRecalculating)
        return;
    // Cleared before the work, which both stops nested calls from starting over and lets changes
    // made meanwhile, such as the resize below, request another pass.
    needsRecalculating = false;

    const juce::ScopedLock lock (nodeAlterationLock);
    if (rootItem != nullptr)
        rootItem->updatePositions (rootItemVisible ? 0 : -rootItem->getItemHeight());

    // Row components are placed from the item positions, so this has to follow updatePositions.
    viewport->updateComponents (false);

    if (auto* content = getContentComponent())
    {
        // At least as wide as the visible area, else 50 pixels wider than the widest content. A
        // hidden root's row is left out of the height: 80 in total with a root of 20 gives 60.
        if (rootItem != nullptr)
            content->setSize (juce::jmax (viewport->getMaximumVisibleWidth(), rootItem->totalWidth + 50),
                              rootItem->totalHeight - (rootItemVisible ? 0 : rootItem->itemHeight));
        else
            content->setSize (0, 0);
    }
}

void ZATreeView::paint (juce::Graphics& g)
{
    g.fillAll (findColour (backgroundColourId));
}

void ZATreeView::resized()
{
    viewport->setBounds (getLocalBounds());
    itemsChanged();
    // Recalculated at once instead of waiting for the async update, so the rows fit the new size
    // straight away.
    recalculateIfNeeded();
}

void ZATreeView::colourChanged()
{
    // The view may claim to be opaque only if its background fill covers what lies behind it.
    setOpaque (findColour (backgroundColourId).isOpaque());
    repaint();
}

void ZATreeView::scrollToKeepItemVisible (ZATreeViewItem* item)
{
    if (item == nullptr || item->ownerView != this)
        return;
    recalculateIfNeeded();
    // An item inside a closed branch has no row of its own, so the ancestor that stands for it is
    // scrolled to.
    item = item->getDeepestOpenParentItem();

    const int y = item->y;
    auto viewTop = viewport->getViewPositionY();
    auto viewH = viewport->getViewHeight();
    // Scrolls no further than needed. With the view showing 100 to 300, a row at 290 that is 20
    // high ends at 310, so the new top is 110.
    if (y < viewTop)
        viewport->setViewPosition (viewport->getViewPositionX(), y);
    else if (y + item->itemHeight > viewTop + viewH)
        viewport->setViewPosition (viewport->getViewPositionX(), (y + item->itemHeight) - viewH);
}

void ZATreeView::moveSelectedRow (int delta)
{
    const int numRows = getNumRowsInTree();
    if (numRows <= 0)
        return;

    // With nothing selected the move counts from row 0, so one step down selects row 1.
    int rowSelected = 0;
    if (auto* first = getSelectedItem (0))
        rowSelected = first->getRowNumberInTree();
    rowSelected = juce::jlimit (0, numRows - 1, rowSelected + delta);

    // Rows that cannot be selected are skipped in the direction of travel; if the end comes first,
    // the selection stays as it was.
    for (;;)
    {
        auto* item = getItemOnRow (rowSelected);
        if (item == nullptr)
            return;
        if (item->canBeSelected())
        {
            item->setSelected (true, true);
            scrollToKeepItemVisible (item);
            return;
        }
        const int next = juce::jlimit (0, numRows - 1, rowSelected + (delta < 0 ? -1 : 1));
        if (next == rowSelected)
            return;
        rowSelected = next;
    }
}

void ZATreeView::moveByPages (int numPages)
{
    auto* current = getSelectedItem (0);
    if (current == nullptr)
        return;
    recalculateIfNeeded();
    // One page is the view's height less the current item's: from y = 100 in a view 300 high with
    // a row of 20, page down aims at 380.
    const int targetY = current->y + numPages * (getHeight() - current->totalHeight);
    int row = current->getRowNumberInTree();
    for (;;)
    {
        // Moves row by row, so unselectable rows are handled as with the arrow keys. The loop ends
        // at the target or when a step no longer changes the row.
        moveSelectedRow (numPages > 0 ? 1 : -1);
        current = getSelectedItem (0);
        if (current == nullptr)
            return;
        const int newRow = current->getRowNumberInTree();
        if (newRow == row)
            return;
        row = newRow;
        if (numPages < 0 ? current->y <= targetY : current->y >= targetY)
            return;
    }
}

bool ZATreeView::keyPressed (const juce::KeyPress& key)
{
    if (rootItem == nullptr)
        return false;
    // Combinations with a modifier key are left to others, including the viewport.
    if (key.getModifiers().isAnyModifierKeyDown())
        return false;

    if (key == juce::KeyPress::upKey)       { moveSelectedRow (-1); return true; }
    if (key == juce::KeyPress::downKey)     { moveSelectedRow (1); return true; }
    // The huge step is clamped to the first or last row, yet small enough that adding a row number
    // cannot overflow an int.
    if (key == juce::KeyPress::homeKey)     { moveSelectedRow (-0x3fffffff); return true; }
    if (key == juce::KeyPress::endKey)      { moveSelectedRow (0x3fffffff); return true; }
    if (key == juce::KeyPress::pageUpKey)   { moveByPages (-1); return true; }
    if (key == juce::KeyPress::pageDownKey) { moveByPages (1); return true; }

    // Return is used up only when it toggles an item; on a leaf or with no selection it stays
    // available to others.
    if (key == juce::KeyPress::returnKey)
    {
        if (auto* first = getSelectedItem (0))
            if (first->mightContainSubItems())
            {
                first->setOpen (! first->isOpen());
                return true;
            }
        return false;
    }

    // Left closes an open item, otherwise selects its parent unless that is the hidden root. The
    // key counts as handled even when nothing happens, so the viewport does not scroll on it.
    if (key == juce::KeyPress::leftKey)
    {
        if (auto* first = getSelectedItem (0))
        {
            if (first->isOpen())
            {
                first->setOpen (false);
            }
            else if (auto* parent = first->getParentItem())
            {
                if (rootItemVisible || parent != rootItem)
                {
                    parent->setSelected (true, true);
                    scrollToKeepItemVisible (parent);
                }
            }
        }
        return true;
    }

    if (key == juce::KeyPress::rightKey)
    {
        if (auto* first = getSelectedItem (0))
        {
            // On an open item the next row is normally its first sub-item, so pressing right
            // repeatedly walks into the branch.
            if (first->isOpen() || ! first->mightContainSubItems())
                moveSelectedRow (1);
            else
                first->setOpen (true);
        }
        return true;
    }

    return false;
}

//==============================================================================
void ZATreeView::showDragHighlight (const InsertPoint& ip)
{
    if (dragInsertPointHighlight == nullptr)
    {
        dragInsertPointHighlight = std::make_unique<InsertPointHighlight>();
        dragTargetGroupHighlight = std::make_unique<TargetGroupHighlight>();
        addAndMakeVisible (dragInsertPointHighlight.get());
        addAndMakeVisible (dragTargetGroupHighlight.get());
    }
    // Repeats the drag callback every 100 ms while the mouse rests, which keeps the view scrolling
    // at its edges.
    beginDragAutoRepeat (100);
    dragInsertPointHighlight->SetTargetPosition (ip, viewport->getViewWidth());
    if (ip.item != nullptr)
    {
        auto r = ip.item->getItemPosition (true);
        // The outline surrounds the target's row, not its whole branch; a hidden root has no row,
        // so it gets an empty outline.
        r.setHeight (ip.item->getItemHeight());
        if (! rootItemVisible && ip.item == rootItem)
            r = {};
        dragTargetGroupHighlight->setBounds (r);
    }
    dragInsertPointHighlight->setVisible (true);
    dragTargetGroupHighlight->setVisible (true);
}

void ZATreeView::hideDragHighlight()
{
    // Deleted and not just hidden: handleDrag takes a missing marker as a sign to look at the
    // target again.
    dragInsertPointHighlight.reset();
    dragTargetGroupHighlight.reset();
}

void ZATreeView::handleDrag (const juce::StringArray& files, const SourceDetails& details)
{
    // Scrolls when the pointer is within 20 pixels of an edge. This comes before the insert point
    // is worked out, as the rows move under the pointer.
    const bool scrolled = viewport->autoScroll (details.localPosition.x, details.localPosition.y, 20, 10);
    InsertPoint ip (*this, files, details);
    if (ip.item == nullptr)
    {
        hideDragHighlight();
        return;
    }

    // With the same target and no scrolling the marker is already right, so the item is not asked
    // again.
    if (scrolled || dragInsertPointHighlight == nullptr
        || dragInsertPointHighlight->lastItem != ip.item || dragInsertPointHighlight->lastIndex != ip.insertIndex)
    {
        const bool interested = files.isEmpty() ? ip.item->isInterestedInDragSource (details)
                                                : ip.item->isInterestedInFileDrag (files);
        if (interested)
            showDragHighlight (ip);
        else
        {
            hideDragHighlight();
        }
    }
}

void ZATreeView::handleDrop (const juce::StringArray& files, const SourceDetails& details)
{
    hideDragHighlight();
    InsertPoint ip (*this, files, details);
    // A drop without a target goes to the front of the root's sub-items; a view without a root
    // ignores it.
    if (ip.item == nullptr)
    {
        ip.item = rootItem;
        ip.insertIndex = 0;
    }
    if (ip.item == nullptr)
        return;

    // An empty file list marks a drag that started in the application and not one of files.
    if (files.isEmpty())
    {
        if (ip.item->isInterestedInDragSource (details))
            ip.item->itemDropped (details, ip.insertIndex);
    }
    else if (ip.item->isInterestedInFileDrag (files))
    {
        ip.item->filesDropped (files, ip.insertIndex);
    }
}

void ZATreeView::fileDragMove (const juce::StringArray& files, int x, int y)
{
    // Files come without a drag description, so an empty one is made up with this view as its
    // source, and both kinds of drag share one path.
    handleDrag (files, SourceDetails (juce::var(), this, { x, y }));
}

void ZATreeView::filesDropped (const juce::StringArray& files, int x, int y)
{
    handleDrop (files, SourceDetails (juce::var(), this, { x, y }));
}

void ZATreeView::itemDragMove (const SourceDetails& details)
{
    // The empty list tells handleDrag that this is an item drag.
    handleDrag ({}, details);
}

void ZATreeView::itemDropped (const SourceDetails& details)
{
    handleDrop ({}, details);
}
