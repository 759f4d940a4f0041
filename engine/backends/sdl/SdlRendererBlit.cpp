#include "engine/backends/sdl/SdlRendererBlit.h"

#include <algorithm>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace q2d {

namespace {

// x / 255 for 0 <= x <= 255 * 255, exactly.
inline uint32_t div255(uint32_t x) {
    return (x * 0x8081u) >> 23;
}

// The picture's pixel after modulation and premultiplication: a r g b, each 0..255.
struct Source {
    uint32_t a, r, g, b;
};

inline Source modulated(uint32_t p, BlitTint t) {
    Source s{div255((p >> 24) * t.a), div255(((p >> 16) & 0xff) * t.r),
             div255(((p >> 8) & 0xff) * t.g), div255((p & 0xff) * t.b)};
    s.r = div255(s.r * s.a);
    s.g = div255(s.g * s.a);
    s.b = div255(s.b * s.a);
    return s;
}

inline uint32_t addOne(uint32_t d, BlitTint t, uint32_t p) {
    const Source s = modulated(p, t);
    auto sat = [](uint32_t v) { return v > 255 ? 255u : v; };
    return (d & 0xff000000u) | (sat(((d >> 16) & 0xff) + s.r) << 16) |
           (sat(((d >> 8) & 0xff) + s.g) << 8) | sat((d & 0xff) + s.b);
}

inline uint32_t blendOne(uint32_t d, BlitTint t, uint32_t p) {
    const Source s = modulated(p, t);
    const uint32_t k = 255 - s.a;
    return ((s.a + div255(k * (d >> 24))) << 24) | ((s.r + div255(k * ((d >> 16) & 0xff))) << 16) |
           ((s.g + div255(k * ((d >> 8) & 0xff))) << 8) | (s.b + div255(k * (d & 0xff)));
}

#if defined(__SSE2__)
// Eight 16-bit lanes, each x / 255 exactly for x <= 255 * 255.
inline __m128i div255x8(__m128i x) {
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Two pixels (16-bit lanes b g r a, b g r a) modulated and premultiplied.
inline __m128i modulatedx2(__m128i p, __m128i tint) {
    __m128i m = div255x8(_mm_mullo_epi16(p, tint));
    // Every lane times its pixel's alpha (lanes 3 and 7); the alpha itself stays.
    __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(m, 0xff), 0xff);
    const __m128i keepAlpha = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    alpha = _mm_or_si128(_mm_andnot_si128(keepAlpha, alpha),
                         _mm_and_si128(keepAlpha, _mm_set1_epi16(255)));
    return div255x8(_mm_mullo_epi16(m, alpha));
}
#endif

template <bool kAdd>
void blit(uint32_t* dst, int dstPitch, const uint32_t* src, int srcPitch, int w, int h,
          BlitTint t) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i tint = _mm_set_epi16(t.a, t.r, t.g, t.b, t.a, t.r, t.g, t.b);
    const __m128i rgbOnly = _mm_set1_epi32(0x00ffffff);
#endif
    for (int y = 0; y < h; ++y) {
        uint32_t* d = dst + static_cast<long>(y) * dstPitch;
        const uint32_t* s = src + static_cast<long>(y) * srcPitch;
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= w; x += 4) {
            const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
            const __m128i lo = modulatedx2(_mm_unpacklo_epi8(sp, zero), tint);
            const __m128i hi = modulatedx2(_mm_unpackhi_epi8(sp, zero), tint);
            __m128i out;
            if constexpr (kAdd) {
                const __m128i add = _mm_and_si128(_mm_packus_epi16(lo, hi), rgbOnly);
                out = _mm_adds_epu8(dp, add);
            } else {
                auto over = [&](__m128i srcx2, __m128i dstx2) {
                    __m128i k = _mm_shufflehi_epi16(_mm_shufflelo_epi16(srcx2, 0xff), 0xff);
                    k = _mm_sub_epi16(_mm_set1_epi16(255), k);
                    return _mm_add_epi16(srcx2, div255x8(_mm_mullo_epi16(k, dstx2)));
                };
                const __m128i dlo = _mm_unpacklo_epi8(dp, zero);
                const __m128i dhi = _mm_unpackhi_epi8(dp, zero);
                out = _mm_packus_epi16(over(lo, dlo), over(hi, dhi));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), out);
        }
