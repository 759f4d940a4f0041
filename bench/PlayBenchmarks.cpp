// Benchmarks of whole play-throughs: the longest frames and the peak resident memory of a
// ten-level play-through in a window as a player plays it (the hint, the pause, wrong taps),
// the longest frame of a 10-level autoplay offscreen, and the resident memory after 50 and
// after 500 screen switches.
#include "bench/PlayBenchmarks.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "app/Autoplay.h"
#include "bench/BenchSupport.h"
#include "bench/GameBackends.h"
#include "bench/GameDriver.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/SdlRenderContext.h"
#include "engine/backends/sdl/SdlRenderer.h"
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

// The `count` slowest frames, slowest first, each with what was on screen: "8.1 ms (frame N,
// where)", joined by `separator`; frames numbered from `firstFrame`.
std::string slowestFrames(const std::vector<double>& frameMs, const std::vector<std::string>& where,
                          size_t count, const char* separator, size_t firstFrame) {
    std::vector<size_t> order(frameMs.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return frameMs[a] > frameMs[b]; });
    std::string slowest;
    for (size_t k = 0; k < std::min(count, order.size()); ++k) {
        std::snprintf(buffer, sizeof buffer, "%s%.1f ms (frame %zu, %s)", k ? separator : "",
                      frameMs[order[k]], order[k] + firstFrame, where[order[k]].c_str());
        slowest += buffer;
    }
    return slowest;
}

size_t framesOver(const std::vector<double>& frameMs, double ms) {
    return static_cast<size_t>(
        std::count_if(frameMs.begin(), frameMs.end(), [ms](double f) { return f > ms; }));
}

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
    const std::string slowest = slowestFrames(play.frameMs, play.screens, 5, ", ", 0);
    const size_t over = framesOver(play.frameMs, 16.7);
    std::snprintf(buffer, sizeof buffer,
                  "%zu frames on %s, median %.2f ms, p99 %.2f ms, %zu over 16.7 ms; slowest: ",
                  play.frameMs.size(), backend.rendererName().c_str(), median(play.frameMs),
                  percentile(play.frameMs, 99), over);
    printResult({"hitch_ms", maximum(play.frameMs), "ms", 16.7, true, buffer + slowest});
    return 0;
}

namespace {

// Where the process's resident memory lies now, from /proc/self/smaps: Mesa's LLVM, the rest
// of the graphics driver, other libraries and the program, and the heap with every anonymous
// mapping (decoded pictures, textures a software driver keeps, the game's own data).
std::string residentParts() {
    std::ifstream in("/proc/self/smaps");
    std::string line, name;
    std::map<std::string, long> kb;
    while (std::getline(in, line)) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
            line.find('-') != std::string::npos && line.find(':') > line.find(' ')) {
            std::istringstream fields(line);
            std::string range, perms, offset, dev, inode, path;
            fields >> range >> perms >> offset >> dev >> inode;
            std::getline(fields, path);
            const size_t first = path.find_first_not_of(' ');
            path = first == std::string::npos ? "" : path.substr(first);
            if (path.find("LLVM") != std::string::npos)
                name = "LLVM";
            else if (path.find("dri") != std::string::npos ||
                     path.find("gallium") != std::string::npos ||
                     path.find("libGL") != std::string::npos ||
                     path.find("glapi") != std::string::npos ||
                     path.find("libgbm") != std::string::npos ||
                     path.find("libdrm") != std::string::npos)
                name = "GL driver";
            else if (path.rfind("/", 0) == 0)
                name = "program and libraries";
            else
                name = "heap and anonymous";
        } else if (line.rfind("Rss:", 0) == 0) {
            kb[name] += std::atol(line.c_str() + 4);
        }
    }
    std::string out;
    for (const auto& [part, size] : kb) {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "%s%s %.1f MB", out.empty() ? "" : ", ", part.c_str(),
                      static_cast<double>(size) / 1024.0);
        out += buffer;
    }
    return out;
}

struct Played {
    std::vector<double> frameMs;
    std::vector<std::string> where;  // what was on screen (and for the longest, what they drew)
    long highestKb = 0;              // resident memory after a frame, at its highest
    std::string highestAt;
    long picturesThenKb = 0;  // the pixels the back end's pictures held then
    bool ok = false;
    std::string error;
};

