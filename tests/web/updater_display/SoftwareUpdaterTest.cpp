/*
 * Drives SoftwareUpdater through its replaceable hooks: findRelease hands out the record in
 * catalog, clock returns now, and openAddress collects addresses instead of opening them. A test
 * sets these members, calls CheckForUpdate, AskToUpdate or GetDownloadAddress, and looks at the
 * log, the dialog or the opened list. The question needs the message loop, so a test pumps it
 * before it looks for the dialog or answers it. Two tests build further updaters on the same
 * findRelease hook, which therefore see the same catalog record.
 */
#include "host/GuiTestKit.h"
#include "support/LogCapture.h"
#include "web/OmbrixWeb.h"
#include "web/SoftwareUpdater.h"

// The update check against a catalog record the test gives, with a clock of
// its own, the real question dialog over a window, and real settings files.
namespace SoftwareUpdaterTests
{
    class SoftwareUpdaterTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            updater = std::make_unique<SoftwareUpdater> (&window, "1.9.4");
            // The hook reads the members when it is called, so a test changes the next check by
            // setting catalog or listed. False stands for a product without a record and leaves
            // release untouched.
            updater->findRelease = [this] (const juce::String& id, SoftwareUpdater::TRelease& release)
            {
                askedFor = id;
                if (! listed)
                    return false;
                release = catalog;
                return true;
            };
            updater->clock = [this] { return now; };
            updater->openAddress = [this] (const juce::String& address) { opened.add (address); };
        }
        void TearDown() override
        {
            // The updater holds a pointer to the window, so it goes first; the short pump then
            // handles messages still queued while the window exists.
            updater.reset();
            TestSupport::PumpUntil ([] { return false; }, 30);
        }

        bool QuestionShowing() { return updater->GetQuestionDialog().IsShowing(); }

        // Answers the question as its buttons do, with the toggle as given.
        void Answer (int result, bool doNotAskAgain)
        {
            auto& dialog = updater->GetQuestionDialog();
            // Set without notification, before the click, so the state is in place when the button
            // ends the question.
            dialog.toggleBox.setToggleState (doNotAskAgain, juce::dontSendNotification);
            for (auto* b : dialog.buttons)
                if (b->getButtonText() == (result == SafeMsgDialog::resultYes ? "Yes" : "No"))
                    GuiTestKit::Click (*b, b->getLocalBounds().getCentre());
            TestSupport::PumpUntil ([this] { return ! QuestionShowing(); }, 5000);
        }

        // Day (0) lies far after time 0, the value of an updater that never asked, so a first
        // question is always due. One day is 86400000 ms: Day (7) is 604800000 ms after Day (0).
        static juce::Time Day (double days) { return juce::Time ((juce::int64) (1.7e12 + days * 86400000.0)); }

        GuiTestKit::TestWindow window { 640, 400 };
        std::unique_ptr<SoftwareUpdater> updater;
        SoftwareUpdater::TRelease catalog { "1.10.0", {} };
        bool listed = true;
        juce::String askedFor;
        juce::Time now = Day (0);
        juce::StringArray opened;
    };
}

using namespace SoftwareUpdaterTests;

//==============================================================================
TEST_F (SoftwareUpdaterTest, VersionsCompareByTheirThreeNumbers)
{
    // A null logged marks a release that has not exactly three numbers. "3.0" gives false although
    // 3 is greater than 1, and no verdict is logged.
    struct { const char* release; bool update; const char* logged; } cases[] = {
        { "1.10.0", true, "An update to Ombrix Modular is available!" },   // 9 < 10 although "9" > "1" as text
        { "1.9.4", false, "Ombrix Modular is up to date." },
        { "1.9.3", false, "Ombrix Modular is up to date." },
        { "2.0.0beta", true, "An update to Ombrix Modular is available!" },
        { "1.9.4x", false, "Ombrix Modular is up to date." },
        { "1.9.5rc", true, "An update to Ombrix Modular is available!" },   // read up to its first non-digit
        { "1. 10.0", true, "An update to Ombrix Modular is available!" },   // leading blanks are skipped
        { "3.0", false, nullptr },
        { "3.0.0.1", false, nullptr },
    };
    for (auto& c : cases)
    {
        // A new capture for each case, so that the verdict of an earlier one can't be found in its
        // text.
        LogCapture log;
        catalog.releaseBuild = c.release;
        EXPECT_EQ (updater->CheckForUpdate(), c.update) << c.release;
        EXPECT_TRUE (log.Text().contains ("Check for update:  current version = 1.9.4 Server version = " + juce::String (c.release)));
        if (c.logged != nullptr)
            EXPECT_TRUE (log.Text().contains (c.logged)) << c.release;
        else
            EXPECT_FALSE (log.Text().contains ("Ombrix Modular")) << "no second line for " << c.release;
    }
    EXPECT_EQ (askedFor, "159");

    LogCapture log;
    // Two ways to have no release: a record with an empty build, then no record at all.
    catalog.releaseBuild = {};
    EXPECT_FALSE (updater->CheckForUpdate());
    listed = false;
    EXPECT_FALSE (updater->CheckForUpdate());
    EXPECT_FALSE (log.Text().contains ("Check for update")) << "nothing is logged without a release";
}

