/*
 * Follows shape controls from their stored properties to the generated code lines, the runtime
 * shape and the property panel. A background shape has no code lines, so tests that read lines
 * first clear that flag in the tree. Edits made through the panel or a colour chooser must reach
 * both the tree and the runtime fields, as named undo steps. The input test adds lines, images and
 * animations, which share the switch between design and test mode.
 */
#include "KindsTestFixture.h"
#include "designer/controls/CEditableImage.h"
#include "designer/controls/CEditableAnimation.h"

using namespace KindTests;
namespace RK = RectangleKeys;
namespace EK = EllipseKeys;

namespace
{
    using ShapeControlTest = KindsTest;
}

TEST_F (ShapeControlTest, GoldenLinesOfTheShapes)
{
    auto& rect = Rectangle ("r");
    EXPECT_TRUE (rect.IsBackgroundObject());
    EXPECT_EQ (rect.getBounds().getWidth(), 50);
    EXPECT_EQ (rect.getBounds().getHeight(), 50);
    // Still a background object, so the update must leave no lines of its own in the code.
    rect.UpdateBaseCode (&code);
    EXPECT_TRUE (OwnLines (rect).isEmpty());

    // Written straight into the tree without undo. The code follows with the next UpdateBaseCode
    // call.
    rect.GetControlTree().setProperty (ControlKeys::isBackgroundObject, false, nullptr);
    rect.UpdateBaseCode (&code);
    EXPECT_EQ (LineWithTag (rect, "control.new"), "r = new OmbrixRectangle( \"r\", \"r\", this );");
    EXPECT_EQ (OwnLines (rect), juce::StringArray ({ "r.SetRectangleColor( new Color( 165, 165, 165, 255 ) );",
                                                     "r.SetBorderColor( new Color( 0, 0, 0, 255 ) );", "r.SetBorderSize( 0 );",
                                                     "r.SetCornerSize( 0 );" }));
    // Updated in place.
    rect.GetControlTree().setProperty (RK::backgroundColor, "0", nullptr);
    rect.GetControlTree().setProperty (RK::cornerSize, "12", nullptr);
    rect.UpdateInitCode (&code, false);
    // The stored text "0" reads as a colour with all four channels zero, so the alpha is 0 as well
    // and the fill is fully transparent.
    EXPECT_EQ (LineWithTag (rect, "retangle.setColor"), "r.SetRectangleColor( new Color( 0, 0, 0, 0 ) );");
    EXPECT_EQ (LineWithTag (rect, "retangle.setCornerSize"), "r.SetCornerSize( 12 );");
    // The first and last occurrence coincide, so the line was rewritten where it stood and not
    // added a second time. The check above already rules out that both are -1.
    EXPECT_EQ (Text().indexOf ("SetCornerSize"), Text().lastIndexOf ("SetCornerSize"));

    auto& ellipse = Ellipse ("e");
    ellipse.GetControlTree().setProperty (ControlKeys::isBackgroundObject, false, nullptr);
    // The leading # must not disturb the reading. The alpha ff comes first in the text but last in
    // the generated call, and a5 is 10 * 16 + 5, hence Color( 165, 165, 165, 255 ).
    ellipse.GetControlTree().setProperty (EK::borderColor, "#ffa5a5a5", nullptr);
    ellipse.UpdateBaseCode (&code);
    EXPECT_EQ (LineWithTag (ellipse, "control.new"), "e = new OmbrixEllipse( \"e\", \"e\", this );");
    EXPECT_EQ (OwnLines (ellipse), juce::StringArray ({ "e.SetEllipseColor( new Color( 165, 165, 165, 255 ) );",
                                                        "e.SetBorderColor( new Color( 165, 165, 165, 255 ) );", "e.SetBorderSize( 0 );" }));

    // Removed with the control's lines.
    rect.RemoveInitCode (&code);
    ellipse.RemoveInitCode (&code);
    // Both shapes write a SetBorderSize line, so its absence from the whole text shows that both
    // removals worked.
    EXPECT_FALSE (Text().contains ("SetBorderSize"));
    // With -1 as the insert position, the same -1 comes back.
    EXPECT_EQ (rect.InsertInitCode (&code, -1), -1);
}

