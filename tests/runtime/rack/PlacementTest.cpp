#include "RackTestSupport.h"
#include "runtime/rack/DragModContainer.h"
#include "runtime/rack/RackUndo.h"

using namespace RackTests;

namespace
{
struct Placed { int x, width; };

struct PlacementTest : public RackFixture
{
    // A cabinet whose module area is the given width.
    Cabinet& CabinetOfWidth (int areaWidth)
    {
        rack->SetMinimumCabinetWidth (areaWidth + 30);
        auto& cabinet = NewCabinet();
        rack->LayoutCabinets (true);
        EXPECT_EQ (cabinet.GetBackground().getWidth(), areaWidth);
        return cabinet;
    }

    // A 600-pixel cabinet of these modules, their places remembered, showing
    // a drop preview without a drag container.
    Cabinet& PreviewCabinet (std::vector<Placed> standing)
    {
        auto& cabinet = CabinetOfWidth (600);
        for (auto& module : standing)
            Put (cabinet, module.x, module.width);
        cabinet.RememberModulePositions();
        cabinet.BeginDropPreview (nullptr);
        return cabinet;
    }

    // A new cabinet of two modules, 100 and 50 wide, both carried in the
    // container.
    Cabinet& CarryTwo (DragModContainer& container)
    {
        auto& source = NewCabinet();
        container.AddDraggedModule (&Put (source, 0, 100));
        container.AddDraggedModule (&Put (source, 101, 50));
        return source;
    }
};
}

TEST_F (PlacementTest, ArrivalsFindRoomNearTheRequestedX)
{
    struct Case { std::vector<Placed> standing; int width, x, expected; };
    const Case cases[] = {
        { { { 0, 100 }, { 101, 100 } }, 50, 20, 202 },  // no room left of the first: first gap that fits
        { { { 0, 100 }, { 101, 100 } }, 50, 500, 500 }, // free where asked
        { { { 0, 100 }, { 300, 100 } }, 50, 120, 120 }, // in the gap between
        { { { 200, 100 }, { 400, 100 } }, 50, 230, 149 }, // over the left half, room on the left: steps left
        { { { 100, 100 }, { 400, 100 } }, 50, 180, 0 },   // nearer the right edge, room there: the first gap
        { {}, 50, 70, 70 },                             // empty cabinet
        { {}, 50, -1, 0 },                              // negative: first free place
        { { { 0, 100 } }, 50, -1, 101 },
    };
    for (auto& c : cases)
    {
        auto& cabinet = CabinetOfWidth (600);
        for (auto& standing : c.standing)
            Put (cabinet, standing.x, standing.width);
        auto* arriving = new TestModule (&record, c.width);
        cabinet.AddModule (arriving, c.x, false);
        Settle();
        EXPECT_EQ (arriving->getX(), c.expected) << "requested " << c.x;
        EXPECT_EQ (arriving->GetSavedBounds().getX(), c.expected);
        rack->RemoveCabinet (&cabinet, true, false);
    }
}

TEST_F (PlacementTest, SlidingModulesCountAtTheirDestination)
{
    auto& cabinet = CabinetOfWidth (600);
    auto& sliding = Put (cabinet, 0, 100);
    cabinet.MoveModuleAnimated (&sliding, { 300, 0, 100, 360 }, true);
    EXPECT_EQ (cabinet.GetModuleTargetBounds (&sliding, false).getX(), 300);
    EXPECT_EQ (sliding.GetSavedBounds().getX(), 300);
    EXPECT_EQ (cabinet.IndexOfModuleIntersecting ({ 350, 0, 10, 10 }, false), 0);
    EXPECT_EQ (cabinet.IndexOfModuleIntersecting ({ 0, 0, 10, 10 }, true), -1);
    Settle();
    EXPECT_EQ (sliding.getX(), 300);
}

