/*
 * Puts runtime controls with the built-in skins into a test window, edits them through their panel
 * values and checks the pixels of a snapshot. Add creates a control through the factory, shows it
 * in the window and keeps it; Edit then changes one of its properties. Both tests take the same
 * path: add and edit, set the selection in the services object that the controls share, repaint,
 * run the message loop, take the snapshot. The controls are direct children of the window, so
 * their bounds can be used as they are to find them in the snapshot.
 */
#include "PanelFixture.h"
#include "../controls/SelectionServices.h"
#include "services/CEmptyGlobalsServer.h"
#include "designer/controls/CEditableCurve.h"
#include "designer/controls/CEditableEllipse.h"
#include "designer/controls/CEditableKnob.h"
#include "designer/controls/CEditableLine.h"
#include "designer/controls/CEditableRectangle.h"
#include "designer/controls/CEditableScrollbar.h"
#include "designer/controls/CEditableSlider.h"
#include "designer/controls/ControlFactory.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "support/TestSupport.h"

// Knobs, sliders and scroll bars as the design pane shows them: real runtime
// controls with the built-in skins, in design mode, with a selection.
namespace KindsPanelTests
{
    class TKindsPanelServices : public TSelectionServices
    {
    public:
        TKindsPanelServices()
        {
            undoManager = &undo;
            selectionRectOpacity = 1.0f;
            showSelectionRects = true;
        }

        juce::UndoManager undo;
        // Keyed by the text that Uuid::toString() gives, 32 lower-case hex digits without dashes;
        // a key written in another form is not found.
        std::map<juce::String, juce::String> skinNames;

        juce::String GetSkinNameForUUID (const juce::Uuid& id) override
        {
            auto found = skinNames.find (id.toString());
            return found != skinNames.end() ? found->second : juce::String();
        }
    };

    class KindsPanelTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            LoadBuiltInSkins ({ "knobs", "knobs/rings", "sliders" }, skins);
            services.skinNames["ad9307a8d6cc76183716ed7129dc3b4d"] = "Orange Ring";
            window = std::make_unique<GuiTestKit::TestWindow> (520, 300, juce::Colour (0xff2a2d33));
        }

        void TearDown() override
        {
            // The controls go first: their components are children of the window and they draw
            // with the skins, so both have to outlast them. services is the first member and is
            // therefore destroyed last, after everything that was given its address.
            controls.clear();
            window.reset();
            skins.clear();
        }

        template <class Kind>
        Kind& Add (int typeId, int x, int y)
        {
            auto control = CreateControlOfType (nullptr, typeId, &services);
            // The typed pointer is taken before the owner is moved into the vector. The control
            // itself stays at its place on the heap, so the returned reference remains valid when
            // later calls make the vector grow.
            auto* kind = dynamic_cast<Kind*> (control.get());
            window->addAndMakeVisible (control->GetRuntimeComponent());
            control->SetControlPosition (x, y, nullptr);
            controls.push_back (std::move (control));
            return *kind;
        }

        static void Edit (CEditableControl& c, const juce::Identifier& key, const juce::var& v) { c.GetPanelValue (key) = v; }
        static void Pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil (60); }

        TKindsPanelServices services;
        juce::OwnedArray<Skin> skins;
        std::unique_ptr<GuiTestKit::TestWindow> window;
        std::vector<std::unique_ptr<CEditableControl>> controls;
    };

    // Right and bottom are exclusive, so a 10 by 10 area visits 100 pixels and an empty area gives
    // 0. Pixels outside the image read as transparent.
    int CountNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += GuiTestKit::Near (image.getPixelAt (x, y), colour, tolerance) ? 1 : 0;
        return count;
    }
}

using namespace KindsPanelTests;

