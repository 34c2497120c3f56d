// What drives and edits mappings besides MIDI: automation parameters, keys,
// perform controls, the learn overlay, the mapping table with its knobs and
// curve cells, its tab, and the control menu under a host main component.

#include "runtime/mapping/MappingTestSupport.h"
#include "runtime/rack/mapping/MappingTableCells.h"
#include "runtime/rack/OmbrixToolTipManager.h"
#include "runtime/rack/mapping/ControllerMapTab.h"
#include "runtime/controls/base/ControlLearning.h"
#include "runtime/controls/panel/OmbrixShapes.h"
#include "runtime/controls/panel/OmbrixSlider.h"
#include "runtime/controls/panel/OmbrixSwitch.h"
#include <gtest/gtest.h>

namespace
{
using juce::MidiMessage;

// A fake perform panel of the given perform controls (name, kind) in the
// rack's cabinet, set as the rack's perform panel.
FakePerformPanel* AddFakePanel (MappingRack& rack, std::initializer_list<std::pair<const char*, int>> controls)
{
    // The panel is made with a bare new and handed to the rack in the next steps. The callers keep
    // the returned pointer just to look at it and do not delete it.
    auto* panel = new FakePerformPanel (&rack.objects);
    // Three of an entry's four fields start with the same name. An assignment later changes
    // currentName while the mapping still finds the control under the name it started with, so the
    // two can be told apart.
    for (const auto& control : controls)
        panel->entries.add ({ control.first, control.first, control.first, control.second });
    rack.cabinetOfModules->AddModule (panel, 800, true);
    // Tests that call this helper set the perform panel back to nullptr at their end, before the
    // rack is destroyed.
    rack.cabinet.SetPerformPanelModule (panel);
    return panel;
}

// Two ways of counting meet here. AddParameterMapping, SetParameterAssignment,
// GetAutomationParameter and FindAutomationParameter use an index from 0, while names, the dialog
// and AssignAutomationParameter use the number the user sees, from 1. Index 6 is thus parameter
// "7".
TEST (Automation, NamesTogglesTheNamingDialogAndTheReset)
{
    MappingRack rack;
    auto& module = rack.AddModule ("maker/synth");
    auto& knob = rack.AddKnob (module, "Cutoff");
    auto& toggle = rack.AddToggle (module, "Power");
    auto& manager = rack.Manager();

    manager.AddParameterMapping (6, &knob, "Cutoff");
    auto* seven = manager.GetAutomationParameter (6);
    EXPECT_EQ (seven->getName (512), "7 (Cutoff)");
    // getName cuts its text to the given length: the first six characters of "7 (Cutoff)" are "7
    // (Cut", and a length of 0 leaves nothing.
    EXPECT_EQ (seven->getName (6), "7 (Cut");
    EXPECT_EQ (seven->getName (0), "");
    EXPECT_EQ (manager.FindAutomationParameter (&knob), 6);
    // The module is reached through the mapped control: parameter 7 drives the knob, and the knob
    // sits in this module.
    EXPECT_EQ (manager.GetAutomationTargetModule (6), module.OmbrixComponent::componentID);
    // A name equal to the parameter's own number counts as no name, so the text is plain "7" and
    // not "7 (7)".
    manager.SetParameterAssignment (6, &knob, "7");
    EXPECT_EQ (seven->getName (512), "7");

    manager.AddParameterMapping (8, &toggle, "Power");
    auto* nine = manager.GetAutomationParameter (8);
    // A parameter mapped to a toggle has two values. What is set is rounded to 0 or 1, so 0.4
    // reads back as 0 and 0.6 as 1, and its default is off rather than the knob's middle.
    EXPECT_EQ (nine->getDefaultValue(), 0.0f);
    nine->setValue (0.4f);
    EXPECT_EQ (nine->getValue(), 0.0f);
    nine->setValue (0.6f);
    EXPECT_EQ (nine->getValue(), 1.0f);
    // Back to 0 first, since the 1 left by 0.6 would otherwise make the check of 0.5 pass whatever
    // 0.5 does.
    nine->setValue (0.0f);
    nine->setValue (0.5f);
    EXPECT_EQ (nine->getValue(), 1.0f) << "a half is on";
    EXPECT_EQ (seven->getDefaultValue(), 0.5f);

    // A mapped controller sets the parameter too.
    manager.AddMapping (MappingRack::Data (knob, MidiMessage::controllerEvent (1, 40, 0)));
    rack.Settle();
    // 127 is the top value of a controller, so over the mapping's full range the parameter ends at
    // exactly 1.0.
    rack.FromAudioThread (MidiMessage::controllerEvent (1, 40, 127));
    EXPECT_EQ (seven->getValue(), 1.0f);
    EXPECT_EQ (seven->lastSentValue.load(), 1.0f);

    // Choosing parameter 3 asks for a name; cancelling keeps it under its
    // number with the module's short name suggested.
    auto& other = rack.AddKnob (module, "Resonance");
    // The 3 is the user's number, so the control gets index 2. The assignment is made at once,
    // before the dialog is answered; the answer decides the name alone.
    manager.AssignAutomationParameter (&other, 3);
    EXPECT_EQ (manager.FindAutomationParameter (&other), 2);
    EXPECT_EQ (manager.GetAutomationParameterName (2), "3");
    ASSERT_NE (manager.GetDialog().textField.getComponent(), nullptr);
    // The suggestion joins the part of the module's name after the slash and the control's name:
    // "maker/synth" and "Resonance" give "synth:Resonance".
    EXPECT_EQ (manager.GetDialog().textField->getText(), "synth:Resonance");
    EXPECT_EQ (rack.Undo().getUndoDescription(), "Set Assigned Parameter");
    // The answers are given by calling the dialog's callback directly. The window therefore stays
    // open after the cancel, its text field can be used for the second answer, and the test has to
    // delete it itself.
    manager.dialogButtonPressed ("getName", SafeMsgDialog::resultCancel);
    EXPECT_EQ (manager.GetAutomationParameterName (2), "3");
    // OK takes the entered name.
    manager.GetDialog().textField->setText ("Res");
    manager.dialogButtonPressed ("getName", SafeMsgDialog::resultOk);
    EXPECT_EQ (manager.GetAutomationParameterName (2), "3 (Res)");
    DeleteSafeDialog (manager.GetDialog().window);

    // "None" on a control without a parameter starts no transaction.
    auto& bare = rack.AddKnob (module, "Drive");
    // The undo manager's list has one text for each transaction that can be undone, so an
    // unchanged size means that nothing was recorded.
    const int steps = rack.Undo().getUndoDescriptions().size();
    manager.AssignAutomationParameter (&bare, 0);
    EXPECT_EQ (rack.Undo().getUndoDescriptions().size(), steps);
    // Number 0 stands for "None". On a control that has a parameter it takes the parameter away,
    // as a step with a description of its own.
    manager.AssignAutomationParameter (&other, 0);
    EXPECT_EQ (rack.Undo().getUndoDescription(), "Remove Assigned Parameter");
    EXPECT_EQ (manager.FindAutomationParameter (&other), -1);

    // The reset leaves every parameter unassigned and named by its number;
    // the Param mappings stay in the list.
    const int listed = manager.GetNumMappings();
    manager.ResetAutomationParameters();
    // There are 128 parameters, and the one at index i falls back to the name i + 1, so the names
    // run from "1" to "128".
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ (manager.GetAutomationParameterName (i), juce::String (i + 1));
    EXPECT_TRUE (manager.GetAssignedIndices().isEmpty());
    EXPECT_EQ (manager.GetNumMappings(), listed);
}

// A parameter belongs to one control at a time. Giving it to a second control has to take it from
// the first, drop the first one's Param mapping, and be undone as a whole.
TEST (Automation, TheNamingQuestionAndAParameterTakenFromAnotherControl)
{
    MappingRack rack;
    auto& module = rack.AddModule ("synth");
    auto& first = rack.AddKnob (module, "Cutoff");
    auto& second = rack.AddKnob (module, "Resonance");
    auto& manager = rack.Manager();

    manager.AssignAutomationParameter (&first, 5);
    ASSERT_NE (manager.GetDialog().GetWindow(), nullptr);
    EXPECT_EQ (manager.GetDialog().GetWindow()->title, "Assign Name For Automated Parameter");
    // The question names the parameter by the user's number 5, while the dialog's userData carries
    // its index 4.
    EXPECT_EQ (manager.GetDialog().messageLabel.getText(), "Choose a name for automation parameter 5");
    EXPECT_EQ ((int) manager.GetDialog().userData, 4);
    // OK with the suggested text left as it is; the control keeps the parameter it got when the
    // dialog opened.
    manager.dialogButtonPressed ("getName", SafeMsgDialog::resultOk);
    EXPECT_EQ (manager.FindAutomationParameter (&first), 4);

    // Parameter 5 chosen for another control: once named, the first control
    // has lost it and one Param mapping of it is left.
    manager.AssignAutomationParameter (&second, 5);
    manager.GetDialog().textField->setText ("Shared");
    manager.dialogButtonPressed ("getName", SafeMsgDialog::resultOk);
    EXPECT_EQ (manager.FindAutomationParameter (&first), -1);
    EXPECT_EQ (manager.FindAutomationParameter (&second), 4);
    EXPECT_EQ (manager.GetAutomationParameterName (4), "5 (Shared)");
    int listed = 0;
    // Counting the list finds a stale entry that a lookup by control could miss: a Param mapping
    // of index 4 still left over from the first control would make this 2.
    for (int i = 0; i < manager.GetNumMappings(); ++i)
        listed += manager.GetMapping (i)->IsParamMappingFor (4) ? 1 : 0;
    EXPECT_EQ (listed, 1);
    DeleteSafeDialog (manager.GetDialog().window);

    // Undone, the parameter is the first control's again.
    ASSERT_TRUE (rack.Undo().undo());
    // A single undo gives the parameter back to the first control and a single redo takes it
    // again, so the removal and the new assignment lie in one transaction.
    EXPECT_EQ (manager.FindAutomationParameter (&first), 4);
    EXPECT_EQ (manager.FindAutomationParameter (&second), -1);
    ASSERT_TRUE (rack.Undo().redo());
    EXPECT_EQ (manager.FindAutomationParameter (&second), 4);

    // The menu offers "None" first, ticked only without a parameter.
    juce::PopupMenu menu;
    // After the redo the first control has no parameter, which is why "None" is ticked in its
    // menu.
    manager.BuildAutomationMenu (&first, menu);
    juce::PopupMenu::MenuItemIterator items (menu);
    ASSERT_TRUE (items.next());
    // Item numbers are 100000 plus the parameter's number as the user sees it. "None" is number 0,
    // and 100005 would choose parameter 5 at index 4.
    EXPECT_EQ (items.getItem().itemID, 100000);
    EXPECT_EQ (items.getItem().text, "None");
    EXPECT_TRUE (items.getItem().isTicked);
}

// A key acts differently by kind of control: on a knob, down sends the mapping's maximum and up
// its minimum; a toggle flips on down and ignores up. The returned bool says whether the key was
// used.
TEST (KeyAndPerformMappings, KeysDriveKnobsAndTogglesAndLetUnmappedKeysPass)
{
    MappingRack rack;
    auto& module = rack.AddModule ("synth");
    auto& knob = rack.AddKnob (module, "Cutoff");
    auto& second = rack.AddKnob (module, "Resonance");
    auto& toggle = rack.AddToggle (module, "Power");
    auto& manager = rack.Manager();
    // K goes between 0.2 and 0.9 and L between 0.1 and 0.6. The four limits differ, so each value
    // read below shows which key put it there and whether it was a press or a release.
    manager.AddMapping (MappingRack::KeyData (knob, 'K', 0.2, 0.9));
    manager.AddMapping (MappingRack::KeyData (second, 'L', 0.1, 0.6));
    manager.AddMapping (MappingRack::KeyData (toggle, 'T'));

    EXPECT_TRUE (manager.HandleKeyEvent ('K', true));
    EXPECT_NEAR (knob.GetNormalizedValue(), 0.9, 1e-9);
    EXPECT_TRUE (manager.HandleKeyEvent ('K', false));
    EXPECT_NEAR (knob.GetNormalizedValue(), 0.2, 1e-9);
    EXPECT_TRUE (manager.GetHeldKeys().isEmpty()) << "a released key is held no more";

    // keyPressed is the way in from JUCE's key listener and ends in the same handling as
    // HandleKeyEvent. The toggle goes on with this press, stays on through the release and goes
    // off with the next press.
    EXPECT_TRUE (manager.keyPressed (juce::KeyPress ('T'), nullptr));
    EXPECT_TRUE (toggle.getToggleState());
    manager.HandleKeyEvent ('T', false);
    EXPECT_TRUE (toggle.getToggleState());
    manager.HandleKeyEvent ('T', true);
    EXPECT_FALSE (toggle.getToggleState());

    // Two held keys; only the one that went up is released.
    manager.HandleKeyEvent ('K', true);
    manager.HandleKeyEvent ('L', true);
    EXPECT_EQ (manager.GetHeldKeys(), juce::Array<int> ({ 'K', 'L' }));
    // The predicate tells which keys are still down. K is, so it stays in the list; L is not, so
    // its release is played and its knob drops to the minimum of 0.1, while the other knob stays
    // at 0.9.
    EXPECT_TRUE (manager.ReleaseHeldKeys ([] (int key) { return key == 'K'; }));
    EXPECT_EQ (manager.GetHeldKeys(), juce::Array<int> ({ 'K' }));
    EXPECT_NEAR (second.GetNormalizedValue(), 0.1, 1e-9);
    EXPECT_NEAR (knob.GetNormalizedValue(), 0.9, 1e-9);

    // False lets the key go on to whoever else listens. A true for an unmapped key would swallow
    // it.
    EXPECT_FALSE (manager.keyPressed (juce::KeyPress ('Z'), nullptr));
    EXPECT_FALSE (manager.keyStateChanged (true, nullptr));

    // Learning a key with auto-exit plays one press and release.
    manager.SetLearnMode (true);
    // The second argument asks for auto-exit: learn mode ends by itself once this target has
    // learnt something.
    manager.SetLearnTarget (&second, true);
    EXPECT_TRUE (manager.HandleKeyEvent ('M', true));
    EXPECT_FALSE (manager.IsLearnMode());
    // The key's default range is 0 to 1. The learning press plays down and up, which leaves the
    // knob at the release's 0.0; the next press is an ordinary one and sends 1.0.
    EXPECT_NEAR (second.GetNormalizedValue(), 0.0, 1e-9);
    EXPECT_TRUE (manager.HandleKeyEvent ('M', true));
    EXPECT_NEAR (second.GetNormalizedValue(), 1.0, 1e-9);
}

// A perform control and a mapping are tied by the perform control's name. The test follows that
// name through assigning, driving, unlearning and saving, with the fake panel noting the resets it
// is asked for.
TEST (KeyAndPerformMappings, PerformControlsDriveTheirControlsAndAssignmentsNameThem)
{
    MappingRack rack;
    // The second value of each pair is the kind: knobs are offered the perform controls of kind 1
    // and toggles those of kind 2.
    auto* panel = AddFakePanel (rack, { { "Knob 1", 1 }, { "Button 1", 2 } });
    auto& module = rack.AddModule ("synth");
    auto& knob = rack.AddKnob (module, "Cutoff");
    auto& toggle = rack.AddToggle (module, "Power");
    auto& manager = rack.Manager();

    knob.SetNormalizedValue (0.3, true, false, false);
    // The first assignment goes from the knob to the panel: the perform control takes over the
    // knob's name and its value of 0.3, so assigning does not make the knob jump.
    manager.AssignToPerformControl (&knob, "Knob 1");
    EXPECT_EQ (panel->entries[0].currentName, "Cutoff");
    EXPECT_NEAR (panel->entries[0].value, 0.3, 1e-9);
    // The mapping is still found under "Knob 1", although the panel now shows that control as
    // "Cutoff".
    EXPECT_TRUE (manager.HasPerformMapping ("Knob 1"));
    EXPECT_EQ (manager.GetPerformAssignment (&knob), 0);
    EXPECT_EQ (manager.GetMappingData (0).perfControllerName, "Knob 1");
    EXPECT_EQ (manager.GetMapping (0)->GetTargetText (false), "Cutoff (Knob 1)");
    EXPECT_TRUE (manager.PerformControlChanged ("Knob 1", 0.25));
    EXPECT_NEAR (knob.GetNormalizedValue(), 0.25, 1e-9);
    EXPECT_FALSE (manager.PerformControlChanged ("Knob 9", 0.5));
    // A second control on the same perform control leaves its value alone.
    auto& other = rack.AddKnob (module, "Drive");
    other.SetNormalizedValue (0.8, true, false, false);
    manager.AssignToPerformControl (&other, "Knob 1");
    EXPECT_NEAR (panel->entries[0].value, 0.3, 1e-9);
    EXPECT_EQ (panel->entries[0].currentName, "Cutoff");
    // "Knob 1" must be left with one mapping. If this one stayed, the name would still be mapped
    // after the knob is unlearnt below, and that check would fail.
    manager.UnlearnPerformControl (&other);

    manager.AssignToPerformControl (&toggle, "Button 1");
    // A button flips the toggle when its value goes from low to high. 0.6 turns it on, 0.7 is
    // still the same press, 0.2 is the release and changes nothing, and the second 0.6 turns it
    // off.
    const struct { double value; bool on; } steps[] = { { 0.6, true }, { 0.7, true }, { 0.2, true }, { 0.6, false } };
    for (const auto& step : steps)
    {
        manager.PerformControlChanged ("Button 1", step.value);
        EXPECT_EQ (toggle.getToggleState(), step.on) << step.value;
    }

    // While a preset loads, perform controls change nothing.
    manager.SetPresetLoading (true);
    EXPECT_FALSE (manager.PerformControlChanged ("Knob 1", 0.9));
    EXPECT_NEAR (knob.GetNormalizedValue(), 0.25, 1e-9);
    manager.SetPresetLoading (false);

    // Unlearning the perform control frees its name; all mappings go with
    // Unlearn All, which resets the renamed perform controls.
    manager.UnlearnPerformControl (&knob);
    EXPECT_FALSE (manager.HasPerformMapping ("Knob 1"));
    EXPECT_TRUE (panel->calls.contains ("reset Knob 1"));
    manager.UnlearnAll();
    EXPECT_TRUE (panel->calls.contains ("resetRenamed"));

    // Saved mappings leave the panel's own out.
    auto& panelKnob = rack.AddKnob (*panel, "Knob 1");
    manager.AddMapping (MappingRack::Data (panelKnob, MidiMessage::controllerEvent (1, 5, 0)));
    juce::ValueTree saved ("controllerMappings"), performer ("performer");
    manager.SaveMappings (saved);
    manager.CollectPerformMappings (performer);
    EXPECT_EQ (saved.getNumChildren(), 0);
    EXPECT_EQ (performer.getNumChildren(), 1);

    // A parameter of a panel control is the rack's, not the panel's; the
    // panel's own go to the settings file as the XML of "performer".
    manager.AddMapping (OmbrixMapping (&rack.objects, 4, "Panel", &panelKnob).data);
    juce::ValueTree withParam ("controllerMappings"), panelOnly ("performer");
    manager.SaveMappings (withParam);
    manager.CollectPerformMappings (panelOnly);
    // The Param mapping joins the rack's tree although its control is on the panel, and the
    // performer tree still has just the MIDI mapping. The kind of mapping counts here as well as
    // the place of the control.
    ASSERT_EQ (withParam.getNumChildren(), 1);
    EXPECT_EQ (withParam.getChild (0).getType().toString(), "c_1");
    EXPECT_EQ ((int) withParam.getChild (0)["autoParamIndex"], 4);
    EXPECT_EQ (panelOnly.getNumChildren(), 1);
    // The temporary file is declared outside the block, so it is deleted after the properties file
    // has gone. The properties file may still write when it is destroyed.
    const juce::TemporaryFile settings (".settings");
    {
        juce::PropertiesFile file (settings.getFile(), {});
        manager.SavePerformMappings (file);
        // Reading the stored XML back into a tree and comparing the two checks the content,
        // whatever the layout of the text.
        const auto stored = juce::ValueTree::fromXml (file.getValue ("Perform Mappings"));
        EXPECT_TRUE (stored.isEquivalentTo (panelOnly));
    }
    // The panel is taken out of its role while both it and the rack are still alive.
    rack.cabinet.SetPerformPanelModule (nullptr);
}

// In learn mode a perform movement is taken as the thing to learn, just as a controller or key
// would be. Two targets have to refuse it: one with the perform control's own name and one on the
// panel.
TEST (KeyAndPerformMappings, PerformControlsAreLearntThroughTheirCurveButNeverLearnTheirOwnName)
{
    MappingRack rack;
    auto* panel = AddFakePanel (rack, { { "Knob 1", 1 }, { "Knob 2", 1 } });
    auto& module = rack.AddModule ("synth");
    auto& knob = rack.AddKnob (module, "Cutoff");
    auto& second = rack.AddKnob (module, "Resonance");
    auto& namesake = rack.AddKnob (module, "Knob 1");
    auto& panelKnob = rack.AddKnob (*panel, "Knob 2");
    auto& manager = rack.Manager();

    // A perform movement replaces the target's key mapping: one remove and
    // one add step.
    manager.AddMapping (MappingRack::KeyData (knob, 'K'));
    manager.SetLearnMode (true);
    // Without auto-exit learn mode stays on after the learn. The refused targets and the auto-exit
    // case below rely on that and do not switch it on again.
    manager.SetLearnTarget (&knob, false);
    // A fresh transaction keeps the adding of the key mapping out of the learn. One undo must then
    // bring back the key mapping and nothing earlier.
    rack.Undo().beginNewTransaction ("learn");
    EXPECT_TRUE (manager.PerformControlChanged ("Knob 1", 0.4));
    ASSERT_EQ (manager.GetNumMappings(), 1);
    EXPECT_EQ (manager.GetMappingData (0).kind, (int) MappingData::perform);
    EXPECT_EQ (manager.GetMappingData (0).perfControllerName, "Knob 1");
    ASSERT_TRUE (rack.Undo().undo());
    ASSERT_EQ (manager.GetNumMappings(), 1);
    EXPECT_EQ (manager.GetMappingData (0).kind, (int) MappingData::keyboard);
    // The redo puts the perform mapping back as the single mapping, which is the count the next
    // loop compares with.
    ASSERT_TRUE (rack.Undo().redo());

    // A control named as the perform control, or one on the panel, learns
    // nothing.
    for (auto* target : { static_cast<OmbrixComponent*> (&namesake), static_cast<OmbrixComponent*> (&panelKnob) })
    {
        manager.SetLearnTarget (target, false);
        // Each target is offered the movement it has to refuse. "Knob 1" is mapped to the first
        // knob by now, yet the call returns false, so a refused learn does not count as driving
        // the mapped control.
        EXPECT_FALSE (manager.PerformControlChanged (target == &namesake ? "Knob 1" : "Knob 2", 0.5));
        EXPECT_EQ (manager.GetNumMappings(), 1);
    }

    // With auto-exit the learnt control takes the value at once.
    manager.SetLearnTarget (&second, true);
    EXPECT_TRUE (manager.PerformControlChanged ("Knob 2", 0.25));
    EXPECT_FALSE (manager.IsLearnMode());
    EXPECT_NEAR (second.GetNormalizedValue(), 0.25, 1e-9);

    // The curve bends the perform value as it bends MIDI; a control with an
    // automation parameter gets the value through the parameter.
    manager.UnlearnControl (&knob, false);
    auto curved = OmbrixMapping (&rack.objects, juce::String ("Knob 1"), ControlTarget::Of (knob)).data;
    // At a curve of 1.0 the value sent is the square root of the value received: 0.25 arrives as
    // 0.5, and 0.81 further down as 0.9.
    curved.target.curve = 1.0;
    manager.AddMapping (curved);
    EXPECT_TRUE (manager.PerformControlChanged ("Knob 1", 0.25));
    EXPECT_NEAR (knob.GetNormalizedValue(), 0.5, 1e-9);
    manager.AddParameterMapping (9, &knob, "Cut");
    EXPECT_TRUE (manager.PerformControlChanged ("Knob 1", 0.81));
    // The parameter holds 0.9 and not 0.81, so the curve is applied before the value is handed to
    // the parameter.
    EXPECT_NEAR (manager.GetAutomationParameter (9)->getValue(), 0.9f, 1e-6);

    // The panel takes the Param mappings of a module away.
    manager.RemoveParamMappingsOfModule ((int) module.OmbrixComponent::componentID);
    // Just the Param mappings go. The perform mapping of the same knob has to survive, which the
    // check after the loop confirms.
    for (int i = 0; i < manager.GetNumMappings(); ++i)
        EXPECT_NE (manager.GetMappingData (i).kind, (int) MappingData::param);
    EXPECT_TRUE (manager.HasPerformMapping ("Knob 1"));
    rack.cabinet.SetPerformPanelModule (nullptr);
}

// The overlay is tested by painting it into a small image and reading single pixels, each picked
// to lie in one part: the tint, the frame, or the label with its outline.
TEST (LearnOverlay, ColoursFrameAndLabelShowTheTargetAndTheMappedControls)
{
    MappingRack rack;
    auto& module = rack.AddModule ("synth");
    auto& target = rack.AddKnob (module, "Cutoff");
    auto& mapped = rack.AddKnob (module, "Resonance");
    auto& plain = rack.AddKnob (module, "Drive");
    auto& manager = rack.Manager();
    manager.AddMapping (MappingRack::Data (mapped, MidiMessage::controllerEvent (1, 74, 0)));
    manager.SetLearnMode (true);
    manager.SetLearnTarget (&target, false);

    const auto paint = [&] (OmbrixComponent& control)
    {
        juce::Image image (juce::Image::ARGB, 40, 40, true);
        juce::Graphics g (image);
        // The tint is translucent, so the colour that results depends on what lies beneath it. A
        // black ground makes it one that can be worked out.
        g.fillAll (juce::Colours::black);
        manager.PaintLearnOverlay (g, &control);
        return image;
    };
    const auto near = [] (juce::Colour actual, juce::Colour expected)
    {
        // Blending rounds each channel, so a difference of up to 2 is let through. The channels
        // are bytes but are subtracted as ints, so a negative difference is kept for std::abs.
        return std::abs (actual.getRed() - expected.getRed()) <= 2 && std::abs (actual.getGreen() - expected.getGreen()) <= 2
            && std::abs (actual.getBlue() - expected.getBlue()) <= 2;
    };
    // At an alpha of 0.3 over black a full channel of 255 comes to about 77, so the plain tint is
    // a dark blue and the target's a dark purple.
    const auto blueOverBlack = juce::Colours::black.overlaidWith (juce::Colour (0xff0000ff).withAlpha (0.3f));
    const auto purpleOverBlack = juce::Colours::black.overlaidWith (juce::Colour (0xff800080).withAlpha (0.3f));

    const auto targetImage = paint (target);
    EXPECT_TRUE (near (targetImage.getPixelAt (5, 5), purpleOverBlack)) << targetImage.getPixelAt (5, 5).toDisplayString (true);
    EXPECT_TRUE (near (targetImage.getPixelAt (0, 20), juce::Colours::white));
    const auto plainImage = paint (plain);
    EXPECT_TRUE (near (plainImage.getPixelAt (5, 5), blueOverBlack));
    // The middle has the same tint as the corner area: a control without a mapping gets no label.
    EXPECT_TRUE (near (plainImage.getPixelAt (20, 20), blueOverBlack));
    // A mapped control carries its label: pale yellow, outlined in black,
    // 25 wide in the middle of the 38 pixels inside the frame.
    const auto mappedImage = paint (mapped);
    // The frame takes one pixel on either side, so the label starts at 1 + (38 - 25) / 2 = 7 in
    // whole numbers. Pixel 3 still shows the tint, pixel 7 is the outline, and pixel 10 lies
    // inside the label.
    EXPECT_TRUE (near (mappedImage.getPixelAt (3, 20), blueOverBlack));
    EXPECT_TRUE (near (mappedImage.getPixelAt (7, 20), juce::Colours::black));
    EXPECT_TRUE (near (mappedImage.getPixelAt (10, 3), juce::Colour (0xffffffe0)));
}

// The parts build on each other. The second sort leaves the note mapping in row 0 and the key
// mapping in row 2, and the knob and curve cells further down are fetched by those rows.
TEST (MappingTable, SortsTextsKnobStepsAndTooltips)
{
    MappingRack rack;
    auto& first = rack.AddModule ("maker/first");
    auto& second = rack.AddModule ("maker/second");
    auto& a = rack.AddKnob (first, "A");
    auto& b = rack.AddKnob (second, "B");
    auto& c = rack.AddKnob (second, "C");
    auto& manager = rack.Manager();
    manager.AddMapping (MappingRack::Data (a, MidiMessage::controllerEvent (1, 20, 0), 0.0, 1.0, 0.3));
    manager.AddMapping (MappingRack::Data (b, MidiMessage::noteOn (1, 60, (juce::uint8) 1), 0.0, 1.0, -0.5));
    manager.AddMapping (MappingRack::KeyData (c, 'K'));

    // Column 6 holds the curve and sorts by number, least first: -0.5 for B, the key mapping's
    // straight curve for C, then 0.3 for A.
    manager.sortOrderChanged (6, true);
    EXPECT_EQ (manager.GetMappingData (0).target.controlName, "B");
    EXPECT_EQ (manager.GetMappingData (1).target.controlName, "C");
    EXPECT_EQ (manager.GetMappingData (2).target.controlName, "A");
    // Column 2 forwards: the greater text first, equal texts in their order.
    manager.sortOrderChanged (2, true);
    EXPECT_EQ (manager.GetMapping (0)->GetSourceText(), "MIDI Note");
    EXPECT_EQ (manager.GetMapping (1)->GetSourceText(), "MIDI CC");
    EXPECT_EQ (manager.GetMapping (2)->GetSourceText(), "Keyboard");

    // The module's tooltip adds its place in the rack to its short name; the second module added
    // is Module 2. The column of the min knob has no tooltip.
    EXPECT_EQ (manager.getCellTooltip (0, 1), "second [Cabinet 1 Module 2]");
    EXPECT_EQ (manager.getCellTooltip (0, 4), "");

    // Many equal rows keep their order through a sort.
    {
        // A rack of its own, so that the three sorted rows outside this block stay as the later
        // parts need them.
        MappingRack many;
        auto& module = many.AddModule ("maker/many");
        juce::StringArray names;
        for (int i = 0; i < 40; ++i)
        {
            names.add ("K" + juce::String (i));
            // The keys alternate between A and B, but the source text sorted by is "Keyboard" for
            // each row, so the rows all compare equal. Forty of them are used because a short list
            // can keep its order even under an unstable sort.
            many.Manager().AddMapping (MappingRack::KeyData (many.AddKnob (module, names[i]), 'A' + (i % 2)));
        }
        many.Manager().sortOrderChanged (2, true);
        juce::StringArray sorted;
        for (int i = 0; i < 40; ++i)
            sorted.add (many.Manager().GetMappingData (i).target.controlName);
        EXPECT_EQ (sorted, names);
    }

    // The curve cell's texts.
    MyCurveControl curve (&rack.objects);
    struct Text { double value; const char* text; };
    // The control runs from 0 to 1 with the straight line at 0.5. The percentage is (0.5 - value)
    // * 200, so 0.25 reads +50 and 0.75 reads -50.
    for (const auto& row : { Text { 0.25, "+50.0% (Exp)" }, Text { 0.75, "-50.0% (Log)" }, Text { 0.5, "Linear" } })
    {
        curve.SetValue (row.value, true, false);
        EXPECT_EQ (curve.GetValueText(), row.text);
    }
    struct Typed { double number; const char* text; double value; };
    // A word in the typed text decides the direction: "exp" goes below 0.5, "log" above, and "lin"
    // gives 0.5 whatever the number. Without a word the sign decides, so -50 gives 0.5 + 50 / 200
    // = 0.75.
    for (const auto& row : { Typed { 50, "50 exp", 0.25 }, Typed { 50, "log 50", 0.75 }, Typed { 30, "Lin", 0.5 }, Typed { -50, "-50", 0.75 } })
    {
        curve.EditValue (row.number, row.text);
        EXPECT_NEAR (curve.GetValue(), row.value, 1e-9) << row.text;
    }

    // A min knob dragged from 0.0 to 0.3 records one step; a drag of a key
    // mapping back to its start records none.
    const int keyRow = 2;
    // With no old component passed in, the table model makes a new cell, and the caller has to own
    // it. Outside a real table that is this test, hence the unique_ptr below. Column 4 is the one
    // with the min knob.
    auto* knobCell = dynamic_cast<ControlKnobContainer*> (manager.refreshComponentForCell (keyRow, 4, false, nullptr));
    ASSERT_NE (knobCell, nullptr);
    std::unique_ptr<juce::Component> cellOwner (knobCell);
    auto& minKnob = knobCell->knob;
    EXPECT_EQ (minKnob.getName(), "min");
    // The knob carries the id of the control whose mapping it edits, not an id of its own.
    EXPECT_EQ ((int) minKnob.getProperties()["id"], (int) c.OmbrixComponent::componentID);
    rack.Undo().beginNewTransaction ("before");
    // The drag is played by hand in the order a mouse would cause: the knob's own hook, then the
    // manager's start, change and end. The start has to come first, since the end compares with
    // the value the drag began at.
    minKnob.startedDragging();
    manager.sliderDragStarted (&minKnob);
    minKnob.setValue (0.3, juce::sendNotificationSync);
    manager.sliderValueChanged (&minKnob);
    manager.sliderDragEnded (&minKnob);
    EXPECT_EQ (rack.Undo().getUndoDescription(), "Mapped MIDI Control Changed");
    EXPECT_NEAR (manager.GetMappingData (keyRow).target.controllerMin, 0.3, 1e-9);
    const int steps = rack.Undo().getUndoDescriptions().size();
    rack.Undo().beginNewTransaction ("after");
    minKnob.startedDragging();
    manager.sliderDragStarted (&minKnob);
    // The drag goes from 0.3 to 0.5 and back to 0.3. Start and end are equal, so no step may be
    // added, whatever lay between.
    minKnob.setValue (0.5, juce::sendNotificationSync);
    minKnob.setValue (0.3, juce::sendNotificationSync);
    manager.sliderDragEnded (&minKnob);
    EXPECT_EQ (rack.Undo().getUndoDescriptions().size(), steps);
    // This undo reaches the first drag directly, which also shows that the second left nothing on
    // top of it.
    ASSERT_TRUE (rack.Undo().undo());
    EXPECT_NEAR (manager.GetMappingData (keyRow).target.controllerMin, 0.0, 1e-9);

    // The knob's text and menu.
    EXPECT_EQ (minKnob.GetValueText(), "min: 30.0%");
    // The knob still reads 30 percent here although the undo set the mapping's minimum back to
    // 0.0; the undo does not write into this cell's knob. Typed values are percentages, so 45
    // means 0.45.
    minKnob.EditValue (45.0, "45");
    EXPECT_EQ (minKnob.GetValueText(), "min: 45.0%");
    auto menu = minKnob.BuildMenu();
    juce::PopupMenu::MenuItemIterator items (menu);
    ASSERT_TRUE (items.next());
    EXPECT_TRUE (items.getItem().isEnabled);
    ASSERT_TRUE (items.next());
    EXPECT_TRUE (items.getItem().isEnabled);
    // Choice 2 is the return to the default, which for the min knob is 0.0.
    minKnob.HandleMenuChoice (2);
    EXPECT_EQ (minKnob.getValue(), 0.0);
    auto atDefault = minKnob.BuildMenu();
    juce::PopupMenu::MenuItemIterator defaults (atDefault);
    defaults.next();
    defaults.next();
    // Two steps of the iterator lead to the second entry, the return to the default. It is greyed
    // out because the knob already stands there.
    EXPECT_FALSE (defaults.getItem().isEnabled);

    // The curve cell edits the curve with one step.
    auto* curveCell = dynamic_cast<CellContainer*> (manager.refreshComponentForCell (0, 6, false, nullptr));
    ASSERT_NE (curveCell, nullptr);
    std::unique_ptr<juce::Component> curveOwner (curveCell);
    // The table gets a container as its cell; the curve control itself is the container's content.
    auto* cellCurve = dynamic_cast<MyCurveControl*> (curveCell->GetContent());
    ASSERT_NE (cellCurve, nullptr);
    rack.Undo().beginNewTransaction ("curve");
    // 50 with "log" puts the control at 0.75. The mapping stores a curve from -1 to 1, which is
    // value * 2 - 1, so 0.5 is expected in place of the -0.5 this row started with.
    cellCurve->EditValue (50, "log");
    // The messages are pumped until the new curve shows up in the mapping, so the check does not
    // depend on the edit having arrived at once.
    TestSupport::PumpUntil ([&] { return manager.GetMappingData (0).target.curve > 0.4; });
    EXPECT_NEAR (manager.GetMappingData (0).target.curve, 0.5, 1e-9);
    EXPECT_EQ (rack.Undo().getUndoDescription(), "Mapped MIDI Control Changed");
}

TEST (MappingTable, RowsShowTheControlsLevelAndTheCurveCellIsSetUp)
{
    MappingRack rack;
    auto& knob = rack.AddKnob (rack.AddModule ("synth"), "Cutoff");
    auto& manager = rack.Manager();
    manager.AddMapping (MappingRack::Data (knob, MidiMessage::controllerEvent (1, 20, 0), 0.0, 1.0, -0.5));
    rack.Settle();

    // The level of a knob at one half is 17 of 35 pixels.
    knob.SetNormalizedValue (0.5, true, false, false);
    // The timer's callback fills the cache of levels that paintCell draws from. It is called
    // directly so that the test need not wait for the timer; 0.5 * 35 = 17.5 is cut to 17.
    manager.timerCallback();
    ASSERT_EQ (manager.GetLevelCache().size(), 1);
    EXPECT_EQ (manager.GetLevelCache()[0], 17);
    juce::Image cell (juce::Image::ARGB, 60, 30, true);
    {
        juce::Graphics g (cell);
        manager.paintCell (g, 0, 1, 60, 30, false);
    }
    // In a cell 30 high the bottom pixel row is the grey line, so the bar of 17 fills rows 12 to
    // 28. Row 12 is its topmost, and row 11 must still be transparent.
    EXPECT_EQ (cell.getPixelAt (0, 30 - 17 - 1).getARGB(), 0xffffff00u);
    EXPECT_EQ (cell.getPixelAt (1, 20).getARGB(), 0xffffff00u);
    EXPECT_EQ (cell.getPixelAt (0, 30 - 17 - 2).getAlpha(), 0);
    EXPECT_EQ (cell.getPixelAt (1, 29).getARGB(), 0xff555555u);
    EXPECT_EQ (cell.getPixelAt (2, 5).getAlpha(), 0);

    juce::Image row (juce::Image::ARGB, 60, 30, true);
    {
        juce::Graphics g (row);
        // The last argument says that the row is selected, so this is the selected row's
        // background.
        manager.paintRowBackground (g, 0, 60, 30, true);
    }
    EXPECT_EQ (row.getPixelAt (30, 15).getARGB(), 0xff7a7a7au);
    EXPECT_EQ (row.getPixelAt (0, 15).getARGB(), 0xffffff00u);

    auto* curveCell = dynamic_cast<CellContainer*> (manager.refreshComponentForCell (0, 6, false, nullptr));
    ASSERT_NE (curveCell, nullptr);
    std::unique_ptr<juce::Component> owner (curveCell);
    auto* curve = dynamic_cast<MyCurveControl*> (curveCell->GetContent());
    ASSERT_NE (curve, nullptr);
    EXPECT_EQ (curveCell->getWidth(), 40);
    EXPECT_EQ (curveCell->getHeight(), 36);
    EXPECT_EQ (curve->getWidth(), 41);
    EXPECT_EQ (curve->getHeight(), 29);
    EXPECT_EQ ((int) curve->getProperties()["id"], (int) knob.OmbrixComponent::componentID);
    // The mapping's curve of -0.5 becomes the control's position (-0.5 + 1) / 2 = 0.25.
    EXPECT_NEAR (curve->GetValue(), 0.25, 1e-6);
    for (int state = 0; state < 4; ++state)
    {
        EXPECT_EQ (curve->GetBackgroundColour (state), 0xff191919u) << state;
        EXPECT_EQ (curve->GetBorderColour (state), 0xff373743u) << state;
        EXPECT_EQ (curve->GetCurveColour (state), 0xffcc6600u) << state;
        // The four states share their other colours; the dotted line alone changes, and just in
        // the last state.
        EXPECT_EQ (curve->GetDottedLineColour (state), state < 3 ? 0xffffffffu : 0xffffe600u) << state;
    }
}

// The button has two duties: its text must follow learn mode whoever switches it, and a click that
// starts learning opens the transaction that the learnt mappings join.
TEST (MappingTable, TheTabsButtonFollowsLearnModeAndOpensOneTransaction)
{
    MappingRack rack;
    auto& manager = rack.Manager();
    ControllerMapTab tab (manager, &rack.objects);
    tab.setSize (500, 300);
    EXPECT_EQ (tab.GetLearnButton().getButtonText(), "MIDI Learn");
    // Making the tab is enough to give the manager its table; no separate call is needed.
    EXPECT_EQ (manager.GetTable(), &tab.GetTable());
    // Two clicks around a learnt controller: one "MIDI Learn" step.
    auto& knob = rack.AddKnob (rack.AddModule ("synth"), "Cutoff");
    // triggerClick posts a message and returns at once, so the click takes effect when the
    // messages are pumped. The same holds for each click below.
    tab.GetLearnButton().triggerClick();
    TestSupport::PumpUntil ([&] { return manager.IsLearnMode(); });
    EXPECT_EQ (tab.GetLearnButton().getButtonText(), "Stop Learning");
    manager.SetLearnTarget (&knob, false);
    manager.HandleMidiMessage (MidiMessage::controllerEvent (1, 20, 1));
    // The mapping may appear later than the call that delivered the message, so it is waited for
    // before learning is stopped.
    TestSupport::PumpUntil ([&] { return manager.GetNumMappings() == 1; });
    tab.GetLearnButton().triggerClick();
    TestSupport::PumpUntil ([&] { return ! manager.IsLearnMode(); });
    EXPECT_EQ (tab.GetLearnButton().getButtonText(), "MIDI Learn");
    EXPECT_EQ (rack.Undo().getUndoDescriptions(), juce::StringArray ({ "MIDI Learn" }));
    // The way out opens no step: what follows still joins the step open before.
    struct TEmptyStep : juce::UndoableAction
    {
        // This action changes nothing. It is there to be recorded, so that its transaction's name
        // can be read, and it has to return true because the undo manager drops an action whose
        // perform fails.
        bool perform() override { return true; }
        bool undo() override { return true; }
    };
    tab.GetLearnButton().triggerClick();
    TestSupport::PumpUntil ([&] { return manager.IsLearnMode(); });
    // The transaction is opened while learning is still on. If the click that ends learning opened
    // another, the empty step would land in that one and the last description would not be
    // "Meanwhile".
    rack.Undo().beginNewTransaction ("Meanwhile");
    tab.GetLearnButton().triggerClick();
    TestSupport::PumpUntil ([&] { return ! manager.IsLearnMode(); });
    rack.Undo().perform (new TEmptyStep());
    EXPECT_EQ (rack.Undo().getUndoDescription(), "Meanwhile");

    // Learn mode switched elsewhere shows too.
    manager.SetLearnMode (true);
    TestSupport::PumpUntil ([&] { return tab.GetLearnButton().getButtonText() == "Stop Learning"; });
    EXPECT_EQ (tab.GetLearnButton().getButtonText(), "Stop Learning");
    // Switched off elsewhere: the change message sets the text from the mode,
    // whatever the button showed meanwhile.
    tab.GetLearnButton().setButtonText ("stale");
    manager.SetLearnMode (false);
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return tab.GetLearnButton().getButtonText() == "MIDI Learn"; }));
}

