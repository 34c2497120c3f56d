/*
 * Adds, removes, restores and frees the controls of a panel under design, and passes calls about
 * selection, stacking and duplication on to the objects that handle them. The module keeps three
 * things in step: the controls array that owns the live controls, their trees under controlsTree,
 * and their components in the background and foreground layers. A new control goes through
 * AddNewControl and PlaceNewControl; a removed one moves to removedControls, where undo can find
 * the same object again. Undo and redo arrive as tree callbacks, and the flags bAddingControl and
 * bDeletingControls keep those callbacks from reacting to tree changes the module makes itself.
 * Drops from the controls lists take the same adding route, within a source update lock that has
 * to be closed on each way out.
 */
#include "designer/module/CEditableModule.h"
#include "editor/CCodeEditor.h"
#include "platform/SlicedRelease.h"
#include "platform/TranslationTable.h"

#include "designer/controls/CDesignerPrompts.h"
#include "designer/controls/CEditableAnimation.h"
#include "designer/controls/CEditableImage.h"
#include "designer/controls/ControlFactory.h"
#include "designer/controls/ControlPropertyKeys.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "ui/lists/CIxoListbox.h"

#include <algorithm>

namespace
{
    // A drop of either type asks for picture files first: itemDropped puts it off until the drag
    // has ended, and AddDroppedControl opens a one-file chooser for the first and a many-file
    // chooser for the second.
    constexpr int imageControlType = 23;
    constexpr int animationControlType = 24;

    // Both ends are included, so 0 and 36 pass while -1 and 37 do not. RestoreControlForTree
    // relies on 37 being refused, since it reads a tree without a type as 37.
    bool IsStoredControlType (int type) noexcept { return type >= 0 && type <= 36; }
}

//==============================================================================
CEditableControl* CEditableModule::AddNewControl (int controlType, juce::Point<int> position, bool undoable,
                                                  const juce::ValueTree& sourceTree, bool select,
                                                  bool constrain, bool newTransaction)
{
    // While this is set, valueTreeChildAdded and valueTreeChildRemoved return at once. Without it,
    // the tree that PlaceNewControl appends would be taken for one brought back by undo, and a
    // second control would be made for it.
    bAddingControl = true;
    CEditableControl* added = nullptr;

    // A control made for a stored tree takes every key from it next, and
    // PlaceNewControl makes its panel copy after that.
    auto* server = GetGlobalsServer();
    // Only a control made for a stored tree raises the count, and only for the length of its
    // construction. The same flag guards both steps, so the count cannot end up changed for a
    // fresh control.
    const bool restoring = sourceTree.isValid() && server != nullptr;
    if (restoring)
        ++server->restoringControlCount;
    auto made = MakeControlOfType (controlType);
    if (restoring)
        --server->restoringControlCount;

    // If the factory makes nothing, added stays null and is returned as such, but the steps below
    // still run, so the adding flag is cleared on this path too.
    if (made != nullptr)
        added = PlaceNewControl (std::move (made), position, undoable, sourceTree, select, constrain, newTransaction);

    // While many are added, each takes the mode alone; the adding's end
    // gives it to all at once.
    if (controlLookup == nullptr)
        SetControlsTestMode (bTestMode);
    else if (added != nullptr)
        added->SetTestMode (bTestMode);
    bAddingControl = false;
    selectionRectLayer.toFront (false);
    return added;
}

CEditableControl* CEditableModule::AddControlAt (int controlType, int x, int y, bool undoable)
{
    // The empty tree marks a fresh control: PlaceNewControl then uses the position given here
    // instead of copying stored properties. The control is selected, kept within the panel and, if
    // undoable, given its own undo step.
    return AddNewControl (controlType, { x, y }, undoable, {}, true, true, true);
}

CEditableControl* CEditableModule::AddControlAtDefaultPosition (int controlType, bool undoable)
{
    // The corner a new control takes; one grid step in while snapping, so
    // that it starts on the grid.
    int corner = 16;
    // With snapping on and a grid size of 8 the control starts at (8, 8); with snapping off, or
    // without a globals server, it starts at (16, 16).
    if (auto* server = GetGlobalsServer(); server != nullptr && server->IsSnapEnabled())
        corner = juce::roundToInt (server->GetGridSize());
    return AddControlAt (controlType, corner, corner, undoable);
}

