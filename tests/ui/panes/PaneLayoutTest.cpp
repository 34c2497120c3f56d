#include "PaneTestSupport.h"

// Layout of the designer's rows at 1004 x 704: row 0 gets 560 and row 1 140 of
// the 700 pixels left by the bar; row 0 shares 992 pixels 15:35:15:35.
class PaneLayout : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI gui;
    PaneHost host { 1004, 704 };

    void SetUp() override { host.BuildDesigner(); }

    CPaneManager& manager() { return *host.manager; }
    CPaneManagerRow& row (int i) { return *host.manager->GetRow (i); }
};

TEST_F (PaneLayout, DesignerRowsAndWidthsFollowTheFractions)
{
    ASSERT_EQ (manager().GetNumRowBars(), 1);
    EXPECT_EQ (row (0).GetY(), 0);
    EXPECT_EQ (row (0).GetHeight(), 560);
    EXPECT_EQ (manager().GetRowBar (0)->getBounds(), juce::Rectangle<int> (0, 560, 1004, 4));
    EXPECT_EQ (row (1).GetY(), 564);
    EXPECT_EQ (row (1).GetHeight(), 140);

    EXPECT_EQ (host.controls->getBounds(), juce::Rectangle<int> (0, 0, 148, 560));
    EXPECT_EQ (host.design->getBounds(), juce::Rectangle<int> (152, 0, 347, 560));
    EXPECT_EQ (host.properties->getBounds(), juce::Rectangle<int> (503, 0, 148, 560));
    EXPECT_EQ (host.source->getBounds(), juce::Rectangle<int> (655, 0, 349, 560));
    EXPECT_EQ (host.output->getBounds(), juce::Rectangle<int> (0, 564, 1004, 140));

    ASSERT_EQ (row (0).GetNumPaneBars(), 3);
    EXPECT_EQ (row (0).GetPaneBar (0)->getBounds(), juce::Rectangle<int> (148, 0, 4, 560));
    EXPECT_EQ (row (0).GetPaneBar (2)->getBounds(), juce::Rectangle<int> (651, 0, 4, 560));

    EXPECT_EQ (manager().GetMinimumWidth(), 100 + 250 + 100 + 250 + 12);
    EXPECT_EQ (manager().GetMinimumHeight(), 300 + 100 + 4);
    EXPECT_EQ (manager().CountPanes(), 5);
}

TEST_F (PaneLayout, DraggingAPaneBarMovesOnlyTheBorderBetweenItsTwoPanes)
{
    auto* bar = row (0).GetPaneBar (1);
    DragComponent (*bar, { 2.0f, 100.0f }, 30, 0);

    EXPECT_EQ (host.controls->getBounds(), juce::Rectangle<int> (0, 0, 148, 560));
    EXPECT_EQ (host.design->getBounds(), juce::Rectangle<int> (152, 0, 377, 560));
    EXPECT_EQ (bar->getX(), 529);
    EXPECT_EQ (host.properties->getBounds(), juce::Rectangle<int> (533, 0, 118, 560));
    EXPECT_EQ (host.source->getBounds(), juce::Rectangle<int> (655, 0, 349, 560));

    // Further right the properties pane stops at its minimum width.
    DragComponent (*bar, { 2.0f, 100.0f }, 200, 0);
    EXPECT_EQ (host.properties->getWidth(), 100);
    EXPECT_EQ (host.design->getWidth(), 395);
    EXPECT_EQ (host.source->getBounds(), juce::Rectangle<int> (655, 0, 349, 560));

    // Far left the design pane stops at its minimum width; the properties pane
    // takes the room.
    DragComponent (*bar, { 2.0f, 100.0f }, -400, 0);
    EXPECT_EQ (host.design->getWidth(), 250);
    EXPECT_EQ (host.properties->getX(), 152 + 250 + 4);
    EXPECT_EQ (host.properties->getRight(), 651);

    // A parent resize changes only the last pane of each row and the last row.
    const auto controlsBefore = host.controls->getBounds();
    const auto designBefore = host.design->getBounds();
    host.parent.setSize (1204, 804);
    manager().UpdateLayout();
    EXPECT_EQ (host.controls->getBounds(), controlsBefore);
    EXPECT_EQ (host.design->getBounds(), designBefore);
    EXPECT_EQ (host.source->getBounds(), juce::Rectangle<int> (655, 0, 549, 560));
    EXPECT_EQ (host.output->getBounds(), juce::Rectangle<int> (0, 564, 1204, 240));
    EXPECT_EQ (manager().GetRowBar (0)->getWidth(), 1204);
}

