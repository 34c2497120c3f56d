#include "platform/ProcessAllocator.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// Many small blocks freed together leave none waiting unmerged for a later
// large request: that merge would otherwise fall, all of it at once, on
// whichever thread next asks for a large block in that memory.
TEST (ProcessAllocator, SmallBlocksFreedTogetherAreMergedAsTheyGo)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || ! defined(__GLIBC__)
    GTEST_SKIP() << "the sanitizers' allocators keep no quick lists";
#else
    ProcessAllocator::MergeFreedBlocksAtOnce();
    std::vector<void*> blocks;
    for (int i = 0; i < 20000; ++i)
        blocks.push_back (std::malloc (16 + (size_t) (i % 6) * 16));
    for (auto* block : blocks)
        std::free (block);

    const auto after = mallinfo2();
    EXPECT_EQ (after.smblks, 0u) << "blocks in the quick lists";
    EXPECT_EQ (after.fsmblks, 0u) << "bytes in the quick lists";
#endif
}

// Memory freed below blocks still in use goes back to the system when asked:
// the allocator alone keeps it.
TEST (ProcessAllocator, FreedMemoryGoesBackToTheSystemWhenAsked)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || ! defined(__GLIBC__)
    GTEST_SKIP() << "the sanitizers' allocators keep memory in their own way";
#else
    auto resident = []
    {
        std::ifstream status ("/proc/self/status");
        for (std::string line; std::getline (status, line);)
            if (line.rfind ("VmRSS:", 0) == 0)
                return std::stol (line.substr (6)) / 1024;
        return -1L;
    };
    ProcessAllocator::MergeFreedBlocksAtOnce();
    std::vector<char*> blocks;
    for (int i = 0; i < 2000000; ++i)
        blocks.push_back (static_cast<char*> (std::malloc (64)));
    for (auto* block : blocks)
        block[0] = 1;
    auto* pin = static_cast<char*> (std::malloc (64)); // a block in use above the freed ones
    const auto held = resident();
    for (auto* block : blocks)
        std::free (block);
    std::vector<char*>().swap (blocks);
    ProcessAllocator::GiveBackFreedMemory();
    const auto after = resident();
    std::free (pin);
    EXPECT_LT (after, held - 100) << "MB resident: " << held << " while held, " << after << " after";
#endif
}
