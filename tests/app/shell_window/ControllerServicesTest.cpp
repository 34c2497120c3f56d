/*
 * Drives the main interface through real windows and checks what its services change or report:
 * the voice count, the login state, the zoom and layout answers, the test settings and the
 * client's window places. Each test skips without a display, then makes its Gui before any window.
 * Some tests open a designer, some a test client, and two open first one and then the other, with
 * the designer gone before the client starts. The web client is shared through its static
 * instance, so a test that alters the login has to mind what later code finds there.
 */
#include "app/shell/CMainWindow.h"
#include "designer/module/CEditableModule.h"
#include "app/shell/TTestModeState.h"
#include "app/shell_window/ShellWindowFixture.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/OmbrixObjects.h"
#include "web/OmbrixWeb.h"
#include "support/StoredTestAccount.h"

#include <gtest/gtest.h>

using namespace ShellWindowFixture;

namespace
{
    // The voices the Java side of the record was told.
    int JavaVoices (OmbrixObjects& record)
    {
        auto* engine = JavaEngine::GetExistingInstance();
        // Without an engine or a Java object the answer is -1, which no accepted polyphony can
        // equal, so a comparison fails instead of crashing.
        if (engine == nullptr || record.javaObjects == nullptr)
            return -1;
        auto* env = engine->GetJNIEnv();
        auto* objectsClass = env->GetObjectClass (record.javaObjects);
        // The signature "()I" means no arguments and an int result; it has to match the Java
        // method exactly or the lookup gives null.
        auto* getVoices = env->GetMethodID (objectsClass, "GetNumberOfPolyVoices", "()I");
        const int voices = getVoices != nullptr ? env->CallIntMethod (record.javaObjects, getVoices) : -1;
        // A native caller doesn't return to Java after each call, so the local reference is
        // dropped by hand rather than left to pile up.
        env->DeleteLocalRef (objectsClass);
        return voices;
    }
}

// Polyphony: 1 to 16 voices. The designer stores the number for its tests;
// a test client tells its Java side, whose modules play with it.
TEST (ControllerServices, PolyphonyReachesTheTestClientsJavaSide)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;

    {
        CMainWindow window ("Ombrix Trellane", "", {});
        auto& designer = window.GetMainInterface();
        designer.SetPolyphony (4);
        EXPECT_EQ (designer.GetPolyphony(), 4);
        // A value out of range is ignored, not clamped: 17 leaves the stored 4 and doesn't become
        // 16.
        for (int outside : { 0, 17, -3 })
        {
            designer.SetPolyphony (outside);
            EXPECT_EQ (designer.GetPolyphony(), 4) << outside;
        }
    }

    CMainWindow window ("Ombrix Trellane", "NON_DEBUG_CLIENT9", { "NON_DEBUG_CLIENT9" });
    auto& client = window.GetMainInterface();
    auto* record = client.GetOmbrixObjects();
    ASSERT_NE (record, nullptr);
    client.SetPolyphony (12);
    auto* engine = JavaEngine::GetExistingInstance();
    // Checked before the Java side is asked, as JavaVoices would otherwise give only -1 and hide
    // the reason.
    ASSERT_TRUE (engine != nullptr && engine->initialized) << "the test client starts its Java engine";

    EXPECT_EQ (client.GetPolyphony(), 12);
    EXPECT_EQ (JavaVoices (*record), 12);
    client.SetPolyphony (17);
    EXPECT_EQ (JavaVoices (*record), 12);
    // The menu's route ends in the same setting: an offset of 2 from 13001 gives 3 voices, one
    // more than the offset.
    EXPECT_TRUE (client.PerformMenuItem (13001 + 2));
    EXPECT_EQ (JavaVoices (*record), 3);
}

// Logged in means a stored account address; nothing is asked of the service.
TEST (ControllerServices, LoggedInFollowsTheStoredAddress)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;
    CMainWindow window ("Ombrix Trellane", "", {});
    auto& controller = window.GetMainInterface();
    auto* web = OmbrixWeb::GetInstance();
    // A copy, not a reference, so the calls below can't change it before it is put back at the
    // end.
    const auto kept = web->GetLoginInfo();

    LoginInfo info;
    web->SetLoginInfo (info);
    EXPECT_FALSE (controller.IsUserLoggedIn());
    // Only the address is filled in; password and token stay as a new LoginInfo has them, and that
    // is enough to count as logged in.
    info.email = "author@example.org";
    web->SetLoginInfo (info);
    EXPECT_TRUE (controller.IsUserLoggedIn());
    web->SetLoginInfo (kept);
}

