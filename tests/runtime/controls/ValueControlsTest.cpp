/*
 * Checks how knobs, sliders, switches, buttons and toggles turn values, sizes and skins into state
 * and pixels. The first tests cover the plain sums the controls share: drag distance, arcs, step
 * intervals and skew. The others build a control without a rack, set it up through its setters or
 * a small skin written to a temporary folder, and read its fields or paint it into an image and
 * sample a few pixels. Flat colours stand for the skin's pictures, so a sampled colour tells which
 * picture was drawn there. The message manager has to exist before the first component is made.
 */
#include "runtime/controls/panel/OmbrixKnob.h"
#include "runtime/controls/panel/OmbrixSlider.h"
#include "runtime/controls/panel/OmbrixSwitch.h"
#include "runtime/controls/panel/OmbrixToggle.h"
#include "runtime/rack/natives/ControlNativeProcedures.h"
#include "runtime/controls/base/ValueControlSupport.h"
#include "ControlTestSupport.h"
#include "SkinFixtures.h"
#include <gtest/gtest.h>
#include <cmath>

using namespace ValueControlSupport;
using ControlNatives::JustificationFromOrdinal;

// The distance is the scale divided by the sensitivity, cut to a whole number and then held
// between the two limits: 250 / 20 = 12.5 becomes 12 and is raised to 25, while 250 / 0.1 = 2500
// is lowered to 1000. Zero, negative and not-a-number sensitivities give the lowest distance
// instead of a division that makes no sense.
TEST (ValueControlSums, DragPixelsForMouseSensitivity)
{
    struct Case { double sensitivity, scale; int lowest, highest, expected; };
    const Case cases[] = {
        { 1.0, 250.0, 25, 1000, 250 },   // knob and slider
        { 0.1, 250.0, 25, 1000, 1000 },
        { 20.0, 250.0, 25, 1000, 25 },   // 12 raised
        { 0.0, 250.0, 25, 1000, 25 },
        { -2.0, 250.0, 25, 1000, 25 },
        { std::nan (""), 250.0, 25, 1000, 25 },
        { 1.0, 40.0, 5, 1000, 40 },      // switch
        { 0.01, 40.0, 5, 1000, 1000 },
        { 10.0, 40.0, 5, 1000, 5 },      // 4 raised
        { 3.0, 40.0, 5, 1000, 13 },      // truncated
    };
    for (auto& c : cases)
        EXPECT_EQ (DragPixelsForSensitivity (c.sensitivity, c.scale, c.lowest, c.highest), c.expected)
            << "sensitivity " << c.sensitivity << " scale " << c.scale;
}

TEST (ValueControlSums, RotaryArcsFromDegrees)
{
    // Kept in float like the arcs themselves, so the comparison is not upset by a conversion from
    // double.
    constexpr float degree = 6.2831855f / 360.0f;
    struct Case { float start, end, arcStart, arcEnd; };
    const Case cases[] = {
        { 225.0f, 135.0f, 225.0f, 495.0f },    // the end gains a turn
        { -135.0f, 135.0f, -135.0f, 135.0f },  // 270 degrees
        { 90.0f, 90.0f, 90.0f, 450.0f },       // equal ends: a full turn
        { 0.0f, 300.0f, 0.0f, 300.0f },
    };
    for (const auto& c : cases)
    {
        // An end that is not beyond the start gets 360 degrees added, so the arc always runs
        // forwards: 225 to 135 becomes 225 to 495. Equal ends therefore mean a whole turn, not an
        // empty arc.
        const auto arc = RotaryArcFromDegrees (c.start, c.end);
        EXPECT_FLOAT_EQ (arc.getStart(), c.arcStart * degree) << c.start << " " << c.end;
        EXPECT_FLOAT_EQ (arc.getEnd(), c.arcEnd * degree) << c.start << " " << c.end;
    }
}

TEST (ValueControlSums, IntervalsSkewsAndJustifications)
{
    // The steps count the positions, ends included, so five positions leave four gaps: 1.0 / 4 =
    // 0.25.
    EXPECT_EQ (IntervalFromSteps (0.0, 1.0, 5), 0.25);
    // One step would divide by zero; the interval is then the whole range, 10 - 2 = 8.
    EXPECT_EQ (IntervalFromSteps (2.0, 10.0, 1), 8.0);
    // No steps, or a negative number of them, gives 0, which stands for a continuous range.
    EXPECT_EQ (IntervalFromSteps (0.0, 10.0, 0), 0.0);
    EXPECT_EQ (IntervalFromSteps (0.0, 10.0, -4), 0.0);

    // The midpoint has to lie strictly inside the range. On an end or outside it there is no skew
    // that would put it in the middle, so the result is empty.
    EXPECT_FALSE (SkewForMidpoint (0.0, 1.0, 0.0).has_value());
    EXPECT_FALSE (SkewForMidpoint (0.0, 1.0, 1.0).has_value());
    EXPECT_FALSE (SkewForMidpoint (0.0, 1.0, 2.0).has_value());
    ASSERT_TRUE (SkewForMidpoint (0.0, 1.0, 0.25).has_value());
    // The skew is the power that brings the midpoint's proportion to one half: 0.25 to the power
    // of 0.5 is 0.5.
    EXPECT_NEAR (*SkewForMidpoint (0.0, 1.0, 0.25), 0.5, 1e-12);

    // The results are JUCE's justification flags added together: 36 is centred both ways (4 + 32),
    // 9 is top left (8 + 1) and 18 is bottom right (16 + 2). An ordinal outside the table, such as
    // 16 or -1, falls back to 1, which is left.
    EXPECT_EQ (JustificationFromOrdinal (7), 36);
    EXPECT_EQ (JustificationFromOrdinal (12), 9);
    EXPECT_EQ (JustificationFromOrdinal (15), 18);
    EXPECT_EQ (JustificationFromOrdinal (16), 1);
    EXPECT_EQ (JustificationFromOrdinal (-1), 1);
}

TEST (RuntimeSwitch, ClickStepsTurnAtTheEndsAndProportionsFallIntoBins)
{
    // Value and direction live on between clicks. The direction is needed because the value alone
    // does not say where to go next: from 1 of three states the switch moves to 2 on the way up
    // and to 0 on the way down.
    auto run = [] (int states, int clicks)
    {
        int value = 0, direction = 1;
        juce::String seen;
        for (int i = 0; i < clicks; ++i)
            seen << (value = OmbrixSwitch::NextState (value, states, direction));
        return seen;
    };
    // From 0 the clicks climb to 2, turn round, go down to 0 and turn again.
    EXPECT_EQ (run (3, 7), "1210121");
    EXPECT_EQ (run (2, 4), "1010");
    // With a single state there is nowhere to step to.
    EXPECT_EQ (run (1, 3), "000");

    // Three states share the proportion in equal thirds: 0.33 * 3 = 0.99 falls into state 0 and
    // 0.34 * 3 = 1.02 into state 1. A proportion of 1.0 would give 3 and is held at the last
    // state.
    EXPECT_EQ (OmbrixSwitch::ProportionToState (0.0, 0, 2), 0);
    EXPECT_EQ (OmbrixSwitch::ProportionToState (0.33, 0, 2), 0);
    EXPECT_EQ (OmbrixSwitch::ProportionToState (0.34, 0, 2), 1);
    EXPECT_EQ (OmbrixSwitch::ProportionToState (1.0, 0, 2), 2);
}

