// The services-interface operations of the controller that are not kept with
// the preferences, folders and settings file.

#include "app/shell/CMainInterface.h"
#include "app/services/TimeStampLogger.h"
#include "platform/PlatformFolders.h"
#include "app/shell/CMainMenuBarModel.h"
#include "ui/panes/CDetachedWindow.h"

//==============================================================================
bool CMainInterface::IsPaneComponentVisible (juce::Component* pane)
{
    if (paneManager == nullptr || pane == nullptr)
        return false;

    if (auto* basePane = dynamic_cast<CBasePane*> (pane); basePane != nullptr && basePane->IsDetached())
    {
        auto* window = basePane->GetDetachedWindow();
        if (window == nullptr || ! window->isVisible())
            return false;

        auto* peer = window->getPeer();
        if (peer == nullptr && window->getParentComponent() != nullptr)
            peer = window->getParentComponent()->getPeer();
        return ! (peer != nullptr && peer->isMinimised());
    }

    return pane->isVisible();
}

juce::Component* CMainInterface::GetDesignPaneComponent()
{
    return designPane.get();
}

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
    if (title != mainWindow->getName())
        mainWindow->setName (title);
}

void CMainInterface::RebuildMenus()
{
    if (menuBarModel != nullptr)
        menuBarModel->RebuildDesignerMenus();
}

//==============================================================================
juce::UndoManager* CMainInterface::GetUndoManager (bool respectSuspension)
{
    return ApplyUndoSuspension (&undoManager, respectSuspension);
}

CEditableModule* CMainInterface::GetEditableModule() { return nullptr; }
CEditableModule* CMainInterface::GetModule() { return nullptr; }
CMainInterface* CMainInterface::GetMainInterface() { return this; }
CTrellaneCabinetManager* CMainInterface::GetCabinetManager() { return nullptr; }
void CMainInterface::UpdateDesignPanelLayout() {}
CControlsPane* CMainInterface::GetControlsPane() { return nullptr; }
CGuiDesignerPanel* CMainInterface::GetDesignPanel() { return nullptr; }
CSourcePane* CMainInterface::GetSourcePane() { return nullptr; }
CPropertiesPane* CMainInterface::GetPropertiesPane() { return nullptr; }
COutputPane* CMainInterface::GetOutputPane() { return nullptr; }
bool CMainInterface::IsPaneVisible (juce::Component* pane) { return IsPaneComponentVisible (pane); }
CEditableControl* CMainInterface::FindControlByUUID (const juce::Uuid&) { return nullptr; }
void CMainInterface::GenerateModuleSource (CCodeEditor*, bool) {}
juce::String CMainInterface::GetIndentString() { return "\t"; }
juce::String CMainInterface::GetIndentForLevel (int level)
{
    // The module source editor answers once the source pane exists; until then
    // the unit is one tab.
    return juce::String::repeatedString (GetIndentString(), juce::jmax (0, level) + (GetCodeEditorIndentClass() ? 1 : 0));
}

