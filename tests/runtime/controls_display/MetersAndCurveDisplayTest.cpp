#include "runtime/controls_display/ControlsDisplaySupport.h"
#include "runtime/controls/panel/OmbrixVUMeter.h"
#include "runtime/controls/panel/OmbrixAnalogVUMeter.h"
#include "runtime/controls/panel/OmbrixDigitalCounter.h"
#include "runtime/controls/panel/OmbrixLED.h"
#include "runtime/controls/panel/OmbrixCurveControl.h"
#include "runtime/controls/MeterSkinFixtures.h"
#include "runtime/controls/CurveGestures.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <array>
#include <thread>
#include <vector>

using namespace MeterSkinFixtures;
using namespace CurveGestures;
using ControlsDisplaySupport::Panel;

namespace
{
void ExpectEdit (const std::array<float, 4>& edit, std::array<float, 4> expected)
{
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR (edit[i], expected[i], 1.0e-5f) << "coordinate " << i;
}

bool LoadPanel (Panel& panel, juce::String& failure)
{
    return panel.LoadModule ("meterspanel/MetersModule", failure);
}

// Parses "a,b,c,d;a,b,c,d;" as the Java curve reports its edits.
std::vector<std::array<float, 4>> ParseEdits (const juce::String& text)
{
    std::vector<std::array<float, 4>> edits;
    for (const auto& item : juce::StringArray::fromTokens (text, ";", {}))
    {
        if (item.isEmpty())
            continue;
        auto numbers = juce::StringArray::fromTokens (item, ",", {});
        std::array<float, 4> edit {};
        for (int i = 0; i < 4 && i < numbers.size(); ++i)
            edit[(size_t) i] = numbers[i].getFloatValue();
        edits.push_back (edit);
    }
    return edits;
}

// The skins the panel's controls pick by name.
struct PanelSkins
{
    explicit PanelSkins (Panel& panel)
    {
        panel.AddSkin ("vu", "vert-vumeter", WriteVUMeterSkin (folder, false));
        panel.AddSkin ("needle", "analog-vumeter", WriteAnalogMeterSkin (folder, -45, 45, "ffff0000", 3));
        panel.AddSkin ("counter", "digital-counter", WriteCounterSkin (folder));
        panel.AddSkin ("led", "led", WriteLEDSkin (folder, 0));
    }
    SkinFixtures::Folder folder;
};
}

TEST (MetersDisplay, JavaCreatesTheControlsAndDrivesTheirLevels)
{
    Panel panel;
    juce::String failure;
    ASSERT_TRUE (LoadPanel (panel, failure)) << failure;
    PanelSkins skins (panel);

    auto* vu = panel.Find<OmbrixVUMeter> ("vu");
    auto* needle = panel.Find<OmbrixAnalogVUMeter> ("needle");
    auto* counter = panel.Find<OmbrixDigitalCounter> ("counter");
    auto* noDigits = panel.Find<OmbrixDigitalCounter> ("none");
    auto* manyDigits = panel.Find<OmbrixDigitalCounter> ("many");
    ASSERT_NE (vu, nullptr);
    ASSERT_NE (needle, nullptr);
    ASSERT_NE (counter, nullptr);
    ASSERT_NE (noDigits, nullptr);
    ASSERT_NE (manyDigits, nullptr);
    EXPECT_EQ (vu->getParentComponent(), panel.module.get());
    EXPECT_EQ (vu->displayName, "Level");
    EXPECT_EQ (needle->getBounds(), juce::Rectangle<int> (20, 0, 200, 100));
    EXPECT_TRUE (needle->isShowing());

    // Digit counts that would divide by zero or overflow are limited.
    EXPECT_EQ (counter->GetNumberOfDigits(), 4);
    EXPECT_EQ (noDigits->GetNumberOfDigits(), 1);
    EXPECT_EQ (manyDigits->GetNumberOfDigits(), 9);
    EXPECT_EQ (manyDigits->GetMaximum(), 999999999);

    panel.Call ("SkinAll");
    EXPECT_EQ (needle->GetBorderSize(), 3);
    panel.Call ("ShowLevels");

    // The bar rises at the next tick; the needle glides there in two.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return vu->GetDisplayedLevel() == 0.25f; }));
    EXPECT_EQ (vu->GetLitBand(), juce::Rectangle<int> (0, 75, 10, 25));
    EXPECT_EQ (PixelOf (*vu, 5, 90).getGreen(), 255);
    EXPECT_EQ (PixelOf (*vu, 5, 50).getGreen(), 0x40);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return needle->GetNeedleTip() == juce::Point<float> (170.0f, 49.0f); }));

    // The needle at full scale: 45 degrees right of straight up from the
    // pivot (100, 120), three pixels thick, clipped three pixels inside.
    auto onNeedle = [&] (int y) { return juce::roundToInt (100.0f + (120.0f - (float) y) * std::tan (juce::MathConstants<float>::pi / 4.0f)); };
    // The line is smoothed at its edges: mostly red is the needle.
    auto isNeedle = [] (juce::Colour c) { return c.getRed() >= 0x80 && c.getGreen() == 0 && c.getBlue() == 0; };
    auto needleImage = needle->createComponentSnapshot (needle->getLocalBounds(), false, 1.0f);
    for (int y : { 60, 80, 90 })
        EXPECT_TRUE (isNeedle (needleImage.getPixelAt (onNeedle (y), y))) << "row " << y;
    EXPECT_EQ (needleImage.getPixelAt (onNeedle (60) - 6, 60), juce::Colour (0xff000000));
    EXPECT_EQ (needleImage.getPixelAt (onNeedle (98), 98), juce::Colour (0xff000000));

    // Half scale stands straight up.
    panel.CallWithInt ("ShowLevel", 50);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return needle->GetDisplayedLevel() == 0.5f; }));
    needleImage = needle->createComponentSnapshot (needle->getLocalBounds(), false, 1.0f);
    EXPECT_TRUE (isNeedle (needleImage.getPixelAt (100, 50)));
    EXPECT_EQ (needleImage.getPixelAt (105, 50), juce::Colour (0xff000000));

    // Counter: the value, then segments and justification from a Java thread.
    EXPECT_EQ (counter->DescribeCells().joinIntoString ("|"), " |-|4|2");
    EXPECT_EQ (counter->GetJustification(), juce::Justification::left);
    EXPECT_EQ (PixelOf (*noDigits, 50, 20), DigitColour (7));
    panel.Call ("SegmentsFromAThread");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return counter->GetJustification() == juce::Justification::bottomRight; }));
    EXPECT_EQ (counter->DescribeCells().joinIntoString ("|"), "6|0|8|127");
}

