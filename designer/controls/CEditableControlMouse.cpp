/*
 * Turns mouse and key input on one control into selecting, moving, resizing and duplicating.
 * OnMouseDown stores the press position, arms the drag and notes a grabbed edge; OnMouseDrag uses
 * that state to resize, copy or move, and OnMouseUp applies what is left of a move and resets the
 * drag. Moves go through ComputeMoveDelta and SetControlPosition, resizes through ResizeStep, and
 * listeners hear of both so that other selected controls can follow. After an Alt drag has made a
 * copy, redirectMouseToModule sends the original's mouse events to the listeners instead.
 */
#include "designer/controls/CEditableControl.h"

using namespace ControlKeys;

// Editing a control on the design surface with the mouse and the keyboard.
// The control only reports what the author did; the module listens and
// carries the selection, the other selected controls and the copies.

namespace ControlMouseHelpers
{
    constexpr float edgeGrabMargin = 3.0f;
    const juce::Colour primaryFrameColour (0xffff6262);
    const juce::Colour otherFrameColour (0xffc0c0c0);

    // Gives 0 for an unselected control, 1 for the primary one and 2 for another selected one. A
    // missing server counts as unselected, so callers need no null test of their own.
    int SelectionStateOf (CGlobalsServer* server, const CEditableControl* control)
    {
        return server != nullptr ? server->GetControlSelectionState (control) : 0;
    }

    bool IsArrowKey (const juce::KeyPress& key)
    {
        auto code = key.getKeyCode();
        return code == juce::KeyPress::upKey || code == juce::KeyPress::downKey
            || code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey;
    }
}

//==============================================================================
void CEditableControl::SetControlPosition (int x, int y, juce::UndoManager* undoManager)
{
    if (component == nullptr)
        return;

    // Called before and after the move, so that both the place the control leaves and the place it
    // reaches are repainted.
    RepaintParentAroundControl (1);
    component->setBounds (x, y, component->getWidth(), component->getHeight());
    RepaintParentAroundControl (1);

    // A missing property reads as 0, so with x at 0 the comparison alone would see no change and
    // leave the tree without a value. The hasProperty test forces that first write, and equal
    // values are otherwise not written again.
    if ((int) controlTree[left] != x || ! controlTree.hasProperty (left))
        controlTree.setProperty (left, x, undoManager);
    if ((int) controlTree[top] != y || ! controlTree.hasProperty (top))
        controlTree.setProperty (top, y, undoManager);

    // The panel never shows an old position.
    if (panelTree[left] != controlTree[left])
        panelTree.setProperty (left, controlTree[left], nullptr);
    // The panel copy is written without an undo manager, so the undo history holds the change to
    // the control tree and not a second one for the panel.
    if (panelTree[top] != controlTree[top])
        panelTree.setProperty (top, controlTree[top], nullptr);
}

juce::String CEditableControl::GetLeftString() const   { return controlTree[left].toString(); }
juce::String CEditableControl::GetTopString() const    { return controlTree[top].toString(); }
juce::String CEditableControl::GetWidthString() const  { return controlTree[width].toString(); }
juce::String CEditableControl::GetHeightString() const { return controlTree[height].toString(); }

//==============================================================================
int CEditableControl::GetResizeEdge (const juce::MouseEvent& event)
{
    using namespace ControlMouseHelpers;
    if (component == nullptr || ! IsResizable() || IsSizeLocked()
        || SelectionStateOf (GetGlobalsServer(), this) == 0)
        return edgeNone;

    // The event position is relative to the component. At a width of 100, x from 97 to 100 grabs
    // the right edge and x from 0 to 3 the left one. At a width of 5, x = 2 lies in both ranges
    // and the right edge is returned.
    const float x = (float) event.x, y = (float) event.y;
    const float w = (float) component->getWidth(), h = (float) component->getHeight();

    // In this order: on a narrow control the right edge wins, and a corner
    // counts as a left or right edge.
    if (x >= w - edgeGrabMargin && x <= w)
        return edgeRight;
    // Dragging the left or top edge also moves the control's origin, so a position lock rules out
    // these two edges while right and bottom stay usable.
    if (x >= 0.0f && x <= edgeGrabMargin && ! IsPositionLocked())
        return edgeLeft;
    if (y >= 0.0f && y <= edgeGrabMargin && ! IsPositionLocked())
        return edgeTop;
    if (y >= h - edgeGrabMargin && y <= h)
        return edgeBottom;
    return edgeNone;
}

