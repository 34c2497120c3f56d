// The variations manager over a rack's real variations and mapping manager,
// in a window on the screen: moves, renames, deletions and MIDI learn.

#include "MappingTestSupport.h"
#include "runtime/rack/SnapshotManager.h"
#include "runtime/rack/mapping/SnapshotManageDlg.h"

namespace
{
// A rack in a window with named variations and the manager dialog shown
// over it.
struct VariationsBench
{
    explicit VariationsBench (juce::StringArray names)
    {
        host.setBounds (40, 40, 900, 600);
        host.setOpaque (true);
        host.addToDesktop (0);
        host.setVisible (true);
        host.addAndMakeVisible (rack.cabinet);
        rack.cabinet.setBounds (0, 0, 900, 600);
        for (const auto& name : names)
            EXPECT_TRUE (Store().SaveVariation (name)) << name;
        dialog = std::make_unique<SnapshotManageDlg> (&rack.objects);
        dialog->RefreshLearnButton();
    }
    ~VariationsBench()
    {
        if (Mappings().IsLearnMode())
            Mappings().SetLearnMode (false);
        dialog.reset();
        host.removeChildComponent (&rack.cabinet);
        host.removeFromDesktop();
    }

    SnapshotManager& Store() { return *rack.cabinet.GetSnapshotManager(); }
    ControlMappingManager& Mappings() { return rack.Manager(); }
    SnapListView& List() { return dialog->GetList(); }
    juce::String Names() { return Store().GetVariationNames().joinIntoString (","); }
    juce::Array<int> Selected()
    {
        juce::Array<int> rows;
        for (int i = 0; i < List().getNumSelectedRows(); ++i)
            rows.add (List().getSelectedRow (i));
        return rows;
    }
    // As clicks do: the first row replaces the selection (no empty
    // selection in between, which would end learning), the others add.
    void Select (juce::Array<int> rows)
    {
        if (rows.isEmpty())
            List().deselectAllRows();
        for (int i = 0; i < rows.size(); ++i)
            List().selectRow (rows[i], false, i == 0);
    }

    MappingRack rack;
    juce::Component host;
    std::unique_ptr<SnapshotManageDlg> dialog;
};

// An empty transaction has no name of its own yet: a step recorded into it
// shows which one is open.
struct MarkerStep : public juce::UndoableAction
{
    bool perform() override { return true; }
    bool undo() override { return true; }
};

juce::String StepNameAfter (juce::UndoManager& undo)
{
    undo.perform (new MarkerStep());
    return undo.getUndoDescription();
}
}

TEST (VariationsDialog, MovesKeepTheSelectionAndAreOneStep)
{
    {
        VariationsBench b ({ "A", "B", "C" });
        b.Select ({ 0 });
        EXPECT_TRUE (b.dialog->GetMoveUpButton().isEnabled());
        b.rack.Undo().clearUndoHistory();
        b.dialog->GetMoveUpButton().triggerClick();
        TestSupport::PumpUntil ([&] { return false; }, 50);
        EXPECT_EQ (b.Names(), "A,B,C");
        EXPECT_FALSE (b.rack.Undo().canUndo());
        juce::StringArray disabled;
        const auto menu = b.List().GetModel().BuildMenu (0);
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (! it.getItem().isEnabled)
                disabled.add (it.getItem().text);
        EXPECT_TRUE (disabled.contains ("Move Up"));
        EXPECT_FALSE (disabled.contains ("Move Down"));
    }
    struct Case { juce::Array<int> selected; bool down; const char* order; juce::Array<int> after; };
    const Case cases[] = {
        { { 0, 2 }, true, "B,A,D,C", { 1, 3 } },
        { { 1, 3 }, true, "A,C,B,D", { 2, 3 } },
        { { 0, 2 }, false, "A,C,B,D", { 0, 1 } },   // the top row stays; the step is still one
        { { 2, 3 }, true, "A,B,C,D", { 2, 3 } },    // a block at the bottom
    };
    for (const auto& c : cases)
    {
        VariationsBench b ({ "A", "B", "C", "D" });
        auto& undo = b.rack.Undo();
        undo.clearUndoHistory();
        undo.beginNewTransaction ("Earlier");
        b.Select (c.selected);
        if (c.down)
            b.List().MoveSelectedDown();
        else
            b.List().MoveSelectedUp();
        EXPECT_EQ (b.Names(), c.order) << c.order;
        EXPECT_EQ (b.Selected(), c.after) << c.order;
        if (juce::String (c.order) == "A,B,C,D")
        {
            EXPECT_FALSE (undo.canUndo());
            continue;
        }
        EXPECT_EQ (undo.getUndoDescription(), "Move Variation");
        ASSERT_TRUE (undo.undo());
        EXPECT_EQ (b.Names(), "A,B,C,D") << c.order;
        EXPECT_FALSE (undo.canUndo()) << c.order;
    }
}

