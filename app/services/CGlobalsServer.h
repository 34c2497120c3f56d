#pragma once

#include "platform/JuceIncludes.h"

class CMainInterface;
class CEditableModule;
class CEditableControl;
class CControlsPane;
class CGuiDesignerPanel;
class CSourcePane;
class CPropertiesPane;
class COutputPane;
class CPropertyPanel;
class CCodeEditor;
class CTestModeModule;
class CTrellaneCabinetManager;
class CTrellaneLookAndFeel;
class CControlSet;
class CDebugComm;
class CJavaVariable;
class Skin;
class ResourceManager;
class OmbrixObjects;
class SoftwareUpdater;
struct OverlayRecord;
struct TSkinThumb;
struct TTestModeState;
struct TDebugLocation;
struct TCallStack;
struct TThreadEntry;
struct TProductCategory;
struct ManufacturerInfo;

//==============================================================================
// The services that only the central controller can give to the designer's
// components: the module being designed, the panes, preferences, folders,
// skins, the undo manager, build, test and debugger commands, and messages to
// the other process. The controller implements every operation; many of them
// route to the component that owns the data, whose CGlobalsClient override of
// the same name answers.
//
// Everything runs on the message thread unless an operation says otherwise.
// JDWP ids travel as pointers to 8-byte slots (null or all zero means none);
// the debugger queries answer false, 0 or null for a null argument.
class CGlobalsServer
{
public:
    CGlobalsServer();
    virtual ~CGlobalsServer();

    //==========================================================================
    // Controller parts and shared objects

    // The undo manager; null when respectSuspension is true while
    // undoSuspendCount is positive.
    virtual juce::UndoManager* GetUndoManager (bool respectSuspension) = 0;
    virtual CEditableModule* GetEditableModule() = 0;
    virtual CEditableModule* GetModule() = 0;
    virtual CMainInterface* GetMainInterface() = 0;
    virtual CTrellaneCabinetManager* GetCabinetManager() = 0;
    virtual void UpdateDesignPanelLayout() = 0;
    // Null for a pane that was not created (a test client has only the design panel).
    virtual CControlsPane* GetControlsPane() = 0;
    virtual CGuiDesignerPanel* GetDesignPanel() = 0;
    virtual CSourcePane* GetSourcePane() = 0;
    virtual CPropertiesPane* GetPropertiesPane() = 0;
    virtual COutputPane* GetOutputPane() = 0;
    // A detached pane counts when its window is shown and not minimised.
    virtual bool IsPaneVisible (juce::Component* pane) = 0;

    //==========================================================================
    // Module document and module source

    virtual CEditableControl* FindControlByUUID (const juce::Uuid& controlId) = 0;
    virtual void GenerateModuleSource (CCodeEditor* editor, bool withMarkers) = 0;
    // One indentation unit of the module source editor; one tab without it.
    virtual juce::String GetIndentString() = 0;
    // The unit repeated level times, plus one when the class body is indented.
    virtual juce::String GetIndentForLevel (int level) = 0;
    virtual juce::String GetModuleSourceText() = 0;
    // The module source editor writes its per-line information into the tree.
    virtual void WriteCodeEditorLineInfo (juce::ValueTree& tree) = 0;
    // Takes a project's "module code" node into the module source editor.
    virtual void SetSourceLineProperties (const juce::ValueTree& moduleCode) = 0;
    virtual juce::String GetModuleClassName() = 0;
    // The program's temporary folder, created when missing.
    virtual juce::String GetTempFolder() = 0;
    virtual juce::String GetModuleJavaFileName() = 0;
    virtual juce::String GetModuleJarFileName() = 0;
    virtual juce::String GetModulePackageName() = 0;
    // The full path of the archive the compiler builds; empty without a source pane.
    virtual juce::String GetModuleJarPath() = 0;
    // 1 without a module.
    virtual int TakeNextControlNumber (int controlType) = 0;
    // Writes one fresh default name into all three; nothing without a module.
    virtual void MakeDefaultControlNames (CEditableControl* control, juce::String& variableName,
                                          juce::String& controlName, juce::String& displayName) = 0;
    virtual CPropertyPanel* GetPropertyPanel() = 0;
    virtual void SetLastImagesFolder (const juce::String& folder) = 0;
    virtual juce::String GetLastImagesFolder() = 0;
    virtual int GetModuleWidth() = 0;
    virtual int GetModuleHeight() = 0;

