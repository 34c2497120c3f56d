/*
 * Builds a list box of thirty rows in a window and checks its lookups, moves, messages, painting,
 * mouse input and drag reordering. Two observers are attached before each test: a recorder for
 * direct listener callbacks and a log for action messages. Action messages arrive through the
 * message loop, so tests pump it before reading the log, while the recorder is read straight after
 * a call. The default look and feel is installed before the window and list exist and freed after
 * them.
 */
#include "host/GuiTestKit.h"
#include "ui/ActionMessageLog.h"
#include "ui/lookandfeel/CTrellaneLookAndFeel.h"
#include "ui/lists/CIxoListbox.h"

using namespace GuiTestKit;

namespace
{
// Stores callbacks in comparable form, so a move from row 3 by an offset of 3 becomes "3+3". It
// listens to both the list and its model, which lets a test tell which of the two reported a
// change.
struct ListRecorder : public CIxoListbox::Listener, public CIxoListboxModel::Listener
{
    void ListboxRowSelected (CIxoListbox*, int row, const juce::Uuid&, const juce::String& text) override
    { selected.add (juce::String (row) + ":" + text); }
    void ListboxItemClicked (CIxoListbox*, int row, const juce::MouseEvent&) override { clicked.add (row); }
    void ListboxItemMoved (int from, int offset) override { moved.add (juce::String (from) + "+" + juce::String (offset)); }
    void ModelRowSelected (int row) override { modelSelected.add (row); }

    juce::StringArray selected, moved;
    juce::Array<int> clicked, modelSelected;
};

struct ListFixture : public ::testing::Test
{
    void SetUp() override
    {
        lookAndFeel = std::make_unique<CTrellaneLookAndFeel>();
        juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
        window = std::make_unique<TestWindow> (400, 400);
        list = std::make_unique<CIxoListbox> ("list");
        window->addAndMakeVisible (*list);
        list->setBounds (0, 0, 200, 300);
        // The id is added first, so getLast() is the id of the row being made. ids[i] therefore
        // belongs to row i until a test moves or removes rows.
        for (int i = 0; i < 30; ++i)
            ids.add (juce::Uuid()), list->AddItem ("row " + juce::String (i), ids.getLast());
        // Attached after the rows are added, so filling the list leaves nothing in the recorder.
        list->AddListener (&recorder);
        list->GetModel()->AddListener (&recorder);
        list->addActionListener (&log);
    }
    void TearDown() override
    {
        // The list goes before its parent window, and the default look and feel pointer is cleared
        // before the object behind it is freed. The recorder and log are fixture members, so they
        // outlive the list that calls them.
        list.reset();
        window.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        lookAndFeel.reset();
    }
    // A list box makes components for the rows in view, so this can return null for a row scrolled
    // out of sight.
    juce::Component* RowComponent (int row) { return list->getComponentForRowNumber (row); }

    std::unique_ptr<CTrellaneLookAndFeel> lookAndFeel;
    std::unique_ptr<TestWindow> window;
    std::unique_ptr<CIxoListbox> list;
    juce::Array<juce::Uuid> ids;
    ListRecorder recorder;
    ActionMessageLog log;
};
}

TEST_F (ListFixture, ModelRecordsAndLookups)
{
    auto* model = list->GetModel();
    // A new Uuid is random and matches no row. The result for "not found" is -111111111 rather
    // than -1, and passing that value back as a row gives a null id.
    EXPECT_EQ (model->FindItemIndex (juce::Uuid()), -111111111);
    EXPECT_TRUE (list->GetItemId (-111111111).isNull());
    EXPECT_EQ (list->GetItemText (3), "row 3");

    juce::ValueTree invalid;
    auto row = list->AddItem ("no tree", juce::Uuid(), &invalid);
    EXPECT_FALSE (model->GetItemTree (row).isValid());
    juce::ValueTree data ("data");
    data.setProperty ("x", 1, nullptr);
    row = list->AddItem ("tree", juce::Uuid(), &data);
    EXPECT_TRUE (model->GetItemTree (row).isEquivalentTo (data));
    // Row 0 was added without a tree argument and still has a tree of type "lbitem", unlike the
    // row given an invalid tree, which has none.
    EXPECT_TRUE (model->GetItemTree (0).hasType ("lbitem"));

    list->RemoveItem (juce::Uuid());
    // Thirty rows plus the two added above; removing an unknown id changes nothing.
    EXPECT_EQ (model->getNumRows(), 32);
    list->RemoveItem (ids[0]);
    EXPECT_EQ (list->GetItemText (0), "row 1");
    // The rows behind a removed one are renumbered, so the item that was row 1 now stores row 0.
    EXPECT_EQ (model->items[0]->row, 0);
}