// The controller's own answers of the services interface, beside the routes.
TEST (ControllerServices, TheControllersOwnAnswers)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;
    CMainWindow window ("Ombrix Trellane", "", {});
    auto& designer = window.GetMainInterface();
    CGlobalsServer& services = designer;

    EXPECT_EQ (services.GetMaxRecentFiles(), 15);
    EXPECT_EQ (services.GetDefaultDesignBackgroundColour(), juce::Colour (0xff808080));
    EXPECT_FALSE (services.IsOpenGLAttached());
    int width = 0, height = 0;
    services.GetInterfaceSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (designer.getWidth(), designer.getHeight()));

    // A background build keeps only its own compiler lines.
    services.SetBackgroundBuild (true);
    designer.CompilerOutput ("first build: warning");
    // Switching the flag off and on again begins a new build, which empties the list: the first
    // warning is gone when the second arrives.
    services.SetBackgroundBuild (false);
    services.SetBackgroundBuild (true);
    designer.CompilerOutput ("second build: warning");
    EXPECT_EQ (designer.GetBackgroundBuildMessages(), juce::StringArray ({ "second build: warning" }));
    services.StartBackgroundBuild (false);
    EXPECT_FALSE (services.IsBackgroundBuild());

    // The selection rectangles switch back and forth.
    const bool shown = services.GetShowSelectionRects();
    services.ToggleShowSelectionRects();
    EXPECT_EQ (services.GetShowSelectionRects(), ! shown);
    services.ToggleShowSelectionRects();
    EXPECT_EQ (services.GetShowSelectionRects(), shown);

    // Zooming needs the design pane on show, whatever the zoom.
    auto* design = designer.GetDesignPaneHolder();
    ASSERT_NE (design, nullptr);
    // A zoom of 2 lies between the pane's limits of 0.25 and 5, so both directions are open and
    // the refusals below can come only from the hidden pane.
    services.SetDesignZoom (2.0f);
    EXPECT_TRUE (services.CanZoomIn());
    EXPECT_TRUE (services.CanZoomOut());
    EXPECT_TRUE (services.IsZoomed());
    designer.GetPaneManager()->TogglePaneVisibility (design);
    ASSERT_FALSE (services.IsPaneVisible (design));
    EXPECT_FALSE (services.CanZoomIn());
    EXPECT_FALSE (services.CanZoomOut());
    EXPECT_FALSE (services.IsZoomed());
    // The pane has to be back on show here; otherwise the last IsZoomed would be false for being
    // hidden and not for the zoom of 1.
    designer.GetPaneManager()->TogglePaneVisibility (design);
    services.SetDesignZoom (1.0f);
    EXPECT_FALSE (services.IsZoomed());

    // Restoring the layout is offered while a pane is maximised.
    EXPECT_FALSE (services.CanRestorePaneLayout());
    designer.GetPaneManager()->MaximizePane (design);
    EXPECT_TRUE (services.CanRestorePaneLayout());

    // A component shown on the interface lies in front of the panes.
    services.ShowComponentOnInterface (nullptr);
    juce::Label shownLabel;
    services.ShowComponentOnInterface (&shownLabel);
    EXPECT_EQ (shownLabel.getParentComponent(), &designer);
    EXPECT_TRUE (shownLabel.isVisible());
    // JUCE draws children in index order, so the last index is the frontmost.
    EXPECT_EQ (designer.getIndexOfChildComponent (&shownLabel), designer.getNumChildComponents() - 1);
    // The label is a local of this test, so it is taken off the designer before it goes out of
    // scope.
    designer.removeChildComponent (&shownLabel);
}

