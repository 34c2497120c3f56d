// String messages to the controller: web-client status, pipe handlers,
// debugger events and work that other threads hand to the message thread.

#include "app/shell/CMainInterface.h"
#include "platform/TranslationTable.h"
#include "services/TimeStampLogger.h"
#include "web/OmbrixWeb.h"
#include "app/shell/CDebuggerEndpoints.h"
#include "designer/module/CTestModeModule.h"

namespace
{
    void ShowWarning (const juce::String& titleKey, const juce::String& bodyKey)
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, Translate (titleKey),
                                                Translate (bodyKey), Translate ("OK"));
    }
}

void CMainInterface::SendPipeCode (int code, const juce::String& typeName) { testRoad->SendPipeCode (code, typeName); }
bool CMainInterface::SendToClient (const juce::ValueTree& message) { return testRoad->SendToClient (message); }

void CMainInterface::JavaLogMessage (const juce::String& line)
{
    if (! bLogForwarding.load())
        return;

    // A test client passes the line on to the designer; the designer shows
    // it in the output pane's log once that pane exists. The engine has
    // already written the line to the log, so the pane does not again.
    if (IsAnyClient())
    {
        juce::ValueTree message ("logMsg");
        message.setProperty ("commandName", 11, nullptr);
        message.setProperty ("log message", line, nullptr);
        SendMessageToPeer (message);
    }
    else if (outputPane != nullptr)
    {
        outputPane->PostLoggedText (line);
    }
}

void CMainInterface::BringMainWindowToFront()
{
    if (mainWindow != nullptr)
        mainWindow->toFront (true);
}

void CMainInterface::SetDownloadingModules (bool downloading)
{
    if (bDownloadingModules == downloading)
        return;
    bDownloadingModules = downloading;
    LogLine (downloading ? "Downloading modules" : "Module downloads ended");
    // However the queue ended (installed, refused, cancelled by a failed
    // prepare), a client's module menus show what is installed now.
    if (! downloading && IsAnyClient())
        RefreshClientModuleMenus();
    else
        RebuildMenus();
}

void CMainInterface::RefreshClientModuleMenus()
{
    if (! IsAnyClient())
        return;
    BuildModuleCategories();
    RemoveExtraModules (GetTestPackageName());
    RebuildMenus();
}