TEST_F (ListFixture, MovesSendRefreshAndSelectMessages)
{
    // 2 - 10 lies before the start, so the row stops at index 0. The selection message carries
    // this final index, not the requested one.
    list->MoveItem (2, -10);
    EXPECT_EQ (list->GetItemText (0), "row 2");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return log.messages.size() >= 2; }));
    EXPECT_EQ (log.messages.joinIntoString (","), "update.listbox.notify,listbox.select.row.0");
    EXPECT_TRUE (list->isRowSelected (0));

    log.messages.clear();
    // The first move shifted just rows 0 and 1, so index 5 still holds "row 5". Its target of 1005
    // is cut to the last index, 29.
    list->MoveItem (5, 1000);
    EXPECT_EQ (list->GetItemText (29), "row 5");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return log.messages.size() >= 2; }));
    log.messages.clear();
    list->MoveItem (29, 0);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return log.messages.size() >= 1; }));
    // A zero offset should refresh without selecting. The extra loop time lets an unwanted second
    // message arrive before the log is compared.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_EQ (log.messages.joinIntoString (","), "update.listbox.notify");
}

TEST_F (ListFixture, ActionMessagesAndWorkerThreadRefresh)
{
    list->actionListenerCallback ("listbox.select.row.12");
    EXPECT_TRUE (list->isRowSelected (12));
    // With no digits after the last dot, the row comes out as 0, and that row replaces the earlier
    // selection.
    list->actionListenerCallback ("listbox.select.row.");
    EXPECT_TRUE (list->isRowSelected (0));
    EXPECT_EQ (list->getNumSelectedRows(), 1);

    // A refresh asked from another thread happens later, on the message thread.
    list->GetModel()->items[3]->text = "changed";
    std::thread worker ([this] { list->UpdateContent(); });
    // The worker has finished, but this thread has not run its message loop yet, so the row
    // component still holds its own old text.
    worker.join();
    auto* row = dynamic_cast<CIxoListBoxItem*> (RowComponent (3));
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->text, "row 3");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return log.messages.contains ("update.listbox.notify"); }));
    EXPECT_EQ (dynamic_cast<CIxoListBoxItem*> (RowComponent (3))->text, "changed");

    list->actionListenerCallback ("update.listbox.notify ");
    list->actionListenerCallback ("clear.listbox");
    EXPECT_EQ (list->GetModel()->getNumRows(), 0);
}