    //==========================================================================
    // Folders and skin lists (walk the lists holding SkinLock)

    virtual juce::String GetSkinsFolder() = 0;
    virtual juce::String GetControlSetsFolder() = 0;
    virtual int GetNumFactorySkins() = 0;
    virtual int GetNumUserSkins() = 0;
    // Null for an index outside 0 .. count - 1.
    virtual Skin* GetFactorySkin (int index) = 0;
    virtual Skin* GetFactorySkinAt (int index) = 0;
    virtual Skin* GetUserSkin (int index) = 0;
    virtual Skin* GetUserSkinAt (int index) = 0;
    virtual juce::String GetSkinNameForUUID (const juce::Uuid& skinId) = 0;
    // Name and type compared ignoring case.
    virtual Skin* FindFactorySkin (const juce::String& name, const juce::String& type) = 0;
    virtual Skin* FindUserSkin (const juce::String& name, const juce::String& type) = 0;
    // Type compared exactly; built-in skins first.
    virtual Skin* FindSkinByUUIDAndType (const juce::Uuid& skinId, const juce::String& type) = 0;
    virtual ResourceManager* GetResourceManager() = 0;
    virtual ResourceManager* GetResourceManagerShared() = 0;

    //==========================================================================
    // Names of controls (answered by the module): true when the name differs
    // from the module's name (for variable names: its class name) and from the
    // same kind of name of every other control; background objects count only
    // when asked. False without a module.

    virtual bool IsControlNameAvailable (const juce::String& name, CEditableControl* control,
                                         bool includeBackgroundObjects = false) = 0;
    virtual bool IsDisplayNameAvailable (const juce::String& name, CEditableControl* control,
                                         bool includeBackgroundObjects = false) = 0;
    virtual bool IsVariableNameAvailable (const juce::String& name, CEditableControl* control,
                                          bool includeBackgroundObjects = false) = 0;

    //==========================================================================
    // Files, source lines, overlays and resources

    // The file is deleted when the controller goes.
    virtual void AddFileToDeleteOnExit (const juce::String& path) = 0;
    // The first module-source line of the control's code with that tag; -1 when none.
    virtual int GetControlSourceLine (CEditableControl* control, const juce::String& tag) = 0;
    // The first module-source line whose "ID" line property equals the text; -1 when none.
    virtual int FindSourceLineWithId (const juce::String& lineId) = 0;
    virtual CCodeEditor* GetModuleCodeEditor() = 0;
    virtual void FillOverlayDropdown (juce::Array<juce::PropertyComponent*>& components, juce::Value& value,
                                      const juce::String& label, const juce::String& tooltip, Skin* skin,
                                      const juce::String& key, const juce::Uuid& currentOverlayId,
                                      CEditableControl* control) = 0;
    virtual juce::Uuid GetUUIDOfButtonOverlay (const juce::String& nameOrPath, bool addReference) = 0;
    // The module's name for the resource (a full path as it is, a bare overlay
    // name as that overlay's path), else the path of the overlay with that id.
    // The flag has no effect.
    virtual juce::String GetResourceFileName (const juce::Uuid& resourceId, bool addReference = false) = 0;
    virtual juce::String GetOverlayName (const juce::Uuid& overlayId) = 0;
    virtual juce::Uuid GetSelectedControlId() = 0;
    virtual juce::String GetHelpFolder() = 0;
    // idHex is the id as 32 hexadecimal digits; a null image means none.
    virtual void RegisterResource (const juce::String& idHex, const juce::String& fileName,
                                   const juce::String& category, const juce::Image& image = {}) = 0;
    // Overlay names first; the null id when the name is unknown.
    virtual juce::Uuid GetResourceIdByName (const juce::String& fileName) = 0;
    virtual juce::StringArray& GetRecentFiles() = 0;
    virtual int GetMaxRecentFiles() = 0;

    //==========================================================================
    // Design zoom

    virtual float GetDesignZoom() = 0;
    virtual float GetMinDesignZoom() = 0;
    virtual float GetMaxDesignZoom() = 0;
    virtual void SetDesignZoom (float zoom) = 0;

    //==========================================================================
    // Z-order of controls (answered by the module; false or -1 for null)

