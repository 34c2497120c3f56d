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

    juce::UndoManager* GetUndoManager (bool respectSuspension) override { Record ("GetUndoManager"); return ApplyUndoSuspension (undoManager, respectSuspension); }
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
    bool IsPaneVisible (juce::Component* /*pane*/) override { Record ("IsPaneVisible"); return false; }
    CEditableControl* FindControlByUUID (const juce::Uuid& /*controlId*/) override { Record ("FindControlByUUID"); return nullptr; }
    void GenerateModuleSource (CCodeEditor* /*editor*/, bool /*withMarkers*/) override { Record ("GenerateModuleSource"); }
    juce::String GetIndentString() override { Record ("GetIndentString"); return juce::String(); }
    juce::String GetIndentForLevel (int /*level*/) override { Record ("GetIndentForLevel"); return juce::String(); }
    juce::String GetModuleSourceText() override { Record ("GetModuleSourceText"); return juce::String(); }
    void ScrollCodeEditorTo (int /*lineIndex*/, int /*column*/, bool /*selectLine*/) override { Record ("ScrollCodeEditorTo"); }
    void SetSourceLineProperties (const juce::ValueTree& /*moduleCode*/) override { Record ("SetSourceLineProperties"); }
    juce::String GetModuleClassName() override { Record ("GetModuleClassName"); return juce::String(); }
    juce::String GetTempFolder() override { Record ("GetTempFolder"); return juce::String(); }
    juce::String GetModuleJavaFileName() override { Record ("GetModuleJavaFileName"); return juce::String(); }
    juce::String GetModuleJarFileName() override { Record ("GetModuleJarFileName"); return juce::String(); }
    juce::String GetModulePackageName() override { Record ("GetModulePackageName"); return juce::String(); }
    juce::String GetModuleJarPath() override { Record ("GetModuleJarPath"); return juce::String(); }
    int TakeNextControlNumber (int /*controlType*/) override { Record ("TakeNextControlNumber"); return 0; }
    void MakeDefaultControlNames (CEditableControl* /*control*/, juce::String& /*variableName*/, juce::String& /*controlName*/, juce::String& /*displayName*/) override { Record ("MakeDefaultControlNames"); }
    CPropertyPanel* GetPropertyPanel() override { Record ("GetPropertyPanel"); return nullptr; }
    void SetLastImagesFolder (const juce::String& /*folder*/) override { Record ("SetLastImagesFolder"); }
    juce::String GetLastImagesFolder() override { Record ("GetLastImagesFolder"); return juce::String(); }
    int GetModuleWidth() override { Record ("GetModuleWidth"); return 0; }
    int GetModuleHeight() override { Record ("GetModuleHeight"); return 0; }
    juce::String GetSkinsFolder() override { Record ("GetSkinsFolder"); return juce::String(); }
    juce::String GetControlSetsFolder() override { Record ("GetControlSetsFolder"); return juce::String(); }
    int GetNumFactorySkins() override { Record ("GetNumFactorySkins"); return 0; }
    int GetNumUserSkins() override { Record ("GetNumUserSkins"); return 0; }
    Skin* GetFactorySkin (int /*index*/) override { Record ("GetFactorySkin"); return nullptr; }
    Skin* GetFactorySkinAt (int /*index*/) override { Record ("GetFactorySkinAt"); return nullptr; }
    Skin* GetUserSkin (int /*index*/) override { Record ("GetUserSkin"); return nullptr; }
    Skin* GetUserSkinAt (int /*index*/) override { Record ("GetUserSkinAt"); return nullptr; }
    juce::String GetSkinNameForUUID (const juce::Uuid& /*skinId*/) override { Record ("GetSkinNameForUUID"); return juce::String(); }
    Skin* FindFactorySkin (const juce::String& /*name*/, const juce::String& /*type*/) override { Record ("FindFactorySkin"); return nullptr; }
    Skin* FindUserSkin (const juce::String& /*name*/, const juce::String& /*type*/) override { Record ("FindUserSkin"); return nullptr; }
    Skin* FindSkinByUUIDAndType (const juce::Uuid& /*skinId*/, const juce::String& /*type*/) override { Record ("FindSkinByUUIDAndType"); return nullptr; }
    ResourceManager* GetResourceManager() override { Record ("GetResourceManager"); return nullptr; }
    ResourceManager* GetResourceManagerShared() override { Record ("GetResourceManagerShared"); return nullptr; }
    bool IsControlNameAvailable (const juce::String& /*name*/, CEditableControl* /*control*/, bool /*includeBackgroundObjects*/) override { Record ("IsControlNameAvailable"); return false; }
    bool IsDisplayNameAvailable (const juce::String& /*name*/, CEditableControl* /*control*/, bool /*includeBackgroundObjects*/) override { Record ("IsDisplayNameAvailable"); return false; }
    bool IsVariableNameAvailable (const juce::String& /*name*/, CEditableControl* /*control*/, bool /*includeBackgroundObjects*/) override { Record ("IsVariableNameAvailable"); return false; }
    void AddFileToDeleteOnExit (const juce::String& /*path*/) override { Record ("AddFileToDeleteOnExit"); }
    int GetControlSourceLine (CEditableControl* /*control*/, const juce::String& /*tag*/) override { Record ("GetControlSourceLine"); return 0; }
    int FindSourceLineWithId (const juce::String& /*lineId*/) override { Record ("FindSourceLineWithId"); return 0; }
    CCodeEditor* GetModuleCodeEditor() override { Record ("GetModuleCodeEditor"); return nullptr; }
    void FillOverlayDropdown (juce::Array<juce::PropertyComponent*>& /*components*/, juce::Value& /*value*/, const juce::String& /*label*/, const juce::String& /*tooltip*/, Skin* /*skin*/, const juce::String& /*key*/, const juce::Uuid& /*currentOverlayId*/, CEditableControl* /*control*/) override { Record ("FillOverlayDropdown"); }
    juce::Uuid GetUUIDOfButtonOverlay (const juce::String& /*nameOrPath*/, bool /*addReference*/) override { Record ("GetUUIDOfButtonOverlay"); return juce::Uuid::null(); }
    juce::String GetResourceFileName (const juce::Uuid& /*resourceId*/, bool /*addReference*/) override { Record ("GetResourceFileName"); return juce::String(); }
    juce::String GetOverlayName (const juce::Uuid& /*overlayId*/) override { Record ("GetOverlayName"); return juce::String(); }
    juce::Uuid GetSelectedControlId() override { Record ("GetSelectedControlId"); return juce::Uuid::null(); }
    juce::String GetHelpFolder() override { Record ("GetHelpFolder"); return juce::String(); }
    void RegisterResource (const juce::String& /*idHex*/, const juce::String& /*fileName*/, const juce::String& /*category*/, const juce::Image& /*image*/) override { Record ("RegisterResource"); }
    juce::Uuid GetResourceIdByName (const juce::String& /*fileName*/) override { Record ("GetResourceIdByName"); return juce::Uuid::null(); }
    juce::StringArray& GetRecentFiles() override { Record ("GetRecentFiles"); return recentFiles; }
    int GetMaxRecentFiles() override { Record ("GetMaxRecentFiles"); return 0; }
    float GetDesignZoom() override { Record ("GetDesignZoom"); return 0.0f; }
    float GetMinDesignZoom() override { Record ("GetMinDesignZoom"); return 0.0f; }
    float GetMaxDesignZoom() override { Record ("GetMaxDesignZoom"); return 0.0f; }
    void SetDesignZoom (float /*zoom*/) override { Record ("SetDesignZoom"); }
    bool IsFrontmostControl (CEditableControl* /*control*/) override { Record ("IsFrontmostControl"); return false; }
    bool IsBackmostControl (CEditableControl* /*control*/) override { Record ("IsBackmostControl"); return false; }
    bool IsFrontmostBackgroundObject (CEditableControl* /*control*/) override { Record ("IsFrontmostBackgroundObject"); return false; }
    bool IsBackmostForegroundControl (CEditableControl* /*control*/) override { Record ("IsBackmostForegroundControl"); return false; }
    int GetZOrderIndex (CEditableControl* /*control*/) override { Record ("GetZOrderIndex"); return 0; }
    void BringControlToFront (CEditableControl* /*control*/, bool /*undoable*/, bool /*newTransaction*/) override { Record ("BringControlToFront"); }
    void SendControlToBack (CEditableControl* /*control*/, bool /*undoable*/, bool /*newTransaction*/) override { Record ("SendControlToBack"); }
    void BringControlForward (CEditableControl* /*control*/) override { Record ("BringControlForward"); }
    bool CanBringSelectedControlForward() override { Record ("CanBringSelectedControlForward"); return false; }
    bool CanBringControlForward (CEditableControl* /*control*/) override { Record ("CanBringControlForward"); return false; }
    bool CanBringSelectedControlToFront() override { Record ("CanBringSelectedControlToFront"); return false; }
    bool CanBringControlToFront (CEditableControl* /*control*/) override { Record ("CanBringControlToFront"); return false; }
    bool CanSendSelectedControlBackward() override { Record ("CanSendSelectedControlBackward"); return false; }
    bool CanSendControlBackward (CEditableControl* /*control*/) override { Record ("CanSendControlBackward"); return false; }
    bool CanSendSelectedControlToBack() override { Record ("CanSendSelectedControlToBack"); return false; }
    bool CanSendControlToBack (CEditableControl* /*control*/) override { Record ("CanSendControlToBack"); return false; }
    void NotifyControlToFront (CEditableControl* /*control*/) override { Record ("NotifyControlToFront"); }
    void OnControlToFront() override { Record ("OnControlToFront"); }
    void NotifyControlForward (CEditableControl* /*control*/) override { Record ("NotifyControlForward"); }
    void OnControlForward() override { Record ("OnControlForward"); }
    void NotifyControlToBack (CEditableControl* /*control*/) override { Record ("NotifyControlToBack"); }
    void OnControlToBack() override { Record ("OnControlToBack"); }
    void NotifyControlBackward (CEditableControl* /*control*/) override { Record ("NotifyControlBackward"); }
    void OnControlBackward() override { Record ("OnControlBackward"); }
    bool CanEditModule() override { Record ("CanEditModule"); return false; }
    bool IsTestModeRunning() override { Record ("IsTestModeRunning"); return false; }
    int GetTestModePhase() override { Record ("GetTestModePhase"); return 0; }
    bool IsTestModeDebugging() override { Record ("IsTestModeDebugging"); return false; }
    bool IsDebuggeeRunning() override { Record ("IsDebuggeeRunning"); return false; }
    bool IsDebuggeeStopped() override { Record ("IsDebuggeeStopped"); return false; }
    bool IsDebugging() override { Record ("IsDebugging"); return false; }
    bool IsTestClientRunning() override { Record ("IsTestClientRunning"); return false; }
    juce::Image GetFactorySkinThumbnail (int /*index*/) override { Record ("GetFactorySkinThumbnail"); return juce::Image(); }
    juce::Image GetUserSkinThumbnail (int /*index*/) override { Record ("GetUserSkinThumbnail"); return juce::Image(); }
    void GetModuleSize (int& /*width*/, int& /*height*/) override { Record ("GetModuleSize"); }
    bool IsUndoing() override { Record ("IsUndoing"); return false; }
    bool IsRedoing() override { Record ("IsRedoing"); return false; }
    CEditableControl* DuplicateControl (CEditableControl* /*control*/, int /*x*/, int /*y*/, bool /*makeDragTarget*/) override { Record ("DuplicateControl"); return nullptr; }
    juce::String GetCommonDataFolder() override { Record ("GetCommonDataFolder"); return juce::String(); }
    juce::AudioDeviceManager* GetAudioDeviceManager() override { Record ("GetAudioDeviceManager"); return nullptr; }
    juce::String GetJdkFolder() override { Record ("GetJdkFolder"); return juce::String(); }
    void SetJdkFolder (const juce::String& /*folder*/) override { Record ("SetJdkFolder"); }
    juce::Font GetCodeEditorFont() override { Record ("GetCodeEditorFont"); return juce::Font(); }
    void SetCodeEditorTypeface (const juce::String& /*typefaceName*/) override { Record ("SetCodeEditorTypeface"); }
    void SetCodeEditorFontHeight (float /*height*/) override { Record ("SetCodeEditorFontHeight"); }
    bool GetCodeEditorUsesTabs() override { Record ("GetCodeEditorUsesTabs"); return false; }
    void SetCodeEditorUsesTabs (bool /*usesTabs*/, bool /*convert*/) override { Record ("SetCodeEditorUsesTabs"); }
    int GetCodeEditorTabSize() override { Record ("GetCodeEditorTabSize"); return 0; }
    void SetCodeEditorTabSize (int /*tabSize*/, bool /*convert*/) override { Record ("SetCodeEditorTabSize"); }
    bool GetCodeEditorIndentClass() override { Record ("GetCodeEditorIndentClass"); return false; }
    void SetCodeEditorIndentClass (bool /*indentClass*/, bool /*reformat*/) override { Record ("SetCodeEditorIndentClass"); }
    bool GetResetZoomOnModeSwitch() override { Record ("GetResetZoomOnModeSwitch"); return false; }
    void SetResetZoomOnModeSwitch (bool /*shouldReset*/) override { Record ("SetResetZoomOnModeSwitch"); }
    bool CanZoomIn() override { Record ("CanZoomIn"); return false; }
    bool CanZoomOut() override { Record ("CanZoomOut"); return false; }
    bool IsZoomed() override { Record ("IsZoomed"); return false; }
    juce::ApplicationCommandManager* GetCommandManager() override { Record ("GetCommandManager"); return nullptr; }
    bool IsProjectModified() override { Record ("IsProjectModified"); return false; }
    void SetProjectModified (bool /*modified*/) override { Record ("SetProjectModified"); }
    int GetControlSelectionState (const CEditableControl* /*control*/) override { Record ("GetControlSelectionState"); return 0; }
    bool HasResourceName (const juce::String& /*fileName*/, bool /*overlay*/) override { Record ("HasResourceName"); return false; }
    float GetGridSize() override { Record ("GetGridSize"); return 0.0f; }
    void SetGridSize (float /*gridSize*/) override { Record ("SetGridSize"); }
    juce::Colour GetDefaultDesignBackgroundColour() override { Record ("GetDefaultDesignBackgroundColour"); return juce::Colour(); }
    bool IsSnapEnabled() override { Record ("IsSnapEnabled"); return false; }
    int GetSnapOptions() override { Record ("GetSnapOptions"); return 0; }
    void SetSnapOptions (int /*options*/) override { Record ("SetSnapOptions"); }
    bool IsHorizontalSnapOn() override { Record ("IsHorizontalSnapOn"); return false; }
    bool IsVerticalSnapOn() override { Record ("IsVerticalSnapOn"); return false; }
    void SetSelectionRectOpacity (float /*opacity*/) override { Record ("SetSelectionRectOpacity"); }
    float GetSelectionRectOpacity() override { Record ("GetSelectionRectOpacity"); return 0.0f; }
    int GetNumSelectedControls() override { Record ("GetNumSelectedControls"); return 0; }
    void GetSelectedControls (juce::Array<CEditableControl*>& /*result*/) override { Record ("GetSelectedControls"); }
    void AddControlToSelection (CEditableControl* /*control*/, bool /*makePrimary*/) override { Record ("AddControlToSelection"); }
    int CountSelectedControlsNotLinkedTo (CEditableControl* /*control*/) override { Record ("CountSelectedControlsNotLinkedTo"); return 0; }
    void RepaintAllControls() override { Record ("RepaintAllControls"); }
    void CleanUpSelection (int /*reason*/) override { Record ("CleanUpSelection"); }
    void ClearPrimarySelection() override { Record ("ClearPrimarySelection"); }
    bool IsControlIdDuplicated (CEditableControl* /*control*/) override { Record ("IsControlIdDuplicated"); return false; }
    void ConstrainSelectionMove (int& /*dx*/, int& /*dy*/) override { Record ("ConstrainSelectionMove"); }
    void SetControlSelected (CEditableControl* /*control*/, bool /*additive*/) override { Record ("SetControlSelected"); }
    juce::String GetLastJarFilesFolder() override { Record ("GetLastJarFilesFolder"); return juce::String(); }
    void SetLastJarFilesFolder (const juce::String& /*folder*/) override { Record ("SetLastJarFilesFolder"); }
    juce::String GetLastExtraResourcesFolder() override { Record ("GetLastExtraResourcesFolder"); return juce::String(); }
    void SetLastExtraResourcesFolder (const juce::String& /*folder*/) override { Record ("SetLastExtraResourcesFolder"); }
    bool InvokeCommandForKeyPress (const juce::KeyPress& /*key*/) override { Record ("InvokeCommandForKeyPress"); return false; }
    void StartAudio() override { Record ("StartAudio"); }
    void StopAudio() override { Record ("StopAudio"); }
    juce::String GetLastProjectsFolder() override { Record ("GetLastProjectsFolder"); return juce::String(); }
    int GetControlTypeIndex (const juce::Uuid& /*paletteRowId*/) override { Record ("GetControlTypeIndex"); return 0; }
    int GetBackgroundLayerCount() override { Record ("GetBackgroundLayerCount"); return 0; }
    int GetForegroundLayerCount() override { Record ("GetForegroundLayerCount"); return 0; }
    juce::String WriteExtraFileToTemp (int /*index*/, const juce::String& /*folder*/) override { Record ("WriteExtraFileToTemp"); return juce::String(); }
    void UpdateExtraFileTabs (const juce::ValueTree& /*oldList*/, const juce::ValueTree& /*newList*/) override { Record ("UpdateExtraFileTabs"); }
    void AddExtraFileTabs (const juce::ValueTree& /*extraJavaFiles*/) override { Record ("AddExtraFileTabs"); }
    juce::String GetExtraFileText (const juce::Uuid& /*extraFileId*/) override { Record ("GetExtraFileText"); return juce::String(); }
    void RemoveExtraFileTab (const juce::ValueTree& /*record*/) override { Record ("RemoveExtraFileTab"); }
    void OpenExtraFileTab (const juce::ValueTree& /*record*/) override { Record ("OpenExtraFileTab"); }
    void AddOutputText (const juce::String& /*text*/) override { Record ("AddOutputText"); }
    void PostOutputPaneMessage (const juce::String& /*text*/) override { Record ("PostOutputPaneMessage"); }
    juce::String GetOutputItemText (int /*row*/) override { Record ("GetOutputItemText"); return juce::String(); }
    void FindInSource() override { Record ("FindInSource"); }
    bool GetBackupFilesWhenSaving() override { Record ("GetBackupFilesWhenSaving"); return false; }
    void SetBackupFilesWhenSaving (bool /*shouldBackUp*/) override { Record ("SetBackupFilesWhenSaving"); }
    CTrellaneLookAndFeel* GetDesignerLookAndFeel() override { Record ("GetDesignerLookAndFeel"); return nullptr; }
    juce::String GetLastAudioFilesFolder() override { Record ("GetLastAudioFilesFolder"); return juce::String(); }
    void SetLastAudioFilesFolder (const juce::String& /*folder*/) override { Record ("SetLastAudioFilesFolder"); }
    void OnDebuggingStarting (bool /*fromBackgroundBuild*/) override { Record ("OnDebuggingStarting"); }
    void OnDebuggingStopped() override { Record ("OnDebuggingStopped"); }
    void StopDebugging() override { Record ("StopDebugging"); }
    bool IsDebugClient() override { Record ("IsDebugClient"); return false; }
    bool IsNonDebugClient() override { Record ("IsNonDebugClient"); return false; }
    bool IsAnyClient() override { Record ("IsAnyClient"); return false; }
    void SetCompilePending (bool /*pending*/) override { Record ("SetCompilePending"); }
    void QueueMessageFromMaster (const juce::ValueTree& /*message*/) override { Record ("QueueMessageFromMaster"); }
    void QueueMessageFromClient (const juce::ValueTree& /*message*/) override { Record ("QueueMessageFromClient"); }
    void SendMessageToPeer (const juce::ValueTree& /*message*/) override { Record ("SendMessageToPeer"); }
    void CloseApp (bool /*askToSave*/) override { Record ("CloseApp"); }
    void SetAutoUpdateApp (bool /*shouldUpdate*/) override { Record ("SetAutoUpdateApp"); }
    bool GetAutoUpdateApp() override { Record ("GetAutoUpdateApp"); return false; }
    juce::OwnedArray<CJavaVariable>* GetSourceTabClassVariables (const juce::String& /*className*/) override { Record ("GetSourceTabClassVariables"); return nullptr; }
    void GetVariableInfo (CJavaVariable* /*variable*/, bool /*fetchValues*/) override { Record ("GetVariableInfo"); }
    bool GetVariablesForClass (const juce::uint8* /*referenceTypeId*/, juce::OwnedArray<CJavaVariable>* /*fields*/, bool /*fetchValues*/) override { Record ("GetVariablesForClass"); return false; }
    bool RetrieveObjectValues (const juce::uint8* /*objectId*/, juce::OwnedArray<CJavaVariable>* /*fields*/, bool /*fetchValues*/) override { Record ("RetrieveObjectValues"); return false; }
    int GetNumSourceTabs() override { Record ("GetNumSourceTabs"); return 0; }
    juce::String GetSourceTabClassName (int /*tabIndex*/) override { Record ("GetSourceTabClassName"); return juce::String(); }
    juce::uint8* GetSourceTabObjectID (int /*tabIndex*/) override { Record ("GetSourceTabObjectID"); return nullptr; }
    bool FindSourceTab (const juce::String& /*tabName*/) override { Record ("FindSourceTab"); return false; }
    juce::uint8* GetSourceTabRefTypeID (int /*tabIndex*/) override { Record ("GetSourceTabRefTypeID"); return nullptr; }
    juce::Uuid GetTestModeModuleUUID() override { Record ("GetTestModeModuleUUID"); return juce::Uuid::null(); }
    void LoadTestModeStateFromTree (juce::ValueTree& /*tree*/, bool /*profiling*/) override { Record ("LoadTestModeStateFromTree"); }
    void SaveTestModeStateToTree (juce::ValueTree& /*tree*/, bool /*profiling*/) override { Record ("SaveTestModeStateToTree"); }
    bool HasTestModeSettings() override { Record ("HasTestModeSettings"); return false; }
    bool GetThreadIDs (juce::Array<TThreadEntry*>* /*threads*/, bool /*clearFirst*/) override { Record ("GetThreadIDs"); return false; }
    bool GetCallStack (const juce::uint8* /*threadId*/, TCallStack* /*callStack*/) override { Record ("GetCallStack"); return false; }
    bool GetLocalVariables (const TDebugLocation* /*location*/, juce::OwnedArray<CJavaVariable>* /*variables*/, bool /*fetchFields*/) override { Record ("GetLocalVariables"); return false; }
    bool GetValueOfLocalVariable (const TDebugLocation* /*location*/, const juce::uint8* /*frameId*/, CJavaVariable* /*variable*/) override { Record ("GetValueOfLocalVariable"); return false; }
    void SetModuleInstanceID (const juce::uint8* /*objectId*/) override { Record ("SetModuleInstanceID"); }
    juce::String GetSuperClassName (const juce::uint8* /*referenceTypeId*/) override { Record ("GetSuperClassName"); return juce::String(); }
    bool FillClassVariable (const juce::String& /*className*/, CJavaVariable* /*variable*/, bool /*fetchValues*/) override { Record ("FillClassVariable"); return false; }
    bool GetArrayElements (CJavaVariable* /*arrayVariable*/, int /*first*/, int /*count*/) override { Record ("GetArrayElements"); return false; }
    bool GetObjectFields (CJavaVariable* /*arrayVariable*/, bool /*withValues*/, int /*first*/, int /*count*/) override { Record ("GetObjectFields"); return false; }
    int GetLocationInfo (const TDebugLocation* /*location*/, juce::String& /*className*/, juce::String& /*methodName*/, int& /*line*/, bool /*dotted*/) override { Record ("GetLocationInfo"); return 0; }
    void RestoreSourceFileBreakpoints (const juce::String& /*tabName*/, const juce::ValueTree& /*tree*/) override { Record ("RestoreSourceFileBreakpoints"); }
    void SetExtraFileBreakpoints (juce::ValueTree& /*extraJavaFiles*/) override { Record ("SetExtraFileBreakpoints"); }
    bool PerformMenuItem (int /*commandId*/) override { Record ("PerformMenuItem"); return false; }
    bool HasSuperclassBesidesObject (const juce::uint8* /*referenceTypeId*/) override { Record ("HasSuperclassBesidesObject"); return false; }
    int GetClassFields (const juce::uint8* /*referenceTypeId*/) override { Record ("GetClassFields"); return 0; }
    int GetArrayLength (CJavaVariable* /*arrayVariable*/) override { Record ("GetArrayLength"); return 0; }
    juce::uint8* GetArrayElementTypeID (CJavaVariable* /*arrayVariable*/) override { Record ("GetArrayElementTypeID"); return nullptr; }
    bool GetObjectValues (const juce::uint8* /*objectId*/, CJavaVariable* /*field*/) override { Record ("GetObjectValues"); return false; }
    CTestModeModule* GetTestModeModule() override { Record ("GetTestModeModule"); return nullptr; }
    bool RefreshThreadList (const TDebugLocation* /*location*/) override { Record ("RefreshThreadList"); return false; }
    juce::Array<TThreadEntry*>* GetThreadList() override { Record ("GetThreadList"); return nullptr; }
    CDebugComm* GetDebugComm() override { Record ("GetDebugComm"); return nullptr; }
    void InsertControlInitCode (bool /*keepBreakpoints*/) override { Record ("InsertControlInitCode"); }
    bool IsInterestedInFileDrag (const juce::StringArray& /*files*/) override { Record ("IsInterestedInFileDrag"); return false; }
    void FilesDropped (const juce::StringArray& /*files*/, int /*x*/, int /*y*/) override { Record ("FilesDropped"); }
    juce::OwnedArray<TProductCategory>* GetCatalogProducts() override { Record ("GetCatalogProducts"); return nullptr; }
    bool IsUserLoggedIn() override { Record ("IsUserLoggedIn"); return false; }
    TTestModeState* GetTestModeState() override { Record ("GetTestModeState"); return nullptr; }
    bool IsTestModuleLaunched() override { Record ("IsTestModuleLaunched"); return false; }
    bool IsDownloadingModules() override { Record ("IsDownloadingModules"); return false; }
    bool IsLoggingIn() override { Record ("IsLoggingIn"); return false; }
    juce::String GetMainWindowState() override { Record ("GetMainWindowState"); return juce::String(); }
    bool CanRestorePaneLayout() override { Record ("CanRestorePaneLayout"); return false; }
    bool GetShowCompilerWarnings() override { Record ("GetShowCompilerWarnings"); return false; }
    void SetShowCompilerWarnings (bool /*show*/) override { Record ("SetShowCompilerWarnings"); }
    bool GetShowVerboseCompilerOutput() override { Record ("GetShowVerboseCompilerOutput"); return false; }
    void SetShowVerboseCompilerOutput (bool /*show*/) override { Record ("SetShowVerboseCompilerOutput"); }
    void SetAutoUpdateExternalSource (bool /*shouldUpdate*/) override { Record ("SetAutoUpdateExternalSource"); }
    bool GetAutoUpdateExternalSource() override { Record ("GetAutoUpdateExternalSource"); return false; }
    int GetCompressionLevel() override { Record ("GetCompressionLevel"); return 0; }
    void SetCompressionLevel (int /*level*/) override { Record ("SetCompressionLevel"); }
    bool GetUseOpenGL() override { Record ("GetUseOpenGL"); return false; }
    void SetUseOpenGL (bool /*useOpenGL*/) override { Record ("SetUseOpenGL"); }
    bool IsOpenGLAttached() override { Record ("IsOpenGLAttached"); return false; }
    bool IsBackgroundBuild() override { Record ("IsBackgroundBuild"); return false; }
    void SetBackgroundBuild (bool /*isBackground*/) override { Record ("SetBackgroundBuild"); }
    void StartBackgroundBuild (bool /*start*/) override { Record ("StartBackgroundBuild"); }
    juce::String GetMainSourceClassSignature() override { Record ("GetMainSourceClassSignature"); return juce::String(); }
    bool GetShouldEditorDisplayTypeTooltips() override { Record ("GetShouldEditorDisplayTypeTooltips"); return false; }
    bool GetShouldEditorDisplayDebuggerTooltips() override { Record ("GetShouldEditorDisplayDebuggerTooltips"); return false; }
    bool GetAutoComplete() override { Record ("GetAutoComplete"); return false; }
    void SetAutoComplete (bool /*enabled*/) override { Record ("SetAutoComplete"); }
    void SetShouldEditorDisplayTypeTooltips (bool /*show*/) override { Record ("SetShouldEditorDisplayTypeTooltips"); }
    void SetShouldEditorDisplayDebuggerTooltips (bool /*show*/) override { Record ("SetShouldEditorDisplayDebuggerTooltips"); }
    SoftwareUpdater* GetSoftwareUpdater() override { Record ("GetSoftwareUpdater"); return nullptr; }
    bool IsDebuggerLaunched() override { Record ("IsDebuggerLaunched"); return false; }
    void LoadJavaBrowseInfo() override { Record ("LoadJavaBrowseInfo"); }
    juce::String GetProjectFileName() override { Record ("GetProjectFileName"); return juce::String(); }
    void ShowComponentOnInterface (juce::Component* /*component*/) override { Record ("ShowComponentOnInterface"); }
    bool IsAutoCompleteListVisible() override { Record ("IsAutoCompleteListVisible"); return false; }
    void SaveBrowseInfoToTree (juce::ValueTree& /*tree*/) override { Record ("SaveBrowseInfoToTree"); }
    void LoadBrowseInfoFromTree (const juce::ValueTree& /*tree*/) override { Record ("LoadBrowseInfoFromTree"); }
    void GetInterfaceSize (int& /*width*/, int& /*height*/) override { Record ("GetInterfaceSize"); }
    int GetDebuggerPort() override { Record ("GetDebuggerPort"); return 0; }
    bool GetTooltipsEnabledForLibrary() override { Record ("GetTooltipsEnabledForLibrary"); return false; }
    void SetTooltipsEnabledForLibrary (bool /*enabled*/) override { Record ("SetTooltipsEnabledForLibrary"); }
    void SetPolyphony (int /*voices*/) override { Record ("SetPolyphony"); }
    int GetPolyphony() override { Record ("GetPolyphony"); return 0; }
    bool IsModuleBypassable() override { Record ("IsModuleBypassable"); return false; }
    void AdjustSourceUpdateLock (bool /*release*/, const juce::String& /*reason*/) override { Record ("AdjustSourceUpdateLock"); }
    bool IsSourceUpdateLocked() override { Record ("IsSourceUpdateLocked"); return false; }
    int CountControlsWithPendingCode() override { Record ("CountControlsWithPendingCode"); return 0; }
    void EndCodeUpdateBatch (const juce::String& /*reason*/) override { Record ("EndCodeUpdateBatch"); }
    int GetSourceUpdateLockCount() override { Record ("GetSourceUpdateLockCount"); return 0; }
    void ShowSaveControlSetDialog (CEditableControl* /*control*/) override { Record ("ShowSaveControlSetDialog"); }
    bool ControlSetExists (const juce::Uuid& /*setId*/) override { Record ("ControlSetExists"); return false; }
    bool ControlSetNameExists (const juce::String& /*name*/) override { Record ("ControlSetNameExists"); return false; }
    juce::String GetControlSetName (const juce::Uuid& /*setId*/) override { Record ("GetControlSetName"); return juce::String(); }
    void AddControlSet (CControlSet* /*controlSet*/, bool /*replace*/, bool /*save*/) override { Record ("AddControlSet"); }
    void InsertControlSet (const juce::String& /*setName*/, juce::Point<int> /*position*/) override { Record ("InsertControlSet"); }
    void DeleteControlSet (const juce::Uuid& /*setId*/) override { Record ("DeleteControlSet"); }
    void RenameControlSet (const juce::Uuid& /*setId*/, const juce::String& /*newName*/) override { Record ("RenameControlSet"); }
    void HideMainWindowTooltip() override { Record ("HideMainWindowTooltip"); }
    void ConstrainMainWindow() override { Record ("ConstrainMainWindow"); }
    void HideSearchBar (bool /*moveFocus*/) override { Record ("HideSearchBar"); }
    juce::String GetSearchText() override { Record ("GetSearchText"); return juce::String(); }
    bool IsSearchBarVisible() override { Record ("IsSearchBarVisible"); return false; }
    void RequestFullCodeRegeneration (bool /*requested*/) override { Record ("RequestFullCodeRegeneration"); }
    bool IsFullCodeRegenerationRequested() override { Record ("IsFullCodeRegenerationRequested"); return false; }
    bool IsControlSelected (const CEditableControl* /*control*/) override { Record ("IsControlSelected"); return false; }
    CEditableControl* AddNewControl (int /*controlType*/, juce::Point<int> /*position*/, bool /*undoable*/, const juce::ValueTree& /*sourceTree*/, bool /*select*/, bool /*constrain*/, bool /*newTransaction*/) override { Record ("AddNewControl"); return nullptr; }
    CEditableControl* AddControlAt (int /*controlType*/, int /*x*/, int /*y*/, bool /*undoable*/) override { Record ("AddControlAt"); return nullptr; }
    CEditableControl* AddControlAtDefaultPosition (int /*controlType*/, bool /*undoable*/) override { Record ("AddControlAtDefaultPosition"); return nullptr; }
    void SetPropertyPanelUpdating (bool /*finished*/) override { Record ("SetPropertyPanelUpdating"); }
    bool GetShowSelectionRects() override { Record ("GetShowSelectionRects"); return false; }
    void SetShowSelectionRects (bool /*show*/) override { Record ("SetShowSelectionRects"); }
    void ToggleShowSelectionRects() override { Record ("ToggleShowSelectionRects"); }
    OmbrixObjects* GetOmbrixObjects() override { Record ("GetOmbrixObjects"); return nullptr; }
    bool GetAutoUpdateExternalJarFiles() override { Record ("GetAutoUpdateExternalJarFiles"); return false; }
    void SetAutoUpdateExternalJarFiles (bool /*shouldUpdate*/) override { Record ("SetAutoUpdateExternalJarFiles"); }
    void SetAutoImportModuleSource (bool /*shouldImport*/) override { Record ("SetAutoImportModuleSource"); }
    bool GetAutoImportModuleSource() override { Record ("GetAutoImportModuleSource"); return false; }
    bool IsProfileClient() override { Record ("IsProfileClient"); return false; }
    void GetManufacturers (juce::Array<ManufacturerInfo>& /*result*/) override { Record ("GetManufacturers"); }
    bool HasManufacturers() override { Record ("HasManufacturers"); return false; }
    void SetTempo (double /*beatsPerMinute*/) override { Record ("SetTempo"); }
    double GetTempo() override { Record ("GetTempo"); return 0.0; }
    juce::String GetLastModuleSourceExportFolder() override { Record ("GetLastModuleSourceExportFolder"); return juce::String(); }
    void SetLastModuleSourceExportFolder (const juce::String& /*folder*/) override { Record ("SetLastModuleSourceExportFolder"); }
    void WriteModuleSourceToFile (const juce::File& /*file*/, bool /*onlyIfChanged*/) override { Record ("WriteModuleSourceToFile"); }
    juce::String GetModuleSourceExportPath() override { Record ("GetModuleSourceExportPath"); return juce::String(); }
    bool IsLoadingProject() override { Record ("IsLoadingProject"); return false; }
    juce::OwnedArray<TSkinThumb>* GetKnobRingThumbnails (Skin* /*knobSkin*/) override { Record ("GetKnobRingThumbnails"); return nullptr; }
    juce::OwnedArray<OverlayRecord>* GetButtonOverlayThumbnails (Skin* /*buttonSkin*/, bool /*toggle*/) override { Record ("GetButtonOverlayThumbnails"); return nullptr; }
    void AddButtonOverlay (OverlayRecord* /*overlay*/) override { Record ("AddButtonOverlay"); }
    OverlayRecord* FindButtonOverlayByUUID (const juce::Uuid& /*overlayId*/) override { Record ("FindButtonOverlayByUUID"); return nullptr; }
    OverlayRecord* MakeButtonOverlayThumbnail (Skin* /*skin*/, OverlayRecord* /*overlay*/, bool /*toggle*/, CEditableControl* /*button*/) override { Record ("MakeButtonOverlayThumbnail"); return nullptr; }
    void ApplySkinToControl (Skin* /*skin*/, CEditableControl* /*control*/) override { Record ("ApplySkinToControl"); }
    juce::Image GetSkinThumbnailByUUID (const juce::Uuid& /*skinId*/) override { Record ("GetSkinThumbnailByUUID"); return juce::Image(); }
    void ReloadUserSkin (const juce::Uuid& /*oldSkinId*/, const juce::String& /*skinFile*/) override { Record ("ReloadUserSkin"); }
    void RebuildPropertyPanel() override { Record ("RebuildPropertyPanel"); }
    void DetachSkinFromControls (const juce::String& /*skinIdText*/) override { Record ("DetachSkinFromControls"); }
    void ReloadUserSkins() override { Record ("ReloadUserSkins"); }
    juce::Image GetSkinThumbnailById (const juce::Uuid& /*skinId*/) override { Record ("GetSkinThumbnailById"); return juce::Image(); }
    void AddUserSkin (const Skin* /*skin*/, const juce::String& /*skinType*/) override { Record ("AddUserSkin"); }
    void DeselectAll() override { Record ("DeselectAll"); }
    CEditableControl* DuplicateControls (CEditableControl* /*primary*/, int /*dx*/, int /*dy*/, const juce::Array<CEditableControl*>& /*controls*/, bool /*makeDragTarget*/) override { Record ("DuplicateControls"); return nullptr; }
    CEditableControl* DuplicateSelection (CEditableControl* /*primary*/, bool /*makeDragTarget*/) override { Record ("DuplicateSelection"); return nullptr; }
    CEditableControl* DuplicateSelectionAt (CEditableControl* /*primary*/, int /*dx*/, int /*dy*/, bool /*makeDragTarget*/) override { Record ("DuplicateSelectionAt"); return nullptr; }
    void LinkSelectedControls (bool /*undoable*/) override { Record ("LinkSelectedControls"); }
    void NotifySelectedControlToFront() override { Record ("NotifySelectedControlToFront"); }
    void NotifySelectedControlForward() override { Record ("NotifySelectedControlForward"); }
    void NotifySelectedControlToBack() override { Record ("NotifySelectedControlToBack"); }
    void NotifySelectedControlBackward() override { Record ("NotifySelectedControlBackward"); }
    int GetNumExtraJavaFiles() override { Record ("GetNumExtraJavaFiles"); return 0; }
    int GetNumExtraJarFiles() override { Record ("GetNumExtraJarFiles"); return 0; }
    void WriteCodeEditorLineInfo (juce::ValueTree& /*tree*/) override { Record ("WriteCodeEditorLineInfo"); }
    bool IsSourceCompiledWithDebugInfo() override { Record ("IsSourceCompiledWithDebugInfo"); return false; }
};