TEST_F (ListFixture, ClicksSelectionAndPainting)
{
    Click (*RowComponent (4), { 10, 5 });
    EXPECT_TRUE (list->isRowSelected (4));
    EXPECT_EQ (recorder.clicked.getLast(), 4);
    // Rows have not been moved here, so the index and the number in the text agree.
    EXPECT_EQ (recorder.selected[recorder.selected.size() - 1], "4:row 4");

    // Everything deselected: the model hears it, the list's listeners do not.
    const int before = recorder.selected.size();
    list->deselectAllRows();
    EXPECT_EQ (recorder.modelSelected.getLast(), -1);
    EXPECT_EQ (recorder.selected.size(), before);

    list->SelectItem (juce::Uuid());
    EXPECT_EQ (list->getNumSelectedRows(), 0);
    list->SelectItem (ids[6]);
    auto image = Snapshot (*list);
    const int rowH = list->getRowHeight();
    // x = 150 is to the right of the short row text, and the y value is the middle of the row, so
    // the pixel shows plain row background.
    EXPECT_TRUE (Near (image.getPixelAt (150, 6 * rowH + rowH / 2), juce::Colour (0xfffee600)));
    EXPECT_TRUE (Near (image.getPixelAt (150, 5 * rowH + rowH / 2), juce::Colour (0xff282828)));
    // No outline is drawn, whatever the outline colour.
    EXPECT_FALSE (Near (image.getPixelAt (0, 6 * rowH + rowH / 2), juce::Colour (0xff111111), 10));

    // The wheel over the rows does nothing while a button is held (a row
    // pressed, as in a drag), and scrolls once it is released.
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = -1.0f;
    auto turnWheel = [this, &wheel] (juce::int64 at)
    {
        window->getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, { 50.0f, 50.0f }, at, wheel);
    };
    const auto now = juce::Time::currentTimeMillis() + 1000;
    list->setVerticalPosition (0.0);
    // The pointer is first placed over the rows with no button held; the next event presses at the
    // same point.
    SendMouse (*window, { 50.0f, 50.0f }, {});
    SendMouse (*window, { 50.0f, 50.0f }, Left());
    turnWheel (now);
    auto& bar = list->getVerticalScrollBar();
    EXPECT_EQ (bar.getCurrentRangeStart(), 0.0);
    SendMouse (*window, { 50.0f, 50.0f }, {});
    turnWheel (now + 1000);
    EXPECT_GT (bar.getCurrentRangeStart(), 0.0);
    // The scroll bar moves at once, but the list's own position can follow through the message
    // loop.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return list->getVerticalPosition() > 0.0; }));
}

TEST_F (ListFixture, DragReorderingRules)
{
    list->GetModel()->dragReorder = true;
    auto* source = dynamic_cast<CIxoListBoxItem*> (RowComponent (3));
    auto* above = dynamic_cast<CIxoListBoxItem*> (RowComponent (2));
    auto* target = dynamic_cast<CIxoListBoxItem*> (RowComponent (6));
    ASSERT_TRUE (source != nullptr && above != nullptr && target != nullptr);
    const int h = source->getHeight();

    CIxoListbox other ("other");
    other.AddItem ("x", juce::Uuid());
    window->addAndMakeVisible (other);
    other.setBounds (210, 0, 150, 100);
    auto* foreign = dynamic_cast<CIxoListBoxItem*> (other.getComponentForRowNumber (0));
    ASSERT_NE (foreign, nullptr);
    // The description matches in both checks, so it is the source's owning list that decides.
    EXPECT_FALSE (target->isInterestedInDragSource ({ "ListBoxItem", foreign, {} }));
    EXPECT_TRUE (target->isInterestedInDragSource ({ "ListBoxItem", source, {} }));

    // Positions are relative to the target row: y = 1 is near its top edge and h - 1 near its
    // bottom edge.
    target->itemDragMove ({ "ListBoxItem", source, { 5, 1 } });
    EXPECT_TRUE (target->dropAbove);
    target->itemDragMove ({ "ListBoxItem", source, { 5, h - 1 } });
    EXPECT_TRUE (target->dropBelow);
    target->itemDragExit ({ "ListBoxItem", source, {} });
    EXPECT_FALSE (target->dropAbove || target->dropBelow);

    // Dropping just above or below itself changes nothing.
    above->itemDropped ({ "ListBoxItem", source, { 5, h - 1 } });
    source->itemDropped ({ "ListBoxItem", source, { 5, 1 } });
    EXPECT_TRUE (recorder.moved.isEmpty());
    EXPECT_EQ (list->GetItemText (3), "row 3");

    // Row 3 dropped on the upper edge of row 6 moves by 6 - 3 = 3 and ends at the target's index.
    target->itemDropped ({ "ListBoxItem", source, { 5, 1 } });
    EXPECT_EQ (recorder.moved.joinIntoString (","), "3+3");
    EXPECT_EQ (list->GetItemText (6), "row 3");

    // A list that does not reorder takes no drags.
    list->GetModel()->dragReorder = false;
    EXPECT_FALSE (target->isInterestedInDragSource ({ "ListBoxItem", source, {} }));
    EXPECT_EQ (list->GetModel()->getDragSourceDescription ({}).toString(), "");
}
