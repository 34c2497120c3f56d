// Start-up of the process roles, the window title, the panes and the teardown
// of the controller.

#include "app/shell/CMainInterface.h"
#include "keyboardwindow/QJXWindow.h"
#include "app/shell/CDebuggerEndpoints.h"
#include "app/shell/CEngineEarlyStart.h"
#include "app/shell/CTestRoadModules.h"
#include "designer/module/CTestModeModule.h"
#include "host/audio/OmbSoundManager.h"
#include "platform/TranslationTable.h"
#include "source/CSourcePane.h"
#include "debugger/CDebugComm.h"
#include "designer/module/CEditableModule.h"
#include "app/shell/CTrellaneCabinetManager.h"
#include "app/shell/CRackDialogHost.h"
#include "prefs/presetdb/RackPresetServices.h"
#include "prefs/presetdb/PresetDB.h"
#include "presetmanager/PresetManager.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/engine/OmbrixObjects.h"
#include "app/shell/TerminationSignals.h"
#include "app/shell/CMainMenuBarModel.h"
#include "services/TimeStampLogger.h"
#include "runtime/engine/JavaEngineProcessFlags.h"
#include "platform/PlatformFolders.h"
#include "platform/ProgramFolders.h"
#include <iostream>
#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include "runtime/controls/skins/ResourceManager.h"
#include "runtime/engine/JavaEngine.h"
#include "platform/SpawnArguments.h"
#include "ui/helpers/SystemBanner.h"
#include "ui/lookandfeel/CTrellaneLookAndFeel.h"
#include "web/OmbrixWeb.h"
#include "librarybrowser/SaveCabinetDialog.h"
#include "web/catalog/ModulePropertiesStore.h"
#include "prefs/OmbrixPrefs.h"
#include "host/engine/SvgDrawableCache.h"
#include "app/shell/CProgramModuleServices.h"

namespace
{
    // Client tokens, longest first: "NON_DEBUG_CLIENT" ends in "DEBUG_CLIENT".
    struct ClientToken { const char* text; CMainInterface::ProcessRole role; };
    const ClientToken clientTokens[] = {
        { "NON_DEBUG_CLIENT", CMainInterface::ProcessRole::nonDebugClient },
        { "PROFILE_CLIENT",   CMainInterface::ProcessRole::profileClient },
        { "DEBUG_CLIENT",     CMainInterface::ProcessRole::debugClient },
    };

    juce::StringArray ArgumentsFromText (const juce::String& commandLine)
    {
        juce::StringArray arguments;
        arguments.addTokens (commandLine, true);
        arguments.removeEmptyStrings();
        for (auto& argument : arguments)
            argument = argument.unquoted();
        return arguments;
    }
}

//==============================================================================
CMainInterface::TRoleRequest CMainInterface::ParseRoleArguments (const juce::StringArray& arguments)
{
    TRoleRequest request;
    if (arguments.isEmpty())
        return request;

    const auto& first = arguments[0];

    if (first == launcherProxyToken)
    {
        request.launcherProxy = true;
        for (int i = 1; i < arguments.size(); ++i)
            request.proxyCommand.add (arguments[i]);
        return request;
    }

    for (const auto& token : clientTokens)
    {
        if (first.startsWith (token.text))
        {
            request.role = token.role;
            request.pipeNumber = first.substring ((int) std::strlen (token.text)).initialSectionContainingOnly ("0123456789");
            return request;
        }
    }

    return request;
}

juce::String CMainInterface::GetPipeNameFor (const juce::String& pipeNumber)
{
    return CTestModeRoad::GetPipeNameFor (pipeNumber);
}

CMainInterface::CMainInterface (const juce::String& commandLineText, const juce::StringArray& arguments)
    : CMainInterface (commandLineText, ParseRoleArguments (arguments.isEmpty() ? ArgumentsFromText (commandLineText) : arguments))
{
}

CMainInterface::CMainInterface (const juce::String& commandLineText, const TRoleRequest& request)
    : CMainInterface (request.role, commandLineText)
{
    StartUp (request);
}

//==============================================================================
bool CMainInterface::StartDetachedCommand (const juce::StringArray& command)
{
    if (command.isEmpty() || command[0].isEmpty())
        return false;

    // The child keeps running after the proxy quits; the proxy only closes
    // its handle. The arguments go to the program as they are: no shell.
    auto process = std::make_unique<juce::ChildProcess>();
    return process->start (command, 0);
}

