// What an author meets on the way from the designer to a test client and
// back, worked with the display's own pointer and keys: a publish given up at
// the login window, the test client's screenshot commands and its module menu
// after a log-in. The designer window lives in this process; its test client
// is the program itself, with its own virtual machine and log.

#include "app/shell_window/ProjectWindowFixture.h"
#include "designer/module/ModuleKeys.h"
#include "platform/PlatformFolders.h"
#include "support/FakeWebService.h"
#include "support/StoredTestAccount.h"
#include "support/XConnection.h"
#include "app/shell_display/DesignerProcess.h"
#include "web/LoginWindow.h"
#include "web/PublishDialog.h"
#include "web/OmbrixWeb.h"

#include <csignal>
#include <optional>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <set>
#include <unistd.h>

namespace
{
juce::File AuthorRoadLogFile (const char* name)
{
    return PlatformFolders::GetUserApplicationDataFolder().getChildFile ("Ombrix Trellane").getChildFile (name);
}

juce::String AuthorRoadClientLog() { return AuthorRoadLogFile ("TrellaneTestClient.log").loadFileAsString(); }
juce::String AuthorRoadDesignerLog() { return AuthorRoadLogFile ("Trellane.log").loadFileAsString(); }
int AuthorRoadClientPid() { return TestSupport::FindChildProcess (TRELLANE_EXECUTABLE, "_CLIENT"); }
void AuthorRoadPause (int ms) { TestSupport::PumpUntil ([] { return false; }, ms); }

bool AuthorRoadClick (juce::Point<int> at)
{
    return TestSupport::RunXdotool ({ "mousemove", juce::String (at.x), juce::String (at.y), "click", "1" });
}

bool AuthorRoadKey (const juce::String& key) { return TestSupport::RunXdotool ({ "key", key }); }

// A designer without a stored account, shown on the screen, with the JDK and
// the program as its test client; the save question before a build is taken
// as answered.
class AuthorRoadTest : public ProjectWindowTest
{
protected:
    void SetUp() override
    {
        ProjectWindowTest::SetUp();
        if (IsSkipped())
            return;
        if (! TestSupport::RunXdotool ({ "version" }))
            GTEST_SKIP() << "needs xdotool";
        AuthorRoadLogFile ("TrellaneTestClient.log").deleteFile();
        PrepareTestRoad (TRELLANE_TEST_JDK_HOME, TRELLANE_EXECUTABLE, warnings);
        auto& controller = Controller();
        window->setBounds (0, 0, 1400, 950);
        window->setVisible (true);
        ASSERT_TRUE (WaitUntilShowing());
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return controller.javacVersion.isNotEmpty(); }, 150000));
    }

    void TearDown() override
    {
        EndTestClient (AuthorRoadClientPid);
        ProjectWindowTest::TearDown();
    }

    // The designer's window gets the display's keyboard focus, as a click on
    // its title would give it.
    bool FocusDesigner()
    {
        auto* peer = window->getPeer();
        if (peer == nullptr)
            return false;
        const auto id = juce::String ((juce::int64) (juce::pointer_sized_int) peer->getNativeHandle());
        return TestSupport::RunXdotool ({ "windowraise", id }) && TestSupport::RunXdotool ({ "windowfocus", "--sync", id });
    }

    LoginWindow* ShownLoginWindow()
    {
        auto* login = OmbrixWeb::GetRefCount() > 0 ? OmbrixWeb::GetInstance()->GetLoginWindow() : nullptr;
        return login != nullptr && login->IsShowing() ? login : nullptr;
    }

    // The login window the start-up asks for, closed with Escape.
    testing::AssertionResult CloseLoginWindowWithEscape()
    {
        if (! TestSupport::PumpUntil ([&] { return ShownLoginWindow() != nullptr; }, 20000))
            return testing::AssertionFailure() << "no login window came up";
        AuthorRoadPause (300);
        if (! FocusDesigner() || ! AuthorRoadKey ("Escape"))
            return testing::AssertionFailure() << "Escape was not typed";
        if (! TestSupport::PumpUntil ([&] { return ShownLoginWindow() == nullptr; }, 10000))
            return testing::AssertionFailure() << "Escape did not close the login window";
        return testing::AssertionSuccess();
    }

    // Build > Publish... with the pointer and the menu's keys.
    testing::AssertionResult ChoosePublishFromTheBuildMenu()
    {
        const auto build = TestSupport::FindMenuBarItemOnScreen (*window, "Build");
        XConnection x;
        const auto windowsBefore = x.MappedWindowsOf (::getpid()).size();
        if (build == juce::Point<int>() || ! FocusDesigner() || ! AuthorRoadClick (build))
            return testing::AssertionFailure() << "the Build menu was not clicked";
        if (! TestSupport::PumpUntil ([&] { return x.MappedWindowsOf (::getpid()).size() > windowsBefore; }, 10000))
            return testing::AssertionFailure() << "the Build menu did not open";
        AuthorRoadPause (200);
        // Compile, Debug, Run, Profile, Export Module Source Code, Publish.
        for (int i = 0; i < 6; ++i)
            if (! AuthorRoadKey ("Down"))
                return testing::AssertionFailure() << "Down was not typed";
        if (! AuthorRoadKey ("Return"))
            return testing::AssertionFailure() << "Return was not typed";
        return testing::AssertionSuccess();
    }

    // A module that passes the publishing pre-check.
    void NameTheModuleForPublishing()
    {
        Module().GetPanelCopyTree().setProperty (ModuleKeys::name, "Abandoned", nullptr);
        Module().GetModuleTree().setProperty (ModuleKeys::packageName, "com.example.abandoned", nullptr);
    }

    void Shoot (const char* name)
    {
        ShootDesignerWithDialogs (*window, {}, name);
    }

    // The test client has its module under test in its rack.
    testing::AssertionResult WaitForTheClientsModule()
    {
        if (! TestSupport::PumpUntil ([] { return AuthorRoadDesignerLog().contains ("Launched debugger Client"); }, 180000))
            return testing::AssertionFailure() << "no test client was started\n" << AuthorRoadDesignerLog();
        if (! TestSupport::PumpUntil ([] { return AuthorRoadClientLog().contains ("LaunchTestModeModule: fn = <"); }, 60000))
            return testing::AssertionFailure() << "the client did not load the module\n" << AuthorRoadClientLog();
        return testing::AssertionSuccess();
    }

    TNoStoredTestAccount noAccount;
    juce::StringArray warnings;
};
} // namespace

