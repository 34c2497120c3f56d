/*
 * Checks the bar meter, needle meter, digital counter, LED and curve control by calling their
 * timer, mouse and paint methods directly, with no message loop running. Tests that build a
 * control create the message manager first, because timers and components rely on it. Skins are
 * written to a folder, loaded with LoadSkin and applied before pixels are sampled. Most controls
 * get null globals; the tests of undo and of the double-click setting use CurveOnRack, which
 * supplies a real cabinet and module.
 */
#include "runtime/controls/panel/OmbrixVUMeter.h"
#include "runtime/controls/panel/OmbrixAnalogVUMeter.h"
#include "runtime/controls/panel/OmbrixDigitalCounter.h"
#include "runtime/controls/panel/OmbrixLED.h"
#include "runtime/controls/panel/OmbrixCurveControl.h"
#include "ControlTestSupport.h"
#include "MeterSkinFixtures.h"
#include "CurveGestures.h"
#include <gtest/gtest.h>
#include <cmath>

using namespace MeterSkinFixtures;
using namespace CurveGestures;

namespace
{
    Skin LoadSkin (const juce::String& path)
    {
        Skin skin;
        // A failed load is reported with its path but does not stop the test; the skin is returned
        // as far as it got.
        EXPECT_TRUE (skin.LoadFromFile (path)) << path;
        return skin;
    }

    // A curve named "env" on a module of a rack, for behaviour that goes through the cabinet
    // manager. The name shows up again in the undo description.
    struct CurveOnRack
    {
        CurveOnRack()
        {
            curve = new OmbrixCurveControl (&rack.objects);
            curve->setBounds (0, 0, 100, 60);
            curve->SetName ("env");
            rack.module->addAndMakeVisible (curve);
            rack.module->AddBorrowedComponent (*curve);
        }
        // The destructor body runs before the members are destroyed, so the curve goes while its
        // module and cabinet still exist.
        ~CurveOnRack() { delete curve; }

        TestRack rack;
        OmbrixCurveControl* curve = nullptr;
    };
}

// ---- Bar meter

TEST (VUMeter, ARiseShowsAtTheNextTickAndAFallGlidesOverThree)
{
    juce::MessageManager::getInstance();
    OmbrixVUMeter meter (nullptr);
    meter.setSize (10, 100);
    // The timer runs only while a level is on its way.
    EXPECT_FALSE (meter.isTimerRunning());

    // From 0 to 0.2 is a rise, so one tick reaches the level and the timer stops again.
    meter.SetValue (0.2, true, false);
    EXPECT_TRUE (meter.isTimerRunning());
    meter.timerCallback();
    EXPECT_FLOAT_EQ (meter.GetDisplayedLevel(), 0.2f);
    EXPECT_FALSE (meter.isTimerRunning());
    // Setting a value only stores the goal. The displayed level stays at 0.2 until a tick moves
    // it.
    meter.SetValue (0.8, true, false);
    EXPECT_FLOAT_EQ (meter.GetDisplayedLevel(), 0.2f);
    meter.timerCallback();
    EXPECT_FLOAT_EQ (meter.GetDisplayedLevel(), 0.8f);

    // A fall is split into three equal steps: from 0.8 to 0.2 is 0.6, so each tick takes off 0.2.
    // The timer must keep running until the last of them.
    meter.SetValue (0.2, true, false);
    for (float expected : { 0.6f, 0.4f, 0.2f })
    {
        EXPECT_TRUE (meter.isTimerRunning());
        meter.timerCallback();
        EXPECT_NEAR (meter.GetDisplayedLevel(), expected, 1.0e-6f);
    }
    EXPECT_FALSE (meter.isTimerRunning());

    // A lower level during a fall glides from where the bar is; a higher one
    // than last shown jumps.
    meter.SetValue (1.0, true, false);
    meter.timerCallback();
    // The step is worked out anew for each lower goal. From 1.0 to 0.4 it is 0.2, which gives 0.8;
    // from there to 0.2 it is again 0.2, which gives 0.6. The 0.9 that follows is above 0.6, so it
    // drops the fall and shows at once.
    meter.SetValue (0.4, true, false);
    meter.timerCallback();
    EXPECT_NEAR (meter.GetDisplayedLevel(), 0.8f, 1.0e-6f);
    meter.SetValue (0.2, true, false);
    meter.timerCallback();
    EXPECT_NEAR (meter.GetDisplayedLevel(), 0.6f, 1.0e-6f);
    meter.SetValue (0.9, true, false);
    meter.timerCallback();
    EXPECT_FLOAT_EQ (meter.GetDisplayedLevel(), 0.9f);

    // NaN, the same level and values that do not update the display change nothing.
    meter.SetValue (std::nan (""), true, false);
    meter.timerCallback();
    EXPECT_FLOAT_EQ (meter.GetDisplayedLevel(), 0.9f);
    meter.SetValue (0.9, true, false);
    // The notify flag does not make up for a missing update: 0.1 would be a fall, yet the tick
    // after it still shows 0.9.
    meter.SetValue (0.1, false, true);
    meter.timerCallback();
    EXPECT_FLOAT_EQ (meter.GetDisplayedLevel(), 0.9f);

    // A rise is measured from the level last shown, not from one that came
    // since: two levels between ticks, both above it, show the later at once.
    meter.SetValue (0.95, true, false);
    // 0.92 is below the waiting 0.95 but above the shown 0.9. Compared with the waiting level it
    // would pass for a fall and glide.
    meter.SetValue (0.92, true, false);
    meter.timerCallback();
    EXPECT_FLOAT_EQ (meter.GetDisplayedLevel(), 0.92f);
}

