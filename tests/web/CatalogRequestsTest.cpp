// The product listing, the library and the preparation of modules against
// the fake service, with the process's catalog merging the pages.

#include "WebClientFixture.h"
#include "platform/ProcessAllocator.h"
#include <fstream>
#include <string>

namespace
{
    // Reads the page number the client asked for out of the query: "ecosystem_id=1&page=2" gives
    // 2. Looking at the start of each part keeps a name that merely ends in "page" from matching,
    // and -1 means that the query names no page.
    int PageOf (const FakeWebService::TRequest& request)
    {
        for (auto& part : juce::StringArray::fromTokens (request.query, "&", ""))
            if (part.startsWith ("page="))
                return part.fromFirstOccurrenceOf ("=", false, false).getIntValue();
        return -1;
    }

    // Builds a listing page with a single product whose id is ten times the page, so page 2 holds
    // id 20 and package com.m2. The ids tell which pages were merged. The page is a parameter and
    // not read from the request, so a test can answer with a page other than the one asked for.
    juce::String ProductPage (int page, int lastPage)
    {
        return "{\"timestamp\": \"2026-12-19 08:00:00\", \"meta\": {\"current_page\": " + juce::String (page)
               + ", \"last_page\": " + juce::String (lastPage) + "}, \"data\": [{\"id\": " + juce::String (page * 10)
               + ", \"name\": \"Module " + juce::String (page) + "\", \"type\": \"modules\", \"package_name\": \"com.m"
               + juce::String (page) + "\", \"class_name\": \"M\", \"category\": \"Filters\"}]}";
    }
}

// Adds a second recorder, fed by the catalog's own messages, beside the fixture's recorder of
// client statuses, and the tests count the two apart. SetUp gives the account and the
// notifications plain answers, so a started refresh can get through those actions too.
class CatalogRequests : public WebClientFixture
{
protected:
    void SetUp() override
    {
        WebClientFixture::SetUp();
        web->catalog.addActionListener (&catalogRecorder);
        fake.AnswerJson ("GET", "/api/me", 200, R"({"data": {"id": 17}})");
        fake.AnswerJson ("GET", "/api/notifications", 200, R"({"data": []})");
    }

    void TearDown() override
    {
        // The recorder leaves the catalog's list before the base fixture is torn down; the
        // broadcaster keeps a bare pointer, and the recorder ends with the test.
        web->catalog.removeActionListener (&catalogRecorder);
        WebClientFixture::TearDown();
    }

    // Starts the client with a stored login; the true makes it ask for the products whatever the
    // catalog holds. The work goes on after the call returns, so the caller has to wait for the
    // outcome.
    void StartRefresh()
    {
        web->SetLoginInfo (StoredLogin (true));
        web->Start ({}, true, false);
    }

    // Whole names are compared, so partial_catalog_ready does not count as catalog_ready.
    int Count (const juce::StringArray& names, const juce::String& name) const
    {
        int n = 0;
        for (auto& entry : names)
            n += entry == name ? 1 : 0;
        return n;
    }

    // The process's resident memory, from the kernel's account of it.
    static long ResidentMB()
    {
        std::ifstream status ("/proc/self/status");
        // The line reads like "VmRSS: 204800 kB": past the six characters of the label, stol skips
        // the blanks and stops at the unit, and 204800 / 1024 gives 200.
        for (std::string line; std::getline (status, line);)
            if (line.rfind ("VmRSS:", 0) == 0)
                return std::stol (line.substr (6)) / 1024;
        return -1;
    }

    TRecorder catalogRecorder;
};

