#pragma once

#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/engine/OmbrixObjects.h"
#include <gtest/gtest.h>

namespace RackManagerTests
{
// A C++ module of a chosen width that saves one property.
class SizedModule : public Module
{
public:
    SizedModule (OmbrixObjects* record, int width) : Module (record) { SetWidth (width); }

    bool SavesState() override { return true; }
    void SaveState (juce::ValueTree& tree) override { tree.setProperty ("level", level, nullptr); }
    void RestoreState (juce::ValueTree& tree) override { level = tree.getProperty ("level", 0.0); }

    double level = 0.0;
};

// A record with its rack, headless, and modules placed at exact places.
struct RackManagerFixture
{
    // Modules start in no cabinet; the cabinet owns them once added.
    SizedModule* Add (Cabinet* cabinet, int x, int width = 100)
    {
        auto* module = new SizedModule (&record, width);
        cabinet->AddModule (module, x, true);
        juce::Desktop::getInstance().getAnimator().cancelAnimation (module, true);
        return module;
    }

    juce::uint32 IdOf (Module* module) const { return module->OmbrixComponent::componentID; }

    // The message manager comes first: the rack's queue starts its timer.
    struct MessageThread { MessageThread() { juce::MessageManager::getInstance(); } } messageThread;
    OmbrixObjects record;
    CabinetMgr rack { &record };
};
}
