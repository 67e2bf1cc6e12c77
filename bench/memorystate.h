#pragma once

// The state of the heap decides much of what a large schedule costs: rows
// written into memory fresh from the system pay a page fault every 4 KiB,
// rows written where an earlier schedule lay do not. The C library's heap
// moves large blocks between the two on its own, after whatever was freed
// last, so one benchmark could run warm and the next cold. Fixing the size
// from which blocks are mapped afresh puts every large block, in every
// benchmark of the program, in the same state: fresh memory.
//
// With GLIBC_TUNABLES set (for instance glibc.malloc.mmap_threshold=
// 33554432 for memory that is mostly reused), the heap is left as the
// tunables make it.
#include <cstdlib>

#include <malloc.h>

inline void freshMemoryForLargeBlocks()
{
    if (!std::getenv("GLIBC_TUNABLES"))
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}