// Takes over the new control and returns a plain pointer to it, or null if the source tree is
// refused. The unique_ptr keeps ownership until the control is released into the controls array
// near the end, so the early return destroys it. The control is fully set up before its tree
// enters controlsTree, and listeners are told last.
CEditableControl* CEditableModule::PlaceNewControl (std::unique_ptr<CEditableControl> made, juce::Point<int> position,
                                                    bool undoable, const juce::ValueTree& sourceTree, bool select,
                                                    bool constrain, bool newTransaction)
{
    auto* control = made.get();
    auto* component = control->GetRuntimeComponent();
    if (component != nullptr)
        foregroundLayer->addAndMakeVisible (component);

    // The registrations come before the tree is copied, so the failure branch below has to take
    // back each of them. A further registration added here needs its counterpart there.
    control->addActionListener (this);
    control->AddListener (this);
    AttachToModuleBase (control);

    if (sourceTree.isValid())
    {
        // A tree that is not a control tree makes no control.
        if (! control->CopyFromTree (sourceTree, nullptr))
        {
            // The control is destroyed when this branch returns, because made still owns it. The
            // module's registrations and the layer's hold on the component are therefore undone
            // first, in the reverse order of their making.
            DetachFromModuleBase (control);
            control->RemoveListener (this);
            control->removeActionListener (this);
            if (component != nullptr)
                foregroundLayer->removeChildComponent (component);
            return nullptr;
        }
        control->SyncPropertiesPanelTree();
    }
    else
    {
        // No undo manager is passed while the control is being set up. The one recorded step is
        // the appending of its finished tree, so a single undo takes the whole control away.
        control->SetControlPosition (position, nullptr);
        if (component != nullptr)
            component->setSize ((int) control->GetControlTree()[ControlKeys::width],
                                (int) control->GetControlTree()[ControlKeys::height]);
    }

    if (constrain && component != nullptr)
    {
        // The position is read from the component, so it is the one in force after either branch
        // above. ConstrainPosition changes x and y in place.
        int x = component->getX(), y = component->getY();
        control->ConstrainPosition (x, y);
        // A new control wider or higher than the panel starts at the panel's
        // edge: placed by the far clamp alone it would begin off the panel.
        x = juce::jmax (0, x);
        // A y of -60 becomes 0, while a y of 40 stays as it is.
        y = juce::jmax (0, y);
        control->SetControlPosition (x, y, nullptr);
    }

    // The component was put in the foreground layer above, whatever the control's kind. This is
    // also what lets MoveControlToItsLayer accept it, as that method ignores a component that is
    // in neither layer.
    if (control->IsBackgroundObject())
        MoveControlToItsLayer (control);
    // Sample content that is never stored comes back on every load.
    control->InitialiseNewControl();

    // Stays null for an add that is not undoable, and the tree is then appended without a record
    // in the undo history.
    juce::UndoManager* undoManager = nullptr;
    if (undoable)
    {
        // Without a new transaction the add joins the one already open, which lets a caller group
        // several adds into one undo step.
        undoManager = GetUndoManager (true);
        if (newTransaction && undoManager != nullptr)
            GetGlobalsServer()->BeginUndoTransaction (Translate ("add control"));
    }

    // The source may already be a child of the controls tree (undo put it
    // back); the control's own tree takes its place, so that one tree per
    // control reaches the project file.
    const int slot = sourceTree.isValid() && sourceTree.getParent() == controlsTree ? controlsTree.indexOf (sourceTree) : -1;
    // The swap keeps the index: a source tree at slot 2 is replaced at slot 2, and its neighbours
    // stay where they are. It is done without an undo manager because the arrival of the source
    // tree is already part of the history, and the swap must not become a step of its own.
    if (slot >= 0)
    {
        controlsTree.removeChild (slot, nullptr);
        controlsTree.addChild (control->GetControlTree(), slot, nullptr);
    }
    else
    {
        // Undoing this append removes the tree again, and valueTreeChildRemoved then takes the
        // control out of the module.
        controlsTree.appendChild (control->GetControlTree(), undoManager);
    }

    if (undoable)
        SetProjectModified (true);

    // The lookup's index is used only when the lookup is current and has that index at hand;
    // otherwise the stacking order is asked. A stale index would put a background object among the
    // foreground controls.
    const bool indexKnowsLayers = controlLookup != nullptr && controlLookup->IsCurrent()
                                  && controlLookup->KnowsFirstForeground();
    const int firstForeground = indexKnowsLayers ? controlLookup->GetFirstForegroundIndex()
                                                 : zOrder.FindFirstForegroundIndex();
    // Background objects stand before the foreground controls in the array. With two background
    // and three foreground controls, firstForeground is 2, the new one goes in at 2 and the
    // foreground moves up to 3, 4 and 5. An index below 0 means there is no foreground control, so
    // appending gives the right order as well.
    if (control->IsBackgroundObject() && firstForeground >= 0)
    {
        controls.insert (firstForeground, made.release());
        // An insertion in the middle shifts the controls after it, so the stored order and the
        // component stacking are written anew. They use the same undo manager as the append, to be
        // undone together with it.
        UpdateZOrderStuffToMatchControlsArray (undoManager);
    }
    else
    {
        controls.add (made.release());
    }
    // Entered only after placing: until here IsControlIdDuplicated can ask the lookup about a
    // control it does not yet contain.
    if (controlLookup != nullptr)
        controlLookup->Add (*control);

    if (select)
        SelectControl (control, false);

    // Listeners are told when the control is already in the array and in the tree, and selected if
    // that was asked for, so they can look it up from within the call.
    CallListeners ([control] (Listener& l) { l.ControlAdded (control, false); });
    return control;
}

std::unique_ptr<CEditableControl> CEditableModule::MakeControlOfType (int controlType)
{
    return CreateControlOfType (globals, controlType, GetGlobalsServer());
}

//==============================================================================
bool CEditableModule::RemoveControlByUUID (const juce::Uuid& id, bool undoable)
{
    // Only live controls are searched, so a second removal of the same id returns false and
    // changes nothing.
    auto* control = FindControlByUUID (id);
    if (control == nullptr)
        return false;

    // The undoable form takes the tree out itself; the other is for a tree that has already left,
    // as when undo removed it. The removeChild call can reach valueTreeChildRemoved, which runs
    // this method again with undoable false before the next line here. The control pointer
    // survives that, because TakeOutOfModule moves the control to removedControls and deletes
    // nothing.
    if (undoable)
    {
        // Without an undo manager the tree still has to go, or the control
        // would come back with the next save.
        controlsTree.removeChild (control->GetControlTree(), GetUndoManager (false));
    }

    // In test mode the selection itself is left alone, but listeners still hear that no control is
    // selected, so that they let go of the one being removed.
    if (control == selection.GetCurrentControl())
    {
        if (! bTestMode)
        {
            // The repaint has to come first, while the control is still the current one and its
            // component is still in a layer.
            RepaintControl (control);
            selection.ForgetCurrentControl();
            ClearSelection (true);
        }
        CallListeners ([] (Listener& l) { l.SelectedControlChanged (nullptr); });
    }

    const auto uuidText = control->GetUUIDString();
    CallListeners ([&uuidText] (Listener& l) { l.ControlRemoved (uuidText); });

    TakeOutOfModule (control);

    // Links are held by id, so the remaining controls must drop this id or they would refer to a
    // control that is no longer in the module.
    for (auto* other : controls)
        other->UnlinkControl (id);
    return true;
}