    virtual bool IsFrontmostControl (CEditableControl* control) = 0;
    virtual bool IsBackmostControl (CEditableControl* control) = 0;
    virtual bool IsFrontmostBackgroundObject (CEditableControl* control) = 0;
    virtual bool IsBackmostForegroundControl (CEditableControl* control) = 0;
    virtual int GetZOrderIndex (CEditableControl* control) = 0;
    virtual void BringControlToFront (CEditableControl* control, bool undoable = true,
                                      bool newTransaction = true) = 0;
    virtual void SendControlToBack (CEditableControl* control, bool undoable = true,
                                    bool newTransaction = true) = 0;
    virtual void BringControlForward (CEditableControl* control) = 0;
    virtual bool CanBringSelectedControlForward() = 0;
    virtual bool CanBringControlForward (CEditableControl* control) = 0;
    virtual bool CanBringSelectedControlToFront() = 0;
    virtual bool CanBringControlToFront (CEditableControl* control) = 0;
    virtual bool CanSendSelectedControlBackward() = 0;
    virtual bool CanSendControlBackward (CEditableControl* control) = 0;
    virtual bool CanSendSelectedControlToBack() = 0;
    virtual bool CanSendControlToBack (CEditableControl* control) = 0;
    // The control announces the move to its listeners.
    virtual void NotifyControlToFront (CEditableControl* control) = 0;
    // The primary selected control runs its own move.
    virtual void OnControlToFront() = 0;
    virtual void NotifyControlForward (CEditableControl* control) = 0;
    virtual void OnControlForward() = 0;
    virtual void NotifyControlToBack (CEditableControl* control) = 0;
    virtual void OnControlToBack() = 0;
    virtual void NotifyControlBackward (CEditableControl* control) = 0;
    virtual void OnControlBackward() = 0;

    //==========================================================================
    // Test mode and debugger state

    // Only while no test build or test client is under way and no debugger
    // session other than one the source pane launched runs.
    virtual bool CanEditModule() = 0;
    virtual bool IsTestModeRunning() = 0;
    // 0 test build under way, 1 test client running, 2 idle.
    virtual int GetTestModePhase() = 0;
    virtual bool IsTestModeDebugging() = 0;
    virtual bool IsDebuggeeRunning() = 0;
    virtual bool IsDebuggeeStopped() = 0;
    virtual bool IsDebugging() = 0;
    virtual bool IsTestClientRunning() = 0;
    // Answers IsDebugging.
    virtual bool IsDebuggerActive();

    //==========================================================================
    // Thumbnails, module size, undo flags, duplicate

    // A null image for an index out of range.
    virtual juce::Image GetFactorySkinThumbnail (int index) = 0;
    virtual juce::Image GetUserSkinThumbnail (int index) = 0;
    // 0, 0 without a module.
    virtual void GetModuleSize (int& width, int& height) = 0;
    virtual bool IsUndoing() = 0;
    virtual bool IsRedoing() = 0;
    // x, y below 0 place the copy next to the control. Null on failure.
    virtual CEditableControl* DuplicateControl (CEditableControl* control, int x, int y,
                                                bool makeDragTarget) = 0;

    //==========================================================================
    // Program data, audio device, JDK and code editor preferences

    virtual juce::String GetCommonDataFolder() = 0;
    virtual juce::AudioDeviceManager* GetAudioDeviceManager() = 0;
    virtual juce::String GetJdkFolder() = 0;
    virtual void SetJdkFolder (const juce::String& folder) = 0;
    virtual juce::Font GetCodeEditorFont() = 0;
    virtual void SetCodeEditorTypeface (const juce::String& typefaceName) = 0;
    virtual void SetCodeEditorFontHeight (float height) = 0;
    virtual bool GetCodeEditorUsesTabs() = 0;
    // convert: rewrite the leading whitespace of the open source when the value changes.
    virtual void SetCodeEditorUsesTabs (bool usesTabs, bool convert) = 0;
    virtual int GetCodeEditorTabSize() = 0;
    virtual void SetCodeEditorTabSize (int tabSize, bool convert) = 0;
    virtual bool GetCodeEditorIndentClass() = 0;
    virtual void SetCodeEditorIndentClass (bool indentClass, bool reformat) = 0;
    virtual bool GetResetZoomOnModeSwitch() = 0;
    virtual void SetResetZoomOnModeSwitch (bool shouldReset) = 0;

    //==========================================================================
    // Design view: zoom state, commands, project flag, grid, snapping

