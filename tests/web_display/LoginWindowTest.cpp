#include "web/LoginWindow.h"
#include "web/client/BrowserSeam.h"
#include "../web/WebClientFixture.h"

// The login window in a real window on the display, talking to a web client
// that talks to the fake service.
class LoginWindowTest : public WebClientFixture
{
public:
    void SetUp() override
    {
        WebClientFixture::SetUp();
        BrowserSeam::SetOpener ([this] (const juce::String& address) { opened.add (address); });
        mainWindow = std::make_unique<juce::DocumentWindow> ("Trellane", juce::Colours::darkgrey, 0, true);
        mainWindow->setUsingNativeTitleBar (true);
        mainWindow->setContentOwned (new juce::Component(), false);
        mainWindow->setBounds (100, 100, 900, 700);
        mainWindow->setVisible (true);
        mainWindow->toFront (true);
        ASSERT_TRUE (TestSupport::PumpUntil ([this] { return mainWindow->isShowing(); }));
        // The display's input focus comes to the window before any dialog:
        // its arrival moves the framework's focus to the window.
        const auto windowId = juce::String ((juce::pointer_sized_uint) mainWindow->getWindowHandle());
        ASSERT_TRUE (TestSupport::RunXdotool ({ "windowfocus", "--sync", windowId }));
        ASSERT_TRUE (TestSupport::PumpUntil ([this] { return mainWindow->getPeer()->isFocused()
                                                             && juce::Component::getCurrentlyFocusedComponent() != nullptr; }));
    }

    void TearDown() override
    {
        // The client's dialogs sit in the window: they go first.
        DropClient();
        mainWindow.reset();
        BrowserSeam::SetOpener ({});
        WebClientFixture::TearDown();
    }

    LoginWindow& Window() { return *web->GetLoginWindow(); }

    void ShowOverMain()
    {
        web->ShowLoginWindow ({}, true);
        ASSERT_NE (web->GetLoginWindow(), nullptr);
        ASSERT_TRUE (Window().IsShowing());
        ASSERT_TRUE (TestSupport::PumpUntil ([this] { return Window().isShowing(); }));
        Flush();
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        EXPECT_TRUE (focused == &Window().GetEmailEditor() || focused == &Window().GetPasswordEditor())
            << "the user can type at once";
    }

    // Real keys through xdotool, as a user types at the window.
    // Replaces the editor's text by typing, as the keyboard would.
    void Type (juce::TextEditor& editor, const juce::String& text)
    {
        editor.grabKeyboardFocus();
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return editor.hasKeyboardFocus (false) && mainWindow->getPeer()->isFocused(); }));
        // The display's late word that the window has the focus moves the
        // framework's focus to the window: the typing is repeated, with the
        // focus taken again, until the text arrived.
        bool arrived = false;
        for (int attempt = 0; attempt < 3 && ! arrived; ++attempt)
        {
            editor.grabKeyboardFocus();
            ASSERT_TRUE (TestSupport::PumpUntil ([&] { return editor.hasKeyboardFocus (false); }));
            editor.selectAll();
            ASSERT_TRUE (TestSupport::RunXdotool ({ "key", "--clearmodifiers", "BackSpace" }));
            if (text.isNotEmpty())
                ASSERT_TRUE (TestSupport::RunXdotool ({ "type", "--delay", "1", text }));
            arrived = TestSupport::PumpUntil ([&] { return editor.getText() == text; }, 3000);
        }
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        ASSERT_TRUE (arrived) << "typed \"" << text << "\", got \"" << editor.getText() << "\" focus "
                              << (focused ? focused->getName() : juce::String ("none")) << " enabled " << editor.isEnabled()
                              << " pw " << Window().GetPasswordEditor().getText();
        Flush();
    }

    void PressKey (const char* key)
    {
        ASSERT_TRUE (TestSupport::RunXdotool ({ "key", "--clearmodifiers", key }));
        Flush();
    }

    // Runs every message posted so far (the editors announce changes by
    // posted messages).
    static void Flush()
    {
        auto done = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([done] { *done = true; });
        TestSupport::PumpUntil ([done] { return *done; });
    }

    std::unique_ptr<juce::DocumentWindow> mainWindow;
    juce::StringArray opened;
};

