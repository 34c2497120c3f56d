/*
 * Drives the web client against a scripted local service and checks what a log-in, a token check
 * at start-up and the actions after them leave behind. ServiceCases supplies one list of service
 * behaviours; the first two tests run it through PointAt, with a table of expected results apiece.
 * The later tests script the fake themselves for single situations. Results are read from the
 * recorded statuses, the client's getters, the catalog, the shared login file and the log. The log
 * runs on when FreshClient replaces the client, so counts taken across clients must allow for
 * earlier lines.
 */
#include "WebClientFixture.h"

namespace
{
    // Statuses outside this list, such as the one for received user info, stay out of the
    // comparisons, so a case that goes on to further actions can still expect just its log-in
    // statuses.
    const juce::StringArray loginNames { "logging_in", "logged_in", "login_failed", "no_internet", "answer_unreadable",
                                         "verifying_login", "logged_in_via_token_check" };

    // The script of one case: what the fake does with the request at path.
    struct TServiceCase
    {
        // Both expected tables repeat this name, and the tests compare the two before they run the
        // case.
        const char* name;
        // Gets the method and path of the request under test, so one script serves the log-in as
        // well as the token check. It is not called when deadServer is set.
        std::function<void (FakeWebService&, const juce::String& method, const juce::String& path)> script;
        bool deadServer = false;
    };

    // Carries the fixture's token, which the tests later look for in the client's login record.
    juce::String TokenJson() { return "{\"access_token\": \"" + juce::String (WebClientFixture::token) + "\", \"token_type\": \"Bearer\"}"; }

    // A chain of redirects from the path, the last leading to "/final".
    void Chain (FakeWebService& fake, const juce::String& method, const juce::String& path, int redirects,
                const FakeWebService::TAnswer& final)
    {
        // The number of redirects must be at least 1. For 10, the path leads to /hop/1, the loop
        // adds /hop/1 to /hop/9, and /hop/9 leads to /final: 1 + 9 = 10. For 1, the path leads
        // straight to /final and the loop does not run. The hops are scripted for GET, whatever
        // the first method was.
        fake.Redirect (method, path, redirects == 1 ? juce::String ("/final") : "/hop/1");
        for (int i = 1; i < redirects; ++i)
            fake.Redirect ("GET", "/hop/" + juce::String (i), i + 1 == redirects ? juce::String ("/final") : "/hop/" + juce::String (i + 1));
        fake.Answer ("GET", "/final", final);
    }

    // The tests pair this list with their expected tables by index, so a new case needs a row at
    // the same place in both tables.
    std::vector<TServiceCase> ServiceCases()
    {
        using F = FakeWebService;
        // "truncated" declares 40 bytes more than its body has, so the answer ends early although
        // its status is 200 and its JSON is whole. "11 redirects" is a chain of 10 whose last
        // answer is itself a redirect to /final2, which puts the good token one step further away
        // than in "10 redirects".
        return {
            { "200", [] (F& f, auto m, auto p) { f.AnswerJson (m, p, 200, TokenJson()); } },
            { "200 {}", [] (F& f, auto m, auto p) { f.AnswerJson (m, p, 200, "{}"); } },
            { "200 html", [] (F& f, auto m, auto p) { f.Answer (m, p, F::TAnswer { 200, { { "Content-Type", "text/html" } }, "<html>proxy</html>" }); } },
            { "401", [] (F& f, auto m, auto p) { f.AnswerJson (m, p, 401, "{\"message\": \"Unauthenticated.\"}"); } },
            { "400", [] (F& f, auto m, auto p) { f.AnswerJson (m, p, 400, "{\"error\": \"invalid_grant\"}"); } },
            { "404", [] (F& f, auto m, auto p) { f.AnswerJson (m, p, 404, "{}"); } },
            { "500", [] (F& f, auto m, auto p) { f.AnswerJson (m, p, 500, "{}"); } },
            { "503", [] (F& f, auto m, auto p) { f.Answer (m, p, F::TAnswer { 503, { { "Content-Type", "text/html" } }, "<html>down</html>" }); } },
            { "no server", [] (F&, auto, auto) {}, true },
            { "never answers", [] (F& f, auto m, auto p) { F::TAnswer a; a.noAnswer = true; f.Answer (m, p, a); } },
            { "truncated", [] (F& f, auto m, auto p)
                { auto a = F::Json (200, TokenJson()); a.declaredLength = (int) a.body.size() + 40; f.Answer (m, p, a); } },
            { "10 redirects", [] (F& f, auto m, auto p) { Chain (f, m, p, 10, F::Json (200, TokenJson())); } },
            { "11 redirects", [] (F& f, auto m, auto p)
                { Chain (f, m, p, 10, F::TAnswer { 302, { { "Location", "/final2" } }, "" }); f.AnswerJson ("GET", "/final2", 200, TokenJson()); } },
            { "redirect loop", [] (F& f, auto m, auto p)
                { f.Redirect (m, p, "/loop/a"); f.Redirect ("GET", "/loop/a", "/loop/b"); f.Redirect ("GET", "/loop/b", "/loop/a"); } },
        };
    }

