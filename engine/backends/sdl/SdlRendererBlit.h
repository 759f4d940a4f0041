#pragma once
// A tinted picture blended onto the software renderer's screen without going through SDL: the
// same arithmetic as SDL's own copy with colour and alpha modulation (each channel multiplied
// and divided by 255, dropping the fraction; the colour then multiplied by the alpha), added
// (saturating) or blended over what is there, so the pixels are SDL's to the last bit, several
// pixels at a time.
//
// Both are ARGB8888 rows; `pitch` in pixels. The caller clips (except blitTriangle, which
// clips to the target it is given).

#include <cstdint>

namespace q2d {

struct BlitTint {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Additive: colour += picture's colour * alpha; the screen's alpha stays.
void blitAdditive(uint32_t* dst, int dstPitch, const uint32_t* src, int srcPitch, int w, int h,
                  BlitTint tint);
// Normal: colour and alpha = picture's (colour * alpha) + screen's * (255 - alpha) / 255.
void blitBlended(uint32_t* dst, int dstPitch, const uint32_t* src, int srcPitch, int w, int h,
                 BlitTint tint);

// A triangle of a picture, tinted by one colour, blended onto the screen the way SDL's software
// renderer draws such a triangle, to the same pixels: corners on whole pixels, the pixels whose
// centres lie inside (top-left rule on shared edges), each taking the picture's pixel at its
// interpolated position (nearest), then tinted and blended as the copies above are. Turned
// particles are drawn this way, without the temporary picture SDL makes for every triangle.
struct BlitPoint {
    int x = 0, y = 0;
};
struct BlitTarget {
    uint32_t* pixels = nullptr;
    int pitch = 0;               // in pixels
    int x0 = 0, y0 = 0, x1 = 0;  // the pixels that may change: [x0, x1) x [y0, y1)
    int y1 = 0;
};
struct BlitPicture {
    const uint32_t* pixels = nullptr;  // rows of w
    int w = 0, h = 0;
};
// `dst`: screen pixels; `src`: picture pixels (0 to the picture's size, the far edges
// included). Returns the pixels written.
long blitTriangle(const BlitTarget& to, const BlitPoint dst[3], const BlitPicture& from,
                  const BlitPoint src[3], BlitTint tint, bool additive);

}  // namespace q2d