int CMainInterface::RunProxiedCommand (const juce::StringArray& command)
{
    auto report = [] (const juce::String& line)
    {
        std::cout << line << std::endl;
    };

    if (command.isEmpty() || command[0].isEmpty())
    {
        report ("exit 127");
        return 127;
    }

    const TSpawnArguments arguments (command);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);

    pid_t child = 0;
    auto result = posix_spawnp (&child, arguments.Program(), &actions, nullptr, arguments.Argv(), environ);
    posix_spawn_file_actions_destroy (&actions);
    if (result != 0)
    {
        report ("exit 127");
        return 127;
    }

    report ("pid " + juce::String ((int) child));

    int state = 0;
    while (waitpid (child, &state, 0) < 0)
        if (errno != EINTR)
        {
            report ("exit 127");
            return 127;
        }

    int status = WIFEXITED (state) ? WEXITSTATUS (state)
               : WIFSIGNALED (state) ? 128 + WTERMSIG (state)
               : 127;
    report ("exit " + juce::String (status));
    return status;
}

void CMainInterface::RunLauncherProxy (const TRoleRequest& request)
{
    bLauncherProxy = true;
    auto status = RunProxiedCommand (request.proxyCommand);

    if (auto* app = juce::JUCEApplicationBase::getInstance())
    {
        app->setApplicationReturnValue (status);
        app->quit();
    }
}

//==============================================================================
void CMainInterface::StartUp (const TRoleRequest& request)
{
    // Role, and the test client's end of the pipe to the designer.
    if (request.launcherProxy)
    {
        RunLauncherProxy (request);
        return;
    }

    bStarted = true;

    if (IsAnyClient())
        pipeName = GetPipeNameFor (request.pipeNumber);

    StartLogAndDebuggerPort();

    // The Java engine; a failed start is reported once the window stands.
    StartJavaEngine();

    // The rack record and the rack; the sound and preset managers come with
    // their own parts of the program. Then the product catalog.
    CreateRack();
    StartCatalog();

    // The SVG cache comes with its class. The designer look and feel serves
    // every window and menu of the process, then the translations.
    lookAndFeel = std::make_unique<CTrellaneLookAndFeel>();
    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
    setLookAndFeel (lookAndFeel.get());
    LoadTranslations();

    // Skin resource folders of the designer.
    if (! IsAnyClient())
        InitDesignerResources();

    // The designer's document, then the panes. A test client has no module
    // under design. The project shown from the start is written in the
    // author's saved indentation: the main window reads the rest of the
    // settings only once the panes stand, and applies these again without
    // re-indenting any text.
    if (! IsAnyClient())
    {
        ReadSourceIndentationPreferences();
        CreateModuleUnderDesign();
    }
    CreatePanes();
    if (IsAnyClient())
        BuildModuleCategories();
    else
    {
        // Only the designer asks about newer releases of the program.
        softwareUpdater = std::make_unique<SoftwareUpdater> (this, versionText);
        controlSetLibrary = std::make_unique<CControlSetLibrary> (this, GetOmbrixObjects(), [this] { return controlsPane.get(); },
                                                                  [this] { return editableModule.get(); });
        controlSetLibrary->LoadControlSets (juce::File (GetControlSetsFolder()));
    }

    // The controller listens to its undo history.
    undoManager.addChangeListener (this);

    // An empty project.
    projectPath.clear();
    bProjectModified = false;

    // Commands.
    if (commandManager == nullptr)
        commandManager = std::make_unique<juce::ApplicationCommandManager>();
    commandManager->registerAllCommandsForTarget (this);
    paneManager->SetCommandTarget (this, commandManager.get());

    // Size.
    if (IsAnyClient())
        setSize (800, 450);
    else
        setSize (1280, 650);

    paneManager->AddListener (this);
    paneManager->UpdateLayout();

    // The engine's failure is logged now, or while the engine still starts
    // in its place among the held lines; its alert waits for the window.
    auto reportFailure = [this]
    {
        if (javaEngine != nullptr && ! javaEngine->initialized)
            ReportJavaEngineFailure (javaEngine->errorCode);
    };
    if (bEngineStarting && logger != nullptr)
        logger->RunInLineOrder (reportFailure);
    else
        reportFailure();
    // A JVM started with "-Xrs" leaves the termination signals alone, so the
    // window is made while that JVM is still being created. A profiling
    // client's JVM puts its own handlers on them: its window shows only once
    // the JVM exists and has handed them back, so that a request to quit ends
    // the program in order. The engine's remaining start (natives, class
    // loader) goes on beside the window in either case.
    if (profileClientProcess)
        JavaEngine::WaitForBackgroundJvm();
    designerProgramProcess = true;
}