juce::String CMainInterface::GetModuleSourceText() { return {}; }
void CMainInterface::WriteCodeEditorLineInfo (juce::ValueTree&) {}
void CMainInterface::SetSourceLineProperties (const juce::ValueTree&) {}
juce::String CMainInterface::GetModuleClassName() { return {}; }
juce::String CMainInterface::GetModuleJavaFileName() { return {}; }
juce::String CMainInterface::GetModuleJarFileName() { return {}; }
juce::String CMainInterface::GetModulePackageName() { return {}; }
juce::String CMainInterface::GetModuleJarPath() { return {}; }
int CMainInterface::TakeNextControlNumber (int controlType) { juce::ignoreUnused (controlType); return 1; }
void CMainInterface::MakeDefaultControlNames (CEditableControl*, juce::String&, juce::String&, juce::String&) {}
CPropertyPanel* CMainInterface::GetPropertyPanel() { return nullptr; }
int CMainInterface::GetModuleWidth() { return 0; }
int CMainInterface::GetModuleHeight() { return 0; }
int CMainInterface::GetNumFactorySkins() { return 0; }
int CMainInterface::GetNumUserSkins() { return 0; }
Skin* CMainInterface::GetFactorySkin (int) { return nullptr; }
Skin* CMainInterface::GetFactorySkinAt (int) { return nullptr; }
Skin* CMainInterface::GetUserSkin (int) { return nullptr; }
Skin* CMainInterface::GetUserSkinAt (int) { return nullptr; }
juce::String CMainInterface::GetSkinNameForUUID (const juce::Uuid&) { return {}; }
Skin* CMainInterface::FindFactorySkin (const juce::String&, const juce::String&) { return nullptr; }
Skin* CMainInterface::FindUserSkin (const juce::String&, const juce::String&) { return nullptr; }
Skin* CMainInterface::FindSkinByUUIDAndType (const juce::Uuid&, const juce::String&) { return nullptr; }
bool CMainInterface::IsControlNameAvailable (const juce::String&, CEditableControl*, bool) { return false; }
bool CMainInterface::IsDisplayNameAvailable (const juce::String&, CEditableControl*, bool) { return false; }
bool CMainInterface::IsVariableNameAvailable (const juce::String&, CEditableControl*, bool) { return false; }
int CMainInterface::GetControlSourceLine (CEditableControl*, const juce::String&) { return -1; }
int CMainInterface::FindSourceLineWithId (const juce::String&) { return -1; }
CCodeEditor* CMainInterface::GetModuleCodeEditor() { return nullptr; }
void CMainInterface::FillOverlayDropdown (juce::Array<juce::PropertyComponent*>&, juce::Value&, const juce::String&, const juce::String&, Skin*, const juce::String&, const juce::Uuid&, CEditableControl*) {}
juce::Uuid CMainInterface::GetSelectedControlId() { return {}; }
void CMainInterface::RegisterResource (const juce::String&, const juce::String&, const juce::String&, const juce::Image&) {}
juce::Uuid CMainInterface::GetResourceIdByName (const juce::String&) { return {}; }
float CMainInterface::GetDesignZoom() { return 1.0f; }
float CMainInterface::GetMinDesignZoom() { return 1.0f; }
float CMainInterface::GetMaxDesignZoom() { return 1.0f; }
void CMainInterface::SetDesignZoom (float) {}
bool CMainInterface::IsFrontmostControl (CEditableControl*) { return false; }
bool CMainInterface::IsBackmostControl (CEditableControl*) { return false; }
bool CMainInterface::IsFrontmostBackgroundObject (CEditableControl*) { return false; }
bool CMainInterface::IsBackmostForegroundControl (CEditableControl*) { return false; }
int CMainInterface::GetZOrderIndex (CEditableControl*) { return -1; }
void CMainInterface::BringControlToFront (CEditableControl*, bool, bool) {}
void CMainInterface::SendControlToBack (CEditableControl*, bool, bool) {}
void CMainInterface::BringControlForward (CEditableControl*) {}
bool CMainInterface::CanBringSelectedControlForward() { return false; }
bool CMainInterface::CanBringControlForward (CEditableControl*) { return false; }
bool CMainInterface::CanBringSelectedControlToFront() { return false; }
bool CMainInterface::CanBringControlToFront (CEditableControl*) { return false; }
bool CMainInterface::CanSendSelectedControlBackward() { return false; }
bool CMainInterface::CanSendControlBackward (CEditableControl*) { return false; }
bool CMainInterface::CanSendSelectedControlToBack() { return false; }
bool CMainInterface::CanSendControlToBack (CEditableControl*) { return false; }
void CMainInterface::NotifyControlToFront (CEditableControl*) {}
void CMainInterface::OnControlToFront() {}
void CMainInterface::NotifyControlForward (CEditableControl*) {}
void CMainInterface::OnControlForward() {}
void CMainInterface::NotifyControlToBack (CEditableControl*) {}
void CMainInterface::OnControlToBack() {}
void CMainInterface::NotifyControlBackward (CEditableControl*) {}
void CMainInterface::OnControlBackward() {}
bool CMainInterface::CanEditModule()
{
    return GetTestModePhase() == 2 && ! (IsDebugging() && ! IsDebuggerLaunched());
}

