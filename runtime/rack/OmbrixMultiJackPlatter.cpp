// The multi-jack on screen: opening into a platter and closing again, the
// mouse, drawing, and the bus label.

#include "runtime/rack/OmbrixMultiJack.h"
#include "runtime/rack/OmbrixJack.h"
#include "runtime/rack/BusManager.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/Cable.h"
#include "runtime/rack/Module.h"
#include "runtime/controls/base/RuntimeHelpers.h"
#include "runtime/engine/OmbrixObjects.h"
#include <cmath>

namespace PlatterGeometry
{
    // Moves the platter between its closed place in its home component and a larger circle in the
    // container of the cable layer, and turns mouse input into cable gestures, opening or closing.
    // Expand and Collapse set the start and target bounds, then StepAnimation, driven by a timer,
    // moves the platter and has ArrangeOnCircle place the sub-jacks. The flags open and animating
    // together tell the state: both set is opening, animating alone is closing, neither is closed
    // at home. homeBounds is in the home component's coordinates and must not change while either
    // flag is set. The highlight timer separately drives the size of the bus label.
    constexpr double twoPi = juce::MathConstants<double>::twoPi;
    constexpr double halfPi = juce::MathConstants<double>::halfPi;

    // Widens by dx and dy on each side, so a 31 by 31 rectangle at 10, 10 grown by 31 becomes 93
    // by 93 at -21, -21. Negative amounts shrink it, but never below a size of zero.
    juce::Rectangle<int> Grow (juce::Rectangle<int> r, int dx, int dy)
    {
        return { r.getX() - dx, r.getY() - dy, juce::jmax (0, r.getWidth() + 2 * dx), juce::jmax (0, r.getHeight() + 2 * dy) };
    }

    struct Candidate
    {
        OmbrixJack* jack;
        // Radians clockwise from the top, from 0 up to a full turn; stays 0 for a sub-jack that is
        // not connected.
        double angle;
        bool connected;
        // In the container's coordinates, and only meaningful when connected is true.
        juce::Point<int> farEnd;
    };
}

juce::Component* OmbrixMultiJack::GetOpenContainer() const
{
    if (auto* layer = GetCableLayer())
        if (auto* parent = layer->getParentComponent())
            return parent;
    return CabinetMgr::Of (globals);
}

// A platter the cable layer has greyed for a gesture still answers the mouse, even though it is
// disabled.
bool OmbrixMultiJack::IsInteractiveNow()
{
    return dragDisabled || isEnabled();
}

bool OmbrixMultiJack::MouseIsInside() const
{
    const auto mouse = getMouseXYRelative();
    return getLocalBounds().contains (mouse);
}

void OmbrixMultiJack::resized()
{
    // Each animation step resizes the platter. Without this return the open size would be taken as
    // home and the sub-jacks would be pulled off their circle.
    if (animating || open)
        return;
    homeBounds = getBounds();
    for (auto& entry : subJacks)
        if (auto* jack = entry.get())
        {
            // The placeholder's own sub-jacks are one cell each.
            if (ownJacks.contains (jack))
                jack->setSize (cellSize, cellSize);
            else if (jack->getWidth() == 0)
                jack->setSize (getWidth(), getHeight());
            // Closed, the sub-jacks lie stacked in the corner; ArrangeOnCircle spreads them when
            // the platter opens.
            jack->setTopLeftPosition (0, 0);
        }
}

// A closed platter that is moved has its new place as its home, where it
// comes back to when it closes, also when only its place changed (a module
// moving its jack).
void OmbrixMultiJack::moved()
{
    if (! animating && ! open)
        homeBounds = getBounds();
}

void OmbrixMultiJack::componentMovedOrResized (juce::Component& component, bool, bool)
{
    if (&component == this)
        UpdateCableEnds();
}

// ---- Opening and closing

