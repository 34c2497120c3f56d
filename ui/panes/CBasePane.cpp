/*
 * Implements a pane made of a title bar, a body and two scroll bars, which can also live in a
 * detached window of its own. The body hands painting and resizing back to the pane, while title
 * bar, scroll bar and window events arrive through listener callbacks and mostly go on to the
 * pane's listeners. Each change of size or content runs UpdateScrollBars, which decides which bars
 * are needed, sizes the body and then restores the relative scroll position. Being detached is
 * held in a flag separate from the window pointer, so methods that use the window check the
 * pointer too. Saving and loading keep the docked layout and the detached record under keys built
 * from the pane's name.
 */
#include "ui/panes/CBasePane.h"
#include "ui/panes/CDetachedWindow.h"
#include "ui/helpers/ListenerCalls.h"
#include <cmath>
#include "services/TimeStampLogger.h"

//==============================================================================
CBasePaneBody::CBasePaneBody (CBasePane* owner)
    : pane (owner)
{
}

void CBasePaneBody::AddListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void CBasePaneBody::RemoveListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void CBasePaneBody::paint (juce::Graphics& g)
{
    if (pane != nullptr)
        pane->PaintBody (g, getWidth(), getHeight());
}

void CBasePaneBody::resized()
{
    if (pane != nullptr)
        pane->BodyResized();
}

// The pane registers itself as a listener of its own body, so a click also reaches
// CBasePane::BodyMouseDown along with any outside listener.
void CBasePaneBody::mouseDown (const juce::MouseEvent& e)
{
    CallListenersLastFirst (listeners, [&] (Listener& l) { l.BodyMouseDown (e); });
}

//==============================================================================
CBasePane::CBasePane (int minWidth, int minHeight, const juce::String& name)
    : titleBar (this),
      body (this),
      minimumWidth (minWidth),
      minimumHeight (minHeight),
      paneName (name)
{
    setName (name);
    detachedRecord.pane = this;

    titleBar.setVisible (true);
    addAndMakeVisible (titleBar);
    titleBar.setAlwaysOnTop (true);

    body.setVisible (true);
    addAndMakeVisible (body);
    body.AddListener (this);

    for (auto* bar : { &verticalScrollBar, &horizontalScrollBar })
    {
        // The bars start hidden, and only UpdateScrollBars shows them. Auto-hide is switched off
        // so that the framework does not change their visibility on its own: the layout and the
        // scroll proportions both depend on it.
        addChildComponent (*bar);
        bar->setAutoHide (false);
        bar->setRangeLimits (0.0, 0.0, juce::dontSendNotification);
        bar->addListener (this);
        bar->setAlwaysOnTop (true);
        bar->setColour (juce::ScrollBar::backgroundColourId, juce::Colour (0xff2e2e2e));
        bar->setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff8e8e8e));
        bar->setColour (juce::ScrollBar::trackColourId, juce::Colour (0xff4c4c4c));
    }

    titleBar.AddListener (this);
}

// Unregisters the pane from its parts and then destroys the window, all while the pane's members
// still exist. Members are destroyed only after this body ends.
CBasePane::~CBasePane()
{
    titleBar.RemoveListener (this);
    body.RemoveListener (this);
    verticalScrollBar.removeListener (this);
    horizontalScrollBar.removeListener (this);
    detachedWindow.reset();
}

void CBasePane::AddListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void CBasePane::RemoveListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void CBasePane::NotifyStateChanged (int change)
{
    CallListenersLastFirst (listeners, [&] (Listener& l) { l.PaneStateChanged (this, change); });
}

//==============================================================================
void CBasePane::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    titleBar.setBounds (0, 0, w, titleBar.GetTitleBarHeight());
    // The buttons are laid out after the bar has its new width, and the bar is sized even when it
    // is about to be hidden.
    titleBar.LayoutButtons();
    titleBar.setVisible (IsTitleBarToBeShown());

    const int t = titleBar.isVisible() ? titleBar.GetTitleBarHeight() : 0;
    body.setBounds (0, t, w, h - t);

    double px = 0.5, py = 0.5;
    // The relative position is read before the ranges change and applied again afterwards, so a
    // resize keeps the same part of the content in view.
    GetScrollProportions (px, py);
    UpdateScrollBars();
    SetScrollProportions (px, py);
}

void CBasePane::SetShowTitleBar (bool shouldShow)
{
    bShowTitleBar = shouldShow;
    // Runs the whole layout again, since the body gains or loses the title bar's height.
    resized();
}