void CMainInterface::StartLogAndDebuggerPort()
{
    // Log and banner.
    CheckConfigFolder();
    OpenLog();
    LogLine (juce::String ("Trellane version : ") + versionText);
    LogSystemInformation();
    LogLine ("command line = <" + commandLine + ">");

    // The client's end of the pipe opens once the log can tell how it went.
    if (IsAnyClient())
    {
        const bool opened = testRoad->OpenClientEnd (pipeName);
        LogLine ("debugger client pipe <" + pipeName + "> " + (opened ? "opened" : "could not be opened"));
    }

    // Debugger port and the temporary folder.
    if (IsDebugClient() || (! IsAnyClient() && IsAutoCompleteEnabled()))
        AssignDebuggerPort();

    if (! IsAnyClient())
        CleanTempFolder();
}

void CMainInterface::StartJavaEngine()
{
    // The debugger settings are AssignDebuggerPort's alone: set only when a
    // port was assigned above.

    // A test client's engine may have begun before its window; its lines so
    // far follow the opening lines written above.
    if (CEngineEarlyStart::IsWaiting())
    {
        juce::Component::SafePointer<CMainInterface> self (this);
        const bool ended = CEngineEarlyStart::TakeOver ([self] (JavaEngine& engine)
        {
            LogJavaEngineResult (engine);
            juce::MessageManager::callAsync ([self]
            {
                if (auto* controller = self.getComponent())
                    controller->FinishJavaEngineStart();
            });
        });
        if (! ended)
        {
            if (logger != nullptr)
                logger->HoldLinesOfThisThread();
            bEngineStarting = true;
            return;
        }
    }

    // The JVM starts on a thread of its own while the panes and the window are
    // built. Its lines and the result line are written from that thread; this
    // thread's lines wait behind them until the engine is taken, so the log
    // keeps the order of the start-up steps.
    if (logger != nullptr && ! JavaEngine::IsStartingInBackground() && JavaEngine::GetExistingInstance() == nullptr)
    {
        logger->HoldLinesOfThisThread();
        bEngineStarting = true;
        juce::Component::SafePointer<CMainInterface> self (this);
        JavaEngine::StartInBackground ([]
        {
            // A profiling client's JVM has just put its own handlers on the
            // termination signals; every other keeps them off.
            InstallTerminationHandlers();
        },
        [self] (JavaEngine& engine)
        {
            LogJavaEngineResult (engine);
            juce::MessageManager::callAsync ([self]
            {
                if (auto* controller = self.getComponent())
                    controller->FinishJavaEngineStart();
            });
        });
        return;
    }

    // An engine that exists already (or another controller's start) is taken
    // as it is.
    javaEngine = JavaEngine::GetInstance();
    InstallTerminationHandlers();
    LogJavaEngineResult (*javaEngine);
}

void CMainInterface::FinishJavaEngineStart()
{
    if (! bEngineStarting)
        return;
    bEngineStarting = false;
    javaEngine = JavaEngine::GetInstance();
    if (logger != nullptr)
        logger->ReleaseHeldLines();
    PublishApiVersion();

    // A failure found only now is shown at once when the window already
    // stands (and had nothing to show); a closing controller shows nothing.
    if (pendingEngineReport != 0 && mainWindow != nullptr && ! bShuttingDown)
        ReportStartupProblems (mainWindow);
}

void CMainInterface::LogJavaEngineResult (const JavaEngine& engine)
{
    LogLine ("Global Java engine initialization = " + juce::String (engine.initialized ? 1 : 0)
             + ", Error Code = " + juce::String ((int) engine.errorCode));
}

