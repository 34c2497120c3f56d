/*
 * Drives a DragModContainer by direct calls, with no mouse events, through picking up modules,
 * hovering over cabinets and dropping. AddDraggedModule takes a module out of its cabinet,
 * SetHoveredCabinet makes a cabinet show drop zones and push its modules aside, and DropModules
 * ends the drag. Dropping with false and no target sends the modules home, while true with a
 * target moves them there. Positions changed by hovering are read after Settle().
 */
#include "RackTestSupport.h"
#include "runtime/rack/DragModContainer.h"

using namespace RackTests;

namespace
{
struct DragContainerTest : public RackFixture {};
}

TEST_F (DragContainerTest, CarriesModulesSideBySideAndPutsThemBackOnCancel)
{
    auto& left = NewCabinet();
    auto& right = NewCabinet();
    auto& a = Put (left, 10, 100);
    auto& b = Put (right, 30, 50);
    auto& c = Put (left, 200, 200);

    DragModContainer container;
    container.AddDraggedModule (&a);
    container.AddDraggedModule (&b);
    container.AddDraggedModule (&c);
    container.AddDraggedModule (&c);   // already carried: nothing changes

    // The carried modules stand in the order added, one pixel apart: 100 + 1 + 50 + 1 + 200 = 352,
    // which puts their left edges at 0, 101 and 152. A second entry for c would have made it 553
    // wide.
    EXPECT_EQ (container.getWidth(), 352);
    EXPECT_EQ (container.getHeight(), 360);
    EXPECT_EQ (a.getBounds().getPosition(), juce::Point<int> (0, 0));
    EXPECT_EQ (b.getX(), 101);
    EXPECT_EQ (c.getX(), 152);
    EXPECT_TRUE (a.IsBeingDragged());
    EXPECT_TRUE (a.isVisible());
    // A carried module still names the cabinet it came from, although that cabinet no longer
    // counts it.
    EXPECT_EQ (a.GetCurrentCabinet(), &left);
    EXPECT_EQ (left.GetNumModules(), 0);
    // These bounds are relative to the entry, so the third starts at 0 and not at 152. Valid
    // indexes here are 0 to 2; others give an empty rectangle.
    EXPECT_EQ (container.GetEntryModuleBounds (2), juce::Rectangle<int> (0, 0, 200, 360));
    EXPECT_TRUE (container.GetEntryModuleBounds (3).isEmpty());
    EXPECT_TRUE (container.GetEntryArea (-1).isEmpty());

    container.DropModules (false, nullptr);
    EXPECT_EQ (container.GetNumEntries(), 0);
    EXPECT_EQ (XsOf (left), (juce::Array<int> { 10, 200 }));
    EXPECT_EQ (XsOf (right), (juce::Array<int> { 30 }));
    EXPECT_FALSE (a.IsBeingDragged());
    EXPECT_EQ (b.GetCabinet(), &right);

    container.Reset();
    EXPECT_EQ (container.getWidth(), 0);
    EXPECT_EQ (container.GetHoveredCabinet(), nullptr);
}

TEST_F (DragContainerTest, DroppingAlignsAutoAlignOriginsOncePerLostModule)
{
    auto& packed = NewCabinet();
    auto& loose = NewCabinet();
    auto& target = NewCabinet();
    packed.autoAlign = true;
    // Three modules 100 wide, packed with one pixel between them. When the first two leave, the
    // third has to travel 202 - 2 * 101 = 0.
    auto& p1 = Put (packed, 0, 100);
    auto& p2 = Put (packed, 101, 100);
    auto& stays = Put (packed, 202, 100);
    auto& l1 = Put (loose, 0, 100);
    Put (loose, 300, 100);

    DragModContainer container;
    for (auto* module : { &p1, &p2, &l1 })
        container.AddDraggedModule (module);
    container.SetHoveredCabinet (&target, { 0, 0 }, { 5, 5 });
    rack->GetUndoManager().clearUndoHistory();
    container.DropModules (true, &target);

    EXPECT_EQ (target.GetNumModules(), 3);
    EXPECT_EQ (stays.getX(), 0);                    // its cabinet closed the gap
    EXPECT_EQ (XsOf (loose), (juce::Array<int> { 300 })); // no auto-align: the gap stays
    EXPECT_TRUE (target.IsSelected());
}

TEST_F (DragContainerTest, HoveringAnotherCabinetRestoresTheFirstOnesModules)
{
    auto& first = NewCabinet();
    auto& second = NewCabinet();
    auto& source = NewCabinet();
    auto& pushed = Put (first, 0, 100);
    // Notes the resting position before a hover can push the module away; x = 0 is expected again
    // once the hover has moved on.
    first.RememberModulePositions();
    auto& carried = Put (source, 0, 100);

    DragModContainer container;
    container.AddDraggedModule (&carried);
    container.SetHoveredCabinet (&first, { 0, 0 }, { 10, 10 });
    Settle();
    EXPECT_GT (pushed.getX(), 0);
    EXPECT_TRUE (first.IsShowingDropZones());

    // Goes straight to the second cabinet with no null in between, so this one call must also
    // clear up the first.
    container.SetHoveredCabinet (&second, { 0, 0 }, { 10, 10 });
    Settle();
    EXPECT_EQ (pushed.getX(), 0);
    EXPECT_FALSE (first.IsShowingDropZones());
    EXPECT_EQ (container.GetHoveredCabinet(), &second);

    // Hovering over nothing does not end the drag: the module is still carried until the drop
    // below.
    container.SetHoveredCabinet (nullptr, {}, {});
    EXPECT_EQ (container.GetHoveredCabinet(), nullptr);
    EXPECT_FALSE (second.IsShowingDropZones());
    container.DropModules (false, nullptr);
    EXPECT_EQ (carried.GetCabinet(), &source);
}
