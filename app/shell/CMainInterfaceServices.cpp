// The services-interface operations of the controller that are not kept with
// the preferences, folders and settings file.

#include "app/shell/CMainInterface.h"

#include <unistd.h>
#include "app/shell/CDebuggerQueries.h"
#include "source/CSourcePane.h"
#include "app/shell/CTrellaneCabinetManager.h"
#include "runtime/engine/OmbrixObjects.h"
#include "designer/module/CEditableModule.h"
#include "designer/module/CTestModeModule.h"
#include "services/TimeStampLogger.h"
#include "runtime/engine/JavaEngineProcessFlags.h"
#include "web/OmbrixWeb.h"
#include "platform/PlatformFolders.h"
#include "app/shell/CMainMenuBarModel.h"
#include "ui/panes/CDetachedWindow.h"

//==============================================================================
bool CMainInterface::IsPaneComponentVisible (juce::Component* pane)
{
    // A missing pane manager or a null pane counts as not visible, so callers can pass a pane that
    // has not been created.
    if (paneManager == nullptr || pane == nullptr)
        return false;

    // A detached pane is judged by its window and not by its own flag: the window must exist, be
    // visible and not be minimised.
    if (auto* basePane = dynamic_cast<CBasePane*> (pane); basePane != nullptr && basePane->IsDetached())
    {
        auto* window = basePane->GetDetachedWindow();
        if (window == nullptr || ! window->isVisible())
            return false;

        auto* peer = window->getPeer();
        if (peer == nullptr && window->getParentComponent() != nullptr)
            peer = window->getParentComponent()->getPeer();
        // Without a native peer there is nothing that could be minimised, so the pane counts as
        // visible.
        return ! (peer != nullptr && peer->isMinimised());
    }

    // For a docked pane this is the component's own flag only; a hidden parent does not change the
    // answer.
    return pane->isVisible();
}

juce::Component* CMainInterface::GetDesignPaneComponent()
{
    return designPane.get();
}

// True as soon as one shown pane in one of the rows is both visible and maximised. A maximised
// pane that is hidden does not count.
bool CMainInterface::CanRestorePanes()
{
    if (paneManager == nullptr)
        return false;

    for (int r = 0; r < paneManager->GetNumRows(); ++r)
        if (auto* row = paneManager->GetRow (r))
            for (int i = 0; i < row->GetNumShownPanes(); ++i)
                if (auto* pane = row->GetShownPane (i); pane != nullptr && pane->isVisible()
                                                   && pane->GetState() == CBasePane::stateMaximized)
                    return true;
    return false;
}

void CMainInterface::RefreshWindowTitle()
{
    if (mainWindow == nullptr)
        return;

    auto title = GetWindowTitle();
    // The name is set only when it differs, so this can be called often without touching the
    // native window each time.
    if (title != mainWindow->getName())
        mainWindow->setName (title);
}

void CMainInterface::RebuildMenus()
{
    // Callers need not know whether the menu bar exists yet; without it the request is simply
    // dropped.
    if (menuBarModel != nullptr)
        menuBarModel->RebuildDesignerMenus();
}

//==============================================================================
juce::UndoManager* CMainInterface::GetUndoManager (bool respectSuspension)
{
    return ApplyUndoSuspension (&undoManager, respectSuspension);
}

CMainInterface* CMainInterface::GetMainInterface() { return this; }
// The accessors from here on lend a plain pointer while the controller keeps ownership. The
// pointer is null when the object does not exist, so callers have to test it. GetModule and
// GetEditableModule give the same object.
CEditableModule* CMainInterface::GetEditableModule() { return editableModule.get(); }
CEditableModule* CMainInterface::GetModule() { return editableModule.get(); }
CSourcePane* CMainInterface::GetSourcePane() { return sourcePane.get(); }
COutputPane* CMainInterface::GetOutputPane() { return outputPane.get(); }
CGuiDesignerPanel* CMainInterface::GetDesignPanel() { return designPane.get(); }
CPropertiesPane* CMainInterface::GetPropertiesPane() { return propertiesPane.get(); }
CControlsPane* CMainInterface::GetControlsPane() { return controlsPane.get(); }
CBasePane* CMainInterface::GetSourcePaneHolder() const noexcept { return sourcePane.get(); }
juce::Component* CMainInterface::GetMainComponent() { return this; }
CTrellaneCabinetManager* CMainInterface::GetCabinetManager() { return cabinetManager.get(); }
OmbrixObjects* CMainInterface::GetOmbrixObjects() { return rackRecord.get(); }
bool CMainInterface::IsPaneVisible (juce::Component* pane) { return IsPaneComponentVisible (pane); }

