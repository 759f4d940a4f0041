#include "tools/assetgen/Scenes.h"

#include <tuple>
#include <utility>

#include "tools/assetgen/Art.h"
#include "tools/assetgen/Levels.h"

namespace assetgen {

namespace {

constexpr float W = kSceneWidth;
constexpr float H = kSceneHeight;

struct Wave {
    float amp, freq, phase;
};

Terrain ground(float base, std::initializer_list<Wave> waves, float roughness = 0.0f,
               uint32_t seed = 1) {
    Terrain t;
    t.bottom = H + 4;
    t.top.resize(kSceneWidth + 1);
    for (int x = 0; x <= kSceneWidth; ++x) {
        float y = base;
        for (const Wave& w : waves) {
            y += w.amp * std::sin(static_cast<float>(x) * w.freq + w.phase);
        }
        if (roughness > 0) {
            y += roughness * (fbm(static_cast<float>(x) * 0.012f, 3.7f, seed, 3) - 0.5f) * 2.0f;
        }
        t.top[static_cast<size_t>(x)] = y;
    }
    return t;
}

float topAt(const Terrain& t, float x) {
    const size_t i = static_cast<size_t>(std::clamp(x, 0.0f, W));
    return t.top[i];
}

void sky(Canvas& c, std::vector<Stop> stops, float y1) {
    c.fill(RRect{0, 0, W, H, 0}, Linear{{0, 0}, {0, y1}, std::move(stops)});
}

void sun(Canvas& c, float x, float y, float r, Col col) {
    c.glow(Circle{x, y, r * 1.3f}, r * 0.6f, withAlpha(col, 0.35f));
    c.fill(Circle{x, y, r},
           Radial{{x, y}, r, {{0, lighten(col, 0.7f)}, {0.7f, lighten(col, 0.25f)}, {1, col}}});
}

void cloud(Canvas& c, float x, float y, float s, float alpha = 1.0f) {
    auto shape = Circle{x, y, 30 * s} | Circle{x + 36 * s, y - 16 * s, 38 * s} |
                 Circle{x + 76 * s, y - 2 * s, 28 * s} |
                 RRect{x - 22 * s, y - 4 * s, x + 100 * s, y + 26 * s, 14 * s};
    c.shadow(shape, 0, 8 * s, 8, hex(0x6f8fb8, 0.18f * alpha));
    c.fill(shape, vgrad(y - 54 * s, hex(0xffffff), y + 26 * s, hex(0xdfe8f4)), alpha);
}

void tree(Canvas& c, float x, float groundY, float h, Col leaves, uint32_t seed) {
    const Col bark = hex(0x7a4e2d);
    const float tw = h * 0.07f;
    c.fill(
        Poly{{{x - tw, groundY},
              {x + tw, groundY},
              {x + tw * 0.6f, groundY - h * 0.6f},
              {x - tw * 0.6f, groundY - h * 0.6f}}},
        Linear{{x - tw, 0},
               {x + tw, 0},
               {{0, darken(bark, 0.2f)}, {0.4f, lighten(bark, 0.15f)}, {1, darken(bark, 0.35f)}}});
    c.fill(Segment{{x, groundY - h * 0.45f}, {x + h * 0.16f, groundY - h * 0.62f}, tw * 0.35f},
           bark);
    Rng rng(seed);
    const float cy = groundY - h * 0.72f;
    const float r = h * 0.26f;
    auto blob = [&](float dx, float dy, float rr) { return Circle{x + dx, cy + dy, rr}; };
    auto crown = blob(0, 0, r) | blob(-r * 0.8f, r * 0.25f, r * 0.75f) |
                 blob(r * 0.8f, r * 0.2f, r * 0.78f) | blob(-r * 0.35f, -r * 0.6f, r * 0.7f) |
                 blob(r * 0.4f, -r * 0.55f, r * 0.72f);
    c.shadow(crown, 0, r * 0.1f, r * 0.12f, hex(0x000000, 0.2f));
    c.fill(crown, Radial{{x - r * 0.4f, cy - r * 0.6f},
                         r * 2.2f,
                         {{0, lighten(leaves, 0.3f)}, {0.5f, leaves}, {1, darken(leaves, 0.35f)}}});
    for (int i = 0; i < 7; ++i) {
        const float dx = rng.range(-r, r * 0.6f), dy = rng.range(-r * 0.8f, r * 0.2f);
        c.fill(Circle{x + dx, cy + dy, r * rng.range(0.12f, 0.22f)},
               withAlpha(lighten(leaves, 0.35f), 0.45f));
    }
}

void pine(Canvas& c, float x, float groundY, float h, Col col, bool snow) {
    c.fill(RRect{x - h * 0.04f, groundY - h * 0.2f, x + h * 0.04f, groundY, 2}, hex(0x5a3b24));
    for (int i = 0; i < 3; ++i) {
        const float top = groundY - h + i * h * 0.24f;
        const float bottom = groundY - h * 0.14f - (2 - i) * h * 0.18f;
        const float half = h * (0.2f + i * 0.08f);
        Poly tier{{{x, top}, {x + half, bottom}, {x - half, bottom}}};
        c.fill(tier, Linear{{x - half, 0},
                            {x + half, 0},
                            {{0, lighten(col, 0.15f)}, {0.5f, col}, {1, darken(col, 0.3f)}}});
        if (snow) {
            c.fill(tier & HalfPlane{{0, top + (bottom - top) * 0.35f}, {0, 1}},
                   hex(0xf4f9ff, 0.95f));
            c.fill(Ellipse{x, bottom, half * 0.9f, h * 0.025f}, hex(0xf4f9ff, 0.9f));
        }
    }
}

// A field of small dots (flowers, stars, pebbles) scattered over a band.
void scatter(Canvas& c, uint32_t seed, int count, Box area, float r0, float r1,
             std::initializer_list<Col> colours) {
    Rng rng(seed);
    const std::vector<Col> cols(colours);
    for (int i = 0; i < count; ++i) {
        const float x = rng.range(area.x0, area.x1), y = rng.range(area.y0, area.y1);
        const float r = rng.range(r0, r1);
        c.fill(Circle{x, y, r}, cols[rng.next() % cols.size()]);
    }
}

void grassTufts(Canvas& c, uint32_t seed, int count, const Terrain& t, float depth, Col col) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const float x = rng.range(0, W);
        const float y = topAt(t, x) + rng.range(4, depth);
        for (int b = -2; b <= 2; ++b) {
            c.fill(Stroke{quadCurve({x + b * 3.0f, y}, {x + b * 4.0f, y - 8},
                                    {x + b * 6.0f, y - rng.range(10, 18)}, 4),
                          1.2f},
                   withAlpha(col, 0.8f));
        }
    }
}

