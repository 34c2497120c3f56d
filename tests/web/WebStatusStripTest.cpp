// The status strip over a plain owner component: the texts and effects of
// the status names, the dots, the download line and the placement.

#include "web/WebStatusStrip.h"
#include "WebClientFixture.h"

namespace
{
    // A download queue that works as the test says.
    struct TScriptedDownloads : WebDownloadState
    {
        bool downloading = false, waiting = false;
        TBusySlot slot;
        int queued = 0, finished = 0;

        bool IsDownloading() const override { return downloading; }
        int GetDownloadPercent (const juce::String& id) const override { return id == slot.productId ? slot.percent : 100; }
        TBusySlot GetLowestBusySlot() const override { return slot; }
        int GetQueuedProductsCount() const override { return queued; }
        int GetFinishedProductsCount() const override { return finished; }
        bool HasWaitingWork() const override { return waiting; }
    };

    struct TShowRecorder : juce::ActionListener
    {
        juce::StringArray names;
        void actionListenerCallback (const juce::String& m) override { names.add (m); }
    };
}

class WebStatusStrip : public WebClientFixture
{
protected:
    void SetUp() override
    {
        WebClientFixture::SetUp();
        owner.setSize (800, 600);
        strip = std::make_unique<WebStatusNoticeWindow> (&owner);
        strip->addActionListener (&shows);
    }

    void TearDown() override
    {
        strip.reset();
        WebClientFixture::TearDown();
    }

    bool Shown() const { return strip->getParentComponent() == &owner; }

    juce::Component owner;
    std::unique_ptr<WebStatusNoticeWindow> strip;
    TShowRecorder shows;
};

TEST_F (WebStatusStrip, EachStatusNameGivesItsTextAndEffect)
{
    enum Effect { show, hide, showThenHide };
    struct Case { const char* name; const char* text; Effect effect; };
    const Case cases[] = {
        { "logging_in", "Logging In", show },
        { "verifying_login", "Verifying account", show },
        { "logged_in", "Logged In!", hide },
        { "logged_in_via_token_check", "Logged In!", hide },
        { "login_failed", "Failed To Log In. )=", hide },
        { "no_internet", "Failed To Log In Due To Internet/Firewall Reasons.", hide },
        { "answer_unreadable", "The Service's Answer Could Not Be Read", hide },
        { "refreshing_from_server", "Syncing With Server..", show },
        { "user_getProducts", "Getting Your Stuff", show },
        { "got_user_info", "Retrieved User Info", showThenHide },   // nothing else may end it
        { "user_getProducts_success", "Getting Your Stuff", show },     // the library is not complete
        { "user_getProducts_fail", "Failed To Get Your Stuff", hide },
        { "catalog_getInfo", "Updating Catalog", show },
        { "catalog_getInfo_success", "Updating Catalog", show },        // nor the listing
        { "catalog_getInfo_fail", "Failed To Get The Catalog", hide },
        { "preparing_Modules_", "Preparing Modules For Download", show },
        { "downloading_image", "Downloading Images", show },
        { "downloading_sound", "Downloading Sound", show },
        { "downloading_item", "Downloading Files", show },
        { "saved_preset", "Saved", showThenHide },
        { "downloaded_file_42", "Saved", hide },                        // another listener's name keeps the text
        { "done", "", hide },
    };
    for (auto& c : cases)
    {
        strip->actionListenerCallback (c.name);
        EXPECT_EQ (strip->GetStatusText(), juce::String (c.text)) << c.name;
        EXPECT_EQ (strip->isTimerRunning (WebStatusNoticeWindow::dotTimer), c.effect != hide) << c.name;
        EXPECT_EQ (strip->isTimerRunning (WebStatusNoticeWindow::hideTimer), c.effect != show) << c.name;
        if (c.effect != hide)
        {
            EXPECT_TRUE (Shown()) << c.name;
        }
    }

    // "Saved" stands without the dots of the work shown before it.
    strip->actionListenerCallback ("logging_in");
    strip->timerCallback (WebStatusNoticeWindow::dotTimer);
    strip->timerCallback (WebStatusNoticeWindow::dotTimer);
    ASSERT_EQ (strip->GetPaintedText(), "Logging In..");
    strip->actionListenerCallback ("saved_preset");
    EXPECT_EQ (strip->GetPaintedText(), "Saved");
}