TEST_F (ShapeControlTest, RestoreColourEditsAndRuntimeFields)
{
    juce::ValueTree bare ("control");
    auto& rect = Rectangle();
    rect.CopyFromTree (bare, nullptr);
    EXPECT_EQ (rect.GetBorderSize(), 1);                  // restored, not the constructor's 0
    EXPECT_TRUE (rect.IsBackgroundObject());
    EXPECT_EQ (rect.borderSize, 1);                        // pushed to the runtime shape

    // Several previews and one commit make one undo step back to the opening colour.
    services.undo.clearUndoHistory();
    // Opens with the current fill, ffa5a5a5. That is the colour undo must reach, not red or green
    // from the previews.
    rect.OnColorChooserShown (rect.GetFillChooserId(), rect.GetRectangleColor());
    rect.OnColorPreview (rect.GetFillChooserId(), juce::Colours::red);
    rect.OnColorPreview (rect.GetFillChooserId(), juce::Colours::green);
    // A preview reaches the runtime shape at once, before anything is committed.
    EXPECT_EQ (rect.rectangleColor, juce::Colours::green);
    rect.OnColorCommitted (rect.GetFillChooserId(), juce::Colours::blue);
    EXPECT_EQ (rect.GetRectangleColor(), juce::Colours::blue);
    ASSERT_EQ (services.undo.getUndoDescriptions().size(), 1);
    services.undo.undo();
    EXPECT_EQ (rect.GetRectangleColor(), juce::Colour (0xffa5a5a5));
    // Undo works on the tree; the runtime field has to follow it back.
    EXPECT_EQ (rect.rectangleColor, juce::Colour (0xffa5a5a5));

    // A chooser of some other control changes nothing.
    rect.OnColorPreview (juce::Uuid(), juce::Colours::red);
    EXPECT_EQ (rect.GetRectangleColor(), juce::Colour (0xffa5a5a5));

    // A border width typed in the panel is one named step.
    rect.GetPanelValue (RK::borderSize) = "4";
    // The panel delivers the text "4", and the runtime shape must hold the number 4 by the time
    // the assignment returns.
    EXPECT_EQ (rect.borderSize, 4);
    EXPECT_TRUE (services.undo.getUndoDescription().startsWith ("Change border width for ")) << services.undo.getUndoDescription();
}

// Opening a shape's section writes nothing, whatever its stored sizes hold.
TEST_F (ShapeControlTest, OpeningTheSectionLeavesTheStoredSizesAlone)
{
    auto& rect = Rectangle ("r");
    // A negative size and, on the next line, a missing one are the states in which a row could be
    // tempted to write back a corrected value while it is being built.
    rect.GetControlTree().setProperty (RK::borderSize, -3, nullptr);
    rect.GetControlTree().removeProperty (RK::cornerSize, nullptr);
    services.undo.clearUndoHistory();

    CPropertyPanel panel;
    rect.BuildPropertyPanel (panel);
    // The odd value must survive exactly; a change here would alter a project merely by selecting
    // the shape.
    EXPECT_EQ ((int) rect.GetControlTree()[RK::borderSize], -3);
    EXPECT_FALSE (rect.GetControlTree().hasProperty (RK::cornerSize));
    EXPECT_EQ (services.undo.getUndoDescriptions().size(), 0);
}

