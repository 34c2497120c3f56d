#include "RackBench.h"
#include "runtime/controls/panel/OmbrixKnob.h"
#include "runtime/controls/panel/OmbrixSlider.h"
#include "runtime/rack/OmbrixToolTipManager.h"
#include "support/rack/HostMainServicesStub.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

using namespace RackDisplay;

namespace
{
// A module that answers value texts and typed values the way a Java class
// does: the value with one decimal, and a typed value set as it is.
class TipModule : public BenchModule
{
public:
    using BenchModule::BenchModule;
    juce::String GetModuleValueText (OmbrixComponent& control) override { return juce::String (control.GetValue(), 1) + " Hz"; }
    void EditComponentValue (OmbrixComponent& control, double value, const juce::String&) override
    {
        control.SetValue (value, true, false);
    }
    bool ShowsControlTooltips() override { return showsTips; }
    bool showsTips = true;
};

// A passive control: no value bubble, no automation.
struct PlainControl : public juce::Component, public OmbrixComponent
{
    explicit PlainControl (OmbrixObjects* record) : OmbrixComponent (record, this) {}
};

struct TipBench
{
    TipBench()
    {
        module.setTopLeftPosition (20, 20);
        bench.window.addAndMakeVisible (module);
        knob = new OmbrixKnob (&bench.objects);
        knob->SetName ("cutoff");
        knob->SetDisplayName ("Cutoff");
        knob->SetKnobRange (0.0, 10.0, 5.0, false, 0);
        knob->setBounds (40, 60, 60, 60);
        module.addAndMakeVisible (knob);
        module.AddOmbrixComponent (OwnedControl (knob));
        knob->SetValue (5.0, true, false);
        bench.cabinet.GetUndoManager().clearUndoHistory();
    }
    ~TipBench()
    {
        Tips().DeleteAll();
        // The display's pointer goes back: other tests read what lies under it.
        juce::Desktop::setMousePosition (pointerAtStart);
    }

    OmbrixToolTipManager& Tips() { return *bench.cabinet.GetToolTipManager(); }
    OmbrixToolTip* Bubble() { return Tips().FindToolTip (knob); }
    // Moves the display's pointer over the knob, which is what hovering reads.
    void PointAt (juce::Point<int> inKnob)
    {
        juce::Desktop::setMousePosition (knob->localPointToGlobal (inKnob));
        Pump (20);
    }
    static void Pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    const juce::Point<int> pointerAtStart = juce::Desktop::getMousePosition();
    Bench bench;
    TipModule module { &bench.objects };
    OmbrixKnob* knob = nullptr;
};

int BrightPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.9f)
                ++count;
    return count;
}
}

// A knob turned with the mouse shows a bubble with its name and value over
// the window, which stays while the button is held.
TEST (ValueTooltips, ATurnedKnobShowsItsNameAndValue)
{
    TipBench b;
    const auto before = b.bench.Snapshot (b.bench.window);
    b.bench.Move (*b.knob, { 30, 30 });
    b.bench.Press (*b.knob, { 30, 30 }, juce::ModifierKeys::leftButtonModifier);
    for (int step = 1; step <= 6; ++step)
        b.bench.Drag (*b.knob, { 30, 30 - 8 * step });
    TipBench::Pump (350);
    auto* bubble = b.Bubble();
    ASSERT_NE (bubble, nullptr);
    EXPECT_EQ (bubble->getParentComponent(), &b.bench.window);
    EXPECT_TRUE (bubble->IsPinned());
    EXPECT_EQ (bubble->GetShownText(), b.knob->GetValueText());
    EXPECT_NE (b.knob->GetValue(), 5.0);

    const auto after = b.bench.Snapshot (b.bench.window);
    const auto area = bubble->getBounds().reduced (4);
    ASSERT_FALSE (area.isEmpty());
    EXPECT_GT (BrightPixels (after, area), BrightPixels (before, area) + 20) << "the white text of the bubble";
    Bench::SaveScreenshot (after, "value_bubble.png");

    TipBench::Pump (600);
    EXPECT_TRUE (bubble->IsShowing()) << "pinned while held";
    b.bench.Release (*b.knob, { 30, -18 });
    EXPECT_FALSE (bubble->IsPinned());
    TestSupport::PumpUntil ([&] { return ! bubble->IsShowing(); }, 3000);
    EXPECT_FALSE (bubble->IsShowing()) << "an idle bubble fades away";
}

