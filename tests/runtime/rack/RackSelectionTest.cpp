#include "RackManagerFixture.h"

using namespace RackManagerTests;

namespace
{
// Two ordinary cabinets (a: modules 1 and 2; b: module 3) and a special one
// (module 4) that takes no new modules and cannot be duplicated.
struct SelectionRack : RackManagerFixture
{
    SelectionRack()
    {
        a = rack.AddCabinet (-1, false);
        b = rack.AddCabinet (-1, false);
        special = rack.AddCabinet (-1, false);
        special->acceptsNewModules = false;
        special->duplicable = false;
        m1 = Add (a, 0);
        m2 = Add (a, 200);
        m3 = Add (b, 0);
        m4 = Add (special, 0);
        rack.DeselectAllCabinets();
    }

    juce::Array<juce::uint32> Ids (std::initializer_list<Module*> modules) const
    {
        juce::Array<juce::uint32> ids;
        for (auto* module : modules)
            ids.add (IdOf (module));
        return ids;
    }
    juce::Array<juce::uint32> CabinetIds (std::initializer_list<Cabinet*> cabinets) const
    {
        juce::Array<juce::uint32> ids;
        for (auto* cabinet : cabinets)
            ids.add (cabinet->GetCabinetID());
        return ids;
    }

    Cabinet *a, *b, *special;
    Module *m1, *m2, *m3, *m4;
};
}

// The selection lists and the flags of modules and cabinets stay in step.
TEST (RackSelection, SelectingAndDeselectingModules)
{
    SelectionRack r;
    auto& rack = r.rack;

    // Selecting a module selects its cabinet; a second module adds to both
    // lists only what is new.
    rack.SelectModule (r.IdOf (r.m1), true, false);
    rack.SelectModule (r.IdOf (r.m3), true, false);
    EXPECT_EQ (rack.selectedModules, r.Ids ({ r.m1, r.m3 }));
    EXPECT_EQ (rack.GetSelectedCabinets(), r.CabinetIds ({ r.a, r.b }));
    EXPECT_TRUE (r.m1->IsSelected() && r.m3->IsSelected() && r.a->IsSelected() && r.b->IsSelected());

    // Selecting a selected module again only makes sure its cabinet is.
    rack.SelectCabinet (r.a->GetCabinetID(), false, false, false);
    EXPECT_FALSE (r.a->IsSelected());
    rack.SelectModule (r.IdOf (r.m1), true, false);
    EXPECT_EQ (rack.selectedModules, r.Ids ({ r.m1, r.m3 }));
    EXPECT_EQ (rack.GetSelectedCabinets(), r.CabinetIds ({ r.b, r.a }));

    // Deselecting: a selected module leaves; one not selected changes nothing.
    rack.SelectModule (r.IdOf (r.m1), false, false);
    EXPECT_FALSE (r.m1->IsSelected());
    EXPECT_EQ (rack.selectedModules, r.Ids ({ r.m3 }));
    rack.SelectModule (r.IdOf (r.m2), false, false);
    EXPECT_EQ (rack.selectedModules, r.Ids ({ r.m3 }));
    EXPECT_FALSE (r.m2->IsSelected());

    // Clear first: only the new module and its cabinet remain.
    rack.SelectModule (r.IdOf (r.m2), true, true);
    EXPECT_EQ (rack.selectedModules, r.Ids ({ r.m2 }));
    EXPECT_EQ (rack.GetSelectedCabinets(), r.CabinetIds ({ r.a }));
    EXPECT_FALSE (r.m3->IsSelected() || r.b->IsSelected());
    EXPECT_EQ (rack.GetNumSelectedModules(), 1);
    EXPECT_EQ (rack.GetSelectedModule (0), r.m2);
    EXPECT_EQ (rack.GetSelectedModule (1), nullptr);

    // An id without a module is ignored, also with clear first... after the
    // clearing.
    rack.SelectModule (999999, true, true);
    EXPECT_TRUE (rack.selectedModules.isEmpty());
    EXPECT_TRUE (rack.GetSelectedCabinets().isEmpty());
    EXPECT_FALSE (r.m2->IsSelected());
}

