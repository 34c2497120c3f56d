#include "DesignerProcess.h"
#include "support/FakeWebService.h"
#include "web/client/SharedLoginFile.h"

using namespace DesignerTest;

// A designer with a stored login, started against a service that logs it in
// and then answers the account with JSON nested a million levels deep, or
// with brackets nested 60,000 levels behind a double quote inside single
// quotes (either of which the parser's recursion cannot survive on the web
// thread's stack): the designer stays up, says so in one log line, and quits
// normally.
TEST (HostileServiceStart, DeepAccountAnswerIsRefusedAndTheDesignerStaysUp)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X display";

    juce::ScopedJuceInitialiser_GUI framework;
    XConnection x;
    ASSERT_NE (x.display, nullptr);

    const int levels = 1000000;
    struct THostile { const char* name; juce::String answer; juce::String refusal; juce::String shown; };
    const THostile hostile[] =
    {
        { "deep", juce::String::repeatedString ("{\"data\":[", levels) + juce::String::repeatedString ("]}", levels),
          "Web answer refused: nested deeper than 64 levels", "{\"data\":[{\"data\":[" },
        { "single quotes", "['\"'," + juce::String::repeatedString ("[", 60000) + juce::String::repeatedString ("]", 60000) + ",'\"']",
          "Web answer refused: not JSON at byte 1: a string in single quotes", "[[[[[[[[" },
    };
    for (const auto& form : hostile)
    {
        SCOPED_TRACE (form.name);
        FakeWebService fake;
        fake.AnswerJson ("POST", "/oauth/token", 200, R"({"access_token": "tok-hostile-start", "token_type": "Bearer"})");
        fake.AnswerJson ("POST", "/api/oauth/token/check", 200, "{}");
        fake.AnswerJson ("GET", "/api/*", 200, form.answer);

        const auto home = TestSupport::GetTestRoot().getChildFile ("hostile-service-start");
        home.deleteRecursively();
        ASSERT_TRUE (ProductFolderOf (home).createDirectory());
        ASSERT_TRUE (home.getChildFile ("tmp").createDirectory());
        TestSupport::RunInHome (home, [] { SharedLoginFile::Write ("author@example.org", "hostile-password"); });

        DesignerProcess designer (home);
        designer.standardError = home.getChildFile ("stderr.txt");
        ::setenv ("TRELLANE_WEB_PRODUCTION_URL", fake.GetBaseURL().toRawUTF8(), 1);
        const bool started = designer.Start();
        ::unsetenv ("TRELLANE_WEB_PRODUCTION_URL");
        ASSERT_TRUE (started);

        const auto log = ProductFolderOf (home).getChildFile ("Trellane.log");
        const auto& refusal = form.refusal;
        Window mainWindow = 0;
        ASSERT_TRUE (TestSupport::PumpUntil ([&]
        {
            if (designer.HasExited())
                return true;
            mainWindow = 0;
            for (auto w : x.MappedWindowsOf (designer.pid))
                if (x.NameOf (w).endsWith ("2.9.2"))
                    mainWindow = w;
            return mainWindow != 0 && log.loadFileAsString().contains ("Get User Info answer holds no account");
        }, 120000)) << "the designer neither refused the account nor ended\n" << log.loadFileAsString();
        ASSERT_FALSE (designer.exited) << "the designer ended, status " << designer.status << "\n"
                                       << designer.standardError.loadFileAsString();
        EXPECT_GE (fake.CountRequests ("GET", "/api/me"), 1);

        // Still answering: it quits on request as it always does.
        ::kill (designer.pid, SIGTERM);
        ASSERT_TRUE (designer.WaitForExit (60000)) << "the designer did not quit";
        EXPECT_TRUE (WIFEXITED (designer.status) && WEXITSTATUS (designer.status) == 0) << "status " << designer.status;

        const auto lines = juce::StringArray::fromLines (log.loadFileAsString());
        int refusals = 0;
        for (auto& line : lines)
            refusals += line.contains (refusal) ? 1 : 0;
        EXPECT_EQ (refusals, 1) << log.loadFileAsString();
        EXPECT_FALSE (log.loadFileAsString().contains (form.shown)) << "the answer itself is not logged";

        // The run's rendered background pictures went with it.
        EXPECT_TRUE (log.loadFileAsString().contains ("UpdateBackgroundSkin: created temp"));
        const auto temporary = home.getChildFile ("tmp/OmbrixTrellane");
        EXPECT_EQ (temporary.getNumberOfChildFiles (juce::File::findFiles, "*.png"), 0);
    }
}
