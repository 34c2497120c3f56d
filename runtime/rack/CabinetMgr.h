#pragma once

#include "host/engine/ThreadSafeOmbrixComponentManager.h"
#include "runtime/controls/base/ControlRack.h"
#include "runtime/rack/ModuleRackServices.h"
#include "runtime/rack/RackCatalog.h"
#include <atomic>

class Module;
class Cabinet;
class CableMgr;
class OmbrixObjects;
class OmbrixComponent;
class ModulePresetServices;
class ModulePosition;
class CabinetPosition;
class DragModContainer;
class BusManager;
class ControlMappingManager;
class SnapshotManager;
class RemoteLearnState;
class MidiMappingHook;
class OmbrixToolTipManager;
class QJX;

// The program's message dialog as the rack uses it: a one-line text question
// whose answer comes back through CabinetMgr::TextInputAnswered.
class RackDialogHost
{
public:
    virtual ~RackDialogHost() = default;
    virtual void AskForText (const juce::String& dialogID, int iconKind, const juce::String& title,
                             const juce::String& prompt, const juce::String& defaultText, const juce::var& data,
                             const juce::String& confirmLabel) = 0;
    // A message with one button that needs no answer.
    virtual void ShowMessage (const juce::String& dialogID, int iconKind, const juce::String& title,
                              const juce::String& message) = 0;
};

