// Preloaded into a program to time its start-up: the first SDL_RenderPresent writes the
// monotonic clock (nanoseconds) to the file named by QUILLORY_BENCH_PRESENT_FILE and ends the
// process at once. Without that variable it changes nothing.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef void (*PresentFn)(void*);

void SDL_RenderPresent(void* renderer) {
    static PresentFn real = NULL;
    if (!real)
        real = (PresentFn)dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (real)
        real(renderer);
    const char* out = getenv("QUILLORY_BENCH_PRESENT_FILE");
    if (!out || !*out)
        return;
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    FILE* f = fopen(out, "w");
    if (f) {
        fprintf(f, "%lld\n", (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec);
        fclose(f);
    }
    _exit(0);
}
