// The notification dialog over a window, with notifications received from
// the fake service: the picture at once or after its download, the read mark
// the service receives, the size that follows the text, and the page that
// only the picture opens.

#include "prefs/NotificationDialog.h"
#include "web/WebClientFixture.h"
#include "web/client/BrowserSeam.h"

// Each test starts with three received notifications, an opener that records addresses instead of
// showing a page, and a visible parent window. n1 and n3 share image 501 while n2 uses 502, so a
// message about 501 can serve as the wrong id for n2.
class NotificationDialogTest : public WebClientFixture
{
protected:
    void SetUp() override
    {
        WebClientFixture::SetUp();
        // The image cache is shared by the whole process. Tests write 501.png in different sizes,
        // so an unused entry left by an earlier test must not stand in for the new file.
        juce::ImageCache::releaseUnusedImages();
        web->catalog.InitFolders ("Ombrix Trellane");
        web->SetLoginInfo (StoredLogin (true));
        const auto site = fake.GetBaseURL();
        fake.AnswerJson ("GET", "/api/notifications", 200, R"({"data": [
            {"id": "n1", "title": "New Filter", "image_id": 501, "link": ")"
            + site + R"(/news/1"},
            {"id": "n2", "title": "Quiet", "image_id": 502, "link": ")" + site + R"(/news/2"},
            {"id": "n3", "title": "Away", "image_id": 501, "link": "https://elsewhere.example.org/x"}]})");
        fake.AnswerJson ("POST", "/api/notifications/*", 200, "{}");
        web->RequestNotifications();
        // The list arrives asynchronously. Without this wait Notification could search an empty
        // list and hand back a blank record.
        ASSERT_TRUE (WaitForAnyStatus ({ WS_NOTIFICATIONS_RECEIVED }));
        BrowserSeam::SetOpener ([this] (const juce::String& address) { opened.add (address); });
        parent.setBounds (40, 40, 900, 700);
        parent.addToDesktop (0);
        parent.setVisible (true);
    }

    // The opener holds a pointer to this fixture, so it is cleared before the fixture goes. The
    // pictures are deleted because the download test needs 502.png to be absent, and the base
    // class comes last because the folder path is read through web.
    void TearDown() override
    {
        BrowserSeam::SetOpener ({});
        for (auto id : { "501", "502" })
            web->catalog.GetImagesFolder().getChildFile (juce::String (id) + ".png").deleteFile();
        WebClientFixture::TearDown();
    }

    // Returns a copy, so a test can change text or imageId without touching the client's list. An
    // unknown id gives an empty record.
    WebNotification Notification (const char* id) const
    {
        for (auto& n : web->GetNotifications())
            if (n.id == id)
                return n;
        return {};
    }

    void WritePicture (const char* id, int w, int h)
    {
        juce::Image picture (juce::Image::RGB, w, h, true);
        juce::Graphics (picture).fillAll (juce::Colours::darkcyan);
        const auto file = web->catalog.GetImagesFolder().getChildFile (juce::String (id) + ".png");
        // FileOutputStream appends to an existing file, so an old picture has to go first or the
        // new PNG would land behind it.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        ASSERT_TRUE (png.writeImageToStream (picture, out));
    }

    // A click released on the component, as the dialog hears it.
    static void ClickOn (NotificationDialog& dialog, juce::Component& component)
    {
        // Press and release share the position (3, 3) and the drag flag is false, so this counts
        // as a plain click. The event component tells the dialog which child was hit.
        const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), { 3.0f, 3.0f }, {},
                                      juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                      &component, &component, juce::Time::getCurrentTime(), { 3.0f, 3.0f },
                                      juce::Time::getCurrentTime(), 1, false);
        dialog.mouseUp (event);
    }

    juce::Component parent;
    juce::StringArray opened;
};

