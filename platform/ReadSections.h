#pragma once

#include <atomic>

// Lets readers on any thread, the audio thread included, look at shared data
// without a lock, and a writer wait until every reader that may still see
// data it has just unlinked has left, so that the data can then be freed.
// A reader enters and leaves with a few atomic operations and never waits
// for a writer. Writers must be serialised by a lock of their own; a writer
// that waits while inside a read section on the same thread waits forever.
class ReadSections
{
public:
    ReadSections() = default;

    // Any thread; never blocks. The value given back is handed to Leave.
    unsigned Enter() const noexcept;
    void Leave (unsigned ticket) const noexcept;

    // Writer, after unlinking: returns once every reader that entered before
    // the call has left. Readers entering meanwhile are not waited for.
    void WaitForReaders() noexcept;

    // Enters on construction, leaves on destruction.
    class Reader
    {
    public:
        explicit Reader (const ReadSections& s) noexcept : sections (s), ticket (s.Enter()) {}
        ~Reader() { sections.Leave (ticket); }
        Reader (const Reader&) = delete;
        Reader& operator= (const Reader&) = delete;

    private:
        const ReadSections& sections;
        unsigned ticket;
    };

    ReadSections (const ReadSections&) = delete;
    ReadSections& operator= (const ReadSections&) = delete;

private:
    // Readers count themselves under the parity of the generation they saw;
    // a writer moves the generation on and waits for the old parity's count
    // to drain, which new readers no longer add to.
    std::atomic<unsigned> generation { 0 };
    mutable std::atomic<int> readers[2] { { 0 }, { 0 } };
};
