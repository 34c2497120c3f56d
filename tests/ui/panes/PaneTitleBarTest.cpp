#include "PaneTestSupport.h"
#include "host/ui/OmbrixLookAndFeel.h"

namespace
{
    struct PaneRecorder : CBasePane::Listener
    {
        void PaneStateChanged (CBasePane*, int change) override { log.add ("state " + juce::String (change)); }
        void PaneBonusButtonClicked (CBasePane*) override { log.add ("bonus"); }
        void PaneTitleBarDragged (CBasePane*, int dx, int dy, bool finished) override
        {
            log.add ("drag " + juce::String (dx) + " " + juce::String (dy) + (finished ? " up" : ""));
        }
        void PaneMenuRequested (CBasePane*) override { log.add ("menu"); }
        void PaneTabChanged (int index) override { log.add ("tab " + juce::String (index)); }
        juce::StringArray log;
    };

    struct TitleBarRecorder : CBasePaneTitleBar::Listener
    {
        void TitleBarRightClicked (int x, int y) override { log.add ("right " + juce::String (x) + " " + juce::String (y)); }
        void TitleBarTabChanged (int index, const juce::String& name) override { log.add ("tab " + juce::String (index) + " " + name); }
        void TitleBarBonusButtonClicked (CTitleBarBonusTextButton*, const juce::Uuid& id) override { log.add ("bonus " + id.toString()); }
        juce::StringArray log;
    };
}

// Two panes sharing a row, each 300 pixels wide.
class PaneTitleBar : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI gui;
    PaneHost host { 604, 400 };
    TestPane* left = nullptr;
    TestPane* right = nullptr;

    void SetUp() override
    {
        host.manager->AddRow (1.0);
        left = host.MakePane ("left");
        right = host.MakePane ("right");
        host.manager->AddPaneToRow (left, 0, 0.5);
        host.manager->AddPaneToRow (right, 0, 0.5);
    }
};

TEST_F (PaneTitleBar, ButtonsTextAndTextButtonsArePlacedFromTheRight)
{
    auto& bar = left->GetTitleBar();
    ASSERT_EQ (bar.getBounds(), juce::Rectangle<int> (0, 0, 300, 20));
    EXPECT_EQ (bar.GetButton (CTitleBarButton::closeKind).getBounds(), juce::Rectangle<int> (284, 6, 8, 8));
    EXPECT_EQ (bar.GetButton (CTitleBarButton::maximizeKind).getBounds(), juce::Rectangle<int> (272, 6, 8, 8));
    EXPECT_FALSE (bar.GetButton (CTitleBarButton::collapseKind).isVisible());
    EXPECT_FALSE (bar.GetButton (CTitleBarButton::restoreKind).isVisible());
    // The title is drawn from x 8 up to 16 pixels before the leftmost button.
    EXPECT_EQ (bar.GetTextRightEdge(), 272);

    auto* text = bar.AddBonusButton ("resume", juce::Uuid());
    text->setSize (40, 12);
    bar.LayoutButtons();
    EXPECT_EQ (text->getX(), 223);
    EXPECT_EQ (text->getY(), 4);

    auto* second = bar.AddBonusButton ("step", juce::Uuid());
    second->setSize (30, 12);
    bar.LayoutButtons();
    EXPECT_EQ (second->getX(), 264 - 30 - 1);
    EXPECT_EQ (text->getX(), 233 - 1 - 40 - 1);

    // With the collapse button allowed it takes the third slot.
    bar.SetButtonFlags (15);
    EXPECT_EQ (bar.GetButton (CTitleBarButton::collapseKind).getX(), 260);

    bar.RemoveAllBonusButtons();
    EXPECT_TRUE (bar.GetBonusButtons().isEmpty());
    EXPECT_EQ (bar.getNumChildComponents(), 4);
}

