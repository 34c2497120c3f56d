#include "designer/module/CModuleZOrder.h"
#include "platform/TranslationTable.h"

#include "designer/controls/ControlPropertyKeys.h"
#include "designer/module/CEditableModule.h"

#include <algorithm>

//==============================================================================
// Queries

bool CModuleZOrder::IsFrontmostControl (const CEditableControl* control) const
{
    return control != nullptr && ! controls.isEmpty() && controls.getLast() == control;
}

bool CModuleZOrder::IsBackmostControl (const CEditableControl* control) const
{
    return control != nullptr && ! controls.isEmpty() && controls.getFirst() == control;
}

bool CModuleZOrder::IsFrontmostBackgroundObject (const CEditableControl* control) const
{
    const int index = controls.indexOf (control);
    if (control == nullptr || index < 0 || ! control->IsBackgroundObject())
        return false;
    return index == controls.size() - 1 || ! controls.getUnchecked (index + 1)->IsBackgroundObject();
}

bool CModuleZOrder::IsBackmostForegroundControl (const CEditableControl* control) const
{
    return control != nullptr && ! control->IsBackgroundObject()
        && FindFirstForegroundIndex() == controls.indexOf (control) && controls.contains (control);
}

int CModuleZOrder::FindFirstForegroundIndex() const
{
    for (int i = 0; i < controls.size(); ++i)
        if (! controls.getUnchecked (i)->IsBackgroundObject())
            return i;
    return -1;
}

int CModuleZOrder::GetZOrderIndex (const CEditableControl* control) const
{
    return control != nullptr ? controls.indexOf (control) : -1;
}

bool CModuleZOrder::CanBringControlForward (const CEditableControl* control) const
{
    return control != nullptr && ! IsFrontmostControl (control) && ! IsFrontmostBackgroundObject (control);
}

bool CModuleZOrder::CanSendControlBackward (const CEditableControl* control) const
{
    return control != nullptr && ! IsBackmostControl (control) && ! IsBackmostForegroundControl (control);
}

//==============================================================================
// Moves of one control

void CModuleZOrder::BringControlToFront (CEditableControl* control, bool undoable, bool newTransaction)
{
    const int index = controls.indexOf (control);
    if (control == nullptr || index < 0)
        return;

    controls.removeObject (control, false);
    const int firstForeground = FindFirstForegroundIndex();
    if (control->IsBackgroundObject() && firstForeground >= 0)
        controls.insert (firstForeground, control);
    else
        controls.add (control);
    if (auto* component = control->GetRuntimeComponent())
        component->toFront (false);

    FinishSingleMove (control, undoable, newTransaction, "control.toFront", "BringToFront");
}