// A log-in that the service could not answer names its status in the
// strip, not the author's internet connection.
TEST_F (WebStatusStrip, ALogInTheServiceCouldNotAnswerNamesItsStatus)
{
    fake.AnswerJson ("POST", "/oauth/token", 503, "{}");
    web->LogIn ({}, email, password);
    ASSERT_TRUE (WaitForAnyStatus ({ WS_NO_INTERNET, WS_LOGIN_FAILED }));
    EXPECT_EQ (strip->GetStatusText(), "Failed To Log In: The Service Could Not Answer (Status 503)");

    // Without an answer the connection is what the strip names.
    FakeWebService::TAnswer never;
    never.noAnswer = true;
    fake.Answer ("POST", "/oauth/token", never);
    recorder.names.clear();
    web->LogIn ({}, email, password);
    ASSERT_TRUE (WaitForAnyStatus ({ WS_NO_INTERNET, WS_LOGIN_FAILED }));
    EXPECT_EQ (strip->GetStatusText(), "Failed To Log In Due To Internet/Firewall Reasons.");
}

TEST_F (WebStatusStrip, ARepeatChangesNothingAndTheStripLeavesOneSecondAfterDone)
{
    strip->actionListenerCallback ("logging_in");
    ASSERT_TRUE (Shown());
    EXPECT_EQ (strip->getBounds(), juce::Rectangle<int> (0, 584, 800, 16));
    EXPECT_EQ (strip->getTimerInterval (WebStatusNoticeWindow::dotTimer), 500);

    // The dots count 0 … 7 and wrap, one per tick.
    juce::String dots;
    for (int i = 0; i < 9; ++i)
    {
        dots << strip->GetDotCount();
        strip->timerCallback (WebStatusNoticeWindow::dotTimer);
    }
    EXPECT_EQ (dots, "012345670");
    EXPECT_EQ (strip->GetPaintedText(), "Logging In.");

    strip->actionListenerCallback ("logging_in");
    EXPECT_EQ (strip->GetDotCount(), 1) << "a repeat is ignored";

    // The owner grows: the strip follows its bottom edge and width.
    owner.setSize (1000, 700);
    EXPECT_EQ (strip->getBounds(), juce::Rectangle<int> (0, 684, 1000, 16));

    // The framework's timer may fire a few milliseconds early: what is held
    // is the hide timer it runs, not a measured time.
    strip->actionListenerCallback ("done");
    EXPECT_TRUE (Shown()) << "the strip stays until the hide timer";
    EXPECT_EQ (strip->GetPaintedText(), "");
    EXPECT_EQ (strip->getTimerInterval (WebStatusNoticeWindow::hideTimer), 1000);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! Shown(); }, 10000));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return shows.names.size() == 2; }));
    EXPECT_EQ (shows.names, juce::StringArray ({ "WebStatusShow", "WebStatusHide" }));

    // After it has gone, the same name shows it again.
    strip->actionListenerCallback ("done");
    strip->actionListenerCallback ("logging_in");
    EXPECT_TRUE (Shown());
}