void CMainInterface::actionListenerCallback (const juce::String& message)
{
    LogLine ("MIActionmsg: " + message);

    // One row per message the controller acts on, in the order they are tried;
    // the first match wins and a message that matches none is only logged.
    // Matching is exact and case-sensitive; prefix rows match the start.
    using Handler = void (*) (CMainInterface&, const juce::String&);
    struct TActionRow
    {
        const char* text;
        bool prefix;
        Handler handle;
    };

    static const TActionRow rows[] =
    {
        { CSkinLibrary::processQueueMessage, false, [] (CMainInterface& c, const juce::String&)
            {
                if (c.skinLibrary != nullptr)
                    c.skinLibrary->ProcessQueueStep();
            } },
        { "user_getProducts_success", false, [] (CMainInterface& c, const juce::String&)
            {
                c.OnProductsReported();
                // The account's library changed the catalog.
                c.RefreshClientModuleMenus();
            } },
        { "user_getProducts_Skipped", false, [] (CMainInterface& c, const juce::String&) { c.OnProductsReported(); } },
        { "catalog_getInfo_success", false, [] (CMainInterface& c, const juce::String&) { c.OnCatalogArrived(); } },
        { "got_user_info", false, [] (CMainInterface&, const juce::String&) {} },
        // A test client's module menu says "Logging in..." while the answer is awaited.
        { "logging_in", false, [] (CMainInterface& c, const juce::String&)
            {
                if (c.IsAnyClient())
                    c.RebuildMenus();
            } },
        { "login_failed", false, [] (CMainInterface& c, const juce::String& m) { c.OnLoginFailure (m); } },
        { "no_internet", false, [] (CMainInterface& c, const juce::String& m) { c.OnLoginFailure (m); } },
        { "user_getProducts_fail", false, [] (CMainInterface& c, const juce::String& m) { c.OnLoginFailure (m); } },
        { "login_cancelled", false, [] (CMainInterface& c, const juce::String&) { c.OnLoginCancelled(); } },
        { "logged_in", false, [] (CMainInterface& c, const juce::String&)
            {
                if (! c.bLoginAsked)
                    return;
                c.bRefreshAfterDownloads = true;
                c.bLoginAsked = false;
                c.RebuildMenus();
            } },
        // The module menus say "Downloading modules..." while the queue works.
        { "downloading_item", false, [] (CMainInterface& c, const juce::String&) { c.SetDownloadingModules (true); } },
        { "preparing_Modules_", false, [] (CMainInterface& c, const juce::String&) { c.SetDownloadingModules (true); } },
        { "done", false, [] (CMainInterface& c, const juce::String&)
            {
                if (OmbrixWeb::GetRefCount() > 0 && ! OmbrixWeb::GetInstance()->IsDownloading())
                    c.SetDownloadingModules (false);
            } },
        { "all_product_downloads_done", false, [] (CMainInterface& c, const juce::String&)
            {
                c.SetDownloadingModules (false);
                if (! c.IsAnyClient() || ! c.bRefreshAfterDownloads)
                    return;
                c.bRefreshAfterDownloads = false;
                c.RefreshClientModuleMenus();
                c.SendPipeCode (15, "refresh catalog");
            } },
        { "queuedMsgFromClient", false, [] (CMainInterface& c, const juce::String&) { c.DrainClientMessages(); } },
        { "queuedMsgFromMaster", false, [] (CMainInterface& c, const juce::String&) { c.DrainMasterMessages(); } },
        { "dmcSendAllSettingsToClient", false, [] (CMainInterface& c, const juce::String&)
            {
                if (c.GetDebuggerMaster() != nullptr)
                    c.SendToClient (c.BuildAllSettingsMessage());
            } },
        // Whether the client should switch to OpenGL is left open; it only asks.
        { "init openGL", false, [] (CMainInterface& c, const juce::String&) { c.IsOpenGLAttached(); } },
        { "launchTestModule", false, [] (CMainInterface& c, const juce::String&)
            {
                if (! c.IsDebugClient())
                {
                    // Without a debugger the client passes its engine's lines
                    // on as well once the module runs, so that the author sees
                    // an exception the module's code did not catch in the
                    // designer, not only in the client's log.
                    if (c.IsAnyClient())
                        JavaEngine::AddListener (&c);
                    c.LaunchTestModeModule (c.GetModuleFilePath());
                    return;
                }
                // A placeholder whose loading brings the author's classes into
                // the virtual machine, so that breakpoints can be set in them.
                c.bLogForwarding = false;
                c.FinishJavaEngineStart();
                c.inProcessTestModule = std::make_unique<CTestModeModule> (&c, c.rackRecord.get(), c.GetModuleFilePath(),
                                                                           c.GetTestModeModuleUUID());
                LogLine ("Sending dmcReadyForDebugInit");
                c.SendPipeCode (8, "ready for debug init");
            } },
        { "master debug initialized", false, [] (CMainInterface& c, const juce::String&)
            {
                c.inProcessTestModule.reset();
                LogLine ("Sending dmcClientHasDeletedDummyModule");
                c.SendPipeCode (9, "deleted dummy module");
            } },
        { "master breakpoints set", false, [] (CMainInterface& c, const juce::String&)
            {
                c.bLogForwarding = true;
                c.testRoad->LaunchWhenRackIsOnScreen (c.GetModuleFilePath());
            } },
        // The properties pane shows the current control afresh: its skin
        // lists may have gained the saved skin.
        { "skin editor closed", false, [] (CMainInterface& c, const juce::String&)
            {
                if (c.editableModule != nullptr)
                    c.SelectedControlChanged (c.editableModule->GetCurrentControl());
            } },
        { "close app", false, [] (CMainInterface& c, const juce::String&) { c.CloseApp (false); } },
        { "dmcQuit sent", false, [] (CMainInterface& c, const juce::String&) { c.OnQuitSentToDesigner(); } },
        { "pipe to designer lost", false, [] (CMainInterface& c, const juce::String&) { c.OnDesignerLost(); } },
        { "breakpoint hit", true, [] (CMainInterface& c, const juce::String& m)
            { c.ShowDebuggerStop ("dbg.hitBreakpoint", m, "breakpoint hit"); } },
        { "debug step completed", true, [] (CMainInterface& c, const juce::String& m)
            { c.ShowDebuggerStop ("dbg.step", m, "debug step completed"); } },
        { "debug execution paused", false, [] (CMainInterface& c, const juce::String& m)
            { c.ShowDebuggerStop ("dbg.paused", m, {}); } },
        { "debug execution resumed", false, [] (CMainInterface& c, const juce::String&) { c.ShowDebuggerResumed(); } },
        { "dmcReadyForDebugInit", false, [] (CMainInterface& c, const juce::String&)
            {
                LogLine ("Received dmcReadyForDebugInit from debug client");
                c.OnDebuggingStarting (false);
                LogLine ("Sending dmcMasterHasInitializedDebugging");
                c.SendPipeCode (5, "debugInitialized");
            } },
        { "dmcClientHasDeletedDummyModule", false, [] (CMainInterface& c, const juce::String&)
            {
                // The answers arrive on the debugger's thread while the window
                // keeps working; the road goes on from their completion, which
                // a stopped run never reaches.
                if (c.sourcePane != nullptr)
                    c.sourcePane->SendBreakpointsAndWait ([&c] { c.OnBreakpointsInitialized(); });
                else
                    c.OnBreakpointsInitialized();
            } },
        { "debug client quitting", false, [] (CMainInterface& c, const juce::String&)
            {
                c.testRoad->SetTestModePhase (2);
                c.OnDebuggingStopped();
                c.StopTestMode();
            } },
        { "publish_success", false, [] (CMainInterface& c, const juce::String&)
            {
                if (c.outputPane != nullptr)
                    c.outputPane->AddOutputText (Translate ("publish.success"));
            } },
        { "stop debugging", false, [] (CMainInterface& c, const juce::String&) { c.OnDebuggingStopped(); } },
        { "childReceivesDebugResume", false, [] (CMainInterface& c, const juce::String&)
            {
                c.BringMainWindowToFront();
                c.SendPipeCode (18, "debug resume ack");
            } },
        { "masterReceivesDebugResumeAck", false, [] (CMainInterface& c, const juce::String&)
            {
                if (c.IsDebuggeeStopped())
                    c.BringMainWindowToFront();
            } },
        { "update menus", false, [] (CMainInterface& c, const juce::String&) { c.RebuildMenus(); } },
        { "rebuild property panel", false, [] (CMainInterface& c, const juce::String&)
            {
                if (c.propertiesPane != nullptr)
                    c.propertiesPane->RefreshPropertiesOf (c.editableModule != nullptr ? c.editableModule->GetCurrentControl()
                                                                                        : nullptr);
            } },
    };

    for (auto& row : rows)
        if (row.prefix ? message.startsWith (row.text) : message == row.text)
        {
            row.handle (*this, message);
            return;
        }
}

