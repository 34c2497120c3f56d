/*
 * Checks label, scrollbar, shape and module-order behaviour on bare components built with a null
 * pointer, and value undo and the context menu on a control inside a TestRack, whose cabinet
 * supplies the undo manager and the module list. The steps within a test build on one another:
 * values, recorded calls and undo history carry over from one block to the next, so inserting or
 * moving a step changes the numbers expected after it.
 */
#include "runtime/controls/panel/OmbrixLabel.h"
#include "runtime/controls/panel/OmbrixScrollbar.h"
#include "runtime/controls/panel/OmbrixShapes.h"
#include "runtime/controls/base/OmbrixComponentUndo.h"
#include "ControlTestSupport.h"
#include <gtest/gtest.h>

TEST (RuntimeLabel, StartStateAndInteractivity)
{
    // JUCE components expect a message manager to exist, so it is created before the first of
    // them.
    juce::MessageManager::getInstance();
    OmbrixLabel label (nullptr);
    EXPECT_FALSE (label.SavesState());
    EXPECT_FALSE (label.IsInteractive());
    EXPECT_EQ (label.value, -1);
    EXPECT_EQ (label.dragSpanPixels, 200);
    EXPECT_EQ (label.fineDragSpanPixels, 1000);

    label.SetHasCustomTextHoverColor (true);
    EXPECT_TRUE (label.IsInteractive());
    // Both flags start false, so a true result must have come from the label.
    bool self = false, children = false;
    label.getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self);
    // The hover colour is taken away again, which leaves the double-click editing set on the next
    // line as the reason for SavesState to turn true.
    label.SetHasCustomTextHoverColor (false);
    label.setEditable (false, true);
    EXPECT_TRUE (label.SavesState());

    // It starts with its own (default) font, squeezed to any width.
    EXPECT_EQ (label.getFont(), juce::Font());
    EXPECT_EQ (label.getMinimumHorizontalScale(), 0.0f);

    // A range that leaves the value outside brings it in; only a number
    // editor shows it.
    OmbrixLabel plain (nullptr), number (nullptr);
    number.SetEnabled (true);
    // Both labels start at -1, outside 0 to 10, and are brought to the nearer end, 0. Only the one
    // with SetEnabled also writes the value as its text.
    for (auto* l : { &plain, &number })
        l->SetRange (0, 10);
    EXPECT_EQ (plain.value, 0);
    EXPECT_EQ (plain.getText(), "");
    EXPECT_EQ (number.value, 0);
    EXPECT_EQ (number.getText(), "0");

    // Ends given the wrong way round report even a value inside them.
    number.SetValueFromText ("5");
    // The text is put out of step with the value on purpose. The value stays 5 through the next
    // call, so reading "5" afterwards shows that SetRange wrote the text again without a change of
    // value.
    number.setText ("typed", juce::dontSendNotification);
    number.SetRange (10, 0);
    EXPECT_EQ (number.value, 5);
    EXPECT_EQ (number.getText(), "5");
}

