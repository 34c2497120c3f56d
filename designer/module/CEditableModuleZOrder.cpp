/*
 * Keeps a module's controls in stacking order and carries out the commands that change it. The
 * controls array holds that order: index 0 is the back, the last index the front, and the move
 * commands treat background objects as a group below the foreground ones. A command reorders the
 * array first, then copies the indexes into the zOrder properties and restacks components or
 * layers. A changed zOrder property travels the other way, through OnControlZOrderChanged, and
 * bUpdatingZOrder keeps the bulk property writes from coming back as new moves. Group commands run
 * between BeginZOrderEdit and EndZOrderEdit.
 */
#include "designer/module/CEditableModule.h"

#include "designer/controls/ControlPropertyKeys.h"

#include <algorithm>

//==============================================================================
// Queries

bool CEditableModule::IsFrontmostControl (CEditableControl* control)
{
    return control != nullptr && ! controls.isEmpty() && controls.getLast() == control;
}

bool CEditableModule::IsBackmostControl (CEditableControl* control)
{
    return control != nullptr && ! controls.isEmpty() && controls.getFirst() == control;
}

// True for the background object at the upper edge of its group: it is last in the array or the
// next control up is a foreground one. With [bg1, bg2, fg1] that is bg2.
bool CEditableModule::IsFrontmostBackgroundObject (CEditableControl* control)
{
    const int index = controls.indexOf (control);
    if (control == nullptr || index < 0 || ! control->IsBackgroundObject())
        return false;
    return index == controls.size() - 1 || ! controls.getUnchecked (index + 1)->IsBackgroundObject();
}

bool CEditableModule::IsBackmostForegroundControl (CEditableControl* control)
{
    // The contains test matters when there is no foreground control: a control outside the array
    // would then compare -1 with -1 and pass.
    return control != nullptr && ! control->IsBackgroundObject()
        && FindFirstForegroundIndex() == controls.indexOf (control) && controls.contains (control);
}

int CEditableModule::GetZOrderIndex (CEditableControl* control)
{
    return control != nullptr ? controls.indexOf (control) : -1;
}

// The top background object counts as blocked even with foreground controls above it, since one
// more step would carry it across the group boundary.
bool CEditableModule::CanBringControlForward (CEditableControl* control)
{
    return control != nullptr && ! IsFrontmostControl (control) && ! IsFrontmostBackgroundObject (control);
}

bool CEditableModule::CanBringControlToFront (CEditableControl* control)
{
    // A control that can go one step forward can also go to the front of its group, so one test
    // serves both commands.
    return CanBringControlForward (control);
}

bool CEditableModule::CanSendControlBackward (CEditableControl* control)
{
    return control != nullptr && ! IsBackmostControl (control) && ! IsBackmostForegroundControl (control);
}

bool CEditableModule::CanSendControlToBack (CEditableControl* control)
{
    return CanSendControlBackward (control);
}

bool CEditableModule::CanBringSelectedControlForward()  { return CanBringControlForward (currentControl); }
bool CEditableModule::CanBringSelectedControlToFront()  { return CanBringControlToFront (currentControl); }
bool CEditableModule::CanSendSelectedControlBackward()  { return CanSendControlBackward (currentControl); }
bool CEditableModule::CanSendSelectedControlToBack()    { return CanSendControlToBack (currentControl); }

//==============================================================================
// Commands for one control: the control announces the move to all its
// listeners, the module among them.

void CEditableModule::NotifyControlToFront (CEditableControl* control)  { if (control != nullptr) control->OnControlToFront(); }
void CEditableModule::NotifyControlForward (CEditableControl* control)  { if (control != nullptr) control->OnControlForward(); }
void CEditableModule::NotifyControlToBack (CEditableControl* control)   { if (control != nullptr) control->OnControlToBack(); }
void CEditableModule::NotifyControlBackward (CEditableControl* control) { if (control != nullptr) control->OnControlBackward(); }
void CEditableModule::NotifySelectedControlToFront()  { NotifyControlToFront (currentControl); }
void CEditableModule::NotifySelectedControlForward()  { NotifyControlForward (currentControl); }
void CEditableModule::NotifySelectedControlToBack()   { NotifyControlToBack (currentControl); }
void CEditableModule::NotifySelectedControlBackward() { NotifyControlBackward (currentControl); }