TEST (RuntimeSwitch, SkinStatesStopAtTheFirstGapAndResetAnOutOfRangeValue)
{
    juce::MessageManager::getInstance();
    SkinFixtures::Folder folder;
    folder.WritePng ("s.png", juce::Colours::red, 10, 20);
    // Writes a switch skin with one section per listed state. Its ID depends on the number of
    // states, so the two skins below share one; handed straight to ApplySkin, the second still
    // takes effect.
    auto write = [&] (const juce::String& file, std::initializer_list<int> states, const juce::String& direction)
    {
        juce::String sections;
        for (int i : states)
            sections << "<state" << i << "><normal ID=\"" << SkinFixtures::Id (0xc0 + i)
                     << "\" Type=\"image\" Data=\"s.png\"/></state" << i << ">";
        return folder.WriteText (file, "<skin ID=\"" + SkinFixtures::Id (0x5300 + (int) states.size())
                                       + "\" Name=\"S\" type=\"SWITCH\" direction=\"" + direction + "\"><Sections>"
                                       + sections + "</Sections></skin>");
    };

    OmbrixSwitch control (nullptr);
    // The wide range lets the starting value 2 stand until a skin with fewer states arrives.
    control.setRange (0.0, 1000000.0, 1.0);
    control.setValue (2.0, juce::dontSendNotification);

    Skin gap;
    ASSERT_TRUE (gap.LoadFromFile (write ("gap.skin", { 0, 1, 3 }, "Vertical").getFullPathName()));
    control.ApplySkin (gap);
    // States 0, 1 and 3 are present. Counting stops at the missing 2, so state 3 is never reached
    // and the range ends at 1.
    EXPECT_EQ (control.GetNumStates(), 2);
    EXPECT_EQ (control.getMaximum(), 1.0);
    // The old value 2 is beyond the new maximum. It goes back to 0 and is not clipped to 1.
    EXPECT_EQ (control.getValue(), 0.0);
    EXPECT_TRUE (control.hasDefaultValue);
    EXPECT_EQ (control.defaultValue, 0.0);
    // The direction is compared with its case: "Vertical" is not taken as vertical, while
    // "vertical" in the next skin is.
    EXPECT_FALSE (control.isVertical());

    Skin three;
    ASSERT_TRUE (three.LoadFromFile (write ("three.skin", { 0, 1, 2 }, "vertical").getFullPathName()));
    control.ApplySkin (three);
    EXPECT_EQ (control.GetNumStates(), 3);
    EXPECT_TRUE (control.isVertical());
    EXPECT_EQ (control.ProportionToValue (1.0), 2.0);

    // Values are whole states; a value from Java is truncated.
    control.SetValue (1.9, true, false);
    EXPECT_EQ (control.getValue(), 1.0);
    // State 1 of the range 0 to 2 is one half.
    EXPECT_EQ (control.GetNormalizedValue(), 0.5);
}

TEST (RuntimeKnob, StepsSnapToTheGridAndTheMidpointSetsTheSkew)
{
    juce::MessageManager::getInstance();
    OmbrixKnob knob (nullptr);
    // Eleven positions over 0 to 10 give an interval of 1.
    knob.SetKnobRange (0.0, 10.0, 5.0, false, 11);
    EXPECT_EQ (knob.getValue(), 5.0);
    // The range's default is the one the control menu returns to.
    EXPECT_TRUE (knob.hasDefaultValue);
    EXPECT_EQ (knob.defaultValue, 5.0);
    EXPECT_EQ (knob.Snap (3.4), 3.0);
    // A value outside the range is first brought back to its end.
    EXPECT_EQ (knob.Snap (12.0), 10.0);
    // 0.26 of the range is 2.6, which snaps to 3.
    EXPECT_EQ (knob.ProportionToValue (0.26), 3.0);

    // One step leaves only the two ends.
    knob.SetKnobRange (0.0, 10.0, 0.0, true, 1);
    EXPECT_TRUE (knob.panLike);
    // The interval is the whole range here, so the nearest grid point changes at 5: 4.9 goes down
    // to 0 and 5.1 up to 10.
    EXPECT_EQ (knob.Snap (4.9), 0.0);
    EXPECT_EQ (knob.Snap (5.1), 10.0);

    knob.SetKnobRange (0.0, 10.0, 0.0, false, 0);
    // No steps means no grid, so the value passes unchanged.
    EXPECT_EQ (knob.Snap (4.9), 4.9);
    // Both calls are ignored: 0 is an end of the range and 11 lies outside it. The skew stays at
    // 1.
    knob.SetMidpointValue (0.0);
    knob.SetMidpointValue (11.0);
    EXPECT_EQ (knob.getSkewFactor(), 1.0);
    knob.SetMidpointValue (2.5);
    // After the skew, 2.5 sits at the middle of the travel although it is a quarter of the range.
    EXPECT_NEAR (knob.valueToProportionOfLength (2.5), 0.5, 1e-9);

    // A value with the mouse held is dropped, not queued.
    knob.mouseIsDown = true;
    knob.SetValue (7.0, true, false);
    knob.mouseIsDown = false;
    EXPECT_EQ (knob.getValue(), 0.0);
}

