/*
 * Keeps addresses in an open-addressing table with linear probing, which readers walk by atomic
 * loads while writers take turns under writerLock. Insert fills a slot, after a Rebuild when
 * members and erased marks would pass half the table; Erase leaves a mark in the slot. Look-ups
 * run Find inside a read section, and Erase and Rebuild wait for those sections before an address
 * or an old table may go away.
 */
#include "platform/LockFreeAddressSet.h"

namespace
{
// Slot values besides addresses: never held, and held once and then erased
// (a probe must go on past it).
constexpr uintptr_t emptySlot = 0;
constexpr uintptr_t erasedSlot = 1;
constexpr size_t smallestTable = 256;

size_t SlotOfAddress (uintptr_t key, size_t mask) noexcept
{
    // Objects are aligned, so the low bits say little; a multiplicative hash
    // spreads the rest over the table.
    return (size_t) (((uint64_t) key * 0x9E3779B97F4A7C15ull) >> 20) & mask;
}
} // namespace

struct LockFreeAddressSet::Table
{
    explicit Table (size_t slotCount) : capacity (slotCount), slots (new std::atomic<uintptr_t>[slotCount])
    {
        for (size_t i = 0; i < capacity; ++i)
            slots[i].store (emptySlot, std::memory_order_relaxed);
    }

    // Probes mask with capacity - 1 (256 slots give mask 255), which reaches every slot only for a
    // power of two.
    const size_t capacity;   // a power of two
    std::unique_ptr<std::atomic<uintptr_t>[]> slots;
};

LockFreeAddressSet::LockFreeAddressSet() : table (new Table (smallestTable)) {}

LockFreeAddressSet::~LockFreeAddressSet()
{
    delete table.load();
}

bool LockFreeAddressSet::Find (const void* address) const noexcept
{
    const auto key = (uintptr_t) address;
    // Null and the value 1 stand for slot states, so they are turned away before they could match
    // an empty or erased slot.
    if (key <= erasedSlot)
        return false;
    const Table* t = table.load (std::memory_order_acquire);
    const size_t mask = t->capacity - 1;
    // The table is never more than half full, so an empty slot ends the probe.
    for (size_t i = SlotOfAddress (key, mask);; i = (i + 1) & mask)
    {
        const uintptr_t held = t->slots[i].load (std::memory_order_acquire);
        if (held == key)
            return true;
        if (held == emptySlot)
            return false;
    }
}

bool LockFreeAddressSet::Contains (const void* address) const noexcept
{
    const ReadSections::Reader reading (sections);
    return Find (address);
}

void LockFreeAddressSet::Insert (const void* address)
{
    const auto key = (uintptr_t) address;
    if (key <= erasedSlot)
        return;
    std::lock_guard<std::mutex> hold (writerLock);
    Table* t = table.load (std::memory_order_relaxed);
    // Erased marks count as used, because they lengthen probes as members do. With 256 slots the
    // 129th used slot sets this off (129 * 2 = 258). The new size goes by members alone: 128 of
    // them ask for 516 and get 1024 slots, while 10 members among 118 marks keep 256 and just shed
    // the marks.
    if ((usedSlots + 1) * 2 > t->capacity)
    {
        size_t capacity = smallestTable;
        while (capacity < (count.load (std::memory_order_relaxed) + 1) * 4)
            capacity *= 2;
        Rebuild (capacity);
        t = table.load (std::memory_order_relaxed);
    }
    const size_t mask = t->capacity - 1;
    size_t reuse = t->capacity;
    size_t i = SlotOfAddress (key, mask);
    for (;; i = (i + 1) & mask)
    {
        const uintptr_t held = t->slots[i].load (std::memory_order_relaxed);
        if (held == key)
            return;
        // The first mark is only remembered: the key may still stand further along, and storing it
        // here at once would hold it twice, so that one Erase would leave it a member.
        if (held == erasedSlot && reuse == t->capacity)
            reuse = i;
        if (held == emptySlot)
            break;
    }
    if (reuse == t->capacity)
    {
        reuse = i;
        ++usedSlots;
    }
    t->slots[reuse].store (key, std::memory_order_release);
    count.fetch_add (1, std::memory_order_relaxed);
}

void LockFreeAddressSet::Erase (const void* address)
{
    const auto key = (uintptr_t) address;
    if (key <= erasedSlot)
        return;
    std::lock_guard<std::mutex> hold (writerLock);
    Table* t = table.load (std::memory_order_relaxed);
    const size_t mask = t->capacity - 1;
    for (size_t i = SlotOfAddress (key, mask);; i = (i + 1) & mask)
    {
        const uintptr_t held = t->slots[i].load (std::memory_order_relaxed);
        if (held == emptySlot)
            return;
        if (held == key)
        {
            // A mark instead of an empty slot keeps keys further along the same probe reachable;
            // it stays counted in usedSlots until a Rebuild.
            t->slots[i].store (erasedSlot, std::memory_order_release);
            count.fetch_sub (1, std::memory_order_relaxed);
            break;
        }
    }
    // A reader that found the address before the mark may still be using it.
    sections.WaitForReaders();
}

void LockFreeAddressSet::Rebuild (size_t capacity)
{
    Table* old = table.load (std::memory_order_relaxed);
    auto* fresh = new Table (capacity);
    const size_t mask = capacity - 1;
    for (size_t i = 0; i < old->capacity; ++i)
    {
        const uintptr_t key = old->slots[i].load (std::memory_order_relaxed);
        if (key <= erasedSlot)
            continue;
        size_t j = SlotOfAddress (key, mask);
        while (fresh->slots[j].load (std::memory_order_relaxed) != emptySlot)
            j = (j + 1) & mask;
        fresh->slots[j].store (key, std::memory_order_relaxed);
    }
    // Readers still probing the old table find the same members there, as the caller holds the
    // writer lock. Marks were not copied, so usedSlots drops to the member count.
    table.store (fresh, std::memory_order_release);
    usedSlots = count.load (std::memory_order_relaxed);
    sections.WaitForReaders();
    delete old;
}