    virtual bool CanZoomIn() = 0;
    virtual bool CanZoomOut() = 0;
    virtual bool IsZoomed() = 0;
    virtual juce::ApplicationCommandManager* GetCommandManager() = 0;
    virtual bool IsProjectModified() = 0;
    virtual void SetProjectModified (bool modified) = 0;
    // 0 not selected (or null), 1 primary selection, 2 selected otherwise.
    virtual int GetControlSelectionState (const CEditableControl* control) = 0;
    virtual bool HasResourceName (const juce::String& fileName, bool overlay) = 0;
    virtual float GetGridSize() = 0;
    virtual void SetGridSize (float gridSize) = 0;
    virtual juce::Colour GetDefaultDesignBackgroundColour() = 0;
    virtual bool IsSnapEnabled() = 0;
    // Bits 0-1 snap horizontally (left, right edge), bits 2-3 vertically (top, bottom).
    virtual int GetSnapOptions() = 0;
    virtual void SetSnapOptions (int options) = 0;
    virtual bool IsHorizontalSnapOn() = 0;
    virtual bool IsVerticalSnapOn() = 0;
    // Values outside 0..1 are ignored.
    virtual void SetSelectionRectOpacity (float opacity) = 0;
    virtual float GetSelectionRectOpacity() = 0;

    //==========================================================================
    // Selection (answered by the module)

    virtual int GetNumSelectedControls() = 0;
    virtual void GetSelectedControls (juce::Array<CEditableControl*>& result) = 0;
    virtual void AddControlToSelection (CEditableControl* control, bool makePrimary) = 0;
    // Null control: the size of the selection.
    virtual int CountSelectedControlsNotLinkedTo (CEditableControl* control) = 0;
    virtual void RepaintAllControls() = 0;
    virtual void CleanUpSelection (int reason) = 0;
    virtual void ClearPrimarySelection() = 0;
    virtual bool IsControlIdDuplicated (CEditableControl* control) = 0;
    // Reduces the move so that every selected control may make it.
    virtual void ConstrainSelectionMove (int& dx, int& dy) = 0;
    virtual void SetControlSelected (CEditableControl* control, bool additive) = 0;

    //==========================================================================
    // Remembered folders, keys, audio

    virtual juce::String GetLastJarFilesFolder() = 0;
    virtual void SetLastJarFilesFolder (const juce::String& folder) = 0;
    virtual juce::String GetLastExtraResourcesFolder() = 0;
    virtual void SetLastExtraResourcesFolder (const juce::String& folder) = 0;
    // False when no command is mapped to the key.
    virtual bool InvokeCommandForKeyPress (const juce::KeyPress& key) = 0;
    virtual void StartAudio() = 0;
    virtual void StopAudio() = 0;
    // The stored folder when it exists, else the user's work folder.
    virtual juce::String GetLastProjectsFolder() = 0;
    // The palette index (0..36) of a palette row id; 0 when unknown.
    virtual int GetControlTypeIndex (const juce::Uuid& paletteRowId) = 0;
    virtual int GetBackgroundLayerCount() = 0;
    virtual int GetForegroundLayerCount() = 0;

    //==========================================================================
    // Extra files and their editor tabs

    // Writes extra JAR entry index into the folder; the written path, or empty.
    virtual juce::String WriteExtraFileToTemp (int index, const juce::String& folder) = 0;
    virtual void UpdateExtraFileTabs (const juce::ValueTree& oldList, const juce::ValueTree& newList) = 0;
    virtual void AddExtraFileTabs (const juce::ValueTree& extraJavaFiles) = 0;
    virtual juce::String GetExtraFileText (const juce::Uuid& extraFileId) = 0;
    virtual void RemoveExtraFileTab (const juce::ValueTree& record) = 0;
    virtual void OpenExtraFileTab (const juce::ValueTree& record) = 0;

    //==========================================================================
    // Output pane

    virtual void AddOutputText (const juce::String& text) = 0;
    // Any thread: handled later on the message thread.
    virtual void PostOutputPaneMessage (const juce::String& text) = 0;
    virtual juce::String GetOutputItemText (int row) = 0;

    //==========================================================================
    // Search, preferences, look and feel

    virtual void FindInSource() = 0;
    virtual bool GetBackupFilesWhenSaving() = 0;
    virtual void SetBackupFilesWhenSaving (bool shouldBackUp) = 0;
    virtual CTrellaneLookAndFeel* GetDesignerLookAndFeel() = 0;
    virtual juce::String GetLastAudioFilesFolder() = 0;
    virtual void SetLastAudioFilesFolder (const juce::String& folder) = 0;

