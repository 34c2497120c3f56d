#pragma once

#include "app/services/CGlobalsServer.h"

// A server that answers every operation with the empty value of its result
// and records the name of each operation called, in order. Proves that the
// interface can be implemented and lets tests see where a call arrived.
class CEmptyGlobalsServer : public CGlobalsServer
{
public:
    juce::StringArray calls;
    juce::UndoManager* undoManager = nullptr;
    juce::StringArray recentFiles;

    void Record (const char* operation) { calls.add (operation); }

    juce::UndoManager* GetUndoManager (bool respectSuspension) override
        { Record ("GetUndoManager"); return ApplyUndoSuspension (undoManager, respectSuspension); }
    CEditableModule* GetEditableModule() override { Record ("GetEditableModule"); return nullptr; }
    CEditableModule* GetModule() override { Record ("GetModule"); return nullptr; }
    CMainInterface* GetMainInterface() override { Record ("GetMainInterface"); return nullptr; }
    CTrellaneCabinetManager* GetCabinetManager() override { Record ("GetCabinetManager"); return nullptr; }
    void UpdateDesignPanelLayout() override { Record ("UpdateDesignPanelLayout"); }
    CControlsPane* GetControlsPane() override { Record ("GetControlsPane"); return nullptr; }
    CGuiDesignerPanel* GetDesignPanel() override { Record ("GetDesignPanel"); return nullptr; }
    CSourcePane* GetSourcePane() override { Record ("GetSourcePane"); return nullptr; }
    CPropertiesPane* GetPropertiesPane() override { Record ("GetPropertiesPane"); return nullptr; }
    COutputPane* GetOutputPane() override { Record ("GetOutputPane"); return nullptr; }
    bool IsPaneVisible (juce::Component*) override { Record ("IsPaneVisible"); return false; }
    CEditableControl* FindControlByUUID (const juce::Uuid&) override
        { Record ("FindControlByUUID"); return nullptr; }
    void GenerateModuleSource (CCodeEditor*, bool) override { Record ("GenerateModuleSource"); }
    juce::String GetIndentString() override { Record ("GetIndentString"); return juce::String(); }
    juce::String GetIndentForLevel (int) override { Record ("GetIndentForLevel"); return juce::String(); }
    juce::String GetModuleSourceText() override { Record ("GetModuleSourceText"); return juce::String(); }
    void WriteCodeEditorLineInfo (juce::ValueTree&) override { Record ("WriteCodeEditorLineInfo"); }
    void SetSourceLineProperties (const juce::ValueTree&) override { Record ("SetSourceLineProperties"); }
    juce::String GetModuleClassName() override { Record ("GetModuleClassName"); return juce::String(); }
    juce::String GetTempFolder() override { Record ("GetTempFolder"); return juce::String(); }
    juce::String GetModuleJavaFileName() override { Record ("GetModuleJavaFileName"); return juce::String(); }
    juce::String GetModuleJarFileName() override { Record ("GetModuleJarFileName"); return juce::String(); }
    juce::String GetModulePackageName() override { Record ("GetModulePackageName"); return juce::String(); }
    juce::String GetModuleJarPath() override { Record ("GetModuleJarPath"); return juce::String(); }
    int TakeNextControlNumber (int) override { Record ("TakeNextControlNumber"); return 0; }
    void MakeDefaultControlNames (CEditableControl*, juce::String&, juce::String&, juce::String&) override
        { Record ("MakeDefaultControlNames"); }
    CPropertyPanel* GetPropertyPanel() override { Record ("GetPropertyPanel"); return nullptr; }
    void SetLastImagesFolder (const juce::String&) override { Record ("SetLastImagesFolder"); }
    juce::String GetLastImagesFolder() override { Record ("GetLastImagesFolder"); return juce::String(); }
    int GetModuleWidth() override { Record ("GetModuleWidth"); return 0; }
    int GetModuleHeight() override { Record ("GetModuleHeight"); return 0; }
    juce::String GetSkinsFolder() override { Record ("GetSkinsFolder"); return juce::String(); }
    juce::String GetControlSetsFolder() override { Record ("GetControlSetsFolder"); return juce::String(); }
    int GetNumFactorySkins() override { Record ("GetNumFactorySkins"); return 0; }
    int GetNumUserSkins() override { Record ("GetNumUserSkins"); return 0; }
    Skin* GetFactorySkin (int) override { Record ("GetFactorySkin"); return nullptr; }
    Skin* GetFactorySkinAt (int) override { Record ("GetFactorySkinAt"); return nullptr; }
    Skin* GetUserSkin (int) override { Record ("GetUserSkin"); return nullptr; }
    Skin* GetUserSkinAt (int) override { Record ("GetUserSkinAt"); return nullptr; }
    juce::String GetSkinNameForUUID (const juce::Uuid&) override
        { Record ("GetSkinNameForUUID"); return juce::String(); }
    Skin* FindFactorySkin (const juce::String&, const juce::String&) override
        { Record ("FindFactorySkin"); return nullptr; }
    Skin* FindUserSkin (const juce::String&, const juce::String&) override
        { Record ("FindUserSkin"); return nullptr; }
    Skin* FindSkinByUUIDAndType (const juce::Uuid&, const juce::String&) override
        { Record ("FindSkinByUUIDAndType"); return nullptr; }
    ResourceManager* GetResourceManager() override { Record ("GetResourceManager"); return nullptr; }
    ResourceManager* GetResourceManagerShared() override
        { Record ("GetResourceManagerShared"); return nullptr; }
    bool IsControlNameAvailable (const juce::String&, CEditableControl*, bool) override
        { Record ("IsControlNameAvailable"); return false; }
    bool IsDisplayNameAvailable (const juce::String&, CEditableControl*, bool) override
        { Record ("IsDisplayNameAvailable"); return false; }
    bool IsVariableNameAvailable (const juce::String&, CEditableControl*, bool) override
        { Record ("IsVariableNameAvailable"); return false; }
    void AddFileToDeleteOnExit (const juce::String&) override { Record ("AddFileToDeleteOnExit"); }
    int GetControlSourceLine (CEditableControl*, const juce::String&) override
        { Record ("GetControlSourceLine"); return 0; }
    int FindSourceLineWithId (const juce::String&) override { Record ("FindSourceLineWithId"); return 0; }
    CCodeEditor* GetModuleCodeEditor() override { Record ("GetModuleCodeEditor"); return nullptr; }
    void FillOverlayDropdown (juce::Array<juce::PropertyComponent*>&, juce::Value&, const juce::String&,
                              const juce::String&, Skin*, const juce::String&, const juce::Uuid&,
                              CEditableControl*) override
        { Record ("FillOverlayDropdown"); }
    juce::Uuid GetUUIDOfButtonOverlay (const juce::String&, bool) override
        { Record ("GetUUIDOfButtonOverlay"); return juce::Uuid::null(); }
    juce::String GetResourceFileName (const juce::Uuid&, bool) override
        { Record ("GetResourceFileName"); return juce::String(); }
    juce::String GetOverlayName (const juce::Uuid&) override
        { Record ("GetOverlayName"); return juce::String(); }
    juce::Uuid GetSelectedControlId() override { Record ("GetSelectedControlId"); return juce::Uuid::null(); }
    juce::String GetHelpFolder() override { Record ("GetHelpFolder"); return juce::String(); }
    void RegisterResource (const juce::String&, const juce::String&, const juce::String&,
                           const juce::Image&) override
        { Record ("RegisterResource"); }
    juce::Uuid GetResourceIdByName (const juce::String&) override
        { Record ("GetResourceIdByName"); return juce::Uuid::null(); }
    juce::StringArray& GetRecentFiles() override { Record ("GetRecentFiles"); return recentFiles; }
    int GetMaxRecentFiles() override { Record ("GetMaxRecentFiles"); return 0; }
    float GetDesignZoom() override { Record ("GetDesignZoom"); return 0.0f; }
    float GetMinDesignZoom() override { Record ("GetMinDesignZoom"); return 0.0f; }
    float GetMaxDesignZoom() override { Record ("GetMaxDesignZoom"); return 0.0f; }
    void SetDesignZoom (float) override { Record ("SetDesignZoom"); }
    bool IsFrontmostControl (CEditableControl*) override { Record ("IsFrontmostControl"); return false; }
    bool IsBackmostControl (CEditableControl*) override { Record ("IsBackmostControl"); return false; }
    bool IsFrontmostBackgroundObject (CEditableControl*) override
        { Record ("IsFrontmostBackgroundObject"); return false; }
    bool IsBackmostForegroundControl (CEditableControl*) override
        { Record ("IsBackmostForegroundControl"); return false; }
    int GetZOrderIndex (CEditableControl*) override { Record ("GetZOrderIndex"); return 0; }
    void BringControlToFront (CEditableControl*, bool, bool) override { Record ("BringControlToFront"); }
    void SendControlToBack (CEditableControl*, bool, bool) override { Record ("SendControlToBack"); }
    void BringControlForward (CEditableControl*) override { Record ("BringControlForward"); }
    bool CanBringSelectedControlForward() override
        { Record ("CanBringSelectedControlForward"); return false; }
    bool CanBringControlForward (CEditableControl*) override
        { Record ("CanBringControlForward"); return false; }
    bool CanBringSelectedControlToFront() override
        { Record ("CanBringSelectedControlToFront"); return false; }
    bool CanBringControlToFront (CEditableControl*) override
        { Record ("CanBringControlToFront"); return false; }
    bool CanSendSelectedControlBackward() override
        { Record ("CanSendSelectedControlBackward"); return false; }
    bool CanSendControlBackward (CEditableControl*) override
        { Record ("CanSendControlBackward"); return false; }
    bool CanSendSelectedControlToBack() override { Record ("CanSendSelectedControlToBack"); return false; }
    bool CanSendControlToBack (CEditableControl*) override { Record ("CanSendControlToBack"); return false; }
    void NotifyControlToFront (CEditableControl*) override { Record ("NotifyControlToFront"); }
    void OnControlToFront() override { Record ("OnControlToFront"); }
    void NotifyControlForward (CEditableControl*) override { Record ("NotifyControlForward"); }
    void OnControlForward() override { Record ("OnControlForward"); }
    void NotifyControlToBack (CEditableControl*) override { Record ("NotifyControlToBack"); }
    void OnControlToBack() override { Record ("OnControlToBack"); }
    void NotifyControlBackward (CEditableControl*) override { Record ("NotifyControlBackward"); }
    void OnControlBackward() override { Record ("OnControlBackward"); }
    bool CanEditModule() override { Record ("CanEditModule"); return false; }
    bool IsTestModeRunning() override { Record ("IsTestModeRunning"); return false; }
    int GetTestModePhase() override { Record ("GetTestModePhase"); return 0; }
    bool IsTestModeDebugging() override { Record ("IsTestModeDebugging"); return false; }
    bool IsDebuggeeRunning() override { Record ("IsDebuggeeRunning"); return false; }
    bool IsDebuggeeStopped() override { Record ("IsDebuggeeStopped"); return false; }
    bool IsDebugging() override { Record ("IsDebugging"); return false; }
    bool IsTestClientRunning() override { Record ("IsTestClientRunning"); return false; }
    juce::Image GetFactorySkinThumbnail (int) override
        { Record ("GetFactorySkinThumbnail"); return juce::Image(); }
    juce::Image GetUserSkinThumbnail (int) override { Record ("GetUserSkinThumbnail"); return juce::Image(); }
    void GetModuleSize (int&, int&) override { Record ("GetModuleSize"); }
    bool IsUndoing() override { Record ("IsUndoing"); return false; }
    bool IsRedoing() override { Record ("IsRedoing"); return false; }
    CEditableControl* DuplicateControl (CEditableControl*, int, int, bool) override
        { Record ("DuplicateControl"); return nullptr; }
    juce::String GetCommonDataFolder() override { Record ("GetCommonDataFolder"); return juce::String(); }
    juce::AudioDeviceManager* GetAudioDeviceManager() override
        { Record ("GetAudioDeviceManager"); return nullptr; }
    juce::String GetJdkFolder() override { Record ("GetJdkFolder"); return juce::String(); }
    void SetJdkFolder (const juce::String&) override { Record ("SetJdkFolder"); }
    juce::Font GetCodeEditorFont() override { Record ("GetCodeEditorFont"); return juce::Font(); }
    void SetCodeEditorTypeface (const juce::String&) override { Record ("SetCodeEditorTypeface"); }
    void SetCodeEditorFontHeight (float) override { Record ("SetCodeEditorFontHeight"); }
    bool GetCodeEditorUsesTabs() override { Record ("GetCodeEditorUsesTabs"); return false; }
    void SetCodeEditorUsesTabs (bool, bool) override { Record ("SetCodeEditorUsesTabs"); }
    int GetCodeEditorTabSize() override { Record ("GetCodeEditorTabSize"); return 0; }
    void SetCodeEditorTabSize (int, bool) override { Record ("SetCodeEditorTabSize"); }
    bool GetCodeEditorIndentClass() override { Record ("GetCodeEditorIndentClass"); return false; }
    void SetCodeEditorIndentClass (bool, bool) override { Record ("SetCodeEditorIndentClass"); }
    bool GetResetZoomOnModeSwitch() override { Record ("GetResetZoomOnModeSwitch"); return false; }
    void SetResetZoomOnModeSwitch (bool) override { Record ("SetResetZoomOnModeSwitch"); }
    bool CanZoomIn() override { Record ("CanZoomIn"); return false; }
    bool CanZoomOut() override { Record ("CanZoomOut"); return false; }
    bool IsZoomed() override { Record ("IsZoomed"); return false; }
    juce::ApplicationCommandManager* GetCommandManager() override
        { Record ("GetCommandManager"); return nullptr; }
    bool IsProjectModified() override { Record ("IsProjectModified"); return false; }
    void SetProjectModified (bool) override { Record ("SetProjectModified"); }
    int GetControlSelectionState (const CEditableControl*) override
        { Record ("GetControlSelectionState"); return 0; }
    bool HasResourceName (const juce::String&, bool) override { Record ("HasResourceName"); return false; }
    float GetGridSize() override { Record ("GetGridSize"); return 0.0f; }
    void SetGridSize (float) override { Record ("SetGridSize"); }
    juce::Colour GetDefaultDesignBackgroundColour() override
        { Record ("GetDefaultDesignBackgroundColour"); return juce::Colour(); }
    bool IsSnapEnabled() override { Record ("IsSnapEnabled"); return false; }
    int GetSnapOptions() override { Record ("GetSnapOptions"); return 0; }
    void SetSnapOptions (int) override { Record ("SetSnapOptions"); }
    bool IsHorizontalSnapOn() override { Record ("IsHorizontalSnapOn"); return false; }
    bool IsVerticalSnapOn() override { Record ("IsVerticalSnapOn"); return false; }
    void SetSelectionRectOpacity (float) override { Record ("SetSelectionRectOpacity"); }
    float GetSelectionRectOpacity() override { Record ("GetSelectionRectOpacity"); return 0.0f; }
    int GetNumSelectedControls() override { Record ("GetNumSelectedControls"); return 0; }
    void GetSelectedControls (juce::Array<CEditableControl*>&) override { Record ("GetSelectedControls"); }
    void AddControlToSelection (CEditableControl*, bool) override { Record ("AddControlToSelection"); }
    int CountSelectedControlsNotLinkedTo (CEditableControl*) override
        { Record ("CountSelectedControlsNotLinkedTo"); return 0; }
    void RepaintAllControls() override { Record ("RepaintAllControls"); }
    void CleanUpSelection (int) override { Record ("CleanUpSelection"); }
    void ClearPrimarySelection() override { Record ("ClearPrimarySelection"); }
    bool IsControlIdDuplicated (CEditableControl*) override
        { Record ("IsControlIdDuplicated"); return false; }
    void ConstrainSelectionMove (int&, int&) override { Record ("ConstrainSelectionMove"); }
    void SetControlSelected (CEditableControl*, bool) override { Record ("SetControlSelected"); }
    juce::String GetLastJarFilesFolder() override { Record ("GetLastJarFilesFolder"); return juce::String(); }
    void SetLastJarFilesFolder (const juce::String&) override { Record ("SetLastJarFilesFolder"); }
    juce::String GetLastExtraResourcesFolder() override
        { Record ("GetLastExtraResourcesFolder"); return juce::String(); }
    void SetLastExtraResourcesFolder (const juce::String&) override
        { Record ("SetLastExtraResourcesFolder"); }
    bool InvokeCommandForKeyPress (const juce::KeyPress&) override
        { Record ("InvokeCommandForKeyPress"); return false; }
    void StartAudio() override { Record ("StartAudio"); }
    void StopAudio() override { Record ("StopAudio"); }
    juce::String GetLastProjectsFolder() override { Record ("GetLastProjectsFolder"); return juce::String(); }
    int GetControlTypeIndex (const juce::Uuid&) override { Record ("GetControlTypeIndex"); return 0; }
    int GetBackgroundLayerCount() override { Record ("GetBackgroundLayerCount"); return 0; }
    int GetForegroundLayerCount() override { Record ("GetForegroundLayerCount"); return 0; }
    juce::String WriteExtraFileToTemp (int, const juce::String&) override
        { Record ("WriteExtraFileToTemp"); return juce::String(); }
    void UpdateExtraFileTabs (const juce::ValueTree&, const juce::ValueTree&) override
        { Record ("UpdateExtraFileTabs"); }
    void AddExtraFileTabs (const juce::ValueTree&) override { Record ("AddExtraFileTabs"); }
    juce::String GetExtraFileText (const juce::Uuid&) override
        { Record ("GetExtraFileText"); return juce::String(); }
    void RemoveExtraFileTab (const juce::ValueTree&) override { Record ("RemoveExtraFileTab"); }
    void OpenExtraFileTab (const juce::ValueTree&) override { Record ("OpenExtraFileTab"); }
    void AddOutputText (const juce::String&) override { Record ("AddOutputText"); }
    void PostOutputPaneMessage (const juce::String&) override { Record ("PostOutputPaneMessage"); }
    juce::String GetOutputItemText (int) override { Record ("GetOutputItemText"); return juce::String(); }
    void FindInSource() override { Record ("FindInSource"); }
    bool GetBackupFilesWhenSaving() override { Record ("GetBackupFilesWhenSaving"); return false; }
    void SetBackupFilesWhenSaving (bool) override { Record ("SetBackupFilesWhenSaving"); }
    CTrellaneLookAndFeel* GetDesignerLookAndFeel() override
        { Record ("GetDesignerLookAndFeel"); return nullptr; }
    juce::String GetLastAudioFilesFolder() override
        { Record ("GetLastAudioFilesFolder"); return juce::String(); }
    void SetLastAudioFilesFolder (const juce::String&) override { Record ("SetLastAudioFilesFolder"); }
    void OnDebuggingStarting (bool) override { Record ("OnDebuggingStarting"); }
    void OnDebuggingStopped() override { Record ("OnDebuggingStopped"); }
    void StopDebugging() override { Record ("StopDebugging"); }
    bool IsDebugClient() override { Record ("IsDebugClient"); return false; }
    bool IsNonDebugClient() override { Record ("IsNonDebugClient"); return false; }
    bool IsAnyClient() override { Record ("IsAnyClient"); return false; }
    void SetCompilePending (bool) override { Record ("SetCompilePending"); }
    void QueueMessageFromMaster (const juce::ValueTree&) override { Record ("QueueMessageFromMaster"); }
    void QueueMessageFromClient (const juce::ValueTree&) override { Record ("QueueMessageFromClient"); }
    void SendMessageToPeer (const juce::ValueTree&) override { Record ("SendMessageToPeer"); }
    void CloseApp (bool) override { Record ("CloseApp"); }
    void SetAutoUpdateApp (bool) override { Record ("SetAutoUpdateApp"); }
    bool GetAutoUpdateApp() override { Record ("GetAutoUpdateApp"); return false; }
    juce::OwnedArray<CJavaVariable>* GetSourceTabClassVariables (const juce::String&) override
        { Record ("GetSourceTabClassVariables"); return nullptr; }
    void GetVariableInfo (CJavaVariable*, bool) override { Record ("GetVariableInfo"); }
    bool GetVariablesForClass (const juce::uint8*, juce::OwnedArray<CJavaVariable>*, bool) override
        { Record ("GetVariablesForClass"); return false; }
    bool RetrieveObjectValues (const juce::uint8*, juce::OwnedArray<CJavaVariable>*, bool) override
        { Record ("RetrieveObjectValues"); return false; }
    int GetNumSourceTabs() override { Record ("GetNumSourceTabs"); return 0; }
    juce::String GetSourceTabClassName (int) override
        { Record ("GetSourceTabClassName"); return juce::String(); }
    juce::uint8* GetSourceTabObjectID (int) override { Record ("GetSourceTabObjectID"); return nullptr; }
    bool FindSourceTab (const juce::String&) override { Record ("FindSourceTab"); return false; }
    juce::uint8* GetSourceTabRefTypeID (int) override { Record ("GetSourceTabRefTypeID"); return nullptr; }
    int GetNumNewScrewHeads() override { Record ("GetNumNewScrewHeads"); return 0; }
    int GetNumWornScrewHeads() override { Record ("GetNumWornScrewHeads"); return 0; }
    OverlayRecord* GetNewScrewHead (int) override { Record ("GetNewScrewHead"); return nullptr; }
    OverlayRecord* GetWornScrewHead (int) override { Record ("GetWornScrewHead"); return nullptr; }
    juce::Uuid GetTestModeModuleUUID() override
        { Record ("GetTestModeModuleUUID"); return juce::Uuid::null(); }
    void LoadTestModeStateFromTree (juce::ValueTree&, bool) override { Record ("LoadTestModeStateFromTree"); }
    void SaveTestModeStateToTree (juce::ValueTree&, bool) override { Record ("SaveTestModeStateToTree"); }
    bool HasTestModeSettings() override { Record ("HasTestModeSettings"); return false; }
    bool GetThreadIDs (juce::Array<TThreadEntry*>*, bool) override { Record ("GetThreadIDs"); return false; }
    bool GetCallStack (const juce::uint8*, TCallStack*) override { Record ("GetCallStack"); return false; }
    bool GetLocalVariables (const TDebugLocation*, juce::OwnedArray<CJavaVariable>*, bool) override
        { Record ("GetLocalVariables"); return false; }
    bool GetValueOfLocalVariable (const TDebugLocation*, const juce::uint8*, CJavaVariable*) override
        { Record ("GetValueOfLocalVariable"); return false; }
    void SetModuleInstanceID (const juce::uint8*) override { Record ("SetModuleInstanceID"); }
    juce::String GetSuperClassName (const juce::uint8*) override
        { Record ("GetSuperClassName"); return juce::String(); }
    bool FillClassVariable (const juce::String&, CJavaVariable*, bool) override
        { Record ("FillClassVariable"); return false; }
    bool GetArrayElements (CJavaVariable*, int, int) override { Record ("GetArrayElements"); return false; }
    bool GetObjectFields (CJavaVariable*, bool, int, int) override
        { Record ("GetObjectFields"); return false; }
    int GetLocationInfo (const TDebugLocation*, juce::String&, juce::String&, int&, bool) override
        { Record ("GetLocationInfo"); return 0; }
    void RestoreSourceFileBreakpoints (const juce::String&, const juce::ValueTree&) override
        { Record ("RestoreSourceFileBreakpoints"); }
    void SetExtraFileBreakpoints (juce::ValueTree&) override { Record ("SetExtraFileBreakpoints"); }
    bool PerformMenuItem (int) override { Record ("PerformMenuItem"); return false; }
    bool HasSuperclassBesidesObject (const juce::uint8*) override
        { Record ("HasSuperclassBesidesObject"); return false; }
    int GetClassFields (const juce::uint8*) override { Record ("GetClassFields"); return 0; }
    int GetArrayLength (CJavaVariable*) override { Record ("GetArrayLength"); return 0; }
    juce::uint8* GetArrayElementTypeID (CJavaVariable*) override
        { Record ("GetArrayElementTypeID"); return nullptr; }
    bool GetObjectValues (const juce::uint8*, CJavaVariable*) override
        { Record ("GetObjectValues"); return false; }
    CTestModeModule* GetTestModeModule() override { Record ("GetTestModeModule"); return nullptr; }
    bool RefreshThreadList (const TDebugLocation*) override { Record ("RefreshThreadList"); return false; }
    juce::Array<TThreadEntry*>* GetThreadList() override { Record ("GetThreadList"); return nullptr; }
    CDebugComm* GetDebugComm() override { Record ("GetDebugComm"); return nullptr; }
    void RegenerateConstructorCode (bool) override { Record ("RegenerateConstructorCode"); }
    bool IsInterestedInFileDrag (const juce::StringArray&) override
        { Record ("IsInterestedInFileDrag"); return false; }
    void FilesDropped (const juce::StringArray&, int, int) override { Record ("FilesDropped"); }
    juce::OwnedArray<TProductCategory>* GetCatalogProducts() override
        { Record ("GetCatalogProducts"); return nullptr; }
    bool IsUserLoggedIn() override { Record ("IsUserLoggedIn"); return false; }
    TTestModeState* GetTestModeState() override { Record ("GetTestModeState"); return nullptr; }
    bool IsTestModuleLaunched() override { Record ("IsTestModuleLaunched"); return false; }
    bool IsDownloadingModules() override { Record ("IsDownloadingModules"); return false; }
    bool IsLoggingIn() override { Record ("IsLoggingIn"); return false; }
    juce::String GetMainWindowState() override { Record ("GetMainWindowState"); return juce::String(); }
    bool CanRestorePaneLayout() override { Record ("CanRestorePaneLayout"); return false; }
    bool GetShowCompilerWarnings() override { Record ("GetShowCompilerWarnings"); return false; }
    void SetShowCompilerWarnings (bool) override { Record ("SetShowCompilerWarnings"); }
    bool GetShowVerboseCompilerOutput() override { Record ("GetShowVerboseCompilerOutput"); return false; }
    void SetShowVerboseCompilerOutput (bool) override { Record ("SetShowVerboseCompilerOutput"); }
    void SetAutoUpdateExternalSource (bool) override { Record ("SetAutoUpdateExternalSource"); }
    bool GetAutoUpdateExternalSource() override { Record ("GetAutoUpdateExternalSource"); return false; }
    int GetCompressionLevel() override { Record ("GetCompressionLevel"); return 0; }
    void SetCompressionLevel (int) override { Record ("SetCompressionLevel"); }
    bool GetUseOpenGL() override { Record ("GetUseOpenGL"); return false; }
    void SetUseOpenGL (bool) override { Record ("SetUseOpenGL"); }
    bool IsOpenGLAttached() override { Record ("IsOpenGLAttached"); return false; }
    bool IsBackgroundBuild() override { Record ("IsBackgroundBuild"); return false; }
    void SetBackgroundBuild (bool) override { Record ("SetBackgroundBuild"); }
    void StartBackgroundBuild (bool) override { Record ("StartBackgroundBuild"); }
    juce::String GetMainSourceClassSignature() override
        { Record ("GetMainSourceClassSignature"); return juce::String(); }
    bool GetShouldEditorDisplayTypeTooltips() override
        { Record ("GetShouldEditorDisplayTypeTooltips"); return false; }
    bool GetShouldEditorDisplayDebuggerTooltips() override
        { Record ("GetShouldEditorDisplayDebuggerTooltips"); return false; }
    bool GetAutoComplete() override { Record ("GetAutoComplete"); return false; }
    void SetAutoComplete (bool) override { Record ("SetAutoComplete"); }
    void SetShouldEditorDisplayTypeTooltips (bool) override { Record ("SetShouldEditorDisplayTypeTooltips"); }
    void SetShouldEditorDisplayDebuggerTooltips (bool) override
        { Record ("SetShouldEditorDisplayDebuggerTooltips"); }
    SoftwareUpdater* GetSoftwareUpdater() override { Record ("GetSoftwareUpdater"); return nullptr; }
    bool IsDebuggerLaunched() override { Record ("IsDebuggerLaunched"); return false; }
    void LoadJavaBrowseInfo() override { Record ("LoadJavaBrowseInfo"); }
    juce::String GetProjectFileName() override { Record ("GetProjectFileName"); return juce::String(); }
    void ShowComponentOnInterface (juce::Component*) override { Record ("ShowComponentOnInterface"); }
    bool IsAutoCompleteListVisible() override { Record ("IsAutoCompleteListVisible"); return false; }
    void SaveBrowseInfoToTree (juce::ValueTree&) override { Record ("SaveBrowseInfoToTree"); }
    void LoadBrowseInfoFromTree (const juce::ValueTree&) override { Record ("LoadBrowseInfoFromTree"); }
    void GetInterfaceSize (int&, int&) override { Record ("GetInterfaceSize"); }
    int GetDebuggerPort() override { Record ("GetDebuggerPort"); return 0; }
    bool GetTooltipsEnabledForLibrary() override { Record ("GetTooltipsEnabledForLibrary"); return false; }
    void SetTooltipsEnabledForLibrary (bool) override { Record ("SetTooltipsEnabledForLibrary"); }
    void SetPolyphony (int) override { Record ("SetPolyphony"); }
    int GetPolyphony() override { Record ("GetPolyphony"); return 0; }
    bool IsModuleBypassable() override { Record ("IsModuleBypassable"); return false; }
    void AdjustSourceUpdateLock (bool, const juce::String&) override { Record ("AdjustSourceUpdateLock"); }
    bool IsSourceUpdateLocked() override { Record ("IsSourceUpdateLocked"); return false; }
    int CountControlsWithPendingCode() override { Record ("CountControlsWithPendingCode"); return 0; }
    void EndCodeUpdateBatch (const juce::String&) override { Record ("EndCodeUpdateBatch"); }
    int GetSourceUpdateLockCount() override { Record ("GetSourceUpdateLockCount"); return 0; }
    void ShowSaveControlSetDialog (CEditableControl*) override { Record ("ShowSaveControlSetDialog"); }
    bool ControlSetExists (const juce::Uuid&) override { Record ("ControlSetExists"); return false; }
    bool ControlSetNameExists (const juce::String&) override
        { Record ("ControlSetNameExists"); return false; }
    juce::String GetControlSetName (const juce::Uuid&) override
        { Record ("GetControlSetName"); return juce::String(); }
    void AddControlSet (CControlSet*, bool, bool) override { Record ("AddControlSet"); }
    void InsertControlSet (const juce::String&, juce::Point<int>) override { Record ("InsertControlSet"); }
    void DeleteControlSet (const juce::Uuid&) override { Record ("DeleteControlSet"); }
    void RenameControlSet (const juce::Uuid&, const juce::String&) override { Record ("RenameControlSet"); }
    void HideMainWindowTooltip() override { Record ("HideMainWindowTooltip"); }
    void ConstrainMainWindow() override { Record ("ConstrainMainWindow"); }
    void HideSearchBar (bool) override { Record ("HideSearchBar"); }
    juce::String GetSearchText() override { Record ("GetSearchText"); return juce::String(); }
    bool IsSearchBarVisible() override { Record ("IsSearchBarVisible"); return false; }
    void RequestFullCodeRegeneration (bool) override { Record ("RequestFullCodeRegeneration"); }
    bool IsFullCodeRegenerationRequested() override
        { Record ("IsFullCodeRegenerationRequested"); return false; }
    bool IsControlSelected (const CEditableControl*) override { Record ("IsControlSelected"); return false; }
    CEditableControl* AddNewControl (int, juce::Point<int>, bool, const juce::ValueTree&, bool, bool,
                                     bool) override
        { Record ("AddNewControl"); return nullptr; }
    CEditableControl* AddControlAt (int, int, int, bool) override { Record ("AddControlAt"); return nullptr; }
    CEditableControl* AddControlAtDefaultPosition (int, bool) override
        { Record ("AddControlAtDefaultPosition"); return nullptr; }
    void SetPropertyPanelUpdating (bool) override { Record ("SetPropertyPanelUpdating"); }
    bool GetShowSelectionRects() override { Record ("GetShowSelectionRects"); return false; }
    void SetShowSelectionRects (bool) override { Record ("SetShowSelectionRects"); }
    void ToggleShowSelectionRects() override { Record ("ToggleShowSelectionRects"); }
    OmbrixObjects* GetOmbrixObjects() override { Record ("GetOmbrixObjects"); return nullptr; }
    bool GetAutoUpdateExternalJarFiles() override { Record ("GetAutoUpdateExternalJarFiles"); return false; }
    void SetAutoUpdateExternalJarFiles (bool) override { Record ("SetAutoUpdateExternalJarFiles"); }
    void SetAutoImportModuleSource (bool) override { Record ("SetAutoImportModuleSource"); }
    bool GetAutoImportModuleSource() override { Record ("GetAutoImportModuleSource"); return false; }
    bool IsProfileClient() override { Record ("IsProfileClient"); return false; }
    void GetManufacturers (juce::Array<ManufacturerInfo>&) override { Record ("GetManufacturers"); }
    bool HasManufacturers() override { Record ("HasManufacturers"); return false; }
    void SetTempo (double) override { Record ("SetTempo"); }
    double GetTempo() override { Record ("GetTempo"); return 0.0; }
    juce::String GetLastModuleSourceExportFolder() override
        { Record ("GetLastModuleSourceExportFolder"); return juce::String(); }
    void SetLastModuleSourceExportFolder (const juce::String&) override
        { Record ("SetLastModuleSourceExportFolder"); }
    void WriteModuleSourceToFile (const juce::File&, bool) override { Record ("WriteModuleSourceToFile"); }
    juce::String GetModuleSourceExportPath() override
        { Record ("GetModuleSourceExportPath"); return juce::String(); }
    bool IsLoadingProject() override { Record ("IsLoadingProject"); return false; }
    juce::OwnedArray<TSkinThumb>* GetKnobRingThumbnails (Skin*) override
        { Record ("GetKnobRingThumbnails"); return nullptr; }
    juce::OwnedArray<OverlayRecord>* GetButtonOverlayThumbnails (Skin*, bool) override
        { Record ("GetButtonOverlayThumbnails"); return nullptr; }
    void AddButtonOverlay (OverlayRecord*) override { Record ("AddButtonOverlay"); }
    OverlayRecord* FindButtonOverlayByUUID (const juce::Uuid&) override
        { Record ("FindButtonOverlayByUUID"); return nullptr; }
    OverlayRecord* MakeButtonOverlayThumbnail (Skin*, OverlayRecord*, bool, CEditableControl*) override
        { Record ("MakeButtonOverlayThumbnail"); return nullptr; }
    void ApplySkinToControl (Skin*, CEditableControl*) override { Record ("ApplySkinToControl"); }
    juce::Image GetSkinThumbnailByUUID (const juce::Uuid&) override
        { Record ("GetSkinThumbnailByUUID"); return juce::Image(); }
    void ReloadUserSkin (const juce::Uuid&, const juce::String&) override { Record ("ReloadUserSkin"); }
    void RebuildPropertyPanel() override { Record ("RebuildPropertyPanel"); }
    void DetachSkinFromControls (const juce::String&) override { Record ("DetachSkinFromControls"); }
    void ReloadUserSkins() override { Record ("ReloadUserSkins"); }
    juce::Image GetSkinThumbnailById (const juce::Uuid&) override
        { Record ("GetSkinThumbnailById"); return juce::Image(); }
    void AddUserSkin (const Skin*, const juce::String&) override { Record ("AddUserSkin"); }
    void DeselectAll() override { Record ("DeselectAll"); }
    CEditableControl* DuplicateControls (CEditableControl*, int, int, const juce::Array<CEditableControl*>&,
                                         bool) override
        { Record ("DuplicateControls"); return nullptr; }
    CEditableControl* DuplicateSelection (CEditableControl*, bool) override
        { Record ("DuplicateSelection"); return nullptr; }
    CEditableControl* DuplicateSelectionAt (CEditableControl*, int, int, bool) override
        { Record ("DuplicateSelectionAt"); return nullptr; }
    void LinkSelectedControls (bool) override { Record ("LinkSelectedControls"); }
    void NotifySelectedControlToFront() override { Record ("NotifySelectedControlToFront"); }
    void NotifySelectedControlForward() override { Record ("NotifySelectedControlForward"); }
    void NotifySelectedControlToBack() override { Record ("NotifySelectedControlToBack"); }
    void NotifySelectedControlBackward() override { Record ("NotifySelectedControlBackward"); }
    int GetNumExtraJavaFiles() override { Record ("GetNumExtraJavaFiles"); return 0; }
    int GetNumExtraJarFiles() override { Record ("GetNumExtraJarFiles"); return 0; }
    bool IsSourceCompiledWithDebugInfo() override { Record ("IsSourceCompiledWithDebugInfo"); return false; }
};
