/*
 * Tests copying, linking, size locking and saving of controls in one module. A menu result handed
 * to a control reaches the module through the services, whose overrides forward to it, so the
 * services must hold the module pointer before a control asks them anything. The tests place 40 x
 * 40 squares without undo, run a command, then read back positions, names, links and selection.
 * The undo history is shared by setup and command, so tests that count steps clear it just before
 * the command; a finished command should leave one entry and no open undo group.
 */
#include "ModuleTestFixture.h"
#include "designer/controls/CControlSet.h"
#include "designer/controls/CEditableRectangle.h"
#include "platform/TranslationTable.h"

namespace
{
    // The services that the controls' own menu items reach, answered by the
    // module as the controller routes them; a saved set is kept.
    class TDuplicateServices : public TModuleServices
    {
    public:
        float grid = 0.0f;
        int snap = 0;
        std::unique_ptr<CControlSet> savedSet;

        // This override and the forwarding ones below use the module pointer without a null check,
        // so they may be called only while the fixture has it set.
        CEditableModule* GetModule() override { return module; }
        CEditableControl* DuplicateControl (CEditableControl* c, int x, int y, bool t) override { return module->DuplicateControl (c, x, y, t); }
        CEditableControl* DuplicateSelection (CEditableControl* c, bool t) override { return module->DuplicateSelection (c, t); }
        void GetSelectedControls (juce::Array<CEditableControl*>& result) override { module->GetSelectedControls (result); }
        int GetNumSelectedControls() override { return module->GetNumSelectedControls(); }
        int GetControlSelectionState (const CEditableControl* c) override { return module->GetControlSelectionState (c); }
        CEditableControl* FindControlByUUID (const juce::Uuid& id) override { return module->FindControlByUUID (id); }
        void SetControlSelected (CEditableControl* c, bool additive) override { module->SetControlSelected (c, additive); }
        bool IsVariableNameAvailable (const juce::String& n, CEditableControl* c, bool b) override { return module->IsVariableNameAvailable (n, c, b); }
        bool IsControlNameAvailable (const juce::String& n, CEditableControl* c, bool b) override { return module->IsControlNameAvailable (n, c, b); }
        bool IsDisplayNameAvailable (const juce::String& n, CEditableControl* c, bool b) override { return module->IsDisplayNameAvailable (n, c, b); }
        float GetGridSize() override { return grid; }
        int GetSnapOptions() override { return snap; }
        // Snapping needs both a positive grid size and a non-zero option: grid 20 with option 0
        // counts as off, and so does option 1 with grid 0.
        bool IsSnapEnabled() override { return grid > 0.0f && snap != 0; }
        void SetGridSize (float size) override { grid = size; }
        // Takes ownership of the raw pointer, so the caller must not delete the set. A later set
        // replaces and deletes the one kept before; the two flags are ignored.
        void AddControlSet (CControlSet* set, bool, bool) override { savedSet.reset (set); }
    };

    class ModuleDuplicateTest : public ::testing::Test
    {
    public:
        // Member order matters: the editor and the module are given a pointer to the services when
        // they are built, so the services must come first and, being destroyed in reverse order,
        // go last.
        TDuplicateServices services;
        CCodeEditor editor { &services };
        TTestModule module { nullptr, &services };

        ModuleDuplicateTest()
        {
            services.moduleEditor = &editor;
            services.module = &module;
            // The expected places in the tests are worked out from this size: a 40 pixel square
            // fits up to x = 104 and y = 320.
            module.setSize (144, 360);
        }

        // The body runs before the members are destroyed, so the services have dropped both
        // pointers by the time the module and the editor go.
        ~ModuleDuplicateTest() override
        {
            services.module = nullptr;
            services.moduleEditor = nullptr;
        }

