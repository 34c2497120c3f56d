/*
 * Drives the zooming viewport over a rack of three cabinets and checks the zoom percent, the
 * scale, the view position, the announcements and the stored setting. Zoom is reached by keys,
 * pinches, the wheel, the menu, fitting and direct calls, each made straight on the viewport.
 * Percent and scale are separate values and can part at a very small scale. Action messages arrive
 * only through the message loop, so tests that read them pump first. Preferences, the host
 * instance count, the translation table and the logger belong to the whole process, so a test that
 * changes them puts them back.
 */
#include "host/GuiTestKit.h"
#include "hostmain/CabinetMgrViewport.h"
#include "hostmain/HostMainComponent.h"
#include "platform/TranslationTable.h"
#include "prefs/OmbrixPrefs.h"
#include "runtime/rack/CableMgr.h"
#include "objects/OmbrixViewport.h"
#include "runtime/controls/panel/OmbrixKnob.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CabinetMgr.h"

using namespace GuiTestKit;

namespace
{
// An ActionBroadcaster posts its messages, so the list fills only while the message loop runs.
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
        // The layout is refreshed before the rack is asked for its width and height, and the rack
        // has its size before the viewport is built around it.
        rack.RefreshLayout();
        rack.setSize (rack.GetRequiredWidth (true), rack.GetContentHeight());
        viewport = std::make_unique<CabinetMgrViewport> (&rack, &record);
        viewport->setBounds (0, 0, width, height);
        window.addAndMakeVisible (*viewport);
        viewport->addActionListener (&log);
    }
    // The log is the last member and so the first to be destroyed; it is taken off the viewport
    // while both still exist.
    ~ViewportBench() { viewport->removeActionListener (&log); }

    // commandModifier is Ctrl, or Cmd on macOS. The key's text character is 0, so only the key
    // code and the modifier can tell the viewport what was pressed.
    bool Key (int code) { return viewport->keyPressed (juce::KeyPress (code, juce::ModifierKeys::commandModifier, 0), nullptr); }
    // The pinch or wheel event at a point of the viewport.
    juce::MouseEvent EventAt (juce::Component& source, juce::Point<int> at, juce::ModifierKeys mods = {})
    {
        // The position is relative to the source component, which is also given as the originator.
        // For a cabinet or a knob as source it is therefore not a position in the viewport.
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at.toFloat(), mods, 1.0f, 0.0f, 0.0f,
                                 0.0f, 0.0f, &source, &source, juce::Time::getCurrentTime(), at.toFloat(),
                                 juce::Time::getCurrentTime(), 0, false);
    }

    // The order of the members matters: they are destroyed from the last to the first, so the
    // viewport goes before the rack and the record it was given, and the rack before its record.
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
    // Both '+' and '=' zoom in by ten: 140 becomes 150, and the second key stays at the upper
    // limit but is still taken.
    EXPECT_TRUE (b.Key ('+'));
    EXPECT_TRUE (b.Key ('='));
    EXPECT_EQ (v.GetZoomPercent(), 150);
    EXPECT_FLOAT_EQ (v.GetCurrentScale(), 1.5f);
    // Lets the announcements of the zooms so far arrive, so that the clear removes them and the
    // next one counted belongs to the next key.
    TestSupport::PumpUntil ([] { return false; }, 50);
    b.log.messages.clear();
    EXPECT_TRUE (b.Key ('+'));
    EXPECT_EQ (v.GetZoomPercent(), 150);
    TestSupport::PumpUntil ([&] { return b.log.messages.size() > 0; });
    EXPECT_EQ (b.log.messages, juce::StringArray ("Zoom_Change"));   // announced at the limit too
    v.SetZoomPercent (40);
    // The same at the lower end: 40 becomes 30, and '_' stays there.
    EXPECT_TRUE (b.Key ('-'));
    EXPECT_TRUE (b.Key ('_'));
    EXPECT_EQ (v.GetZoomPercent(), 30);
    // A key that is not a zoom key, and a zoom key without Ctrl, are both refused, so that others
    // can take them.
    EXPECT_FALSE (b.Key ('a'));
    EXPECT_FALSE (v.keyPressed (juce::KeyPress ('+'), nullptr));
    EXPECT_EQ (v.GetZoomPercent(), 30);

    // A key zooms about the middle of the view: the rack point there stays.
    v.SetZoomPercent (100);
    // Away from the corner, so that a zoom about the rack's origin would move the point in the
    // middle and be noticed.
    v.setViewPosition (120, 90);
    const auto middle = v.getLocalBounds().getCentre().toFloat();
    const auto before = b.rack.getLocalPoint (&v, middle);
    EXPECT_TRUE (b.Key ('+'));
    const auto after = b.rack.getLocalPoint (&v, middle);
    // One unit of play, because the view can only stand at whole pixels.
    EXPECT_NEAR (after.x, before.x, 1.0f);
    EXPECT_NEAR (after.y, before.y, 1.0f);

    // A scale below a tenth is raised to it, and the percent stays. A zoom
    // draws the cables from their cached picture.
    auto* cables = b.rack.GetCableMgr();
    ASSERT_NE (cables, nullptr);
    // Turned off first, so that the cached picture found below can only come from the zoom.
    cables->SetBufferedToImage (false);
    // SetZoom takes a scale, not a percent. The scale becomes 0.1, while the percent keeps the 110
    // that the '+' key made of 100.
    v.SetZoom (0.05f, {});
    EXPECT_FLOAT_EQ (v.GetCurrentScale(), 0.1f);
    EXPECT_EQ (v.GetZoomPercent(), 110);
    EXPECT_NE (cables->GetCableDrawer().getCachedComponentImage(), nullptr);

    // A pinch sets the percent from its amount alone, not from the zoom before it: 1.2 gives 120,
    // 0.2 gives 20 and is raised to 30. Then 1.6 gives 160, held at 150; multiplied onto the 30 it
    // would have been 48.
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
    // Without scroll bars the whole size of the viewport is room to fit into, so the ratios below
    // hold.
    v.setScrollBarsShown (false, false);
    const int width = b.rack.GetRequiredWidth (false), height = b.rack.GetRackHeight();
    ASSERT_GT (width, 0);
    ASSERT_GT (height, 0);
    // Viewport sizes that give the ratios (horizontal, vertical).
    struct Case { double horizontal, vertical; int mode; int percent; };
    // A fit rounds down to a full ten and stays within 30 and 150. Fitting both ways takes the
    // smaller ratio: 0.87 and 1.45 give 87, so 80, while the vertical fit alone gives 145, so 140.
    // 1.75 ends at 150 and 0.25 at 30.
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
    // A vertical scroll bar takes its width from the room to fit into.
    v.setScrollBarsShown (true, true);
    v.SetZoomPercent (100);
    // Without the bar the room is one pixel short of 80 per cent of the rack's width, which rounds
    // down to 70. If the bar's thickness were not taken off, the result would be 80. The height of
    // 120 is there to make the vertical bar appear.
    v.setSize ((int) std::floor (width * 0.8) + v.getScrollBarThickness() - 1, 120);
    ASSERT_TRUE (v.isVerticalScrollBarShown());
    v.ZoomToFit (CabinetMgrViewport::fitHorizontal);
    EXPECT_EQ (v.GetZoomPercent(), 70);
    v.setScrollBarsShown (false, false);

    v.setSize ((int) std::floor (width * 0.87), (int) std::floor (height * 1.45));
    // The menu's fit item fits both ways: of 0.87 and 1.45 the smaller one counts.
    v.HandleZoomMenuChoice (CabinetMgrViewport::fitItem);
    EXPECT_EQ (v.GetZoomPercent(), 80);
    juce::StringArray ticked;
    // The tick belongs to the percent reached, not to the choice that led there, so "Fit" has
    // none.
    const auto menu = v.BuildZoomMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().isTicked)
            ticked.add (it.getItem().text);
    EXPECT_EQ (ticked, juce::StringArray ("80%"));
    // A step's item id is its percent plus one, so 121 stands for 120%.
    v.HandleZoomMenuChoice (121);
    EXPECT_EQ (v.GetZoomPercent(), 120);
    v.HandleZoomMenuChoice (CabinetMgrViewport::normalItem);
    EXPECT_EQ (v.GetZoomPercent(), 100);
}

