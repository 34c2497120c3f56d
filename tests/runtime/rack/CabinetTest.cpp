/*
 * Exercises a cabinet in a live rack: its layout around the rails, the placing, ordering and
 * removal of modules, selection, skins, and the mouse gestures on rail and module area. Tests that
 * need modules put them in through AddModule or Put and then read back bounds and list order,
 * which has to follow x. The mouse tests call the cabinet's handlers directly with events from
 * EventAt, in the order down, drag, up, after setting the rack's permission flags that decide what
 * a gesture may do.
 */
#include "RackTestSupport.h"

using namespace RackTests;

namespace
{
struct CabinetTest : public RackFixture {};

// Takes both points in the cabinet's own coordinates, since the cabinet is the event's component.
// The press point is stored as the mouse-down position, so a handler can measure a drag as at
// minus press. The held buttons come from mods alone, which is why a release passes {}.
juce::MouseEvent EventAt (Cabinet& cabinet, juce::Point<int> press, juce::Point<int> at, juce::ModifierKeys mods)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    return juce::MouseEvent (source, at.toFloat(), mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &cabinet, &cabinet,
                             juce::Time::getCurrentTime(), press.toFloat(), juce::Time::getCurrentTime(), 1, false);
}
}

TEST_F (CabinetTest, SkinnedCabinetHasRailsMarginsAndA360HighModuleArea)
{
    auto& cabinet = NewCabinet();
    const int W = cabinet.getWidth();
    // The 360 of the module area plus a margin of one pixel above and below.
    EXPECT_EQ (cabinet.getHeight(), 362);
    EXPECT_EQ (cabinet.GetLeftRailWidth(), 15);
    EXPECT_EQ (cabinet.GetRightRailWidth(), 15);
    EXPECT_EQ (cabinet.GetBackground().getBounds(), juce::Rectangle<int> (15, 1, W - 30, 360));

    // Narrower than both rails: no size goes negative.
    cabinet.SetCabinetWidth (20);
    // 20 - 2 × 15 would be -10; the width has to stop at 0.
    EXPECT_EQ (cabinet.GetBackground().getWidth(), 0);
    EXPECT_GE (cabinet.GetBackground().getX(), 0);
}

TEST_F (CabinetTest, AddingPlacesSizesAndOrdersModules)
{
    auto& cabinet = NewCabinet();

    // Exact at 0 in an empty cabinet: there at once, as tall as the area.
    auto* first = new TestModule (&record, 100, 500);
    ASSERT_TRUE (cabinet.AddModule (first, 0, true));
    // The requested height of 500 is cut to the 360 of the area; the width of 100 is kept.
    EXPECT_EQ (first->getBounds(), juce::Rectangle<int> (0, 0, 100, 360));
    EXPECT_FALSE (juce::Desktop::getInstance().getAnimator().isAnimating (first));
    EXPECT_EQ (first->GetCabinet(), &cabinet);
    EXPECT_FALSE (first->neverPlaced);

    // A short module is stretched; a negative x goes to the first free place.
    auto* second = new TestModule (&record, 50, 200);
    cabinet.AddModule (second, -1, true);
    Settle();
    // The first module covers x 0 to 99, and the next free place starts at 101, so one pixel stays
    // open between neighbours.
    EXPECT_EQ (second->getBounds(), juce::Rectangle<int> (101, 0, 50, 360));

    // Not exact: placed near x, not on top of a module.
    auto* third = new TestModule (&record, 50);
    cabinet.AddModule (third, 10, false);
    Settle();
    // x = 10 lies on the first module and the second one covers 101 to 150, so the first x that is
    // free of both is beyond 150.
    EXPECT_GT (third->getX(), 150);

    // The same x as a module already there: inserted after it.
    auto* twin = new TestModule (&record, 10);
    // With the exact flag set the module may overlap another, so two modules can share x = 0 and
    // the tie is settled by order of arrival.
    cabinet.AddModule (twin, 0, true);
    EXPECT_EQ (cabinet.IndexOfModule (first), 0);
    EXPECT_EQ (cabinet.IndexOfModule (twin), 1);
}

TEST_F (CabinetTest, LookupsAnswerNothingForStrangers)
{
    auto& cabinet = NewCabinet();
    auto& module = Put (cabinet, 0, 100);
    TestModule stranger (&record, 100);

    EXPECT_EQ (cabinet.IndexOfModule (&module), 0);
    EXPECT_EQ (cabinet.IndexOfModule (&stranger), -1);
    EXPECT_EQ (cabinet.IndexOfModule (nullptr), -1);
    EXPECT_EQ (cabinet.GetModule (1), nullptr);
    EXPECT_EQ (cabinet.GetModule (-1), nullptr);

    const auto id = module.GetModuleIDText();
    EXPECT_EQ (cabinet.FindModuleByID (id), &module);
    EXPECT_EQ (cabinet.FindModuleByID (id.toUpperCase()), nullptr);
    // The qualifier picks the numeric id of OmbrixComponent, because juce::Component has a
    // componentID of its own.
    EXPECT_EQ (cabinet.FindModuleByComponentID (module.OmbrixComponent::componentID), &module);
    EXPECT_EQ (cabinet.FindModuleByComponentID (0), nullptr);
}