TEST (VUMeter, TheLitBandStandsOnTheBottomOrHangsFromTheTop)
{
    juce::MessageManager::getInstance();
    SkinFixtures::Folder f;
    auto upright = LoadSkin (WriteVUMeterSkin (f, false));
    // Both skins stay loaded through the loop, and each case applies the one it needs to a fresh
    // meter.
    auto reversed = LoadSkin (WriteVUMeterSkin (f, true));

    struct Case { bool reversed; double level; juce::Rectangle<int> band; };
    // The meter is 100 pixels high, so 0.25 lights 25 rows: 75 to 99 upright, 0 to 24 reversed.
    // 1.5 is held to the full height and -0.1 gives an empty band, which contains no row. Of the
    // sampled rows 5, 50 and 95, a quarter therefore lights only 95 upright and only 5 reversed.
    const Case cases[] = {
        { false, 0.25, { 0, 75, 10, 25 } },
        { true, 0.25, { 0, 0, 10, 25 } },
        { false, 1.5, { 0, 0, 10, 100 } },
        { false, -0.1, {} },
    };
    for (const auto& c : cases)
    {
        OmbrixVUMeter meter (nullptr);
        meter.setSize (10, 100);
        meter.stopTimer();
        meter.ApplySkin (c.reversed ? reversed : upright);
        EXPECT_EQ (meter.IsSignalReversed(), c.reversed);
        // The level is shown directly, so no tick or glide comes between the value and the band.
        meter.ShowLevel (c.level);
        EXPECT_EQ (meter.GetLitBand(), c.band) << c.level;

        // Lit rows show the signal image, the others the base image.
        for (int y : { 5, 50, 95 })
            EXPECT_EQ (PixelOf (meter, 5, y).getGreen(), c.band.contains (5, y) ? 255 : 0x40) << c.level << " row " << y;
    }
}

// ---- Needle meter

TEST (AnalogVUMeter, SkinAnglesAreDegreesFromStraightUp)
{
    // The conversion is (degrees - 90) * pi / 180, so 90 gives 0, 0 gives -pi / 2 and 450 gives 2
    // * pi. At 450 degrees a factor built from 3.14 would be off by about 0.003, far beyond the
    // tolerance used there.
    const float pi = juce::MathConstants<float>::pi;
    EXPECT_FLOAT_EQ (OmbrixAnalogVUMeter::SkinDegreesToRadians (90), 0.0f);
    EXPECT_NEAR (OmbrixAnalogVUMeter::SkinDegreesToRadians (0), -pi / 2.0f, 1.0e-6f);
    // A whole turn is a whole turn: the factor is pi / 180, not 3.14 / 180.
    EXPECT_NEAR (OmbrixAnalogVUMeter::SkinDegreesToRadians (450), 2.0f * pi, 1.0e-5f);
    EXPECT_NEAR (OmbrixAnalogVUMeter::SkinDegreesToRadians (-90), -pi, 1.0e-6f);
}

TEST (AnalogVUMeter, TheNeedleGlidesToEachLevelInTwoTicks)
{
    juce::MessageManager::getInstance();
    SkinFixtures::Folder f;
    auto skin = LoadSkin (WriteAnalogMeterSkin (f, -45, 45, "ffff0000", 3));

    OmbrixAnalogVUMeter meter (nullptr);
    meter.setSize (200, 100);
    EXPECT_FALSE (meter.isTimerRunning());
    meter.ApplySkin (skin);
    EXPECT_EQ (meter.GetNeedleColour(), juce::Colour (0xffff0000));
    EXPECT_EQ (meter.GetBorderSize(), 3);
    // The pivot lies 20 pixels below the bottom edge and the needle is 100 long. At level 0 it
    // leans 45 degrees to the left: 100 * sin 45 is 70.7, so the tip is at (29.3, 49.3), cut to
    // whole pixels.
    EXPECT_EQ (meter.GetPivot().toInt(), juce::Point<int> (100, 120));
    EXPECT_EQ (meter.GetNeedleTip(), juce::Point<float> (29.0f, 49.0f));

    // The meter is not showing: the glide advances, the needle stays.
    meter.SetValue (1.0, true, false);
    // Each change takes two equal steps, so going from 0 to 1 passes 0.5. A meter that is on no
    // window is not showing, which is why the tip still has its place for level 0 after both
    // ticks.
    meter.timerCallback();
    EXPECT_FLOAT_EQ (meter.GetDisplayedLevel(), 0.5f);
    EXPECT_TRUE (meter.isTimerRunning());
    meter.timerCallback();
    EXPECT_FLOAT_EQ (meter.GetDisplayedLevel(), 1.0f);
    EXPECT_EQ (meter.GetNeedleTip(), juce::Point<float> (29.0f, 49.0f));
    EXPECT_FALSE (meter.isTimerRunning());

    // Placed by force (as a resize does): half way, then at the target.
    struct Step { double level; juce::Point<float> half, target; };
    // The steps depend on their order: the first falls from the 1.0 reached above, the second
    // rises from the 0.0 the first ends on. Both therefore pass 0.5, where the needle points
    // straight up to (100, 20). At level 1 the tip's x is 170.7, cut to 170.
    const Step steps[] = { { 0.0, { 100.0f, 20.0f }, { 29.0f, 49.0f } }, { 1.0, { 100.0f, 20.0f }, { 170.0f, 49.0f } } };
    for (const auto& step : steps)
    {
        meter.SetValue (step.level, true, false);
        // Passing true moves the needle although the meter is not showing. One call makes one step
        // of the glide.
        meter.UpdateNeedle (true);
        // Straight up, the sine is close to zero and may fall on either side of it, so cutting to
        // whole pixels can give 99 or 100.
        EXPECT_NEAR (meter.GetNeedleTip().x, step.half.x, 1.0f);
        EXPECT_EQ (meter.GetNeedleTip().y, step.half.y);
        meter.UpdateNeedle (true);
        EXPECT_EQ (meter.GetNeedleTip(), step.target);
    }

    // NaN and the same level change nothing.
    meter.SetValue (std::nan (""), true, false);
    // The level is already 1.0, so no new glide begins and the forced update has nothing to move.
    meter.SetValue (1.0, true, false);
    meter.UpdateNeedle (true);
    EXPECT_FLOAT_EQ (meter.GetDisplayedLevel(), 1.0f);
}

// ---- Digital counter

