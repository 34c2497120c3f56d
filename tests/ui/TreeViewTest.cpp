/*
 * Tests a tree view in two layers. The first fixture builds a tree by hand from items whose
 * answers are plain fields, ten groups of two leaves under a hidden root, and checks rows,
 * selection, saved openness, mouse, drag and drop and keys. The second uses a view whose rows
 * mirror juce::ValueTree nodes: the nodes hold the data, while rows are made when a parent opens
 * and dropped when it closes. The last tests use such items without a view. Positions are only
 * valid after a recalculation, so the helpers ask for one before they read them.
 */
#include "host/GuiTestKit.h"
#include "ui/lookandfeel/CTrellaneLookAndFeel.h"
#include "ui/trees/CJIxoTreeView.h"
#include "ui/trees/CValueTreeItem.h"

using namespace GuiTestKit;

namespace
{
// Answers the tree's questions from its fields and counts the calls it gets, so a test can change
// an item's behaviour at any point and then see what reached it.
struct TestItem : public ZATreeViewItem
{
    explicit TestItem (juce::String n, bool container = true) : name (std::move (n)), isContainer (container) {}
    bool mightContainSubItems() override { return isContainer; }
    juce::String getUniqueName() const override { return name; }
    bool canBeSelected() const override { return selectable; }
    void itemClicked (const juce::MouseEvent&) override { ++clicks; }
    void itemSelectionChanged (bool) override { ++selectionNotes; }
    // The fixture's items start with a void value here; the drag test also shows that an empty
    // string starts no drag.
    juce::var getDragSourceDescription() override { return dragDescription; }
    bool isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails&) override { return acceptsDrops; }
    void itemDropped (const juce::DragAndDropTarget::SourceDetails&, int index) override { droppedAt = index; }
    juce::Component* createItemComponent() override { return withComponent ? new juce::Component ("row") : nullptr; }

    // Hands the new child to this item and returns it, so that the caller can add the next level
    // straight away.
    TestItem* Add (const juce::String& n, bool container = true)
    {
        auto* child = new TestItem (n, container);
        addSubItem (child);
        return child;
    }

    juce::String name;
    bool isContainer, selectable = true, acceptsDrops = false, withComponent = false;
    juce::var dragDescription;
    // -100 is no possible insert index, so a drop at index 0 can be told from no drop at all.
    int clicks = 0, selectionNotes = 0, droppedAt = -100;
};

// A drag looks for its container among the parents of the dragged component, so the tree has to
// sit inside this one.
struct DragHost : public juce::Component, public juce::DragAndDropContainer
{
};

// Ten closed rows of 20 pixels take 200 of the view's 300, so nothing needs scrolling until groups
// are opened.
struct TreeFixture : public ::testing::Test
{
    void SetUp() override
    {
        lookAndFeel = std::make_unique<CTrellaneLookAndFeel>();
        juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
        window = std::make_unique<TestWindow> (400, 400);
        window->addAndMakeVisible (host);
        host.setBounds (window->getLocalBounds());
        host.addAndMakeVisible (view);
        view.setBounds (0, 0, 300, 300);

        root = new TestItem ("root");
        for (int i = 0; i < 10; ++i)
        {
            auto* top = root->Add ("top" + juce::String (i));
            top->Add ("child" + juce::String (i) + "a", false);
            top->Add ("child" + juce::String (i) + "b", false);
        }
        view.setRootItem (root);
        view.setRootItemVisible (false);
        // The ten groups are the root's children, and a closed root would show none of them.
        root->setOpen (true);
        view.recalculateIfNeeded();
    }
    void TearDown() override
    {
        // The items are deleted while the view still exists. The host and the view are plain
        // members that outlive the window, so only the view is detached here.
        view.deleteRootItem();
        host.removeAllChildren();
        window.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        lookAndFeel.reset();
    }
    // The cast holds because the root's children are made by TestItem::Add.
    TestItem* Top (int i) { return static_cast<TestItem*> (root->getSubItem (i)); }
    juce::Component& Content() { return *view.getContentComponent(); }
    // Measures dx from the left edge of the item, so a negative value lands in the button column
    // or the indent. The point is in content coordinates, at half the row's height, and follows
    // rows that moved when a group opened or closed.
    juce::Point<int> RowPoint (ZATreeViewItem* item, int dx)
    {
        view.recalculateIfNeeded();
        auto pos = item->getItemPosition (false);
        return { pos.getX() + dx, pos.getY() + item->itemHeight / 2 };
    }