juce::Rectangle<int> OmbrixMultiJack::GetExpandedBounds() const
{
    auto bounds = getBounds();
    auto* first = GetJack (0);
    if (first == nullptr)
        return bounds;
    const int jw = first->getWidth(), jh = first->getHeight();
    // One sub-jack's width and height on each side, so a 31 pixel platter opens to 93.
    bounds = PlatterGeometry::Grow (bounds, jw, jh);
    const int n = subJacks.size();
    if (n > 6)
    {
        // The radius at which each sub-jack gets one and a half widths of the circumference.
        // Twelve of 31 pixels need a radius of about 88.8, so a diameter of 177; from 93 that is
        // 84 more, or 42 on each side.
        const float d = (float) jw * 1.5f * (float) n / (float) PlatterGeometry::twoPi;
        if (2.0f * d > (float) bounds.getWidth())
        {
            const int g = (int) (2.0f * d - (float) bounds.getWidth()) / 2;
            if (g != 0)
                bounds = PlatterGeometry::Grow (bounds, g, g);
        }
    }
    return bounds;
}

void OmbrixMultiJack::Expand (bool longDelay)
{
    // Without sub-jacks there is nothing to spread on a circle.
    if (subJacks.isEmpty())
        return;
    auto* container = GetOpenContainer();
    if (container == nullptr)
        return;
    toFront (false);
    stopTimer (hoverTimer);

    // Only taken while the platter is outside the container. If it reopens while still closing,
    // its parent is the container, which must not become its home.
    if (getParentComponent() != container)
        homeParent = ownerModule.get() != nullptr ? &ownerModule->GetOwnerComponent() : getParentComponent();
    // Set before the platter changes parent and bounds, so that moved() and resized() leave
    // homeBounds alone.
    open = true;
    animating = true;

    auto* home = homeParent.getComponent();
    // Both are worked out while the platter still has its old parent, since its bounds mean
    // nothing in the container until it is placed there.
    const auto origin = container->getLocalPoint (this, juce::Point<int>());
    const auto start = home != nullptr ? container->getLocalArea (home, homeBounds) : getBounds();

    if (getParentComponent() != container)
    {
        if (auto* parent = getParentComponent())
            parent->removeChildComponent (this);
        setVisible (true);
        container->addAndMakeVisible (this);
    }
    // Cables stay above the platter, also when it opens again while it is
    // still closing over the rack (it was brought in front of them above).
    if (auto* layer = GetCableLayer())
        if (layer->getParentComponent() == container)
            layer->toFront (false);
    // Puts the platter at the same spot as before, now in the container's coordinates.
    // GetExpandedBounds below starts from these bounds.
    setBounds (origin.x, origin.y, getWidth(), getHeight());

    animationStartBounds = start;
    auto target = GetExpandedBounds();
    // Pushes the target back inside the container without resizing it. In a container 800 wide, a
    // target 93 wide at x 750 would end at 843, so it moves to 707.
    if (target.getX() < 0)
        target.setX (0);
    else if (target.getRight() > container->getWidth())
        target.setX (container->getWidth() - target.getWidth());
    if (target.getY() < 0)
        target.setY (0);
    else if (target.getBottom() > container->getHeight())
        target.setY (container->getHeight() - target.getHeight());
    targetBounds = target;
    animationStartTime = juce::Time::currentTimeMillis();

    for (auto& entry : subJacks)
        if (auto* jack = entry.get())
            jack->setVisible (true);

    startTimer (animationTimer, 40);
    // This timer repeats: after the first wait it keeps checking until the mouse is outside, and
    // Collapse stops it.
    startTimer (closeTimer, longDelay ? 2200 : 200);
    // Takes the first step now instead of after 40 ms, and the whole way when animations are off.
    StepAnimation();
}

// The callers check that the platter is open. It stays in the container while it shrinks; the last
// step of StepAnimation takes it home.
void OmbrixMultiJack::Collapse()
{
    stopTimer (closeTimer);
    stopTimer (hoverTimer);
    animationStartBounds = getBounds();
    hovered = false;
    open = false;
    animating = true;
    if (auto* container = getParentComponent(); container != nullptr && homeParent != nullptr)
        targetBounds = container->getLocalArea (homeParent.getComponent(), homeBounds);
    else
        targetBounds = homeBounds;
    animationStartTime = juce::Time::currentTimeMillis();
    startTimer (animationTimer, 40);
    StepAnimation();
}

