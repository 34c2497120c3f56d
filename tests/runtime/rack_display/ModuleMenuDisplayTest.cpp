/*
 * Drives a module's context menu from the right click to the command it runs, and checks entries,
 * selection, presets and undo. The bench's rack stands in for the user: it records each menu shown
 * and its target, and answers with nextChoice when a test sets one. Other tests skip the click and
 * call BuildContextMenu or HandleContextMenuChoice directly. Many checks end with canUndo being
 * false, which holds only if the setup itself leaves no undo steps.
 */
#include "RackBench.h"
#include "runtime/controls/panel/OmbrixKnob.h"
#include "runtime/controls/panel/OmbrixShapes.h"
#include "runtime/rack/ModuleNoteTape.h"
#include <gtest/gtest.h>

using namespace RackDisplay;

namespace
{
    // Entries as "id text [off] [ticked]", separators as "-".
    juce::StringArray Describe (const std::vector<MenuEntry>& entries)
    {
        juce::StringArray out;
        // Id 0 marks a separator. A ticked bypass entry becomes "9 Bypass Module [ticked]".
        for (auto& entry : entries)
            out.add (entry.id == 0 ? juce::String ("-")
                                   : juce::String (entry.id) + " " + entry.text + (entry.enabled ? "" : " [off]")
                                         + (entry.ticked ? " [ticked]" : ""));
        return out;
    }

    OmbrixKnob* AddKnob (Bench& bench, Module& module, const juce::String& name, double value)
    {
        auto* knob = new OmbrixKnob (&bench.objects);
        knob->SetName (name);
        // The range is 0 to 10, and 5.0 is the default that a reset returns to.
        knob->SetKnobRange (0.0, 10.0, 5.0, false, 0);
        knob->setBounds (20, 60, 40, 40);
        module.addAndMakeVisible (knob);
        module.AddOmbrixComponent (OwnedControl (knob));
        // With these flags the starting value records no undo step, which the tests rely on when
        // they expect canUndo to be false after undoing their own change.
        knob->SetValue (value, true, false);
        return knob;
    }
}

// A right click on a module opens its menu at the press point, with the
// entries its kind allows.
TEST (ModuleMenu, EntriesForEachKindOfModule)
{
    // A module that is not removable loses "Duplicate" with its separator, while "Remove" stays
    // but is disabled. The bypass entry appears only for a bypassable module.
    struct Case { const char* name; bool removable, bypassable, bypassed; juce::StringArray expected; };
    const Case cases[] = {
        { "removable", true, false, false,
          { "1 Module Preset", "-", "4 Duplicate", "-", "6 Randomize Controls", "7 Reset Controls", "-",
            "10 Enable Variations [ticked]", "11 Disconnect Cables [off]", "12 Remove", "-", "13 About..." } },
        { "not removable", false, false, false,
          { "1 Module Preset", "-", "6 Randomize Controls", "7 Reset Controls", "-",
            "10 Enable Variations [ticked]", "11 Disconnect Cables [off]", "12 Remove [off]", "-", "13 About..." } },
        { "bypassable", true, true, false,
          { "1 Module Preset", "-", "4 Duplicate", "-", "6 Randomize Controls", "7 Reset Controls", "-",
            "9 Bypass Module", "10 Enable Variations [ticked]", "11 Disconnect Cables [off]", "12 Remove", "-", "13 About..." } },
        { "bypassed", true, true, true,
          { "1 Module Preset", "-", "4 Duplicate", "-", "6 Randomize Controls", "7 Reset Controls", "-",
            "9 Bypass Module [ticked]", "10 Enable Variations [ticked]", "11 Disconnect Cables [off]", "12 Remove", "-", "13 About..." } },
    };
    for (auto& c : cases)
    {
        // A new bench for each case keeps menus[0] the menu of this case.
        Bench bench;
        auto& module = bench.AddModule (40);
        module.removable = c.removable;
        module.bypassable = c.bypassable;
        module.bypassed = c.bypassed;
        bench.RightClick (module, { 60, 150 });
        ASSERT_EQ (bench.rack.menus.size(), 1) << c.name;
        // Joined into one string, a mismatch prints the whole menu next to the expected one.
        EXPECT_EQ (Describe (EntriesOf (bench.rack.menus[0])).joinIntoString (", "), c.expected.joinIntoString (", ")) << c.name;
        // Both corners are the same point, so the target is an empty rectangle at the press point
        // in screen coordinates.
        EXPECT_EQ (bench.rack.menuTargets[0], juce::Rectangle<int> (module.localPointToGlobal (juce::Point<int> (60, 150)), module.localPointToGlobal (juce::Point<int> (60, 150)))) << c.name;
    }
}

