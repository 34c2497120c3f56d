/*
 * Keeps the module's selection as two pieces of shared state, the list selectedControls and the
 * primary currentControl, and carries moves, size steps and property changes of one control over
 * to the others in that list. SelectControl is the point through which a control becomes primary:
 * it updates both, pulls in linked controls and tells the listeners. A mouse drag runs from
 * OnControlMouseDown through OnControlDragStarted, which records start positions, and
 * OnControlDragged, which applies offsets to them, to OnControlMouseUp, which ends the code-update
 * batch.
 */
#include "designer/module/CEditableModule.h"

#include "designer/controls/ControlPropertyKeys.h"
#include "editor/CCodeEditor.h"

//==============================================================================
// Selection

void CEditableModule::SelectControl (CEditableControl* control, bool additive)
{
    // In test mode the selection stays as it is and listeners are not called.
    if (bTestMode)
        return;

    // Must be read before the list changes. A plain selection of a control already in the group
    // finds a non-zero state here, so the group survives and just the primary moves; that is what
    // lets a whole group be dragged by any of its members.
    const int stateBefore = GetControlSelectionState (control);

    if (currentControl != nullptr && currentControl != control && ContainsControl (currentControl))
        RepaintControl (currentControl);

    currentControl = control;

    if (control != nullptr)
    {
        // For example, with A and B selected, selecting C without additive leaves C and its linked
        // controls, while selecting B keeps A and makes B primary.
        if (stateBefore == 0 && ! additive)
            ClearSelection (true);
        selectedControls.addIfNotAlreadyThere (control);
        SelectLinkedControls (control);
        if (auto* component = control->GetRuntimeComponent())
        {
            component->setWantsKeyboardFocus (true);
            if (component->isShowing())
                component->grabKeyboardFocus();
        }
        RepaintControl (control);
    }
    else
    {
        ClearSelection (true);
    }

    CallListeners ([control] (Listener& l) { l.SelectedControlChanged (control); });
}

void CEditableModule::SelectLinkedControls (CEditableControl* control)
{
    // Follows direct links one level deep. Linked controls join as secondary members, without
    // becoming primary and without a listener call of their own.
    for (int i = 0; i < control->GetNumLinkedControls(); ++i)
    {
        const auto id = control->GetLinkedControlUUID (i);
        if (id.isNull())
            continue;
        if (auto* linked = FindControlByUUID (id))
        {
            selectedControls.addIfNotAlreadyThere (linked);
            RepaintControl (linked);
        }
    }
}

void CEditableModule::AddControlToSelection (CEditableControl* control, bool makePrimary)
{
    if (control == nullptr)
        return;

    // Once there is a primary, an added control goes through SelectControl and takes over as
    // primary. Without one, the control joins quietly below: no primary is set and no listener is
    // called.
    if (makePrimary || currentControl != nullptr)
    {
        SelectControl (control, true);
        return;
    }

    selectedControls.addIfNotAlreadyThere (control);
    SelectLinkedControls (control);
    RepaintControl (control);
}

void CEditableModule::SetControlSelected (CEditableControl* control, bool additive)
{
    // Without additive, listeners get two calls: a null selection from DeselectAll, then the new
    // control from SelectControl.
    if (! additive)
        DeselectAll();
    if (control != nullptr)
        SelectControl (control, additive);
    RepaintAllControls();
}

void CEditableModule::DeselectAll()
{
    if (bTestMode)
        return;

    if (ContainsControl (currentControl))
        RepaintControl (currentControl);
    currentControl = nullptr;
    ClearSelection (true);
    CallListeners ([] (Listener& l) { l.SelectedControlChanged (nullptr); });
}

void CEditableModule::ClearSelection (bool repaintControls)
{
    // ContainsControl leaves out list entries that are no longer controls of the module; the list
    // is emptied whether or not anything was repainted.
    if (repaintControls)
        for (auto* control : selectedControls)
            if (ContainsControl (control))
                RepaintControl (control);
    selectedControls.clear();
}

void CEditableModule::DeselectControl (CEditableControl* control)
{
    if (control == nullptr || ! selectedControls.contains (control))
        return;

    selectedControls.removeAllInstancesOf (control);

    if (control == currentControl)
    {
        currentControl = nullptr;
        for (auto* other : selectedControls)
            if (ContainsControl (other))
            {
                // The promoted control is already selected, so the rest of the group stays.
                // Leaving the loop right after is required, because SelectControl can append
                // linked controls to the array being walked.
                SelectControl (other, true);
                break;
            }
    }

    if (ContainsControl (control))
        RepaintControl (control);

    for (int i = 0; i < control->GetNumLinkedControls(); ++i)
    {
        auto* linked = FindControlByUUID (control->GetLinkedControlUUID (i));
        if (linked != nullptr && GetControlSelectionState (linked) != 0)
        {
            DeselectControl (linked);
            break;
        }
    }
}

