#pragma once

#include "services/CGlobalsClient.h"
#include "designer/controls/CColorChooserPropertyComponent.h"
#include "designer/controls/CInputChecker.h"
#include "designer/controls/CSourceSyncLink.h"
#include "designer/controls/ControlPropertyKeys.h"

#include <utility>

class CControlCodeLines;
class OmbrixComponent;
class Skin;

//==============================================================================
// The tag of one kind of generated line, made once: the identifier that is
// the type of the line's properties tree, and the tag text its "ID" holds.
// A generator writes a tag for every line of every control, and making the
// identifier from text each time would search the process's string pool.
struct TLineTag
{
    explicit TLineTag (const char* tagText) : type (tagText), text (juce::String (tagText)) {}

    const juce::Identifier type;
    const juce::var text;
};

// The tags of the lines every control with a Java class has.
namespace ControlLineTags
{
    extern const TLineTag declaration;
    extern const TLineTag blankLine;
    extern const TLineTag newLine;
    extern const TLineTag addComponent;
    extern const TLineTag mouse;
    extern const TLineTag highDensity;
    extern const TLineTag position;
    extern const TLineTag size;
    extern const TLineTag skin;
}

//==============================================================================
// The designer's side of every control on the module panel. A control keeps
// its state in its control tree (type "control") and lets the property panel
// edit a marked deep copy of it, the panel copy. An edit in the panel copy is
// committed to the control tree as a named undo step, offered to the other
// selected controls and announced; a change of the control tree from anywhere
// else (undo, redo, the mouse, the module) is mirrored into the panel copy,
// applied to the runtime component and announced. Each road writes the other
// tree only where the two disagree, which ends the ping-pong of the tree
// listeners.
//
// A concrete control class derives from this class and from the runtime
// control that draws it, passes that component to the constructor, adds its
// own keys and ends its constructor with SyncPropertiesPanelTree (a control
// made for a stored tree may leave that to the restore, which makes the
// copy once its keys are in).
//
// Message thread only.
class CEditableControl : public juce::ValueTree::Listener,
                         public CGlobalsClient,
                         public juce::ActionBroadcaster,
                         public juce::AsyncUpdater,
                         public CColorChooserPropertyComponent::Listener,
                         public CInputChecker,
                         public juce::ActionListener
{
public:
    //==========================================================================
    // Told of changes, last registered first. The module document and the
    // source pane listen.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void OnControlClicked (CEditableControl* control, const juce::MouseEvent& event) { juce::ignoreUnused (control, event); }
        virtual void OnControlVariableNameChanged (CEditableControl* control, const juce::var& newValue) { juce::ignoreUnused (control, newValue); }
        virtual void OnControlNameChanged (CEditableControl* control, const juce::var& newValue) { juce::ignoreUnused (control, newValue); }
        virtual void OnControlLeftChanged (CEditableControl* control, int left) { juce::ignoreUnused (control, left); }
        virtual void OnControlTopChanged (CEditableControl* control, int top) { juce::ignoreUnused (control, top); }
        virtual void OnControlWidthChanged (CEditableControl* control, int width) { juce::ignoreUnused (control, width); }
        virtual void OnControlHeightChanged (CEditableControl* control, int height) { juce::ignoreUnused (control, height); }
        virtual void OnControlMessage (CEditableControl* control, const juce::String& text) { juce::ignoreUnused (control, text); }
        virtual void OnControlSkinChanged (CEditableControl* control, const juce::String& skinId) { juce::ignoreUnused (control, skinId); }
        // The control's own generated lines must be rewritten.
        virtual void OnCodeChanged (CEditableControl* control) { juce::ignoreUnused (control); }
        virtual void OnControlZOrderChanged (CEditableControl* control) { juce::ignoreUnused (control); }
        virtual void OnControlMouseDown (CEditableControl* control) { juce::ignoreUnused (control); }
        virtual void OnControlMouseUp (CEditableControl* control) { juce::ignoreUnused (control); }
        virtual void OnRedirectedMouseEvent (CEditableControl* control, const juce::MouseEvent& event, int code) { juce::ignoreUnused (control, event, code); }
        virtual void OnControlNudged (CEditableControl* control, int dx, int dy) { juce::ignoreUnused (control, dx, dy); }
        virtual void OnControlDragged (CEditableControl* control, int dx, int dy) { juce::ignoreUnused (control, dx, dy); }
        virtual void OnControlResized (CEditableControl* control, int dw, int dh, int edge) { juce::ignoreUnused (control, dw, dh, edge); }
        // A panel edit is to be copied to the other selected controls.
        virtual void ChangePropertyForSelectedControls (CEditableControl* control, const juce::Identifier& key, const juce::var& value) { juce::ignoreUnused (control, key, value); }
        virtual void BringSelectedControlsToFrontOrBack (CEditableControl* control, bool toFront) { juce::ignoreUnused (control, toFront); }
        virtual void BringSelectedControlsForwardsOrBackwards (CEditableControl* control, bool forwards) { juce::ignoreUnused (control, forwards); }
        virtual void OnControlDragStarted (CEditableControl* control) { juce::ignoreUnused (control); }
        virtual void OnDuplicateDragStarted (CEditableControl* control) { juce::ignoreUnused (control); }
    };

    //==========================================================================
    // The runtime component may be null (then the change roads ignore every
    // change); so may the server (then every services call answers empty).
    // A class whose constructor ends with its own SyncPropertiesPanelTree
    // says so (classMakesPanelCopy): the copy made here would go unread.
    CEditableControl (juce::Component* runtimeComponent, CGlobalsServer* server, int typeId,
                      bool classMakesPanelCopy = false);
    ~CEditableControl() override;

    juce::Component* GetRuntimeComponent() const noexcept { return component; }
    int GetControlType() const noexcept { return controlType; }
    // The number this control took from the module's count for its type when
    // it was made for a stored tree, handed once to the naming of a tree that
    // holds no names (so that such a control does not take a second number);
    // -1 when none was taken or it was handed already.
    int TakeReservedNameNumber() noexcept { return std::exchange (reservedNameNumber, -1); }

    //==========================================================================
    // The trees
    juce::ValueTree& GetControlTree() noexcept { return controlTree; }
    const juce::ValueTree& GetControlTree() const noexcept { return controlTree; }
    // The tree every property row is bound to.
    juce::ValueTree& GetPanelTree() noexcept { return panelTree; }
    juce::ValueTree& GetLinkedControlsTree() noexcept { return linkedControlsTree; }

    // A value of the panel copy for a row to bind to.
    juce::Value GetPanelValue (const juce::Identifier& key);

    // Replaces the panel copy with a fresh deep copy of the control tree marked
    // "function" = "properties panel"; listeners of the panel copy stay.
    void SyncPropertiesPanelTree();

    //==========================================================================
    // Readers of the base keys (the framework's default when absent)
    juce::String GetUUIDString() const;
    juce::Uuid GetUUID() const;
    juce::String GetName() const;
    juce::String GetDisplayNameProperty() const;
    juce::String GetVariableName() const;
    bool IsPositionLocked() const;
    bool IsSizeLocked() const;
    bool IsBackgroundObject() const;
    bool IsHighResolution() const;
    bool WantsMouseNotifications() const;
    juce::String GetSkinIdText() const;
    // The skin worn, loaded again with its pictures (those still being tried
    // when it was put on show pass now).
    void ReloadSkinPictures();
    // The id of the skin the control shows; null without one.
    juce::Uuid GetWornSkinId() const;

    // Writes "CEditableControl.name", "display name" and "variable name", in
    // that order, without undo.
    void SetNames (const juce::String& variableName, const juce::String& name, const juce::String& displayName);

    //==========================================================================
    // Listeners
    void AddListener (Listener* listener);
    void RemoveListener (Listener* listener);
    void NotifyListenersWithText (const juce::String& text);
    // Tells the listeners that the control's own generated lines must be rewritten.
    void NotifyCodeChanged();

    //==========================================================================
    // Sizes and positions
    void SetNativeSize (int width, int height, juce::UndoManager* undoManager, bool writeSize);
    double GetAspectRatio() const noexcept { return aspectRatio; }
    void SetControlSize (int width, int height, juce::UndoManager* undoManager, bool refuseBelowMinimum);
    virtual void SetControlPosition (int x, int y, juce::UndoManager* undoManager);
    virtual void SetControlPosition (juce::Point<int> position, juce::UndoManager* undoManager);
    // Clamps into the parent and snaps to the designer's grid.
    virtual void ConstrainPosition (int& x, int& y);
    virtual int GetControlWidth() const;
    virtual int GetControlHeight() const;
    void ResizeBy (int dw, int dh, juce::UndoManager* undoManager);
    void MatchSizeChange (int dw, int dh, int edge);
    void RepaintParentAroundControl (int margin);
    bool IsSelectionRectVisible();

    //==========================================================================
    // Test mode
    virtual void SetTestMode (bool isTestMode) { testMode = isTestMode; }
    bool IsInTestMode() const noexcept { return testMode; }

    //==========================================================================
    // Identity of the class (see the control type table)
    virtual juce::String GetDisplayName() const { return {}; }
    virtual juce::String GetJavaClassName() const { return {}; }
    virtual juce::String GetSkinTag() const { return {}; }
    virtual bool IsSkinTag (const juce::String& tag) const { juce::ignoreUnused (tag); return false; }
    virtual juce::String GetDefaultSkinId() const { return "DEFAULT"; }
    virtual bool HasSkins() const { return GetDefaultSkinId() != "DEFAULT"; }
    virtual bool CanBeBackgroundObject() const { return false; }
    virtual bool IsResizable() const { return ! IsSizeLocked(); }
    virtual bool HasSizeProperties() const { return true; }
    virtual bool IsAspectRatioLocked() const;
    virtual bool CanLockAspectRatio() const { return true; }
    virtual int GetMinimumWidth() const { return 4; }
    virtual int GetMinimumHeight() const { return 4; }
    virtual bool SupportsImageOverlays() const { return false; }
    virtual bool SupportsTextOverlay() const { return false; }
    virtual bool WantsMouseNotificationsByDefault() const { return false; }
    virtual bool HasSetPositionCode() const { return true; }
    virtual bool HasSetSizeCode() const { return true; }
    virtual bool UpdatesSetSizeCode() const { return true; }
    virtual bool TakesSkinSize() const { return true; }
    virtual bool AllowsEdgeResize() const { return true; }
    virtual int GetNumExtraSkins() const { return 0; }
    // The index-th skin the control uses besides its own (a knob's ring), for
    // the project's list of skins; false for none.
    virtual bool GetExtraSkinInfo (int index, juce::String& idText, juce::String& skinName, juce::String& skinType) const
    {
        juce::ignoreUnused (index, idText, skinName, skinType);
        return false;
    }
    virtual int GetHorizontalJustification() const { return 1; }
    virtual int GetVerticalJustification() const { return 1; }

    //==========================================================================
    // Hooks the classes fill in
    // Called once when the control is placed from the palette or restored
    // from a control set: sample content for the design surface.
    virtual void InitialiseNewControl() {}
    // Called on every control around the designer's undo and redo commands.
    virtual void OnBeforeUndo() {}
    virtual void OnAfterUndo() {}
    virtual void OnBeforeRedo() {}
    virtual void OnAfterRedo() {}
    virtual void OnFocusGained() {}
    virtual void OnFocusLost() {}

    //==========================================================================
    // Editing on the design surface. The runtime component's callbacks come
    // here in design mode (see CDesignSurface); every handler does nothing
    // without a runtime component.
    void OnMouseDown (const juce::MouseEvent& event);
    void OnMouseUp (const juce::MouseEvent& event);
    void OnMouseMove (const juce::MouseEvent& event);
    void OnMouseEnter (const juce::MouseEvent& event);
    void OnMouseExit (const juce::MouseEvent& event);
    // Resizes by a grabbed edge, duplicates on an Alt-drag, else moves.
    virtual void OnMouseDrag (const juce::MouseEvent& event);
    virtual void OnMouseDoubleClick (const juce::MouseEvent& event) { juce::ignoreUnused (event); }
    // Hands the wheel to the module, which passes it up to the design pane.
    void OnMouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel);
    // Only the primary selected control takes keys; true when the key was used.
    bool OnKeyPressed (const juce::KeyPress& key);

    // Resize edges: the left, right, top and bottom edge, none.
    enum ResizeEdge { edgeLeft = 0, edgeRight = 1, edgeTop = 2, edgeBottom = 3, edgeNone = 6 };
    // The edge a press at the event would grab on this control as it stands.
    virtual int GetResizeEdge (const juce::MouseEvent& event);
    virtual juce::MouseCursor::StandardCursorType GetMouseCursorType (const juce::MouseEvent& event);
    void UpdateMouseCursor (const juce::MouseEvent& event);
    // For the lasso: the rectangle is in the module's coordinates.
    virtual bool IntersectsRectangle (juce::Rectangle<int> area) const;
    // The dashed frame of a selected control, over the runtime paint.
    virtual void PaintSelectionFrame (juce::Graphics& g);

    juce::String GetLeftString() const;
    juce::String GetTopString() const;
    juce::String GetWidthString() const;
    juce::String GetHeightString() const;

    // The state of a gesture, which the module also sets on the copy of an
    // Alt-drag and clears on every control when the gesture ends.
    bool IsMouseRedirected() const noexcept { return redirectMouseToModule; }
    void SetMouseRedirected (bool redirect) noexcept { redirectMouseToModule = redirect; }
    bool IsDuplicatedInThisDrag() const noexcept { return duplicatedInThisDrag; }
    void SetDuplicatedInThisDrag (bool duplicated) noexcept { duplicatedInThisDrag = duplicated; }
    bool IsDragArmed() const noexcept { return dragArmed; }
    void SetDragArmed (bool armed) noexcept { dragArmed = armed; }
    void SetPositionAtMouseDown (juce::Point<int> position) noexcept { positionAtMouseDown = position; }
    juce::Point<int> GetPositionAtMouseDown() const noexcept { return positionAtMouseDown; }
    // 2 both axes, 1 horizontal only, 0 vertical only.
    int GetDragAxis() const noexcept { return dragAxis; }
    void SetDragAxis (int axis) noexcept { dragAxis = axis; }
    int GetGrabbedEdge() const noexcept { return resizeEdge; }

    //==========================================================================
    // Context menu and Z-order
    // Shows the menu through the designer's prompts and carries out the choice.
    virtual void ShowContextMenu();
    // Before the menu opens: an unselected control becomes the only
    // selection, a selected one the primary; the rest of the selection stays.
    // Nothing without services. Message thread.
    void SelectForContextMenu();
    virtual void AddContextMenuItems (juce::PopupMenu& menu);
    // True when the id was one of the menu's.
    virtual bool HandleContextMenuResult (int result);
    // The module moves the selection; called by the menu and, on the primary
    // selected control, by the main window's commands.
    void OnControlToFront() override;
    void OnControlForward() override;
    void OnControlToBack() override;
    void OnControlBackward() override;
    // The menu's item ids besides the main window's Z-order commands.
    enum ContextMenuItem { menuLockSize = 5, menuLockPosition = 6, menuDuplicate = 7, menuDelete = 8,
                           menuLink = 9, menuUnlink = 10, menuSaveControlSet = 11 };

    //==========================================================================
    // Property panel
    // Fills the property panel with the class's sections (each a title and
    // its rows, CPropertyPanel::addProperties); the base adds none.
    virtual void BuildPropertyPanel (CPropertyPanel& panel) { juce::ignoreUnused (panel); }

    // The rows every control shares, chosen by these bits, appended in the
    // order of the bits' table (display name first).
    enum CommonPropertyFlags
    {
        commonInternalName = 0x1, commonVariableName = 0x2, commonLeft = 0x4, commonTop = 0x8,
        commonWidth = 0x10, commonHeight = 0x20, commonLockSize = 0x40, commonLockPosition = 0x80,
        commonLockAspectRatio = 0x100, commonNotes = 0x400, commonDisplayName = 0x800,
        commonMouseNotifications = 0x1000
    };
    void AddCommonProperties (juce::Array<juce::PropertyComponent*>& components, int flags);

    // One skin a skin choice offers.
    struct TSkinChoice
    {
        juce::String name;
        juce::Uuid id;
        juce::Image thumbnail;
    };
    // The built-in and user skins of the tag (without one: of a tag this
    // class takes), named and with an id, sorted by name ignoring case.
    // Holds the server's skin lock.
    void GetSkinChoices (const juce::String& tagFilter, juce::Array<TSkinChoice>& result);
    // A searchable skin choice with thumbnails, bound to the given value or
    // to the panel copy's "skin", the control's skin preselected.
    void AddSkinChoiceProperty (juce::Array<juce::PropertyComponent*>& components, const juce::String& tagFilter = {},
                                const juce::String& rowName = {}, juce::Value* value = nullptr);
    void AddSkinChoicePropertyDefault (juce::Array<juce::PropertyComponent*>& components, const juce::String& tagFilter = {},
                                       const juce::String& rowName = {}, juce::Value* value = nullptr);

    // The image-overlay drop-down, built by the module through the services.
    virtual void AddButtonOverlayProperties (juce::Array<juce::PropertyComponent*>& components, const juce::String& key,
                                             Skin* buttonSkin, const juce::Uuid& currentOverlayId);
    // The sections of a control with image or text overlays.
    void AddOverlayProperties (juce::Array<juce::PropertyComponent*>& components, Skin* buttonSkin,
                               const juce::Uuid& currentOverlayId);
    void AddTextOverlayProperties (juce::Array<juce::PropertyComponent*>& components);
    // Rows a class adds to its text-overlay section, after the colour.
    virtual void AddExtraTextOverlayProperties (juce::Array<juce::PropertyComponent*>& components) { juce::ignoreUnused (components); }

    // The text overlay's justifications; out-of-range values read as centred.
    int GetTextOverlayHorizontalJustification() const;
    int GetTextOverlayVerticalJustification() const;
    static juce::String GetTextOverlayJustificationName (const juce::String& prefix, int horizontal, int vertical);

    // Asks for the property panel to be built again once the message loop
    // runs, should this control then be the selected one. The asks of a
    // control before that are one, and the asks of all controls wait behind
    // a single posted message: a project of many controls opens without a
    // message for each (the framework's queue takes each message from the
    // front of an array, and a message a control made the loop's work grow
    // with the square of the controls). Message thread.
    void TriggerPropertyPanelRebuild();
    void handleAsyncUpdate() override;
    void actionListenerCallback (const juce::String& message) override;

    // Writes a value into the panel copy through the undo manager; the panel
    // road of this control then commits it (the module copies an edit to the
    // selection this way).
    virtual void SetPanelCopyProperty (CEditableControl* source, const juce::Identifier& key, const juce::var& value);

    //==========================================================================
    // The change roads and undo
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& key) override;

    // Commits a panel edit of the key; true when the base handled it.
    virtual bool OnPanelPropertyChanged (const juce::Identifier& key);
    // Applies a change of the control tree that did not come from the panel.
    virtual void OnControlPropertyChanged (juce::ValueTree& tree, const juce::Identifier& key);
    virtual void NotifyPropertyListeners (const juce::Identifier& key);
    virtual bool AffectsGeneratedCode (const juce::Identifier& key) const;
    virtual bool IsZOrderOrBackgroundProperty (const juce::Identifier& key) const;

    // Writes the panel copy's value of the key into the control tree as one
    // named undo step (directly while undo is suspended), copies it to the
    // selection when asked, and announces it.
    void CommitPanelProperty (const juce::Identifier& key, const juce::String& transactionKey, bool copyToSelection);
    // The same write without the announcement, for kinds that announce their
    // changes in their own words.
    void WritePanelProperty (const juce::Identifier& key, const juce::String& transactionKey, bool copyToSelection);
    void PropagatePropertyToSelection (const juce::Identifier& key);
    void SetPropertyUndoable (const juce::Identifier& key, const juce::String& transactionName,
                              const juce::Value& value, bool startNewTransaction);
    juce::String MakeUndoTransactionName (const juce::String& transactionKey);

    bool IsCodeChangePending() const noexcept { return codeChangePending; }
    // Marking tells the source sync; clearing a mark rewrites the lines.
    void SetSettingChangedPending (bool pending);

    // The source sync that follows the control (not owned; null when none
    // does, and then the services answer in its place). The sync sets it when
    // it starts following the control and clears it when it stops.
    void SetSourceSync (CSourceSyncLink* link) noexcept { sourceSync = link; }
    CSourceSyncLink& GetSourceSync() noexcept { return sourceSync != nullptr ? *sourceSync : servicesSourceSync; }

    void SetPositionLocked (bool locked);
    void SetSizeLocked (bool locked);
    bool ConfirmUnlockPosition();
    bool ConfirmUnlockSize();
    // Moves the runtime component between the module's layers and, after an
    // edit by the author, keeps the names unique.
    void ApplyBackgroundObjectState (bool fromPanel);

    //==========================================================================
    // Skins
    // Gives the control its class's default skin and that skin's native size
    // (the given size without one). Every class constructor calls it.
    void ApplyDefaultSkin (int defaultWidth, int defaultHeight, bool withUndo);
    // Gives the runtime component the skin of the panel copy (fromPanel: the
    // author's choice, one undo step with the size it brings) or of the
    // control tree (undo, redo, code). Repeating the applied skin does nothing.
    virtual void ApplySkin (bool fromPanel);
    // Drops the runtime component's skin and loads one by id. Through the
    // component's runtime skin when it is a panel control, else nothing.
    virtual void ClearSkin();
    virtual void SetSkinById (const juce::Uuid& skinId);
    // The recommended size of the runtime component's skin; 0 x 0 for none.
    virtual juce::Point<int> GetNativeSkinSize() const;
    // Draws the control wearing the skin into the image, at most 100 pixels
    // on its longer side; without a skin, as it stands. False when no image
    // was made, the image then left as it was.
    virtual bool CreateSnapshotImage (juce::Image& holder, const Skin* skinRecord);
    const juce::Uuid& GetAppliedSkinId() const noexcept { return appliedSkinId; }
    int GetNativeWidth() const noexcept { return nativeWidth; }
    int GetNativeHeight() const noexcept { return nativeHeight; }

    //==========================================================================
    // Validation, editability, tooltip
    bool IsInputValid (const juce::Identifier& key, const juce::String& text, const juce::Uuid& controlId,
                       juce::String& alertBody, juce::String& alertTitle) override;
    virtual bool IsPropertyEditable (const juce::Identifier& key) const;
    virtual juce::String GetTooltipText() const;

    //==========================================================================
    // Colour chooser rows (the text-overlay colour)
    juce::Uuid GetColourChooserId() const noexcept { return colourChooserId; }
    void OnColorChooserShown (const juce::Uuid& chooserId, juce::Colour colour) override;
    void OnColorPreview (const juce::Uuid& chooserId, juce::Colour colour) override;
    void OnColorCommitted (const juce::Uuid& chooserId, juce::Colour colour) override;

    //==========================================================================
    // Linked controls
    void LinkControl (CEditableControl* other);
    bool IsLinkedTo (const CEditableControl* other) const;
    int GetNumLinkedControls() const;
    juce::Uuid GetLinkedControlUUID (int index) const;
    void UnlinkControl (const juce::Uuid& otherId);
    void UnlinkAll (bool removeBackLinks, bool openTransaction, bool reselect);

    //==========================================================================
    // Restoring from a saved tree. False for a tree that is not a control
    // tree (the caller skips the control); otherwise the control matches the
    // tree, with the keys older files lack filled in.
    virtual bool CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager);
    // The trial of pictures the control asked for while the project opened
    // has answered (PictureTrial): a control that showed them as not loaded
    // yet shows what passed now.
    virtual void PicturesTried() {}

    //==========================================================================
    // Generated Java lines of the control in the module's main source, each
    // after the indent given (the skin line is empty, indent and all, when
    // the control wears no skin of its own).
    juce::String GetVariableDeclarationLine (const juce::String& indent = {}) const;
    juce::String GetAddComponentLine (const juce::String& indent = {}) const;
    juce::String GetWantsMouseNotificationsLine (const juce::String& indent = {}) const;
    juce::String GetHighDensityLine (const juce::String& indent = {}) const;
    juce::String GetSetPositionLine (const juce::String& indent = {}) const;
    juce::String GetSetSizeLine (const juce::String& indent = {}) const;
    juce::String GetSetSkinLine (const juce::String& indent = {}) const;
    // The class's creation line with its placeholders filled.
    virtual juce::String GetDeclarationTemplate() const { return {}; }

    void InsertNewCode (CControlCodeLines* code);
    void InsertAddComponentCode (CControlCodeLines* code);
    void InsertMouseNotificationsCode (CControlCodeLines* code);
    void InsertHighResolutionCode (CControlCodeLines* code);
    void InsertSetPositionCode (CControlCodeLines* code);
    void InsertSetSizeCode (CControlCodeLines* code);
    void InsertSetSkinCode (CControlCodeLines* code);
    void InsertDeclarationCode (CControlCodeLines* code);
    void UpdateNewCode (CControlCodeLines* code);
    void UpdateAddComponentCode (CControlCodeLines* code);
    void UpdateMouseNotificationsCode (CControlCodeLines* code);
    void UpdateHighResolutionCode (CControlCodeLines* code);
    void UpdateSetPositionCode (CControlCodeLines* code);
    void UpdateSetSizeCode (CControlCodeLines* code);
    void UpdateSetSkinCode (CControlCodeLines* code);
    void UpdateBaseCode (CControlCodeLines* code);
    void RemoveBaseCode (CControlCodeLines* code);

    // The class's own lines, after the base lines.
    virtual int InsertInitCode (CControlCodeLines* code, int lineIndex) { juce::ignoreUnused (code); return lineIndex; }
    virtual void UpdateInitCode (CControlCodeLines* code, bool insertMissing) { juce::ignoreUnused (code, insertMissing); }
    virtual void RemoveInitCode (CControlCodeLines* code) { juce::ignoreUnused (code); }
    // The line after the control's last base line, -1 when it has none.
    int GetInitCodeInsertIndex();
    // Takes the control's set-up lines out and writes them afresh at the
    // control's place: the update of a control whose lines are few.
    void RewriteInitCode (CControlCodeLines* code);

    // The line-properties tree of one of the control's generated lines.
    juce::ValueTree MakeLineProperties (const juce::String& tag) const;
    juce::ValueTree MakeLineProperties (const TLineTag& tag) const;