// Showing again reuses the bubble; suppressed or passive controls get none.
TEST (ValueTooltips, ReuseSuppressionAndControlsWithoutBubbles)
{
    TipBench b;
    b.Tips().ShowToolTip (b.knob, false, false);
    b.Tips().ShowToolTip (b.knob, true, false);
    EXPECT_EQ (b.Tips().GetNumToolTips(), 1);
    EXPECT_TRUE (b.Bubble()->IsPinned());

    b.Tips().DeleteAll();
    b.bench.cabinet.SetTooltipsSuspended (true);
    b.bench.cabinet.ShowValueToolTip (b.knob, false, false);
    EXPECT_EQ (b.Tips().GetNumToolTips(), 0);
    b.bench.cabinet.SetTooltipsSuspended (false);

    // A module that keeps its controls' bubbles to itself: neither a value
    // change nor an edit from the control menu opens one.
    b.module.showsTips = false;
    b.Tips().ShowToolTip (b.knob, true, false);
    b.Tips().UpdateToolTip (b.knob);
    EXPECT_EQ (b.Tips().GetNumToolTips(), 0);
    b.module.showsTips = true;

    PlainControl plain (&b.bench.objects);
    b.Tips().ShowToolTip (&plain, false, false);
    b.Tips().MouseMovedOver (&plain);
    EXPECT_FALSE (b.Tips().isTimerRunning (OmbrixToolTipManager::hoverTimer));
    EXPECT_EQ (b.Tips().GetNumToolTips(), 0);
}

// A knob moved while it is disabled still shows its value; a disabled slider
// passes the change over.
TEST (ValueTooltips, ADisabledKnobShowsItsNewValueAndADisabledSliderDoesNot)
{
    TipBench b;
    b.knob->setEnabled (false);
    b.knob->SetValue (7.0, true, false);
    ASSERT_NE (b.Bubble(), nullptr);
    EXPECT_EQ (b.Bubble()->GetShownText(), b.knob->GetValueText());

    b.Tips().DeleteAll();
    auto* slider = new OmbrixSlider (&b.bench.objects, true);
    slider->SetName ("level");
    slider->SetSliderRange (0.0, 1.0, 0.5, 0.0);
    slider->setBounds (140, 60, 20, 100);
    b.module.addAndMakeVisible (slider);
    b.module.AddOmbrixComponent (OwnedControl (slider));
    slider->SetValue (0.25, true, false);
    EXPECT_NE (b.Tips().FindToolTip (slider), nullptr) << "an enabled slider shows it";
    b.Tips().DeleteAll();
    slider->setEnabled (false);
    slider->SetValue (0.75, true, false);
    EXPECT_EQ (slider->getValue(), 0.75);
    EXPECT_EQ (b.Tips().FindToolTip (slider), nullptr);
}

// A pointer resting within a pixel for the hover delay gets a bubble;
// moving two pixels starts the count again. The hover timer is run by
// hand; the pointer is the display's own, moved by the test.
TEST (ValueTooltips, HoverBubbleAfterARestingPointer)
{
    TipBench b;
    EXPECT_EQ (b.Tips().hoverDelayMs, 700);
    b.PointAt ({ 20, 20 });
    b.Tips().MouseMovedOver (b.knob);
    EXPECT_TRUE (b.Tips().isTimerRunning (OmbrixToolTipManager::hoverTimer));
    b.PointAt ({ 21, 20 });
    b.Tips().MouseMovedOver (b.knob);
    b.Tips().timerCallback (OmbrixToolTipManager::hoverTimer);
    ASSERT_NE (b.Bubble(), nullptr);
    EXPECT_FALSE (b.Bubble()->IsPinned());

    b.Tips().DeleteAll();
    b.PointAt ({ 20, 20 });
    b.Tips().MouseMovedOver (b.knob);
    b.PointAt ({ 22, 20 });
    b.Tips().timerCallback (OmbrixToolTipManager::hoverTimer);
    EXPECT_EQ (b.Bubble(), nullptr) << "the pointer left the spot before the delay ended";

    b.Tips().MouseMovedOver (b.knob);
    b.Tips().timerCallback (OmbrixToolTipManager::hoverTimer);
    EXPECT_NE (b.Bubble(), nullptr) << "moving restarted the count from the new spot";
}