TEST_F (PaneTitleBar, MaximizeShowsOnlyRestoreAndRestoreBringsTheOthersBack)
{
    auto& bar = left->GetTitleBar();
    bar.GetButton (CTitleBarButton::maximizeKind).triggerClick();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return left->GetState() == CBasePane::stateMaximized; }));
    EXPECT_TRUE (bar.GetButton (CTitleBarButton::restoreKind).isVisible());
    EXPECT_EQ (bar.GetButton (CTitleBarButton::restoreKind).getX(), bar.getWidth() - 16);
    EXPECT_FALSE (bar.GetButton (CTitleBarButton::maximizeKind).isVisible());
    EXPECT_FALSE (bar.GetButton (CTitleBarButton::closeKind).isVisible());

    bar.GetButton (CTitleBarButton::restoreKind).triggerClick();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return left->GetState() == CBasePane::stateNormal; }));
    EXPECT_TRUE (bar.GetButton (CTitleBarButton::closeKind).isVisible());
    EXPECT_TRUE (bar.GetButton (CTitleBarButton::maximizeKind).isVisible());
    EXPECT_FALSE (bar.GetButton (CTitleBarButton::restoreKind).isVisible());
    EXPECT_EQ (bar.GetButton (CTitleBarButton::closeKind).getX(), 284);

    // A closed pane shows no button.
    bar.PerformButton (CTitleBarButton::closeKind);
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_FALSE (bar.GetButton (kind).isVisible());
}

// A pane alone in the one row fills the parent's height: it shows the close
// button only (or, without it, collapse), until it is maximized. Without a
// close button the others move up a slot.
TEST (PaneTitleBarAlone, APaneFillingTheParentShowsOnlyCloseOrCollapse)
{
    juce::ScopedJuceInitialiser_GUI gui;
    PaneHost host { 300, 400 };
    host.manager->AddRow (1.0);
    auto* pane = host.MakePane ("alone");
    host.manager->AddPaneToRow (pane, 0, 1.0);
    ASSERT_TRUE (pane->IsFillingParentHeight());
    auto& bar = pane->GetTitleBar();
    const int w = bar.getWidth();
    auto shown = [&bar]
    {
        juce::StringArray kinds;
        for (int kind = 0; kind < 4; ++kind)
            if (bar.GetButton (kind).isVisible())
                kinds.add (juce::String (kind) + "@" + juce::String (bar.GetButton (kind).getX()));
        return kinds.joinIntoString (",");
    };
    bar.SetButtonFlags (15);
    EXPECT_EQ (shown(), "3@" + juce::String (w - 16));
    bar.SetButtonFlags (2 | 1);
    EXPECT_EQ (shown(), "0@" + juce::String (w - 16));
    bar.SetButtonFlags (15);
    bar.PerformButton (CTitleBarButton::maximizeKind);
    EXPECT_EQ (shown(), "2@" + juce::String (w - 16));
    bar.PerformButton (CTitleBarButton::restoreKind);

    // Sharing the row: maximize in the first slot and collapse in the
    // second when there is no close button.
    auto* other = host.MakePane ("other");
    host.manager->AddPaneToRow (other, 0, 0.5);
    host.manager->AddRow (1.0);
    auto* below = host.MakePane ("below");
    host.manager->AddPaneToRow (below, 1, 1.0);
    ASSERT_FALSE (pane->IsFillingParentHeight());
    bar.SetButtonFlags (2 | 1);
    const int wide = bar.getWidth();
    EXPECT_EQ (shown(), "0@" + juce::String (wide - 28) + ",1@" + juce::String (wide - 16));
}

