// The frames of the game that cost the most, measured while the game plays them:
//
// - busy: level 1 with the hint spent (its sparkles on screen) and an object found every
//   quarter second, each find with its sparkle, its floating "+10" and its shrinking button;
// - complete: the level-complete overlay from the tenth find on, the score counting up and
//   the stars flying in;
// - fade: the one-second fade from the overlay's next button into level 2 (the level is built
//   in the frame of the tap);
// - zoomed: level 2 played as busy is, but zoomed in 2.5 times: before each find the wheel
//   zooms about the object to find, so every frame draws the scene, its sparkles and its
//   floating scores at the largest zoom.
//
// On SDL every frame is timed as the game draws it (input, update, drawing and present), then
// drawn again from the same draw calls by a plain SDL2 program (PlainReplay) and timed: the
// two run in the same process, frame by frame, so the machine's load falls on both alike. The
// plain program's picture is compared with ours on a sample of frames.

#include "bench/FrameBenchmarks.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>

#include "bench/BenchSupport.h"
#include "bench/FrameCapture.h"
#include "bench/GameBackends.h"
#include "bench/GameDriver.h"
#include "bench/PlainReplay.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/ui/MenuItem.h"
#include "gameplay/GamePlayScene.h"
#include "gameplay/ZoomView.h"
#include "overlays/GameOverPopUp.h"
#include "shell/GameState.h"

