// The built-in perform panel in the process's JVM: its perform controls'
// names and colours, renames with undo, its buttons and knobs driving the
// controls mapped to them, the context menu's lists and the saved state.

#include "runtime/rack/mapping/PerformPanelModule.h"
#include "runtime/rack/mapping/ControlMappingManager.h"
#include "runtime/controls/panel/OmbrixKnob.h"
#include "runtime/controls/panel/OmbrixLabel.h"
#include "runtime/controls/panel/OmbrixButton.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/RackCatalog.h"
#include "runtime/engine/OmbrixObjects.h"
#include "support/OpenerTrial.h"
#include "support/TestSupport.h"
#include "support/engine/EngineTestSupport.h"
#include <gtest/gtest.h>
#include <cerrno>
#include <sys/wait.h>

namespace
{
class PerformPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (engine.initialized);
        panel = std::make_unique<PerformPanelModule> (&objects);
        ASSERT_TRUE (panel->IsLoaded());
        cabinet.SetPerformPanelModule (panel.get());
        synth = std::make_unique<Module> (&objects);
        cutoff = new OmbrixKnob (&objects);
        cutoff->SetName ("Cutoff");
        cutoff->SetDisplayName ("Cutoff");
        cutoff->SetKnobRange (0.0, 1.0, 0.0, false, 0);
        synth->addAndMakeVisible (*cutoff);
        synth->AddOmbrixComponent (OwnedControl (cutoff));
    }

    void TearDown() override
    {
        cabinet.SetPerformPanelModule (nullptr);
        synth.reset();
        panel.reset();
    }

    OmbrixLabel* Label (const char* name) { return dynamic_cast<OmbrixLabel*> (panel->FindComponentByName (name)); }
    juce::Colour TextColour (const char* name) { return Label (name)->findColour (juce::Label::textColourId); }

    struct MessageThread { MessageThread() { juce::MessageManager::getInstance(); } } messageThread;
    JavaEngine& engine = EngineTestSupport::Engine();
    OmbrixObjects objects;
    CabinetMgr cabinet { &objects };
    std::unique_ptr<PerformPanelModule> panel;
    std::unique_ptr<Module> synth;
    OmbrixKnob* cutoff = nullptr;
};

TEST_F (PerformPanel, FreshNamesAreGreyARenameIsWhiteInTheDisplayNameAndUndone)
{
    ASSERT_EQ (panel->GetNumPerformControls(), 13);
    EXPECT_EQ (panel->getWidth(), 921);
    EXPECT_EQ (panel->GetModuleIDText(), "69fb54225d164813be73868585dc4a57");
    EXPECT_EQ (Label ("knobText3")->getText(), "Knob 3");
    EXPECT_EQ (Label ("buttonText4")->getText(), "Button 4");
    EXPECT_EQ (TextColour ("knobText3"), juce::Colour (0xff808080));

    auto& undo = cabinet.GetUndoManager();
    panel->RenamePerformControl ("Knob 3", "Cutoff", true, true);
    EXPECT_EQ (Label ("knobText3")->getText(), "Cutoff");
    EXPECT_EQ (TextColour ("knobText3"), juce::Colour (0xffffffff));
    EXPECT_EQ (panel->GetPerformControlComponent (2)->displayName, "Knob 3 (Cutoff)");
    EXPECT_EQ (undo.getUndoDescription(), "Edit Performance Control Name");
    // The same name again records nothing.
    const int steps = undo.getUndoDescriptions().size();
    panel->RenamePerformControl ("Knob 3", "Cutoff", true, true);
    EXPECT_EQ (undo.getUndoDescriptions().size(), steps);

    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (Label ("knobText3")->getText(), "Knob 3");
    EXPECT_EQ (TextColour ("knobText3"), juce::Colour (0xff808080));
    EXPECT_EQ (panel->GetPerformControlComponent (2)->displayName, "Knob 3");
    ASSERT_TRUE (undo.redo());
    EXPECT_EQ (Label ("knobText3")->getText(), "Cutoff");
}