TEST (MetersDisplay, AnLedEndsASingleBlinkDarkWhateverJavaSetMeanwhile)
{
    Panel panel;
    juce::String failure;
    ASSERT_TRUE (LoadPanel (panel, failure)) << failure;
    PanelSkins skins (panel);
    panel.Call ("SkinAll");
    auto* led = panel.Find<OmbrixLED> ("led");
    ASSERT_NE (led, nullptr);

    panel.CallWithInt ("Blink", 150);
    EXPECT_EQ (led->GetLevel(), 1.0);
    EXPECT_EQ (PixelOf (*led, 5, 5), juce::Colour (0xffff0000));
    panel.Call ("Darken");
    EXPECT_EQ (led->GetLevel(), 0.0);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! led->IsBlinking(); }));
    EXPECT_EQ (led->GetLevel(), 0.0);
    EXPECT_EQ (PixelOf (*led, 5, 5), juce::Colour (0xff000000));

    // Periodic blinking from a Java thread: lit at once at the last lit level,
    // until Java stops it.
    panel.Call ("BlinkEveryFromAThread");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return led->IsBlinking(); }));
    EXPECT_EQ (led->GetOnTime(), 600);
    panel.Call ("StopBlinking");
    EXPECT_FALSE (led->IsBlinking());
    EXPECT_EQ (led->GetLevel(), 0.0);
}

