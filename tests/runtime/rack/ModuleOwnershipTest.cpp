#include "runtime/rack/RackTestSupport.h"

namespace
{
// A control that writes down, as it goes, whether it still wears its skin.
struct WitnessControl : juce::Component, OmbrixComponent
{
    WitnessControl (OmbrixObjects* record, const juce::String& label, juce::StringArray& log, bool skinFirst = true)
        : OmbrixComponent (record, this), label (label), log (log), skinFirst (skinFirst)
    {
        juce::ValueTree worn ("skin");
        worn.setProperty ("ID", juce::Uuid().toString(), nullptr);
        skin.LoadFromTree (worn);
    }
    ~WitnessControl() override
    {
        log.add (label + (skin.HasID() ? " with its skin" : " without its skin"));
    }
    bool ReleasesSkinFirst() const override { return skinFirst; }

    juce::String label;
    juce::StringArray& log;
    bool skinFirst;
};

using ModuleOwnershipTest = RackTests::RackFixture;
}

// The module frees what it adopted when it goes, last added first, each
// control's skin released before it unless its kind keeps it (as jacks do);
// a borrowed control stays with its owner, untouched.
TEST_F (ModuleOwnershipTest, TheModuleFreesItsControlsLastFirstSkinFirst)
{
    juce::StringArray log;
    auto module = std::make_unique<RackTests::TestModule> (&record, 200);
    module->AddOmbrixComponent (std::make_unique<WitnessControl> (&record, "knob", log));
    module->AddOmbrixComponent (std::make_unique<WitnessControl> (&record, "jack", log, false));
    WitnessControl borrowed (&record, "borrowed", log);
    module->AddBorrowedComponent (borrowed);
    module->AddOmbrixComponent (std::make_unique<WitnessControl> (&record, "label", log));
    module->AddOmbrixComponent (nullptr);
    ASSERT_EQ (module->GetNumControls(), 4);
    EXPECT_EQ (module->GetControl (2), &borrowed);
    EXPECT_EQ (borrowed.ownerModule.get(), static_cast<ControlOwner*> (module.get()));

    module.reset();
    EXPECT_EQ (log, juce::StringArray ({ "label without its skin", "jack with its skin", "knob without its skin" }));
    EXPECT_TRUE (borrowed.skin.HasID());
    EXPECT_EQ (borrowed.ownerModule.get(), nullptr);
}

// A control taken off its module comes back to the caller, who frees it
// (skin first) when done with it; the module no longer lists nor frees it.
// A borrowed, unknown or null control hands nothing back.
TEST_F (ModuleOwnershipTest, ARemovedControlIsHandedBack)
{
    juce::StringArray log;
    auto module = std::make_unique<RackTests::TestModule> (&record, 200);
    auto made = std::make_unique<WitnessControl> (&record, "knob", log);
    auto* knob = made.get();
    module->addAndMakeVisible (*knob);
    module->AddOmbrixComponent (std::move (made));
    module->AddOmbrixComponent (std::make_unique<WitnessControl> (&record, "label", log));
    WitnessControl borrowed (&record, "borrowed", log);
    module->AddBorrowedComponent (borrowed);

    auto handedBack = module->RemoveOmbrixComponent (knob);
    ASSERT_EQ (handedBack.get(), knob);
    EXPECT_EQ (knob->ownerModule.get(), nullptr);
    EXPECT_EQ (module->GetNumControls(), 2);
    EXPECT_EQ (module->FindComponentByID (knob->OmbrixComponent::componentID).get(), nullptr);
    EXPECT_EQ (module->RemoveOmbrixComponent (&borrowed), nullptr);
    EXPECT_EQ (module->GetNumControls(), 1);
    EXPECT_EQ (module->RemoveOmbrixComponent (knob), nullptr);
    EXPECT_EQ (module->RemoveOmbrixComponent (nullptr), nullptr);

    module->DeleteOmbrixComponents();
    EXPECT_EQ (log, juce::StringArray ({ "label without its skin" }));
    EXPECT_EQ (module->GetNumControls(), 0);
    module.reset();
    EXPECT_EQ (log.size(), 1);

    // Still whole after its module went; freed the module's way.
    EXPECT_TRUE (knob->skin.HasID());
    handedBack.reset();
    EXPECT_EQ (log, juce::StringArray ({ "label without its skin", "knob without its skin" }));
}

// Many controls taken off in one pass: each owned one comes back in the
// order given, borrowed ones are only unlisted, nulls and repeats are
// skipped, and the controls not named stay listed and owned.
TEST_F (ModuleOwnershipTest, ControlsRemovedTogetherComeBackInTheOrderGiven)
{
    juce::StringArray log;
    auto module = std::make_unique<RackTests::TestModule> (&record, 200);
    std::vector<OmbrixComponent*> made;
    for (auto* label : { "first", "second", "third", "kept" })
    {
        auto control = std::make_unique<WitnessControl> (&record, label, log);
        made.push_back (control.get());
        module->AddOmbrixComponent (std::move (control));
    }
    WitnessControl borrowed (&record, "borrowed", log);
    module->AddBorrowedComponent (borrowed);

    auto handedBack = module->RemoveOmbrixComponents ({ made[2], nullptr, &borrowed, made[0], made[2], made[1] });
    ASSERT_EQ (handedBack.size(), 3u);
    EXPECT_EQ (handedBack[0].get(), made[2]);
    EXPECT_EQ (handedBack[1].get(), made[0]);
    EXPECT_EQ (handedBack[2].get(), made[1]);
    EXPECT_EQ (borrowed.ownerModule.get(), nullptr);
    EXPECT_EQ (module->GetNumControls(), 1);
    EXPECT_EQ (module->GetControl (0), made[3]);
    EXPECT_EQ (module->RemoveOmbrixComponent (made[0]), nullptr);

    handedBack.clear();
    EXPECT_EQ (log, juce::StringArray ({ "third without its skin", "first without its skin", "second without its skin" }));
    module.reset();
    EXPECT_EQ (log.size(), 4);
    EXPECT_EQ (log[3], "kept without its skin");
}