    // A closed port on loopback: connecting is refused at once.
    juce::String DeadServerURL()
    {
        // The probe holds its port only while this function runs. The address is taken before the
        // probe is destroyed, so the caller gets one where nothing listens any more.
        FakeWebService probe;
        return probe.GetBaseURL();
    }
}

class LoginTable : public WebClientFixture
{
public:
    // Acts on the client that is current at the time of the call, so it comes after FreshClient
    // and before the request under test.
    void PointAt (const TServiceCase& c, const juce::String& method, const juce::String& path)
    {
        if (c.deadServer)
        {
            // Both base addresses are replaced, so the refusal does not depend on which of the two
            // the client is set to use.
            const auto dead = DeadServerURL();
            web->SetBaseURLs (dead, dead);
        }
        else
        {
            c.script (fake, method, path);
        }
    }
};

// Each answer to the login gives its status names, log lines and stored state.
TEST_F (LoginTable, LoginOutcomes)
{
    // serviceFailure is the status that kept the service from judging the credentials: 404, 500,
    // 503, or 302 when the redirects go on too long. It is 0 for a 200, for a refusal by 400 or
    // 401, and where no whole answer arrived.
    struct TExpect { const char* name; juce::StringArray statuses; bool loggedIn; const char* logLine; int serviceFailure = 0; };
    // The start of the log line for "404" and "11 redirects"; the "redirect loop" row spells out a
    // longer line that begins the same way.
    const char* unreached = "FAIL Login for User author@example.org: The service could not be reached: ";
    // "logging_in" is expected just where a whole answer came back. A refused connection, a
    // time-out or a cut answer gives "no_internet" alone.
    const TExpect expected[] =
    {
        { "200", { "logging_in", "logged_in" }, true, "Logged in: User author@example.org logged in!" },
        { "200 {}", { "logging_in", "answer_unreadable" }, false,
          "FAIL Login for User author@example.org: the service's answer could not be read" },
        { "200 html", { "logging_in", "answer_unreadable" }, false, "Login Status Code = 200" },
        { "401", { "logging_in", "login_failed" }, false, "Login Status Code = 401" },
        { "400", { "logging_in", "login_failed" }, false, "Login Status Code = 400" },
        // A service that could not answer the log-in says nothing of the
        // credentials: they stay, and the author hears what went wrong.
        { "404", { "logging_in", "no_internet" }, false, unreached, 404 },
        { "500", { "logging_in", "no_internet" }, false,
          "FAIL Login for User author@example.org: The service failed to answer the log-in (status 500).", 500 },
        { "503", { "logging_in", "no_internet" }, false,
          "FAIL Login for User author@example.org: The service failed to answer the log-in (status 503).", 503 },
        { "no server", { "no_internet" }, false, "Login err status code: 0" },
        { "never answers", { "no_internet" }, false, "Login timed out after 1000 ms" },
        { "truncated", { "no_internet" }, false, "Login answer was cut short" },
        { "10 redirects", { "logging_in", "logged_in" }, true, "Logged in: User author@example.org logged in!" },
        { "11 redirects", { "logging_in", "no_internet" }, false, unreached, 302 },
        { "redirect loop", { "logging_in", "no_internet" }, false,
          "FAIL Login for User author@example.org: The service could not be reached: it sent the log-in on from address to "
          "address without end (status 302).", 302 },
    };

    const auto cases = ServiceCases();
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.name);
        // Guards the pairing by index: a row moved in one table ends the test here instead of
        // checking a case against the results of another.
        ASSERT_STREQ (expected[i].name, c.name);
        // A client of its own for the case, so that the token of a log-in that succeeded before
        // does not count for this one.
        FreshClient();
        // A user-area file from an earlier login: a failed one deletes it.
        SharedLoginFile::Write ("old@example.org", "old-password");
        PointAt (c, "POST", "/oauth/token");

        web->LogIn ({}, email, password);
        // The wait ends on a wrong outcome too, so that a mistake shows in the comparisons below
        // and not as a time-out. "logging_in" is no outcome and is left out.
        ASSERT_TRUE (WaitForAnyStatus ({ WS_LOGGED_IN, WS_LOGIN_FAILED, WS_NO_INTERNET, WS_ANSWER_UNREADABLE }));
        // The whole list is compared, in order: a "login_failed" beside the "no_internet" of the
        // 500 case would fail it.
        EXPECT_EQ (StatusesAmong (loginNames), expected[i].statuses);
        EXPECT_EQ (web->IsLoggedIn(), expected[i].loggedIn);
        EXPECT_FALSE (web->IsLoggingIn());
        EXPECT_EQ (web->GetLoginInfo().accessToken, expected[i].loggedIn ? juce::String (token) : juce::String());
        // More than one line is fine, as the log runs on from case to case: "10 redirects" expects
        // the same line as "200".
        EXPECT_GE (CountLogLines (expected[i].logLine), 1) << expected[i].logLine;
        EXPECT_EQ (web->GetLoginServiceFailure(), expected[i].serviceFailure);

        // The file was written for another account before the log-in, so the e-mail found in it
        // now tells whether the log-in replaced, removed or left it.
        const auto file = SharedLoginFile::ReadFile (SharedLoginFile::UserAreaFile(), SharedLoginFile::UserAreaKey());
        if (expected[i].loggedIn)
            EXPECT_EQ (file.email, email) << "a confirmed login is shared";
        else if (expected[i].statuses.contains ("login_failed"))
            EXPECT_FALSE (file.found) << "a refused login removes the shared file";
        else
            EXPECT_EQ (file.email, "old@example.org") << "an unreachable service or an unreadable answer changes nothing stored";

        // A login in progress or after success is not sent again.
        if (expected[i].loggedIn)
        {
            // Requests of earlier cases are still in the fake's record, so the count is compared
            // with the one taken just before the second call.
            const auto sent = fake.CountRequests ("POST", "/oauth/token");
            web->LogIn ({}, email, password);
            EXPECT_FALSE (web->IsLoggingIn());
            EXPECT_EQ (fake.CountRequests ("POST", "/oauth/token"), sent);
        }
    }
}

