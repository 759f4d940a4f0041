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
// On SDL's software renderer every frame is timed as the game makes it (input, update, drawing
// and present), then drawn again from the same draw calls by two plain SDL2 programs
// (PlainReplay: the competent one, the baseline, and the naive one), each timed; all three run
// in the same process, frame by frame, the two replays' order alternating, so the machine's
// load falls on all alike. One run gives one paired ratio per segment; the replays' pictures
// are compared with ours on a sample of frames.
//
// The engine's own share of a drawn frame is timed the same way on its own: the whole frame,
// less the time the SDL back end takes at the frame's end to draw what it was handed.

#include "bench/FrameBenchmarks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif
#include <functional>
#include <limits>

#include "bench/BenchSupport.h"
#include "bench/FrameCapture.h"
#include "bench/GameBackends.h"
#include "bench/GameDriver.h"
#include "bench/PlainReplay.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/SdlRenderer.h"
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
    // The fade's second; its middle holds a few frames more while level 2's pictures decode.
    d.wait(1.1);
    d.waitUntil([&] { return d.screenAs<GamePlayScene>() != nullptr; }, 2.0);
    mark(Segment::None);
    if (!d.screenAs<GamePlayScene>() || currentLevel != 2) {
        error = "next did not lead to level 2";
        return false;
    }
    return playZoomed(d, mark, error);
}

struct Times {
    std::vector<double> ours[kSegments];       // microseconds, by segment
    std::vector<double> competent[kSegments];  // microseconds, by segment
    std::vector<double> naive[kSegments];
    std::vector<double> redrawn[kSegments];  // share of the view our renderer drew again
    double worstCompetent = std::numeric_limits<double>::infinity();  // PSNR, dB
    double worstNaive = std::numeric_limits<double>::infinity();
    int compared = 0;
};

// The renderer as it was before its quick ways for particles and changed regions: sprites as
// triangles, every frame drawn whole, no direct blending.
void plainWays(GameBackend& backend) {
    q2d::SdlRenderer& r = backend.sdl()->renderer();
    r.setSpriteCopies(false);
    r.setPartialRedraw(false);
    r.setDirectBlits(false);
}

