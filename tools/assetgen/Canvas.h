#pragma once
// A float RGBA canvas and the antialiased shapes the painters draw on it. Shapes are signed
// distance functions in pixels (negative inside), so every edge gets exact coverage and shapes
// combine by min/max. Image coordinates: x to the right, y downwards.

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/backends/Backend.h"

namespace assetgen {

inline constexpr float kPi = 3.14159265358979f;

struct Col {
    float r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB with an alpha.
constexpr Col hex(uint32_t rgb, float a = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
            a};
}
Col mix(Col a, Col b, float t);
Col lighten(Col c, float t);  // towards white
Col darken(Col c, float t);   // towards black
Col withAlpha(Col c, float a);
// Hue in degrees, saturation and value 0..1.
Col hsv(float h, float s, float v, float a = 1.0f);

struct V2 {
    float x = 0, y = 0;
};
inline V2 operator+(V2 a, V2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline V2 operator-(V2 a, V2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline V2 operator*(V2 a, float s) {
    return {a.x * s, a.y * s};
}
inline float dot(V2 a, V2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float len(V2 a) {
    return std::sqrt(dot(a, a));
}

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Box grown(float d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
};
inline Box unite(Box a, Box b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
inline Box intersect(Box a, Box b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// ---- shapes ----------------------------------------------------------------------------------

struct Circle {
    float cx, cy, r;
    float dist(float x, float y) const { return std::hypot(x - cx, y - cy) - r; }
    Box bounds() const { return {cx - r, cy - r, cx + r, cy + r}; }
};

struct Ellipse {
    float cx, cy, rx, ry;
    float dist(float x, float y) const;
    Box bounds() const { return {cx - rx, cy - ry, cx + rx, cy + ry}; }
};

// Axis-aligned rectangle with rounded corners.
struct RRect {
    float x0, y0, x1, y1, r;
    float dist(float x, float y) const;
    Box bounds() const { return {x0, y0, x1, y1}; }
};

// A line with round ends, `r` half its thickness.
struct Segment {
    V2 a, b;
    float r;
    float dist(float x, float y) const;
    Box bounds() const {
        return {std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r,
                std::max(a.y, b.y) + r};
    }
};

// A polyline of round-ended segments (curves are sampled into one).
struct Stroke {
    std::vector<V2> pts;
    float r;
    float dist(float x, float y) const;
    Box bounds() const;
};

// A closed polygon, any winding; even-odd inside test.
struct Poly {
    std::vector<V2> pts;
    float dist(float x, float y) const;
    Box bounds() const;
};

struct Ring {
    float cx, cy, r, halfWidth;
    float dist(float x, float y) const {
        return std::fabs(std::hypot(x - cx, y - cy) - r) - halfWidth;
    }
    Box bounds() const {
        const float o = r + halfWidth;
        return {cx - o, cy - o, cx + o, cy + o};
    }
};

// A pie slice: `sweep` radians clockwise from `start` (0 = straight up).
struct Pie {
    float cx, cy, r, start, sweep;
    float dist(float x, float y) const;
    Box bounds() const { return {cx - r, cy - r, cx + r, cy + r}; }
};

// Everything below the curve y = top(x) down to `bottom` (hills, waves, ground).
struct Terrain {
    std::vector<float> top;  // one height per pixel column, starting at x = 0
    float bottom;
    float dist(float x, float y) const;
    Box bounds() const;
};

// Half plane: the side of the line through `p` where dot(q - p, n) < 0 (n is normalised).
struct HalfPlane {
    V2 p, n;
    float dist(float x, float y) const { return dot(V2{x, y} - p, n); }
    Box bounds() const { return {-1e6f, -1e6f, 1e6f, 1e6f}; }
};

template <class A, class B>
struct Union {
    A a;
    B b;
    float dist(float x, float y) const { return std::min(a.dist(x, y), b.dist(x, y)); }
    Box bounds() const { return unite(a.bounds(), b.bounds()); }
};
template <class A, class B>
struct Intersection {
    A a;
    B b;
    float dist(float x, float y) const { return std::max(a.dist(x, y), b.dist(x, y)); }
    Box bounds() const { return intersect(a.bounds(), b.bounds()); }
};
template <class A, class B>
struct Difference {
    A a;
    B b;
    float dist(float x, float y) const { return std::max(a.dist(x, y), -b.dist(x, y)); }
    Box bounds() const { return a.bounds(); }
};
// A union with the seam blended over `k` pixels (organic shapes: fruit, bodies).
template <class A, class B>
struct SmoothUnion {
    A a;
    B b;
    float k;
    float dist(float x, float y) const {
        const float d1 = a.dist(x, y), d2 = b.dist(x, y);
        const float h = std::clamp(0.5f + 0.5f * (d2 - d1) / k, 0.0f, 1.0f);
        return d2 + (d1 - d2) * h - k * h * (1.0f - h);
    }
    Box bounds() const { return unite(a.bounds(), b.bounds()).grown(k); }
};
// Only the edge of a shape, `halfWidth` either side of it (outlines, rims).
template <class S>
struct Outline {
    S s;
    float halfWidth;
    float dist(float x, float y) const { return std::fabs(s.dist(x, y)) - halfWidth; }
    Box bounds() const { return s.bounds().grown(halfWidth); }
};
// The shape grown by `by` pixels (negative shrinks).
template <class S>
struct Grown {
    S s;
    float by;
    float dist(float x, float y) const { return s.dist(x, y) - by; }
    Box bounds() const { return s.bounds().grown(by); }
};
// The shape turned by `angle` radians (clockwise on screen) around (cx, cy).
template <class S>
struct Turned {
    S s;
    float cx, cy, angle;
    float dist(float x, float y) const {
        const float c = std::cos(-angle), sn = std::sin(-angle);
        const float dx = x - cx, dy = y - cy;
        return s.dist(cx + dx * c - dy * sn, cy + dx * sn + dy * c);
    }
    Box bounds() const {
        const Box b = s.bounds();
        const float c = std::cos(angle), sn = std::sin(angle);
        Box out{1e9f, 1e9f, -1e9f, -1e9f};
        for (V2 p : {V2{b.x0, b.y0}, V2{b.x1, b.y0}, V2{b.x0, b.y1}, V2{b.x1, b.y1}}) {
            const float dx = p.x - cx, dy = p.y - cy;
            const float rx = cx + dx * c - dy * sn, ry = cy + dx * sn + dy * c;
            out = unite(out, Box{rx, ry, rx, ry});
        }
        return out;
    }
};

template <class S>
concept ShapeLike = requires(const S& s) {
    { s.dist(0.0f, 0.0f) } -> std::convertible_to<float>;
    { s.bounds() } -> std::same_as<Box>;
};

template <ShapeLike A, ShapeLike B>
Union<A, B> operator|(A a, B b) {
    return {std::move(a), std::move(b)};
}
template <ShapeLike A, ShapeLike B>
Intersection<A, B> operator&(A a, B b) {
    return {std::move(a), std::move(b)};
}
template <ShapeLike A, ShapeLike B>
Difference<A, B> operator-(A a, B b) {
    return {std::move(a), std::move(b)};
}
template <class S>
Turned<S> turned(S s, float cx, float cy, float angle) {
    return {std::move(s), cx, cy, angle};
}
template <class S>
Grown<S> grown(S s, float by) {
    return {std::move(s), by};
}
template <class A, class B>
SmoothUnion<A, B> smoothUnion(A a, B b, float k) {
    return {std::move(a), std::move(b), k};
}
template <class S>
Outline<S> outline(S s, float halfWidth) {
    return {std::move(s), halfWidth};
}

// Points of a quadratic or cubic curve, `n` segments.
std::vector<V2> quadCurve(V2 a, V2 c, V2 b, int n = 16);
std::vector<V2> cubicCurve(V2 a, V2 c1, V2 c2, V2 b, int n = 24);
// Regular star with `points` tips, the first straight up.
Poly starShape(float cx, float cy, float outer, float inner, int points = 5, float turn = 0.0f);

// ---- paints ----------------------------------------------------------------------------------

struct Stop {
    float t;
    Col c;
};
Col sampleStops(const std::vector<Stop>& stops, float t);

struct Linear {
    V2 a, b;
    std::vector<Stop> stops;
    Col operator()(float x, float y) const;
};
struct Radial {
    V2 c;
    float r;
    std::vector<Stop> stops;
    Col operator()(float x, float y) const;
};
// Two-colour linear gradient, the common case.
Linear vgrad(float y0, Col top, float y1, Col bottom);
// A lit ball: light from the upper left over `base`.
Radial shaded(float cx, float cy, float r, Col base);

// Smooth value noise in 0..1 and its fractal sum, deterministic for a seed.
float noise2(float x, float y, uint32_t seed);
float fbm(float x, float y, uint32_t seed, int octaves = 4);

// A small deterministic random source for painters.
class Rng {
  public:
    explicit Rng(uint32_t seed) : s_(seed * 2654435761u + 1u) {}
    uint32_t next();
    float uniform();  // 0..1
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

  private:
    uint32_t s_;
};

// ---- the canvas ------------------------------------------------------------------------------

// Coverage in 0..1 over a rectangle of pixels (of the canvas it is made for).
struct Mask {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<float> a;
    float at(int x, int y) const {
        x -= x0;
        y -= y0;
        if (x < 0 || y < 0 || x >= w || y >= h) {
            return 0.0f;
        }
        return a[static_cast<size_t>(y) * w + x];
    }
    void blur(float radius);  // three box passes, close to a gaussian
};

// A canvas is `density` pixels per unit each way. Painters work in units: shapes, paints,
// positions, blur radii and shadow offsets are in units, so one painter paints the same picture
// at any density, each edge antialiased over one pixel of the density it is painted at. The
// pixel-level calls (width, height, blend, add, pixel, setPixel, masks) are in pixels.
class Canvas {
  public:
    // `width` x `height` units, that many times `density` pixels.
    Canvas(int width, int height, int density = 1);
    int width() const { return w_; }  // pixels
    int height() const { return h_; }
    int density() const { return density_; }
    // Says how many pixels per unit the pixels already here are (a picture painted larger).
    void setDensity(int density) {
        density_ = std::max(1, density);
        d_ = static_cast<float>(density_);
        u_ = 1.0f / d_;
    }

    // Source-over of a straight colour at `coverage` (0..1) onto pixel (x, y).
    void blend(int x, int y, Col c, float coverage) {
        const float a = c.a * coverage;
        if (a <= 0.0f) {
            return;
        }
        float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
        const float k = 1.0f - a;
        p[0] = c.r * a + p[0] * k;
        p[1] = c.g * a + p[1] * k;
        p[2] = c.b * a + p[2] * k;
        p[3] = a + p[3] * k;
    }
    // Adds light (glows, sparkles) without changing coverage more than the colour's alpha.
    void add(int x, int y, Col c, float coverage);

    template <class Shape, class Paint>
    void fill(const Shape& shape, const Paint& paint, float opacity = 1.0f) {
        const Box b =
            intersect(inPixels(shape.bounds().grown(1.5f / d_)), Box{0, 0, float(w_), float(h_)});
        const int x0 = std::max(0, static_cast<int>(std::floor(b.x0)));
        const int y0 = std::max(0, static_cast<int>(std::floor(b.y0)));
        const int x1 = std::min(w_, static_cast<int>(std::ceil(b.x1)));
        const int y1 = std::min(h_, static_cast<int>(std::ceil(b.y1)));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const float fx = (x + 0.5f) * u_, fy = (y + 0.5f) * u_;
                const float cov = std::clamp(0.5f - shape.dist(fx, fy) * d_, 0.0f, 1.0f);
                if (cov <= 0.0f) {
                    continue;
                }
                if constexpr (std::is_same_v<Paint, Col>) {
                    blend(x, y, paint, cov * opacity);
                } else {
                    blend(x, y, paint(fx, fy), cov * opacity);
                }
            }
        }
    }

    // Coverage of a shape as a mask in pixels, `margin` units of room around it (for blurring).
    template <class Shape>
    Mask mask(const Shape& shape, float margin = 0.0f) const {
        const float mp = margin * d_;
        const Box b = intersect(inPixels(shape.bounds().grown(1.5f / d_ + margin)),
                                Box{-mp, -mp, w_ + mp, h_ + mp});
        Mask m;
        m.x0 = static_cast<int>(std::floor(b.x0));
        m.y0 = static_cast<int>(std::floor(b.y0));
        m.w = std::max(0, static_cast<int>(std::ceil(b.x1)) - m.x0);
        m.h = std::max(0, static_cast<int>(std::ceil(b.y1)) - m.y0);
        m.a.assign(static_cast<size_t>(m.w) * m.h, 0.0f);
        for (int y = 0; y < m.h; ++y) {
            for (int x = 0; x < m.w; ++x) {
                const float d = shape.dist((m.x0 + x + 0.5f) * u_, (m.y0 + y + 0.5f) * u_) * d_;
                m.a[static_cast<size_t>(y) * m.w + x] = std::clamp(0.5f - d, 0.0f, 1.0f);
            }
        }
        return m;
    }

    // A soft shadow (or glow) of the shape: blurred, moved by (dx, dy), in colour `c`.
    template <class Shape>
    void shadow(const Shape& shape, float dx, float dy, float blurRadius, Col c) {
        Mask m = mask(shape, blurRadius * 2.0f);
        m.blur(blurRadius * d_);
        m.x0 += static_cast<int>(std::lround(dx * d_));
        m.y0 += static_cast<int>(std::lround(dy * d_));
        fillMask(m, c);
    }
    template <class Shape>
    void glow(const Shape& shape, float blurRadius, Col c) {
        Mask m = mask(shape, blurRadius * 2.0f);
        m.blur(blurRadius * d_);
        addMask(m, c);
    }

    // `m` is in pixels; `paint` is asked in units.
    template <class Paint>
    void fillMask(const Mask& m, const Paint& paint, float opacity = 1.0f) {
        for (int y = 0; y < m.h; ++y) {
            const int py = m.y0 + y;
            if (py < 0 || py >= h_) {
                continue;
            }
            for (int x = 0; x < m.w; ++x) {
                const int px = m.x0 + x;
                const float cov = m.a[static_cast<size_t>(y) * m.w + x];
                if (px < 0 || px >= w_ || cov <= 0.0f) {
                    continue;
                }
                if constexpr (std::is_same_v<Paint, Col>) {
                    blend(px, py, paint, cov * opacity);
                } else {
                    blend(px, py, paint((px + 0.5f) * u_, (py + 0.5f) * u_), cov * opacity);
                }
            }
        }
    }
    void addMask(const Mask& m, Col c);

    // Runs `paint(x, y) -> Col` over every pixel, source-over (backdrops, textures).
    template <class Paint>
    void paintAll(const Paint& paint) {
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                blend(x, y, paint((x + 0.5f) * u_, (y + 0.5f) * u_), 1.0f);
            }
        }
    }

    // Draws `src` scaled by `scale` with its top-left corner at (x, y): area-averaged when
    // shrinking, so small copies stay smooth. In units of each canvas: a unit of `src` covers
    // `scale` units here, whatever the two densities.
    void draw(const Canvas& src, float x, float y, float scale, float opacity = 1.0f);
    // Premultiplied pixel, for sampling.
    const float* pixel(int x, int y) const { return &px_[(static_cast<size_t>(y) * w_ + x) * 4]; }
    // Replaces a pixel with premultiplied values (resampling, cropping).
    void setPixel(int x, int y, const float* premultiplied) {
        float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
        for (int ch = 0; ch < 4; ++ch) {
            p[ch] = premultiplied[ch];
        }
    }

    // The coverage of everything drawn so far, as a mask (silhouette shadows).
    Mask alphaMask(float margin) const;

    q2d::Image toImage() const;

  private:
    Box inPixels(Box b) const { return {b.x0 * d_, b.y0 * d_, b.x1 * d_, b.y1 * d_}; }
    int w_, h_;
    int density_ = 1;
    float d_ = 1.0f;
    float u_ = 1.0f;         // a pixel in units
    std::vector<float> px_;  // premultiplied RGBA
};

}  // namespace assetgen
