/*
 * Keeps the list of mappings from MIDI, keys, perform controls and automation parameters to rack
 * controls, and applies, learns, saves and undoes them. Incoming MIDI enters through
 * HandleMidiEvent: in normal use it goes straight to the cached target controls, while in learn
 * mode it is queued and a timer on the message thread turns it into a mapping. One lock guards the
 * list, the cached pointers and the learn state. Edits change the list first and then record an
 * undo step, which later replays through AddMapping, RemoveMapping and UpdateMapping; these record
 * no steps themselves.
 */
#include "runtime/rack/mapping/ControlMappingManager.h"
#include "runtime/rack/mapping/AutoParameter.h"
#include "runtime/rack/mapping/PerformPanel.h"
#include "runtime/rack/mapping/RemoteLearnState.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/controls/panel/OmbrixToggle.h"
#include "runtime/engine/OmbrixObjects.h"
#include "platform/TranslationTable.h"

// Takes the messages the audio thread learnt while learn mode is on.
class ControlMappingManager::LearnPoller : public juce::Timer
{
public:
    // The manager owns the poller and stops it first in its destructor, so the reference stays
    // valid for each callback.
    explicit LearnPoller (ControlMappingManager& m) : manager (m) {}
    // JUCE timers call back on the message thread, which is where mappings and undo steps have to
    // be made.
    void timerCallback() override { manager.ProcessLearntMessages(); }

private:
    ControlMappingManager& manager;
};

namespace
{
    // The messages the hook looks at: notes, controllers, machine control,
    // start, stop and continue.
    bool IsMappableMidi (const juce::uint8* bytes, int size)
    {
        // Has to come before the read of the first byte.
        if (size < 1)
            return false;
        const int status = bytes[0];
        // Drops the channel, so that 0x93, a note-on for the fourth channel, becomes 0x90.
        const int nibble = status & 0xf0;
        if (nibble == 0x80 || nibble == 0x90 || nibble == 0xb0)
            return true;
        if (status == 0xfa || status == 0xfb || status == 0xfc)
            return true;
        return OmbrixMapping::IsMachineControl (bytes, size);
    }
}

ControlMappingManager::ControlMappingManager (OmbrixObjects* record)
    : objects (record),
      dialog (this, nullptr)
{
    // The parameters are named "1" to "128", one above their index. ownedParameters owns them, and
    // the plain array gives access by index.
    for (int i = 0; i < 128; ++i)
        parameters[i] = ownedParameters.add (new AutoParameter (juce::String (i + 1)));
    // The poller is only created here; SetLearnMode and SetLearnTarget start it.
    learnPoller = std::make_unique<LearnPoller> (*this);
}

ControlMappingManager::~ControlMappingManager()
{
    // Pending callbacks go first, as they would otherwise work on lists that are being emptied.
    learnPoller->stopTimer();
    cancelPendingUpdate();
    {
        const juce::ScopedLock sl (lock);
        // Must come before ownedParameters is cleared, because a Param mapping releases its
        // parameter when it is destroyed.
        mappings.clear();
    }
    // The references are weak, so controls that are already gone are skipped.
    for (auto& target : listenedTargets)
        if (auto* control = target.get())
            control->RemoveListener (this);
    // The table reads the list again now that it is empty, so it keeps no rows for deleted
    // mappings.
    if (table != nullptr)
        table->updateContent();
    assignedIndices.clear();
    ownedParameters.clear();
    stopTimer();
    // Weak references to the manager read null from here on.
    masterReference.clear();
}

CabinetMgr* ControlMappingManager::GetRack() const
{
    return CabinetMgr::Of (objects);
}

Module* ControlMappingManager::GetPerformPanelModule() const
{
    auto* rack = GetRack();
    return rack != nullptr ? rack->GetPerformPanelModule() : nullptr;
}

// Gives null when there is no rack, no panel module or a module of another type, so callers test
// the result.
PerformPanel* ControlMappingManager::GetPerformPanel() const
{
    return dynamic_cast<PerformPanel*> (GetPerformPanelModule());
}

