/*
 * Turns pixels into a PNG byte stream in memory, then optionally puts it on disk. The stream is
 * the signature followed by three chunks, each framed by the same helper; the pixels go through
 * zlib as one block. An empty result is the sign of failure that the file writer relies on.
 */
#include "engine/image/PngEncoder.h"

#include <zlib.h>

#include <filesystem>
#include <fstream>

namespace q2d {

namespace {

// High byte first, as PNG stores its numbers: 13 becomes 00 00 00 0D.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    // Taken after the length is written, because the checksum covers the type and the data but not
    // the length.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    put32(out, static_cast<uint32_t>(crc));
}

}  // namespace

std::vector<uint8_t> encodePng(const Image& image) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const int w = image.width, h = image.height;
    // Extra bytes after the last pixel are tolerated and left out; too few would make the row loop
    // read past the end.
    if (w <= 0 || h <= 0 || image.rgba.size() < static_cast<size_t>(w) * h * 4)
        return {};
    std::vector<uint8_t> ihdr;
    put32(ihdr, static_cast<uint32_t>(w));
    put32(ihdr, static_cast<uint32_t>(h));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, no interlace
    chunk(out, "IHDR", ihdr);

    // Each row: filter byte 0 (none) then the pixels.
    std::vector<uint8_t> raw;
    // One filter byte per row: a 2 x 3 picture needs 3 * (2 * 4 + 1) = 27 bytes.
    raw.reserve(static_cast<size_t>(h) * (w * 4 + 1));
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        const uint8_t* row = &image.rgba[static_cast<size_t>(y) * w * 4];
        raw.insert(raw.end(), row, row + static_cast<size_t>(w) * 4);
    }
    // The worst case for the buffer; compress2 replaces it with the size really used, to which the
    // buffer is cut below.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) !=
        Z_OK) {
        return {};
    }
    packed.resize(packedSize);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

bool writePng(const std::string& path, const Image& image) {
    const std::vector<uint8_t> bytes = encodePng(image);
    if (bytes.empty())
        return false;
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent to create. The error code is not looked at, since a folder
    // that is still missing makes the open below fail.
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f)
        return false;
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

}  // namespace q2d
