// Level: Reef.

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

float reefFoot(int object) {
    switch (object) {
        case 5:  // the dolphin on a rock pillar
            return 215;
        case 6:  // jellyfish and whale on the big rock's two tops
        case 8:
            return 250;
        case 7:  // the squid on a low rock
            return 200;
        case 10:  // the old key on a ledge of the cliff
            return 240;
        default:
            return -1;
    }
}

constexpr int kSeaBed = 1;

// Coral, sponges and weed grown over a rock's faces, clear of its flat tops.
void reefGrowth(Canvas& c, const Poly& outline, const std::vector<float>& flats, uint32_t seed) {
    Rng rng(seed * 31u + 5u);
    const Box b = outline.bounds();
    const Col corals[4] = {hex(0xff7a8a), hex(0xff9a4a), hex(0xc86ad8), hex(0xf0d060)};
    const int count = static_cast<int>((b.x1 - b.x0) * (b.y1 - b.y0) / 3000.0f) + 3;
    for (int i = 0; i < count; ++i) {
        // Most grow along the rock's edges, a few on its face.
        float x = rng.range(b.x0 + 6, b.x1 - 6), y = rng.range(b.y0 + 10, b.y1 - 4);
        if (rng.uniform() < 0.6f) {
            for (int t = 0; t < 12 && outline.dist(x, y) < -14; ++t) {
                x = rng.range(b.x0 + 6, b.x1 - 6);
                y = rng.range(b.y0 + 10, b.y1 - 4);
            }
        }
        bool clear = outline.dist(x, y) < -4;
        for (float f : flats) {
            clear = clear && !(y > f - 14 && y < f + 8);
        }
        if (!clear) {
            continue;
        }
        const Col col = corals[rng.next() % 4];
        const float s = rng.range(9, 18);
        switch (rng.next() % 3) {
            case 0:  // a branching coral
                for (int k = -1; k <= 1; ++k) {
                    c.fill(Segment{{x, y}, {x + k * s * 0.6f, y - s}, s * 0.12f}, col);
                    c.fill(Segment{{x + k * s * 0.3f, y - s * 0.5f},
                                   {x + k * s * 0.9f, y - s * 0.8f},
                                   s * 0.09f},
                           col);
                    c.fill(Circle{x + k * s * 0.6f, y - s, s * 0.15f}, lighten(col, 0.25f));
                }
                break;
            case 1:  // a sponge's tubes
                for (int k = 0; k < 3; ++k) {
                    const float tx = x - s * 0.4f + k * s * 0.32f;
                    c.fill(RRect{tx, y - s * (0.6f + 0.2f * k), tx + s * 0.26f, y, s * 0.12f},
                           darken(col, 0.1f * k));
                    c.fill(Ellipse{tx + s * 0.13f, y - s * (0.6f + 0.2f * k), s * 0.1f, s * 0.05f},
                           darken(col, 0.5f));
                }
                break;
            default:  // a fan
                c.fill(Pie{x, y, s, -1.1f, 2.2f}, withAlpha(col, 0.85f));
                c.fill(Segment{{x, y}, {x, y - s * 0.9f}, 0.6f}, darken(col, 0.3f));
                break;
        }
    }
}