//==============================================================================
void ControlMappingManager::CacheTarget (OmbrixMapping& mapping)
{
    // The lookups run before the lock is taken. It covers just the two pointer writes, so the MIDI
    // path sees the control and its parameter change together.
    auto* control = mapping.FindTargetComponent();
    auto* parameter = control != nullptr ? GetAutomationParameter (FindAutomationParameter (control)) : nullptr;
    {
        const juce::ScopedLock sl (lock);
        mapping.cachedTarget = control;
        mapping.cachedParameter = parameter;
    }
    if (control != nullptr)
    {
        // Several mappings may share a control. The scan keeps the manager from adding itself as a
        // listener, and the control to the list, a second time.
        bool listening = false;
        for (auto& known : listenedTargets)
            listening = listening || known.get() == control;
        if (! listening)
        {
            control->AddListener (this);
            listenedTargets.add (control);
        }
    }
}

void ControlMappingManager::RefreshCachedTargets()
{
    for (int i = 0; i < GetNumMappings(); ++i)
        if (auto* mapping = GetMapping (i))
            CacheTarget (*mapping);
    // Deleted controls leave null references behind, which are dropped here so that the list does
    // not keep growing.
    listenedTargets.removeIf ([] (const juce::WeakReference<OmbrixComponent>& r) { return r.get() == nullptr; });
}

// cachedTarget is a raw pointer, so it is cleared under the lock that the MIDI path holds while
// using it. The mapping itself stays in the list, and a later refresh can look its target up
// again.
void ControlMappingManager::ComponentBeingDeleted (OmbrixComponent* control)
{
    const juce::ScopedLock sl (lock);
    for (auto* mapping : mappings)
        if (mapping->cachedTarget == control)
        {
            mapping->cachedTarget = nullptr;
            mapping->cachedParameter = nullptr;
        }
}

void ControlMappingManager::RepaintControl (OmbrixComponent* control)
{
    if (control == nullptr)
        return;
    // The call needs a rectangle, but its content is not used here.
    juce::Rectangle<int> all;
    control->RepaintThreadSafe (all, false);
}

void ControlMappingManager::RepaintTargetOf (OmbrixMapping& mapping)
{
    RepaintControl (mapping.FindTargetComponent());
}

//==============================================================================
int ControlMappingManager::GetNumMappings() const
{
    const juce::ScopedLock sl (lock);
    return mappings.size();
}

// Returns a copy made under the lock, so it stays valid if the mapping is removed. An index out of
// range gives default data.
MappingData ControlMappingManager::GetMappingData (int index) const
{
    const juce::ScopedLock sl (lock);
    if (auto* mapping = mappings[index])
        return mapping->data;
    return {};
}

// Null for an index out of range. Loops that use it with GetNumMappings test for null, since the
// list may shrink between the two calls. The list still owns the mapping.
OmbrixMapping* ControlMappingManager::GetMapping (int index) const
{
    const juce::ScopedLock sl (lock);
    return mappings[index];
}

// Used by undo and redo, hence no step of its own. The mapping goes to the end of the list, with
// its target cached before the MIDI path can see it.
void ControlMappingManager::AddMapping (const MappingData& data)
{
    auto* mapping = new OmbrixMapping (objects, data);
    CacheTarget (*mapping);
    {
        const juce::ScopedLock sl (lock);
        mappings.add (mapping);
    }
    TriggerRefresh();
}

