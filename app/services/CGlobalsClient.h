/*
 * Declares the base class that designer components mix in to reach shared services through plain
 * method calls. A request goes from the component to this class and on to the server, and may come
 * back to an override in the component that owns the data. The virtual methods are the part that a
 * component can replace; the non-virtual ones near the end go straight to the server. A component
 * to which the server routes a request has to override that request, or the call would pass
 * between the two without end.
 */
#pragma once

#include "app/services/CGlobalsServer.h"

//==============================================================================
// The mixin through which a designer component reaches the services. It holds
// the server given at construction (possibly none, never changed afterwards)
// and forwards each operation to the server operation of the same name.
//
// Without a server every operation does nothing and answers the empty value of
// its result (false, 0, null, empty text, the null id, a null image, the
// framework's default font), except: GetIndentString one tab, GetIndentForLevel
// the component's own GetIndentString, FindSourceLineWithId and GetZOrderIndex
// -1, GetCodeEditorTabSize 3, the design-zoom queries 1.0 and GetTempo 120.0.
//
// A component that owns the data overrides the operations it answers; the
// server routes those requests back to that override.
class CGlobalsClient
{
public:
    // The server is not owned and outlives the component; null is allowed.
    explicit CGlobalsClient (CGlobalsServer* globalsServer) noexcept;
    // Virtual so that a component can be deleted through a pointer to this class.
    virtual ~CGlobalsClient();

    // Gives the bare pointer with no fallback behind it, so the caller has to test it for null
    // before using it. It is also the way to tell a missing server from an empty answer.
    CGlobalsServer* GetGlobalsServer() const noexcept { return server; }

    //==========================================================================
    // Undo manager, module and design panel

    virtual juce::UndoManager* GetUndoManager (bool respectSuspension);
    // A separate virtual method from GetModule, so a component that owns the module and overrides
    // one of them should decide about the other as well.
    virtual CEditableModule* GetEditableModule();
    virtual CEditableModule* GetModule();
    virtual void UpdateDesignPanelLayout();
    virtual void GenerateModuleSource (CCodeEditor* editor, bool withMarkers);
    // The pointer is borrowed. Keep the id and look the control up again instead of storing the
    // pointer across edits that may remove the control.
    virtual CEditableControl* FindControlByUUID (const juce::Uuid& controlId);

    //==========================================================================
    // Module source

    virtual juce::String GetIndentString();
    // An override of GetIndentString affects this method here only when there is no server. With
    // one, the server computes the indent, and the component's own indent counts only if the
    // server asks for it.
    virtual juce::String GetIndentForLevel (int level);
    virtual juce::String GetModuleSourceText();
    virtual void WriteCodeEditorLineInfo (juce::ValueTree& tree);
    virtual void SetSourceLineProperties (const juce::ValueTree& moduleCode);
    // The three results have the same type, so the compiler won't notice them in the wrong order:
    // variable name, control name, display name.
    virtual void MakeDefaultControlNames (CEditableControl* control, juce::String& variableName,
                                          juce::String& controlName, juce::String& displayName);
    virtual juce::String GetModuleJavaFileName();
    virtual juce::String GetModuleJarFileName();
    virtual juce::String GetModuleClassName();
    virtual juce::String GetModulePackageName();
    virtual juce::String GetModuleJarPath();
    virtual CPropertyPanel* GetPropertyPanel();

    //==========================================================================
    // Skins, names, overlays and resources

