/*
 * Declares a tree view in which each item owns its sub-items and one content component inside a
 * viewport paints the rows. Items reach the view through ownerView, which setOwnerView hands down
 * the branch. A change of structure or openness travels from the item to the view's itemsChanged.
 * Row geometry is cached in the items by updatePositions and read back for painting and hit
 * testing, so it is only as fresh as the last such pass.
 */
#pragma once

#include "platform/JuceIncludes.h"

class ZATreeView;
class ZATreeViewContentComponent;

// A node of the designer's tree view. The programming interface and the row,
// selection and openness rules are those of the framework's tree item, with
// fixed 20-pixel default indents, connecting lines only where an item was told
// to draw them, and sub-item removal that always deletes. Message thread only.
class ZATreeViewItem
{
public:
    ZATreeViewItem();
    virtual ~ZATreeViewItem();

    virtual bool mightContainSubItems() = 0;
    // Saved as the "id" of an openness record and compared again on restore, so it should be
    // stable and distinct among siblings. Siblings that share a name are matched in list order.
    virtual juce::String getUniqueName() const { return {}; }
    // Runs after the new state is stored and the view has been told, so isOpen() already agrees
    // with the argument. addSubItem also calls it with true for an item that is open on arrival,
    // so sub-items can be created here on demand.
    virtual void itemOpennessChanged (bool isNowOpen) {}
    // A negative width means the row takes what is left of the view after its indent: 260 pixels
    // for a 300-pixel view and a 40-pixel indent.
    virtual int getItemWidth() const { return -1; }
    // Copied into itemHeight by addSubItem and updatePositions. A different return value does not
    // affect painting or hit testing until updatePositions runs again.
    virtual int getItemHeight() const { return 20; }
    // Consulted only when selecting, so an item that stops being selectable can still be
    // deselected.
    virtual bool canBeSelected() const { return true; }
    // A custom row component; the view takes ownership.
    virtual juce::Component* createItemComponent() { return nullptr; }
    virtual void paintItem (juce::Graphics&, int width, int height) {}
    virtual void paintOpenCloseButton (juce::Graphics&, const juce::Rectangle<float>& area,
                                       juce::Colour backgroundColour, bool isMouseOver);
    virtual void paintHorizontalConnectingLine (juce::Graphics&, const juce::Line<float>& line);
    virtual void paintVerticalConnectingLine (juce::Graphics&, const juce::Line<float>& line);
    virtual void itemClicked (const juce::MouseEvent&) {}
    virtual void itemDoubleClicked (const juce::MouseEvent&);
    virtual void itemSelectionChanged (bool isNowSelected) {}
    // setOwnerView calls this on the items below the one it was invoked on, sub-items before their
    // parent, with ownerView already updated.
    virtual void ownerViewChanged (ZATreeView* newOwner) {}
    virtual juce::String getTooltip() { return {}; }
    virtual juce::var getDragSourceDescription() { return {}; }
    virtual bool isInterestedInFileDrag (const juce::StringArray&) { return false; }
    virtual void filesDropped (const juce::StringArray&, int insertIndex) {}
    virtual bool isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails&) { return false; }
    virtual void itemDropped (const juce::DragAndDropTarget::SourceDetails&, int insertIndex) {}

    // Restores openness from an "OPEN"/"CLOSED" element when it goes out of scope.
    class OpennessRestorer
    {
    public:
        // Takes over the XML but keeps only a reference to the item, so the item must outlive this
        // object. With a null state the destructor does nothing.
        OpennessRestorer (ZATreeViewItem& item, std::unique_ptr<juce::XmlElement> state);
        ~OpennessRestorer();

    private:
        ZATreeViewItem& item;
        std::unique_ptr<juce::XmlElement> state;
        JUCE_DECLARE_NON_COPYABLE (OpennessRestorer)
    };

    // Takes ownership, so the item must be allocated with new and must not sit in another item's
    // list: parentItem is overwritten without removing it from an earlier parent. Null is ignored.
    void addSubItem (ZATreeViewItem* newItem);
    void removeSubItem (int index);
    void clearSubItems();
    // The bare removal step, with no lock and no notice to the view; removeSubItem adds both.
    // Returns false when the index is out of range.
    bool removeSubItemFromList (int index);
    void removeAllSubItemsFromList();
    int getNumSubItems() const noexcept { return subItems.size(); }
    // An index out of range gives null, which removeSubItemFromList relies on as its bounds check.
    ZATreeViewItem* getSubItem (int index) const noexcept { return subItems[index]; }
    ZATreeViewItem* getParentItem() const noexcept { return parentItem; }
    ZATreeView* getOwnerView() const noexcept { return ownerView; }

    bool isOpen() const noexcept;
    void setOpen (bool shouldBeOpen);
    // 0 follows the view's default, 1 is closed and 2 is open; other values are clamped into that
    // range.
    void setOpenness (int newOpenness);
    int getOpenness() const noexcept { return openness; }
    void restoreToDefaultOpenness();
    bool isSelected() const noexcept { return selected; }
    void setSelected (bool shouldBeSelected, bool deselectOtherItemsFirst);
    void deselectAllRecursively (ZATreeViewItem* itemToIgnore);

    int getIndentX() const;
    // Counts ancestors. The root has depth 0 with countRoot and -1 without it, and its direct
    // sub-items have 1 and 0.
    int getDepth (bool countRoot) const;
    int getNumRows() const;
    ZATreeViewItem* getItemOnRow (int index);
    int getRowNumberInTree() const;
    ZATreeViewItem* getNextVisibleItem (bool recurse) const;
    ZATreeViewItem* findItemRecursively (int targetY);
    int countSelectedItemsRecursively (int depth) const;
    ZATreeViewItem* getSelectedItemWithIndex (int index);
    ZATreeViewItem* getTopLevelItem();
    int getIndexInParent() const;
    bool isLastOfSiblings() const;
    bool areAllParentsOpen() const;
    ZATreeViewItem* getDeepestOpenParentItem();
    bool areLinesDrawn() const noexcept { return drawLinesSet && drawLinesInside; }
    juce::Rectangle<int> getItemPosition (bool relativeToTreeViewTopLeft) const;
    void updatePositions (int newY);
    void setOwnerView (ZATreeView* newOwner);
    void paintRecursively (juce::Graphics&, int width);
    void repaintItem() const;
    void treeHasChanged() const;
    // areLinesDrawn() stays false until this is called with true. The setting governs the lines of
    // the direct sub-items, because painting asks the parent; a root, having no parent, asks
    // itself.
    void setLinesDrawnForSubItems (bool shouldDraw) { drawLinesInside = shouldDraw; drawLinesSet = true; }
    // Extends the background fill and the clip leftwards over the indent.
    void setDrawsInLeftMargin (bool b) noexcept { drawsInLeftMargin = b; }
    // Lets the fill and clip of a fixed-width row run to the right edge, while paintItem still
    // receives the fixed width.
    void setDrawsInRightMargin (bool b) noexcept { drawsInRightMargin = b; }

    // The openness of this item and its open descendants as XML ("OPEN" with
    // one child per recorded sub-item carrying its unique name as "id").
    std::unique_ptr<juce::XmlElement> getOpennessState() const;
    void restoreOpennessState (const juce::XmlElement& e);

    // Null while the item belongs to no view, in which case unset openness counts as closed and
    // the indent is 0.
    ZATreeView* ownerView = nullptr;
    ZATreeViewItem* parentItem = nullptr;
    juce::OwnedArray<ZATreeViewItem> subItems;
    // y is in content coordinates, and totalHeight spans the open sub-items as well as the item's
    // own row. Items under a closed parent are not updated, so these values hold only where
    // areAllParentsOpen() is true.
    int y = 0, itemHeight = 0, totalHeight = 0, itemWidth = 0, totalWidth = 0;
    // Taken from a process-wide counter, so unlike an address it is not reused when an item is
    // deleted and another is allocated in its place.
    int uid;
    bool selected = false, redrawNeeded = true, drawLinesInside = false, drawLinesSet = false,
         drawsInLeftMargin = false, drawsInRightMargin = false;
    // Two bits are enough for 0 to 2, but the field must be unsigned: a signed two-bit field could
    // not hold 2.
    unsigned int openness : 2;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZATreeViewItem)
};

