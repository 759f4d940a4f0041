// Level: Beach.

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

// Gives the foot of the rock or jetty that carries an object, or -1 for the rest. Objects count
// from 1, so 10 is spots[9]. The values repeat those in beach: 256 and 236 are passed to flatRock
// and 336 is the jetty's foot, and each pair must change together. Objects 8 and 9 share one rock
// and so one foot.
float beachFoot(int object) {
    switch (object) {
        case 1:  // the shell on the rock behind, sunglasses and baby bottle on the flat rock
            return 256;
        case 8:
        case 9:
            return 236;
        case 10:  // the anchor on the jetty
            return 336;
        default:
            return -1;
    }
}

// Where the sea meets the sand: a spit of sand reaching out on the left.
float shoreAt(float x) {
    // t is 0 from x = 470 rightwards and 1 from x = 300 leftwards, and the cubic eases between
    // them without a kink. The shore therefore lies near 242 on the right and near 320 on the
    // left, swaying by up to 6; at x = 385 the ease is one half and the result about 287. The
    // painted shore, the surfaces and the strewn cover all use this function, so they move
    // together.
    const float t = std::clamp((470.0f - x) / 170.0f, 0.0f, 1.0f);
    return 242.0f + 6.0f * std::sin(x * 0.02f) + 78.0f * t * t * (3.0f - 2.0f * t);
}

constexpr int kSandy = 1, kWet = 2;