TEST_F (PaneLayout, DraggingTheRowBarResizesBothRowsWithinTheirMinimums)
{
    auto* bar = manager().GetRowBar (0);
    DragComponent (*bar, { 100.0f, 2.0f }, 0, -100);
    EXPECT_EQ (row (0).GetHeight(), 460);
    EXPECT_EQ (host.design->getHeight(), 460);
    EXPECT_EQ (row (0).GetPaneBar (1)->getHeight(), 460);
    EXPECT_EQ (host.output->getBounds(), juce::Rectangle<int> (0, 464, 1004, 240));

    // Down to the output pane's minimum height of 100, and no further.
    DragComponent (*bar, { 100.0f, 2.0f }, 0, 400);
    EXPECT_EQ (row (0).GetHeight(), 600);
    EXPECT_EQ (host.output->getBounds(), juce::Rectangle<int> (0, 604, 1004, 100));

    // Up to the design pane's minimum height of 300.
    DragComponent (*bar, { 100.0f, 2.0f }, 0, -500);
    EXPECT_EQ (row (0).GetHeight(), 300);
    EXPECT_EQ (host.output->getY(), 304);
    EXPECT_EQ (host.output->getBottom(), 704);
}

TEST_F (PaneLayout, HidingTheLastPaneOfARowGivesTheOtherRowsTheHeight)
{
    manager().TogglePaneVisibility (host.output);
    EXPECT_FALSE (host.output->isVisible());
    EXPECT_EQ (manager().GetNumRowBars(), 0);
    EXPECT_EQ (row (0).GetHeight(), 704);
    EXPECT_EQ (host.design->getHeight(), 704);

    manager().TogglePaneVisibility (host.output);
    EXPECT_TRUE (host.output->isVisible());
    ASSERT_EQ (manager().GetNumRowBars(), 1);
    EXPECT_EQ (row (0).GetHeight(), 560);
    EXPECT_EQ (host.output->getBounds(), juce::Rectangle<int> (0, 564, 1004, 140));
}

TEST_F (PaneLayout, AHiddenPaneComesBackAtItsFormerIndexOrAtTheEnd)
{
    manager().TogglePaneVisibility (host.design);
    EXPECT_FALSE (host.design->isVisible());
    EXPECT_EQ (row (0).GetNumShownPanes(), 3);
    EXPECT_EQ (row (0).GetNumPaneBars(), 2);
    EXPECT_EQ (host.source->getRight(), 1004);

    manager().TogglePaneVisibility (host.design);
    EXPECT_EQ (row (0).IndexOfPane (host.design), 1);

    // Hidden at index 3 of a row that then holds two panes: appended.
    manager().TogglePaneVisibility (host.source);
    manager().TogglePaneVisibility (host.controls);
    EXPECT_EQ (row (0).GetNumShownPanes(), 2);
    manager().TogglePaneVisibility (host.source);
    EXPECT_EQ (row (0).IndexOfPane (host.source), 2);
    EXPECT_EQ (host.source->getRight(), 1004);

    // A closed pane shown again is back in state 0.
    host.properties->GetTitleBar().PerformButton (CTitleBarButton::closeKind);
    EXPECT_EQ (host.properties->GetState(), CBasePane::stateClosed);
    EXPECT_FALSE (host.properties->isVisible());
    manager().TogglePaneVisibility (host.properties);
    EXPECT_EQ (host.properties->GetState(), CBasePane::stateNormal);
    EXPECT_TRUE (host.properties->isVisible());
    // ... with its buttons back, although its size came back unchanged.
    EXPECT_TRUE (host.properties->GetTitleBar().GetButton (CTitleBarButton::closeKind).isVisible());
    EXPECT_TRUE (host.properties->GetTitleBar().GetButton (CTitleBarButton::maximizeKind).isVisible());
}

