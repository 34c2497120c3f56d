// Key and perform-control mappings, their learning, and the overlay that
// marks controls while learn mode is on.

#include "runtime/rack/mapping/ControlMappingManager.h"
#include "runtime/rack/mapping/AutoParameter.h"
#include "runtime/rack/mapping/PerformPanel.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/controls/panel/OmbrixToggle.h"
#include "runtime/engine/OmbrixObjects.h"

namespace
{
    // Reads the state from the JUCE button inside the control. A null component, or one that is no
    // button, counts as off.
    bool ToggleIsOn (OmbrixComponent& control)
    {
        auto* button = dynamic_cast<juce::Button*> (control.component);
        return button != nullptr && button->getToggleState();
    }

    // The wrapper's own type decides this, not the component it holds. A key press flips such a
    // control, and a key release leaves it as it is.
    bool IsToggle (OmbrixComponent& control)
    {
        return dynamic_cast<OmbrixToggle*> (&control) != nullptr;
    }
}

bool ControlMappingManager::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    return HandleKeyEvent (key.getKeyCode(), true);
}

// JUCE does not say here which key went up, so ReleaseHeldKeys has to test the keys it remembers.
bool ControlMappingManager::keyStateChanged (bool isKeyDown, juce::Component*)
{
    if (isKeyDown)
        return false;
    return ReleaseHeldKeys ([] (int keyCode) { return juce::KeyPress::isKeyCurrentlyDown (keyCode); });
}

// Sends the release value to controls whose remembered key is now up. The result is true when a
// mapping exists for such a key, even if its control is missing or is a toggle.
bool ControlMappingManager::ReleaseHeldKeys (const std::function<bool (int)>& isKeyDown)
{
    bool used = false;
    // The loop below removes entries from heldKeys, so it walks a copy.
    const auto held = heldKeys;
    for (int k = held.size(); --k >= 0;)
    {
        const int keyCode = held.getUnchecked (k);
        // While learning, keys stay in heldKeys and nothing is released; they are tested again on
        // a later key-up.
        if (isKeyDown (keyCode) || learnMode)
            continue;
        for (int i = 0; i < GetNumMappings(); ++i)
        {
            auto* mapping = GetMapping (i);
            if (mapping == nullptr || ! mapping->IsKeyMappingFor (keyCode))
                continue;
            used = true;
            auto* control = mapping->FindTargetComponent();
            if (control == nullptr || IsToggle (*control))
                continue;
            // The mapping loop carries on after this, so a key that holds three controls releases
            // all three.
            heldKeys.removeAllInstancesOf (keyCode);
            // Equals what HandleKeyEvent writes on a release, where v is 0.0 and controllerMin
            // alone is left of the sum.
            SetControlValue (*control, mapping->data.target.controllerMin);
        }
    }
    return used;
}

// In learn mode a press becomes the source for learnTarget; otherwise the key drives the controls
// mapped to it. The result tells whether the key was used, and keyPressed hands it to JUCE, which
// offers an unused key elsewhere.
bool ControlMappingManager::HandleKeyEvent (int keyCode, bool pressed)
{
    if (learnMode)
    {
        // A module ID of 0 means that no target has been picked yet. Releases teach nothing.
        if (learnTarget.moduleId == 0 || ! pressed)
            return false;
        const auto target = learnTarget;
        LearnForTarget (target, [keyCode] (OmbrixMapping& m) { return m.IsKeyMappingFor (keyCode); },
                        [&] { return new OmbrixMapping (objects, keyCode, target); });
        if (autoExitLearn)
        {
            // Learn mode must be off before the two calls below, or they would be taken as
            // learning again. They replay the stroke through the new mapping: a toggle flips once,
            // while another control with the range 0.2 to 0.8 goes to 0.8 and back to 0.2.
            SetLearnMode (false);
            HandleKeyEvent (keyCode, true);
            HandleKeyEvent (keyCode, false);
        }
        return true;
    }

    return ForEachPickedTarget ([keyCode] (OmbrixMapping& m) { return m.IsKeyMappingFor (keyCode); },
                                [this, keyCode, pressed] (OmbrixMapping& mapping, OmbrixComponent& control)
    {
        double v = 0.0;
        if (IsToggle (control))
        {
            if (! pressed)
                return;
            v = ToggleIsOn (control) ? 0.0 : 1.0;
        }
        else if (pressed)
        {
            // Lets ReleaseHeldKeys find the key when the key-up arrives through keyStateChanged.
            // Auto-repeat presses add no second entry.
            heldKeys.addIfNotAlreadyThere (keyCode);
            v = 1.0;
        }
        else
        {
            heldKeys.removeAllInstancesOf (keyCode);
        }
        const auto& t = mapping.data.target;
        // With controllerMin 0.25 and controllerMax 0.75, a v of 1.0 gives 0.75 and 0.0 gives
        // 0.25. A minimum above the maximum reverses the direction. The curve is left out, since
        // ApplyCurve maps 0.0 and 1.0 to themselves.
        SetControlValue (control, t.controllerMin + (t.controllerMax - t.controllerMin) * v);
    });
}