    virtual Skin* FindFactorySkin (const juce::String& name, const juce::String& type);
    virtual Skin* FindUserSkin (const juce::String& name, const juce::String& type);
    // An override here does not reach callers of GetResourceManagerShared, nor the other way
    // round.
    virtual ResourceManager* GetResourceManager();
    virtual ResourceManager* GetResourceManagerShared();
    // C++ takes a default argument from the type used at the call and not from the override that
    // runs. An override of this or the next two checks should repeat false: if it declared true, a
    // call through a CGlobalsClient pointer would still pass false.
    virtual bool IsControlNameAvailable (const juce::String& name, CEditableControl* control,
                                         bool includeBackgroundObjects = false);
    virtual bool IsDisplayNameAvailable (const juce::String& name, CEditableControl* control,
                                         bool includeBackgroundObjects = false);
    virtual bool IsVariableNameAvailable (const juce::String& name, CEditableControl* control,
                                          bool includeBackgroundObjects = false);
    virtual int FindSourceLineWithId (const juce::String& lineId);
    virtual CCodeEditor* GetModuleCodeEditor();
    virtual void FillOverlayDropdown (juce::Array<juce::PropertyComponent*>& components, juce::Value& value,
                                      const juce::String& label, const juce::String& tooltip, Skin* skin,
                                      const juce::String& key, const juce::Uuid& currentOverlayId,
                                      CEditableControl* control);
    // The default asks for the name alone; a caller that wants a reference added has to say so.
    virtual juce::String GetResourceFileName (const juce::Uuid& resourceId, bool addReference = false);
    virtual juce::String GetOverlayName (const juce::Uuid& overlayId);
    virtual juce::Uuid GetSelectedControlId();
    // Leaving out the image passes a null juce::Image, so an implementation has to test it before
    // reading its size or pixels.
    virtual void RegisterResource (const juce::String& idHex, const juce::String& fileName,
                                   const juce::String& category, const juce::Image& image = {});
    virtual juce::Uuid GetResourceIdByName (const juce::String& fileName);
    // A copy of the recent-files list.
    virtual juce::StringArray GetRecentFiles();

    //==========================================================================
    // Design zoom

    virtual float GetDesignZoom();
    virtual float GetMinDesignZoom();
    virtual float GetMaxDesignZoom();
    // An override that limits the zoom should use the same bounds that GetMinDesignZoom and
    // GetMaxDesignZoom report, because callers may limit their values with those.
    virtual void SetDesignZoom (float zoom);

    //==========================================================================
    // Z-order

    virtual bool IsFrontmostControl (CEditableControl* control);
    virtual bool IsBackmostControl (CEditableControl* control);
    virtual bool IsFrontmostBackgroundObject (CEditableControl* control);
    virtual bool IsBackmostForegroundControl (CEditableControl* control);
    virtual int GetZOrderIndex (CEditableControl* control);
    // A plain call asks for an undoable move in a new transaction. To let three moves share one
    // transaction, pass true for newTransaction on the first and false on the other two. An
    // override should repeat these defaults.
    virtual void BringControlToFront (CEditableControl* control, bool undoable = true,
                                      bool newTransaction = true);
    virtual void SendControlToBack (CEditableControl* control, bool undoable = true,
                                    bool newTransaction = true);
    virtual void BringControlForward (CEditableControl* control);
    virtual bool CanBringControlForward (CEditableControl* control);
    virtual bool CanBringSelectedControlForward();
    virtual bool CanBringControlToFront (CEditableControl* control);
    virtual bool CanBringSelectedControlToFront();
    virtual bool CanSendControlBackward (CEditableControl* control);
    virtual bool CanSendSelectedControlBackward();
    virtual bool CanSendControlToBack (CEditableControl* control);
    virtual bool CanSendSelectedControlToBack();
    virtual void NotifyControlToFront (CEditableControl* control);
    // Has no parameter, so an override has to find the control concerned by itself, for example
    // through the selection.
    virtual void OnControlToFront();
    virtual void NotifyControlForward (CEditableControl* control);
    virtual void OnControlForward();
    virtual void NotifyControlToBack (CEditableControl* control);
    virtual void OnControlToBack();
    virtual void NotifyControlBackward (CEditableControl* control);
    virtual void OnControlBackward();
    virtual bool CanEditModule();
    // The position is two plain ints, as in DuplicateSelectionAt, but there they are named dx and
    // dy; do not pass an offset where a position is meant.
    virtual CEditableControl* DuplicateControl (CEditableControl* control, int x, int y, bool makeDragTarget);

    //==========================================================================
    // Code editor settings

