#pragma once

#include "platform/JuceIncludes.h"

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

// The queue through which other threads change panel controls: the newest
// update of each kind per control waits here and all of them are applied on
// the message thread every 50 ms.
class ThreadSafeOmbrixComponentManager : private juce::Timer,
                                         public juce::CriticalSection
{
public:
    // Starts the 50 ms timer (message thread).
    ThreadSafeOmbrixComponentManager();
    // Deletes every pending update without applying it.
    ~ThreadSafeOmbrixComponentManager() override;

    // Takes ownership; replaces the first pending update of the same control,
    // kind and replace key, and appends. Any thread.
    void AddUpdate (std::unique_ptr<TSUpdaterBase> update);

    // Deletes every pending update. Any thread.
    void ClearPending();

    // The area of the first pending repaint of the control, or an empty
    // rectangle. Any thread.
    juce::Rectangle<int> GetPendingValue (const OmbrixComponent* control) const;

    int GetNumPending() const;

    // Applies one batch at once (message thread); what the timer runs.
    // False when nothing was pending.
    bool ApplyPendingNow();

    static constexpr int intervalMs = 50;

private:
    void timerCallback() override;

    juce::OwnedArray<TSUpdaterBase> pending;
    juce::OwnedArray<TSUpdaterBase> applying;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThreadSafeOmbrixComponentManager)
};
