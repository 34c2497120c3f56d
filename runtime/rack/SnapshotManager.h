#pragma once

#include "platform/JuceIncludes.h"
#include "runtime/controls/base/OmbrixComponent.h"
#include "host/ui/SafeDialog.h"

#include <atomic>
#include <functional>
#include <memory>

class OmbrixObjects;
class CabinetMgr;
class SafeMsgDialog;
class SnapshotManager;

// The invisible control a variation owns, so that a controller mapping can
// target it by component ID. A trigger sends a change message, which reaches
// the listening manager later on the message thread; without a listener a
// trigger does nothing. Any thread.
class SnapShotComponent : public OmbrixComponent,
                          public juce::ChangeBroadcaster
{
public:
    explicit SnapShotComponent (OmbrixObjects* record);
    ~SnapShotComponent() override;

    // Any value but 0 triggers (mappings through SetNormalizedValue and
    // SetValueThreadSafe end here).
    void SetValue (double value, bool updateControl, bool notifyJava) override;
    // A learn overlay repaints its target: that sends a change message too
    // (the variations dialog follows it), but asks for no recall.
    void RepaintThreadSafe (juce::Rectangle<int>& area, bool deferred) override;
    // Only exactly 1.0 triggers: the value a mapped controller sends at its top.
    void SetNormalizedValueThreadSafe (double proportion, bool updateControl, bool notifyJava,
                                       bool sendChangeMessage) override;

    // True once since the last call when a value asked for a recall; a
    // repaint alone sends its change message without asking. Any thread.
    bool TakeRecallRequest() noexcept { return recallRequested.exchange (false); }

private:
    void Trigger();

    std::atomic<bool> recallRequested { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnapShotComponent)
};

// One named variation: the stored states of the rack's Java modules. Copies
// share the component (it goes with its last owner) and the state tree.
struct Variation
{
    juce::String name;
    std::shared_ptr<SnapShotComponent> component;
    juce::ValueTree state;

    juce::uint32 GetComponentID() const noexcept { return component != nullptr ? component->componentID : 0u; }
};

// One undoable change of the variation list. The manager has made the change
// before it hands the action over, so the first perform does nothing.
class SnapshotUndo : public juce::UndoableAction
{
public:
    enum Kind { added = 0, removed = 1, changed = 2 };

    SnapshotUndo (SnapshotManager& manager, int kind, const Variation& before, const Variation& after,
                  int beforeIndex, int afterIndex);
    SnapshotUndo (SnapshotManager& manager, int kind, const Variation& variation, int index);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 200; }

private:
    SnapshotManager& manager;
    int kind;
    bool skipFirstPerform = true;
    Variation before;
    int beforeIndex;
    Variation after;
    int afterIndex;
    bool reloadAfter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnapshotUndo)
};

// What variations need of the control mappings, which live above the rack:
// the owner of both fills these in. Each is skipped while it is empty.
struct VariationMappingHooks
{
    // True while mappings are being learned.
    std::function<bool()> isLearning;
    // The component ID of the control armed for learning (0: none).
    std::function<juce::uint32()> learnTargetID;
    // Switches learning off.
    std::function<void()> stopLearning;
    // Removes the first mapping that targets the control, undoably when asked.
    std::function<void (OmbrixComponent& control, bool withUndo)> unlearnControl;
};