    std::unique_ptr<CTrellaneLookAndFeel> lookAndFeel;
    std::unique_ptr<TestWindow> window;
    DragHost host;
    ZATreeView view;
    // Made with new in SetUp, handed to the view and deleted through it in TearDown.
    TestItem* root = nullptr;
};
}

TEST_F (TreeFixture, RowsIndentsAndQueries)
{
    EXPECT_EQ (view.getNumRowsInTree(), 10);
    EXPECT_EQ (Top (0)->getRowNumberInTree(), 0);
    // Opening the first group puts its two leaves on rows 1 and 2, which pushes the second group
    // from row 1 to row 3.
    Top (0)->setOpen (true);
    auto* grandChild = static_cast<TestItem*> (Top (0)->getSubItem (0));
    EXPECT_EQ (grandChild->getRowNumberInTree(), 1);
    EXPECT_EQ (Top (1)->getRowNumberInTree(), 3);
    EXPECT_EQ (view.getItemOnRow (2), Top (0)->getSubItem (1));

    // Hidden root: indents count from its children; visible root adds one level.
    EXPECT_EQ (grandChild->getIndentX(), 40);
    // A level is 20 pixels wide: the grandchild is at 2 * 20 = 40 below a hidden root and at 60
    // below a visible one, which also takes row 0 for itself.
    view.setRootItemVisible (true);
    EXPECT_EQ (grandChild->getIndentX(), 60);
    EXPECT_EQ (Top (0)->getRowNumberInTree(), 1);
    view.setIndentSize (0);
    EXPECT_EQ (grandChild->getIndentX(), 0);
    view.setIndentSize (-1);
    view.setRootItemVisible (false);

    // Rows are counted from the item itself here, so a closed item has row 0 and nothing after it.
    EXPECT_EQ (Top (2)->getItemOnRow (0), Top (2));
    EXPECT_EQ (Top (2)->getItemOnRow (1), nullptr);
    view.recalculateIfNeeded();
    // The open group is three rows high. Its height is already outside, as is -1, while 25 falls
    // in the second row, the first leaf.
    EXPECT_EQ (Top (0)->findItemRecursively (Top (0)->totalHeight), nullptr);
    EXPECT_EQ (Top (0)->findItemRecursively (-1), nullptr);
    EXPECT_EQ (Top (0)->findItemRecursively (25), Top (0)->getSubItem (0));
    // An index past the end is refused and leaves both leaves in place.
    EXPECT_FALSE (Top (0)->removeSubItemFromList (5));
    EXPECT_EQ (Top (0)->getNumSubItems(), 2);
    EXPECT_FALSE (Top (0)->areLinesDrawn());

    // With false as second argument the other items stay selected. The leaf is in a closed group
    // and counts all the same.
    Top (3)->setSelected (true, false);
    Top (3)->getSubItem (0)->setSelected (true, false);
    // The argument limits the depth: -1 searches the whole branch, 0 only the item itself.
    EXPECT_EQ (Top (3)->countSelectedItemsRecursively (-1), 2);
    EXPECT_EQ (Top (3)->countSelectedItemsRecursively (0), 1);
    EXPECT_EQ (view.getSelectedItem (1), Top (3)->getSubItem (0));

    // An item that cannot be selected leaves the others alone; a repeat changes nothing.
    Top (4)->selectable = false;
    Top (4)->setSelected (true, true);
    EXPECT_EQ (view.getNumSelectedItems(), 2);
    const int notes = Top (3)->selectionNotes;
    Top (3)->setSelected (true, false);
    EXPECT_EQ (Top (3)->selectionNotes, notes);
}

