#pragma once

#include "debugger/CInterAppCommChannel.h"

#include <deque>

// One end of a message channel that keeps what arrives, for a test to take
// in order.
class CollectingChannel : public CInterAppCommChannel
{
public:
    CollectingChannel (const juce::String& name, bool create) : CInterAppCommChannel (name, create, nullptr) { StartReader(); }
    ~CollectingChannel() override { Reset(); }

    void MessageReceived (const juce::ValueTree& message) override
    {
        const juce::ScopedLock sl (queueLock);
        received.push_back (message.createCopy());
    }

    // The next message, waiting at most the time given; invalid when none came.
    juce::ValueTree WaitForMessage (int timeoutMs = 10000)
    {
        for (int waited = 0; waited < timeoutMs; waited += 10)
        {
            {
                const juce::ScopedLock sl (queueLock);
                if (! received.empty())
                {
                    auto next = received.front();
                    received.pop_front();
                    return next;
                }
            }
            juce::Thread::sleep (10);
        }
        return {};
    }

    int NumWaiting()
    {
        const juce::ScopedLock sl (queueLock);
        return (int) received.size();
    }

private:
    juce::CriticalSection queueLock;
    std::deque<juce::ValueTree> received;
};
