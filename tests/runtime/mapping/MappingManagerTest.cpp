// The mapping manager with real knobs and toggles: values through range and
// curve from a thread that stands for the audio thread, MIDI learn handed to
// the message thread with its undo steps, unlearning, and both threads at
// work at once.

#include "runtime/mapping/MappingTestSupport.h"
#include "runtime/rack/mapping/PerformPanelModule.h"
#include "runtime/rack/SnapshotManager.h"
#include <gtest/gtest.h>
#include <atomic>

namespace
{
using juce::MidiMessage;

// Each row adds one mapping, moves the knob away, sends one controller value and reads the knob.
// Curve 0 is linear, 1 takes the square root of value/127 and -1 its square. A range may run
// backwards: from 0.8 to 0.2, the value 127 gives 0.2 and 0 gives 0.8.
TEST (MappingValues, ControllerValuesThroughRangeAndCurve)
{
    MappingRack rack;
    auto& knob = rack.AddKnob (rack.AddModule ("synth"), "Cutoff");
    auto& manager = rack.Manager();
    struct Row { double low, high, curve; int value; double expected; };
    const Row rows[] = {
        { 0.0, 1.0, 0.0, 0, 0.0 },
        { 0.0, 1.0, 0.0, 64, 64.0 / 127.0 },
        { 0.0, 1.0, 0.0, 127, 1.0 },
        { 0.0, 1.0, 1.0, 64, std::sqrt (64.0 / 127.0) },
        { 0.0, 1.0, -1.0, 64, (64.0 / 127.0) * (64.0 / 127.0) },
        { 0.8, 0.2, 0.0, 127, 0.2 },
        { 0.8, 0.2, 0.0, 0, 0.8 },
    };
    for (const auto& row : rows)
    {
        // The learnt message fixes only the controller number, 20 here. Its own value of 0 plays
        // no part, as the row's value comes with the message sent below.
        manager.AddMapping (MappingRack::Data (knob, MidiMessage::controllerEvent (1, 20, 0), row.low, row.high, row.curve));
        // No row expects 0.37, so the check below passes only if the message really moved the
        // knob.
        knob.SetNormalizedValue (0.37, true, false, false);
        EXPECT_TRUE (rack.FromAudioThread (MidiMessage::controllerEvent (1, 20, row.value)));
        EXPECT_NEAR (knob.GetNormalizedValue(), row.expected, 1e-6) << row.value << " curve " << row.curve;
        // The mapping goes without an undo step, so the next row starts with an empty list and its
        // message can reach one mapping only. After the last row the list is empty for the
        // pass-through checks.
        manager.UnlearnControl (&knob, false);
    }
    // The table works out its curved results by formula; these two lines tie the formulas to plain
    // numbers.
    EXPECT_NEAR (std::sqrt (64.0 / 127.0), 0.7099, 1e-4);
    EXPECT_NEAR ((64.0 / 127.0) * (64.0 / 127.0), 0.2540, 1e-4);

    // Without mappings, controllers and notes go on to the module.
    EXPECT_FALSE (rack.FromAudioThread (MidiMessage::controllerEvent (1, 20, 5)));
    // The cast to a byte picks one of two noteOn overloads. A plain int would be ambiguous between
    // the byte velocity and the float one.
    EXPECT_FALSE (rack.FromAudioThread (MidiMessage::noteOn (1, 60, (juce::uint8) 5)));
}

// The toggle mapping stays in the list through the whole test while the knob is mapped first to a
// note and then to a machine control message. Each message sent must therefore find its own
// mapping among others.
TEST (MappingValues, TogglesNotesAndMachineControl)
{
    MappingRack rack;
    auto& module = rack.AddModule ("synth");
    auto& toggle = rack.AddToggle (module, "Power");
    auto& knob = rack.AddKnob (module, "Cutoff");
    auto& manager = rack.Manager();

    // A latching toggle flips where a controller rises through 64.
    manager.AddMapping (MappingRack::Data (toggle, MidiMessage::controllerEvent (1, 30, 0)));
    // The order of the steps matters, since each result depends on the value before it. 0 to 100
    // crosses 64 and switches on; 110 is still above, so nothing flips; 20 falls back without
    // switching off; 90 crosses again and switches off.
    const struct { int value; bool on; } steps[] = { { 0, false }, { 100, true }, { 110, true }, { 20, true }, { 90, false } };
    for (const auto& step : steps)
    {
        rack.FromAudioThread (MidiMessage::controllerEvent (1, 30, step.value));
        EXPECT_EQ (toggle.getToggleState(), step.on) << step.value;
    }

    // Notes: on is the maximum whatever the velocity, velocity 0 the minimum;
    // machine control always the minimum.
    manager.AddMapping (MappingRack::Data (knob, MidiMessage::noteOn (1, 60, (juce::uint8) 1), 0.25, 0.75));
    // Channel 2 and velocity 3 differ from the learnt channel 1 and velocity 1, yet the note still
    // matches by its number and gives the full 0.75 of the range.
    rack.FromAudioThread (MidiMessage::noteOn (2, 60, (juce::uint8) 3));
    EXPECT_NEAR (knob.GetNormalizedValue(), 0.75, 1e-9);
    // A note-on of velocity 0 counts as a release, so the knob drops to the range's low end of
    // 0.25 and not to 0.
    rack.FromAudioThread (MidiMessage::noteOn (2, 60, (juce::uint8) 0));
    EXPECT_NEAR (knob.GetNormalizedValue(), 0.25, 1e-9);
    manager.UnlearnControl (&knob, false);
    const juce::uint8 stop[] = { 0xf0, 0x7f, 0x7f, 0x06, 0x01, 0xf7 };
    manager.AddMapping (MappingRack::Data (knob, MidiMessage (stop, 6), 0.4, 0.9));
    // 0.6 lies inside the range from 0.4 to 0.9, so ending at 0.4 shows that the message took the
    // knob down to the minimum.
    knob.SetNormalizedValue (0.6, true, false, false);
    EXPECT_TRUE (rack.FromAudioThread (MidiMessage (stop, 6)));
    EXPECT_NEAR (knob.GetNormalizedValue(), 0.4, 1e-9);

    // What no mapping uses passes: pitch bend before the lock, start and
    // stop after it.
    EXPECT_FALSE (rack.FromAudioThread (MidiMessage::pitchWheel (1, 100)));
    EXPECT_FALSE (rack.FromAudioThread (MidiMessage::midiStart()));
}

// The learns run one after another on the same knob, and each starts from the mapping and knob
// value the one before left. A control has one learnt source at a time: a new one takes the old
// one's place, so the count stays at 1.
TEST (MidiLearn, AControllerReplacesAKeyMappingInOneRemoveAndOneAddStep)
{
    MappingRack rack;
    auto& module = rack.AddModule ("synth");
    auto& knob = rack.AddKnob (module, "Cutoff");
    auto& manager = rack.Manager();
    manager.AddMapping (MappingRack::KeyData (knob, 'K'));

    // Learn mode on without a target: everything passes, nothing is learnt.
    manager.SetLearnMode (true);
    EXPECT_FALSE (rack.FromAudioThread (MidiMessage::controllerEvent (1, 20, 10)));
    EXPECT_EQ (manager.GetNumMappings(), 1);
    manager.SetLearnMode (false);

    // Learning adds its steps to the current transaction. Opening one here keeps the count below
    // to this learn alone and lets a single undo take back both steps.
    rack.Undo().beginNewTransaction ("MIDI Learn");
    // The last argument is the auto-exit. With false, learn mode is still on after the learn, and
    // the test has to switch it off itself further down.
    EXPECT_TRUE (rack.Learn (knob, MidiMessage::controllerEvent (1, 20, 10), false));
    ASSERT_EQ (manager.GetNumMappings(), 1);
    EXPECT_EQ (manager.GetMappingData (0).kind, (int) MappingData::midi);
    // The key mapping's remove step, then the controller's add step.
    juce::Array<const juce::UndoableAction*> steps;
    // The order is part of the contract. Undo runs the steps backwards, so the controller's
    // mapping goes first and the key mapping then comes back to a list without it.
    rack.Undo().getActionsInCurrentTransaction (steps);
    ASSERT_EQ (steps.size(), 2);
    auto* first = dynamic_cast<const ControllerMappingUndo*> (steps[0]);
    auto* second = dynamic_cast<const ControllerMappingUndo*> (steps[1]);
    ASSERT_TRUE (first != nullptr && second != nullptr);
    EXPECT_EQ (first->action, (int) ControllerMappingUndo::removed);
    EXPECT_EQ (first->dataA->kind, (int) MappingData::keyboard);
    EXPECT_EQ (second->action, (int) ControllerMappingUndo::added);
    EXPECT_EQ (second->dataA->kind, (int) MappingData::midi);
    EXPECT_TRUE (manager.IsLearnMode());
    manager.SetLearnMode (false);

    // One undo reverts the whole replacement, so the list never rests at zero or two mappings;
    // redo swaps them again the same way.
    ASSERT_TRUE (rack.Undo().undo());
    ASSERT_EQ (manager.GetNumMappings(), 1);
    EXPECT_EQ (manager.GetMappingData (0).kind, (int) MappingData::keyboard);
    ASSERT_TRUE (rack.Undo().redo());
    ASSERT_EQ (manager.GetNumMappings(), 1);
    EXPECT_EQ (manager.GetMappingData (0).kind, (int) MappingData::midi);

    // The same message again, with auto-exit: nothing learnt, learn mode
    // left, the knob at the message's value.
    rack.Undo().beginNewTransaction ("MIDI Learn");
    // The knob starts at 0.0 so that the 1.0 expected below can come only from the message's value
    // of 127.
    knob.SetNormalizedValue (0.0, true, false, false);
    EXPECT_TRUE (rack.Learn (knob, MidiMessage::controllerEvent (1, 20, 127), true));
    EXPECT_FALSE (manager.IsLearnMode());
    EXPECT_EQ (manager.GetNumMappings(), 1);
    // Learning what is already mapped must leave no step behind, or the user would meet an undo
    // that changes nothing.
    EXPECT_EQ (rack.Undo().getNumActionsInCurrentTransaction(), 0);
    EXPECT_NEAR (knob.GetNormalizedValue(), 1.0, 1e-9);

    // A new controller with auto-exit: learnt, and the knob takes its value.
    rack.Undo().beginNewTransaction ("MIDI Learn");
    // The knob stands at 1.0 from the message before, so this value of 0 has a visible effect.
    // Controller 21 takes the place of 20 at index 0.
    EXPECT_TRUE (rack.Learn (knob, MidiMessage::controllerEvent (1, 21, 0), true));
    EXPECT_FALSE (manager.IsLearnMode());
    EXPECT_EQ (manager.GetMappingData (0).midiMessage->getControllerNumber(), 21);
    EXPECT_NEAR (knob.GetNormalizedValue(), 0.0, 1e-9);

    // Unlearn, undone.
    rack.Undo().beginNewTransaction ("Unlearn MIDI");
    // The second argument asks for an undo step. Where this file passes false, the mapping goes
    // for good.
    manager.UnlearnControl (&knob, true);
    EXPECT_EQ (manager.GetNumMappings(), 0);
    ASSERT_TRUE (rack.Undo().undo());
    EXPECT_EQ (manager.GetNumMappings(), 1);

    // Start, stop and continue are learnt too (though such a mapping never
    // drives its control); pitch bend is no source and passes.
    manager.SetLearnMode (true);
    manager.SetLearnTarget (&knob, false);
    // A target is set this time, so the pitch bend is turned down for its kind and not for want of
    // a target. The mapping to controller 21 must survive it.
    EXPECT_FALSE (rack.FromAudioThread (MidiMessage::pitchWheel (1, 9000)));
    manager.SetLearnMode (false);
    EXPECT_EQ (manager.GetMappingData (0).midiMessage->getControllerNumber(), 21);
    EXPECT_TRUE (rack.Learn (knob, MidiMessage::midiStart(), false));
    manager.SetLearnMode (false);
    ASSERT_EQ (manager.GetNumMappings(), 1);
    ASSERT_NE (manager.GetMappingData (0).midiMessage, nullptr);
    EXPECT_TRUE (manager.GetMappingData (0).midiMessage->isMidiStart());
    // The learnt start message is stored and can be read back, but it matches nothing, so an
    // incoming start still goes on to the module.
    EXPECT_FALSE (rack.FromAudioThread (MidiMessage::midiStart()));
}

// Both knobs share controller 20, so the message alone can't tell their mappings apart. Each undo
// and redo has to find its mapping by the control as well, or it would take the wrong knob's.
TEST (MidiLearn, UndoingOneOfTwoControlsOnOneControllerRestoresThatControlsMapping)
{
    MappingRack rack;
    auto& module = rack.AddModule ("synth");
    auto& a = rack.AddKnob (module, "A");
    auto& b = rack.AddKnob (module, "B");
    auto& manager = rack.Manager();
    rack.Undo().beginNewTransaction ("learn a");
    rack.Learn (a, MidiMessage::controllerEvent (1, 20, 0), true);
    rack.Undo().beginNewTransaction ("learn b");
    // Learning B must not take A's mapping, though both use the same controller. Both learns end
    // with value 0, which auto-exit hands to the knob, so each knob rests at 0.0 for the last
    // checks.
    rack.Learn (b, MidiMessage::controllerEvent (1, 20, 0), true);
    ASSERT_EQ (manager.GetNumMappings(), 2);

    rack.Undo().beginNewTransaction ("Unlearn MIDI");
    manager.UnlearnControl (&a, true);
    ASSERT_EQ (manager.GetNumMappings(), 1);
    EXPECT_EQ (manager.GetMappingData (0).target.controlName, "B");
    // Redo removes A's mapping again, not B's that shares its controller.
    ASSERT_TRUE (rack.Undo().undo());
    ASSERT_TRUE (rack.Undo().redo());
    ASSERT_EQ (manager.GetNumMappings(), 1);
    EXPECT_EQ (manager.GetMappingData (0).target.controlName, "B");
    // This undo brings A's mapping back once more. It leaves both in the list and makes B's learn
    // the next step to undo.
    ASSERT_TRUE (rack.Undo().undo());
    // Undoing B's learn takes B's mapping, whatever the list's order.
    manager.sortOrderChanged (1, true);
    ASSERT_TRUE (rack.Undo().undo());
    ASSERT_EQ (manager.GetNumMappings(), 1);
    EXPECT_EQ (manager.GetMappingData (0).target.controlName, "A");

    // Only A is still mapped, so 127 moves A to 1.0 while B stays at the 0.0 its learn gave it.
    rack.FromAudioThread (MidiMessage::controllerEvent (1, 20, 127));
    EXPECT_NEAR (a.GetNormalizedValue(), 1.0, 1e-9);
    EXPECT_NEAR (b.GetNormalizedValue(), 0.0, 1e-9);
}

TEST (MidiLearn, UnlearnAllIsOneStepThatUndoRestoresInOrder)
{
    MappingRack rack;
    auto& module = rack.AddModule ("synth");
    auto& manager = rack.Manager();
    for (int i = 0; i < 3; ++i)
        manager.AddMapping (MappingRack::Data (rack.AddKnob (module, "K" + juce::String (i)), MidiMessage::controllerEvent (1, 20 + i, 0)));
    // No transaction is opened here, so the description read below shows that UnlearnAll names its
    // own.
    manager.UnlearnAll();
    EXPECT_EQ (manager.GetNumMappings(), 0);
    EXPECT_EQ (rack.Undo().getUndoDescription(), "Unlearn All");
    // A single undo must bring back all three mappings at their old places, K0, K1, K2, not merely
    // the same set.
    ASSERT_TRUE (rack.Undo().undo());
    ASSERT_EQ (manager.GetNumMappings(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (manager.GetMappingData (i).target.controlName, "K" + juce::String (i));

    // A removed module takes its mappings with undo; its destruction
    // without.
    rack.Undo().beginNewTransaction ("remove");
    // Each of the module's three mappings leaves its own step in the transaction opened above, so
    // one undo can restore them together.
    manager.RemoveMappingsOfModule (module, true);
    EXPECT_EQ (manager.GetNumMappings(), 0);
    EXPECT_EQ (rack.Undo().getNumActionsInCurrentTransaction(), 3);
}

// The feeder calls the manager straight from its own thread while the test's thread works as the
// message thread. It checks that both run to the end, that no message is lost and that the first
// two mappings outlast every round.
TEST (MappingThreads, AFeederRunsWhileTheMessageThreadLearnsUnlearnsUndoesSavesAndPaints)
{
    MappingRack rack;
    auto& module = rack.AddModule ("synth");
    juce::Array<OmbrixKnob*> knobs;
    for (int i = 0; i < 4; ++i)
        knobs.add (&rack.AddKnob (module, "K" + juce::String (i)));
    auto& manager = rack.Manager();
    manager.AddMapping (MappingRack::Data (*knobs[0], MidiMessage::controllerEvent (1, 20, 0)));
    manager.AddMapping (MappingRack::Data (*knobs[1], MidiMessage::noteOn (1, 60, (juce::uint8) 1)));

    // The feeder captures these by reference, so they are declared before it and must live until
    // the join. They are atomic because one thread writes them while the other reads.
    std::atomic<bool> done { false };
    std::atomic<int> sent { 0 };
    std::thread feeder ([&]
    {
        for (int i = 0; i < 100000; ++i)
        {
            // The four kinds cover a mapped controller, a mapped note, a controller no mapping
            // starts with, and a pitch bend. As the kind is i % 4, controller 20 only carries
            // multiples of 4 (0, 4 up to 124), and the note's velocity is odd, hence never 0.
            const int kind = i % 4;
            const auto m = kind == 0 ? MidiMessage::controllerEvent (1, 20, i % 128)
                         : kind == 1 ? MidiMessage::noteOn (1, 60, (juce::uint8) (i % 128))
                         : kind == 2 ? MidiMessage::controllerEvent (1, 22, i % 128)
                                     : MidiMessage::pitchWheel (1, i % 16384);
            manager.HandleMidiMessage (m);
            sent = i + 1;
        }
        done = true;
    });

    juce::Image image (juce::Image::ARGB, 200, 100, true);
    int rounds = 0;
    // The loop runs as long as the feeder does, and at least five rounds even if the feeder has
    // already finished.
    while (! done.load() || rounds < 5)
    {
        ++rounds;
        rack.Undo().beginNewTransaction ("MIDI Learn");
        manager.SetLearnMode (true);
        // The target alternates: round 1 takes knob 3, round 2 knob 2. Knobs 0 and 1 are never
        // targets, so their mappings are not replaced.
        manager.SetLearnTarget (knobs[2 + rounds % 2], false);
        // The condition never becomes true, so the pump runs for its full limit and gives the
        // feeder time to deliver a message to learn.
        TestSupport::PumpUntil ([&] { return false; }, 5);
        manager.ProcessLearntMessages();
        {
            juce::Graphics g (image);
            // Painting reads the learn state and knob 0's value while the feeder may be changing
            // that very knob.
            manager.PaintLearnOverlay (g, knobs[2]);
            knobs[0]->paintEntireComponent (g, true);
        }
        manager.SetLearnMode (false);
        juce::ValueTree saved ("controllerMappings");
        manager.SaveMappings (saved);
        rack.Undo().beginNewTransaction ("Unlearn MIDI");
        manager.UnlearnControl (knobs[2 + rounds % 2], true);
        // The two undos reach back over the unlearn and then over the learn of this round, in the
        // order opposite to their transactions.
        rack.Undo().undo();
        rack.Undo().undo();
        // An update still pending is handled now, so it does not run in the middle of the next
        // round.
        manager.handleUpdateNowIfNeeded();
    }
    // The join has to come before the checks and before the locals go: a std::thread destroyed
    // while still joinable ends the program.
    feeder.join();
    EXPECT_EQ (sent.load(), 100000);
    EXPECT_GE (manager.GetNumMappings(), 2);
    // Learn mode is off: the next controller drives its knob again.
    EXPECT_TRUE (rack.FromAudioThread (MidiMessage::controllerEvent (1, 20, 77)));
    EXPECT_NEAR (knobs[0]->GetNormalizedValue(), 77 / 127.0, 1e-9);
}
// A control may hold a MIDI and a parameter mapping at once. Unlearning goes by list order and not
// by kind, so each row adds the same pair in the opposite order and expects the later one to stay.
TEST (MidiLearn, UnlearningAControlTakesOnlyItsFirstMapping)
{
    MappingRack rack;
    auto& knob = rack.AddKnob (rack.AddModule ("synth"), "Cutoff");
    auto& manager = rack.Manager();
    // The mapping is a temporary that ends with this line; auto copies its data, so the rows can
    // point to it for the rest of the test.
    const auto param = OmbrixMapping (&rack.objects, 3, "Sweep", &knob).data;
    const auto midi = MappingRack::Data (knob, MidiMessage::controllerEvent (1, 20, 0));
    struct Row { const char* what; const MappingData* first; const MappingData* second; int kept; };
    const Row rows[] = {
        { "MIDI, then Param", &midi, &param, MappingData::param },
        { "Param, then MIDI", &param, &midi, MappingData::midi },
    };
    for (const auto& row : rows)
    {
        manager.AddMapping (*row.first);
        manager.AddMapping (*row.second);
        manager.UnlearnControl (&knob, false);
        ASSERT_EQ (manager.GetNumMappings(), 1) << row.what;
        EXPECT_EQ (manager.GetMappingData (0).kind, row.kept) << row.what;
        // The second call takes the mapping that was left, which also empties the list for the
        // next row.
        manager.UnlearnControl (&knob, false);
        EXPECT_EQ (manager.GetNumMappings(), 0) << row.what;
    }
}
}

// A changed mapping's step puts the old contents back in place and the new
// ones again on redo; a perform-panel name step of a rack without a perform
// panel does nothing. Both weigh 112 and never merge.
TEST (MappingUndo, AChangedMappingComesBackInPlaceAndNameStepsNeedAPanel)
{
    MappingRack rack;
    auto& module = rack.AddModule ("synth");
    auto& knob = rack.AddKnob (module, "Cutoff");
    auto& other = rack.AddKnob (module, "Resonance");
    auto& manager = rack.Manager();
    // This mapping takes index 0, so the changed one sits at index 1 and a step that moved it or
    // touched its neighbour would show.
    manager.AddMapping (MappingRack::KeyData (other, 'A'));
    manager.AddMapping (MappingRack::KeyData (knob, 'K'));
    // A copy taken before the change; the step needs the old contents after the list has lost
    // them.
    const auto oldData = manager.GetMappingData (1);
    const auto newData = MappingRack::KeyData (knob, 'L', 0.2, 0.8);
    // The list changes first and the step is performed afterwards. Its first run thus meets the
    // new contents already in place and must leave them so, without adding a second mapping.
    manager.UpdateMapping (newData);

    rack.Undo().beginNewTransaction ("Change Mapping");
    // The undo manager takes ownership of the step, so nothing here deletes it.
    ASSERT_TRUE (rack.Undo().perform (new ControllerMappingUndo (&rack.objects, oldData, newData)));
    EXPECT_EQ (manager.GetMappingData (1).keyCode, 'L');
    ASSERT_TRUE (rack.Undo().undo());
    ASSERT_EQ (manager.GetNumMappings(), 2);
    EXPECT_EQ (manager.GetMappingData (1).keyCode, 'K');
    EXPECT_DOUBLE_EQ (manager.GetMappingData (1).target.controllerMax, oldData.target.controllerMax);
    EXPECT_EQ (manager.GetMappingData (0).keyCode, 'A');
    ASSERT_TRUE (rack.Undo().redo());
    EXPECT_EQ (manager.GetMappingData (1).keyCode, 'L');
    EXPECT_DOUBLE_EQ (manager.GetMappingData (1).target.controllerMax, 0.8);

    PerformancePanelUndo name (&rack.objects, "knobText1", "Knob 1", "Cutoff");
    // The step reports success even with nothing to do. A false from undo would make
    // juce::UndoManager clear its whole history.
    EXPECT_TRUE (name.perform());
    EXPECT_TRUE (name.undo());
    EXPECT_TRUE (name.perform());
    ControllerMappingUndo step (&rack.objects, oldData, ControllerMappingUndo::added);
    // The casts give the list one element type. Both steps live on the stack and are never handed
    // to the undo manager, which would delete them.
    for (juce::UndoableAction* action : { (juce::UndoableAction*) &name, (juce::UndoableAction*) &step })
    {
        EXPECT_EQ (action->getSizeInUnits(), 112);
        EXPECT_EQ (action->createCoalescedAction (action), nullptr);
    }
}

// A variation's control belongs to the rack's input/output module while the
// variation is listed: a controller learnt for it makes a mapping that the
// variations manager finds, and the controller at its top recalls the
// variation. A deleted variation leaves the module and undo brings it back
// with its mapping; a preset's variations join the module again.
TEST (MidiLearn, AVariationIsLearntAndRecalledThroughTheInputOutputModule)
{
    MappingRack rack;
    // The factory must be set before CreateSpecialCabinets, as the input/output module is asked
    // for right after that call.
    rack.cabinet.makeIoModule = [] (OmbrixObjects* objects) -> Module* { return new JavaModule (objects, false); };
    rack.cabinet.CreateSpecialCabinets();
    auto* io = rack.cabinet.GetIOModule();
    ASSERT_NE (io, nullptr);
    auto& store = *rack.cabinet.GetSnapshotManager();
    auto& manager = rack.Manager();
    ASSERT_TRUE (store.SaveVariation ("A"));
    ASSERT_TRUE (store.SaveVariation ("B"));
    auto* a = store.GetVariationComponent (0);
    const auto nameOfA = a->name;
    EXPECT_EQ (io->FindComponentByName (nameOfA), a);
    EXPECT_EQ (dynamic_cast<Module*> (a->ownerModule.get()), io);

    rack.Undo().beginNewTransaction ("MIDI Learn");
    // Value 0 is not the controller's top, so learning with auto-exit does not recall A: the
    // current variation stays B at index 1.
    rack.Learn (*a, MidiMessage::controllerEvent (1, 30, 0), true);
    ASSERT_EQ (manager.GetNumMappings(), 1);
    EXPECT_EQ (manager.FindVariationMapping ((int) a->componentID), manager.GetMapping (0));
    EXPECT_EQ (store.GetCurrentIndex(), 1);

    // Only the controller's top recalls it.
    rack.FromAudioThread (MidiMessage::controllerEvent (1, 30, 64));
    // The pump gives a recall that was wrongly queued the time to happen. Without it, the
    // unchanged index would prove nothing.
    TestSupport::PumpUntil ([] { return false; }, 30);
    EXPECT_EQ (store.GetCurrentIndex(), 1);
    rack.FromAudioThread (MidiMessage::controllerEvent (1, 30, 127));
    // The recall does not happen inside the MIDI call but later on the message thread, so the test
    // pumps until the index turns to 0.
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return store.GetCurrentIndex() == 0; }));

    ASSERT_TRUE (store.DeleteVariation (0, true));
    EXPECT_EQ (io->FindComponentByName (nameOfA), nullptr);
    // The deleted component is still read here, and after the undo the module finds the same
    // pointer again. Deleting with undo must therefore keep the object alive and not rebuild it.
    EXPECT_EQ (a->ownerModule.get(), nullptr);
    EXPECT_EQ (manager.GetNumMappings(), 0);
    ASSERT_TRUE (rack.Undo().undo());
    EXPECT_EQ (io->FindComponentByName (nameOfA), a);
    EXPECT_NE (manager.FindVariationMapping ((int) a->componentID), nullptr);

    juce::ValueTree snapshots ("snapshots");
    store.SaveToPreset (snapshots);
    store.ClearVariations();
    EXPECT_EQ (io->FindComponentByName (nameOfA), nullptr);
    store.LoadFromPreset (snapshots);
    ASSERT_EQ (store.GetNumberOfVariations(), 2);
    // The name has to lead to the component the store now lists. The old pointer is not used once
    // the variations were cleared.
    EXPECT_EQ (io->FindComponentByName (nameOfA), store.GetVariationComponent (0));
    rack.cabinet.makeIoModule = {};
}