TEST_F (PerformPanel, ButtonsAndKnobsDriveTheirMappedControlsAndTheMenuListsThem)
{
    auto& manager = *cabinet.GetControlMappingManager();
    manager.AssignToPerformControl (cutoff, "Button 1");
    // An assignment names a perform control that has its default name.
    EXPECT_EQ (Label ("buttonText1")->getText(), "Cutoff");

    auto* button = dynamic_cast<juce::Button*> (panel->FindComponentByName ("Button 1")->component);
    ASSERT_NE (button, nullptr);
    button->setState (juce::Button::buttonDown);
    EXPECT_EQ (cutoff->GetNormalizedValue(), 1.0);
    panel->buttonClicked (button);
    EXPECT_EQ (cutoff->GetNormalizedValue(), 0.0);
    button->setState (juce::Button::buttonNormal);

    manager.AssignToPerformControl (cutoff, "Knob 2");
    auto* knob = dynamic_cast<juce::Slider*> (panel->FindComponentByName ("Knob 2")->component);
    ASSERT_NE (knob, nullptr);
    knob->setValue (knob->getMinimum() + 0.5 * (knob->getMaximum() - knob->getMinimum()), juce::sendNotificationSync);
    EXPECT_NEAR (cutoff->GetNormalizedValue(), 0.5, 1e-9);

    EXPECT_EQ (panel->CollectPerformControlNames (1).size(), 9);
    EXPECT_EQ (panel->CollectPerformControlNames (1)[1], "Cutoff");
    EXPECT_EQ (panel->CollectPerformControlNames (2), juce::StringArray ({ "Cutoff", "Button 2", "Button 3", "Button 4" }));
    EXPECT_TRUE (panel->CollectPerformControlNames (0).isEmpty());
    EXPECT_EQ (panel->CollectAssignablePerformControls (2)[0], "Button 1");
    EXPECT_EQ (panel->IndexOfPerformControl (panel->FindComponentByName ("Button 2")), 1);
    EXPECT_EQ (panel->IndexOfPerformControl (panel->FindComponentByName ("Knob 1")), 0);
    EXPECT_EQ (panel->IndexOfPerformControl (cutoff), -1);
}

TEST_F (PerformPanel, NamesAndValuesAreSavedAndRestored)
{
    panel->RenamePerformControl ("Knob 1", "Drive", false, false);
    panel->SetPerformControlValue ("Knob 1", 0.25);
    juce::ValueTree state ("state");
    panel->SaveState (state);
    EXPECT_EQ (state["knobText1"].toString(), "Drive");
    EXPECT_NEAR ((double) state["knobText1-value"], 0.25, 1e-9);
    EXPECT_EQ (state["buttonText2"].toString(), "Button 2");

    panel->ResetPerformControls();
    panel->SetPerformControlValue ("Knob 1", 0.0);
    state.setProperty ("knobText2-value", -1.0, nullptr);
    panel->SetPerformControlValue ("Knob 2", 0.75);
    panel->RestoreState (state);
    EXPECT_EQ (panel->GetPerformControlName (0), "Drive");
    EXPECT_NEAR (panel->GetPerformControlComponent (0)->GetNormalizedValue(), 0.25, 1e-9);
    // A value of -1 leaves the knob as it is.
    EXPECT_NEAR (panel->GetPerformControlComponent (1)->GetNormalizedValue(), 0.75, 1e-9);

    // A name the state does not hold goes back to its default first.
    auto partial = state.createCopy();
    partial.removeProperty ("knobText3", nullptr);
    partial.removeProperty ("knobText3-value", nullptr);
    panel->RenamePerformControl ("Knob 3", "Bright", false, false);
    panel->RestoreState (partial);
    EXPECT_EQ (panel->GetPerformControlName (2), "Knob 3");

    // Note tapes go with the state and come back with it, though not with a
    // variation; clearing the rack takes them away.
    ASSERT_NE (panel->AddNoteTape ("remember", { 5, 5 }, false), nullptr);
    juce::ValueTree withNotes ("state");
    panel->SaveState (withNotes);
    ASSERT_EQ (withNotes.getChildWithName ("Module_Notes").getNumChildren(), 1);
    panel->ResetOnRackClear();
    EXPECT_EQ (panel->GetNumNoteTapes(), 0);
    cabinet.loadingVariation = true;
    panel->RestoreState (withNotes);
    cabinet.loadingVariation = false;
    EXPECT_EQ (panel->GetNumNoteTapes(), 0);
    panel->RestoreState (withNotes);
    EXPECT_EQ (panel->GetNumNoteTapes(), 1);
}
TEST_F (PerformPanel, ALabelEditRenamesWithOneStepAndAnUnchangedTextRecordsNone)
{
    auto& undo = cabinet.GetUndoManager();
    auto* label = Label ("knobText3");
    ASSERT_NE (label, nullptr);
    juce::TextEditor editor;
    const auto edit = [&] (const juce::String& text)
    {
        panel->editorShown (label, editor);
        // The label takes the editor's text before its listeners hear that
        // the editor went.
        editor.setText (text, false);
        label->setText (text, juce::dontSendNotification);
        panel->editorHidden (label, editor);
    };

    const int steps = undo.getUndoDescriptions().size();
    edit ("Knob 3");
    EXPECT_EQ (undo.getUndoDescriptions().size(), steps);

    edit ("Bright");
    EXPECT_EQ (label->getText(), "Bright");
    EXPECT_EQ (TextColour ("knobText3"), juce::Colour (0xffffffff));
    EXPECT_EQ (panel->GetPerformControlComponent (2)->displayName, "Knob 3 (Bright)");
    EXPECT_EQ (undo.getUndoDescription(), "Edit Performance Control Name");
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (label->getText(), "Knob 3");
    ASSERT_TRUE (undo.redo());

    // Back to the default name: grey, and the display name alone.
    edit ("Knob 3");
    EXPECT_EQ (TextColour ("knobText3"), juce::Colour (0xff808080));
    EXPECT_EQ (panel->GetPerformControlComponent (2)->displayName, "Knob 3");
}