// The host main component the tests give the record: it asks its questions
// and answers them itself.
struct TestHost : public juce::Component, public HostQuestionAsker
{
    // Each question becomes one string, its parts joined by bars, so a single comparison covers
    // the id, the title and the message.
    void AskYesNoQuestion (const juce::String& id, const juce::String& title, const juce::String& message) override
    {
        asked.add (id + "|" + title + "|" + message);
    }
    juce::StringArray asked;
};

// Separators are kept as "-", so comparing the lists checks the grouping and the order as well.
// The iterator does not go down into submenus; a submenu shows up as its own title.
juce::StringArray MenuTexts (const juce::PopupMenu& menu)
{
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        texts.add (it.getItem().isSeparator ? "-" : it.getItem().text);
    return texts;
}

// The entries of the menu's "Perform Assign" submenu, "*" marking a ticked
// one; empty when the menu has no such submenu.
juce::StringArray PerformEntries (const juce::PopupMenu& menu)
{
    juce::StringArray texts;
    // The outer loop looks for the submenu by its title and the inner one walks through its items.
    // A ticked "Cutoff" is returned as "Cutoff*".
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == "Perform Assign" && it.getItem().subMenu != nullptr)
            for (juce::PopupMenu::MenuItemIterator sub (*it.getItem().subMenu); sub.next();)
                texts.add (sub.getItem().isSeparator ? "-" : sub.getItem().text + (sub.getItem().isTicked ? "*" : ""));
    return texts;
}

