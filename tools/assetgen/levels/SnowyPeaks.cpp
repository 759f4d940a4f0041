// Level: Snowy Peaks.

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

// Lays out one snowy level as a stage: a painted backdrop, props such as a cabin, a cable car
// station and pines, and the surfaces on which clutter and objects may stand. The design at the
// end hands out two functions, one giving an object's foot depth by its number, the other filling
// the stage once the objects' spots are known. What the stage keeps is largely lambdas that run
// later, so they hold copies of what they need. Objects are numbered from 1 but their spots from
// 0, and the two raised objects must agree in depth with the shelves built for them.
float snowFoot(int object) {
    switch (object) {
        case 5:  // the backpack at the cable car's station up the slope
            return 330;
        case 10:  // the hot drink on the cabin's window sill
            return 290;
        default:
            return -1;
    }
}

// The tag a surface carries in `dressing` when drifts may be piled before its things. The dress
// lambda below compares against it, so the sill, the station's deck and the sky, which don't set
// it, are passed over.
constexpr int kSnowy = 1;

// Fills the stage in place. A surface comes back as a reference into the stage's own list, so all
// its fields are set before the next one is added and the list may grow.
void snowyPeaks(Stage& st, const std::array<ObjectSpot, 10>& spots) {
    const float lx = st.lightX;
    // One outline serves twice, for painting the snow and for testing where things may stand, so
    // the two can't drift apart.
    const Terrain slope = ground(rowOf(338), {{10, 0.005f, 2}, {5, 0.018f, 0.5f}}, 5, 72);
    // Object n is spots[n - 1]: the hot drink is the tenth and the backpack the fifth. The shelves
    // take their heights from these objects, so moving either object moves its shelf with it.
    const float sill = spots[9].base, deck = spots[4].base;
    // Painted from the back to the front: sky, mountains, cable, far hills with their pines, the
    // near slope, falling snow. Everything is captured by value because the locals are gone when
    // the stage calls this.
    st.backdrop = [=](Canvas& c) {
        sky(c, {{0, hex(0x78b8ea)}, {0.7f, hex(0xc4e2fa)}, {1, hex(0xeef7ff)}}, 440);
        // Here `peak` and `base` are rows, so a smaller number is higher up the picture.
        auto mountain = [&](float x, float peak, float half, float base, Col col) {
            Poly m{{{x - half, base},
                    {x - half * 0.25f, peak + 40},
                    {x, peak},
                    {x + half * 0.3f, peak + 50},
                    {x + half, base}}};
            c.fill(m, Linear{{x - half, 0},
                             {x + half, 0},
                             {{0, lighten(col, 0.18f)}, {0.5f, col}, {1, darken(col, 0.25f)}}});
            // The white cap is a ragged band cut to the mountain's own outline by the
            // intersection. It begins ten rows above the peak, so the summit is covered, and ends
            // 70 to 100 rows below it.
            c.fill(m & Poly{{{x - half, peak + 80},
                             {x - half * 0.2f, peak + 100},
                             {x, peak + 74},
                             {x + half * 0.2f, peak + 96},
                             {x + half, peak + 70},
                             {x + half, peak - 10},
                             {x - half, peak - 10}}},
                   hex(0xf8fbff, 0.95f));
        };
        mountain(220, 110, 300, 440, hex(0x8aa0c8));
        mountain(640, 60, 360, 440, hex(0x7890bc));
        mountain(960, 140, 260, 440, hex(0x94a8cc));
        // The cable running down from the peak to the station.
        c.fill(Segment{{640, 60}, {236, rowOf(deck) - 90}, 1.0f}, hex(0x3a3a4a));
        const Terrain far = ground(412, {{12, 0.01f, 0.3f}}, 6, 71);
        c.fill(far, vgrad(400, hex(0xe6f0fa), 480, hex(0xd4e2f2)));
        for (int i = 0; i < 12; ++i) {
            const float x = 30.0f + i * 88.0f;
            // Each pine is rooted 20 rows below the far hill's edge at its own x, so it follows
            // the hill. The near slope is filled afterwards and hides whatever reaches below its
            // edge.
            pine(c, x, topAt(far, x) + 20, 60, hex(0x4a7a62), true);
        }
        c.fill(slope, [](float x, float y) {
            // Shades from the slope's upper edge to the bottom of the scene: row 430 gives 0, row
            // 599 gives 0.5 and row 768 gives 1. The clamp holds crests that rise above row 430 at
            // the lightest colour.
            const float t = std::clamp((y - 430.0f) / 338.0f, 0.0f, 1.0f);
            const float n = fbm(x * 0.012f, y * 0.03f, 73, 3);
            return mix(mix(hex(0xf2f7fd), hex(0xdce8f6), t), hex(0xc8d8ee), n * 0.4f);
        });
        // A fixed seed, so the flakes fall in the same places on each run.
        Rng rng(74);
        for (int i = 0; i < 120; ++i) {
            c.fill(Circle{rng.range(0, W), rng.range(0, 420), rng.range(1.0f, 2.6f)},
                   hex(0xffffff, rng.range(0.5f, 0.9f)));
        }
    };

    Surface& snow = addSurface(st, {"the snow", 0, W, 107, 336});
    // The surface is a plain rectangle up to 336 but the snow's edge is wavy. This refuses a foot
    // that isn't more than four rows below the painted edge at that x, which would otherwise seem
    // to float before the hills.
    snow.holds = [slope](float x, float base) { return rowOf(base) > topAt(slope, x) + 4; };
    snow.dressing = kSnowy;
    // The cabin, its window sill the hot drink's.
    {
        // The depth 290 must match what snowFoot gives for object 10, which rests on the sill. The
        // walls are measured from the foot row, the window from the sill's row.
        const float foot = 290, fr = rowOf(foot), sr = rowOf(sill);
        const float x0 = 850, x1 = 1012, top = fr - 110;
        st.prop(foot, Box{x0 - 20, top - 70, x1 + 20, fr + 4}, [=](Canvas& c) {
            groundShadow(c, x0, x1, fr, 40, lx, 0.3f);
            c.fill(RRect{x0, top, x1, fr, 3}, vgrad(top, hex(0x9a5a34), fr, hex(0x7a4426)));
            // Seams lie 6, 19, 32 and so on up to 97 rows below the eaves. The next would be 110,
            // the foot itself, and the strict comparison drops it.
            for (float y = top + 6; y < fr; y += 13) {
                c.fill(Segment{{x0 + 2, y}, {x1 - 2, y}, 1.1f}, hex(0x5a3020, 0.7f));
            }
            c.fill(Poly{{{x0 - 18, top + 4}, {(x0 + x1) * 0.5f, top - 62}, {x1 + 18, top + 4}}},
                   hex(0x6a3a2a));
            c.fill(Poly{{{x0 - 22, top + 8},
                         {(x0 + x1) * 0.5f, top - 68},
                         {x1 + 22, top + 8},
                         {x1 + 10, top - 4},
                         {(x0 + x1) * 0.5f, top - 54},
                         {x0 - 10, top - 4}}},
                   hex(0xf8fbff));
            // The glow comes before the pane, so that the pane covers its middle and just the halo
            // is left around the window.
            c.glow(RRect{864, sr - 46, 994, sr - 2, 3}, 12, hex(0xffc060, 0.5f));
            c.fill(RRect{864, sr - 46, 994, sr - 2, 3}, hex(0xffdc80));
            c.fill(Segment{{929, sr - 46}, {929, sr - 2}, 1.5f}, hex(0x6a3a2a));
            c.fill(Segment{{864, sr - 24}, {994, sr - 24}, 1.5f}, hex(0x6a3a2a));
            c.fill(RRect{x0 + 20, fr - 60, x0 + 52, fr, 2}, hex(0x5a3020));
        });
        // The shelf insets its surface by two at either end, so things stand between 862 and 996.
        // The kinds are set on the reference it returns.
        addShelf(st, "the window sill", 860, 998, sill, foot, hex(0xf4f6fa), false).kinds = {
            0x1F95B, 0x1F56F, 0x1F9E6, 0x1F36A, 0x1FAD6, 0x1F381, 0x1F36B, 0x1F9C9};
    }
    // The cable car station up the slope on the left.
    {
        // The same depth as snowFoot gives for object 5, the backpack. Posts run from the deck's
        // row to the foot's, so they lengthen or shorten when the deck moves.
        const float foot = 330, fr = rowOf(foot), dr = rowOf(deck);
        st.prop(foot, Box{20, dr - 110, 272, fr + 4}, [=](Canvas& c) {
            for (float x : {40.0f, 120.0f, 200.0f, 256.0f}) {
                c.fill(RRect{x - 3, dr, x + 3, fr, 1}, hex(0x5a3a24));
            }
            c.fill(Segment{{40, dr + 4}, {120, fr - 4}, 1.5f}, hex(0x5a3a24));
            c.fill(Segment{{200, dr + 4}, {120, fr - 4}, 1.5f}, hex(0x5a3a24));
            c.fill(RRect{196, dr - 84, 266, dr, 3}, hex(0x8a5a3a));
            c.fill(Poly{{{188, dr - 80}, {231, dr - 108}, {274, dr - 80}}}, hex(0xf4f8ff));
            // The cable in the backdrop ends at x 236, 90 rows above the deck. That is five units
            // from this centre, inside the radius of 7, so the cable runs into the wheel.
            c.fill(Circle{231, dr - 90, 7}, hex(0x3a3a4a));
            c.fill(RRect{206, dr - 62, 236, dr - 36, 2}, hex(0xffdc80));
        });
        // Skiers leave their things on the station's deck while they wait for the car.
        addShelf(st, "the station", 26, 196, deck, foot, hex(0xa87a4a), false).kinds = {
            0x1F3BF, 0x1F6F7, 0x1F97E, 0x1F462, 0x1F9E2, 0x1F97D, 0x1F9E5, 0x1F452, 0x1F5FA};
    }
    // The cabin's porch: its wood, its lamp, the sledge and the boots by the door.
    {
        // Like the camp, the mending place, the rest and the pond below, this is a patch within
        // the heights of the snow, with a list of kinds of its own. It is closed to the hidden
        // objects but dressed with drifts as the snow is.
        Surface& porch = addSurface(st, {"the cabin's porch", 800, 1010, 262, 292});
        porch.kinds = {0x1FAB5, 0x1FA93, 0x1F3EE, 0x1F6F7, 0x1F97E, 0x1F9FA,
                       0x1F36A, 0x1F9F6, 0x1F415, 0x1F9F8, 0x1F3BF};
        porch.share = 3.0f;
        porch.forObjects = false;
        porch.dressing = kSnowy;
    }
    // A walkers' camp in the middle of the slope.
    {
        Surface& camp = addSurface(st, {"the camp", 330, 560, 190, 250});
        camp.kinds = {0x26FA, 0x1F9ED, 0x1F526, 0x1F372, 0x1F5FA, 0x1FAA2,
                      0x26CF, 0x1F9C9, 0x1FAB5, 0x1F52D, 0x1F4F7};
        camp.share = 2.5f;
        camp.forObjects = false;
        camp.dressing = kSnowy;
    }
    // A sledge being mended at the foot of the slope, its tools and snow chains in the snow.
    {
        Surface& mend = addSurface(st, {"the sledge's mending", 420, 620, 118, 176});
        mend.kinds = {0x26D3, 0x1F527, 0x1F6E0, 0x1FA9B, 0x1F6F7, 0x1F3BF};
        mend.share = 1.0f;
        mend.forObjects = false;
        mend.dressing = kSnowy;
    }
    // Where the skiers leave the slope: passes, thermal shirts, caps and goggles.
    {
        Surface& rest = addSurface(st, {"the skiers' rest", 10, 240, 180, 290});
        rest.kinds = {0x1FAAA, 0x1F455, 0x1F9E2, 0x1F97D, 0x1F3BF, 0x1F9E6, 0x1F3B8};
        rest.share = 2.0f;
        rest.forObjects = false;
        rest.dressing = kSnowy;
    }
    // The rink by the skaters' bench: curling stones, sticks and the skaters' things.
    {
        Surface& rink = addSurface(st, {"the frozen pond", 600, 790, 150, 200});
        rink.kinds = {0x1F94C, 0x1F3D2, 0x1F9CA, 0x1F9E6, 0x1F9E2, 0x1F95B};
        rink.share = 2.0f;
        rink.forObjects = false;
        rink.dressing = kSnowy;
    }
    // Pines, near and far, and rocks capped with snow.
    for (auto [x, foot, h] :
         {std::tuple{200.0f, 140.0f, 200.0f}, std::tuple{1000.0f, 118.0f, 118.0f},
          std::tuple{390.0f, 300.0f, 90.0f}, std::tuple{560.0f, 318.0f, 70.0f},
          std::tuple{790.0f, 310.0f, 80.0f}}) {
        const float row = rowOf(foot);
        // The picture's box grows with the tree: a height of 200 gives 76 either side. The foot is
        // also the depth, so lower feet come nearer the front.
        st.prop(foot, Box{x - h * 0.38f, row - h, x + h * 0.38f, row},
                [=, x = x, h = h](Canvas& c) {
                    groundShadow(c, x - h * 0.2f, x + h * 0.2f, row, h * 0.4f, lx, 0.25f);
                    pine(c, x, row, h, hex(0x24583a), true);
                });
    }

    st.dress = [](Stage& s, const Surface& surface, const Placement& p, bool forObject, Rng& rng) {
        // The tag is tested first, so other surfaces draw no random number. About 65 in 100 of the
        // things on snow get a drift, at most 9 units high at full scale.
        if (surface.dressing == kSnowy && rng.uniform() >= 0.35f) {
            moundAtFeet(s, p, forObject, 9, rng, hex(0xc8d8ee), true);
        }
    };
    // Birds over the valley.
    addSky(st, 260, 980, 560, 730, {0x1F426, 0x1F54A, 0x1F985, 0x1F328}, 1.2f);
    // The spots are copied into the lambda, as it runs after this function has returned.
    st.strewCover = [spots](Stage& s, Rng& rng) {
        // Squaring crowds the drifts forward: a draw of 0.5 gives 107 + 220 * 0.25 = 162, not 217.
        // The widest drift, 70, reaches 35 either side, so a clearance of 38 at the same scale
        // keeps it off the objects.
        strew(s, rng, spots, 70, level(107), level(327), true, 38, [&](float x, float y, float sc) {
            addDrift(s, x, y, rng.range(30, 70) * sc, rng.range(5, 10) * sc,
                     seen(s, hex(0xc8d8ee), y));
        });
    };
}

}  // namespace

