// Level: Cosy Room.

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

// A height above the floor's front, not a screen row: rowOf turns it into one, and rows shrink as
// heights grow. It is the foot of what hangs on or leans against the wall, and the floor's surface
// stops 4 short of it.
constexpr float kRoomWall = 232;  // where the floor meets the wall

// Objects are numbered from 1 in the order cosyRoomLevel lists them, while the spots array counts
// from 0: the radio is 10 here and spots[9] in cosyRoom. Reordering the objects means changing
// both. The heights returned are the feet of the furniture that carries the object, not the height
// the object itself rests at.
float roomFoot(int object) {
    switch (object) {
        case 3:  // trumpet and light bulb on the coffee table
        case 9:
            // Must equal foot in the coffee table's block of cosyRoom; likewise 214 belongs to the
            // chest of drawers and 160 to the side table. The numbers are written out in both
            // places, so change them in pairs.
            return 125;
        case 4:  // alarm clock on the chest of drawers
            return 214;
        case 6:  // bell on the side table
            return 160;
        case 5:  // candle on the mantelpiece, teapot on the shelf, radio on the sill
        case 7:
        case 10:
            return kRoomWall;
        default:  // key, teddy bear, socks on the floor
            // Objects 1, 2 and 8 end here, as would a number outside the list. No furniture has a
            // negative foot, so -1 cannot be mistaken for one.
            return -1;
    }
}

// What a lived-in room holds, by where it is kept.
const std::vector<uint32_t> kBooks{0x1F4D5, 0x1F4D7, 0x1F4D8, 0x1F4D9, 0x1F4DA,
                                   0x1F4D6, 0x1F4D3, 0x1F4D2, 0x1F4D4};
const std::vector<uint32_t> kToys{0x1FA80, 0x1FA81, 0x1F3B2, 0x1F9E9, 0x1FA86, 0x1F682, 0x1F697,
                                  0x26BD,  0x1F3C0, 0x1F451, 0x1F3AE, 0x1F3C8, 0x1FA83};
const std::vector<uint32_t> kKeepsakes{0x1F3C6, 0x1F947, 0x1F3C5, 0x1F4C0, 0x1F3FA, 0x1F5BC,
                                       0x1F4F7, 0x2709,  0x1F4DC, 0x1FA86, 0x1F30D, 0x1F9ED};
const std::vector<uint32_t> kTea{0x2615,  0x1F375, 0x1F95B, 0x1F36F,
                                 0x1F36A, 0x1F9C1, 0x1F369, 0x1F36B};
const std::vector<uint32_t> kFruit{0x1F34A, 0x1F34B, 0x1F34E, 0x1F350, 0x1F34C};
const std::vector<uint32_t> kPlants{0x1FAB4, 0x1F490, 0x1F337, 0x1F33B, 0x1F33C};
const std::vector<uint32_t> kWear{0x1F9E3, 0x1F9E4, 0x1F3A9, 0x1F452, 0x1F462, 0x1F45E,
                                  0x1F45B, 0x1F45C, 0x1F380, 0x1F45F, 0x1F97F, 0x1F45D};
const std::vector<uint32_t> kCrafts{0x1F9F6, 0x1F9F5, 0x2702,  0x1F3A8, 0x1F58C, 0x1F58D,
                                    0x270F,  0x1F4CF, 0x1F4DD, 0x1F4F0, 0x1F4C1};
// Goes into the level's full list as a group, but to no surface as such: the floor names 0x1F3B8
// and 0x1F941 singly.
const std::vector<uint32_t> kMusic{0x1F3BB, 0x1F3B8, 0x1FA95, 0x1F941, 0x1FA97};

// Joins the groups in the order given, then the extra codes, and keeps the first of any repeats.
// Groups may therefore overlap: 0x1FA86 is both a toy and a keepsake, and the floor adds 0x1F3C8
// although kToys already has it, yet each comes out once.
std::vector<uint32_t> kindsOf(std::initializer_list<std::vector<uint32_t>> groups,
                              std::initializer_list<uint32_t> more = {}) {
    std::vector<uint32_t> all;
    for (const std::vector<uint32_t>& g : groups) {
        all.insert(all.end(), g.begin(), g.end());
    }
    all.insert(all.end(), more.begin(), more.end());
    std::vector<uint32_t> once;
    for (uint32_t c : all) {
        // A linear search keeps the codes in their first-seen order, which sorting to drop repeats
        // would lose. The lists are short enough for it.
        if (std::find(once.begin(), once.end(), c) == once.end()) {
            once.push_back(c);
        }
    }
    return once;
}