// Editing needs phase 2, so it is closed during a build and during a test. In phase 2 a debugging
// session closes it as well, except when IsDebuggerLaunched() is true.
bool CMainInterface::CanEditModule()
{
    return GetTestModePhase() == 2 && ! (IsDebugging() && ! IsDebuggerLaunched());
}

// Phase 1 only: while the module is still being built, in phase 0, this is false.
bool CMainInterface::IsTestModeRunning() { return testRoad->GetTestModePhase() == 1; }
int CMainInterface::GetTestModePhase() { return testRoad->GetTestModePhase(); }
bool CMainInterface::IsTestModeDebugging() { return testRoad->IsTestModeDebugging(); }
bool CMainInterface::IsTestClientRunning() { return testRoad->IsTestClientRunning(); }
bool CMainInterface::IsUndoing() { return bUndoing; }
bool CMainInterface::IsRedoing() { return bRedoing; }
juce::String CMainInterface::GetCommonDataFolder()
{
    return PlatformFolders::GetCommonApplicationDataFolder().getFullPathName();
}

// The comparison is strict, so the answer is false once the maximum is reached. With the design
// pane hidden it is false at any zoom.
bool CMainInterface::CanZoomIn()
{
    return GetDesignZoom() < GetMaxDesignZoom() && IsPaneVisible (GetDesignPaneComponent());
}

bool CMainInterface::CanZoomOut()
{
    return GetDesignZoom() > GetMinDesignZoom() && IsPaneVisible (GetDesignPaneComponent());
}

bool CMainInterface::IsZoomed()
{
    // A tolerant comparison, because a zoom that returns to 1 through float steps may miss it by a
    // rounding error and must still count as not zoomed.
    return ! juce::approximatelyEqual (GetDesignZoom(), 1.0f) && IsPaneVisible (GetDesignPaneComponent());
}

juce::ApplicationCommandManager* CMainInterface::GetCommandManager() { return commandManager.get(); }
bool CMainInterface::IsProjectModified() { return bProjectModified; }
void CMainInterface::SetProjectModified (bool modified)
{
    bProjectModified = modified;
    // Only setting the flag refreshes the title; clearing it changes the flag alone.
    if (modified)
        RefreshWindowTitle();
}

bool CMainInterface::InvokeCommandForKeyPress (const juce::KeyPress& key)
{
    if (commandManager == nullptr || commandManager->getKeyMappings() == nullptr)
        return false;

    const auto commandId = commandManager->getKeyMappings()->findCommandForKeyPress (key);
    // The key mappings answer 0 for a key that no command uses; false then tells the caller that
    // the key was not handled.
    if (commandId <= 0)
        return false;

    // The second argument asks for a direct call, so the command has already run when this
    // returns, and the result says whether a target performed it.
    return commandManager->invokeDirectly (commandId, false);
}

CTrellaneLookAndFeel* CMainInterface::GetDesignerLookAndFeel() { return lookAndFeel.get(); }
// The message is delivered to the listeners later through the message queue, so debugging has not
// stopped yet when this returns.
void CMainInterface::StopDebugging() { sendActionMessage ("stop debugging"); }
void CMainInterface::SetCompilePending (bool pending) { bCompilePending = pending; }

// A client quits without a question. The designer first asks LetTheDesignerGo, which gets
// askToSave, and a refusal there leaves the program running.
void CMainInterface::CloseApp (bool askToSave)
{
    LogLine ("Entered CloseApp");
    if (application == nullptr)
        return;
    // The framework's quit: CanQuit is not asked again.
    if (! IsAnyClient() && ! LetTheDesignerGo (askToSave))
        return;
    QuitApplication();
}