bool CMainInterface::IsTestModeRunning() { return testModePhase == 1; }
int CMainInterface::GetTestModePhase() { return testModePhase; }
bool CMainInterface::IsTestModeDebugging() { return bTestModeDebugging; }
bool CMainInterface::IsDebuggeeRunning() { return false; }
bool CMainInterface::IsDebuggeeStopped() { return false; }
bool CMainInterface::IsDebugging() { return false; }
bool CMainInterface::IsTestClientRunning() { return bTestClientRunning; }
juce::Image CMainInterface::GetFactorySkinThumbnail (int) { return {}; }
juce::Image CMainInterface::GetUserSkinThumbnail (int) { return {}; }
void CMainInterface::GetModuleSize (int& width, int& height) { width = 0; height = 0; }
bool CMainInterface::IsUndoing() { return bUndoing; }
bool CMainInterface::IsRedoing() { return bRedoing; }
CEditableControl* CMainInterface::DuplicateControl (CEditableControl*, int, int, bool) { return nullptr; }
juce::String CMainInterface::GetCommonDataFolder()
{
    return PlatformFolders::GetCommonApplicationDataFolder().getFullPathName();
}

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
    return ! juce::approximatelyEqual (GetDesignZoom(), 1.0f) && IsPaneVisible (GetDesignPaneComponent());
}

juce::ApplicationCommandManager* CMainInterface::GetCommandManager() { return commandManager.get(); }
bool CMainInterface::IsProjectModified() { return bProjectModified; }
void CMainInterface::SetProjectModified (bool modified)
{
    bProjectModified = modified;
    if (modified)
        RefreshWindowTitle();
}

int CMainInterface::GetControlSelectionState (const CEditableControl*) { return 0; }
bool CMainInterface::HasResourceName (const juce::String&, bool) { return false; }
int CMainInterface::GetNumSelectedControls() { return 0; }
void CMainInterface::GetSelectedControls (juce::Array<CEditableControl*>&) {}
void CMainInterface::AddControlToSelection (CEditableControl*, bool) {}
int CMainInterface::CountSelectedControlsNotLinkedTo (CEditableControl*) { return 0; }
void CMainInterface::RepaintAllControls() {}
void CMainInterface::CleanUpSelection (int) {}
void CMainInterface::ClearPrimarySelection() {}
bool CMainInterface::IsControlIdDuplicated (CEditableControl*) { return false; }
void CMainInterface::ConstrainSelectionMove (int&, int&) {}
void CMainInterface::SetControlSelected (CEditableControl*, bool) {}
bool CMainInterface::InvokeCommandForKeyPress (const juce::KeyPress& key)
{
    if (commandManager == nullptr || commandManager->getKeyMappings() == nullptr)
        return false;

    const auto commandId = commandManager->getKeyMappings()->findCommandForKeyPress (key);
    if (commandId <= 0)
        return false;

    return commandManager->invokeDirectly (commandId, false);
}