// The author has no account yet: Build > Publish... asks for one in the login
// window, the author closes it with Escape and presses Ctrl+F5. The publish
// ends with its login window; the build that follows is the test run's, and
// it starts a test client instead of ending in the publish step with the
// designer left at "Building...".
TEST_F (AuthorRoadTest, APublishAbandonedAtTheLoginWindowLetsCtrlF5StartATestClient)
{
    auto& controller = Controller();
    ASSERT_TRUE (CloseLoginWindowWithEscape()) << "the first start's login window";
    NameTheModuleForPublishing();

    ASSERT_TRUE (ChoosePublishFromTheBuildMenu());
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ShownLoginWindow() != nullptr; }, 20000)) << "Publish asks for an account";
    EXPECT_TRUE (controller.GetRoadFlags().publishPending);
    AuthorRoadPause (300);
    Shoot ("abandoned-publish-login.png");
    ASSERT_TRUE (CloseLoginWindowWithEscape());
    EXPECT_FALSE (controller.GetRoadFlags().publishPending) << "the publish ends with its login window";
    EXPECT_FALSE (controller.GetRoadFlags().publishWaitingForLogin);

    ASSERT_TRUE (FocusDesigner());
    ASSERT_TRUE (AuthorRoadKey ("ctrl+F5"));
    ASSERT_TRUE (WaitForTheClientsModule());
    EXPECT_EQ (controller.GetTestModePhase(), 1);
    EXPECT_FALSE (AuthorRoadDesignerLog().contains ("OnPublish: package")) << "the test run's build is not published";
    Shoot ("abandoned-publish-then-run.png");

    // Ctrl+F5 again stops the run: the designer is idle, with every command back.
    ASSERT_TRUE (FocusDesigner());
    ASSERT_TRUE (AuthorRoadKey ("ctrl+F5"));
    EXPECT_TRUE (TestSupport::PumpUntil ([] { return AuthorRoadClientPid() < 0; }, 30000));
    EXPECT_EQ (controller.GetTestModePhase(), 2);

    // The client's settings came back with the stop, after the menus were
    // rebuilt for it: the Build menu, opened with the pointer, now offers to
    // clear them.
    ASSERT_TRUE (TestSupport::PumpUntil ([] { return AuthorRoadDesignerLog().contains ("Received dmcTestModeSettings from client"); }, 10000));
    ASSERT_TRUE (controller.HasTestModeSettings());
    const auto build = TestSupport::FindMenuBarItemOnScreen (*window, "Build");
    XConnection x;
    const auto windowsBefore = x.MappedWindowsOf (::getpid()).size();
    ASSERT_TRUE (FocusDesigner());
    ASSERT_TRUE (AuthorRoadClick (build));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return x.MappedWindowsOf (::getpid()).size() > windowsBefore; }, 10000)) << "the Build menu opens";
    AuthorRoadPause (300);
    Shoot ("build-menu-after-run.png");
    std::optional<bool> clearEnabled;
    const auto buildMenu = window->GetMenuBarModel()->getMenuForIndex (2, "Build");
    for (juce::PopupMenu::MenuItemIterator i (buildMenu); i.next();)
        if (i.getItem().itemID == CommandIds::buildClearTestSettings)
            clearEnabled = i.getItem().isEnabled;
    ASSERT_TRUE (AuthorRoadKey ("Escape"));
    // Gone before the window goes, which takes the menu's look with it.
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return x.MappedWindowsOf (::getpid()).size() <= windowsBefore; }, 10000))
        << "the Build menu closes";
    ASSERT_TRUE (clearEnabled.has_value());
    EXPECT_TRUE (*clearEnabled) << "Clear Test/Debug Mode Settings stays disabled with settings to clear";
    EXPECT_TRUE (warnings.isEmpty()) << warnings.joinIntoString ("\n");
}

// A log-in that fails ends the publish it was asked for too: the author's
// next render writes the module file and publishes nothing.
TEST_F (AuthorRoadTest, ALogInThatFailsForAPublishEndsThePublish)
{
    auto& controller = Controller();
    ASSERT_TRUE (CloseLoginWindowWithEscape()) << "the first start's login window";
    NameTheModuleForPublishing();

    ASSERT_TRUE (ChoosePublishFromTheBuildMenu());
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ShownLoginWindow() != nullptr; }, 20000)) << "Publish asks for an account";
    // The web client's word for a refused log-in, as its worker sends it.
    OmbrixWeb::GetInstance()->sendActionMessage ("login_failed");
    ASSERT_TRUE (TestSupport::PumpUntil ([] { return AuthorRoadDesignerLog().contains ("Publish abandoned: login_failed"); }, 20000))
        << AuthorRoadDesignerLog();
    EXPECT_FALSE (controller.GetRoadFlags().publishPending);

    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::buildRenderModule));
    ASSERT_TRUE (TestSupport::PumpUntil ([] { return AuthorRoadDesignerLog().contains ("FinishRenderToModule: save complete"); }, 120000));
    AuthorRoadPause (300);
    EXPECT_FALSE (AuthorRoadDesignerLog().contains ("OnPublish: package")) << "the render is not published";
    EXPECT_EQ (controller.GetTestModePhase(), 2);
}

