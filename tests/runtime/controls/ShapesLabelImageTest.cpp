#include "runtime/controls/panel/OmbrixLabel.h"
#include "runtime/controls/panel/OmbrixShapes.h"
#include "runtime/controls/panel/OmbrixImage.h"
#include "runtime/rack/natives/ControlNativeProcedures.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "ControlTestSupport.h"
#include "SkinFixtures.h"
#include <gtest/gtest.h>

namespace
{
juce::Image Render (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    c.paintEntireComponent (g, true);
    return image;
}

juce::MouseEvent MouseAt (juce::Component& c, float x, float y, juce::ModifierKeys mods)
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, y }, mods, 0.0f, 0.0f, 0.0f,
                             0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(), { x, y },
                             juce::Time::getCurrentTime(), 1, false);
}

// Counts the wheel turns that reach it, as the parent of a control.
struct WheelCounter : public juce::Component
{
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++turns; }
    // Turns the wheel over the child and answers how many turns came through.
    int TurnOver (juce::Component& child)
    {
        juce::MouseWheelDetails wheel {};
        wheel.deltaY = 0.5f;
        child.mouseWheelMove (MouseAt (child, 1.0f, 1.0f, {}), wheel);
        return turns;
    }
    int turns = 0;
};

// A label whose reported values are kept.
struct NumberLabel : public OmbrixLabel
{
    NumberLabel() : OmbrixLabel (nullptr) {}
    void ValueChanged (int v) override { reported.add (v); OmbrixLabel::ValueChanged (v); }
    juce::Array<int> reported;
};

// A 2 x 2 GIF with one frame per palette index (red, green, blue, yellow).
// Codes stay 3 bits wide: a clear code before every second pixel.
juce::MemoryBlock GifBytes (std::initializer_list<int> frameIndexes)
{
    juce::MemoryOutputStream out;
    out.write ("GIF89a", 6);
    out.writeShort (2);
    out.writeShort (2);
    out.writeByte ((char) 0x81);
    out.writeByte (0);
    out.writeByte (0);
    for (juce::uint32 rgb : { 0xff0000u, 0x00ff00u, 0x0000ffu, 0xffff00u })
    {
        out.writeByte ((char) (rgb >> 16));
        out.writeByte ((char) ((rgb >> 8) & 0xff));
        out.writeByte ((char) (rgb & 0xff));
    }
    for (int index : frameIndexes)
    {
        const char descriptor[] = { ',', 0, 0, 0, 0, 2, 0, 2, 0, 0 };
        out.write (descriptor, sizeof (descriptor));
        juce::uint32 bits = 0;
        int count = 0;
        juce::MemoryBlock data;
        for (int code : { 4, index, index, 4, index, index, 5 })
        {
            bits |= (juce::uint32) code << count;
            count += 3;
            while (count >= 8)
            {
                data.append (&bits, 1);
                bits >>= 8;
                count -= 8;
            }
        }
        if (count > 0)
            data.append (&bits, 1);
        out.writeByte (2);
        out.writeByte ((char) data.getSize());
        out.write (data.getData(), data.getSize());
        out.writeByte (0);
    }
    out.writeByte (';');
    return out.getMemoryBlock();
}

juce::MemoryBlock PngBytes (juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, 4, 4, true);
    image.clear (image.getBounds(), colour);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}
}

TEST (ControlNatives, ColourArgumentsKeepTheirLowEightBits)
{
    EXPECT_EQ (ControlNatives::PackColour (300, 0, 0, 255).getARGB(), 0xff2c0000u);
    EXPECT_EQ (ControlNatives::PackColour (-1, 1, 2, 3).getARGB(), 0x03ff0102u);
}

