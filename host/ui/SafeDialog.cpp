/*
 * Places a dialog frame inside a host component found from the owner, and keeps it reachable there
 * while the host, the content or the user changes its size. Showing attaches the frame, either
 * straight to the host or through a translucent background, converts the requested rectangle to
 * host coordinates and leaves focus to an asynchronous callback. Mouse handling first sorts the
 * pointer into a drag mode, then works out each move or resize from the bounds stored at mouse
 * down. Closing detaches the parts without deleting them. The host, content and owner are held as
 * weak pointers, so either may vanish while the frame lives.
 */
#include "host/ui/SafeDialog.h"
#include "host/ui/HostDrawingHelpers.h"
#include "host/ui/WindowRaise.h"

void SafeBackground::paint (juce::Graphics& g)
{
    // The order matters: setOpacity changes the alpha of the current colour, and a later setColour
    // would make the fill solid again.
    g.setColour (juce::Colour (0xff555555));
    g.setOpacity (0.6f);
    g.fillAll();
}

SafeDialog::SafeDialog (bool useBackgroundIn, bool trackContentIn, bool resizableIn)
    : useBackground (useBackgroundIn), resizable (resizableIn), trackContent (trackContentIn)
{
    background = std::make_unique<SafeBackground>();
    closeButton.reset (HostDrawing::CreateCloseButton());
    // Escape acts as a click on this button, so it goes through buttonClicked and the listener can
    // refuse it just as it can refuse the mouse.
    closeButton->addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
    closeButton->setWantsKeyboardFocus (false);
    closeButton->addListener (this);
    addAndMakeVisible (closeButton.get());

    setFocusContainerType (juce::Component::FocusContainerType::focusContainer);
    if (resizable)
        setOpaque (false);
}

SafeDialog::~SafeDialog()
{
    // A frame deleted while open closes first, so the closing message goes out and focus returns
    // to where it was.
    if (content != nullptr && content->getParentComponent() != nullptr)
        Close();

    // These registrations can outlast Close, for instance when the content was detached elsewhere
    // and Close was not run. The host and content hold a plain pointer to this frame, so it must
    // come off their lists before it dies.
    if (listenedHost != nullptr)
        listenedHost->removeComponentListener (this);
    if (listenedContent != nullptr)
        listenedContent->removeComponentListener (this);

    if (content != nullptr)
        if (auto* p = content->getParentComponent())
            p->removeChildComponent (content.getComponent());

    // For a modal frame the parent is its own background, which Close leaves as it is. The frame
    // has to leave it before the background is destroyed below.
    if (auto* p = getParentComponent())
        p->removeChildComponent (this);

    closeButton.reset();
    background.reset();
    // A showing that is still waiting for its callback must not reach a destroyed frame.
    cancelPendingUpdate();
}

std::function<bool (juce::Component*)>& SafeDialog::HostComponentTest()
{
    // Built on first use, so the test can be assigned from any start-up code without regard to the
    // order of static initialisation.
    static std::function<bool (juce::Component*)> test;
    return test;
}

juce::Component* SafeDialog::FindHost (juce::Component* ownerComponent) const
{
    if (ownerComponent == nullptr)
        return nullptr;

    // The nearest ancestor that passes the test wins, and the owner itself is tried only after all
    // its ancestors. With no test set, or no match, the top-level component serves, so an owner
    // that is not null gets a host.
    auto& isHost = HostComponentTest();
    if (isHost)
    {
        for (auto* p = ownerComponent->getParentComponent(); p != nullptr; p = p->getParentComponent())
            if (isHost (p))
                return p;
        if (isHost (ownerComponent))
            return ownerComponent;
    }
    return ownerComponent->getTopLevelComponent();
}

float SafeDialog::GetOwnerScale (juce::Component* c)
{
    if (c == nullptr || ! c->isTransformed())
        return 1.0f;
    // Averages the horizontal and vertical factors: 1.5 across and 2.0 down give 1.75. Only the
    // component's own transform counts, not those of its parents.
    auto t = c->getTransform();
    return (std::abs (t.mat00) + std::abs (t.mat11)) / 2.0f;
}

