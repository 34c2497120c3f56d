#include "web/PublishDialog.h"
#include "web/client/BrowserSeam.h"
#include "../web/WebClientFixture.h"

namespace
{
    juce::Image SolidPublishPicture (int width, int height, juce::Colour colour)
    {
        juce::Image image (juce::Image::RGB, width, height, true);
        image.clear (image.getBounds(), colour);
        return image;
    }

    bool IsPublishRed (juce::Colour c) { return c.getRed() > 240 && c.getGreen() < 20 && c.getBlue() < 20; }
    // The dark joint at the left edge of every copy of the wood.
    bool IsWoodJoint (juce::Colour c) { return c.getRed() < 0x30 && c.getGreen() < 0x20 && c.getBlue() < 0x18; }
}

// The picture's size, where the screenshot sits and where copies of the wood
// begin, read from the pixels.
TEST (PublishPicture, ScreenshotOnWoodStrip)
{
    const auto wood = PublishDialog::GetWoodTexture();
    ASSERT_EQ (wood.getBounds(), juce::Rectangle<int> (0, 0, 755, 360));

    struct TCase { int shotWidth; int width; int x; std::vector<int> joints; };
    const TCase cases[] =
    {
        { 200, 360, 80, { 0 } },
        { 400, 420, 10, { 0 } },
        { 360, 380, 10, { 0 } },
        { 980, 1000, 10, { 0, 755 } },
        { 0, 360, -1, { 0 } },
        { 9000, 360, -1, { 0 } }, // beyond any panel: left out
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.shotWidth);
        const auto shot = c.shotWidth > 0 ? SolidPublishPicture (c.shotWidth, 100, juce::Colours::red) : juce::Image();
        const auto picture = PublishDialog::ComposePicture (shot, wood);
        EXPECT_EQ (picture.getWidth(), c.width);
        EXPECT_EQ (picture.getHeight(), 360);
        EXPECT_FALSE (picture.hasAlphaChannel());
        if (c.x >= 0)
        {
            EXPECT_TRUE (IsPublishRed (picture.getPixelAt (c.x, 50)));
            EXPECT_TRUE (IsPublishRed (picture.getPixelAt (c.x + c.shotWidth - 1, 99)));
            EXPECT_FALSE (IsPublishRed (picture.getPixelAt (c.x - 1, 50)));
            EXPECT_FALSE (IsPublishRed (picture.getPixelAt (c.x + c.shotWidth, 50)));
            EXPECT_FALSE (IsPublishRed (picture.getPixelAt (c.x, 100)));
        }
        int red = 0;
        for (int x = 0; x < picture.getWidth(); ++x)
            red += IsPublishRed (picture.getPixelAt (x, c.x >= 0 ? 200 : 50)) ? 1 : 0;
        EXPECT_EQ (red, 0) << "wood only below the screenshot, or everywhere without one";

        // Each copy starts with its joint (8 texture pixels, stretched with
        // the copy); everywhere else is grain.
        const int jointWidth = (8 * c.width + 754) / 755;
        for (int x = 0; x < picture.getWidth(); ++x)
        {
            const bool inside = std::any_of (c.joints.begin(), c.joints.end(), [x] (int at) { return x >= at && x < at + 3; });
            const bool near = std::any_of (c.joints.begin(), c.joints.end(), [x, jointWidth] (int at) { return x >= at && x <= at + jointWidth; });
            const bool found = IsWoodJoint (picture.getPixelAt (x, 250));
            if ((inside && ! found) || (found && ! near))
            {
                ADD_FAILURE() << "joint at x " << x << ": " << found;
                break;
            }
        }
    }
}

// The dialog in a real window, over a web client that talks to the fake
// service; pages open through the browser seam.
class PublishDialogTest : public WebClientFixture
{
public:
    void SetUp() override
    {
        WebClientFixture::SetUp();
        BrowserSeam::SetOpener ([this] (const juce::String& address) { opened.add (address); });
        mainWindow = std::make_unique<juce::DocumentWindow> ("Trellane", juce::Colours::darkgrey, 0, true);
        mainWindow->setUsingNativeTitleBar (true);
        mainWindow->setContentOwned (new juce::Component(), false);
        mainWindow->setBounds (100, 100, 900, 760);
        mainWindow->setVisible (true);
        ASSERT_TRUE (TestSupport::PumpUntil ([this] { return mainWindow->isShowing(); }));
        web->SetLoginInfo (StoredLogin (true));
    }