namespace
{
// The running client's main window, raised and focused, and its place on the screen.
Window AuthorRoadFocusClient (XConnection& x, juce::Rectangle<int>& frame)
{
    const auto pid = AuthorRoadClientPid();
    Window window = 0;
    if (pid <= 0 || ! TestSupport::PumpUntil ([&] { auto mapped = x.MappedWindowsOf (pid); window = mapped.empty() ? 0 : mapped.back(); return window != 0; }, 30000))
        return 0;
    AuthorRoadPause (1000);
    const auto id = juce::String ((juce::int64) window);
    if (! TestSupport::RunXdotool ({ "windowraise", id }) || ! TestSupport::RunXdotool ({ "windowfocus", "--sync", id }))
        return 0;
    frame = x.SizeOf (window);
    return window;
}

// Waits until the client maps a window more than it had.
bool AuthorRoadClientOpensAWindow (XConnection& x, size_t before)
{
    return TestSupport::PumpUntil ([&] { return x.MappedWindowsOf (AuthorRoadClientPid()).size() > before; }, 20000);
}
} // namespace

// In the test client, Edit > Save Screenshot of Module... and Save Hi-Res
// Screenshot of Module..., chosen with the pointer and the menu's keys, ask
// where to save and write the module under test's panel as PNG: at its own
// size, and at twice its size.
TEST_F (AuthorRoadTest, TheClientsScreenshotCommandsWriteTheModulesPanelAsPng)
{
    auto& controller = Controller();
    ASSERT_TRUE (CloseLoginWindowWithEscape()) << "the first start's login window";
    AddKnob (40, 40);
    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::buildRun));
    ASSERT_TRUE (WaitForTheClientsModule());
    ASSERT_TRUE (TestSupport::PumpUntil ([] { return AuthorRoadClientLog().contains ("Enter EnableChosenMIDIDevices"); }, 30000));
    const auto moduleSize = Module().getLocalBounds();

    XConnection x;
    struct Case { int upKeys; const char* file; int scale; };
    for (const auto& c : { Case { 2, "client-module.png", 1 }, Case { 1, "client-module-hires.png", 2 } })
    {
        juce::Rectangle<int> frame;
        ASSERT_NE (AuthorRoadFocusClient (x, frame), 0u);
        const auto pid = AuthorRoadClientPid();
        auto before = x.MappedWindowsOf (pid).size();
        // Edit is the client's first menu; its last two items are the screenshots.
        ASSERT_TRUE (AuthorRoadClick (frame.getPosition() + juce::Point<int> (18, 11)));
        ASSERT_TRUE (AuthorRoadClientOpensAWindow (x, before)) << "the Edit menu opens";
        AuthorRoadPause (300);
        for (int i = 0; i < c.upKeys; ++i)
            ASSERT_TRUE (AuthorRoadKey ("Up"));
        before = x.MappedWindowsOf (pid).size() - 1;
        ASSERT_TRUE (AuthorRoadKey ("Return"));
        ASSERT_TRUE (AuthorRoadClientOpensAWindow (x, before)) << "the command asks where to save\n" << AuthorRoadClientLog();
        AuthorRoadPause (800);
        const auto chooser = x.SizeOf (x.MappedWindowsOf (pid).back());
        TestSupport::ShootScreenArea (chooser, juce::File (TRELLANE_SCREENSHOT_DIR).getChildFile (juce::String ("chooser-") + c.file));

        // The file's path typed into the chooser's name box at its bottom,
        // then its Save button at the bottom right.
        const auto file = folder.getChildFile (c.file);
        ASSERT_TRUE (AuthorRoadClick ({ chooser.getCentreX(), chooser.getBottom() - 63 }));
        ASSERT_TRUE (TestSupport::RunXdotool ({ "type", "--delay", "5", file.getFullPathName() }));
        ASSERT_TRUE (AuthorRoadClick ({ chooser.getRight() - 55, chooser.getBottom() - 25 }));
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return AuthorRoadClientLog().contains ("written to " + file.getFullPathName()); }, 20000))
            << AuthorRoadClientLog().fromLastOccurrenceOf ("LaunchTestModeModule", true, false);
        const auto picture = juce::ImageFileFormat::loadFrom (file);
        ASSERT_TRUE (picture.isValid()) << file.getFullPathName();
        EXPECT_EQ (picture.getWidth(), moduleSize.getWidth() * c.scale) << c.file;
        EXPECT_EQ (picture.getHeight(), moduleSize.getHeight() * c.scale) << c.file;
        // The panel with its knob, not a flat colour.
        std::set<juce::uint32> colours;
        for (int py = 0; py < picture.getHeight(); py += 2)
            for (int px = 0; px < picture.getWidth(); px += 2)
                colours.insert (picture.getPixelAt (px, py).getARGB());
        EXPECT_GT (colours.size(), 20u) << c.file;
        file.copyFileTo (juce::File (TRELLANE_SCREENSHOT_DIR).getChildFile (c.file));
    }

    ASSERT_TRUE (controller.PerformMenuItem (CommandIds::buildRun));
    EXPECT_TRUE (TestSupport::PumpUntil ([] { return AuthorRoadClientPid() < 0; }, 30000));
}

