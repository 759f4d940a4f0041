// Level: Night Garden.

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

// Sets up a night-time garden scene in three parts: a design table, a lookup that gives some
// objects a fixed depth, and a builder that fills a Stage. The table's order numbers the objects
// from 1, and both the lookup and the builder rely on that numbering. The builder reads the chosen
// object spots first, so that the hedge, wall, pillar and bench come out exactly as high as the
// things resting on them. It then stores drawing callbacks in the Stage for the backdrop, the
// props, the grass at the feet of things and the loose cover. Those callbacks hold copies of what
// they need, because the Stage keeps them after the builder returns.
constexpr float kGardenBack = 255;  // where the lawn meets the wall and the hedge

// Object numbers here start at 1, while the spots array starts at 0. Each depth returned must
// equal the foot given to the matching prop in nightGarden: 150 for the bench, 250 for the pillar,
// kGardenBack for the hedge and wall. Change one without the other and the object no longer shares
// the depth of what it stands on. Objects not listed get -1.
float gardenFoot(int object) {
    switch (object) {
        case 2:  // the bat on the bench
            return 150;
        case 4:  // star and hedgehog on the hedge, cat on the wall
        case 6:
        case 8:
            return kGardenBack;
        case 10:  // the oil lamp on the gate pillar
            return 250;
        default:
            return -1;
    }
}

// What a garden holds at night, by where it is found.
const std::vector<uint32_t> kFlowers{0x1F33A, 0x1F337, 0x1F338, 0x1FABB, 0x1F33C, 0x1F33B, 0x1F490};
const std::vector<uint32_t> kGreens{0x1F342, 0x1F343, 0x1F33F, 0x1F331,
                                    0x2618,  0x1F340, 0x1F33E, 0x1FAB4};
const std::vector<uint32_t> kCrawlers{0x1F41B, 0x1F40C, 0x1F41D, 0x1F41E,
                                      0x1F98B, 0x1F577, 0x1F41C, 0x1F578};
// The lizard keeps to the beetle's corner (it is the only thing of its colours here).
const std::vector<uint32_t> kAnimals{0x1F401, 0x1F400, 0x1F9A1, 0x1F407, 0x1F43F, 0x1F9A8, 0x1F422};
const std::vector<uint32_t> kTools{0x1FAA3, 0x1F9F9, 0x1FA93, 0x1F528, 0x1F9E4, 0x1FA9A,
                                   0x26CF,  0x1F9FA, 0x1F9F0, 0x1F3FA, 0x1FAB4};
const std::vector<uint32_t> kCrops{0x1F383, 0x1F345, 0x1F955, 0x1F353, 0x1F352, 0x1F350,
                                   0x1F34E, 0x1F952, 0x1FAD1, 0x1F966, 0x1F96C, 0x1F954};
const std::vector<uint32_t> kFound{0x1F344, 0x1FAA8, 0x1FAB5, 0x1FABA, 0x1FAB9, 0x1F330};

// Joins the groups in the order given, then the extra kinds, keeping the first appearance of each.
// For example 0x1FAB4 is in both kGreens and kTools, so the level's full list holds it once, at
// its kGreens position. The search is linear, which suits lists of a few dozen entries.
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