// Takes the control off the panel without deleting it. Ownership moves from controls to
// removedControls, where RestoreControlForTree looks for it after an undo and PurgeRemovedControls
// frees it at last.
void CEditableModule::TakeOutOfModule (CEditableControl* control)
{
    if (auto* component = control->GetRuntimeComponent())
        if (auto* parent = component->getParentComponent())
            parent->removeChildComponent (component);

    DetachFromModuleBase (control);
    const int index = controls.indexOf (control);
    // The index is -1 if the control has already been taken out, as after a nested call from the
    // tree callback; it is then not added to removedControls a second time.
    if (index >= 0)
        removedControls.add (controls.removeAndReturn (index));
}

// Searches the live controls in array order and returns null if none has the id. Controls waiting
// in removedControls are not found here.
CEditableControl* CEditableModule::FindControlByUUID (const juce::Uuid& controlId)
{
    for (auto* control : controls)
        if (control->GetUUID() == controlId)
            return control;
    return nullptr;
}

//==============================================================================
void CEditableModule::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child)
{
    // The first flag marks the module's own additions, the second a time when tree changes are to
    // have no effect on controls, tabs or resources.
    if (bAddingControl || bSuspendTreeReactions)
        return;

    // For the two extra lists only an undo or redo has an effect here. A child added to the
    // controls tree gets its control back in either case.
    const bool undoOrRedo = IsUndoOrRedoRunning();

    if (parent.hasType (ModuleKeys::extraJavaFilesType))
    {
        if (undoOrRedo)
        {
            OpenExtraFileTab (child);
            SetProjectModified (true);
        }
    }
    else if (parent.hasType (ModuleKeys::extraResourcesType))
    {
        // A resource that an undo or redo brings back was released when it
        // left the list: it enters the store again, or the panel loses it.
        if (undoOrRedo)
        {
            AddExtraResource (child, false);
            SetProjectModified (true);
        }
    }
    else if (parent == controlsTree)
    {
        RestoreControlForTree (child);
    }
}

// Gives a tree that came back its control. The removed control with the same id is preferred, so
// that the same object returns; only if there is none is a new one built from the tree.
void CEditableModule::RestoreControlForTree (juce::ValueTree& child)
{
    // A tree without a type reads as 37, one past the last stored type, and is left without a
    // control.
    const int type = child.getProperty (ControlKeys::controlType, 37);
    if (! IsStoredControlType (type))
        return;

    // Used only when a new control has to be built. Even then PlaceNewControl does not read it,
    // since with a valid source tree the properties come from the tree.
    const juce::Point<int> position (child.getProperty (ControlKeys::left, 0),
                                     child.getProperty (ControlKeys::top, 0));
    const auto uuidText = child[ControlKeys::uuid].toString();

    for (int i = 0; i < removedControls.size(); ++i)
    {
        auto* control = removedControls.getUnchecked (i);
        if (control->GetUUIDString() != uuidText)
            continue;

        // Ownership moves back to controls. The control is appended at the end, whatever its
        // former index, so its place in the stacking order still has to be restored.
        controls.add (removedControls.removeAndReturn (i));
        AttachToModuleBase (control);

        // The tree undo put back may be another object than the control's
        // own; the document has to hold the one the control edits.
        if (child != control->GetControlTree())
        {
            // The removal and addition below would otherwise be reported as a deleted and a
            // restored control. The setter puts the old flag value back when the block ends.
            const juce::ScopedValueSetter<bool> adding (bAddingControl, true);
            const int slot = controlsTree.indexOf (child);
            controlsTree.removeChild (slot, nullptr);
            controlsTree.addChild (control->GetControlTree(), slot, nullptr);
        }

        // TakeOutOfModule took the component off its layer, so it has no parent here and has to be
        // added and shown again.
        PutComponentInItsLayer (control);
        control->addActionListener (this);
        SelectControl (control, false);
        CallListeners ([control] (Listener& l) { l.ControlAdded (control, false); });
        // The order is not applied at once, because the same undo may still bring back other
        // controls or stacking properties. ReapplyZOrderAfterUndoRedo does it for all of them
        // together.
        if (IsUndoOrRedoRunning())
            bReapplyZOrder = true;
        return;
    }

    // Not undoable, as the tree is already in the document, and not constrained, so that the
    // control returns exactly where it was stored.
    AddNewControl (type, position, false, child, true, false, true);
}