    void TearDown() override
    {
        // The client's dialogs sit in the window: they go first.
        DropClient();
        mainWindow.reset();
        BrowserSeam::SetOpener ({});
        WebClientFixture::TearDown();
    }

    // The account as the service answers it: manufacturers Zorvik (4), one
    // without a name (7) and Other (9).
    void LogInUser()
    {
        fake.AnswerJson ("GET", "/api/me", 200, R"({"data": {"id": 17, "email": "author@example.org", "manufacturers": [
            {"id": 4, "name": "Zorvik"}, {"id": 7, "name": ""}, {"id": 9, "name": "Other"}]}})");
        web->RequestUserInfo ({});
        ASSERT_TRUE (TestSupport::PumpUntil ([this] { return web->GetUserInfo().bLoggedIn; }, 15000));
    }

    PublishInfo Record (int revision = 1) const
    {
        PublishInfo info;
        info.name = "Pub \"Quote\" \\ Mod";
        info.className = "PubModule";
        info.packageName = "com.example.pub";
        info.category = "Filters";
        info.manufacturerName = "Zorvik";
        info.manufacturerID = "4";
        info.revision = revision;
        info.productID = revision > 1 ? "77" : "";
        info.editURL = fake.GetBaseURL() + "/products/77/edit";
        info.moduleFile = moduleFile.getFullPathName();
        info.iconImage = SolidPublishPicture (150, 380, juce::Colours::red);
        return info;
    }

    PublishDialog& ShowDialog (const PublishInfo& info)
    {
        web->ShowPublishDialog (mainWindow->getContentComponent(), info);
        auto* dialog = web->GetPublishDialog();
        EXPECT_NE (dialog, nullptr);
        EXPECT_TRUE (TestSupport::PumpUntil ([dialog] { return dialog->isShowing(); }));
        return *dialog;
    }

    void Press (PublishDialog& dialog) { dialog.buttonClicked (&dialog.GetPublishButton()); }

    // The message dialog's open window's id, or empty.
    static juce::String OpenMessage (PublishDialog& dialog)
    {
        auto& messages = dialog.GetMessageDialog();
        return messages.IsShowing() && messages.GetWindow() != nullptr ? messages.GetWindow()->dialogId : juce::String();
    }

    void Shoot (juce::Component& over, const char* name)
    {
        TestSupport::PumpUntil ([] { return false; }, 200);
        TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), name,
                                      over.createComponentSnapshot (over.getLocalBounds()));
    }

    juce::File WriteModule (size_t size)
    {
        juce::MemoryBlock bytes (size, true);
        moduleFile.replaceWithData (bytes.getData(), bytes.getSize());
        return moduleFile;
    }

    juce::StringArray opened;
    std::unique_ptr<juce::DocumentWindow> mainWindow;
    juce::File moduleFile = TestSupport::GetTestRoot().getChildFile ("publish-dialog-" + juce::String (juce::Random::getSystemRandom().nextInt64()) + ".module");
};