void nightGarden(Stage& st, const std::array<ObjectSpot, 10>& spots) {
    // A plain float for the callbacks to copy. Reading st.lightX inside a [=] lambda would capture
    // the whole Stage by value.
    const float lx = st.lightX;
    st.nextKindOnMiss = true;
    const float backRow = rowOf(kGardenBack);
    // Object n is spots[n - 1]: the hedgehog (6) sets one hedge step, the star (4) the other, the
    // cat (8) the wall and the oil lamp (10) the pillar.
    const float hedgeA = spots[5].base, hedgeB = spots[3].base, wallTop = spots[7].base;
    const float pillarTop = spots[9].base, seat = spots[1].base;
    const Col stone = hex(0x8a8aa0), leafCol = hex(0x24583c);
    st.backdrop = [=](Canvas& c) {
        sky(c, {{0, hex(0x0a1238)}, {0.7f, hex(0x28306a)}, {1, hex(0x4a4a8a)}}, 480);
        // The seed is fixed, so the same stars come out on each draw. They share one stream, and
        // an extra draw in the loop would move all the stars after it.
        Rng rng(51);
        for (int i = 0; i < 150; ++i) {
            const float x = rng.range(0, W), y = rng.range(0, 380), r = rng.range(0.6f, 2.0f);
            c.fill(Circle{x, y, r}, hex(0xffffff, rng.range(0.4f, 0.95f)));
        }
        c.glow(Circle{880, 110, 60}, 30, hex(0xfff2c0, 0.35f));
        c.fill(Circle{880, 110, 52}, shaded(880, 110, 52, hex(0xf4eccc)));
        c.fill(Circle{862, 98, 9}, hex(0xd8ccaa, 0.7f));
        c.fill(Circle{894, 128, 12}, hex(0xd8ccaa, 0.6f));
        // A house beyond the garden, its windows lit, and trees against the sky.
        c.fill(Poly{{{600, 300}, {700, 230}, {800, 300}}}, hex(0x1a1a3a));
        c.fill(RRect{610, 300, 790, backRow, 0}, hex(0x22224a));
        for (float x : {640.0f, 730.0f}) {
            c.glow(RRect{x, 330, x + 34, 372, 3}, 10, hex(0xffc860, 0.4f));
            c.fill(RRect{x, 330, x + 34, 372, 3}, hex(0xffd880));
            // The bar splits the 34-wide window into two panes of 16 with 2 between them.
            c.fill(RRect{x + 16, 330, x + 18, 372, 0}, hex(0x22224a));
        }
        // The first entry spells out std::pair so that the list's element type can be deduced; the
        // bare braces after it then convert. Crown and trunk are joined into one shape and filled
        // once.
        for (auto [x, r] : {std::pair{120.0f, 90.0f}, {380.0f, 70.0f}, {960.0f, 100.0f}}) {
            c.fill(Circle{x, 330 - r * 0.4f, r} | RRect{x - 8, 330, x + 8, backRow, 0},
                   hex(0x101a30));
        }
        const Terrain lawn = ground(backRow, {{4, 0.01f, 0.5f}}, 3, 53);
        c.fill(lawn, [backRow](float x, float y) {
            // Runs from 0 at the back of the lawn to 1 at the bottom of the canvas. The clamp
            // holds it at 0 where the uneven edge rises above backRow.
            const float t = std::clamp((y - backRow) / (H - backRow), 0.0f, 1.0f);
            const Col base = mix(hex(0x2a5a44), hex(0x173828), t);
            // The noise is sampled at 0.02 across and 0.05 down, so the dark patches are two and a
            // half times as wide as they are tall, like ground seen at a slant.
            return mix(base, darken(base, 0.2f), fbm(x * 0.02f, y * 0.05f, 54, 3) * 0.7f);
        });
        // Pools of lamplight on the lawn.
        for (float x : {200.0f, 860.0f}) {
            c.fill(
                Ellipse{x, backRow + 40, 120, 34},
                Radial{
                    {x, backRow + 40}, 120, {{0, hex(0xffd890, 0.28f)}, {1, hex(0xffd890, 0.0f)}}});
        }
        // A stepping-stone path.
        for (int i = 0; i < 7; ++i) {
            // Seven stones take t from 0 to 1. The first sits at x 470 with radii 14 by 5; the
            // last has radii 32 by 12 and its centre on the canvas's bottom edge, near x 506. The
            // sine bends the path furthest right at the fifth stone, near x 530.
            const float t = i / 6.0f;
            const float x = 470 + 60 * std::sin(t * 2.5f),
                        y = backRow + 20 + t * (H - backRow - 20);
            c.fill(Ellipse{x, y, 14 + 18 * t, 5 + 7 * t}, hex(0x6a6a80));
            // Smaller and shifted up and left, so the darker ellipse shows as a rim mainly on the
            // lower right.
            c.fill(Ellipse{x - 2, y - 1, 12 + 16 * t, 4 + 6 * t}, hex(0x8a8aa0));
        }
    };

    // The lawn: its animals, fallen fruit and leaves, mushrooms and stones; then a flower bed
    // along the wall, a vegetable patch on the right and the tools by the gate.
    Surface& lawn = addSurface(st, {"the lawn", 0, W, 107, kGardenBack - 4});
    // The tag that st.dress tests before it grows grass at the foot of something; the flower bed,
    // vegetable patch and tools carry it too.
    lawn.dressing = 1;
    lawn.kinds = kindsOf({kAnimals, kFound}, {0x1F342, 0x1F343, 0x1F350, 0x1F34E, 0x1F383, 0x1F40C,
                                              0x1F41B, 0x1F98B, 0x1FAB4, 0x1F3FA});
    lawn.share = 0.6f;
    // Lies within the lawn's own range, as do the next two, so that flowers, crops and tools
    // gather in their places. With forObjects off, the level's objects are left to other surfaces.
    Surface& bed = addSurface(st, {"the flower bed", 150, 470, 200, 250});
    bed.dressing = 1;
    bed.kinds = kindsOf({kFlowers, kCrawlers}, {0x1F33F, 0x1F331});
    bed.share = 2.0f;
    bed.forObjects = false;
    Surface& patch = addSurface(st, {"the vegetable patch", 760, 1010, 150, 235});
    patch.dressing = 1;
    patch.kinds = kindsOf({kCrops}, {0x1F40C, 0x1F41B, 0x1F9FA, 0x1FAA3, 0x1F9E4});
    patch.share = 1.6f;
    patch.forObjects = false;
    Surface& shed = addSurface(st, {"the tools by the gate", 10, 140, 200, 246});
    shed.dressing = 1;
    shed.kinds = kTools;
    shed.share = 2.0f;
    shed.forObjects = false;
    // On the walls and the hedge: pots, birds of the night, snails, moths and nests.
    std::vector<uint32_t> wallKinds =
        kindsOf({}, {0x1F989, 0x1F350, 0x1F36F, 0x1FAB4, 0x1F3FA, 0x1F33A, 0x1F338, 0x1F33C,
                     0x1F33B, 0x1F40C, 0x1F342, 0x1F343, 0x1F98B, 0x1FABA, 0x1F383, 0x1F344,
                     0x1F41E, 0x1F41B, 0x1F578});
    // The hedge at the back, clipped flat in two steps: the hedgehog's and the star's.
    {
        const float x0 = 540, xm = 690, x1 = 812;
        const float ra = rowOf(hedgeA), rb = rowOf(hedgeB);
        // The box takes its top from the hedgehog's step alone, so that step has to be the higher
        // one for the star's to lie inside it.
        st.prop(kGardenBack, Box{x0 - 4, ra - 8, x1 + 4, backRow + 2}, [=](Canvas& c) {
            // The two blocks overlap by 12 around xm, which keeps their rounded corners from
            // leaving a notch at the foot of the step.
            auto body = RRect{x0, ra - 5, xm + 6, backRow + 2, 8} |
                        RRect{xm - 6, rb - 5, x1, backRow + 2, 8};
            c.fill(body, [=](float x, float y) {
                const float n = fbm(x * 0.06f, y * 0.06f, 55, 4);
                // A negative lx puts the bright end on the right, the side where the moon is
                // drawn; otherwise it is on the left. The blend is even at x 676, halfway along.
                const Col base =
                    lx < 0
                        ? mix(darken(leafCol, 0.3f), lighten(leafCol, 0.1f), (x - x0) / (x1 - x0))
                        : mix(lighten(leafCol, 0.1f), darken(leafCol, 0.3f), (x - x0) / (x1 - x0));
                return mix(base, darken(base, 0.35f), n);
            });
            c.fill(RRect{x0 + 2, ra - 5, xm + 4, ra + 3, 4}, lighten(leafCol, 0.15f));
            c.fill(RRect{xm - 4, rb - 5, x1 - 2, rb + 3, 4}, lighten(leafCol, 0.15f));
        });
        // One surface for each step, kept in from the hedge's outer ends by 8. Both carry the
        // prop's foot, kGardenBack, as their depth, so things on top belong with the hedge and not
        // with the lawn.
        for (auto [a, b, top] : {std::tuple{x0 + 8, xm, hedgeA}, {xm + 2, x1 - 8, hedgeB}}) {
            Surface& h = addSurface(st, {"the hedge", a, b, top - 2, top + 3, kGardenBack});
            h.kinds = wallKinds;
            h.likes = false;
        }
    }
    // The garden wall, the cat's, and the gate pillar, the oil lamp's.
    auto stoneWall = [&](float x0, float x1, float top, float foot, uint32_t seed) {
        const float tr = rowOf(top), fr = rowOf(foot);
        st.prop(foot, Box{x0 - 4, tr - 8, x1 + 4, fr + 2}, [=](Canvas& c) {
            groundShadow(c, x0, x1, fr, 24, lx, 0.4f);
            c.fill(RRect{x0, tr + 3, x1, fr, 2}, [=](float x, float y) {
                // Courses are 13 high and stones 26 long, and each course shifts its joints by 11:
                // they fall at 0 and 26 from the wall's left end in the first course, at 15 and 41
                // in the second. The fill starts at x0 and below tr, which keeps both fmod
                // arguments from going negative; a negative remainder would count as mortar.
                const float row = std::floor((y - tr) / 13.0f);
                const bool mortar = std::fmod(y - tr, 13.0f) < 1.5f ||
                                    std::fmod(x - x0 + row * 11.0f, 26.0f) < 1.5f;
                const float n = fbm(x * 0.08f, y * 0.08f, seed, 3);
                return mortar ? darken(stone, 0.45f) : mix(stone, darken(stone, 0.3f), n);
            });
            c.fill(RRect{x0 - 4, tr - 5, x1 + 4, tr + 4, 2}, lighten(stone, 0.15f));
        });
    };
    stoneWall(146, 440, wallTop, kGardenBack, 56);
    {
        Surface& w = addSurface(st, {"the wall", 146, 440, wallTop - 2, wallTop + 3, kGardenBack});
        w.kinds = wallKinds;
        w.likes = false;
    }
    // Its foot is 250 against the wall's 255, so the pillar stands a little nearer. The two caps
    // overlap by 2, from x 142 to 144, which closes the gap between the stones.
    stoneWall(4, 140, pillarTop, 250, 57);
    {
        Surface& p = addSurface(st, {"the pillar", 6, 138, pillarTop - 2, pillarTop + 3, 250});
        p.kinds = wallKinds;
        p.likes = false;
    }
    // The bench on the lawn, the bat's.
    {
        // The same depth as gardenFoot gives the bat. The seat's height comes from the bat's spot,
        // so the legs stretch or shrink to fit.
        const float foot = 150, fr = rowOf(foot), sr = rowOf(seat);
        const Col wood = hex(0x6a4a3a);
        st.prop(foot, Box{500, sr - 50, 656, fr + 4}, [=](Canvas& c) {
            groundShadow(c, 506, 650, fr, 30, lx, 0.4f);
            for (float x : {514.0f, 640.0f}) {
                c.fill(RRect{x - 3, sr, x + 3, fr, 1}, hex(0x2a2a3a));
            }
            for (int k = 0; k < 3; ++k) {
                // Slats 8 high at a spacing of 13 leave gaps of 5; the lowest ends at sr - 14,
                // just above the seat board at sr - 10.
                c.fill(RRect{506, sr - 48 + k * 13.0f, 650, sr - 40 + k * 13.0f, 2}, wood);
            }
            c.fill(RRect{504, sr - 10, 652, sr + 2, 2}, lighten(wood, 0.15f));
            c.fill(RRect{504, sr + 2, 652, sr + 6, 1}, darken(wood, 0.3f));
        });
        // A gardener's things left on the bench.
        Surface& b = addSurface(st, {"the bench", 510, 646, seat - 2, seat + 8, foot});
        b.kinds = {0x1F9FA, 0x1F9E4, 0x1F350, 0x1F34E, 0x1FAB4, 0x1F40C, 0x1F342, 0x1F344};
        b.likes = false;
    }
    // Lamp posts throwing the light of the garden.
    for (auto [x, foot] : {std::pair{200.0f, 232.0f}, {860.0f, 242.0f}}) {
        const float fr = rowOf(foot);
        // x is a structured binding, which C++17 lambdas cannot capture directly, so x = x makes
        // an ordinary copy.
        st.prop(foot, Box{x - 24, fr - 200, x + 24, fr + 2}, [=, x = x](Canvas& c) {
            c.fill(RRect{x - 4, fr - 180, x + 4, fr, 2}, hex(0x2a2a3a));
            c.fill(Ellipse{x, fr, 12, 4}, hex(0x2a2a3a));
            c.glow(Circle{x, fr - 190, 28}, 24, hex(0xffc860, 0.55f));
            c.fill(RRect{x - 13, fr - 206, x + 13, fr - 176, 5}, hex(0xffe7a0));
            c.fill(Poly{{{x - 19, fr - 204}, {x + 19, fr - 204}, {x, fr - 222}}}, hex(0x2a2a3a));
        });
    }

    const std::vector<Col> greens{hex(0x1f4a30), hex(0x2a5a3a), hex(0x386a48)};
    const std::vector<Col> petals{hex(0xb8a0ff), hex(0xffffff), hex(0xff9ad0)};
    // Surfaces without the tag, such as the wall tops, the bench and the bough, get no grass.
    st.dress = [greens](Stage& s, const Surface& surface, const Placement& p, bool forObject,
                        Rng& rng) {
        if (surface.dressing == 1) {
            grassAtFeet(s, surface, p, forObject, rng, greens);
        }
    };
    // Owls and moths on the wing over the garden.
    addSky(st, 260, 700, 540, 700, {0x1F989, 0x1F98B}, 0.5f);
    // An old apple tree's bough reaching in over the wall, with an owl's perch and a nest.
    {
        const Col bark = hex(0x3a2e2a);
        // Starts beyond the canvas's left edge so that no cut end shows. A depth one less than the
        // wall's puts the bough just in front of it, and the surface below uses the same value.
        branchProp(st, -10, 300, 470, kGardenBack - 1, bark);
        Surface& bough = addSurface(st, {"the bough", 6, 290, 470, 470, kGardenBack - 1});
        bough.kinds = {0x1F989, 0x1FABA, 0x1FAB9, 0x1F34E, 0x1F350,
                       0x1F343, 0x1F342, 0x1F98B, 0x1F41B, 0x1F577};
        bough.likes = false;
        bough.share = 2.0f;
    }
    st.strewCover = [spots, greens, petals](Stage& s, Rng& rng) {
        grassOver(s, rng, spots, 107, 250, 170, greens);
        strew(s, rng, spots, 40, level(107), level(240), false, 22,
              [&](float x, float y, float sc) {
                  // Height, leaf, petal and seed are drawn in separate statements, which fixes
                  // their order in the random stream; reordering them changes the tufts. Both
                  // colour lists must stay non-empty, since their sizes are used as divisors.
                  const float h = rng.range(12, 20) * sc;
                  const Col leaf = seen(s, greens[rng.next() % greens.size()], y);
                  const Col petal = seen(s, petals[rng.next() % petals.size()], y);
                  const uint32_t seed = rng.next();
                  // The outer lambda borrows rng and s while strew runs, but this drawing lambda
                  // copies its values, so it does not depend on them afterwards.
                  coverAt(s, x, y, h, h + 4, 2,
                          [=](Canvas& c, V2 f) { flowerTuft(c, f, h, leaf, petal, seed); });
              });
    };
}

}  // namespace