void OmbrixMultiJack::StepAnimation()
{
    auto* layer = GetCableLayer();
    const bool animate = layer == nullptr || layer->GetCableSettings().bDoJackPlatterAnimations;
    const auto elapsed = juce::Time::currentTimeMillis() - animationStartTime;
    // Linear over 300 ms. Switched-off animations count as finished, so a single call does
    // everything.
    const double progress = (! animate || elapsed > 300) ? 1.0 : (double) elapsed / 300.0;

    // The home component may move while the platter closes, so the target is worked out again at
    // each step.
    if (! open)
        if (auto* container = getParentComponent(); container != nullptr && homeParent != nullptr)
            targetBounds = container->getLocalArea (homeParent.getComponent(), homeBounds);

    // From 100 to 40 after 150 ms gives 70. At the end the target is returned as it is, so that
    // rounding can't leave the platter a pixel off.
    auto step = [progress] (int from, int to) { return progress >= 1.0 ? to : from - (int) ((double) (from - to) * progress); };
    setBounds (step (animationStartBounds.getX(), targetBounds.getX()), step (animationStartBounds.getY(), targetBounds.getY()),
               step (animationStartBounds.getWidth(), targetBounds.getWidth()), step (animationStartBounds.getHeight(), targetBounds.getHeight()));
    // The circle depends on the platter's present size, so the sub-jacks are placed again after
    // each change of bounds.
    ArrangeOnCircle();

    if (progress < 1.0)
        return;
    const bool closing = ! open;
    if (closing)
        for (auto& entry : subJacks)
            if (auto* jack = entry.get())
                jack->setVisible (false);
    // Cleared before the platter goes home, so that the setBounds there reaches moved() as a
    // closed platter's move and renews homeBounds.
    animating = false;
    stopTimer (animationTimer);
    if (closing)
        if (auto* home = homeParent.getComponent())
        {
            // Must be read before the platter leaves the container. If the home component is gone,
            // the platter stays where it is.
            const auto q = home->getLocalPoint (this, juce::Point<int>());
            if (auto* parent = getParentComponent())
                parent->removeChildComponent (this);
            setVisible (true);
            home->addAndMakeVisible (this);
            setBounds (q.x, q.y, getWidth(), getHeight());
        }
}