// A new product: the user's manufacturers to choose from (the one without a
// name leaves a gap in the ids), the record's own chosen; an update shows
// its maker as a label. A second Show while open changes nothing.
TEST_F (PublishDialogTest, ShowsTheRecordAndTheManufacturerChoice)
{
    LogInUser();
    auto& dialog = ShowDialog (Record());
    EXPECT_EQ (dialog.getWidth(), 426);
    EXPECT_EQ (dialog.getHeight(), 560);
    EXPECT_EQ (dialog.GetValueLabel ("Name")->getText(), "Pub \"Quote\" \\ Mod");
    EXPECT_EQ (dialog.GetValueLabel ("Java Class")->getText(), "PubModule");
    EXPECT_EQ (dialog.GetValueLabel ("Package")->getText(), "com.example.pub");
    EXPECT_EQ (dialog.GetValueLabel ("Type")->getText(), "Filters");
    EXPECT_EQ (dialog.GetValueLabel ("Build Number")->getText(), "1");
    auto& box = dialog.GetManufacturerBox();
    EXPECT_TRUE (box.isVisible());
    EXPECT_FALSE (dialog.GetManufacturerLabel().isVisible());
    ASSERT_EQ (box.getNumItems(), 2);
    EXPECT_EQ (box.getItemId (0), 1);
    EXPECT_EQ (box.getItemId (1), 3);
    EXPECT_EQ (box.getSelectedId(), 1);
    EXPECT_EQ (dialog.GetInfo().placeholderImage.getWidth(), 360) << "the composed picture goes out as the placeholder";
    EXPECT_EQ (dialog.GetInfo().iconImage.getWidth(), 150) << "the icon stays the panel's snapshot";
    EXPECT_FALSE (dialog.GetProgressBar().isVisible());
    EXPECT_EQ (dialog.GetPublishButton().getButtonText(), "Publish...");
    Shoot (*mainWindow, "publish-dialog.png");

    // Choosing a maker takes its id; a name the client cannot find keeps it.
    box.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (dialog.GetInfo().manufacturerID, "9");
    EXPECT_EQ (dialog.GetInfo().manufacturerName, "Other");

    auto other = Record (8);
    other.name = "Another";
    web->ShowPublishDialog (mainWindow->getContentComponent(), other);
    EXPECT_EQ (dialog.GetValueLabel ("Name")->getText(), "Pub \"Quote\" \\ Mod");

    // Notes typed for this build; the dialog's own grey between its rows.
    dialog.GetNotesEditor().setText ("first try", false);
    EXPECT_EQ (dialog.createComponentSnapshot ({ 0, 0, 426, 560 }).getPixelAt (10, 310).getARGB(), 0xff282828u);

    // Build 2 is on the service already: its maker is a label; the notes
    // of the earlier show are gone.
    dialog.GetHostDialog()->Close();
    ShowDialog (Record (2));
    EXPECT_TRUE (dialog.GetManufacturerLabel().isVisible());
    EXPECT_FALSE (box.isVisible());
    EXPECT_EQ (dialog.GetNotesEditor().getText(), "");
    dialog.GetHostDialog()->Close();
    ShowDialog (Record (8));
    EXPECT_TRUE (dialog.GetManufacturerLabel().isVisible());
    EXPECT_FALSE (box.isVisible());
    EXPECT_EQ (dialog.GetManufacturerLabel().getText(), "Zorvik");
    EXPECT_EQ (dialog.GetValueLabel ("Build Number")->getText(), "8");
}

// Nothing goes out under a maker the user does not belong to: logged out,
// an update whose maker is not the user's, or a new product without a
// chosen maker.
TEST_F (PublishDialogTest, ManufacturerChecksStopThePublish)
{
    auto& dialog = ShowDialog (Record());
    Press (dialog);
    EXPECT_EQ (OpenMessage (dialog), "pub_bad_publisher_id") << "logged out";
    EXPECT_EQ (dialog.GetMessageDialog().GetWindow()->title, "Incorrect Manufacturer");
    EXPECT_EQ (dialog.GetMessageDialog().messageLabel.getText(),
               "You are not part of the manufacturer 'Zorvik' and cannot publish this module!");
    EXPECT_EQ (dialog.GetState(), PublishDialog::TState::idle);
    dialog.GetMessageDialog().GetWindow()->Close();
    dialog.GetHostDialog()->Close();

    LogInUser();
    auto update = Record (8);
    update.manufacturerName = "Stranger";
    update.manufacturerID = "";
    ShowDialog (update);
    Press (dialog);
    EXPECT_EQ (OpenMessage (dialog), "pub_bad_publisher_id");
    dialog.GetMessageDialog().GetWindow()->Close();
    dialog.GetHostDialog()->Close();

    auto fresh = Record();
    fresh.manufacturerName = "Stranger";
    fresh.manufacturerID = "";
    ShowDialog (fresh);
    EXPECT_EQ (dialog.GetManufacturerBox().getSelectedId(), 0);
    Press (dialog);
    EXPECT_EQ (OpenMessage (dialog), "pub_pick_manufacturer");
    SettleWorker();
    EXPECT_TRUE (fake.RequestsTo ("POST", "/api/products").empty());
}