    virtual juce::Font GetCodeEditorFont();
    virtual void SetCodeEditorTypeface (const juce::String& typefaceName);
    virtual void SetCodeEditorFontHeight (float height);
    virtual bool GetCodeEditorUsesTabs();
    virtual void SetCodeEditorUsesTabs (bool usesTabs, bool convert);
    virtual int GetCodeEditorTabSize();
    virtual void SetCodeEditorTabSize (int tabSize, bool convert);
    // Can be overridden, while its counterpart GetCodeEditorIndentClass is not virtual and reads
    // from the server. An override that stores the value in the component alone would leave that
    // getter unchanged.
    virtual void SetCodeEditorIndentClass (bool indentClass, bool reformat);

    //==========================================================================
    // Selection

    virtual int GetControlSelectionState (const CEditableControl* control);
    virtual bool HasResourceName (const juce::String& fileName, bool overlay);
    virtual int GetNumSelectedControls();
    // Fills the caller's array with borrowed pointers. The caller must not delete them, and should
    // collect them again after controls are removed.
    virtual void GetSelectedControls (juce::Array<CEditableControl*>& result);
    virtual void AddControlToSelection (CEditableControl* control, bool makePrimary);
    virtual int CountSelectedControlsNotLinkedTo (CEditableControl* control);
    virtual void RepaintAllControls();
    virtual void CleanUpSelection (int reason);
    virtual void ClearPrimarySelection();
    virtual bool IsControlIdDuplicated (CEditableControl* control);
    // Works in place: an override receives the wanted distances and writes back the allowed ones,
    // and one that writes nothing allows the full move.
    virtual void ConstrainSelectionMove (int& dx, int& dy);
    virtual void SetControlSelected (CEditableControl* control, bool additive);
    virtual int GetControlTypeIndex (const juce::Uuid& paletteRowId);
    virtual int GetBackgroundLayerCount();
    virtual int GetForegroundLayerCount();

    //==========================================================================
    // Extra files and output pane

    virtual juce::String WriteExtraFileToTemp (int index, const juce::String& folder);
    virtual void UpdateExtraFileTabs (const juce::ValueTree& oldList, const juce::ValueTree& newList);
    virtual void AddExtraFileTabs (const juce::ValueTree& extraJavaFiles);
    // Identified by id, while WriteExtraFileToTemp takes an index; an index may stand for another
    // file once the list changes.
    virtual juce::String GetExtraFileText (const juce::Uuid& extraFileId);
    virtual void RemoveExtraFileTab (const juce::ValueTree& record);
    virtual void OpenExtraFileTab (const juce::ValueTree& record);
    virtual void AddOutputText (const juce::String& text);
    virtual void PostOutputPaneMessage (const juce::String& text);
    virtual juce::String GetOutputItemText (int row);
    virtual void FindInSource();

    //==========================================================================
    // Debugging