TEST_F (WebStatusStrip, DownloadsKeepTheStripAndShowTheirCountAndProgress)
{
    TScriptedDownloads queue;
    strip->SetDownloadState (&queue);

    // Products still waiting keep the strip up after the login.
    queue.waiting = true;
    strip->actionListenerCallback ("logged_in");
    EXPECT_TRUE (Shown());
    EXPECT_EQ (strip->GetStatusText(), "Logged In!");
    EXPECT_TRUE (strip->isTimerRunning (WebStatusNoticeWindow::dotTimer));
    EXPECT_FALSE (strip->isTimerRunning (WebStatusNoticeWindow::hideTimer));

    // Two of three done, the third at 45 %.
    queue.downloading = true;
    queue.slot = { "77", "Wide Filter", 45 };
    queue.queued = 3;
    queue.finished = 2;
    strip->actionListenerCallback ("downloading_item");
    EXPECT_EQ (strip->GetStatusText(), "Downloading [ 3 / 3 ] Wide Filter");
    EXPECT_EQ (strip->GetDownloadingId(), "77");
    strip->timerCallback (WebStatusNoticeWindow::dotTimer);
    strip->timerCallback (WebStatusNoticeWindow::dotTimer);
    EXPECT_EQ (strip->GetPaintedText(), "Downloading [ 3 / 3 ] Wide Filter [45%] ..");

    // A slot at 100 % names nothing: the plain text.
    queue.slot.percent = 100;
    strip->actionListenerCallback ("downloading_image");
    strip->actionListenerCallback ("downloading_item");
    EXPECT_EQ (strip->GetStatusText(), "Downloading Files");

    // "done" empties the text and hides, downloads or not.
    strip->actionListenerCallback ("done");
    EXPECT_EQ (strip->GetStatusText(), "");
    EXPECT_TRUE (strip->isTimerRunning (WebStatusNoticeWindow::hideTimer));
    EXPECT_FALSE (strip->isTimerRunning (WebStatusNoticeWindow::dotTimer));
    strip->SetDownloadState (nullptr);
}

// The catalog hears a listing's success after the strip (the broadcaster
// serves the last-registered listener first): the strip judges the listing
// again once the catalog has merged the page, and the last page hides it.
TEST_F (WebStatusStrip, ASuccessHeardBeforeTheCatalogMergedIsJudgedAgainAfterIt)
{
    auto& catalog = web->GetCatalog();
    const auto emptyPage = juce::JSON::parse (R"({"data": []})");

    strip->actionListenerCallback ("user_getProducts_success");
    EXPECT_EQ (strip->GetStatusText(), "Getting Your Stuff");
    EXPECT_TRUE (strip->isTimerRunning (WebStatusNoticeWindow::dotTimer));
    catalog.UpdateCatalog (emptyPage, 1, true);
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return strip->GetStatusText() == "Retrieved Your Stuff"; }, 5000));
    EXPECT_FALSE (strip->isTimerRunning (WebStatusNoticeWindow::dotTimer));
    EXPECT_TRUE (strip->isTimerRunning (WebStatusNoticeWindow::hideTimer));

    // A later name heard before the judging again keeps its text.
    strip->actionListenerCallback ("catalog_getInfo_success");
    EXPECT_EQ (strip->GetStatusText(), "Updating Catalog");
    strip->actionListenerCallback ("preparing_Modules_");
    catalog.UpdateCatalog (emptyPage, 0, true);
    // The strip's second judging was posted before this marker.
    bool markerRan = false;
    juce::MessageManager::callAsync ([&markerRan] { markerRan = true; });
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return markerRan; }, 5000));
    EXPECT_EQ (strip->GetStatusText(), "Preparing Modules For Download");
    strip->actionListenerCallback ("catalog_getInfo_success");
    EXPECT_EQ (strip->GetStatusText(), "Retrieved The Catalog");
}

TEST_F (WebStatusStrip, AnOwnerThatWentLeavesTheStripOffScreenAndAScaledOwnerIsMeasuredUnscaled)
{
    {
        auto lost = std::make_unique<juce::Component>();
        WebStatusNoticeWindow orphan (lost.get());
        lost.reset();
        orphan.actionListenerCallback ("logging_in");
        EXPECT_EQ (orphan.getParentComponent(), nullptr);
        EXPECT_EQ (orphan.GetStatusText(), "Logging In");
        EXPECT_TRUE (orphan.isTimerRunning (WebStatusNoticeWindow::dotTimer));
    }

    owner.setTransform (juce::AffineTransform::scale (2.0f));
    strip->actionListenerCallback ("logging_in");
    EXPECT_EQ (strip->getBounds(), juce::Rectangle<int> (0, 284, 400, 16));
    bool clicks = true, childClicks = true;
    strip->getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks) << "the strip takes no mouse input";
}