// The layout is computed from the slider's size and settings without painting, so the rectangles
// can be compared exactly. The steps build on each other: sizes and blank pixels set early still
// hold further down.
TEST (RuntimeSlider, StoredRangeSnapsAndLayoutFollowsTheSettings)
{
    juce::MessageManager::getInstance();
    OmbrixSlider slider (nullptr, true);
    slider.setSize (20, 100);
    slider.SetSliderRange (0.0, 1.0, 0.5, IntervalFromSteps (0.0, 1.0, 5));
    EXPECT_EQ (slider.GetSkinType(), "vert-slider");
    // 0.3 / 0.25 = 1.2 rounds to one interval, and 0.4 / 0.25 = 1.6 to two. Values outside the
    // range end up on its limits.
    EXPECT_EQ (slider.SnapToInterval (0.3), 0.25);
    EXPECT_EQ (slider.SnapToInterval (0.4), 0.5);
    EXPECT_EQ (slider.SnapToInterval (-1.0), 0.0);
    EXPECT_EQ (slider.SnapToInterval (3.0), 1.0);
    slider.SetValue (0.3, true, false);
    EXPECT_EQ (slider.getValue(), 0.25);

    // Handle at the top at the maximum, at the bottom at the minimum.
    EXPECT_EQ (slider.ComputeLayout (1.0).handle, juce::Rectangle<int> (0, 0, 20, 20));
    EXPECT_EQ (slider.ComputeLayout (0.0).handle, juce::Rectangle<int> (0, 80, 20, 20));

    // Blank pixels shorten the track image, not the handle's travel.
    slider.SetRangeMinBlankPixels (10);
    slider.SetRangeMaxBlankPixels (-3);
    // A negative number of blank pixels is raised to 0.
    EXPECT_EQ (slider.maximumBlankPixels, 0);
    slider.SetRangeMaxBlankPixels (10);
    auto layout = slider.ComputeLayout (0.0);
    // 10 pixels are taken off each end, leaving 80 of the 100. The handle below still reaches the
    // very bottom.
    EXPECT_EQ (layout.image, juce::Rectangle<int> (0, 10, 20, 80));
    EXPECT_EQ (layout.handle.getBottom(), 100);
    // The minimum end is the bottom of a vertical slider, the left of a
    // horizontal one.
    slider.SetRangeMaxBlankPixels (0);
    EXPECT_EQ (slider.ComputeLayout (0.0).image, juce::Rectangle<int> (0, 0, 20, 90));
    OmbrixSlider across (nullptr, false);
    across.setSize (100, 20);
    across.SetRangeMinBlankPixels (10);
    EXPECT_EQ (across.ComputeLayout (0.0).image, juce::Rectangle<int> (10, 0, 90, 20));
    across.SetRangeMinBlankPixels (0);
    across.SetRangeMaxBlankPixels (10);
    EXPECT_EQ (across.ComputeLayout (0.0).image, juce::Rectangle<int> (0, 0, 90, 20));
    slider.SetRangeMaxBlankPixels (10);

    // Without a track image every track size is explicit.
    slider.SetTrackSize (20);
    EXPECT_TRUE (slider.explicitTrackThickness);
    slider.SetTrackSize (6);
    // The thinner track is centred across the slider: (20 - 6) / 2 = 7 pixels on either side. The
    // handle set next is centred the same way: (20 - 12) / 2 = 4.
    EXPECT_EQ (slider.ComputeLayout (0.5).track, juce::Rectangle<int> (7, 0, 6, 100));
    slider.SetSliderSize (12, 8);
    EXPECT_TRUE (slider.explicitHandleSize);
    EXPECT_EQ (slider.ComputeLayout (1.0).handle, juce::Rectangle<int> (4, 0, 12, 8));

    // A disabled slider ignores normalised values but not plain ones.
    slider.setEnabled (false);
    slider.SetNormalizedValue (1.0, true, false, true);
    // Still the 0.25 that 0.3 was snapped to earlier.
    EXPECT_EQ (slider.getValue(), 0.25);
    slider.SetValue (1.0, true, false);
    EXPECT_EQ (slider.getValue(), 1.0);
}

TEST (RuntimeButton, ValuesPressedLookColoursAndSweepRectangle)
{
    juce::MessageManager::getInstance();
    OmbrixButton button (nullptr);
    // The size a button has before anything sets one.
    EXPECT_EQ (button.getWidth(), 32);
    EXPECT_EQ (button.getHeight(), 16);
    button.SetValue (0.7, true, false);
    // A button is either up or down: values from 0.5 upwards count as 1, lower ones as 0. The
    // three values used here lie above, just below and exactly on that limit.
    EXPECT_EQ (button.GetValue(), 1.0);
    EXPECT_TRUE (button.pressed);
    // The same argument gives state 2 while the button is pressed and 1 while it is not, so being
    // pressed takes priority.
    EXPECT_EQ (button.GetDrawState (true), 2);
    button.SetValue (0.49, true, false);
    EXPECT_FALSE (button.pressed);
    EXPECT_EQ (button.GetDrawState (true), 1);
    button.SetValue (0.5, false, false);
    EXPECT_EQ (button.GetValue(), 1.0);
    button.SetValue (0.0, false, false);

    // The overlay text keeps to the overlay area once one is set.
    button.setSize (60, 30);
    button.ShowOverlay (true);
    button.SetOverlayText ("WWWW");
    button.SetOverlayTextFont ({}, 14.0f, true, false);
    button.SetOverlayArea ({ 40, 0, 20, 30 });
    // Starts out fully transparent, so a pixel with any alpha must have been painted by the
    // button.
    juce::Image text (juce::Image::ARGB, 60, 30, true);
    {
        juce::Graphics g (text);
        button.paintButton (g, false, false);
    }
    // Tells whether any pixel in the columns from fromX up to, but not including, toX was painted.
    auto inked = [&text] (int fromX, int toX)
    {
        for (int y = 0; y < 30; ++y)
            for (int x = fromX; x < toX; ++x)
                if (text.getPixelAt (x, y).getAlpha() != 0)
                    return true;
        return false;
    };
    // Stops two columns short of the area's edge at 40 and so makes no claim about the pixels
    // right beside it.
    EXPECT_FALSE (inked (0, 38));
    EXPECT_TRUE (inked (40, 60));

    // A colour with zero alpha counts as not set, whatever its other parts hold. State 1 therefore
    // falls back to entry 0, while state 2, with an alpha of 0x80, keeps its own colour.
    const juce::uint32 colours[4] { 0xff000000, 0x00ff0000, 0x8000ff00, 0 };
    EXPECT_EQ (OmbrixButton::StateColour (colours, 1), 0xff000000u);
    EXPECT_EQ (OmbrixButton::StateColour (colours, 2), 0x8000ff00u);

    button.SetOverlayArea ({ 10, 5, 0, 20 });
    // A width of 0 switches the area off again, even though one was set before. A height of 0 does
    // not, as the next call shows.
    EXPECT_FALSE (button.overlayAreaSet);
    button.SetOverlayArea ({ 10, 5, 20, 0 });
    EXPECT_TRUE (button.overlayAreaSet);
    // There are four state colours, 0 to 3. The indices -1 and 4 are ignored and must not write
    // outside the array.
    button.SetOverlayStateTextColor (0xff112233, -1);
    button.SetOverlayStateTextColor (0xff112233, 4);
    button.SetOverlayStateTextColor (0xff112233, 3);
    EXPECT_EQ (button.overlayTextColours[3], 0xff112233u);
    EXPECT_EQ (button.overlayTextColours[1], 0u);

    // The two corners may come in any order: x runs from 5 to 10 and y from 10 to 30, which gives
    // 5 by 20. Two equal points still give one pixel, so the rectangle is never empty.
    EXPECT_EQ (OmbrixButton::SweepRectangle ({ 10, 10 }, { 5, 30 }), juce::Rectangle<int> (5, 10, 5, 20));
    EXPECT_EQ (OmbrixButton::SweepRectangle ({ 10, 10 }, { 10, 10 }), juce::Rectangle<int> (10, 10, 1, 1));
}

