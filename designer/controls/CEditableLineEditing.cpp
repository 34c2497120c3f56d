/*
 * Handles a line's hit testing, lasso selection, handles, dragging and moving on the design
 * surface. The end points are stored in the parent's coordinates, so code that works inside the
 * component subtracts its position first. A drag or move writes new end points to the control tree
 * and then calls RecomputeBounds, which makes the component follow them. That order matters: the
 * bounds come from the end points, not the other way round.
 */
#include "designer/controls/CEditableLine.h"

namespace LK = LineKeys;

// A line is edited by its end points: it is hit near its stroke, selected by
// a lasso that crosses the stroke, and shows a handle on each end point.

bool CEditableLine::hitTest (int x, int y)
{
    // The base test goes first, so a component set not to take clicks stays that way.
    if (! juce::Component::hitTest (x, y))
        return false;

    const auto corner = getPosition().toFloat();
    const juce::Point<float> start ((float) GetStartX(), (float) GetStartY());
    const juce::Point<float> end ((float) GetEndX(), (float) GetEndY());
    // The band is wider than the stroke, so that thin lines can be grabbed. A width of 1 is raised
    // to 2 and gives a band 4 thick, 2 to either side; a width of 5 gives 10, 5 to either side.
    const float w = (float) juce::jmax (2, (int) GetLineWidth());
    juce::Path band;
    band.addLineSegment ({ start - corner, end - corner }, 2.0f * w);
    if (band.contains ((float) x, (float) y))
        return true;

    auto* server = GetGlobalsServer();
    if (server != nullptr && server->IsControlSelected (this))
    {
        const int sx = GetStartX() - getX() - 5, sy = GetStartY() - getY() - 5;
        return x >= sx && x < sx + handleSize && y >= sy && y < sy + handleSize;
    }
    return false;
}

// Tells whether a lasso, given in the parent's coordinates, touches the stroke. The cheap test
// against the bounds comes first, but it is not enough: a slanted line leaves much of its bounding
// box empty.
bool CEditableLine::IntersectsRectangle (juce::Rectangle<int> area) const
{
    // The property getters are not const, hence the cast; nothing is changed through it.
    auto& self = const_cast<CEditableLine&> (*this);
    auto boxOverlaps = [] (auto a, auto b)
    {
        // Boxes that merely share an edge do not overlap, and an empty box overlaps nothing.
        return a.getWidth() > 0 && a.getHeight() > 0 && b.getWidth() > 0 && b.getHeight() > 0
            && b.getX() < a.getRight() && a.getX() < b.getRight() && b.getY() < a.getBottom() && a.getY() < b.getBottom();
    };
    if (! boxOverlaps (getBounds(), area))
        return false;

    const int sx = self.GetStartX(), sy = self.GetStartY(), ex = self.GetEndX(), ey = self.GetEndY();
    const float t = self.GetLineWidth();
    const auto r = area.toFloat();
    // An upright or level stroke is itself a rectangle, so a box test settles it. With x 50, width
    // 4 and y from 10 to 90, the box runs from 48 to 52 across and from 10 to 90 down.
    if (ex == sx && t >= 2.0f)
        return boxOverlaps (juce::Rectangle<float> ((float) sx - t * 0.5f, (float) juce::jmin (sy, ey), t, (float) std::abs (ey - sy)), r);
    if (ey == sy && t >= 2.0f)
        return boxOverlaps (juce::Rectangle<float> ((float) juce::jmin (sx, ex), (float) sy - t * 0.5f, (float) std::abs (ex - sx), t), r);

    // A line wholly inside the lasso may cross none of its edges, so the edge test below would
    // miss it.
    if (area.getX() <= juce::jmin (sx, ex) && juce::jmax (sx, ex) <= area.getRight()
        && area.getY() <= juce::jmin (sy, ey) && juce::jmax (sy, ey) <= area.getBottom())
        return true;

    juce::Path stroke;
    stroke.addLineSegment ({ (float) sx, (float) sy, (float) ex, (float) ey }, t);
    for (auto edge : { juce::Line<float> (r.getTopLeft(), r.getTopRight()), juce::Line<float> (r.getBottomLeft(), r.getBottomRight()),
                       juce::Line<float> (r.getTopLeft(), r.getBottomLeft()), juce::Line<float> (r.getTopRight(), r.getBottomRight()) })
        if (stroke.intersectsLine (edge, 1.0f))
            return true;
    return false;
}

void CEditableLine::PaintSelectionFrame (juce::Graphics& g)
{
    auto* server = GetGlobalsServer();
    if (IsInTestMode() || server == nullptr || ! server->GetShowSelectionRects())
        return;
    // States other than 1 and 2 draw no handles.
    const int state = server->GetControlSelectionState (this);
    if (state != 1 && state != 2)
        return;

    juce::Graphics::ScopedSaveState saved (g);
    g.setColour (juce::Colour (state == 1 ? 0xffff6262u : 0xffc0c0c0u));
    // The opacity has to follow setColour, which would otherwise replace it with the colour's own
    // alpha.
    g.setOpacity (server->GetSelectionRectOpacity());
    g.drawRect (GetStartX() - getX() - 5, GetStartY() - getY() - 5, handleSize, handleSize, 1);
    g.drawRect (GetEndX() - getX() - 5, GetEndY() - getY() - 5, handleSize, handleSize, 1);
}

