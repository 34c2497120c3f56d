/*
 * Keeps a start value, an end value and two control points as plain numbers, and offers them both
 * as a curve in pixels and as one OmbrixComponent value. That single value is a coordinate of
 * control point 1, picked by the edit type, so the generic value getters and the point getters
 * read the same fields. Stored and drawn coordinates are kept apart, because a mirrored edit type
 * can draw a coordinate that differs from the stored one. Colours sit in four-entry arrays indexed
 * by mouse state, and the hovered and the dragged handle are tracked separately.
 */
#pragma once

#include "runtime/controls/base/OmbrixComponent.h"

// The editable response-curve box a Java module puts on its panel: a dashed
// straight reference line and a quadratic (control point 1) or cubic
// (control points 1 and 2) curve from a start value on one edge to an end
// value on the opposite edge, all values in one range. The user drags the
// control points (and the start and end values, where their handles show);
// every change goes to the Java peer's OnValueEdited. Colours are chosen by
// the mouse state.
// Message thread; the natives post their changes here.
class OmbrixCurveControl : public juce::Component,
                           public OmbrixComponent,
                           public juce::ChangeBroadcaster,
                           public juce::SettableTooltipClient
{
public:
    explicit OmbrixCurveControl (OmbrixObjects* globals);
    ~OmbrixCurveControl() override;

    // Handle codes.
    enum Handle { handleCurve = 0, handleControlPoint1 = 1, handleControlPoint2 = 2,
                  // Zero is the curve itself, so a test for no handle has to compare with
                  // handleNone; a plain non-zero test would take 5 for a handle and miss the
                  // curve.
                  handleStart = 3, handleEnd = 4, handleNone = 5 };
    // The codes are not point counts: cubic, with two control points, is 0 and quadratic, with
    // one, is 1. A new control starts as quadratic.
    enum CurveType { cubic = 0, quadratic = 1 };
    // What of control point 1 the user edits.
    enum EditType { editBoth = 0, editXMirrorsY = 1, editYMirrorsX = 2 };
    // Colour entries; a state of allStates sets all four.
    enum ColourState { normalState = 0, hoverState = 1, pushedState = 2, disabledState = 3, allStates = 5 };

    void SetRange (float a, float b);
    void SetCurveThickness (float thickness);
    void SetBorderSize (float size);
    void SetHorizontal (bool isHorizontal);
    void SetHasRoundedCorners (bool rounded);
    void SetStartValue (float value);
    void SetEndValue (float value);
    void SetEditable (bool canEdit);
    void SetCurveType (int type);
    void SetControlPointEditType (int type);
    void SetControlPoint1 (float x, float y);
    void SetControlPoint2 (float x, float y);
    void SetControlPoint (float value);
    void SetCurveValues (float start, float defaultControl, float end);
    // The four colour setters differ just in the array they hand to SetColourEntry. allStates is
    // 5, past the end of a four-entry array, so it has to be told apart before anything is
    // indexed.
    void SetBackgroundColour (juce::uint32 argb, int state) { SetColourEntry (backgroundColours, argb, state); }
    void SetBorderColour (juce::uint32 argb, int state)     { SetColourEntry (borderColours, argb, state); }
    void SetCurveColour (juce::uint32 argb, int state)      { SetColourEntry (curveColours, argb, state); }
    void SetDottedLineColour (juce::uint32 argb, int state) { SetColourEntry (dottedLineColours, argb, state); }
    // Stores the flag and nothing else: no repaint and no new hit test, so it takes effect when
    // the flag is next read.
    void SetPreciseHover (bool precise) { preciseHover = precise; }
    // Also feeds HandlesHidden(): one shown end handle is enough to make that false. No repaint
    // happens here.
    void SetShowStartHandle (bool show) { showStartHandle = show; }
    void SetShowEndHandle (bool show)   { showEndHandle = show; }

    juce::Rectangle<int> GetControlPoint1Bounds() const;
    juce::Rectangle<int> GetControlPoint2Bounds() const;
    juce::Rectangle<int> GetStartValueHandleBounds() const;
    juce::Rectangle<int> GetEndValueHandleBounds() const;
    // The keys are built from the current name on each call: a control named env gives
    // env.ctrl1.x. Renaming the control changes its keys, and two controls of one name share them.
    juce::String GetControlPoint1XKey() const { return name + ".ctrl1.x"; }
    juce::String GetControlPoint1YKey() const { return name + ".ctrl1.y"; }
    juce::String GetControlPoint2XKey() const { return name + ".ctrl2.x"; }
    juce::String GetControlPoint2YKey() const { return name + ".ctrl2.y"; }

    int GetHandleAt (juce::Point<float> position) const;
    juce::MouseCursor::StandardCursorType GetCursorForHandle (int handle) const;
    void NotifyJavaValueEdited();
    // A hook for subclasses; the base version does nothing, so an override need not call it.
    virtual void OnHandleReleased (int handle) {}

    // The curve as drawn: start, end and the control points in pixels.
    juce::Point<float> GetStartPoint() const;
    juce::Point<float> GetEndPoint() const;
    juce::Point<float> GetControlPoint1Position() const;
    juce::Point<float> GetControlPoint2Position() const;
    // Both conditions count: with a cubic curve the answer is false even if editType names a
    // mirrored mode.
    bool IsConstrained() const noexcept { return curveType == quadratic && (editType == editXMirrorsY || editType == editYMirrorsX); }

    // OmbrixComponent
    bool SavesState() override { return true; }
    void RestoreState (juce::ValueTree& state) override;
    void SaveState (juce::ValueTree& state) override;
    void CollectResources (juce::Array<OmbResource*>&) override {}
    void ApplySkin (Skin&) override {}
    juce::String GetSkinType() override { return "curveControl"; }
    void SetValue (double value, bool updateControl, bool notifyJava) override;
    void SetNormalizedValue (double proportion, bool updateControl, bool notifyJava, bool sendChangeMessage) override;
    void SetDoublePropertyValue (double value, const juce::String& property, bool updateControl, bool notifyJava) override;
    // No scaling takes place: proportion and value are the same number here, in step with
    // GetNormalizedValue() and GetValue(), which both return ValueCoordinate().
    double ProportionToValue (double proportion) override { return proportion; }
    double GetNormalizedValue() override { return ValueCoordinate(); }
    double GetValue() override { return ValueCoordinate(); }
    bool IsRandomizable() override { return true; }
    bool CanEditValue() override { return true; }
    bool ShowsValueTooltip() override { return true; }
    // Follows the editable flag, unlike CanEditValue(), which answers true whatever the flag says.
    bool IsInteractive() override { return editable; }

    // juce::Component
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    // Replaces the SettableTooltipClient version, which would return the text given to
    // setTooltip(); the tooltip is asked for afresh each time, so it can follow the value.
    juce::String getTooltip() override { return GetValueText(); }

    // Stored values (read by the designer's curve, the mapping editor and tests).
    float GetStartValue() const noexcept { return startValue; }
    float GetEndValue() const noexcept { return endValue; }
    // Returns the stored pair. In a mirrored edit type the drawn point can differ, so use
    // GetControlPoint1Position() for anything that must match the screen.
    juce::Point<float> GetControlPoint1() const noexcept { return { control1X, control1Y }; }
    juce::Point<float> GetControlPoint2() const noexcept { return { control2X, control2Y }; }
    float GetRangeMinimum() const noexcept { return rangeMinimum; }
    float GetRangeMaximum() const noexcept { return rangeMaximum; }
    int GetCurveType() const noexcept { return curveType; }
    int GetEditType() const noexcept { return editType; }
    int GetMouseState() const noexcept { return mouseState; }
    bool IsEditable() const noexcept { return editable; }
    bool IsHorizontal() const noexcept { return horizontal; }
    float GetCurveThickness() const noexcept { return curveThickness; }
    float GetBorderSize() const noexcept { return borderSize; }
    // The mask keeps any int inside the four entries. It also folds codes: allStates gives 5 & 3 =
    // 1, the hover colour, so ask for one real state.
    juce::uint32 GetBackgroundColour (int state) const { return backgroundColours[state & 3]; }
    juce::uint32 GetBorderColour (int state) const     { return borderColours[state & 3]; }
    juce::uint32 GetCurveColour (int state) const      { return curveColours[state & 3]; }
    juce::uint32 GetDottedLineColour (int state) const { return dottedLineColours[state & 3]; }
    juce::uint32 GetHandleColour (int index) const     { return handleColours[index & 3]; }
    int GetHoveredHandle() const noexcept { return hoveredHandle; }
    int GetDraggedHandle() const noexcept { return draggedHandle; }

    static constexpr double straightLineTolerance = 0.01;

    // A method ID is not a JNI reference, so there is nothing to free; it stays valid as long as
    // its Java class is loaded.
    jmethodID onValueEditedMethod = nullptr;

    // The values the designer's curve and the mapping editor work with.
    float startValue = 0.5f;
    // These are plain public fields: writing one directly neither limits it to the range, nor
    // repaints, nor tells the Java peer.
    float endValue = 0.5f;
    // With the start, the end and both points at 0.5 in the default range of 0 to 1, the initial
    // curve is a flat line at half height.
    float control1X = 0.5f, control1Y = 0.5f;
    float control2X = 0.5f, control2Y = 0.5f;
    float rangeMinimum = 0.0f;
    float rangeMaximum = 1.0f;
    bool editable = true;
    bool horizontal = true;
    int handleSize = 8;

protected:
    // Two overloads keep float and double callers free of conversions. An int argument would be
    // ambiguous between them and needs a cast.
    float Clamp (float v) const;
    double Clamp (double v) const;
    float Fraction (float v) const;
    // Control point 1 as drawn: in the mirrored edit types one coordinate
    // follows the other.
    float EffectiveControl1X() const;
    float EffectiveControl1Y() const;
    juce::Point<float> PlacePoint (float x, float y) const;
    juce::Rectangle<int> HandleSquare (float x, float y) const;
    juce::Path BuildCurvePath() const;
    // The coordinate that stands for the whole control. With control point 1 at (0.2, 0.8),
    // editYMirrorsX gives 0.2, and editBoth and editXMirrorsY both give 0.8. The curve type plays
    // no part.
    float ValueCoordinate() const { return editType == editYMirrorsX ? control1X : control1Y; }
    // The conditional yields the field itself, so the assignment lands in the chosen one; without
    // the parentheses it would bind to control1Y alone. The value is not limited here, and the
    // other coordinate stays as it is.
    void SetValueCoordinate (float v) { (editType == editYMirrorsX ? control1X : control1Y) = v; }
    // Needs a constrained curve and both end handles off. A cubic curve is never constrained, so
    // this is false for it.
    bool HandlesHidden() const { return IsConstrained() && ! showStartHandle && ! showEndHandle; }
    void SetEditTypeCursor();
    bool UndoAllowed() const;
    void ShowValueTooltip (bool mouseDown, bool doubleClicked);
    void UpdateValueTooltip();
    static void SetColourEntry (juce::uint32* entries, juce::uint32 argb, int state);

    // Holds a ColourState from 0 to 3, starting at normalState; allStates is a setter argument and
    // has no place here.
    int mouseState = 0;
    // Zero is fully transparent in ARGB, so a colour stays invisible until it is set.
    juce::uint32 backgroundColours[4] = {};
    juce::uint32 borderColours[4] = {};
    juce::uint32 curveColours[4] = {};
    juce::uint32 dottedLineColours[4] = {};
    float curveThickness = 1.0f;
    float borderSize = 0.0f;
    bool roundedCorners = true;
    float dragStart[2] = { 0.5f, 0.5f };
    float defaultControlValue = 0.5f;
    float cornerRadius = 4.0f;
    bool showStartHandle = false;
    bool showEndHandle = false;
    bool preciseHover = false;
    int editType = editBoth;
    int curveType = quadratic;
    // Unlike the other colour arrays this one starts opaque, so handles can be seen without any
    // colour call.
    juce::uint32 handleColours[4] = { 0xffff3737, 0xffff3737, 0xffff3737, 0xffff3737 };
    // Kept apart from hoveredHandle, since during a drag the pointer can leave the handle it is
    // moving.
    int draggedHandle = handleNone;
    int hoveredHandle = handleNone;

    // Supplies the weak reference a posted change can hold, so that it finds null once the control
    // is gone.
    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixCurveControl)
    JUCE_DECLARE_NON_COPYABLE (OmbrixCurveControl)
};