void CEditableModule::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int)
{
    // bDeletingControls is set while DeleteDetachedControls empties the tree; the controls are
    // already freed by then and need no removal one by one.
    if (bAddingControl || bDeletingControls)
        return;

    const bool undoOrRedo = IsUndoOrRedoRunning();

    if (parent.hasType (ModuleKeys::extraJarFilesType))
        return;

    if (parent.hasType (ModuleKeys::extraJavaFilesType))
    {
        // A file that an undo or redo takes out of the list loses its tab,
        // as one taken out in the dialog does.
        if (undoOrRedo)
        {
            RemoveExtraFileTab (child);
            SetProjectModified (true);
        }
    }
    else if (parent.hasType (ModuleKeys::extraResourcesType))
    {
        if (undoOrRedo)
        {
            const juce::Uuid id (child[ModuleKeys::extraFileUUID].toString());
            // A null id has nothing in the store to release. The list of used ids is brought up to
            // date in either case.
            if (! id.isNull())
                if (auto* resources = GetResourceManagerShared())
                    resources->ReleaseResource (id);
            RemoveUsedResourceID (id.toString());
            SetProjectModified (true);
        }
    }
    else if (parent == controlsTree)
    {
        // The tree has already gone, hence the false: only the control has to follow. If it was
        // taken out earlier, RemoveControlByUUID does not find it and does nothing.
        const juce::Uuid id (child[ControlKeys::uuid].toString());
        if (! id.isNull())
            RemoveControlByUUID (id, false);
    }
}

bool CEditableModule::IsUndoOrRedoRunning() const
{
    auto* services = GetGlobalsServer();
    // Without a globals server this is false, and changes to the extra lists are then ignored by
    // both tree callbacks.
    return services != nullptr && (services->IsUndoing() || services->IsRedoing());
}

void CEditableModule::ReapplyZOrderAfterUndoRedo()
{
    // The flag is set when an undo or redo brings back a removed control. It is cleared before the
    // work, so a further call does nothing until another control returns.
    if (! bReapplyZOrder)
        return;

    bReapplyZOrder = false;
    ApplyZOrderFromProperties();
    RegenerateConstructorCode (true);
}

//==============================================================================
void CEditableModule::UpdateZOrderStuffToMatchControlsArray (juce::UndoManager* undoManager)
{
    static const juce::String label ("UpdateZOrderStuffToMatchControlsArray");
    // The updating mark and the source update lock enclose both writes and are given back in
    // reverse order. The two lock calls carry the same label, so a return added between them would
    // leave the lock unpaired.
    zOrder.SetUpdating (true);
    AdjustSourceUpdateLock (false, label);
    WriteZOrderProperties (undoManager);
    RestackControlComponents();
    AdjustSourceUpdateLock (true, label);
    zOrder.SetUpdating (false);
    selectionRectLayer.toFront (false);
    // Asked for only after the lock has been given back, when the properties and the stacking are
    // both complete.
    RegenerateConstructorCode (true);
}

void CEditableModule::PutComponentInItsLayer (CEditableControl* control)
{
    auto* component = control->GetRuntimeComponent();
    if (component == nullptr)
        return;

    auto& layer = control->IsBackgroundObject() ? *backgroundLayer : *foregroundLayer;
    // Adding a component to a layer takes it away from its former parent, so no separate removal
    // is needed. A component already in the right layer keeps its place in the stacking.
    if (component->getParentComponent() != &layer)
        layer.addChildComponent (component);
    // addChildComponent does not make a component visible, so this is what shows a control that
    // has just come back.
    component->setVisible (true);
}

void CEditableModule::MoveControlToItsLayer (CEditableControl* control)
{
    if (control == nullptr || backgroundLayer == nullptr)
        return;
    // Only a control of this module changes layers: its component is in one
    // of the two already.
    auto* component = control->GetRuntimeComponent();
    auto* parent = component != nullptr ? component->getParentComponent() : nullptr;
    if (parent != backgroundLayer.get() && parent != foregroundLayer.get())
        return;

    PutComponentInItsLayer (control);
    // A component joins its new layer in front of those already there, which need not be its place
    // in the stacking order.
    RestackLayers();
}

// Removes the components of a whole list in one pass over each layer. The controls must still
// exist, since their components are asked for here; both callers free them only afterwards.
void CEditableModule::TakeComponentsOffLayers (const juce::OwnedArray<CEditableControl>& list)
{
    if (list.isEmpty())
        return;
    // A sorted list rather than a hash set: a whole panel's components are
    // looked up once per layer child, and the scattered nodes of a set cost
    // more than the search.
    std::vector<juce::Component*> components;
    components.reserve ((size_t) list.size());
    for (auto* control : list)
        if (auto* component = control->GetRuntimeComponent())
            components.push_back (component);
    std::sort (components.begin(), components.end());

    for (auto* layer : { backgroundLayer.get(), foregroundLayer.get() })
    {
        if (layer == nullptr)
            continue;
        // Hidden meanwhile, the layer hears of no removal one by one: it is
        // repainted once when shown again.
        const bool wasVisible = layer->isVisible();
        layer->setVisible (false);
        // Counting down keeps the remaining indices valid: with five children, removing number 3
        // moves number 4 into its place, and that one has already been looked at.
        for (int i = layer->getNumChildComponents(); --i >= 0;)
            if (std::binary_search (components.begin(), components.end(), layer->getChildComponent (i)))
                layer->removeChildComponent (i);
        layer->setVisible (wasVisible);
    }
}

// Frees the controls kept for undo, in three steps: detach them from the module base, take their
// components off the layers, delete them. The temporary array holds plain pointers and owns
// nothing.
void CEditableModule::PurgeRemovedControls()
{
    DetachFromModuleBase (juce::Array<CEditableControl*> (removedControls.begin(), removedControls.size()));
    PurgeDetachedRemovedControls();
}

// Expects the controls to be detached already, so that a caller can do that part separately.
void CEditableModule::PurgeDetachedRemovedControls()
{
    TakeComponentsOffLayers (removedControls);
    // Deletes the objects. An undo that brings back one of their trees afterwards has a new
    // control built from it by RestoreControlForTree.
    removedControls.clear();
}