// Finds the handle under p, given in the component's coordinates. A handle reaches 5 pixels to
// either side of its end point: with the start at 10, 10 the point 15, 5 hits and 16, 10 misses.
// Where both handles are in reach, the start wins.
int CEditableLine::GetResizeEdgeAt (juce::Point<int> p)
{
    auto near = [p] (int x, int y) { return std::abs (p.x - x) <= 5 && std::abs (p.y - y) <= 5; };
    if (near (GetStartX() - getX(), GetStartY() - getY()))
        return edgeStartHandle;
    if (near (GetEndX() - getX(), GetEndY() - getY()))
        return edgeEndHandle;
    return edgeNone;
}

int CEditableLine::GetResizeEdge (const juce::MouseEvent& event)
{
    return GetResizeEdgeAt (event.getPosition());
}

juce::MouseCursor::StandardCursorType CEditableLine::GetMouseCursorType (const juce::MouseEvent& event)
{
    const int edge = GetResizeEdge (event);
    return (edge == edgeStartHandle || edge == edgeEndHandle) ? juce::MouseCursor::UpDownLeftRightResizeCursor
                                                                : juce::MouseCursor::NormalCursor;
}

// Moves the grabbed end point by the distance the mouse went since the last event. The base class
// takes over when no end handle is held, when Alt is down and this drag has made no duplicate yet,
// when the mouse is redirected, or when the drag is not armed.
void CEditableLine::OnMouseDrag (const juce::MouseEvent& event)
{
    const int edge = GetGrabbedEdge();
    if ((event.mods.isAltDown() && ! IsDuplicatedInThisDrag()) || (edge != edgeStartHandle && edge != edgeEndHandle)
        || IsMouseRedirected() || ! IsDragArmed())
    {
        CEditableControl::OnMouseDrag (event);
        return;
    }

    const auto last = GetLastDragPoint();
    const int dx = event.x - last.x, dy = event.y - last.y;
    if (dx == 0 && dy == 0)
        return;
    SetLastDragPoint (event.getPosition());
    const auto before = getPosition();

    auto* server = GetGlobalsServer();
    // The flag keeps later events of the same drag from opening another transaction, so the moves
    // are undone together.
    if (! IsResizeTransactionStarted() && server != nullptr
        && server->BeginUndoTransaction (MakeUndoTransactionName ("line.pos")))
        SetResizeTransactionStarted (true);

    auto* undo = server != nullptr ? server->GetUndoManager (true) : nullptr;
    auto& tree = GetControlTree();
    if (edge == edgeStartHandle)
    {
        tree.setProperty (LK::startX, GetStartX() + dx, undo);
        tree.setProperty (LK::startY, GetStartY() + dy, undo);
    }
    else
    {
        tree.setProperty (LK::endX, GetEndX() + dx, undo);
        tree.setProperty (LK::endY, GetEndY() + dy, undo);
    }
    RecomputeBounds (undo);
    // The next event comes in the moved component's coordinates.
    SetLastDragPoint (GetLastDragPoint() + (before - getPosition()));
    repaint();
}

// Applies the base class's rule to the point that lies margin inside the component's corner, then
// takes margin off again. UpdateMargin comes first so that both conversions use the current value.
void CEditableLine::ConstrainPosition (int& x, int& y)
{
    UpdateMargin();
    int bx = (int) ((float) x + margin), by = (int) ((float) y + margin);
    CEditableControl::ConstrainPosition (bx, by);
    x = (int) ((float) bx - margin);
    y = (int) ((float) by - margin);
}

// The width is the distance between the end points, without the room the component keeps around
// the stroke. An upright line therefore has a width of 0.
int CEditableLine::GetControlWidth() const
{
    auto& self = const_cast<CEditableLine&> (*this);
    return std::abs (self.GetEndX() - self.GetStartX());
}

int CEditableLine::GetControlHeight() const
{
    auto& self = const_cast<CEditableLine&> (*this);
    return std::abs (self.GetEndY() - self.GetStartY());
}

// Here x and y are the component's new corner. Both end points shift by the same amount, which
// keeps length and slant: from corner 20 to 35, a start at 25 goes to 40 and an end at 125 to 140.
void CEditableLine::SetControlPosition (int x, int y, juce::UndoManager* undoManager)
{
    // Taken before the tree is written, since RecomputeBounds may move the component.
    const int dx = x - getX(), dy = y - getY();
    auto& tree = GetControlTree();
    auto shift = [&] (const juce::Identifier& key, int value, int by)
    {
        if (by != 0)
            tree.setProperty (key, value + by, undoManager);
    };
    shift (LK::startX, GetStartX(), dx);
    shift (LK::startY, GetStartY(), dy);
    shift (LK::endX, GetEndX(), dx);
    shift (LK::endY, GetEndY(), dy);
    RecomputeBounds (undoManager);
    CEditableControl::SetControlPosition (x, y, undoManager);
}

// Here the position is the top left of the box around the end points, not the component's corner.
// The line keeps its direction: with start 90, 10 and end 30, 50, a move to 100, 200 gives start
// 160, 200 and end 100, 240.
void CEditableLine::SetControlPosition (juce::Point<int> position, juce::UndoManager* undoManager)
{
    const int sx = GetStartX(), sy = GetStartY(), ex = GetEndX(), ey = GetEndY();
    const int dx = std::abs (ex - sx), dy = std::abs (ey - sy);
    const int x = position.x, y = position.y;
    const bool right = ex < sx, below = ey < sy;
    const juce::Point<int> start (right ? x + dx : x, below ? y + dy : y);
    const juce::Point<int> end (right ? x : x + dx, below ? y : y + dy);
    auto& tree = GetControlTree();
    tree.setProperty (LK::startX, start.x, undoManager);
    tree.setProperty (LK::startY, start.y, undoManager);
    tree.setProperty (LK::endX, end.x, undoManager);
    tree.setProperty (LK::endY, end.y, undoManager);
    RecomputeBounds (undoManager);
}
