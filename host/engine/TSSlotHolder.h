#pragma once

#include "platform/JuceIncludes.h"
#include <atomic>
#include <cstdint>

class ThreadSafeOmbrixComponentManager;

// What a control keeps for the changes other threads make most often (its
// value, many times a second from a module's processing): lock-free slots
// that hold only the newest change, and one word of dirty marks. A writer
// stores its slot and then raises the slot's mark; the update timer of the
// queue the holder is attached to takes the marks and applies the slots on
// the message thread. Writing never locks and never allocates.
class TSSlotHolder
{
public:
    TSSlotHolder() = default;
    // Detaches from its queue (message thread, or while the message thread
    // is held).
    virtual ~TSSlotHolder();

    // True while attached to a queue whose timer empties the slots. Any
    // thread; a writer that finds it false takes the queue's record path.
    bool HasSlotQueue() const noexcept { return slotQueue.load (std::memory_order_acquire) != nullptr; }

    // True while a mark is raised. Any thread.
    bool HasPendingSlots() const noexcept { return pendingSlots.load (std::memory_order_acquire) != 0; }

protected:
    // Raises marks after the slots they name were stored, and tells the
    // queue that a holder is marked. Any thread; never locks.
    void MarkSlots (std::uint32_t marks) noexcept;

    // Takes every raised mark (the slots they name are the newest); 0 when
    // none. Message thread.
    std::uint32_t TakeSlotMarks() noexcept { return pendingSlots.exchange (0, std::memory_order_acq_rel); }

    // Applies what the marks name (message thread, from the update timer).
    virtual void ApplyPendingSlots() = 0;

    // Attaches the holder to the queue (one queue at a time; a null queue
    // does nothing). Any thread but the callback thread: it takes the
    // queue's lock.
    void AttachToSlotQueue (ThreadSafeOmbrixComponentManager* queue);

    // Detaches from the queue: the timer no longer applies the slots, and
    // writers take the record path. For the first step of a destructor, so
    // that no slot is applied to a half-destroyed control. Same threads as
    // the destructor.
    void DetachFromSlotQueue();

private:
    friend class ThreadSafeOmbrixComponentManager;

    std::atomic<std::uint32_t> pendingSlots { 0 };
    std::atomic<ThreadSafeOmbrixComponentManager*> slotQueue { nullptr };
    // The holder's place in its queue's list, kept under the queue's lock.
    int slotIndex = -1;

    JUCE_DECLARE_NON_COPYABLE (TSSlotHolder)
};
