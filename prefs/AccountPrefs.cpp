/*
 * Builds the page once at fixed positions, after which Refresh copies the state of the web client
 * and the updater into the controls. Clicks arrive in buttonClicked, which acts on the web client,
 * the updater, the browser or the shared settings. Messages from both broadcasters arrive in
 * actionListenerCallback and lead back to Refresh. checkFailed carries the outcome of a requested
 * check from buttonClicked to Refresh, which chooses the status text by it.
 */
#include "prefs/AccountPrefs.h"
#include "services/TimeStampLogger.h"
#include "host/ui/DialogControls.h"
#include "platform/TranslationTable.h"
#include "prefs/OmbrixPrefs.h"
#include "web/OmbrixWeb.h"
#include "web/SoftwareUpdater.h"
#include "web/client/BrowserSeam.h"

namespace AccountPageParts
{
    // Compares whole messages, so one that carries an id after its name, as an image announcement
    // does, causes no refresh.
    bool IsRefreshMessage (const juce::String& message)
    {
        return message == WS_LOGGED_IN || message == WS_LOGGED_IN_VIA_TOKEN_CHECK || message == WS_LOGIN_FAILED
               || message == WS_NO_INTERNET || message == WS_ANSWER_UNREADABLE || message == "update_downloaded";
    }
}

// The controls come first because Refresh dereferences them without a test. No layout follows
// later, since resized does nothing, so a new control needs its own bounds inside the 450 by 370
// page.
AccountPrefs::AccountPrefs (juce::Component* ownerComponent, OmbrixObjects* record, SoftwareUpdater* softwareUpdater)
    : owner (ownerComponent), objects (record), updater (softwareUpdater)
{
    using namespace DialogControls;
    // The name stays untranslated and just the shown text goes through Translate. The button lands
    // in a member because buttonClicked tells the buttons apart by comparing pointers.
    auto text = [this] (std::unique_ptr<juce::TextButton>& b, const char* name, const char* shown, juce::Rectangle<int> bounds)
    {
        b = AddTextButton (*this, this, name, Translate (shown), bounds);
    };
    auto toggle = [this] (std::unique_ptr<juce::ToggleButton>& b, const char* name, const char* shown, juce::Rectangle<int> bounds)
    {
        b = AddToggleButton (*this, this, name, Translate (shown), bounds);
    };

    emailCaption = AddLabel (*this, "User Name Label", Translate ("Email:"), { 16, 16, 80, 24 }, juce::Justification::centredRight);
    emailField = std::make_unique<juce::TextEditor> ("Email");
    emailField->setMultiLine (false);
    emailField->setReturnKeyStartsNewLine (false);
    emailField->setReadOnly (true);
    emailField->setCaretVisible (false);
    emailField->setScrollbarsShown (false);
    emailField->setPopupMenuEnabled (false);
    emailField->setColour (juce::TextEditor::textColourId, juce::Colour (0xffffffff));
    emailField->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff31353a));
    emailField->setBounds (104, 16, 208, 24);
    addAndMakeVisible (*emailField);
    text (loginButton, "Update Login", "Update Login Info", { 104, 48, 208, 24 });
    toggle (askToggle, "Ask Before Updating", "Ask Before Downloading Updated Modules", { 16, 88, 400, 24 });
    text (accountButton, "viewAccount", "View Account Settings", { 21, 160, 200, 24 });
    updateGroup = std::make_unique<juce::GroupComponent> ("new group", Translate ("Software Update"));
    updateGroup->setTextLabelPosition (juce::Justification::centredLeft);
    updateGroup->setInterceptsMouseClicks (false, false);
    updateGroup->setBounds (24, 208, 288, 128);
    addAndMakeVisible (*updateGroup);
    text (checkButton, "check for update", "Check For Update", { 51, 232, 150, 24 });
    statusText = AddLabel (*this, "update status", Translate ("Update Not Found"), { 96, 260, 208, 24 },
                           juce::Justification::centredLeft, "Bold");
    statusCaption = AddLabel (*this, "Status Label", Translate ("Status:"), { 40, 260, 62, 24 }, juce::Justification::centredRight);
    toggle (notificationsToggle, "Show Notifications", "Show Notifications From Zorvik Audio", { 16, 116, 432, 24 });
    text (downloadButton, "downloadButton", "Download", { 51, 288, 150, 24 });

    setSize (450, 370);
    if (auto* u = updater.get())
        u->addActionListener (this);
    Refresh();
    OmbrixWeb::GetInstance()->addActionListener (this);
    const auto& settings = OmbrixPrefs::GetInstance()->settings;
    // Set without notification: a click callback here would write the settings back and, for the
    // second toggle, tell the web client of a choice nobody made.
    askToggle->setToggleState (settings.bAskToUpdateModules, juce::dontSendNotification);
    notificationsToggle->setToggleState (settings.bLocalWantsNotifications, juce::dontSendNotification);
}

