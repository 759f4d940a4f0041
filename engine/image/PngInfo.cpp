/*
 * Checks a PNG in two passes: first the fixed-size header, whose checksum, bounds and format must
 * hold, then a walk from chunk to chunk that reads only lengths and types. The result is filled in
 * after both have passed, so a refused file leaves it at its defaults, with the reason in the
 * error string.
 */
#include "engine/image/PngInfo.h"

#include "engine/image/PictureHeader.h"

#include <zlib.h>

#include <array>
#include <cstring>

namespace q2d {

namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFFu;

uint32_t readU32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

bool isChunkType(const uint8_t* p, const char* type) {
    return std::memcmp(p, type, 4) == 0;
}

// Chunk types are four ASCII letters; anything else means the walk has landed on bytes that are no
// chunk header.
bool isValidChunkType(const uint8_t* p) {
    for (int i = 0; i < 4; ++i) {
        const bool letter = (p[i] >= 'A' && p[i] <= 'Z') || (p[i] >= 'a' && p[i] <= 'z');
        if (!letter)
            return false;
    }
    return true;
}

// The depths PNG permits depend on the colour type: palette indices (3) stop at 8 bits, and types
// with several channels per pixel need 8 or 16.
bool isValidDepth(int colorType, int depth) {
    switch (colorType) {
        case 0:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6:
            return depth == 8 || depth == 16;
        default:
            return false;
    }
}

}  // namespace

bool PngInfo::read(std::span<const uint8_t> bytes, PngInfo& out, std::string& error) {
    out = PngInfo{};
    if (bytes.size() < kSignature.size() ||
        std::memcmp(bytes.data(), kSignature.data(), kSignature.size()) != 0) {
        error = "not a PNG picture";
        return false;
    }
    // Signature, then IHDR: length (4), type (4), 13 bytes of data, checksum (4).
    constexpr size_t kHeaderEnd = 8 + 4 + 4 + 13 + 4;
    if (bytes.size() < kHeaderEnd) {
        error = "cut-off PNG header";
        return false;
    }
    const uint8_t* ihdr = bytes.data() + 8;
    if (readU32(ihdr) != 13 || !isChunkType(ihdr + 4, "IHDR")) {
        error = "broken PNG header (no IHDR first)";
        return false;
    }
    const uint8_t* data = ihdr + 8;
    const uint32_t expectedCrc = readU32(data + 13);
    // Covers the type and the 13 data bytes, 17 in all; the stored checksum follows them at data +
    // 13.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), ihdr + 4, 4 + 13);
    if (crc != expectedCrc) {
        error = "broken PNG header (checksum mismatch)";
        return false;
    }
    const uint32_t width = readU32(data);
    const uint32_t height = readU32(data + 4);
    const int depth = data[8];
    const int colorType = data[9];
    // The bounds every loader shares: the SDL back end refuses what is refused here.
    if (!PictureLimits::allows(width, height, error)) {
        return false;
    }
    // Bytes 10 and 11, compression and filter method, have 0 as their one defined value; byte 12
    // is 0 for no interlace or 1 for Adam7.
    if (!isValidDepth(colorType, depth) || data[10] != 0 || data[11] != 0 || data[12] > 1) {
        error = "broken PNG header (unknown format)";
        return false;
    }

    // Walk the remaining chunks: lengths must fit, pixel data must come, IEND must end it.
    size_t pos = kHeaderEnd;
    bool sawData = false;
    while (true) {
        // 12 bytes is an empty chunk: length, type and checksum. The subtraction cannot wrap,
        // because pos starts at 33 within the checked size and moves on only past chunks that fit.
        if (bytes.size() - pos < 12) {
            error = "cut-off PNG (no end chunk)";
            return false;
        }
        const uint8_t* chunk = bytes.data() + pos;
        const uint32_t length = readU32(chunk);
        if (length > kMaxChunkLength || !isValidChunkType(chunk + 4)) {
            error = "broken PNG chunk";
            return false;
        }
        // Compared by subtracting, so that a huge length cannot overflow a sum.
        if (bytes.size() - pos - 12 < length) {
            error = "cut-off PNG (chunk runs past the end)";
            return false;
        }
        if (isChunkType(chunk + 4, "IHDR")) {
            error = "broken PNG (second header)";
            return false;
        }
        if (isChunkType(chunk + 4, "IDAT"))
            sawData = true;
        if (isChunkType(chunk + 4, "IEND"))
            break;
        // With 10 bytes of data in the first chunk after the header, pos goes from 33 to 55.
        pos += 12 + size_t{length};
    }
    // One IDAT chunk is enough, even an empty one; its contents are not unpacked here.
    if (!sawData) {
        error = "PNG without picture data";
        return false;
    }
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.bitDepth = depth;
    out.colorType = colorType;
    out.interlaced = data[12] == 1;
    return true;
}

}  // namespace q2d
