// Level: Kitchen.

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "tools/assetgen/Art.h"
#include "tools/assetgen/LevelDesign.h"
#include "tools/assetgen/Props.h"
#include "tools/assetgen/levels/SceneKit.h"

namespace assetgen::scenes {

namespace {

constexpr float kKitchenWall = 300;   // the depth of the wall behind the counter
constexpr float kCounterFront = 200;  // the counter top's near edge
constexpr float kCounterBack = 286;   // and where it meets the wall
constexpr float kPlinth = 150;        // where the cupboards meet the floor
constexpr float kStool = 120;         // the foot of the stool in front of them

float kitchenFoot(int object) {
    switch (object) {
        case 2:  // baguette, spoon and salt on the spice rack, honey on the wall shelf
        case 8:
        case 9:
        case 10:
            return kKitchenWall;
        case 4:  // the frying pan on a stool in front of the cupboards
            return kStool;
        default:  // teapot, carrot, cupcake and tomato on the counter, the cheese on the floor
            return -1;
    }
}

// What a kitchen holds, by kind.
const std::vector<uint32_t> kBaking{0x1F950, 0x1F968, 0x1F96F, 0x1F9C7, 0x1F95E, 0x1F967, 0x1F36A,
                                    0x1F9C8, 0x1F95A, 0x1F382, 0x1F370, 0x1F369, 0x1F36E, 0x1F96E};
const std::vector<uint32_t> kVegetables{0x1F33D, 0x1F954, 0x1F360, 0x1F346, 0x1F966,
                                        0x1F96C, 0x1F952, 0x1F344, 0x1F9C4, 0x1F9C5,
                                        0x1F336, 0x1FAD1, 0x1FADA, 0x1FADB};
const std::vector<uint32_t> kFruit{0x1F34B, 0x1F34C, 0x1F34D, 0x1F34A, 0x1F351, 0x1F96D,
                                   0x1F353, 0x1F352, 0x1F349, 0x1F34E, 0x1F350, 0x1F95D,
                                   0x1F965, 0x1F347, 0x1FAD0, 0x1FAD2};
const std::vector<uint32_t> kCooked{0x1F32D, 0x1F354, 0x1F96A, 0x1F357, 0x1F356,
                                    0x1F969, 0x1F990, 0x1F364, 0x1F99E, 0x1F95C,
                                    0x1F330, 0x1F359, 0x1F35A, 0x1F358, 0x1F371};
const std::vector<uint32_t> kKitchenware{
    0x1F372, 0x1FAD5, 0x1F52A, 0x1F962, 0x1F963, 0x1FAD9, 0x1F96B, 0x1F376, 0x1F37E, 0x1F9F4,
    0x1F9FB, 0x1F9FD, 0x1F9EF, 0x2615,  0x1F375, 0x1F95B, 0x1F9C3, 0x1F964, 0x1F9CB};

std::vector<uint32_t> kindsOf(std::initializer_list<std::vector<uint32_t>> groups,
                              std::initializer_list<uint32_t> more = {}) {
    std::vector<uint32_t> once;
    auto add = [&once](uint32_t c) {
        if (std::find(once.begin(), once.end(), c) == once.end()) {
            once.push_back(c);
        }
    };
    for (const std::vector<uint32_t>& g : groups) {
        std::for_each(g.begin(), g.end(), add);
    }
    std::for_each(more.begin(), more.end(), add);
    return once;
}

// Keeps what a surface holds to its own kinds.
Surface& holding(Surface& s, std::vector<uint32_t> kinds) {
    s.kinds = std::move(kinds);
    s.likes = false;
    return s;
}

void kitchen(Stage& st, const std::array<ObjectSpot, 10>& spots) {
    const float lx = st.lightX;
    st.nextKindOnMiss = true;
    const float frontRow = rowOf(kCounterFront), backRow = rowOf(kCounterBack);
    const Col oak = hex(0xb07a48), pine = hex(0xc89a62);
    st.backdrop = [=](Canvas& c) {
        c.paintAll([](float x, float y) {
            const float tx = std::fmod(x, 48.0f), ty = std::fmod(y, 48.0f);
            const bool grout = tx < 1.6f || ty < 1.6f;
            const bool odd = (static_cast<int>(x / 48) + static_cast<int>(y / 48)) % 2;
            return grout ? hex(0xb8c8c8) : (odd ? hex(0xe4f0ef) : hex(0xd4e8e6));
        });
        lightFromAbove(c, lx, hex(0xfffbe8), 0.4f);
        // Window with a sill of herbs' room.
        c.fill(RRect{392, 70, 632, 302, 8}, hex(0xf4f4f4));
        c.fill(RRect{404, 82, 620, 290, 3}, vgrad(82, hex(0x8fd0ff), 290, hex(0xe6f6ff)));
        sun(c, 460, 130, 22, hex(0xffd34d));
        c.fill(Terrain{ground(250, {{10, 0.04f, 1}}).top, 290} & RRect{404, 82, 620, 290, 3},
               hex(0x8ac86a));
        c.fill(RRect{508, 82, 516, 290, 0}, hex(0xf4f4f4));
        // Upper cabinets.
        for (auto [x0, x1] : {std::pair{20.0f, 370.0f}, {660.0f, 1004.0f}}) {
            c.shadow(RRect{x0, 0, x1, 150, 6}, lx * 8, 8, 10, hex(0x000000, 0.3f));
            c.fill(RRect{x0, -10, x1, 150, 6}, oak);
            const float dw = (x1 - x0 - 16) / 3;
            for (int d = 0; d < 3; ++d) {
                const float dx = x0 + 8 + d * dw;
                c.fill(RRect{dx + 4, 4, dx + dw - 4, 140, 5},
                       vgrad(4, hex(0xd49a62), 140, hex(0xb87a48)));
                c.fill(RRect{dx + 16, 18, dx + dw - 16, 126, 4}, hex(0x000000, 0.06f));
                c.fill(Circle{d % 2 ? dx + 16 : dx + dw - 16, 128, 4},
                       metal(Box{dx, 124, dx + 20, 132}, hex(0xc8c8d0)));
            }
        }
        // The counter top, seen from above, and the cupboard fronts below it.
        c.fill(RRect{0, backRow, W, frontRow, 0}, [](float x, float y) {
            const float v = fbm(x * 0.01f, y * 0.06f, 61, 4);
            return mix(hex(0xf2ece2), hex(0xcac0b2), std::pow(v, 2.0f));
        });
        c.fill(RRect{0, backRow, W, backRow + 6, 0},
               vgrad(backRow, hex(0x000000, 0.18f), backRow + 6, hex(0x000000, 0.0f)));
    };
    // The near edge of the counter, the cupboards under it and the tiled floor in front.
    const float plinthRow = rowOf(kPlinth);
    st.prop(kPlinth, Box{0, frontRow - 2, W, H}, [=](Canvas& c) {
        c.fill(RRect{0, plinthRow, W, H, 0}, [](float x, float y) {
            const float u = (x - 512.0f) / (0.6f + (y - 618.0f) / 300.0f);
            const bool odd = (static_cast<int>(std::floor(u / 60.0f)) +
                              static_cast<int>(std::floor((y - 618.0f) / 26.0f))) %
                                 2 !=
                             0;
            return odd ? hex(0x5a5a6a) : hex(0xe8e4dc);
        });
        c.fill(RRect{0, plinthRow, W, plinthRow + 10, 0},
               vgrad(plinthRow, hex(0x000000, 0.3f), plinthRow + 10, hex(0x000000, 0.0f)));
        c.fill(RRect{0, frontRow - 1, W, frontRow + 10, 2}, [](float x, float y) {
            return mix(hex(0xe2dace), hex(0xc0b6a8), fbm(x * 0.01f, y * 0.1f, 62, 3));
        });
        c.fill(RRect{0, frontRow + 10, W, plinthRow, 0}, hex(0x95592f));
        for (int d = 0; d < 6; ++d) {
            const float x = 12.0f + d * 168.0f;
            c.fill(RRect{x, frontRow + 16, x + 156, plinthRow - 6, 5},
                   vgrad(frontRow, hex(0xc8884f), plinthRow, hex(0xa86a3a)));
            c.fill(RRect{x + 58, frontRow + 22, x + 98, frontRow + 28, 3},
                   metal(Box{x + 58, frontRow + 22, x + 98, frontRow + 28}, hex(0xc8c8d0)));
        }
        c.fill(RRect{0, plinthRow - 6, W, plinthRow, 0}, hex(0x6a3a1e));
    });
    {
        // Baskets and crates of what keeps, the bucket and the broom.
        Surface& floor = holding(
            addSurface(st, {"the floor", 0, W, 107, kPlinth - 4}),
            {0x1F9FA, 0x1F954, 0x1F9C5, 0x1F383, 0x1F349, 0x1F96B, 0x1F37E, 0x1FAA3, 0x1F9F9,
             0x1F96C, 0x1F965, 0x1FAD9, 0x1F34B, 0x1F34C, 0x1F33D, 0x1F34D, 0x1F34A});
        floor.share = 0.6f;
    }
    // The stool, the frying pan's.
    {
        const float top = spots[3].base, tr = rowOf(top), fr = rowOf(kStool);
        st.prop(kStool, Box{524, tr - 6, 616, fr + 4}, [=](Canvas& c) {
            groundShadow(c, 530, 610, fr, 24, lx, 0.35f);
            for (float x : {536.0f, 604.0f}) {
                c.fill(Segment{{x, tr + 6}, {x + (x < 570 ? -4.0f : 4.0f), fr}, 3},
                       darken(pine, 0.3f));
            }
            c.fill(Segment{{534, fr - 14}, {606, fr - 14}, 2}, darken(pine, 0.3f));
            c.fill(Ellipse{570, tr + 4, 44, 6}, darken(pine, 0.25f));
            c.fill(Ellipse{570, tr, 44, 6}, pine);
        });
        holding(addSurface(st, {"the stool", 532, 608, top - 3, top + 3, kStool}),
                {0x1F52A, 0x1F372, 0x1F9FA, 0x1F954, 0x1F346, 0x1F9C5});
    }
    // The counter top itself, a floor of its own.
    addSurface(st, {"the counter", 0, W, kCounterFront + 2, kCounterBack - 2}).share = 0.6f;
    // The spice rack of three shelves, the wall shelf and the window sill.
    {
        const float x0 = 150, x1 = 384;
        const float y0 = spots[1].base, y1 = spots[8].base, y2 = spots[7].base;
        st.prop(
            kKitchenWall + 0.2f, Box{x0 - 10, rowOf(y2 + 60), x1 + 10, rowOf(y0) + 16},
            [=](Canvas& c) {
                c.shadow(RRect{x0, rowOf(y2 + 56), x1, rowOf(y0) + 10, 3}, lx * 8, 4, 7,
                         hex(0x000000, 0.3f));
                for (float x : {x0, x1 - 8}) {
                    c.fill(RRect{x, rowOf(y2 + 56), x + 8, rowOf(y0) + 12, 2}, darken(oak, 0.1f));
                }
                c.fill(RRect{x0 - 4, rowOf(y2 + 56) - 6, x1 + 4, rowOf(y2 + 56), 2}, oak);
            });
        Surface& bottom =
            addShelf(st, "the spice rack", x0 + 8, x1 - 8, y0, kKitchenWall, oak, true, y1 - 10);
        bottom.flat = true;
        holding(bottom, {0x1F950, 0x1F968, 0x1F96F, 0x1F34C, 0x1F33D, 0x1F952, 0x1F360, 0x1F9C8});
        Surface& low =
            addShelf(st, "the spice rack", x0 + 8, x1 - 8, y1, kKitchenWall, oak, true, y2 - 10);
        low.flat = true;
        // Spices, garlic and ginger, jars and a bottle of oil.
        holding(low, {0x1F9C4, 0x1F336, 0x1FADA, 0x1FAD9, 0x1F376, 0x1F96B, 0x1F95A, 0x1F52A});
        holding(
            addShelf(st, "the spice rack", x0 + 8, x1 - 8, y2, kKitchenWall, oak, true, y2 + 54),
            {0x1F52A, 0x1F962, 0x1F9C4, 0x1FAD9, 0x1F376, 0x1F95B, 0x1F9FB});
    }
    // Jars, tins, cups and bowls, the bread and a pot plant on the shelves.
    const std::vector<uint32_t> shelves{0x1FAD9, 0x1F96B, 0x2615,  0x1F375, 0x1F376,
                                        0x1F37E, 0x1F963, 0x1F372, 0x1FAB4, 0x1F9FA,
                                        0x1F950, 0x1F968, 0x1F34A, 0x1F967, 0x1F9C7};
    holding(addShelf(st, "the wall shelf", 700, 890, spots[9].base, kKitchenWall, oak, true),
            shelves);
    holding(addShelf(st, "the wall shelf", 700, 890, spots[9].base + 86, kKitchenWall, oak, true),
            shelves);
    // Herbs and the washing up's things on the sill.
    holding(addShelf(st, "the window sill", 388, 636, 468, kKitchenWall, hex(0xf0f0f0), false),
            {0x1FAB4, 0x1F33F, 0x1F34B, 0x1F9F4, 0x1F9FD, 0x1F95B, 0x1F34A, 0x1F350});
    holding(addShelf(st, "the shelf", 16, 128, 380, kKitchenWall, oak, true),
            {0x1FAD9, 0x1F96B, 0x1F376, 0x1F37E, 0x1F963, 0x2615, 0x1F375});
    // Narrow shelves under the wall cupboards: the cups, the tea and the spices in jars.
    for (auto [x0, x1] : {std::pair{36.0f, 352.0f}, {676.0f, 988.0f}}) {
        holding(addShelf(st, "the shelf under the cupboards", x0, x1, 560, kKitchenWall, oak, false,
                         612),
                {0x2615, 0x1F375, 0x1FAD9, 0x1F96B, 0x1F963, 0x1F9C4, 0x1F336, 0x1F34B, 0x1F34A,
                 0x1FAB4, 0x1F95A, 0x1F376})
            .share = 1.5f;
    }
}

}  // namespace

const LevelDesign& kitchenLevel() {
    static const LevelDesign design{
        {"Kitchen",
         {{{0x1FAD6, "teapot", tilt(0), 58, {0x1F34E, 0x1F336, 0x1F96B, 0x1F357, 0x1F9EF, 0x1F969}},
           {0x1F956,
            "baguette",
            flat(),
            64,
            {0x1F950, 0x1F968, 0x1F96F, 0x1F32D, 0x1F95C, 0x1F9C7}},
           {0x1F9C0, "cheese", tilt(0), 52, {0x1F34B, 0x1F9C8, 0x1F34C, 0x1F33D, 0x1F34D, 0x1F95E}},
           {0x1F373,
            "frying pan",
            tilt(0),
            60,
            {0x1F52A, 0x1F372, 0x1FAD5, 0x1F359, 0x1F346, 0x1F371}},
           {0x1F955, "carrot", flat(), 56, {0x1F34A, 0x1F360, 0x1F96D, 0x1F990, 0x1F364, 0x1F351}},
           {0x1F9C1, "cupcake", tilt(0), 52, {0x1F382, 0x1F370, 0x1F369, 0x1F36E, 0x1F9CB}},
           {0x1F345, "tomato", tilt(0), 48, {0x1F34E, 0x1F352, 0x1F353, 0x1F336, 0x1F349, 0x1F99E}},
           {0x1F9C2, "salt", tilt(0), 46, {0x1F376, 0x1F9FB, 0x1FAD9, 0x1F95B, 0x1F9C4, 0x1F95A}},
           {0x1F944, "spoon", flat(), 58, {0x1F52A, 0x1F9C4, 0x1F962, 0x1FAD9, 0x1F9FB, 0x1F95B}},
           {0x1F36F,
            "honey pot",
            tilt(0),
            54,
            {0x1F34A, 0x1F968, 0x1F950, 0x1F967, 0x1F9C7, 0x1F95C}}}},
         // The kitchen: baking, vegetables, fruit, what is cooked, the pots, jars, tins, cups
         // and bottles, the washing up's things, a basket, the bucket and broom.
         kindsOf({kBaking, kVegetables, kFruit, kCooked, kKitchenware},
                 {0x1F9FA, 0x1FAA3, 0x1F9F9, 0x1FAB4, 0x1F33F, 0x1F383}),
         {},
         true},
        {kKitchenWall, 0.9f, 0.04f, hex(0xf4f4f0), 0.5f, 46, 0.45f},
        kitchenFoot,
        kitchen,
    };
    return design;
}

}  // namespace assetgen::scenes