// Finds the mapping by its content, because an undo step holds a copy of the data and no pointer.
// Kind, target and source must all agree; the search runs from the end and takes out one mapping
// at most.
void ControlMappingManager::RemoveMapping (const MappingData& data)
{
    std::unique_ptr<OmbrixMapping> removed;
    {
        const juce::ScopedLock sl (lock);
        for (int i = mappings.size(); --i >= 0;)
        {
            auto* mapping = mappings.getUnchecked (i);
            if (mapping->data.kind != data.kind)
                continue;
            // The target counts too: two controls may be learnt to one source.
            if (mapping->data.target.controlName != data.target.controlName
                || mapping->data.target.moduleUuidHex != data.target.moduleUuidHex)
                continue;
            // What counts as the same source depends on the kind. An unknown kind leaves this
            // false, so nothing is removed.
            bool sameSource = false;
            switch (data.kind)
            {
                case MappingData::perform:  sameSource = mapping->data.perfControllerName == data.perfControllerName; break;
                // The null test must come first, as the stored message is dereferenced for the
                // comparison.
                case MappingData::midi:     sameSource = data.midiMessage != nullptr && mapping->MatchesMidiMessage (*data.midiMessage); break;
                case MappingData::keyboard: sameSource = mapping->data.keyCode == data.keyCode; break;
                case MappingData::param:    sameSource = mapping->data.autoParamIndex == data.autoParamIndex; break;
                default: break;
            }
            if (sameSource)
            {
                removed.reset (mappings.removeAndReturn (i));
                break;
            }
        }
    }
    // A Param mapping releases its parameter as it goes, outside the lock.
    removed.reset();
    TriggerRefresh();
}

// The target's component ID alone selects the mapping, and the last one in the list with that ID
// wins. Without a match the list stays as it was.
void ControlMappingManager::UpdateMapping (const MappingData& data)
{
    OmbrixMapping* updated = nullptr;
    {
        const juce::ScopedLock sl (lock);
        for (int i = mappings.size(); --i >= 0;)
            if (mappings.getUnchecked (i)->data.target.componentId == data.target.componentId)
            {
                updated = mappings.getUnchecked (i);
                updated->data = data;
                // This pointer belonged to the old data; it is cleared before CacheTarget looks
                // the control up again.
                updated->targetModule = nullptr;
                break;
            }
    }
    if (updated != nullptr)
        CacheTarget (*updated);
    TriggerRefresh();
}

// Searches from the end, so for a shared ID it gives the same mapping that UpdateMapping would
// change.
int ControlMappingManager::IndexOfMappingByComponentID (int componentId) const
{
    const juce::ScopedLock sl (lock);
    for (int i = mappings.size(); --i >= 0;)
        if (mappings.getUnchecked (i)->data.target.componentId == componentId)
            return i;
    return -1;
}

// JUCE merges several triggers into one call on the message thread, so a batch of edits costs one
// refresh. Targets are looked up before the table redraws.
void ControlMappingManager::handleAsyncUpdate()
{
    RefreshCachedTargets();
    if (table != nullptr)
    {
        table->updateContent();
        table->repaint();
    }
}

void ControlMappingManager::RecordStep (const MappingData& data, int action)
{
    auto* rack = GetRack();
    if (rack == nullptr)
        return;
    // The undo manager takes ownership and calls perform at once. skipFirstPerform turns that
    // first call into a no-op, because the list has been changed already. Without a rack no step
    // is kept.
    rack->GetUndoManager().perform (new ControllerMappingUndo (objects, data, action));
}

// Learning and unlearning work on the first mapping of a control, which this finds, or -1. Some
// callers already hold the lock; it may be taken again on the same thread.
int ControlMappingManager::FirstMappingOf (int moduleId, const juce::String& controlName)
{
    const juce::ScopedLock sl (lock);
    for (int i = 0; i < mappings.size(); ++i)
        if (mappings.getUnchecked (i)->TargetsControl (moduleId, controlName))
            return i;
    return -1;
}

// The lock is held only while a mapping is fetched, not while picks or apply run, so apply may
// call into controls freely. The index is checked against the current size on each round.
bool ControlMappingManager::ForEachPickedTarget (const std::function<bool (OmbrixMapping&)>& picks,
                                                 const std::function<void (OmbrixMapping&, OmbrixComponent&)>& apply)
{
    bool used = false;
    for (int i = 0; i < GetNumMappings(); ++i)
    {
        auto* mapping = GetMapping (i);
        if (mapping == nullptr || ! picks (*mapping))
            continue;
        // Set before the target is looked up, so a source whose control is missing still counts as
        // used.
        used = true;
        if (auto* control = mapping->FindTargetComponent())
            apply (*mapping, *control);
    }
    return used;
}

