// Level: Meadow.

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

// Paints the Meadow level and describes where things may stand in it: a backdrop from sky to
// foreground, then props for trees, bushes and fences, then surfaces for the grass, fences,
// picnic, flowers and sky. meadowLevel pairs this function with the object list and with
// onTheFloor, which supplies the objects' depths in place of a function of the level's own. One
// horizon terrain serves both the painting and the placement test, so they stay in step. Painters
// and hooks are stored in the Stage with their own copies of what they use. The open meadow has to
// remain the first surface, because its share is set through front() near the end.
void meadow(Stage& st, const std::array<ObjectSpot, 10>& spots) {
    const Terrain horizon = ground(372, {{9, 0.006f, 1}, {5, 0.017f, 2}}, 4, 3);
    const float lx = st.lightX;
    st.backdrop = [=](Canvas& c) {
        // Layers are painted from far to near, each over the last, so the order of the calls in
        // this painter is the order of depth.
        sky(c, {{0, hex(0x5fb8f5)}, {0.6f, hex(0xa8dcff)}, {1, hex(0xe3f6ff)}}, 380);
        sun(c, 120, 96, 54, hex(0xffd34d));
        cloud(c, 330, 120, 1.0f);
        cloud(c, 640, 70, 0.8f);
        cloud(c, 830, 150, 0.9f, 0.9f);
        // Hills beyond the meadow, with trees small with distance.
        const Terrain far = ground(336, {{22, 0.006f, 1}, {12, 0.017f, 2}}, 8, 13);
        c.fill(far, vgrad(310, hex(0xb4dba0), 380, hex(0x9ccd84)));
        for (float x : {60.0f, 180.0f, 420.0f, 520.0f, 880.0f, 990.0f}) {
            // Each tree's foot is set 14 rows below the ridge, which plants it on the slope
            // instead of on the outline. Its x doubles as the seed, so moving a tree reshapes it.
            leafyTree(c, x, topAt(far, x) + 14, 46, hex(0x76b85e), static_cast<uint32_t>(x), lx);
        }
        // The meadow itself: paler far away, richer near.
        c.fill(horizon, [](float x, float y) {
            // The horizon waves above row 372, and without the clamp pow would get a negative t
            // and return NaN. Row 570 gives t = 0.5 and a mix of about 0.57.
            const float t = std::clamp((y - 372.0f) / 396.0f, 0.0f, 1.0f);
            const Col base = mix(hex(0x9cd27c), hex(0x4f9e3a), std::pow(t, 0.8f));
            // The noise runs three times slower across than down, so the darker patches lie wide
            // and flat.
            const float n = fbm(x * 0.01f, y * 0.03f, 21, 3);
            return mix(base, darken(base, 0.12f), n * 0.6f);
        });
        // A path winding into the distance.
        Poly path;
        const std::vector<V2> mid = cubicCurve({600, 780}, {520, 640}, {690, 520}, {590, 372});
        for (V2 p : mid) {
            // Half the path's width is 4 at the horizon, 30 at row 570 and 56 at row 768, which
            // gives the perspective.
            path.pts.push_back(p + V2{-(4 + 52 * (p.y - 372) / 396), 0});
        }
        // Going back along the curve for the other side keeps the outline a single loop.
        for (auto it = mid.rbegin(); it != mid.rend(); ++it) {
            path.pts.push_back(*it + V2{4 + 52 * (it->y - 372) / 396, 0});
        }
        c.fill(path, vgrad(372, hex(0xeadab0), 768, hex(0xcfae78)));
        // A picnic blanket under the basket.
        Poly blanket{{{402, 566}, {566, 560}, {596, 626}, {392, 634}}};
        // The blanket's corners are fixed numbers, not taken from the basket's spot, so moving the
        // basket means moving the blanket and the picnic surface as well.
        c.shadow(blanket, lx * 4, -2, 3, hex(0x000000, 0.25f));
        c.fill(blanket, [](float x, float y) {
            // Columns 18 wide, slanted by a quarter of y, cross rows 11 high, and a square is red
            // where just one of the two is odd. At (400, 570) the column is 30 and the row 51, so
            // it is red.
            const bool a = static_cast<int>(std::floor((x + y * 0.25f) / 18.0f)) % 2 != 0;
            const bool b = static_cast<int>(std::floor(y / 11.0f)) % 2 != 0;
            return a != b ? hex(0xe2463a) : hex(0xfff4ec);
        });
        // Flowers too small to hide anything, thinning towards the hills.
        Rng rng(10);
        for (int i = 0; i < 260; ++i) {
            const float t = rng.uniform();
            // The square root crowds flowers towards the viewer: t = 0.25 already lands at row
            // 574, halfway down, so about a quarter of them fall in the far half. The radius grows
            // with the same t.
            const float y = 380 + 388 * std::sqrt(t);
            const float x = rng.range(0, W);
            const float r = 1.0f + 2.4f * t;
            const Col cols[4] = {hex(0xffffff), hex(0xffe14d), hex(0xff8fb1), hex(0xc08cff)};
            c.fill(Circle{x, y, r}, cols[rng.next() % 4]);
        }
    };

    st.surfaces.push_back({"the meadow", 0, W, 107, 394});
    // The rectangle reaches base 394, about where the horizon waves, so this test keeps things at
    // least 4 rows below the painted edge.
    st.surfaces.back().holds = [horizon](float x, float base) {
        return rowOf(base) > topAt(horizon, x) + 4;
    };

    // Trees framing the meadow, far ones on the hills' edge, a few bushes.
    auto tree = [&](float x, float foot, float h, Col leaves, uint32_t seed) {
        const float row = rowOf(foot), r = h * 0.26f, tw = h * 0.07f;
        // The tree is split into two props with the same foot and seed, so trunk and crown match.
        // For a height of 380 the trunk's box reaches 53 to each side and the crown's 168, which
        // leaves the open space beside the trunk out of both. The boxes overlap between 170 and
        // 228 rows above the foot, so no gap shows.
        st.prop(foot, Box{x - tw * 2, row - h * 0.6f, x + tw * 2, row},
                [=](Canvas& c) { leafyTree(c, x, row, h, leaves, seed, lx, true); });
        st.prop(foot,
                Box{x - r * 1.7f, row - h * 0.72f - r * 1.35f, x + r * 1.7f,
                    row - h * 0.72f + r * 1.05f},
                [=](Canvas& c) { leafyTree(c, x, row, h, leaves, seed, lx, false, true); });
    };
    tree(70, 182, 380, hex(0x4e9e3c), 7);
    tree(972, 206, 330, hex(0x58a843), 8);
    // A larger foot lies farther away, so these two are drawn at about a quarter of the height of
    // the framing trees.
    tree(250, 372, 96, hex(0x62ae48), 5);
    tree(770, 368, 84, hex(0x6ab450), 6);
    auto shrub = [&](float x, float foot, float w, float h, Col col, uint32_t seed) {
        const float row = rowOf(foot);
        st.prop(foot, Box{x - w * 0.55f, row - h, x + w * 0.55f, row},
                [=](Canvas& c) { bush(c, x, row, w, h, col, seed, lx); });
    };
    shrub(940, 146, 120, 66, hex(0x4a9a3a), 31);
    shrub(175, 128, 110, 58, hex(0x52a23e), 32);
    shrub(380, 338, 70, 34, hex(0x6cb452), 33);
    // A rail fence across the far meadow, birds on its top rail.
    for (auto [x0, x1] : {std::pair{110.0f, 430.0f}, {720.0f, 900.0f}}) {
        const float foot = 352, fr = rowOf(foot), top = 392, tr = rowOf(top);
        // The ends are copied by name because structured bindings cannot be captured before C++20.
        st.prop(foot, Box{x0 - 4, tr - 4, x1 + 4, fr + 2}, [=, x0 = x0, x1 = x1](Canvas& c) {
            const Col wood = hex(0xa07850);
            // Posts stand 40 apart, and the extra 0.5 keeps a post that falls right on the end
            // despite rounding. From 110 to 430 that makes nine; from 720 to 900 it makes five,
            // the last at 880, with the rails running on past it.
            for (float x = x0; x <= x1 + 0.5f; x += 40) {
                c.fill(RRect{x - 2.5f, tr - 3, x + 2.5f, fr, 1}, darken(wood, 0.2f));
            }
            for (float r : {tr, tr + 18}) {
                c.fill(RRect{x0 - 2, r, x1 + 2, r + 4, 1.5f}, wood);
                c.fill(RRect{x0 - 2, r, x1 + 2, r + 1.2f, 0.5f}, lighten(wood, 0.3f));
            }
        });
        // Both bases are the top rail's height, so birds sit on a line, while the foot is the
        // fence's own and keeps them at its depth.
        addSurface(st, {"the fence", x0, x1, top, top, foot}).kinds = {0x1F426, 0x1F41B, 0x1F54A,
                                                                       0x1FABA, 0x1F43F};
    }

    // The picnic on the blanket: its food together, not strewn over the grass.
    Surface& picnic = addSurface(st, {"the picnic blanket", 404, 584, 140, 200});
    // This surface sits over the blanket painted in the backdrop, 404 to 584 within its 392 to
    // 596, and must move with it.
    picnic.kinds = {0x1F96A, 0x1F35E, 0x1F956, 0x1F9C3, 0x1F349, 0x1F9C1, 0x1F370,
                    0x1F357, 0x1F32D, 0x1F950, 0x1F968, 0x1F95B, 0x1F347, 0x1F353};
    picnic.share = 5.0f;
    picnic.forObjects = false;
    // Flowers in drifts, with their insects, along the fences and under the trees.
    for (auto [x0, x1] : {std::pair{100.0f, 330.0f}, {700.0f, 930.0f}}) {
        // The drifts lie at bases 250 to 330, just nearer than the fences at 352, and overlap most
        // of their length.
        Surface& flowers = addSurface(st, {"a drift of flowers", x0, x1, 250, 330});
        flowers.kinds = {0x1F337, 0x1F338, 0x1F339, 0x1F33A, 0x1F33C, 0x1FABB,
                         0x1F41D, 0x1F41E, 0x1F41B, 0x1FAB2, 0x1F340};
        flowers.share = 2.0f;
        flowers.forObjects = false;
    }
    // front() is the open meadow, pushed before the others; a surface added ahead of it would take
    // this share instead.
    st.surfaces.front().share = 0.5f;
    // The span from 240 to 820 fits between the crowns of the two framing trees, whose boxes end
    // at about 238 and begin at about 826.
    addSky(st, 240, 820, 580, 730, {0x1F426, 0x1F54A, 0x1F985}, 1.0f);

    const std::vector<Col> greens{hex(0x2f7a26), hex(0x3f8f32), hex(0x5aaa40)};
    st.dress = [greens](Stage& s, const Surface& surface, const Placement& p, bool forObject,
                        Rng& rng) { grassAtFeet(s, surface, p, forObject, rng, greens); };
    st.strewCover = [spots, greens](Stage& s, Rng& rng) {
        // The grass stops at base 390, a little short of the meadow's own limit of 394.
        grassOver(s, rng, spots, 107, 390, 230, greens);
    };
}

}  // namespace

