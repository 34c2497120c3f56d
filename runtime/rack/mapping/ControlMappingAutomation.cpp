// The 128 automation parameters and their assignment to controls.

#include "runtime/rack/mapping/ControlMappingManager.h"
#include "runtime/rack/mapping/AutoParameter.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/controls/panel/OmbrixButton.h"
#include "runtime/engine/OmbrixObjects.h"
#include "platform/TranslationTable.h"

// Stores the value for getValue and does no more: listeners hear nothing from here, so
// SetParameterAssignment sends them its own message. A toggle snaps to an end, with 0.5 becoming 1
// and 0.49 becoming 0.
void AutoParameter::setValue (float newValue)
{
    if (isToggle)
        newValue = newValue >= 0.5f ? 1.0f : 0.0f;
    value = newValue;
}

// Joins number and name: "5" with "Cutoff" gives "5 (Cutoff)", cut to "5 (C" at a maximum length
// of 4. The number stands alone while no name is set or the name equals it, as it does until the
// user confirms a name.
juce::String AutoParameter::getName (int maximumLength) const
{
    if (maximumLength <= 0)
        return {};
    juce::String text;
    if (assignedName.isEmpty())
        text = indexName;
    else if (assignedName == indexName)
        text = assignedName;
    else
        text = indexName + " (" + assignedName + ")";
    return text.substring (0, maximumLength);
}

// Wipes the number as well, so callers must follow with SetIndexName or getName has nothing to
// show.
void AutoParameter::Clear()
{
    indexName = {};
    assignedName = {};
    control = nullptr;
    value = 0.0f;
    isToggle = false;
    // Lies outside 0 to 1, so no normalised value can equal it.
    lastSentValue = -1.0f;
}

//==============================================================================
namespace
{
    // The module's name without the part up to the first "/".
    juce::String ShortModuleName (OmbrixComponent& control)
    {
        auto* module = dynamic_cast<Module*> (control.ownerModule.get());
        if (module == nullptr)
            return {};
        const auto fullName = module->getName();
        // "Rack/Filter" gives "Filter". The test for "/" is needed because fromFirstOccurrenceOf
        // returns an empty string when there is none.
        return fullName.containsChar ('/') ? fullName.fromFirstOccurrenceOf ("/", false, false) : fullName;
    }
}

AutoParameter* ControlMappingManager::GetAutomationParameter (int index) const
{
    return index >= 0 && index < 128 ? parameters[index].get() : nullptr;
}

int ControlMappingManager::FindAutomationParameter (OmbrixComponent* control) const
{
    // A free parameter's control is null too, so without this test a null argument would match the
    // first free one.
    if (control == nullptr)
        return -1;
    for (int i = 0; i < 128; ++i)
        if (auto* parameter = parameters[i].get())
            if (parameter->control.get() == control)
                return i;
    return -1;
}

juce::String ControlMappingManager::GetAutomationParameterName (int index) const
{
    auto* parameter = GetAutomationParameter (index);
    return parameter != nullptr ? parameter->getName (512) : juce::String();
}

// Returns 0 for a bad index, a free parameter, a deleted control or a control that no module owns.
juce::uint32 ControlMappingManager::GetAutomationTargetModule (int index) const
{
    auto* parameter = GetAutomationParameter (index);
    auto* control = parameter != nullptr ? parameter->control.get() : nullptr;
    auto* module = control != nullptr ? dynamic_cast<Module*> (control->ownerModule.get()) : nullptr;
    return module != nullptr ? module->OmbrixComponent::componentID : 0;
}