TEST_F (CatalogRequests, PagesOfBothListingsAreMergedAndTheRefreshCompletesOnce)
{
    fake.Answer ("GET", "/api/products", [] (const FakeWebService::TRequest& r)
                 { return FakeWebService::Json (200, ProductPage (PageOf (r), 3)); });
    fake.Answer ("GET", "/api/library", [] (const FakeWebService::TRequest& r)
    {
        // The second page comes without "meta": a complete answer.
        return FakeWebService::Json (200, PageOf (r) == 1
            ? R"({"meta": {"current_page": 1, "last_page": 2}, "data": [{"id": 10, "compatible_build": 2}]})"
            : R"({"data": [{"id": 20, "status": "in_beta"}]})");
    });

    StartRefresh();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return catalogRecorder.names.contains ("catalog_ready"); }, 15000));
    // The worker is let finish, so that a page too many or a second final message would be there
    // for the exact counts below.
    SettleWorker();

    const auto productPages = fake.RequestsTo ("GET", "/api/products");
    ASSERT_EQ (productPages.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (PageOf (productPages[(size_t) i]), i + 1);
        EXPECT_TRUE (productPages[(size_t) i].query.contains ("server_api=2&ecosystem_id=1&api_version=0"));
        EXPECT_EQ (productPages[(size_t) i].Header ("Accept"), "application/json");
    }
    const auto libraryPages = fake.RequestsTo ("GET", "/api/library");
    ASSERT_EQ (libraryPages.size(), 2u);
    EXPECT_TRUE (libraryPages[0].query.startsWith ("ecosystem_id=1&api_version=0&server_api=2&page=1"));

    // There is one success status per page, three and two, but a single opening status for the
    // product listing as a whole.
    EXPECT_EQ (Count (recorder.names, WS_CATALOG_GET_INFO_SUCCESS), 3);
    EXPECT_EQ (Count (recorder.names, WS_USER_GET_PRODUCTS_SUCCESS), 2);
    EXPECT_EQ (Count (recorder.names, WS_CATALOG_GET_INFO), 1);
    EXPECT_EQ (Count (catalogRecorder.names, "partial_catalog_ready"), 3) << "two product pages and one library page before their ends";
    EXPECT_EQ (Count (catalogRecorder.names, "catalog_ready"), 1);
    EXPECT_EQ (CountLogLines ("Catalog::WriteCatalog() - "), 1) << "the cache is written once";
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return fake.CountRequests ("GET", "/api/notifications") == 1; }))
        << "both listings advanced the action list";

    // Product 20 comes from the second product page and its flags from the second library page.
    // The total stays at three because library entries are joined to the products by id, not added
    // to them.
    CatalogProduct product;
    ASSERT_GE (web->catalog.FindProductByID ("20", product), 0);
    EXPECT_TRUE (product.bOwnedByUser && product.bIsInBeta);
    EXPECT_EQ (web->catalog.GetNumProducts(), 3);

    // With products in the catalog a start that does not force it asks the
    // library alone; a token already verified is not checked again.
    fake.AnswerJson ("GET", "/api/me", 200, "{\"data\": {\"id\": 5}}");
    fake.AnswerJson ("POST", "/api/oauth/token/check", 200, "{}");
    for (int start = 1; start <= 2; ++start)
    {
        // Notifications are the last action of a start, so one more request for them shows that
        // the start has gone past the listings, and the product requests can then be counted.
        const int notificationsBefore = fake.CountRequests ("GET", "/api/notifications");
        web->Start ({}, false, true);
        ASSERT_TRUE (WaitForRequest ("GET", "/api/notifications", notificationsBefore + 1));
        EXPECT_EQ (CountLogLines ("Actions remaining => getUserInfo,getUserProducts,getNotifications"), start);
        EXPECT_EQ (fake.CountRequests ("GET", "/api/products"), 3);
        // Still one after the second round, so the second start made no check of its own.
        EXPECT_EQ (fake.CountRequests ("POST", "/api/oauth/token/check"), 1);
    }
}

TEST_F (CatalogRequests, AFailedPageEndsTheListingWithoutTheFinalStep)
{
    // Page 1 promises three pages and page 2 fails, so a count of two requests shows that page 3
    // is not asked for.
    fake.Answer ("GET", "/api/products", [] (const FakeWebService::TRequest& r)
    {
        return PageOf (r) == 2 ? FakeWebService::Json (500, "{\"error\": \"down\"}")
                               : FakeWebService::Json (200, ProductPage (PageOf (r), 3));
    });
    // The library succeeds, so a missing catalog_ready is owed to the failed product page.
    fake.AnswerJson ("GET", "/api/library", 200, R"({"data": []})");

    StartRefresh();
    ASSERT_TRUE (WaitForAnyStatus ({ WS_CATALOG_GET_INFO_FAIL }));
    SettleWorker();
    EXPECT_EQ (Count (recorder.names, WS_CATALOG_GET_INFO_FAIL), 1);
    EXPECT_EQ (fake.CountRequests ("GET", "/api/products"), 2);
    EXPECT_FALSE (catalogRecorder.names.contains ("catalog_ready"));
    CatalogProduct product;
    EXPECT_GE (web->catalog.FindProductByID ("10", product), 0) << "page 1 was merged";
    EXPECT_TRUE (log.Text().contains ("{\"error\": \"down\"}")) << "the failed body is logged";
}

