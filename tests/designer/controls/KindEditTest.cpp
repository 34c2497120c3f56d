/*
 * Drives the design surface's editable controls through the same entry points as the property
 * panel and compares what follows in several places: the control's own tree, the panel's copy of
 * it, the runtime component, the undo history and the generated source lines. The fixture supplies
 * the controls and the recorded warnings, and Edit stands for a row's commit. Many tests clear the
 * undo history after their set-up, because they count steps from zero. Edits within a test build
 * on each other, so the order of the cases and of the statements is part of what is tested.
 */
#include "KindsTestFixture.h"

using namespace KindTests;

namespace
{
    using KindEditTest = KindsTest;

    // One typed entry and its expected verdict. The cases of a list run in order on the same
    // control, so an accepted entry becomes the starting state of the ones after it.
    struct TEntryCase
    {
        // Points at the shared key constant, so the table copies no identifiers and the key's text
        // can label a failure.
        const juce::Identifier* key;
        // The text as typed; an accepted one must be stored character for character, not as a
        // reformatted number.
        const char* text;
        bool accepted;
    };
}

// Entries of the knob and the slider: numbers, angles and steps are checked at
// commit, and a minimum at or above the maximum is refused with the value
// warning; an accepted entry is one named undo step.
TEST_F (KindEditTest, EntriesOfKnobsAndSlidersAreCheckedAtCommit)
{
    // The order matters. The first entry lifts the minimum to 0.5, which is why a maximum of 0.5
    // is later refused as equal and -3 as below. The maximum then becomes 7. The default of 0.25
    // is accepted although it lies under the minimum of 0.5: a default needs to be a number, but
    // is not held to the range.
    const std::vector<TEntryCase> common = {
        { &ControlKeys::minValueString, "0.5", true },
        { &ControlKeys::minValueString, "1", false },       // equal to the maximum
        { &ControlKeys::minValueString, "1.5", false },     // above it
        { &ControlKeys::minValueString, "1..2", false },
        { &ControlKeys::maxValueString, "0.5", false },     // equal to the minimum
        { &ControlKeys::maxValueString, "-3", false },
        { &ControlKeys::maxValueString, "7", true },
        { &ControlKeys::defaultValueString, "-", false },
        { &ControlKeys::defaultValueString, "0.25", true },
    };
    // Angles run from 0 to 360 with both ends allowed and fractions accepted, so 12.5 passes while
    // -10 and 360.5 do not. A number may not end in its decimal point, as "1." shows.
    const std::vector<TEntryCase> knobOnly = {
        { &KK::numDiscreteSteps, "3", true }, { &KK::numDiscreteSteps, "x", false },
        { &KK::startAngle, "0", true }, { &KK::startAngle, "360", true }, { &KK::startAngle, "12.5", true },
        { &KK::startAngle, "-10", false }, { &KK::startAngle, "360.5", false }, { &KK::endAngle, "1.", false },
    };
    // Steps are whole numbers: an empty text and 1.5 are both refused, and the stored 3 from the
    // first entry must survive each refusal.
    const std::vector<TEntryCase> sliderOnly = {
        { &SK::numDiscreteSteps, "3", true }, { &SK::numDiscreteSteps, "", false }, { &SK::numDiscreteSteps, "1.5", false },
    };

    // Runs a list against one control. The ASSERT inside leaves only this lambda, so a failure
    // skips the remaining cases of that list but the test goes on with the next control.
    auto run = [this] (CEditableControl& control, const std::vector<TEntryCase>& cases, const juce::String& kind)
    {
        for (auto& c : cases)
        {
            // Warnings and undo steps are cleared for each case, so the counts below belong to
            // this entry alone.
            prompts.warnings.clear();
            services.undo.clearUndoHistory();
            // Read afresh for each case, since an earlier accepted entry may have changed the same
            // key. Maximum "-3", for instance, must leave the text that was there just before it.
            const auto before = control.GetControlTree()[*c.key].toString();
            Edit (control, *c.key, c.text);
            const auto what = c.key->toString() + " = " + c.text;
            if (c.accepted)
            {
                EXPECT_EQ (control.GetControlTree()[*c.key].toString(), c.text) << what;
                EXPECT_EQ (services.undo.getUndoDescriptions().size(), 1) << what;
                EXPECT_TRUE (prompts.warnings.isEmpty()) << what;
            }
            else
            {
                // A refusal has to leave both trees at the old text; if only the control's tree
                // were checked, the panel could go on showing the refused entry.
                EXPECT_EQ (control.GetControlTree()[*c.key].toString(), before) << what;
                EXPECT_EQ (control.GetPanelTree()[*c.key].toString(), before) << what;
                EXPECT_EQ (services.undo.getUndoDescriptions().size(), 0) << what;
                // Has to stop here when the count is wrong, because the next line reads the first
                // warning.
                ASSERT_EQ (prompts.warnings.size(), 1) << what;
                // Looks only at the part before the first bar, so the kind has to be named there
                // and not merely somewhere in the message.
                EXPECT_TRUE (prompts.warnings[0].upToFirstOccurrenceOf ("|", false, false).contains (kind)) << what << ": " << prompts.warnings[0];
            }
        }
    };

    auto& knob = Knob();
    // Works on a copy, since the slider needs the common cases without the knob's additions.
    auto knobCases = common;
    knobCases.insert (knobCases.end(), knobOnly.begin(), knobOnly.end());
    run (knob, knobCases, "Knob");
    // Made after the table, whose only end angle was refused, so this is the entry that reaches
    // the undo history under the knob's name.
    Edit (knob, KK::endAngle, "100");
    EXPECT_EQ (services.undo.getUndoDescription(), "Change knob end angle for knob1");

    auto& slider = Slider();
    auto sliderCases = common;
    sliderCases.insert (sliderCases.end(), sliderOnly.begin(), sliderOnly.end());
    run (slider, sliderCases, "Slider");

    // While undo is suspended (a project opening) a refusal is silent.
    ++services.undoSuspendCount;
    // The range is 0.5 to 7 by now, so a minimum of 100 would bring up the warning if undo were
    // not suspended. The entry is still refused; only the message is left out.
    prompts.warnings.clear();
    Edit (knob, ControlKeys::minValueString, "100");
    EXPECT_TRUE (prompts.warnings.isEmpty());
    EXPECT_EQ (knob.GetControlTree()[ControlKeys::minValueString].toString(), "0.5");
    --services.undoSuspendCount;
}