    virtual void OnDebuggingStarting (bool fromBackgroundBuild);
    virtual void OnDebuggingStopped();
    virtual bool IsDebugging();
    virtual bool IsDebuggeeRunning();
    virtual bool IsDebuggeeStopped();
    virtual bool IsDebuggerActive();
    virtual void SetCompilePending (bool pending);
    // Returned as a pointer to a container that owns its variables, so a caller must neither
    // delete it nor remove elements to keep them.
    virtual juce::OwnedArray<CJavaVariable>* GetSourceTabClassVariables (const juce::String& className);
    virtual void GetVariableInfo (CJavaVariable* variable, bool fetchValues);
    virtual bool GetVariablesForClass (const juce::uint8* referenceTypeId,
                                       juce::OwnedArray<CJavaVariable>* fields, bool fetchValues);
    virtual bool RetrieveObjectValues (const juce::uint8* objectId, juce::OwnedArray<CJavaVariable>* fields,
                                       bool fetchValues);
    virtual int GetNumSourceTabs();
    virtual juce::String GetSourceTabClassName (int tabIndex);
    // The bytes are not const in the result, although the methods that take ids accept const
    // bytes. Treat them as borrowed and read-only; writing through the pointer would change the
    // holder's data.
    virtual juce::uint8* GetSourceTabObjectID (int tabIndex);
    virtual bool FindSourceTab (const juce::String& tabName);
    virtual juce::uint8* GetSourceTabRefTypeID (int tabIndex);
    virtual juce::Uuid GetTestModeModuleUUID();
    virtual bool GetThreadIDs (juce::Array<TThreadEntry*>* threads, bool clearFirst);
    virtual bool GetCallStack (const juce::uint8* threadId, TCallStack* callStack);
    virtual bool GetLocalVariables (const TDebugLocation* location,
                                    juce::OwnedArray<CJavaVariable>* variables, bool fetchFields);
    virtual bool GetValueOfLocalVariable (const TDebugLocation* location, const juce::uint8* frameId,
                                          CJavaVariable* variable);
    virtual void SetModuleInstanceID (const juce::uint8* objectId);
    virtual juce::String GetSuperClassName (const juce::uint8* referenceTypeId);
    virtual bool FillClassVariable (const juce::String& className, CJavaVariable* variable, bool fetchValues);
    virtual bool GetObjectFields (CJavaVariable* arrayVariable, bool withValues, int first, int count);
    virtual bool GetArrayElements (CJavaVariable* arrayVariable, int first, int count);
    // The return value and the three references together form the answer, so an override should
    // set all of them or leave the references alone and return 0, as the forwarding version does
    // without a server.
    virtual int GetLocationInfo (const TDebugLocation* location, juce::String& className,
                                 juce::String& methodName, int& line, bool dotted);
    virtual void RestoreSourceFileBreakpoints (const juce::String& tabName, const juce::ValueTree& tree);
    virtual void SetExtraFileBreakpoints (juce::ValueTree& extraJavaFiles);
    virtual bool HasSuperclassBesidesObject (const juce::uint8* referenceTypeId);
    virtual int GetClassFields (const juce::uint8* referenceTypeId);
    virtual int GetArrayLength (CJavaVariable* arrayVariable);
    virtual juce::uint8* GetArrayElementTypeID (CJavaVariable* arrayVariable);
    virtual bool GetObjectValues (const juce::uint8* objectId, CJavaVariable* field);
    virtual CTestModeModule* GetTestModeModule();
    virtual bool RefreshThreadList (const TDebugLocation* location);
    // The array is reached by pointer, so it can change after it was fetched; hold on to neither
    // the array nor its entries across a refresh.
    virtual juce::Array<TThreadEntry*>* GetThreadList();
    virtual CDebugComm* GetDebugComm();

    //==========================================================================
    // Control code, file drops, window

    virtual void RegenerateConstructorCode (bool keepBreakpoints);
    // The capital first letter makes this a different method from
    // juce::FileDragAndDropTarget::isInterestedInFileDrag. JUCE does not call it or FilesDropped
    // directly; a component that is a drop target has to pass the events on.
    virtual bool IsInterestedInFileDrag (const juce::StringArray& files);
    virtual void FilesDropped (const juce::StringArray& files, int x, int y);
    virtual juce::String GetMainWindowState();

    //==========================================================================
    // Build, browse info, search
    // Empty here; the source pane starts a debugger-mode compile with true.
    virtual void LaunchDebugger (bool start);
    virtual void StartBackgroundBuild (bool start);
    virtual juce::String GetMainSourceClassSignature();
    virtual bool IsDebuggerLaunched();
    virtual bool IsAutoCompleteListVisible();
    virtual void SaveBrowseInfoToTree (juce::ValueTree& tree);
    virtual void LoadBrowseInfoFromTree (const juce::ValueTree& tree);

    //==========================================================================
    // Source-update lock and code-update batches

    virtual void AdjustSourceUpdateLock (bool release, const juce::String& reason);
    // Answers yes or no, while GetSourceUpdateLockCount gives a number. An override of one should
    // keep the other in agreement, so that a count of 0 goes with false.
    virtual bool IsSourceUpdateLocked();
    virtual int CountControlsWithPendingCode();
    virtual void EndCodeUpdateBatch (const juce::String& reason);
    virtual int GetSourceUpdateLockCount();

    //==========================================================================
    // Control sets, search bar, adding controls

