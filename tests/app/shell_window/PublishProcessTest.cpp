// Publishing as the author does it: the designer program started as a child
// process with a home of its own, a stored account and the fake web service
// as its service, a saved project given on its command line, and Build >
// Publish and the dialog's Publish button worked with the display's pointer
// and keyboard. The project is written by a designer window of this process.

#include "app/shell_window/ProjectWindowFixture.h"
#include "designer/module/ModuleKeys.h"
#include "host/ui/SafeDialog.h"
#include "support/FakeWebService.h"
#include "web/client/SharedLoginFile.h"
// After the designer's headers: X11's macros (KeyPress, Status) would
// otherwise rename what they declare.
#include "app/shell_display/DesignerProcess.h"

#include <algorithm>

namespace
{
    bool PublishProcessClick (juce::Point<int> at)
    {
        return TestSupport::RunXdotool ({ "mousemove", juce::String (at.x), juce::String (at.y) })
               && TestSupport::RunXdotool ({ "click", "1" });
    }
}

TEST_F (ProjectWindowTest, PublishInTheDesignerProgramByPointerAndKeys)
{
    if (! TestSupport::RunXdotool ({ "version" }))
        GTEST_SKIP() << "needs xdotool";

    // The project the author publishes, saved by this process's designer.
    const juce::String name = "Pub \"Quote\" \\ Mod";
    Module().GetPanelCopyTree().setProperty (ModuleKeys::name, name, nullptr);
    Module().GetModuleTree().setProperty (ModuleKeys::packageName, "com.example.pub", nullptr);
    Module().GetModuleTree().setProperty (ModuleKeys::moduleType, "ModuleType.ModuleType_Filters", nullptr);
    Module().GetModuleTree().setProperty (ModuleKeys::manufacturer, "Zorvik", nullptr);
    const auto project = folder.getChildFile ("Publish.obxm");
    ASSERT_TRUE (Controller().SaveProjectToFile (project.getFullPathName()));
    ASSERT_TRUE (WaitUntilShowing());
    // Where the menu bar puts Build, from the window's top-left corner: the
    // same class of window in the child lays it out alike.
    const auto buildOnScreen = TestSupport::FindMenuBarItemOnScreen (*window, "Build");
    ASSERT_NE (buildOnScreen, juce::Point<int>());
    const auto buildItem = buildOnScreen - window->getScreenPosition();
    // Where a dialog of the publish dialog's size stands over this window,
    // from the window's centre: the child's window centres it alike.
    juce::Point<int> publishButtonFromCentre;
    {
        juce::Component content;
        content.setSize (426, 560);
        SafeDialog frame (true, false, false);
        frame.ShowCentred (window.get(), &content, "Publish", "publishProbe");
        publishButtonFromCentre = content.getScreenPosition() - window->getScreenBounds().getCentre()
                                  + juce::Point<int> (256 + 75, 520 + 12);
        frame.Close();
    }

    FakeWebService fake;
    fake.AnswerJson ("POST", "/oauth/token", 200, R"({"access_token": "tok-publish-process", "token_type": "Bearer"})");
    fake.AnswerPublishingAuthor();
    fake.AnswerPublishStages ("5002", fake.GetBaseURL() + "/products/5002/edit");

    // An author who has logged in before, with the JDK chosen.
    const auto home = folder.getChildFile ("home");
    ASSERT_TRUE (DesignerTest::MakeHomeWithJdk (home, TRELLANE_TEST_JDK_HOME));
    const auto productFolder = DesignerTest::ProductFolderOf (home);
    TestSupport::RunInHome (home, [] { SharedLoginFile::Write ("author@example.org", "publish-password"); });

    DesignerTest::DesignerProcess designer (home, { project.getFullPathName() });
    designer.standardError = folder.getChildFile ("designer-stderr.txt");
    ::setenv ("TRELLANE_WEB_PRODUCTION_URL", fake.GetBaseURL().toRawUTF8(), 1);
    const bool started = designer.Start();
    ::unsetenv ("TRELLANE_WEB_PRODUCTION_URL");
    ASSERT_TRUE (started);

    const auto log = productFolder.getChildFile ("Trellane.log");
    auto logHas = [&] (const juce::String& line) { return log.loadFileAsString().contains (line); };
    XConnection x;
    Window main = 0;
    ASSERT_TRUE (TestSupport::PumpUntil ([&]
    {
        for (auto w : x.MappedWindowsOf (designer.pid))
            if (x.NameOf (w).contains ("Publish"))
                main = w;
        return main != 0 && fake.CountRequests ("GET", "/api/products") > 0;
    }, 60000)) << "the designer shows the project and logs in";
    const auto area = x.SizeOf (main);
    const auto screenshots = juce::File (TRELLANE_SCREENSHOT_DIR);

    // Build > Publish: the menu opens under the pointer, the keys walk it.
    ASSERT_TRUE (TestSupport::RunXdotool ({ "windowactivate", "--sync", juce::String ((juce::int64) main) })
                 || TestSupport::RunXdotool ({ "windowfocus", juce::String ((juce::int64) main) }));
    // A window that was not there before the click: one that closes
    // meanwhile (a starting program may still show and hide some) must not
    // hide the menu's from a count.
    const auto windowsBefore = x.MappedWindowsOf (designer.pid);
    ASSERT_TRUE (PublishProcessClick (area.getPosition() + buildItem));
    ASSERT_TRUE (TestSupport::PumpUntil ([&]
    {
        for (auto w : x.MappedWindowsOf (designer.pid))
            if (std::find (windowsBefore.begin(), windowsBefore.end(), w) == windowsBefore.end())
                return true;
        return false;
    }, 20000)) << "the Build menu opens";
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE (TestSupport::RunXdotool ({ "key", "Down" }));
    ASSERT_TRUE (TestSupport::RunXdotool ({ "key", "Return" }));

    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return logHas ("OnPublish: package = <com.example.pub>"); }, 180000))
        << "the module is built for publishing and the dialog opens\n" << log.loadFileAsString();
    TestSupport::PumpUntil ([] { return false; }, 1000);
    TestSupport::ShootScreenArea (area, screenshots.getChildFile ("publish-process-dialog.png"));

    // The dialog's Publish button, at the bottom right.
    ASSERT_TRUE (PublishProcessClick (area.getCentre() + publishButtonFromCentre));

    ASSERT_TRUE (fake.WaitForRequests ("POST", "/api/products/5002/builds", 1, 60000))
        << "Publish sends the four stages\n" << log.loadFileAsString();
    const auto creates = fake.RequestsTo ("POST", "/api/products");
    ASSERT_EQ (creates.size(), 1u);
    EXPECT_TRUE (creates[0].BodyText().startsWith ("{\"name\": \"Pub \\\"Quote\\\" \\\\ Mod\",\"manufacturer_id\": 4,"))
        << creates[0].BodyText();
    EXPECT_TRUE (creates[0].BodyText().contains ("\"category\": \"Filters\"")) << creates[0].BodyText();
    EXPECT_EQ (fake.CountRequests ("POST", "/api/products/5002/icon"), 1);
    EXPECT_EQ (fake.CountRequests ("POST", "/api/products/5002/placeholder"), 1);
    // The build sent is the module file the road wrote.
    const juce::File moduleFile (log.loadFileAsString().fromLastOccurrenceOf ("Module created: ", false, false)
                                     .upToFirstOccurrenceOf ("\n", false, false).trim());
    juce::MemoryBlock moduleBytes;
    ASSERT_TRUE (moduleFile.loadFileAsData (moduleBytes)) << moduleFile.getFullPathName();
    const auto builds = fake.RequestsTo ("POST", "/api/products/5002/builds");
    ASSERT_EQ (builds.size(), 1u);
    EXPECT_TRUE (builds[0].UploadContent()
                 == std::string (static_cast<const char*> (moduleBytes.getData()), moduleBytes.getSize()));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return logHas ("Publish succeeded"); }, 30000)) << log.loadFileAsString();
    TestSupport::PumpUntil ([] { return false; }, 1000);
    TestSupport::ShootScreenArea (area, screenshots.getChildFile ("publish-process-success.png"));
}
