#pragma once

#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/engine/OmbrixObjects.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

namespace RackTests
{
// A module of a chosen width with one saved property.
class TestModule : public Module
{
public:
    TestModule (OmbrixObjects* record, int width, int height = 360) : Module (record, height) { setSize (width, height); }

    bool SavesState() override { return true; }
    void SaveState (juce::ValueTree& tree) override { tree.setProperty ("testValue", value, nullptr); }
    void RestoreState (juce::ValueTree& tree) override { value = tree.getProperty ("testValue", 0); }

    int value = 0;
};

// A record with its rack; cabinets come from the rack.
struct RackFixture : public ::testing::Test
{
    RackFixture() { rack = std::make_unique<CabinetMgr> (&record); }
    ~RackFixture() override
    {
        rack.reset();
        record.cabinetManager = nullptr;
    }

    Cabinet& NewCabinet() { return *rack->AddCabinet (-1, false); }

    // Adds a test module at exactly that x; the cabinet owns it.
    TestModule& Put (Cabinet& cabinet, int x, int width)
    {
        auto* module = new TestModule (&record, width);
        cabinet.AddModule (module, x, true);
        return *module;
    }

    // Waits for the slides of every module to end.
    static void Settle()
    {
        TestSupport::PumpUntil ([] { return ! juce::Desktop::getInstance().getAnimator().isAnimating(); }, 3000);
    }

    static juce::Array<int> XsOf (Cabinet& cabinet)
    {
        juce::Array<int> xs;
        for (int i = 0; i < cabinet.GetNumModules(); ++i)
            xs.add (cabinet.GetModuleTargetBounds (cabinet.GetModule (i), false).getX());
        return xs;
    }

    const bool messagesReady = (juce::MessageManager::getInstance(), true);
    OmbrixObjects record;
    std::unique_ptr<CabinetMgr> rack;
};
}