    virtual void ShowSaveControlSetDialog (CEditableControl* control);
    virtual void RenameControlSet (const juce::Uuid& setId, const juce::String& newName);
    virtual void HideSearchBar (bool moveFocus);
    virtual juce::String GetSearchText();
    virtual bool IsSearchBarVisible();
    virtual void RequestFullCodeRegeneration (bool requested);
    virtual bool IsFullCodeRegenerationRequested();
    virtual bool IsControlSelected (const CEditableControl* control);
    // The position is one juce::Point here and two ints in AddControlAt. There are no default
    // arguments, so each caller states its choice on undo, selection and transaction.
    virtual CEditableControl* AddNewControl (int controlType, juce::Point<int> position, bool undoable,
                                             const juce::ValueTree& sourceTree, bool select, bool constrain,
                                             bool newTransaction);
    virtual CEditableControl* AddControlAt (int controlType, int x, int y, bool undoable);
    virtual CEditableControl* AddControlAtDefaultPosition (int controlType, bool undoable);
    // The forwarding version keeps no state of its own, so a component that needs to know whether
    // the panel is updating has to record it in an override.
    virtual void SetPropertyPanelUpdating (bool finished);
    virtual void SetAutoUpdateExternalSource (bool shouldUpdate);
    virtual bool GetAutoUpdateExternalSource();
    virtual double GetTempo();
    virtual bool IsLoadingProject();

    //==========================================================================
    // Skins of the module

    virtual void ReloadUserSkin (const juce::Uuid& oldSkinId, const juce::String& skinFile);
    virtual void DetachSkinFromControls (const juce::String& skinIdText);
    virtual void ReloadUserSkins();
    virtual juce::Image GetSkinThumbnailById (const juce::Uuid& skinId);

    //==========================================================================
    // Module commands, extra-file counts, debug information

    virtual void DeselectAll();
    // The primary control is passed apart from the list, and nothing here adds it to the list or
    // checks that it is in it.
    virtual CEditableControl* DuplicateControls (CEditableControl* primary, int dx, int dy,
                                                 const juce::Array<CEditableControl*>& controls,
                                                 bool makeDragTarget);
    virtual CEditableControl* DuplicateSelection (CEditableControl* primary, bool makeDragTarget);
    virtual CEditableControl* DuplicateSelectionAt (CEditableControl* primary, int dx, int dy,
                                                    bool makeDragTarget);
    virtual void LinkSelectedControls (bool undoable);
    virtual void NotifySelectedControlToFront();
    virtual void NotifySelectedControlForward();
    virtual void NotifySelectedControlToBack();
    virtual void NotifySelectedControlBackward();
    // Covers the Java source files; jar files are counted separately by the next method, so a
    // total needs both.
    virtual int GetNumExtraJavaFiles();
    virtual int GetNumExtraJarFiles();
    virtual bool IsSourceCompiledWithDebugInfo();

    //==========================================================================
    // Conveniences that call the server directly

    // The server's last projects folder; the user's documents folder without a server.
    juce::String GetProjectsFolder() const;
    // Not virtual, like the rest of this group. A method of the same name in a component would
    // hide it instead of replacing it, and calls through CGlobalsClient would still go to the
    // server.
    juce::String GetProjectFileName() const;
    CTrellaneLookAndFeel* GetDesignerLookAndFeel() const;
    juce::String GetHelpFolder() const;
    void ShowComponentOnInterface (juce::Component* component) const;
    // Const even though it changes the project's state, so a const component can mark the project
    // as modified; the change happens in the server.
    void SetProjectModified (bool modified) const;
    juce::String GetSkinNameForUUID (const juce::Uuid& skinId) const;
    // The program's temporary folder; the system's temporary folder without a server.
    juce::String GetTempFolder() const;
    juce::String GetLastImagesFolder() const;
    bool GetCodeEditorIndentClass() const;
    juce::String GetJavacVersion() const;
    // True without a server, the preference's own default.
    bool GetAutoUpdateExternalJarFiles() const;

private:
    // A copy of a component keeps the same server; nothing can change it.
    CGlobalsServer* const server;

    // Counts live instances in builds with JUCE's leak checking and reports those left at exit. It
    // does not forbid copying; the const pointer above rules out assignment, while copy
    // construction remains possible.
    JUCE_LEAK_DETECTOR (CGlobalsClient)
};
