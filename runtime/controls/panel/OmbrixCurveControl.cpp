/*
 * Draws a curve from a start value to an end value, bent by one control point (quadratic) or two
 * (cubic), lets the mouse edit it, and reports the control points to a Java peer. Values are kept
 * in the units of the range; Fraction scales them to 0 to 1 and the geometry methods turn that
 * into pixels, which painting and hit testing share. A press picks a handle and records its values
 * in dragStart, a drag recomputes from there, and the release compares against it. In the mirrored
 * edit types one coordinate of point 1 follows from the other.
 */
#include "runtime/controls/panel/OmbrixCurveControl.h"
#include "platform/TranslationTable.h"
#include "runtime/controls/base/ControlRack.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/controls/base/OmbrixComponentUndo.h"
#include "runtime/controls/base/ValueControlSupport.h"
#include "runtime/engine/JavaEngine.h"

OmbrixCurveControl::OmbrixCurveControl (OmbrixObjects* globalsRecord)
    : OmbrixComponent (globalsRecord, this)
{
    // Tells an enclosing JUCE viewport that scrolls on drag to leave drags starting here alone;
    // otherwise it would scroll while a handle is being moved.
    setViewportIgnoreDragFlag (true);
    setTooltip ({});
}

OmbrixCurveControl::~OmbrixCurveControl()
{
    // Clears the weak references before the members go, so that a holder finds null and not a
    // half-destroyed control.
    masterReference.clear();
}

// ---- Setters

void OmbrixCurveControl::SetRange (float a, float b)
{
    // The bounds may come in either order: SetRange (1, 0) gives 0 to 1. Clamp and Fraction rely
    // on the minimum not exceeding the maximum.
    rangeMinimum = juce::jmin (a, b);
    rangeMaximum = juce::jmax (a, b);
    // Pulls the values already stored into the new range: a control coordinate of 1.5 becomes 1.0
    // when the range turns to 0 to 1.
    for (auto* v : { &startValue, &endValue, &control1X, &control1Y, &control2X, &control2Y })
        *v = Clamp (*v);
}

void OmbrixCurveControl::SetCurveThickness (float thickness) { curveThickness = thickness; repaint(); }
void OmbrixCurveControl::SetBorderSize (float size)          { borderSize = size; repaint(); }
void OmbrixCurveControl::SetHorizontal (bool isHorizontal)   { horizontal = isHorizontal; repaint(); }
void OmbrixCurveControl::SetHasRoundedCorners (bool rounded) { roundedCorners = rounded; repaint(); }
// Stored as given. Fraction clamps when the point is placed, so 1.4 in a range of 0 to 1 draws at
// the edge while the field keeps 1.4.
void OmbrixCurveControl::SetStartValue (float value)         { startValue = value; repaint(); }
void OmbrixCurveControl::SetEndValue (float value)           { endValue = value; repaint(); }
// Zero picks the cubic curve, any other number the quadratic one, which leaves control point 2 out
// of the path, the hit test and the painted squares.
void OmbrixCurveControl::SetCurveType (int type)             { curveType = type == 0 ? cubic : quadratic; }

void OmbrixCurveControl::SetControlPointEditType (int type)
{
    // An unknown type falls back to editBoth, in which neither coordinate is derived from the
    // other.
    editType = (type == editXMirrorsY || type == editYMirrorsX) ? type : editBoth;
}

void OmbrixCurveControl::SetEditable (bool canEdit)
{
    editable = canEdit;
    if (component != nullptr)
    {
        // Asked after editable is stored, so the answer belongs to the new state. The same flag
        // goes to the component and its children, so that clicks on both are taken or let through
        // together.
        const bool interactive = IsInteractive();
        component->setInterceptsMouseClicks (interactive, interactive);
    }
}

void OmbrixCurveControl::SetControlPoint1 (float x, float y) { control1X = x; control1Y = y; repaint(); }
void OmbrixCurveControl::SetControlPoint2 (float x, float y) { control2X = x; control2Y = y; repaint(); }
// Gives point 1 the same value on both axes; point 2 stays where it is.
void OmbrixCurveControl::SetControlPoint (float value)       { control1X = control1Y = value; repaint(); }

