#pragma once

#include "debugger/TDebugLocation.h"

// One live thread of the debugged virtual machine in the debugger's thread
// cache. The threads view knows it by `id`, made when the entry is.
struct TThreadEntry
{
    juce::String name;          // never empty
    TJdwpID threadID = 0;
    juce::Uuid id;
    // Kept for the threads view; the debugger sets them only at creation.
    int viewRow = -1;
    int viewState = 0;
    TCallStack callStack;       // empty and not valid until fetched
};

// A call-stack request whose reply did not come within its caller's wait; the
// reply, when it comes, fills the thread's cached call stack.
struct TQueuedCallStackRequest
{
    int packetID = 0;
    TJdwpID threadID = 0;
};

// The debugger's thread cache: owns its entries.
class TThreadList : public juce::Array<TThreadEntry*>
{
public:
    TThreadList() = default;
    ~TThreadList() { DeleteAll(); }

    // Deletes every entry and empties the list.
    void DeleteAll()
    {
        for (auto* entry : *this)
            delete entry;
        clear();
    }

private:
    JUCE_DECLARE_NON_COPYABLE (TThreadList)
};