// Ownership moves to the caller, who can then destroy the mapping outside the lock. Finding,
// testing and removing happen under one lock, so the index cannot go stale in between.
std::unique_ptr<OmbrixMapping> ControlMappingManager::TakeFirstMappingOf (OmbrixComponent& control,
                                                                         const std::function<bool (OmbrixMapping&)>& takes)
{
    const auto target = ControlTarget::Of (control);
    const juce::ScopedLock sl (lock);
    const int index = FirstMappingOf (target.moduleId, target.controlName);
    if (index >= 0 && takes (*mappings.getUnchecked (index)))
        return std::unique_ptr<OmbrixMapping> (mappings.removeAndReturn (index));
    return nullptr;
}

void ControlMappingManager::TellPanelNameFree (const juce::String& performName)
{
    // The mapping must already be out of the list when this is called. If one perform control
    // drives two controls and one is unlearnt, the other still uses the name and the panel control
    // is left alone.
    if (HasPerformMapping (performName))
        return;
    if (auto* panel = GetPerformPanel())
        panel->ResetPerformControl (performName);
}

//==============================================================================
void ControlMappingManager::UnlearnControl (OmbrixComponent* control, bool withUndo)
{
    if (control == nullptr)
        return;
    auto removed = TakeFirstMappingOf (*control, [] (OmbrixMapping&) { return true; });
    if (removed == nullptr)
        return;
    // The data is copied because the mapping is destroyed on the next line, while the undo step
    // and the panel still need it.
    const auto data = removed->data;
    removed.reset();
    if (withUndo)
        RecordStep (data, ControllerMappingUndo::removed);
    RepaintControl (control);
    if (data.kind == MappingData::perform)
        TellPanelNameFree (data.perfControllerName);
    TriggerRefresh();
    sendChangeMessage();
}

void ControlMappingManager::UnlearnAll()
{
    auto* rack = GetRack();
    // Opens a transaction of its own, so that one undo brings all the mappings back.
    if (rack != nullptr)
        rack->GetUndoManager().beginNewTransaction (Translate ("Unlearn All"));
    juce::OwnedArray<OmbrixMapping> removed;
    {
        const juce::ScopedLock sl (lock);
        // Empties the list in one move, so MIDI waits only for a swap; the mappings are destroyed
        // further down, outside the lock.
        removed.swapWith (mappings);
    }
    // Last first, so that undo adds them back in their order.
    for (int i = removed.size(); --i >= 0;)
        RecordStep (removed.getUnchecked (i)->data, ControllerMappingUndo::removed);
    removed.clear();
    if (auto* panel = GetPerformPanel())
        panel->ResetRenamedPerformControls();
    if (table != nullptr)
        table->updateContent();
    if (rack != nullptr)
        rack->RepaintAllControls();
    TriggerRefresh();
    sendChangeMessage();
}

void ControlMappingManager::RemoveMappingsOfModule (Module& module, bool withUndo)
{
    // Mappings onto the perform panel's own controls are left in place.
    if (&module == GetPerformPanelModule())
        return;
    const int moduleId = (int) module.OmbrixComponent::componentID;
    const auto moduleHex = module.GetModuleIDText();
    juce::OwnedArray<OmbrixMapping> removed;
    {
        const juce::ScopedLock sl (lock);
        for (int i = mappings.size(); --i >= 0;)
        {
            auto* mapping = mappings.getUnchecked (i);
            // Either identifier is enough, the stored ID text or the component ID of the module.
            if (mapping->data.target.moduleUuidHex == moduleHex || mapping->GetTargetModuleID() == moduleId)
                removed.add (mappings.removeAndReturn (i));
        }
    }
    if (removed.isEmpty())
        return;
    for (auto* mapping : removed)
    {
        if (withUndo)
        {
            RecordStep (mapping->data, ControllerMappingUndo::removed);
            RepaintTargetOf (*mapping);
        }
        // All mappings of the module have left the list by now, so the check in TellPanelNameFree
        // counts only those of other modules.
        if (mapping->data.kind == MappingData::perform)
            TellPanelNameFree (mapping->data.perfControllerName);
    }
    removed.clear();
    TriggerRefresh();
    sendChangeMessage();
}

