#pragma once

#include "host/dialogs/SafeMsgDialog.h"
#include "host/ui/SafeDialog.h"

// The dialog in which the user logs in to the maker's web service with an
// e-mail address and a password, shown in a modal SafeDialog "login". It hands
// the credentials to the web client, closes on "logged_in" and explains
// "login_failed", "no_internet" and, for its own log-in, "answer_unreadable"
// in a message dialog; a "no_internet" of its own log-in that the service
// answered with a failure says how the service failed. Message thread only.
class LoginWindow : public juce::Component,
                    public SafeDialogListener,
                    public juce::TextEditor::Listener,
                    public juce::ActionListener,
                    public juce::Button::Listener
{
public:
    LoginWindow();
    ~LoginWindow() override;

    // Shows the window over the owner; without one, over the program's main
    // window. Refused (false, with a log line) only when no window is open.
    bool Show (juce::Component* owner);
    // Whether the login dialog is on screen.
    bool IsShowing() const;

    // Whether the e-mail text looks like an address: an at sign after the
    // first character, a full stop after the next one, and no full stop at
    // the end.
    static bool IsPlausibleEmail (const juce::String& email);

    void paint (juce::Graphics&) override;
    void resized() override;
    // Return in the form logs in when Login is enabled and no message is up.
    bool keyPressed (const juce::KeyPress&) override;
    void buttonClicked (juce::Button*) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void actionListenerCallback (const juce::String& message) override;
    bool closeButtonPressed (const juce::String& dialogId) override;
    bool dialogButtonPressed (const juce::String& dialogId, int result) override;
    // The frame takes the focus as it appears: the user starts typing in
    // the first empty box.
    void dialogShown() override;

    juce::TextEditor& GetEmailEditor() { return *emailEditor; }
    juce::TextEditor& GetPasswordEditor() { return *passwordEditor; }
    juce::TextButton& GetLoginButton() { return *loginButton; }
    juce::TextButton& GetCreateAccountButton() { return *createAccountButton; }
    juce::HyperlinkButton& GetForgotPasswordLink() { return *forgotPasswordLink; }
    // The line under the buttons that says a log-in is under way.
    juce::Label& GetStatusLabel() { return *statusLabel; }
    SafeMsgDialog& GetMessageDialog() { return messageDialog; }
    SafeDialog* GetDialog() const;

private:
    struct TBrowserLink;
    void RefreshResetLink();
    // Puts the focus in the first empty box, else in the password box.
    void FocusForm();
    void OpenPage (const juce::String& address);
    void StopListening();
    void ClearPassword();

    juce::WeakReference<juce::Component> dialog;
    std::unique_ptr<SafeDialog> dialogFrame;
    SafeMsgDialog messageDialog;
    juce::WeakReference<juce::Component> ownerComponent;
    std::unique_ptr<juce::ImageComponent> logo;
    std::unique_ptr<juce::TextButton> createAccountButton;
    std::unique_ptr<juce::TextButton> loginButton;
    std::unique_ptr<juce::Label> emailLabel;
    std::unique_ptr<juce::Label> passwordLabel;
    std::unique_ptr<juce::TextEditor> emailEditor;
    std::unique_ptr<juce::TextEditor> passwordEditor;
    std::unique_ptr<juce::HyperlinkButton> forgotPasswordLink;
    std::unique_ptr<juce::Label> statusLabel;
    bool bAwaitingLogIn = false; // a log-in sent from this window has no outcome yet

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoginWindow)
};