    //==========================================================================
    // Debugging and process roles

    virtual void OnDebuggingStarting (bool fromBackgroundBuild) = 0;
    virtual void OnDebuggingStopped() = 0;
    // Posts "stop debugging" to the controller.
    virtual void StopDebugging() = 0;
    virtual bool IsDebugClient() = 0;
    virtual bool IsNonDebugClient() = 0;
    virtual bool IsAnyClient() = 0;
    virtual void SetCompilePending (bool pending) = 0;
    // Pipe reader thread: queue a copy and post it to the message thread.
    virtual void QueueMessageFromMaster (const juce::ValueTree& message) = 0;
    virtual void QueueMessageFromClient (const juce::ValueTree& message) = 0;
    // Nothing without a pipe channel to the other process.
    virtual void SendMessageToPeer (const juce::ValueTree& message) = 0;
    virtual void CloseApp (bool askToSave) = 0;
    virtual void SetAutoUpdateApp (bool shouldUpdate) = 0;
    virtual bool GetAutoUpdateApp() = 0;

    //==========================================================================
    // Debugger data (answered by the source pane and its debugger
    // connection), with the screw heads and the test-mode state between

    // The class-variable list of the first tab whose class has that name; null when none.
    virtual juce::OwnedArray<CJavaVariable>* GetSourceTabClassVariables (const juce::String& className) = 0;
    virtual void GetVariableInfo (CJavaVariable* variable, bool fetchValues) = 0;
    virtual bool GetVariablesForClass (const juce::uint8* referenceTypeId,
                                       juce::OwnedArray<CJavaVariable>* fields, bool fetchValues) = 0;
    virtual bool RetrieveObjectValues (const juce::uint8* objectId,
                                       juce::OwnedArray<CJavaVariable>* fields, bool fetchValues) = 0;
    virtual int GetNumSourceTabs() = 0;
    // "" for an index out of range.
    virtual juce::String GetSourceTabClassName (int tabIndex) = 0;
    virtual juce::uint8* GetSourceTabObjectID (int tabIndex) = 0;
    virtual bool FindSourceTab (const juce::String& tabName) = 0;
    virtual juce::uint8* GetSourceTabRefTypeID (int tabIndex) = 0;

    // Screw heads of the panel
    virtual int GetNumNewScrewHeads() = 0;
    virtual int GetNumWornScrewHeads() = 0;
    // Records of the screw-head files; null for an index out of range.
    virtual OverlayRecord* GetNewScrewHead (int index) = 0;
    virtual OverlayRecord* GetWornScrewHead (int index) = 0;

    // Test-mode state
    // The test-module id held by the controller, else the module's.
    virtual juce::Uuid GetTestModeModuleUUID() = 0;
    virtual void LoadTestModeStateFromTree (juce::ValueTree& tree, bool profiling) = 0;
    virtual void SaveTestModeStateToTree (juce::ValueTree& tree, bool profiling) = 0;
    virtual bool HasTestModeSettings() = 0;

    // Threads, frames and variables
    virtual bool GetThreadIDs (juce::Array<TThreadEntry*>* threads, bool clearFirst) = 0;
    virtual bool GetCallStack (const juce::uint8* threadId, TCallStack* callStack) = 0;
    virtual bool GetLocalVariables (const TDebugLocation* location,
                                    juce::OwnedArray<CJavaVariable>* variables, bool fetchFields) = 0;
    virtual bool GetValueOfLocalVariable (const TDebugLocation* location, const juce::uint8* frameId,
                                          CJavaVariable* variable) = 0;
    virtual void SetModuleInstanceID (const juce::uint8* objectId) = 0;
    virtual juce::String GetSuperClassName (const juce::uint8* referenceTypeId) = 0;
    virtual bool FillClassVariable (const juce::String& className, CJavaVariable* variable,
                                    bool fetchValues) = 0;
    virtual bool GetArrayElements (CJavaVariable* arrayVariable, int first, int count) = 0;
    virtual bool GetObjectFields (CJavaVariable* arrayVariable, bool withValues, int first, int count) = 0;
    // 0 class unknown, 1 method not found, 2 no line table, 3 all found.
    virtual int GetLocationInfo (const TDebugLocation* location, juce::String& className,
                                 juce::String& methodName, int& line, bool dotted) = 0;
    virtual void RestoreSourceFileBreakpoints (const juce::String& tabName, const juce::ValueTree& tree) = 0;
    virtual void SetExtraFileBreakpoints (juce::ValueTree& extraJavaFiles) = 0;
    // Runs a main-window command as the menu would.
    virtual bool PerformMenuItem (int commandId) = 0;
    virtual bool HasSuperclassBesidesObject (const juce::uint8* referenceTypeId) = 0;
    virtual int GetClassFields (const juce::uint8* referenceTypeId) = 0;
    virtual int GetArrayLength (CJavaVariable* arrayVariable) = 0;
    virtual juce::uint8* GetArrayElementTypeID (CJavaVariable* arrayVariable) = 0;
    virtual bool GetObjectValues (const juce::uint8* objectId, CJavaVariable* field) = 0;
    virtual CTestModeModule* GetTestModeModule() = 0;
    virtual bool RefreshThreadList (const TDebugLocation* location) = 0;
    virtual juce::Array<TThreadEntry*>* GetThreadList() = 0;
    virtual CDebugComm* GetDebugComm() = 0;