TEST (RuntimeToggle, ValuesRadioRulesAndOnColours)
{
    juce::MessageManager::getInstance();
    juce::Component parent;
    // The second argument is the radio group, and 0 means none: the first toggle is independent,
    // the other two belong together.
    OmbrixToggle plain (nullptr, 0), first (nullptr, 3), second (nullptr, 3);
    // JUCE looks for the members of a radio group among the children of one parent, so the group
    // would not work without it. The parent does not own the toggles.
    for (auto* t : { &plain, &first, &second })
        parent.addAndMakeVisible (t);

    plain.SetValue (0.7, true, false);
    EXPECT_TRUE (plain.getToggleState());
    plain.SetNormalizedValue (0.3, true, false, false);
    // The normalised value uses the same limit as the plain one, so 0.3 is off.
    EXPECT_FALSE (plain.getToggleState());
    EXPECT_EQ (plain.GetValue(), 0.0);

    first.SetValue (1.0, true, false);
    second.SetValue (1.0, true, false);
    // Switching one member on switched the other off.
    EXPECT_FALSE (first.getToggleState());
    EXPECT_TRUE (second.getToggleState());
    second.SetValue (0.0, true, false);
    // A radio toggle cannot be switched off by a value, plain or normalised; it goes off when
    // another member goes on. Otherwise the group could end up with nothing chosen.
    EXPECT_TRUE (second.getToggleState());
    second.SetNormalizedValue (0.2, true, false, true);
    EXPECT_TRUE (second.getToggleState());

    second.SetDragMode (true);
    // Drag mode is refused for a member of a radio group and accepted for an independent toggle.
    EXPECT_FALSE (second.dragMode);
    plain.SetDragMode (true);
    EXPECT_TRUE (plain.dragMode);

    // With no colour set anywhere the result is opaque black.
    EXPECT_EQ (plain.OnStateColour (1), 0xff000000u);
    plain.toggledOverlayTextColours[0] = 0x00ffffff;
    plain.overlayTextColours[0] = 0xff0000ffu;
    // The toggled normal colour has zero alpha and so counts as unset; the search goes on to the
    // normal colour of the off state.
    EXPECT_EQ (plain.OnStateColour (2), 0xff0000ffu);
    plain.toggledOverlayTextColours[2] = 0xff00ff00u;
    EXPECT_EQ (plain.OnStateColour (2), 0xff00ff00u);
}

TEST (RuntimeSlider, FilledTrackShowsBetweenTheMaximumEndAndTheHandle)
{
    juce::MessageManager::getInstance();
    SkinFixtures::Folder folder;
    folder.WritePng ("track.png", juce::Colours::red, 20, 100);
    folder.WritePng ("filled.png", juce::Colours::lime, 20, 100);
    folder.WritePng ("handle.png", juce::Colours::blue, 20, 20);
    // Builds one skin section with a single normal picture.
    auto section = [] (const char* sectionName, int id, const char* file)
    {
        return juce::String ("<") + sectionName + "><normal ID=\"" + SkinFixtures::Id (id)
             + "\" Type=\"image\" Data=\"" + file + "\"/></" + sectionName + ">";
    };
    auto skinFile = folder.WriteText ("slider.skin", "<skin ID=\"" + SkinFixtures::Id (0x5400) + "\" Name=\"V\" type=\"VERT-SLIDER\"><Sections>"
                                      + section ("slider-track-back", 0xd1, "track.png")
                                      + section ("slider-track-filled", 0xd2, "filled.png")
                                      + section ("slider-handle", 0xd3, "handle.png") + "</Sections></skin>");
    Skin skin;
    ASSERT_TRUE (skin.LoadFromFile (skinFile.getFullPathName()));

    OmbrixSlider slider (nullptr, true);
    slider.setSize (20, 100);
    // The third number is the starting value, so the slider begins at its maximum; the interval 0
    // leaves it continuous.
    slider.SetSliderRange (0.0, 1.0, 1.0, 0.0);
    slider.ApplySkin (skin);
    // The handle's length in proportion to the travel direction: 20 of 100 pixels.
    EXPECT_FLOAT_EQ (slider.handleRatio, 0.2f);

    // Calls the drawing method directly. The position arguments are all 0 and stay the same for
    // every picture; what is drawn follows the slider's own value.
    auto render = [&slider]
    {
        juce::Image image (juce::Image::ARGB, 20, 100, true);
        juce::Graphics g (image);
        slider.drawLinearSlider (g, 0, 0, 20, 100, 0.0f, 0.0f, 0.0f, juce::Slider::LinearVertical, slider);
        return image;
    };
    auto isColour = [] (juce::Colour seen, juce::Colour wanted) { return seen.getARGB() == wanted.getARGB(); };

    // At the maximum the handle sits at the top, the plain track below it.
    auto atMaximum = render();
    EXPECT_TRUE (isColour (atMaximum.getPixelAt (10, 5), juce::Colours::blue));
    // Pixel 60 is below the handle, which covers 0 to 20, and nothing is filled at the maximum.
    EXPECT_TRUE (isColour (atMaximum.getPixelAt (10, 60), juce::Colours::red));

    // At the minimum the filled image covers the track above the handle.
    slider.setValue (0.0, juce::dontSendNotification);
    auto atMinimum = render();
    EXPECT_TRUE (isColour (atMinimum.getPixelAt (10, 95), juce::Colours::blue));
    // The handle now covers 80 to 100, so pixel 40 lies between the maximum end and the handle,
    // the part that the filled picture covers.
    EXPECT_TRUE (isColour (atMinimum.getPixelAt (10, 40), juce::Colours::lime));

    // A handle image of the given size keeps the handle size implicit.
    slider.SetSliderSize (20, 20);
    EXPECT_FALSE (slider.explicitHandleSize);
    slider.SetTrackSize (20);
    // 20 is also the width of the track picture, so the track goes on using the picture.
    EXPECT_FALSE (slider.explicitTrackThickness);
}

