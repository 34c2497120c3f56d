#include "web/WebClientFixture.h"
#include "web/LoginWindow.h"
#include "host/GuiTestKit.h"
#include "prefs/AccountPrefs.h"
#include "prefs/OmbrixPrefs.h"
#include "services/TimeStampLogger.h"
#include "web/SoftwareUpdater.h"
#include "web/client/BrowserSeam.h"

#include <cstdlib>

// The account page against the web client talking to a fake service on
// loopback: what it shows before and after a login, the account link, the
// notifications switch reaching the service, and the update status.
namespace AccountPageTests
{
    const char* const accountJson = R"({"data": {"id": 17, "email": "author@example.org", "allow_notifications": true}})";

    class AccountPageTest : public WebClientFixture
    {
    protected:
        void SetUp() override
        {
            WebClientFixture::SetUp();
            BrowserSeam::SetOpener ([this] (const juce::String& address) { opened.add (address); });
            updater = std::make_unique<SoftwareUpdater> (&window, "1.9.4");
            updater->findRelease = [this] (const juce::String&, SoftwareUpdater::TRelease& release)
            {
                release.releaseBuild = listedRelease;
                return listedRelease.isNotEmpty();
            };
        }
        void TearDown() override
        {
            page.reset();
            updater.reset();
            BrowserSeam::SetOpener ({});
            OmbrixPrefs::DeleteInstance();
            WebClientFixture::TearDown();
        }

        AccountPrefs& MakePage (SoftwareUpdater* withUpdater)
        {
            page = std::make_unique<AccountPrefs> (&window, nullptr, withUpdater);
            window.addAndMakeVisible (*page);
            return *page;
        }

        // The page's child of that name (the test fails without one).
        template <typename T>
        T& Child (const char* name)
        {
            T* found = nullptr;
            for (auto* c : page->getChildren())
                if (c->getName() == name && found == nullptr)
                    found = dynamic_cast<T*> (c);
            if (found == nullptr)
                std::abort();
            return *found;
        }

        void Click (juce::Component& c) { GuiTestKit::Click (c, c.getLocalBounds().getCentre()); }

        GuiTestKit::TestWindow window { 460, 380 };
        std::unique_ptr<SoftwareUpdater> updater;
        std::unique_ptr<AccountPrefs> page;
        juce::String listedRelease;
        juce::StringArray opened;
    };
}

using namespace AccountPageTests;

//==============================================================================
// Empty and disabled before the login; the e-mail and an enabled account
// link once "logged_in" arrives from the service while the page shows, and
// the link opens the account's settings page. A message that arrives while
// the page is hidden changes nothing until the next refresh.
TEST_F (AccountPageTest, ShowsTheAccountWhenTheLoginArrivesWhileItShows)
{
    auto& shown = MakePage (updater.get());
    EXPECT_EQ (shown.getWidth(), 450);
    EXPECT_EQ (shown.getHeight(), 370);
    EXPECT_EQ (Child<juce::TextEditor> ("Email").getText(), "");
    EXPECT_FALSE (Child<juce::Button> ("viewAccount").isEnabled());

    fake.AnswerJson ("POST", "/oauth/token", 200, "{\"access_token\": \"" + juce::String (token) + "\", \"token_type\": \"Bearer\"}");
    fake.AnswerJson ("POST", "/api/oauth/token/check", 200, "{}");
    fake.AnswerJson ("GET", "/api/me", 200, accountJson);
    fake.AnswerJson ("GET", "/api/notifications", 200, "{\"data\": []}");
    web->LogIn ({}, email, password);
    ASSERT_TRUE (WaitForAnyStatus ({ WS_LOGGED_IN }));
    ASSERT_TRUE (TestSupport::PumpUntil ([this] { return Child<juce::TextEditor> ("Email").getText() == email; }, 5000));
    EXPECT_TRUE (Child<juce::Button> ("viewAccount").isEnabled());
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "account-page-logged-in.png", GuiTestKit::Snapshot (window));

    Click (Child<juce::Button> ("viewAccount"));
    EXPECT_EQ (opened, juce::StringArray (fake.GetBaseURL() + "/my/settings"));

    // Where no browser can be started, the link says so instead of nothing.
    {
        BrowserSeam::SetOpener ({});
        const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", {});
        ::setenv ("PATH", TestSupport::GetTestRoot().getFullPathName().toRawUTF8(), 1);
        Click (Child<juce::Button> ("viewAccount"));
        ::setenv ("PATH", path.toRawUTF8(), 1);
        juce::AlertWindow* box = nullptr;
        ASSERT_TRUE (TestSupport::PumpUntil ([&]
        {
            for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows() && box == nullptr; ++i)
                box = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i));
            return box != nullptr;
        }, 5000)) << "a message box says why nothing opened";
        EXPECT_EQ (box->getName(), "View Account Settings");
        EXPECT_EQ (opened.size(), 1) << "nothing was handed to a browser";
        // Dismissed, the box deletes itself.
        box->exitModalState (0);
        EXPECT_TRUE (TestSupport::PumpUntil ([]
        {
            for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
                if (dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)) != nullptr)
                    return false;
            return true;
        }, 5000));
        BrowserSeam::SetOpener ([this] (const juce::String& address) { opened.add (address); });
    }

    // Hidden, the token check's message is not taken in.
    SettleWorker();
    auto other = StoredLogin (true);
    other.email = "other@example.org";
    web->SetLoginInfo (other);
    page->setVisible (false);
    recorder.names.clear();
    web->VerifyAccessToken();
    ASSERT_TRUE (WaitForAnyStatus ({ WS_LOGGED_IN_VIA_TOKEN_CHECK }));
    EXPECT_EQ (Child<juce::TextEditor> ("Email").getText(), email);
    page->setVisible (true);
    page->RefreshFromSettings();
    EXPECT_EQ (Child<juce::TextEditor> ("Email").getText(), "other@example.org");
    SettleWorker();

    // Logged in, "Update Login Info" still opens the login window.
    ASSERT_TRUE (web->IsLoggedIn());
    Click (Child<juce::Button> ("Update Login"));
    EXPECT_TRUE (web->IsLoginWindowShowing());
    if (auto* login = web->GetLoginWindow(); login != nullptr && login->GetDialog() != nullptr)
        login->GetDialog()->Close();
}