void CMainInterface::ReportJavaEngineFailure (int status)
{
    struct Report { int status; const char* logLine; const char* title; const char* message; };
    static const Report reports[] = {
        { 1, "Java Engine initialization failed, JVM_OPEN_FAILED", "Module Host Failed To Open",
          "The Module Host failed to open.  Please restart Trellane.  If this error persists, please reinstall Trellane." },
        { 2, "Java Engine initialization failed, JVM_INIT_FAILED", "Module Host Failed To Initialize",
          "The Module Host failed to initialize.  Please restart Trellane.  If this error persists, please reinstall Trellane." },
        { 5, "Java Engine initialization failed, COMMON_LIBRARY_OPEN_FAILED", "Common Interface Failed To Open",
          "The Common Interface failed to open.  Please restart Trellane.  If this error persists, please reinstall Trellane." },
        { 6, "Java Engine initialization failed, COMMON_LIBRARY_VERSION_WRONG", "Common Interface Version Incorrect",
          "The Common Interface version is not correct.  Please reinstall Trellane.  Would you like to go to the website to download the latest version?" },
    };

    for (const auto& report : reports)
    {
        if (report.status != status)
            continue;

        LogLine (report.logLine);
        pendingEngineReport = report.status;
        pendingEngineTitle = report.title;
        pendingEngineMessage = report.message;
        return;
    }
}

void CMainInterface::ReportStartupProblems (juce::Component* window)
{
    if (configFolderProblem.isNotEmpty())
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Settings Cannot Be Kept",
                                                configFolderProblem, Translate ("OK"), window);
        configFolderProblem.clear();
    }

    if (pendingEngineReport == 0)
        return;

    const auto status = std::exchange (pendingEngineReport, 0);
    if (status == 6)
    {
        // A yes/no question (two buttons, no cancel); on yes the library
        // page of the web service opens.
        juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon, pendingEngineTitle, pendingEngineMessage,
                                            Translate ("yes"), Translate ("no"), window,
                                            juce::ModalCallbackFunction::create ([] (int result)
                                            {
                                                if (result == 1)
                                                    OmbrixWeb::GetInstance()->OpenServicePage (OmbrixWeb::GetInstance()->GetBaseURL() + "/my/library");
                                            }));
    }
    else
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, pendingEngineTitle,
                                                pendingEngineMessage, Translate ("OK"), window);
    }
}

void CMainInterface::CheckConfigFolder()
{
    // Settings and the log live here; a run that cannot write them would
    // otherwise lose both without a word. Said once, on the standard error
    // stream at once and in an alert when the window stands.
    // The settings hold the account's enciphered password and token: only
    // the user may enter the folder.
    auto folder = PlatformFolders::ChildOf (PlatformFolders::GetUserApplicationDataFolder().getFullPathName(),
                                            ProgramFolders::productFolderName);
    PlatformFolders::CreatePrivateFolder (folder);

    if (folder.isDirectory() && folder.hasWriteAccess())
        return;

    configFolderProblem = "Trellane cannot write to its configuration folder " + folder.getFullPathName()
                          + ". The settings and the log of this run will not be kept.";
    std::cerr << configFolderProblem << std::endl;
}

void CMainInterface::LoadTranslations()
{
    auto file = PlatformFolders::ChildOf (ProgramFolders::GetProgramDataFolder(), "english.tqs");
    auto text = file.existsAsFile() ? file.loadFileAsString() : juce::String();

    // Each line not of the translation form is named in the log (the first
    // few of them, and how many there were).
    juce::Array<int> unreadableLines;
    constexpr int linesNamed = 10;
    auto table = std::make_shared<const TranslationTable> (text, [&] (int lineNumber, const juce::String& line)
    {
        unreadableLines.add (lineNumber);
        if (unreadableLines.size() <= linesNamed)
            LogLine ("Translation file " + file.getFullPathName() + ", line " + juce::String (lineNumber)
                     + " could not be read: " + line.substring (0, 80).quoted());
    });

    if (unreadableLines.size() > linesNamed)
        LogLine ("Translation file " + file.getFullPathName() + ": " + juce::String (unreadableLines.size())
                 + " lines could not be read");

    if (file.existsAsFile() && table->GetNumEntries() == 0)
        LogLine ("Translation file " + file.getFullPathName() + " holds no translations; texts show their keys");
    TranslationTable::SetCurrent (std::move (table));

    // The framework's reader trusts each quote it looks for to be there, and
    // reads past the line's end when one is not: it gets the readable lines.
    if (! unreadableLines.isEmpty())
    {
        const auto lines = juce::StringArray::fromLines (text);
        juce::StringArray readable;
        for (int i = 0, next = 0; i < lines.size(); ++i)
        {
            if (next < unreadableLines.size() && unreadableLines.getUnchecked (next) == i + 1)
                ++next;
            else
                readable.add (lines[i]);
        }
        text = readable.joinIntoString ("\n");
    }
    TranslationTable::ShareWithFramework (text);
}