// The rack: one component that stacks the cabinets top to bottom between a
// top and a bottom rail, knows every module in them, keeps the module and
// cabinet selections and owns what works on the whole rack (the undo manager,
// the cable layer, the update queue). The rack is also what its modules ask
// for selection and duplication.
//
// Message thread, except the update queue's AddUpdate and RepaintAllControls.
class CabinetMgr : public juce::Viewport,
                   public juce::Timer,
                   public juce::ApplicationCommandTarget,
                   public juce::DragAndDropTarget,
                   public juce::ActionListener,
                   public juce::AsyncUpdater,
                   public juce::ActionBroadcaster,
                   public ModuleRackServices,
                   public ControlRack
{
public:
    // Builds an empty rack for the record and enters it there when the record
    // has no rack yet. Without a record the rack stands alone.
    explicit CabinetMgr (OmbrixObjects* record = nullptr);
    ~CabinetMgr() override;

    OmbrixObjects* GetRecord() const noexcept { return record; }

    // Empties the rack: cables, cabinet selection, and every cabinet that is
    // cleared with the rack (all of them unless special ones are kept).
    void ClearRack (bool keepSpecialCabinets);
    // Before a preset loads: the rack cleared, the module selection too.
    void ClearForPresetLoad();

    //==========================================================================
    // Cabinet list (top to bottom)
    int GetCabinetCount() const;
    Cabinet* GetCabinet (int index) const;
    Cabinet* FindCabinetByID (juce::uint32 cabinetID) const;
    int IndexOfCabinet (const Cabinet* cabinet) const;
    // A new cabinet at the index (past the end or -1 appends), laid out and
    // made the only selected cabinet.
    Cabinet* AddCabinet (int index, bool withUndo);
    // Puts an existing cabinet (taken out without deleting) back in.
    void InsertCabinet (Cabinet* cabinet, int index, bool withUndo);
    // With undo, its modules go first as undoable steps of their own.
    void RemoveCabinet (Cabinet* cabinet, bool deleteCabinet, bool withUndo);
    // The cabinet factory; the designer's rack makes its own kind.
    virtual Cabinet* CreateCabinet (OmbrixObjects* globals, int width);

    //==========================================================================
    // Layout
    int GetCabinetHeight() const;
    int GetCabinetWidth() const;
    int GetRequiredWidth (bool atLeastMinimum) const;
    void LayoutCabinets (bool atLeastMinimum);
    void StackCabinets();
    // Layout, cable positions, layout again.
    void RefreshLayout();
    int GetRackHeight() const;
    int GetFirstCabinetLeftRail() const;
    int GetRailHeight() const noexcept { return railHeight; }
    int GetContentHeight() const noexcept { return contentHeight; }
    int GetMinimumCabinetWidth() const noexcept { return minimumCabinetWidth; }
    void SetMinimumCabinetWidth (int width) noexcept { minimumCabinetWidth = width; }
    juce::Component* GetBackground() const noexcept { return background.get(); }

    //==========================================================================
    // Skins of the rails
    void SetCabinetTheme (const juce::String& skinName);
    const juce::String& GetCabinetSkinName() const noexcept { return cabinetSkinName; }
    static void GetCabinetSkinNames (juce::StringArray& names);
    const juce::Image& GetTopRailImage() const noexcept { return topRail; }
    const juce::Image& GetBottomRailImage() const noexcept { return bottomRail; }

    //==========================================================================
    // Module list (not owned: every module enters in its constructor and
    // leaves in its destructor)
    void AddModuleToList (Module* module);
    void RemoveModuleFromList (Module* module);
    const juce::Array<Module*>& GetModules() const noexcept { return modules; }
    Module* FindModuleByComponentID (juce::uint32 id) const;
    // The knobs' drag: a framework slider style given to every knob of every
    // module, repainted where it changes.
    void SetKnobStyleForAll (int sliderStyle);

    //==========================================================================
    // Selection
    // Selecting a module also selects its cabinet; a module of a special
    // cabinet is never selected.
    void SelectModule (juce::uint32 moduleID, bool select, bool clearFirst) override;
    void DeselectAllModules();
    bool IsModuleSelected (juce::uint32 moduleID) const { return selectedModules.contains (moduleID); }
    void SelectAllModules (Cabinet* onlyCabinet);
    void SelectCabinet (juce::uint32 cabinetID, bool select, bool deselectOtherCabinets, bool deselectModules);
    void DeselectAllCabinets();
    void DeselectAll();
    Cabinet* GetSelectedCabinet() const;
    const juce::Array<juce::uint32>& GetSelectedCabinets() const noexcept { return selectedCabinets; }
    // Never none: an undoable new cabinet when no cabinet takes modules.
    Cabinet* GetCabinetForNewModule();
    int GetNumSelectedModules() const { return selectedModules.size(); }
    Module* GetSelectedModule (int index) const;

    //==========================================================================
    // Adding and changing modules
    // One undoable step that makes the product's module in the cabinet and
    // selects it alone; false when it could not be made or found.
    bool AddModuleWithUndo (const TRackProduct& product, juce::uint32 cabinetID, bool beginTransaction);
    void AddModuleFromCatalog (const juce::String& productID);
    // Pushes modules right until each has one free pixel before it.
    void ResolveModuleOverlaps();
    // Copies of the selected Java modules, right of each cabinet's last module,
    // as one undo step; the copy of the module of interest, or null.
    Module* DuplicateSelectedModules (bool selectCopies, Module* moduleOfInterest) override;

    //==========================================================================
    // Lookups
    // The module whose id text equals the text exactly (lower-case hex).
    Module* FindModuleByID (const juce::String& moduleIdText) const;
    OmbrixComponent* FindComponentByID (juce::uint32 componentID) const;
    // Counted over the cabinets in order, each cabinet from its right-most
    // module leftwards.
    Module* GetModuleAtIndex (int index) const;
    // The first module of the list whose bounds in the rack hold the point.
    Module* FindModuleAt (juce::Point<int> rackPoint) const;
    Module* GetLastClickedModule() const;
    void SetLastClickedModule (Module* module, juce::Point<int> point);
    int CountModules (bool includeSpecialCabinets) const;
    // Repaints the controls that show a learn overlay, then the rack; from
    // another thread it asks for that on the message thread. Any thread.
    void RepaintAllControls();
    void BringCabinetsToFront();
    void ShowCableLayer();
    bool IsCabinetDragActive() const noexcept { return cabinetDragActive; }
    bool IsModuleDragActive() const noexcept { return moduleDragActive; }
    void SetModuleDragActive (bool active) noexcept { moduleDragActive = active; }
    // Whether the running module drag carries the module (it is in the drag
    // container), or the running cabinet drag the cabinet (it is selected).
    bool IsModuleDragged (const Module* module) const;
    bool IsCabinetDragged (const Cabinet* cabinet) const;
    // Scrolls the host main component's viewport, when the record names
    // one, so that the module and its cabinet's row come into view.
    void ScrollToModule (Module* module);
    // Replaces every loaded module of a downloaded product's class by a
    // fresh one from the product's file, keeping place, ids, state, cables
    // and selection. A file that is no module file changes nothing.
    virtual void ReloadModulesOfProduct (const juce::String& productID);
    void ReloadModulesOfProduct (const TRackProduct& product);
    // Replaces every missing-module placeholder whose class the catalog now
    // has a module file for by the real module, in its place, with its id,
    // its saved state and its cables; then resolves overlaps. Does nothing
    // while a cable, module or cabinet is dragged. Placeholders whose file
    // does not load stay.
    void ReloadUpdatedModules();

    //==========================================================================
    // Owned objects
    juce::UndoManager& GetUndoManager() noexcept override { return undoManager; }
    ThreadSafeOmbrixComponentManager& GetUpdateQueue() noexcept override { return updateQueue; }
    CableMgr* GetCableMgr() const noexcept { return cableOverride != nullptr ? cableOverride : cableMgr.get(); }
    // A cable layer placed elsewhere (over a lone module in a window) that
    // stands for the rack's own until it is cleared again. Not owned.
    void SetCableMgr (CableMgr* layer) noexcept { cableOverride = layer; }
    // The cable layer of a record's rack; null when the record, its cabinet
    // manager or the layer is missing.
    static CableMgr* CableMgrOf (const OmbrixObjects* record);
    // The rack a record names, as its own class; null when the record or its
    // rack is missing.
    static CabinetMgr* Of (const OmbrixObjects* record) noexcept;
    // The recorders of module and cabinet places (never performed themselves).
    ModulePosition& GetModuleMoveRecord() const noexcept { return *moduleMoveRecord; }
    CabinetPosition& GetCabinetMoveRecord() const noexcept { return *cabinetMoveRecord; }
    DragModContainer& GetDragModContainer() const noexcept { return *dragModContainer; }
    // Members that the layers above the rack make: null until then, and
    // every step that would use one skips it while it is null.
    BusManager* GetBusManager() const noexcept { return busManager; }
    ControlMappingManager* GetControlMappingManager() const noexcept { return controlMappingManager; }
    SnapshotManager* GetSnapshotManager() const noexcept { return snapshotManager; }
    // The mapping side, made with the rack and kept for its life: the
    // remote-control learn, the controls' learning calls and the audio
    // path's MIDI hook (all the mapping manager's but the learn state).
    RemoteLearnState* GetRemoteLearnState() const noexcept { return remoteLearnState; }
    ControlLearning* GetControlLearning() noexcept override;
    MidiMappingHook* GetMidiMappingHook() const noexcept;
    // The rack's perform panel and input/output modules, when it has them.
    Module* GetPerformPanelModule() const noexcept { return performPanelModule.get(); }
    void SetPerformPanelModule (Module* module);
    Module* GetIOModule() const noexcept { return ioModule.get(); }
    OmbrixToolTipManager* GetToolTipManager() const noexcept { return toolTipManager.get(); }

    //==========================================================================
    // Value tooltips of the controls in the rack's modules
    // Controls call it as their value changes: pinned while the button is
    // held, hide-on-move for double clicks.
    void ShowValueToolTip (OmbrixComponent* control, bool mouseDown, bool doubleClicked) override;
    // Opens the in-place value editor of the control's bubble.
    void UpdateValueToolTip (OmbrixComponent* control) override;
    void HandleToolTipMouseMove (OmbrixComponent* control);

    // The catalog the rack makes modules from; never null (a catalog that
    // knows nothing until one is given). Not owned when given.
    RackCatalog& GetCatalog() const noexcept { return catalog != nullptr ? *catalog : emptyCatalog; }
    void SetCatalog (RackCatalog* newCatalog) noexcept { catalog = newCatalog; }

    // Begins the transaction that a module's bypass or undo node left
    // pending, so that the next action is one named step.
    void BeginPendingUndoTransaction();

    //==========================================================================
    // Switches and state the controls and the cabinets read
    bool cabinetDraggingAllowed = true;
    bool cabinetClickSelectionAllowed = true;
    bool newCabinetOnDrop = true;
    bool cabinetContextMenusAllowed = false;
    // Without the full menu, a right click on a cabinet may still offer
    // "Save Cabinet" alone: saving adds nothing to the rack.
    bool cabinetSaveMenuAllowed = false;
    bool IsSaveOnlyCabinetMenu() const noexcept { return cabinetSaveMenuAllowed && ! cabinetContextMenusAllowed; }
    bool fitToHostViewport = true;
    bool controlsLocked = false;
    bool bSaveBusAssignments = true;

    // Set while a module's file dialog is open; labels then keep their text
    // changes from Java.
    bool nativeDialogOpen = false;
    // The host setting "DoubleClickToEdit" as the controls of this rack follow it.
    bool doubleClickToEdit = true;

    // ControlRack: the switches above, the cable layer and the modules found
    // by id, as the controls ask for them.
    void HandleCableMouseMove (const juce::MouseEvent& e) override;
    void SetCablesHiddenOver (juce::Component& control, bool hidden) override;
    bool IsNativeDialogOpen() const noexcept override { return nativeDialogOpen; }
    bool AreControlsLocked() const noexcept override { return controlsLocked; }
    bool DoubleClickEditsValue() const noexcept override { return doubleClickToEdit; }
    ControlOwner* FindOwnerByID (const juce::String& moduleIdText) const override;
    ControlOwner* FindOwnerByComponentID (juce::uint32 id) const override;

    // The selected modules' component IDs, in the order they were selected.
    juce::Array<juce::uint32> selectedModules;
    // The module last clicked and where, in its own coordinates.
    juce::uint32 lastClickedModule = 0;
    juce::Point<int> lastClickPoint;

    // The name the rack gives its next undo transaction, when pending.
    juce::String pendingUndoName;
    bool pendingUndo = false;
    // Set while the rack loads or saves a variation.
    bool loadingVariation = false;
    bool savingVariation = false;
    // The style new note tapes take.
    juce::String tapeStyleName;
    // The display scale of the main display.
    double displayScale = 1.0;

    // Where the rack's dialogs appear; none until the program gives one.
    // Not owned.
    RackDialogHost* dialogHost = nullptr;

    // What modules ask beyond the rack's own operations; the rack itself
    // unless a test or a layer above the rack puts another in its place.
    // Not owned.
    ModuleRackServices* rackServices = nullptr;
    ModulePresetServices* presetServices = nullptr;
    // The preset manager as the broadcaster of its drop list's
    // "preset-drop-showing" and "preset-drop-hiding", which windows of the
    // rack's modules (plug-in editors) step aside for, as for the rack's own
    // dialog messages. None until the program gives one. Not owned.
    juce::ActionBroadcaster* presetMessages = nullptr;

    // New-cabinet preview drawn over the rack.
    bool showNewCabinetPreview = false;
    juce::Array<juce::Rectangle<int>> newCabinetPreviewRects;

    // The special cabinet's id (0: none).
    juce::uint32 specialCabinetID = 0;

    // Appends the two special cabinets: the input/output module's (kept when
    // the rack is cleared, taking no other modules) and the perform panel's
    // (not saved either). The host program gives the makers of the two
    // modules; a cabinet whose maker is missing stays empty. Nothing in this
    // program calls it.
    void CreateSpecialCabinets();
    std::function<Module* (OmbrixObjects*)> makeIoModule, makePerformPanelModule;

    //==========================================================================
    // Framework callbacks
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    void actionListenerCallback (const juce::String& message) override;
    void handleAsyncUpdate() override;

    // The rack's own commands: add a cabinet, select all modules, remove the
    // selected ones, and label or randomise the module clicked last. The
    // host interface that would enable the module commands is never set here.
    enum CommandIDs
    {
        addEmptyCabinetCommand = 0x8000,
        selectAllModulesCommand = 0x8001,
        removeSelectedModulesCommand = 0x8002,
        addLabelCommand = 0x8003,
        randomizeModuleCommand = 0x8004
    };
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& info) override;
    bool perform (const juce::ApplicationCommandTarget::InvocationInfo& info) override;
    // Modules dragged out of a library view of the same window: the
    // description is "library-module " and an installed product's id.
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    bool shouldDrawDragImageWhenOver() override { return true; }
    // Shows where a library module would land: in the cabinet under the
    // pointer (the area's x made the module area's), or in a new cabinet
    // below the stack when there is none.
    void UpdateLibraryDropPreview (Cabinet* cabinet, juce::Rectangle<int>& area, juce::Point<int> pointer);
    void EndLibraryDrag (bool recordMoves);
    juce::Point<int> GetLibraryDragSize() const noexcept { return libraryDragSize; }

    //==========================================================================
    // Dragging in the rack (positions in the rack's own coordinates). Each
    // finished drag that changed something is one undo step.
    // The lasso: started by the first event of a gesture, then updated by
    // the events of the same pointer. With Ctrl it only adds to the selection.
    void UpdateLassoSelection (const juce::MouseEvent& e);
    void EndLassoSelection (const juce::MouseEvent& e);
    bool IsLassoActive() const noexcept { return lassoSourceIndex >= 0; }
    // Cabinets: the selected ones are lifted into the cabinet drag container
    // and the others make room where they would land.
    void BeginCabinetDrag (juce::Point<int> grabInCabinet, juce::Point<int> pointer, const juce::MouseEvent& e);
    void MoveDraggedCabinets (juce::Point<int> pointer, const juce::MouseEvent& e);
    void FinishCabinetDrag (juce::Point<int> pointer, const juce::MouseEvent& e);
    juce::Component& GetCabinetDragContainer() noexcept { return cabinetDragContainer; }
    // Modules: the selected ones (but a module that fills its cabinet's
    // width) are carried in the module drag container and land in the
    // cabinet under them, snapped to its top within 20 pixels.
    void BeginModuleDrag (Module& clicked, juce::Point<int> grabInModule, juce::Point<int> pointer) override;
    void MoveDraggedModules (juce::Point<int> pointer) override;
    void FinishModuleDrag (juce::Point<int> pointer) override;
    // The cabinet that takes modules dropped over the area: the one it
    // overlaps most; none below the last cabinet's upper two thirds while
    // new cabinets are made on drop, else the first cabinet.
    Cabinet* FindDropCabinet (juce::Rectangle<int> area) const;
    void SaveAllModuleBounds();
    // The modules that changed cabinet or x since the move record began, as
    // one step ("Move Module" or "Move Modules" when naming it).
    void RecordModuleMoveUndo (bool nameStep);
    // Drag auto-repeat and the rack timer, together.
    void SetDragAutoRepeat (bool on);
    Cabinet* GetDropTargetCabinet() const noexcept { return dropTarget.get(); }
    juce::Component* GetRackComponent() override { return this; }
    // Removes the selected modules that may go, as one undo step named after
    // the last of them; auto-aligned cabinets close their gaps.
    void RemoveSelectedModules() override;
    // A one-line text question through the dialog host; the answer comes back
    // to TextInputAnswered with the data.
    void ShowTextInputDialog (const juce::String& dialogID, const juce::String& title, const juce::String& prompt,
                              const juce::var& data, const juce::String& confirmLabel) override;
    void TextInputAnswered (const juce::String& dialogID, const juce::String& text, const juce::var& data);
    bool HasMissingModules() const;

    // The QWERTY keyboard window: made on first use (hidden when the first
    // call hides it), shown or hidden, and pointed at the note target (none
    // once hidden). Null while the program has given no way to make one.
    QJX* ShowQJXKeyboard (bool show, juce::Component* noteTarget);
    QJX* GetQJXKeyboard() const noexcept { return qwertyKeyboard.get(); }
    std::function<std::unique_ptr<QJX> (OmbrixObjects*)> makeKeyboardWindow;
    // The rack's UI state: the note-tape style and the keyboard window's.
    void SaveUIState (juce::PropertiesFile& settings);

    // With three unselected cabinets of 362 stacked, 361 is index 0, 362
    // index 1 and 1086 or more index 3: the cabinets whose running height
    // stays at or below the y, counted from the top.
    int GetCabinetDropIndex (juce::Point<int> probe) const;

    //==========================================================================
    // Saved cabinets
    // Writes the cabinet (and the cables inside it when asked) as a local
    // product of type "cabinets" with a thumbnail; false when nothing was saved.
    bool SaveCabinetToFile (Cabinet* cabinet, const juce::String& name, const juce::String& category, bool withCables);
    // The saved cabinet's tree: "cabinet" and, when asked, "cables".
    juce::ValueTree MakeSavedCabinet (Cabinet& cabinet, bool withCables);
    // The cabinet at the content width, 100 pixels high.
    juce::Image MakeCabinetThumbnail (Cabinet& cabinet);
    // A copy of the cabinet just below it, as one undoable step of the
    // current transaction: its modules with fresh ids, the cables between
    // them, and, when asked, its cables to other cabinets, each copied end
    // joined to a free jack of the same outside multi-jack. The copy; null
    // when the cabinet is not duplicable or no cabinet could be added.
    Cabinet* DuplicateCabinet (Cabinet& cabinet, bool withOutsideCables);
    // Loads a saved cabinet's modules into the cabinet with fresh ids (old to
    // new in idMap), then its cables, with undo.
    void LoadSavedCabinetInto (Cabinet& cabinet, const juce::ValueTree& saved,
                               juce::HashMap<juce::String, juce::String>& idMap);
    // Adds the saved cabinet of the product's file at the end of the rack as
    // one undo step, with fresh module ids; false when the file is refused.
    bool AddSavedCabinet (const TRackProduct& product);

    // The add-module menu: "Favorites", then one submenu per category, each
    // listing the catalog's module products by name; item ids are the
    // product ids plus firstProductItem.
    juce::PopupMenu BuildAddModuleMenu() const;
    static constexpr int firstProductItem = 1000;

    // A cabinet's pop-up menu (add a module or a cabinet, save, duplicate or
    // remove it, select modules), and what its items do.
    juce::PopupMenu BuildCabinetMenu (Cabinet& cabinet) const;
    void PerformCabinetMenuItem (Cabinet& cabinet, int itemID);
    // Shows the menu at a point on the screen and performs the choice.
    void ShowCabinetMenu (Cabinet& cabinet, juce::Point<int> screenPosition);
    // Whether one of the cabinet's modules cannot be removed.
    static bool HoldsModuleThatStays (Cabinet& cabinet);
    // Asks for a name and saves the cabinet; none until the program gives
    // the dialog.
    std::function<void (Cabinet&, juce::Point<int>)> showSaveCabinetDialog;
    // The dialog that hook builds on its first use, kept for the rack's life.
    std::unique_ptr<juce::Component> saveCabinetDialog;
    enum CabinetMenuItem { addModuleItem = 1, addEmptyCabinetItem = 2, saveCabinetItem = 3, duplicateCabinetItem = 4,
                           duplicateWithCablesItem = 5, removeCabinetItem = 7, alignModulesItem = 9,
                           selectModulesInCabinetItem = 10, selectAllModulesItem = 11 };
    // Routed to the mapping manager (defined with the mapping parts).
    void RemoveMappingsOfModule (Module& module, bool withUndo) override;
    juce::uint32 GetAutomationTargetModule (int parameterIndex) override;
    void UnassignAutomationParameter (int parameterIndex) override;
    void SetTooltipsSuspended (bool suspended) override;
    bool AllowsDraggingFromAnySpot() override { return false; }
    // The help page of the catalog product of that module class path, else
    // its page; empty when the catalog has no such product.
    juce::String FindProductHelpURL (const juce::String& classPath) override;

    static constexpr int defaultMinimumCabinetWidth = 600;
    static constexpr int emptyCabinetHeight = 360;
    static constexpr juce::uint32 backgroundARGB = 0xff404040;
    static constexpr juce::uint32 belowContentARGB = 0xff282828;

