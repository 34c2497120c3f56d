/*
 * Runs a panel of knobs and buttons whose movements go to the rack's mapping manager and whose
 * labels the user can rename. Build pairs each control with its numbered label in a
 * PerformParameter, and the lookups by name, label or index all search that one list. A rename
 * passes through PerformParameter::SetName, which records an undo action when asked; undo and redo
 * come back through RenamePerformControl with recording off. Controls are found by their component
 * name, while the current name is only shown and saved.
 */
#include "runtime/rack/mapping/PerformPanelModule.h"
#include "runtime/rack/mapping/ControlMappingManager.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/ModuleNoteTape.h"
#include "runtime/controls/panel/OmbrixLabel.h"
#include "runtime/controls/panel/OmbrixButton.h"
#include "runtime/engine/OmbrixObjects.h"

extern const unsigned char performerModuleData[];
extern const std::size_t performerModuleSize;

namespace
{
    constexpr juce::uint32 defaultNameARGB = 0xff808080;
    constexpr juce::uint32 ownNameARGB = 0xffffffff;

    // The trailing number of a name; 0 when it has none.
    int TrailingNumber (const juce::String& name)
    {
        return name.getTrailingIntValue();
    }

    ControlMappingManager* MappingOf (OmbrixObjects* objects)
    {
        auto* rack = CabinetMgr::Of (objects);
        return rack != nullptr ? rack->GetControlMappingManager() : nullptr;
    }

    // Looked up afresh at each call, so an undo action that outlives the panel holds no pointer to
    // it and gets null instead.
    PerformPanelModule* PanelOf (OmbrixObjects* objects)
    {
        auto* rack = CabinetMgr::Of (objects);
        return rack != nullptr ? dynamic_cast<PerformPanelModule*> (rack->GetPerformPanelModule()) : nullptr;
    }
}

//==============================================================================
void PerformParameter::SetName (const juce::String& newName, bool withUndo)
{
    if (withUndo && control.get() != nullptr && label != nullptr)
    {
        // The old name for undo is the text the label shows now, so this has to run before the
        // label is changed below. An unchanged name adds no undo step. The action's key is the
        // default name, which RenamePerformControl later compares with the control's component
        // name, so the two have to be equal for undo to find the control.
        const auto shown = label->getText();
        if (shown != newName)
            if (auto* rack = CabinetMgr::Of (objects))
                rack->GetUndoManager().perform (new PerformancePanelUndo (objects, defaultName, shown, newName));
    }
    if (label != nullptr)
    {
        label->SetText (newName, true);
        label->SetTextColor (juce::Colour (newName == defaultName ? defaultNameARGB : ownNameARGB));
    }
    currentName = newName;
}

//==============================================================================
PerformPanelModule::PerformPanelModule (OmbrixObjects* record)
    : JavaModule (record, true)
{
    // The controls come from the loaded data, so Build can only run after this, and the final
    // reset needs the list that Build makes.
    loaded = LoadFromMemory (performerModuleData, performerModuleSize, true);
    SetModuleUUIDFromString (moduleId);
    layoutWidth = getWidth();
    Build();
    // A layout that gives no height gets 75 pixels, with the width it was loaded with.
    if (getHeight() == 0)
        setBounds (getX(), getY(), layoutWidth, 75);
    ResetOnRackClear();
}

PerformPanelModule::~PerformPanelModule()
{
    // The listeners are taken off while this object is still whole; the controls must not call
    // back into a panel that is being destroyed.
    for (int i = 0; i < GetNumControls(); ++i)
        if (auto* control = GetControl (i))
        {
            if (auto* slider = dynamic_cast<juce::Slider*> (control->component))
                slider->removeListener (this);
            if (auto* button = dynamic_cast<juce::Button*> (control->component))
                button->removeListener (this);
            if (auto* label = dynamic_cast<juce::Label*> (control->component))
                label->removeListener (this);
        }
    ownedControls.clear();
    performControls.clear();
    masterReference.clear();
}

