#include "engine/image/PictureHeader.h"

#include <cstring>

#include "engine/image/Image.h"

namespace q2d {

namespace {
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t readU32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
// Little-endian, as RIFF files are.
uint32_t readLe(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

bool isWebP(std::span<const uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0;
}

// RIFF, its size, WEBP, then the first chunk: "VP8 " (lossy), "VP8L" (lossless) or "VP8X"
// (extended: the canvas size, then the picture's chunks).
bool readWebPSize(std::span<const uint8_t> bytes, uint32_t& w, uint32_t& h, std::string& error) {
    constexpr size_t kData = 20;  // RIFF header (12) and the first chunk's header (8)
    if (bytes.size() >= 12 && std::memcmp(bytes.data() + 8, "WEBP", 4) != 0) {
        error = "not a PNG or WebP picture (a RIFF file of another kind)";
        return false;
    }
    if (bytes.size() < kData) {
        error = "cut-off WebP header";
        return false;
    }
    const uint8_t* p = bytes.data();
    const uint64_t riffEnd = uint64_t{readLe(p + 4, 4)} + 8;
    if (riffEnd > bytes.size()) {
        error = "cut-off WebP picture (" + std::to_string(bytes.size()) + " of " +
                std::to_string(riffEnd) + " bytes)";
        return false;
    }
    const uint32_t chunkSize = readLe(p + 16, 4);
    const uint8_t* d = p + kData;
    auto needs = [&](uint32_t n) {
        if (chunkSize < n || kData + n > riffEnd) {
            error = "cut-off WebP header";
            return false;
        }
        return true;
    };
    if (std::memcmp(p + 12, "VP8 ", 4) == 0) {
        // A frame tag (a key frame has its lowest bit clear), the start code, then 14 bits of
        // width and of height, each under two bits of scaling.
        if (!needs(10))
            return false;
        if ((d[0] & 1) != 0 || d[3] != 0x9D || d[4] != 0x01 || d[5] != 0x2A) {
            error = "broken WebP header (no key frame)";
            return false;
        }
        w = readLe(d + 6, 2) & 0x3FFF;
        h = readLe(d + 8, 2) & 0x3FFF;
    } else if (std::memcmp(p + 12, "VP8L", 4) == 0) {
        // A signature byte, then the width less one and the height less one in 14 bits each,
        // an alpha bit and a version of 0.
        if (!needs(5))
            return false;
        const uint32_t bits = readLe(d + 1, 4);
        if (d[0] != 0x2F || (bits >> 29) != 0) {
            error = "broken WebP header (lossless signature or version)";
            return false;
        }
        w = (bits & 0x3FFF) + 1;
        h = ((bits >> 14) & 0x3FFF) + 1;
    } else if (std::memcmp(p + 12, "VP8X", 4) == 0) {
        // Flags and three reserved bytes, then the canvas width and height less one, 24 bits.
        if (!needs(10))
            return false;
        w = readLe(d + 4, 3) + 1;
        h = readLe(d + 7, 3) + 1;
    } else {
        error = "broken WebP header (no VP8, VP8L or VP8X chunk first)";
        return false;
    }
    return true;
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

bool readWebPictureSize(std::span<const uint8_t> bytes, int& width, int& height,
                        PictureFormat& format, std::string& error) {
    if (!isWebP(bytes)) {
        format = PictureFormat::Png;
        if (readPictureSize(bytes, width, height, error))
            return true;
        if (error == "not a PNG picture")
            error = "not a PNG or WebP picture";
        return false;
    }
    format = PictureFormat::WebP;
    width = height = 0;
    uint32_t w = 0, h = 0;
    if (!readWebPSize(bytes, w, h, error) || !PictureLimits::allows(w, h, error))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace q2d