    //==========================================================================
    // Control code, file drops, web account, window

    virtual void RegenerateConstructorCode (bool keepBreakpoints) = 0;
    virtual bool IsInterestedInFileDrag (const juce::StringArray& files) = 0;
    virtual void FilesDropped (const juce::StringArray& files, int x, int y) = 0;
    // The test client's module groups by category.
    virtual juce::OwnedArray<TProductCategory>* GetCatalogProducts() = 0;
    virtual bool IsUserLoggedIn() = 0;
    // The normal-run copy.
    virtual TTestModeState* GetTestModeState() = 0;
    virtual bool IsTestModuleLaunched() = 0;
    virtual bool IsDownloadingModules() = 0;
    virtual bool IsLoggingIn() = 0;
    virtual juce::String GetMainWindowState() = 0;
    virtual bool CanRestorePaneLayout() = 0;

    //==========================================================================
    // Build preferences and background build

    virtual bool GetShowCompilerWarnings() = 0;
    virtual void SetShowCompilerWarnings (bool show) = 0;
    virtual bool GetShowVerboseCompilerOutput() = 0;
    virtual void SetShowVerboseCompilerOutput (bool show) = 0;
    virtual void SetAutoUpdateExternalSource (bool shouldUpdate) = 0;
    virtual bool GetAutoUpdateExternalSource() = 0;
    virtual int GetCompressionLevel() = 0;
    // Values outside 0..9 are ignored.
    virtual void SetCompressionLevel (int level) = 0;
    virtual bool GetUseOpenGL() = 0;
    virtual void SetUseOpenGL (bool useOpenGL) = 0;
    virtual bool IsOpenGLAttached() = 0;
    virtual bool IsBackgroundBuild() = 0;
    virtual void SetBackgroundBuild (bool isBackground) = 0;
    // Always clears the background-build flag; with start, rebuilds the
    // in-designer test module and has the source pane launch the debugger.
    virtual void StartBackgroundBuild (bool start) = 0;
    virtual juce::String GetMainSourceClassSignature() = 0;

    //==========================================================================
    // Code editor preferences, browse info, window services

    virtual bool GetShouldEditorDisplayTypeTooltips() = 0;
    virtual bool GetShouldEditorDisplayDebuggerTooltips() = 0;
    virtual bool GetAutoComplete() = 0;
    virtual void SetAutoComplete (bool enabled) = 0;
    virtual void SetShouldEditorDisplayTypeTooltips (bool show) = 0;
    virtual void SetShouldEditorDisplayDebuggerTooltips (bool show) = 0;
    virtual SoftwareUpdater* GetSoftwareUpdater() = 0;
    // Debugging a run that the source pane launched itself.
    virtual bool IsDebuggerLaunched() = 0;
    // Runs on the browse-info loading thread.
    virtual void LoadJavaBrowseInfo() = 0;
    virtual juce::String GetProjectFileName() = 0;
    // Null is ignored.
    virtual void ShowComponentOnInterface (juce::Component* component) = 0;
    virtual bool IsAutoCompleteListVisible() = 0;
    virtual void SaveBrowseInfoToTree (juce::ValueTree& tree) = 0;
    virtual void LoadBrowseInfoFromTree (const juce::ValueTree& tree) = 0;
    virtual void GetInterfaceSize (int& width, int& height) = 0;
    // -1 until a port is assigned.
    virtual int GetDebuggerPort() = 0;
    virtual bool GetTooltipsEnabledForLibrary() = 0;
    virtual void SetTooltipsEnabledForLibrary (bool enabled) = 0;
    virtual void SetPolyphony (int voices) = 0;
    virtual int GetPolyphony() = 0;
    virtual bool IsModuleBypassable() = 0;