void OmbrixCurveControl::SetCurveValues (float start, float defaultControl, float end)
{
    startValue = start;
    // Kept for the double-click reset; the control points do not move here.
    defaultControlValue = defaultControl;
    endValue = end;
    repaint();
}

// A state from 0 to 3 sets that entry alone; any other, such as -1, sets all four. The array must
// therefore have at least four entries.
void OmbrixCurveControl::SetColourEntry (juce::uint32* entries, juce::uint32 argb, int state)
{
    if (state >= 0 && state <= 3)
    {
        entries[state] = argb;
        return;
    }
    for (int i = 0; i < 4; ++i)
        entries[i] = argb;
}

// ---- Values

void OmbrixCurveControl::SetValue (double value, bool updateControl, bool notifyJava)
{
    SetValueCoordinate ((float) value);
    // Where one coordinate mirrors the other, the stored pair stays the one
    // a drag to this value would leave, so that Java hears a consistent point.
    if (IsConstrained())
    {
        // With Y mirroring X in a range of 2 to 10, an X of 4 stores a Y of 10 - 4 + 2 = 8.
        const float x = EffectiveControl1X(), y = EffectiveControl1Y();
        control1X = x;
        control1Y = y;
    }
    if (updateControl)
        repaint();
    // An undo, a redo or a value from the control menu moves the control
    // point: the Java side keeps its own copy and must hear of it.
    if (notifyJava)
        NotifyJavaValueEdited();
}

void OmbrixCurveControl::SetNormalizedValue (double proportion, bool updateControl, bool notifyJava, bool)
{
    SetValue (proportion, updateControl, notifyJava);
}

void OmbrixCurveControl::SetDoublePropertyValue (double value, const juce::String& property, bool updateControl, bool)
{
    float* target = nullptr;
    if (property == GetControlPoint1XKey())      target = &control1X;
    else if (property == GetControlPoint1YKey()) target = &control1Y;
    else if (property == GetControlPoint2XKey()) target = &control2X;
    else if (property == GetControlPoint2YKey()) target = &control2Y;
    // An unknown property name ends here, before Java is told or anything is repainted.
    if (target == nullptr)
        return;

    *target = (float) value;
    NotifyJavaValueEdited();
    if (updateControl)
        repaint();
}

// Writes the stored coordinates in range units, not as fractions, so they read back correctly only
// under the same range. The null undo manager keeps these writes out of any undo history.
void OmbrixCurveControl::SaveState (juce::ValueTree& state)
{
    state.setProperty (GetControlPoint1XKey(), (double) control1X, nullptr);
    state.setProperty (GetControlPoint1YKey(), (double) control1Y, nullptr);
    state.setProperty (GetControlPoint2XKey(), (double) control2X, nullptr);
    state.setProperty (GetControlPoint2YKey(), (double) control2Y, nullptr);
}

void OmbrixCurveControl::RestoreState (juce::ValueTree& state)
{
    // A key missing from the state leaves its coordinate as it is, so a partial state restores
    // partially.
    for (const auto& key : { GetControlPoint1XKey(), GetControlPoint1YKey(), GetControlPoint2XKey(), GetControlPoint2YKey() })
        if (state.hasProperty (key))
            SetDoublePropertyValueThreadSafe ((double) state.getProperty (key), key, true, true);
    // Sent even when the state held none of the keys; it carries all four coordinates together.
    NotifyJavaValueEdited();
}

void OmbrixCurveControl::NotifyJavaValueEdited()
{
    // While a module's file dialog is open its Java thread waits inside that
    // call: an edit reported then would reach the module in the middle of it.
    // Locked controls tell Java of no value change.
    if (onValueEditedMethod == nullptr || javaPeer == nullptr || ValueControlSupport::NativeDialogOpen (*this)
        || ValueControlSupport::ControlsLocked (*this))
        return;
    // Point 1 goes out as stored, not through the effective getters. That is why SetValue and the
    // curve drag write the mirrored coordinate back as well: Java would otherwise receive a pair
    // that differs from the drawn one.
    if (auto* engine = JavaEngine::GetExistingInstance())
        engine->CallVoidMethod (javaPeer, onValueEditedMethod,
                                (jfloat) control1X, (jfloat) control1Y, (jfloat) control2X, (jfloat) control2Y);
}

