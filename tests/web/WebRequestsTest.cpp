/*
 * Drives a web client against a fake service and checks what reaches the wire: the login form, the
 * header strings, the address each request goes to and the requests that must not be sent. The
 * fixture tests register an answer on `fake` where one is needed, start a call on `web`, wait for
 * a request or a status, and then look at the recorded request or the log. The waits come before
 * the checks because a call's outcome arrives later, as a status. The plain tests call address,
 * body text and computer name functions directly with tables of inputs and expected results.
 */
#include "WebClientFixture.h"
#include "web/client/ComputerName.h"
#include "web/client/MultipartBody.h"
#include "web/client/ServiceAddress.h"

using WebRequests = WebClientFixture;

namespace
{
    int CountBoundaryLines (const juce::String& body)
    {
        // A line counts only when the whole of it equals the delimiter, so a boundary glued to the
        // end of a value is not counted. The closing form, with two more dashes, fails the test
        // but lets the count go on; an ASSERT macro could not stand here, since it returns without
        // a value.
        int lines = 0;
        for (auto& line : juce::StringArray::fromLines (body))
        {
            EXPECT_FALSE (line.endsWith ("--OmbrixFormBoundary--")) << "a closing delimiter";
            if (line == "--OmbrixFormBoundary")
                ++lines;
        }
        return lines;
    }
}

// The login form as it reaches the service, byte for byte: the opening, then
// the seven fields in their order, each ended by a boundary line.
TEST_F (WebRequests, LoginBodyAndFormHeadersReachTheServiceExactly)
{
    fake.AnswerJson ("POST", "/oauth/token", 401, "{}");
    web->LogIn ({}, email, password);
    // This has to stop the test on failure, because front() below needs at least one recorded
    // request.
    ASSERT_TRUE (WaitForRequest ("POST", "/oauth/token"));

    const auto request = fake.RequestsTo ("POST", "/oauth/token").front();
    const juce::String field = "Content-Disposition: form-data; name=\"";
    // The computer name is asked for at run time, as it differs per machine, while the client id
    // is spelled out as 17 and has to agree with the fixture's.
    const juce::String expected = juce::String ("\r\n\r\n--OmbrixFormBoundary\r\n")
        + field + "username\"\r\n\r\nauthor@example.org\r\n--OmbrixFormBoundary\r\n"
        + field + "password\"\r\n\r\ns3cret-Pass\r\n--OmbrixFormBoundary\r\n"
        + field + "machine_name\"\r\n\r\n" + GetCleanComputerName() + "\r\n--OmbrixFormBoundary\r\n"
        + field + "grant_type\"\r\n\r\npassword\r\n--OmbrixFormBoundary\r\n"
        + field + "client_secret\"\r\n\r\n" + clientSecret + "\r\n--OmbrixFormBoundary\r\n"
        + field + "client_id\"\r\n\r\n17\r\n--OmbrixFormBoundary\r\n"
        + field + "scope\"\r\n\r\n*\r\n--OmbrixFormBoundary\r\n";
    EXPECT_EQ (request.BodyText(), expected);
    // One boundary line from the opening plus one after each of the seven fields makes 8.
    EXPECT_EQ (CountBoundaryLines (request.BodyText()), 8);

    // The dummy credential: base-64 of "17:<secret>".
    const auto basic = juce::Base64::toBase64 (juce::String (clientId) + ":" + clientSecret);
    EXPECT_EQ (request.Header ("Authorization"), "Basic " + basic);
    EXPECT_EQ (request.Header ("Accept"), "application/json");
    // The header gives the boundary without the two leading dashes that each delimiter line in the
    // body carries.
    EXPECT_EQ (request.Header ("Content-Type"), "multipart/form-data; boundary=\"OmbrixFormBoundary\"");
    EXPECT_EQ (request.Header ("Cache-Control"), "no-cache");
    ASSERT_TRUE (WaitForAnyStatus ({ WS_LOGIN_FAILED }));
}

TEST_F (WebRequests, HeaderSetsAndMultipartFields)
{
    // The token is stored first because the JSON and GET headers carry it as Bearer, while the
    // form headers keep the Basic credential even with a token present. Whole strings are
    // compared, so header order and the final line break count too.
    web->SetLoginInfo (StoredLogin (true));
    const auto basic = WebConfiguration::BasicCredential (clientId, clientSecret);
    EXPECT_EQ (basic, juce::Base64::toBase64 (juce::String (clientId) + ":" + clientSecret));
    EXPECT_EQ (web->FormHeaders(), "Accept: application/json\r\n"
                                   "Content-Type: multipart/form-data; boundary=\"OmbrixFormBoundary\"\r\n"
                                   "Authorization: Basic " + basic + "\r\n"
                                   "Cache-Control: no-cache\r\n");
    EXPECT_EQ (web->JsonHeaders(), "Authorization: Bearer " + juce::String (token) + "\r\n"
                                   "Content-Type: application/json\r\n"
                                   "Accept: application/json\r\n");
    EXPECT_EQ (web->GetHeaders(), "Accept: application/json\r\n"
                                  "Authorization: Bearer " + juce::String (token) + "\r\n");

    auto body = MultipartBody::Opening (web->GetBoundary());
    for (auto name : { "a", "b", "c" })
        body << web->AddMultipartField (name, "value");
    // The opening gives one line and the three fields one each, hence 4. As the body ends on a
    // boundary line, a further field can be appended directly.
    EXPECT_EQ (CountBoundaryLines (body), 4);
    EXPECT_TRUE (body.endsWith ("value\r\n--OmbrixFormBoundary\r\n"));
}

