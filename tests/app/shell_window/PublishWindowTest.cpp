// Build > Publish in the designer's window: the pre-check's alerts, and the
// whole road against the fake web service with the real JVM, javac and jar:
// the web client logs in and reports the products, the module is built and
// written, the publish dialog opens over the main window and Publish sends
// the four stages.

#include "app/shell_window/ProjectWindowFixture.h"
#include "designer/module/ModuleKeys.h"
#include "platform/PlatformFolders.h"
#include "support/FakeWebService.h"
#include "web/OmbrixWeb.h"
#include "web/PublishDialog.h"
#include "web/client/BrowserSeam.h"

#include <atomic>
#include <thread>

namespace
{
    // Runs the action while the modal alerts it opens are recorded by title
    // and closed.
    juce::StringArray PublishAlertsDuring (const std::function<void()>& action)
    {
        juce::StringArray titles;
        std::function<void()> watch;
        bool running = true;
        watch = [&]
        {
            if (! running)
                return;
            if (auto* box = juce::ModalComponentManager::getInstance()->getModalComponent (0))
            {
                titles.add (box->getName());
                box->exitModalState (0);
            }
            juce::Timer::callAfterDelay (30, [&] { watch(); });
        };
        juce::Timer::callAfterDelay (30, [&] { watch(); });
        action();
        TestSupport::PumpUntil ([] { return false; }, 100);
        running = false;
        TestSupport::PumpUntil ([] { return false; }, 100);
        return titles;
    }
}

TEST_F (ProjectWindowTest, PublishPreCheckRefusesABlankNameAndABadPackage)
{
    auto& controller = Controller();
    Module().GetModuleTree().setProperty (ModuleKeys::name, "   ", nullptr);
    auto alerts = PublishAlertsDuring ([&] { EXPECT_FALSE (controller.CanPublishModule()); });
    EXPECT_EQ (alerts.joinIntoString ("|"), "Blank Module Name");

    Module().GetModuleTree().setProperty (ModuleKeys::name, "Fine", nullptr);
    Module().GetModuleTree().setProperty (ModuleKeys::packageName, "com.example.class", nullptr);
    alerts = PublishAlertsDuring ([&] { EXPECT_FALSE (controller.CanPublishModule()); });
    ASSERT_EQ (alerts.size(), 1);
    EXPECT_NE (alerts[0], "Blank Module Name");

    alerts = PublishAlertsDuring ([&] { EXPECT_FALSE (controller.PerformMenuItem (CommandIds::buildPublish)); });
    EXPECT_EQ (alerts.size(), 1);
    EXPECT_FALSE (controller.GetRoadFlags().publishPending);
    EXPECT_FALSE (controller.GetRoadFlags().publishWaitingForLogin);
}

namespace
{
// The designer with the JDK and the save question taken as answered, shown,
// its javac's version read, and its start's log-in with the shared login
// against the closed port ended: that log-in's failure would end a publish
// waiting for a log-in, so a publish starts once it has been told.
testing::AssertionResult ReadyToPublish (CMainInterface& controller, const std::function<bool()>& waitUntilShowing)
{
    controller.SetJdkFolder (TRELLANE_TEST_JDK_HOME);
    auto flags = controller.GetRoadFlags();
    flags.askedToSave = true;
    controller.SetRoadFlagsForTest (flags);
    if (! waitUntilShowing())
        return testing::AssertionFailure() << "the window is not shown";
    if (! TestSupport::PumpUntil ([&] { return controller.javacVersion.isNotEmpty(); }, 60000))
        return testing::AssertionFailure() << "no javac version";
    const auto designerLog = PlatformFolders::GetUserApplicationDataFolder().getChildFile ("Ombrix Trellane").getChildFile ("Trellane.log");
    if (! TestSupport::PumpUntil ([&] { return designerLog.loadFileAsString().contains ("MIActionmsg: no_internet"); }, 60000))
        return testing::AssertionFailure() << "the start's log-in against the closed port does not end";
    return testing::AssertionSuccess();
}
}

