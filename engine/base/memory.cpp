#include "engine/base/memory.hpp"

#include <cstdlib>  // defines __GLIBC__ where that is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

void tune_allocator() {
#if defined(__GLIBC__)
    // Setting the threshold by hand also stops glibc from raising it after each big free.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kDirectBlockBytes));
    // That also pins the trim threshold at its default of 128 KB, so a frame that freed its own
    // allocations shrank the heap and the next one grew it again. The heap keeps its free pages
    // now; release_free_memory() hands them back after a scene load.
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptFreeHeapBytes));
    mallopt(M_ARENA_MAX, 2);
#endif
}

void release_free_memory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace eng
