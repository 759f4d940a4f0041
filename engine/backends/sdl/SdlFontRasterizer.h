#pragma once
// Sets text with SDL_ttf. Each (font file, pixel size) is opened once and kept; text is rendered
// in white at the screen's pixel density (so it stays sharp on high-density screens) and
// reported in points. Failures name their reason: a missing file, a file that is no font.

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/backends/Backend.h"

namespace q2d {

class SdlRenderContext;

class SdlFontRasterizer final : public FontRasterizer {
  public:
    static constexpr float kMaxFontSize = 1024.0f;  // points
    static constexpr size_t kMaxTextBytes = 4096;
    static constexpr size_t kMaxOpenFonts = 64;

    explicit SdlFontRasterizer(std::shared_ptr<SdlRenderContext> context)
        : context_(std::move(context)) {}
    ~SdlFontRasterizer() override { closeAll(); }
    SdlFontRasterizer(const SdlFontRasterizer&) = delete;
    SdlFontRasterizer& operator=(const SdlFontRasterizer&) = delete;

    bool measure(const std::string& fontPath, float fontSize, const std::string& text, Size& out,
                 std::string& error) override;
    bool render(const std::string& fontPath, float fontSize, const std::string& text,
                LoadedTexture& out, Size& pointSize, std::string& error) override;
    // Sets the text once and throws the picture away: SDL_ttf keeps the glyphs it loaded and
    // rendered with the font, which stays open.
    void prepare(const std::string& fontPath, float fontSize, const std::string& text) override;

    // Closes every font (before TTF_Quit).
    void closeAll();
    // Fonts opened so far (failed opens included: they are not retried).
    size_t openedCount() const { return fonts_.size(); }

  private:
    struct Entry {
        TTF_Font* font = nullptr;
        std::string error;
    };
    // The font at `fontSize` points times the density; null with `error` set on failure.
    TTF_Font* font(const std::string& path, float fontSize, const std::string& text, float& density,
                   std::string& error);
    // `text` (not empty) set in `f`, white on transparent; null with `error` set when it cannot
    // be measured, is too large or cannot be rendered.
    SDL_Surface* setText(TTF_Font* f, const std::string& text, std::string& error);

    std::shared_ptr<SdlRenderContext> context_;
    std::map<std::pair<std::string, int>, Entry> fonts_;
};

}  // namespace q2d