// Built on the first call and kept for the rest of the program, so the reference stays valid. The
// order of the object entries matters: the bat is second, hence case 2 in gardenFoot and spots[1]
// in nightGarden, and moving an entry means changing both. Do not call this from another file's
// static initialiser, as the kind lists above may not be constructed yet.
const LevelDesign& nightGardenLevel() {
    static const LevelDesign design{
        {"Night Garden",
         {{{0x1F3EE,
            "lantern",
            tilt(0),
            54,
            {0x1F345, 0x1F34E, 0x1F344, 0x1F9F0, 0x1F353, 0x1F33A}},
           {0x1F987, "bat", tilt(-10), 62, {0x1F9A1, 0x1F400, 0x1F9A8, 0x1F577, 0x1FAA8, 0x1F989}},
           {0x1F319,
            "crescent moon",
            tilt(0),
            52,
            {0x1F33C, 0x1F33B, 0x1F350, 0x1F342, 0x1F41D, 0x1F383}},
           {0x2B50, "star", tilt(12), 48, {0x1F33C, 0x1F33B, 0x1F342, 0x1F383, 0x1F41D, 0x1F350}},
           {0x1F997,
            "cricket",
            tilt(0),
            56,
            {0x1F41B, 0x1F98E, 0x1F343, 0x1F33F, 0x1F952, 0x1F966}},
           {0x1F994,
            "hedgehog",
            tilt(0),
            56,
            {0x1F43F, 0x1FAB5, 0x1FABA, 0x1F954, 0x1F40C, 0x1F330}},
           {0x1FAB2, "beetle", tilt(20), 48, {0x1F98E, 0x1F41B, 0x1F422, 0x1F343, 0x2618, 0x1F966}},
           {0x1F408, "cat", tilt(0), 64, {0x1F43F, 0x1F383, 0x1F342, 0x1F33B, 0x1F3FA, 0x1F9FA}},
           {0x1F339, "rose", tilt(-10), 54, {0x1F33A, 0x1F337, 0x1F353, 0x1F352, 0x1F344, 0x1F345}},
           {0x1FA94,
            "oil lamp",
            tilt(0),
            54,
            {0x1F383, 0x1F3FA, 0x1F955, 0x1F342, 0x1F9FA, 0x1F33B}}}},
         // The garden: flowers, leaves and herbs, what crawls and flies there, its animals, the
         // gardener's tools and pots, the vegetable patch, and what lies about.
         kindsOf({kFlowers, kGreens, kCrawlers, kAnimals, kTools, kCrops, kFound},
                 {0x1F989, 0x1F36F, 0x1F98E}),
         {},
         true,
         {{0x1F33C, {12, 1.1f, 1.1f}},
          {0x1F33B, {15, 1.0f, 1.1f}},
          {0x1F350, {-45, 1.1f, 1.2f}},
          {0x1F342, {35, 1.1f, 1.3f}},
          {0x1FAB5, {0, 0.7f, 0.7f}},
          {0x1F330, {0, 0.6f, 0.8f}},
          {0x1F954, {0, 0.5f, 0.6f}},
          {0x1FAA8, {20, 2.0f, 0.7f}},
          {0x1F383, {15, 1, 1}},
          {0x1F3FA, {10, 1, 1.1f}}}},
        {258, 0.85f, 0.12f, hex(0x2a3a6a), -0.45f, 55, 0.55f, Col{0.62f, 0.66f, 0.88f, 1}, 0.3f},
        gardenFoot,
        nightGarden,
    };
    return design;
}

}  // namespace assetgen::scenes