// The shelf along the bottom edge: the tray of four slots, the clock and the score plates,
// and room for the pause and hint buttons.
void tray(Canvas& c) {
    const Col wood = hex(0x8a5a34);
    const float top = H - 104;
    c.shadow(RRect{8, top, W - 8, H + 30, 24}, 0, -4, 8, hex(0x000000, 0.35f));
    c.fill(RRect{8, top, W - 8, H + 30, 24}, darken(wood, 0.45f));
    c.fill(RRect{11, top + 3, W - 11, H + 30, 21}, [&](float x, float y) {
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

// ---- the ten scenes --------------------------------------------------------------------------

void meadow(Canvas& c) {
    sky(c, {{0, hex(0x5fb8f5)}, {0.6f, hex(0xa8dcff)}, {1, hex(0xe3f6ff)}}, 420);
    sun(c, 870, 110, 58, hex(0xffd34d));
    cloud(c, 140, 110, 1.1f);
    cloud(c, 470, 70, 0.8f);
    cloud(c, 640, 170, 0.9f, 0.9f);
    const Terrain far = ground(370, {{26, 0.006f, 1}, {14, 0.017f, 2}}, 10, 3);
    c.fill(far, vgrad(340, hex(0xa6db86), 470, hex(0x86c76a)));
    tree(c, 250, topAt(far, 250) + 10, 120, hex(0x5aa845), 5);
    tree(c, 760, topAt(far, 760) + 10, 100, hex(0x63b04a), 6);
    const Terrain mid = ground(450, {{34, 0.0045f, 2.4f}, {12, 0.013f, 0.4f}}, 10, 4);
    c.fill(mid, vgrad(410, hex(0x7dc95c), 560, hex(0x5daa44)));
    // A winding path into the hills.
    Poly path;
    for (V2 p : cubicCurve({560, 770}, {470, 640}, {640, 560}, {540, 462})) {
        path.pts.push_back(p + V2{-70 * (p.y - 462) / 308 - 6, 0});
    }
    std::vector<V2> back = cubicCurve({540, 462}, {640, 560}, {470, 640}, {560, 770});
    for (V2 p : back) {
        path.pts.push_back(p + V2{70 * (p.y - 462) / 308 + 6, 0});
    }
    const Terrain near = ground(565, {{20, 0.007f, 0.3f}, {8, 0.02f, 1.0f}}, 8, 5);
    c.fill(near, vgrad(540, hex(0x66b54a), 768, hex(0x3f8f32)));
    c.fill(path, vgrad(460, hex(0xe8d3a0), 768, hex(0xd2b27a)));
    tree(c, 90, 600, 300, hex(0x4e9e3c), 7);
    tree(c, 960, 560, 260, hex(0x58a843), 8);
    grassTufts(c, 9, 80, near, 150, hex(0x2f7a26));
    scatter(c, 10, 120, Box{0, 590, W, 760}, 2.5f, 4.5f,
            {hex(0xffffff), hex(0xffe14d), hex(0xff8fb1), hex(0xc08cff)});
    scatter(c, 11, 60, Box{0, 470, W, 560}, 1.5f, 2.5f, {hex(0xffffff), hex(0xffe14d)});
}

void cosyRoom(Canvas& c) {
    c.paintAll([](float x, float y) {
        const Col base = hex(0xf1d6ad), stripe = hex(0xe6c595);
        const bool s = std::fmod(x, 56.0f) < 22.0f;
        Col col = s ? stripe : base;
        const float dots = std::sin(x * 0.22f) * std::sin(y * 0.22f);
        if (!s && dots > 0.93f) {
            col = darken(col, 0.08f);
        }
        return col;
    });
    // Window with curtains.
    c.shadow(RRect{290, 70, 570, 340, 10}, 0, 8, 10, hex(0x000000, 0.3f));
    c.fill(RRect{290, 70, 570, 340, 10}, hex(0x8a5a34));
    c.fill(RRect{306, 86, 554, 324, 4}, vgrad(86, hex(0x7cc8ff), 324, hex(0xdff4ff)));
    cloud(c, 340, 160, 0.6f);
    c.fill(Terrain{ground(290, {{14, 0.02f, 0}}).top, 324} & RRect{306, 86, 554, 324, 4},
           hex(0x7bbf5a));
    c.fill(RRect{426, 86, 434, 324, 0}, hex(0x8a5a34));
    c.fill(RRect{306, 200, 554, 208, 0}, hex(0x8a5a34));
    for (int side = 0; side < 2; ++side) {
        const float x0 = side == 0 ? 262 : 524, x1 = side == 0 ? 336 : 598;
        Poly curtain{{{x0, 56}, {x1, 56}}};
        for (V2 p : quadCurve({x1, 56}, {side == 0 ? x1 - 10 : x0 + 10, 200},
                              {side == 0 ? x1 - 30 : x0 + 30, 360})) {
            curtain.pts.push_back(p);
        }
        curtain.pts.push_back({side == 0 ? x0 : x1, 360});
        c.fill(curtain, [&](float x, float) {
            const float fold = 0.5f + 0.5f * std::sin(x * 0.25f);
            return mix(hex(0xa8323a), hex(0xd45a5a), fold);
        });
    }
    c.fill(RRect{250, 48, 610, 60, 6}, metal(Box{250, 48, 610, 60}, hex(0xc9a04a)));
    // Framed picture and shelf with books.
    c.shadow(RRect{720, 70, 880, 190, 6}, 0, 6, 8, hex(0x000000, 0.3f));
    c.fill(RRect{720, 70, 880, 190, 6}, metal(Box{720, 70, 880, 190}, hex(0xc9a04a)));
    c.fill(RRect{734, 84, 866, 176, 2}, vgrad(84, hex(0xffcf8a), 176, hex(0xff8a5a)));
    c.fill(Terrain{ground(150, {{10, 0.05f, 1}}).top, 176} & RRect{734, 84, 866, 176, 2},
           hex(0x6a4a8a));
    c.fill(Circle{820, 120, 14}, hex(0xfff2b0));
    c.shadow(RRect{680, 270, 980, 284, 3}, 0, 6, 6, hex(0x000000, 0.3f));
    c.fill(RRect{680, 270, 980, 284, 3}, hex(0x7a4a2a));
    Rng rng(21);
    float bx = 694;
    const Col spines[5] = {hex(0x3a6ea5), hex(0xb8443a), hex(0x4a8a4a), hex(0xd6a23a),
                           hex(0x6a4a8a)};
    for (int i = 0; i < 11 && bx < 960; ++i) {
        const float bw = rng.range(16, 26), bh = rng.range(54, 78);
        c.fill(RRect{bx, 270 - bh, bx + bw, 270, 2},
               shadedBox(Box{bx, 270 - bh, bx + bw, 270}, spines[i % 5]));
        c.fill(RRect{bx + 3, 270 - bh + 10, bx + bw - 3, 270 - bh + 14, 1}, hex(0xffe9a0, 0.8f));
        bx += bw + 2;
    }
    // Wainscot, skirting and the wooden floor.
    c.fill(RRect{0, 420, W, 560, 0}, vgrad(420, hex(0xb07a4c), 560, hex(0x8d5d38)));
    for (float x = 20; x < W; x += 150) {
        c.fill(RRect{x, 440, x + 120, 540, 6}, hex(0x000000, 0.08f));
        c.fill(RRect{x + 2, 442, x + 118, 446, 2}, hex(0xffffff, 0.12f));
    }
    c.fill(RRect{0, 414, W, 424, 0}, hex(0x6a4226));
    c.fill(RRect{0, 560, W, H, 0}, [](float x, float y) {
        const float row = std::floor((y - 560) / 34.0f);
        const float off = std::fmod(row * 137.0f, 240.0f);
        const bool seam = std::fmod(x + off, 240.0f) < 2.0f || std::fmod(y - 560, 34.0f) < 2.0f;
        const float grain = fbm(x * 0.01f, y * 0.2f, 33, 3);
        Col col = mix(hex(0xa0673c), hex(0xc58a55), grain);
        return seam ? darken(col, 0.35f) : col;
    });
    c.fill(Ellipse{520, 660, 330, 62}, hex(0x7a2a34));
    c.fill(Ellipse{520, 660, 310, 54}, hex(0xb8444a));
    c.fill(Ellipse{520, 660, 250, 40}, hex(0xd8a05a));
    c.fill(Ellipse{520, 660, 220, 34}, hex(0xb8444a));
    // Floor lamp and a side table.
    c.fill(Segment{{120, 200}, {120, 560}, 5}, hex(0x4a3a30));
    c.fill(Ellipse{120, 562, 40, 8}, hex(0x4a3a30));
    c.glow(Circle{120, 200, 80}, 30, hex(0xffd27a, 0.35f));
    c.fill(Poly{{{80, 210}, {160, 210}, {140, 140}, {100, 140}}},
           vgrad(140, hex(0xfff0c8), 210, hex(0xf0c070)));
    c.fill(RRect{780, 420, 960, 436, 4}, hex(0x6a4226));
    c.fill(RRect{792, 436, 804, 560, 3}, hex(0x5a3620));
    c.fill(RRect{936, 436, 948, 560, 3}, hex(0x5a3620));
}

void beach(Canvas& c) {
    sky(c, {{0, hex(0x3fa9f0)}, {0.7f, hex(0x9fd9ff)}, {1, hex(0xffe9c8)}}, 360);
    sun(c, 800, 170, 62, hex(0xffc94d));
    cloud(c, 120, 90, 0.9f);
    cloud(c, 520, 130, 0.7f, 0.9f);
    c.fill(RRect{0, 352, W, 480, 0}, vgrad(352, hex(0x1f8fd0), 480, hex(0x45d0e0)));
    c.fill(Ellipse{800, 360, 130, 6}, hex(0xfff2c0, 0.5f));
    Rng rng(31);
    for (int i = 0; i < 40; ++i) {
        const float x = rng.range(0, W), y = rng.range(366, 470);
        const float w = rng.range(14, 40) * (0.5f + (y - 352) / 240.0f);
        c.fill(Segment{{x, y}, {x + w, y}, 1.4f}, hex(0xffffff, 0.45f));
    }
    const Terrain sand = ground(478, {{12, 0.008f, 0.4f}, {6, 0.021f, 2}}, 6, 32);
    Terrain foam = sand;
    for (float& y : foam.top) {
        y -= 10;
    }
    c.fill(foam, hex(0xffffff, 0.7f));
    c.fill(sand, [](float x, float y) {
        const float g = noise2(x * 0.6f, y * 0.6f, 34);
        return mix(vgrad(470, hex(0xf7e0a8), 768, hex(0xe6bd78))(x, y), hex(0xc99a5a),
                   g > 0.8f ? 0.35f : 0.0f);
    });
    // A palm tree leaning in from the left.
    const std::vector<V2> trunk = quadCurve({110, 700}, {90, 440}, {200, 250}, 20);
    for (size_t i = 0; i + 1 < trunk.size(); ++i) {
        const float r = 20.0f - 10.0f * static_cast<float>(i) / static_cast<float>(trunk.size());
        c.fill(Segment{trunk[i], trunk[i + 1], r}, i % 2 ? hex(0x9a6a3a) : hex(0x8a5a30));
    }
    for (V2 tip :
         {V2{60, 250}, V2{120, 190}, V2{250, 170}, V2{340, 240}, V2{320, 320}, V2{90, 330}}) {
        const Poly f = [&] {
            Poly p;
            for (V2 q : quadCurve({200, 250}, (V2{200, 250} + tip) * 0.5f + V2{0, -40}, tip)) {
                p.pts.push_back(q + V2{0, -10});
            }
            std::vector<V2> b = quadCurve(tip, (V2{200, 250} + tip) * 0.5f + V2{0, 10}, {200, 250});
            for (V2 q : b) {
                p.pts.push_back(q);
            }
            return p;
        }();
        c.fill(f, Linear{{200, 250}, tip, {{0, hex(0x2f8a3a)}, {1, hex(0x6acb4a)}}});
    }
    c.fill(Circle{196, 262, 12}, hex(0x6a4a2a));
    c.fill(Circle{214, 258, 11}, hex(0x6a4a2a));
    // Rocks and a few shells in the sand.
    c.fill(Ellipse{930, 520, 80, 36}, shadedBox(Box{850, 484, 1010, 556}, hex(0x8a8f9a)));
    c.fill(Ellipse{870, 540, 50, 24}, shadedBox(Box{820, 516, 920, 564}, hex(0x9aa0aa)));
    scatter(c, 35, 50, Box{0, 520, W, 760}, 2.0f, 4.0f,
            {hex(0xfff2e0), hex(0xf0b8a0), hex(0xd8c0a0)});
}

void forest(Canvas& c) {
    sky(c, {{0, hex(0x2d5a3c)}, {0.6f, hex(0x6f9a5a)}, {1, hex(0xa8c47a)}}, 520);
    Rng rng(41);
    for (int i = 0; i < 16; ++i) {
        const float x = rng.range(0, W), w = rng.range(14, 30);
        c.fill(RRect{x, 0, x + w, 520, 3}, hex(0x2b3f2a, 0.45f));
    }
    for (int i = 0; i < 5; ++i) {
        const float x = 120.0f + i * 200.0f;
        c.fill(Poly{{{x, 0}, {x + 70, 0}, {x + 190, 560}, {x + 60, 560}}}, hex(0xfff6c8, 0.08f));
    }
    for (int i = 0; i < 9; ++i) {
        const float x = rng.range(0, W), w = rng.range(26, 46);
        c.fill(RRect{x, 0, x + w, 540, 4},
               Linear{{x, 0},
                      {x + w, 0},
                      {{0, hex(0x3a2e22)}, {0.4f, hex(0x5a4632)}, {1, hex(0x2a2018)}}});
    }
    auto canopy = Circle{60, 20, 110} | Circle{250, -10, 120} | Circle{450, 30, 100} |
                  Circle{640, -20, 130} | Circle{840, 20, 110} | Circle{1000, 0, 110};
    c.fill(canopy, vgrad(-100, hex(0x2f6a32), 140, hex(0x1f4a24)));
    scatter(c, 42, 60, Box{0, 0, W, 120}, 6, 14, {hex(0x3f8a3a, 0.6f), hex(0x2a5a2a, 0.6f)});
    const Terrain g = ground(520, {{18, 0.006f, 1.2f}, {8, 0.019f, 0.3f}}, 12, 43);
    c.fill(g, [](float x, float y) {
        const float n = fbm(x * 0.02f, y * 0.02f, 44, 4);
        return mix(vgrad(500, hex(0x5a8a36), 768, hex(0x2f5420))(x, y), hex(0x7aa84a), n * 0.35f);
    });
    // Two big trunks framing the scene.
    for (auto [x, w] : {std::pair{40.0f, 90.0f}, {900.0f, 110.0f}}) {
        c.fill(RRect{x - w / 2, 0, x + w / 2, 600, 8}, [&](float px, float py) {
            const float bark = fbm(px * 0.08f, py * 0.012f, 45, 3);
            return mix(hex(0x3e2a1c), hex(0x6a4a30), bark);
        });
        c.fill(Ellipse{x, 600, w * 0.8f, 16}, hex(0x2a1c12, 0.7f));
    }
    for (int i = 0; i < 14; ++i) {
        const float x = rng.range(0, W), y = topAt(g, x) + rng.range(10, 120);
        for (int f = -3; f <= 3; ++f) {
            c.fill(Stroke{quadCurve({x, y}, {x + f * 10.0f, y - 30}, {x + f * 22.0f, y - 24}, 8),
                          3.0f},
                   withAlpha(hex(0x3f7a2a), 0.85f));
        }
    }
    scatter(c, 46, 40, Box{0, 540, W, 760}, 2, 4, {hex(0xffe9a0, 0.8f), hex(0xffffff, 0.7f)});
}

void nightGarden(Canvas& c) {
    sky(c, {{0, hex(0x0a1238)}, {0.7f, hex(0x28306a)}, {1, hex(0x4a4a8a)}}, 460);
    Rng rng(51);
    for (int i = 0; i < 140; ++i) {
        const float x = rng.range(0, W), y = rng.range(0, 420), r = rng.range(0.6f, 2.2f);
        c.fill(Circle{x, y, r}, hex(0xffffff, rng.range(0.4f, 0.95f)));
    }
    c.glow(Circle{820, 120, 60}, 30, hex(0xfff2c0, 0.35f));
    c.fill(Circle{820, 120, 54}, shaded(820, 120, 54, hex(0xf4eccc)));
    c.fill(Circle{800, 106, 9}, hex(0xd8ccaa, 0.7f));
    c.fill(Circle{836, 140, 12}, hex(0xd8ccaa, 0.6f));
    const Terrain hedge = ground(420, {{10, 0.03f, 0}, {6, 0.07f, 1}}, 6, 52);
    c.fill(hedge, vgrad(400, hex(0x24583c), 560, hex(0x143624)));
    for (float x = 20; x < W; x += 58) {
        c.fill(RRect{x, 462, x + 12, 560, 3}, hex(0xd8d8e8, 0.85f));
        c.fill(Poly{{{x - 1, 464}, {x + 13, 464}, {x + 6, 452}}}, hex(0xd8d8e8, 0.85f));
    }
    c.fill(RRect{0, 482, W, 490, 2}, hex(0xd8d8e8, 0.8f));
    c.fill(RRect{0, 528, W, 536, 2}, hex(0xd8d8e8, 0.8f));
    const Terrain lawn = ground(560, {{8, 0.01f, 0.5f}}, 6, 53);
    c.fill(lawn, vgrad(550, hex(0x2e6040), 768, hex(0x17382a)));
    for (float x : {200.0f, 620.0f}) {
        c.fill(RRect{x - 5, 420, x + 5, 600, 2}, hex(0x2a2a3a));
        c.glow(Circle{x, 410, 30}, 26, hex(0xffc860, 0.55f));
        c.fill(RRect{x - 16, 392, x + 16, 428, 6}, hex(0xffe7a0));
        c.fill(Poly{{{x - 22, 394}, {x + 22, 394}, {x, 374}}}, hex(0x2a2a3a));
    }
    for (int i = 0; i < 26; ++i) {
        const float x = rng.range(0, W), y = rng.range(380, 720);
        c.glow(Circle{x, y, 2}, 5, hex(0xe8ff80, 0.8f));
    }
    scatter(c, 54, 70, Box{0, 580, W, 760}, 2.5f, 4.0f,
            {hex(0xb8a0ff, 0.8f), hex(0xffffff, 0.7f), hex(0xff9ad0, 0.7f)});
}

void kitchen(Canvas& c) {
    c.paintAll([](float x, float y) {
        const float tx = std::fmod(x, 64.0f), ty = std::fmod(y, 64.0f);
        const bool grout = tx < 2.0f || ty < 2.0f;
        const bool odd = (static_cast<int>(x / 64) + static_cast<int>(y / 64)) % 2;
        const Col tile = odd ? hex(0xe4f0ef) : hex(0xd0e6e4);
        return grout ? hex(0xb8c8c8) : tile;
    });
    // Window.
    c.fill(RRect{410, 60, 614, 280, 8}, hex(0xf4f4f4));
    c.fill(RRect{422, 72, 602, 268, 3}, vgrad(72, hex(0x8fd0ff), 268, hex(0xe6f6ff)));
    sun(c, 560, 120, 24, hex(0xffd34d));
    c.fill(RRect{508, 72, 516, 268, 0}, hex(0xf4f4f4));
    // Upper cabinets.
    for (auto [x0, x1] : {std::pair{30.0f, 380.0f}, {650.0f, 994.0f}}) {
        c.shadow(RRect{x0, 20, x1, 220, 6}, 0, 8, 10, hex(0x000000, 0.3f));
        c.fill(RRect{x0, 20, x1, 220, 6}, hex(0xa8683a));
        const int doors = 3;
        const float dw = (x1 - x0 - 16) / doors;
        for (int d = 0; d < doors; ++d) {
            const float dx = x0 + 8 + d * dw;
            c.fill(RRect{dx + 4, 30, dx + dw - 4, 210, 5},
                   vgrad(30, hex(0xd49a62), 210, hex(0xb87a48)));
            c.fill(RRect{dx + 16, 46, dx + dw - 16, 194, 4}, hex(0x000000, 0.06f));
            c.fill(Circle{d % 2 ? dx + 16 : dx + dw - 16, 190, 5},
                   metal(Box{dx, 185, dx + 20, 195}, hex(0xc8c8d0)));
        }
    }
    // Shelf with jars.
    c.fill(RRect{420, 320, 610, 332, 3}, hex(0x8a5530));
    const Col jars[4] = {hex(0xd8504a), hex(0xe8b040), hex(0x6ab04a), hex(0x4a8ad0)};
    for (int i = 0; i < 4; ++i) {
        const float x = 440.0f + i * 44.0f;
        c.fill(RRect{x, 276, x + 32, 320, 6}, hex(0xdff0f4, 0.8f));
        c.fill(RRect{x + 3, 290, x + 29, 318, 4}, jars[i]);
        c.fill(RRect{x - 2, 270, x + 34, 280, 3}, hex(0x8a5530));
    }
    // Counter and base cabinets.
    c.shadow(RRect{0, 466, W, 498, 4}, 0, 6, 8, hex(0x000000, 0.3f));
    c.fill(RRect{0, 466, W, 498, 4}, [](float x, float y) {
        const float v = fbm(x * 0.01f, y * 0.05f, 61, 4);
        return mix(hex(0xf2ece2), hex(0xc8beb0), std::pow(v, 3.0f));
    });
    c.fill(RRect{0, 498, W, 700, 0}, hex(0x95592f));
    for (int d = 0; d < 6; ++d) {
        const float x = 12.0f + d * 168.0f;
        c.fill(RRect{x, 510, x + 156, 690, 6}, vgrad(510, hex(0xc8884f), 690, hex(0xa86a3a)));
        c.fill(RRect{x + 58, 520, x + 98, 528, 3},
               metal(Box{x + 58, 520, x + 98, 528}, hex(0xc8c8d0)));
    }
    c.fill(RRect{0, 700, W, H, 0}, [](float x, float y) {
        const bool odd = (static_cast<int>(x / 48) + static_cast<int>(y / 48)) % 2;
        return odd ? hex(0x4a4a5a) : hex(0xe8e4dc);
    });
    // A pot hanging from a rail.
    c.fill(RRect{60, 270, 360, 278, 3}, metal(Box{60, 270, 360, 278}, hex(0xb8b8c4)));
    for (float x : {110.0f, 200.0f, 300.0f}) {
        c.fill(Segment{{x, 278}, {x, 300}, 2}, hex(0x6a6a7a));
        c.fill(Circle{x, 330, 28}, metal(Box{x - 28, 302, x + 28, 358}, hex(0xc06a3a)));
        c.fill(Segment{{x, 358}, {x, 400}, 5}, hex(0x3a2a22));
    }
}

void snowyMountains(Canvas& c) {
    sky(c, {{0, hex(0x78b8ea)}, {0.7f, hex(0xc4e2fa)}, {1, hex(0xeef7ff)}}, 460);
    auto mountain = [&](float x, float peak, float half, float base, Col col) {
        Poly m{{{x - half, base},
                {x - half * 0.25f, peak + 40},
                {x, peak},
                {x + half * 0.3f, peak + 50},
                {x + half, base}}};
        c.fill(m, Linear{{x - half, 0},
                         {x + half, 0},
                         {{0, lighten(col, 0.15f)}, {0.5f, col}, {1, darken(col, 0.25f)}}});
        c.fill(m & Poly{{{x - half, peak + 80},
                         {x - half * 0.2f, peak + 100},
                         {x, peak + 74},
                         {x + half * 0.2f, peak + 96},
                         {x + half, peak + 70},
                         {x + half, peak - 10},
                         {x - half, peak - 10}}},
               hex(0xf8fbff, 0.95f));
    };
    mountain(220, 120, 300, 480, hex(0x8098c0));
    mountain(640, 80, 360, 480, hex(0x6f88b4));
    mountain(960, 150, 260, 480, hex(0x8aa0c8));
    const Terrain far = ground(440, {{16, 0.01f, 0.3f}}, 8, 71);
    c.fill(far, vgrad(420, hex(0xe6f0fa), 520, hex(0xcfdff0)));
    for (int i = 0; i < 12; ++i) {
        const float x = 30.0f + i * 88.0f;
        pine(c, x, topAt(far, x) + 30, 90, hex(0x2f6a4a), true);
    }
    const Terrain near = ground(520, {{22, 0.005f, 2}, {8, 0.018f, 0.5f}}, 6, 72);
    c.fill(near, vgrad(500, hex(0xffffff), 768, hex(0xd4e4f4)));
    // A cabin with a warm window.
    const float cx = 840, cy = topAt(near, 840) + 10;
    c.fill(RRect{cx - 70, cy - 90, cx + 70, cy, 4},
           vgrad(cy - 90, hex(0x9a5a34), cy, hex(0x7a4426)));
    for (float y = cy - 84; y < cy; y += 14) {
        c.fill(Segment{{cx - 68, y}, {cx + 68, y}, 1.2f}, hex(0x5a3020, 0.7f));
    }
    c.fill(Poly{{{cx - 86, cy - 86}, {cx, cy - 150}, {cx + 86, cy - 86}}}, hex(0x6a3a2a));
    c.fill(Poly{{{cx - 90, cy - 80},
                 {cx, cy - 156},
                 {cx + 90, cy - 80},
                 {cx + 80, cy - 92},
                 {cx, cy - 142},
                 {cx - 80, cy - 92}}},
           hex(0xf8fbff));
    c.glow(RRect{cx - 24, cy - 64, cx + 24, cy - 30, 3}, 14, hex(0xffc060, 0.6f));
    c.fill(RRect{cx - 24, cy - 64, cx + 24, cy - 30, 3}, hex(0xffdc80));
    c.fill(Segment{{cx, cy - 64}, {cx, cy - 30}, 1.5f}, hex(0x6a3a2a));
    pine(c, 80, 640, 220, hex(0x24583a), true);
    pine(c, 960, 700, 180, hex(0x24583a), true);
    Rng rng(73);
    for (int i = 0; i < 160; ++i) {
        c.fill(Circle{rng.range(0, W), rng.range(0, H), rng.range(1.0f, 3.0f)},
               hex(0xffffff, rng.range(0.5f, 0.9f)));
    }
}

void underwater(Canvas& c) {
    sky(c, {{0, hex(0x4cc4ea)}, {0.5f, hex(0x1a7fb8)}, {1, hex(0x0a3d6b)}}, 700);
    for (int i = 0; i < 6; ++i) {
        const float x = 60.0f + i * 180.0f;
        c.fill(Poly{{{x, 0}, {x + 60, 0}, {x + 150, 600}, {x + 40, 600}}}, hex(0xffffff, 0.06f));
    }
    Rng rng(81);
    for (int i = 0; i < 14; ++i) {
        const float x = rng.range(0, W), y = rng.range(80, 400), s = rng.range(0.5f, 1.0f);
        auto f = Ellipse{x, y, 22 * s, 9 * s} |
                 Poly{{{x + 18 * s, y}, {x + 32 * s, y - 9 * s}, {x + 32 * s, y + 9 * s}}};
        c.fill(f, hex(0x0a3d6b, 0.35f));
    }
    const Terrain bed = ground(560, {{18, 0.006f, 0.8f}, {10, 0.02f, 2}}, 10, 82);
    c.fill(bed, [](float x, float y) {
        const float n = noise2(x * 0.5f, y * 0.5f, 83);
        return mix(vgrad(540, hex(0xe6cc90), 768, hex(0xb8985c))(x, y), hex(0x9a7a48),
                   n > 0.82f ? 0.4f : 0.0f);
    });
    // Rocks, seaweed and coral.
    c.fill(Ellipse{140, 580, 110, 50}, shadedBox(Box{30, 530, 250, 630}, hex(0x5a6a7a)));
    c.fill(Ellipse{880, 570, 120, 56}, shadedBox(Box{760, 514, 1000, 626}, hex(0x5a6a7a)));
    for (int i = 0; i < 10; ++i) {
        const float x = rng.range(0, W), base = topAt(bed, x) + 10, h = rng.range(140, 260);
        std::vector<V2> pts;
        for (int k = 0; k <= 16; ++k) {
            const float t = k / 16.0f;
            pts.push_back({x + std::sin(t * 6.0f + x) * 14.0f * t, base - h * t});
        }
        c.fill(Stroke{pts, 6.0f}, hex(0x2f9a5a, 0.9f));
        c.fill(Stroke{pts, 2.0f}, hex(0x6ad08a, 0.6f));
    }
    for (float x : {330.0f, 700.0f, 980.0f}) {
        const float base = topAt(bed, x) + 20;
        const Col coral = x < 500 ? hex(0xff7a8a) : hex(0xff9a4a);
        c.fill(Segment{{x, base}, {x, base - 90}, 9}, coral);
        c.fill(Segment{{x, base - 50}, {x - 40, base - 110}, 7}, coral);
        c.fill(Segment{{x, base - 60}, {x + 36, base - 120}, 7}, coral);
        c.fill(Segment{{x - 20, base - 80}, {x - 30, base - 140}, 5}, coral);
    }
    for (int i = 0; i < 40; ++i) {
        const float x = rng.range(0, W), y = rng.range(0, 600), r = rng.range(3, 9);
        c.fill(Ring{x, y, r, 1.2f}, hex(0xffffff, 0.5f));
        c.fill(Circle{x - r * 0.35f, y - r * 0.35f, r * 0.25f}, hex(0xffffff, 0.6f));
    }
}

void desert(Canvas& c) {
    sky(c, {{0, hex(0x5aa8e8)}, {0.6f, hex(0xffc88a)}, {1, hex(0xffe8c0)}}, 440);
    sun(c, 300, 150, 70, hex(0xffb84d));
    auto mesa = [&](float x0, float x1, float top, float base, Col col) {
        Poly m{{{x0, base},
                {x0 + 30, top + 10},
                {x0 + 50, top},
                {x1 - 50, top},
                {x1 - 30, top + 10},
                {x1, base}}};
        c.fill(m, Linear{{x0, 0}, {x1, 0}, {{0, lighten(col, 0.1f)}, {1, darken(col, 0.25f)}}});
        for (float y = top + 30; y < base; y += 34) {
            c.fill(m & HalfPlane{{0, y}, {0, -1}} & HalfPlane{{0, y + 8}, {0, 1}},
                   withAlpha(darken(col, 0.2f), 0.6f));
        }
    };
    mesa(560, 900, 230, 470, hex(0xc8643c));
    mesa(-40, 240, 290, 470, hex(0xb45434));
    mesa(820, 1080, 300, 470, hex(0xa84a30));
    const Terrain dune1 = ground(460, {{24, 0.005f, 1}, {10, 0.013f, 0.3f}}, 6, 91);
    c.fill(dune1, vgrad(430, hex(0xf4c07a), 600, hex(0xe0a058)));
    const Terrain dune2 = ground(560, {{30, 0.004f, 2.5f}, {10, 0.016f, 1.3f}}, 6, 92);
    c.fill(dune2, vgrad(520, hex(0xf8cc88), 768, hex(0xd8904a)));
    Rng rng(93);
    for (int i = 0; i < 30; ++i) {
        const float x = rng.range(0, W), y = topAt(dune2, x) + rng.range(20, 180);
        c.fill(Stroke{quadCurve({x, y}, {x + 30, y - 6}, {x + 60, y}, 8), 1.5f},
               hex(0xb8783a, 0.45f));
    }
    auto cactus = [&](float x, float base, float h) {
        const Col g = hex(0x4a9a4a);
        auto body = Segment{{x, base}, {x, base - h}, h * 0.09f} |
                    Stroke{{{x, base - h * 0.45f},
                            {x - h * 0.25f, base - h * 0.45f},
                            {x - h * 0.25f, base - h * 0.75f}},
                           h * 0.06f} |
                    Stroke{{{x, base - h * 0.6f},
                            {x + h * 0.22f, base - h * 0.6f},
                            {x + h * 0.22f, base - h * 0.85f}},
                           h * 0.06f};
        c.fill(grown(body, 2.5f), darken(g, 0.5f));
        c.fill(body, Linear{{x - h * 0.3f, 0},
                            {x + h * 0.3f, 0},
                            {{0, lighten(g, 0.2f)}, {0.5f, g}, {1, darken(g, 0.25f)}}});
    };
    cactus(120, 640, 230);
    cactus(930, 600, 180);
    cactus(700, 500, 80);
}

void autumnPark(Canvas& c) {
    sky(c, {{0, hex(0x8fcaf0)}, {0.7f, hex(0xd8ecf4)}, {1, hex(0xfde4c0)}}, 420);
    cloud(c, 600, 90, 0.9f);
    cloud(c, 180, 150, 0.6f, 0.8f);
    const Terrain far = ground(400, {{10, 0.01f, 0}}, 8, 101);
    const Col autumn[4] = {hex(0xe0782a), hex(0xc84a2a), hex(0xe8b03a), hex(0xa8602a)};
    for (int i = 0; i < 10; ++i) {
        const float x = 40.0f + i * 110.0f;
        tree(c, x, topAt(far, x) + 20, 150, autumn[i % 4], 110u + static_cast<uint32_t>(i));
    }
    c.fill(far, vgrad(390, hex(0xb8c060), 500, hex(0xa0a84a)));
    const Terrain lawn = ground(470, {{14, 0.006f, 1.5f}}, 8, 102);
    c.fill(lawn, vgrad(460, hex(0xa8b454), 768, hex(0x7a8a36)));
    Poly path;
    for (V2 p : cubicCurve({-20, 620}, {300, 560}, {600, 600}, {1040, 520})) {
        path.pts.push_back(p + V2{0, -30});
    }
    for (V2 p : cubicCurve({1040, 600}, {600, 690}, {300, 650}, {-20, 720})) {
        path.pts.push_back(p);
    }
    c.fill(path, vgrad(500, hex(0xd8c8a8), 720, hex(0xc0ae8a)));
    // Bench.
    const float bx = 560, by = 520;
    for (int i = 0; i < 3; ++i) {
        c.fill(RRect{bx, by + i * 14.0f, bx + 200, by + i * 14.0f + 10, 3}, hex(0x9a5a30));
    }
    c.fill(RRect{bx, by + 50, bx + 200, by + 60, 3}, hex(0x9a5a30));
    c.fill(RRect{bx + 14, by, bx + 22, by + 100, 2}, hex(0x2a2a30));
    c.fill(RRect{bx + 178, by, bx + 186, by + 100, 2}, hex(0x2a2a30));
    // Lamp post.
    c.fill(RRect{874, 300, 884, 600, 3}, hex(0x2a2a30));
    c.fill(Ellipse{879, 600, 24, 6}, hex(0x2a2a30));
    c.glow(Circle{879, 290, 24}, 18, hex(0xffd27a, 0.5f));
    c.fill(RRect{862, 270, 896, 306, 6}, hex(0xffe9a8));
    c.fill(Poly{{{856, 272}, {902, 272}, {879, 252}}}, hex(0x2a2a30));
    tree(c, 110, 640, 420, hex(0xd8662a), 120);
    Rng rng(103);
    for (int i = 0; i < 90; ++i) {
        const float x = rng.range(0, W), y = rng.range(480, 760);
        const float a = rng.range(0, kPi);
        c.fill(turned(Ellipse{x, y, 6, 3}, x, y, a), withAlpha(autumn[rng.next() % 4], 0.9f));
    }
    for (int i = 0; i < 20; ++i) {
        const float x = rng.range(0, W), y = rng.range(60, 460);
        c.fill(turned(Ellipse{x, y, 5, 2.5f}, x, y, rng.range(0, kPi)), autumn[rng.next() % 4]);
    }
}

// A soft darkening towards the corners, to settle the eye on the middle.
void vignette(Canvas& c, float strength) {
    c.fill(RRect{0, 0, W, H, 0}, Radial{{W * 0.5f, H * 0.45f},
                                        W * 0.75f,
                                        {{0, hex(0x000000, 0.0f)},
                                         {0.7f, hex(0x000000, 0.0f)},
                                         {1, hex(0x000000, strength)}}});
}

}  // namespace

const char* levelSceneName(int level) {
    return levelTheme(level).name;
}

void paintLevelScene(Canvas& c, int level) {
    paintLevelArt(c, level);
    paintTray(c);
}

void paintTray(Canvas& c) {
    tray(c);
}

void paintLevelArt(Canvas& c, int level) {
    switch (std::clamp(level, 1, 10)) {
        case 1:
            meadow(c);
            break;
        case 2:
            cosyRoom(c);
            break;
        case 3:
            beach(c);
            break;
        case 4:
            forest(c);
            break;
        case 5:
            nightGarden(c);
            break;
        case 6:
            kitchen(c);
            break;
        case 7:
            snowyMountains(c);
            break;
        case 8:
            underwater(c);
            break;
        case 9:
            desert(c);
            break;
        default:
            autumnPark(c);
            break;
    }
    vignette(c, 0.22f);
}

void paintMenuScene(Canvas& c) {
    sky(c, {{0, hex(0x2a2070)}, {0.45f, hex(0x7a4aa8)}, {0.8f, hex(0xff8a7a)}, {1, hex(0xffc48a)}},
        440);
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
    for (auto [x, top, half] : {std::tuple{kx - 59.0f, ky - 110.0f, 19.0f},
                                {kx + 59.0f, ky - 120.0f, 19.0f},
                                {kx, ky - 150.0f, 22.0f}}) {
        c.fill(Poly{{{x - half, top}, {x + half, top}, {x, top - half * 2.2f}}}, hex(0x3a1f5a));
    }
    for (V2 w : {V2{kx - 59, ky - 80}, V2{kx + 59, ky - 88}, V2{kx, ky - 118}, V2{kx - 24, ky - 40},
                 V2{kx + 24, ky - 40}}) {
        c.glow(RRect{w.x - 5, w.y - 8, w.x + 5, w.y + 8, 4}, 5, hex(0xffc060, 0.6f));
        c.fill(RRect{w.x - 5, w.y - 8, w.x + 5, w.y + 8, 4}, hex(0xffd880));
    }
    const Terrain mid = ground(440, {{26, 0.0042f, 2.2f}, {10, 0.012f, 0.3f}}, 10, 203);
    c.fill(mid, vgrad(410, hex(0x5a3a8a), 600, hex(0x3a2468)));
    for (int i = 0; i < 7; ++i) {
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
        const float u = std::fmod(x + y, 80.0f), v = std::fmod(x - y + 4000.0f, 80.0f);
        const bool line = u < 2.0f || v < 2.0f;
        return line ? hex(0xffffff, 0.05f) : hex(0xffffff, 0.0f);
    });
    Rng rng(301);
    for (int i = 0; i < 26; ++i) {
        const float x = rng.range(0, W), y = rng.range(0, H), r = rng.range(20, 90);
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