        // A 40 x 40 rectangle at the point, from the factory.
        CEditableControl* Square (int x, int y)
        {
            auto* c = module.AddNewControl (CEditableRectangle::typeId, { x, y }, false, {}, false, false, false);
            // Size is written to the tree and to the component, both without an undo manager, so
            // that the two agree and the setup adds no undo step of its own.
            c->GetControlTree().setProperty (ControlKeys::width, 40, nullptr);
            c->GetControlTree().setProperty (ControlKeys::height, 40, nullptr);
            c->GetRuntimeComponent()->setBounds (x, y, 40, 40);
            // The counter runs on through a whole test, giving square1, square2 and so on. Sources
            // therefore never share a name, and a clash could come only from a copy.
            const auto name = "square" + juce::String (++made);
            c->SetNames (name, name, name);
            return c;
        }

        int made = 0;

        juce::Point<int> At (CEditableControl* c) { return c->GetRuntimeComponent()->getPosition(); }
    };
}

TEST_F (ModuleDuplicateTest, MenuCopyIsPlacedInsideTheModuleAsOneStep)
{
    struct TPlacement { juce::Point<int> from, to; };
    // The default shift is 20 pixels each way, turned back on an axis where the copy would leave
    // the 144 x 360 panel. From x = 100 the right edge would be 100 + 20 + 40 = 160, so x becomes
    // 80. From y = 310 the bottom would be 370, so y becomes 290, while from y = 300 it is exactly
    // 360 and still fits.
    const TPlacement table[] = { { { 20, 50 }, { 40, 70 } }, { { 100, 50 }, { 80, 70 } },
                                 { { 2, 310 }, { 22, 290 } }, { { 2, 300 }, { 22, 320 } } };
    for (auto& row : table)
    {
        auto* source = Square (row.from.x, row.from.y);
        // The lock and the link give the source something that the copy must not inherit; without
        // them the checks for an unlocked, unlinked copy would pass on any copy.
        source->GetControlTree().setProperty (ControlKeys::lockPosition, true, nullptr);
        source->LinkControl (source);   // any link at all
        module.SetControlSelected (source, false);
        services.designerUndo.clearUndoHistory();
        // Taken afresh for each row because the sources of earlier rows stay in the module: undo
        // removes the copy but not its source, so the count is 1 in the first row and 2 in the
        // second.
        const int before = module.controls.size();

        source->HandleContextMenuResult (CEditableControl::menuDuplicate);
        ASSERT_EQ (module.controls.size(), before + 1);
        auto* copy = module.controls.getLast();
        EXPECT_EQ (At (copy), row.to) << row.from.toString();
        EXPECT_FALSE (copy->IsPositionLocked());
        EXPECT_EQ (copy->GetNumLinkedControls(), 0);
        EXPECT_NE (copy->GetName(), source->GetName());
        EXPECT_NE (copy->GetVariableName(), source->GetVariableName());
        EXPECT_NE (copy->GetDisplayNameProperty(), source->GetDisplayNameProperty());
        EXPECT_EQ (module.GetCurrentControl(), copy);
        // The undo manager lists one description per transaction, so a size of 1 means that
        // adding, naming and placing the copy share a single step.
        EXPECT_EQ (services.designerUndo.getUndoDescriptions().size(), 1);
        EXPECT_EQ (services.undoGroupCount, 0);
        services.designerUndo.undo();
        EXPECT_EQ (module.controls.size(), before);
    }
}

// An Alt-drag from a control's first column on the module's edge asks for
// a place one pixel off it: the copy goes there, not to the menu's default.
TEST_F (ModuleDuplicateTest, AnAskedPlaceIsKeptAndOnlyMinusOneMinusOneMeansTheDefault)
{
    auto* a = Square (0, 100);
    struct TAsk { juce::Point<int> asked, placed; };
    for (auto& row : { TAsk { { -1, 120 }, { -1, 120 } }, TAsk { { 30, -1 }, { 30, -1 } },
                       TAsk { { -1, -1 }, { 20, 120 } } })
    {
        // A single -1 is a real coordinate. Only the pair (-1, -1) selects the default, which for
        // the source at (0, 100) is (0 + 20, 100 + 20) = (20, 120).
        auto* copy = module.DuplicateControl (a, row.asked.x, row.asked.y, false);
        ASSERT_NE (copy, nullptr);
        EXPECT_EQ (At (copy), row.placed) << row.asked.toString();
    }
}

