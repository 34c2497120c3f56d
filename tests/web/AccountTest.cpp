/*
 * Checks how the service's account and notification answers become the client's records, first by
 * handing texts to the parsers, then by sending requests from a whole client to a fake service. In
 * the fixture tests the fake is given its answers before the client asks, and the test then waits
 * for a status or a log line before it looks at the record, the statuses and the requests that
 * arrived. Statuses and log lines pile up within a test, so a repeated step clears the recorder or
 * compares with a count taken earlier.
 */
#include "WebClientFixture.h"

using Account = WebClientFixture;

namespace
{
    // Ids come both as the number 4 and as the text "9", and the number 3 stands among the roles;
    // the tests expect both manufacturers and both roles to be kept. The setting is off here,
    // which the notification setting test relies on.
    const char* const accountJson = R"({"data": {"id": 17, "name": "Ann", "email": "author@example.org",
        "username": "ann", "allow_notifications": false, "roles": ["author", 3],
        "manufacturers": [{"id": 4, "name": "Zorvik", "slug": "zorvik", "website": "https://z.example"},
                          {"id": "9", "name": "Other"}]}})";
}

TEST (AccountAnswers, ParsedFromTheDataObject)
{
    struct TCase { const char* name; const char* json; const char* id; bool allow; int roles; int makers; };
    const TCase cases[] =
    {
        { "id only", R"({"data": {"id": 17, "allow_notifications": true}})", "17", true, 0, 0 },
        { "full", accountJson, "17", false, 2, 2 },
        { "wrong types", R"({"data": {"id": {"x": 1}, "roles": "author", "manufacturers": {"id": 1}}})", "", false, 0, 0 },
        { "not an object", R"({"data": [1, 2]})", "", false, 0, 0 },
    };
    for (auto& c : cases)
    {
        const auto info = WebAccount::ParseUserInfo (WebAccount::ParseJson (c.json));
        // The flag is set in all four cases, even where data is an array and no field can be read:
        // what was unusable shows as an empty id and zero counts.
        EXPECT_TRUE (info.bLoggedIn) << c.name;
        EXPECT_EQ (info.id, c.id) << c.name;
        EXPECT_EQ (info.bAllowNotifications, c.allow) << c.name;
        EXPECT_EQ (info.roles.size(), c.roles) << c.name;
        EXPECT_EQ (info.manufacturers.size(), c.makers) << c.name;
        // Only the full case carries a name; the other three must leave it empty.
        EXPECT_TRUE (info.name.isEmpty() || juce::String (c.name) == "full");
    }
    EXPECT_FALSE (WebUserInfo().bLoggedIn);
}

TEST_F (Account, AccountArrivesAndManufacturersAreFoundByExactName)
{
    fake.AnswerJson ("GET", "/api/me", 200, accountJson);
    web->SetLoginInfo (StoredLogin (true));
    ManufacturerInfo found;
    EXPECT_FALSE (web->FindManufacturer ("Zorvik", found)) << "no account yet";

    web->RequestUserInfo ({});
    ASSERT_TRUE (WaitForAnyStatus ({ WS_GOT_USER_INFO }));
    EXPECT_TRUE (recorder.names.contains (WS_REFRESHING_FROM_SERVER));
    const auto info = web->GetUserInfo();
    EXPECT_TRUE (info.bLoggedIn);
    EXPECT_EQ (info.id, "17");
    ASSERT_EQ (info.manufacturers.size(), 2);
    EXPECT_EQ (info.manufacturers[1].id, "9");

    // A miss leaves the caller's struct as it was. "zorvik" is a miss although it is the slug,
    // since the name differs in the case of its first letter.
    found.name = "unchanged";
    EXPECT_FALSE (web->FindManufacturer ("zorvik", found));
    EXPECT_EQ (found.name, "unchanged");
    ASSERT_TRUE (web->FindManufacturer ("Zorvik", found));
    EXPECT_EQ (found.website, "https://z.example");

    // The log keeps the answer's size and ids, none of the person's data.
    EXPECT_EQ (CountLogLines ("Get User Info answer: " + juce::String ((int) strlen (accountJson)) + " bytes"), 1);
    EXPECT_EQ (CountLogLines ("Get User Info account id 17, 2 roles, 2 manufacturers"), 1);
    // Two of the texts carry quotation marks, as in the raw answer, so that a log line with those
    // letters inside some other word does not count.
    for (auto personal : { "author@example.org", "\"Ann\"", "ann\"" , "Zorvik" })
        EXPECT_EQ (CountLogLines (personal), 0) << personal;
}