juce::MouseCursor::StandardCursorType CEditableControl::GetMouseCursorType (const juce::MouseEvent& event)
{
    // With the selection frame hidden there is no visible edge to grab, so the resize cursors are
    // not shown. OnMouseDown applies the same condition before it looks for an edge.
    if (! IsSelectionRectVisible())
        return juce::MouseCursor::NormalCursor;

    switch (GetResizeEdge (event))
    {
        case edgeLeft:
        case edgeRight:  return juce::MouseCursor::LeftRightResizeCursor;
        case edgeTop:
        case edgeBottom: return juce::MouseCursor::UpDownResizeCursor;
        default:         return juce::MouseCursor::NormalCursor;
    }
}

void CEditableControl::UpdateMouseCursor (const juce::MouseEvent& event)
{
    if (component == nullptr)
        return;

    // Starting from the normal cursor means that a control that was deselected or locked loses a
    // resize cursor left from before.
    auto type = juce::MouseCursor::NormalCursor;
    const int state = ControlMouseHelpers::SelectionStateOf (GetGlobalsServer(), this);
    if (IsResizable() && ! IsSizeLocked() && (state == 1 || state == 2))
        type = GetMouseCursorType (event);
    if (component->getMouseCursor() != juce::MouseCursor (type))
        component->setMouseCursor (type);
}

//==============================================================================
void CEditableControl::OnMouseDown (const juce::MouseEvent& event)
{
    if (component == nullptr)
        return;
    if (redirectMouseToModule)
    {
        // The last argument names the kind of event. Across the handlers here it is 0 for press, 1
        // for move, 2 for enter, 3 for exit, 4 for drag and 5 for release, and listeners depend on
        // these numbers.
        CallListeners ([this, &event] (Listener& l) { l.OnRedirectedMouseEvent (this, event, 0); });
        return;
    }
    // The menu acts on the selection (z-order, locks, duplicate, link), so
    // the control whose menu opens is selected first: alone when it was not
    // selected, made the primary one when it was.
    if (event.mods.isPopupMenu())
    {
        SelectForContextMenu();
        ShowContextMenu();
        return;
    }
    if (! event.mods.isLeftButtonDown())
        return;

    // ComputeMoveDelta measures from this position for the whole drag, whereas lastDragPoint
    // advances with each resize step.
    positionAtMouseDown = component->getPosition();
    lastDragPoint = event.getPosition();
    dragArmed = true;
    resizeEdge = edgeNone;

    // Read before the module sees the click: only a control that was already
    // selected can have an edge grabbed.
    const int state = ControlMouseHelpers::SelectionStateOf (GetGlobalsServer(), this);
    if ((state == 1 || state == 2) && IsSelectionRectVisible())
        resizeEdge = GetResizeEdge (event);

    CallListeners ([this, &event] (Listener& l) { l.OnControlClicked (this, event); });
    CallListeners ([this] (Listener& l) { l.OnControlMouseDown (this); });
}

void CEditableControl::SelectForContextMenu()
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* server = GetGlobalsServer();
    if (server == nullptr)
        return;
    switch (server->GetControlSelectionState (this))
    {
        case 0:  server->SetControlSelected (this, false); break;
        case 2:  server->AddControlToSelection (this, true); break;
        // State 1 is already the primary selection and needs no change.
        default: break;
    }
}