// The main window's Z-order commands run the primary selected control's own move.
void CEditableModule::OnControlToFront()  { NotifySelectedControlToFront(); }
void CEditableModule::OnControlForward()  { NotifySelectedControlForward(); }
void CEditableModule::OnControlToBack()   { NotifySelectedControlToBack(); }
void CEditableModule::OnControlBackward() { NotifySelectedControlBackward(); }

//==============================================================================
// Moves of one control

void CEditableModule::BringControlToFront (CEditableControl* control, bool undoable, bool newTransaction)
{
    const int index = controls.indexOf (control);
    if (control == nullptr || index < 0)
        return;

    // Passing false takes the control out of the array without deleting it. The foreground index
    // is looked up after this, so it fits the shortened array.
    controls.removeObject (control, false);
    const int firstForeground = FindFirstForegroundIndex();
    // A background object goes just below the first foreground control. Bringing bg1 forward in
    // [bg1, bg2, fg1] leaves [bg2, fg1] with index 1, giving [bg2, bg1, fg1].
    if (control->IsBackgroundObject() && firstForeground >= 0)
        controls.insert (firstForeground, control);
    else
        controls.add (control);
    if (auto* component = control->GetRuntimeComponent())
        component->toFront (false);

    FinishSingleMove (control, undoable, newTransaction, "control.toFront", "BringToFront");
}

void CEditableModule::SendControlToBack (CEditableControl* control, bool undoable, bool newTransaction)
{
    const int index = controls.indexOf (control);
    if (control == nullptr || index < 0)
        return;

    controls.removeObject (control, false);
    auto* component = control->GetRuntimeComponent();
    const int firstForeground = FindFirstForegroundIndex();

    // A foreground control stops above the background group: sending fg2 back in [bg1, fg1, fg2]
    // inserts it at index 1. If only background objects remain, it goes at the end instead.
    // Background objects, and a control that was alone, go to index 0.
    if (! control->IsBackgroundObject() && ! controls.isEmpty())
    {
        if (firstForeground >= 0)
        {
            auto* inFront = controls.getUnchecked (firstForeground);
            controls.insert (firstForeground, control);
            if (component != nullptr && inFront->GetRuntimeComponent() != nullptr)
                component->toBehind (inFront->GetRuntimeComponent());
        }
        else
        {
            controls.add (control);
            if (component != nullptr)
                component->toFront (false);
        }
    }
    else
    {
        controls.insert (0, control);
        if (component != nullptr)
            component->toBack();
    }

    FinishSingleMove (control, undoable, newTransaction, "control.toBack", "SendToBack");
}

// Second half of a single move; the array must already hold the new order, because every value
// written here is read from it.
void CEditableModule::FinishSingleMove (CEditableControl* control, bool undoable, bool newTransaction,
                                        const char* transactionKey, const char* label)
{
    // Records the moved control's new index under a named transaction. If this write reaches
    // OnControlZOrderChanged, the control is already at the target index, so reinserting it
    // changes nothing.
    if (undoable)
        control->SetPropertyUndoable (ControlKeys::zOrder, control->MakeUndoTransactionName (transactionKey),
                                      juce::Value (juce::var (controls.indexOf (control))), newTransaction);

    // The neighbours' indexes shifted too. The flag makes OnControlZOrderChanged ignore these
    // writes, which would otherwise reorder the array while it is being walked.
    bUpdatingZOrder = true;
    AdjustSourceUpdateLock (false, label);
    WriteZOrderProperties (undoable ? GetUndoManager (false) : nullptr);
    AdjustSourceUpdateLock (true, label);
    bUpdatingZOrder = false;

    RestackLayers();
    RegenerateConstructorCode (true);
}

//==============================================================================
// Group commands

void CEditableModule::BeginZOrderEdit()
{
    // Each marker is emptied without undo first, so that its write is always
    // a change that undo and redo pass.
    auto* services = GetGlobalsServer();
    if (services == nullptr)
    {
        moduleTree.removeProperty (ModuleKeys::zOrderStart, nullptr);
        moduleTree.setProperty (ModuleKeys::zOrderStart, ModuleKeys::zOrderUndoStart, nullptr);
        return;
    }
    // While undo is suspended, neither a transaction nor a start marker is made.
    if (services->undoSuspendCount > 0)
        return;

    moduleTree.removeProperty (ModuleKeys::zOrderStart, nullptr);
    // The transaction opens before the marker is written, which makes the marker its first
    // recorded change. The single moves that follow pass newTransaction as false in order to join
    // it.
    services->BeginUndoTransaction (juce::translate ("edit.z-order"));
    moduleTree.setProperty (ModuleKeys::zOrderStart, ModuleKeys::zOrderUndoStart, GetUndoManager (true));
    SetProjectModified (true);
}