// A horizontal slider fills from its minimum (left) end up to the middle of
// the handle, and shows the handle's hover picture under the pointer.
TEST (RuntimeSlider, HorizontalFillEndsAtTheHandlesMiddleAndTheHandleHovers)
{
    juce::MessageManager::getInstance();
    SkinFixtures::Folder folder;
    folder.WritePng ("track.png", juce::Colours::red, 100, 20);
    folder.WritePng ("filled.png", juce::Colours::lime, 100, 20);
    folder.WritePng ("handle.png", juce::Colours::blue, 20, 20);
    folder.WritePng ("handle-hover.png", juce::Colours::yellow, 20, 20);
    auto state = [] (const char* stateName, int id, const char* file)
    {
        return juce::String ("<") + stateName + " ID=\"" + SkinFixtures::Id (id) + "\" Type=\"image\" Data=\"" + file + "\"/>";
    };
    auto skinFile = folder.WriteText ("across.skin", "<skin ID=\"" + SkinFixtures::Id (0x5410) + "\" Name=\"H\" type=\"HORIZ-SLIDER\"><Sections>"
                                      "<slider-track-back>" + state ("normal", 0xd5, "track.png") + "</slider-track-back>"
                                      "<slider-track-filled>" + state ("normal", 0xd6, "filled.png") + "</slider-track-filled>"
                                      "<slider-handle>" + state ("normal", 0xd7, "handle.png") + state ("hover", 0xd8, "handle-hover.png")
                                      + "</slider-handle></Sections></skin>");
    Skin skin;
    ASSERT_TRUE (skin.LoadFromFile (skinFile.getFullPathName()));

    OmbrixSlider slider (nullptr, false);
    slider.setSize (100, 20);
    slider.SetSliderRange (0.0, 1.0, 0.5, 0.0);
    slider.ApplySkin (skin);
    // The travel is 100 - 20 = 80 pixels, and half of it puts the handle at 40 to 60.
    EXPECT_EQ (slider.ComputeLayout (0.5).handle, juce::Rectangle<int> (40, 0, 20, 20));

    auto render = [&slider]
    {
        juce::Image image (juce::Image::ARGB, 100, 20, true);
        juce::Graphics g (image);
        slider.drawLinearSlider (g, 0, 0, 100, 20, 0.0f, 0.0f, 0.0f, juce::Slider::LinearHorizontal, slider);
        return image;
    };
    auto picture = render();
    // The three samples lie left of the handle, right of it and on it: filled, plain and handle
    // picture.
    EXPECT_EQ (picture.getPixelAt (20, 10).getARGB(), juce::Colours::lime.getARGB());
    EXPECT_EQ (picture.getPixelAt (80, 10).getARGB(), juce::Colours::red.getARGB());
    EXPECT_EQ (picture.getPixelAt (45, 10).getARGB(), juce::Colours::blue.getARGB());

    // Without its handle the split shows: filled to the handle's middle.
    slider.handleImages.Clear();
    picture = render();
    EXPECT_EQ (picture.getPixelAt (45, 10).getARGB(), juce::Colours::lime.getARGB());
    EXPECT_EQ (picture.getPixelAt (55, 10).getARGB(), juce::Colours::red.getARGB());

    // Brings back the handle pictures cleared above, which the hover check needs.
    slider.ApplySkin (skin);
    slider.hovering = true;
    EXPECT_EQ (render().getPixelAt (50, 10).getARGB(), juce::Colours::yellow.getARGB());
}

// Samples the ring at five points and writes each as a letter, so that one short string shows
// which part of the arc is lit.
TEST (RuntimeKnob, RingLightsTheArcFromItsStartOrFromTheMiddle)
{
    juce::MessageManager::getInstance();
    SkinFixtures::Folder folder;
    folder.WritePng ("off.png", juce::Colours::red, 40, 40);
    folder.WritePng ("on.png", juce::Colours::lime, 40, 40);
    auto ringFile = folder.WriteText ("ring.skin", "<skin ID=\"" + SkinFixtures::Id (0x5500) + "\" Name=\"R\" type=\"DIAL-RING\" dialSize=\"0\" panlike=\"0\"><Sections>"
                                      "<dialOff><normal ID=\"" + SkinFixtures::Id (0xe1) + "\" Type=\"image\" Data=\"off.png\"/></dialOff>"
                                      "<dialOn><normal ID=\"" + SkinFixtures::Id (0xe2) + "\" Type=\"image\" Data=\"on.png\"/></dialOn>"
                                      "</Sections></skin>");
    // The ring comes from the store as a skin resource, its images with it.
    Skin fromFile;
    ASSERT_TRUE (fromFile.LoadFromFile (ringFile.getFullPathName()));
    juce::MemoryOutputStream bytes;
    fromFile.GetTree().writeToStream (bytes);
    // Stored under an ID of its own, different from the one inside the skin. The ring is looked up
    // by this resource ID.
    const juce::Uuid ringId (SkinFixtures::Id (0x5501));
    // The returned reference is held to the end of the test, so that the store keeps the resource
    // while the knob uses it.
    auto stored = ResourceManager::GetInstance()->AddResource (ringId, ResourceKindSkin, bytes.getMemoryBlock());

    OmbrixKnob knob (nullptr);
    knob.setSize (40, 40);
    knob.SetKnobRange (0.0, 10.0, 0.0, true, 0);
    knob.SetDialRingSkin (ringId);
    ASSERT_TRUE (knob.ringOff.HasNormal() && knob.ringOn.HasNormal());
    // The ring skin's own flag wins over the range's.
    EXPECT_FALSE (knob.panLike);

    // Paints the knob at its current value and gives one letter per point: L for lit, o for unlit
    // and a dot for any other colour, so a missing picture would show up as well.
    auto pixels = [&knob]
    {
        juce::Image image (juce::Image::ARGB, 40, 40, true);
        juce::Graphics g (image);
        const auto rotary = knob.getRotaryParameters();
        knob.drawRotarySlider (g, 0, 0, 40, 40, (float) knob.valueToProportionOfLength (knob.getValue()),
                               rotary.startAngleRadians, rotary.endAngleRadians, knob);
        auto name = [] (juce::Colour c) { return c == juce::Colours::red ? 'o' : (c == juce::Colours::lime ? 'L' : '.'); };
        // Round the ring clockwise from the upper right: 45°, 135°, 180°, 225°, 315°.
        juce::String seen;
        for (auto p : { juce::Point<int> (33, 7), { 33, 33 }, { 20, 37 }, { 7, 33 }, { 7, 7 } })
            seen << name (image.getPixelAt (p.x, p.y));
        return seen;
    };

    // The travel runs from 216° round the top to 144°; the gap is below.
    EXPECT_EQ (pixels(), "ooooo");          // at the minimum nothing is lit
    knob.setValue (10.0, juce::dontSendNotification);
    // Counted on past the top, the travel ends at 360 + 144 = 504 degrees. The points at 225, 315,
    // 405 and 495 degrees lie within it; the one at 180 is in the gap.
    EXPECT_EQ (pixels(), "LLoLL");          // the whole travel lit, the gap not
    knob.setValue (5.0, juce::dontSendNotification);
    // Half of the 288 degrees of travel ends at 216 + 144 = 360, the top. The points at 225 and
    // 315 are passed, those at 405 and 495 are not.
    EXPECT_EQ (pixels(), "oooLL");          // from the start up to the top

    knob.panLike = true;
    EXPECT_EQ (pixels(), "ooooo");          // pan-like at the middle: nothing lit
    knob.setValue (10.0, juce::dontSendNotification);
    // Pan-like lighting begins at 360 degrees, the middle, and so leaves the left side dark at the
    // maximum.
    EXPECT_EQ (pixels(), "LLooo");          // from the middle to the end

    // The ring can show a value of its own.
    knob.knobAdjustsRing = false;
    knob.panLike = false;
    knob.SetRingValue (5.0);
    // The knob still stands at 10, which would light the whole travel; the picture follows the
    // ring's own 5.
    EXPECT_EQ (pixels(), "oooLL");

    knob.SetDialRingSkin (juce::Uuid (SkinFixtures::Id (0x9999)));
    // An ID that gives no skin removes the ring's pictures instead of leaving the old ring on
    // screen.
    EXPECT_FALSE (knob.ringOff.HasNormal());
    stored = nullptr;
}