// The viewport of a tree view: keeps the row components up to date as it scrolls.
class ZATreeViewport : public juce::Viewport
{
public:
    ZATreeViewport() = default;
    void updateComponents (bool triggerResize);
    void visibleAreaChanged (const juce::Rectangle<int>&) override;
    bool keyPressed (const juce::KeyPress&) override;

    int lastX = -1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZATreeViewport)
};

// Paints every row, does the hit testing and turns the mouse into openness
// changes, selections, clicks and drags; hosts custom row components.
class ZATreeViewContentComponent : public juce::Component,
                                   public juce::TooltipClient,
                                   public juce::AsyncUpdater
{
public:
    explicit ZATreeViewContentComponent (ZATreeView& owner);
    ~ZATreeViewContentComponent() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent& e) override { updateItemUnderMouse (e); }
    void mouseExit (const juce::MouseEvent& e) override { updateItemUnderMouse (e); }
    void paint (juce::Graphics&) override;
    void resized() override;
    juce::String getTooltip() override;
    void handleAsyncUpdate() override;

    ZATreeViewItem* findItemAt (int y, juce::Rectangle<int>& itemPosition) const;
    void updateComponents();
    void updateItemUnderMouse (const juce::MouseEvent&);
    void repaintButtonUnderMouse();
    void selectBasedOnModifiers (ZATreeViewItem* item, juce::ModifierKeys modifiers);
    // Compares addresses only, so neither item is dereferenced.
    bool isMouseOverButton (ZATreeViewItem* item) const noexcept { return item == buttonUnderMouse; }
    int GetNumRowComponents() const noexcept { return rows.size(); }
    juce::Component* GetRowComponentFor (const ZATreeViewItem* item) const;

    // Held by reference, so the view must outlive its content component.
    ZATreeView& owner;
    ZATreeViewItem* buttonUnderMouse = nullptr;
    bool dragStarted = false;
    bool selectOnMouseUp = false;