void ControlMappingManager::RetargetMappingsOfModule (Module& oldModule, Module& newModule)
{
    const int oldId = (int) oldModule.OmbrixComponent::componentID;
    {
        const juce::ScopedLock sl (lock);
        for (auto* mapping : mappings)
            if (mapping->GetTargetModuleID() == oldId)
            {
                // The module pointer and the stored ID text change together, so that lookups and
                // saved data name the same module. Control names are kept.
                mapping->SetTargetModule (&newModule);
                mapping->data.target.moduleUuidHex = newModule.GetModuleIDText();
            }
    }
    TriggerRefresh();
}

//==============================================================================
void ControlMappingManager::SetLearnMode (bool on)
{
    if (on == learnMode)
        return;
    {
        // HandleMidiEvent reads these under the same lock, so it cannot see learn mode on with a
        // target left from an earlier session.
        const juce::ScopedLock sl (lock);
        learnMode = on;
        learnTarget = ControlTarget();
        autoExitLearn = false;
    }
    // Nothing here stops the timer when learning ends; ProcessLearntMessages does so once it has
    // emptied the queue.
    if (on)
        learnPoller->startTimer (10);
    if (auto* rack = GetRack())
        rack->RepaintAllControls();
    sendChangeMessage();
}

bool ControlMappingManager::SetLearnTarget (OmbrixComponent* control, bool autoExit)
{
    if (control == nullptr)
        return false;
    // Looked up before learnTarget is overwritten, so that the old target's highlight can be
    // repainted away.
    OmbrixComponent* oldControl = nullptr;
    if (auto* rack = GetRack())
        if (auto* oldModule = rack->FindModuleByComponentID ((juce::uint32) learnTarget.moduleId))
            oldControl = oldModule->FindComponentByName (learnTarget.controlName);
    {
        const juce::ScopedLock sl (lock);
        // Turns learn mode on by itself; the first source learnt then ends it again.
        if (autoExit)
        {
            learnMode = true;
            autoExitLearn = true;
        }
        learnTarget = ControlTarget::Of (*control);
    }
    if (learnMode && ! learnPoller->isTimerRunning())
        learnPoller->startTimer (10);
    RepaintControl (oldControl);
    RepaintControl (control);
    sendChangeMessage();
    return true;
}

// The component ID is compared only within the IO module, so an equal ID in another module does
// not match.
OmbrixMapping* ControlMappingManager::FindVariationMapping (int componentId)
{
    auto* rack = GetRack();
    auto* io = rack != nullptr ? rack->GetIOModule() : nullptr;
    if (io == nullptr)
        return nullptr;
    const juce::ScopedLock sl (lock);
    for (auto* mapping : mappings)
        if (mapping->FindTargetModule() == io && mapping->data.target.componentId == componentId)
            return mapping;
    return nullptr;
}

//==============================================================================
bool ControlMappingManager::HandleMidiMessage (const juce::MidiMessage& message)
{
    return HandleMidiEvent (message.getRawData(), message.getRawDataSize());
}

bool ControlMappingManager::HandleMidiEvent (const juce::uint8* bytes, int size)
{
    if (bytes == nullptr || ! IsMappableMidi (bytes, size))
        return false;
    // Held through the whole event, so a control cannot drop out of the cache while its value is
    // being applied.
    const juce::ScopedLock sl (lock);
    if (learnMode)
    {
        if (learnTarget.moduleId == 0)
            return false;
        // The message thread makes the mapping and its undo steps; a message
        // that does not fit the queue is still taken.
        if (size <= learnMessageBytes)
        {
            // A write scope publishes its slot when it ends, which is after the copy below, so the
            // poller does not read a half-filled slot.
            const auto scope = learnFifo.write (1);
            // Zero means that the queue is full, and the message is dropped.
            if (scope.blockSize1 > 0)
            {
                auto& slot = learnSlots[scope.startIndex1];
                std::memcpy (slot.bytes, bytes, (size_t) size);
                slot.size = size;
            }
        }
        return true;
    }
    return ApplyMidiLocked (bytes, size);
}