void CEditableModule::DeleteAllControls()
{
    DetachFromModuleBase (juce::Array<CEditableControl*> (controls.begin(), controls.size()));
    DeleteDetachedControls();
}

// Expects the controls to be detached already. Controls in removedControls are not touched;
// PurgeRemovedControls deals with those.
void CEditableModule::DeleteDetachedControls()
{
    TakeComponentsOffLayers (controls);

    // The controls' trees and their property panels' trees leave the module
    // with them and are freed in slices after: a big panel's trees took a
    // close a tenth of a second to free.
    std::vector<juce::ValueTree> trees;
    // Room for one panel tree per control and one tree per child: 40 controls with 40 stored trees
    // reserve 80 places.
    trees.reserve ((size_t) (controls.size() + controlsTree.getNumChildren()));
    // A ValueTree is a counted reference, so the copy kept here holds the data alive when the
    // control is deleted by the clear below. The panel trees must be collected before that, while
    // the controls can still be asked.
    for (auto* control : controls)
        trees.push_back (control->GetPanelTree());
    controls.clear();

    // Keeps valueTreeChildRemoved from looking for a control for each tree taken out below.
    const juce::ScopedValueSetter<bool> deleting (bDeletingControls, true);
    for (int i = controlsTree.getNumChildren(); --i >= 0;)
    {
        // The reference is taken before the removal, so the tree is not freed inside this loop.
        // Going from the last child to the first avoids shifting the others.
        trees.push_back (controlsTree.getChild (i));
        controlsTree.removeChild (i, nullptr);
    }
    ReleaseInSlices (std::move (trees), 1024);
}

void CEditableModule::ClearPendingSettingFlags()
{
    for (auto* control : controls)
        control->SetSettingChangedPending (false);
}

// Gives up one use of each resource the module lists. The list itself stays filled, so a second
// call would release the same ids again.
void CEditableModule::ReleaseUsedResources()
{
    if (GetGlobalsServer() == nullptr)
        return;
    if (auto* resources = ResourceManager::GetInstance())
        for (auto& id : usedResourceIds)
            resources->ReleaseResource (id);
}

//==============================================================================
// Drops from the controls list

bool CEditableModule::isInterestedInDragSource (const SourceDetails& details)
{
    // The cast gives null for a drag from any other kind of component and for a source that no
    // longer exists.
    auto* item = dynamic_cast<CIxoListBoxItem*> (details.sourceComponent.get());
    if (item == nullptr || item->owner == nullptr)
        return false;

    // The lists are told apart by component name, so renaming either list would stop its drops
    // from being accepted.
    const auto listName = item->owner->getName();
    return listName == "ControlsList" || listName == "GraphicElementsList";
}

// Ends in one of three ways: a control set is inserted, a picture control is put off until the
// drag is over, or a control is added at once. Each way closes the lock opened here, and the
// delayed one opens it again for itself.
void CEditableModule::itemDropped (const SourceDetails& details)
{
    // Also guarantees that the item and its owner, used without a test below, are not null.
    if (! isInterestedInDragSource (details))
        return;

    static const juce::String label ("itemDropped");
    auto* item = dynamic_cast<CIxoListBoxItem*> (details.sourceComponent.get());
    auto* model = item->owner->GetModel();

    AdjustSourceUpdateLock (false, label);

    CEditableControl* added = nullptr;
    const int row = item->row;
    // The row may have gone from the list since the drag began. Then nothing is added, but
    // FinishDroppedControl still runs and closes the lock.
    if (model != nullptr && row >= 0 && row < model->getNumRows())
    {
        const auto rowId = model->GetItemId (row);
        auto* services = GetGlobalsServer();
        // Control sets share the list with single controls, so the row's id is tried as a set
        // first and only then turned into a control type.
        if (services != nullptr && services->ControlSetExists (rowId))
        {
            services->InsertControlSet (model->GetItemText (row), details.localPosition);
            AdjustSourceUpdateLock (true, label);
            return;
        }

        const int controlType = GetControlTypeIndex (rowId);
        if (controlType == imageControlType || controlType == animationControlType)
        {
            // These ask for their pictures first. The drag still holds the
            // pointer while its drop is handled, so a chooser opened here
            // could take no click or key: it opens once the drag has ended.
            AdjustSourceUpdateLock (true, label);
            // The module may be deleted before the message is handled; the pointer is null then
            // and the drop is forgotten. The position is copied because details is not valid after
            // this method returns.
            juce::Component::SafePointer<CEditableModule> self (this);
            const auto position = details.localPosition;
            juce::MessageManager::callAsync ([self, controlType, position]
            {
                if (auto* module = self.getComponent())
                {
                    // The lock was closed before the message was posted, so it is opened again
                    // here for FinishDroppedControl to close.
                    module->AdjustSourceUpdateLock (false, label);
                    module->FinishDroppedControl (module->AddDroppedControl (controlType, position));
                }
            });
            return;
        }
        added = AddDroppedControl (controlType, details.localPosition);
    }

    FinishDroppedControl (added);
}

// To be called with the lock open under the label itemDropped, which it closes. A null control is
// allowed and stands for a drop that made nothing; it gets the same closing steps but no
// regeneration.
void CEditableModule::FinishDroppedControl (CEditableControl* added)
{
    static const juce::String label ("itemDropped");
    // Without an undo manager, writing the order does not add to the step that the drop has
    // recorded.
    WriteZOrderProperties (nullptr);
    ClearPendingSettingFlags();
    AdjustSourceUpdateLock (true, label);
    if (added != nullptr && ! added->IsBackgroundObject())
        RegenerateConstructorCode (true);
}