namespace
{
// Add Modules (the client's third menu) > its log-in item, with the pointer,
// then the account typed into the login window that comes up over the
// client's window.
testing::AssertionResult AuthorRoadLogInFromTheClientsMenu (XConnection& x, const juce::Rectangle<int>& frame)
{
    const auto pid = AuthorRoadClientPid();
    const auto before = x.MappedWindowsOf (pid).size();
    if (! AuthorRoadClick (frame.getPosition() + juce::Point<int> (167, 11)))
        return testing::AssertionFailure() << "the Add Modules menu was not clicked";
    if (! AuthorRoadClientOpensAWindow (x, before))
        return testing::AssertionFailure() << "the Add Modules menu did not open";
    AuthorRoadPause (300);
    if (! AuthorRoadClick (frame.getPosition() + juce::Point<int> (229, 35)))
        return testing::AssertionFailure() << "the log-in item was not clicked";
    if (! TestSupport::PumpUntil ([] { return AuthorRoadClientLog().contains ("OmbrixWeb - login window requested"); }, 20000))
        return testing::AssertionFailure() << AuthorRoadClientLog();
    AuthorRoadPause (1000);
    if (AuthorRoadClick (frame.getPosition() + juce::Point<int> (456, 290))
        && TestSupport::RunXdotool ({ "type", "--delay", "5", "author@example.org" }) && AuthorRoadKey ("Tab")
        && TestSupport::RunXdotool ({ "type", "--delay", "5", "typed-pass" }) && AuthorRoadKey ("Return"))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the account was not typed into the login window";
}
} // namespace

// A test client without an account: the author logs in from its Add Modules
// menu, the account's three modules (two bought, one free of the category
// "Delays") come down and are installed, and the menu then offers each of
// them under its category.
TEST_F (AuthorRoadTest, TheClientsModuleMenuFollowsALogInAndItsDownloads)
{
    FakeWebService fake;
    ::setenv ("TRELLANE_WEB_PRODUCTION_URL", fake.GetBaseURL().toRawUTF8(), 1);
    ::setenv ("TRELLANE_WEB_STAGING_URL", fake.GetBaseURL().toRawUTF8(), 1);
    struct TServiceBack
    {
        ~TServiceBack()
        {
            ::setenv ("TRELLANE_WEB_PRODUCTION_URL", "http://127.0.0.1:9", 1);
            ::setenv ("TRELLANE_WEB_STAGING_URL", "http://127.0.0.1:9", 1);
        }
    } serviceBack;
    fake.AnswerJson ("POST", "/oauth/token", 200, R"({"access_token": "tok-client-menu"})");
    fake.AnswerJson ("GET", "/api/me", 200, R"({"data": {"id": 17, "email": "author@example.org"}})");
    fake.AnswerJson ("GET", "/api/notifications", 200, R"({"data": []})");
    fake.AnswerJson ("GET", "/api/products", 200, R"({"timestamp": "2026-12-19 08:00:00", "data": [
        {"id": 42, "name": "Fresh Filter", "type": "modules", "package_name": "com.maker.fresh", "class_name": "FreshFilter",
         "category": "Filters", "regular_price": "19.00"},
        {"id": 43, "name": "Bright Osc", "type": "modules", "package_name": "com.maker.bright", "class_name": "BrightOsc",
         "category": "Oscillators", "regular_price": "9.00"},
        {"id": 44, "name": "Echo Free", "type": "modules", "package_name": "com.maker.echo", "class_name": "EchoFree",
         "category": "Delays", "regular_price": "0.00"}]})");
    fake.AnswerJson ("GET", "/api/library", 200, R"({"timestamp": "2026-12-19 08:00:00", "data": [
        {"id": 42, "compatible_build": 3}, {"id": 43, "compatible_build": 2}, {"id": 44, "compatible_build": 1}]})");
    // The service prepares the three builds in one request.
    fake.AnswerJson ("GET", "/api/products/42,43,44/prepare", 200, "{}");
    for (auto id : { "42", "43", "44" })
    {
        FakeWebService::TAnswer build;
        build.headers.push_back ({ "Content-Type", "application/octet-stream" });
        build.body = std::string ("module build ") + id;
        fake.Answer ("GET", juce::String ("/api/products/") + id + "/builds/*", build);
    }
    ASSERT_TRUE (CloseLoginWindowWithEscape()) << "the first start's login window";
    ASSERT_TRUE (Controller().PerformMenuItem (CommandIds::buildRun));
    ASSERT_TRUE (WaitForTheClientsModule());
    ASSERT_TRUE (TestSupport::PumpUntil ([] { return AuthorRoadClientLog().contains ("Enter EnableChosenMIDIDevices"); }, 30000));
    XConnection x;
    juce::Rectangle<int> frame;
    // A client with no account closes the login window of its own start first.
    ASSERT_NE (AuthorRoadFocusClient (x, frame), 0u);
    ASSERT_TRUE (AuthorRoadLogInFromTheClientsMenu (x, frame));

    ASSERT_TRUE (TestSupport::PumpUntil ([] { return AuthorRoadClientLog().contains ("Module downloads ended"); }, 60000))
        << AuthorRoadClientLog();
    ASSERT_TRUE (TestSupport::PumpUntil ([] {
        return AuthorRoadClientLog().contains ("BuildModuleCategories: 3 modules listed in Filters (1), Oscillators (1), Delays (1)");
    }, 30000)) << AuthorRoadClientLog().fromFirstOccurrenceOf ("Log In", true, false);

    // The menu, opened with the pointer, shows the categories.
    ASSERT_NE (AuthorRoadFocusClient (x, frame), 0u);
    const auto before = x.MappedWindowsOf (AuthorRoadClientPid()).size();
    ASSERT_TRUE (AuthorRoadClick (frame.getPosition() + juce::Point<int> (167, 11)));
    ASSERT_TRUE (AuthorRoadClientOpensAWindow (x, before));
    AuthorRoadPause (600);
    TestSupport::ShootScreenArea (frame, juce::File (TRELLANE_SCREENSHOT_DIR).getChildFile ("client-module-menu-after-log-in.png"));
    ASSERT_TRUE (AuthorRoadKey ("Escape"));

    ASSERT_TRUE (Controller().PerformMenuItem (CommandIds::buildRun));
    EXPECT_TRUE (TestSupport::PumpUntil ([] { return AuthorRoadClientPid() < 0; }, 30000));
}