TEST (RuntimeShapes, PaintingFollowsBorderCornerAndAlpha)
{
    juce::MessageManager::getInstance();

    OmbrixRectangle square (nullptr);
    square.setSize (20, 20);
    square.SetBorderSize (3);
    auto image = Render (square);
    EXPECT_EQ (image.getPixelAt (0, 10).getARGB(), 0xff232323u);    // outline inside the bounds
    EXPECT_EQ (image.getPixelAt (2, 10).getARGB(), 0xff232323u);
    EXPECT_EQ (image.getPixelAt (3, 10).getARGB(), 0xffa5a5a5u);    // fill under it covers the bounds

    // Rounded with an invisible border: no border, the fill is still inset.
    OmbrixRectangle rounded (nullptr);
    rounded.setSize (40, 40);
    rounded.SetCornerSize (2);
    rounded.SetBorderSize (4);
    rounded.SetBorderColor (juce::Colours::transparentBlack);
    image = Render (rounded);
    EXPECT_EQ (image.getPixelAt (1, 20).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (3, 20).getARGB(), 0xffa5a5a5u);

    // Corner size 1 is already rounded: the fill is inset by half the border.
    rounded.SetCornerSize (1);
    image = Render (rounded);
    EXPECT_EQ (image.getPixelAt (1, 20).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (3, 20).getARGB(), 0xffa5a5a5u);

    // A negative border enlarges the fill past the bounds; the rounded
    // outline of the bounds still clips it, and no border is drawn.
    rounded.SetCornerSize (10);
    rounded.SetBorderSize (-6);
    rounded.SetBorderColor (juce::Colours::blue);
    image = Render (rounded);
    EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (0, 20).getARGB(), 0xffa5a5a5u);
    EXPECT_EQ (image.getPixelAt (20, 0).getARGB(), 0xffa5a5a5u);

    // A rounded border lies inside the bounds, over the inset fill's edge.
    rounded.SetBorderSize (4);
    image = Render (rounded);
    EXPECT_EQ (image.getPixelAt (20, 1).getARGB(), 0xff0000ffu);
    EXPECT_EQ (image.getPixelAt (20, 3).getARGB(), 0xff0000ffu);
    EXPECT_EQ (image.getPixelAt (20, 5).getARGB(), 0xffa5a5a5u);

    // A corner larger than half the side makes a circle of a square.
    rounded.SetBorderSize (0);
    rounded.SetCornerSize (500);
    image = Render (rounded);
    EXPECT_EQ (image.getPixelAt (4, 4).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (20, 1).getARGB(), 0xffa5a5a5u);

    // Transparent fill: nothing at all.
    OmbrixEllipse ellipse (nullptr);
    ellipse.setSize (30, 20);
    ellipse.SetEllipseColor (juce::Colour (0x00ff0000));
    image = Render (ellipse);
    EXPECT_EQ (image.getPixelAt (15, 10).getAlpha(), 0);
    ellipse.SetEllipseColor (juce::Colours::red);
    ellipse.SetBorderSize (0);
    image = Render (ellipse);
    EXPECT_EQ (image.getPixelAt (15, 10).getARGB(), 0xffff0000u);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    // The border's whole thickness lies inside the bounds.
    ellipse.SetBorderColor (juce::Colours::blue);
    ellipse.SetBorderSize (4);
    image = Render (ellipse);
    EXPECT_EQ (image.getPixelAt (15, 3).getARGB(), 0xff0000ffu);
    EXPECT_EQ (image.getPixelAt (15, 5).getARGB(), 0xffff0000u);

    // A new shape lets every click through.
    bool self = true, children = true;
    ellipse.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);
}