// Publish to success: the publishing state with its 250 ms progress timer,
// then the success dialog over the owner with the edit address as a link;
// an address off the service's site is only shown.
TEST_F (PublishDialogTest, SuccessShowsTheProductsEditAddress)
{
    LogInUser();
    const auto editAddress = fake.GetBaseURL() + "/products/5001/edit";
    fake.AnswerPublishStages ("5001", editAddress);
    WriteModule (2000);
    auto& dialog = ShowDialog (Record());
    dialog.GetNotesEditor().setText ("Notes for the build");
    Press (dialog);
    EXPECT_EQ (dialog.GetState(), PublishDialog::TState::publishing);
    EXPECT_EQ (dialog.GetPublishButton().getButtonText(), "Cancel");
    EXPECT_TRUE (dialog.GetProgressBar().isVisible());
    EXPECT_TRUE (dialog.isTimerRunning());
    EXPECT_EQ (dialog.getTimerInterval(), 250);

    ASSERT_TRUE (WaitForAnyStatus ({ WS_PUBLISH_SUCCESS, WS_PUBLISH_FAILED }));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog.GetState() == PublishDialog::TState::idle; }));
    EXPECT_EQ (dialog.GetHostDialog(), nullptr) << "the publish dialog goes";
    auto& success = dialog.GetSuccessDialog();
    ASSERT_NE (success.GetHostDialog(), nullptr);
    EXPECT_TRUE (success.GetHostDialog()->IsOpen());
    EXPECT_EQ (success.GetHostDialog()->title, "Success!");
    EXPECT_EQ (success.GetProductLink().getButtonText(), editAddress);
    EXPECT_EQ (success.GetProductLink().getTooltip(), editAddress);
    EXPECT_TRUE (fake.RequestsTo ("POST", "/api/products").front().BodyText().contains ("\"build_comments\": \"Notes for the build\""));
    Shoot (*mainWindow, "publish-success-dialog.png");

    success.GetProductLink().triggerClick();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! opened.isEmpty(); }));
    EXPECT_EQ (opened, juce::StringArray { editAddress });

    success.Show (mainWindow->getContentComponent(), "https://elsewhere.example/phish");
    EXPECT_FALSE (success.GetProductLink().isEnabled());
    EXPECT_EQ (success.GetProductLink().getButtonText(), "https://elsewhere.example/phish");
    EXPECT_EQ (success.GetProductLink().getTooltip(), "https://elsewhere.example/phish");
    EXPECT_EQ (success.createComponentSnapshot ({ 0, 0, 390, 200 }).getPixelAt (4, 140).getARGB(), 0xff323e44u);
    success.GetCloseButton().triggerClick();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! success.GetHostDialog()->IsOpen(); }));
    success.GetCloseButton().triggerClick();
    TestSupport::PumpUntil ([] { return false; }, 50);
}

// A refusal shows the service's error text.
TEST_F (PublishDialogTest, FailureShowsTheServicesError)
{
    LogInUser();
    fake.AnswerJson ("POST", "/api/products", 422, R"({"message": "Invalid", "errors": {"name": ["taken"]}})");
    auto& dialog = ShowDialog (Record());
    Press (dialog);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog.GetState() == PublishDialog::TState::idle; }, 15000));
    EXPECT_EQ (OpenMessage (dialog), "pub_fail");
    EXPECT_EQ (dialog.GetMessageDialog().GetWindow()->title, "Publish Failed!");
    EXPECT_EQ (dialog.GetMessageDialog().messageLabel.getText(), "Error code: 422. Invalidtaken");
    EXPECT_EQ (dialog.GetPublishButton().getButtonText(), "Publish");
}