// An answer that is not an account leaves the record as it was, and the
// author is told that the service's answer could not be read.
TEST_F (Account, NonAccountAnswersChangeNothing)
{
    // A good account comes first, so that the bad answers below have a record they could spoil.
    web->SetLoginInfo (StoredLogin (true));
    fake.AnswerJson ("GET", "/api/me", 200, accountJson);
    web->RequestUserInfo ({});
    ASSERT_TRUE (WaitForAnyStatus ({ WS_GOT_USER_INFO }));

    // Each text that cannot be read says why in the log.
    struct TCase { const char* body; const char* reason; };
    // Bytes are counted from 0: the third body is 17 bytes long, so its end is met at byte 17, and
    // in the last one the backslash of the escape is byte 32. A null reason marks valid JSON that
    // holds no account object.
    const TCase cases[] = {
        { "<html>gateway</html>", "Web answer refused: not JSON at byte 0" },
        { "{\"data\": 5}", nullptr },
        { "{\"data\": {\"id\": 1", "Web answer refused: not JSON at byte 17: the text ends" },
        { "[]", nullptr },
        { "{\"data\": {\"name\": \"\\ud83c\"}}", "Web answer refused: not JSON at byte 19: an escaped first surrogate half" },
        { "{\"data\": {\"id\": 18, \"name\": \"Ann\\u0000Admin\"}}",
          "Web answer refused: an escaped NUL character (\\u0000) at byte 32, which no text of the program can hold" },
    };
    for (const auto& c : cases)
    {
        const auto* body = c.body;
        fake.Answer ("GET", "/api/me", FakeWebService::TAnswer { 200, {}, body });
        // The log still holds the lines of earlier cases, so the counts are taken before the
        // request and the test waits for a rise, not for a fixed number.
        const auto before = CountLogLines ("Get User Info answer holds no account");
        const auto reasonsBefore = c.reason != nullptr ? CountLogLines (c.reason) : 0;
        // A status left from the case before would end the wait below at once.
        recorder.names.clear();
        web->RequestUserInfo ({});
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return CountLogLines ("Get User Info answer holds no account") > before; })) << body;
        ASSERT_TRUE (WaitForAnyStatus ({ WS_ANSWER_UNREADABLE })) << body;
        if (c.reason != nullptr)
            EXPECT_EQ (CountLogLines (c.reason), reasonsBefore + 1) << body;
        // The last body has the id 18 ahead of its bad text; a record still at 17 shows that
        // nothing is taken from an answer refused partway.
        EXPECT_EQ (web->GetUserInfo().id, "17") << body;
        EXPECT_EQ (web->GetUserInfo().manufacturers.size(), 2) << body;
    }
}

TEST_F (Account, NotificationSettingIsSentOnceAndNotWhileTheAccountIsPending)
{
    web->SetLoginInfo (StoredLogin (true));
    FakeWebService::TAnswer slow = FakeWebService::Json (200, accountJson);
    // Holds the answer back so that the setting can be changed while the request is still open.
    slow.delayMs = 400;
    fake.Answer ("GET", "/api/me", slow);
    fake.AnswerJson ("POST", "/api/me/settings", 200, R"({"data": {"id": 17, "allow_notifications": true}})");

    web->RequestUserInfo ({});
    ASSERT_TRUE (WaitForRequest ("GET", "/api/me"));
    web->SetShowNotifications (true); // the account request is still out
    EXPECT_EQ (CountLogLines ("Update Show Notifications to -> 1"), 1);
    ASSERT_TRUE (WaitForAnyStatus ({ WS_GOT_USER_INFO }));
    // A change asked for while the account is pending is dropped, not kept for later: it was
    // logged, yet no request follows once the account is there.
    EXPECT_EQ (fake.CountRequests ("POST", "/api/me/settings"), 0);

    // The answer to the setting request is announced with the same status as the account, so the
    // earlier one must go before the next wait.
    recorder.names.clear();
    web->SetShowNotifications (false); // already held: nothing at all
    EXPECT_EQ (CountLogLines ("Update Show Notifications to -> 0"), 0);
    web->SetShowNotifications (true);
    ASSERT_TRUE (WaitForRequest ("POST", "/api/me/settings"));
    ASSERT_TRUE (WaitForAnyStatus ({ WS_GOT_USER_INFO }));
    const auto sent = fake.RequestsTo ("POST", "/api/me/settings");
    ASSERT_EQ (sent.size(), 1u);
    // The setting is sent as notifications but comes back as allow_notifications.
    EXPECT_EQ (sent[0].BodyText(), "{\"notifications\": true}");
    EXPECT_EQ (sent[0].Header ("Content-Type"), "application/json");
    EXPECT_TRUE (web->GetUserInfo().bAllowNotifications) << "the service's answer sets it";
}