TEST (RuntimeScrollbar, LookAndFeelColoursAndThumb)
{
    juce::MessageManager::getInstance();
    OmbrixScrollbar bar (nullptr, true);
    EXPECT_EQ (bar.GetSkinType(), "scrollbar");
    auto& look = bar.GetScrollbarLookAndFeel();
    EXPECT_EQ (look.getMinimumScrollbarThumbSize (bar), 8);
    EXPECT_EQ (look.thumbCornerSize, 4.0f);

    // Draws a vertical bar 100 pixels high whose thumb starts at 10 and is 40 long, so it covers
    // rows 10 to 49. Row 30 therefore samples the thumb and row 90 the background.
    auto draw = [&] (bool over, int thumbWidth)
    {
        juce::Image image (juce::Image::ARGB, 20, 100, true);
        juce::Graphics g (image);
        look.drawScrollbar (g, bar, 0, 0, thumbWidth, 100, true, 10, 40, over, false);
        return image;
    };
    auto plain = draw (false, 20);
    EXPECT_EQ (plain.getPixelAt (10, 30).getARGB(), 0xff7a7a7au);
    EXPECT_EQ (plain.getPixelAt (10, 90).getARGB(), 0xff141414u);
    auto hovered = draw (true, 20);
    EXPECT_EQ (hovered.getPixelAt (10, 30).getARGB(), 0xff949494u);

    // With the background transparent, alpha at row 30 could come only from the thumb.
    bar.setColour (juce::ScrollBar::backgroundColourId, juce::Colours::transparentBlack);
    auto noBackground = draw (false, 2);
    EXPECT_EQ (noBackground.getPixelAt (1, 90).getAlpha(), 0);
    EXPECT_EQ (noBackground.getPixelAt (1, 30).getAlpha(), 0);   // a 2-pixel thumb draws nothing
}

TEST (RuntimeShapes, AccessorsSettersAndCurveHandles)
{
    juce::MessageManager::getInstance();
    OmbrixEllipse ellipse (nullptr);
    ellipse.SetBorderSize (3);
    EXPECT_EQ (ellipse.GetBorderSize(), 3);
    OmbrixLine line (nullptr);
    line.SetArrowLength (12.0f);
    EXPECT_EQ (line.GetArrowLength(), 12.0f);
    EXPECT_EQ (line.GetMinimumMargin(), 1.0f);
    OmbrixRectangle rectangle (nullptr);
    rectangle.SetCornerSize (6);
    EXPECT_EQ (rectangle.GetCornerSize(), 6);

    OmbrixCurveControl curve (nullptr);
    curve.setSize (100, 60);
    // The handles are 8 by 8 and centred on their point. The middle of a 100 by 60 control is (50,
    // 30), and taking off half a handle gives (46, 26).
    EXPECT_EQ (curve.GetControlPoint1Bounds(), juce::Rectangle<int> (46, 26, 8, 8));
    EXPECT_EQ (curve.GetControlPoint2Bounds(), juce::Rectangle<int> (46, 26, 8, 8));
    // With the maximum at 10, a value of 5 lies halfway, so the first handle comes out at the same
    // place as before.
    curve.rangeMaximum = 10.0f;
    curve.control1X = curve.control1Y = 5.0f;
    EXPECT_EQ (curve.GetControlPoint1Bounds(), juce::Rectangle<int> (46, 26, 8, 8));
    curve.SetName ("env");
    // The key is built from the control's name, so a control with another name has other keys.
    EXPECT_EQ (curve.GetControlPoint2XKey(), "env.ctrl2.x");
    curve.SetEditable (false);
    bool self = true, children = true;
    curve.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
}

TEST (ControlValueUndo, FindsTheControlByModuleAndName)
{
    TestRack rack;
    auto* control = rack.AddControl ("knob");
    auto& undo = rack.cabinet.GetUndoManager();

    undo.beginNewTransaction ("Set knob");
    // The undo manager takes ownership of the step and performs it at once. Undo applies the first
    // value, 0.2, and redo the second, 0.8; the closing 1 marks the change as already made.
    undo.perform (new OmbrixComponentUndo (&rack.objects, *control, 0.2, 0.8, 1));
    EXPECT_TRUE (control->Calls().empty());   // already done: the first perform only clears the flag
    ASSERT_TRUE (undo.undo());
    ASSERT_EQ (control->Calls().size(), 1u);
    EXPECT_EQ (control->Calls()[0].value, 0.2);
    EXPECT_TRUE (control->Calls()[0].notify);
    ASSERT_TRUE (undo.redo());
    EXPECT_EQ (control->Calls().back().value, 0.8);

    // Renamed: the step finds nothing and still moves the history.
    control->SetName ("renamed");
    EXPECT_TRUE (undo.undo());
    // Still the two calls from the undo and redo above; the renamed control received none.
    EXPECT_EQ (control->Calls().size(), 2u);
    EXPECT_FALSE (undo.canUndo());
    control->SetName ("knob");

    // A step not yet done applies its value on the first perform.
    undo.beginNewTransaction ("Set knob");
    // The closing 0 marks the change as still to be made, so perform itself sends 0.4 as the third
    // recorded call.
    undo.perform (new OmbrixComponentUndo (&rack.objects, *control, 0.8, 0.4, 0));
    ASSERT_EQ (control->Calls().size(), 3u);
    EXPECT_EQ (control->Calls().back().value, 0.4);

    // With its module out of the rack the step finds nothing, and the
    // history still moves one step back.
    rack.cabinet.RemoveModuleFromList (rack.module.get());
    EXPECT_TRUE (undo.undo());
    EXPECT_EQ (control->Calls().size(), 3u);
    EXPECT_TRUE (undo.canRedo());
    rack.cabinet.AddModuleToList (rack.module.get());
}