TEST_F (PlacementTest, GapsAndRoomAreMeasuredBetweenNeighbours)
{
    auto& cabinet = CabinetOfWidth (600);
    Put (cabinet, 10, 100);
    Put (cabinet, 150, 100);
    Put (cabinet, 260, 100);
    cabinet.RememberModulePositions();

    EXPECT_EQ (cabinet.GetGapBesideModule (0, false, false), 10);
    EXPECT_EQ (cabinet.GetGapBesideModule (1, false, false), 40);
    EXPECT_EQ (cabinet.GetGapBesideModule (1, true, false), 10);
    EXPECT_EQ (cabinet.GetGapBesideModule (2, true, false), 240);

    int last = -2, first = -2;
    EXPECT_EQ (cabinet.GetRoomToTheRight (1, 1000, last), 10 + 240);
    EXPECT_EQ (last, 2);
    EXPECT_EQ (cabinet.GetRoomToTheRight (0, 20, last), 40);
    EXPECT_EQ (last, 0);
    EXPECT_EQ (cabinet.GetRoomToTheRight (5, 20, last), 0);
    EXPECT_EQ (cabinet.GetRoomToTheLeft (2, 1000, first), 9 + 39 + 10);
    EXPECT_EQ (first, 0);
    EXPECT_EQ (cabinet.GetRoomToTheLeft (-1, 1000, first), 0);
}

TEST_F (PlacementTest, AlignmentPacksAsOneNamedUndoStep)
{
    auto& cabinet = CabinetOfWidth (600);
    auto& narrow = Put (cabinet, 0, 100);
    auto& wide = Put (cabinet, 150, 200);
    auto& undo = rack->GetUndoManager();
    undo.clearUndoHistory();

    cabinet.AlignModules (true, true);
    EXPECT_EQ (narrow.getX(), 299);
    EXPECT_EQ (wide.getX(), 400);
    EXPECT_FALSE (juce::Desktop::getInstance().getAnimator().isAnimating (&narrow));
    EXPECT_EQ (undo.getUndoDescription(), "Align Modules");

    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (narrow.getX(), 0);
    EXPECT_EQ (wide.getX(), 150);
    ASSERT_TRUE (undo.redo());
    EXPECT_EQ (XsOf (cabinet), (juce::Array<int> { 299, 400 }));

    // Left, one module moves: the singular name.
    cabinet.MoveModuleTo (&wide, 101);
    cabinet.MoveModuleTo (&narrow, 0);
    undo.clearUndoHistory();
    cabinet.MoveModuleTo (&wide, 130);
    cabinet.AlignModules (false, true);
    EXPECT_EQ (undo.getUndoDescription(), "Align Module");

    // Already packed: no step at all.
    undo.clearUndoHistory();
    cabinet.AlignModules (false, true);
    EXPECT_FALSE (undo.canUndo());
}

TEST_F (PlacementTest, UndoingAMovePastANeighbourKeepsTheOrderForTheNextAlignment)
{
    auto& cabinet = CabinetOfWidth (600);
    auto& a = Put (cabinet, 0, 100);
    auto& b = Put (cabinet, 200, 100);
    auto& undo = rack->GetUndoManager();

    undo.beginNewTransaction();
    cabinet.AlignModules (true, true);   // a 399, b 500
    undo.beginNewTransaction();
    ModulePosition recorder (&record);
    recorder.RecordStartPositions();
    cabinet.MoveModuleTo (&b, 10);       // b passes a
    recorder.RecordEndPositions();
    undo.perform (new ModulePosition (recorder));
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (XsOf (cabinet), (juce::Array<int> { 399, 500 }));

    cabinet.AlignModules (false, true);
    EXPECT_EQ (a.getX(), 0);
    EXPECT_EQ (b.getX(), 101);
}

TEST_F (PlacementTest, DropPreviewOverAnEmptyCabinetShowsOneZonePerModule)
{
    auto& cabinet = CabinetOfWidth (600);
    DragModContainer container;
    auto& source = CarryTwo (container);

    container.SetHoveredCabinet (&cabinet, { 40, 0 }, { 60, 10 });
    EXPECT_TRUE (cabinet.IsShowingDropZones());
    EXPECT_EQ (cabinet.GetDropZones(), (juce::Array<juce::Rectangle<int>> { juce::Rectangle<int> (40, 0, 100, 360), juce::Rectangle<int> (141, 0, 50, 360) }));
    EXPECT_EQ (container.GetEntryArea (1), juce::Rectangle<int> (141, 0, 50, 360));

    container.DropModules (true, &cabinet);
    EXPECT_EQ (XsOf (cabinet), (juce::Array<int> { 40, 141 }));
    EXPECT_FALSE (cabinet.IsShowingDropZones());
    EXPECT_TRUE (cabinet.IsSelected());
    EXPECT_FALSE (source.IsSelected());
}