void CMainInterface::CreatePanes()
{
    paneManager = std::make_unique<CPaneManager> (this, "main", mainWindow);

    designPane = std::make_unique<CGuiDesignerPanel> (GetOmbrixObjects(), this);
    designPane->AddListener (this);
    designPane->SetTestModeModules (std::make_unique<CTestRoadModules> (*this));
    addAndMakeVisible (designPane.get());

    if (IsAnyClient())
    {
        designPane->SetShowTitleBar (false);
        paneManager->AddRow (1.0);
        paneManager->AddPaneToRow (designPane.get(), 0, 1.0);
        return;
    }

    controlsPane = std::make_unique<CControlsPane> (this);
    AttachControlSetNamePrompts();
    propertiesPane = std::make_unique<CPropertiesPane> (this);
    sourcePane = std::make_unique<CSourcePane> (this);
    outputPane = std::make_unique<COutputPane> (this);
    sourcePane->AddListener (this);
    outputPane->AddListener (this);
    // The debugger tells the source pane when its class information changed.
    debugComm->addActionListener (sourcePane.get());

    for (CBasePane* pane : std::initializer_list<CBasePane*> { controlsPane.get(), propertiesPane.get(), sourcePane.get(), outputPane.get() })
        addAndMakeVisible (pane);

    paneManager->AddRow (0.8);
    paneManager->AddRow (0.2);
    paneManager->AddPaneToRow (controlsPane.get(), 0, 0.15);
    paneManager->AddPaneToRow (designPane.get(), 0, 0.35);
    paneManager->AddPaneToRow (propertiesPane.get(), 0, 0.15);
    paneManager->AddPaneToRow (sourcePane.get(), 0, 0.35);
    paneManager->AddPaneToRow (outputPane.get(), 1, 1.0);

    // The source pane takes the editor preferences, follows the module and
    // shows its class from the start.
    sourcePane->SetCodeEditorUsesTabs (bCodeEditorUsesTabs, false);
    sourcePane->SetCodeEditorTabSize (codeEditorTabSize, false);
    sourcePane->SetCodeEditorIndentClass (bCodeEditorIndentClass, false);
    sourcePane->SetCodeEditorTypeface (codeEditorTypeface);
    sourcePane->SetCodeEditorFontHeight (codeEditorFontHeight);
    sourcePane->AttachToModule (editableModule.get());
    sourcePane->CloseProject();

    if (editableModule != nullptr)
        editableModule->AddListener (this);
    propertiesPane->ShowPropertiesOf (nullptr);

    // The JDK's versions, once: builds wait for the compiler's. The three
    // processes start after the window's first paint, which they would
    // delay; a window that is never painted gets them a second later.
    bJavaProbeDue = true;
    juce::Timer::callAfterDelay (1000, [safe = juce::Component::SafePointer<CMainInterface> (this)]
    {
        if (safe != nullptr)
            safe->StartAfterFirstPaint();
    });
}

void CMainInterface::StartAfterFirstPaint()
{
    if (! bJavaProbeDue)
        return;
    bJavaProbeDue = false;
    if (sourcePane != nullptr)
        sourcePane->ProbeJavaVersions();
}

bool CMainInterface::IsPipeToDesignerOpen() const
{
    return testRoad->IsPipeToDesignerOpen();
}

//==============================================================================
juce::String CMainInterface::GetWindowTitle()
{
    juce::String title;

    if (IsDebugClient())
        title = Translate ("Debugger.Title");
    else if (IsNonDebugClient())
        title = Translate ("NonDebugClient.Title");
    else
    {
        title = Translate ("appTitle") + " " + versionText;
        auto fileName = GetProjectFileName();
        if (fileName.isNotEmpty())
            title << ": " << fileName;
        if (IsProjectModified())
            title << "*";
    }

    if (OmbrixWeb::GetInstance()->GetUseTestServer())
        title << "   (TEST SERVER)";

    return title;
}

juce::String CMainInterface::GetProjectPathFromCommandLine (const juce::String& text, bool isClient)
{
    if (isClient || ! text.contains (".obxm"))
        return {};

    auto path = text;
    if (path.startsWithChar ('"'))
        path = path.fromFirstOccurrenceOf ("\"", false, false);
    if (path.endsWithChar ('"'))
        path = path.dropLastCharacters (1);
    return path;
}