TEST (PaneTitleBarAlone, ButtonsReportStateChangesInOrder)
{
    juce::ScopedJuceInitialiser_GUI gui;
    TestPane pane ("alone", 120, 90);
    pane.setSize (60, 50);
    PaneRecorder first, second;
    pane.AddListener (&first);
    pane.AddListener (&second);

    auto& bar = pane.GetTitleBar();
    bar.PerformButton (CTitleBarButton::collapseKind);
    bar.PerformButton (CTitleBarButton::maximizeKind);
    bar.PerformButton (CTitleBarButton::restoreKind);
    bar.PerformButton (CTitleBarButton::closeKind);
    EXPECT_EQ (first.log, juce::StringArray ("state 0", "state 1", "state 2", "state 3"));
    EXPECT_EQ (second.log, first.log);
    EXPECT_FALSE (pane.isVisible());

    // Restore grows a pane smaller than its minimum size, and keeps a larger one.
    EXPECT_EQ (pane.getBounds(), juce::Rectangle<int> (0, 0, 120, 90));
    pane.setBounds (10, 20, 400, 300);
    pane.RestoreFromMaximized();
    EXPECT_EQ (pane.getBounds(), juce::Rectangle<int> (10, 20, 400, 300));
    EXPECT_EQ (pane.GetPreviousState(), CBasePane::stateNormal);
    EXPECT_EQ (pane.restoredCalls, 2);

    // A title bar without a pane only lays its buttons out.
    CBasePaneTitleBar orphan (nullptr);
    orphan.setSize (200, 20);
    orphan.PerformButton (CTitleBarButton::closeKind);
    EXPECT_EQ (orphan.GetState(), CBasePane::stateNormal);
}

TEST (PaneTitleBarAlone, MouseReportsRightClicksAndDrags)
{
    juce::ScopedJuceInitialiser_GUI gui;
    TestPane pane ("alone");
    pane.setSize (300, 200);
    PaneRecorder recorder;
    pane.AddListener (&recorder);
    TitleBarRecorder barRecorder;
    auto& bar = pane.GetTitleBar();
    bar.AddListener (&barRecorder);

    const auto leftButton = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto rightButton = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

    bar.mouseDown (MakeMouseEvent (bar, { 40.4f, 9.6f }, { 40.4f, 9.6f }, leftButton, false));
    bar.mouseUp (MakeMouseEvent (bar, { 40.4f, 9.6f }, { 40.4f, 9.6f }, {}, false));
    EXPECT_TRUE (recorder.log.isEmpty());
    EXPECT_TRUE (barRecorder.log.isEmpty());

    bar.mouseDown (MakeMouseEvent (bar, { 40.4f, 9.6f }, { 40.4f, 9.6f }, rightButton, false));
    EXPECT_EQ (barRecorder.log, juce::StringArray ("right 40 10"));
    EXPECT_EQ (recorder.log, juce::StringArray ("menu"));

    recorder.log.clear();
    DragComponent (bar, { 10.0f, 10.0f }, 30, -6, 2);
    EXPECT_EQ (recorder.log, juce::StringArray ("drag 15 -3", "drag 30 -6", "drag 30 -6 up"));
    bar.RemoveListener (&barRecorder);
}

