#include "web/LoginWindow.h"
#include "web/WebDialogHost.h"
#include "web/OmbrixWeb.h"
#include "web/client/BrowserSeam.h"
#include "platform/TranslationTable.h"
#include "services/TimeStampLogger.h"

// The reset link opens through the browser seam like every other page.
struct LoginWindow::TBrowserLink : juce::HyperlinkButton
{
    using juce::HyperlinkButton::HyperlinkButton;
    void clicked() override
    {
        if (OmbrixWeb::GetRefCount() > 0)
            if (auto* window = findParentComponentOfClass<LoginWindow>())
                window->OpenPage (getURL().toString (true));
    }
};

namespace
{
    // The product's logo, drawn once: the program ships no picture of it.
    juce::Image LoginLogo()
    {
        const juce::int64 hash = 0x4c6f67696e4c6f67;
        auto image = juce::ImageCache::getFromHashCode (hash);
        if (image.isValid())
            return image;
        image = juce::Image (juce::Image::ARGB, 500, 217, true);
        juce::Graphics g (image);
        g.setColour (juce::Colour (0xfffee600));
        g.fillRoundedRectangle (150.0f, 38.0f, 200.0f, 100.0f, 18.0f);
        g.setColour (juce::Colour (0xff282828));
        g.setFont (juce::Font (64.0f, juce::Font::bold));
        g.drawText ("O", juce::Rectangle<int> (150, 38, 200, 100), juce::Justification::centred);
        g.setColour (juce::Colour (0xffd3d3d3));
        g.setFont (juce::Font (34.0f, juce::Font::bold));
        g.drawText ("Ombrix Trellane", juce::Rectangle<int> (0, 150, 500, 50), juce::Justification::centred);
        juce::ImageCache::addImageToCache (image, hash);
        return image;
    }

    void StyleLabel (juce::Label& label)
    {
        label.setFont (juce::Font (15.0f, juce::Font::bold));
        label.setJustificationType (juce::Justification::centredRight);
        label.setEditable (false, false, false);
        label.setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
        label.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    }

    void StyleEditor (juce::TextEditor& editor)
    {
        editor.setMultiLine (false);
        editor.setReturnKeyStartsNewLine (false);
        editor.setReadOnly (false);
        editor.setScrollbarsShown (true);
        editor.setCaretVisible (true);
        editor.setPopupMenuEnabled (true);
        editor.setEscapeAndReturnKeysConsumed (false);
    }
}

LoginWindow::LoginWindow()
    : messageDialog (this, this)
{
    logo = std::make_unique<juce::ImageComponent> ("Image");
    logo->setImage (LoginLogo());
    logo->setBounds (16, 8, 368, 184);
    addAndMakeVisible (*logo);

    emailLabel = std::make_unique<juce::Label> ("Email Label", Translate ("Email:"));
    StyleLabel (*emailLabel);
    emailLabel->setBounds (16, 216, 104, 24);
    addAndMakeVisible (*emailLabel);

    emailEditor = std::make_unique<juce::TextEditor> ("Email");
    StyleEditor (*emailEditor);
    emailEditor->setBounds (128, 216, 256, 24);
    addAndMakeVisible (*emailEditor);

    passwordLabel = std::make_unique<juce::Label> ("Password Label", Translate ("Password:"));
    StyleLabel (*passwordLabel);
    passwordLabel->setBounds (16, 248, 104, 24);
    addAndMakeVisible (*passwordLabel);

    passwordEditor = std::make_unique<juce::TextEditor> ("Password", (juce::juce_wchar) '*');
    StyleEditor (*passwordEditor);
    passwordEditor->setBounds (128, 248, 256, 24);
    addAndMakeVisible (*passwordEditor);

    forgotPasswordLink = std::make_unique<TBrowserLink> (Translate ("Forgot your password?"), juce::URL());
    forgotPasswordLink->setColour (juce::HyperlinkButton::textColourId, juce::Colour (0xffe8e532));
    forgotPasswordLink->setBounds (86, 277, 216, 20);
    addAndMakeVisible (*forgotPasswordLink);

    createAccountButton = std::make_unique<juce::TextButton> ("Create Account Button");
    createAccountButton->setButtonText (Translate ("Create Account..."));
    createAccountButton->setBounds (16, 304, 150, 24);
    createAccountButton->addListener (this);
    addAndMakeVisible (*createAccountButton);

    loginButton = std::make_unique<juce::TextButton> ("Login");
    loginButton->setButtonText ("Login");
    loginButton->setBounds (312, 304, 70, 24);
    // Return logs in from the form (see keyPressed), not through a shortcut
    // of the whole window: that one also fires as Return is let go on a
    // failure's message, sending the log-in again under the author's hands.
    loginButton->addListener (this);
    addAndMakeVisible (*loginButton);

    // The service may take its time to answer, or not answer at all: the
    // author sees at once that the click was taken and a log-in is going on.
    statusLabel = std::make_unique<juce::Label> ("Login Status");
    statusLabel->setFont (juce::Font (14.0f));
    statusLabel->setJustificationType (juce::Justification::centred);
    statusLabel->setColour (juce::Label::textColourId, juce::Colour (0xffe8e532));
    statusLabel->setBounds (16, 330, 368, 18);
    addAndMakeVisible (*statusLabel);

    emailEditor->addListener (this);
    passwordEditor->addListener (this);

    setSize (400, 350);
    RefreshResetLink();
}