TEST (ControlMenu, ThePerformSubmenuListsThePerformControlsOfTheControlsKind)
{
    MappingRack rack;
    auto& module = rack.AddModule ("synth");
    auto& knob = rack.AddKnob (module, "Cutoff");
    auto& toggle = rack.AddToggle (module, "Power");
    auto& manager = rack.Manager();
    // The host is declared after the rack and so is destroyed before it. That is why hostInterface
    // is set back to nullptr at the end of the test.
    TestHost host;
    rack.objects.hostInterface = &host;

    // Without a perform panel only "None" is offered, ticked.
    EXPECT_EQ (PerformEntries (knob.BuildContextMenu (false, false)), juce::StringArray ({ "None*", "-" }));

    auto* panel = new FakePerformPanel (&rack.objects);
    panel->entries.add ({ "Knob 1", "Knob 1", "Knob 1", 1 });
    // The button stands between the two knobs on purpose: "Knob 2" is the second entry in a knob's
    // submenu but the third on the panel, so mixing up the two positions shows.
    panel->entries.add ({ "Button 1", "Button 1", "Button 1", 2 });
    panel->entries.add ({ "Knob 2", "Knob 2", "Knob 2", 1 });
    rack.cabinetOfModules->AddModule (panel, 800, true);
    rack.cabinet.SetPerformPanelModule (panel);
    auto& panelKnob = rack.AddKnob (*panel, "Knob 1");
    rack.AddKnob (*panel, "Knob 2");

    EXPECT_EQ (PerformEntries (knob.BuildContextMenu (false, false)), juce::StringArray ({ "None*", "-", "Knob 1", "Knob 2" }));
    EXPECT_EQ (PerformEntries (toggle.BuildContextMenu (false, false)), juce::StringArray ({ "None*", "-", "Button 1" }));
    // With the second argument true the short menu is built, which has no perform submenu.
    EXPECT_TRUE (PerformEntries (knob.BuildContextMenu (false, true)).isEmpty());

    // Item numbers count from 10000 through the entries of the control's own kind. 10001 is
    // therefore "Knob 2", at index 2 of the panel, and not the button at index 1. 9999 is "None".
    knob.HandleContextMenuChoice (10001);
    EXPECT_EQ (rack.Undo().getUndoDescription(), "Learn Performance Control");
    EXPECT_EQ (manager.GetPerformAssignment (&knob), 2);   // the panel's third perform control
    EXPECT_EQ (panel->entries[2].currentName, "Cutoff");
    // The submenu shows the perform control's current name, so after the assignment "Knob 2" is
    // listed under the name of the knob it drives.
    EXPECT_EQ (PerformEntries (knob.BuildContextMenu (false, false)), juce::StringArray ({ "None", "-", "Knob 1", "Cutoff*" }));

    knob.HandleContextMenuChoice (9999);
    EXPECT_EQ (rack.Undo().getUndoDescription(), "Unlearn Performance Control");
    EXPECT_LT (manager.GetPerformAssignment (&knob), 0);

    // A control of the panel itself has no submenu but may lose what it drives.
    const auto onPanel = MenuTexts (panelKnob.BuildContextMenu (false, false));
    EXPECT_FALSE (onPanel.contains ("Perform Assign"));
    EXPECT_TRUE (onPanel.contains ("Unlearn Performance Assignments"));
    EXPECT_FALSE (MenuTexts (knob.BuildContextMenu (false, false)).contains ("Unlearn Performance Assignments"));
    knob.HandleContextMenuChoice (10000);
    EXPECT_EQ (manager.GetPerformAssignment (&knob), 0);
    // The panel's control and the perform control share the name "Knob 1". Item 10 on the panel's
    // side removes the mapping that the rack's knob holds on that name.
    panelKnob.HandleContextMenuChoice (10);
    EXPECT_LT (manager.GetPerformAssignment (&knob), 0);
    EXPECT_EQ (rack.Undo().getUndoDescription(), "Unlearn Performance Assignments");

    rack.cabinet.SetPerformPanelModule (nullptr);
    rack.objects.hostInterface = nullptr;
}