TEST_F (CatalogRequests, CountersFromTheServiceAreNotTrusted)
{
    // The answer function gets the page asked for and gives the body, logged is a part of the
    // expected log line, and requests is how many pages are asked for before the listing is given
    // up.
    struct Case { const char* what; std::function<juce::String (int page)> answer; const char* logged; int requests; };
    // The first case passes page 1 and fails when page 2 is answered as page 1 again, hence two
    // requests; the others fail on their first answer. 2147483648 is one more than a 32-bit int
    // can hold, so it is put in as text, in place of the 0 that ProductPage wrote.
    const Case cases[] = {
        { "a listing that never advances", [] (int) { return ProductPage (1, 3); },
          "the service answered page 1 for page 2", 2 },
        { "a last page of 2^31", [] (int page) { return ProductPage (page, 0).replace ("\"last_page\": 0", "\"last_page\": 2147483648"); },
          "its last page 2147483648 is past the limit", 1 },
        { "a first page that is not page 1", [] (int) { return ProductPage (4, 9); }, "answered page 4 for page 1", 1 },
    };
    for (auto& c : cases)
    {
        FreshClient();
        // The requests of the case before would otherwise add to this one's count.
        fake.ClearRequests();
        // The fake's handler takes its own copy and so does not depend on the loop's variable.
        auto answer = c.answer;
        fake.Answer ("GET", "/api/products", [answer] (const FakeWebService::TRequest& r)
                     { return FakeWebService::Json (200, answer (PageOf (r))); });
        web->SetLoginInfo (StoredLogin (true));
        web->RequestCatalog ({});
        ASSERT_TRUE (WaitForAnyStatus ({ WS_CATALOG_GET_INFO_FAIL })) << c.what;
        SettleWorker();
        EXPECT_EQ (fake.CountRequests ("GET", "/api/products"), c.requests) << c.what;
        EXPECT_TRUE (log.Text().contains (c.logged)) << c.what;
        // The client and the catalog each report completeness; after a broken listing the two must
        // not both say yes.
        EXPECT_FALSE (web->IsCatalogComplete() && web->catalog.IsCatalogComplete()) << c.what;
    }

    // A page of 50 MB is refused by the answer limit, with its log line.
    FreshClient();
    // Only the time limit is changed here; the size limit that refuses the page keeps its default.
    TWebLimits limits;
    limits.timeLimitMs = 5000;
    web->SetLimits (limits);
    fake.Answer ("GET", "/api/products", FakeWebService::TAnswer { 200, {}, std::string (50 * 1024 * 1024, ' ') });
    web->SetLoginInfo (StoredLogin (true));
    web->RequestCatalog ({});
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return CountLogLines ("Bad request for updateCatalog") > 0; }, 20000));
}

