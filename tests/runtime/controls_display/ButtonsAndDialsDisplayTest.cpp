#include "runtime/controls_display/ControlsDisplaySupport.h"
#include "runtime/controls/panel/OmbrixKnob.h"
#include "runtime/controls/panel/OmbrixSlider.h"
#include "runtime/controls/panel/OmbrixButton.h"
#include "runtime/controls/panel/OmbrixToggle.h"
#include "runtime/controls/panel/OmbrixSwitch.h"
#include "runtime/controls/SkinFixtures.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <functional>

using ControlsDisplaySupport::Panel;

namespace
{
struct ControlsDisplay : public ::testing::Test
{
    void SetUp() override
    {
        juce::String failure;
        ASSERT_TRUE (panel.LoadModule ("buttonsdials/ControlsModule", failure)) << failure;
    }

    juce::String Events() { return panel.CallString ("TakeEvents"); }

    // One pointer gesture on each kind of value control: a press, the drags
    // of the path, a release. The knob and the slider follow a drag.
    struct Gesture
    {
        const char* name;
        juce::Component* control;
        std::function<double()> value;
        std::vector<juce::Point<int>> path;
        bool followsDrags;
    };
    std::vector<Gesture> ValueGestures()
    {
        auto* knob = panel.Find<OmbrixKnob> ("knob");
        auto* slider = panel.Find<OmbrixSlider> ("slider");
        auto* sweep = panel.Find<OmbrixButton> ("sweep");
        auto* power = panel.Find<OmbrixToggle> ("power");
        if (knob == nullptr || slider == nullptr || sweep == nullptr || power == nullptr)
            return {};
        return {
            { "knob", knob, [knob] { return knob->GetValue(); }, { { 30, 40 }, { 30, 15 }, { 30, -10 } }, true },
            { "slider", slider, [slider] { return slider->GetValue(); }, { { 10, 98 }, { 10, 50 }, { 10, 2 } }, true },
            { "sweep", sweep, [sweep] { return sweep->GetValue(); }, { { 10, 10 }, { 60, 10 }, { 160, 12 } }, false },
            { "power", power, [power] { return power->getToggleState() ? 1.0 : 0.0; }, { { 5, 5 } }, false },
        };
    }

    // Runs the gesture with one of the rack's switches raised, lowering it
    // after the release; answers the value after the press and after the
    // drags.
    std::pair<double, double> RunRaised (const Gesture& g, bool& rackSwitch)
    {
        rackSwitch = true;
        panel.Press (*g.control, g.path.front());
        const double pressed = g.value();
        for (size_t i = 1; i < g.path.size(); ++i)
            panel.Drag (*g.control, g.path[i]);
        const double dragged = g.value();
        panel.Release (*g.control, g.path.back());
        rackSwitch = false;
        return { pressed, dragged };
    }

    Panel panel;
};
}

TEST_F (ControlsDisplay, KnobDragsSendValuesAndLeaveOneUndoStep)
{
    auto* knob = panel.Find<OmbrixKnob> ("knob");
    ASSERT_NE (knob, nullptr);
    EXPECT_EQ (knob->getValue(), 5.0);
    EXPECT_TRUE (knob->hasDefaultValue);
    EXPECT_EQ (knob->getParentComponent(), panel.module.get());
    auto& undo = panel.cabinet.GetUndoManager();

    // 250 pixels span the range 0..10, so 25 pixels up are one step.
    panel.Press (*knob, { 30, 40 });
    panel.Drag (*knob, { 30, 15 });
    panel.Drag (*knob, { 30, -10 });
    // Java cannot move the knob under the user's hand.
    panel.CallWithDouble ("KnobFromJava", 2.0);
    panel.Release (*knob, { 30, -10 });
    EXPECT_EQ (knob->getValue(), 7.0);
    EXPECT_EQ (Events(), "knob 6.0;knob 7.0;");
    EXPECT_EQ (undo.getUndoDescription(), "Set Cutoff");

    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (knob->getValue(), 5.0);
    EXPECT_EQ (Events(), "knob 5.0;");
    ASSERT_TRUE (undo.redo());
    EXPECT_EQ (knob->getValue(), 7.0);
    EXPECT_EQ (Events(), "knob 7.0;");

    // A double click returns to the default value as one step.
    panel.DoubleClick (*knob, { 30, 30 });
    EXPECT_EQ (knob->getValue(), 5.0);
    EXPECT_EQ (Events(), "knob 5.0;");
    EXPECT_EQ (undo.getUndoDescription(), "Set Cutoff");
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (knob->getValue(), 7.0);
    Events();

    // A press that ends where it started records nothing; the wheel does nothing.
    const int steps = undo.getNumActionsInCurrentTransaction();
    panel.Click (*knob, { 30, 30 });
    panel.Wheel (*knob, { 30, 30 }, 0.5f);
    EXPECT_EQ (knob->getValue(), 7.0);
    EXPECT_EQ (Events(), "");
    EXPECT_LE (undo.getNumActionsInCurrentTransaction(), steps);
}

