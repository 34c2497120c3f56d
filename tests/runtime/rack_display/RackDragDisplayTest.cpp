// Lasso, module and cabinet drags on a real rack in a window, driven by mouse
// events sent through the window's peer.

#include "RackBench.h"
#include "runtime/rack/CableDrawers.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/DragModContainer.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

using RackDisplay::BenchModule;

namespace RackDragTests
{
// A module that lives in the rack without being a rack module, as the
// designer's module document does.
struct DocumentModule : public BenchModule
{
    using BenchModule::BenchModule;
    bool IsRackModule() override { return false; }
};

// A rack of three cabinets in a window on the screen.
struct DragRack
{
    DragRack()
    {
        window.setBounds (20, 20, 700, 1150);
        window.setOpaque (true);
        window.addAndMakeVisible (rack);
        for (int i = 0; i < 3; ++i)
            rack.AddCabinet (-1, false);
        rack.DeselectAllCabinets();
        window.addToDesktop (0);
        window.setVisible (true);
        TestSupport::PumpUntil ([this] { return window.isShowing() && window.getPeer() != nullptr; }, 5000);
        rack.GetUndoManager().clearUndoHistory();
    }

    ~DragRack()
    {
        window.removeFromDesktop();
        rack.ClearRack (false);
    }

    Cabinet& CabinetAt (int index) { return *rack.GetCabinet (index); }

    BenchModule& Put (Cabinet& cabinet, int x, int width = 120)
    {
        auto* module = new BenchModule (&record);
        module->setSize (width, Cabinet::moduleAreaHeight);
        cabinet.AddModule (module, x, true);
        juce::Desktop::getInstance().getAnimator().cancelAnimation (module, true);
        return *module;
    }

    juce::uint32 IdOf (Module& module) const { return module.OmbrixComponent::componentID; }

    // A point of a component in the rack's coordinates.
    juce::Point<int> InRack (juce::Component& component, juce::Point<int> at) { return rack.getLocalPoint (&component, at); }

    void Send (juce::Point<int> inRack, juce::ModifierKeys mods)
    {
        clock += 40;
        window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                            window.getLocalPoint (&rack, inRack).toFloat(), mods,
                                            juce::MouseInputSource::defaultPressure,
                                            juce::MouseInputSource::defaultOrientation,
                                            juce::Time::getMillisecondCounter() + clock);
    }

    // A whole gesture: move there, press, drag through the points and release
    // at the last, with the modifier keys held all along.
    void Gesture (juce::Point<int> from, std::initializer_list<juce::Point<int>> through, juce::ModifierKeys keys = {})
    {
        clock += 2000;
        const juce::ModifierKeys held (keys.getRawFlags() | juce::ModifierKeys::leftButtonModifier);
        Send (from, keys);
        juce::ModifierKeys::currentModifiers = held;
        Send (from, held);
        juce::Point<int> last = from;
        for (auto point : through)
            Send (last = point, held);
        juce::ModifierKeys::currentModifiers = keys;
        Send (last, keys);
        juce::ModifierKeys::currentModifiers = {};
    }

    // Presses and drags, leaving the button down for the test to look.
    void PressAndDrag (juce::Point<int> from, std::initializer_list<juce::Point<int>> through)
    {
        clock += 2000;
        const juce::ModifierKeys held (juce::ModifierKeys::leftButtonModifier);
        Send (from, {});
        juce::ModifierKeys::currentModifiers = held;
        Send (from, held);
        for (auto point : through)
            Send (lastPoint = point, held);
    }
    void Release()
    {
        juce::ModifierKeys::currentModifiers = {};
        Send (lastPoint, {});
    }

    // The top of the cabinet's module area in the rack's coordinates.
    int InnerTop (Cabinet& cabinet) { return InRack (cabinet, { 0, cabinet.GetMarginHeight() }).y; }

    static void Settle()
    {
        TestSupport::PumpUntil ([] { return ! juce::Desktop::getInstance().getAnimator().isAnimating(); }, 3000);
    }

    const bool messagesReady = (juce::MessageManager::getInstance(), true);
    OmbrixObjects record;
    CabinetMgr rack { &record };
    juce::Component window;
    juce::int64 clock = 0;
    juce::Point<int> lastPoint;
};
}

using namespace RackDragTests;

