#include "host/GuiTestKit.h"
#include "hostmain/CabinetMgrViewport.h"
#include "objects/OmbrixViewport.h"
#include "runtime/controls/panel/OmbrixKnob.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CabinetMgr.h"

using namespace GuiTestKit;

namespace
{
struct ZoomLog : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }
    juce::StringArray messages;
};

// A rack of three cabinets in a zooming viewport on the screen.
struct ViewportBench
{
    ViewportBench (int width = 600, int height = 400)
        : window (width, height)
    {
        for (int i = 0; i < 3; ++i)
            rack.AddCabinet (-1, false);
        rack.RefreshLayout();
        rack.setSize (rack.GetRequiredWidth (true), rack.GetContentHeight());
        viewport = std::make_unique<CabinetMgrViewport> (&rack, &record);
        viewport->setBounds (0, 0, width, height);
        window.addAndMakeVisible (*viewport);
        viewport->addActionListener (&log);
    }
    ~ViewportBench() { viewport->removeActionListener (&log); }

    bool Key (int code) { return viewport->keyPressed (juce::KeyPress (code, juce::ModifierKeys::commandModifier, 0), nullptr); }
    // The pinch or wheel event at a point of the viewport.
    juce::MouseEvent EventAt (juce::Component& source, juce::Point<int> at, juce::ModifierKeys mods = {})
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at.toFloat(), mods, 1.0f, 0.0f, 0.0f,
                                 0.0f, 0.0f, &source, &source, juce::Time::getCurrentTime(), at.toFloat(),
                                 juce::Time::getCurrentTime(), 0, false);
    }

    TestWindow window;
    OmbrixObjects record;
    CabinetMgr rack { &record };
    std::unique_ptr<CabinetMgrViewport> viewport;
    ZoomLog log;
};
}

TEST (CabinetViewport, KeysPinchesAndTheirLimits)
{
    ViewportBench b;
    auto& v = *b.viewport;
    v.SetZoomPercent (140);
    EXPECT_TRUE (b.Key ('+'));
    EXPECT_TRUE (b.Key ('='));
    EXPECT_EQ (v.GetZoomPercent(), 150);
    EXPECT_FLOAT_EQ (v.GetCurrentScale(), 1.5f);
    TestSupport::PumpUntil ([] { return false; }, 50);
    b.log.messages.clear();
    EXPECT_TRUE (b.Key ('+'));
    EXPECT_EQ (v.GetZoomPercent(), 150);
    TestSupport::PumpUntil ([&] { return b.log.messages.size() > 0; });
    EXPECT_EQ (b.log.messages, juce::StringArray ("Zoom_Change"));   // announced at the limit too
    v.SetZoomPercent (40);
    EXPECT_TRUE (b.Key ('-'));
    EXPECT_TRUE (b.Key ('_'));
    EXPECT_EQ (v.GetZoomPercent(), 30);
    EXPECT_FALSE (b.Key ('a'));
    EXPECT_FALSE (v.keyPressed (juce::KeyPress ('+'), nullptr));
    EXPECT_EQ (v.GetZoomPercent(), 30);

    struct Pinch { float amount; int percent; };
    v.SetZoomPercent (100);
    for (auto p : { Pinch { 1.004f, 100 }, Pinch { 1.2f, 120 }, Pinch { 0.2f, 30 }, Pinch { 1.6f, 150 } })
    {
        v.mouseMagnify (b.EventAt (v, { 50, 50 }), p.amount);
        EXPECT_EQ (v.GetZoomPercent(), p.percent) << p.amount;
    }
}