// An open menu holds up the call that shows it until the menu is closed. The timer does the
// closing and so keeps the test from hanging; its flag can be read as soon as the call returns.
TEST (ControlMenu, NoMenuOpensOnADisabledControlOrOneThatShowsNone)
{
    MappingRack rack;
    auto& module = rack.AddModule ("synth");
    auto& knob = rack.AddKnob (module, "Cutoff");

    // Closes any menu that opens and notes that one did.
    struct Closer : public juce::Timer
    {
        void timerCallback() override
        {
            // dismissAllActiveMenus returns true when there was a menu to close, so ticks without
            // a menu leave the flag alone.
            if (juce::PopupMenu::dismissAllActiveMenus())
                opened = true;
        }
        bool opened = false;
    } closer;
    closer.startTimer (20);

    const juce::Point<int> at (100, 100);
    // The module is disabled and not the knob: a JUCE component counts as enabled only when its
    // parents are too.
    module.setEnabled (false);
    knob.ShowContextMenu (at, false, true);
    EXPECT_FALSE (closer.opened) << "a parent is disabled";
    // The module is enabled again first, so that the next refusal can come from showsContextMenu
    // alone.
    module.setEnabled (true);
    knob.showsContextMenu = false;
    knob.ShowContextMenu (at, false, true);
    EXPECT_FALSE (closer.opened) << "the control shows no menu";

    // The same control may show one: the closer sees it and ends it.
    knob.showsContextMenu = true;
    // This is the counter-check. If the closer did not notice an open menu, the two checks before
    // it would pass for no reason.
    knob.ShowContextMenu (at, false, true);
    EXPECT_TRUE (closer.opened);
}

