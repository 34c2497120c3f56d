#pragma once

#include "platform/ReadSections.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

// A set of addresses that any thread, the audio thread included, may ask
// about without a lock or an allocation: an open-addressing table of atomic
// slots, probed with acquire loads. Inserting and erasing take the set's own
// writer lock; a table that fills up is replaced by a larger one, and the
// old one is freed once no reader can be probing it. Erase returns only when
// no reader that could still find the address is inside its look-up, so
// that what WhileContained does with an address is over before its owner
// goes on to destroy what it names.
class LockFreeAddressSet
{
public:
    LockFreeAddressSet();
    ~LockFreeAddressSet();

    // Any thread (writers wait for each other). Null is never a member.
    void Insert (const void* address);
    void Erase (const void* address);

    // Any thread; never locks, waits or allocates.
    bool Contains (const void* address) const noexcept;

    // Calls use() when the address is in the set, while an Erase of it
    // cannot complete; answers whether it was there. use() must be short and
    // must not insert into or erase from this set. Any thread.
    template <typename Use>
    bool WhileContained (const void* address, Use&& use) const
    {
        const ReadSections::Reader reading (sections);
        if (! Find (address))
            return false;
        use();
        return true;
    }

    // The number of addresses in the set. Any thread; a snapshot.
    size_t Size() const noexcept { return count.load (std::memory_order_relaxed); }

    LockFreeAddressSet (const LockFreeAddressSet&) = delete;
    LockFreeAddressSet& operator= (const LockFreeAddressSet&) = delete;

private:
    struct Table;

    // Inside a read section.
    bool Find (const void* address) const noexcept;
    // Writer: a table of the given capacity holding the current members;
    // the old table is freed once readers have left it.
    void Rebuild (size_t capacity);

    std::atomic<Table*> table { nullptr };
    ReadSections sections;
    std::mutex writerLock;
    std::atomic<size_t> count { 0 };
    // Slots taken by members and by erased members' marks (writer only).
    size_t usedSlots = 0;
};