TEST (ControlMenu, EntriesAndReturnToDefault)
{
    TestRack rack;
    auto* control = rack.AddControl ("knob");
    control->SetDisplayName ("Cutoff");
    // Differs from the later default of 0.5 by only 0.0005, which counts as being at the default
    // and keeps the entry disabled. The 0.502 set further down is 0.002 away and enables it.
    control->value = 0.5005;

    // Builds a fresh menu on each call, so the answer follows the control's current value. False
    // means that the entry is disabled or not there.
    auto enabledOf = [&] (int id)
    {
        auto menu = control->BuildContextMenu (false, true);
        juce::PopupMenu::MenuItemIterator items (menu);
        while (items.next())
            if (items.getItem().itemID == id)
                return items.getItem().isEnabled;
        return false;
    };
    EXPECT_FALSE (enabledOf (OmbrixComponent::menuReturnToDefault));   // no default value
    control->hasDefaultValue = true;
    control->defaultValue = 0.5;
    EXPECT_FALSE (enabledOf (OmbrixComponent::menuReturnToDefault));
    control->value = 0.502;
    EXPECT_TRUE (enabledOf (OmbrixComponent::menuReturnToDefault));
    EXPECT_EQ (control->BuildContextMenu (false, true).getNumItems(), 2);

    auto& undo = rack.cabinet.GetUndoManager();
    control->HandleContextMenuChoice (OmbrixComponent::menuReturnToDefault);
    EXPECT_EQ (control->value, 0.5);
    // The description uses the display name "Cutoff", not the control's name "knob".
    EXPECT_EQ (undo.getUndoDescription(), "Edit Cutoff");
    undo.undo();
    // Undo restores the value held just before the menu choice, not the first one.
    EXPECT_EQ (control->value, 0.502);
}

TEST (ModuleOrder, ComparesWhereModulesAreGoing)
{
    juce::MessageManager::getInstance();
    Module a (nullptr), b (nullptr);
    a.setBounds (100, 0, 50, 50);
    b.setBounds (100, 0, 50, 50);
    EXPECT_EQ (a.CompareX (b), 0);
    auto& animator = juce::Desktop::getInstance().getAnimator();
    // The animation takes ten seconds and is moved on by a timer, so b still stands at 100 when it
    // is compared. CompareX must then be using the destination: 100 against 300 gives -1, and 1
    // the other way round.
    animator.animateComponent (&b, { 300, 0, 50, 50 }, 1.0f, 10000, false, 1.0, 1.0);
    EXPECT_EQ (b.getX(), 100);
    EXPECT_EQ (a.CompareX (b), -1);
    EXPECT_EQ (b.CompareX (a), 1);
    // The desktop's animator is shared, so the animation is ended before b goes out of scope;
    // false leaves b where it is instead of jumping to 300.
    animator.cancelAnimation (&b, false);
}