// Each answer to the token check at start-up.
TEST_F (LoginTable, TokenCheckOutcomes)
{
    // verified and listGoesOn agree in each row: the actions after the check run just when the
    // token counts as verified.
    struct TExpect { const char* name; juce::StringArray statuses; bool verified; const char* logLine; bool listGoesOn; };
    const char* oldServer = "Going to next action...b/c we are on an old server.";
    // Only a 401 refuses the token. A 200 confirms it whatever the body holds, so "{}" and HTML
    // pass here though they fail the log-in. 400, 404, 500, 503 and too many redirects are taken
    // for an old server: the token counts as verified and the list goes on, but
    // "logged_in_via_token_check" is not sent.
    const TExpect expected[] =
    {
        { "200", { "verifying_login", "logged_in_via_token_check" }, true, "Verified login for : User author@example.org logged in!", true },
        { "200 {}", { "verifying_login", "logged_in_via_token_check" }, true, "Check Token Status Code = 200", true },
        { "200 html", { "verifying_login", "logged_in_via_token_check" }, true, "Check Token Status Code = 200", true },
        { "401", { "verifying_login", "login_failed" }, false, "FAIL to verify Login for User author@example.org due to : ", false },
        { "400", { "verifying_login" }, true, oldServer, true },
        { "404", { "verifying_login" }, true, oldServer, true },
        { "500", { "verifying_login" }, true, oldServer, true },
        { "503", { "verifying_login" }, true, oldServer, true },
        { "no server", { "no_internet" }, false, "Token Check err status code: 0", false },
        { "never answers", { "no_internet" }, false, "Token Check timed out after 1000 ms", false },
        { "truncated", { "no_internet" }, false, "Token Check answer was cut short", false },
        { "10 redirects", { "verifying_login", "logged_in_via_token_check" }, true, "Check Token Status Code = 200", true },
        { "11 redirects", { "verifying_login" }, true, oldServer, true },
        { "redirect loop", { "verifying_login" }, true, oldServer, true },
    };

    const auto cases = ServiceCases();
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.name);
        ASSERT_STREQ (expected[i].name, c.name);
        FreshClient();
        // Without this, the /api/me requests of the cases that went on would still be counted in
        // the cases that expect none.
        fake.ClearRequests();
        PointAt (c, "POST", "/api/oauth/token/check");
        // Answers the first action after the check; whether it is asked for shows if the list went
        // on.
        fake.AnswerJson ("GET", "/api/me", 200, "{\"data\": {\"id\": 5}}");
        web->SetLoginInfo (StoredLogin (true));

        web->Start ({}, true, true);
        // True for "no server", "never answers" and "truncated", where a single status tells the
        // end. The others wait for the log line as well as the last status: with an old server
        // that status is "verifying_login", which does not tell that the answer has been dealt
        // with.
        const bool endsAtOnce = expected[i].statuses.size() == 1 && expected[i].statuses[0] == "no_internet";
        if (endsAtOnce)
            ASSERT_TRUE (WaitForAnyStatus ({ WS_NO_INTERNET }));
        else
            ASSERT_TRUE (TestSupport::PumpUntil ([&] { return CountLogLines (expected[i].logLine) >= 1
                                                              && recorder.names.contains (expected[i].statuses.strings.getLast()); }, 15000));

        if (expected[i].listGoesOn)
            EXPECT_TRUE (WaitForRequest ("GET", "/api/me")) << "the action list goes on";
        else
            EXPECT_EQ (fake.CountRequests ("GET", "/api/me"), 0);
        EXPECT_EQ (StatusesAmong (loginNames), expected[i].statuses);
        EXPECT_EQ (web->IsTokenVerified(), expected[i].verified);
        EXPECT_GE (CountLogLines (expected[i].logLine), 1) << expected[i].logLine;
        const bool refused = juce::String (c.name) == "401";
        // Only the refusal costs the token. After a lost connection the token is not verified, yet
        // it stays in the login record.
        EXPECT_EQ (web->GetLoginInfo().accessToken, refused ? juce::String() : juce::String (token));
        if (refused)
        {
            // The refusal also reaches the catalog: its cache may no longer be read, and it
            // belongs to no account.
            EXPECT_TRUE (web->catalog.IsCacheReadBlocked());
            EXPECT_TRUE (web->catalog.GetCatalogEmail().isEmpty());
        }
    }
}

