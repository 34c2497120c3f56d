/*
 * Keeps a pointer to the primary control beside an ordered array of selected controls, and carries
 * moves, size steps and property edits from one control to the others in that array. A change of
 * primary goes through SelectControl, which sets the pointer, extends the array by the control's
 * direct links and then calls the listeners. Pointer and array are separate state: emptying the
 * array leaves the pointer, so code that drops both resets it as well. Moves measured from the
 * drag origin rely on OnControlDragStarted having stored the positions first. A stored pointer
 * does not prove that its control is still in the module, hence the ContainsControl tests.
 */
#include "designer/module/CModuleSelection.h"

#include "designer/controls/ControlPropertyKeys.h"
#include "designer/module/CEditableModule.h"

//==============================================================================
void CModuleSelection::SelectControl (CEditableControl* control, bool additive)
{
    if (module.IsTestMode())
        return;

    // Read before the primary changes, because the answer decides below whether the old selection
    // survives.
    const int stateBefore = GetControlSelectionState (control);

    // The old primary goes from state 1 to 2 or 0, so it needs a repaint even when it stays
    // selected.
    if (currentControl != nullptr && currentControl != control && module.ContainsControl (currentControl))
        module.RepaintControl (currentControl);

    currentControl = control;

    if (control != nullptr)
    {
        // With A and B selected, a plain selection of C finds state 0 and leaves C and its links;
        // a plain selection of B finds state 2, keeps both and makes B primary. That lets a press
        // on one member start a drag of the group.
        if (stateBefore == 0 && ! additive)
            ClearSelection (true);
        selectedControls.addIfNotAlreadyThere (control);
        SelectLinkedControls (control);
        if (auto* component = control->GetRuntimeComponent())
        {
            // The component must accept the focus before it grabs it, and JUCE expects a component
            // that grabs the focus to be showing.
            component->setWantsKeyboardFocus (true);
            if (component->isShowing())
                component->grabKeyboardFocus();
        }
        module.RepaintControl (control);
    }
    else
    {
        ClearSelection (true);
    }

    // Called last, so a listener that asks for the selection finds it complete. The call also
    // comes when the same control is selected again.
    module.CallListeners ([control] (CEditableModule::Listener& l) { l.SelectedControlChanged (control); });
}

// Follows one level of links: partners of a partner are not added here. The primary stays as it is
// and no listener is called.
void CModuleSelection::SelectLinkedControls (CEditableControl* control)
{
    for (int i = 0; i < control->GetNumLinkedControls(); ++i)
    {
        // A link slot may hold a null id, or an id with no control in the module; both are passed
        // over.
        const auto id = control->GetLinkedControlUUID (i);
        if (id.isNull())
            continue;
        if (auto* linked = module.FindControlByUUID (id))
        {
            selectedControls.addIfNotAlreadyThere (linked);
            module.RepaintControl (linked);
        }
    }
}

void CModuleSelection::AddControlToSelection (CEditableControl* control, bool makePrimary)
{
    // The controls are being tried: the selection stays as it was.
    if (control == nullptr || module.IsTestMode())
        return;

    if (makePrimary || currentControl != nullptr)
    {
        SelectControl (control, true);
        return;
    }

    // Reached while there is no primary: the control and its links join without focus, listener
    // call or new primary.
    selectedControls.addIfNotAlreadyThere (control);
    SelectLinkedControls (control);
    module.RepaintControl (control);
}

void CModuleSelection::SetControlSelected (CEditableControl* control, bool additive)
{
    // A replacement tells the listeners twice, first of null and then of the new control. A null
    // control without additive just empties the selection.
    if (! additive)
        DeselectAll();
    if (control != nullptr)
        SelectControl (control, additive);
    module.RepaintAllControls();
}

void CModuleSelection::DeselectAll()
{
    if (module.IsTestMode())
        return;

    // The primary may be missing from the array, for instance after ClearSelection, so it is
    // repainted separately from the loop over the array.
    if (module.ContainsControl (currentControl))
        module.RepaintControl (currentControl);
    currentControl = nullptr;
    ClearSelection (true);
    module.CallListeners ([] (CEditableModule::Listener& l) { l.SelectedControlChanged (nullptr); });
}

void CModuleSelection::ClearSelection (bool repaintControls)
{
    if (repaintControls)
        for (auto* control : selectedControls)
            if (module.ContainsControl (control))
                module.RepaintControl (control);
    selectedControls.clear();
}