// The top picture turns with the value over the back one; a disabled knob
// is shaded inside its circle only.
TEST (RuntimeKnob, TheTopTurnsWithTheValueAndADisabledKnobIsShadedRound)
{
    juce::MessageManager::getInstance();
    SkinFixtures::Folder folder;
    folder.WritePng ("back.png", juce::Colours::red, 40, 40);
    // The top picture is blue in its upper half and transparent below, so its angle can be read
    // from where the blue lies and the red back shows through elsewhere.
    juce::Image topHalf (juce::Image::ARGB, 40, 40, true);
    juce::Graphics (topHalf).fillAll (juce::Colours::transparentBlack);
    {
        // The drawing context ends with this block, before the image is encoded below.
        juce::Graphics g (topHalf);
        g.setColour (juce::Colours::blue);
        g.fillRect (0, 0, 40, 20);
    }
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (topHalf, png);
    folder.folder.getChildFile ("top.png").replaceWithData (png.getData(), png.getDataSize());
    auto skinFile = folder.WriteText ("turn.skin", "<skin ID=\"" + SkinFixtures::Id (0x5600) + "\" Name=\"T\" type=\"KNOB\"><Sections>"
                                      "<knobBack><normal ID=\"" + SkinFixtures::Id (0xf1) + "\" Type=\"image\" Data=\"back.png\"/></knobBack>"
                                      "<knobTop><normal ID=\"" + SkinFixtures::Id (0xf2) + "\" Type=\"image\" Data=\"top.png\"/></knobTop>"
                                      "</Sections></skin>");
    Skin skin;
    ASSERT_TRUE (skin.LoadFromFile (skinFile.getFullPathName()));

    OmbrixKnob knob (nullptr);
    knob.setSize (40, 40);
    knob.SetKnobRange (0.0, 10.0, 0.0, false, 0);
    // Half a turn over the whole range, so the angle is easy to tell: 0 points up, 5 is 90 degrees
    // and 10 is 180.
    knob.setRotaryParameters (0.0f, juce::MathConstants<float>::pi, true);
    knob.ApplySkin (skin);
    // The scale compares the knob with its 40 pixel pictures: 40 / 40 = 1, and 80 / 40 = 2 after
    // the resize.
    EXPECT_FLOAT_EQ (knob.GetSkinScale(), 1.0f);
    knob.setSize (80, 80);
    EXPECT_FLOAT_EQ (knob.GetSkinScale(), 2.0f);
    // Back to the size of the images that render paints into.
    knob.setSize (40, 40);

    auto render = [&knob]
    {
        juce::Image image (juce::Image::ARGB, 40, 40, true);
        juce::Graphics g (image);
        const auto rotary = knob.getRotaryParameters();
        knob.drawRotarySlider (g, 0, 0, 40, 40, (float) knob.valueToProportionOfLength (knob.getValue()),
                               rotary.startAngleRadians, rotary.endAngleRadians, knob);
        return image;
    };
    auto atStart = render();
    EXPECT_EQ (atStart.getPixelAt (20, 5).getARGB(), juce::Colours::blue.getARGB());
    // Row 20 is the first row of the transparent half, so the back shows.
    EXPECT_EQ (atStart.getPixelAt (35, 20).getARGB(), juce::Colours::red.getARGB());

    knob.setValue (5.0, juce::dontSendNotification);   // a quarter turn clockwise
    auto turned = render();
    // The quarter turn moved the blue half from the top to the right, and the left side now shows
    // the back.
    EXPECT_EQ (turned.getPixelAt (35, 20).getARGB(), juce::Colours::blue.getARGB());
    EXPECT_EQ (turned.getPixelAt (5, 10).getARGB(), juce::Colours::red.getARGB());

    knob.setEnabled (false);
    auto disabled = render();
    // The corner is outside the circle of radius 20 and keeps its full red. The point (8, 30) is
    // about 16 pixels from the centre, inside the circle and on the red side, so shading has to
    // lower its red.
    EXPECT_EQ (disabled.getPixelAt (1, 1).getARGB(), juce::Colours::red.getARGB()) << "outside the circle";
    EXPECT_LT (disabled.getPixelAt (8, 30).getRed(), 0xf0) << "shaded inside it";
}