private:
    // Layout, cable refresh and layout again, after any change of cabinets or
    // module places.
    void LayoutAndRefreshCables();
    // The variations' hooks into the mapping manager.
    void ConnectVariationsToMappings();
    // Off the background and out of the list, not deleted.
    Cabinet* DetachCabinet (Cabinet* cabinet);
    void SelectOnlyCabinet (Cabinet* cabinet);
    void AddSelectedCabinet (Cabinet* cabinet);
    // The cabinet a module belongs to: its origin while dragged.
    Cabinet* CabinetOf (Module& module) const;
    bool IsSpecialCabinet (const Cabinet* cabinet) const;
    // Ends the module move record and records what moved as one step.
    void RecordPositionSideEffects();
    // The swap behind both reloads: the running instances of the product's
    // class, or its placeholders, replaced by new modules from its file.
    void ReplaceModulesOfProduct (const TRackProduct& product, bool placeholders);

    OmbrixObjects* record = nullptr;
    juce::UndoManager undoManager { 30000, 30 };
    std::unique_ptr<CableMgr> cableMgr;
    CableMgr* cableOverride = nullptr;
    juce::OwnedArray<Cabinet, juce::CriticalSection> cabinets;
    juce::Array<Module*> modules;
    bool cabinetDragActive = false;
    juce::Point<int> cabinetDragOffset;
    // The lasso: its rectangle (owned while it lasts), the modules it selected
    // itself, and the pointer that draws it (-1: none).
    std::unique_ptr<juce::Component> lassoRectangle;
    juce::Array<juce::uint32> lassoedModules;
    int lassoSourceIndex = -1;
    // Carries the dragged cabinets; 0 x 0 at its home position when idle.
    juce::Component cabinetDragContainer;
    // The dragged cabinets, top to bottom.
    juce::Array<Cabinet*> draggedCabinets;
    juce::Point<int> moduleGrabOffset, lastDragPosition;
    juce::WeakReference<Cabinet> dropTarget;
    // Width and height of the library module being dragged in.
    juce::Point<int> libraryDragSize;
    juce::Rectangle<int> LibraryDropArea (juce::Point<int> pointer) const;
    // The new-cabinet preview while modules would drop below the stack.
    void ShowNewCabinetPreview (juce::Rectangle<int> probe);
    void HideNewCabinetPreview();
    juce::Rectangle<int> ModuleAreaInRack (Cabinet& cabinet) const;
    juce::Array<juce::uint32> selectedCabinets;
    int minimumCabinetWidth = defaultMinimumCabinetWidth;
    bool moduleDragActive = false;
    juce::WeakReference<Module> ioModule, performPanelModule;
    int railHeight = 0;
    juce::String cabinetSkinName;
    int contentHeight = 0;
    std::unique_ptr<juce::Component> background;
    juce::Image topRail, bottomRail;
    ThreadSafeOmbrixComponentManager updateQueue;
    std::unique_ptr<DragModContainer> dragModContainer;
    std::unique_ptr<ModulePosition> moduleMoveRecord;
    std::unique_ptr<CabinetPosition> cabinetMoveRecord;
    std::atomic<bool> repaintControlsPending { false };
    RackCatalog* catalog = nullptr;
    BusManager* busManager = nullptr;
    ControlMappingManager* controlMappingManager = nullptr;
    SnapshotManager* snapshotManager = nullptr;
    RemoteLearnState* remoteLearnState = nullptr;
    // Make and free the mapping manager and the learn state (defined with
    // the mapping parts, which stand above the rest of the rack).
    void CreateMappingParts();
    void DestroyMappingParts();
    std::unique_ptr<OmbrixToolTipManager> toolTipManager;
    // Set while the rack is destroyed: its last clearing starts no timer again.
    bool beingDestroyed = false;
    std::unique_ptr<QJX> qwertyKeyboard;
    mutable TableRackCatalog emptyCatalog;

    JUCE_DECLARE_WEAK_REFERENCEABLE (CabinetMgr)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CabinetMgr)
};
