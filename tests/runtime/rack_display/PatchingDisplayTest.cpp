#include "RackBench.h"
#include "runtime/rack/OmbrixJack.h"
#include "runtime/rack/OmbrixMultiJack.h"
#include "runtime/controls/panel/OmbrixKnob.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/DragModContainer.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

using namespace RackDisplay;

namespace
{
// Two modules side by side in the bench window with an "outs" and an "ins"
// multi-jack each, and a cable layer over the whole window.
struct PatchBench
{
    PatchBench()
        : a (bench.AddModule (20)), b (bench.AddModule (330))
    {
        a.SetModuleUUIDFromString ("0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a");
        b.SetModuleUUIDFromString ("0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b");
        layer = std::make_unique<CableMgr> (&bench.objects, &bench.cabinet);
        bench.cabinet.SetCableMgr (layer.get());
        layer->setBounds (bench.window.getLocalBounds());
        bench.window.addAndMakeVisible (*layer);
        for (auto* m : { &a, &b })
        {
            platters.add (Platter (*m, "outs", OmbrixJack::audioOutput, 40));
            platters.add (Platter (*m, "ins", OmbrixJack::audioInput, 200));
        }
        // Plain drawing, so that probes read the cable's own colour.
        auto& s = layer->GetCableSettingsForChange();
        s.b3DCables = false;
        s.CableShadows = false;
        s.AnimateCables = false;
        layer->SetNewCableColour (false, juce::Colour (0xffff0000));
        s.bDoJackPlatterAnimations = false;
    }

    ~PatchBench()
    {
        bench.modules.clear();
        bench.cabinet.SetCableMgr (nullptr);
    }

    static OmbrixMultiJack* Platter (Module& module, const juce::String& name, int kind, int y)
    {
        auto* p = OmbrixMultiJack::CreatePlaceholder (module.globals, &module, kind).release();
        p->setBounds (40, y, p->cellSize, p->cellSize);
        module.addAndMakeVisible (p);
        module.AddOmbrixComponent (OwnedControl (p));
        p->SetName (name);
        return p;
    }

    // A sub-jack of an open platter, so that it takes the mouse; the pointer
    // is the test's, so leaving does not close it.
    OmbrixJack* Out (Module& m, int i) { return Open (platters[&m == &a ? 0 : 2])->GetJack (i); }
    OmbrixJack* In (Module& m, int i)  { return Open (platters[&m == &a ? 1 : 3])->GetJack (i); }
    static OmbrixMultiJack* Open (OmbrixMultiJack* p)
    {
        if (! p->IsOpen())
        {
            p->Expand (false);
            p->stopTimer (OmbrixMultiJack::closeTimer);
        }
        return p;
    }
    static juce::Point<int> Centre (juce::Component& c) { return c.getLocalBounds().getCentre(); }