// A size equal to what the skin's pictures give goes back to the pictures; a
// handle with only small pictures has no normal size to compare with.
TEST (RuntimeSlider, SizesThatMatchTheSkinSwitchTheExplicitSizesOff)
{
    juce::MessageManager::getInstance();
    const auto track = SkinFixtures::FlatPng (juce::Colour (0xff303030), 20, 100);
    const auto handle = SkinFixtures::FlatPng (juce::Colour (0xffc0c0c0), 20, 10);

    OmbrixSlider slider (nullptr, true);
    slider.setSize (20, 100);
    // The pictures are set directly and not through ApplySkin, so resized has to be called by hand
    // to work out the handle's ratio again: 10 / 100 = 0.1.
    ASSERT_TRUE (slider.trackImages.SetBitmapEntry (track.getData(), (int) track.getSize(), 0, true, 1.0f, juce::Uuid::null()));
    ASSERT_TRUE (slider.handleImages.SetBitmapEntry (handle.getData(), (int) handle.getSize(), 0, true, 1.0f, juce::Uuid::null()));
    slider.resized();
    EXPECT_FLOAT_EQ (slider.handleRatio, 0.1f);

    slider.SetTrackSize (6);
    EXPECT_TRUE (slider.explicitTrackThickness);
    slider.SetTrackSize (20);            // the slider's own width
    EXPECT_FALSE (slider.explicitTrackThickness);

    slider.SetSliderSize (12, 8);
    EXPECT_TRUE (slider.explicitHandleSize);
    slider.SetSliderSize (20, 10);       // the handle picture's size
    EXPECT_FALSE (slider.explicitHandleSize);
    // The handle again has the picture's height of 10, and at the maximum it sits at the top.
    EXPECT_EQ (slider.ComputeLayout (1.0).handle, juce::Rectangle<int> (0, 0, 20, 10));

    // Its normal size is still that of a picture it no longer has.
    OmbrixSlider small (nullptr, false);
    small.setSize (100, 20);
    ASSERT_TRUE (small.handleImages.SetBitmapEntry (handle.getData(), (int) handle.getSize(), 0, true, 1.0f, juce::Uuid::null()));
    // Clearing drops the picture but keeps the normal bounds. They still equal the size set below,
    // so comparing bounds alone would wrongly find a match; the slider also has to hold a normal
    // picture.
    small.handleImages.Clear();
    ASSERT_TRUE (small.handleImages.SetBitmapEntry (handle.getData(), (int) handle.getSize(), 0, false, 1.0f, juce::Uuid::null()));
    ASSERT_EQ (small.handleImages.GetNormalBounds(), juce::Rectangle<int> (0, 0, 20, 10));
    small.SetSliderSize (20, 10);
    EXPECT_TRUE (small.explicitHandleSize);
    EXPECT_EQ (small.GetSkinType(), "horiz-slider");
}

// A state without an overlay picture of its own shows the normal one.
TEST (RuntimeButton, OverlayPicturesFallBackToTheNormalOne)
{
    juce::MessageManager::getInstance();
    SkinFixtures::Folder folder;   // gives the store back at the end
    auto* store = ResourceManager::GetInstance();
    const juce::Uuid normal (SkinFixtures::Id (0x7101)), pushed (SkinFixtures::Id (0x7102));
    // The test holds its own reference to each picture, which the use count at the end has to
    // allow for.
    auto normalPicture = store->AddResource (normal, ResourceKindImageFile, SkinFixtures::FlatPng (juce::Colours::yellow, 12, 8));
    auto pushedPicture = store->AddResource (pushed, ResourceKindImageFile, SkinFixtures::FlatPng (juce::Colours::cyan, 12, 8));

    OmbrixButton button (nullptr);
    button.setSize (32, 16);
    button.ShowOverlay (true);
    button.SetImageOverlay (normal);
    // Returns the middle pixel, which shows the overlay picture, and the alpha near the corner,
    // which shows how far it reaches. A 12 by 8 picture centred in 32 by 16 covers 10 to 22 across
    // and 4 to 12 down, so (2, 2) stays empty.
    auto centre = [&button]
    {
        juce::Image image (juce::Image::ARGB, 32, 16, true);
        juce::Graphics g (image);
        button.paintButton (g, false, false);
        return std::make_pair (image.getPixelAt (16, 8), image.getPixelAt (2, 2).getAlpha());
    };

    button.SetValue (1.0, true, false);   // pushed
    EXPECT_EQ (centre().first, juce::Colours::yellow);
    EXPECT_EQ (centre().second, 0);       // 12 x 8, centred
    // Index 2 is the pushed state, the draw state that a pressed button reports.
    button.SetButtonStateImageOverlay (pushed, 2);
    EXPECT_EQ (centre().first, juce::Colours::cyan);
    button.SetValue (0.0, true, false);
    EXPECT_EQ (centre().first, juce::Colours::yellow);

    // Clearing the pushed overlay gives its store reference back.
    button.SetButtonStateImageOverlay (juce::Uuid::null(), 2);
    button.SetValue (1.0, true, false);
    EXPECT_EQ (centre().first, juce::Colours::yellow);
    // The one use left is the reference the test holds itself.
    EXPECT_EQ (store->GetUseCount (pushed), 1);
}

// While on, a state without a toggled overlay picture takes the toggled
// normal one, and without that the off state's normal one; the on state is
// saved as a boolean named after the control and restored without a click.
TEST (RuntimeToggle, OnOverlaysFallBackAndTheStateIsABoolean)
{
    juce::MessageManager::getInstance();
    SkinFixtures::Folder folder;
    auto* store = ResourceManager::GetInstance();
    const juce::Uuid off (SkinFixtures::Id (0x7201)), on (SkinFixtures::Id (0x7202));
    auto offPicture = store->AddResource (off, ResourceKindImageFile, SkinFixtures::FlatPng (juce::Colours::yellow, 12, 8));
    auto onPicture = store->AddResource (on, ResourceKindImageFile, SkinFixtures::FlatPng (juce::Colours::cyan, 12, 8));

    OmbrixToggle toggle (nullptr, 0);
    toggle.setSize (32, 16);
    toggle.SetImageOverlay (off);
    toggle.ShowOverlay (true);
    toggle.SetValue (1.0, true, false);
    // Takes the pressed look as an argument for the painting; the toggle's own on or off state
    // stays as set.
    auto centre = [&toggle] (bool down)
    {
        juce::Image image (juce::Image::ARGB, 32, 16, true);
        juce::Graphics g (image);
        toggle.paintButton (g, false, down);
        return image.getPixelAt (16, 8);
    };
    EXPECT_EQ (centre (true), juce::Colours::yellow);   // no toggled overlay: the off one
    // Index 0 is the normal picture of the on state, the one its other states fall back to.
    toggle.SetToggledStateImageOverlay (on, 0);
    EXPECT_EQ (centre (true), juce::Colours::cyan);     // pushed falls back to the toggled normal one
    EXPECT_EQ (centre (false), juce::Colours::cyan);
    toggle.SetValue (0.0, true, false);
    EXPECT_EQ (centre (false), juce::Colours::yellow);

    // A toggled overlay picture switches the overlay on.
    OmbrixToggle fresh (nullptr, 0);
    fresh.SetToggledStateImageOverlay (on, 1);
    // ShowOverlay was never called on this toggle.
    EXPECT_TRUE (fresh.overlayShown);

    toggle.SetName ("power");
    toggle.SetValue (1.0, true, false);
    juce::ValueTree state ("state");
    toggle.SaveState (state);
    // The control's name is the property's key, so the name has to be set before saving, and the
    // restoring toggle needs the same one.
    ASSERT_TRUE (state.hasProperty ("power"));
    EXPECT_TRUE (state["power"].isBool());
    EXPECT_TRUE ((bool) state["power"]);

    OmbrixToggle restored (nullptr, 0);
    restored.SetName ("power");
    restored.RestoreState (state);
    EXPECT_TRUE (restored.getToggleState());
    juce::ValueTree unnamed ("state");
    restored.RestoreState (unnamed);   // nothing named after it: unchanged
    EXPECT_TRUE (restored.getToggleState());

    // The skin's "buttonDown" pictures show while the toggle is on, its
    // "button" ones while it is off.
    folder.WritePng ("up.png", juce::Colours::red, 32, 16);
    folder.WritePng ("down.png", juce::Colours::lime, 32, 16);
    folder.WriteText ("toggle.skin", "<skin ID=\"" + SkinFixtures::Id (0x7210) + "\" Name=\"T\" type=\"TOGGLE\"><Sections>"
                                     "<button><normal ID=\"" + SkinFixtures::Id (0x7211) + "\" Type=\"image\" Data=\"up.png\"/></button>"
                                     "<buttonDown><normal ID=\"" + SkinFixtures::Id (0x7212) + "\" Type=\"image\" Data=\"down.png\"/></buttonDown>"
                                     "</Sections></skin>");
    Skin faces;
    ASSERT_TRUE (faces.LoadFromFile ("toggle.skin"));
    OmbrixToggle skinned (nullptr, 0);
    skinned.setSize (32, 16);
    skinned.ApplySkin (faces);
    // Samples near the corner, where the face of the button shows.
    auto face = [&skinned]
    {
        juce::Image image (juce::Image::ARGB, 32, 16, true);
        juce::Graphics g (image);
        skinned.paintButton (g, false, false);
        return image.getPixelAt (4, 4);
    };
    EXPECT_EQ (face(), juce::Colours::red);
    skinned.SetValue (1.0, true, false);
    EXPECT_EQ (face(), juce::Colours::lime);

    // An on state without a text colour of its own takes the toggled
    // normal colour before the off one.
    skinned.toggledOverlayTextColours[0] = 0xffff0000u;
    skinned.overlayTextColours[0] = 0xff0000ffu;
    // State 1 has no toggled colour of its own. The toggled normal one, red, comes next in line,
    // ahead of the blue of the off state.
    EXPECT_EQ (skinned.OnStateColour (1), 0xffff0000u);
}