TEST_F (NotificationDialogTest, ACachedPictureShowsAtOnceIsMarkedReadAndOnlyThePictureOpensThePage)
{
    WritePicture ("501", 320, 100);
    NotificationDialog dialog (nullptr);
    auto news = Notification ("n1");
    news.text = "A new filter is out. Try it in your next patch, and tell us what you hear.";
    dialog.LoadImage (&parent, news);
    ASSERT_NE (dialog.GetDialogHost(), nullptr);
    EXPECT_TRUE (dialog.GetDialogHost()->IsOpen());
    ASSERT_TRUE (WaitForRequest ("POST", "/api/notifications/n1/read"));

    auto* picture = dialog.GetImageComponent();
    ASSERT_NE (picture, nullptr);
    EXPECT_EQ (picture->getBounds(), juce::Rectangle<int> (5, 5, 320, 100));
    auto& text = dialog.GetDescription();
    EXPECT_TRUE (text.isVisible());
    EXPECT_EQ (text.getX(), 5);
    // Margins are 5 wide: the text starts at 5 + 100 + 5 = 110, and the dialog is 5 + 320 + 5 =
    // 330 wide.
    EXPECT_EQ (text.getY(), 110);
    EXPECT_EQ (text.getWidth(), 320);
    EXPECT_GT (text.getHeight(), 15) << "the text's own height and 15";
    EXPECT_EQ (dialog.getWidth(), 330);
    EXPECT_EQ (dialog.getHeight(), 110 + text.getHeight());

    // The condition is never true, so this just runs the message loop for the full time before the
    // snapshot is taken.
    TestSupport::PumpUntil ([] { return false; }, 300);
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "notification-dialog.png",
                                  parent.createComponentSnapshot (parent.getLocalBounds()));

    ClickOn (dialog, text);
    EXPECT_TRUE (opened.isEmpty()) << "a click beside the picture opens nothing";
    ClickOn (dialog, *picture);
    ASSERT_EQ (opened.size(), 1);
    EXPECT_EQ (opened[0], fake.GetBaseURL() + "/news/1");
}

TEST_F (NotificationDialogTest, APictureNotYetDownloadedIsWaitedForAndEmptyTextGivesThePicturesHeight)
{
    NotificationDialog dialog (nullptr);
    auto quiet = Notification ("n2");
    quiet.text = {};
    dialog.LoadImage (&parent, quiet);
    EXPECT_EQ (dialog.GetDialogHost(), nullptr);
    EXPECT_TRUE (dialog.IsWaitingForImage());

    WritePicture ("502", 200, 150);
    web->sendActionMessage ("downloaded_image_501");
    // Action messages are delivered through the message loop, so it has to run before "nothing
    // happened" means anything.
    TestSupport::PumpUntil ([] { return false; }, 200);
    EXPECT_EQ (dialog.GetDialogHost(), nullptr) << "another id keeps it waiting";
    EXPECT_TRUE (dialog.IsWaitingForImage());

    web->sendActionMessage ("downloaded_image_502");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog.GetDialogHost() != nullptr; }));
    EXPECT_FALSE (dialog.IsWaitingForImage());
    EXPECT_FALSE (dialog.GetDescription().isVisible());
    // The width keeps both margins, 5 + 200 + 5 = 210, but without text the height is the
    // picture's 150 with nothing added.
    EXPECT_EQ (dialog.getWidth(), 210);
    EXPECT_EQ (dialog.getHeight(), 150);
    ASSERT_TRUE (WaitForRequest ("POST", "/api/notifications/n2/read"));
}

TEST_F (NotificationDialogTest, APageOffTheServiceSiteIsShownAsTextAndNotOpened)
{
    WritePicture ("501", 120, 60);
    NotificationDialog dialog (nullptr);
    dialog.LoadImage (&parent, Notification ("n3"));
    ASSERT_NE (dialog.GetImageComponent(), nullptr);
    // n3 was served without a text, and its link lies outside the fake service's address, so the
    // title and the link are shown on two lines.
    EXPECT_EQ (dialog.GetDescription().getText(), "Away\nhttps://elsewhere.example.org/x");
    ClickOn (dialog, *dialog.GetImageComponent());
    EXPECT_TRUE (opened.isEmpty());

    // A picture that was announced but does not load: logged, no dialog.
    NotificationDialog broken (nullptr);
    auto n1 = Notification ("n1");
    n1.imageId = "777";
    broken.LoadImage (&parent, n1);
    // The file is written only after LoadImage, so the dialog is already waiting when the message
    // names a file that holds no image.
    web->catalog.GetImagesFolder().getChildFile ("777.png").replaceWithText ("not a picture");
    web->sendActionMessage ("downloaded_image_777");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! broken.IsWaitingForImage(); }));
    EXPECT_EQ (broken.GetDialogHost(), nullptr);
    EXPECT_EQ (CountLogLines ("Image donnloaded - but problem loading it?"), 1);
    // TearDown removes only 501 and 502, so this file is deleted here.
    web->catalog.GetImagesFolder().getChildFile ("777.png").deleteFile();
}