juce::Point<int> SafeDialog::GetHostSize() const
{
    if (host == nullptr)
        return {};
    if (! host->isTransformed())
        return { host->getWidth(), host->getHeight() };
    // Undoes the host's own transform: a host of 1200 x 800 scaled by 2 counts as 600 x 400.
    auto area = host->getBounds().toFloat().transformedBy (host->getTransform().inverted());
    return { (int) area.getWidth(), (int) area.getHeight() };
}

void SafeDialog::Show (juce::Component* ownerIn, juce::Component* contentIn, const juce::String& titleIn,
                       juce::Rectangle<int> bounds, const juce::String& dialogIdIn)
{
    if (ownerIn == nullptr || contentIn == nullptr)
        return;

    // Must be read before the frame is attached below. Showing a dialog that is already on screen
    // then leaves the window order alone.
    const bool appearing = ! isShowing();
    previousFocus = juce::Component::getCurrentlyFocusedComponent();
    title = titleIn;
    owner = ownerIn;
    host = FindHost (ownerIn);
    if (host == nullptr)
        return;

    // Listens to one host at a time; when the owner now leads to another host, the old one is
    // dropped first.
    if (listenedHost.getComponent() != host.getComponent())
    {
        if (listenedHost != nullptr)
            listenedHost->removeComponentListener (this);
        host->addComponentListener (this);
        listenedHost = host;
    }

    // A modal frame becomes a child of the background, which is a child of the host; any other
    // frame is a direct child of the host.
    juce::Component* parent = host;
    if (useBackground)
    {
        background->setVisible (true);
        if (background->getParentComponent() != host.getComponent())
            host->addChildComponent (background.get());
        background->toFront (false);
        background->setSize (host->getWidth(), host->getHeight());
        parent = background.get();
    }

    // addChildComponent does not change visibility, so it is set explicitly here and for the
    // content.
    setVisible (true);
    if (getParentComponent() != parent)
        parent->addChildComponent (this);
    toFront (false);

    if (trackContent && listenedContent.getComponent() != contentIn)
    {
        if (listenedContent != nullptr)
            listenedContent->removeComponentListener (this);
        contentIn->addComponentListener (this);
        listenedContent = contentIn;
    }

    content = contentIn;
    contentIn->setVisible (true);
    if (contentIn->getParentComponent() != this)
        addChildComponent (contentIn);
    // With the default sizes the content starts at (1, 30), or at (7, 30) in a resizable frame.
    // There is no resize margin at the top.
    contentIn->setTopLeftPosition (borderWidth + (resizable ? resizeMargin : 0), borderWidth + titleBarHeight);

    if (! useBackground)
        setAlwaysOnTop (true);

    dialogId = dialogIdIn;

    auto r = bounds;
    // A tracked content dictates the size, and the width and height passed by the caller are
    // ignored.
    if (trackContent)
    {
        r.setSize (contentIn->getWidth(), contentIn->getHeight() + titleBarHeight);
        if (centred)
            r.setPosition (juce::jmax (host->getWidth() / 2 - contentIn->getWidth() / 2, 0),
                           juce::jmax (host->getHeight() / 2 - (contentIn->getHeight() + titleBarHeight) / 2, 0));
    }

    // The rectangle so far covers content and title bar; borders and margins come on top. Content
    // of 300 x 200 gives 300 x 229, then 302 x 231, and 314 x 237 when resizable.
    r.setSize (r.getWidth() + 2 * borderWidth, r.getHeight() + 2 * borderWidth);
    if (resizable)
        r.setSize (r.getWidth() + 2 * resizeMargin, r.getHeight() + resizeMargin);

    // getLocalArea below applies the owner's scale to the size, so it is divided out beforehand.
    // With an owner scaled by 2, a width of 302 becomes 151 here and 302 again in the host.
    if (ownerIn != host.getComponent())
    {
        auto s = GetOwnerScale (ownerIn);
        r.setSize ((int) ((float) r.getWidth() / s), (int) ((float) r.getHeight() / s));
    }

    r = host->getLocalArea (ownerIn, r);
    setBounds (r);

    // A dialog that is shown again while still open announces itself once, so
    // that listeners counting showings and closings stay in step.
    if (useBackground && ! showingAnnounced)
    {
        // The flag is set only when a broadcaster was found, so Close sends its message only for a
        // showing that was announced.
        if (auto* cabinetMgr = FindCabinetMgr (host))
        {
            cabinetMgr->sendActionMessage ("safedialog_showing");
            showingAnnounced = true;
        }
    }

    UpdateBounds (true);
    // Focus and dialogShown wait until the message loop runs again, after the caller has finished.
    // Several calls to Show before that lead to a single callback.
    triggerAsyncUpdate();

    // The dialog opens in its host's window, which may stand behind another
    // program's window (the designer's behind its test client): it comes to
    // the front with the dialog.
    if (appearing && isShowing())
        RaiseWindowToFront (*this);
}

