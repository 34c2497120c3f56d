#include "host/engine/ThreadSafeOmbrixComponentManager.h"

ThreadSafeOmbrixComponentManager::ThreadSafeOmbrixComponentManager()
{
    startTimer (intervalMs);
}

ThreadSafeOmbrixComponentManager::~ThreadSafeOmbrixComponentManager()
{
    stopTimer();
    const juce::ScopedLock hold (*this);
    pending.clear();
    applying.clear();
}

void ThreadSafeOmbrixComponentManager::AddUpdate (std::unique_ptr<TSUpdaterBase> owned)
{
    if (owned == nullptr)
        return;

    const auto* update = owned.get();
    const void* target = update->GetTarget();
    const int kind = update->GetType();
    const auto key = update->GetReplaceKey();

    const juce::ScopedLock hold (*this);
    for (int i = 0; i < pending.size(); ++i)
    {
        auto* queued = pending.getUnchecked (i);
        if (queued->GetTarget() == target && queued->GetType() == kind && queued->GetReplaceKey() == key)
        {
            pending.remove (i);
            break;
        }
    }
    pending.add (owned.release());
}

void ThreadSafeOmbrixComponentManager::ClearPending()
{
    const juce::ScopedLock hold (*this);
    pending.clear();
}

juce::Rectangle<int> ThreadSafeOmbrixComponentManager::GetPendingValue (const OmbrixComponent* control) const
{
    const juce::ScopedLock hold (*this);
    for (auto* queued : pending)
        if (queued->GetType() == TSKindRepaint && queued->GetTarget() == static_cast<const void*> (control))
            return queued->GetRepaintArea();
    return {};
}

int ThreadSafeOmbrixComponentManager::GetNumPending() const
{
    const juce::ScopedLock hold (*this);
    return pending.size();
}

bool ThreadSafeOmbrixComponentManager::ApplyPendingNow()
{
    JUCE_ASSERT_MESSAGE_THREAD
    {
        const juce::ScopedLock hold (*this);
        if (pending.isEmpty())
            return false;
        for (auto* queued : pending)
            applying.add (queued->Clone());
        pending.clear();
    }

    for (auto* update : applying)
        update->Apply();
    applying.clear();
    return true;
}

void ThreadSafeOmbrixComponentManager::timerCallback()
{
    // The next batch comes a full period after the end of this one.
    if (ApplyPendingNow())
        startTimer (intervalMs);
}