// A lasso with Ctrl only adds: a module selected before stays selected when
// the lasso shrinks away from it, a module the lasso took is let go again.
TEST (RackDrag, CtrlLassoOnlyAddsAndTakesBackOnlyItsOwn)
{
    DragRack r;
    auto& top = r.CabinetAt (0);
    auto& before = r.Put (top, 10);
    auto& lassoed = r.Put (top, 200);
    auto& untouched = r.Put (top, 450);
    r.rack.SelectModule (r.IdOf (before), true, true);

    // From right of the middle module, over it, and back off it.
    const auto start = r.InRack (lassoed, { lassoed.getWidth() + 30, 300 });
    const juce::ModifierKeys ctrl (juce::ModifierKeys::ctrlModifier);
    r.Gesture (start, { start.translated (-20, -5), start.translated (-100, -50), start.translated (-200, -80),
                        start.translated (-10, -80) }, ctrl);

    EXPECT_TRUE (r.rack.IsModuleSelected (r.IdOf (before)));
    EXPECT_FALSE (r.rack.IsModuleSelected (r.IdOf (lassoed)));
    EXPECT_FALSE (r.rack.IsModuleSelected (r.IdOf (untouched)));
    EXPECT_FALSE (r.rack.IsLassoActive());

    // Ending over a module keeps it; without Ctrl the lasso starts afresh.
    r.Gesture (start, { start.translated (-20, -5), start.translated (-100, -50) });
    EXPECT_FALSE (r.rack.IsModuleSelected (r.IdOf (before)));
    EXPECT_TRUE (r.rack.IsModuleSelected (r.IdOf (lassoed)));
    EXPECT_FALSE (r.rack.IsModuleSelected (r.IdOf (untouched)));
}

// Dragged modules snap to a cabinet's inner top from 19 pixels away, not from
// 20; one module moved is "Move Module", two are "Move Modules", and undo
// puts them back.
TEST (RackDrag, ModulesSnapLandAndUndoAsOneNamedStep)
{
    DragRack r;
    auto& top = r.CabinetAt (0);
    auto& middle = r.CabinetAt (1);
    auto& a = r.Put (top, 10);
    auto& b = r.Put (top, 300);
    const auto grab = juce::Point<int> (30, 10);

    for (auto [below, snaps] : { std::pair { 19, true }, std::pair { 20, false } })
    {
        const auto press = r.InRack (a, grab);
        const auto over = juce::Point<int> (press.x + 100, r.InnerTop (middle) + below + grab.y);
        r.PressAndDrag (press, { press.translated (0, 3), over });
        ASSERT_TRUE (r.rack.IsModuleDragActive());
        EXPECT_EQ (r.rack.GetDropTargetCabinet(), &middle);
        EXPECT_EQ (r.rack.GetDragModContainer().getY() == r.InnerTop (middle), snaps) << below;
        r.Release();
        r.Settle();
        EXPECT_FALSE (r.rack.IsModuleDragActive());
        ASSERT_EQ (a.GetCabinet(), &middle);
        EXPECT_EQ (r.rack.GetUndoManager().getUndoDescription(), "Move Module");
        ASSERT_TRUE (r.rack.GetUndoManager().undo());
        r.Settle();
        EXPECT_EQ (a.GetCabinet(), &top);
        EXPECT_EQ (top.GetModuleTargetBounds (&a, false).getX(), 10);
    }

    r.rack.SelectModule (r.IdOf (a), true, true);
    r.rack.SelectModule (r.IdOf (b), true, false);
    const auto press = r.InRack (b, grab);
    r.Gesture (press, { press.translated (0, 4), juce::Point<int> (press.x, r.InnerTop (middle) + grab.y) });
    r.Settle();
    EXPECT_EQ (a.GetCabinet(), &middle);
    EXPECT_EQ (b.GetCabinet(), &middle);
    EXPECT_EQ (r.rack.GetUndoManager().getUndoDescription(), "Move Modules");
    ASSERT_TRUE (r.rack.GetUndoManager().undo());
    r.Settle();
    EXPECT_EQ (top.GetNumModules(), 2);
    EXPECT_EQ (middle.GetNumModules(), 0);
}

// A module dropped into a cabinet that packs its modules left lands packed,
// and one undo takes back both the packing and the move: the module is home
// at its old place and the cabinet's own module is where it was.
TEST (RackDrag, DropIntoAPackingCabinetUndoesInOneStep)
{
    DragRack r;
    auto& top = r.CabinetAt (0);
    auto& middle = r.CabinetAt (1);
    auto& resident = r.Put (middle, 0);
    middle.autoAlign = true;
    auto& a = r.Put (top, 10);
    const auto grab = juce::Point<int> (30, 10);

    const auto press = r.InRack (a, grab);
    r.Gesture (press, { press.translated (0, 3), juce::Point<int> (press.x + 390, r.InnerTop (middle) + grab.y) });
    r.Settle();
    ASSERT_EQ (a.GetCabinet(), &middle);
    EXPECT_EQ (middle.GetModuleTargetBounds (&a, false).getX(), 121);
    EXPECT_EQ (r.rack.GetUndoManager().getUndoDescription(), "Move Module");

    ASSERT_TRUE (r.rack.GetUndoManager().undo());
    r.Settle();
    EXPECT_EQ (a.GetCabinet(), &top);
    EXPECT_EQ (top.GetModuleTargetBounds (&a, false).getX(), 10);
    EXPECT_EQ (middle.GetNumModules(), 1);
    EXPECT_EQ (middle.GetModuleTargetBounds (&resident, false).getX(), 0);
    EXPECT_FALSE (r.rack.GetUndoManager().canUndo());
}