// ---- Geometry

float OmbrixCurveControl::Clamp (float v) const
{
    return rangeMinimum > v ? rangeMinimum : juce::jmin (v, rangeMaximum);
}

// The double version lets a drag add its offset and clamp in double before the result is narrowed
// to float for storage.
double OmbrixCurveControl::Clamp (double v) const
{
    return (double) rangeMinimum > v ? (double) rangeMinimum : juce::jmin (v, (double) rangeMaximum);
}

// Clamps first, so the result stays within 0 to 1 for a range that is not empty: in 2 to 10, a
// value of 4 gives 0.25 and 12 gives 1.
float OmbrixCurveControl::Fraction (float v) const
{
    const float clamped = Clamp (v);
    // An empty range would divide by zero; the clamped value, which then equals the bound, is
    // returned undivided.
    if (rangeMaximum > rangeMinimum)
        return (clamped - rangeMinimum) / (rangeMaximum - rangeMinimum);
    return clamped;
}

float OmbrixCurveControl::EffectiveControl1X() const
{
    // Reflects Y about the middle of the range: in 0 to 1, a Y of 0.3 gives an X of 0.7. In the
    // other edit types the stored X is used.
    return editType == editXMirrorsY ? rangeMaximum - control1Y + rangeMinimum : control1X;
}

float OmbrixCurveControl::EffectiveControl1Y() const
{
    return editType == editYMirrorsX ? rangeMaximum - control1X + rangeMinimum : control1Y;
}

// Insets the drawing area by the curve thickness on each side. Horizontally, x runs to the right
// and y upwards; otherwise x runs down and y to the right. At 110 by 60 with thickness 5,
// fractions 0.25 and 0.8 land on (30, 15) horizontally and on (85, 17.5) vertically.
juce::Point<float> OmbrixCurveControl::PlacePoint (float x, float y) const
{
    const float t = curveThickness;
    // The floor of 0 keeps a component smaller than two thicknesses from getting a negative
    // extent, which would turn the curve round.
    const float w = juce::jmax ((float) getWidth() - 2.0f * t, 0.0f);
    const float h = juce::jmax ((float) getHeight() - 2.0f * t, 0.0f);
    if (horizontal)
        return { t + w * Fraction (x), t + (1.0f - Fraction (y)) * h };
    return { t + w * Fraction (y), t + Fraction (x) * h };
}

// The start value slides along the edge where x is lowest: the left edge when horizontal, the top
// edge otherwise. GetEndPoint does the same on the opposite edge.
juce::Point<float> OmbrixCurveControl::GetStartPoint() const
{
    const float t = curveThickness;
    const float w = juce::jmax ((float) getWidth() - 2.0f * t, 0.0f);
    const float h = juce::jmax ((float) getHeight() - 2.0f * t, 0.0f);
    if (horizontal)
        return { t, t + (1.0f - Fraction (startValue)) * h };
    return { t + w * Fraction (startValue), t };
}

juce::Point<float> OmbrixCurveControl::GetEndPoint() const
{
    const float t = curveThickness;
    const float w = juce::jmax ((float) getWidth() - 2.0f * t, 0.0f);
    const float h = juce::jmax ((float) getHeight() - 2.0f * t, 0.0f);
    if (horizontal)
        return { t + w, t + (1.0f - Fraction (endValue)) * h };
    return { t + w * Fraction (endValue), t + h };
}

juce::Point<float> OmbrixCurveControl::GetControlPoint1Position() const
{
    // Goes through the effective coordinates, so the curve is drawn mirrored even after a setter
    // has stored a pair that does not match.
    return PlacePoint (EffectiveControl1X(), EffectiveControl1Y());
}

juce::Point<float> OmbrixCurveControl::GetControlPoint2Position() const
{
    return PlacePoint (control2X, control2Y);
}

// The corner travels over the size less the square, so the square stays inside at both ends: a
// square of 10 in a width of 110 has its left side at 100 for fraction 1. PlacePoint insets by the
// thickness instead, so a square is not exactly centred on its point.
juce::Rectangle<int> OmbrixCurveControl::HandleSquare (float x, float y) const
{
    const int s = handleSize;
    float left;
    double top;
    if (horizontal)
    {
        left = (float) (getWidth() - s) * Fraction (x);
        top = (double) (getHeight() - s) * (1.0 - (double) Fraction (y));
    }
    else
    {
        left = (float) (getWidth() - s) * Fraction (y);
        top = (double) (getHeight() - s) * (double) Fraction (x);
    }
    return { (int) left, (int) top, s, s };
}