TEST_F (ControlsDisplay, SliderSnapsWhatItSendsAndIgnoresTheWheel)
{
    auto* slider = panel.Find<OmbrixSlider> ("slider");
    ASSERT_NE (slider, nullptr);
    EXPECT_TRUE (slider->isVertical());
    EXPECT_EQ (slider->getValue(), 0.5);
    EXPECT_EQ (slider->storedInterval, 0.25);
    auto& undo = panel.cabinet.GetUndoManager();

    // The press snaps to the pointer; the handle follows the drag.
    panel.Press (*slider, { 10, 98 });
    panel.Drag (*slider, { 10, 50 });
    panel.Drag (*slider, { 10, 2 });
    panel.Release (*slider, { 10, 2 });
    EXPECT_EQ (slider->getValue(), 1.0);
    EXPECT_EQ (Events(), "slider 0.0;slider 0.5;slider 1.0;");
    EXPECT_EQ (undo.getUndoDescription(), "Set Level");
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (slider->getValue(), 0.5);
    EXPECT_EQ (Events(), "slider 0.5;");

    panel.Wheel (*slider, { 10, 50 }, -0.5f);
    EXPECT_EQ (slider->getValue(), 0.5);
    EXPECT_EQ (Events(), "");

    // In the relative drag mode a press leaves the handle where it is.
    panel.CallWithInt ("SliderRelativeDrag", 1);
    panel.Click (*slider, { 10, 98 });
    EXPECT_EQ (slider->getValue(), 0.5);
    EXPECT_EQ (Events(), "");

    // A value between the steps shows and reaches Java snapped.
    slider->SetValue (0.3, true, true);
    EXPECT_EQ (slider->getValue(), 0.25);
    EXPECT_EQ (Events(), "slider 0.25;");
}