private:
    // Ties a row's component to its item and owns the component. If the component is deleted
    // elsewhere the weak reference turns null, and the destructor then deletes null, which does
    // nothing. The uid is a copy, so it can be compared without touching the item.
    struct RowRecord
    {
        // The item must not be null, since its uid is read here.
        RowRecord (juce::Component* c, ZATreeViewItem* i) : component (c), item (i), uid (i->uid) {}
        ~RowRecord() { delete component.get(); }
        juce::WeakReference<juce::Component> component;
        ZATreeViewItem* item;
        int uid;
        bool keep = true;
    };
    juce::OwnedArray<RowRecord> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZATreeViewContentComponent)
};

// The designer's tree view: the framework tree view's interface and colour
// ids, built on one content component that paints every row. Message thread only.
class ZATreeView : public juce::Component,
                   public juce::SettableTooltipClient,
                   public juce::FileDragAndDropTarget,
                   public juce::DragAndDropTarget
{
public:
    enum ColourIds
    {
        backgroundColourId = 0x1000500,
        linesColourId = 0x1000501,
        dragAndDropIndicatorColourId = 0x1000502,
        selectedItemBackgroundColourId = 0x1000503,
        oddItemsColourId = 0x1000504,
        evenItemsColourId = 0x1000505
    };

    // Where a drop would land: position in view coordinates, target and index.
    struct InsertPoint
    {
        InsertPoint (ZATreeView& view, const juce::StringArray& files, const SourceDetails& details);
        juce::Point<int> pos;
        ZATreeViewItem* item = nullptr;
        int insertIndex = 0;
    };

    class InsertPointHighlight : public juce::Component
    {
    public:
        // Ignoring the mouse keeps the marker from coming between the pointer and the rows it is
        // drawn over.
        InsertPointHighlight() { setSize (100, 12); setAlwaysOnTop (true); setInterceptsMouseClicks (false, false); }
        void SetTargetPosition (const InsertPoint& ip, int width);
        void paint (juce::Graphics&) override;
        ZATreeViewItem* lastItem = nullptr;
        int lastIndex = 0;
    };

    class TargetGroupHighlight : public juce::Component
    {
    public:
        TargetGroupHighlight() { setAlwaysOnTop (true); setInterceptsMouseClicks (false, false); }
        void paint (juce::Graphics&) override;
    };

    explicit ZATreeView (const juce::String& name = {});
    ~ZATreeView() override;

    void setRootItem (ZATreeViewItem* newRootItem);
    ZATreeViewItem* getRootItem() const noexcept { return rootItem; }
    void deleteRootItem();
    void setRootItemVisible (bool shouldBeVisible);
    bool isRootItemVisible() const noexcept { return rootItemVisible; }
    void setDefaultOpenness (bool isOpenByDefault);
    bool areItemsOpenByDefault() const noexcept { return defaultOpenness; }
    void setOpenCloseButtonsVisible (bool shouldBeVisible);
    bool areOpenCloseButtonsVisible() const noexcept { return openCloseButtonsVisible; }
    void setMultiSelectEnabled (bool canMultiSelect) { multiSelectEnabled = canMultiSelect; }
    bool isMultiSelectEnabled() const noexcept { return multiSelectEnabled; }
    void setIndentSize (int newIndentSize);
    // A negative size, including the initial -1, selects 20 pixels. A size of 0 is kept and puts
    // each level at the left edge.
    int getIndentSize() const noexcept { return indentSize >= 0 ? indentSize : 20; }
    ZATreeViewport* getViewport() const noexcept { return viewport.get(); }
    ZATreeViewContentComponent* getContentComponent() const noexcept;
    void clearSelectedItems();
    int getNumSelectedItems (int maximumDepthToSearchTo = -1) const;
    ZATreeViewItem* getSelectedItem (int index) const;
    int getNumRowsInTree() const;
    ZATreeViewItem* getItemOnRow (int index) const;
    ZATreeViewItem* getItemAt (int yPosition) const;
    void scrollToKeepItemVisible (ZATreeViewItem* item);
    void moveSelectedRow (int delta);
    void itemsChanged();
    void recalculateIfNeeded();

    void paint (juce::Graphics&) override;
    void resized() override;
    void enablementChanged() override { repaint(); }
    void colourChanged() override;
    bool keyPressed (const juce::KeyPress&) override;

    // The view turns no file drag away here; the test that looks at the files is the one of the
    // same name on the items.
    bool isInterestedInFileDrag (const juce::StringArray&) override { return true; }
    // Entering is treated as a first move, so both events go through one path.
    void fileDragEnter (const juce::StringArray& files, int x, int y) override { fileDragMove (files, x, y); }
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray&) override { hideDragHighlight(); }
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    bool isInterestedInDragSource (const SourceDetails&) override { return true; }
    void itemDragEnter (const SourceDetails& d) override { itemDragMove (d); }
    void itemDragMove (const SourceDetails& d) override;
    void itemDragExit (const SourceDetails&) override { hideDragHighlight(); }
    void itemDropped (const SourceDetails& d) override;

    // Public because the items lock it around changes to their sub-item lists. The lock is
    // re-entrant, so a change made on the same thread while it is held does not deadlock.
    juce::CriticalSection nodeAlterationLock;
    std::unique_ptr<InsertPointHighlight> dragInsertPointHighlight;
    std::unique_ptr<TargetGroupHighlight> dragTargetGroupHighlight;

private:
    void moveByPages (int numPages);
    void showDragHighlight (const InsertPoint&);
    void hideDragHighlight();
    void handleDrag (const juce::StringArray& files, const SourceDetails& details);
    void handleDrop (const juce::StringArray& files, const SourceDetails& details);
    void updateRootOpenness();

    // getItemPosition and repaintItem use getViewport() without a null test, so the viewport must
    // exist for as long as items point to this view.
    std::unique_ptr<ZATreeViewport> viewport;
    ZATreeViewItem* rootItem = nullptr;
    int indentSize = -1;
    // isOpen() reads defaultOpenness on each call, so changing it flips the items whose openness
    // is 0 without writing to them.
    bool defaultOpenness = false, needsRecalculating = true, rootItemVisible = true,
         multiSelectEnabled = false, openCloseButtonsVisible = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZATreeView)
};
