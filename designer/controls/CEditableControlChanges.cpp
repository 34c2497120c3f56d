/*
 * Keeps a control's panel tree, its control tree, the on-screen component and the generated source
 * in step. The tree listener is the way in: a panel edit goes to OnPanelPropertyChanged, which
 * checks it, commits it to the control tree and may pass it on to the selection, while a write
 * that starts at the control tree goes through OnControlPropertyChanged into the component and the
 * panel tree. Listeners are given values from the control tree, so a commit has to come before its
 * announcement.
 */
#include "designer/controls/CEditableControl.h"
#include "designer/controls/CDesignerPrompts.h"
#include "platform/TranslationTable.h"
#include "ui/helpers/TextValidation.h"

using namespace ControlKeys;

// The two roads of a change: an edit of the panel copy is committed to the
// control tree; a change of the control tree from anywhere else is mirrored
// into the panel copy. Each road writes the other tree only where the two
// differ, so the second listener call finds them equal and stops.
void CEditableControl::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& key)
{
    // The panel-copy marker is no property of the control; quiet writes are
    // applied by their writer.
    if (component == nullptr || key == function || quietTreeWrites)
        return;

    auto* server = GetGlobalsServer();

    if (tree == panelTree)
    {
        // Equal values mean that this call is the echo of a mirroring or a revert. Going on would
        // commit the value again and begin another undo transaction.
        if (panelTree[key] == controlTree[key])
            return;
        // The edit and whatever it passes on to the selection reach the
        // source in one batch.
        GetSourceSync().AdjustSourceUpdateLock (false, {});
        if (AffectsGeneratedCode (key))
            SetSettingChangedPending (true);
        OnPanelPropertyChanged (key);
        GetSourceSync().EndCodeUpdateBatch ({});
        return;
    }

    if (tree.hasType (linkedControls))
    {
        if (tree == linkedControlsTree && server != nullptr)
            server->RepaintAllControls();
        return;
    }

    // A ValueTree listener also hears changes in nested trees; those are no properties of the
    // control itself and must not be mirrored by key.
    if (tree != controlTree)
        return;

    // Presence is compared as well as value, because a missing property reads as void: by value
    // alone, a property stored as void and a removed one would look alike.
    if (panelTree.hasProperty (key) == controlTree.hasProperty (key) && panelTree[key] == controlTree[key])
        return;

    OnControlPropertyChanged (tree, key);
    // A panel edit is marked on the road above. A value brought back by undo or redo arrives only
    // here, so it has to be marked here; other writes coming this way leave the mark alone.
    if (AffectsGeneratedCode (key) && server != nullptr && (server->IsUndoing() || server->IsRedoing()))
        SetSettingChangedPending (true);
    NotifyPropertyListeners (key);
}

//==============================================================================
void CEditableControl::MoveComponentTo (const juce::Identifier& key, int v)
{
    if (component == nullptr)
        return;
    auto b = component->getBounds();
    if (key == left)        b.setX (v);
    else if (key == top)    b.setY (v);
    else if (key == width)  b.setWidth (v);
    else if (key == height) b.setHeight (v);
    component->setBounds (b);
}

// Where the control has no such property, the panel's is removed rather than set to void. The
// write calls the listener again, which finds the trees equal and stops, so nothing is committed.
void CEditableControl::RevertPanelValue (const juce::Identifier& key)
{
    if (controlTree.hasProperty (key))
        panelTree.setProperty (key, controlTree[key], nullptr);
    else
        panelTree.removeProperty (key, nullptr);
}

bool CEditableControl::RefuseTakenName (const juce::Identifier& key, bool available)
{
    if (available)
        return false;
    // Read before the revert, which overwrites the refused text that the warning has to show.
    auto refused = panelTree[key].toString();
    RevertPanelValue (key);
    if (! IsUndoSuspended())
        CDesignerPrompts::Get().ShowWarning (Translate ("unique control name title"),
                                             Translate ("unique control name body").replace ("%NAME%", refused));
    return true;
}

