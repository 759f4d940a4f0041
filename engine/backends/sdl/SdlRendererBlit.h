#pragma once
// A tinted picture blended onto the software renderer's screen without going through SDL: the
// same arithmetic as SDL's own copy with colour and alpha modulation (each channel multiplied
// and divided by 255, dropping the fraction; the colour then multiplied by the alpha), added
// (saturating) or blended over what is there, so the pixels are SDL's to the last bit, several
// pixels at a time.
//
// Both are ARGB8888 rows; `pitch` in pixels. The caller clips.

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

}  // namespace q2d