TEST (PaneTitleBarAlone, TabsAreCreatedOnceReportChangesAndAreLogged)
{
    juce::ScopedJuceInitialiser_GUI gui;
    LogCapture log;
    TestPane pane ("output");
    pane.setSize (300, 200);
    PaneRecorder recorder;
    pane.AddListener (&recorder);
    auto& bar = pane.GetTitleBar();

    const auto rightButton = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    bar.mouseDown (MakeMouseEvent (bar, { 5, 5 }, { 5, 5 }, rightButton, false));
    EXPECT_FALSE (log.Lines().joinIntoString ("\n").contains ("num tabs"));

    bar.AddTab ("Output");
    auto* tabs = bar.GetTabBar();
    ASSERT_NE (tabs, nullptr);
    EXPECT_TRUE (tabs->isVisible());
    bar.AddTab ("Variables");
    EXPECT_EQ (bar.GetTabBar(), tabs);
    EXPECT_EQ (tabs->getNumTabs(), 2);
    EXPECT_EQ (tabs->getBounds(), juce::Rectangle<int> (8, 1, 256, 18));

    recorder.log.clear();
    tabs->setCurrentTabIndex (1);
    EXPECT_EQ (recorder.log, juce::StringArray ("tab 1"));
    EXPECT_TRUE (log.Contains ("New tab clicked, idx = 1, name = Variables"));

    bar.mouseDown (MakeMouseEvent (bar, { 5, 5 }, { 5, 5 }, rightButton, false));
    const auto lines = log.Lines();
    const int header = lines.indexOf (lines[lines.size() - 5]);
    EXPECT_TRUE (lines[header].startsWith ("num tabs = 2, parBounds: l,t = 8, 1    w,h = 256, 18")) << lines[header];
    EXPECT_TRUE (lines[header + 1].matchesWildcard ("Tab 0: l,t = *, *  w, h = *, *, name = Output, visible = 1", false))
        << lines[header + 1];
    EXPECT_TRUE (lines[header + 2].startsWith ("       parBounds: l,t = "));
    EXPECT_TRUE (lines[header + 3].contains ("name = Variables"));
}

// The title bar keeps pictures of its square tabs and its text buttons; what
// it shows after tabs come, a tab is chosen and a button is disabled is what
// the same bar drawn afresh shows.
TEST (PaneTitleBarAlone, KeptPicturesOfTabsAndButtonsFollowTheirChanges)
{
    juce::ScopedJuceInitialiser_GUI gui;
    OmbrixLookAndFeel look;
    TestPane kept ("kept"), fresh ("fresh");
    for (auto* pane : { &kept, &fresh })
    {
        pane->setLookAndFeel (&look);
        pane->setSize (500, 200);
    }
    const juce::Uuid resume;
    const auto both = [&] (const std::function<void (TestPane&)>& change)
    {
        change (kept);
        change (fresh);
        // The fresh bar draws every tab and button as it comes.
        auto& bar = fresh.GetTitleBar();
        if (auto* tabs = bar.GetTabBar())
            for (int i = 0; i < tabs->getNumTabs(); ++i)
                tabs->getTabButton (i)->setBufferedToImage (false);
        for (auto* child : bar.getChildren())
            if (dynamic_cast<CTitleBarBonusTextButton*> (child) != nullptr)
                child->setBufferedToImage (false);
    };
    const auto same = [&] (const char* step)
    {
        SCOPED_TRACE (step);
        auto& a = kept.GetTitleBar();
        const auto shown = a.createComponentSnapshot (a.getLocalBounds());
        const auto drawn = fresh.GetTitleBar().createComponentSnapshot (a.getLocalBounds());
        int differing = 0;
        for (int y = 0; y < shown.getHeight(); ++y)
            for (int x = 0; x < shown.getWidth(); ++x)
                differing += shown.getPixelAt (x, y) != drawn.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (differing, 0);
    };

    both ([&] (TestPane& pane)
    {
        auto& bar = pane.GetTitleBar();
        bar.AddBonusButton ("resume", resume);
        for (auto* name : { "Output", "MyModule", "Locals" })
            bar.AddTab (name);
    });
    same ("three tabs");
    auto* tabs = kept.GetTitleBar().GetTabBar();
    ASSERT_NE (tabs, nullptr);
    EXPECT_EQ (tabs->getTabButton (0)->getCachedComponentImage(), nullptr);
    EXPECT_NE (tabs->getTabButton (1)->getCachedComponentImage(), nullptr);
    EXPECT_EQ (tabs->getTabButton (2)->getCachedComponentImage(), nullptr);

    // The last tab becomes a square one between the ends.
    both ([] (TestPane& pane) { pane.GetTitleBar().AddTab ("Threads/Call Stack"); });
    same ("a fourth tab");
    EXPECT_NE (tabs->getTabButton (2)->getCachedComponentImage(), nullptr);
    both ([] (TestPane& pane) { pane.GetTitleBar().GetTabBar()->setCurrentTabIndex (2); });
    same ("the third tab chosen");
    both ([] (TestPane& pane) { pane.GetTitleBar().GetTabBar()->setCurrentTabIndex (1); });
    same ("the second tab chosen");
    both ([&] (TestPane& pane) { pane.SetBonusButtonEnabled (resume, false); });
    same ("the button disabled");

    for (auto* pane : { &kept, &fresh })
        pane->setLookAndFeel (nullptr);
}

