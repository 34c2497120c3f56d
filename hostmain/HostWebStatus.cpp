/*
 * Turns the text messages that the main component hears as an action listener into work on that
 * component and on the web client. Login trouble opens the login window, logins and download
 * results renew the stored check time, and view changes go back to the owner as layout, settings
 * or tooltip updates. The owner and the two singletons hold the state that is changed; kept here
 * is the notification dialog, made at its first use.
 */
#include "hostmain/HostWebStatus.h"
#include "platform/TranslationTable.h"
#include "hostmain/OmbrixInterface.h"
#include "hostmain/ToolbarButtons.h"
#include "prefs/NotificationDialog.h"
#include "prefs/OmbrixPrefs.h"

HostWebStatus::HostWebStatus (OmbrixInterface& ownerIn)
    : owner (ownerIn)
{
}

// Defined here, where NotificationDialog is a complete type: the header only declares it, and the
// unique_ptr could not delete it there.
HostWebStatus::~HostWebStatus() = default;

void HostWebStatus::ShowNotification()
{
    if (notificationDialog == nullptr)
        notificationDialog = std::make_unique<NotificationDialog> (owner.objects);
    const auto notifications = OmbrixWeb::GetInstance()->GetNotifications();
    if (! notifications.isEmpty())
        notificationDialog->LoadImage (&owner, notifications.getReference (0));
}

void HostWebStatus::HandleMessage (const juce::String& message)
{
    auto* web = OmbrixWeb::GetInstance();
    auto& settings = OmbrixPrefs::GetInstance()->settings;
    auto renewCheckTime = [&settings] { settings.lastAutoCheckTime = juce::Time (juce::Time::getCurrentTime().toMilliseconds()); };
    auto quitWhenDownloadsDone = [this]
    {
        if (OmbrixPrefs::GetInstance()->quitWhenDownloadsDone)
            owner.QuitApplication();
    };

    // A window that was shown once and closed is no open window: a later
    // failure shows it again.
    if (message == "login_failed")
    {
        if (! web->IsLoginWindowShowing())
            web->ShowLoginWindow (&owner, false);
    }
    else if (message == "logged_in")
        renewCheckTime();
    else if (message == "no_internet")
    {
        // Being offline matters only after a login window was asked for. The request is then
        // cleared, so a repeated message does nothing until a new request.
        if (web->IsLoginWindowRequested())
        {
            if (! web->IsLoginWindowShowing())
                web->ShowLoginWindow (&owner, false);
            web->ClearLoginWindowRequest();
        }
    }
    else if (message == "notifications_received")
    {
        if (owner.isShowing())
            ShowNotification();
    }
    else if (message == "all_product_downloads_done")
    {
        renewCheckTime();
        quitWhenDownloadsDone();
    }
    else if (message == "WebStatusShow" || message == "WebStatusHide")
        owner.resized();
    else if (message == "initiated_user_downloads")
    {
        if (web->GetCatalog().CountUpdatesAvailable() > 0)
            renewCheckTime();
        if (! web->IsDownloading())
            quitWhenDownloadsDone();
    }
    else if (message == "catalog_ready")
    {
        // Only a flag is set here; the owner's handleAsyncUpdate asks about updates and saves the
        // host state after this message has been handled.
        owner.updateCheckPending = true;
        owner.triggerAsyncUpdate();
    }
    else if (message == "Prefs_Changed")
        owner.ApplySettings();
    else if (message == "Zoom_Change")
    {
        auto* viewport = owner.GetViewport();
        // The tip reads, for example, Zoom (80%).
        if (auto* zoom = owner.ToolbarItem<CustomToolbarButton> (MainToolbarItemFactory::zoom); zoom != nullptr && viewport != nullptr)
            zoom->SetTipText (Translate ("Zoom") + " (" + juce::String (viewport->GetZoomPercent()) + "%)");
    }
}