// Links parameter and control, but neither adds a mapping nor records an undo step. Callers first
// release a parameter that another control holds.
void ControlMappingManager::SetParameterAssignment (int index, OmbrixComponent* control, const juce::String& name)
{
    auto* parameter = GetAutomationParameter (index);
    if (parameter == nullptr || control == nullptr)
        return;
    const float normalised = (float) control->GetNormalizedValue();
    parameter->lastSentValue = normalised;
    // Must be set before setValue below, which snaps the value by it.
    parameter->isToggle = dynamic_cast<OmbrixButton*> (control) != nullptr;
    parameter->control = control;
    if (parameter->assignedName != name)
        parameter->SetAssignedName (name);
    parameter->setValue (normalised);
    parameter->sendValueChangedMessageToListeners (normalised);
    // UnassignAutomationParameter ignores an index that is not in this list.
    assignedIndices.addIfNotAlreadyThere (index);
    {
        // The hook finds a control's parameter through its mappings.
        const juce::ScopedLock sl (lock);
        // Covers each listed mapping of this control, not just the one that names the parameter.
        for (auto* mapping : mappings)
            if (mapping->cachedTarget == control)
                mapping->cachedParameter = parameter;
    }
    TriggerRefresh();
}

// Frees the parameter but leaves its mapping listed; UnassignAutomationParameter takes the mapping
// out before calling this.
void ControlMappingManager::ReleaseAutomationParameter (int index)
{
    auto* parameter = GetAutomationParameter (index);
    if (parameter == nullptr)
        return;
    {
        const juce::ScopedLock sl (lock);
        // The links go before the parameter is cleared, so that no mapping still points to it once
        // it is free.
        for (auto* mapping : mappings)
            if (mapping->cachedParameter == parameter)
                mapping->cachedParameter = nullptr;
    }
    parameter->Clear();
    // Names count from 1: index 0 becomes "1" again.
    parameter->SetIndexName (juce::String (index + 1));
    assignedIndices.removeAllInstancesOf (index);
    TriggerRefresh();
}

// Frees all parameters at once, without undo steps, a refresh or removal of mappings from the
// list.
void ControlMappingManager::ResetAutomationParameters()
{
    assignedIndices.clear();
    for (int i = 0; i < 128; ++i)
        if (auto* parameter = parameters[i].get())
        {
            {
                const juce::ScopedLock sl (lock);
                for (auto* mapping : mappings)
                    if (mapping->cachedParameter == parameter)
                        mapping->cachedParameter = nullptr;
            }
            parameter->Clear();
            parameter->SetIndexName (juce::String (i + 1));
        }
}

void ControlMappingManager::AddParameterMapping (int index, OmbrixComponent* control, const juce::String& name)
{
    if (index < 0 || index >= 128 || control == nullptr)
        return;
    // The mapping is appended first because SetParameterAssignment links only mappings it finds in
    // the list.
    AppendWithStep (new OmbrixMapping (objects, index, name, control));
    SetParameterAssignment (index, control, name);
}

// Undoes an assignment in order: take the mapping out, record it for undo, delete it, then free
// the parameter. When no mapping names the index, the parameter is left as it is.
void ControlMappingManager::UnassignAutomationParameter (int index)
{
    if (index < 0 || index >= 128 || ! assignedIndices.contains (index))
        return;
    std::unique_ptr<OmbrixMapping> removed;
    {
        // Held only while the list changes; recording and deleting happen after it is released.
        const juce::ScopedLock sl (lock);
        for (int i = 0; i < mappings.size(); ++i)
            if (mappings.getUnchecked (i)->IsParamMappingFor (index))
            {
                removed.reset (mappings.removeAndReturn (i));
                break;
            }
    }
    if (removed == nullptr)
        return;
    // Reads the mapping's data, so it has to come before the reset that deletes it.
    RecordStep (removed->data, ControllerMappingUndo::removed);
    removed.reset();
    ReleaseAutomationParameter (index);
}

void ControlMappingManager::UnassignAutomationParameterOfControl (OmbrixComponent* control)
{
    const int index = FindAutomationParameter (control);
    if (index >= 0)
        UnassignAutomationParameter (index);
}