// A selected module that fills its cabinet's width, and a module document,
// stay put while the rest of the selection goes; a drag that lands where it
// began records nothing.
TEST (RackDrag, FillingModuleStaysAndAStillDropRecordsNothing)
{
    DragRack r;
    auto& top = r.CabinetAt (0);
    auto& middle = r.CabinetAt (1);
    auto& filler = r.Put (middle, 0, 300);
    filler.fillsWidth = true;
    auto& mover = r.Put (top, 10);
    auto* document = new DocumentModule (&r.record);
    document->setSize (120, Cabinet::moduleAreaHeight);
    top.AddModule (document, 300, true);
    r.rack.SelectModule (r.IdOf (filler), true, true);
    r.rack.SelectModule (r.IdOf (mover), true, false);
    r.rack.SelectModule (r.IdOf (*document), true, false);

    const auto press = r.InRack (mover, { 30, 10 });
    r.Gesture (press, { press.translated (3, 0), press.translated (0, 0) });
    r.Settle();
    EXPECT_EQ (mover.GetCabinet(), &top);
    EXPECT_EQ (filler.GetCabinet(), &middle);
    EXPECT_FALSE (r.rack.GetUndoManager().canUndo());

    r.Gesture (press, { press.translated (0, 5), press.translated (200, 0) });
    r.Settle();
    EXPECT_EQ (mover.GetCabinet(), &top);
    EXPECT_EQ (filler.GetCabinet(), &middle);
    EXPECT_EQ (middle.GetModuleTargetBounds (&filler, false).getX(), 0);
    EXPECT_EQ (document->GetCabinet(), &top);
    EXPECT_EQ (r.rack.GetUndoManager().getUndoDescription(), "Move Module");
}

// Below the last cabinet's upper two thirds: with new cabinets on drop the
// modules get a cabinet of their own that one undo takes away again; without,
// they go into the first cabinet.
TEST (RackDrag, DropBelowTheStackMakesACabinetOnlyWhenAsked)
{
    for (bool newCabinet : { true, false })
    {
        DragRack r;
        r.rack.newCabinetOnDrop = newCabinet;
        auto& middle = r.CabinetAt (1);
        auto& last = r.CabinetAt (2);
        auto& module = r.Put (middle, 10);
        r.Put (r.CabinetAt (0), 400);
        const auto press = r.InRack (module, { 30, 10 });
        const int lowerThird = r.InRack (last, { 0, last.getHeight() - 50 }).y;
        r.Gesture (press, { press.translated (0, 5), juce::Point<int> (press.x, lowerThird) });
        r.Settle();

        if (newCabinet)
        {
            ASSERT_EQ (r.rack.GetCabinetCount(), 4) << newCabinet;
            EXPECT_EQ (module.GetCabinet(), r.rack.GetCabinet (3));
            EXPECT_FALSE (r.rack.showNewCabinetPreview);
            EXPECT_EQ (r.rack.GetUndoManager().getUndoDescription(), "Add Cabinet");
            ASSERT_TRUE (r.rack.GetUndoManager().undo());
            r.Settle();
            EXPECT_EQ (r.rack.GetCabinetCount(), 3);
            EXPECT_EQ (module.GetCabinet(), &middle);
        }
        else
        {
            EXPECT_EQ (r.rack.GetCabinetCount(), 3);
            EXPECT_EQ (module.GetCabinet(), r.rack.GetCabinet (0));
            EXPECT_EQ (r.rack.GetUndoManager().getUndoDescription(), "Move Module");
        }
    }
}

// The modules go to the cabinet they overlap most, the upper one on a tie;
// over the last cabinet a third of its height is enough, with new cabinets
// on drop as well.
TEST (RackDrag, TheDropCabinetIsTheOneOverlappedMost)
{
    // Where the dragged modules' top edge is: a cabinet and a y in it.
    struct Case { int cabinet; int topInIt; int lands; int cabinets; };
    const Case cases[] = {
        { 0, 181, 0, 3 },   // 181 pixels over the upper, 179 over the lower
        { 0, 182, 0, 3 },   // 180 over each: the upper wins
        { 0, 183, 1, 3 },
        { 2, 212, 2, 3 },   // 150 pixels over the last cabinet
        { 2, 252, 3, 4 },   // 110, less than a third: a new cabinet
    };
    for (auto& c : cases)
    {
        DragRack r;
        r.rack.newCabinetOnDrop = true;
        auto& module = r.Put (r.CabinetAt (1), 10);
        r.Put (r.CabinetAt (2), 400);
        ASSERT_EQ (module.getHeight(), 360);
        const auto grab = juce::Point<int> (30, 10);
        const auto press = r.InRack (module, grab);
        const int top = r.InRack (r.CabinetAt (c.cabinet), { 0, c.topInIt }).y;
        r.Gesture (press, { press.translated (0, 5), juce::Point<int> (press.x + 200, top + grab.y) });
        r.Settle();
        ASSERT_EQ (r.rack.GetCabinetCount(), c.cabinets) << c.cabinet << " " << c.topInIt;
        EXPECT_EQ (module.GetCabinet(), r.rack.GetCabinet (c.lands)) << c.cabinet << " " << c.topInIt;
    }
}

