// Resource names that the module under design knows beside the designer's
// own overlays: those a project brought along.

#include "app/shell_window/ProjectWindowFixture.h"

// An overlay the project file brought along, which no overlay folder of this
// machine holds, keeps its name, so that the button's generated code still
// names it; a resource the module holds by its full path is that file, and
// a bare name that is one of the designer's overlays is that overlay's file.
TEST_F (ProjectWindowTest, TheModulesResourceNamesAnswerForResourcesNoOverlayFolderHolds)
{
    auto& controller = Controller();
    const juce::Uuid brought, byPath, nowhere;
    controller.RegisterResource (brought.toString(), "Brought Along.png", "overlay");
    const auto picture = folder.getChildFile ("art").getChildFile ("Far Away.png").getFullPathName();
    controller.RegisterResource (byPath.toString(), picture, "overlay");

    EXPECT_EQ (controller.GetOverlayName (brought), "Brought Along.png");
    EXPECT_EQ (controller.GetResourceFileName (byPath), picture);
    EXPECT_EQ (controller.GetResourceFileName (brought), juce::String()) << "no file of this machine";
    EXPECT_EQ (controller.GetOverlayName (nowhere), juce::String());

    if (controller.GetNumButtonOverlays() > 0)
    {
        const auto* own = controller.GetButtonOverlay (0);
        const juce::Uuid renamed;
        controller.RegisterResource (renamed.toString(), own->name.toUpperCase(), "overlay");
        EXPECT_EQ (controller.GetResourceFileName (renamed), own->path);
        EXPECT_EQ (controller.GetOverlayName (own->id), own->name);
    }
}