// Takes the stored pair without mirroring; paint and GetHandleAt ask for it only when
// IsConstrained is false.
juce::Rectangle<int> OmbrixCurveControl::GetControlPoint1Bounds() const { return HandleSquare (control1X, control1Y); }
juce::Rectangle<int> OmbrixCurveControl::GetControlPoint2Bounds() const { return HandleSquare (control2X, control2Y); }

// Pinned to the edge where the curve starts; only the position along that edge follows the value.
juce::Rectangle<int> OmbrixCurveControl::GetStartValueHandleBounds() const
{
    const int s = handleSize;
    if (horizontal)
        return { 0, (int) ((double) (getHeight() - s) * (1.0 - (double) Fraction (startValue))), s, s };
    return { (int) ((float) (getWidth() - s) * Fraction (startValue)), 0, s, s };
}

juce::Rectangle<int> OmbrixCurveControl::GetEndValueHandleBounds() const
{
    const int s = handleSize;
    if (horizontal)
        return { getWidth() - s, (int) ((double) (getHeight() - s) * (1.0 - (double) Fraction (endValue))), s, s };
    return { (int) ((float) (getWidth() - s) * Fraction (endValue)), getHeight() - s, s, s };
}

// Built afresh from the current values and size on each call, and used both for the stroke and for
// the hit test, so the two agree.
juce::Path OmbrixCurveControl::BuildCurvePath() const
{
    juce::Path path;
    path.startNewSubPath (GetStartPoint());
    if (curveType == cubic)
        path.cubicTo (GetControlPoint1Position(), GetControlPoint2Position(), GetEndPoint());
    else
        path.quadraticTo (GetControlPoint1Position(), GetEndPoint());
    return path;
}

// The order of the tests is the precedence where squares overlap: point 1, point 2, start, end,
// and last the curve itself.
int OmbrixCurveControl::GetHandleAt (juce::Point<float> p) const
{
    const int xi = (int) p.x, yi = (int) p.y;
    auto holds = [xi, yi] (juce::Rectangle<int> r)
    {
        // The right and bottom edges are outside: a square at 0 with size 10 holds 9 but not 10.
        return xi >= r.getX() && yi >= r.getY() && xi < r.getX() + r.getWidth() && yi < r.getY() + r.getHeight();
    };

    const bool constrained = IsConstrained();
    if (! constrained && holds (GetControlPoint1Bounds()))
        return handleControlPoint1;
    if (curveType == cubic && holds (GetControlPoint2Bounds()))
        return handleControlPoint2;
    if (showStartHandle && holds (GetStartValueHandleBounds()))
        return handleStart;
    if (showEndHandle && holds (GetEndValueHandleBounds()))
        return handleEnd;
    // Point 1 has no square of its own here, so the curve serves as its grab area. The probe is a
    // short diagonal through the pointer, as wide as the curve: at (50, 50) with thickness 4 it
    // runs from (48, 48) to (52, 52). The 2.0 is the tolerance for flattening the curve into
    // lines.
    if (constrained)
    {
        const float half = curveThickness / 2.0f;
        const juce::Line<float> probe (p.x - half, p.y - half, p.x + half, p.y + half);
        if (BuildCurvePath().intersectsLine (probe, 2.0f))
            return handleCurve;
    }
    return handleNone;
}

juce::MouseCursor::StandardCursorType OmbrixCurveControl::GetCursorForHandle (int handle) const
{
    if (handle == handleCurve)
    {
        // The arrows must match the axis mouseDrag reads for the same edit type: X follows the
        // horizontal movement in a horizontal control and the vertical movement otherwise, and Y
        // the reverse.
        if (editType == editYMirrorsX)
            return horizontal ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::UpDownResizeCursor;
        if (editType == editXMirrorsY)
            return horizontal ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::LeftRightResizeCursor;
        return juce::MouseCursor::DraggingHandCursor;
    }
    // Compares by number, so the handles for the four squares must stay consecutive in their
    // enumeration, with handleNone outside them.
    if (handle >= handleControlPoint1 && handle <= handleEnd)
        return juce::MouseCursor::DraggingHandCursor;
    return juce::MouseCursor::NormalCursor;
}