TEST_F (ProjectWindowTest, PublishBuildsTheModuleAndSendsItInFourStages)
{
    auto& controller = Controller();
    ASSERT_TRUE (ReadyToPublish (controller, [this] { return WaitUntilShowing(); }));

    FakeWebService fake;
    fake.AnswerPublishingAuthor();
    const auto editAddress = fake.GetBaseURL() + "/products/5001/edit";
    fake.AnswerPublishStages ("5001", editAddress);
    juce::StringArray opened;
    BrowserSeam::SetOpener ([&] (const juce::String& address) { opened.add (address); });

    auto* web = OmbrixWeb::GetInstance();
    web->SetBaseURLs (fake.GetBaseURL(), fake.GetBaseURL());
    LoginInfo login;
    login.email = "author@example.org";
    login.accessToken = "tok-publish-e2e";
    web->SetLoginInfo (login);

    const juce::String name = "Pub \"Quote\" \\ Mod";
    Module().GetPanelCopyTree().setProperty (ModuleKeys::name, name, nullptr);
    Module().GetModuleTree().setProperty (ModuleKeys::packageName, "com.example.pub", nullptr);
    Module().GetModuleTree().setProperty (ModuleKeys::moduleType, "ModuleType.ModuleType_Filters", nullptr);
    Module().GetModuleTree().setProperty (ModuleKeys::manufacturer, "Zorvik", nullptr);
    ASSERT_EQ (Module().GetModuleTree()[ModuleKeys::name].toString(), name);

    EXPECT_FALSE (controller.PerformMenuItem (CommandIds::buildPublish));
    EXPECT_TRUE (controller.GetRoadFlags().publishPending);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return web->GetPublishDialog() != nullptr && web->GetPublishDialog()->IsShowing(); }, 180000))
        << "the build for publishing ends in the publish dialog";
    EXPECT_FALSE (controller.GetRoadFlags().publishPending);
    EXPECT_FALSE (controller.GetRoadFlags().publishWaitingForLogin);

    auto& dialog = *web->GetPublishDialog();
    EXPECT_EQ (dialog.getTopLevelComponent(), window.get()) << "over the main window";
    EXPECT_EQ (dialog.GetValueLabel ("Name")->getText(), name);
    EXPECT_EQ (dialog.GetValueLabel ("Package")->getText(), "com.example.pub");
    EXPECT_EQ (dialog.GetValueLabel ("Type")->getText(), "Filters");
    EXPECT_EQ (dialog.GetValueLabel ("Build Number")->getText(), "1");
    EXPECT_EQ (dialog.GetManufacturerBox().getText(), "Zorvik");
    EXPECT_EQ (dialog.GetInfo().manufacturerID, "4") << "the module's own maker, not the user's first";
    const auto icon = dialog.GetInfo().iconImage;
    EXPECT_TRUE (icon.isValid());
    ShootDesignerWithDialogs (*window, {}, "publish-designer.png");

    // The catalog holds the returned product when the success is told. (The
    // library listing that follows takes it out again: this service's
    // library never lists it.)
    struct TCatalogAtSuccess : juce::ActionListener
    {
        explicit TCatalogAtSuccess (OmbrixWeb& client) : web (client) { web.addActionListener (this); }
        ~TCatalogAtSuccess() override { web.removeActionListener (this); }
        OmbrixWeb& web;
        bool told = false, held = false;
        void actionListenerCallback (const juce::String& message) override
        {
            CatalogProduct found;
            if (message == WS_PUBLISH_SUCCESS && ! told)
            {
                told = true;
                held = web.GetCatalog().FindProductByID ("5001", found) >= 0;
            }
        }
    } atSuccess (*web);
    dialog.buttonClicked (&dialog.GetPublishButton());
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog.GetState() == PublishDialog::TState::idle; }, 30000));
    ASSERT_TRUE (web->IsPublishFinished()) << web->GetPublishErrorText();

    const auto creates = fake.RequestsTo ("POST", "/api/products");
    ASSERT_EQ (creates.size(), 1u);
    EXPECT_EQ (creates[0].BodyText(), "{\"name\": \"Pub \\\"Quote\\\" \\\\ Mod\",\"manufacturer_id\": 4,\"class_name\": \""
                                      + controller.GetModuleClassName() + "\",\"package_name\": \"com.example.pub\","
                                      "\"build_comments\": \"\",\"category\": \"Filters\",\"api_version\": \""
                                      + creates[0].BodyText().fromFirstOccurrenceOf ("\"api_version\": \"", false, false)
                                                              .upToFirstOccurrenceOf ("\"", false, false)
                                      + "\",\"product_type\": \"modules\"}");
    const auto iconUpload = fake.RequestsTo ("POST", "/api/products/5001/icon");
    ASSERT_EQ (iconUpload.size(), 1u);
    const auto sentIcon = iconUpload[0].UploadContent();
    const auto decoded = juce::ImageFileFormat::loadFrom (sentIcon.data(), sentIcon.size());
    EXPECT_EQ (decoded.getBounds(), icon.getBounds());
    EXPECT_EQ (fake.CountRequests ("POST", "/api/products/5001/placeholder"), 1);
    const auto builds = fake.RequestsTo ("POST", "/api/products/5001/builds");
    ASSERT_EQ (builds.size(), 1u);
    juce::MemoryBlock moduleBytes;
    ASSERT_TRUE (juce::File (controller.GetModuleFilePath()).loadFileAsData (moduleBytes));
    EXPECT_TRUE (builds[0].UploadContent()
                 == std::string (static_cast<const char*> (moduleBytes.getData()), moduleBytes.getSize()));

    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return atSuccess.told; }, 10000));
    EXPECT_TRUE (atSuccess.held);
    auto& success = dialog.GetSuccessDialog();
    ASSERT_NE (success.GetHostDialog(), nullptr);
    EXPECT_TRUE (success.GetHostDialog()->IsOpen());
    EXPECT_EQ (success.GetProductLink().getButtonText(), editAddress);
    EXPECT_TRUE (TestSupport::PumpUntil ([&]
    {
        auto* pane = controller.GetOutputPane();
        for (int i = 0; pane != nullptr && i < pane->GetNumOutputRows(); ++i)
            if (pane->GetOutputItemText (i) == "Publish succeeded")
                return true;
        return false;
    }));
    ShootDesignerWithDialogs (*window, {}, "publish-designer-success.png");
    BrowserSeam::SetOpener ({});
}