bool ControlMappingManager::IsLatchingToggle (OmbrixComponent& control)
{
    return dynamic_cast<OmbrixToggle*> (&control) != nullptr;
}

// Bends a 0 to 1 position while keeping both ends. For v = 0.25, a curve of 1 takes the square
// root and gives 0.5, a curve of -1 squares it and gives 0.0625, and a curve of 0 leaves it alone.
double ControlMappingManager::ApplyCurve (double v, double curve)
{
    if (curve == 0.0 || v == 0.0)
        return v;
    if (curve > 0.0)
        return std::pow (v, 1.0 / (curve + 1.0));
    return std::pow (v, 1.0 - curve);
}

void ControlMappingManager::SetControlValue (OmbrixComponent& control, double value)
{
    control.SetNormalizedValueThreadSafe (value, true, true, true);
}

// The caller must hold the lock. One message may match several mappings and drives them all. Only
// cached targets are used, which spares a search through the rack for each message.
bool ControlMappingManager::ApplyMidiLocked (const juce::uint8* bytes, int size)
{
    bool used = false;
    for (auto* mapping : mappings)
    {
        if (! mapping->MatchesMidiBytes (bytes, size))
            continue;
        used = true;
        if (auto* control = mapping->cachedTarget)
            ApplyMidi (*mapping, *control, bytes, size);
    }
    return used;
}

void ControlMappingManager::ApplyMidi (OmbrixMapping& mapping, OmbrixComponent& control, const juce::uint8* bytes, int size)
{
    const int nibble = bytes[0] & 0xf0;
    const bool latching = IsLatchingToggle (control);
    const auto toggleIsOn = [&control]
    {
        auto* button = dynamic_cast<juce::Button*> (control.component);
        return button != nullptr && button->getToggleState();
    };
    double v = 0.0;
    bool apply = true;
    if (nibble == 0xb0)
    {
        // A controller message without a value byte counts as 0.
        const int c = size > 2 ? bytes[2] : 0;
        if (latching)
        {
            // Flips only on the way up through 64. With 10 as the last value, the series 70, 100,
            // 20, 90 flips at 70 and at 90.
            apply = c >= 64 && (int) mapping.lastValue < 64;
            v = toggleIsOn() ? 0.0 : 1.0;
        }
        else
        {
            v = c / 127.0;
        }
        // Stored even when nothing is applied, since the next crossing is judged against it. The
        // field holds 0 to 127 here, but 0 to 1 in PerformControlChanged.
        mapping.lastValue = c;
    }
    else if (nibble == 0x80 || nibble == 0x90)
    {
        // By MIDI convention, a note-on with velocity 0 is a note-off.
        const bool noteOn = nibble == 0x90 && size > 2 && bytes[2] != 0;
        if (latching)
        {
            apply = noteOn;
            v = toggleIsOn() ? 0.0 : 1.0;
        }
        else
        {
            // Velocity plays no part beyond that: a held note gives the top of the range and its
            // release the bottom.
            v = noteOn ? 1.0 : 0.0;
        }
    }
    if (! apply)
        return;
    // Curve first, then range. With v = 0.25, curve 1 and a range of 0.2 to 0.6, the curve gives
    // 0.5 and the result is 0.4.
    v = ApplyCurve (v, mapping.data.target.curve);
    const double out = mapping.data.target.controllerMin
                     + (mapping.data.target.controllerMax - mapping.data.target.controllerMin) * v;
    // Both the parameter and the control are written on this path, and the parameter's listeners
    // are not called from here.
    if (auto* parameter = mapping.cachedParameter)
    {
        parameter->setValue ((float) out);
        parameter->lastSentValue = (float) out;
    }
    SetControlValue (control, out);
}

void ControlMappingManager::ProcessLearntMessages()
{
    for (;;)
    {
        LearntMessage message {};
        {
            // The message is copied out and the scope closed before learning starts, so the slot
            // is free again for the MIDI path.
            const auto scope = learnFifo.read (1);
            if (scope.blockSize1 == 0)
                break;
            message = learnSlots[scope.startIndex1];
        }
        // Messages that arrived after an auto-exit learn have been taken
        // already; they make nothing.
        if (learnMode && learnTarget.moduleId != 0)
            LearnMessage (juce::MidiMessage (message.bytes, message.size, 0.0));
    }
    // Stopping here rather than in SetLearnMode lets the queue drain first, so no old message
    // waits for the next session.
    if (! learnMode)
        learnPoller->stopTimer();
}