void CEditableControl::OnMouseDrag (const juce::MouseEvent& event)
{
    if (component == nullptr)
        return;
    if (redirectMouseToModule)
    {
        CallListeners ([this, &event] (Listener& l) { l.OnRedirectedMouseEvent (this, event, 4); });
        return;
    }
    if (! dragArmed)
        return;

    // A resize works in steps from the last pointer position. If AllowsEdgeResize says no, a
    // grabbed edge is ignored and the drag goes on to the copy and move code below.
    if (resizeEdge != edgeNone && AllowsEdgeResize())
    {
        const int dx = event.x - lastDragPoint.x;
        const int dy = event.y - lastDragPoint.y;
        lastDragPoint = event.getPosition();
        switch (resizeEdge)
        {
            case edgeRight:  if (dx != 0) ResizeStep (edgeRight, dx, 0); break;
            case edgeBottom: if (dy != 0) ResizeStep (edgeBottom, 0, dy); break;
            // ResizeStep expects growth, so the sign is turned for the left and top edges: a
            // pointer that goes 4 pixels left gives dx = -4 and makes the control 4 wider.
            case edgeLeft:   if (dx != 0) ResizeStep (edgeLeft, -dx, 0); break;
            case edgeTop:    if (dy != 0) ResizeStep (edgeTop, 0, -dy); break;
            default: break;
        }
        // Returning even when the pointer has not moved along the edge's axis keeps an edge drag
        // from turning into a move.
        return;
    }

    const int ax = std::abs (event.getMouseDownX() - event.x);
    const int ay = std::abs (event.getMouseDownY() - event.y);

    // With Alt held nothing happens until the pointer leaves the press point, so an Alt click
    // makes no copy. The return also holds the original in place while Alt is down.
    if (event.mods.isAltDown() && ! duplicatedInThisDrag)
    {
        if (ax != 0 || ay != 0)
            StartDuplicateDrag (event, ax, ay);
        return;
    }

    // This runs again on each drag event until a move really starts. From then on the axis is
    // fixed, even if Shift is released.
    if (! moveStarted && ! IsPositionLocked())
    {
        positionAtMoveStart = component->getPosition();
        dragAxis = 2;
        if (event.mods.isShiftDown())
        {
            if (ax == 0 && ay == 0)
                return;
            // Axis 1 allows horizontal movement, 0 vertical and 2 both. With Shift, a travel of 6
            // across and 2 down gives 1, and a tie also goes to horizontal. Without any travel
            // there is no direction to read, hence the return above.
            dragAxis = ax >= ay ? 1 : 0;
        }
    }

    int dx = 0, dy = 0;
    // Leaving here before the transaction is opened means that a press with no effective movement
    // adds no undo step.
    if (! ComputeMoveDelta (event, dx, dy))
        return;

    auto* server = GetGlobalsServer();
    if (! moveStarted)
    {
        moveStarted = true;
        if (server != nullptr)
            server->BeginUndoTransaction (MakeUndoTransactionName ("Move Control"));
        // Listeners hear of the start while this control is still at its old position, so they can
        // record starting points before anything moves.
        CallListeners ([this] (Listener& l) { l.OnControlDragStarted (this); });
    }

    // A control with a locked position stays where it is but still reports the drag, with an
    // offset of 0, 0.
    juce::Point<int> offset;
    if (! IsPositionLocked())
    {
        SetControlPosition (component->getX() + dx, component->getY() + dy, GetEditUndoManager());
        // This is the total offset since the move began, not the latest step: from 100 to 104 and
        // then to 110 reports 4 and then 10. Listeners have to add it to their starting positions,
        // not to the current ones.
        offset = component->getPosition() - positionAtMoveStart;
    }
    CallListeners ([this, offset] (Listener& l) { l.OnControlDragged (this, offset.x, offset.y); });
}

// Works out the next step by building the target from the press position and subtracting the
// current position. If the press position was 50, the pointer has gone 7 right and the control is
// now at 55, the target is 57 and dx is 2. Starting from the press each time keeps rounding and
// constraints from adding up over a long drag. False means that there is nothing to move.
bool CEditableControl::ComputeMoveDelta (const juce::MouseEvent& event, int& dx, int& dy)
{
    // Offsets of the pointer since the press, whatever the control did since.
    const int ox = dragAxis == 0 ? 0 : juce::roundToInt (event.position.x - event.mouseDownPosition.x);
    const int oy = dragAxis == 1 ? 0 : juce::roundToInt (event.position.y - event.mouseDownPosition.y);

    int x = positionAtMouseDown.x + ox, y = positionAtMouseDown.y + oy;
    ConstrainPosition (x, y);
    dx = x - component->getX();
    dy = y - component->getY();
    // The server can cut the step down for the sake of the whole selection, so the test for zero
    // has to come after this call.
    if (auto* server = GetGlobalsServer())
        server->ConstrainSelectionMove (dx, dy);
    return dx != 0 || dy != 0;
}