// A 401 forgets the token and asks for exactly one login window, also when
// the start-up runs twice.
TEST_F (LoginTable, RefusedTokenRequestsOneLoginWindowAlsoWithTwoStarts)
{
    fake.AnswerJson ("POST", "/api/oauth/token/check", 401, "{}");
    web->SetLoginInfo (StoredLogin (true));
    {
        // Holding the client's lock over both calls makes them one step for other threads that
        // take it, so the second start meets the first still pending. The lock can be taken again
        // by the thread that holds it, and the block ends before the waiting begins, as a wait
        // under the lock would hold up those threads.
        const juce::ScopedLock sl (web->GetLock());
        web->Start ({}, true, true);
        web->Start ({}, true, true);
    }
    ASSERT_TRUE (WaitForAnyStatus ({ WS_LOGIN_FAILED }));
    // Waits until the request for the window has been taken up, so that its log line is there to
    // be counted.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! web->IsLoginWindowRequested(); }));
    EXPECT_EQ (fake.CountRequests ("POST", "/api/oauth/token/check"), 1);
    EXPECT_EQ (CountLogLines ("OmbrixWeb - login window requested"), 1);
    EXPECT_TRUE (web->GetLoginInfo().accessToken.isEmpty());
    EXPECT_FALSE (web->IsLoggedIn());

    // The same from an account request refused later on.
    FreshClient();
    // Now the check passes and the refusal comes one action later, from /api/me.
    fake.AnswerJson ("POST", "/api/oauth/token/check", 200, "{}");
    fake.AnswerJson ("GET", "/api/me", 401, "{}");
    web->SetLoginInfo (StoredLogin (true));
    web->Start ({}, true, true);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return CountLogLines ("Get User info Status Code = 401") == 1; }));
    // Two in all: one from the first half, still in the log, and one for this refusal.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return CountLogLines ("OmbrixWeb - login window requested") == 2; }));
    EXPECT_TRUE (web->GetLoginInfo().accessToken.isEmpty());
    EXPECT_EQ (fake.CountRequests ("GET", "/api/notifications"), 0) << "the list stops";
}

