#include "engine/image/PictureHeader.h"

#include <cstring>

#include "engine/image/Image.h"

namespace q2d {

namespace {
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t readU32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
}  // namespace

bool PictureLimits::allows(int64_t width, int64_t height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "picture of zero size";
        return false;
    }
    if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels) {
        error = "picture too large (" + std::to_string(width) + "x" + std::to_string(height) +
                ", at most " + std::to_string(kMaxSide) + " a side and " +
                std::to_string(kMaxPixels) + " pixels)";
        return false;
    }
    return true;
}

bool PictureLimits::allowsImage(const Image& image, std::string& error) {
    if (!allows(image.width, image.height, error))
        return false;
    if (image.rgba.size() !=
        static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        error = "pixel data does not match the picture size " + std::to_string(image.width) + "x" +
                std::to_string(image.height);
        return false;
    }
    return true;
}

bool readPictureSize(std::span<const uint8_t> bytes, int& width, int& height, std::string& error) {
    width = height = 0;
    if (bytes.size() < sizeof kPngSignature ||
        std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0) {
        error = "not a PNG picture";
        return false;
    }
    // Signature, then the header chunk: length (4), type (4), width (4), height (4), ...
    if (bytes.size() < 8 + 8 + 8) {
        error = "cut-off PNG header";
        return false;
    }
    const uint8_t* chunk = bytes.data() + 8;
    if (readU32(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0) {
        error = "broken PNG header (no IHDR first)";
        return false;
    }
    const uint32_t w = readU32(chunk + 8);
    const uint32_t h = readU32(chunk + 12);
    if (!PictureLimits::allows(w, h, error))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace q2d
