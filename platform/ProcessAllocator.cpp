#include "platform/ProcessAllocator.h"

#include <malloc.h>

void ProcessAllocator::MergeFreedBlocksAtOnce()
{
#if defined(__GLIBC__) && ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
    // A largest quick-list size of zero leaves no block small enough for the
    // quick lists. The sanitizers' own allocators have no such lists.
    ::mallopt (M_MXFAST, 0);
#endif
}

void ProcessAllocator::GiveBackFreedMemory()
{
#if defined(__GLIBC__) && ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
    ::malloc_trim (0);
#endif
}
