#pragma once

#include "services/CGlobalsClient.h"
#include "designer/controls/CButtonPropertyComponent.h"
#include "designer/controls/CEditableControl.h"
#include "designer/controls/ExtraSkinsDlg.h"
#include "designer/dialogs/CModuleBackgroundDlg.h"
#include "designer/dialogs/CNewResourcesDlg.h"
#include "designer/dialogs/ExtraJarFiles.h"
#include "designer/module/CModuleDuplication.h"
#include "designer/module/CModuleLayers.h"
#include "designer/module/CModuleSourceLink.h"
#include "designer/module/CModuleSelection.h"
#include "designer/module/CModuleZOrder.h"
#include "designer/module/ModuleKeys.h"
#include "designer/module/TControlLookupIndex.h"
#include "designer/module/TUserSection.h"
#include "platform/SafeFileReplace.h"
#include "runtime/rack/JavaModule.h"

#include <functional>
#include <map>
#include <memory>

class CCodeEditor;
class CImageFile;
struct TCheckedProjectFile;
class CPropertyPanel;
class Skin;

//==============================================================================
// The module under design: a rack module on the design surface that owns the
// front panel's controls, the module's property tree and the module's Java
// source, which it writes into the module code editor around the author's
// own sections and keeps in step with the panel. Message thread only.
class CEditableModule : public JavaModule,
                        public CGlobalsClient,
                        public juce::DragAndDropTarget,
                        public juce::ValueTree::Listener,
                        public juce::ActionListener,
                        public juce::ActionBroadcaster,
                        public CEditableControl::Listener,
                        public CSelectionRectLayer::Listener,
                        public CModuleTimer::Listener,
                        public CNotifierButtonPropertyComponent::Listener,
                        public CModalKnowAbouter::Listener,
                        public ExtraSkinsDlg::Listener
{
public:
    // The services may be null: then nothing is recorded for undo and every
    // services question answers empty.
    CEditableModule (OmbrixObjects* record, CGlobalsServer* services);
    ~CEditableModule() override;

    // The module document sits in the rack without being a rack module: it
    // is never dragged, and never removed with the rack's selection.
    bool IsRackModule() override { return false; }
    bool CanBeRemoved() override { return false; }

    //==========================================================================
    // The document
    juce::ValueTree& GetModuleTree() noexcept { return moduleTree; }
    const juce::OwnedArray<CEditableControl>& GetControls() const noexcept { return controls; }

    //==========================================================================
    // Told of the module's changes, last added first.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // The flag is false when the module adds, restores or loads a control.
        virtual void ControlAdded (CEditableControl* control, bool flag) { juce::ignoreUnused (control, flag); }
        virtual void ControlRemoved (const juce::String& controlUUID) { juce::ignoreUnused (controlUUID); }
        // The control whose properties are shown; null for the module's own.
        virtual void SelectedControlChanged (CEditableControl* control) { juce::ignoreUnused (control); }
        virtual void PackageNameChanged (const juce::var& value) { juce::ignoreUnused (value); }
        virtual void ClassNameChanged (const juce::var& value) { juce::ignoreUnused (value); }
        virtual void ModuleWidthChanged (int widthInPixels) { juce::ignoreUnused (widthInPixels); }
        virtual void ManufacturerChanged (const juce::var& value) { juce::ignoreUnused (value); }
        virtual void ModuleNameChanged (const juce::var& value) { juce::ignoreUnused (value); }
        virtual void ModuleTypeChanged (const juce::var& value) { juce::ignoreUnused (value); }
        virtual void ModuleSkinChanged() {}
        // Saving a project: the module starts, then ends, writing the
        // project's extra files beside it.
        virtual void ExtraFilesStoring() {}
        virtual void ExtraFilesStored() {}
    };

    void AddListener (Listener* listener);
    void RemoveListener (Listener* listener);
    // Calls every listener, last added first; a listener may remove itself.
    void CallListeners (const std::function<void (Listener&)>& call);

    // The designer's undo manager, not the rack's.
    using CGlobalsClient::GetUndoManager;

    //==========================================================================
    // The document
    // The copy of the module's properties that the property panel edits.
    juce::ValueTree& GetPanelCopyTree() noexcept { return panelCopyTree; }
    juce::ValueTree& GetExtraSkinsTree() noexcept { return extraSkinsTree; }
    juce::ValueTree& GetExtraResourcesTree() noexcept { return extraResourcesTree; }
    juce::ValueTree& GetExtraJarFilesTree() noexcept { return extraJarFilesTree; }
    juce::ValueTree& GetExtraJavaFilesTree() noexcept { return extraJavaFilesTree; }
    const juce::OwnedArray<CEditableControl>& GetRemovedControls() const noexcept { return removedControls; }
    juce::Component& GetBackgroundLayer() noexcept { return *backgroundLayer; }
    juce::Component& GetForegroundLayer() noexcept { return *foregroundLayer; }
    CScrewsLayer& GetScrewsLayer() noexcept { return *screwsLayer; }
    CSelectionRectLayer& GetSelectionRectLayer() noexcept { return selectionRectLayer; }
    bool ContainsControl (const CEditableControl* control) const;

    //==========================================================================
    // Controls entering and leaving the module

    // Makes a control of the type (from the source tree when valid) and puts
    // it into the module, recorded for undo when asked. None for a type the
    // factory does not make or a source that is not a control tree.
    CEditableControl* AddNewControl (int controlType, juce::Point<int> position, bool undoable,
                                     const juce::ValueTree& sourceTree, bool select, bool constrain,
                                     bool newTransaction) override;
    // A new control of the type with default properties at (x, y), or at
    // (16, 16) (one grid step in each direction while snapping is on),
    // selected, in a transaction of its own; none for a type the factory
    // does not make.
    CEditableControl* AddControlAt (int controlType, int x, int y, bool undoable) override;
    CEditableControl* AddControlAtDefaultPosition (int controlType, bool undoable) override;
    // Moves the control with the id to the removed controls, where undo finds
    // the same object again; false when no control has the id. With undo its
    // tree leaves the controls tree as part of the open transaction.
    bool RemoveControlByUUID (const juce::Uuid& id, bool undoable);
    // A control of the type dropped from the palette, in an "add control"
    // step of its own; an image or animation first asks for its pictures.
    // None when the choice is cancelled or no picture is taken.
    CEditableControl* AddDroppedControl (int controlType, juce::Point<int> position);
    // What follows a drop from the palette: the stacking order written, the
    // pending flags cleared, the source lock taken by the drop released and,
    // for a control added in front, the constructor's code made again.
    void FinishDroppedControl (CEditableControl* added);
    CEditableControl* FindControlByUUID (const juce::Uuid& controlId) override;
    void SetControlsTestMode (bool isTestMode);
    bool IsTestMode() const noexcept { return bTestMode; }
    void UpdateZOrderStuffToMatchControlsArray (juce::UndoManager* undoManager);
    void MoveControlToItsLayer (CEditableControl* control);
    void PurgeRemovedControls();
    void DeleteAllControls();
    // Clears every control's pending-code flag without its notification.
    void ClearPendingSettingFlags();
    void ReleaseUsedResources();
    void EndMouseOperation();
    // After an undo or redo that brought controls back: their stored order
    // is applied. The undo and redo commands call it when they are done.
    void ReapplyZOrderAfterUndoRedo();

    //==========================================================================
    // Control names and numbers

    // The type's counter, which then counts one up without undo; 1 for a type
    // without a counter.
    int TakeNextControlNumber (int controlType);
    void MakeDefaultControlNames (CEditableControl* control, juce::String& variableName,
                                  juce::String& controlName, juce::String& displayName) override;
    CEditableControl* FindControlByProperty (const juce::Identifier& key, const juce::String& text) const;
    bool IsControlNameAvailable (const juce::String& name, CEditableControl* control, bool includeBackgroundObjects = false) override;
    bool IsDisplayNameAvailable (const juce::String& name, CEditableControl* control, bool includeBackgroundObjects = false) override;
    bool IsVariableNameAvailable (const juce::String& name, CEditableControl* control, bool includeBackgroundObjects = false) override;
    // A free name of the kind with a new trailing number; empty when none
    // was found. For variable names, display names and control names.
    juce::String MakeUniqueName (const juce::String& name);
    juce::String MakeUniqueName2 (const juce::String& name);
    juce::String MakeUniqueName3 (const juce::String& name);
    // Gives the tree of a control about to be made (a copy, a control of a
    // set) free names of all three kinds. False, and the tree unchanged, when
    // one of them cannot be made unique: then the control must not be made.
    bool MakeUniqueNamesForNewControl (juce::ValueTree& controlTree);
    // Around adding many controls one after another through AddNewControl
    // (a project being read): meanwhile a new control's default names and its
    // id are checked against sets of the controls' names and ids instead of
    // every control, with the same answers, and only the new control is
    // put into the module's test mode (the end puts all). Names and ids of
    // the module's controls must not change otherwise meanwhile. The number
    // of controls about to come, when known, lets the sets and lists take
    // room for them at once. Message thread only.
    void BeginIndexedControlAdding (int expectedControls = 0);
    void EndIndexedControlAdding();

    //==========================================================================
    // Selection (CModuleSelection): one primary control (the current one)
    // within an ordered set of selected controls. Nothing changes in test mode.
    CModuleSelection& GetSelection() noexcept { return selection; }
    CEditableControl* GetCurrentControl() const noexcept { return selection.GetCurrentControl(); }
    void SelectControl (CEditableControl* control, bool additive);
    void AddControlToSelection (CEditableControl* control, bool makePrimary) override;
    void SetControlSelected (CEditableControl* control, bool additive) override;
    void DeselectAll() override;
    void ClearSelection (bool repaintControls);
    void DeselectControl (CEditableControl* control);
    void SelectAllControls();
    // 0 not selected, 1 the primary control, 2 selected.
    int GetControlSelectionState (const CEditableControl* control) override;
    bool IsControlSelected (const CEditableControl* control) override;
    void GetSelectedControls (juce::Array<CEditableControl*>& result) override;
    int GetNumSelectedControls() override;
    juce::Uuid GetSelectedControlId() override;
    int CountSelectedControlsNotLinkedTo (CEditableControl* control) override;
    bool IsControlIdDuplicated (CEditableControl* control) override;
    void RepaintAllControls() override;
    // Drops from the selection every control the module no longer holds;
    // when two or more stay selected, they are repainted. The reason is the
    // caller's and changes nothing.
    void CleanUpSelection (int reason) override;
    // No control is primary any more; the selection set stays, and the
    // listeners hear that no control is current.
    void ClearPrimarySelection() override;
    void RepaintSelectedControls();
    // Repaints the control's component; nothing for null.
    void RepaintControl (CEditableControl* control);
    // Reduces a proposed move of the selection until every selected control
    // can make it.
    void ConstrainSelectionMove (int& dx, int& dy) override;
    void MoveOtherSelectedControls (CEditableControl* moved, int dx, int dy, bool fromDragOrigin);

    //==========================================================================
    // Many controls at once (CModuleDuplication)
    CModuleDuplication& GetDuplication() noexcept { return duplication; }

    // The empty module area's menu: select all, unlink, selection frames,
    // lock all, grid and snapping. Build and perform are apart for tests.
    void ShowModuleContextMenu();
    void BuildModuleContextMenu (juce::PopupMenu& menu);
    void PerformModuleMenuItem (int result);
    // Each one undo step.
    void SetAllSizesLocked (bool locked);
    void SetAllPositionsLocked (bool locked);
    // A copy at (x, y), or beside the control for a negative x or y, alone
    // selected, unlocked, unlinked and with free names; null on failure.
    CEditableControl* DuplicateControl (CEditableControl* control, int x, int y, bool makeDragTarget) override;
    // Copies of the controls and primary, each moved by (dx, dy), back to
    // front; they become the selection. The copy of primary, or null.
    CEditableControl* DuplicateControls (CEditableControl* primary, int dx, int dy,
                                         const juce::Array<CEditableControl*>& sources, bool makeDragTarget) override;
    CEditableControl* DuplicateSelection (CEditableControl* primary, bool makeDragTarget) override;
    CEditableControl* DuplicateSelectionAt (CEditableControl* primary, int dx, int dy, bool makeDragTarget) override;
    void OnDuplicateDragStarted (CEditableControl* control) override;
    void OnRedirectedMouseEvent (CEditableControl* from, const juce::MouseEvent& e, int kind) override;
    // The release of an Alt drag: the drag's undo hold ends.
    void EndDuplicateDrag();
    CEditableControl* GetDuplicateDragTarget() const noexcept { return duplication.GetDuplicateDragTarget(); }
    void LinkSelectedControls (bool undoable) override;
    void LinkControls (juce::Array<CEditableControl*> group, bool undoable);
    void UnlinkAllControls();
    // Saves the selection (with the control) as a set under the name that
    // askControlSetName answers; an empty name, or no answer, saves nothing.
    void ShowSaveControlSetDialog (CEditableControl* control) override;
    void CreateControlSetFromSelection (const juce::String& name);
    // Asks the author for the new set's name (the name dialog, set by the
    // controller) and calls the answer with it once it is chosen; never
    // called when the author cancels. None by default: nothing is saved.
    std::function<void (std::function<void (const juce::String&)> answer)> askControlSetName;

    //==========================================================================
    // Code-update batches and the source that follows the module

    // The source sync that follows the module (not owned; it sets and clears
    // it). Without one the services answer the lock, the lines and the
    // module code editor.
    void SetSourceSync (CModuleSourceLink* link) noexcept { sourceSync = link; }
    CModuleSourceLink* GetSourceSync() const noexcept { return sourceSync; }
    void AdjustSourceUpdateLock (bool release, const juce::String& reason) override;
    bool IsSourceUpdateLocked() override;
    int GetSourceUpdateLockCount() override;
    juce::String GetIndentString() override;
    juce::String GetIndentForLevel (int level) override;
    CCodeEditor* GetModuleCodeEditor() override;
    int CountControlsWithPendingCode() override;
    // Releases one level of the source-update lock; the outermost release
    // after several controls changed rebuilds the control code once (the
    // source sync's work). A module that no source follows has no code to
    // rebuild: the batch only releases the lock.
    void EndCodeUpdateBatch (const juce::String& reason) override;
    void RequestFullCodeRegeneration (bool requested) override;
    bool IsFullCodeRegenerationRequested() override;

    //==========================================================================
    // Z-order (CModuleZOrder): the controls list is the stacking order, back
    // to front, with the background objects first.
    CModuleZOrder& GetZOrder() noexcept { return zOrder; }
    bool IsFrontmostControl (CEditableControl* control) override;
    bool IsBackmostControl (CEditableControl* control) override;
    bool IsFrontmostBackgroundObject (CEditableControl* control) override;
    bool IsBackmostForegroundControl (CEditableControl* control) override;
    int GetZOrderIndex (CEditableControl* control) override;
    void BringControlToFront (CEditableControl* control, bool undoable = true, bool newTransaction = true) override;
    void SendControlToBack (CEditableControl* control, bool undoable = true, bool newTransaction = true) override;
    bool CanBringSelectedControlForward() override;
    bool CanBringControlForward (CEditableControl* control) override;
    bool CanBringSelectedControlToFront() override;
    bool CanBringControlToFront (CEditableControl* control) override;
    bool CanSendSelectedControlBackward() override;
    bool CanSendControlBackward (CEditableControl* control) override;
    bool CanSendSelectedControlToBack() override;
    bool CanSendControlToBack (CEditableControl* control) override;
    void NotifyControlToFront (CEditableControl* control) override;
    void NotifyControlForward (CEditableControl* control) override;
    // The forward move of the Bring Forward command: the control announces
    // it and the selection steps one place forward (NotifyControlForward).
    void BringControlForward (CEditableControl* control) override { NotifyControlForward (control); }
    void NotifyControlToBack (CEditableControl* control) override;
    void NotifyControlBackward (CEditableControl* control) override;
    void NotifySelectedControlToFront() override;
    void NotifySelectedControlForward() override;
    void NotifySelectedControlToBack() override;
    void NotifySelectedControlBackward() override;
    void OnControlToFront() override;
    void OnControlForward() override;
    void OnControlToBack() override;
    void OnControlBackward() override;
    // Without undo manager, without undo; nothing while a project loads.
    void WriteZOrderProperties (juce::UndoManager* undoManager);
    void RestackControlComponents();
    // Whether any control moved in the list (see CModuleZOrder).
    bool ApplyZOrderFromProperties();
    static void SortControlsByZOrder (juce::Array<CEditableControl*>& list);
    void RestackLayers();
    // A z-order marker of the module tree changed: the constructor follows
    // the restored stacking after an undo (start marker) or redo (finish).
    void OnZOrderMarkerChanged (bool isStart);

    //==========================================================================
    // Requests of the controls, posted as action messages
    void actionListenerCallback (const juce::String& message) override;
    void SelectAdjacentControl (const juce::Uuid& id, bool backwards);
    // kind: 0 output, 1 input, 2 poly, 3 mono.
    void ConvertJack (const juce::Uuid& id, int kind);

    //==========================================================================
    // Resource names and services to the designer
    void RegisterResource (const juce::String& idHex, const juce::String& fileName,
                           const juce::String& category, const juce::Image& image = {}) override;
    bool HasResourceName (const juce::String& fileName, bool overlay) override;
    juce::Uuid GetResourceIdByName (const juce::String& fileName) override;
    juce::String GetResourceFileName (const juce::Uuid& resourceId, bool addReference = false) override;
    juce::String GetOverlayName (const juce::Uuid& overlayId) override;
    juce::String GetModuleClassName() override;
    juce::String GetModulePackageName() override;
    juce::String GetModuleJavaFileName() override;
    juce::String GetModuleJarFileName() override;
    juce::String GetCopyright() override;
    juce::Uuid GetTestModeModuleId() const;
    int GetNumExtraJavaFiles() override;
    int GetNumExtraJarFiles() override;

    //==========================================================================
    // Archives of the module file and the extra files (CEditableModuleArchives.cpp)

    // The compiler's JAR first, then the extra JAR files in their order.
    int GetNumJarFiles() override;
    // Stores archive index's bytes under the key; false for an index out of
    // range, an unreadable or empty JAR, or an extra JAR without bytes.
    bool GetJarFileData (int index, juce::ValueTree& tree, const juce::Identifier& property) override;
    // The package with "/" for ".", "/" and the class name (the class alone
    // without a package).
    juce::String GetClassPath() override;
    // Reloads the extra JAR files that changed on disk; how many did.
    int RefreshExtraJarFiles();
    // Writes extra JAR index into the folder under the last component of its
    // stored name; the written path, or empty.
    juce::String WriteExtraJarToFolder (int index, const juce::String& folder);
    juce::String WriteExtraFileToTemp (int index, const juce::String& folder) override;
    // Before a save: the text of each extra Java file edited in its tab since
    // the project was opened goes into its record, and into its file when
    // that lies below the projects folder.
    void WriteBackExtraJavaFiles();
    // The project writer's and reader's steps for the extra files.
    void PrepareExtraFilesForSave();
    void TakeExtraFilesFromProject();
    // Takes a newer disk copy into the record, for files below the projects
    // folder or attached in this session; for any other file the author is
    // asked first (no answer: not taken).
    bool RefreshExtraFileFromDisk (juce::ValueTree record);
    std::function<bool (const juce::File& outsideFile)> askToReadOutsideFile;

    //==========================================================================
    // Extra resources and the lists of the extra-file dialogs
    // (CEditableModuleExtraFiles.cpp)

    // Puts a resource record's bytes into the resource store under its id
    // and registers its name; false for a record without name, id or bytes,
    // or without a resource store. Types other than image (1) and audio (5)
    // are stored as binary (2).
    bool AddExtraResource (juce::ValueTree record, bool refreshFromFile);
    void LogExtraResources();
    // The author attached the file to the record in this session: its paths
    // are stored and its disk copy may be read back even outside the
    // projects folder.
    void AttachExtraFile (juce::ValueTree record, const juce::File& file);
    // The lists the JAR, Java and resources dialogs end with; each replaces
    // the module's list as one undo step.
    void ApplyExtraJarFilesList (const juce::ValueTree& newList);
    void ApplyExtraJavaFilesList (const juce::ValueTree& newList);
    void ApplyExtraResourcesList (const juce::ValueTree& newList);
    bool IsLoadingProject() override;
    void SetLoadingProject (bool loading) noexcept { bLoadingProject = loading; }
    void RegenerateSourceAndRefreshOutline();

    //==========================================================================
    // Framework and listener overrides
    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& key) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void PaintSelectionRects (juce::Graphics& g) override;
    void ModuleTimerFired (CModuleTimer* timer) override;

    void OnControlClicked (CEditableControl* control, const juce::MouseEvent& event) override;
    void OnControlMouseDown (CEditableControl* control) override;
    void OnControlMouseUp (CEditableControl* control) override;
    void OnControlDragStarted (CEditableControl* dragged) override;
    void OnControlDragged (CEditableControl* dragged, int dx, int dy) override;
    void OnControlNudged (CEditableControl* moved, int dx, int dy) override;
    void OnControlResized (CEditableControl* resized, int dw, int dh, int edge) override;
    void ChangePropertyForSelectedControls (CEditableControl* source, const juce::Identifier& key,
                                            const juce::var& value) override;
    void BringSelectedControlsToFrontOrBack (CEditableControl* clicked, bool toFront) override;
    void BringSelectedControlsForwardsOrBackwards (CEditableControl* clicked, bool forwards) override;
    void OnControlZOrderChanged (CEditableControl* control) override;