protected:
    juce::Component* const component;

    // For controls that drag parts of themselves (a line's end points): the
    // last drag point and the mark of the open resize transaction.
    juce::Point<int> GetLastDragPoint() const noexcept { return lastDragPoint; }
    void SetLastDragPoint (juce::Point<int> point) noexcept { lastDragPoint = point; }
    bool IsResizeTransactionStarted() const noexcept { return resizeTransactionStarted; }
    void SetResizeTransactionStarted (bool started) noexcept { resizeTransactionStarted = started; }

    // A colour chooser's choice for one of the control's colour keys. The
    // previews wrote the tree without undo, so unless undo is suspended (or
    // there are no services) the colour the chooser opened with goes back
    // first and the panel copy takes the choice: its commit is the one undo
    // step, passed on to the selection.
    void CommitChosenColour (const juce::Identifier& key, juce::Colour colour);

    // While quiet, the control does not react to the writes to its own tree
    // one by one: a constructor, or a restore from a stored tree, applies
    // their effects itself once the keys are written. The skin is the one
    // effect CopyFromTree and ApplyDefaultSkin apply at the moment the
    // listener would, as the native size read right after depends on it.
    bool AreTreeWritesQuiet() const noexcept { return quietTreeWrites; }
    void SetTreeWritesQuiet (bool quiet) noexcept { quietTreeWrites = quiet; }

    // A bulk change of the services runs (their suspension count is above 0):
    // writes go to the tree without undo and refusals stay silent. A control
    // without services is never suspended.
    bool IsUndoSuspended() const;

