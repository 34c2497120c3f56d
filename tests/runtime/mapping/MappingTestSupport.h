#pragma once

#include "runtime/rack/mapping/ControlMappingManager.h"
#include "runtime/rack/mapping/AutoParameter.h"
#include "runtime/rack/mapping/PerformPanel.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/JavaModule.h"
#include "runtime/controls/panel/OmbrixKnob.h"
#include "runtime/controls/panel/OmbrixToggle.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "support/TestSupport.h"
#include <thread>
#include <gtest/gtest.h>

// A rack of real runtime controls in modules of one cabinet, with its
// mapping manager, the undo manager that records its steps and a thread
// that stands for the audio thread. Message thread.
struct MappingRack
{
    MappingRack()
    {
        objects.cabinetManager = &cabinet;
        cabinetOfModules = cabinet.AddCabinet (-1, false);
    }

    ~MappingRack()
    {
        cabinet.ClearRack (false);
        objects.cabinetManager = nullptr;
    }

    ControlMappingManager& Manager() { return *cabinet.GetControlMappingManager(); }
    juce::UndoManager& Undo() { return cabinet.GetUndoManager(); }

    // A Java-backed module (without a Java class) at the next place of the
    // cabinet, which owns it.
    JavaModule& AddModule (const juce::String& moduleName)
    {
        auto* module = new JavaModule (&objects, false);
        module->setName (moduleName);
        module->setSize (200, 360);
        cabinetOfModules->AddModule (module, 210 * cabinetOfModules->GetNumModules(), true);
        return *module;
    }

    template <typename Control>
    Control& Adopt (Module& module, Control* control, const juce::String& controlName)
    {
        control->SetName (controlName);
        control->SetDisplayName (controlName);
        control->setBounds (10 + 50 * module.GetNumControls(), 10, 40, 40);
        module.addAndMakeVisible (*control);
        module.AddOmbrixComponent (OwnedControl (control));
        return *control;
    }

    OmbrixKnob& AddKnob (Module& module, const juce::String& controlName)
    {
        auto* knob = new OmbrixKnob (&objects);
        knob->SetKnobRange (0.0, 1.0, 0.0, false, 0);
        return Adopt (module, knob, controlName);
    }

    OmbrixToggle& AddToggle (Module& module, const juce::String& controlName)
    {
        return Adopt (module, new OmbrixToggle (&objects, 0), controlName);
    }

    // Hands the message to the hook from another thread, as the audio
    // callback does, then lets the controls take their queued values.
    bool FromAudioThread (const juce::MidiMessage& message)
    {
        bool used = false;
        std::thread audio ([&] { used = Manager().HandleMidiMessage (message); });
        audio.join();
        Settle();
        return used;
    }

    // Pumps until the rack's update queue has applied what other threads set
    // and the manager's posted work has run.
    void Settle()
    {
        TestSupport::PumpUntil ([this] { return cabinet.GetUpdateQueue().GetNumPending() == 0; }, 10000);
        Manager().handleUpdateNowIfNeeded();
    }

    // Learns a message for the control as the control menu does (auto-exit)
    // or with learn mode already on (no auto-exit); the hand-over from the
    // audio thread is waited for.
    bool Learn (OmbrixComponent& control, const juce::MidiMessage& message, bool autoExit)
    {
        if (autoExit)
        {
            Manager().SetLearnMode (true);
            Manager().SetLearnTarget (&control, true);
        }
        else
        {
            Manager().SetLearnMode (true);
            Manager().SetLearnTarget (&control, false);
        }
        const int before = Undo().getNumActionsInCurrentTransaction();
        bool used = false;
        std::thread audio ([&] { used = Manager().HandleMidiMessage (message); });
        audio.join();
        // The learn timer takes the message; it has when a step landed or
        // the auto-exit left learn mode.
        TestSupport::PumpUntil ([&] { return Undo().getNumActionsInCurrentTransaction() != before || ! Manager().IsLearnMode(); }, 10000);
        Manager().ProcessLearntMessages();
        Settle();
        return used;
    }

