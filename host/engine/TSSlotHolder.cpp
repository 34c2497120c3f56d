/*
 * Connects a slot holder with the queue that empties its slots; the queue itself sets and clears
 * slotQueue under its lock, and the methods here only read it.
 */
#include "host/engine/TSSlotHolder.h"
#include "host/engine/ThreadSafeOmbrixComponentManager.h"

TSSlotHolder::~TSSlotHolder()
{
    DetachFromSlotQueue();
}

void TSSlotHolder::MarkSlots (std::uint32_t marks) noexcept
{
    pendingSlots.fetch_or (marks, std::memory_order_acq_rel);
    // After the marks: a tick that takes the queue's word sees them.
    if (auto* queue = slotQueue.load (std::memory_order_acquire))
        queue->slotsMarked.store (true, std::memory_order_release);
}

void TSSlotHolder::DetachFromSlotQueue()
{
    if (auto* queue = slotQueue.load (std::memory_order_acquire))
        queue->DetachSlotHolder (*this);
}

void TSSlotHolder::AttachToSlotQueue (ThreadSafeOmbrixComponentManager* queue)
{
    // An attached holder stays with its queue; changing to another takes DetachFromSlotQueue
    // first.
    if (queue == nullptr || slotQueue.load (std::memory_order_acquire) != nullptr)
        return;
    queue->AttachSlotHolder (*this);
}
