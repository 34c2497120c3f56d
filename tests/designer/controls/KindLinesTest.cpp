/*
 * Checks the source text that knobs, sliders and scroll bars generate for themselves: the
 * constructor line and the set-up calls after it. Three table tests pair property values with the
 * exact lines expected, and the remaining tests change properties on live controls, call
 * UpdateBaseCode again and read the source back. All of them work through the fixture's code,
 * editor and services, where a set-up line is found again by its control and a tag such as
 * "scrollbar.range". The expected texts are compared literally, so order, spacing and number
 * format all count.
 */
#include "KindsTestFixture.h"

using namespace KindTests;

namespace
{
    using KindLinesTest = KindsTest;
}

// Each row holds a title, the properties to set, the expected constructor line and the expected
// set-up lines in order. A property left out of a row keeps the new knob's value, which is why 215
// and 145 appear wherever no angle is typed.
TEST_F (KindLinesTest, GoldenLinesOfTheKnob)
{
    // SetRingSkin is written with the skin's name, not its id, so the id needs a name here. The
    // row whose id ends in 42 has no entry and expects no ring line.
    services.skinNames["ad9307a8d6cc76183716ed7129dc3b4d"] = "Orange Ring";
    // Limits that had to be worked out are printed with two decimals, while usable typed text
    // stays as it is: "abc" and "5" give 5.00, 5, 5.00. Limits 5 and 1 are swapped, and since the
    // default 0.5 lies outside 1 to 5 it becomes the middle, (1 + 5) / 2 = 3.00. Angles keep six
    // significant digits, so 300.123456 becomes 300.123. Range type 1 writes only the midpoint
    // even with skewFromCenter set; types 2 and 3 write the skew, with the typed ".5" unchanged.
    std::vector<TLinesCase> cases = {
        { "new knob", TValues {},
          "k = new OmbrixKnob( \"k\", \"k\", this, 0.0, 1.0, 0.5 );",
          { "k.SetRange( 0.0, 1.0, 0.5, false, 0 );", "k.SetKnobParams( 215, 145 );",
            "k.DisplayValueInPercent( false );", "k.SetKnobAdjustsRing( true );" } },
        { "minimum no number, maximum 5", TValues { { &ControlKeys::minValueString, "abc" }, { &ControlKeys::maxValueString, "5" } },
          "k = new OmbrixKnob( \"k\", \"k\", this, 5.00, 5, 5.00 );",
          { "k.SetRange( 5.00, 5, 5.00, false, 0 );", "k.SetKnobParams( 215, 145 );",
            "k.DisplayValueInPercent( false );", "k.SetKnobAdjustsRing( true );" } },
        { "minimum 5, maximum 1", TValues { { &ControlKeys::minValueString, "5" }, { &ControlKeys::maxValueString, "1" } },
          "k = new OmbrixKnob( \"k\", \"k\", this, 1.00, 5.00, 3.00 );",
          { "k.SetRange( 1.00, 5.00, 3.00, false, 0 );", "k.SetKnobParams( 215, 145 );",
            "k.DisplayValueInPercent( false );", "k.SetKnobAdjustsRing( true );" } },
        { "angles, steps, units, percent, ring flags",
          TValues { { &KK::startAngle, "12.5" }, { &KK::endAngle, "300.123456" }, { &KK::numDiscreteSteps, "3" },
                 { &ControlKeys::tooltipUnits, "  dB " }, { &KK::displayPct, true }, { &KK::ringLevelAtCenter, true },
                 { &KK::knobControlsRingValue, false } },
          "k = new OmbrixKnob( \"k\", \"k\", this, 0.0, 1.0, 0.5 );",
          { "k.SetRange( 0.0, 1.0, 0.5, true, 3 );", "k.SetKnobParams( 12.5, 300.123 );", "k.SetUnits( \"dB\" );",
            "k.DisplayValueInPercent( true );", "k.SetKnobAdjustsRing( false );" } },
        { "a step count typed with a leading zero is written as a decimal, not Java's octal",
          TValues { { &KK::numDiscreteSteps, "010" } },
          "k = new OmbrixKnob( \"k\", \"k\", this, 0.0, 1.0, 0.5 );",
          { "k.SetRange( 0.0, 1.0, 0.5, false, 10 );", "k.SetKnobParams( 215, 145 );",
            "k.DisplayValueInPercent( false );", "k.SetKnobAdjustsRing( true );" } },
        { "units of blanks only", TValues { { &ControlKeys::tooltipUnits, "   " } },
          "k = new OmbrixKnob( \"k\", \"k\", this, 0.0, 1.0, 0.5 );",
          { "k.SetRange( 0.0, 1.0, 0.5, false, 0 );", "k.SetKnobParams( 215, 145 );",
            "k.DisplayValueInPercent( false );", "k.SetKnobAdjustsRing( true );" } },
        { "a known ring comes first", TValues { { &KK::hasKnobRing, true }, { &KK::knobRingUUID, "ad9307a8d6cc76183716ed7129dc3b4d" } },
          "k = new OmbrixKnob( \"k\", \"k\", this, 0.0, 1.0, 0.5 );",
          { "k.SetRingSkin( \"Orange Ring\" );", "k.SetRange( 0.0, 1.0, 0.5, false, 0 );", "k.SetKnobParams( 215, 145 );",
            "k.DisplayValueInPercent( false );", "k.SetKnobAdjustsRing( true );" } },
        { "a ring no skin list knows gives no line", TValues { { &KK::hasKnobRing, true }, { &KK::knobRingUUID, "00000000000000000000000000000042" } },
          "k = new OmbrixKnob( \"k\", \"k\", this, 0.0, 1.0, 0.5 );",
          { "k.SetRange( 0.0, 1.0, 0.5, false, 0 );", "k.SetKnobParams( 215, 145 );",
            "k.DisplayValueInPercent( false );", "k.SetKnobAdjustsRing( true );" } },
        { "midpoint 0.25", TValues { { &CK::rangeType, 1 }, { &CK::customMidpoint, "0.25" }, { &CK::skewFromCenter, true } },
          "k = new OmbrixKnob( \"k\", \"k\", this, 0.0, 1.0, 0.5 );",
          { "k.SetRange( 0.0, 1.0, 0.5, false, 0 );", "k.SetKnobParams( 215, 145 );",
            "k.DisplayValueInPercent( false );", "k.SetKnobAdjustsRing( true );", "k.SetMidpointValue( 0.25 );" } },
        { "skew from the centre", TValues { { &CK::rangeType, 2 }, { &CK::customSkewValue, ".5" }, { &CK::skewFromCenter, true } },
          "k = new OmbrixKnob( \"k\", \"k\", this, 0.0, 1.0, 0.5 );",
          { "k.SetRange( 0.0, 1.0, 0.5, false, 0 );", "k.SetKnobParams( 215, 145 );",
            "k.DisplayValueInPercent( false );", "k.SetKnobAdjustsRing( true );", "k.SetRangeSkewValue( .5, true );" } },
        { "a stored range type 3 skews", TValues { { &CK::rangeType, 3 }, { &CK::customSkewValue, "2" } },
          "k = new OmbrixKnob( \"k\", \"k\", this, 0.0, 1.0, 0.5 );",
          { "k.SetRange( 0.0, 1.0, 0.5, false, 0 );", "k.SetKnobParams( 215, 145 );",
            "k.DisplayValueInPercent( false );", "k.SetKnobAdjustsRing( true );", "k.SetRangeSkewValue( 2, false );" } },
    };

    // The control's name must be "k", because the expected texts use it both as the variable and
    // inside the quotes.
    CheckLineCases (*this, [this]() -> CEditableControl& { return Knob ("k"); }, cases);
}