// A release steps the switch only when no drag came since the press, however
// short the drag was.
TEST (RuntimeSwitch, AnyDragSinceThePressKeepsTheReleaseFromStepping)
{
    juce::MessageManager::getInstance();
    SkinFixtures::Folder folder;
    folder.WritePng ("s.png", juce::Colours::red, 10, 20);
    juce::String sections;
    for (int i = 0; i < 3; ++i)
        sections << "<state" << i << "><normal ID=\"" << SkinFixtures::Id (0xd0 + i)
                 << "\" Type=\"image\" Data=\"s.png\"/></state" << i << ">";
    folder.WriteText ("three.skin", "<skin ID=\"" + SkinFixtures::Id (0x5400) + "\" Name=\"S\" type=\"SWITCH\"><Sections>"
                                    + sections + "</Sections></skin>");
    Skin three;
    ASSERT_TRUE (three.LoadFromFile ("three.skin"));

    OmbrixSwitch control (nullptr);
    control.setSize (10, 20);
    control.ApplySkin (three);
    ASSERT_EQ (control.GetNumStates(), 3);

    // Builds a mouse event by hand. The press position is passed separately from the current one,
    // so that a drag can be told from a click; a release carries no buttons.
    auto event = [&control] (juce::Point<float> at, juce::Point<float> downAt, juce::ModifierKeys mods)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &control, &control, now, downAt, now, 1, false);
    };
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const juce::Point<float> down (5.0f, 10.0f), moved (6.0f, 10.0f);

    // No drag comes between press and release, so this is a click and steps from 0 to 1.
    control.mouseDown (event (down, down, left));
    control.mouseUp (event (down, down, {}));
    EXPECT_EQ (control.getValue(), 1.0);        // a click steps

    control.mouseDown (event (down, down, left));
    // The pointer moves from 5 to 6. Without this call the release would step the switch on to 2.
    control.mouseDrag (event (moved, down, left));
    control.mouseUp (event (moved, down, {}));
    EXPECT_EQ (control.getValue(), 1.0);        // one pixel of drag: no step
}

// A state section that shows no picture is left out and the later ones
// close up; under the pointer the state's hover picture shows.
TEST (RuntimeSwitch, AnEmptyStateSectionIsSkippedAndTheStateHovers)
{
    juce::MessageManager::getInstance();
    SkinFixtures::Folder folder;
    folder.WritePng ("first.png", juce::Colours::red, 10, 20);
    folder.WritePng ("first-hover.png", juce::Colours::yellow, 10, 20);
    folder.WritePng ("last.png", juce::Colours::lime, 10, 20);
    // Builds one picture entry, so that a section can hold both a normal and a hover picture.
    auto image = [] (const char* state, int id, const char* file)
    {
        return juce::String ("<") + state + " ID=\"" + SkinFixtures::Id (id) + "\" Type=\"image\" Data=\"" + file + "\"/>";
    };
    folder.WriteText ("gap.skin", "<skin ID=\"" + SkinFixtures::Id (0x5420) + "\" Name=\"G\" type=\"SWITCH\"><Sections>"
                                  "<state0>" + image ("normal", 0xd8, "first.png") + image ("hover", 0xd9, "first-hover.png") + "</state0>"
                                  "<state1/>"
                                  "<state2>" + image ("normal", 0xda, "last.png") + "</state2>"
                                  "</Sections></skin>");
    Skin gap;
    ASSERT_TRUE (gap.LoadFromFile ("gap.skin"));

    OmbrixSwitch control (nullptr);
    control.setSize (10, 20);
    control.ApplySkin (gap);
    // The empty section is present in the skin and is passed over, unlike a missing section, which
    // ends the count. Two states are left.
    EXPECT_EQ (control.GetNumStates(), 2);

    auto shown = [&control]
    {
        juce::Image picture (juce::Image::ARGB, 10, 20, true);
        juce::Graphics g (picture);
        control.drawLinearSlider (g, 0, 0, 10, 20, 0.0f, 0.0f, 0.0f, juce::Slider::LinearVertical, control);
        return picture.getPixelAt (5, 10);
    };
    EXPECT_EQ (shown(), juce::Colours::red);
    // Set by hand in place of a real pointer; the painting reads the flag to choose between the
    // normal and the hover picture.
    control.hovering = true;
    EXPECT_EQ (shown(), juce::Colours::yellow);
    control.hovering = false;
    control.setValue (1.0, juce::dontSendNotification);
    // Value 1 shows the picture of the section named state2, since the sections are numbered again
    // after the empty one is dropped.
    EXPECT_EQ (shown(), juce::Colours::lime);
}
