/*
 * Holds the maths under the painting: colours, signed distances for shapes, gradients, noise,
 * blurring and the pixel store. Distances are negative inside a shape and positive outside, with y
 * growing downwards. The canvas keeps floating-point colour premultiplied by alpha, which adding
 * masks and drawing one canvas on another both depend on. Callers work in units, and the density
 * turns these into pixels, while masks are placed in pixels directly. Export to an image comes
 * last: it divides the alpha back out, dithers and rounds to 8 bits.
 */
#include "tools/assetgen/Canvas.h"

#include <array>

namespace assetgen {

// `t` is not clamped, so values outside 0 to 1 overshoot. Colours here are straight, not
// premultiplied.
Col mix(Col a, Col b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
Col lighten(Col c, float t) {
    return mix(c, Col{1, 1, 1, c.a}, t);
}
Col darken(Col c, float t) {
    return mix(c, Col{0, 0, 0, c.a}, t);
}
Col withAlpha(Col c, float a) {
    return {c.r, c.g, c.b, a};
}

Col hsv(float h, float s, float v, float a) {
    // fmod keeps the sign, so a negative hue needs one more turn: -30 becomes 330.
    h = std::fmod(h, 360.0f);
    if (h < 0) {
        h += 360.0f;
    }
    const float c = v * s;
    const float hp = h / 60.0f;
    // The middle channel, which rises and falls across each pair of 60 degree sectors. Hue 30 at
    // full saturation and value gives hp = 0.5 and x = 0.5, so the result is (1, 0.5, 0).
    const float x = c * (1.0f - std::fabs(std::fmod(hp, 2.0f) - 1.0f));
    float r = 0, g = 0, b = 0;
    if (hp < 1) {
        r = c, g = x;
    } else if (hp < 2) {
        r = x, g = c;
    } else if (hp < 3) {
        g = c, b = x;
    } else if (hp < 4) {
        g = x, b = c;
    } else if (hp < 5) {
        r = x, b = c;
    } else {
        r = c, b = x;
    }
    const float m = v - c;
    return {r + m, g + m, b + m, a};
}

// ---- shapes ----------------------------------------------------------------------------------

float Ellipse::dist(float x, float y) const {
    // An estimate rather than the true distance: k0 is 1 on the edge, and dividing by k1 scales
    // the error to pixels. With radii 100 and 50, a point 110 to the right gives 1.1 * 0.1 / 0.011
    // = 10.
    const float px = x - cx, py = y - cy;
    const float k0 = std::hypot(px / rx, py / ry);
    const float k1 = std::hypot(px / (rx * rx), py / (ry * ry));
    // At the centre both terms vanish and the division would fail, so the smaller radius is
    // returned as the depth.
    if (k1 < 1e-6f) {
        return -std::min(rx, ry);
    }
    return k0 * (k0 - 1.0f) / k1;
}

float RRect::dist(float x, float y) const {
    const float hx = (x1 - x0) * 0.5f, hy = (y1 - y0) * 0.5f;
    // An oversized radius is cut to half the shorter side, which gives a pill, and a negative one
    // to 0.
    const float rr = std::clamp(r, 0.0f, std::min(hx, hy));
    // Measures from the inner box that joins the corner centres. For a 100 x 40 box with radius
    // 10, a point 5 beyond the middle of the right edge has qx = 15 and qy = -10, so the result is
    // 15 - 10 = 5.
    const float qx = std::fabs(x - (x0 + hx)) - (hx - rr);
    const float qy = std::fabs(y - (y0 + hy)) - (hy - rr);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - rr;
}

namespace {
float segmentDistance(V2 p, V2 a, V2 b) {
    const V2 pa = p - a, ba = b - a;
    const float bb = dot(ba, ba);
    // The clamp keeps the nearest point between the ends. A segment of no length counts as a
    // point.
    const float h = bb > 0.0f ? std::clamp(dot(pa, ba) / bb, 0.0f, 1.0f) : 0.0f;
    return len(pa - ba * h);
}
Box pointsBounds(const std::vector<V2>& pts) {
    // Starts inside out so that the first point sets all four sides. An empty list returns it
    // unchanged, with its minimum above its maximum.
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (V2 p : pts) {
        b = unite(b, Box{p.x, p.y, p.x, p.y});
    }
    return b;
}
}  // namespace

float Segment::dist(float x, float y) const {
    return segmentDistance({x, y}, a, b) - r;
}

float Stroke::dist(float x, float y) const {
    if (pts.empty()) {
        return 1e9f;
    }
    // Starting from the first point makes a stroke with a single point draw as a round dot.
    float d = len(V2{x, y} - pts[0]);
    for (size_t i = 1; i < pts.size(); ++i) {
        d = std::min(d, segmentDistance({x, y}, pts[i - 1], pts[i]));
    }
    return d - r;
}
Box Stroke::bounds() const {
    return pointsBounds(pts).grown(r);
}

float Poly::dist(float x, float y) const {
    const size_t n = pts.size();
    if (n < 3) {
        return 1e9f;
    }
    const V2 p{x, y};
    // Works with squared distances and takes one root at the end.
    float d = dot(p - pts[0], p - pts[0]);
    float s = 1.0f;
    // `j` trails `i` and starts at the last point, so the closing edge is included without
    // repeating the first point.
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const V2 e = pts[j] - pts[i];
        const V2 w = p - pts[i];
        const float ee = dot(e, e);
        const V2 b = w - e * (ee > 0 ? std::clamp(dot(w, e) / ee, 0.0f, 1.0f) : 0.0f);
        d = std::min(d, dot(b, b));
        // Tests whether this edge crosses a horizontal ray from the point. Each crossing flips the
        // sign, so an odd number means inside, whichever way the points wind. Using >= at one end
        // and < at the other counts a shared corner once.
        const bool c1 = p.y >= pts[i].y, c2 = p.y<pts[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
            s = -s;
        }
    }
    return s * std::sqrt(d);
}
Box Poly::bounds() const {
    return pointsBounds(pts);
}

float Pie::dist(float x, float y) const {
    const float dx = x - cx, dy = y - cy;
    const float dc = std::hypot(dx, dy) - r;
    // A full turn returns the plain circle, since the ray test below would leave a seam along the
    // start edge.
    if (sweep >= 2.0f * kPi) {
        return dc;
    }
    if (sweep <= 0.0f) {
        return 1e9f;
    }
    // Angles run clockwise from straight up: 0 is the top and a quarter turn is the right.
    auto rayEnd = [&](float a) { return V2{cx + std::sin(a) * r, cy - std::cos(a) * r}; };
    const V2 c{cx, cy};
    const float d1 = segmentDistance({x, y}, c, rayEnd(start));
    const float d2 = segmentDistance({x, y}, c, rayEnd(start + sweep));
    float t = std::atan2(dx, -dy) - start;
    // Brings the angle past `start` into one full turn. With start at 0.2 pi, a point straight
    // above gives -0.2 pi, which wraps to 1.8 pi and lies outside a sweep of 1.65 pi.
    t = std::fmod(t, 2.0f * kPi);
    if (t < 0) {
        t += 2.0f * kPi;
    }
    if (t <= sweep) {
        return std::max(dc, -std::min(d1, d2));
    }
    return std::min(d1, d2);
}

float Terrain::dist(float x, float y) const {
    if (top.empty()) {
        return 1e9f;
    }
    // Heights belong to column centres, so top[0] applies at x = 0.5. The clamp carries the end
    // heights on level past both sides.
    const float fx = std::clamp(x - 0.5f, 0.0f, static_cast<float>(top.size() - 1));
    const size_t i = static_cast<size_t>(fx);
    const size_t j = std::min(i + 1, top.size() - 1);
    const float t = fx - static_cast<float>(i);
    const float h = top[i] + (top[j] - top[i]) * t;
    const float slope = top[j] - top[i];
    // The vertical gap overstates the distance to a slope, so it is divided by the slope's length:
    // 10 above a slope of 1 gives about 7.07.
    const float d = (h - y) / std::sqrt(1.0f + slope * slope);
    return std::max(d, y - bottom);
}
Box Terrain::bounds() const {
    float lo = bottom;
    for (float v : top) {
        lo = std::min(lo, v);
    }
    return {0, lo, static_cast<float>(top.size()), bottom};
}

// Returns n + 1 points, including both ends exactly. The curve is pulled towards `c`: halfway
// along it is a quarter of `a`, half of `c` and a quarter of `b`. `n` must be at least 1, as 0
// would divide zero by zero.
std::vector<V2> quadCurve(V2 a, V2 c, V2 b, int n) {
    std::vector<V2> out;
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / n, u = 1 - t;
        out.push_back(a * (u * u) + c * (2 * u * t) + b * (t * t));
    }
    return out;
}

