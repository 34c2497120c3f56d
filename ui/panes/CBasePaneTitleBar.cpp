/*
 * Runs the strip across the top of a pane: it places and paints the glyph buttons, tabs, extra
 * text buttons and title, and turns mouse input into listener calls. A glyph click travels through
 * buttonClicked to PerformButton, which updates the state shared with the pane, tells the pane's
 * listeners and then calls the pane's hook. Drags, right clicks, tab changes and extra buttons do
 * not touch that state and are passed straight to the bar's own listeners. Positions come from one
 * layout pass over state, flags and size, so code that changes any of these has to run it again.
 * Painting relies on the text edge and button visibility which that pass left behind.
 */
#include "ui/panes/CBasePaneTitleBar.h"
#include "ui/panes/CBasePane.h"
#include "ui/helpers/ListenerCalls.h"
#include "services/TimeStampLogger.h"

//==============================================================================
CTitleBarButton::CTitleBarButton (int kindToUse)
    : juce::Button (juce::String()), kind (kindToUse)
{
}

// Picks the first match in a fixed precedence: disabled, pressed, hovered, normal. A pressed
// button is usually hovered too, so testing hover first would hide the pressed colour.
juce::Colour CTitleBarButton::GetGlyphColour (bool isMouseOver, bool isButtonDown) const
{
    const bool parentDisabled = getParentComponent() != nullptr && ! getParentComponent()->isEnabled();

    if (! isEnabled() || parentDisabled)
        return PaneColours::Find (*this, PaneColourIds::titleButtonDisabled);
    if (isButtonDown)
        return PaneColours::Find (*this, PaneColourIds::titleButtonDown);
    if (isMouseOver)
        return PaneColours::Find (*this, PaneColourIds::titleButtonOver);
    return PaneColours::Find (*this, PaneColourIds::titleButtonNormal);
}

void CTitleBarButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    // A look-and-feel that implements the title bar's drawing methods takes over the whole button;
    // the built-in glyphs are the fallback for one that does not.
    if (auto* methods = dynamic_cast<CBasePaneTitleBar::LookAndFeelMethods*> (&getLookAndFeel()))
    {
        methods->drawPaneTitleBarButton (g, *this, isMouseOver, isButtonDown);
        return;
    }

    g.setColour (GetGlyphColour (isMouseOver, isButtonDown));

    switch (kind)
    {
        case collapseKind: DrawDash (g); break;
        case maximizeKind: DrawPlus (g); break;
        case restoreKind:  DrawSquare (g); break;
        case closeKind:    DrawCross (g); break;
        default: break;
    }
}

void CTitleBarButton::DrawDash (juce::Graphics& g) const
{
    // The glyph scales with the button: at 8 by 8 the dash runs from (0, 4) to (8, 4).
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.drawLine (0.0f, h / 2.0f, w, h / 2.0f, lineThickness);
}

void CTitleBarButton::DrawPlus (juce::Graphics& g) const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.drawLine (0.0f, h / 2.0f, w, h / 2.0f, lineThickness);
    g.drawLine (w / 2.0f, 0.0f, w / 2.0f, h, lineThickness);
}

void CTitleBarButton::DrawSquare (juce::Graphics& g) const
{
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) getWidth(), (float) getHeight()), lineThickness);
}

void CTitleBarButton::DrawCross (juce::Graphics& g) const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // The ends are inset by one pixel, so an 8 by 8 button gets diagonals between (1, 1) and (7,
    // 7), and (7, 1) and (1, 7).
    g.drawLine (1.0f, 1.0f, w - 1.0f, h - 1.0f, lineThickness);
    g.drawLine (w - 1.0f, 1.0f, 1.0f, h - 1.0f, lineThickness);
}

//==============================================================================
CTitleBarBonusTextButton::CTitleBarBonusTextButton (const juce::String& text, const juce::Uuid& idToUse)
    : juce::TextButton (text), id (idToUse)
{
    // The button listens to itself, so that a plain JUCE click arrives in buttonClicked and leaves
    // again with the button's id attached.
    addListener (this);
}

CTitleBarBonusTextButton::~CTitleBarBonusTextButton()
{
    removeListener (this);
}