TEST_F (PerformPanel, AVariationKeepsOnlyMappedPerformControlsAndBringsBackTheirValues)
{
    auto& manager = *cabinet.GetControlMappingManager();
    manager.AssignToPerformControl (cutoff, "Knob 2");
    panel->SetPerformControlValue ("Knob 2", 0.4);
    cabinet.savingVariation = true;
    juce::ValueTree state ("state");
    panel->SaveState (state);
    cabinet.savingVariation = false;
    EXPECT_EQ (state.getNumProperties(), 2);
    EXPECT_EQ (state["knobText2"].toString(), "Cutoff");
    EXPECT_NEAR ((double) state["knobText2-value"], 0.4, 1e-9);

    // Loading it brings the value back and keeps the name shown.
    panel->RenamePerformControl ("Knob 2", "Other", false, false);
    panel->SetPerformControlValue ("Knob 2", 0.9);
    cabinet.loadingVariation = true;
    panel->RestoreState (state);
    cabinet.loadingVariation = false;
    EXPECT_EQ (panel->GetPerformControlName (1), "Other");
    EXPECT_NEAR (panel->GetPerformControlComponent (1)->GetNormalizedValue(), 0.4, 1e-9);
}
// The rack places the panel itself, a perform control's move records no undo
// step (the knob still moves), and the panel's help is its own page of the
// user guide, handed to the desktop's opener.
TEST_F (PerformPanel, ItStaysWhereTheRackPutsItKeepsNoControlStepsAndOpensItsOwnHelp)
{
    EXPECT_FALSE (panel->IsMovable());

    auto* knob = dynamic_cast<OmbrixKnob*> (panel->FindComponentByName ("Knob 5"));
    ASSERT_NE (knob, nullptr);
    auto& undo = cabinet.GetUndoManager();
    undo.clearUndoHistory();
    // A drag as the framework brackets it (a pointer drag on a knob off the
    // screen would move the real pointer when the knob lets go of it).
    const double before = knob->getValue();
    knob->startedDragging();
    knob->setValue (knob->getMaximum(), juce::sendNotificationSync);
    knob->stoppedDragging();
    EXPECT_NE (knob->getValue(), before) << "the drag moved the knob";
    EXPECT_FALSE (undo.canUndo()) << undo.getUndoDescription();

    // A stand-in for the desktop's opener, found first on the search path,
    // writes down the address it is given.
    const juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    const auto opener = folder.getFile().getChildFile ("xdg-open");
    const auto opened = folder.getFile().getChildFile ("opened");
    ASSERT_TRUE (opener.replaceWithText ("#!/bin/sh\nprintf '%s' \"$1\" > \"" + opened.getFullPathName() + ".part\" && mv \""
                                         + opened.getFullPathName() + ".part\" \"" + opened.getFullPathName() + "\"\n",
                                         false, false, "\n"));
    ASSERT_TRUE (opener.setExecutePermission (true));
    // The help is asked for in a child of this program, as the module menu
    // asks any module of the rack: the opener's shell and its end then stay
    // out of this process, which other tests share.
    const auto child = ::fork();
    ASSERT_GE (child, 0);
    if (child == 0)
    {
        const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", {});
        ::setenv ("PATH", (folder.getFile().getFullPathName() + ":" + path).toRawUTF8(), 1);
        static_cast<Module&> (*panel).ShowModuleHelp();
        for (int waited = 0; waited < 10000 && ! opened.existsAsFile(); waited += 20)
            juce::Thread::sleep (20);
        ::_exit (opened.existsAsFile() ? 0 : 1);
    }
    int status = 0;
    while (::waitpid (child, &status, 0) < 0 && errno == EINTR) {}
    ASSERT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << "the opener heard nothing";
    EXPECT_EQ (opened.loadFileAsString(), juce::String (PerformPanelModule::helpAddress));
    folder.getFile().deleteRecursively();
}

