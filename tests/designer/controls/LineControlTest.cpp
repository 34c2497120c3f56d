#include "KindsTestFixture.h"

using namespace KindTests;
namespace LK = LineKeys;

namespace
{
    using LineControlTest = KindsTest;

    juce::Rectangle<int> BaseBox (CEditableControl& c)
    {
        auto& t = c.GetControlTree();
        return { (int) t[ControlKeys::left], (int) t[ControlKeys::top], (int) t[ControlKeys::width], (int) t[ControlKeys::height] };
    }

    juce::MouseEvent LineEventAt (juce::Component& c, juce::Point<int> p, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(), mods, 0.0f, 0.0f, 0.0f,
                                 0.0f, 0.0f, &c, &c, now, p.toFloat(), now, 1, false);
    }

    void SetLine (CEditableLine& line, int sx, int sy, int ex, int ey, double thickness)
    {
        auto& t = line.GetControlTree();
        t.setProperty (LK::startX, sx, nullptr);
        t.setProperty (LK::startY, sy, nullptr);
        t.setProperty (LK::endX, ex, nullptr);
        t.setProperty (LK::endY, ey, nullptr);
        t.setProperty (LK::thickness, thickness, nullptr);
    }
}

TEST_F (LineControlTest, ANewLineIsABackgroundObjectFramedByItsMargin)
{
    auto& line = Line();
    EXPECT_TRUE (line.IsBackgroundObject());
    EXPECT_EQ (line.GetStartX(), 10);
    EXPECT_EQ (line.GetEndX(), 50);
    EXPECT_EQ (line.GetLineColor(), juce::Colour (0xffffff14));
    EXPECT_EQ (line.getBounds(), juce::Rectangle<int> (5, 5, 50, 10));
    EXPECT_EQ (BaseBox (line), juce::Rectangle<int> (5, 5, 50, 10));

    line.UpdateBaseCode (&code);
    EXPECT_TRUE (OwnLines (line).isEmpty());
    EXPECT_EQ (LineWithTag (line, "control.new"), juce::String());
}

TEST_F (LineControlTest, BoundsFollowThicknessArrowAndEndPoints)
{
    struct TCase { const char* what; int sx, sy, ex, ey; double thickness; bool arrow; int arrowWidth; juce::Rectangle<int> box; };
    const TCase cases[] = {
        { "default", 10, 10, 50, 10, 2.0, false, 8, { 5, 5, 50, 10 } },
        { "thickness 11: margin 5.5", 10, 10, 50, 10, 11.0, false, 8, { 4, 4, 51, 11 } },
        { "arrow 30 wide: margin 15", 10, 20, 50, 20, 2.0, true, 30, { -5, 5, 70, 30 } },
        { "arrow off: margin 5", 10, 20, 50, 20, 2.0, false, 30, { 5, 15, 50, 10 } },
        { "coinciding points", 30, 30, 30, 30, 2.0, false, 8, { 25, 25, 10, 10 } },
        { "end left of and above start", 60, 70, 20, 30, 2.0, false, 8, { 15, 25, 50, 50 } },
    };
    for (auto& c : cases)
    {
        ResetSource();
        auto& line = Line();
        line.GetControlTree().setProperty (LK::arrowWidth, c.arrowWidth, nullptr);
        line.GetControlTree().setProperty (LK::hasArrow, c.arrow, nullptr);
        SetLine (line, c.sx, c.sy, c.ex, c.ey, c.thickness);
        EXPECT_EQ (line.getBounds(), c.box) << c.what;
        EXPECT_EQ (BaseBox (line), c.box) << c.what;
    }
}

TEST_F (LineControlTest, GoldenLinesAreWrittenUpdatedAndRemoved)
{
    auto& line = Line ("ln");
    line.UpdateBaseCode (&code);
    line.GetControlTree().setProperty (ControlKeys::isBackgroundObject, false, nullptr);
    line.UpdateBaseCode (&code);
    EXPECT_EQ (LineWithTag (line, "control.new"), "ln = new OmbrixLine( \"ln\", \"ln\", this );");
    const juce::StringArray fresh {
        "ln.SetLineColor( new Color( 255, 255, 20, 255 ) );", "ln.SetLineWidth( (float)2 );",
        "ln.SetStartPosition( 10, 10 );", "ln.SetEndPosition( 50, 10 );", "ln.SetHasArrow( false );",
        "ln.SetArrowWidth( (float)8 );", "ln.SetArrowLength( (float)12 );" };
    EXPECT_EQ (OwnLines (line), fresh);

    // Changed in place, formats as the runtime reads them.
    SetLine (line, -3, 10, 50, 10, 2.5);
    line.GetControlTree().setProperty (LK::colour, "0", nullptr);
    line.GetControlTree().setProperty (LK::hasArrow, true, nullptr);
    line.UpdateInitCode (&code, false);
    const juce::StringArray changed {
        "ln.SetLineColor( new Color( 0, 0, 0, 0 ) );", "ln.SetLineWidth( (float)2.5 );",
        "ln.SetStartPosition( -3, 10 );", "ln.SetEndPosition( 50, 10 );", "ln.SetHasArrow( true );",
        "ln.SetArrowWidth( (float)8 );", "ln.SetArrowLength( (float)12 );" };
    EXPECT_EQ (OwnLines (line), changed);
    EXPECT_EQ (Text().indexOf ("SetLineWidth"), Text().lastIndexOf ("SetLineWidth"));

    // Back to the background: every line goes, and a second removal is harmless.
    line.GetControlTree().setProperty (ControlKeys::isBackgroundObject, true, nullptr);
    line.UpdateBaseCode (&code);
    line.RemoveInitCode (&code);
    EXPECT_FALSE (Text().contains ("ln."));
    EXPECT_EQ (line.InsertInitCode (&code, -1), -1);
}