void CModuleSelection::DeselectControl (CEditableControl* control)
{
    if (control == nullptr || ! selectedControls.contains (control))
        return;

    // The control leaves with its whole linked group: every selected control
    // linked to it, or to another one leaving, in either direction. The new
    // primary control is chosen only once the group is out, among the
    // controls outside it; chosen earlier, a group member made primary
    // brought its partners back, and taking those out again chose the first
    // one anew, without end. A control outside the group is linked to none
    // of its members, so selecting it as primary brings none of them back.
    juce::Array<CEditableControl*> leaving { control };
    // The array grows while it is walked, so the size is read anew on each pass. With A linked to
    // B and B to C, taking out A adds B on the first pass and C on the second.
    for (int i = 0; i < leaving.size(); ++i)
        for (auto* other : selectedControls)
            if (! leaving.contains (other) && (leaving.getUnchecked (i)->IsLinkedTo (other) || other->IsLinkedTo (leaving.getUnchecked (i))))
                leaving.add (other);

    for (auto* member : leaving)
    {
        selectedControls.removeAllInstancesOf (member);
        if (module.ContainsControl (member))
            module.RepaintControl (member);
    }

    // When the primary stays, the listeners are not called, although the array has shrunk.
    if (! leaving.contains (currentControl))
        return;

    currentControl = nullptr;
    for (auto* other : selectedControls)
        if (module.ContainsControl (other))
        {
            // SelectControl may append linked controls to the array being walked, so the loop has
            // to end right after it.
            SelectControl (other, true);
            return;
        }
    // No control is left to take over: the property panel shows the module.
    module.CallListeners ([] (CEditableModule::Listener& l) { l.SelectedControlChanged (nullptr); });
}

void CModuleSelection::SelectAllControls()
{
    if (module.IsTestMode())
        return;

    auto* remembered = currentControl;
    DeselectAll();

    for (auto* control : juce::Array<CEditableControl*> (module.GetControls().begin(), module.GetControls().size()))
        AddControlToSelection (control, control == remembered);

    // Applies when no control became primary in the loop. The first one is already selected, so
    // making it primary keeps the rest.
    if (currentControl == nullptr && ! selectedControls.isEmpty())
        SelectControl (selectedControls.getFirst(), true);

    module.RepaintAllControls();
}

int CModuleSelection::GetControlSelectionState (const CEditableControl* control) const
{
    // Membership is tested first, so a primary that is not in the array counts as not selected.
    // The cast is needed because the array holds non-const pointers; the control is not changed.
    if (control == nullptr || ! selectedControls.contains (const_cast<CEditableControl*> (control)))
        return 0;
    return control == currentControl ? 1 : 2;
}

bool CModuleSelection::IsControlSelected (const CEditableControl* control) const
{
    return GetControlSelectionState (control) != 0;
}

juce::Uuid CModuleSelection::GetSelectedControlId() const
{
    return currentControl != nullptr ? currentControl->GetUUID() : juce::Uuid::null();
}

int CModuleSelection::CountSelectedControlsNotLinkedTo (CEditableControl* control) const
{
    if (control == nullptr)
        return selectedControls.size();

    // With A, B and C selected and A linked to B, the count for A is 1, for C alone.
    int count = 0;
    for (auto* other : selectedControls)
        if (other != control && module.ContainsControl (other) && ! control->IsLinkedTo (other))
            ++count;
    return count;
}

void CModuleSelection::RepaintSelectedControls()
{
    for (auto* control : selectedControls)
        if (module.ContainsControl (control))
            module.RepaintControl (control);
}


//==============================================================================
// Presses, drags, key moves and size steps of the controls

void CModuleSelection::OnControlClicked (CEditableControl* control, const juce::MouseEvent& event)
{
    const bool ctrlPress = event.mods.isCtrlDown() && event.mods.isLeftButtonDown();
    // Ctrl with the left button takes a selected control out, unless it is the sole one: that
    // falls through to SelectControl and stays selected.
    if (ctrlPress && IsControlSelected (control) && selectedControls.size() > 1)
    {
        DeselectControl (control);
        return;
    }
    SelectControl (control, ctrlPress);
}

void CModuleSelection::OnControlDragStarted (CEditableControl* dragged)
{
    // Origins of an earlier drag must go, or a control selected then could later be moved from an
    // outdated position.
    dragOrigins.clear();
    for (auto* control : selectedControls)
        if (control != dragged)
            if (auto* component = control->GetRuntimeComponent())
                dragOrigins[control] = component->getPosition();
}