TEST_F (PaneLayout, MaximizeHidesEverythingElseAndRestoreBringsItBack)
{
    host.design->GetTitleBar().PerformButton (CTitleBarButton::maximizeKind);
    EXPECT_EQ (host.design->GetState(), CBasePane::stateMaximized);
    EXPECT_EQ (host.design->getBounds(), juce::Rectangle<int> (0, 0, 1004, 704));
    EXPECT_FALSE (host.controls->isVisible());
    EXPECT_FALSE (host.source->isVisible());
    EXPECT_FALSE (host.output->isVisible());
    EXPECT_FALSE (row (0).GetPaneBar (0)->isVisible());
    EXPECT_EQ (manager().GetNumRowBars(), 0);
    EXPECT_TRUE (manager().IsRowMaximized (0));
    EXPECT_TRUE (manager().HasMaximizedPane());
    EXPECT_EQ (host.events, juce::StringArray ("maximized"));

    host.design->GetTitleBar().PerformButton (CTitleBarButton::restoreKind);
    EXPECT_EQ (host.design->GetState(), CBasePane::stateNormal);
    EXPECT_EQ (host.design->restoredCalls, 1);
    EXPECT_TRUE (host.output->isVisible());
    EXPECT_TRUE (host.controls->isVisible());
    EXPECT_EQ (row (0).GetHeight(), 560);
    EXPECT_EQ (host.design->getBounds(), juce::Rectangle<int> (152, 0, 347, 560));
    EXPECT_EQ (host.output->getBounds(), juce::Rectangle<int> (0, 564, 1004, 140));
    EXPECT_EQ (host.events, juce::StringArray ("maximized", "restored"));

    // The View menu's restore finds the maximized pane of every row and logs
    // the panes.
    manager().PerformPaneMenuItem (host.source, CPaneManager::menuMaximize);
    EXPECT_FALSE (host.design->isVisible());
    LogCapture log;
    manager().RestoreMaximizedPanes();
    EXPECT_TRUE (log.Contains ("LogPanes: idx 0: x,y = 0, 0, w,h = 148, 560"));
    EXPECT_TRUE (log.Contains ("LogPanes: idx 0: x,y = 0, 564, w,h = 1004, 140"));
    EXPECT_EQ (host.source->GetState(), CBasePane::stateNormal);
    EXPECT_TRUE (host.design->isVisible());
    EXPECT_TRUE (host.output->isVisible());
}

// The designer builds its panes before it has a size: the first layout at a
// real size goes by the fractions, not by bars placed while it was empty.
TEST (PaneLayoutSmall, PanesBuiltInAnEmptyParentGetTheirFractionsOnceItHasASize)
{
    juce::ScopedJuceInitialiser_GUI gui;
    PaneHost built (1004, 704);
    built.BuildDesigner();

    PaneHost empty (0, 0);
    empty.BuildDesigner();
    empty.parent.setSize (1004, 704);
    empty.manager->UpdateLayout();

    for (const auto& pair : { std::make_pair (built.controls, empty.controls), std::make_pair (built.design, empty.design),
                        std::make_pair (built.properties, empty.properties), std::make_pair (built.source, empty.source),
                        std::make_pair (built.output, empty.output) })
        EXPECT_EQ (pair.second->getBounds(), pair.first->getBounds()) << pair.first->GetPaneName();
    EXPECT_EQ (empty.properties->getWidth(), 148);
    EXPECT_EQ (empty.output->getHeight(), 140);
}

TEST (PaneLayoutSmall, RestoreKeepsOtherRowsHiddenWhenTheyDoNotFit)
{
    juce::ScopedJuceInitialiser_GUI gui;
    PaneHost host (1004, 380);
    host.BuildDesigner();

    host.design->GetTitleBar().PerformButton (CTitleBarButton::maximizeKind);
    host.design->GetTitleBar().PerformButton (CTitleBarButton::restoreKind);
    EXPECT_EQ (host.design->GetState(), CBasePane::stateNormal);
    EXPECT_TRUE (host.controls->isVisible());
    EXPECT_FALSE (host.output->isVisible());
    EXPECT_FALSE (host.manager->GetRow (1)->IsShown());

    // At the boundary: the two rows' minimum heights plus the 4-pixel bar.
    PaneHost probe (1004, 704);
    probe.BuildDesigner();
    const int needed = probe.manager->GetRow (0)->GetMinimumHeight() + probe.manager->GetRow (1)->GetMinimumHeight() + 4;
    for (auto [height, fits] : { std::make_pair (needed, true), std::make_pair (needed - 1, false) })
    {
        PaneHost sized (1004, height);
        sized.BuildDesigner();
        sized.design->GetTitleBar().PerformButton (CTitleBarButton::maximizeKind);
        sized.design->GetTitleBar().PerformButton (CTitleBarButton::restoreKind);
        EXPECT_EQ (sized.manager->GetRow (1)->IsShown(), fits) << height;
        EXPECT_EQ (sized.output->isVisible(), fits) << height;
    }
}