// Shapes and pictures take clicks and keys as editors on the design surface
// and leave them to the runtime control in test mode.
TEST_F (ShapeControlTest, DesignModeEditsAndTestModeLeavesInputToTheRuntime)
{
    struct Clicks : CEditableControl::Listener
    {
        // Counts the presses the control passes on to its listeners as an editor.
        void OnControlMouseDown (CEditableControl*) override { ++downs; }
        int downs = 0;
    };
    // Calls mouseDown directly with a made-up left press at (5, 5), so the test needs neither a
    // window nor a real mouse.
    auto press = [] (juce::Component& c)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> at (5.0f, 5.0f);
        c.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                       juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                       &c, &c, now, at, now, 1, false));
    };
    struct Kind { const char* name; CEditableControl* control; };
    const Kind kinds[] = { { "ellipse", &Ellipse ("e") }, { "rectangle", &Rectangle ("r") }, { "line", &Line ("l") },
                           { "image", &Make<CEditableImage> (CEditableImage::typeId, "i") },
                           { "animation", &Make<CEditableAnimation> (CEditableAnimation::typeId, "a") } };
    for (const auto& kind : kinds)
    {
        // Adds the kind's name to a failure message, since the checks are the same for each round.
        SCOPED_TRACE (kind.name);
        // The press goes to the runtime component, as that is what receives the mouse; the editor
        // has to hear of it from there.
        auto* component = kind.control->GetRuntimeComponent();
        ASSERT_NE (component, nullptr);
        Clicks clicks;
        kind.control->AddListener (&clicks);

        press (*component);
        EXPECT_EQ (clicks.downs, 1);

        kind.control->SetTestMode (true);
        press (*component);
        // Still 1 from the design-mode press: in test mode the listener must hear nothing.
        EXPECT_EQ (clicks.downs, 1);
        // Returning false means the key was not consumed, so juce can offer it to the next
        // component up.
        EXPECT_FALSE (component->keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
        kind.control->SetTestMode (false);
        // The listener lives for one round only and must be taken off before the round ends.
        kind.control->RemoveListener (&clicks);
    }
}

// A background shape's section has no name rows and no mouse toggle; a live
// one has both. A corner size typed in the panel rounds the shape drawn.
TEST_F (ShapeControlTest, TheSectionFollowsTheBackgroundFlagAndTheCornerReachesTheShape)
{
    auto& rect = Rectangle ("r");
    auto& ellipse = Ellipse ("e");
    auto rows = [] (CEditableControl& shape)
    {
        // Built anew on each call, so the names reflect the flag as it is at that moment.
        CPropertyPanel panel;
        shape.BuildPropertyPanel (panel);
        juce::StringArray names;
        for (auto* row : panel.GetSection (0)->GetComponents())
        {
            auto* toggle = dynamic_cast<CBooleanPropertyComponent*> (row);
            // A toggle carries its text on the button and not in the row name, so the button text
            // is taken and put in brackets to mark it.
            names.add (toggle != nullptr ? "[" + toggle->GetButton().getButtonText() + "]" : row->getName());
        }
        return names.joinIntoString ("|");
    };
    // The middle part is common to both shapes and to both states of the flag; the expectations
    // below add only what differs around it.
    const juce::String shared ("[Is Background Object]|Left|Top|Width|Height|[Lock Size]|[Lock Position]|[Lock Aspect Ratio]"
                               "|Background Color|Border Color|Border Width");
    EXPECT_EQ (rows (rect), shared + "|Corner Size|Notes");
    EXPECT_EQ (rows (ellipse), shared + "|Notes");
    rect.GetControlTree().setProperty (ControlKeys::isBackgroundObject, false, nullptr);
    EXPECT_EQ (rows (rect), "Display Name|Internal Name|Variable Name|" + shared + "|Corner Size|[Wants Mouse Notifications]|Notes");

    rect.GetPanelValue (RK::cornerSize) = "12";
    EXPECT_EQ (rect.cornerSize, 12);   // what the runtime shape draws with
    EXPECT_EQ (services.undo.getUndoDescription(), "Change corner size for r");
    ellipse.OnColorChooserShown (ellipse.GetBorderChooserId(), ellipse.GetBorderColor());
    // Committed without any preview before it, the choice must still make a named step.
    ellipse.OnColorCommitted (ellipse.GetBorderChooserId(), juce::Colours::red);
    EXPECT_EQ (services.undo.getUndoDescription(), "Change border color for e");
}
