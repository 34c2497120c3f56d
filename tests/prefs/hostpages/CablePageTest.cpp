#include "HostPagesFixture.h"
#include "prefs/hostpages/CablePrefPage.h"
#include "runtime/rack/CableMgr.h"

// The Cables page's animation rule: the toggle stores 0 or the slider's speed
// in the settings the layer uses, while both sliders always store into the
// host settings' cable block.
namespace CablePageTests
{
    class CablePageTest : public HostPagesFixture, public ::testing::WithParamInterface<bool> {};

    TEST_P (CablePageTest, AnimationToggleAndSliders)
    {
        const bool gateOpen = GetParam();
        OpenGate (gateOpen);
        auto& hostCables = OmbrixPrefs::GetInstance()->settings.cables;
        auto& layer = *rack->GetCableMgr();
        auto page = std::make_unique<CablePrefPage> (&record);
        Show (page);
        auto& toggle = Child<juce::ToggleButton> (*page, "Show Signal Animation");
        auto& speed = Child<juce::Slider> (*page, "Signal Animation");
        auto& caption = Child<juce::Label> (*page, "Speed Label");
        auto& thickness = Child<juce::Slider> (*page, "Cable Thickness");
        EXPECT_TRUE (toggle.getToggleState());
        EXPECT_EQ (speed.getValue(), 0.5);

        // The sliders store into the host block behind either gate.
        speed.setValue (0.8, juce::sendNotificationSync);
        EXPECT_DOUBLE_EQ (layer.GetCableSettings().Antensity, 0.8);
        EXPECT_TRUE (layer.GetCableSettings().bAnimationRunning);
        EXPECT_EQ (Stored ("Antensity"), "0.8");
        thickness.setValue (0.3, juce::sendNotificationSync);
        EXPECT_EQ (Stored ("CableThickness"), "0.3");
        EXPECT_DOUBLE_EQ (layer.GetCableSettings().CableThickness, 0.3);

        // Off stores 0 where the layer's settings are and stops the animation.
        Click (toggle);
        EXPECT_DOUBLE_EQ (layer.GetCableSettings().Antensity, 0.0);
        EXPECT_FALSE (layer.GetCableSettings().bAnimationRunning);
        EXPECT_FALSE (speed.isEnabled());
        EXPECT_FALSE (caption.isEnabled());
        EXPECT_EQ (Stored ("Antensity"), gateOpen ? "0.0" : "0.8");
        page->RefreshFromSettings();
        EXPECT_EQ (toggle.getToggleState(), ! gateOpen);
        EXPECT_EQ (speed.isEnabled(), ! gateOpen);

        // On again stores the slider's speed: after a refresh that showed 0
        // the slider stands at its lowest step.
        if (gateOpen)
        {
            EXPECT_EQ (speed.getValue(), 0.1);
            Click (toggle);
            EXPECT_DOUBLE_EQ (layer.GetCableSettings().Antensity, 0.1);
            EXPECT_EQ (Stored ("Antensity"), "0.1");
            EXPECT_TRUE (speed.isEnabled());
        }

        // A stored speed below 0.01 shows as animated, which the layer counts
        // as stopped.
        hostCables.Antensity = 0.005;
        page->RefreshFromSettings();
        EXPECT_TRUE (toggle.getToggleState());
        EXPECT_TRUE (speed.isEnabled());
        layer.SetAnimationIntensity (hostCables.Antensity, true);
        EXPECT_FALSE (layer.GetCableSettings().bAnimationRunning);

        // The selected transparency option clicked again writes the same flags.
        for (int i = 0; i < 2; ++i)
        {
            Click (Child<juce::ToggleButton> (*page, "All But Current"));
            const auto& used = gateOpen ? hostCables : layer.GetCableSettings();
            EXPECT_TRUE (used.TransButCurModule);
            EXPECT_FALSE (used.TransButCurJack);
        }
    }

    INSTANTIATE_TEST_SUITE_P (Gate, CablePageTest, ::testing::Values (true, false),
                              [] (const auto& info) { return info.param ? std::string ("Open") : std::string ("Closed"); });
}
