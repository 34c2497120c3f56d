#include "RackBench.h"
#include "runtime/rack/OmbrixMultiJack.h"
#include "runtime/controls/panel/OmbrixShapes.h"
#include "runtime/rack/ModuleNoteTape.h"
#include <gtest/gtest.h>

using namespace RackDisplay;

// A tape lands inside the module whatever the point it is placed at.
TEST (ModuleTapes, PlacedTapesStayInsideTheModule)
{
    Bench bench;
    auto& module = bench.AddModule();
    struct Case { juce::Point<int> at; int moduleWidth; juce::Rectangle<int> expected; };
    const Case cases[] = {
        { { -10, -10 }, 200, { 0, 0, 90, 19 } },
        { { 190, 355 }, 200, { 110, 341, 90, 19 } },
        { { 10, 10 }, 60, { 0, 10, 60, 19 } },
        { { 10, 10 }, 50, { 0, 10, 50, 19 } },
    };
    for (auto& c : cases)
    {
        module.SetWidth (c.moduleWidth);
        auto* tape = module.AddNoteTape ("note", c.at, false);
        EXPECT_EQ (tape->getBounds(), c.expected) << c.at.toString();
        EXPECT_EQ (tape->getParentComponent(), &module);
        EXPECT_TRUE (tape->isVisible());
    }
    EXPECT_EQ (module.GetNumNoteTapes(), 4);
}

// Adding and removing tapes are undo steps; removing all of them is one.
TEST (ModuleTapes, AddAndRemoveAsUndoSteps)
{
    Bench bench;
    auto& module = bench.AddModule();
    auto& undo = bench.cabinet.GetUndoManager();
    bench.cabinet.tapeStyleName = "Tape Cream";

    auto* tape = module.AddNoteTape ("one", { 10, 10 }, true);
    EXPECT_EQ (tape->GetStyle(), "Tape Cream");
    EXPECT_EQ (undo.getUndoDescription(), "Add Label");
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (module.GetNumNoteTapes(), 0);
    ASSERT_TRUE (undo.redo());
    ASSERT_EQ (module.GetNumNoteTapes(), 1);
    EXPECT_EQ (module.GetNoteTape (0)->getPosition(), juce::Point<int> (10, 10));

    module.AddNoteTape ("two", { 10, 100 }, false);
    module.RemoveAllNoteTapes (true);
    EXPECT_EQ (module.GetNumNoteTapes(), 0);
    EXPECT_EQ (undo.getUndoDescription(), "Remove Labels");
    ASSERT_TRUE (undo.undo());
    ASSERT_EQ (module.GetNumNoteTapes(), 2);
    EXPECT_EQ (undo.getUndoDescription(), "Add Label");

    auto* last = module.GetNoteTape (1);
    const auto text = last->GetText();
    module.RemoveNoteTape (last);
    EXPECT_EQ (module.GetNumNoteTapes(), 1);
    EXPECT_EQ (undo.getUndoDescription(), "Remove Label");
    ASSERT_TRUE (undo.undo());
    ASSERT_EQ (module.GetNumNoteTapes(), 2);
    EXPECT_EQ (module.GetNoteTape (1)->GetText(), text);

    // A tape of another module is left alone.
    auto& other = bench.AddModule (240);
    auto* foreign = other.AddNoteTape ("x", {}, false);
    module.RemoveNoteTape (foreign);
    EXPECT_EQ (other.GetNumNoteTapes(), 1);
}

