#include "PaneTestSupport.h"

namespace
{
    struct WheelCatcher : juce::Component
    {
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
        int wheels = 0;
    };

    juce::MouseWheelDetails Wheel (float dx, float dy)
    {
        juce::MouseWheelDetails w;
        w.deltaX = dx;
        w.deltaY = dy;
        w.isReversed = false;
        w.isSmooth = false;
        w.isInertial = false;
        return w;
    }
}

// A 400 x 300 pane: 20 pixels of title bar over a 280-pixel body.
class PaneScroll : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI gui;
    WheelCatcher parent;
    TestPane pane { "scroller" };

    void SetUp() override
    {
        parent.setSize (400, 300);
        parent.addAndMakeVisible (pane);
        pane.setBounds (0, 0, 400, 300);
    }

    CFullyDrawnScrollBar& h() { return pane.GetHorizontalScrollBar(); }
    CFullyDrawnScrollBar& v() { return pane.GetVerticalScrollBar(); }
};

TEST_F (PaneScroll, BarsAppearAsTheContentOutgrowsTheBody)
{
    pane.SetContentSize (300, 200);
    EXPECT_FALSE (h().isVisible());
    EXPECT_FALSE (v().isVisible());
    EXPECT_EQ (pane.GetBody().getBounds(), juce::Rectangle<int> (0, 20, 400, 280));

    // Wider content: the horizontal bar along the bottom, the body 16 lower.
    pane.SetContentSize (500, 200);
    EXPECT_TRUE (h().isVisible());
    EXPECT_FALSE (v().isVisible());
    EXPECT_EQ (h().getBounds(), juce::Rectangle<int> (0, 284, 400, 16));
    EXPECT_EQ (pane.GetBody().getBounds(), juce::Rectangle<int> (0, 20, 400, 264));
    EXPECT_EQ (pane.GetLargestScrollX(), 100);
    // The visible part is what the body shows: the view ends at the content's end.
    EXPECT_EQ (h().getCurrentRangeSize(), 400.0);
    EXPECT_EQ (pane.GetScrollLimitX(), 100);
    EXPECT_TRUE (h().drawRightEdge);

    // Now too high for what is left: both bars, and the corner between them.
    pane.SetContentSize (500, 270);
    EXPECT_TRUE (h().isVisible());
    EXPECT_TRUE (v().isVisible());
    EXPECT_EQ (pane.GetBody().getBounds(), juce::Rectangle<int> (0, 20, 384, 264));
    EXPECT_EQ (v().getBounds(), juce::Rectangle<int> (384, 20, 16, 264));
    EXPECT_EQ (h().getBounds(), juce::Rectangle<int> (0, 284, 384, 16));
    EXPECT_FALSE (h().drawRightEdge);
    EXPECT_FALSE (v().drawBottomEdge);
    EXPECT_EQ (pane.GetLargestScrollY(), 6);

    auto snapshot = pane.createComponentSnapshot (pane.getLocalBounds());
    EXPECT_EQ (snapshot.getPixelAt (392, 292), juce::Colour (0xff4c4c4c));

    // A content only too high pulls in the horizontal bar when the vertical
    // one leaves too little width.
    pane.SetContentSize (300, 100);
    pane.SetContentSize (395, 290);
    EXPECT_TRUE (v().isVisible());
    EXPECT_TRUE (h().isVisible());

    pane.SetContentSize (10, 10);
    EXPECT_FALSE (h().isVisible());
    EXPECT_FALSE (v().isVisible());
}

TEST_F (PaneScroll, ResizingKeepsTheScrollProportions)
{
    pane.SetContentSize (2000, 2000);
    double x = 0, y = 0;
    pane.SetScrollProportions (0.25, 0.75);
    pane.GetScrollProportions (x, y);
    EXPECT_NEAR (x, 0.25, 0.001);
    EXPECT_NEAR (y, 0.75, 0.001);

    pane.setSize (600, 500);
    pane.GetScrollProportions (x, y);
    EXPECT_NEAR (x, 0.25, 0.001);
    EXPECT_NEAR (y, 0.75, 0.001);

    // A bar that cannot scroll reports the middle.
    pane.SetContentSize (2000, 10);
    pane.GetScrollProportions (x, y);
    EXPECT_NEAR (x, 0.25, 0.001);
    EXPECT_EQ (y, 0.5);
}