#endif
        for (; x < w; ++x)
            d[x] = kAdd ? addOne(d[x], t, s[x]) : blendOne(d[x], t, s[x]);
    }
}

}  // namespace

void blitAdditive(uint32_t* dst, int dstPitch, const uint32_t* src, int srcPitch, int w, int h,
                  BlitTint tint) {
    blit<true>(dst, dstPitch, src, srcPitch, w, h, tint);
}

void blitBlended(uint32_t* dst, int dstPitch, const uint32_t* src, int srcPitch, int w, int h,
                 BlitTint tint) {
    blit<false>(dst, dstPitch, src, srcPitch, w, h, tint);
}

namespace {

// Twice the signed area of (a, b, c): positive when they turn clockwise on screen (y down).
inline int64_t cross(BlitPoint a, BlitPoint b, int64_t cx, int64_t cy) {
    return int64_t(b.x - a.x) * (cy - a.y) - int64_t(b.y - a.y) * (cx - a.x);
}

// Whether the edge a -> b is a top or a left edge, whose pixels the triangle owns.
inline bool topLeft(BlitPoint a, BlitPoint b, bool clockwise) {
    if (clockwise)
        return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// floor(n / d) and its remainder in [0, d), d > 0.
inline void floorDiv(int64_t n, int64_t d, int64_t& q, int64_t& r) {
    q = n / d;
    r = n % d;
    if (r < 0) {
        r += d;
        --q;
    }
}

// A picture coordinate that steps by a constant fraction from pixel to pixel: its whole part
// and remainder over `area`, kept exact without a division per pixel.
struct Stepper {
    int64_t q = 0, r = 0, dq = 0, dr = 0, area = 1;
    void start(int64_t numerator, int64_t step, int64_t a) {
        area = a;
        floorDiv(numerator, a, q, r);
        floorDiv(step, a, dq, dr);
    }
    void next() {
        q += dq;
        r += dr;
        if (r >= area) {
            r -= area;
            ++q;
        }
    }
};

}  // namespace

long blitTriangle(const BlitTarget& to, const BlitPoint dstIn[3], const BlitPicture& from,
                  const BlitPoint srcIn[3], BlitTint tint, bool additive) {
    if (!to.pixels || !from.pixels || from.w <= 0 || from.h <= 0)
        return 0;
    // Screen corners in halves of a pixel, so that pixel centres fall on whole numbers.
    BlitPoint d[3], s[3];
    for (int i = 0; i < 3; ++i) {
        d[i] = BlitPoint{dstIn[i].x * 2, dstIn[i].y * 2};
        s[i] = srcIn[i];
    }
    int64_t area = cross(d[0], d[1], d[2].x, d[2].y);
    if (area == 0)
        return 0;  // no area: nothing drawn
    // The interpolation reaches the largest coordinate given; the picture's far edge is the
    // last pixel.
    const int sMaxX = std::max({s[0].x, s[1].x, s[2].x}),
              sMinX = std::min({s[0].x, s[1].x, s[2].x});
    const int sMaxY = std::max({s[0].y, s[1].y, s[2].y}),
              sMinY = std::min({s[0].y, s[1].y, s[2].y});
    for (BlitPoint& p : s) {
        if (sMaxX > sMinX && p.x == sMaxX)
            --p.x;
        if (sMaxY > sMinY && p.y == sMaxY)
            --p.y;
    }
    // The pixels of the triangle's bounds, within the target.
    const int minX = std::min({d[0].x, d[1].x, d[2].x}), maxX = std::max({d[0].x, d[1].x, d[2].x});
    const int minY = std::min({d[0].y, d[1].y, d[2].y}), maxY = std::max({d[0].y, d[1].y, d[2].y});
    int bx0 = minX >> 1, by0 = minY >> 1;
    int bx1 = bx0 + ((maxX - minX) >> 1), by1 = by0 + ((maxY - minY) >> 1);
    bx0 = std::max(bx0, to.x0);
    by0 = std::max(by0, to.y0);
    bx1 = std::min(bx1, to.x1);
    by1 = std::min(by1, to.y1);
    if (bx0 >= bx1 || by0 >= by1)
        return 0;
    const bool clockwise = area > 0;
    const int64_t sign = clockwise ? 1 : -1;
    area = std::abs(area);
    // The three edge functions at the first pixel's centre and their steps along x and y.
    const int64_t px = int64_t(bx0) * 2 + 1, py = int64_t(by0) * 2 + 1;
    int64_t row0 = sign * cross(d[1], d[2], px, py);
    int64_t row1 = sign * cross(d[2], d[0], px, py);
    int64_t row2 = sign * cross(d[0], d[1], px, py);
    const int64_t sx0 = sign * 2 * (d[1].y - d[2].y), sy0 = sign * 2 * (d[2].x - d[1].x);
    const int64_t sx1 = sign * 2 * (d[2].y - d[0].y), sy1 = sign * 2 * (d[0].x - d[2].x);
    const int64_t sx2 = sign * 2 * (d[0].y - d[1].y), sy2 = sign * 2 * (d[1].x - d[0].x);
    const int64_t bias0 = topLeft(d[1], d[2], clockwise) ? 0 : -1;
    const int64_t bias1 = topLeft(d[2], d[0], clockwise) ? 0 : -1;
    const int64_t bias2 = topLeft(d[0], d[1], clockwise) ? 0 : -1;
    // Picture coordinates: (w0 * s0 + w1 * s1 + w2 * s2) / area, written without w2.
    const int64_t ax0 = s[0].x - s[2].x, ax1 = s[1].x - s[2].x, axc = int64_t(s[2].x) * area;
    const int64_t ay0 = s[0].y - s[2].y, ay1 = s[1].y - s[2].y, ayc = int64_t(s[2].y) * area;
    long written = 0;
    for (int y = by0; y < by1; ++y, row0 += sy0, row1 += sy1, row2 += sy2) {
        int64_t w0 = row0, w1 = row1, w2 = row2;
        int x = bx0;
        // The covered pixels of a row are one run: find its start, then follow it.
        while (x < bx1 && !(w0 + bias0 >= 0 && w1 + bias1 >= 0 && w2 + bias2 >= 0)) {
            ++x;
            w0 += sx0;
            w1 += sx1;
            w2 += sx2;
        }
        if (x >= bx1)
            continue;
        Stepper u, v;
        u.start(w0 * ax0 + w1 * ax1 + axc, sx0 * ax0 + sx1 * ax1, area);
        v.start(w0 * ay0 + w1 * ay1 + ayc, sx0 * ay0 + sx1 * ay1, area);
        uint32_t* out = to.pixels + static_cast<long>(y) * to.pitch;
        // The run's picture pixels are gathered, then blended several at a time.
        constexpr int kGather = 128;
        uint32_t texels[kGather];
        int runStart = x, n = 0;
        auto blend = [&] {
            if (additive)
                blit<true>(out + runStart, 0, texels, 0, n, 1, tint);
            else
                blit<false>(out + runStart, 0, texels, 0, n, 1, tint);
            written += n;
            runStart += n;
            n = 0;
        };
        for (; x < bx1 && w0 + bias0 >= 0 && w1 + bias1 >= 0 && w2 + bias2 >= 0; ++x) {
            const int tx = static_cast<int>(std::clamp<int64_t>(u.q, 0, from.w - 1));
            const int ty = static_cast<int>(std::clamp<int64_t>(v.q, 0, from.h - 1));
            texels[n++] = from.pixels[static_cast<long>(ty) * from.w + tx];
            if (n == kGather)
                blend();
            w0 += sx0;
            w1 += sx1;
            w2 += sx2;
            u.next();
            v.next();
        }
        if (n > 0)
            blend();
    }
    return written;
}

}  // namespace q2d
