// A remote control's stored binding without a Java peer: a copied module's
// new id, the saved keys, and a learn whose learner has gone.

#include "runtime/mapping/MappingTestSupport.h"
#include "runtime/rack/mapping/OmbrixRemoteControl.h"
#include "runtime/rack/mapping/RemoteLearnState.h"
#include <gtest/gtest.h>

namespace
{
// Covers three things in turn on one remote control: which module id changes it follows, what it
// saves under its name, and when a restored binding starts the timer.
TEST (RemoteControlState, ACopiedModulesNewIdReachesItsRemoteControls)
{
    MappingRack rack;
    auto& target = rack.AddModule ("target");
    rack.AddKnob (target, "Cutoff");
    auto& holder = rack.AddModule ("remote");
    auto* remote = new OmbrixRemoteControl (&rack.objects);
    remote->SetName ("R");
    holder.AddOmbrixComponent (OwnedControl (remote));

    const juce::String oldId = target.GetModuleIDText(), newId ("00112233445566778899aabbccddeeff");
    remote->moduleUniqueID = oldId;
    remote->controlName = "Cutoff";
    // The first change names an old id the remote does not hold, so the remote keeps its binding.
    // The second names the id it does hold, and the module passes the new one on to it.
    holder.ModuleIDChanged ("ffeeddccbbaa99887766554433221100", newId);
    EXPECT_EQ (remote->moduleUniqueID, oldId);
    holder.ModuleIDChanged (oldId, newId);
    EXPECT_EQ (remote->moduleUniqueID, newId);

    // The saved keys in their order; restoring them starts the lookup.
    juce::ValueTree state ("state");
    remote->remoteDisplayName = "Shown";
    remote->SaveState (state);
    juce::StringArray keys;
    for (int i = 0; i < state.getNumProperties(); ++i)
        keys.add (state.getPropertyName (i).toString());
    EXPECT_EQ (keys, juce::StringArray ({ "R-moduleUniqueID", "R-controlName", "R-controlInternalName", "R-remoteDisplayName" }));
    remote->RestoreState (state);
    EXPECT_TRUE (remote->isTimerRunning());
    // The timer is stopped so that the later check speaks for the second restore alone; a timer
    // left running from the first would make it fail.
    remote->stopTimer();
    // This state has a module id but no control name. Restoring it empties the earlier "Cutoff"
    // instead of keeping it, and with no name to look for no timer starts.
    juce::ValueTree unnamed ("state");
    unnamed.setProperty ("R-moduleUniqueID", newId, nullptr);
    remote->RestoreState (unnamed);
    EXPECT_FALSE (remote->isTimerRunning());
    EXPECT_TRUE (remote->controlName.isEmpty());
}

TEST (RemoteControlState, ALearnWhoseLearnerHasGoneEndsAtTheNextClick)
{
    MappingRack rack;
    auto& module = rack.AddModule ("synth");
    auto& knob = rack.AddKnob (module, "Cutoff");
    auto* learnState = rack.cabinet.GetRemoteLearnState();
    ASSERT_NE (learnState, nullptr);
    // The test holds the remote itself instead of giving it to a module, so it can destroy the
    // learner in the middle of a learn.
    auto remote = std::make_unique<OmbrixRemoteControl> (&rack.objects);
    learnState->ToggleLearning (remote.get());
    EXPECT_TRUE (learnState->IsLearning());
    remote.reset();
    // Destroying the learner does not end the learn: the state still reports learning while its
    // learner reads as null. The click on the knob then has to cope with that null and end the
    // learn.
    EXPECT_TRUE (learnState->IsLearning());
    EXPECT_EQ (learnState->GetLearner(), nullptr);
    learnState->ControlClicked (&knob);
    EXPECT_FALSE (learnState->IsLearning());
}
}