// Cancel waits for the client's last word: during a throttled build upload
// it ends as cancelled (and "Yes" opens the account page); a success that
// was already on its way when Cancel came is reported as a success.
TEST_F (PublishDialogTest, CancelReportsWhatReallyHappened)
{
    LogInUser();
    FreshClient (5000);
    web->SetLoginInfo (StoredLogin (true));
    LogInUser();
    fake.AnswerPublishStages ("44", fake.GetBaseURL() + "/products/44/edit");
    fake.ThrottleUpload ("POST", "/api/products/44/builds", 16384, 20);
    WriteModule (12 * 1024 * 1024);
    auto& dialog = ShowDialog (Record());
    Press (dialog);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return fake.BodyBytesArrived ("POST", "/api/products/44/builds") > 0; }, 15000));
    Press (dialog);
    EXPECT_EQ (dialog.GetState(), PublishDialog::TState::cancelling) << "not idle before the client has answered";
    EXPECT_FALSE (dialog.GetPublishButton().isEnabled());
    EXPECT_EQ (OpenMessage (dialog), "");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog.GetState() == PublishDialog::TState::idle; }, 15000));
    EXPECT_EQ (OpenMessage (dialog), "pub_cancel");
    EXPECT_EQ (dialog.GetMessageDialog().GetWindow()->title, "Publish Canceled!");
    EXPECT_EQ (fake.CountRequests ("POST", "/api/products/44/builds"), 0);
    Shoot (*mainWindow, "publish-cancelled.png");
    dialog.dialogButtonPressed ("pub_cancel", SafeMsgDialog::resultYes);
    EXPECT_EQ (opened, juce::StringArray { fake.GetBaseURL() + "/products/77/edit" });
    dialog.GetMessageDialog().GetWindow()->Close();

    // The success is queued by the worker while the message thread is busy;
    // Cancel comes before the dialog has heard of it.
    fake.ThrottleUpload ("POST", "/api/products/44/builds", 1 << 30, 0);
    WriteModule (100);
    recorder.names.clear();
    Press (dialog);
    ASSERT_EQ (dialog.GetState(), PublishDialog::TState::publishing);
    const auto until = juce::Time::getMillisecondCounter() + 15000;
    while (! web->IsPublishFinished() && juce::Time::getMillisecondCounter() < until)
        juce::Thread::sleep (5);
    ASSERT_TRUE (web->IsPublishFinished());
    Press (dialog);
    EXPECT_EQ (dialog.GetState(), PublishDialog::TState::cancelling);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog.GetState() == PublishDialog::TState::idle; }, 15000));
    EXPECT_NE (OpenMessage (dialog), "pub_cancel");
    ASSERT_NE (dialog.GetSuccessDialog().GetHostDialog(), nullptr);
    EXPECT_TRUE (dialog.GetSuccessDialog().GetHostDialog()->IsOpen());
}

// Closing the dialog's frame during an upload leaves the upload running,
// and its outcome still reaches the author.
TEST_F (PublishDialogTest, AClosedFrameStillHearsTheOutcome)
{
    FreshClient (5000);
    web->SetLoginInfo (StoredLogin (true));
    LogInUser();
    auto slow = FakeWebService::Json (422, R"({"message": "Invalid", "errors": {"name": ["taken"]}})");
    slow.delayMs = 1500;
    fake.Answer ("POST", "/api/products", slow);
    auto& dialog = ShowDialog (Record());
    Press (dialog);
    dialog.GetHostDialog()->GetCloseButton()->triggerClick();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! dialog.IsShowing(); }));
    EXPECT_EQ (dialog.GetState(), PublishDialog::TState::publishing);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog.GetState() == PublishDialog::TState::idle; }, 15000));
    EXPECT_EQ (OpenMessage (dialog), "pub_fail");
    EXPECT_EQ (dialog.GetMessageDialog().messageLabel.getText(), "Error code: 422. Invalidtaken");
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return dialog.GetMessageDialog().GetWindow()->isShowing(); }))
        << "the message is on the screen, not inside the closed frame";
}
