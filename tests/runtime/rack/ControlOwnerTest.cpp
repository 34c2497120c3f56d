/*
 * Puts borrowed controls into a module in a rack and checks what they see through the ControlOwner
 * and ControlRack interfaces. AddBorrowedComponent gives a control its owner, and the control
 * reaches the rack, update queue and undo manager from there or from its record. The first test
 * then destroys the module while the controls live on. The second uses a record without a rack,
 * where each of those answers is null.
 */
#include "runtime/rack/RackTestSupport.h"
#include "runtime/controls/base/ControlRack.h"

namespace
{
// A control the test keeps: the module only borrows it and it outlives the module.
struct ListedControl : juce::Component, OmbrixComponent
{
    explicit ListedControl (OmbrixObjects* record) : OmbrixComponent (record, this) {}
};

using ControlOwnerTest = RackTests::RackFixture;
}

// The controls know their module and their rack only through ControlOwner and
// ControlRack: each answer must be the module's and the rack's own.
TEST_F (ControlOwnerTest, AControlReachesItsModuleAndItsRackThroughTheirInterfaces)
{
    auto module = std::make_unique<RackTests::TestModule> (&record, 200);
    const juce::Uuid ring;
    module->AddResourceLookup ("ring", "dial-ring", ring);
    ListedControl a (&record), b (&record);
    a.name = "a";
    b.name = "b";
    module->AddBorrowedComponent (a);
    module->AddBorrowedComponent (b);

    ControlOwner* owner = a.ownerModule.get();
    // Fatal on mismatch, because the checks below call through this pointer.
    ASSERT_EQ (owner, static_cast<ControlOwner*> (module.get()));
    EXPECT_EQ (Module::OwnerOf (a), module.get());
    EXPECT_EQ (&owner->GetOwnerComponent(), static_cast<juce::Component*> (module.get()));
    EXPECT_EQ (owner->GetModuleIDText(), module->GetModuleIDText());
    EXPECT_EQ (owner->FindResourceID ("ring", "dial-ring"), ring);
    // Both keys must match: "ring" is registered, but not together with "switch".
    EXPECT_TRUE (owner->FindResourceID ("ring", "switch").isNull());
    EXPECT_EQ (owner->GetNumControls(), 2);
    EXPECT_EQ (owner->GetControl (1), &b);
    EXPECT_EQ (owner->FindComponentByName ("b"), &b);
    // The name is qualified because juce::Component has a componentID of its own, which makes the
    // plain name ambiguous.
    EXPECT_EQ (owner->FindComponentByID (b.OmbrixComponent::componentID).get(), &b);
    EXPECT_TRUE (owner->AllowsControlUndo());

    ControlRack* controlRack = a.GetRack();
    ASSERT_EQ (controlRack, static_cast<ControlRack*> (rack.get()));
    EXPECT_EQ (a.GetUpdateQueue(), &rack->GetUpdateQueue());
    EXPECT_EQ (a.GetUndoManager(), &rack->GetUndoManager());
    EXPECT_EQ (controlRack->FindOwnerByID (module->GetModuleIDText()), owner);
    // The ID text is matched exactly, so a change of letter case finds nothing.
    EXPECT_EQ (controlRack->FindOwnerByID (module->GetModuleIDText().toUpperCase()), nullptr);
    EXPECT_EQ (controlRack->FindOwnerByComponentID (module->OmbrixComponent::componentID), owner);
    // The ID of a control is not taken for that of its module.
    EXPECT_EQ (controlRack->FindOwnerByComponentID (a.OmbrixComponent::componentID), nullptr);
    rack->nativeDialogOpen = true;
    rack->doubleClickToEdit = false;
    EXPECT_TRUE (controlRack->IsNativeDialogOpen());
    EXPECT_FALSE (controlRack->DoubleClickEditsValue());

    // Once the module has gone its controls no longer see it, nor does the rack.
    const auto moduleID = module->GetModuleIDText();
    // The ID was copied first, since the module cannot be asked for it after this.
    module.reset();
    EXPECT_EQ (a.ownerModule.get(), nullptr);
    EXPECT_EQ (Module::OwnerOf (b), nullptr);
    EXPECT_EQ (controlRack->FindOwnerByID (moduleID), nullptr);
}

TEST_F (ControlOwnerTest, AControlWhoseRecordNamesNoRackHasNoQueueNorUndo)
{
    OmbrixObjects bare;
    ListedControl alone (&bare);
    EXPECT_EQ (alone.GetRack(), nullptr);
    EXPECT_EQ (alone.GetUpdateQueue(), nullptr);
    EXPECT_EQ (alone.GetUndoManager(), nullptr);
    EXPECT_EQ (alone.ownerModule.get(), nullptr);
}