void CMainInterface::QuitApplication()
{
    juce::JUCEApplicationBase::quit();
#if JUCE_LINUX || JUCE_BSD
    // The framework's loop on this system looks at the quit only once a
    // dispatch round reports that it handled something, and a round that a
    // modal loop ran inside (the save question of File > Exit) reports
    // nothing: the program then sat in its wait until the next event of the
    // display, a pointer move. No message may be posted after the quit, so a
    // byte on a pipe of our own, watched by the loop, makes that event.
    static int wakePipe[2] = { -1, -1 };
    // The pipe is made and registered on the first call only and kept for the life of the process;
    // a later call just writes another byte.
    if (wakePipe[0] < 0)
    {
        // The quit itself has been requested above, so a failed pipe costs only the wake-up.
        if (::pipe (wakePipe) != 0)
            return;
        juce::LinuxEventLoop::registerFdCallback (wakePipe[0], [] (int fd)
        {
            // The byte has to be read, or the descriptor would stay readable and the loop would
            // call this again and again.
            char byte = 0;
            [[maybe_unused]] const auto got = ::read (fd, &byte, 1);
        });
    }
    const char byte = 1;
    [[maybe_unused]] const auto put = ::write (wakePipe[1], &byte, 1);
#endif
}

// The id the designer sent wins; otherwise the designed module's own.
juce::Uuid CMainInterface::GetTestModeModuleUUID()
{
    const auto& received = testRoad->GetReceivedModuleId();
    // A received id is returned at once. Without a module to ask, the null id goes back, so
    // callers must be ready for it.
    if (! received.isNull() || editableModule == nullptr)
        return received;
    auto bytes = editableModule->GetModuleUUID();
    // juce::Uuid reads exactly 16 bytes from the pointer it is given, so a block of any other size
    // must not reach the constructor below; the null id is returned instead.
    if (bytes.getSize() != 16)
        return received;
    return juce::Uuid (static_cast<const juce::uint8*> (bytes.getData()));
}
bool CMainInterface::IsTestModuleLaunched() { return testRoad->IsTestModuleLaunched(); }
bool CMainInterface::IsDownloadingModules() { return bDownloadingModules; }
// From the web client's log-in start until its answer: the web client
// keeps the state, the controller holds none of its own.
bool CMainInterface::IsLoggingIn() { return OmbrixWeb::GetRefCount() > 0 && OmbrixWeb::GetInstance()->IsLoggingIn(); }
bool CMainInterface::CanRestorePaneLayout() { return CanRestorePanes(); }
bool CMainInterface::IsBackgroundBuild() { return bBackgroundBuild; }
// Switching the flag off keeps the collected compiler messages, so they can still be read after
// the build; they go when the next background build begins.
void CMainInterface::SetBackgroundBuild (bool isBackground)
{
    bBackgroundBuild = isBackground;
    // Each background build keeps only its own compiler lines; the designer
    // builds in the background again and again while the author types.
    if (isBackground)
        backgroundBuildMessages.clear();
}
// The step after a background build: FinishRenderToModule calls it once the module file is saved.
// It readies the debugger port, loads the module into this process and starts the debugger on it.
// With start false it only clears the background flag.
void CMainInterface::StartBackgroundBuild (bool start)
{
    // Cleared before the early returns, so that no exit leaves later builds marked as background
    // ones.
    bBackgroundBuild = false;
    if (! start || sourcePane == nullptr)
        return;

    // The debugger reads the author's classes from this process's own virtual
    // machine. One started without the debugging agent can neither gain one
    // nor be made again in this process.
    FinishJavaEngineStart();
    // A negative port means that none is set. Without a Java engine this block is skipped and the
    // port stays as it is.
    if (debuggerPort < 0 && javaEngine != nullptr)
    {
        // A debugging client's port may have taken the designer's place; the
        // designer's own machine still listens on the port it started with.
        if (! jvmDebugAgentEnabled || ! JavaEngine::IsUsableDebugPort (jvmDebugPort))
        {
            LogLine ("StartBackgroundBuild: the Java engine runs without a debugger port; no class information is read");
            return;
        }
        debuggerPort = jvmDebugPort;
    }
    // The port is settled before the debugger connection is told of it, and both happen before
    // LaunchDebugger.
    AssignDebuggerPort();
    if (debugComm != nullptr)
        debugComm->SetPort (debuggerPort);

    // The rebuilt module loads here so that its classes exist to be read.
    // The last build's class, which nothing uses once its module has gone,
    // must not answer for the new one: its loader goes, and the new build's
    // classes are defined afresh.
    inProcessTestModule.reset();
    if (javaEngine != nullptr)
        javaEngine->ReleaseUnusedClassLoaders();
    // Built from the file the test road names, under the same id that GetTestModeModuleUUID gives
    // other callers, so both sides speak of one module.
    inProcessTestModule = std::make_unique<CTestModeModule> (this, rackRecord.get(), testRoad->GetModuleFilePath(), GetTestModeModuleUUID());
    sourcePane->LaunchDebugger (true);
}