TEST_F (TreeFixture, OpennessSavedAndRestoredAsXml)
{
    Top (1)->setOpen (true);
    Top (3)->setOpen (true);
    // Saved while groups 1 and 3 are open. The states are then turned round and group 5 opened, so
    // the restore has to open two groups and close one that the state does not list.
    auto state = root->getOpennessState();
    ASSERT_NE (state, nullptr);
    EXPECT_TRUE (state->hasTagName ("OPEN"));

    Top (1)->setOpen (false);
    Top (3)->setOpen (false);
    Top (5)->setOpen (true);
    root->restoreOpennessState (*state);
    EXPECT_TRUE (Top (1)->isOpen());
    EXPECT_TRUE (Top (3)->isOpen());
    EXPECT_FALSE (Top (5)->isOpen());

    // Lower-case tags, unknown ids ignored, unmentioned items back to default.
    auto xml = juce::parseXML ("<open><closed id=\"top1\"/><OPEN id=\"nothing\"/><open id=\"top7\"/></open>");
    root->restoreOpennessState (*xml);
    EXPECT_FALSE (Top (1)->isOpen());
    EXPECT_TRUE (Top (7)->isOpen());
    EXPECT_FALSE (Top (3)->isOpen());
    // 0 is the default openness, which is not the same as explicitly closed; the group is shut
    // only because the default is.
    EXPECT_EQ (Top (3)->getOpenness(), 0);

    {
        // The restorer takes the state now and applies it when it is destroyed, so the group is
        // still closed inside the block and open after it.
        ZATreeViewItem::OpennessRestorer restorer (*root, juce::parseXML ("<OPEN><OPEN id=\"top2\"/></OPEN>"));
        EXPECT_FALSE (Top (2)->isOpen());
    }
    EXPECT_TRUE (Top (2)->isOpen());
}

