/*
 * Builds ten hand-drawn scenes on a Stage, chosen by level number through one table. A scene
 * function fills the Stage with closures and lists: a backdrop painter, props and surfaces at
 * given depths, and for most scenes a dress hook and a cover-strewing hook. Furniture and rocks
 * take their heights from the objects' spots, so objectFoot serves to place objects before
 * designStage draws around them. stageBasics has to run before designStage, because the scenes
 * copy the light direction into their painters. Closures capture by value, since they run after
 * the scene function has returned.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <utility>

#include "tools/assetgen/Art.h"
#include "tools/assetgen/Props.h"
#include "tools/assetgen/Scenes.h"

namespace assetgen {

namespace {

// Design points have x running across the scene and y running upwards from its foot, so a larger y
// lies farther back on a floor. The canvas counts rows downwards, and rowOf turns a design height
// into a row. Mixing the two up flips an offset: `row - 4` is above, `y - 4` is nearer.
constexpr float W = kSceneWidth;
constexpr float H = kSceneHeight;

// ---- shared by the scenes -------------------------------------------------------------------

// A colour as it looks at a depth of the stage: in its ambient light, paled by the haze.
Col seen(const Stage& st, Col c, float depth) {
    // The ambient tint comes before the haze, so the haze colour itself isn't tinted a second
    // time. With ambient red 0.62 a red of 0.5 becomes 0.31 and is only then mixed towards the
    // haze.
    c = {c.r * st.ambient.r, c.g * st.ambient.g, c.b * st.ambient.b, c.a};
    const Col h = mix(c, st.haze, st.hazeAt(depth));
    // The alpha is taken from the colour that came in and not from the mix, so haze pales a
    // see-through colour without making it more or less opaque.
    return {h.r, h.g, h.b, c.a};
}

// True when the point falls in the box of at least one object, widened by `margin` on all four
// sides. Heights are design heights, so `bottom` is the smaller number. The comparisons are
// strict: a point exactly on the widened edge counts as outside.
bool insideAny(const std::array<ObjectSpot, 10>& spots, float x, float y, float margin) {
    for (const ObjectSpot& o : spots) {
        if (x > o.x0 - margin && x < o.x1 + margin && y > o.bottom - margin && y < o.top + margin) {
            return true;
        }
    }
    return false;
}

// A piece of cover with its foot at design point (x, y), painted in front of whatever stands
// behind y (or at the depth `order` when that is given): `paint(canvas, foot)` draws it about
// the foot point it is handed, reaching `halfW` either side of it, `up` above and `down` below.
template <class Paint>
void coverAt(Stage& st, float x, float y, float halfW, float up, float down, Paint paint,
             float order = -1) {
    // The foot is given as a design height but the box is in canvas rows, hence `row - up` for the
    // top and `row + down` for the bottom. The painter has to stay within halfW, up and down,
    // which each add... helper below works out from the size of what it draws.
    const float row = rowOf(y);
    st.cover(order < 0 ? y : order, Box{x - halfW, row - up, x + halfW, row + down},
             [=](Canvas& c, V2 s) {
                 // `s` is the offset of the canvas that the painter is handed, so subtracting it
                 // turns the scene position into one on that canvas. A painter that used x and row
                 // directly would draw in the wrong place whenever the offset isn't zero.
                 paint(c, V2{x - s.x, row - s.y});
             });
}

// The reach given to coverAt grows with the blade height: h to either side and h + 2 above, with 2
// rows below the foot. The helpers that follow do the same for their own shapes, so a change to
// how far a shape spreads means changing its reach here too.
void addTuft(Stage& st, float x, float y, float h, Col col, uint32_t seed) {
    coverAt(st, x, y, h, h + 2, 2, [=](Canvas& c, V2 f) { tuft(c, f, h, col, seed); });
}
void addLeaf(Stage& st, float x, float y, float size, float angle, Col col) {
    coverAt(st, x, y, size + 1, size, size,
            [=](Canvas& c, V2 f) { leafOnGround(c, f, size, angle, col); });
}
void addPebble(Stage& st, float x, float y, float r, Col col) {
    coverAt(st, x, y, r + 1, r + 1, r + 1, [=](Canvas& c, V2 f) { pebble(c, f, r, col); });
}
void addMound(Stage& st, float x, float y, float w, float h, Col sand) {
    coverAt(st, x, y, w, h + 2, 3, [=](Canvas& c, V2 f) { sandMound(c, f, w, h, sand); });
}
void addDrift(Stage& st, float x, float y, float w, float h, Col shade) {
    coverAt(st, x, y, w * 0.5f, h + 2, 3, [=](Canvas& c, V2 f) { drift(c, f, w, h, shade); });
}
// `order` is handed on to coverAt, where a negative value means the depth is the foot's own
// height. Weed growing on a raised rock passes an order of its own, since its height there says
// nothing about how near it is.
void addWeed(Stage& st, float x, float y, float h, Col col, uint32_t seed, float order = -1) {
    coverAt(
        st, x, y, h * 0.5f, h, 2, [=](Canvas& c, V2 f) { seaweed(c, f, h, col, seed); }, order);
}
// A wave across what floats on water with its foot at `base`: the water in front of it up to
// `sub` above its foot, a crest of foam along the top.
void addWave(Stage& st, const Placement& p, float sub, Col water) {
    // The wave is 24% wider than the ink it crosses, so it sticks out 12% on either side. Its foot
    // lies `sub` above the thing's base, which by itself would sort it behind that thing; the
    // explicit order of base - 0.5 brings it in front. For a base of 250 and a sub of 10 the crest
    // starts at 260 but is ordered at 249.5.
    const float w = p.inkW * 1.24f;
    coverAt(
        st, p.x, p.base + sub, w * 0.5f, sub, sub + 4,
        [=](Canvas& c, V2 f) {
            waveCrest(c, V2{f.x - w * 0.5f, f.y}, w, sub + 4, water);
        },
        p.base - 0.5f);
}

// Cover strewn over a floor: `count` tries at points between the heights `near(x)` and
// `far(x)` (crowding towards the front when `front`), each kept `clear` units (at the scale of
// its depth) away from every object, handed to `add(x, y, scale)`.
using Edge = std::function<float(float x)>;
// Wraps a fixed height as an Edge, so that strew can take straight limits and curved ones such as
// a shoreline through the same parameter. The height is copied into the closure and doesn't depend
// on the caller's variable.
Edge level(float y) {
    return [y](float) { return y; };
}
void strew(Stage& st, Rng& rng, const std::array<ObjectSpot, 10>& spots, int count,
           const Edge& near, const Edge& far, bool front, float clear,
           const std::function<void(float x, float y, float scale)>& add) {
    // `count` is the number of tries and not of pieces: a try that lands near an object is dropped
    // and not repeated, so crowded scenes end up with less cover.
    for (int i = 0; i < count; ++i) {
        const float x = rng.range(0, W), t = rng.uniform();
        const float y0 = near(x), y1 = far(x);
        // Squaring t pulls points towards the near edge. Between 107 and 390 a t of 0.5 gives 107
        // + 283 * 0.25, about 178, where the plain form gives 248.5.
        const float y = y0 + (y1 - y0) * (front ? t * t : t);
        const float scale = st.scaleAt(y);
        // Where the far edge meets or crosses the near one there is no floor at this x, and the
        // try is dropped. The clearance shrinks with the scale at that depth, so a distant object
        // doesn't keep a whole foreground's width of floor bare around it.
        if (y1 <= y0 || insideAny(spots, x, y, clear * scale)) {
            continue;
        }
        add(x, y, scale);
    }
}

// Blades of grass in front of the feet of what stands on a floor; over an object they stay
// low, so it keeps most of itself in view.
void grassAtFeet(Stage& st, const Surface& s, const Placement& p, bool forObject, Rng& rng,
                 const std::vector<Col>& cols) {
    // Grass grows only at the feet of things on the ground. A surface with a foot of 0 or more is
    // raised (a branch, a table top), and water or a wall shelf has another kind of rest, so both
    // are left bare even if a scene's dress hook calls this for them.
    if (s.foot >= 0 || s.rest != Rest::Floor) {
        return;
    }
    const float scale = st.scaleAt(p.base);
    // One try for the thing itself and one more for each full 20 units of its width: 90 wide gives
    // 1 + 4 = 5 tries. About three in ten are skipped below, which leaves uneven gaps in the row
    // of blades.
    const int n = 1 + static_cast<int>(p.inkW / 20.0f);
    for (int i = 0; i < n; ++i) {
        if (rng.uniform() < 0.3f) {
            continue;
        }
        const float fx = p.x + rng.range(-0.5f, 0.5f) * p.inkW;
        // The foot of the blade is a little lower than the thing's base, and lower means nearer,
        // so the blade is painted over the thing's foot instead of being hidden behind it.
        const float fy = p.base - rng.range(0.8f, 2.5f);
        float h = rng.range(8.0f, 15.0f) * scale;
        if (forObject) {
            // An object 50 high gets blades of 10 at most, so it can still be found; clutter has
            // no such limit and may be covered more deeply.
            h = std::min(h, 0.2f * p.inkH);
        }
        // The colour is picked by a remainder of cols.size(), so `cols` must hold at least one
        // colour. The same goes for the other helpers that take a list of colours.
        addTuft(st, fx, fy, h, seen(st, cols[rng.next() % cols.size()], fy), rng.next());
    }
}

// Leaves fallen at the feet of what stands on a floor.
void leavesAtFeet(Stage& st, const Placement& p, int count, Rng& rng,
                  const std::vector<Col>& cols) {
    // Unlike grassAtFeet this looks at neither the surface nor its rest, so the caller decides
    // where leaves belong; the dress hooks call it for their floor surfaces. Leaves spread to 0.6
    // of the width on each side, slightly past the thing, and lie 0.5 to 3 units in front of its
    // base.
    for (int i = 0; i < count; ++i) {
        const float x = p.x + rng.range(-0.6f, 0.6f) * p.inkW, y = p.base - rng.range(0.5f, 3.0f);
        const float size = rng.range(3.0f, 5.5f) * st.scaleAt(y), angle = rng.range(0, kPi);
        addLeaf(st, x, y, size, angle, seen(st, cols[rng.next() % cols.size()], y));
    }
}

// A mound of sand, snow or earth in front of a thing's foot, low enough to leave an object fair.
void moundAtFeet(Stage& st, const Placement& p, bool forObject, float most, Rng& rng, Col col,
                 bool snow) {
    // The height is the smaller of a share of the thing and a fixed limit that shrinks with depth.
    // For an object 40 high, with a limit of 7 at scale 1, that is min(5.6, 7) = 5.6; clutter of
    // the same size would want 8.8 and is held to 7.
    const float h = std::min(p.inkH * (forObject ? 0.14f : 0.22f), most * st.scaleAt(p.base));
    const float w = p.inkW * rng.range(0.5f, 0.95f);
    // The mound is narrower than the thing and shifted by up to 22% of its width, so feet aren't
    // all buried alike. Its foot lies 1 unit in front of the base, which puts it over the thing
    // and not under it.
    const float x = p.x + rng.range(-0.22f, 0.22f) * p.inkW, y = p.base - 1.0f;
    if (snow) {
        addDrift(st, x, y, w, h, seen(st, col, y));
    } else {
        addMound(st, x, y, w, h, seen(st, col, y));
    }
}

// Grass strewn over a floor away from the objects, thicker along the front.
void grassOver(Stage& st, Rng& rng, const std::array<ObjectSpot, 10>& spots, float y0, float y1,
               int count, const std::vector<Col>& cols) {
    // The lambda may capture by reference because strew calls it before returning. What it hands
    // to addTuft is copied again into the painter, which outlives this call.
    strew(st, rng, spots, count, level(y0), level(y1), true, 18, [&](float x, float y, float sc) {
        addTuft(st, x, y, rng.range(8.0f, 16.0f) * sc, seen(st, cols[rng.next() % cols.size()], y),
                rng.next());
    });
}

// Pebbles (or the like) strewn over a floor in two colours.
void pebblesOver(Stage& st, Rng& rng, const std::array<ObjectSpot, 10>& spots, int count,
                 const Edge& near, const Edge& far, std::initializer_list<Col> colours) {
    // Copied into a vector because an initializer_list can't be indexed. Pebbles are spread evenly
    // in depth and need just 4 units of clearance, where grass asks for 18, since they are too low
    // to cover much of an object.
    const std::vector<Col> cols(colours);
    strew(st, rng, spots, count, near, far, false, 4, [&](float x, float y, float sc) {
        addPebble(st, x, y, rng.range(1.5f, 3.2f) * sc,
                  seen(st, cols[rng.next() % cols.size()], y));
    });
}

// Hands back a reference to the new last element so that the caller can fill in holds, kinds, rest
// and the like. Adding another surface may move the list's storage, so finish with one reference
// before calling this again, as the scenes below do.
Surface& addSurface(Stage& st, Surface s) {
    st.surfaces.push_back(std::move(s));
    return st.surfaces.back();
}

// A shelf board along a wall at design height `y` (what stands on it has its foot there), its
// wall at depth `foot`; with a rail, a thin bar runs along its front over what stands on it.
Surface& addShelf(Stage& st, const char* name, float x0, float x1, float y, float foot, Col wood,
                  bool withRail, float ceiling = 1e9f) {
    // The board is drawn 12 units past the shelf's ends in its box, and its top is at `row`,
    // exactly where the feet of things on it are. The light direction is copied to a local, so the
    // painter holds a value and no reference to the Stage.
    const float row = rowOf(y), lx = st.lightX;
    st.prop(foot, Box{x0 - 12, row - 4, x1 + 12, row + 22},
            [=](Canvas& c) { board(c, x0, x1, row, 6, 8, wood, lx); });
    // The rail is cover and not part of the board, because it has to be painted after the things
    // on the shelf. Its order of foot - 0.9 is just nearer than the shelf's own depth, so it
    // crosses their feet.
    if (withRail) {
        const Col brass = hex(0xb8903a);
        st.cover(foot - 0.9f, Box{x0, row - 4, x1, row + 4},
                 [=](Canvas& c, V2 s) { rail(c, x0 - s.x, x1 - s.x, row + 3 - s.y, 5, brass); });
    }
    // The near and far heights are both `y`: a shelf seen from the front has no depth to spread
    // things over, so they stand in one line. The ends are drawn in by 2 units, and the default
    // ceiling of 1e9 amounts to no limit on height.
    Surface& sf = addSurface(st, {name, x0 + 2, x1 - 2, y, y, foot, ceiling, Rest::Wall});
    return sf;
}

// ---- 1 Meadow -------------------------------------------------------------------------------

void meadow(Stage& st, const std::array<ObjectSpot, 10>& spots) {
    // The same terrain is painted by the backdrop and asked by the surface's `holds` below. Both
    // keep a copy, so a change here moves the painted edge and the limit for placing things
    // together.
    const Terrain horizon = ground(372, {{9, 0.006f, 1}, {5, 0.017f, 2}}, 4, 3);
    const float lx = st.lightX;
    // The painter works from back to front, and later fills cover earlier ones: sky, sun and
    // clouds, hills with their trees, the meadow, then what lies on it. Moving a step up means
    // having it painted over by the next.
    st.backdrop = [=](Canvas& c) {
        sky(c, {{0, hex(0x5fb8f5)}, {0.6f, hex(0xa8dcff)}, {1, hex(0xe3f6ff)}}, 380);
        sun(c, 120, 96, 54, hex(0xffd34d));
        cloud(c, 330, 120, 1.0f);
        cloud(c, 640, 70, 0.8f);
        cloud(c, 830, 150, 0.9f, 0.9f);
        // Hills beyond the meadow, with trees small with distance.
        const Terrain far = ground(336, {{22, 0.006f, 1}, {12, 0.017f, 2}}, 8, 13);
        c.fill(far, vgrad(310, hex(0xb4dba0), 380, hex(0x9ccd84)));
        for (float x : {60.0f, 180.0f, 420.0f, 520.0f, 880.0f, 990.0f}) {
            leafyTree(c, x, topAt(far, x) + 14, 46, hex(0x76b85e), static_cast<uint32_t>(x), lx);
        }
        // The meadow itself: paler far away, richer near.
        c.fill(horizon, [](float x, float y) {
            const float t = std::clamp((y - 372.0f) / 396.0f, 0.0f, 1.0f);
            const Col base = mix(hex(0x9cd27c), hex(0x4f9e3a), std::pow(t, 0.8f));
            const float n = fbm(x * 0.01f, y * 0.03f, 21, 3);
            return mix(base, darken(base, 0.12f), n * 0.6f);
        });
        // A path winding into the distance.
        Poly path;
        // The path is one closed outline: down the list for its left edge, then back in reverse
        // for its right, so the edges don't cross. The half width follows the row, 4 at row 372 on
        // the horizon and 56 at row 768, which makes the path seem to run away into the distance.
        const std::vector<V2> mid = cubicCurve({600, 780}, {520, 640}, {690, 520}, {590, 372});
        for (V2 p : mid) {
            path.pts.push_back(p + V2{-(4 + 52 * (p.y - 372) / 396), 0});
        }
        for (auto it = mid.rbegin(); it != mid.rend(); ++it) {
            path.pts.push_back(*it + V2{4 + 52 * (it->y - 372) / 396, 0});
        }
        c.fill(path, vgrad(372, hex(0xeadab0), 768, hex(0xcfae78)));
        // A picnic blanket under the basket.
        Poly blanket{{{402, 566}, {566, 560}, {596, 626}, {392, 634}}};
        c.shadow(blanket, lx * 4, -2, 3, hex(0x000000, 0.25f));
        c.fill(blanket, [](float x, float y) {
            // Two sets of stripes, one of them slanted, and a square is red where just one of them
            // is set. Taking the floor before the remainder keeps the bands equally wide, and
            // comparing with 0 works for odd negative numbers too, whose remainder is -1.
            const bool a = static_cast<int>(std::floor((x + y * 0.25f) / 18.0f)) % 2 != 0;
            const bool b = static_cast<int>(std::floor(y / 11.0f)) % 2 != 0;
            return a != b ? hex(0xe2463a) : hex(0xfff4ec);
        });
        // Flowers too small to hide anything, thinning towards the hills.
        Rng rng(10);
        for (int i = 0; i < 260; ++i) {
            const float t = rng.uniform();
            // The square root crowds the flowers towards the front: a t of 0.25 already gives 380
            // + 194 = 574, halfway down. The same t sets the radius, from 1 to 3.4, so the lower
            // flowers are also the larger ones.
            const float y = 380 + 388 * std::sqrt(t);
            const float x = rng.range(0, W);
            const float r = 1.0f + 2.4f * t;
            const Col cols[4] = {hex(0xffffff), hex(0xffe14d), hex(0xff8fb1), hex(0xc08cff)};
            c.fill(Circle{x, y, r}, cols[rng.next() % 4]);
        }
    };

    st.surfaces.push_back({"the meadow", 0, W, 107, 394});
    // The surface is a plain rectangle but the horizon rolls, so each place is also tested against
    // the edge at its own x. The base has to be more than 4 rows below it, or things near the back
    // would seem to stand in the sky.
    st.surfaces.back().holds = [horizon](float x, float base) {
        return rowOf(base) > topAt(horizon, x) + 4;
    };

    // Trees framing the meadow, far ones on the hills' edge, a few bushes.
    auto tree = [&](float x, float foot, float h, Col leaves, uint32_t seed) {
        // A tree is added as two props at one foot, a narrow box for the trunk and a wide one for
        // the crown. With h = 380 the trunk's box reaches 53 to either side and the crown's 168,
        // so the open space beside the trunk isn't claimed by either. The boxes overlap between
        // 170 and 228 above the foot.
        const float row = rowOf(foot), r = h * 0.26f, tw = h * 0.07f;
        st.prop(foot, Box{x - tw * 2, row - h * 0.6f, x + tw * 2, row},
                [=](Canvas& c) { leafyTree(c, x, row, h, leaves, seed, lx, true); });
        st.prop(foot,
                Box{x - r * 1.7f, row - h * 0.72f - r * 1.35f, x + r * 1.7f,
                    row - h * 0.72f + r * 1.05f},
                [=](Canvas& c) { leafyTree(c, x, row, h, leaves, seed, lx, false, true); });
    };
    // The height is given as drawn and isn't scaled by depth here, so far trees need small numbers
    // of their own: 380 and 330 for the feet at 182 and 206, but 96 and 84 for those near the
    // hills.
    tree(70, 182, 380, hex(0x4e9e3c), 7);
    tree(972, 206, 330, hex(0x58a843), 8);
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
        // The rail is 40 units above the fence's foot. The surface on it uses `top` for its height
        // but `foot` for its depth, so a bird on the rail is as far away as the fence itself.
        const float foot = 352, fr = rowOf(foot), top = 392, tr = rowOf(top);
        st.prop(foot, Box{x0 - 4, tr - 4, x1 + 4, fr + 2}, [=, x0 = x0, x1 = x1](Canvas& c) {
            const Col wood = hex(0xa07850);
            // Posts stand every 40 units, and the extra 0.5 keeps a last post that falls exactly
            // on x1: 110 to 430 gives nine posts. The second stretch, 720 to 900, ends with a post
            // at 880, and its rails run on past it.
            for (float x = x0; x <= x1 + 0.5f; x += 40) {
                c.fill(RRect{x - 2.5f, tr - 3, x + 2.5f, fr, 1}, darken(wood, 0.2f));
            }
            for (float r : {tr, tr + 18}) {
                c.fill(RRect{x0 - 2, r, x1 + 2, r + 4, 1.5f}, wood);
                c.fill(RRect{x0 - 2, r, x1 + 2, r + 1.2f, 0.5f}, lighten(wood, 0.3f));
            }
        });
        addSurface(st, {"the fence", x0, x1, top, top, foot}).kinds = {0x1F426, 0x1F424, 0x1F41B,
                                                                       0x1F54A, 0x1FABA, 0x1F43F};
    }

    const std::vector<Col> greens{hex(0x2f7a26), hex(0x3f8f32), hex(0x5aaa40)};
    // The colours are captured by value because the hook is called after this function has
    // returned. grassAtFeet sorts out raised surfaces by itself, so birds on the fence get no
    // grass.
    st.dress = [greens](Stage& s, const Surface& surface, const Placement& p, bool forObject,
                        Rng& rng) { grassAtFeet(s, surface, p, forObject, rng, greens); };
    // The strip ends at 390, short of the surface's 394, and starts at the same 107.
    st.strewCover = [spots, greens](Stage& s, Rng& rng) {
        grassOver(s, rng, spots, 107, 390, 230, greens);
    };
}

// ---- 2 Cosy Room ----------------------------------------------------------------------------

constexpr float kRoomWall = 232;  // where the floor meets the wall

// Gives the depth of whatever holds an object. Each number has to equal the `foot` of the matching
// piece in cosyRoom: 125 for the coffee table, 214 for the chest of drawers, 160 for the side
// table and kRoomWall for shelves and sills. If they differ, an object is scaled and sorted for
// another place than the furniture it stands on.
float roomFoot(int object) {
    switch (object) {
        case 3:  // books and light bulb on the coffee table
        case 9:
            return 125;
        case 4:  // alarm clock on the chest of drawers
            return 214;
        case 6:  // glasses on the side table
            return 160;
        case 5:  // candle on the mantelpiece, teapot on the shelf, plant on the sill
        case 7:
        case 10:
            return kRoomWall;
        default:  // key, teddy bear, socks on the floor
            return -1;
    }
}

void cosyRoom(Stage& st, const std::array<ObjectSpot, 10>& spots) {
    const float lx = st.lightX;
    const float wallRow = rowOf(kRoomWall);
    const Col oak = hex(0x9a6234), walnut = hex(0x6e4226), cream = hex(0xf1dcb4);
    // Objects count from 1 and spots from 0, so spots[9] is object 10. The furniture is built up
    // to the objects and not the other way round: its tops are the bases of what stands on them,
    // and moving an object moves its shelf or table as well.
    const float sill = spots[9].base, mantel = spots[4].base, shelfY = spots[6].base;
    const float chestTop = spots[3].base, sideTop = spots[5].base;
    const float tableFront = spots[8].base;
    st.backdrop = [=](Canvas& c) {
        c.paintAll([](float x, float y) {
            const Col base = hex(0xf1d6ad), stripe = hex(0xe8c99a);
            // Stripes 22 wide repeat every 56 units. The small dots appear where the product of
            // two sine waves comes near its peak, above 0.93, and are left out on the stripes.
            const bool s = std::fmod(x, 56.0f) < 22.0f;
            Col col = s ? stripe : base;
            if (!s && std::sin(x * 0.22f) * std::sin(y * 0.22f) > 0.93f) {
                col = darken(col, 0.08f);
            }
            return col;
        });
        lightFromAbove(c, lx, hex(0xfff4d8), 0.35f);
        // The window on the left, its sill the plant's.
        const float sr = rowOf(sill);
        // The lower edge of the window is the row of the sill, so the frame, pane and curtain grow
        // or shrink with the height of the plant. The frame is filled first and the pane laid over
        // it, 12 units in.
        c.shadow(RRect{14, 150, 198, sr, 6}, lx * 6, 6, 8, hex(0x000000, 0.3f));
        c.fill(RRect{14, 150, 198, sr, 6}, hex(0x8a5a34));
        c.fill(RRect{26, 162, 186, sr - 6, 3}, vgrad(162, hex(0x7cc8ff), sr, hex(0xdff4ff)));
        cloud(c, 60, 220, 0.45f);
        // The hill outside is cut to the shape of the pane with `&`; otherwise it would run across
        // the wall. The painting over the chest of drawers is made the same way.
        c.fill(
            Terrain{ground(sr - 60, {{10, 0.03f, 0}}).top, sr - 6} & RRect{26, 162, 186, sr - 6, 3},
            hex(0x7bbf5a));
        c.fill(RRect{102, 162, 108, sr - 6, 0}, hex(0x8a5a34));
        c.fill(RRect{26, 250, 186, 256, 0}, hex(0x8a5a34));
        Poly curtain{{{190, 132}, {250, 132}}};
        for (V2 p : quadCurve({250, 132}, {236, 260}, {224, sr + 24})) {
            curtain.pts.push_back(p);
        }
        curtain.pts.push_back({196, sr + 24});
        c.fill(curtain, [](float x, float) {
            return mix(hex(0xa8323a), hex(0xd45a5a), 0.5f + 0.5f * std::sin(x * 0.3f));
        });
        c.fill(RRect{0, 124, 262, 134, 5}, metal(Box{0, 124, 262, 134}, hex(0xc9a04a)));
        // A painting over the chest of drawers.
        c.shadow(RRect{890, 190, 1010, 282, 5}, lx * 6, 6, 7, hex(0x000000, 0.3f));
        c.fill(RRect{890, 190, 1010, 282, 5}, metal(Box{890, 190, 1010, 282}, hex(0xc9a04a)));
        c.fill(RRect{901, 201, 999, 271, 2}, vgrad(201, hex(0xffcf8a), 271, hex(0xff8a5a)));
        c.fill(Terrain{ground(252, {{8, 0.06f, 1}}).top, 271} & RRect{901, 201, 999, 271, 2},
               hex(0x6a4a8a));
        // A mirror over the mantelpiece, a clock high on the wall, a picture rail.
        c.shadow(RRect{766, 300, 844, 410, 36}, lx * 5, 5, 6, hex(0x000000, 0.3f));
        c.fill(RRect{766, 300, 844, 410, 36}, metal(Box{766, 300, 844, 410}, hex(0xd8b060)));
        c.fill(RRect{774, 308, 836, 402, 30}, vgrad(308, hex(0xdfeef8), 402, hex(0xa8c4d8)));
        c.fill(RRect{790, 320, 800, 380, 5}, hex(0xffffff, 0.35f));
        c.shadow(Circle{660, 150, 34}, lx * 5, 5, 5, hex(0x000000, 0.3f));
        c.fill(Circle{660, 150, 34}, metal(Box{626, 116, 694, 184}, hex(0x8a5a34)));
        c.fill(Circle{660, 150, 28}, hex(0xfff8e8));
        for (int h = 0; h < 12; ++h) {
            // Twelve marks 30 degrees apart. Sine gives x and minus cosine gives y, because rows
            // count downwards: h = 0 is at the top and h = 3 at (683, 150) on the right. The hands
            // show about four o'clock.
            const float a = h * kPi / 6.0f;
            c.fill(Circle{660 + std::sin(a) * 23, 150 - std::cos(a) * 23, 1.6f}, hex(0x4a2a14));
        }
        c.fill(Segment{{660, 150}, {660, 132}, 1.8f}, hex(0x4a2a14));
        c.fill(Segment{{660, 150}, {673, 156}, 1.8f}, hex(0x4a2a14));
        c.fill(RRect{0, 46, W, 54, 0}, vgrad(46, hex(0xc9a070), 54, hex(0x8a6040)));
        // Skirting and the wooden floor, planks running into the room.
        c.fill(RRect{0, wallRow - 12, W, wallRow, 0},
               vgrad(wallRow - 12, hex(0xf4ead8), wallRow, hex(0xd8c8b0)));
        c.fill(RRect{0, wallRow, W, H, 0}, [wallRow](float x, float y) {
            const float depth = (y - wallRow) / (H - wallRow);
            // Dividing by a number that grows from 0.45 at the wall to 1 at the front spreads the
            // planks towards the viewer: 64 units of u are about 29 wide at the back and 64 in
            // front. The seams and grain use u as well, so they follow the planks.
            const float u = (x - 512.0f) / (0.45f + 0.55f * depth);
            // fmod keeps the sign of its first argument, so u is first made positive. The 4096
            // added is 64 times 64, a whole number of planks, and therefore doesn't shift the
            // seams.
            const bool seam = std::fabs(std::fmod(u + 4096.0f, 64.0f)) < 1.6f;
            const float grain = fbm(u * 0.02f, y * 0.05f, 33, 3);
            Col col = mix(hex(0x9a6238), hex(0xc28a52), grain);
            col = mix(col, hex(0x7a4a2a), (1.0f - depth) * 0.25f);
            return seam ? darken(col, 0.3f) : col;
        });
        // A strip of shade fading out over 8 rows, painted after the planks so that the floor
        // seems to pass under the skirting.
        c.fill(RRect{0, wallRow, W, wallRow + 8, 0},
               vgrad(wallRow, hex(0x000000, 0.22f), wallRow + 8, hex(0x000000, 0.0f)));
        // A round rug under the coffee table.
        c.fill(Ellipse{560, 640, 330, 78}, hex(0x7a2a34));
        c.fill(Ellipse{560, 640, 312, 70}, hex(0xb8444a));
        c.fill(Ellipse{560, 640, 250, 52}, hex(0xd8a05a));
        c.fill(Ellipse{560, 640, 226, 46}, hex(0xb8444a));
    };

    // The floor, the sill, the mantelpiece, the shelves and the tops of the furniture.
    addSurface(st, {"the floor", 0, W, 107, kRoomWall - 4}).share = 0.3f;
    addShelf(st, "the window sill", 0, 206, sill, kRoomWall, hex(0xe8dcc8), false);
    addShelf(st, "the mantelpiece", 735, 875, mantel, kRoomWall, hex(0xd8ccb8), false);
    // The ceiling keeps tall things from reaching into the next board: the upper shelf is 96 units
    // higher, and 84 leaves 12 for the board itself.
    addShelf(st, "the shelf", 565, 735, shelfY, kRoomWall, oak, true, shelfY + 84);
    addShelf(st, "the upper shelf", 565, 735, shelfY + 96, kRoomWall, oak, true);
    addShelf(st, "the corner shelf", 886, 1014, 384, kRoomWall, oak, false);
    // An open cabinet of shelves between the window and the fireplace.
    {
        const float x0 = 286, x1 = 514, top = 520;
        // The cabinet's body lies 0.2 behind the wall depth that its shelves use, so the boards
        // and the things on them are painted over it. The fireplace below uses 0.1 for the same
        // reason.
        st.prop(
            kRoomWall + 0.2f, Box{x0 - 10, rowOf(top) - 12, x1 + 10, wallRow + 2}, [=](Canvas& c) {
                c.shadow(RRect{x0, rowOf(top), x1, wallRow, 3}, lx * 8, 4, 8, hex(0x000000, 0.35f));
                woodGrain(c, Box{x0, rowOf(top), x1, wallRow}, walnut, 41);
                c.fill(RRect{x0 + 8, rowOf(top) + 10, x1 - 8, wallRow - 6, 2},
                       vgrad(rowOf(top), hex(0x4a2a18), wallRow, hex(0x5a3620)));
                c.fill(RRect{x0 - 6, rowOf(top) - 6, x1 + 6, rowOf(top) + 4, 2},
                       lighten(walnut, 0.1f));
            });
        // Three shelves at 298, 368 and 438. Each has its ceiling 60 above it, at 358, 428 and
        // 498, which is 10 below the next board and, for the last, below the cabinet's top at 520.
        float y = kRoomWall + 66;
        for (int k = 0; k < 3; ++k, y += 70) {
            addShelf(st, "the cabinet", x0 + 8, x1 - 8, y, kRoomWall, walnut, true, y + 60);
        }
        addSurface(st, {"the cabinet top", x0, x1, top + 4, top + 4, kRoomWall, 1e9f, Rest::Wall});
    }
    // The fireplace under the mantelpiece, a fire in it.
    st.prop(kRoomWall + 0.1f, Box{735, rowOf(mantel), 875, wallRow}, [=](Canvas& c) {
        const float mr = rowOf(mantel);
        c.fill(RRect{748, mr, 862, wallRow, 0}, [](float x, float y) {
            // Rows of bricks are 14 high and bricks 28 long. Odd rows are shifted by 14, half a
            // brick, so that the upright joints don't line up from row to row.
            const bool mortar = std::fmod(y, 14.0f) < 1.5f ||
                                std::fmod(x + (static_cast<int>(y / 14) % 2) * 14.0f, 28.0f) < 1.5f;
            return mortar ? hex(0xd8c8b8) : hex(0xa85a44);
        });
        c.fill(RRect{772, mr + 16, 838, wallRow, 30}, hex(0x2a1a14));
        c.glow(Ellipse{805, wallRow - 12, 26, 14}, 10, hex(0xff9a3a, 0.8f));
        // Five flames 8 apart, alternating between 22 and 30 in height and between two colours, so
        // that neighbours stay distinct where they overlap.
        for (int i = 0; i < 5; ++i) {
            const float x = 786.0f + i * 8.0f;
            c.fill(Poly{{{x - 6, wallRow - 4},
                         {x + 6, wallRow - 4},
                         {x + 1, wallRow - 22 - (i % 2) * 8}}},
                   i % 2 ? hex(0xffd04a) : hex(0xff7a2a));
        }
        c.fill(RRect{776, wallRow - 6, 834, wallRow - 2, 2}, hex(0x3a2418));
    });
    // The chest of drawers, the clock's.
    {
        const float foot = 214, x0 = 868, x1 = 1018;
        const float tr = rowOf(chestTop), fr = rowOf(foot);
        st.prop(foot, Box{x0 - 4, tr - 4, x1 + 4, fr + 4}, [=](Canvas& c) {
            groundShadow(c, x0, x1, fr, 30, lx, 0.3f);
            woodGrain(c, Box{x0, tr + 3, x1, fr}, oak, 42);
            c.fill(RRect{x0 - 4, tr - 3, x1 + 4, tr + 4, 2}, lighten(oak, 0.2f));
            for (int d = 0; d < 2; ++d) {
                // The two drawers share the height that is left after 8 units for the top and
                // edges, with a gap of 3 after each. They stretch with the chest, whose top
                // follows the clock's base.
                const float y0 = tr + 7 + d * (fr - tr - 8) * 0.5f;
                const float y1 = y0 + (fr - tr - 8) * 0.5f - 3;
                c.fill(RRect{x0 + 5, y0, x1 - 5, y1, 2}, hex(0x000000, 0.12f));
                c.fill(Circle{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 2.5f},
                       metal(Box{x0, y0, x1, y1}, hex(0xd8b060)));
            }
        });
        addSurface(st, {"the chest of drawers", x0 + 2, x1 - 2, chestTop, chestTop, foot, 1e9f,
                        Rest::Wall});
    }
    // The side table under the window, the glasses'.
    {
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
            c.fill(Ellipse{cx, tr + 4, 80, 12}, darken(walnut, 0.2f));
            c.fill(Ellipse{cx, tr, 80, 12}, lighten(walnut, 0.15f));
        });
        // Seen slightly from above, the round top has some depth, so things may stand from 4 units
        // in front of its middle line to 8 behind it. It rests like a floor although it is raised,
        // and its positive foot of 160 marks it as raised.
        addSurface(st, {"the side table", cx - 70, cx + 70, sideTop - 4, sideTop + 8, foot, 1e9f,
                        Rest::Floor});
    }
    // The coffee table, the books' and the light bulb's, with the socks in front of it.
    {
        // The light bulb's base sets the front edge of the table, and the back edge is 36 units
        // higher. The top is drawn narrower behind, 136 against 156, to look as if seen from
        // above.
        const float foot = 125, backY = tableFront + 36;
        const float fr = rowOf(tableFront), br = rowOf(backY), lr = rowOf(foot);
        st.prop(foot, Box{388, br - 2, 552, lr + 2}, [=](Canvas& c) {
            groundShadow(c, 392, 548, lr, 34, lx, 0.35f);
            // The back legs come first, so the top and the front legs cover them. They end 24
            // units higher than the front ones, because their feet stand farther back on the
            // floor.
            for (float x : {410.0f, 530.0f}) {
                c.fill(RRect{x - 4, fr, x + 4, rowOf(foot + 24), 2}, darken(oak, 0.35f));
            }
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
        addSurface(st,
                   {"the coffee table", 396, 544, tableFront, backY - 2, foot, 1e9f, Rest::Floor});
    }
    // A floor lamp by the window, casting the room's light.
    st.prop(170, Box{200, 188, 262, rowOf(170) + 2}, [=](Canvas& c) {
        // The glow is painted after the pole and before the shade, so it veils the pole while the
        // shade stays crisp.
        const float fr = rowOf(170);
        groundShadow(c, 212, 250, fr, 40, lx, 0.3f);
        c.fill(Segment{{231, 210}, {231, fr - 4}, 3}, hex(0x4a3a30));
        c.fill(Ellipse{231, fr - 3, 20, 5}, hex(0x4a3a30));
        c.glow(Circle{231, 222, 44}, 22, hex(0xffd27a, 0.35f));
        c.fill(Poly{{{205, 232}, {257, 232}, {246, 190}, {216, 190}}},
               vgrad(190, hex(0xfff0c8), 232, hex(0xf0c070)));
    });
    (void)cream;
}

// ---- 3 Beach --------------------------------------------------------------------------------

float beachFoot(int object) {
    // As in the room, these have to match the feet used in beach: 256 for the rock, 236 for the
    // flat rock in front of it and 336 for the jetty. Both objects 8 and 9 lie on the flat rock.
    switch (object) {
        case 1:  // the shell on the rock behind, glasses and lotion on the flat rock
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
    // t is 0 right of x = 470 and 1 left of x = 300, and the cubic eases between them without a
    // corner. At x = 385 it is one half, which adds 39 to 242 and a ripple of about 6, so the
    // shore is near 287. The painted beach, both surfaces and the strewn cover all ask this one
    // function.
    const float t = std::clamp((470.0f - x) / 170.0f, 0.0f, 1.0f);
    return 242.0f + 6.0f * std::sin(x * 0.02f) + 78.0f * t * t * (3.0f - 2.0f * t);
}

constexpr int kSandy = 1, kWet = 2;

void beach(Stage& st, const std::array<ObjectSpot, 10>& spots) {
    const float lx = st.lightX;
    const Col sea = hex(0x2aa8d8), sandCol = hex(0xf2d49a);
    st.backdrop = [=](Canvas& c) {
        sky(c, {{0, hex(0x3fa9f0)}, {0.75f, hex(0x9fd9ff)}, {1, hex(0xffeed0)}}, 343);
        sun(c, 150, 110, 56, hex(0xffc94d));
        cloud(c, 420, 90, 0.9f);
        cloud(c, 760, 140, 0.7f, 0.9f);
        // The sea, deep at the horizon and clear over the sand near the shore.
        c.fill(RRect{0, 343, W, H, 0}, [](float x, float y) {
            const float t = std::clamp((y - 343.0f) / 200.0f, 0.0f, 1.0f);
            const float n = fbm(x * 0.02f, y * 0.08f, 35, 3);
            return mix(mix(hex(0x1a78c0), hex(0x45d0e0), t), hex(0x7ae0ea), n * 0.25f * t);
        });
        Rng rng(31);
        for (int i = 0; i < 36; ++i) {
            // Glints on the water get longer and thicker with the row, from a factor of about 0.43
            // near the horizon to 1.16 at row 540, so the sea seems to lie flat.
            const float y = rng.range(350, 540), x = rng.range(0, W);
            const float w = rng.range(10, 34) * (0.4f + (y - 343) / 260.0f);
            c.fill(Segment{{x, y}, {x + w, y}, 0.8f + (y - 343) / 300.0f}, hex(0xffffff, 0.22f));
        }
        // Wet sand, foam, then the dry beach.
        std::vector<float> top(static_cast<size_t>(W) + 1);
        // One height for each column of the canvas, plus one at the far end so that the outline
        // reaches the right edge.
        for (size_t x = 0; x < top.size(); ++x) {
            top[x] = rowOf(shoreAt(static_cast<float>(x)));
        }
        Terrain wet{top, H + 4};
        // The whole edge is moved up 4 rows, filled white and moved back before the sand is
        // painted over it. What stays visible is a line of foam 4 rows high that follows the shore
        // exactly.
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
            return mix(base, hex(0xc99a5a), g > 0.82f ? 0.3f : 0.0f);
        });
        // Now 10 rows below the true shore, the edge is drawn as a thin dark outline, the mark
        // left by wet sand. It isn't moved back, as nothing uses it afterwards.
        for (float& y : wet.top) {
            y += 10;
        }
        c.fill(outline(wet, 6), hex(0xb08a58, 0.18f));
        // A beach towel and a few footprints.
        Poly towel{{{300, 640}, {440, 628}, {452, 676}, {300, 690}}};
        c.shadow(towel, lx * 3, -1, 2, hex(0x000000, 0.2f));
        c.fill(towel, [](float x, float) {
            return static_cast<int>(x / 14) % 2 ? hex(0x3a7ae0) : hex(0xfff4ec);
        });
        for (int i = 0; i < 12; ++i) {
            const float x = 620 + i * 24.0f, y = 700 - i * 12.0f + (i % 2) * 8;
            c.fill(Ellipse{x, y, 5, 2.5f}, hex(0xc99a5a, 0.35f));
        }
    };
    (void)sandCol;

    Surface& sand = addSurface(st, {"the sand", 0, W, 107, 330});
    // Sand and sea overlap as rectangles, and `holds` draws the line between them. Sand ends 3
    // units below the shore and the sea begins 3 above it, so along a strip 6 units wide neither
    // takes anything and no thing stands half in the water.
    sand.holds = [](float x, float base) { return base < shoreAt(x) - 3; };
    sand.dressing = kSandy;
    sand.kinds = {0x1F965, 0x1F349, 0x1F379, 0x1FA74, 0x1F452, 0x1FAA3, 0x1F9A9, 0x1F422, 0x1F34D,
                  0x1F964, 0x1FA73, 0x1F990, 0x1F34B, 0x1F96D, 0x1FAA8, 0x1F453, 0x1F9C3, 0x26BD,
                  0x1F3C0, 0x1F94E, 0x1F367, 0x1F368, 0x1F36D, 0x1FA71, 0x1F9AA, 0x1F3D6};
    Surface& water = addSurface(st, {"the sea", 0, W, 232, 416});
    // The opposite test to the sand's. By now the reference to the sand is finished with, because
    // adding this surface may have moved it.
    water.holds = [](float x, float base) { return base > shoreAt(x) + 3; };
    water.rest = Rest::Water;
    water.dressing = kWet;
    water.kinds = {0x1F6DF, 0x1F42C, 0x1F433, 0x1FABC, 0x1F419,
                   0x1F421, 0x1F986, 0x1F41F, 0x1F6F6, 0x1F3C4};
    water.share = 0.7f;

    // The jetty on the left, the anchor's.
    {
        // The front edge is 2 units below the anchor's base, which puts the anchor on the planks
        // and not on their very edge. The deck is drawn 12 units deep, but things may use just 10,
        // which keeps them off its back edge.
        const float front = spots[9].base - 2, foot = 336;
        const float fr = rowOf(front), br = rowOf(front + 12), pr = rowOf(foot);
        st.prop(foot, Box{0, br - 2, 178, pr + 6}, [=](Canvas& c) {
            for (float x = 10; x < 172; x += 36) {
                c.fill(RRect{x - 4, fr, x + 4, pr + 4, 2}, hex(0x6a4a2a));
                c.fill(Ellipse{x, pr + 3, 8, 2.5f}, hex(0xffffff, 0.6f));
            }
            c.fill(RRect{0, br, 176, fr, 1}, [](float x, float y) {
                const bool seam = std::fmod(x, 22.0f) < 1.4f;
                const float g = fbm(x * 0.03f, y * 0.3f, 36, 2);
                const Col wood = mix(hex(0xa87a4a), hex(0xc89a62), g);
                return seam ? darken(wood, 0.35f) : wood;
            });
            c.fill(RRect{0, fr, 176, fr + 5, 1}, hex(0x7a5230));
        });
        Surface& deck = addSurface(st, {"the jetty", 4, 172, front, front + 10, foot});
        deck.kinds = {0x1FA9D, 0x1F3A3, 0x1FAA3, 0x1F6DF, 0x1F9ED, 0x1F41F, 0x1FAA2, 0x1F9F0};
    }
    // Two rocks at the water's edge on the right: the shell's behind, the glasses' in front.
    auto flatRock = [&](const char* name, float x0, float x1, float top, float foot, Col col,
                        uint32_t seed) {
        // `top` is the height of the rock's front edge, and its back edge is 8 higher. Both rows
        // go to the rock painter as flats, and the surface spans top - 2 to top + 7, so it lies on
        // the part that is drawn level.
        const float tr = rowOf(top + 8), fr = rowOf(top), lr = rowOf(foot);
        const Poly outline{{{x0, lr},
                            {x0 + 6, fr + 6},
                            {x0 + 18, tr},
                            {x1 - 16, tr - 2},
                            {x1 - 4, fr + 2},
                            {x1, lr}}};
        st.prop(foot, Box{x0, tr - 4, x1, lr + 4}, [=](Canvas& c) {
            groundShadow(c, x0, x1, lr, 20, lx, 0.3f);
            rock(c, outline, col, lx, seed, {tr, fr}, hex(0x6a8a5a, 0.5f));
            c.fill(Ellipse{(x0 + x1) * 0.5f, lr, (x1 - x0) * 0.55f, 4}, hex(0xffffff, 0.55f));
        });
        Surface& sf = addSurface(st, {name, x0 + 14, x1 - 6, top - 2, top + 7, foot});
        sf.kinds = {0x1F9AD, 0x1FAB8, 0x1F9AA, 0x1F990, 0x1F99E, 0x1F422, 0x1F9A9, 0x1FABC};
        return &sf;
    };
    // Each rock is built up to the base of an object standing on it, and its foot repeats
    // beachFoot. The two overlap between x = 922 and 944, where the flat rock, with its smaller
    // foot, is the nearer one.
    flatRock("the rock", 836, 944, spots[0].base, 256, hex(0x8a8f9a), 37);
    flatRock("the flat rock", 922, 1024, spots[7].base, 236, hex(0x9aa0aa), 38);
    // A palm leaning in from the left, a sand castle, a bucket's worth of shells.
    {
        // The palm is split like the meadow's trees: a box around the trunk and another around the
        // crown, both at foot 150. The trunk is a chain of short thick segments whose radius falls
        // from 16 towards 9 and whose colours alternate to form rings.
        const float foot = 150, fr = rowOf(foot);
        const std::vector<V2> trunk = quadCurve({44, fr}, {-24, 420}, {58, 200}, 18);
        st.prop(foot, Box{-40, 190, 80, fr + 4}, [=](Canvas& c) {
            groundShadow(c, 20, 70, fr, 80, lx, 0.3f);
            for (size_t i = 0; i + 1 < trunk.size(); ++i) {
                const float r = 16.0f - 7.0f * static_cast<float>(i) / trunk.size();
                c.fill(Segment{trunk[i], trunk[i + 1], r}, i % 2 ? hex(0x9a6a3a) : hex(0x8a5a30));
            }
        });
        st.prop(foot, Box{-120, 110, 270, 320}, [=](Canvas& c) {
            const V2 top{58, 200};
            for (V2 tip : {V2{-90, 250}, V2{-30, 150}, V2{90, 120}, V2{200, 160}, V2{250, 240},
                           V2{150, 300}, V2{-60, 310}}) {
                // Each leaf is one closed shape. The way out to the tip bulges upwards by 36 and
                // is lifted by 8; the way back sags by 8, so the leaf is broad in the middle and
                // arched.
                Poly f;
                for (V2 q : quadCurve(top, (top + tip) * 0.5f + V2{0, -36}, tip)) {
                    f.pts.push_back(q + V2{0, -8});
                }
                for (V2 q : quadCurve(tip, (top + tip) * 0.5f + V2{0, 8}, top)) {
                    f.pts.push_back(q);
                }
                c.fill(f, Linear{top, tip, {{0, hex(0x2f8a3a)}, {1, hex(0x6acb4a)}}});
            }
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

    st.dress = [sea](Stage& s, const Surface& surface, const Placement& p, bool forObject,
                     Rng& rng) {
        // Waves are for things in the sea and mounds for a little under half of those on the sand.
        // The jetty and the rocks carry neither tag and get nothing. An object is sunk by 16% of
        // its height, so 50 loses 8, while clutter may lose 24%.
        if (surface.dressing == kWet) {
            addWave(s, p, p.inkH * (forObject ? 0.16f : 0.24f), seen(s, sea, p.base));
        } else if (surface.dressing == kSandy && rng.uniform() < 0.45f) {
            moundAtFeet(s, p, forObject, 7, rng, hex(0xf0d29a), false);
        }
    };
    st.strewCover = [spots, sea](Stage& s, Rng& rng) {
        // The near edge is a function here, so small waves start 4 units beyond the curved shore
        // wherever it runs. The grass that follows uses the shore as its far edge instead and
        // stops 20 units before it.
        strew(
            s, rng, spots, 40, [](float x) { return shoreAt(x) + 4; }, level(410), false, 50,
            [&](float x, float y, float sc) {
                const float w = rng.range(30, 70) * sc, h = 5 * sc;
                const Col col = seen(s, sea, y);
                coverAt(s, x, y, w, h, h + 4, [=](Canvas& c, V2 f) {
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
        // The pebbles may come closer to the water than the grass, up to 6 units.
        pebblesOver(s, rng, spots, 60, level(107), [](float x) { return shoreAt(x) - 6; },
                    {hex(0xfff2e0), hex(0xd8b8a0)});
    };
}

// ---- 4 Forest -------------------------------------------------------------------------------

float forestFoot(int object) {
    // The owl's stump and the old tree with the frog's branch share the depth 150, while the
    // chipmunk's tree stands at 300. The trunks, branches and surfaces in forest have to keep
    // these same numbers.
    switch (object) {
        case 2:  // the owl on a stump, the frog on the low branch of the old tree
        case 7:
            return 150;
        case 6:  // the chipmunk on a branch high up
            return 300;
        default:
            return -1;
    }
}

constexpr int kForestFloor = 1;

// A trunk rising from its foot out of the top of the scene, with its bark and a shadow.
void trunkProp(Stage& st, float x, float w, float foot, Col bark, uint32_t seed) {
    // The foot of the trunk spreads to 0.9 of its width on either side, which is just what the box
    // allows: 0.5 for the trunk and 0.4 for the roots. The top runs up to row 0, so the trunk
    // leaves the picture.
    const float lx = st.lightX, row = rowOf(foot);
    st.prop(
        foot, Box{x - w * 0.5f - w * 0.4f, 0, x + w * 0.5f + w * 0.4f, row + 2}, [=](Canvas& c) {
            groundShadow(c, x - w * 0.5f, x + w * 0.5f, row, w * 1.4f, lx, 0.35f);
            const Poly body{{{x - w * 0.5f, 0},
                             {x + w * 0.5f, 0},
                             {x + w * 0.55f, row - w * 0.3f},
                             {x + w * 0.9f, row},
                             {x - w * 0.9f, row},
                             {x - w * 0.55f, row - w * 0.3f}}};
            c.fill(body, [=](float px, float py) {
                // t runs across the trunk from left to right. A positive lightX brightens the left
                // side and a negative one the right, which agrees with the shadows, since those
                // are moved by lightX times a distance.
                const float t = std::clamp((px - (x - w * 0.6f)) / (w * 1.2f), 0.0f, 1.0f);
                const float b = fbm(px * 0.08f, py * 0.012f, seed, 3);
                const Col side = lx > 0 ? mix(lighten(bark, 0.2f), darken(bark, 0.4f), t)
                                        : mix(darken(bark, 0.4f), lighten(bark, 0.2f), t);
                return mix(side, darken(side, 0.3f), b);
            });
            c.fill(Ellipse{x + w * 0.2f, row - w * 1.6f, w * 0.12f, w * 0.2f}, darken(bark, 0.5f));
        });
}

// A branch from (x0, row) to (x1, row), its top at the design height `top`, carried by a tree
// whose foot is at `foot`.
void branchProp(Stage& st, float x0, float x1, float top, float foot, Col bark) {
    const float row = rowOf(top), lx = st.lightX;
    // Thick where it leaves the trunk at x0, thinner towards x1; its top stays level where
    // things sit, its underside sags a little.
    const float r0 = 9.0f, r1 = 5.0f;
    // A branch may grow either way, so x1 can be smaller than x0. `dir` then turns the tip, the
    // twig and its leaves to the left, and min and max keep the box the right way round.
    const float dir = x1 > x0 ? 1.0f : -1.0f;
    // A hundredth nearer than its trunk, so the branch is painted over the bark and not behind it.
    st.prop(foot - 0.01f,
            Box{std::min(x0, x1) - 30, row - 30, std::max(x0, x1) + 30, row + 2 * r0 + 6},
            [=](Canvas& c) {
                Poly body;
                const int n = 16;
                for (int i = 0; i <= n; ++i) {
                    const float t = static_cast<float>(i) / n;
                    body.pts.push_back({x0 + (x1 - x0) * t, row + 0.5f});
                }
                body.pts.push_back({x1 + dir * 10, row + r1 + 1});
                // The underside is walked back from the tip. The thickness falls from 18 at the
                // trunk to 10 at the end, and the sine adds a sag of up to 3: halfway along it is
                // 14 + 3 = 17. The upper side stays straight because feet rest on it.
                for (int i = n; i >= 0; --i) {
                    const float t = static_cast<float>(i) / n;
                    const float r = r0 + (r1 - r0) * t;
                    body.pts.push_back({x0 + (x1 - x0) * t, row + 2 * r + std::sin(t * kPi) * 3});
                }
                c.shadow(body, lx * 6, 9, 5, hex(0x000000, 0.25f));
                c.fill(body, [=](float x, float y) {
                    const float g = fbm(x * 0.05f, y * 0.2f, 57, 3);
                    const float t = std::clamp((y - row) / (2 * r0), 0.0f, 1.0f);
                    return mix(mix(lighten(bark, 0.28f), darken(bark, 0.35f), t),
                               darken(bark, 0.2f), g * 0.5f);
                });
                c.fill(Segment{{x0, row + 1.5f}, {x1, row + 1.5f}, 1.4f}, lighten(bark, 0.4f));
                // A twig with a few leaves near the tip.
                const V2 from{x0 + (x1 - x0) * 0.7f, row + 2};
                const V2 tip{from.x + dir * 20, row - 22};
                c.fill(Stroke{quadCurve(from, {from.x + dir * 4, row - 12}, tip, 6), 1.8f}, bark);
                for (int k = 0; k < 3; ++k) {
                    // The leaves are at 50%, 75% and 100% of the twig, each turned half a radian
                    // more than the last.
                    const V2 at = from + (tip - from) * (0.5f + 0.25f * k);
                    const float a = -0.6f * dir + 0.5f * k;
                    c.fill(turned(Ellipse{at.x + dir * 5, at.y, 6, 2.6f}, at.x, at.y, a),
                           k == 1 ? hex(0x5a9a3a) : hex(0x4a8a32));
                }
            });
}
void forest(Stage& st, const std::array<ObjectSpot, 10>& spots) {
    const float lx = st.lightX;
    // Shared by the painted floor and the floor's `holds`, as in the meadow, so that things stay
    // below the same wavy edge that is seen.
    const Terrain floorEdge = ground(440, {{8, 0.008f, 1.2f}, {4, 0.021f, 0.3f}}, 5, 43);
    const Col bark = hex(0x5a4030);
    st.backdrop = [=](Canvas& c) {
        sky(c, {{0, hex(0x2d5a3c)}, {0.6f, hex(0x7aa062)}, {1, hex(0xb8cc88)}}, 450);
        Rng rng(41);
        // Far trunks in the mist, nearer ones darker.
        for (int layer = 0; layer < 2; ++layer) {
            // Two rounds of trunks: the first is pale, the second 1.6 times as wide and darker, so
            // it covers the first and looks nearer. The floor is painted later and hides their
            // lower ends.
            for (int i = 0; i < 14; ++i) {
                const float x = rng.range(0, W), w = rng.range(12, 26) * (1 + layer * 0.6f);
                const Col col = layer == 0 ? hex(0x7a9870, 0.7f) : hex(0x4a5a3a, 0.8f);
                c.fill(RRect{x, 0, x + w, 440, 3}, col);
            }
        }
        for (int i = 0; i < 6; ++i) {
            const float x = -60.0f + i * 190.0f;
            c.fill(Poly{{{x, 0}, {x + 70, 0}, {x + 230, 470}, {x + 90, 470}}},
                   hex(0xfff6c8, 0.09f));
        }
        // The circles are joined into one shape and filled once. Filled one by one, each would lay
        // its own edge over its neighbour, and the canopy would show as separate balls.
        auto canopy = Circle{60, 10, 120} | Circle{250, -20, 130} | Circle{450, 20, 110} |
                      Circle{640, -30, 140} | Circle{840, 10, 120} | Circle{1010, -10, 120};
        c.fill(canopy, vgrad(-100, hex(0x2f6a32), 130, hex(0x1f4a24)));
        c.fill(floorEdge, [](float x, float y) {
            const float t = std::clamp((y - 440.0f) / 328.0f, 0.0f, 1.0f);
            const Col base = mix(hex(0x8aa860), hex(0x3a6424), std::pow(t, 0.7f));
            const float n = fbm(x * 0.015f, y * 0.04f, 44, 4);
            // Noise below 0.45 adds nothing, so the brown shows up in patches instead of tinting
            // the whole floor, and it is held to 40% at most.
            return mix(base, hex(0x6a5a2a), std::clamp(n - 0.45f, 0.0f, 0.4f));
        });
        // A path of trodden earth through the middle.
        Poly path;
        // Built like the meadow's path, with a half width of 6 at row 444 and 66 at row 768.
        const std::vector<V2> mid = cubicCurve({560, 780}, {640, 640}, {470, 540}, {540, 444});
        for (V2 p : mid) {
            path.pts.push_back(p + V2{-(6 + 60 * (p.y - 444) / 324), 0});
        }
        for (auto it = mid.rbegin(); it != mid.rend(); ++it) {
            path.pts.push_back(*it + V2{6 + 60 * (it->y - 444) / 324, 0});
        }
        c.fill(path, vgrad(444, hex(0xa89870, 0.8f), 768, hex(0x8a6a44, 0.9f)));
    };

    Surface& floor = addSurface(st, {"the forest floor", 0, W, 107, 324});
    floor.holds = [floorEdge](float x, float base) {
        return rowOf(base) > topAt(floorEdge, x) + 4;
    };
    floor.dressing = kForestFloor;

    const std::vector<uint32_t> perch{0x1F426, 0x1FABA, 0x1F41B, 0x1F987, 0x1F41D,
                                      0x1F98B, 0x1F40C, 0x1F342, 0x1F99C, 0x1F577};
    // The old tree on the left with the frog's branch, another with a branch of its own.
    trunkProp(st, 40, 92, 150, bark, 45);
    // The branch takes its height from the frog's base, and its foot is that of the trunk. The
    // surface is a little shorter than the branch, 86 to 210 against 82 to 214, so nothing sits
    // over the trunk or on the thin tip.
    branchProp(st, 82, 214, spots[6].base, 150, bark);
    addSurface(st, {"the low branch", 86, 210, spots[6].base, spots[6].base, 150}).kinds = perch;
    branchProp(st, 82, 190, 560, 150, bark);
    addSurface(st, {"the branch", 90, 186, 560, 560, 150}).kinds = perch;
    // The tree in the middle, the chipmunk's branch.
    trunkProp(st, 532, 52, 300, darken(bark, 0.1f), 46);
    // This one grows to the left, so its ends are given as 510 then 318, while its surface still
    // wants the smaller x first, 326 to 506. The second branch is fixed 50 units above the
    // chipmunk's.
    branchProp(st, 510, 318, spots[5].base, 300, bark);
    addSurface(st, {"the high branch", 326, 506, spots[5].base, spots[5].base, 300}).kinds = perch;
    branchProp(st, 554, 700, spots[5].base + 50, 300, bark);
    addSurface(st, {"the high branch", 556, 692, spots[5].base + 50, spots[5].base + 50, 300})
        .kinds = perch;
    trunkProp(st, 820, 44, 286, darken(bark, 0.15f), 47);
    branchProp(st, 838, 952, 470, 286, bark);
    addSurface(st, {"the right branch", 840, 948, 470, 470, 286}).kinds = perch;
    // The owl's stump, with the hedgehog in front.
    {
        const float foot = 150, top = spots[1].base;
        const float fr = rowOf(foot), tr = rowOf(top);
        st.prop(foot, Box{944, tr - 8, 1024, fr + 4}, [=](Canvas& c) {
            groundShadow(c, 948, 1020, fr, 30, lx, 0.35f);
            c.fill(RRect{950, tr, 1018, fr, 4}, [](float x, float y) {
                return mix(hex(0x6a4a30), hex(0x4a3220), fbm(x * 0.1f, y * 0.02f, 48, 3));
            });
            c.fill(Ellipse{984, tr, 34, 7}, hex(0xc8a070));
            // A ring with radius 20 or 10 is taller than the flattened top, whose half height is
            // 7, so both are cut to that ellipse. What remains looks like growth rings seen at a
            // slant.
            c.fill(Ring{984, tr, 20, 0.8f} & Ellipse{984, tr, 34, 7}, hex(0x8a6a40, 0.7f));
            c.fill(Ring{984, tr, 10, 0.8f} & Ellipse{984, tr, 34, 7}, hex(0x8a6a40, 0.7f));
        });
        addSurface(st, {"the stump", 954, 1014, top - 2, top + 4, foot});
    }
    // A fallen log with moss on it.
    {
        // The log is a lying cylinder with radius 18, so its upper side is 2 * 18 above its foot,
        // at 224. The surface uses that sum, and a thicker log would lift what stands on it.
        const float foot = 188, r = 18;
        const float fr = rowOf(foot);
        st.prop(foot, Box{684, fr - 2 * r - 4, 886, fr + 4}, [=](Canvas& c) {
            groundShadow(c, 690, 880, fr, 26, lx, 0.35f);
            c.fill(RRect{690, fr - 2 * r, 872, fr, r},
                   Linear{{0, fr - 2 * r}, {0, fr}, {{0, hex(0x8a6a48)}, {1, hex(0x4a3424)}}});
            c.fill(Ellipse{872, fr - r, r * 0.55f, r}, hex(0xc8a070));
            c.fill(Ring{872, fr - r, r * 0.5f, 0.8f}, hex(0x8a6a40));
            c.fill(Ellipse{760, fr - 2 * r + 3, 50, 5}, hex(0x6a9a3a, 0.8f));
        });
        addSurface(st, {"the log", 700, 864, foot + 2 * r, foot + 2 * r, foot});
    }
    for (auto [x, foot, w, h] :
         {std::tuple{160.0f, 118.0f, 120.0f, 54.0f}, std::tuple{880.0f, 300.0f, 90.0f, 40.0f},
          std::tuple{300.0f, 305.0f, 80.0f, 36.0f}}) {
        const float row = rowOf(foot);
        st.prop(foot, Box{x - w * 0.55f, row - h, x + w * 0.55f, row},
                [=, x = x, w = w, h = h](Canvas& c) {
                    bush(c, x, row, w, h, hex(0x3f7a2e), static_cast<uint32_t>(x), lx);
                });
    }

    const std::vector<Col> ferns{hex(0x3f7a2a), hex(0x4f8a32), hex(0x2f6a24)};
    const std::vector<Col> leaves{hex(0xc8742a), hex(0xa8502a), hex(0xd8a03a), hex(0x8a6a2a)};
    st.dress = [ferns, leaves](Stage& s, const Surface& surface, const Placement& p, bool forObject,
                               Rng& rng) {
        // Branches, stump and log have no tag and stay bare. Ferns here are only the colours of
        // the grass; the fern plants themselves come from the strewn cover below.
        if (surface.dressing == kForestFloor) {
            grassAtFeet(s, surface, p, forObject, rng, ferns);
            leavesAtFeet(s, p, 2, rng, leaves);
        }
    };
    st.strewCover = [spots, ferns, leaves](Stage& s, Rng& rng) {
        strew(s, rng, spots, 40, level(107), level(317), true, 34, [&](float x, float y, float sc) {
            const float h = rng.range(16, 30) * sc;
            const Col col = seen(s, ferns[rng.next() % ferns.size()], y);
            // The seed is drawn now and copied into the painter. The painter runs later, when this
            // random generator is out of reach, so it must carry all it needs with it.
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

// ---- 5 Night Garden -------------------------------------------------------------------------

constexpr float kGardenBack = 255;  // where the lawn meets the wall and the hedge

// The pillar at 250 stands 5 units in front of the wall and hedge at kGardenBack, and the bench
// far in front of both. The props in nightGarden repeat these depths.
float gardenFoot(int object) {
    switch (object) {
        case 2:  // the bat on the bench
            return 150;
        case 4:  // star and web on the hedge, cat on the wall
        case 6:
        case 8:
            return kGardenBack;
        case 10:  // the oil lamp on the gate pillar
            return 250;
        default:
            return -1;
    }
}

void nightGarden(Stage& st, const std::array<ObjectSpot, 10>& spots) {
    const float lx = st.lightX;
    const float backRow = rowOf(kGardenBack);
    // Heights taken from what rests on them: the web and the star for the two steps of the hedge,
    // then the cat for the wall, the oil lamp for the pillar and the bat for the bench.
    const float hedgeA = spots[5].base, hedgeB = spots[3].base, wallTop = spots[7].base;
    const float pillarTop = spots[9].base, seat = spots[1].base;
    const Col stone = hex(0x8a8aa0), leafCol = hex(0x24583c);
    st.backdrop = [=](Canvas& c) {
        sky(c, {{0, hex(0x0a1238)}, {0.7f, hex(0x28306a)}, {1, hex(0x4a4a8a)}}, 480);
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
            c.fill(RRect{x + 16, 330, x + 18, 372, 0}, hex(0x22224a));
        }
        for (auto [x, r] : {std::pair{120.0f, 90.0f}, {380.0f, 70.0f}, {960.0f, 100.0f}}) {
            c.fill(Circle{x, 330 - r * 0.4f, r} | RRect{x - 8, 330, x + 8, backRow, 0},
                   hex(0x101a30));
        }
        const Terrain lawn = ground(backRow, {{4, 0.01f, 0.5f}}, 3, 53);
        c.fill(lawn, [backRow](float x, float y) {
            const float t = std::clamp((y - backRow) / (H - backRow), 0.0f, 1.0f);
            const Col base = mix(hex(0x2a5a44), hex(0x173828), t);
            return mix(base, darken(base, 0.2f), fbm(x * 0.02f, y * 0.05f, 54, 3) * 0.7f);
        });
        // Pools of lamplight on the lawn.
        for (float x : {200.0f, 860.0f}) {
            // The pools lie at x = 200 and 860, the places of the two lamp posts further down, and
            // have to move with them. The colour fades to nothing at 120, the half width of the
            // ellipse, so the sides have no hard edge.
            c.fill(
                Ellipse{x, backRow + 40, 120, 34},
                Radial{
                    {x, backRow + 40}, 120, {{0, hex(0xffd890, 0.28f)}, {1, hex(0xffd890, 0.0f)}}});
        }
        // A stepping-stone path.
        for (int i = 0; i < 7; ++i) {
            // t goes from 0 for the farthest stone to 1 for the nearest. The half width grows with
            // it from 14 to 32 and the spacing is even, while the sine bends the row of stones to
            // one side.
            const float t = i / 6.0f;
            const float x = 470 + 60 * std::sin(t * 2.5f),
                        y = backRow + 20 + t * (H - backRow - 20);
            c.fill(Ellipse{x, y, 14 + 18 * t, 5 + 7 * t}, hex(0x6a6a80));
            c.fill(Ellipse{x - 2, y - 1, 12 + 16 * t, 4 + 6 * t}, hex(0x8a8aa0));
        }
    };

    addSurface(st, {"the lawn", 0, W, 107, kGardenBack - 4}).dressing = 1;
    const std::vector<uint32_t> wallKinds{0x1F989, 0x1F426, 0x1F98B, 0x1F56F, 0x1FAB4, 0x1F33A,
                                          0x1F338, 0x1F40C, 0x1F577, 0x1F31F, 0x1F342, 0x1F9FA};
    // The hedge at the back, clipped flat in two steps: the web's and the star's.
    {
        const float x0 = 540, xm = 690, x1 = 812;
        const float ra = rowOf(hedgeA), rb = rowOf(hedgeB);
        st.prop(kGardenBack, Box{x0 - 4, ra - 8, x1 + 4, backRow + 2}, [=](Canvas& c) {
            // The two blocks overlap by 12 units around xm, so no gap can open between the steps,
            // and joining them gives the leaves one unbroken pattern. The surfaces on top stop at
            // xm and start again 2 units later.
            auto body = RRect{x0, ra - 5, xm + 6, backRow + 2, 8} |
                        RRect{xm - 6, rb - 5, x1, backRow + 2, 8};
            c.fill(body, [=](float x, float y) {
                const float n = fbm(x * 0.06f, y * 0.06f, 55, 4);
                const Col base =
                    lx < 0
                        ? mix(darken(leafCol, 0.3f), lighten(leafCol, 0.1f), (x - x0) / (x1 - x0))
                        : mix(lighten(leafCol, 0.1f), darken(leafCol, 0.3f), (x - x0) / (x1 - x0));
                return mix(base, darken(base, 0.35f), n);
            });
            c.fill(RRect{x0 + 2, ra - 5, xm + 4, ra + 3, 4}, lighten(leafCol, 0.15f));
            c.fill(RRect{xm - 4, rb - 5, x1 - 2, rb + 3, 4}, lighten(leafCol, 0.15f));
        });
        addSurface(st, {"the hedge", x0 + 8, xm, hedgeA - 2, hedgeA + 3, kGardenBack}).kinds =
            wallKinds;
        addSurface(st, {"the hedge", xm + 2, x1 - 8, hedgeB - 2, hedgeB + 3, kGardenBack}).kinds =
            wallKinds;
    }
    // The garden wall, the cat's, and the gate pillar, the oil lamp's.
    auto stoneWall = [&](float x0, float x1, float top, float foot, uint32_t seed) {
        const float tr = rowOf(top), fr = rowOf(foot);
        st.prop(foot, Box{x0 - 4, tr - 8, x1 + 4, fr + 2}, [=](Canvas& c) {
            groundShadow(c, x0, x1, fr, 24, lx, 0.4f);
            c.fill(RRect{x0, tr + 3, x1, fr, 2}, [=](float x, float y) {
                // Courses are 13 high and stones 26 long, and each course is moved on by 11, so
                // upright joints don't meet. The fill starts below tr and at x0, so both arguments
                // of fmod stay positive and the pattern doesn't break.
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
    addSurface(st, {"the wall", 146, 440, wallTop - 2, wallTop + 3, kGardenBack}).kinds = wallKinds;
    // The pillar is a short piece of the same masonry with its own seed. Its foot is 250, as
    // gardenFoot says for the oil lamp, so it comes in front of the wall beside it.
    stoneWall(4, 140, pillarTop, 250, 57);
    addSurface(st, {"the pillar", 6, 138, pillarTop - 2, pillarTop + 3, 250}).kinds = wallKinds;
    // The bench on the lawn, the bat's.
    {
        const float foot = 150, fr = rowOf(foot), sr = rowOf(seat);
        const Col wood = hex(0x6a4a3a);
        st.prop(foot, Box{500, sr - 50, 656, fr + 4}, [=](Canvas& c) {
            groundShadow(c, 506, 650, fr, 30, lx, 0.4f);
            for (float x : {514.0f, 640.0f}) {
                c.fill(RRect{x - 3, sr, x + 3, fr, 1}, hex(0x2a2a3a));
            }
            // Three slats, each 8 high and 13 apart, form the back of the bench. The seat is
            // painted after them and covers the tops of the legs.
            for (int k = 0; k < 3; ++k) {
                c.fill(RRect{506, sr - 48 + k * 13.0f, 650, sr - 40 + k * 13.0f, 2}, wood);
            }
            c.fill(RRect{504, sr - 10, 652, sr + 2, 2}, lighten(wood, 0.15f));
            c.fill(RRect{504, sr + 2, 652, sr + 6, 1}, darken(wood, 0.3f));
        });
        addSurface(st, {"the bench", 510, 646, seat - 2, seat + 8, foot});
    }
    // Lamp posts throwing the light of the garden.
    for (auto [x, foot] : {std::pair{200.0f, 232.0f}, {860.0f, 242.0f}}) {
        const float fr = rowOf(foot);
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
    st.dress = [greens](Stage& s, const Surface& surface, const Placement& p, bool forObject,
                        Rng& rng) {
        // The tag 1 belongs to the lawn alone, so the hedge, wall, pillar and bench are left
        // without grass.
        if (surface.dressing == 1) {
            grassAtFeet(s, surface, p, forObject, rng, greens);
        }
    };
    st.strewCover = [spots, greens, petals](Stage& s, Rng& rng) {
        grassOver(s, rng, spots, 107, 250, 170, greens);
        strew(s, rng, spots, 40, level(107), level(240), false, 22,
              [&](float x, float y, float sc) {
                  // Size, colours and seed are settled before the painter is made, and it keeps
                  // copies of them. Drawing random numbers inside the painter would need a
                  // generator that has gone by then.
                  const float h = rng.range(12, 20) * sc;
                  const Col leaf = seen(s, greens[rng.next() % greens.size()], y);
                  const Col petal = seen(s, petals[rng.next() % petals.size()], y);
                  const uint32_t seed = rng.next();
                  coverAt(s, x, y, h, h + 4, 2,
                          [=](Canvas& c, V2 f) { flowerTuft(c, f, h, leaf, petal, seed); });
              });
    };
}

// ---- 6 Kitchen ------------------------------------------------------------------------------

constexpr float kKitchenWall = 300;   // the depth of the wall behind the counter
// From front to back the heights rise: stool 120, plinth 150, counter edge 200, counter back 286,
// wall 300. Between 150 and 200 lie the cupboard fronts, an upright face where nothing can stand,
// so the floor and the counter are two separate surfaces with a gap between them.
constexpr float kCounterFront = 200;  // the counter top's near edge
constexpr float kCounterBack = 286;   // and where it meets the wall
constexpr float kPlinth = 150;        // where the cupboards meet the floor
constexpr float kStool = 120;         // the foot of the stool in front of them

// The stool uses the constant that also places its prop, so the pan and the stool can't drift
// apart in depth. Objects on the counter return -1, because the counter counts as a floor on which
// height alone gives the depth.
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

void kitchen(Stage& st, const std::array<ObjectSpot, 10>& spots) {
    const float lx = st.lightX;
    const float frontRow = rowOf(kCounterFront), backRow = rowOf(kCounterBack);
    const Col oak = hex(0xb07a48), pine = hex(0xc89a62);
    st.backdrop = [=](Canvas& c) {
        c.paintAll([](float x, float y) {
            // Tiles of 48 with 1.6 of grout along their left and upper edges. Neither x nor y
            // falls below 0 on the canvas, so a plain cast to int is enough to number the tiles
            // here.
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
            // Three doors share the width that is left after 8 units at each end. The handle is on
            // the right for the first and third door and on the left for the middle one.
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
    // This is a prop and not part of the backdrop so that it covers the lower ends of whatever
    // stands on the counter. At depth 150 it is nearer than the counter's 202 to 284 and farther
    // than the floor's 107 to 146 and the stool, which are therefore painted over it.
    st.prop(kPlinth, Box{0, frontRow - 2, W, H}, [=](Canvas& c) {
        c.fill(RRect{0, plinthRow, W, H, 0}, [](float x, float y) {
            // The divisor grows from 0.6 at row 618 to 1.1 at row 768, so tiles 60 units wide
            // measure 36 at the back and 66 in front.
            const float u = (x - 512.0f) / (0.6f + (y - 618.0f) / 300.0f);
            // Left of the middle u is negative. Taking the floor keeps the tile at the centre line
            // as wide as the others, where a cast alone would join two of them, and comparing with
            // 0 copes with a remainder of -1.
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
        Surface& floor = addSurface(st, {"the floor", 0, W, 107, kPlinth - 4});
        floor.share = 0.6f;
        floor.kinds = {0x1F9FA, 0x1F954, 0x1F9C5, 0x1F383, 0x1F349, 0x1F96B, 0x1F37E, 0x1FAA3,
                       0x1F9F9, 0x1F408, 0x1F96C, 0x1F965, 0x1FAD9, 0x1F9FD, 0x1F9C8, 0x1F34B};
    }
    // The stool, the frying pan's.
    {
        const float top = spots[3].base, tr = rowOf(top), fr = rowOf(kStool);
        st.prop(kStool, Box{524, tr - 6, 616, fr + 4}, [=](Canvas& c) {
            groundShadow(c, 530, 610, fr, 24, lx, 0.35f);
            for (float x : {536.0f, 604.0f}) {
                // The legs lean outwards by 4 units at the foot, the left one to the left and the
                // right one to the right of the middle at 570.
                c.fill(Segment{{x, tr + 6}, {x + (x < 570 ? -4.0f : 4.0f), fr}, 3},
                       darken(pine, 0.3f));
            }
            c.fill(Segment{{534, fr - 14}, {606, fr - 14}, 2}, darken(pine, 0.3f));
            c.fill(Ellipse{570, tr + 4, 44, 6}, darken(pine, 0.25f));
            c.fill(Ellipse{570, tr, 44, 6}, pine);
        });
        addSurface(st, {"the stool", 532, 608, top - 3, top + 3, kStool});
    }
    // The counter top itself, a floor of its own.
    addSurface(st, {"the counter", 0, W, kCounterFront + 2, kCounterBack - 2}).share = 0.6f;
    // The spice rack of three shelves, the wall shelf and the window sill.
    {
        const float x0 = 150, x1 = 384;
        // Three shelves at the heights of objects 2, 9 and 8, from the bottom up. The ceilings
        // rely on that order: each shelf ends 10 units below the next, and the last 2 units below
        // the frame's upper edge at y2 + 56.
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
        // `bottom` is completed here, before the next shelf is added, since adding to the list may
        // leave this reference pointing at old storage.
        bottom.flat = true;
        bottom.kinds = {0x1F32D, 0x1F950, 0x1F34C, 0x1F33D, 0x1F952, 0x1F360, 0x1F9C8};
        Surface& low =
            addShelf(st, "the spice rack", x0 + 8, x1 - 8, y1, kKitchenWall, oak, true, y2 - 10);
        low.flat = true;
        low.kinds = {0x1F374, 0x1F52A, 0x1F962, 0x1F336, 0x1F32D, 0x1F34C, 0x1F952};
        addShelf(st, "the spice rack", x0 + 8, x1 - 8, y2, kKitchenWall, oak, true, y2 + 54);
    }
    // Two boards, the lower one at the honey's base and the other 86 above it. No ceiling is given
    // for the lower board, so its height isn't limited by the one over it.
    addShelf(st, "the wall shelf", 700, 890, spots[9].base, kKitchenWall, oak, true);
    addShelf(st, "the wall shelf", 700, 890, spots[9].base + 86, kKitchenWall, oak, true);
    addShelf(st, "the window sill", 388, 636, 468, kKitchenWall, hex(0xf0f0f0), false);
    addShelf(st, "the shelf", 16, 128, 380, kKitchenWall, oak, true);
}

// ---- 7 Snowy Peaks --------------------------------------------------------------------------

float snowFoot(int object) {
    // Both raised objects depend on buildings in snowyPeaks: 330 is the foot of the cable car
    // station and 290 that of the cabin.
    switch (object) {
        case 5:  // the cable car at its station up the slope
            return 330;
        case 10:  // the hot drink on the cabin's window sill
            return 290;
        default:
            return -1;
    }
}

constexpr int kSnowy = 1;

void snowyPeaks(Stage& st, const std::array<ObjectSpot, 10>& spots) {
    const float lx = st.lightX;
    const Terrain slope = ground(rowOf(338), {{10, 0.005f, 2}, {5, 0.018f, 0.5f}}, 5, 72);
    // The hot drink sets the height of the cabin's sill and the cable car that of the station's
    // deck. The window, the hut and the lower end of the cable are all drawn relative to these
    // two.
    const float sill = spots[9].base, deck = spots[4].base;
    st.backdrop = [=](Canvas& c) {
        sky(c, {{0, hex(0x78b8ea)}, {0.7f, hex(0xc4e2fa)}, {1, hex(0xeef7ff)}}, 440);
        auto mountain = [&](float x, float peak, float half, float base, Col col) {
            Poly m{{{x - half, base},
                    {x - half * 0.25f, peak + 40},
                    {x, peak},
                    {x + half * 0.3f, peak + 50},
                    {x + half, base}}};
            c.fill(m, Linear{{x - half, 0},
                             {x + half, 0},
                             {{0, lighten(col, 0.18f)}, {0.5f, col}, {1, darken(col, 0.25f)}}});
            // The cap is a band with a jagged lower edge, 70 to 100 rows below the peak, cut to
            // the mountain with `&`. The band is as wide as the mountain's base, so the cut alone
            // decides how wide the snow is at each height.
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
        // Each pine is planted 20 rows below the edge of the far ridge at its own x, so the row of
        // trees follows the ground and none of them floats.
        for (int i = 0; i < 12; ++i) {
            const float x = 30.0f + i * 88.0f;
            pine(c, x, topAt(far, x) + 20, 60, hex(0x4a7a62), true);
        }
        c.fill(slope, [](float x, float y) {
            const float t = std::clamp((y - 430.0f) / 338.0f, 0.0f, 1.0f);
            const float n = fbm(x * 0.012f, y * 0.03f, 73, 3);
            return mix(mix(hex(0xf2f7fd), hex(0xdce8f6), t), hex(0xc8d8ee), n * 0.4f);
        });
        Rng rng(74);
        for (int i = 0; i < 120; ++i) {
            c.fill(Circle{rng.range(0, W), rng.range(0, 420), rng.range(1.0f, 2.6f)},
                   hex(0xffffff, rng.range(0.5f, 0.9f)));
        }
    };

    Surface& snow = addSurface(st, {"the snow", 0, W, 107, 336});
    // The same slope that the backdrop paints, with 4 rows to spare, so that nothing stands on the
    // skyline.
    snow.holds = [slope](float x, float base) { return rowOf(base) > topAt(slope, x) + 4; };
    snow.dressing = kSnowy;
    // The cabin, its window sill the hot drink's.
    {
        const float foot = 290, fr = rowOf(foot), sr = rowOf(sill);
        const float x0 = 850, x1 = 1012, top = fr - 110;
        st.prop(foot, Box{x0 - 20, top - 70, x1 + 20, fr + 4}, [=](Canvas& c) {
            groundShadow(c, x0, x1, fr, 40, lx, 0.3f);
            c.fill(RRect{x0, top, x1, fr, 3}, vgrad(top, hex(0x9a5a34), fr, hex(0x7a4426)));
            // A line every 13 rows marks the logs. They are painted before the window and the
            // door, which cover them.
            for (float y = top + 6; y < fr; y += 13) {
                c.fill(Segment{{x0 + 2, y}, {x1 - 2, y}, 1.1f}, hex(0x5a3020, 0.7f));
            }
            c.fill(Poly{{{x0 - 18, top + 4}, {(x0 + x1) * 0.5f, top - 62}, {x1 + 18, top + 4}}},
                   hex(0x6a3a2a));
            // The snow on the roof is a bent band: out along the upper edge with its peak at 68
            // and back along the lower one with its peak at 54, which leaves 14 rows of snow at
            // the ridge.
            c.fill(Poly{{{x0 - 22, top + 8},
                         {(x0 + x1) * 0.5f, top - 68},
                         {x1 + 22, top + 8},
                         {x1 + 10, top - 4},
                         {(x0 + x1) * 0.5f, top - 54},
                         {x0 - 10, top - 4}}},
                   hex(0xf8fbff));
            c.glow(RRect{864, sr - 46, 994, sr - 2, 3}, 12, hex(0xffc060, 0.5f));
            c.fill(RRect{864, sr - 46, 994, sr - 2, 3}, hex(0xffdc80));
            c.fill(Segment{{929, sr - 46}, {929, sr - 2}, 1.5f}, hex(0x6a3a2a));
            c.fill(Segment{{864, sr - 24}, {994, sr - 24}, 1.5f}, hex(0x6a3a2a));
            c.fill(RRect{x0 + 20, fr - 60, x0 + 52, fr, 2}, hex(0x5a3020));
        });
        addShelf(st, "the window sill", 860, 998, sill, foot, hex(0xf4f6fa), false).kinds = {
            0x1F375, 0x1F95B, 0x1F56F, 0x1F9E6, 0x1F36A, 0x1FAD6, 0x1F381, 0x1F36B};
    }
    // The cable car station up the slope on the left.
    {
        // The deck rests on posts that reach down to the foot at 330. The shelf ends at x = 196,
        // where the hut begins, so nothing is placed in front of the hut.
        const float foot = 330, fr = rowOf(foot), dr = rowOf(deck);
        st.prop(foot, Box{20, dr - 110, 272, fr + 4}, [=](Canvas& c) {
            for (float x : {40.0f, 120.0f, 200.0f, 256.0f}) {
                c.fill(RRect{x - 3, dr, x + 3, fr, 1}, hex(0x5a3a24));
            }
            c.fill(Segment{{40, dr + 4}, {120, fr - 4}, 1.5f}, hex(0x5a3a24));
            c.fill(Segment{{200, dr + 4}, {120, fr - 4}, 1.5f}, hex(0x5a3a24));
            c.fill(RRect{196, dr - 84, 266, dr, 3}, hex(0x8a5a3a));
            c.fill(Poly{{{188, dr - 80}, {231, dr - 108}, {274, dr - 80}}}, hex(0xf4f8ff));
            c.fill(Circle{231, dr - 90, 7}, hex(0x3a3a4a));
            c.fill(RRect{206, dr - 62, 236, dr - 36, 2}, hex(0xffdc80));
        });
        addShelf(st, "the station", 26, 196, deck, foot, hex(0xa87a4a), false);
    }
    // Pines, near and far, and rocks capped with snow.
    for (auto [x, foot, h] :
         {std::tuple{200.0f, 140.0f, 200.0f}, std::tuple{1000.0f, 118.0f, 118.0f},
          std::tuple{390.0f, 300.0f, 90.0f}, std::tuple{560.0f, 318.0f, 70.0f},
          std::tuple{790.0f, 310.0f, 80.0f}}) {
        // The drawn height is given for each tree and isn't scaled here: 200 and 118 for the near
        // ones, 70 to 90 for those at a foot of 300 and more.
        const float row = rowOf(foot);
        st.prop(foot, Box{x - h * 0.38f, row - h, x + h * 0.38f, row},
                [=, x = x, h = h](Canvas& c) {
                    groundShadow(c, x - h * 0.2f, x + h * 0.2f, row, h * 0.4f, lx, 0.25f);
                    pine(c, x, row, h, hex(0x24583a), true);
                });
    }

    st.dress = [](Stage& s, const Surface& surface, const Placement& p, bool forObject, Rng& rng) {
        // The tag is tested first, so no random number is used up for things on the sill or the
        // deck. Of the things in the snow about 65% get a drift, never higher than 9 units at
        // scale 1.
        if (surface.dressing == kSnowy && rng.uniform() >= 0.35f) {
            moundAtFeet(s, p, forObject, 9, rng, hex(0xc8d8ee), true);
        }
    };
    st.strewCover = [spots](Stage& s, Rng& rng) {
        // Drifts are large, up to 70 wide, so they keep 38 units of clearance at scale 1 and crowd
        // towards the front.
        strew(s, rng, spots, 70, level(107), level(327), true, 38, [&](float x, float y, float sc) {
            addDrift(s, x, y, rng.range(30, 70) * sc, rng.range(5, 10) * sc,
                     seen(s, hex(0xc8d8ee), y));
        });
    };
}

// ---- 8 Reef ---------------------------------------------------------------------------------

float reefFoot(int object) {
    // The jellyfish and the whale share the depth of one rock although they sit at different
    // heights. The depths 200, 215, 240 and 250 are repeated as feet in reef.
    switch (object) {
        case 5:  // the dolphin on a rock pillar
            return 215;
        case 6:  // jellyfish and whale on the big rock's two tops
        case 8:
            return 250;
        case 7:  // the squid on a low rock
            return 200;
        case 10:  // the bottle on a ledge of the cliff
            return 240;
        default:
            return -1;
    }
}

constexpr int kSeaBed = 1;

// Coral, sponges and weed grown over a rock's faces, clear of its flat tops.
void reefGrowth(Canvas& c, const Poly& outline, const std::vector<float>& flats, uint32_t seed) {
    // The seed is changed before use, so the growth doesn't follow the same run of random numbers
    // as a generator started with the rock's plain seed.
    Rng rng(seed * 31u + 5u);
    const Box b = outline.bounds();
    const Col corals[4] = {hex(0xff7a8a), hex(0xff9a4a), hex(0xc86ad8), hex(0xf0d060)};
    // The number of tries follows the size of the rock's box, one for every 3000 square units,
    // with 3 added so that small boulders aren't bare. A box of 100 by 90 gives 3 + 3 = 6.
    const int count = static_cast<int>((b.x1 - b.x0) * (b.y1 - b.y0) / 3000.0f) + 3;
    for (int i = 0; i < count; ++i) {
        // Most grow along the rock's edges, a few on its face.
        float x = rng.range(b.x0 + 6, b.x1 - 6), y = rng.range(b.y0 + 10, b.y1 - 4);
        // dist is negative inside the outline. For about 60% of the tries a point deeper than 14
        // is drawn again, up to 12 times, which moves the growth towards the edges. The limit on
        // redraws keeps the loop finite on a rock with a large middle.
        if (rng.uniform() < 0.6f) {
            for (int t = 0; t < 12 && outline.dist(x, y) < -14; ++t) {
                x = rng.range(b.x0 + 6, b.x1 - 6);
                y = rng.range(b.y0 + 10, b.y1 - 4);
            }
        }
        // A redrawn point may lie outside the rock or on its very edge, so it must still be at
        // least 4 units inside. Points from 14 rows above to 8 below a flat are refused as well,
        // to leave room for the feet of what stands there.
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
                // Three stems from one root: k of -1 leans left, 0 stands straight and 1 leans
                // right, each with a side twig and a paler knob at its tip.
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
                // The tubes are 0.6, 0.8 and 1.0 times s high and get darker from left to right.
                // The dark ellipse at each upper end uses the same factor, so it stays on the rim.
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
    const float lx = st.lightX;
    // The edge of the sand, used by the backdrop and by the sea bed's `holds` alike.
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
            // The small highlight is moved up and to the left by 35% of the radius, so it stays
            // inside its bubble at every size from 3 to 8.
            const float x = rng.range(0, W), y = rng.range(0, 480), r = rng.range(3, 8);
            c.fill(Ring{x, y, r, 1.1f}, hex(0xffffff, 0.45f));
            c.fill(Circle{x - r * 0.35f, y - r * 0.35f, r * 0.25f}, hex(0xffffff, 0.55f));
        }
    };

    Surface& sand = addSurface(st, {"the sea bed", 0, W, 107, 244});
    sand.holds = [bed](float x, float base) { return rowOf(base) > topAt(bed, x) + 3; };
    sand.dressing = kSeaBed;
    const std::vector<uint32_t> onRock{0x1FAB8, 0x1F41A, 0x1F99E, 0x1F420, 0x1F41F, 0x1F988,
                                       0x1F990, 0x1F48E, 0x1F451, 0x1FA99, 0x1F9AD, 0x1F3FA};
    // Makes a prop out of an outline in canvas rows, with the outline's bounds as its box. The
    // growth is painted last, over the finished rock, and is told the same flats as the rock. The
    // surfaces on top aren't added here and have to be given by each caller.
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
        // `a` is the whale's top and `b` the jellyfish's, while the shoulder is fixed at 440. The
        // outline is listed from left to right and its level stretches lie at these rows; each
        // surface roughly spans one stretch, so a change to the points has to be carried over to
        // the surfaces.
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
        // The nearest of the three rocks, with a foot of 200 as reefFoot gives for the squid. Its
        // top is the squid's base, and the outline dips by just one row along it.
        const float foot = 200, fr = rowOf(foot), t = rowOf(spots[6].base);
        rockProp(Poly{{{612, fr}, {620, t + 8}, {634, t}, {722, t - 1}, {734, t + 10}, {740, fr}}},
                 foot, {t}, 87);
        addSurface(st, {"the low rock", 630, 726, spots[6].base, spots[6].base, foot}).kinds =
            onRock;
    }
    // The cliff along the left edge, with ledges: the bottle's and two more.
    {
        const float foot = 240, fr = rowOf(foot);
        // Three ledges from the bottom up, the middle one at the bottle's base. The outline takes
        // them in the order 520, bottle, 330 on its way down, so the bottle has to stay clearly
        // between the other two or the edge would fold over itself.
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
            // The lowest ledge sticks out farther, to x = 74 against 66 and 58, and gets the wider
            // surface. Comparing floats exactly works here because y is that very literal from the
            // list.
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
    // The boulders have no flats and no surface: nothing is placed on them, and growth may settle
    // anywhere on their faces.
    rockProp(Poly{{{690, rowOf(172)},
                   {700, rowOf(204)},
                   {730, rowOf(212)},
                   {750, rowOf(200)},
                   {756, rowOf(172)}}},
             172, {}, 90);

    const std::vector<Col> weeds{hex(0x2f9a5a), hex(0x3aaa6a), hex(0x5ac07a)};
    st.dress = [weeds](Stage& s, const Surface& surface, const Placement& p, bool forObject,
                       Rng& rng) {
        // Runs for every surface of the reef, rocks and ledges included, since it doesn't look at
        // the tag. About 60% of the things get a weed.
        if (rng.uniform() < 0.4f) {
            return;
        }
        // On a raised rock the base height isn't the depth, so both depth and order are asked of
        // the Stage. Using p.base directly would make weed on a high ledge as small and pale as
        // something far away. The 0.2 taken from the order puts the weed just in front.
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
        // Weeds of 30 to 90 units are the tallest cover here, so they keep 40 units clear of the
        // objects, where the pebbles after them need 4.
        strew(s, rng, spots, 60, level(107), level(240), false, 40,
              [&](float x, float y, float sc) {
                  addWeed(s, x, y, rng.range(30, 90) * sc,
                          seen(s, weeds[rng.next() % weeds.size()], y), rng.next());
              });
        pebblesOver(s, rng, spots, 50, level(107), level(240),
                    {hex(0xff7a8a), hex(0xff9a4a), hex(0xc86ad8)});
    };
}

// ---- 9 Canyon -------------------------------------------------------------------------------

float canyonFoot(int object) {
    // The camel's mesa stands at 300 and the eagle's pillar slightly farther back at 312. The same
    // feet are used for the rocks in canyon.
    switch (object) {
        case 7:  // the camel on the mesa's ledge
            return 300;
        case 8:  // the eagle on the rock pillar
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
            // Each layer of rock is the mesa cut by two half planes, which leaves a strip 8 rows
            // high. The strips repeat every 34 rows and end at the mesa's slanting sides by
            // themselves.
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
            // Ripples lengthen from about 22 at row 460 to 59 at row 760, so those nearer the
            // viewer are larger.
            const float w = 20 + 40 * (y - 440) / 328;
            c.fill(Stroke{quadCurve({x, y}, {x + w * 0.5f, y - 4}, {x + w, y}, 8), 1.2f},
                   hex(0xb8783a, 0.4f));
        }
    };

    Surface& sand = addSurface(st, {"the desert", 0, W, 107, 326});
    sand.holds = [dune](float x, float base) { return rowOf(base) > topAt(dune, x) + 4; };
    sand.dressing = kDesert;
    const std::vector<uint32_t> onRock{0x1F426, 0x1F54A, 0x1F410, 0x1FAA8, 0x1F989,
                                       0x1F99C, 0x1F577, 0x1F983, 0x1F400, 0x1FAB6};
    // Like the reef's helper, but each rock brings its own colour, no growth is added, and the
    // colour passed after the flats is fully transparent.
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
        // The ledge lies at the camel's base, and the outline passes through it at x = 186, after
        // a wall that ends 30 rows above. The points above it are fixed rows, so the camel has to
        // stay well below row 230.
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
        addSurface(st, {"the mesa's ledge", 4, 196, spots[6].base, spots[6].base, foot}).kinds =
            onRock;
    }
    // The rock pillar, the eagle's: narrow, its cap wide; a lower one beside it.
    {
        // The neck is far narrower than the cap, roughly 60 against 160 units, and the surface
        // belongs to the cap alone. All the points of the cap are relative to the eagle's base, so
        // the cap moves with the eagle while the foot stays.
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
        addSurface(st, {"the rock pillar", 326, 480, spots[7].base, spots[7].base, foot}).kinds =
            onRock;
        // The smaller pillar has a fixed height of 452 and stands 4 units farther back, so the
        // eagle's pillar is painted over it where they come close.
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
        addSurface(st, {"the lower pillar", 232, 298, 452, 452, foot + 4}).kinds = onRock;
    }
    // Boulders with flat tops, a dead tree's branch, big cacti.
    {
        const float foot = 236, fr = rowOf(foot), t = rowOf(268);
        rockProp(Poly{{{590, fr}, {598, t + 8}, {614, t}, {686, t - 1}, {700, t + 10}, {706, fr}}},
                 foot, {t}, 96, hex(0xb86a44));
        addSurface(st, {"the boulder", 612, 690, 268, 268, foot}).kinds = onRock;
    }
    {
        const float foot = 300, fr = rowOf(foot);
        st.prop(foot, Box{880, 300, 1000, fr + 2}, [=](Canvas& c) {
            const Col wood = hex(0x7a6a5a);
            c.fill(Segment{{940, fr}, {944, 330}, 7}, wood);
            c.fill(Segment{{944, 372}, {880, 372}, 4}, wood);
            c.fill(Segment{{944, 350}, {996, 326}, 4}, wood);
        });
        // The perch runs along the left branch, drawn above from x = 944 to 880 at a fixed row.
        // The two aren't tied together in code and have to be moved as a pair.
        addSurface(st, {"the dead tree", 890, 936, 400, 400, foot}).kinds = onRock;
    }
    for (auto [x, foot, h] :
         {std::tuple{110.0f, 140.0f, 180.0f}, std::tuple{640.0f, 300.0f, 70.0f}}) {
        const float row = rowOf(foot);
        st.prop(foot, Box{x - h * 0.35f, row - h - 4, x + h * 0.35f, row + 2},
                [=, x = x, h = h](Canvas& c) {
                    const Col g = hex(0x4a9a4a);
                    // Stem and arms are joined into one shape, so the outline and the shading run
                    // around the whole plant and show no seams where the arms begin.
                    auto body = Segment{{x, row}, {x, row - h}, h * 0.09f} |
                                Stroke{{{x, row - h * 0.45f},
                                        {x - h * 0.25f, row - h * 0.45f},
                                        {x - h * 0.25f, row - h * 0.75f}},
                                       h * 0.06f} |
                                Stroke{{{x, row - h * 0.6f},
                                        {x + h * 0.22f, row - h * 0.6f},
                                        {x + h * 0.22f, row - h * 0.85f}},
                                       h * 0.06f};
                    groundShadow(c, x - h * 0.1f, x + h * 0.1f, row, h * 0.5f, lx, 0.3f);
                    // The same shape grown by 2 is painted dark first. The green body then covers
                    // all but a rim 2 units wide.
                    c.fill(grown(body, 2.0f), darken(g, 0.5f));
                    c.fill(body, Linear{{x - h * 0.3f, 0},
                                        {x + h * 0.3f, 0},
                                        {{0, lighten(g, 0.2f)}, {0.5f, g}, {1, darken(g, 0.25f)}}});
                });
    }

    const std::vector<Col> dry{hex(0xb89a5a), hex(0xa8884a), hex(0xc8b070)};
    st.dress = [dry](Stage& s, const Surface& surface, const Placement& p, bool forObject,
                     Rng& rng) {
        if (surface.dressing != kDesert) {
            return;
        }
        // Each thing on the sand gets either dry grass or a mound, never both. On the rocks the
        // hook has already returned.
        if (rng.uniform() < 0.5f) {
            grassAtFeet(s, surface, p, forObject, rng, dry);
        } else {
            moundAtFeet(s, p, forObject, 6, rng, hex(0xf0c080), false);
        }
    };
    st.strewCover = [spots, dry](Stage& s, Rng& rng) {
        grassOver(s, rng, spots, 107, 320, 70, dry);
        pebblesOver(s, rng, spots, 90, level(107), level(320), {hex(0xa86a4a), hex(0xc8a27a)});
    };
}

// ---- 10 Autumn Park -------------------------------------------------------------------------

float parkFoot(int object) {
    // The bench at 188 and the tree at 300 repeat these numbers in autumnPark. The duck returns
    // -1, because the pond's surface lies level with the ground and height gives the depth there
    // as well.
    switch (object) {
        case 5:  // the scarf on the bench
            return 188;
        case 9:  // the nest on a branch of the tree behind the bench
            return 300;
        default:  // the duck floats on the pond; the rest lie on the lawn and the path
            return -1;
    }
}

constexpr int kLawn = 1, kPond = 2;
constexpr float kPondX = 96, kPondY = 286, kPondRx = 132, kPondRy = 34;

// Tests a point, with y as a design height, against the pond's ellipse made smaller by `margin`; a
// negative margin makes it larger. The height shrinks by 0.4 of the margin, because the pond is
// seen flattened. A margin of 10 gives half axes of 122 and 30, and one of -8 gives 140 and 37.2.
bool inPond(float x, float y, float margin) {
    const float dx = (x - kPondX) / (kPondRx - margin),
                dy = (y - kPondY) / (kPondRy - margin * 0.4f);
    return dx * dx + dy * dy < 1.0f;
}

void autumnPark(Stage& st, const std::array<ObjectSpot, 10>& spots) {
    const float lx = st.lightX;
    const Terrain lawnEdge = ground(rowOf(330), {{6, 0.01f, 0}}, 4, 101);
    const Col autumn[4] = {hex(0xe0782a), hex(0xc84a2a), hex(0xe8b03a), hex(0xa8602a)};
    st.backdrop = [=](Canvas& c) {
        sky(c, {{0, hex(0x8fcaf0)}, {0.7f, hex(0xd8ecf4)}, {1, hex(0xfde4c0)}}, 440);
        sun(c, 900, 110, 50, hex(0xffd070));
        cloud(c, 520, 90, 0.9f);
        cloud(c, 180, 150, 0.6f, 0.8f);
        for (int i = 0; i < 11; ++i) {
            const float x = 30.0f + i * 100.0f;
            leafyTree(c, x, topAt(lawnEdge, x) + 8, 130, autumn[i % 4],
                      110u + static_cast<uint32_t>(i), lx);
        }
        c.fill(lawnEdge, [](float x, float y) {
            const float t = std::clamp((y - 438.0f) / 330.0f, 0.0f, 1.0f);
            const Col base = mix(hex(0xb8c060), hex(0x7a8a36), t);
            return mix(base, darken(base, 0.1f), fbm(x * 0.01f, y * 0.04f, 102, 3) * 0.6f);
        });
        // The upper edge runs from left to right, lifted by 40 rows, and the lower one comes back
        // from right to left, which closes the outline without a crossing. Both start and end
        // beyond the sides of the picture.
        Poly path;
        for (V2 p : cubicCurve({-20, 600}, {300, 540}, {600, 600}, {1040, 500})) {
            path.pts.push_back(p + V2{0, -40});
        }
        for (V2 p : cubicCurve({1040, 560}, {600, 680}, {300, 640}, {-20, 700})) {
            path.pts.push_back(p);
        }
        c.fill(path, vgrad(460, hex(0xd8c8a8), 700, hex(0xc0ae8a)));
        // The pond, the duck's.
        const float pr = rowOf(kPondY);
        // The bank is a slightly larger ellipse under the water, and what shows is its rim.
        // Position and size come from the constants that inPond uses, so the painted pond and the
        // one that is tested agree.
        c.fill(Ellipse{kPondX, pr, kPondRx + 6, kPondRy + 3}, hex(0x8a7a5a));
        c.fill(
            Ellipse{kPondX, pr, kPondRx, kPondRy},
            Linear{{0, pr - kPondRy}, {0, pr + kPondRy}, {{0, hex(0x5a9ac8)}, {1, hex(0x3a7ab0)}}});
        c.fill(Ellipse{kPondX - 20, pr - 10, 60, 6}, hex(0xffffff, 0.25f));
    };

    Surface& lawn = addSurface(st, {"the lawn", 0, W, 107, 326});
    // The lawn keeps 8 units away from the pond and the pond keeps things 10 units inside its
    // edge. At x = 226 and y = 286, 130 units from the middle, the first test gives 130 / 140 and
    // the second 130 / 122, so neither surface takes the place and nothing stands across the bank.
    lawn.holds = [lawnEdge](float x, float base) {
        return rowOf(base) > topAt(lawnEdge, x) + 4 && !inPond(x, base, -8);
    };
    lawn.dressing = kLawn;
    Surface& pond = addSurface(
        st, {"the pond", kPondX - kPondRx, kPondX + kPondRx, kPondY - kPondRy, kPondY + kPondRy});
    pond.holds = [](float x, float base) { return inPond(x, base, 10); };
    pond.rest = Rest::Water;
    pond.dressing = kPond;
    pond.kinds = {0x1F9A2, 0x1F41F, 0x1F342, 0x1F438, 0x1F6F6, 0x1FAB7};
    pond.share = 0.5f;
    // The tree behind the bench, with the nest's branch and another across the trunk.
    {
        const float foot = 300, fr = rowOf(foot);
        const Col bark = hex(0x5a4030);
        st.prop(foot, Box{326, 0, 396, fr + 2}, [=](Canvas& c) {
            groundShadow(c, 340, 380, fr, 60, lx, 0.3f);
            c.fill(Poly{{{342, fr}, {378, fr}, {372, 0}, {348, 0}}},
                   Linear{{342, 0}, {378, 0}, {{0, hex(0x4a3224)}, {1, hex(0x7a5a40)}}});
        });
        // Crown, branches and trunk are split by tiny steps in depth: the trunk at 300, the
        // branches 0.01 nearer and the crown 0.02 nearer. The leaves therefore hang over the
        // branches, and the branches cross the trunk.
        st.prop(foot - 0.02f, Box{140, 0, 610, 270}, [=](Canvas& c) {
            auto crown = Circle{360, 60, 140} | Circle{230, 130, 86} | Circle{490, 120, 96} |
                         Circle{300, 190, 60} | Circle{440, 196, 56};
            c.shadow(crown, lx * 10, 10, 12, hex(0x000000, 0.2f));
            c.fill(crown, [=](float x, float y) {
                const Col lit =
                    mix(hex(0xf6b04a), hex(0xc8582a), std::clamp(y / 260.0f, 0.0f, 1.0f));
                // Brightness across the crown follows lightX. With -0.5 the value at x = 360 is
                // 0.5 and at x = 510 it is 0.75, so the right side is brighter, the side on which
                // the backdrop paints the sun.
                const float side = std::clamp(0.5f - lx * (x - 360.0f) / 300.0f, 0.0f, 1.0f);
                const float n = fbm(x * 0.03f, y * 0.03f, 122, 3);
                return mix(mix(darken(lit, 0.25f), lit, side), hex(0xe8903a), n * 0.3f);
            });
            Rng rng(121);
            for (int i = 0; i < 60; ++i) {
                const float x = rng.range(150, 600), y = rng.range(0, 260);
                // Of the 60 points in the box around the crown, those less than 4 units inside its
                // edge are skipped, so no leaf is drawn loose in the sky.
                if (crown.dist(x, y) < -4) {
                    c.fill(turned(Ellipse{x, y, 7, 3.5f}, x, y, rng.range(0, kPi)),
                           withAlpha(rng.uniform() < 0.5f ? hex(0xf8c050) : hex(0xa84a20), 0.7f));
                }
            }
        });
        // The left branch is at the nest's base, and its mate to the right is 44 higher. Both
        // start inside the trunk, at 346 and 374, so no gap shows where they join it.
        branchProp(st, 346, 196, spots[8].base, foot, bark);
        addSurface(st, {"the branch", 204, 350, spots[8].base, spots[8].base, foot}).kinds = {
            0x1F426, 0x1F54A, 0x1F43F, 0x1F342, 0x1F34E, 0x1F98B, 0x1F41D};
        branchProp(st, 374, 520, spots[8].base + 44, foot, bark);
        addSurface(st, {"the branch", 376, 512, spots[8].base + 44, spots[8].base + 44, foot})
            .kinds = {0x1F426, 0x1F54A, 0x1F43F, 0x1F342, 0x1F34E, 0x1F98B, 0x1F41D};
    }
    // The bench, the scarf's.
    {
        // The scarf's base gives the seat. The foot of 188 is the one in parkFoot, and the surface
        // runs from 2 units in front of the seat line to 8 behind it, like the bench in the
        // garden.
        const float foot = 188, fr = rowOf(foot), sr = rowOf(spots[4].base);
        const Col wood = hex(0x9a5a30);
        st.prop(foot, Box{230, sr - 58, 430, fr + 4}, [=](Canvas& c) {
            groundShadow(c, 236, 424, fr, 30, lx, 0.35f);
            for (float x : {248.0f, 412.0f}) {
                c.fill(RRect{x - 4, sr - 56, x + 4, fr, 2}, hex(0x2a2a30));
            }
            for (int k = 0; k < 3; ++k) {
                c.fill(RRect{236, sr - 54 + k * 14.0f, 424, sr - 45 + k * 14.0f, 3}, wood);
            }
            c.fill(RRect{234, sr - 8, 426, sr + 3, 3}, lighten(wood, 0.15f));
            c.fill(RRect{234, sr + 3, 426, sr + 7, 1}, darken(wood, 0.3f));
        });
        addSurface(st, {"the bench", 242, 418, spots[4].base - 2, spots[4].base + 8, foot});
    }
    // A lamp post.
    {
        const float foot = 280, fr = rowOf(foot);
        st.prop(foot, Box{866, fr - 300, 894, fr + 2}, [=](Canvas& c) {
            c.fill(RRect{875, fr - 280, 885, fr, 3}, hex(0x2a2a30));
            c.fill(Ellipse{880, fr, 18, 5}, hex(0x2a2a30));
            c.glow(Circle{880, fr - 292, 20}, 16, hex(0xffd27a, 0.5f));
            c.fill(RRect{866, fr - 306, 894, fr - 278, 6}, hex(0xffe9a8));
            c.fill(Poly{{{860, fr - 304}, {900, fr - 304}, {880, fr - 322}}}, hex(0x2a2a30));
        });
    }

    // The painters and helpers want a vector that they can copy and measure. The 4 has to match
    // the length of the array above.
    std::vector<Col> leafCols(autumn, autumn + 4);
    const std::vector<Col> greens{hex(0x6a7a2a), hex(0x8a9a3a), hex(0x5a6a24)};
    const Col water = hex(0x4a8ac0);
    st.dress = [leafCols, greens, water](Stage& s, const Surface& surface, const Placement& p,
                                         bool forObject, Rng& rng) {
        // Waves for the pond, grass and leaves for the lawn. Branches and bench match neither tag
        // and stay bare.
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
                  // strew knows about objects and edges but not about the pond, so the test is
                  // made here. The margin of -4 keeps the leaves off the bank as well as the
                  // water.
                  if (!inPond(x, y, -4)) {
                      addLeaf(s, x, y, rng.range(3.0f, 6.0f) * sc, rng.range(0, kPi),
                              seen(s, leafCols[rng.next() % leafCols.size()], y));
                  }
              });
    };
}

// For a level with no raised objects. Any negative answer means that the object stands on the
// floor and that its own height gives its depth.
float onTheFloor(int) {
    return -1;
}

// A scene's depth (how far its floor reaches, how small and pale things are there), its light
// and how much clutter it gets besides the look-alikes.
struct Basics {
    // The table below fills these by position, so the order of the fields matters: swapping two of
    // the floats would still compile. The last three have defaults and may be left off from the
    // end, but setting the vignette means giving the shadow and ambient light as well.
    float farY, farScale, farHaze;
    Col haze;
    float lightX;
    int clutter;
    float shadowAlpha = 0.5f;
    Col ambient{1, 1, 1, 1};
    float vignette = 0.22f;
};

// Each level's scene: its basics, what holds its objects up, its layout.
struct SceneDesign {
    // The three parts of a level belong together: `foot` has to give the depths at which `design`
    // builds the things that hold the objects, and `basics` has to fit the floor that `design`
    // paints.
    Basics basics;
    float (*foot)(int object);
    void (*design)(Stage&, const std::array<ObjectSpot, 10>&);
};

// The table is built at the first call and lasts until the program ends, so the reference may be
// kept. In each row farY lies a little beyond the far end of the scene's main floor: 398 against
// 394 in the meadow, 232 against 228 in the room.
const SceneDesign& sceneOf(int level) {
    static const SceneDesign designs[10] = {
        {{398, 0.7f, 0.32f, hex(0xd8ecfa), 0.55f, 50}, onTheFloor, meadow},
        {{kRoomWall, 0.88f, 0.05f, hex(0xf6e8cc), 0.5f, 64, 0.45f}, roomFoot, cosyRoom},
        {{420, 0.68f, 0.32f, hex(0xd4ecfa), 0.55f, 58}, beachFoot, beach},
        {{330, 0.72f, 0.35f, hex(0xbcd4b0), 0.4f, 58}, forestFoot, forest},
        {{258, 0.85f, 0.12f, hex(0x2a3a6a), -0.45f, 55, 0.55f, Col{0.62f, 0.66f, 0.88f, 1}, 0.3f},
         gardenFoot,
         nightGarden},
        {{kKitchenWall, 0.9f, 0.04f, hex(0xf4f4f0), 0.5f, 46, 0.45f}, kitchenFoot, kitchen},
        {{340, 0.72f, 0.3f, hex(0xe6f0fa), 0.5f, 58}, snowFoot, snowyPeaks},
        {{250, 0.78f, 0.42f, hex(0x2a86c0), 0.25f, 60, 0.45f, Col{0.86f, 0.95f, 1.0f, 1}},
         reefFoot,
         reef},
        {{330, 0.72f, 0.28f, hex(0xf8dcb8), 0.55f, 56}, canyonFoot, canyon},
        {{330, 0.75f, 0.28f, hex(0xf4e4d0), -0.5f, 56}, parkFoot, autumnPark},
    };
    // Levels outside 1 to 10 are pulled to the nearest end instead of failing: 0 and below give
    // the meadow, 11 and above the autumn park. The clamp also keeps the index between 0 and 9.
    return designs[std::clamp(level, 1, 10) - 1];
}

}  // namespace

// Sets only the depth, light and clutter values and leaves surfaces, props and hooks alone. It has
// to come before designStage, because the scenes read lightX at once and store it in their
// painters; a later change would reach the haze and ambient light but not the shading already
// captured.
void stageBasics(int level, Stage& st) {
    const Basics& b = sceneOf(level).basics;
    st.farY = b.farY;
    st.farScale = b.farScale;
    st.farHaze = b.farHaze;
    st.haze = b.haze;
    st.lightX = b.lightX;
    st.clutter = b.clutter;
    st.shadowAlpha = b.shadowAlpha;
    st.ambient = b.ambient;
    st.vignette = b.vignette;
}

// Can be asked before there is a Stage, which is needed because designStage wants the finished
// spots and those depend on how near each object is. Objects count from 1 to 10; any other number
// falls to the default and is treated as standing on the floor.
float objectFoot(int level, int object) {
    return sceneOf(level).foot(object);
}

// Adds to the Stage's surfaces and props and doesn't clear them first, so it is meant for a fresh
// Stage. The spots must be in object order and have their bases set, since the furniture is built
// from them.
void designStage(int level, const std::array<ObjectSpot, 10>& spots, Stage& st) {
    sceneOf(level).design(st, spots);
}

}  // namespace assetgen