void CModuleSelection::MoveOtherSelectedControls (CEditableControl* moved, int dx, int dy, bool fromDragOrigin)
{
    // The walk uses a copy, so a selection change set off by moving a control cannot disturb it.
    for (auto* control : juce::Array<CEditableControl*> (selectedControls))
    {
        if (control == moved || ! module.ContainsControl (control) || control->IsPositionLocked())
            continue;
        auto* component = control->GetRuntimeComponent();
        if (component == nullptr)
            continue;

        auto base = component->getPosition();
        // From the drag origin, dx and dy are the whole distance since the start. With an origin
        // at x 40, totals of 10 and then 25 give 50 and 65; added to the current position they
        // would give 75. A control without a stored origin uses its current position.
        if (fromDragOrigin)
        {
            auto origin = dragOrigins.find (control);
            if (origin != dragOrigins.end())
                base = origin->second;
        }

        int x = base.x + dx, y = base.y + dy;
        control->ConstrainPosition (x, y);
        control->SetControlPosition (x, y, module.GetUndoManager (false));
    }
}

void CModuleSelection::ConstrainSelectionMove (int& dx, int& dy) const
{
    // A control later in the order may reduce the move after an earlier one
    // accepted it, so the passes go on until one changes nothing. A control
    // whose grid would lengthen the move does not: a shorter move keeps every
    // control that accepted the longer one inside the module, and each
    // control snaps itself when it is moved. Each change shortens the move,
    // so the passes end.
    auto reduce = [] (int& current, int proposed)
    {
        // For a current move of 10, a proposal of 4 is taken, while 10 or 16 is refused.
        if (proposed == current || std::abs (proposed) >= std::abs (current))
            return false;
        current = proposed;
        return true;
    };

    // With a move of 10 that A accepts and B cuts to 4, a second pass offers 4 to A as well; if
    // nothing changes, the loop ends.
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
            // The call stands left of the || so that it runs even when changed is already true;
            // the other way round, short-circuiting would skip the reduction.
            changed = reduce (dx, x - position.x) || changed;
            changed = reduce (dy, y - position.y) || changed;
        }
    }
}

void CModuleSelection::OnControlResized (CEditableControl* resized, int dw, int dh, int edge)
{
    for (auto* control : juce::Array<CEditableControl*> (selectedControls))
        if (control != resized && module.ContainsControl (control))
            control->MatchSizeChange (dw, dh, edge);
}

//==============================================================================
// A property passed to the selection

void CModuleSelection::ChangePropertyForSelectedControls (CEditableControl* source, const juce::Identifier& key,
                                                         const juce::var& value)
{
    const auto name = key.toString();
    // Setting the property on another control may lead back here with the same key; that inner
    // call ends at once. A different key still passes.
    if (propertiesBeingPropagated.contains (name))
        return;
    propertiesBeingPropagated.add (name);

    static const juce::String label ("ChangePropertyForSelectedControls");
    const bool common = IsCommonProperty (key);

    // Needs exactly one closing call with the same label, made after the loop by one of two
    // branches. A return in between would leave it open.
    module.AdjustSourceUpdateLock (false, label);
    auto* services = module.GetGlobalsServer();
    // Raised around the whole loop and lowered by the same amount after it, so the count must not
    // be skipped on either side.
    if (services != nullptr)
        ++services->undoGroupCount;

    int taken = 0;
    for (auto* control : juce::Array<CEditableControl*> (selectedControls))
    {
        if (control == source || ! module.ContainsControl (control) || ! control->IsPropertyEditable (key))
            continue;
        // Without a source there is no type to compare, so a key that is not common reaches no
        // control.
        if (! common && (source == nullptr || control->GetControlType() != source->GetControlType()))
            continue;
        control->SetPanelCopyProperty (source, key, value);
        ++taken;
    }

    if (services != nullptr)
        --services->undoGroupCount;

    if (taken > 0)
        module.EndCodeUpdateBatch (label);
    else
        module.AdjustSourceUpdateLock (true, label);

    // Until the name is removed, later edits of this key would be ignored.
    propertiesBeingPropagated.removeString (name);
}

//==============================================================================
void CModuleSelection::ForgetControlsOutsideModule()
{
    // Runs backwards, so a removal shifts only entries already checked. The primary pointer is
    // left alone.
    for (int i = selectedControls.size(); --i >= 0;)
        if (! module.ContainsControl (selectedControls[i]))
            selectedControls.remove (i);
}

void CModuleSelection::ForgetAll() noexcept
{
    currentControl = nullptr;
    selectedControls.clear();
}