void CEditableModule::SelectAllControls()
{
    auto* remembered = currentControl;
    DeselectAll();

    for (auto* control : juce::Array<CEditableControl*> (controls.begin(), controls.size()))
        AddControlToSelection (control, control == remembered);

    // When nothing was primary before, the loop above adds the controls without choosing one, so
    // the first in the list is promoted here and listeners are told.
    if (currentControl == nullptr && ! selectedControls.isEmpty())
        SelectControl (selectedControls.getFirst(), true);

    RepaintAllControls();
}

// Gives 0 for a control outside the selection, 1 for the primary and 2 for another selected one.
// Membership in the list is tested first, so a primary that is missing from the list still gives
// 0.
int CEditableModule::GetControlSelectionState (const CEditableControl* control)
{
    if (control == nullptr || ! selectedControls.contains (const_cast<CEditableControl*> (control)))
        return 0;
    return control == currentControl ? 1 : 2;
}

bool CEditableModule::IsControlSelected (const CEditableControl* control)
{
    return GetControlSelectionState (control) != 0;
}

void CEditableModule::GetSelectedControls (juce::Array<CEditableControl*>& result)
{
    result = selectedControls;
}

int CEditableModule::GetNumSelectedControls()
{
    return selectedControls.size();
}

juce::Uuid CEditableModule::GetSelectedControlId()
{
    return currentControl != nullptr ? currentControl->GetUUID() : juce::Uuid::null();
}

// With A, B and C selected and A linked to B, the count for A is 1, for C. A null control counts
// the whole list, without the ContainsControl test.
int CEditableModule::CountSelectedControlsNotLinkedTo (CEditableControl* control)
{
    if (control == nullptr)
        return selectedControls.size();

    int count = 0;
    for (auto* other : selectedControls)
        if (other != control && ContainsControl (other) && ! control->IsLinkedTo (other))
            ++count;
    return count;
}

bool CEditableModule::IsControlIdDuplicated (CEditableControl* control)
{
    if (control == nullptr)
        return false;

    const auto id = control->GetUUID();
    if (id.isNull())
        return false;

    // Removed controls are searched as well, so an id held by one of them still counts as taken.
    for (auto* list : { &controls, &removedControls })
        for (auto* other : *list)
            if (other != control && other->GetUUID() == id)
                return true;
    return false;
}

void CEditableModule::RepaintAllControls()
{
    // The suppression count silences this full repaint; RepaintSelectedControls does not look at
    // it.
    if (repaintSuppressionCount > 0)
        return;
    for (auto* control : controls)
        RepaintControl (control);
}

void CEditableModule::RepaintSelectedControls()
{
    for (auto* control : selectedControls)
        if (ContainsControl (control))
            RepaintControl (control);
}

//==============================================================================
// Presses, drags, key moves and size steps of the controls

void CEditableModule::OnControlClicked (CEditableControl* control, const juce::MouseEvent& event)
{
    const bool ctrlPress = event.mods.isCtrlDown() && event.mods.isLeftButtonDown();
    // A Ctrl press takes a selected control out of a group of two or more. On the sole selected
    // control it falls through to SelectControl, so the selection is not emptied by it.
    if (ctrlPress && IsControlSelected (control) && selectedControls.size() > 1)
    {
        DeselectControl (control);
        return;
    }
    SelectControl (control, ctrlPress);
}

void CEditableModule::OnControlMouseDown (CEditableControl*)
{
    // Opens the code-update batch that EndCodeUpdateBatch closes in OnControlMouseUp, so the two
    // handlers have to stay paired.
    AdjustSourceUpdateLock (false, "OnControlMouseDown");
}

void CEditableModule::OnControlMouseUp (CEditableControl*)
{
    EndDuplicateDrag();
    EndCodeUpdateBatch ("OnControlMouseUp");
}

void CEditableModule::OnControlDragStarted (CEditableControl* dragged)
{
    // Start positions are kept for the others, not for the dragged control, which
    // MoveOtherSelectedControls skips. Origins of an earlier drag are dropped first.
    dragOrigins.clear();
    for (auto* control : selectedControls)
        if (control != dragged)
            if (auto* component = control->GetRuntimeComponent())
                dragOrigins[control] = component->getPosition();
}

void CEditableModule::OnControlDragged (CEditableControl* dragged, int dx, int dy)
{
    MoveOtherSelectedControls (dragged, dx, dy, true);
}