TEST (CabinetViewport, ZoomAboutAPointKeepsTheContentUnderIt)
{
    // A smaller viewport than the default leaves more of the rack to scroll over.
    ViewportBench b (300, 200);
    auto& v = *b.viewport;
    for (auto scroll : { juce::Point<int> (0, 0), juce::Point<int> (120, 90), juce::Point<int> (333, 47) })
    {
        v.SetZoomPercent (100);
        v.setViewPosition (scroll);
        // Off the middle at (150, 100) on purpose. Going from 100 to 130 about the middle instead
        // would shift the point by 10 - 10 / 1.3, about 2.3 across, and by 4.6 down, more than the
        // play of 1.
        const juce::Point<int> anchor (140, 80);
        // The rack point under the anchor, before and after.
        auto rackPointAt = [&] (juce::Point<int> p) {
            return b.rack.getLocalPoint (&v, p.toFloat());
        };
        // Zooming in, where the view can always follow; each step keeps
        // the point of the one before.
        for (int percent : { 130, 150 })
        {
            // Read anew for each step, so the rounding of one step is not charged to the next.
            const auto before = rackPointAt (anchor);
            v.SetZoom ((float) percent / 100.0f, anchor);
            const auto after = rackPointAt (anchor);
            EXPECT_NEAR (after.x, before.x, 1.0f) << scroll.toString() << " " << percent;
            EXPECT_NEAR (after.y, before.y, 1.0f) << scroll.toString() << " " << percent;
        }
        // A Ctrl+wheel and a pinch zoom about the pointer the same way.
        juce::MouseWheelDetails up {};
        up.deltaY = 0.5f;
        const std::function<void()> roads[] = {
            [&] { v.mouseWheelMove (b.EventAt (v, anchor, juce::ModifierKeys (juce::ModifierKeys::commandModifier)), up); },
            [&] { v.mouseMagnify (b.EventAt (v, anchor), 1.3f); },
        };
        for (const auto& road : roads)
        {
            // Undoes the zoom of the road before. The percent is set first, because a zoom moves
            // the view.
            v.SetZoomPercent (100);
            v.setViewPosition (scroll);
            const auto before = rackPointAt (anchor);
            road();
            const auto after = rackPointAt (anchor);
            // The two roads reach different percents, so only the direction is checked here.
            EXPECT_GT (v.GetZoomPercent(), 100);
            EXPECT_NEAR (after.x, before.x, 1.0f) << scroll.toString();
            EXPECT_NEAR (after.y, before.y, 1.0f) << scroll.toString();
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
    // The knob sits in the content of the inner viewport, so the event starts some levels below it
    // and the viewport has to be found among the knob's parents.
    javaViewport.GetContent().addAndMakeVisible (knob);
    knob.setBounds (5, 5, 30, 30);
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.5f;
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::commandModifier);
    // Kept because the wheel must neither zoom nor scroll the rack when it turns over an inner
    // viewport.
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
    // With a width and height of 0 there is no ratio to fit by, so percent and scale have to stay
    // at 100 and 1.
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
    // The log is declared after the viewport and goes first, so it is taken off before that.
    zero.removeActionListener (&log);
}

// The zoom menu's items in the program's words, "Fit" and "Normal" with the
// keys of the host main component's commands of the same ids and no other
// item with one, the steps after a separator with the current one ticked;
// each zoom is stored as the host settings' "DefaultZoom" while they are
// active, and left there while they are not.
TEST (CabinetViewport, TheMenuItsKeysAndTheStoredZoom)
{
    // Main component and command target in one, with a command manager of its own, so that the
    // menu can look up the keys of its commands.
    struct Commands : HostMainComponent, juce::ApplicationCommandTarget
    {
        Commands() { commands.registerAllCommandsForTarget (this); }
        juce::ApplicationCommandManager* GetCommandManager() override { return &commands; }
        juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
        void getAllCommands (juce::Array<juce::CommandID>& ids) override { ids.addArray ({ 28680, 28681, 28683 }); }
        void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
        {
            info.setInfo ("zoom", "zoom", "View", 0);
            // 28681 gets the key 'h' although no menu item is expected to show one for it: a key
            // that appeared there would fail the comparison.
            info.addDefaultKeypress (id == 28680 ? '`' : id == 28681 ? 'h' : '0', 0);
        }
        // The commands exist only for their keys; none is carried out.
        bool perform (const InvocationInfo&) override { return false; }
        juce::ApplicationCommandManager commands;
    };
    ViewportBench b;
    auto& v = *b.viewport;
    Commands host;
    b.record.hostInterface = &host;
    TranslationTable::SetCurrent (std::make_shared<const TranslationTable> (
        "\"Fit\" = \"Einpassen\"\n\"Fit Horizontal\" = \"Breite\"\n\"Fit Vertical\" = \"Hoehe\"\n\"Normal\" = \"Normalgroesse\"\n"));
    // The record would delete the main component it names; the table would
    // outlive the test.
    struct TBack
    {
        // Declared after the bench and the main component, this runs before either is destroyed,
        // and also when a failed ASSERT leaves the test early.
        ~TBack()
        {
            TranslationTable::SetCurrent (nullptr);
            record.hostInterface = nullptr;
        }
        OmbrixObjects& record;
    } back { b.record };
    // One of the steps, so that exactly the 60% item is ticked.
    v.SetZoomPercent (60);

    struct Item { int id; juce::String text, keys; bool ticked; };
    std::vector<Item> expected {
        { CabinetMgrViewport::fitItem, "Einpassen", juce::KeyPress ('`').getTextDescription(), false },
        { CabinetMgrViewport::fitHorizontalItem, "Breite", {}, false },
        { CabinetMgrViewport::fitVerticalItem, "Hoehe", {}, false },
        { CabinetMgrViewport::normalItem, "Normalgroesse", juce::KeyPress ('0').getTextDescription(), false },
        { 0, {}, {}, false },
    };
    // The steps from 30 to 150 make 13 rows with the ids 31 to 151. With the four named items and
    // the separator, whose id is written as 0, the menu has 18.
    for (int step = 30; step <= 150; step += 10)
        expected.push_back ({ step + 1, juce::String (step) + "%", {}, step == 60 });
    std::vector<Item> shown;
    const auto menu = v.BuildZoomMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        EXPECT_TRUE (item.isEnabled || item.isSeparator) << item.text;
        shown.push_back ({ item.isSeparator ? 0 : item.itemID, item.text, item.shortcutKeyDescription, item.isTicked });
    }
    // An ASSERT, because the loop below uses one index for both lists.
    ASSERT_EQ (shown.size(), expected.size());
    for (size_t i = 0; i < shown.size(); ++i)
    {
        EXPECT_EQ (shown[i].id, expected[i].id) << i;
        EXPECT_EQ (shown[i].text, expected[i].text) << i;
        EXPECT_EQ (shown[i].keys, expected[i].keys) << i;
        EXPECT_EQ (shown[i].ticked, expected[i].ticked) << i;
    }

    auto& settings = OmbrixPrefs::GetInstance()->settings;
    const int keptZoom = settings.DefaultZoom;
    // Any zoom made from here on is stored; with the count back at 0 the settings are not active
    // and keep their value.
    HostInstanceCount = 1;
    // Each road into the zoom with the percent it leaves, run in order: '+' makes 80 of the 70
    // before it, whereas the pinch of 0.5 gives 50 whatever came before.
    const std::pair<std::function<void()>, int> steps[] = {
        { [&] { v.SetZoomPercent (70); }, 70 },
        { [&] { b.Key ('+'); }, 80 },
        { [&] { v.HandleZoomMenuChoice (121); }, 120 },
        { [&] { v.mouseMagnify (b.EventAt (v, { 50, 50 }), 0.5f); }, 50 },
        { [&] { v.HandleZoomMenuChoice (CabinetMgrViewport::normalItem); }, 100 },
    };
    for (const auto& step : steps)
    {
        step.first();
        EXPECT_EQ (v.GetZoomPercent(), step.second);
        EXPECT_EQ (settings.DefaultZoom, step.second);
    }
    // No zoom gives -1, so finding the fitted percent here shows that the fit has written it.
    settings.DefaultZoom = -1;
    v.HandleZoomMenuChoice (CabinetMgrViewport::fitVerticalItem);
    EXPECT_EQ (settings.DefaultZoom, v.GetZoomPercent()) << "a fit is stored too";
    // Stores 100 while the settings are still active; the 40 set afterwards must not replace it.
    v.HandleZoomMenuChoice (CabinetMgrViewport::normalItem);
    HostInstanceCount = 0;
    v.SetZoomPercent (40);
    EXPECT_EQ (settings.DefaultZoom, 100) << "no active settings to store it in";

    // Shown, the menu opens inside the main component the record names.
    b.window.addAndMakeVisible (host);
    host.setBounds (b.window.getLocalBounds());
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return host.isShowing(); }, 3000));
    // With no children beforehand, the first child to appear can only be the menu.
    ASSERT_EQ (host.getNumChildComponents(), 0);
    // The menu takes a point on the screen, so the local point is converted first.
    v.ShowZoomMenu (host.localPointToGlobal (juce::Point<int> (100, 100)));
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return host.getNumChildComponents() > 0; }, 3000));
    juce::PopupMenu::dismissAllActiveMenus();
    // Waits for the menu to leave the main component before that is taken out of the window.
    TestSupport::PumpUntil ([&] { return host.getNumChildComponents() == 0; }, 3000);
    b.window.removeChildComponent (&host);
    settings.DefaultZoom = keptZoom;
}

