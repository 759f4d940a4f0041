#pragma once
// Decoded pixels in memory: what the texture loaders upload, the PNG encoder writes and the
// asset generator paints into.

#include <cstdint>
#include <vector>

#include "engine/base/Types.h"

namespace q2d {

// 8-bit RGBA, rows top to bottom, no padding.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// A w x h picture filled with one colour.
Image solidImage(int width, int height, Color4B color);

}  // namespace q2d