void CEditableModule::EndZOrderEdit (const juce::String& label)
{
    // Counted before the batch ends, so the number describes the state inside the batch. With two
    // or more pending, this method does not regenerate the code itself.
    const int pending = CountControlsWithPendingCode();
    EndCodeUpdateBatch (label);
    if (pending <= 1)
        RegenerateConstructorCode (true);

    // The finish marker is written after the moves, the counterpart of the start marker;
    // OnZOrderMarkerChanged relies on this order.
    moduleTree.removeProperty (ModuleKeys::zOrderFinish, nullptr);
    moduleTree.setProperty (ModuleKeys::zOrderFinish, ModuleKeys::zOrderUndoEnd, GetUndoManager (true));
    RestackLayers();
}

void CEditableModule::BringSelectedControlsToFrontOrBack (CEditableControl* clicked, bool toFront)
{
    static const juce::String label ("BringSelectedControlsToFrontOrBack");
    BeginZOrderEdit();
    AdjustSourceUpdateLock (false, label);

    // Iterates over a copy, so a change to the selection during a move cannot disturb the loop.
    for (auto* control : juce::Array<CEditableControl*> (selectedControls))
    {
        if (! ContainsControl (control))
            continue;
        if (toFront)
            BringControlToFront (control, true, false);
        else
            SendControlToBack (control, true, false);
    }
    // The clicked control moves last and so ends up outermost in its group. With A and B selected
    // and A clicked, to front gives B, then A on top.
    if (ContainsControl (clicked))
    {
        if (toFront)
            BringControlToFront (clicked, true, false);
        else
            SendControlToBack (clicked, true, false);
    }

    EndZOrderEdit (label);
}

void CEditableModule::BringSelectedControlsForwardsOrBackwards (CEditableControl* clicked, bool forwards)
{
    juce::ignoreUnused (clicked);
    static const juce::String label ("BringSelectedControlsForwardsOrBackwards");
    BeginZOrderEdit();
    AdjustSourceUpdateLock (false, label);

    StepSelectedControls (forwards);

    // The steps changed the array alone; properties and components are now brought in line with it
    // in one pass.
    bUpdatingZOrder = true;
    WriteZOrderProperties (GetUndoManager (false));
    RestackControlComponents();
    bUpdatingZOrder = false;

    EndZOrderEdit (label);
}

// Moves each selected control one place, starting from the end they move towards. blocked is the
// index of the selected control handled last, so a selected neighbour stuck at the edge is not
// overtaken. Forwards with A and B selected, [A, B, C, D] becomes [A, C, B, D], then [C, A, B, D];
// with C and D selected nothing moves.
void CEditableModule::StepSelectedControls (bool forwards)
{
    auto isSelected = [this] (int j) { return selectedControls.contains (controls.getUnchecked (j)); };
    int blocked = -1;

    if (forwards)
    {
        for (int j = controls.size() - 1; j >= 0; --j)
        {
            if (! isSelected (j))
                continue;
            auto* control = controls.getUnchecked (j);
            if (j + 1 >= controls.size() || j + 1 == blocked
                || IsFrontmostControl (control) || IsFrontmostBackgroundObject (control))
            {
                blocked = j;
                continue;
            }
            controls.swap (j, j + 1);
            blocked = j + 1;
            ++j; // look at index j again: it now holds the control that was in front
        }
    }
    else
    {
        for (int j = 0; j < controls.size(); ++j)
        {
            if (! isSelected (j))
                continue;
            auto* control = controls.getUnchecked (j);
            if (j == 0 || j - 1 == blocked
                || IsBackmostControl (control) || IsBackmostForegroundControl (control))
            {
                blocked = j;
                continue;
            }
            controls.swap (j - 1, j);
            blocked = j - 1;
            // Cancels the loop's increment, so index j is looked at again with the unselected
            // control that was swapped into it.
            --j;
        }
    }
}

