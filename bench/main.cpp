// The game's benchmarks, one per command; bench/run.sh runs them all and prints the table.
//
//   game_bench --assets DIR frames [RUNS [plain]] busiest frames, ours against plain SDL2
//   game_bench --assets DIR particle-psnr         frames as drawn now against the plain way
//   game_bench --assets DIR engine [RUNS]         the engine's share of the same frames
//   game_bench --assets DIR profile [busy|complete|fade|zoomed]   under callgrind, one segment
//   game_bench --assets DIR play [window|offscreen] [LABEL]   hitches and memory of a play-through
//   game_bench --assets DIR drawn-psnr             frames as drawn against the plain way
//   game_bench --assets DIR hitch [offscreen|window]
//   game_bench --assets DIR memory [offscreen|window]
//   game_bench --assets DIR switches [offscreen|window] [FIRST SECOND]
//   game_bench --assets DIR startup GAME PLAIN PROBE [RUNS]
//   game_bench --assets DIR idle GAME [SECONDS [RUNS]]
//   game_bench compare DIR_A DIR_B                 PSNR of the same-named PNGs of two folders
//   game_bench shrink IN.png OUT.png WIDTH         a smaller copy of a screenshot (for docs/)
//
// Every run's figure is printed as a line "bench: NAME VALUE UNIT", and what it measures as
// "note: NAME TEXT"; bench/run.sh makes the table of them.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ProcessHeap.h"
#include "bench/FrameBenchmarks.h"
#include "bench/PlainReplay.h"
#include "bench/PlayBenchmarks.h"
#include "bench/ProcessBenchmarks.h"
#include "engine/base/FileSystem.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: game_bench --assets DIR (frames [RUNS] | engine [RUNS] | hitch [BACKEND] "
                 "| play [BACKEND] [LABEL] | memory [BACKEND] | switches [BACKEND] [FIRST SECOND] "
                 "| startup GAME PLAIN PROBE [RUNS] | idle GAME [SECONDS [RUNS]])\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The game's own allocator setting, so that its memory is measured as it runs.
    useOneHeapForAllThreads();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string assets;
    if (args.size() >= 2 && args[0] == "--assets") {
        assets = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (!args.empty() && args[0] == "compare" && args.size() == 3)
        return bench::compareFolders(args[1], args[2]);
    if (!args.empty() && args[0] == "shrink" && args.size() == 4)
        return bench::shrinkPicture(args[1], args[2], std::atoi(args[3].c_str()));
    if (assets.empty() || args.empty())
        return usage();
    q2d::FileSystem::setResourceRoot(assets);
    const std::string& command = args[0];
    auto arg = [&](size_t i, const std::string& fallback) {
        return i < args.size() ? args[i] : fallback;
    };
    bench::BackendKind kind = bench::BackendKind::Offscreen;
    if (command == "frames")
        return bench::runFrames(std::atoi(arg(1, "3").c_str()), arg(2, "") == "plain");
    if (command == "particle-psnr")
        return bench::runParticlePsnr();
    if (command == "profile")
        return bench::runProfile(arg(1, "busy"));
    if (command == "engine")
        return bench::runEngine(std::atoi(arg(1, "5").c_str()));
    if (command == "play") {
        if (!bench::parseBackend(arg(1, "window"), kind) || kind == bench::BackendKind::Headless)
            return usage();
        return bench::runPlay(kind, arg(2, ""));
    }
    if (command == "drawn-psnr")
        return bench::runDrawnPsnr();
    if (command == "hitch" || command == "memory" || command == "switches") {
        if (!bench::parseBackend(arg(1, "offscreen"), kind) || kind == bench::BackendKind::Headless)
            return usage();
        if (command == "hitch")
            return bench::runHitch(kind);
        if (command == "memory")
            return bench::runPeakMemory(kind);
        return bench::runSwitches(kind, std::atoi(arg(2, "50").c_str()),
                                  std::atoi(arg(3, "500").c_str()));
    }
    if (command == "startup" && args.size() >= 4)
        return bench::runStartup(args[1], assets, args[2], args[3],
                                 std::atoi(arg(4, "15").c_str()));
    if (command == "idle" && args.size() >= 2)
        return bench::runIdle(args[1], assets, std::atof(arg(2, "10").c_str()),
                              std::atoi(arg(3, "1").c_str()));
    return usage();
}