// The border size clips the needle that far inside every edge and is the
// needle's thickness.
TEST (AnalogVUMeter, TheBorderClipsTheNeedleInsideTheEdges)
{
    juce::MessageManager::getInstance();
    SkinFixtures::Folder f;
    auto skin = LoadSkin (WriteAnalogMeterSkin (f, -45, 45, "ffff0000", 3));
    OmbrixAnalogVUMeter meter (nullptr);
    meter.setSize (200, 100);
    meter.ApplySkin (skin);
    meter.SetValue (0.5, true, false);   // straight up from below the bottom edge
    // Two updates finish the glide from 0 to 0.5. After one the needle would still lean to the
    // left.
    meter.UpdateNeedle (true);
    meter.UpdateNeedle (true);
    // These two stop the test on failure, because the pixels sampled below lie on the needle only
    // if it stands upright.
    ASSERT_NEAR (meter.GetNeedleTip().x, 100.0f, 1.0f);
    ASSERT_EQ (meter.GetNeedleTip().y, 20.0f);
    // The column is taken from the tip itself, since it may be 99 or 100.
    const int x = (int) meter.GetNeedleTip().x;

    juce::Image image (juce::Image::ARGB, 200, 100, true);
    {
        // The inner block ends the graphics context before the pixels are read.
        juce::Graphics g (image);
        meter.paint (g);
    }
    // Row 60 lies between the tip at 20 and the bottom edge, so the needle must cross it. Row 98
    // would be crossed too, as the pivot is at 120, but a border of 3 leaves rows 97 to 99 outside
    // the clip.
    EXPECT_EQ (image.getPixelAt (x, 60).getARGB(), 0xffff0000u);
    EXPECT_EQ (image.getPixelAt (x - 1, 60).getARGB(), 0xffff0000u) << "three pixels thick";
    EXPECT_NE (image.getPixelAt (x, 98).getARGB(), 0xffff0000u) << "clipped inside the bottom edge";
}

// The number of digits is held to 1 to 9 and sets the range. A minus sign takes up one position,
// so four digits span -999 to 9999, and a single digit has no room for a sign and starts at 0.
// Nine nines still fit a 32-bit int, ten would not.
TEST (DigitalCounter, DigitCountsOutsideOneToNineAreLimited)
{
    juce::MessageManager::getInstance();
    struct Case { int asked, digits, minimum, maximum; };
    const Case cases[] = {
        { 0, 1, 0, 9 }, { -3, 1, 0, 9 }, { 1, 1, 0, 9 }, { 4, 4, -999, 9999 },
        { 9, 9, -99999999, 999999999 }, { 10, 9, -99999999, 999999999 }, { 40, 9, -99999999, 999999999 },
    };
    for (const auto& c : cases)
    {
        OmbrixDigitalCounter counter (nullptr, c.asked);
        EXPECT_EQ (counter.GetNumberOfDigits(), c.digits) << c.asked;
        EXPECT_EQ (counter.GetMinimum(), c.minimum) << c.asked;
        EXPECT_EQ (counter.GetMaximum(), c.maximum) << c.asked;
        EXPECT_EQ (counter.GetSegmentMasks().size(), c.digits);

        // The setter must apply the same limits as the constructor, so each count is also given to
        // a counter that began with four digits.
        OmbrixDigitalCounter resized (nullptr, 4);
        resized.SetNumberOfDigits (c.asked);
        EXPECT_EQ (resized.GetNumberOfDigits(), c.digits) << c.asked;
        EXPECT_EQ (resized.GetMaximum(), c.maximum) << c.asked;
    }

    // A counter asked for no digits still paints its one cell.
    SkinFixtures::Folder f;
    auto skin = LoadSkin (WriteCounterSkin (f));
    OmbrixDigitalCounter counter (nullptr, 0);
    counter.setSize (100, 40);
    counter.ApplySkin (skin);
    counter.SetValue (5, true, false);
    // The single cell is centred on the background, so the middle pixel falls inside it.
    EXPECT_EQ (PixelOf (counter, 50, 20), DigitColour (5));
}

TEST (DigitalCounter, NumbersFillTheCellsFromTheRight)
{
    juce::MessageManager::getInstance();
    SkinFixtures::Folder f;
    auto skin = LoadSkin (WriteCounterSkin (f));

    // `cells` lists the positions from left to right with bars between them; a space is an unlit
    // position.
    struct Case { int digits; double value; const char* cells; };
    // The sign stands right before the first digit, and positions left of it are blank, while
    // zeros inside a number stay, as in 1005. Values are held to the range first: 12345 becomes
    // 9999, -5000 becomes -999, and -5 on one digit becomes 0. Fractions are cut, so 3.9 shows 3.
    const Case cases[] = {
        { 4, -42, " |-|4|2" }, { 4, 7, " | | |7" }, { 4, 0, " | | |0" }, { 4, -10, " |-|1|0" },
        { 4, 12345, "9|9|9|9" }, { 4, -5000, "-|9|9|9" }, { 4, 1005, "1|0|0|5" }, { 4, 3.9, " | | |3" },
        { 1, -5, "0" }, { 2, -9, "-|9" },
    };
    for (const auto& c : cases)
    {
        OmbrixDigitalCounter counter (nullptr, c.digits);
        counter.ApplySkin (skin);
        counter.SetValue (c.value, true, false);
        EXPECT_EQ (counter.DescribeCells().joinIntoString ("|"), c.cells) << c.value;
    }

    // Without updating the display a value changes nothing.
    OmbrixDigitalCounter counter (nullptr, 4);
    // A new counter displays 0, so a stored 12 would be noticed.
    counter.SetValue (12, false, false);
    EXPECT_EQ (counter.GetDisplayedValue(), 0);
}

TEST (DigitalCounter, SegmentMasksAndSwitchingModes)
{
    juce::MessageManager::getInstance();
    OmbrixDigitalCounter counter (nullptr, 4);
    counter.SetValue (42, true, false);

    // Position 0 is the rightmost cell, while DescribeCells lists from the left, so the mask
    // appears last. Setting bars also leaves number mode, and the 42 is no longer shown.
    counter.SetDigitBars (0, 127);
    EXPECT_FALSE (counter.IsNumberMode());
    EXPECT_EQ (counter.DescribeCells().joinIntoString ("|"), "0|0|0|127");
    // A position past the last cell is held to the leftmost one: 9 becomes 3 on four digits.
    counter.SetDigitBars (9, 6);
    EXPECT_EQ (counter.DescribeCells().joinIntoString ("|"), "6|0|0|127");
    // A negative position stores nothing when setting a mask. When clearing, a few lines down, -1
    // stands for the whole row.
    counter.SetDigitBars (-1, 5);
    EXPECT_EQ (counter.DescribeCells().joinIntoString ("|"), "6|0|0|127");
    counter.ClearDigitBars (0);
    EXPECT_EQ (counter.DescribeCells().joinIntoString ("|"), "6|0|0|0");
    counter.ClearDigitBars (-1);
    EXPECT_EQ (counter.DescribeCells().joinIntoString ("|"), "0|0|0|0");

    // A value brings the number back; the masks survive.
    counter.SetDigitBars (1, 8);
    counter.SetValue (42, true, false);
    EXPECT_TRUE (counter.IsNumberMode());
    EXPECT_EQ (counter.DescribeCells().joinIntoString ("|"), " | |4|2");
    // The position is invalid, so no mask changes, but the call still switches back to bars. That
    // brings out the 8 stored before the number was shown.
    counter.SetDigitBars (-1, 0);
    EXPECT_EQ (counter.DescribeCells().joinIntoString ("|"), "0|0|8|0");
}