TEST (NotificationAnswers, UnreadUsableElementsAreKept)
{
    juce::Array<WebNotification> list;
    const juce::String home = "https://home.example";
    // The second element is dropped as read, the third for want of an id.
    EXPECT_TRUE (WebAccount::ParseNotifications (WebAccount::ParseJson (R"({"data": [
        {"id": 1, "title": "New", "image_id": 8, "link": "https://l"},
        {"id": 2, "title": "Seen", "has_read": true, "image_id": 8, "link": "https://l"},
        {"title": "No id", "image_id": 8, "link": "https://l"}]})"), home, list));
    ASSERT_EQ (list.size(), 1);
    EXPECT_EQ (list[0].id, "1");
    EXPECT_EQ (list[0].text, "New");

    // This answer replaces what the first one left in the list: of five elements one stays, with
    // "0" for its image and the home address for its link.
    EXPECT_TRUE (WebAccount::ParseNotifications (WebAccount::ParseJson (R"({"data": [
        {"id": 3}, {"id": 4, "link": ""}, {"id": 5, "image_id": ""}, "text", 7]})"), home, list));
    ASSERT_EQ (list.size(), 1);
    EXPECT_EQ (list[0].imageId, "0");
    EXPECT_EQ (list[0].link, home);

    // The return value tells missing data from empty data: false leaves the list alone, while an
    // empty array is a real answer and clears it.
    EXPECT_FALSE (WebAccount::ParseNotifications (WebAccount::ParseJson ("<html/>"), home, list));
    EXPECT_FALSE (WebAccount::ParseNotifications (WebAccount::ParseJson ("{\"items\": []}"), home, list));
    EXPECT_EQ (list.size(), 1) << "an answer without data keeps the list";
    EXPECT_TRUE (WebAccount::ParseNotifications (WebAccount::ParseJson ("{\"data\": []}"), home, list));
    EXPECT_TRUE (list.isEmpty());
}

TEST_F (Account, NotificationsArriveAndOnlyTheLastMarkOfAPassIsSent)
{
    web->SetLoginInfo (StoredLogin (true));
    fake.AnswerJson ("GET", "/api/notifications", 200, R"({"data": [
        {"id": "n1", "title": "One", "image_id": 1, "link": "https://a"},
        {"id": "n2", "title": "Two", "image_id": 2, "link": "https://b"},
        {"id": "n3", "title": "Three", "has_read": true, "image_id": 3, "link": "https://c"}]})");
    // The wildcard answers a mark for whatever id, so a request that should not go out would be
    // served and counted.
    fake.AnswerJson ("POST", "/api/notifications/*", 200, "{}");

    web->RequestNotifications();
    ASSERT_TRUE (WaitForAnyStatus ({ WS_NOTIFICATIONS_RECEIVED }));
    EXPECT_EQ (fake.RequestsTo ("GET", "/api/notifications").front().query, "has_read=false");
    // The third is dropped as read, though the request already asked for unread ones.
    ASSERT_EQ (web->GetNotifications().size(), 2);

    web->MarkNotificationRead ("unknown");
    {
        // Holding the client's lock keeps the worker from taking up n1 before n2 is marked;
        // without it, two requests could go out.
        const juce::ScopedLock sl (web->GetLock());
        web->MarkNotificationRead ("n1");
        web->MarkNotificationRead ("n2");
    }
    // Both marks take their entries off the list without waiting for the service, though only n2
    // is sent.
    EXPECT_TRUE (web->GetNotifications().isEmpty());
    ASSERT_TRUE (WaitForRequest ("POST", "/api/notifications/n2/read"));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return CountLogLines ("RequestSeen Notification API Result Code = 200") == 1; }));
    EXPECT_EQ (fake.CountRequests ("POST", "/api/notifications/n1/read"), 0);
    EXPECT_EQ (fake.CountRequests ("POST", "/api/notifications/unknown/read"), 0);

    // An answer with no notification empties the list and announces nothing.
    fake.AnswerJson ("GET", "/api/notifications", 200, R"({"data": []})");
    web->RequestNotifications();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return CountLogLines ("Get Notifications API Result Code = 200") == 2; }));
    SettleWorker();
    // The recorder was not cleared, so the single announcement counted here is the one from the
    // first request.
    int announced = 0;
    for (const auto& name : recorder.names)
        announced += name == WS_NOTIFICATIONS_RECEIVED ? 1 : 0;
    EXPECT_EQ (announced, 1);
}

// Marking an id the list does not hold tells the service nothing.
TEST_F (Account, MarkingAnUnknownNotificationSendsNothing)
{
    web->SetLoginInfo (StoredLogin (true));
    fake.AnswerJson ("GET", "/api/notifications", 200, R"({"data": [{"id": "n1", "title": "One", "image_id": 1, "link": "https://a"}]})");
    fake.AnswerJson ("POST", "/api/notifications/*", 200, "{}");
    web->RequestNotifications();
    ASSERT_TRUE (WaitForAnyStatus ({ WS_NOTIFICATIONS_RECEIVED }));

    web->MarkNotificationRead ("unknown");
    // A request that must not happen cannot be waited for, so the worker is let finish before the
    // zero counts are read.
    SettleWorker();
    EXPECT_EQ (web->GetNotifications().size(), 1);
    EXPECT_EQ (fake.CountRequests ("POST", "/api/notifications/unknown/read"), 0);
    EXPECT_EQ (CountLogLines ("Seen Notification API => "), 0);
}
