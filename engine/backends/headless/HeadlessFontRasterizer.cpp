/*
 * Computes text sizes from fixed factors and returns textures that carry only a size. measure()
 * checks its arguments, then the font file, then does the arithmetic; render() builds on
 * measure(), so both refuse the same input with the same messages.
 */
#include "engine/backends/headless/HeadlessFontRasterizer.h"

#include <array>
#include <cmath>
#include <cstring>

#include "engine/backends/Backend.h"
#include "engine/backends/headless/HeadlessTextureLoader.h"

namespace q2d {

namespace {

// Reads the file through the installed asset files on each call, as nothing is cached. Only the
// first four bytes are looked at, so a test can use a four-byte stub as its font.
bool checkFontFile(const std::string& path, std::string& error) {
    // A font is read whole by the real back ends too; this bound is theirs.
    constexpr size_t kMaxFontFileBytes = 32u << 20;
    std::string why;
    const auto bytes = assetFiles().read(path, kMaxFontFileBytes, why);
    if (!bytes) {
        error = why == "file not found" ? "no such file" : why;
        return false;
    }
    std::array<char, 4> magic{};
    // Comes before the copy, which would otherwise read past the end of a shorter file.
    if (bytes->size() < magic.size()) {
        error = "not a TrueType/OpenType font (too short or unreadable)";
        return false;
    }
    std::memcpy(magic.data(), bytes->data(), magic.size());
    static constexpr char kTrueType[4] = {0, 1, 0, 0};
    if (std::memcmp(magic.data(), kTrueType, 4) != 0 && std::memcmp(magic.data(), "true", 4) != 0 &&
        std::memcmp(magic.data(), "OTTO", 4) != 0) {
        error = "not a TrueType/OpenType font";
        return false;
    }
    return true;
}

}  // namespace

size_t HeadlessFontRasterizer::codePoints(const std::string& text) {
    size_t count = 0;
    for (char c : text) {
        // A UTF-8 continuation byte has the top bits 10. In "é" (C3 A9), C3 counts and A9 does
        // not, so the result is 1.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

bool HeadlessFontRasterizer::measure(const std::string& fontPath, float fontSize,
                                     const std::string& text, Size& out, std::string& error) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(fontSize > 0.0f && fontSize <= kMaxFontSize)) {
        error = "font size out of range";
        return false;
    }
    if (text.size() > kMaxTextBytes) {
        error = "text too long";
        return false;
    }
    if (!checkFontFile(fontPath, error))
        return false;
    // At size 20, five code points give 0.6 x 20 x 5 = 60 by 1.2 x 20 = 24 points; empty text
    // gives width 0 and the full height.
    out = {kWidthPerCodePoint * fontSize * static_cast<float>(codePoints(text)),
           kLineHeight * fontSize};
    return true;
}

bool HeadlessFontRasterizer::render(const std::string& fontPath, float fontSize,
                                    const std::string& text, LoadedTexture& out, Size& pointSize,
                                    std::string& error) {
    if (!measure(fontPath, fontSize, text, pointSize, error))
        return false;
    // Whole pixels, rounded up, but float noise (105.00001) does not add a pixel.
    auto pixels = [](float points) { return static_cast<int>(std::ceil(points - 1.0f / 1024.0f)); };
    // `pointSize` keeps the exact size: 28.8 x 19.2 points go with a texture of 29 x 20 pixels.
    const int width = pixels(pointSize.width);
    const int height = pixels(pointSize.height);
    out.handle = std::make_unique<HeadlessTexture>(width, height);
    out.pixelWidth = width;
    out.pixelHeight = height;
    return true;
}

}  // namespace q2d