void OmbrixCurveControl::SetEditTypeCursor()
{
    setMouseCursor (GetCursorForHandle (handleCurve));
}

// ---- Painting

void OmbrixCurveControl::paint (juce::Graphics& g)
{
    // The mouse handlers set 0 when the pointer is away, 1 while it hovers and 2 while a button is
    // down; the limit protects the four-entry colour tables.
    const int i = juce::jlimit (0, 3, mouseState);
    const float w = (float) getWidth(), h = (float) getHeight();
    const float t = curveThickness;

    g.setColour (juce::Colour (backgroundColours[i]));
    if (roundedCorners && cornerRadius > 0.0f)
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, cornerRadius);
    else
        g.fillAll();

    // The dashed line joins the two ends directly and goes down before the curve, which covers it
    // where they meet.
    const auto start = GetStartPoint();
    const auto end = GetEndPoint();
    const float dashes[] = { 5.0f, 5.0f };
    g.setColour (juce::Colour (dottedLineColours[i]));
    g.drawDashedLine (juce::Line<float> (start, end), dashes, 2, t);

    g.setColour (juce::Colour (curveColours[i]));
    // Compared as fractions so that the tolerance means the same in any range: 50 in a range of 0
    // to 100 counts as 0.5. Point 1 at the middle on both axes draws a plain line over the dashes.
    const double fx = (double) Fraction (EffectiveControl1X());
    const double fy = (double) Fraction (EffectiveControl1Y());
    if (std::abs (fx - 0.5) < straightLineTolerance && std::abs (fy - 0.5) < straightLineTolerance)
        g.drawLine (juce::Line<float> (start, end), t);
    else
        g.strokePath (BuildCurvePath(), juce::PathStrokeType (t, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    if (borderSize > 0.0f)
    {
        g.setColour (juce::Colour (borderColours[i]));
        if (roundedCorners && cornerRadius > 0.0f)
            g.drawRoundedRectangle (0.0f, 0.0f, w, h, cornerRadius, borderSize);
        else
            g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), borderSize);
    }

    // Each square is painted under the same condition as GetHandleAt tests it, so that no handle
    // is shown that cannot be grabbed.
    if ((mouseState == 1 || mouseState == 2) && editable)
    {
        auto square = [&g] (juce::uint32 colour, juce::Rectangle<int> r)
        {
            g.setColour (juce::Colour (colour));
            g.drawRect (r, 1);
        };
        if (showStartHandle)
            square (handleColours[2], GetStartValueHandleBounds());
        if (showEndHandle)
            square (handleColours[3], GetEndValueHandleBounds());
        if (! IsConstrained())
            square (handleColours[0], GetControlPoint1Bounds());
        if (curveType == cubic)
            square (handleColours[1], GetControlPoint2Bounds());
    }
}

// ---- Mouse

bool OmbrixCurveControl::UndoAllowed() const
{
    // A control without a module, a module that declines control undo or a missing undo manager
    // all mean that the edit is made without being recorded.
    auto* module = ownerModule.get();
    return module != nullptr && module->AllowsControlUndo() && GetUndoManager() != nullptr;
}

void OmbrixCurveControl::ShowValueTooltip (bool mouseDown, bool doubleClicked)
{
    if (globals != nullptr && globals->cabinetManager != nullptr)
        globals->cabinetManager->ShowValueToolTip (this, mouseDown, doubleClicked);
}

void OmbrixCurveControl::UpdateValueTooltip()
{
    if (globals != nullptr && globals->cabinetManager != nullptr)
        globals->cabinetManager->UpdateValueToolTip (this);
}

void OmbrixCurveControl::mouseEnter (const juce::MouseEvent& e)
{
    mouseState = 1;
    // The curve is assumed as the handle unless the control is editable and its handles are shown;
    // only then is the position tested.
    hoveredHandle = handleCurve;
    if (editable && ! HandlesHidden())
        hoveredHandle = GetHandleAt (e.position);
    repaint();
    SetEditTypeCursor();
}

