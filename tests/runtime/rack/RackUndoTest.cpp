/*
 * Exercises the undo steps for adding, removing and moving cabinets and modules and for module
 * state. Typically a test changes the rack itself and hands the undo manager a step that describes
 * the change, so the first perform must leave the rack alone; the undo and redo after it do the
 * work. Cabinets are looked up by id after an undo, because a deleted cabinet comes back as a new
 * object. Cabinet order is compared as lists of ids, module places as lists of target x values.
 */
#include "RackTestSupport.h"
#include "runtime/rack/RackUndo.h"
#include "runtime/rack/ModuleUndo.h"
#include "runtime/rack/JavaModule.h"

using namespace RackTests;

namespace
{
// Googletest builds a new fixture for each test, so each starts with an empty rack and that rack's
// own undo history.
struct RackUndoTest : public RackFixture
{
    juce::UndoManager& Undo() { return rack->GetUndoManager(); }

    // The ids in rack order. Comparing two such lists checks place and identity at once, and stays
    // valid after cabinets are deleted, which pointers would not.
    juce::Array<juce::uint32> CabinetIDs() const
    {
        juce::Array<juce::uint32> ids;
        for (int i = 0; i < rack->GetCabinetCount(); ++i)
            ids.add (rack->GetCabinet (i)->GetCabinetID());
        return ids;
    }
};
}

TEST_F (RackUndoTest, ReAddedCabinetGetsItsIdPlaceAndSelectionBack)
{
    NewCabinet();
    auto& middle = NewCabinet();
    NewCabinet();
    const auto id = middle.GetCabinetID();
    rack->SelectCabinet (id, true, true, false);
    const auto before = CabinetIDs();

    Undo().beginNewTransaction ("Remove Cabinet");
    // The step gets the id, the index 1 and the selected state before the removal, while they
    // still hold. Performing it removes nothing: the next line does that, and the count of 2 shows
    // that only one cabinet went. The undo manager owns the step.
    Undo().perform (new CabinetAddRemoveUndo (&record, CabinetAddRemoveUndo::removed, (int) id, 1, true));
    rack->RemoveCabinet (&middle, true, false);
    ASSERT_EQ (rack->GetCabinetCount(), 2);

    ASSERT_TRUE (Undo().undo());
    EXPECT_EQ (CabinetIDs(), before);
    auto* back = rack->FindCabinetByID (id);
    ASSERT_NE (back, nullptr);
    EXPECT_TRUE (back->IsSelected());
    // Only the restored id is selected: the id the rack made it with is gone.
    EXPECT_EQ (rack->GetSelectedCabinets(), (juce::Array<juce::uint32> { id }));

    ASSERT_TRUE (Undo().redo());
    EXPECT_EQ (rack->FindCabinetByID (id), nullptr);
    EXPECT_EQ (rack->GetCabinetCount(), 2);
}

TEST_F (RackUndoTest, RedoingAnAdditionRemovesTheCabinetUndoBroughtBack)
{
    NewCabinet();
    auto& added = NewCabinet();
    const auto id = added.GetCabinetID();
    Undo().beginNewTransaction ("Add Cabinet");
    Undo().perform (new CabinetAddRemoveUndo (&record, CabinetAddRemoveUndo::added, (int) id, 1, false));
    // The cabinet is in the rack already, so a first perform that really added one would give 3.
    EXPECT_EQ (rack->GetCabinetCount(), 2);

    ASSERT_TRUE (Undo().undo());
    EXPECT_EQ (rack->GetCabinetCount(), 1);
    ASSERT_TRUE (Undo().redo());
    // The cabinet is looked up again by id because undo removed the one that `added` refers to.
    // The last undo must likewise find the cabinet that redo made.
    ASSERT_NE (rack->FindCabinetByID (id), nullptr);
    EXPECT_EQ (rack->IndexOfCabinet (rack->FindCabinetByID (id)), 1);
    ASSERT_TRUE (Undo().undo());
    EXPECT_EQ (rack->FindCabinetByID (id), nullptr);
}