const LevelDesign& snowyPeaksLevel() {
    // Built once, on the first call, even when several threads ask together. The order of the ten
    // objects matters: snowFoot and the spots used in snowyPeaks pick the fifth and the tenth by
    // position, so a reordering must be carried over there.
    static const LevelDesign design{
        {"Snowy Peaks",
         {{{0x1F427, "penguin", tilt(0), 56, {0x1F9A8, 0x1F9A1, 0x1F985, 0x1F94C, 0x1F4F7}},
           {0x1F9E4, "gloves", tilt(0), 54, {0x26D3, 0x1F527, 0x1F6E0, 0x1F5DC, 0x1FA9B}},
           {0x26F8, "ice skate", tilt(0), 54, {0x1F462, 0x1F411, 0x1F407, 0x1F95B, 0x1F9E6}},
           {0x1F321, "thermometer", flat(), 56, {0x1FA9B, 0x1F4DA, 0x1F3B8, 0x1FAAA, 0x1F56F}, 4},
           {0x1F392, "backpack", tilt(-8), 56, {0x1F381, 0x1F6F7, 0x1F9F0, 0x1F36B, 0x1F3EE}},
           {0x1F9E3, "scarf", tilt(0), 58, {0x1F9E6, 0x1F9F6, 0x1F462, 0x1F36B, 0x1F381}},
           {0x2744, "snowflake", tilt(0), 50, {0x1FAAA, 0x1F455, 0x1F328, 0x1F9CA, 0x1F9E2}},
           {0x2603, "snowman", tilt(0), 62, {0x1F411, 0x1F410, 0x1F407, 0x1F54A, 0x1F40F}},
           {0x1F6F9, "skateboard", flat(), 46, {0x1F3D2, 0x1F6F7, 0x1F3BF, 0x1FAB5, 0x1F4F7}},
           {0x2615, "hot drink", tilt(0), 50, {0x1F95B, 0x1FAD6, 0x1F9C9, 0x1F372, 0x1FAD5}}}},
         // The mountains: what skiers, sledgers and walkers bring and wear, a cabin's food,
         // warm drinks, wood and lamps, a camp's kit, and the birds and beasts of the snow.
         {0x1F3BF, 0x1F6F7, 0x1F9E5, 0x1F9E6, 0x1F97E, 0x1F462, 0x1F9E2, 0x1F452, 0x1F3A9, 0x1F97D,
          0x1F95B, 0x1F36B, 0x1F36A, 0x1FAD6, 0x1FAD5, 0x1F372, 0x1F9C9, 0x1F330, 0x1F35E, 0x1F9C0,
          0x1F36F, 0x1F9FA, 0x1F9F6, 0x1FAA1, 0x1F4DA, 0x1F9F8, 0x1F4FB, 0x1F381, 0x1F514, 0x1F56F,
          0x1F3EE, 0x1FA93, 0x1FAB5, 0x1F9F0, 0x1F9CA, 0x1F94C, 0x1F3D2, 0x1F9ED, 0x1F526, 0x26FA,
          0x1FAA8, 0x1FAA2, 0x26CF,  0x1F52D, 0x1F5FA, 0x1F4F7, 0x1F332, 0x1F384, 0x1F426, 0x1F54A,
          0x1F985, 0x1F989, 0x1F407, 0x1F98C, 0x1F410, 0x1F411, 0x1F40F, 0x1F43F, 0x1F9AB, 0x1F9AC,
          0x1F415, 0x1F9A1, 0x1F9A8, 0x1F328, 0x1F6A0, 0x26D3,  0x1F527, 0x1F6E0, 0x1F5DC, 0x1FAAA,
          0x1F455, 0x1FA9B, 0x1F3B8},
         {},
         true},
        {340, 0.72f, 0.3f, hex(0xe6f0fa), 0.5f, 58},
        snowFoot,
        snowyPeaks,
    };
    return design;
}

}  // namespace assetgen::scenes