TEST_F (LoginWindowTest, LoginIsEnabledByAPlausibleAddressAndFiveCharacters)
{
    struct TCase { const char* email; const char* password; bool enabled; };
    const TCase cases[] =
    {
        { "a@b.c", "12345", true },
        { "a@b.c", "1234", false },
        { "a@b.c.", "123456789", false },
        { "@b.c", "12345", false },
        { "a@.c", "12345", false },
        { "a@bc", "12345", false },
        { "ab.c", "12345", false },
        { "first.last@mail.example.org", "secret", true },
    };
    ShowOverMain();
    for (auto& c : cases)
    {
        Type (Window().GetEmailEditor(), c.email);
        Type (Window().GetPasswordEditor(), c.password);
        EXPECT_EQ (Window().GetLoginButton().isEnabled(), c.enabled) << c.email << " / " << c.password;
        EXPECT_EQ (LoginWindow::IsPlausibleEmail (c.email), c.enabled || juce::String (c.password).length() < 5) << c.email;
    }

    // Return with Login disabled sends nothing.
    Type (Window().GetPasswordEditor(), "1234");
    ASSERT_FALSE (Window().GetLoginButton().isEnabled());
    PressKey ("Return");
    EXPECT_TRUE (Window().GetEmailEditor().isEnabled());
    EXPECT_FALSE (web->IsLoggingIn());
    EXPECT_TRUE (Window().IsShowing());
}

// Typed into the window, the address reaches the service lower-cased and
// trimmed, the password unchanged; after "logged_in" the window closes and
// the password is gone from it.
TEST_F (LoginWindowTest, TypedCredentialsReachTheServiceAndSuccessClosesTheWindow)
{
    fake.AnswerJson ("POST", "/oauth/token", 200, "{\"access_token\": \"" + juce::String (token) + "\"}");
    fake.AnswerJson ("GET", "/api/me", 200, "{\"data\": {\"id\": 17}}");
    ShowOverMain();
    Type (Window().GetEmailEditor(), "  Author@Example.ORG ");
    Type (Window().GetPasswordEditor(), password);
    EXPECT_TRUE (Window().GetForgotPasswordLink().getURL().toString (true).endsWith ("?email=" + juce::URL::addEscapeChars ("  Author@Example.ORG ", true)))
        << "the reset link carries the text as typed";

    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "web-login-window.png",
                                  mainWindow->createComponentSnapshot (mainWindow->getLocalBounds()));

    PressKey ("Return");
    ASSERT_TRUE (WaitForAnyStatus ({ WS_LOGGING_IN, WS_LOGGED_IN }));
    ASSERT_TRUE (WaitForAnyStatus ({ WS_LOGGED_IN }));
    ASSERT_TRUE (TestSupport::PumpUntil ([this] { return ! Window().IsShowing(); }));

    const auto sent = fake.RequestsTo ("POST", "/oauth/token");
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_TRUE (sent[0].BodyText().contains ("name=\"username\"\r\n\r\nauthor@example.org\r\n"));
    EXPECT_TRUE (sent[0].BodyText().contains ("name=\"password\"\r\n\r\n" + juce::String (password) + "\r\n"));
    EXPECT_TRUE (Window().GetPasswordEditor().isEmpty());
    EXPECT_TRUE (Window().GetLoginButton().isEnabled() || Window().GetPasswordEditor().isEmpty());
    EXPECT_EQ (web->GetLoginInfo().email, email);

    // Logged in, the window is not shown again unless forced; forced, it
    // logs the user out of the web client first.
    ASSERT_TRUE (web->IsLoggedIn());
    web->ShowLoginWindow ({}, false);
    EXPECT_FALSE (Window().IsShowing());
    EXPECT_TRUE (web->IsLoggedIn());
    web->ShowLoginWindow ({}, true);
    EXPECT_TRUE (Window().IsShowing());
    EXPECT_FALSE (web->IsLoggedIn());
    PressKey ("Escape");
    TestSupport::PumpUntil ([this] { return ! Window().IsShowing(); });
}