TEST_F (RackUndoTest, CabinetMovesUndoToTheRecordedOrder)
{
    for (int i = 0; i < 4; ++i)
        NewCabinet();
    const auto before = CabinetIDs();
    CabinetPosition recorder (&record);

    // Unchanged order: nothing to record.
    recorder.RecordOrder();
    recorder.RecordNewOrder();
    EXPECT_FALSE (recorder.HasMoves());

    // The first to the end, then the new first to the end too.
    recorder.RecordOrder();
    // Removal with false keeps the cabinet alive for the insertion, and -1 appends. Cabinets
    // 0,1,2,3 become 1,2,3,0 and then 2,3,0,1.
    for (int step = 0; step < 2; ++step)
    {
        auto* first = rack->GetCabinet (0);
        rack->RemoveCabinet (first, false, false);
        rack->InsertCabinet (first, -1, false);
    }
    recorder.RecordNewOrder();
    ASSERT_TRUE (recorder.HasMoves());
    const auto after = CabinetIDs();
    Undo().beginNewTransaction ("Move Cabinets");
    // The undo manager deletes the steps it is given, so it gets a copy; the recorder stays on the
    // stack and is used again below.
    Undo().perform (new CabinetPosition (recorder));
    EXPECT_EQ (CabinetIDs(), after);

    ASSERT_TRUE (Undo().undo());
    EXPECT_EQ (CabinetIDs(), before);
    ASSERT_TRUE (Undo().redo());
    EXPECT_EQ (CabinetIDs(), after);

    // Two of five swapped, the others staying: each goes back to its exact
    // place and comes again to its new one.
    NewCabinet();
    const auto five = CabinetIDs();
    recorder.RecordOrder();
    // Both pointers are taken first, since each removal shifts the indices. From 0,1,2,3,4 the
    // removals leave 0,2,4; inserting 3 at index 1 and then 1 at index 3 gives 0,3,2,1,4.
    auto* second = rack->GetCabinet (1);
    auto* fourth = rack->GetCabinet (3);
    rack->RemoveCabinet (second, false, false);
    rack->RemoveCabinet (fourth, false, false);
    rack->InsertCabinet (fourth, 1, false);
    rack->InsertCabinet (second, 3, false);
    recorder.RecordNewOrder();
    const auto swapped = CabinetIDs();
    ASSERT_NE (swapped, five);
    Undo().beginNewTransaction ("Move Cabinets");
    Undo().perform (new CabinetPosition (recorder));
    ASSERT_TRUE (Undo().undo());
    EXPECT_EQ (CabinetIDs(), five);
    ASSERT_TRUE (Undo().redo());
    EXPECT_EQ (CabinetIDs(), swapped);
}

TEST_F (RackUndoTest, ModulesMovedToAnotherCabinetGoBackToTheirOwn)
{
    auto& one = NewCabinet();
    auto& two = NewCabinet();
    auto& target = NewCabinet();
    auto& a = Put (one, 0, 100);
    auto& b = Put (one, 200, 100);
    auto& c = Put (two, 50, 100);

    ModulePosition recorder (&record);
    recorder.RecordStartPositions();
    int x = 0;
    for (auto* module : { &a, &b, &c })
    {
        // The module is detached but not deleted, then placed at an exact x. Widths of 100 and a
        // step of 101 leave one free pixel between neighbours, so nothing has to be pushed.
        module->GetCabinet()->RemoveModule (module, false, false);
        target.AddModule (module, x, true);
        x += 101;
    }
    recorder.RecordEndPositions();
    // The first module is at x 0 both before and after, so it counts as moved because of its
    // cabinet alone.
    ASSERT_EQ (recorder.GetNumMoves(), 3);
    Undo().beginNewTransaction ("Move Modules");
    Undo().perform (new ModulePosition (recorder));

    ASSERT_TRUE (Undo().undo());
    EXPECT_EQ (a.GetCabinet(), &one);
    EXPECT_EQ (c.GetCabinet(), &two);
    EXPECT_EQ (XsOf (one), (juce::Array<int> { 0, 200 }));
    EXPECT_EQ (XsOf (two), (juce::Array<int> { 50 }));
    EXPECT_EQ (target.GetNumModules(), 0);
    // XsOf reads target bounds, which would match even during a slide, so this checks separately
    // that undo places the module at once.
    EXPECT_FALSE (juce::Desktop::getInstance().getAnimator().isAnimating (&a));

    ASSERT_TRUE (Undo().redo());
    EXPECT_EQ (XsOf (target), (juce::Array<int> { 0, 101, 202 }));
}

TEST_F (RackUndoTest, AMoveWhoseCabinetHasGoneLeavesTheModuleWhereItIs)
{
    auto& home = NewCabinet();
    auto& away = NewCabinet();
    auto& module = Put (home, 0, 100);

    ModulePosition recorder (&record);
    recorder.RecordStartPositions();
    home.RemoveModule (&module, false, false);
    away.AddModule (&module, 40, true);
    recorder.RecordEndPositions();
    Undo().beginNewTransaction ("Move Module");
    Undo().perform (new ModulePosition (recorder));

    // Test mode's end removes cabinets without undo.
    rack->RemoveCabinet (&home, true, false);
    // Undo still succeeds with the old cabinet deleted, and the module keeps its cabinet and its x
    // of 40.
    ASSERT_TRUE (Undo().undo());
    EXPECT_EQ (module.GetCabinet(), &away);
    EXPECT_EQ (away.IndexOfModule (&module), 0);
    EXPECT_EQ (module.getX(), 40);
}