TEST_F (LineControlTest, StrokeHitBandHandlesAndLasso)
{
    auto& line = Line();
    SetLine (line, 20, 40, 120, 40, 6.0);    // horizontal, thickness 6
    auto local = [&] (int x, int y) { return juce::Point<int> (x - line.getX(), y - line.getY()); };
    auto hits = [&] (int x, int y) { auto p = local (x, y); return line.hitTest (p.x, p.y); };
    EXPECT_TRUE (hits (60, 35));     // 5 above the centre line
    EXPECT_FALSE (hits (60, 33));    // 7 above

    // A click 4 left of the start point hits only a selected line, through its handle.
    EXPECT_FALSE (hits (16, 40));
    services.selection = { &line };
    EXPECT_TRUE (hits (16, 40));

    // Handles: 4 for the start, 5 for the end, the start winning where they overlap.
    EXPECT_EQ (line.GetResizeEdgeAt (local (24, 44)), 4);
    EXPECT_EQ (line.GetResizeEdgeAt (local (116, 40)), 5);
    EXPECT_EQ (line.GetResizeEdgeAt (local (70, 40)), (int) CEditableControl::edgeNone);
    SetLine (line, 20, 40, 26, 40, 1.0);
    EXPECT_EQ (line.GetResizeEdgeAt (local (23, 40)), 4);
    SetLine (line, 20, 40, 120, 40, 1.0);
    EXPECT_TRUE (hits (60, 39));
    EXPECT_FALSE (hits (60, 37));

    // Diagonal line: the lasso must cross the stroke or hold both ends.
    SetLine (line, 20, 20, 120, 120, 2.0);
    EXPECT_FALSE (hits (25, 110));
    EXPECT_FALSE (line.IntersectsRectangle ({ 18, 90, 20, 25 }));     // empty lower-left corner
    EXPECT_TRUE (line.IntersectsRectangle ({ 60, 50, 20, 20 }));      // across the stroke
    EXPECT_TRUE (line.IntersectsRectangle ({ 0, 0, 200, 200 }));      // both ends inside
    // Vertical, thickness 2: beside the stroke but within the margin misses.
    SetLine (line, 50, 20, 50, 120, 2.0);
    EXPECT_FALSE (line.IntersectsRectangle ({ 52, 40, 3, 20 }));
    EXPECT_TRUE (line.IntersectsRectangle ({ 49, 40, 3, 20 }));
}

TEST_F (LineControlTest, EndPointDragIsOneUndoStep)
{
    auto& line = Line();
    services.selection = { &line };
    services.selectionRectOpacity = 1.0f;
    const auto before = BaseBox (line);
    services.undo.clearUndoHistory();

    // Press on the end handle, drag by (+20, +30) in two steps, release.
    auto endLocal = juce::Point<int> (50 - line.getX(), 10 - line.getY());
    line.OnMouseDown (LineEventAt (line, endLocal));
    ASSERT_EQ (line.GetGrabbedEdge(), 5);
    line.OnMouseDrag (LineEventAt (line, endLocal + juce::Point<int> (10, 10)));
    // The component moved or grew: the next event is in its new coordinates.
    auto nowEnd = juce::Point<int> (60 - line.getX(), 20 - line.getY());
    line.OnMouseDrag (LineEventAt (line, nowEnd + juce::Point<int> (10, 20)));
    line.OnMouseUp (LineEventAt (line, nowEnd + juce::Point<int> (10, 20)));

    EXPECT_EQ (juce::Point<int> (line.GetEndX(), line.GetEndY()), juce::Point<int> (70, 40));
    EXPECT_EQ (juce::Point<int> (line.GetStartX(), line.GetStartY()), juce::Point<int> (10, 10));
    EXPECT_EQ (BaseBox (line), juce::Rectangle<int> (5, 5, 70, 40));
    ASSERT_EQ (services.undo.getUndoDescriptions().size(), 1);
    EXPECT_EQ (services.undo.getUndoDescription(), "Change line position");

    services.undo.undo();
    EXPECT_EQ (juce::Point<int> (line.GetEndX(), line.GetEndY()), juce::Point<int> (50, 10));
    EXPECT_EQ (BaseBox (line), before);
}