// Works in two passes: it first notes for each sub-jack where its cable leads, then goes round the
// circle and gives each slot the best sub-jack still left. Slots are filled in order, so an early
// slot can take a sub-jack that a later one would suit too.
void OmbrixMultiJack::ArrangeOnCircle()
{
    using namespace PlatterGeometry;
    const int n = subJacks.size();
    auto* first = GetJack (0);
    if (n == 0 || first == nullptr)
        return;
    auto* container = getParentComponent();
    const int w = getWidth(), h = getHeight(), j = first->getWidth();
    auto toContainer = [this, container] (juce::Point<int> local)
    {
        return container != nullptr ? container->getLocalPoint (this, local) : local;
    };
    // The far ends are measured in the same coordinates, so angles and distances can be compared.
    const auto centre = toContainer (juce::Rectangle<int> (0, 0, w, h).getCentre());

    std::vector<Candidate> candidates;
    for (auto& entry : subJacks)
    {
        auto* jack = entry.get();
        if (jack == nullptr)
            continue;
        Candidate c { jack, 0.0, false, {} };
        if (auto* cable = jack->GetCable())
        {
            auto* a = cable->GetJack1();
            auto* b = cable->GetJack2();
            // The end of the cable that is not this sub-jack. When there is none, the sub-jack is
            // treated as free and fills a slot no cable claims.
            auto* far = a == jack ? b : (b == jack ? a : nullptr);
            if (far != nullptr)
            {
                c.connected = true;
                c.farEnd = container != nullptr ? container->getLocalPoint (far, far->getLocalBounds().getCentre())
                                                : far->getScreenBounds().getCentre();
                // Turned so that 0 is up and angles grow clockwise, as for the slots. A far end
                // straight to the right gives pi - pi/2 = pi/2, the angle of slot 0; one straight
                // above gives 0.
                double angle = std::atan2 ((double) (centre.y - c.farEnd.y), (double) (centre.x - c.farEnd.x)) - halfPi;
                if (angle < 0)
                    angle += twoPi;
                c.angle = std::fmod (angle, twoPi);
            }
        }
        // Keeps the list sorted by angle. Equal angles stay in sub-jack order, which holds for the
        // free ones, all at 0.
        auto at = std::upper_bound (candidates.begin(), candidates.end(), c.angle,
                                    [] (double value, const Candidate& other) { return value < other.angle; });
        candidates.insert (at, c);
    }

    const double stepAngle = twoPi / (double) n;
    // Puts the outer edge of the sub-jacks at the platter's rim: 93 wide with sub-jacks of 31
    // gives 46 - 15 = 31. It is at least 1 while the platter is small.
    const int radius = juce::jmax (w / 2 - j / 2, 1);
    // Entries whose sub-jack is gone still count in n, so the candidates can run out before the
    // slots do.
    for (int i = 0; i < n && ! candidates.empty(); ++i)
    {
        // Slot 0 is at the right and the rest follow clockwise; with four sub-jacks they are
        // right, bottom, left and top.
        const double slotAngle = halfPi + i * stepAngle;
        const int x = w / 2 + (int) (std::sin (slotAngle) * radius) - j / 2;
        const int y = h / 2 - (int) (std::cos (slotAngle) * radius) - j / 2;
        const auto slot = toContainer ({ x, y });

        int chosen = -1;
        double best = 2000000.0;
        for (size_t k = 0; k < candidates.size(); ++k)
        {
            const auto& c = candidates[k];
            // A cable may claim a slot less than one step away, which is 60 degrees with six
            // sub-jacks. Among those that qualify, the one with the nearest far end wins.
            if (c.connected && std::abs (slotAngle - c.angle) < stepAngle)
            {
                const double distance = slot.getDistanceFrom (c.farEnd);
                if (distance < best)
                {
                    best = distance;
                    chosen = (int) k;
                }
            }
        }
        // No cable points this way, so a free sub-jack takes the slot. If none is left, the first
        // remaining candidate does, so that every sub-jack gets a place.
        if (chosen < 0)
            for (size_t k = 0; k < candidates.size() && chosen < 0; ++k)
                if (! candidates[k].connected)
                    chosen = (int) k;
        if (chosen < 0)
            chosen = 0;

        auto* jack = candidates[(size_t) chosen].jack;
        candidates.erase (candidates.begin() + chosen);
        jack->setBounds (x, y, jack->getWidth(), jack->getHeight());
        if (auto* cable = jack->GetCable())
        {
            // The platter's own listener ran when its bounds were set, before this sub-jack moved,
            // so the cable has to be brought along here.
            cable->UpdateEndPoints (true, false);
            cable->Animate (true);
        }
    }
}

void OmbrixMultiJack::SetCableHover (bool on)
{
    if (on)
    {
        // An already hovered platter is skipped, so that repeated calls during one drag don't
        // restart the two second wait.
        if (isEnabled() && ! hovered && ! animating && HasConnectedJack())
        {
            hovered = true;
            repaint();
            startTimer (hoverTimer, 2000);
            HighlightBusMates (false);
        }
    }
    else
    {
        // The hover timer may still be running; when it fires it finds hovered false and merely
        // stops itself.
        hovered = false;
        repaint();
    }
}

void OmbrixMultiJack::timerCallback (int timerID)
{
    switch (timerID)
    {
        case highlightTimer:
            if (highlightRising)
            {
                // Four steps of 0.25 at 70 ms each take the label from one end to the other in
                // about 280 ms.
                highlightLevel += 0.25f;
                if (highlightLevel >= 1.0f)
                {
                    highlightLevel = 1.0f;
                    stopTimer (highlightTimer);
                    // A blink turns round at the top. FadeOutHighlight starts the timer again, so
                    // it has to come after the stop above.
                    if (highlightBlink)
                        FadeOutHighlight();
                }
            }
            else
            {
                highlightLevel -= 0.25f;
                if (highlightLevel <= 0.0f)
                {
                    highlightLevel = 0.0f;
                    stopTimer (highlightTimer);
                }
                highlightBlink = false;
            }
            // The label lies on the cable layer and can be larger than the closed platter, so the
            // layer is repainted as well.
            if (auto* layer = GetCableLayer())
                layer->RepaintAroundComponent (this);
            repaint();
            break;
        case hoverTimer:
            if (hovered && MouseIsInside())
                Expand (false);
            // Makes the hover timer fire once per wait, whether or not the platter opened.
            stopTimer (hoverTimer);
            break;
        case closeTimer:
            if (open && ! MouseIsInside())
                Collapse();
            break;
        case deletionTimer:
            DeletePendingJacks();
            break;
        default:
            StepAnimation();
            break;
    }
}