// Unlike the knob, a slider carries its range and step count in the constructor call, so no
// SetRange line is expected and a changed limit or step count shows up in the constructor text
// alone.
TEST_F (KindLinesTest, GoldenLinesOfTheSlider)
{
    // Shared by the rows whose properties touch only set-up lines. The first flag follows
    // isVertical and the last number is the step count: the horizontal row with 3 steps expects
    // false and 3 in those places.
    const char* const plain = "s = new OmbrixSlider( \"s\", \"s\", this, true, 0.0, 1.0, 0.5, 0 );";
    // Neither "-" nor "." counts as a number, so with maximum 2 the minimum and default both
    // become 2.00 while the typed 2 stays as it is. Blank pixels give a line for 12 and for the
    // text "3" but none for 0, and a stored midpoint of 0.25 is ignored while the range type is 0.
    std::vector<TLinesCase> cases = {
        { "new slider", TValues {}, plain, { "s.DisplayValueInPercent( false );" } },
        { "minimum 5, maximum 1, default 0.5",
          TValues { { &ControlKeys::minValueString, "5" }, { &ControlKeys::maxValueString, "1" } },
          "s = new OmbrixSlider( \"s\", \"s\", this, true, 1.00, 5.00, 3.00, 0 );", { "s.DisplayValueInPercent( false );" } },
        { "minimum no number, maximum 2, default no number",
          TValues { { &ControlKeys::minValueString, "-" }, { &ControlKeys::maxValueString, "2" }, { &ControlKeys::defaultValueString, "." } },
          "s = new OmbrixSlider( \"s\", \"s\", this, true, 2.00, 2, 2.00, 0 );", { "s.DisplayValueInPercent( false );" } },
        { "horizontal with steps", TValues { { &SK::isVertical, false }, { &SK::numDiscreteSteps, 3 }, { &SK::displayPct, true } },
          "s = new OmbrixSlider( \"s\", \"s\", this, false, 0.0, 1.0, 0.5, 3 );", { "s.DisplayValueInPercent( true );" } },
        { "units of blanks only", TValues { { &ControlKeys::tooltipUnits, "  " } }, plain, { "s.DisplayValueInPercent( false );" } },
        { "everything in its place",
          TValues { { &ControlKeys::tooltipUnits, "dB" }, { &SK::blankPixelsMinEnd, 12 }, { &SK::blankPixelsMaxEnd, "3" },
                    { &SK::customComponentSizes, true }, { &SK::trackWidth, 20 }, { &SK::thumbWidth, 30 }, { &SK::thumbHeight, 10 },
                    { &CK::rangeType, 1 }, { &CK::customMidpoint, "0.25" } },
          plain,
          { "s.SetUnits( \"dB\" );", "s.DisplayValueInPercent( false );", "s.SetRangeMinBlankPixels( 12 );",
            "s.SetRangeMaxBlankPixels( 3 );", "s.SetTrackSize( 20 );", "s.SetSliderSize( 30, 10 );", "s.SetMidpointValue( 0.25 );" } },
        { "blank pixels 0 and a linear range give no lines",
          TValues { { &SK::blankPixelsMinEnd, 0 }, { &CK::rangeType, 0 }, { &CK::customMidpoint, "0.25" } },
          plain, { "s.DisplayValueInPercent( false );" } },
    };
    CheckLineCases (*this, [this]() -> CEditableControl& { return Slider ("s"); }, cases);
}

