// The controller's ties to the web client: the module services it installs
// for Java modules, and the account's manufacturers it answers with.

#include "app/shell/ShellTestSupport.h"
#include "app/shell/RecordingRoadHost.h"
#include "runtime/rack/JavaModuleServices.h"
#include "support/FakeWebService.h"
#include "web/OmbrixWeb.h"

// The inner blocks end each controller's life before the next checks, so what is read after a
// closing brace is the state its destructor left behind.
TEST (WebAccountWiring, ServicesAreInstalledInBothRolesAndRemovedAtExit)
{
    {
        CMainInterface designer (CMainInterface::ProcessRole::designer);
        EXPECT_TRUE (JavaModuleServices::Get().IsWebClientAlive());
        EXPECT_FALSE (JavaModuleServices::Get().IsTestClient());
    }
    // Besides the flag going back to false, a count of 0 shows that the controller gave up its
    // hold on the web client.
    EXPECT_FALSE (JavaModuleServices::Get().IsWebClientAlive()) << "the default again";
    EXPECT_EQ (OmbrixWeb::GetRefCount(), 0);
    {
        CMainInterface client (CMainInterface::ProcessRole::nonDebugClient);
        EXPECT_TRUE (JavaModuleServices::Get().IsTestClient());
        EXPECT_TRUE (JavaModuleServices::Get().IsWebClientAlive());
    }
    EXPECT_FALSE (JavaModuleServices::Get().IsTestClient());
}

TEST (WebAccountWiring, ManufacturersComeFromTheAccount)
{
    // Declared before the controller, so it is destroyed after it, and the address set below stays
    // served for as long as the client lives.
    FakeWebService fake;
    fake.AnswerJson ("GET", "/api/me", 200, R"({"data": {"id": 17, "manufacturers": [
        {"id": 4, "name": "Zorvik", "slug": "zorvik", "website": "https://z.example"}, {"id": 9, "name": "Other"}]}})");

    CMainInterface client (CMainInterface::ProcessRole::nonDebugClient);
    auto* web = OmbrixWeb::GetInstance();
    web->SetBaseURLs (fake.GetBaseURL(), fake.GetBaseURL());
    LoginInfo login;
    login.email = "author@example.org";
    login.accessToken = "tok-wiring";
    web->SetLoginInfo (login);

    // A stored email and token supply no manufacturers by themselves; the list stays empty until
    // the account has been answered.
    juce::Array<ManufacturerInfo> list;
    client.GetManufacturers (list);
    EXPECT_TRUE (list.isEmpty());

    // The call returns before the answer is in, so the test waits for the login flag, at most 15
    // seconds. The size is then asserted before the list is indexed.
    web->RequestUserInfo ({});
    ASSERT_TRUE (TestSupport::PumpUntil ([web] { return web->GetUserInfo().bLoggedIn; }, 15000));
    client.GetManufacturers (list);
    ASSERT_EQ (list.size(), 2);
    EXPECT_EQ (list[0].name, "Zorvik");
    EXPECT_EQ (list[0].website, "https://z.example");
    EXPECT_EQ (list[1].id, "9");

    // A profiling run hands them to its client, a child each.
    RecordingRoadHost host;
    // The road is given the recording host and not the controller above, yet its message must
    // carry the account's two manufacturers.
    CTestModeRoad designer (host, nullptr);
    designer.Flags().profileRequested = true;
    const auto makers = designer.BuildAllSettingsMessage().getChildWithName ("manufacturers");
    ASSERT_EQ (makers.getNumChildren(), 2);
    const auto first = makers.getChild (0);
    EXPECT_EQ (first.getType().toString(), "manufacturer0");
    EXPECT_EQ (makers.getChild (1).getType().toString(), "manufacturer1");
    EXPECT_EQ (first["id"].toString(), "4");
    EXPECT_EQ (first["companyName"].toString(), "Zorvik");
    EXPECT_EQ (first["slug"].toString(), "zorvik");
    EXPECT_EQ (first["companyWebsite"].toString(), "https://z.example");
}

// The test client's "Logging in..." state follows the web client's login.
TEST (WebAccountWiring, LoggingInLastsUntilTheAnswer)
{
    FakeWebService fake;
    auto slow = FakeWebService::Json (401, "{}");
    // The delay keeps the answer out long enough for the check right after LogIn to see the login
    // in progress. The 401 shows that a refusal ends that state too.
    slow.delayMs = 300;
    fake.Answer ("POST", "/oauth/token", slow);

    CMainInterface client (CMainInterface::ProcessRole::nonDebugClient);
    auto* web = OmbrixWeb::GetInstance();
    web->SetBaseURLs (fake.GetBaseURL(), fake.GetBaseURL());
    EXPECT_FALSE (client.IsLoggingIn());
    web->LogIn ({}, "author@example.org", "typed-password");
    EXPECT_TRUE (client.IsLoggingIn());
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! client.IsLoggingIn(); }, 15000));
    EXPECT_EQ (fake.CountRequests ("POST", "/oauth/token"), 1);
}

