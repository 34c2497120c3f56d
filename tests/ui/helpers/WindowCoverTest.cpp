#include "ui/helpers/CFocusedTooltipWindow.h"
#include "ui/helpers/CUncoveredAreaRepainter.h"
#include "host/ui/WindowPaint.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <chrono>
#include <thread>

// What one window of the program leaves on another when it goes away or
// moves, and which window's tooltips show: real windows on the display.
namespace WindowCoverTests
{
    // A window that fills itself and remembers the areas it painted.
    struct TPaintedWindow : public juce::Component
    {
        TPaintedWindow (juce::Rectangle<int> bounds, juce::Colour colour) : fill (colour)
        {
            setBounds (bounds);
            setOpaque (true);
            addToDesktop (juce::ComponentPeer::windowIsTemporary);
            setVisible (true);
        }
        ~TPaintedWindow() override { removeFromDesktop(); }

        void paint (juce::Graphics& g) override
        {
            painted.add (g.getClipBounds());
            g.fillAll (fill);
        }

        juce::Colour fill;
        juce::RectangleList<int> painted;
    };

    struct TTippedLabel : public juce::Label
    {
        TTippedLabel() { setTooltip ("tip of the first window"); }
    };

    struct TFocusWindow : public juce::Component
    {
        explicit TFocusWindow (juce::Rectangle<int> bounds)
        {
            setBounds (bounds);
            setWantsKeyboardFocus (true);
            addToDesktop (0);
            setVisible (true);
        }
        ~TFocusWindow() override { removeFromDesktop(); }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
    };

    bool TakeFocus (juce::Component& window)
    {
        window.toFront (true);
        window.grabKeyboardFocus();
        return TestSupport::PumpUntil ([&] { return window.getPeer() != nullptr && window.getPeer()->isFocused(); }, 3000);
    }
}

// A window that another one of the process no longer covers (hidden, moved
// away) is repainted there at once, without waiting for the display to ask:
// the repaint is already pending before any event of the display is read.
TEST (UncoveredAreaRepainter, RepaintsWhatAHiddenOrMovedWindowUncovered)
{
    using namespace WindowCoverTests;
    juce::ScopedJuceInitialiser_GUI gui;
    TPaintedWindow below ({ 100, 100, 400, 300 }, juce::Colours::darkblue);
    TPaintedWindow above ({ 150, 150, 100, 80 }, juce::Colours::orange);
    above.toFront (false);
    TestSupport::PumpUntil ([] { return false; }, 300);
    CUncoveredAreaRepainter repainter (100000);

    struct Case { const char* what; std::function<void()> change; juce::Rectangle<int> expected; };
    const Case cases[] = {
        { "hidden", [&] { above.setVisible (false); }, { 50, 50, 100, 80 } },
        { "shown again, nothing uncovered", [&] { above.setVisible (true); }, {} },
        { "moved 60 to the right", [&] { above.setTopLeftPosition (210, 150); }, { 50, 50, 60, 80 } },
        { "shrunk to 30 high", [&] { above.setSize (100, 30); }, { 110, 80, 100, 50 } },
    };
    // The window paints nothing while the display has not said it took its
    // last paint: that word is waited for (only it is read off the
    // connection), so that a paint asked for is a paint made.
    auto paintNow = [&below]
    {
        const auto giveUp = juce::Time::getMillisecondCounter() + 5000;
        while (IsWindowPaintPending (below) && juce::Time::getMillisecondCounter() < giveUp)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        below.getPeer()->performAnyPendingRepaintsNow();
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.change();
        // What is already pending (an exposure the display sent late for the
        // last case, under load) is painted first: only the repainter's own
        // request may remain, since no event is read before the look.
        paintNow();
        below.painted.clear();
        repainter.CheckNow();
        paintNow();
        if (c.expected.isEmpty())
            EXPECT_TRUE (below.painted.isEmpty()) << below.painted.getBounds().toString();
        else
            EXPECT_EQ (below.painted.getBounds(), c.expected);
        TestSupport::PumpUntil ([] { return false; }, 200);
        repainter.CheckNow();
    }
}

// Tooltips only for the window that has the keyboard focus: a tip showing
// goes when another window takes the focus, and none comes back while the
// pointer stays.
TEST (FocusedTooltipWindow, TipsOnlyForTheWindowWithTheFocus)
{
    using namespace WindowCoverTests;
    juce::ScopedJuceInitialiser_GUI gui;
    TFocusWindow first ({ 100, 100, 300, 200 });
    TTippedLabel label;
    label.setBounds (20, 20, 200, 40);
    first.addAndMakeVisible (label);
    TFocusWindow second ({ 600, 100, 300, 200 });
    CFocusedTooltipWindow tips;
    tips.setMillisecondsBeforeTipAppears (100);

    ASSERT_TRUE (TakeFocus (first));
    EXPECT_EQ (tips.getTipFor (label), "tip of the first window");

    if (TestSupport::RunXdotool ({ "version" }))
    {
        const auto over = label.getScreenBounds().getCentre();
        ASSERT_TRUE (TestSupport::RunXdotool ({ "mousemove", juce::String (over.x), juce::String (over.y) }));
        TestSupport::RunXdotool ({ "mousemove_relative", "1", "1" });
        EXPECT_TRUE (TestSupport::PumpUntil ([&] { return tips.isVisible(); }, 3000)) << "the tip shows";
    }

    ASSERT_TRUE (TakeFocus (second));
    EXPECT_EQ (tips.getTipFor (label), juce::String());
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return ! tips.isVisible(); }, 3000)) << "the tip went";
    TestSupport::PumpUntil ([] { return false; }, 600);
    EXPECT_FALSE (tips.isVisible());

    ASSERT_TRUE (TakeFocus (first));
    EXPECT_EQ (tips.getTipFor (label), "tip of the first window");
}
