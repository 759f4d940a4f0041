#pragma once
// Encodes RGBA pixels as a PNG file (8-bit RGBA, no interlace). Used by the asset generator
// and by tests that need real picture files.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/image/Image.h"

namespace q2d {

std::vector<uint8_t> encodePng(const Image& image);
// Writes the file (creating missing folders); false if it cannot be written.
bool writePng(const std::string& path, const Image& image);

}  // namespace q2d