// A typed value that could close its part or name the boundary never reaches
// the service, and the log names the field, not the value.
TEST_F (WebRequests, LoginValuesThatCouldForgeFieldsAreRefused)
{
    // The cases cover a line break followed by a part header, the boundary text with no line
    // break, and a lone line feed. The field is the name used in the form, so a bad email is
    // reported as "username".
    struct TCase { const char* email; const char* password; const char* field; };
    const TCase cases[] =
    {
        { "author@example.org", "pass\r\nContent-Disposition: form-data; name=\"scope\"", "password" },
        { "author@example.org", "abc--OmbrixFormBoundary", "password" },
        { "a@b.org\nx", "goodpassword", "username" },
    };
    for (auto& c : cases)
    {
        FreshClient();
        // Two cases name "password", so the line is counted as a difference and not as a total.
        const auto before = CountLogLines ("the field \"" + juce::String (c.field) + "\"");
        web->LogIn ({}, c.email, c.password);
        ASSERT_TRUE (WaitForAnyStatus ({ WS_LOGIN_FAILED })) << c.field;
        EXPECT_EQ (CountLogLines ("the field \"" + juce::String (c.field) + "\"") - before, 1);
        EXPECT_FALSE (log.Text().contains (c.password));
        // A refused login must also clear the busy state, not just report the failure.
        EXPECT_FALSE (web->IsLoggingIn());
    }
    EXPECT_EQ (fake.CountRequests ("POST", "/oauth/token"), 0);
}

// The test-server flag moves every request built afterwards to the staging
// address.
TEST_F (WebRequests, TestServerFlagMovesLaterRequestsToStaging)
{
    // The token check is answered at both addresses because it runs before the switch.
    // Notifications get no answer here, since the test looks only at that request's arrival and
    // query.
    fake.AnswerJson ("POST", "/api/oauth/token/check", 200, "{}");
    fake.AnswerJson ("POST", "/staging/api/oauth/token/check", 200, "{}");
    fake.AnswerJson ("GET", "/staging/api/me", 200, "{\"data\": {\"id\": 3}}");
    fake.AnswerJson ("GET", "/staging/api/products", 200, "{\"data\": []}");
    fake.AnswerJson ("GET", "/staging/api/library", 200, "{\"data\": []}");
    web->SetLoginInfo (StoredLogin (true));
    web->VerifyAccessToken();
    ASSERT_TRUE (WaitForRequest ("POST", "/api/oauth/token/check"));
    // Start relies on this status having arrived, and waiting for it keeps the check itself on the
    // first address.
    ASSERT_TRUE (WaitForAnyStatus ({ WS_LOGGED_IN_VIA_TOKEN_CHECK }));

    web->SetUseTestServer (true);
    EXPECT_EQ (web->GetBaseURL(), fake.GetBaseURL() + "/staging");
    web->Start ({}, true, true); // verified already: the list begins at once
    ASSERT_TRUE (WaitForRequest ("GET", "/staging/api/me"));
    ASSERT_TRUE (WaitForRequest ("GET", "/staging/api/notifications"));
    EXPECT_EQ (fake.CountRequests ("GET", "/api/me"), 0);
    // The fake service keeps the query apart from the path, without the question mark.
    EXPECT_EQ (fake.RequestsTo ("GET", "/staging/api/notifications").front().query, "has_read=false");
    EXPECT_EQ (fake.RequestsTo ("GET", "/staging/api/me").front().Header ("Authorization"), "Bearer " + juce::String (token));
}