// Commits one edited dimension and derives the other. The ratio is width divided by height, and
// results are cut to whole numbers: at 1.5 a width of 300 gives a height of 200, and a height of
// 101 gives a width of 151, from 151.5. With the lock off, or a ratio not above zero, the
// component's present size supplies the other side, so a zero ratio does not reach the division.
void CEditableControl::CommitSize (bool widthEdited)
{
    const auto& editedKey = widthEdited ? width : height;
    const auto& otherKey = widthEdited ? height : width;

    int w, h;
    bool ratioApplies = IsAspectRatioLocked() && aspectRatio > 0.0;
    if (widthEdited)
    {
        w = panelTree[width];
        h = ratioApplies ? (int) ((double) w / aspectRatio) : component->getHeight();
    }
    else
    {
        h = panelTree[height];
        w = ratioApplies ? (int) ((double) h * aspectRatio) : component->getWidth();
    }
    component->setSize (w, h);
    auto other = widthEdited ? h : w;

    if (IsUndoSuspended())
    {
        controlTree.setProperty (editedKey, panelTree[editedKey], nullptr);
        controlTree.setProperty (otherKey, other, nullptr);
    }
    else
    {
        SetPropertyUndoable (editedKey, MakeUndoTransactionName ("resize control"),
                             panelTree.getPropertyAsValue (editedKey, nullptr), true);
        auto* server = GetGlobalsServer();
        // Joins the transaction opened for the edited side, so that both sides are one step. If
        // the panel still holds another value here, the listener mirrors this one and announces
        // it, which is why only the edited key is announced below.
        controlTree.setProperty (otherKey, other, server != nullptr ? server->GetUndoManager (false) : nullptr);
        PropagatePropertyToSelection (editedKey);
    }
    NotifyPropertyListeners (editedKey);
}

bool CEditableControl::CommitOverlaySwitch (const juce::Identifier& key, const juce::Identifier& other,
                                            const juce::String& transactionKey)
{
    // The flags conflict only if both are on after the edit. Switching one off, or switching it on
    // while the other is off, is a plain commit; switching text on while the image is on goes past
    // this branch.
    if (! ((bool) panelTree[key] && (bool) panelTree[other]))
    {
        TriggerPropertyPanelRebuild();
        CommitPanelProperty (key, transactionKey, true);
        return true;
    }

    // The text and the image overlay exclude each other: switching one on
    // switches the other off in the same step.
    if (IsUndoSuspended())
    {
        controlTree.setProperty (key, panelTree[key], nullptr);
        controlTree.setProperty (other, false, nullptr);
    }
    else
    {
        SetPropertyUndoable (key, MakeUndoTransactionName (transactionKey), panelTree.getPropertyAsValue (key, nullptr), true);
        auto* server = GetGlobalsServer();
        // Shares the first flag's transaction. The panel's copy of this flag needs no write here,
        // since the listener mirrors it.
        controlTree.setProperty (other, false, server != nullptr ? server->GetUndoManager (false) : nullptr);
        PropagatePropertyToSelection (key);
    }
    TriggerPropertyPanelRebuild();
    return true;
}