// File > Save Project offers nothing to do on a project as it was opened:
// the menu, opened with the pointer, shows it disabled until the project
// changes.
TEST_F (AuthorRoadTest, FileSaveProjectIsEnabledOnlyOnAChangedProject)
{
    ASSERT_TRUE (CloseLoginWindowWithEscape()) << "the first start's login window";
    auto saveItemEnabled = [this]
    {
        auto* model = window->GetMenuBarModel();
        std::optional<bool> enabled;
        if (model == nullptr)
            return enabled;
        // The iterator reads the menu it was given: the menu must outlive it.
        const auto fileMenu = model->getMenuForIndex (0, "File");
        for (juce::PopupMenu::MenuItemIterator i (fileMenu); i.next();)
            if (i.getItem().itemID == CommandIds::fileSave)
                enabled = i.getItem().isEnabled;
        return enabled;
    };
    auto openFileMenu = [this] (const char* shot)
    {
        auto* modal = juce::ModalComponentManager::getInstance();
        const auto file = TestSupport::FindMenuBarItemOnScreen (*window, "File");
        ASSERT_TRUE (FocusDesigner());
        ASSERT_EQ (modal->getNumModalComponents(), 0);
        ASSERT_TRUE (AuthorRoadClick (file));
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return modal->getNumModalComponents() > 0; }, 10000)) << "the File menu opens";
        AuthorRoadPause (300);
        TestSupport::ShootScreenArea (window->getScreenBounds().withSize (500, 400), juce::File (TRELLANE_SCREENSHOT_DIR).getChildFile (shot));
        ASSERT_TRUE (AuthorRoadKey ("Escape"));
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return modal->getNumModalComponents() == 0; }, 10000)) << "Escape closes it";
    };

    ASSERT_FALSE (Controller().IsProjectModified());
    openFileMenu ("file-menu-unmodified.png");
    EXPECT_EQ (saveItemEnabled(), std::optional<bool> (false));

    AddKnob (40, 40);
    ASSERT_TRUE (Controller().IsProjectModified());
    openFileMenu ("file-menu-modified.png");
    EXPECT_EQ (saveItemEnabled(), std::optional<bool> (true));
}

// The publish dialog's Notes box takes what the author types after a click
// into it, over several lines, and the publication carries it to the
// service as the build's comments.
TEST_F (AuthorRoadTest, NotesTypedIntoThePublishDialogReachTheService)
{
    ASSERT_TRUE (CloseLoginWindowWithEscape()) << "the first start's login window";
    FakeWebService fake;
    fake.AnswerPublishingAuthor();
    fake.AnswerPublishStages ("5003", fake.GetBaseURL() + "/products/5003/edit");
    auto* web = OmbrixWeb::GetInstance();
    web->SetBaseURLs (fake.GetBaseURL(), fake.GetBaseURL());
    LoginInfo login;
    login.email = "author@example.org";
    login.accessToken = "tok-publish-notes";
    web->SetLoginInfo (login);
    NameTheModuleForPublishing();
    Module().GetModuleTree().setProperty (ModuleKeys::manufacturer, "Zorvik", nullptr);

    ASSERT_TRUE (ChoosePublishFromTheBuildMenu());
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return web->GetPublishDialog() != nullptr && web->GetPublishDialog()->IsShowing(); }, 120000))
        << AuthorRoadDesignerLog();
    AuthorRoadPause (500);
    auto& dialog = *web->GetPublishDialog();
    ASSERT_TRUE (FocusDesigner());
    ASSERT_TRUE (AuthorRoadClick (dialog.GetNotesEditor().getScreenBounds().getCentre()));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog.GetNotesEditor().hasKeyboardFocus (true); }, 5000))
        << "a click puts the focus into the Notes box";
    ASSERT_TRUE (TestSupport::RunXdotool ({ "type", "--delay", "5", "Knob range fixed" }));
    ASSERT_TRUE (AuthorRoadKey ("Return"));
    ASSERT_TRUE (TestSupport::RunXdotool ({ "type", "--delay", "5", "and a new skin" }));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog.GetNotesEditor().getText() == "Knob range fixed\nand a new skin"; }, 5000))
        << dialog.GetNotesEditor().getText();
    ShootDesignerWithDialogs (*window, {}, "publish-notes-typed.png");

    ASSERT_TRUE (AuthorRoadClick (dialog.GetPublishButton().getScreenBounds().getCentre()));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return fake.CountRequests ("POST", "/api/products") > 0; }, 30000))
        << AuthorRoadDesignerLog();
    const auto creates = fake.RequestsTo ("POST", "/api/products");
    ASSERT_FALSE (creates.empty());
    EXPECT_TRUE (creates[0].BodyText().contains ("\"build_comments\": \"Knob range fixed\\nand a new skin\"")) << creates[0].BodyText();
}