void CMainInterface::OnBreakpointsInitialized()
{
    JUCE_ASSERT_MESSAGE_THREAD
    RebuildMenus();
    bLogForwarding = true;
    LogLine ("Sending dmcMasterHasInitializedBreakpoints");
    SendPipeCode (10, "Breakpoints Initialized");
}

void CMainInterface::OnProductsReported()
{
    auto& road = testRoad->Flags();
    RefreshWindowTitle();
    if (road.publishPending && road.publishWaitingForLogin)
    {
        // The build for publishing starts on the test road.
        road.debugRequested = false;
        StartTestBuild (false);
        road.publishWaitingForLogin = false;
    }
}

void CMainInterface::OnLoginFailure (const juce::String& message)
{
    auto& road = testRoad->Flags();
    if (road.publishWaitingForLogin)
    {
        if (message == "no_internet")
            ShowWarning ("publish.noInternetTitle", "publish.noInternetBody");
        else if (message == "login_failed")
            ShowWarning ("publish.noLoginTitle", "publish.noLoginBody");
        // The publish ends with its log-in: a later build is the author's
        // own again, not one for publishing.
        road.publishWaitingForLogin = false;
        road.publishPending = false;
        LogLine ("Publish abandoned: " + message);
        RebuildMenus();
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

void CMainInterface::OnLoginCancelled()
{
    auto& road = testRoad->Flags();
    if (road.publishWaitingForLogin)
    {
        road.publishWaitingForLogin = false;
        road.publishPending = false;
        LogLine ("Publish abandoned: the login window was closed");
    }
    else if (IsAnyClient())
    {
        bLoginAsked = false;
    }
    RebuildMenus();
}

void CMainInterface::OnDesignerLost()
{
    if (! IsAnyClient() || bShuttingDown)
        return;
    // Nobody takes the run's settings back any more; the module still ends
    // in order, as on every quit.
    LogLine ("The pipe to the designer is lost: the test client quits");
    CloseApp (false);
}

void CMainInterface::OnQuitSentToDesigner()
{
    if (IsPipeToDesignerOpen())
    {
        juce::ValueTree settings ("test settings");
        settings.setProperty ("commandName", 3, nullptr);
        StopTestMode();
        SaveTestModeStateToTree (settings, IsProfileClient());
        LogTestModeState (testRoad->GetClientTestModeState());
        SendMessageToPeer (settings);

        juce::ValueTree windowState ("window state");
        windowState.setProperty ("commandName", 16, nullptr);
        windowState.setProperty ("dmcWindowState", GetMainWindowState(), nullptr);
        SendMessageToPeer (windowState);
    }
    CloseApp (false);
}
