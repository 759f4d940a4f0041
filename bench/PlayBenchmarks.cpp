// Benchmarks of whole play-throughs: the longest frame of a 10-level autoplay (hitch), the peak
// resident memory of one, and the resident memory after 50 and after 500 screen switches.
#include "bench/PlayBenchmarks.h"

#include <algorithm>
#include <cstdio>

#include "app/Autoplay.h"
#include "bench/BenchSupport.h"
#include "bench/GameBackends.h"
#include "bench/GameDriver.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "gameplay/GamePlayScene.h"
#include "menus/LevelScene.h"
#include "menus/MainScene.h"
#include "menus/MoreGamesScene.h"
#include "overlays/PausePopover.h"
#include "shell/DesignFrame.h"

namespace bench {

namespace {

std::string what(q2d::Node* layer) {
    if (!layer)
        return "fade";
    if (dynamic_cast<MainScene*>(layer))
        return "main menu";
    if (dynamic_cast<LevelScene*>(layer))
        return "level select";
    if (dynamic_cast<GamePlayScene*>(layer))
        return "gameplay";
    if (dynamic_cast<MoreGamesScene*>(layer))
        return "more games";
    return "other";
}

struct Autoplay {
    std::vector<double> frameMs;
    std::vector<std::string> screens;
    bool ok = false;
    std::string error;
};

// Plays levels 1 to 10 as `quillory --autoplay 1-10` does, timing each frame from the end of
// the one before, so that the taps handled between frames count in the frame they start.
Autoplay autoplayTenLevels(GameBackend& backend, GameDriver& driver) {
    Autoplay out;
    if (!driver.launch()) {
        out.error = "the game did not launch";
        return out;
    }
    q2d::Director& director = q2d::Director::getInstance();
    int64_t last = nowNs();
    auto frame = [&] {
        backend.pumpEvents();
        director.mainLoop(GameDriver::kFrame);
        const int64_t now = nowNs();
        out.frameMs.push_back(static_cast<double>(now - last) / 1e6);
        out.screens.push_back(what(driver.screen()));
        last = now;
    };
    AutoplayOptions options{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0, 1};
    Autoplayer player(options, frame);
    std::vector<LevelResult> results;
    out.ok = player.run(results, out.error);
    if (out.ok && results.size() != 10) {
        out.ok = false;
        out.error = "only " + std::to_string(results.size()) + " levels finished";
    }
    return out;
}

char buffer[256];

}  // namespace

int runHitch(BackendKind kind) {
    GameBackend backend(kind);
    if (!backend.ok())
        return 1;
    GameDriver driver;
    Autoplay play = autoplayTenLevels(backend, driver);
    if (!play.ok) {
        std::fprintf(stderr, "hitch: %s\n", play.error.c_str());
        return 1;
    }
    // The slowest frames and what was on screen.
    std::vector<size_t> order(play.frameMs.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return play.frameMs[a] > play.frameMs[b]; });
    std::string slowest;
    for (size_t k = 0; k < std::min<size_t>(5, order.size()); ++k) {
        std::snprintf(buffer, sizeof buffer, "%s%.1f ms (frame %zu, %s)", k ? ", " : "",
                      play.frameMs[order[k]], order[k], play.screens[order[k]].c_str());
        slowest += buffer;
    }
    const size_t over = static_cast<size_t>(std::count_if(play.frameMs.begin(), play.frameMs.end(),
                                                          [](double ms) { return ms > 16.7; }));
    std::snprintf(buffer, sizeof buffer,
                  "%zu frames on %s, median %.2f ms, p99 %.2f ms, %zu over 16.7 ms; slowest: ",
                  play.frameMs.size(), backend.rendererName().c_str(), median(play.frameMs),
                  percentile(play.frameMs, 99), over);
    printResult({"hitch_ms", maximum(play.frameMs), "ms", 16.7, true, buffer + slowest});
    return 0;
}

