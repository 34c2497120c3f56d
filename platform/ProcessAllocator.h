#pragma once

//==============================================================================
// How this process's allocator deals with freed memory, set once at the
// start of every program of the system.
//
// By default the C library keeps freed small blocks unmerged in quick lists
// and merges all of them at once later, the next time a large block is asked
// for or given back in that memory, on whichever thread that is. A closed
// project of thousands of controls, or a read tree let go of on another
// thread, leaves hundreds of thousands of such blocks: their merge then lands
// in one piece on the close itself, or on the first tree the next open reads
// (tens of milliseconds of an open the author waits for). With the quick
// lists off, each block is merged as it is freed, by the thread that frees it
// and while it is still in the cache. Blocks of the per-thread caches are
// reused as before.
namespace ProcessAllocator
{
// Call early in main, before the program's threads start; a second call does
// nothing more.
void MergeFreedBlocksAtOnce();

// Hands the free memory the allocator keeps, in every arena, back to the
// system. A large tree freed (an answer of millions of small values) leaves
// its pages with the allocator, which reuses but never returns memory below
// blocks still in use: the process would keep hundreds of megabytes for a
// text it has finished with. Takes well under a millisecond when there is
// nothing to return (some 70 ms to return 550 MB); any thread.
void GiveBackFreedMemory();
}
