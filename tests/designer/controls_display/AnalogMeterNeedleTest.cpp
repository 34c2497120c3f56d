#include "PanelFixture.h"
#include "../controls/SelectionServices.h"
#include "designer/controls/CEditableAnalogVUMeter.h"
#include "designer/controls/ControlFactory.h"
#include "support/TestSupport.h"
#include <cmath>

// The needle meter as the design surface shows it with its built-in skin:
// the needle stands where the level puts it, in the skin's colour.
namespace AnalogMeterNeedleTests
{
    class TNeedleServices : public TSelectionServices
    {
    public:
        ResourceManager* GetResourceManagerShared() override { return ResourceManager::GetInstance(); }
        void GetModuleSize (int& w, int& h) override { w = 240; h = 140; }
    };
}

using namespace AnalogMeterNeedleTests;

TEST (AnalogMeterNeedle, TheBuiltInSkinsNeedleShowsAtRestHalfAndFullScale)
{
    juce::OwnedArray<Skin> skins;
    LoadBuiltInSkins ({ "vumeters" }, skins);
    TNeedleServices services;
    const juce::Colour background (0xffb4b8bf);
    GuiTestKit::TestWindow window (240, 140, background);

    auto control = CreateControlOfType (nullptr, CEditableAnalogVUMeter::typeId, &services);
    ASSERT_NE (control, nullptr);
    auto* meter = dynamic_cast<CEditableAnalogVUMeter*> (control->GetRuntimeComponent());
    ASSERT_NE (meter, nullptr);
    window.addAndMakeVisible (meter);
    control->SetControlPosition (20, 20, nullptr);
    meter->setSize ((int) control->GetControlTree()[ControlKeys::width], (int) control->GetControlTree()[ControlKeys::height]);
    control->InitialiseNewControl();
    ASSERT_EQ (meter->getBounds(), juce::Rectangle<int> (20, 20, 200, 100));

    // From the pivot (100, 120) below the meter, 45 degrees either side of
    // straight up; a row's pixel on the needle of each level.
    struct TLevel { float level; juce::Point<float> tip; float slope; const char* shot; };
    const TLevel levels[] = {
        { 0.0f, { 29.0f, 49.0f }, -1.0f, "analog-meter-needle-at-0.png" },
        { 0.5f, { 100.0f, 20.0f }, 0.0f, "analog-meter-needle-at-half.png" },
        { 1.0f, { 170.0f, 49.0f }, 1.0f, "analog-meter-needle-at-1.png" },
    };
    auto onNeedle = [] (const TLevel& l, int y) { return juce::roundToInt (100.0f + (120.0f - (float) y) * l.slope); };
    const auto skinColour = meter->GetNeedleColour();
    EXPECT_EQ (skinColour, juce::Colour (0xff202020));

    for (auto& l : levels)
    {
        meter->SetValue (l.level, true, false);
        // A tip straight up lands a rounding's pixel either side of the pivot.
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return meter->GetNeedleTip().getDistanceFrom (l.tip) <= 1.0f; }))
            << l.level << ": " << meter->GetNeedleTip().toString();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (60);
        auto shot = GuiTestKit::Snapshot (window);
        TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), l.shot, shot);

        // The darkest pixel within two of the line's centre on a row: the
        // line is smoothed, so its centre may fall between two pixels.
        auto darkestNear = [&shot] (int x, int y)
        {
            auto darkest = shot.getPixelAt (x, y);
            for (int dx = -2; dx <= 2; ++dx)
                if (shot.getPixelAt (x + dx, y).getBrightness() < darkest.getBrightness())
                    darkest = shot.getPixelAt (x + dx, y);
            return darkest;
        };
        for (auto& other : levels)
            for (int y : { 60, 75, 90 })
            {
                const auto pixel = darkestNear (20 + onNeedle (other, y), 20 + y);
                if (&other == &l)
                    EXPECT_TRUE (GuiTestKit::Near (pixel, skinColour, 0x18))
                        << "level " << l.level << ", row " << y << ": " << pixel.toDisplayString (true);
                else
                    EXPECT_GT (pixel.getBrightness(), 0.8f)
                        << "level " << l.level << " shows no needle of level " << other.level << " at row " << y;
            }
    }
}
