// The designer's status strip in its real window: the web client's steps
// against a fake service appear at the bottom of the main interface, in
// front of the panes, and the strip goes once the steps have ended.

#include "app/shell/CMainWindow.h"
#include "web/OmbrixWeb.h"
#include "support/FakeWebService.h"
#include "support/TestSupport.h"
#include "app/shell_window/ShellWindowFixture.h"
#include <gtest/gtest.h>

using namespace ShellWindowFixture;

TEST (WebStatusStripWindow, TheDesignersStripShowsTheWebClientsStepsAtTheBottom)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;
    FakeWebService fake;
    // The account takes a while, so the strip can be looked at.
    fake.AnswerJson ("POST", "/api/oauth/token/check", 200, "{}");
    FakeWebService::TAnswer slowAccount = FakeWebService::Json (200, R"({"data": {"id": 17, "username": "ann"}})");
    slowAccount.delayMs = 3000;
    fake.Answer ("GET", "/api/me", slowAccount);
    fake.AnswerJson ("GET", "/api/products", 200, R"({"timestamp": "2026-12-19 08:00:00", "data": [
        {"id": 42, "name": "Listed", "type": "modules", "package_name": "com.l", "class_name": "L"}]})");
    fake.AnswerJson ("GET", "/api/library", 200, R"({"timestamp": "2026-12-19 08:00:00", "data": []})");
    fake.AnswerJson ("GET", "/api/notifications", 200, R"({"data": []})");

    CMainWindow window ("Ombrix Trellane", "", {});
    auto& controller = window.GetMainInterface();
    auto* strip = controller.GetWebStatusWindow();
    ASSERT_NE (strip, nullptr);
    TestSupport::PumpUntil ([] { return false; }, 300);

    auto* web = OmbrixWeb::GetInstance();
    web->SetBaseURLs (fake.GetBaseURL(), fake.GetBaseURL());
    LoginInfo login;
    login.email = "author@example.org";
    login.accessToken = "tok-strip";
    web->SetLoginInfo (login);
    web->Start (juce::WeakReference<juce::Component> (&controller), true, true);

    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return strip->GetStatusText() == "Syncing With Server.."; }, 15000));
    ASSERT_EQ (strip->getParentComponent(), &controller);
    EXPECT_EQ (controller.getChildren().getLast(), strip) << "in front of the panes";
    EXPECT_EQ (strip->getBounds(), juce::Rectangle<int> (0, controller.getHeight() - 16, controller.getWidth(), 16));

    // Two dots later, the strip as a person sees it.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return strip->GetDotCount() >= 2; }, 5000));
    const auto shot = window.createComponentSnapshot (window.getLocalBounds());
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "designer-web-status-strip.png", shot);
    const auto origin = controller.getLocalPoint (&window, juce::Point<int>());
    const auto stripTop = -origin.y + strip->getY();
    const auto stripLeft = -origin.x;
    EXPECT_EQ (shot.getPixelAt (stripLeft + controller.getWidth() - 3, stripTop + 8), juce::Colour (0xff141414));
    int yellow = 0;
    for (int x = stripLeft; x < stripLeft + 120; ++x)
        for (int y = stripTop; y < stripTop + 16; ++y)
            yellow += shot.getPixelAt (x, y).getRed() > 200 && shot.getPixelAt (x, y).getBlue() < 80 ? 1 : 0;
    EXPECT_GT (yellow, 20) << "the text in yellow";

    // The steps run on; once the listings are in, the strip goes.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return fake.CountRequests ("GET", "/api/notifications") > 0; }, 20000));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return strip->getParentComponent() == nullptr; }, 20000))
        << strip->GetStatusText();
}

// A test client has its strip too, over its own main interface.
TEST (WebStatusStripWindow, ATestClientsStripShowsOverItsMainInterface)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;
    CMainWindow window ("Ombrix Trellane", "NON_DEBUG_CLIENT9", { "NON_DEBUG_CLIENT9" });
    auto& controller = window.GetMainInterface();
    auto* strip = controller.GetWebStatusWindow();
    ASSERT_NE (strip, nullptr);
    EXPECT_EQ (strip->getParentComponent(), nullptr) << "not on screen before a name asks for it";

    OmbrixWeb::GetInstance()->sendActionMessage ("saved_preset");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return strip->getParentComponent() == &controller; }, 5000));
    EXPECT_EQ (strip->GetStatusText(), "Saved");
    EXPECT_EQ (strip->getBottom(), controller.getHeight());
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return strip->getParentComponent() == nullptr; }, 5000))
        << "\"Saved\" shows for a second";
}
