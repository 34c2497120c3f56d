// Reviews and ratings against the fake service's review store: the cache,
// posting, the ratings step of the action list, and the answers the parser
// must survive.

#include "WebClientFixture.h"
#include "support/FakeWebServiceReviews.h"

namespace
{
    FakeWebServiceReviews::TReview Review (const char* title, int rating, const char* comment, const char* user)
    {
        return { title, rating, comment, user, "2026-12-01 09:30:00" };
    }
}

class Reviews : public WebClientFixture
{
protected:
    void SetUp() override
    {
        WebClientFixture::SetUp();
        web->SetLoginInfo (StoredLogin (true));
    }

    // Asks for the product's reviews and waits for their announcement.
    bool FetchReviews (const juce::String& id, bool force = true)
    {
        WebProductReviews unused;
        recorder.names.clear();
        if (web->RequestReviews (id, unused, force))
            return false;
        return WaitForAnyStatus ({ WS_REVIEW_PRODUCT + id });
    }

    FakeWebServiceReviews store { fake };
};

TEST_F (Reviews, CachedReviewsAnswerWithoutARequestUntilARefreshIsForced)
{
    store.Add ("42", Review ("Warm", 5, "Lovely filter", "ann"));
    store.Add ("42", Review ("", 4, "no title", "bob"));
    store.Add ("42", Review ("Thin", 2, "", "cy"));
    store.Add ("42", Review ("Who", 3, "no user", ""));

    WebProductReviews result;
    EXPECT_FALSE (web->RequestReviews ("42", result, false)) << "nothing cached yet";
    ASSERT_TRUE (WaitForAnyStatus ({ WS_REVIEW_PRODUCT + "42" }));
    EXPECT_EQ (fake.CountRequests ("GET", "/api/products/42/reviews"), 1);

    ASSERT_TRUE (web->RequestReviews ("42", result, false));
    EXPECT_EQ (result.productId, "42");
    ASSERT_EQ (result.reviews.size(), 1) << "reviews without title, comment or user name are dropped";
    EXPECT_EQ (result.reviews[0].title, "Warm");
    EXPECT_EQ (result.reviews[0].createdAt, "2026-12-01 09:30:00");
    EXPECT_EQ (result.numReviews, 4) << "the service's count is kept";
    EXPECT_DOUBLE_EQ (result.avgRating, 3.5);
    SettleWorker();
    EXPECT_EQ (fake.CountRequests ("GET", "/api/products/42/reviews"), 1) << "a cache hit sends nothing";
    WebProductReviews other;
    EXPECT_FALSE (web->RequestReviews ("420", other, false)) << "ids compare whole";
    ASSERT_TRUE (WaitForAnyStatus ({ WS_REVIEW_PRODUCT + "420" }));

    // A forced refresh asks again; the cache then answers with the later record.
    store.Add ("42", Review ("Later", 1, "changed my mind", "ann"));
    ASSERT_TRUE (FetchReviews ("42"));
    ASSERT_TRUE (web->RequestReviews ("42", result, false));
    EXPECT_EQ (result.reviews.size(), 2);
    EXPECT_EQ (web->GetReviewCacheSize(), 3) << "the answers for 42 and 420 and the refresh";

    WebReview mine;
    ASSERT_TRUE (web->FindUserReview ("42", "ann", mine));
    EXPECT_EQ (mine.title, "Later") << "the user's last review";
    EXPECT_FALSE (web->FindUserReview ("42", "nobody", mine));

    // Without a token nothing is sent, and the cache still answers.
    web->SetLoginInfo (StoredLogin (false));
    EXPECT_FALSE (web->RequestReviews ("7", result, true));
    EXPECT_TRUE (web->RequestReviews ("42", result, false));
    SettleWorker();
    EXPECT_EQ (fake.CountRequests ("GET", "/api/products/7/reviews"), 0);
}

TEST_F (Reviews, TheCacheKeepsTheNewestRecordsUpToItsLimit)
{
    web->SetReviewCacheLimit (2);
    for (auto id : { "1", "2", "3" })
        ASSERT_TRUE (FetchReviews (id)) << id;
    EXPECT_EQ (web->GetReviewCacheSize(), 2);

    WebProductReviews result;
    EXPECT_FALSE (web->RequestReviews ("1", result, false)) << "the oldest record went and is asked for anew";
    ASSERT_TRUE (WaitForAnyStatus ({ WS_REVIEW_PRODUCT + "1" }));
    EXPECT_EQ (fake.CountRequests ("GET", "/api/products/1/reviews"), 2);

    // Two records of one product within the limit: the later one answers.
    store.Add ("1", Review ("New", 4, "arrived later", "dee"));
    ASSERT_TRUE (FetchReviews ("1"));
    ASSERT_TRUE (web->RequestReviews ("1", result, false));
    ASSERT_EQ (result.reviews.size(), 1);
    EXPECT_EQ (result.reviews[0].title, "New");
    EXPECT_EQ (web->GetReviewCacheSize(), 2);
}