std::vector<V2> cubicCurve(V2 a, V2 c1, V2 c2, V2 b, int n) {
    std::vector<V2> out;
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / n, u = 1 - t;
        out.push_back(a * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) +
                      b * (t * t * t));
    }
    return out;
}

// Points go clockwise from the top, tips at even indices and inner corners at odd ones. The bevel
// in goldStar indexes them by this order, so it must not change.
Poly starShape(float cx, float cy, float outer, float inner, int points, float turn) {
    Poly p;
    for (int i = 0; i < points * 2; ++i) {
        const float a = turn + kPi * static_cast<float>(i) / static_cast<float>(points);
        const float r = (i % 2 == 0) ? outer : inner;
        p.pts.push_back({cx + std::sin(a) * r, cy - std::cos(a) * r});
    }
    return p;
}

// ---- paints ----------------------------------------------------------------------------------

Col sampleStops(const std::vector<Stop>& stops, float t) {
    if (stops.empty()) {
        return {};
    }
    // Stops must be in rising order of `t`. Positions before the first or after the last take the
    // end colours.
    if (t <= stops.front().t) {
        return stops.front().c;
    }
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].t) {
            const float span = stops[i].t - stops[i - 1].t;
            // With stops at 0.35 and 0.8, a position of 0.575 gives k = 0.5, an even blend of the
            // two.
            const float k = span > 0 ? (t - stops[i - 1].t) / span : 1.0f;
            return mix(stops[i - 1].c, stops[i].c, k);
        }
    }
    return stops.back().c;
}