// The choices are sent by their item numbers, as the menu would send them: 4 learns, 5 unlearns,
// 11 unlearns all, and 100000 upwards chooses automation parameters.
TEST (ControlMenu, TheFullMenuLearnsUnlearnsAndAsksBeforeUnlearningAll)
{
    MappingRack rack;
    auto& module = rack.AddModule ("synth");
    auto& knob = rack.AddKnob (module, "Cutoff");
    auto& manager = rack.Manager();

    EXPECT_EQ (MenuTexts (knob.BuildContextMenu (false, true)), juce::StringArray ({ "Edit Value", "Return To Default Value" }));
    // The host is made with new because it is taken out of the rack further down while its list of
    // questions is still being read; it is deleted at the very end.
    auto* host = new TestHost();
    rack.objects.hostInterface = host;
    // A standalone application, as this program is, offers no automation
    // submenu; its item numbers still assign (below).
    EXPECT_EQ (MenuTexts (knob.BuildContextMenu (false, false)).joinIntoString ("|"),
               "Edit Value|Return To Default Value|-|MIDI Learn|Unlearn|-|Perform Assign|-|Unlearn All");

    // Learning from the menu makes this control the target straight away and ends by itself after
    // one learnt message, as the wait below shows.
    knob.HandleContextMenuChoice (4);
    EXPECT_TRUE (manager.IsLearnMode());
    EXPECT_EQ (manager.GetLearnTarget().controlName, "Cutoff");
    EXPECT_EQ (MenuTexts (knob.BuildContextMenu (true, false))[0], "Stop Learning");
    // The message comes in on a second thread, as from an audio callback. The join makes sure it
    // was handed over, and the end of learn mode is then waited for on this thread.
    std::thread audio ([&] { manager.HandleMidiMessage (MidiMessage::controllerEvent (1, 20, 64)); });
    audio.join();
    TestSupport::PumpUntil ([&] { return ! manager.IsLearnMode(); });
    EXPECT_EQ (manager.GetNumMappings(), 1);
    EXPECT_EQ (rack.Undo().getUndoDescription(), "MIDI Learn");

    // A press on a control while learning picks it as the target.
    manager.SetLearnMode (true);
    juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, left, 0.0f, 0.0f,
                                  0.0f, 0.0f, 0.0f, &knob, &knob, juce::Time::getCurrentTime(), { 5.0f, 5.0f },
                                  juce::Time::getCurrentTime(), 1, false);
    auto& other = rack.AddKnob (module, "Resonance");
    // The press was built for the first knob but is given to the second, and the second becomes
    // the target: the control whose TakeLearnClick is called counts, not the one the event names.
    EXPECT_TRUE (other.TakeLearnClick (press.withNewPosition (juce::Point<float> (5.0f, 5.0f))));
    EXPECT_EQ (manager.GetLearnTarget().controlName, "Resonance");
    manager.SetLearnMode (false);

    // Automation from the submenu's numbering.
    knob.HandleContextMenuChoice (100000 + 5);
    EXPECT_EQ (manager.FindAutomationParameter (&knob), 4);
    // Choosing a parameter opened the naming dialog. Nobody answers it here, so its window is
    // deleted by hand.
    DeleteSafeDialog (manager.GetDialog().window);

    knob.HandleContextMenuChoice (5);
    EXPECT_EQ (rack.Undo().getUndoDescription(), "Unlearn MIDI");
    // "Unlearn" takes the MIDI mapping and leaves the automation parameter, which has its own
    // "None" entry.
    EXPECT_EQ (manager.FindAutomationParameter (&knob), 4);
    knob.HandleContextMenuChoice (11);
    ASSERT_EQ (host->asked.size(), 1);
    EXPECT_EQ (host->asked[0], "unlearnall|Are You Sure?|All controls will be unlearned.  (You can always undo if you change your mind.)");
    // Where no main component is named (the designer, the test client) the
    // entry asks nothing.
    rack.objects.hostInterface = nullptr;
    knob.HandleContextMenuChoice (11);
    EXPECT_EQ (host->asked.size(), 1);
    delete host;
}
}