// "login_failed", "no_internet" and an answer that cannot be read open their
// message dialogs over the still open login window, with the texts the user
// reads: only a refusal asks to check the e-mail and password.
TEST_F (LoginWindowTest, FailuresAreExplainedInMessageDialogs)
{
    struct TCase { const char* name; std::function<void()> script; const char* dialogId; const char* title; const char* text; };
    const TCase cases[] =
    {
        { "refused", [this] { fake.AnswerJson ("POST", "/oauth/token", 401, "{}"); }, "login-failed", "Login Failed",
          "There was a problem logging in.  Please double check your email and password and try again." },
        { "unreachable", [this] { FakeWebService::TAnswer a; a.noAnswer = true; fake.Answer ("POST", "/oauth/token", a); },
          "no-internet", "Internet Issue",
          "There was a problem logging in.  Please make sure you have an internet connection and that there aren't any firewalls blocking the software and try again." },
        { "unreadable", [this] { fake.Answer ("POST", "/oauth/token", FakeWebService::TAnswer { 200, {}, "<html>portal</html>" }); },
          "answer-unreadable", "Login Failed",
          "The service answered the log-in with something that could not be read. Your e-mail and password were not refused; please try again later." },
        { "service down", [this] { fake.Answer ("POST", "/oauth/token", FakeWebService::TAnswer { 503, {}, "<html>down</html>" }); },
          "service-failed", "Login Failed",
          "The service failed to answer the log-in (status 503). Your e-mail and password were not refused; please try again later." },
        { "redirect loop", [this] { fake.Redirect ("POST", "/oauth/token", "/a"); fake.Redirect ("GET", "/a", "/b"); fake.Redirect ("GET", "/b", "/a"); },
          "service-failed", "Login Failed",
          "The service could not be reached: it sent the log-in on from address to address without end (status 302). "
          "Your e-mail and password were not refused; please try again later." },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FreshClient();
        SharedLoginFile::Write ("old@example.org", "old-password");
        c.script();
        ShowOverMain();
        Type (Window().GetEmailEditor(), email);
        Type (Window().GetPasswordEditor(), password);
        Window().GetLoginButton().triggerClick();
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return Window().GetMessageDialog().IsShowing(); }, 15000));
        auto* box = Window().GetMessageDialog().GetWindow();
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->dialogId, c.dialogId);
        EXPECT_EQ (box->title, c.title);
        EXPECT_GE (CountLogLines ("MsgDlg: " + juce::String (c.title) + ". Body => " + c.text), 1);
        EXPECT_TRUE (Window().IsShowing()) << "the login window stays for another try";
        const auto stored = SharedLoginFile::ReadFile (SharedLoginFile::UserAreaFile(), SharedLoginFile::UserAreaKey());
        EXPECT_EQ (stored.found, juce::String (c.dialogId) != "login-failed") << "only a refusal deletes the shared login";
        EXPECT_TRUE (Window().GetLoginButton().isEnabled());
        // Both boxes are open again for a correction.
        EXPECT_TRUE (Window().GetEmailEditor().isEnabled());
        EXPECT_TRUE (Window().GetPasswordEditor().isEnabled());
        // The window's own grey between its rows.
        EXPECT_EQ (Window().createComponentSnapshot ({ 0, 0, 400, 350 }).getPixelAt (200, 207).getARGB(), 0xff282828u);
        TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), juce::String ("web-login-") + c.dialogId + ".png",
                                      mainWindow->createComponentSnapshot (mainWindow->getLocalBounds()));
        box->Close();
    }
}