LoginWindow::~LoginWindow()
{
    StopListening();
    ClearPassword();
    logo.reset();
    createAccountButton.reset();
    loginButton.reset();
    emailLabel.reset();
    passwordLabel.reset();
    emailEditor.reset();
    passwordEditor.reset();
    forgotPasswordLink.reset();
    statusLabel.reset();
    if (dialogFrame != nullptr && dialogFrame->IsOpen())
        dialogFrame->Close();
    dialogFrame.reset();
}

void LoginWindow::StopListening()
{
    // Never creates the client: at its end it deletes this window itself.
    if (OmbrixWeb::GetRefCount() > 0)
        OmbrixWeb::GetInstance()->removeActionListener (this);
}

void LoginWindow::ClearPassword()
{
    if (passwordEditor == nullptr)
        return;
    // Clearing also empties the undo history, so no step brings it back.
    passwordEditor->clear();
}

SafeDialog* LoginWindow::GetDialog() const
{
    return dialogFrame.get();
}

bool LoginWindow::IsShowing() const
{
    return dialogFrame != nullptr && dialogFrame->IsOpen();
}

bool LoginWindow::Show (juce::Component* owner)
{
    auto* over = WebDialogHost (owner);
    if (over == nullptr)
    {
        LogLine ("The login window was not shown: no window is open");
        return false;
    }
    ownerComponent = over;

    if (dialogFrame != nullptr && dialogFrame->IsOpen())
        dialogFrame->Close();
    dialogFrame.reset();

    auto* web = OmbrixWeb::GetInstance();
    web->removeActionListener (this);
    web->addActionListener (this);

    emailEditor->setColour (juce::TextEditor::textColourId, juce::Colours::black);
    emailEditor->applyColourToAllText (juce::Colours::black);
    emailEditor->setText (web->GetAccountEmail(), false);
    ClearPassword();
    RefreshResetLink();
    textEditorTextChanged (*emailEditor);
    emailEditor->setEnabled (true);
    passwordEditor->setEnabled (true);
    statusLabel->setText ({}, juce::dontSendNotification);

    dialogFrame = std::make_unique<SafeDialog> (true, false, false);
    dialogFrame->listener = this;
    dialog = dialogFrame.get();
    dialogFrame->ShowCentred (over, this, "Login", "login");
    dialogShown();
    return true;
}

void LoginWindow::dialogShown()
{
    FocusForm();
}

void LoginWindow::FocusForm()
{
    auto* box = emailEditor->isEmpty() ? emailEditor.get() : passwordEditor.get();
    if (box->isShowing() && box->isEnabled())
        box->grabKeyboardFocus();
}

bool LoginWindow::keyPressed (const juce::KeyPress& key)
{
    // Only keys from the form come here (the editors pass Return on; a
    // message shows in a frame of its own, outside this window).
    if (! key.isKeyCode (juce::KeyPress::returnKey))
        return false;
    if (loginButton->isEnabled() && ! messageDialog.IsShowing())
        loginButton->triggerClick();
    return true;
}

bool LoginWindow::IsPlausibleEmail (const juce::String& email)
{
    const int at = email.indexOfChar ('@');
    return at > 0 && at + 1 < email.lastIndexOfChar ('.') && ! email.endsWithChar ('.');
}

void LoginWindow::RefreshResetLink()
{
    // The reset page is always the production site's.
    const auto base = OmbrixWeb::GetRefCount() > 0 ? OmbrixWeb::GetInstance()->GetProductionURL() : juce::String();
    const auto page = base + "/password/reset";
    const auto address = emailEditor == nullptr ? page
                                                : page + "?email=" + juce::URL::addEscapeChars (emailEditor->getText(), true);
    forgotPasswordLink->setURL (juce::URL (address));
    forgotPasswordLink->setTooltip (address);
}