TEST_F (ModuleDuplicateTest, SelectionCopiesFollowTheGridAndBecomeTheSelection)
{
    auto* a = Square (10, 10);
    auto* b = Square (60, 10);
    auto* c = Square (10, 60);
    // Numbered as a drop from the palette numbers them, and selected front
    // to back: the copies are still made back to front and so keep the
    // sources' stacking.
    module.WriteZOrderProperties (nullptr);
    module.SetControlSelected (c, false);
    module.AddControlToSelection (a, false);
    module.AddControlToSelection (b, false);
    // Makes b the primary control of the three. Its copy is expected to become the current
    // control, which is checked further down at (60 + 20, 10 + 20) = (80, 30).
    module.SelectControl (b, true);
    services.grid = 20.0f;
    services.snap = 1;
    services.designerUndo.clearUndoHistory();

    b->HandleContextMenuResult (CEditableControl::menuDuplicate);
    ASSERT_EQ (module.controls.size(), 6);
    juce::Array<CEditableControl*> selection;
    module.GetSelectedControls (selection);
    EXPECT_EQ (selection.size(), 3);
    for (int i = 0; i < 3; ++i)
    {
        // Copies are appended in the order of their sources, so index 3 + i pairs with index i.
        // The grid size acts as an offset, not as a raster: the copy of (10, 10) stands at (30,
        // 30), which is no multiple of 20.
        auto* copy = module.controls[3 + i];
        EXPECT_TRUE (selection.contains (copy));
        EXPECT_EQ (At (copy), At (module.controls[i]) + juce::Point<int> (20, 20));
    }
    EXPECT_EQ (At (module.GetCurrentControl()), juce::Point<int> (80, 30));
    juce::StringArray names;
    for (auto* control : module.controls)
        names.addIfNotAlreadyThere (control->GetVariableName());
    EXPECT_EQ (names.size(), 6);
    EXPECT_EQ (services.designerUndo.getUndoDescriptions().size(), 1);

    // Without snapping the copies stand 16 pixels further.
    services.grid = 0.0f;
    // The first copies are now the selection, so this run copies them and not the original
    // squares. That is why indices 6 to 8 are compared with 3 to 5: (10, 10) went to (30, 30) and
    // now gives (46, 46).
    module.GetCurrentControl()->HandleContextMenuResult (CEditableControl::menuDuplicate);
    ASSERT_EQ (module.controls.size(), 9);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (At (module.controls[6 + i]), At (module.controls[3 + i]) + juce::Point<int> (16, 16));
}

TEST_F (ModuleDuplicateTest, AltDragHoldsOneStepUntilTheRelease)
{
    auto* a = Square (10, 10);
    // A control whose position is locked still gives a copy that follows the drag.
    a->GetControlTree().setProperty (ControlKeys::lockPosition, true, nullptr);
    services.designerUndo.clearUndoHistory();
    // Must come before the copy is made: the step opened here stays open over the copy and the
    // later move, and the mouse release closes it.
    module.OnDuplicateDragStarted (a);
    auto* copy = module.DuplicateControl (a, 30, 30, true);
    ASSERT_NE (copy, nullptr);
    EXPECT_FALSE (copy->IsPositionLocked());
    EXPECT_EQ (module.GetDuplicateDragTarget(), copy);
    // The move is recorded through the undo manager while the drag is still open, so it joins the
    // copy's step, and one undo would take back both.
    copy->SetControlPosition (50, 50, services.GetUndoManager (true));
    module.OnControlMouseUp (copy);
    EXPECT_EQ (module.GetDuplicateDragTarget(), nullptr);
    EXPECT_EQ (services.undoGroupCount, 0);
    EXPECT_EQ (services.designerUndo.getUndoDescriptions().size(), 1);
    EXPECT_EQ (services.designerUndo.getUndoDescription(), Translate ("dupe.controls"));
}