//==============================================================================
bool ControlMappingManager::PerformControlChanged (const juce::String& name, double x)
{
    // Changes that arrive during a preset load neither move mapped controls nor get learnt, and
    // count as unused.
    if (presetLoading.load())
        return false;

    if (! learnMode)
    {
        return ForEachPickedTarget ([&name] (OmbrixMapping& m) { return m.IsPerformMappingFor (name); },
                                    [this, x] (OmbrixMapping& mapping, OmbrixComponent& control)
        {
            // The curve shapes the 0 to 1 position first; the target's range is applied to the
            // result further down.
            const double v = ApplyCurve (x, mapping.data.target.curve);
            double y;
            if (IsToggle (control))
            {
                const bool flip = v >= 0.5 && mapping.lastValue < 0.5;
                if (! flip)
                {
                    // A value that causes no flip is still remembered. After 0.9, a fall to 0.3 is
                    // stored here, and a later 0.7 can then flip the toggle.
                    mapping.lastValue = v;
                    return;
                }
                // A toggle gets a plain 0.0 or 1.0 on this path; controllerMin and controllerMax
                // are not applied to it.
                y = ToggleIsOn (control) ? 0.0 : 1.0;
                mapping.lastValue = y;
            }
            else
            {
                const auto& t = mapping.data.target;
                y = t.controllerMin + (t.controllerMax - t.controllerMin) * v;
            }
            // A control that has an automation parameter is driven through that parameter, whose
            // listeners are told here. Other controls are set directly.
            if (auto* parameter = GetAutomationParameter (FindAutomationParameter (&control)))
            {
                parameter->setValue ((float) y);
                parameter->sendValueChangedMessageToListeners ((float) y);
            }
            else
            {
                SetControlValue (control, y);
            }
        });
    }

    if (learnTarget.moduleId == 0)
        return false;
    const auto target = learnTarget;
    auto* panelModule = GetPerformPanelModule();
    // A perform control never learns itself, nor a control of the panel.
    const bool learnable = name != target.controlName
                        && (panelModule == nullptr || target.moduleId != (int) panelModule->OmbrixComponent::componentID);
    // True means that the target's first mapping already has this source, so nothing was changed.
    // For a name that may not be learnt the maker returns null, and LearnForTarget then appends
    // nothing.
    const bool kept = LearnForTarget (target, [&name] (OmbrixMapping& m) { return m.IsPerformMappingFor (name); },
                                      [&]() -> OmbrixMapping* { return learnable ? new OmbrixMapping (objects, name, target) : nullptr; });
    // Leaves before the auto-exit step, so learn mode stays on and waits for a usable source.
    if (! kept && ! learnable)
        return false;
    if (autoExitLearn)
    {
        // With learn mode off, the repeated call takes the playing branch, and the target moves to
        // the position x at once.
        SetLearnMode (false);
        PerformControlChanged (name, x);
    }
    return true;
}

void ControlMappingManager::AssignToPerformControl (OmbrixComponent* control, const juce::String& name)
{
    if (control == nullptr)
        return;
    const auto target = ControlTarget::Of (*control);
    auto replaced = TakeFirstMappingOf (*control, [&name] (OmbrixMapping& m) { return ! m.IsPerformMappingFor (name); });
    if (replaced != nullptr)
    {
        RecordStep (replaced->data, ControllerMappingUndo::removed);
        replaced.reset();
    }
    auto mapping = std::make_unique<OmbrixMapping> (objects, name, target);
    if (auto* panel = GetPerformPanel())
    {
        // Must be asked before the new mapping is appended, or the answer would be true each time.
        // A perform control that drives nothing yet takes over the value of the control; one
        // already in use keeps its own, so its other targets do not jump.
        if (! HasPerformMapping (name))
            panel->SetPerformControlValue (name, control->GetNormalizedValue());
        // Only a default name is replaced by the control's display name; a name that was changed
        // before is kept.
        if (panel->HasDefaultName (name))
            panel->RenamePerformControl (name, control->displayName, true, false);
    }
    // Ownership passes on here, and AppendWithStep puts the mapping in the list.
    AppendWithStep (mapping.release());
}