void CEditableControl::OpenResizeTransaction()
{
    // The flag keeps all steps of one drag in a single transaction. OnMouseUp clears it, and so
    // does OnKeyPressed around a key resize. Without a server it stays false and no transaction is
    // opened.
    if (resizeTransactionStarted)
        return;
    auto* server = GetGlobalsServer();
    resizeTransactionStarted = server != nullptr && server->BeginUndoTransaction (MakeUndoTransactionName ("resize control"));
}

// Here dw and dh are growth, positive for larger, whichever edge is used. The bounds are compared
// before and after because ResizeBy may refuse the step or apply less of it. The listeners are
// given the requested dw and dh together with the edge.
void CEditableControl::ResizeStep (int edge, int dw, int dh)
{
    OpenResizeTransaction();
    auto* undoManager = GetEditUndoManager();
    const auto before = component->getBounds();
    ResizeBy (dw, dh, undoManager);
    const auto after = component->getBounds();

    // Example for the left edge: x is 100, the width 50 and dw 10. If ResizeBy makes the width 60
    // and leaves x alone, the new x is 100 + 50 - 60 = 90, and the right edge stays at 150.
    if (edge == edgeLeft || edge == edgeTop)
    {
        // The left or top edge moves the origin: the right and bottom edges
        // stay where they were, and the pointer's last point follows the
        // component it is measured against.
        SetControlPosition (after.getX() + before.getWidth() - after.getWidth(),
                            after.getY() + before.getHeight() - after.getHeight(), undoManager);
        // In that example the component went 10 to the left, so the same screen point now reads 10
        // higher in its coordinates. Without this correction the next drag event would see a false
        // movement of 10.
        lastDragPoint += before.getPosition() - component->getPosition();
    }

    // A refused step is not announced, or the other selected controls would
    // resize alone.
    if (after.getWidth() != before.getWidth() || after.getHeight() != before.getHeight())
        CallListeners ([this, dw, dh, edge] (Listener& l) { l.OnControlResized (this, dw, dh, edge); });
}

// Copies the control or the whole selection and hands the running drag over to the copy under the
// pointer. The original then stops handling the gesture and passes its events to the listeners.
void CEditableControl::StartDuplicateDrag (const juce::MouseEvent& event, int ax, int ay)
{
    auto* server = GetGlobalsServer();
    CEditableControl* copy = nullptr;
    juce::Array<CEditableControl*> selection;
    int count = 0;

    if (server != nullptr)
    {
        GetSourceSync().AdjustSourceUpdateLock (false, {});
        CallListeners ([this] (Listener& l) { l.OnDuplicateDragStarted (this); });
        server->GetSelectedControls (selection);
        count = server->GetNumSelectedControls();
        if (count > 1)
        {
            copy = server->DuplicateSelectionAt (this, event.x - 1, event.y - 1, true);
            selection.clear();
            // Read again because duplicating may have changed what is selected. The list is used
            // further down to rebuild the selection.
            server->GetSelectedControls (selection);
        }
        // Used for a single control, and as a fallback when copying the selection gave no copy.
        // The pointer is relative to this control, so its origin is added: pointer x 20 in a
        // control at 100 gives 119.
        if (count <= 1 || copy == nullptr)
            copy = server->DuplicateControl (this, event.x + component->getX() - 1, event.y + component->getY() - 1, true);
    }

    // From here on the gesture belongs to the copy, through the module.
    duplicatedInThisDrag = true;
    // Set even when no copy was made, so the original does not carry on with a move or try to copy
    // again in this drag.
    redirectMouseToModule = true;
    dragArmed = false;
    if (copy != nullptr)
    {
        // The copy has had no press of its own, so it is given the state that OnMouseDown would
        // have set. Being marked as duplicated keeps it from making another copy while Alt is
        // still held, and the original's press position gives its moves the right base.
        copy->SetDuplicatedInThisDrag (true);
        copy->SetDragArmed (true);
        copy->SetPositionAtMouseDown (positionAtMouseDown);
        if (event.mods.isShiftDown())
            copy->SetDragAxis (ax >= ay ? 1 : 0);
    }

    // The source sync calls at both ends of this function run just when there is a server.
    if (server == nullptr)
        return;
    if (count > 1 && copy != nullptr)
    {
        // The copy under the pointer ends as the primary selection.
        server->DeselectAll();
        for (auto* selected : selection)
            server->AddControlToSelection (selected, false);
        server->AddControlToSelection (copy, true);
    }
    GetSourceSync().EndCodeUpdateBatch ({});
}