TEST_F (ControlsDisplay, SwitchStepsThroughItsSkinStatesAndTurnsAtTheEnds)
{
    auto* selector = panel.Find<OmbrixSwitch> ("switch");
    ASSERT_NE (selector, nullptr);
    auto& undo = panel.cabinet.GetUndoManager();

    // Without a skin there are no states and clicks do nothing.
    panel.Click (*selector, { 10, 20 });
    EXPECT_EQ (Events(), "");
    EXPECT_EQ (selector->GetNumStates(), 0);

    SkinFixtures::Folder folder;
    juce::String sections;
    for (int i = 0; i < 3; ++i)
    {
        folder.WritePng ("state" + juce::String (i) + ".png", juce::Colour (0xff102030 + 0x30 * (juce::uint32) i), 20, 40);
        sections << "<state" << i << "><normal ID=\"" << SkinFixtures::Id (0xb0 + i)
                 << "\" Type=\"image\" Data=\"state" << i << ".png\"/></state" << i << ">";
    }
    auto skinFile = folder.WriteText ("switch.skin", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skin ID=\""
                                      + SkinFixtures::Id (0x5222) + "\" Name=\"Three\" type=\"SWITCH\"><Sections>"
                                      + sections + "</Sections></skin>");
    Skin skin;
    ASSERT_TRUE (skin.LoadFromFile (skinFile.getFullPathName()));
    selector->ApplySkin (skin);
    EXPECT_EQ (selector->GetNumStates(), 3);
    EXPECT_EQ (selector->getMaximum(), 2.0);
    EXPECT_FALSE (selector->isVertical());

    for (int i = 0; i < 5; ++i)
        panel.Click (*selector, { 10, 20 });
    EXPECT_EQ (Events(), "switch 1.0;switch 2.0;switch 1.0;switch 0.0;switch 1.0;");
    EXPECT_EQ (undo.getUndoDescription(), "Set switch");

    // One undo takes the whole click back.
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (selector->getValue(), 0.0);
    EXPECT_TRUE (Events().removeCharacters ("switch 0.;").isEmpty());

    // 40 pixels drag across the whole range; a drag steps nothing on release.
    panel.Call ("SwitchSensitivityOne");
    panel.Press (*selector, { 5, 20 });
    panel.Drag (*selector, { 15, 20 });
    panel.Drag (*selector, { 25, 20 });
    panel.Release (*selector, { 25, 20 });
    EXPECT_EQ (selector->getValue(), 1.0);
    EXPECT_EQ (Events(), "switch 1.0;");
    EXPECT_EQ (undo.getUndoDescription(), "Set Mode");

    panel.Wheel (*selector, { 10, 20 }, 0.5f);
    EXPECT_EQ (selector->getValue(), 1.0);
    EXPECT_EQ (Events(), "");

    // A drag of a pixel or two is a drag all the same: its release steps nothing.
    for (int distance : { 1, 3 })
    {
        panel.Press (*selector, { 10, 20 });
        panel.Drag (*selector, { 10 + distance, 20 });
        panel.Release (*selector, { 10 + distance, 20 });
        EXPECT_EQ (selector->getValue(), 1.0) << distance;
        EXPECT_EQ (Events(), "") << distance;
    }
    panel.Click (*selector, { 10, 20 });
    EXPECT_NE (selector->getValue(), 1.0) << "a click without a drag still steps";
}

TEST_F (ControlsDisplay, HeldRepeatButtonPulsesAndAlwaysEndsWithARelease)
{
    // The framework asks the windowing system where the pointer is before
    // each repeat, and a pointer moved by another test program would end the
    // press: the test runs only where it runs alone (see tests/CMakeLists.txt).
    if (juce::SystemStats::getEnvironmentVariable ("TRELLANE_POINTER_TEST", {}).isEmpty())
        GTEST_SKIP() << "set TRELLANE_POINTER_TEST=1 where no other program moves the pointer";

    auto* button = panel.Find<OmbrixButton> ("repeat");
    ASSERT_NE (button, nullptr);

    auto values = [] (const juce::String& events)
    {
        std::vector<std::pair<double, int>> parsed;
        for (auto& entry : juce::StringArray::fromTokens (events, ";", ""))
            if (entry.startsWith ("repeat "))
                parsed.push_back ({ entry.fromFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (" ", false, false).getDoubleValue(),
                                    entry.fromLastOccurrenceOf ("@", false, false).getIntValue() });
        return parsed;
    };

    // The real pointer rests over the button.
    panel.PlacePointer (*button, { 10, 10 });

    // A short click: the press and the release, nothing else.
    panel.Call ("Mark");
    panel.Press (*button, { 10, 10 });
    Panel::Pump (100);
    panel.Release (*button, { 10, 10 });
    Panel::Pump (700);
    auto shortClick = values (Events());
    ASSERT_EQ (shortClick.size(), 2u);
    EXPECT_EQ (shortClick[0].first, 1.0);
    EXPECT_EQ (shortClick[1].first, 0.0);

    // Held for a second: silent first tick at 500 ms, then a release-and-press
    // pulse every 150 ms, and the release still reports 0.0.
    panel.Call ("Mark");
    panel.Press (*button, { 10, 10 });
    Panel::Pump (1000);
    EXPECT_EQ (button->GetValue(), 1.0);
    panel.Release (*button, { 10, 10 });
    auto held = values (Events());
    ASSERT_GE (held.size(), 4u);
    EXPECT_EQ (held.front().first, 1.0);
    EXPECT_LT (held.front().second, 300);
    EXPECT_EQ (held.back().first, 0.0);
    const size_t pulses = (held.size() - 2) / 2;
    EXPECT_EQ (held.size(), 2 + 2 * pulses);
    EXPECT_GE (pulses, 2u);
    EXPECT_LE (pulses, 3u);
    for (size_t i = 0; i < pulses; ++i)
    {
        EXPECT_EQ (held[1 + 2 * i].first, 0.0);
        EXPECT_EQ (held[2 + 2 * i].first, 1.0);
        EXPECT_GE (held[1 + 2 * i].second, 600 + 150 * (int) i);
    }
    EXPECT_FALSE (button->pressed);
    EXPECT_EQ (button->GetValue(), 0.0);
    panel.ParkPointer();
}