// The notifications switch reaches the service as its settings POST and the
// host setting; the ask switch of the designer (no host record) only flips.
TEST_F (AccountPageTest, SwitchesReachTheServiceAndTheHostSettings)
{
    web->SetLoginInfo (StoredLogin (true));
    fake.AnswerJson ("GET", "/api/me", 200, accountJson);
    fake.AnswerJson ("POST", "/api/me/settings", 200, R"({"data": {"id": 17, "allow_notifications": false}})");
    web->RequestUserInfo ({});
    ASSERT_TRUE (WaitForAnyStatus ({ WS_GOT_USER_INFO }));

    auto& settings = OmbrixPrefs::GetInstance()->settings;
    settings.bLocalWantsNotifications = true;
    settings.bAskToUpdateModules = false;
    MakePage (updater.get());
    auto& notifications = Child<juce::Button> ("Show Notifications");
    EXPECT_TRUE (notifications.getToggleState());
    Click (notifications);
    ASSERT_TRUE (WaitForRequest ("POST", "/api/me/settings"));
    const auto sent = fake.RequestsTo ("POST", "/api/me/settings");
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].BodyText(), "{\"notifications\": false}");
    EXPECT_FALSE (settings.bLocalWantsNotifications);
    EXPECT_TRUE (settings.bAwaitingMessageFromServer);

    auto& ask = Child<juce::Button> ("Ask Before Updating");
    Click (ask);
    EXPECT_TRUE (ask.getToggleState());
    EXPECT_FALSE (settings.bAskToUpdateModules) << "the designer has no modules to update";
    SettleWorker();
}

// The update status mirrors the updater: none listed, a newer release, and a
// page without an updater that keeps its first text.
TEST_F (AccountPageTest, TheUpdateStatusFollowsTheCatalogsRelease)
{
    MakePage (updater.get());
    auto& status = Child<juce::Label> ("update status");
    auto& download = Child<juce::Button> ("downloadButton");
    // Before the service has listed a release nothing has been compared.
    EXPECT_EQ (status.getText(), "Update Not Found");
    EXPECT_FALSE (status.isEnabled());
    EXPECT_FALSE (download.isVisible());

    // A check while the service cannot be reached says so, on the page and
    // in the log, and the next refresh keeps saying it.
    auto logFile = TestSupport::GetTestRoot().getChildFile ("account-page/check.log");
    logFile.deleteFile();
    {
        TimeStampLogger logger (logFile);
        InstallProcessLogger (&logger);
        Click (Child<juce::Button> ("check for update"));
        InstallProcessLogger (nullptr);
    }
    EXPECT_EQ (status.getText(), "Could Not Check.");
    EXPECT_TRUE (logFile.loadFileAsString().contains ("Check for update failed: the update service could not be reached."))
        << logFile.loadFileAsString();
    page->RefreshFromSettings();
    EXPECT_EQ (status.getText(), "Could Not Check.");
    EXPECT_FALSE (download.isVisible());

    listedRelease = "1.9.4";
    Click (Child<juce::Button> ("check for update"));
    EXPECT_EQ (status.getText(), "No Update Found.");
    EXPECT_FALSE (status.isEnabled());
    EXPECT_FALSE (download.isVisible());

    listedRelease = "1.10.0";
    Click (Child<juce::Button> ("check for update"));
    EXPECT_EQ (status.getText(), "Update Found!");
    EXPECT_TRUE (status.isEnabled());
    EXPECT_TRUE (download.isVisible());
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "account-page-update-found.png", GuiTestKit::Snapshot (window));
    Click (download);
    EXPECT_EQ (opened, juce::StringArray (updater->productPageBase + updater->productSlug + "/download"));

    // The updater goes: the page keeps what it showed and its buttons do nothing.
    updater.reset();
    opened.clear();
    Click (Child<juce::Button> ("check for update"));
    Click (download);
    EXPECT_EQ (status.getText(), "Update Found!");
    EXPECT_TRUE (opened.isEmpty());

    MakePage (nullptr);
    EXPECT_EQ (Child<juce::Label> ("update status").getText(), "Update Not Found");
    EXPECT_TRUE (Child<juce::Button> ("downloadButton").isVisible());
}
