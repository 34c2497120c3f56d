#include "web/DownloadFixture.h"
#include "LibraryFixture.h"

#include "librarybrowser/LibraryIconView.h"
#include "librarybrowser/OmbLibrary.h"
#include "prefs/OmbrixPrefs.h"
#include "runtime/engine/OmbrixObjects.h"

// A tile of a module that the web client fetches from the fake service: the
// bar says "Queued" while the module waits for a slot, and shows the
// percentage once its transfer has begun.
class LibraryDownloadTiles : public DownloadFixture
{
protected:
    void TearDown() override
    {
        panel.reset();
        OmbrixPrefs::DeleteInstance();
        ReleaseSvgCache();
        DownloadFixture::TearDown();
    }

    void LogIn()
    {
        fake.AnswerJson ("POST", "/api/oauth/token/check", 200, "{}");
        fake.AnswerJson ("GET", "/api/me", 200, "{\"data\": {\"id\": 5, \"email\": \"author@example.org\"}}");
        for (auto* path : { "/api/notifications", "/api/products", "/api/library", "/api/products/ratings" })
            fake.AnswerJson ("GET", path, 200, "{\"data\": []}");
        web->SetLoginInfo (StoredLogin (true));
        web->Start ({}, true, true);
        ASSERT_TRUE (WaitForRequest ("GET", "/api/notifications"));
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return web->IsLoggedIn(); }));
        // The empty library merged first, so that it takes nothing from the
        // products the test adds.
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return Catalog().IsLibraryComplete(); }, 15000));
    }

    OmbrixObjects objects;
    std::unique_ptr<OmbLibrary> panel;
};

TEST_F (LibraryDownloadTiles, AWaitingModuleShowsQueuedThenItsPercentage)
{
    Fresh (15000);
    LogIn();
    auto gate = NewGate();
    for (auto id : { "p1", "p2", "p3" })
    {
        AddToCatalog (Product (id));
        ServeBuild (id, Held (Build (juce::String ("bytes of ") + id), gate));
    }
    auto module = Product ("big", "modules", 3);
    module.name = "Big module";
    module.revisionNumber = 3;
    AddToCatalog (module);
    // The transfer reads 32,768 bytes at a time: the first read is 37 % of it.
    juce::MemoryBlock bytes (88562);
    auto answer = Build (bytes);
    answer.chunkBytes = 32768;
    auto rest = NewGate();
    answer.beforePiece = [rest] (int piece) { return piece == 0 || rest->Wait(); };
    ServeBuild ("big", answer);

    web->AddProductsForDownload ({ Product ("p1"), Product ("p2"), Product ("p3"), module });
    ASSERT_TRUE (WaitForBuildRequests ("p3"));
    ASSERT_TRUE (web->IsProductQueuedForDownload ("big"));
    ASSERT_FALSE (web->IsProductDownloading ("big"));

    panel = std::make_unique<OmbLibrary> (&objects, LibraryCategories::modulesTab);
    panel->setBounds (0, 0, 420, 400);
    panel->SetFilterType (0);
    panel->RefreshLibrary (false);
    auto view = panel->GetCategory ("All").iconView;
    ASSERT_NE (view, nullptr);
    auto* tile = dynamic_cast<BigLibItem*> (view->getComponentForRowNumber (0));
    ASSERT_NE (tile, nullptr) << panel->GetNumItems ("All") << " rows, view " << view->getHeight() << " high, keys "
                              << panel->GetCategoryKeys().joinIntoString (",") << ", filter " << panel->GetFilterType();
    ASSERT_NE (tile->GetProgressBar(), nullptr);
    EXPECT_EQ (tile->GetStatusText(), "Queued");
    EXPECT_FALSE (tile->IsShowingPercentage());
    EXPECT_FALSE (tile->GetActionButton().isEnabled());

    // A slot comes free; the module's first piece arrives.
    gate->open.signal();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return web->IsProductDownloading ("big") && web->GetDownloadPercent ("big") == 37; },
                                         15000))
        << web->GetDownloadPercent ("big");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return tile->IsShowingPercentage(); }, 5000));
    EXPECT_DOUBLE_EQ (tile->GetProgress(), 0.37);
    EXPECT_NE (tile->GetProgressBar(), nullptr);
    rest->open.signal();
}