// Gives each position as a share of the scrollable distance: with limits 0 to 1000, a visible
// length of 200 and a start of 400, it is 400 / 800 = 0.5. A bar that is hidden or has nothing to
// scroll also reports 0.5, so a bar that newly appears starts in the middle.
void CBasePane::GetScrollProportions (double& x, double& y) const
{
    auto proportion = [] (const juce::ScrollBar& bar)
    {
        const auto limits = bar.getRangeLimit();
        const auto visible = bar.getCurrentRange();

        if (bar.isVisible() && limits.getLength() > visible.getLength())
            return (visible.getStart() - limits.getStart()) / (limits.getLength() - visible.getLength());

        return 0.5;
    };

    x = proportion (horizontalScrollBar);
    y = proportion (verticalScrollBar);
}

void CBasePane::SetScrollProportions (double x, double y)
{
    auto apply = [] (juce::ScrollBar& bar, double p)
    {
        const auto limits = bar.getRangeLimit();
        const auto length = bar.getCurrentRangeSize();

        if (bar.isVisible() && limits.getLength() > length)
        {
            // The inverse of GetScrollProportions: 0.5 over a content of 2000 with 200 visible
            // gives a start of 0.5 * 1800 = 900. The clamp keeps the visible part inside the
            // limits for proportions below 0 or above 1.
            double start = limits.getStart() + p * (limits.getLength() - length);
            start = juce::jlimit (limits.getStart(), limits.getEnd() - length, start);
            bar.setCurrentRange (start, length);
        }
    };

    apply (horizontalScrollBar, x);
    apply (verticalScrollBar, y);
}

void CBasePane::SetContentSize (int width, int height)
{
    contentWidth = width;
    contentHeight = height;

    double px = 0.5, py = 0.5;
    GetScrollProportions (px, py);
    UpdateScrollBars();
    SetScrollProportions (px, py);
}

void CBasePane::UpdateScrollBars()
{
    JUCE_ASSERT_MESSAGE_THREAD

    double px = 0.5, py = 0.5;
    // Read before anything below changes visibility or ranges, because a hidden bar would report
    // 0.5 and the position would be lost.
    GetScrollProportions (px, py);

    const int d = scrollBarThickness;
    const int W = getWidth();
    const int H = getHeight();
    const int t = IsTitleBarToBeShown() ? titleBar.GetTitleBarHeight() : 0;

    // The body's own height decides: a hidden title bar takes none of it.
    bool needH = W < contentWidth;
    // A horizontal bar takes height from the body and can thereby make the vertical one necessary.
    // With H = 400, t = 20, a bar thickness of 10 and a content height of 375, the 380 pixels
    // suffice without a horizontal bar, but the 370 left beside one do not.
    const bool needV = H - t - (needH ? d : 0) < contentHeight;

    if (needV && ! needH)
        needH = (body.getWidth() - (verticalScrollBar.isVisible() ? 0 : d)) < contentWidth;

    // If the size changes, this calls BodyResized through the body at once, before the bars below
    // have their new bounds and ranges. The bars are then placed by the body's new size, so this
    // line has to come first.
    body.setSize (W - (needV ? d : 0), H - t - (needH ? d : 0));

    // The bars keep their last ranges here. Both proportion helpers skip hidden bars, so those old
    // ranges are not used for the position when a bar comes back.
    if (! needH && ! needV)
    {
        horizontalScrollBar.setVisible (false);
        verticalScrollBar.setVisible (false);
        return;
    }

    if (needH)
    {
        horizontalScrollBar.setRangeLimits (0.0, (double) juce::jmax (contentWidth, 0));
        horizontalScrollBar.setBounds (0, H - d, body.getWidth(), d);
        horizontalScrollBar.setAlwaysOnTop (true);
        largestScrollX = contentWidth - body.getWidth();
        horizontalScrollBar.setVisible (true);
    }
    else
    {
        horizontalScrollBar.setVisible (false);
    }

    if (needV)
    {
        verticalScrollBar.setBounds (W - d, body.getY(), d, body.getHeight());
        verticalScrollBar.setRangeLimits (0.0, (double) juce::jmax (contentHeight, 0));
        verticalScrollBar.setAlwaysOnTop (true);
        largestScrollY = contentHeight - body.getHeight();
    }

    verticalScrollBar.setVisible (needV);

    // The visible part of a bar is what the body shows of the content, so
    // that the thumb takes the share of the bar that the body shows and the
    // view can scroll to the content's end but never past it. A bar shown
    // for a content that the body holds whole shows all of it.
    auto sizeThumb = [] (juce::ScrollBar& bar, int shown, int range, int& scrollLimit)
    {
        if (range <= 0)
            return;
        // A body of 300 over a content of 1000 gives a visible length of 300 and a scroll limit of
        // 700. A body of 1200 over the same content is clamped to 1000, with a limit of 0.
        const int v = juce::jlimit (0, range, shown);
        // The old start is kept only for the moment; SetScrollProportions at the end sets the
        // final one, and it needs the new length to do so.
        bar.setCurrentRange (bar.getCurrentRangeStart(), (double) v);
        scrollLimit = range - v;
    };
    if (horizontalScrollBar.isVisible())
        sizeThumb (horizontalScrollBar, body.getWidth(), contentWidth, scrollLimitX);
    if (verticalScrollBar.isVisible())
        sizeThumb (verticalScrollBar, body.getHeight(), contentHeight, scrollLimitY);

    const bool both = horizontalScrollBar.isVisible() && verticalScrollBar.isVisible();
    horizontalScrollBar.drawRightEdge = ! both;
    verticalScrollBar.drawBottomEdge = ! both;

    SetScrollProportions (px, py);
}

