// Benchmarks of the game as a process, in a window (they need a display; Xvfb will do):
//
// - start-up: from exec to the first presented frame, the game beside the smallest SDL2 program
//   that shows one PNG, alternating, each timed by a preloaded probe that notes the first
//   SDL_RenderPresent and ends the process there;
// - idle: the CPU the main menu takes while nobody touches it.
#include "bench/ProcessBenchmarks.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchSupport.h"

extern char** environ;

namespace bench {

namespace {

// Starts `args` with extra environment entries; the pid, or -1.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    return pid;
}

// Milliseconds from exec to the first present, or a negative number when it did not happen.
double timeToFirstPresent(const std::vector<std::string>& args, const std::string& probe,
                          const std::string& stampFile) {
    std::remove(stampFile.c_str());
    const int64_t start = nowNs();
    const pid_t pid =
        spawn(args, {"LD_PRELOAD=" + probe, "QUILLORY_BENCH_PRESENT_FILE=" + stampFile});
    if (pid < 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(stampFile);
    long long stamp = 0;
    if (!(in >> stamp))
        return -1;
    return static_cast<double>(stamp - start) / 1e6;
}

char line[512];

}  // namespace

int runStartup(const std::string& game, const std::string& assets, const std::string& plain,
               const std::string& probe, int runs) {
    TempFolder dir;
    const std::string picture = assets + "/Final_Images/Mainscreen/MainScreenBG.png";
    const std::vector<std::string> gameArgs = {game, "--assets", assets, "--data-dir", dir.path()};
    const std::vector<std::string> plainArgs = {plain, picture};
    std::vector<double> ours, theirs;
    // One of each first, not counted: the disk cache and the display warm up.
    timeToFirstPresent(gameArgs, probe, dir.path() + "/stamp");
    timeToFirstPresent(plainArgs, probe, dir.path() + "/stamp");
    for (int i = 0; i < runs; ++i) {
        // Which goes first alternates, so neither always finds the caches the other warmed.
        double g = 0, p = 0;
        if (i % 2 == 0) {
            g = timeToFirstPresent(gameArgs, probe, dir.path() + "/stamp");
            p = timeToFirstPresent(plainArgs, probe, dir.path() + "/stamp");
        } else {
            p = timeToFirstPresent(plainArgs, probe, dir.path() + "/stamp");
            g = timeToFirstPresent(gameArgs, probe, dir.path() + "/stamp");
        }
        if (g < 0 || p < 0) {
            std::fprintf(stderr, "startup: a program did not present a frame\n");
            return 1;
        }
        ours.push_back(g);
        theirs.push_back(p);
    }
    std::vector<double> ratios;
    for (size_t i = 0; i < ours.size(); ++i) {
        ratios.push_back(ours[i] / theirs[i]);
        printRun("startup_ratio", ratios.back(), "x");
    }
    std::snprintf(line, sizeof line,
                  "exec to first presented frame in a window, game / the smallest SDL2 program "
                  "showing one PNG, each pair run back to back in alternating order; game median "
                  "%.1f ms (min %.1f), one-PNG program median %.1f ms (min %.1f)",
                  median(ours), percentile(ours, 0), median(theirs), percentile(theirs, 0));
    printNote("startup_ratio", line);
    return 0;
}

namespace {

// CPU time every thread of a process has had, in seconds, to the nanosecond (the scheduler's
// own count); negative if it cannot be read.
double cpuSecondsFine(int pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ec;
    double total = 0;
    bool any = false;
    for (const auto& t : std::filesystem::directory_iterator(tasks, ec)) {
        std::ifstream in(t.path() / "schedstat");
        long long ns = 0;
        if (in >> ns) {
            total += static_cast<double>(ns) / 1e9;
            any = true;
        }
    }
    return any ? total : cpuSeconds(pid);
}

}  // namespace

int runIdle(const std::string& game, const std::string& assets, double seconds, int runs) {
    for (int r = 0; r < runs; ++r) {
        TempFolder dir;
        const pid_t pid = spawn({game, "--assets", assets, "--data-dir", dir.path()}, {});
        if (pid < 0) {
            std::fprintf(stderr, "idle: cannot start %s\n", game.c_str());
            return 1;
        }
        // The main menu comes up and settles (its fade-in, the first frames) before counting.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const double before = cpuSecondsFine(pid);
        const int64_t start = nowNs();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        const double after = cpuSecondsFine(pid);
        const double wall = static_cast<double>(nowNs() - start) / 1e9;
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        if (before < 0 || after < 0) {
            std::fprintf(stderr, "idle: the game ended before it could be measured\n");
            return 1;
        }
        printRun("idle_cpu_pct", (after - before) / wall * 100.0, "%");
    }
    std::snprintf(line, sizeof line,
                  "CPU of the main menu in a window left alone, all threads, %.0f s after a 3 s "
                  "settle, one process a run",
                  seconds);
    printNote("idle_cpu_pct", line);
    return 0;
}

}  // namespace bench