// Clearing the test settings, answered yes, also forgets the test client's
// window places that the project keeps, without an undo step.
TEST (ControllerServices, ClearingTheTestSettingsForgetsTheTestWindowPlaces)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;
    CMainWindow window ("Ombrix Trellane", "", {});
    auto& designer = window.GetMainInterface();
    auto& tree = designer.GetModule()->GetModuleTree();
    tree.setProperty ("test mode window state", "10 10 400 300", nullptr);
    tree.setProperty ("CEditableModule.idProfilerTestModeWindowProperties", "20 20 400 300", nullptr);
    designer.GetTestModeState()->testModuleX = 40;
    // Cleared after the set-up, so that a modified project further down can only be the work of
    // ClearTestSettings.
    designer.SetProjectModified (false);
    const bool couldUndo = designer.GetUndoManager (false)->canUndo();

    // The question is a replaceable function, which lets the test answer it without a dialog; a no
    // must leave both the place and the modified flag alone.
    designer.askClearTestSettings = [] { return false; };
    designer.ClearTestSettings();
    EXPECT_EQ (tree["test mode window state"].toString(), "10 10 400 300");
    EXPECT_FALSE (designer.IsProjectModified());

    designer.askClearTestSettings = [] { return true; };
    designer.ClearTestSettings();
    // The two places are forgotten differently: this property stays with an empty text, the
    // profiler's is removed. A missing property also reads as empty, hence the separate
    // hasProperty check.
    EXPECT_TRUE (tree.hasProperty ("test mode window state"));
    EXPECT_EQ (tree["test mode window state"].toString(), "");
    EXPECT_FALSE (tree.hasProperty ("CEditableModule.idProfilerTestModeWindowProperties"));
    EXPECT_FALSE (designer.GetTestModeState()->HasContent());
    EXPECT_TRUE (designer.IsProjectModified());
    EXPECT_EQ (designer.GetUndoManager (false)->canUndo(), couldUndo);
}

// A test client logs in with the account that the designer saved in its
// own settings file.
TEST (ControllerServices, ATestClientTakesTheAccountTheDesignerSaved)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;
    TNoStoredTestAccount noSharedAccount;
    {
        CMainWindow designer ("Ombrix Trellane", "", {});
        LoginInfo login;
        login.email = "author@example.org";
        login.password = "saved-password";
        login.accessToken = "tok-saved";
        OmbrixWeb::GetInstance()->SetLoginInfo (login);
    }
    // With no reference left, the client below gets a new web client, so the address it reports
    // was read from storage and not left over in memory.
    ASSERT_EQ (OmbrixWeb::GetRefCount(), 0) << "the designer's web client went with it";

    CMainWindow client ("Ombrix Trellane", "NON_DEBUG_CLIENT9", { "NON_DEBUG_CLIENT9" });
    EXPECT_EQ (OmbrixWeb::GetInstance()->GetLoginInfo().email, "author@example.org");
}

// The client's window place comes back into the copy of the run that ended,
// and the next run of each kind is sent its own.
TEST (ControllerServices, EachKindOfRunKeepsItsOwnClientWindowPlace)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;
    CMainWindow window ("Ombrix Trellane", "", {});
    auto& designer = window.GetMainInterface();
    auto& tree = designer.GetModule()->GetModuleTree();
    auto sentPlace = [&] (bool profiling)
    {
        // The flags are read, changed in one field and written back, so the others keep their
        // values.
        auto flags = designer.GetRoadFlags();
        flags.profileRequested = profiling;
        designer.SetRoadFlagsForTest (flags);
        return designer.BuildAllSettingsMessage().getChildWithName ("window state")["dmcWindowState"].toString();
    };

    struct TRun { bool profiling; const char* place; };
    for (const auto& run : { TRun { false, "10 10 400 300" }, TRun { true, "20 20 500 350" } })
    {
        auto flags = designer.GetRoadFlags();
        // This flag picks the property that receives the place, while profileRequested in
        // sentPlace picks the one that is sent.
        flags.lastClientProfiling = run.profiling;
        designer.SetRoadFlagsForTest (flags);
        juce::ValueTree place ("window state");
        place.setProperty ("commandName", 16, nullptr);
        place.setProperty ("dmcWindowState", run.place, nullptr);
        designer.HandleClientMessage (place);
    }
    // The profiling run came second and left the ordinary run's place as it was.
    EXPECT_EQ (tree["test mode window state"].toString(), "10 10 400 300");
    EXPECT_EQ (tree["CEditableModule.idProfilerTestModeWindowProperties"].toString(), "20 20 500 350");
    EXPECT_EQ (sentPlace (false), "10 10 400 300");
    EXPECT_EQ (sentPlace (true), "20 20 500 350");
}