TEST_F (CatalogRequests, ModulesArePreparedInBatchesOfTwoHundredFifty)
{
    fake.AnswerJson ("GET", "/api/products/*", 200, R"({"data": "preparing"})");
    web->SetLoginInfo (StoredLogin (true));
    juce::StringArray ids;
    for (int i = 0; i < 600; ++i)
        ids.add (juce::String (1000 + i));
    // Ids are joined into the request's path, where slashes would change the path and a question
    // mark would start a query. Both bad ids stand among the first 250, so batches of 250, 250 and
    // 100 show that they are taken out before the list is split; taken out later, they would leave
    // the first batch with 248.
    ids.insert (3, "../../etc");
    ids.insert (7, "12?x=1");
    web->PrepareModules (ids);
    ASSERT_TRUE (WaitForAnyStatus ({ WS_DONE }));
    SettleWorker();

    std::vector<FakeWebService::TRequest> requests;
    for (auto& request : fake.Requests())
        if (request.path.startsWith ("/api/products/"))
            requests.push_back (request);
    ASSERT_EQ (requests.size(), 3u);
    // Runs on across the batches, so an id lost, doubled or out of order at a border between two
    // of them fails as well.
    int next = 1000;
    for (size_t r = 0; r < 3; ++r)
    {
        const auto sent = juce::StringArray::fromTokens (requests[r].path.fromFirstOccurrenceOf ("/api/products/", false, false)
                                                             .upToFirstOccurrenceOf ("/prepare", false, false), ",", "");
        EXPECT_EQ (sent.size(), r < 2 ? 250 : 100);
        for (auto& id : sent)
            EXPECT_EQ (id, juce::String (next++));
        EXPECT_TRUE (requests[r].path.endsWith ("/prepare"));
        EXPECT_EQ (requests[r].query, "api_version=0&server_api=2");
    }
    EXPECT_EQ (Count (recorder.names, WS_PREPARING_MODULES), 3);
    EXPECT_EQ (Count (recorder.names, WS_DONE), 1);
    EXPECT_EQ (CountLogLines ("PrepareModules: product id '"), 2);

    // A refused preparation cancels the downloads and still ends.
    recorder.names.clear();
    fake.AnswerJson ("GET", "/api/products/*", 404, "{}");
    web->PrepareModules ({ "5" });
    ASSERT_TRUE (WaitForAnyStatus ({ WS_DONE }));
    EXPECT_EQ (CountLogLines ("Bad result for prepare.  We are cancelling all pending downloads."), 1);
    EXPECT_EQ (CountLogLines ("OmbrixWeb::CancelDownloads(false)"), 1);

    // Ids asked for while a preparation runs go out in its next batch.
    fake.AnswerJson ("GET", "/api/products/*", 200, R"({"data": "preparing"})");
    recorder.names.clear();
    {
        // The lock keeps the worker from ending the preparation of 71 before the second call is
        // made. The later ids do not join the batch already begun, so two requests go out, and one
        // wait covers both because WS_DONE comes after the last batch.
        const juce::ScopedLock sl (web->GetLock());
        web->PrepareModules ({ "71" });
        web->PrepareModules ({ "72", "73" });
    }
    ASSERT_TRUE (WaitForAnyStatus ({ WS_DONE }));
    EXPECT_EQ (fake.CountRequests ("GET", "/api/products/71/prepare"), 1);
    EXPECT_EQ (fake.CountRequests ("GET", "/api/products/72,73/prepare"), 1);
}

// A listing page of 32 MB of empty objects, read and found empty, gives its
// memory back once it has been read: the parsed tree is kept nowhere, and
// what the allocator holds of it goes back to the system.
TEST_F (CatalogRequests, AnAnswerOfEmptyObjectsGivesItsMemoryBackOnceRead)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || ! defined(__GLIBC__)
    GTEST_SKIP() << "the sanitizers' allocators keep memory in their own way";
#else
    ProcessAllocator::MergeFreedBlocksAtOnce(); // as every program of the system starts
    TWebLimits limits;
    // A whole minute, so that the time limit does not cut off the large answer.
    limits.timeLimitMs = 60000;
    web->SetLimits (limits);
    std::string page = "{\"data\": [";
    // The page comes as near to the size limit as it can without passing it. A step adds 3 bytes,
    // so the loop ends at most 6 bytes below the limit's value, and the 4 bytes of the closing
    // text leave it at least 2 bytes under.
    while (page.size() < (size_t) limits.maxAnswerBytes - 8)
        page += "{},";
    page += "{}]}";
    fake.Answer ("GET", "/api/products", FakeWebService::TAnswer { 200, {}, page });
    page = {};
    fake.AnswerJson ("GET", "/api/library", 200, R"({"data": []})");

    // Measured once the page is built and handed to the fake, so that neither copy counts as
    // growth.
    const auto before = ResidentMB();
    StartRefresh();
    // Both listings merged: the catalog's page and the empty library.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return CountLogLines ("Catalog::UpdateCatalog() - Exit") >= 2; }, 120000));
    // The worker may still hold the answer when the log line appears; it has to finish before
    // memory is measured again.
    SettleWorker();
    // Objects without any field were read but gave no product, so the catalog cannot account for
    // memory that stays.
    EXPECT_EQ (web->catalog.GetNumProducts(), 0);
    const auto after = ResidentMB();
    // The parsed tree alone takes some 700 MB; the answer's own bytes and
    // the fake's copy of them some 100 MB.
    EXPECT_LT (after - before, 200) << "MB still resident";
#endif
}