// The start-up order: the token check, the account, the catalog and library
// actions, then the notifications; without a token the login comes first.
TEST_F (LoginTable, StartupOrderWithAndWithoutAToken)
{
    fake.AnswerJson ("POST", "/api/oauth/token/check", 200, "{}");
    fake.AnswerJson ("POST", "/oauth/token", 200, TokenJson());
    fake.AnswerJson ("GET", "/api/me", 200, "{\"data\": {\"id\": 5, \"email\": \"author@example.org\"}}");
    fake.AnswerJson ("GET", "/api/notifications", 200, "{\"data\": []}");
    fake.AnswerJson ("GET", "/api/products", 200, "{\"data\": []}");
    fake.AnswerJson ("GET", "/api/library", 200, "{\"data\": []}");

    // Lists the requests as "METHOD path", so one comparison finds a wrong order as well as a
    // request too many.
    auto paths = [this]
    {
        juce::StringArray list;
        for (auto& r : fake.Requests())
            list.add (r.method + " " + r.path);
        return list;
    };

    web->SetLoginInfo (StoredLogin (true));
    web->Start ({}, true, true);
    ASSERT_TRUE (WaitForRequest ("GET", "/api/notifications"));
    // The four actions left after the token check make five requests: the catalog action asks for
    // /api/products and then /api/library, and getReviews asks for /api/products/ratings.
    EXPECT_EQ (paths(), juce::StringArray ({ "POST /api/oauth/token/check", "GET /api/me", "GET /api/products",
                                             "GET /api/library", "GET /api/products/ratings", "GET /api/notifications" }));
    // The arrow before the first action name keeps a longer list from being counted as a shorter
    // one: the list that starts with getUserInfo also ends in getNotifications, but not right
    // after the arrow.
    EXPECT_EQ (CountLogLines ("Actions remaining => getUserInfo,getCatalogAndUserProductAtSameTime,getReviews,getNotifications"), 1);
    EXPECT_EQ (CountLogLines ("Actions remaining => getCatalogAndUserProductAtSameTime,getReviews,getNotifications"), 1);
    EXPECT_EQ (CountLogLines ("Actions remaining => getNotifications"), 1);
    EXPECT_TRUE (web->GetActionList().isEmpty());
    EXPECT_TRUE (WaitForAnyStatus ({ WS_GOT_USER_INFO }));

    FreshClient();
    fake.ClearRequests();
    // The same start with no token stored, so the client has to log in with the stored e-mail and
    // password.
    LoginInfo noToken = StoredLogin (false);
    web->SetLoginInfo (noToken);
    web->Start ({}, true, true);
    ASSERT_TRUE (WaitForRequest ("GET", "/api/notifications"));
    // The log-in stands where the token check stood; the five requests after it are the same.
    EXPECT_EQ (paths(), juce::StringArray ({ "POST /oauth/token", "GET /api/me", "GET /api/products", "GET /api/library",
                                             "GET /api/products/ratings", "GET /api/notifications" }));
    EXPECT_TRUE (web->IsLoggedIn());
    EXPECT_EQ (web->catalog.GetCatalogEmail(), email);
}

