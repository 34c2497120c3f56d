#include "designer/controls/CEditableCurve.h"

namespace CVK = CurveKeys;

// On the surface the curve is an editor of its own handles: a press on a
// handle away from the resize edges goes to the runtime curve, which drags
// it; every other press goes to the control base, which then owns the
// gesture until the release.

void CEditableCurve::mouseMove (const juce::MouseEvent& e)
{
    OnMouseMove (e);
    if (IsDragArmed())
        return;
    if (GetMouseState() == 2 || (! IsMouseRedirected() && GetResizeEdge (e) == edgeNone))
        OmbrixCurveControl::mouseMove (e);
}

void CEditableCurve::mouseEnter (const juce::MouseEvent& e)
{
    OnMouseEnter (e);
    if (IsDragArmed() || IsMouseRedirected())
        return;
    mouseState = 1;
    hoveredHandle = handleCurve;
    if (editable && (curveType == cubic || editType == editBoth || showStartHandle || showEndHandle))
        hoveredHandle = GetHandleAt (e.position);
    repaint();
    if (editType == editBoth)
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    else if ((editType == editXMirrorsY) == horizontal)
        setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    else
        setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
}

void CEditableCurve::mouseExit (const juce::MouseEvent& e)
{
    OnMouseExit (e);
    if (IsDragArmed() || IsMouseRedirected())
        return;
    mouseState = 0;
    repaint();
    NotifyJavaMouseExit (e);
}

void CEditableCurve::mouseDown (const juce::MouseEvent& e)
{
    const int edge = GetResizeEdge (e);
    const int handle = GetHandleAt (e.position);
    if (edge != edgeNone || handle == handleNone)
    {
        OnMouseDown (e);
        return;
    }
    if (! IsMouseRedirected())
        OmbrixCurveControl::mouseDown (e);
}

void CEditableCurve::mouseDrag (const juce::MouseEvent& e)
{
    OnMouseDrag (e);
    if (! IsDragArmed() && ! IsMouseRedirected())
        OmbrixCurveControl::mouseDrag (e);
}

void CEditableCurve::mouseUp (const juce::MouseEvent& e)
{
    // While the events are redirected (an Alt drag handed to a copy) the base
    // passes the release on; otherwise the copy's drag, and the undo hold of
    // the duplicate, would never end.
    if (IsDragArmed() || IsMouseRedirected())
    {
        OnMouseUp (e);
        return;
    }
    OmbrixCurveControl::mouseUp (e);
}

void CEditableCurve::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The runtime double-click opens or shows the value tooltip through the
    // host's tooltip manager and resets the control points.
    if (IsInTestMode())
        OmbrixCurveControl::mouseDoubleClick (e);
    else
        OnMouseDoubleClick (e);
}

void CEditableCurve::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (IsInTestMode())
        juce::Component::mouseWheelMove (e, wheel);
    else
        OnMouseWheelMove (e, wheel);
}

void CEditableCurve::paint (juce::Graphics& g)
{
    OmbrixCurveControl::paint (g);
    if (! IsInTestMode())
        PaintSelectionFrame (g);
}

bool CEditableCurve::keyPressed (const juce::KeyPress& key)
{
    return ! IsInTestMode() && OnKeyPressed (key);
}

void CEditableCurve::focusGained (juce::Component::FocusChangeType)
{
    if (! IsInTestMode())
        OnFocusGained();
}

void CEditableCurve::focusLost (juce::Component::FocusChangeType)
{
    if (! IsInTestMode())
        OnFocusLost();
}

//==============================================================================
void CEditableCurve::WriteDragValue (const juce::Identifier& key, float value)
{
    auto* server = GetGlobalsServer();
    GetControlTree().setProperty (key, (double) value, server != nullptr ? server->GetUndoManager (true) : nullptr);
}

void CEditableCurve::OnHandleReleased (int handle)
{
    const char* transactionKey = nullptr;
    switch (handle)
    {
        case handleCurve:         transactionKey = "curve.curveValue"; break;
        case handleControlPoint1: transactionKey = "curve.controlPt1"; break;
        case handleControlPoint2: transactionKey = "curve.controlPt2"; break;
        case handleStart:         transactionKey = "curve.startValue"; break;
        case handleEnd:           transactionKey = "curve.endValue"; break;
        default:                  return;
    }
    if (auto* server = GetGlobalsServer())
        server->BeginUndoTransaction (MakeUndoTransactionName (transactionKey));

    if (handle <= handleControlPoint2)
    {
        const bool second = handle == handleControlPoint2;
        const auto& keyX = second ? CVK::controlValue2X : CVK::controlValueX;
        const auto& keyY = second ? CVK::controlValue2Y : CVK::controlValueY;
        const auto point = second ? GetControlPoint2() : GetControlPoint1();
        // The x write must not push the stale y back into the runtime curve.
        editGuard = true;
        WriteDragValue (keyX, point.x);
        editGuard = false;
        WriteDragValue (keyY, point.y);
        return;
    }

    const auto& key = handle == handleStart ? CVK::startValue : CVK::endValue;
    WriteDragValue (key, handle == handleStart ? GetStartValue() : GetEndValue());
    if (GetPanelTree()[key] != GetControlTree()[key])
        GetPanelTree().setProperty (key, GetControlTree()[key], nullptr);
}
