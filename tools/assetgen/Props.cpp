/*
 * Paints scenery onto a canvas by layering filled shapes from back to front: often a soft shadow,
 * then the body, then lit and shaded details, so the order of the fills inside a painter decides
 * what stays visible. The painters keep no state between calls. Variation comes from a local Rng
 * or from noise, mostly fed by the caller's seed, so adding or moving a draw shifts the values
 * that later draws in that painter get. Where lightX matters, a positive value lights the left
 * side and throws shadows to the right. ground returns a table of heights that topAt reads back.
 */
#include "tools/assetgen/Props.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/Art.h"

namespace assetgen {

// Sums the waves onto the base row, column by column. The table holds 1025 entries, one for each
// column from 0 to 1024 inclusive, which is what lets topAt clamp to kSceneW and still hit a valid
// entry.
Terrain ground(float base, std::initializer_list<Wave> waves, float roughness, uint32_t seed) {
    Terrain t;
    t.bottom = kSceneH + 4;
    t.top.resize(static_cast<size_t>(kSceneW) + 1);
    for (size_t x = 0; x < t.top.size(); ++x) {
        const float fx = static_cast<float>(x);
        float y = base;
        for (const Wave& w : waves) {
            y += w.amp * std::sin(fx * w.freq + w.phase);
        }
        // Recentres noise of 0 to 1 on zero: with a roughness of 6, a value of 0.75 lowers the
        // line by 3 pixels and 0.25 raises it by 3, as y grows downwards.
        if (roughness > 0) {
            y += roughness * (fbm(fx * 0.012f, 3.7f, seed, 3) - 0.5f) * 2.0f;
        }
        t.top[x] = y;
    }
    return t;
}

// Takes the column at or left of x without blending, so 10.9 reads column 10. Positions off the
// scene get its first or last column. The terrain must hold kSceneW + 1 heights, as one from
// ground does.
float topAt(const Terrain& t, float x) {
    return t.top[static_cast<size_t>(std::clamp(x, 0.0f, kSceneW))];
}

// The fill covers the whole scene while the gradient runs from row 0 to y1, so y1 can be set to
// the horizon to fit the full range of colours above it.
void sky(Canvas& c, std::vector<Stop> stops, float y1) {
    c.fill(RRect{0, 0, kSceneW, kSceneH, 0}, Linear{{0, 0}, {0, y1}, std::move(stops)});
}

// The halo goes down first so that the disc covers its middle. The disc's gradient ends in the
// plain colour at the rim, where it meets a halo of that same colour.
void sun(Canvas& c, float x, float y, float r, Col col) {
    c.glow(Circle{x, y, r * 1.3f}, r * 0.6f, withAlpha(col, 0.35f));
    c.fill(Circle{x, y, r},
           Radial{{x, y}, r, {{0, lighten(col, 0.7f)}, {0.7f, lighten(col, 0.25f)}, {1, col}}});
}

// The point (x, y) is the middle of the left puff, not of the cloud: with s = 1 the shape runs
// from x - 30 to x + 104. The body's gradient starts at the top of the tallest puff, 16 + 38 = 54
// above y.
void cloud(Canvas& c, float x, float y, float s, float alpha) {
    auto shape = Circle{x, y, 30 * s} | Circle{x + 36 * s, y - 16 * s, 38 * s} |
                 Circle{x + 76 * s, y - 2 * s, 28 * s} |
                 RRect{x - 22 * s, y - 4 * s, x + 100 * s, y + 26 * s, 14 * s};
    c.shadow(shape, 0, 8 * s, 8, hex(0x6f8fb8, 0.18f * alpha));
    c.fill(shape, vgrad(y - 54 * s, hex(0xffffff), y + 26 * s, hex(0xdfe8f4)), alpha);
}

// Just the sign of lightX counts here, with zero taken as left. The gradient is centred 60 pixels
// outside that side and 80 above the top, so its brightest point lies off the picture.
void lightFromAbove(Canvas& c, float lightX, Col col, float strength) {
    const float cx = lightX >= 0 ? -60.0f : kSceneW + 60.0f;
    c.fill(RRect{0, 0, kSceneW, kSceneH, 0},
           Radial{{cx, -80}, 900, {{0, withAlpha(col, strength)}, {1, withAlpha(col, 0.0f)}}});
}

// Widens the shadow and shifts it by the same amount, so with lightX at 1 or -1 the end nearest
// the light stays at the foot while the other stretches away. For x0 = 100, x1 = 140, reach = 40
// and lightX = 1, half is 20 + 20 = 40 and the centre 120 + 20 = 140, giving 100 to 180.
void groundShadow(Canvas& c, float x0, float x1, float y, float reach, float lightX, float alpha) {
    const float half = (x1 - x0) * 0.5f + std::fabs(lightX) * reach * 0.5f;
    const float cx = (x0 + x1) * 0.5f + lightX * reach * 0.5f;
    const float ry = std::max(2.0f, reach * 0.18f);
    c.shadow(Ellipse{cx, y - ry * 0.6f, half, ry}, 0, 0, std::max(1.5f, ry * 0.5f),
             hex(0x1a1008, alpha));
}

// The two flags split the tree into separate calls, so that something can be painted between trunk
// and crown; with both set nothing is painted. The seed affects the crown's dabs alone. For h =
// 100 the crown's centre is 72 above the foot and r is 26; its highest blob reaches 1.3 r above
// that centre, about 106 above the foot, so the tree ends slightly taller than h.
void leafyTree(Canvas& c, float x, float footY, float h, Col leaves, uint32_t seed, float lightX,
               bool trunkOnly, bool crownOnly) {
    const Col bark = hex(0x7a4e2d);
    // Half the trunk's width at the foot. The trunk stops at 0.6 h, inside the crown, whose main
    // circle starts at 0.46 h, so its cut top is hidden once the crown is painted.
    const float tw = h * 0.07f;
    const float cy = footY - h * 0.72f;
    const float r = h * 0.26f;
    if (!crownOnly) {
        groundShadow(c, x - tw, x + tw, footY, h * 0.5f, lightX, 0.35f);
        c.fill(Poly{{{x - tw, footY},
                     {x + tw, footY},
                     {x + tw * 0.6f, footY - h * 0.6f},
                     {x - tw * 0.6f, footY - h * 0.6f}}},
               Linear{{x - tw, 0},
                      {x + tw, 0},
                      {{0, lightX > 0 ? lighten(bark, 0.15f) : darken(bark, 0.35f)},
                       {0.5f, bark},
                       {1, lightX > 0 ? darken(bark, 0.35f) : lighten(bark, 0.15f)}}});
        c.fill(Segment{{x, footY - h * 0.45f}, {x + h * 0.16f, footY - h * 0.62f}, tw * 0.35f},
               bark);
        // Roots spreading into the ground.
        c.fill(Poly{{{x - tw * 1.8f, footY}, {x - tw * 0.6f, footY - tw}, {x, footY}}}, bark);
        c.fill(Poly{{{x + tw * 1.8f, footY}, {x + tw * 0.6f, footY - tw}, {x, footY}}},
               darken(bark, 0.2f));
    }
    if (trunkOnly) {
        return;
    }
    Rng rng(seed);
    auto blob = [&](float dx, float dy, float rr) { return Circle{x + dx, cy + dy, rr}; };
    auto crown = blob(0, 0, r) | blob(-r * 0.8f, r * 0.25f, r * 0.75f) |
                 blob(r * 0.8f, r * 0.2f, r * 0.78f) | blob(-r * 0.35f, -r * 0.6f, r * 0.7f) |
                 blob(r * 0.4f, -r * 0.55f, r * 0.72f);
    c.shadow(crown, lightX * r * 0.12f, r * 0.1f, r * 0.12f, hex(0x000000, 0.2f));
    c.fill(crown, Radial{{x - lightX * r * 0.7f, cy - r * 0.6f},
                         r * 2.2f,
                         {{0, lighten(leaves, 0.3f)}, {0.5f, leaves}, {1, darken(leaves, 0.35f)}}});
    for (int i = 0; i < 9; ++i) {
        const float dx = rng.range(-r, r), dy = rng.range(-r * 0.8f, r * 0.2f);
        // A dab is lit when it falls on the light's side: left of the middle for a positive
        // lightX, right of it for a negative one.
        const bool lit = (dx < 0) == (lightX > 0);
        c.fill(Circle{x + dx, cy + dy, r * rng.range(0.12f, 0.22f)},
               withAlpha(lit ? lighten(leaves, 0.35f) : darken(leaves, 0.2f), 0.45f));
    }
}

// Tiers are painted from the top down, each lower one starting inside the one above so that no gap
// opens between them. With h = 100 they span 100 to 50, 76 to 32 and 52 to 14 above the foot, and
// the trunk, 20 high, ends under the lowest tier.
void pine(Canvas& c, float x, float footY, float h, Col col, bool snow) {
    c.fill(RRect{x - h * 0.04f, footY - h * 0.2f, x + h * 0.04f, footY, 2}, hex(0x5a3b24));
    for (int i = 0; i < 3; ++i) {
        const float top = footY - h + i * h * 0.24f;
        const float bottom = footY - h * 0.14f - (2 - i) * h * 0.18f;
        const float half = h * (0.2f + i * 0.08f);
        Poly tier{{{x, top}, {x + half, bottom}, {x - half, bottom}}};
        c.fill(tier, Linear{{x - half, 0},
                            {x + half, 0},
                            {{0, lighten(col, 0.15f)}, {0.5f, col}, {1, darken(col, 0.3f)}}});
        if (snow) {
            // The half plane keeps what lies above its row, so snow caps the upper 35% of the
            // tier; the flat ellipse then lays snow along its lower edge.
            c.fill(tier & HalfPlane{{0, top + (bottom - top) * 0.35f}, {0, 1}},
                   hex(0xf4f9ff, 0.95f));
            c.fill(Ellipse{x, bottom, half * 0.9f, h * 0.025f}, hex(0xf4f9ff, 0.9f));
        }
    }
}

void bush(Canvas& c, float x, float footY, float w, float h, Col col, uint32_t seed, float lightX) {
    Rng rng(seed);
    groundShadow(c, x - w * 0.5f, x + w * 0.5f, footY, h * 0.6f, lightX, 0.3f);
    auto shape = Ellipse{x, footY - h * 0.45f, w * 0.5f, h * 0.5f} |
                 Circle{x - w * 0.22f, footY - h * 0.62f, h * 0.36f} |
                 Circle{x + w * 0.2f, footY - h * 0.66f, h * 0.34f};
    // Cut at the foot line, as the ellipse and circles would otherwise bulge below the ground.
    c.fill(shape & HalfPlane{{0, footY}, {0, 1}}, darken(col, 0.35f));
    // Leaves over the dark mass, lit on the light's side.
    const int leaves = static_cast<int>(w * h / 22.0f);
    for (int i = 0; i < leaves; ++i) {
        const float lx = rng.range(x - w * 0.5f, x + w * 0.5f);
        const float ly = rng.range(footY - h * 1.05f, footY - 2);
        // Distances are negative inside the shape, so this drops leaves outside it or within 1.5
        // pixels of its edge and keeps the outline from fraying.
        if (shape.dist(lx, ly) > -1.5f) {
            continue;
        }
        // Brightness starts at 0.5 and changes with the side and the height. With lightX = 1, a
        // leaf at the top left corner gets 0.5 + 0.5 - 0 = 1, and one at the bottom right 0.5 -
        // 0.5 - 0.4, clamped to 0.
        const float lit =
            std::clamp(0.5f - lightX * (lx - x) / w - (ly - (footY - h)) / h * 0.4f, 0.0f, 1.0f);
        const Col leaf = mix(darken(col, 0.25f), lighten(col, 0.3f), lit);
        const float a = rng.range(0, kPi);
        c.fill(turned(Ellipse{lx, ly, rng.range(2.5f, 4.5f), rng.range(1.4f, 2.2f)}, lx, ly, a),
               leaf);
    }
}
// The noise changes twenty times faster down the wood than along it, which stretches it into level
// streaks. It is read at canvas positions, so boxes side by side with the same seed share one
// unbroken grain.
void woodGrain(Canvas& c, Box b, Col wood, uint32_t seed) {
    c.fill(RRect{b.x0, b.y0, b.x1, b.y1, 0}, [=](float x, float y) {
        const float g = fbm(x * 0.006f, y * 0.12f, seed, 3);
        return mix(darken(wood, 0.12f), lighten(wood, 0.12f), g);
    });
}

// The row `top` runs through the middle of the top face. With top = 300, depth = 12 and thick =
// 10, that face spans 294 to 306 and the front 306 to 316. The edge lines come last because the
// grain would cover them.
void board(Canvas& c, float x0, float x1, float top, float depth, float thick, Col wood,
           float lightX, float shadowReach) {
    const float face = top - depth * 0.5f, front = top + depth * 0.5f;
    c.shadow(RRect{x0, face, x1, front + thick, 2}, lightX * shadowReach * 0.6f, shadowReach * 0.5f,
             shadowReach * 0.35f, hex(0x000000, 0.28f));
    // Reaches one pixel under the front face so that no gap shows between the two.
    c.fill(RRect{x0, face, x1, front + 1, 1.5f}, lighten(wood, 0.18f));
    woodGrain(c, Box{x0, front, x1, front + thick}, wood, 77);
    c.fill(RRect{x0, front + thick - 1.5f, x1, front + thick, 0.5f}, darken(wood, 0.35f));
    c.fill(RRect{x0, front, x1, front + 1.2f, 0}, lighten(wood, 0.35f));
}

void rail(Canvas& c, float x0, float x1, float top, float above, Col col) {
    const float y = top - above;
    c.fill(RRect{x0, y - 1.2f, x1, y + 1.2f, 1.2f}, col);
    c.fill(RRect{x0, y - 1.2f, x1, y - 0.4f, 0.4f}, lighten(col, 0.35f));
    // At least two posts, which also keeps the division by posts - 1 below from being by zero. A
    // rail 200 long gets 4 + 1 = 5 posts, inset 2 pixels at either end and so 49 apart.
    const int posts = std::max(2, static_cast<int>((x1 - x0) / 46.0f) + 1);
    for (int i = 0; i < posts; ++i) {
        const float px = x0 + 2 + (x1 - x0 - 4) * static_cast<float>(i) / (posts - 1);
        c.fill(RRect{px - 1.1f, y, px + 1.1f, top + 1, 0.5f}, darken(col, 0.15f));
    }
}

// Works in three stages: roughen the outline, shade the inside pixel by pixel, then lay the level
// tops, the contour and the cracks over it. The later stages use the roughened outline and its
// bounds, not the polygon passed in.
void rock(Canvas& c, const Poly& shape, Col col, float lightX, uint32_t seed,
          std::vector<float> flats, Col moss, bool strata) {
    // A rough outline: every edge broken into short steps that wander off the line, except
    // where a flat top carries things.
    auto onFlat = [&](float y) {
        return std::any_of(flats.begin(), flats.end(),
                           [y](float f) { return std::fabs(y - f) < 5; });
    };
    Poly rough;
    const size_t n = shape.pts.size();
    for (size_t i = 0; i < n; ++i) {
        const V2 a = shape.pts[i], b = shape.pts[(i + 1) % n];
        const float l = len(b - a);
        // Each edge adds its start and the points between, and the next edge adds the end. An edge
        // 40 long makes 4 steps, at 0, 10, 20 and 30. Repeated corners have length 0 and so get
        // one step and a zero normal instead of a division by zero.
        const int steps = std::max(1, static_cast<int>(l / 9.0f));
        const V2 normal = l > 0 ? V2{(b.y - a.y) / l, -(b.x - a.x) / l} : V2{0, 0};
        for (int k = 0; k < steps; ++k) {
            const float t = static_cast<float>(k) / steps;
            V2 p = a + (b - a) * t;
            // Points that stay put: edges with both ends on flat rows, so things stand level; the
            // canvas's bottom rows, so no gap opens there; and the corners, so the overall shape
            // holds.
            const bool keep = (onFlat(a.y) && onFlat(b.y)) || p.y > c.height() - 2 || k == 0;
            if (!keep) {
                const float wob = (fbm(p.x * 0.05f, p.y * 0.05f, seed + 7, 3) - 0.5f) * 7.0f;
                p = p + normal * wob;
            }
            rough.pts.push_back(p);
        }
    }
    const Box b = rough.bounds();
    // Swapping the ends makes t below run from 0 on the lit side to 1 on the far side either way.
    // With lightX negative and bounds 100 to 300, x = 250 gives -50 / -200 = 0.25.
    const float lx0 = lightX > 0 ? b.x0 : b.x1, lx1 = lightX > 0 ? b.x1 : b.x0;
    c.fill(rough, [=](float x, float y) {
        const float t = std::clamp((x - lx0) / (lx1 - lx0), 0.0f, 1.0f);
        const float big = fbm(x * 0.012f, y * 0.012f, seed, 3);
        const float fine = fbm(x * 0.06f, y * 0.06f, seed + 1, 3);
        Col base = mix(lighten(col, 0.25f), darken(col, 0.32f), t * 0.85f);
        // Layers build on one another: broad pale patches, then fine dark mottling, then moss,
        // then strata, so the bands also run across the moss. Mottling starts where the noise
        // passes 0.5 and is full at 0.9.
        base = mix(base, mix(base, lighten(col, 0.12f), 0.6f), std::clamp(big - 0.4f, 0.0f, 0.5f));
        base = mix(base, darken(base, 0.22f), std::clamp((fine - 0.5f) * 2.5f, 0.0f, 1.0f));
        if (moss.a > 0) {
            const float m = fbm(x * 0.025f, y * 0.025f, seed + 2, 3);
            base = mix(base, moss, std::clamp((m - 0.55f) * 3.0f, 0.0f, 0.7f) * moss.a);
        }
        if (strata) {
            const float band = std::sin(y * 0.21f + fbm(x * 0.01f, y * 0.02f, seed + 3, 2) * 4.0f);
            base = mix(base, darken(base, 0.14f), std::clamp(band, 0.0f, 1.0f) * 0.6f);
        }
        // Just the lowest 40% darkens, gradually towards the base. The lower limit of 1 avoids
        // dividing by zero on a rock with no height.
        const float fromTop = (y - b.y0) / std::max(1.0f, b.y1 - b.y0);
        return mix(base, darken(base, 0.25f), std::clamp(fromTop - 0.6f, 0.0f, 0.4f));
    });
    for (float f : flats) {
        c.fill(rough & RRect{b.x0, f - 4, b.x1, f + 3, 0}, withAlpha(lighten(col, 0.35f), 0.7f));
        c.fill(rough & RRect{b.x0, f + 3, b.x1, f + 4.5f, 0}, withAlpha(darken(col, 0.35f), 0.5f));
    }
    c.fill(outline(rough, 0.9f), withAlpha(darken(col, 0.45f), 0.6f));
    Rng rng(seed);
    for (int i = 0; i < static_cast<int>((b.x1 - b.x0) * (b.y1 - b.y0) / 2500.0f) + 3; ++i) {
        const float x = rng.range(b.x0 + 8, b.x1 - 8), y = rng.range(b.y0 + 12, b.y1 - 6);
        // Leaves out cracks that would start between 5 above and 11 below a flat row, so the pale
        // tops stay unbroken.
        if (onFlat(y) || onFlat(y - 6)) {
            continue;
        }
        // Start points come from the bounding box and may lie outside the rock, hence the cut to
        // its outline.
        c.fill(Stroke{quadCurve({x, y}, {x + rng.range(-6, 6), y + 6},
                                {x + rng.range(-8, 8), y + rng.range(8, 16)}, 6),
                      0.7f} &
                   rough,
               withAlpha(darken(col, 0.45f), 0.5f));
    }
}
// ---- cover ----------------------------------------------------------------------------------

void tuft(Canvas& c, V2 foot, float h, Col col, uint32_t seed) {
    Rng rng(seed);
    const int blades = 5 + static_cast<int>(rng.next() % 3);
    for (int b = 0; b < blades; ++b) {
        const float spread = (static_cast<float>(b) - (blades - 1) * 0.5f) * h * 0.16f;
        const float lean = spread * rng.range(1.2f, 2.4f) + rng.range(-2, 2);
        const float bh = h * rng.range(0.6f, 1.0f);
        const Col shade = b % 3 == 0 ? lighten(col, 0.22f) : (b % 3 == 1 ? col : darken(col, 0.2f));
        c.fill(Stroke{quadCurve({foot.x + spread, foot.y + 0.5f},
                                {foot.x + spread + lean * 0.3f, foot.y - bh * 0.6f},
                                {foot.x + spread + lean, foot.y - bh}, 5),
                      std::max(0.7f, h * 0.07f)},
               shade);
    }
}

// Five fronds stand about 0.45 radians apart, with 0 upright. The middle control point is high and
// close to the foot, so each frond rises first and then arches outwards. Leaflets skip the foot
// and shrink towards the tip.
void fern(Canvas& c, V2 foot, float h, Col col, uint32_t seed) {
    Rng rng(seed);
    for (int f = -2; f <= 2; ++f) {
        const float dir = static_cast<float>(f) * 0.45f + rng.range(-0.1f, 0.1f);
        const V2 tip{foot.x + std::sin(dir) * h * 1.1f, foot.y - std::cos(dir) * h * 0.9f};
        const V2 mid{foot.x + std::sin(dir) * h * 0.35f, foot.y - h * 0.85f};
        const std::vector<V2> spine = quadCurve(foot, mid, tip, 8);
        const Col shade = f == 0 ? lighten(col, 0.15f) : (f < 0 ? col : darken(col, 0.15f));
        c.fill(Stroke{spine, std::max(0.6f, h * 0.04f)}, darken(shade, 0.2f));
        for (size_t k = 1; k < spine.size(); ++k) {
            const float size = h * 0.13f * (1.0f - static_cast<float>(k) / spine.size() * 0.6f);
            const V2 p = spine[k];
            c.fill(turned(Ellipse{p.x - size * 0.6f, p.y, size * 0.7f, size * 0.28f}, p.x, p.y,
                          dir - 0.5f),
                   shade);
            c.fill(turned(Ellipse{p.x + size * 0.6f, p.y, size * 0.7f, size * 0.28f}, p.x, p.y,
                          dir + 0.5f),
                   shade);
        }
    }
}

void leafOnGround(Canvas& c, V2 at, float s, float angle, Col col) {
    Poly leaf;
    for (V2 p : quadCurve({-s, 0}, {0, -s * 0.7f}, {s, 0}, 8)) {
        leaf.pts.push_back(p);
    }
    for (V2 p : quadCurve({s, 0}, {0, s * 0.7f}, {-s, 0}, 8)) {
        leaf.pts.push_back(p);
    }
    const float cs = std::cos(angle), sn = std::sin(angle);
    for (V2& p : leaf.pts) {
        // Turns the leaf about `at` and flattens its height to 0.45, so it seems to lie on the
        // ground. For s = 10 at a quarter turn, the tip lands 4.5 below the middle, not 10.
        p = V2{at.x + p.x * cs - p.y * sn * 0.45f, at.y + p.x * sn * 0.45f + p.y * cs * 0.45f};
    }
    c.fill(leaf, col);
    c.fill(Segment{{at.x - s * cs * 0.9f, at.y - s * sn * 0.4f},
                   {at.x + s * cs * 0.9f, at.y + s * sn * 0.4f},
                   0.5f},
           darken(col, 0.3f));
}

// Sinking the ellipse by 0.3 h and making it 1.3 h tall puts its top exactly h above the foot
// while its sides meet the ground steeply. The cut 1.5 below the foot removes the rest.
void drift(Canvas& c, V2 foot, float w, float h, Col shade) {
    const auto shape = Ellipse{foot.x, foot.y + h * 0.3f, w * 0.5f, h * 1.3f} &
                       HalfPlane{{0, foot.y + 1.5f}, {0, 1}};
    c.fill(shape, Linear{{0, foot.y - h}, {0, foot.y + 1}, {{0, hex(0xffffff)}, {1, shade}}});
    c.fill(Ellipse{foot.x - w * 0.12f, foot.y - h * 0.55f, w * 0.22f, h * 0.18f},
           hex(0xffffff, 0.8f));
}

void waveCrest(Canvas& c, V2 left, float w, float h, Col water) {
    Poly band;
    const int n = std::max(4, static_cast<int>(w / 4));
    std::vector<V2> crest;
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / n;
        const float x = left.x + w * t;
        // Both sine terms are zero at t = 0 and t = 1, so the crest starts and ends at left.y. The
        // band under it fades to nothing, so its lower edge does not show.
        const float lift = std::sin(t * kPi) * h * 0.35f;
        crest.push_back({x, left.y - lift + std::sin(t * kPi * 3.0f) * 0.8f});
    }
    band.pts = crest;
    band.pts.push_back({left.x + w, left.y + h});
    band.pts.push_back({left.x, left.y + h});
    c.fill(band,
           Linear{{0, left.y - h * 0.35f},
                  {0, left.y + h},
                  {{0, withAlpha(lighten(water, 0.1f), 0.85f)}, {1, withAlpha(water, 0.0f)}}});
    c.fill(Stroke{crest, 1.1f}, hex(0xffffff, 0.6f));
}