AccountPrefs::~AccountPrefs()
{
    stopTimer();
    // The web client is shared and can outlive the page; a listener left registered would be
    // called after its deletion.
    OmbrixWeb::GetInstance()->removeActionListener (this);
    if (auto* u = updater.get())
        u->removeActionListener (this);
}

// Without an updater the update controls stay as they are. Otherwise the status depends first on
// whether there is a release to compare with, then on what CheckForUpdate finds in it.
void AccountPrefs::Refresh()
{
    auto* web = OmbrixWeb::GetInstance();
    emailField->setText (web->GetAccountEmail(), false);
    accountButton->setEnabled (web->IsLoggedIn());
    auto* u = updater.get();
    if (u == nullptr)
        return;
    checkButton->setEnabled (true);
    if (! u->HasReleaseInfo())
    {
        // Nothing has been compared yet: "No Update Found." would claim a
        // check that has not happened.
        downloadButton->setVisible (false);
        statusText->setEnabled (false);
        statusText->setText (checkFailed ? "Could Not Check." : Translate ("Update Not Found"), juce::dontSendNotification);
        return;
    }
    // Release information has arrived, so an earlier failure no longer counts. If it were kept, a
    // later refresh without that information would report it again.
    checkFailed = false;
    const bool found = u->CheckForUpdate();
    downloadButton->setVisible (found);
    statusText->setEnabled (found);
    statusText->setText (found ? "Update Found!" : "No Update Found.", juce::dontSendNotification);
}

// Changes the setting in memory, which reaches the file when OmbrixPrefs saves, and gives the
// catalog the same value so that the two do not disagree until the next start.
void AccountPrefs::SetAskToUpdateModules (bool ask)
{
    OmbrixPrefs::GetInstance()->settings.bAskToUpdateModules = ask;
    OmbrixWeb::GetInstance()->GetCatalog().SetAskBeforeUpdating (ask);
}

void AccountPrefs::actionListenerCallback (const juce::String& message)
{
    // Messages are dropped while the page is hidden; RefreshFromSettings brings it up to date when
    // the panel is shown.
    if (isShowing() && AccountPageParts::IsRefreshMessage (message))
        Refresh();
}

void AccountPrefs::buttonClicked (juce::Button* button)
{
    auto* web = OmbrixWeb::GetInstance();
    if (button == loginButton.get())
    {
        // The owner is held weakly on both sides, so a window closed in the meantime gives null
        // and not a dangling pointer.
        web->ShowLoginWindow (juce::WeakReference<juce::Component> (owner.getComponent()), true);
    }
    else if (button == askToggle.get())
    {
        // Only a host writes it; the designer has no modules to update. The
        // catalog follows at once: a library that arrives before the panel
        // closes is downloaded as the author now asks.
        if (objects != nullptr)
            SetAskToUpdateModules (askToggle->getToggleState());
    }
    else if (button == accountButton.get())
    {
        BrowserSeam::OpenOrSay (web->GetBaseURL() + "/my/settings", accountButton->getButtonText(), this);
    }
    else if (button == checkButton.get())
    {
        if (auto* u = updater.get())
        {
            // Having nothing to compare with counts as a failed check, so the Refresh below shows
            // "Could Not Check." and not "Update Not Found".
            checkFailed = ! u->HasReleaseInfo();
            if (checkFailed)
                LogLine ("Check for update failed: the update service could not be reached.");
            else
                u->CheckForUpdate();
            Refresh();
        }
    }
    else if (button == notificationsToggle.get())
    {
        const bool show = notificationsToggle->getToggleState();
        auto& settings = OmbrixPrefs::GetInstance()->settings;
        // Both values are in place before the web client is told, so whatever that call sets off
        // already sees them.
        settings.bLocalWantsNotifications = show;
        settings.bAwaitingMessageFromServer = true;
        web->SetShowNotifications (show);
    }
    else if (button == downloadButton.get())
    {
        if (auto* u = updater.get())
            u->OpenDownloadPage();
    }
}

void AccountPrefs::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828));
}