juce::String CMainInterface::GetProjectFileName()
{
    // The later of the two separators counts, so mixed paths work: in "work/rack\Osc" they stand
    // at 4 and 9, and the name starts at 10. Without a separator both searches give -1 and the
    // whole path is the name.
    const auto slash = juce::jmax (projectPath.lastIndexOfChar ('/'), projectPath.lastIndexOfChar ('\\'));
    return slash < 0 ? projectPath : projectPath.substring (slash + 1);
}

void CMainInterface::ShowComponentOnInterface (juce::Component* component)
{
    if (component == nullptr)
        return;

    // Adding a component as a child does not pass ownership: the caller still owns it and must
    // keep it alive while it is shown.
    addAndMakeVisible (component);
    // The false brings the component to the front without giving it the keyboard focus.
    component->toFront (false);
}

void CMainInterface::GetInterfaceSize (int& width, int& height) { width = getWidth(); height = getHeight(); }
void CMainInterface::HideMainWindowTooltip()
{
    if (tooltipWindow != nullptr)
        tooltipWindow->hideTip();
}

void CMainInterface::ConstrainMainWindow()
{
    // Setting the same bounds again applies the window's size limits.
    if (mainWindow != nullptr)
        mainWindow->setBounds (mainWindow->getBounds());
}

bool CMainInterface::HasManufacturers() { return testRoad->HasManufacturers(); }

void CMainInterface::GetManufacturers (juce::Array<ManufacturerInfo>& result)
{
    // Cleared first, so a process without a web client returns an empty list and not the caller's
    // old entries.
    result.clear();
    // A profiling client works with the list the designer handed it at
    // launch; every other process asks its own web client.
    if (IsProfileClient())
    {
        for (const auto& child : testRoad->GetReceivedManufacturers())
            result.add ({ child["id"].toString(), child["companyName"].toString(), child["slug"].toString(),
                          child["companyWebsite"].toString() });
        return;
    }
    // The instance is asked for only while someone holds a reference to the web client, as in
    // IsLoggingIn.
    if (OmbrixWeb::GetRefCount() > 0)
        result = OmbrixWeb::GetInstance()->GetUserInfo().manufacturers;
}
void CMainInterface::SetTempo (double beatsPerMinute) { testRoad->SetTempo (beatsPerMinute); }
double CMainInterface::GetTempo() { return testRoad->GetTempo(); }


// Sent as a message, so the panel still shows its old content when this returns; code that needs
// the rebuilt panel cannot follow directly.
void CMainInterface::RebuildPropertyPanel() { sendActionMessage ("rebuild property panel"); }


// A size of zero or less also switches snapping off, because IsSnapEnabled requires a positive
// grid.
void CMainInterface::SetGridSize (float size)
{
    gridSize = size;
    // The grid is drawn across the whole module, under every layer.
    if (editableModule != nullptr)
        editableModule->repaint();
    RebuildMenus();
}

//==============================================================================
// Role, screw heads, remembered folders and preferences