TEST_F (KindsPanelTest, APanelOfKnobsSlidersAndScrollbarsWithASelection)
{
    auto& knob = Add<CEditableKnob> (CEditableKnob::typeId, 40, 40);
    auto& ringed = Add<CEditableKnob> (CEditableKnob::typeId, 130, 40);
    Edit (ringed, KnobKeys::hasKnobRing, true);
    Edit (ringed, KnobKeys::knobRingUUID, "ad9307a8d6cc76183716ed7129dc3b4d");
    auto& small = Add<CEditableKnob> (CEditableKnob::typeId, 60, 160);
    Edit (small, ControlKeys::defaultValueString, "0.9");
    auto& vertical = Add<CEditableSlider> (CEditableSlider::typeId, 240, 30);
    auto& horizontal = Add<CEditableSlider> (CEditableSlider::typeId, 300, 200);
    Edit (horizontal, SliderKeys::isVertical, false);
    auto& bar = Add<CEditableScrollbar> (CEditableScrollbar::typeId, 300, 40);
    auto& flat = Add<CEditableScrollbar> (CEditableScrollbar::typeId, 340, 60);
    Edit (flat, ScrollbarKeys::isVertical, false);
    Edit (flat, ScrollbarKeys::thumbColor, "ffff9a1f");
    // The first entry is the primary selection and the other two are ordinary ones; the frame
    // colours checked below depend on this order.
    services.selection = { &ringed, &vertical, &bar };
    window->repaint();
    Pump();

    auto shot = GuiTestKit::Snapshot (*window);
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "knobs-sliders-scrollbars-design.png", shot);

    // The ring grew its knob on every side, around the same centre, and is drawn.
    EXPECT_GT (ringed.getWidth(), knob.getWidth());
    // The position given to Add is that of the bare 48 by 48 knob, whose centre is (130 + 24, 40 +
    // 24) = (154, 64). The ring enlarges the bounds but must leave that point where it was.
    EXPECT_EQ (ringed.getBounds().getCentre(), juce::Rectangle<int> (130, 40, 48, 48).getCentre());
    EXPECT_GT (CountNear (shot, ringed.getBounds(), juce::Colour (0xffff9a1f), 40), 20);
    // The turned slider and bar lie across; the bar's thumb shows its colour.
    EXPECT_GT (horizontal.getWidth(), horizontal.getHeight());
    EXPECT_EQ (flat.getBounds().getWidth(), 100);
    EXPECT_GT (CountNear (shot, flat.getBounds(), juce::Colour (0xffff9a1f), 10), 20);
    EXPECT_GT (CountNear (shot, bar.getBounds(), juce::Colour (0xff7a7a7a), 10), 20);
    // The primary selection's frame and the others'.
    auto frameOf = [&shot] (juce::Component& c) { return shot.getPixelAt (c.getX() + 4, c.getY()); };
    EXPECT_TRUE (GuiTestKit::Near (frameOf (ringed), juce::Colour (0xffff6262), 12));
    EXPECT_TRUE (GuiTestKit::Near (frameOf (vertical), juce::Colour (0xffc0c0c0), 12));
    // This knob is not selected. For a colour that must be absent, the wider tolerance makes the
    // check stricter, as it rules out near matches too.
    EXPECT_FALSE (GuiTestKit::Near (frameOf (small), juce::Colour (0xffff6262), 40));
    // Every knob draws its skin.
    EXPECT_GT (CountNear (shot, knob.getBounds(), juce::Colour (0xff2a2d33), 4), 0);
    EXPECT_LT (CountNear (shot, knob.getBounds(), juce::Colour (0xff2a2d33), 4), knob.getWidth() * knob.getHeight());
}