TEST (CabinetViewport, FitsByTheRatiosAndTheMenuTicksTheZoom)
{
    ViewportBench b;
    auto& v = *b.viewport;
    v.setScrollBarsShown (false, false);
    const int width = b.rack.GetRequiredWidth (false), height = b.rack.GetRackHeight();
    ASSERT_GT (width, 0);
    ASSERT_GT (height, 0);
    // Viewport sizes that give the ratios (horizontal, vertical).
    struct Case { double horizontal, vertical; int mode; int percent; };
    const Case cases[] = {
        { 0.87, 1.45, CabinetMgrViewport::fitBoth, 80 },
        { 0.87, 1.45, CabinetMgrViewport::fitVertical, 140 },
        { 0.87, 1.45, CabinetMgrViewport::fitHorizontal, 80 },
        { 1.75, 1.9, CabinetMgrViewport::fitBoth, 150 },
        { 0.25, 0.5, CabinetMgrViewport::fitBoth, 30 },
    };
    for (const auto& c : cases)
    {
        v.setSize ((int) std::floor (width * c.horizontal), (int) std::floor (height * c.vertical));
        v.ZoomToFit (c.mode);
        EXPECT_EQ (v.GetZoomPercent(), c.percent) << c.horizontal << " " << c.vertical << " mode " << c.mode << " size "
                                                 << v.getWidth() << "x" << v.getHeight() << " rack " << b.rack.GetRequiredWidth (false)
                                                 << "x" << b.rack.GetRackHeight() << " was " << width << "x" << height;
    }
    v.setSize ((int) std::floor (width * 0.87), (int) std::floor (height * 1.45));
    v.HandleZoomMenuChoice (CabinetMgrViewport::fitItem);
    EXPECT_EQ (v.GetZoomPercent(), 80);
    juce::StringArray ticked;
    const auto menu = v.BuildZoomMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().isTicked)
            ticked.add (it.getItem().text);
    EXPECT_EQ (ticked, juce::StringArray ("80%"));
    v.HandleZoomMenuChoice (121);
    EXPECT_EQ (v.GetZoomPercent(), 120);
    v.HandleZoomMenuChoice (CabinetMgrViewport::normalItem);
    EXPECT_EQ (v.GetZoomPercent(), 100);
}

TEST (CabinetViewport, ZoomAboutAPointKeepsTheContentUnderIt)
{
    ViewportBench b (300, 200);
    auto& v = *b.viewport;
    for (auto scroll : { juce::Point<int> (0, 0), juce::Point<int> (120, 90), juce::Point<int> (333, 47) })
    {
        v.SetZoomPercent (100);
        v.setViewPosition (scroll);
        const juce::Point<int> anchor (140, 80);
        // The rack point under the anchor, before and after.
        auto rackPointAt = [&] (juce::Point<int> p) {
            return b.rack.getLocalPoint (&v, p.toFloat());
        };
        // Zooming in, where the view can always follow; each step keeps
        // the point of the one before.
        for (int percent : { 130, 150 })
        {
            const auto before = rackPointAt (anchor);
            v.SetZoom ((float) percent / 100.0f, anchor);
            const auto after = rackPointAt (anchor);
            EXPECT_NEAR (after.x, before.x, 1.0f) << scroll.toString() << " " << percent;
            EXPECT_NEAR (after.y, before.y, 1.0f) << scroll.toString() << " " << percent;
        }
    }
}

TEST (CabinetViewport, WheelsOverJavaViewportsNeverZoomAndZeroSizeRacksStay)
{
    ViewportBench b;
    auto& v = *b.viewport;
    v.SetZoomPercent (100);
    auto* cabinet = b.rack.GetCabinet (0);
    ASSERT_NE (cabinet, nullptr);
    OmbrixViewport javaViewport (&b.record);
    OmbrixKnob knob (&b.record);
    javaViewport.setBounds (20, 20, 100, 100);
    cabinet->addAndMakeVisible (javaViewport);
    javaViewport.GetContent().addAndMakeVisible (knob);
    knob.setBounds (5, 5, 30, 30);
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.5f;
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::commandModifier);
    const auto viewBefore = v.getViewPosition();
    v.mouseWheelMove (b.EventAt (knob, { 10, 10 }, ctrl), wheel);
    EXPECT_EQ (v.GetZoomPercent(), 100);
    EXPECT_EQ (v.getViewPosition(), viewBefore);
    // Over the rack itself Ctrl and the wheel zoom.
    v.mouseWheelMove (b.EventAt (*cabinet, { 300, 10 }, ctrl), wheel);
    EXPECT_EQ (v.GetZoomPercent(), 110);
    cabinet->removeChildComponent (&javaViewport);

    // A rack with no cabinets has no area: neither fit nor zoom changes it.
    OmbrixObjects record;
    CabinetMgr empty (&record);
    empty.setSize (0, 0);
    CabinetMgrViewport zero (&empty, &record);
    zero.setSize (300, 200);
    ZoomLog log;
    zero.addActionListener (&log);
    for (int mode : { 0, 1, 2 })
        zero.ZoomToFit (mode);
    zero.SetZoom (1.3f, { 10, 10 });
    EXPECT_EQ (zero.GetZoomPercent(), 100);
    EXPECT_FLOAT_EQ (zero.GetCurrentScale(), 1.0f);
    EXPECT_TRUE (log.messages.isEmpty());
    zero.removeActionListener (&log);
}
