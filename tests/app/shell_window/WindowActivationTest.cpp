// The designer's main window: coming back to the front after the author
// worked in another program, its title, a second start's command line, and
// the zoom and Select All commands.

#include "app/shell_window/ProjectWindowFixture.h"
#include "web/OmbrixWeb.h"
#include "designer/module/ModuleKeys.h"
#include "platform/TranslationTable.h"

namespace
{
    // The exported class with a line added to the author's initialisation
    // section, as another editor would save it; false when there is no such
    // section.
    bool AddInitialisationLineElsewhere (const juce::File& exported, const juce::String& line)
    {
        auto text = exported.loadFileAsString();
        const int section = text.indexOf ("//[user-Initialize]");
        const int lineEnd = section < 0 ? -1 : text.indexOf (section, "\r\n");
        if (lineEnd < 0)
            return false;
        text = text.replaceSection (lineEnd, 0, "\r\n\t" + line);
        // Another program's save comes later than the designer's.
        return exported.replaceWithText (text, false, false, "\r\n")
            && exported.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (5));
    }
}

// The author edits the exported class in another program and comes back:
// the edit is in the module's source once the main window is active again,
// and not while the other window is in front.
TEST_F (ProjectWindowTest, ComingBackToTheWindowTakesInTheExportedSourceChangedElsewhere)
{
    Controller().SetAutoImportModuleSource (true);
    const auto project = SaveAs ("Activated");
    const auto exported = project.withFileExtension ("java");
    ASSERT_TRUE (exported.existsAsFile());
    prompts.asked.clear();

    auto elsewhere = ActivateAnotherWindow();
    ASSERT_NE (elsewhere, nullptr);

    ASSERT_TRUE (AddInitialisationLineElsewhere (exported, "fromElsewhere();"));
    TestSupport::PumpUntil ([] { return false; }, 200);
    EXPECT_LT (LineWith ("fromElsewhere();"), 0) << "taken in while another window was in front";

    window->toFront (true);
    EXPECT_TRUE (TestSupport::PumpUntil ([this] { return LineWith ("fromElsewhere();") >= 0; }, 10000));
    EXPECT_TRUE (prompts.asked.isEmpty()) << prompts.asked.joinIntoString (", ");

    // Taken in once: the next activation finds nothing new.
    const auto taken = Pane().GetModuleSourceText();
    elsewhere->toFront (true);
    ASSERT_TRUE (TestSupport::PumpUntil ([this] { return ! window->isActiveWindow(); }, 10000));
    window->toFront (true);
    ASSERT_TRUE (TestSupport::PumpUntil ([this] { return window->isActiveWindow(); }, 10000));
    EXPECT_EQ (Pane().GetModuleSourceText(), taken);
}

// The title names the project's file and marks a changed project; a test
// client's never does; the test server is named in either.
TEST_F (ProjectWindowTest, TheTitleNamesTheProjectFileAndMarksItsChanges)
{
    const auto program = Translate ("appTitle") + " 2.9.2";
    Controller().SetProjectModified (true);
    EXPECT_EQ (window->getName(), program + "*");

    SaveAs ("Titled.obxm");
    EXPECT_EQ (window->getName(), program + ": Titled.obxm");
    Controller().SetProjectModified (true);
    EXPECT_EQ (window->getName(), program + ": Titled.obxm*");

    CMainInterface client ("NON_DEBUG_CLIENT9", { "NON_DEBUG_CLIENT9" });
    client.SetProjectModified (true);
    EXPECT_EQ (client.GetWindowTitle(), Translate ("NonDebugClient.Title"));

    OmbrixWeb::GetInstance()->SetUseTestServer (true);
    EXPECT_EQ (Controller().GetWindowTitle(), program + ": Titled.obxm*   (TEST SERVER)");
    EXPECT_EQ (client.GetWindowTitle(), Translate ("NonDebugClient.Title") + "   (TEST SERVER)");
    OmbrixWeb::GetInstance()->SetUseTestServer (false);
}