void OmbrixCurveControl::mouseMove (const juce::MouseEvent& e)
{
    // Without precise hover, a mirrored edit type treats the whole surface as the curve, since a
    // drag there moves the one free coordinate.
    const int h = (preciseHover || editType == editBoth) ? GetHandleAt (e.position) : handleCurve;
    if (editable && IsConstrained() && (! preciseHover || h == handleCurve))
        SetEditTypeCursor();
    if ((mouseState == 1 || mouseState == 2) && editable && ! HandlesHidden())
    {
        // Compared before the field is overwritten; moving within one handle then causes no
        // repaint.
        const bool changed = hoveredHandle != h;
        hoveredHandle = h;
        setMouseCursor (GetCursorForHandle (h));
        if (changed)
            repaint();
    }
    NotifyJavaMouseMove (e);
}

void OmbrixCurveControl::mouseDown (const juce::MouseEvent& e)
{
    // Opens a new transaction at the press, so the action performed on release does not join an
    // earlier one. JUCE creates it with the first action, so a press that changes nothing adds no
    // undo step.
    if (UndoAllowed())
        GetUndoManager()->beginNewTransaction (Translate ("Set") + " " + name);

    if (editable)
    {
        draggedHandle = handleCurve;
        if (! HandlesHidden())
            draggedHandle = GetHandleAt (e.position);
        // Point 1 is the default, for its own square and for the curve; the other handles replace
        // what they need. Start and end use entry 0 alone.
        dragStart[0] = control1X;
        dragStart[1] = control1Y;
        if (draggedHandle == handleControlPoint2)
        {
            dragStart[0] = control2X;
            dragStart[1] = control2Y;
        }
        else if (draggedHandle == handleStart)
            dragStart[0] = startValue;
        else if (draggedHandle == handleEnd)
            dragStart[0] = endValue;
    }
    else
    {
        // With no handle, the drag that follows changes no value, though it still repaints and
        // reports the mouse.
        draggedHandle = handleNone;
        dragStart[0] = control1X;
        dragStart[1] = control1Y;
    }

    mouseState = 2;
    repaint();
    SetEditTypeCursor();
    NotifyJavaMouseDown (e);
}

void OmbrixCurveControl::mouseDrag (const juce::MouseEvent& e)
{
    // While the rack's controls are locked a drag is ignored whole, its
    // mouse notification included, as on the other value controls.
    if (ValueControlSupport::ControlsLocked (*this))
        return;
    // 200 pixels make 1.0 in value units, whatever the size of the control: 50 pixels give 0.25.
    // The distance is measured from the press and added to dragStart, so clamping does not
    // accumulate and returning to the press position restores the value.
    const double dx = juce::roundToInt (e.position.x - e.mouseDownPosition.x) / 200.0;
    const double dy = juce::roundToInt (e.position.y - e.mouseDownPosition.y) / 200.0;
    const double lo = rangeMinimum, hi = rangeMaximum;
    bool changed = false;

    switch (draggedHandle)
    {
        case handleCurve:
        {
            // X leads and Y is derived: in a horizontal control with range 0 to 1, an X of 0.4
            // dragged 60 pixels to the right becomes 0.7 and Y becomes 0.3.
            if (editType == editYMirrorsX)
            {
                const float before = control1X;
                control1X = (float) Clamp ((double) dragStart[0] + (horizontal ? dx : dy));
                control1Y = (float) (hi - (double) control1X + lo);
                changed = control1X != before;
            }
            else
            {
                const float before = control1Y;
                // Screen y grows downwards, so the horizontal layout subtracts it: 40 pixels up is
                // a dy of -0.2 and raises the value by 0.2.
                control1Y = (float) Clamp (horizontal ? (double) dragStart[1] - dy : (double) dragStart[1] + dx);
                control1X = (float) (hi - (double) control1Y + lo);
                changed = control1Y != before;
            }
            setMouseCursor (GetCursorForHandle (handleCurve));
            break;
        }
        case handleControlPoint1:
        case handleControlPoint2:
        {
            float& x = draggedHandle == handleControlPoint1 ? control1X : control2X;
            float& y = draggedHandle == handleControlPoint1 ? control1Y : control2Y;
            const float beforeX = x, beforeY = y;
            if (horizontal)
            {
                x = (float) Clamp ((double) dragStart[0] + dx);
                y = (float) Clamp ((double) dragStart[1] - dy);
            }
            else
            {
                // The axes swap as in PlacePoint, where neither is inverted in this layout, so
                // both offsets are added.
                x = (float) Clamp ((double) dragStart[0] + dy);
                y = (float) Clamp ((double) dragStart[1] + dx);
            }
            setMouseCursor (GetCursorForHandle (draggedHandle));
            changed = x != beforeX || y != beforeY;
            break;
        }
        case handleStart:
        case handleEnd:
        {
            float& v = draggedHandle == handleStart ? startValue : endValue;
            const float before = v;
            v = (float) Clamp (horizontal ? (double) dragStart[0] - dy : (double) dragStart[0] + dx);
            setMouseCursor (GetCursorForHandle (draggedHandle));
            changed = v != before;
            break;
        }
        default:
            break;
    }

    // Compared after clamping, so dragging on beyond the end of the range sends Java no further
    // edits. The steps below run for any drag that passed the lock, changed or not.
    if (changed)
        NotifyJavaValueEdited();
    repaint();
    ShowValueTooltip (true, true);
    sendChangeMessage();
    NotifyJavaMouseMove (e);
}