TEST_F (PaneLayout, ClosingAMaximizedPaneBringsBackItsRowAndTheOtherRows)
{
    host.design->GetTitleBar().PerformButton (CTitleBarButton::maximizeKind);
    host.design->GetTitleBar().PerformButton (CTitleBarButton::closeKind);
    EXPECT_EQ (host.events, juce::StringArray ("maximized", "visibility"));

    EXPECT_FALSE (host.design->isVisible());
    EXPECT_TRUE (host.controls->isVisible());
    EXPECT_TRUE (host.source->isVisible());
    EXPECT_TRUE (host.output->isVisible());
    EXPECT_EQ (manager().GetNumRowBars(), 1);
    EXPECT_EQ (host.source->getRight(), 1004);
    EXPECT_EQ (host.output->getBottom(), 704);
}

TEST_F (PaneLayout, CollapsedPanesAreStripsAndTheRestTakesTheRoom)
{
    // A collapsed middle pane leaves a strip; the pane to its right takes the
    // freed width.
    host.design->GetTitleBar().PerformButton (CTitleBarButton::collapseKind);
    EXPECT_EQ (host.design->collapsedCalls, 1);
    EXPECT_EQ (host.design->getBounds(), juce::Rectangle<int> (152, 0, 24, 560));
    EXPECT_EQ (row (0).GetPaneBar (1)->getX(), 176);
    EXPECT_EQ (host.properties->getBounds(), juce::Rectangle<int> (180, 0, 471, 560));
    EXPECT_EQ (host.source->getBounds(), juce::Rectangle<int> (655, 0, 349, 560));
    EXPECT_TRUE (host.design->GetTitleBar().GetButton (CTitleBarButton::restoreKind).isVisible());

    // Restoring gives it its minimum width, taken from the pane to its right.
    host.design->GetTitleBar().PerformButton (CTitleBarButton::restoreKind);
    EXPECT_EQ (host.design->getBounds(), juce::Rectangle<int> (152, 0, 250, 560));
    EXPECT_EQ (host.properties->getBounds(), juce::Rectangle<int> (406, 0, 245, 560));

    // Two collapsed panes at the end: the last other pane ends 48 pixels short.
    host.properties->GetTitleBar().PerformButton (CTitleBarButton::collapseKind);
    host.source->GetTitleBar().PerformButton (CTitleBarButton::collapseKind);
    EXPECT_EQ (host.design->getRight(), 1004 - 48);
    EXPECT_EQ (host.properties->getBounds(), juce::Rectangle<int> (956, 0, 24, 560));
    EXPECT_EQ (host.source->getBounds(), juce::Rectangle<int> (980, 0, 24, 560));
    EXPECT_FALSE (row (0).GetPaneBar (1)->isVisible());
    EXPECT_FALSE (row (0).GetPaneBar (2)->isVisible());
}

TEST_F (PaneLayout, ACollapsedFirstPaneHasNoVisibleBar)
{
    host.controls->GetTitleBar().PerformButton (CTitleBarButton::collapseKind);
    EXPECT_EQ (host.controls->getBounds(), juce::Rectangle<int> (0, 0, 24, 560));
    EXPECT_FALSE (row (0).GetPaneBar (0)->isVisible());
    EXPECT_EQ (host.design->getX(), 24);
    EXPECT_EQ (host.source->getRight(), 1004);
}

TEST_F (PaneLayout, TitleBarDragReordersPanesOnlyPastTheThreshold)
{
    auto& titleBar = host.design->GetTitleBar();
    const auto designBefore = host.design->getBounds();
    const auto controlsBefore = host.controls->getBounds();

    // Less than half the first pane's width (74) and less than its own width.
    DragComponent (titleBar, { 50.0f, 10.0f }, -60, 3);
    EXPECT_EQ (row (0).IndexOfPane (host.design), 1);
    EXPECT_EQ (host.design->getBounds(), designBefore);
    EXPECT_EQ (host.controls->getBounds(), controlsBefore);

    // While dragging past half of it the first pane moves aside.
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    titleBar.mouseDown (MakeMouseEvent (titleBar, { 50, 10 }, { 50, 10 }, left, false));
    titleBar.mouseDrag (MakeMouseEvent (titleBar, { -30, 10 }, { 50, 10 }, left, true));
    EXPECT_EQ (host.design->getX(), 72);
    EXPECT_EQ (host.controls->getX(), 347 + 4);
    titleBar.mouseUp (MakeMouseEvent (titleBar, { -30, 10 }, { 50, 10 }, juce::ModifierKeys(), true));

    EXPECT_EQ (row (0).IndexOfPane (host.design), 0);
    EXPECT_EQ (row (0).IndexOfPane (host.controls), 1);
    EXPECT_EQ (host.design->getBounds(), juce::Rectangle<int> (0, 0, 347, 560));
    EXPECT_EQ (host.controls->getBounds(), juce::Rectangle<int> (351, 0, 148, 560));
    EXPECT_EQ (row (0).GetPaneBar (0)->getX(), 347);

    // Dragging right past the next pane's far edge moves it into the slot.
    DragComponent (host.controls->GetTitleBar(), { 50.0f, 10.0f }, 160, 0);
    EXPECT_EQ (row (0).IndexOfPane (host.controls), 2);
    EXPECT_EQ (row (0).IndexOfPane (host.properties), 1);
    EXPECT_EQ (host.properties->getX(), 351);
}