void LoginWindow::OpenPage (const juce::String& address)
{
    // Without a browser the click would otherwise do nothing at all.
    if (! OmbrixWeb::GetInstance()->OpenServicePage (address))
        messageDialog.ShowMessage ("no-browser", SafeMsgDialog::warningIcon, Translate ("No Web Browser"),
                                   "No web browser could be started to open " + address + ".", Translate ("OK"), {});
}

void LoginWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828));
}

void LoginWindow::resized()
{
}

void LoginWindow::textEditorTextChanged (juce::TextEditor&)
{
    loginButton->setEnabled (IsPlausibleEmail (emailEditor->getText()) && passwordEditor->getText().length() > 4);
    RefreshResetLink();
}

void LoginWindow::buttonClicked (juce::Button* button)
{
    auto* web = OmbrixWeb::GetInstance();
    if (button == createAccountButton.get())
    {
        OpenPage (web->GetBaseURL() + "/register");
    }
    else if (button == loginButton.get())
    {
        const auto email = emailEditor->getText().toLowerCase().trim();
        const auto password = passwordEditor->getText();
        loginButton->setEnabled (false);
        emailEditor->setEnabled (false);
        passwordEditor->setEnabled (false);
        statusLabel->setText (Translate ("Logging in..."), juce::dontSendNotification);
        bAwaitingLogIn = true;
        web->LogIn ({}, email, password);
    }
}

void LoginWindow::actionListenerCallback (const juce::String& message)
{
    loginButton->setEnabled (true);
    emailEditor->setEnabled (true);
    passwordEditor->setEnabled (true);
    // Only the log-in's outcome ends it; the client's other news does not
    // (an account answer that cannot be read, after a log-in, is the status
    // strip's to tell).
    const bool wasAwaiting = bAwaitingLogIn;
    if (message == WS_LOGGED_IN || message == WS_LOGIN_FAILED || message == WS_NO_INTERNET
        || (message == WS_ANSWER_UNREADABLE && wasAwaiting))
    {
        statusLabel->setText ({}, juce::dontSendNotification);
        bAwaitingLogIn = false;
        // The boxes were disabled while the log-in ran, which took the
        // focus out of the form: it goes back to the box to correct, so that
        // a failure's message hands it there again when it is dismissed.
        if (wasAwaiting && IsShowing())
            FocusForm();
    }

    if (message == WS_LOGGED_IN)
    {
        // The password leaves the editor once it has done its work.
        ClearPassword();
        if (dialogFrame != nullptr)
            dialogFrame->Close();
    }
    else if (message == WS_LOGIN_FAILED)
    {
        messageDialog.ShowMessage ("login-failed", SafeMsgDialog::warningIcon, Translate ("Login Failed"),
                                   Translate ("There was a problem logging in.  Please double check your email and password and try again."),
                                   Translate ("OK"), {});
    }
    else if (message == WS_ANSWER_UNREADABLE && wasAwaiting)
    {
        messageDialog.ShowMessage ("answer-unreadable", SafeMsgDialog::warningIcon, Translate ("Login Failed"),
                                   Translate ("The service answered the log-in with something that could not be read. Your e-mail and password were not refused; please try again later."),
                                   Translate ("OK"), {});
    }
    else if (message == WS_NO_INTERNET && wasAwaiting && OmbrixWeb::GetInstance()->GetLoginServiceFailure() != 0)
    {
        // The service was there but could not answer the log-in: the author
        // learns how, and that the e-mail and password were not refused.
        messageDialog.ShowMessage ("service-failed", SafeMsgDialog::warningIcon, Translate ("Login Failed"),
                                   Translate (WebAccount::DescribeServiceFailure (OmbrixWeb::GetInstance()->GetLoginServiceFailure())) + " "
                                       + Translate ("Your e-mail and password were not refused; please try again later."),
                                   Translate ("OK"), {});
    }
    else if (message == WS_NO_INTERNET)
    {
        messageDialog.ShowMessage ("no-internet", SafeMsgDialog::warningIcon, Translate ("Internet Issue"),
                                   Translate ("There was a problem logging in.  Please make sure you have an internet connection and that there aren't any firewalls blocking the software and try again."),
                                   Translate ("OK"), {});
    }
    textEditorTextChanged (*emailEditor);
}

bool LoginWindow::closeButtonPressed (const juce::String& dialogId)
{
    if (dialogId == "login")
    {
        StopListening();
        ClearPassword();
        // Whoever asked for the log-in (a publish, a client's module menu)
        // must not go on waiting for one that will not come.
        if (OmbrixWeb::GetRefCount() > 0)
        {
            LogLine ("OmbrixWeb - login window closed without logging in");
            OmbrixWeb::GetInstance()->sendActionMessage (WS_LOGIN_CANCELLED);
        }
    }
    return true;
}

bool LoginWindow::dialogButtonPressed (const juce::String&, int)
{
    return true;
}