TEST (PaneTitleBarAlone, TextButtonsReportTheirIdAndCanBeDisabledById)
{
    juce::ScopedJuceInitialiser_GUI gui;
    TestPane pane ("output");
    pane.setSize (300, 200);
    PaneRecorder recorder;
    pane.AddListener (&recorder);
    TitleBarRecorder barRecorder;
    pane.GetTitleBar().AddListener (&barRecorder);

    const juce::Uuid shared, other;
    auto* a = pane.GetTitleBar().AddBonusButton ("a", shared);
    auto* b = pane.GetTitleBar().AddBonusButton ("b", shared);
    EXPECT_EQ (a->getHeight(), 12);

    pane.SetBonusButtonEnabled (juce::Uuid(), false);
    EXPECT_TRUE (a->isEnabled());
    EXPECT_TRUE (b->isEnabled());
    pane.SetBonusButtonEnabled (shared, false);
    EXPECT_FALSE (a->isEnabled());
    EXPECT_TRUE (b->isEnabled());

    b->triggerClick();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! recorder.log.isEmpty(); }));
    EXPECT_EQ (recorder.log, juce::StringArray ("bonus"));
    EXPECT_EQ (barRecorder.log, juce::StringArray ("bonus " + shared.toString()));
    juce::ignoreUnused (other);
    pane.GetTitleBar().RemoveListener (&barRecorder);
}

TEST (PaneTitleBarAlone, GlyphsAreDrawnInTheStateColours)
{
    juce::ScopedJuceInitialiser_GUI gui;
    CTitleBarButton cross (CTitleBarButton::closeKind);
    cross.setSize (8, 8);

    auto render = [&] (bool over, bool down)
    {
        juce::Image image (juce::Image::ARGB, 8, 8, true);
        juce::Graphics g (image);
        cross.paintButton (g, over, down);
        // The glyph is anti-aliased: compare the colour, not the coverage.
        return image.getPixelAt (4, 4).withAlpha ((juce::uint8) 255);
    };
    auto near = [] (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) <= 3 && std::abs (a.getGreen() - b.getGreen()) <= 3
            && std::abs (a.getBlue() - b.getBlue()) <= 3;
    };

    EXPECT_TRUE (near (render (false, false), juce::Colour (0xffc8c8c8)));
    EXPECT_TRUE (near (render (true, false), juce::Colour (0xfffee600)));
    EXPECT_TRUE (near (render (true, true), juce::Colour (0xffff3232)));
    cross.setEnabled (false);
    EXPECT_TRUE (near (render (false, false), juce::Colour (0xff646464)));

    // The look and feel's colour wins over the default.
    juce::LookAndFeel_V4 lf;
    lf.setColour (PaneColourIds::titleButtonNormal, juce::Colours::green);
    cross.setEnabled (true);
    cross.setLookAndFeel (&lf);
    EXPECT_TRUE (near (render (false, false), juce::Colours::green));
    cross.setLookAndFeel (nullptr);
}