void CEditableControl::OnMouseUp (const juce::MouseEvent& event)
{
    if (component == nullptr)
        return;
    // Cleared ahead of the redirect test, so that the next resize opens its own transaction even
    // if this release is passed on.
    resizeTransactionStarted = false;
    if (redirectMouseToModule)
    {
        CallListeners ([this, &event] (Listener& l) { l.OnRedirectedMouseEvent (this, event, 5); });
        return;
    }

    // The release may come at a point that no drag event reported, so the remaining distance is
    // applied here. A plain click has not set moveStarted and moves nothing.
    if (moveStarted)
    {
        moveStarted = false;
        int dx = 0, dy = 0;
        if (! IsPositionLocked() && ComputeMoveDelta (event, dx, dy))
            SetControlPosition (component->getX() + dx, component->getY() + dy, GetEditUndoManager());
    }

    dragAxis = 2;
    dragArmed = false;
    duplicatedInThisDrag = false;
    // JUCE keeps the released button in the modifiers of a release event, so this picks out
    // releases of the left button.
    if (event.mods.isLeftButtonDown())
        CallListeners ([this] (Listener& l) { l.OnControlMouseUp (this); });
}

void CEditableControl::OnMouseEnter (const juce::MouseEvent& event)
{
    if (component == nullptr)
        return;
    if (redirectMouseToModule)
        CallListeners ([this, &event] (Listener& l) { l.OnRedirectedMouseEvent (this, event, 2); });
    else
        UpdateMouseCursor (event);
}

void CEditableControl::OnMouseMove (const juce::MouseEvent& event)
{
    if (component == nullptr)
        return;
    // Unlike OnMouseEnter, this refreshes the cursor even while events are redirected.
    UpdateMouseCursor (event);
    if (redirectMouseToModule)
        CallListeners ([this, &event] (Listener& l) { l.OnRedirectedMouseEvent (this, event, 1); });
}

void CEditableControl::OnMouseExit (const juce::MouseEvent& event)
{
    if (component == nullptr)
        return;
    if (component->getMouseCursor() != juce::MouseCursor::NormalCursor)
        component->setMouseCursor (juce::MouseCursor::NormalCursor);
    if (redirectMouseToModule)
        CallListeners ([this, &event] (Listener& l) { l.OnRedirectedMouseEvent (this, event, 3); });
}

void CEditableControl::OnMouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // Scrolling or zooming the pane under a pressed button would disturb a running drag, so the
    // wheel is ignored then.
    if (component == nullptr || event.mods.isAnyMouseButtonDown())
        return;
    // The module's surface passes the wheel up to the design pane, which
    // scrolls or, with Ctrl, zooms.
    if (auto* parent = component->getParentComponent())
        parent->mouseWheelMove (event.getEventRelativeTo (parent), wheel);
}