void SafeDialog::ShowCentred (juce::Component* ownerIn, juce::Component* contentIn,
                              const juce::String& titleIn, const juce::String& dialogIdIn)
{
    if (ownerIn == nullptr || contentIn == nullptr)
        return;

    previousFocus = juce::Component::getCurrentlyFocusedComponent();
    // With this flag set, the UpdateBounds call at the end of Show puts the frame in the middle of
    // the host, whatever position is worked out below. Close clears it, so a later plain Show uses
    // its own rectangle.
    centred = true;
    auto s = GetOwnerScale (ownerIn);
    int w = contentIn->getWidth();
    int h = contentIn->getHeight() + titleBarHeight;
    int x = juce::jmax ((int) ((float) (ownerIn->getWidth() / 2 + ownerIn->getX()) / s) - w / 2, 0);
    int y = juce::jmax ((int) ((float) (ownerIn->getHeight() / 2 + ownerIn->getY()) / s) - h / 2, 0);
    Show (ownerIn, contentIn, titleIn, { x, y, w, h }, dialogIdIn);
}

void SafeDialog::Close()
{
    if (useBackground && host != nullptr && showingAnnounced)
        if (auto* cabinetMgr = FindCabinetMgr (host))
            cabinetMgr->sendActionMessage ("safedialog_closing");
    showingAnnounced = false;

    // The earlier component may have been deleted or hidden meanwhile, and only a showing
    // component can take focus.
    if (previousFocus != nullptr && previousFocus->isShowing())
        previousFocus->grabKeyboardFocus();

    centred = false;

    // Taking the background away also takes a modal frame off the screen; the frame stays its
    // child, ready for the next Show. A frame without background is removed from the host at the
    // end.
    if (auto* p = background->getParentComponent())
        p->removeChildComponent (background.get());

    if (content != nullptr)
        if (auto* p = content->getParentComponent())
            p->removeChildComponent (content.getComponent());

    if (trackContent && listenedContent != nullptr)
    {
        listenedContent->removeComponentListener (this);
        listenedContent = nullptr;
    }
    content = nullptr;

    if (host != nullptr)
    {
        host->removeComponentListener (this);
        // Forgetting the host here makes the next Show register again, even for the same host.
        listenedHost = nullptr;
        if (! useBackground)
            host->removeChildComponent (this);
    }
}

void SafeDialog::UpdateBounds (bool recentre)
{
    if (host == nullptr)
        return;

    if (useBackground)
        background->setSize (host->getWidth(), host->getHeight());

    auto size = GetHostSize();
    int W = size.x, H = size.y;
    int width = getWidth(), height = getHeight();
    int x = getX(), y = getY();

    // A centred modal frame is centred again on each resize of the host. One without background is
    // centred only when shown, so a place the user dragged it to survives.
    if (centred && (useBackground || recentre))
    {
        // For a frame of 302 x 231 in a host of 800 x 600 this gives x = 400 - 151 = 249 and y =
        // 300 - 260 / 2 = 170.
        x = juce::jmax (W / 2 - width / 2, 0);
        y = juce::jmax (H / 2 - (titleBarHeight + height) / 2, 0);
    }

    // Keeps a grip of 40 pixels in view; a resizable frame needs its unpainted side margin on top
    // of that.
    int k = resizable ? 40 + resizeMargin : 40;
    if (x + k > W) x = W - k;
    if (y + 40 > H) y = H - 40;
    // The second test matters only for frames narrower than k: with width 30 and k 40, x = 0
    // stays, while x = -15 becomes 10.
    if (x < k - width && x < width - k) x = k - width;
    // Comes last so that the title bar stays reachable even in a host less than 40 pixels high.
    if (y < 0) y = 0;

    setBounds (x, y, width, height);
}