    // A drag from one jack to a point of another component.
    void DragTo (OmbrixJack& from, juce::Component& to, juce::Point<int> at)
    {
        bench.Press (from, Centre (from), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        const auto start = bench.window.getLocalPoint (&from, Centre (from));
        const auto end = bench.window.getLocalPoint (&to, at);
        for (int step = 1; step <= 6; ++step)
            bench.Drag (bench.window, start + (end - start) * step / 6);
        bench.Release (bench.window, end);
    }

    juce::UndoManager& Undo() { return bench.cabinet.GetUndoManager(); }

    // The drawer painted alone (without its children) into a picture.
    static juce::Image PaintAlone (CableMgrCableDrawer& drawer)
    {
        juce::Image picture (juce::Image::ARGB, drawer.getWidth(), drawer.getHeight(), true);
        juce::Graphics g (picture);
        drawer.paint (g);
        return picture;
    }

    // The alpha at the middle of a cable's drawn curve.
    static int AlphaAtMiddle (const juce::Image& picture, Cable& cable)
    {
        const auto& path = cable.GetDrawnPath();
        const auto p = path.getPointAlongPath (path.getLength() * 0.5f).toInt();
        return picture.getPixelAt (p.x, p.y).getAlpha();
    }

    Bench bench;
    BenchModule& a;
    BenchModule& b;
    std::unique_ptr<CableMgr> layer;
    juce::Array<OmbrixMultiJack*> platters;
};
}

TEST (Patching, DragsMakeMoveAndRemoveCablesEachOneStepOrNone)
{
    PatchBench f;
    auto& layer = *f.layer;

    // A free output dragged to empty space: nothing, and no step.
    f.DragTo (*f.Out (f.a, 0), f.bench.window, { 300, 380 });
    EXPECT_TRUE (layer.GetCables().isEmpty());
    EXPECT_FALSE (f.Undo().canUndo());

    // Output to input: one cable, one "Connect Cable" step.
    f.DragTo (*f.Out (f.a, 0), *f.In (f.b, 0), PatchBench::Centre (*f.In (f.b, 0)));
    ASSERT_EQ (layer.GetCables().size(), 1);
    auto* cable = layer.GetCables()[0];
    EXPECT_EQ (f.Out (f.a, 0)->GetCable(), cable);
    EXPECT_EQ (f.In (f.b, 0)->GetCable(), cable);
    EXPECT_EQ (f.Undo().getUndoDescription(), "Connect Cable");
    const auto colour = cable->GetColour();

    // Picked up at the input and dropped on empty space: gone; undo brings
    // it back with its colour.
    f.DragTo (*f.In (f.b, 0), f.bench.window, { 300, 380 });
    EXPECT_TRUE (layer.GetCables().isEmpty());
    EXPECT_EQ (f.Out (f.a, 0)->GetCableID(), 0);
    ASSERT_TRUE (f.Undo().undo());
    ASSERT_EQ (layer.GetCables().size(), 1);
    EXPECT_EQ (layer.GetCables()[0]->GetColour(), colour);
    EXPECT_NE (f.In (f.b, 0)->GetCable(), nullptr);
    EXPECT_EQ (f.In (f.b, 0)->GetCable(), f.Out (f.a, 0)->GetCable());

    // The input end dropped on a free output (the fixed end's own kind):
    // the cable goes.
    f.DragTo (*f.In (f.b, 0), *f.Out (f.b, 3), PatchBench::Centre (*f.Out (f.b, 3)));
    EXPECT_TRUE (layer.GetCables().isEmpty());
    ASSERT_TRUE (f.Undo().undo());
    ASSERT_EQ (layer.GetCables().size(), 1);

    // A second cable into a's input; then the first cable's input end goes
    // onto that taken input: it replaces the other, and one undo restores both.
    f.DragTo (*f.Out (f.b, 1), *f.In (f.a, 0), PatchBench::Centre (*f.In (f.a, 0)));
    ASSERT_EQ (layer.GetCables().size(), 2);
    const int otherOut = (int) f.Out (f.b, 1)->OmbrixComponent::componentID;
    f.DragTo (*f.In (f.b, 0), *f.In (f.a, 0), PatchBench::Centre (*f.In (f.a, 0)));
    ASSERT_EQ (layer.GetCables().size(), 1);
    EXPECT_EQ (f.In (f.a, 0)->GetCable(), f.Out (f.a, 0)->GetCable());
    EXPECT_EQ (f.Out (f.b, 1)->GetCableID(), 0);
    ASSERT_TRUE (f.Undo().undo());
    ASSERT_EQ (layer.GetCables().size(), 2);
    EXPECT_EQ (f.In (f.b, 0)->GetCable(), f.Out (f.a, 0)->GetCable());
    ASSERT_NE (f.In (f.a, 0)->GetCable(), nullptr);
    EXPECT_TRUE (f.In (f.a, 0)->GetCable()->GetJack1ID() == otherOut || f.In (f.a, 0)->GetCable()->GetJack2ID() == otherOut);
}

TEST (Patching, GreyingStartsBeyondTenPixelsAndTheLooseEndSnaps)
{
    PatchBench f;
    auto& layer = *f.layer;
    auto* out = f.Out (f.a, 0);
    auto* in = f.In (f.b, 2);
    auto* ins = f.platters[3];
    auto* outsOfB = f.platters[2];

    f.bench.Press (*out, PatchBench::Centre (*out), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    f.bench.Drag (*out, PatchBench::Centre (*out) + juce::Point<int> (6, 6));
    ASSERT_TRUE (layer.IsDraggingCable());
    // The rack's drag timer runs for the cable as for a dragged module.
    EXPECT_EQ (f.bench.cabinet.getTimerInterval(), 50);
    EXPECT_FALSE (outsOfB->dragDisabled);
    f.bench.Drag (*out, PatchBench::Centre (*out) + juce::Point<int> (7, 7));
    EXPECT_FALSE (outsOfB->dragDisabled);
    f.bench.Drag (*out, PatchBench::Centre (*out) + juce::Point<int> (11, 0));
    EXPECT_TRUE (outsOfB->dragDisabled);
    EXPECT_FALSE (outsOfB->isEnabled());
    EXPECT_FALSE (ins->dragDisabled);

    // Within ±10 px of the input's centre the end sits on it; beyond, on the pointer.
    auto* cable = layer.GetDraggedCable();
    ASSERT_NE (cable, nullptr);
    const auto centre = Cable::CentreOf (layer, *in, true) + juce::Point<float> (0.5f, 0.5f);
    f.bench.Drag (*in, PatchBench::Centre (*in) + juce::Point<int> (9, -8));
    EXPECT_EQ (cable->GetEnd2(), centre);
    f.bench.Drag (*in, PatchBench::Centre (*in) + juce::Point<int> (0, 14));
    EXPECT_EQ (cable->GetEnd2(), layer.getLocalPoint (in, PatchBench::Centre (*in) + juce::Point<int> (0, 14)).toFloat());

    f.bench.Release (*in, PatchBench::Centre (*in));
    EXPECT_FALSE (f.bench.cabinet.isTimerRunning());
    EXPECT_FALSE (outsOfB->dragDisabled);
    EXPECT_TRUE (outsOfB->isEnabled());
    ASSERT_EQ (layer.GetCables().size(), 1);
}

TEST (Patching, AClosedMultiJackStaysHoveredUnderADraggedEndAndTheDropEndsItsWait)
{
    PatchBench f;
    auto& layer = *f.layer;
    // a's inputs stay closed and hold a cable, so a dragged end hovers there.
    auto* insOfA = f.platters[1];
    ASSERT_NE (layer.CreateCableBetween ((int) f.platters[2]->GetJack (0)->OmbrixComponent::componentID,
                                         (int) insOfA->GetJack (0)->OmbrixComponent::componentID, false), nullptr);
    ASSERT_FALSE (insOfA->IsOpen());
    auto* out = f.Out (f.a, 1);
    f.bench.Press (*out, PatchBench::Centre (*out), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    f.bench.Drag (*out, PatchBench::Centre (*out) + juce::Point<int> (0, 20));
    for (auto at : { juce::Point<int> (2, 2), juce::Point<int> (3, 3), juce::Point<int> (4, 2) })
    {
        f.bench.Drag (*insOfA, at);
        EXPECT_TRUE (insOfA->IsHovered()) << at.toString();
        EXPECT_TRUE (insOfA->isTimerRunning (OmbrixMultiJack::hoverTimer)) << at.toString();
    }
    // The cable lands in the free sub-jack and the platter stays shut.
    f.bench.Release (*insOfA, { 4, 2 });
    EXPECT_EQ (insOfA->GetJack (1)->GetCable(), out->GetCable());
    EXPECT_FALSE (insOfA->isTimerRunning (OmbrixMultiJack::hoverTimer));
    EXPECT_FALSE (insOfA->IsOpen());
}

TEST (Patching, CtrlClickConnectsOneOutputToTwoInputsUntilCtrlIsReleased)
{
    PatchBench f;
    auto& layer = *f.layer;
    const juce::ModifierKeys ctrlLeft (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier);
    auto click = [&] (OmbrixJack& jack)
    {
        f.bench.Press (jack, PatchBench::Centre (jack), ctrlLeft);
        f.bench.Release (jack, PatchBench::Centre (jack));
    };
    layer.SetNewCableColour (true, {});
    click (*f.Out (f.a, 0));
    EXPECT_TRUE (layer.IsClickToConnectActive());
    click (*f.In (f.b, 0));
    click (*f.In (f.b, 1));
    ASSERT_EQ (layer.GetCables().size(), 2);
    EXPECT_NE (f.In (f.b, 0)->GetCable(), nullptr);
    EXPECT_NE (f.In (f.b, 1)->GetCable(), nullptr);
    // The output already carries the first cable: the second left from the
    // next free output of the same multi-jack.
    EXPECT_NE (f.Out (f.a, 1)->GetCable(), nullptr);
    EXPECT_TRUE (f.platters[2]->dragDisabled);

    juce::ModifierKeys::currentModifiers = {};
    f.In (f.b, 1)->modifierKeysChanged (juce::ModifierKeys());
    EXPECT_FALSE (layer.IsClickToConnectActive());
    EXPECT_FALSE (f.platters[2]->dragDisabled);

    // One step for the gesture; redo joins the same sub-jacks in the same
    // colours (random ones, so a fresh pick would differ).
    const auto colour0 = f.In (f.b, 0)->GetCable()->GetColour(), colour1 = f.In (f.b, 1)->GetCable()->GetColour();
    ASSERT_TRUE (f.Undo().undo());
    EXPECT_TRUE (layer.GetCables().isEmpty());
    ASSERT_TRUE (f.Undo().redo());
    ASSERT_EQ (layer.GetCables().size(), 2);
    ASSERT_NE (f.In (f.b, 0)->GetCable(), nullptr);
    ASSERT_NE (f.In (f.b, 1)->GetCable(), nullptr);
    EXPECT_EQ (f.In (f.b, 0)->GetCable(), f.Out (f.a, 0)->GetCable());
    EXPECT_EQ (f.In (f.b, 1)->GetCable(), f.Out (f.a, 1)->GetCable());
    EXPECT_EQ (f.In (f.b, 0)->GetCable()->GetColour(), colour0);
    EXPECT_EQ (f.In (f.b, 1)->GetCable()->GetColour(), colour1);
}

// A Ctrl-click that finds no free jack on a multi-jack opens that multi-jack's
// platter, so that the user can free one there; a multi-jack that still has a
// free jack stays closed.
TEST (Patching, CtrlClickOnAFullMultiJackOpensItsPlatter)
{
    PatchBench f;
    auto& layer = *f.layer;
    auto* outsA = f.platters[0];
    auto* outsB = f.platters[2];
    auto* insB = f.platters[3];
    // Every output of a feeds an input of b: both multi-jacks are full.
    for (int i = 0; i < outsA->GetNumJacks(); ++i)
        ASSERT_NE (layer.ConnectJacks (outsA->GetJack (i), insB->GetJack (i), false), nullptr);
    ASSERT_EQ (outsA->FindFreeJack(), nullptr);
    ASSERT_EQ (insB->FindFreeJack(), nullptr);
    const auto cablesBefore = layer.GetCables().size();
    auto closeAll = [&]
    {
        for (auto* p : f.platters)
            if (p->IsOpen())
                p->Collapse();
        for (auto* p : f.platters)
            ASSERT_FALSE (p->IsOpen());
    };

    // The first click, on a full multi-jack: nothing is pending, it opens.
    layer.SetCableDragActive (true);
    layer.MultiJackClicked (outsA);
    EXPECT_TRUE (outsA->IsOpen());
    EXPECT_EQ (layer.GetPendingClickJack(), nullptr);
    layer.SetCableDragActive (false);
    closeAll();

    // From a free output to an input whose multi-jack is full: the full one
    // opens, the output's stays closed.
    layer.SetCableDragActive (true);
    layer.JackClicked (outsB->GetJack (0));
    layer.JackClicked (insB->GetJack (0));
    EXPECT_TRUE (insB->IsOpen());
    EXPECT_FALSE (outsB->IsOpen());
    EXPECT_EQ (layer.GetCables().size(), cablesBefore);
    layer.SetCableDragActive (false);
    closeAll();

    // The same with the input clicked as a multi-jack.
    layer.SetCableDragActive (true);
    layer.JackClicked (outsB->GetJack (0));
    layer.MultiJackClicked (insB);
    EXPECT_TRUE (insB->IsOpen());
    EXPECT_FALSE (outsB->IsOpen());
    layer.SetCableDragActive (false);
    closeAll();

    // A full pending multi-jack and a full clicked one: both open.
    layer.SetCableDragActive (true);
    layer.JackClicked (outsA->GetJack (0));
    layer.MultiJackClicked (insB);
    EXPECT_TRUE (outsA->IsOpen());
    EXPECT_TRUE (insB->IsOpen());
    EXPECT_EQ (layer.GetCables().size(), cablesBefore);
    layer.SetCableDragActive (false);
}

TEST (Patching, TheLaterOfTwoCablesUnderThePointerIsHoveredAndKnobsPauseTheSwing)
{
    PatchBench f;
    auto& layer = *f.layer;
    // Closed platters: both cables leave from the same spot.
    auto id = [&] (int platter, int i) { return (int) f.platters[platter]->GetJack (i)->OmbrixComponent::componentID; };
    auto* first = layer.CreateCableBetween (id (0, 0), id (3, 0), false);
    auto* second = layer.CreateCableBetween (id (0, 1), id (3, 1), false);
    ASSERT_TRUE (first != nullptr && second != nullptr);
    // A point inside both curves' areas.
    const auto p = (first->GetEnd1() + first->GetEnd2()) / 2.0f + juce::Point<float> (0.0f, 20.0f);
    ASSERT_TRUE (first->PathContains (p, 1.0f) && second->PathContains (p, 1.0f)) << first->GetEnd1().toString() << " " << first->GetEnd2().toString() << " " << second->GetEnd1().toString() << " " << first->GetDrawnPath().getBounds().toString();
    const juce::MouseEvent move (juce::Desktop::getInstance().getMainMouseSource(), p, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &layer, &layer, juce::Time::getCurrentTime(), p, juce::Time::getCurrentTime(), 0, false);
    layer.HandleMouseMove (move);
    EXPECT_EQ (layer.GetHoveredCableID(), second->GetID());
    // A hovered jack makes its own cable the hovered one; a free jack none.
    layer.SetHoveredJack ((juce::uint32) id (0, 0));
    EXPECT_EQ (layer.GetHoveredCableID(), first->GetID());
    layer.SetHoveredJack ((juce::uint32) id (0, 4));
    EXPECT_EQ (layer.GetHoveredCableID(), 0);
    layer.SetHoveredJack (0);

    // A cable out of its rest shape swings only while no knob is turned.
    layer.GetCableSettingsForChange().AnimateCables = true;
    OmbrixKnob knob (&f.bench.objects);
    knob.setBounds (100, 300, 40, 40);
    f.a.addAndMakeVisible (knob);
    first->SetDrawnControlPoint (first->GetRestControlPoint() + juce::Point<float> (0.0f, -80.0f));
    const auto bent = first->GetDrawnControlPoint();
    f.bench.Press (knob, { 20, 20 }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    f.bench.Drag (knob, { 20, 5 });
    layer.timerCallback (2);
    EXPECT_EQ (first->GetDrawnControlPoint(), bent);
    f.bench.cabinet.SetModuleDragActive (true);
    layer.timerCallback (2);
    EXPECT_NE (first->GetDrawnControlPoint(), bent);
    f.bench.cabinet.SetModuleDragActive (false);
    f.bench.Release (knob, { 20, 5 });
}

TEST (CableDrawing, OpacityPassesAndTheDragOverlay)
{
    PatchBench f;
    auto& layer = *f.layer;
    auto* ab = layer.CreateCableBetween ((int) f.Out (f.a, 0)->OmbrixComponent::componentID, (int) f.In (f.b, 0)->OmbrixComponent::componentID, false);
    auto* ba = layer.CreateCableBetween ((int) f.Out (f.b, 0)->OmbrixComponent::componentID, (int) f.In (f.a, 0)->OmbrixComponent::componentID, false);
    ASSERT_TRUE (ab != nullptr && ba != nullptr);
    auto& drawer = layer.GetCableDrawer();

    // The pointer on a's output: every cable at 30 %, that one again at full.
    layer.SetHoveredJack (f.Out (f.a, 0)->OmbrixComponent::componentID);
    auto picture = PatchBench::PaintAlone (drawer);
    EXPECT_EQ (PatchBench::AlphaAtMiddle (picture, *ab), 255);
    EXPECT_NEAR (PatchBench::AlphaAtMiddle (picture, *ba), 77, 3);

    // Transparency 1: one pass at full opacity.
    layer.SetTransparencyLevel (1.0f);
    picture = PatchBench::PaintAlone (drawer);
    EXPECT_EQ (PatchBench::AlphaAtMiddle (picture, *ba), 255);

    // No highlight and the cables not shown: nothing.
    auto& s = layer.GetCableSettingsForChange();
    s.TransButCurJack = false;
    layer.SetShowingCables (false);
    picture = PatchBench::PaintAlone (drawer);
    EXPECT_EQ (PatchBench::AlphaAtMiddle (picture, *ab), 0);
    EXPECT_EQ (PatchBench::AlphaAtMiddle (picture, *ba), 0);
    layer.SetShowingCables (true);

    // A module drag: the cables of the dragged module, also the one to the
    // still module, move to the overlay at z-order 300.
    auto* still = layer.CreateCableBetween ((int) f.Out (f.b, 1)->OmbrixComponent::componentID, (int) f.In (f.b, 1)->OmbrixComponent::componentID, false);
    ASSERT_NE (still, nullptr);
    s.HideCablesDuringModuleDrag = false;
    auto& container = f.bench.cabinet.GetDragModContainer();
    f.bench.cabinet.SetModuleDragActive (true);
    container.AddDraggedModule (&f.a);
    layer.SetModuleDragging (true, &container);
    auto* overlay = layer.GetModuleDragDrawer();
    ASSERT_NE (overlay, nullptr);
    EXPECT_EQ (overlay->getParentComponent(), &drawer);
    EXPECT_EQ (drawer.getIndexOfChildComponent (overlay), drawer.getNumChildComponents() - 1);
    EXPECT_EQ (container.getParentComponent(), &drawer);

    const auto main = PatchBench::PaintAlone (drawer);
    const auto top = PatchBench::PaintAlone (*overlay);
    EXPECT_EQ (PatchBench::AlphaAtMiddle (main, *ab), 0);
    EXPECT_EQ (PatchBench::AlphaAtMiddle (main, *ba), 0);
    EXPECT_EQ (PatchBench::AlphaAtMiddle (main, *still), 255);
    EXPECT_EQ (PatchBench::AlphaAtMiddle (top, *ab), 255);
    EXPECT_EQ (PatchBench::AlphaAtMiddle (top, *ba), 255);
    EXPECT_EQ (PatchBench::AlphaAtMiddle (top, *still), 0);

    layer.SetModuleDragging (false, &container);
    container.DropModules (false, nullptr);
    f.bench.cabinet.SetModuleDragActive (false);
    // The bench owns its modules; the row it put a back into must not.
    f.bench.row.RemoveModule (&f.a, false, false);
    EXPECT_EQ (overlay->getParentComponent(), nullptr);
}

TEST (CableDrawing, ScreenshotOfSaggingAndCrossingCables)
{
    PatchBench f;
    auto& layer = *f.layer;
    auto& s = layer.GetCableSettingsForChange();
    s.b3DCables = true;
    s.CableShadows = true;
    layer.SetNewCableColour (true, {});
    layer.SetTransparencyLevel (1.0f);
    for (int i = 0; i < 4; ++i)
    {
        layer.CreateCableBetween ((int) f.Out (f.a, i)->OmbrixComponent::componentID, (int) f.In (f.b, 3 - i)->OmbrixComponent::componentID, false);
        layer.CreateCableBetween ((int) f.Out (f.b, i)->OmbrixComponent::componentID, (int) f.In (f.a, i)->OmbrixComponent::componentID, false);
    }
    EXPECT_EQ (layer.GetCables().size(), 8);
    layer.repaint();
    auto picture = f.bench.Snapshot (f.bench.window);
    Bench::SaveScreenshot (picture, "cables-sagging-and-crossing.png");
    // Something of the cables shows between the modules.
    int coloured = 0;
    for (int x = 230; x < 320; ++x)
        for (int y = 0; y < picture.getHeight(); y += 2)
            if (picture.getPixelAt (x, y).getSaturation() > 0.3f)
                ++coloured;
    EXPECT_GT (coloured, 50);
}