TEST_F (LineControlTest, MovePlacementAndConstraint)
{
    auto& line = Line();
    line.SetControlPosition (25, 15, nullptr);   // component from (5, 5)
    EXPECT_EQ (juce::Point<int> (line.GetStartX(), line.GetStartY()), juce::Point<int> (30, 20));
    EXPECT_EQ (juce::Point<int> (line.GetEndX(), line.GetEndY()), juce::Point<int> (70, 20));
    EXPECT_EQ (line.getPosition(), juce::Point<int> (25, 15));

    // Placement keeps the points' arrangement and puts their box at the point.
    struct TCase { int sx, sy, ex, ey; juce::Point<int> start, end; };
    const TCase cases[] = {
        { 60, 80, 20, 30, { 140, 250 }, { 100, 200 } },   // start right of and below
        { 60, 30, 20, 80, { 140, 200 }, { 100, 250 } },   // right of, not below
        { 20, 80, 60, 30, { 100, 250 }, { 140, 200 } },   // not right of, below
        { 20, 30, 60, 80, { 100, 200 }, { 140, 250 } },   // neither
    };
    for (auto& c : cases)
    {
        SetLine (line, c.sx, c.sy, c.ex, c.ey, 2.0);
        line.SetControlPosition (juce::Point<int> (100, 200), nullptr);
        EXPECT_EQ (juce::Point<int> (line.GetStartX(), line.GetStartY()), c.start);
        EXPECT_EQ (juce::Point<int> (line.GetEndX(), line.GetEndY()), c.end);
        EXPECT_EQ (line.getPosition(), juce::Point<int> (95, 195));
    }

    // The clamp acts on the end points, not the margin.
    SetLine (line, 0, 10, 40, 10, 2.0);
    int x = -5 - 7, y = 5;
    line.ConstrainPosition (x, y);
    EXPECT_EQ (x, -5);
}

TEST_F (LineControlTest, PanelCommitsRefitTheBoxIncludingTheArrowSwitch)
{
    auto& line = Line();
    services.undo.clearUndoHistory();
    line.GetPanelValue (LK::endX) = "80";
    EXPECT_EQ (line.getBounds(), juce::Rectangle<int> (5, 5, 80, 10));
    EXPECT_EQ (BaseBox (line).getWidth(), 80);
    EXPECT_EQ (services.undo.getUndoDescription(), "Change line position");
    services.undo.undo();
    EXPECT_EQ (line.GetEndX(), 50);
    EXPECT_EQ (BaseBox (line).getWidth(), 50);

    // Switching the arrow on refits at once, so the arrowhead is not clipped.
    line.GetPanelValue (LK::arrowWidth) = "30";
    line.GetPanelValue (LK::hasArrow) = true;
    EXPECT_EQ (line.getBounds(), juce::Rectangle<int> (-5, -5, 70, 30));
    EXPECT_EQ (BaseBox (line), juce::Rectangle<int> (-5, -5, 70, 30));
}

TEST_F (LineControlTest, RestoringFillsMissingKeysAndKeepsTheFlag)
{
    juce::ValueTree bare ("control");
    bare.setProperty (ControlKeys::controlType, CEditableLine::typeId, nullptr);
    auto& a = Line ("a");
    a.CopyFromTree (bare, nullptr);
    EXPECT_TRUE (a.IsBackgroundObject());
    EXPECT_EQ (juce::Point<int> (a.GetEndX(), a.GetEndY()), juce::Point<int> (50, 10));
    EXPECT_EQ (a.getBounds(), juce::Rectangle<int> (5, 5, 50, 10));

    auto live = bare.createCopy();
    live.setProperty (ControlKeys::isBackgroundObject, false, nullptr);
    live.setProperty (LK::colour, "#ffffff14", nullptr);
    auto& b = Line ("b");
    b.CopyFromTree (live, nullptr);
    EXPECT_FALSE (b.IsBackgroundObject());
    EXPECT_EQ (b.GetLineColor(), juce::Colour (0xffffff14));
}

