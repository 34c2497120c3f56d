/*
 * Fills one Java module class with controls of many kinds in plain and awkward settings, then has
 * javac compile it against the built SDK jar. The place lambda is the common path: it sets the
 * values and position, writes the control's lines into the shared code and moves on the number
 * that keeps names apart. Skin names and overlays are registered before the controls that refer to
 * them, and the text is taken once all controls are placed. Selected fragments are searched for
 * before compiling, because a setting that was silently dropped would still leave valid Java.
 */
#include "KindsTestFixture.h"
#include "designer/controls/CEditableCurve.h"

using namespace KindTests;

namespace
{
    using KindCompileTest = KindsTest;

    // Returns true only if javac started, ended in time and gave exit code 0. When javac ran but
    // rejected the source, output still holds its messages for the caller to print; when it could
    // not be started, output is left as it was.
    bool RunJavac (const juce::StringArray& command, juce::String& output)
    {
        juce::ChildProcess process;
        // javac reports its errors on the error stream, so both streams are asked for.
        if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return false;
        // Read before the wait: a long error list could otherwise fill the pipe and keep javac
        // from ending.
        output = process.readAllProcessOutput();
        // The limit is in milliseconds, so three minutes.
        if (! process.waitForProcessToFinish (180000))
        {
            process.kill();
            return false;
        }
        return process.getExitCode() == 0;
    }
}