// Return on a failure's message dismisses it and sends nothing: the author
// is back in the password box, where the next Return logs in again.
TEST_F (LoginWindowTest, ReturnDismissesAFailureAndOnlyTheNextReturnLogsInAgain)
{
    struct TCase { const char* name; FakeWebService::TAnswer answer; const char* dialogId; };
    const TCase cases[] =
    {
        { "refused", FakeWebService::TAnswer { 401, {}, "{}" }, "login-failed" },
        { "service down", FakeWebService::TAnswer { 503, {}, "<html>down</html>" }, "service-failed" },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FreshClient();
        fake.Answer ("POST", "/oauth/token", c.answer);
        const int before = fake.CountRequests ("POST", "/oauth/token");
        ShowOverMain();
        Type (Window().GetEmailEditor(), email);
        Type (Window().GetPasswordEditor(), password);
        PressKey ("Return");
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return Window().GetMessageDialog().IsShowing(); }, 15000));
        ASSERT_EQ (Window().GetMessageDialog().GetWindow()->dialogId, c.dialogId);
        ASSERT_EQ (fake.CountRequests ("POST", "/oauth/token"), before + 1);

        // The whole key stroke, press and release, reaches the program.
        PressKey ("Return");
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! Window().GetMessageDialog().IsShowing(); }, 5000))
            << "Return did not dismiss the message";
        ASSERT_TRUE (TestSupport::PumpUntil ([] { return ! juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::returnKey); }));
        Flush();
        EXPECT_FALSE (web->IsLoggingIn()) << "dismissing the message sent the log-in again";
        EXPECT_TRUE (Window().GetPasswordEditor().isEnabled());
        EXPECT_TRUE (Window().IsShowing());
        EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), &Window().GetPasswordEditor())
            << "the author is back in the form";
        TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), juce::String ("web-login-dismissed-") + c.dialogId + ".png",
                                      mainWindow->createComponentSnapshot (mainWindow->getLocalBounds()));
        SettleWorker();
        EXPECT_EQ (fake.CountRequests ("POST", "/oauth/token"), before + 1);

        // With the message gone and the focus in the form, Return logs in.
        PressKey ("Return");
        EXPECT_TRUE (WaitForRequest ("POST", "/oauth/token", before + 2));
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return Window().GetMessageDialog().IsShowing(); }, 15000));
        Window().GetMessageDialog().GetWindow()->Close();
        Window().GetDialog()->Close();
    }
}

// A port on loopback where nothing listens: a connection to it is refused.
static int ClosedLoopbackPort()
{
    juce::StreamingSocket socket;
    if (! socket.createListener (0, "127.0.0.1"))
        return 0;
    const int port = socket.getBoundPort();
    socket.close();
    return port;
}

// A service that takes the login and never answers, and one where the
// connection is refused: the window says at once that it is logging in, and
// the "Internet Issue" message follows within the login's own limit (a
// refusal at once), long before the client's general limit.
TEST_F (LoginWindowTest, AnUnreachableServiceIsShownAsTryingAndThenExplainedPromptly)
{
    struct TCase { const char* name; bool refused; };
    for (const TCase c : { TCase { "silent", false }, TCase { "refused", true } })
    {
        SCOPED_TRACE (c.name);
        FreshClient();
        TWebLimits limits;
        limits.timeLimitMs = 120000;
        limits.loginTimeLimitMs = c.refused ? 120000 : 2000;
        web->SetLimits (limits);
        if (c.refused)
        {
            const int port = ClosedLoopbackPort();
            ASSERT_GT (port, 0);
            web->SetBaseURLs ("http://127.0.0.1:" + juce::String (port), fake.GetBaseURL() + "/staging");
        }
        else
        {
            FakeWebService::TAnswer never;
            never.noAnswer = true;
            fake.Answer ("POST", "/oauth/token", never);
        }

        ShowOverMain();
        Type (Window().GetEmailEditor(), email);
        Type (Window().GetPasswordEditor(), password);
        PressKey ("Return");
        if (! c.refused)
        {
            // The service holds the answer back: what the window shows now is
            // what the author sees while waiting.
            ASSERT_TRUE (fake.WaitForRequests ("POST", "/oauth/token", 1));
            Flush();
            EXPECT_EQ (Window().GetStatusLabel().getText(), "Logging in...");
            EXPECT_TRUE (Window().GetStatusLabel().isShowing());
            EXPECT_FALSE (Window().GetLoginButton().isEnabled());
            TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "web-login-trying.png",
                                          mainWindow->createComponentSnapshot (mainWindow->getLocalBounds()));
        }

        // Well inside the general limit, however loaded the machine.
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return Window().GetMessageDialog().IsShowing(); }, 60000));
        auto* box = Window().GetMessageDialog().GetWindow();
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->dialogId, "no-internet");
        EXPECT_TRUE (Window().GetStatusLabel().getText().isEmpty()) << "the log-in has ended";
        EXPECT_TRUE (Window().GetLoginButton().isEnabled());
        if (c.refused)
            TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "web-login-refused.png",
                                          mainWindow->createComponentSnapshot (mainWindow->getLocalBounds()));
        box->Close();
        Window().GetDialog()->Close();
    }
}