private:
    // The keys every control starts with, in their stored order.
    static const juce::ValueTree& DefaultControlTree();
    static void WriteDefaults (juce::ValueTree& tree);
    void RebuildPropertyPanel (CPropertyPanel& panel);
    void MoveComponentTo (const juce::Identifier& key, int value);
    void CommitSize (bool widthEdited);
    bool CommitOverlaySwitch (const juce::Identifier& key, const juce::Identifier& other,
                              const juce::String& transactionKey);
    void RevertPanelValue (const juce::Identifier& key);
    bool RefuseTakenName (const juce::Identifier& key, bool available);
    bool ConfirmUnlock (const juce::Identifier& lockKey, const char* titleKey, const char* bodyKey,
                        const char* transactionKey);
    juce::UndoManager* GetEditUndoManager();
    void CallListeners (const std::function<void (Listener&)>& call);
    int FindOwnLine (const juce::String& tag);
    void ReplaceOrInsert (CControlCodeLines* code, const juce::String& tag, const juce::String& text,
                          void (CEditableControl::*insert) (CControlCodeLines*));
    void InsertAfterOwnLine (CControlCodeLines* code, const juce::String& anchorTag,
                             const juce::String& tag, const juce::String& text);
    juce::String Indented (const juce::String& text);

    void ResizeStep (int edge, int dw, int dh);
    void OpenResizeTransaction();
    void StartDuplicateDrag (const juce::MouseEvent& event, int ax, int ay);
    bool ComputeMoveDelta (const juce::MouseEvent& event, int& dx, int& dy);
    void DuplicateFromMenu();
    void AnnounceZOrderMove (bool wholeWay, bool towardsFront);
    // The runtime component as a panel control that wears skins, or null.
    OmbrixComponent* GetPanelControl() const;

    int controlType;
    int reservedNameNumber = -1;
    bool testMode = false;
    // A mouse gesture on the design surface
    bool dragArmed = false;
    bool moveStarted = false;
    bool resizeTransactionStarted = false;
    bool duplicatedInThisDrag = false;
    bool redirectMouseToModule = false;
    int dragAxis = 2;
    int resizeEdge = edgeNone;
    juce::Point<int> lastDragPoint, positionAtMouseDown, positionAtMoveStart;
    juce::Uuid appliedSkinId { juce::Uuid::null() };
    int nativeWidth = 0, nativeHeight = 0;
    double aspectRatio = 1.0;
    juce::Array<Listener*> listeners;
    juce::ValueTree panelTree;
    juce::ValueTree linkedControlsTree;
    juce::Colour colourAtChooserOpen;
    juce::Uuid colourChooserId;
    bool codeChangePending = false;
    bool quietTreeWrites = false;
    // Found once: every skin step asks, and a knob takes several as it is made.
    mutable OmbrixComponent* knownPanelControl = nullptr;
    CSourceSyncLink* sourceSync = nullptr;
    CServicesSourceSyncLink servicesSourceSync { GetGlobalsServer() };
    juce::ValueTree controlTree;

    // Asked for a rebuild that waits in the shared list of asks.
    bool panelRebuildAsked = false;
    class TPanelRebuildAsks;

    JUCE_DECLARE_WEAK_REFERENCEABLE (CEditableControl)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CEditableControl)
};

// Repaints the control's whole runtime component, if it has one.
void RepaintControlComponent (CEditableControl* control);
