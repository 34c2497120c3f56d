#pragma once

#include "platform/JuceIncludes.h"
#include "host/engine/TSSlotHolder.h"
#include <atomic>
#include <unordered_map>

class OmbrixComponent;

// Kinds of queued control updates. Enable and visibility have kinds of their
// own so that a repaint never displaces a pending enable or visibility change.
enum TSUpdateKind
{
    TSKindRepaint = 0,
    TSKindSkin = 1,
    TSKindValue = 2,
    TSKindNormalizedValue = 3,
    TSKindLabelText = 4,
    TSKindDoubleProperty = 5,
    TSKindEnable = 6,
    TSKindVisible = 7
};

// The control an update is for: a weak reference, read only on the message
// thread, and the control's address, used only as a key and never followed,
// so that other threads can compare updates while the control is deleted.
struct TSTarget
{
    TSTarget (juce::WeakReference<OmbrixComponent> reference, const void* address)
        : ref (std::move (reference)), key (address) {}
    template <class ControlType>
    TSTarget (ControlType* control) : ref (control), key (static_cast<const OmbrixComponent*> (control)) {}

    juce::WeakReference<OmbrixComponent> ref;
    const void* key = nullptr;
};

// One change of a control, made on another thread and applied later on the
// message thread. It holds the control only by weak reference, so an update
// for a control that has gone does nothing.
class TSUpdaterBase
{
public:
    explicit TSUpdaterBase (TSTarget target) : component (std::move (target.ref)), targetKey (target.key) {}
    virtual ~TSUpdaterBase() = default;

    virtual int GetType() const = 0;
    // Performs the change (message thread); always true.
    virtual bool Apply() = 0;
    virtual TSUpdaterBase* Clone() const = 0;

    // The key under which the queue replaces pending updates of one control:
    // updates of the same control, kind and key replace each other.
    virtual juce::String GetReplaceKey() const { return {}; }

    // Called on the update that replaces an older pending one of the same
    // control, kind and key, so that it can take the older one's effect in
    // (repaints unite their areas). Under the queue's lock; nothing by
    // default.
    virtual void MergeWith (const TSUpdaterBase& older) { juce::ignoreUnused (older); }

    // The area a repaint update carries; empty for the other kinds.
    virtual juce::Rectangle<int> GetRepaintArea() const { return {}; }

    // The control's address as a key (any thread; never followed).
    const void* GetTarget() const noexcept { return targetKey; }
    // The control, or null when it has gone (message thread).
    OmbrixComponent* GetControl() const noexcept { return component.get(); }

protected:
    TSTarget CloneTarget() const { return TSTarget (component, targetKey); }

    juce::WeakReference<OmbrixComponent> component;
    const void* targetKey = nullptr;
};

// The queue through which other threads change panel controls. The rarer
// changes (skins, texts, enabling, visibility, bounds, repaints, named
// properties) wait here as update records, the newest of each kind per
// control; the frequent ones (values) wait in lock-free slots of the controls
// themselves (TSSlotHolder), which attach to the queue. Every 50 ms the timer
// applies, on the message thread, the queued records in order and then the
// newest value of every control whose slots are marked.
class ThreadSafeOmbrixComponentManager : private juce::Timer
{
public:
    // Starts the 50 ms timer (message thread).
    ThreadSafeOmbrixComponentManager();
    // Deletes every pending update without applying it and detaches the
    // slot holders.
    ~ThreadSafeOmbrixComponentManager() override;

    // Takes ownership; replaces the first pending update of the same control,
    // kind and replace key (which may merge the older one in), and appends.
    // Any thread but an audio callback: it locks and the caller allocated.
    void AddUpdate (std::unique_ptr<TSUpdaterBase> update);

    // Deletes every pending update and drops the marks of every attached
    // slot holder. Any thread.
    void ClearPending();

    // The area of the first pending repaint of the control, or an empty
    // rectangle. Any thread.
    juce::Rectangle<int> GetPendingValue (const OmbrixComponent* control) const;

    // Pending records plus slot holders with a mark raised. Any thread.
    int GetNumPending() const;

    // Applies one batch at once (message thread); what the timer runs.
    // False when nothing was pending.
    bool ApplyPendingNow();

    static constexpr int intervalMs = 50;

    // Slot holders the ticks have looked at since the queue was made: a tick
    // looks at them only after a holder was marked, so that a panel of many
    // controls costs nothing while none changes. Any thread.
    juce::int64 GetSlotHoldersLookedAt() const noexcept { return holdersLookedAt.load (std::memory_order_relaxed); }

private:
    friend class TSSlotHolder;

    void timerCallback() override;
    void AttachSlotHolder (TSSlotHolder& holder);
    // Under the lock.
    void ClearPendingRecords();
    void DetachSlotHolder (TSSlotHolder& holder);

    // Guards the records and the list of slot holders; never taken by the
    // slots' writers.
    juce::CriticalSection lock;
    // In the order they are applied; the place of a record replaced by a
    // newer one is left empty.
    juce::OwnedArray<TSUpdaterBase> pending;
    int pendingCount = 0;
    // The place in `pending` of the newest record of each control, kind and
    // replace key.
    struct TPendingKey
    {
        const void* target;
        int kind;
        juce::String key;
        bool operator== (const TPendingKey& other) const { return target == other.target && kind == other.kind && key == other.key; }
    };
    struct TPendingKeyHash
    {
        size_t operator() (const TPendingKey& k) const noexcept
        {
            return std::hash<const void*>() (k.target) ^ ((size_t) k.kind * 0x9e3779b97f4a7c15ull) ^ ((size_t) k.key.hash() << 1);
        }
    };
    std::unordered_map<TPendingKey, int, TPendingKeyHash> pendingPlaces;
    juce::OwnedArray<TSUpdaterBase> applying;
    juce::Array<TSSlotHolder*> slotHolders;
    // The marked holders of the batch being applied (message thread; a
    // holder deleted meanwhile is cleared from it).
    juce::Array<TSSlotHolder*> slotsApplying;
    // Raised by a holder's writer after its marks (never under the lock),
    // taken by the tick before it looks for marked holders.
    std::atomic<bool> slotsMarked { false };
    std::atomic<juce::int64> holdersLookedAt { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThreadSafeOmbrixComponentManager)
};