const LevelDesign& meadowLevel() {
    // Made once, on the first call, and shared by later callers. The objects' order here matches
    // the order of the spots handed to meadow.
    static const LevelDesign design{
        {"Meadow",
         {{{0x1F34E, "apple", tilt(-8), 54, {0x1F345, 0x1F351, 0x1F337, 0x1F33A, 0x1F339, 0x1F349}},
           {0x1F98B,
            "butterfly",
            tilt(10),
            60,
            {0x1F9A1, 0x1F9A8, 0x1F985, 0x1F426, 0x1F404, 0x1FABB}},
           {0x1F407,
            "rabbit",
            tilt(-6),
            52,
            {0x1F54A, 0x1F401, 0x1F411, 0x1F410, 0x1F95A, 0x1F95B}},
           {0x1F34B, "lemon", tilt(14), 62, {0x1F33E, 0x1F33D, 0x1F514, 0x1F94E, 0x1F511, 0x1F4D2}},
           {0x1F344,
            "mushroom",
            tilt(0),
            54,
            {0x1F370, 0x1F9C1, 0x1F345, 0x1F351, 0x1F95A, 0x1F96A}},
           {0x1F424, "chick", tilt(10), 46, {0x1F34C, 0x1F36F, 0x1F33C, 0x1F34A, 0x1F350, 0x1F986}},
           {0x1F33B,
            "sunflower",
            tilt(-6),
            60,
            {0x1F33E, 0x1F33D, 0x1F950, 0x1F968, 0x1F96A, 0x1F35E}},
           {0x1F9FA, "basket", tilt(0), 60, {0x1F35E, 0x1F956, 0x1FAB9, 0x1F357, 0x1F32D, 0x1FAB5}},
           {0x1F9C0,
            "cheese",
            tilt(-12),
            50,
            {0x1F34A, 0x1F36F, 0x1F968, 0x1F950, 0x1F9C7, 0x1F95E, 0x1F96A}},
           {0x1F388,
            "balloon",
            tilt(8),
            58,
            {0x1FA81, 0x1FA80, 0x1F380, 0x1F337, 0x1F33A, 0x1F9C3}}}},
         // The meadow: flowers, fruit, insects, small animals and the animals of the farm,
         // birds, and a picnic's food and toys.
         {0x1F337, 0x1F338, 0x1F353, 0x1F352, 0x1F350, 0x1F955, 0x1F41B, 0x1F994, 0x1F340, 0x1F33F,
          0x1F339, 0x1F96A, 0x1F347, 0x1F426, 0x1FAA8, 0x1F349, 0x1F380, 0x1F9C3, 0x1F43F, 0x1F351,
          0x1F33A, 0x1F345, 0x1F9A1, 0x1F9A8, 0x1F985, 0x1F404, 0x1FABB, 0x1F54A, 0x1F401, 0x1F411,
          0x1F410, 0x1F95A, 0x1F95B, 0x1F33D, 0x1F33E, 0x1F950, 0x1F35E, 0x1F968, 0x1F370, 0x1F9C1,
          0x1F34C, 0x1F36F, 0x1F33C, 0x1F34A, 0x1F986, 0x1F956, 0x1FAB9, 0x1F357, 0x1F32D, 0x1FAB5,
          0x1F9C7, 0x1F95E, 0x1FA81, 0x1FA80, 0x1F41D, 0x1F41E, 0x1FAB2, 0x1F336, 0x1F9E3, 0x1F3D3,
          0x1F45B, 0x1F3F5, 0x1F96B, 0x1F36E, 0x1F9C8, 0x1FA83, 0x1F452, 0x1F3BE, 0x1F94E, 0x1F514},
         // Lost by picnickers, of the lemon\'s colours: nothing of the meadow has them.
         {0x1F511, 0x1F4D2},
         true},
        {398, 0.7f, 0.32f, hex(0xd8ecfa), 0.55f, 50},
        onTheFloor,
        meadow,
    };
    return design;
}

}  // namespace assetgen::scenes