TEST_F (PaneLayout, PaneMenuOffersWhatApplies)
{
    auto ids = [this] (CBasePane* pane)
    {
        juce::Array<int> result;
        const auto menu = manager().BuildPaneMenu (pane);
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            result.add (it.getItem().itemID);
        return result;
    };

    using M = CPaneManager;
    EXPECT_EQ (ids (host.controls), (juce::Array<int> { M::menuDetach, M::menuHide, M::menuMaximize,
                                                         M::menuMoveRowDown, M::menuMoveRight }));
    EXPECT_EQ (ids (host.design), (juce::Array<int> { M::menuDetach, M::menuHide, M::menuMaximize,
                                                       M::menuMoveRowDown, M::menuMoveLeft, M::menuMoveRight }));
    EXPECT_EQ (ids (host.output), (juce::Array<int> { M::menuDetach, M::menuHide, M::menuMaximize, M::menuMoveRowUp }));

    host.design->canDetach = false;
    EXPECT_FALSE (ids (host.design).contains (M::menuDetach));

    manager().PerformPaneMenuItem (host.design, M::menuMaximize);
    EXPECT_EQ (ids (host.design), (juce::Array<int> { M::menuRestore }));
    manager().PerformPaneMenuItem (host.design, M::menuRestore);

    // Moving the output row up puts it on top.
    manager().PerformPaneMenuItem (host.output, M::menuMoveRowUp);
    EXPECT_EQ (manager().GetRow (0)->GetShownPane (0), host.output);
    EXPECT_EQ (host.output->getY(), 0);
    EXPECT_EQ (host.design->getBottom(), 704);
    manager().PerformPaneMenuItem (host.output, M::menuMoveRowDown);
    EXPECT_EQ (manager().GetRow (1)->GetShownPane (0), host.output);

    manager().PerformPaneMenuItem (host.properties, M::menuMoveLeft);
    EXPECT_EQ (row (0).IndexOfPane (host.properties), 1);
    manager().PerformPaneMenuItem (host.properties, M::menuMoveRight);
    EXPECT_EQ (row (0).IndexOfPane (host.properties), 2);

    host.events.clear();
    manager().PerformPaneMenuItem (host.properties, M::menuHide);
    EXPECT_FALSE (host.properties->isVisible());
    EXPECT_EQ (host.events, juce::StringArray ("visibility"));

    // Alone in all rows: no detach item.
    for (auto* p : { (CBasePane*) host.controls, (CBasePane*) host.design, (CBasePane*) host.output })
        manager().TogglePaneVisibility (p);
    EXPECT_EQ (manager().CountPanes(), 1);
    EXPECT_EQ (ids (host.source), (juce::Array<int> { M::menuHide }));

    // A pane in no row gets no menu.
    TestPane stranger ("stranger");
    EXPECT_EQ (manager().BuildPaneMenu (&stranger).getNumItems(), 0);
}

TEST_F (PaneLayout, APaneAloneInAFullHeightRowShowsOnlyItsCloseButton)
{
    bool fills = true;
    manager().QueryPaneFillsParentHeight (host.design, fills);
    EXPECT_FALSE (fills);

    for (auto* p : { (CBasePane*) host.controls, (CBasePane*) host.properties, (CBasePane*) host.source, (CBasePane*) host.output })
        manager().TogglePaneVisibility (p);

    EXPECT_TRUE (host.design->IsFillingParentHeight());
    auto& bar = host.design->GetTitleBar();
    bar.LayoutButtons();
    EXPECT_TRUE (bar.GetButton (CTitleBarButton::closeKind).isVisible());
    EXPECT_EQ (bar.GetButton (CTitleBarButton::closeKind).getX(), bar.getWidth() - 16);
    EXPECT_FALSE (bar.GetButton (CTitleBarButton::maximizeKind).isVisible());
    EXPECT_FALSE (bar.GetButton (CTitleBarButton::restoreKind).isVisible());

    // Without the close button, the collapse button takes its place.
    bar.SetButtonFlags (CBasePaneTitleBar::allowCollapse | CBasePaneTitleBar::allowMaximize);
    EXPECT_FALSE (bar.GetButton (CTitleBarButton::closeKind).isVisible());
    EXPECT_TRUE (bar.GetButton (CTitleBarButton::collapseKind).isVisible());
    EXPECT_EQ (bar.GetButton (CTitleBarButton::collapseKind).getX(), bar.getWidth() - 16);
}

