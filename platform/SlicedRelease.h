#pragma once

#include "platform/JuceIncludes.h"

#include <atomic>
#include <memory>
#include <vector>

// Lets go of many objects a slice at a time from the message loop. A closing
// project lets go of hundreds of thousands of source lines and control
// trees; freed at once they held the window for tenths of a second, more
// when the allocator's free lists had been scattered by the edits before.
// Each slice takes a few milliseconds and the window's own messages come
// between them; what is left when the loop ends goes with its message. Off
// the message thread, with no loop, or for no more than one slice, the
// objects go at once.
namespace SlicedRelease
{
    // Batches handed over and not freed to the end yet.
    inline std::atomic<int> pendingBatches { 0 };

    // Whether objects handed over still wait for their slices: a program
    // that runs no loop of its own (a benchmark) runs the loop until they
    // are gone.
    inline bool IsReleasing() noexcept { return pendingBatches.load() > 0; }

    template <typename Held>
    struct TBatch
    {
        explicit TBatch (std::vector<Held>&& taken) : held (std::move (taken)) { ++pendingBatches; }
        ~TBatch()
        {
            held.clear();
            --pendingBatches;
        }
        std::vector<Held> held;
    };

    template <typename Held>
    void NextSlice (std::shared_ptr<TBatch<Held>> batch, size_t perSlice)
    {
        auto& held = batch->held;
        const auto count = juce::jmin (perSlice, held.size());
        held.erase (held.end() - (std::ptrdiff_t) count, held.end());
        if (! held.empty())
            juce::MessageManager::callAsync ([batch, perSlice] { NextSlice (batch, perSlice); });
    }
}

template <typename Held>
void ReleaseInSlices (std::vector<Held>&& held, size_t perSlice)
{
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (perSlice == 0 || held.size() <= perSlice || messages == nullptr || ! messages->isThisTheMessageThread())
    {
        held.clear();
        return;
    }
    auto batch = std::make_shared<SlicedRelease::TBatch<Held>> (std::move (held));
    juce::MessageManager::callAsync ([batch, perSlice] { SlicedRelease::NextSlice (batch, perSlice); });
}
