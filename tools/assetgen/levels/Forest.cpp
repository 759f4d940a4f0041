// Level: Forest.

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

// Builds the Forest level as one LevelDesign that joins the object list to two functions,
// forestFoot for depths and forest for the scene. forest fills a Stage with a backdrop painter,
// props, surfaces and two hooks for ground cover, all of which work from values copied into their
// lambdas. Object numbers count from 1 here while the spots array counts from 0, so object 7 is
// spots[6]. The depths 150 and 300 returned here are repeated by the stump and branches in forest,
// and each pair has to change together.
float forestFoot(int object) {
    switch (object) {
        case 2:  // the beaver on a stump, the butterfly on the low branch of the old tree
        case 7:
            return 150;
        case 6:  // the chipmunk on a branch high up
            return 300;
        default:
            return -1;
    }
}

// Tag that the dress hook tests for; the floor and the camp carry it, so grass and leaves gather
// at feet there and not on the branches, stump or log.
constexpr int kForestFloor = 1;

void forest(Stage& st, const std::array<ObjectSpot, 10>& spots) {
    const float lx = st.lightX;
    // Both the painted floor and the placement test below use this one edge, so things cannot be
    // put where no ground is drawn.
    const Terrain floorEdge = ground(440, {{8, 0.008f, 1.2f}, {4, 0.021f, 0.3f}}, 5, 43);
    const Col bark = hex(0x5a4030);
    st.backdrop = [=](Canvas& c) {
        sky(c, {{0, hex(0x2d5a3c)}, {0.6f, hex(0x7aa062)}, {1, hex(0xb8cc88)}}, 450);
        // The fixed seed repeats the same trunks on every run. Each trunk draws x, then width, so
        // an extra draw here would shift all the later ones.
        Rng rng(41);
        // Far trunks in the mist, nearer ones darker.
        for (int layer = 0; layer < 2; ++layer) {
            for (int i = 0; i < 14; ++i) {
                const float x = rng.range(0, W), w = rng.range(12, 26) * (1 + layer * 0.6f);
                const Col col = layer == 0 ? hex(0x7a9870, 0.7f) : hex(0x4a5a3a, 0.8f);
                c.fill(RRect{x, 0, x + w, 440, 3}, col);
            }
        }
        // Shafts of light: the left edges start at -60 and step by 190, and each band widens from
        // 70 at the top to 140 at row 470 as it leans right.
        for (int i = 0; i < 6; ++i) {
            const float x = -60.0f + i * 190.0f;
            c.fill(Poly{{{x, 0}, {x + 70, 0}, {x + 230, 470}, {x + 90, 470}}},
                   hex(0xfff6c8, 0.09f));
        }
        auto canopy = Circle{60, 10, 120} | Circle{250, -20, 130} | Circle{450, 20, 110} |
                      Circle{640, -30, 140} | Circle{840, 10, 120} | Circle{1010, -10, 120};
        c.fill(canopy, vgrad(-100, hex(0x2f6a32), 130, hex(0x1f4a24)));
        c.fill(floorEdge, [](float x, float y) {
            // The edge waves above row 440, where t would be negative and pow with a fractional
            // exponent would give NaN, hence the clamp. Row 604 gives t = 0.5 and a mix of about
            // 0.62.
            const float t = std::clamp((y - 440.0f) / 328.0f, 0.0f, 1.0f);
            const Col base = mix(hex(0x8aa860), hex(0x3a6424), std::pow(t, 0.7f));
            const float n = fbm(x * 0.015f, y * 0.04f, 44, 4);
            // Noise up to 0.45 leaves the green alone; 0.65 mixes in a fifth of brown, and the cap
            // is 0.4.
            return mix(base, hex(0x6a5a2a), std::clamp(n - 0.45f, 0.0f, 0.4f));
        });
        // A path of trodden earth through the middle.
        Poly path;
        const std::vector<V2> mid = cubicCurve({560, 780}, {640, 640}, {470, 540}, {540, 444});
        for (V2 p : mid) {
            // Half the path's width grows with nearness: 6 at row 444, 66 at row 768. The curve
            // begins at row 780, so the path runs off the bottom edge.
            path.pts.push_back(p + V2{-(6 + 60 * (p.y - 444) / 324), 0});
        }
        // The right side is walked backwards so that the outline closes as one loop instead of
        // crossing itself.
        for (auto it = mid.rbegin(); it != mid.rend(); ++it) {
            path.pts.push_back(*it + V2{6 + 60 * (it->y - 444) / 324, 0});
        }
        c.fill(path, vgrad(444, hex(0xa89870, 0.8f), 768, hex(0x8a6a44, 0.9f)));
    };

    Surface& floor = addSurface(st, {"the forest floor", 0, W, 107, 324});
    // A larger base means a smaller row, so this turns down spots less than about 4 rows below the
    // wavy edge, even inside the surface's rectangle.
    floor.holds = [floorEdge](float x, float base) {
        return rowOf(base) > topAt(floorEdge, x) + 4;
    };
    floor.dressing = kForestFloor;
    floor.share = 0.6f;
    // A walkers' camp in the clearing: their tent, packs and pot together, and the only fire.
    Surface& camp = addSurface(st, {"the camp", 360, 640, 150, 240});
    // The camp's rectangle lies within the forest floor's, so it needs the same edge test.
    camp.holds = floor.holds;
    camp.dressing = kForestFloor;
    camp.kinds = {0x26FA, 0x1F392, 0x1F372, 0x1F525, 0x1F97E, 0x1F9ED, 0x1FA93, 0x1F9E4, 0x1F9E3};
    camp.share = 2.5f;
    camp.forObjects = false;

    const std::vector<uint32_t> perch{0x1F426, 0x1FABA, 0x1F987, 0x1F41D,
                                      0x1F40C, 0x1F99C, 0x1F577, 0x1F985};
    // The old tree on the left with the butterfly's branch and another just above it.
    trunkProp(st, 40, 92, 150, bark, 45);
    // The branch takes its height from the butterfly's spot and its depth, 150, from forestFoot.
    // Its surface has equal lower and upper bases, a single line, and stops 4 short of both ends.
    branchProp(st, 82, 214, spots[6].base, 150, bark);
    addSurface(st, {"the low branch", 86, 210, spots[6].base, spots[6].base, 150}).kinds = perch;
    // This height is a plain 498 and does not follow the butterfly's spot as the branch below
    // does.
    branchProp(st, 82, 200, 498, 150, bark);
    addSurface(st, {"the branch", 90, 196, 498, 498, 150}).kinds = perch;
    // The tree in the middle, the chipmunk's branch.
    trunkProp(st, 532, 52, 300, darken(bark, 0.1f), 46);
    // The first x is the end at the trunk, so this branch runs left and the next one right. Both
    // heights come from the chipmunk's spot, the second 50 above it.
    branchProp(st, 510, 318, spots[5].base, 300, bark);
    addSurface(st, {"the high branch", 326, 506, spots[5].base, spots[5].base, 300}).kinds = perch;
    branchProp(st, 554, 700, spots[5].base + 50, 300, bark);
    addSurface(st, {"the high branch", 556, 692, spots[5].base + 50, spots[5].base + 50, 300})
        .kinds = perch;
    trunkProp(st, 820, 44, 286, darken(bark, 0.15f), 47);
    branchProp(st, 838, 952, 470, 286, bark);
    addSurface(st, {"the right branch", 840, 948, 470, 470, 286}).kinds = perch;
    // The beaver's stump, with the hedgehog in front.
    {
        const float foot = 150, top = spots[1].base;
        const float fr = rowOf(foot), tr = rowOf(top);
        st.prop(foot, Box{944, tr - 8, 1024, fr + 4}, [=](Canvas& c) {
            groundShadow(c, 948, 1020, fr, 30, lx, 0.35f);
            c.fill(RRect{950, tr, 1018, fr, 4}, [](float x, float y) {
                // The noise changes five times faster across than down, which draws it out into
                // upright streaks of bark.
                return mix(hex(0x6a4a30), hex(0x4a3220), fbm(x * 0.1f, y * 0.02f, 48, 3));
            });
            c.fill(Ellipse{984, tr, 34, 7}, hex(0xc8a070));
            // The rings are true circles, so they are cut to the flat ellipse of the sawn face; a
            // radius of 20 would otherwise stick out above its half height of 7.
            c.fill(Ring{984, tr, 20, 0.8f} & Ellipse{984, tr, 34, 7}, hex(0x8a6a40, 0.7f));
            c.fill(Ring{984, tr, 10, 0.8f} & Ellipse{984, tr, 34, 7}, hex(0x8a6a40, 0.7f));
        });
        addSurface(st, {"the stump", 954, 1014, top - 2, top + 4, foot});
    }
    // A fallen log with moss on it.
    {
        const float foot = 188, r = 18;
        const float fr = rowOf(foot);
        st.prop(foot, Box{684, fr - 2 * r - 4, 886, fr + 4}, [=](Canvas& c) {
            groundShadow(c, 690, 880, fr, 26, lx, 0.35f);
            // The corner radius is half the log's height, which rounds the ends fully; the sawn
            // face then covers the right one.
            c.fill(RRect{690, fr - 2 * r, 872, fr, r},
                   Linear{{0, fr - 2 * r}, {0, fr}, {{0, hex(0x8a6a48)}, {1, hex(0x4a3424)}}});
            c.fill(Ellipse{872, fr - r, r * 0.55f, r}, hex(0xc8a070));
            c.fill(Ring{872, fr - r, r * 0.5f, 0.8f}, hex(0x8a6a40));
            c.fill(Ellipse{760, fr - 2 * r + 3, 50, 5}, hex(0x6a9a3a, 0.8f));
        });
        // Things rest at the log's top, foot plus its thickness: 188 + 36 = 224. They keep the
        // log's own foot for depth.
        addSurface(st, {"the log", 700, 864, foot + 2 * r, foot + 2 * r, foot});
    }
    for (auto [x, foot, w, h] :
         {std::tuple{160.0f, 118.0f, 120.0f, 54.0f}, std::tuple{880.0f, 300.0f, 90.0f, 40.0f},
          std::tuple{300.0f, 305.0f, 80.0f, 36.0f}}) {
        const float row = rowOf(foot);
        // Before C++20 a lambda cannot capture structured bindings, so x, w and h are copied by
        // name. The bush's seed is its x, so moving a bush also changes its shape.
        st.prop(foot, Box{x - w * 0.55f, row - h, x + w * 0.55f, row},
                [=, x = x, w = w, h = h](Canvas& c) {
                    bush(c, x, row, w, h, hex(0x3f7a2e), static_cast<uint32_t>(x), lx);
                });
    }

    const std::vector<Col> ferns{hex(0x3f7a2a), hex(0x4f8a32), hex(0x2f6a24)};
    const std::vector<Col> leaves{hex(0xc8742a), hex(0xa8502a), hex(0xd8a03a), hex(0x8a6a2a)};
    st.dress = [ferns, leaves](Stage& s, const Surface& surface, const Placement& p, bool forObject,
                               Rng& rng) {
        if (surface.dressing == kForestFloor) {
            grassAtFeet(s, surface, p, forObject, rng, ferns);
            leavesAtFeet(s, p, 2, rng, leaves);
        }
    };
    st.strewCover = [spots, ferns, leaves](Stage& s, Rng& rng) {
        // Ferns, grass and loose leaves draw from one generator in turn, so changing the fern
        // count alters what follows.
        strew(s, rng, spots, 40, level(107), level(317), true, 34, [&](float x, float y, float sc) {
            const float h = rng.range(16, 30) * sc;
            const Col col = seen(s, ferns[rng.next() % ferns.size()], y);
            // Size, colour and seed are settled before the painter is made, so the fern looks the
            // same whenever it is painted.
            const uint32_t seed = rng.next();
            coverAt(s, x, y, h * 1.3f, h * 1.1f, 2,
                    [=](Canvas& c, V2 f) { fern(c, f, h, col, seed); });
        });
        grassOver(s, rng, spots, 107, 320, 120, ferns);
        strew(s, rng, spots, 160, level(107), level(320), false, 6,
              [&](float x, float y, float sc) {
                  addLeaf(s, x, y, rng.range(3.0f, 5.5f) * sc, rng.range(0, kPi),
                          seen(s, leaves[rng.next() % leaves.size()], y));
              });
    };
}

}  // namespace