// ---- Bus label highlight

void OmbrixMultiJack::HighlightBusMates (bool on)
{
    auto* manager = GetBusManager();
    if (busChannel == 0 || manager == nullptr)
        return;
    for (auto& entry : manager->GetMultiJacksOnBus (GetBusKind(), busChannel))
    {
        auto* mate = entry.get();
        if (mate == nullptr || mate == this)
            continue;
        // A mate already fading just changes direction from its present level, which avoids a
        // jump. An idle one starts from the opposite end: 0 to grow, 1 to shrink.
        const bool running = mate->isTimerRunning (highlightTimer);
        mate->highlightRising = on;
        if (! running)
            mate->highlightLevel = on ? 0.0f : 1.0f;
        mate->startTimer (highlightTimer, 70);
    }
}

void OmbrixMultiJack::FadeInHighlight()
{
    const bool running = isTimerRunning (highlightTimer);
    highlightRising = true;
    if (! running)
        highlightLevel = 0.0f;
    startTimer (highlightTimer, 70);
}

// Starts from the full size whatever the level was, unlike FadeInHighlight, which carries on from
// the present level while the timer runs.
void OmbrixMultiJack::FadeOutHighlight()
{
    highlightRising = false;
    highlightBlink = false;
    highlightLevel = 1.0f;
    startTimer (highlightTimer, 70);
}

void OmbrixMultiJack::BlinkHighlight()
{
    highlightBlink = true;
    FadeInHighlight();
}

// ---- Mouse

void OmbrixMultiJack::mouseMove (const juce::MouseEvent& e)
{
    auto* layer = GetCableLayer();
    if (layer != nullptr)
        layer->HandleMouseMove (e);
    // A closed platter stands in for its first connected sub-jack, so that one is reported to the
    // cable layer as hovered.
    if (layer != nullptr && ! e.mods.isAnyMouseButtonDown() && ! open && ! animating && IsInteractiveNow())
        if (auto* jack = GetFirstConnectedJack())
            layer->SetHoveredJack (jack->OmbrixComponent::componentID);
    NotifyJavaMouseMove (e);
}

void OmbrixMultiJack::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
    if (IsInteractiveNow() && ! cableDragStarted && ! open && ! animating)
    {
        if (auto* layer = GetCableLayer())
            if (auto* jack = GetFirstConnectedJack())
                layer->SetHoveredJack (jack->OmbrixComponent::componentID);
        HighlightBusMates (true);
    }
}

void OmbrixMultiJack::mouseExit (const juce::MouseEvent& e)
{
    if (! IsInteractiveNow())
    {
        NotifyJavaMouseExit (e);
        return;
    }
    // An open platter also gets an exit when the mouse goes onto one of its sub-jacks. The
    // position is then still inside, and timers and hover state are left alone.
    if (! getLocalBounds().contains (e.getPosition()) || ! open)
    {
        stopTimer (hoverTimer);
        // An open platter keeps its close timer, which will shut it now that the mouse is outside.
        if (! open)
        {
            stopTimer (closeTimer);
            hovered = false;
            repaint();
            if (! cableDragStarted)
                if (auto* layer = GetCableLayer())
                    layer->SetHoveredJack (0);
        }
    }
    cableDragStarted = false;
    pressedJack = nullptr;
    HighlightBusMates (false);
    NotifyJavaMouseExit (e);
}