// Presses that a learn takes move no value control: a double click sets no
// knob or slider to its default, and a switch does not step on the release.
// Outside the learn the same double click moves each of them.
TEST (ControlMenu, PressesThatALearnTakesMoveNoValueControl)
{
    MappingRack rack;
    auto& module = rack.AddModule ("synth");
    auto& manager = rack.Manager();
    auto& knob = rack.AddKnob (module, "Cutoff");
    auto& slider = rack.Adopt (module, new OmbrixSlider (&rack.objects, true), "Level");
    slider.SetSliderRange (0.0, 1.0, 0.25, 0.0);
    auto& selector = rack.Adopt (module, new OmbrixSwitch (&rack.objects), "Mode");
    // Three states are the positions 0, 1 and 2, so the range and its step of 1 have to match
    // numStates.
    selector.numStates = 3;
    selector.setRange (0.0, 2.0, 1.0);

    auto doubleClick = [] (juce::Slider& c)
    {
        const auto now = juce::Time::getCurrentTime();
        // The first round is a plain click and the second carries a click count of 2 and the
        // double-click call. Both end with a release, because the switch steps on the release.
        for (int clicks = 1; clicks <= 2; ++clicks)
        {
            const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), { 20.0f, 20.0f },
                                      juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f,
                                      0.0f, 0.0f, &c, &c, now, { 20.0f, 20.0f }, now, clicks, false);
            c.mouseDown (e);
            if (clicks == 2)
                c.mouseDoubleClick (e);
            c.mouseUp (e);
        }
    };

    const struct { OmbrixValueSlider* control; double before; } cases[] = {
        { &knob, 0.75 }, { &slider, 0.75 }, { &selector, 0.0 } };
    for (const auto& c : cases)
    {
        c.control->setValue (c.before, juce::dontSendNotification);
        doubleClick (*c.control);
        // This comes first as the counter-check: a gesture that moved nothing here would make the
        // comparison inside the learn meaningless.
        ASSERT_NE (c.control->getValue(), c.before) << c.control->name << " moves outside a learn";

        // The gesture has just moved the control, so the starting value is set again, without
        // telling listeners.
        c.control->setValue (c.before, juce::dontSendNotification);
        manager.SetLearnMode (true);
        doubleClick (*c.control);
        // The press is not lost while learning: it picks the control as the target instead of
        // moving it.
        EXPECT_EQ (manager.GetLearnTarget().controlName, c.control->name);
        EXPECT_EQ (c.control->getValue(), c.before) << c.control->name << " moved by a learn press";
        // Learn mode is switched off again because the next control's first double click has to
        // happen outside a learn.
        manager.SetLearnMode (false);
    }
}