// Drops the mappings that have this perform control as their source, whatever they target. They
// are taken out under the lock, while undo steps and repaints follow outside it.
void ControlMappingManager::UnlearnPerformAssignments (OmbrixComponent* performControl)
{
    if (performControl == nullptr)
        return;
    const auto name = performControl->name;
    juce::OwnedArray<OmbrixMapping> removed;
    {
        const juce::ScopedLock sl (lock);
        // Walks backwards because a removal shifts the later indices. It also sets the undo order:
        // mappings 2 and 5 are recorded as 5, 2, so undo appends 2 first and then 5.
        for (int i = mappings.size(); --i >= 0;)
            if (mappings.getUnchecked (i)->IsPerformMappingFor (name))
                removed.add (mappings.removeAndReturn (i));
    }
    for (auto* mapping : removed)
    {
        RecordStep (mapping->data, ControllerMappingUndo::removed);
        RepaintTargetOf (*mapping);
    }
    removed.clear();
    if (auto* panel = GetPerformPanel())
        panel->ResetPerformControl (name);
    TriggerRefresh();
}

// Works from the driven control's side. Only its first mapping is looked at, so if that one has
// another kind, nothing is removed.
void ControlMappingManager::UnlearnPerformControl (OmbrixComponent* control)
{
    if (control == nullptr)
        return;
    auto removed = TakeFirstMappingOf (*control, [] (OmbrixMapping& m) { return m.GetKind() == MappingData::perform; });
    if (removed != nullptr)
    {
        const auto data = removed->data;
        removed.reset();
        RecordStep (data, ControllerMappingUndo::removed);
        // Has to follow the removal, since the panel control is reset only when no mapping in the
        // list uses its name any longer.
        TellPanelNameFree (data.perfControllerName);
    }
    TriggerRefresh();
}

// Gives the panel index of the perform control that drives this control, or -1 when its first
// mapping has another kind, or there is no mapping, owner or panel. The name is copied under the
// lock and the panel is asked after it is released.
int ControlMappingManager::GetPerformAssignment (OmbrixComponent* control)
{
    if (control == nullptr || control->ownerModule.get() == nullptr)
        return -1;
    const auto target = ControlTarget::Of (*control);
    juce::String performName;
    {
        const juce::ScopedLock sl (lock);
        const int index = FirstMappingOf (target.moduleId, target.controlName);
        if (index < 0 || mappings.getUnchecked (index)->GetKind() != MappingData::perform)
            return -1;
        performName = mappings.getUnchecked (index)->data.perfControllerName;
    }
    auto* panel = GetPerformPanel();
    return panel != nullptr ? panel->IndexOfPerformName (performName) : -1;
}

// The list keeps ownership, and the lock is already released when the caller gets the pointer, so
// it must not be kept across a removal.
OmbrixMapping* ControlMappingManager::FindPerformMapping (const juce::String& name) const
{
    const juce::ScopedLock sl (lock);
    for (auto* mapping : mappings)
        if (mapping->IsPerformMappingFor (name))
            return mapping;
    return nullptr;
}

bool ControlMappingManager::HasPerformMapping (const juce::String& name) const
{
    return FindPerformMapping (name) != nullptr;
}

// Records no undo steps and leaves mappings of other kinds that target the module in place.
void ControlMappingManager::RemoveParamMappingsOfModule (int moduleId)
{
    juce::OwnedArray<OmbrixMapping> removed;
    {
        const juce::ScopedLock sl (lock);
        for (int i = mappings.size(); --i >= 0;)
        {
            auto* mapping = mappings.getUnchecked (i);
            if (mapping->GetKind() == MappingData::param && mapping->GetTargetModuleID() == moduleId)
                removed.add (mappings.removeAndReturn (i));
        }
    }
    if (removed.isEmpty())
        return;
    // The mappings are destroyed here, outside the lock.
    removed.clear();
    TriggerRefresh();
}