void SafeDialog::ClampToParent (bool whole)
{
    if (host == nullptr)
        return;
    auto size = GetHostSize();
    int W = size.x, H = size.y;
    int width = getWidth(), height = getHeight();
    // With whole set, a frame wider than the host ends at its left edge: width 302 in a host of
    // 200 gives x = -102, which the left test then turns into 0. The frame is moved, not shrunk.
    int kw = whole ? width : 40;
    int kh = whole ? height : 40;
    int x = getX(), y = getY();
    if (x + kw > W) x = W - kw;
    if (y + kh > H) y = H - kh;
    if (x < kw - width && x < width - kw) x = kw - width;
    if (y < 0) y = 0;
    setTopLeftPosition (x, y);
}

juce::ActionBroadcaster* SafeDialog::FindCabinetMgr (juce::Component* root)
{
    if (root == nullptr)
        return nullptr;

    // Direct children are checked before any deeper level, and root itself is not. A child with
    // the ID that is no ActionBroadcaster ends the search of this branch with null.
    for (auto* child : root->getChildren())
        if (child->getComponentID() == "CABINET_MGR")
            return dynamic_cast<juce::ActionBroadcaster*> (child);

    for (auto* child : root->getChildren())
        if (auto* found = FindCabinetMgr (child))
            return found;

    return nullptr;
}

int SafeDialog::GetDragMode (juce::Point<int> p)
{
    const int m = resizeMargin, w = getWidth(), h = getHeight();
    // The title bar is tested first, so its whole width moves the frame, including the upper ends
    // of the side margins.
    if (p.y <= titleBarHeight)
        return dragMove;
    if (! resizable)
        return dragNone;

    bool horizontal = true, vertical = true;
    if (listener != nullptr)
    {
        horizontal = listener->canResizeHorizontally();
        vertical = listener->canResizeVertically();
    }

    // The corner also satisfies both edge tests, so it has to come before them. If the listener
    // forbids one direction, the corner acts as the edge that is still allowed.
    if (horizontal && vertical && p.y >= h - m && p.x >= w - m)
        return dragBottomRight;
    if (horizontal)
    {
        if (p.x >= w - m) return dragRight;
        if (p.x >= 0 && p.x <= m) return dragLeft;
    }
    if (vertical && p.y >= h - m)
        return dragBottom;
    return dragNone;
}

bool SafeDialog::IsOpen() const
{
    // The pointer is weak, so the dialog also counts as closed once its content has been deleted
    // or moved out by someone else.
    return content != nullptr && content->getParentComponent() != nullptr;
}

juce::Rectangle<int> SafeDialog::GetContentArea() const
{
    // The size without the resize margins, but still with title bar and borders: 314 x 237 gives
    // 302 x 231. The origin stays at (0, 0).
    if (resizable)
        return { 0, 0, getWidth() - 2 * resizeMargin, getHeight() - resizeMargin };
    return getLocalBounds();
}

void SafeDialog::UpdateCursor()
{
    switch (dragMode)
    {
        case dragBottomRight: setMouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor); break;
        case dragLeft:
        case dragRight:       setMouseCursor (juce::MouseCursor::RightEdgeResizeCursor); break;
        case dragBottom:      setMouseCursor (juce::MouseCursor::BottomEdgeResizeCursor); break;
        default:
            setMouseCursor (getParentComponent() != nullptr ? getParentComponent()->getMouseCursor()
                                                            : juce::MouseCursor::NormalCursor);
            break;
    }
}

void SafeDialog::mouseMove (const juce::MouseEvent& e)
{
    dragMode = GetDragMode (e.getPosition());
    UpdateCursor();
}

void SafeDialog::mouseUp (const juce::MouseEvent& e)
{
    // The pointer may now be over another zone, so the mode and cursor are worked out afresh.
    dragMode = GetDragMode (e.getPosition());
    UpdateCursor();
}