void CMainInterface::StartAudio() {}
void CMainInterface::StopAudio() {}
int CMainInterface::GetControlTypeIndex (const juce::Uuid&) { return 0; }
int CMainInterface::GetBackgroundLayerCount() { return 0; }
int CMainInterface::GetForegroundLayerCount() { return 0; }
juce::String CMainInterface::WriteExtraFileToTemp (int, const juce::String&) { return {}; }
void CMainInterface::UpdateExtraFileTabs (const juce::ValueTree&, const juce::ValueTree&) {}
void CMainInterface::AddExtraFileTabs (const juce::ValueTree&) {}
juce::String CMainInterface::GetExtraFileText (const juce::Uuid&) { return {}; }
void CMainInterface::RemoveExtraFileTab (const juce::ValueTree&) {}
void CMainInterface::OpenExtraFileTab (const juce::ValueTree&) {}
void CMainInterface::AddOutputText (const juce::String&) {}
void CMainInterface::PostOutputPaneMessage (const juce::String&) {}
juce::String CMainInterface::GetOutputItemText (int) { return {}; }
void CMainInterface::FindInSource() {}
CTrellaneLookAndFeel* CMainInterface::GetDesignerLookAndFeel() { return lookAndFeel.get(); }
void CMainInterface::OnDebuggingStarting (bool) {}
void CMainInterface::OnDebuggingStopped() {}
void CMainInterface::StopDebugging() { sendActionMessage ("stop debugging"); }
void CMainInterface::SetCompilePending (bool pending) { bCompilePending = pending; }
void CMainInterface::QueueMessageFromMaster (const juce::ValueTree&) {}
void CMainInterface::QueueMessageFromClient (const juce::ValueTree&) {}
void CMainInterface::SendMessageToPeer (const juce::ValueTree& message)
{
    // The pipe end to the designer sends it once the channel exists; the
    // designer has no end of its own here.
    juce::ignoreUnused (message);
}

void CMainInterface::CloseApp (bool askToSave)
{
    juce::ignoreUnused (askToSave);
    if (application != nullptr)
        application->systemRequestedQuit();
}

juce::OwnedArray<CJavaVariable>* CMainInterface::GetSourceTabClassVariables (const juce::String&) { return nullptr; }
void CMainInterface::GetVariableInfo (CJavaVariable*, bool) {}
bool CMainInterface::GetVariablesForClass (const juce::uint8*, juce::OwnedArray<CJavaVariable>*, bool) { return false; }
bool CMainInterface::RetrieveObjectValues (const juce::uint8*, juce::OwnedArray<CJavaVariable>*, bool) { return false; }
int CMainInterface::GetNumSourceTabs() { return 0; }
juce::String CMainInterface::GetSourceTabClassName (int) { return {}; }
juce::uint8* CMainInterface::GetSourceTabObjectID (int) { return nullptr; }
bool CMainInterface::FindSourceTab (const juce::String&) { return false; }
juce::uint8* CMainInterface::GetSourceTabRefTypeID (int) { return nullptr; }
juce::Uuid CMainInterface::GetTestModeModuleUUID() { return testModeModuleId; }
bool CMainInterface::GetThreadIDs (juce::Array<TThreadEntry*>*, bool) { return false; }
bool CMainInterface::GetCallStack (const juce::uint8*, TCallStack*) { return false; }
bool CMainInterface::GetLocalVariables (const TDebugLocation*, juce::OwnedArray<CJavaVariable>*, bool) { return false; }
bool CMainInterface::GetValueOfLocalVariable (const TDebugLocation*, const juce::uint8*, CJavaVariable*) { return false; }
void CMainInterface::SetModuleInstanceID (const juce::uint8*) {}
juce::String CMainInterface::GetSuperClassName (const juce::uint8*) { return {}; }
bool CMainInterface::FillClassVariable (const juce::String&, CJavaVariable*, bool) { return false; }
bool CMainInterface::GetArrayElements (CJavaVariable*, int, int) { return false; }
bool CMainInterface::GetObjectFields (CJavaVariable*, bool, int, int) { return false; }
int CMainInterface::GetLocationInfo (const TDebugLocation*, juce::String&, juce::String&, int&, bool) { return 0; }
void CMainInterface::RestoreSourceFileBreakpoints (const juce::String&, const juce::ValueTree&) {}
void CMainInterface::SetExtraFileBreakpoints (juce::ValueTree&) {}
bool CMainInterface::HasSuperclassBesidesObject (const juce::uint8*) { return false; }
int CMainInterface::GetClassFields (const juce::uint8*) { return 0; }
int CMainInterface::GetArrayLength (CJavaVariable*) { return 0; }
juce::uint8* CMainInterface::GetArrayElementTypeID (CJavaVariable*) { return nullptr; }
bool CMainInterface::GetObjectValues (const juce::uint8*, CJavaVariable*) { return false; }
CTestModeModule* CMainInterface::GetTestModeModule() { return nullptr; }
bool CMainInterface::RefreshThreadList (const TDebugLocation*) { return false; }
juce::Array<TThreadEntry*>* CMainInterface::GetThreadList() { return nullptr; }
CDebugComm* CMainInterface::GetDebugComm() { return nullptr; }
void CMainInterface::RegenerateConstructorCode (bool) {}
bool CMainInterface::IsInterestedInFileDrag (const juce::StringArray&) { return false; }
void CMainInterface::FilesDropped (const juce::StringArray&, int, int) {}
juce::OwnedArray<TProductCategory>* CMainInterface::GetCatalogProducts() { return nullptr; }
bool CMainInterface::IsUserLoggedIn() { return false; }
bool CMainInterface::IsTestModuleLaunched() { return bTestModuleLaunched; }
bool CMainInterface::IsDownloadingModules() { return bDownloadingModules; }
bool CMainInterface::IsLoggingIn() { return bLoggingIn; }
bool CMainInterface::CanRestorePaneLayout() { return CanRestorePanes(); }
bool CMainInterface::IsBackgroundBuild() { return bBackgroundBuild; }
void CMainInterface::SetBackgroundBuild (bool isBackground) { bBackgroundBuild = isBackground; }
void CMainInterface::StartBackgroundBuild (bool start)
{
    bBackgroundBuild = false;
    // The rebuild of the in-designer test module needs the source pane.
    juce::ignoreUnused (start);
}