// Cell geometry follows from the images and two margins: 2 pixels at the sides and 1 at top and
// bottom. Four cells of 30 would need 120 pixels, but 100 less the side margins leaves 96, so they
// shrink to 24 each and start at 2 whatever the horizontal flag. Cells as high as the control move
// by the vertical margin: 1 down for top, 1 up for bottom.
TEST (DigitalCounter, TheBlockOfCellsSitsByTheJustification)
{
    juce::MessageManager::getInstance();
    SkinFixtures::Folder f;
    auto skin = LoadSkin (WriteCounterSkin (f));
    OmbrixDigitalCounter counter (nullptr, 4);
    counter.setSize (100, 40);
    counter.ApplySkin (skin);

    struct Case { int flags; juce::Rectangle<int> first; };
    const Case cases[] = {
        { juce::Justification::centred, { 2, 0, 24, 40 } },
        { juce::Justification::left, { 2, 0, 24, 40 } },
        { juce::Justification::right, { 2, 0, 24, 40 } },
        { juce::Justification::topLeft, { 2, 1, 24, 40 } },
        { juce::Justification::bottomRight, { 2, -1, 24, 40 } },
    };
    for (const auto& c : cases)
    {
        counter.SetJustification (c.flags);
        EXPECT_EQ (counter.GetFirstCellBounds(), c.first) << c.flags;
    }

    // With 200 pixels there is room for the full width of 30. Aligned right, the block starts at
    // 200 - 2 - 120 = 78.
    counter.setSize (200, 40);
    counter.SetJustification (juce::Justification::right);
    EXPECT_EQ (counter.GetFirstCellBounds(), juce::Rectangle<int> (78, 0, 30, 40));
    // The cells start at 78, 108, 138 and 168. The samples at 170, 140 and 110 hit the digit, the
    // sign and a blank cell, and 40 lies left of the block.
    counter.SetValue (-7, true, false);
    EXPECT_EQ (PixelOf (counter, 80 + 90, 20), DigitColour (7));
    EXPECT_EQ (PixelOf (counter, 80 + 60, 20), juce::Colour (0xffffffff));   // the minus sign
    EXPECT_EQ (PixelOf (counter, 80 + 30, 20), juce::Colour (0xff202020));   // a blank position
    EXPECT_EQ (PixelOf (counter, 40, 20), juce::Colour (0xff808080));        // the background
}

// A cell is as high as the unlit digit is against the background, and each
// bit of a mask draws its own bar.
TEST (DigitalCounter, CellsScaleWithTheBackgroundAndEachBitDrawsItsBar)
{
    juce::MessageManager::getInstance();
    SkinFixtures::Folder f;
    f.WritePng ("back.png", juce::Colour (0xff808080), 100, 40);
    // The unlit digit is half as high as the background, 20 against 40. On a control 40 pixels
    // high the cell is therefore 20 high and starts at 10; its width of 30 is centred in 40, which
    // gives x 5.
    f.WritePng ("off.png", juce::Colour (0xff202020), 30, 20);
    f.WritePng ("top.png", juce::Colour (0xffff0000), 30, 20);
    f.WritePng ("bottom.png", juce::Colour (0xff0000ff), 30, 20);
    f.WriteText ("bars.skin", SkinXml (0x7500, "DIGITAL-COUNTER",
                                       Section ("back", ImageState ("normal", 0x7501, "back.png"))
                                       + Section ("numoff", ImageState ("normal", 0x7502, "off.png"))
                                       + Section ("bar-top", ImageState ("normal", 0x7503, "top.png"))
                                       + Section ("bar-bottom", ImageState ("normal", 0x7504, "bottom.png"))));
    auto skin = LoadSkin (f.folder.getChildFile ("bars.skin").getFullPathName());
    OmbrixDigitalCounter counter (nullptr, 1);
    counter.setSize (40, 40);
    counter.ApplySkin (skin);
    EXPECT_EQ (counter.GetFirstCellBounds(), juce::Rectangle<int> (5, 10, 30, 20));

    // Each bar image is one flat colour over the whole cell, so a single pixel tells which bar was
    // drawn. Bit 1 draws the top bar, bit 64 the bottom bar, and an empty mask leaves the unlit
    // digit.
    counter.SetDigitBars (0, 1);
    EXPECT_EQ (PixelOf (counter, 20, 20), juce::Colour (0xffff0000));
    EXPECT_EQ (PixelOf (counter, 20, 5), juce::Colour (0xff808080));   // above the cell
    counter.SetDigitBars (0, 64);
    EXPECT_EQ (PixelOf (counter, 20, 20), juce::Colour (0xff0000ff));
    counter.SetDigitBars (0, 0);
    EXPECT_EQ (PixelOf (counter, 20, 20), juce::Colour (0xff202020));
}

// ---- LED

TEST (LED, LevelsPickTheImages)
{
    struct Case { double level; int image; };
    // Two intermediate images make four in all, so each covers a quarter of the range: the index
    // is level * 4 cut to a whole number. 0.24 gives 0.96 and stays at 0, 0.25 gives 1, and 1.0
    // would give 4 but is held to 3, the fully lit image.
    const Case withTwo[] = { { 0.0, 0 }, { 0.24, 0 }, { 0.25, 1 }, { 0.49, 1 }, { 0.5, 2 }, { 0.74, 2 }, { 0.75, 3 }, { 1.0, 3 } };
    for (const auto& c : withTwo)
        EXPECT_EQ (OmbrixLED::ImageIndexForLevel (c.level, 2), c.image) << c.level;

    juce::MessageManager::getInstance();
    SkinFixtures::Folder f;
    auto two = LoadSkin (WriteLEDSkin (f, 2));
    auto none = LoadSkin (WriteLEDSkin (f, 0));

    OmbrixLED led (nullptr);
    led.setSize (10, 10);
    led.ApplySkin (two);
    EXPECT_EQ (led.GetNumIntermediateImages(), 2);
    // 0.6 * 4 is 2.4, so image 2 is drawn: led_2, whose blue of 200 is 0xc8. 0.8 gives 3, the red
    // lit image.
    led.SetValue (0.6, true, false);
    EXPECT_EQ (PixelOf (led, 5, 5), juce::Colour (0xff0000c8));
    led.SetValue (0.8, true, false);
    EXPECT_EQ (PixelOf (led, 5, 5), juce::Colour (0xffff0000));

    // A new skin must drop the intermediate images of the one before. Without such images the
    // control blends the dark and lit images by level.
    led.ApplySkin (none);
    EXPECT_EQ (led.GetNumIntermediateImages(), 0);
    led.SetValue (0.0, true, false);
    EXPECT_EQ (PixelOf (led, 5, 5), juce::Colour (0xff000000));
    led.SetValue (0.5, true, false);
    const auto blend = PixelOf (led, 5, 5);
    // The range is wide because the result depends on which image lies on top. Read back with the
    // alpha divided out, red over black gives about 170 and black over red about 85.
    EXPECT_GT (blend.getRed(), 60);
    EXPECT_LT (blend.getRed(), 200);
    // Each image at half opacity: the panel shows through a quarter.
    EXPECT_NEAR (blend.getAlpha(), 191, 12);
}