// A login answer that is nested too deep to parse, or whose token would end
// the Authorization header and begin others, fails the login: nothing is
// stored, the log says why, and the author is told that the answer could not
// be read, not that the credentials were wrong (the stored ones stay).
TEST_F (LoginTable, HostileLoginAnswersFailTheLoginAndStoreNothing)
{
    // Byte positions count from 0, so the brackets at bytes 0 to 63 open the 64 levels allowed and
    // the one at byte 64 is the first too many. That is the position the log line names.
    const auto deep = juce::String::repeatedString ("[", 20000) + juce::String::repeatedString ("]", 20000);
    struct TCase { const char* name; juce::String body; const char* logLine; };
    // In the raw strings \r, \n and \t stay JSON escapes, so the bodies are valid JSON. The
    // control characters appear only once the answer is parsed, which is why the token has to be
    // checked after parsing.
    const TCase cases[] =
    {
        { "deep arrays", deep, "Web answer refused: nested deeper than 64 levels at byte 64" },
        { "deep objects", "{\"access_token\": \"tok\", \"x\": " + juce::String::repeatedString ("{\"a\":", 10000) + "1"
                              + juce::String::repeatedString ("}", 10000) + "}",
          "Web answer refused: nested deeper than 64 levels" },
        { "CR LF in the token", R"({"access_token": "tok\r\nX-Injected: 1", "token_type": "Bearer"})",
          "Login answer refused: the access token holds control characters" },
        { "LF in the token", R"({"access_token": "tok\nX-Injected: 1"})",
          "Login answer refused: the access token holds control characters" },
        { "tab in the token", R"({"access_token": "tok\tx"})",
          "Login answer refused: the access token holds control characters" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FreshClient();
        SharedLoginFile::Write ("old@example.org", "old-password");
        fake.AnswerJson ("POST", "/oauth/token", 200, c.body);
        // Three cases share one log line, and the two nesting lines begin alike, so only the
        // increase since this point belongs to the case.
        const auto linesBefore = CountLogLines (c.logLine);
        web->LogIn ({}, email, password);
        ASSERT_TRUE (WaitForAnyStatus ({ WS_LOGGED_IN, WS_LOGIN_FAILED, WS_NO_INTERNET, WS_ANSWER_UNREADABLE }));
        EXPECT_EQ (StatusesAmong (loginNames), juce::StringArray ({ "logging_in", "answer_unreadable" }));
        EXPECT_FALSE (web->IsLoggedIn());
        EXPECT_TRUE (web->GetLoginInfo().accessToken.isEmpty());
        EXPECT_EQ (CountLogLines (c.logLine), linesBefore + 1) << c.logLine;
        EXPECT_EQ (SharedLoginFile::ReadFile (SharedLoginFile::UserAreaFile(), SharedLoginFile::UserAreaKey()).email,
                   "old@example.org");
    }
}

// Honest numbers past what the parser holds (a 64-bit id, a time in
// nanoseconds) leave the answers usable: the log-in goes through, and the
// account's id arrives as the digits the service sent.
TEST_F (LoginTable, NineteenDigitNumbersKeepTheLogInAndTheAccount)
{
    // The body spells the token out, so it must stay equal to the fixture's token for the
    // comparison below. The time has 22 digits and is past 64 bits; user_id is 2^63 - 1, the
    // largest signed 64-bit value.
    fake.AnswerJson ("POST", "/oauth/token", 200, R"({"access_token": "tok-7f3a9c", "token_type": "Bearer",
        "expires_at_ns": 1735689600000000000123, "user_id": 9223372036854775807})");
    // The manufacturer's id is 2^64 + 1. A double would round it to 18446744073709551616, so the
    // last digit survives only if the digits are kept as text.
    fake.AnswerJson ("GET", "/api/me", 200, R"({"data": {"id": 9223372036854775807, "name": "Keys \ud83c\udfb9",
        "created_ns": 17356896000000000001, "manufacturers": [{"id": 18446744073709551617, "name": "Wide"}]}})");
    web->LogIn ({}, email, password);
    ASSERT_TRUE (WaitForAnyStatus ({ WS_LOGGED_IN, WS_LOGIN_FAILED, WS_NO_INTERNET, WS_ANSWER_UNREADABLE }));
    EXPECT_EQ (StatusesAmong (loginNames), juce::StringArray ({ "logging_in", "logged_in" }));
    EXPECT_EQ (web->GetLoginInfo().accessToken, token);
    // No Start was called: the log-in by itself goes on to ask for the account.
    ASSERT_TRUE (WaitForAnyStatus ({ WS_GOT_USER_INFO, WS_ANSWER_UNREADABLE }));
    EXPECT_FALSE (recorder.names.contains (WS_ANSWER_UNREADABLE));
    const auto info = web->GetUserInfo();
    EXPECT_EQ (info.id, "9223372036854775807");
    EXPECT_STREQ (info.name.toRawUTF8(), "Keys \xf0\x9f\x8e\xb9");
    ASSERT_EQ (info.manufacturers.size(), 1);
    EXPECT_EQ (info.manufacturers[0].id, "18446744073709551617");
}