bool CMainInterface::IsDebugClient() { return role == ProcessRole::debugClient; }
// A profiling client counts as a non-debug client too, so code that treats it differently must
// test IsProfileClient first or as well.
bool CMainInterface::IsNonDebugClient() { return role == ProcessRole::nonDebugClient || role == ProcessRole::profileClient; }
bool CMainInterface::IsAnyClient() { return IsDebugClient() || IsNonDebugClient(); }
bool CMainInterface::IsProfileClient() { return role == ProcessRole::profileClient; }
int CMainInterface::GetNumNewScrewHeads() { return newScrewHeads.size(); }
int CMainInterface::GetNumWornScrewHeads() { return wornScrewHeads.size(); }
// An index outside the list gives null and not an error. The index is a position among the files
// that were found, as LoadScrewHeads fills the list.
OverlayRecord* CMainInterface::GetNewScrewHead (int index) { return newScrewHeads[index]; }
OverlayRecord* CMainInterface::GetWornScrewHead (int index) { return wornScrewHeads[index]; }
int CMainInterface::GetDebuggerPort() { return debuggerPort; }
// Points at the state the test road holds, not at a copy, so a change made through it is seen by
// later users of that state.
TTestModeState* CMainInterface::GetTestModeState() { return &testRoad->GetTestModeState(); }
int CMainInterface::GetPolyphony() { return polyphony; }
void CMainInterface::SetLastImagesFolder (const juce::String& folder) { lastImagesFolder = folder; }
juce::String CMainInterface::GetLastImagesFolder() { return lastImagesFolder; }
juce::String CMainInterface::GetLastJarFilesFolder() { return lastJarFilesFolder; }
void CMainInterface::SetLastJarFilesFolder (const juce::String& folder) { lastJarFilesFolder = folder; }
juce::String CMainInterface::GetLastExtraResourcesFolder() { return lastExtraResourcesFolder; }
void CMainInterface::SetLastExtraResourcesFolder (const juce::String& folder) { lastExtraResourcesFolder = folder; }
juce::String CMainInterface::GetLastAudioFilesFolder() { return lastAudioFilesFolder; }
void CMainInterface::SetLastAudioFilesFolder (const juce::String& folder) { lastAudioFilesFolder = folder; }
juce::String CMainInterface::GetLastModuleSourceExportFolder() { return lastModuleSourceExportFolder; }
void CMainInterface::SetLastModuleSourceExportFolder (const juce::String& folder) { lastModuleSourceExportFolder = folder; }
// Returned by reference: callers change the controller's own list. Nothing here cuts it to
// GetMaxRecentFiles, so whoever adds an entry has to keep the limit.
juce::StringArray& CMainInterface::GetRecentFiles() { return recentFiles; }
int CMainInterface::GetMaxRecentFiles() { return 15; }
juce::String CMainInterface::GetJdkFolder() { return jdkFolder; }
void CMainInterface::SetJdkFolder (const juce::String& folder) { jdkFolder = folder; }
juce::AudioDeviceManager* CMainInterface::GetAudioDeviceManager() { return &deviceManager; }
void CMainInterface::SetCodeEditorTypeface (const juce::String& typefaceName)
{
    // The value is stored even without a source pane; an existing pane is told at once so that its
    // open editors follow.
    codeEditorTypeface = typefaceName;
    if (sourcePane != nullptr)
        sourcePane->SetCodeEditorTypeface (typefaceName);
}