// Returns the new control, or null if the type is out of range, no picture was chosen or no
// picture was taken. The add is undoable and starts its own transaction.
CEditableControl* CEditableModule::AddDroppedControl (int controlType, juce::Point<int> position)
{
    // The image asks for one picture, the animation for its frames, before
    // either is made; a cancelled choice makes nothing.
    juce::StringArray pictures;
    if (controlType == imageControlType || controlType == animationControlType)
    {
        const auto title = Translate ("dialog.selectImage");
        const juce::File start (GetLastImagesFolder());
        const auto* patterns = "*.png;*.jpg;*.jpeg;*.gif;*.svg";
        juce::Array<juce::File> chosen;
        if (controlType == imageControlType)
            chosen.add (CDesignerPrompts::Get().ChooseFileToOpen (title, start, patterns));
        else
            chosen = CDesignerPrompts::Get().ChooseFilesToOpen (title, start, patterns);
        // Entries that are not existing files are dropped, so an empty choice leaves the list
        // empty and the method ends before a control is made.
        for (auto& file : chosen)
            if (file.existsAsFile())
                pictures.add (file.getFullPathName());
        if (pictures.isEmpty())
            return nullptr;
        // The first picture stands for all of them: its folder is where the next chooser starts.
        const auto folder = juce::File (pictures[0]).getParentDirectory();
        if (folder.isDirectory())
            if (auto* services = GetGlobalsServer())
                services->SetLastImagesFolder (folder.getFullPathName());
    }
    else if (controlType < 1 || controlType > 36)
    {
        // Types 0 and 37 both end here. A drop cannot make type 0, although IsStoredControlType
        // lets it come back from a stored tree.
        return nullptr;
    }

    auto* control = AddNewControl (controlType, position, true, {}, true, true, true);
    // The pictures join the "add control" step; a control left without a
    // picture (every file refused) leaves again within it.
    bool pictureTaken = true;
    // If no control was made, both casts give null, pictureTaken stays true and null is returned
    // at the end. The first entry exists here because the picture types have returned above when
    // the list was empty.
    if (auto* image = dynamic_cast<CEditableImage*> (control))
        pictureTaken = image->SetImageFile (pictures[0], true, false);
    else if (auto* animation = dynamic_cast<CEditableAnimation*> (control))
    {
        animation->AddDroppedImage (pictures);
        // AddDroppedImage is judged by its result: an animation without a single frame counts as
        // refused.
        pictureTaken = animation->GetFrames().getNumChildren() > 0;
    }
    if (! pictureTaken)
    {
        RemoveControlByUUID (control->GetUUID(), true);
        return nullptr;
    }
    if (control != nullptr)
        if (auto* component = control->GetRuntimeComponent())
        {
            component->setWantsKeyboardFocus (true);
            // Only a control on the screen can take the focus.
            if (component->isShowing())
                component->grabKeyboardFocus();
        }
    return control;
}

//==============================================================================
// The selection (CModuleSelection)

void CEditableModule::SelectControl (CEditableControl* control, bool additive)        { selection.SelectControl (control, additive); }
void CEditableModule::AddControlToSelection (CEditableControl* control, bool makePrimary) { selection.AddControlToSelection (control, makePrimary); }
void CEditableModule::SetControlSelected (CEditableControl* control, bool additive)   { selection.SetControlSelected (control, additive); }
void CEditableModule::DeselectAll()                                                   { selection.DeselectAll(); }
void CEditableModule::ClearSelection (bool repaintControls)                           { selection.ClearSelection (repaintControls); }
void CEditableModule::DeselectControl (CEditableControl* control)                     { selection.DeselectControl (control); }
void CEditableModule::SelectAllControls()                                             { selection.SelectAllControls(); }
int CEditableModule::GetControlSelectionState (const CEditableControl* control)       { return selection.GetControlSelectionState (control); }
bool CEditableModule::IsControlSelected (const CEditableControl* control)             { return selection.IsControlSelected (control); }
// Replaces what the caller's array held; it does not append.
void CEditableModule::GetSelectedControls (juce::Array<CEditableControl*>& result)    { result = selection.GetSelectedControls(); }
int CEditableModule::GetNumSelectedControls()                                         { return selection.GetSelectedControls().size(); }
juce::Uuid CEditableModule::GetSelectedControlId()                                    { return selection.GetSelectedControlId(); }
int CEditableModule::CountSelectedControlsNotLinkedTo (CEditableControl* control)     { return selection.CountSelectedControlsNotLinkedTo (control); }
void CEditableModule::RepaintSelectedControls()                                       { selection.RepaintSelectedControls(); }
void CEditableModule::ConstrainSelectionMove (int& dx, int& dy)                       { selection.ConstrainSelectionMove (dx, dy); }
void CEditableModule::OnControlClicked (CEditableControl* control, const juce::MouseEvent& event) { selection.OnControlClicked (control, event); }
void CEditableModule::OnControlDragStarted (CEditableControl* dragged)                { selection.OnControlDragStarted (dragged); }
void CEditableModule::OnControlResized (CEditableControl* resized, int dw, int dh, int edge) { selection.OnControlResized (resized, dw, dh, edge); }

void CEditableModule::MoveOtherSelectedControls (CEditableControl* moved, int dx, int dy, bool fromDragOrigin)
{
    selection.MoveOtherSelectedControls (moved, dx, dy, fromDragOrigin);
}

void CEditableModule::ChangePropertyForSelectedControls (CEditableControl* source, const juce::Identifier& key,
                                                         const juce::var& value)
{
    selection.ChangePropertyForSelectedControls (source, key, value);
}