// Makes the list in two passes, knobs first and then buttons, whatever their order in the layout.
// With 8 knobs and 4 buttons, the first knob has index 0 and the first button index 8. Callers
// that use an index rely on this order.
void PerformPanelModule::Build()
{
    const auto add = [this] (OmbrixComponent& control, const juce::String& labelName, const juce::String& performName)
    {
        // A control without its label gets no entry: it still reports to the listener, but cannot
        // be renamed or saved here.
        auto* label = dynamic_cast<OmbrixLabel*> (FindComponentByName (labelName));
        if (label == nullptr)
            return;
        // ownedControls holds the objects; performControls refers to the same ones, and its
        // readers test each entry for null.
        auto* parameter = ownedControls.add (new PerformParameter());
        parameter->objects = globals;
        parameter->label = label;
        parameter->control = &control;
        parameter->defaultName = performName;
        parameter->currentName = performName;
        performControls.add (parameter);
    };
    for (int i = 0; i < GetNumControls(); ++i)
        if (auto* control = GetControl (i))
        {
            if (auto* slider = dynamic_cast<juce::Slider*> (control->component))
            {
                slider->addListener (this);
                // The slider callback gets only the JUCE component, so that has to carry the
                // control's name for Moved to use.
                slider->setName (control->name);
                // For a control named "Knob 3" the number is 3, which pairs it with the label
                // "knobText3" and the default name "Knob 3".
                const int n = TrailingNumber (control->name);
                add (*control, "knobText" + juce::String (n), "Knob " + juce::String (n));
            }
            else if (auto* label = dynamic_cast<juce::Label*> (control->component))
            {
                label->addListener (this);
                label->setColour (juce::Label::textWhenEditingColourId, juce::Colour (ownNameARGB));
            }
        }
    for (int i = 0; i < GetNumControls(); ++i)
        if (auto* control = GetControl (i))
            if (auto* button = dynamic_cast<juce::Button*> (control->component))
            {
                button->addListener (this);
                button->setName (control->name);
                const int n = TrailingNumber (control->name);
                // A button without a number in its name is listened to but is no perform control.
                if (n > 0)
                    add (*control, "buttonText" + juce::String (n), "Button " + juce::String (n));
            }
}

PerformParameter* PerformPanelModule::GetPerformParameter (int index) const
{
    // An index of -1 gives null, so callers can pass the result of a search straight in and test
    // only the pointer.
    return juce::isPositiveAndBelow (index, performControls.size()) ? performControls.getReference (index).get() : nullptr;
}

// Gives 2 for a button, 1 for another live control and 0 when the control is gone.
int PerformPanelModule::KindOf (const PerformParameter& parameter)
{
    auto* control = parameter.control.get();
    if (control == nullptr)
        return 0;
    return dynamic_cast<juce::Button*> (control->component) != nullptr ? 2 : 1;
}

//==============================================================================
void PerformPanelModule::RenameFromLabel (OmbrixLabel* label, const juce::String& newName, bool withUndo)
{
    // Changes the label and the current name only; the control's display name and the mapping
    // manager's refresh belong to RenamePerformControl.
    if (auto* parameter = GetPerformParameter (IndexOfLabel (label)))
        parameter->SetName (newName, withUndo);
}

void PerformPanelModule::RenamePerformControl (const juce::String& controlName, const juce::String& newName,
                                               bool withUndo, bool newTransaction)
{
    auto* parameter = GetPerformParameter (IndexOfPerformName (controlName));
    if (parameter == nullptr)
        return;
    // A new transaction makes this rename an undo step of its own. Without one it joins the
    // transaction already open, which lets several renames be undone together.
    if (withUndo && newTransaction)
        if (auto* rack = GetCabinetMgr())
            rack->GetUndoManager().beginNewTransaction ("Edit Performance Control Name");
    parameter->SetName (newName, withUndo);
    // A control "Knob 1" renamed to "Cutoff" is displayed as "Knob 1 (Cutoff)"; given its own name
    // again, it is displayed as plain "Knob 1".
    if (auto* control = parameter->control.get())
        control->SetDisplayName (newName != control->name ? control->name + " (" + newName + ")" : control->name);
    if (auto* manager = MappingOf (globals))
        manager->TriggerRefresh();
}

