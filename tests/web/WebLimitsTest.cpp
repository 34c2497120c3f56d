#include "WebClientFixture.h"

using WebLimits = WebClientFixture;

// A silent service ends the request after the time limit, with its line, and
// leaves the worker free for the next request.
TEST_F (WebLimits, SilentServiceTimesOutWithinTheLimit)
{
    FakeWebService::TAnswer silent;
    silent.noAnswer = true;
    fake.Answer ("GET", "/api/me", silent);
    web->SetLoginInfo (StoredLogin (true));

    const auto started = juce::Time::getMillisecondCounterHiRes();
    web->RequestUserInfo ({});
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return CountLogLines ("Get User Info timed out after 1000 ms") == 1; }, 15000));
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - started;
    EXPECT_GE (elapsed, 900.0);
    EXPECT_LT (elapsed, 6000.0) << "bounded by the limit, not by the system";
    // The request ends with this line, written once the worker has given the
    // request up: asked for again before that, the request is still busy and
    // the second ask is dropped.
    ASSERT_TRUE (TestSupport::PumpUntil (
        [&] { return CountLogLines ("Bad request for Get User Info -> Possibly bad access token or no internet") >= 1; }, 15000));
    EXPECT_EQ (CountLogLines ("Bad request for Get User Info -> Possibly bad access token or no internet"), 1);

    fake.AnswerJson ("GET", "/api/me", 200, "{\"data\": {\"id\": 2}}");
    web->RequestUserInfo ({});
    ASSERT_TRUE (WaitForAnyStatus ({ WS_GOT_USER_INFO }));
}

// An answer above the size limit is refused, whether announced or not, and
// nothing of it is stored.
TEST_F (WebLimits, OversizedAnswersAreRefused)
{
    web->SetLoginInfo (StoredLogin (true));
    juce::String big = "{\"data\": {\"id\": 3, \"name\": \"";
    big << juce::String::repeatedString ("x", 100 * 1024) << "\"}}";

    fake.AnswerJson ("GET", "/api/me", 200, big);
    web->RequestUserInfo ({});
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return CountLogLines ("Get User Info refused an answer of") == 1; }));
    EXPECT_FALSE (web->GetUserInfo().bLoggedIn);
    EXPECT_FALSE (recorder.names.contains (WS_GOT_USER_INFO));
}

// Quitting while an answer trickles in ends the worker within a second,
// without killing it.
TEST_F (WebLimits, ReleasingDuringASlowTransferEndsTheWorkerQuickly)
{
    FreshClient (20000);
    web->SetLoginInfo (StoredLogin (true));
    auto slow = FakeWebService::Json (200, "{\"data\": {\"id\": 2, \"name\": \"" + juce::String::repeatedString ("y", 400) + "\"}}");
    slow.chunkBytes = 4;
    slow.chunkDelayMs = 100;
    fake.Answer ("GET", "/api/me", slow);
    web->RequestUserInfo ({});
    ASSERT_TRUE (WaitForRequest ("GET", "/api/me"));

    const auto started = juce::Time::getMillisecondCounterHiRes();
    DropClient();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 1000.0);
    EXPECT_EQ (OmbrixWeb::GetRefCount(), 0);

    // The same while the service has not answered at all.
    FreshClient (20000);
    web->SetLoginInfo (StoredLogin (true));
    FakeWebService::TAnswer silent;
    silent.noAnswer = true;
    fake.Answer ("POST", "/api/oauth/token/check", silent);
    web->VerifyAccessToken();
    ASSERT_TRUE (WaitForRequest ("POST", "/api/oauth/token/check"));
    const auto again = juce::Time::getMillisecondCounterHiRes();
    DropClient();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - again, 1000.0);
}

// An answer with a head longer than any service sends is refused, and the log
// says so: with 100,000 header lines the transfer layer refuses the head
// itself after reading it for seconds, and the log-in used to end as cut
// short or as timed out; with 3,000 the transfer takes it, and the limit
// refuses it.
TEST_F (WebLimits, AnswersWithHugeHeadsAreRefusedAsSuch)
{
    FreshClient (20000);
    for (const int lines : { 100000, 3000 })
    {
        SCOPED_TRACE (lines);
        auto answer = FakeWebService::Json (200, "{\"access_token\": \"tok-huge-head\"}");
        for (int i = 0; i < lines; ++i)
            answer.headers.push_back ({ "X-Filler-" + juce::String (i), "a header line of the answer" });
        fake.Answer ("POST", "/oauth/token", answer);
        recorder.names.clear();
        const auto before = log.Lines().size();
        web->LogIn ({}, email, password);
        ASSERT_TRUE (WaitForAnyStatus ({ WS_NO_INTERNET, WS_LOGGED_IN, WS_LOGIN_FAILED }, 60000));
        EXPECT_TRUE (recorder.names.contains (WS_NO_INTERNET));
        EXPECT_FALSE (recorder.names.contains (WS_LOGGED_IN));
        EXPECT_TRUE (web->GetLoginInfo().accessToken.isEmpty());

        juce::StringArray lines2;
        const auto all = log.Lines();
        for (int i = (int) before; i < all.size(); ++i)
            lines2.add (all[i]);
        const auto text = lines2.joinIntoString ("\n");
        EXPECT_TRUE (text.contains ("Login refused an answer whose header lines hold more than 65536 bytes")) << text;
        EXPECT_FALSE (text.contains ("timed out")) << text;
        EXPECT_FALSE (text.contains ("cut short")) << text;
        EXPECT_FALSE (text.contains ("X-Filler-")) << "the head is not logged";
    }
}