TEST (RuntimeLine, BoundsFollowPointsWidthAndArrow)
{
    juce::MessageManager::getInstance();
    OmbrixLine line (nullptr);
    EXPECT_TRUE (line.getBounds().isEmpty());

    line.SetLineWidth (2.0f);
    line.SetPosition (10, 20, 50, 20);
    EXPECT_EQ (line.margin, 1.0f);
    EXPECT_EQ (line.getBounds(), juce::Rectangle<int> (9, 19, 42, 2));
    line.SetLineColor (juce::Colours::white);
    auto image = Render (line);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);              // the fill starts at the margin
    EXPECT_EQ (image.getPixelAt (1, 0).getARGB(), 0xffffffffu);
    EXPECT_EQ (image.getPixelAt (40, 1).getARGB(), 0xffffffffu);
    EXPECT_EQ (image.getPixelAt (41, 1).getAlpha(), 0);

    line.SetLineWidth (3.0f);
    EXPECT_EQ (line.getBounds(), juce::Rectangle<int> (8, 18, 43, 3));

    // The arrow width widens the margin; the arrow length never moves the bounds.
    line.SetLineWidth (1.0f);
    line.SetHasArrow (true);
    line.SetArrowWidth (10.0f);
    EXPECT_EQ (line.margin, 5.0f);
    EXPECT_EQ (line.getBounds(), juce::Rectangle<int> (5, 15, 50, 10));
    line.SetArrowLength (30.0f);
    EXPECT_EQ (line.getBounds(), juce::Rectangle<int> (5, 15, 50, 10));

    // An arrow without length is drawn as a plain line, inside the margin
    // its width still takes.
    line.SetLineWidth (2.0f);
    line.SetPosition (10, 20, 50, 20);
    line.SetArrowLength (0.0f);
    EXPECT_EQ (line.margin, 5.0f);
    image = Render (line);
    EXPECT_EQ (image.getPixelAt (5, 4).getARGB(), 0xffffffffu);
    EXPECT_EQ (image.getPixelAt (44, 5).getARGB(), 0xffffffffu);
    EXPECT_EQ (image.getPixelAt (4, 4).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (45, 5).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (44, 1).getAlpha(), 0);

    // A vertical line is centred on its points: width 4, margin 2.
    line.SetHasArrow (false);
    line.SetLineWidth (4.0f);
    line.SetPosition (30, 10, 30, 40);
    EXPECT_EQ (line.getBounds(), juce::Rectangle<int> (28, 8, 4, 34));
    image = Render (line);
    EXPECT_EQ (image.getPixelAt (0, 10).getARGB(), 0xffffffffu);
    EXPECT_EQ (image.getPixelAt (3, 10).getARGB(), 0xffffffffu);
    EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0);
    line.SetLineWidth (2.0f);

    // A single point draws nothing.
    line.SetPosition (30, 30, 30, 30);
    image = Render (line);
    bool anything = false;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            anything = anything || image.getPixelAt (x, y).getAlpha() != 0;
    EXPECT_FALSE (anything);
}

TEST (NumberEditor, TextRecognition)
{
    struct Case { const char* text; bool number; };
    for (auto c : { Case { "0", true }, Case { "-", true }, Case { "-12", true }, Case { "007", true },
                    Case { "", false }, Case { "--1", false }, Case { "1-", false }, Case { "1.5", false },
                    Case { " 1", false }, Case { "-1-", false } })
        EXPECT_EQ (CNumberEditor::IsNumberText (c.text), c.number) << c.text;
}

TEST (NumberEditor, TypedTextRangeAndNotices)
{
    juce::MessageManager::getInstance();
    NumberLabel label;
    label.setText ("abc", juce::dontSendNotification);
    label.SetEnabled (true);
    label.SetValueFromText (label.getText());
    EXPECT_EQ (label.getText(), "-1");

    label.SetRange (0, 100);
    label.SetValueFromText ("50");
    label.setText ("50", juce::dontSendNotification);
    label.reported.clear();
    label.SetValueFromText ("150");                 // outside: the old value comes back
    EXPECT_EQ (label.value, 50);
    EXPECT_EQ (label.getText(), "50");
    EXPECT_EQ (label.reported, juce::Array<int> { 50 });

    label.SetRange (-100, 100);
    label.reported.clear();
    label.SetValueFromText ("-");
    EXPECT_EQ (label.value, 0);
    label.SetValueFromText ("007");
    EXPECT_EQ (label.value, 7);
    EXPECT_TRUE (label.reported.isEmpty());

    label.value = 50;
    label.SetRange (100, 0);                        // reversed: 50 lies below the first end
    EXPECT_EQ (label.reported, juce::Array<int> { 50 });
    label.SetRange (60, 100);
    EXPECT_EQ (label.value, 60);
    label.SetRange (0, 100);
    EXPECT_EQ (label.reported, (juce::Array<int> { 50, 60 }));

    // The editor's filter allows a minus only with a negative end.
    EXPECT_EQ (label.GetAllowedCharacters(), "0123456789");
    label.SetRange (-5, 5);
    EXPECT_EQ (label.GetAllowedCharacters(), "0123456789-");
}