namespace
{
// What a designer program shows and says, for a failure.
juce::String AuthorRoadDesignerState (DesignerTest::DesignerProcess& designer, XConnection& x)
{
    juce::String text (designer.HasExited() ? "the designer has ended, status " + juce::String (designer.status)
                                            : juce::String ("the designer runs"));
    text << "; its windows:";
    for (auto w : x.WindowsOf (designer.pid))
        text << " " << juce::String ((juce::int64) w) << " \"" << x.NameOf (w) << "\" " << x.SizeOf (w).toString()
             << (x.IsMapped (w) ? " viewable" : " not viewable");
    const auto log = DesignerTest::ProductFolderOf (designer.home).getChildFile ("Trellane.log");
    return text + "\n" + log.loadFileAsString().getLastCharacters (3000);
}

// A designer program just started, as the author meets it: its main window
// shown with the first start's login window over it, which Escape closes;
// then the keyboard focus is in the main window, whose place is `frame`.
testing::AssertionResult AuthorRoadFocusDesignerProcess (DesignerTest::DesignerProcess& designer, XConnection& x,
                                                         juce::Rectangle<int>& frame)
{
    Window main = 0;
    // The main window is the designer's wide one that is viewable now.
    auto findMain = [&] {
        main = 0;
        for (auto w : x.MappedWindowsOf (designer.pid))
            if (x.NameOf (w).contains ("Trellane") && x.SizeOf (w).getWidth() > 800)
                main = w;
        return main != 0;
    };
    const auto log = DesignerTest::ProductFolderOf (designer.home).getChildFile ("Trellane.log");
    if (! TestSupport::PumpUntil (findMain, 60000))
        return testing::AssertionFailure() << "no main window; " << AuthorRoadDesignerState (designer, x);
    if (! TestSupport::PumpUntil ([&] { return log.loadFileAsString().contains ("OmbrixWeb - login window requested"); }, 60000))
        return testing::AssertionFailure() << "no login window; " << AuthorRoadDesignerState (designer, x);
    AuthorRoadPause (1500);
    // The keys go to the login window, which is modal over the main one:
    // given the focus, the main window hands it on to it at once, so the
    // focus is waited for in any window of the designer, not in the main
    // one alone. Without a window manager the server refuses the focus to
    // a window that is not viewable when asked, as the main window is for a
    // moment while the designer's windows come up: the ask waits for one,
    // found again, in case the first was made anew.
    if (! TestSupport::PumpUntil (findMain, 20000))
        return testing::AssertionFailure() << "the main window is not viewable; " << AuthorRoadDesignerState (designer, x);
    frame = x.SizeOf (main);
    if (! TestSupport::RunXdotool ({ "windowfocus", juce::String ((juce::int64) main) }))
        return testing::AssertionFailure() << "xdotool windowfocus failed";
    if (! TestSupport::PumpUntil ([&] { return x.HasFocusIn (designer.pid); }, 20000))
        return testing::AssertionFailure() << "no keyboard focus in a window of the designer; " << AuthorRoadDesignerState (designer, x);
    if (! AuthorRoadKey ("Escape")
        || ! TestSupport::PumpUntil ([&] { return log.loadFileAsString().contains ("login window closed"); }, 10000))
        return testing::AssertionFailure() << "Escape did not close the login window; " << AuthorRoadDesignerState (designer, x);
    return testing::AssertionSuccess();
}

// File > Exit, the File menu's last item, with the pointer and the menu's keys.
testing::AssertionResult AuthorRoadChooseFileExit (DesignerTest::DesignerProcess& designer, XConnection& x,
                                                   const juce::Rectangle<int>& frame)
{
    const auto before = x.MappedWindowsOf (designer.pid).size();
    if (! AuthorRoadClick (frame.getPosition() + juce::Point<int> (24, 10)))
        return testing::AssertionFailure() << "the File menu was not clicked";
    if (! TestSupport::PumpUntil ([&] { return x.MappedWindowsOf (designer.pid).size() > before; }, 10000))
        return testing::AssertionFailure() << "the File menu did not open";
    AuthorRoadPause (300);
    if (! AuthorRoadKey ("Up") || ! AuthorRoadKey ("Return"))
        return testing::AssertionFailure() << "the keys were not typed";
    return testing::AssertionSuccess();
}
} // namespace