// Asked on day 0, the question is not put on day 6 but is on day 7; "No"
// with the toggle ends the questions, without it they come back.
TEST_F (SoftwareUpdaterTest, TheQuestionComesAtMostOnceInSixDaysUntilTheAuthorSaysNever)
{
    updater->AskToUpdate();
    ASSERT_TRUE (TestSupport::PumpUntil ([this] { return QuestionShowing(); }, 5000));
    // The time is noted when the question appears, not when it is answered.
    EXPECT_EQ (updater->GetLastAskTime(), Day (0));
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "update-question.png", GuiTestKit::Snapshot (window));
    Answer (SafeMsgDialog::resultNo, false);
    EXPECT_TRUE (updater->GetAllowAsk());
    EXPECT_TRUE (opened.isEmpty());

    now = Day (6);
    updater->AskToUpdate();
    // The condition is never true, so this runs the loop for the full 50 ms and gives a wrongly
    // queued question time to show.
    TestSupport::PumpUntil ([] { return false; }, 50);
    EXPECT_FALSE (QuestionShowing()) << "six days are not more than six";

    // Counted from day 0, since a call that did not ask must leave the last time alone. Had day 6
    // been noted, only one day would have passed and no question would come.
    now = Day (7);
    updater->AskToUpdate();
    ASSERT_TRUE (TestSupport::PumpUntil ([this] { return QuestionShowing(); }, 5000));
    Answer (SafeMsgDialog::resultNo, true);
    EXPECT_FALSE (updater->GetAllowAsk());

    // 23 days after the last question the pause is long over, so only the toggle can keep it away.
    now = Day (30);
    updater->AskToUpdate();
    TestSupport::PumpUntil ([] { return false; }, 50);
    EXPECT_FALSE (QuestionShowing());

    // No update: no question, whatever the time.
    SoftwareUpdater fresh (&window, "1.10.0");
    // This updater has never asked and may still ask, so the equal versions alone keep it quiet.
    fresh.findRelease = updater->findRelease;
    fresh.AskToUpdate();
    TestSupport::PumpUntil ([] { return false; }, 50);
    EXPECT_FALSE (fresh.GetQuestionDialog().IsShowing());
}

// "Yes" opens the download page: the catalog's address only when the site
// check accepts it, else the configured page + slug + "/download".
TEST_F (SoftwareUpdaterTest, YesOpensTheDownloadPageByTheSiteRule)
{
    const auto fallback = updater->productPageBase + updater->productSlug + "/download";
    // The check would accept the empty address of the first row, and the configured page is opened
    // all the same.
    struct { const char* download; bool accepted; juce::String opened; } cases[] = {
        { "", true, fallback },
        { "https://api.ombrix.com/download/trellane", true, "https://api.ombrix.com/download/trellane" },
        { "http://evil.example/x.exe", false, fallback },
        { "file:///etc/passwd", false, fallback },
    };
    for (auto& c : cases)
    {
        catalog.downloadURL = c.download;
        // Holds a reference to c, so it is valid for this pass only; the next pass replaces it and
        // the line after the loop removes it.
        updater->isSiteAddress = [&c] (const juce::String&) { return c.accepted; };
        opened.clear();
        // Seven days on in each pass, as the question of the pass before would otherwise block
        // this one.
        now = now + juce::RelativeTime::days (7);
        updater->AskToUpdate();
        ASSERT_TRUE (TestSupport::PumpUntil ([this] { return QuestionShowing(); }, 5000));
        Answer (SafeMsgDialog::resultYes, false);
        // Compares the whole list, so a second opened page would fail as well.
        EXPECT_EQ (opened, juce::StringArray (c.opened)) << c.download;
    }

    // Without a site check nothing from the service is opened as it is.
    updater->isSiteAddress = nullptr;
    catalog.downloadURL = "https://api.ombrix.com/download/trellane";
    EXPECT_EQ (updater->GetDownloadAddress(), fallback);
}