// The runtime controls take range, steps, travel and shaping; an empty or
// reversed range from an old file leaves them as they were.
TEST_F (KindEditTest, RuntimeControlsFollowTheRangeAndItsShaping)
{
    auto& knob = Knob();
    // The stored angles are 215 and 145. The runtime needs an end beyond the start, so a full turn
    // is added to the end: 145 + 360 = 505 degrees.
    EXPECT_NEAR (knob.getRotaryParameters().startAngleRadians, 215.0 * juce::MathConstants<double>::twoPi / 360.0, 1e-5);
    EXPECT_NEAR (knob.getRotaryParameters().endAngleRadians, 505.0 * juce::MathConstants<double>::twoPi / 360.0, 1e-4);

    // With 300 and 60 the end wraps past zero: 60 + 360 - 300 = 120 degrees of travel. Comparing
    // the difference leaves open which turn the runtime angles lie in.
    Edit (knob, KK::startAngle, "300");
    Edit (knob, KK::endAngle, "60");
    auto travel = knob.getRotaryParameters().endAngleRadians - knob.getRotaryParameters().startAngleRadians;
    EXPECT_NEAR (travel * 360.0 / juce::MathConstants<double>::twoPi, 120.0, 1e-3);
    // Equal angles make one full turn.
    Edit (knob, KK::endAngle, "300");
    travel = knob.getRotaryParameters().endAngleRadians - knob.getRotaryParameters().startAngleRadians;
    EXPECT_NEAR (travel * 360.0 / juce::MathConstants<double>::twoPi, 360.0, 1e-3);

    // Three steps mean three positions with two gaps between them, so the interval on 0 to 2 is 2
    // / (3 - 1) = 1.
    Edit (knob, ControlKeys::maxValueString, "2");
    Edit (knob, KK::numDiscreteSteps, "3");
    EXPECT_DOUBLE_EQ (knob.getInterval(), 1.0);
    EXPECT_DOUBLE_EQ (knob.getMaximum(), 2.0);

    // Choosing a custom midpoint while the stored one lies outside the range
    // moves it to the middle in the same step, in both trees.
    auto& turned = Knob ("k2");
    // A second knob is used because the first now has a maximum of 2. Here the range is still 0 to
    // 1 and the stored midpoint 0, which sits on the edge and so does not count as inside.
    services.undo.clearUndoHistory();
    Edit (turned, CK::rangeType, 1);
    EXPECT_EQ (turned.GetControlTree()[CK::customMidpoint].toString(), "0.5");
    EXPECT_EQ (turned.GetPanelTree()[CK::customMidpoint].toString(), "0.5");
    EXPECT_EQ (services.undo.getUndoDescriptions().size(), 1);
    // One undo has to take back both the range type and the moved midpoint. Were they separate
    // steps, the midpoint or the type checked below would keep its new value.
    EXPECT_TRUE (services.Undo());
    EXPECT_EQ (turned.GetControlTree()[CK::customMidpoint].toString(), "0");
    EXPECT_EQ ((int) turned.GetControlTree()[CK::rangeType], 0);

    // Midpoint 0.25 on 0..1 gives a skew of 0.5; the flag counts only with a skew factor.
    auto& slider = Slider();
    // The flag is set first on purpose: it stays on through the midpoint mode, where the runtime
    // slider must ignore it, and takes effect once the range type is 2.
    Edit (slider, CK::skewFromCenter, true);
    Edit (slider, CK::rangeType, 1);
    EXPECT_EQ (slider.GetControlTree()[CK::customMidpoint].toString(), "0.5");   // moved inside the range
    Edit (slider, CK::customMidpoint, "0.25");
    // The skew that puts the midpoint at half travel is log(0.5) / log(0.25) = 0.5 on a range of 0
    // to 1.
    EXPECT_NEAR (slider.getSkewFactor(), 0.5, 1e-9);
    EXPECT_FALSE (slider.isSymmetricSkew());
    Edit (slider, CK::rangeType, 2);
    Edit (slider, CK::customSkewValue, "0.5");
    EXPECT_NEAR (slider.getSkewFactor(), 0.5, 1e-9);
    EXPECT_TRUE (slider.isSymmetricSkew());
    // Back at range type 0 the slider must be linear again, although the skew value of 0.5 and the
    // flag are still stored.
    Edit (slider, CK::rangeType, 0);
    EXPECT_DOUBLE_EQ (slider.getSkewFactor(), 1.0);

    // The edge case of the interval formula: a single step leaves no gap, and range / (steps - 1)
    // would divide by zero. The expected interval is the length of the range, 1.
    Edit (slider, SK::numDiscreteSteps, "1");
    EXPECT_DOUBLE_EQ (slider.getInterval(), 1.0);
    // Three steps on 0 to 2 snap to 0, 1 and 2; an undo takes the slider back.
    Edit (slider, ControlKeys::maxValueString, "2");
    Edit (slider, SK::numDiscreteSteps, "3");
    EXPECT_DOUBLE_EQ (slider.getInterval(), 1.0);
    // Two edits, two undos: the first takes back the three steps, the second the maximum of 2. The
    // runtime slider is read afterwards because restoring the tree alone would not be enough.
    EXPECT_TRUE (services.Undo());
    EXPECT_TRUE (services.Undo());
    EXPECT_DOUBLE_EQ (slider.getMaximum(), 1.0);
    EXPECT_DOUBLE_EQ (slider.getInterval(), 1.0);

    // An old file with an empty range: stored, generated in order, never applied.
    juce::ValueTree saved (ControlKeys::controlTree);
    // Copies the properties of the first knob, its variable name included, which is why the
    // declaration expected below says knob1 although the target was created as "old".
    saved.copyPropertiesFrom (knob.GetControlTree(), nullptr);
    saved.setProperty (ControlKeys::minValueString, "3", nullptr);
    saved.setProperty (ControlKeys::maxValueString, "3", nullptr);
    saved.setProperty (ControlKeys::defaultValueString, "3", nullptr);
    auto& old = Knob ("old");
    ASSERT_TRUE (old.CopyFromTree (saved, nullptr));
    // JUCE ranges need a start below their end, so the runtime knob has to keep the range it had.
    // The declaration still carries 3, 3, 3 as stored.
    EXPECT_LT (old.getMinimum(), old.getMaximum());
    EXPECT_EQ (old.GetDeclarationTemplate(), "knob1 = new OmbrixKnob( \"knob1\", \"knob1\", this, 3, 3, 3 );");
}

