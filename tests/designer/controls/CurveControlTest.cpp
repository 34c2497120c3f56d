/*
 * Checks the curve control from its stored properties outward: the source lines it generates, the
 * panel rows it offers, the range checks on typed values and the mouse gestures that edit it. A
 * test arranges a case by writing to the control tree without an undo manager, while panel values
 * and dragged handles take the path that records undo steps and updates the runtime curve. The
 * history is cleared before steps are counted, because arranging a case may leave some behind. The
 * last test also covers the undo names of a line control.
 */
#include "KindsTestFixture.h"
#include "designer/controls/CEditableCurve.h"

using namespace KindTests;
namespace CVK = CurveKeys;

namespace
{
    // Adds to the shared fixture the means to make a curve, to read back the source lines it owns
    // and to fake mouse events on it.
    class CurveControlTest : public KindsTest
    {
    public:
        CEditableCurve& Curve (const juce::String& name = "curve1") { return Make<CEditableCurve> (CEditableCurve::typeId, name); }

        // Every line of the document that carries the curve's id, trimmed, in order.
        juce::StringArray CurveLines (CEditableControl& c)
        {
            juce::StringArray result;
            auto& document = editor.GetDocument();
            for (int i = 0; i < document.getNumLines(); ++i)
            {
                auto* record = document.GetLineRecord (i);
                // A line without a record gives an invalid tree and is passed over below.
                auto props = record != nullptr ? record->lineProperties : juce::ValueTree();
                // The control's id alone would also match its constructor line, tagged
                // control.new; the prefix narrows the result to the lines that set the curve up.
                if (props.isValid() && props[ControlKeys::lineControlId].toString() == c.GetUUIDString()
                    && props[ControlKeys::lineId].toString().startsWith ("curve."))
                    result.add (document.getLine (i).trim());
            }
            return result;
        }

        // Builds a left-button event in the component's own coordinates. The press point is passed
        // apart from the current one, so that the same helper can describe a press, a drag and a
        // release.
        static juce::MouseEvent CurveEvent (juce::Component& c, juce::Point<float> at, juce::Point<float> downAt)
        {
            auto now = juce::Time::getCurrentTime();
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys::leftButtonModifier,
                                     0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, downAt, now, 1, false);
        }
    };
}