TEST (NumberEditor, TypedTextGoesThroughTheFilterAndTheRange)
{
    juce::MessageManager::getInstance();
    NumberLabel label;
    label.setSize (80, 20);
    label.setEditable (true, false, false);
    label.SetEnabled (true);
    label.SetRange (0, 100);
    label.SetText ("50", false);
    EXPECT_EQ (label.value, 50);

    auto type = [&] (const juce::String& text)
    {
        label.showEditor();
        auto* editor = label.getCurrentTextEditor();
        if (editor == nullptr)
            return juce::String ("no editor");
        editor->selectAll();
        editor->insertTextAtCaret (text);
        const auto typed = editor->getText();
        label.hideEditor (false);
        return typed;
    };
    EXPECT_EQ (type ("150"), "150");
    EXPECT_EQ (label.value, 50);
    EXPECT_EQ (label.getText(), "50");
    EXPECT_EQ (type ("-7"), "7");                   // no minus without a negative end
    EXPECT_EQ (label.value, 7);

    label.SetRange (-100, 100);
    EXPECT_EQ (type ("--1"), "--1");               // the filter lets it through, the test does not
    EXPECT_EQ (label.getText(), "7");
    EXPECT_EQ (type ("007"), "007");
    EXPECT_EQ (label.value, 7);
    EXPECT_EQ (label.getText(), "007");
    EXPECT_EQ (type ("1234567890123"), "123456789012");
    EXPECT_EQ (label.getText(), "7");

    // Java text outside the bounds is replaced by the old value.
    label.SetText ("500", false);
    EXPECT_EQ (label.getText(), "7");
    label.SetText ("-100", false);
    EXPECT_EQ (label.value, -100);

    // A negative second end lets the minus through as well.
    label.SetRange (0, -100);
    EXPECT_EQ (type ("-5"), "-5");
    EXPECT_EQ (label.value, -5);
}

TEST (NumberEditor, DragAndWheel)
{
    juce::MessageManager::getInstance();
    NumberLabel label;
    label.setSize (100, 30);
    label.SetEnabled (true);
    label.SetRange (0, 100);
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    const juce::ModifierKeys fine (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);

    auto drag = [&] (juce::ModifierKeys mods, int start, float upBy)
    {
        label.value = start;
        label.MouseDown (MouseAt (label, 10.0f, 150.0f, mods));
        label.MouseDrag (MouseAt (label, 10.0f, 150.0f - upBy, mods));
        label.MouseUp (MouseAt (label, 10.0f, 150.0f - upBy, mods));
        return label.value;
    };
    EXPECT_EQ (drag (left, 20, 100.0f), 70);
    EXPECT_EQ (drag (fine, 20, 100.0f), 30);
    label.interval = 10;
    EXPECT_EQ (drag (left, 20, 7.0f), 20);
    EXPECT_EQ (drag (left, 20, -200.0f), 0);
    label.interval = 1;

    // The default range: millions per pixel, no wrap-around.
    label.SetRange (-999999999, 999999999);
    EXPECT_EQ (drag (left, 0, 3.0f), 29999999);
    EXPECT_EQ (drag (left, 0, 100000.0f), 999999999);

    // Equal ends: dragging does nothing.
    label.SetRange (5, 5);
    EXPECT_EQ (drag (left, 5, 50.0f), 5);

    label.SetRange (0, 100);
    label.value = 99;
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.5f;
    label.MouseWheelMoved (wheel);
    EXPECT_EQ (label.value, 99);                    // the wheel is off
    label.usesMouseWheel = true;
    label.MouseWheelMoved (wheel);
    EXPECT_EQ (label.value, 100);
    label.reported.clear();
    label.MouseWheelMoved (wheel);                  // at the upper bound: nothing to report
    EXPECT_TRUE (label.reported.isEmpty());
    wheel.isReversed = true;
    label.MouseWheelMoved (wheel);
    EXPECT_EQ (label.value, 99);
    wheel.isReversed = false;
    wheel.deltaY = 0.0f;
    label.MouseWheelMoved (wheel);
    EXPECT_EQ (label.value, 100);

    // No wheel during a drag, nothing at all while off.
    label.MouseDown (MouseAt (label, 1.0f, 1.0f, left));
    wheel.deltaY = -1.0f;
    label.MouseWheelMoved (wheel);
    EXPECT_EQ (label.value, 100);
    label.MouseUp (MouseAt (label, 1.0f, 1.0f, left));
    label.SetEnabled (false);
    label.MouseWheelMoved (wheel);
    EXPECT_EQ (label.value, 100);
}