TEST (LED, LevelsAreLimitedAndTheLastLitLevelIsWhatBlinksLight)
{
    juce::MessageManager::getInstance();
    OmbrixLED led (nullptr);
    struct Case { double value, level; };
    // The order matters for the lit level checked after the loop. 2.0 is limited and lights the
    // LED at 1.0, then -1.0 and NaN both become 0 and do not count as lit, and the final 0.3
    // replaces the 1.0.
    const Case cases[] = { { 2.0, 1.0 }, { -1.0, 0.0 }, { std::nan (""), 0.0 }, { 0.3, 0.3 } };
    for (const auto& c : cases)
    {
        // The level is stored even though neither the display update nor a notification is asked
        // for.
        led.SetValue (c.value, false, false);
        EXPECT_EQ (led.GetLevel(), c.level);
    }
    EXPECT_EQ (led.GetOnLevel(), 0.3);

    // The blink lights the LED at once, at the last lit level and not at full brightness.
    led.BlinkEvery (1000, 200);
    EXPECT_EQ (led.GetLevel(), 0.3);
    EXPECT_TRUE (led.IsBlinking());
    // Stopping leaves the LED dark but keeps the lit level, so the next blink shows 0.3 again.
    led.StopBlinking();
    EXPECT_EQ (led.GetLevel(), 0.0);
    EXPECT_FALSE (led.IsBlinking());
    // The on time must be shorter than the period, so 600 is reduced to 499, one millisecond below
    // 500.
    led.BlinkEvery (500, 600);
    EXPECT_EQ (led.GetLevel(), 0.3);
    EXPECT_EQ (led.GetOnTime(), 499);
    EXPECT_EQ (led.GetPeriod(), 500);

    // A period or on time of zero leaves the running blink alone.
    led.BlinkEvery (0, 100);
    led.BlinkEvery (100, 0);
    EXPECT_EQ (led.GetPeriod(), 500);
    EXPECT_TRUE (led.IsBlinking());
    led.StopBlinking();
}

TEST (LED, ASingleBlinkAlwaysEndsDark)
{
    juce::MessageManager::getInstance();
    // -1.0 stands for no value set during the blink. The other two check that a value arriving
    // meanwhile, dark or lit, does not outlast it.
    for (double setDuringBlink : { -1.0, 0.0, 0.7 })
    {
        OmbrixLED led (nullptr);
        led.MomentaryBlink (1);
        // Nothing has lit this LED before, so it blinks at full level.
        EXPECT_EQ (led.GetLevel(), 1.0);
        if (setDuringBlink >= 0.0)
            led.SetValue (setDuringBlink, true, false);
        // The wait outlasts the blink of one millisecond, so the tick called by hand finds it
        // over.
        juce::Thread::sleep (5);
        led.timerCallback (OmbrixLED::blinkTimer);
        EXPECT_EQ (led.GetLevel(), 0.0) << setDuringBlink;
        EXPECT_FALSE (led.IsBlinking());
    }
}

// ---- Curve

TEST (CurveControl, GeometryOfANewControl)
{
    juce::MessageManager::getInstance();
    OmbrixCurveControl curve (nullptr);
    curve.setSize (100, 60);
    // The curve is drawn inside a margin of one pixel, 98 by 58 here. A start value of 0.5 lies at
    // 1 + 0.5 * 58 = 30.
    EXPECT_EQ (curve.GetStartPoint(), juce::Point<float> (1.0f, 30.0f));
    EXPECT_EQ (curve.GetEndPoint(), juce::Point<float> (99.0f, 30.0f));
    EXPECT_EQ (curve.GetControlPoint1Position(), juce::Point<float> (50.0f, 30.0f));
    // The handle is an 8 by 8 square kept inside the control, so it travels 92 by 52 pixels: 0.5
    // puts its corner at (46, 26).
    EXPECT_EQ (curve.GetControlPoint1Bounds(), juce::Rectangle<int> (46, 26, 8, 8));
    EXPECT_TRUE (curve.SavesState());
    EXPECT_TRUE (curve.IsRandomizable());
    EXPECT_TRUE (curve.ShowsValueTooltip());
    EXPECT_EQ (curve.GetSkinType(), "curveControl");
    EXPECT_EQ (curve.GetHandleColour (0), 0xffff3737u);

    // Vertical: values grow rightward, a point's x downward.
    curve.SetHorizontal (false);
    curve.SetControlPoint1 (0.25f, 0.75f);
    EXPECT_EQ (curve.GetControlPoint1Position(), juce::Point<float> (1.0f + 0.75f * 98.0f, 1.0f + 0.25f * 58.0f));
    // The start now sits on the top edge, and its value of 0.5 is measured across: 1 + 0.5 * 98 =
    // 50.
    EXPECT_EQ (curve.GetStartPoint(), juce::Point<float> (50.0f, 1.0f));

    // Settings that arrive out of range are reduced.
    curve.SetCurveType (7);
    EXPECT_EQ (curve.GetCurveType(), OmbrixCurveControl::quadratic);
    curve.SetCurveType (0);
    EXPECT_EQ (curve.GetCurveType(), OmbrixCurveControl::cubic);
    // 3 is beyond the known edit types and falls back to 0, while 2 is accepted as it is.
    curve.SetControlPointEditType (3);
    EXPECT_EQ (curve.GetEditType(), 0);
    curve.SetControlPointEditType (2);
    EXPECT_EQ (curve.GetEditType(), 2);

    // Only the entry for state 2 is set; the others keep their transparent 0.
    curve.SetBackgroundColour (0xff112233, 2);
    EXPECT_EQ (curve.GetBackgroundColour (2), 0xff112233u);
    EXPECT_EQ (curve.GetBackgroundColour (0), 0u);
    curve.SetBackgroundColour (0xff445566, OmbrixCurveControl::allStates);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (curve.GetBackgroundColour (i), 0xff445566u);
}