// A module of a special cabinet is never in the selection; its cabinet is
// selected all the same, and deselecting such an id is refused.
TEST (RackSelection, ModulesOfSpecialCabinets)
{
    SelectionRack r;
    r.rack.SelectModule (r.IdOf (r.m4), true, false);
    EXPECT_TRUE (r.rack.selectedModules.isEmpty());
    EXPECT_FALSE (r.m4->IsSelected());
    EXPECT_EQ (r.rack.GetSelectedCabinets(), r.CabinetIds ({ r.special }));

    // Should one get into the list, it stays there.
    r.rack.selectedModules.add (r.IdOf (r.m4));
    r.m4->SetSelected (true);
    r.rack.SelectModule (r.IdOf (r.m4), false, false);
    EXPECT_EQ (r.rack.selectedModules, r.Ids ({ r.m4 }));
    EXPECT_TRUE (r.m4->IsSelected());
}

// Select all takes the modules of every ordinary cabinet (or of one) and
// leaves no cabinet selected.
TEST (RackSelection, SelectAllAndDeselectAll)
{
    SelectionRack r;
    r.rack.SelectCabinet (r.b->GetCabinetID(), true, true, true);
    r.rack.SelectModule (r.IdOf (r.m2), true, false);
    r.rack.SelectAllModules (nullptr);
    EXPECT_EQ (r.rack.selectedModules, r.Ids ({ r.m2, r.m1, r.m3 }));
    EXPECT_TRUE (r.m1->IsSelected() && r.m2->IsSelected() && r.m3->IsSelected());
    EXPECT_FALSE (r.m4->IsSelected());
    EXPECT_TRUE (r.rack.GetSelectedCabinets().isEmpty());
    EXPECT_FALSE (r.a->IsSelected() || r.b->IsSelected());

    r.rack.DeselectAll();
    EXPECT_TRUE (r.rack.selectedModules.isEmpty());
    EXPECT_FALSE (r.m1->IsSelected() || r.m2->IsSelected() || r.m3->IsSelected());

    r.rack.SelectAllModules (r.b);
    EXPECT_EQ (r.rack.selectedModules, r.Ids ({ r.m3 }));
}

// Cabinet selection: add or remove one, optionally clearing the others and
// the module selection first; an unknown id only clears.
TEST (RackSelection, SelectingCabinets)
{
    SelectionRack r;
    auto& rack = r.rack;
    rack.SelectModule (r.IdOf (r.m1), true, false);
    rack.SelectCabinet (r.b->GetCabinetID(), true, false, false);
    EXPECT_EQ (rack.GetSelectedCabinets(), r.CabinetIds ({ r.a, r.b }));
    EXPECT_EQ (rack.selectedModules, r.Ids ({ r.m1 }));

    rack.SelectCabinet (r.b->GetCabinetID(), true, true, true);
    EXPECT_EQ (rack.GetSelectedCabinets(), r.CabinetIds ({ r.b }));
    EXPECT_FALSE (r.a->IsSelected());
    EXPECT_TRUE (rack.selectedModules.isEmpty());
    EXPECT_FALSE (r.m1->IsSelected());

    rack.SelectCabinet (r.b->GetCabinetID(), false, false, false);
    EXPECT_TRUE (rack.GetSelectedCabinets().isEmpty());
    EXPECT_FALSE (r.b->IsSelected());
    EXPECT_EQ (rack.GetSelectedCabinet(), nullptr);

    rack.SelectCabinet (r.a->GetCabinetID(), true, false, false);
    rack.SelectCabinet (424242, true, true, false);
    EXPECT_TRUE (rack.GetSelectedCabinets().isEmpty());
}

