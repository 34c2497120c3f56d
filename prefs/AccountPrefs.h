#pragma once

#include "platform/JuceIncludes.h"

struct OmbrixObjects;
class SoftwareUpdater;

// A page of a preferences window, as the host's preferences panel calls it.
class PrefPage
{
public:
    // Reloads the controls (when the panel is shown).
    virtual void RefreshFromSettings() = 0;
    // The panel is closing.
    virtual void PageClosing() {}
};

// The "Account" page: the account's e-mail, logging in again, the account's
// settings page in the browser, the service's notifications, asking before
// updated modules are downloaded, and the check for a newer release of the
// program. It mirrors the web client and the updater at each refresh: when
// made, after a check, and on the web client's login messages while it
// shows. Message thread only.
class AccountPrefs : public juce::Component,
                     public juce::ActionListener,
                     public PrefPage,
                     public juce::Timer,
                     public juce::Button::Listener
{
public:
    // The owner is the window the login dialog is shown over; objects is the
    // host's record (null in the designer, which then never writes the
    // ask-before-updating setting); the updater may be null.
    AccountPrefs (juce::Component* owner, OmbrixObjects* objects, SoftwareUpdater* updater);
    ~AccountPrefs() override;

    void Refresh();

    // The host setting "bAskToUpdateModules" and the catalog's flag that
    // holds updated modules back for the user's consent, set together.
    static void SetAskToUpdateModules (bool ask);

    void RefreshFromSettings() override { Refresh(); }
    void PageClosing() override { stopTimer(); }
    void timerCallback() override { Refresh(); }
    void actionListenerCallback (const juce::String& message) override;
    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;
    void resized() override {}

private:
    juce::Component::SafePointer<juce::Component> owner;
    OmbrixObjects* objects;
    juce::WeakReference<SoftwareUpdater> updater;
    std::unique_ptr<juce::Label> emailCaption;
    std::unique_ptr<juce::TextEditor> emailField;
    std::unique_ptr<juce::TextButton> loginButton;
    std::unique_ptr<juce::ToggleButton> askToggle;
    std::unique_ptr<juce::TextButton> accountButton;
    std::unique_ptr<juce::GroupComponent> updateGroup;
    std::unique_ptr<juce::TextButton> checkButton;
    std::unique_ptr<juce::Label> statusText, statusCaption;
    std::unique_ptr<juce::ToggleButton> notificationsToggle;
    std::unique_ptr<juce::TextButton> downloadButton;
    // The last check the author asked for found no release to compare with.
    bool checkFailed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AccountPrefs)
};