void OmbrixMultiJack::mouseDown (const juce::MouseEvent& e)
{
    openedOnPress = false;
    // With Ctrl, click-to-connect begins. With two or more cables the platter opens, so that the
    // user can pick one; Shift prevents this. Otherwise the press is kept as a possible cable
    // drag.
    if (IsInteractiveNow() && ! IsRightClickOrLongPress (e) && ! open && ! animating)
    {
        if (e.mods.isCtrlDown())
        {
            if (auto* layer = GetCableLayer())
                layer->SetCableDragActive (true);
        }
        else if (CountConnectedJacks() >= 2 && ! e.mods.isShiftDown())
        {
            // Tells mouseUp that this press already opened the platter, so that the release
            // doesn't close it again.
            openedOnPress = true;
            Expand (e.source.isTouch());
        }
        else
        {
            cableDragStarted = false;
            // A drag picks up the existing cable if there is one, else it starts from the first
            // sub-jack.
            pressedJack = GetFirstConnectedJack() != nullptr ? GetFirstConnectedJack() : GetJack (0);
        }
    }
    NotifyJavaMouseDown (e);
}

void OmbrixMultiJack::mouseDrag (const juce::MouseEvent& e)
{
    auto* layer = GetCableLayer();
    auto* jack = pressedJack.get();
    // A drag begins once the mouse is more than 2 pixels away, so a slightly shaky click still
    // counts as a click. Once begun, it goes on even when the mouse comes back to the start.
    if (layer != nullptr && jack != nullptr && IsInteractiveNow() && ! IsRightClickOrLongPress (e) && ! layer->IsClickToConnectActive()
        && (cableDragStarted || juce::roundToInt (e.getDistanceFromDragStart()) > 2))
    {
        stopTimer (hoverTimer);
        const auto point = jack->ToCableMgrPoint (jack->getLocalPoint (this, e.getPosition()));
        if (cableDragStarted)
        {
            layer->DragCable (point, e);
        }
        else
        {
            layer->BeginCableDrag (jack, point, e.mods.isShiftDown());
            cableDragStarted = true;
        }
    }
    NotifyJavaMouseMove (e);
}

void OmbrixMultiJack::mouseUp (const juce::MouseEvent& e)
{
    // The menu can outlast the platter, so the last call to Java asks this reference first.
    juce::WeakReference<OmbrixMultiJack> self (this);
    auto* layer = GetCableLayer();
    if (IsRightClickOrLongPress (e))
    {
        HighlightBusMates (false);
        ShowMenu (e.mouseDownPosition.roundToInt());
    }
    else if (IsInteractiveNow())
    {
        if (layer != nullptr && layer->IsClickToConnectActive())
        {
            layer->MultiJackClicked (this);
            // Holding Ctrl keeps click-to-connect going over several clicks; modifierKeysChanged
            // ends it when Ctrl is released.
            if (! e.mods.isCtrlDown())
                layer->SetCableDragActive (false);
        }
        else if (cableDragStarted)
        {
            if (auto* jack = pressedJack.get(); jack != nullptr && layer != nullptr)
                layer->FinishCableDrag (jack, jack->ToCableMgrPoint (jack->getLocalPoint (this, e.getPosition())), e);
            cableDragStarted = false;
            pressedJack = nullptr;
        }
        else
        {
            // A plain click toggles the platter, except when the press opened it or it is still
            // moving.
            if (! openedOnPress && ! animating)
            {
                if (open)
                    Collapse();
                else
                    Expand (e.source.isTouch());
            }
            pressedJack = nullptr;
        }
    }
    if (self.get() != nullptr)
        NotifyJavaMouseUp (e);
}

void OmbrixMultiJack::mouseDoubleClick (const juce::MouseEvent& e)
{
    // A click before this may have set the platter moving; while it moves, the double click must
    // not turn it round.
    if (IsInteractiveNow() && ! animating)
    {
        if (open)
            Collapse();
        else
            Expand (e.source.isTouch());
    }
    NotifyJavaDoubleClick (e);
}

void OmbrixMultiJack::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    if (modifiers.isCtrlDown())
        return;
    if (auto* layer = GetCableLayer())
        if (layer->IsClickToConnectActive())
            layer->SetCableDragActive (false);
}

