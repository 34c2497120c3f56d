// String messages to the controller: web-client status, pipe handlers,
// debugger events and work that other threads hand to the message thread.

#include "app/shell/CMainInterface.h"
#include "app/services/TimeStampLogger.h"

namespace
{
    bool IsPublishFailure (const juce::String& message)
    {
        return message == "login_failed" || message == "no_internet" || message == "user_getProducts_fail";
    }

    void ShowWarning (const juce::String& titleKey, const juce::String& bodyKey)
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, juce::translate (titleKey),
                                                juce::translate (bodyKey), juce::translate ("OK"));
    }
}

void CMainInterface::SendPipeCode (int code, const juce::String& typeName)
{
    juce::ValueTree message (typeName);
    message.setProperty ("commandName", code, nullptr);
    SendMessageToPeer (message);
}

void CMainInterface::JavaLogMessage (const juce::String& line)
{
    if (! bLogForwarding.load())
        return;

    // A test client passes the line on to the designer; the designer shows
    // it in the output pane's log once that pane exists.
    if (IsAnyClient())
    {
        juce::ValueTree message ("logMsg");
        message.setProperty ("commandName", 11, nullptr);
        message.setProperty ("log message", line, nullptr);
        SendMessageToPeer (message);
    }
}

void CMainInterface::BringMainWindowToFront()
{
    if (mainWindow != nullptr)
        mainWindow->toFront (true);
}

void CMainInterface::actionListenerCallback (const juce::String& message)
{
    LogLine ("MIActionmsg: " + message);

    if (message == "user_getProducts_success" || message == "user_getProducts_Skipped")
    {
        RefreshWindowTitle();
        if (road.publishPending && road.publishWaitingForLogin)
        {
            // The build for publishing starts on the test road.
            road.debugRequested = false;
            road.publishWaitingForLogin = false;
        }
    }
    else if (message == "catalog_getInfo_success")
    {
        // The software updater asks about updates once it exists.
    }
    else if (message == "got_user_info")
    {
    }
    else if (IsPublishFailure (message))
    {
        if (road.publishWaitingForLogin)
        {
            if (message == "no_internet")
                ShowWarning ("publish.noInternetTitle", "publish.noInternetBody");
            else if (message == "login_failed")
                ShowWarning ("publish.noLoginTitle", "publish.noLoginBody");
            road.publishWaitingForLogin = false;
        }
        else if (IsAnyClient() && message != "user_getProducts_fail")
        {
            if (message == "no_internet")
                ShowWarning ("child.noInternetTitle", "child.noInternetBody");
            else
                ShowWarning ("child.noLoginTitle", "child.noLoginBody");
            bLoginAsked = false;
            RebuildMenus();
        }
    }
    else if (message == "logged_in")
    {
        if (bLoginAsked)
        {
            bRefreshAfterDownloads = true;
            bLoginAsked = false;
            RebuildMenus();
        }
    }
    else if (message == "all_product_downloads_done")
    {
        if (IsAnyClient() && bRefreshAfterDownloads)
        {
            bRefreshAfterDownloads = false;
            RebuildMenus();
            SendPipeCode (15, "refresh catalog");
        }
    }
    else if (message == "launchTestModule")
    {
        if (IsDebugClient())
        {
            bLogForwarding = false;
            LogLine ("Sending dmcReadyForDebugInit");
            SendPipeCode (8, "ready for debug init");
        }
    }
    else if (message == "master debug initialized")
    {
        LogLine ("Sending dmcClientHasDeletedDummyModule");
        SendPipeCode (9, "deleted dummy module");
    }
    else if (message == "master breakpoints set")
    {
        bLogForwarding = true;
    }
    else if (message == "skin editor closed")
    {
    }
    else if (message == "close app")
    {
        CloseApp (false);
    }
    else if (message == "dmcQuit sent")
    {
        if (IsPipeToDesignerOpen())
        {
            juce::ValueTree settings ("test settings");
            settings.setProperty ("commandName", 3, nullptr);
            SaveTestModeStateToTree (settings, IsProfileClient());
            LogTestModeState (IsProfileClient() ? profilingTestModeState : testModeState);
            SendMessageToPeer (settings);

            juce::ValueTree windowState ("window state");
            windowState.setProperty ("commandName", 16, nullptr);
            windowState.setProperty ("dmcWindowState", GetMainWindowState(), nullptr);
            SendMessageToPeer (windowState);
        }
        CloseApp (false);
    }
    else if (message.startsWith ("breakpoint hit") || message.startsWith ("debug step completed")
             || message == "debug execution paused")
    {
        BringMainWindowToFront();
    }
    else if (message == "debug execution resumed")
    {
        SendPipeCode (17, "execution resumed");
        RebuildMenus();
    }
    else if (message == "dmcReadyForDebugInit")
    {
        LogLine ("Received dmcReadyForDebugInit from debug client");
        LogLine ("Sending dmcMasterHasInitializedDebugging");
        SendPipeCode (5, "debugInitialized");
    }
    else if (message == "dmcClientHasDeletedDummyModule")
    {
        RebuildMenus();
        bLogForwarding = true;
        LogLine ("Sending dmcMasterHasInitializedBreakpoints");
        SendPipeCode (10, "Breakpoints Initialized");
    }
    else if (message == "debug client quitting")
    {
        testModePhase = 2;
        bTestClientRunning = false;
        bTestModuleLaunched = false;
        RebuildMenus();
    }
    else if (message == "publish_success")
    {
    }
    else if (message == "stop debugging")
    {
        OnDebuggingStopped();
    }
    else if (message == "childReceivesDebugResume")
    {
        BringMainWindowToFront();
        SendPipeCode (18, "debug resume ack");
    }
    else if (message == "masterReceivesDebugResumeAck")
    {
        if (IsDebuggeeStopped())
            BringMainWindowToFront();
    }
    else if (message == "update menus")
    {
        RebuildMenus();
    }
}
