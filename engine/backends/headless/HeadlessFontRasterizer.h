#pragma once
// A font rasteriser with fixed, predictable metrics, so that layouts in tests do not depend on
// a font library:
//   width  = 0.6 x fontSize x (number of UTF-8 code points in the text)
//   height = 1.2 x fontSize
// (one line; a newline counts as one more code point). The font file must exist and start like
// a TrueType or OpenType font (00 01 00 00, "true" or "OTTO"); the sizes must be in range.
// render() returns a HeadlessTexture of the measured size, rounded up to whole pixels.

#include "engine/backends/Backend.h"

namespace q2d {

class HeadlessFontRasterizer : public FontRasterizer {
  public:
    static constexpr float kWidthPerCodePoint = 0.6f;
    static constexpr float kLineHeight = 1.2f;
    static constexpr float kMaxFontSize = 1024.0f;
    static constexpr size_t kMaxTextBytes = 64u << 10;

    bool measure(const std::string& fontPath, float fontSize, const std::string& text, Size& out,
                 std::string& error) override;
    bool render(const std::string& fontPath, float fontSize, const std::string& text,
                LoadedTexture& out, Size& pointSize, std::string& error) override;

    // Code points of `text`: every byte that is not a UTF-8 continuation byte starts one.
    static size_t codePoints(const std::string& text);
};

}  // namespace q2d