void CMainInterface::OpenProjectFromCommandLine (const juce::String& text)
{
    auto path = GetProjectPathFromCommandLine (text, IsAnyClient());
    if (path.isEmpty())
        return;
    if (IsTestModeRunning())
    {
        LogLine ("OpenProjectFromCommandLine: a test client runs; <" + path + "> is not opened");
        return;
    }

    // A path given relative to where the program was started is taken from
    // there (the framework would do the same, after complaining).
    if (! juce::File::isAbsolutePath (path))
        path = juce::File::getCurrentWorkingDirectory().getChildFile (path).getFullPathName();
    OpenProject (path, true);
}

void CMainInterface::MainWindowActivationChanged (bool isNowActive)
{
    if (isNowActive && ! bTakingInChangedFiles && ! IsAnyClient())
    {
        const juce::ScopedValueSetter<bool> taking (bTakingInChangedFiles, true);
        if (sourcePane != nullptr)
            for (auto* editor : sourcePane->GetEditorTabs())
                editor->ReloadExternallyChangedFile();
        // The author may have edited the exported class in another editor.
        if (editableModule != nullptr)
            editableModule->ImportSourceIfChanged();
    }

    if (paneManager != nullptr)
        paneManager->BringDetachedWindowsToFront (isNowActive);
}

bool CMainInterface::CanQuit()
{
    if (! IsAnyClient())
        return LetTheDesignerGo (true);

    // A test client gives its set-up back to the designer before it goes.
    if (GetDebuggerClient() == nullptr)
        return true;
    juce::ValueTree settings ("test settings");
    settings.setProperty ("commandName", 3, nullptr);
    StopTestMode();
    SaveTestModeStateToTree (settings, IsProfileClient());
    auto& state = testRoad->GetClientTestModeState();
    LogTestModeState (state);
    LogLine ("saved test mode settings to vtSettings:");
    LogTestModeSettings (settings);
    LogLine ("Sending dmcTestModeSettings from client, " + juce::String (state.testModeCables.getNumChildren()) + " cables");
    SendMessageToPeer (settings);

    juce::ValueTree windowState ("window state");
    windowState.setProperty ("commandName", 16, nullptr);
    windowState.setProperty ("dmcWindowState", GetMainWindowState(), nullptr);
    SendMessageToPeer (windowState);

    LogLine ("Sending dmcQuitting from client");
    juce::ValueTree closing ("closing");
    closing.setProperty ("commandName", 12, nullptr);
    SendMessageToPeer (closing);
    return true;
}

bool CMainInterface::LetTheDesignerGo (bool askToSave)
{
    if (askToSave && ! AskToSaveChanges())
        return false;
    // A client stopped at a breakpoint is let run first, so that it hears
    // the quit and ends its module in order instead of being ended by a
    // signal once the designer has gone.
    SendQuitToClient();
    return true;
}

//==============================================================================
void CMainInterface::resized()
{
    if (paneManager != nullptr)
        paneManager->UpdateLayout();
}

void CMainInterface::PaneVisibilityChanged()          { RebuildMenus(); }
void CMainInterface::PanesMaximized()                 { RebuildMenus(); }
void CMainInterface::PanesRestored()                  { RebuildMenus(); }
void CMainInterface::PaneDetached (CBasePane*)        { RebuildMenus(); }
void CMainInterface::DetachedPaneMinimised (CBasePane*, bool) { RebuildMenus(); }

void CMainInterface::PaneDocked (CBasePane* pane)
{
    ShowComponentOnInterface (pane);
    RebuildMenus();
}

