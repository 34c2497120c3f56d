// The controller's ties to the download queue: the module menus' "Downloading
// modules..." state in every role, and the rack's view of the progress.

#include "app/shell/ShellTestSupport.h"
#include "app/shell/CCatalogAdapters.h"
#include "support/FakeWebService.h"
#include "web/OmbrixWeb.h"

// The state lasts while the queue works, from the first bytes to the end of
// the queue, in the designer as in a test client; the rack's catalog reads
// the same progress.
TEST (DownloadWiring, DownloadingModulesFollowsTheQueue)
{
    for (auto role : { CMainInterface::ProcessRole::designer, CMainInterface::ProcessRole::nonDebugClient })
    {
        FakeWebService fake;
        LogCapture log;
        FakeWebService::TAnswer build;
        build.headers.push_back ({ "Content-Type", "application/octet-stream" });
        build.body = std::string (100000, 'm');
        build.chunkBytes = 32768;
        build.chunkDelayMs = 50;
        fake.Answer ("GET", "/api/products/m1/builds/*", build);

        CMainInterface controller (role);
        auto* web = OmbrixWeb::GetInstance();
        web->GetCatalog().InitFolders ("Ombrix Trellane");
        web->SetBaseURLs (fake.GetBaseURL(), fake.GetBaseURL());
        auto limits = web->GetLimits();
        limits.timeLimitMs = 15000;
        web->SetLimits (limits);
        CCatalogRackAdapter rackView (web->GetCatalog(), web);

        EXPECT_FALSE (controller.IsDownloadingModules());
        CatalogProduct product;
        product.productID = "m1";
        product.name = "Module One";
        web->AddProductForDownload (product);
        EXPECT_TRUE (rackView.IsProductDownloading ("m1"));
        EXPECT_EQ (rackView.GetDownloadBroadcaster(), web);
        // Each read of the transfer announces it; the end of the queue ends it.
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return log.Contains ("Module downloads ended"); }, 15000));
        const auto lines = log.Lines();
        EXPECT_LT (lines.indexOf ("Downloading modules"), lines.indexOf ("Module downloads ended"));
        EXPECT_GE (lines.indexOf ("Downloading modules"), 0);
        EXPECT_FALSE (controller.IsDownloadingModules());
        EXPECT_FALSE (rackView.IsProductDownloading ("m1"));
        EXPECT_EQ (rackView.GetDownloadPercent ("m1"), 100);
    }
}