// A second start of the program hands its command line over: a quoted
// project path opens here once the author answered the question to save the
// changed project; cancelling keeps the project open, and a test client's
// command line opens nothing.
TEST_F (ProjectWindowTest, AProjectHandedOverByAnotherStartOpensAfterTheSaveQuestion)
{
    SaveAs ("First.obxm");
    Controller().NewProject();
    AddKnob (10, 20);
    const auto second = SaveAs ("Second one.obxm");
    Controller().OpenProject (folder.getChildFile ("First.obxm").getFullPathName(), false);
    AddKnob (30, 20);
    Controller().SetProjectModified (true);
    prompts.asked.clear();

    const auto quoted = "\"" + second.getFullPathName() + "\"";
    prompts.yesNoCancelAnswer = 0;
    window->AnotherInstanceStarted (quoted);
    EXPECT_EQ (prompts.asked.size(), 1) << prompts.asked.joinIntoString ("|") << Controller().IsProjectModified();
    EXPECT_EQ (juce::File (Controller().GetProjectPath()).getFileName(), "First.obxm");

    window->AnotherInstanceStarted ("DEBUG_CLIENT4 " + quoted);
    EXPECT_EQ (prompts.asked.size(), 1);

    prompts.yesNoCancelAnswer = 2;
    window->AnotherInstanceStarted (quoted);
    EXPECT_EQ (Controller().GetProjectPath(), second.getFullPathName()) << prompts.errors.joinIntoString ("\n") << prompts.asked.joinIntoString ("|");
    EXPECT_EQ (Module().GetControls().size(), 1);

    // A path relative to the folder the program was started in names the
    // file there.
    const auto started = juce::File::getCurrentWorkingDirectory();
    folder.setAsCurrentWorkingDirectory();
    window->AnotherInstanceStarted ("First.obxm");
    started.setAsCurrentWorkingDirectory();
    EXPECT_EQ (Controller().GetProjectPath(), folder.getChildFile ("First.obxm").getFullPathName()) << prompts.errors.joinIntoString ("\n");
}

// The zoom commands keep the design's zoom in the project, which opens at it
// again; they zoom nothing while the design pane is hidden.
TEST_F (ProjectWindowTest, TheZoomCommandsKeepTheZoomInTheProject)
{
    using namespace CommandIds;
    auto& controller = Controller();
    controller.PerformMenuItem (viewZoomIn);
    const float zoomed = controller.GetDesignZoom();
    EXPECT_GT (zoomed, 1.0f);
    EXPECT_FLOAT_EQ ((float) (double) Module().GetModuleTree()[ModuleKeys::zoomLevel], zoomed);

    const auto project = SaveAs ("Zoomed.obxm");
    controller.NewProject();
    EXPECT_FLOAT_EQ (controller.GetDesignZoom(), 1.0f);
    controller.OpenProject (project.getFullPathName(), false);
    EXPECT_FLOAT_EQ (controller.GetDesignZoom(), zoomed);
    // Saved again without a zoom command, it keeps its zoom.
    const auto again = SaveAs ("ZoomedAgain.obxm");
    controller.NewProject();
    controller.OpenProject (again.getFullPathName(), false);
    EXPECT_FLOAT_EQ (controller.GetDesignZoom(), zoomed);

    controller.PerformMenuItem (viewDesign);
    ASSERT_FALSE (controller.IsPaneVisible (controller.GetDesignPaneHolder()));
    for (int id : { viewZoomIn, zoomInEquals, viewZoomOut, viewUnzoom })
    {
        controller.PerformMenuItem (id);
        EXPECT_FLOAT_EQ (controller.GetDesignZoom(), zoomed) << id;
    }
    controller.PerformMenuItem (viewDesign);

    controller.PerformMenuItem (viewUnzoom);
    EXPECT_FLOAT_EQ (controller.GetDesignZoom(), 1.0f);
    EXPECT_FLOAT_EQ ((float) (double) Module().GetModuleTree()[ModuleKeys::zoomLevel], 1.0f);
}

// Select All (Ctrl+A) selects every control of the module, the current one
// staying current.
TEST_F (ProjectWindowTest, SelectAllSelectsEveryControlAndKeepsTheCurrentOne)
{
    auto* first = AddKnob (10, 20);
    auto* second = AddKnob (60, 20);
    ASSERT_TRUE (first != nullptr && second != nullptr);
    Module().SelectControl (second, true);
    EXPECT_TRUE (Controller().PerformMenuItem (CommandIds::selectAll));
    EXPECT_EQ (Controller().GetNumSelectedControls(), 2);
    EXPECT_EQ (Controller().GetControlSelectionState (second), 1);
    EXPECT_EQ (Controller().GetControlSelectionState (first), 2);
}