// The designer program with a changed project: its close button asks to
// save, and Cancel keeps the program and its window. Then File > Exit with
// the pointer and the menu's keys, and No to the save question with a
// click: the program ends at once, with the pointer left where it was.
TEST (AuthorRoadExit, FileExitAnsweredNoQuitsWithoutWaitingForThePointer)
{
    if (! ShellWindowFixture::HasDisplay())
        GTEST_SKIP() << "needs an X display";
    if (! TestSupport::RunXdotool ({ "version" }))
        GTEST_SKIP() << "needs xdotool";
    const auto home = TestSupport::GetTestRoot().getChildFile ("exit-home");
    ASSERT_TRUE (DesignerTest::ProductFolderOf (home).createDirectory());
    ASSERT_TRUE (home.getChildFile ("tmp").createDirectory());
    DesignerTest::DesignerProcess designer (home);
    ASSERT_TRUE (designer.Start());

    XConnection x;
    const auto log = DesignerTest::ProductFolderOf (home).getChildFile ("Trellane.log");
    juce::Rectangle<int> frame;
    ASSERT_TRUE (AuthorRoadFocusDesignerProcess (designer, x, frame));
    // A letter typed into the source editor changes the project.
    ASSERT_TRUE (AuthorRoadClick (frame.getPosition() + juce::Point<int> ((int) (frame.getWidth() * 0.9), (int) (frame.getHeight() * 0.34))));
    ASSERT_TRUE (TestSupport::RunXdotool ({ "type", "x" }));
    AuthorRoadPause (500);

    // The close button, answered Cancel: the question's third button.
    {
        Window main = 0;
        for (auto w : x.MappedWindowsOf (designer.pid))
            if (x.NameOf (w).contains ("Trellane") && x.SizeOf (w).getWidth() > 800)
                main = w;
        ASSERT_NE (main, (Window) 0) << AuthorRoadDesignerState (designer, x);
        const auto shown = x.MappedWindowsOf (designer.pid).size();
        x.SendCloseRequest (main);
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return x.MappedWindowsOf (designer.pid).size() > shown; }, 10000))
            << "the close button asked nothing; " << AuthorRoadDesignerState (designer, x);
        AuthorRoadPause (800);
        const auto question = x.SizeOf (x.MappedWindowsOf (designer.pid).back());
        ASSERT_TRUE (AuthorRoadClick ({ question.getX() + (int) (question.getWidth() * 0.66), question.getY() + (int) (question.getHeight() * 0.8) }));
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return x.MappedWindowsOf (designer.pid).size() == shown; }, 10000))
            << "the question stays; " << AuthorRoadDesignerState (designer, x);
        AuthorRoadPause (1000);
        EXPECT_FALSE (designer.HasExited()) << "Cancel at the close button ended the designer";
        EXPECT_TRUE (x.IsMapped (main));
        EXPECT_TRUE (x.NameOf (main).endsWith ("*")) << x.NameOf (main);
    }

    // File > Exit: the menu's last item.
    const auto before = x.MappedWindowsOf (designer.pid).size();
    ASSERT_TRUE (AuthorRoadChooseFileExit (designer, x, frame));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return x.MappedWindowsOf (designer.pid).size() > before; }, 10000)) << "the save question";
    AuthorRoadPause (800);
    const auto question = x.SizeOf (x.MappedWindowsOf (designer.pid).back());
    TestSupport::ShootScreenArea (frame, juce::File (TRELLANE_SCREENSHOT_DIR).getChildFile ("exit-save-question.png"));

    // No, the middle button of the three.
    const juce::Point<int> no (question.getX() + (int) (question.getWidth() * 0.475), question.getY() + (int) (question.getHeight() * 0.8));
    ASSERT_TRUE (TestSupport::RunXdotool ({ "mousemove", juce::String (no.x), juce::String (no.y) }));
    AuthorRoadPause (300);
    ASSERT_TRUE (TestSupport::RunXdotool ({ "click", "1" }));
    EXPECT_TRUE (designer.WaitForExit (10000)) << "the designer waits for the pointer to move\n" << log.loadFileAsString().getLastCharacters (2000);
}

namespace
{
// A project whose module stops at a breakpoint in its Initialize and says so
// on its output when its Destroy runs, written by a designer window in this
// process as the author saved it; a designer program of its own opens it.
class AuthorRoadDebugExit : public ProjectWindowTest
{
protected:
    void SetUp() override
    {
        ProjectWindowTest::SetUp();
        if (IsSkipped())
            return;
        if (! TestSupport::RunXdotool ({ "version" }))
            GTEST_SKIP() << "needs xdotool";
    }

    // The line after the "add your own" hint of the section that starts at
    // the signature's line; -1 when there is none.
    int LineAfterHint (const juce::String& signature)
    {
        int line = LineWith (signature);
        if (line < 0)
            return -1;
        while (line < Source().getNumLines() && ! Source().getLine (line).containsIgnoreCase ("add your own"))
            ++line;
        return line < Source().getNumLines() ? line + 1 : -1;
    }

    // Writes the project and returns its file.
    juce::File WriteProjectThatStopsInInitialize()
    {
        // Destroy's line first: it stands below Initialize.
        const int destroy = LineAfterHint ("public void Destroy()");
        if (destroy < 0)
            return {};
        Source().insertText (COmbrixCodeDocument::Position (Source(), destroy, 0),
                             "        System.out.println (\"" + destroyWord + "\");\n");
        const int initialize = LineAfterHint ("public void Initialize()");
        if (initialize < 0)
            return {};
        Source().insertText (COmbrixCodeDocument::Position (Source(), initialize, 0),
                             "        int probe = 41;\n        probe = probe + 1;\n");
        const int stopLine = LineWith ("probe = probe + 1;");
        Source().SetBreakpoint (stopLine, true);
        const auto project = folder.getChildFile ("StopsInInitialize.obxm");
        if (! Controller().SaveProjectToFile (project.getFullPathName()))
            return {};
        return project;
    }

    const juce::String destroyWord { "AuthorRoadDebugExit: the module's Destroy ran" };
};

// Ends a process left running by a failed test.
struct TEndProcessAtExit
{
    ~TEndProcessAtExit()
    {
        if (pid > 0 && ::kill (pid, 0) == 0)
            ::kill (pid, SIGKILL);
        if (pid > 0)
            ::waitpid (pid, nullptr, WNOHANG);
    }
    int pid = -1;
};

// While it stands, the processes of this test's children that lose their
// parent become this process's children, so that their end can be waited
// for and their status read.
struct TAdoptOrphans
{
    TAdoptOrphans() { ::prctl (PR_SET_CHILD_SUBREAPER, 1); }
    ~TAdoptOrphans() { ::prctl (PR_SET_CHILD_SUBREAPER, 0); }
};

// Whether the process has ended; its status, when it had become this
// process's child.
bool AuthorRoadProcessGone (int pid, std::optional<int>& status)
{
    int state = 0;
    if (::waitpid (pid, &state, WNOHANG) == pid)
    {
        status = state;
        return true;
    }
    return ::kill (pid, 0) != 0;
}
} // namespace