TEST_F (PaneScroll, WheelScrollsZoomsOrPassesOn)
{
    const auto at = juce::Point<float> (100, 100);
    auto event = [&] (juce::ModifierKeys mods) { return MakeMouseEvent (pane, at, at, mods, false); };

    // No bars: the wheel goes to the parent.
    pane.mouseWheelMove (event ({}), Wheel (0, 0.5f));
    EXPECT_EQ (parent.wheels, 1);

    // Ctrl: zoom in for a wheel turned away from the user, out towards.
    pane.mouseWheelMove (event (juce::ModifierKeys::ctrlModifier), Wheel (0, 0.5f));
    pane.mouseWheelMove (event (juce::ModifierKeys::ctrlModifier), Wheel (0, -0.5f));
    pane.mouseWheelMove (event (juce::ModifierKeys::ctrlModifier), Wheel (0, -0.5f));
    EXPECT_EQ (pane.zoomIns, 1);
    EXPECT_EQ (pane.zoomOuts, 2);

    // While a button is held the wheel is ignored.
    pane.mouseWheelMove (event (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier), Wheel (0, 0.5f));
    EXPECT_EQ (pane.zoomIns, 1);
    EXPECT_EQ (parent.wheels, 1);

    // With a vertical bar the wheel scrolls it.
    pane.SetContentSize (300, 5000);
    ASSERT_TRUE (v().isVisible());
    const double before = v().getCurrentRangeStart();
    pane.mouseWheelMove (event ({}), Wheel (0, -0.5f));
    EXPECT_GT (v().getCurrentRangeStart(), before);
    EXPECT_EQ (parent.wheels, 1);
    // A small notch is magnified 250 times before the bar steps by it.
    const double start = v().getCurrentRangeStart();
    pane.mouseWheelMove (event ({}), Wheel (0, -0.02f));
    EXPECT_NEAR (v().getCurrentRangeStart() - start, v().getSingleStepSize() * 10.0 * 0.02 * 250.0, 1.0e-3);

    // Outside the pane: ignored.
    const auto outside = juce::Point<float> (500, 100);
    pane.mouseWheelMove (MakeMouseEvent (pane, outside, outside, {}, false), Wheel (0, 0.5f));
    EXPECT_EQ (parent.wheels, 1);
}

TEST (PaneScrollBar, EdgesFollowTheirFlags)
{
    juce::ScopedJuceInitialiser_GUI gui;
    CFullyDrawnScrollBar bar (true);
    bar.setColour (juce::ScrollBar::trackColourId, juce::Colours::blue);
    bar.setColour (juce::ScrollBar::backgroundColourId, juce::Colours::red);
    bar.setColour (juce::ScrollBar::thumbColourId, juce::Colours::white);
    bar.setSize (16, 100);
    bar.setRangeLimits (0, 100);
    bar.setCurrentRange (0, 10);

    auto render = [&]
    {
        juce::Image image (juce::Image::ARGB, 16, 100, true);
        juce::Graphics g (image);
        bar.paint (g);
        return image;
    };

    bar.drawRightEdge = false;
    bar.drawBottomEdge = false;
    auto two = render();
    EXPECT_EQ (two.getPixelAt (0, 80), juce::Colours::red);
    EXPECT_EQ (two.getPixelAt (7, 0), juce::Colours::red);
    EXPECT_EQ (two.getPixelAt (15, 80), juce::Colours::blue);
    EXPECT_EQ (two.getPixelAt (7, 99), juce::Colours::blue);
    EXPECT_EQ (two.getPixelAt (7, 80), juce::Colours::blue);

    bar.drawRightEdge = true;
    bar.drawBottomEdge = true;
    auto all = render();
    EXPECT_EQ (all.getPixelAt (0, 80), juce::Colours::red);
    EXPECT_EQ (all.getPixelAt (15, 80), juce::Colours::red);
    EXPECT_EQ (all.getPixelAt (7, 99), juce::Colours::red);
    EXPECT_EQ (all.getPixelAt (7, 80), juce::Colours::blue);
}

TEST (PaneBody, PaintsWithThePaneAndReportsClicks)
{
    juce::ScopedJuceInitialiser_GUI gui;
    TestPane pane ("body");
    pane.setSize (200, 100);
    auto snapshot = pane.createComponentSnapshot (pane.getLocalBounds());
    EXPECT_EQ (snapshot.getPixelAt (100, 60), juce::Colour (0xff282828));
    EXPECT_EQ (snapshot.getPixelAt (100, 10), juce::Colour (0xff010101));

    struct Clicks : CBasePaneBody::Listener
    {
        void BodyMouseDown (const juce::MouseEvent&) override { ++count; }
        int count = 0;
    } clicks;
    pane.GetBody().AddListener (&clicks);
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    pane.GetBody().mouseDown (MakeMouseEvent (pane.GetBody(), { 5, 5 }, { 5, 5 }, left, false));
    EXPECT_EQ (clicks.count, 1);
    pane.GetBody().RemoveListener (&clicks);

    // A docked pane does not take the focus on a body click.
    EXPECT_FALSE (pane.hasKeyboardFocus (true));
}

TEST (PaneResizer, BarPaintsItsColourUnlessDisabled)
{
    juce::ScopedJuceInitialiser_GUI gui;
    CPaneResizerBar bar (true);
    bar.setSize (4, 50);
    EXPECT_EQ (bar.createComponentSnapshot (bar.getLocalBounds()).getPixelAt (2, 25), juce::Colour (0xff989898));
    bar.setColour (PaneColourIds::resizerBarDisabled, juce::Colours::green);
    bar.setEnabled (false);
    EXPECT_EQ (bar.createComponentSnapshot (bar.getLocalBounds()).getPixelAt (2, 25), juce::Colours::green);
}