    static MappingData Data (OmbrixComponent& control, const juce::MidiMessage& message, double low = 0.0,
                             double high = 1.0, double curve = 0.0)
    {
        MappingData data;
        data.kind = MappingData::midi;
        data.midiMessage = std::make_unique<juce::MidiMessage> (message);
        data.target = ControlTarget::Of (control);
        data.target.controllerMin = low;
        data.target.controllerMax = high;
        data.target.curve = curve;
        return data;
    }

    static MappingData KeyData (OmbrixComponent& control, int keyCode, double low = 0.0, double high = 1.0)
    {
        MappingData data;
        data.kind = MappingData::keyboard;
        data.keyCode = keyCode;
        data.target = ControlTarget::Of (control);
        data.target.controllerMin = low;
        data.target.controllerMax = high;
        return data;
    }

    struct MessageThread { MessageThread() { juce::MessageManager::getInstance(); } } messageThread;
    OmbrixObjects objects;
    CabinetMgr cabinet { &objects };
    Cabinet* cabinetOfModules = nullptr;
};

// A perform panel with named perform controls: knobs first, then buttons.
struct FakePerformPanel : public JavaModule, public PerformPanel
{
    explicit FakePerformPanel (OmbrixObjects* objects) : JavaModule (objects, false) {}

    struct Entry { juce::String controlName, defaultName, currentName; int kind; double value = 0.0; };
    juce::Array<Entry> entries;
    juce::StringArray calls;

    int Find (const juce::String& controlName) const
    {
        for (int i = 0; i < entries.size(); ++i)
            if (entries.getReference (i).controlName == controlName)
                return i;
        return -1;
    }
    void ResetRenamedPerformControls() override { calls.add ("resetRenamed"); }
    void ResetPerformControl (const juce::String& name) override { calls.add ("reset " + name); }
    bool HasDefaultName (const juce::String& name) const override
    {
        const int i = Find (name);
        return i >= 0 && entries.getReference (i).currentName == entries.getReference (i).defaultName;
    }
    void SetPerformControlValue (const juce::String& name, double value) override
    {
        const int i = Find (name);
        if (i >= 0)
            entries.getReference (i).value = value;
    }
    void RenamePerformControl (const juce::String& name, const juce::String& newName, bool, bool) override
    {
        const int i = Find (name);
        if (i >= 0)
            entries.getReference (i).currentName = newName;
    }
    int IndexOfPerformName (const juce::String& name) const override { return Find (name); }
    juce::String GetPerformControlName (int index) const override
    {
        return juce::isPositiveAndBelow (index, entries.size()) ? entries.getReference (index).currentName : juce::String();
    }
    int IndexOfPerformControl (OmbrixComponent* control) const override
    {
        if (control == nullptr)
            return -1;
        const int i = Find (control->name);
        if (i < 0)
            return -1;
        int position = 0;
        for (int j = 0; j < i; ++j)
            position += entries.getReference (j).kind == entries.getReference (i).kind ? 1 : 0;
        return position;
    }
    juce::StringArray CollectPerformControlNames (int kind) const override
    {
        juce::StringArray names;
        for (auto& e : entries)
            if (e.kind == kind && kind != 0)
                names.add (e.currentName);
        return names;
    }
    juce::StringArray CollectAssignablePerformControls (int kind) const override
    {
        juce::StringArray names;
        for (auto& e : entries)
            if (e.kind == kind && kind != 0)
                names.add (e.controlName);
        return names;
    }
};

// Ends the resource store and the framework's singletons with the program.
struct MappingTestsShutdown : public ::testing::Environment
{
    void TearDown() override
    {
        ResourceManager::DeleteInstance();
        juce::DeletedAtShutdown::deleteAll();
    }
};