void reef(Stage& st, const std::array<ObjectSpot, 10>& spots) {
    st.underwater = true;
    // Fish swimming in the open water above the rocks, where no object rests.
    {
        Surface& water = addSurface(st, {"the open water", 0, W, 300, 700, st.farY});
        water.rest = Rest::Air;
        water.kinds = {0x1F420, 0x1F41F, 0x1F988};
        water.share = 0.4f;
        water.forObjects = false;
        // A school of fish together over the rocks, rather than fish strewn everywhere.
        Surface& school = addSurface(st, {"a school of fish", 560, 940, 560, 690, st.farY});
        school.rest = Rest::Air;
        school.kinds = {0x1F41F, 0x1F420};
        school.share = 3.0f;
        school.forObjects = false;
        school.likes = false;
    }
    const float lx = st.lightX;
    const Terrain bed = ground(rowOf(248), {{6, 0.006f, 0.8f}, {4, 0.02f, 2}}, 4, 82);
    const Col rockCol = hex(0x5a6a7a);
    st.backdrop = [=](Canvas& c) {
        sky(c, {{0, hex(0x4cc4ea)}, {0.5f, hex(0x1a7fb8)}, {1, hex(0x0a4d7b)}}, 600);
        for (int i = 0; i < 6; ++i) {
            const float x = 40.0f + i * 180.0f;
            c.fill(Poly{{{x, 0}, {x + 60, 0}, {x + 150, 560}, {x + 40, 560}}},
                   hex(0xffffff, 0.06f));
        }
        Rng rng(81);
        for (int i = 0; i < 14; ++i) {
            const float x = rng.range(0, W), y = rng.range(60, 300), sc = rng.range(0.5f, 1.0f);
            c.fill(
                Ellipse{x, y, 22 * sc, 9 * sc} |
                    Poly{{{x + 18 * sc, y}, {x + 32 * sc, y - 9 * sc}, {x + 32 * sc, y + 9 * sc}}},
                hex(0x0a3d6b, 0.3f));
        }
        // Far reef in the blue, then the sand.
        const Terrain farReef = ground(rowOf(300), {{24, 0.012f, 0.5f}, {12, 0.03f, 1}}, 10, 84);
        c.fill(farReef, hex(0x2a6a8a, 0.7f));
        c.fill(bed, [](float x, float y) {
            const float n = noise2(x * 0.5f, y * 0.5f, 83);
            const float t = std::clamp((y - 520.0f) / 248.0f, 0.0f, 1.0f);
            return mix(mix(hex(0x9ab49a), hex(0xe6cc90), t), hex(0x9a7a48),
                       n > 0.82f ? 0.35f : 0.0f);
        });
        for (int i = 0; i < 40; ++i) {
            const float x = rng.range(0, W), y = rng.range(0, 480), r = rng.range(3, 8);
            c.fill(Ring{x, y, r, 1.1f}, hex(0xffffff, 0.45f));
            c.fill(Circle{x - r * 0.35f, y - r * 0.35f, r * 0.25f}, hex(0xffffff, 0.55f));
        }
    };

    Surface& sand = addSurface(st, {"the sea bed", 0, W, 107, 244});
    sand.holds = [bed](float x, float base) { return rowOf(base) > topAt(bed, x) + 3; };
    sand.dressing = kSeaBed;
    // What spilled from the old ship across the sea bed on the left: its treasure, its gear.
    Surface& spill = addSurface(st, {"the wreck's spill", 40, 400, 116, 236});
    spill.holds = sand.holds;
    spill.dressing = kSeaBed;
    spill.kinds = {0x1FA99, 0x1F4B0, 0x1F48E, 0x1F451, 0x1F48D, 0x1F3FA,
                   0x26D3,  0x1F514, 0x1F52D, 0x1F5E1, 0x2694,  0x1FAD9};
    spill.share = 2.0f;
    spill.forObjects = false;
    const std::vector<uint32_t> onRock{0x1FAB8, 0x1F41A, 0x1F99E, 0x1F990,
                                       0x1F48E, 0x1F451, 0x1F9AD, 0x1F3FA};
    auto rockProp = [&](const Poly& outline, float foot, const std::vector<float>& flats,
                        uint32_t seed) {
        const Box b = outline.bounds();
        st.prop(foot, Box{b.x0, b.y0, b.x1, b.y1}, [=](Canvas& c) {
            groundShadow(c, b.x0, b.x1, rowOf(foot), 26, lx, 0.35f);
            rock(c, outline, rockCol, lx, seed, flats, hex(0x8a5aa8, 0.7f));
            reefGrowth(c, outline, flats, seed);
        });
    };
    // The big rock at the back with two tops, the whale's and the jellyfish's, and a shoulder.
    {
        const float foot = 250, fr = rowOf(foot);
        const float a = rowOf(spots[7].base), b = rowOf(spots[5].base), sh = rowOf(440);
        const Poly big{{{440, fr},
                        {450, fr - 60},
                        {462, a + 40},
                        {470, a + 8},
                        {480, a},
                        {684, a},
                        {692, a - 18},
                        {698, b + 50},
                        {706, b + 10},
                        {714, b},
                        {856, b},
                        {864, b + 12},
                        {870, b + 40},
                        {876, sh},
                        {940, sh},
                        {952, sh + 16},
                        {962, sh + 60},
                        {976, fr - 40},
                        {992, fr}}};
        rockProp(big, foot, {a, b, sh}, 85);
        addSurface(st, {"the big rock", 482, 684, spots[7].base, spots[7].base, foot}).kinds =
            onRock;
        addSurface(st, {"the top of the big rock", 704, 858, spots[5].base, spots[5].base, foot})
            .kinds = onRock;
        addSurface(st, {"the big rock's shoulder", 878, 940, 440, 440, foot}).kinds = onRock;
    }
    // The dolphin's pillar and the squid's low rock.
    {
        const float foot = 215, fr = rowOf(foot), t = rowOf(spots[4].base);
        rockProp(Poly{{{398, fr}, {404, t + 14}, {414, t}, {508, t - 2}, {518, t + 18}, {524, fr}}},
                 foot, {t}, 86);
        addSurface(st, {"the rock pillar", 416, 506, spots[4].base, spots[4].base, foot}).kinds =
            onRock;
    }
    {
        const float foot = 200, fr = rowOf(foot), t = rowOf(spots[6].base);
        rockProp(Poly{{{612, fr}, {620, t + 8}, {634, t}, {722, t - 1}, {734, t + 10}, {740, fr}}},
                 foot, {t}, 87);
        addSurface(st, {"the low rock", 630, 726, spots[6].base, spots[6].base, foot}).kinds =
            onRock;
    }
    // The cliff along the left edge, with ledges: the old key's and two more.
    {
        const float foot = 240, fr = rowOf(foot);
        const float l1 = rowOf(330), l2 = rowOf(spots[9].base), l3 = rowOf(520);
        const Poly cliff{{{0, fr},
                          {0, 120},
                          {40, 130},
                          {58, l3},
                          {60, l3 + 6},
                          {52, l2 - 30},
                          {66, l2},
                          {70, l2 + 8},
                          {58, l1 - 40},
                          {74, l1},
                          {80, l1 + 8},
                          {90, fr}}};
        rockProp(cliff, foot, {l1, l2, l3}, 88);
        for (float y : {330.0f, spots[9].base, 520.0f}) {
            addSurface(st, {"a ledge of the cliff", 0, y == 330.0f ? 76.0f : 62.0f, y, y, foot})
                .kinds = onRock;
        }
    }
    // Boulders on the sand.
    rockProp(Poly{{{110, rowOf(150)},
                   {120, rowOf(186)},
                   {170, rowOf(196)},
                   {206, rowOf(180)},
                   {214, rowOf(150)}}},
             150, {}, 89);
    rockProp(Poly{{{690, rowOf(172)},
                   {700, rowOf(204)},
                   {730, rowOf(212)},
                   {750, rowOf(200)},
                   {756, rowOf(172)}}},
             172, {}, 90);

    const std::vector<Col> weeds{hex(0x2f9a5a), hex(0x3aaa6a), hex(0x5ac07a)};
    st.dress = [weeds](Stage& s, const Surface& surface, const Placement& p, bool forObject,
                       Rng& rng) {
        if (rng.uniform() < 0.4f) {
            return;
        }
        const float depth = s.depthOf(surface, p.base);
        float h = rng.range(10, 20) * s.scaleAt(depth);
        if (forObject) {
            h = std::min(h, 0.2f * p.inkH);
        }
        addWeed(s, p.x + rng.range(-0.45f, 0.45f) * p.inkW, p.base - rng.range(0.5f, 2.0f), h,
                seen(s, weeds[rng.next() % weeds.size()], depth), rng.next(),
                s.orderOf(surface, p.base) - 0.2f);
    };
    st.strewCover = [spots, weeds](Stage& s, Rng& rng) {
        strew(s, rng, spots, 60, level(107), level(240), false, 40,
              [&](float x, float y, float sc) {
                  addWeed(s, x, y, rng.range(30, 90) * sc,
                          seen(s, weeds[rng.next() % weeds.size()], y), rng.next());
              });
        pebblesOver(s, rng, spots, 50, level(107), level(240),
                    {hex(0xff7a8a), hex(0xff9a4a), hex(0xc86ad8)});
    };
}

}  // namespace