TEST (CurveControl, RangeClampsEveryValue)
{
    juce::MessageManager::getInstance();
    OmbrixCurveControl curve (nullptr);
    // Limits given in the wrong order are swapped.
    curve.SetRange (1.0f, 0.0f);
    EXPECT_EQ (curve.GetRangeMinimum(), 0.0f);
    EXPECT_EQ (curve.GetRangeMaximum(), 1.0f);
    // The start, the end and both control points began at 0.5, so narrowing the range pulls them
    // down to 0.4.
    curve.SetRange (0.2f, 0.4f);
    EXPECT_EQ (curve.GetStartValue(), 0.4f);
    EXPECT_EQ (curve.GetEndValue(), 0.4f);
    EXPECT_EQ (curve.GetControlPoint1(), juce::Point<float> (0.4f, 0.4f));
    EXPECT_EQ (curve.GetControlPoint2(), juce::Point<float> (0.4f, 0.4f));

    // An empty range: every value is that number, placed without dividing.
    curve.setSize (100, 60);
    // Minimum and maximum are equal, so a share of the range would mean dividing by zero. The
    // value itself serves as the share: x is 92 * 0.3 = 27.6, cut to 27, and y, which grows
    // upward, is 52 * 0.7 = 36.4, cut to 36.
    curve.SetRange (0.3f, 0.3f);
    EXPECT_EQ (curve.GetControlPoint1Bounds(), juce::Rectangle<int> ((int) (92 * 0.3f), (int) (52 * 0.7), 8, 8));
}

TEST (CurveControl, DraggingAControlPointMovesTwoHundredPixelsPerUnit)
{
    juce::MessageManager::getInstance();
    struct Case { bool horizontal; juce::Point<float> start, by, expected; };
    // The distance is taken in whole pixels, halves going to the even number, and divided by 200.
    // So 2.5 counts as 2 and adds 0.01, 3.5 counts as 4 and takes off 0.02, and 2.7 counts as 3
    // and adds 0.015. Lying flat, dragging up raises y; 400 pixels would add 2 and is held at the
    // limit.
    const Case cases[] = {
        { true, { 0.5f, 0.5f }, { 20.0f, -40.0f }, { 0.6f, 0.7f } },
        { true, { 0.5f, 0.5f }, { 400.0f, 400.0f }, { 1.0f, 0.0f } },
        { true, { 0.5f, 0.5f }, { 2.5f, 3.5f }, { 0.51f, 0.48f } },
        { true, { 0.5f, 0.5f }, { 2.7f, 0.0f }, { 0.515f, 0.5f } },      // rounded, not cut
        { false, { 0.25f, 0.75f }, { 0.0f, 40.0f }, { 0.45f, 0.75f } },
        { false, { 0.25f, 0.75f }, { 20.0f, 0.0f }, { 0.25f, 0.85f } },   // rightwards raises y
    };
    for (const auto& c : cases)
    {
        OmbrixCurveControl curve (nullptr);
        curve.setSize (100, 60);
        curve.SetHorizontal (c.horizontal);
        curve.SetControlPoint1 (c.start.x, c.start.y);
        // The press goes to the middle of the handle as it lies now, because its place depends on
        // the direction and the starting values.
        const auto handle = curve.GetControlPoint1Bounds().toFloat().getCentre();
        EXPECT_EQ (curve.GetHandleAt (handle), OmbrixCurveControl::handleControlPoint1);
        Drag (curve, handle, c.by);
        EXPECT_NEAR (curve.GetControlPoint1().x, c.expected.x, 1.0e-6f);
        EXPECT_NEAR (curve.GetControlPoint1().y, c.expected.y, 1.0e-6f);
        // The state stays 1 after the release, since the pointer has not left.
        EXPECT_EQ (curve.GetMouseState(), 1);
    }
}

TEST (CurveControl, AConstrainedCurveIsDraggedWholeAndTheReleaseAddsOneUndoStep)
{
    CurveOnRack r;
    auto& curve = *r.curve;
    auto& undo = r.rack.cabinet.GetUndoManager();
    // From here on x is the free coordinate and y is kept at 1 - x.
    curve.SetControlPointEditType (OmbrixCurveControl::editYMirrorsX);

    // The press is far from the line and the handle, but with no end handle shown a constrained
    // curve can be taken hold of anywhere. 50 pixels add 50 / 200 = 0.25 to x, and y drops by as
    // much.
    Drag (curve, { 10.0f, 5.0f }, { 50.0f, 0.0f });
    EXPECT_EQ (curve.GetDraggedHandle(), OmbrixCurveControl::handleCurve);
    EXPECT_EQ (curve.GetControlPoint1(), juce::Point<float> (0.75f, 0.25f));
    // The control's value is the free coordinate, here x.
    EXPECT_EQ (curve.GetValue(), 0.75);
    EXPECT_EQ (curve.GetCursorForHandle (OmbrixCurveControl::handleCurve), juce::MouseCursor::LeftRightResizeCursor);
    EXPECT_EQ (undo.getUndoDescription(), "Set env");
    EXPECT_EQ (undo.getNumActionsInCurrentTransaction(), 1);

    // Undo and redo move the point (and keep the mirrored coordinate in step).
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (curve.GetControlPoint1(), juce::Point<float> (0.5f, 0.5f));
    ASSERT_TRUE (undo.redo());
    EXPECT_EQ (curve.GetControlPoint1(), juce::Point<float> (0.75f, 0.25f));

    // With the start handle shown, only a press on the curve drags it.
    curve.SetShowStartHandle (true);
    curve.SetControlPoint1 (0.5f, 0.5f);
    // With these values the curve is a flat line at y 30. The first point lies on it, the second
    // 20 pixels above it, and the third inside the start handle at the left edge.
    EXPECT_EQ (curve.GetHandleAt ({ 30.0f, 30.0f }), OmbrixCurveControl::handleCurve);
    EXPECT_EQ (curve.GetHandleAt ({ 30.0f, 10.0f }), OmbrixCurveControl::handleNone);
    EXPECT_EQ (curve.GetHandleAt ({ 2.0f, 30.0f }), OmbrixCurveControl::handleStart);
    // The history is emptied after the direct checks, so canUndo afterwards speaks only for the
    // drag that missed the curve.
    undo.clearUndoHistory();
    Drag (curve, { 30.0f, 10.0f }, { 50.0f, 0.0f });
    EXPECT_EQ (curve.GetControlPoint1(), juce::Point<float> (0.5f, 0.5f));
    EXPECT_FALSE (undo.canUndo());
}