void CMainInterface::SetCodeEditorFontHeight (float height)
{
    codeEditorFontHeight = height;
    if (sourcePane != nullptr)
        sourcePane->SetCodeEditorFontHeight (height);
}
bool CMainInterface::GetCodeEditorUsesTabs() { return bCodeEditorUsesTabs; }
int CMainInterface::GetCodeEditorTabSize() { return codeEditorTabSize; }
bool CMainInterface::GetCodeEditorIndentClass() { return bCodeEditorIndentClass; }
bool CMainInterface::GetResetZoomOnModeSwitch() { return bResetZoomOnModeSwitch; }
void CMainInterface::SetResetZoomOnModeSwitch (bool reset) { bResetZoomOnModeSwitch = reset; }
float CMainInterface::GetGridSize() { return gridSize; }
int CMainInterface::GetSnapOptions() { return snapOptions; }
void CMainInterface::SetSnapOptions (int options) { snapOptions = options; }
// Needs both a positive grid size and at least one snap option; either one at zero turns all
// snapping off.
bool CMainInterface::IsSnapEnabled() { return GetGridSize() > 0.0f && GetSnapOptions() != 0; }
// The two low bits of the options belong to horizontal snapping and the next two to vertical.
// Options 5 is 1 + 4 and turns on both; options 8 turns on vertical only.
bool CMainInterface::IsHorizontalSnapOn() { return IsSnapEnabled() && (GetSnapOptions() & 3) != 0; }
bool CMainInterface::IsVerticalSnapOn() { return IsSnapEnabled() && (GetSnapOptions() & 12) != 0; }
// The leading ff is the alpha value, which makes this mid grey fully opaque.
juce::Colour CMainInterface::GetDefaultDesignBackgroundColour() { return juce::Colour (0xff808080); }
bool CMainInterface::GetShowSelectionRects() { return bShowSelectionRects; }
void CMainInterface::SetShowSelectionRects (bool show)
{
    bShowSelectionRects = show;
    // The rectangles are part of how the controls are drawn, so they must all be painted again for
    // the change to show.
    RepaintAllControls();
}
void CMainInterface::ToggleShowSelectionRects() { SetShowSelectionRects (! GetShowSelectionRects()); }
float CMainInterface::GetSelectionRectOpacity() { return selectionRectOpacity; }
bool CMainInterface::GetBackupFilesWhenSaving() { return bBackupFilesWhenSaving; }
void CMainInterface::SetBackupFilesWhenSaving (bool backup) { bBackupFilesWhenSaving = backup; }
bool CMainInterface::GetAutoUpdateApp() { return bAutoUpdateApp; }
bool CMainInterface::GetShowCompilerWarnings() { return bShowCompilerWarnings; }
bool CMainInterface::GetShowVerboseCompilerOutput() { return bShowVerboseCompilerOutput; }
void CMainInterface::SetAutoUpdateExternalSource (bool autoUpdate)
{
    bAutoUpdateExternalSource = autoUpdate;
    // The extra files' tabs watch their files only while this is on: a tab
    // whose watch stopped while it was off looks again once it is back on.
    if (sourcePane != nullptr)
    {
        const auto& tabs = sourcePane->GetEditorTabs();
        // Starts at 1 because tab 0 is not an extra file; with one tab or none the loop does
        // nothing.
        for (int i = 1; i < tabs.size(); ++i)
            tabs[i]->SetFileWatching (autoUpdate);
    }
}
bool CMainInterface::GetAutoUpdateExternalSource() { return bAutoUpdateExternalSource; }
int CMainInterface::GetCompressionLevel() { return compressionLevel; }
bool CMainInterface::GetUseOpenGL() { return bUseOpenGL; }
void CMainInterface::SetUseOpenGL (bool use) { bUseOpenGL = use; }
// Nothing attaches an OpenGL context to the window yet.
bool CMainInterface::IsOpenGLAttached() { return false; }
bool CMainInterface::GetShouldEditorDisplayTypeTooltips() { return bEditorTypeTooltips; }
bool CMainInterface::GetShouldEditorDisplayDebuggerTooltips() { return bEditorDebuggerTooltips; }
bool CMainInterface::GetAutoComplete() { return bAutoComplete; }
bool CMainInterface::GetTooltipsEnabledForLibrary() { return bLibraryTooltips; }
bool CMainInterface::GetAutoUpdateExternalJarFiles() { return bAutoUpdateExternalJarFiles; }
void CMainInterface::SetAutoUpdateExternalJarFiles (bool autoUpdate) { bAutoUpdateExternalJarFiles = autoUpdate; }
void CMainInterface::SetAutoImportModuleSource (bool autoImport) { bAutoImportModuleSource = autoImport; }
bool CMainInterface::GetAutoImportModuleSource() { return bAutoImportModuleSource; }

//==============================================================================
// Debugger data, answered from the debugger connection.

CDebugComm* CMainInterface::GetDebugComm() { return debugComm.get(); }
// Here and in the forwarding methods below the answer comes straight from debuggerQueries, which
// must exist before the first of them is called.
bool CMainInterface::IsDebugging() { return debuggerQueries->IsDebugging(); }
// The designer's source pane knows every kind of stop, a pause included (the
// connection's run state says only "pause requested" after one); a process
// without the pane asks the connection.
bool CMainInterface::IsDebuggeeStopped()
{
    // Without a debugging session both this and IsDebuggeeRunning answer false, so "not stopped"
    // must not be read as "running".
    if (sourcePane != nullptr)
        return IsDebugging() && sourcePane->IsExecutionStopped();
    return debuggerQueries->IsDebuggeeStopped();
}

