// Level: Autumn Park.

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

// Gives the foot of the prop that an object rests on, or -1 where it has none of its own. Objects
// count from 1 here while spots counts from 0, so object 5 is spots[4]. The 188 and 300 must stay
// equal to the foot values of the bench and the tree in autumnPark.
float parkFoot(int object) {
    switch (object) {
        case 5:  // the scarf on the bench
            return 188;
        case 9:  // the chick on a branch of the tree behind the bench
            return 300;
        default:  // the swan floats on the pond; the rest lie on the lawn and the path
            return -1;
    }
}

constexpr int kLawn = 1, kPond = 2;
constexpr float kPondX = 96, kPondY = 286, kPondRx = 132, kPondRy = 34;

// Tests a point against the pond's ellipse, in base units. A positive margin shrinks the ellipse
// and a negative one grows it, by 0.4 as much in height as in width: margin 10 leaves radii 122
// and 30, margin -8 gives 140 and 37.2. The margin must stay below 85, where the height would
// reach zero.
bool inPond(float x, float y, float margin) {
    const float dx = (x - kPondX) / (kPondRx - margin),
                dy = (y - kPondY) / (kPondRy - margin * 0.4f);
    return dx * dx + dy * dy < 1.0f;
}

void autumnPark(Stage& st, const std::array<ObjectSpot, 10>& spots) {
    const float lx = st.lightX;
    // The one outline of the lawn's far edge: the backdrop plants its trees along it and fills the
    // grass below it, and the lawn surface tests against it. Bases grow up the canvas while rows
    // grow down, which is why rowOf stands between the two.
    const Terrain lawnEdge = ground(rowOf(330), {{6, 0.01f, 0}}, 4, 101);
    const Col autumn[4] = {hex(0xe0782a), hex(0xc84a2a), hex(0xe8b03a), hex(0xa8602a)};
    // The painter is kept in st, so it captures by value; references to these locals would dangle
    // once autumnPark returns. Later fills cover earlier ones, so the order runs from the sky to
    // the pond.
    st.backdrop = [=](Canvas& c) {
        sky(c, {{0, hex(0x8fcaf0)}, {0.7f, hex(0xd8ecf4)}, {1, hex(0xfde4c0)}}, 440);
        sun(c, 900, 110, 50, hex(0xffd070));
        cloud(c, 520, 90, 0.9f);
        cloud(c, 180, 150, 0.6f, 0.8f);
        // Eleven trees from x = 30 to 1030, cycling through the four colours, each with its own
        // seed from 110 to 120. They come before the lawn, whose fill then hides whatever reaches
        // below its edge.
        for (int i = 0; i < 11; ++i) {
            const float x = 30.0f + i * 100.0f;
            leafyTree(c, x, topAt(lawnEdge, x) + 8, 130, autumn[i % 4],
                      110u + static_cast<uint32_t>(i), lx);
        }
        c.fill(lawnEdge, [](float x, float y) {
            const float t = std::clamp((y - 438.0f) / 330.0f, 0.0f, 1.0f);
            const Col base = mix(hex(0xb8c060), hex(0x7a8a36), t);
            // The noise is sampled four times as densely down as across, which draws the darker
            // patches out into flat, lying streaks.
            return mix(base, darken(base, 0.1f), fbm(x * 0.01f, y * 0.04f, 102, 3) * 0.6f);
        });
        // The upper edge runs left to right and the lower one right to left, so that the points
        // walk once round the path. With both in the same direction the polygon would cross
        // itself.
        Poly path;
        for (V2 p : cubicCurve({-20, 600}, {300, 540}, {600, 600}, {1040, 500})) {
            path.pts.push_back(p + V2{0, -40});
        }
        for (V2 p : cubicCurve({1040, 560}, {600, 680}, {300, 640}, {-20, 700})) {
            path.pts.push_back(p);
        }
        c.fill(path, vgrad(460, hex(0xd8c8a8), 700, hex(0xc0ae8a)));
        // The pond, the swan's.
        const float pr = rowOf(kPondY);
        // The bank is a larger ellipse under the water; only its rim, 6 wide at the sides and 3 at
        // top and bottom, stays visible.
        c.fill(Ellipse{kPondX, pr, kPondRx + 6, kPondRy + 3}, hex(0x8a7a5a));
        c.fill(
            Ellipse{kPondX, pr, kPondRx, kPondRy},
            Linear{{0, pr - kPondRy}, {0, pr + kPondRy}, {{0, hex(0x5a9ac8)}, {1, hex(0x3a7ab0)}}});
        c.fill(Ellipse{kPondX - 20, pr - 10, 60, 6}, hex(0xffffff, 0.25f));
    };

    Surface& lawn = addSurface(st, {"the lawn", 0, W, 107, 326});
    // Excludes the pond grown by 8, while the pond surface below accepts only the pond shrunk by
    // 10. The ring between them, from 122 to 140 out along the long axis, belongs to neither, so
    // nothing stands astride the bank.
    lawn.holds = [lawnEdge](float x, float base) {
        return rowOf(base) > topAt(lawnEdge, x) + 4 && !inPond(x, base, -8);
    };
    lawn.dressing = kLawn;
    Surface& pond = addSurface(
        st, {"the pond", kPondX - kPondRx, kPondX + kPondRx, kPondY - kPondRy, kPondY + kPondRy});
    pond.holds = [](float x, float base) { return inPond(x, base, 10); };
    pond.rest = Rest::Water;
    pond.dressing = kPond;
    pond.kinds = {0x1F986, 0x1F6F6, 0x1FAB7};
    pond.share = 0.5f;
    // The tree behind the bench, with the chick's branch and another across the trunk.
    {
        // Must equal what parkFoot returns for object 9, the chick, so that the bird and its tree
        // share one depth.
        const float foot = 300, fr = rowOf(foot);
        const Col bark = hex(0x5a4030);
        st.prop(foot, Box{326, 0, 396, fr + 2}, [=](Canvas& c) {
            groundShadow(c, 340, 380, fr, 60, lx, 0.3f);
            c.fill(Poly{{{342, fr}, {378, fr}, {372, 0}, {348, 0}}},
                   Linear{{342, 0}, {378, 0}, {{0, hex(0x4a3224)}, {1, hex(0x7a5a40)}}});
        });
        // The crown is a prop of its own, its foot 0.02 below the trunk's: the two don't tie in
        // depth, and the crown counts as a hair nearer.
        st.prop(foot - 0.02f, Box{140, 0, 610, 270}, [=](Canvas& c) {
            auto crown = Circle{360, 60, 140} | Circle{230, 130, 86} | Circle{490, 120, 96} |
                         Circle{300, 190, 60} | Circle{440, 196, 56};
            c.shadow(crown, lx * 10, 10, 12, hex(0x000000, 0.2f));
            c.fill(crown, [=](float x, float y) {
                const Col lit =
                    mix(hex(0xf6b04a), hex(0xc8582a), std::clamp(y / 260.0f, 0.0f, 1.0f));
                // The lit side lies opposite to where the shadow is shifted. With lx = -0.5 the
                // shadow moves left, and side is 0.75 at x = 510 but 0.25 at x = 210.
                const float side = std::clamp(0.5f - lx * (x - 360.0f) / 300.0f, 0.0f, 1.0f);
                const float n = fbm(x * 0.03f, y * 0.03f, 122, 3);
                return mix(mix(darken(lit, 0.25f), lit, side), hex(0xe8903a), n * 0.3f);
            });
            // The fixed seed gives the same leaves at each painting. Sixty spots are tried, not
            // sixty leaves drawn: spots outside the crown, or within 4 of its edge, are skipped. A
            // skipped spot draws no angle or colour, so changing one of the crown's circles also
            // reshuffles the leaves that follow.
            Rng rng(121);
            for (int i = 0; i < 60; ++i) {
                const float x = rng.range(150, 600), y = rng.range(0, 260);
                if (crown.dist(x, y) < -4) {
                    c.fill(turned(Ellipse{x, y, 7, 3.5f}, x, y, rng.range(0, kPi)),
                           withAlpha(rng.uniform() < 0.5f ? hex(0xf8c050) : hex(0xa84a20), 0.7f));
                }
            }
        });
        // The branch takes its height from the chick's spot and so follows it when the spot moves.
        // The other branch hangs 44 higher; that offset is written both in the surface list and in
        // its branchProp call, and the two must change together.
        branchProp(st, 346, 196, spots[8].base, foot, bark);
        // Up in the tree only what climbs, flies or grows there.
        const std::vector<uint32_t> inTheTree{0x1F426, 0x1F54A, 0x1F43F, 0x1F34E,
                                              0x1F989, 0x1F408, 0x1F350};
        for (auto [x0, x1, y] : {std::tuple{204.0f, 350.0f, spots[8].base},
                                 std::tuple{376.0f, 512.0f, spots[8].base + 44}}) {
            // Both base limits are y, so things can rest on the branch only at exactly its height.
            Surface& b = addSurface(st, {"the branch", x0, x1, y, y, foot});
            b.kinds = inTheTree;
            b.likes = false;
        }
        branchProp(st, 374, 520, spots[8].base + 44, foot, bark);
    }
    // The bench, the scarf's.
    {
        // The legs end at the foot's row, but the seat and back are measured from the scarf's
        // base, so moving the scarf's spot raises or lowers the seat. The foot must equal
        // parkFoot's 188.
        const float foot = 188, fr = rowOf(foot), sr = rowOf(spots[4].base);
        const Col wood = hex(0x9a5a30);
        st.prop(foot, Box{230, sr - 58, 430, fr + 4}, [=](Canvas& c) {
            groundShadow(c, 236, 424, fr, 30, lx, 0.35f);
            for (float x : {248.0f, 412.0f}) {
                c.fill(RRect{x - 4, sr - 56, x + 4, fr, 2}, hex(0x2a2a30));
            }
            // Three back slats, each 9 high and 14 apart, which leaves gaps of 5; the last ends 9
            // above the seat.
            for (int k = 0; k < 3; ++k) {
                c.fill(RRect{236, sr - 54 + k * 14.0f, 424, sr - 45 + k * 14.0f, 3}, wood);
            }
            c.fill(RRect{234, sr - 8, 426, sr + 3, 3}, lighten(wood, 0.15f));
            c.fill(RRect{234, sr + 3, 426, sr + 7, 1}, darken(wood, 0.3f));
        });
        // Inset by 8 from each end of the seat, which runs from 234 to 426, so that things don't
        // hang over its ends.
        addSurface(st, {"the bench", 242, 418, spots[4].base - 2, spots[4].base + 8, foot})
            .kinds = {0x1F5DE, 0x1F4D6, 0x1F4D5, 0x1F4D8, 0x1F3A7, 0x1F9E4, 0x1F95C, 0x1F3A9};
    }
    // A lamp post.
    {
        const float foot = 280, fr = rowOf(foot);
        st.prop(foot, Box{866, fr - 300, 894, fr + 2}, [=](Canvas& c) {
            c.fill(RRect{875, fr - 280, 885, fr, 3}, hex(0x2a2a30));
            c.fill(Ellipse{880, fr, 18, 5}, hex(0x2a2a30));
            // The glow shares its centre, 292 above the foot, with the lantern and is painted
            // first, so the lantern stays crisp on top.
            c.glow(Circle{880, fr - 292, 20}, 16, hex(0xffd27a, 0.5f));
            c.fill(RRect{866, fr - 306, 894, fr - 278, 6}, hex(0xffe9a8));
            c.fill(Poly{{{860, fr - 304}, {900, fr - 304}, {880, fr - 322}}}, hex(0x2a2a30));
        });
    }

    // A picnic on the lawn, the harvest stall's fruit and gourds, the children's things, and
    // the keeper's corner by the lamp post: each kept together.
    auto group = [&](Surface s, std::vector<uint32_t> kinds, float share) {
        Surface& g = addSurface(st, s);
        g.kinds = std::move(kinds);
        g.share = share;
        g.forObjects = false;
        g.dressing = kLawn;
        // The grown pond spans x from -44 to 236 and bases from about 249 to 323, and no patch
        // listed below reaches it. The test starts to matter when a patch is moved towards the
        // pond. The lawn's far edge isn't tested, so keep the bases well under 330.
        g.holds = [](float x, float base) { return !inPond(x, base, -8); };
    };
    group({"the picnic", 520, 760, 150, 215},
          {0x1F9FA, 0x1F34E, 0x1F350, 0x1F347, 0x1F9C0, 0x1F956, 0x1F36A, 0x1F9C3, 0x1F95B}, 2.5f);
    group({"the harvest stall", 760, 990, 190, 262},
          {0x1F34E, 0x1F344, 0x1F330, 0x1F33D, 0x1F955, 0x1F360, 0x1F36F, 0x1F34A}, 2.5f);
    group({"the children's corner", 120, 330, 150, 230},
          {0x26BD, 0x1F3C0, 0x26BE, 0x1F6F4, 0x1F388, 0x1FA81, 0x1F392}, 2.0f);
    group({"the keeper's corner", 830, 1010, 262, 300},
          {0x1F9F9, 0x1F5D1, 0x1F4EE, 0x1F97E, 0x1F5DE}, 1.5f);
    group({"the fallen leaves under the trees", 420, 760, 240, 300},
          {0x1F344, 0x1F330, 0x1F994, 0x1F40C, 0x1F43F, 0x1FAB9}, 2.0f);

    std::vector<Col> leafCols(autumn, autumn + 4);
    const std::vector<Col> greens{hex(0x6a7a2a), hex(0x8a9a3a), hex(0x5a6a24)};
    const Col water = hex(0x4a8ac0);
    // Birds over the park.
    addSky(st, 420, 1000, 560, 730, {0x1F426, 0x1F54A, 0x1F986}, 1.2f);
    // Chosen by the surface's dressing; one that is neither pond nor lawn gets nothing here. On
    // the water the wave is lower for an object than for other things, so that less of it is
    // hidden: with 50 of ink height, 8 against 12.
    st.dress = [leafCols, greens, water](Stage& s, const Surface& surface, const Placement& p,
                                         bool forObject, Rng& rng) {
        if (surface.dressing == kPond) {
            addWave(s, p, p.inkH * (forObject ? 0.16f : 0.24f), seen(s, water, p.base));
        } else if (surface.dressing == kLawn) {
            grassAtFeet(s, surface, p, forObject, rng, greens);
            leavesAtFeet(s, p, 3, rng, leafCols);
        }
    };
    st.strewCover = [spots, leafCols, greens](Stage& s, Rng& rng) {
        grassOver(s, rng, spots, 107, 320, 90, greens);
        strew(s, rng, spots, 260, level(107), level(322), false, 7,
              [&](float x, float y, float sc) {
                  // A leaf that would land on the pond, grown here by 4, is dropped rather than
                  // moved elsewhere.
                  if (!inPond(x, y, -4)) {
                      addLeaf(s, x, y, rng.range(3.0f, 6.0f) * sc, rng.range(0, kPi),
                              seen(s, leafCols[rng.next() % leafCols.size()], y));
                  }
              });
    };
}

}  // namespace