TEST_F (ModuleDuplicateTest, LinkUnlinkLockAllAndTheMenuStates)
{
    auto* a = Square (10, 10);
    auto* b = Square (60, 10);
    auto* c = Square (10, 60);
    // Builds the menu anew on each call, so the answer reflects the state at that moment. The
    // iterator does not enter submenus, so an item found only in one would also give "none".
    auto itemState = [this] (int id)
    {
        juce::PopupMenu menu;
        module.BuildModuleContextMenu (menu);
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().itemID == id)
                return juce::String (it.getItem().isEnabled ? "on" : "off") + (it.getItem().isTicked ? "+tick" : "");
        return juce::String ("none");
    };
    EXPECT_EQ (itemState (5), "off");           // nothing linked
    EXPECT_EQ (itemState (6), "on+tick");       // grid off
    EXPECT_EQ (itemState (12004), "none");
    services.grid = 10.0f;
    services.snap = 1;
    EXPECT_EQ (itemState (7), "on+tick");
    EXPECT_EQ (itemState (12004), "on+tick");
    EXPECT_EQ (itemState (12005), "on");
    // The grid items set their sizes, and the one set is ticked.
    for (auto [id, size] : { std::pair<int, float> { 8, 20.0f }, { 9, 14.4f }, { 7, 10.0f } })
    {
        // Each size differs from the one before it, 10 to 20 to 14.4 and back to 10, so every pass
        // proves a change. The loop ends on the size it started with.
        module.PerformModuleMenuItem (id);
        EXPECT_FLOAT_EQ (services.grid, size) << id;
        for (int other : { 7, 8, 9 })
            EXPECT_EQ (itemState (other), other == id ? "on+tick" : "on") << id << " " << other;
    }

    module.SetControlSelected (a, false);
    module.AddControlToSelection (b, false);
    module.AddControlToSelection (c, false);
    module.LinkSelectedControls (true);
    for (auto* x : { a, b, c })
        EXPECT_EQ (x->GetNumLinkedControls(), 2);
    // A control's menu offers the link while a selected control is not linked to it.
    EXPECT_EQ (module.CountSelectedControlsNotLinkedTo (c), 0);
    // With no control to compare against, none of the selected ones counts as linked, so all three
    // are counted.
    EXPECT_EQ (module.CountSelectedControlsNotLinkedTo (nullptr), 3);
    module.DeselectAll();
    // Selecting one linked control brings in the controls linked to it, so the selection goes from
    // none to three with a single call.
    module.SelectControl (c, false);
    EXPECT_EQ (module.GetNumSelectedControls(), 3);
    EXPECT_EQ (itemState (5), "on");

    module.PerformModuleMenuItem (5);
    for (auto* x : { a, b, c })
        EXPECT_EQ (x->GetNumLinkedControls(), 0);
    EXPECT_EQ (module.GetNumSelectedControls(), 1);
    module.AddControlToSelection (a, false);
    // The selection is c and a, yet the count is 1: c is not counted against itself.
    EXPECT_EQ (module.CountSelectedControlsNotLinkedTo (c), 1);

    services.designerUndo.clearUndoHistory();
    // Only a and c are selected here, but b gets locked too: the item works on all controls of the
    // module. Once all are locked it is disabled, and item 3 becomes available.
    module.PerformModuleMenuItem (1);
    for (auto* x : { a, b, c })
        EXPECT_TRUE (x->IsSizeLocked());
    EXPECT_EQ (itemState (1), "off");
    EXPECT_EQ (itemState (3), "on");
    EXPECT_EQ (services.designerUndo.getUndoDescriptions().size(), 1);
    services.designerUndo.undo();
    for (auto* x : { a, b, c })
        EXPECT_FALSE (x->IsSizeLocked());
}

