/*
 * Runs one Autoplayer over the requested levels, prints each result it hands back, and turns the
 * outcome into an exit status.
 */
#include "app/AutoplayReport.h"

#include <cstdio>

int playAndReport(const AutoplayOptions& options, Autoplayer::FrameFn frame,
                  Autoplayer::ScreenFn screen) {
    Autoplayer player(options, std::move(frame), std::move(screen));
    std::vector<LevelResult> results;
    std::string error;
    const bool ok = player.run(results, error);
    int total = 0;
    for (const LevelResult& r : results) {
        std::printf("%s\n", Autoplayer::describe(r).c_str());
        total += r.score;
    }
    std::printf("autoplay: %zu of %zu levels finished, total score %d\n", results.size(),
                options.levels.size(), total);
    // stdout may be buffered, so it is flushed here to put the summary out ahead of the error line
    // on stderr.
    std::fflush(stdout);
    if (!ok) {
        std::fprintf(stderr, "autoplay: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