TEST (ServiceAddressChecks, HttpsOrLoopbackOnlyAndPagesOnTheConfiguredSite)
{
    // Plain http passes for loopback hosts alone. "127.0.0.1.evil.com" begins like a loopback
    // address, so comparing prefixes would wrongly accept it.
    struct TCase { const char* address; bool maySend; };
    const TCase sends[] =
    {
        { "https://api.example.com/oauth/token", true },
        { "http://127.0.0.1:8080/api/me", true },
        { "http://localhost/api/me", true },
        { "http://[::1]:99/x", true },
        { "http://api.example.com/oauth/token", false },
        { "http://127.0.0.1.evil.com/x", false },
        { "ftp://api.example.com/x", false },
        { "api.example.com/x", false },
        { "", false },
    };
    for (auto& c : sends)
        EXPECT_EQ (ServiceAddress::MaySendTo (c.address), c.maySend) << c.address;

    // Scheme and whole host have to match a base. Both evil.org addresses start with a configured
    // base, yet in the second the part before "@" is user information and the host is evil.org.
    // The last check refuses an https page when the one listed base is http.
    const juce::StringArray bases { "https://api.example.com", "https://staging.example.com" };
    EXPECT_TRUE (ServiceAddress::IsOnServiceSite ("https://api.example.com/register", bases));
    EXPECT_TRUE (ServiceAddress::IsOnServiceSite ("https://staging.example.com/my/library", bases));
    EXPECT_FALSE (ServiceAddress::IsOnServiceSite ("http://api.example.com/register", bases));
    EXPECT_FALSE (ServiceAddress::IsOnServiceSite ("https://api.example.com.evil.org/register", bases));
    EXPECT_FALSE (ServiceAddress::IsOnServiceSite ("https://api.example.com@evil.org/register", bases));
    EXPECT_FALSE (ServiceAddress::IsOnServiceSite ("https://api.example.com/x", { "http://api.example.com" }));

    // A rooted target replaces the path and drops the query, a relative one replaces the last
    // segment (/a/b with c gives /a/c), and a full address is taken as it is.
    EXPECT_EQ (ServiceAddress::ResolveLocation ("http://127.0.0.1:5/a/b?x=1", "/c"), "http://127.0.0.1:5/c");
    EXPECT_EQ (ServiceAddress::ResolveLocation ("http://127.0.0.1:5/a/b", "c"), "http://127.0.0.1:5/a/c");
    EXPECT_EQ (ServiceAddress::ResolveLocation ("https://h/a", "https://k/z"), "https://k/z");
}

// A plain-http base address or redirect target off loopback gets no request.
TEST_F (WebRequests, PlainHttpOffLoopbackIsNeverContacted)
{
    // The .invalid ending is reserved and does not resolve. The status is the one for no
    // connection, so the log line is what shows that the address was refused.
    web->SetBaseURLs ("http://api.example.invalid", "http://api.example.invalid");
    web->LogIn ({}, email, password);
    ASSERT_TRUE (WaitForAnyStatus ({ WS_NO_INTERNET }));
    EXPECT_EQ (CountLogLines ("Login refused: the address http://api.example.invalid is not https"), 1);

    // The second half needs a client that talks to the fake service again, or it would not receive
    // the redirect.
    FreshClient();
    fake.Redirect ("POST", "/oauth/token", "http://api.example.invalid/steal");
    web->LogIn ({}, email, password);
    ASSERT_TRUE (WaitForAnyStatus ({ WS_NO_INTERNET }));
    // The line names the redirect's scheme and host but leaves out its path.
    EXPECT_EQ (CountLogLines ("Login refused: the redirect to http://api.example.invalid is not https"), 1);
}

// An answer's body reads as text only when it is UTF-8: other bytes read as
// no text, which every reader takes as an answer that is not JSON.
TEST (WebAnswerText, OnlyUtf8BodiesReadAsText)
{
    // The size is the byte count without the terminator and must follow any change to the text: in
    // the first row, 10 bytes up to the opening quote of the value, 5 for the value and 2 to close
    // make 17.
    struct Case { const char* bytes; size_t size; const char* text; };
    const Case cases[] = {
        { "{\"data\": \"caf\xc3\xa9\"}", 17, "{\"data\": \"caf\xc3\xa9\"}" },
        { "", 0, "" },
        { "{\"data\": \"\xc3\"}", 13, "" },           // a lead byte without its follower
        { "{\"data\": \"\xff\xfe\"}", 14, "" },       // bytes that never start a character
        { "{\"data\": \"\xe2\x82\"}", 14, "" },       // a character cut at the end
    };
    for (const auto& c : cases)
    {
        WebAnswer answer;
        answer.body = juce::MemoryBlock (c.bytes, c.size);
        EXPECT_EQ (answer.BodyText(), juce::String::fromUTF8 (c.text)) << c.size;
    }
}

// The computer name sent as "machine_name": one character in parentheses at
// the end is cut from a name longer than 4 characters, then it is trimmed.
TEST (ComputerNameCleaning, ATrailingOneCharacterSuffixGoes)
{
    // "PC(1)" has 5 characters and loses its suffix, while "A(1)" has 4 and stays whole. Cutting
    // "STUDIO (2)" leaves a blank at the end, which is why trimming comes last.
    struct Row { const char* host; const char* sent; };
    for (const auto& row : { Row { "STUDIO (2)", "STUDIO" }, Row { "PC(1)", "PC" }, Row { "AB(1)", "AB" }, Row { "A(1)", "A(1)" },
                             Row { "STUDIO (12)", "STUDIO (12)" }, Row { "  desk  ", "desk" }, Row { "(1)", "(1)" } })
        EXPECT_EQ (CleanComputerName (row.host), row.sent) << row.host;
}