juce::String CMainInterface::GetMainSourceClassSignature() { return {}; }
SoftwareUpdater* CMainInterface::GetSoftwareUpdater() { return nullptr; }
bool CMainInterface::IsDebuggerLaunched() { return false; }
void CMainInterface::LoadJavaBrowseInfo() {}
juce::String CMainInterface::GetProjectFileName()
{
    const auto slash = juce::jmax (projectPath.lastIndexOfChar ('/'), projectPath.lastIndexOfChar ('\\'));
    return slash < 0 ? projectPath : projectPath.substring (slash + 1);
}

void CMainInterface::ShowComponentOnInterface (juce::Component* component)
{
    if (component == nullptr)
        return;

    addAndMakeVisible (component);
    component->toFront (false);
}

bool CMainInterface::IsAutoCompleteListVisible() { return false; }
void CMainInterface::SaveBrowseInfoToTree (juce::ValueTree&) {}
void CMainInterface::LoadBrowseInfoFromTree (const juce::ValueTree&) {}
void CMainInterface::GetInterfaceSize (int& width, int& height) { width = getWidth(); height = getHeight(); }
void CMainInterface::SetPolyphony (int voices)
{
    polyphony = voices;
    sendActionMessage ("update menus");
}

bool CMainInterface::IsModuleBypassable() { return false; }
void CMainInterface::AdjustSourceUpdateLock (bool, const juce::String&) {}
bool CMainInterface::IsSourceUpdateLocked() { return false; }
int CMainInterface::CountControlsWithPendingCode() { return 0; }
void CMainInterface::EndCodeUpdateBatch (const juce::String&) {}
int CMainInterface::GetSourceUpdateLockCount() { return 0; }
void CMainInterface::ShowSaveControlSetDialog (CEditableControl*) {}
bool CMainInterface::ControlSetExists (const juce::Uuid&) { return false; }
bool CMainInterface::ControlSetNameExists (const juce::String&) { return false; }
juce::String CMainInterface::GetControlSetName (const juce::Uuid&) { return {}; }
void CMainInterface::AddControlSet (CControlSet*, bool, bool) {}
void CMainInterface::InsertControlSet (const juce::String&, juce::Point<int>) {}
void CMainInterface::DeleteControlSet (const juce::Uuid&) {}
void CMainInterface::RenameControlSet (const juce::Uuid&, const juce::String&) {}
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