// Right-clicking an unselected module selects it alone; right-clicking a
// selected one keeps the selection. A module with the menu switched off
// shows none.
TEST (ModuleMenu, RightClickSelectsBeforeTheMenuOpens)
{
    Bench bench;
    auto& first = bench.AddModule (20);
    auto& second = bench.AddModule (240);
    const auto firstID = first.OmbrixComponent::componentID, secondID = second.OmbrixComponent::componentID;
    bench.rack.SelectModule (firstID, true, true);
    bench.RightClick (second, { 50, 200 });
    EXPECT_EQ (bench.cabinet.selectedModules, juce::Array<juce::uint32> (secondID));
    EXPECT_TRUE (second.IsSelected());
    EXPECT_FALSE (first.IsSelected());

    // The last argument is false here, so first is added to the selection instead of replacing it.
    // It comes after second in the list, and the right click must leave that order alone.
    bench.rack.SelectModule (firstID, true, false);
    bench.RightClick (second, { 50, 200 });
    EXPECT_EQ (bench.cabinet.selectedModules, juce::Array<juce::uint32> (secondID, firstID));
    EXPECT_EQ (bench.rack.menus.size(), 2);
    EXPECT_EQ (bench.cabinet.lastClickedModule, secondID);

    second.contextMenuEnabled = false;
    bench.RightClick (second, { 50, 200 });
    // Still 2: the click on the module without a menu added none.
    EXPECT_EQ (bench.rack.menus.size(), 2);
}

// The preset submenu: "Save As..." alone without presets; with them,
// "Manage...", a separator and the names in natural order.
TEST (ModuleMenu, PresetSubmenuAndItsCommands)
{
    Bench bench;
    auto& module = bench.AddModule();
    juce::StringArray presets;
    EXPECT_EQ (Describe (SubmenuEntriesOf (module.BuildContextMenu (presets), "Module Preset")).joinIntoString (", "),
               "1000 Save As...");

    // Preset ids start at 1003 and follow the sorted order, not the order given here: "Pad 10" is
    // listed first but sorts third, so it gets 1005. "Pad 2" comes before it because the numbers
    // are compared as numbers.
    bench.rack.presetNames = { "Pad 10", "Bass", "Pad 2" };
    EXPECT_EQ (Describe (SubmenuEntriesOf (module.BuildContextMenu (presets), "Module Preset")).joinIntoString (", "),
               "1000 Save As..., 1001 Manage..., -, 1003 Bass, 1004 Pad 2, 1005 Pad 10");

    module.HandleContextMenuChoice (Module::menuSavePreset, presets);
    // The rack records a dialog as one string with its parts joined by "|"; the fourth part is the
    // module's ID text.
    EXPECT_EQ (bench.rack.dialogs, juce::StringArray ("save_module_preset|Save Module Preset|Choose a name for this module preset.|"
                                                      + module.GetModuleIDText() + "|Save"));
    EXPECT_EQ (module.GetModuleIDText().length(), 32);
    module.HandleContextMenuChoice (Module::menuManagePresets, presets);
    EXPECT_EQ (bench.rack.revealed, juce::StringArray ("com.maker"));
    // Duplicating and removing are passed on to the rack, which counts the requests here.
    module.HandleContextMenuChoice (Module::menuDuplicate, presets);
    module.HandleContextMenuChoice (Module::menuRemove, presets);
    EXPECT_EQ (bench.rack.duplications, 1);
    EXPECT_EQ (bench.rack.removals, 1);
}