// The two keys in a real settings file; a file without them lets the first
// check ask at once.
TEST_F (SoftwareUpdaterTest, SettingsKeepTheLastQuestionAndTheAuthorsNever)
{
    const auto file = TestSupport::GetTestRoot().getChildFile ("updater").getChildFile ("designer.settings");
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;

    now = Day (3);
    updater->AskToUpdate();
    ASSERT_TRUE (TestSupport::PumpUntil ([this] { return QuestionShowing(); }, 5000));
    Answer (SafeMsgDialog::resultNo, true);
    {
        juce::PropertiesFile settings (file, options);
        updater->SaveSettings (settings);
        settings.saveIfNeeded();
        const auto text = settings.getValue ("lastUpdateAsk");
        // The form is ISO 8601 without dividers: the digits of the date run together, then a T and
        // the time.
        EXPECT_FALSE (text.containsAnyOf ("-:")) << text;
        EXPECT_TRUE (text.containsChar ('T')) << text;
    }
    {
        juce::PropertiesFile settings (file, options);
        // The default given is true, so false can only come from a stored key. This second
        // PropertiesFile reads from disk what the first one saved.
        EXPECT_FALSE (settings.getBoolValue ("bAllowAskDialog", true));
        SoftwareUpdater next (&window, "1.9.4");
        next.LoadSettings (settings);
        EXPECT_FALSE (next.GetAllowAsk());
        EXPECT_EQ (next.GetLastAskTime(), Day (3));
    }
    {
        juce::PropertiesFile empty (file.getSiblingFile ("none.settings"), options);
        SoftwareUpdater first (&window, "1.9.4");
        first.LoadSettings (empty);
        EXPECT_TRUE (first.GetAllowAsk());
        EXPECT_EQ (first.GetLastAskTime().toMilliseconds(), 0);
        // Text that is no time reads as time 0, the same as a missing key, so the next check may
        // ask at once.
        empty.setValue ("lastUpdateAsk", "not a time");
        first.LoadSettings (empty);
        EXPECT_EQ (first.GetLastAskTime().toMilliseconds(), 0);
    }
}

// The default check is the web client's: an https page of the service's own
// site is opened as the catalog gives it, anything else falls back.
TEST_F (SoftwareUpdaterTest, TheWebClientsSiteCheckDecidesWhichAddressOpens)
{
    // The client must exist before the addresses are checked, because the default site check goes
    // through it.
    OmbrixWeb::AddRef();
    auto* web = OmbrixWeb::GetInstance();
    web->SetBaseURLs ("https://api.ombrix.com", "https://staging-api.ombrix.com");
    // openAddress is not replaced on this one, so the test only asks for the address and never
    // answers a question.
    SoftwareUpdater plain (&window, "1.9.4");
    plain.findRelease = updater->findRelease;
    const auto fallback = plain.productPageBase + plain.productSlug + "/download";
    // The second row differs from an accepted address in its scheme. The third begins with the
    // service's host name as text but belongs to another host, so comparing beginnings would not
    // be enough.
    const std::pair<const char*, juce::String> cases[] = {
        { "https://api.ombrix.com/downloads/trellane-2.10.0", "https://api.ombrix.com/downloads/trellane-2.10.0" },
        { "http://api.ombrix.com/downloads/trellane", fallback },
        { "https://api.ombrix.com.evil.example/x", fallback },
        { "javascript:alert(1)", fallback },
    };
    for (auto& c : cases)
    {
        // No CheckForUpdate comes before: GetDownloadAddress fetches the record through
        // findRelease itself and so sees each new address.
        catalog.downloadURL = c.first;
        EXPECT_EQ (plain.GetDownloadAddress(), c.second) << c.first;
    }
    // Pairs with AddRef. The checks in between are EXPECT ones, which do not leave the test early,
    // so a failed row still gets here.
    OmbrixWeb::Release();
}