TEST_F (PlacementTest, DropPreviewPushesNeighboursAndIsNotRepeated)
{
    auto& cabinet = PreviewCabinet ({ { 0, 100 }, { 101, 100 }, { 400, 100 } });
    auto& a = *cabinet.GetModule (0);
    auto& b = *cabinet.GetModule (1);
    auto& c = *cabinet.GetModule (2);

    // A 50-wide group over the right half of a: lands after a, b slides right.
    cabinet.ComputeDropPosition ({ 60, 0, 50, 360 }, { 80, 10 });
    Settle();
    EXPECT_EQ (cabinet.GetDropX(), 101);
    EXPECT_EQ (b.getX(), 152);
    EXPECT_EQ (c.getX(), 400);
    EXPECT_EQ (a.getX(), 0);

    // The same group and pointer again changes nothing.
    b.setTopLeftPosition (170, 0);
    EXPECT_EQ (cabinet.GetDropZones(), (juce::Array<juce::Rectangle<int>> { juce::Rectangle<int> (101, 0, 50, 360) }));
    cabinet.ComputeDropPosition ({ 60, 0, 50, 360 }, { 80, 10 });
    Settle();
    EXPECT_EQ (b.getX(), 170);

    // Over the left half of a: everything from a slides right.
    cabinet.ComputeDropPosition ({ 0, 0, 50, 360 }, { 20, 10 });
    Settle();
    EXPECT_EQ (cabinet.GetDropX(), 0);
    EXPECT_EQ (a.getX(), 51);
    EXPECT_EQ (b.getX(), 152);

    // A pointer on a's very middle still counts as its left half; one pixel
    // further is the right half.
    cabinet.ComputeDropPosition ({ 30, 0, 50, 360 }, { 50, 10 });
    Settle();
    EXPECT_EQ (cabinet.GetDropX(), 0);
    cabinet.ComputeDropPosition ({ 30, 0, 50, 360 }, { 51, 10 });
    Settle();
    EXPECT_EQ (cabinet.GetDropX(), 101);

    // Ending the preview puts everything back and hides the zones.
    cabinet.ClearDropTarget();
    cabinet.RestoreModulePositions (false);
    Settle();
    EXPECT_EQ (XsOf (cabinet), (juce::Array<int> { 0, 101, 400 }));
    EXPECT_FALSE (cabinet.IsShowingDropZones());
    EXPECT_TRUE (cabinet.GetDropZones().isEmpty());
}

TEST_F (PlacementTest, DropPreviewPushesLeftWhenTheRightIsFullAndZonesPassModules)
{
    auto& cabinet = PreviewCabinet ({ { 100, 100 }, { 201, 399 } });

    // After the first, with no room on the right: the first moves left by
    // what is missing, and its remembered place stays.
    cabinet.ComputeDropPosition ({ 160, 0, 50, 360 }, { 180, 10 });
    Settle();
    EXPECT_EQ (cabinet.GetDropX(), 150);
    EXPECT_EQ (XsOf (cabinet), (juce::Array<int> { 49, 201 }));
    EXPECT_EQ (cabinet.GetModule (0)->GetSavedBounds().getX(), 100);
    cabinet.ClearDropTarget();
    cabinet.RestoreModulePositions (true);
    Settle();
    EXPECT_EQ (XsOf (cabinet), (juce::Array<int> { 100, 201 }));

    // A zone that would lie over a module moves past it; the next one
    // follows the moved one.
    auto& target = CabinetOfWidth (600);
    Put (target, 300, 100);
    DragModContainer container;
    CarryTwo (container);
    target.ShowDropZones (250, &container);
    EXPECT_EQ (target.GetDropZones(), (juce::Array<juce::Rectangle<int>> { juce::Rectangle<int> (401, 0, 100, 360), juce::Rectangle<int> (502, 0, 50, 360) }));
    EXPECT_EQ (container.GetEntryArea (0), juce::Rectangle<int> (401, 0, 100, 360));
    EXPECT_EQ (target.GetDropX(), 250);
    container.DropModules (false, nullptr);
}