//==============================================================================
void CMainInterface::CreateRack()
{
    rackRecord = std::make_unique<OmbrixObjects>();
    cabinetManager = std::make_unique<CTrellaneCabinetManager> (rackRecord.get(), this, this);
    cabinetManager->fitToHostViewport = false;
    rackRecord->cabinetManager = cabinetManager.get();
    soundManager = std::make_unique<OmbSoundManager>();
    rackRecord->soundManager = soundManager.get();
    audioPath.SetSoundManager (soundManager.get());
    CMainAudioPath::SetProcessPath (&audioPath);

    // The designer program's rack: cabinets are neither dragged nor selected
    // by a click, a module dropped outside every cabinet goes to the first,
    // and cabinets are as narrow as their content.
    cabinetManager->cabinetDraggingAllowed = false;
    cabinetManager->cabinetClickSelectionAllowed = false;
    cabinetManager->SetMinimumCabinetWidth (30);
    cabinetManager->LayoutCabinets (true);
    cabinetManager->newCabinetOnDrop = false;
    // A test client's cabinets offer their pop-up menu, whose steps its Edit
    // menu undoes. The designer's one cabinet holds the module under design
    // and offers none: a cabinet added there would stay, out of reach of the
    // designer's undo. The rack's questions (and a module's "Save Module
    // Preset") come up in the program's message dialog.
    cabinetManager->cabinetContextMenusAllowed = IsAnyClient();
    // Saving a cabinet adds nothing to the rack: the designer's cabinet
    // offers that alone.
    cabinetManager->cabinetSaveMenuAllowed = true;
    cabinetManager->showSaveCabinetDialog = [this] (Cabinet& cabinet, juce::Point<int> position)
    {
        auto* rack = cabinetManager.get();
        if (rack == nullptr)
            return;
        if (rack->saveCabinetDialog == nullptr)
            rack->saveCabinetDialog = std::make_unique<SaveCabinetDialog> (rackRecord.get());
        if (auto* dialog = dynamic_cast<SaveCabinetDialog*> (rack->saveCabinetDialog.get()))
            dialog->Show (&cabinet, rack, position);
    };
    rackDialogHost = std::make_unique<CRackDialogHost> (*cabinetManager, *this);
    cabinetManager->dialogHost = rackDialogHost.get();
    // The designer keeps no module presets: its rack says so when asked to
    // save one.
    if (IsAnyClient())
    {
        rackPresetServices = std::make_unique<RackPresetServices> (*cabinetManager);
        cabinetManager->presetServices = rackPresetServices.get();
        cabinetManager->setVisible (false);
        // A test client's computer keyboard plays the module under test
        // through the keyboard window (View > "Show Virtual Keyboard").
        cabinetManager->makeKeyboardWindow = [] (OmbrixObjects* record) -> std::unique_ptr<QJX>
        {
            return record != nullptr ? std::make_unique<QJXWindow> (*record) : nullptr;
        };

        // The preset manager makes the shared preset database; the
        // scanner's first pass brings it in line with the preset folders and
        // its broadcast fills the manager's lists.
        presetManager = std::make_unique<PresetManager> (rackRecord.get(), this);
        rackRecord->presetManager = presetManager.get();
        cabinetManager->presetMessages = presetManager.get();
        presetBrowser = std::make_unique<PresetDropList> (rackRecord.get());
        presetManager->SetBrowser (presetBrowser.get());
        presetManager->GetDatabase()->LoadAndStartScanning();
    }
}

void CMainInterface::ReleaseRack()
{
    // The main window's settings may be written after the rack is gone.
    SaveRackUIState();
    // The browser's lists and save window leave the rack's window first.
    if (presetManager != nullptr)
        presetManager->SetBrowser (nullptr);
    presetBrowser.reset();
    if (cabinetManager != nullptr)
    {
        // The save dialog's frame goes while the window it shows in is whole.
        cabinetManager->showSaveCabinetDialog = nullptr;
        cabinetManager->saveCabinetDialog.reset();
        cabinetManager->dialogHost = nullptr;
        cabinetManager->presetServices = nullptr;
        cabinetManager->presetMessages = nullptr;
        cabinetManager->SetCatalog (nullptr);
    }
    rackDialogHost.reset();
    rackPresetServices.reset();
    cabinetManager.reset();
    // After the rack: the database's favourites and recents are written
    // once nothing of the rack is left.
    if (rackRecord != nullptr)
        rackRecord->presetManager = nullptr;
    presetManager.reset();
    if (CMainAudioPath::GetProcessPath() == &audioPath)
        CMainAudioPath::SetProcessPath (nullptr);
    // The device is closed before the sounds' mixer goes.
    ShutdownAudio();
    audioPath.SetSoundManager (nullptr);
    if (rackRecord != nullptr)
    {
        rackRecord->cabinetManager = nullptr;
        rackRecord->soundManager = nullptr;
    }
    soundManager.reset();
    rackRecord.reset();
}

