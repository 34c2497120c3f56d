#include "platform/ProcessAllocator.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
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