// The lines of knobs, sliders and scroll bars in their main configurations,
// written into a module class by their own insertion and updates, compile
// with javac against our SDK.
TEST_F (KindCompileTest, LinesOfEveryKindCompileWithJavac)
{
    // Controls store a skin as an id while the Java line carries its name: the ring id below comes
    // out as SetRingSkin( "Orange Ring" ). The quotes inside the third name would end a Java
    // literal early if they were written unescaped.
    services.skinNames["5b03a1dcf89f4f9dad05f22ff125ff00"] = "Classic Knob";
    services.skinNames["459e412bc7ea49489951726e1e4db3e5"] = "Vertical Slider";
    services.skinNames["29142411994246a3b8b09f6aedadb860"] = "Horizontal \"Slider\"";
    services.skinNames["ad9307a8d6cc76183716ed7129dc3b4d"] = "Orange Ring";

    // An empty set stands for a control with its defaults. The others hold values as text,
    // including what is no number ("abc") and a minimum above its maximum (-5 and -10). Forms such
    // as -.5 and .25 reach the source as typed, which Java accepts as numbers without a leading
    // zero.
    const std::vector<TValues> knobs = {
        {},
        { { &KK::hasKnobRing, true }, { &KK::knobRingUUID, "ad9307a8d6cc76183716ed7129dc3b4d" }, { &KK::ringLevelAtCenter, true },
          { &KK::knobControlsRingValue, false } },
        { { &KK::startAngle, "12.5" }, { &KK::endAngle, "350.75" }, { &KK::numDiscreteSteps, "5" },
          { &ControlKeys::tooltipUnits, "d\"B\\" }, { &KK::displayPct, true } },
        { { &ControlKeys::minValueString, "abc" }, { &ControlKeys::maxValueString, "5" }, { &CK::rangeType, 1 },
          { &CK::customMidpoint, "-.5" } },
        { { &ControlKeys::minValueString, "-5" }, { &ControlKeys::maxValueString, "-10" }, { &CK::rangeType, 2 },
          { &CK::customSkewValue, ".25" }, { &CK::skewFromCenter, true } },
        { { &CK::rangeType, 3 }, { &CK::customSkewValue, "2" }, { &ControlKeys::isHighResolution, true } },
    };
    // The third set should give SetSliderSize( 30, 10 ), thumb width before height, and
    // SetRangeMaxBlankPixels( 3 ). The fourth has a lone point as its minimum, which is no number
    // in Java.
    const std::vector<TValues> sliders = {
        {},
        { { &SK::isVertical, false }, { &SK::numDiscreteSteps, 3 }, { &SK::displayPct, true }, { &ControlKeys::tooltipUnits, "Hz" } },
        { { &SK::customComponentSizes, true }, { &SK::trackWidth, 20 }, { &SK::thumbWidth, 30 }, { &SK::thumbHeight, 10 },
          { &SK::blankPixelsMinEnd, 12 }, { &SK::blankPixelsMaxEnd, 3 } },
        { { &CK::rangeType, 1 }, { &CK::customMidpoint, "0.25" }, { &ControlKeys::minValueString, "." } },
        { { &CK::rangeType, 2 }, { &CK::customSkewValue, "0.5" }, { &CK::skewFromCenter, true },
          { &ControlKeys::wantsMouseNotifications, true } },
    };
    // Colours are hexadecimal with alpha first, and a short text lacks its leading zeros:
    // "a102030" reads as 0a 10 20 30, so the line is SetThumbColor( 16, 32, 48, 10 ), with alpha
    // last. "5-3" and "-" consist of characters a number may hold, yet are no numbers.
    const std::vector<TValues> bars = {
        {},
        { { &SBK::isVertical, false }, { &SBK::autoHide, true }, { &SBK::cornerSize, "2.5" } },
        { { &ControlKeys::minValue, "50" }, { &ControlKeys::maxValue, "10" }, { &SBK::thumbSize, "5-3" },
          { &SBK::scrollPosition, "-" }, { &SBK::thumbColor, "a102030" }, { &SBK::backgroundColor, "0" } },
    };

    // One counter runs through all kinds. The name argument is built before place runs and raises
    // it, so name and position agree: bar12 sits at x 120.
    int number = 0;
    auto place = [&] (CEditableControl& control, const TValues& values)
    {
        // The keys are held as pointers, hence the dereference. Values go straight into the tree
        // with no undo manager, so it can hold odd text just as a stored tree might.
        for (auto& v : values)
            control.GetControlTree().setProperty (*v.first, v.second, nullptr);
        control.SetControlPosition (10 * number, 20, nullptr);
        control.UpdateBaseCode (&code);
        // A second pass rewrites everything in place, as after a change.
        control.UpdateBaseCode (&code);
        ++number;
    };
    for (auto& values : knobs)
        place (Knob ("knob" + juce::String (number)), values);
    for (auto& values : sliders)
        place (Slider ("slider" + juce::String (number)), values);
    for (auto& values : bars)
        place (Scrollbar ("bar" + juce::String (number)), values);
    place (Switch ("switch" + juce::String (number)), {});
    place (Switch ("switch" + juce::String (number)), { { &SwitchKeys::initialState, 1 } });
    place (Canvas ("canvas" + juce::String (number)), {});
    place (Canvas ("canvas" + juce::String (number)), { { &ControlKeys::isHighResolution, true } });
    place (Checkbox ("box" + juce::String (number)), {});
    place (Listbox ("list" + juce::String (number)), {});
    place (Counter ("counter" + juce::String (number)), {});
    // Quotes, a backslash and a line break in one text. A raw line break is not allowed inside a
    // Java string literal, so it has to be escaped too.
    place (Label ("label" + juce::String (number)), { { &TextLabelKeys::text, "say \"hi\"\\ \n" } });
    place (EditText ("text" + juce::String (number)), { { &TextLabelKeys::singleClickEdit, true }, { &TextLabelKeys::horizontalOrientation, 3 },
                                                        { &TextLabelKeys::verticalOrientation, 2 }, { &TextLabelKeys::typeface, "Trebuchet" } });
    place (Counter ("counter" + juce::String (number)), { { &CounterKeys::numDigits, 9 }, { &CounterKeys::horizontalOrientation, 2 },
                                                          { &CounterKeys::verticalOrientation, 0 } });

    // The overlay's path has a folder and quotes, but the Java line names only the file, with its
    // quotes escaped. The controls refer to it by the id, which star repeats as text.
    services.AddOverlay ("/pictures/star \"1\".png", juce::Uuid ("11111111111111111111111111111111"));
    const juce::String star ("11111111111111111111111111111111");
    place (Button ("button" + juce::String (number)), {});
    // The hover colour "80ff0000" has alpha 80, which is 128, and full red, so it is expected as
    // new Color( 255, 0, 0, 128 ).
    place (Button ("button" + juce::String (number)),
           { { &ControlKeys::hasTextOverlay, true }, { &ControlKeys::textOverlayText, "say \"hi\"\\ end" },
             { &ControlKeys::textOverlayTypeface, "Arial \"Bold\"" }, { &ButtonKeys::addCustomStateTextColorOverlays, true },
             { &ButtonKeys::hoverTextColor, "80ff0000" }, { &ButtonKeys::disabledTextColor, "ff102030" },
             { &ControlKeys::textOverlayHasCustomRect, true }, { &ControlKeys::textOverlayRectLeft, "-3" },
             { &ControlKeys::textOverlayRectWidth, 20 }, { &PushButtonKeys::autoRepeat, true } });
    place (Button ("button" + juce::String (number)),
           { { &ControlKeys::hasOverlays, true }, { &ControlKeys::overlay, star }, { &ButtonKeys::addCustomStateOverlays, true },
             { &ButtonKeys::pushedOverlayId, star }, { &ControlKeys::textOverlayHorizontalJustification, 3 } });
    place (Toggle ("toggle" + juce::String (number)), {});
    // The group id keeps its blanks: " 7 " shows up in the constructor with two blanks on either
    // side, which Java ignores. The overlay text is a backslash followed by a quote, and each
    // needs an escape of its own.
    place (Toggle ("toggle" + juce::String (number)),
           { { &ToggleKeys::isInitiallyToggled, true }, { &ToggleKeys::groupID, " 7 " }, { &ControlKeys::hasOverlays, true },
             { &ControlKeys::hasTextOverlay, true }, { &ControlKeys::textOverlayText, "\\\"" },
             { &ButtonKeys::addCustomStateOverlays, true }, { &ButtonKeys::addCustomStateTextColorOverlays, true },
             { &ToggleKeys::overlayIds[0], star }, { &ToggleKeys::overlayIds[3], star }, { &ToggleKeys::textColors[1], "ff00ff00" },
             { &ControlKeys::textOverlayVerticalJustification, 2 } });

    // Lines are live only once taken off the background.
    const std::vector<TValues> lines = {
        { { &ControlKeys::isBackgroundObject, false } },
        { { &ControlKeys::isBackgroundObject, false }, { &LineKeys::hasArrow, true }, { &LineKeys::thickness, "2.5" },
          { &LineKeys::colour, "0" }, { &LineKeys::startX, -3 } },
    };
    // The thickness 2.5 is written with a (float) cast, as Java does not narrow a double literal
    // to a float parameter by itself.
    for (auto& values : lines)
        place (Line ("line" + juce::String (number)), values);
    // The background colour "0" is zero in all four parts, alpha included, and still has to give a
    // full new Color( 0, 0, 0, 0 ).
    const std::vector<TValues> rectangles = {
        { { &ControlKeys::isBackgroundObject, false } },
        { { &ControlKeys::isBackgroundObject, false }, { &RectangleKeys::backgroundColor, "0" }, { &RectangleKeys::borderSize, "12" },
          { &RectangleKeys::cornerSize, "7" } },
    };
    for (auto& values : rectangles)
        place (Rectangle ("rect" + juce::String (number)), values);
    place (Ellipse ("ellipse" + juce::String (number)), { { &ControlKeys::isBackgroundObject, false }, { &EllipseKeys::borderSize, 3 } });
    const std::vector<TValues> curves = {
        {},
        { { &CurveKeys::curveType, 0 }, { &CurveKeys::controlPt1EditType, 2 }, { &CurveKeys::minValue, -1.0 },
          { &CurveKeys::startValue, 0.26 }, { &CurveKeys::useCustomCurve, true }, { &CurveKeys::useCustomBackground, true },
          { &CurveKeys::useCustomBorder, true }, { &CurveKeys::useCustomDottedLine, true } },
    };
    for (auto& values : curves)
    {
        // Curves are created here by type id, and the local pointer owns the new control at first.
        auto control = CreateControlOfType (nullptr, CEditableCurve::typeId, &services);
        auto& curve = *dynamic_cast<CEditableCurve*> (control.get());
        curve.SetNames ("curve" + juce::String (number), "curve" + juce::String (number), "curve" + juce::String (number));
        // The plain pointer is registered before the move, since control is empty afterwards. The
        // curve reference stays good, because moving hands over ownership and leaves the object
        // where it is; made then keeps it alive.
        services.controls.push_back (control.get());
        made.push_back (std::move (control));
        place (curve, values);
    }

    auto source = Text();
    // Each fragment can be traced to a value above. Six knobs take numbers 0 to 5 and five sliders
    // 6 to 10, so bar12 is the second scroll bar, the horizontal one that hides itself: hence
    // false, true in its constructor.
    for (auto* expected : { "SetRingSkin( \"Orange Ring\" )", "SetKnobParams( 12.5, 350.75 )", "SetMidpointValue( -.5 )",
                            "SetRangeSkewValue( .25, true )", "SetSliderSize( 30, 10 )", "SetRangeMaxBlankPixels( 3 )",
                            "new OmbrixScrollbar( \"bar12\", \"bar12\", this, false, true )", "SetThumbColor( 16, 32, 48, 10 )",
                            "SetLineColor( new Color( 255, 255, 20, 255 ) )", "SetLineWidth( (float)2.5 )",
                            "SetRectangleColor( new Color( 0, 0, 0, 0 ) )", "SetCornerSize( 7 )", "SetEllipseColor( new Color( 165, 165, 165, 255 ) )",
                            "SetStartValue( (float)0.26 )", "OmbrixCurve.MouseState.Disabled );", "OmbrixCurve.CurveType.Cubic", "SetAutoRepeat( true )",
                            "SetOverlayStateTextColor( new Color( 255, 0, 0, 128 ), OmbrixButton.ButtonState.Hover )",
                            "SetButtonToggledStateImageOverlay( \"star \\\"1\\\".png\", OmbrixButton.ButtonState.Disabled )",
                            "this, true,  7  )" })
        EXPECT_TRUE (source.contains (expected)) << expected;

    const auto folder = TestSupport::GetTestRoot().getChildFile ("kind-compile");
    // Clears what an earlier run left, so the class file looked for at the end can only come from
    // this one.
    folder.deleteRecursively();
    folder.getChildFile ("classes").createDirectory();
    const auto file = folder.getChildFile ("TestModule.java");
    // The two false arguments ask for UTF-8 without a byte order mark, which javac would reject as
    // an illegal character at the start of the file.
    ASSERT_TRUE (file.replaceWithText (source, false, false, "\n"));

    const auto sdk = TestSupport::GetBuiltCommonData().getChildFile ("Ombrix/ombrix.jar");
    // Stops here if the jar is absent, as every SDK name would then be an error and hide the real
    // cause.
    ASSERT_TRUE (sdk.existsAsFile()) << sdk.getFullPathName();
    const juce::File javac (juce::String (TRELLANE_TEST_JDK_HOME) + "/bin/javac");
    juce::String output;
    // --release 17 fixes both the language level and the Java library that the lines may use,
    // whichever newer JDK runs the test. On failure the whole source is printed, so that the
    // places javac names can be looked up.
    EXPECT_TRUE (RunJavac ({ javac.getFullPathName(), "-encoding", "UTF-8", "--release", "17", "-cp", sdk.getFullPathName(),
                             "-d", folder.getChildFile ("classes").getFullPathName(), file.getFullPathName() }, output))
        << output << "\n" << source;
    // Confirms that the class was really written, beyond what the exit code tells.
    EXPECT_TRUE (folder.getChildFile ("classes/TestModule.class").existsAsFile());
}