// The header's refresh button marks the refresh as asked for; with the
// account known it rescans the saved cabinets in the cabinets tab, and starts
// the web client again in the modules tab.
TEST_F (LibraryDownloadTiles, TheRefreshButtonAsksForARefreshAndRescansCabinetsOrStartsAgain)
{
    Fresh (15000);
    LogIn();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return web->GetUserInfo().bLoggedIn; }));
    ASSERT_FALSE (web->IsRefreshRequested());

    TRecorder fromCatalog;
    Catalog().addActionListener (&fromCatalog);
    const int accountAsks = fake.CountRequests ("GET", "/api/me");

    panel = std::make_unique<OmbLibrary> (&objects, LibraryCategories::cabinetsTab);
    panel->GetSearchHeader().GetRefreshButton()->triggerClick();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return fromCatalog.names.contains ("catalogLocalUpdate"); }));
    EXPECT_TRUE (web->IsRefreshRequested());
    EXPECT_EQ (fake.CountRequests ("GET", "/api/me"), accountAsks);

    web->SetRefreshRequested (false);
    fromCatalog.names.clear();
    panel = std::make_unique<OmbLibrary> (&objects, LibraryCategories::modulesTab);
    panel->GetSearchHeader().GetRefreshButton()->triggerClick();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return web->IsRefreshRequested(); }));
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return fake.CountRequests ("GET", "/api/me") > accountAsks; }));
    EXPECT_FALSE (fromCatalog.names.contains ("catalogLocalUpdate"));
    Catalog().removeActionListener (&fromCatalog);
    web->SetRefreshRequested (false);
}

// The modules tab counts dots in its message while the user's products are
// still on their way, and stops at the first refresh after they are all in.
TEST_F (LibraryDownloadTiles, TheLoadingDotsRunUntilTheLibraryIsCompleteAndStopAtTheNextRefresh)
{
    Fresh (15000);
    panel = std::make_unique<OmbLibrary> (&objects, LibraryCategories::modulesTab);
    panel->setBounds (0, 0, 420, 400);
    panel->RefreshLibrary (false);
    auto* label = panel->GetMessageLabel();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return label->getText().startsWith ("Loading."); }, 5000))
        << label->getText();
    EXPECT_TRUE (label->getText().trimCharactersAtEnd (".") == "Loading") << label->getText();
    EXPECT_LE (label->getText().length(), 7 + 7);

    LogIn();
    panel->RefreshLibrary (false);
    EXPECT_EQ (label->getText(), "No Items Available");
    EXPECT_FALSE (panel->isTimerRunning());
}

// A module whose file is not there yet is fetched when the author acts on it:
// the default action says so and queues it, and adding it without a rack to
// add it to queues it too.
TEST_F (LibraryDownloadTiles, ActingOnAModuleWithoutItsFileQueuesItsDownload)
{
    Fresh (15000);
    LogIn();
    RecordingMainComponent main;
    objects.hostInterface = &main;
    panel = std::make_unique<OmbLibrary> (&objects, LibraryCategories::modulesTab);
    for (auto id : { "m1", "m2" })
    {
        auto module = Product (id, "modules", 2);
        module.revisionNumber = 2;
        AddToCatalog (module);
        ServeBuild (id, Build (juce::String ("bytes of ") + id));
    }
    auto first = Product ("m1", "modules", 2);
    first.revisionNumber = 2;
    EXPECT_FALSE (panel->DoAction (first));
    EXPECT_EQ (main.ShownIds(), juce::StringArray ({ "downloadingFile" }));
    EXPECT_TRUE (WaitForBuildRequests ("m1"));

    auto second = Product ("m2", "modules", 2);
    second.revisionNumber = 2;
    second.filePath = "/no/such/file.module";
    EXPECT_TRUE (panel->AddItem (second, true));
    EXPECT_TRUE (WaitForBuildRequests ("m2"));
    panel.reset();
    objects.hostInterface = nullptr;
}