TEST (RuntimeLabel, FontsScaleJustificationAndState)
{
    juce::MessageManager::getInstance();
    OmbrixLabel label (nullptr);

    label.SetFont ("trebuchet", 12.0f, false, false);
    EXPECT_EQ (label.getFont().getTypefaceName(), "Trebuchet MS");
    label.SetFont ("arial black", 12.0f, true, false);
    EXPECT_EQ (label.getFont().getTypefaceName(), "Arial");
    EXPECT_EQ (label.getFont().getTypefaceStyle(), "Black");
    EXPECT_FALSE (label.getFont().isBold());
    label.SetFont ("Arial", 12.0f, false, false);
    EXPECT_EQ (label.getFont().getTypefaceName(), "Arial");
    EXPECT_FALSE (label.getFont().isBold());
    EXPECT_NE (label.getFont().getTypefaceStyle(), "Black");

    label.SetHorizontalScale (0.0);
    EXPECT_EQ (label.getFont().getHorizontalScale(), 1.0f);
    label.SetHorizontalScale (0.5);
    EXPECT_EQ (label.getFont().getHorizontalScale(), 0.5f);

    struct Case { int ordinal, current, expected; };
    for (auto c : { Case { 0, 16 | 2, 16 | 1 }, Case { 2, 8, 8 | 4 }, Case { 6, 32 | 1, 32 | 64 },
                    Case { 3, 2 | 16, 2 | 8 }, Case { 5, 4, 4 | 32 }, Case { 7, 1, 36 }, Case { 8, 0, 33 },
                    Case { 9, 0, 34 }, Case { 10, 0, 12 }, Case { 11, 0, 20 }, Case { 12, 0, 9 },
                    Case { 13, 0, 10 }, Case { 14, 0, 17 }, Case { 15, 0, 18 }, Case { 16, 36, 1 },
                    Case { -1, 36, 1 } })
        EXPECT_EQ (JustificationFlagsForOrdinal (c.ordinal, c.current), c.expected) << c.ordinal;

    // A read-only label keeps no state; an editable one does, by its name.
    label.SetName ("title");
    label.setText ("kept", juce::dontSendNotification);
    juce::ValueTree state ("state");
    label.SaveState (state);
    EXPECT_FALSE (state.hasProperty ("title"));
    label.SetEditable (false, true);
    label.SaveState (state);
    EXPECT_EQ (state["title"].toString(), "kept");

    // Restoring a state without the property empties the text, later.
    juce::ValueTree empty ("state");
    label.RestoreState (empty);
    EXPECT_EQ (label.getText(), "kept");
    label.handleUpdateNowIfNeeded();
    EXPECT_EQ (label.getText(), "");

    // Hover colour: on at the first move, back to the last text colour on exit.
    label.setSize (50, 20);
    label.SetTextColor (juce::Colours::blue);
    label.textHoverColour = juce::Colours::red;
    label.SetHasCustomTextHoverColor (true);
    label.mouseMove (MouseAt (label, 3.0f, 3.0f, {}));
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colours::red);
    label.mouseExit (MouseAt (label, 3.0f, 3.0f, {}));
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colours::blue);

    // SetEditable counts only its flags and the wants-mouse flag.
    label.SetEnabled (true);
    label.SetEditable (false, false);
    bool self = true, children = true;
    label.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
}

