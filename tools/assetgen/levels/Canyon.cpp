// Level: Canyon.

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <utility>

#include "tools/assetgen/Art.h"
#include "tools/assetgen/LevelDesign.h"
#include "tools/assetgen/Props.h"
#include "tools/assetgen/levels/SceneKit.h"

namespace assetgen::scenes {

namespace {

float canyonFoot(int object) {
    switch (object) {
        case 7:  // the camel on the mesa's ledge
            return 300;
        case 8:  // the llama on the rock pillar
            return 312;
        default:
            return -1;
    }
}

constexpr int kDesert = 1;

void canyon(Stage& st, const std::array<ObjectSpot, 10>& spots) {
    const float lx = st.lightX;
    const Terrain dune = ground(rowOf(328), {{8, 0.005f, 1}, {4, 0.013f, 0.3f}}, 4, 91);
    const Col red = hex(0xc8643c);
    st.backdrop = [=](Canvas& c) {
        sky(c, {{0, hex(0x5aa8e8)}, {0.65f, hex(0xffc88a)}, {1, hex(0xffe8c0)}}, 440);
        sun(c, 150, 120, 62, hex(0xffb84d));
        auto mesa = [&](float x0, float x1, float top, float base, Col col) {
            Poly m{{{x0, base},
                    {x0 + 30, top + 10},
                    {x0 + 50, top},
                    {x1 - 50, top},
                    {x1 - 30, top + 10},
                    {x1, base}}};
            c.fill(m,
                   Linear{{x0, 0}, {x1, 0}, {{0, lighten(col, 0.12f)}, {1, darken(col, 0.25f)}}});
            for (float y = top + 30; y < base; y += 34) {
                c.fill(m & HalfPlane{{0, y}, {0, -1}} & HalfPlane{{0, y + 8}, {0, 1}},
                       withAlpha(darken(col, 0.2f), 0.6f));
            }
        };
        mesa(560, 900, 250, 450, hex(0xd8906a));
        mesa(820, 1080, 300, 450, hex(0xc8805a));
        c.fill(dune, [](float x, float y) {
            const float t = std::clamp((y - 440.0f) / 328.0f, 0.0f, 1.0f);
            const Col base = mix(hex(0xf4c888), hex(0xd8904a), t);
            return mix(base, lighten(base, 0.12f), fbm(x * 0.01f, y * 0.04f, 92, 3) * 0.6f);
        });
        Rng rng(93);
        for (int i = 0; i < 40; ++i) {
            const float x = rng.range(0, W), y = rng.range(460, 760);
            const float w = 20 + 40 * (y - 440) / 328;
            c.fill(Stroke{quadCurve({x, y}, {x + w * 0.5f, y - 4}, {x + w, y}, 8), 1.2f},
                   hex(0xb8783a, 0.4f));
        }
    };

    Surface& sand = addSurface(st, {"the desert", 0, W, 107, 326});
    sand.holds = [dune](float x, float base) { return rowOf(base) > topAt(dune, x) + 4; };
    sand.dressing = kDesert;
    // High up on the rocks only what climbs, flies or grows there: no camp's things.
    const std::vector<uint32_t> onRock{0x1F426, 0x1F54A, 0x1F410, 0x1FAA8, 0x1F989, 0x1F40F,
                                       0x1F577, 0x1F98E, 0x1F400, 0x1FAB6, 0x1F411, 0x1F480,
                                       0x1F407, 0x1F33E, 0x1F33B, 0x1F43F, 0x1F983, 0x1F331};
    auto rockTop = [&](Surface s) {
        Surface& top = addSurface(st, s);
        top.kinds = onRock;
        top.likes = false;
    };
    auto rockProp = [&](const Poly& outline, float foot, const std::vector<float>& flats,
                        uint32_t seed, Col col) {
        const Box b = outline.bounds();
        st.prop(foot, Box{b.x0, b.y0, b.x1, b.y1}, [=](Canvas& c) {
            groundShadow(c, b.x0, b.x1, rowOf(foot), 40, lx, 0.35f);
            rock(c, outline, col, lx, seed, flats, Col{0, 0, 0, 0}, true);
        });
    };
    // The mesa on the left with the camel's ledge.
    {
        const float foot = 300, fr = rowOf(foot), l = rowOf(spots[6].base);
        rockProp(Poly{{{0, fr},
                       {0, 200},
                       {120, 196},
                       {150, 230},
                       {160, l - 30},
                       {186, l},
                       {200, l + 20},
                       {212, fr}}},
                 foot, {l}, 94, red);
        rockTop({"the mesa's ledge", 4, 196, spots[6].base, spots[6].base, foot});
    }
    // The rock pillar, the llama's: narrow, its cap wide; a lower one beside it.
    {
        const float foot = 312, fr = rowOf(foot), t = rowOf(spots[7].base);
        rockProp(Poly{{{360, fr},
                       {374, t + 70},
                       {368, t + 22},
                       {322, t + 10},
                       {318, t + 2},
                       {330, t},
                       {474, t - 2},
                       {486, t + 4},
                       {482, t + 12},
                       {436, t + 24},
                       {428, t + 76},
                       {442, fr}}},
                 foot, {t}, 95, hex(0xd0744a));
        rockTop({"the rock pillar", 326, 480, spots[7].base, spots[7].base, foot});
        const float u = rowOf(452);
        rockProp(Poly{{{246, fr},
                       {254, u + 40},
                       {226, u + 8},
                       {230, u},
                       {300, u - 1},
                       {304, u + 8},
                       {280, u + 44},
                       {290, fr}}},
                 foot + 4, {u}, 97, hex(0xc86a44));
        rockTop({"the lower pillar", 232, 298, 452, 452, foot + 4});
    }
    // Boulders with flat tops, a dead tree's branch, spires of rock.
    {
        const float foot = 236, fr = rowOf(foot), t = rowOf(268);
        rockProp(Poly{{{590, fr}, {598, t + 8}, {614, t}, {686, t - 1}, {700, t + 10}, {706, fr}}},
                 foot, {t}, 96, hex(0xb86a44));
        rockTop({"the boulder", 612, 690, 268, 268, foot});
    }
    {
        const float foot = 300, fr = rowOf(foot);
        st.prop(foot, Box{880, 300, 1000, fr + 2}, [=](Canvas& c) {
            const Col wood = hex(0x7a6a5a);
            c.fill(Segment{{940, fr}, {944, 330}, 7}, wood);
            c.fill(Segment{{944, 372}, {880, 372}, 4}, wood);
            c.fill(Segment{{944, 350}, {996, 326}, 4}, wood);
        });
        rockTop({"the dead tree", 890, 936, 400, 400, foot});
    }
    // Two spires of layered rock where big cacti stood: a painted cactus is one a player taps
    // for the cactus to find.
    for (auto [x, foot, h] :
         {std::tuple{110.0f, 140.0f, 180.0f}, std::tuple{640.0f, 300.0f, 70.0f}}) {
        const float row = rowOf(foot);
        st.prop(foot, Box{x - h * 0.35f, row - h - 4, x + h * 0.35f, row + 2},
                [=, x = x, h = h](Canvas& c) {
                    const float w = h * 0.16f;
                    const Poly spire{{{x - w * 1.5f, row},
                                      {x - w, row - h * 0.45f},
                                      {x - w * 1.2f, row - h * 0.7f},
                                      {x - w * 0.7f, row - h},
                                      {x + w * 0.8f, row - h},
                                      {x + w * 1.1f, row - h * 0.65f},
                                      {x + w * 0.9f, row - h * 0.4f},
                                      {x + w * 1.6f, row}}};
                    groundShadow(c, x - w, x + w, row, h * 0.5f, lx, 0.3f);
                    rock(c, spire, hex(0xc07a4e), lx, static_cast<uint32_t>(x), {}, Col{0, 0, 0, 0},
                         true);
                });
    }

    // A camp in the middle of the floor: its fire, its tent and what came with the mules.
    {
        Surface& camp = addSurface(st, {"the camp", 420, 640, 130, 200});
        camp.kinds = {0x1F525, 0x26FA,  0x1F35B, 0x2615,  0x1F37A, 0x1F35E,
                      0x1FAD3, 0x1F953, 0x1FA9A, 0x1F56F, 0x1FAB5, 0x1F392};
        camp.share = 2.5f;
        camp.forObjects = false;
        camp.dressing = kDesert;
    }
    // The foot of the old cliff dwelling: its pots, ladders and corn, bones bleached in the sun.
    {
        Surface& ruin = addSurface(st, {"the cliff dwelling's pots", 90, 340, 160, 250});
        ruin.kinds = {0x26B1,  0x1F3FA, 0x1FAD9, 0x1FA9C, 0x1F9F1,
                      0x1F480, 0x1F41A, 0x1FAB6, 0x1F33D, 0x1F33E};
        ruin.share = 2.5f;
        ruin.forObjects = false;
        ruin.dressing = kDesert;
    }
    // A prospector's spill by the dead tree: his pick, his poke of gold, a cart's wheel.
    {
        Surface& spill = addSurface(st, {"the prospector's spill", 700, 980, 118, 190});
        spill.kinds = {0x26CF,  0x1F4B0, 0x1FA99, 0x1F6DE, 0x1FAA2,
                       0x1F528, 0x1F97E, 0x1F9FA, 0x1F526, 0x1F336};
        spill.share = 2.0f;
        spill.forObjects = false;
        spill.dressing = kDesert;
    }

    const std::vector<Col> dry{hex(0xb89a5a), hex(0xa8884a), hex(0xc8b070)};
    st.dress = [dry](Stage& s, const Surface& surface, const Placement& p, bool forObject,
                     Rng& rng) {
        if (surface.dressing != kDesert) {
            return;
        }
        if (rng.uniform() < 0.5f) {
            grassAtFeet(s, surface, p, forObject, rng, dry);
        } else {
            moundAtFeet(s, p, forObject, 6, rng, hex(0xf0c080), false);
        }
    };
    // Birds circling over the canyon.
    addSky(st, 420, 1000, 560, 730, {0x1F985, 0x1F426, 0x1F54A}, 1.0f);
    st.strewCover = [spots, dry](Stage& s, Rng& rng) {
        grassOver(s, rng, spots, 107, 320, 70, dry);
        pebblesOver(s, rng, spots, 90, level(107), level(320), {hex(0xa86a4a), hex(0xc8a27a)});
    };
}

}  // namespace

const LevelDesign& canyonLevel() {
    static const LevelDesign design{
        {"Canyon",
         {{{0x1F335, "cactus", tilt(0), 60, {0x1F333, 0x1F334, 0x1F331, 0x1F33F, 0x2618}},
           {0x1F982,
            "scorpion",
            tilt(0),
            56,
            {0x26B1, 0x1FAB9, 0x1FA9C, 0x1F6DE, 0x1F9FA, 0x1F95A}},
           {0x1F40D, "snake", tilt(0), 60, {0x1F422, 0x1F33D, 0x1F98E, 0x1F33E, 0x1F331}},
           {0x1FA95,
            "banjo",
            tilt(-20),
            58,
            {0x1F40F, 0x1FA9A, 0x1F37A, 0x1FAD3, 0x1F401, 0x1F407}},
           {0x1F9ED,
            "compass",
            tilt(0),
            50,
            {0x1F56F, 0x1F37A, 0x1F943, 0x1F35E, 0x1F35B, 0x1F9C8}},
           {0x1F40E, "horse", tilt(0), 64, {0x1F6DE, 0x26B1, 0x1FA9C, 0x26FA, 0x1F9FA, 0x1FAB9}},
           {0x1F42A, "camel", tilt(0), 64, {0x1F9AE, 0x1F33E, 0x1F4B0, 0x1F956, 0x1F33B, 0x1F408}},
           {0x1F999, "llama", tilt(0), 64, {0x1F40F, 0x1F411, 0x1F410, 0x1F54A, 0x1F480, 0x1F407}},
           {0x1F9B4, "bone", flat(), 56, {0x1F480, 0x1F41A, 0x1F9C4, 0x1F401, 0x1F407, 0x1F54A}},
           {0x1F3B8,
            "guitar",
            tilt(15),
            54,
            {0x1FA93, 0x1F9F1, 0x1F525, 0x1F392, 0x1F336, 0x1FA87}}}},
         // The canyon: its rocks, the plants that grow among them (none of them cacti), its
         // lizards, snakes' and birds' neighbours and bighorn sheep, bones and fossils, the pots
         // and ladders of an old cliff dwelling, a camp's kit and food, a prospector's tools.
         {0x1FAA8, 0x1F33E, 0x1F33D, 0x1F331, 0x1F33F, 0x2618,  0x1F333, 0x1F334, 0x1F33B, 0x1F98E,
          0x1F422, 0x1FAB2, 0x1F41C, 0x1F577, 0x1F997, 0x1F400, 0x1F401, 0x1F407, 0x1F43F, 0x1F40F,
          0x1F410, 0x1F411, 0x1F402, 0x1F9AC, 0x1F98C, 0x1F9AE, 0x1F408, 0x1F985, 0x1F989, 0x1F983,
          0x1F426, 0x1F54A, 0x1FAB9, 0x1FABA, 0x1F95A, 0x1FAB6, 0x1F480, 0x1F41A, 0x26B1,  0x1F3FA,
          0x1FAD9, 0x1FA9C, 0x1F9F1, 0x26FA,  0x1F525, 0x1FAB5, 0x1F97E, 0x1F392, 0x1F9FA, 0x1FA9A,
          0x1FA93, 0x1F37A, 0x1F943, 0x2615,  0x1F56F, 0x1F35E, 0x1F956, 0x1FAD3, 0x1F35B, 0x1F9C8,
          0x1F9C4, 0x1F336, 0x1F348, 0x1FADB, 0x1F953, 0x1FA87, 0x26CF,  0x1F4B0, 0x1FA99, 0x1F6DE,
          0x1FAA2, 0x1F528, 0x1F526, 0x1FA83},
         {},
         true,
         // Far back in the haze the snake shows the sand's yellow: the canyon's lizard and
         // tortoise drawn sand-coloured, as desert ones are, are its look-alikes.
         {{0x1F98E, {-92.0f, 0.4f, 1.6f}}, {0x1F422, {-28.0f, 0.9f, 1.45f}}}},
        {330, 0.72f, 0.28f, hex(0xf8dcb8), 0.55f, 56},
        canyonFoot,
        canyon,
    };
    return design;
}

}  // namespace assetgen::scenes