const LevelDesign& forestLevel() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The order of the objects is their numbering: moving the beaver, chipmunk or butterfly means
    // changing forestFoot and the spots indices too.
    static const LevelDesign design{
        {"Forest",
         {{{0x1FAB5, "log", tilt(-8), 44, {0x1F6F6, 0x1FAB3, 0x1F9A6, 0x1F9AC, 0x1F9FA, 0x1F97E}},
           {0x1F9AB, "beaver", tilt(0), 58, {0x1FAB9, 0x1F9FA, 0x1F97E, 0x1F6F6, 0x1F9A6, 0x1F954}},
           {0x1F994,
            "hedgehog",
            tilt(0),
            56,
            {0x1F9A6, 0x1F9AC, 0x1FAB3, 0x1F987, 0x1F6F6, 0x1F415}},
           {0x1F344,
            "mushroom",
            tilt(-8),
            52,
            {0x1F34E, 0x1F392, 0x26FA, 0x1F9C4, 0x1FABA, 0x1F9E3}},
           {0x1F9A1, "badger", tilt(0), 62, {0x1F577, 0x1FAA8, 0x1F9A8, 0x1F987, 0x1FA93, 0x1FA9A}},
           {0x1F43F,
            "chipmunk",
            tilt(0),
            54,
            {0x1F6F6, 0x1F989, 0x1FAB9, 0x1F954, 0x1F9FA, 0x1F36F}},
           {0x1F98B, "butterfly", tilt(-10), 52, {0x1F985, 0x1F9A8, 0x1F426, 0x1F987, 0x1F9ED}},
           {0x1F98C, "deer", tilt(0), 62, {0x26FA, 0x1F9C5, 0x1F9FA, 0x1F97E, 0x1F36F, 0x1F415}},
           {0x1F407, "rabbit", tilt(6), 56, {0x1F54A, 0x1F401, 0x1F9C4, 0x1F400, 0x1F989}},
           {0x1F341,
            "maple leaf",
            tilt(15),
            54,
            {0x1F34E, 0x1F392, 0x1F9E3, 0x1F955, 0x1F345, 0x1F9E4}}}},
         // The forest: its plants, berries, nuts and mushrooms' company, its insects, birds and
         // animals, and what walkers and campers bring.
         {0x1F332, 0x1F33F, 0x2618,  0x1FAA8, 0x1F577, 0x1F41C, 0x1FABA, 0x1FAD0, 0x1F353,
          0x1F426, 0x1F331, 0x1F41E, 0x1FAB2, 0x1F40C, 0x1FAB1, 0x1F98E, 0x1F33E, 0x1F330,
          0x1FAB3, 0x1F9FA, 0x1F97E, 0x1F392, 0x1F6F6, 0x1F9A6, 0x1F9AC, 0x1FA93, 0x1FA9A,
          0x1F36F, 0x1F41D, 0x1F954, 0x1FAB9, 0x1F987, 0x1F415, 0x1F34E, 0x26FA,  0x1F9C4,
          0x1F9C5, 0x1F9E3, 0x1F9A8, 0x1F985, 0x1F54A, 0x1F989, 0x1F9ED, 0x1F401, 0x1F400,
          0x1F352, 0x1F95C, 0x1F9E4, 0x1F3B8, 0x1F3F9, 0x1FAB6, 0x1F45E, 0x1F9F9, 0x1FA83,
          0x1F955, 0x1F34A, 0x1F345, 0x1F410, 0x1F429, 0x1F9E2, 0x1F9E5, 0x1F455},
         {},
         true},
        {330, 0.72f, 0.35f, hex(0xbcd4b0), 0.4f, 58},
        forestFoot,
        forest,
    };
    return design;
}

}  // namespace assetgen::scenes