// Standing up, the free coordinate follows the drag along its own axis: x
// downwards (x mirrored by y), y rightwards (y mirrored by x).
TEST (CurveControl, AnUprightConstrainedCurveFollowsItsOwnAxis)
{
    juce::MessageManager::getInstance();
    struct Case { int editType; juce::Point<float> by, expected; };
    // 50 pixels along the free axis are 0.25. The second case drags across that axis: x follows
    // only downward movement, so nothing changes. In the third, y is free and rises to the right,
    // and x mirrors it.
    const Case cases[] = {
        { OmbrixCurveControl::editYMirrorsX, { 0.0f, 50.0f }, { 0.75f, 0.25f } },
        { OmbrixCurveControl::editYMirrorsX, { 50.0f, 0.0f }, { 0.5f, 0.5f } },
        { OmbrixCurveControl::editXMirrorsY, { 50.0f, 0.0f }, { 0.25f, 0.75f } },
    };
    for (const auto& c : cases)
    {
        OmbrixCurveControl curve (nullptr);
        curve.setSize (60, 100);
        curve.SetHorizontal (false);
        curve.SetControlPointEditType (c.editType);
        Drag (curve, { 30.0f, 50.0f }, c.by);
        EXPECT_EQ (curve.GetControlPoint1(), c.expected) << c.editType << " by " << c.by.toString();
    }
}

TEST (CurveControl, StartAndEndHandlesAndCubicPoints)
{
    juce::MessageManager::getInstance();
    OmbrixCurveControl curve (nullptr);
    curve.setSize (100, 60);
    curve.SetShowStartHandle (true);
    curve.SetShowEndHandle (true);
    curve.SetCurveType (0);
    // The second control point goes to the lower left corner, so its square does not overlap that
    // of the first in the middle.
    curve.SetControlPoint2 (0.0f, 0.0f);

    // Upward raises a value: 20 pixels over 200 turn 0.5 into 0.6. The end handle below goes down
    // by the same distance to 0.4.
    Drag (curve, { 3.0f, 30.0f }, { 0.0f, -20.0f });
    EXPECT_NEAR (curve.GetStartValue(), 0.6f, 1.0e-6f);
    Drag (curve, { 97.0f, 30.0f }, { 0.0f, 20.0f });
    EXPECT_NEAR (curve.GetEndValue(), 0.4f, 1.0e-6f);
    EXPECT_EQ (curve.GetControlPoint2Bounds(), juce::Rectangle<int> (0, 52, 8, 8));
    // The press falls inside the square at (0, 52). 40 pixels to the right move x from 0 to 0.2.
    Drag (curve, { 3.0f, 55.0f }, { 40.0f, 0.0f });
    EXPECT_NEAR (curve.GetControlPoint2().x, 0.2f, 1.0e-6f);

    // Not editable: a drag changes nothing.
    curve.SetEditable (false);
    // The press hits the first control point in its middle, so this would move it if the curve
    // were editable.
    Drag (curve, { 50.0f, 30.0f }, { 40.0f, 0.0f });
    EXPECT_EQ (curve.GetControlPoint1(), juce::Point<float> (0.5f, 0.5f));

    // Standing up, the end handle sits on the bottom edge and moves rightwards.
    OmbrixCurveControl upright (nullptr);
    upright.setSize (100, 60);
    upright.SetHorizontal (false);
    upright.SetShowEndHandle (true);
    // The end value of 0.5 centres the square across the width, 92 * 0.5 = 46, and its top is at
    // 60 - 8 = 52.
    EXPECT_EQ (upright.GetEndValueHandleBounds(), juce::Rectangle<int> (46, 52, 8, 8));
    Drag (upright, { 50.0f, 56.0f }, { 20.0f, 0.0f });
    EXPECT_NEAR (upright.GetEndValue(), 0.6f, 1.0e-6f);

    // A colour state outside 0 to 3 sets every entry.
    upright.SetCurveColour (0xff112233u, 4);
    for (int state = 0; state < 4; ++state)
        EXPECT_EQ (upright.GetCurveColour (state), 0xff112233u) << state;
    upright.SetCurveColour (0xff445566u, 2);
    EXPECT_EQ (upright.GetCurveColour (2), 0xff445566u);
    EXPECT_EQ (upright.GetCurveColour (1), 0xff112233u);
}

TEST (CurveControl, DoubleClickResetsThePointsWhenTheHostSettingSaysSo)
{
    CurveOnRack r;
    auto& curve = *r.curve;
    curve.SetControlPoint1 (0.1f, 0.2f);
    curve.SetControlPoint2 (0.3f, 0.4f);

    EXPECT_TRUE (r.rack.cabinet.doubleClickToEdit);   // the host setting's default
    // While double clicks are set to edit, the points must stay as they are.
    curve.mouseDoubleClick (MouseAt (curve, { 5.0f, 5.0f }, { 5.0f, 5.0f }, 2));
    EXPECT_EQ (curve.GetControlPoint1(), juce::Point<float> (0.1f, 0.2f));

    r.rack.cabinet.doubleClickToEdit = false;
    // The reset is expected to put both coordinates of both points on 0.25, the middle of the
    // three values.
    curve.SetCurveValues (0.0f, 0.25f, 1.0f);
    curve.mouseDoubleClick (MouseAt (curve, { 5.0f, 5.0f }, { 5.0f, 5.0f }, 2));
    EXPECT_EQ (curve.GetControlPoint1(), juce::Point<float> (0.25f, 0.25f));
    EXPECT_EQ (curve.GetControlPoint2(), juce::Point<float> (0.25f, 0.25f));
}