// A module the account already has in the catalog (found by its package):
// the dialog's record updates that product, carries its edit page and maker,
// and goes out as the next build; the icon is the panel at its own size.
TEST_F (ProjectWindowTest, PublishOfAModuleTheCatalogKnowsUpdatesThatProduct)
{
    auto& controller = Controller();
    ASSERT_TRUE (ReadyToPublish (controller, [this] { return WaitUntilShowing(); }));

    FakeWebService fake;
    fake.AnswerPublishingAuthor();
    const auto editAddress = fake.GetBaseURL() + "/products/6100/edit";
    fake.AnswerJson ("GET", "/api/products", 200, R"({"data": [{"id": 6100, "name": "Known", "type": "modules",
        "package_name": "com.example.known", "manufacturer_name": "Other", "manufacturer_id": 9, "current_build": 7}]})");
    fake.AnswerJson ("GET", "/api/library", 200, R"({"data": [{"id": 6100, "status": "in_development", "compatible_build": 7,
        "edit_url": ")" + editAddress + R"("}]})");

    auto* web = OmbrixWeb::GetInstance();
    web->SetBaseURLs (fake.GetBaseURL(), fake.GetBaseURL());
    LoginInfo login;
    login.email = "author@example.org";
    login.accessToken = "tok-publish-known";
    web->SetLoginInfo (login);

    Module().GetPanelCopyTree().setProperty (ModuleKeys::name, "Known", nullptr);
    Module().GetModuleTree().setProperty (ModuleKeys::packageName, "com.example.known", nullptr);
    Module().GetModuleTree().setProperty (ModuleKeys::moduleType, "ModuleType.ModuleType_Drums", nullptr);
    Module().GetModuleTree().setProperty (ModuleKeys::manufacturer, "Zorvik", nullptr);

    EXPECT_FALSE (controller.PerformMenuItem (CommandIds::buildPublish));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return web->GetPublishDialog() != nullptr && web->GetPublishDialog()->IsShowing(); }, 180000));
    const auto info = web->GetPublishDialog()->GetInfo();
    EXPECT_EQ (info.productID, "6100");
    EXPECT_EQ (info.editURL, editAddress);
    EXPECT_EQ (info.revision, 8);
    EXPECT_EQ (info.manufacturerName, "Other") << "the catalog product's maker, not the module's own";
    EXPECT_EQ (info.manufacturerID, "9");
    EXPECT_EQ (info.category, "Drums");
    EXPECT_EQ (info.iconImage.getBounds(), Module().getLocalBounds()) << "the panel at scale 1";
}