// The author debugs the module in a designer program of its own (F5), the
// test client stops at the breakpoint in Initialize, and the designer is
// left: by File > Exit with the pointer and the menu's keys, by its window's
// close button, or by a termination signal (SIGTERM, or SIGHUP from a closed
// terminal). Each way out releases the stopped client and tells it to quit:
// the client runs the module's Destroy and ends by itself, no signal is sent
// to it, and the designer ends in order. A designer killed outright tells
// nothing: the client sees its pipe to the designer lost, and ends all the
// same, its module's Destroy run.
TEST_F (AuthorRoadDebugExit, EveryWayOutWhileTheClientIsStoppedAtABreakpointTellsItToQuit)
{
    const auto project = WriteProjectThatStopsInInitialize();
    ASSERT_TRUE (project.existsAsFile());
    // The designer in this process has done its part.
    window.reset();
    TAdoptOrphans adopt;

    enum class TWayOut { fileExit, closeButton, terminationSignal, hangUp, killed };
    const std::pair<TWayOut, const char*> waysOut[] = {
        { TWayOut::fileExit, "File > Exit" },
        { TWayOut::closeButton, "the window's close button" },
        { TWayOut::terminationSignal, "SIGTERM" },
        { TWayOut::hangUp, "SIGHUP" },
        { TWayOut::killed, "SIGKILL" },
    };
    for (const auto& [wayOut, what] : waysOut)
    {
        SCOPED_TRACE (what);
        const auto home = TestSupport::GetTestRoot().getChildFile ("debug-exit-home");
        home.deleteRecursively();
        ASSERT_TRUE (DesignerTest::MakeHomeWithJdk (home, TRELLANE_TEST_JDK_HOME));
        const auto productFolder = DesignerTest::ProductFolderOf (home);
        const auto log = productFolder.getChildFile ("Trellane.log");
        const auto clientLog = productFolder.getChildFile ("TrellaneTestClient.log");
        DesignerTest::DesignerProcess designer (home, { project.getFullPathName() });
        ASSERT_TRUE (designer.Start());

        XConnection x;
        juce::Rectangle<int> frame;
        ASSERT_TRUE (AuthorRoadFocusDesignerProcess (designer, x, frame));
        ASSERT_TRUE (AuthorRoadKey ("F5"));
        ASSERT_TRUE (TestSupport::PumpUntil ([&] {
            return designer.HasExited() || log.loadFileAsString().contains ("MIActionmsg: breakpoint hit");
        }, 180000)) << AuthorRoadDesignerState (designer, x) << "\n" << clientLog.loadFileAsString().getLastCharacters (3000);
        TEndProcessAtExit client;
        client.pid = TestSupport::FindChildProcess (TRELLANE_EXECUTABLE, "DEBUG_CLIENT", designer.pid);
        ASSERT_GT (client.pid, 0) << "no debugging client of the designer runs";
        AuthorRoadPause (500);
        if (wayOut == TWayOut::fileExit)
            TestSupport::ShootScreenArea (frame, juce::File (TRELLANE_SCREENSHOT_DIR).getChildFile ("debug-exit-stopped-at-breakpoint.png"));

        if (wayOut == TWayOut::fileExit)
        {
            // The client's window came up over the designer's: the author
            // clicks back into the designer's first.
            Window main = 0;
            for (auto w : x.MappedWindowsOf (designer.pid))
                if (x.SizeOf (w).getWidth() > 800)
                    main = w;
            ASSERT_NE (main, 0u);
            ASSERT_TRUE (TestSupport::RunXdotool ({ "windowfocus", "--sync", juce::String ((juce::int64) main) }));
            ASSERT_TRUE (AuthorRoadChooseFileExit (designer, x, frame));
        }
        else if (wayOut == TWayOut::closeButton)
        {
            for (auto w : x.MappedWindowsOf (designer.pid))
                if (x.SizeOf (w).getWidth() > 800)
                    x.SendCloseRequest (w);
        }
        else
        {
            ASSERT_EQ (::kill (designer.pid, wayOut == TWayOut::hangUp ? SIGHUP : wayOut == TWayOut::killed ? SIGKILL : SIGTERM), 0);
        }
        ASSERT_TRUE (designer.WaitForExit (60000)) << "the designer did not end\n" << AuthorRoadDesignerState (designer, x);
        std::optional<int> clientStatus;
        const bool clientGone = TestSupport::PumpUntil ([&] { return AuthorRoadProcessGone (client.pid, clientStatus); }, 10000);
        const auto clientSaid = clientLog.loadFileAsString();
        EXPECT_TRUE (clientGone) << "the client still runs\n" << clientSaid.getLastCharacters (3000);
        EXPECT_TRUE (clientSaid.contains (destroyWord)) << clientSaid.getLastCharacters (3000);

        if (wayOut == TWayOut::killed)
        {
            EXPECT_TRUE (WIFSIGNALED (designer.status) && WTERMSIG (designer.status) == SIGKILL) << "status " << designer.status;
            EXPECT_TRUE (clientSaid.contains ("The pipe to the designer is lost: the test client quits")) << clientSaid.getLastCharacters (3000);
            // Nobody but the lost designer could have ended it by a signal.
            ASSERT_TRUE (clientStatus.has_value()) << "the client did not become this test's to wait for";
            EXPECT_TRUE (WIFEXITED (*clientStatus) && WEXITSTATUS (*clientStatus) == 0) << "client status " << *clientStatus;
            continue;
        }
        EXPECT_TRUE (WIFEXITED (designer.status) && WEXITSTATUS (designer.status) == 0) << "status " << designer.status;
        const auto said = log.loadFileAsString().fromLastOccurrenceOf ("MIActionmsg: breakpoint hit", false, false);
        EXPECT_TRUE (said.contains ("Sending dmcQuit")) << said;
        EXPECT_FALSE (said.contains ("asking it to end (SIGTERM)")) << said;
        EXPECT_FALSE (said.contains ("killing it (SIGKILL)")) << said;
        EXPECT_TRUE (clientSaid.contains ("Debugger received quit request (dmcQuit) from host")) << clientSaid.getLastCharacters (3000);
    }
}