void CEditableModule::OnControlDragged (CEditableControl* dragged, int dx, int dy)
{
    // The true marks the offsets as measured from the start of the drag, whereas OnControlNudged
    // passes false for a single step.
    MoveOtherSelectedControls (dragged, dx, dy, true);
}

void CEditableModule::OnControlNudged (CEditableControl* moved, int dx, int dy)
{
    MoveOtherSelectedControls (moved, dx, dy, false);
}

// Opens the source update lock for the whole press, so that a drag does not update the source at
// each movement; OnControlMouseUp ends the batch.
void CEditableModule::OnControlMouseDown (CEditableControl*)
{
    AdjustSourceUpdateLock (false, "OnControlMouseDown");
}

void CEditableModule::OnControlMouseUp (CEditableControl*)
{
    // Runs on each release, also after a plain click. The duplicate drag is ended first, so that
    // its last changes still fall within the batch.
    EndDuplicateDrag();
    EndCodeUpdateBatch ("OnControlMouseUp");
}

// Tells whether another control has this one's id. A null control or a null id never counts as
// duplicated.
bool CEditableModule::IsControlIdDuplicated (CEditableControl* control)
{
    if (control == nullptr)
        return false;

    const auto id = control->GetUUID();
    if (id.isNull())
        return false;

    // The lookup can answer only for a control it does not contain: for one it does, the id would
    // be found taken by the control itself. Those cases use the scan below.
    if (controlLookup != nullptr && controlLookup->IsCurrent() && ! controlLookup->Contains (control))
        return controlLookup->IsIdTaken (id);

    // Removed controls count as well, since undo can bring them back with their ids.
    for (auto* list : { &controls, &removedControls })
        for (auto* other : *list)
            if (other != control && other->GetUUID() == id)
                return true;
    return false;
}

void CEditableModule::CleanUpSelection (int)
{
    // Controls that have left the module are dropped first, so the count below covers only those
    // still selected.
    selection.ForgetControlsOutsideModule();
    if (selection.GetSelectedControls().size() >= 2)
        RepaintAllControls();
}

void CEditableModule::ClearPrimarySelection()
{
    if (bTestMode)
        return;
    auto* current = selection.GetCurrentControl();
    selection.ForgetCurrentControl();
    // The current control may be null or have left the module, so it is repainted only if the
    // module still holds it. It is forgotten before that, to be drawn without its selection.
    if (ContainsControl (current))
        RepaintControl (current);
    CallListeners ([] (Listener& l) { l.SelectedControlChanged (nullptr); });
}

void CEditableModule::RepaintAllControls()
{
    // Repaints are held back while the duplication object asks for it, so a caller cannot count on
    // a repaint here.
    if (duplication.AreRepaintsSuppressed())
        return;
    for (auto* control : controls)
        RepaintControl (control);
}

//==============================================================================
// The stacking order (CModuleZOrder)

bool CEditableModule::IsFrontmostControl (CEditableControl* control)          { return zOrder.IsFrontmostControl (control); }
bool CEditableModule::IsBackmostControl (CEditableControl* control)           { return zOrder.IsBackmostControl (control); }
bool CEditableModule::IsFrontmostBackgroundObject (CEditableControl* control) { return zOrder.IsFrontmostBackgroundObject (control); }
bool CEditableModule::IsBackmostForegroundControl (CEditableControl* control) { return zOrder.IsBackmostForegroundControl (control); }
int CEditableModule::GetZOrderIndex (CEditableControl* control)               { return zOrder.GetZOrderIndex (control); }
bool CEditableModule::CanBringControlForward (CEditableControl* control)      { return zOrder.CanBringControlForward (control); }

bool CEditableModule::CanBringControlToFront (CEditableControl* control)
{
    // A control that can move one step forward can also go to the front, so one test serves both.
    // CanSendControlToBack relies on the same for the other direction.
    return CanBringControlForward (control);
}

bool CEditableModule::CanSendControlBackward (CEditableControl* control)
{
    return zOrder.CanSendControlBackward (control);
}

bool CEditableModule::CanSendControlToBack (CEditableControl* control)
{
    return CanSendControlBackward (control);
}

// With no primary control selected, the four tests pass null on to the stacking order.
bool CEditableModule::CanBringSelectedControlForward()  { return CanBringControlForward (selection.GetCurrentControl()); }
bool CEditableModule::CanBringSelectedControlToFront()  { return CanBringControlToFront (selection.GetCurrentControl()); }
bool CEditableModule::CanSendSelectedControlBackward()  { return CanSendControlBackward (selection.GetCurrentControl()); }
bool CEditableModule::CanSendSelectedControlToBack()    { return CanSendControlToBack (selection.GetCurrentControl()); }

//==============================================================================
// Commands for one control: the control announces the move to all its
// listeners, the module among them.

void CEditableModule::NotifyControlToFront (CEditableControl* control)  { if (control != nullptr) control->OnControlToFront(); }
void CEditableModule::NotifyControlForward (CEditableControl* control)  { if (control != nullptr) control->OnControlForward(); }
void CEditableModule::NotifyControlToBack (CEditableControl* control)   { if (control != nullptr) control->OnControlToBack(); }
void CEditableModule::NotifyControlBackward (CEditableControl* control) { if (control != nullptr) control->OnControlBackward(); }
// Nothing happens if no control is the primary one, because the command called here ignores null.
void CEditableModule::NotifySelectedControlToFront()  { NotifyControlToFront (selection.GetCurrentControl()); }
void CEditableModule::NotifySelectedControlForward()  { NotifyControlForward (selection.GetCurrentControl()); }
void CEditableModule::NotifySelectedControlToBack()   { NotifyControlToBack (selection.GetCurrentControl()); }
void CEditableModule::NotifySelectedControlBackward() { NotifyControlBackward (selection.GetCurrentControl()); }