TEST (RuntimeLabel, TheEditorTakesTheLabelsLinesFontAndJustification)
{
    juce::MessageManager::getInstance();
    WheelCounter beneath;
    OmbrixLabel label (nullptr);
    label.setSize (120, 40);
    beneath.addAndMakeVisible (label);
    label.SetEditable (true, false);
    label.SetFont ("Arial", 17.0f, false, true);
    label.SetJustificationOrdinal (9);   // vertically centred, right

    label.SetMultiLineEdit (true);
    EXPECT_EQ (label.getProperties()["multiLine"].toString(), "on");
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (editor->isMultiLine());
    EXPECT_TRUE (editor->getReturnKeyStartsNewLine());
    EXPECT_EQ (editor->getJustificationType().getFlags(), 34);
    EXPECT_EQ (editor->getFont().getHeight(), 17.0f);
    EXPECT_TRUE (editor->getFont().isItalic());

    // A text from Java while the user types closes the editor and drops
    // what was typed.
    editor->insertTextAtCaret ("typed");
    label.SetText ("from Java", false);
    EXPECT_EQ (label.getCurrentTextEditor(), nullptr);
    EXPECT_EQ (label.getText(), "from Java");

    label.SetMultiLineEdit (false);
    EXPECT_EQ (label.getProperties()["multiLine"].toString(), "");
    label.showEditor();
    editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_FALSE (editor->isMultiLine());
    label.hideEditor (true);

    // The wheel stops at the label, also with its number editor off.
    EXPECT_EQ (beneath.TurnOver (label), 0);
    beneath.removeChildComponent (&label);
}

TEST (RuntimeImage, FramesAndAnimationSteps)
{
    juce::MessageManager::getInstance();
    OmbrixImage animation (nullptr, true);
    animation.setSize (4, 4);
    const juce::Colour colours[] = { juce::Colours::red, juce::Colours::green, juce::Colours::blue };
    for (auto c : colours)
        animation.AddImageFromMemory (PngBytes (c));
    ASSERT_EQ (animation.GetNumberOfFrames(), 3);

    // Bytes that begin like a GIF but do not decode add nothing.
    juce::MemoryBlock notGif ("GIF89a-not-really", 17);
    animation.AddImageFromMemory (notGif);
    EXPECT_EQ (animation.GetNumberOfFrames(), 3);

    auto run = [&] (int mode, bool loop, int start, int ticks)
    {
        animation.StartAnimation (mode, loop, 100000, start);
        juce::String seen;
        for (int i = 0; i < ticks; ++i)
        {
            animation.Step();
            seen << animation.currentFrame.load() << (animation.IsAnimating() ? "" : "s") << " ";
        }
        animation.SetAnimationSpeed (15, true);
        return seen.trim();
    };
    EXPECT_EQ (run (OmbrixImage::forward, false, 0, 3), "1 2 2s");
    EXPECT_EQ (run (OmbrixImage::forward, true, 0, 6), "1 2 0 1 2 0");
    EXPECT_EQ (run (OmbrixImage::backAndForth, false, 2, 6), "1 0 0 1 2 2s");
    EXPECT_EQ (animation.frameStep, -1);
    EXPECT_EQ (run (OmbrixImage::forwardAndBack, false, 0, 6), "1 2 2 1 0 0s");
    EXPECT_EQ (animation.frameStep, -1);
    EXPECT_EQ (run (OmbrixImage::backward, false, -1, 1), "1");
    EXPECT_EQ (run (OmbrixImage::forward, false, -1, 0), "");
    EXPECT_EQ (animation.currentFrame.load(), 0);
    EXPECT_EQ (run (OmbrixImage::forward, false, 3, 0), "");
    EXPECT_EQ (animation.currentFrame.load(), 2);
    animation.StartAnimation (OmbrixImage::forward, false, 100000, 2);
    animation.Step();
    EXPECT_FALSE (animation.IsAnimating());
    // A speed change with reset restarts only a running animation.
    animation.SetAnimationSpeed (200, true);
    EXPECT_FALSE (animation.IsAnimating());

    // A speed change without reset waits for the next tick; a stopped
    // animation is not started by it.
    animation.SetAnimationSpeed (200, false);
    EXPECT_FALSE (animation.IsAnimating());
    animation.Animate (false);
    EXPECT_EQ (animation.GetTimerPeriod(), 200);
    animation.Animate (true);
    animation.SetAnimationSpeed (300, false);
    EXPECT_EQ (animation.GetTimerPeriod(), 200);
    animation.Step();
    EXPECT_EQ (animation.GetTimerPeriod(), 300);
    animation.StartAnimation (OmbrixImage::forward, true, 50, 0);
    EXPECT_EQ (animation.GetTimerPeriod(), 50);
    EXPECT_EQ (animation.millisecondsPerFrame, 300);
    animation.SetAnimationSpeed (15, true);

    // The animation shows its current frame; a still image its first.
    animation.SetCurrentFrame (1);
    EXPECT_EQ (Render (animation).getPixelAt (2, 2).getARGB(), juce::Colours::green.getARGB());
    // A frame before the first shows the first.
    animation.SetCurrentFrame (-4);
    EXPECT_EQ (Render (animation).getPixelAt (2, 2).getARGB(), juce::Colours::red.getARGB());
    OmbrixImage still (nullptr, false);
    still.setSize (4, 4);
    still.AddImageFromMemory (PngBytes (juce::Colours::red));
    still.AddImageFromMemory (PngBytes (juce::Colours::blue));
    still.currentFrame = 1;
    EXPECT_EQ (Render (still).getPixelAt (2, 2).getARGB(), juce::Colours::red.getARGB());

    animation.ClearImages();
    animation.SetCurrentFrame (5);
    EXPECT_EQ (animation.currentFrame.load(), -1);
    EXPECT_EQ (Render (animation).getPixelAt (2, 2).getAlpha(), 0);
    EXPECT_EQ (animation.GetSkinType(), "animation");
    EXPECT_EQ (still.GetSkinType(), "image");
}