TEST_F (Reviews, APostedReviewArrivesEscapedAndIsFetchedAgain)
{
    fake.AnswerJson ("GET", "/api/me", 200, R"({"data": {"id": 17, "username": "ann"}})");
    web->RequestUserInfo ({});
    ASSERT_TRUE (WaitForAnyStatus ({ WS_GOT_USER_INFO }));

    web->PostReview ("42", "Say \"hi\"\nthere", "Good\\ one", 4);
    ASSERT_TRUE (WaitForAnyStatus ({ WS_REVIEW_PRODUCT + "42" }));

    const auto posts = fake.RequestsTo ("POST", "/api/reviews");
    ASSERT_EQ (posts.size(), 1u);
    EXPECT_EQ (posts[0].BodyText(),
               R"({"product_id": 42,"rating": 4,"title": "Say \"hi\"\nthere","username": "ann","comment": "Good\\ one"})");
    EXPECT_EQ (posts[0].Header ("Content-Type"), "application/json");
    EXPECT_EQ (posts[0].Header ("Authorization"), juce::String ("Bearer ") + token);
    EXPECT_EQ (fake.CountRequests ("GET", "/api/products/42/reviews"), 1) << "the post is followed by a forced fetch";

    WebProductReviews result;
    ASSERT_TRUE (web->RequestReviews ("42", result, false));
    ASSERT_EQ (result.reviews.size(), 1);
    EXPECT_EQ (result.reviews[0].title, "Say \"hi\"\nthere");
    EXPECT_EQ (result.reviews[0].rating, 4);
    EXPECT_TRUE (log.Text().contains ("PostReview json \r\n{\"product_id\": 42,"));

    // A refused post is logged and fetches nothing; an id that would change
    // the body, or a post without a token, is not sent at all.
    store.SetPostStatus (422);
    web->PostReview ("42", "Again", "more", 3);
    ASSERT_TRUE (WaitForRequest ("POST", "/api/reviews", 2));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return CountLogLines ("Error = {\"message\": \"Refused\"}") == 1; }));
    web->PostReview ("42, \"rating\": 5", "Sneaky", "text", 1);
    web->SetLoginInfo (StoredLogin (false));
    web->PostReview ("42", "No token", "text", 1);
    SettleWorker();
    EXPECT_EQ (fake.CountRequests ("POST", "/api/reviews"), 2);
    EXPECT_EQ (fake.CountRequests ("GET", "/api/products/42/reviews"), 1);
    EXPECT_EQ (CountLogLines ("PostReview refused"), 1);
}

TEST_F (Reviews, FailedReviewAnswersCacheNothingAndARefusedTokenAsksForTheLogin)
{
    fake.Answer ("GET", "/api/products/5/reviews", FakeWebService::Json (500, R"({"message": "down"})"));
    fake.Answer ("GET", "/api/products/6/reviews", FakeWebService::Json (401, R"({"message": "Unauthenticated."})"));

    WebProductReviews result;
    web->RequestReviews ("5", result, true);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return CountLogLines ("Get Product Reviews Status Code = 500") == 1; }));
    EXPECT_EQ (web->GetReviewCacheSize(), 0);

    fake.Answer ("GET", "/api/products/8/reviews", FakeWebService::TAnswer { 200, {}, "<html>502 Bad Gateway</html>" });
    web->RequestReviews ("8", result, true);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return CountLogLines ("answer holds no reviews object") == 1; }));
    EXPECT_EQ (web->GetReviewCacheSize(), 0) << "a page that is not JSON is no answer";

    web->RequestReviews ("6", result, true);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return web->GetLoginInfo().accessToken.isEmpty(); }));
    SettleWorker();
    EXPECT_EQ (web->GetReviewCacheSize(), 0);
    EXPECT_FALSE (recorder.names.joinIntoString (",").contains (WS_REVIEW_PRODUCT)) << "no announcement without an answer";
    EXPECT_TRUE (log.Text().contains ("login window requested"));
}