bool CMainInterface::IsDebuggeeRunning()
{
    // While a session lasts and the source pane exists, this is the exact opposite of
    // IsDebuggeeStopped, since both read the same flag of the pane.
    if (sourcePane != nullptr)
        return IsDebugging() && ! sourcePane->IsExecutionStopped();
    return debuggerQueries->IsDebuggeeRunning();
}
void CMainInterface::GetVariableInfo (CJavaVariable* variable, bool fetchValues) { debuggerQueries->GetVariableInfo (variable, fetchValues); }
bool CMainInterface::GetVariablesForClass (const juce::uint8* referenceTypeId, juce::OwnedArray<CJavaVariable>* fields, bool fetchValues) { return debuggerQueries->GetVariablesForClass (referenceTypeId, fields, fetchValues); }
bool CMainInterface::RetrieveObjectValues (const juce::uint8* objectId, juce::OwnedArray<CJavaVariable>* fields, bool fetchValues) { return debuggerQueries->RetrieveObjectValues (objectId, fields, fetchValues); }
bool CMainInterface::GetThreadIDs (juce::Array<TThreadEntry*>* threads, bool clearFirst) { return debuggerQueries->GetThreadIDs (threads, clearFirst); }
bool CMainInterface::GetCallStack (const juce::uint8* threadId, TCallStack* callStack) { return debuggerQueries->GetCallStack (threadId, callStack); }
bool CMainInterface::GetLocalVariables (const TDebugLocation* location, juce::OwnedArray<CJavaVariable>* variables, bool fetchFields) { return debuggerQueries->GetLocalVariables (location, variables, fetchFields); }
bool CMainInterface::GetValueOfLocalVariable (const TDebugLocation* location, const juce::uint8* frameId, CJavaVariable* variable) { return debuggerQueries->GetValueOfLocalVariable (location, frameId, variable); }
bool CMainInterface::FillClassVariable (const juce::String& className, CJavaVariable* variable, bool fetchValues)
{
    // The module's class is named without its package; its source tab knows it.
    if (sourcePane != nullptr && debuggerQueries->FillClassVariable (sourcePane->GetEditorTabs(), className, variable, fetchValues))
        return true;
    // Reached when there is no source pane and also when the search through its tabs found
    // nothing; the name is then looked up just as the caller gave it.
    return debuggerQueries->FillClassVariable (className, variable, fetchValues);
}
bool CMainInterface::GetArrayElements (CJavaVariable* arrayVariable, int first, int count) { return debuggerQueries->GetArrayElements (arrayVariable, first, count); }
bool CMainInterface::GetObjectFields (CJavaVariable* arrayVariable, bool withValues, int first, int count) { return debuggerQueries->GetObjectFields (arrayVariable, withValues, first, count); }
// className, methodName and line are references that carry the results back to the caller, beside
// the returned number.
int CMainInterface::GetLocationInfo (const TDebugLocation* location, juce::String& className, juce::String& methodName, int& line, bool dotted) { return debuggerQueries->GetLocationInfo (location, className, methodName, line, dotted); }
bool CMainInterface::HasSuperclassBesidesObject (const juce::uint8* referenceTypeId) { return debuggerQueries->HasSuperclassBesidesObject (referenceTypeId); }
juce::String CMainInterface::GetSuperClassName (const juce::uint8* referenceTypeId) { return debuggerQueries->GetSuperClassName (referenceTypeId); }
int CMainInterface::GetClassFields (const juce::uint8* referenceTypeId) { return debuggerQueries->GetClassFields (referenceTypeId); }
int CMainInterface::GetArrayLength (CJavaVariable* arrayVariable) { return debuggerQueries->GetArrayLength (arrayVariable); }
juce::uint8* CMainInterface::GetArrayElementTypeID (CJavaVariable* arrayVariable) { return debuggerQueries->GetArrayElementTypeID (arrayVariable); }
bool CMainInterface::GetObjectValues (const juce::uint8* objectId, CJavaVariable* field) { return debuggerQueries->GetObjectValues (objectId, field); }
bool CMainInterface::RefreshThreadList (const TDebugLocation* location) { return debuggerQueries->RefreshThreadList (location); }
// Lends the list that debuggerQueries returns; the caller gets no copy and must not delete it.
juce::Array<TThreadEntry*>* CMainInterface::GetThreadList() { return debuggerQueries->GetThreadList(); }