protected:
    // The control factory; a test module makes controls of its own.
    virtual std::unique_ptr<CEditableControl> MakeControlOfType (int controlType);

public:

    //==========================================================================
    // Module keys

    // Starts a transaction of that name and sets the key through the undo
    // manager; without an undo manager nothing changes at all.
    void SetModulePropertyUndoable (const juce::Identifier& key, const juce::String& transactionName,
                                    const juce::var& value);
    bool IsBypassable() const;
    // Kept only within the design surface's zoom range, without undo.
    void SetZoomLevel (float zoom);
    // Every control (removed ones held for undo included) whose "skin" names
    // the old id takes the skin's id, compared as parsed ids, without undo.
    void ApplySkinUUIDToControls (const juce::Uuid& oldSkinId, const Skin* skin);
    void ApplySkinUUIDToControls (const juce::Uuid& oldSkinId, const juce::Uuid& newSkinId);

    //==========================================================================
    // User sections and regeneration

    // Empties the list and fills it from the editor's document (none: stays
    // empty). Each line keeps its bytes up to the line feed, so that
    // InsertUserSection writes it back as it was (a CR LF or a lone CR too).
    void CollectUserSections (juce::Array<TUserSection>& sections, CCodeEditor* editor);
    // The same sections from the lines of a stored source and its line
    // information, as the module code editor would give them once it held
    // both. For a source without carriage returns only: the editor keeps a
    // CR with its line, where the lines given here have none.
    static void CollectStoredUserSections (juce::Array<TUserSection>& sections, const juce::StringArray& lines,
                                           const juce::ValueTree& lineInfo);
    // What stored line information says of each stored line: its tag's id
    // (null when untagged, pointing into the information, which must outlive
    // this) and whether it is read-only or holds a breakpoint.
    struct TStoredLineMarks
    {
        std::vector<const juce::var*> tagIds;
        std::vector<char> readOnly, breakpoint;

        explicit TStoredLineMarks (int numLines)
            : tagIds ((size_t) numLines, nullptr), readOnly ((size_t) numLines, 0), breakpoint ((size_t) numLines, 0) {}

        // What one node of the information gives its line, as the document
        // would take it: a read-only flag of 1 and a breakpoint other than 0
        // mark the line; with a child, the child's id (maybe none) is its tag,
        // the last such node winning. A line outside the lines is passed over.
        void Take (int line, int readOnlyFlag, int breakpointFlag, bool tagged, const juce::var* tagId)
        {
            if (! juce::isPositiveAndBelow (line, (int) tagIds.size()))
                return;
            const auto n = (size_t) line;
            if (readOnlyFlag == 1)
                readOnly[n] = 1;
            if (breakpointFlag != 0)
                breakpoint[n] = 1;
            if (tagged)
                tagIds[n] = tagId;
        }
    };
    // The same sections from the marks of the lines, found without the tree.
    static void CollectStoredUserSections (juce::Array<TUserSection>& sections, const juce::StringArray& lines,
                                           const TStoredLineMarks& marks);
    // What a regeneration does with the sections it collected before it
    // writes them: the module code's are remembered as the exported ones
    // when none are known yet (or for the file form), and the bypass
    // section is kept, or added back from the kept copy.
    void TakeSectionsForRegeneration (juce::Array<TUserSection>& sections, bool ofModuleCode, bool withMarkers);
    // Writes the whole class into the target around the user sections of the
    // source; null stands for the module code editor. With markers the file
    // form is written.
    void RegenerateSourceKeepingUserCode (CCodeEditor* source, CCodeEditor* target, bool withMarkers);
    // Forgets the sections of the last export, so that the next regeneration
    // of the module code editor takes its sections as the exported ones; for
    // an open that regenerated from line information it then found wrong.
    void ForgetExportedSections() noexcept;
    // Appends the lines of the section with the tag; false (and nothing
    // written) when the list holds none.
    bool InsertUserSection (CCodeEditor* editor, const juce::Array<TUserSection>& sections, const juce::String& tag);
    // Replaces the user sections of the module source by those of an
    // exported file, as one undoable step that keeps the designer's undo
    // history. Markers standing in the order the designer writes them are
    // read by that order (an author's line that begins with a marker's text
    // stays a line of its section); other files marker by marker from the
    // top. False, with the reason logged and posted, when a marker is
    // missing or misplaced; the module source is then untouched.
    bool ImportSourceFile (const juce::File& file);
    // Imports the exported source file when it was changed since it was last
    // written or imported. When the designer's own sections changed since the
    // last export as well, the author is asked first.
    void ImportSourceIfChanged();
    void RebuildAutoGeneratedVariables();
    // The InitializeControls methods directly after the constructor.
    void GenerateInitializeControlsCode (CCodeEditor* editor);
    // The same when the controls with code are counted already.
    void GenerateInitializeControlsCode (CCodeEditor* editor, int codeControls);
    // How many threads write the controls' lines of a big module: 0 (the
    // default) lets the number of controls and the machine's cores decide,
    // 1 writes them on the calling thread, more splits them among that many
    // whatever their number. The text and the lines' flags and tags come out
    // the same; the tests hold the threaded writing to the plain one.
    void SetCodeGenerationWorkers (int count) noexcept { codeGenerationWorkers = juce::jmax (0, count); }
    void RemoveModuleCodeChild();
    void AddModuleCodeChild (juce::ValueTree& tree);

    // The text of the last failed import, empty after a success.
    const juce::String& GetLastImportError() const noexcept { return lastImportError; }

    //==========================================================================
    // Constructor and control lines

    juce::String GetPackageLine() const;
    juce::String GetClassDeclarationLine() const;
    juce::String GetConstructorDeclarationLine() const;
    // With its indentation.
    juce::String GetSuperCallLine();

    int CountCodeControls() const;
    int GetInitializeControlsMethodCount() const;
    static int MethodsFor (int codeControls) noexcept;
    void SetConstructorCodeStale (bool stale) noexcept { bConstructorCodeStale = stale; }
    bool IsConstructorCodeStale() const noexcept { return bConstructorCodeStale; }

    // Below 1 the block is appended.
    void GenerateConstructorCode (CCodeEditor* editor, int startLine);
    // Rewrites the constructor block of the module code editor.
    void RegenerateConstructorCode (bool keepBreakpoints) override;
    void UpdateModuleSkinLine (CCodeEditor* editor);
    // A negative line means directly after the "auto-generated variables" line.
    // True when the control has a declaration and it was written.
    bool GenerateControlDeclaration (CEditableControl* control, CCodeEditor* editor, int line);
    // The same at a line that is given (0 included), with the class body's
    // indent asked once for all the controls.
    bool GenerateControlDeclaration (CEditableControl* control, CControlCodeLines& code, int line,
                                     const juce::String& base);
    // Every control's declaration from the line on, the last control's first.
    void GenerateControlDeclarations (CCodeEditor* editor, int firstLine);
    // The index after the last line written (the given index when none).
    int GenerateControlCreationCode (CEditableControl* control, CCodeEditor* editor, int line);
    // The same with the indent of level 1 asked once for all the controls.
    int GenerateControlCreationCode (CEditableControl* control, CCodeEditor* editor, int line,
                                     const juce::String& level1);
    int GenerateControlCreationCode (CEditableControl* control, CControlCodeLines& code, int line,
                                     const juce::String& level1);
    void InsertControlSizeLine (CEditableControl* control, CCodeEditor* editor, int line, const juce::String& level1);
    void InsertControlSizeLine (CEditableControl* control, CControlCodeLines& code, int line, const juce::String& level1);
    bool InsertControlSkinLine (CEditableControl* control, CCodeEditor* editor, int line, const juce::String& level1);
    bool InsertControlSkinLine (CEditableControl* control, CControlCodeLines& code, int line, const juce::String& level1);

    //==========================================================================
    // The Java source generator

    // Appends the whole class to the editor's (empty) document; a section of
    // the list replaces its default content, also when it has no lines.
    void GenerateModuleSource (CCodeEditor* editor, const juce::Array<TUserSection>* sections, bool withMarkers);
    // The services' entry: no sections, so every section gets its defaults.
    void GenerateModuleSource (CCodeEditor* editor, bool withMarkers) override;
    // Keeps the source with the extension ".java" beside the project file;
    // the file there is backed up only when it is about to be replaced by
    // different content. Silent on failure.
    void WriteSourceBesideProject (const juce::String& projectPath);
    // The file beside the project that holds its source: the project's name
    // with ".java" in place of its extension (appended to a ".java" name).
    static juce::File GetSourceFileBesideProject (const juce::String& projectPath);
    // The replacement that brings that file up to the module's source, its
    // previous content kept as the backup, for the caller to write together
    // with others. False when there is nothing to write: no services, or the
    // file holds the same lines already. The content (FileContent::Digest)
    // the file holds once written, or as found holding the same lines, goes
    // to `content` when given (empty when neither).
    bool MakeSourceBesideProject (const juce::String& projectPath, SafeFileReplace::TReplacement& replacement,
                                  juce::String* content = nullptr);

    //==========================================================================
    // Project files

    // Writes the project to the file (CModuleProjectWriter): the plain tree
    // at compression level 0, else a zip archive of one entry. The new bytes
    // go to a file beside the target, are checked, and only then replace it;
    // the old file is kept as "<name>.bak" when writeBackup is set. False,
    // with the old file, the module and its tree untouched, when the project
    // could not be written; GetLastProjectFileError then says why. The
    // project file and its path are followed through a symbolic link, which
    // stays. With a stamp of the file, the file is replaced only while it
    // still is what the stamp saw; the source file beside it only while it is
    // what this designer last wrote or read of it (or is not there, when the
    // designer knows none). Both are compared and replaced as one step
    // against another writer; a file found changed fails the save, and
    // GetFileChangedOnDisk names it. While another writer holds a file's
    // lock, whileWaiting is called between the tries (SafeFileReplace::WriteAll);
    // false gives the save up.
    bool SaveProjectFile (const juce::File& file, bool writeBackup, const TFileStamp& projectAsSeen = {},
                          const std::function<bool (const juce::File&)>& whileWaiting = {});
    // True while SaveProjectFile runs (it may wait for another writer).
    bool IsSavingProjectFile() const noexcept { return savingProjectFile; }
    // The file that the last save found changed on disk; none when it did not.
    const juce::File& GetFileChangedOnDisk() const noexcept { return fileChangedOnDisk; }
    // The source file beside the project as this designer last wrote or read
    // it; set to the file as it is now when the author lets a save replace it.
    const TFileStamp& GetSourceFileStamp() const noexcept { return sourceFileStamp; }
    void SetSourceFileStamp (const TFileStamp& stamp) { sourceFileStamp = stamp; }
    // At the end of an open: takes the source file beside the project as
    // known when this designer wrote it last or it holds what a save would
    // write; otherwise it is not read, and the output pane says that it
    // differs (a save then asks before replacing it).
    void CheckSourceBesideProjectOnOpen (const juce::File& project);
    // Reads a project into this freshly made module (CModuleProjectReader).
    // False, with the module left as it was made, when the file holds no
    // project tree.
    bool LoadFromProjectFile (const juce::File& file);
    // The project tree a file holds (plain or zipped), invalid when none;
    // the reason goes to whyNot. Reading is bounded: damaged files are refused.
    static juce::ValueTree ReadProjectFileTree (const juce::File& file, juce::String* whyNot = nullptr);
    // The file read whole and checked as ReadProjectFileTree checks it, with
    // the same reasons, its tree not built: what an open makes sure of
    // before it replaces the open project.
    static bool CheckProjectFile (const juce::File& file, TCheckedProjectFile& checked, juce::String* whyNot = nullptr);
    // Reads a checked file into this freshly made module: the controls are
    // made while their trees are still read beside. As LoadFromProjectFile;
    // `progress`, when given, hears the share of the controls made so far.
    bool LoadFromCheckedProjectFile (const TCheckedProjectFile& checked, const std::function<void (double)>& progress = {});
    const juce::String& GetLastProjectFileError() const noexcept { return lastProjectFileError; }
    // Whether the last load wrote the module code editor's constructor for
    // every control it made, in the order it made them. Only the module's
    // skin line (settled later in the load) may then still be out of date.
    bool DidLoadWriteWholeConstructor() const noexcept { return bLoadWroteConstructor; }
    void SetLoadWroteWholeConstructor (bool wrote) noexcept { bLoadWroteConstructor = wrote; }

    // What a project file reads and writes beside the module's own trees.
    // The stored code records of the controls' functions.
    juce::ValueTree& GetCodeTree() noexcept { return codeTree; }
    // The ids of the resources and skins the rendered background is registered
    // under: a project leaves them out, as every opening renders them anew.
    juce::StringArray GetRenderedBackgroundIds() const;
    // Whether the background picture file (hiRes: the hi-res one) is taken
    // for changed, so that the next background update reads it again.
    void MarkBackgroundFileChanged (bool hiRes, bool changed) noexcept;
    // Empties both background picture holders.
    void ClearBackgroundImageHolders();
    // The worn-screws choice as the project stores it, taken without redrawing.
    void SetUseWornScrewsFlag (bool worn) noexcept { bUseWornScrews = worn; }
    // While set, changes of the module tree have none of their usual effects.
    void SetTreeReactionsSuspended (bool suspended) noexcept { bSuspendTreeReactions = suspended; }
    // The panel copy made afresh from the module tree's properties.
    void ResetPanelCopyTree();
    // A resource of the shared store that the module holds until it releases
    // its resources (ReleaseUsedResources).
    void AddUsedResourceId (const juce::Uuid& id) { usedResourceIds.add (id); }

    // Stores the background image file's bytes in the tree under the key
    // "background image" (hiRes: "hi-res background image"); false when there
    // is no readable background file.
    bool SaveBGImageFile (juce::ValueTree& tree, bool hiRes);
    // A temporary copy of an image stored in a project, or empty.
    juce::String ExtractBackgroundImage (const juce::ValueTree& child, bool hiRes);
    bool IsBackgroundFileNewerThanProject (const juce::String& imagePath, const juce::File& projectFile);

    //==========================================================================
    // Module properties

    // Adds the module's own section to the panel; nothing without a panel.
    void BuildPropertyPanel (CPropertyPanel* panel);
    // Mirrors one key of the module tree into the panel copy, with its effects.
    void SyncPanelCopyProperty (const juce::Identifier& key);
    void NotifyModulePropertyChanged (const juce::Identifier& key);
    // The 150 width choices, 0.2 to 30.0 inches, and the label of one.
    static juce::StringArray GetWidthChoiceValues();
    static juce::String GetWidthChoiceLabel (const juce::String& value);
    void OnNotifierButtonClicked (CNotifierButtonPropertyComponent* component, const juce::Uuid& tag) override;
    // The dialog button of the module's panel clicked last; null when none.
    const juce::Uuid& GetLastModuleButtonClicked() const noexcept { return lastModuleButtonClicked; }
    const juce::Uuid backgroundButtonId, resourcesButtonId, skinsButtonId, jarFilesButtonId, javaFilesButtonId;
    // The extra skins button: opens the extra skins dialog on the module's
    // list (one opening at a time); OK hands its rows to ApplyExtraSkinsDialog.
    void ShowExtraSkinsDialog();
    ExtraSkinsDlg* GetExtraSkinsDialog() const noexcept { return extraSkinsDialog.get(); }
    const juce::Uuid& GetExtraSkinsDialogId() const noexcept { return extraSkinsDialogId; }
    // The ids under which the file dialogs report their end.
    const juce::Uuid& GetResourcesDialogId() const noexcept { return resourcesDialogId; }
    const juce::Uuid& GetJarFilesDialogId() const noexcept { return jarFilesDialogId; }
    const juce::Uuid& GetJavaFilesDialogId() const noexcept { return javaFilesDialogId; }
    // CModalKnowAbouter::Listener: the module's dialogs ended.
    void OnModalStateFinished (int result, juce::Uuid dialogId) override;
    // ExtraSkinsDlg::Listener: nothing; the result arrives as the modal end.
    void ExtraSkinsDialogClosed (ExtraSkinsDlg*, int) override {}

    // The background, extra resources, JAR and Java files buttons: each opens
    // its dialog (created on first use, one opening at a time). The background
    // visit ends in FinishBackgroundDialog; a list dialog's OK with a change
    // hands its list to the matching Apply... as one undo step.
    void ShowBackgroundDialog();
    void ShowExtraResourcesDialog();
    void ShowExtraJarFilesDialog (bool javaFiles);
    CModuleBackgroundDlg* GetBackgroundDialog() const noexcept { return backgroundDialog.get(); }
    CNewResourcesDlg* GetExtraResourcesDialog() const noexcept { return resourcesDialog.get(); }
    ExtraJarFiles* GetExtraJarFilesDialog (bool javaFiles) const noexcept
    {
        return javaFiles ? javaFilesDialog.get() : jarFilesDialog.get();
    }

    //==========================================================================
    // The module background

    void UpdateCustomBackgroundImage (bool bForce, bool bAddBG);
    void UpdateCustomBackgroundImageFromColor (bool bAddBG);
    void UpdateBackgroundSkin (const juce::String& normalPath, const juce::Image* normalImage,
                               const juce::String& hiResPath, const juce::Image* hiResImage);
    void ClearBackgroundImages (bool normal, bool hiRes);
    void SetBackgroundImageFile (const juce::String& path, bool hiRes);
    int CountBackgroundObjects() const;
    // The controls in the background layer (the background objects) and in
    // the foreground layer (all others).
    int GetBackgroundLayerCount() override { return CountBackgroundObjects(); }
    int GetForegroundLayerCount() override { return controls.size() - CountBackgroundObjects(); }
    // The panel's size in pixels, which the background is rendered at.
    int GetModuleHeight() { return getHeight(); }
    // The colour background at the panel's size (twice it for hiRes), an RGB
    // picture: a black frame one pixel wide (two at hiRes), the colour down to
    // 60 % of the height and from there a shade falling to about 90 % of it.
    // A null picture for a panel without area.
    juce::Image MakeColourBackgroundImage (juce::Colour colour, bool hiRes);
    bool GetShowScrews() const;
    bool GetUseWornScrews() const;
    // Draws four screw pictures afresh from the installed new or worn ones
    // and gives the screws layer its screws.
    void CreateScrews();
    // Draws the screws into a background picture, 13 pixels square (26 at hiRes).
    void DrawScrews (juce::Image& image, bool hiRes);
    int GetNumScrewImages() const noexcept { return screwImages.size(); }

    //==========================================================================
    // The background dialog, as the module sees it: opening takes the
    // settings; each change arrives through a listener call and shows at
    // once without undo; the end records every change of the visit as one
    // undo step.
    struct TBackgroundSettings
    {
        bool useDefault = true, showScrews = false;
        juce::uint32 colour = 0;
        juce::String imageFile, imageFileName, imageTempFile, hiResImageFile, hiResImageFileName, hiResTempFile;
    };
    void GetBackgroundSettings (TBackgroundSettings& settings) const;
    void OpenBackgroundDialog();
    void BackgroundColourChosen (juce::uint32 argb);
    void BackgroundImageChosen (const juce::String& path);
    void HiResBackgroundImageChosen (const juce::String& path);
    void ShowScrewsChanged (bool show);
    void UseDefaultBackgroundChanged (bool useDefault);
    void UseWornScrewsChanged (bool worn);
    void FinishBackgroundDialog();

    //==========================================================================
    // Extra skins: skins the author attaches so that they travel with the
    // project and the module file.
    struct TExtraSkinRow
    {
        juce::Uuid id;
        juce::String name, type;
    };
    // True when the rows that hold a skin name the extra skins in order,
    // names and types exactly as stored (a change of letter case is a change).
    bool ExtraSkinsMatchDialog (const juce::Array<TExtraSkinRow>& rows) const;
    // Replaces the list with the rows as one undo step; unchanged rows record none.
    void ApplyExtraSkinsDialog (const juce::Array<TExtraSkinRow>& rows);
    void WriteExtraSkinResources (juce::ValueTree& target);
    void ReadExtraSkinResources (const juce::ValueTree& source);
    void CollectResources (juce::Array<OmbResource*>& out) override;
    juce::Image GetSkinThumbnailById (const juce::Uuid& skinId) override;
    // Around the skin editor's replacement of a skin: the controls wearing it
    // show their default skins meanwhile and take the new version after.
    void DetachSkinFromControls (const juce::String& skinIdText) override;
    void ReattachSkinToControls();
    // The overlay choices of a button's panel.
    void FillOverlayDropdown (juce::Array<juce::PropertyComponent*>& components, juce::Value& value, const juce::String& label,
                              const juce::String& tooltip, Skin* skin, const juce::String& key, const juce::Uuid& currentOverlayId,
                              CEditableControl* control) override;
    // Paints the controls marked as background objects into the image.
    void AddBackgroundObjectsToBackgroundImage (juce::Image& image, bool hiRes);
    bool HasNoBackgroundImageFile() const;
    const juce::Image& GetCustomBackgroundImage (bool hiRes) const noexcept { return hiRes ? customBackgroundImageHiRes : customBackgroundImage; }
    const juce::Uuid& GetBackgroundSkinId() const noexcept { return backgroundSkinId; }

    // The ProcessBypassedSample section held while the method is not written.
    TUserSection bypassedSampleCode;