int runPeakMemory(BackendKind kind) {
    GameBackend backend(kind);
    if (!backend.ok())
        return 1;
    GameDriver driver;
    Autoplay play = autoplayTenLevels(backend, driver);
    if (!play.ok) {
        std::fprintf(stderr, "memory: %s\n", play.error.c_str());
        return 1;
    }
    const double peak = static_cast<double>(peakResidentKb()) / 1024.0;
    std::snprintf(buffer, sizeof buffer, "10-level play-through, %s on %s, %zu frames",
                  kind == BackendKind::Window ? "in a window" : "offscreen",
                  backend.rendererName().c_str(), play.frameMs.size());
    printResult({"peak_rss_mb", peak, "MB", 120, true, buffer});
    return 0;
}

namespace {

// One round of five screen switches, the way a player makes them: play and a level (two),
// three finds, pause and home (one), more games and back (two).
bool switchRound(GameDriver& d, int level, std::string& error) {
    constexpr double kStep = 0.05;  // coarse frames: memory does not care how smooth the fade is
    if (!d.openLevel(level, error))
        return false;
    for (int find = 0; find < 3; ++find) {
        d.findOne();
        d.wait(0.25, kStep);
    }
    d.tapDesign(311, 40);  // pause
    d.wait(0.1, kStep);
    const q2d::Size vs = visibleSize();
    d.tap({vs.width * 0.75f, vs.height * 300 / 768});  // home
    if (!d.waitUntil([&] { return d.screenAs<MainScene>() != nullptr; }, 5.0, kStep)) {
        error = "home did not lead to the main menu";
        return false;
    }
    d.tapDesign(755, 210);  // more games
    if (!d.waitUntil([&] { return d.screenAs<MoreGamesScene>() != nullptr; }, 5.0, kStep)) {
        error = "more did not open the more-games page";
        return false;
    }
    d.tapDesign(60, 700);  // back
    if (!d.waitUntil([&] { return d.screenAs<MainScene>() != nullptr; }, 5.0, kStep)) {
        error = "back did not lead to the main menu";
        return false;
    }
    d.wait(0.2, kStep);
    return true;
}

}  // namespace

namespace {

struct Growth {
    long atFirst = 0;
    long atSecond = 0;
    std::string renderer;
};

bool measureSwitches(BackendKind kind, int first, int second, Growth& out) {
    GameBackend backend(kind);
    if (!backend.ok())
        return false;
    GameDriver driver;
    driver.beforeFrame = [&] { backend.pumpEvents(); };
    if (!driver.launch())
        return false;
    out.renderer = backend.rendererName();
    std::string error;
    for (int done = 0, round = 0; done < second; ++round) {
        if (!switchRound(driver, round % 10 + 1, error)) {
            std::fprintf(stderr, "switches: %s (after %d switches)\n", error.c_str(), done);
            return false;
        }
        done += 5;
        if (done == first)
            out.atFirst = residentKb();
        if (done == second)
            out.atSecond = residentKb();
    }
    return true;
}

}  // namespace

int runSwitches(BackendKind sdlKind, int first, int second) {
    Growth headless;
    Growth sdl;
    if (!measureSwitches(BackendKind::Headless, first, second, headless) ||
        !measureSwitches(sdlKind, first, second, sdl)) {
        return 1;
    }
    auto mb = [](long kb) { return static_cast<double>(kb) / 1024.0; };
    const double growth =
        std::max(mb(headless.atSecond - headless.atFirst), mb(sdl.atSecond - sdl.atFirst));
    std::snprintf(buffer, sizeof buffer,
                  "resident after %d and %d switches: headless %.2f -> %.2f MB, SDL (%s) %.2f -> "
                  "%.2f MB; the larger growth counts",
                  first, second, mb(headless.atFirst), mb(headless.atSecond), sdl.renderer.c_str(),
                  mb(sdl.atFirst), mb(sdl.atSecond));
    printResult({"rss_growth_mb", growth, "MB", 1.0, true, buffer});
    return 0;
}

}  // namespace bench