TEST_F (CurveControlTest, GoldenLinesUpdatedInPlaceAndRemovedByTagOnly)
{
    auto& curve = Curve ("c");
    EXPECT_FALSE (curve.IsBackgroundObject());
    EXPECT_EQ (curve.getWidth(), 50);
    EXPECT_EQ (curve.getHeight(), 50);
    // The default is the float 0.2 widened to double, which is why the literal is not plain 0.2.
    EXPECT_EQ ((double) curve.GetControlTree()[CVK::controlValue2Y], 0.20000000298023224);

    curve.UpdateBaseCode (&code);
    EXPECT_EQ (LineWithTag (curve, "control.new"), "c = new OmbrixCurve( \"c\", \"c\", this );");
    // With no custom state colours set, each of the four colour groups writes a single line for
    // all mouse states, which makes sixteen lines in all.
    const juce::StringArray golden {
        "c.SetRange( (float)0.0, (float)1.0 );", "c.SetStartValue( (float)0.0 );", "c.SetEndValue( (float)1.0 );",
        "c.SetControlPoint1( (float)0.20, (float)0.20 );", "c.SetControlPoint2( (float)0.20, (float)0.20 );",
        "c.SetCurveThickness( (float)1.5 );", "c.SetBorderSize( (float)1.0 );", "c.SetHasRoundedCorners( true );",
        "c.SetCurveType( OmbrixCurve.CurveType.Quadratic );",
        "c.SetControlPoint1EditType( OmbrixCurve.ControlPt1EditType.BothXAndYEditable );",
        "c.SetBackgroundColor( new Color( 45, 55, 65, 255), OmbrixCurve.MouseState.ALL_Mouse_States );",
        "c.SetCurveColor( new Color( 255, 128, 128, 255), OmbrixCurve.MouseState.ALL_Mouse_States );",
        "c.SetBorderColor( new Color( 0, 0, 0, 255), OmbrixCurve.MouseState.ALL_Mouse_States );",
        "c.SetDottedLineColor( new Color( 128, 128, 128, 255), OmbrixCurve.MouseState.ALL_Mouse_States );",
        "c.SetEditable( true );", "c.SetHorizontal( true );" };
    EXPECT_EQ (CurveLines (curve), golden);

    // Values written as they are held: a start of 0.26 does not run as 0.3;
    // the control points keep two decimals.
    auto& t = curve.GetControlTree();
    t.setProperty (CVK::minValue, -1.0, nullptr);
    t.setProperty (CVK::startValue, 0.26, nullptr);
    t.setProperty (CVK::curveThickness, "2.25", nullptr);
    // As a float, 0.255 lies just below its decimal value, at about 0.254999995, so two decimals
    // give 0.25 and not 0.26.
    t.setProperty (CVK::controlValueX, (double) 0.255f, nullptr);
    t.setProperty (CVK::curveType, 0, nullptr);
    t.setProperty (CVK::controlPt1EditType, 2, nullptr);
    t.setProperty (CVK::isEditable, false, nullptr);
    t.setProperty (CVK::isHorizontal, false, nullptr);
    t.setProperty (CVK::dottedLineColor, "0", nullptr);
    // Each flag keeps its group's line for all states and adds one line per mouse state, so the 16
    // lines grow by 4 groups x 4 states to 32.
    for (auto* flag : { &CVK::useCustomCurve, &CVK::useCustomBackground, &CVK::useCustomBorder, &CVK::useCustomDottedLine })
        t.setProperty (*flag, true, nullptr);
    // State 2 is the pushed one. The stored text has alpha first and the generated Java call has
    // it last, so 80ff0000 becomes 255, 0, 0, 128.
    t.setProperty (CVK::StateColour (CEditableCurve::groupBorder, 2), "80ff0000", nullptr);
    curve.UpdateInitCode (&code, false);
    auto lines = CurveLines (curve);
    ASSERT_EQ (lines.size(), 32);
    EXPECT_EQ (lines[0], "c.SetRange( (float)-1.0, (float)1.0 );");
    EXPECT_EQ (lines[1], "c.SetStartValue( (float)0.26 );");
    EXPECT_EQ (lines[3], "c.SetControlPoint1( (float)0.25, (float)0.20 );");
    EXPECT_EQ (lines[5], "c.SetCurveThickness( (float)2.25 );");
    EXPECT_EQ (lines[8], "c.SetCurveType( OmbrixCurve.CurveType.Cubic );");
    EXPECT_EQ (lines[9], "c.SetControlPoint1EditType( OmbrixCurve.ControlPt1EditType.YMirrorsX );");
    EXPECT_EQ (lines[13], "c.SetDottedLineColor( new Color( 0, 0, 0, 0), OmbrixCurve.MouseState.ALL_Mouse_States );");
    // The state lines start at index 14, after ten settings and the four lines for all states.
    // With four lines to a group, the border group begins at 22, which puts its pushed line at 24.
    EXPECT_EQ (lines[14], "c.SetCurveColor( new Color( 255, 128, 128, 255), OmbrixCurve.MouseState.Normal );");
    EXPECT_EQ (lines[24], "c.SetBorderColor( new Color( 255, 0, 0, 128), OmbrixCurve.MouseState.Pushed );");
    EXPECT_EQ (lines[30], "c.SetEditable( false );");
    EXPECT_EQ (lines[31], "c.SetHorizontal( false );");
    // First and last occurrence coincide, so the update replaced the range line and did not add a
    // second one.
    EXPECT_EQ (Text().indexOf ("SetRange"), Text().lastIndexOf ("SetRange"));
    EXPECT_EQ (curve.InsertInitCode (&code, -1), -1);

    // An author's line and another curve's lines standing among the curve's
    // lines survive its removal.
    auto& other = Curve ("d");
    other.UpdateBaseCode (&code);
    // The tag finds a line inside the curve's block. The author's line is put there so that a
    // removal which cut everything from the first owned line to the last would take it along and
    // fail.
    const int at = services.GetControlSourceLine (&curve, "curve.setCtrlPt1");
    ASSERT_GT (at, 0);
    editor.InsertLine ("        int authorsOwn = 1;", at, false, {});
    curve.RemoveInitCode (&code);
    EXPECT_TRUE (CurveLines (curve).isEmpty());
    EXPECT_TRUE (Text().contains ("int authorsOwn = 1;"));
    EXPECT_EQ (CurveLines (other).size(), 16);
    curve.RemoveInitCode (&code);   // twice is harmless
    EXPECT_EQ (CurveLines (other).size(), 16);
}