void CTitleBarBonusTextButton::AddListener (Listener* listener)
{
    // Null is ignored and a repeated registration has no effect, so a listener gets one call per
    // click and a single RemoveListener undoes it.
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void CTitleBarBonusTextButton::RemoveListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void CTitleBarBonusTextButton::buttonClicked (juce::Button*)
{
    CallListenersLastFirst (listeners, [this] (Listener& l) { l.BonusButtonClicked (this, id); });
}

//==============================================================================
CTitleBarTabBar::CTitleBarTabBar()
    : juce::TabbedButtonBar (juce::TabbedButtonBar::TabsAtTop)
{
}

void CTitleBarTabBar::AddListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void CTitleBarTabBar::RemoveListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

// JUCE calls this whenever the current index changes, not just on a click: adding the first tab to
// an empty bar selects it and reports index 0.
void CTitleBarTabBar::currentTabChanged (int index, const juce::String& name)
{
    LogLine ("New tab clicked, idx = " + juce::String (index) + ", name = " + name);
    CallListenersLastFirst (listeners, [&] (Listener& l) { l.TabChanged (index, name); });
}

//==============================================================================
CBasePaneTitleBar::CBasePaneTitleBar (CBasePane* owner)
    : pane (owner)
{
    // The four glyph buttons exist for the bar's whole life; a state or flag change merely shows,
    // hides and moves them.
    for (auto* b : { &collapseButton, &maximizeButton, &restoreButton, &closeButton })
    {
        b->setSize (8, 8);
        b->addListener (this);
        addAndMakeVisible (*b);
    }
}

// Unregisters from the children before they go. The tab bar is still alive when the listener is
// removed from it, and the bonus buttons are dropped by the same routine used at run time.
CBasePaneTitleBar::~CBasePaneTitleBar()
{
    if (tabBar != nullptr)
        tabBar->RemoveListener (this);

    RemoveAllBonusButtons();
    tabBar.reset();

    for (auto* b : { &collapseButton, &maximizeButton, &restoreButton, &closeButton })
        b->removeListener (this);
}

void CBasePaneTitleBar::AddListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void CBasePaneTitleBar::RemoveListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

CTitleBarButton& CBasePaneTitleBar::GetButton (int kind)
{
    switch (kind)
    {
        case CTitleBarButton::collapseKind: return collapseButton;
        case CTitleBarButton::maximizeKind: return maximizeButton;
        case CTitleBarButton::restoreKind:  return restoreButton;
        default:                            return closeButton;
    }
}

// Replaces the whole mask rather than adding to it, so the caller passes every button it wants to
// allow.
void CBasePaneTitleBar::SetButtonFlags (int flags)
{
    buttonFlags = flags;
    LayoutButtons();
}

// Reads the visibility flags set by the last LayoutButtons, so the answer is as current as that
// pass.
bool CBasePaneTitleBar::AnyGlyphButtonShown() const
{
    return collapseButton.isVisible() || maximizeButton.isVisible()
        || restoreButton.isVisible() || closeButton.isVisible();
}

// Recomputes every position from scratch, working from the right edge inwards: glyph buttons, then
// bonus buttons, then the tabs in what is left. The order matters because each group starts where
// the previous one ended.
void CBasePaneTitleBar::LayoutButtons()
{
    const int w = getWidth();
    const int h = getHeight();
    const int y = juce::jmax (0, (h - 8) / 2);
    // Left edges of 8-pixel buttons with 4-pixel gaps, starting 8 pixels from the right edge. A
    // bar 200 wide gives 184, 172, 160 and 148.
    const int slots[] = { w - 16, w - 28, w - 40, w - 52 };

    // A hidden button keeps its old bounds, which is why the search for the leftmost button below
    // must check visibility first.
    auto show = [y] (CTitleBarButton& b, bool visible, int x)
    {
        b.setVisible (visible);
        if (visible)
            b.setBounds (x, y, 8, 8);
    };

    textRightEdge = w;

    // The pane answers by asking its listeners, so layout calls out of this class. This test comes
    // before the collapsed one and therefore also takes a collapsed pane that fills the height.
    // Such a pane gets a single button in the rightmost slot: close if allowed, otherwise collapse
    // if allowed.
    if (state != CBasePane::stateMaximized && pane != nullptr && pane->IsFillingParentHeight())
    {
        show (maximizeButton, false, 0);
        show (restoreButton, false, 0);

        const bool closeShown = (buttonFlags & allowClose) != 0;
        const bool collapseShown = ! closeShown && (buttonFlags & allowCollapse) != 0;
        show (closeButton, closeShown, slots[0]);
        show (collapseButton, collapseShown, slots[0]);
    }
    else if (state == CBasePane::stateCollapsed || state == CBasePane::stateMaximized)
    {
        show (restoreButton, (buttonFlags & allowRestore) != 0, slots[0]);
        show (collapseButton, false, 0);
        show (maximizeButton, false, 0);
        show (closeButton, false, 0);
    }
    else if (state != CBasePane::stateNormal)
    {
        for (auto* b : { &collapseButton, &maximizeButton, &restoreButton, &closeButton })
            show (*b, false, 0);
    }
    else
    {
        // The slot advances past shown buttons alone, so a disallowed one leaves no gap. In a bar
        // 200 wide with close and collapse allowed but not maximize, close sits at 184 and
        // collapse at 172.
        int slot = 0;
        const bool closeShown = (buttonFlags & allowClose) != 0;
        show (closeButton, closeShown, slots[slot]);
        if (closeShown) ++slot;

        const bool maximizeShown = (buttonFlags & allowMaximize) != 0;
        show (maximizeButton, maximizeShown, slots[slot]);
        if (maximizeShown) ++slot;

        show (collapseButton, (buttonFlags & allowCollapse) != 0, slots[slot]);
        show (restoreButton, false, 0);
    }

    int leftmost = w;
    bool anyShown = false;

    for (auto* b : { &collapseButton, &maximizeButton, &restoreButton, &closeButton })
    {
        if (b->isVisible())
        {
            leftmost = juce::jmin (leftmost, b->getX());
            anyShown = true;
        }
    }

    textRightEdge = anyShown ? leftmost : w;

    // Right limit for the bonus buttons and tabs. With the leftmost glyph at 160 it is 152; with
    // no glyph in a bar 200 wide it is 184.
    int edge = anyShown ? leftmost - 8 : w - 16;

    // Walks backwards while moving left, so the buttons read left to right in the order they were
    // added. From an edge of 152, a button 50 wide lands at 101 and the next edge is 100.
    for (int i = bonusButtons.size(); --i >= 0;)
    {
        auto* b = bonusButtons.getUnchecked (i);
        const int x = edge - b->getWidth() - 1;
        b->setTopLeftPosition (x, juce::jmax (0, (h - b->getHeight()) / 2));
        edge = x - 1;
    }

    // The third argument is a width measured from x = 8. Without bonus buttons an edge of 152
    // gives 144, ending exactly at the edge; with them an edge of 100 gives 84, ending at 92 and
    // leaving 8 pixels free.
    if (tabBar != nullptr && tabBar->getNumTabs() > 0)
        tabBar->setBounds (8, 1, bonusButtons.isEmpty() ? edge - 8 : edge - 16, h - 2);
}

// Creates the tab bar on first use, so a pane without tabs has a null tabBar, which the other
// methods check for.
void CBasePaneTitleBar::AddTab (const juce::String& name)
{
    if (tabBar == nullptr)
    {
        tabBar = std::make_unique<CTitleBarTabBar>();
        addChildComponent (*tabBar);
        // Registered before the first tab is added, so the selection of that tab already reaches
        // the title bar's listeners from inside this call.
        tabBar->AddListener (this);
    }

    tabBar->addTab (name, PaneColours::Find (*this, PaneColourIds::bodyBackground), -1);
    // The tabs are painted with the pane at every stop of the debugger but
    // change only when one is chosen, hovered or focused, which repaints it:
    // the square ones between the ends keep their pictures. (The ends' round
    // corners, blended from a picture, would come out a shade off.) A new
    // tab makes the last one a square one, which starts its picture afresh.
    const int lastTab = tabBar->getNumTabs() - 1;
    // The whole row is revisited because a tab that was last may now be in the middle. With four
    // tabs, 1 and 2 are buffered; with one or two tabs, none is.
    for (int i = 0; i <= lastTab; ++i)
        if (auto* button = tabBar->getTabButton (i))
            button->setBufferedToImage (i > 0 && i < lastTab);
    tabBar->setVisible (true);
    LayoutButtons();
    repaint();
}

CTitleBarBonusTextButton* CBasePaneTitleBar::AddBonusButton (const juce::String& text, const juce::Uuid& id)
{
    auto* button = new CTitleBarBonusTextButton (text, id);
    // Like the tabs: painted often, changed seldom.
    button->setBufferedToImage (true);
    button->AddListener (this);
    addAndMakeVisible (button);

    // Derived from the standard bar height, not the current one, so a button can be added before
    // the bar has been given its size. The size must be set before LayoutButtons, which places
    // buttons by their width.
    const int buttonHeight = titleBarHeight - 8;
    button->setSize (getLookAndFeel().getTextButtonWidthToFitText (*button, buttonHeight), buttonHeight);

    bonusButtons.add (button);
    LayoutButtons();
    return button;
}

// Does not lay out again: the tabs take up the freed space at the next LayoutButtons.
void CBasePaneTitleBar::RemoveAllBonusButtons()
{
    for (auto* b : bonusButtons)
    {
        b->RemoveListener (this);
        removeChildComponent (b);
    }

    bonusButtons.clear();
}

// Diagnostic output, reached by right-clicking a bar that has tabs.
void CBasePaneTitleBar::LogTabs()
{
    if (tabBar == nullptr)
        return;

    const auto bounds = tabBar->getBoundsInParent();
    LogLine ("num tabs = " + juce::String (tabBar->getNumTabs())
             + ", parBounds: l,t = " + juce::String (bounds.getX()) + ", " + juce::String (bounds.getY())
             + "    w,h = " + juce::String (bounds.getWidth()) + ", " + juce::String (bounds.getHeight()));

    for (int i = 0; i < tabBar->getNumTabs(); ++i)
    {
        auto* tab = tabBar->getTabButton (i);
        if (tab == nullptr)
            continue;

        LogLine ("Tab " + juce::String (i) + ": l,t = " + juce::String (tab->getX()) + ", " + juce::String (tab->getY())
                 + "  w, h = " + juce::String (tab->getWidth()) + ", " + juce::String (tab->getHeight())
                 + ", name = " + tab->getName() + ", visible = " + juce::String (tab->isVisible() ? 1 : 0));

        const auto position = tab->getBoundsInParent().getPosition();
        LogLine ("       parBounds: l,t = " + juce::String (position.x) + ", " + juce::String (position.y));
    }
}

void CBasePaneTitleBar::DrawDefaultTitleBar (juce::Graphics& g, CBasePaneTitleBar& bar)
{
    const int w = bar.getWidth();
    const int h = bar.getHeight();

    g.fillAll (PaneColours::Find (bar, PaneColourIds::titleBarBackground));
    g.setColour (PaneColours::Find (bar, PaneColourIds::titleBarOutline));
    g.drawRect (0, 0, w, h, 1);

    // A collapsed pane shows just the background and outline, with neither title nor tab line.
    if (bar.state == CBasePane::stateCollapsed)
        return;

    if (bar.tabBar != nullptr && bar.tabBar->getNumTabs() > 0)
    {
        g.setColour (juce::Colour (0xff666e70));
        g.fillRect (0, h - 3, w, 1);
        return;
    }

    // Leaves 4 pixels above and below the text. In a bar 20 high the limit is 12: a taller font is
    // reduced to it, a smaller one is kept.
    const int textHeight = h - 8;
    if (textHeight > 0 && g.getCurrentFont().getHeight() > (float) textHeight)
        g.setFont (g.getCurrentFont().withHeight ((float) textHeight));

    // The text starts at x = 8, so a margin of 16 ends it 8 pixels before the leftmost glyph: with
    // that glyph at 160 the width is 144, ending at 152. With no glyph shown, the margin of 8 lets
    // it run to the bar's right edge.
    const int margin = bar.AnyGlyphButtonShown() ? 16 : 8;
    const int textWidth = bar.textRightEdge - margin;

    if (textWidth > 0 && textHeight > 0)
    {
        g.setColour (PaneColours::Find (bar, PaneColourIds::titleText));
        g.drawText (bar.title, 8, 4, textWidth, textHeight, juce::Justification::centredLeft, true);
    }
}

void CBasePaneTitleBar::paint (juce::Graphics& g)
{
    if (auto* methods = dynamic_cast<LookAndFeelMethods*> (&getLookAndFeel()))
        methods->drawPaneTitleBar (g, *this);
    else
        DrawDefaultTitleBar (g, *this);
}

void CBasePaneTitleBar::resized()
{
    LayoutButtons();
}

void CBasePaneTitleBar::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        const int x = juce::roundToInt (e.position.x);
        const int y = juce::roundToInt (e.position.y);
        CallListenersLastFirst (listeners, [=] (Listener& l) { l.TitleBarRightClicked (x, y); });

        if (tabBar != nullptr && tabBar->getNumTabs() > 0)
            LogTabs();
    }
}