Col Linear::operator()(float x, float y) const {
    const V2 d = b - a;
    const float dd = dot(d, d);
    // Projects the point onto the line from `a` to `b`, so colour is constant across it. If both
    // ends coincide, the first stop is used everywhere.
    const float t = dd > 0 ? dot(V2{x, y} - a, d) / dd : 0.0f;
    return sampleStops(stops, t);
}

Col Radial::operator()(float x, float y) const {
    return sampleStops(stops, r > 0 ? std::hypot(x - c.x, y - c.y) / r : 0.0f);
}

Linear vgrad(float y0, Col top, float y1, Col bottom) {
    return Linear{{0, y0}, {0, y1}, {{0, top}, {1, bottom}}};
}

Radial shaded(float cx, float cy, float r, Col base) {
    // The light sits up and to the left of the centre. The opposite edge is about 1.53 * r from
    // it, past the last stop at 1.45 * r, so it takes the darkest colour.
    return Radial{{cx - r * 0.35f, cy - r * 0.4f},
                  r * 1.45f,
                  {{0.0f, lighten(base, 0.55f)},
                   {0.3f, lighten(base, 0.12f)},
                   {0.75f, base},
                   {1.0f, darken(base, 0.35f)}}};
}

namespace {
// Unsigned arithmetic wraps by definition, negative coordinates included, so the same seed gives
// the same picture on each run.
uint32_t hash3(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
float lattice(int x, int y, uint32_t seed) {
    // A float holds 24-bit integers exactly, so both 0 and 1 can occur.
    return static_cast<float>(hash3(x, y, seed) & 0xffffff) / static_cast<float>(0xffffff);
}
}  // namespace

float noise2(float x, float y, uint32_t seed) {
    // floor rather than truncation keeps cells even below zero: -0.25 falls in cell -1 at offset
    // 0.75.
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    // Eases the offset so the slope is zero at the lattice points, which hides the grid: 0.25
    // becomes about 0.156.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
    const float c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float fbm(float x, float y, uint32_t seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave gets its own seed, and the step of 2.03 instead of 2 keeps the lattices from
        // lining up.
        sum += noise2(x, y, seed + static_cast<uint32_t>(i) * 17u) * amp;
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    // Dividing by the summed weights, 0.875 for three octaves, keeps the result within 0 to 1. At
    // least one octave is needed.
    return sum / norm;
}

// An xorshift step. A state of zero would stay zero, so it must start from something else.
uint32_t Rng::next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
}
// Includes both 0 and 1, so an index scaled from it can land one past the end.
float Rng::uniform() {
    return static_cast<float>(next() & 0xffffff) / static_cast<float>(0xffffff);
}

// ---- masks and the canvas --------------------------------------------------------------------

namespace {
// One box pass of radius k along rows (stride 1) or columns (stride w).
void boxPass(std::vector<float>& a, int w, int h, int k, bool rows) {
    const int lines = rows ? h : w;
    const int length = rows ? w : h;
    std::vector<float> line(static_cast<size_t>(length));
    const float norm = 1.0f / static_cast<float>(2 * k + 1);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float& {
            return rows ? a[static_cast<size_t>(l) * w + i] : a[static_cast<size_t>(i) * w + l];
        };
        // The line is copied first because the results overwrite the values still to be read.
        for (int i = 0; i < length; ++i) {
            line[i] = at(i);
        }
        float sum = 0;
        // Sums the window around index 0. From there each step adds one value and drops one, so
        // the cost does not grow with `k`. Values past the ends count as zero, so a mask without
        // padding darkens at its borders.
        for (int i = -k; i <= k; ++i) {
            sum += (i >= 0 && i < length) ? line[i] : 0.0f;
        }
        for (int i = 0; i < length; ++i) {
            at(i) = sum * norm;
            const int out = i - k, in = i + k + 1;
            sum -= (out >= 0 && out < length) ? line[out] : 0.0f;
            sum += (in >= 0 && in < length) ? line[in] : 0.0f;
        }
    }
}
}  // namespace