protected:
    juce::ValueTree moduleTree;
    juce::ValueTree codeTree;
    juce::ValueTree controlsTree;

    // Back to front; also the order of the generated code.
    juce::OwnedArray<CEditableControl> controls;
    // Taken out of the module and kept so that undo brings the same objects back.
    juce::OwnedArray<CEditableControl> removedControls;
    // The two lists' names and ids while many controls are added; else null.
    std::unique_ptr<TControlLookupIndex> controlLookup;

    // The indentation of generated lines: one unit, the class body's base
    // (the unit when the class is indented, else empty) and method bodies'.
    struct TIndents
    {
        juce::String unit, base, level1;
    };
    TIndents MakeIndents();

private:
    void EmitOverridableMethods (CCodeEditor& editor, const TIndents& indents,
                                 const juce::Array<TUserSection>* sections, bool withMarkers);
    // The InitializeControls methods [firstMethod, endMethod) of `methods`,
    // each creating its share of the controls with code, written from the
    // line on; the index after the last line written.
    int WriteInitializeMethods (CControlCodeLines& code, int line, const juce::Array<CEditableControl*>& codeControls,
                                int firstMethod, int endMethod, int methods, const juce::String& base,
                                const juce::String& level1);
    // How many threads write a block of `units` parts that holds the lines
    // of that many controls; never more than the parts.
    int CodeWorkersFor (int units, int controlCount) const;
    bool ImportSectionsFromText (const juce::String& text, const juce::File& file,
                                 juce::Array<TUserSection>& imported);
    void ReportImportFailure (const juce::File& file, const juce::String& reason, const juce::String& marker);
    void RememberExportedSections (const juce::Array<TUserSection>& sections);
    bool DesignerSectionsChangedSinceExport();
    void OnPanelCopyEdited (const juce::Identifier& key);
    // True when the key was one of the markers of an undo group, handled.
    bool HandleUndoGroupMarker (const juce::Identifier& key);
    bool IsQuietEdit() const;
    void CommitModuleProperty (const juce::Identifier& key, const char* transactionKey);
    void RefuseModuleProperty (const juce::Identifier& key, const juce::String& titleKey, const juce::String& body);
    juce::Uuid lastModuleButtonClicked { juce::Uuid::null() };
    const juce::Uuid extraSkinsDialogId;
    std::unique_ptr<ExtraSkinsDlg> extraSkinsDialog;
    // Whether a dialog's end was one of the background, resources or extra
    // files dialogs (then handled).
    bool FinishModuleDialog (int result, const juce::Uuid& dialogId);
    // Passes the background dialog's reports on to the module's side of it.
    class BackgroundDialogLink : public CModuleBackgroundDlg::Listener
    {
    public:
        explicit BackgroundDialogLink (CEditableModule& m) : module (m) {}
        void BackgroundColourChanged (juce::Colour colour) override { module.BackgroundColourChosen (colour.getARGB()); }
        void BackgroundImageChanged (const juce::String& path) override { module.BackgroundImageChosen (path); }
        void HiResBackgroundImageChanged (const juce::String& path) override { module.HiResBackgroundImageChosen (path); }
        void ShowScrewsChanged (bool show) override { module.ShowScrewsChanged (show); }
        void UseColourBackgroundChanged (bool useColour) override { module.UseDefaultBackgroundChanged (useColour); }
        void UseWornScrewsChanged (bool worn) override { module.UseWornScrewsChanged (worn); }

    private:
        CEditableModule& module;
    };
    std::unique_ptr<BackgroundDialogLink> backgroundDialogLink;
    const juce::Uuid backgroundDialogId, resourcesDialogId, jarFilesDialogId, javaFilesDialogId;
    std::unique_ptr<CModuleBackgroundDlg> backgroundDialog;
    std::unique_ptr<CNewResourcesDlg> resourcesDialog;
    std::unique_ptr<ExtraJarFiles> jarFilesDialog, javaFilesDialog;

    bool bConstructorCodeStale = false;
    int codeGenerationWorkers = 0;
    juce::String lastImportError;
    juce::String lastProjectFileError;
    juce::File fileChangedOnDisk;
    TFileStamp sourceFileStamp;
    bool savingProjectFile = false;

    // The background: the author's pictures, what was rendered from them,
    // the files they came from and the resources and skin registered for them.
    std::unique_ptr<CImageFile> backgroundImageFile, backgroundImageFileHiRes;
    juce::Image customBackgroundImage, customBackgroundImageHiRes;
    juce::String customBackgroundFile, customBackgroundFileHiRes;
    juce::Uuid backgroundResourceId { juce::Uuid::null() }, backgroundResourceIdHiRes { juce::Uuid::null() };
    juce::Uuid backgroundSkinId;
    juce::Array<juce::Uuid> backgroundSkinIds;
    bool bBackgroundFileChanged = false;
    bool bBackgroundFileHiResChanged = false;
    bool bBackgroundColourChanged = false;
    bool bBackgroundUpdateDeferred = false;
    bool bUseWornScrews = false;
    juce::StringArray temporaryBackgroundFiles;
    juce::OwnedArray<CImageFile> screwImages;
    bool screwsChosenWorn = false;
    TBackgroundSettings settingsAtDialogOpen;
    bool backgroundDialogOpen = false;
    juce::String detachedSkinId;
    juce::Array<CEditableControl*> detachedControls;
    void ReleaseBackgroundResources();

    // The module code editor's sections as last exported or imported: an
    // import that would overwrite later changes asks first.
    juce::Array<TUserSection> exportedSections;
    bool exportedSectionsKnown = false;

    //==========================================================================
    // The module document's own state
    struct TResourceName
    {
        juce::String fileName;
        juce::String idHex;
        bool fromProjectFile = false; // may also match another letter case
    };

    struct TOverlayChoice
    {
        juce::String text;
        juce::String fileName;
        juce::Uuid id;
        juce::Image image;
    };

    // The rack base borrows the runtime part of a designer control (the
    // document keeps owning it) and lets it go before the document frees it.
    void AttachToModuleBase (CEditableControl* control);
    void DetachFromModuleBase (CEditableControl* control);
    // The same for a whole list in one pass (a closing document's controls).
    void DetachFromModuleBase (const juce::Array<CEditableControl*>& list);
    // Takes the listed controls' components off the module's layers in one
    // pass from the end of each layer, before the controls are deleted: a
    // component deleted while it has a parent looks itself up in the
    // parent's list from the front, which over a whole panel is quadratic.
    void TakeComponentsOffLayers (const juce::OwnedArray<CEditableControl>& list);
    // What DeleteAllControls and PurgeRemovedControls do once the controls
    // have left the rack base (the closing document detaches every control
    // first, before the base frees its own).
    void DeleteDetachedControls();
    void PurgeDetachedRemovedControls();
    void PaintDesignGrid (juce::Graphics& g);
    void FinishLasso();
    bool ControlIntersects (CEditableControl* control, juce::Rectangle<int> area) const;
    CEditableControl* PlaceNewControl (std::unique_ptr<CEditableControl> made, juce::Point<int> position,
                                       bool undoable, const juce::ValueTree& sourceTree, bool select,
                                       bool constrain, bool newTransaction);
    void TakeOutOfModule (CEditableControl* control);
    void RestoreControlForTree (juce::ValueTree& child);
    void PutComponentInItsLayer (CEditableControl* control);
    bool IsUndoOrRedoRunning() const;
    bool IsNameFree (const juce::Identifier& key, const juce::String& candidate,
                     CEditableControl* control, bool includeBackgroundObjects) const;
    void DeleteControlAndSelection (const juce::Uuid& id);
    const TResourceName* FindResourceName (const juce::Array<TResourceName>& names, const juce::String& fileName);
    void SetResourceName (juce::Array<TResourceName>& names, const juce::String& fileName, const juce::String& idHex);

    juce::ValueTree panelCopyTree;
    juce::ValueTree extraSkinsTree, extraResourcesTree, extraJarFilesTree, extraJavaFilesTree;

    bool bAddingControl = false;
    bool bDeletingControls = false;
    bool bTestMode = false;
    bool bSuspendTreeReactions = false;
    bool bReapplyZOrder = false;
    bool bLoadingProject = false;
    bool bLoadWroteConstructor = false;
    bool bLassoActive = false;
    bool bLassoAdds = false;
    bool fullRegenerationRequested = false;
    CModuleSourceLink* sourceSync = nullptr;
    int undoRedoDepth = 0;
    int heldUndoGroupCount = 0;

    CEditableControl* mouseForwardControl = nullptr;
    juce::Array<Listener*> listeners;
    juce::Point<int> lassoStart, lassoEnd;

    juce::Array<TResourceName> overlayNames, otherResourceNames;
    juce::OwnedArray<TOverlayChoice> overlayChoices;
    juce::Array<juce::Uuid> usedResourceIds;
    juce::Array<juce::Uuid> attachedExtraFileIds, readableExtraFileIds, refusedExtraFileIds;

    CModuleTimer panelRebuildTimer;
    std::unique_ptr<CModuleLayer> backgroundLayer, foregroundLayer;
    std::unique_ptr<CScrewsLayer> screwsLayer;
    CSelectionRectLayer selectionRectLayer;

    // The collaborators that hold the module's topics; each reaches the
    // module through its public interface.
    CModuleSelection selection { *this };
    CModuleZOrder zOrder { *this, controls };
    CModuleDuplication duplication { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CEditableModule)
};