// Lines, rectangles and ellipses as the design pane shows them, with a
// selected line's end-point handles and a selected shape's frame.
TEST_F (KindsPanelTest, APanelOfLinesAndShapesWithTheirHandles)
{
    auto& rect = Add<CEditableRectangle> (CEditableRectangle::typeId, 30, 30);
    Edit (rect, RectangleKeys::borderSize, "3");
    Edit (rect, RectangleKeys::cornerSize, "10");
    auto& ellipse = Add<CEditableEllipse> (CEditableEllipse::typeId, 120, 30);
    Edit (ellipse, EllipseKeys::backgroundColor, "ff3a7bd5");
    auto& line = Add<CEditableLine> (CEditableLine::typeId, 0, 0);
    line.SetControlPosition (juce::Point<int> (220, 40), nullptr);
    Edit (line, LineKeys::endY, "120");
    Edit (line, LineKeys::thickness, "4");
    auto& arrow = Add<CEditableLine> (CEditableLine::typeId, 0, 0);
    arrow.SetControlPosition (juce::Point<int> (60, 200), nullptr);
    Edit (arrow, LineKeys::arrowWidth, "16");
    Edit (arrow, LineKeys::hasArrow, true);
    Edit (arrow, LineKeys::endX, "300");
    auto& curve = Add<CEditableCurve> (CEditableCurve::typeId, 400, 20);
    Edit (curve, ControlKeys::width, "100");
    Edit (curve, ControlKeys::height, "100");
    Edit (curve, CurveKeys::controlValueX, "0.9");
    Edit (curve, CurveKeys::controlValueY, "0.1");
    auto& cubic = Add<CEditableCurve> (CEditableCurve::typeId, 400, 150);
    Edit (cubic, ControlKeys::width, "100");
    Edit (cubic, ControlKeys::height, "100");
    Edit (cubic, CurveKeys::curveType, 0);
    Edit (cubic, CurveKeys::controlValue2X, "0.8");
    Edit (cubic, CurveKeys::controlValue2Y, "0.9");
    services.selection = { &line, &rect };
    window->repaint();
    Pump();
    // The pointer over the cubic curve shows its handles.
    GuiTestKit::SendMouse (*window, GuiTestKit::PointIn (*window, cubic, { 50, 60 }), {});
    window->repaint();
    Pump();

    auto shot = GuiTestKit::Snapshot (*window);
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "lines-and-shapes-design.png", shot);

    // Both curves draw their background and curve; the hovered one its handles.
    EXPECT_EQ (curve.getBounds(), juce::Rectangle<int> (400, 20, 100, 100));
    for (auto* c : { &curve, &cubic })
    {
        EXPECT_GT (CountNear (shot, c->getBounds().reduced (4), juce::Colour (0xff2d3741), 6), 2000);
        EXPECT_GT (CountNear (shot, c->getBounds(), juce::Colour (0xffff8080), 40), 40);
    }
    EXPECT_EQ (cubic.GetMouseState(), 1);
    // The handle's bounds are local to its control; adding the control's position turns them into
    // snapshot coordinates. The check below does the same for the curve that is not hovered, where
    // not one pixel of the handle colour may appear.
    EXPECT_GT (CountNear (shot, cubic.GetControlPoint2Bounds().expanded (1) + cubic.getPosition(), juce::Colour (0xffff3737), 30), 8);
    EXPECT_EQ (CountNear (shot, curve.GetControlPoint1Bounds() + curve.getPosition(), juce::Colour (0xffff3737), 30), 0);

    EXPECT_GT (CountNear (shot, rect.getBounds().reduced (6), juce::Colour (0xffa5a5a5), 6), 400);
    EXPECT_GT (CountNear (shot, ellipse.getBounds().reduced (10), juce::Colour (0xff3a7bd5), 6), 300);
    EXPECT_GT (CountNear (shot, line.getBounds(), juce::Colour (0xffffff14), 10), 100);
    // The primary line's handles, around its end points.
    EXPECT_TRUE (GuiTestKit::Near (shot.getPixelAt (line.GetEndX() - 5, line.GetEndY() + 2), juce::Colour (0xffff6262), 12));
    // The arrow line, refitted for its arrowhead, draws the head whole.
    EXPECT_GE (arrow.getHeight(), 16);
    // The arrow ends at x = 300 and its head is 16 wide. The area covers x from 280 to 299 and 8
    // rows on either side of the end point's row, 17 in total, so the head fits in it across its
    // full width.
    EXPECT_GT (CountNear (shot, { 280, arrow.GetEndY() - 8, 20, 17 }, juce::Colour (0xffffff14), 10), 30);
}