void seaweed(Canvas& c, V2 foot, float h, Col col, uint32_t seed) {
    Rng rng(seed);
    for (int s = 0; s < 3; ++s) {
        const float phase = rng.range(0, 6.28f), sway = rng.range(3, 7);
        const float sh = h * rng.range(0.6f, 1.0f), dx = rng.range(-h * 0.15f, h * 0.15f);
        std::vector<V2> pts;
        for (int k = 0; k <= 10; ++k) {
            const float t = k / 10.0f;
            // Sway and drift are multiplied by t, so all three strands share one foot and swing
            // more towards their tips.
            pts.push_back(
                {foot.x + dx * t + std::sin(t * 5.0f + phase) * sway * t, foot.y - sh * t});
        }
        c.fill(Stroke{pts, std::max(1.0f, h * 0.06f)}, s == 1 ? lighten(col, 0.2f) : col);
    }
}

void pebble(Canvas& c, V2 at, float r, Col col) {
    c.fill(Ellipse{at.x + 0.6f, at.y + 0.5f, r * 1.1f, r * 0.6f}, hex(0x000000, 0.25f));
    c.fill(Ellipse{at.x, at.y, r, r * 0.62f}, col);
    c.fill(Ellipse{at.x - r * 0.3f, at.y - r * 0.22f, r * 0.35f, r * 0.18f},
           withAlpha(lighten(col, 0.5f), 0.7f));
}