// The main window's Z-order commands run the primary selected control's own move.
void CEditableModule::OnControlToFront()  { NotifySelectedControlToFront(); }
void CEditableModule::OnControlForward()  { NotifySelectedControlForward(); }
void CEditableModule::OnControlToBack()   { NotifySelectedControlToBack(); }
void CEditableModule::OnControlBackward() { NotifySelectedControlBackward(); }

void CEditableModule::BringControlToFront (CEditableControl* control, bool undoable, bool newTransaction)
{
    zOrder.BringControlToFront (control, undoable, newTransaction);
}

void CEditableModule::SendControlToBack (CEditableControl* control, bool undoable, bool newTransaction)
{
    zOrder.SendControlToBack (control, undoable, newTransaction);
}

void CEditableModule::BringSelectedControlsToFrontOrBack (CEditableControl* clicked, bool toFront)
{
    zOrder.BringSelectedControlsToFrontOrBack (clicked, toFront);
}

void CEditableModule::BringSelectedControlsForwardsOrBackwards (CEditableControl* clicked, bool forwards)
{
    zOrder.BringSelectedControlsForwardsOrBackwards (clicked, forwards);
}

void CEditableModule::OnControlZOrderChanged (CEditableControl* control)        { zOrder.OnControlZOrderChanged (control); }
void CEditableModule::WriteZOrderProperties (juce::UndoManager* undoManager)    { zOrder.WriteZOrderProperties (undoManager); }
void CEditableModule::RestackControlComponents()                              { zOrder.RestackControlComponents(); }
bool CEditableModule::ApplyZOrderFromProperties()                             { return zOrder.ApplyZOrderFromProperties(); }
void CEditableModule::SortControlsByZOrder (juce::Array<CEditableControl*>& list) { CModuleZOrder::SortControlsByZOrder (list); }
void CEditableModule::RestackLayers()                                         { zOrder.RestackLayers(); }
void CEditableModule::OnZOrderMarkerChanged (bool isStart)                    { zOrder.OnZOrderMarkerChanged (isStart); }

//==============================================================================
// Many controls at once (CModuleDuplication)

void CEditableModule::ShowModuleContextMenu()                      { duplication.ShowModuleContextMenu(); }
void CEditableModule::BuildModuleContextMenu (juce::PopupMenu& menu) { duplication.BuildModuleContextMenu (menu); }
void CEditableModule::PerformModuleMenuItem (int result)           { duplication.PerformModuleMenuItem (result); }
void CEditableModule::SetAllSizesLocked (bool locked)              { duplication.SetAllSizesLocked (locked); }
void CEditableModule::SetAllPositionsLocked (bool locked)          { duplication.SetAllPositionsLocked (locked); }

CEditableControl* CEditableModule::DuplicateControl (CEditableControl* control, int x, int y, bool makeDragTarget)
{
    return duplication.DuplicateControl (control, x, y, makeDragTarget);
}

CEditableControl* CEditableModule::DuplicateControls (CEditableControl* primary, int dx, int dy,
                                                      const juce::Array<CEditableControl*>& sources, bool makeDragTarget)
{
    return duplication.DuplicateControls (primary, dx, dy, sources, makeDragTarget);
}

CEditableControl* CEditableModule::DuplicateSelection (CEditableControl* primary, bool makeDragTarget)
{
    return duplication.DuplicateSelection (primary, makeDragTarget);
}

CEditableControl* CEditableModule::DuplicateSelectionAt (CEditableControl* primary, int dx, int dy, bool makeDragTarget)
{
    return duplication.DuplicateSelectionAt (primary, dx, dy, makeDragTarget);
}

// The drag of a fresh duplicate runs from here through OnRedirectedMouseEvent to EndDuplicateDrag,
// which the module calls on mouse release.
void CEditableModule::OnDuplicateDragStarted (CEditableControl* control) { duplication.OnDuplicateDragStarted (control); }

void CEditableModule::OnRedirectedMouseEvent (CEditableControl* from, const juce::MouseEvent& e, int kind)
{
    duplication.OnRedirectedMouseEvent (from, e, kind);
}

void CEditableModule::EndDuplicateDrag()                                 { duplication.EndDuplicateDrag(); }
void CEditableModule::LinkSelectedControls (bool undoable)               { duplication.LinkSelectedControls (undoable); }
void CEditableModule::LinkControls (juce::Array<CEditableControl*> group, bool undoable) { duplication.LinkControls (group, undoable); }
void CEditableModule::UnlinkAllControls()                                { duplication.UnlinkAllControls(); }
void CEditableModule::ShowSaveControlSetDialog (CEditableControl* control) { duplication.ShowSaveControlSetDialog (control); }
void CEditableModule::CreateControlSetFromSelection (const juce::String& name) { duplication.CreateControlSetFromSelection (name); }

//==============================================================================
// Code-update batches

int CEditableModule::CountControlsWithPendingCode()
{
    int count = 0;
    for (auto* control : controls)
        if (control->IsCodeChangePending())
            ++count;
    return count;
}

// The last call decides: false withdraws an earlier request. Nothing is regenerated here, the wish
// is only kept for whoever asks IsFullCodeRegenerationRequested.
void CEditableModule::RequestFullCodeRegeneration (bool requested)
{
    fullRegenerationRequested = requested;
}

bool CEditableModule::IsFullCodeRegenerationRequested()
{
    return fullRegenerationRequested;
}
