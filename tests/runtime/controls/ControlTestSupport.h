/*
 * Puts controls on a small rack and shows what the runtime passes to them. TestRack joins an
 * objects record, a cabinet manager and one module; AddControl places a RecordingControl on that
 * module, which then logs the values that come in. Tests read the log through Calls, which locks
 * and copies, so values may arrive on another thread while a test looks.
 */
#pragma once

#include "runtime/controls/base/OmbrixComponent.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/engine/OmbrixObjects.h"
#include <atomic>
#include <mutex>
#include <vector>

// A control that records what reaches it.
struct RecordingControl : public juce::Component, public OmbrixComponent
{
    explicit RecordingControl (OmbrixObjects* globals) : OmbrixComponent (globals, this) {}

    struct Call { double value; bool update; bool notify; bool onMessageThread; juce::String property; };

    void SetValue (double v, bool update, bool notify) override
    {
        // The thread is noted at the moment of the call, so a test can tell whether a value came
        // in on the message thread. An empty property marks a plain value.
        Record ({ v, update, notify, juce::MessageManager::existsAndIsCurrentThread(), {} });
        value = v;
    }
    void SetDoublePropertyValue (double v, const juce::String& property, bool update, bool notify) override
    {
        // A property value is only logged; GetValue goes on returning the last plain value.
        Record ({ v, update, notify, juce::MessageManager::existsAndIsCurrentThread(), property });
    }
    double GetValue() override { return value; }
    void ApplySkin (Skin&) override { ++skinsApplied; }
    juce::String GetSkinType() override { return skinType; }
    void paint (juce::Graphics&) override { ++paints; }

    void Record (const Call& call)
    {
        std::lock_guard<std::mutex> hold (lock);
        calls.push_back (call);
    }
    std::vector<Call> Calls()
    {
        std::lock_guard<std::mutex> hold (lock);
        return calls;
    }

    std::mutex lock;
    std::vector<Call> calls;
    double value = 0.0;
    int skinsApplied = 0;
    int paints = 0;
    juce::String skinType;
};

// A rack of one module with the record that names it.
struct TestRack
{
    TestRack()
    {
        objects.cabinetManager = &cabinet;
        module = std::make_unique<Module> (&objects);
        module->setSize (400, 300);
        cabinet.AddModuleToList (module.get());
    }
    ~TestRack()
    {
        // The module leaves the list while it still exists. It is gone before `owned` deletes the
        // controls, so the controls outlive their parent.
        cabinet.RemoveModuleFromList (module.get());
        module.reset();
        objects.cabinetManager = nullptr;
    }
    RecordingControl* AddControl (const juce::String& name)
    {
        auto* control = new RecordingControl (&objects);
        control->setBounds (0, 0, 50, 50);
        control->SetName (name);
        module->addAndMakeVisible (control);
        module->AddBorrowedComponent (*control);
        owned.add (control);
        return control;
    }

    // The message manager comes first: the rack's queue starts its timer.
    struct MessageThread { MessageThread() { juce::MessageManager::getInstance(); } } messageThread;
    OmbrixObjects objects;
    CabinetMgr cabinet;
    std::unique_ptr<Module> module;
    juce::OwnedArray<RecordingControl> owned;
};