// Shared by drag and release. A quick click in place is filtered out, so listeners get no released
// call for it. The offset is the total since the press, not the step since the last report.
void CBasePaneTitleBar::ReportDrag (const juce::MouseEvent& e, bool released)
{
    if (! e.mouseWasDraggedSinceMouseDown())
        return;

    const auto offset = e.position - e.mouseDownPosition;
    const int dx = juce::roundToInt (offset.x);
    const int dy = juce::roundToInt (offset.y);
    CallListenersLastFirst (listeners, [=] (Listener& l) { l.TitleBarDragged (dx, dy, released); });
}

void CBasePaneTitleBar::mouseDrag (const juce::MouseEvent& e)
{
    ReportDrag (e, false);
}

void CBasePaneTitleBar::mouseUp (const juce::MouseEvent& e)
{
    ReportDrag (e, true);
}

void CBasePaneTitleBar::buttonClicked (juce::Button* button)
{
    if (auto* glyph = dynamic_cast<CTitleBarButton*> (button))
        PerformButton (glyph->GetKind());
}

// The state is set before the listeners run, so one that asks the pane sees the new value, and the
// pane's hook runs after them. The bar is used again once they return, so a listener must not
// delete the pane during the call.
void CBasePaneTitleBar::PerformButton (int kind)
{
    if (pane != nullptr)
    {
        switch (kind)
        {
            case CTitleBarButton::collapseKind:
                state = CBasePane::stateCollapsed;
                pane->setVisible (true);
                // The argument is a change code, not a State value: collapse is change 0 but state
                // 1, maximize is change 1 but state 2, and close is 3 in both.
                pane->NotifyStateChanged (0);
                pane->OnCollapsed();
                break;

            case CTitleBarButton::maximizeKind:
                state = CBasePane::stateMaximized;
                pane->setVisible (true);
                pane->NotifyStateChanged (1);
                pane->OnMaximized();
                break;

            case CTitleBarButton::restoreKind:
                // The pane does the restoring itself, because it also has to bring its size back
                // to at least the minimum.
                pane->RestoreFromMaximized();
                break;

            case CTitleBarButton::closeKind:
                state = CBasePane::stateClosed;
                pane->setVisible (false);
                pane->NotifyStateChanged (3);
                pane->OnClosed();
                break;

            default:
                break;
        }
    }

    // The new state calls for a different set of buttons; after a maximize, for instance, restore
    // is the one candidate left.
    LayoutButtons();
}

// Tab and bonus button events are passed on through the bar's own interface, so its listeners
// register once here instead of with each child.
void CBasePaneTitleBar::TabChanged (int index, const juce::String& name)
{
    CallListenersLastFirst (listeners, [&] (Listener& l) { l.TitleBarTabChanged (index, name); });
}

void CBasePaneTitleBar::BonusButtonClicked (CTitleBarBonusTextButton* button, const juce::Uuid& id)
{
    CallListenersLastFirst (listeners, [&] (Listener& l) { l.TitleBarBonusButtonClicked (button, id); });
}