TEST (RuntimeImage, GifResourcesGiveOneFrameEachAndHoldOneReference)
{
    juce::MessageManager::getInstance();
    auto* store = ResourceManager::GetInstance();
    const juce::Uuid gifId ("0000000000000000000000000000a61f");
    const juce::Uuid pngId ("0000000000000000000000000000a62f");
    auto gif = store->AddResource (gifId, 1, GifBytes ({ 0, 1, 2 }));
    auto png = store->AddResource (pngId, 1, PngBytes (juce::Colours::yellow));
    const int gifUses = store->GetUseCount (gifId), pngUses = store->GetUseCount (pngId);

    {
        OmbrixImage image (nullptr, true);
        image.setSize (2, 2);
        image.AddImage (gifId);
        ASSERT_EQ (image.GetNumberOfFrames(), 3);
        EXPECT_EQ (image.frames[0]->GetEntry (0, true).resourceId, gifId);
        EXPECT_TRUE (image.frames[2]->GetEntry (0, true).resourceId.isNull());
        EXPECT_EQ (store->GetUseCount (gifId), gifUses + 1);
        image.SetCurrentFrame (2);
        EXPECT_EQ (Render (image).getPixelAt (1, 1).getARGB(), 0xff0000ffu);

        image.AddImage (pngId);
        image.AddImage (juce::Uuid ("0000000000000000000000000000dead"));   // not stored
        image.AddImage (juce::Uuid::null());
        EXPECT_EQ (image.GetNumberOfFrames(), 4);
        juce::Array<OmbResource*> listed;
        image.CollectResources (listed);
        EXPECT_EQ (listed, (juce::Array<OmbResource*> { gif.get(), png.get() }));

        // Frames from memory name no resource.
        image.AddImageFromMemory (GifBytes ({ 3, 3 }));
        EXPECT_EQ (image.GetNumberOfFrames(), 6);
        listed.clear();
        image.CollectResources (listed);
        EXPECT_EQ (listed.size(), 2);

        image.SetImage (pngId);
        EXPECT_EQ (image.GetNumberOfFrames(), 1);
        EXPECT_EQ (store->GetUseCount (gifId), gifUses);
        EXPECT_EQ (store->GetUseCount (pngId), pngUses + 1);
    }
    EXPECT_EQ (store->GetUseCount (pngId), pngUses);
    gif = nullptr;
    png = nullptr;
    ResourceManager::DeleteInstance();
}