TEST_F (CabinetTest, RemovingWithoutDeleteLeavesTheModuleDetached)
{
    auto& cabinet = NewCabinet();
    // Passing false for the delete flag leaves the module alive, so the test has to own it; the
    // pointer frees it when the test ends.
    std::unique_ptr<Module> module (&Put (cabinet, 0, 100));
    cabinet.RemoveModule (module.get(), false, false);
    EXPECT_EQ (cabinet.GetNumModules(), 0);
    EXPECT_EQ (module->GetCabinet(), nullptr);
    EXPECT_EQ (module->getParentComponent(), nullptr);

    // A module that is not in the list is only detached.
    cabinet.RemoveModule (module.get(), false, false);
    EXPECT_EQ (cabinet.GetNumModules(), 0);
}

TEST_F (CabinetTest, MovingAModuleKeepsTheListInXOrder)
{
    auto& cabinet = NewCabinet();
    auto& a = Put (cabinet, 0, 100);
    auto& b = Put (cabinet, 101, 100);

    // Moving a from 0 to 300 takes it past b at 101, so the two change places in the list. The
    // saved bounds have to follow the move as well.
    cabinet.MoveModuleTo (&a, 300);
    EXPECT_EQ (a.getBounds(), juce::Rectangle<int> (300, 0, 100, 360));
    EXPECT_EQ (a.GetSavedBounds().getPosition(), juce::Point<int> (300, 0));
    EXPECT_EQ (cabinet.IndexOfModule (&b), 0);
    EXPECT_EQ (cabinet.IndexOfModule (&a), 1);

    cabinet.MoveModuleTo (&a, -20);
    EXPECT_EQ (a.getX(), 0);
    EXPECT_EQ (cabinet.IndexOfModule (&a), 0);
}

TEST_F (CabinetTest, ContentWidthCountsRailsAndCanSkipDraggedModules)
{
    auto& cabinet = NewCabinet();
    // An empty cabinet counts its two rails, 2 × 15. Below, the module that reaches furthest right
    // gives 400 + 50 + 30 = 480, and with that one skipped as dragged 0 + 100 + 30 = 130 is left.
    EXPECT_EQ (cabinet.GetContentWidth (false), 30);
    Put (cabinet, 0, 100);
    auto& far = Put (cabinet, 400, 50);
    EXPECT_EQ (cabinet.GetContentWidth (false), 480);
    far.SetBeingDragged (true);
    EXPECT_EQ (cabinet.GetContentWidth (true), 130);
    far.SetBeingDragged (false);
}

TEST_F (CabinetTest, SelectionReachesTheBackground)
{
    auto& cabinet = NewCabinet();
    // Starting from false makes the next call a real change, whatever state a new cabinet has.
    cabinet.SetSelected (false);
    cabinet.SetSelected (true);
    EXPECT_TRUE (cabinet.IsSelected());
    EXPECT_TRUE (cabinet.GetBackground().IsSelected());
    cabinet.SetSelected (false);
    EXPECT_FALSE (cabinet.GetBackground().IsSelected());
}