// A login as another account than the one the catalog belongs to takes that
// account's modules out of the catalog (other kinds stay) and makes the
// catalog the new account's; a login as the catalog's own account keeps
// them.
TEST_F (LoginTable, ALoginAsAnotherAccountClearsTheCatalogsModules)
{
    fake.AnswerJson ("POST", "/oauth/token", 200, TokenJson());
    // The first round logs in over a foreign catalog, the second over the account's own; the
    // service's answer is the same in both.
    for (const auto* owner : { "someone@example.org", WebClientFixture::email })
    {
        SCOPED_TRACE (owner);
        FreshClient();
        auto& catalog = web->catalog;
        catalog.SetCatalogEmail (owner);
        catalog.ParseProductJSON (juce::JSON::parse (R"({"id": "71", "name": "Old Filter", "type": "modules"})"));
        catalog.ParseProductJSON (juce::JSON::parse (R"({"id": "72", "name": "Old Sounds", "type": "presets"})"));
        const bool sameAccount = juce::String (owner) == email;
        // The first round leaves its line in the log, so the second must be measured from here to
        // come out at 0.
        const int clearedBefore = CountLogLines ("New Login - cleared catalog of modules");

        web->LogIn ({}, email, password);
        ASSERT_TRUE (WaitForAnyStatus ({ WS_LOGGED_IN, WS_LOGIN_FAILED, WS_NO_INTERNET }));
        ASSERT_TRUE (web->IsLoggedIn());
        CatalogProduct found;
        // FindProductByID gives a negative index when there is no such product. Product 71 is a
        // module and may survive only in the round with the same account; 72 is a preset and has
        // to be found in both.
        EXPECT_EQ (catalog.FindProductByID ("71", found) >= 0, sameAccount);
        EXPECT_GE (catalog.FindProductByID ("72", found), 0);
        EXPECT_EQ (catalog.GetCatalogEmail(), email);
        EXPECT_EQ (CountLogLines ("New Login - cleared catalog of modules") - clearedBefore, sameAccount ? 0 : 1);
    }
}

// A token the service refuses takes the account's modules out of the
// catalog; its other products stay.
TEST_F (LoginTable, ARefusedTokenClearsTheCatalogsModules)
{
    fake.AnswerJson ("POST", "/api/oauth/token/check", 401, "{}");
    auto& catalog = web->catalog;
    // The catalog already belongs to the stored account, so its module can go only because of the
    // refusal and not because of a change of account.
    catalog.SetCatalogEmail (email);
    catalog.ParseProductJSON (juce::JSON::parse (R"({"id": "71", "name": "Old Filter", "type": "modules"})"));
    catalog.ParseProductJSON (juce::JSON::parse (R"({"id": "72", "name": "Old Sounds", "type": "presets"})"));
    web->SetLoginInfo (StoredLogin (true));
    web->Start ({}, true, true);
    ASSERT_TRUE (WaitForAnyStatus ({ WS_LOGIN_FAILED }));
    CatalogProduct found;
    EXPECT_LT (catalog.FindProductByID ("71", found), 0);
    EXPECT_GE (catalog.FindProductByID ("72", found), 0);
}
