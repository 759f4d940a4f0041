#pragma once
// The process's allocator, set once by a program's main before any thread starts.

// Pictures are decoded on worker threads and freed on the drawing thread. With a heap per
// thread (glibc's default) the workers' heaps keep megabytes of freed pixels that come and go
// with the timing of the decodes; with one heap for all, the memory given back when a screen's
// pictures go is given back for good. MALLOC_ARENA_MAX in the environment still decides when it
// is set; elsewhere than glibc this does nothing.
void useOneHeapForAllThreads();