// Keeps what a surface holds to its own kinds: no fruit on the rug, no shoes on the shelf.
Surface& holding(Surface& s, std::vector<uint32_t> kinds) {
    // Replaces whatever kinds the surface had rather than adding to them. The list was taken by
    // value, so a caller can pass one named list to several surfaces, as the tea shelves do.
    s.kinds = std::move(kinds);
    s.likes = false;
    // Hands back the same surface, so a caller can go on to set its share in one statement, as the
    // floor does with 0.22f.
    return s;
}

// Reads the objects' heights from the spots, paints the wall and floor as the backdrop, then adds
// surfaces and furniture built round those heights. The painting lambdas are stored in the stage
// and outlive this call, so they capture by value; a reference to a local here would dangle.
void cosyRoom(Stage& st, const std::array<ObjectSpot, 10>& spots) {
    const float lx = st.lightX;
    st.nextKindOnMiss = true;
    const float wallRow = rowOf(kRoomWall);
    const Col oak = hex(0x9a6234), walnut = hex(0x6e4226);
    // Heights come from the spots, so raising the radio's spot raises its sill with it. Positions
    // across the room are fixed numbers further down and do not follow a spot that moves sideways.
    const float sill = spots[9].base, mantel = spots[4].base, shelfY = spots[6].base;
    const float chestTop = spots[3].base, sideTop = spots[5].base;
    // The table's height is taken from the light bulb alone. The trumpet shares the table but its
    // spot is not read, so the two must be kept in agreement.
    const float tableFront = spots[8].base;
    st.backdrop = [=](Canvas& c) {
        c.paintAll([](float x, float y) {
            const Col base = hex(0xf1d6ad), stripe = hex(0xe8c99a);
            // Stripes repeat every 56 units, the first 22 of them darker: x = 60 leaves 4 and is
            // stripe, x = 30 is plain paper.
            const bool s = std::fmod(x, 56.0f) < 22.0f;
            Col col = s ? stripe : base;
            // The product nears 1 where both sines peak or both dip together, which gives small
            // dots in staggered rows about 14 units apart, on the plain paper between stripes.
            if (!s && std::sin(x * 0.22f) * std::sin(y * 0.22f) > 0.93f) {
                col = darken(col, 0.08f);
            }
            return col;
        });
        // Comes before the window and pictures, so it tints the wallpaper and they are painted
        // over it.
        lightFromAbove(c, lx, hex(0xfff4d8), 0.35f);
        // The window on the left, its sill the radio's.
        const float sr = rowOf(sill);
        c.shadow(RRect{14, 150, 198, sr, 6}, lx * 6, 6, 8, hex(0x000000, 0.3f));
        c.fill(RRect{14, 150, 198, sr, 6}, hex(0x8a5a34));
        c.fill(RRect{26, 162, 186, sr - 6, 3}, vgrad(162, hex(0x7cc8ff), sr, hex(0xdff4ff)));
        cloud(c, 60, 220, 0.45f);
        c.fill(
            Terrain{ground(sr - 60, {{10, 0.03f, 0}}).top, sr - 6} & RRect{26, 162, 186, sr - 6, 3},
            hex(0x7bbf5a));
        // The glazing bars come after the sky, cloud and hill so that they cross in front of the
        // view.
        c.fill(RRect{102, 162, 108, sr - 6, 0}, hex(0x8a5a34));
        c.fill(RRect{26, 250, 186, 256, 0}, hex(0x8a5a34));
        Poly curtain{{{190, 132}, {250, 132}}};
        // Points are added in order round the outline: the top edge is there already, then the
        // right side curving down, then the lower left corner. Adding them in another order would
        // make the outline cross itself.
        for (V2 p : quadCurve({250, 132}, {236, 260}, {224, sr + 24})) {
            curtain.pts.push_back(p);
        }
        curtain.pts.push_back({196, sr + 24});
        c.fill(curtain, [](float x, float) {
            return mix(hex(0xa8323a), hex(0xd45a5a), 0.5f + 0.5f * std::sin(x * 0.3f));
        });
        // Painted after the curtain, whose top edge at 132 it covers down to 134.
        c.fill(RRect{0, 124, 262, 134, 5}, metal(Box{0, 124, 262, 134}, hex(0xc9a04a)));
        // A painting over the chest of drawers.
        c.shadow(RRect{890, 190, 1010, 282, 5}, lx * 6, 6, 7, hex(0x000000, 0.3f));
        c.fill(RRect{890, 190, 1010, 282, 5}, metal(Box{890, 190, 1010, 282}, hex(0xc9a04a)));
        c.fill(RRect{901, 201, 999, 271, 2}, vgrad(201, hex(0xffcf8a), 271, hex(0xff8a5a)));
        c.fill(Terrain{ground(252, {{8, 0.06f, 1}}).top, 271} & RRect{901, 201, 999, 271, 2},
               hex(0x6a4a8a));
        // A mirror over the mantelpiece, a painted plate high on the wall (no clock: a player
        // would tap it for the alarm clock), a picture rail.
        c.shadow(RRect{766, 300, 844, 410, 36}, lx * 5, 5, 6, hex(0x000000, 0.3f));
        c.fill(RRect{766, 300, 844, 410, 36}, metal(Box{766, 300, 844, 410}, hex(0xd8b060)));
        c.fill(RRect{774, 308, 836, 402, 30}, vgrad(308, hex(0xdfeef8), 402, hex(0xa8c4d8)));
        c.fill(RRect{790, 320, 800, 380, 5}, hex(0xffffff, 0.35f));
        c.shadow(Circle{660, 150, 34}, lx * 5, 5, 5, hex(0x000000, 0.3f));
        c.fill(Circle{660, 150, 34}, metal(Box{626, 116, 694, 184}, hex(0x8a5a34)));
        c.fill(Circle{660, 150, 28}, hex(0xf4f8ff));
        c.fill(outline(RRect{636, 126, 684, 174, 24}, 1.5f), hex(0x3a6ab0));
        for (int p = 0; p < 6; ++p) {
            // Six petals 60 degrees apart. Rows grow downwards, so minus the cosine puts the first
            // petal straight above the centre, at (660, 140), and the rest follow clockwise.
            const float a = p * kPi / 3.0f;
            c.fill(Circle{660 + std::sin(a) * 10, 150 - std::cos(a) * 10, 6.5f}, hex(0x4a7ac8));
        }
        c.fill(Circle{660, 150, 5}, hex(0xf0c040));
        c.fill(RRect{0, 46, W, 54, 0}, vgrad(46, hex(0xc9a070), 54, hex(0x8a6040)));
        // Skirting and the wooden floor, planks running into the room.
        c.fill(RRect{0, wallRow - 12, W, wallRow, 0},
               vgrad(wallRow - 12, hex(0xf4ead8), wallRow, hex(0xd8c8b0)));
        c.fill(RRect{0, wallRow, W, H, 0}, [wallRow](float x, float y) {
            const float depth = (y - wallRow) / (H - wallRow);
            // Makes the planks narrow towards the wall. Depth is 0 there, so x is stretched by 1 /
            // 0.45 about the centre line and a 64-unit plank shows 28.8 wide; at the bottom edge
            // depth is 1 and it shows its full 64.
            const float u = (x - 512.0f) / (0.45f + 0.55f * depth);
            // fmod keeps the sign of its argument, so 4096 is added to make u positive: at x = 0
            // by the wall u is about -1138. As 4096 is 64 planks of 64, the seams do not shift.
            const bool seam = std::fabs(std::fmod(u + 4096.0f, 64.0f)) < 1.6f;
            const float grain = fbm(u * 0.02f, y * 0.05f, 33, 3);
            Col col = mix(hex(0x9a6238), hex(0xc28a52), grain);
            col = mix(col, hex(0x7a4a2a), (1.0f - depth) * 0.25f);
            return seam ? darken(col, 0.3f) : col;
        });
        c.fill(RRect{0, wallRow, W, wallRow + 8, 0},
               vgrad(wallRow, hex(0x000000, 0.22f), wallRow + 8, hex(0x000000, 0.0f)));
        // A round rug under the coffee table.
        c.fill(Ellipse{560, 640, 330, 78}, hex(0x7a2a34));
        c.fill(Ellipse{560, 640, 312, 70}, hex(0xb8444a));
        c.fill(Ellipse{560, 640, 250, 52}, hex(0xd8a05a));
        c.fill(Ellipse{560, 640, 226, 46}, hex(0xb8444a));
    };

    // The floor, the sill, the mantelpiece, the shelves and the tops of the furniture.
    // Toys, shoes, a dropped scarf, the cat and the dog, a basket and a pile of books.
    holding(addSurface(st, {"the floor", 0, W, 107, kRoomWall - 4}),
            kindsOf({kToys}, {0x1F408, 0x1F415, 0x1F9FA, 0x1F4E6, 0x1F9F6, 0x1F462, 0x1F45E,
                              0x1F45F, 0x1F9E3, 0x1F4DA, 0x1F4D6, 0x1F4D2, 0x2709,  0x1F4F0,
                              0x1F3B8, 0x1F941, 0x1F3C8, 0x1FA83, 0x1F4C1, 0x1FA91, 0x1F45C}))
        .share = 0.22f;
    // The cat on the sill among the pot plants.
    holding(addShelf(st, "the window sill", 0, 206, sill, kRoomWall, hex(0xe8dcc8), false),
            kindsOf({kPlants}, {0x1F408, 0x1F3FA, 0x1F4D9, 0x1F9FA, 0x1F34A}));
    // A low shelf under the window, so that what stands on the sill is not alone up there.
    holding(addShelf(st, "the shelf under the window", 6, 196, sill - 74, kRoomWall, oak, false),
            kindsOf({kBooks}, {0x1F4E6, 0x1F3FA, 0x1F9F6, 0x1F4F7, 0x1F3C6, 0x1F3C5, 0x1F381,
                               0x1F4C1, 0x1F36F, 0x1F947, 0x1F4CF, 0x270F}));
    holding(addShelf(st, "the mantelpiece", 735, 875, mantel, kRoomWall, hex(0xd8ccb8), false),
            kindsOf({kKeepsakes}, {0x1F4D6, 0x1F4DD, 0x1F95B, 0x1F490}));
    // The tea things and the pot plants.
    const std::vector<uint32_t> tea =
        kindsOf({kTea}, {0x1FAB4, 0x1F3FA, 0x1F4D5, 0x1F4DA, 0x1F9F6, 0x1F380, 0x260E, 0x1FA86});
    // The last figure, shelfY + 84, lies 12 below the upper shelf at shelfY + 96. Keep it lower
    // than that shelf if the spacing changes.
    holding(addShelf(st, "the shelf", 565, 735, shelfY, kRoomWall, oak, true, shelfY + 84), tea);
    holding(addShelf(st, "the upper shelf", 565, 735, shelfY + 96, kRoomWall, oak, true), tea);
    holding(addShelf(st, "the corner shelf", 886, 1014, 384, kRoomWall, oak, false),
            kindsOf({kBooks}, {0x1FAB4, 0x1F4F7, 0x1F3C6, 0x1F30D}))
        .share = 2.0f;
    // An open cabinet of shelves between the window and the fireplace.
    {
        const float x0 = 286, x1 = 514, top = 520;
        // The 0.2 gives the cabinet a foot of its own, apart from the shelves at kRoomWall and the
        // fireplace at 0.1 above it. The box is wider than the carcass because the top board
        // overhangs by 6 at either side.
        st.prop(
            kRoomWall + 0.2f, Box{x0 - 10, rowOf(top) - 12, x1 + 10, wallRow + 2}, [=](Canvas& c) {
                c.shadow(RRect{x0, rowOf(top), x1, wallRow, 3}, lx * 8, 4, 8, hex(0x000000, 0.35f));
                woodGrain(c, Box{x0, rowOf(top), x1, wallRow}, walnut, 41);
                // The dark inside is laid over the grain, leaving 8 units of walnut showing at the
                // sides.
                c.fill(RRect{x0 + 8, rowOf(top) + 10, x1 - 8, wallRow - 6, 2},
                       vgrad(rowOf(top), hex(0x4a2a18), wallRow, hex(0x5a3620)));
                c.fill(RRect{x0 - 6, rowOf(top) - 6, x1 + 6, rowOf(top) + 4, 2},
                       lighten(walnut, 0.1f));
            });
        float y = kRoomWall + 66;
        // Books and boxes, games and the paints.
        const std::vector<uint32_t> cabinet =
            kindsOf({kBooks, kCrafts}, {0x1F4E6, 0x1F381, 0x1F5C3, 0x1F3B2, 0x1F9E9, 0x1F3AE,
                                        0x1F4F7, 0x1F3C6, 0x1FA86, 0x1F30D});
        // The shelves come at heights 298, 368 and 438. The figure y + 60 stays 10 below the next
        // shelf, and for the last it is 498, still under the top at 520. A fourth shelf would not
        // fit.
        for (int k = 0; k < 3; ++k, y += 70) {
            holding(addShelf(st, "the cabinet", x0 + 8, x1 - 8, y, kRoomWall, walnut, true, y + 60),
                    cabinet)
                .share = 3.5f;
        }
        // Both height limits are the same, so things stand in a single line along the top, unlike
        // the coffee table, which has depth.
        holding(addSurface(
                    st, {"the cabinet top", x0, x1, top + 4, top + 4, kRoomWall, 1e9f, Rest::Wall}),
                kindsOf({kPlants}, {0x1F3FA, 0x1F9FA, 0x1F4E6, 0x1F381, 0x1F30D, 0x1F3C6}));
    }
    // The fireplace under the mantelpiece, a fire in it.
    st.prop(kRoomWall + 0.1f, Box{735, rowOf(mantel), 875, wallRow}, [=](Canvas& c) {
        const float mr = rowOf(mantel);
        c.fill(RRect{748, mr, 862, wallRow, 0}, [](float x, float y) {
            // Courses are 14 high and bricks 28 long, with joints 1.5 thick. Odd courses shift by
            // half a brick: at x = 14 there is an upright joint at y = 20, in course 1, but plain
            // brick at y = 6, in course 0.
            const bool mortar = std::fmod(y, 14.0f) < 1.5f ||
                                std::fmod(x + (static_cast<int>(y / 14) % 2) * 14.0f, 28.0f) < 1.5f;
            return mortar ? hex(0xd8c8b8) : hex(0xa85a44);
        });
        c.fill(RRect{772, mr + 16, 838, wallRow, 30}, hex(0x2a1a14));
        c.glow(Ellipse{805, wallRow - 12, 26, 14}, 10, hex(0xff9a3a, 0.8f));
        // Five flames 12 wide stand 8 apart, so neighbours overlap. Even ones are orange and 18
        // high, odd ones yellow and 26 high.
        for (int i = 0; i < 5; ++i) {
            const float x = 786.0f + i * 8.0f;
            c.fill(Poly{{{x - 6, wallRow - 4},
                         {x + 6, wallRow - 4},
                         {x + 1, wallRow - 22 - (i % 2) * 8}}},
                   i % 2 ? hex(0xffd04a) : hex(0xff7a2a));
        }
        // Painted last, so the bar hides the flames' flat bottoms at wallRow - 4.
        c.fill(RRect{776, wallRow - 6, 834, wallRow - 2, 2}, hex(0x3a2418));
    });
    // The chest of drawers, the clock's.
    {
        // The same 214 that roomFoot returns for the alarm clock.
        const float foot = 214, x0 = 868, x1 = 1018;
        const float tr = rowOf(chestTop), fr = rowOf(foot);
        st.prop(foot, Box{x0 - 4, tr - 4, x1 + 4, fr + 4}, [=](Canvas& c) {
            groundShadow(c, x0, x1, fr, 30, lx, 0.3f);
            woodGrain(c, Box{x0, tr + 3, x1, fr}, oak, 42);
            c.fill(RRect{x0 - 4, tr - 3, x1 + 4, tr + 4, 2}, lighten(oak, 0.2f));
            for (int d = 0; d < 2; ++d) {
                // The front is split into two equal steps with a gap of 3 after each drawer. With
                // 88 rows from top to foot a step is 40, so the drawers run from 7 to 44 and from
                // 47 to 84 below the top.
                const float y0 = tr + 7 + d * (fr - tr - 8) * 0.5f;
                const float y1 = y0 + (fr - tr - 8) * 0.5f - 3;
                c.fill(RRect{x0 + 5, y0, x1 - 5, y1, 2}, hex(0x000000, 0.12f));
                c.fill(Circle{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 2.5f},
                       metal(Box{x0, y0, x1, y1}, hex(0xd8b060)));
            }
        });
        // Hats, bags and a vase of flowers.
        holding(addSurface(st, {"the chest of drawers", x0 + 2, x1 - 2, chestTop, chestTop, foot,
                                1e9f, Rest::Wall}),
                kindsOf({kWear}, {0x1F490, 0x260E, 0x1F4D5, 0x1F381, 0x1F4F7, 0x1FA86}));
    }
    // The side table under the window, the bell's.
    {
        // The same 160 that roomFoot returns for the bell.
        const float foot = 160, cx = 110;
        const float tr = rowOf(sideTop), fr = rowOf(foot);
        st.prop(foot, Box{cx - 84, tr - 12, cx + 84, fr + 4}, [=](Canvas& c) {
            groundShadow(c, cx - 40, cx + 40, fr, 40, lx, 0.3f);
            c.fill(Poly{{{cx - 30, fr}, {cx + 30, fr}, {cx + 8, fr - 8}, {cx - 8, fr - 8}}},
                   walnut);
            c.fill(RRect{cx - 6, tr + 6, cx + 6, fr - 6, 3},
                   Linear{{cx - 6, 0},
                          {cx + 6, 0},
                          {{0, lighten(walnut, 0.2f)}, {1, darken(walnut, 0.3f)}}});
            // A darker ellipse 4 rows lower shows beneath the lighter one as the table top's edge,
            // so it has to be painted first.
            c.fill(Ellipse{cx, tr + 4, 80, 12}, darken(walnut, 0.2f));
            c.fill(Ellipse{cx, tr, 80, 12}, lighten(walnut, 0.15f));
        });
        // Things keep to 70 either side of the centre although the top reaches 80, because the
        // round top narrows towards its front and back.
        holding(addSurface(st, {"the side table", cx - 70, cx + 70, sideTop - 4, sideTop + 8, foot,
                                1e9f, Rest::Floor}),
                kindsOf({kTea}, {0x1F4D6, 0x1F4D2, 0x1F33B, 0x1F3C6, 0x1F34B, 0x1F34A, 0x1F9F6,
                                 0x1F3C5, 0x1F45D, 0x1F381, 0x1F947, 0x1F4CF, 0x270F}));
    }
    // The coffee table, the trumpet's and the light bulb's, with the socks in front of it.
    {
        // The same 125 that roomFoot returns for the trumpet and the light bulb. The top is 36
        // deep, and the surface on it stops 2 short of the back edge.
        const float foot = 125, backY = tableFront + 36;
        const float fr = rowOf(tableFront), br = rowOf(backY), lr = rowOf(foot);
        st.prop(foot, Box{388, br - 2, 552, lr + 2}, [=](Canvas& c) {
            groundShadow(c, 392, 548, lr, 34, lx, 0.35f);
            // The back legs stand 24 further into the room, so they end higher on the screen than
            // the front ones. They are painted before the top, which covers their upper ends.
            for (float x : {410.0f, 530.0f}) {
                c.fill(RRect{x - 4, fr, x + 4, rowOf(foot + 24), 2}, darken(oak, 0.35f));
            }
            // Seen in perspective, the top is 136 wide at the back and 156 at the front.
            c.fill(Poly{{{402, br}, {538, br}, {548, fr}, {392, fr}}},
                   Linear{{0, br}, {0, fr}, {{0, darken(oak, 0.05f)}, {1, lighten(oak, 0.12f)}}});
            woodGrain(c, Box{392, fr, 548, fr + 12}, oak, 43);
            c.fill(RRect{392, fr, 548, fr + 1.5f, 0}, lighten(oak, 0.35f));
            for (float x : {398.0f, 542.0f}) {
                c.fill(
                    RRect{x - 5, fr + 12, x + 5, lr, 2},
                    Linear{
                        {x - 5, 0}, {x + 5, 0}, {{0, lighten(oak, 0.1f)}, {1, darken(oak, 0.3f)}}});
            }
        });
        // A bowl of fruit, the tea, a book and a game.
        holding(addSurface(st, {"the coffee table", 396, 544, tableFront, backY - 2, foot, 1e9f,
                                Rest::Floor}),
                kindsOf({kFruit, kTea}, {0x1F4D6, 0x1F4D2, 0x1F4F0, 0x1F3B2, 0x1F9E9, 0x1F451}));
    }
    // A floor lamp by the window, casting the room's light.
    st.prop(170, Box{200, 188, 262, rowOf(170) + 2}, [=](Canvas& c) {
        // Repeats the 170 given as the prop's foot and used in its box; change all three together.
        const float fr = rowOf(170);
        groundShadow(c, 212, 250, fr, 40, lx, 0.3f);
        c.fill(Segment{{231, 210}, {231, fr - 4}, 3}, hex(0x4a3a30));
        c.fill(Ellipse{231, fr - 3, 20, 5}, hex(0x4a3a30));
        c.glow(Circle{231, 222, 44}, 22, hex(0xffd27a, 0.35f));
        // The shade comes after the stem and the glow, hiding the stem's upper end, which starts
        // at 210 inside it.
        c.fill(Poly{{{205, 232}, {257, 232}, {246, 190}, {216, 190}}},
               vgrad(190, hex(0xfff0c8), 232, hex(0xf0c070)));
    });
}

}  // namespace