// Levels 1 to 10 as a player plays them: in each level two taps on the scene that may miss
// (a miss costs five points), the pause and resume, the hint in levels 1 and 10 once the
// meter has filled (half a minute of play), the ten finds a third of a second apart, and next on
// the level-complete panel.
Played playAsAPlayer(GameBackend& backend, GameDriver& driver) {
    Played out;
    std::string section = "start";
    driver.beforeFrame = [&] { backend.pumpEvents(); };
    // The launch and its first frame are the start-up's (startup_ratio), not the play's.
    if (!driver.launch()) {
        out.error = "the game did not launch";
        return out;
    }
    // Uploads counted from the frame before.
    uint64_t uploads = 0, uploadedBytes = 0;
    if (backend.sdl()) {
        uploads = backend.sdl()->renderer().context().uploads();
        uploadedBytes = backend.sdl()->renderer().context().uploadedBytes();
    }
    // What the longest frames drew, kept for the ten longest so far only (a long string for
    // every frame would add to the very memory measured).
    std::multimap<double, size_t> longest;
    std::map<size_t, std::string> drew;
    driver.onFrame = [&](const GameDriver::Frame& f) {
        const double ms = static_cast<double>(f.ns) / 1e6;
        out.frameMs.push_back(ms);
        out.where.push_back(section + ", " + what(driver.screen()));
        if (q2d::SdlBackend* sdl = backend.sdl()) {
            const q2d::SdlRenderContext& context = sdl->renderer().context();
            if (longest.size() < 10 || ms > longest.begin()->first) {
                const q2d::SdlRenderer::FrameCost& cost = sdl->renderer().lastFrameCost();
                const q2d::Size vs = sdl->visibleSize();
                char detail[160];
                std::snprintf(
                    detail, sizeof detail,
                    ": %u draws over %.1f views, %llu uploads (%.1f MB), drawing %.1f ms, "
                    "present %.1f ms",
                    cost.draws, cost.pixels / std::max(1.0f, vs.width * vs.height),
                    static_cast<unsigned long long>(context.uploads() - uploads),
                    static_cast<double>(context.uploadedBytes() - uploadedBytes) / 1048576.0,
                    static_cast<double>(cost.submitNs) / 1e6,
                    static_cast<double>(cost.presentNs) / 1e6);
                const size_t index = out.frameMs.size() - 1;
                longest.emplace(ms, index);
                drew[index] = detail;
                if (longest.size() > 10) {
                    drew.erase(longest.begin()->second);
                    longest.erase(longest.begin());
                }
            }
            uploads = context.uploads();
            uploadedBytes = context.uploadedBytes();
        }
        // Read after the frame's time is taken; the highest resident figure and where it was.
        const long kb = residentKb();
        if (kb > out.highestKb) {
            out.highestKb = kb;
            out.highestAt = section + ", " + what(driver.screen());
            if (backend.sdl())
                out.picturesThenKb = static_cast<long>(
                    backend.sdl()->renderer().context().liveTextureBytes() / 1024);
        }
    };
    section = "menus";
    if (!driver.openLevel(1, out.error))
        return out;
    const q2d::Size vs = visibleSize();
    for (int level = 1; level <= 10; ++level) {
        const std::string at = "level " + std::to_string(level);
        section = at;
        driver.wait(0.5);
        section = at + " wrong taps";
        driver.tapDesign(180.0f + 50.0f * level, 420);
        driver.wait(0.3);
        driver.tapDesign(820.0f - 40.0f * level, 330);
        driver.wait(0.3);
        section = at + " pause";
        driver.tapDesign(311, 40);
        driver.wait(0.6);
        driver.tap({vs.width * 0.25f, vs.height * 300 / 768});  // resume
        driver.wait(0.3);
        if (level == 1 || level == 10) {
            section = at + " hint";
            driver.wait(30.0);
            driver.tapDesign(967, 59);
            driver.wait(1.0);
        }
        section = at + " finds";
        for (int find = 0; find < 10 && driver.findOne(); ++find)
            driver.wait(0.3);
        section = at + " complete";
        driver.wait(2.5);
        if (level == 10)
            break;
        section = at + " next";
        driver.tapDesign(641, 258);
        if (!driver.waitUntil([&] { return driver.screenAs<GamePlayScene>() != nullptr; }, 5.0)) {
            out.error = "next did not lead to level " + std::to_string(level + 1);
            return out;
        }
    }
    driver.beforeFrame = nullptr;
    driver.onFrame = nullptr;
    for (const auto& [index, detail] : drew)
        out.where[index] += detail;
    out.ok = true;
    return out;
}

}  // namespace