void SafeDialog::mouseDown (const juce::MouseEvent& e)
{
    // Each drag step is computed from these two values and not from the step before, so a frame
    // stopped at a limit picks up the pointer again without drifting.
    dragStartPosition = getPosition();
    boundsAtDragStart = getBounds();
    dragMode = GetDragMode (e.position.roundToInt());
    UpdateCursor();
}

void SafeDialog::mouseDrag (const juce::MouseEvent& e)
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;

    // Offsets are taken in the parent's coordinates, the ones in which the frame's position and
    // bounds are set.
    auto pe = e.getEventRelativeTo (parent);
    int dx = juce::roundToInt (pe.position.x - pe.mouseDownPosition.x);
    int dy = juce::roundToInt (pe.position.y - pe.mouseDownPosition.y);

    if (dragMode == dragMove)
    {
        int x = dragStartPosition.x + dx;
        int y = dragStartPosition.y + dy;
        if (host != nullptr)
        {
            const int W = host->getWidth(), H = host->getHeight(), w = getWidth();
            const int xLow = 40 - w;
            // Unless the host is very small this comes to W - 40: for W = 800 and w = 302, 1324 -
            // 302 + 40 - 302 = 760. The lower limit is then -262, so 40 pixels stay in view on
            // either side, and yHigh keeps the title bar above the host's bottom edge.
            const int xHigh = juce::jmax (juce::jmax (W + 2 * w - 80, 0) - w, 0) + 40 - w;
            const int yHigh = juce::jmax (juce::jmax (H, 0) - titleBarHeight, 0);
            if (x > xHigh) x = xHigh;
            if (x < xLow) x = xLow;
            if (y > yHigh) y = yHigh;
            if (y < 0) y = 0;
        }
        setTopLeftPosition (x, y);
        return;
    }

    if (dragMode == dragNone)
        return;

    if (dragMode == dragBottom) dx = 0;
    if (dragMode == dragLeft || dragMode == dragRight) dy = 0;

    juce::Rectangle<int> minimum (0, 0, 50, 20), maximum (0, 0, 32767, 32767);
    if (listener != nullptr)
    {
        minimum = listener->getMinimumSize();
        maximum = listener->getMaximumSize();
    }

    // Strips the frame down to its content, since the limits and the listener deal in content
    // sizes. Bounds of (100, 50, 314, 237) on a resizable frame give content at (107, 80) of 300 x
    // 200.
    auto area = boundsAtDragStart;
    int cx = area.getX() + borderWidth;
    int cy = area.getY() + borderWidth + titleBarHeight;
    int cw = juce::jmax (area.getWidth() - 2 * borderWidth, 0);
    int ch = juce::jmax (area.getHeight() - 2 * borderWidth - titleBarHeight, 0);
    if (resizable)
    {
        cx += resizeMargin;
        cw = juce::jmax (cw - 2 * resizeMargin, 0);
        ch = juce::jmax (ch - resizeMargin, 0);
    }

    if (dragMode == dragLeft)
    {
        // The offset is limited rather than the width, so the right edge stays put. With a width
        // of 300, a minimum of 50 and dx = 280, dx becomes 250: the left edge goes from 107 to 357
        // and the right edge remains at 407.
        if (cw - dx < minimum.getWidth()) dx = cw - minimum.getWidth();
        else if (cw - dx > maximum.getWidth()) dx = cw - maximum.getWidth();
    }
    else
    {
        if (cw + dx < minimum.getWidth()) dx = minimum.getWidth() - cw;
        else if (cw + dx > maximum.getWidth()) dx = maximum.getWidth() - cw;
    }
    if (ch + dy < minimum.getHeight()) dy = minimum.getHeight() - ch;
    else if (ch + dy > maximum.getHeight()) dy = maximum.getHeight() - ch;

    if (dragMode == dragLeft)
    {
        cx += dx;
        cw = juce::jmax (cw - dx, 0);
    }
    else
    {
        cw += dx;
        ch += dy;
    }

    // The listener hears first and may size the content here. With tracking on, that resizes the
    // frame at once, but setBounds below runs last and the dragged size stands.
    if (listener != nullptr)
        listener->contentResized ({ cx, cy, cw, ch });

    // Reverses the steps above, adding title bar, borders and margins back around the content.
    int x = cx - borderWidth;
    int y = cy - borderWidth - titleBarHeight;
    int width = juce::jmax (cw + 2 * borderWidth, 0);
    int height = juce::jmax (juce::jmax (ch + 2 * borderWidth, 0) + titleBarHeight, 0);
    if (resizable)
    {
        x -= resizeMargin;
        width = juce::jmax (width + 2 * resizeMargin, 0);
        height = juce::jmax (height + resizeMargin, 0);
    }
    setBounds (x, y, width, height);
}