TEST_F (ControlsDisplay, DragModeSweepTellsTheButtonsItEntersAndLeaves)
{
    auto* source = panel.Find<OmbrixButton> ("sweep");
    ASSERT_NE (source, nullptr);
    ASSERT_NE (panel.Find<OmbrixToggle> ("radioB"), nullptr);
    EXPECT_FALSE (panel.Find<OmbrixToggle> ("radioB")->dragMode);
    Events();

    panel.Press (*source, { 10, 10 });
    EXPECT_EQ (Events().upToFirstOccurrenceOf (" @", false, false), "sweep 1.0");
    panel.Drag (*source, { 30, 10 });
    panel.Drag (*source, { 60, 10 });
    panel.Drag (*source, { 160, 12 });
    panel.Drag (*source, { 20, 10 });
    panel.Release (*source, { 20, 10 });
    auto events = Events().replace (" @", "|");
    juce::String withoutTimes;
    for (auto& entry : juce::StringArray::fromTokens (events, ";", ""))
        if (entry.isNotEmpty())
            withoutTimes << entry.upToFirstOccurrenceOf ("|", false, false) << ";";
    EXPECT_EQ (withoutTimes, "sweep2 on<sweep;power on<sweep;sweep2 off<sweep;power off<sweep;sweep 0.0;sweep dragEnd;");
}

// A right click sends Java no value; let go where it was pressed, it opens
// the control menu.
TEST_F (ControlsDisplay, ARightClickOnAButtonOrASwitchOpensItsMenuAndChangesNothing)
{
    auto* button = panel.Find<OmbrixButton> ("sweep");
    ASSERT_NE (button, nullptr);
    Events();

    // The menu runs its own loop inside the release: it is closed from there
    // as soon as it is open.
    struct MenuCloser : juce::Timer
    {
        MenuCloser() { startTimer (20); }
        ~MenuCloser() override { stopTimer(); }
        void timerCallback() override
        {
            if (juce::PopupMenu::dismissAllActiveMenus())
            {
                seen = true;
                stopTimer();
            }
        }
        bool seen = false;
    } closer;
    panel.Press (*button, { 10, 10 }, true);
    panel.Release (*button, { 10, 10 });
    EXPECT_TRUE (closer.seen);
    EXPECT_EQ (button->GetValue(), 0.0);
    EXPECT_FALSE (Events().contains ("sweep 1.0"));

    // The switch opens its menu too, and does not step.
    SkinFixtures::Folder folder;
    folder.WritePng ("s.png", juce::Colours::red, 20, 40);
    folder.WriteText ("two.skin", "<skin ID=\"" + SkinFixtures::Id (0x5430) + "\" Name=\"Two\" type=\"SWITCH\"><Sections>"
                                  "<state0><normal ID=\"" + SkinFixtures::Id (0xdb) + "\" Type=\"image\" Data=\"s.png\"/></state0>"
                                  "<state1><normal ID=\"" + SkinFixtures::Id (0xdc) + "\" Type=\"image\" Data=\"s.png\"/></state1>"
                                  "</Sections></skin>");
    Skin two;
    ASSERT_TRUE (two.LoadFromFile ("two.skin"));
    auto* selector = panel.Find<OmbrixSwitch> ("switch");
    ASSERT_NE (selector, nullptr);
    selector->ApplySkin (two);
    ASSERT_EQ (selector->GetNumStates(), 2);
    const double before = selector->getValue();
    Events();
    MenuCloser switchMenu;
    panel.Press (*selector, { 10, 20 }, true);
    panel.Release (*selector, { 10, 20 });
    EXPECT_TRUE (switchMenu.seen);
    EXPECT_EQ (selector->getValue(), before);
    EXPECT_EQ (Events(), "");
}