void CEditableModule::OnControlNudged (CEditableControl* moved, int dx, int dy)
{
    MoveOtherSelectedControls (moved, dx, dy, false);
}

void CEditableModule::MoveOtherSelectedControls (CEditableControl* moved, int dx, int dy, bool fromDragOrigin)
{
    for (auto* control : juce::Array<CEditableControl*> (selectedControls))
    {
        if (control == moved || ! ContainsControl (control) || control->IsPositionLocked())
            continue;
        auto* component = control->GetRuntimeComponent();
        if (component == nullptr)
            continue;

        // Drag offsets count from the start of the drag, key moves from the present position. With
        // an origin at x 40, drag offsets 5 and then 12 give 45 and then 52; adding the second to
        // the present position would give 57.
        auto base = component->getPosition();
        if (fromDragOrigin)
        {
            auto origin = dragOrigins.find (control);
            if (origin != dragOrigins.end())
                base = origin->second;
        }

        int x = base.x + dx, y = base.y + dy;
        control->ConstrainPosition (x, y);
        control->SetControlPosition (x, y, GetUndoManager (false));
    }
}

void CEditableModule::ConstrainSelectionMove (int& dx, int& dy)
{
    // A control later in the order may reduce the move after an earlier one
    // accepted it, so the passes go on until one changes nothing. A control
    // whose grid would lengthen the move does not: a shorter move keeps every
    // control that accepted the longer one inside the module, and each
    // control snaps itself when it is moved. Each change shortens the move,
    // so the passes end.
    auto reduce = [] (int& current, int proposed)
    {
        // Compares lengths without the sign: for a current move of 10, a proposed 4 is taken and a
        // proposed 12 is refused.
        if (proposed == current || std::abs (proposed) >= std::abs (current))
            return false;
        current = proposed;
        return true;
    };

    for (bool changed = true; changed;)
    {
        changed = false;
        for (auto* control : selectedControls)
        {
            if (dx == 0 && dy == 0)
                return;
            auto* component = control->GetRuntimeComponent();
            if (component == nullptr)
                continue;

            const auto position = component->getPosition();
            int x = position.x + dx, y = position.y + dy;
            control->ConstrainPosition (x, y);
            // reduce stands before the || so that it runs even when changed is already true; the
            // other way round, a later control's limit would be skipped in this pass. If A accepts
            // 10 and B then allows 3, the next pass asks A again with 3.
            changed = reduce (dx, x - position.x) || changed;
            changed = reduce (dy, y - position.y) || changed;
        }
    }
}

void CEditableModule::OnControlResized (CEditableControl* resized, int dw, int dh, int edge)
{
    // Walks a copy, so the selection may change while the controls take the new size.
    for (auto* control : juce::Array<CEditableControl*> (selectedControls))
        if (control != resized && ContainsControl (control))
            control->MatchSizeChange (dw, dh, edge);
}

//==============================================================================
// A property passed to the selection

void CEditableModule::ChangePropertyForSelectedControls (CEditableControl* source, const juce::Identifier& key,
                                                         const juce::var& value)
{
    const auto name = key.toString();
    // Setting the property on another control can lead back here with the same key. The name in
    // the list stops that loop, while a different property may still pass through.
    if (propertiesBeingPropagated.contains (name))
        return;
    propertiesBeingPropagated.add (name);

    static const juce::String label ("ChangePropertyForSelectedControls");
    const bool common = IsCommonProperty (key);

    AdjustSourceUpdateLock (false, label);
    auto* services = GetGlobalsServer();
    // Stays raised while the controls take the value; a return added before the matching decrement
    // would leave the count too high.
    if (services != nullptr)
        ++services->undoGroupCount;

    int taken = 0;
    for (auto* control : juce::Array<CEditableControl*> (selectedControls))
    {
        if (control == source || ! ContainsControl (control) || ! control->IsPropertyEditable (key))
            continue;
        // A property that is not common goes just to controls of the source's type, so without a
        // source no control takes it.
        if (! common && (source == nullptr || control->GetControlType() != source->GetControlType()))
            continue;
        control->SetPanelCopyProperty (source, key, value);
        ++taken;
    }

    if (services != nullptr)
        --services->undoGroupCount;

    // With no control changed there is no batch to finish, and the lock taken above is simply
    // given back.
    if (taken > 0)
        EndCodeUpdateBatch (label);
    else
        AdjustSourceUpdateLock (true, label);

    // Without this removal the property would never be passed on again.
    propertiesBeingPropagated.removeString (name);
}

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

void CEditableModule::RequestFullCodeRegeneration (bool requested)
{
    fullRegenerationRequested = requested;
}

bool CEditableModule::IsFullCodeRegenerationRequested()
{
    return fullRegenerationRequested;
}