void ControlMappingManager::UnassignParametersOfModule (int moduleId)
{
    // Free parameters report module 0, so an id of 0 would match them all without the second test.
    for (int i = 128; --i >= 0;)
        if (GetAutomationTargetModule (i) == (juce::uint32) moduleId && moduleId != 0)
            UnassignAutomationParameter (i);
}

// Takes the position in the menu: 0 or less removes the control's parameter, 1 to 128 choose index
// 0 to 127. The mapping is made at once under the parameter's number, and the dialog only supplies
// a better name later, so dismissing it keeps the assignment.
void ControlMappingManager::AssignAutomationParameter (OmbrixComponent* control, int menuIndex)
{
    // Set before the null test, so a call with null also drops a control still waiting for its
    // name.
    pendingAssignControl = control;
    if (control == nullptr)
        return;
    auto* rack = GetRack();
    if (menuIndex <= 0)
    {
        const int current = FindAutomationParameter (control);
        if (current >= 0)
        {
            if (rack != nullptr)
                rack->GetUndoManager().beginNewTransaction (Translate ("Remove Assigned Parameter"));
            UnassignAutomationParameter (current);
        }
        return;
    }
    if (menuIndex > 128)
        return;
    const int index = menuIndex - 1;
    auto* parameter = GetAutomationParameter (index);
    if (parameter == nullptr)
        return;
    // Read before the parameter may be released below, which clears its name. Without one, a
    // control "Cutoff" in module "Rack/Filter" suggests "Filter:Cutoff".
    auto suggested = parameter->assignedName;
    if (suggested.isEmpty())
        suggested = ShortModuleName (*control) + ":" + control->name;
    if (rack != nullptr)
        rack->GetUndoManager().beginNewTransaction (Translate ("Set Assigned Parameter"));
    // A parameter drives one control: taking it from another control removes
    // that control's mapping of it in the same step, or the stale mapping
    // would stay listed and give the parameter back when it goes.
    if (auto* holder = parameter->control.get())
        if (holder != control)
            UnassignAutomationParameter (index);
    AddParameterMapping (index, control, parameter->indexName);
    dialog.parentComponent = objects != nullptr && objects->hostInterface != nullptr ? objects->hostInterface
                                                                                      : static_cast<juce::Component*> (rack);
    dialog.AskForText ("getName", SafeMsgDialog::questionIcon, Translate ("Assign Name For Automated Parameter"),
                       Translate ("Choose a name for automation parameter ") + parameter->indexName,
                       suggested, juce::var (index), juce::String());
}

// Replaces the mapping made under the number by one with the chosen name. It begins no transaction
// of its own. Nothing changes if the control was deleted while the dialog was open.
bool ControlMappingManager::dialogButtonPressed (const juce::String& dialogId, int result)
{
    if (dialogId != "getName" || result != SafeMsgDialog::resultOk)
        return true;
    auto* control = pendingAssignControl.get();
    if (control == nullptr)
        return true;
    const auto text = dialog.GetResultText();
    const int index = (int) dialog.userData;
    const int current = FindAutomationParameter (control);
    if (current >= 0)
        UnassignAutomationParameter (current);
    // The parameter may still be held, by this control or another, and must be free before it is
    // mapped again.
    if (auto* parameter = GetAutomationParameter (index))
        if (parameter->control.get() != nullptr)
            UnassignAutomationParameter (index);
    AddParameterMapping (index, control, text);
    TriggerRefresh();
    return true;
}

// Item ids are 100000 plus the menuIndex that AssignAutomationParameter takes: 100005 is position
// 5, index 4, the parameter numbered "5". "None" is ticked when the control has no parameter.
void ControlMappingManager::BuildAutomationMenu (OmbrixComponent* control, juce::PopupMenu& menu) const
{
    const int current = FindAutomationParameter (control);
    menu.addItem (100000, Translate ("None"), true, current < 0);
    menu.addSeparator();
    for (int i = 0; i < 128; ++i)
        menu.addItem (100001 + i, GetAutomationParameterName (i), true, i == current);
}