// A help page, the panel's own and a catalog module's (the panel's class
// named in the rack's catalog), outlives the call in a browser: the opener
// holds none of the program's descriptors, ignores no signal the program
// ignores, and leaves no defunct child of the program behind.
TEST_F (PerformPanel, AModulesHelpPageStartsTheOpenerWithoutTheProgramsDescriptorsAndLeavesNoDefunctChild)
{
    TableRackCatalog catalog;
    TRackProduct product;
    product.productID = "155";
    product.fullyQualifiedPackage = panel->GetClassPath();
    product.helpURL = "https://www.ombrix.com/help/155?page=1&lang=en";
    catalog.AddProduct (product);
    cabinet.SetCatalog (&catalog);

    const auto trial = OpenerTrial::Run (2, [this]
    {
        static_cast<Module&> (*panel).ShowModuleHelp();
        panel->Module::ShowModuleHelp();
    });
    cabinet.SetCatalog (nullptr);

    ASSERT_TRUE (trial.allStarted) << trial.starts.size() << " starts";
    ASSERT_EQ (trial.held.size(), 4);
    juce::StringArray addresses;
    for (const auto& start : trial.starts)
    {
        addresses.add (start.address);
        for (const auto& target : start.descriptors)
            EXPECT_FALSE (trial.held.contains (target)) << start.address << ": the opener holds the program's " << target;
        EXPECT_EQ (start.ignoredSignals, juce::String (OpenerTrial::noIgnoredSignals)) << start.address;
    }
    juce::StringArray expected { product.helpURL, PerformPanelModule::helpAddress };
    addresses.sort (false);
    expected.sort (false);
    EXPECT_EQ (addresses, expected);
    EXPECT_EQ (trial.defunctChildren, 0);
}

TEST_F (PerformPanel, AKnobMovedDuringALearnTakesTheLearntControlsName)
{
    auto& manager = *cabinet.GetControlMappingManager();
    manager.SetLearnMode (true);
    manager.SetLearnTarget (cutoff, false);
    auto* knob = dynamic_cast<juce::Slider*> (panel->FindComponentByName ("Knob 4")->component);
    ASSERT_NE (knob, nullptr);
    knob->setValue (knob->getMaximum(), juce::sendNotificationSync);
    manager.SetLearnMode (false);
    ASSERT_TRUE (manager.HasPerformMapping ("Knob 4"));
    EXPECT_EQ (Label ("knobText4")->getText(), "Cutoff");
    EXPECT_EQ (panel->GetPerformControlName (3), "Cutoff");
    // The rename is an undo step with the learnt mapping.
    ASSERT_TRUE (cabinet.GetUndoManager().undo());
    EXPECT_EQ (Label ("knobText4")->getText(), "Knob 4");
    EXPECT_FALSE (manager.HasPerformMapping ("Knob 4"));
}
}