// Cabinets dragged by the left rail ride in the cable layer's overlay while
// the drag lasts; dropped where they began nothing is recorded, dropped lower
// they keep their order, and one undo brings the old order back.
TEST (RackDrag, CabinetsRideTheCableOverlayAndMoveAsOneStep)
{
    DragRack r;
    r.rack.GetCableMgr()->GetCableSettingsForChange().HideCablesDuringModuleDrag = false;
    auto& first = r.CabinetAt (0);
    auto& second = r.CabinetAt (1);
    auto& third = r.CabinetAt (2);
    ASSERT_GT (first.GetLeftRailWidth(), 2);
    const auto rail = juce::Point<int> (first.GetLeftRailWidth() / 2, 100);

    auto press = r.InRack (first, rail);
    const int firstTop = r.InRack (first, {}).y;
    r.PressAndDrag (press, { press.translated (0, 6), press.translated (0, 40) });
    ASSERT_TRUE (r.rack.IsCabinetDragActive());
    auto* layer = r.rack.GetCableMgr();
    auto& drawer = layer->GetCableDrawer();
    EXPECT_EQ (first.getParentComponent(), &r.rack.GetCabinetDragContainer());
    EXPECT_EQ (r.rack.GetCabinetDragContainer().getParentComponent(), &drawer);
    ASSERT_NE (layer->GetModuleDragDrawer(), nullptr);
    EXPECT_EQ (layer->GetModuleDragDrawer()->getParentComponent(), &drawer);
    EXPECT_GT (drawer.getIndexOfChildComponent (layer->GetModuleDragDrawer()),
               drawer.getIndexOfChildComponent (&r.rack.GetCabinetDragContainer()));
    EXPECT_TRUE (r.rack.IsCabinetDragged (&first));
    EXPECT_EQ (r.rack.GetCabinetDragContainer().getY(), firstTop + 40);
    r.lastPoint = press;
    r.Release();
    EXPECT_FALSE (r.rack.IsCabinetDragActive());
    EXPECT_EQ (r.rack.GetCabinet (0), &first);
    EXPECT_EQ (first.getParentComponent(), r.rack.GetBackground());
    EXPECT_EQ (r.rack.GetCabinetDragContainer().getParentComponent(), nullptr);
    EXPECT_FALSE (r.rack.GetUndoManager().canUndo());

    // The first two go below the third, in their order.
    r.rack.SelectCabinet (first.GetCabinetID(), true, true, false);
    r.rack.SelectCabinet (second.GetCabinetID(), true, false, false);
    press = r.InRack (first, rail);
    const int belowThird = r.InRack (third, { 0, third.getHeight() - 10 }).y;
    r.Gesture (press, { press.translated (0, 6), juce::Point<int> (press.x, belowThird) });
    EXPECT_EQ (r.rack.GetCabinet (0), &third);
    EXPECT_EQ (r.rack.GetCabinet (1), &first);
    EXPECT_EQ (r.rack.GetCabinet (2), &second);
    EXPECT_EQ (first.getY() + first.getHeight(), second.getY());
    EXPECT_EQ (r.rack.GetUndoManager().getUndoDescription(), "Move Cabinets");
    ASSERT_TRUE (r.rack.GetUndoManager().undo());
    EXPECT_EQ (r.rack.GetCabinet (0), &first);
    EXPECT_EQ (r.rack.GetCabinet (1), &second);
    EXPECT_EQ (r.rack.GetCabinet (2), &third);

    // Without cabinet dragging a rail drag lifts nothing.
    r.rack.cabinetDraggingAllowed = false;
    press = r.InRack (first, rail);
    r.Gesture (press, { press.translated (0, 6), juce::Point<int> (press.x, belowThird) });
    EXPECT_EQ (r.rack.GetCabinet (0), &first);
    EXPECT_EQ (first.getParentComponent(), r.rack.GetBackground());
    EXPECT_FALSE (r.rack.GetUndoManager().canUndo());
}