//==============================================================================
void CMainInterface::ShutDown()
{
    // The engine's start ends first, and the lines held behind it are written.
    bShuttingDown = true;
    StopAudio();
    ShutdownAudio();
    // Java threads waiting for the message thread in a native stop waiting,
    // and posted changes stop acting, before anything joins those threads or
    // closes what they reach.
    if (rackRecord != nullptr && rackRecord->exitThread != nullptr)
        rackRecord->exitThread->signalThreadShouldExit();
    FinishJavaEngineStart();

    // Threads first: nothing may log once the logger is gone. The engine's
    // log lines stop reaching this controller (once this returns, none is
    // being handed to it), the pipe end closes (its reader comes with the
    // channel), the web client stops.
    JavaEngine::RemoveListener (this);
    testRoad->CloseAll();
    inProcessTestModule.reset();
    if (debugComm != nullptr)
        debugComm->StopThreads (2000);

    if (bStarted)
        undoManager.removeChangeListener (this);

    commandManager.reset();
    // The editor's preview controls go while the rack record they name lives.
    skinEditor.reset();

    // No cable may outlive the module documents and panes that go next.
    if (cabinetManager != nullptr)
        if (auto* cables = cabinetManager->GetCableMgr())
            cables->RemoveAllCables();

    // The library classes' browse information is kept for the next start.
    if (bStarted)
        SaveJavaBrowseInfoFile();

    // The module under design asks the services while it goes; it leaves the
    // cabinet and the panes stop following it first.
    if (designPane != nullptr)
        designPane->DetachModuleFromCabinet();
    if (sourcePane != nullptr)
        sourcePane->AttachToModule (nullptr);
    if (editableModule != nullptr)
        editableModule->RemoveListener (this);
    // The sets' controls ask the services while they go.
    controlSetLibrary.reset();
    editableModule.reset();

    // Panes: the manager first, then the panes it lays out.
    if (paneManager != nullptr)
        paneManager->RemoveListener (this);
    paneManager.reset();
    designPane.reset();
    controlsPane.reset();
    if (sourcePane != nullptr)
        sourcePane->RemoveListener (this);
    if (outputPane != nullptr)
        outputPane->RemoveListener (this);
    if (debugComm != nullptr && sourcePane != nullptr)
        debugComm->removeActionListener (sourcePane.get());
    sourcePane.reset();
    propertiesPane.reset();
    outputPane.reset();

    // The shell's own dialogs go while the look and feel and the rack record
    // they were made with still exist.
    tempoWindow.reset();
    tempoDialog.reset();
    preferencesDialog.reset();
    aboutBox.reset();
    softwareUpdater.reset();

    // The library's writer stops within its limit and the skin lists go
    // before the overlays their pictures show.
    skinLibrary.reset();
    SaveOverlayIds();
    ClearOverlays();
    ClearScrewHeads();
    overlayIdsFile.reset();

    // The rack and its modules go while the engine still exists.
    ReleaseRack();

    // The shared objects go with the last controller.
    if (ReleaseControllerCount() == 0)
    {
        // The host settings the account page used are written as they go.
        if (OmbrixPrefs::HasInstance())
            OmbrixPrefs::DeleteInstance();
        ResourceManager::DeleteInstance();
        if (javaEngine != nullptr)
            JavaEngine::DeleteInstance();
        // The drawings parsed for the skins go with the last rack that drew
        // them; a later rack parses them again.
        if (auto* svgCache = SvgDrawableCache::GetInstance (false))
        {
            SvgDrawableCache::DeleteAll (svgCache);
            delete svgCache;
        }
    }
    javaEngine = nullptr;

    DeleteFilesOnExit();

    // The look and feel goes once nothing uses it: the framework's default
    // falls back to its own, and the children hear of the change.
    if (lookAndFeel != nullptr)
    {
        if (&juce::LookAndFeel::getDefaultLookAndFeel() == lookAndFeel.get())
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        setLookAndFeel (nullptr);
        lookAndFeel.reset();
    }

    // The web client's worker may still report; it is released while the log
    // still exists.
    moduleServices.reset();
    if (bPropertiesStoreHeld)
    {
        if (auto* store = ModulePropertiesStore::GetInstance())
            if (! store->Save())
                LogLine ("The module properties could not be saved");
        ModulePropertiesStore::Release();
        bPropertiesStoreHeld = false;
    }
    // The views of the catalog go before the web client that holds it.
    rackCatalog.reset();
    moduleCatalog.reset();
    webStatusWindow.reset();
    if (OmbrixWeb::GetRefCount() > 0)
        OmbrixWeb::GetInstance()->removeActionListener (this);
    OmbrixWeb::Release();

    // What the streams still hold is logged while the log exists.
    standardStreams.reset();

    if (logger != nullptr)
    {
        if (GetProcessLogger() == logger.get())
            InstallProcessLogger (nullptr);
        logger.reset();
    }

    if (bStarted)
    {
        TranslationTable::WithdrawFromFramework();
        TranslationTable::SetCurrent (nullptr);
    }
}