//==============================================================================
bool CEditableControl::OnKeyPressed (const juce::KeyPress& key)
{
    auto* server = GetGlobalsServer();
    // With several controls selected, just the one whose id the server reports as selected acts on
    // the key. The listeners take the others along, so a key is not applied twice.
    if (component == nullptr || server == nullptr || server->GetSelectedControlId() != GetUUID())
        return false;

    const auto mods = key.getModifiers();
    if (key.isKeyCode (juce::KeyPress::deleteKey))
    {
        sendActionMessage ("Delete Control" + GetUUIDString());
        return true;
    }
    if (key.isKeyCode (juce::KeyPress::tabKey))
    {
        sendActionMessage ((mods.isShiftDown() ? "control: shift+tab key clicked" : "control: tab key clicked") + GetUUIDString());
        return true;
    }

    const int code = key.getKeyCode();
    if (mods.isCtrlDown())
    {
        if (! ControlMouseHelpers::IsArrowKey (key))
            return false;
        // The key counts as handled although nothing changes, which keeps Ctrl with an arrow from
        // reaching another handler.
        if (! IsResizable() || IsSizeLocked())
            return true;

        // The top-left corner stays: arrows grow or shrink the right and
        // bottom edges, one undo step per key.
        const int step = mods.isShiftDown() ? 10 : 1;
        // Clearing the flag first makes ResizeStep open a new transaction for this key, and
        // clearing it again afterwards keeps the next resize out of it.
        resizeTransactionStarted = false;
        if (code == juce::KeyPress::downKey)       ResizeStep (edgeBottom, 0, step);
        else if (code == juce::KeyPress::upKey)    ResizeStep (edgeBottom, 0, -step);
        else if (code == juce::KeyPress::leftKey)  ResizeStep (edgeRight, -step, 0);
        else                                       ResizeStep (edgeRight, step, 0);
        resizeTransactionStarted = false;
        return true;
    }

    if (IsPositionLocked())
        return false;

    // Shift gives 10 pixels instead of 1, but an active snap replaces either with the grid size on
    // its own axis. With horizontal snap alone and a grid of 8, Shift and right moves 8 while
    // Shift and down moves 10.
    int h = mods.isShiftDown() ? 10 : 1, v = h;
    if (server->IsHorizontalSnapOn())
        h = (int) server->GetGridSize();
    if (server->IsVerticalSnapOn())
        v = (int) server->GetGridSize();

    int dx = 0, dy = 0;
    if (code == juce::KeyPress::downKey)        dy = v;
    else if (code == juce::KeyPress::upKey)     dy = -v;
    else if (code == juce::KeyPress::leftKey)   dx = -h;
    else if (code == juce::KeyPress::rightKey)  dx = h;
    if (dx == 0 && dy == 0)
        return false;

    server->ConstrainSelectionMove (dx, dy);
    // The constraint has used up the whole step. The key is still handled, but no transaction is
    // opened and the listeners are not called.
    if (dx == 0 && dy == 0)
        return true;

    // The hold keeps the moves of the other selected controls in this step.
    server->BeginUndoTransaction (MakeUndoTransactionName ("move control"));
    ++server->undoGroupCount;
    SetControlPosition (component->getX() + dx, component->getY() + dy, GetEditUndoManager());
    // Listeners get the constrained step here, not a total offset as in OnControlDragged.
    CallListeners ([this, dx, dy] (Listener& l) { l.OnControlNudged (this, dx, dy); });
    --server->undoGroupCount;
    return true;
}

//==============================================================================
void CEditableControl::PaintSelectionFrame (juce::Graphics& g)
{
    auto* server = GetGlobalsServer();
    if (component == nullptr || server == nullptr || ! server->GetShowSelectionRects())
        return;

    const int state = server->GetControlSelectionState (this);
    if (state != 1 && state != 2)
        return;

    g.setColour (state == 1 ? ControlMouseHelpers::primaryFrameColour : ControlMouseHelpers::otherFrameColour);
    // This has to follow setColour, which would replace the opacity with that of the new colour.
    g.setOpacity (server->GetSelectionRectOpacity());

    // Drawn on the edges, so the outer half of each line is clipped away.
    const float dashes[] = { 8.0f, 4.0f };
    const float w = (float) component->getWidth(), h = (float) component->getHeight();
    // Dashes are 8 long with gaps of 4. Of the line's thickness of 3, half lies inside the
    // component, so about 1.5 pixels show.
    for (auto line : { juce::Line<float> (0.0f, 0.0f, w, 0.0f), juce::Line<float> (0.0f, h, w, h),
                       juce::Line<float> (0.0f, 0.0f, 0.0f, h), juce::Line<float> (w, 0.0f, w, h) })
        g.drawDashedLine (line, dashes, 2, 3.0f);
}

// The area has to be in the parent's coordinates, as the component's bounds are. Touching is not
// enough: a control from x 10 to 30 does not meet an area that starts at 30. An empty control or
// area gives false.
bool CEditableControl::IntersectsRectangle (juce::Rectangle<int> area) const
{
    if (component == nullptr)
        return false;
    const auto bounds = component->getBounds();
    return ! bounds.isEmpty() && ! area.isEmpty() && bounds.intersects (area);
}