namespace bench {

namespace {

enum class Segment { None, Busy, Complete, Fade, Zoomed };
constexpr size_t kSegments = 5;

// The zoomed busy segment of level 2 (see the top of the file).
bool playZoomed(GameDriver& d, const std::function<void(Segment)>& mark, std::string& error) {
    d.wait(30.0, 0.25);
    d.wait(0.1);
    const float largest = std::log(ZoomView::kMaxZoom) / std::log(ZoomView::kWheelStep);
    auto zoomOnto = [&](q2d::MenuItem* item) {
        d.frame(GameDriver::kFrame, [item, largest] {
            auto& input = q2d::Director::getInstance().eventDispatcher();
            input.dispatchScroll(centreOf(item), -largest);  // out to 1x, then in about it
            input.dispatchScroll(centreOf(item), largest);
        });
    };
    auto nextWanted = [&]() -> q2d::MenuItem* {
        q2d::MenuItem* next = nullptr;
        for (q2d::MenuItem* i : d.objectButtons()) {
            if (i->isEnabled())
                next = i;
        }
        return next;
    };
    // The hint sparkles at object 1: zoomed onto it first.
    const std::vector<q2d::MenuItem*> objects = d.objectButtons();
    if (objects.empty()) {
        error = "level 2 has no objects";
        return false;
    }
    zoomOnto(objects.front());
    mark(Segment::Zoomed);
    d.tapDesign(967, 59);
    for (int find = 0; find < 9; ++find) {
        q2d::MenuItem* next = nextWanted();
        if (!next) {
            error = "no object to find zoomed in";
            return false;
        }
        zoomOnto(next);
        d.tap(centreOf(next));
        d.wait(12.0 / 60.0);  // with the zoom's frame and the tap's two, every quarter second
    }
    mark(Segment::None);
    auto* play = d.screenAs<GamePlayScene>();
    if (gameStat != 9 || !play || play->zoomView->zoom() < ZoomView::kMaxZoom * 0.99f) {
        error = "the zoomed finds did not all land at 2.5x";
        return false;
    }
    return true;
}

// Plays the three segments, telling `mark` where each starts.
bool playScript(GameDriver& d, const std::function<void(Segment)>& mark, std::string& error) {
    mark(Segment::None);
    if (!d.openLevel(1, error))
        return false;
    // The hint meter fills in 29.5 s; coarse frames get there quickly.
    d.wait(30.0, 0.25);
    d.wait(0.1);
    mark(Segment::Busy);
    d.tapDesign(967, 59);  // the hint: its sparkles mark object 1 for six seconds
    for (int find = 0; find < 9; ++find) {
        if (!d.findOne()) {
            error = "no object to find";
            return false;
        }
        d.wait(13.0 / 60.0);  // with the tap's two frames, one find every quarter second
    }
    mark(Segment::Complete);
    if (!d.findOne() || gameStat != 10) {
        error = "the tenth find did not complete the level";
        return false;
    }
    d.wait(2.5);
    mark(Segment::Fade);
    d.tapDesign(641, 258);  // next
    d.wait(1.1);
    mark(Segment::None);
    if (!d.screenAs<GamePlayScene>() || currentLevel != 2) {
        error = "next did not lead to level 2";
        return false;
    }
    return playZoomed(d, mark, error);
}

struct Times {
    std::vector<double> ours[kSegments];   // microseconds, by segment
    std::vector<double> plain[kSegments];  // microseconds, by segment
    double worstPsnr = std::numeric_limits<double>::infinity();
    int compared = 0;
};

bool runOnce(Times& t, std::string& error) {
    GameBackend backend(BackendKind::Offscreen);
    if (!backend.ok()) {
        error = "SDL did not start";
        return false;
    }
    SdlCapture capture(*backend.sdl());
    GameDriver driver;
    if (!driver.launch()) {
        error = "the game did not launch";
        return false;
    }
    const q2d::Size vs = backend.sdl()->visibleSize();
    PlainReplay plain(static_cast<int>(vs.width), static_cast<int>(vs.height), capture.sources());
    if (!plain.ok()) {
        error = "no software renderer for the plain replay";
        return false;
    }
    Segment segment = Segment::None;
    std::string problem;
    driver.onFrame = [&](const GameDriver::Frame& f) {
        if (segment == Segment::None || !problem.empty())
            return;
        const CapturedFrame& frame = capture.renderer().lastFrame();
        if (!plain.prepare(frame, problem))
            return;
        const int64_t start = nowNs();
        plain.draw(frame);
        const int64_t plainNs = nowNs() - start;
        const auto s = static_cast<size_t>(segment);
        t.ours[s].push_back(static_cast<double>(f.ns) / 1e3);
        t.plain[s].push_back(static_cast<double>(plainNs) / 1e3);
        if (f.index % 7 == 0) {
            t.worstPsnr =
                std::min(t.worstPsnr, psnr(backend.sdl()->frameSurface(), plain.surface()));
            ++t.compared;
        }
    };
    const bool ok = playScript(
        driver, [&](Segment s) { segment = s; }, error);
    driver.onFrame = nullptr;
    if (!problem.empty()) {
        error = problem;
        return false;
    }
    return ok;
}

char line[512];

}  // namespace

int runFrames(int repeat) {
    std::vector<double> ratios[kSegments];
    Times last;
    for (int r = 0; r < repeat; ++r) {
        Times t;
        std::string error;
        if (!runOnce(t, error)) {
            std::fprintf(stderr, "frames: %s\n", error.c_str());
            return 1;
        }
        for (size_t s = 1; s < kSegments; ++s)
            ratios[s].push_back(sum(t.ours[s]) / sum(t.plain[s]));
        last = std::move(t);
    }
    auto detail = [&](size_t s) {
        const std::vector<double>& o = last.ours[s];
        const std::vector<double>& p = last.plain[s];
        std::snprintf(line, sizeof line,
                      "%zu frames; ours mean %.0f us (max %.0f), plain SDL2 mean %.0f us (max "
                      "%.0f); ratio of sums per run:",
                      o.size(), sum(o) / double(o.size()), maximum(o), sum(p) / double(p.size()),
                      maximum(p));
        std::string text = line;
        for (double v : ratios[s]) {
            std::snprintf(line, sizeof line, " %.3f", v);
            text += line;
        }
        return text;
    };
    printResult({"frame_busy_ratio", median(ratios[1]), "x", 0.70, true,
                 "busiest gameplay, ours / plain, median of " + std::to_string(repeat) + " runs; " +
                     detail(1)});
    printResult({"frame_complete_ratio", median(ratios[2]), "x", 0.65, true,
                 "level-complete overlay, ours / plain; " + detail(2)});
    printDetail("fade frames (ours / plain " + std::to_string(median(ratios[3])).substr(0, 5) + ")",
                detail(3));
    printResult({"frame_zoomed_ratio", median(ratios[4]), "x", 0.70, true,
                 "busiest gameplay zoomed in 2.5 times, ours / plain; " + detail(4)});
    std::snprintf(line, sizeof line, "%.1f dB worst over %d compared frames (ours vs plain SDL2)",
                  last.worstPsnr, last.compared);
    printDetail("frame_psnr", line);
    return 0;
}

int runEngine(int repeat) {
    std::vector<double> frames;  // microseconds, busy and complete segments of every run
    std::vector<double> means;
    for (int r = 0; r < repeat; ++r) {
        GameBackend backend(BackendKind::Headless);
        GameDriver driver;
        if (!driver.launch()) {
            std::fprintf(stderr, "engine: the game did not launch\n");
            return 1;
        }
        Segment segment = Segment::None;
        std::vector<double> run;
        driver.onFrame = [&](const GameDriver::Frame& f) {
            if (segment == Segment::Busy || segment == Segment::Complete)
                run.push_back(static_cast<double>(f.ns) / 1e3);
        };
        std::string error;
        if (!playScript(
                driver, [&](Segment s) { segment = s; }, error)) {
            std::fprintf(stderr, "engine: %s\n", error.c_str());
            return 1;
        }
        means.push_back(sum(run) / double(run.size()));
        frames.insert(frames.end(), run.begin(), run.end());
    }
    std::snprintf(line, sizeof line,
                  "busiest gameplay and level-complete frames on the headless recorder, mean "
                  "per frame, median of %d runs; p50 %.1f us, p95 %.1f us, max %.1f us",
                  repeat, median(frames), percentile(frames, 95), maximum(frames));
    printResult({"engine_frame_us", median(means), "us", 15, true, line});
    return 0;
}

}  // namespace bench