    //==========================================================================
    // Source-update lock and code-update batches

    // release false raises the source pane's lock, true lowers it; the
    // outermost release sends the controls' pending code notifications.
    virtual void AdjustSourceUpdateLock (bool release, const juce::String& reason) = 0;
    virtual bool IsSourceUpdateLocked() = 0;
    virtual int CountControlsWithPendingCode() = 0;
    // Releases one lock level, rebuilding the control code once when cheaper.
    virtual void EndCodeUpdateBatch (const juce::String& reason) = 0;
    virtual int GetSourceUpdateLockCount() = 0;

    //==========================================================================
    // Control sets

    virtual void ShowSaveControlSetDialog (CEditableControl* control) = 0;
    virtual bool ControlSetExists (const juce::Uuid& setId) = 0;
    virtual bool ControlSetNameExists (const juce::String& name) = 0;
    virtual juce::String GetControlSetName (const juce::Uuid& setId) = 0;
    // The controller keeps the set; replace takes over the id of a set of the
    // same name, save writes the set's file.
    virtual void AddControlSet (CControlSet* controlSet, bool replace, bool save) = 0;
    virtual void InsertControlSet (const juce::String& setName, juce::Point<int> position) = 0;
    virtual void DeleteControlSet (const juce::Uuid& setId) = 0;
    virtual void RenameControlSet (const juce::Uuid& setId, const juce::String& newName) = 0;

    //==========================================================================
    // Main window, search bar, code regeneration, adding controls

    virtual void HideMainWindowTooltip() = 0;
    virtual void ConstrainMainWindow() = 0;
    virtual void HideSearchBar (bool moveFocus) = 0;
    virtual juce::String GetSearchText() = 0;
    virtual bool IsSearchBarVisible() = 0;
    virtual void RequestFullCodeRegeneration (bool requested) = 0;
    virtual bool IsFullCodeRegenerationRequested() = 0;
    virtual bool IsControlSelected (const CEditableControl* control) = 0;
    // An invalid sourceTree means a new control with default properties.
    virtual CEditableControl* AddNewControl (int controlType, juce::Point<int> position, bool undoable,
                                             const juce::ValueTree& sourceTree, bool select,
                                             bool constrain, bool newTransaction) = 0;
    virtual CEditableControl* AddControlAt (int controlType, int x, int y, bool undoable) = 0;
    virtual CEditableControl* AddControlAtDefaultPosition (int controlType, bool undoable) = 0;
    // false opens a batch of property updates, true closes one.
    virtual void SetPropertyPanelUpdating (bool finished) = 0;
    virtual bool GetShowSelectionRects() = 0;
    virtual void SetShowSelectionRects (bool show) = 0;
    virtual void ToggleShowSelectionRects() = 0;
    virtual OmbrixObjects* GetOmbrixObjects() = 0;
    virtual bool GetAutoUpdateExternalJarFiles() = 0;
    virtual void SetAutoUpdateExternalJarFiles (bool shouldUpdate) = 0;
    virtual void SetAutoImportModuleSource (bool shouldImport) = 0;
    virtual bool GetAutoImportModuleSource() = 0;

    //==========================================================================
    // Profiling client, tempo, source export

    virtual bool IsProfileClient() = 0;
    virtual void GetManufacturers (juce::Array<ManufacturerInfo>& result) = 0;
    virtual bool HasManufacturers() = 0;
    virtual void SetTempo (double beatsPerMinute) = 0;
    virtual double GetTempo() = 0;
    virtual juce::String GetLastModuleSourceExportFolder() = 0;
    virtual void SetLastModuleSourceExportFolder (const juce::String& folder) = 0;
    // onlyIfChanged: nothing is written when the file already holds the same lines.
    virtual void WriteModuleSourceToFile (const juce::File& file, bool onlyIfChanged) = 0;
    virtual juce::String GetModuleSourceExportPath() = 0;
    virtual bool IsLoadingProject() = 0;

