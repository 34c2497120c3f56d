// Fuzz entry point of the mapping-tree loader, in the form coverage fuzzers
// call: any bytes are read by the bounded value tree reader and loaded as a
// preset's "controllerMappings" into a rack of one module with a knob and a
// toggle, then driven by MIDI, saved and loaded again. The process stops on a
// broken promise.

#include "FuzzFixture.h"
#include "platform/ValueTreeReader.h"
#include "runtime/rack/mapping/ControlMappingManager.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/controls/panel/OmbrixKnob.h"
#include "runtime/controls/panel/OmbrixToggle.h"
#include "runtime/engine/OmbrixObjects.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
    // Aborting makes a fuzzer record the input as a crash, and it also works in builds where
    // assert is compiled out.
    [[noreturn]] void Broken (const char* promise)
    {
        std::fprintf (stderr, "mapping tree loading broke its promise: %s\n", promise);
        std::abort();
    }

    struct MappingFuzzRack
    {
        MappingFuzzRack()
        {
            juce::MessageManager::getInstance();
            rack = std::make_unique<CabinetMgr> (&record);
            module = std::make_unique<Module> (&record);
            // The seeds carry this same UUID in moduleUUID, and the two control names below are
            // the ones they map, so a change here must be made in the driver too.
            module->SetModuleUUIDFromString ("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
            auto* knob = new OmbrixKnob (&record);
            knob->SetName ("Cutoff");
            knob->SetKnobRange (0.0, 1.0, 0.0, false, 0);
            module->AddOmbrixComponent (OwnedControl (knob));
            auto* toggle = new OmbrixToggle (&record, 0);
            toggle->SetName ("Power");
            module->AddOmbrixComponent (OwnedControl (toggle));
        }
        // The module goes before the rack, the reverse of how they were built. Both were given a
        // pointer to record, which is declared first and so is destroyed last; its pointer to the
        // rack is cleared once the rack is gone.
        ~MappingFuzzRack()
        {
            module.reset();
            rack.reset();
            record.cabinetManager = nullptr;
        }

        OmbrixObjects record;
        std::unique_ptr<CabinetMgr> rack;
        std::unique_ptr<Module> module;
    };

    // Runs after the first load and again after the reload, so a saved mapping must meet the same
    // rules as one read from raw bytes.
    void CheckMappings (ControlMappingManager& manager)
    {
        for (int i = 0; i < manager.GetNumMappings(); ++i)
        {
            const auto data = manager.GetMappingData (i);
            if (data.kind < MappingData::midi || data.kind > MappingData::param)
                Broken ("only mappings of a known kind are kept");
            const auto& t = data.target;
            // This has to come before the range test: comparisons with NaN are false, so a NaN
            // would slip through the limits below.
            if (! std::isfinite (t.controllerMin) || ! std::isfinite (t.controllerMax) || ! std::isfinite (t.curve))
                Broken ("ranges and curves are numbers");
            // Only the upper end of the range is limited. A controllerMin of -0.5 passes, while
            // 1.5 stops the process.
            if (t.controllerMin > 1.0 || t.controllerMax > 1.0 || t.curve < -1.0 || t.curve > 1.0)
                Broken ("ranges end at 1 and curves lie in -1..1");
            if (t.controlName != "Cutoff" && t.controlName != "Power")
                Broken ("a kept mapping names a control of the rack");
            // A null message is accepted, so mappings without one pass this test.
            if (data.midiMessage != nullptr && (data.midiMessage->getRawDataSize() < 1 || data.midiMessage->getRawDataSize() > 64))
                Broken ("a kept message is a whole, short message");
            if (data.kind == MappingData::param && (data.autoParamIndex < 0 || data.autoParamIndex > 127))
                Broken ("a parameter mapping names one of the 128 parameters");
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& rack = FuzzFixture::Kept<MappingFuzzRack>();
    auto tree = ValueTreeReader::Read (data, size);
    // Leaving here is harmless to later inputs, because the rack has not been touched yet.
    if (! tree.isValid())
        return 0;
    auto& manager = *rack.rack->GetControlMappingManager();
    manager.LoadMappings (tree);
    CheckMappings (manager);

    // The first two address the controller and note of the saved seed, the note with velocity 0,
    // which MIDI treats as a note-off. None of the driver's seeds holds the third, controller 7 on
    // channel 3.
    for (const auto& m : { juce::MidiMessage::controllerEvent (1, 20, 127), juce::MidiMessage::noteOn (1, 60, (juce::uint8) 0),
                           juce::MidiMessage::controllerEvent (3, 7, 0) })
        manager.HandleMidiMessage (m);
    manager.HandleKeyEvent ('A', true);
    manager.HandleKeyEvent ('A', false);

    juce::ValueTree saved ("controllerMappings");
    manager.SaveMappings (saved);
    // Taken before UnlearnAll, as it is compared twice: with the children saved and with the
    // mappings that come back.
    const int count = manager.GetNumMappings();
    if (saved.getNumChildren() != count)
        Broken ("every kept mapping of a live module is saved");
    // Clearing first means the next count shows what the saved tree brings back, not what was left
    // from the first load.
    manager.UnlearnAll();
    manager.LoadMappings (saved);
    if (manager.GetNumMappings() != count)
        Broken ("what was saved loads again");
    CheckMappings (manager);
    // The rack outlives this call, so mappings, automation parameters and undo history are cleared
    // to keep one input from affecting the next.
    manager.UnlearnAll();
    manager.ResetAutomationParameters();
    rack.rack->GetUndoManager().clearUndoHistory();
    return 0;
}
