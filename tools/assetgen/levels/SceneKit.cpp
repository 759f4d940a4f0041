// Pieces every scene is laid out from: colours at a depth, cover at the feet of things,
// cover strewn over floors, surfaces and shelves, trunks and branches.

#include "tools/assetgen/levels/SceneKit.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/Art.h"
#include "tools/assetgen/Props.h"

namespace assetgen::scenes {

// A colour as it looks at a depth of the stage: in its ambient light, paled by the haze.
Col seen(const Stage& st, Col c, float depth) {
    c = {c.r * st.ambient.r, c.g * st.ambient.g, c.b * st.ambient.b, c.a};
    const Col h = mix(c, st.haze, st.hazeAt(depth));
    return {h.r, h.g, h.b, c.a};
}

bool insideAny(const std::array<ObjectSpot, 10>& spots, float x, float y, float margin) {
    for (const ObjectSpot& o : spots) {
        if (x > o.x0 - margin && x < o.x1 + margin && y > o.bottom - margin && y < o.top + margin) {
            return true;
        }
    }
    return false;
}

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
void addWeed(Stage& st, float x, float y, float h, Col col, uint32_t seed, float order) {
    coverAt(
        st, x, y, h * 0.5f, h, 2, [=](Canvas& c, V2 f) { seaweed(c, f, h, col, seed); }, order);
}
// A wave across what floats on water with its foot at `base`: the water in front of it up to
// `sub` above its foot, a crest of foam along the top.
void addWave(Stage& st, const Placement& p, float sub, Col water) {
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
Edge level(float y) {
    return [y](float) { return y; };
}
void strew(Stage& st, Rng& rng, const std::array<ObjectSpot, 10>& spots, int count,
           const Edge& near, const Edge& far, bool front, float clear,
           const std::function<void(float x, float y, float scale)>& add) {
    for (int i = 0; i < count; ++i) {
        const float x = rng.range(0, W), t = rng.uniform();
        const float y0 = near(x), y1 = far(x);
        const float y = y0 + (y1 - y0) * (front ? t * t : t);
        const float scale = st.scaleAt(y);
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
    if (s.foot >= 0 || s.rest != Rest::Floor) {
        return;
    }
    const float scale = st.scaleAt(p.base);
    const int n = 1 + static_cast<int>(p.inkW / 20.0f);
    for (int i = 0; i < n; ++i) {
        if (rng.uniform() < 0.3f) {
            continue;
        }
        const float fx = p.x + rng.range(-0.5f, 0.5f) * p.inkW;
        const float fy = p.base - rng.range(0.8f, 2.5f);
        float h = rng.range(8.0f, 15.0f) * scale;
        if (forObject) {
            h = std::min(h, 0.2f * p.inkH);
        }
        addTuft(st, fx, fy, h, seen(st, cols[rng.next() % cols.size()], fy), rng.next());
    }
}

// Leaves fallen at the feet of what stands on a floor.
void leavesAtFeet(Stage& st, const Placement& p, int count, Rng& rng,
                  const std::vector<Col>& cols) {
    for (int i = 0; i < count; ++i) {
        const float x = p.x + rng.range(-0.6f, 0.6f) * p.inkW, y = p.base - rng.range(0.5f, 3.0f);
        const float size = rng.range(3.0f, 5.5f) * st.scaleAt(y), angle = rng.range(0, kPi);
        addLeaf(st, x, y, size, angle, seen(st, cols[rng.next() % cols.size()], y));
    }
}

// A mound of sand, snow or earth in front of a thing's foot, low enough to leave an object fair.
void moundAtFeet(Stage& st, const Placement& p, bool forObject, float most, Rng& rng, Col col,
                 bool snow) {
    const float h = std::min(p.inkH * (forObject ? 0.14f : 0.22f), most * st.scaleAt(p.base));
    const float w = p.inkW * rng.range(0.5f, 0.95f);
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
    strew(st, rng, spots, count, level(y0), level(y1), true, 18, [&](float x, float y, float sc) {
        addTuft(st, x, y, rng.range(8.0f, 16.0f) * sc, seen(st, cols[rng.next() % cols.size()], y),
                rng.next());
    });
}

// Pebbles (or the like) strewn over a floor in two colours.
void pebblesOver(Stage& st, Rng& rng, const std::array<ObjectSpot, 10>& spots, int count,
                 const Edge& near, const Edge& far, std::initializer_list<Col> colours) {
    const std::vector<Col> cols(colours);
    strew(st, rng, spots, count, near, far, false, 4, [&](float x, float y, float sc) {
        addPebble(st, x, y, rng.range(1.5f, 3.2f) * sc,
                  seen(st, cols[rng.next() % cols.size()], y));
    });
}

Surface& addSurface(Stage& st, Surface s) {
    st.surfaces.push_back(std::move(s));
    return st.surfaces.back();
}

// A shelf board along a wall at design height `y` (what stands on it has its foot there), its
// wall at depth `foot`; with a rail, a thin bar runs along its front over what stands on it.
Surface& addShelf(Stage& st, const char* name, float x0, float x1, float y, float foot, Col wood,
                  bool withRail, float ceiling) {
    const float row = rowOf(y), lx = st.lightX;
    st.prop(foot, Box{x0 - 12, row - 4, x1 + 12, row + 22},
            [=](Canvas& c) { board(c, x0, x1, row, 6, 8, wood, lx); });
    if (withRail) {
        const Col brass = hex(0xb8903a);
        st.cover(foot - 0.9f, Box{x0, row - 4, x1, row + 4},
                 [=](Canvas& c, V2 s) { rail(c, x0 - s.x, x1 - s.x, row + 3 - s.y, 5, brass); });
    }
    Surface& sf = addSurface(st, {name, x0 + 2, x1 - 2, y, y, foot, ceiling, Rest::Wall});
    return sf;
}

// A trunk rising from its foot out of the top of the scene, with its bark and a shadow.
void trunkProp(Stage& st, float x, float w, float foot, Col bark, uint32_t seed) {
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
    const float dir = x1 > x0 ? 1.0f : -1.0f;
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
                    const V2 at = from + (tip - from) * (0.5f + 0.25f * k);
                    const float a = -0.6f * dir + 0.5f * k;
                    c.fill(turned(Ellipse{at.x + dir * 5, at.y, 6, 2.6f}, at.x, at.y, a),
                           k == 1 ? hex(0x5a9a3a) : hex(0x4a8a32));
                }
            });
}

void addSky(Stage& st, float x0, float x1, float y0, float y1, std::vector<uint32_t> kinds,
            float share) {
    Surface& s = addSurface(st, {"the sky", x0, x1, y0, y1, st.farY});
    s.rest = Rest::Air;
    s.kinds = std::move(kinds);
    s.share = share;
    s.likes = false;
    s.forObjects = false;
}

float onTheFloor(int) {
    return -1;
}

}  // namespace assetgen::scenes
