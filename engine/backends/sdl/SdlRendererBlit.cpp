#include "engine/backends/sdl/SdlRendererBlit.h"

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

}  // namespace q2d