// The host look and feel's colours for the dialog's own ids, for a dialog
// shown under a look and feel that sets none of them (the framework answers
// black for those).
static juce::Colour FindDialogColour (const juce::Component& dialog, int colourId)
{
    // The dialog's own colour comes before the look and feel's, and the fixed values below apply
    // only when neither is set.
    if (dialog.isColourSpecified (colourId) || dialog.getLookAndFeel().isColourSpecified (colourId))
        return dialog.findColour (colourId);
    switch (colourId)
    {
        case SafeDialog::titleBarColourId:  return juce::Colour (0xfffee600);
        case SafeDialog::titleTextColourId: return juce::Colour (0xff010101);
        default:                            return juce::Colour (0xff282828);
    }
}

void SafeDialog::paint (juce::Graphics& g)
{
    // The margins at the sides and bottom are left unpainted, so the host shows through while they
    // still catch the mouse for resizing.
    const int m = resizable ? resizeMargin : 0;
    const int fw = juce::jmax (getWidth() - 2 * m, 0);
    const int fh = resizable ? juce::jmax (getHeight() - m, 0) : getHeight();
    // Limits the title bar to the frame's height, so the body below it cannot get a negative
    // height.
    const int th = juce::jmin (titleBarHeight, fh);

    g.setColour (FindDialogColour (*this, titleBarColourId));
    g.fillRect (m, 0, fw, th);

    g.setColour (FindDialogColour (*this, titleTextColourId));
    g.drawText (title, m + 5, 1, juce::jmax (fw - 10, 0), juce::jmax (th - 2, 0),
                juce::Justification::centredLeft, true);

    g.setColour (FindDialogColour (*this, backgroundColourId));
    g.fillRect (m, th, fw, fh - th);

    g.setColour (juce::Colour (0xff808080));
    g.drawRect (m, 0, fw, th, 1);
    g.drawRect (m, 0, fw, fh, 1);
}

void SafeDialog::resized()
{
    // Measured from the painted frame's right edge, leaving out the resize margin, with one pixel
    // left for the outline.
    if (closeButton != nullptr)
        closeButton->setTopLeftPosition ((getWidth() - (resizable ? resizeMargin : 0)) - closeButton->getWidth() - 1, 0);
}

void SafeDialog::buttonClicked (juce::Button* b)
{
    if (b != closeButton.get())
        return;
    // Without a listener the dialog simply closes; with one, a false answer leaves it open and
    // untouched.
    if (listener != nullptr && ! listener->closeButtonPressed (dialogId))
        return;
    Close();
}

void SafeDialog::componentMovedOrResized (juce::Component& c, bool, bool wasResized)
{
    // Plain moves need no work, and Show itself moves the content after it has started listening
    // to it.
    if (! wasResized)
        return;

    if (&c == host.getComponent())
    {
        UpdateBounds (false);
        return;
    }

    if (trackContent && &c == listenedContent.getComponent())
    {
        // The same sums as in Show, so the frame fits however the content came to its new size.
        // Only the size changes; the position is kept.
        int w = c.getWidth() + 2 * borderWidth;
        int h = c.getHeight() + titleBarHeight + 2 * borderWidth;
        if (resizable)
        {
            w += 2 * resizeMargin;
            h += resizeMargin;
        }
        setSize (w, h);
    }
}

void SafeDialog::handleAsyncUpdate()
{
    // The dialog may have been closed between Show and this callback, and a component off the
    // screen cannot take focus.
    if (isShowing())
        grabKeyboardFocus();
    if (listener != nullptr)
        listener->dialogShown();
}