void PerformPanelModule::ResetPerformControls()
{
    // Names only, with no undo step; the values stay as they are.
    for (auto& entry : performControls)
        if (auto* parameter = entry.get())
            parameter->SetName (parameter->defaultName, false);
}

void PerformPanelModule::ResetPerformControl (const juce::String& controlName)
{
    auto* parameter = GetPerformParameter (IndexOfPerformName (controlName));
    if (parameter == nullptr)
        return;
    // The default name serves both as the key and as the new name, so it has to equal the
    // control's component name.
    RenamePerformControl (parameter->defaultName, parameter->defaultName, true, true);
    if (auto* control = parameter->control.get())
        control->SetNormalizedValue (0.0, true, true, true);
}

void PerformPanelModule::ResetRenamedPerformControls()
{
    for (auto& entry : performControls)
        if (auto* parameter = entry.get())
            if (parameter->currentName != parameter->defaultName)
            {
                // No new transaction is begun for each control, so all these renames fall into the
                // one that is open.
                RenamePerformControl (parameter->defaultName, parameter->defaultName, true, false);
                if (auto* control = parameter->control.get())
                    control->SetNormalizedValue (0.0, true, true, true);
            }
}

bool PerformPanelModule::HasDefaultName (const juce::String& controlName) const
{
    auto* parameter = GetPerformParameter (IndexOfPerformName (controlName));
    // False also for a name that no perform control has.
    return parameter != nullptr && parameter->currentName == parameter->defaultName;
}

void PerformPanelModule::SetPerformControlValue (const juce::String& controlName, double value)
{
    if (auto* parameter = GetPerformParameter (IndexOfPerformName (controlName)))
        if (auto* control = parameter->control.get())
            control->SetNormalizedValue (value, true, true, true);
}

// Compares component names, not the names the user has given, so a rename does not change the
// result. Entries whose control is gone are passed over.
int PerformPanelModule::IndexOfPerformName (const juce::String& controlName) const
{
    for (int i = 0; i < performControls.size(); ++i)
        if (auto* parameter = performControls.getReference (i).get())
            if (auto* control = parameter->control.get())
                if (control->name == controlName)
                    return i;
    return -1;
}

int PerformPanelModule::IndexOfLabel (const OmbrixLabel* label) const
{
    for (int i = 0; i < performControls.size(); ++i)
        if (auto* parameter = performControls.getReference (i).get())
            if (label != nullptr && parameter->label.getComponent() == label)
                return i;
    return -1;
}

juce::String PerformPanelModule::GetPerformControlTooltip (OmbrixComponent* control) const
{
    for (auto& entry : performControls)
        if (auto* parameter = entry.get())
            if (control != nullptr && parameter->control.get() == control)
                return parameter->defaultName;
    return {};
}

juce::String PerformPanelModule::GetPerformControlName (int index) const
{
    auto* parameter = GetPerformParameter (index);
    return parameter != nullptr ? parameter->currentName : juce::String();
}

OmbrixComponent* PerformPanelModule::GetPerformControlComponent (int index) const
{
    auto* parameter = GetPerformParameter (index);
    return parameter != nullptr ? parameter->control.get() : nullptr;
}

int PerformPanelModule::IndexOfPerformControl (OmbrixComponent* control) const
{
    // One counter for each result of KindOf. With the list Knob 1, Knob 2, Button 1, Button 2, the
    // second button gives 1 here, while IndexOfPerformName gives 3.
    int position[3] = {};
    for (auto& entry : performControls)
        if (auto* parameter = entry.get())
        {
            const int kind = KindOf (*parameter);
            if (control != nullptr && parameter->control.get() == control)
                return position[kind];
            ++position[kind];
        }
    return -1;
}

juce::StringArray PerformPanelModule::CollectPerformControlNames (int kind) const
{
    juce::StringArray names;
    for (auto& entry : performControls)
        if (auto* parameter = entry.get())
            if (kind != 0 && KindOf (*parameter) == kind)
                names.add (parameter->currentName);
    return names;
}