// Takes ownership of a heap-allocated mapping. The target is cached before the mapping enters the
// list, and the step is recorded after it.
void ControlMappingManager::AppendWithStep (OmbrixMapping* mapping)
{
    CacheTarget (*mapping);
    {
        const juce::ScopedLock sl (lock);
        mappings.add (mapping);
    }
    RecordStep (mapping->data, ControllerMappingUndo::added);
    TriggerRefresh();
    RepaintTargetOf (*mapping);
}

// Gives the target a new source in place of its first mapping. True means that this mapping
// already had the source and nothing changed; false covers the rest, even when make returns null.
bool ControlMappingManager::LearnForTarget (const ControlTarget& target, const std::function<bool (OmbrixMapping&)>& hasSource,
                                            const std::function<OmbrixMapping*()>& make)
{
    std::unique_ptr<OmbrixMapping> replaced;
    {
        const juce::ScopedLock sl (lock);
        const int index = FirstMappingOf (target.moduleId, target.controlName);
        if (index >= 0)
        {
            if (hasSource (*mappings.getUnchecked (index)))
                return true;
            replaced.reset (mappings.removeAndReturn (index));
        }
    }
    if (replaced != nullptr)
    {
        // Recorded before the new mapping's step, so undo removes the new one first and then
        // restores the old one.
        RecordStep (replaced->data, ControllerMappingUndo::removed);
        replaced.reset();
        TriggerRefresh();
    }
    if (auto* mapping = make())
        AppendWithStep (mapping);
    return false;
}

void ControlMappingManager::LearnMessage (const juce::MidiMessage& message)
{
    // A copy, because SetLearnMode clears learnTarget.
    const auto target = learnTarget;
    LearnForTarget (target, [&message] (OmbrixMapping& m) { return m.MatchesMidiMessage (message); },
                    [&] { return new OmbrixMapping (objects, message, target); });
    if (autoExitLearn)
    {
        // Must come before the message is handled again, or it would not reach the new mapping.
        SetLearnMode (false);
        // The control takes the learnt message's value at once.
        HandleMidiMessage (message);
    }
}

//==============================================================================
void ControlMappingManager::SaveMappings (juce::ValueTree& parent)
{
    auto* rack = GetRack();
    auto* panel = GetPerformPanelModule();
    const juce::ScopedLock sl (lock);
    for (int i = 0; i < mappings.size(); ++i)
    {
        auto* mapping = mappings.getUnchecked (i);
        const int moduleId = mapping->GetTargetModuleID();
        auto* module = rack != nullptr && moduleId != 0 ? rack->FindModuleByComponentID ((juce::uint32) moduleId) : nullptr;
        // Mappings whose module is not in the rack, or whose kind is not valid, are not saved.
        if (module == nullptr || ! mapping->HasValidKind())
            continue;
        // Apart from Param mappings, those onto the panel's own controls are skipped here;
        // CollectPerformMappings gathers them.
        if (mapping->GetKind() != MappingData::param && module == panel)
            continue;
        // Named after the list index, so skipped mappings leave gaps in the numbers. LoadMappings
        // goes by the order of the children and does not read these names.
        juce::ValueTree child ("c_" + juce::String (i));
        mapping->SaveToTree (child);
        parent.appendChild (child, nullptr);
    }
}

// Adds to the mappings already in the list and records no undo steps.
void ControlMappingManager::LoadMappings (const juce::ValueTree& parent)
{
    for (const auto& child : parent)
    {
        auto mapping = std::make_unique<OmbrixMapping> (objects, child);
        // A child that yields no usable kind is dropped, and its mapping is freed here.
        if (mapping->GetKind() == MappingData::none)
            continue;
        CacheTarget (*mapping);
        const juce::ScopedLock sl (lock);
        mappings.add (mapping.release());
    }
    TriggerRefresh();
}