// Shaping read from a file is checked as the panel checks a typed text: a
// skew without a number would divide by zero in the runtime range and
// stop the module's source compiling.
TEST_F (KindEditTest, ShapingFromAFileIsValidatedOnLoad)
{
    // Texts as a file may hold them, paired with the texts the tree must hold after loading.
    struct TLoadCase
    {
        const char* skew;
        const char* midpoint;
        const char* skewAfter;
        const char* midpointAfter;
    };
    // Skew and midpoint are judged separately: in the third case the skew falls back to 1.0 while
    // the midpoint 0.3 stays. The midpoint only has to be a number here, so -0.5 is kept although
    // the panel would refuse it as outside 0 to 1.
    const TLoadCase cases[] = {
        { "abc", "x", "1.0", "0" },
        { "0", "-", "1.0", "0" },
        { "1e.5", "0.3", "1.0", "0.3" },
        { "2.5", "-0.5", "2.5", "-0.5" },
    };

    for (auto& c : cases)
    {
        juce::ValueTree saved (ControlKeys::controlTree);
        saved.setProperty (ControlKeys::uuid, juce::Uuid().toString(), nullptr);
        saved.setProperty (ControlKeys::variableName, "s", nullptr);
        // Range type 2 puts the skew value to use, so a bad one would reach both the runtime
        // slider and the SetRangeSkewValue line checked below.
        saved.setProperty (CK::rangeType, 2, nullptr);
        saved.setProperty (CK::customSkewValue, c.skew, nullptr);
        saved.setProperty (CK::customMidpoint, c.midpoint, nullptr);
        // A step count that is not a number has to load as 0.
        saved.setProperty (SK::numDiscreteSteps, "many", nullptr);
        saved.setProperty (SK::isVertical, true, nullptr);

        // Each case starts from a reset source and a slider of its own, so neither lines nor
        // stored values of the previous case can satisfy the checks.
        ResetSource();
        auto& slider = Slider();
        ASSERT_TRUE (slider.CopyFromTree (saved, nullptr));
        EXPECT_EQ (slider.GetControlTree()[CK::customSkewValue].toString(), c.skewAfter) << c.skew;
        EXPECT_EQ (slider.GetControlTree()[CK::customMidpoint].toString(), c.midpointAfter) << c.midpoint;
        EXPECT_EQ ((int) slider.GetControlTree()[SK::numDiscreteSteps], 0);
        // The runtime skew must be above zero whatever the file said; with the accepted 2.5 it is
        // the stored value's turn, with the others the fallback's.
        EXPECT_GT (slider.getSkewFactor(), 0.0) << c.skew;
        // The source has to be brought up to date first, or there would be no line for this slider
        // to look up.
        slider.UpdateBaseCode (&code);
        EXPECT_EQ (LineWithTag (slider, "knobSlider.SetRangeSkewValue"),
                   "s.SetRangeSkewValue( " + juce::String (c.skewAfter) + ", false );");
    }

    // A file that lacks the keys loads with the defaults; one that has some keeps them.
    juce::ValueTree partial (ControlKeys::controlTree);
    // Apart from the id this tree holds one key, the midpoint 0.7. That one must come through
    // untouched while each of the others read below takes its default.
    partial.setProperty (ControlKeys::uuid, juce::Uuid().toString(), nullptr);
    partial.setProperty (CK::customMidpoint, "0.7", nullptr);
    auto& knob = Knob ("k2");
    ASSERT_TRUE (knob.CopyFromTree (partial, nullptr));
    EXPECT_EQ ((int) knob.GetControlTree()[CK::rangeType], 0);
    EXPECT_EQ (knob.GetControlTree()[CK::customMidpoint].toString(), "0.7");
    EXPECT_EQ (knob.GetControlTree()[CK::customSkewValue].toString(), "1.0");
    EXPECT_EQ ((int) knob.GetControlTree()[KK::startAngle], 215);
    EXPECT_EQ ((int) knob.GetControlTree()[KK::endAngle], 145);
    EXPECT_EQ ((bool) knob.GetControlTree()[KK::knobControlsRingValue], true);

    // A stored midpoint outside the range leaves the runtime range straight;
    // the line still carries it as stored.
    juce::ValueTree outside (ControlKeys::controlTree);
    outside.setProperty (ControlKeys::uuid, juce::Uuid().toString(), nullptr);
    outside.setProperty (CK::rangeType, 1, nullptr);
    // A midpoint of 5 on 0 to 1 cannot be turned into a usable skew: log(0.5) / log(5) is
    // negative. The runtime slider therefore has to stay at a factor of 1.
    outside.setProperty (CK::customMidpoint, "5", nullptr);
    outside.setProperty (ControlKeys::minValueString, "0.0", nullptr);
    outside.setProperty (ControlKeys::maxValueString, "1.0", nullptr);
    auto& straight = Slider ("s2");
    ASSERT_TRUE (straight.CopyFromTree (outside, nullptr));
    EXPECT_DOUBLE_EQ (straight.getSkewFactor(), 1.0);
    EXPECT_FALSE (straight.isSymmetricSkew());
    // Without its orientation the slider is horizontal, and its line says so.
    EXPECT_FALSE (straight.isVertical());
    // Stored flag, runtime slider and declaration are checked one by one, because each could take
    // its own view of a missing key. A fresh slider from the fixture is vertical, so loading
    // really changes it.
    EXPECT_FALSE ((bool) straight.GetControlTree()[SK::isVertical]);
    EXPECT_TRUE (straight.GetDeclarationTemplate().contains ("this, false,")) << straight.GetDeclarationTemplate();
}