TEST (CurveControl, StateKeysCarryTheFourCoordinates)
{
    juce::MessageManager::getInstance();
    OmbrixCurveControl curve (nullptr);
    curve.SetName ("env");
    curve.SetControlPoint1 (0.1f, 0.2f);
    curve.SetControlPoint2 (0.3f, 0.4f);
    // Keys are built from the control's name, the point and the axis, such as env.ctrl2.y. The
    // start and end values are not among the four properties.
    juce::ValueTree state ("state");
    curve.SaveState (state);
    EXPECT_EQ (state.getNumProperties(), 4);
    EXPECT_NEAR ((double) state["env.ctrl2.y"], 0.4, 1.0e-6);

    OmbrixCurveControl other (nullptr);
    // The second control needs the same name, or the keys would not match its own.
    other.SetName ("env");
    other.RestoreState (state);
    EXPECT_EQ (other.GetControlPoint1(), juce::Point<float> (0.1f, 0.2f));
    EXPECT_EQ (other.GetControlPoint2(), juce::Point<float> (0.3f, 0.4f));

    // Unknown keys and other controls' keys are ignored; key case matters.
    other.SetDoublePropertyValue (0.9, "ENV.ctrl1.x", true, true);
    other.SetDoublePropertyValue (0.9, "lfo.ctrl1.x", true, true);
    EXPECT_EQ (other.GetControlPoint1().x, 0.1f);
}

TEST (LED, APeriodicBlinkStaysLitAtLeastAHundredMilliseconds)
{
    juce::MessageManager::getInstance();
    // Opens up the LED's switch times, so the test can step through a blink without waiting for
    // the clock.
    struct ClockedLED : public OmbrixLED
    {
        ClockedLED() : OmbrixLED (nullptr) {}
        // Makes the next timer tick find its switch time reached.
        void SwitchDue() { nextSwitch = 0; }
        juce::uint32 NextSwitch() const { return nextSwitch; }
        juce::uint32 NextPeriodStart() const { return nextPeriodStart; }
    } led;

    led.BlinkEvery (1000, 50);
    // Periods start at whole multiples of their length on the millisecond clock. That keeps LEDs
    // with equal periods in step, whenever each one began.
    EXPECT_EQ (led.NextPeriodStart() % 1000, 0u);
    // The first lit phase is reckoned from the start of the current period with the 50
    // milliseconds asked for. With a next period at 13000, the switch to dark is due at 12050.
    EXPECT_EQ (led.NextSwitch(), led.NextPeriodStart() - 1000 + 50);
    const auto periodStart = led.NextPeriodStart();

    led.SwitchDue();
    led.timerCallback (OmbrixLED::blinkTimer);
    EXPECT_EQ (led.GetLevel(), 0.0);
    // Once dark, the LED waits for the next period to begin.
    EXPECT_EQ (led.NextSwitch(), periodStart);

    led.SwitchDue();
    led.timerCallback (OmbrixLED::blinkTimer);
    EXPECT_EQ (led.GetLevel(), 1.0);
    // Lit again by the timer, it stays on for 100 milliseconds rather than 50. In the example the
    // period starts at 13000, the light goes off at 13100 and the next period begins at 14000.
    EXPECT_EQ (led.NextSwitch(), periodStart + 100);
    EXPECT_EQ (led.NextPeriodStart(), periodStart + 1000);
    EXPECT_TRUE (led.IsBlinking());

    // Before the switch time a tick changes nothing.
    led.timerCallback (OmbrixLED::blinkTimer);
    EXPECT_EQ (led.GetLevel(), 1.0);
    led.StopBlinking();
}

TEST (CurveControl, HandlesShowOnlyWhileThePointerIsOver)
{
    juce::MessageManager::getInstance();
    OmbrixCurveControl curve (nullptr);
    curve.setSize (100, 60);
    // This point is over the control but away from the handle, so the square appears because of
    // the pointer's presence, not because it was hit.
    const juce::Point<float> inside (70.0f, 10.0f);

    // Every colour starts transparent: only the handle square can show.
    EXPECT_EQ (PixelOf (curve, 46, 26).getAlpha(), 0);
    curve.mouseEnter (MouseAt (curve, inside, inside));
    EXPECT_EQ (curve.GetMouseState(), 1);
    // (46, 26) is the corner of the square and (50, 30) its middle. The middle stays transparent,
    // so only an outline is drawn.
    EXPECT_EQ (PixelOf (curve, 46, 26), juce::Colour (0xffff3737));
    EXPECT_EQ (PixelOf (curve, 50, 30).getAlpha(), 0);
    curve.mouseExit (MouseAt (curve, inside, inside));
    EXPECT_EQ (PixelOf (curve, 46, 26).getAlpha(), 0);

    // A constrained curve has no control point square.
    curve.SetControlPointEditType (OmbrixCurveControl::editXMirrorsY);
    curve.mouseEnter (MouseAt (curve, inside, inside));
    EXPECT_EQ (PixelOf (curve, 46, 26).getAlpha(), 0);
}

// A value given to a constrained curve (an undo, a redo, the control menu)
// leaves the stored point where a drag to that value would have left it.
TEST (CurveControl, AValueForAConstrainedCurveStoresTheMirroredPoint)
{
    juce::MessageManager::getInstance();
    OmbrixCurveControl curve (nullptr);
    curve.setSize (100, 60);
    curve.SetCurveType (OmbrixCurveControl::quadratic);
    curve.SetControlPointEditType (OmbrixCurveControl::editYMirrorsX);
    // With y mirroring x, the value is taken as x and y becomes 1 - 0.75 = 0.25. The stored fields
    // are read directly to show that both really change.
    curve.SetValue (0.75, true, true);
    EXPECT_FLOAT_EQ (curve.control1X, 0.75f);
    EXPECT_FLOAT_EQ (curve.control1Y, 0.25f);
    EXPECT_DOUBLE_EQ (curve.GetValue(), 0.75);

    curve.SetControlPointEditType (OmbrixCurveControl::editXMirrorsY);
    // Now y is the free coordinate, so the value lands in y and x becomes 1 - 0.1 = 0.9.
    curve.SetValue (0.1, true, false);
    EXPECT_FLOAT_EQ (curve.control1Y, 0.1f);
    EXPECT_FLOAT_EQ (curve.control1X, 0.9f);

    // Unconstrained, the other coordinate stays as stored.
    curve.SetControlPointEditType (OmbrixCurveControl::editBoth);
    // With both coordinates free the value stands for y. x keeps the 0.9 stored by the mirrored
    // step before, where a mirror would have made it 0.7.
    curve.SetValue (0.3, true, false);
    EXPECT_FLOAT_EQ (curve.control1Y, 0.3f);
    EXPECT_FLOAT_EQ (curve.control1X, 0.9f);
}
