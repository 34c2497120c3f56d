// The module file of a panel whose controls are baked into its background.

#include "app/shell_window/ProjectWindowFixture.h"
#include "support/LogCapture.h"

namespace
{
// A render into the user's folder that launches nothing after it; the jar
// that stands for the built classes, which the render puts in the file.
juce::File RenderWithoutLaunch (CMainInterface& controller, const juce::File& folder)
{
    const auto jar = folder.getChildFile ("Built.jar");
    if (! jar.replaceWithText ("stands for the built classes"))
        return {};
    auto flags = controller.GetRoadFlags();
    flags.renderToUserFolder = true;
    flags.launchAfterRender = false;
    controller.SetRoadFlagsForTest (flags);
    return jar;
}
}

// A control marked as a background object goes into the module file's
// background picture: the render switches the controls to their test look,
// bakes the background, writes the file and rebuilds the designer's own
// background without them. A render without such controls bakes nothing.
TEST_F (ProjectWindowTest, RenderingBakesBackgroundObjectsIntoTheModuleFilesPicture)
{
    auto& controller = Controller();
    const auto jar = RenderWithoutLaunch (controller, folder);
    ASSERT_TRUE (jar.existsAsFile());

    struct TCase { bool backgroundObject; const char* need; bool restored; };
    for (const auto& c : { TCase { false, "FinishRenderToModule: need to update bg = 0", false },
                           TCase { true, "FinishRenderToModule: need to update bg = 1", true } })
    {
        controller.NewProject();
        auto* knob = AddKnob (20, 30);
        ASSERT_NE (knob, nullptr);
        knob->GetControlTree().setProperty (ControlKeys::isBackgroundObject, c.backgroundObject, nullptr);

        LogCapture log;
        controller.FinishRenderToModule (jar.getFullPathName());
        if (c.backgroundObject)
        {
            // The background baked with the knob, then the designer's own
            // background drawn again without it.
            juce::StringArray drawn;
            for (auto& line : log.Lines())
                if (line.startsWith ("UpdateBackgroundSkin: created temp normal-res file "))
                    drawn.add (line.fromFirstOccurrenceOf ("file ", false, false));
            ASSERT_GE (drawn.size(), 2) << log.Lines().joinIntoString ("\n");
            const auto baked = juce::ImageFileFormat::loadFrom (juce::File (drawn[0]));
            const auto again = juce::ImageFileFormat::loadFrom (juce::File (drawn[drawn.size() - 1]));
            ASSERT_TRUE (baked.isValid() && again.isValid());
            const auto centre = knob->GetRuntimeComponent()->getBounds().getCentre();
            EXPECT_NE (baked.getPixelAt (centre.x, centre.y), again.getPixelAt (centre.x, centre.y));
        }
        EXPECT_TRUE (log.Contains (c.need)) << log.Lines().joinIntoString ("\n");
        EXPECT_TRUE (log.Contains ("FinishRenderToModule: save complete"));
        EXPECT_EQ (log.Contains ("FinishRenderToModule: about to restore background"), c.restored);
        EXPECT_TRUE (juce::File (controller.GetModuleFilePath()).existsAsFile()) << controller.GetModuleFilePath();
        EXPECT_EQ (controller.GetTestModePhase(), 2) << "a render starts no client";
    }
}

// After the render the designer's own panel is drawn without the baked
// controls again: with a background-object knob hidden, the panel under it
// looks as it did before the render.
TEST_F (ProjectWindowTest, AfterARenderThePanelUnderABackgroundObjectIsBareAgain)
{
    auto& controller = Controller();
    const auto jar = RenderWithoutLaunch (controller, folder);
    ASSERT_TRUE (jar.existsAsFile());

    controller.NewProject();
    auto* knob = dynamic_cast<juce::Component*> (AddKnob (60, 60));
    ASSERT_NE (knob, nullptr);
    dynamic_cast<CEditableControl*> (knob)->GetControlTree().setProperty (ControlKeys::isBackgroundObject, true, nullptr);
    auto* panel = dynamic_cast<juce::Component*> (controller.GetModule());
    ASSERT_NE (panel, nullptr);
    auto underTheKnob = [&]
    {
        TestSupport::PumpUntil ([] { return false; }, 100);
        knob->setVisible (false);
        const auto picture = panel->createComponentSnapshot (knob->getBounds());
        knob->setVisible (true);
        return picture;
    };
    const auto before = underTheKnob();

    controller.FinishRenderToModule (jar.getFullPathName());
    ASSERT_TRUE (juce::File (controller.GetModuleFilePath()).existsAsFile());
    const auto after = underTheKnob();
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "panel-under-background-object.png", after);

    int differing = 0;
    for (int y = 0; y < before.getHeight(); ++y)
        for (int x = 0; x < before.getWidth(); ++x)
            differing += before.getPixelAt (x, y) != after.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0) << "the knob is still baked into the designer's panel";
}