TEST_F (ControlsDisplay, TogglesFlipOnThePressAndRadioGroupsKeepOneOn)
{
    auto* power = panel.Find<OmbrixToggle> ("power");
    auto* radioA = panel.Find<OmbrixToggle> ("radioA");
    auto* radioB = panel.Find<OmbrixToggle> ("radioB");
    auto* radioC = panel.Find<OmbrixToggle> ("radioC");
    ASSERT_TRUE (power != nullptr && radioA != nullptr && radioB != nullptr && radioC != nullptr);
    auto& undo = panel.cabinet.GetUndoManager();

    // Created on: on, but the value waits for the first change.
    EXPECT_TRUE (radioA->getToggleState());
    EXPECT_EQ (radioA->GetValue(), 0.0);
    EXPECT_EQ (radioA->defaultValue, 1.0);

    panel.Press (*power, { 5, 5 });
    EXPECT_TRUE (power->getToggleState());
    EXPECT_EQ (Events(), "");
    panel.Release (*power, { 5, 5 });
    EXPECT_EQ (Events(), "power 1.0;");
    EXPECT_EQ (undo.getUndoDescription(), "Push power");
    ASSERT_TRUE (undo.undo());
    EXPECT_FALSE (power->getToggleState());
    EXPECT_EQ (Events(), "power 0.0;");

    // The pressed member goes on at the press and the group's other member off.
    panel.Press (*radioB, { 5, 5 });
    EXPECT_EQ (Events(), "radioB 1.0;radioA 0.0;");
    panel.Release (*radioB, { 5, 5 });
    EXPECT_EQ (Events(), "");
    EXPECT_FALSE (radioA->getToggleState());
    EXPECT_TRUE (radioB->getToggleState());
    EXPECT_EQ (undo.getUndoDescription(), "Push radioB");
    EXPECT_EQ (undo.getNumActionsInCurrentTransaction(), 2);

    // Pressing the member that is on keeps it on.
    panel.Click (*radioB, { 5, 5 });
    EXPECT_TRUE (radioB->getToggleState());
    EXPECT_EQ (Events(), "radioB 1.0;");

    // A radio member is switched off only by another one switching on.
    radioC->SetValue (0.0, true, true);
    EXPECT_EQ (Events(), "");
    radioC->SetValue (0.7, true, true);
    EXPECT_TRUE (radioC->getToggleState());
    EXPECT_FALSE (radioB->getToggleState());
    EXPECT_EQ (Events(), "radioB 0.0;radioC 1.0;");

    // The state is saved as a boolean named after the toggle and restored
    // without a click.
    juce::ValueTree state ("state");
    radioC->SaveState (state);
    power->SaveState (state);
    EXPECT_TRUE (state.getProperty ("radioC").isBool());
    state.setProperty ("power", true, nullptr);
    const int transactions = undo.getNumActionsInCurrentTransaction();
    power->RestoreState (state);
    EXPECT_TRUE (power->getToggleState());
    EXPECT_EQ (Events(), "power 1.0;");
    EXPECT_EQ (undo.getNumActionsInCurrentTransaction(), transactions);
}