TEST (RuntimeImage, SkinFramesEndAtTheFirstMissingIndexAndTheWheelStopsHere)
{
    juce::MessageManager::getInstance();
    SkinFixtures::Folder f;
    f.WritePng ("red.png", juce::Colours::red, 4, 4);
    f.WritePng ("green.png", juce::Colours::green, 4, 4);
    f.WritePng ("blue.png", juce::Colours::blue, 4, 4);
    auto section = [] (const char* name, int id, const char* file)
    {
        return juce::String ("<") + name + "><normal ID=\"" + SkinFixtures::Id (id) + "\" Type=\"image\" Data=\"" + file
             + "\"/></" + name + ">";
    };
    f.WriteText ("frames.skin", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skin ID=\"" + SkinFixtures::Id (0x6a01)
                                  + "\" Name=\"Frames\" type=\"ANIMATION\"><Sections>"
                                  + section ("frame0", 0xb1, "red.png") + section ("frame1", 0xb2, "green.png")
                                  + section ("frame3", 0xb3, "blue.png") + section ("image", 0xb4, "blue.png")
                                  + "</Sections></skin>");
    Skin skin;
    ASSERT_TRUE (skin.LoadFromFile ("frames.skin"));

    // Frames 0 and 1; the gap before 3 ends the list.
    OmbrixImage animation (nullptr, true);
    animation.setSize (4, 4);
    animation.ApplySkin (skin);
    EXPECT_EQ (animation.GetNumberOfFrames(), 2);
    animation.SetCurrentFrame (1);
    EXPECT_EQ (Render (animation).getPixelAt (2, 2).getARGB(), juce::Colours::green.getARGB());

    // A still image takes its one "image" section.
    OmbrixImage still (nullptr, false);
    still.setSize (4, 4);
    still.ApplySkin (skin);
    EXPECT_EQ (still.GetNumberOfFrames(), 1);
    EXPECT_EQ (Render (still).getPixelAt (2, 2).getARGB(), juce::Colours::blue.getARGB());

    // A wheel turned over the image does not reach what lies beneath it.
    WheelCounter beneath;
    beneath.addAndMakeVisible (still);
    EXPECT_EQ (beneath.TurnOver (still), 0);
    beneath.removeChildComponent (&still);
}

// A layout cell keeps its one child centred at the child's own size; with
// the fitting switch the child takes the cell's width less 4, at least the
// minimum width.
TEST (CellContainerTest, CentresTheContentAndFitsItsWidthOnRequest)
{
    struct { int contentW, contentH, cellW, cellH; bool fit; int minimum; juce::Rectangle<int> placed; } cases[] = {
        { 30, 20, 40, 36, false, 40, { 5, 8, 30, 20 } },
        { 30, 20, 100, 36, true, 40, { 2, 8, 96, 20 } },
        { 30, 20, 30, 36, true, 40, { -5, 8, 40, 20 } },
        { 30, 20, 30, 36, true, 10, { 2, 8, 26, 20 } },
        { 50, 40, 40, 36, false, 40, { -5, -2, 50, 40 } },
    };
    for (auto& c : cases)
    {
        auto* content = new juce::Component();
        content->setSize (c.contentW, c.contentH);
        CellContainer cell (content);
        EXPECT_EQ (cell.GetContent(), content);
        EXPECT_TRUE (content->isVisible());
        cell.SetMinimumWidth (c.minimum);
        cell.SetFitsWidth (c.fit);
        cell.setSize (c.cellW, c.cellH);
        EXPECT_EQ (content->getBounds(), c.placed) << c.cellW << " x " << c.cellH << (c.fit ? " fitted" : "");
    }

    CellContainer empty (nullptr);
    empty.SetFitsWidth (true);
    empty.setSize (40, 36);
    EXPECT_EQ (empty.GetContent(), nullptr);
}