// The texts the range rows check before they reach the panel copy.
TEST_F (KindEditTest, MidpointAndSkewChecks)
{
    // The knob stands at its default range of 0 to 1, which is what the midpoint table below
    // relies on.
    auto& knob = Knob();
    juce::String body, title;
    // A midpoint must lie strictly between the ends. Both "1" and "1.0" are listed since the
    // comparison has to go by value, not by matching the text of the maximum.
    const std::pair<const char*, bool> midpoints[] = { { "0.25", true }, { "0", false }, { "1", false }, { "1.0", false },
                                                       { "-0.5", false }, { "1.5", false }, { "-", false }, { "", false } };
    for (auto& m : midpoints)
        EXPECT_EQ (knob.IsInputValid (CK::customMidpoint, m.first, knob.GetUUID(), body, title), m.second) << m.first;
    // A skew has to be above zero, so "0" and "0.0" fail although they are well-formed numbers; a
    // leading point as in ".5" is fine, a lone one is not.
    const std::pair<const char*, bool> skews[] = { { "0.5", true }, { ".5", true }, { "0", false }, { "0.0", false },
                                                   { ".", false }, { "1..2", false }, { "", false } };
    for (auto& s : skews)
        EXPECT_EQ (knob.IsInputValid (CK::customSkewValue, s.first, knob.GetUUID(), body, title), s.second) << s.first;
    // These refusals report through the return value alone and leave the message texts empty,
    // after all the calls above.
    EXPECT_TRUE (body.isEmpty() && title.isEmpty());

    auto& bar = Scrollbar();
    // Unlike a skew, a corner size may be 0, which stands for square corners.
    for (auto& s : std::initializer_list<std::pair<const char*, bool>> { { "2.5", true }, { "0", true }, { ".", false }, { "3.", false } })
        EXPECT_EQ (bar.IsInputValid (SBK::cornerSize, s.first, bar.GetUUID(), body, title), s.second) << s.first;
}

// Turning a slider is one undo step: size and thumb swap, and the skin of
// the new orientation; undo and redo turn all of it.
TEST_F (KindEditTest, ASlidersOrientationChangeIsOneUndoStep)
{
    auto& slider = Slider();
    // The set-up goes in without an undo manager, and width, height and the two thumb sizes are
    // all different in each pair, so a swap that did not happen would show.
    slider.SetControlSize (40, 200, nullptr, false);
    slider.GetControlTree().setProperty (SK::thumbWidth, 30, nullptr);
    slider.GetControlTree().setProperty (SK::thumbHeight, 10, nullptr);
    slider.GetControlTree().setProperty (SK::customComponentSizes, true, nullptr);
    // Cleared last, so that the count of one below covers the turn and nothing of the set-up.
    services.undo.clearUndoHistory();

    // Packs stored and runtime state into one text, so a single comparison covers them all and a
    // failure prints the whole picture. It holds the slider by reference and reads the current
    // values on each call.
    auto state = [&slider]
    {
        auto& t = slider.GetControlTree();
        return juce::String ((bool) t[SK::isVertical] ? "vertical " : "horizontal ") + juce::String (slider.getWidth()) + "x"
               + juce::String (slider.getHeight()) + " thumb " + t[SK::thumbWidth].toString() + "x" + t[SK::thumbHeight].toString()
               + " skin " + t[ControlKeys::skin].toString() + (slider.isVertical() ? " (runtime vertical)" : " (runtime horizontal)");
    };
    // Kept as the yardstick for the undo below, after being checked against a literal so that a
    // wrong start cannot agree with a wrong undo.
    const auto vertical = state();
    EXPECT_EQ (vertical, "vertical 40x200 thumb 30x10 skin 459e412bc7ea49489951726e1e4db3e5 (runtime vertical)");

    Edit (slider, SK::isVertical, false);
    const auto horizontal = state();
    // The size goes from 40x200 to 200x40 and the thumb from 30x10 to 10x30, and the stored and
    // runtime orientation have to agree.
    EXPECT_EQ (horizontal, "horizontal 200x40 thumb 10x30 skin 29142411994246a3b8b09f6aedadb860 (runtime horizontal)");
    // The panel's skin row shows the new skin.
    EXPECT_EQ (slider.GetPanelTree()[ControlKeys::skin].toString(), "29142411994246a3b8b09f6aedadb860");
    EXPECT_EQ (services.undo.getUndoDescriptions().size(), 1);
    EXPECT_EQ (services.undo.getUndoDescription(), "Change orientation of slider1");

    EXPECT_TRUE (services.Undo());
    EXPECT_EQ (state(), vertical);
    // Redo must swap exactly once. If replaying the orientation change also triggered the swap
    // that an edit makes, the sizes would come back as 40x200.
    EXPECT_TRUE (services.Redo());
    EXPECT_EQ (state(), horizontal);
}

// The scroll bar the same way, and a project that holds a horizontal bar
// keeps its size.
TEST_F (KindEditTest, AScrollbarsOrientationChangeIsOneUndoStep)
{
    auto& bar = Scrollbar();
    // The starting size of 12x100 is the reference for the swaps below.
    EXPECT_EQ (bar.getBounds().getWidth(), 12);
    EXPECT_EQ (bar.getBounds().getHeight(), 100);
    EXPECT_FALSE (bar.IsAspectRatioLocked());
    services.undo.clearUndoHistory();

    Edit (bar, SBK::isVertical, false);
    EXPECT_FALSE (bar.isVertical());
    EXPECT_EQ (bar.getWidth(), 100);
    EXPECT_EQ (bar.getHeight(), 12);
    EXPECT_EQ (services.undo.getUndoDescriptions().size(), 1);
    EXPECT_EQ (services.undo.getUndoDescription(), "Edit vertical flag for bar1");

    EXPECT_TRUE (services.Undo());
    EXPECT_TRUE (bar.isVertical());
    EXPECT_EQ (bar.getWidth(), 12);
    EXPECT_EQ (bar.getHeight(), 100);
    // The bar is left horizontal at 100x12 here on purpose: the loading part that follows copies
    // this state.
    EXPECT_TRUE (services.Redo());
    EXPECT_FALSE (bar.isVertical());
    EXPECT_EQ (bar.getWidth(), 100);

    // Loading sets the orientation as well, but the stored size already fits it. If the swap for
    // an edit ran here too, the 100x12 from the file would end up as 12x100.
    services.loadingProject = true;
    auto& loaded = Scrollbar ("bar2");
    juce::ValueTree saved (ControlKeys::controlTree);
    saved.copyPropertiesFrom (bar.GetControlTree(), nullptr);
    // The copy gets its own id, since the bar it was taken from still exists.
    saved.setProperty (ControlKeys::uuid, juce::Uuid().toString(), nullptr);
    // Taken out to stand for a file without the key: the default 4.0 must appear in the tree and
    // also reach the look and feel that draws the thumb.
    saved.removeProperty (SBK::cornerSize, nullptr);
    ASSERT_TRUE (loaded.CopyFromTree (saved, nullptr));
    EXPECT_EQ (loaded.getWidth(), 100);
    EXPECT_EQ (loaded.getHeight(), 12);
    EXPECT_FALSE (loaded.isVertical());
    EXPECT_EQ (loaded.GetControlTree()[SBK::cornerSize].toString(), "4.0");
    EXPECT_FLOAT_EQ (loaded.GetScrollbarLookAndFeel().thumbCornerSize, 4.0f);
    services.loadingProject = false;
}

