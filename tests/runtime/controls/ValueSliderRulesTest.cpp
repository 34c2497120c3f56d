#include "runtime/controls/panel/OmbrixKnob.h"
#include "runtime/controls/panel/OmbrixSlider.h"
#include "runtime/controls/panel/OmbrixSwitch.h"
#include "runtime/controls/ControlTestSupport.h"
#include "runtime/controls/base/ValueControlSupport.h"
#include <gtest/gtest.h>

// The knob, the slider and the switch share their value and mouse handling;
// these check that each still keeps the rules that set it apart.

namespace
{
juce::MouseEvent MouseAt (juce::Component& c)
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, {},
                             0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(),
                             { 5.0f, 5.0f }, juce::Time::getCurrentTime(), 2, false);
}

// One control of each kind on the range 0..3 at 0, the knob and the switch
// on whole numbers, the slider continuous; each returns to 0 on a double
// click where it has that rule.
struct Controls
{
    Controls()
    {
        knob.SetKnobRange (0.0, 3.0, 0.0, false, 4);
        slider.SetSliderRange (0.0, 3.0, 0.0, 0.0);
        selector.setRange (0.0, 3.0, 1.0);
        selector.SetInitialState (0);
    }

    OmbrixKnob knob { nullptr };
    OmbrixSlider slider { nullptr, true };
    OmbrixSwitch selector { nullptr };
};
}

TEST (ValueSliderRules, SettersKeepEachControlsGridAndItsDisabledAndHeldRules)
{
    Controls controls;
    struct Case { const char* control; OmbrixValueSlider& c; double afterSet, afterProportion, disabledProportion; };
    const Case cases[] = {
        // SetValue (1.6), SetNormalizedValue (0.6), then disabled SetNormalizedValue (1.0).
        { "knob", controls.knob, 2.0, 2.0, 3.0 },           // the grid rounds; disabled still follows
        { "slider", controls.slider, 1.6, 1.8, 1.8 },       // no grid of its own; disabled ignores it
        { "switch", controls.selector, 1.0, 1.0, 1.0 } };   // whole states, truncated; disabled ignores it

    for (const auto& t : cases)
    {
        SCOPED_TRACE (t.control);
        t.c.SetValue (1.6, true, false);
        EXPECT_DOUBLE_EQ (t.c.getValue(), t.afterSet);
        t.c.SetNormalizedValue (0.6, true, false, true);
        EXPECT_DOUBLE_EQ (t.c.getValue(), t.afterProportion);

        // Nothing moves a control under the user's hand.
        t.c.mouseIsDown = true;
        t.c.SetValue (0.0, true, false);
        t.c.SetNormalizedValue (0.0, true, false, true);
        t.c.mouseIsDown = false;
        EXPECT_DOUBLE_EQ (t.c.getValue(), t.afterProportion);

        t.c.setEnabled (false);
        t.c.SetNormalizedValue (1.0, true, false, true);
        EXPECT_DOUBLE_EQ (t.c.getValue(), t.disabledProportion);
        // The skip flag never outlives the setter that raised it.
        EXPECT_FALSE (t.c.skipJava);
    }
}

TEST (ValueSliderRules, HoverAndDoubleClickFollowEachControlsOwnRule)
{
    Controls controls;
    struct Case { const char* control; OmbrixValueSlider& c; bool lightsUp, doubleClickReturns, doubleClickEndsPress; };
    const Case cases[] = {
        { "knob", controls.knob, false, true, true },
        { "slider", controls.slider, true, true, false },
        { "switch", controls.selector, true, false, false } };

    for (const auto& t : cases)
    {
        SCOPED_TRACE (t.control);
        auto e = MouseAt (t.c);
        t.c.mouseEnter (e);
        EXPECT_EQ (t.c.hovering, t.lightsUp);
        t.c.mouseExit (e);
        EXPECT_FALSE (t.c.hovering);

        t.c.SetValue (2.0, true, false);
        t.c.mouseIsDown = true;
        t.c.mouseDoubleClick (e);
        EXPECT_EQ (t.c.getValue(), t.doubleClickReturns ? 0.0 : 2.0);
        EXPECT_EQ (t.c.mouseIsDown, ! t.doubleClickEndsPress);
        t.c.mouseIsDown = false;

        // A disabled control takes no hover.
        t.c.setEnabled (false);
        t.c.mouseEnter (e);
        EXPECT_FALSE (t.c.hovering);
    }
}

// Values from Java that are not a state of the switch: NaN, beyond its range
// or beyond what a whole number holds. The switch shows, and would tell Java,
// a state within its range.
TEST (ValueSliderRules, SwitchKeepsValuesFromJavaWithinItsStates)
{
    Controls controls;
    auto& selector = controls.selector;
    struct Case { double requested; double expected; };
    const Case cases[] = {
        { std::nan (""), 0.0 },
        { 7.0, 3.0 },
        { -2.0, 0.0 },
        { 1.0e12, 3.0 },
        { -1.0e12, 0.0 },
        { 2.9, 2.0 } };
    for (const auto& t : cases)
    {
        SCOPED_TRACE (t.requested);
        selector.SetValue (t.requested, true, false);
        EXPECT_DOUBLE_EQ (selector.getValue(), t.expected);
    }
    struct Proportion { double p; double expected; };
    const Proportion proportions[] = { { std::nan (""), 0.0 }, { -1.0e12, 0.0 }, { 1.0e12, 3.0 },
                                       { std::numeric_limits<double>::infinity(), 3.0 }, { 0.5, 2.0 } };
    for (const auto& t : proportions)
        EXPECT_DOUBLE_EQ (OmbrixSwitch::ProportionToState (t.p, 0.0, 3.0), t.expected) << t.p;
}

// A module kind that refuses control undo gets no undo steps from its
// controls; the modules of this program all take them.
TEST (ValueSliderRules, UndoStepsOnlyForModulesThatTakeThem)
{
    struct NoUndoModule : public Module
    {
        using Module::Module;
        bool AllowsControlUndo() const override { return false; }
    };

    TestRack rack;
    NoUndoModule refusing (&rack.objects);
    for (Module* module : { static_cast<Module*> (rack.module.get()), static_cast<Module*> (&refusing) })
    {
        OmbrixSwitch selector { &rack.objects };
        selector.setRange (0.0, 3.0, 1.0);
        module->addAndMakeVisible (selector);
        module->AddBorrowedComponent (selector);
        const bool takes = module->AllowsControlUndo();
        EXPECT_EQ (ValueControlSupport::UndoManagerFor (selector) != nullptr, takes);

        rack.cabinet.GetUndoManager().clearUndoHistory();
        selector.startedDragging();
        selector.setValue (2.0, juce::sendNotificationSync);
        selector.stoppedDragging();
        EXPECT_EQ (rack.cabinet.GetUndoManager().canUndo(), takes);
        module->RemoveOmbrixComponent (&selector);
    }
}
