#pragma once
// The first look at a picture file, before any decoder sees it: the game's pictures are PNG
// files, and a PNG states its size in its first chunk (the web site also ships WebP pictures,
// which state theirs in their first chunk too). Every texture loader and the asset check
// use these bounds, so that what one accepts, all accept, and a picture too large to hold is
// refused from its header instead of being decoded into memory first.

#include <cstdint>
#include <span>
#include <string>

namespace q2d {

struct Image;

struct PictureLimits {
    static constexpr int kMaxSide = 8192;                        // pixels, either side
    static constexpr int64_t kMaxPixels = int64_t{4096} * 4096;  // 64 MB once decoded
    static constexpr size_t kMaxFileBytes = 64u << 20;

    // True for a size within the bounds; otherwise false with the reason in `error`.
    static bool allows(int64_t width, int64_t height, std::string& error);
    // True for decoded pixels a loader may upload: a size within the bounds and exactly
    // width x height RGBA pixels; otherwise false with the reason in `error`.
    static bool allowsImage(const Image& image, std::string& error);
};

// Reads the size from a PNG's signature and header chunk and checks it against PictureLimits.
// False with a short reason for anything else: "not a PNG picture" (another format, or none),
// a header cut short, a zero or too large size.
bool readPictureSize(std::span<const uint8_t> bytes, int& width, int& height, std::string& error);

enum class PictureFormat { Png, WebP };

// The same for the web back end, whose pictures the browser decodes: a PNG, or a WebP picture
// (lossy, lossless or extended) read from its RIFF header for the same bounds. False with a
// short reason for anything else: "not a PNG or WebP picture", a WebP header or file cut short,
// a broken WebP header, a zero or too large size.
bool readWebPictureSize(std::span<const uint8_t> bytes, int& width, int& height,
                        PictureFormat& format, std::string& error);

}  // namespace q2d
