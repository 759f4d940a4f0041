#pragma once
// Reads a PNG picture's size and format from its header without decoding any pixels: the
// signature, the IHDR chunk (with its checksum) and the chunk layout up to IEND, so that a
// cut-off or mislabelled file is refused just as a decoder would refuse it.

#include <cstdint>
#include <span>
#include <string>

#include "engine/image/PictureHeader.h"

namespace q2d {

struct PngInfo {
    // Larger pictures are refused, as every loader refuses them (PictureLimits).
    static constexpr int kMaxSide = PictureLimits::kMaxSide;

    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colorType = 0;
    bool interlaced = false;

    // False with a short reason in `error` ("not a PNG picture", "cut-off PNG", ...).
    static bool read(std::span<const uint8_t> bytes, PngInfo& out, std::string& error);
};

}  // namespace q2d