void CBasePane::paintOverChildren (juce::Graphics& g)
{
    // With both bars shown, each stops one bar thickness short of the bottom right corner. This
    // fills the square that neither of them covers.
    if (verticalScrollBar.isVisible() && horizontalScrollBar.isVisible())
    {
        const int d = scrollBarThickness;
        g.setColour (horizontalScrollBar.findColour (juce::ScrollBar::trackColourId));
        g.fillRect (getWidth() - d, getHeight() - d, d, d);
    }
}

void CBasePane::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (e.mods.isAnyMouseButtonDown())
        return;

    // The event can come from a child component with coordinates of its own, so it is converted to
    // the pane's before the bounds check.
    const auto position = e.getEventRelativeTo (this).position;
    if (! getLocalBounds().toFloat().contains (position))
        return;

    // With Ctrl held the wheel only zooms. The event ends here even when deltaY is 0, so a
    // sideways movement does not scroll.
    if (e.mods.isCtrlDown())
    {
        if (wheel.deltaY > 0.0f)
            ZoomIn();
        else if (wheel.deltaY < 0.0f)
            ZoomOut();
        return;
    }

    // The pane takes the event only if a visible bar can use one of its axes. Otherwise it goes to
    // the base class, which passes it on to the parent, so an outer component can still scroll.
    if ((verticalScrollBar.isVisible() && wheel.deltaY != 0.0f)
        || (horizontalScrollBar.isVisible() && wheel.deltaX != 0.0f))
    {
        // Each bar gets its own copy of the movement with the other axis set to zero and its own
        // multiplied by 250: a deltaY of 0.1 arrives as 25.
        auto vertical = wheel;
        vertical.deltaX = 0.0f;
        vertical.deltaY = wheel.deltaY * 250.0f;
        verticalScrollBar.mouseWheelMove (e, vertical);

        auto horizontal = wheel;
        horizontal.deltaY = 0.0f;
        horizontal.deltaX = wheel.deltaX * 250.0f;
        horizontalScrollBar.mouseWheelMove (e, horizontal);
        return;
    }

    juce::Component::mouseWheelMove (e, wheel);
}

//==============================================================================
bool CBasePane::IsFillingParentHeight()
{
    bool result = false;
    CallListenersLastFirst (listeners, [&] (Listener& l) { l.QueryPaneFillsParentHeight (this, result); });
    return result;
}

void CBasePane::RestoreFromMaximized()
{
    // The old state stays in previousState while the listeners and OnRestored run, so they can
    // tell what the pane came from. Only at the end does it catch up with the current state.
    previousState = GetState();
    SetState (stateNormal);
    setVisible (true);
    // Enlarges the pane to its minimum size where it is smaller, and leaves larger sizes as they
    // are.
    setSize (juce::jmax (minimumWidth, getWidth()), juce::jmax (minimumHeight, getHeight()));
    titleBar.setSize (getWidth(), titleBar.getHeight());
    body.setSize (getWidth(), body.getHeight());
    NotifyStateChanged (2);
    OnRestored();
    previousState = GetState();
}