TEST (PaneRows, RowEntriesAndQueriesAreSafeOnBadInput)
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::Component parent;
    parent.setSize (400, 300);
    CPaneManagerRow row (&parent, 1.0);
    TestPane a ("a", 100, 120), b ("b", 100, 80);

    EXPECT_EQ (row.GetMinimumHeight(), 0);
    row.InsertPane (nullptr, 0.5, -1);
    row.InsertPane (&a, 0.5, -1);
    row.InsertPane (&b, 0.5, 0);
    EXPECT_EQ (row.GetShownPane (0), &b);
    EXPECT_EQ (row.GetShownPane (1), &a);
    EXPECT_EQ (row.GetMinimumHeight(), 120);

    TestPane stranger ("stranger");
    row.RemovePane (&stranger);
    EXPECT_EQ (row.GetNumShownPanes(), 2);
    EXPECT_FALSE (row.TogglePane (&stranger));
    EXPECT_EQ (row.GetPaneFraction (&stranger), 0.0);

    PaneHost host (400, 300);
    host.manager->AddPaneToRow (&stranger, 3, 1.0);
    int r = 0, c = 0;
    EXPECT_FALSE (host.manager->FindPane (&stranger, r, c));
    EXPECT_EQ (r, -1);
    EXPECT_EQ (c, -1);
    EXPECT_FALSE (host.manager->IsRowMaximized (7));
    EXPECT_EQ (host.manager->CountShownRowsBelow (-3), 0);
    host.manager->MoveRowUp (5);
    host.manager->TogglePaneVisibility (nullptr);
    EXPECT_FALSE (host.manager->DetachPane (&stranger, false));
}

TEST_F (PaneLayout, ListenersAreToldLastAddedFirstAndMayLeaveMidCall)
{
    struct Recorder : CPaneManager::Listener
    {
        Recorder (juce::StringArray& l, const char* n, CPaneManager& m, bool leave)
            : log (l), name (n), manager (m), leaveWhenTold (leave) {}
        void PanesMaximized() override
        {
            log.add (name);
            if (leaveWhenTold)
                manager.RemoveListener (this);
        }
        juce::StringArray& log;
        juce::String name;
        CPaneManager& manager;
        bool leaveWhenTold;
    };

    juce::StringArray log;
    Recorder first (log, "first", manager(), false), second (log, "second", manager(), true);
    manager().AddListener (&first);
    manager().AddListener (&second);
    manager().AddListener (&second);

    manager().MaximizePane (host.design);
    EXPECT_EQ (log, juce::StringArray ("second", "first"));
    manager().RestorePane (host.design);
    manager().MaximizePane (host.design);
    EXPECT_EQ (log, juce::StringArray ("second", "first", "first"));
    manager().RemoveListener (&first);
}

TEST_F (PaneLayout, AWholeRowMaximizesAndRestoresWithoutTouchingPaneStates)
{
    EXPECT_FALSE (manager().CanRestoreRow (1));
    manager().MaximizeRow (1);
    EXPECT_TRUE (manager().IsRowMaximized (1));
    EXPECT_TRUE (manager().CanRestoreRow (1));
    EXPECT_EQ (host.output->getBounds(), juce::Rectangle<int> (0, 0, 1004, 704));
    EXPECT_FALSE (host.design->isVisible());
    EXPECT_EQ (host.output->GetState(), CBasePane::stateNormal);

    manager().RestoreRow (1);
    EXPECT_FALSE (manager().IsRowMaximized (1));
    EXPECT_TRUE (host.design->isVisible());
    EXPECT_EQ (host.output->getBounds(), juce::Rectangle<int> (0, 564, 1004, 140));
    EXPECT_EQ (host.events, juce::StringArray ("maximized", "restored"));
}