TEST_F (KindLinesTest, GoldenLinesOfTheScrollbar)
{
    // The two flags are isVertical and autoHide, in that order; the second row flips both.
    const char* const plain = "b = new OmbrixScrollbar( \"b\", \"b\", this, true, false );";
    // Orientation and auto-hide belong to the constructor alone, so the first two rows can share
    // these six set-up lines.
    std::vector<const char*> defaults = { "b.SetRange( 0, 100 );", "b.SetThumbSize( 20 );", "b.ScrollTo( 0 );",
                                          "b.SetThumbColor( 122, 122, 122, 255 );", "b.SetBackgroundColor( 20, 20, 20, 255 );",
                                          "b.SetThumbCornerSize( 4.00 );" };
    // Minimum 50 and maximum 10 are written as they stand, not swapped as for a knob or slider.
    // Text is read up to where the number ends: "5-3" gives 5 and "-" gives 0. The colour
    // "a102030" is read as hex 0a 10 20 30 with alpha first, and written as red 16, green 32, blue
    // 48, alpha 10.
    std::vector<TLinesCase> cases = {
        { "new scroll bar", TValues {}, plain, defaults },
        { "horizontal, auto-hide", TValues { { &SBK::isVertical, false }, { &SBK::autoHide, true } },
          "b = new OmbrixScrollbar( \"b\", \"b\", this, false, true );", defaults },
        { "typed texts and colours",
          TValues { { &ControlKeys::minValue, "50" }, { &ControlKeys::maxValue, "10" }, { &SBK::thumbSize, "5-3" },
                    { &SBK::scrollPosition, "-" }, { &SBK::thumbColor, "a102030" }, { &SBK::cornerSize, "2.5" } },
          plain,
          { "b.SetRange( 50, 10 );", "b.SetThumbSize( 5 );", "b.ScrollTo( 0 );", "b.SetThumbColor( 16, 32, 48, 10 );",
            "b.SetBackgroundColor( 20, 20, 20, 255 );", "b.SetThumbCornerSize( 2.50 );" } },
    };
    CheckLineCases (*this, [this]() -> CEditableControl& { return Scrollbar ("b"); }, cases);

    // At a given place: six lines and the next index; nothing at -1.
    ResetSource();
    auto& bar = Scrollbar ("b");
    // Filler gives the document enough lines for index 10 to lie inside it.
    for (int i = 0; i < 12; ++i)
        AppendLine ("// filler", {});
    // The six lines take indexes 10 to 15, so the index handed back for whatever follows is 10 + 6
    // = 16.
    EXPECT_EQ (bar.InsertInitCode (&code, 10), 16);
    EXPECT_EQ (editor.GetDocument().getLine (10).trim(), "b.SetRange( 0, 100 );");
    EXPECT_EQ (editor.GetDocument().getLine (15).trim(), "b.SetThumbCornerSize( 4.00 );");
    const auto before = Text();
    // A negative index or a null code object writes nothing and returns the index unchanged, so a
    // caller can chain insertions without checking first.
    EXPECT_EQ (bar.InsertInitCode (&code, -1), -1);
    EXPECT_EQ (bar.InsertInitCode (nullptr, 3), 3);
    EXPECT_EQ (Text(), before);
}