// Turns one panel edit into its commit and returns whether a branch took the key. The text handed
// to CommitPanelProperty is a translation key, and the last argument says whether the selection
// gets the value too: names, notes and tooltip pass false and stay with this control.
bool CEditableControl::OnPanelPropertyChanged (const juce::Identifier& key)
{
    bool suspended = IsUndoSuspended();
    auto* server = GetGlobalsServer();
    bool handled = true;

    if (key == left || key == top)
    {
        // With undo suspended no question is put and a locked control moves. Otherwise a no
        // restores the panel, and a yes clears the lock in a transaction begun before the one for
        // the move.
        if (IsPositionLocked() && ! suspended && ! ConfirmUnlockPosition())
            RevertPanelValue (key);
        else
        {
            // The component has to be moved here: after the commit both trees are equal, so the
            // listener returns before it would move it.
            MoveComponentTo (key, panelTree[key]);
            CommitPanelProperty (key, "move control", true);
        }
    }
    else if (key == width || key == height)
    {
        if (IsSizeLocked() && ! suspended && ! ConfirmUnlockSize())
            RevertPanelValue (key);
        else
            CommitSize (key == width);
    }
    else if (key == canBeAutomated)      CommitPanelProperty (key, "control.automation", true);
    else if (key == notes)               CommitPanelProperty (key, "control.notes", false);
    else if (key == tooltip)             CommitPanelProperty (key, "control.props", false);
    else if (key == name)
    {
        // With no server to ask, the name counts as taken and the old one is put back.
        if (! RefuseTakenName (key, server != nullptr && server->IsControlNameAvailable (panelTree[key].toString(), this)))
            CommitPanelProperty (key, "control.name", false);
    }
    else if (key == displayName)
    {
        if (! RefuseTakenName (key, server != nullptr && server->IsDisplayNameAvailable (panelTree[key].toString(), this)))
            CommitPanelProperty (key, "control.displayName", false);
    }
    else if (key == variableName)        CommitPanelProperty (key, "control.variableName", false);
    else if (key == skin && HasSkins())
    {
        ApplySkin (true);
        PropagatePropertyToSelection (skin);
    }
    else if (key == lockPosition)        CommitPanelProperty (key, panelTree[key] ? "control.lockPosition" : "control.unlockPosition", true);
    else if (key == lockSize)            CommitPanelProperty (key, panelTree[key] ? "control.lockSize" : "control.unlockSize", true);
    else if (key == lockAspectRatio)     CommitPanelProperty (key, panelTree[key] ? "control.lockAspectRatio" : "control.unlockAspectRatio", true);
    else if (key == hasTextOverlay && SupportsTextOverlay())
        CommitOverlaySwitch (hasTextOverlay, hasOverlays, "control.textOverlay");
    else if (key == hasOverlays && SupportsImageOverlays())
        CommitOverlaySwitch (hasOverlays, hasTextOverlay, "control.overlay");
    else if (key == textOverlayHasCustomRect && (SupportsTextOverlay() || SupportsImageOverlays()))
    {
        TriggerPropertyPanelRebuild();
        CommitPanelProperty (key, "control.overlay", true);
    }
    else if (key == textOverlayFontHeight && SupportsTextOverlay())
    {
        TriggerPropertyPanelRebuild();
        CommitPanelProperty (key, "control.textOverlay", true);
    }
    else if ((key == textOverlayText || key == textOverlayTypeface || key == textOverlayBold
              || key == textOverlayItalics || key == textOverlayTextColor) && SupportsTextOverlay())
        CommitPanelProperty (key, "control.textOverlay", true);
    else if ((key == textOverlayHorizontalJustification || key == textOverlayVerticalJustification
              || key == textOverlayRectWidth || key == textOverlayRectHeight
              || key == preserveAspectRatioInImageOverlayRect)
             && (SupportsTextOverlay() || SupportsImageOverlays()))
        CommitPanelProperty (key, "control.overlay", true);
    else if ((key == textOverlayRectLeft || key == textOverlayRectTop) && (SupportsTextOverlay() || SupportsImageOverlays()))
    {
        if (IsValidSignedInteger (panelTree[key].toString()))
            CommitPanelProperty (key, "control.overlay", true);
        else
        {
            RevertPanelValue (key);
            if (! suspended)
                CDesignerPrompts::Get().ShowWarning (Translate ("invalidOverlayRect.title"),
                                                     Translate ("invalidOverlayRect.body"));
        }
    }
    else if (key == tooltipUnits)        CommitPanelProperty (key, "control.tooltipUnits", true);
    else if (key == isBackgroundObject && CanBeBackgroundObject())
        CommitPanelProperty (key, "control.backgroundObject", true);
    else if (key == wantsMouseNotifications) CommitPanelProperty (key, "control.mouseNotify", true);
    else if (key == isHighResolution)    CommitPanelProperty (key, "control.highRes", true);
    else
        handled = false;

    // Has to follow the commit above: the flag must already be in the control tree and its
    // transaction open, since the restacking and any fresh names are written into that same step.
    if (key == isBackgroundObject && CanBeBackgroundObject())
        ApplyBackgroundObjectState (true);
    if (IsZOrderOrBackgroundProperty (key) && server != nullptr)
        server->RequestFullCodeRegeneration (true);
    return handled;
}

// Brings the component and the panel copy up to a control tree that has already changed. A
// position or size that was removed reads as void and so counts as 0.
void CEditableControl::OnControlPropertyChanged (juce::ValueTree& tree, const juce::Identifier& key)
{
    if (key == left || key == top || key == width || key == height)
        MoveComponentTo (key, tree[key]);
    else if (key == skin)
        ApplySkin (false);
    else if (key == isBackgroundObject)
        ApplyBackgroundObjectState (false);

    if (panelTree.hasProperty (key) == tree.hasProperty (key) && panelTree[key] == tree[key])
        return;

    // Written without undo: while the undo manager replays a step it drops
    // every write made through it, and the panel copy must follow anyway.
    if (tree.hasProperty (key))
        panelTree.setProperty (key, tree[key], nullptr);
    else
        panelTree.removeProperty (key, nullptr);
    NotifyListenersWithText ("control setting");
}