// Applies a zOrder property that was changed from outside, such as by undo, to the array. A
// missing or negative value is ignored.
void CEditableModule::OnControlZOrderChanged (CEditableControl* control)
{
    if (bUpdatingZOrder)
        return;

    if (control != nullptr)
    {
        const int target = control->GetControlTree().getProperty (ControlKeys::zOrder, -1);
        if (target < 0)
            return;
        if (! controls.contains (control))
            return;

        bUpdatingZOrder = true;
        controls.removeObject (control, false);
        // The size is taken after the removal: among four controls, target 3 meets a size of 3 and
        // appends, as does any larger value.
        if (target >= controls.size())
            controls.add (control);
        else
            controls.insert (target, control);
        bUpdatingZOrder = false;
    }

    UpdateZOrderStuffToMatchControlsArray (nullptr);
}

//==============================================================================
// The order and the controls' "Z-Order" properties

void CEditableModule::WriteZOrderProperties (juce::UndoManager* undoManager)
{
    // During loading, a write would replace the stored zOrder values with the current array
    // positions.
    if (bLoadingProject)
        return;

    for (int i = 0; i < controls.size(); ++i)
    {
        auto& tree = controls.getUnchecked (i)->GetControlTree();
        // Writing just the values that differ keeps the undo record small: moving index 1 to 3
        // among five controls rewrites 1 to 3 and leaves 0 and 4 alone. A missing property reads
        // as -1, which matches no index.
        if ((int) tree.getProperty (ControlKeys::zOrder, -1) != i || ! tree.hasProperty (ControlKeys::zOrder))
            tree.setProperty (ControlKeys::zOrder, i, undoManager);
    }
}

// Raises the components from back to front, so the last control ends on top and sibling components
// match the array.
void CEditableModule::RestackControlComponents()
{
    for (auto* control : controls)
        if (auto* component = control->GetRuntimeComponent())
            component->toFront (false);
}

// Sorts the array by the stored values, the reverse of WriteZOrderProperties. Values 2, 0, 1
// become 0, 2, 1 and then 0, 1, 2. Each swap lowers the value at j, so looking at j again comes to
// an end.
void CEditableModule::ApplyZOrderFromProperties()
{
    bUpdatingZOrder = true;

    auto zOrderOf = [this] (int index) { return (int) controls.getUnchecked (index)->GetControlTree().getProperty (ControlKeys::zOrder, -1); };
    for (int j = 0; j < controls.size(); ++j)
    {
        for (int k = j + 1; k < controls.size(); ++k)
        {
            if (zOrderOf (k) < zOrderOf (j))
            {
                controls.swap (j, k);
                --j; // look at j again
                break;
            }
        }
    }

    // Renumbers without undo, closing gaps and duplicates: 0, 0, 5 becomes 0, 1, 2.
    WriteZOrderProperties (nullptr);
    RestackControlComponents();
    bUpdatingZOrder = false;
    selectionRectLayer.toFront (false);
}

// Orders the list from back to front, with controls lacking a zOrder first. Equal values may come
// out in either order, as std::sort is not stable. The list must hold no null pointers.
void CEditableModule::SortControlsByZOrder (juce::Array<CEditableControl*>& list)
{
    std::vector<std::pair<CEditableControl*, int>> pairs;
    for (auto* control : list)
        pairs.emplace_back (control, (int) control->GetControlTree().getProperty (ControlKeys::zOrder, -1));
    std::sort (pairs.begin(), pairs.end(), [] (const auto& a, const auto& b) { return a.second < b.second; });

    list.clearQuick();
    for (auto& pair : pairs)
        list.add (pair.first);
}

void CEditableModule::RestackLayers()
{
    // The order of calls decides the result: the background is sent back after the screws and
    // lands beneath them, and the selection rectangle is raised last to stay above the foreground.
    screwsLayer->toBack();
    backgroundLayer->toBack();
    foregroundLayer->toFront (false);
    selectionRectLayer.toFront (false);
}

//==============================================================================
void CEditableModule::OnZOrderMarkerChanged (bool isStart)
{
    auto* services = GetGlobalsServer();
    if (services == nullptr)
        return;
    // Undo replays changes in reverse, so the start marker is the last to change; on redo it is
    // the finish marker. Waiting for that one means the code is regenerated after the moves
    // between the markers have been replayed.
    if (isStart ? services->IsUndoing() : services->IsRedoing())
        RegenerateConstructorCode (true);
}