// The cabinet for a new module: the selected one when it takes modules, else
// the first that does, else a new one added as an undoable step.
TEST (RackSelection, CabinetForANewModule)
{
    SelectionRack r;
    EXPECT_EQ (r.rack.GetCabinetForNewModule(), r.a);
    r.rack.SelectCabinet (r.b->GetCabinetID(), true, true, false);
    EXPECT_EQ (r.rack.GetCabinetForNewModule(), r.b);
    r.rack.SelectCabinet (r.special->GetCabinetID(), true, true, false);
    EXPECT_EQ (r.rack.GetCabinetForNewModule(), r.a);

    RackManagerFixture empty;
    auto* made = empty.rack.GetCabinetForNewModule();
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (empty.rack.GetCabinetCount(), 1);
    EXPECT_TRUE (empty.rack.GetUndoManager().canUndo());
    EXPECT_EQ (empty.rack.GetSelectedCabinet(), made);
}

// Overlapping modules are pushed right until one free pixel separates them;
// modules already apart stay. No undo step is recorded.
TEST (RackSelection, ResolvingOverlaps)
{
    struct Case { int x1, w1, x2, expected; };
    for (auto c : { Case { 0, 100, 50, 101 }, Case { 0, 100, 101, 101 }, Case { 0, 100, 150, 150 },
                    Case { 20, 200, 20, 221 } })
    {
        RackManagerFixture f;
        auto* cabinet = f.rack.AddCabinet (-1, false);
        auto* first = f.Add (cabinet, c.x1, c.w1);
        auto* second = new SizedModule (&f.record, 100);
        cabinet->AddModule (second, c.x1 + c.w1 + 300, true);
        juce::Desktop::getInstance().getAnimator().cancelAnimation (second, true);
        // Placed by hand where it overlaps, as a preset can leave it.
        second->setTopLeftPosition (c.x2, 0);
        f.rack.GetUndoManager().clearUndoHistory();

        f.rack.ResolveModuleOverlaps();
        EXPECT_EQ (first->getX(), c.x1);
        EXPECT_EQ (second->getX(), c.expected) << c.x2;
        EXPECT_FALSE (f.rack.GetUndoManager().canUndo());
    }

    // A module pushed past its right neighbour does not make the walk skip
    // that neighbour: three at 0, 50 and 60 end at 0, 101 and 202.
    RackManagerFixture f;
    auto* cabinet = f.rack.AddCabinet (-1, false);
    auto* a = f.Add (cabinet, 0);
    auto* b = f.Add (cabinet, 400);
    auto* c = f.Add (cabinet, 700);
    b->setTopLeftPosition (50, 0);
    c->setTopLeftPosition (60, 0);
    f.rack.ResolveModuleOverlaps();
    EXPECT_EQ (a->getX(), 0);
    EXPECT_EQ (b->getX(), 101);
    EXPECT_EQ (c->getX(), 202);
}

namespace
{
juce::MouseEvent ClickOn (Module& module, juce::ModifierKeys mods)
{
    const juce::Point<float> at (10.0f, 40.0f);
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &module, &module, now, at, now, 1, false };
}
}

// A module's own click handling selects through this rack: a click selects it
// alone with its cabinet, Ctrl toggles it in the selection, and the rack
// remembers the click.
TEST (RackSelection, ClicksOnModulesSelectOnTheRack)
{
    SelectionRack r;
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto ctrlLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier);

    r.m1->mouseUp (ClickOn (*r.m1, left));
    EXPECT_EQ (r.rack.selectedModules, r.Ids ({ r.m1 }));
    EXPECT_EQ (r.rack.GetSelectedCabinets(), r.CabinetIds ({ r.a }));
    EXPECT_EQ (r.rack.GetLastClickedModule(), r.m1);

    r.m3->mouseUp (ClickOn (*r.m3, ctrlLeft));
    EXPECT_EQ (r.rack.selectedModules, r.Ids ({ r.m1, r.m3 }));
    r.m1->mouseUp (ClickOn (*r.m1, ctrlLeft));
    EXPECT_EQ (r.rack.selectedModules, r.Ids ({ r.m3 }));
    EXPECT_FALSE (r.m1->IsSelected());

    r.m2->mouseUp (ClickOn (*r.m2, left));
    EXPECT_EQ (r.rack.selectedModules, r.Ids ({ r.m2 }));
    EXPECT_EQ (r.rack.GetSelectedCabinets(), r.CabinetIds ({ r.a }));
}