TEST_F (CurveControlTest, RangeChecksAndClampingAreOneUndoStep)
{
    auto& curve = Curve ("c");
    services.undo.clearUndoHistory();

    // The range is 0 to 1 here, so the first two rows also show that minimum and maximum may not
    // be equal, and the last two try a value just outside each end.
    struct TRefusal { const juce::Identifier* key; const char* typed; const char* body; };
    const TRefusal refusals[] = {
        { &CVK::minValue, "1", "The min value must be < the max value." },
        { &CVK::maxValue, "0", "The max value must be > the min value." },
        { &CVK::startValue, "1.5", "The value must be >= the min range value and <= the max range value." },
        { &CVK::controlValue2Y, "-0.1", "The value must be >= the min range value and <= the max range value." } };
    for (auto& r : refusals)
    {
        prompts.warnings.clear();
        const auto before = curve.GetControlTree()[*r.key];
        curve.GetPanelValue (*r.key) = r.typed;
        EXPECT_EQ (curve.GetControlTree()[*r.key], before) << r.typed;
        // The refused text must not stay in the panel's copy either, or the panel would show a
        // value that the control does not hold.
        EXPECT_EQ (curve.GetPanelTree()[*r.key], before) << r.typed;
        ASSERT_EQ (prompts.warnings.size(), 1) << r.typed;
        EXPECT_TRUE (prompts.warnings[0].endsWith (r.body)) << prompts.warnings[0];
    }
    EXPECT_EQ (services.undo.getUndoDescriptions().size(), 0);

    curve.GetPanelValue (CVK::startValue) = "0.9";
    curve.GetPanelValue (CVK::controlValueX) = "0.8";
    // Drops the two preparing edits, so that the count below covers the change of the maximum
    // alone.
    services.undo.clearUndoHistory();
    // Lowering the maximum to 0.5 pulls down the start value of 0.9 and the control point's x of
    // 0.8. They have to share the maximum's step, or a single undo would take back just part of
    // the change.
    curve.GetPanelValue (CVK::maxValue) = "0.5";
    EXPECT_FLOAT_EQ (curve.GetStartValueProperty(), 0.5f);
    EXPECT_FLOAT_EQ (curve.GetControlValueX(), 0.5f);
    EXPECT_FLOAT_EQ (curve.GetStartValue(), 0.5f);        // the runtime curve follows
    EXPECT_EQ (curve.GetPanelTree()[CVK::startValue], curve.GetControlTree()[CVK::startValue]);
    ASSERT_EQ (services.undo.getUndoDescriptions().size(), 1);
    services.undo.undo();
    EXPECT_FLOAT_EQ (curve.GetMaxValue(), 1.0f);
    EXPECT_FLOAT_EQ (curve.GetStartValueProperty(), 0.9f);
    EXPECT_FLOAT_EQ (curve.GetControlValueX(), 0.8f);

    // A raised minimum lifts the values below it; a value typed after it is
    // a step of its own.
    curve.GetPanelValue (CVK::minValue) = "0.3";
    // The control point's y of 0.2 lay below the new minimum and is lifted to 0.3, while the start
    // value of 0.9 lies inside the range and keeps its value.
    EXPECT_FLOAT_EQ (curve.GetControlValueY(), 0.3f);
    EXPECT_FLOAT_EQ (curve.GetStartValueProperty(), 0.9f);
    const auto steps = services.undo.getUndoDescriptions().size();
    curve.GetPanelValue (CVK::controlValueY) = "0.5";
    EXPECT_EQ (services.undo.getUndoDescriptions().size(), steps + 1);
}