// A colour chooser previews without undo and commits one step whose undo
// brings back the colour it opened with.
TEST_F (KindEditTest, ScrollbarColourChooserMakesOneStep)
{
    auto& bar = Scrollbar();
    services.undo.clearUndoHistory();
    const auto id = bar.GetThumbColourChooserId();
    // Tells the bar which colour was there before any preview. The undo step needs it, because by
    // commit time the bar already shows a previewed colour.
    bar.OnColorChooserShown (id, bar.GetThumbColor());
    bar.OnColorPreview (id, juce::Colour (0xff00ff00));
    EXPECT_EQ (bar.GetScrollbarLookAndFeel().findColour (juce::ScrollBar::thumbColourId), juce::Colour (0xff00ff00));
    // The last preview equals the colour committed next, so the commit has to record a step even
    // though nothing visible changes any more.
    bar.OnColorPreview (id, juce::Colour (0x0a102030));
    EXPECT_EQ (services.undo.getUndoDescriptions().size(), 0);
    bar.OnColorCommitted (id, juce::Colour (0x0a102030));
    // The stored text is plain hex without leading zeros: an alpha of 0a gives "a102030", seven
    // digits instead of eight.
    EXPECT_EQ (bar.GetControlTree()[SBK::thumbColor].toString(), "a102030");
    EXPECT_EQ (services.undo.getUndoDescriptions().size(), 1);
    EXPECT_EQ (services.undo.getUndoDescription(), "Edit thumb color for bar1");

    EXPECT_TRUE (services.Undo());
    // Back to the opening colour and not to one of the two previews, in the tree and in the look
    // and feel.
    EXPECT_EQ (bar.GetControlTree()[SBK::thumbColor].toString(), "ff7a7a7a");
    EXPECT_EQ (bar.GetScrollbarLookAndFeel().findColour (juce::ScrollBar::thumbColourId), juce::Colour (0xff7a7a7a));

    // Another chooser's callbacks change nothing.
    bar.OnColorCommitted (juce::Uuid(), juce::Colours::red);
    EXPECT_EQ (bar.GetControlTree()[SBK::thumbColor].toString(), "ff7a7a7a");
}

// The line's chooser takes the same road: previews without undo, one step
// whose undo brings back the colour it opened with.
TEST_F (KindEditTest, LineColourChooserMakesOneStep)
{
    auto& line = Line();
    services.undo.clearUndoHistory();
    // Kept as the stored text, so the undo is compared in the form the tree uses. The chooser
    // wants a colour, hence the conversion from hex below.
    const auto opening = line.GetControlTree()[LineKeys::colour].toString();
    const auto id = line.GetColourChooserId();
    line.OnColorChooserShown (id, juce::Colour ((juce::uint32) opening.getHexValue32()));
    line.OnColorPreview (id, juce::Colour (0xff00ff00));
    // A preview is written to the line's tree itself, so at commit the tree no longer holds the
    // old value. The undo below must still end at the opening colour and not at ff00ff00.
    EXPECT_EQ (line.GetControlTree()[LineKeys::colour].toString(), "ff00ff00");
    EXPECT_EQ (services.undo.getUndoDescriptions().size(), 0);
    line.OnColorCommitted (id, juce::Colour (0xff102030));
    EXPECT_EQ (line.GetControlTree()[LineKeys::colour].toString(), "ff102030");
    EXPECT_EQ (services.undo.getUndoDescriptions().size(), 1);

    EXPECT_TRUE (services.Undo());
    EXPECT_EQ (line.GetControlTree()[LineKeys::colour].toString(), opening);
}

// The sections change shape with the stored state: ring rows with a ring,
// size rows with custom sizes, the field of the range type, the blank-pixel
// names by orientation.
TEST_F (KindEditTest, SectionsFollowTheStoredState)
{
    // Lists the rows for the control's state at the time of the call, so it is called again after
    // each change.
    auto rowNames = [] (CEditableControl& control) { return PanelRowNames (control); };

    auto& knob = Knob();
    auto plain = rowNames (knob);
    for (auto* expected : { "Tooltip Units", "Min Value", "Num Discrete Steps", "Start Angle", "End Angle", "Range Type" })
        EXPECT_TRUE (plain.contains (expected)) << expected;
    EXPECT_FALSE (plain.contains ("Dial Skin"));
    // Set directly in the tree without undo: what counts here is that the rows are chosen from
    // stored values, not from the edit that made them.
    knob.GetControlTree().setProperty (KK::hasKnobRing, true, nullptr);
    knob.GetControlTree().setProperty (CK::rangeType, 1, nullptr);
    auto ringed = rowNames (knob);
    EXPECT_TRUE (ringed.contains ("Dial Skin"));
    EXPECT_TRUE (ringed.contains ("Skew Midpoint"));
    // Three of the four extra rows come with the ring and one, the midpoint, with range type 1.
    // The count also catches a stray row that the names would miss.
    EXPECT_EQ (ringed.size(), plain.size() + 4);
    knob.GetControlTree().setProperty (CK::rangeType, 3, nullptr);
    // Range type 3 brings no field of its own, so only the three ring rows remain.
    EXPECT_EQ (rowNames (knob).size(), plain.size() + 3);

    auto& slider = Slider();
    auto vertical = rowNames (slider);
    EXPECT_TRUE (vertical.contains ("Blank Pixels at Bottom") && vertical.contains ("Blank Pixels at Top"));
    EXPECT_FALSE (vertical.contains ("Track Thickness"));
    Edit (slider, SK::isVertical, false);
    Edit (slider, SK::customComponentSizes, true);
    Edit (slider, CK::rangeType, 2);
    auto horizontal = rowNames (slider);
    for (auto* expected : { "Blank Pixels at Left", "Blank Pixels at Right", "Track Thickness", "Thumb Width", "Thumb Height", "Skew Value" })
        EXPECT_TRUE (horizontal.contains (expected)) << expected;
    // The blank-pixel rows are renamed, not added, so they cancel out. The five extra rows come
    // from the custom sizes and range type 2, four of them being the track, the two thumb sizes
    // and the skew value.
    EXPECT_EQ (horizontal.size(), vertical.size() + 5);

    auto& bar = Scrollbar();
    auto barRows = rowNames (bar);
    for (auto* expected : { "Min Value", "Max Value", "Initial Thumb Size", "Initial Scroll Value", "Thumb Color",
                            "Background Color", "Corner Size" })
        EXPECT_TRUE (barRows.contains (expected)) << expected;
    // The scroll bar takes its look from colours and corner size, so it must not offer a skin.
    EXPECT_FALSE (barRows.contains ("Skin"));
}

