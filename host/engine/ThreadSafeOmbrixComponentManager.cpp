#include "host/engine/ThreadSafeOmbrixComponentManager.h"

ThreadSafeOmbrixComponentManager::ThreadSafeOmbrixComponentManager()
{
    startTimer (intervalMs);
}

ThreadSafeOmbrixComponentManager::~ThreadSafeOmbrixComponentManager()
{
    stopTimer();
    const juce::ScopedLock hold (lock);
    ClearPendingRecords();
    applying.clear();
    // Holders that outlive the queue write their slots for nobody and take
    // the record path from now on.
    for (auto* holder : slotHolders)
    {
        holder->slotQueue.store (nullptr, std::memory_order_release);
        holder->slotIndex = -1;
    }
    slotHolders.clear();
    slotsApplying.clear();
}

void ThreadSafeOmbrixComponentManager::AddUpdate (std::unique_ptr<TSUpdaterBase> owned)
{
    if (owned == nullptr)
        return;

    auto* update = owned.get();
    const void* target = update->GetTarget();
    const int kind = update->GetType();
    const auto key = update->GetReplaceKey();

    const juce::ScopedLock hold (lock);
    // The older one's place is left empty rather than closed up: a batch of
    // many controls' changes costs its number of records, not their square.
    TPendingKey place { target, kind, key };
    if (const auto older = pendingPlaces.find (place); older != pendingPlaces.end())
    {
        if (auto* queued = pending.getUnchecked (older->second))
        {
            update->MergeWith (*queued);
            pending.set (older->second, nullptr, true);
            --pendingCount;
        }
        older->second = pending.size();
    }
    else
    {
        pendingPlaces.emplace (std::move (place), pending.size());
    }
    pending.add (owned.release());
    ++pendingCount;
}

void ThreadSafeOmbrixComponentManager::ClearPending()
{
    const juce::ScopedLock hold (lock);
    ClearPendingRecords();
    for (auto* holder : slotHolders)
        holder->TakeSlotMarks();
}

juce::Rectangle<int> ThreadSafeOmbrixComponentManager::GetPendingValue (const OmbrixComponent* control) const
{
    const juce::ScopedLock hold (lock);
    for (auto* queued : pending)
        if (queued != nullptr && queued->GetType() == TSKindRepaint && queued->GetTarget() == static_cast<const void*> (control))
            return queued->GetRepaintArea();
    return {};
}

int ThreadSafeOmbrixComponentManager::GetNumPending() const
{
    const juce::ScopedLock hold (lock);
    int count = pendingCount;
    for (auto* holder : slotHolders)
        if (holder->HasPendingSlots())
            ++count;
    return count;
}

bool ThreadSafeOmbrixComponentManager::ApplyPendingNow()
{
    JUCE_ASSERT_MESSAGE_THREAD
    {
        const juce::ScopedLock hold (lock);
        for (auto* queued : pending)
            if (queued != nullptr)
                applying.add (queued->Clone());
        ClearPendingRecords();
        if (slotsMarked.exchange (false, std::memory_order_acq_rel))
        {
            for (auto* holder : slotHolders)
                if (holder->HasPendingSlots())
                    slotsApplying.add (holder);
            holdersLookedAt.fetch_add (slotHolders.size(), std::memory_order_relaxed);
        }
        if (applying.isEmpty() && slotsApplying.isEmpty())
            return false;
    }

    for (auto* update : applying)
        update->Apply();
    applying.clear();

    // Read one by one under the lock: applying a value may delete a control
    // whose slots are still to come.
    for (int i = 0;; ++i)
    {
        TSSlotHolder* holder = nullptr;
        {
            const juce::ScopedLock hold (lock);
            if (i >= slotsApplying.size())
                break;
            holder = slotsApplying.getUnchecked (i);
        }
        if (holder != nullptr)
            holder->ApplyPendingSlots();
    }
    const juce::ScopedLock hold (lock);
    slotsApplying.clearQuick();
    return true;
}

void ThreadSafeOmbrixComponentManager::ClearPendingRecords()
{
    pending.clear();
    pendingPlaces.clear();
    pendingCount = 0;
}

void ThreadSafeOmbrixComponentManager::AttachSlotHolder (TSSlotHolder& holder)
{
    const juce::ScopedLock hold (lock);
    holder.slotIndex = slotHolders.size();
    slotHolders.add (&holder);
    holder.slotQueue.store (this, std::memory_order_release);
    // Marks raised before it came are looked for at the next tick.
    if (holder.HasPendingSlots())
        slotsMarked.store (true, std::memory_order_release);
}

void ThreadSafeOmbrixComponentManager::DetachSlotHolder (TSSlotHolder& holder)
{
    const juce::ScopedLock hold (lock);
    const int index = holder.slotIndex;
    if (index >= 0 && index < slotHolders.size() && slotHolders.getUnchecked (index) == &holder)
    {
        // The last holder takes the place of the one that goes.
        auto* last = slotHolders.getLast();
        slotHolders.set (index, last);
        last->slotIndex = index;
        slotHolders.removeLast();
    }
    holder.slotIndex = -1;
    holder.slotQueue.store (nullptr, std::memory_order_release);
    for (auto& applyingHolder : slotsApplying)
        if (applyingHolder == &holder)
            applyingHolder = nullptr;
}

void ThreadSafeOmbrixComponentManager::timerCallback()
{
    // The next batch comes a full period after the end of this one.
    if (ApplyPendingNow())
        startTimer (intervalMs);
}
