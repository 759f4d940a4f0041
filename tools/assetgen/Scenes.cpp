/*
 * Paints the art behind the game's interface on a 1024 x 768 canvas: the bottom shelf, the menu's
 * landscape and a plain patterned backdrop. Each painter lays its fills from back to front, so the
 * order of the calls decides what covers what. Scattered details come from generators seeded with
 * fixed numbers, and one generator serves a whole picture. Both full backdrops end with the same
 * darkening towards the corners.
 */
#include "tools/assetgen/Scenes.h"

#include <tuple>
#include <utility>

#include "shell/catalogue/LevelTable.h"
#include "tools/assetgen/Art.h"
#include "tools/assetgen/Levels.h"
#include "tools/assetgen/Props.h"

namespace assetgen {

namespace {

// Rows count down from the top, while the design y named below counts up from the bottom, so
// design y 40 is row H - 40 = 728.
constexpr float W = kSceneWidth;
constexpr float H = kSceneHeight;

// The shelf along the bottom edge: the tray of four slots, the clock and the score plates,
// and room for the pause and hint buttons.
void tray(Canvas& c) {
    const Col wood = hex(0x8a5a34);
    const float top = H - 104;
    // The shape runs 30 units past the bottom edge, so its lower rounded corners fall outside the
    // picture and only the upper ones show.
    c.shadow(RRect{8, top, W - 8, H + 30, 24}, 0, -4, 8, hex(0x000000, 0.35f));
    c.fill(RRect{8, top, W - 8, H + 30, 24}, darken(wood, 0.45f));
    c.fill(RRect{11, top + 3, W - 11, H + 30, 21}, [&](float x, float y) {
        // Noise sampled over 20 times more finely down the rows than along them stretches into
        // long horizontal streaks, which read as wood grain.
        const float grain = fbm(x * 0.004f, y * 0.09f, 91, 3);
        return mix(darken(wood, 0.15f), lighten(wood, 0.18f), grain);
    });
    c.fill(RRect{14, top + 4, W - 14, top + 12, 4}, hex(0xffffff, 0.18f));
    // Slot wells, centred where the game places the thumbnails (design y 40).
    for (float x : {453.0f, 562.0f, 668.0f, 778.0f}) {
        const float y = H - 40;
        c.fill(RRect{x - 48, y - 33, x + 48, y + 33, 12}, hex(0x2a160a, 0.55f));
        c.fill(RRect{x - 45, y - 30, x + 45, y + 31, 10}, hex(0x4a2a14, 0.45f));
        c.fill(RRect{x - 45, y + 27, x + 45, y + 31, 3}, hex(0xffffff, 0.12f));
    }
    // Plates behind the clock (design y 94) and the score (design y 37).
    for (float y : {H - 94, H - 37}) {
        c.fill(RRect{96, y - 17, 238, y + 17, 17}, hex(0x24140a, 0.55f));
    }
    const float cx = 114, cy = H - 94;
    c.fill(Circle{cx, cy, 10}, hex(0xffe9b8));
    c.fill(Segment{{cx, cy}, {cx, cy - 7}, 1.6f}, hex(0x4a2a14));
    c.fill(Segment{{cx, cy}, {cx + 5, cy + 2}, 1.6f}, hex(0x4a2a14));
    c.fill(grown(starShape(114, H - 36, 11, 5), 1.0f), hex(0xffd23f));
    // A round well for the hint meter and a soft one for the pause button.
    c.fill(Circle{967, H - 59, 44}, hex(0x2a160a, 0.4f));
    c.fill(Circle{311, H - 40, 34}, hex(0x2a160a, 0.35f));
}

// A soft darkening towards the corners, to settle the eye on the middle.
void vignette(Canvas& c, float strength) {
    // The tint stays clear up to 0.7 of a 768-unit radius, about 538 units from the centre. The
    // farthest corners lie about 664 units away, at 0.86 of the radius, so even they stay short of
    // the full strength.
    c.fill(RRect{0, 0, W, H, 0}, Radial{{W * 0.5f, H * 0.45f},
                                        W * 0.75f,
                                        {{0, hex(0x000000, 0.0f)},
                                         {0.7f, hex(0x000000, 0.0f)},
                                         {1, hex(0x000000, strength)}}});
}

}  // namespace

// A level that the table does not hold gives an empty string, not a null pointer.
const char* levelSceneName(int level) {
    const assets::LevelEntry* entry = assets::findLevel(level);
    return entry ? entry->name : "";
}

void paintTray(Canvas& c) {
    tray(c);
}

void paintMenuScene(Canvas& c) {
    sky(c, {{0, hex(0x2a2070)}, {0.45f, hex(0x7a4aa8)}, {0.8f, hex(0xff8a7a)}, {1, hex(0xffc48a)}},
        440);
    // Stars, pines and fireflies all draw from this one sequence, so an extra draw in an early
    // loop moves everything scattered after it.
    Rng rng(201);
    for (int i = 0; i < 90; ++i) {
        c.fill(Circle{rng.range(0, W), rng.range(0, 240), rng.range(0.6f, 2.0f)},
               hex(0xffffff, rng.range(0.3f, 0.9f)));
    }
    sun(c, 700, 360, 80, hex(0xffb060));
    const Terrain far = ground(360, {{30, 0.005f, 0.5f}, {12, 0.015f, 2}}, 10, 202);
    c.fill(far, vgrad(320, hex(0x8a5aa8), 500, hex(0x6a3a90)));
    // A little castle on the far ridge.
    const float kx = 880, ky = topAt(far, 880) + 6;
    auto castle =
        RRect{kx - 60, ky - 70, kx + 60, ky, 0} | RRect{kx - 74, ky - 110, kx - 44, ky, 0} |
        RRect{kx + 44, ky - 120, kx + 74, ky, 0} | RRect{kx - 16, ky - 150, kx + 16, ky, 0};
    c.fill(castle, hex(0x4a2a70));
    // Each roof is centred on its tower and wider than it: a half-width of 19 over a side tower's
    // 15 leaves eaves of 4 units. Its height is 2.2 times the half-width.
    for (auto [x, top, half] : {std::tuple{kx - 59.0f, ky - 110.0f, 19.0f},
                                {kx + 59.0f, ky - 120.0f, 19.0f},
                                {kx, ky - 150.0f, 22.0f}}) {
        c.fill(Poly{{{x - half, top}, {x + half, top}, {x, top - half * 2.2f}}}, hex(0x3a1f5a));
    }
    for (V2 w : {V2{kx - 59, ky - 80}, V2{kx + 59, ky - 88}, V2{kx, ky - 118}, V2{kx - 24, ky - 40},
                 V2{kx + 24, ky - 40}}) {
        // The glow goes down first so that the lit pane stays crisp on top of it.
        c.glow(RRect{w.x - 5, w.y - 8, w.x + 5, w.y + 8, 4}, 5, hex(0xffc060, 0.6f));
        c.fill(RRect{w.x - 5, w.y - 8, w.x + 5, w.y + 8, 4}, hex(0xffd880));
    }
    const Terrain mid = ground(440, {{26, 0.0042f, 2.2f}, {10, 0.012f, 0.3f}}, 10, 203);
    c.fill(mid, vgrad(410, hex(0x5a3a8a), 600, hex(0x3a2468)));
    for (int i = 0; i < 7; ++i) {
        // Slots 150 units apart, moved by at most 30 either way, keep neighbouring trunks at least
        // 90 units apart.
        const float x = 60.0f + i * 150.0f + rng.range(-30, 30);
        pine(c, x, topAt(mid, x) + 24, rng.range(70, 110), hex(0x2a1a4a), false);
    }
    const Terrain near = ground(560, {{18, 0.006f, 0.8f}, {8, 0.02f, 1.6f}}, 8, 204);
    c.fill(near, vgrad(540, hex(0x3a2060), 768, hex(0x1e1038)));
    for (int i = 0; i < 40; ++i) {
        const float x = rng.range(0, W), y = rng.range(300, 740);
        c.glow(Circle{x, y, 2.0f}, 6, hex(0xffe98a, rng.range(0.4f, 0.9f)));
    }
    vignette(c, 0.3f);
}

void paintPlainBackdrop(Canvas& c) {
    c.fill(
        RRect{0, 0, W, H, 0},
        Linear{{0, 0}, {W, H}, {{0, hex(0x4a6ad0)}, {0.55f, hex(0x7a5ad0)}, {1, hex(0xb85ab8)}}});
    c.fill(RRect{0, 0, W, H, 0}, [](float x, float y) {
        // The 4000 is a whole number of 80-unit periods, so it leaves the pattern in place but
        // keeps x - y + 4000 positive. Without it fmod would turn negative wherever y exceeds x,
        // and that whole corner would pass the test for a line.
        const float u = std::fmod(x + y, 80.0f), v = std::fmod(x - y + 4000.0f, 80.0f);
        const bool line = u < 2.0f || v < 2.0f;
        return line ? hex(0xffffff, 0.05f) : hex(0xffffff, 0.0f);
    });
    Rng rng(301);
    for (int i = 0; i < 26; ++i) {
        const float x = rng.range(0, W), y = rng.range(0, H), r = rng.range(20, 90);
        // The tint falls to nothing exactly at the circle's radius, so the discs have no hard rim.
        c.fill(Circle{x, y, r}, Radial{{x, y},
                                       r,
                                       {{0, hex(0xffffff, 0.12f)},
                                        {0.8f, hex(0xffffff, 0.06f)},
                                        {1, hex(0xffffff, 0.0f)}}});
    }
    c.fill(RRect{0, 0, W, 150, 0}, vgrad(0, hex(0x000000, 0.25f), 150, hex(0x000000, 0.0f)));
    vignette(c, 0.25f);
}

}  // namespace assetgen