TEST_F (ControlsDisplay, SettersFromJavaThreadsArePostedAndRadioSiblingsStayQuiet)
{
    auto* sweep3 = panel.Find<OmbrixButton> ("sweep3");
    auto* knob = panel.Find<OmbrixKnob> ("knob");
    auto* slider = panel.Find<OmbrixSlider> ("slider");
    auto* radioA = panel.Find<OmbrixToggle> ("radioA");
    auto* radioC = panel.Find<OmbrixToggle> ("radioC");
    ASSERT_TRUE (sweep3 != nullptr && knob != nullptr && slider != nullptr && radioA != nullptr && radioC != nullptr);
    auto& undo = panel.cabinet.GetUndoManager();
    undo.beginNewTransaction ("before");
    const int stepsBefore = undo.getNumActionsInCurrentTransaction();

    // No module with the ID: nothing is created.
    panel.Call ("CreateOrphan");
    EXPECT_EQ (panel.CallString ("Orphan"), "0");

    EXPECT_EQ (panel.CallString ("FromThread"), "0");
    EXPECT_EQ (sweep3->overlayText, "");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return radioC->getToggleState() && sweep3->overlayText == "Go"; }));
    EXPECT_TRUE (sweep3->overlayShown);
    EXPECT_EQ (sweep3->overlayJustification, juce::Justification::topLeft);
    EXPECT_EQ (knob->getMouseDragSensitivity(), 25);
    EXPECT_EQ (knob->ringValue, 3.0);
    EXPECT_EQ (slider->minimumBlankPixels, 0);
    EXPECT_EQ (slider->maximumBlankPixels, 6);

    // The member Java switched on records its step; the one switched off
    // by it records none, and Java hears only of the switch-off.
    EXPECT_FALSE (radioA->getToggleState());
    EXPECT_EQ (undo.getNumActionsInCurrentTransaction(), stepsBefore + 1);
    EXPECT_EQ (Events(), "radioA 0.0;");
    // No member is left marked to swallow a later step of the user's.
    for (auto* member : { radioA, panel.Find<OmbrixToggle> ("radioB"), radioC })
        EXPECT_FALSE (member->skipNextUndo);

    // From the message thread the member switched off is quiet as well.
    radioA->SetValueThreadSafe (1.0, true, false, true);
    EXPECT_TRUE (radioA->getToggleState());
    EXPECT_FALSE (radioC->getToggleState());
    EXPECT_FALSE (radioC->skipNextUndo);
    EXPECT_EQ (undo.getNumActionsInCurrentTransaction(), stepsBefore + 2);
    EXPECT_EQ (Events(), "radioC 0.0;");
}

TEST_F (ControlsDisplay, OverlayNativesFindImagesByNameAndKind)
{
    auto* button = panel.Find<OmbrixButton> ("sweep3");
    auto* toggle = panel.Find<OmbrixToggle> ("power");
    ASSERT_TRUE (button != nullptr && toggle != nullptr);

    auto png = [] (juce::Colour colour)
    {
        juce::Image image (juce::Image::ARGB, 12, 8, true);
        juce::Graphics (image).fillAll (colour);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    };
    const juce::Uuid star (SkinFixtures::Id (0x7001)), picture (SkinFixtures::Id (0x7002));
    auto* store = ResourceManager::GetInstance();
    auto starResource = store->AddResource (star, ResourceKindImageFile, png (juce::Colours::yellow));
    auto pictureResource = store->AddResource (picture, ResourceKindImageFile, png (juce::Colours::cyan));
    panel.module->AddResourceLookup ("Star", "overlay", star);
    panel.module->AddResourceLookup ("Pic", "image", picture);

    panel.Call ("Overlays");

    EXPECT_EQ (button->overlayImageIDs[0], star);
    EXPECT_TRUE (button->overlayImages[0].HasNormal());
    EXPECT_EQ (button->overlayImages[0].GetNormalBounds(), juce::Rectangle<int> (0, 0, 12, 8));
    EXPECT_TRUE (button->overlayImageIDs[2].isNull());   // cleared by a name that finds nothing
    EXPECT_FALSE (button->overlayImages[2].HasNormal());
    EXPECT_TRUE (button->hasOverlayImage);
    EXPECT_EQ (button->overlayTextColours[0], 0xff010203u);
    EXPECT_EQ (button->overlayTextColours[1], 0xffff0000u);
    EXPECT_FALSE (button->overlayAreaSet);
    EXPECT_FALSE (button->overlayShown);                 // the button's own setters leave it off

    // Toggled overlays look among overlays only; the button's natives also
    // among images, and work on a toggle.
    EXPECT_TRUE (toggle->toggledOverlayImageIDs[0].isNull());
    EXPECT_EQ (toggle->toggledOverlayImageIDs[1], star);
    EXPECT_TRUE (toggle->overlayShown);
    EXPECT_EQ (toggle->overlayImageIDs[0], picture);
    EXPECT_EQ (toggle->toggledOverlayTextColours[2], 0xff00ff00u);

    juce::Array<OmbResource*> used;
    toggle->CollectResources (used);
    EXPECT_TRUE (used.contains (starResource.get()));
    EXPECT_TRUE (used.contains (pictureResource.get()));
}

