#pragma once
// Sets text with stb_truetype. Each font file is read once and kept; text is rasterised in
// white at the screen's pixel density (so it stays crisp on phones) and reported in points.
// The metrics follow the desktop's: a font size is the em square in pixels, a line is as tall
// as the font's ascent plus descent, and the width is the sum of the advances with kerning.
// Failures name their reason: a missing file, a file that is no font.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/Backend.h"

struct stbtt_fontinfo;

namespace q2d {

class WebGlContext;

class WebFontRasterizer final : public FontRasterizer {
  public:
    static constexpr float kMaxFontSize = 1024.0f;  // points
    static constexpr size_t kMaxTextBytes = 4096;
    static constexpr size_t kMaxFontFileBytes = 32u << 20;
    static constexpr size_t kMaxOpenFonts = 16;

    explicit WebFontRasterizer(std::shared_ptr<WebGlContext> context);
    ~WebFontRasterizer() override;
    WebFontRasterizer(const WebFontRasterizer&) = delete;
    WebFontRasterizer& operator=(const WebFontRasterizer&) = delete;

    bool measure(const std::string& fontPath, float fontSize, const std::string& text, Size& out,
                 std::string& error) override;
    bool render(const std::string& fontPath, float fontSize, const std::string& text,
                LoadedTexture& out, Size& pointSize, std::string& error) override;

  private:
    struct Face;
    // A line of text laid out at `pixels` pixels per em.
    struct Layout {
        int width = 0;
        int height = 0;
        int baseline = 0;  // from the top
        int originX = 0;   // where the pen starts, from the left edge
        std::vector<int> codepoints;
        std::vector<float> penX;  // each glyph's pen position
        float scale = 0;
    };
    Face* face(const std::string& path, std::string& error);
    bool layout(const std::string& path, float fontSize, const std::string& text, float& density,
                Layout& out, Face*& face, std::string& error);

    std::shared_ptr<WebGlContext> context_;
    std::map<std::string, std::unique_ptr<Face>> faces_;
};

}  // namespace q2d