void sandMound(Canvas& c, V2 foot, float w, float h, Col sand) {
    const auto shape =
        Ellipse{foot.x, foot.y + 1.0f, w * 0.5f, h} & HalfPlane{{0, foot.y + 1.5f}, {0, 1}};
    c.fill(shape, Linear{{0, foot.y - h},
                         {0, foot.y + 1.5f},
                         {{0, lighten(sand, 0.15f)}, {1, darken(sand, 0.05f)}}});
}

void flowerTuft(Canvas& c, V2 foot, float h, Col leaf, Col petal, uint32_t seed) {
    tuft(c, foot, h * 0.8f, leaf, seed);
    // A different seed from the tuft's keeps the flowers from repeating its draws. They are
    // painted after it, so heads and stems lie over the blades.
    Rng rng(seed + 1);
    for (int i = 0; i < 2; ++i) {
        const V2 f{foot.x + rng.range(-h * 0.3f, h * 0.3f), foot.y - h * rng.range(0.7f, 1.0f)};
        c.fill(Segment{{f.x, f.y}, {f.x + rng.range(-1, 1), foot.y}, 0.6f}, darken(leaf, 0.1f));
        for (int p = 0; p < 5; ++p) {
            const float a = p * 2.0f * kPi / 5.0f;
            c.fill(Circle{f.x + std::cos(a) * h * 0.09f, f.y + std::sin(a) * h * 0.09f, h * 0.08f},
                   petal);
        }
        c.fill(Circle{f.x, f.y, h * 0.06f}, hex(0xffd84a));
    }
}

}  // namespace assetgen