// The named variations of one rack: snapshots of the states of all its Java
// modules, saved, recalled, renamed, moved and deleted with undo, written
// into and read from a preset's "snapshots" child. Message thread, except
// LoadVariation, which other threads may call (the load is then deferred).
class SnapshotManager : public SafeDialogListener,
                        public juce::AsyncUpdater,
                        public juce::ChangeListener
{
public:
    SnapshotManager (OmbrixObjects* record, CabinetMgr& rack);
    ~SnapshotManager() override;

    bool SaveVariation (const juce::String& name);
    bool LoadVariation (int index);
    bool LoadVariationByName (const juce::String& name);
    bool DeleteVariation (int index, bool withUndo);
    bool DeleteVariationByName (const juce::String& name, bool beginTransaction);
    bool RenameVariation (const juce::String& oldName, const juce::String& newName);
    void MoveVariation (const juce::String& name, int newIndex, bool withUndo, bool beginTransaction);
    // For undo and redo: a negative index or one past the end appends.
    void InsertVariation (const Variation& variation, int index);
    void ReplaceVariation (int index, const Variation& variation);
    void ClearVariations();

    int FindVariationIndex (const juce::String& name) const;
    int IndexOfVariation (const juce::String& name) const { return FindVariationIndex (name); }
    int FindVariationByComponentID (juce::uint32 componentID) const;
    juce::StringArray GetVariationNames() const;
    int GetNumberOfVariations() const noexcept { return variations.size(); }
    juce::String GetVariationName (int index) const;
    SnapShotComponent* GetVariationComponent (int index) const;
    juce::uint32 GetVariationComponentID (int index) const;
    Variation GetVariation (int index) const { return variations[index]; }
    // Not always inside the list: a preset may store any value.
    int GetCurrentIndex() const noexcept { return currentIndex; }
    int GetLoadedActiveIndex() const noexcept { return loadedActiveIndex; }
    juce::String GetCurrentVariationName() const { return GetVariationName (currentIndex); }

    // The preset child "snapshots".
    void SaveToPreset (juce::ValueTree& snapshots);
    void LoadFromPreset (const juce::ValueTree& snapshots);
    // The variation names a preset's tree, stream or file holds; empty when
    // nothing readable is there.
    static juce::StringArray GetVariationNamesFromTree (const juce::ValueTree& presetRoot);
    static juce::StringArray GetVariationNamesFromStream (juce::InputStream& stream);
    static juce::StringArray GetVariationNamesFromFile (const juce::String& path);

    // Tells every Java module of the rack that the list or the current
    // variation changed.
    void NotifyModules (bool markChanged);

    // The menu of variations and the name prompt, for the rack's I/O module.
    void ShowVariationsMenu();
    // The same menu at a screen position (a button's, for the I/O module).
    void ShowVariationsMenu (juce::Point<int> screenPosition);
    void AskForVariationName();
    bool dialogButtonPressed (const juce::String& dialogID, int result) override;
    SafeMsgDialog* GetNameDialog() const noexcept { return nameDialog.get(); }
    SafeMsgDialog* GetConfirmDialog() const noexcept { return confirmDialog.get(); }

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void handleAsyncUpdate() override;

    VariationMappingHooks mappingHooks;
    // Opens the variations manager dialog for the menu's "Manage..."; none
    // until the dialog exists.
    std::function<void()> showManageDialog;

    // Stored ids at or above this (or not positive) are replaced by fresh
    // ones: they would overflow the signed fields that carry them.
    static constexpr juce::int64 firstRefusedComponentID = 0x7fffffff;

private:
    std::shared_ptr<SnapShotComponent> MakeComponent();
    // A variation's control belongs to the rack's input/output module while
    // the variation is listed, so that a mapping learnt for it has a module
    // to name. Nothing without that module.
    void AttachToIOModule (const Variation& variation);
    void DetachFromIOModule (const Variation& variation);
    void BeginTransaction (const char* name);
    // Takes the variation out: its mapping, the current index, the notice.
    void RemoveAt (int index, bool mappingWithUndo);

    juce::Array<Variation> variations;
    int currentIndex = -1;
    int loadedActiveIndex = -1;
    OmbrixObjects* record = nullptr;
    CabinetMgr& rack;
    juce::String pendingName;
    std::unique_ptr<SafeMsgDialog> confirmDialog, nameDialog;
    std::atomic<int> pendingLoadIndex { -1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnapshotManager)
};