TEST_F (TreeFixture, MouseOpensSelectsAndExtendsSelection)
{
    // A press in the button column toggles openness without selecting.
    Click (Content(), RowPoint (Top (0), -3));
    EXPECT_TRUE (Top (0)->isOpen());
    EXPECT_FALSE (Top (0)->isSelected());
    // A leaf starts 20 pixels to the right of its group, so 25 to its left is under the group's
    // button column, but on the leaf's row. That must neither toggle the group nor select the
    // leaf.
    Click (Content(), RowPoint (Top (0)->getSubItem (0), -25));
    EXPECT_TRUE (Top (0)->isOpen());
    EXPECT_FALSE (Top (0)->getSubItem (0)->isSelected());
    // Closed again so that row numbers and group numbers agree in the checks that follow.
    Top (0)->setOpen (false);

    Click (Content(), RowPoint (Top (2), 10));
    EXPECT_TRUE (Top (2)->isSelected());
    EXPECT_EQ (Top (2)->clicks, 1);

    // Shift extends from the selected block: rows 2-4 then row 7 -> 2..7; row 1 -> 1..4.
    view.setMultiSelectEnabled (true);
    // Group 2 is still selected from the click above, which makes the block 2 to 4.
    for (int i : { 3, 4 })
        Top (i)->setSelected (true, false);
    Click (Content(), RowPoint (Top (7), 10), juce::ModifierKeys (juce::ModifierKeys::shiftModifier));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (Top (i)->isSelected(), i >= 2 && i <= 7) << i;
    view.clearSelectedItems();
    for (int i : { 2, 3, 4 })
        Top (i)->setSelected (true, false);
    // A click above the block measures from its far end, so rows 1 to 4 end up selected.
    Click (Content(), RowPoint (Top (1), 10), juce::ModifierKeys (juce::ModifierKeys::shiftModifier));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (Top (i)->isSelected(), i >= 1 && i <= 4) << i;

    // Past the last of a selection with a gap (rows 2 and 5), Shift fills
    // only from the last: the gap stays unselected.
    view.clearSelectedItems();
    Top (2)->setSelected (true, false);
    Top (5)->setSelected (true, false);
    Click (Content(), RowPoint (Top (7), 10), juce::ModifierKeys (juce::ModifierKeys::shiftModifier));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (Top (i)->isSelected(), i == 2 || (i >= 5 && i <= 7)) << i;
    view.clearSelectedItems();
    for (int i : { 1, 2, 3, 4 })
        Top (i)->setSelected (true, false);

    // Right press on a selected item keeps the selection; a plain click makes it the only one.
    Click (Content(), RowPoint (Top (3), 10), {}, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (view.getNumSelectedItems(), 4);
    Click (Content(), RowPoint (Top (3), 10));
    EXPECT_EQ (view.getNumSelectedItems(), 1);
    EXPECT_TRUE (Top (3)->isSelected());

    // Without open/close buttons a press left of the row selects but is no click.
    view.setMultiSelectEnabled (false);
    // The root is shown below to indent the groups by one more level, which leaves room for a
    // point 5 pixels to the left of the row.
    view.setOpenCloseButtonsVisible (false);
    view.setRootItemVisible (true);
    view.recalculateIfNeeded();
    Top (5)->clicks = 0;
    Click (Content(), RowPoint (Top (5), -5));
    EXPECT_TRUE (Top (5)->isSelected());
    EXPECT_EQ (Top (5)->clicks, 0);
}

TEST_F (TreeFixture, DragStartsAtFivePixelsOnce)
{
    Top (1)->dragDescription = "top1";
    Top (2)->dragDescription = "";
    auto& content = Content();
    auto start = RowPoint (Top (1), 10);

    // Moves 4 pixels, one short of the limit, and keeps the button down so that the next event
    // continues the same press.
    Drag (content, start, start + juce::Point<int> (4, 0), 1, false);
    EXPECT_FALSE (view.getContentComponent()->dragStarted);
    EXPECT_FALSE (host.isDragAndDropActive()) << host.getCurrentDragDescription().toString();
    // Now 6 pixels from where the press began, so the drag starts and carries the item's
    // description.
    SendMouse (*window, PointIn (*window, content, start + juce::Point<int> (0, 6)), Left());
    EXPECT_TRUE (host.isDragAndDropActive());
    EXPECT_EQ (host.getCurrentDragDescription().toString(), "top1");
    // An event without buttons is the release. The drag may end a little later, so the test waits
    // before it starts another.
    SendMouse (*window, PointIn (*window, content, start + juce::Point<int> (0, 40)), {});
    EXPECT_TRUE (TestSupport::PumpUntil ([this] { return ! host.isDragAndDropActive(); }, 3000));

    auto second = RowPoint (Top (2), 10);
    // 20 pixels is far enough; it is the empty description that stops this drag.
    Drag (content, second, second + juce::Point<int> (0, 20));
    EXPECT_FALSE (host.isDragAndDropActive());

    // A right-button drag (the menu button) starts nothing.
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    // A move without buttons first puts the pointer in place, and the last event releases the
    // button so that none is left held for the teardown.
    SendMouse (*window, PointIn (*window, content, start), {});
    SendMouse (*window, PointIn (*window, content, start), right);
    SendMouse (*window, PointIn (*window, content, start + juce::Point<int> (0, 20)), right);
    EXPECT_FALSE (host.isDragAndDropActive());
    SendMouse (*window, PointIn (*window, content, start + juce::Point<int> (0, 20)), {});
}

// A double click on a row opens or closes it; in the button column only its
// two presses count (each toggles), not the double click as well.
TEST_F (TreeFixture, DoubleClicksToggleOnTheRowButNotAgainInTheButtonColumn)
{
    // Two clicks at one point in quick succession make the second a double click as well.
    auto doubleClick = [this] (juce::Point<int> at)
    {
        Click (Content(), at);
        Click (Content(), at);
    };
    doubleClick (RowPoint (Top (1), 10));
    EXPECT_TRUE (Top (1)->isOpen());
    // Two presses open the group and close it. If the double click counted too, a third toggle
    // would leave it open.
    doubleClick (RowPoint (Top (3), -3));
    EXPECT_FALSE (Top (3)->isOpen());
}

TEST_F (TreeFixture, InsertPointsForDrops)
{
    view.recalculateIfNeeded();
    // Drop positions are relative to the view, while the rows are measured in its content, so the
    // point is converted.
    auto details = [this] (juce::Point<int> contentPoint)
    {
        return juce::DragAndDropTarget::SourceDetails ("x", &view, view.getLocalPoint (&Content(), contentPoint));
    };
    Top (4)->acceptsDrops = true;
    // Stays valid for the whole test: the group opened later, number 6, lies below this row.
    auto pos = Top (4)->getItemPosition (false);

    // 10 of 20 pixels down is the middle of an item that accepts drops, so the drop goes into it,
    // at index 0.
    ZATreeView::InsertPoint middle (view, {}, details ({ pos.getX() + 5, pos.getY() + 10 }));
    EXPECT_EQ (middle.item, Top (4));
    EXPECT_EQ (middle.insertIndex, 0);

    // 18 of 20 pixels down is near the lower edge: the drop goes between the groups, behind number
    // 4, which is index 5 of the root.
    ZATreeView::InsertPoint lower (view, {}, details ({ pos.getX() + 5, pos.getY() + 18 }));
    EXPECT_EQ (lower.item, root);
    EXPECT_EQ (lower.insertIndex, 5);

    // The ten rows end at 200, so 290 is below them and the drop is appended as index 10.
    ZATreeView::InsertPoint below (view, {}, details ({ 10, 290 }));
    EXPECT_EQ (below.item, root);
    EXPECT_EQ (below.insertIndex, 10);

    // Below the middle of a group's last child, at or left of its x: after the group.
    Top (6)->setOpen (true);
    view.recalculateIfNeeded();
    // The point is 15 of 20 pixels down the last leaf and 10 to the left of it, which means behind
    // group 6, at index 7 of the root.
    auto* last = Top (6)->getSubItem (1);
    auto lastPos = last->getItemPosition (false);
    ZATreeView::InsertPoint after (view, {}, details ({ lastPos.getX() - 10, lastPos.getY() + 15 }));
    EXPECT_EQ (after.item, root);
    EXPECT_EQ (after.insertIndex, 7);

    // A drop on the middle of an accepting item lands there.
    view.itemDropped (details ({ pos.getX() + 5, pos.getY() + 10 }));
    EXPECT_EQ (Top (4)->droppedAt, 0);
    // A move over the tree creates the highlight and leaving the tree has to remove it.
    view.itemDragMove (details ({ pos.getX() + 5, pos.getY() + 10 }));
    EXPECT_NE (view.dragInsertPointHighlight, nullptr);
    view.itemDragExit (details ({}));
    EXPECT_EQ (view.dragInsertPointHighlight, nullptr);
}

TEST_F (TreeFixture, KeysAndRowComponents)
{
    // A view without a root has no rows and leaves keys unused.
    ZATreeView empty;
    EXPECT_FALSE (empty.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (empty.getNumRowsInTree(), 0);

    Top (0)->setSelected (true, true);
    // The down key has to step over this item to group 2.
    Top (1)->selectable = false;
    EXPECT_TRUE (view.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_TRUE (Top (2)->isSelected());
    // With the last item not selectable, End uses up the key but moves the selection nowhere, not
    // even to the item before.
    Top (9)->selectable = false;
    EXPECT_TRUE (view.keyPressed (juce::KeyPress (juce::KeyPress::endKey)));
    EXPECT_TRUE (Top (2)->isSelected());
    EXPECT_TRUE (view.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_TRUE (Top (2)->isOpen());
    EXPECT_TRUE (view.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_FALSE (Top (2)->isOpen());
    // The group is closed by now and its parent is the hidden root, so the key is used up but the
    // selection cannot move up.
    EXPECT_TRUE (view.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_TRUE (Top (2)->isSelected());

    // Return opens and closes a group (a leaf leaves the key unused); keys
    // with Shift, Ctrl or Alt are not the tree's.
    EXPECT_TRUE (view.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (Top (2)->isOpen());
    EXPECT_TRUE (view.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (Top (2)->isOpen());
    EXPECT_FALSE (view.keyPressed (juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (view.keyPressed (juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_TRUE (Top (2)->isSelected());

    // Pages move by the view's height less the selected item's whole span
    // (an open item with its two rows: 300 - 60); the last row is scrolled
    // up to the view's bottom edge.
    for (int i = 0; i < 10; ++i)
        Top (i)->setOpen (true);
    Top (0)->setSelected (true, true);
    // 240 pixels are 12 rows. With three rows to a group, row 12 is group 4, and the way back ends
    // at row 0.
    EXPECT_TRUE (view.keyPressed (juce::KeyPress (juce::KeyPress::pageDownKey)));
    EXPECT_TRUE (Top (4)->isSelected());
    EXPECT_TRUE (view.keyPressed (juce::KeyPress (juce::KeyPress::pageUpKey)));
    EXPECT_TRUE (Top (0)->isSelected());
    Top (9)->selectable = true;
    EXPECT_TRUE (view.keyPressed (juce::KeyPress (juce::KeyPress::endKey)));
    EXPECT_TRUE (Top (9)->getSubItem (1)->isSelected());
    EXPECT_EQ (view.getViewport()->getViewPositionY(), 30 * 20 - view.getViewport()->getViewHeight());
    // An item inside a closed group is brought into view by its group's row.
    view.getViewport()->setViewPosition (0, 0);
    Top (8)->setOpen (false);
    view.scrollToKeepItemVisible (Top (8)->getSubItem (0));
    // Eight open groups of three rows lie above group 8, so it is row 24 and its lower edge is at
    // 500; the view scrolls just far enough to show that edge.
    EXPECT_EQ (view.getViewport()->getViewPositionY(), 24 * 20 + 20 - view.getViewport()->getViewHeight());
    for (int i = 0; i < 10; ++i)
        Top (i)->setOpen (false);

    // Row components come and go with the visible rows.
    for (int i = 0; i < 10; ++i)
        Top (i)->withComponent = true;
    // The flag is a plain field the tree cannot watch, so it has to be told to look at its items
    // again.
    view.itemsChanged();
    view.recalculateIfNeeded();
    auto* content = view.getContentComponent();
    EXPECT_NE (content->GetRowComponentFor (Top (0)), nullptr);
    for (int i = 0; i < 10; ++i)
        Top (i)->setOpen (true);
    view.recalculateIfNeeded();
    // Thirty rows are 600 pixels high, so the viewport stops at about 300, the furthest it can go.
    // Row 0 is then out of sight and group 9, row 27, is in view.
    view.getViewport()->setViewPosition (0, 400);
    view.recalculateIfNeeded();
    EXPECT_EQ (content->GetRowComponentFor (Top (0)), nullptr);
    EXPECT_NE (content->GetRowComponentFor (Top (9)), nullptr);

    // Closed again, the ten rows fit and each has its component: the rows
    // once shown under them take no room.
    for (int i = 0; i < 10; ++i)
        Top (i)->setOpen (false);
    view.getViewport()->setViewPosition (0, 0);
    view.recalculateIfNeeded();
    for (int i = 0; i < 10; ++i)
        EXPECT_NE (content->GetRowComponentFor (Top (i)), nullptr) << i;
}

//==============================================================================
namespace
{
// The view makes its own root node, so the tests need only its root id to add entries.
struct ValueTreeFixture : public ::testing::Test
{
    void SetUp() override
    {
        lookAndFeel = std::make_unique<CTrellaneLookAndFeel>();
        juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
        window = std::make_unique<TestWindow> (400, 400);
        view = std::make_unique<CJIxoTreeView>();
        window->addAndMakeVisible (*view);
        view->setBounds (0, 0, 300, 300);
    }
    void TearDown() override
    {
        // The view goes before its window, and both go before the look-and-feel they draw with.
        view.reset();
        window.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        lookAndFeel.reset();
    }
    std::unique_ptr<CTrellaneLookAndFeel> lookAndFeel;
    std::unique_ptr<TestWindow> window;
    std::unique_ptr<CJIxoTreeView> view;
};

// Takes a picture of the whole content, not of the visible part, so that row positions fit without
// a scroll offset. It then looks in the first 120 pixels of the row; the tolerance of 40 allows
// for smoothed text edges.
bool RowShowsColour (ZATreeView& view, ZATreeViewItem* item, juce::Colour colour)
{
    view.recalculateIfNeeded();
    auto image = Snapshot (*view.getContentComponent());
    auto pos = item->getItemPosition (false);
    return ImageHasColour (image, colour, { pos.getX(), pos.getY(), 120, item->itemHeight }, 40);
}
}

TEST_F (ValueTreeFixture, EntriesNodesAndRemoval)
{
    // Each of these is a new random id. The one named hidden is never added, so removing it must
    // fail.
    juce::Uuid group, leaf, hidden;
    // The parent is an id the view does not know, so the entry is refused.
    EXPECT_FALSE (view->AddItem (juce::Uuid(), "orphan", "", juce::Uuid()));
    ASSERT_TRUE (view->AddItem (group, "Group", "a group", view->GetRootId()));
    auto* groupItem = view->FindItemById (group.toString(), view->getRootItem());
    ASSERT_NE (groupItem, nullptr);
    EXPECT_FALSE (groupItem->isOpen());
    // Without an item to start from, the search begins at the root.
    EXPECT_EQ (view->FindItemById (view->GetRootId().toString(), nullptr), view->getRootItem());
    EXPECT_EQ (groupItem->getTooltip(), "a group");

    // Under a parent that is shown: its row is rebuilt and opened.
    ASSERT_TRUE (view->AddItem (leaf, "Leaf", "", group));
    EXPECT_TRUE (groupItem->isOpen());
    ASSERT_EQ (groupItem->getNumSubItems(), 1);
    // Closing drops the rows below, so pointers to them must not be used afterwards; the test
    // looks the leaf up again once the group is reopened.
    groupItem->setOpen (false);
    EXPECT_EQ (groupItem->getNumSubItems(), 0);

    // Under a closed parent that exists only as a node: shown once opened.
    juce::Uuid deeper;
    ASSERT_TRUE (view->AddItem (deeper, "Deeper", "", leaf));
    // The node is there at once, but the parent has no row to put a new one under, so no item is
    // found yet.
    EXPECT_TRUE (view->GetItemTree (deeper).isValid());
    EXPECT_EQ (view->FindItemById (deeper.toString(), view->getRootItem()), nullptr);
    groupItem->setOpen (true);
    auto* leafItem = view->FindItemById (leaf.toString(), view->getRootItem());
    ASSERT_NE (leafItem, nullptr);
    leafItem->setOpen (true);
    EXPECT_NE (view->FindItemById (deeper.toString(), view->getRootItem()), nullptr);

    // Removing a shown entry removes its node too: it stays gone after reopening.
    ASSERT_TRUE (view->RemoveItem (leaf));
    // Reopening builds the rows again from the nodes, so a node left behind would bring the leaf
    // back.
    EXPECT_EQ (groupItem->getNumSubItems(), 0);
    groupItem->setOpen (false);
    groupItem->setOpen (true);
    EXPECT_EQ (groupItem->getNumSubItems(), 0);
    EXPECT_FALSE (view->GetItemTree (leaf).isValid());
    EXPECT_FALSE (view->RemoveItem (hidden));

    view->ClearItems();
    EXPECT_EQ (view->getNumRowsInTree(), 0);
    EXPECT_EQ (view->GetRootNode().getNumChildren(), 0);
}

TEST_F (ValueTreeFixture, RowTextColours)
{
    juce::Uuid green, plain, shortColour;
    // Wide letters give enough solid pixels for a colour search to find the text.
    view->AddItem (green, "MMMMMM", "", view->GetRootId());
    view->AddItem (plain, "MMMMMM", "", view->GetRootId());
    view->AddItem (shortColour, "MMMMMM", "", view->GetRootId());
    // Eight digits are alpha, red, green and blue. The six digits on the next line have no alpha
    // and still give opaque red.
    view->GetItemTree (green).setProperty ("vt_text_color", "ff00ff00", nullptr);
    view->GetItemTree (shortColour).setProperty ("vt_text_color", "ff0000", nullptr);

    auto* greenItem = view->FindItemById (green.toString(), view->getRootItem());
    auto* plainItem = view->FindItemById (plain.toString(), view->getRootItem());
    auto* shortItem = view->FindItemById (shortColour.toString(), view->getRootItem());
    EXPECT_TRUE (RowShowsColour (*view, greenItem, juce::Colour (0xff00ff00)));
    EXPECT_TRUE (RowShowsColour (*view, plainItem, juce::Colours::white));
    EXPECT_TRUE (RowShowsColour (*view, shortItem, juce::Colour (0xffff0000)));

    // Selection overrides the entry's own colour: black text on the selection background, and no
    // green left.
    greenItem->setSelected (true, true);
    EXPECT_FALSE (RowShowsColour (*view, greenItem, juce::Colour (0xff00ff00)));
    EXPECT_TRUE (RowShowsColour (*view, greenItem, juce::Colours::black));
    EXPECT_TRUE (RowShowsColour (*view, greenItem, juce::Colour (0xfffee600)));
    EXPECT_FALSE (RowShowsColour (*view, plainItem, juce::Colour (0xfffee600)));
    view->setEnabled (false);
    EXPECT_TRUE (RowShowsColour (*view, plainItem, juce::Colour (0xffafafaf)));
}

TEST_F (ValueTreeFixture, OpeningClearsDirectSubItemsAndTooltipSetter)
{
    juce::Uuid group;
    view->AddItem (group, "Group", "", view->GetRootId());
    auto* groupItem = view->FindItemById (group.toString(), view->getRootItem());
    // This sub-item has no node behind it. Opening builds the rows from the group's node, which
    // has no children, so the loose one disappears.
    groupItem->addSubItem (new CIxoTreeViewItem (juce::ValueTree ("Loose"), view.get(), 0));
    groupItem->setOpen (true);
    EXPECT_EQ (groupItem->getNumSubItems(), 0);

    struct Counter : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++changes; }
        int changes = 0;
    } counter;
    juce::ValueTree node ("Function");
    CValueTreeItem item (node);
    // Added after the item is built, so that only the calls below are counted. Copies of a
    // ValueTree share their data, so the listener hears changes made through the item.
    node.addListener (&counter);
    item.SetTooltip ("Adds two numbers");
    // Setting the same text again sends no notice, which is why one change is counted for two
    // calls.
    item.SetTooltip ("Adds two numbers");
    EXPECT_EQ (counter.changes, 1);
    EXPECT_EQ (item.getTooltip(), "Adds two numbers");
}

TEST (ValueTreeItemOwner, TheOwnerDecidesWhetherTooltipsShowDownToTheSubItems)
{
    // Counts how often it is asked, to show that the answer is fetched anew for each tooltip and
    // not stored.
    struct GatedOwner : public juce::Component, public CValueTreeItem::Owner
    {
        bool ShowItemTooltips() override { ++asked; return show; }
        bool show = true;
        int asked = 0;
    } gated;
    juce::Component plain;

    juce::ValueTree root ("Item");
    juce::ValueTree child ("Item");
    child.setProperty ("tooltip", "double Values.PI", nullptr);
    root.appendChild (child, nullptr);

    CValueTreeItem item (root, &gated);
    // Opening creates the sub-item, which gets no owner from the test and yet has to reach the one
    // given to its parent.
    item.setOpen (true);
    ASSERT_EQ (item.getNumSubItems(), 1);
    auto* sub = item.getSubItem (0);

    EXPECT_EQ (sub->getTooltip(), "double Values.PI");
    gated.show = false;
    EXPECT_EQ (sub->getTooltip(), "");
    EXPECT_EQ (gated.asked, 2);

    // An owner that lends only its colours, and no owner, let every tooltip show.
    EXPECT_EQ (CValueTreeItem (child, &plain).getTooltip(), "double Values.PI");
    EXPECT_EQ (CValueTreeItem (child).getTooltip(), "double Values.PI");
}

// Children appended while the item holds its changes are answered once at
// the end, as the last of them would have been: the item opens and mirrors
// every child in order; nested holds answer at the outermost end.
TEST (ValueTreeItemChanges, HeldChildChangesRebuildOnceAtTheEnd)
{
    juce::ValueTree root ("Item");
    CValueTreeItem item (root);
    {
        // Lives until the end of the block. While it does, changes to the node's children are
        // noted but the sub-items are left as they are.
        const CValueTreeItem::ScopedChildChanges outer (item);
        {
            const CValueTreeItem::ScopedChildChanges inner (item);
            for (auto* name : { "Add", "Sub", "Mul" })
                root.appendChild (juce::ValueTree ("Item").setProperty ("name", name, nullptr), nullptr);
        }
        EXPECT_EQ (item.getNumSubItems(), 0) << "still held by the outer one";
        EXPECT_FALSE (item.isOpen());
    }
    // The end of the outer hold makes the sub-items, without a call to setOpen from the test.
    ASSERT_EQ (item.getNumSubItems(), 3);
    EXPECT_TRUE (item.isOpen());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (item.getSubItem (i)->getUniqueName(), juce::StringArray ({ "Add", "Sub", "Mul" })[i]);

    // Without a hold each change rebuilds at once, as before.
    root.removeChild (1, nullptr);
    ASSERT_EQ (item.getNumSubItems(), 2);
    EXPECT_EQ (item.getSubItem (1)->getUniqueName(), "Mul");

    // A hold in which nothing changed rebuilds nothing: a rebuilt sub-item
    // would have lost its selection.
    item.getSubItem (0)->setSelected (true, true);
    {
        const CValueTreeItem::ScopedChildChanges idle (item);
    }
    EXPECT_TRUE (item.getSubItem (0)->isSelected());
    {
        const CValueTreeItem::ScopedChildChanges changed (item);
        root.appendChild (juce::ValueTree ("Item").setProperty ("name", "Div", nullptr), nullptr);
        // The sub-items from before the change can still be used here; after the block they are
        // replaced and have to be fetched again.
        EXPECT_TRUE (item.getSubItem (0)->isSelected()) << "nothing rebuilt while held";
    }
    // "Add" and "Mul" were left after the removal, and "Div" makes three.
    ASSERT_EQ (item.getNumSubItems(), 3);
    EXPECT_FALSE (item.getSubItem (0)->isSelected());
}
