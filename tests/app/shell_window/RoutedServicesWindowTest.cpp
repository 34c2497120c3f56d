#include "app/shell_window/ProjectWindowFixture.h"
#include "designer/module/ModuleKeys.h"

// The services the controller hands to the module under design: each call
// through the controller changes or reads the module itself.
TEST_F (ProjectWindowTest, TheControllersModuleRowsAreAnsweredByTheModule)
{
    auto& controller = Controller();
    EXPECT_FALSE (controller.IsModuleBypassable());
    Module().GetModuleTree().setProperty (ModuleKeys::bypassable, true, nullptr);
    EXPECT_TRUE (controller.IsModuleBypassable());

    const int foregroundBefore = controller.GetForegroundLayerCount();
    const int backgroundBefore = controller.GetBackgroundLayerCount();
    auto* placed = controller.AddControlAt (1, 40, 50, true);
    ASSERT_NE (placed, nullptr);
    EXPECT_EQ (placed->GetRuntimeComponent()->getPosition(), juce::Point<int> (40, 50));
    EXPECT_EQ (Module().GetCurrentControl(), placed);

    const int corner = controller.IsSnapEnabled() ? juce::roundToInt (controller.GetGridSize()) : 16;
    auto* cornered = controller.AddControlAtDefaultPosition (1, true);
    ASSERT_NE (cornered, nullptr);
    EXPECT_EQ (cornered->GetRuntimeComponent()->getPosition(), juce::Point<int> (corner, corner));
    EXPECT_EQ (controller.AddControlAt (-5, 0, 0, true), nullptr) << "no control of an unknown type";

    EXPECT_EQ (controller.GetForegroundLayerCount(), foregroundBefore + 2);
    EXPECT_EQ (controller.GetBackgroundLayerCount(), backgroundBefore);

    // Dropping the primary control keeps the selection set.
    const int selected = controller.GetNumSelectedControls();
    ASSERT_NE (Module().GetCurrentControl(), nullptr);
    controller.ClearPrimarySelection();
    EXPECT_EQ (Module().GetCurrentControl(), nullptr);
    EXPECT_EQ (controller.GetNumSelectedControls(), selected);
}

// The source rows reach the source pane: its tabs, their browse info and
// the kind of the last compile.
TEST_F (ProjectWindowTest, TheControllersSourceRowsAreAnsweredByTheSourcePane)
{
    auto& controller = Controller();
    auto* moduleSource = Pane().GetModuleSourceEditor();
    ASSERT_NE (moduleSource, nullptr);
    moduleSource->className = "KnobModule";
    EXPECT_EQ (controller.GetSourceTabClassName (0), "KnobModule");
    EXPECT_EQ (controller.GetSourceTabClassName (-1), "");
    EXPECT_EQ (controller.GetSourceTabClassName (Pane().GetNumSourceTabs()), "");
    EXPECT_TRUE (controller.FindSourceTab (moduleSource->tabName));
    EXPECT_FALSE (controller.FindSourceTab ("no such tab"));

    // The browse info goes out into a tree and comes back from it.
    Pane().ParseSource (moduleSource);
    juce::ValueTree saved ("browse info");
    controller.SaveBrowseInfoToTree (saved);
    ASSERT_EQ (saved.getNumChildren(), Pane().GetNumSourceTabs());
    auto child = saved.getChild (0);
    EXPECT_EQ (child.getType().toString(), moduleSource->editorId.toString());
    EXPECT_EQ (child["main module"].toString(), "1");
    ASSERT_GT (child.getNumChildren(), 0) << "the module class was parsed";

    moduleSource->GetEditorComponent()->InstallBrowseInfo (TBrowseInfo());
    juce::ValueTree emptied ("browse info");
    controller.SaveBrowseInfoToTree (emptied);
    EXPECT_EQ (emptied.getChild (0).getNumChildren(), 0);
    controller.LoadBrowseInfoFromTree (saved);
    juce::ValueTree restored ("browse info");
    controller.SaveBrowseInfoToTree (restored);
    EXPECT_TRUE (restored.isEquivalentTo (saved));

    // A compile for the debugger leaves the classes with their debug information.
    EXPECT_FALSE (controller.IsSourceCompiledWithDebugInfo());
    controller.SetJdkFolder (TRELLANE_TEST_JDK_HOME);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return controller.javacVersion.isNotEmpty(); }, 60000));
    auto& pipeline = Pane().GetBuildPipeline();
    Pane().QueueCompile (true, false);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! pipeline.IsBusy(); }, 120000));
    EXPECT_TRUE (controller.IsSourceCompiledWithDebugInfo());
}