TEST (PaneTitleBarAlone, ALookAndFeelCanDrawTheTitleBarAndItsButtons)
{
    juce::ScopedJuceInitialiser_GUI gui;

    struct Designer : juce::LookAndFeel_V4, CBasePaneTitleBar::LookAndFeelMethods
    {
        void drawPaneTitleBar (juce::Graphics& g, CBasePaneTitleBar& bar) override
        {
            ++bars;
            g.fillAll (juce::Colours::orange);
            juce::ignoreUnused (bar);
        }
        void drawPaneTitleBarButton (juce::Graphics&, CTitleBarButton&, bool, bool) override { ++buttons; }
        int bars = 0, buttons = 0;
    } designer;

    TestPane pane ("design");
    pane.setSize (300, 200);
    pane.setLookAndFeel (&designer);
    auto image = pane.createComponentSnapshot (pane.getLocalBounds());
    EXPECT_EQ (designer.bars, 1);
    EXPECT_EQ (designer.buttons, 2);
    EXPECT_EQ (image.getPixelAt (100, 10), juce::Colours::orange);
    pane.setLookAndFeel (nullptr);

    // Without it, the title is drawn over the default background.
    auto plain = pane.createComponentSnapshot (pane.getLocalBounds());
    EXPECT_EQ (plain.getPixelAt (200, 1), juce::Colour (0xff010101));
}

TEST (PaneTitleBarAlone, StretchableResizerBarFillsItsColour)
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::StretchableLayoutManager layout;
    CResizerBar bar (&layout, 1, true);
    bar.setSize (6, 40);
    EXPECT_EQ (bar.createComponentSnapshot (bar.getLocalBounds()).getPixelAt (0, 0), juce::Colour (0xff989898));
}

// The bar's own drawing, without its children: the title stops 16 pixels
// before the leftmost button, a collapsed bar draws no title, and a bar with
// tabs draws their base line instead of the title.
TEST_F (PaneTitleBar, TheTitleStopsBeforeTheButtonsAndGivesWayToTabs)
{
    auto& bar = left->GetTitleBar();
    bar.SetTitle (juce::String::repeatedString ("l", 200));
    const auto background = juce::Colour (0xff010101);

    auto draw = [&]
    {
        juce::Image image (juce::Image::ARGB, bar.getWidth(), bar.getHeight(), true);
        juce::Graphics g (image);
        bar.paint (g);
        return image;
    };
    // Pixels that differ from the background inside columns [x0, x1), rows 1 to h - 2.
    auto inked = [&] (const juce::Image& image, int x0, int x1)
    {
        int count = 0;
        for (int y = 1; y < image.getHeight() - 1; ++y)
            for (int x = x0; x < x1; ++x)
                count += image.getPixelAt (x, y) != background ? 1 : 0;
        return count;
    };

    const auto normal = draw();
    // A title too long is cut just before x 264 (the narrow letters end it
    // within a few pixels of its limit).
    EXPECT_GT (inked (normal, 256, 264), 0);
    EXPECT_EQ (inked (normal, 1, 8), 0);
    EXPECT_EQ (inked (normal, 264, 299), 0);
    EXPECT_EQ (normal.getPixelAt (150, 0), background);

    bar.SetState (CBasePane::stateCollapsed);
    EXPECT_EQ (inked (draw(), 1, 299), 0);
    bar.SetState (CBasePane::stateNormal);

    // The tab bar runs from x 8 to 8 pixels before the leftmost button, or to
    // 16 pixels before the text buttons.
    bar.AddTab ("Output");
    EXPECT_EQ (bar.GetTabBar()->getBounds(), juce::Rectangle<int> (8, 1, 256, 18));
    const auto tabbed = draw();
    for (int x : { 1, 150, 298 })
        EXPECT_EQ (tabbed.getPixelAt (x, 17), juce::Colour (0xff666e70)) << x;
    EXPECT_EQ (inked (tabbed, 1, 299), 298);   // the base line alone

    auto* text = bar.AddBonusButton ("resume", juce::Uuid());
    text->setSize (40, 12);
    bar.LayoutButtons();
    EXPECT_EQ (bar.GetTabBar()->getBounds(), juce::Rectangle<int> (8, 1, 222 - 16, 18));
}