void CMainInterface::HideSearchBar (bool) {}
juce::String CMainInterface::GetSearchText() { return {}; }
bool CMainInterface::IsSearchBarVisible() { return false; }
void CMainInterface::RequestFullCodeRegeneration (bool) {}
bool CMainInterface::IsFullCodeRegenerationRequested() { return false; }
bool CMainInterface::IsControlSelected (const CEditableControl*) { return false; }
CEditableControl* CMainInterface::AddNewControl (int, juce::Point<int>, bool, const juce::ValueTree&, bool, bool, bool) { return nullptr; }
CEditableControl* CMainInterface::AddControlAt (int, int, int, bool) { return nullptr; }
CEditableControl* CMainInterface::AddControlAtDefaultPosition (int, bool) { return nullptr; }
void CMainInterface::SetPropertyPanelUpdating (bool) {}
OmbrixObjects* CMainInterface::GetOmbrixObjects() { return nullptr; }
void CMainInterface::GetManufacturers (juce::Array<ManufacturerInfo>&) {}
bool CMainInterface::HasManufacturers() { return bHasManufacturers; }
void CMainInterface::SetTempo (double beatsPerMinute) { testTempo = beatsPerMinute; }
double CMainInterface::GetTempo() { return testTempo; }
void CMainInterface::WriteModuleSourceToFile (const juce::File&, bool) {}
juce::String CMainInterface::GetModuleSourceExportPath() { return {}; }
bool CMainInterface::IsLoadingProject() { return false; }
juce::OwnedArray<TSkinThumb>* CMainInterface::GetKnobRingThumbnails (Skin*) { return nullptr; }
juce::OwnedArray<OverlayRecord>* CMainInterface::GetButtonOverlayThumbnails (Skin*, bool) { return nullptr; }
OverlayRecord* CMainInterface::FindButtonOverlayByUUID (const juce::Uuid&) { return nullptr; }
OverlayRecord* CMainInterface::MakeButtonOverlayThumbnail (Skin*, OverlayRecord*, bool, CEditableControl*) { return nullptr; }
void CMainInterface::ApplySkinToControl (Skin*, CEditableControl*) {}
juce::Image CMainInterface::GetSkinThumbnailByUUID (const juce::Uuid&) { return {}; }
void CMainInterface::ReloadUserSkin (const juce::Uuid&, const juce::String&) {}
void CMainInterface::RebuildPropertyPanel() { sendActionMessage ("rebuild property panel"); }
void CMainInterface::DetachSkinFromControls (const juce::String&) {}
void CMainInterface::ReloadUserSkins() {}
juce::Image CMainInterface::GetSkinThumbnailById (const juce::Uuid&) { return {}; }
void CMainInterface::AddUserSkin (const Skin*, const juce::String&) {}
void CMainInterface::DeselectAll() {}
CEditableControl* CMainInterface::DuplicateControls (CEditableControl*, int, int, const juce::Array<CEditableControl*>&, bool) { return nullptr; }
CEditableControl* CMainInterface::DuplicateSelection (CEditableControl*, bool) { return nullptr; }
CEditableControl* CMainInterface::DuplicateSelectionAt (CEditableControl*, int, int, bool) { return nullptr; }
void CMainInterface::LinkSelectedControls (bool) {}
void CMainInterface::NotifySelectedControlToFront() {}
void CMainInterface::NotifySelectedControlForward() {}
void CMainInterface::NotifySelectedControlToBack() {}
void CMainInterface::NotifySelectedControlBackward() {}
int CMainInterface::GetNumExtraJavaFiles() { return 0; }
int CMainInterface::GetNumExtraJarFiles() { return 0; }
bool CMainInterface::IsSourceCompiledWithDebugInfo() { return false; }


void CMainInterface::SetGridSize (float size)
{
    gridSize = size;
    RebuildMenus();
}