// Changes the first button with this id; an unknown id has no effect.
void CBasePane::SetBonusButtonEnabled (const juce::Uuid& id, bool enabled)
{
    for (auto* b : titleBar.GetBonusButtons())
    {
        if (b->GetId() == id)
        {
            b->setEnabled (enabled);
            return;
        }
    }
}

void CBasePane::PaintBody (juce::Graphics& g, int width, int height)
{
    g.setColour (PaneColours::Find (*this, PaneColourIds::bodyBackground));
    g.fillRect (0, 0, width, height);
}

//==============================================================================
void CBasePane::TitleBarDragged (int dx, int dy, bool released)
{
    CallListenersLastFirst (listeners, [&] (Listener& l) { l.PaneTitleBarDragged (this, dx, dy, released); });
}

void CBasePane::TitleBarRightClicked (int, int)
{
    CallListenersLastFirst (listeners, [&] (Listener& l) { l.PaneMenuRequested (this); });

    // Checked after the listeners have run, so a pane that they docked or detached in the meantime
    // is judged by its new state.
    if (bDetached && detachedWindow != nullptr)
        grabKeyboardFocus();
}

void CBasePane::TitleBarTabChanged (int index, const juce::String&)
{
    CallListenersLastFirst (listeners, [&] (Listener& l) { l.PaneTabChanged (index); });
}

void CBasePane::TitleBarBonusButtonClicked (CTitleBarBonusTextButton*, const juce::Uuid&)
{
    // Listeners learn which pane was clicked, but not which button or id.
    CallListenersLastFirst (listeners, [&] (Listener& l) { l.PaneBonusButtonClicked (this); });
}

void CBasePane::BodyMouseDown (const juce::MouseEvent&)
{
    if (bDetached && detachedWindow != nullptr)
        grabKeyboardFocus();
}

void CBasePane::scrollBarMoved (juce::ScrollBar* bar, double)
{
    // A move reported for a bar that is hidden by now is dropped. The flag passed on is true for
    // the vertical bar.
    if (bar != nullptr && bar->isVisible())
        ScrollPositionChanged (bar == &verticalScrollBar);
}

//==============================================================================
void CBasePane::userTriedToCloseWindow()
{
    // The window's state is stored first, because a listener may replace or destroy the window.
    // For the same reason the pointer is tested again before the window is taken off the desktop;
    // the window object itself is kept.
    if (detachedWindow != nullptr)
        detachedRecord.windowState = detachedWindow->getWindowStateAsString();

    CallListenersLastFirst (listeners, [&] (Listener& l) { l.PaneWindowCloseRequested (this); });

    if (detachedWindow != nullptr)
        detachedWindow->removeFromDesktop();
}

void CBasePane::minimisationStateChanged (bool isNowMinimised)
{
    if (bDetached && detachedWindow != nullptr)
        CallListenersLastFirst (listeners, [&] (Listener& l) { l.PaneWindowMinimised (this, isNowMinimised); });
}

// Takes ownership and destroys the window held before; null just removes it. The bDetached flag is
// not touched here.
void CBasePane::SetDetachedWindow (std::unique_ptr<CDetachedWindow> window)
{
    detachedWindow = std::move (window);
}

void CBasePane::ToggleWindowVisibility()
{
    if (! bDetached || detachedWindow == nullptr)
        return;

    // A minimised window is brought back instead of hidden, whatever bWindowHidden said before. In
    // the other case the flag flips and the window follows it.
    if (detachedWindow->isMinimised())
    {
        detachedWindow->setMinimised (false);
        bWindowHidden = false;
        detachedWindow->setVisible (true);
    }
    else
    {
        bWindowHidden = ! bWindowHidden;

        if (bWindowHidden)
        {
            detachedWindow->setVisible (false);
            return;
        }

        detachedWindow->setVisible (true);
    }

    // Raises the window without giving it the keyboard focus.
    detachedWindow->toFront (false);
}

bool CBasePane::IsWindowShowing() const
{
    return bDetached && detachedWindow != nullptr && detachedWindow->isVisible() && ! detachedWindow->isMinimised();
}

// Answers for docked panes too, by their own visible flag, whereas IsWindowShowing is false for
// them. A null pane counts as not showing.
bool CBasePane::IsPaneShowing (const CBasePane* pane)
{
    if (pane == nullptr)
        return false;

    if (! pane->bDetached || pane->detachedWindow == nullptr)
        return pane->isVisible();

    auto* window = pane->detachedWindow.get();
    if (! window->isVisible())
        return false;

    // Without a native window there is no minimised state to ask for, so the visible flag alone
    // decides.
    if (window->getPeer() == nullptr)
        return true;

    return ! window->isMinimised();
}