bool runOnce(Times& t, std::string& error, bool plainRenderer) {
    GameBackend backend(BackendKind::Offscreen);
    if (!backend.ok()) {
        error = "SDL did not start";
        return false;
    }
    if (plainRenderer)
        plainWays(backend);
    SdlCapture capture(*backend.sdl());
    GameDriver driver;
    if (!driver.launch()) {
        error = "the game did not launch";
        return false;
    }
    const q2d::Size vs = backend.sdl()->visibleSize();
    const int w = static_cast<int>(vs.width), h = static_cast<int>(vs.height);
    PlainReplay competent(w, h, capture.sources(), PlainReplay::Style::Competent);
    PlainReplay naive(w, h, capture.sources(), PlainReplay::Style::Naive);
    if (!competent.ok() || !naive.ok()) {
        error = "no software renderer for the plain replays";
        return false;
    }
    Segment segment = Segment::None;
    std::string problem;
    driver.onFrame = [&](const GameDriver::Frame& f) {
        if (segment == Segment::None || !problem.empty())
            return;
        const CapturedFrame& frame = capture.renderer().lastFrame();
        if (!competent.prepare(frame, problem) || !naive.prepare(frame, problem))
            return;
        auto timed = [&](PlainReplay& replay) {
            const int64_t start = nowNs();
            replay.draw(frame);
            return static_cast<double>(nowNs() - start) / 1e3;
        };
        const auto s = static_cast<size_t>(segment);
        t.ours[s].push_back(static_cast<double>(f.ns) / 1e3);
        t.redrawn[s].push_back(static_cast<double>(backend.sdl()->renderer().lastRedrawnPixels()) /
                               (vs.width * vs.height));
        if (f.index % 2 == 0) {
            t.competent[s].push_back(timed(competent));
            t.naive[s].push_back(timed(naive));
        } else {
            t.naive[s].push_back(timed(naive));
            t.competent[s].push_back(timed(competent));
        }
        if (f.index % 7 == 0) {
            SDL_Surface* ours = backend.sdl()->frameSurface();
            t.worstCompetent = std::min(t.worstCompetent, psnr(ours, competent.surface()));
            t.worstNaive = std::min(t.worstNaive, psnr(ours, naive.surface()));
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

std::string means(const std::vector<double>& o, const std::vector<double>& c,
                  const std::vector<double>& n, const std::vector<double>& redrawn) {
    auto mean = [](const std::vector<double>& v) {
        return sum(v) / double(std::max<size_t>(1, v.size()));
    };
    std::snprintf(line, sizeof line,
                  "%zu frames a run; last run's means: ours %.0f us (drawing %.0f%% of the view "
                  "again), competent SDL2 %.0f us, naive SDL2 %.0f us",
                  o.size(), mean(o), 100.0 * mean(redrawn), mean(c), mean(n));
    return line;
}

// Times what the SDL back end does at a frame's end (drawing the recorded frame and presenting
// it); everything else is passed on untouched.
class EndTimer final : public q2d::Renderer {
  public:
    explicit EndTimer(q2d::Renderer& inner) : inner_(inner) {}
    void beginFrame(q2d::Size size, q2d::Color4B clear) override { inner_.beginFrame(size, clear); }
    void drawQuad(const q2d::Texture& t, const q2d::Vec2 corners[4], q2d::Color4B color,
                  q2d::BlendFunc blend, std::string_view name) override {
        inner_.drawQuad(t, corners, color, blend, name);
    }
    void drawTriangles(const q2d::Texture& t, std::span<const q2d::Vertex> v, q2d::BlendFunc blend,
                       std::string_view name) override {
        inner_.drawTriangles(t, v, blend, name);
    }
    void drawUprightQuads(const q2d::Texture& t, std::span<const q2d::UprightQuad> q,
                          q2d::BlendFunc blend, std::string_view name) override {
        inner_.drawUprightQuads(t, q, blend, name);
    }
    void fillRect(const q2d::Rect& r, q2d::Color4B c) override { inner_.fillRect(r, c); }
    void pushClip(const q2d::Rect& r) override { inner_.pushClip(r); }
    void popClip() override { inner_.popClip(); }
    void endFrame() override {
        const int64_t start = nowNs();
        inner_.endFrame();
        lastNs = nowNs() - start;
    }
    int64_t lastNs = 0;

  private:
    q2d::Renderer& inner_;
};

}  // namespace

int runFrames(int repeat, bool plainRenderer) {
    int compared = 0;
    Times last;
    const std::string tail = plainRenderer ? "_plain_renderer" : "";
    for (int r = 0; r < repeat; ++r) {
        Times t;
        std::string error;
        if (!runOnce(t, error, plainRenderer)) {
            std::fprintf(stderr, "frames: %s\n", error.c_str());
            return 1;
        }
        const char* names[kSegments] = {"", "busy", "complete", "fade", "zoomed"};
        for (size_t s = 1; s < kSegments; ++s) {
            printRun(std::string("frame_") + names[s] + "_ratio" + tail,
                     sum(t.ours[s]) / sum(t.competent[s]), "x");
            printRun(std::string("frame_") + names[s] + "_naive_ratio" + tail,
                     sum(t.ours[s]) / sum(t.naive[s]), "x");
        }
        printRun(std::string("frame_psnr_competent") + tail, t.worstCompetent, "dB");
        printRun(std::string("frame_psnr_naive") + tail, t.worstNaive, "dB");
        compared += t.compared;
        last = std::move(t);
    }
    printNote(std::string("frame_busy_ratio") + tail,
              "busiest gameplay (level 1, the hint's sparkles, a find every quarter second), "
              "software renderer, ours / competent SDL2 of the same frames; " +
                  means(last.ours[1], last.competent[1], last.naive[1], last.redrawn[1]));
    printNote(std::string("frame_complete_ratio") + tail,
              "level-complete overlay, software renderer, ours / competent SDL2; " +
                  means(last.ours[2], last.competent[2], last.naive[2], last.redrawn[2]));
    printNote(std::string("frame_fade_ratio") + tail,
              "fade into level 2, ours / competent SDL2; " +
                  means(last.ours[3], last.competent[3], last.naive[3], last.redrawn[3]));
    printNote(std::string("frame_zoomed_ratio") + tail,
              "the busy frames zoomed in 2.5 times (level 2, the wheel onto each object before "
              "its find), ours / competent SDL2; " +
                  means(last.ours[4], last.competent[4], last.naive[4], last.redrawn[4]));
    printNote(std::string("frame_busy_naive_ratio") + tail,
              "the busy frames, ours / naive SDL2 replay");
    printNote(std::string("frame_complete_naive_ratio") + tail,
              "the level-complete frames, ours / naive SDL2 replay");
    printNote(std::string("frame_fade_naive_ratio") + tail,
              "the fade frames, ours / naive SDL2 replay");
    printNote(std::string("frame_zoomed_naive_ratio") + tail,
              "the zoomed busy frames, ours / naive SDL2 replay");
    std::snprintf(line, sizeof line,
                  "PSNR of ours against the competent replay, the worst of a run's sampled "
                  "frames (every seventh; %d in all runs; inf: identical)",
                  compared);
    printNote(std::string("frame_psnr_competent") + tail, line);
    printNote(std::string("frame_psnr_naive") + tail, "the same against the naive replay");
    return 0;
}

int runEngine(int repeat) {
    for (int r = 0; r < repeat; ++r) {
        GameBackend backend(BackendKind::Offscreen);
        if (!backend.ok()) {
            std::fprintf(stderr, "engine: SDL did not start\n");
            return 1;
        }
        EndTimer timer(backend.sdl()->renderer());
        q2d::Backend b = q2d::backend();
        b.renderer = &timer;
        q2d::installBackend(b);
        GameDriver driver;
        if (!driver.launch()) {
            std::fprintf(stderr, "engine: the game did not launch\n");
            return 1;
        }
        Segment segment = Segment::None;
        std::vector<double> engine, whole;
        driver.onFrame = [&](const GameDriver::Frame& f) {
            if (segment == Segment::Busy || segment == Segment::Complete) {
                whole.push_back(static_cast<double>(f.ns) / 1e3);
                engine.push_back(static_cast<double>(f.ns - timer.lastNs) / 1e3);
            }
        };
        std::string error;
        const bool ok = playScript(
            driver, [&](Segment s) { segment = s; }, error);
        driver.onFrame = nullptr;
        b.renderer = &backend.sdl()->renderer();
        q2d::installBackend(b);
        if (!ok) {
            std::fprintf(stderr, "engine: %s\n", error.c_str());
            return 1;
        }
        printRun("engine_frame_us", sum(engine) / double(engine.size()), "us");
        printRun("frame_software_us", sum(whole) / double(whole.size()), "us");
        if (r + 1 == repeat) {
            std::snprintf(line, sizeof line,
                          "the engine's share of the busy and level-complete frames drawn on the "
                          "software renderer (update and submission, without the back end's "
                          "drawing at the frame's end), mean a frame; last run p95 %.1f us, max "
                          "%.1f us",
                          percentile(engine, 95), maximum(engine));
            printNote("engine_frame_us", line);
            std::snprintf(line, sizeof line,
                          "the same frames whole on the software renderer (1024 x 768), mean a "
                          "frame; last run p95 %.0f us, max %.0f us",
                          percentile(whole, 95), maximum(whole));
            printNote("frame_software_us", line);
        }
    }
    return 0;
}

int runParticlePsnr() {
    // The script played twice, the renderer first the plain way and then as it is: the game is
    // the same frame for frame (its particles are seeded), so every pair of sampled frames shows
    // what the quick ways changed.
    std::vector<std::vector<uint32_t>> before;
    double worstFrame = std::numeric_limits<double>::infinity(), worstChanged = worstFrame;
    size_t compared = 0, differing = 0, pixels = 0;
    for (int pass = 0; pass < 2; ++pass) {
        GameBackend backend(BackendKind::Offscreen);
        if (!backend.ok())
            return 1;
        if (pass == 0)
            plainWays(backend);
        GameDriver driver;
        if (!driver.launch())
            return 1;
        Segment segment = Segment::None;
        size_t sample = 0;
        // Counted from each segment's start: the black held at a fade's middle while pictures
        // decode may last a frame more in one pass than in the other.
        size_t inSegment = 0;
        driver.onFrame = [&](const GameDriver::Frame&) {
            if ((segment != Segment::Busy && segment != Segment::Complete) || inSegment++ % 3 != 0)
                return;
            SDL_Surface* s = backend.sdl()->frameSurface();
            std::vector<uint32_t> now(static_cast<size_t>(s->w) * s->h);
            for (int y = 0; y < s->h; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(
                    static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
                std::copy(row, row + s->w, now.begin() + static_cast<std::ptrdiff_t>(y) * s->w);
            }
            if (pass == 0) {
                before.push_back(std::move(now));
                return;
            }
            if (sample >= before.size())
                return;
            const std::vector<uint32_t>& then = before[sample++];
            double squared = 0;
            size_t changed = 0;
            for (size_t i = 0; i < now.size(); ++i) {
                double here = 0;
                for (int shift = 0; shift < 24; shift += 8) {
                    const double d =
                        double((now[i] >> shift) & 0xff) - double((then[i] >> shift) & 0xff);
                    here += d * d;
                }
                squared += here;
                changed += here > 0;
            }
            auto db = [](double mse) {
                return mse == 0 ? std::numeric_limits<double>::infinity()
                                : 10.0 * std::log10(255.0 * 255.0 / mse);
            };
            worstFrame = std::min(worstFrame, db(squared / (3.0 * double(now.size()))));
            if (changed)
                worstChanged = std::min(worstChanged, db(squared / (3.0 * double(changed))));
            differing += changed;
            pixels += now.size();
            ++compared;
        };
        std::string error;
        const bool ok = playScript(
            driver,
            [&](Segment s) {
                segment = s;
                inSegment = 0;
            },
            error);
        driver.onFrame = nullptr;
        if (!ok) {
            std::fprintf(stderr, "psnr: %s\n", error.c_str());
            return 1;
        }
    }
    printRun("particle_psnr_frame", worstFrame, "dB");
    printRun("particle_psnr_changed", worstChanged, "dB");
    std::snprintf(line, sizeof line,
                  "the game's busy and level-complete frames drawn as now against the same frames "
                  "drawn the plain way (particles as triangles, frames whole), the worst of %zu "
                  "sampled frames over the whole frame; %.2f%% of their pixels differ",
                  compared, 100.0 * double(differing) / double(std::max<size_t>(1, pixels)));
    printNote("particle_psnr_frame", line);
    printNote("particle_psnr_changed", "the same, over the pixels that differ only");
    return 0;
}

int runProfile(const std::string& which) {
    const Segment wanted = which == "complete" ? Segment::Complete
                           : which == "fade"   ? Segment::Fade
                           : which == "zoomed" ? Segment::Zoomed
                                               : Segment::Busy;
    GameBackend backend(BackendKind::Offscreen);
    GameDriver driver;
    if (!backend.ok() || !driver.launch())
        return 1;
    Segment segment = Segment::None;
    bool collecting = false;
    // Start callgrind with --collect-atstart=no: only the wanted segment's frames count.
    driver.beforeFrame = [&] {
        if ((segment == wanted) != collecting) {
            CALLGRIND_TOGGLE_COLLECT;
            collecting = !collecting;
        }
    };
    std::string error;
    const bool ok = playScript(
        driver, [&](Segment s) { segment = s; }, error);
    if (collecting)
        CALLGRIND_TOGGLE_COLLECT;
    driver.beforeFrame = nullptr;
    if (!ok)
        std::fprintf(stderr, "profile: %s\n", error.c_str());
    return ok ? 0 : 1;
}

}  // namespace bench
