#include "host/engine/TSSlotHolder.h"
#include "host/engine/ThreadSafeOmbrixComponentManager.h"

TSSlotHolder::~TSSlotHolder()
{
    DetachFromSlotQueue();
}

void TSSlotHolder::DetachFromSlotQueue()
{
    if (auto* queue = slotQueue.load (std::memory_order_acquire))
        queue->DetachSlotHolder (*this);
}

void TSSlotHolder::AttachToSlotQueue (ThreadSafeOmbrixComponentManager* queue)
{
    if (queue == nullptr || slotQueue.load (std::memory_order_acquire) != nullptr)
        return;
    queue->AttachSlotHolder (*this);
}