// The state tree: tapes as "note0"…, the variations flag and the bypass;
// while a variation is saved or loaded only the bypass travels.
TEST (ModuleState, TreeWithTapesFlagsAndVariations)
{
    Bench bench;
    auto& module = bench.AddModule();
    module.bypassable = true;
    juce::ValueTree empty ("state");
    module.SaveState (empty);
    EXPECT_FALSE (empty.getChildWithName ("Module_Notes").isValid());
    EXPECT_TRUE ((bool) empty.getProperty ("bVariationsAffectThisModule"));
    EXPECT_FALSE ((bool) empty.getProperty ("bypassed"));

    for (auto text : { "a", "b", "c" })
        module.AddNoteTape (text, { 10, 10 }, false);
    module.variationsAffectThisModule = false;
    module.bypassed = true;
    juce::ValueTree full ("state");
    module.SaveState (full);
    auto notes = full.getChildWithName ("Module_Notes");
    ASSERT_EQ (notes.getNumChildren(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (notes.getChild (i).getType().toString(), "note" + juce::String (i));
    EXPECT_EQ (notes.getChild (2).getProperty ("text").toString(), "c");
    EXPECT_FALSE ((bool) full.getProperty ("bVariationsAffectThisModule"));
    EXPECT_TRUE ((bool) full.getProperty ("bypassed"));

    bench.cabinet.savingVariation = true;
    juce::ValueTree variation ("state");
    module.SaveState (variation);
    bench.cabinet.savingVariation = false;
    EXPECT_FALSE (variation.getChildWithName ("Module_Notes").isValid());
    EXPECT_FALSE (variation.hasProperty ("bVariationsAffectThisModule"));
    EXPECT_TRUE (variation.hasProperty ("bypassed"));

    // A tree without the flags: variations on, bypass off.
    juce::ValueTree bare ("state");
    module.RestoreState (bare);
    EXPECT_TRUE (module.variationsAffectThisModule);
    EXPECT_FALSE (module.bypassed);
    EXPECT_EQ (module.GetNumNoteTapes(), 0);

    // Restoring a state twice gives one set of tapes.
    module.RestoreState (full);
    module.RestoreState (full);
    EXPECT_EQ (module.GetNumNoteTapes(), 3);
    EXPECT_FALSE (module.variationsAffectThisModule);

    // While a variation loads, the tapes and the flag stay as they are.
    bench.cabinet.loadingVariation = true;
    module.RestoreState (bare);
    bench.cabinet.loadingVariation = false;
    EXPECT_EQ (module.GetNumNoteTapes(), 3);
    EXPECT_FALSE (module.variationsAffectThisModule);
}

// Names resolve without regard to case, the two maps stay in step, and a
// saved lookup keeps only the resources in use.
TEST (ModuleResources, LookupByNameAndCategory)
{
    Bench bench;
    auto& module = bench.AddModule();
    const juce::String idA ("0123456789abcdef0123456789abcdef"), idB ("fedcba9876543210fedcba9876543210");
    module.AddResourceLookupEntry (idA, "Knob Top", "image");
    EXPECT_EQ (module.FindResourceID ("knob top", "image"), juce::Uuid (idA));
    EXPECT_TRUE (module.FindResourceID ("Knob Top", "overlay").isNull());
    EXPECT_TRUE (module.FindResourceID ("missing", "").isNull());

    module.AddResourceLookupEntry (idB, "Knob Top", "image");
    EXPECT_EQ (module.FindResourceID ("Knob Top", "image"), juce::Uuid (idB));
    EXPECT_EQ (module.FindResourceID ("Knob Top", ""), juce::Uuid (idB));
    // The name answers with the later id, while both ids keep the name.
    EXPECT_EQ (module.FindResourceNameForId (idA), "Knob Top");
    EXPECT_EQ (module.FindResourceNameForId (idB), "Knob Top");

    juce::ValueTree lookup ("resourceLookup");
    juce::ValueTree images ("image"), sounds ("audio"), empty ("binary");
    images.setProperty ("Back", idA, nullptr);
    sounds.setProperty ("Kick", idB, nullptr);
    lookup.appendChild (images, nullptr);
    lookup.appendChild (sounds, nullptr);
    lookup.appendChild (empty, nullptr);
    EXPECT_TRUE (module.LoadResourceLookup (lookup));
    EXPECT_TRUE (module.FindResourceID ("Knob Top", "image").isNull());
    EXPECT_EQ (module.FindResourceID ("kick", "audio"), juce::Uuid (idB));
    EXPECT_EQ (module.FindResourceID ("Kick", ""), juce::Uuid (idB));

    juce::ValueTree onlyEmpty ("resourceLookup");
    onlyEmpty.appendChild (juce::ValueTree ("image"), nullptr);
    EXPECT_FALSE (module.LoadResourceLookup (onlyEmpty));
    EXPECT_TRUE (module.FindResourceID ("kick", "audio").isNull());

    // Nothing on the module uses these resources: nothing is written.
    module.LoadResourceLookup (lookup);
    juce::ValueTree saved ("resourceLookup");
    EXPECT_TRUE (module.SaveResourceLookupToTree (saved));
    EXPECT_EQ (saved.getNumChildren(), 0);
}

// Controls are listed once, multi-jacks among the multi-jacks too, and the
// module deletes those still alive when it goes, removing its mappings
// without undo steps.
TEST (ModuleControls, OwnedControlsAndTheirLists)
{
    Bench bench;
    auto& module = bench.AddModule();
    auto* shape = new OmbrixRectangle (&bench.objects);
    shape->SetName ("box");
    shape->SetDisplayName ("Box");
    module.addAndMakeVisible (shape);
    module.AddOmbrixComponent (OwnedControl (shape));
    module.AddBorrowedComponent (*shape);
    module.AddOmbrixComponent (nullptr);
    EXPECT_EQ (module.GetNumControls(), 1);
    EXPECT_EQ (module.FindComponentByName ("box"), shape);
    EXPECT_EQ (module.FindComponentByName ("Box"), nullptr);
    EXPECT_EQ (module.FindComponentByDisplayName ("Box"), shape);
    EXPECT_EQ (module.GetComponent (5).get(), nullptr);

    auto* platter = new OmbrixMultiJack (&bench.objects, 0);
    module.addAndMakeVisible (platter);
    module.AddOmbrixComponent (OwnedControl (platter));
    EXPECT_EQ (module.GetNumMultiJacks(), 1);
    EXPECT_EQ (module.GetMultiJack (0), platter);
    auto handedBack = module.RemoveOmbrixComponent (platter);
    EXPECT_EQ (module.GetNumMultiJacks(), 0);
    module.AddOmbrixComponent (std::move (handedBack));

    juce::WeakReference<OmbrixComponent> watched (shape);
    juce::WeakReference<Module> moduleRef (&module);
    bench.modules.removeObject (&module);
    EXPECT_EQ (watched.get(), nullptr);
    EXPECT_EQ (moduleRef.get(), nullptr);
    EXPECT_EQ (bench.rack.mappingRemovals, juce::Array<bool> (false));
    EXPECT_TRUE (bench.cabinet.GetModules().isEmpty());
}

// A drag starts only from the strip, only when the pointer moved, never for a
// module that fills its cabinet; with alt held the duplicate is dragged.
TEST (ModuleDragging, DragsStartFromTheStrip)
{
    struct Case { const char* name; juce::Point<int> from, to; bool fillsWidth; bool alt; int starts; };
    const Case cases[] = {
        { "strip", { 100, 10 }, { 130, 12 }, false, false, 1 },
        { "no movement", { 100, 10 }, { 100, 10 }, false, false, 0 },
        { "below the strip", { 100, 200 }, { 130, 210 }, false, false, 0 },
        { "the strip's last row", { 100, 25 }, { 130, 27 }, false, false, 1 },
        { "just below the strip", { 100, 26 }, { 130, 28 }, false, false, 0 },
        { "fills the cabinet", { 100, 10 }, { 130, 12 }, true, false, 0 },
        { "alt", { 100, 10 }, { 130, 12 }, false, true, 1 },
    };
    for (auto& c : cases)
    {
        Bench bench;
        auto& module = bench.AddModule();
        auto& copy = bench.AddModule (300);
        module.fillsWidth = c.fillsWidth;
        bench.rack.duplicate = &copy;
        bench.Move (module, c.from);
        auto buttons = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | (c.alt ? juce::ModifierKeys::altModifier : 0));
        bench.Press (module, c.from, buttons);
        bench.Drag (module, c.to);
        if (c.to != c.from)
            bench.Drag (module, c.to + juce::Point<int> (5, 0));
        EXPECT_EQ (bench.rack.dragStarts.size(), c.starts) << c.name;
        EXPECT_EQ (module.IsBeingDragged(), c.starts > 0) << c.name;
        if (c.starts > 0)
        {
            EXPECT_EQ (bench.rack.dragStarts[0], c.alt ? static_cast<Module*> (&copy) : static_cast<Module*> (&module)) << c.name;
            EXPECT_EQ (bench.rack.duplications, c.alt ? 1 : 0) << c.name;
            EXPECT_EQ (bench.rack.dragMoves, 1) << c.name;
            EXPECT_TRUE (bench.cabinet.IsModuleSelected (module.OmbrixComponent::componentID)) << c.name;
        }
        bench.Release (module, c.to);
        EXPECT_EQ (bench.rack.dragEnds, c.starts) << c.name;
        EXPECT_FALSE (module.IsBeingDragged()) << c.name;
    }
}

// Only automation parameters that drive this module's controls are cleared,
// and only with a host interface in the record.
TEST (ModuleControls, AutomationAssignmentsOfTheModule)
{
    Bench bench;
    auto& module = bench.AddModule();
    auto& other = bench.AddModule (240);
    bench.rack.automationTargets = { { 3, module.OmbrixComponent::componentID }, { 7, other.OmbrixComponent::componentID },
                                     { 90, module.OmbrixComponent::componentID } };
    module.RemoveAutomationAssignments (true);
    EXPECT_TRUE (bench.rack.unassigned.isEmpty());
    bench.objects.hostInterface = &bench.window;
    module.RemoveAutomationAssignments (false);
    EXPECT_TRUE (bench.rack.unassigned.isEmpty());
    module.RemoveAutomationAssignments (true);
    bench.objects.hostInterface = nullptr;
    EXPECT_EQ (bench.rack.unassigned, juce::Array<int> (90, 3));
}

// A press on one of the module's controls selects the module in the rack.
TEST (ModuleDragging, PressOnAControlSelectsTheModule)
{
    Bench bench;
    auto& module = bench.AddModule();
    auto& other = bench.AddModule (240);
    auto* shape = new OmbrixRectangle (&bench.objects);
    shape->setBounds (50, 150, 60, 60);
    module.addAndMakeVisible (shape);
    module.AddOmbrixComponent (OwnedControl (shape));
    bench.rack.SelectModule (other.OmbrixComponent::componentID, true, true);

    bench.Press (*shape, { 10, 10 }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    bench.Release (*shape, { 10, 10 });
    EXPECT_EQ (bench.cabinet.selectedModules, juce::Array<juce::uint32> (module.OmbrixComponent::componentID));
    EXPECT_TRUE (module.IsSelected());
    EXPECT_FALSE (other.IsSelected());
}

// Files are of interest when one of them has an accepted extension, in any
// letter case; the hover shows only between enter and exit or drop.
TEST (ModuleDragging, FileDropInterest)
{
    Bench bench;
    auto& module = bench.AddModule();
    struct Case { const char* accepted; juce::StringArray files; bool interested; };
    const Case cases[] = {
        { "", { "/tmp/a.wav" }, false },
        { "wav;aif", { "/tmp/a.WAV" }, true },
        { "wav;aif", { "/tmp/a.txt", "/tmp/b.aif" }, true },
        { "wav;aif", { "/tmp/a.txt" }, false },
    };
    for (auto& c : cases)
    {
        module.SetAcceptedFileTypes (c.accepted);
        EXPECT_EQ (module.isInterestedInFileDrag (c.files), c.interested) << c.accepted << " " << c.files[0];
    }
    module.fileDragEnter ({ "/tmp/a.wav" }, 1, 1);
    EXPECT_TRUE (module.IsFileDragHovering());
    module.filesDropped ({ "/tmp/a.wav" }, 1, 1);
    EXPECT_FALSE (module.IsFileDragHovering());
}

// While dragged the module is hidden and still names the cabinet it left;
// it takes the height of its cabinet when asked.
TEST (ModuleDragging, DraggedModuleAndItsCabinet)
{
    Bench bench;
    auto& module = bench.AddModule();
    Cabinet elsewhere (&bench.objects, 400);
    module.SetBeingDragged (true);
    EXPECT_FALSE (module.isVisible());
    module.SetCabinet (&elsewhere);
    EXPECT_EQ (module.GetCurrentCabinet(), &bench.row);
    EXPECT_EQ (module.GetSavedBounds(), juce::Rectangle<int> (20, 20, 200, 360));
    module.SetBeingDragged (false);
    EXPECT_TRUE (module.isVisible());
    EXPECT_EQ (module.GetCurrentCabinet(), &elsewhere);

    elsewhere.setSize (400, 242);   // a module area of 240
    module.FitHeightToCabinet();
    EXPECT_EQ (module.getHeight(), 240);
}