void CEditableControl::NotifyPropertyListeners (const juce::Identifier& key)
{
    // Read from the control tree, not from the panel: called before the commit, this would
    // announce the old value.
    const auto v = controlTree[key];
    if (key == left)
        CallListeners ([this, &v] (Listener& l) { l.OnControlLeftChanged (this, (int) v); });
    else if (key == top)
        CallListeners ([this, &v] (Listener& l) { l.OnControlTopChanged (this, (int) v); });
    else if (key == variableName)
        CallListeners ([this, &v] (Listener& l) { l.OnControlVariableNameChanged (this, v); });
    else if (key == name)
        CallListeners ([this, &v] (Listener& l) { l.OnControlNameChanged (this, v); });
    else if (key == width)
        CallListeners ([this, &v] (Listener& l) { l.OnControlWidthChanged (this, (int) v); });
    else if (key == height)
        CallListeners ([this, &v] (Listener& l) { l.OnControlHeightChanged (this, (int) v); });
    else if (key == zOrder)
    {
        CallListeners ([this] (Listener& l) { l.OnControlZOrderChanged (this); });
        NotifyListenersWithText ("Z-Order changed");
    }
    else
        NotifyListenersWithText ("control setting");
}

bool CEditableControl::AffectsGeneratedCode (const juce::Identifier& key) const
{
    if (key == notes || key == lockPosition || key == lockSize || key == lockAspectRatio)
        return false;
    // A background object has no base lines in the source, so moving or renaming it changes
    // nothing there. Its flag must still count, because switching it adds or removes those lines.
    if (IsBackgroundObject())
        return key == isBackgroundObject;
    return true;
}

bool CEditableControl::IsZOrderOrBackgroundProperty (const juce::Identifier& key) const
{
    return key == zOrder || key == isBackgroundObject;
}

// Enters through the panel copy instead of the control tree, so the listener handles the value
// like an edit made in the panel, with the same lock questions, name checks and commit.
void CEditableControl::SetPanelCopyProperty (CEditableControl* source, const juce::Identifier& key, const juce::var& v)
{
    juce::ignoreUnused (source);
    auto* server = GetGlobalsServer();
    panelTree.setProperty (key, v, server != nullptr ? server->GetUndoManager (false) : nullptr);
}

//==============================================================================
void CEditableControl::CommitPanelProperty (const juce::Identifier& key, const juce::String& transactionKey,
                                            bool copyToSelection)
{
    WritePanelProperty (key, transactionKey, copyToSelection);
    NotifyPropertyListeners (key);
    NotifyListenersWithText ("control setting");
}

// Suspended undo means a bare write, with no undo step and nothing passed to the selection.
// Otherwise the write begins a transaction, and the selection follows if asked for.
void CEditableControl::WritePanelProperty (const juce::Identifier& key, const juce::String& transactionKey,
                                           bool copyToSelection)
{
    if (IsUndoSuspended())
    {
        controlTree.setProperty (key, panelTree[key], nullptr);
    }
    else
    {
        SetPropertyUndoable (key, MakeUndoTransactionName (transactionKey),
                             panelTree.getPropertyAsValue (key, nullptr), true);
        if (copyToSelection)
            PropagatePropertyToSelection (key);
    }
}

void CEditableControl::PropagatePropertyToSelection (const juce::Identifier& key)
{
    // The committed value is what the selection gets, so the control tree has to be written before
    // this call.
    const auto v = controlTree[key];
    CallListeners ([this, &key, &v] (Listener& l) { l.ChangePropertyForSelectedControls (this, key, v); });
}

void CEditableControl::SetPropertyUndoable (const juce::Identifier& key, const juce::String& transactionName,
                                            const juce::Value& v, bool startNewTransaction)
{
    auto* server = GetGlobalsServer();
    if (server == nullptr)
        return;

    if (startNewTransaction)
        server->BeginUndoTransaction (transactionName);

    // While an undo or redo runs the undo manager takes no new step: the
    // value that it brings back stands.
    auto* undo = server->GetUndoManager (false);
    if (undo != nullptr && undo->isPerformingUndoRedo())
        return;
    // The callers here pass a live view of a panel property, so getValue stores what the panel
    // holds at this moment. A null undo manager still writes, but records no step.
    controlTree.setProperty (key, v.getValue(), undo);
}