// Once an Alt-drag from a handle has handed the gesture to a copy, the
// further drags go to the module and the original line stays as it was.
TEST_F (LineControlTest, AnEndPointDragHandedToACopyLeavesTheOriginal)
{
    auto& line = Line();
    services.selection = { &line };
    services.selectionRectOpacity = 1.0f;
    struct TRedirects : CEditableControl::Listener
    {
        juce::Array<int> codes;
        void OnRedirectedMouseEvent (CEditableControl*, const juce::MouseEvent&, int code) override { codes.add (code); }
    } module;
    line.CEditableControl::AddListener (&module);

    auto endLocal = juce::Point<int> (50 - line.getX(), 10 - line.getY());
    line.OnMouseDown (LineEventAt (line, endLocal));
    ASSERT_EQ (line.GetGrabbedEdge(), 5);
    // The copy was made: the gesture now belongs to it.
    line.SetDuplicatedInThisDrag (true);
    line.SetMouseRedirected (true);
    line.OnMouseDrag (LineEventAt (line, endLocal + juce::Point<int> (15, 5),
                                   juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier)));
    EXPECT_EQ (juce::Point<int> (line.GetEndX(), line.GetEndY()), juce::Point<int> (50, 10));
    EXPECT_EQ (module.codes, juce::Array<int> (4));
    line.SetMouseRedirected (false);
    line.CEditableControl::RemoveListener (&module);
}

// The section of a background line, of a live one, and of one with an arrow.
TEST_F (LineControlTest, TheSectionShowsTheRowsOfTheLinesState)
{
    auto& line = Line ("ln");
    auto rows = [&line]
    {
        CPropertyPanel panel;
        line.BuildPropertyPanel (panel);
        juce::StringArray names;
        for (auto* row : panel.GetSection (0)->GetComponents())
        {
            auto* toggle = dynamic_cast<CBooleanPropertyComponent*> (row);
            names.add (toggle != nullptr ? "[" + toggle->GetButton().getButtonText() + "]" : row->getName());
        }
        return names.joinIntoString ("|");
    };
    EXPECT_EQ (rows(), "[Is Background Object]|Start X|Start Y|End X|End Y|[Lock Size]|[Lock Position]"
                       "|Line Color|Line Thickness|[Has Arrow]|Notes");
    line.GetControlTree().setProperty (ControlKeys::isBackgroundObject, false, nullptr);
    line.GetControlTree().setProperty (LK::hasArrow, true, nullptr);
    EXPECT_EQ (rows(), "Display Name|Internal Name|Variable Name|[Is Background Object]|Start X|Start Y|End X|End Y"
                       "|[Lock Size]|[Lock Position]|Line Color|Line Thickness|[Has Arrow]|Arrow Width|Arrow Length"
                       "|[Wants Mouse Notifications]|Notes");
}

// A selected line shows a handle on each end point, in the primary
// selection's colour or the others'; an unselected line and a line in test
// mode show none. Dragging the end point past the start moves the box along
// and the drag goes on from where the pointer is.
TEST_F (LineControlTest, HandlesShowTheSelectionAndAnEndDragsPastTheStart)
{
    auto& line = Line();
    auto& other = Line ("line2");
    services.showSelectionRects = true;
    services.selectionRectOpacity = 1.0f;
    // The start handle's left edge, clear of the stroke.
    auto handlePixel = [&line]
    {
        juce::Image image (juce::Image::ARGB, line.getWidth(), line.getHeight(), true);
        juce::Graphics g (image);
        line.paintEntireComponent (g, false);
        return image.getPixelAt (line.GetStartX() - line.getX() - 5, line.GetStartY() - line.getY() - 3).getARGB();
    };
    EXPECT_EQ (handlePixel(), 0u);
    services.selection = { &line, &other };
    EXPECT_EQ (handlePixel(), 0xffff6262u);
    services.selection = { &other, &line };
    EXPECT_EQ (handlePixel(), 0xffc0c0c0u);
    line.SetTestMode (true);
    EXPECT_EQ (handlePixel(), 0u);
    line.SetTestMode (false);

    services.selection = { &line };
    auto at = [&line] (int x, int y) { return juce::Point<int> (x - line.getX(), y - line.getY()); };
    line.OnMouseDown (LineEventAt (line, at (50, 10)));
    ASSERT_EQ (line.GetGrabbedEdge(), 5);
    for (int x : { 30, 0, -20 })
        line.OnMouseDrag (LineEventAt (line, at (x, 10)));
    line.OnMouseUp (LineEventAt (line, at (-20, 10)));
    EXPECT_EQ (juce::Point<int> (line.GetEndX(), line.GetEndY()), juce::Point<int> (-20, 10));
    EXPECT_EQ (juce::Point<int> (line.GetStartX(), line.GetStartY()), juce::Point<int> (10, 10));
    EXPECT_EQ (line.getPosition(), juce::Point<int> (-25, 5));
}