void beach(Stage& st, const std::array<ObjectSpot, 10>& spots) {
    const float lx = st.lightX;
    const Col sea = hex(0x2aa8d8), sandCol = hex(0xf2d49a);
    // Painted from back to front: the sand fill covers any sea and glints that run past the shore,
    // so neither needs clipping.
    st.backdrop = [=](Canvas& c) {
        sky(c, {{0, hex(0x3fa9f0)}, {0.75f, hex(0x9fd9ff)}, {1, hex(0xffeed0)}}, 343);
        sun(c, 150, 110, 56, hex(0xffc94d));
        cloud(c, 420, 90, 0.9f);
        cloud(c, 760, 140, 0.7f, 0.9f);
        // The sea, deep at the horizon and clear over the sand near the shore.
        c.fill(RRect{0, 343, W, H, 0}, [](float x, float y) {
            const float t = std::clamp((y - 343.0f) / 200.0f, 0.0f, 1.0f);
            const float n = fbm(x * 0.02f, y * 0.08f, 35, 3);
            // The pale noise is weighted by t, so it vanishes at the horizon, row 343, and reaches
            // full strength 200 rows below.
            return mix(mix(hex(0x1a78c0), hex(0x45d0e0), t), hex(0x7ae0ea), n * 0.25f * t);
        });
        Rng rng(31);
        for (int i = 0; i < 36; ++i) {
            const float y = rng.range(350, 540), x = rng.range(0, W);
            // Glints shrink towards the horizon to suggest distance: the length factor is about
            // 0.43 at row 350 and 1.16 at row 540, and the thickness follows suit.
            const float w = rng.range(10, 34) * (0.4f + (y - 343) / 260.0f);
            c.fill(Segment{{x, y}, {x + w, y}, 0.8f + (y - 343) / 300.0f}, hex(0xffffff, 0.22f));
        }
        // Wet sand, foam, then the dry beach.
        std::vector<float> top(static_cast<size_t>(W) + 1);
        // One height for each pixel column from 0 to W inclusive, hence the extra entry.
        for (size_t x = 0; x < top.size(); ++x) {
            top[x] = rowOf(shoreAt(static_cast<float>(x)));
        }
        Terrain wet{top, H + 4};
        // The same outline is shifted in place for each pass, so the order matters. Raised by 4 it
        // is filled white, then put back and filled with sand, which leaves a 4-pixel line of
        // foam; lowered by 10 it gives the damp band inside the sand. Without the step back the
        // sand would cover the foam.
        for (float& y : wet.top) {
            y -= 4;
        }
        c.fill(wet, hex(0xffffff, 0.8f));
        for (float& y : wet.top) {
            y += 4;
        }
        c.fill(wet, [](float x, float y) {
            const float g = noise2(x * 0.7f, y * 0.7f, 34);
            const Col base = vgrad(400, hex(0xf6e2b0), 768, hex(0xe6bd78))(x, y);
            // Only noise above 0.82 darkens the sand, which gives scattered grains instead of a
            // smooth mottling.
            return mix(base, hex(0xc99a5a), g > 0.82f ? 0.3f : 0.0f);
        });
        for (float& y : wet.top) {
            y += 10;
        }
        c.fill(outline(wet, 6), hex(0xb08a58, 0.18f));
        // A beach towel and a few footprints.
        Poly towel{{{300, 640}, {440, 628}, {452, 676}, {300, 690}}};
        c.shadow(towel, lx * 3, -1, 2, hex(0x000000, 0.2f));
        c.fill(towel, [](float x, float) {
            // Stripes 14 wide, tied to the canvas and not to the towel: x = 300 falls in stripe
            // 21, which is odd and blue, and x = 308 starts stripe 22, which is pale.
            return static_cast<int>(x / 14) % 2 ? hex(0x3a7ae0) : hex(0xfff4ec);
        });
        for (int i = 0; i < 12; ++i) {
            // Each step goes 24 right and 12 up, and odd steps drop by 8 to part left foot from
            // right: (620, 700), (644, 696), (668, 676).
            const float x = 620 + i * 24.0f, y = 700 - i * 12.0f + (i % 2) * 8;
            c.fill(Ellipse{x, y, 5, 2.5f}, hex(0xc99a5a, 0.35f));
        }
    };
    (void)sandCol;

    Surface& sand = addSurface(st, {"the sand", 0, W, 107, 330});
    // Sand needs a base more than 3 below the shore and the sea one more than 3 above it, so a
    // strip 6 deep along the waterline belongs to neither.
    sand.holds = [](float x, float base) { return base < shoreAt(x) - 3; };
    sand.dressing = kSandy;
    sand.kinds = {0x1F965, 0x1F349, 0x1FA74, 0x1F452, 0x1FAA3, 0x1F9A9, 0x1F422,
                  0x1F34D, 0x1F964, 0x1FA73, 0x1F990, 0x1F34B, 0x1F96D, 0x1FAA8,
                  0x1F9C3, 0x1F36D, 0x1FA71, 0x1F9AA, 0x1F3D6};
    Surface& water = addSurface(st, {"the sea", 0, W, 232, 416});
    water.holds = [](float x, float base) { return base > shoreAt(x) + 3; };
    water.rest = Rest::Water;
    water.dressing = kWet;
    // What swims or floats; of the objects' own look-alikes, nothing of the land.
    water.kinds = {0x1F42C, 0x1F433, 0x1FABC, 0x1F419, 0x1F421, 0x1F986,
                   0x1F41F, 0x1F6F6, 0x1F3C4, 0x1F422, 0x1F965, 0x26F5};
    water.share = 0.7f;
    // Writes through sand after another surface has been added, as the copy of sand.holds does
    // further down, so addSurface has to keep earlier references valid.
    sand.share = 0.55f;
    // What the sea leaves along the tide line, thicker than the dry sand gets.
    Surface& tide = addSurface(st, {"the tide line", 0, W, 150, 330});
    // A band from 3 to 34 below the shore, which follows its curve; the limits of 150 and 330 are
    // wide enough not to cut it anywhere. It overlaps the sand, so that strip is offered by both
    // surfaces.
    tide.holds = [](float x, float base) {
        return base < shoreAt(x) - 3 && base > shoreAt(x) - 34;
    };
    tide.dressing = kSandy;
    tide.kinds = {0x1F9AA, 0x1FAB8, 0x1F990, 0x1F99E, 0x1FAA8, 0x1FAB6};
    tide.share = 3.0f;
    tide.forObjects = false;
    // Toys beside the sand castle.
    Surface& toys = addSurface(st, {"the sand by the castle", 590, 800, 150, 200});
    // Along this stretch the shore never drops below 236, so the whole patch up to base 200
    // passes; the test matters if the patch is moved up the beach.
    toys.holds = sand.holds;
    toys.dressing = kSandy;
    toys.kinds = {0x1FAA3, 0x1FA81, 0x1FA80, 0x1F94F, 0x1F3F8};
    toys.share = 2.5f;
    toys.forObjects = false;

    // The jetty on the left, the anchor's.
    {
        // The deck is hung from the anchor's spot: its front edge lies 2 below the anchor's base
        // and its back edge 12 above the front, so the anchor stands on the planks wherever the
        // spot goes. The foot is where the posts meet the water and must equal beachFoot's 336.
        const float front = spots[9].base - 2, foot = 336;
        const float fr = rowOf(front), br = rowOf(front + 12), pr = rowOf(foot);
        st.prop(foot, Box{0, br - 2, 178, pr + 6}, [=](Canvas& c) {
            // Five posts, at x = 10, 46, 82, 118 and 154, each with a ripple at its foot. They
            // come before the planks, which cover their upper ends.
            for (float x = 10; x < 172; x += 36) {
                c.fill(RRect{x - 4, fr, x + 4, pr + 4, 2}, hex(0x6a4a2a));
                c.fill(Ellipse{x, pr + 3, 8, 2.5f}, hex(0xffffff, 0.6f));
            }
            c.fill(RRect{0, br, 176, fr, 1}, [](float x, float y) {
                // A dark seam 1.4 wide every 22 pixels. The grain below varies ten times faster
                // down than across, so it runs lengthwise.
                const bool seam = std::fmod(x, 22.0f) < 1.4f;
                const float g = fbm(x * 0.03f, y * 0.3f, 36, 2);
                const Col wood = mix(hex(0xa87a4a), hex(0xc89a62), g);
                return seam ? darken(wood, 0.35f) : wood;
            });
            c.fill(RRect{0, fr, 176, fr + 5, 1}, hex(0x7a5230));
        });
        Surface& deck = addSurface(st, {"the jetty", 4, 172, front, front + 10, foot});
        deck.kinds = {0x1FA9D, 0x1F3A3, 0x1FAA3, 0x1F9ED, 0x1FAA2, 0x1F9F0};
    }
    // Two rocks at the water's edge on the right: the shell's behind, the sunglasses' in front.
    auto flatRock = [&](const char* name, float x0, float x1, float top, float foot, Col col,
                        uint32_t seed) {
        // top is the base of the object lying on the rock, so the rock grows or sinks with that
        // object's spot. The flat top reaches from there to 8 further up, which gives the things
        // on it some depth.
        const float tr = rowOf(top + 8), fr = rowOf(top), lr = rowOf(foot);
        const Poly outline{{{x0, lr},
                            {x0 + 6, fr + 6},
                            {x0 + 18, tr},
                            {x1 - 16, tr - 2},
                            {x1 - 4, fr + 2},
                            {x1, lr}}};
        // Captured by value, since flatRock's parameters and locals are gone once it returns,
        // while the painter is handed to the stage.
        st.prop(foot, Box{x0, tr - 4, x1, lr + 4}, [=](Canvas& c) {
            groundShadow(c, x0, x1, lr, 20, lx, 0.3f);
            rock(c, outline, col, lx, seed, {tr, fr}, hex(0x6a8a5a, 0.5f));
            c.fill(Ellipse{(x0 + x1) * 0.5f, lr, (x1 - x0) * 0.55f, 4}, hex(0xffffff, 0.55f));
        });
        // The limits keep things off the sloping ends, and the range from 2 below to 7 above the
        // top includes the object's own base.
        Surface& sf = addSurface(st, {name, x0 + 14, x1 - 6, top - 2, top + 7, foot});
        // What the sea leaves on a rock, and what someone sunbathing there left beside them.
        sf.kinds = {0x1F9AD, 0x1FAB8, 0x1F9AA, 0x1F990, 0x1F99E, 0x1F422, 0x1F9A9, 0x1FABC, 0x1F4F1,
                    0x1F4F2, 0x1F4D3, 0x1F4F7, 0x1F3A7, 0x1F95B, 0x1F366, 0x1F54A, 0x1F367};
        return &sf;
    };
    flatRock("the rock", 836, 944, spots[0].base, 256, hex(0x8a8f9a), 37);
    // Overlaps the first rock between x = 922 and 944, and its smaller foot puts it in front. The
    // height comes from the sunglasses' spot alone; the baby bottle lies here too, so its base has
    // to suit the same top.
    flatRock("the flat rock", 922, 1024, spots[7].base, 236, hex(0x9aa0aa), 38);
    // A palm leaning in from the left, a sand castle, a bucket's worth of shells.
    {
        const float foot = 150, fr = rowOf(foot);
        // The curve ends at (58, 200), the point from which the fronds spread; move both together
        // or the crown comes off the trunk.
        const std::vector<V2> trunk = quadCurve({44, fr}, {-24, 420}, {58, 200}, 18);
        st.prop(foot, Box{-40, 190, 80, fr + 4}, [=](Canvas& c) {
            groundShadow(c, 20, 70, fr, 80, lx, 0.3f);
            // Consecutive points make one segment, hence the bound on i + 1. The radius tapers
            // from 16 at the ground to just under 10 at the crown, and alternating browns give the
            // rings of the bark.
            for (size_t i = 0; i + 1 < trunk.size(); ++i) {
                const float r = 16.0f - 7.0f * static_cast<float>(i) / trunk.size();
                c.fill(Segment{trunk[i], trunk[i + 1], r}, i % 2 ? hex(0x9a6a3a) : hex(0x8a5a30));
            }
        });
        st.prop(foot, Box{-120, 110, 270, 320}, [=](Canvas& c) {
            const V2 top{58, 200};
            for (V2 tip : {V2{-90, 250}, V2{-30, 150}, V2{90, 120}, V2{200, 160}, V2{250, 240},
                           V2{150, 300}, V2{-60, 310}}) {
                Poly f;
                // A frond goes out along an upper curve and back along a lower one, closing the
                // outline. The bend up by 36 and the shift of 8 against a bend down by 8 make it
                // about 30 thick in the middle and 8 at the ends.
                for (V2 q : quadCurve(top, (top + tip) * 0.5f + V2{0, -36}, tip)) {
                    f.pts.push_back(q + V2{0, -8});
                }
                for (V2 q : quadCurve(tip, (top + tip) * 0.5f + V2{0, 8}, top)) {
                    f.pts.push_back(q);
                }
                c.fill(f, Linear{top, tip, {{0, hex(0x2f8a3a)}, {1, hex(0x6acb4a)}}});
            }
            // The coconuts come last, so they cover the spot where the fronds meet.
            c.fill(Circle{54, 208, 11}, hex(0x6a4a2a));
            c.fill(Circle{70, 204, 10}, hex(0x6a4a2a));
        });
    }
    {
        const float foot = 178, fr = rowOf(foot);
        st.prop(foot, Box{636, fr - 74, 748, fr + 4}, [=](Canvas& c) {
            groundShadow(c, 640, 744, fr, 34, lx, 0.3f);
            const Col castle = hex(0xe8c080);
            c.fill(RRect{648, fr - 34, 736, fr, 3}, shadedBox(Box{648, fr - 34, 736, fr}, castle));
            for (float x : {652.0f, 712.0f}) {
                // The towers reach 4 below the top of the wall, so no gap shows between them.
                // Their shading is worked out over a box down to the ground, not over the visible
                // part alone.
                c.fill(RRect{x, fr - 60, x + 22, fr - 30, 2},
                       shadedBox(Box{x, fr - 60, x + 22, fr}, castle));
                c.fill(Poly{{{x - 2, fr - 60}, {x + 24, fr - 60}, {x + 11, fr - 72}}},
                       darken(castle, 0.1f));
            }
            c.fill(RRect{684, fr - 18, 700, fr, 8}, hex(0x8a6a40));
            c.fill(Segment{{723, fr - 72}, {723, fr - 90}, 1}, hex(0x5a3a2a));
            c.fill(Poly{{{723, fr - 90}, {738, fr - 85}, {723, fr - 80}}}, hex(0xe8503a));
        });
    }

    // Gulls over the sea.
    addSky(st, 260, 940, 560, 730, {0x1F426, 0x1F54A, 0x1F99C}, 1.4f);
    st.dress = [sea](Stage& s, const Surface& surface, const Placement& p, bool forObject,
                     Rng& rng) {
        if (surface.dressing == kWet) {
            // As rng.uniform() comes after the dressing test, only sandy surfaces use up a random
            // number; about 45 in 100 things there get a mound. The jetty and the rocks set
            // neither dressing and get nothing.
            addWave(s, p, p.inkH * (forObject ? 0.16f : 0.24f), seen(s, sea, p.base));
        } else if (surface.dressing == kSandy && rng.uniform() < 0.45f) {
            moundAtFeet(s, p, forObject, 7, rng, hex(0xf0d29a), false);
        }
    };
    // Waves, tufts and pebbles draw on the same rng in turn, so changing how much one of them uses
    // also shifts those after it.
    st.strewCover = [spots, sea](Stage& s, Rng& rng) {
        strew(
            s, rng, spots, 40, [](float x) { return shoreAt(x) + 4; }, level(410), false, 50,
            [&](float x, float y, float sc) {
                const float w = rng.range(30, 70) * sc, h = 5 * sc;
                const Col col = seen(s, sea, y);
                coverAt(s, x, y, w, h, h + 4, [=](Canvas& c, V2 f) {
                    // The crest starts at its left end, so half the width is taken off to centre
                    // it on the chosen point. At a scale of 0.5 it is 15 to 35 wide and 2.5 high.
                    waveCrest(c, V2{f.x - w * 0.5f, f.y}, w, h, col);
                });
            });
        const std::vector<Col> grass{hex(0x8aa84a), hex(0xa8b85a), hex(0x6a8a3a)};
        strew(
            s, rng, spots, 40, level(107), [](float x) { return shoreAt(x) - 20; }, false, 20,
            [&](float x, float y, float sc) {
                addTuft(s, x, y, rng.range(10, 18) * sc,
                        seen(s, grass[rng.next() % grass.size()], y), rng.next());
            });
        pebblesOver(s, rng, spots, 60, level(107), [](float x) { return shoreAt(x) - 6; },
                    {hex(0xfff2e0), hex(0xd8b8a0)});
    };
}

}  // namespace