// The web client's thread writes the catalog while the designer builds for a
// publish (an answer of ratings, here one after another until the dialog
// shows): the publish's lookup of the product by its package reads the
// catalog under the catalog's own lock, so it finds the product whole and
// the thread checker sees no race.
TEST_F (ProjectWindowTest, APublishFindsItsProductWhileTheWebClientsThreadWritesTheCatalog)
{
    auto& controller = Controller();
    ASSERT_TRUE (ReadyToPublish (controller, [this] { return WaitUntilShowing(); }));

    FakeWebService fake;
    fake.AnswerPublishingAuthor();
    fake.AnswerJson ("GET", "/api/products", 200, R"({"data": [{"id": 6200, "name": "Rated", "type": "modules",
        "package_name": "com.example.rated", "manufacturer_name": "Other", "manufacturer_id": 9, "current_build": 3}]})");
    fake.AnswerJson ("GET", "/api/library", 200, R"({"data": [{"id": 6200, "status": "in_development", "compatible_build": 3}]})");

    auto* web = OmbrixWeb::GetInstance();
    web->SetBaseURLs (fake.GetBaseURL(), fake.GetBaseURL());
    LoginInfo login;
    login.email = "author@example.org";
    login.accessToken = "tok-publish-rated";
    web->SetLoginInfo (login);

    Module().GetPanelCopyTree().setProperty (ModuleKeys::name, "Rated", nullptr);
    Module().GetModuleTree().setProperty (ModuleKeys::packageName, "com.example.rated", nullptr);
    Module().GetModuleTree().setProperty (ModuleKeys::manufacturer, "Zorvik", nullptr);

    // The ratings the web client's thread hands the catalog, as it does with
    // each answer of the service's ratings: one after another from the end
    // of the build (told to this listener before the controller) to the
    // dialog, so that they stand around the publish's lookup. The thread
    // checker sees a read and a write unordered only when the write falls
    // between the lookup and the last lock the message thread took before
    // it (the log's): the writes leave no gap.
    struct TBuildEnd : CSourcePane::Listener
    {
        juce::WaitableEvent ended;
        void BuildFinished (bool, const juce::String&) override { ended.signal(); }
    } buildEnd;
    Pane().AddListener (&buildEnd);
    std::atomic<bool> writing { true };
    std::atomic<int> writes { 0 };
    std::thread ratingsThread ([&]
    {
        while (writing && ! buildEnd.ended.wait (50))
        {
        }
        while (writing)
        {
            const int n = writes++;
            juce::DynamicObject::Ptr rating = new juce::DynamicObject();
            rating->setProperty ("product_id", "6200");
            rating->setProperty ("avg_rating", 1.0 + (n % 40) / 10.0);
            rating->setProperty ("num_reviews", n);
            juce::DynamicObject::Ptr answer = new juce::DynamicObject();
            answer->setProperty ("data", juce::Array<juce::var> { juce::var (rating.get()) });
            web->GetCatalog().UpdateCatalogReviews (juce::var (answer.get()));
            juce::Thread::yield();
        }
    });

    EXPECT_FALSE (controller.PerformMenuItem (CommandIds::buildPublish));
    const bool shown = TestSupport::PumpUntil ([&] { return web->GetPublishDialog() != nullptr && web->GetPublishDialog()->IsShowing(); }, 180000);
    writing = false;
    ratingsThread.join();
    Pane().RemoveListener (&buildEnd);
    ASSERT_TRUE (shown);
    EXPECT_GT (writes.load(), 0);
    const auto info = web->GetPublishDialog()->GetInfo();
    EXPECT_EQ (info.productID, "6200");
    EXPECT_EQ (info.revision, 4);
    EXPECT_EQ (info.manufacturerName, "Other");
    EXPECT_EQ (info.manufacturerID, "9");
}