// Goes from the internal name to the panel index and from there to the name shown. An unknown name
// or a missing panel gives an empty string.
juce::String ControlMappingManager::GetPerformControlLabel (const juce::String& performName) const
{
    auto* panel = GetPerformPanel();
    if (panel == nullptr)
        return {};
    const int index = panel->IndexOfPerformName (performName);
    return index >= 0 ? panel->GetPerformControlName (index) : juce::String();
}

//==============================================================================
bool ControlMappingManager::HasPerformPanel() const
{
    return GetPerformPanel() != nullptr;
}

bool ControlMappingManager::IsOnPerformPanel (OmbrixComponent& control) const
{
    auto* panel = GetPerformPanelModule();
    // The null test matters: without it, a control with no owner would match a missing panel. The
    // cast makes both sides the same base pointer for the comparison.
    return panel != nullptr && control.ownerModule.get() == static_cast<ControlOwner*> (panel);
}

juce::StringArray ControlMappingManager::CollectPerformControlNames (int kind) const
{
    auto* panel = GetPerformPanel();
    return panel != nullptr ? panel->CollectPerformControlNames (kind) : juce::StringArray();
}

juce::StringArray ControlMappingManager::CollectAssignablePerformControls (int kind) const
{
    auto* panel = GetPerformPanel();
    return panel != nullptr ? panel->CollectAssignablePerformControls (kind) : juce::StringArray();
}

int ControlMappingManager::IndexOfDrivingPerformControl (OmbrixComponent& control) const
{
    auto* panel = GetPerformPanel();
    auto* panelModule = GetPerformPanelModule();
    // Serves only as a test that the first mapping is of the perform kind; the result comes from
    // the panel lookup at the end. The const_cast is needed because the two helpers are not const,
    // though they change nothing.
    const int index = const_cast<ControlMappingManager*> (this)->GetPerformAssignment (&control);
    if (panel == nullptr || panelModule == nullptr || index < 0)
        return -1;
    // The panel index of the driving perform control, then its place among
    // the perform controls of its kind.
    juce::String performName;
    {
        const auto target = ControlTarget::Of (control);
        const juce::ScopedLock sl (lock);
        const int first = const_cast<ControlMappingManager*> (this)->FirstMappingOf (target.moduleId, target.controlName);
        if (first >= 0)
            performName = mappings.getUnchecked (first)->data.perfControllerName;
    }
    return panel->IndexOfPerformControl (panelModule->FindComponentByName (performName));
}

//==============================================================================
void ControlMappingManager::PaintLearnOverlay (juce::Graphics& g, OmbrixComponent* control)
{
    if (control == nullptr || control->component == nullptr)
        return;
    auto* module = dynamic_cast<Module*> (control->ownerModule.get());
    if (module == nullptr)
        return;
    // Both the module and the control name must match, because modules can hold controls with
    // equal names.
    const bool isTarget = (int) module->OmbrixComponent::componentID == learnTarget.moduleId
                       && control->name == learnTarget.controlName;
    const auto bounds = control->component->getLocalBounds();
    g.setOpacity (1.0f);
    // Purple marks the learn target and blue the other controls, at 0.3 of full opacity so that
    // the control stays visible underneath.
    g.setColour (juce::Colour (isTarget ? 0xff800080 : 0xff0000ff).withMultipliedAlpha (0.3f));
    g.fillRect (bounds);
    if (isTarget)
    {
        g.setColour (juce::Colour (0xffffffff));
        g.drawRect (bounds, 1);
    }
    // The label is drawn from a copy, so the lock is not held while painting and the original may
    // be removed meanwhile.
    std::unique_ptr<OmbrixMapping> copy;
    {
        const juce::ScopedLock sl (lock);
        const int index = FirstMappingOf ((int) module->OmbrixComponent::componentID, control->name);
        if (index >= 0)
            copy = std::make_unique<OmbrixMapping> (*mappings.getUnchecked (index));
    }
    if (copy == nullptr)
        return;
    // Taking one pixel off each side leaves 1 by 1 of a 3 by 3 area; anything smaller gets an
    // empty area.
    auto area = bounds.getWidth() < 3 || bounds.getHeight() < 3 ? bounds.withSize (0, 0) : bounds.reduced (1);
    copy->DrawLabel (g, area, isTarget);
}