TEST (MetersDisplay, CurveEditsUndoAndResetReachJava)
{
    Panel panel;
    juce::String failure;
    ASSERT_TRUE (LoadPanel (panel, failure)) << failure;
    auto* curve = panel.Find<OmbrixCurveControl> ("env");
    ASSERT_NE (curve, nullptr);
    ASSERT_NE (curve->onValueEditedMethod, nullptr);
    auto& undo = panel.cabinet.GetUndoManager();

    // Colours: every state, or only the one named.
    panel.Call ("StyleCurve");
    for (int state = 0; state < 4; ++state)
        EXPECT_EQ (curve->GetCurveColour (state), 0xffff0000u);
    EXPECT_EQ (curve->GetDottedLineColour (1), 0xff00ff00u);
    EXPECT_EQ (curve->GetDottedLineColour (0), 0u);
    auto image = curve->createComponentSnapshot (curve->getLocalBounds(), false, 1.0f);
    EXPECT_EQ (image.getPixelAt (50, 30), juce::Colour (0xffff0000));   // a straight curve while the point is central
    EXPECT_EQ (image.getPixelAt (50, 10), juce::Colour (0xff0000ff));
    EXPECT_EQ (panel.CallString ("TakeEdits"), "");

    // A drag of control point 1: every step reaches Java.
    Drag (*curve, curve->GetControlPoint1Bounds().toFloat().getCentre(), { 20.0f, -40.0f });
    auto edits = ParseEdits (panel.CallString ("TakeEdits"));
    ASSERT_EQ (edits.size(), 1u);
    ExpectEdit (edits[0], { 0.6f, 0.7f, 0.5f, 0.5f });
    EXPECT_FALSE (undo.canUndo());   // only a drag of the curve itself is undoable

    // While a module's file dialog is open its Java thread waits inside that
    // call: the point still follows the pointer and a reset still resets, but
    // Java hears of neither.
    {
        const juce::ScopedValueSetter<bool> dialogOpen (panel.cabinet.nativeDialogOpen, true);
        Drag (*curve, curve->GetControlPoint1Bounds().toFloat().getCentre(), { -20.0f, 40.0f });
        EXPECT_EQ (curve->GetControlPoint1(), juce::Point<float> (0.5f, 0.5f));
        panel.cabinet.doubleClickToEdit = false;
        curve->SetControlPoint1 (0.6f, 0.7f);
        curve->mouseDoubleClick (MouseAt (*curve, { 5.0f, 5.0f }, { 5.0f, 5.0f }, 2));
        panel.cabinet.doubleClickToEdit = true;
        EXPECT_EQ (curve->GetControlPoint1(), juce::Point<float> (0.5f, 0.5f));
        EXPECT_EQ (panel.CallString ("TakeEdits"), "");
    }

    // While the rack's controls are locked a drag leaves the point where it
    // is, and Java hears of no edit, neither of the drag nor of a reset.
    {
        const juce::ScopedValueSetter<bool> locked (panel.cabinet.controlsLocked, true);
        Drag (*curve, curve->GetControlPoint1Bounds().toFloat().getCentre(), { 20.0f, -40.0f });
        EXPECT_EQ (curve->GetControlPoint1(), juce::Point<float> (0.5f, 0.5f));
        panel.cabinet.doubleClickToEdit = false;
        curve->mouseDoubleClick (MouseAt (*curve, { 5.0f, 5.0f }, { 5.0f, 5.0f }, 2));
        panel.cabinet.doubleClickToEdit = true;
        EXPECT_EQ (panel.CallString ("TakeEdits"), "");
    }

    // A constrained drag of the curve, then its undo and redo.
    panel.Call ("ConstrainCurve");
    curve->SetControlPoint1 (0.5f, 0.5f);
    Drag (*curve, { 20.0f, 30.0f }, { 50.0f, 0.0f });
    edits = ParseEdits (panel.CallString ("TakeEdits"));
    ASSERT_EQ (edits.size(), 1u);
    ExpectEdit (edits[0], { 0.75f, 0.25f, 0.5f, 0.5f });
    EXPECT_EQ (undo.getUndoDescription(), "Set env");
    ASSERT_TRUE (undo.undo());
    edits = ParseEdits (panel.CallString ("TakeEdits"));
    ASSERT_EQ (edits.size(), 1u);
    ExpectEdit (edits[0], { 0.5f, 0.5f, 0.5f, 0.5f });
    ASSERT_TRUE (undo.redo());
    edits = ParseEdits (panel.CallString ("TakeEdits"));
    ASSERT_EQ (edits.size(), 1u);
    ExpectEdit (edits[0], { 0.75f, 0.25f, 0.5f, 0.5f });

    // A double-click reset, when the host setting lets a double click reset.
    panel.cabinet.doubleClickToEdit = false;
    curve->mouseDoubleClick (MouseAt (*curve, { 5.0f, 5.0f }, { 5.0f, 5.0f }, 2));
    panel.cabinet.doubleClickToEdit = true;
    edits = ParseEdits (panel.CallString ("TakeEdits"));
    ASSERT_EQ (edits.size(), 1u);
    ExpectEdit (edits[0], { 0.5f, 0.5f, 0.5f, 0.5f });

    // Restoring state tells Java once per coordinate and once at the end.
    juce::ValueTree state ("state");
    state.setProperty ("env.ctrl1.x", 0.1, nullptr);
    state.setProperty ("env.ctrl1.y", 0.2, nullptr);
    state.setProperty ("env.ctrl2.x", 0.3, nullptr);
    state.setProperty ("env.ctrl2.y", 0.4, nullptr);
    curve->RestoreState (state);
    edits = ParseEdits (panel.CallString ("TakeEdits"));
    ASSERT_EQ (edits.size(), 5u);
    ExpectEdit (edits[4], { 0.1f, 0.2f, 0.3f, 0.4f });

    // Setters from a Java thread arrive on the message thread, and tell Java nothing.
    panel.Call ("CurveFromAThread");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return curve->GetBorderColour (2) == 0x04010203u; }));
    EXPECT_EQ (curve->GetControlPoint2(), juce::Point<float> (0.1f, 0.9f));
    EXPECT_EQ (curve->GetCurveType(), OmbrixCurveControl::cubic);
    EXPECT_EQ (curve->GetBorderColour (0), 0u);
    EXPECT_EQ (panel.CallString ("TakeEdits"), "");
}