TEST_F (CurveControlTest, HandleDragIsOneTransaction)
{
    auto& curve = Curve ("c");
    services.undo.clearUndoHistory();

    // Drag control point 1 from (0.2, 0.2) to (0.5, 0.7): 200 pixels a unit.
    const auto grip = curve.GetControlPoint1Bounds().getCentre().toFloat();
    curve.mouseDown (CurveEvent (curve, grip, grip));
    // Stops here if the press missed the handle, because the drag would then exercise some other
    // gesture.
    ASSERT_EQ (curve.GetDraggedHandle(), (int) OmbrixCurveControl::handleControlPoint1);
    // The move is 60 / 200 = 0.3 to the right and 100 / 200 = 0.5 upward. Screen y shrinks on the
    // way up while the curve's y grows, so the point ends at 0.2 + 0.3 = 0.5 and 0.2 + 0.5 = 0.7.
    const auto to = grip + juce::Point<float> (60.0f, -100.0f);
    curve.mouseDrag (CurveEvent (curve, to, grip));
    curve.mouseUp (CurveEvent (curve, to, grip));

    // The drag stores floats, so the expected values are floats widened to double; the float 0.7
    // does not equal the double 0.7.
    EXPECT_EQ ((double) curve.GetControlTree()[CVK::controlValueX], (double) 0.5f);
    EXPECT_EQ ((double) curve.GetControlTree()[CVK::controlValueY], (double) 0.7f);
    ASSERT_EQ (services.undo.getUndoDescriptions().size(), 1);
    EXPECT_EQ (services.undo.getUndoDescription(), "Edit control point for c");
    EXPECT_FALSE (curve.IsDragArmed());
    // A value typed in the panel after the drag is a step of its own.
    for (const auto* key : { &CVK::controlValueX, &CVK::controlValueY })
    {
        curve.GetPanelValue (*key) = "0.3";
        EXPECT_EQ (services.undo.getUndoDescriptions().size(), 2) << key->toString();
        services.undo.undo();
        EXPECT_EQ ((double) curve.GetControlTree()[*key], key == &CVK::controlValueX ? (double) 0.5f : (double) 0.7f)
            << "the typed value alone is taken back: " << key->toString();
    }
    ASSERT_EQ (services.undo.getUndoDescriptions().size(), 1);
    // The drag's single step holds both coordinates, and undoing it must reach the runtime curve
    // as well as the tree.
    services.undo.undo();
    EXPECT_FLOAT_EQ (curve.GetControlValueX(), 0.2f);
    EXPECT_FLOAT_EQ (curve.GetControlValueY(), 0.2f);
    EXPECT_FLOAT_EQ (curve.GetControlPoint1().y, 0.2f);

    // Released where it was pressed: nothing written, no step.
    services.undo.clearUndoHistory();
    // The grip worked out before the drag still fits, because the undo has put the point back at
    // (0.2, 0.2).
    curve.mouseDown (CurveEvent (curve, grip, grip));
    curve.mouseUp (CurveEvent (curve, grip, grip));
    EXPECT_EQ (services.undo.getUndoDescriptions().size(), 0);
}

TEST_F (CurveControlTest, RestoreFillsDefaultsAndLayoutRowsFollowTheType)
{
    auto& curve = Curve ("c");
    juce::ValueTree saved ("control");
    saved.setProperty (CVK::startValue, 7.0, nullptr);   // outside the range: kept
    // The saved tree holds a single key, so the colour and control point checked below have their
    // default values. The range check that typed values meet does not apply on this path, which is
    // why 7.0 survives in a range of 0 to 1.
    curve.CopyFromTree (saved, nullptr);
    EXPECT_EQ ((double) curve.GetControlTree()[CVK::controlValue2X], 0.20000000298023224);
    EXPECT_EQ (curve.GetControlTree()[CVK::StateColour (CEditableCurve::groupBorder, 3)].toString(), "ff000000");
    EXPECT_EQ ((double) curve.GetControlTree()[CVK::startValue], 7.0);
    EXPECT_FALSE (curve.IsBackgroundObject());

    auto rowNames = [&curve]
    {
        // A new panel is built on each call, because the set of rows is chosen from the tree's
        // values at the time of building.
        CPropertyPanel panel;
        curve.BuildPropertyPanel (panel);
        juce::StringArray names;
        for (int s = 0; s < panel.GetNumSections(); ++s)
            for (auto* row : panel.GetSection (s)->GetComponents())
                names.add (row->getName());
        return names;
    };
    auto quadratic = rowNames();
    EXPECT_TRUE (quadratic.contains ("Control Pt Edit Type"));
    EXPECT_FALSE (quadratic.contains ("Control Value 2 X"));
    // Type 0 is cubic. Its second control point gets rows of its own, and the row for the edit
    // type goes.
    curve.GetControlTree().setProperty (CVK::curveType, 0, nullptr);
    auto cubic = rowNames();
    EXPECT_FALSE (cubic.contains ("Control Pt Edit Type"));
    EXPECT_TRUE (cubic.contains ("Control Value 2 X"));
    EXPECT_TRUE (cubic.contains ("Control Value X"));

    // A quadratic curve whose x follows its y offers y alone; not editable,
    // it offers no edit type and both coordinates.
    curve.GetControlTree().setProperty (CVK::curveType, 1, nullptr);
    curve.GetControlTree().setProperty (CVK::controlPt1EditType, 2, nullptr);
    auto mirrored = rowNames();
    // Edit type 2 leaves one coordinate to enter: the X row stays and the Y row is dropped.
    EXPECT_TRUE (mirrored.contains ("Control Value X"));
    EXPECT_FALSE (mirrored.contains ("Control Value Y"));
    curve.GetControlTree().setProperty (CVK::isEditable, false, nullptr);
    auto fixed = rowNames();
    EXPECT_FALSE (fixed.contains ("Control Pt Edit Type"));
    EXPECT_TRUE (fixed.contains ("Control Value X") && fixed.contains ("Control Value Y"));
}

