/*
 * Turns a string into a trimmed coverage mask: render picks the cached font for the size, has
 * SDL_ttf draw the text in white, and copies the alpha of the inked rectangle into a Mask. width
 * goes through a full render just to read the mask's width. One mutex guards the font map and the
 * settings on the fonts; render takes it, so font must run with it held and width must not lock it
 * first.
 */
#include "tools/assetgen/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace assetgen {

Fonts::~Fonts() {
    for (auto& [size, f] : fonts_) {
        TTF_CloseFont(f);
    }
}

TTF_Font* Fonts::font(int size) {
    auto it = fonts_.find(size);
    if (it != fonts_.end()) {
        return it->second;
    }
    TTF_Font* f = TTF_OpenFont(path_.c_str(), size);
    fonts_[size] = f;  // a null entry remembers the failure
    return f;
}

Mask Fonts::render(const std::string& text, int size, bool bold, int outline) {
    std::lock_guard<std::mutex> lock(mutex_);
    Mask m;
    TTF_Font* f = font(size);
    if (!f || text.empty()) {
        return m;
    }
    // Style, outline and hinting stay on the cached font, so each call sets them afresh.
    TTF_SetFontStyle(f, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontOutline(f, outline);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    TTF_SetFontOutline(f, 0);
    if (!s) {
        return m;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) {
        return m;
    }
    // Trim to the ink so that callers centre what the eye sees.
    int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
    auto alpha = [argb](int x, int y) {
        // pitch is the row length in bytes, padding included, so the step comes before the cast to
        // 32-bit pixels.
        const auto* row = static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch;
        const uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
        return static_cast<float>((v >> 24) & 0xff) / 255.0f;
    };
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        for (int x = 0; x < argb->w; ++x) {
            if (alpha(x, y) > 0.0f) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    // Without an inked pixel x1 stays -1 and the mask stays empty.
    if (x1 >= x0 && y1 >= y0) {
        m.w = x1 - x0 + 1;
        m.h = y1 - y0 + 1;
        m.a.resize(static_cast<size_t>(m.w) * m.h);
        for (int y = 0; y < m.h; ++y) {
            for (int x = 0; x < m.w; ++x) {
                m.a[static_cast<size_t>(y) * m.w + x] = alpha(x0 + x, y0 + y);
            }
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return m;
}

float Fonts::width(const std::string& text, int size, bool bold) {
    return static_cast<float>(render(text, size, bold).w);
}

}  // namespace assetgen