// A change rewrites the lines where they stood, in the order of a fresh
// insertion, and leaves the lines of others and the author's own in place.
TEST_F (KindLinesTest, UpdatesRewriteInPlaceAndKeepTheirNeighbours)
{
    // All three controls go into one source, so lines written at a wrong index would land among a
    // neighbour's.
    auto& knob = Knob ("k");
    auto& slider = Slider ("s");
    auto& bar = Scrollbar ("b");
    for (auto* c : std::initializer_list<CEditableControl*> { &knob, &slider, &bar })
        c->UpdateBaseCode (&code);
    // The line is looked up by tag at each call, since an index kept from earlier goes stale once
    // lines are inserted above it. For a new slider this tag marks its first set-up line.
    auto sliderRange = [&] { return services.GetControlSourceLine (&slider, "slider.DisplayValueInPercent"); };
    editor.InsertLine ("        int mine = 1;", sliderRange(), false, {});

    // Properties are set without an undo manager, and the source is brought up to date by the
    // explicit UpdateBaseCode call. The units line must land between SetKnobParams and
    // DisplayValueInPercent, not at the end.
    auto& k = knob.GetControlTree();
    k.setProperty (ControlKeys::tooltipUnits, "Hz", nullptr);
    k.setProperty (CK::rangeType, 2, nullptr);
    k.setProperty (CK::customSkewValue, "0.3", nullptr);
    knob.UpdateBaseCode (&code);
    EXPECT_EQ (OwnLines (knob), juce::StringArray ({ "k.SetRange( 0.0, 1.0, 0.5, false, 0 );", "k.SetKnobParams( 215, 145 );",
                                                     "k.SetUnits( \"Hz\" );", "k.DisplayValueInPercent( false );",
                                                     "k.SetKnobAdjustsRing( true );", "k.SetRangeSkewValue( 0.3, false );" }));

    // The first update runs with custom sizes on and the second with them off, so the final list
    // must hold no SetTrackSize or SetSliderSize, while the blank pixels set in the first round
    // remain.
    auto& s = slider.GetControlTree();
    s.setProperty (SK::customComponentSizes, true, nullptr);
    s.setProperty (SK::blankPixelsMinEnd, 2, nullptr);
    slider.UpdateBaseCode (&code);
    s.setProperty (SK::customComponentSizes, false, nullptr);
    s.setProperty (ControlKeys::tooltipUnits, "%", nullptr);
    slider.UpdateBaseCode (&code);
    EXPECT_EQ (OwnLines (slider), juce::StringArray ({ "s.SetUnits( \"%\" );", "s.DisplayValueInPercent( false );",
                                                       "s.SetRangeMinBlankPixels( 2 );" }));

    bar.GetControlTree().setProperty (SBK::thumbSize, 33, nullptr);
    bar.UpdateBaseCode (&code);
    // SetThumbSize is second in the fixed order, hence index 1. The count of six shows that the
    // old line was replaced, not joined by a new one.
    EXPECT_EQ (OwnLines (bar)[1], "b.SetThumbSize( 33 );");
    EXPECT_EQ (OwnLines (bar).size(), 6);

    // The author's line stays between the slider's base lines and its own.
    auto lines = juce::StringArray::fromLines (Text());
    auto mine = lines.indexOf ("        int mine = 1;");
    // indexOf gives -1 for a missing line, and mine + 1 would then point at the first line of the
    // source, so the test stops here in that case.
    ASSERT_GE (mine, 0);
    EXPECT_EQ (lines[mine + 1].trim(), "s.SetUnits( \"%\" );");
    EXPECT_LT (lines.indexOf ("    k.SetRangeSkewValue( 0.3, false );"), mine);

    // Set-up lines deleted from the source come back after the base lines.
    for (auto* tag : { "scrollbar.range", "scrollbar.thumbSize", "scrollbar.initialPos", "scrollbar.thumbColor",
                       "scrollbar.bgColor", "scrollbar.cornerSize" })
        editor.GetDocument().RemoveLine (services.GetControlSourceLine (&bar, tag));
    ASSERT_EQ (OwnLines (bar).size(), 0);
    bar.UpdateBaseCode (&code);
    EXPECT_EQ (OwnLines (bar).size(), 6);
    // With every tagged line gone there is no old place to reuse, so the first line must stand at
    // the insertion index the control itself reports.
    EXPECT_EQ (services.GetControlSourceLine (&bar, "scrollbar.range"), bar.GetInitCodeInsertIndex());
}

