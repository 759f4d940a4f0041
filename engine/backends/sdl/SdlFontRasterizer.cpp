/*
 * Sets strings in a font to measure them or turn them into textures. Measuring, rendering and
 * preparing all start in font(), which checks the request and finds or opens the font at the point
 * size times the screen's density. Sizes come back in pixels and are divided by that same density.
 * The cache remembers failed opens beside open fonts. A font pointer must not be kept across
 * calls, because a full cache is emptied whole when another font is needed.
 */
#include "engine/backends/sdl/SdlFontRasterizer.h"

#include <cmath>

#include "engine/backends/sdl/SdlFile.h"
#include "engine/backends/sdl/SdlRenderContext.h"
#include "engine/backends/sdl/SdlTexture.h"

namespace q2d {

namespace {
// Largest text picture: wide enough for any line on screen, bounded in memory.
constexpr int kMaxTextSide = 16384;
// 16,777,216 pixels, so a picture of the full 16384 width may be at most 1024 high.
constexpr long kMaxTextPixels = 16L << 20;
}  // namespace

void SdlFontRasterizer::closeAll() {
    for (auto& [key, entry] : fonts_) {
        // Entries of failed opens hold only an error.
        if (entry.font)
            TTF_CloseFont(entry.font);
    }
    fonts_.clear();
}

TTF_Font* SdlFontRasterizer::font(const std::string& path, float fontSize, const std::string& text,
                                  float& density, std::string& error) {
    // NaN would pass both comparisons, so it is ruled out first.
    if (!std::isfinite(fontSize) || fontSize < 1.0f || fontSize > kMaxFontSize) {
        error = "font size out of range (1 to " + std::to_string(static_cast<int>(kMaxFontSize)) +
                " points)";
        return nullptr;
    }
    if (text.size() > kMaxTextBytes) {
        error = "text longer than " + std::to_string(kMaxTextBytes) + " bytes";
        return nullptr;
    }
    if (!TTF_WasInit()) {
        error = "the font system is not running";
        return nullptr;
    }
    density = context_->pixelDensity();
    // Sizes that round to the same pixel count share one font: at density 1, 12.5 and 12.6 points
    // both open at 13 pixels.
    const int pixels = static_cast<int>(std::lround(fontSize * density));
    auto key = std::make_pair(path, pixels);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        if (fonts_.size() >= kMaxOpenFonts)
            closeAll();
        Entry entry;
        std::string why;
        // The font reads its glyphs from the stream as they are needed and closes it with itself.
        if (SDL_RWops* rw = sdlAssetFiles().open(path, why); !rw) {
            entry.error = why == "file not found" ? "font file not found" : "font file " + why;
        } else if (!(entry.font = TTF_OpenFontRW(rw, 1, pixels))) {
            // The 1 passed to TTF_OpenFontRW gives the stream away even when opening fails, so
            // there is nothing to close here.
            const char* ttf = TTF_GetError();
            entry.error = std::string("not a usable font file") +
                          (ttf && *ttf ? std::string(" (") + ttf + ")" : "");
        }
        // A failure is stored too: the next request for this key gets the same error without
        // touching the file.
        it = fonts_.emplace(std::move(key), std::move(entry)).first;
    }
    if (!it->second.font)
        error = it->second.error;
    return it->second.font;
}

bool SdlFontRasterizer::measure(const std::string& fontPath, float fontSize,
                                const std::string& text, Size& out, std::string& error) {
    float density = 1.0f;
    TTF_Font* f = font(fontPath, fontSize, text, density, error);
    if (!f)
        return false;
    int w = 0;
    // Empty text keeps these starting values: no width, one line high.
    int h = TTF_FontHeight(f);
    if (!text.empty() && TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) {
        error = std::string("cannot measure text: ") + TTF_GetError();
        return false;
    }
    out = Size{static_cast<float>(w) / density, static_cast<float>(h) / density};
    return true;
}

SDL_Surface* SdlFontRasterizer::setText(TTF_Font* f, const std::string& text, std::string& error) {
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) {
        error = std::string("cannot measure text: ") + TTF_GetError();
        return nullptr;
    }
    // Checked on the measured size, before SDL_ttf allocates a surface that large.
    if (w > kMaxTextSide || h > kMaxTextSide || static_cast<long>(w) * h > kMaxTextPixels) {
        error = "text too large to draw";
        return nullptr;
    }
    // White leaves the final colour to the modulation applied when the texture is drawn.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface)
        error = std::string("cannot render text: ") + TTF_GetError();
    return surface;
}

bool SdlFontRasterizer::render(const std::string& fontPath, float fontSize, const std::string& text,
                               LoadedTexture& out, Size& pointSize, std::string& error) {
    float density = 1.0f;
    TTF_Font* f = font(fontPath, fontSize, text, density, error);
    if (!f)
        return false;
    if (text.empty()) {
        // Nothing to set: a transparent pixel keeps the label's texture valid.
        SDL_Surface* blank = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
        if (!blank) {
            error = std::string("cannot make a surface: ") + SDL_GetError();
            return false;
        }
        SDL_FillRect(blank, nullptr, 0);
        out = makeLoadedTexture(context_, blank);
        // The texture is one pixel wide, but the reported width is zero, as measure() gives for
        // empty text.
        pointSize = Size{0.0f, static_cast<float>(TTF_FontHeight(f)) / density};
        return true;
    }
    SDL_Surface* surface = setText(f, text, error);
    if (!surface)
        return false;
    // Read before the surface is handed to makeLoadedTexture(), after which it is not used here.
    pointSize =
        Size{static_cast<float>(surface->w) / density, static_cast<float>(surface->h) / density};
    out = makeLoadedTexture(context_, surface);
    return true;
}

// Errors are dropped here; a failed open stays in the cache, and a later render() at the same size
// reports it.
void SdlFontRasterizer::prepare(const std::string& fontPath, float fontSize,
                                const std::string& text) {
    float density = 1.0f;
    std::string error;
    TTF_Font* f = font(fontPath, fontSize, text, density, error);
    if (!f || text.empty())
        return;
    if (SDL_Surface* surface = setText(f, text, error))
        SDL_FreeSurface(surface);
}

}  // namespace q2d
