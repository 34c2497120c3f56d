#include "platform/ReadSections.h"

#include <thread>

unsigned ReadSections::Enter() const noexcept
{
    for (;;)
    {
        const unsigned seen = generation.load();
        readers[seen & 1u].fetch_add (1);
        // A writer that moved on between the two loads may already be
        // waiting for the old count: count again under the new generation.
        if (generation.load() == seen)
            return seen;
        readers[seen & 1u].fetch_sub (1);
    }
}

void ReadSections::Leave (unsigned ticket) const noexcept
{
    readers[ticket & 1u].fetch_sub (1, std::memory_order_release);
}

void ReadSections::WaitForReaders() noexcept
{
    const unsigned old = generation.fetch_add (1);
    // Sequentially consistent, like the readers' count and check: a reader
    // whose check saw the old generation is seen here.
    while (readers[old & 1u].load() != 0)
        std::this_thread::yield();
}