juce::String CEditableControl::MakeUndoTransactionName (const juce::String& transactionKey)
{
    auto* server = GetGlobalsServer();
    auto selected = server != nullptr ? server->GetNumSelectedControls() : 0;
    // The suffix picks the translation: with 3 controls selected "control.notes" is looked up as
    // "control.notes.multi", with 0 or 1 as "control.notes.1", where %NAME% is filled in.
    if (selected >= 2)
        return Translate (transactionKey + ".multi");

    // A rename is labelled with the new name from the panel, as the control tree does not have it
    // yet.
    auto shownName = transactionKey == "control.name" ? panelTree[name].toString() : GetName();
    return Translate (transactionKey + ".1").replace ("%NAME%", shownName);
}

// Acts only when the flag changes: the calls true, true, false mark the control once and send one
// message. The flag is set before ControlMarkedForCode, so code run from there already finds the
// control pending.
void CEditableControl::SetSettingChangedPending (bool pending)
{
    if (codeChangePending && ! pending)
        NotifyListenersWithText ("control setting");
    const bool marked = pending && ! codeChangePending;
    codeChangePending = pending;
    if (marked)
        GetSourceSync().ControlMarkedForCode (*this);
}

//==============================================================================
void CEditableControl::SetPositionLocked (bool locked)
{
    // The listener commits this write before the next line reads the control tree. With undo
    // suspended that commit skips the selection, so the next line is what reaches it.
    panelTree.setProperty (lockPosition, locked, nullptr);
    PropagatePropertyToSelection (lockPosition);
}

void CEditableControl::SetSizeLocked (bool locked)
{
    panelTree.setProperty (lockSize, locked, nullptr);
    PropagatePropertyToSelection (lockSize);
}

bool CEditableControl::ConfirmUnlock (const juce::Identifier& lockKey, const char* titleKey, const char* bodyKey,
                                      const char* transactionKey)
{
    if (! CDesignerPrompts::Get().AskYesNo (Translate (titleKey), Translate (bodyKey)))
        return false;

    // The listener normally commits this write at once, as it does any panel edit, so the write
    // below finds the value already there. It still matters where the listener holds back, as it
    // does during quiet writes.
    panelTree.setProperty (lockKey, false, nullptr);
    if (IsUndoSuspended())
        controlTree.setProperty (lockKey, false, nullptr);
    else
        SetPropertyUndoable (lockKey, MakeUndoTransactionName (transactionKey),
                             panelTree.getPropertyAsValue (lockKey, nullptr), true);
    return true;
}

bool CEditableControl::ConfirmUnlockPosition()
{
    return ConfirmUnlock (lockPosition, "unlock position title", "unlock position body", "control.unlockPosition");
}

bool CEditableControl::ConfirmUnlockSize()
{
    return ConfirmUnlock (lockSize, "unlock size title", "unlock size body", "control.unlockSize");
}

void CEditableControl::ApplyBackgroundObjectState (bool fromPanel)
{
    auto* server = GetGlobalsServer();
    if (server == nullptr || server->IsLoadingProject() || server->isLoadingControlSet)
        return;

    // Whichever road the flag came by (the panel, an undo or a redo), the
    // component joins the layer it names: left in the other, a background
    // object would still take clicks over the controls, or a control come
    // back to the foreground would stay behind them all.
    server->MoveControlToItsLayer (this);
    // In an undo or redo the fresh names come back through their own recorded writes, so only the
    // layer is set and nothing is written a second time.
    if (! fromPanel)
        return;

    // The restacking joins the switch's own undo step, so that one undo
    // takes the control back to its place and its layer at once.
    if (IsBackgroundObject())
    {
        server->BringControlToFront (this, server->GetUndoManager (true) != nullptr, false);
        return;
    }

    // Back in the foreground, the names must again be unique.
    if (! server->IsVariableNameAvailable (GetVariableName(), this, false)
        || ! server->IsDisplayNameAvailable (GetDisplayNameProperty(), this, false)
        || ! server->IsControlNameAvailable (GetName(), this, false))
    {
        juce::String freshVariable, freshName, freshDisplay;
        server->MakeDefaultControlNames (this, freshVariable, freshName, freshDisplay);
        // One empty result keeps all three old names, so the control is not left half renamed.
        if (freshVariable.isNotEmpty() && freshName.isNotEmpty() && freshDisplay.isNotEmpty())
        {
            auto* undoManager = server->GetUndoManager (true);
            controlTree.setProperty (variableName, freshVariable, undoManager);
            controlTree.setProperty (displayName, freshDisplay, undoManager);
            controlTree.setProperty (name, freshName, undoManager);
        }
    }
    server->SendControlToBack (this, server->GetUndoManager (true) != nullptr, false);
}
