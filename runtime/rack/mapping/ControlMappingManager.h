#pragma once

#include "runtime/rack/mapping/OmbrixMapping.h"
#include "runtime/controls/base/ControlLearning.h"
#include "runtime/controls/base/OmbrixComponent.h"
#include "host/audio/MidiMappingHook.h"
#include "host/ui/SafeDialog.h"
#include "host/dialogs/SafeMsgDialog.h"

class CabinetMgr;
class Module;
class AutoParameter;
class PerformPanel;

// The one owner of a rack's control mappings. It learns MIDI, keys and
// perform controls for a chosen control, drives controls from them through
// each mapping's range and curve, keeps the 128 automation parameters, is the
// audio path's MIDI hook, the model of the mapping table, and writes and
// reads the mappings of a rack preset. Every change of the list is an undo
// step in the rack's undo manager.
//
// Threads: HandleMidiEvent and HandleMidiMessage run on the audio thread;
// everything else on the message thread. The lock guards the list and what
// the hook reads; the message thread holds it only to change or copy the
// list, never while it paints or refreshes. While learning, the audio thread
// only hands the message over through a lock-free queue: the message thread
// makes the mapping and records its steps.
class ControlMappingManager : public juce::TableListBoxModel,
                              public juce::KeyListener,
                              public juce::AsyncUpdater,
                              public juce::ChangeBroadcaster,
                              public SafeDialogListener,
                              public juce::ChangeListener,
                              public juce::Timer,
                              public juce::Slider::Listener,
                              public ControlLearning,
                              public MidiMappingHook,
                              private OmbrixComponentListener
{
public:
    explicit ControlMappingManager (OmbrixObjects* objects);
    ~ControlMappingManager() override;

    //==========================================================================
    // List primitives (message thread)
    void AddMapping (const MappingData& data);
    // The last mapping of the data's kind, source and target.
    void RemoveMapping (const MappingData& data);
    // The last mapping of the data's target component takes the data.
    void UpdateMapping (const MappingData& data);
    int IndexOfMappingByComponentID (int componentId) const;
    void TriggerRefresh() { triggerAsyncUpdate(); }
    void handleAsyncUpdate() override;

    int GetNumMappings() const;
    // A copy of the data of mapping i (empty data out of range).
    MappingData GetMappingData (int index) const;
    // The mapping at i, for message-thread callers that hold no lock across
    // changes; null out of range.
    OmbrixMapping* GetMapping (int index) const;

    //==========================================================================
    // Unlearning
    void UnlearnControl (OmbrixComponent* control, bool withUndo);
    void UnlearnAll();
    void RemoveMappingsOfModule (Module& module, bool withUndo);
    void RetargetMappingsOfModule (Module& oldModule, Module& newModule);

    //==========================================================================
    // Learning
    void SetLearnMode (bool on);
    bool IsLearnMode() const noexcept { return learnMode; }
    bool SetLearnTarget (OmbrixComponent* control, bool autoExit);
    const ControlTarget& GetLearnTarget() const noexcept { return learnTarget; }
    OmbrixMapping* FindVariationMapping (int componentId);

    //==========================================================================
    // The MIDI hook (audio thread)
    bool HandleMidiMessage (const juce::MidiMessage& message);
    bool HandleMidiEvent (const juce::uint8* data, int numBytes) override;
    // Takes the messages the audio thread learnt and makes their mappings
    // (message thread; the learn timer calls it).
    void ProcessLearntMessages();

    //==========================================================================
    // Persistence
    void SaveMappings (juce::ValueTree& parent);
    void LoadMappings (const juce::ValueTree& parent);
    void CollectPerformMappings (juce::ValueTree& parent);
    void SavePerformMappings (juce::PropertiesFile& file);

    //==========================================================================
    // Keys and perform controls
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    bool keyStateChanged (bool isKeyDown, juce::Component* origin) override;
    bool HandleKeyEvent (int keyCode, bool pressed);
    // Releases the held keys that the check reports up (the framework's key
    // state unless a test gives its own).
    bool ReleaseHeldKeys (const std::function<bool (int)>& isKeyDown);
    const juce::Array<int>& GetHeldKeys() const noexcept { return heldKeys; }
    bool PerformControlChanged (const juce::String& name, double value);
    // Set by the rack's preset loading while a preset loads: perform
    // controls then change nothing.
    void SetPresetLoading (bool loading) noexcept { presetLoading = loading; }
    void AssignToPerformControl (OmbrixComponent* control, const juce::String& name);
    void UnlearnPerformAssignments (OmbrixComponent* performControl);
    void UnlearnPerformControl (OmbrixComponent* control);
    int GetPerformAssignment (OmbrixComponent* control);
    OmbrixMapping* FindPerformMapping (const juce::String& name) const;
    bool HasPerformMapping (const juce::String& name) const;
    void RemoveParamMappingsOfModule (int moduleId);
    void PaintLearnOverlay (juce::Graphics& g, OmbrixComponent* control);
    // The label the perform panel shows for a perform control; empty when
    // the rack has no panel or no such control.
    juce::String GetPerformControlLabel (const juce::String& performName) const;

    //==========================================================================
    // Automation parameters
    int FindAutomationParameter (OmbrixComponent* control) const;
    juce::String GetAutomationParameterName (int index) const override;
    AutoParameter* GetAutomationParameter (int index) const;
    void AssignAutomationParameter (OmbrixComponent* control, int menuIndex);
    bool dialogButtonPressed (const juce::String& dialogId, int result) override;
    bool closeButtonPressed (const juce::String&) override { return true; }
    void UnassignAutomationParameter (int index);
    void UnassignAutomationParameterOfControl (OmbrixComponent* control);
    void UnassignParametersOfModule (int moduleId);
    void AddParameterMapping (int index, OmbrixComponent* control, const juce::String& name);
    void SetParameterAssignment (int index, OmbrixComponent* control, const juce::String& name);
    void ReleaseAutomationParameter (int index);
    void ResetAutomationParameters();
    void BuildAutomationMenu (OmbrixComponent* control, juce::PopupMenu& menu) const;
    const juce::Array<int>& GetAssignedIndices() const noexcept { return assignedIndices; }
    // The module id whose control parameter i drives; 0 when unassigned.
    juce::uint32 GetAutomationTargetModule (int index) const;
    SafeMsgDialog& GetDialog() noexcept { return dialog; }

    //==========================================================================
    // The mapping table
    void SetTable (juce::TableListBox* newTable) noexcept { table = newTable; }
    juce::TableListBox* GetTable() const noexcept { return table; }
    int getNumRows() override;
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell (int row, int column, bool selected, juce::Component* existing) override;
    void cellClicked (int row, int column, const juce::MouseEvent& e) override;
    void sortOrderChanged (int columnId, bool forwards) override;
    juce::String getCellTooltip (int row, int column) override;
    juce::String GetCellText (OmbrixMapping& mapping, int column);
    int CompareMappings (OmbrixMapping& a, OmbrixMapping& b);
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback() override;
    void SetLevelTimerRunning (bool running);
    const juce::Array<int>& GetLevelCache() const noexcept { return levelCache; }
    static juce::StringArray GetColumnNames();

    //==========================================================================
    // ControlLearning: what the rack's controls ask
    bool IsMappingLearnOn() const override { return learnMode; }
    void SetMappingLearnMode (bool on) override { SetLearnMode (on); }
    bool SetMappingLearnTarget (OmbrixComponent& control, bool autoExit) override { return SetLearnTarget (&control, autoExit); }
    void PaintMappingLearnOverlay (juce::Graphics& g, OmbrixComponent& control) override { PaintLearnOverlay (g, &control); }
    void UnlearnControl (OmbrixComponent& control, bool withUndo) override { UnlearnControl (&control, withUndo); }
    bool HasPerformPanel() const override;
    bool IsOnPerformPanel (OmbrixComponent& control) const override;
    juce::StringArray CollectPerformControlNames (int kind) const override;
    juce::StringArray CollectAssignablePerformControls (int kind) const override;
    int IndexOfDrivingPerformControl (OmbrixComponent& control) const override;
    void AssignToPerformControl (OmbrixComponent& control, const juce::String& name) override { AssignToPerformControl (&control, name); }
    void UnlearnPerformAssignments (OmbrixComponent& control) override { UnlearnPerformAssignments (&control); }
    void UnlearnPerformControl (OmbrixComponent& control) override { UnlearnPerformControl (&control); }
    int FindAutomationParameter (OmbrixComponent& control) const override { return FindAutomationParameter (&control); }
    void AssignAutomationParameter (OmbrixComponent& control, int menuIndex) override { AssignAutomationParameter (&control, menuIndex); }
    bool IsRemoteLearning() const override;
    void RemoteControlClicked (OmbrixComponent& control) override;
    void PaintRemoteOverlay (juce::Graphics& g, OmbrixComponent& control) override;

    // Records one step in the rack's undo manager (message thread): action 0
    // added, 1 removed.
    void RecordStep (const MappingData& data, int action);

    CabinetMgr* GetRack() const;
    PerformPanel* GetPerformPanel() const;
    Module* GetPerformPanelModule() const;

    // The number of learnt messages the audio thread can hand over before
    // the message thread takes them; more are dropped (still consumed).
    static constexpr int learnQueueSize = 64;
    static constexpr int learnMessageBytes = 32;

private:
    void ComponentBeingDeleted (OmbrixComponent* control) override;
    // Resolves the mapping's target on the message thread for the hook and
    // listens for its deletion (under the lock).
    void CacheTarget (OmbrixMapping& mapping);
    void RefreshCachedTargets();
    void RepaintControl (OmbrixComponent* control);
    void RepaintTargetOf (OmbrixMapping& mapping);
    // Applies a matched message to one mapping's control (under the lock).
    void ApplyMidi (OmbrixMapping& mapping, OmbrixComponent& control, const juce::uint8* bytes, int size);
    bool ApplyMidiLocked (const juce::uint8* bytes, int size);
    void LearnMessage (const juce::MidiMessage& message);
    // The learn step of every source: the target's first mapping stays when
    // it already has this source (true), else it is replaced, with a remove
    // step, by the mapping `make` gives (none: nothing is added), with an add
    // step.
    bool LearnForTarget (const ControlTarget& target, const std::function<bool (OmbrixMapping&)>& hasSource,
                         const std::function<OmbrixMapping*()>& make);
    // Calls `apply` for each mapping that `picks`, in list order, whose
    // control is found; true when any was picked (message thread).
    bool ForEachPickedTarget (const std::function<bool (OmbrixMapping&)>& picks,
                              const std::function<void (OmbrixMapping&, OmbrixComponent&)>& apply);
    // Takes the control's first mapping out of the list when `takes` agrees.
    std::unique_ptr<OmbrixMapping> TakeFirstMappingOf (OmbrixComponent& control,
                                                       const std::function<bool (OmbrixMapping&)>& takes);
    // Appends a new mapping with its add step.
    void AppendWithStep (OmbrixMapping* mapping);
    void TellPanelNameFree (const juce::String& performName);
    int FirstMappingOf (int moduleId, const juce::String& controlName);
    static bool IsLatchingToggle (OmbrixComponent& control);
    static double ApplyCurve (double v, double curve);
    void SetControlValue (OmbrixComponent& control, double value);

    mutable juce::CriticalSection lock;
    OmbrixObjects* objects = nullptr;
    juce::OwnedArray<OmbrixMapping> mappings;
    ControlTarget learnTarget;
    bool learnMode = false;
    bool autoExitLearn = false;
    juce::Array<int> heldKeys;
    juce::TableListBox* table = nullptr;
    int sortColumn = 0;
    bool sortForwards = true;

    juce::OwnedArray<AutoParameter> ownedParameters;
    juce::WeakReference<AutoParameter> parameters[128];
    juce::Array<int> assignedIndices;
    SafeMsgDialog dialog;
    juce::WeakReference<OmbrixComponent> pendingAssignControl;
    juce::Array<int> levelCache;
    std::atomic<bool> presetLoading { false };
    // The value a min or max knob had when its drag began.
    double knobDragStartValue = 0.0;

    // The audio thread's hand-over of learnt messages.
    struct LearntMessage { juce::uint8 bytes[learnMessageBytes]; int size; };
    juce::AbstractFifo learnFifo { learnQueueSize };
    LearntMessage learnSlots[learnQueueSize] {};
    class LearnPoller;
    std::unique_ptr<LearnPoller> learnPoller;
    // Cleared targets that a listener registration still names.
    juce::Array<juce::WeakReference<OmbrixComponent>> listenedTargets;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ControlMappingManager)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlMappingManager)
};

// One change of a rack's mapping list, recorded after the change was made.
// It acts on the mapping manager of the rack that recorded it.
class ControllerMappingUndo : public juce::UndoableAction
{
public:
    enum Action { added = 0, removed = 1, updated = 2 };

    ControllerMappingUndo (OmbrixObjects* objects, const MappingData& data, int action);
    ControllerMappingUndo (OmbrixObjects* objects, const MappingData& oldData, const MappingData& newData);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 112; }

    OmbrixObjects* objects = nullptr;
    std::unique_ptr<MappingData> dataA, dataB;
    int action = added;
    bool skipFirstPerform = true;

private:
    ControlMappingManager* Manager() const;
    juce::WeakReference<CabinetMgr> rack;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControllerMappingUndo)
};