//==============================================================================
juce::String CBasePane::MakeKey (const juce::String& prefix, const char* suffix) const
{
    return prefix + "." + paneName + suffix;
}

void CBasePane::SaveState (juce::PropertiesFile& file, const juce::String& prefix)
{
    file.setValue (MakeKey (prefix, ".pane.width"), getWidth());
    file.setValue (MakeKey (prefix, ".pane.state"), GetState());
    file.setValue (MakeKey (prefix, ".pane.detached"), bDetached ? 1 : 0);

    // The detached values are written only for a detached pane. Ones from an earlier save may
    // remain in the file, but LoadState reads them only when the detached flag is 1.
    if (bDetached)
    {
        if (detachedWindow != nullptr)
            file.setValue (MakeKey (prefix, ".pane.detachedState"), detachedWindow->getWindowStateAsString());

        file.setValue (MakeKey (prefix, ".pane.detachedRow"), detachedRecord.row);
        file.setValue (MakeKey (prefix, ".pane.detachedCol"), detachedRecord.column);
        file.setValue (MakeKey (prefix, ".pane.detachedWidth"), detachedRecord.width);
        file.setValue (MakeKey (prefix, ".pane.detachedWidthPct"), detachedRecord.widthFraction);
        file.setValue (MakeKey (prefix, ".pane.detachedHidden"), bWindowHidden ? 1 : 0);
    }
}

namespace
{
    // No screen is wider: a stored width beyond it is damage, not a layout.
    constexpr int maximumStoredSize = 1 << 16;
}

void CBasePane::LoadState (juce::PropertiesFile& file, const juce::String& prefix)
{
    // A width wider than the parent is no saved layout of it (a damaged file)
    // and would overflow the row's arithmetic.
    const int width = file.getIntValue (MakeKey (prefix, ".pane.width"), 0);
    const int widest = getParentComponent() != nullptr ? getParentWidth() : maximumStoredSize;
    // A width outside the range is ignored and the pane keeps its present one: with a minimum of
    // 200 and a parent 1000 wide, both 150 and 1200 are skipped. A missing key reads as 0 and is
    // skipped too.
    if (width > 0 && width >= minimumWidth && width <= widest)
        setSize (width, getHeight());

    const bool wasDetached = file.getIntValue (MakeKey (prefix, ".pane.detached"), 0) == 1;
    const int state = file.getIntValue (MakeKey (prefix, ".pane.state"), -1);

    // The range check relies on stateNormal being the lowest and stateClosed the highest state; a
    // missing key gives -1 and normally fails it. A detached pane also takes this branch with a
    // valid state, so SetState is called only for docked panes.
    if (state < stateNormal || state > stateClosed || wasDetached)
    {
        LogLine ("Loading: invalid state for pane: " + juce::String (state));

        if (wasDetached)
        {
            // Only the record is filled in; no window is made here and bDetached stays as it is.
            detachedRecord.pane = this;
            detachedRecord.windowState = file.getValue (MakeKey (prefix, ".pane.detachedState"), {});
            detachedRecord.row = file.getIntValue (MakeKey (prefix, ".pane.detachedRow"), 0);
            detachedRecord.column = file.getIntValue (MakeKey (prefix, ".pane.detachedCol"), 0);
            // Limits a damaged width to 0 to 65536: -5 becomes 0 and 70000 becomes 65536.
            detachedRecord.width = juce::jlimit (0, maximumStoredSize, file.getIntValue (MakeKey (prefix, ".pane.detachedWidth"), 0));
            const auto fraction = file.getDoubleValue (MakeKey (prefix, ".pane.detachedWidthPct"), 0.0);
            // NaN has to be caught before the clamp, because comparisons with it are false and
            // jlimit would let it through. It becomes 0, while a finite 1.7 becomes 1.
            detachedRecord.widthFraction = std::isfinite (fraction) ? juce::jlimit (0.0, 1.0, fraction) : 0.0;
            detachedRecord.bHidden = file.getIntValue (MakeKey (prefix, ".pane.detachedHidden"), 0) == 1;
            LogLine ("pane detached: " + detachedRecord.windowState + ", width = " + juce::String (detachedRecord.width));
        }
        return;
    }

    SetState (state);
}