// ---- Drawing

void OmbrixMultiJack::paint (juce::Graphics& g)
{
    // Disabled wins over hovered. The same state number picks the picture for the closed and the
    // open platter.
    const int state = (! isEnabled()) ? 3 : (hovered ? 1 : 0);
    if (! open)
    {
        if (closedImages.HasNormal())
            closedImages.Draw (g, state, false, 0.0f);
        else
        {
            g.setColour (state == 3 ? juce::Colour (0xff2a2a2a) : juce::Colour (0xff4a4a4a));
            g.fillEllipse (getLocalBounds().toFloat().reduced (1.0f));
        }
        // On a bus, the label on the cable layer takes the place of the plug.
        if (busChannel == 0)
            if (auto* jack = GetFirstConnectedJack())
                if (auto* cable = jack->GetCable())
                {
                    const auto id = (int) jack->OmbrixComponent::componentID;
                    // Only the plug at this platter's end of the cable is drawn, so the end is
                    // found by the sub-jack's ID.
                    if (cable->GetJack1ID() == id)
                        cable->PaintPlugs (g, true, false, true);
                    else if (cable->GetJack2ID() == id)
                        cable->PaintPlugs (g, false, true, true);
                }
        return;
    }
    // The skin's open picture is used for exactly six sub-jacks; with other counts, or without a
    // picture, the ring below is drawn to fit the size.
    if (subJacks.size() == 6 && platterImages.HasNormal())
    {
        platterImages.Draw (g, state, false, 0.0f);
        return;
    }
    const float w = (float) getWidth(), h = (float) getHeight();
    g.setColour (juce::Colour (0xff3d3d3d));
    g.fillEllipse (0.0f, 0.0f, w, h);
    g.setColour (juce::Colour (0xff8f8f8e));
    g.drawEllipse (0.0f, 0.0f, w, h, 2.0f);
    g.setColour (juce::Colour (0xff232323));
    g.fillEllipse (w / 4.0f, w / 4.0f, juce::jmax (0.0f, w / 2.0f), juce::jmax (0.0f, h - w / 2.0f));
}

void OmbrixMultiJack::PaintBusLabel (juce::Graphics& g)
{
    if (busChannel == 0)
        return;
    BusInfo bus;
    auto* manager = GetBusManager();
    // A channel the manager doesn't know gives a fully transparent fill.
    const auto colour = juce::Colour (manager != nullptr && manager->FindBus (GetBusKind(), busChannel, bus) >= 0 ? bus.colour : 0u);
    auto* layer = GetCableLayer();
    const auto area = (layer != nullptr ? layer->getLocalArea (this, getLocalBounds()) : getBounds()).toFloat();
    // Every jack's plug is 15 pixels; a label without sub-jacks takes the
    // closed platter's size.
    const float s = GetJack (0) != nullptr ? 15.0f
                                           : (float) juce::jmin (homeBounds.getWidth(), homeBounds.getHeight());
    // Grows from the plug size to the platter's width with the highlight level: for a platter 31
    // wide, level 0 gives 15, 0.5 gives 23 and 1 gives 31.
    const float m = s + (area.getWidth() - s) * highlightLevel;
    const juce::Rectangle<float> circle (area.getX() + (area.getWidth() - m) / 2.0f, area.getY() + (area.getHeight() - m) / 2.0f, m, m);
    g.setColour (colour);
    g.fillEllipse (circle);
    g.setColour (colour.contrasting (1.0f));
    // Taken from s and not from m, so the number keeps its size while the circle grows around it.
    const int side = juce::roundToInt (s - 2.0f);
    const auto centre = circle.getCentre();
    g.drawFittedText (juce::String (busChannel),
                      juce::Rectangle<int> (juce::roundToInt (centre.x - (float) side / 2.0f), juce::roundToInt (centre.y - (float) side / 2.0f), side, side),
                      juce::Justification::centred, 1, 0.1f);
    g.setColour (juce::Colour (0xff555555));
    g.drawEllipse (circle, 1.0f);
}