// The min/max cell centres its knob below a 5-pixel top; the knob's menu names
// its two items as the translation gives them, and "Edit Value" opens the
// rack's value editor on the knob.
TEST (MappingTableKnobs, CellLayoutMenuTextsAndTheValueEditor)
{
    MappingRack rack;
    ControlKnobContainer cell (&rack.objects);
    EXPECT_EQ (cell.knob.getBounds().getWidth(), 33);
    // setSize lays the cell out at once. The halves are taken in whole numbers, 40 - 15 = 25, so
    // the knob's left edge is at 25 and its size changes from 33 to 31.
    cell.setSize (80, 40);
    EXPECT_EQ (cell.knob.getBounds(), juce::Rectangle<int> (80 / 2 - 31 / 2, 5, 31, 31));
    EXPECT_EQ (cell.knob.getMinimum(), 0.0);
    EXPECT_EQ (cell.knob.getMaximum(), 1.0);
    // An interval of 0 means that the slider does not snap to steps.
    EXPECT_EQ (cell.knob.getInterval(), 0.0);

    cell.knob.SetName ("max");
    // With the name hidden the text is the bare percentage, 0.125 * 100 with one decimal, and no
    // "max: " stands before it.
    cell.knob.showsName = false;
    cell.knob.setValue (0.125, juce::dontSendNotification);
    EXPECT_EQ (cell.knob.GetValueText(), "12.5%");

    auto menu = cell.knob.BuildMenu();
    juce::PopupMenu::MenuItemIterator items (menu);
    juce::StringArray shown;
    while (items.next())
        shown.add (juce::String (items.getItem().itemID) + " " + items.getItem().text);
    EXPECT_EQ (shown.joinIntoString ("|"), "1 Edit Value|2 Return To Default Value");

    cell.knob.HandleMenuChoice (1);
    auto* tips = rack.cabinet.GetToolTipManager();
    ASSERT_NE (tips, nullptr);
    auto* bubble = tips->FindToolTip (&cell.knob);
    ASSERT_NE (bubble, nullptr);
    EXPECT_TRUE (bubble->IsEditing());
    // The bubble belongs to a knob inside the cell, and the cell is destroyed before the rack.
    // Deleting the bubbles now keeps one from outliving its knob.
    tips->DeleteAll();
}