juce::StringArray PerformPanelModule::CollectAssignablePerformControls (int kind) const
{
    juce::StringArray names;
    for (auto& entry : performControls)
        if (auto* parameter = entry.get())
            if (kind != 0 && KindOf (*parameter) == kind)
                if (auto* control = parameter->control.get())
                    names.add (control->name);
    return names;
}

//==============================================================================
void PerformPanelModule::Moved (const juce::String& performName, const juce::String& labelPrefix, double value)
{
    auto* manager = MappingOf (globals);
    if (manager == nullptr)
        return;
    OmbrixLabel* label = nullptr;
    // Learn mode is read before the manager hears of the move, so the label is chosen by the mode
    // at that moment even if the call below changes it. "Knob 2" with the prefix "knobText" leads
    // to the label "knobText2".
    if (manager->IsLearnMode())
        label = dynamic_cast<OmbrixLabel*> (FindComponentByName (labelPrefix + juce::String (TrailingNumber (performName))));
    manager->PerformControlChanged (performName, value);
    // In learn mode the label takes the name of the control this one is now mapped to, as an
    // undoable rename. With no mapping or no live target the name stays.
    if (label != nullptr)
        if (auto* mapping = manager->FindPerformMapping (performName))
            if (auto* target = mapping->FindTargetComponent())
                RenameFromLabel (label, target->name, true);
}

void PerformPanelModule::sliderValueChanged (juce::Slider* slider)
{
    const double start = slider->getMinimum(), end = slider->getMaximum();
    // Scales the value to 0..1: with a range of 20 to 220, a value of 70 gives 50 / 200 = 0.25. An
    // empty or reversed range has length 0 and gives 0.0, which avoids a division by zero.
    const double range = juce::jmax (end, start) - start;
    const double d = range > 0.0 ? (slider->getValue() - start) / range : 0.0;
    Moved (slider->getName(), "knobText", d);
}

void PerformPanelModule::buttonStateChanged (juce::Button* button)
{
    // This callback comes for each change of button state, including hovering, so only the pressed
    // state sends 1.0. The click that follows sends 0.0 through buttonClicked.
    if (button->isDown() && dynamic_cast<OmbrixButton*> (button) != nullptr)
        if (auto* manager = MappingOf (globals))
            manager->PerformControlChanged (button->getName(), 1.0);
}

void PerformPanelModule::buttonClicked (juce::Button* button)
{
    Moved (button->getName(), "buttonText", 0.0);
}

void PerformPanelModule::editorShown (juce::Label* label, juce::TextEditor&)
{
    // Kept so that editorHidden can tell a real edit from an editor that was opened and closed
    // unchanged.
    labelTextAtEditStart = label->getText();
}

void PerformPanelModule::editorHidden (juce::Label* label, juce::TextEditor& editor)
{
    const auto text = editor.getText();
    if (text == labelTextAtEditStart)
        return;
    auto* parameter = GetPerformParameter (IndexOfLabel (dynamic_cast<OmbrixLabel*> (label)));
    if (parameter == nullptr)
        return;
    // SetName reads the old name for undo from the label, so the label has to show the current
    // name before the rename.
    label->setText (parameter->currentName, juce::dontSendNotification);
    if (auto* control = parameter->control.get())
        RenamePerformControl (control->name, text, true, true);
}

//==============================================================================
void PerformPanelModule::ResetOnRackClear()
{
    // Covers every control of the module, not only those in the perform list.
    for (int i = 0; i < GetNumControls(); ++i)
        if (auto* control = GetControl (i))
            control->SetNormalizedValue (0.0, true, true, true);
    if (auto* manager = MappingOf (globals))
        manager->RemoveParamMappingsOfModule ((int) OmbrixComponent::componentID);
    ResetPerformControls();
    RemoveAllNoteTapes (false);
}