const LevelDesign& reefLevel() {
    static const LevelDesign design{
        {"Reef",
         {{{0x1F419,
            "octopus",
            tilt(8),
            60,
            {0x1FAB8, 0x1F99E, 0x1F4FF, 0x1FA99, 0x1F451, 0x1FAA2, 0x1FA93}},
           {0x1F422, "turtle", tilt(-8), 62, {0x1FA9C, 0x1F4E6, 0x1FAA4, 0x1F4B0, 0x1FAB5}},
           {0x1F980, "crab", tilt(-10), 54, {0x1F990, 0x1F99E, 0x1F6DF, 0x1F3EE, 0x1F9FD, 0x1F4B0}},
           {0x1F421,
            "pufferfish",
            tilt(0),
            54,
            {0x1F9FA, 0x1FA93, 0x1F4DC, 0x1F41F, 0x1F514, 0x1F3FA, 0x1FA9C}},
           {0x1F42C,
            "dolphin",
            tilt(0),
            64,
            {0x1FAD9, 0x1FAE7, 0x1F48E, 0x1F988, 0x1F41F, 0x1F9F3}},
           {0x1FABC,
            "jellyfish",
            tilt(0),
            58,
            {0x1FAB8, 0x1FA93, 0x1F48E, 0x1F9FA, 0x1F6DF, 0x1FAA2}},
           {0x1F991, "squid", tilt(12), 58, {0x1F45B, 0x1F420, 0x1F990, 0x1FAB8}},
           {0x1F433, "whale", tilt(0), 64, {0x1F988, 0x2693, 0x1FAD9, 0x1FAA8, 0x1F48D}},
           {0x1F9AA, "oyster", tilt(0), 48, {0x1F52D, 0x1F41A, 0x1F514, 0x1F3FA, 0x1F5E1, 0x1F376}},
           {0x1F5DD, "old key", stand(), 50, {0x26D3, 0x2693, 0x1F48D, 0x1FAD9, 0x1FAA8}}}},
         // The reef: its shells, coral, sponges, weed and the sea's creatures, and what the old
         // ship lost: its treasure, gear, lamps, timber, rope, cargo and its passengers' bags.
         {0x1F41A, 0x1FAB8, 0x1F99E, 0x1F990, 0x1F9AD, 0x2693,  0x1F48E, 0x1F3FA,
          0x1F33F, 0x1FAA8, 0x1FAE7, 0x1F9A6, 0x1F9ED, 0x1F48D, 0x1F451, 0x1F6DF,
          0x1F4FF, 0x1F4DC, 0x1FA9C, 0x1F9FA, 0x1FA93, 0x1FAA4, 0x1F45B, 0x1F4E6,
          0x1F9F3, 0x1F52D, 0x1F3EE, 0x1FAB5, 0x1F9FD, 0x1F376, 0x1FAA3, 0x1FAA2},
         // Nothing from outside the sea and the wreck.
         {},
         false,
         // What the sea and the wreck have in the objects' colours, once the water has turned
         // them blue: reds and oranges beside the crab and the octopus, pinks beside the
         // jellyfish and the squid, pale bleached things beside the oyster, yellows beside the
         // pufferfish and weed-green wood beside the turtle.
         {// The crab's and the octopus's: bright lobsters and coral, a red sponge, a red lamp,
          // copper coins and a tarnished crown, a red purse, a red rope.
          {0x1F99E, {20, 1, 1.3f}},
          {0x1FAB8, {0, 1, 1.2f}},
          {0x1F9FD, {-30, 1.1f, 1}},
          {0x1F3EE, {15, 1.5f, 1.3f}},
          {0x1FA99, {-40, 0.7f, 0.8f}},
          {0x1F451, {-40, 0.7f, 0.8f}},
          {0x1F4B0, {-20, 1.4f, 1}},
          {0x1FAA2, {-20, 1.3f, 1.1f}},
          // The squid's and the jellyfish's: pink reef fish and a pink gem.
          {0x1F420, {-70, 0.5f, 1}},
          {0x1F48E, {160, 1.4f, 1}},
          // The oyster's: a bleached jar, a pale blade, a tarnished bell and spyglass.
          {0x1F3FA, {0, 0.4f, 1}},
          {0x1F5E1, {0, 0.4f, 1.2f}},
          {0x1F514, {-20, 0.35f, 1.1f}},
          {0x1F52D, {-20, 0.32f, 1.15f}},
          // The pufferfish's: yellow fish in the open water.
          {0x1F41F, {-180, 0.7f, 1.2f}},
          // The turtle's: timber, crates and traps grown over with weed.
          {0x1FAB5, {30, 1, 0.8f}},
          {0x1FAA4, {20, 1, 0.8f}},
          {0x1F4E6, {20, 1, 1}}}},
        {250, 0.78f, 0.42f, hex(0x2a86c0), 0.25f, 60, 0.45f, Col{0.86f, 0.95f, 1.0f, 1}},
        reefFoot,
        reef,
    };
    return design;
}

}  // namespace assetgen::scenes