// With two of a kind selected, turning one turns both, each swapping its own
// size, in one undo step.
TEST_F (KindEditTest, TurningOneOfASelectionTurnsTheOthers)
{
    auto& bar = Scrollbar ("bar1");
    auto& other = Scrollbar ("bar2");
    // A size unlike the first bar's 12x100, so that swapping its own size (60x20) can be told from
    // copying the other's (100x12).
    other.SetControlSize (20, 60, nullptr, false);
    auto& slider = Slider ("slider1");
    auto& otherSlider = Slider ("slider2");
    services.selectedCount = 2;

    // The copier is attached only to the control that is edited; the other one changes solely
    // through it.
    TSelectionCopier bars (services, { &bar, &other });
    bar.AddListener (&bars);
    TSelectionCopier sliders (services, { &slider, &otherSlider });
    slider.AddListener (&sliders);
    services.undo.clearUndoHistory();

    Edit (bar, SBK::isVertical, false);
    EXPECT_FALSE (other.isVertical());
    // The position is stripped, as only the size is of interest here.
    EXPECT_EQ (other.getBounds().withZeroOrigin(), juce::Rectangle<int> (60, 20));
    EXPECT_EQ (bar.getBounds().withZeroOrigin(), juce::Rectangle<int> (100, 12));
    // Both bars' flags and sizes have to land in a single step, and its name speaks of the
    // selection instead of bar1.
    EXPECT_EQ (services.undo.getUndoDescriptions().size(), 1);
    EXPECT_EQ (services.undo.getUndoDescription(), "Edit vertical flag for selected scrollbars");

    Edit (slider, SK::isVertical, false);
    EXPECT_FALSE (otherSlider.isVertical());
    EXPECT_FALSE ((bool) otherSlider.GetControlTree()[SK::isVertical]);
    EXPECT_GT (otherSlider.getWidth(), otherSlider.getHeight());
    // The history is not cleared between the two turns: the bars' step and the sliders' step make
    // two, and they are undone in reverse order below.
    EXPECT_EQ (services.undo.getUndoDescriptions().size(), 2);

    EXPECT_TRUE (services.Undo());
    EXPECT_TRUE (otherSlider.isVertical());
    EXPECT_LT (otherSlider.getWidth(), otherSlider.getHeight());
    EXPECT_TRUE (services.Undo());
    EXPECT_TRUE (other.isVertical());
    EXPECT_EQ (other.getBounds().withZeroOrigin(), juce::Rectangle<int> (20, 60));
    // The copiers are locals and die at the end of this test, while the controls are held by
    // reference from the fixture. Left attached, they would leave the controls with dangling
    // listeners.
    bar.RemoveListener (&bars);
    slider.RemoveListener (&sliders);
}

namespace
{
    // A control's tree as "key=value" lines in their order, without its own
    // random id.
    juce::String DescribeTree (const juce::ValueTree& tree)
    {
        juce::StringArray lines;
        for (int i = 0; i < tree.getNumProperties(); ++i)
        {
            const auto key = tree.getPropertyName (i);
            if (key != ControlKeys::uuid)
                lines.add (key.toString() + "=" + tree[key].toString());
        }
        return lines.joinIntoString ("\n");
    }

    // Reads the component itself, not the tree, so a default that was stored but not applied shows
    // up. Skew and angles get a fixed number of decimals, which keeps the expected text free of
    // rounding noise.
    juce::String DescribeRuntimeKnob (const CEditableKnob& knob)
    {
        const auto rotary = knob.getRotaryParameters();
        juce::StringArray parts {
            "range " + juce::String (knob.getMinimum()) + ".." + juce::String (knob.getMaximum()) + " step "
                + juce::String (knob.getInterval()),
            "value " + juce::String (knob.getValue()) + " double click " + juce::String (knob.getDoubleClickReturnValue()),
            "skew " + juce::String (knob.getSkewFactor(), 6) + " symmetric " + juce::String ((int) knob.isSymmetricSkew()),
            "rotary " + juce::String (rotary.startAngleRadians, 5) + ".." + juce::String (rotary.endAngleRadians, 5),
            "style " + juce::String ((int) knob.getSliderStyle()) + " size " + juce::String (knob.getWidth()) + "x"
                + juce::String (knob.getHeight()),
        };
        return parts.joinIntoString ("\n");
    }
}

