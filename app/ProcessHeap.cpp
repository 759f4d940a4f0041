/*
 * Limits glibc's malloc to one arena through mallopt, unless MALLOC_ARENA_MAX exists, even empty.
 */
#include "app/ProcessHeap.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void useOneHeapForAllThreads() {
#if defined(__GLIBC__)
    if (!std::getenv("MALLOC_ARENA_MAX"))
        mallopt(M_ARENA_MAX, 1);
#endif
}