void Mask::blur(float radius) {
    // Three box passes each way come close to a Gaussian. Radius 2 gives k = 2 and a total reach
    // of 6. The minimum of 1 means that even radius 0 softens a little.
    const int k = std::max(1, static_cast<int>(std::lround(radius * 0.85f)));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(a, w, h, k, true);
        boxPass(a, w, h, k, false);
    }
}

// Members are initialised in the order of their declaration, so the density and pixel size must be
// declared before the fields computed from them. A density below 1 counts as 1, and 100 x 50 at
// density 2 holds 200 x 100 pixels.
Canvas::Canvas(int width, int height, int density)
    : w_(width * std::max(1, density)),
      h_(height * std::max(1, density)),
      density_(std::max(1, density)),
      d_(static_cast<float>(density_)),
      u_(1.0f / d_),
      px_(static_cast<size_t>(w_) * h_ * 4, 0.0f) {}

// Adds light instead of painting over: two pieces that each cover half a pixel make it full, where
// normal blending would reach 0.75. The position is not checked here, so callers must stay inside
// the canvas.
void Canvas::add(int x, int y, Col c, float coverage) {
    const float a = c.a * coverage;
    if (a <= 0.0f) {
        return;
    }
    float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    p[0] = std::min(1.0f, p[0] + c.r * a);
    p[1] = std::min(1.0f, p[1] + c.g * a);
    p[2] = std::min(1.0f, p[2] + c.b * a);
    p[3] = std::min(1.0f, p[3] + a);
    // Keep premultiplied colour within its alpha.
    p[0] = std::min(p[0], p[3]);
    p[1] = std::min(p[1], p[3]);
    p[2] = std::min(p[2], p[3]);
}

void Canvas::addMask(const Mask& m, Col c) {
    for (int y = 0; y < m.h; ++y) {
        const int py = m.y0 + y;
        // A mask may hang over any side, so rows and pixels outside are skipped.
        if (py < 0 || py >= h_) {
            continue;
        }
        for (int x = 0; x < m.w; ++x) {
            const int px = m.x0 + x;
            if (px >= 0 && px < w_) {
                add(px, py, c, m.a[static_cast<size_t>(y) * m.w + x]);
            }
        }
    }
}