// A min or max knob of the mapping table opens its menu on a right click,
// and not at the end of a right-button drag.
TEST (MappingTable, AMinMaxKnobsMenuComesOnARightClickNotAfterADrag)
{
    MappingRack rack;
    ControllerMinMaxKnob knob (&rack.objects);
    knob.setBounds (0, 0, 33, 33);
    struct Closer : public juce::Timer
    {
        // The call stands before the "or" so that it runs on every tick. The other way round, a
        // flag already set would skip it and a second menu would stay open.
        void timerCallback() override { opened = juce::PopupMenu::dismissAllActiveMenus() || opened; }
        bool opened = false;
    } closer;
    closer.startTimer (20);
    auto release = [&] (bool dragged)
    {
        // The flag is cleared before each release, so the result tells about this release alone.
        closer.opened = false;
        const auto now = juce::Time::getCurrentTime();
        // For a drag the event is marked as dragged and its press lies 20 pixels below the
        // release; for a click both are at the same point.
        knob.mouseUp (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 10.0f, 10.0f },
                                        juce::ModifierKeys::rightButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &knob, &knob,
                                        now, { 10.0f, dragged ? 30.0f : 10.0f }, now, 1, dragged));
        return closer.opened;
    };
    EXPECT_FALSE (release (true));
    // The plain click comes second and also proves that the closer sees a menu, without which the
    // first result would mean little.
    EXPECT_TRUE (release (false));
}