// Loading a module preset is one undo step back to the state before it. The
// state brings its note tapes with it, so undoing and redoing the load never
// piles up copies of them.
TEST (ModuleMenu, PresetLoadIsOneUndoStepAndKeepsTheTapesSingle)
{
    Bench bench;
    auto& module = bench.AddModule();
    auto* knob = AddKnob (bench, module, "cutoff", 2.0);
    // Passing false adds the tape without an undo step; otherwise the last canUndo check before
    // the unknown preset would fail.
    module.AddNoteTape ("before", { 10, 300 }, false);

    juce::ValueTree preset ("preset");
    {
        // The preset is saved from a module on a second bench that is gone at the closing brace.
        // The tree outlives it because juce::ValueTree shares reference-counted data.
        Bench other;
        auto& source = other.AddModule();
        AddKnob (other, source, "cutoff", 8.0);
        source.AddNoteTape ("after", { 10, 320 }, false);
        source.SaveState (preset);
    }
    bench.rack.presetNames = { "Bright" };
    bench.rack.presetStates["Bright"] = preset;
    // The rack answers the next menu with this id, so the right click runs the whole path from
    // building the menu to loading the preset.
    bench.rack.nextChoice = Module::menuFirstPreset;
    bench.RightClick (module, { 50, 200 });

    auto& undo = bench.cabinet.GetUndoManager();
    // Looks the tapes up on every call, since loading a state replaces them. A leftover copy would
    // show up as "after,after".
    auto tapes = [&module]
    {
        juce::StringArray texts;
        for (int i = 0; i < module.GetNumNoteTapes(); ++i)
            texts.add (module.GetNoteTape (i)->GetText());
        return texts.joinIntoString (",");
    };
    EXPECT_DOUBLE_EQ (knob->GetValue(), 8.0);
    EXPECT_EQ (tapes(), "after");
    EXPECT_EQ (undo.getUndoDescription(), "Load Module Preset");
    // The second round catches copies that the first undo and redo might leave behind.
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE (undo.undo());
        EXPECT_DOUBLE_EQ (knob->GetValue(), 2.0);
        EXPECT_EQ (tapes(), "before");
        ASSERT_TRUE (undo.redo());
        EXPECT_DOUBLE_EQ (knob->GetValue(), 8.0);
        EXPECT_EQ (tapes(), "after");
    }
    // The loop ends with the preset loaded, so one more undo returns to the start and must empty
    // the history.
    undo.undo();
    EXPECT_FALSE (undo.canUndo());

    // An unknown preset records nothing.
    bench.rack.presetNames = { "Missing" };
    // "Missing" is offered by name but has no entry in presetStates, so the load finds nothing and
    // must not open an undo step.
    bench.rack.nextChoice = Module::menuFirstPreset;
    bench.RightClick (module, { 50, 200 });
    EXPECT_FALSE (undo.canUndo());
}