TEST (VariationsDialog, RenamesAndDeletions)
{
    VariationsBench b ({ "A", "B", "C" });
    b.Select ({ 1 });
    for (const char* refused : { "", "C" })
    {
        b.dialog->GetRenameButton().triggerClick();
        TestSupport::PumpUntil ([&] {
            auto* editor = b.List().GetRenameEditor();
            return editor != nullptr && editor->getParentComponent() == &b.List();
        }, 5000);
        ASSERT_NE (b.List().GetRenameEditor(), nullptr);
        EXPECT_EQ (b.List().GetRenameEditor()->getText(), "B");
        b.List().GetRenameEditor()->setText (refused, false);
        b.List().CommitRename();
        EXPECT_EQ (b.Names(), "A,B,C") << refused;
        EXPECT_EQ (b.List().GetRenameEditor()->getParentComponent(), nullptr);
    }
    b.List().BeginRename();
    b.List().GetRenameEditor()->setText ("Bee", false);
    b.List().textEditorReturnKeyPressed (*b.List().GetRenameEditor());
    EXPECT_EQ (b.Names(), "A,Bee,C");
    EXPECT_EQ (b.rack.Undo().getUndoDescription(), "Rename Variation");

    // The last row deleted: the new last row is selected; all of them: none.
    b.Select ({ 2 });
    b.List().DeleteSelected();
    EXPECT_EQ (b.Names(), "A,Bee");
    EXPECT_EQ (b.Selected(), juce::Array<int> ({ 1 }));
    // The Delete key and the menu delete at once.
    EXPECT_TRUE (b.List().keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    EXPECT_EQ (b.Names(), "A");
    b.Select ({ 0 });
    b.List().GetModel().HandleMenuChoice (0, 9);
    EXPECT_EQ (b.Names(), "");
    EXPECT_TRUE (b.Selected().isEmpty());
    EXPECT_FALSE (b.dialog->GetDeleteButton().isEnabled());
}

TEST (VariationsDialog, TheDeleteButtonAsksFirst)
{
    VariationsBench b ({ "A", "B", "C" });
    b.Select ({ 0, 1 });
    b.dialog->GetDeleteButton().triggerClick();
    ASSERT_NE (b.dialog->GetMessageDialog(), nullptr);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return b.dialog->GetMessageDialog()->IsShowing(); }, 5000));
    EXPECT_EQ (b.dialog->GetMessageDialog()->GetWindow()->title, "Delete Variations?");
    EXPECT_EQ (b.Names(), "A,B,C");
    b.dialog->dialogButtonPressed ("delconfirm", SafeMsgDialog::resultNo);
    EXPECT_EQ (b.Names(), "A,B,C");
    b.dialog->dialogButtonPressed ("delconfirm", SafeMsgDialog::resultYes);
    EXPECT_EQ (b.Names(), "C");
    EXPECT_EQ (b.Selected(), juce::Array<int> ({ 0 }));
}

TEST (VariationsDialog, LearningTakesOneTransactionAndTheRowsPicked)
{
    VariationsBench b ({ "A", "B", "C" });
    auto& undo = b.rack.Undo();
    b.List().deselectAllRows();
    undo.beginNewTransaction ("Before");
    b.dialog->GetLearnButton().triggerClick();
    TestSupport::PumpUntil ([&] { return false; }, 50);
    EXPECT_EQ (StepNameAfter (undo), "MIDI Learn");
    EXPECT_FALSE (b.Mappings().IsLearnMode());
    EXPECT_EQ (b.dialog->GetLearnButton().getButtonText(), "Learn");
    undo.beginNewTransaction ("Between");
    b.Select ({ 0 });
    const int loaded = b.Store().GetCurrentIndex();
    b.dialog->GetLearnButton().triggerClick();
    TestSupport::PumpUntil ([&] { return false; }, 50);
    EXPECT_EQ (StepNameAfter (undo), "Between");   // no second one in this showing
    EXPECT_TRUE (b.Mappings().IsLearnMode());
    EXPECT_EQ (b.dialog->GetLearnButton().getButtonText(), "Stop");

    // A row picked while learning becomes the target and is not loaded.
    b.Select ({ 2 });
    EXPECT_EQ ((juce::uint32) b.Mappings().GetLearnTarget().componentId, b.Store().GetVariationComponentID (2));
    EXPECT_EQ (b.Store().GetCurrentIndex(), loaded);
    b.dialog->repaint();
    TestSupport::PumpUntil ([&] { return false; }, 100);
    if (auto* frame = b.dialog->GetWindow())
        TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "variations-dialog-learning.png",
                                      frame->createComponentSnapshot (frame->getLocalBounds()));
    // OK ends learning and loads the selected row; a second showing may
    // begin its own "MIDI Learn".
    b.dialog->GetOkButton().triggerClick();
    TestSupport::PumpUntil ([&] { return b.Store().GetCurrentIndex() == 2; }, 5000);
    EXPECT_FALSE (b.Mappings().IsLearnMode());
    EXPECT_EQ (b.Store().GetCurrentIndex(), 2);
    b.dialog->RefreshLearnButton();
    undo.beginNewTransaction ("Again");
    b.dialog->GetLearnButton().triggerClick();
    TestSupport::PumpUntil ([&] { return false; }, 50);
    EXPECT_EQ (StepNameAfter (undo), "MIDI Learn");
}

namespace
{
SnapshotManageDlg* FindShownDialog (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* dialog = dynamic_cast<SnapshotManageDlg*> (child); dialog != nullptr && dialog->isShowing())
            return dialog;
        if (auto* inner = FindShownDialog (*child))
            return inner;
    }
    return nullptr;
}
}

TEST (VariationsDialog, TheStoresManageEntryOpensOneKeptDialog)
{
    MappingRack rack;
    juce::Component host;
    host.setBounds (40, 40, 900, 600);
    host.addToDesktop (0);
    host.setVisible (true);
    host.addAndMakeVisible (rack.cabinet);
    rack.cabinet.setBounds (0, 0, 900, 600);
    auto& store = *rack.cabinet.GetSnapshotManager();
    ASSERT_TRUE (store.SaveVariation ("A"));
    ASSERT_TRUE (store.showManageDialog != nullptr);
    store.showManageDialog();
    auto* found = FindShownDialog (host);
    ASSERT_NE (found, nullptr);
    store.showManageDialog();
    auto* again = FindShownDialog (host);
    EXPECT_EQ (found, again);
    host.removeChildComponent (&rack.cabinet);
    host.removeFromDesktop();
}