// A knob straight from the factory: its tree, the panel's copy of it and the
// runtime knob stand as the constructor has always left them, however it
// writes its defaults.
TEST_F (KindEditTest, ANewKnobStandsWithItsDefaultsAppliedEverywhere)
{
    // Made by the factory directly and not through the fixture's Knob, so that nothing but
    // construction has touched it. The pointer below borrows; control keeps the ownership.
    auto control = CreateControlOfType (nullptr, CEditableKnob::typeId, &services);
    auto* knob = dynamic_cast<CEditableKnob*> (control.get());
    ASSERT_NE (knob, nullptr);

    // The panel's tree carries one extra property, the function marker. It is removed from a copy,
    // so the live panel tree stays as it is.
    auto panelWithoutMarker = knob->GetPanelTree().createCopy();
    panelWithoutMarker.removeProperty (ControlKeys::function, nullptr);
    EXPECT_TRUE (panelWithoutMarker.isEquivalentTo (knob->GetControlTree()));
    // The rotary angles are the defaults 215 and 145 + 360 = 505 degrees in radians, and the size
    // repeats the width and height at the end of the tree below.
    EXPECT_EQ (DescribeRuntimeKnob (*knob),
              "range 0..1 step 0\n"
              "value 0.5 double click 0.5\n"
              "skew 1.000000 symmetric 0\n"
              "rotary 3.75246..8.81391\n"
              "style 6 size 61x61");
    // An exact match in content and order: a new default, a changed one or one written at another
    // point fails here, and the text then has to be changed along with the constructor.
    EXPECT_EQ (DescribeTree (knob->GetControlTree()),
              "Control Type=1\n"
              "CEditableControl.name=knob1\n"
              "display name=knob1\n"
              "variable name=knob1\n"
              "skin=5b03a1dcf89f4f9dad05f22ff125ff00\n"
              "minValue=0.0\n"
              "maxValue=1.0\n"
              "defaultValue=0.5\n"
              "minValueString=0.0\n"
              "maxValueString=1.0\n"
              "defaultValueString=0.5\n"
              "canBeAutomated=1\n"
              "lockPosition=0\n"
              "lockSize=0\n"
              "lock aspect ratio=1\n"
              "notes=\n"
              "hasOverlays=0\n"
              "overlay=\n"
              "overlayFileName=\n"
              "Z-Order=-1\n"
              "tooltip units=\n"
              "hasTextOverlay=0\n"
              "textOverlayText=\n"
              "textOverlayTypeface=<Sans-Serif>\n"
              "textOverlayFontHeight=14\n"
              "textOverlayBold=0\n"
              "textOverlayItalics=0\n"
              "textOverlayTextColor=ff000000\n"
              "textOverlayHorizontalJustification=1\n"
              "textOverlayVerticalJustification=1\n"
              "textOverlayRectLeft=0\n"
              "textOverlayRectTop=0\n"
              "textOverlayRectWidth=0\n"
              "textOverlayRectHeight=0\n"
              "textOverlayHasCustomRect=0\n"
              "preserveAspectRatioInImageOverlayRect=1\n"
              "CEditableControl.IsBackgroundObject=0\n"
              "CEditableControl.WantsMouseNotifications=0\n"
              "CEditableControl::IsHighResolution=0\n"
              "hasKnobRing=0\n"
              "knobRingUUID=\n"
              "ring size=0\n"
              "ring level at center pos=0\n"
              "num discrete steps=0\n"
              "start angle=215\n"
              "end angle=145\n"
              "knob:displayPct=0\n"
              "knob:knobControlsRingValue=1\n"
              "ContinuousControl:rangeType=0\n"
              "ContinuousControl:customMidpoint=0\n"
              "ContinuousControl.customSkewValue=1.0\n"
              "ContinuousControl.skewFromCenter=0\n"
              "width=61\n"
              "height=61");
}

// An edit that keeps the set of a knob's set-up lines rewrites their texts in
// place: the lines that keep their text keep their records, and nothing
// after them moves, however long the source is. An edit that adds a line
// writes the block again, the new line in its place.
TEST_F (KindEditTest, SetUpLinesAreRewrittenInPlaceWhileTheirTagsStay)
{
    auto& document = editor.GetDocument();
    auto& knob = Knob ("k");
    // Another control's lines go into the source as well, so the line count and positions below
    // are not those of a document holding one knob alone.
    Slider ("s").UpdateBaseCode (&code);
    knob.UpdateBaseCode (&code);

    // An edit, the line it must rewrite and a neighbour of that line that must not be touched.
    struct TCase
    {
        const char* tag;
        const juce::Identifier* key;
        const char* value;
        const char* line;
        const char* steadyTag;   // a line of the block whose text stays
    };
    // Typed texts go into the source as they were typed: 7 stands next to 0.0 without a decimal.
    // The first edit leaves the start angle at its default, hence 215 beside the 100.
    const TCase cases[] = {
        { "knob.SetKnobParams", &KK::endAngle, "100", "k.SetKnobParams( 215, 100 );", "knob.SetKnobRange" },
        { "knob.SetKnobRange", &ControlKeys::maxValueString, "7", "k.SetRange( 0.0, 7, 0.5, false, 0 );", "knob.DisplayValueInPercent" },
    };
    for (auto& c : cases)
    {
        const int line = services.GetControlSourceLine (&knob, c.tag);
        const int steady = services.GetControlSourceLine (&knob, c.steadyTag);
        // Both lines have to exist before the edit, as the index of the steady one is used to
        // fetch its record next.
        ASSERT_GE (line, 0) << c.tag;
        ASSERT_GE (steady, 0) << c.tag;
        // The record's address identifies the line: if the block were removed and inserted again,
        // the text could be equal but the record would be another one.
        const auto* record = document.GetLineRecord (steady);
        const int lines = document.getNumLines();
        Edit (knob, *c.key, c.value);
        knob.UpdateBaseCode (&code);
        EXPECT_EQ (LineWithTag (knob, c.tag), c.line) << c.tag;
        EXPECT_EQ (services.GetControlSourceLine (&knob, c.tag), line) << c.tag;
        EXPECT_EQ (document.GetLineRecord (steady), record) << c.tag << ": the block was written anew";
        EXPECT_EQ (document.getNumLines(), lines) << c.tag;
    }

    // Units add a line to the block, after the parameters.
    const int lines = document.getNumLines();
    Edit (knob, ControlKeys::tooltipUnits, "dB");
    knob.UpdateBaseCode (&code);
    EXPECT_EQ (document.getNumLines(), lines + 1);
    EXPECT_EQ (LineWithTag (knob, "control.SetTooltipUnits"), "k.SetUnits( \"dB\" );");
    // Both positions are looked up after the update, and the new line must come directly after the
    // parameters, not at the end of the block.
    EXPECT_EQ (services.GetControlSourceLine (&knob, "control.SetTooltipUnits"),
               services.GetControlSourceLine (&knob, "knob.SetKnobParams") + 1);
}

// The bar on the design surface rounds its thumb as typed and stays in sight
// when its thumb covers the whole range: auto-hide reaches only the module.
TEST_F (KindEditTest, AScrollbarOnTheSurfaceRoundsItsThumbAndNeverHides)
{
    auto& bar = Scrollbar();
    Edit (bar, SBK::cornerSize, "2.5");
    EXPECT_FLOAT_EQ (bar.GetScrollbarLookAndFeel().thumbCornerSize, 2.5f);
    Edit (bar, SBK::autoHide, true);
    // With auto-hide on and a thumb of 100, a plain JUCE scroll bar would hide itself once its
    // thumb spans the range, and could then no longer be selected on the surface.
    Edit (bar, SBK::thumbSize, "100");
    EXPECT_TRUE (bar.isVisible());
    // Leaves the maximum under the minimum on the way. The check is only that the bar stays
    // visible, not which values end up stored.
    Edit (bar, ControlKeys::minValue, "50");
    Edit (bar, ControlKeys::maxValue, "10");
    EXPECT_TRUE (bar.isVisible());
}