TEST_F (Reviews, TheRatingsStepFollowsTheListingsUnlessSwitchedOff)
{
    fake.AnswerJson ("GET", "/api/me", 200, R"({"data": {"id": 17}})");
    fake.AnswerJson ("GET", "/api/notifications", 200, R"({"data": []})");
    fake.AnswerJson ("GET", "/api/products", 200, R"({"timestamp": "2026-12-19 08:00:00", "data": [
        {"id": 42, "name": "Rated", "type": "modules", "package_name": "com.r", "class_name": "R"}]})");
    fake.AnswerJson ("GET", "/api/library", 200, R"({"timestamp": "2026-12-19 08:00:00", "data": []})");
    store.Add ("42", Review ("A", 5, "a", "ann"));
    store.Add ("42", Review ("B", 2, "b", "bob"));

    for (bool ratingsOn : { false, true })
    {
        FreshClient();
        fake.ClearRequests();
        web->SetRatingsEnabled (ratingsOn);
        web->SetLoginInfo (StoredLogin (true));
        web->Start ({}, true, false);
        ASSERT_TRUE (WaitForRequest ("GET", "/api/notifications")) << "the list goes on past the ratings step";
        SettleWorker();

        const auto ratings = fake.RequestsTo ("GET", "/api/products/ratings");
        ASSERT_EQ (ratings.size(), ratingsOn ? 1u : 0u);
        if (ratingsOn)
        {
            EXPECT_TRUE (ratings[0].query.startsWith ("changes_since="));
        }
    }

    // Once the listing is merged, the ratings carry its date as one query
    // value, and the catalog takes the averages and counts.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return web->catalog.GetCatalogUpdateDate().isNotEmpty(); }));
    ASSERT_EQ (web->catalog.GetCatalogUpdateDate(), "2026-12-19 08:00:00");
    fake.ClearRequests();
    web->RequestLatestRatings();
    ASSERT_TRUE (WaitForRequest ("GET", "/api/products/ratings"));
    EXPECT_EQ (fake.RequestsTo ("GET", "/api/products/ratings")[0].query, "changes_since=2026-12-19%2008%3A00%3A00");
    CatalogProduct product;
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return web->catalog.FindProductByID ("42", product) >= 0 && product.num_reviews == 2; }));
    EXPECT_FLOAT_EQ (product.ratings, 3.5f);

    // A refused ratings answer leaves the catalog alone, but the list goes
    // on (the library, refused too, does not advance it).
    FreshClient();
    fake.ClearRequests();
    fake.AnswerJson ("GET", "/api/products/ratings", 500, "{}");
    fake.AnswerJson ("GET", "/api/library", 500, "{}");
    web->SetRatingsEnabled (true);
    web->SetLoginInfo (StoredLogin (true));
    web->Start ({}, true, false);
    ASSERT_TRUE (WaitForRequest ("GET", "/api/products/ratings"));
    EXPECT_TRUE (WaitForRequest ("GET", "/api/notifications")) << "the list goes on past a refused ratings step";
    SettleWorker();
    fake.Answer ("GET", "/api/products/ratings", [this] (const FakeWebService::TRequest&)
                 { return FakeWebService::Json (200, store.RatingsJson()); });
    fake.AnswerJson ("GET", "/api/library", 200, R"({"timestamp": "2026-12-19 08:00:00", "data": []})");

    // Without an update date the address ends in "changes_since=".
    FreshClient();
    fake.ClearRequests();
    web->SetLoginInfo (StoredLogin (true));
    web->RequestLatestRatings();
    ASSERT_TRUE (WaitForRequest ("GET", "/api/products/ratings"));
    EXPECT_EQ (fake.RequestsTo ("GET", "/api/products/ratings")[0].query, "changes_since=");
}

TEST (ReviewAnswers, DamagedAnswersGiveEmptyOrPartialRecords)
{
    struct Case { const char* what; const char* json; int kept; int numReviews; double average; };
    const Case cases[] = {
        { "no data", R"({"product_id": 9, "avg_rating": 4.5, "num_reviews": 12})", 0, 12, 4.5 },
        { "data not an array", R"({"product_id": 9, "data": {"title": "x"}})", 0, 0, 0.0 },
        { "not JSON", "<html>502</html>", 0, 0, 0.0 },
        { "mistyped members", R"({"product_id": [1], "avg_rating": "x", "num_reviews": 1e300, "data": [
              {"title": {"a": 1}, "comment": "c", "username": "u"}, 7, null,
              {"title": 5, "comment": 6, "username": 7, "rating": -1e300}]})", 1, 0, 0.0 },
        { "numbers out of range", R"({"avg_rating": 1e999, "num_reviews": 99999999999, "data": []})", 0, 0, 0.0 },
    };
    for (auto& c : cases)
    {
        const auto record = WebReviews::ParseReviews (WebAccount::ParseJson (c.json));
        EXPECT_EQ (record.reviews.size(), c.kept) << c.what;
        EXPECT_EQ (record.numReviews, c.numReviews) << c.what;
        EXPECT_DOUBLE_EQ (record.avgRating, c.average) << c.what;
    }
    const auto typed = WebReviews::ParseReviews (WebAccount::ParseJson (cases[3].json));
    EXPECT_EQ (typed.productId, "");
    EXPECT_EQ (typed.reviews[0].title, "5");
    EXPECT_EQ (typed.reviews[0].rating, 0);
}