// Built on the first call and kept until the program ends. The order of the objects is fixed by
// beachFoot, which counts from 1, and by beach, which takes the shell from spots[0], the
// sunglasses from spots[7] and the anchor from spots[9]; a reordered list would put them on the
// wrong props.
const LevelDesign& beachLevel() {
    static const LevelDesign design{
        {"Beach",
         {{{0x1F41A,
            "shell",
            tilt(-10),
            54,
            {0x1F9AA, 0x1FAB6, 0x1F54A, 0x1F366, 0x1F3F8, 0x1FAB8}},
           {0x1F980, "crab", tilt(0), 56, {0x1F990, 0x1F99E, 0x1F349, 0x1F33A, 0x1FAB8, 0x1F964}},
           {0x1F3D0,
            "volleyball",
            tilt(0),
            52,
            {0x1F9AA, 0x1FAB6, 0x1F3F8, 0x1F54A, 0x1F366, 0x1F368}},
           {0x1F420, "tropical fish", tilt(0), 56, {0x1F965, 0x1F34A, 0x1F421, 0x1F986, 0x1F96D}},
           {0x1F6DF,
            "ring buoy",
            tilt(-10),
            66,
            {0x1F349, 0x1F99E, 0x1F3D3, 0x1F392, 0x1FA80, 0x1F36D, 0x1F964}},
           {0x1F379,
            "tropical drink",
            tilt(8),
            52,
            {0x1F964, 0x1F9C3, 0x1F367, 0x1F368, 0x1F34A, 0x1F34D, 0x1F96D}},
           {0x1F459, "bikini", tilt(0), 54, {0x1FA80, 0x1F392, 0x1F99E, 0x1F419, 0x1F452, 0x1F33A}},
           {0x1F576, "sunglasses", tilt(0), 66, {0x1F93F, 0x1F4F1, 0x1F4F2, 0x1F4F7}},
           {0x1F37C, "baby bottle", stand(), 42, {0x1F9CA, 0x1FAB6, 0x1F9AA, 0x1F367, 0x1F95B}},
           {0x2693,
            "anchor",
            tilt(-12),
            58,
            {0x1F9E4, 0x26D3, 0x1F527, 0x1FA9D, 0x1F3A3, 0x1F9F0}}}},
         // The beach: drinks and fruit, toys, what beach-goers bring, shells and the sea's
         // creatures, birds; the sand, the sea, the jetty and the rocks hold their own.
         {0x1F419, 0x1FAB8, 0x1F965, 0x1F349, 0x1FA74, 0x1F452, 0x1FAA3, 0x1F9A9, 0x1F422, 0x1F34D,
          0x1F964, 0x1FA73, 0x1F990, 0x1F34B, 0x1F96D, 0x1FAA8, 0x1F334, 0x1F99E, 0x1F33A, 0x1F9AA,
          0x1FAB6, 0x1F54A, 0x1F366, 0x1F367, 0x1F368, 0x1F3F8, 0x1F34A, 0x1F9C3, 0x1F9CB, 0x1F95B,
          0x1F9CA, 0x1F6A9, 0x1FA80, 0x1FA81, 0x1F36D, 0x1F392, 0x1F93F, 0x1F4F1, 0x1F3A7, 0x1F4F7,
          0x1F3A3, 0x1F9E4, 0x26D3,  0x1F527, 0x1FA9D, 0x1F9F0, 0x1F94F, 0x1F34C, 0x1F37A, 0x1F35F,
          0x1F32D, 0x1F3D3, 0x1F34E, 0x1F96B, 0x1F45B, 0x1F4FB, 0x1F4D3, 0x1F45F, 0x1FA74, 0x1F4F2,
          0x1F4F9, 0x1F9E3, 0x1F380, 0x1F45D, 0x26F1,  0x1F45C, 0x1F97F},
         {},
         true},
        {420, 0.68f, 0.32f, hex(0xd4ecfa), 0.55f, 58},
        beachFoot,
        beach,
    };
    return design;
}

}  // namespace assetgen::scenes
