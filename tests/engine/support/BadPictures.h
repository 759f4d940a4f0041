#pragma once
// Picture files that every texture loader (headless, SDL, web) must refuse, in one table that
// the tests of all three walk: what one loader refuses, each is checked to refuse, with a
// reason of the same kind. Each loader's test says in which words it gives each kind.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "engine/image/PictureHeader.h"
#include "engine/image/PngEncoder.h"

namespace q2d::test {

enum class Refusal {
    Missing,        // no file at the path
    Empty,          // a file of no bytes
    NotPng,         // another format, or none
    CutHeader,      // a PNG cut off inside its header
    UnreadablePng,  // a PNG whose header is fine and whose pixels are not
    TooLarge,       // a PNG stating a size beyond the shared bounds
};

struct BadPicture {
    const char* name;
    std::vector<uint8_t> bytes;  // written to a file, unless the refusal is Missing
    Refusal refusal;
};

namespace bad_pictures_detail {

inline void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// A PNG signature and a header chunk (with its right checksum) stating w x h, then a few
// bytes of pixel data and the end chunk: a loader that trusted the header would set out to
// decode w x h pixels.
inline std::vector<uint8_t> pngStating(uint32_t w, uint32_t h) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&png](const char* type, const std::vector<uint8_t>& data) {
        putU32(png, static_cast<uint32_t>(data.size()));
        const size_t typeAt = png.size();
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        putU32(png, static_cast<uint32_t>(
                        crc32(0, png.data() + typeAt, static_cast<uInt>(4 + data.size()))));
    };
    std::vector<uint8_t> header;
    putU32(header, w);
    putU32(header, h);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", header);
    chunk("IDAT", {0x78, 0x9C, 0x03, 0x00});
    chunk("IEND", {});
    return png;
}

inline std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace bad_pictures_detail

inline std::vector<BadPicture> badPictures() {
    using namespace bad_pictures_detail;
    const std::vector<uint8_t> good = encodePng(solidImage(8, 8, Color4B(9, 9, 9, 255)));
    constexpr uint32_t kSide = PictureLimits::kMaxSide;
    // A 4 x 4 BMP file header: a format other decoders read and the game does not use.
    std::vector<uint8_t> bmp = {'B', 'M', 0x46, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0,  0x28,
                                0,   0,   0,    4, 0, 0, 0, 4, 0, 0, 0,    1, 0, 32, 0};
    bmp.resize(0x46, 0);
    return {
        {"missing file", {}, Refusal::Missing},
        {"empty file", {}, Refusal::Empty},
        {"text file", bytesOf("this is not a picture"), Refusal::NotPng},
        {"JPEG start", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0}, Refusal::NotPng},
        {"BMP picture", bmp, Refusal::NotPng},
        // 20 bytes that would have a decoder of that format make 3.6 GB of pixels.
        {"PGM header of 60000x60000", bytesOf("P5\n60000 60000\n255\n"), Refusal::NotPng},
        {"PNG signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8),
         Refusal::CutHeader},
        {"PNG cut off in its pixels", std::vector<uint8_t>(good.begin(), good.begin() + 40),
         Refusal::UnreadablePng},
        // The shared bounds, each side and the pixel count on its own.
        {"one pixel too wide", pngStating(kSide + 1, 3), Refusal::TooLarge},
        {"one pixel too tall", pngStating(3, kSide + 1), Refusal::TooLarge},
        {"each side allowed, not the pixels (5000x5000)", pngStating(5000, 5000),
         Refusal::TooLarge},
        {"one row more pixels than allowed", pngStating(4096, 4097), Refusal::TooLarge},
        {"100000 pixels wide", pngStating(100000, 2), Refusal::TooLarge},
        {"the largest size a header states", pngStating(0xFFFFFFFF, 0xFFFFFFFF), Refusal::TooLarge},
    };
}

}  // namespace q2d::test