// A scroll bar that a stored file makes a background object loses its field,
// and its six lines go with the base lines: the source still compiles.
TEST_F (KindLinesTest, AScrollbarMadeABackgroundObjectTakesItsLinesAlong)
{
    auto& bar = Scrollbar ("b");
    bar.UpdateBaseCode (&code);
    ASSERT_EQ (OwnLines (bar).size(), 6);

    // The flag is set straight in the tree, as a loaded value would be, and not through a panel
    // edit.
    bar.GetControlTree().setProperty (ControlKeys::isBackgroundObject, true, nullptr);
    bar.UpdateBaseCode (&code);
    // Both searches are needed: "b." finds the set-up calls, while the constructor line "b = new
    // OmbrixScrollbar" contains no "b." and is caught by the class name.
    EXPECT_FALSE (Text().contains ("b."));
    EXPECT_FALSE (Text().contains ("OmbrixScrollbar"));
}

// A second change finds every line the first one wrote, so each tag keeps
// one line; an author's line above the lines stays above them; nothing is
// written at a negative index.
TEST_F (KindLinesTest, EveryUpdateKeepsOneLineOfEachTagWhereItStood)
{
    auto& slider = Slider ("s");
    auto& s = slider.GetControlTree();
    // TValues pairs a pointer to a key with a value, hence the dereference. Together these values
    // call for all seven set-up lines a slider can show in this file.
    for (auto& v : TValues { { &ControlKeys::tooltipUnits, "dB" }, { &SK::blankPixelsMinEnd, 12 }, { &SK::blankPixelsMaxEnd, 3 },
                             { &SK::customComponentSizes, true }, { &SK::trackWidth, 20 }, { &SK::thumbWidth, 30 },
                             { &SK::thumbHeight, 10 }, { &CK::rangeType, 1 }, { &CK::customMidpoint, "0.25" } })
        s.setProperty (*v.first, v.second, nullptr);
    slider.UpdateBaseCode (&code);
    // Only the percent line changes its text, yet the whole list is compared: a line the second
    // update failed to find would show up twice or out of order.
    s.setProperty (SK::displayPct, true, nullptr);
    slider.UpdateBaseCode (&code);
    EXPECT_EQ (OwnLines (slider), juce::StringArray ({ "s.SetUnits( \"dB\" );", "s.DisplayValueInPercent( true );",
                                                       "s.SetRangeMinBlankPixels( 12 );", "s.SetRangeMaxBlankPixels( 3 );",
                                                       "s.SetTrackSize( 20 );", "s.SetSliderSize( 30, 10 );",
                                                       "s.SetMidpointValue( 0.25 );" }));

    auto& knob = Knob ("k");
    auto& k = knob.GetControlTree();
    k.setProperty (CK::rangeType, 2, nullptr);
    k.setProperty (CK::customSkewValue, "0.5", nullptr);
    knob.UpdateBaseCode (&code);
    k.setProperty (KK::displayPct, true, nullptr);
    knob.UpdateBaseCode (&code);
    EXPECT_EQ (OwnLines (knob), juce::StringArray ({ "k.SetRange( 0.0, 1.0, 0.5, false, 0 );", "k.SetKnobParams( 215, 145 );",
                                                     "k.DisplayValueInPercent( true );", "k.SetKnobAdjustsRing( true );",
                                                     "k.SetRangeSkewValue( 0.5, false );" }));
    // First and last position agree only if the call is not repeated anywhere in the source. The
    // slider uses range type 1 and the knob type 2, so the midpoint and skew calls have one owner
    // each.
    for (auto* call : { "SetRangeMaxBlankPixels", "SetMidpointValue", "SetRangeSkewValue" })
        EXPECT_EQ (Text().indexOf (call), Text().lastIndexOf (call)) << call;

    auto& bar = Scrollbar ("b");
    bar.UpdateBaseCode (&code);
    // Placed directly above the first set-up line, the author's line would end up below it if the
    // update wrote its lines at the base insertion index again instead of where they stood.
    editor.InsertLine ("        int mine = 1;", services.GetControlSourceLine (&bar, "scrollbar.range"), false, {});
    bar.GetControlTree().setProperty (SBK::thumbSize, 33, nullptr);
    bar.UpdateBaseCode (&code);
    auto lines = juce::StringArray::fromLines (Text());
    auto mine = lines.indexOf ("        int mine = 1;");
    ASSERT_GE (mine, 0);
    EXPECT_EQ (lines[mine + 1].trim(), "b.SetRange( 0, 100 );");

    const auto before = Text();
    for (auto* c : std::initializer_list<CEditableControl*> { &slider, &knob })
        EXPECT_EQ (c->InsertInitCode (&code, -1), -1);
    EXPECT_EQ (Text(), before);
}