TEST_F (CurveControlTest, TestModeLeavesKeysAndDoubleClicksToTheRuntime)
{
    auto& curve = Curve ("c");
    // Moves the point away from its default of (0.2, 0.2), so that a reset would show in the
    // comparisons below.
    curve.SetControlPoint1 (0.6f, 0.7f);
    const auto at = curve.getLocalBounds().getCentre().toFloat();

    // Design mode: the base's (empty) double-click hook.
    curve.mouseDoubleClick (CurveEvent (curve, at, at));
    EXPECT_EQ (curve.GetControlPoint1(), juce::Point<float> (0.6f, 0.7f));

    // Test mode: keys are not consumed; without a rack's tooltip manager the
    // runtime double-click leaves the points where they are.
    curve.SetTestMode (true);
    // Returning false tells JUCE that the key was not used, so it can be offered to the parent
    // components.
    EXPECT_FALSE (curve.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    curve.mouseDoubleClick (CurveEvent (curve, at, at));
    EXPECT_EQ (curve.GetControlPoint1(), juce::Point<float> (0.6f, 0.7f));
    curve.SetTestMode (false);
}

// Building the section writes nothing: the fields show the stored texts, the
// values stay (none is rounded or clamped into a rounded range), and no step
// is made.
TEST_F (CurveControlTest, OpeningTheSectionLeavesTheStoredValuesAlone)
{
    auto& curve = Curve ("c");
    auto& tree = curve.GetControlTree();
    // These values would give a rewrite away: 0.26 would become 0.3 if a field rounded it to one
    // decimal, and the negative thickness would change if a field clamped it.
    tree.setProperty (CVK::minValue, 0.26, nullptr);
    tree.setProperty (CVK::startValue, 0.26, nullptr);
    tree.setProperty (CVK::curveThickness, -1.0, nullptr);
    services.undo.clearUndoHistory();

    CPropertyPanel panel;
    curve.BuildPropertyPanel (panel);
    juce::StringArray texts;
    for (int s = 0; s < panel.GetNumSections(); ++s)
        for (auto* row : panel.GetSection (s)->GetComponents())
            if (auto* text = dynamic_cast<CTextPropertyComponent*> (row))
                texts.add (row->getName() + "=" + text->getText());

    EXPECT_TRUE (texts.contains ("Min Value=0.26")) << texts.joinIntoString (", ");
    EXPECT_TRUE (texts.contains ("Start (left) Value=0.26")) << texts.joinIntoString (", ");
    EXPECT_EQ ((double) tree[CVK::minValue], 0.26);
    EXPECT_EQ ((double) tree[CVK::startValue], 0.26);
    // This control point lies below the minimum of 0.26 and still keeps its value, since neither
    // the direct write to the tree nor the building of the panel clamps it.
    EXPECT_EQ ((double) tree[CVK::controlValueX], 0.20000000298023224);
    EXPECT_EQ ((double) tree[CVK::curveThickness], -1.0);
    EXPECT_EQ (services.undo.getUndoDescriptions().size(), 0);
}

// While an Alt-drag hands the gesture to a copy, the curve's release goes on
// to the module (code 5), even over a handle, and writes nothing itself.
TEST_F (CurveControlTest, AReleaseDuringARedirectedDragReachesTheModule)
{
    auto& curve = Curve ("c");
    // Plays the module's part and keeps just the code of each event handed on, in order of
    // arrival.
    struct TRedirects : CEditableControl::Listener
    {
        juce::Array<int> codes;
        void OnRedirectedMouseEvent (CEditableControl*, const juce::MouseEvent&, int code) override { codes.add (code); }
    } module;
    curve.CEditableControl::AddListener (&module);
    services.undo.clearUndoHistory();

    // The gesture starts on a handle on purpose: a curve that took it for itself would move the
    // control point and record a step.
    const auto grip = curve.GetControlPoint1Bounds().getCentre().toFloat();
    curve.SetMouseRedirected (true);
    curve.mouseDrag (CurveEvent (curve, grip + juce::Point<float> (20.0f, 0.0f), grip));
    curve.mouseUp (CurveEvent (curve, grip + juce::Point<float> (20.0f, 0.0f), grip));
    // The drag arrives as 4 and the release as 5. No press was sent, so forwarding depends on the
    // redirect flag and not on an earlier mouseDown.
    EXPECT_EQ (module.codes, juce::Array<int> ({ 4, 5 }));
    EXPECT_EQ (services.undo.getUndoDescriptions().size(), 0);
    curve.SetMouseRedirected (false);
    // The listener is a local object, so it is taken off the curve's list before it goes out of
    // scope and leaves a dangling pointer there.
    curve.CEditableControl::RemoveListener (&module);
}

// The second control point of a cubic curve and the end handle each write
// their own keys in their own named step; a press on the left edge of a
// selected curve resizes it though a handle lies under the pointer; in test
// mode no selection frame is drawn.
TEST_F (CurveControlTest, EachHandleWritesItsOwnKeysAndTheEdgesWinOverHandles)
{
    auto& curve = Curve ("c");
    // Type 0 is cubic, which brings the second control point into play. It is set through the
    // panel, as a user's choice would be.
    curve.GetPanelValue (CVK::curveType) = 0;
    ASSERT_EQ (curve.GetCurveTypeProperty(), 0);
    // Both control points start at (0.2, 0.2), where their handles would overlap. Moving the
    // second one away makes sure that the press below picks it and not the first.
    curve.GetControlTree().setProperty (CVK::controlValue2X, 0.7, nullptr);
    curve.GetControlTree().setProperty (CVK::controlValue2Y, 0.7, nullptr);
    services.undo.clearUndoHistory();
    auto drag = [&curve] (juce::Point<float> from, juce::Point<float> by)
    {
        curve.mouseDown (CurveEvent (curve, from, from));
        curve.mouseDrag (CurveEvent (curve, from + by, from));
        curve.mouseUp (CurveEvent (curve, from + by, from));
    };

    drag (curve.GetControlPoint2Bounds().getCentre().toFloat(), { 20.0f, -20.0f });
    // A loose bound is enough: the value has to rise clearly above 0.7, while the first point,
    // checked next, has to stay where it was.
    EXPECT_GT ((double) curve.GetControlTree()[CVK::controlValue2X], 0.71);
    EXPECT_EQ ((double) curve.GetControlTree()[CVK::controlValueX], (double) 0.2f);
    ASSERT_EQ (services.undo.getUndoDescriptions().size(), 1);
    EXPECT_EQ (services.undo.getUndoDescription(), "Edit second control point for c");

    // Dragging down lowers the end value from 1.0. The bounds below show that it moved and did not
    // run to the bottom of the range.
    drag (curve.GetEndValueHandleBounds().getCentre().toFloat(), { 0.0f, 20.0f });
    // The tree holds a double and the runtime curve a float, hence the small tolerance.
    EXPECT_NEAR ((double) curve.GetControlTree()[CVK::endValue], (double) curve.GetEndValue(), 1e-6);
    EXPECT_LT (curve.GetEndValue(), 0.99f);
    EXPECT_GT (curve.GetEndValue(), 0.01f);
    EXPECT_EQ ((double) curve.GetControlTree()[CVK::startValue], 0.0);
    ASSERT_EQ (services.undo.getUndoDescriptions().size(), 2);
    EXPECT_EQ (services.undo.getUndoDescription(), "Change end value for c");

    services.selection = { &curve };
    const auto handle = curve.GetStartValueHandleBounds();
    const juce::Point<float> onEdge (1.0f, (float) handle.getCentreY());
    // Both conditions must hold for the press to prove anything: the point lies inside the start
    // handle, and the curve's hit test finds a handle there.
    ASSERT_TRUE (handle.contains (onEdge.toInt()));
    ASSERT_NE (curve.GetHandleAt (onEdge), (int) OmbrixCurveControl::handleNone);
    curve.mouseDown (CurveEvent (curve, onEdge, onEdge));
    // An armed drag shows that the control's own resize gesture took the press and the handle did
    // not.
    EXPECT_TRUE (curve.IsDragArmed());
    curve.mouseUp (CurveEvent (curve, onEdge, onEdge));

    services.showSelectionRects = true;
    services.selectionRectOpacity = 1.0f;
    auto framed = [&curve]
    {
        // Paints the control into an image and samples the middle of the top row, where the
        // selection frame runs. The opacity was set to 1 above, so the frame's colour is not
        // blended and can be compared exactly.
        juce::Image image (juce::Image::ARGB, curve.getWidth(), curve.getHeight(), true);
        juce::Graphics g (image);
        curve.paintEntireComponent (g, false);
        return image.getPixelAt (curve.getWidth() / 2, 0).getARGB() == 0xffff6262u;
    };
    EXPECT_TRUE (framed());
    curve.SetTestMode (true);
    EXPECT_FALSE (framed());
    curve.SetTestMode (false);
}

// Each own row of a curve and of a line names its undo step as the Edit menu
// shows it.
TEST_F (CurveControlTest, EveryOwnRowOfACurveAndALineNamesItsUndoStep)
{
    struct TNameCase { const juce::Identifier* key; juce::var value; const char* name; };
    // The rows run in order on one curve, so a later row can depend on an earlier one: the end
    // value of 1.5 is in range because the maximum has become 2 two rows before. The two
    // coordinates of the first control point have different step names.
    const std::vector<TNameCase> curveCases = {
        { &CVK::curveThickness, "2", "Change curve thickness for c" }, { &CVK::borderThickness, "2", "Change border width for c" },
        { &CVK::minValue, "-1", "Change min value for c" }, { &CVK::maxValue, "2", "Change max value for c" },
        { &CVK::startValue, "0.5", "Change start value for c" }, { &CVK::endValue, "1.5", "Change end value for c" },
        { &CVK::controlValueX, "0.4", "Edit curve value for c" }, { &CVK::controlValueY, "0.4", "Edit control point for c" },
        { &CVK::controlValue2X, "0.6", "Edit second control point for c" }, { &CVK::curveType, 0, "Change curve type for c" },
        { &CVK::controlPt1EditType, 1, "Change control point edit type for c" },
        { &CVK::isEditable, false, "Change editable setting for c" }, { &CVK::isHorizontal, false, "Change orientation for c" },
        { &CVK::hasRoundedCorners, false, "Change rounded corners for c" },
        { &CVK::useCustomCurve, true, "Change custom curve state colors for c" } };
    auto& curve = Curve ("c");
    for (auto& c : curveCases)
    {
        // Starting each row with an empty history makes sure that the description read below comes
        // from this edit and not from the row before.
        services.undo.clearUndoHistory();
        Edit (curve, *c.key, c.value);
        EXPECT_EQ (services.undo.getUndoDescription(), c.name) << c.key->toString();
    }

    namespace LK = LineKeys;
    // Unlike the curve's, these names leave out the control's name, and the start and end
    // coordinates share one.
    const std::vector<TNameCase> lineCases = {
        { &LK::thickness, "3", "Change line thickness" }, { &LK::startX, "12", "Change line position" },
        { &LK::endY, "30", "Change line position" }, { &LK::hasArrow, true, "Toggle line-has-an-arrow setting" },
        { &LK::arrowLength, "9", "Change line's arrow length" }, { &LK::arrowWidth, "7", "Change line's arrow width" } };
    auto& line = Line ("l");
    for (auto& c : lineCases)
    {
        services.undo.clearUndoHistory();
        Edit (line, *c.key, c.value);
        EXPECT_EQ (services.undo.getUndoDescription(), c.name) << c.key->toString();
    }
}