void PerformPanelModule::SaveState (juce::ValueTree& state)
{
    auto* rack = GetCabinetMgr();
    auto* manager = MappingOf (globals);
    const bool variation = rack != nullptr && rack->savingVariation;
    for (auto& entry : performControls)
        if (auto* parameter = entry.get())
        {
            auto* label = parameter->label.getComponent();
            auto* control = parameter->control.get();
            if (label == nullptr || control == nullptr)
                continue;
            // A variation stores only the controls that have a perform mapping; without a manager
            // it stores none.
            if (variation && (manager == nullptr || ! manager->HasPerformMapping (parameter->defaultName)))
                continue;
            // The label's name is the key for the text, and the same key with "-value" holds the
            // position: "knobText3" with "Cutoff" and "knobText3-value" with 0.25.
            state.setProperty (label->OmbrixComponent::name, label->getText(), nullptr);
            state.setProperty (label->OmbrixComponent::name + "-value", control->GetNormalizedValue(), nullptr);
        }
    if (GetNumNoteTapes() > 0)
    {
        juce::ValueTree notes ("Module_Notes");
        for (int i = 0; i < GetNumNoteTapes(); ++i)
        {
            juce::ValueTree note ("note" + juce::String (i));
            GetNoteTape (i)->SaveState (note);
            notes.appendChild (note, nullptr);
        }
        state.appendChild (notes, nullptr);
    }
}

void PerformPanelModule::RestoreState (juce::ValueTree& state)
{
    auto* rack = GetCabinetMgr();
    const bool variation = rack != nullptr && rack->loadingVariation;
    // A full load first puts back the default names, so a name missing from the state does not
    // survive from before. A variation changes values only and leaves names and note tapes alone.
    if (! variation)
        ResetPerformControls();
    for (int i = 0; i < state.getNumProperties(); ++i)
    {
        const auto key = state.getPropertyName (i).toString();
        // The keys ending in "-value" come up in this loop too; they normally name no label and
        // are skipped, as their values are read together with the label's own key.
        auto* label = dynamic_cast<OmbrixLabel*> (FindComponentByName (key));
        if (label == nullptr)
            continue;
        if (! variation)
            RenameFromLabel (label, state[state.getPropertyName (i)].toString(), false);
        // The default of -1.0 marks a missing value, and the control then keeps its position. A
        // stored 0.0 is still applied.
        const double value = state.getProperty (key + "-value", -1.0);
        if (value >= 0.0)
            if (auto* parameter = GetPerformParameter (IndexOfLabel (label)))
                if (auto* control = parameter->control.get())
                    control->SetNormalizedValue (value, true, true, true);
    }
    if (! variation)
        for (const auto& note : state.getChildWithName ("Module_Notes"))
            if (auto* tape = AddNoteTape ({}, {}, false))
                tape->LoadState (note);
}

void PerformPanelModule::ShowModuleHelp()
{
    OpenHelpPage (helpAddress);
}

void PerformPanelModule::paint (juce::Graphics& g)
{
    // The background is filled first, as it would otherwise cover what the base class paints.
    g.fillAll (juce::Colour (0xff2a2e33));
    JavaModule::paint (g);
}

//==============================================================================
PerformancePanelUndo::PerformancePanelUndo (OmbrixObjects* record, const juce::String& key,
                                            const juce::String& oldText, const juce::String& newText)
    : objects (record), oldName (oldText), newName (newText), controlKey (key)
{
}

bool PerformancePanelUndo::perform()
{
    // UndoManager::perform runs a new action at once, but SetName makes the change itself right
    // after adding it. The first call therefore does nothing, and later calls are redos.
    if (skipFirstPerform)
    {
        skipFirstPerform = false;
        return true;
    }
    // Undo recording is off, since a redo must not add another action to the history.
    if (auto* panel = PanelOf (objects))
        panel->RenamePerformControl (controlKey, newName, false, true);
    return true;
}

bool PerformancePanelUndo::undo()
{
    if (auto* panel = PanelOf (objects))
        panel->RenamePerformControl (controlKey, oldName, false, true);
    // True even without a panel, because JUCE's UndoManager clears its history when an action
    // reports failure.
    return true;
}