TEST_F (ModuleDuplicateTest, SavedSetHoldsTheControlAndTheSelectionUnlocked)
{
    auto* a = Square (10, 10);
    auto* b = Square (60, 10);
    auto* c = Square (10, 60);
    b->GetControlTree().setProperty (ControlKeys::lockPosition, true, nullptr);
    // Only c is selected, while the dialog is opened for b. The set is expected to hold b first
    // and then the selection, with a left out, hence two controls.
    module.SetControlSelected (c, false);
    // The hook answers at once instead of waiting for a user, so the set is already stored when
    // the dialog call returns.
    module.askControlSetName = [] (auto answer) { answer ("strip"); };
    module.ShowSaveControlSetDialog (b);
    ASSERT_NE (services.savedSet, nullptr);
    EXPECT_EQ (services.savedSet->name, "strip");
    ASSERT_EQ (services.savedSet->controls.size(), 2);
    EXPECT_EQ (services.savedSet->controls[0]->GetName(), b->GetName());
    EXPECT_EQ (services.savedSet->controls[1]->GetName(), c->GetName());
    EXPECT_FALSE (services.savedSet->controls[0]->IsPositionLocked());
    juce::ignoreUnused (a);

    module.askControlSetName = [] (auto answer) { answer ({}); };
    // Drops the set from the first save; otherwise it would still be there and the null check
    // below would fail even though nothing new was saved.
    services.savedSet.reset();
    module.ShowSaveControlSetDialog (b);
    EXPECT_EQ (services.savedSet, nullptr);
}

// The collaborator's own counters: a copy of the selection made while a drag
// holds no undo step leaves repaints, the source lock and the drag target as
// they were, and a drag target is the copy of the primary control only.
TEST_F (ModuleDuplicateTest, ACopyOfTheSelectionLeavesTheCollaboratorAtRest)
{
    auto* a = Square (10, 10);
    auto* b = Square (60, 10);
    module.SelectControl (a, false);
    module.SelectControl (b, true);

    auto& duplication = module.GetDuplication();
    // The two numbers are an offset, not a position: (60, 10) moved by (0, 50) gives (60, 60). A
    // zero on one axis leaves that axis unchanged.
    auto* copyOfB = duplication.DuplicateSelectionAt (b, 0, 50, true);
    ASSERT_NE (copyOfB, nullptr);
    EXPECT_EQ (copyOfB->GetRuntimeComponent()->getPosition(), juce::Point<int> (60, 60));
    EXPECT_EQ (duplication.GetDuplicateDragTarget(), copyOfB);
    EXPECT_FALSE (duplication.AreRepaintsSuppressed());
    EXPECT_EQ (module.GetNumSelectedControls(), 2);
    EXPECT_EQ (module.GetCurrentControl(), copyOfB);

    // No drag was started through the module here, so ending it must clear the target without
    // closing an undo group that was never opened; the count has to stay at 0.
    duplication.EndDuplicateDrag();
    EXPECT_EQ (module.GetDuplicateDragTarget(), nullptr);
    EXPECT_EQ (services.undoGroupCount, 0);
}

TEST_F (ModuleDuplicateTest, LinkingTheSelectionIsOneStepThatUndoTakesBackOnBothSides)
{
    auto* a = Square (10, 10);
    auto* b = Square (60, 10);
    module.SetControlSelected (a, false);
    module.AddControlToSelection (b, false);
    services.designerUndo.clearUndoHistory();

    module.LinkSelectedControls (true);
    ASSERT_TRUE (a->IsLinkedTo (b) && b->IsLinkedTo (a));
    // Comparing with a one-element array checks two things at once: that there is a single step,
    // and that it has the expected name.
    EXPECT_EQ (services.designerUndo.getUndoDescriptions(), juce::StringArray (Translate ("link.controls")));

    services.designerUndo.undo();
    EXPECT_FALSE (a->IsLinkedTo (b));
    EXPECT_FALSE (b->IsLinkedTo (a));
    services.designerUndo.redo();
    EXPECT_TRUE (a->IsLinkedTo (b) && b->IsLinkedTo (a));

    // The menu's Unlink takes the links off both sides in one step and
    // leaves the control whose menu it was as the only selection.
    EXPECT_TRUE (b->HandleContextMenuResult (10));
    EXPECT_FALSE (a->IsLinkedTo (b));
    EXPECT_FALSE (b->IsLinkedTo (a));
    EXPECT_EQ (module.GetControlSelectionState (b), 1);
    EXPECT_EQ (module.GetControlSelectionState (a), 0);
    // Reads only the newest step. The redone link step still lies below it, so a count of the
    // whole history would not be 1 here.
    EXPECT_EQ (services.designerUndo.getUndoDescription(), Translate ("unlink.controls"));
}