// Without Ctrl the wheel scrolls the rack; a wheel from outside the viewport
// does nothing; a knob takes the wheel when the active host settings say so.
// A pinch is logged, and one of 100 per cent is handed to the parent. The
// timer shows the cable layer again; the content holder follows a resized
// component through the transforms between them, and not a move alone.
TEST (CabinetViewport, WheelsPinchesTheTimerAndTheContentHolder)
{
    ViewportBench b;
    auto& v = *b.viewport;
    v.SetZoomPercent (100);
    auto* cabinet = b.rack.GetCabinet (0);
    ASSERT_NE (cabinet, nullptr);
    // The rack has to be higher than the view, or the plain wheel would have nowhere to scroll to.
    ASSERT_GT (v.getViewedComponent()->getHeight(), v.getHeight());
    const juce::ModifierKeys ctrl (juce::ModifierKeys::commandModifier);
    juce::MouseWheelDetails down {}, up {}, sideways {};
    down.deltaY = -0.5f;
    up.deltaY = 0.5f;
    sideways.deltaX = 0.5f;
    v.mouseWheelMove (b.EventAt (*cabinet, { 300, 10 }), down);
    EXPECT_GT (v.getViewPositionY(), 0);
    EXPECT_EQ (v.GetZoomPercent(), 100);
    // Only the vertical turn zooms, so a sideways one with Ctrl leaves the percent alone.
    v.mouseWheelMove (b.EventAt (*cabinet, { 300, 10 }, ctrl), sideways);
    EXPECT_EQ (v.GetZoomPercent(), 100) << "Ctrl without a vertical turn";
    juce::Component outside;
    b.window.addAndMakeVisible (outside);
    // The event comes from a sibling of the viewport, not from a component inside it, and is
    // ignored in spite of Ctrl.
    v.mouseWheelMove (b.EventAt (outside, { 1, 1 }, ctrl), up);
    EXPECT_EQ (v.GetZoomPercent(), 100);
    b.window.removeChildComponent (&outside);

    OmbrixKnob knob (&b.record);
    cabinet->addAndMakeVisible (knob);
    knob.setBounds (40, 40, 30, 30);
    auto& settings = OmbrixPrefs::GetInstance()->settings;
    // A copy of all the settings, not a reference, so that they can be put back whole after the
    // loop.
    const auto kept = settings;
    // The percent carries over from row to row. An active setting that gives the wheel to knobs
    // leaves it at 100. Active but switched off, the viewport zooms to 110. Not active, the
    // setting counts for nothing and the zoom goes on to 120.
    struct { bool active, knobsTakeIt; int zoom; } knobs[] = { { true, true, 100 }, { true, false, 110 }, { false, true, 120 } };
    for (const auto& k : knobs)
    {
        HostInstanceCount = k.active ? 1 : 0;
        settings.bMouseWheelingOverControlsAdjustsValue = k.knobsTakeIt;
        v.mouseWheelMove (b.EventAt (knob, { 10, 10 }, ctrl), up);
        EXPECT_EQ (v.GetZoomPercent(), k.zoom) << k.active << " " << k.knobsTakeIt;
    }
    HostInstanceCount = 0;
    settings = kept;
    cabinet->removeChildComponent (&knob);

    // Stands above the viewport to catch the pinches that the viewport hands on.
    struct Parent : juce::Component
    {
        void mouseMagnify (const juce::MouseEvent&, float amount) override { amounts.add (amount); }
        juce::Array<float> amounts;
    } parent;
    struct Capture : juce::Logger
    {
        void logMessage (const juce::String& line) override
        {
            // Keeps only the viewport's own lines, so that other output cannot upset the
            // comparison.
            if (line.startsWith ("CabinetMgrViewport::"))
                lines.add (line);
        }
        juce::StringArray lines;
    } capture;
    b.window.addAndMakeVisible (parent);
    parent.setBounds (b.window.getLocalBounds());
    // Moves the viewport out of the window and into this parent, where a pinch handed on will
    // arrive.
    parent.addAndMakeVisible (v);
    auto* previous = juce::Logger::getCurrentLogger();
    juce::Logger::setCurrentLogger (&capture);
    v.mouseMagnify (b.EventAt (v, { 50, 50 }), 1.004f);
    v.mouseMagnify (b.EventAt (v, { 50, 50 }), 1.2f);
    // Put back before the capture, a local object, goes out of scope.
    juce::Logger::setCurrentLogger (previous);
    // 1.004 comes to 100 per cent and is handed on, leaving only its entry in the log. 1.2 is used
    // by the viewport itself and adds the line with the new zoom.
    EXPECT_EQ (parent.amounts, juce::Array<float> (1.004f));
    juce::StringArray logged;
    logged.add ("CabinetMgrViewport::mouseMagnify - enter - scale = " + juce::String (1.004f));
    logged.add ("CabinetMgrViewport::mouseMagnify - enter - scale = " + juce::String (1.2f));
    logged.add ("CabinetMgrViewport::mouseMagnify - setting new Zoom left to = 120%");
    EXPECT_EQ (capture.lines, logged);
    // Back into the window, before the parent is taken out and destroyed.
    b.window.addAndMakeVisible (v);
    b.window.removeChildComponent (&parent);

    // The scroll bars move the view, each along its own axis.
    v.setViewPosition (0, 0);
    // The range start of 37.4 becomes the whole pixel 37, and the horizontal position stays at 0.
    v.scrollBarMoved (&v.getVerticalScrollBar(), 37.4);
    EXPECT_EQ (v.getViewPosition(), juce::Point<int> (0, 37));

    auto* cables = b.rack.GetCableMgr();
    ASSERT_NE (cables, nullptr);
    cables->setVisible (false);
    // A minute is far longer than the test, so the callback runs only by the direct call that
    // follows, which must also stop the timer.
    v.startTimer (60000);
    v.timerCallback();
    EXPECT_TRUE (cables->isVisible());
    EXPECT_FALSE (v.isTimerRunning());

    // The holder and the followed component have different parents under a common one, with a
    // scale of 2 between them. The holder is declared last, so it goes before the component it
    // follows.
    juce::Component top, middle, followed;
    CabContentHolder holder;
    top.setBounds (0, 0, 500, 500);
    top.addAndMakeVisible (middle);
    top.addAndMakeVisible (holder);
    middle.setBounds (10, 20, 300, 300);
    middle.setTransform (juce::AffineTransform::scale (2.0f));
    middle.addAndMakeVisible (followed);
    followed.setBounds (5, 5, 50, 40);
    holder.Follow (&followed);
    followed.setSize (60, 30);
    // The followed component's corner (5, 5) lies at (15, 25) with the middle's offset, and the
    // scale doubles that to (30, 50). Its size of 60 by 30 becomes 120 by 60.
    EXPECT_EQ (holder.getBounds(), top.getLocalArea (&followed, followed.getLocalBounds()));
    EXPECT_EQ (holder.getWidth(), 120);
    const auto before = holder.getBounds();
    // Only a change of size makes the holder follow, so its bounds stay where the last resize put
    // them.
    followed.setTopLeftPosition (8, 8);
    EXPECT_EQ (holder.getBounds(), before) << "a move alone";
}