TEST_F (CabinetTest, SkinsAnchorsAndFallback)
{
    auto& cabinet = NewCabinet();

    struct Case { const char* name; int railHeight; };
    for (auto c : { Case { "Vinyl", 360 }, Case { "Metal Foil", 252 }, Case { "Splatter", 89 }, Case { "Steel", 252 },
                    Case { "vinyl", 360 }, Case { "", 360 } })
    {
        EXPECT_EQ (CabinetSkins::RailHeight (c.name), c.railHeight) << c.name;
        cabinet.ApplySkin (c.name);
        EXPECT_EQ (cabinet.GetLeftRailWidth(), 15) << c.name;
        EXPECT_EQ (cabinet.GetMarginHeight(), 1) << c.name;
        const auto tile = CabinetSkins::Get (c.name, CabinetSkins::normalTile);
        EXPECT_EQ (tile.getBounds(), juce::Rectangle<int> (0, 0, 755, 360)) << c.name;
    }
    // Case counts: "vinyl" is the fallback set, not "Vinyl".
    const auto fallback = CabinetSkins::Get ("", CabinetSkins::normalTile);
    EXPECT_EQ (CabinetSkins::Get ("vinyl", CabinetSkins::normalTile).getPixelAt (3, 3), fallback.getPixelAt (3, 3));
    EXPECT_NE (CabinetSkins::Get ("Vinyl", CabinetSkins::normalTile).getPixelAt (3, 3), fallback.getPixelAt (3, 3));

    // Tiles start at (id × 250) modulo 755 across; rails at y modulo their height.
    cabinet.SetComponentID (3, false);
    // 3 × 250 = 750 is still under 755; for id 4 it is 1000 - 755 = 245.
    EXPECT_EQ (cabinet.GetBackground().GetTileAnchorX(), 750);
    cabinet.SetComponentID (4, false);
    EXPECT_EQ (cabinet.GetBackground().GetTileAnchorX(), 245);
    cabinet.ApplySkin ("Vinyl");
    cabinet.setTopLeftPosition (cabinet.getX(), 500);
    EXPECT_EQ (cabinet.GetRailAnchorY(), 140);

    // Narrower than both rails: the left rail takes its 15 pixels, the right
    // one only what is left.
    cabinet.setTopLeftPosition (cabinet.getX(), 0);
    // With the top back at 0 the rail anchor is 0 too, so row 100 of the cabinet shows row 100 of
    // the tile. At y = 500 the anchor of 140 would shift the rows.
    cabinet.SetSelected (false);
    cabinet.SetCabinetWidth (20);
    const auto drawn = cabinet.createComponentSnapshot (cabinet.getLocalBounds(), false);
    const auto left = CabinetSkins::Get ("Vinyl", CabinetSkins::leftRail);
    const auto right = CabinetSkins::Get ("Vinyl", CabinetSkins::rightRail);
    for (int x : { 0, 7, 14 })
        EXPECT_EQ (drawn.getPixelAt (x, 100), left.getPixelAt (x, 100)) << x;
    // The right rail starts at x = 15 and is cut on its right side: the cabinet's last column, 19,
    // shows tile column 4.
    for (int x : { 15, 19 })
        EXPECT_EQ (drawn.getPixelAt (x, 100), right.getPixelAt (x - 15, 100)) << x;
}

TEST_F (CabinetTest, LeftRailDragsStartALassoOrACabinetDrag)
{
    auto& cabinet = NewCabinet();
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    const juce::Point<int> rail (5, 100), area (200, 100);

    struct Case { juce::Point<int> press, to; bool allowed; bool lasso, drag, selected; };
    const Case cases[] = {
        { rail, { 11, 103 }, true, true, false, false },  // 3 down, 6 across: a lasso
        { rail, { 10, 100 }, true, true, false, false },  // 5 across: a lasso
        { rail, { 9, 101 }, true, false, false, false },  // 4 across: nothing yet
        { rail, { 5, 105 }, true, false, true, true },    // 5 down: a cabinet drag, selecting the cabinet
        { rail, { 5, 105 }, false, false, true, false },  // dragging switched off: nothing selected
        { rail, { 6, 101 }, true, false, false, false },  // under 2 pixels: nothing yet
        { area, { 201, 100 }, true, false, false, false }, // in the module area, under 2 pixels
        { area, { 202, 100 }, true, true, false, false },  // 2 pixels: a lasso
    };
    // On the rail the direction decides: 5 pixels across start a lasso, 5 down a cabinet drag, and
    // 4 across with 1 down neither. In the module area a distance of 2 is enough for a lasso.
    for (auto& c : cases)
    {
        const auto press = c.press;
        // The rows share one cabinet, and the fourth leaves it selected, which would spoil the
        // fifth row's expectation that nothing is selected.
        rack->DeselectAllCabinets();
        rack->cabinetDraggingAllowed = c.allowed;
        cabinet.mouseDown (EventAt (cabinet, press, press, left));
        cabinet.mouseDrag (EventAt (cabinet, press, c.to, left));
        EXPECT_EQ (cabinet.IsLassoActive(), c.lasso) << c.to.toString();
        EXPECT_EQ (cabinet.IsCabinetDragActive(), c.drag) << c.to.toString();
        EXPECT_EQ (cabinet.IsSelected(), c.selected) << c.to.toString();
        // The release ends the gesture, so the next row starts with no cabinet drag running.
        cabinet.mouseUp (EventAt (cabinet, press, c.to, {}));
        EXPECT_FALSE (cabinet.IsCabinetDragActive());
    }
}

TEST_F (CabinetTest, ClickSelectsOnlyWhenTheRackAllowsIt)
{
    auto& cabinet = NewCabinet();
    const juce::Point<int> at (200, 100);
    rack->DeselectAllCabinets();
    rack->cabinetClickSelectionAllowed = false;
    cabinet.mouseDown (EventAt (cabinet, at, at, juce::ModifierKeys::leftButtonModifier));
    cabinet.mouseUp (EventAt (cabinet, at, at, {}));
    EXPECT_FALSE (cabinet.IsSelected());

    rack->cabinetClickSelectionAllowed = true;
    cabinet.mouseDown (EventAt (cabinet, at, at, juce::ModifierKeys::leftButtonModifier));
    cabinet.mouseUp (EventAt (cabinet, at, at, {}));
    EXPECT_TRUE (cabinet.IsSelected());
}