// The rack's own undoable removal records its cabinet's place and selection;
// steps of a cabinet that has gone do nothing and still succeed; the steps
// weigh 24 and never merge.
TEST_F (RackUndoTest, TheRacksRemovalIsOneStepAndGoneCabinetsAreSkipped)
{
    NewCabinet();
    auto& second = NewCabinet();
    NewCabinet();
    const auto id = second.GetCabinetID();
    rack->SelectCabinet (id, true, true, false);
    const auto before = CabinetIDs();

    Undo().beginNewTransaction ("Remove Cabinet");
    rack->RemoveCabinet (&second, true, true);
    ASSERT_EQ (rack->GetCabinetCount(), 2);
    ASSERT_TRUE (Undo().undo());
    EXPECT_EQ (CabinetIDs(), before);
    ASSERT_NE (rack->FindCabinetByID (id), nullptr);
    EXPECT_TRUE (rack->FindCabinetByID (id)->IsSelected());
    EXPECT_EQ (rack->GetSelectedCabinets(), (juce::Array<juce::uint32> { id }));

    CabinetAddRemoveUndo gone (&record, CabinetAddRemoveUndo::added, 9999, 0, true);
    EXPECT_TRUE (gone.perform());   // the first perform only marks the step as made
    // Undoing an addition looks for the cabinet to remove. Finding none must still return true,
    // because a false would make the undo manager clear its whole history.
    EXPECT_TRUE (gone.undo());
    EXPECT_EQ (CabinetIDs(), before);
    EXPECT_EQ (gone.getSizeInUnits(), 24);
    EXPECT_EQ (gone.createCoalescedAction (&gone), nullptr);

    CabinetPosition recorder (&record);
    recorder.RecordOrder();
    auto* first = rack->GetCabinet (0);
    rack->RemoveCabinet (first, false, false);
    rack->InsertCabinet (first, -1, false);
    recorder.RecordNewOrder();
    CabinetPosition moved (recorder);
    EXPECT_EQ (moved.getSizeInUnits(), 24);
    EXPECT_EQ (moved.createCoalescedAction (&moved), nullptr);
    rack->RemoveCabinet (first, true, false);
    // Taken after the deletion, so the step has to leave exactly these cabinets in this order.
    const auto left = CabinetIDs();
    EXPECT_TRUE (moved.perform());
    EXPECT_TRUE (moved.undo());
    EXPECT_EQ (CabinetIDs(), left) << "the cabinet that moved has gone; the others stay";
}

// A whole-state step whose module has gone fails, and the undo manager drops
// its history; a Java module's step whose module has gone is undone and redone
// without effect. The module steps weigh 56, 40, 80 and 24 and never merge.
TEST_F (RackUndoTest, StateAndJavaStepsOfModulesThatHaveGone)
{
    auto& cabinet = NewCabinet();
    auto& module = Put (cabinet, 0, 100);
    // The id is kept as text because the module is deleted below, while the steps still refer to
    // it.
    const auto id = module.GetModuleIDText();
    juce::ValueTree before ("modState"), after ("modState");
    module.SaveState (before);
    module.SaveState (after);

    Undo().beginNewTransaction ("Load Module Preset");
    ASSERT_TRUE (Undo().perform (new ModuleStateUndo (&record, id, before, after)));
    ASSERT_TRUE (Undo().undo());
    ASSERT_TRUE (Undo().redo());
    cabinet.RemoveModule (&module, true, false);
    // The result is not checked, since JUCE returns true here even when the step fails. The
    // cleared history is the sign: a successful undo would have left something to redo.
    Undo().undo();
    EXPECT_FALSE (Undo().canUndo());
    EXPECT_FALSE (Undo().canRedo());

    JavaModuleUndo java (&record, 1.0, nullptr, 2.0, nullptr, id, nullptr);
    EXPECT_TRUE (java.perform());
    EXPECT_TRUE (java.undo());
    // The second perform stands for a redo, which must also succeed without the module.
    EXPECT_TRUE (java.perform());

    ModuleStateUndo state (&record, id, before, after);
    ModulePosition position (&record);
    ModuleAddDelUndo addition (&record, "fixtures/Nothing", (int) cabinet.GetCabinetID(), 0);
    const std::pair<juce::UndoableAction*, int> sizes[] = { { &state, 56 }, { &java, 40 }, { &addition, 80 }, { &position, 24 } };
    for (auto [action, units] : sizes)
    {
        EXPECT_EQ (action->getSizeInUnits(), units);
        EXPECT_EQ (action->createCoalescedAction (action), nullptr);
    }
}