int runPlay(BackendKind kind, const std::string& label) {
    GameBackend backend(kind);
    if (!backend.ok())
        return 1;
    GameDriver driver;
    Played play = playAsAPlayer(backend, driver);
    if (!play.ok) {
        std::fprintf(stderr, "play: %s\n", play.error.c_str());
        return 1;
    }
    const double peak = static_cast<double>(peakResidentKb()) / 1024.0;
    const std::string suffix = label.empty() ? "" : "_" + label;
    const std::string renderer = backend.rendererName();
    const std::string slowest = slowestFrames(play.frameMs, play.where, 10, "; ", 1);
    const size_t over = framesOver(play.frameMs, 16.7);
    printRun("hitch_ms" + suffix, maximum(play.frameMs), "ms");
    std::snprintf(buffer, sizeof buffer,
                  "longest frame of a windowed ten-level play-through with the hint, the pause "
                  "and wrong taps on %s; last run %zu frames, median %.2f ms, %zu over 16.7 ms; "
                  "its ten longest: ",
                  renderer.c_str(), play.frameMs.size(), median(play.frameMs), over);
    printNote("hitch_ms" + suffix, buffer + slowest);
    printRun("peak_rss_mb" + suffix, peak, "MB");
    std::snprintf(buffer, sizeof buffer,
                  "; highest after a frame %.1f MB (%s), when the pictures' pixels held %.1f MB",
                  static_cast<double>(play.highestKb) / 1024.0, play.highestAt.c_str(),
                  static_cast<double>(play.picturesThenKb) / 1024.0);
    printNote("peak_rss_mb" + suffix, "peak resident memory of the same play-through on " +
                                          renderer + buffer +
                                          "; resident at its end: " + residentParts());
    return 0;
}

int runDrawnPsnr() {
    GameBackend backend(BackendKind::Window);
    if (!backend.ok() || !backend.sdl())
        return 1;
    q2d::SdlRenderer& renderer = backend.sdl()->renderer();
    renderer.setDrawingCheck(true);
    GameDriver driver;
    Played play = playAsAPlayer(backend, driver);
    if (!play.ok) {
        std::fprintf(stderr, "drawn-psnr: %s\n", play.error.c_str());
        return 1;
    }
    const q2d::SdlRenderer::DrawingCheck& check = renderer.drawingCheck();
    if (check.frames == 0) {
        std::fprintf(stderr, "drawn-psnr: no frame was checked on %s\n",
                     backend.rendererName().c_str());
        return 1;
    }
    const std::string suffix = "_" + backend.rendererName();
    printRun("drawn_psnr" + suffix, check.worstPsnr, "dB");
    const q2d::Size vs = backend.sdl()->visibleSize();
    char note[768];
    std::snprintf(note, sizeof note,
                  "the windowed play-through's frames on %s as drawn now (%llu drawn, %llu of them "
                  "from snapshots, %llu made; %llu dimmers folded into the draws beneath them; "
                  "pictures at their own size sampled nearest) against the same frames drawn "
                  "whole the plain way, every dimmer drawn and every picture sampled linearly: "
                  "the worst frame, over the whole frame; %.4f%% of their pixels differ",
                  backend.rendererName().c_str(), static_cast<unsigned long long>(check.frames),
                  static_cast<unsigned long long>(renderer.snapshotFrames()),
                  static_cast<unsigned long long>(renderer.snapshotsMade()),
                  static_cast<unsigned long long>(renderer.foldedDimmers()),
                  100.0 * static_cast<double>(check.differingPixels) /
                      (static_cast<double>(check.frames) * vs.width * vs.height));
    printNote("drawn_psnr" + suffix, note);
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
    printRun("rss_growth_mb", growth, "MB");
    printNote("rss_growth_mb", buffer);
    return 0;
}

}  // namespace bench