// The design is built on the first call and lives until the program ends, so the reference can be
// kept. The order of the ten objects is a contract: parkFoot knows them by position from 1, and
// autumnPark reads spots[4] for the scarf and spots[8] for the chick. Reordering them means
// changing both.
const LevelDesign& autumnParkLevel() {
    static const LevelDesign design{
        {"Autumn Park",
         {{{0x1F341, "maple leaf", tilt(-20), 54, {0x1F34E, 0x1F4D5, 0x1F392, 0x1F3B8, 0x1F344}},
           {0x1F3CF, "cricket bat", stand(), 60, {0x1F32D, 0x1F956, 0x1F950, 0x1F408, 0x1F9AE}},
           {0x1F9A2, "swan", tilt(0), 58, {0x1F54A, 0x1F429, 0x1F5DE, 0x26BE, 0x1F407, 0x2709}},
           {0x1F383,
            "pumpkin",
            tilt(0),
            58,
            {0x1F34E, 0x1F3C0, 0x1F344, 0x1F36F, 0x1F34A, 0x1F388}},
           {0x1F9E3, "scarf", tilt(0), 56, {0x1F392, 0x1F4D5, 0x1F34E, 0x1F3B8, 0x1F388, 0x1F4EE}},
           {0x1F6B2, "bicycle", tilt(0), 60, {0x1F6F4, 0x26BD, 0x1F9A1, 0x1F5D1, 0x1FAA8, 0x1F9A8}},
           {0x1FAB5, "log", flat(), 46, {0x1F994, 0x1F43F, 0x1F40C, 0x1FAB9, 0x1F45E, 0x1F9A6}},
           {0x1F964,
            "cup with a straw",
            tilt(0),
            50,
            {0x1F455, 0x1FAAA, 0x1F9E2, 0x1F4D8, 0x1F37C}},
           {0x1F424, "chick", tilt(8), 56, {0x1F408, 0x1F350, 0x1F33C, 0x1F95C, 0x1F34B}},
           {0x1F6F9, "skateboard", tilt(0), 58, {0x1F3A7, 0x1F393, 0x1F3A9, 0x1F9A8, 0x1F4F7}}}},
         // The park in autumn: its squirrels, hedgehogs, snails, owls and birds, ducks on the
         // pond, nuts, fruit and mushrooms under the trees, a harvest stall, what the people on
         // the benches read and wear, a picnic, the children's balls and scooters, the keeper's
         // broom and bin by the postbox.
         {0x1F43F, 0x1F994, 0x1F40C, 0x1F989, 0x1F426, 0x1F54A, 0x1F986, 0x1F9A6, 0x1F408, 0x1F9AE,
          0x1F429, 0x1F407, 0x1F9A1, 0x1F9A8, 0x1FAB9, 0x1F344, 0x1F330, 0x1F95C, 0x1F34E, 0x1F350,
          0x1F34A, 0x1F34B, 0x1F347, 0x1F33D, 0x1F955, 0x1F360, 0x1F36F, 0x1F33C, 0x1F33B, 0x1FAA8,
          0x1F5DE, 0x1F4D6, 0x1F4D5, 0x2709,  0x1F3A7, 0x1F393, 0x1F3A9, 0x1F9E4, 0x1F97E, 0x1F45E,
          0x1F392, 0x1F455, 0x1F3B8, 0x1F4F7, 0x1F9FA, 0x1F9C0, 0x1F956, 0x1F950, 0x1F36A, 0x1F9C3,
          0x1F95B, 0x1F32D, 0x1F366, 0x1F37C, 0x26BD,  0x1F3C0, 0x26BE,  0x1F6F4, 0x1F388, 0x1FA81,
          0x1F9F9, 0x1F5D1, 0x1F4EE, 0x1FAAA, 0x1F9E2, 0x1F4D8},
         {},
         true,
         // The cup's pale blue, which nothing of the park shows in autumn: a child's cap and a
         // reader's book, faded.
         // The chick's yellow up in the tree: the park's small birds, yellow as warblers are,
         // and its pears ripe.
         {{0x1F9E2, {0, 0.5f, 1.5f}},
          {0x1F4D8, {0, 0.5f, 1.5f}},
          {0x1F426, {-140, 1.8f, 1.1f}},
          {0x1F350, {0, 1.8f, 1}}}},
        {330, 0.75f, 0.28f, hex(0xf4e4d0), -0.5f, 56},
        parkFoot,
        autumnPark,
    };
    return design;
}

}  // namespace assetgen::scenes