// Reset and randomise, chosen from the menu, are one undo step each.
TEST (ModuleMenu, ResetAndRandomiseAreOneUndoStepEach)
{
    Bench bench;
    auto& module = bench.AddModule();
    // The third knob already stands at its default of 5, so the reset changes only the first two.
    juce::Array<OmbrixKnob*> knobs { AddKnob (bench, module, "a", 1.0), AddKnob (bench, module, "b", 2.0),
                                     AddKnob (bench, module, "c", 5.0) };
    // A shape has no value to randomise.
    auto* shape = new OmbrixRectangle (&bench.objects);
    // The shape sits among the module's controls so that both commands must cope with one that has
    // no value.
    module.addAndMakeVisible (shape);
    module.AddOmbrixComponent (OwnedControl (shape));
    auto values = [&knobs]
    {
        juce::StringArray out;
        for (auto* knob : knobs)
            out.add (juce::String (knob->GetValue(), 3));
        return out.joinIntoString (" ");
    };
    auto& undo = bench.cabinet.GetUndoManager();

    bench.rack.nextChoice = Module::menuReset;
    bench.RightClick (module, { 50, 200 });
    EXPECT_EQ (values(), "5.000 5.000 5.000");
    EXPECT_EQ (undo.getUndoDescription(), "Reset Module Controls");
    ASSERT_TRUE (undo.undo());
    // A single undo restores both changed knobs, and the empty history shows that the reset was
    // one step.
    EXPECT_EQ (values(), "1.000 2.000 5.000");
    EXPECT_FALSE (undo.canUndo());

    const auto before = values();
    bench.rack.nextChoice = Module::menuRandomize;
    bench.RightClick (module, { 50, 200 });
    EXPECT_NE (values(), before);
    for (auto* knob : knobs)
        EXPECT_TRUE (knob->GetValue() >= 0.0 && knob->GetValue() <= 10.0);
    // The list is not cleared after the reset, so these two calls, true and then false, both come
    // from randomising.
    EXPECT_EQ (bench.rack.tooltipCalls, juce::Array<bool> (true, false));
    EXPECT_EQ (undo.getUndoDescription(), "Randomize Module Controls");
    // One action per knob, three in all, in a single transaction; the shape adds none.
    EXPECT_EQ (undo.getNumActionsInCurrentTransaction(), knobs.size());
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (values(), before);
    EXPECT_FALSE (undo.canUndo());

    // All at their defaults: nothing to undo.
    for (auto* knob : knobs)
        knob->SetValue (5.0, true, false);
    // Called directly rather than through the menu. The knobs were set to 5 without undo steps, so
    // a step here could only come from the reset itself.
    module.ResetControls();
    EXPECT_FALSE (undo.canUndo());
}

// "Enable Variations" flips the flag without an undo step; "Bypass Module"
// flips the bypass.
TEST (ModuleMenu, VariationsAndBypassEntries)
{
    Bench bench;
    auto& module = bench.AddModule();
    module.bypassable = true;
    juce::StringArray none;
    // Called without a menu, so an empty preset list is enough. The flag starts out true, and two
    // choices bring it back.
    module.HandleContextMenuChoice (Module::menuEnableVariations, none);
    EXPECT_FALSE (module.variationsAffectThisModule);
    module.HandleContextMenuChoice (Module::menuEnableVariations, none);
    EXPECT_TRUE (module.variationsAffectThisModule);
    // Checked before the bypass is touched, so it speaks for the variations entry alone.
    EXPECT_FALSE (bench.cabinet.GetUndoManager().canUndo());

    module.HandleContextMenuChoice (Module::menuBypass, none);
    EXPECT_TRUE (module.bypassed);
    module.HandleContextMenuChoice (Module::menuBypass, none);
    EXPECT_FALSE (module.bypassed);
}

// A right click handed to a cabinet's module area opens the cabinet's menu at
// the press, only while the rack offers cabinet menus; a left click opens
// nothing.
TEST (ModuleMenu, TheModuleAreaOpensTheCabinetMenuWhenAllowed)
{
    Bench bench;
    auto& area = bench.row.GetBackground();
    auto click = [&] (juce::ModifierKeys mods)
    {
        const juce::Point<float> at (40.0f, 30.0f);
        const auto now = juce::Time::getCurrentTime();
        // The event is built by hand with the area as both its component and its origin. Press and
        // release share one position and time, with one click and no drag, so it counts as a plain
        // click.
        const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), at, mods,
                                  juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                  juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                  juce::MouseInputSource::defaultTiltY, &area, &area, now, at, now, 1, false);
        // Calls the handler directly, so no window or real mouse input is needed.
        area.mouseUp (e);
    };
    const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier);

    bench.cabinet.cabinetContextMenusAllowed = false;
    click (right);
    EXPECT_EQ (bench.rack.menus.size(), 0);

    bench.cabinet.cabinetContextMenusAllowed = true;
    // No modifiers stand for a left click. The count stays 0 although cabinet menus are now
    // allowed.
    click ({});
    EXPECT_EQ (bench.rack.menus.size(), 0);
    click (right);
    ASSERT_EQ (bench.rack.menus.size(), 1);
    // The event's position is local to the area, while the menu target is in screen coordinates,
    // so the point is converted before comparing.
    EXPECT_EQ (bench.rack.menuTargets[0].getPosition(), area.localPointToGlobal (juce::Point<int> (40, 30)));
    bench.cabinet.cabinetContextMenusAllowed = false;
}