void CModuleZOrder::SendControlToBack (CEditableControl* control, bool undoable, bool newTransaction)
{
    const int index = controls.indexOf (control);
    if (control == nullptr || index < 0)
        return;

    controls.removeObject (control, false);
    auto* component = control->GetRuntimeComponent();
    const int firstForeground = FindFirstForegroundIndex();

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

void CModuleZOrder::FinishSingleMove (CEditableControl* control, bool undoable, bool newTransaction,
                                        const char* transactionKey, const char* label)
{
    if (undoable)
        control->SetPropertyUndoable (ControlKeys::zOrder, control->MakeUndoTransactionName (transactionKey),
                                      juce::Value (juce::var (controls.indexOf (control))), newTransaction);

    bUpdatingZOrder = true;
    module.AdjustSourceUpdateLock (false, label);
    WriteZOrderProperties (undoable ? module.GetUndoManager (false) : nullptr);
    module.AdjustSourceUpdateLock (true, label);
    bUpdatingZOrder = false;

    RestackLayers();
    module.RegenerateConstructorCode (true);
}

//==============================================================================
// Group commands

void CModuleZOrder::BeginZOrderEdit()
{
    // Each marker is emptied without undo first, so that its write is always
    // a change that undo and redo pass.
    auto* services = module.GetGlobalsServer();
    if (services == nullptr)
    {
        module.GetModuleTree().removeProperty (ModuleKeys::zOrderStart, nullptr);
        module.GetModuleTree().setProperty (ModuleKeys::zOrderStart, ModuleKeys::zOrderUndoStart, nullptr);
        return;
    }
    if (services->undoSuspendCount > 0)
        return;

    module.GetModuleTree().removeProperty (ModuleKeys::zOrderStart, nullptr);
    services->BeginUndoTransaction (Translate ("edit.z-order"));
    module.GetModuleTree().setProperty (ModuleKeys::zOrderStart, ModuleKeys::zOrderUndoStart, module.GetUndoManager (true));
    module.SetProjectModified (true);
}

void CModuleZOrder::EndZOrderEdit (const juce::String& label)
{
    const int pending = module.CountControlsWithPendingCode();
    module.EndCodeUpdateBatch (label);
    if (pending <= 1)
        module.RegenerateConstructorCode (true);

    module.GetModuleTree().removeProperty (ModuleKeys::zOrderFinish, nullptr);
    module.GetModuleTree().setProperty (ModuleKeys::zOrderFinish, ModuleKeys::zOrderUndoEnd, module.GetUndoManager (true));
    RestackLayers();
}

void CModuleZOrder::BringSelectedControlsToFrontOrBack (CEditableControl* clicked, bool toFront)
{
    static const juce::String label ("BringSelectedControlsToFrontOrBack");
    BeginZOrderEdit();
    module.AdjustSourceUpdateLock (false, label);

    for (auto* control : juce::Array<CEditableControl*> (module.GetSelection().GetSelectedControls()))
    {
        if (! module.ContainsControl (control))
            continue;
        if (toFront)
            BringControlToFront (control, true, false);
        else
            SendControlToBack (control, true, false);
    }
    if (module.ContainsControl (clicked))
    {
        if (toFront)
            BringControlToFront (clicked, true, false);
        else
            SendControlToBack (clicked, true, false);
    }

    EndZOrderEdit (label);
}

void CModuleZOrder::BringSelectedControlsForwardsOrBackwards (CEditableControl* clicked, bool forwards)
{
    juce::ignoreUnused (clicked);
    static const juce::String label ("BringSelectedControlsForwardsOrBackwards");
    BeginZOrderEdit();
    module.AdjustSourceUpdateLock (false, label);

    StepSelectedControls (forwards);

    bUpdatingZOrder = true;
    WriteZOrderProperties (module.GetUndoManager (false));
    RestackControlComponents();
    bUpdatingZOrder = false;

    EndZOrderEdit (label);
}

void CModuleZOrder::StepSelectedControls (bool forwards)
{
    auto isSelected = [this] (int j) { return module.GetSelection().GetSelectedControls().contains (controls.getUnchecked (j)); };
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
            --j;
        }
    }
}

void CModuleZOrder::OnControlZOrderChanged (CEditableControl* control)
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
        if (target >= controls.size())
            controls.add (control);
        else
            controls.insert (target, control);
        bUpdatingZOrder = false;
    }

    module.UpdateZOrderStuffToMatchControlsArray (nullptr);
}

//==============================================================================
// The order and the controls' "Z-Order" properties

void CModuleZOrder::WriteZOrderProperties (juce::UndoManager* undoManager)
{
    if (module.IsLoadingProject())
        return;

    for (int i = 0; i < controls.size(); ++i)
    {
        auto& tree = controls.getUnchecked (i)->GetControlTree();
        if ((int) tree.getProperty (ControlKeys::zOrder, -1) != i || ! tree.hasProperty (ControlKeys::zOrder))
            tree.setProperty (ControlKeys::zOrder, i, undoManager);
    }
}

void CModuleZOrder::RestackControlComponents()
{
    for (auto* control : controls)
        if (auto* component = control->GetRuntimeComponent())
            component->toFront (false);
}

void CModuleZOrder::ApplyZOrderFromProperties()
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

    WriteZOrderProperties (nullptr);
    RestackControlComponents();
    bUpdatingZOrder = false;
    module.GetSelectionRectLayer().toFront (false);
}

void CModuleZOrder::SortControlsByZOrder (juce::Array<CEditableControl*>& list)
{
    std::vector<std::pair<CEditableControl*, int>> pairs;
    for (auto* control : list)
        pairs.emplace_back (control, (int) control->GetControlTree().getProperty (ControlKeys::zOrder, -1));
    std::sort (pairs.begin(), pairs.end(), [] (const auto& a, const auto& b) { return a.second < b.second; });

    list.clearQuick();
    for (auto& pair : pairs)
        list.add (pair.first);
}

void CModuleZOrder::RestackLayers()
{
    module.GetScrewsLayer().toBack();
    module.GetBackgroundLayer().toBack();
    module.GetForegroundLayer().toFront (false);
    module.GetSelectionRectLayer().toFront (false);
}

//==============================================================================
void CModuleZOrder::OnZOrderMarkerChanged (bool isStart)
{
    auto* services = module.GetGlobalsServer();
    if (services == nullptr)
        return;
    if (isStart ? services->IsUndoing() : services->IsRedoing())
        module.RegenerateConstructorCode (true);
}