const LevelDesign& cosyRoomLevel() {
    // Built once, on the first call, and shared from then on, so the returned reference stays
    // valid while the program runs. The build reads the kind lists above, which must be
    // initialised by then.
    static const LevelDesign design{
        {"Cosy Room",
         {{{0x1F511, "key", tilt(20), 50, {0x1F451, 0x1F4D2, 0x1F408, 0x1F3C6, 0x1F947, 0x1F34B}},
           {0x1F9F8,
            "teddy bear",
            tilt(0),
            62,
            {0x1F415, 0x1F9FA, 0x1F4E6, 0x1F45E, 0x1F462, 0x1F3C8, 0x1FA83, 0x1F3B8}},
           {0x1F3BA,
            "trumpet",
            tilt(-12),
            58,
            {0x1F34B, 0x1F34C, 0x1F36F, 0x1F4D2, 0x1F451, 0x1F3C6}},
           {0x23F0,
            "alarm clock",
            tilt(-6),
            56,
            {0x260E, 0x1F4D5, 0x1F380, 0x1F9E3, 0x1FA80, 0x1F45B}},
           {0x1F56F, "candle", tilt(0), 54, {0x2709, 0x1F4DC, 0x1F4DD, 0x1F4D6, 0x1F95B, 0x1F4F0}},
           {0x1F514, "bell", tilt(12), 62, {0x1F3C6, 0x1F3C5, 0x1F45D, 0x1F381, 0x1F4D2, 0x1F36F}},
           {0x1FAD6, "teapot", tilt(0), 60, {0x1F3FA, 0x1F4D5, 0x260E, 0x1F9F6, 0x1F380, 0x1FA86}},
           {0x1F9E6, "socks", tilt(0), 54, {0x2709, 0x1F4F0, 0x1F45F, 0x1F4D6, 0x1F9E4, 0x1F4DD}},
           {0x1F4A1,
            "light bulb",
            tilt(15),
            50,
            {0x1F34B, 0x1F34C, 0x1F4D2, 0x1F33B, 0x1F451, 0x1F36F}},
           {0x1F4FB,
            "radio",
            tilt(0),
            62,
            {0x1F4D9, 0x1F408, 0x1F36F, 0x1F34A, 0x1F3FA, 0x1F9FA}}}},
         // The room: books, boxes, toys, keepsakes, the tea things, fruit, plants, what is worn,
         // crafts, music, and the cat and the dog.
         kindsOf({kBooks, kToys, kKeepsakes, kTea, kFruit, kPlants, kWear, kCrafts, kMusic},
                 {0x1F4E6, 0x1F381, 0x1F5C3, 0x1F408, 0x1F415, 0x1F9FA, 0x260E}),
         {},
         true},
        {kRoomWall, 0.88f, 0.05f, hex(0xf6e8cc), 0.5f, 84, 0.45f},
        roomFoot,
        cosyRoom,
    };
    return design;
}

}  // namespace assetgen::scenes