// While a module's file dialog is open the controls still move under the
// pointer, but nothing of it reaches Java; the values are Java's again once
// the dialog has closed. While the rack locks its controls, drags do nothing.
TEST_F (ControlsDisplay, WhileAModuleDialogIsOpenOrTheRackLocksControlsJavaHearsNothing)
{
    const auto gestures = ValueGestures();
    ASSERT_EQ (gestures.size(), 4u);
    auto* knob = panel.Find<OmbrixKnob> ("knob");
    auto* sweep = panel.Find<OmbrixButton> ("sweep");
    auto* power = panel.Find<OmbrixToggle> ("power");
    auto* radioA = panel.Find<OmbrixToggle> ("radioA");
    auto* radioC = panel.Find<OmbrixToggle> ("radioC");
    ASSERT_TRUE (radioA != nullptr && radioC != nullptr);
    ASSERT_TRUE (radioA->getToggleState());
    Events();

    // The radio member that goes off when another is pressed is not heard of
    // either.
    auto withRadio = gestures;
    withRadio.push_back ({ "radioC", radioC, [radioC] { return radioC->getToggleState() ? 1.0 : 0.0; }, { { 5, 5 } }, false });
    for (const auto& g : withRadio)
    {
        const double before = g.value();
        const double during = RunRaised (g, panel.cabinet.nativeDialogOpen).second;
        EXPECT_EQ (Events(), "") << g.name;
        if (g.control == sweep)
            EXPECT_EQ (during, 1.0) << "the button is down under the pointer";
        else
            EXPECT_NE (g.value(), before) << g.name << " still moves";
    }
    EXPECT_FALSE (radioA->getToggleState());

    // A restored state sets the toggle all the same, with the dialog open or
    // the rack's controls locked, and Java hears of it in neither case.
    for (bool* rackSwitch : { &panel.cabinet.nativeDialogOpen, &panel.cabinet.controlsLocked })
    {
        juce::ValueTree state ("state");
        state.setProperty ("power", ! power->getToggleState(), nullptr);
        const bool restored = ! power->getToggleState();
        const juce::ScopedValueSetter<bool> raised (*rackSwitch, true);
        power->RestoreState (state);
        EXPECT_EQ (power->getToggleState(), restored);
        EXPECT_EQ (Events(), "");
    }

    // A dialog that opens during a press ends it: the drag clears the pressed
    // flag, and the release after the dialog has closed sends nothing.
    panel.Press (*sweep, { 10, 10 });
    EXPECT_EQ (Events().upToFirstOccurrenceOf (" @", false, false), "sweep 1.0");
    EXPECT_TRUE (sweep->pressed);
    panel.cabinet.nativeDialogOpen = true;
    panel.Drag (*sweep, { 60, 10 });
    EXPECT_FALSE (sweep->pressed);
    panel.cabinet.nativeDialogOpen = false;
    panel.Release (*sweep, { 60, 10 });
    EXPECT_EQ (Events(), "");

    // With the dialog closed the same knob gesture is heard again.
    panel.Press (*knob, { 30, 40 });
    panel.Drag (*knob, { 30, 15 });
    panel.Release (*knob, { 30, 15 });
    EXPECT_TRUE (Events().startsWith ("knob "));

    // With the rack's controls locked a drag moves no knob or slider and no
    // value change of any control reaches Java, the radio member that a press
    // switches off included; unlocked, they are heard.
    auto* radioB = panel.Find<OmbrixToggle> ("radioB");
    ASSERT_TRUE (radioB != nullptr && radioC->getToggleState() && ! radioB->getToggleState());
    auto lockedGestures = gestures;
    lockedGestures.push_back ({ "radioB", radioB, [radioB] { return radioB->getToggleState() ? 1.0 : 0.0; }, { { 5, 5 } }, false });
    for (const auto& g : lockedGestures)
    {
        const auto [pressed, dragged] = RunRaised (g, panel.cabinet.controlsLocked);
        if (g.followsDrags)
            EXPECT_EQ (dragged, pressed) << g.name << " moved under a drag";
        EXPECT_EQ (Events(), "") << g.name;
    }
    EXPECT_FALSE (radioC->getToggleState()) << "the press still switches the other member off";
    panel.Press (*sweep, { 10, 10 });
    panel.Release (*sweep, { 10, 10 });
    EXPECT_TRUE (Events().startsWith ("sweep 1.0"));
}