// Escape closes the dialog, stops the window listening and empties the
// password; the two links open their pages through the browser seam.
TEST_F (LoginWindowTest, EscapeClosesAndLinksOpenTheirPages)
{
    ShowOverMain();
    Window().GetCreateAccountButton().triggerClick();
    Type (Window().GetEmailEditor(), "me@x.org");
    Window().GetForgotPasswordLink().triggerClick();
    TestSupport::PumpUntil ([this] { return opened.size() == 2; });
    juce::StringArray expected;
    expected.add (fake.GetBaseURL() + "/register");
    expected.add (fake.GetBaseURL() + "/password/reset?email=me%40x.org");
    EXPECT_EQ (opened, expected);

    Type (Window().GetPasswordEditor(), "typed-secret");
    Window().GetPasswordEditor().grabKeyboardFocus();
    PressKey ("Escape");
    ASSERT_TRUE (TestSupport::PumpUntil ([this] { return ! Window().IsShowing(); }));
    EXPECT_TRUE (Window().GetPasswordEditor().isEmpty());

    // No longer listening: a status name changes nothing in the window.
    Window().GetLoginButton().setEnabled (false);
    web->sendActionMessage (WS_LOGIN_FAILED);
    TestSupport::PumpUntil ([] { return false; }, 100);
    EXPECT_FALSE (Window().GetMessageDialog().IsShowing());

    // Shown again: the account's e-mail in the box, the password empty.
    web->SetLoginInfo (StoredLogin (false));
    ShowOverMain();
    EXPECT_EQ (Window().GetEmailEditor().getText(), email);
    EXPECT_TRUE (Window().GetPasswordEditor().isEmpty());
    EXPECT_TRUE (Window().GetLoginButton().isEnabled() == false);
}

// On a desktop without a browser the links, clicked with the pointer, say
// so in a message over the login window instead of doing nothing.
TEST_F (LoginWindowTest, WithoutABrowserTheLinksSaySoOverTheWindow)
{
    // The search path holds only the pointer's tool while the test runs, no
    // opener, and comes back after.
    struct TNoOpenerOnPath
    {
        juce::String path = juce::SystemStats::getEnvironmentVariable ("PATH", {});
        juce::File folder = juce::File::createTempFile ("no-opener");
        TNoOpenerOnPath()
        {
            folder.createDirectory();
            for (const auto& entry : juce::StringArray::fromTokens (path, ":", {}))
                if (juce::File::isAbsolutePath (entry) && juce::File (entry).getChildFile ("xdotool").existsAsFile())
                {
                    juce::File (entry).getChildFile ("xdotool").createSymbolicLink (folder.getChildFile ("xdotool"), true);
                    break;
                }
            ::setenv ("PATH", folder.getFullPathName().toRawUTF8(), 1);
        }
        ~TNoOpenerOnPath() { ::setenv ("PATH", path.toRawUTF8(), 1); folder.deleteRecursively(); }
    } noOpener;
    BrowserSeam::SetOpener ({});
    ShowOverMain();
    const juce::Component* links[] = { &Window().GetCreateAccountButton(), &Window().GetForgotPasswordLink() };
    const char* pages[] = { "/register", "/password/reset" };
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (pages[i]);
        const auto at = links[i]->getScreenBounds().getCentre();
        ASSERT_TRUE (TestSupport::RunXdotool ({ "mousemove", juce::String (at.x), juce::String (at.y), "click", "1" }));
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return Window().GetMessageDialog().IsShowing(); }, 10000));
        auto* box = Window().GetMessageDialog().GetWindow();
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->dialogId, "no-browser");
        EXPECT_GE (CountLogLines ("No web browser could be started to open " + fake.GetBaseURL() + pages[i]), 1);
        EXPECT_TRUE (Window().IsShowing());
        if (i == 1)
            TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "web-login-no-browser.png",
                                          mainWindow->createComponentSnapshot (mainWindow->getLocalBounds()));
        box->Close();
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! Window().GetMessageDialog().IsShowing(); }));
    }
    EXPECT_TRUE (opened.isEmpty());
}

// Without a live owner the window opens over the main window; with no window
// open at all it is refused.
TEST_F (LoginWindowTest, ShownOverTheMainWindowWithoutAnOwner)
{
    ShowOverMain();
    EXPECT_EQ (Window().GetDialog()->getTopLevelComponent(), mainWindow.get());
    Window().GetDialog()->Close();

    mainWindow.reset();
    web->ShowLoginWindow ({}, true);
    EXPECT_FALSE (Window().IsShowing());
    EXPECT_EQ (CountLogLines ("The login window was not shown: no window is open"), 1);
}