// A value typed in place (opened by the control menu's "Edit Value") is one
// undo step named after the control; Escape,
// the shown text itself and text that is no number change nothing.
TEST (ValueTooltips, TypedValuesAreOneStep)
{
    struct Case { const char* typed; bool escape; double expected; bool step; };
    const Case cases[] = {
        { "7.5", false, 7.5, true },
        { "8", true, 5.0, false },
        { "5.0 Hz", false, 5.0, false },
        { "abc", false, 5.0, false },
        { "", false, 5.0, false },
    };
    for (auto& c : cases)
    {
        TipBench b;
        // The control menu's "Edit Value" opens the bubble for typing.
        b.knob->HandleContextMenuChoice (OmbrixComponent::menuEditValue);
        auto* bubble = b.Bubble();
        ASSERT_NE (bubble, nullptr);
        ASSERT_TRUE (bubble->IsEditing());
        auto* editor = bubble->GetEditLabel()->getCurrentTextEditor();
        ASSERT_NE (editor, nullptr) << c.typed;
        editor->setText (c.typed, false);
        if (c.escape)
            editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        else
            editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        TipBench::Pump (50);
        EXPECT_DOUBLE_EQ (b.knob->GetValue(), c.expected) << c.typed;
        auto& undo = b.bench.cabinet.GetUndoManager();
        EXPECT_EQ (undo.canUndo(), c.step) << c.typed;
        if (c.step)
        {
            EXPECT_EQ (undo.getUndoDescription(), "Edit Cutoff");
            undo.undo();
            EXPECT_DOUBLE_EQ (b.knob->GetValue(), 5.0);
        }
        TipBench::Pump (20);
    }
}

namespace
{
// The host application's main component as the rack's parts see it.
struct FakeHost : public HostMainServicesStub
{
    bool AddsUndoForControls() const override { return undoForControls; }
    void ControlValueTyped (OmbrixComponent& control, double value) override
    {
        typed.add (control.name + "=" + juce::String (value));
    }

    bool undoForControls = true;
    juce::StringArray typed;
};
}

// With a host main component the bubble lies over it, a typed value records
// its step only while the host's setting asks for it, and the host hears of
// every typed value (for the perform panel's mappings).
TEST (ValueTooltips, TheHostsComponentHoldsTheBubbleAndRulesTheUndoStep)
{
    for (bool undoForControls : { true, false })
    {
        TipBench b;
        FakeHost host;
        host.undoForControls = undoForControls;
        host.setBounds (b.bench.window.getLocalBounds());
        host.setInterceptsMouseClicks (false, false);
        b.bench.window.addAndMakeVisible (host);
        b.bench.objects.hostInterface = &host;

        b.bench.cabinet.UpdateValueToolTip (b.knob);
        auto* bubble = b.Bubble();
        ASSERT_NE (bubble, nullptr);
        EXPECT_EQ (bubble->getParentComponent(), &host);
        auto* editor = bubble->GetEditLabel()->getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        editor->setText ("7.5", false);
        editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        TipBench::Pump (50);

        EXPECT_DOUBLE_EQ (b.knob->GetValue(), 7.5);
        EXPECT_EQ (b.bench.cabinet.GetUndoManager().canUndo(), undoForControls);
        EXPECT_EQ (host.typed.joinIntoString (","), "cutoff=7.5");

        b.Tips().DeleteAll();
        b.bench.objects.hostInterface = nullptr;
    }
}

// The pointer leaving the bubble itself lets it be; leaving the control it
// belongs to fades it.
TEST (ValueTooltips, OnlyLeavingTheControlFadesItsBubble)
{
    TipBench b;
    b.Tips().ShowToolTip (b.knob, true, false);
    auto* bubble = b.Bubble();
    ASSERT_NE (bubble, nullptr);
    auto leaving = [&] (juce::Component& from)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 2.0f, 2.0f }, {}, 0.0f, 0.0f, 0.0f,
                                 0.0f, 0.0f, &from, &from, now, { 2.0f, 2.0f }, now, 0, false);
    };
    bubble->mouseExit (leaving (*bubble));
    EXPECT_FALSE (bubble->isTimerRunning (OmbrixToolTip::hideTimerId)) << "left the bubble";
    bubble->mouseExit (leaving (*b.knob));
    EXPECT_TRUE (bubble->isTimerRunning (OmbrixToolTip::hideTimerId)) << "left the knob";
}