// The range rows speak of the control they belong to: a slider's tooltips
// and refusals name the slider, a knob's the knob.
TEST_F (KindEditTest, TheRangeRowsNameTheirOwnKind)
{
    // Returns the first row of that name in the panel's first section, or null when there is none
    // or it is of another class; callers have to check before use.
    auto rowNamed = [] (CPropertyPanel& panel, const juce::String& name) -> CPropertyComponentBase*
    {
        for (auto* row : panel.GetSection (0)->GetComponents())
            if (row->getName() == name)
                return dynamic_cast<CPropertyComponentBase*> (row);
        return nullptr;
    };
    for (auto* kind : { "slider", "knob" })
    {
        // Both kinds run through the same assertions, so the trace tells which one failed.
        SCOPED_TRACE (kind);
        const bool slider = juce::String (kind) == "slider";
        // The casts give both branches one common reference type, which the conditional operator
        // needs; only the control of the chosen branch is requested.
        CEditableContinuousControl& control = slider ? static_cast<CEditableContinuousControl&> (Slider())
                                                     : static_cast<CEditableContinuousControl&> (Knob());
        // Has to be set before the panel is built, because the midpoint row exists only with this
        // range type.
        control.GetControlTree().setProperty (CK::rangeType, 1, nullptr);
        // Rows found below belong to this panel and may be used only while it lives, that is,
        // within this turn of the loop.
        CPropertyPanel panel;
        control.BuildPropertyPanel (panel);
        auto* type = rowNamed (panel, "Range Type");
        ASSERT_NE (type, nullptr);
        EXPECT_EQ (type->GetTooltipText(), Translate (slider ? "props.tooltip.sliderRangeType" : "props.tooltip.knobRangeType"));
        // The cast passes a null through, so the one check after it covers a missing row as well
        // as a row of the wrong class.
        auto* midpoint = dynamic_cast<CTextPropertyComponent*> (rowNamed (panel, "Skew Midpoint"));
        ASSERT_NE (midpoint, nullptr);
        prompts.warnings.clear();
        // Above the maximum of 1.0, so the row refuses it and has to name the kind of control in
        // its warning.
        juce::String typed ("1.5");
        EXPECT_FALSE (midpoint->IsTextAcceptable (typed));
        ASSERT_EQ (prompts.warnings.size(), 1);
        EXPECT_TRUE (prompts.warnings[0].contains (slider ? "the slider's minimum" : "the knob's minimum")) << prompts.warnings[0];
    }
}

// Each edit of a knob's, slider's or scroll bar's own row is one step named
// for what changed, as the Edit menu shows it.
TEST_F (KindEditTest, EveryOwnRowNamesItsUndoStep)
{
    // The value is a var since flags, range types and typed texts are all passed in their own
    // type.
    struct TNameCase { const juce::Identifier* key; juce::var value; const char* name; };
    // Each value differs from what is stored, as an edit without a change would leave no step to
    // name. Skew value and midpoint follow the range type they belong to. By then the range is
    // 0.25 to 2, so choosing range type 1 also moves the stored midpoint of 0 to the middle,
    // 1.125, yet the step keeps the name of the range type; 0.6 is then a valid change.
    const std::vector<TNameCase> sliderCases = {
        { &ControlKeys::minValueString, "0.25", "Edit s Min Value" }, { &ControlKeys::maxValueString, "2", "Edit s Max Value" },
        { &ControlKeys::defaultValueString, "0.75", "Edit s Default Value" },
        { &SK::numDiscreteSteps, "4", "Change number of slider discrete steps for s" },
        { &SK::displayPct, true, "Change display-percent flag for s" },
        { &SK::customComponentSizes, true, "Edit custom component sizes flag for s" },
        { &SK::trackWidth, "12", "Edit track thickness for s" }, { &SK::thumbWidth, "14", "Edit thumb width for s" },
        { &SK::thumbHeight, "9", "Edit thumb height for s" }, { &CK::rangeType, 2, "Range type for s" },
        { &CK::customSkewValue, "0.5", "Custom skew value for s" }, { &CK::skewFromCenter, true, "Skew-from-center flag for s" },
        { &CK::rangeType, 1, "Range type for s" }, { &CK::customMidpoint, "0.6", "Skew midpoint for s" },
        { &SK::blankPixelsMinEnd, "3", "Edit blank pixels at the minimum end for s" },
        { &SK::blankPixelsMaxEnd, "4", "Edit blank pixels at the maximum end for s" } };
    // The ring flag is the one switched to false, because it starts out true. The angles differ
    // from the defaults 215 and 145 for the same reason.
    const std::vector<TNameCase> knobCases = {
        { &KK::ringLevelAtCenter, true, "Edit knob dial centering for k" },
        { &KK::numDiscreteSteps, "4", "Change number of knob discrete steps for k" },
        { &KK::startAngle, "200", "Change knob start angle for k" }, { &KK::endAngle, "100", "Change knob end angle for k" },
        { &KK::displayPct, true, "Change display-percent flag for k" },
        { &KK::knobControlsRingValue, false, "Edit Knob-Controls-Ring Flag for k" },
        { &CK::rangeType, 2, "Range type for k" }, { &CK::customSkewValue, "0.5", "Custom skew value for k" },
        { &CK::skewFromCenter, true, "Skew-from-center flag for k" }, { &CK::rangeType, 1, "Range type for k" },
        { &CK::customMidpoint, "0.6", "Skew midpoint for k" } };
    // The scroll bar's range rows use the numeric minimum and maximum keys, not the text keys of
    // the knob and slider.
    const std::vector<TNameCase> barCases = {
        { &ControlKeys::minValue, "5", "Edit b Min Value" }, { &ControlKeys::maxValue, "50", "Edit b Max Value" },
        { &SBK::autoHide, true, "Edit auto-hide flag for b" }, { &SBK::thumbSize, "7", "Edit thumb size for b" },
        { &SBK::scrollPosition, "9", "Edit scroll position for b" }, { &SBK::cornerSize, "2", "Edit thumb corner size for b" } };

    auto run = [this] (CEditableControl& control, const std::vector<TNameCase>& cases)
    {
        for (auto& c : cases)
        {
            // Without this, an edit that recorded nothing could be judged by the name of an
            // earlier step.
            services.undo.clearUndoHistory();
            Edit (control, *c.key, c.value);
            EXPECT_EQ (services.undo.getUndoDescription(), c.name) << c.key->toString();
        }
    };
    run (Slider ("s"), sliderCases);
    run (Knob ("k"), knobCases);
    run (Scrollbar ("b"), barCases);
}