// The counterpart of the panel test in SaveMappings: only mappings onto the perform panel are
// taken, Param ones excepted.
void ControlMappingManager::CollectPerformMappings (juce::ValueTree& parent)
{
    auto* panel = GetPerformPanelModule();
    if (panel == nullptr)
        return;
    const juce::ScopedLock sl (lock);
    for (int i = 0; i < mappings.size(); ++i)
    {
        auto* mapping = mappings.getUnchecked (i);
        if (mapping->GetTargetModuleID() != (int) panel->OmbrixComponent::componentID
            || mapping->GetKind() == MappingData::param || ! mapping->HasValidKind())
            continue;
        juce::ValueTree child ("c_" + juce::String (i));
        mapping->SaveToTree (child);
        parent.appendChild (child, nullptr);
    }
}

void ControlMappingManager::SavePerformMappings (juce::PropertiesFile& file)
{
    juce::ValueTree performer ("performer");
    CollectPerformMappings (performer);
    // Without a panel the tree is empty, yet the entry is still written and replaces an earlier
    // one.
    file.setValue ("Perform Mappings", performer.toXmlString());
}

//==============================================================================
bool ControlMappingManager::IsRemoteLearning() const
{
    auto* rack = GetRack();
    auto* state = rack != nullptr ? rack->GetRemoteLearnState() : nullptr;
    return state != nullptr && state->IsLearning();
}

void ControlMappingManager::RemoteControlClicked (OmbrixComponent& control)
{
    if (auto* rack = GetRack())
        if (auto* state = rack->GetRemoteLearnState())
            state->ControlClicked (&control);
}

void ControlMappingManager::PaintRemoteOverlay (juce::Graphics& g, OmbrixComponent& control)
{
    if (auto* rack = GetRack())
        if (auto* state = rack->GetRemoteLearnState())
            state->PaintOverlay (g, &control);
}

//==============================================================================
ControllerMappingUndo::ControllerMappingUndo (OmbrixObjects* record, const MappingData& data, int kind)
    : objects (record), dataA (std::make_unique<MappingData> (data)), action (kind), rack (CabinetMgr::Of (record))
{
}

// An update step keeps copies of both states, the old one for undo and the new one for redo, so it
// does not depend on the mapping staying alive.
ControllerMappingUndo::ControllerMappingUndo (OmbrixObjects* record, const MappingData& oldData, const MappingData& newData)
    : objects (record), dataA (std::make_unique<MappingData> (oldData)), dataB (std::make_unique<MappingData> (newData)),
      action (updated), rack (CabinetMgr::Of (record))
{
}

// The rack may be gone by the time a step is replayed; the result is then null and the step does
// nothing.
ControlMappingManager* ControllerMappingUndo::Manager() const
{
    auto* owner = rack.get();
    return owner != nullptr ? owner->GetControlMappingManager() : nullptr;
}

bool ControllerMappingUndo::perform()
{
    // The edit was made before the step was recorded, so doing it again would add or remove a
    // mapping twice. Later calls are redos and do the work.
    if (skipFirstPerform)
    {
        skipFirstPerform = false;
        return true;
    }
    if (auto* manager = Manager())
    {
        switch (action)
        {
            case added:   manager->AddMapping (*dataA); break;
            case removed: manager->RemoveMapping (*dataA); break;
            case updated: if (dataB != nullptr) manager->UpdateMapping (*dataB); break;
            default: break;
        }
        manager->TriggerRefresh();
    }
    // True even without a manager, because JUCE treats false as a failed action.
    return true;
}

// Mirrors perform: an added mapping is removed and a removed one is added, at the end of the list.
// An update writes the old data back, found by its component ID.
bool ControllerMappingUndo::undo()
{
    if (auto* manager = Manager())
    {
        switch (action)
        {
            case added:   manager->RemoveMapping (*dataA); break;
            case removed: manager->AddMapping (*dataA); break;
            case updated: manager->UpdateMapping (*dataA); break;
            default: break;
        }
        manager->TriggerRefresh();
    }
    return true;
}