void Canvas::draw(const Canvas& src, float ux, float uy, float unitScale, float opacity) {
    // Also protects the divisions by `scale` below. `src` must be a different canvas, as its
    // pixels are read while this one is written.
    if (unitScale <= 0.0f || src.w_ == 0 || src.h_ == 0) {
        return;
    }
    // In pixels from here on.
    const float x = ux * d_, y = uy * d_;
    // Target pixels per source pixel: a source of density 2 on a canvas of density 1 is halved at
    // unit scale 1.
    const float scale = unitScale * d_ / src.d_;
    const int dx0 = std::max(0, static_cast<int>(std::floor(x)));
    const int dy0 = std::max(0, static_cast<int>(std::floor(y)));
    const int dx1 = std::min(w_, static_cast<int>(std::ceil(x + src.w_ * scale)));
    const int dy1 = std::min(h_, static_cast<int>(std::ceil(y + src.h_ * scale)));
    // Samples per axis, so shrinking averages the source instead of skipping pixels. A 512 icon
    // drawn at 128 takes 4 x 4 samples, and at 16 it would need 32 but is held to 8.
    const int n = std::clamp(static_cast<int>(std::ceil(1.0f / scale)), 1, 8);
    auto sample = [&src](float sx, float sy, int ch) {
        // Bilinear on premultiplied values; outside the source is transparent.
        sx -= 0.5f;
        // Pixel centres lie at halves, so after this shift position 3.5 reads pixel 3 alone.
        sy -= 0.5f;
        const int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
        const float tx = sx - ix, ty = sy - iy;
        auto at = [&](int px, int py) {
            if (px < 0 || py < 0 || px >= src.w_ || py >= src.h_) {
                return 0.0f;
            }
            return src.pixel(px, py)[ch];
        };
        const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
        const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
        return top + (bottom - top) * ty;
    };
    for (int py = dy0; py < dy1; ++py) {
        for (int px = dx0; px < dx1; ++px) {
            std::array<float, 4> acc{};
            for (int sy = 0; sy < n; ++sy) {
                for (int sx = 0; sx < n; ++sx) {
                    // Maps the centre of each subsample back into source pixels.
                    const float fx = (px + (sx + 0.5f) / n - x) / scale;
                    const float fy = (py + (sy + 0.5f) / n - y) / scale;
                    for (int ch = 0; ch < 4; ++ch) {
                        acc[ch] += sample(fx, fy, ch);
                    }
                }
            }
            const float inv = opacity / static_cast<float>(n * n);
            float* p = &px_[(static_cast<size_t>(py) * w_ + px) * 4];
            const float a = acc[3] * inv;
            for (int ch = 0; ch < 4; ++ch) {
                // Opacity is already part of the average, so colour and alpha fade together. Being
                // premultiplied, the source is added as it is, and what lies beneath is reduced by
                // the source's alpha.
                p[ch] = acc[ch] * inv + p[ch] * (1.0f - a);
            }
        }
    }
}

Mask Canvas::alphaMask(float margin) const {
    Mask m;
    // The negative origin keeps canvas pixel (0, 0) at its own place inside the wider mask: a
    // margin of 7.2 becomes 8, and that pixel sits at column 8, row 8.
    const int mg = static_cast<int>(std::ceil(margin));
    m.x0 = -mg;
    m.y0 = -mg;
    m.w = w_ + 2 * mg;
    m.h = h_ + 2 * mg;
    m.a.assign(static_cast<size_t>(m.w) * m.h, 0.0f);
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            m.a[static_cast<size_t>(y + mg) * m.w + (x + mg)] = pixel(x, y)[3];
        }
    }
    return m;
}

q2d::Image Canvas::toImage() const {
    // A 4x4 ordered dither of half a step keeps wide gradients free of bands.
    static constexpr float kBayer[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
    q2d::Image img;
    img.width = w_;
    img.height = h_;
    img.rgba.resize(static_cast<size_t>(w_) * h_ * 4);
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            const float* p = pixel(x, y);
            uint8_t* o = &img.rgba[(static_cast<size_t>(y) * w_ + x) * 4];
            const float a = std::clamp(p[3], 0.0f, 1.0f);
            const uint8_t a8 = static_cast<uint8_t>(std::lround(a * 255.0f));
            o[3] = a8;
            // Alpha that rounds to zero leaves no colour to recover, and skipping it avoids
            // dividing by zero.
            if (a8 == 0) {
                o[0] = o[1] = o[2] = 0;
                continue;
            }
            // Ranges from about -0.47 to 0.47, so a value that is already whole does not change. A
            // value of 100.25 rounds up to 101 in 4 of the 16 cells, and the average stays 100.25.
            const float dither = (kBayer[(y & 3) * 4 + (x & 3)] + 0.5f) / 16.0f - 0.5f;
            for (int ch = 0; ch < 3; ++ch) {
                // Dividing by alpha turns the premultiplied colour back into the straight colour
                // stored in the image.
                const float v = std::clamp(p[ch] / a, 0.0f, 1.0f) * 255.0f + dither;
                o[ch] = static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
            }
        }
    }
    return img;
}

}  // namespace assetgen