void OmbrixCurveControl::mouseUp (const juce::MouseEvent& e)
{
    // Noted before the reset below: dragStart is compared only when the control was still in its
    // pressed state.
    const int noted = mouseState;
    mouseState = 1;
    repaint();

    if (noted == 2)
    {
        switch (draggedHandle)
        {
            case handleCurve:
            {
                // Picks the leading coordinate of the edit type, the one the undo step stores.
                const float before = editType == editYMirrorsX ? dragStart[0] : dragStart[1];
                const float after = ValueCoordinate();
                if (after != before)
                {
                    sendChangeMessage();
                    OnHandleReleased (handleCurve);
                    // The undo manager takes ownership of the action and performs it at once. One
                    // number is enough, because SetValue derives the mirrored coordinate from it.
                    if (UndoAllowed())
                        GetUndoManager()->perform (new OmbrixComponentUndo (globals, *this, before, after, 1));
                }
                break;
            }
            case handleControlPoint1:
            case handleControlPoint2:
            {
                // dragStart holds the pair of whichever point was pressed, so one comparison
                // serves both; a change on either axis counts.
                const auto point = draggedHandle == handleControlPoint1 ? GetControlPoint1() : GetControlPoint2();
                if (point.x != dragStart[0] || point.y != dragStart[1])
                {
                    sendChangeMessage();
                    OnHandleReleased (draggedHandle);
                }
                break;
            }
            case handleStart:
            case handleEnd:
                if ((draggedHandle == handleStart ? startValue : endValue) != dragStart[0])
                {
                    sendChangeMessage();
                    OnHandleReleased (draggedHandle);
                }
                break;
            default:
                break;
        }
    }
    NotifyJavaMouseUp (e);
}

void OmbrixCurveControl::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (globals != nullptr && globals->cabinetManager != nullptr)
    {
        // The rack's setting decides between updating the value tooltip and resetting the curve.
        // Without a cabinet manager neither happens, but Java still hears of the double click.
        if (globals->cabinetManager->DoubleClickEditsValue())
        {
            UpdateValueTooltip();
        }
        else
        {
            control1X = control1Y = control2X = control2Y = defaultControlValue;
            ShowValueTooltip (false, true);
            // The reset moves the control points: Java keeps its own copy.
            NotifyJavaValueEdited();
        }
    }
    repaint();
    NotifyJavaDoubleClick (e);
}

void OmbrixCurveControl::mouseExit (const juce::MouseEvent& e)
{
    // State 0 also takes the handle squares off the curve at the repaint.
    mouseState = 0;
    repaint();
    NotifyJavaMouseExit (e);
}

// The JUCE base handler would pass the event to the parent component; not calling it is what stops
// the wheel here.
void OmbrixCurveControl::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails&)
{
    // The wheel never scrolls the rack from over a curve; Java hears of it
    // only as a double click while the left button is held.
    NotifyJavaDoubleClick (e);
}