    //==========================================================================
    // Skin library upkeep and thumbnails (take SkinLock)

    // One entry per dial-ring skin; null for a skin that is not a knob.
    virtual juce::OwnedArray<TSkinThumb>* GetKnobRingThumbnails (Skin* knobSkin) = 0;
    virtual juce::OwnedArray<OverlayRecord>* GetButtonOverlayThumbnails (Skin* buttonSkin, bool toggle) = 0;
    // Takes ownership; null is ignored.
    virtual void AddButtonOverlay (OverlayRecord* overlay) = 0;
    virtual OverlayRecord* FindButtonOverlayByUUID (const juce::Uuid& overlayId) = 0;
    // The caller owns the returned record.
    virtual OverlayRecord* MakeButtonOverlayThumbnail (Skin* skin, OverlayRecord* overlay, bool toggle,
                                                       CEditableControl* button) = 0;
    virtual void ApplySkinToControl (Skin* skin, CEditableControl* control) = 0;
    virtual juce::Image GetSkinThumbnailByUUID (const juce::Uuid& skinId) = 0;
    virtual void ReloadUserSkin (const juce::Uuid& oldSkinId, const juce::String& skinFile) = 0;
    // Posts "rebuild property panel" to the controller.
    virtual void RebuildPropertyPanel() = 0;
    virtual void DetachSkinFromControls (const juce::String& skinIdText) = 0;
    virtual void ReloadUserSkins() = 0;
    virtual juce::Image GetSkinThumbnailById (const juce::Uuid& skinId) = 0;
    // Adds a copy under the type; nothing for null, an all-zero id, an empty
    // name or an empty type.
    virtual void AddUserSkin (const Skin* skin, const juce::String& skinType) = 0;

    //==========================================================================
    // Module selection commands, extra-file counts, debug information

    virtual void DeselectAll() = 0;
    virtual CEditableControl* DuplicateControls (CEditableControl* primary, int dx, int dy,
                                                 const juce::Array<CEditableControl*>& controls,
                                                 bool makeDragTarget) = 0;
    // Copies the selection 16 pixels (or one grid step) right and down.
    virtual CEditableControl* DuplicateSelection (CEditableControl* primary, bool makeDragTarget) = 0;
    virtual CEditableControl* DuplicateSelectionAt (CEditableControl* primary, int dx, int dy,
                                                    bool makeDragTarget) = 0;
    virtual void LinkSelectedControls (bool undoable) = 0;
    virtual void NotifySelectedControlToFront() = 0;
    virtual void NotifySelectedControlForward() = 0;
    virtual void NotifySelectedControlToBack() = 0;
    virtual void NotifySelectedControlBackward() = 0;
    virtual int GetNumExtraJavaFiles() = 0;
    virtual int GetNumExtraJarFiles() = 0;
    virtual bool IsSourceCompiledWithDebugInfo() = 0;

    //==========================================================================
    // Base members

    // Starts a named undo transaction unless there is no undo manager or
    // either suspension counter is positive; true when it started one.
    bool BeginUndoTransaction (const juce::String& transactionName);

    // For the debugger menus: resume and step need the first, pause the second.
    bool IsDebuggingAndPaused();
    bool IsDebuggingAndRunning();

    // While positive, GetUndoManager (true) gives none and no transaction
    // begins: raised around undo, redo, opening a project and drawing thumbnails.
    int undoSuspendCount = 0;
    // While positive, no transaction begins, so every change joins the open one.
    int undoGroupCount = 0;

    // Guards the skin lists, the thumbnail queue and the pending thumbnail saves.
    juce::CriticalSection SkinLock;

    // Set while a control set creates its controls; controls skip code updates.
    bool isLoadingControlSet = false;
    // Set while the controller renders the module file.
    bool isRenderingModule = false;
    // Cleared by a key press in the code editor, set again by mouse movement;
    // tooltips stay hidden while it is clear.
    bool mouseMovedSinceKey = true;

    // The JDK version probe: a "java version" line is awaited, and the texts found.
    bool bVersionProbePending = false;
    juce::String javaVersion;
    juce::String javacVersion;

protected:
    // The rule an implementation of GetUndoManager applies to its manager.
    juce::UndoManager* ApplyUndoSuspension (juce::UndoManager* undoManager,
                                            bool respectSuspension) const noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CGlobalsServer)
};
